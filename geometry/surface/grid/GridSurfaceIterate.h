#pragma once
// Bodies of the feet of points and rays on grid surfaces, the per-thread
// parameter lists and the UV at a point. Both searches run on the rational
// Bezier patches of the span pairs (SurfBezierPatch.h), halved while their
// control points cannot decide: a patch whose hull cannot hold a hit, or a
// foot nearer than the best so far, is dropped; a flat one gets Newton's
// iteration on the kind's own evaluation (the point search's first plain
// patch too, whatever its shape, as the seed of the convex bound). So every
// hit of an oblique ray and the nearest of several minima in one patch are
// found. Included by GridSurface.cpp (and GridSurfaceFloat.cpp) and by the
// tests that hold the point search to its plain form.

#include <algorithm>
#include <cmath>
#include <limits>

#include "geometry/surface/grid/GridSurface.h"
#include "geometry/surface/patch/SurfBezierPatch.h"
#include "geometry/surface/SurfSecantFoot.h"

namespace griditer_detail {

// Halvings of one patch at most, and patches one search looks at: a surface
// lying along a ray (a hit everywhere) or round a point ends there. A ray
// grazing the surface (a few degrees) takes a few thousand patches.
inline constexpr int kMaxDepth = 48;
inline constexpr int kMaxRayPatches = 1 << 14;
inline constexpr int kMaxPntPatches = 4096;

// Relative accuracy the searches settle to.
template <class T>
constexpr T RelTol() {
    return std::numeric_limits<T>::epsilon() > T(1e-10) ? T(1e-5) : T(1e-9);
}

}  // namespace griditer_detail

template <class T>
bool GSurNet<T>::Alloc(const GridSurface<T>& s) {
    if (!s.IsKnotCountValid() || s.CountU() < 1 || s.CountV() < 1)
        return false;
    p = s.knotU.p;
    q = s.knotV.p;
    h.ReAlloc(s.CountU(), s.CountV());
    c.ReAlloc(s.CountU(), s.CountV());
    for (int u = 0; u < s.CountU(); ++u)
        for (int v = 0; v < s.CountV(); ++v) {
            PntPw4<T> pw;
            s.Pw(pw, GPU{u, v});
            h[u][v] = pw.pw;
            c[u][v] = pw.pw.w > T(0) ? pw.pw.Xyz() / pw.pw.w
                                     : Vec3<T>(std::numeric_limits<T>::quiet_NaN(), T(0), T(0));
        }
    Spans(su, s.knotU, s.CountU());
    Spans(sv, s.knotV, s.CountV());
    return true;
}

template <class T>
void GSurPatches<T>::Alloc(const GridSurface<T>& s) {
    valid = net.Alloc(s);
    scale = 0;
    spans.Alloc(0);
    made.reset();
    if (!valid)
        return;
    const int n = net.su.Count() * net.sv.Count();
    spans.ReAlloc(n);
    made = std::make_unique<std::atomic<bool>[]>(size_t(n));
    for (int i = 0; i < n; ++i) {
        GSurSpan<T>& sp = spans[i];
        sp.boxed = net.SpanBox(sp.box, SpanU(i), SpanV(i));
        if (sp.boxed)
            scale = std::max(scale, sp.box.min.Dist(sp.box.max));
    }
}

template <class T>
const GSurSpan<T>& GSurPatches<T>::Span(int i, const GridSurface<T>& s) const {
    GSurSpan<T>& sp = spans[i];
    if (made[i].load(std::memory_order_acquire))
        return sp;
    std::lock_guard<std::mutex> g(lock);
    if (!made[i].load(std::memory_order_relaxed)) {
        sp.b.Extract(net.h, s.knotU, s.knotV, SpanU(i), SpanV(i));
        sp.sh.Alloc(sp.b);
        made[i].store(true, std::memory_order_release);
    }
    return sp;
}

namespace griditer_detail {

// One damped step's system at the current point: (A + lambda scale I)
// step = b, A symmetric.
template <class T>
struct DampedSys {
    T a00, a01, a11, b0, b1, scale;
};

// The surface's derivatives up to order N - 1 at a point, for a fit.
template <class T, int N>
struct SurfFit {
    using Derivs = StaticGrid<Vec3<T>, N>;
    const GridSurface<T>& s;

