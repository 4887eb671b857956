#pragma once
// Two edge cut records met as straight lines, in closed form; the choice
// between the closed form and the bubble search. Body header: included by
// SegCutEdg.cpp and SegCutEdgFloat.cpp only.

#include "foundation/VecNear.h"
#include "geometry/base/LineCut.h"
#include "geometry/curve/segments/SegBox.h"
#include "geometry/intersect/CutEdg.h"
#include "geometry/intersect/SegCutEdg.h"

namespace edgecut_detail {

// Directions closer than this to parallel (or antiparallel) meet as overlaps.
inline constexpr double kParallelAngle = 1e-4;
inline constexpr double kAntiParallelAngle = 3.141492653589793;

// The end control point at parameter t, or null when t is inside.
template <class T>
inline const PRef<T>* EndRefAt(const BaseSeg<T>& s, T t) {
    if (t == s.StartT())
        return &s.PC(0);
    if (t == s.EndT())
        return &s.PC(s.Count() - 1);
    return nullptr;
}

}  // namespace edgecut_detail

template <class T>
Box3<T> SegCutEdg<T>::Box() const {
    return SegBox(*seg);
}

template <class T>
int32_t SegCutEdg<T>::IntersectSeg_leg(NewPntCnt& cnt, Base& other, bool same, e_PAxis axis, T thresh) {
    auto* o = dynamic_cast<SegCutEdg*>(&other);
    if (o == nullptr)
        return 0;
    return IntersectSeg_leg(cnt, *this, *o, same, axis, thresh, thresh);
}

template <class T>
int32_t SegCutEdg<T>::IntersectSeg_leg(NewPntCnt& cnt, SegCutEdg& a, SegCutEdg& b, bool same, e_PAxis axis,
                                       T thresh, T mergeThresh) {
    if (a.seg == nullptr || b.seg == nullptr || a.seg->Count() < 2 || b.seg->Count() < 2)
        return 0;
    if (a.seg->Count() == 2 && b.seg->Count() == 2)
        return IntersectLineSeg_leg(cnt, a, b, same, axis, thresh, mergeThresh);
    return IntersectCurSeg_leg(cnt, a, b, same, axis, thresh, mergeThresh);
}

namespace edgecut_detail {

// An end p of one line on the other line q0-q1 within thresh and away from
// its ends: the line is cut there.
template <class T>
inline bool IsEndOnto(const Vec3<T>& p, const Vec3<T>& q0, const Vec3<T>& q1, T thresh) {
    return p.DistEdg(q0, q1) < thresh && !IsNearEach(p, q0, thresh) && !IsNearEach(p, q1, thresh);
}

// How two lines meet: 0 not at all, 1 along one line (overlapping ends lie
// on the other line), 2 crossing at fractions fa and fb. p gets the ends
// a0, a1, b0, b1.
template <class T>
int LinesMeet(T& fa, T& fb, Vec3<T> (&p)[4], const BaseSeg<T>& sa, const BaseSeg<T>& sb, bool same,
              e_PAxis axis, T thresh) {
    if (&sa == &sb || sa.Count() != 2 || sb.Count() != 2)
        return 0;
    sa.CalcCp(p[0], 0);
    sa.CalcCp(p[1], 1);
    sb.CalcCp(p[2], 0);
    sb.CalcCp(p[3], 1);
    if (same && (p[0] == p[3] || p[1] == p[2]))
        return 0;  // consecutive pieces of one chain
    // A zero-length edge has no direction (the angle answers -1): it is met
    // as a point, never through a fraction of its length.
    const T ang = (p[0] - p[1]).Angle(p[2] - p[3]);
    if (ang < T(kParallelAngle) || ang > T(kAntiParallelAngle))
        return 1;
    if (!IntersectLinesFnc(fa, fb, p[0], p[1], p[2], p[3], thresh, axis))
        return 0;
    // The two meet at a point they share.
    const PRef<T>* ea = EndRefAt(sa, FracToT(sa, fa));
    const PRef<T>* eb = EndRefAt(sb, FracToT(sb, fb));
    return ea && eb && ea->NamesSamePnt(*eb) ? 0 : 2;
}

}  // namespace edgecut_detail

template <class T>
int32_t SegCutEdg<T>::IntersectLineSeg_leg(NewPntCnt& cnt, SegCutEdg& a, SegCutEdg& b, bool same,
                                           e_PAxis axis, T thresh, T mergeThresh) {
    using namespace edgecut_detail;
    if (a.seg == nullptr || b.seg == nullptr)
        return 0;
    const Seg& sa = *a.seg;
    const Seg& sb = *b.seg;
    T fa = 0, fb = 0;
    V3 p[4];
    const int how = LinesMeet(fa, fb, p, sa, sb, same, axis, thresh);
    if (how == 0)
        return 0;
    const V3 &a0 = p[0], &a1 = p[1], &b0 = p[2], &b1 = p[3];
    if (how == 1) {
        bool any = false;
        // End p of one line onto the other line q0-q1 (record dst).
        auto onto = [&](const V3& e, const PRef<T>& src, SegCutEdg& dst, const V3& q0, const V3& q1) {
            if (!IsEndOnto(e, q0, q1, thresh))
                return;
            CutT c;
            const T s = e.ProjEdge(c.pnt, q0, q1);
            c.t = FracToT(*dst.seg, s);
            CutT* r = dst.AddFootCutThresh(c, false, mergeThresh);
            if (r->shaPnt.index < 0 && src.pnt >= 0)
                r->shaPnt = ShaPnt{src.state, src.pnt};
            any = true;
        };
        onto(a0, sa.PC(0), b, b0, b1);
        onto(a1, sa.PC(1), b, b0, b1);
        onto(b0, sb.PC(0), a, a0, a1);
        onto(b1, sb.PC(1), a, a0, a1);
        return any ? 1 : 0;
    }
    const T tA = FracToT(sa, fa), tB = FracToT(sb, fb);
    CutT ca, cb;
    ca.t = tA;
    cb.t = tB;
    sa.CalcPnt(ca.pnt, tA);
    sb.CalcPnt(cb.pnt, tB);
    if (ca.pnt.Dist(cb.pnt) < thresh)
        cb.pnt = ca.pnt;
    CutT* ra = a.AddFootCutThresh(ca, false, mergeThresh);
    CutT* rb = b.AddFootCutThresh(cb, false, mergeThresh);
    return CutT::UnifyShaPnt(cnt, *ra, *rb) ? 1 : 0;
}

template <class T>
bool SegCutEdg<T>::IsLineSegCut(const Seg& a, const Seg& b, bool same, e_PAxis axis, T thresh) {
    using namespace edgecut_detail;
    T fa = 0, fb = 0;
    V3 p[4];
    const int how = LinesMeet(fa, fb, p, a, b, same, axis, thresh);
    if (how != 1)
        return how == 2;
    return IsEndOnto(p[0], p[2], p[3], thresh) || IsEndOnto(p[1], p[2], p[3], thresh) ||
           IsEndOnto(p[2], p[0], p[1], thresh) || IsEndOnto(p[3], p[0], p[1], thresh);
}
