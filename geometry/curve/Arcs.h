#pragma once
// Arcs and built shapes. There is no arc class: an arc is a rational
// quadratic segment of at most a quarter turn (start, corner, end; the
// corner's weight is the cosine of the half angle), longer arcs and circles
// are chains of such pieces. Asked for in another kind, an arc becomes a
// cubic Bezier approximation (B-spline) or its chord (line).
//
// Shapes are built in local coordinates, in the x-y plane unless points are
// given; builders append new segments to a chain, which owns them.

#include <cmath>
#include <numbers>

#include "foundation/Container.h"
#include "foundation/CSys.h"
#include "foundation/DynamicArray.h"
#include "foundation/ObjectArray.h"
#include "geometry/curve/segments/BSplineSegment.h"
#include "geometry/curve/segments/LineSegment.h"
#include "geometry/curve/segments/NurbsSegment.h"

namespace arcs_detail {

inline constexpr double kQuarter = 1.5707963267948966;
inline constexpr double kFullTurn = 6.283185307179586;
inline constexpr double kDeg30 = 0.5235987755982988;
inline constexpr double kDeg1 = 0.017453292519943295;
inline constexpr double kDeg179 = 3.12413936106985;

// Where the lines a1-a2 and b1-b2 cross seen along z; the point lies on the
// first line (all three coordinates). False, out unchanged, for lines
// parallel within a single-precision 1e-5.
template <class T>
bool IntersectLinesXY(Vec3<T>& out, const Vec3<T>& a1, const Vec3<T>& a2, const Vec3<T>& b1,
                      const Vec3<T>& b2) {
    const Vec3<T> da = a2 - a1, db = b2 - b1, w = b1 - a1;
    const T det = da.x * db.y - da.y * db.x;
    if (!(std::abs(det) >= T(1e-5f)))
        return false;
    const T s = (w.x * db.y - w.y * db.x) / det;
    out = a1 + da * s;
    return true;
}

// Corner of the arc piece from A to B on a circle about the origin in the
// x-y plane: where the tangents at A and B meet.
template <class T>
Vec3<T> ArcCorner(const Vec3<T>& A, const Vec3<T>& B) {
    Vec3<T> c = (A + B) * T(0.5);
    IntersectLinesXY(c, A, A + Vec3<T>(A.y, -A.x, A.z), B, B + Vec3<T>(B.y, -B.x, B.z));
    return c;
}

// The anticlockwise angle of v's x-y part from the x axis, in [0, 2 pi); -1
// for a plane part shorter than 1e-10.
template <class T>
T AngleAcwXY(const Vec3<T>& v) {
    const T l = std::sqrt(v.x * v.x + v.y * v.y);
    if (!(l >= T(1e-10)))
        return T(-1);
    T c = v.x / l;
    c = c > T(1) ? T(1) : (c < T(-1) ? T(-1) : c);
    const T a = std::acos(c);
    return v.y < 0 ? T(kFullTurn) - a : a;
}

// The c + 1 points of an arc of radius r from angle t through angle u in c
// pieces; the last one is computed at t + u itself.
template <class T>
void ArcPoints(DynamicArray<Vec3<T>>& pts, T r, T t, T u, int c) {
    pts.ReAlloc(c + 1);
    for (int j = 0; j < c; ++j) {
        const T a = t + T(j) * u / T(c);
        pts[j] = Vec3<T>(r * std::cos(a), r * std::sin(a), T(0));
    }
    pts[c] = Vec3<T>(r * std::cos(t + u), r * std::sin(t + u), T(0));
}

}  // namespace arcs_detail

// The cubic Bezier approximation of the arc from S to E whose tangents meet
// at C. Both handles take the start leg's length: C is expected equally far
// from S and E.
template <class T>
struct ArcBezier {
    Vec3<T> P[4];

    ArcBezier(const Vec3<T>& S, const Vec3<T>& C, const Vec3<T>& E) {
        const Vec3<T> u1 = (C - S).Normalized(), u2 = (C - E).Normalized();
        const T h = (T(std::numbers::pi) - std::acos(Vec3<T>::AngleCos(u1, u2))) / 2;
        const T R = (C - S).Length() / std::tan(h);
        const T k = R * (T(1) - std::cos(h)) * (T(4) / T(3)) / std::sin(h);
        P[0] = S;
        P[1] = S + u1 * k;
        P[2] = E + u2 * k;
        P[3] = E;
    }
};

// seg becomes the cubic Bezier arc: four control points without points on
// the open cubic knot vector.
template <class T>
void AllocArcBezier(BaseSeg<T>& seg, const Vec3<T>& S, const Vec3<T>& C, const Vec3<T>& E) {
    const ArcBezier<T> b(S, C, E);
    seg.AllocP(4);
    if (seg.Count() != 4)
        return;
    for (int j = 0; j < 4; ++j)
        seg.PM(j).AllocCp(b.P[j]);
    seg.AllocDefKnot(false);
    seg.RefreshBox();
}