    bool Eval(Derivs& d, const Vec2<T>& uv) const {
        if constexpr (N == 2)
            return s.CalcVel(d, uv.x, uv.y);
        else
            return s.CalcAcc(d, uv.x, uv.y);
    }
    // What rounding can hide of an objective f, a squared distance of the
    // surface point S from something measured from o: the ulps of the
    // coordinates' size times the distance, and their square.
    static T Rounding(const Derivs& d, const Vec3<T>& o, T f) {
        const Vec3<T>& p = d[0][0];
        const T m = std::max({std::abs(p.x), std::abs(p.y), std::abs(p.z)}) +
                    std::max({std::abs(o.x), std::abs(o.y), std::abs(o.z)});
        const T e = std::numeric_limits<T>::epsilon() * T(8) * m;
        return e * (std::sqrt(std::max(f, T(0))) + e);
    }
};

// The Levenberg-Marquardt loop both searches share, kept in the surface's
// domain: fit.Eval(d, uv) gives the derivatives at uv (false stops the
// search as failed), fit.Objective(d) the value to lower and
// fit.System(d, ...) the step's system, fit.Rounding(d, f) what rounding
// hides of f; the damping grows and shrinks by Fit::kGrow, with
// Fit::kTries damped tries a step. A step refused although its model
// lowers f by no more than rounding hides ends the search (taken when f
// rises by no more than that): f is at its floor, and damping would only
// spend evaluations on steps below it. f ends as the objective at uv, the
// lowest point reached up to rounding. settled (may be null) tells whether
// the search ended so (or at a zero slope), not by running out of tries.
template <class T, class Fit>
bool DampedDescent(Vec2<T>& uv, T& f, const GridSurface<T>& s, const Fit& fit, bool* settled = nullptr) {
    const Vec2<T> dlo(s.knotU.StartT(), s.knotV.StartT()), dhi(s.knotU.EndT(), s.knotV.EndT());
    const T stepEnd = std::numeric_limits<T>::epsilon() * T(4);
    typename Fit::Derivs d, e;
    if (!fit.Eval(d, uv))
        return false;
    f = fit.Objective(d);
    if (!std::isfinite(f))
        return false;
    T lambda = 0;
    bool end = false;
    for (int it = 0; it < 64; ++it) {
        const DampedSys<T> m = fit.System(d, uv, dlo, dhi);
        if (f == T(0) || (m.b0 == T(0) && m.b1 == T(0))) {
            end = true;
            break;
        }
        bool moved = false, done = false;
        for (int tries = 0; tries < Fit::kTries && !moved; ++tries) {
            const T m00 = m.a00 + lambda * m.scale, m11 = m.a11 + lambda * m.scale;
            const T det = m00 * m11 - m.a01 * m.a01;
            if (!(m00 > T(0)) || !(det > T(0))) {
                lambda = lambda == T(0) ? T(1e-6) : lambda * Fit::kGrow;
                continue;
            }
            const T du = (m.b0 * m11 - m.a01 * m.b1) / det, dv = (m00 * m.b1 - m.a01 * m.b0) / det;
            const Vec2<T> next(std::clamp(uv.x + du, dlo.x, dhi.x), std::clamp(uv.y + dv, dlo.y, dhi.y));
            if (!fit.Eval(e, next))
                return false;
            const T fn = fit.Objective(e);
            if (fn <= f) {
                const bool tiny = std::abs(next.x - uv.x) <= stepEnd * (dhi.x - dlo.x) &&
                                  std::abs(next.y - uv.y) <= stepEnd * (dhi.y - dlo.y);
                uv = next;
                d = e;
                f = fn;
                lambda = lambda < T(1e-9) ? T(0) : lambda / Fit::kGrow;
                moved = true;
                done = tiny;
            } else {
                // The decrease the undamped model promises for this step.
                const T model = T(2) * (m.b0 * du + m.b1 * dv) -
                                (m.a00 * du * du + T(2) * m.a01 * du * dv + m.a11 * dv * dv);
                const T floor = fit.Rounding(d, f);
                if (model <= floor) {
                    // Newton's step still places the point better than f
                    // can tell; it is taken when f rises by no more.
                    if (fn <= f + floor) {
                        uv = next;
                        d = e;
                        f = fn;
                    }
                    done = true;
                    break;
                }
                lambda = lambda == T(0) ? T(1e-6) : lambda * Fit::kGrow;
            }
        }
        end = done;
        if (!moved || done)
            break;
    }
    if (settled)
        *settled = end;
    return true;
}

// ---- rays

// The ray's unit direction and two unit vectors across it.
template <class T>
struct RayAxes {
    Vec3<T> o, d, e1, e2;

    bool Alloc(const BRay3<T>& ray) {
        const T len = ray.d.Length();
        if (!(len > T(0)) || !std::isfinite(len) || !ray.o.IsFinite())
            return false;
        o = ray.o;
        d = ray.d / len;
        const Vec3<T> a = std::abs(d.x) < T(0.6) ? Vec3<T>(1, 0, 0) : Vec3<T>(0, 1, 0);
        e1 = d.Cross(a);
        e1 = e1 / e1.Length();
        e2 = d.Cross(e1);
        return true;
    }
};

// One patch of the ray walk with the lowest distance along the ray (unit
// length) its hull allows.
template <class T>
struct RayNode {
    SurfBezPatch<T> b;
    T along;
};

// Whether the hull of the points comes within tol of the line, and the
// lowest distance along the ray it reaches; points that bound nothing
// (bounded false) pass.
template <class T>
bool IsRayNearHull(T& along, const Vec3<T> (&c)[4][4], int p, int q, bool bounded, const RayAxes<T>& a,
                   T tol) {
    along = -std::numeric_limits<T>::infinity();
    if (!bounded)
        return true;
    const Vec3<T> r0 = c[0][0] - a.o;
    T lo[3] = {a.e1.Dot(r0), a.e2.Dot(r0), a.d.Dot(r0)};
    T hi[3] = {lo[0], lo[1], lo[2]};
    for (int i = 0; i <= p; ++i)
        for (int j = 0; j <= q; ++j) {
            const Vec3<T> r = c[i][j] - a.o;
            const T x[3] = {a.e1.Dot(r), a.e2.Dot(r), a.d.Dot(r)};
            for (int k = 0; k < 3; ++k) {
                lo[k] = std::min(lo[k], x[k]);
                hi[k] = std::max(hi[k], x[k]);
            }
        }
    along = lo[2];
    return lo[0] <= tol && hi[0] >= -tol && lo[1] <= tol && hi[1] >= -tol;
}

// Whether the line meets the patch once at most: the differences of the
// control points seen along the ray, in u and in v, span two cones (taken
// as lines through the origin) that do not meet, so the patch seen along
// the ray has no fold (exact for plain patches, a close guide for weighted
// ones, whose weights even out as they are halved).
template <class T>
bool IsRayOnce(const Vec3<T> (&c)[4][4], int p, int q, const RayAxes<T>& a) {
    if (p < 1 || q < 1)
        return false;
    Vec2<T> at[4][4];
    for (int i = 0; i <= p; ++i)
        for (int j = 0; j <= q; ++j) {
            const Vec3<T> r = c[i][j] - a.o;
            at[i][j] = Vec2<T>(a.e1.Dot(r), a.e2.Dot(r));
        }
    // The middle direction of one cone and its half-angle; false when the
    // differences do not lie within a half-plane.
    const auto cone = [&](bool inU, Vec2<T>& mid, T& half) {
        Vec2<T> sum;
        T big = 0;
        for (int i = 0; i + (inU ? 1 : 0) <= p; ++i)
            for (int j = 0; j + (inU ? 0 : 1) <= q; ++j) {
                const Vec2<T> d = inU ? at[i + 1][j] - at[i][j] : at[i][j + 1] - at[i][j];
                sum = sum + d;
                big = std::max(big, d.Length());
            }
        const T len = sum.Length();
        if (!(len > T(0)) || !std::isfinite(len))
            return false;
        mid = sum / len;
        T least = 1;
        for (int i = 0; i + (inU ? 1 : 0) <= p; ++i)
            for (int j = 0; j + (inU ? 0 : 1) <= q; ++j) {
                const Vec2<T> d = inU ? at[i + 1][j] - at[i][j] : at[i][j + 1] - at[i][j];
                const T l = d.Length();
                // A collapsed edge adds no direction.
                if (l <= big * std::numeric_limits<T>::epsilon() * T(64))
                    continue;
                const T cs = d.Dot(mid) / l;
                if (!(cs > T(0)))
                    return false;
                least = std::min(least, cs);
            }
        half = std::acos(least);
        return true;
    };
    Vec2<T> mu, mv;
    T hu, hv;
    if (!cone(true, mu, hu) || !cone(false, mv, hv))
        return false;
    return std::acos(std::min(T(1), std::abs(mu.Dot(mv)))) > hu + hv;
}

// Newton's iteration on the two distances of S(u, v) across the ray
// (Gauss-Newton on their squares), damped when its Jacobian degenerates (a
// touching ray settles at its nearest point) and kept in the domain. True
// when it settles within tol of the line.
template <class T>
struct RayFit : SurfFit<T, 2> {
    using typename SurfFit<T, 2>::Derivs;
    static constexpr T kGrow = 10;
    static constexpr int kTries = 24;
    const RayAxes<T>& a;

