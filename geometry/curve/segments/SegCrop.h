// Definitions of the BaseSeg members declared in BaseSegCrop.inc.
#pragma once

#include <cmath>
#include <memory>

#include "foundation/VecNear.h"
#include "geometry/base/RemEdgTopo.h"
#include "geometry/curve/segments/BaseSeg.h"
#include "geometry/curve/segments/LineSegment.h"
#include "geometry/curve/segments/SegKinkPieces.h"
#include "geometry/curve/segments/SplineEval.h"

namespace segcrop_detail {

// Length of the control polygon.
template <class T>
T PolygonLength(const BaseSeg<T>& s) {
    // Stays zero for an empty segment and for a single control point, so the minimum-length test
    // in CloneCropKinks turns both away. Points (0,0,0), (3,4,0), (3,4,5) give 5 + 5 = 10.
    T l = T(0);
    Vec3<T> a, b;
    if (s.Count() > 0)
        s.CalcCp(a, 0);
    for (int i = 1; i < s.Count(); ++i) {
        s.CalcCp(b, i);
        l += a.Dist(b);
        a = b;
    }
    return l;
}

// Gives reference r the state and index of a shared point.
template <class T>
void TakeShaPnt(PRef<T>& r, const ShaPnt& s) {
    // Only the identity is written; the position stays as it was, so the reference must already
    // lie on the shared point.
    r.state = s.kind;
    r.pnt = s.index;
}

// Numbers one joint: a's last and b's first reference take a fresh point.
template <class T>
void NumberJoint(NewPntCnt& cnt, BaseSeg<T>& a, BaseSeg<T>& b) {
    // One Take serves both references, which is what makes them one joint. A negative number is
    // still written to both sides, but their states are then left alone. a and b may be the same
    // segment: a ring of one piece gets its own last and first reference joined.
    const int32_t k = cnt.Take();
    PRef<T>& ra = a.PM(a.Count() - 1);
    PRef<T>& rb = b.PM(0);
    ra.pnt = rb.pnt = k;
    if (k >= 0)
        ra.state = rb.state = 3;
}

}  // namespace segcrop_detail

// ---------------------------------------------------------------------------
// Kinks, crops and divisions.

namespace segcrop_detail {

// A closed copy starts at its first run of p + 1 equal knots.
template <class T>
void TurnToFirstKink(BaseSeg<T>& s) {
    // rs is the start of the current run of equal knots and i - rs + 1 its length so far. With p =
    // 2 and knots 0, 1, 2, 2, 2, 3 the run starting at 2 reaches length 3 at i = 4, so found = 2.
    // Without such a run found stays -1, and that value goes to ShiftClosed.
    const BKnot<T>& k = s.Knot();
    const int m = k.Count(), p = k.p;
    int rs = 0, found = -1;
    for (int i = 0; i < m && found < 0; ++i) {
        if (i > rs && !(k[i] == k[rs]))
            rs = i;
        if (i - rs + 1 == p + 1)
            found = rs;
    }
    s.ShiftClosed(found);
}

// A clone of seg with the knots calc(knot, list) lists inserted; a closed
// one turned to start at its first kink.
template <class T, class Calc>
BaseSeg<T>* CloneWithKinks(const BaseSeg<T>& seg, Calc calc) {
    // The clone is held by a unique_ptr while it is edited and is handed over by release at the
    // end, so the caller owns the result.
    std::unique_ptr<BaseSeg<T>> s(seg.Clone());
    if (!s)
        return nullptr;
    {
        // The inner block keeps the scoped buffer only for the knot work. An empty list skips the
        // insertion, but a closed clone is still turned afterwards.
        auto sl = BaseSeg<T>::TBuff_GetScopeSL();
        DynamicArray<T>& kt = sl->buff;
        kt.Reset();
        calc(s->Knot(), kt);
        if (kt.Count() > 0)
            s->InsertKnot(kt);
    }
    if (seg.closed)
        TurnToFirstKink(*s);
    return s.release();
}

// f(t, point) for each parameter of ts, through an evaluator prepared once
// when the parameters outnumber twice the control points (below that its
// building costs more than it saves); the same bits either way.
template <class T, class F>
void ForPnts(const BaseSeg<T>& seg, const DynamicArray<T>& ts, F&& f) {
    // A generic lambda, so one loop serves both the prepared evaluator and the segment itself; all
    // it asks of either is CalcPnt.
    const auto each = [&](const auto& ev) {
        for (int j = 0; j < ts.Count(); ++j) {
            Vec3<T> p;
            ev.CalcPnt(p, ts[j]);
            f(ts[j], p);
        }
    };
    // With 4 control points, 9 parameters go through the evaluator and 8 are evaluated directly.
    if (ts.Count() > 2 * seg.Count())
        each(SplineEval<T>(seg));
    else
        each(seg);
}

// The basis-peak parameters of seg with n pieces between neighbours, each
// given with its point to at(t, point, g), g the room an output list grows
// by.
template <class T, class At>
void For5IsoT(const BaseSeg<T>& seg, int n, e_IsoRange range, int step, At at) {
    // The parameters live in a borrowed scope buffer that stays in use while the callbacks run.
    auto sl = BaseSeg<T>::TBuff_GetScopeSL();
    DynamicArray<T>& ts = sl->buff;
    seg.Knot().Calc5IsoT(ts, n, seg.closed != 0, range);
    // The growth room is at least the number of samples: step 2 with 7 samples gives 7, so one
    // enlargement of the output can take the whole segment.
    const int g = step > ts.Count() ? step : ts.Count();
    ForPnts(seg, ts, [&](T t, const Vec3<T>& p) { at(t, p, g); });
}

}  // namespace segcrop_detail

// Gives a new segment, owned by the caller, with the knots inserted that CalcKinksKnots lists for
// a and b. CloneCropSpline uses it to prepare the places where CloneCropKinks then cuts.
template <class T>
BaseSeg<T>* BaseSeg<T>::CloneInsertKinks(T a, T b) const {
    return segcrop_detail::CloneWithKinks(
        *this, [&](const BKnot<T>& k, DynamicArray<T>& kt) { k.CalcKinksKnots(kt, a, b); });
}

// The same for a whole list of parameters; CloneDivTDirtyPnt cuts the result into its pieces.
template <class T>
BaseSeg<T>* BaseSeg<T>::CloneInsertKinks(const DynamicArray<T>& ts) const {
    return segcrop_detail::CloneWithKinks(
        *this, [&](const BKnot<T>& k, DynamicArray<T>& kt) { k.CalcKinksKnots(kt, ts); });
}

