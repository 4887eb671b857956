/*
 * Crosses two cut records and leaves a cut on each at the crossing, joined through UnifyLink.
 * IntersectSeg_leg sends a pair of two-point segments to the line code and any other pair to the
 * range-by-range bubble search. The bubble lists and radii belong to the records and are rebuilt
 * for each pair of ranges, so calls that share a record also share that state. IntersectRay2D
 * reuses the same path by turning the ray into a temporary line record, then reads the hit and its
 * side from the cuts this leaves.
 */
#pragma once
// Crossings of two older segment cut records: lines in closed form, other
// segments by halving chord bubbles and refining each candidate by
// alternating feet; and the first hit of a ray. Included only by
// CutSegLeg.cpp.

#include <cmath>

#include "foundation/VecNear.h"
#include "geometry/base/LineCut.h"
#include "geometry/curve/segments/IterSeg.h"
#include "geometry/curve/segments/LineSegment.h"
#include "geometry/intersect/BubbleHalving.h"
#include "geometry/intersect/CutSegLeg.h"
#include "geometry/intersect/CutSegLegAdd.h"
#include "geometry/intersect/RefineCrossing.h"
#include "geometry/intersect/ViewDist.h"

namespace legsegintersect_detail {

// Chords shorter than this have no direction.
template <class T>
inline constexpr T kZeroLen = T(1e-10);

// Point index of the segment end at parameter t, -1 inside or without one.
template <class T>
int EndPntAt(const BaseSeg<T>& s, T t) {
    // The comparison is exact, so a parameter one rounding step off the end counts as inside and
    // gives -1.
    if (t == s.StartT())
        return s.PC(0).pnt;
    if (t == s.EndT())
        return s.PC(s.Count() - 1).pnt;
    return -1;
}

// Whether b's end meets a's start (or a's end b's start): one model point,
// or for segments without points the same position.
template <class T>
bool IsJoint(const BaseSeg<T>& a, const BaseSeg<T>& b) {
    const int pa = a.PC(0).pnt, pb = b.PC(b.Count() - 1).pnt;
    // If only one side has a model point the indices differ, so this is no joint even where the
    // positions coincide.
    if (pa >= 0 || pb >= 0)
        return pa == pb;
    Vec3<T> s, e;
    a.CalcStartPos(s);
    b.CalcEndPos(e);
    return s == e;
}

}  // namespace legsegintersect_detail

template <class T>
int CutSegLeg<T>::IntersectSeg_leg(IndexList& list, CutSegLeg& other, bool same, e_PAxis axis, T thresh) {
    if (seg->Count() < 2 || other.seg->Count() < 2)
        return 0;
    if (seg->Count() == 2 && other.seg->Count() == 2)
        return IntersectLineSeg(list, other, same, axis, thresh);
    return IntersectCurSeg(list, other, same, axis, thresh);
}