template <class T>
void BSplineSegment<T>::AllocArcCorn(const V3& s, const V3& c, const V3& e) {
    AllocArcBezier<T>(*this, s, c, e);
}

// Appends the arc of radius r from angle 0 to a (negative: clockwise) about
// the origin, in pieces of at most a quarter turn of the given kind. Angle 0
// or an unknown kind appends nothing.
template <class T>
void CreateArc(Container<BaseSeg<T>>& chain, e_SegType kind, T r, T a) {
    const int c = int(std::ceil(std::abs(a) / T(arcs_detail::kQuarter)));
    if (c <= 0 || kind < e_SegType_Line || kind > e_SegType_Nurbs)
        return;
    DynamicArray<Vec3<T>> pts;
    arcs_detail::ArcPoints(pts, r, T(0), a, c);
    chain.ReAllocMem(chain.Count() + c);
    for (int j = 0; j < c; ++j) {
        BaseSeg<T>* s = BaseSeg<T>::CreateEmptySeg(kind);
        s->AllocArcCorn(pts[j], arcs_detail::ArcCorner(pts[j], pts[j + 1]), pts[j + 1]);
        chain += s;
    }
}

// Appends the four sides of the square of side s about the origin,
// anticlockwise from its lower left corner.
template <class T>
void RectCS(Container<BaseSeg<T>>& chain, T s) {
    const T h = s / 2;
    const Vec3<T> q[4] = {Vec3<T>(-h, -h, 0), Vec3<T>(h, -h, 0), Vec3<T>(h, h, 0), Vec3<T>(-h, h, 0)};
    chain.ReAllocMem(chain.Count() + 4);
    for (int j = 0; j < 4; ++j)
        chain += new LineSegment<T>(q[j], q[(j + 1) % 4]);
}

// Appends one line per pair of consecutive points (and the closing one),
// each tagged with its position in the chain.
template <class T, class A>
void PolyLine(Container<BaseSeg<T>>& chain, const A& pts, bool closed) {
    const int n = pts.Count();
    if (n < 2)
        return;
    chain.ReAllocMem(chain.Count() + n);
    for (int j = 1; j < n; ++j)
        chain += new LineSegment<T>(pts[j - 1], pts[j], chain.Count());
    if (closed)
        chain += new LineSegment<T>(pts[n - 1], pts[0], chain.Count());
}

template <class T>
NurbsSegment<T>* NurbsSegment<T>::CreateArc(const V3& S, const V3& C, const V3& E) {
    auto* s = new NurbsSegment<T>;
    s->AllocArc(S, C, E, -1, -1, -1);
    return s;
}

// A full circle of four quarter arcs starting at the bottom, anticlockwise.
template <class T>
void NurbsSegment<T>::CircleCS(Container<Seg>& chain, T r) {
    const V3 Q[8] = {V3(0, -r, 0), V3(r, -r, 0), V3(r, 0, 0),  V3(r, r, 0),
                     V3(0, r, 0),  V3(-r, r, 0), V3(-r, 0, 0), V3(-r, -r, 0)};
    chain.ReAllocMem(chain.Count() + 4);
    for (int j = 0; j < 4; ++j) {
        auto* s = new NurbsSegment<T>;
        s->AllocArc(Q[2 * j], Q[2 * j + 1], Q[(2 * j + 2) % 8], -1, -1, -1);
        chain += s;
    }
}

// The circle of CircleCS with radius a squeezed to b along local y: semi-axes
// a along x and b along y. Nothing unless both are above 0.
template <class T>
void NurbsSegment<T>::EllipseCS(Container<Seg>& chain, T a, T b) {
    if (!(a > 0) || !(b > 0))
        return;
    const int first = chain.Count();
    CircleCS(chain, a);
    for (int j = first; j < chain.Count(); ++j)
        chain[j]->Scale2D_leg(Vec2<T>(1, b / a));
}