// Cuts out the part between two kinks that must already be in the knot vector: a and b are looked
// up as knots, and a failed lookup gives null. Nothing is inserted here. The caller owns the
// piece.
template <class T>
BaseSeg<T>* BaseSeg<T>::CloneCropKinks(T a, T b, const ShaPnt* s0, const ShaPnt* s1) const {
    // The length test is written negated so that a NaN length is refused along with a too short
    // one.
    if (a == b || !(segcrop_detail::PolygonLength(*this) >= T(1e-10)))
        return nullptr;
    const BKnot<T>& k = Knot();
    const int p = k.p;
    const int ia = k.FindBinTree(a), ib = k.FindBinTree(b);
    if (ia < 0 || ib < 0)
        return nullptr;
    const Interval ra = ArrayFindNeighbourRedundantIntr(k, ia);
    // A run may hold more than p + 1 equal knots; the piece then starts at the last p + 1 of them
    // and ends at the first run position of b, leaving the surplus outside. With p = 3, a run
    // starting at 4 with 6 knots gives f = 4 + 6 - 4 = 6, one with 4 knots gives f = 4.
    const int f = ra.count > p + 1 ? ra.start + ra.count - (p + 1) : ra.start;
    const int e = ArrayFindNeighbourRedundantIntr(k, ib).start;
    Seg* r = segkinks_detail::CutPiece(*this, f, e);
    if (!r)
        return nullptr;
    // Read from the source segment, not from the piece: the ends of a closed or locked source are
    // not handed on as ends of the crop.
    const bool keepEnds = !IsLocked() && !closed;
    PRef<T>& r0 = r->PM(0);
    // Any identity the piece brought along is dropped first. After that a shared point given by
    // the caller wins, and otherwise an end that coincides with the source's own end takes over
    // that reference.
    if (r0.pnt != -1)
        r0.state = r0.pnt = -1;
    if (s0)
        segcrop_detail::TakeShaPnt(r0, *s0);
    else if (a == StartT() && keepEnds)
        r0.Copy(PC(0));
    PRef<T>& r1 = r->PM(r->Count() - 1);
    if (r1.pnt != -1)
        r1.state = r1.pnt = -1;
    if (s1)
        segcrop_detail::TakeShaPnt(r1, *s1);
    else if (b == EndT() && keepEnds)
        r1.Copy(PC(Count() - 1));
    r->RefreshBox();
    return r;
}

// The last argument is the run count from which pieces are cut. With 3 a clamped segment without
// inner kinks yields nothing, while CloneDivTDirtyPnt passes 2 to get such a segment as one piece.
template <class T>
int BaseSeg<T>::CloneExplodeKinks(Container<Seg>& out) const {
    // Two runs are the clamped ends: no inner kink, nothing to cut.
    return segkinks_detail::ExplodeRuns(*this, out, 3);
}

// Keeps one side of t: keep 1 gives the part from the start up to t, any other value the part from
// t to the end. p is the shared point for the cut end and may be null.
template <class T>
BaseSeg<T>* BaseSeg<T>::CloneCrop(T t, const ShaPnt* p, e_FwdRev keep, T tol) const {
    if (Count() < 1)
        return nullptr;
    // The kept end stays on its stored point; a closed segment's ends are
    // no joint, so its crop starts fresh there.
    const PRef<T>& r = keep == 1 ? PC(0) : PC(Count() - 1);
    // own lives on this stack frame, and end may point to it, so the pointer holds only for the
    // nested CloneCrop call.
    const ShaPnt own{r.state, r.pnt};
    const ShaPnt* end = !closed && r.pnt >= 0 ? &own : nullptr;
    if (keep == 1)
        return CloneCrop(StartT(), t, end, p, tol);
    return CloneCrop(t, EndT(), p, end, tol);
}

// Crops to the range from a to b after limiting both to the segment's own range. Gives null when
// the range is empty or the two cut points fall together within tol; otherwise the caller owns the
// result. The work is done in two steps: insert kinks at both parameters, then cut between them.
template <class T>
BaseSeg<T>* BaseSeg<T>::CloneCropSpline(T a, T b, const ShaPnt* s0, const ShaPnt* s1, T tol) const {
    const T ts = StartT(), te = EndT();
    if (a < ts)
        a = ts;
    if (b > te)
        b = te;
    // The whole range is tested before the nearness of the end points, because the ends of a
    // closed segment coincide and it would otherwise be refused. On a range from 0 to 1, a = -0.5
    // and b = 2 are limited to 0 and 1 and end up here.
    if (a == ts && b == te) {
        Seg* c = Clone();
        if (c && c->Count() > 0) {
            if (s0)
                segcrop_detail::TakeShaPnt(c->PM(0), *s0);
            if (s1)
                segcrop_detail::TakeShaPnt(c->PM(c->Count() - 1), *s1);
        }
        return c;
    }
    // A NaN parameter passes both limits above unchanged, since its comparisons are false, and is
    // stopped by this negated test.
    if (!(a < b))
        return nullptr;
    V3 pa, pb;
    CalcPnt(pa, a);
    CalcPnt(pb, b);
    if (IsNearEach(pa, pb, tol))
        return nullptr;
    // CloneCropKinks finds its cuts by looking up knots, so both parameters have to become kinks
    // first. The intermediate clone is freed on return.
    std::unique_ptr<Seg> k(CloneInsertKinks(a, b));
    if (!k)
        return nullptr;
    return k->CloneCropKinks(a, b, s0, s1);
}

// Appends to out the part of the chain between the lengths l0 and l1, measured from the chain's
// start. The chain itself is not changed. False means that nothing was appended.
template <class T>
bool BaseSeg<T>::CloneCropCur(Container<Seg>& out, const Container<Seg>& chain, T l0, T l1, T tol) {
    T L = T(0);
    for (int j = 0; j < chain.Count(); ++j)
        L += chain[j]->CalcLength();
    // Refuses ranges that would leave no more than tol of curve. With a total of 10 and tol =
    // 0.01, l0 = 9.995 is refused because it is not below 9.99. The negated form also refuses NaN
    // bounds.
    if (!(l1 > tol) || L == T(0) || !(l0 < L - tol) || !(l0 < l1 - tol))
        return false;
    int i0 = -1, i1 = -1;
    T t0 = T(0), t1 = T(0);
    // Turns each length into a segment and a parameter on it. For segment lengths 4, 3, 5 with l0
    // = 2 and l1 = 9, the first call stops in segment 0 at length 2 and the second in segment 2 at
    // 9 - 4 - 3 = 2.
    CalcLengthSegISegT(chain, i0, t0, l0, nullptr);
    CalcLengthSegISegT(chain, i1, t1, l1, nullptr);
    if (i0 < 0 || i1 < 0)
        return false;
    const int first = out.Count();
    const int step = i1 - i0 + 1;
    // A crop that yields nothing (a length exactly on a segment end) leaves
    // no empty entry behind.
    auto add = [&](Seg* s) {
        if (s)
            out.Add(s, step);
    };
    if (i0 == i1) {
        add(chain[i0]->CloneCrop(t0, t1, nullptr, nullptr, tol));
    } else {
        // Across several segments the first is kept from t0 to its end, those between are cloned
        // whole without point identity, and the last is kept from its start to t1.
        add(chain[i0]->CloneCrop(t0, chain[i0]->EndT(), nullptr, nullptr, tol));
        for (int j = i0 + 1; j < i1; ++j)
            add(chain[j]->CloneNoPnt());
        add(chain[i1]->CloneCrop(chain[i1]->StartT(), t1, nullptr, nullptr, tol));
    }
    return out.Count() > first;
}

