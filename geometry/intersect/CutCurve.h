#pragma once
// The older cut list of a whole curve. For now it answers the one question
// the flat-surface snapping and the hole tests ask of it: does a point lie
// inside the closed curve as seen along a view axis. The test casts a probe
// line from the point to beyond the curve's box, gathers the crossings on
// the probe (merging those that fall together, so a crossing through a
// joint counts once) and reads the parity of their number.

#include <cmath>
#include <limits>

#include "foundation/Box.h"
#include "foundation/DynamicArray.h"
#include "foundation/PAxis.h"
#include "foundation/Vec.h"
#include "geometry/curve/BKnot.h"
#include "geometry/curve/BaseSeg.h"
#include "geometry/curve/NurbsCurve.h"
#include "geometry/curve/SegEval.h"
#include "geometry/intersect/LineCut.h"

template <class T>
class CutCurve {
public:
    using V3 = Vec3<T>;

    explicit CutCurve(const BaseCurve<T>& cur) : m_cur(cur) {}
    CutCurve(const CutCurve&) = delete;
    CutCurve& operator=(const CutCurve&) = delete;

    // True when p lies inside the closed curve seen in the axis view (0 to
    // 5). An open curve, another view, a point outside the curve's box grown
    // by thresh (in the view's two coordinates) and a point on the curve
    // (within thresh of its nearest crossing) all answer false.
    bool IsPntInsideBB_leg(const V3& p, e_PAxis axis, T thresh) const;

private:
    // One crossing on the probe: its fraction along the probe and its point.
    struct ProbeCut {
        T s;
        V3 pnt;
    };

    // Adds a crossing to the probe's ascending list unless one already
    // stands for it: the probe's start or end, or a cut at the same place
    // (per coordinate within thresh) and within 1e-4 in s.
    static void AddProbeCut(DynamicArray<ProbeCut>& cuts, const V3& a, const V3& b, T s, T thresh);
    // Crossings of the probe a-b with one segment in the view's two
    // coordinates x and y.
    static void CutSeg(DynamicArray<ProbeCut>& cuts, const BaseSeg<T>& seg, const V3& a, const V3& b,
                       e_PAxis axis, T thresh);
    static bool IsNear(const V3& u, const V3& v, T thresh) {
        return std::abs(u.x - v.x) < thresh && std::abs(u.y - v.y) < thresh && std::abs(u.z - v.z) < thresh;
    }

    const BaseCurve<T>& m_cur;
};

template <class T>
void CutCurve<T>::AddProbeCut(DynamicArray<ProbeCut>& cuts, const V3& a, const V3& b, T s, T thresh) {
    const V3 q = a + (b - a) * s;
    if (IsNear(q, a, thresh)) {
        if (cuts.Count() > 0 && cuts[0].s == T(0))
            return;
        s = T(0);
    } else if (IsNear(q, b, thresh)) {
        if (cuts.Count() > 0 && cuts[cuts.Count() - 1].s == T(1))
            return;
        s = T(1);
    } else {
        for (int i = 0; i < cuts.Count(); ++i)
            if (IsNear(cuts[i].pnt, q, thresh) && std::abs(cuts[i].s - s) < T(1e-4))
                return;
    }
    int at = cuts.Count();
    while (at > 0 && cuts[at - 1].s > s)
        --at;
    cuts.Insert(at, ProbeCut{s, a + (b - a) * s}, 16);
}

template <class T>
void CutCurve<T>::CutSeg(DynamicArray<ProbeCut>& cuts, const BaseSeg<T>& seg, const V3& a, const V3& b,
                         e_PAxis axis, T thresh) {
    const int x = s_xpaxis[axis], y = s_ypaxis[axis];
    if (seg.Count() < 2)
        return;
    if (seg.Count() == 2) {
        V3 s0, s1;
        seg.CalcStartPos(s0);
        seg.CalcEndPos(s1);
        T sa = 0, sb = 0;
        if (IntersectLinesFnc(sa, sb, a, b, s0, s1, thresh, axis))
            AddProbeCut(cuts, a, b, sa, thresh);
        return;
    }
    // A curved segment: the signed distance from the probe's line, in the
    // view, sampled over every knot span; each change of sign is narrowed
    // by bisection.
    const T dx = b[x] - a[x], dy = b[y] - a[y];
    const T len2 = dx * dx + dy * dy;
    if (!(len2 > T(1e-20)))
        return;
    const T sTol = thresh / std::sqrt(len2);
    auto side = [&](T t, V3& c) {
        seg.CalcPnt(c, t);
        return dx * (c[y] - a[y]) - dy * (c[x] - a[x]);
    };
    auto take = [&](T t) {
        V3 c;
        seg.CalcPnt(c, t);
        T s = (dx * (c[x] - a[x]) + dy * (c[y] - a[y])) / len2;
        if (s > -sTol && s < sTol)
            s = T(0);
        if (s > T(1) - sTol && s < T(1) + sTol)
            s = T(1);
        if (s >= T(0) && s <= T(1))
            AddProbeCut(cuts, a, b, s, thresh);
    };
    constexpr int kSamples = 16;  // per span: a cubic span crosses a line at most 3 times
    const BKnot<T>& k = seg.Knot();
    const T t0 = seg.StartT(), t1 = seg.EndT();
    int first = k.p < 0 ? 0 : k.p;
    int last = k.Count() - 1 - (k.p < 0 ? 0 : k.p);
    if (!(t1 > t0))
        return;
    if (first >= k.Count() || last < first)
        first = last = -1;
    DynamicArray<T> bounds;
    bounds.ReAllocMem(last - first + 2 > 2 ? last - first + 2 : 2);
    if (first < 0) {
        bounds.Add(t0, 2);
        bounds.Add(t1, 2);
    } else {
        for (int i = first; i <= last; ++i)
            if (k[i] >= t0 && k[i] <= t1 && (bounds.Count() == 0 || k[i] > bounds[bounds.Count() - 1]))
                bounds.Add(k[i], 16);
        if (bounds.Count() < 2)
            return;
    }
    V3 c;
    T ta = bounds[0];
    T ha = side(ta, c);
    if (ha == T(0))
        take(ta);
    for (int sp = 0; sp + 1 < bounds.Count(); ++sp) {
        const T u0 = bounds[sp], u1 = bounds[sp + 1];
        for (int j = 1; j <= kSamples; ++j) {
            const T tb = j == kSamples ? u1 : u0 + (u1 - u0) * T(j) / T(kSamples);
            const T hb = side(tb, c);
            if (hb == T(0)) {
                take(tb);
            } else if (ha != T(0) && (ha < T(0)) != (hb < T(0))) {
                T lo = ta, hi = tb, hlo = ha;
                for (int it = 0; it < 64 && hi - lo > T(0); ++it) {
                    const T mid = (lo + hi) / 2;
                    if (mid <= lo || mid >= hi)
                        break;
                    const T hm = side(mid, c);
                    if (hm == T(0)) {
                        lo = hi = mid;
                        break;
                    }
                    if ((hm < T(0)) == (hlo < T(0))) {
                        lo = mid;
                        hlo = hm;
                    } else {
                        hi = mid;
                    }
                }
                take((lo + hi) / 2);
            }
            ta = tb;
            ha = hb;
        }
    }
}