template <class T>
int CutSegLeg<T>::IntersectLineSeg(IndexList& list, CutSegLeg& other, bool same, e_PAxis axis, T thresh) {
    using namespace legsegintersect_detail;
    if (this == &other)
        return 0;
    V3 a0, a1, b0, b1;
    seg->CalcStartPos(a0);
    seg->CalcEndPos(a1);
    other.seg->CalcStartPos(b0);
    other.seg->CalcEndPos(b1);
    // Consecutive lines of one chain touch by construction: a from (0,0) to (1,0) and b from (1,0)
    // to (1,1) have a1 == b0 and give no cut.
    if (same && (a0 == b1 || a1 == b0))
        return 0;
    T sA = 0, sB = 0;
    const int form = LineCrossing(sA, sB, *seg, *other.seg, axis, thresh);
    if (form == 0)
        return 0;
    if (form == 2) {
        // Parallel: ends lying on the other line, away from its ends.
        auto onto = [&](const V3& p, CutSegLeg& r, const V3& r0, const V3& r1) {
            if (!(p.DistEdg(r0, r1) < thresh) || IsNearEach(p, r0, thresh) || IsNearEach(p, r1, thresh))
                return false;
            V3 f;
            const T s = p.ProjEdge(f, r0, r1);
            // Each accepted end gets a link of its own, held by the list. Only the line being
            // touched is cut; the line whose end this is gets no cut here.
            Index* x = new Index(-1);
            list.Add(x, 16);
            const T t = FracToT(*r.seg, s);
            CutT& c = *r.cuts[r.AddFootCutThresh(CutT(f, t), false, thresh)];
            if (c.link.Get() != x)
                c.link = x;
            return true;
        };
        bool any = onto(a0, other, b0, b1);
        // The call stands before "|| any" so that short-circuiting cannot skip it, since each call
        // may add a cut. With a over x = 0 to 4 and b over 2 to 6, a1 cuts b at fraction 0.5 and
        // b0 cuts a at 0.5, yet the result is 1.
        any = onto(a1, other, b0, b1) || any;
        any = onto(b0, *this, a0, a1) || any;
        any = onto(b1, *this, a0, a1) || any;
        return any ? 1 : 0;
    }
    const T tA = FracToT(*seg, sA);
    const T tB = FracToT(*other.seg, sB);
    const int ia = EndPntAt(*seg, tA);
    // Both lines end at one model point, so they are already joined. The -1 test is needed because
    // two inside parameters would otherwise compare equal.
    if (ia != -1 && ia == EndPntAt(*other.seg, tB))
        return 0;
    V3 pA, pB;
    seg->CalcPnt(pA, tA);
    other.seg->CalcPnt(pB, tB);
    // In an axis view the lines may cross at different depths. Only points that are close in space
    // are made identical; otherwise each cut keeps its own position.
    if (pA.Dist(pB) < thresh)
        pB = pA;
    CutT* ca = cuts[AddFootCutThresh(CutT(pA, tA), false, thresh)];
    CutT* cb = other.cuts[other.AddFootCutThresh(CutT(pB, tB), false, thresh)];
    UnifyLink(list, *ca, *cb);
    return 1;
}

template <class T>
int CutSegLeg<T>::LineCrossing(T& sA, T& sB, const Seg& a, const Seg& b, e_PAxis axis, T thresh) {
    using namespace legsegintersect_detail;
    V3 a0, a1, b0, b1;
    a.CalcStartPos(a0);
    a.CalcEndPos(a1);
    b.CalcStartPos(b0);
    b.CalcEndPos(b1);
    return LineCrossing(sA, sB, a0, a1, b0, b1, axis, thresh);
}

template <class T>
int CutSegLeg<T>::LineCrossing(T& sA, T& sB, const V3& a0, const V3& a1, const V3& b0, const V3& b1,
                               e_PAxis axis, T thresh) {
    using namespace legsegintersect_detail;
    return LineCrossing(sA, sB, a0, a1, (a0 - a1).Length(), b0, b1, (b0 - b1).Length(), axis, thresh);
}

// Returns 0 for no crossing, 1 for a crossing at fractions sA and sB, and 2 for parallel lines,
// where the fractions are left as they were. The lengths must be those of a0-a1 and b0-b1.
template <class T>
int CutSegLeg<T>::LineCrossing(T& sA, T& sB, const V3& a0, const V3& a1, T lenA, const V3& b0, const V3& b1,
                               T lenB, e_PAxis axis, T thresh) {
    using namespace legsegintersect_detail;
    // A line of no length has no direction to meet another by.
    if (!(lenA > kZeroLen<T>) || !(lenB > kZeroLen<T>))
        return 0;
    static const AngleLimit<T> parallel(T(1e-4));
    if (IsNearlyParallel(a0 - a1, b0 - b1, lenA, lenB, parallel))
        return 2;
    return IntersectLinesFnc(sA, sB, a0, a1, lenA, b0, b1, lenB, thresh, axis) ? 1 : 0;
}

