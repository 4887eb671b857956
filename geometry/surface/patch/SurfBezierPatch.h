#pragma once
// The rational Bezier patch of one span pair of a grid net (degree 3 at
// most each way) and its halves, for the searches that bound the surface by
// control points: with every weight positive a patch lies in the convex hull
// of its points, and its four corners are surface points; what its control
// points tell of its shape; and the table of a surface's span patches, made
// once per revision of its net and knots.

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <mutex>

#include "foundation/Box.h"
#include "foundation/ObjectArray.h"
#include "foundation/Vec.h"
#include "geometry/curve/BKnot.h"
#include "geometry/curve/segments/SpanBezier.h"

template <class T>
struct SurfBezPatch {
    Vec4<T> h[4][4];  // [u][v], homogeneous; weight 1 for plain nets
    int p = 0, q = 0;
    Vec2<T> lo, hi;  // parameter window
    int depth = 0;

    // The patch of knot spans ku, kv (non-empty, inside the net's range) of
    // the homogeneous net h under the knots U, V.
    void Extract(const DynamicGrid<Vec4<T>>& net, const BKnot<T>& U, const BKnot<T>& V, int ku, int kv) {
        p = U.p;
        q = V.p;
        lo = Vec2<T>(U[ku], V[kv]);
        hi = Vec2<T>(U[ku + 1], V[kv + 1]);
        depth = 0;
        Vec4<T> mid[4][4];
        for (int c = 0; c <= q; ++c) {
            Vec4<T> col[4], bez[4];
            for (int r = 0; r <= p; ++r)
                col[r] = net[ku - p + r][kv - q + c];
            SpanBezierPoints(bez, U.data, ku, p, [&](int j) { return col[j]; });
            for (int r = 0; r <= p; ++r)
                mid[r][c] = bez[r];
        }
        for (int r = 0; r <= p; ++r)
            SpanBezierPoints(h[r], V.data, kv, q, [&](int j) { return mid[r][j]; });
    }

    // The two halves at the middle of the window in u (a) or v (b).
    void HalveU(SurfBezPatch& a, SurfBezPatch& b) const {
        Halve(a, b, true);
        const T m = (lo.x + hi.x) * T(0.5);
        a.hi.x = m;
        b.lo.x = m;
    }
    void HalveV(SurfBezPatch& a, SurfBezPatch& b) const {
        Halve(a, b, false);
        const T m = (lo.y + hi.y) * T(0.5);
        a.hi.y = m;
        b.lo.y = m;
    }

    // Cartesian control points; false when a weight is not positive or a
    // point is not finite (the hull then bounds nothing).
    bool Cartesian(Vec3<T> (&out)[4][4]) const {
        for (int i = 0; i <= p; ++i)
            for (int j = 0; j <= q; ++j) {
                const Vec4<T>& v = h[i][j];
                if (!(v.w > T(0)))
                    return false;
                // A division by 1 is exact: plain nets and their halves
                // (weights 1 throughout) skip it.
                out[i][j] = v.w == T(1) ? v.Xyz() : v.Xyz() / v.w;
                if (!out[i][j].IsFinite())
                    return false;
            }
        return true;
    }

private:
    void Halve(SurfBezPatch& a, SurfBezPatch& b, bool inU) const {
        // Every point of the degrees is written below: only the header is
        // copied.
        for (SurfBezPatch* x : {&a, &b}) {
            x->p = p;
            x->q = q;
            x->lo = lo;
            x->hi = hi;
            x->depth = depth + 1;
        }
        const int n = inU ? p : q, m = inU ? q : p;
        for (int k = 0; k <= m; ++k) {
            Vec4<T> w[4];
            for (int i = 0; i <= n; ++i)
                w[i] = inU ? h[i][k] : h[k][i];
            Vec4<T>& a0 = inU ? a.h[0][k] : a.h[k][0];
            Vec4<T>& bn = inU ? b.h[n][k] : b.h[k][n];
            a0 = w[0];
            bn = w[n];
            for (int r = 1; r <= n; ++r) {
                for (int i = 0; i <= n - r; ++i)
                    w[i] = (w[i] + w[i + 1]) * T(0.5);
                (inU ? a.h[r][k] : a.h[k][r]) = w[0];
                (inU ? b.h[n - r][k] : b.h[k][n - r]) = w[n - r];
            }
        }
    }
};

