/*
 * Fills the per-segment records of a curve with cuts that come from crossings with another curve,
 * from equal arc lengths or from the caller. CutCurve works only through CutCurveRec, whose two
 * specialisations here forward to the record kinds. Records start null and are made by
 * CutSegDefer, which also links neighbours, so code that needs one asks there first. After cuts
 * are added, ReduceDupliciteStartEndCuts runs on the segments concerned, so a joint is not cut
 * from both sides.
 */
#pragma once
// Records, cuts and crossings of a whole curve. Included only by
// CutCurve.cpp.

#include "geometry/curve/BKnot.h"
#include "geometry/curve/segments/SegBox.h"
#include "geometry/curve/segments/SegCrop.h"
#include "geometry/curve/segments/SegDivLeg.h"
#include "geometry/base/DivideSegCuts.h"
#include "geometry/intersect/CutCurve.h"
#include "geometry/intersect/CutSegLegAdd.h"

namespace cutcurve_detail {

// The curve's box, from its segments when the cache is not set.
template <class T>
Box3<T> CurveBox(const BaseCurve<T>& c) {
    if (c.box.set)
        return c.box;
    // Stays unset when no segment has a box; CutCurveBB_leg then finds nothing to cross.
    Box3<T> b;
    for (int j = 0; j < c.SegCount(); ++j)
        if (const BaseSeg<T>* s = c.Seg()[j]) {
            const Box3<T> sb = SegBox(*s);
            if (sb.set) {
                b += sb.min;
                b += sb.max;
            }
        }
    return b;
}

template <class R>
bool FirstCutAtStart(const R* r) {
    // The cuts ascend in t, so only the first can lie at the start. The comparison is exact: a cut
    // merely close to the start does not count.
    return r != nullptr && r->cuts.Count() > 0 && r->cuts[0]->t == r->seg->StartT();
}
template <class R>
bool LastCutAtEnd(const R* r) {
    return r != nullptr && r->cuts.Count() > 0 && r->cuts.Last()->t == r->seg->EndT();
}

}  // namespace cutcurve_detail

// ---- the older records

template <class T>
CutSegLeg<T>* CutCurveRec<CutSegLeg<T>>::Make(const BaseSeg<T>& seg, R* prev, R* next) {
    return new R(seg, prev, next);
}

template <class T>
int CutCurveRec<CutSegLeg<T>>::Intersect(Container<Index>& list, R& a, R& b, bool same, e_PAxis axis,
                                         T thresh) {
    return a.IntersectSeg_leg(list, b, same, axis, thresh);
}

template <class T>
void CutCurveRec<CutSegLeg<T>>::AddCut(R& rec, const C& cut, T thresh) {
    rec.AddFootCutThresh(cut, false, thresh);
}

template <class T>
SegCutLeg<T> CutCurveRec<CutSegLeg<T>>::MakeCut(T t, const Vec3<T>& p) {
    return C(p, t);
}

template <class T>
Interval CutCurveRec<CutSegLeg<T>>::Divide(Container<BaseSeg<T>>& out, const R& rec, T /*thresh*/) {
    return rec.seg->DivideLegacy(out, rec.Cuts(), e_SegDivLeg_Kinks);
}

// ---- the edge cut records

template <class T>
SegCutEdg<T>* CutCurveRec<SegCutEdg<T>>::Make(const BaseSeg<T>& seg, R* prev, R* next) {
    return new R(&seg, prev, next);
}

template <class T>
int CutCurveRec<SegCutEdg<T>>::Intersect(NewPntCnt& cnt, R& a, R& b, bool same, e_PAxis axis, T thresh) {
    return R::IntersectSeg_leg(cnt, a, b, same, axis, thresh, thresh);
}

template <class T>
void CutCurveRec<SegCutEdg<T>>::AddCut(R& rec, const C& cut, T thresh) {
    rec.AddFootCutThresh(cut, false, thresh);
}

