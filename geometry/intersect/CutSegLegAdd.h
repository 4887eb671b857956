#pragma once
// The older segment cut record: making it, adding cuts, reversing.
// Included only by CutSegLeg.cpp.

#include <cmath>

#include "foundation/VecNear.h"
#include "geometry/curve/segments/SegBox.h"
#include "geometry/intersect/CutSegLeg.h"

template <class T>
CutSegLeg<T>::CutSegLeg(const Seg& s, CutSegLeg* prevRec, CutSegLeg* nextRec)
    : seg(&s), prev(prevRec), next(nextRec) {
    Alloc();
    if (s.bubble.IsActive())
        bound = s.bubble;
    else
        bound.SetBoxPersp(SegBox(s));
}

template <class T>
CutSegLeg<T>::CutSegLeg(const Seg& s, e_PAxis axis) : seg(&s) {
    Alloc();
    // The record keeps its own bubble: the segment's cache belongs to the
    // segment, which the record only reads.
    if (s.bubble.IsActive() && s.bubble.axis == (IsPAxisView(axis) ? axis : e_PAxis_Persp))
        bound = s.bubble;
    else
        bound.SetBox(SegBox(s), axis);
}

template <class T>
void CutSegLeg<T>::Alloc() {
    isoRanges.Reset();
    if (seg->Count() >= 2)
        seg->CalcIsoRangesT(isoRanges, false);
    const int n = isoRanges.Count();
    bubbles.Reset();
    bubbles.ReAllocMem(n);
    for (int i = 0; i < n; ++i)
        bubbles.Add(new DynamicArray<Bubble>, n);
    radii.ReAlloc(n);
    for (int i = 0; i < n; ++i)
        radii[i] = T(0);
}

template <class T>
int CutSegLeg<T>::AddFootCutThresh(const CutT& c, bool /*flag*/, T thresh) {
    V3 p;
    if (c.HasPnt())
        p = *c.pnt;
    else
        seg->CalcPnt(p, c.t);
    if (thresh > T(0) && seg->Count() >= 2) {
        V3 s, e;
        seg->CalcStartPos(s);
        seg->CalcEndPos(e);
        const T ts = StartT(), te = EndT();
        if (IsNearEach(p, s, thresh)) {
            if (cuts.Count() > 0 && cuts[0]->t == ts)
                return 0;
            cuts.items = InsertItemToCont(cuts.items, cuts.count, cuts.capacity, new CutT(s, ts), 0, 16);
            return 0;
        }
        if (IsNearEach(p, e, thresh)) {
            if (cuts.Count() > 0 && cuts.Last()->t == te)
                return cuts.Count() - 1;
            cuts.Add(new CutT(e, te), 16);
            return cuts.Count() - 1;
        }
    }
    // The cuts run in order of t: the place by halving, and only the cuts
    // within kMergeT in t are candidates, so that adding n cuts costs about
    // n log n (the end when they come in order).
    int at = cuts.Count();
    if (at > 0 && !(cuts.Last()->t < c.t)) {
        int lo = 0, hi = at;
        while (lo < hi) {
            const int mid = lo + (hi - lo) / 2;
            if (cuts[mid]->t < c.t)
                lo = mid + 1;
            else
                hi = mid;
        }
        at = lo;
    }
    if (thresh > T(0) && seg->Count() >= 2) {
        int k = at;
        while (k > 0 && c.t - cuts[k - 1]->t < kMergeT)
            --k;
        for (; k < cuts.Count() && cuts[k]->t - c.t < kMergeT; ++k) {
            const CutT& o = *cuts[k];
            if (o.HasPnt() && IsNearEach(*o.pnt, p, thresh) && std::abs(o.t - c.t) < kMergeT)
                return k;
        }
    }
    CutT* n = new CutT(c);
    if (!c.HasPnt())
        n->pnt.MoveObj(new V3(p));
    // The table doubles when full: grown by a fixed step, n cuts would copy
    // it about n / 16 times.
    const unsigned step = cuts.Count() > 16 ? unsigned(cuts.Count()) : 16u;
    cuts.items = InsertItemToCont(cuts.items, cuts.count, cuts.capacity, n, at, step);
    return at;
}

template <class T>
int CutSegLeg<T>::AddCutThresh(T t, T thresh) {
    V3 p;
    seg->CalcPnt(p, t);
    return AddFootCutThresh(CutT(p, t), false, thresh);
}

template <class T>
void CutSegLeg<T>::Reverse() {
    Alloc();
    cuts.Reverse();
    const T sum = StartT() + EndT();
    for (int k = 0; k < cuts.Count(); ++k)
        cuts[k]->t = sum - cuts[k]->t;
}

template <class T>
void CutSegLeg<T>::CalcUk(DynamicArray<T>& out) const {
    out.ReAlloc(cuts.Count());
    for (int k = 0; k < cuts.Count(); ++k)
        out[k] = cuts[k]->t;
}

template <class T>
void CutSegLeg<T>::UnifyLink(IndexList& list, CutT& a, CutT& b) {
    if (&a != &b)
        SSlave<Index>::UnifyLegacy(a.link, b.link);
    if (!a.link.IsNull())
        return;
    Index* x = new Index(-1);
    list.Add(x, 16);
    a.link = x;
    b.link = x;
}