// Divides the segment at the parameters ts and appends the pieces to out; the result is their
// interval in out. The order of work matters: cut, copy the id, number the joints, and only then
// treat the remaining points. ts is used in the order given.
template <class T>
Interval BaseSeg<T>::CloneDivTDirtyPnt(Container<Seg>& out, NewPntCnt& cnt, const DynamicArray<T>& ts,
                                       int step) const {
    const int s = out.Count();
    // Without cuts the whole segment is given as one clone.
    if (ts.Count() == 0) {
        Seg* c = Clone();
        if (!c)
            return Interval(s, 0);
        c->DirtyPnt();
        out.Add(c, step);
        return Interval(s, 1);
    }
    // A two-point segment is divided directly into lines: n parameters give n + 1 pieces. With
    // 0.25 and 0.5 they run from the start to 0.25, from 0.25 to 0.5 and from 0.5 to the end. The
    // outer ends copy the source references; the inner ones are made from positions alone and get
    // their shared numbers below.
    if (Count() == 2) {
        const int n = ts.Count();
        for (int j = 0; j <= n; ++j) {
            PntPos<T> a, b;
            if (j > 0) {
                V3 p;
                CalcPnt(p, ts[j - 1]);
                a.AllocCp(p);
            } else {
                a.Copy(PC(0));
            }
            if (j < n) {
                V3 p;
                CalcPnt(p, ts[j]);
                b.AllocCp(p);
            } else {
                b.Copy(PC(1));
            }
            out.Add(new LineSegment<T>(a, b, *this), step);
        }
    } else {
        std::unique_ptr<Seg> k(CloneInsertKinks(ts));
        if (!k)
            return Interval(s, 0);
        // A single kink of a closed segment, or cuts only on the ends of an
        // open one, give one piece between the two end kinks; a segment
        // without even those is kept whole rather than dropped.
        if (segkinks_detail::ExplodeRuns(*k, out, 2) == 0)
            out.Add(k.release(), step);
    }
    const int e = out.Count();
    for (int j = s; j < e; ++j)
        out[j]->uniqId = uniqId;
    // Neighbouring pieces get one fresh point per joint, so they stay connected by index and not
    // only by position.
    for (int j = s; j + 1 < e; ++j)
        segcrop_detail::NumberJoint(cnt, *out[j], *out[j + 1]);
    // A ring also needs the joint between its last and first piece. Three pieces of a closed
    // segment thus take three numbers, those of an open, unlocked one two.
    if (e > s && (IsLocked() || closed))
        segcrop_detail::NumberJoint(cnt, *out[e - 1], *out[s]);
    // Runs after the joints are numbered, so it sees the joint references in their final state.
    for (int j = s; j < e; ++j)
        out[j]->DirtyNonRemapPnt();
    return Interval(s, e - s);
}

// Divides into n pieces of equal length by computing the cut parameters and passing them to
// CloneDivTDirtyPnt. With n at or below zero the list stays empty and the segment is cloned whole.
template <class T>
Interval BaseSeg<T>::CloneDivCntDirtyPnt(Container<Seg>& out, NewPntCnt& cnt, int n, T /*tol*/,
                                         int step) const {
    DynamicArray<T> ts;
    if (n > 0) {
        const T L = CalcLength();
        // A ring needs n cuts for n pieces, an open segment n - 1. For n = 4 and length 8, a
        // closed segment is cut at lengths 0, 2, 4, 6 and an open one at 2, 4, 6.
        const int j0 = closed ? 0 : 1;
        ts.ReAllocMem(n);
        for (int j = j0; j < n; ++j) {
            // A length that is zero or NaN cannot be divided, so the cuts are then spaced evenly
            // in parameter.
            if (L > T(0))
                ts.Add(CalcLengthT(T(j) * (L / T(n))), n);
            else
                ts.Add(StartT() + T(j) * ((EndT() - StartT()) / T(n)), n);
        }
    }
    return CloneDivTDirtyPnt(out, cnt, ts, step);
}

// Direction 0 gives the clone as it runs and 1 gives it reversed; other values give null. The
// caller owns the clone.
template <class T>
BaseSeg<T>* BaseSeg<T>::CloneDirtyPnt(e_FwdRev dir) const {
    if (dir != 0 && dir != 1)
        return nullptr;
    Seg* c = Clone();
    if (!c)
        return nullptr;
    if (dir == 1)
        c->Reverse();
    c->DirtyPnt();
    return c;
}

// ---------------------------------------------------------------------------
// Iso parameters and division points.

template <class T>
T BaseSeg<T>::CalcFastIsoT(int i) const {
    // A line runs from parameter 0 to 1, so the index of an end is already its parameter.
    if (SegType() == e_SegType_Line)
        return T(i);
    const BKnot<T>& k = Knot();
    // On a ring index 0 is replaced by the number of distinct control points. A cubic ring of 5
    // points holds 8 control points and 12 knots, which gives 12 - 6 - 1 = 5.
    if (closed && i == 0)
        i = k.Count() - 2 * k.p - 1;
    return k.CalcFastIsoOpenT(i);
}

// Two-point segments need no iteration: index 0 is the start, and every other index gives the end
// parameter 1.
template <class T>
T BaseSeg<T>::CalcNewtonIsoT(int i) const {
    if (Count() == 2)
        return i == 0 ? T(0) : T(1);
    return Knot().CalcNewtonIsoT(i, closed != 0);
}

template <class T>
T BaseSeg<T>::Calc5IsoT(int i) const {
    if (Count() == 2)
        return i == 0 ? T(0) : T(1);
    const BKnot<T>& k = Knot();
    return k.CalcValidT(k.Iter5IsoT(i, closed != 0), closed != 0);
}

// Appends to out. A line has the single range from 0 to 1, and reversed makes no difference to it.
template <class T>
void BaseSeg<T>::CalcIsoRangesT(DynamicArray<Range<T>>& out, bool reversed) const {
    if (SegType() == e_SegType_Line) {
        out.Add(Range<T>(T(0), T(1)), 1);
        return;
    }
    Knot().LegacyIsoRangesT(out, reversed);
}

// A line needs no inner division, so n is ignored there and out, emptied first, receives the start
// and, unless noEnd is set, the end. noEnd lets a caller leave a joint to the following segment.
template <class T>
void BaseSeg<T>::CalcNewtonIsoDivT(DynamicArray<T>& out, int n, bool noEnd) const {
    if (SegType() == e_SegType_Line) {
        out.Reset();
        out.Add(T(0), 2);
        if (!noEnd)
            out.Add(T(1), 2);
        return;
    }
    Knot().CalcNewtonIsoT(out, n, closed != 0, noEnd ? 1 : 0);
}

// Appends points and returns how many came from this segment, not the total in out.
template <class T>
int BaseSeg<T>::CalcNewtonDivPos(DynamicArray<V3>& out, int n, bool noEnd) const {
    if (SegType() == e_SegType_Line) {
        V3 p;
        CalcCp(p, 0);
        out.Add(p, 2);
        if (noEnd)
            return 1;
        CalcCp(p, 1);
        out.Add(p, 2);
        return 2;
    }
    auto sl = TBuff_GetScopeSL();
    DynamicArray<T>& ts = sl->buff;
    ts.Reset();
    CalcNewtonIsoDivT(ts, n, noEnd);
    // The room asked for equals the points already present, so the list roughly doubles when it
    // has to grow; 1 covers the empty list.
    segcrop_detail::ForPnts(*this, ts,
                            [&](T, const V3& p) { out.Add(p, out.Count() > 0 ? out.Count() : 1); });
    return ts.Count();
}

// For two control points the range values 0 and 2 give both ends, and other values give only the
// start. The segment index is not needed in this form, which returns bare points.
template <class T>
void BaseSeg<T>::Calc5IsoDivPoints(DynamicArray<V3>& out, int /*segI*/, int n, e_IsoRange range,
                                   int step) const {
    if (Count() == 2) {
        V3 p;
        CalcCp(p, 0);
        out.Add(p, step);
        if (range == 0 || range == 2) {
            CalcCp(p, 1);
            out.Add(p, step);
        }
        return;
    }
    segcrop_detail::For5IsoT(*this, n, range, step, [&](T, const V3& p, int g) { out.Add(p, g); });
}

