#pragma once
// The explode: picked curve segments cut into pieces of their own, and faces
// and surfaces given points of their own across picked edges. Every source
// element with a picked edge is replaced. New points are handed out by one
// counter: its records name the source point each number copies, so the
// final remap makes them at the source point's place.
//
// Bodies: ExplodeNurbs.cpp (construction, the run, drawing, vault),
// ExplodeCurve.cpp (curves), ExplodeSur.cpp (faces and surfaces).

#include <cstdint>

#include "foundation/ArrayHelpers.h"
#include "foundation/DynamicArray.h"
#include "foundation/SRef.h"
#include "geometry/mesh/nurbs/EditNurbs.h"

class ExplodeOpt;

// How a curve is cut (ec_ExplCurTo).
enum e_ExplCurTo : int32_t {
    e_ExplCurTo_Segments = 0,  // each picked segment alone, unpicked runs together
    e_ExplCurTo_Curves = 1,    // cut where picked and unpicked segments meet
    e_ExplCurTo_Each = 2,      // every segment alone
    e_ExplCurTo_None = 3,      // the curve stays whole
};

template <class T>
class ExplodeNurbs : public EtpNurbs<T> {
    CELL_DECLARE_KEYS(EtpNurbs<T>, "EXPLNURBD")
    static Cell* Create() { return new ExplodeNurbs; }
    double DataVer() const override { return 2020.0; }

    ExplodeNurbs() = default;
    // Explode: every edge of the kinds the options pick (every kind when
    // neither curves nor surfaces are on).
    ExplodeNurbs(const Nurbs<T>& model, const ExplodeOpt& opt, double tolerance);
    // Explode Edge: the given edges; the output edges become the output
    // selection.
    ExplodeNurbs(const Nurbs<T>& model, const DynamicArray<EdgTopo>& edges, const ExplodeOpt& opt,
                 double tolerance);
    ~ExplodeNurbs() override = default;

    // An ExplodeOpt becomes the options; anything else goes to the edge
    // operation.
    SSlave<Cell> ProcessObj(const Cell& message) override;
    // The edge records of every kind with the corner marks, then the
    // explode.
    void Alloc() override;
    void AllocExplode();
    // One face or surface copied with separated points; its result index or
    // -1.
    int ExplodeSur(DynamicArray<int>& usageMap, int elem, int growth);
    // Hands out the new points of one source point: its usages on faces and
    // surfaces in groups that stay welded (same element, or an unpicked
    // shared edge), one number per group.
    void ExplodeSurPnt(DynamicArray<int>& usageMap, int point);
    // A dot and the count at every source point given more than one new
    // point.
    void Draw(Vpt<T>& vpt, const CSys<T>* cs) const override;
    const Cell* Vault() const override;

    // The element-kind mask of the options: 255 both, 3 curves, 252 faces
    // and surfaces, 0 (every kind) neither.
    static f_Elem KindMask(const ExplodeOpt& opt);

    ExplPntNewPntCnt newPnts;

private:
    SSlave<Cell> m_opt;
};

// Cuts source curve elem of model into pieces by its edge records and mode;
// appends them to op's result with their output edges and returns {first
// new element, count}.
template <class T>
Interval ExplodeCurveFnc(EtpNurbs<T>& op, ExplPntNewPntCnt& counter, const BaseCurve<T>& curve, int elem,
                         const DynamicArray<ShaEtpI>& recs, int mode, int growth);

extern template class ExplodeNurbs<double>;

// The class key is stored in files: it must never move.
static_assert(ExplodeNurbs<double>::kCellKey == 0x749ee8a0c04116b7ull);
