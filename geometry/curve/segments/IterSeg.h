#pragma once
// Where one curve segment comes nearest to a point, a ray or a plane, in
// space or in an axis view; the tangent and perpendicular conditions of a
// segment seen from a point; and the closed forms for straight segments.
//
// Curved segments are searched numerically: every knot span is divided into
// as many brackets as the segment's degree and each bracket is searched by
// the five-point minimum. The brackets share one falling distance bound, so
// a bracket whose bubble cannot beat the best one seen is dropped early.
//
// The drivers are templates over the segment class S, which must answer:
//   void CalcPnt(Vec3<T>& p, T t) const;     point at t
//   void CalcTan(BRay3<T>& r, T t) const;    point at t and unit tangent
//                                            (tangent and perpendicular
//                                            functors only)
//   const BKnot<T>& Knot() const;            knot vector (values, degree p)
//   T StartT() const;  T EndT() const;       parameter range (range forms)
// S may be given const; everything the drivers call on it is a query.
//
// Scratch: the span parameters and the functors of the group form live in
// per-thread buffers of this file, emptied on every call and never shared
// between threads; a call allocates nothing once its thread's buffers have
// grown to the segment's size.

#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "foundation/Box.h"
#include "foundation/DynamicArray.h"
#include "foundation/ObjectArray.h"
#include "foundation/PAxis.h"
#include "foundation/SPointer.h"
#include "foundation/Vec.h"
#include "foundation/VecNear.h"
#include "geometry/base/Cut.h"
#include "geometry/base/IterPnt.h"
#include "geometry/base/SegCutLeg.h"
#include "geometry/curve/BKnot.h"

// ---------------------------------------------------------------------------
// Span division

// Empties out and divides every knot span of the valid range into n equal
// parts (repeated knots give repeated values); unless noEnd, the last valid
// knot ends the list. A knot vector without a valid span gives an empty list.
template <class T>
void IterSpanDivT(DynamicArray<T>& out, const BKnot<T>& k, int n, bool noEnd) {
    const int p = k.p, q = k.Count() - p - 2;
    if (p < 0 || q < p) {
        out.Reset();
        return;
    }
    if constexpr (requires { k.CalcSpanDivT(out, n, noEnd); }) {
        k.CalcSpanDivT(out, n, noEnd);
    } else {
        out.Reset();
        if (n < 1)
            n = 1;
        out.ReAllocMem((q - p + 1) * n + 1);
        for (int j = p; j <= q; ++j) {
            const T d = k[j], e = k[j + 1];
            for (int i = 0; i < n; ++i)
                out.Add(d + T(i) * (e - d) / T(n), n);
        }
        if (!noEnd)
            out.Add(k[q + 1], 1);
    }
}

// ---------------------------------------------------------------------------
// Distance functors

namespace iterseg_detail {

// What rounding may leave of a distance between points of the sizes of a and
// b: far from the origin the coordinates' last bits outweigh the fixed
// guard, and a bracket pruned by them loses its answer.
template <class T>
inline T Slack(const Vec3<T>& a, const Vec3<T>& b) {
    return T(kIterTol) + RoundingOf(a, b);
}

// The range test's last step, out of line: it is rarely reached, and its
// maximum's calls inline made every drop keep the coordinates on the stack.
template <class T>
[[gnu::noinline, gnu::cold]] bool SlackReaches(T maxDist, T lo, Vec3<T> a, Vec3<T> b) {
    return maxDist + Slack(a, b) >= lo;
}

// The range test shared by every distance functor: the bound falls to the
// far side of the bubble around the two samples, and the bracket survives
// while its bubble may still come within the bound. d is the functor's
// distance of the bubble's centre, r the bubble's radius, a and b the points
// the distance was measured between (their Slack). The slack is at least the
// fixed guard, so a bracket within the guard alone is kept without reading
// the coordinates' sizes, and one beyond a bound of the slack is dropped
// without their maximum: the same answers, the maximum taken only near the
// edge.
template <class T>
inline bool BubbleInRange(T* maxDist, T d, T r, const Vec3<T>& a, const Vec3<T>& b) {
    if (*maxDist > d + r) {
        *maxDist = d + r;
        return true;
    }
    const T lo = d - r;
    if (*maxDist + T(kIterTol) >= lo)
        return true;
    // Beyond even the bound of the slack: dropped without the sizes' maximum.
    if (*maxDist + (T(kIterTol) + RoundingBoundOf(a, b)) < lo)
        return false;
    return SlackReaches(*maxDist, lo, a, b);
}

template <class T>
inline T Dist2(const Vec3<T>& a, const Vec3<T>& b, int xi, int yi) {
    return Vec2<T>(a[xi] - b[xi], a[yi] - b[yi]).Length();
}

template <class T>
inline const IterPos<T>& AsPos(const IterVal<T>& v) {
    return static_cast<const IterPos<T>&>(v);
}

// Distance of p from the plane (point o, normal n): |(p - o) . n| / |n|, 0
// for a zero normal. Dividing by |n| rather than n . n keeps the measure a
// length for normals that are not unit vectors.
template <class T>
inline T PlaneDist(const Vec3<T>& p, const BRay3<T>& plane) {
    const T nn = plane.d.Dot(plane.d);
    if (nn == 0)
        return T(0);
    return std::abs((p - plane.o).Dot(plane.d)) / std::sqrt(nn);
}

}  // namespace iterseg_detail