// The same samples as in the point form, but each record also carries the segment index and the
// parameter, so a sample can be traced back to its place on the chain.
template <class T>
void BaseSeg<T>::Calc5IsoDivPoints(DynamicArray<SegIsoDivFootPos>& out, int segI, int n, e_IsoRange range,
                                   int step) const {
    if (Count() == 2) {
        SegIsoDivFootPos r;
        r.segI = segI;
        r.t = T(0);
        CalcCp(r.pnt, 0);
        out.Add(r, step);
        if (range == 0 || range == 2) {
            r.t = T(1);
            CalcCp(r.pnt, 1);
            out.Add(r, step);
        }
        return;
    }
    segcrop_detail::For5IsoT(*this, n, range, step, [&](T t, const V3& p, int g) {
        SegIsoDivFootPos r;
        r.segI = segI;
        r.t = t;
        r.pnt = p;
        out.Add(r, g);
    });
}

namespace segcrop_detail {

// The chain form of the basis-peak samples for either record: a joint is
// left to the next segment when dropJoints is set.
template <class Seg, class R>
int Calc5IsoDivChain(DynamicArray<R>& out, const Container<Seg>& chain, int n, bool closedChain,
                     bool dropJoints) {
    const int m = chain.Count();
    if (m == 0)
        return 0;
    // Every count below 2, negative ones included, means one piece between neighbouring peaks.
    if (n < 2)
        n = 1;
    // Summed and multiplied in 64 bits, so that a large n cannot overflow before the clamp. For n
    // = 3 and segments with 4 and 5 distinct control points, 27 goes into the clamp.
    int64_t sum = 0;
    for (int k = 0; k < m; ++k)
        sum += chain[k]->TpCount();
    // A growth hint: held to what one segment may give.
    const int hint = ClampSegPieces(int64_t(n) * sum);
    const int first = out.Count();
    for (int k = 0; k < m; ++k) {
        // An open chain keeps the end of its last segment, as no later segment would supply it.
        // With dropJoints and three segments the ranges are 1, 1, 0 when open and 1, 1, 1 when
        // closed.
        const bool drop = dropJoints && (k + 1 < m || closedChain);
        chain[k]->Calc5IsoDivPoints(out, k, n, drop ? 1 : 0, hint);
    }
    return out.Count() - first;
}

}  // namespace segcrop_detail

template <class T>
int BaseSeg<T>::Calc5IsoDivPoints(DynamicArray<SegIsoDivFootPos>& out, const Container<Seg>& chain, int n,
                                  bool closedChain, bool dropJoints) {
    return segcrop_detail::Calc5IsoDivChain(out, chain, n, closedChain, dropJoints);
}

template <class T>
int BaseSeg<T>::Calc5IsoDivPoints(DynamicArray<V3>& out, const Container<Seg>& chain, int n, bool closedChain,
                                  bool dropJoints) {
    return segcrop_detail::Calc5IsoDivChain(out, chain, n, closedChain, dropJoints);
}

template <class T>
void BaseSeg<T>::CalcSpanDivPoints(DynamicArray<V3>& out, int n, bool noEnd) const {
    if (SegType() == e_SegType_Line) {
        V3 p;
        CalcCp(p, 0);
        out.Add(p, 2);
        if (!noEnd) {
            CalcCp(p, 1);
            out.Add(p, 2);
        }
        return;
    }
    auto sl = TBuff_GetScopeSL();
    DynamicArray<T>& ts = sl->buff;
    Knot().CalcSpanDivT(ts, n, noEnd);
    for (int j = 0; j < ts.Count(); ++j) {
        V3 p;
        CalcPnt(p, ts[j]);
        out.Add(p, ts.Count());
    }
}

template <class T>
void BaseSeg<T>::CalcSpanDivPoints(DynamicArray<V3>& out, T a, T b, int n) const {
    // Ends outside the range are drawn at the range ends, never extrapolated;
    // a NaN end or an unsound knot vector draws nothing.
    if (std::isnan(a) || std::isnan(b) || (!IsLSEG() && !Knot().IsValidKnot()))
        return;
    const T s = StartT(), e = EndT();
    // Both ends are limited separately and not swapped: on a range from 0 to 2, a = -1 and b = 3
    // become 0 and 2. If both lie beyond the same end, they become the same parameter.
    a = a < s ? s : (a > e ? e : a);
    b = b < s ? s : (b > e ? e : b);
    V3 p;
    if (SegType() == e_SegType_Line) {
        CalcPnt(p, a);
        out.Add(p, 2);
        CalcPnt(p, b);
        out.Add(p, 2);
        return;
    }
    auto sl = TBuff_GetScopeSL();
    DynamicArray<T>& ts = sl->buff;
    Knot().CalcSpanDivT(ts, a, b, n);
    for (int j = 0; j < ts.Count(); ++j) {
        CalcPnt(p, ts[j]);
        out.Add(p, ts.Count());
    }
}

template <class T>
int BaseSeg<T>::CalcSpanDivPoints(DynamicArray<V3>& out, const Container<Seg>& chain, int n, bool closedChain,
                                  bool dropJoints) {
    const int m = chain.Count(), first = out.Count();
    for (int k = 0; k < m; ++k) {
        const bool drop = dropJoints && (k + 1 < m || closedChain);
        chain[k]->CalcSpanDivPoints(out, n, drop);
    }
    return out.Count() - first;
}

// Appends only the inner cuts, without the segment's ends: n pieces give n - 1 records, each with
// parameter and point. For n = 4 and length 8 they lie at lengths 2, 4 and 6. The clamp may change
// a large n, so count the records rather than relying on the n passed in.
template <class T>
void BaseSeg<T>::CalcSegLengthSubDivCut(DynamicArray<CutT>& out, int n) const {
    if (n < 2)
        return;
    n = ClampSegPieces(n);
    const T L = CalcLength(), ts = StartT(), te = EndT();
    for (int j = 1; j < n; ++j) {
        CutT c;
        c.t = L > T(0) ? CalcLengthT(T(j) * L / T(n)) : ts + T(j) * (te - ts) / T(n);
        CalcPnt(c.pnt, c.t);
        out.Add(c, n);
    }
}

// Appends the parameters of n pieces of equal length. With both ends that makes n + 1 values, for
// n = 3 the start, two inner ones and the end; skipEnds leaves the n - 1 inner ones. Below two
// pieces there are no inner values.
template <class T>
void BaseSeg<T>::CalcSegLengthSubDivT(DynamicArray<T>& out, int n, bool skipEnds) const {
    n = ClampSegPieces(n);
    const T ts = StartT(), te = EndT();
    if (!skipEnds)
        out.Add(ts, n + 1);
    if (n >= 2) {
        // Without a measurable length the pieces are equal in parameter.
        const T L = CalcLength();
        const bool byLength = L > T(0) && std::isfinite(L);
        for (int j = 1; j < n; ++j)
            out.Add(byLength ? CalcLengthT(T(j) * L / T(n)) : ts + T(j) * (te - ts) / T(n), n + 1);
    }
    if (!skipEnds)
        out.Add(te, n + 1);
}

