#pragma once
// The join: up to three steps in a chain, each taking the one before it as
// its model and its output edges as the picked edges: the cut of crossing
// curves ("IntCur"), the weld of coincident points, segments and surfaces
// ("MergePnt" with "MergeCurSeg" and "MergeSur"), and the chaining of curves
// meeting end to end ("JoinCur", only after another step ran). The join holds
// no geometry of its own: its result is the last step's, and the elements
// it replaces are those the first step replaced (the first step's source).

#include "foundation/SRef.h"
#include "geometry/mesh/nurbs/EditNurbs.h"
#include "modify/edit/IntersectNurbs.h"
#include "modify/edit/JoinEtpNurbs.h"
#include "modify/edit/MergeNurbs.h"

class JoinOpt;

template <class T>
class JoinNurbs : public EditNurbs<T> {
    CELL_DECLARE_KEYS(EditNurbs<T>, "JOINNURBD")
    static Cell* Create() { return new JoinNurbs; }
    double DataVer() const override { return 2020.0; }

    JoinNurbs() = default;
    // The Join tool's: every edge of the kinds the options pick.
    JoinNurbs(const Nurbs<T>& model, const JoinOpt& opt);
    // Join Edge's: the given edges; the last step's output selection is
    // then a DArEtpCell of its output edges.
    JoinNurbs(const Nurbs<T>& model, const DynamicArray<EdgTopo>& edges, const JoinOpt& opt);
    ~JoinNurbs() override = default;

    // Edges (EtpsCell, DArEtpCell) replace the picked edges, a JoinOpt
    // becomes the options, anything else goes to the edit base.
    SSlave<Cell> ProcessObj(const Cell& message) override;
    // The chain over the source, the picked edges, the options and the
    // tolerance; nothing without a source or options.
    void Alloc() override;
    void Alloc(const Nurbs<T>& model, const DynamicArray<EdgTopo>& edges, const JoinOpt& opt,
               double tolerance);
    // Each step whose source is alive: cut, weld, chaining.
    void Draw(Vpt<T>& vpt, const CSys<T>* cs) const override;
    // Null when no step ran: there is nothing to replay.
    const Cell* Vault() const override;

    const Nurbs<T>* OutNurbs() const override {
        return m_last ? static_cast<const Nurbs<T>*>(m_last) : static_cast<const Nurbs<T>*>(this);
    }
    Nurbs<T>* OutNurbsM() override {
        return m_last ? static_cast<Nurbs<T>*>(m_last) : static_cast<Nurbs<T>*>(this);
    }
    const Cell* OutSelP() const override { return m_last ? m_last->OutSelP() : nullptr; }
    const Cell* SelOutCellP() const override { return OutSelP(); }
    void AddUntouchedPlatfNurbs() override {}

    // The element-kind mask of the options: 255 curves and surfaces, 3
    // curves, 252 faces and surfaces, 0 neither.
    static f_Elem KindMask(const JoinOpt& opt);

    const EtpNurbs<T>* FirstStep() const { return m_first; }
    const EtpNurbs<T>* LastStep() const { return m_last; }

    DynamicArray<EdgTopo> picked;  // the picked edges of a join built from cells
    std::unique_ptr<IntersectNurbs<T>> intersect;
    std::unique_ptr<MergeNurbs<T>> merge;
    std::unique_ptr<JoinEtpNurbs<T>> join;

private:
    // Keeps the first step's source and replaced elements as the join's.
    void TakeFirst(EtpNurbs<T>* step);

    SSlave<Cell> m_opt;
    EtpNurbs<T>* m_first = nullptr;
    EtpNurbs<T>* m_last = nullptr;
};

extern template class JoinNurbs<double>;

// The class key is stored in files: it must never move.
static_assert(JoinNurbs<double>::kCellKey == 0x1beddb86d5acc918ull);