// 3-D distance of the segment point from a target point.
template <class T, class S>
class SegPntDistF final : public IterPos<T> {
public:
    SegPntDistF() = default;
    SegPntDistF(S* s, const Vec3<T>* p, T* bound) : seg(s), target(p), maxDist(bound) {}

    std::pair<bool, T> CalcVal(T t_) override {
        seg->CalcPnt(this->pnt, t_);
        return {true, this->pnt.Dist(*target)};
    }
    bool IsInRange(const IterVal<T>& v) const override {
        const Vec3<T>& b = iterseg_detail::AsPos(v).pnt;
        const Vec3<T> c = (this->pnt + b) * T(0.5);
        return iterseg_detail::BubbleInRange(maxDist, c.Dist(*target), c.Dist(b), c, *target);
    }

    S* seg = nullptr;
    const Vec3<T>* target = nullptr;
    T* maxDist = nullptr;
};

// Distance of the segment point from a target point in an axis view.
template <class T, class S>
class SegPntDistAxisF final : public IterPos<T> {
public:
    SegPntDistAxisF() = default;
    SegPntDistAxisF(S* s, const Vec3<T>* p, e_PAxis ax, T* bound)
        : seg(s), target(p), axis(ax), xi(s_xpaxis[ax]), yi(s_ypaxis[ax]), maxDist(bound) {}

    std::pair<bool, T> CalcVal(T t_) override {
        seg->CalcPnt(this->pnt, t_);
        return {true, iterseg_detail::Dist2(this->pnt, *target, xi, yi)};
    }
    bool IsInRange(const IterVal<T>& v) const override {
        const Vec3<T>& b = iterseg_detail::AsPos(v).pnt;
        const Vec3<T> c = (this->pnt + b) * T(0.5);
        const T r = iterseg_detail::Dist2(this->pnt, b, xi, yi) / 2;
        return iterseg_detail::BubbleInRange(maxDist, iterseg_detail::Dist2(c, *target, xi, yi), r, c,
                                             *target);
    }

    S* seg = nullptr;
    const Vec3<T>* target = nullptr;
    e_PAxis axis = e_PAxis_Back;
    int32_t xi = 0, yi = 1;
    T* maxDist = nullptr;
};

// Distance of the segment point from the infinite line of a ray; of two
// samples the one nearer to the ray's origin is preferred.
template <class T, class S>
class SegRayDistF final : public IterPos<T> {
public:
    SegRayDistF() = default;
    SegRayDistF(S* s, const BRay3<T>* r, T* bound) : seg(s), ray(r), maxDist(bound) {}

    std::pair<bool, T> CalcVal(T t_) override {
        seg->CalcPnt(this->pnt, t_);
        return {true, ray->Dist(this->pnt)};
    }
    bool IsInRange(const IterVal<T>& v) const override {
        const Vec3<T>& b = iterseg_detail::AsPos(v).pnt;
        const Vec3<T> c = (this->pnt + b) * T(0.5);
        return iterseg_detail::BubbleInRange(maxDist, ray->Dist(c), c.Dist(b), c, ray->o);
    }
    bool IsThisBetter(const IterPos<T>& o) const override {
        return this->pnt.Dist(ray->o) < o.pnt.Dist(ray->o);
    }