// Length from the start of the chain to parameter t of segment i. With lengths 4, 3, 5 and i = 1
// it is 4 plus the length of segment 1 up to t. An index past the end gives the whole length, a
// negative one gives zero.
template <class T>
T BaseSeg<T>::CalcLength(const Container<Seg>& chain, int i, T t) {
    const int m = chain.Count();
    T l = T(0);
    for (int j = 0; j < i && j < m; ++j)
        l += chain[j]->CalcLength();
    if (i >= 0 && i < m)
        l += chain[i]->CalcLength(t);
    return l;
}

// The inverse of the chain form of CalcLength: finds segment i and parameter t for the length L.
// cum may hold the cumulated lengths, starting with 0 and ending with the total, which replaces
// measuring the segments by a binary search. An empty chain gives i = -1 and t = kNone.
template <class T>
void BaseSeg<T>::CalcLengthSegISegT(const Container<Seg>& chain, int& i, T& t, T L,
                                    const DynamicArray<T>* cum) {
    const int m = chain.Count();
    if (m == 0) {
        i = -1;
        t = kNone;
        return;
    }
    if (cum && cum->Count() > 0) {
        const DynamicArray<T>& c = *cum;
        if (L < T(0)) {
            i = 0;
            t = chain[0]->StartT();
            return;
        }
        if (L <= c.Last()) {
            // The last boundary not above L, limited to the segments.
            int lo = 0, hi = c.Count() - 1;
            while (lo < hi) {
                // The middle is rounded up because lo = mid would otherwise repeat forever once hi
                // is lo + 1. For the boundaries 0, 4, 7, 12 and L = 9 the search first moves lo to
                // 2, then hi to 2, leaving 9 - 7 = 2 within segment 2.
                const int mid = (lo + hi + 1) / 2;
                if (c[mid] <= L)
                    lo = mid;
                else
                    hi = mid - 1;
            }
            // When L equals the total, the search ends on the last boundary, which has no segment
            // of its own; the limit moves it to the last segment, where the remaining length is
            // that segment's full length.
            i = lo < m ? lo : m - 1;
            t = chain[i]->CalcLengthT(L - c[i]);
            return;
        }
        i = m - 1;
        t = chain[i]->EndT();
        return;
    }
    for (int j = 0; j < m; ++j) {
        const T l = chain[j]->CalcLength();
        // L is reduced to what remains past the segments already walked. A length exactly on a
        // joint stays at the end of the earlier segment here, while the search in cum gives the
        // start of the later one: for lengths 4 and 3, L = 4 gives segment 0 here and segment 1
        // there.
        if (L > l) {
            L -= l;
            continue;
        }
        i = j;
        t = chain[j]->CalcLengthT(L);
        return;
    }
    // Lengths beyond the chain, including a remainder left by rounding, end at the end of the last
    // segment.
    i = m - 1;
    t = chain[i]->EndT();
}

// ---------------------------------------------------------------------------
// Extending, moving control points, deleting, removing edges.

namespace segcrop_detail {

// The new end point of an extension by d and the reference it continues.
template <class T>
Vec3<T> ExtendPnt(const BaseSeg<T>& s, T d, bool atStart) {
    // The tangent at the start points into the segment, so the extension goes against it there and
    // along it at the end. From the origin with tangent (1,0,0) and d = 2 the new start is
    // (-2,0,0).
    BRay3<T> r;
    s.CalcTan(r, atStart ? s.StartT() : s.EndT());
    return atStart ? r.o - r.d * d : r.o + r.d * d;
}

}  // namespace segcrop_detail

// Returns a separate line that continues the segment, not a lengthened copy. Direction 1 extends
// at the start and 0 at the end; other values give null. The line runs the same way as the
// segment, so the new point comes first at the start and last at the end.
template <class T>
BaseSeg<T>* BaseSeg<T>::CloneExtendDirtyPnt(T d, e_FwdRev dir) const {
    if ((dir != 0 && dir != 1) || Count() < 1)
        return nullptr;
    const bool atStart = dir == 1;
    PntPos<T> fresh, shared;
    fresh.AllocCp(segcrop_detail::ExtendPnt(*this, d, atStart));
    // The near end takes over the segment's end reference, so the line stays attached to the same
    // stored point; the far end has only a position.
    shared.Copy(PC(atStart ? 0 : Count() - 1));
    if (shared.pnt != -1)
        shared.state = 0;
    constexpr f_SegFlag kExtended = 0x400000;
    if (atStart)
        return new LineSegment<T>(fresh, shared, kExtended);
    return new LineSegment<T>(shared, fresh, kExtended);
}

// The same extension built in the segment's own kind through CloneEmpty and AllocLine, and without
// the end's point identity.
template <class T>
BaseSeg<T>* BaseSeg<T>::CloneExtendNoPnt(T d, e_FwdRev dir) const {
    if ((dir != 0 && dir != 1) || Count() < 1)
        return nullptr;
    const bool atStart = dir == 1;
    const V3 np = segcrop_detail::ExtendPnt(*this, d, atStart);
    V3 end;
    CalcCp(end, atStart ? 0 : Count() - 1);
    Seg* s = CloneEmpty();
    if (!s)
        return nullptr;
    if (atStart)
        s->AllocLine(np, end);
    else
        s->AllocLine(end, np);
    return s;
}

// Moves the end control point itself, so with more than two control points the curve near that end
// changes shape. Mind the numbering: here 0 is the start and 1 the end, while the direction of the
// CloneExtend methods uses 1 for the start.
template <class T>
void BaseSeg<T>::ExtendEnd(T d, e_StartEnd which) {
    if ((which != 0 && which != 1) || Count() < 1)
        return;
    const bool atStart = which == 0;
    ChangeCpBB(atStart ? 0 : Count() - 1, segcrop_detail::ExtendPnt(*this, d, atStart));
}

// Appends a copy of the chain without point identity, extended by d0 at its start and d1 at its
// end. Room is asked for n + 2 entries, since each end can add one segment.
template <class T>
bool BaseSeg<T>::ExtendSeg(Container<Seg>& out, const Container<Seg>& chain, T d0, T d1) {
    const int n = chain.Count();
    if (n == 0)
        return false;
    const int first = out.Count();
    for (int j = 0; j < n; ++j)
        out.Add(chain[j]->CloneNoPnt(), n + 2);
    Seg* head = out[first];
    // A two-point end segment is stretched in place. Any other is left unchanged and gets an extra
    // segment, so that its curve keeps its shape.
    if (head->Count() == 2) {
        head->ExtendEnd(d0, e_StartEnd_Start);
    } else if (Seg* s = chain[0]->CloneExtendNoPnt(d0, e_FwdRev(1))) {
        out.items = InsertItemToCont(out.items, out.count, out.capacity, s, first, unsigned(n + 2));
    }
    // Looked up after the possible insertion at the front, which shifts the copies. In a chain of
    // one line, head and tail are the same segment, and it is stretched at both ends.
    Seg* tail = out.Last();
    if (tail->Count() == 2)
        tail->ExtendEnd(d1, e_StartEnd_End);
    else if (Seg* s = chain[n - 1]->CloneExtendNoPnt(d1, e_FwdRev(0)))
        out.Add(s, n + 2);
    return true;
}

