#pragma once
// The iso patch of a network of iso curves: the U curves (at successive v,
// the first at v = 0) interpolated across V, the V curves (at successive u,
// the first at u = 0) interpolated across U, and the mean of the two nets.
// The U curves stand at the Greville parameters of the V curves' knot
// vector and the V curves at those of the U curves'; the result takes the
// curves' knot vectors. The rational net interpolates homogeneous values,
// the plain net positions.

#include "foundation/Container.h"
#include "foundation/DynamicArray.h"
#include "foundation/ObjectArray.h"
#include "geometry/base/PRef.h"
#include "geometry/curve/BKnot.h"
#include "geometry/curve/segments/BaseSeg.h"
#include "geometry/curve/segments/SegFit.h"
#include "geometry/surface/create/SurfInterp.h"
#include "geometry/surface/patch/SurfPatchEdge.h"

// Fills out, ku and kv with the mean of the two interpolated nets; the edges
// take the boundary curves' point references (the V curves' at the
// corners). False, writing nothing, for fewer than two curves in either
// container, curves that do not share the first one's knot vector and
// count, counts that do not match the other direction (as many U curves as
// the first V curve has distinct control points, and the other way round)
// or an interpolation that fails.
template <class T, class C>
bool Patch_SegU_SegV_iso(ObjectGrid<C>& out, BKnot<T>& ku, BKnot<T>& kv, const Container<BaseSeg<T>>& u,
                         const Container<BaseSeg<T>>& v) {
    using namespace patch_detail;
    using V = typename knotedit_detail::CpOps<C>::V;
    if (u.Count() < 2 || v.Count() < 2 || !IsLikeFirst(u) || !IsLikeFirst(v))
        return false;
    const BKnot<T>& KU = u[0]->Knot();
    const BKnot<T>& KV = v[0]->Knot();
    if (u.Count() != DistinctCount(KV, v[0]->Count()) || v.Count() != DistinctCount(KU, u[0]->Count()))
        return false;

    // One parameter per distinct control point, the range end included.
    DynamicArray<T> pu, pv;
    KU.CalcNewtonIsoT(pu, 1, !IsClampedKnot(KU), 0);
    KV.CalcNewtonIsoT(pv, 1, !IsClampedKnot(KV), 0);

    DynamicGrid<V> data, A, B;
    ReadCurvesAsColumns(data, u);
    if (!InterpolatePwFromRu(A, pv, KU, KV, data, nullptr, nullptr))
        return false;
    ReadCurvesAsRows(data, v);
    if (!InterpolatePwFromRv(B, pu, KU, KV, data, nullptr, nullptr))
        return false;
    if (A.CountU() != KU.CpCount() || A.CountV() != KV.CpCount() || !IsSameSize(A, B))
        return false;

    WriteBlend(out, A, B, static_cast<const DynamicGrid<V>*>(nullptr), 0.5);
    ku = KU;
    kv = KV;
    LendEdges(out, ku, kv, u, v);
    return true;
}

// Built once in SurfPatch.cpp.
#define STAVORA_SURFPATCHISO_INSTANCE(EXT, T, C)                                      \
    EXT template bool Patch_SegU_SegV_iso<T, C>(ObjectGrid<C>&, BKnot<T>&, BKnot<T>&, \
                                                const Container<BaseSeg<T>>&, const Container<BaseSeg<T>>&);
STAVORA_SURFPATCHISO_INSTANCE(extern, double, PntPw4<double>)
STAVORA_SURFPATCHISO_INSTANCE(extern, double, PntPos<double>)