template <class T>
Cut<T, Vec3<T>> CutCurveRec<SegCutEdg<T>>::MakeCut(T t, const Vec3<T>& p) {
    // The fields not set here keep the defaults of Cut: orient -1 (unset), dist at its largest
    // value, no shared point and one hit.
    C c;
    c.t = t;
    c.pnt = p;
    return c;
}

template <class T>
Interval CutCurveRec<SegCutEdg<T>>::Divide(Container<BaseSeg<T>>& out, const R& rec, T thresh) {
    // The cuts are handed over through a view of the record's own list, and thresh is used here,
    // unlike in the older division.
    return DivideSegCutsFnc(out, *rec.seg, CutPtrList<C>{&rec.cuts}, e_SegDivMode_Pos, thresh);
}

// ---- the curve

template <class T, class R, class C, class N>
CutCurve<T, R, C, N>::CutCurve(const Curve& cur) : curve(cur) {
    // A null goes in for each segment, so a record's index is its segment's index from the start.
    const int n = cur.SegCount();
    records.ReAllocMem(n);
    for (int i = 0; i < n; ++i)
        records.Add(nullptr, n);
}

template <class T, class R, class C, class N>
R* CutCurve<T, R, C, N>::CutSegDefer(int i) {
    const int n = records.Count();
    const BaseSeg<T>* s = curve.SegAt(i);
    if (i < 0 || i >= n || s == nullptr)
        return nullptr;
    if (records[i] != nullptr)
        return records[i];
    const bool closed = curve.closed != 0;
    // On a closed curve the neighbours wrap round: with 4 segments, segment 0 has 3 before it and
    // 1 after it. On an open curve the outer ends have none. A neighbour not made yet is null here
    // and links itself when its turn comes.
    R* prev = i > 0 || closed ? records[(i - 1 + n) % n] : nullptr;
    R* next = i < n - 1 || closed ? records[(i + 1) % n] : nullptr;
    R* r = Ops::Make(*s, prev, next);
    records.items[i] = r;
    // A closed curve of one segment is its own neighbour.
    if (n == 1 && closed)
        r->prev = r->next = r;
    // A neighbour made earlier was given null for this side, so it must be told of the new record
    // to keep the links mutual.
    if (prev != nullptr)
        prev->next = r;
    if (next != nullptr)
        next->prev = r;
    return r;
}

template <class T, class R, class C, class N>
void CutCurve<T, R, C, N>::AddFootCutThresh(const C& cut, int i, T thresh) {
    const BaseSeg<T>* s = curve.SegAt(i);
    if (s == nullptr)
        return;
    const BKnot<T>& k = s->Knot();
    // The valid range runs from knot p to knot Count - 1 - p. A cubic with 8 knots gives k[3] to
    // k[4]. The first two tests keep both indices in order before they are read, and the negated
    // range test also refuses a NaN parameter.
    const int p = k.p, hi = k.Count() - 1 - k.p;
    if (p < 0 || hi < p || !(cut.t >= k[p] && cut.t <= k[hi]))
        return;
    R* r = CutSegDefer(i);
    if (r == nullptr)
        return;
    Ops::AddCut(*r, cut, thresh);
    ReduceDupliciteStartEndCuts(i);
}

