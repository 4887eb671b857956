#pragma once
// The patch through a curve network: the U curves skinned across V (A), the
// V curves skinned across U (B) and the crossing points interpolated (C),
// brought to common degrees and knot vectors; the result is A + B - C. When
// the curves pass through the crossing points at the parameters the skins
// use, the surface holds every curve of the network. The rational net works
// on homogeneous values (crossing points of weight 1), the plain net on
// positions.
//
// u: the U curves (the first at v = 0, the last at v = max, each running in
// increasing u); v: the V curves (the first at u = 0). cross[i][j] is where
// V curve i crosses U curve j.

#include <algorithm>

#include "foundation/Container.h"
#include "foundation/DynamicArray.h"
#include "foundation/ObjectArray.h"
#include "geometry/base/PRef.h"
#include "geometry/curve/BKnot.h"
#include "geometry/curve/segments/BaseSeg.h"
#include "geometry/curve/segments/SegFit.h"
#include "geometry/surface/SurfElevate.h"
#include "geometry/surface/create/SurfInterp.h"
#include "geometry/surface/SurfKnotRefine.h"
#include "geometry/surface/SurfParam.h"
#include "geometry/surface/patch/SurfPatchEdge.h"

namespace patch_detail {

// One of the three surfaces: its net and knot vectors.
template <class V, class T>
struct NetPart {
    DynamicGrid<V> net;
    BKnot<T> ku, kv;
};

// Parameters and knot vector of a skin across its curves: the knot vector
// of the first curve of the other direction and its quantised Greville
// parameters when that curve has one distinct control point per skinned
// curve, else averaged chord lengths of the net (across V when acrossV) and
// averaged knots of degree deg. False when no parameters can be formed.
template <class V, class T>
bool SkinAcross(DynamicArray<T>& par, BKnot<T>& k, const BaseSeg<T>& other, int curves,
                const DynamicGrid<V>& net, bool acrossV) {
    const BKnot<T>& K = other.Knot();
    const bool closed = !IsClampedKnot(K);
    if (DistinctCount(K, other.Count()) == curves) {
        k = K;
        KnotIso<T> iso;
        iso.AllocQuantize(k);
        par = static_cast<const DynamicArray<T>&>(iso);
        return true;
    }
    par.Reset();
    if (acrossV)
        CalcParamAverageVkEq95(par, net, closed);
    else
        CalcParamAverageUkEq95(par, net, closed);
    return par.Count() > 0 && k.AllocKnotEq98(par, curves, K.p, closed, false, false);
}

// Raises a part to degree pu (pv) in a direction where it is lower; the
// elevation keeps the shape.
template <class V, class T>
void RaisePart(NetPart<V, T>& s, int pu, int pv) {
    DynamicGrid<V> g;
    BKnot<T> k;
    if (s.ku.p < pu) {
        DegreeElevateSurfaceU(g, k, s.net, s.ku, pu);
        s.net = g;
        s.ku = k;
    }
    if (s.kv.p < pv) {
        DegreeElevateSurfaceV(g, k, s.net, s.kv, pv);
        s.net = g;
        s.kv = k;
    }
}

// Refines a part by the knots of the other two it lacks, each direction
// with its whole list at once.
template <class V, class T>
void RefinePart(NetPart<V, T>& s, const NetPart<V, T>& a, const NetPart<V, T>& b) {
    KnotInsert<T> insU, insV;
    insU.AddKnot(s.ku, a.ku);
    insU.AddKnot(s.ku, b.ku);
    insV.AddKnot(s.kv, a.kv);
    insV.AddKnot(s.kv, b.kv);
    DynamicGrid<V> g;
    BKnot<T> k;
    if (insU.Count() > 0 && RefineSurKnotU_Legacy(g, k, s.net, s.ku, insU)) {
        s.net = g;
        s.ku = k;
    }
    if (insV.Count() > 0 && RefineSurKnotV_Legacy(g, k, s.net, s.kv, insV)) {
        s.net = g;
        s.kv = k;
    }
}

// The crossing points interpolated across U at the V skin's parameters,
// then across V at the U skin's: weight-1 values for a homogeneous net.
template <class V, class T>
bool InterpolateCrossing(DynamicGrid<V>& out, const DynamicArray<T>& pu, const DynamicArray<T>& pv,
                         const BKnot<T>& ku, const BKnot<T>& kv, const DynamicGrid<Vec3<T>>& cross) {
    DynamicGrid<V> R;
    return InterpolateRu(R, pu, ku, !IsClampedKnot(ku), cross) &&
           InterpolatePwFromRu(out, pv, ku, kv, R, nullptr, nullptr);
}

}  // namespace patch_detail

