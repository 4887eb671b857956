/*
 * Turns the positions held in PntTopo and EdgTopo into a segment of the chain and a reference
 * within it, and steps such positions along the curve. Pnt, PC, PM and the ShaP pair index the
 * chain unchecked, so their position must be in range; the accessors built on SegAt answer null, 0
 * or false when it gives no segment. The forward element walks share StepElem and differ only in
 * the count they supply per segment. Walks change the position in place and keep nothing in the
 * curve, so a do-while begun at edge 0, point 0 ends back there.
 */
#pragma once
// Curves: point and edge access, walks over points and edges, picks.
//
// A point of a curve is addressed per segment (edge = segment index, pnt =
// reference index within it), so a joint is named twice: as the last point
// of one segment and the first of the next.

#include "geometry/curve/CurPick.h"
#include "geometry/curve/NurbsCurve.h"

// ---- access

template <class T>
int BaseCurve<T>::Pnt(const PntTopo& t) const {
    return Seg()[t.edge]->Pnt(t.pnt);
}

template <class T>
const PRef<T>& BaseCurve<T>::PC(const PntTopo& t) const {
    return Seg()[t.edge]->PC(t.pnt);
}

template <class T>
PRef<T>& BaseCurve<T>::PM(const PntTopo& t) {
    return SegM()[t.edge]->PM(t.pnt);
}

template <class T>
PRef<T>& BaseCurve<T>::ChangePM(const PntTopo& t) {
    return PM(t);
}

// The two references of the point at t: the
// addressed one first, then the other reference of the same point across a
// joint, or the wrapped one of a closed single segment, or none.
template <class T>
ShaPRef<T, const PRef<T>> BaseCurve<T>::ShaPC(const PntTopo& t) const {
    const Chain& chain = Seg();
    const int n = chain.Count();
    const SegT* s = chain[t.edge];
    const int i = t.pnt;
    // The segment itself knows which of its references wrap. A single segment not marked closed
    // falls through instead, and its first and last references become each other's twin.
    if (closed && n == 1 && s->closed) {
        const auto pr = s->TpSPC(i);
        return {pr.first, pr.second};
    }
    if (i == 0 && (t.edge > 0 || closed)) {
        // Adding n keeps the index from going negative: edge 0 of 4 in a closed curve gives (0 - 1
        // + 4) % 4 = 3.
        const SegT* prev = chain[(t.edge - 1 + n) % n];
        return {&s->PC(0), &prev->PC(prev->Count() - 1)};
    }
    const int last = s->Count() - 1;
    // In an open chain of 3, the end of edge 2 fails 2 + 1 < 3 and gets no twin; closed, it pairs
    // with the start of edge 0.
    if (i == last && (closed || t.edge + 1 < n)) {
        const SegT* next = chain[(t.edge + 1) % n];
        return {&s->PC(last), &next->PC(0)};
    }
    return {&s->PC(i), nullptr};
}

template <class T>
ShaPRef<T, PRef<T>> BaseCurve<T>::ShaPM(const PntTopo& t) {
    Chain& chain = SegM();
    const int n = chain.Count();
    SegT* s = chain[t.edge];
    const int i = t.pnt;
    // The cases must stay in step with ShaPC, so that reading and writing find the same twin. A
    // joint is stored in both segments, so a caller that renumbers one reference must do the same
    // to the twin.
    if (closed && n == 1 && s->closed) {
        const auto pr = s->TpSPM(i);
        return {pr.first, pr.second};
    }
    if (i == 0 && (t.edge > 0 || closed)) {
        SegT* prev = chain[(t.edge - 1 + n) % n];
        return {&s->PM(0), &prev->PM(prev->Count() - 1)};
    }
    const int last = s->Count() - 1;
    if (i == last && (closed || t.edge + 1 < n)) {
        SegT* next = chain[(t.edge + 1) % n];
        return {&s->PM(last), &next->PM(0)};
    }
    return {&s->PM(i), nullptr};
}

template <class T>
int BaseCurve<T>::EdgCount(int) const {
    return SegCount();
}

template <class T>
int BaseCurve<T>::EdgPntTpCount(const EdgTopo& e) const {
    const SegT* s = SegAt(e.edge);
    return s ? s->TpCount() : 0;
}

template <class T>
const BaseSeg<T>* BaseCurve<T>::EdgSeg(const PntTopo& t) const {
    return SegAt(t.edge);
}

template <class T>
const BaseSeg<T>* BaseCurve<T>::EdgSeg(const EdgTopo& e) const {
    return SegAt(e.edge);
}

template <class T>
BaseSeg<T>* BaseCurve<T>::EdgSegM(const EdgTopo& e) {
    return SegAtM(e.edge);
}

template <class T>
BaseSeg<T>* BaseCurve<T>::CalcEtpSeg(const EdgTopo& e) const {
    const SegT* s = SegAt(e.edge);
    return s ? s->Clone() : nullptr;
}

template <class T>
BaseSeg<T>* BaseCurve<T>::CalcEtpSeg(const GeomPick<T>& pick) const {
    const SegT* s = SegAt(pick.EdgI());
    return s ? s->Clone() : nullptr;
}

template <class T>
bool BaseCurve<T>::IsPtOverlap(const PntTopo& t) const {
    const SegT* s = SegAt(t.edge);
    // With a TpCount of 4, points 0 to 3 answer false and point 4 answers true.
    return s && t.pnt >= s->TpCount();
}