    T Rounding(const Derivs& d, T f) const { return SurfFit<T, 2>::Rounding(d, a.o, f); }
    // The two distances across the ray.
    Vec2<T> Across(const Derivs& d) const {
        const Vec3<T> r = d[0][0] - a.o;
        return Vec2<T>(a.e1.Dot(r), a.e2.Dot(r));
    }
    T Objective(const Derivs& d) const { return Across(d).LengthSq(); }
    DampedSys<T> System(const Derivs& d, const Vec2<T>& /*uv*/, const Vec2<T>& /*lo*/,
                        const Vec2<T>& /*hi*/) const {
        const Vec2<T> g = Across(d);
        const T j00 = a.e1.Dot(d[1][0]), j01 = a.e1.Dot(d[0][1]);
        const T j10 = a.e2.Dot(d[1][0]), j11 = a.e2.Dot(d[0][1]);
        DampedSys<T> m;
        m.a00 = j00 * j00 + j10 * j10;
        m.a01 = j00 * j01 + j10 * j11;
        m.a11 = j01 * j01 + j11 * j11;
        m.b0 = -(j00 * g.x + j10 * g.y);
        m.b1 = -(j01 * g.x + j11 * g.y);
        m.scale = m.a00 + m.a11;
        return m;
    }
};

template <class T>
bool RayNewton(Vec2<T>& uv, const GridSurface<T>& s, const RayAxes<T>& a, T tol) {
    T f;
    return DampedDescent(uv, f, s, RayFit<T>{{s}, a}) && std::sqrt(f) <= tol;
}

// Every hit of the line within tol, found once each: the surface point, its
// parameters and its distance along the ray (unit length) in dist. With
// first, only patches that may hold a hit before the first found are
// searched, so the first hit is among those listed.
template <class T>
void RayHits(DynamicArray<SurFoot<T>>& hits, const GridSurface<T>& s, const BRay3<T>& ray, T tol,
             bool first) {
    hits.Reset();
    RayAxes<T> a;
    static thread_local DynamicArray<RayNode<T>> roots;
    if (!a.Alloc(ray) || !(tol >= T(0)))
        return;
    const GSurPatches<T>& tab = s.PatchesDefer();
    if (!tab.valid)
        return;
    roots.Reset();
    SurfBezShape<T> sh;
    const T scale = tab.scale;
    // Span pairs whose control points keep off the line are passed over
    // before their patch is made.
    for (int i = 0; i < tab.Count(); ++i) {
        RayNode<T> n;
        Vec3<T> c[4][4];
        const bool bounded = tab.net.SpanPoints(c, tab.SpanU(i), tab.SpanV(i));
        if (!IsRayNearHull(n.along, c, tab.net.p, tab.net.q, bounded, a, tol))
            continue;
        const GSurSpan<T>& sp = tab.Span(i, s);
        if (IsRayNearHull(n.along, sp.sh.c, sp.b.p, sp.b.q, sp.sh.bounded, a, tol)) {
            n.b = sp.b;
            roots.Add(n, 16);
        }
    }
    if (roots.Count() > 1)
        std::sort(roots.begin(), roots.end(),
                  [](const RayNode<T>& x, const RayNode<T>& y) { return x.along < y.along; });
    const T same = std::max(tol, RelTol<T>() * T(1e-3) * scale);
    T bestAlong = std::numeric_limits<T>::infinity();
    int looked = 0;
    RayNode<T> stack[kMaxDepth + 2];
    for (const RayNode<T>& root : roots) {
        if (first && root.along > bestAlong)
            break;
        int top = 0;
        stack[top++] = root;
        while (top > 0 && looked < kMaxRayPatches) {
            const RayNode<T> n = stack[--top];
            if (first && n.along > bestAlong)
                continue;
            ++looked;
            sh.Alloc(n.b);
            const bool last = n.b.depth >= kMaxDepth;
            // A patch the line meets once at most: Newton finds that hit.
            if (last || (sh.bounded && IsRayOnce(sh.c, n.b.p, n.b.q, a))) {
                Vec2<T> uv = (n.b.lo + n.b.hi) * T(0.5);
                const Vec2<T> margin = (n.b.hi - n.b.lo) * T(1e-6);
                if (RayNewton(uv, s, a, tol) && uv.x >= n.b.lo.x - margin.x && uv.x <= n.b.hi.x + margin.x &&
                    uv.y >= n.b.lo.y - margin.y && uv.y <= n.b.hi.y + margin.y) {
                    SurFoot<T> f;
                    f.uv = uv;
                    if (s.CalcPnt(f.pnt, uv.x, uv.y) && f.pnt.IsFinite()) {
                        f.dist = a.d.Dot(f.pnt - a.o);
                        bool known = false;
                        for (const SurFoot<T>& h : hits)
                            known = known || h.pnt.Dist(f.pnt) <= same;
                        if (!known) {
                            hits.Add(f, 4);
                            bestAlong = std::min(bestAlong, f.dist);
                        }
                    }
                    continue;
                }
            }
            if (last)
                continue;
            RayNode<T> c[2];
            if (sh.splitU)
                n.b.HalveU(c[0].b, c[1].b);
            else
                n.b.HalveV(c[0].b, c[1].b);
            bool near[2];
            for (int k = 0; k < 2; ++k) {
                SurfBezShape<T> cs;
                cs.Alloc(c[k].b);
                near[k] = IsRayNearHull(c[k].along, cs.c, c[k].b.p, c[k].b.q, cs.bounded, a, tol);
            }
            // The nearer half is searched first.
            const int firstK = near[0] && near[1] && c[1].along < c[0].along ? 1 : 0;
            for (int k : {1 - firstK, firstK})
                if (near[k])
                    stack[top++] = c[k];
        }
    }
}

// ---- points

// One patch of the point search with the least distance its hull allows;
// covered once Newton ran on it or on a patch it came from.
template <class T>
struct PntNode {
    SurfBezPatch<T> b;
    T low;
    bool covered, flat, splitU;
};

// Squared distance from x to the box lo..hi (0 inside).
template <class T>
T OutsideSq(const Vec3<T>& lo, const Vec3<T>& hi, const Vec3<T>& x) {
    T s = 0;
    for (int k = 0; k < 3; ++k) {
        const T e = std::max({lo[k] - x[k], x[k] - hi[k], T(0)});
        s += e * e;
    }
    return s;
}

// Least distance from pos to the patch: the larger of the distances to the
// control box and to the box of the points in the corners' frame; 0 when
// the hull bounds nothing.
// boxSq is OutsideSq of the control box, which the caller has made.
template <class T>
T PntLowerBound(const SurfBezShape<T>& sh, const Vec3<T>& pos, T boxSq) {
    if (!sh.bounded)
        return T(0);
    T s = boxSq;
    if (sh.n.LengthSq() > T(0)) {
        const Vec3<T> r = pos - sh.c[0][0];
        s = std::max(s, OutsideSq(sh.lowF, sh.highF, Vec3<T>(sh.t1.Dot(r), sh.t2.Dot(r), sh.n.Dot(r))));
    }
    const T low = std::sqrt(s);
    return std::isnan(low) ? T(0) : low;
}

// The best foot so far within the accepted range.
template <class T>
struct PntBest {
    Vec2<T> uv;
    T dist = std::numeric_limits<T>::infinity();
    T distSq = std::numeric_limits<T>::infinity();  // the square dist was rooted from
    T low, high;
    int taken = 0;  // offers taken

