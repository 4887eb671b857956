#pragma once
// Body of the loft (SurfLoft.h), in phases: the sections read into a data
// grid, the V parameters and knots, the row solves, the net. Included only
// by SurfLoft.cpp.

#include <type_traits>

#include "geometry/curve/KnotEdit.h"
#include "geometry/curve/segments/SegFit.h"
#include "geometry/surface/create/SurfInterp.h"
#include "geometry/surface/create/SurfLoft.h"
#include "geometry/surface/SurfParam.h"

namespace loft_detail {

// Rows of the data grid: a closed section's distinct control points. False
// for a missing section or a first knot vector that does not fit its count
// (the net's rows are sized from the knots and read back from the section).
template <class T, class D>
bool ReadSections(DynamicGrid<D>& data, const Container<BaseSeg<T>>& segs) {
    const int cols = segs.Count();
    for (int s = 0; s < cols; ++s)
        if (!segs[s])
            return false;
    const BaseSeg<T>& first = *segs[0];
    const BKnot<T>& U = first.Knot();
    const int count = first.Count();
    if (U.p < 0 || U.Count() != count + U.p + 1)
        return false;
    const bool openU = U.IsClampedStart() && U.IsClampedEnd();
    const int rows = openU ? count : count - U.p;
    if (rows < 1)
        return false;
    data.ReAlloc(rows, cols);
    for (int s = 0; s < cols; ++s)
        for (int i = 0; i < rows; ++i)
            ReadNetValue(data[i][s], segs[s]->PC(i));
    return true;
}

// Averaged chord-length parameters across the sections, strictly rising.
template <class T, class D>
bool CalcParams(DynamicArray<T>& v, const DynamicGrid<D>& data, bool closed) {
    CalcParamAverageVkEq95(v, data, closed);
    if (v.Count() == 0)
        return false;
    for (int j = 0; j + 1 < v.Count(); ++j)
        if (!(v[j] < v[j + 1]))
            return false;
    return true;
}

// Degree across V from the conditions: 1 for two, 2 for three, else 3.
inline int DegreeOf(int conditions) {
    return conditions <= 2 ? 1 : (conditions == 3 ? 2 : 3);
}

}  // namespace loft_detail

template <class T>
bool IsEqualCount(const Container<BaseSeg<T>>& segs) {
    if (segs.Count() < 2)
        return true;
    if (!segs[0])
        return false;
    const int n = segs[0]->Count();
    for (int s = 1; s < segs.Count(); ++s)
        if (!segs[s] || segs[s]->Count() != n)
            return false;
    return true;
}

template <class T, class C>
bool Loft_SegU(ObjectGrid<C>& out, BKnot<T>& U, BKnot<T>& V, const Container<BaseSeg<T>>& segs, bool closed,
               std::type_identity_t<const DynamicArray<Vec3<T>>*> sTan,
               std::type_identity_t<const DynamicArray<Vec3<T>>*> eTan) {
    using Ops = knotedit_detail::CpOps<C>;
    using D = typename Ops::V;
    const int sections = segs.Count();
    if (sections < 2 || !IsEqualCount(segs))
        return false;
    const bool ring = closed && sections > 2;
    // A ring has no first or last section to leave along a tangent; taking
    // the tangent rows would drop sections from the solve.
    if (ring)
        sTan = eTan = nullptr;

    DynamicGrid<D> data;
    if (!loft_detail::ReadSections(data, segs))
        return false;
    DynamicArray<T> v;
    if (!loft_detail::CalcParams(v, data, ring))
        return false;
    const BKnot<T> KU = segs[0]->Knot();
    BKnot<T> KV;
    const int deg = loft_detail::DegreeOf(sections + (sTan ? 1 : 0) + (eTan ? 1 : 0));
    if (!KV.AllocKnotEq98(v, sections, deg, ring, sTan != nullptr, eTan != nullptr))
        return false;
    DynamicGrid<D> P;
    if (!InterpolatePwFromRu(P, v, KU, KV, data, sTan, eTan))
        return false;

    out.Alloc(P.CountU(), P.CountV());
    for (int r = 0; r < P.CountU(); ++r)
        for (int c = 0; c < P.CountV(); ++c)
            Ops::SetNew(out[r][c], P[r][c]);
    // The open loft's end iso lines are the end sections themselves.
    if (!ring) {
        const BaseSeg<T>& a = *segs[0];
        const BaseSeg<T>& b = *segs[sections - 1];
        const int last = P.CountV() - 1;
        for (int r = 0; r < P.CountU() && r < a.Count(); ++r) {
            if (a.PC(r).PntI() >= 0)
                out[r][0].Copy(a.PC(r));
            if (b.PC(r).PntI() >= 0)
                out[r][last].Copy(b.PC(r));
        }
    }
    U = KU;
    V = KV;
    return true;
}