template <class T>
bool CutCurve<T>::IsPntInsideBB_leg(const V3& p, e_PAxis axis, T thresh) const {
    if (!m_cur.closed || !IsPAxisView(axis))
        return false;
    const int n = m_cur.SegCount();
    if (n == 0)
        return false;
    Box3<T> box = m_cur.box;
    if (!box.set) {
        for (int j = 0; j < n; ++j) {
            const BaseSeg<T>& s = *m_cur.Seg()[j];
            for (int i = 0; i < s.Count(); ++i) {
                V3 c;
                s.CalcCp(c, i);
                box += c;
            }
        }
        if (!box.set)
            return false;
    }
    const int x = s_xpaxis[axis], y = s_ypaxis[axis];
    if (p[x] < box.min[x] - thresh || p[x] > box.max[x] + thresh || p[y] < box.min[y] - thresh ||
        p[y] > box.max[y] + thresh)
        return false;
    // A probe through a joint cannot tell a crossing from a touch of a
    // corner (both count once), so a probe that passes near a segment end
    // gives way to one in another direction; the first probe's answer holds
    // when every probe does.
    static constexpr T kProbeEnd[][2] = {{T(1.1), T(1.1)},     {T(-0.1), T(1.137)}, {T(1.173), T(-0.1)},
                                         {T(-0.1), T(-0.211)}, {T(0.3137), T(1.1)}, {T(1.1), T(0.4219)},
                                         {T(0.6571), T(-0.1)}, {T(-0.1), T(0.5813)}};
    const V3 ext = box.max - box.min;
    const int probes = ext[x] > T(0) && ext[y] > T(0) ? int(sizeof(kProbeEnd) / sizeof(kProbeEnd[0])) : 1;
    const T jointTol = thresh * T(4);
    bool firstAnswer = false;
    DynamicArray<ProbeCut> cuts;
    for (int k = 0; k < probes; ++k) {
        V3 q = box.max + ext * T(0.1);
        q[x] = box.min[x] + ext[x] * kProbeEnd[k][0];
        q[y] = box.min[y] + ext[y] * kProbeEnd[k][1];
        Box3<T> probe;
        probe += p;
        probe += q;
        cuts.Reset();
        bool nearJoint = false;
        for (int j = 0; j < n; ++j) {
            const BaseSeg<T>& s = *m_cur.Seg()[j];
            Box3<T> sb = s.box;
            if (!sb.set)
                for (int i = 0; i < s.Count(); ++i) {
                    V3 c;
                    s.CalcCp(c, i);
                    sb += c;
                }
            if (sb.set && !probe.IsBoxOverlap(sb, x, y, thresh))
                continue;
            CutSeg(cuts, s, p, q, axis, thresh);
            if (s.Count() < 2)
                continue;
            V3 ends[2];
            s.CalcStartPos(ends[0]);
            s.CalcEndPos(ends[1]);
            for (const ProbeCut& c : cuts)
                for (const V3& e : ends)
                    if (std::abs(c.pnt[x] - e[x]) < jointTol && std::abs(c.pnt[y] - e[y]) < jointTol)
                        nearJoint = true;
        }
        bool answer = cuts.Count() % 2 != 0;
        if (answer) {
            const V3& f = cuts[0].pnt;
            const T ex = f[x] - p[x], ey = f[y] - p[y];
            answer = !(std::sqrt(ex * ex + ey * ey) < thresh);
        }
        if (k == 0)
            firstAnswer = answer;
        if (!nearJoint)
            return answer;
    }
    return firstAnswer;
}