// What the control points of a patch tell: their Cartesian positions (when
// every weight is positive, so that they bound the patch), the plane of the
// corners and whether they all lie near it, and the longer direction.
template <class T>
struct SurfBezShape {
    // A patch is flat when its points lie within this share of its size
    // from the corners' plane.
    static constexpr T kFlat = T(0.02);

    Vec3<T> c[4][4];
    Box3<T> box;
    // The corners' frame: t1 along u, t2 across, n the unit normal of the
    // corners' plane (all zero when there is none), and the box of the
    // points over corner 0 in it.
    Vec3<T> t1, t2, n;
    Vec3<T> lowF, highF;
    T size = 0;  // diagonal of the control box
    T bend = 1;  // thickness of the points along n over size
    bool bounded = false;
    bool flat = false;
    bool splitU = true;

    void Alloc(const SurfBezPatch<T>& b) {
        AllocBox(b);
        AllocFrame(b);
    }
    // The Cartesian points and their box only; AllocFrame completes them.
    void AllocBox(const SurfBezPatch<T>& b) {
        const int p = b.p, q = b.q;
        bounded = b.Cartesian(c);
        n = Vec3<T>();
        flat = false;
        bend = 1;
        splitU = (b.depth % 2) == 0;
        if (!bounded)
            return;
        // The extents grow in a local box: in the member, every point
        // waited on the store of the one before.
        Box3<T> grown(c[0][0], c[0][0]);
        for (int i = 0; i <= p; ++i)
            for (int j = 0; j <= q; ++j)
                grown.AddPntFast(c[i][j]);
        box = grown;
        size = grown.min.Dist(grown.max);
    }
    void AllocFrame(const SurfBezPatch<T>& b) {
        const int p = b.p, q = b.q;
        if (!bounded)
            return;
        // The longer direction by the control legs (max norm, enough to choose).
        T lenU = 0, lenV = 0;
        for (int i = 0; i <= p; ++i)
            for (int j = 0; j <= q; ++j) {
                if (i > 0)
                    lenU = std::max(lenU, MaxNorm(c[i][j] - c[i - 1][j]));
                if (j > 0)
                    lenV = std::max(lenV, MaxNorm(c[i][j] - c[i][j - 1]));
            }
        splitU = lenU * T(p > 0 ? p : 1) >= lenV * T(q > 0 ? q : 1);
        const Vec3<T> m = (c[p][q] - c[0][0]).Cross(c[0][q] - c[p][0]);
        const T l = m.Length();
        if (!(l > T(0)) || !std::isfinite(l))
            return;
        n = m / l;
        Vec3<T> u = (c[p][0] - c[0][0]) + (c[p][q] - c[0][q]);
        u = u - n * n.Dot(u);
        const T lu = u.Length();
        if (!(lu > T(0)) || !std::isfinite(lu)) {
            n = Vec3<T>();
            return;
        }
        t1 = u / lu;
        t2 = n.Cross(t1);
        // In locals, as the box.
        const Vec3<T> a = t1, e = t2, o = n, c0 = c[0][0];
        Vec3<T> lo, hi;
        for (int i = 0; i <= p; ++i)
            for (int j = 0; j <= q; ++j) {
                const Vec3<T> r = c[i][j] - c0;
                const Vec3<T> f(a.Dot(r), e.Dot(r), o.Dot(r));
                for (int k = 0; k < 3; ++k) {
                    lo[k] = std::min(lo[k], f[k]);
                    hi[k] = std::max(hi[k], f[k]);
                }
            }
        lowF = lo;
        highF = hi;
        bend = size > T(0) ? (highF.z - lowF.z) / size : T(1);
        flat = bend <= kFlat;
    }
    static T MaxNorm(const Vec3<T>& v) { return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)}); }
    // Corner k (window corners (lo, lo), (hi, lo), (hi, hi), (lo, hi)) as a
    // surface point; false for a corner without a positive weight.
    static bool Corner(Vec3<T>& out, Vec2<T>& uv, const SurfBezPatch<T>& b, int k) {
        const int i = (k == 1 || k == 2) ? b.p : 0, j = k >= 2 ? b.q : 0;
        const Vec4<T>& h = b.h[i][j];
        uv = Vec2<T>(i ? b.hi.x : b.lo.x, j ? b.hi.y : b.lo.y);
        if (!(h.w > T(0)))
            return false;
        out = h.Xyz() / h.w;
        return out.IsFinite();
    }
};