    void Offer(const Vec3<T>& p, const Vec2<T>& at, const Vec3<T>& pos) {
        // The root is monotone: a square not below distSq cannot give a
        // distance below dist, so most offers take no root.
        const T sq = (p - pos).LengthSq();
        if (!(sq < distSq))
            return;
        const T d = std::sqrt(sq);
        if (d >= low && d <= high && d < dist) {
            dist = d;
            distSq = sq;
            uv = at;
            ++taken;
        }
    }
};

// Newton's iteration on the squared distance, damped until the step goes
// downhill and kept in the domain (a coordinate held at its bound while the
// slope pushes it out). uv ends at the nearest point it reached.
template <class T>
struct PntFit : SurfFit<T, 3> {
    using typename SurfFit<T, 3>::Derivs;
    static constexpr T kGrow = 4;
    static constexpr int kTries = 40;
    const Vec3<T>& pos;

    T Objective(const Derivs& d) const { return (d[0][0] - pos).LengthSq(); }
    T Rounding(const Derivs& d, T f) const { return SurfFit<T, 3>::Rounding(d, pos, f); }
    DampedSys<T> System(const Derivs& d, const Vec2<T>& uv, const Vec2<T>& lo, const Vec2<T>& hi) const {
        const Vec3<T> r = d[0][0] - pos;
        const Vec3<T>&su = d[1][0], &sv = d[0][1];
        T g0 = su.Dot(r), g1 = sv.Dot(r);
        DampedSys<T> m;
        m.a00 = su.Dot(su) + d[2][0].Dot(r);
        m.a01 = su.Dot(sv) + d[1][1].Dot(r);
        m.a11 = sv.Dot(sv) + d[0][2].Dot(r);
        // A coordinate at its bound with the slope pushing out stays there.
        if ((uv.x <= lo.x && g0 > 0) || (uv.x >= hi.x && g0 < 0)) {
            g0 = 0;
            m.a01 = 0;
            m.a00 = 1;
        }
        if ((uv.y <= lo.y && g1 > 0) || (uv.y >= hi.y && g1 < 0)) {
            g1 = 0;
            m.a01 = 0;
            m.a11 = 1;
        }
        m.scale = std::abs(m.a00) + std::abs(m.a11) + su.LengthSq() + sv.LengthSq();
        m.b0 = -g0;
        m.b1 = -g1;
        return m;
    }
};

template <class T>
bool PntNewton(Vec2<T>& uv, const GridSurface<T>& s, const Vec3<T>& pos, bool* settled = nullptr) {
    T f;
    return DampedDescent(uv, f, s, PntFit<T>{{s}, pos}, settled);
}

// Whether every weight of the patch is 1.
template <class T>
bool IsPlainPatch(const SurfBezPatch<T>& b) {
    for (int i = 0; i <= b.p; ++i)
        for (int j = 0; j <= b.q; ++j)
            if (b.h[i][j].w != T(1))
                return false;
    return true;
}

// The point and first derivatives of a plain patch (weights 1) at (s, t)
// of its window's own parameters (0 to 1): one-sided at the window's edges
// as the patch is, where the surface's own derivatives at a knot may come
// from the next span.
template <class T>
void PlainPatchVel(Vec3<T>& at, Vec3<T>& ds, Vec3<T>& dt, const Vec3<T> (&c)[4][4], int p, int q, T s, T t) {
    // Bernstein values and derivatives of degree n (1 to 3) at x.
    const auto basis = [](T(&b)[4], T(&d)[4], int n, T x) {
        const T y = T(1) - x;
        T lower[3] = {T(1), T(0), T(0)};  // degree n - 1
        for (int k = 1; k < n; ++k) {
            T next[3] = {T(0), T(0), T(0)};
            for (int i = 0; i <= k; ++i)
                next[i] = (i < k ? lower[i] * y : T(0)) + (i > 0 ? lower[i - 1] * x : T(0));
            for (int i = 0; i <= k; ++i)
                lower[i] = next[i];
        }
        for (int i = 0; i <= n; ++i) {
            b[i] = (i < n ? lower[i] * y : T(0)) + (i > 0 ? lower[i - 1] * x : T(0));
            d[i] = T(n) * ((i > 0 ? lower[i - 1] : T(0)) - (i < n ? lower[i] : T(0)));
        }
    };
    T bs[4], es[4], bt[4], et[4];
    basis(bs, es, p, s);
    basis(bt, et, q, t);
    at = ds = dt = Vec3<T>();
    for (int i = 0; i <= p; ++i)
        for (int j = 0; j <= q; ++j) {
            at = at + c[i][j] * (bs[i] * bt[j]);
            ds = ds + c[i][j] * (es[i] * bt[j]);
            dt = dt + c[i][j] * (bs[i] * et[j]);
        }
}

// A second lower bound of the distance from pos to a plain patch (weights
// 1) whose window holds a seed (a point where Newton settled) or lies
// beside one: where the squared distance is convex over the patch, it lies
// above its tangent plane at any point of the window (the seed, or the
// window's point nearest it; the patch's own derivatives there), so no
// point of the patch comes nearer than that plane's least value over it.
// Convex: in the window's parameters scaled by the least lengths of the
// first derivatives, their Gram matrix's least eigenvalue (the derivative
// patches' hulls bound lengths and products) passes the distance times the
// second derivatives' bound. 0 when nothing is shown. Without it a patch
// holding the foot is halved until its hull lies within the search's
// accuracy of the foot, some sixteen levels.
template <class T>
T PntConvexBound(const SurfBezPatch<T>& b, const SurfBezShape<T>& sh, const Vec3<T>& pos,
                 const Vec2<T>* seeds, int nSeeds) {
    const int p = b.p, q = b.q;
    if (!sh.bounded || p < 1 || q < 1)
        return T(0);
    const T wu = b.hi.x - b.lo.x, wv = b.hi.y - b.lo.y;
    const auto inside = [&b](const Vec2<T>& uv) {
        return uv.x >= b.lo.x && uv.x <= b.hi.x && uv.y >= b.lo.y && uv.y <= b.hi.y;
    };
    // A seed within a window's width of it (the foot beside the patch).
    const auto near = [&](const Vec2<T>& uv) {
        return uv.x >= b.lo.x - wu && uv.x <= b.hi.x + wu && uv.y >= b.lo.y - wv && uv.y <= b.hi.y + wv;
    };
    bool any = false, beside = false;
    for (int k = 0; k < nSeeds; ++k) {
        any = any || inside(seeds[k]);
        beside = beside || near(seeds[k]);
    }
    if (!any && !beside)
        return T(0);
    if (!IsPlainPatch(b))
        return T(0);
    const Vec3<T>(&c)[4][4] = sh.c;
    // The derivative patches' points in the window's parameters (0 to 1).
    Vec3<T> du[12], dv[12];
    int nu = 0, nv = 0;
    T mss = 0, mst = 0, mtt = 0, reach = 0;
    for (int i = 0; i <= p; ++i)
        for (int j = 0; j <= q; ++j) {
            reach = std::max(reach, (c[i][j] - pos).LengthSq());
            if (i < p)
                du[nu++] = (c[i + 1][j] - c[i][j]) * T(p);
            if (j < q)
                dv[nv++] = (c[i][j + 1] - c[i][j]) * T(q);
            if (i + 2 <= p)
                mss =
                    std::max(mss, ((c[i + 2][j] - c[i + 1][j] * T(2) + c[i][j]) * T(p * (p - 1))).LengthSq());
            if (j + 2 <= q)
                mtt =
                    std::max(mtt, ((c[i][j + 2] - c[i][j + 1] * T(2) + c[i][j]) * T(q * (q - 1))).LengthSq());
            if (i < p && j < q)
                mst = std::max(
                    mst, ((c[i + 1][j + 1] - c[i + 1][j] - c[i][j + 1] + c[i][j]) * T(p * q)).LengthSq());
        }
    Vec3<T> loA = du[0], hiA = du[0], loB = dv[0], hiB = dv[0];
    for (int k = 1; k < nu; ++k)
        for (int a = 0; a < 3; ++a) {
            loA[a] = std::min(loA[a], du[k][a]);
            hiA[a] = std::max(hiA[a], du[k][a]);
        }
    for (int k = 1; k < nv; ++k)
        for (int a = 0; a < 3; ++a) {
            loB[a] = std::min(loB[a], dv[k][a]);
            hiB[a] = std::max(hiB[a], dv[k][a]);
        }
    // Least squared lengths of the first derivatives (their hulls' boxes
    // keep off the origin by that much), and the largest product of the two:
    // a product over two hulls is largest at a pair of their points.
    const Vec3<T> zero;
    const T aLo = OutsideSq(loA, hiA, zero), cLo = OutsideSq(loB, hiB, zero);
    if (!(aLo > T(0)) || !(cLo > T(0)))
        return T(0);
    const T bend =
        std::sqrt(reach) * std::sqrt(mss / (aLo * aLo) + T(2) * mst / (aLo * cLo) + mtt / (cLo * cLo));
    // A margin for the rounding of the bounds themselves.
    const T eps = std::numeric_limits<T>::epsilon() * T(64);
    if (!std::isfinite(bend))
        return T(0);
    const auto convex = [&](T bHi) { return T(1) - bHi / std::sqrt(aLo * cLo) > bend * T(1.01) + eps; };
    // The largest product is bounded first from the two boxes (on each axis
    // the extreme products of the two ranges, plus what rounding may add to
    // a product of the pairs): the test only grows harder as the product
    // grows, so a pass of the bound is a pass of the product, and the pairs
    // are measured only where the bound fails.
    T over = 0, under = 0, size = 0;
    for (int a = 0; a < 3; ++a) {
        const T p0 = loA[a] * loB[a], p1 = loA[a] * hiB[a], p2 = hiA[a] * loB[a], p3 = hiA[a] * hiB[a];
        over += std::max({p0, p1, p2, p3});
        under += std::min({p0, p1, p2, p3});
        size += std::max(std::abs(loA[a]), std::abs(hiA[a])) * std::max(std::abs(loB[a]), std::abs(hiB[a]));
    }
    const T bound = std::max(over, -under) + size * (T(8) * std::numeric_limits<T>::epsilon());
    if (!convex(bound)) {
        T bHi = 0;
        for (int k = 0; k < nu; ++k)
            for (int l = 0; l < nv; ++l)
                bHi = std::max(bHi, std::abs(du[k].Dot(dv[l])));
        if (!convex(bHi))
            return T(0);
    }
    // The tangent plane's least value over the window at a seed in it, or
    // at the window's point nearest a seed beside it.
    T l2 = 0;
    for (int k = 0; k < nSeeds; ++k) {
        if (any ? !inside(seeds[k]) : !near(seeds[k]))
            continue;
        const T s0 = std::clamp((seeds[k].x - b.lo.x) / wu, T(0), T(1));
        const T t0 = std::clamp((seeds[k].y - b.lo.y) / wv, T(0), T(1));
        Vec3<T> at, ds, dt;
        PlainPatchVel(at, ds, dt, c, p, q, s0, t0);
        const Vec3<T> r = at - pos;
        const T gs = T(2) * ds.Dot(r), gt = T(2) * dt.Dot(r);
        l2 = std::max(
            l2, r.LengthSq() + std::min(-gs * s0, gs * (T(1) - s0)) + std::min(-gt * t0, gt * (T(1) - t0)));
    }
    const T low = l2 > T(0) ? std::sqrt(l2) * (T(1) - eps) : T(0);
    return std::isfinite(low) ? low : T(0);
}

// A node's place in the search's heap: its bound, then its slot (-1 - i
// for span pair i of the table, whose patch is not taken yet).
template <class T>
struct PntKey {
    T low;
    int slot;