    S* seg = nullptr;
    const BRay3<T>* ray = nullptr;
    T* maxDist = nullptr;
};

// Distance of the segment point from a ray's line in an axis view.
template <class T, class S>
class SegRayDistAxisF final : public IterPos<T> {
public:
    SegRayDistAxisF() = default;
    SegRayDistAxisF(S* s, const BRay3<T>* r, e_PAxis ax, T* bound)
        : seg(s), ray(r), axis(ax), xi(s_xpaxis[ax]), yi(s_ypaxis[ax]), maxDist(bound) {}

    std::pair<bool, T> CalcVal(T t_) override {
        seg->CalcPnt(this->pnt, t_);
        return {true, ray->DistXY(this->pnt, xi, yi)};
    }
    bool IsInRange(const IterVal<T>& v) const override {
        const Vec3<T>& b = iterseg_detail::AsPos(v).pnt;
        const Vec3<T> c = (this->pnt + b) * T(0.5);
        const T r = iterseg_detail::Dist2(this->pnt, b, xi, yi) / 2;
        return iterseg_detail::BubbleInRange(maxDist, ray->DistXY(c, xi, yi), r, c, ray->o);
    }
    bool IsThisBetter(const IterPos<T>& o) const override {
        return iterseg_detail::Dist2(this->pnt, ray->o, xi, yi) <
               iterseg_detail::Dist2(o.pnt, ray->o, xi, yi);
    }

    S* seg = nullptr;
    const BRay3<T>* ray = nullptr;
    e_PAxis axis = e_PAxis_Back;
    int32_t xi = 0, yi = 1;
    T* maxDist = nullptr;
};

// Distance of the segment point from a plane (a ray read as point and
// normal); of two samples the one nearer to the plane's point is preferred.
template <class T, class S>
class SegPlaneDistF final : public IterPos<T> {
public:
    SegPlaneDistF() = default;
    SegPlaneDistF(S* s, const BRay3<T>* p, T* bound) : seg(s), plane(p), maxDist(bound) {}

    std::pair<bool, T> CalcVal(T t_) override {
        seg->CalcPnt(this->pnt, t_);
        return {true, iterseg_detail::PlaneDist(this->pnt, *plane)};
    }
    bool IsInRange(const IterVal<T>& v) const override {
        const Vec3<T>& b = iterseg_detail::AsPos(v).pnt;
        const Vec3<T> c = (this->pnt + b) * T(0.5);
        return iterseg_detail::BubbleInRange(maxDist, iterseg_detail::PlaneDist(c, *plane), c.Dist(b), c,
                                             plane->o);
    }
    bool IsThisBetter(const IterPos<T>& o) const override {
        return this->pnt.Dist(plane->o) < o.pnt.Dist(plane->o);
    }

    S* seg = nullptr;
    const BRay3<T>* plane = nullptr;
    T* maxDist = nullptr;
};

// ---------------------------------------------------------------------------
// Tangent and perpendicular conditions seen from a point: 0 where the line
// from the point to the segment point touches the segment (tangent kinds)
// or meets it at a right angle (perpendicular kinds).

namespace iterseg_detail {

// Angle between the segment's tangent at t and the direction from target
// to the segment point; -1 when either vector is zero. xi < 0: in space.
template <class T, class S>
inline T TanAngle(S* seg, const Vec3<T>& target, T t, int xi, int yi) {
    BRay3<T> r;
    seg->CalcTan(r, t);
    Vec3<T> u;
    u.SubNorm(r.o, target);
    return xi < 0 ? r.d.Angle(u) : r.d.Angle2D(u, xi, yi);
}

}  // namespace iterseg_detail

template <class T, class S>
class IterSegTan final : public IterVal<T> {
public:
    IterSegTan(S* s, const Vec3<T>& p) : seg(s), target(p) { this->t = IterMax<T>(); }
    std::pair<bool, T> CalcVal(T t_) override {
        return {true, std::abs(std::tan(iterseg_detail::TanAngle(seg, target, t_, -1, -1)))};
    }
    S* seg;
    Vec3<T> target;
};

