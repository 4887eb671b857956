#pragma once
// Bodies of the connection of an offset loop's joints (OffsetLoop.h): ends
// welded, bridged by a line, extended to the crossing of their tangents or
// trimmed where one tangent hits the other segment. Included only by
// OffsetLoop.cpp.

#include <cmath>
#include <limits>
#include <numbers>

#include "foundation/VecNear.h"
#include "geometry/curve/segments/LineSegment.h"
#include "geometry/intersect/SegCutEdg.h"
#include "geometry/offset/loops/OffsetLoop.h"

namespace oloop_detail {

// Joints are judged in the local XY plane.
inline constexpr e_PAxis kAxis = e_PAxis_Front;
// Parallel and perpendicular within this (rad).
inline constexpr double kJointAngle = 0.001;

template <class T>
T AngleOf(const Vec3<T>& a, const Vec3<T>& b) {
    return std::acos(Vec3<T>::AngleCos(a, b));
}

// Whether the squared cosine of a and b, taken as (a.b)^2 / (|a|^2 |b|^2),
// lies above lim2 (above) or below it: false when the squares are out of
// the normal range, so that only the rounding of a few products separates
// it from the cosine (callers keep a margin far wider than that).
template <class T>
[[gnu::always_inline]] inline bool IsSquareCosPast(const Vec3<T>& a, const Vec3<T>& b, T lim2, bool above) {
    const T ab = a.Dot(b), p = a.LengthSq() * b.LengthSq();
    if (!(p > T(1e-280) && p < T(1e280)))
        return false;
    return above ? ab * ab > lim2 * p : ab * ab < lim2 * p;
}

// |AngleOf(a, b) - pi / 2| < kJointAngle, the arc cosine taken only for a
// cosine within twice that of 0.
template <class T>
bool IsPerpJoint(const Vec3<T>& a, const Vec3<T>& b) {
    // A cosine well past the limit, seen on the squares (the same sums the
    // cosine is made of), needs no roots.
    const T s = std::sin(T(2 * kJointAngle));
    if (IsSquareCosPast(a, b, s * s * T(1 + 1e-9), true))
        return false;
    const T c = Vec3<T>::AngleCos(a, b);
    if (!(std::abs(c) < std::sin(T(2 * kJointAngle))))
        return false;
    return std::abs(std::acos(c) - T(std::numbers::pi / 2)) < T(kJointAngle);
}

// IsParJoint past the squares: AngleOf(a, b) < kJointAngle or AngleOf(a, -b) < kJointAngle, the arc
// cosines taken only for a cosine that near 1 or -1, and then only near
// the limit (directions of no length, whose cosine is -1 both ways, are
// neither). The cosine of a and -b is that of a and b negated.
template <class T>
[[gnu::noinline]] bool IsParJointNear(const Vec3<T>& a, const Vec3<T>& b) {
    const T k = std::cos(T(2 * kJointAngle));
    const T l = a.Length() * b.Length();
    if (l == 0)
        return false;
    const T c = vec_detail::Clamp1<T>(a.Dot(b) / l);
    if (std::abs(c) < k)
        return false;
    static const AngleLimit<T> limit{T(kJointAngle)};
    return IsAcosBelow(c, limit) || IsAcosBelow(-c, limit);
}
// Most joints of a chain turn well past the limit: the squares settle them
// where they are called, the roots stay out of line.
template <class T>
[[gnu::always_inline]] inline bool IsParJoint(const Vec3<T>& a, const Vec3<T>& b) {
    const T k = std::cos(T(2 * kJointAngle));
    if (IsSquareCosPast(a, b, k * k * T(1 - 1e-9), false))
        return false;
    return IsParJointNear(a, b);
}

// Control points moved in place: the cached queries and the box follow.
template <class T>
void Touched(BaseSeg<T>& s) {
    s.DropQueryCache();
    s.RefreshBox();
}

// Parameter of p's foot on the ray's line in ray lengths; 0 for no direction.
template <class T>
T RayProj(const BRay3<T>& r, const Vec3<T>& p) {
    const T dd = r.d.Dot(r.d);
    return dd > T(0) ? (p - r.o).Dot(r.d) / dd : T(0);
}

template <class T>
PntPos<T> NewJunction(NewPntCnt& cnt, const Vec3<T>& p) {
    PntPos<T> j(p, cnt.Take());
    j.state = e_PRefState_NewPnt;
    return j;
}

}  // namespace oloop_detail