// The anticlockwise arc of radius |V| from V's direction to W's in the x-y
// plane; the same directions give a full circle. A radius of 0 or less, or
// above 2e8, appends nothing.
template <class T>
void NurbsSegment<T>::ArcCS(Container<Seg>& chain, const V3& V, const V3& W) {
    const T r = V.Length();
    if (!(r > 0) || r > T(2e8))
        return;
    const T t = arcs_detail::AngleAcwXY(V);
    T u = arcs_detail::AngleAcwXY(W) - t;
    if (u < 0)
        u += T(arcs_detail::kFullTurn);
    if (u == 0)
        u = T(arcs_detail::kFullTurn);
    const int c = int(std::ceil(u / T(arcs_detail::kQuarter)));
    if (c <= 0)
        return;
    DynamicArray<V3> pts;
    arcs_detail::ArcPoints(pts, r, t, u, c);
    BKnot<T> k;
    k.AllocDefKnot(2, false, 3);
    ObjectArray<PntPw4<T>> cps;
    cps.ReAlloc(3);
    chain.ReAllocMem(chain.Count() + c);
    for (int j = 0; j < c; ++j) {
        const V3 &A = pts[j], &B = pts[j + 1];
        const V3 C = arcs_detail::ArcCorner(A, B);
        const T w = std::cos((B - A).Angle(C - A));
        cps[0] = PntPw4<T>(Vec4<T>(A, T(1)));
        cps[1] = PntPw4<T>(Vec4<T>(C * w, w));
        cps[2] = PntPw4<T>(Vec4<T>(B, T(1)));
        chain += new NurbsSegment<T>(cps, k, -1, 0);
    }
}

template <class T>
NurbsSegment<T>* NurbsSegment<T>::CreateTanLine(const V3& P, const V3& D, T s) {
    return new NurbsSegment<T>(P, P + D * s);
}

// Straight pieces through the points joined by arcs of the given corner
// radii. A piece whose set-backs do not fit shrinks to one point, where the
// neighbouring arcs meet. A corner without a direction (a neighbour on the
// point) or one that folds straight back gets no set-back.
template <class T>
void NurbsSegment<T>::Pipe(Container<Seg>& chain, const VectorArray<V3, T>& P, const DynamicArray<T>& R,
                           bool closed, T tol) {
    const int n = P.Count(), nr = R.Count();
    // Every point needs its radius: a shorter list is refused whole.
    if (n < 2 || nr < n)
        return;
    DynamicArray<T> b;
    b.ReAlloc(n);
    for (int i = 0; i < n; ++i)
        b[i] = T(0);
    const int i0 = closed ? 0 : 1, i1 = closed ? nr - 1 : nr - 2;
    for (int i = i0; i <= i1 && i < n; ++i) {
        const V3& c = P[i];
        const T g = (P[(i - 1 + n) % n] - c).Angle(P[(i + 1) % n] - c);
        const T sb = R[i] / std::tan(g / 2);
        if (g > 0 && std::isfinite(sb))
            b[i] = sb;
    }
    const int pieces = closed ? n : n - 1;
    DynamicArray<V3> st, en;
    DynamicArray<bool> has;
    st.ReAlloc(pieces);
    en.ReAlloc(pieces);
    has.ReAlloc(pieces);
    for (int j = 0; j < pieces; ++j) {
        const V3 &S = P[j], &E = P[(j + 1) % n];
        const T m = b[j], a = b[(j + 1) % n];
        const T L = S.Dist(E);
        if (!(L > 0) || m + a > L - tol) {
            const T t = m + a > 0 ? a / (m + a) : T(0.5);
            st[j] = en[j] = S * t + E * (T(1) - t);
            has[j] = false;
        } else {
            const V3 d = (E - S) / L;
            st[j] = S + d * m;
            en[j] = E - d * a;
            has[j] = true;
        }
    }
    chain.ReAllocMem(chain.Count() + 2 * pieces);
    for (int j = 0; j < pieces; ++j) {
        if (has[j])
            chain += new NurbsSegment<T>(st[j], en[j]);
        if (b[(j + 1) % n] > tol) {
            auto* s = new NurbsSegment<T>;
            s->AllocArc(en[j], P[(j + 1) % n], st[(j + 1) % pieces], -1, -1, -1);
            chain += s;
        }
    }
}

