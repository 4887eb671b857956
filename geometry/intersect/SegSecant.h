#pragma once
// Two edge cut records met by the secant solver: straight pairs in closed
// form, curved ones piece by piece over their chord trees. Body header:
// included by SegCutEdg.cpp and SegCutEdgFloat.cpp only.

#include "geometry/intersect/EdgeCutLines.h"
#include "geometry/intersect/SegCutEdg.h"

template <class T>
int32_t SegCutEdg<T>::IntersectSegSecant(NewPntCnt& cnt, Base& otherBase, T thresh, DebugT* /*debug*/) {
    auto* po = dynamic_cast<SegCutEdg*>(&otherBase);
    if (po == nullptr || seg == nullptr || po->seg == nullptr)
        return 0;
    SegCutEdg& other = *po;
    const int32_t before = cnt.Count();
    const bool self = &other == this;
    auto add = [&](CutT& ca, CutT& cb) {
        CutT* ra = this->AddFootCutThresh(ca, self, thresh);
        CutT* rb = other.AddFootCutThresh(cb, self, thresh);
        CutT::UnifyShaPnt(cnt, *ra, *rb);
    };
    if (seg->Count() == 2 && other.seg->Count() == 2) {
        V3 p0, p1, q0, q1;
        FirstCp(p0);
        LastCp(p1);
        other.FirstCp(q0);
        other.LastCp(q1);
        const V3 d1 = p1 - p0, d2 = q1 - q0;
        T s = 0, u = 0;
        if (!CalcSlopeIntersect(s, p0, d1, u, q0, d2))
            return 0;
        auto snap = [thresh](T& f, const V3& o, const V3& d, const V3& e0, const V3& e1) {
            if (Base::IsNearPnt(o + d * f, e0, thresh))
                f = 0;
            if (Base::IsNearPnt(o + d * f, e1, thresh))
                f = 1;
        };
        snap(s, p0, d1, p0, p1);
        snap(u, q0, d2, q0, q1);
        if (s < 0 || s > 1 || u < 0 || u > 1)
            return 0;
        CutT ca, cb;
        ca.pnt = p0 + d1 * s;
        cb.pnt = q0 + d2 * u;
        // Lines that pass each other farther apart than thresh do not meet.
        if (!(ca.pnt.Dist(cb.pnt) < thresh))
            return 0;
        // Fractions become parameters of the segments' own ranges.
        ca.t = FracToT(*seg, s);
        cb.t = FracToT(*other.seg, u);
        ca.dist = cb.dist = 0;
        add(ca, cb);
        return cnt.Count() - before;
    }
    return cnt.Count() - before;
}