namespace oloop_detail {

// End control point i of seg moved onto the junction, taking its number.
template <class T>
void MoveEndOnto(BaseSeg<T>& seg, int i, const PntPos<T>& junction) {
    // ChangeCp keeps a rational end's weight.
    seg.PM(i).CopyId(junction);
    seg.ChangeCp(i, junction.pos);
    seg.RefreshBox();
}

// ExtendToRight (atEnd) and ExtendToLeft: the end control point moves onto
// the junction, or a line of the given kind joins it there.
template <class T>
void ExtendEnd(NewPntCnt& cnt, const SSlave<OSeg<T>>& link, const PntPos<T>& junction, e_OSegExtend mode,
               bool atEnd) {
    OSeg<T>* o = link.Get();
    if (o == nullptr || o->offset.IsNull())
        return;
    BaseSeg<T>& seg = *o->offset.GetM();
    const int i = atEnd ? seg.Count() - 1 : 0;
    if (mode == e_OSegExtend_All || (mode == e_OSegExtend_Line && seg.IsLSEG())) {
        MoveEndOnto(seg, i, junction);
        return;
    }
    auto* line = atEnd ? new LineSegment<T>(seg.PC(i), junction) : new LineSegment<T>(junction, seg.PC(i));
    line->flags = seg.flags;
    line->id = seg.id;
    if (seg.PC(i).pnt == -1) {
        WeldNewPRef(cnt, seg.PM(i), line->PM(atEnd ? 0 : 1));
        Touched(seg);
        Touched<T>(*line);
    }
    auto* x = new OSeg<T>();
    x->kind = atEnd ? e_OSegKind_ExtEnd : e_OSegKind_ExtStart;
    x->side = o->side;
    x->offset.MoveObj(line);
    if (atEnd)
        PREV_NEXT_ConnectNext(link, x);
    else
        PREV_NEXT_ConnectPrev(link, x);
}

}  // namespace oloop_detail

template <class T>
void OSeg<T>::ExtendToRight(NewPntCnt& cnt, const SSlave<OSeg>& link, const PntPos<T>& junction,
                            e_OSegExtend mode) {
    oloop_detail::ExtendEnd(cnt, link, junction, mode, true);
}

// Before the first element of an open chain the line becomes the first:
// moving the chain's head is the caller's.
template <class T>
void OSeg<T>::ExtendToLeft(NewPntCnt& cnt, const SSlave<OSeg>& link, const PntPos<T>& junction,
                           e_OSegExtend mode) {
    oloop_detail::ExtendEnd(cnt, link, junction, mode, false);
}

template <class T>
void OffsetLoop<T>::ConnectOSeg(NewPntCnt& cnt, e_OSegExtend extend, T tol) {
    OS* first = First();
    if (first == nullptr)
        return;
    // Every joint adds at most three elements: the walk is bounded.
    const int maxSteps = 4 * Count() + 4;
    OS* cur = first;
    for (int step = 0; cur != nullptr && step < maxSteps; ++step) {
        OS* nxt = cur->next.Get();
        if (nxt == nullptr || cur->offset.IsNull() || nxt->offset.IsNull() || cur->offset->closed ||
            nxt->offset->closed)
            break;
        OS* after = ConnectJoint(cnt, cur, nxt, extend, tol);
        if (after != nxt) {
            cur = after;
            continue;
        }
        if (nxt == first)
            break;
        cur = nxt;
    }
}