    bool operator<(const PntKey& o) const { return low > o.low; }
};

}  // namespace griditer_detail

template <class T>
DynamicArray<T>& GridSurface<T>::KnotTUBuffM() {
    static thread_local DynamicArray<T> list;
    return list;
}

template <class T>
DynamicArray<T>& GridSurface<T>::KnotTVBuffM() {
    static thread_local DynamicArray<T> list;
    return list;
}

template <class T>
DynamicArray<T>& GridSurface<T>::KnotTUBuffM_Reset() {
    DynamicArray<T>& l = KnotTUBuffM();
    l.Reset();
    return l;
}

template <class T>
DynamicArray<T>& GridSurface<T>::KnotTVBuffM_Reset() {
    DynamicArray<T>& l = KnotTVBuffM();
    l.Reset();
    return l;
}

namespace griditer_detail {

// The point search; without useConvex the plain one (hull bounds alone),
// which the tests hold the other to. A best point where Newton settled is
// not polished again (the descent over the same domain would end within a
// step of rounding) unless repolish, the plain form.
template <class T>
bool PntSearch(SurFoot<T>& foot, const GridSurface<T>& s, const Vec3<T>& pos, const Range<T>& range,
               bool useConvex, bool repolish = false) {
    foot.Empty();
    if (s.isoU.Count() < 2 || s.isoV.Count() < 2 || !s.IsKnotCountValid() || s.CountU() < 1 ||
        s.CountV() < 1 || !pos.IsFinite() || !(range.low <= range.high))
        return false;
    static thread_local DynamicArray<PntNode<T>> nodes;
    static thread_local DynamicArray<PntKey<T>> heap;
    const GSurPatches<T>& tab = s.PatchesDefer();
    if (!tab.valid)
        return false;
    nodes.Reset();
    heap.Reset();
    PntBest<T> best;
    best.low = range.low;
    best.high = range.high;
    const T scale = tab.scale;
    // Where Newton settled, for the convex bound (the first few).
    constexpr int kMaxSeeds = 8;
    Vec2<T> seeds[kMaxSeeds];
    int nSeeds = 0;
    // Once per search: a failed evaluation must not send every patch to Newton.
    bool triedEarly = false;
    // best.taken when the best became a point where Newton settled.
    int settledAt = -1;
    // The corners of every patch made are surface points and lower the best
    // distance as they come.
    const auto offer = [&](const SurfBezPatch<T>& b, const SurfBezShape<T>& sh) {
        for (int k = 0; k < 4; ++k) {
            const int i = (k == 1 || k == 2) ? b.p : 0, j = k >= 2 ? b.q : 0;
            Vec3<T> c;
            Vec2<T> at;
            if (sh.bounded)
                best.Offer(sh.c[i][j], Vec2<T>(i ? b.hi.x : b.lo.x, j ? b.hi.y : b.lo.y), pos);
            else if (SurfBezShape<T>::Corner(c, at, b, k))
                best.Offer(c, at, pos);
        }
    };
    // Patches are taken nearest bound first; one goes in when its bound
    // does not pass the best.
    const auto add = [&](const SurfBezPatch<T>& b, const SurfBezShape<T>& sh, bool covered, T boxSq) {
        const T hull = PntLowerBound(sh, pos, boxSq);
        // The convex bound only raises the hull's: a patch the hull keeps
        // out stays out.
        if (!(hull <= std::min(best.dist, range.high)))
            return;
        const T convex = nSeeds > 0 ? PntConvexBound(b, sh, pos, seeds, nSeeds) : T(0);
        const T low = convex > hull ? convex : hull;
        if (low <= std::min(best.dist, range.high)) {
            heap.Add(PntKey<T>{low, nodes.Count()}, 64);
            // Written in place: the patch is copied once.
            PntNode<T>& nd = nodes[nodes.AddEmpty(64)];
            nd.b = b;
            nd.low = low;
            nd.covered = covered;
            nd.flat = sh.flat;
            nd.splitU = sh.splitU;
            std::push_heap(heap.begin(), heap.end());
        }
    };
    // Span pairs go in by the box of their control points (as slot -1 - i);
    // their patches are taken from the table when they come out.
    for (int i = 0; i < tab.Count(); ++i) {
        const GSurSpan<T>& sp = tab.Boxed(i);
        heap.Add(PntKey<T>{sp.boxed ? std::sqrt(OutsideSq(sp.box.min, sp.box.max, pos)) : T(0), -1 - i}, 64);
        std::push_heap(heap.begin(), heap.end());
    }
    // The halves and their shapes are made once and written over by every
    // halving (the degrees' points and every field the search reads).
    SurfBezPatch<T> halves[2];
    SurfBezShape<T> hs;
    int looked = 0;
    while (heap.Count() > 0 && looked < kMaxPntPatches) {
        std::pop_heap(heap.begin(), heap.end());
        const PntKey<T> key = heap.Last();
        heap.ReAlloc(heap.Count() - 1);
        // What is left cannot come nearer than the best by more than the
        // accuracy the search settles to.
        const T cap = std::min(best.dist, range.high);
        const T slack = std::isfinite(best.dist) ? T(1e-6) * (best.dist + scale) : T(0);
        if (key.low > cap - slack)
            break;
        ++looked;
        if (key.slot < 0) {
            const GSurSpan<T>& sp = tab.Span(-1 - key.slot, s);
            offer(sp.b, sp.sh);
            add(sp.b, sp.sh, false, sp.sh.bounded ? OutsideSq(sp.sh.box.min, sp.sh.box.max, pos) : T(0));
            continue;
        }
        // Read in place: nothing is added before its halves are made.
        const PntNode<T>& n = nodes[key.slot];
        bool covered = n.covered;
        // With the convex bound, the first patch of plain weights gets
        // Newton whether flat or not: its foot is the seed the bound
        // starts from once the halves show the distance convex.
        const bool early = useConvex && !triedEarly && !n.flat && !covered && IsPlainPatch(n.b);
        triedEarly = triedEarly || early;
        if ((n.flat && !covered) || early) {
            // Newton from the nearest corner, once per flat patch and its halves.
            Vec2<T> start = n.b.lo;
            T near = std::numeric_limits<T>::infinity();
            for (int k = 0; k < 4; ++k) {
                Vec3<T> c;
                Vec2<T> at;
                if (SurfBezShape<T>::Corner(c, at, n.b, k) && c.Dist(pos) < near) {
                    near = c.Dist(pos);
                    start = at;
                }
            }
            Vec3<T> q;
            bool settled = false;
            if (PntNewton(start, s, pos, &settled) && s.CalcPnt(q, start.x, start.y) && q.IsFinite()) {
                const int before = best.taken;
                best.Offer(q, start, pos);
                if (settled && best.taken != before)
                    settledAt = best.taken;
                if (useConvex && nSeeds < kMaxSeeds)
                    seeds[nSeeds++] = start;
            }
            covered = !early;
        }
        if (n.b.depth >= kMaxDepth)
            continue;
        if (n.splitU)
            n.b.HalveU(halves[0], halves[1]);
        else
            n.b.HalveV(halves[0], halves[1]);
        for (const SurfBezPatch<T>& h : halves) {
            hs.AllocBox(h);
            offer(h, hs);
            // The box alone may keep a half out; its frame is made only
            // for one that may go in (the bound only grows with it).
            const T boxSq = hs.bounded ? OutsideSq(hs.box.min, hs.box.max, pos) : T(0);
            if (hs.bounded && std::sqrt(boxSq) > std::min(best.dist, range.high))
                continue;
            hs.AllocFrame(h);
            add(h, hs, covered, boxSq);
        }
    }
    if (!std::isfinite(best.dist))
        return false;
    // The best point is polished by Newton over the whole domain.
    Vec2<T> uv = best.uv;
    Vec3<T> q;
    if ((repolish || settledAt != best.taken) && PntNewton(uv, s, pos) && s.CalcPnt(q, uv.x, uv.y) &&
        q.IsFinite())
        best.Offer(q, uv, pos);
    if (!s.CalcPnt(q, best.uv.x, best.uv.y) || !q.IsFinite())
        return false;
    const T d = q.Dist(pos);
    if (!(d >= range.low && d <= range.high))
        return false;
    foot.uv = best.uv;
    foot.pnt = q;
    foot.dist = d;
    return true;
}

}  // namespace griditer_detail

