/*
 * Extracts curves of constant u or v from the surface, samples it on a parameter grid and converts
 * between edge parameters and surface parameters. An iso curve is read off as one line of control
 * points, after knot insertion on a copy where the net does not yet hold that line. Edges 0 and 1
 * run with rising u and v, edges 2 and 3 against them, so their parameters are mirrored within the
 * valid range K[p] to K[n]. The methods are const and leave the net and knots alone.
 */
#pragma once
// Iso curves, iso samples and edge parameters of the NURBS surface. Included
// once, by NurbsSurface.cpp.

#include <algorithm>

#include "geometry/curve/segments/NurbsSegment.h"
#include "geometry/surface/nurbs/NurbsSurface.h"
#include "geometry/surface/nurbs/NurbsSurfaceEdit.h"
#include "geometry/surface/grid/GridVelNorm.h"
#include "geometry/surface/SurfEval.h"
#include "geometry/surface/SurfKnotRefine.h"

namespace nsurfiso_detail {

// The control line that carries the iso line at t once t is a knot of
// multiplicity p in K; ins receives the copies still to insert. At a clamped
// end the end line already carries it. Another knot of K at t counts
// towards the p, so the line is the one before t's first copy.
template <class T>
int IsoLine(const BKnot<T>& K, T& t, DynamicArray<T>& ins) {
    const int p = K.p, m = K.Count(), n = m - p - 1;
    t = std::clamp(t, K[p], K[n]);
    // Equal outer knots mean a clamped end. An unclamped end, as on a closed surface, falls
    // through and is treated like an inner parameter.
    if (t == K[p] && K[0] == K[p])
        return 0;
    if (t == K[n] && K[m - 1] == K[n])
        return n - 1;
    int first = -1, mult = 0;
    for (int i = 0; i < m; ++i)
        if (K[i] == t) {
            if (first < 0)
                first = i;
            ++mult;
        }
    for (int i = mult; i < p; ++i)
        ins.Add(t, p);
    return first >= 0 ? first - 1 : K.FindSpan(t);
}

}  // namespace nsurfiso_detail

// A closed direction repeats its first p control lines at the end, so these are left out: 7 lines
// of degree 3 count as 4.
template <class T>
void NurbsSurface<T>::CalcPntUintr(Interval& out) const {
    out = Interval(0, this->IsClosedU() ? CountU() - this->knotU.p : CountU());
}

template <class T>
void NurbsSurface<T>::CalcPntVintr(Interval& out) const {
    out = Interval(0, this->IsClosedV() ? CountV() - this->knotV.p : CountV());
}

// The curve starts at parameter t of the given edge and crosses the surface, so edges 0 and 2 fix
// u and edges 1 and 3 fix v. The result names the fixed direction, 0 for u and 1 for v; another
// edge gives -1 and leaves seg alone.
template <class T>
int NurbsSurface<T>::CalcIsoSeg(NurbsSegment<T>& seg, int edge, T t) const {
    const T us = this->knotU[this->knotU.p], ue = this->knotU[this->knotU.Count() - 1 - this->knotU.p];
    const T vs = this->knotV[this->knotV.p], ve = this->knotV[this->knotV.Count() - 1 - this->knotV.p];
    switch (edge) {
        case 0:
            CalcIsoSeg_tUfix(seg, t);
            return 0;
        case 1:
            CalcIsoSeg_tVfix(seg, t);
            return 1;
        case 2:
            CalcIsoSeg_tUfix(seg, us + ue - t);
            return 0;
        case 3:
            CalcIsoSeg_tVfix(seg, vs + ve - t);
            return 1;
        default:
            return -1;
    }
}

// A net the knots do not fit leaves seg as it was.
template <class T>
void NurbsSurface<T>::CalcIsoSeg_tUfix(NurbsSegment<T>& seg, T u) const {
    if (!nsurfedit_detail::FitsNet(this->knotU, CountU(), CountV()) ||
        !nsurfedit_detail::FitsNet(this->knotV, CountV(), CountU()))
        return;
    DynamicArray<T> ins;
    const int row = nsurfiso_detail::IsoLine(this->knotU, u, ins);
    ObjectGrid<Pw4> g;
    BKnot<T> k;
    // The row index counts in the refined grid. With nothing to insert, the net already holds that
    // row and no copy is made.
    const ObjectGrid<Pw4>* from = &net;
    if (ins.Count() > 0 && RefineSurKnotU_Legacy(g, k, net, this->knotU, ins))
        from = &g;
    // With u fixed the curve runs in v, so it takes the V knots and one control point per column.
    // Weights come along, as whole control points are copied.
    seg.knot = this->knotV;
    seg.cp.ReAlloc(CountV());
    for (int j = 0; j < CountV(); ++j)
        seg.cp[j] = (*from)[row][j];
}