// ---- walks; each answers false once it has wrapped back to the start

namespace curve_detail {

// Steps the point index through segment after segment, against the count
// that cnt(segment index) gives.
template <class T, class F>
bool StepElem(const BaseCurve<T>& c, PntTopo& t, F&& cnt) {
    const int n = c.SegCount();
    if (n == 0) {
        t.edge = 0;
        t.pnt = 0;
        return false;
    }
    // The range test on the edge comes first, so cnt is not called for a segment that does not
    // exist. Counts 3 and 2 give (0,0), (0,1), (0,2), (1,0), (1,1), then false at (0,0).
    if (t.edge >= 0 && t.edge < n && ++t.pnt < cnt(t.edge))
        return true;
    t.pnt = 0;
    // The next segment is entered at point 0 without asking its count, so a caller that may meet
    // an empty segment must test for it before reading. An edge of -1 becomes 0 here and counts as
    // a wrap.
    if (++t.edge < n && t.edge >= 1)
        return true;
    t.edge = 0;
    return false;
}

}  // namespace curve_detail

template <class T>
bool BaseCurve<T>::IterEdgPnt(PntTopo& t) const {
    const SegT* s = SegAt(t.edge);
    if (s && ++t.pnt < s->Count())
        return true;
    t.pnt = 0;
    return false;
}

template <class T>
bool BaseCurve<T>::IterTpEdgPnt(PntTopo& t) const {
    const SegT* s = SegAt(t.edge);
    if (s && ++t.pnt < s->TpCount())
        return true;
    t.pnt = 0;
    return false;
}

template <class T>
bool BaseCurve<T>::IterEdgPntRev(PntTopo& t) const {
    const SegT* s = SegAt(t.edge);
    if (!s) {
        t.pnt = 0;
        return false;
    }
    if (t.pnt > 0) {
        --t.pnt;
        return true;
    }
    // Wrapping backwards lands on the last point: with 4 references, point 0 goes to 3 and answers
    // false. A full backward walk therefore starts at the last point.
    t.pnt = s->Count() - 1;
    return false;
}

template <class T>
bool BaseCurve<T>::IterElemP(PntTopo& t) const {
    return IterElemEdgPnt(t);
}

template <class T>
bool BaseCurve<T>::IterElemEdgPnt(PntTopo& t) const {
    const Chain& c = Seg();
    // Counting every reference visits a joint twice, once from each of its segments.
    return curve_detail::StepElem(*this, t, [&](int e) { return c[e]->Count(); });
}

template <class T>
bool BaseCurve<T>::IterElemTpEdgPnt(PntTopo& t) const {
    const Chain& c = Seg();
    return curve_detail::StepElem(*this, t, [&](int e) { return c[e]->TpCount(); });
}

template <class T>
bool BaseCurve<T>::IterElemLpEdgPnt(PntTopo& t) const {
    const Chain& c = Seg();
    const int n = SegCount();
    // The flag is true only for the last segment of an open curve, whose end no following segment
    // repeats as its first point.
    return curve_detail::StepElem(*this, t, [&](int e) { return c[e]->LoopCount(!closed && e == n - 1); });
}

template <class T>
bool BaseCurve<T>::IterElemShaP(PntTopo& t) const {
    return IterElemLpEdgPnt(t);
}

template <class T>
bool BaseCurve<T>::IterElemEdgPntRev(PntTopo& t) const {
    const Chain& c = Seg();
    const int n = SegCount();
    if (n == 0) {
        t.edge = 0;
        t.pnt = 0;
        return false;
    }
    if (t.edge >= 0 && t.edge < n && t.pnt > 0) {
        --t.pnt;
        return true;
    }
    // Stepping back from point 0 enters the previous segment at its last reference, so this walk
    // also meets a joint twice.
    if (t.edge > 0 && t.edge < n) {
        --t.edge;
        t.pnt = c[t.edge]->Count() - 1;
        return true;
    }
    t.edge = n - 1;
    t.pnt = c[t.edge]->Count() - 1;
    return false;
}

template <class T>
bool BaseCurve<T>::IterElemUV(PntTopo&) const {
    // The position stays untouched, so a do-while over it runs its body once.
    return false;
}

template <class T>
bool BaseCurve<T>::IterElemEdgFwd(EdgTopo& e) const {
    if (++e.edge < SegCount() && e.edge >= 1)
        return true;
    e.edge = 0;
    return false;
}

template <class T>
bool BaseCurve<T>::IterElemEdgRev(EdgTopo& e) const {
    const int n = SegCount();
    if (e.edge > 0 && e.edge < n) {
        --e.edge;
        return true;
    }
    // An empty curve gets edge 0, not -1.
    e.edge = n > 0 ? n - 1 : 0;
    return false;
}

// ---- picks, owned by the caller

template <class T>
GeomPick<T>* BaseCurve<T>::CalcElemPick(int e) const {
    return new CurPick<T>(e, -1, -1, CurPick<T>::kUnsetT);
}

template <class T>
GeomPick<T>* BaseCurve<T>::CalcElemEdgPick(const EdgTopo& e) const {
    // The element number comes from e, not from elemIndex, so the caller must have filled it in.
    return new CurPick<T>(e.elem, e.edge, -1, CurPick<T>::kUnsetT);
}