// The box is only enlarged by the new position. It still covers the old one, so it can be larger
// than the control points need until RefreshBox is called. An index outside the segment is
// ignored.
template <class T>
void BaseSeg<T>::ChangeCpBB(int i, const V3& p) {
    if (i < 0 || i >= Count())
        return;
    PM(i).ChangeCpByState(p);
    this->DropQueryCache();
    box += p;
}

template <class T>
void BaseSeg<T>::MoveCpBB(const V3& v) {
    for (int i = 0; i < Count(); ++i)
        PM(i).MoveCp(v);
    // With every control point moved, the box is computed anew; merely enlarging it would keep the
    // old place covered.
    this->DropQueryCache();
    RefreshBox();
}

// Builds a copy without the control points whose stored point is flagged. The flags are read by
// point index, not by position in the segment. Null means that too few points remain; otherwise
// the caller owns the copy.
template <class T>
BaseSeg<T>* BaseSeg<T>::CloneDelPnt(const DynamicArray<bool>& del) const {
    const int tp = TpCount(), p = Degree();
    // A reference without a point, or one the flags do not reach, is kept.
    auto gone = [&](int i) {
        const int k = PC(i).pnt;
        return k >= 0 && k < del.Count() && del[k];
    };
    DynamicArray<int> kept;
    for (int i = 0; i < tp; ++i)
        if (!gone(i))
            kept.Add(i, tp);
    const int k = kept.Count();
    // A ring needs three remaining points and an open segment two. A locked one that is not closed
    // is refused whatever remains.
    if (closed ? k < 3 : (IsLocked() || k < 2))
        return nullptr;
    if (IsLSEG())
        return Clone();
    std::unique_ptr<Seg> r(CloneEmpty());
    BKnot<T>* rk = r ? r->KnotM() : nullptr;
    if (!rk)
        return nullptr;
    r->CopySeg(*this);
    // The first p kept points are repeated at the end to close the ring. A cubic ring that keeps
    // 0, 2, 3, 4 gets 4 + 3 = 7 control points in the order 0, 2, 3, 4, 0, 2, 3.
    const int n = k + (closed ? p : 0);
    for (int j = 0; j < n; ++j)
        r->AllocPIntr(*this, Interval(kept[j % k], 1));
    if (r->Count() != n)
        return nullptr;
    // The knots are made anew for the new point count, so parameters of the source do not carry
    // over to the copy.
    rk->AllocDefKnot(p, closed != 0, n);
    r->RefreshBox();
    return r.release();
}

// Removes one edge and can close the gap with a neighbour: kind 1 pulls the next segment's start
// onto the removed edge's start, kind 2 pulls the previous segment's end onto its end, and kind 0
// leaves the gap. At the open end of a chain, where that neighbour does not exist, the edge is
// removed all the same.
template <class T>
bool BaseSeg<T>::EditEdg(Container<Seg>& chain, bool closedChain, const RemEdgTopo& r) {
    const int i = r.edge, m = r.remKind, n = chain.Count();
    if (m < 0 || m > 2 || i < 0 || i >= n)
        return false;
    Seg* s = chain[i];
    if (s && m == 1 && (closedChain || i < n - 1)) {
        Seg* next = chain[(i + 1) % n];
        if (next && next != s && next->Count() > 0 && s->Count() > 0) {
            next->PM(0).Weld(s->PC(0));
            next->RefreshBox();
        }
    } else if (s && m == 2 && (closedChain || i > 0)) {
        // n is added before the remainder so that edge 0 leads to the last segment: with n = 4, (0
        // + 4 - 1) % 4 = 3.
        Seg* prev = chain[(i + n - 1) % n];
        if (prev && prev != s && prev->Count() > 0 && s->Count() > 0) {
            prev->PM(prev->Count() - 1).Weld(s->PC(s->Count() - 1));
            prev->RefreshBox();
        }
    }
    // Emptied last, because the weld above reads the removed segment's references. The slot stays
    // as a null entry, so the other indices remain valid.
    SetNullInCont(chain.items, chain.count, i);
    return true;
}

// Builds a copy whose curve is drawn towards points at distance d along the rays, one ray per
// stored point. Two control points simply give a line; otherwise an iteration moves the control
// points until the curve comes near its targets at the basis peaks.
template <class T>
BaseSeg<T>* BaseSeg<T>::CloneExtrude(const DynamicArray<BRay3<T>>& rays, T d) const {
    const int n = Count(), tp = TpCount();
    if (n < 2 || tp < 1)
        return nullptr;
    DynamicArray<V3> tg;
    tg.ReAllocMem(tp);
    for (int i = 0; i < (n == 2 ? 2 : tp); ++i) {
        const int k = Pnt(i);
        // Rays are read by point index: a control point without one cannot
        // be placed.
        if (k < 0 || k >= rays.Count())
            return nullptr;
        tg.Add(rays[k].o + rays[k].d * d, tp);
    }
    if (n == 2)
        return new LineSegment<T>(tg[0], tg[1]);
    std::unique_ptr<Seg> c(CloneNoPnt());
    if (!c)
        return nullptr;
    DynamicArray<T> ts;
    // One parameter is needed for each distinct control point, since tg[j] and ts[j] are used as
    // pairs below; any other count ends the attempt.
    Knot().Calc5IsoT(ts, 1, closed != 0, 2);
    if (ts.Count() != tp)
        return nullptr;
    int j0 = 0, j1 = tp;
    // The end control points of an open segment go straight to their targets and are left out of
    // the drags. On a ring every target takes part.
    if (!closed) {
        c->PM(0).ChangeCpNoPnt(tg[0]);
        c->PM(n - 1).ChangeCpNoPnt(tg[tp - 1]);
        j0 = 1;
        j1 = tp - 1;
    }
    T prev = kNone;
    // Dragging the curve to one target also disturbs its neighbours, so the round over all targets
    // is repeated while the summed distance still falls, for at most 64 rounds. Each distance is
    // taken right after its own drag. A NaN sum ends the loop as well.
    for (int pass = 0; pass < 64; ++pass) {
        T err = T(0);
        for (int j = j0; j < j1; ++j) {
            c->DragFootPnt(tg[j], ts[j], e_PAxis_Persp, false);
            V3 p;
            c->CalcPnt(p, ts[j]);
            err += p.Dist(tg[j]);
        }
        if (!(err < prev))
            break;
        prev = err;
    }
    c->RefreshClosed();
    c->RefreshBox();
    return c.release();
}

// ---------------------------------------------------------------------------
// Minimising, line reduction, freezing, flattening.

namespace segcrop_detail {

// Turning angle at the joint of a and b (pi where a tangent vanishes).
template <class T>
T TurnAngle(const BaseSeg<T>& a, const BaseSeg<T>& b) {
    // Because a vanished tangent counts as pi, CloneMinimizeCorn keeps such a joint as a corner
    // for any threshold below pi.
    Vec3<T> u, v;
    a.CalcTan(u, a.EndT());
    b.CalcTan(v, b.StartT());
    return std::acos(Vec3<T>::AngleCos(u, v));
}

// The same measured with Vec3::Angle (-1 where a tangent vanishes).
template <class T>
T TurnAngleLeg(const BaseSeg<T>& a, const BaseSeg<T>& b) {
    // Here a vanished tangent gives -1, which lies below every positive threshold, so
    // ReduceLinesLeg treats that joint as straight. The two angle functions are therefore not
    // interchangeable.
    Vec3<T> u, v;
    a.CalcTan(u, a.EndT());
    b.CalcTan(v, b.StartT());
    return u.Angle(v);
}

// Flag word of a point; points outside the array have none.
inline uint32_t RemFlags(const DynamicArray<uint32_t>& f, int k) {
    return k >= 0 && k < f.Count() ? f[k] : 0u;
}
inline void RemMark(DynamicArray<uint32_t>& f, int k, uint32_t bit) {
    if (k >= 0 && k < f.Count())
        f[k] |= bit;
}
inline bool Kept(const DynamicArray<bool>* keep, int k) {
    return keep && k >= 0 && k < keep->Count() && (*keep)[k];
}

}  // namespace segcrop_detail

