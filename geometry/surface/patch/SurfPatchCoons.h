#pragma once
// The Coons patch of four boundary curves, carried out on control nets: the
// surface ruled between the two U curves, plus the one ruled between the two
// V curves, minus the bilinear surface of the corners, all three brought to
// the curves' degrees and knot vectors first. The rational net blends
// homogeneous points (weights included), the plain net positions.
//
// u holds the edge v = 0 then v = max (running in increasing u), v the edge
// u = 0 then u = max (running in increasing v). The corners are taken from
// the U curves' ends; the edges of the result take the curves' point
// references, the V curves' at the corners.

#include <type_traits>

#include "foundation/Container.h"
#include "foundation/ObjectArray.h"
#include "geometry/base/PRef.h"
#include "geometry/curve/BKnot.h"
#include "geometry/curve/segments/BaseSeg.h"
#include "geometry/surface/SurfElevate.h"
#include "geometry/surface/SurfKnotInsert.h"
#include "geometry/surface/patch/SurfPatchEdge.h"

namespace patch_detail {

// A pair of sides the blend can trust: both sound, the same degree, knot
// vector and count, clamped, over [0, 1].
template <class T>
bool IsCoonsPair(const Container<BaseSeg<T>>& segs) {
    if (segs.Count() != 2 || !IsLikeFirst(segs))
        return false;
    const BKnot<T>& k = segs[0]->Knot();
    return IsClampedKnot(k) && k.StartT() == T(0) && k.EndT() == T(1);
}

// g ruled across one direction (two lines, degree 1 over the domain of K),
// raised to K's degree and given K's knots one at a time. D: GPU when the
// two lines are rows (ruled along U), GPV when they are columns. False when
// the result does not come out on K.
template <class D, class V, class T>
bool RaiseRuled(ObjectGrid<V>& g, const BKnot<T>& K) {
    constexpr bool alongU = std::is_same_v<D, GPU>;
    BKnot<T> k;
    k.AllocLineKnot(1, K.StartT(), K.EndT());
    if (K.p > 1) {
        if (alongU)
            DegreeElevateSurfaceU(g, k, K.p);
        else
            DegreeElevateSurfaceV(g, k, K.p);
    }
    DynamicArray<T> missing;
    k.CalcMissingKnots(missing, K);
    for (int i = 0; i < missing.Count(); ++i)
        InsertSurKnotFnc<D>(g, k, !IsClampedKnot(k), missing[i], missing.Count());
    const int lines = alongU ? g.CountU() : g.CountV();
    return k.IsEqualKnot(K) && lines == K.CpCount();
}

}  // namespace patch_detail

// Fills out, ku and kv with the Coons patch of the two U and the two V
// curves. False, writing nothing, unless each container holds exactly two
// curves, each pair alike in degree, knot vector and count, clamped and over
// [0, 1] (other sides would size the three nets apart).
template <class T, class C>
bool Patch_SegU_SegV_coons(ObjectGrid<C>& out, BKnot<T>& ku, BKnot<T>& kv, const Container<BaseSeg<T>>& u,
                           const Container<BaseSeg<T>>& v) {
    using namespace patch_detail;
    using V = typename knotedit_detail::CpOps<C>::V;
    if (!IsCoonsPair(u) || !IsCoonsPair(v))
        return false;
    const BKnot<T>& KU = u[0]->Knot();
    const BKnot<T>& KV = v[0]->Knot();
    const int nU = KU.CpCount(), nV = KV.CpCount();

    // Ruled between the U curves: their control points are its two columns.
    ObjectGrid<V> gv;
    gv.Alloc(nU, 2);
    for (int i = 0; i < nU; ++i)
        for (int j = 0; j < 2; ++j)
            ReadNetValue(gv[i][j], u[j]->PC(i));
    if (!RaiseRuled<GPV>(gv, KV))
        return false;

    // Ruled between the V curves: their control points are its two rows.
    ObjectGrid<V> gu;
    gu.Alloc(2, nV);
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < nV; ++j)
            ReadNetValue(gu[i][j], v[i]->PC(j));
    if (!RaiseRuled<GPU>(gu, KU))
        return false;

    // The bilinear term through the corners of the first.
    ObjectGrid<V> gc;
    gc.Alloc(2, 2);
    gc[0][0] = gv[0][0];
    gc[0][1] = gv[0][nV - 1];
    gc[1][0] = gv[nU - 1][0];
    gc[1][1] = gv[nU - 1][nV - 1];
    if (!RaiseRuled<GPV>(gc, KV) || !RaiseRuled<GPU>(gc, KU))
        return false;

    if (!IsSameSize(gu, gv) || !IsSameSize(gc, gv))
        return false;
    WriteBlend(out, gu, gv, &gc, 1.0);
    ku = KU;
    kv = KV;
    LendEdges(out, ku, kv, u, v);
    return true;
}

// Built once in SurfPatch.cpp.
#define STAVORA_SURFPATCHCOONS_INSTANCE(EXT, T, C) \
    EXT template bool Patch_SegU_SegV_coons<T, C>( \
        ObjectGrid<C>&, BKnot<T>&, BKnot<T>&, const Container<BaseSeg<T>>&, const Container<BaseSeg<T>>&);
STAVORA_SURFPATCHCOONS_INSTANCE(extern, double, PntPw4<double>)
STAVORA_SURFPATCHCOONS_INSTANCE(extern, double, PntPos<double>)
