/*
 * Computes signed offsets of a curve segment at single parameters, finds where such an offset
 * turns back, and refits control points to follow the samples. AllocVnTan derives a sample's frame
 * and validity from its t and d, which must be set first; CalcOIso sets them by interpolation, and
 * IterSegCut repeats that while halving a range. OffsetSegIso turns a full set of samples into one
 * linear system. The transfers reach it by expressing target points as samples, each a distance
 * along a direction, kept in a buffer that the thread's next transfer overwrites.
 */
#pragma once
// Bodies of the offset samples (OIso.h); included only by OIso.cpp, which
// builds them once.

#include <cmath>
#include <limits>

#include "foundation/PlaneGeom.h"
#include "geometry/curve/Basis.h"
#include "geometry/offset/surfaces/OIso.h"

template <class F>
void ApplyOIsoRule(F* vals, int n, e_OIso rule) {
    // Reversal comes first and on its own, so that the loop below only has to negate for RevNeg
    // and leaves Rev to the default case.
    if (rule == e_OIso_Rev || rule == e_OIso_RevNeg)
        for (int i = 0, j = n - 1; i < j; ++i, --j) {
            const F x = vals[i];
            vals[i] = vals[j];
            vals[j] = x;
        }
    for (int i = 0; i < n; ++i) {
        const F e = vals[i];
        switch (rule) {
            case e_OIso_Neg:
            case e_OIso_RevNeg:
                vals[i] = -e;
                break;
            case e_OIso_Abs:
                vals[i] = std::fabs(e);
                break;
            case e_OIso_NegAbs:
                vals[i] = -std::fabs(e);
                break;
            case e_OIso_NonPos:
                vals[i] = e <= 0 ? e : F(0);
                break;
            case e_OIso_NegNonPos:
                vals[i] = e <= 0 ? -e : -F(0);
                break;
            case e_OIso_NonNeg:
                vals[i] = e >= 0 ? e : F(0);
                break;
            case e_OIso_NegNonNeg:
                vals[i] = e >= 0 ? -e : -F(0);
                break;
            default:
                break;
        }
    }
}

template <class F>
void OIso<F>::AllocVnTan(const Seg& seg, F thresh) {
    StaticArray<V3, 3> D;
    D[0] = D[1] = D[2] = V3();
    seg.CalcDer3(D, t);
    P = D[0];
    const V3& d1 = D[1];
    const V3& d2 = D[2];
    const F e = d1.x * d1.x + d1.y * d1.y;
    const F f = std::sqrt(e);
    Vec2<F> U, V;
    if (f > F(1e-10)) {
        U = Vec2<F>(d1.x / f, d1.y / f);
        // Derivative of P + d N, N the turned unit tangent.
        const F g = (d1.x * d2.x + d1.y * d2.y) / f;
        // Example: on an anticlockwise circle of radius 2 at (2, 0), d1 = (0, 2) and d2 = (-2, 0),
        // so f = 2, e = 4, g = 0 and o = (0, 2 - d). With d = 1 it still points up and the angle
        // is 0; with d = 3 it points down and the angle is pi.
        const Vec2<F> o(d1.x + d * (d1.y * g - d2.y * f) / e, d1.y + d * (d2.x * f - d1.x * g) / e);
        const F lo = o.Length();
        if (lo > F(1e-10))
            V = Vec2<F>(o.x / lo, o.y / lo);
    }
    N = V3(-U.y, U.x, F(0));
    const F l1 = d1.Length();
    T = l1 > 0 ? d1 / l1 : V3();
    const F uv = U.Length() * V.Length();
    if (uv == 0)
        angle = F(-1);
    else {
        F c = U.Dot(V) / uv;
        // Rounding can push the cosine just past 1, where acos would give NaN and a good sample
        // would fail the threshold test.
        c = c < F(-1) ? F(-1) : (c > F(1) ? F(1) : c);
        angle = std::acos(c);
    }
    // The -1 of a zero tangent also passes this test, so a sample without a usable direction
    // counts as valid.
    valid = angle <= thresh;
}