// Checks whether a flag forbids removing any inner control point. An open segment of 5 points
// checks 1, 2 and 3; one with only two points has nothing to check and gives true. A ring checks
// each distinct point once.
template <class T>
bool BaseSeg<T>::IsKnotRemovablePnt(const DynamicArray<f_RemPnt>& flags) const {
    const int n = Count();
    int lo = 0, hi = 0;
    if (closed) {
        hi = TpCount();
    } else if (n > 2) {
        lo = 1;
        hi = n - 1;
    }
    for (int i = lo; i < hi && i < n; ++i)
        if (segcrop_detail::RemFlags(flags, Pnt(i)) & kRemPntKeep)
            return false;
    return true;
}

// Joins runs of segments that meet smoothly and appends one new segment per run to out. The chain
// is left as it is; remPnt is both read, for points that must stay, and written, for joints that
// disappear.
template <class T>
void BaseSeg<T>::CloneMinimizeCorn(Container<Seg>& out, DynamicArray<uint32_t>& remPnt,
                                   const Container<Seg>& chain, bool closedChain, T thresh) {
    using namespace segcrop_detail;
    const int n = chain.Count();
    if (n == 0)
        return;
    DynamicArray<Interval> groups;
    groups.ReAllocMem(n);
    groups.Add(Interval(0, 1), n);
    auto joins = [&](const Seg& a, const Seg& b) {
        if (RemFlags(remPnt, b.Pnt(0)) & kRemPntKeep)
            return false;
        return TurnAngle(a, b) < thresh;
    };
    for (int j = 1; j < n; ++j) {
        if (joins(*chain[j - 1], *chain[j]))
            ++groups.Last().count;
        else
            groups.Add(Interval(j, 1), n);
    }
    // On a closed chain the last group may continue into the first across index 0. Six segments in
    // groups 0-1, 2-3 and 4-5 then become an interval starting at 4 with count 4, meaning 4, 5, 0,
    // 1, and the group 2-3. Users of an interval must therefore wrap its indices.
    if (closedChain && groups.Count() >= 3) {
        const Interval last = groups.Last();
        const Seg& a = *chain[last.start + last.count - 1];
        if (joins(a, *chain[groups[0].start])) {
            groups[0] = Interval(last.start, groups[0].count + last.count);
            groups.Delete(groups.Count() - 1);
        }
    }
    out.ReAllocMem(out.Count() + groups.Count());
    for (int g = 0; g < groups.Count(); ++g) {
        const Interval& gr = groups[g];
        Seg* s = gr.count == 1 ? chain[gr.start]->Clone() : CreateMinimizeSeg(remPnt, chain, gr);
        if (!s)
            continue;
        // A degenerate result is dropped and deleted here, as out has not taken it over yet.
        if (s->IsSingularP(T(2.220446049250313e-16))) {
            delete s;
            continue;
        }
        out.Add(s, groups.Count());
        if (closedChain && s->IsLocked())
            s->UnclampLockedEdds();
    }
}

// Builds the single segment for one group. The highest degree and the highest kind among the
// members decide the result, so a line joined to a cubic is unified at degree 3. The start must be
// a valid index, while the group may run past the chain's end and wrap.
template <class T>
BaseSeg<T>* BaseSeg<T>::CreateMinimizeSeg(DynamicArray<uint32_t>& remPnt, const Container<Seg>& chain,
                                          const Interval& g) {
    using namespace segcrop_detail;
    const int n = chain.Count();
    if (g.count <= 0 || n == 0 || g.start < 0 || g.start >= n)
        return nullptr;
    int p = 0, kind = 0;
    for (int j = 0; j < g.count; ++j) {
        const Seg& s = *chain[(g.start + j) % n];
        p = s.Degree() > p ? s.Degree() : p;
        kind = s.SegType() > kind ? s.SegType() : kind;
    }
    const Seg& f = *chain[g.start];
    // If all members are of degree 1 or less, one line from the first start to the last end
    // replaces them, and the end points of all but the last are marked as absorbed.
    if (p <= 1) {
        for (int k = 1; k < g.count; ++k) {
            const Seg& s = *chain[(g.start + k - 1) % n];
            RemMark(remPnt, s.Pnt(s.Count() - 1), kRemPntAbsorbed);
        }
        const Seg& l = *chain[(g.start + g.count - 1) % n];
        auto* r = new LineSegment<T>(f.PC(0), l.PC(l.Count() - 1), f);
        r->uniqId = f.uniqId;
        return r;
    }
    std::unique_ptr<Seg> r(CreateEmptySeg(e_SegType(kind)));
    if (!r)
        return nullptr;
    // Members are appended in chain order. Each one after the first marks its start as absorbed,
    // which is the same set of joints the straight case marks from the other side.
    for (int j = 0; j < g.count; ++j) {
        const Seg& s = *chain[(g.start + j) % n];
        r->UnifySeg(s, e_p(p));
        if (j > 0)
            RemMark(remPnt, s.Pnt(0), kRemPntAbsorbed);
    }
    return r.release();
}

// Merges neighbouring two-point segments that continue each other, editing the chain in place, and
// returns the number of merges. Null and degenerate entries are removed beforehand, so indices
// from before the call may no longer fit, even when the result is 0.
template <class T>
int BaseSeg<T>::ReduceLinesLeg(Container<Seg>& chain, const DynamicArray<bool>* keep, bool closedChain,
                               T thresh) {
    using namespace segcrop_detail;
    ShrinkNullChain(chain);
    bool dropped = false;
    for (int i = chain.Count() - 1; i >= 0; --i)
        if (chain[i]->IsSingularP(T(1e-10))) {
            SetNullInCont(chain.items, chain.count, i);
            dropped = true;
        }
    if (dropped)
        ShrinkNullChain(chain);
    const int n = chain.Count();
    if (n == 0)
        return 0;
    // A ring is walked from a joint that will not be merged, either a kept point or a turn above
    // thresh, so that a straight run crossing index 0 is not begun in its middle. Without such a
    // joint the walk starts at 0.
    int s = 0;
    if (closedChain) {
        for (int c = 0; c < n; ++c) {
            if (Kept(keep, chain[c]->Pnt(0))) {
                s = c;
                break;
            }
            if (TurnAngleLeg(*chain[c], *chain[(c + 1) % n]) > thresh) {
                s = (c + 1) % n;
                break;
            }
        }
    }
    int merges = 0;
    const int last = closedChain ? n : n - 1;
    for (int j = 0; j < last; ++j) {
        const int ci = (s + j) % n, ni = (s + j + 1) % n;
        Seg* cur = chain[ci];
        Seg* next = chain[ni];
        // Emptied entries are passed over; on a ring the last step returns to the first segment,
        // which may already have been merged away.
        if (!cur || !next || cur == next || cur->Count() != 2 || next->Count() != 2)
            continue;
        if (Kept(keep, cur->Pnt(1)) || !(TurnAngleLeg(*cur, *next) < thresh))
            continue;
        // The later line takes over the earlier one's start, so a run collapses into its last
        // line. For straight A-B, B-C, C-D, first B-C becomes A-C, then C-D becomes A-D, with two
        // merges.
        PRef<T>& q = next->PM(0);
        // The index is cleared so that the position is changed as for a reference without a point;
        // only then does it take the index of the new start.
        q.pnt = -1;
        q.ChangeCpNoPnt(cur->PC(0).CalcCp());
        q.pnt = cur->PC(0).pnt;
        next->RefreshBox();
        SetNullInCont(chain.items, chain.count, ci);
        ++merges;
    }
    if (merges > 0)
        ShrinkNullChain(chain);
    return merges;
}