template <class T>
int CutSegLeg<T>::IntersectCurSeg(IndexList& list, CutSegLeg& other, bool same, e_PAxis axis, T thresh) {
    const int ni = isoRanges.Count(), nj = other.isoRanges.Count();
    int n = 0;
    if (seg == other.seg && same) {
        // Neighbouring ranges share a bound and would meet there, so j starts at i + 2: four
        // ranges give the pairs (0,2), (0,3) and (1,3).
        for (int i = 0; i < ni; ++i)
            for (int j = i + 2; j < nj; ++j)
                n += IntersectCurSegRange(list, other, true, i, j, axis, thresh);
        return n;
    }
    // Segments that coincide along their whole length have no separate crossing points to report.
    if (IsSegEqualPwFwd(*seg, *other.seg, thresh) || IsSegEqualPwRev(*seg, *other.seg, thresh))
        return 0;
    for (int i = 0; i < ni; ++i)
        for (int j = 0; j < nj; ++j)
            n += IntersectCurSegRange(list, other, same, i, j, axis, thresh);
    return n;
}

template <class T>
int CutSegLeg<T>::IntersectCurSegRange(IndexList& list, CutSegLeg& other, bool same, int i, int j,
                                       e_PAxis axis, T thresh) {
    using namespace legsegintersect_detail;
    if (!IsRange(i) || !other.IsRange(j) || seg->Count() < 2 || other.seg->Count() < 2)
        return 0;
    if (same) {
        if (IsClosed())
            return 0;
        if (this != &other) {
            // Spans meeting at a joint of the chain.
            if (i == 0 && j == other.isoRanges.Count() - 1 && IsJoint(*seg, *other.seg))
                return 0;
            // IsJoint tests the end of its second argument against the start of its first, hence
            // the swapped order for this segment's end.
            if (i == isoRanges.Count() - 1 && j == 0 && IsJoint(*other.seg, *seg))
                return 0;
        }
    }
    // A range takes part in several pairs, and ReduceBubbles thins the lists for one partner only.
    // Starting afresh keeps candidates that an earlier partner ruled out.
    InitializeBubles(i, axis);
    other.InitializeBubles(j, axis);
    ReduceBubbles(other, i, j, axis);
    DynamicArray<Bubble>& A = *bubbles[i];
    DynamicArray<Bubble>& B = *other.bubbles[j];
    HalveAndThin(A, radii[i], *seg, B, other.radii[j], *other.seg, axis,
                 HalvingLimits<T>{thresh, kMaxHalvings, kMaxBubbles}, e_HalvingStop::NoSplit);
    // Sorting also merges touching bubbles, so pieces such as 0.2 to 0.3 and 0.3 to 0.4 become one
    // candidate instead of two.
    SortBubbles(i, axis);
    other.SortBubbles(j, axis);
    if (A.Count() == 0)
        return 0;
    int found = 0;
    for (int ka = 0; ka < A.Count(); ++ka) {
        const Bubble& a = A[ka];
        for (int kb = 0; kb < B.Count(); ++kb) {
            const Bubble& b = B[kb];
            T a0 = a.t0, a1 = a.t1, b0 = b.t0, b1 = b.t1;
            T tA = 0, tB = 0;
            // A bubble at a segment end is tried at that end alone.
            if (a.t0 == StartT()) {
                // Only the first matching end is pinned; the other bubble keeps its whole range
                // for the refinement.
                a1 = a0;
            } else if (a.t1 == EndT()) {
                a0 = a1;
            } else if (b.t0 == other.StartT()) {
                b1 = b0;
            } else if (b.t1 == other.EndT()) {
                b0 = b1;
            } else {
                T sA = 0, sB = 0;
                if (!IntersectLinesFnc(sA, sB, a.p0, a.p1, b.p0, b.p1, thresh, axis))
                    continue;
                // Chord fractions become segment parameters: a bubble from 2 to 4 crossed at 0.25
                // starts at 2.5.
                tA = a.t0 + sA * (a.t1 - a.t0);
                tB = b.t0 + sB * (b.t1 - b.t0);
            }
            // The first foot on this segment is that of the other bubble's
            // start (or its end tried alone).
            V3 pA, pB;
            other.seg->CalcPnt(pB, b0);
            RefineCrossing(tA, pA, tB, pB, *seg, Range<T>(a0, a1), *other.seg, Range<T>(b0, b1), axis);
            // Acceptance is looser than snapping. With thresh 0.01, feet 0.05 apart in the view
            // still make cuts, but each keeps its own point.
            if (!(ViewDist(pA, pB, axis) < 10 * thresh))
                continue;
            if (pA.Dist(pB) < thresh)
                pB = pA;
            CutT* ca = cuts[AddFootCutThresh(CutT(pA, tA), false, thresh)];
            CutT* cb = other.cuts[other.AddFootCutThresh(CutT(pB, tB), false, thresh)];
            UnifyLink(list, *ca, *cb);
            ++found;
            // One bubble of this segment yields at most one crossing, so the result counts
            // accepted pairs, not new cuts.
            break;
        }
    }
    return found;
}