template <class T, class S>
class IterSegTanAxis final : public IterVal<T> {
public:
    IterSegTanAxis(S* s, const Vec3<T>& p, e_PAxis ax)
        : seg(s), target(p), xi(s_xpaxis[ax]), yi(s_ypaxis[ax]) {
        this->t = IterMax<T>();
    }
    std::pair<bool, T> CalcVal(T t_) override {
        return {true, std::abs(std::tan(iterseg_detail::TanAngle(seg, target, t_, xi, yi)))};
    }
    S* seg;
    Vec3<T> target;
    int32_t xi, yi;
};

template <class T, class S>
class IterSegPerp final : public IterVal<T> {
public:
    IterSegPerp(S* s, const Vec3<T>& p) : seg(s), target(p) { this->t = IterMax<T>(); }
    std::pair<bool, T> CalcVal(T t_) override {
        return {true, std::abs(std::cos(iterseg_detail::TanAngle(seg, target, t_, -1, -1)))};
    }
    S* seg;
    Vec3<T> target;
};

template <class T, class S>
class IterSegPerpAxis final : public IterVal<T> {
public:
    IterSegPerpAxis(S* s, const Vec3<T>& p, e_PAxis ax)
        : seg(s), target(p), xi(s_xpaxis[ax]), yi(s_ypaxis[ax]) {
        this->t = IterMax<T>();
    }
    std::pair<bool, T> CalcVal(T t_) override {
        return {true, std::abs(std::cos(iterseg_detail::TanAngle(seg, target, t_, xi, yi)))};
    }
    S* seg;
    Vec3<T> target;
    int32_t xi, yi;
};

// ---------------------------------------------------------------------------
// Recording an answer

template <class T, class V>
inline void IterRecord(Cut<T, V>& c, const IterPos<T>& f) {
    c.t = f.t;
    c.pnt = f.pnt;
    if (f.val != IterMax<T>())
        c.dist = f.val;
}
template <class T, class L>
inline void IterRecord(SegCutLeg<T, L>& c, const IterPos<T>& f) {
    c.Set(f.pnt, f.t, f.val);
}
template <class T, class V>
inline void IterRecordFail(Cut<T, V>& c) {
    c.SetEmpty();
}
template <class T, class L>
inline void IterRecordFail(SegCutLeg<T, L>& c) {
    c.dist = IterMax<T>();
}

// ---------------------------------------------------------------------------
// Drivers