namespace oloop_detail {

// The joint of offset a (ending in e) and offset b (starting in s), up to
// the trim: welded, bridged, left where the tangent rays ra and rb (filled
// here) are parallel, or extended to their crossing. be and bs are the end
// of a's base and the start of b's (null without a base). bridge(e, s)
// makes and places the bridge line and answers it; extend(junction) brings
// both ends there. False when the rays meet within a segment: the trim.
// JoinOffsetEnds with a's end e and b's start s given, and tangents(ra, rb)
// filling the rays as a.CalcTan at its end and b.CalcTan at its start do.
template <class T, class Bridge, class Extend, class Tangents>
bool JoinOffsetEndsWith(NewPntCnt& cnt, BaseSeg<T>& a, BaseSeg<T>& b, PRef<T>& e, PRef<T>& s,
                        const PRef<T>* be, const PRef<T>* bs, T tol, BRay3<T>& ra, BRay3<T>& rb,
                        Bridge&& bridge, Extend&& extend, Tangents&& tangents) {
    using V3 = Vec3<T>;
    if (e.NamesSamePnt(s))
        return true;
    tangents(ra, rb);
    const V3 g = rb.o - ra.o;
    const bool perp = IsPerpJoint(ra.d, g) && IsPerpJoint(rb.d, g);
    const bool par = IsParJoint(ra.d, rb.d);

    // Ends that meet, or that continue each other along one line.
    if (e.IsEqualCp(s, tol) || (par && !perp)) {
        WeldNewPRef(cnt, e, s);
        Touched(a);
        Touched(b);
        return true;
    }

    // A side step between parallel ends, or the gap where an inverted part
    // of one source segment was cut out: a straight bridge.
    if (&a != &b && be != nullptr && bs != nullptr && be->pnt == bs->pnt && be->state == bs->state) {
        bool across = par && perp;
        if (a.id >= 0 && (a.flags & f_OSegOrigin_Src) != 0)
            across = across || (b.id >= 0 && (b.flags & f_OSegOrigin_Src) != 0 && b.id == a.id);
        if (across) {
            BaseSeg<T>& line = bridge(e, s);
            if (e.pnt == -1) {
                WeldNewPRef(cnt, e, line.PM(0));
                Touched(a);
            }
            if (s.pnt == -1) {
                WeldNewPRef(cnt, s, line.PM(1));
                Touched(b);
            }
            Touched(line);
            return true;
        }
    }

    T ta = 0, tb = 0;
    if (!BRay3<T>::IntersectRayRayAxis(ta, tb, ra, rb, kAxis))
        return true;
    // The tangents cross ahead of A's end and behind B's start: extend both.
    if (ta >= tol && tb <= -tol) {
        extend(NewJunction(cnt, ((ra.o + ra.d * ta) + (rb.o + rb.d * tb)) * T(0.5)));
        return true;
    }
    return false;
}

template <class T, class Bridge, class Extend>
bool JoinOffsetEnds(NewPntCnt& cnt, BaseSeg<T>& a, BaseSeg<T>& b, const PRef<T>* be, const PRef<T>* bs, T tol,
                    BRay3<T>& ra, BRay3<T>& rb, Bridge&& bridge, Extend&& extend) {
    return JoinOffsetEndsWith(cnt, a, b, a.PM(a.Count() - 1), b.PM(0), be, bs, tol, ra, rb, bridge, extend,
                              [&](BRay3<T>& x, BRay3<T>& y) {
                                  a.CalcTan(x, a.EndT());
                                  b.CalcTan(y, b.StartT());
                              });
}

// MoveEndOnto of a line made for the flat records, its members called
// directly: such a line has no cached queries, and its box is made once
// before it is handed on.
template <class T>
void MoveLineEndOnto(LineSegment<T>& seg, int i, const PntPos<T>& junction) {
    PntPos<T>& r = i == 0 ? seg.a : seg.b;
    r.CopyId(junction);
    // ChangeCpByState without its virtual calls: every setter of a line's
    // own ends writes the position.
    if (r.pnt == -1 || r.state == 0 || r.state == 2 || r.state == 3)
        r.pos = junction.pos;
}

}  // namespace oloop_detail