template <class T>
bool CutSegLeg<T>::IntersectRay2D(V3& out, const BRay3<T>& ray, e_CwAcw side, e_PAxis axis, T thresh) {
    using legsegintersect_detail::kZeroLen;
    const int bx = IsPAxisView(bound.axis) ? s_xpaxis[bound.axis] : 0;
    const int by = IsPAxisView(bound.axis) ? s_ypaxis[bound.axis] : 1;
    if (thresh < ray.DistXY(bound.cent, bx, by) - bound.rad)
        return false;
    const T dl = ray.d.Length();
    if (!(dl > kZeroLen<T>))
        return false;
    // Long enough to reach the far side of the bound from the origin: a centre 10 away with radius
    // 3 gives 13. Dividing by dl lets the ray direction have any usable length.
    const T len = bound.rad + ray.o.Dist(bound.cent);
    LineSegment<T> line(ray.o, ray.o + ray.d * (len / dl));
    CutSegLeg lineRec(line, axis);
    {
        IndexList fresh;
        // The cuts this adds to the record itself remain after the call, and the loop below
        // searches them.
        IntersectSeg_leg(fresh, lineRec, false, axis, thresh);
    }
    if (lineRec.cuts.Count() == 0 || !lineRec.cuts[0]->HasPnt())
        return false;
    const V3 hit = *lineRec.cuts[0]->pnt;
    // Written before the side is tested, so out can change even when the result is false.
    out = hit;
    V3 d = ray.o - hit;
    const T ld = d.Length();
    d = ld > T(0) ? d * (T(1) / ld) : V3();
    const int x = IsPAxisView(axis) ? s_xpaxis[axis] : 0;
    const int y = IsPAxisView(axis) ? s_ypaxis[axis] : 1;
    for (int k = 0; k < cuts.Count(); ++k) {
        const CutT& c = *cuts[k];
        // Matched in the view's two coordinates only, because the cuts of one crossing may differ
        // in depth.
        if (!c.HasPnt() ||
            !(std::abs((*c.pnt)[x] - hit[x]) < thresh && std::abs((*c.pnt)[y] - hit[y]) < thresh))
            continue;
        if (int(side) == -1)
            return true;
        if (side != e_CwAcw_Cw && side != e_CwAcw_Acw)
            continue;
        V3 tan;
        seg->CalcTan(tan, c.t);
        // Sign of the turn from the tangent to the direction back to the origin. Tangent (1,0)
        // with the origin at (0,1) from the hit gives h = 1, which matches Acw. A ray along the
        // tangent gives 0 and matches neither side.
        const T h = tan[x] * d[y] - d[x] * tan[y];
        return side == e_CwAcw_Cw ? h < T(0) : h > T(0);
    }
    return false;
}