namespace iterseg_detail {

template <class T>
struct SpanBuff {
    SMBUFF_SCOPE_SL(TBuff_GetScopeSL, DynamicArray<T>)
};

// The calling thread's functors of the group form of one functor kind.
template <class F>
struct GroupBuff {
    SMBUFF_SCOPE_SL(FBuff_GetScopeSL, ObjectArray<F>)
};

// The span parameters of seg into the thread's scratch list. Repeated
// values (the spans of a multiple knot) are dropped: a bracket of zero
// length would end every narrowing pass of the group search that reaches
// it, and the brackets before it would never be narrowed.
template <class T, class S>
inline void FillSpans(DynamicArray<T>& spans, S& seg) {
    const BKnot<T>& k = seg.Knot();
    IterSpanDivT(spans, k, k.p, false);
    int n = spans.Count() > 0 ? 1 : 0;
    for (int i = 1; i < spans.Count(); ++i)
        if (spans[i] != spans[n - 1])
            spans[n++] = spans[i];
    spans.ReAlloc(n);
}

// Group form: one group of five functors per pair of neighbouring span
// values, all made by make (), searched together; the answer is recorded.
template <class T, class F, class R, class S, class Make>
bool RunGroupForm(R& rec, S& seg, T tol, Make make) {
    auto sl = SpanBuff<T>::TBuff_GetScopeSL();
    DynamicArray<T>& spans = sl->Buff();
    FillSpans(spans, seg);
    int groups = spans.Count() - 1;
    if (groups < 1) {
        IterRecordFail(rec);
        return false;
    }
    auto fl = GroupBuff<F>::FBuff_GetScopeSL();
    ObjectArray<F>& fs = fl->Buff();
    fs.ReAlloc(5 * groups);
    // The functors' samples depend on the parameter alone: each span value
    // is sampled once, and only the brackets the bound keeps are written.
    const F proto = make();
    const bool ok = IterPnt<T>::Iterate5PntMinShared(fs.data, groups, spans, tol, proto) && groups == 1;
    if (ok)
        IterRecord(rec, fs[2]);
    else
        IterRecordFail(rec);
    return ok;
}

// Range form: one bracket [t0, t1] within the segment's range.
template <class T, class F, class R, class S, class Make>
bool RunRangeForm(R& leg, S& seg, T t0, T t1, Make make) {
    if (t0 < seg.StartT())
        t0 = seg.StartT();
    if (t1 > seg.EndT())
        t1 = seg.EndT();
    if (!(t1 > t0))
        return false;
    F f[5] = {make(), make(), make(), make(), make()};
    if (!IterPnt<T>::Iterate5PntMin(f, t0, t1))
        return false;
    IterRecord(leg, f[2]);
    return true;
}

// Ray drivers: every span interval is searched on its own with one shared
// bound; the answer nearest to the ray's origin (within the range of ray
// parameters, when one is given) wins, the earlier on a tie. An answer that
// the bound has since left behind (farther from the ray than the bound
// allows, so it would now be pruned) gives way to any later answer: else
// the end of a bracket next to a crossing, found first, would beat the
// crossing itself.
template <class T, class F, class R, class S, class Make, class Proj>
bool RunRayForm(R& rec, S& seg, const Range<T>& range, const T* maxDist, Make make, Proj proj) {
    auto sl = SpanBuff<T>::TBuff_GetScopeSL();
    DynamicArray<T>& spans = sl->Buff();
    FillSpans(spans, seg);
    const bool ranged = !(range.high < range.low);
    F best = make();
    bool found = false;
    for (int i = 0; i + 1 < spans.Count(); ++i) {
        F f[5] = {make(), make(), make(), make(), make()};
        if (!IterPnt<T>::Iterate5PntMin(f, spans[i], spans[i + 1]))
            continue;
        if (ranged) {
            const T s = proj(f[2].pnt);
            if (s < range.low || s > range.high)
                continue;
        }
        if (found && !f[2].IsThisBetter(best) && !(best.val > *maxDist + T(kIterTol)))
            continue;
        best.Copy(f[2]);
        found = true;
    }
    if (found)
        IterRecord(rec, best);
    return found;
}

}  // namespace iterseg_detail

// Foot of point p on the segment: the segment point nearest p within bound.
// On failure a Cut is left empty and a SegCutLeg gets the largest distance.
template <class T, class S, class R>
bool IterateSegPntFnc(R& rec, const Vec3<T>& p, S& seg, T bound, T tol) {
    using F = SegPntDistF<T, std::remove_reference_t<S>>;
    T maxDist = bound;
    return iterseg_detail::RunGroupForm<T, F>(rec, seg, tol, [&] { return F(&seg, &p, &maxDist); });
}

// The same within [t0, t1] as one bracket; false, the cut unchanged, when
// nothing is found or the interval is empty within the segment's range.
template <class T, class S, class R>
bool IterateSegPntFnc(R& rec, const Vec3<T>& p, S& seg, T t0, T t1, T bound) {
    using F = SegPntDistF<T, std::remove_reference_t<S>>;
    T maxDist = bound;
    return iterseg_detail::RunRangeForm<T, F>(rec, seg, t0, t1, [&] { return F(&seg, &p, &maxDist); });
}

// Foot of p as seen in an axis view (0 to 5; any other value fails).
template <class T, class S, class L>
bool IterateSegPntAxisFnc(SegCutLeg<T, L>& leg, const Vec3<T>& p, S& seg, e_PAxis axis, T bound, T tol) {
    using F = SegPntDistAxisF<T, std::remove_reference_t<S>>;
    if (!IsPAxisView(axis)) {
        IterRecordFail(leg);
        return false;
    }
    T maxDist = bound;
    return iterseg_detail::RunGroupForm<T, F>(leg, seg, tol, [&] { return F(&seg, &p, axis, &maxDist); });
}

template <class T, class S, class R>
bool IterateSegPntAxisFnc(R& leg, const Vec3<T>& p, S& seg, e_PAxis axis, T t0, T t1, T bound) {
    using F = SegPntDistAxisF<T, std::remove_reference_t<S>>;
    if (!IsPAxisView(axis))
        return false;
    T maxDist = bound;
    return iterseg_detail::RunRangeForm<T, F>(leg, seg, t0, t1, [&] { return F(&seg, &p, axis, &maxDist); });
}