template <class F>
bool OIso<F>::CalcOIso(OIso& out, F t, const Seg& seg, const OIso& a, const OIso& b, const BKnot<F>& knot,
                       F thresh) {
    F s;
    // Equal parameters take the seam branch too, which then stands for one full turn of the knot
    // range.
    if (a.t < b.t) {
        if (!(t >= a.t && t <= b.t))
            return false;
        s = (t - a.t) / (b.t - a.t);
    } else {
        // Across the seam: from a up to the last valid knot, then from the
        // first valid one up to b.
        const int p = knot.Degree();
        if (!knot.IsValidKnot())
            return false;
        const F k0 = knot[p];
        const F k1 = knot[knot.Count() - 1 - p];
        // Example: with valid knots 0 to 10, a.t = 8 and b.t = 2, L is 4. A t of 9 lies 1 along,
        // so s = 0.25; a t of 1 lies 2 + 1 = 3 along, so s = 0.75.
        const F L = (b.t - k0) + (k1 - a.t);
        F sl;
        if (t <= b.t)
            sl = (k1 - a.t) + (t - k0);
        else if (t >= a.t)
            sl = t - a.t;
        else
            return false;
        s = L > 0 ? sl / L : F(0);
    }
    out.t = t;
    out.d = (1 - s) * a.d + s * b.d;
    out.AllocVnTan(seg, thresh);
    return true;
}

template <class F>
bool OIso<F>::CalcMidT(F& t, const OIso& a, const OIso& b, const Seg& seg) {
    F bt = b.t;
    // Over a range of 0 to 10, a.t = 8 and b.t = 4 give bt = 14 and t = 11. The result can thus
    // pass the end of the range, so IterSegCut puts it through CalcValidT before use.
    if (a.t > bt)
        bt += seg.EndT() - seg.StartT();
    t = (a.t + bt) / 2;
    return bt - a.t > F(1e-10);
}

template <class F>
bool OIso<F>::IterSegCut(Cut2& cut, const OIso& a, const OIso& b, const Seg& seg) {
    if (a.valid == b.valid)
        return false;
    // L keeps the validity of a and R that of b throughout, so the turn stays between them as they
    // close in.
    OIso L = a, R = b;
    OIso M;
    M.P = M.N = M.T = V3();
    const BKnot<F>& knot = seg.Knot();
    F t;
    bool more = CalcMidT(t, L, R, seg);
    while (more) {
        t = seg.CalcValidT(t);
        // A probe within 1e-10 of a knot lands on it and is the last one.
        bool last = false;
        if (knot.IsValidKnot()) {
            const int k = knot.FindSpan(t);
            if (std::fabs(knot[k] - t) <= F(1e-10)) {
                t = knot[k];
                last = true;
            } else if (k + 1 < knot.Count() && std::fabs(knot[k + 1] - t) <= F(1e-10)) {
                t = knot[k + 1];
                last = true;
            }
        }
        // The probe is judged with the brackets' own threshold.
        if (!CalcOIso(M, t, seg, a, b, knot, kValidAngle))
            return false;
        if (M.valid == L.valid)
            L = M;
        else
            R = M;
        if (last)
            break;
        more = CalcMidT(t, L, R, seg);
    }
    // When the last probe is invalid, the bracket on the valid side is used instead. That also
    // covers a range too narrow for any probe, since M.valid is then still false.
    cut.t = M.valid ? M.t : (b.valid ? R.t : L.t);
    cut.orient = b.valid ? 0 : 1;
    cut.dist = F(0);
    V3 p;
    seg.CalcPnt(p, cut.t);
    cut.pnt = Vec2<F>(p.x, p.y);
    return true;
}