template <class T>
typename OffsetLoop<T>::OS* OffsetLoop<T>::ConnectJoint(NewPntCnt& cnt, OS* cur, OS* nxt, e_OSegExtend extend,
                                                        T tol) {
    using namespace oloop_detail;
    Seg& a = *cur->offset.GetM();
    Seg& b = *nxt->offset.GetM();
    const e_OSegExtend modeA = cur->kind == e_OSegKind_Copy ? e_OSegExtend_None : extend;
    const e_OSegExtend modeB = nxt->kind == e_OSegKind_Copy ? e_OSegExtend_None : extend;
    OS* br = nullptr;
    BRay3<T> ra, rb;
    const bool joined = JoinOffsetEnds(
        cnt, a, b, cur->base.IsNull() ? nullptr : &cur->base->PC(cur->base->Count() - 1),
        nxt->base.IsNull() ? nullptr : &nxt->base->PC(0), tol, ra, rb,
        [&](const PRef<T>& e, const PRef<T>& s) -> Seg& {
            auto* line = new LineSegment<T>(e, s);
            line->id = -1;
            line->flags = a.flags & ~f_SegFlag(f_OSegOrigin_Src);
            br = new OS();
            br->kind = e_OSegKind_Bridge;
            br->side = cur->side == nxt->side ? cur->side : -1;
            br->offset.MoveObj(line);
            PREV_NEXT_ConnectNext(LinkOf(cur), br);
            return *line;
        },
        [&](const PntPos<T>& j) {
            OS::ExtendToRight(cnt, LinkOf(cur), j, modeA);
            OS::ExtendToLeft(cnt, LinkOf(nxt), j, modeB);
        });
    if (br != nullptr)
        return br;
    if (joined)
        return nxt;

    // Segments that already cross are left to the intersection pass.
    {
        SegCutEdg<T> recA(&a), recB(&b);
        if (SegCutEdg<T>::IntersectSeg_leg(cnt, recA, recB, true, kAxis, tol, tol) > 0)
            return nxt;
    }
    using CutT = typename Seg::CutT;
    const T big = std::numeric_limits<T>::max();
    CutT ca, cb;
    bool hasA = a.IterateRay2d(ca, rb, Range<T>(-big, T(0)), tol, tol);
    bool hasB = b.IterateRay2d(cb, ra, Range<T>(T(0), big), tol, tol);
    if (hasB && RayProj(ra, cb.pnt) < -tol)
        hasB = false;
    if (hasA && RayProj(rb, ca.pnt) > tol)
        hasA = false;
    if (hasA && hasB) {
        if ((ca.pnt - rb.o).Length() <= (cb.pnt - ra.o).Length())
            hasB = false;
        else
            hasA = false;
    }
    if (hasB) {
        // B starts where A's tangent hits it; A runs on to there.
        const PntPos<T> j = NewJunction(cnt, cb.pnt);
        const ShaPnt sha{j.state, j.pnt};
        if (Seg* crop = b.CloneCrop(cb.t, &sha, e_FwdRev(0), tol))
            nxt->offset.MoveObj(crop);
        OS::ExtendToRight(cnt, LinkOf(cur), j, modeA);
    } else if (hasA) {
        const PntPos<T> j = NewJunction(cnt, ca.pnt);
        const ShaPnt sha{j.state, j.pnt};
        if (Seg* crop = a.CloneCrop(ca.t, &sha, e_FwdRev(1), tol))
            cur->offset.MoveObj(crop);
        OS::ExtendToLeft(cnt, LinkOf(nxt), j, modeB);
    }
    return nxt;
}
