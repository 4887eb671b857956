#pragma once
// Whether a point lies inside a closed curve seen along a view axis: the
// curve is cut against a probe line from the point to beyond its box, and
// the parity of the crossings on the probe answers. Included only by
// CutCurve.cpp.

#include <cmath>

#include "geometry/base/Cut.h"
#include "geometry/curve/segments/LineSegment.h"
#include "geometry/intersect/CutCurveCut.h"
#include "geometry/intersect/ViewDist.h"

namespace cutcurve_detail {

// Position of a cut; false when it has none.
template <class T, class L>
bool CutPos(Vec3<T>& out, const SegCutLeg<T, L>& c) {
    if (!c.HasPnt())
        return false;
    out = *c.pnt;
    return true;
}
template <class T>
bool CutPos(Vec3<T>& out, const Cut<T, Vec3<T>>& c) {
    out = c.pnt;
    return true;
}

}  // namespace cutcurve_detail

template <class T, class R, class C, class N>
bool CutCurve<T, R, C, N>::IsPntInsideBB_leg(const V3& p, e_PAxis axis, T thresh) const {
    using namespace cutcurve_detail;
    if (!curve.closed || !IsPAxisView(axis))
        return false;
    const int n = curve.SegCount();
    if (n == 0)
        return false;
    const Box3<T> box = CurveBox(curve);
    if (!box.set)
        return false;
    const int x = s_xpaxis[axis], y = s_ypaxis[axis];
    if (p[x] < box.min[x] - thresh || p[x] > box.max[x] + thresh || p[y] < box.min[y] - thresh ||
        p[y] > box.max[y] + thresh)
        return false;
    // A probe through a joint cannot tell a crossing from a touch of a
    // corner (the tip of a notch counts once, like a crossing), so a probe
    // that passes near a segment end gives way to one in another direction;
    // the first probe's answer holds when every probe does.
    static constexpr T kProbeEnd[][2] = {{T(1.1), T(1.1)},     {T(-0.1), T(1.137)}, {T(1.173), T(-0.1)},
                                         {T(-0.1), T(-0.211)}, {T(0.3137), T(1.1)}, {T(1.1), T(0.4219)},
                                         {T(0.6571), T(-0.1)}, {T(-0.1), T(0.5813)}};
    const V3 ext = box.max - box.min;
    const int probes = ext[x] > T(0) && ext[y] > T(0) ? int(sizeof(kProbeEnd) / sizeof(kProbeEnd[0])) : 1;
    const T jointTol = thresh * T(4);
    bool firstAnswer = false;
    for (int k = 0; k < probes; ++k) {
        V3 q = box.max + ext * T(0.1);
        q[x] = box.min[x] + ext[x] * kProbeEnd[k][0];
        q[y] = box.min[y] + ext[y] * kProbeEnd[k][1];
        // The probe names no table points: its ends are no joints of the curve.
        Points<T> table;
        auto* line = new LineSegment<T>(p, q);
        line->RefreshBox();
        NurbsCurve<T> probeCur(table, line, false);
        probeCur.RefreshBox();
        CutCurve self(curve);
        CutCurve probe(probeCur);
        N shared{};
        self.CutCurveBB_leg(shared, probe, axis, thresh);
        const R* lr = probe.Record(0);
        const int count = lr != nullptr ? lr->cuts.Count() : 0;
        bool answer = count % 2 != 0;
        bool nearJoint = false;
        V3 c;
        // A cut at the probe's start is dropped as an open end; the curve's
        // own cut there still tells that p lies on the curve.
        for (int j = 0; j < n && answer; ++j)
            if (const R* r = self.Record(j))
                for (int i = 0; i < r->cuts.Count() && answer; ++i)
                    if (CutPos(c, *r->cuts[i]) && ViewDist(c, p, axis) < thresh)
                        answer = false;
        if (answer && CutPos(c, *lr->cuts[0]) && ViewDist(c, p, axis) < thresh)
            answer = false;
        for (int i = 0; lr != nullptr && i < lr->cuts.Count() && !nearJoint; ++i) {
            if (!CutPos(c, *lr->cuts[i]))
                continue;
            for (int j = 0; j < n && !nearJoint; ++j) {
                const BaseSeg<T>* s = curve.Seg()[j];
                if (s == nullptr || s->Count() < 2)
                    continue;
                V3 e[2];
                s->CalcStartPos(e[0]);
                s->CalcEndPos(e[1]);
                for (const V3& v : e)
                    if (std::abs(c[x] - v[x]) < jointTol && std::abs(c[y] - v[y]) < jointTol)
                        nearJoint = true;
            }
        }
        if (k == 0)
            firstAnswer = answer;
        if (!nearJoint)
            return answer;
    }
    return firstAnswer;
}

template <class T, class R, class C, class N>
bool CutCurve<T, R, C, N>::IsCurveInsideBB_leg(const Curve& cur, e_PAxis axis, T thresh) const {
    const BaseSeg<T>* s = cur.SegCount() > 0 ? cur.SegAt(0) : nullptr;
    if (s == nullptr || s->Count() < 1)
        return false;
    V3 p;
    s->CalcStartPos(p);
    return IsPntInsideBB_leg(p, axis, thresh);
}