template <class T>
class GridSurface;

// The net read once per revision (homogeneous points, and Cartesian ones
// where the weight is positive) with the non-empty spans of both
// directions.
template <class T>
struct GSurNet {
    DynamicGrid<Vec4<T>> h;
    DynamicGrid<Vec3<T>> c;
    DynamicArray<int> su, sv;
    int p = 0, q = 0;

    // False when the knots do not fit the net.
    bool Alloc(const GridSurface<T>& s);
    // The non-empty knot spans of a direction over a net of n lines.
    static void Spans(DynamicArray<int>& out, const BKnot<T>& k, int n) {
        out.Reset();
        for (int s = k.p; s < n; ++s)
            if (k[s] < k[s + 1])
                out.Add(s, 16);
    }
    // The control points of span pair ku, kv (which hold its surface when
    // every weight is positive); false when one does not bound.
    bool SpanPoints(Vec3<T> (&out)[4][4], int ku, int kv) const {
        for (int i = 0; i <= p; ++i)
            for (int j = 0; j <= q; ++j) {
                out[i][j] = c[ku - p + i][kv - q + j];
                if (!out[i][j].IsFinite())
                    return false;
            }
        return true;
    }
    // Their box; false as above.
    bool SpanBox(Box3<T>& b, int ku, int kv) const {
        Vec3<T> pts[4][4];
        if (!SpanPoints(pts, ku, kv))
            return false;
        b = Box3<T>(pts[0][0], pts[0][0]);
        for (int i = 0; i <= p; ++i)
            for (int j = 0; j <= q; ++j)
                b.AddPntFast(pts[i][j]);
        return true;
    }
};

// One span pair of a grid surface: the box of its control points (boxed:
// every one finite with a positive weight), and its Bezier patch and shape
// once made.
template <class T>
struct GSurSpan {
    SurfBezPatch<T> b;
    SurfBezShape<T> sh;
    Box3<T> box;
    bool boxed = false;
};

// The span pairs of a surface (U outer, V inner, non-empty spans only) for
// the point and ray feet: the net and the control boxes read once per
// revision, each patch made by the first search that needs it (so a search
// right after an edit makes no more than it did alone) and kept; the
// surface keeps one table for its current revision (PatchesDefer). Built in
// GridSurfaceIterate.h.
template <class T>
class GSurPatches {
public:
    explicit GSurPatches(const GridSurface<T>& s) { Alloc(s); }
    GSurPatches(const GSurPatches&) = delete;
    GSurPatches& operator=(const GSurPatches&) = delete;

    void Alloc(const GridSurface<T>& s);
    int Count() const { return spans.Count(); }
    int SpanU(int i) const { return net.su[i / net.sv.Count()]; }
    int SpanV(int i) const { return net.sv[i % net.sv.Count()]; }
    // Span pair i with its box only.
    const GSurSpan<T>& Boxed(int i) const { return spans[i]; }
    // Span pair i with its patch, made now when no search made it yet (s is
    // the surface of the table); several threads may ask at once.
    const GSurSpan<T>& Span(int i, const GridSurface<T>& s) const;

    bool valid = false;  // false when the knots do not fit the net
    T scale = 0;         // the largest diagonal of the span boxes
    GSurNet<T> net;

private:
    mutable ObjectArray<GSurSpan<T>> spans;
    std::unique_ptr<std::atomic<bool>[]> made;
    mutable std::mutex lock;
};
