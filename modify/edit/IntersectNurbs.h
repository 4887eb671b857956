#pragma once
// The first step of a join: the picked curve segments cut where they cross
// one another (a curve with itself too), in space. Every source element with
// a picked edge is replaced: faces and surfaces by copies, curves by their
// pieces; the pieces' segments from picked source segments are reported as
// output edges, and the crossings become points the pieces share.

#include "foundation/Container.h"
#include "geometry/intersect/CutCurve.h"
#include "geometry/mesh/nurbs/EditNurbs.h"

template <class T>
class IntersectNurbs : public EtpNurbs<T> {
    CELL_DECLARE_KEYS(EtpNurbs<T>, "INURBD")
    static Cell* Create() { return new IntersectNurbs; }
    double DataVer() const override { return 2020.0; }

    IntersectNurbs() = default;
    // The edge operation over the picked edges, then the cut.
    IntersectNurbs(const Nurbs<T>& src, const DynamicArray<EdgTopo>& picked, double tolerance);
    ~IntersectNurbs() override = default;

    // The edge records, then the cut.
    void Alloc() override;
    void AllocIntersect();
    // A cross of size 6 in colour 3 at every cut point.
    void Draw(Vpt<T>& vpt, const CSys<T>* cs) const override;

    // Per source element: the cut record of a curve with picked edges.
    Container<CutCurveEdg<T>> cuts;
};

extern template class IntersectNurbs<double>;

// The class key is stored in files: it must never move.
static_assert(IntersectNurbs<double>::kCellKey == 0x49309a4a74803d77ull);