template <class T, class R, class C, class N>
bool CutCurve<T, R, C, N>::ReduceDupliciteStartEndCuts(int i) {
    using namespace cutcurve_detail;
    // Record, not CutSegDefer: looking for duplicates must not make records. Segments closed in
    // themselves are left as they are.
    R* r = Record(i);
    if (r == nullptr || r->cuts.Count() == 0 || r->seg->closed)
        return false;
    const int n = records.Count();
    const bool closed = curve.closed != 0;
    if (FirstCutAtStart(r)) {
        // An open curve's first segment loses its start cut outright, and the short circuit keeps
        // the wrapped index from being used. Elsewhere the cut goes only if the previous segment
        // also has one at its end; on a closed curve of 3, segment 0 looks at segment 2.
        if ((i > 0 || closed) == false || LastCutAtEnd(Record((i - 1 + n) % n))) {
            DeleteItemInCont(r->cuts.items, r->cuts.count, 0);
            return true;
        }
    }
    if (LastCutAtEnd(r)) {
        // The mirror case at the end, reached only when the start gave nothing up, which keeps it
        // to one removal per call.
        if ((i < n - 1 || closed) == false || FirstCutAtStart(Record((i + 1) % n))) {
            DeleteItemInCont(r->cuts.items, r->cuts.count, r->cuts.Count() - 1);
            return true;
        }
    }
    return false;
}

template <class T, class R, class C, class N>
void CutCurve<T, R, C, N>::CutCurveBB_leg(N& cnt, CutCurve& other, e_PAxis axis, T thresh) {
    const Box3<T> ba = cutcurve_detail::CurveBox(curve), bb = cutcurve_detail::CurveBox(other.curve);
    if (!ba.set || !bb.set || !ba.IsBoxOverlap(bb, axis, thresh))
        return;
    // Tells that the curve is met with itself, by address; it does not mean that j equals k.
    const bool same = &curve == &other.curve;
    const int na = curve.SegCount(), nb = other.curve.SegCount();
    ObjectArray<Box3<T>> boxB;
    boxB.ReAlloc(nb);
    // The other curve's boxes are worked out once, since every segment of this curve is tested
    // against them. A null segment gets an unset box and is passed over below.
    for (int k = 0; k < nb; ++k)
        boxB[k] = other.curve.Seg()[k] ? SegBox(*other.curve.Seg()[k]) : Box3<T>();
    for (int j = 0; j < na; ++j) {
        const BaseSeg<T>* sj = curve.Seg()[j];
        if (sj == nullptr)
            continue;
        const Box3<T> bj = SegBox(*sj);
        for (int k = 0; k < nb; ++k) {
            if (!bj.set || !boxB[k].set || !bj.IsBoxOverlap(boxB[k], axis, thresh))
                continue;
            // Records are made only after the boxes overlap, so segments that meet nothing keep a
            // null slot.
            R* rj = CutSegDefer(j);
            R* rk = other.CutSegDefer(k);
            if (rj == nullptr || rk == nullptr)
                continue;
            Ops::Intersect(cnt, *rj, *rk, same, axis, thresh);
            // Done after each pair, on both curves, before the next crossing adds to the same
            // records.
            ReduceDupliciteStartEndCuts(j);
            other.ReduceDupliciteStartEndCuts(k);
        }
    }
}

template <class T, class R, class C, class N>
void CutCurve<T, R, C, N>::AddSubdivideCuts(int n, T thresh) {
    if (n <= 1)
        return;
    const Container<BaseSeg<T>>& chain = curve.Seg();
    // A missing segment breaks the chain that arc length is measured along, so nothing is added,
    // not even the cuts before the gap.
    for (int j = 0; j < chain.Count(); ++j)
        if (chain[j] == nullptr)
            return;
    const T len = curve.CalcLength();
    // A curve of no length has no parts to measure.
    if (!(len > T(0)))
        return;
    // A length of 12 with n = 4 gives a step of 3 and cuts at 3, 6 and 9. Each distance is k times
    // the step rather than a running sum, so rounding does not build up.
    const T step = len / T(n);
    for (int k = 1; k < n; ++k) {
        int si = -1;
        T t = 0;
        BaseSeg<T>::CalcLengthSegISegT(chain, si, t, T(k) * step, nullptr);
        // No segment was found for this distance; that one cut is left out and the others still go
        // in.
        if (si < 0)
            continue;
        V3 p;
        chain[si]->CalcPnt(p, t);
        AddFootCutThresh(Ops::MakeCut(t, p), si, thresh);
    }
}