template <class T>
void NurbsSurface<T>::CalcIsoSeg_tVfix(NurbsSegment<T>& seg, T v) const {
    if (!nsurfedit_detail::FitsNet(this->knotU, CountU(), CountV()) ||
        !nsurfedit_detail::FitsNet(this->knotV, CountV(), CountU()))
        return;
    DynamicArray<T> ins;
    const int col = nsurfiso_detail::IsoLine(this->knotV, v, ins);
    ObjectGrid<Pw4> g;
    BKnot<T> k;
    const ObjectGrid<Pw4>* from = &net;
    if (ins.Count() > 0 && RefineSurKnotV_Legacy(g, k, net, this->knotV, ins))
        from = &g;
    seg.knot = this->knotU;
    seg.cp.ReAlloc(CountU());
    for (int i = 0; i < CountU(); ++i)
        seg.cp[i] = (*from)[i][col];
}

template <class T>
std::pair<int, int> NurbsSurface<T>::EvalIsoPntsNorms(DynamicArray<Vec3<T>>& pts,
                                                      DynamicArray<Vec3<T>>* norms, int density,
                                                      e_IsoRange range) const {
    DynamicArray<T> tu, tv;
    // Fewer than three control points in a direction cap its density at 1, whatever the caller
    // asks for.
    this->knotU.Calc5IsoT(tu, CountU() < 3 ? 1 : density, this->IsClosedU(), range);
    this->knotV.Calc5IsoT(tv, CountV() < 3 ? 1 : density, this->IsClosedV(), range);
    const int nu = tu.Count(), nv = tv.Count();
    pts.ReAlloc(nu * nv);
    if (norms)
        norms->ReAlloc(nu * nv);
    // The knots prepared once for the whole grid: CalcPnt's and
    // CalcRayNorm's answers to the bit.
    const SurfEval<T> ev(this->knotU, this->knotV);
    for (int j = 0; j < nv; ++j)
        for (int i = 0; i < nu; ++i) {
            // u runs fastest: with nu = 5, sample i = 2, j = 3 lands at 17. Callers need the
            // returned counts to index the arrays.
            const int at = j * nu + i;
            ev.CalcPnt(pts[at], tu[i], tv[j], net);
            if (norms) {
                BRay3<T> ray;
                // Derivatives are worked out only where the base class finds no normal; if that
                // fails too, the entry gets a default vector, so norms stays in step with pts.
                bool ok = GridSurface<T>::CalcRayNorm(ray, tu[i], tv[j]);
                if (!ok) {
                    StaticGrid<Vec3<T>, 2> d;
                    const bool vel = ev.CalcVel(d, tu[i], tv[j], net);
                    ok = GridVelNorm(ray, d, vel);
                }
                (*norms)[at] = ok ? ray.d : Vec3<T>();
            }
        }
    return {nu, nv};
}

// Together with CalcEdgT_tV this places an edge parameter on the surface: one coordinate stays at
// the edge's border, the other follows t. Over a range 0 to 4, t = 1 on edge 2 is u = 3.
template <class T>
T NurbsSurface<T>::CalcEdgT_tU(int edge, T t) const {
    const T us = this->knotU[this->knotU.p], ue = this->knotU[this->knotU.Count() - 1 - this->knotU.p];
    switch (edge) {
        case 0:
            return t;
        case 1:
            return ue;
        case 2:
            return us + ue - t;
        case 3:
            return us;
        default:
            return T(-1);
    }
}

template <class T>
T NurbsSurface<T>::CalcEdgT_tV(int edge, T t) const {
    const T vs = this->knotV[this->knotV.p], ve = this->knotV[this->knotV.Count() - 1 - this->knotV.p];
    switch (edge) {
        case 0:
            return vs;
        case 1:
            return t;
        case 2:
            return ve;
        case 3:
            return vs + ve - t;
        default:
            return T(-1);
    }
}

// Opposite edges run against each other, so the facing point has the mirrored parameter: over 0 to
// 4, 1 becomes 3. Applying it twice gives t back, up to rounding.
template <class T>
T NurbsSurface<T>::CalcOpposEdgT(int edge, T t) const {
    if (edge < 0 || edge > 3)
        return T(-1);
    const BKnot<T>& k = (edge & 1) ? this->knotV : this->knotU;
    return k[k.p] + k[k.Count() - 1 - k.p] - t;
}

// Undoes CalcEdgT_tU and CalcEdgT_tV for a point on the edge; the coordinate across the edge is
// ignored. An unknown edge gives 0 here, not -1.
template <class T>
T NurbsSurface<T>::CalcSurCutUV_EdgT(int edge, const Vec2<T>& uv) const {
    const BKnot<T>& k = (edge & 1) ? this->knotV : this->knotU;
    switch (edge) {
        case 0:
            return uv.x;
        case 1:
            return uv.y;
        case 2:
            return k[k.Count() - 1 - k.p] - (uv.x - k[k.p]);
        case 3:
            return k[k.Count() - 1 - k.p] - (uv.y - k[k.p]);
        default:
            return T(0);
    }
}

// An unknown edge leaves out as it was; CalcEdgSpots relies on this, stopping when its list is
// still empty.
template <class T>
void NurbsSurface<T>::CalcEdgIsoT_leg(DynamicArray<T>& out, int edge) const {
    if (edge < 0 || edge > 3)
        return;
    const BKnot<T>& k = (edge & 1) ? this->knotV : this->knotU;
    k.Calc5IsoT(out, 0, !IsKnotOpen(k), 2);
}