template <class T>
bool GridSurface<T>::IteratePnt25(SurFoot<T>& foot, const Vec3<T>& pos, const Range<T>& range) const {
    return griditer_detail::PntSearch(foot, *this, pos, range, true);
}

template <class T>
bool GridSurface<T>::IterateRay25(SurFoot<T>& foot, const BRay3<T>& ray, T tol) const {
    using namespace griditer_detail;
    foot.Empty();
    static thread_local DynamicArray<SurFoot<T>> hits;
    RayHits(hits, *this, ray, tol, true);
    int best = -1;
    for (int i = 0; i < hits.Count(); ++i)
        if (best < 0 || hits[i].dist < hits[best].dist)
            best = i;
    if (best < 0)
        return false;
    const T dd = ray.d.Dot(ray.d);
    foot.uv = hits[best].uv;
    foot.pnt = hits[best].pnt;
    foot.dist = (foot.pnt - ray.o).Dot(ray.d) / dd;
    return true;
}

template <class T>
bool GridSurface<T>::IterateRay25(DynamicArray<SurFoot<T>>& feet, const BRay3<T>& ray, T tol) const {
    using namespace griditer_detail;
    static thread_local DynamicArray<SurFoot<T>> hits;
    RayHits(hits, *this, ray, tol, false);
    for (SurFoot<T> f : hits) {
        f.dist = ray.Dist(f.pnt);
        feet.Add(f, 8);
    }
    return hits.Count() > 0;
}