// Answers whether some joint of two lines turns by less than thresh, stopping at the first one
// found. Nothing is changed, and null entries are passed over.
template <class T>
bool BaseSeg<T>::CheckReduceLinesLeg(const Container<Seg>& chain, const DynamicArray<bool>* keep,
                                     bool closedChain, T thresh) {
    using namespace segcrop_detail;
    const int n = chain.Count();
    const int last = closedChain ? n : n - 1;
    for (int j = 0; j < last; ++j) {
        const Seg* a = chain[j];
        const Seg* b = chain[(j + 1) % n];
        if (!a || !b || a->Count() != 2 || b->Count() != 2 || Kept(keep, a->Pnt(1)))
            continue;
        if (TurnAngleLeg(*a, *b) < thresh)
            return true;
    }
    return false;
}

namespace segcrop_detail {

// Every control point on one stored point.
template <class T>
bool OnOnePnt(const BaseSeg<T>& s) {
    // Compares indices, not positions: a segment whose first control point has no stored point
    // gives false even if all its points coincide.
    if (s.Count() < 1 || s.Pnt(0) < 0)
        return false;
    for (int i = 1; i < s.Count(); ++i)
        if (s.Pnt(i) != s.Pnt(0))
            return false;
    return true;
}

// An end of a frozen polyline stays on the segment's end point.
template <class T>
void TakeEndPnt(PRef<T>& r, const PRef<T>& end) {
    // The index is copied even when it is -1, but the state changes only for a stored point. The
    // position is left to the caller.
    r.pnt = end.pnt;
    if (end.pnt >= 0)
        r.state = 0;
}

}  // namespace segcrop_detail

// Appends the segment as a polyline of separate lines. A segment lying on one stored point gives
// nothing, and a straight one gives a single clone.
template <class T>
void BaseSeg<T>::FreezeFixed(Container<Seg>& out, int n) const {
    using namespace segcrop_detail;
    if (OnOnePnt(*this))
        return;
    if (IsLSEG()) {
        Seg* c = Clone();
        c->DirtyPnt();
        out.Add(c, 1);
        return;
    }
    auto sl = TBuff_GetScopeSL();
    DynamicArray<T>& ts = sl->buff;
    ts.Reset();
    CalcNewtonIsoDivT(ts, n, false);
    const int c = ts.Count();
    if (c < 2)
        return;
    const bool ends = !IsLocked() && !closed;
    const int first = out.Count();
    // c parameters give c - 1 lines, for example 5 give 4. Each line is made from positions, so
    // inner joints carry no shared point; only the outer ends of an open, unlocked segment are
    // tied to its end points below.
    for (int j = 0; j + 1 < c; ++j) {
        V3 a, b;
        CalcPnt(a, ts[j]);
        CalcPnt(b, ts[j + 1]);
        out.Add(new LineSegment<T>(a, b), c - 1);
    }
    if (ends) {
        TakeEndPnt(out[first]->PM(0), PC(0));
        TakeEndPnt(out.Last()->PM(1), PC(Count() - 1));
    }
}

// The same polyline as a list of references, with its interval in out as the result. noEnd leaves
// out the last point, for a caller that continues with the next segment.
template <class T>
Interval BaseSeg<T>::FreezeFixed(ObjectArray<PntPos<T>>& out, int n, bool noEnd) const {
    using namespace segcrop_detail;
    const int s = out.Count();
    if (OnOnePnt(*this))
        return Interval(s, 0);
    if (IsLSEG()) {
        PntPos<T> r;
        r.Copy(PC(0));
        out.Add(r, 2);
        if (noEnd)
            return Interval(s, 1);
        r.Copy(PC(1));
        out.Add(r, 2);
        return Interval(s, 2);
    }
    auto sl = TBuff_GetScopeSL();
    DynamicArray<T>& ts = sl->buff;
    ts.Reset();
    CalcNewtonIsoDivT(ts, n, false);
    const int c = ts.Count();
    // The parameters are computed with the end included and the last is then skipped. With noEnd,
    // j does not reach c - 1, so the end reference is not taken over either.
    const int count = noEnd ? c - 1 : c;
    const bool ends = !IsLocked() && !closed;
    for (int j = 0; j < count; ++j) {
        V3 p;
        CalcPnt(p, ts[j]);
        PntPos<T> r;
        r.AllocCp(p);
        if (ends && j == 0)
            TakeEndPnt(r, PC(0));
        if (ends && j == c - 1)
            TakeEndPnt(r, PC(Count() - 1));
        out.Add(r, count);
    }
    return Interval(s, count > 0 ? count : 0);
}

// Sets one coordinate of the control points to v. References with no point, or with state 3, are
// changed; others keep their position.
template <class T>
void BaseSeg<T>::Flatten(e_PAxis axis, T v) {
    // Brings any axis number into 0 to 2, negative ones included: -1 gives 2 and 4 gives 1.
    const int k = ((int(axis) % 3) + 3) % 3;
    bool wrote = false;
    for (int i = 0; i < Count(); ++i) {
        PRef<T>& r = PM(i);
        V3 p = r.CalcCp();
        if (p[k] == v)
            continue;
        p[k] = v;
        // Control points on existing stored points stay where they are.
        if (r.pnt == -1) {
            r.ChangeCpNoPnt(p);
            wrote = true;
        } else if (r.state == 3) {
            r.ChangeCpNewPnt(p);
            wrote = true;
        }
    }
    if (wrote && box.set) {
        this->DropQueryCache();
        box.min[k] = v;
        box.max[k] = v;
    }
}

// Limits one coordinate of each control point to the range. With a range from 0 to 3, 5 becomes 3,
// -1 becomes 0, and 2 is skipped without a write. Unlike Flatten, it passes every reference
// outside the range to ChangeCpByState, whatever its state.
template <class T>
void BaseSeg<T>::LimitHighLow(e_PAxis axis, const Range<T>& r) {
    const int k = ((int(axis) % 3) + 3) % 3;
    bool out = false;
    for (int i = 0; i < Count(); ++i) {
        PRef<T>& c = PM(i);
        V3 p = c.CalcCp();
        if (p[k] < r.low)
            p[k] = r.low;
        else if (p[k] > r.high)
            p[k] = r.high;
        else
            continue;
        out = true;
        c.ChangeCpByState(p);
    }
    // The box is recomputed only if a point changed and a box was cached; an unset box is left
    // unset.
    if (out && box.set) {
        this->DropQueryCache();
        RefreshBox();
    }
}

#include "geometry/curve/segments/SegDivLeg.h"