// Frames along a chain for sweeps; see the class declaration. A frame whose
// I is exactly zero is unset.
template <class T>
void NurbsSegment<T>::CreateRail_legacy(Container<DynamicArray<CSys<T>>>& frames, const Container<Seg>& chain,
                                        bool closed, const V3& U, const V3& A, bool upright, int n) {
    using namespace arcs_detail;
    const int ns = chain.Count();
    if (ns == 0)
        return;
    frames.AllocNew(ns);
    auto unset = [](const CSys<T>& f) { return f.I.IsZero(); };
    auto unit = [](const V3& v) { return v.Normalized(); };
    // Sampling.
    DynamicArray<T> ts;
    for (int s = 0; s < ns; ++s) {
        const Seg& seg = *chain[s];
        int div = n;
        if (div == 0) {
            div = 1;
            if (seg.Count() >= 3) {
                T best = T(-1);
                for (int i = 1; i + 1 < seg.Count(); ++i) {
                    V3 a, b, c;
                    seg.CalcCp(a, i - 1);
                    seg.CalcCp(b, i);
                    seg.CalcCp(c, i + 1);
                    const T g = (b - a).Angle(c - b);
                    if (g > best)
                        best = g;
                }
                if (best > 0)
                    div = int(std::floor(best / T(kDeg30))) + 1;
            }
        }
        if (seg.Count() < 3)
            div = 1;
        seg.Knot().CalcNewtonIsoT(ts, div, seg.closed != 0, 0);
        DynamicArray<CSys<T>>& fs = *frames[s];
        fs.ReAlloc(ts.Count());
        for (int i = 0; i < ts.Count(); ++i) {
            BRay3<T> r;
            seg.CalcTan(r, ts[i]);
            fs[i] = CSys<T>(V3(), V3(), -r.d, r.o);
        }
    }
    if (upright) {
        for (int s = 0; s < ns; ++s) {
            DynamicArray<CSys<T>>& fs = *frames[s];
            for (int i = 0; i < fs.Count(); ++i) {
                CSys<T>& f = fs[i];
                if (!(f.K.Angle(U) > T(kDeg1)))
                    continue;
                f.J = U;
                f.I = unit(f.K.Cross(U));
                f.K = unit(U.Cross(f.I));
            }
        }
    } else {
        // Start frame: the corner whose bend axis is nearest U.
        T bestAng = T(std::numbers::pi);
        CSys<T>* bestF = nullptr;
        V3 bestC;
        for (int j = closed ? 0 : 1; j < ns; ++j) {
            DynamicArray<CSys<T>>& fj = *frames[j];
            DynamicArray<CSys<T>>& fp = *frames[(j - 1 + ns) % ns];
            if (fj.Count() == 0 || fp.Count() == 0)
                continue;
            CSys<T>& F = fj[0];
            const CSys<T>& L = fp[fp.Count() - 1];
            if (!(F.K.Angle(L.K) > T(kDeg1)))
                continue;
            V3 c = unit(F.K.Cross(L.K));
            c.Align(U);
            const T ang = c.Angle(U);
            if (ang < bestAng) {
                bestAng = ang;
                bestF = &F;
                bestC = c;
            }
        }
        if (bestF) {
            bestF->I = unit(bestF->K.Cross(bestC));
            bestF->J = unit(bestF->I.Cross(bestF->K));
        } else if (frames[0]->Count() > 0) {
            CSys<T>& F = (*frames[0])[0];
            const T ang = F.K.Angle(U);
            const V3 r = (ang < T(kDeg1) || ang > T(kDeg179)) ? A : U;
            F.I = unit(F.K.Cross(r));
            F.J = unit(F.I.Cross(F.K));
        }
        // Propagation forward, then backward.
        const CSys<T>* prev = nullptr;
        for (int s = 0; s < ns; ++s) {
            DynamicArray<CSys<T>>& fs = *frames[s];
            for (int i = 0; i < fs.Count(); ++i) {
                CSys<T>& f = fs[i];
                if (unset(f) && prev) {
                    const V3 k = f.K;
                    f.I = prev->I;
                    f.J = prev->J;
                    f.K = prev->K;
                    f.AlignK_upJ_LEG(k, kDeg1);
                }
                if (!unset(f))
                    prev = &f;
            }
        }
        const CSys<T>* next = nullptr;
        for (int s = ns - 1; s >= 0; --s) {
            DynamicArray<CSys<T>>& fs = *frames[s];
            for (int i = fs.Count() - 1; i >= 0; --i) {
                CSys<T>& f = fs[i];
                if (unset(f) && next) {
                    const V3 k = f.K;
                    f.I = next->I;
                    f.J = next->J;
                    f.K = next->K;
                    f.AlignK_upJ_LEG(k, kDeg1);
                }
                if (!unset(f))
                    next = &f;
            }
        }
    }
    // Joints share one mitred frame.
    for (int j = 0; j < (closed ? ns : ns - 1); ++j) {
        DynamicArray<CSys<T>>& a = *frames[j];
        DynamicArray<CSys<T>>& b = *frames[(j + 1) % ns];
        if (a.Count() == 0 || b.Count() == 0)
            continue;
        CSys<T>& L = a[a.Count() - 1];
        CSys<T>& N = b[0];
        // A joint that folds back has no mitre: its mean axis would vanish
        // and the scale grow without bound.
        if (unset(L) || unset(N) || !(L.K.Angle(N.K) < T(kDeg179)))
            continue;
        V3 v;
        v.MeanVecScale(L.I, N.I);
        L.I = N.I = v;
        v.MeanVecScale(L.J, N.J);
        L.J = N.J = v;
        v.MeanVecScale(L.K, N.K);
        L.K = N.K = v;
    }
}
