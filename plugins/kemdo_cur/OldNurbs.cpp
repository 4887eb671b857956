/*
 * Splits a weighted point list into independent NURBS segments and evaluates points on them.
 * BuildOldCurve finds the breaks, and BuildSegment fills in control points, knots and box for each
 * run. Point() relies on that layout: clamped knots, positive weights and a degree of at most 3.
 * OldCurveStep separately picks how finely a caller should sample.
 */
#include "plugins/kemdo_cur/OldNurbs.h"

#include <algorithm>
#include <cmath>

template <>
void BBox<st_VEC3F>::Add(const st_VEC3F& p, float grow) {
    lo = {std::min(lo.x, p.x - grow), std::min(lo.y, p.y - grow), std::min(lo.z, p.z - grow)};
    hi = {std::max(hi.x, p.x + grow), std::max(hi.y, p.y + grow), std::max(hi.z, p.z + grow)};
}

template <>
float BBox<st_VEC3F>::HalfDiagonal() const {
    const float dx = (hi.x - lo.x) / 2, dy = (hi.y - lo.y) / 2, dz = (hi.z - lo.z) / 2;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

st_VEC3F NurbsSegment::Point(float u) const {
    const int p = degree;
    const int n = static_cast<int>(cv.Count()) - 1;
    u = std::clamp(u, knots[size_t(p)], knots[size_t(n + 1)]);
    // The knot span by bisection; the end knot falls into the last span.
    int span = n;
    // Spans are half open, so the end knot lies in none of them and the bisection would not finish
    // on it.
    if (u < knots[size_t(n + 1)]) {
        int low = p, high = n + 1;
        span = (low + high) / 2;
        // For five points the knots are 0 0 0 0 1 2 2 2 2. At u = 0.5 the search tries span 4,
        // finds u below 1, and settles on span 3.
        while (u < knots[size_t(span)] || u >= knots[size_t(span + 1)]) {
            if (u < knots[size_t(span)])
                high = span;
            else
                low = span;
            span = (low + high) / 2;
        }
    }
    // The non-zero basis functions by the Cox-de Boor recursion.
    float N[4] = {1, 0, 0, 0}, left[4] = {0, 0, 0, 0}, right[4] = {0, 0, 0, 0};
    // After pass j, N[0..j] holds the degree-j functions. Each divisor is a knot difference that
    // covers the chosen span, so it is not zero.
    for (int j = 1; j <= p; ++j) {
        left[j] = u - knots[size_t(span + 1 - j)];
        right[j] = knots[size_t(span + j)] - u;
        float saved = 0;
        for (int r = 0; r < j; ++r) {
            const float t = N[r] / (right[r + 1] + left[j - r]);
            N[r] = saved + right[r + 1] * t;
            saved = left[j - r] * t;
        }
        N[j] = saved;
    }
    st_VEC4F sum{0, 0, 0, 0};
    for (int j = 0; j <= p; ++j) {
        const st_VEC4F& c = cv[size_t(span - p + j)];
        sum = {sum.x + N[j] * c.x, sum.y + N[j] * c.y, sum.z + N[j] * c.z, sum.w + N[j] * c.w};
    }
    return {sum.x / sum.w, sum.y / sum.w, sum.z / sum.w};
}

namespace {

void BuildSegment(const st_VEC3F* pos, const float* weights, int first, int last, NurbsSegment& s) {
    const int m = last - first + 1;
    const int p = m == 2 ? 1 : m == 3 ? 2 : 3;
    s.degree = p;
    s.cv = StaticArray<st_VEC4F>(size_t(m));
    s.pnts = StaticArray<int>(size_t(m));
    s.knots = StaticArray<float>(size_t(m + p + 1));
    for (int i = 0; i < m; ++i) {
        const st_VEC3F& q = pos[first + i];
        // The magnitude is the weight; none (0) or one that is no number is 1.
        float w = std::fabs(weights[first + i]);
        if (w == 0 || !std::isfinite(w))
            w = 1;
        s.cv[size_t(i)] = m == 2 ? st_VEC4F{q.x, q.y, q.z, w} : st_VEC4F{q.x * w, q.y * w, q.z * w, w};
        s.pnts[size_t(i)] = i;
        s.box.Add(q, 1e-5f);
    }
    // p zeros, 0 .. m - p - 1, then p + 1 times m - p.
    size_t k = 0;
    // Five points of degree 3 get 0 0 0, then 0 1, then 2 2 2 2: nine knots, which is m + p + 1.
    for (int i = 0; i < p; ++i)
        s.knots[k++] = 0;
    for (int i = 0; i < m - p; ++i)
        s.knots[k++] = float(i);
    for (int i = 0; i <= p; ++i)
        s.knots[k++] = float(m - p);
}

}  // namespace

bool BuildOldCurve(const st_VEC3F* pos, const float* weights, int n, NurbsCurve& out) {
    if (n < 2 || !pos || !weights)
        return false;
    try {
        int first = 0;
        // Weights 1, 1, -1, 1, 1 give points 0..2 and 2..4. The last point closes a segment
        // whatever its sign.
        for (int i = 1; i < n; ++i) {
            if (!(weights[i] < 0) && i != n - 1)
                continue;
            auto seg = std::make_unique<NurbsSegment>();
            BuildSegment(pos, weights, first, i, *seg);
            // The box is read before the move below empties seg.
            out.box.Add(seg->box);
            out.segs.Add(std::move(seg));
            first = i;
        }
    } catch (const std::bad_alloc&) {
        // Segments added before the failure stay in out, so its contents count only when true is
        // returned.
        return false;
    }
    return true;
}

float OldCurveStep(float r, float s) {
    if (!(s > 0))
        return 0.02f;
    // With r 10.5 and s 0.5 the quotient 4.2 rounds up to 5 steps, a step of 0.2.
    const float steps = std::ceil(r / (5 * s));
    // True for NaN alone, which would otherwise fall through to the coarsest step.
    if (!(steps == steps))
        return 0.02f;
    const float h = steps > 0 ? 1 / steps : 0.25f;
    return std::clamp(h, 0.02f, 0.25f);
}