template <class F>
bool OIso<F>::OffsetSegIso(Seg& seg, const DynamicArray<OIso>& isos, bool fixTan) {
    const int n = isos.Count();
    const int p = seg.Degree();
    // Sample j belongs to true control point j; the basis holds cubics at most.
    if (n < 2 || n != seg.TpCount() || p < 1 || p > 3)
        return false;
    using Solver = LinearEqSolver<F>;
    Solver::ReAlloc(n);
    DynamicGrid<F>& A = Solver::A_BuffM();
    DynamicArray<F>& B = Solver::B_BuffM();
    A.Set(F(0));
    const BKnot<F>& knot = seg.Knot();
    SegN<F> sn;
    Vec4<F> R;
    // Row j states that the control point moves x, each along its own N and weighted by R, add up
    // to d along the normal of sample j. Where the normals agree the cosines are 1, and if the
    // weights sum to 1, equal offsets of 0.5 are met by moving every point 0.5.
    for (int j = 0; j < n; ++j) {
        const OIso& sj = isos[j];
        sn.Alloc(knot, sj.t, seg.closed != 0);
        sn.CalcRk(R, seg);
        for (int k = 0; k <= p; ++k) {
            const int e = WrapIndex(sn.k - p + k, n);
            // Adding rather than assigning matters on a closed segment with few points, where two
            // of the p + 1 weights can wrap to the same column.
            A.rows[j][e] += R[k] * V3::AngleCos(isos[e].N, sj.N);
        }
        B[j] = sj.d;
    }
    DynamicArray<F>& X = Solver::X_BuffM();
    // A singular system moves every point by its sample's own offset.
    if (!Solver::Solve())
        for (int i = 0; i < n; ++i)
            X[i] = std::numeric_limits<F>::quiet_NaN();
    const int cnt = seg.Count();
    for (int i = 0; i < cnt; ++i) {
        // A closed segment can store more points than it has true ones; the repeats take the same
        // move as their originals, so the closure stays intact.
        const int b = i % n;
        const F x = std::isfinite(X[b]) ? X[b] : isos[b].d;
        seg.PM(i).MoveCp(isos[b].N * x);
    }
    seg.DropQueryCache();
    // Each ray starts at the offset end point and runs along the base tangent there, so this step
    // needs samples with P and T filled in.
    if (fixTan && !seg.IsLocked() && !seg.closed) {
        const OIso& s0 = isos[0];
        const OIso& s1 = isos[n - 1];
        seg.FixEndTangents(BRay3<F>(s0.P + s0.N * s0.d, s0.T), BRay3<F>(s1.P + s1.N * s1.d, s1.T));
    }
    seg.RefreshBox();
    return true;
}

template <class F>
DynamicArray<OIso<F>>& OIso<F>::TransferBuffM() {
    static thread_local DynamicArray<OIso> buff;
    return buff;
}

template <class F>
template <class A>
BaseSeg<F>* OIso<F>::TransferSegIsoFnc(const Seg& seg, const A& pts, int n, const DynamicArray<F>* params) {
    if (n != seg.TpCount() || (params != nullptr && params->Count() != n))
        return nullptr;
    Seg* copy = seg.CloneNoPnt();
    if (copy == nullptr)
        return nullptr;
    // N points from the curve straight to the target, not sideways in XY, so the same refit can
    // move points in any direction in space.
    DynamicArray<OIso>& isos = TransferBuffM();
    isos.ReAlloc(n);
    for (int j = 0; j < n; ++j) {
        OIso& s = isos[j];
        // The buffer still holds the previous transfer's samples, hence the reset.
        s = OIso();
        s.t = params != nullptr ? seg.CalcValidT((*params)[j]) : seg.CalcValidT(seg.Calc5IsoT(j));
        seg.CalcPnt(s.P, s.t);
        const V3 q = pts[j] - s.P;
        s.d = q.Length();
        // A target already on the curve gets d = 0 and a zero N, so its control point does not
        // move.
        s.N = s.d > 0 ? q / s.d : V3();
        s.T = V3();
        s.valid = true;
    }
    // Targets that are not finite give no segment rather than a broken one.
    if (!OffsetSegIso(*copy, isos, false) || copy->IsNaN()) {
        delete copy;
        return nullptr;
    }
    return copy;
}

template <class F>
BaseSeg<F>* OIso<F>::TransferSegIso(const Seg& seg, const DynamicArray<V3>& pts,
                                    const DynamicArray<F>* params) {
    return TransferSegIsoFnc(seg, pts, pts.Count(), params);
}

template <class F>
BaseSeg<F>* OIso<F>::TransferSegIso(const Seg& seg, const DynamicGrid<V3>& grid, int u,
                                    const DynamicArray<F>* params) {
    if (u < 0 || u >= grid.CountU())
        return nullptr;
    return TransferSegIsoFnc(seg, grid.rows[u], grid.CountV(), params);
}