// The segment point nearest to the ray's line. A range of ray parameters
// whose high is below its low (the largest value and its negative) accepts
// every answer. On failure the record is unchanged.
template <class T, class S, class R>
bool IterateSegRayFnc(R& rec, const BRay3<T>& ray, const Range<T>& range, S& seg, T bound, T /*spare*/) {
    using F = SegRayDistF<T, std::remove_reference_t<S>>;
    T maxDist = bound;
    return iterseg_detail::RunRayForm<T, F>(
        rec, seg, range, &maxDist, [&] { return F(&seg, &ray, &maxDist); },
        [&](const Vec3<T>& q) { return ray.ProjPntToRay(q, e_PAxis_Persp); });
}

// The same measured in an axis view (0 to 5; any other value fails).
template <class T, class S, class V>
bool IterateSegRayAxisFnc(Cut<T, V>& cut, const BRay3<T>& ray, const Range<T>& range, S& seg, e_PAxis axis,
                          T bound, T /*spare*/) {
    using F = SegRayDistAxisF<T, std::remove_reference_t<S>>;
    if (!IsPAxisView(axis))
        return false;
    T maxDist = bound;
    return iterseg_detail::RunRayForm<T, F>(
        cut, seg, range, &maxDist, [&] { return F(&seg, &ray, axis, &maxDist); },
        [&](const Vec3<T>& q) { return ray.ProjPntToRay(q, axis); });
}

// Where the segment meets a plane (point and normal), or comes nearest to
// it within bound. On failure the cut is left empty.
template <class T, class S, class V>
bool IterateSegPlaneFnc(Cut<T, V>& cut, const BRay3<T>& plane, S& seg, T bound, T tol) {
    using F = SegPlaneDistF<T, std::remove_reference_t<S>>;
    T maxDist = bound;
    return iterseg_detail::RunGroupForm<T, F>(cut, seg, tol, [&] { return F(&seg, &plane, &maxDist); });
}

// ---------------------------------------------------------------------------
// Straight segments in closed form

namespace iterseg_detail {

template <class T, class V>
inline void RecordLine(Cut<T, V>& c, const V& f, T s, T d) {
    c.pnt = f;
    c.t = s;
    if (d != IterMax<T>())
        c.dist = d;
}
template <class T, class L>
inline void RecordLine(SegCutLeg<T, L>& c, const Vec3<T>& f, T s, T d) {
    c.Set(f, s, d);
}

}  // namespace iterseg_detail

// Foot of p on the line through a and b (not clamped: it may lie before a
// or beyond b); a and b equal give the foot a. False, the record
// unchanged, when the foot is farther than bound. V is Vec3 or Vec2.
template <class T, class V, class R>
bool IterateLinePntFnc(R& rec, const V& p, const V& a, const V& b, T bound) {
    const V d = b - a;
    const T dd = d.Dot(d);
    const T s = dd == 0 ? T(0) : (p - a).Dot(d) / dd;
    const V f = a + d * s;
    const T dist = (f - p).Length();
    if (!(bound >= dist))
        return false;
    iterseg_detail::RecordLine(rec, f, s, dist);
    return true;
}

// Where the line through a and b meets a plane, accepted when the point
// lies within bound of the segment a-b. On failure the cut is left empty.
template <class T, class V>
bool IterateLinePlaneFnc(Cut<T, V>& cut, const BRay3<T>& plane, const Vec3<T>& a, const Vec3<T>& b, T bound) {
    const Vec3<T> d = b - a;
    const BRay3<T> line(a, d);
    Vec3<T> x;
    if (line.IntersectRayPlane(x, plane.o, plane.d)) {
        // The crossing is on the line through a, so a zero-length segment
        // never gets here: its direction cannot meet the plane.
        const T e = x.DistEdg(a, b);
        if (bound >= e) {
            const T dd = d.Dot(d);
            iterseg_detail::RecordLine(cut, x, dd == 0 ? T(0) : (x - a).Dot(d) / dd, e);
            return true;
        }
    }
    cut.SetEmpty();
    return false;
}
