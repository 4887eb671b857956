#pragma once
// The divide: every picked edge cut into pieces of equal arc length, a fixed
// count ("Count") or the edge's length over a target distance, rounded
// ("Distance"). A curve segment becomes several segments; a surface edge
// gets division points its neighbour shares, and a grid surface's opposite
// edges take the same count. Counts are held to kMaxPieces per edge.

#include <cstdint>

#include "foundation/Container.h"
#include "foundation/DynamicArray.h"
#include "foundation/SRef.h"
#include "geometry/mesh/nurbs/EditNurbs.h"

class DivEdgOpt;

template <class T>
class DivEdgNurbs : public EtpNurbs<T> {
    CELL_DECLARE_KEYS(EtpNurbs<T>, "DIVEDGNURBD")
    static Cell* Create() { return new DivEdgNurbs; }
    double DataVer() const override { return 2020.0; }

    // Most pieces one edge is divided into, whatever the options say.
    static constexpr int kMaxPieces = 1000;

    DivEdgNurbs() = default;
    // Divide: every edge of every element, run at once.
    DivEdgNurbs(const Nurbs<T>& model, const DivEdgOpt& opt, double tolerance);
    ~DivEdgNurbs() override = default;

    // A DivEdgOpt becomes the options; anything else goes to the edge
    // operation.
    SSlave<Cell> ProcessObj(const Cell& message) override;
    void Alloc() override;
    bool AllocDiv(bool unused);
    // Edge labels (count and piece length) and the piece end points.
    void Draw(Vpt<T>& vpt, const CSys<T>* cs) const override;
    const Cell* Vault() const override;

    // The count of one edge of length len in the options' mode: 0 when the
    // edge is not divided.
    int CalcCount(T len) const;

    Container<DynamicArray<unsigned>> counts;  // per source element: per edge
    Container<DynamicArray<Interval>> runs;    // per source element: its pieces in outEtp
    // Edges whose count the limit held back, for the tool to tell.
    int countsCut = 0;

private:
    const DivEdgOpt* Opt() const;
    SSlave<Cell> m_opt;
};

extern template class DivEdgNurbs<double>;

// The class key is stored in files: it must never move.
static_assert(DivEdgNurbs<double>::kCellKey == 0x99f7b153c49b012full);
