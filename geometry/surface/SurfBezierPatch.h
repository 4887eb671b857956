#pragma once
// The rational Bezier patch of one span pair of a grid net (degree 3 at
// most each way) and its halves, for the searches that bound the surface by
// control points: with every weight positive a patch lies in the convex hull
// of its points, and its four corners are surface points. Included only by
// GridSurfaceIterate.h.

#include <cmath>

#include "foundation/ObjectArray.h"
#include "foundation/Vec.h"
#include "geometry/curve/BKnot.h"
#include "geometry/curve/SpanBezier.h"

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
                out[i][j] = v.Xyz() / v.w;
                if (!out[i][j].IsFinite())
                    return false;
            }
        return true;
    }

private:
    void Halve(SurfBezPatch& a, SurfBezPatch& b, bool inU) const {
        a = *this;
        b = *this;
        ++a.depth;
        ++b.depth;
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