template <class T>
PntUv<T> GridSurface<T>::CalcInterpPntUv(const Vec3<T>& pos, int m) const {
    PntUv<T> out;
    out.map = -1;
    // Box of the control points; made here when the element has none yet.
    Box3<T> bb = this->box;
    if (!bb.set)
        for (int i = 0; i < CountU(); ++i)
            for (int j = 0; j < CountV(); ++j) {
                Vec3<T> c;
                Cp(c, GPU{i, j});
                bb += c;
            }
    if (!bb.set || this->points == nullptr)
        return out;
    const T diag = bb.min.Dist(bb.max);
    static thread_local SurFoot<T> foot;
    if (!IterateSecantSurfPnt<T, Vec3<T>>(foot, *this, SecantSurfPos<T>(pos), Range<T>(T(1e-10), diag / 1000),
                                          nullptr))
        return out;
    int i = isoU.CalcIsoSpanI(foot.uv.x), j = isoV.CalcIsoSpanI(foot.uv.y);
    // The domain's end lies in the last interval.
    if (i == isoU.Count() - 1)
        --i;
    if (j == isoV.Count() - 1)
        --j;
    if (i < 0 || j < 0 || i + 1 >= CountU() || j + 1 >= CountV() || i + 1 >= isoU.Count() ||
        j + 1 >= isoV.Count())
        return out;
    PntUv<T> c00, c01, c10, c11;
    const Points<T>& pts = *this->points;
    if (!c00.Alloc(pts, GridPC(i, j), m) || !c01.Alloc(pts, GridPC(i, j + 1), m) ||
        !c10.Alloc(pts, GridPC(i + 1, j), m) || !c11.Alloc(pts, GridPC(i + 1, j + 1), m))
        return out;
    // A wrapped closing interval has the same end points as its unwrapped
    // parameters, so the entries themselves are evaluated.
    const T fu = foot.uv.x, fv = foot.uv.y;
    Vec3<T> a0, a1, b0, b1;
    if (!CalcPnt(a0, isoU[i], fv) || !CalcPnt(a1, isoU[i + 1], fv) || !CalcPnt(b0, fu, isoV[j]) ||
        !CalcPnt(b1, fu, isoV[j + 1]))
        return out;
    // Shares measured from the query point, not from the foot.
    const auto share = [&pos](const Vec3<T>& p0, const Vec3<T>& p1) {
        const T d0 = p0.Dist(pos), d1 = p1.Dist(pos);
        return d0 + d1 > 0 ? std::min(T(1), d0 / (d0 + d1)) : T(0);
    };
    const T a = share(a0, a1), b = share(b0, b1);
    out.map = m;
    out.u = (1 - a) * (1 - b) * c00.u + (1 - a) * b * c01.u + a * (1 - b) * c10.u + a * b * c11.u;
    out.v = (1 - a) * (1 - b) * c00.v + (1 - a) * b * c01.v + a * (1 - b) * c10.v + a * b * c11.v;
    return out;
}