// Fills out, ku and kv with the network patch; with refs set, the edges take
// the boundary curves' point references (whole lines where the net kept the
// curve's count, else the two ends; the V curves' at the corners). Knots of
// the skins within tol of the crossing surface's take its values. False,
// writing nothing, for fewer than two curves in either container, curves
// that do not share the first one's knot vector and count, a crossing grid
// that is not (V curves) x (U curves), an interpolation that fails or
// surfaces that do not come out on common knot vectors.
template <class T, class C>
bool Patch_SegU_SegV_leg(ObjectGrid<C>& out, BKnot<T>& ku, BKnot<T>& kv, const Container<BaseSeg<T>>& u,
                         const Container<BaseSeg<T>>& v, const DynamicGrid<Vec3<T>>& cross, double tol,
                         bool refs) {
    using namespace patch_detail;
    using V = typename knotedit_detail::CpOps<C>::V;
    const int nu = u.Count(), nv = v.Count();
    if (nu < 2 || nv < 2 || !IsLikeFirst(u) || !IsLikeFirst(v))
        return false;
    if (cross.CountU() != nv || cross.CountV() != nu)
        return false;

    // A: the U curves skinned across V.
    NetPart<V, T> A;
    DynamicArray<T> pvA;
    ReadCurvesAsColumns(A.net, u);
    A.ku = u[0]->Knot();
    if (!SkinAcross(pvA, A.kv, *v[0], nu, A.net, true))
        return false;
    DynamicGrid<V> g;
    if (!InterpolatePwFromRu(g, pvA, A.ku, A.kv, A.net, nullptr, nullptr))
        return false;
    A.net = g;

    // B: the V curves skinned across U.
    NetPart<V, T> B;
    DynamicArray<T> puB;
    ReadCurvesAsRows(B.net, v);
    B.kv = v[0]->Knot();
    if (!SkinAcross(puB, B.ku, *u[0], nv, B.net, false))
        return false;
    if (!InterpolatePwFromRv(g, puB, B.ku, B.kv, B.net, nullptr, nullptr))
        return false;
    B.net = g;

    // C: the crossing points on B's U knots and A's V knots.
    NetPart<V, T> Cx;
    Cx.ku = B.ku;
    Cx.kv = A.kv;
    if (!InterpolateCrossing(Cx.net, puB, pvA, Cx.ku, Cx.kv, cross))
        return false;

    // Near-equal knots snap onto the crossing surface's before any knot is
    // planned, so that no near-duplicates are inserted.
    const T t = T(tol);
    A.ku.FixNumErrLegacy(Cx.ku, t);
    B.ku.FixNumErrLegacy(Cx.ku, t);
    A.kv.FixNumErrLegacy(Cx.kv, t);
    B.kv.FixNumErrLegacy(Cx.kv, t);

    // Common degrees (the highest of the three per direction), then common
    // knots (each part refined by what the other two have and it lacks).
    const int pu = std::max({A.ku.p, B.ku.p, Cx.ku.p}), pv = std::max({A.kv.p, B.kv.p, Cx.kv.p});
    RaisePart(A, pu, pv);
    RaisePart(B, pu, pv);
    RaisePart(Cx, pu, pv);
    const NetPart<V, T> A0 = A, B0 = B;
    RefinePart(Cx, A0, B0);
    RefinePart(A, B0, Cx);
    RefinePart(B, A0, Cx);
    if (!A.ku.IsEqualKnot(Cx.ku) || !B.ku.IsEqualKnot(Cx.ku) || !A.kv.IsEqualKnot(Cx.kv) ||
        !B.kv.IsEqualKnot(Cx.kv) || !IsSameSize(A.net, Cx.net) || !IsSameSize(B.net, Cx.net) ||
        Cx.net.CountU() != Cx.ku.CpCount() || Cx.net.CountV() != Cx.kv.CpCount())
        return false;

    WriteBlend(out, A.net, B.net, &Cx.net, 1.0);
    ku = Cx.ku;
    kv = Cx.kv;
    if (refs)
        LendEdges(out, ku, kv, u, v);
    return true;
}

// Built once in SurfPatch.cpp.
#define STAVORA_SURFPATCHNET_INSTANCE(EXT, T, C)                                                            \
    EXT template bool Patch_SegU_SegV_leg<T, C>(ObjectGrid<C>&, BKnot<T>&, BKnot<T>&,                       \
                                                const Container<BaseSeg<T>>&, const Container<BaseSeg<T>>&, \
                                                const DynamicGrid<Vec3<T>>&, double, bool);
STAVORA_SURFPATCHNET_INSTANCE(extern, double, PntPw4<double>)
STAVORA_SURFPATCHNET_INSTANCE(extern, double, PntPos<double>)
