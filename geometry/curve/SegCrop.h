// Definitions of the BaseSeg members declared in BaseSegCrop.inc.
#pragma once

#include <cmath>
#include <memory>

#include "geometry/curve/BaseSeg.h"
#include "geometry/curve/LineSegment.h"

namespace segcrop_detail {

// Every coordinate of a and b differs by strictly less than tol.
template <class T>
bool InTol(const Vec3<T>& a, const Vec3<T>& b, T tol) {
    // The comparison is strict, so a tol of 0 rejects even identical points, and a NaN coordinate
    // also makes the answer false.
    return std::abs(a.x - b.x) < tol && std::abs(a.y - b.y) < tol && std::abs(a.z - b.z) < tol;
}

// Start indices of the runs of p + 1 equal knots, scanned in order; a run
// that reaches p + 1 members is closed and the next knot starts a new one.
template <class T>
void KinkRuns(const BKnot<T>& k, DynamicArray<int>& out) {
    out.Reset();
    const int m = k.Count(), p = k.p;
    // Without a degree there is no run length to look for, and out stays empty.
    if (p < 0)
        return;
    int rs = 0;
    for (int i = 0; i < m; ++i) {
        if (i > rs && !(k[i] == k[rs]))
            rs = i;
        // With p = 2 the knots 0 0 0 .5 1 1 1 give the starts 0 and 4; the single .5 opens a run
        // at 3 that the next knot replaces. Eight equal knots with p = 3 give two starts, 0 and 4,
        // because a full run is closed at once.
        if (i - rs + 1 == p + 1) {
            out.Add(rs, 4);
            rs = i + 1;
        }
    }
}

// The piece of src over the knots f .. e + p and the control points
// f .. e - 1, with src's flags and tag; null when the range does not fit.
template <class T>
BaseSeg<T>* CutPiece(const BaseSeg<T>& src, int f, int e) {
    const BKnot<T>& k = src.Knot();
    const int p = k.p;
    // The knots copied are f .. e + p, so e + p must itself be a valid index. With p = 3, f = 0
    // and e = 4 the piece gets knots 0 .. 7 and control points 0 .. 3, which keeps the rule knots
    // = points + p + 1.
    if (f < 0 || e <= f || e + p >= k.Count() || e > src.Count())
        return nullptr;
    // The new segment is held by a smart pointer until the end, so each early return below frees
    // it.
    std::unique_ptr<BaseSeg<T>> r(src.CloneEmpty());
    BKnot<T>* rk = r ? r->KnotM() : nullptr;
    if (!rk)
        return nullptr;
    r->flags = src.flags;
    r->id = src.id;
    rk->p = p;
    rk->ReAlloc(e - f + p + 1);
    for (int i = f; i <= e + p; ++i)
        (*rk)[i - f] = k[i];
    r->AllocPIntr(src, Interval(f, e - f));
    // AllocPIntr can skip references or refuse a source of another kind without reporting it, so
    // the count is the only sign that the copy is complete. The box is not set here; the callers
    // refresh it.
    if (r->Count() != e - f)
        return nullptr;
    return r.release();
}

// Gives reference r the state and index of a shared point.
template <class T>
void TakeShaPnt(PRef<T>& r, const ShaPnt& s) {
    r.state = s.kind;
    r.pnt = s.index;
}

// Numbers one joint: a's last and b's first reference take a fresh point.
template <class T>
void NumberJoint(NewPntCnt& cnt, BaseSeg<T>& a, BaseSeg<T>& b) {
    // a and b may be the same segment, when a loop consists of one piece; its last and first
    // references then share the number. A negative k is still stored as the index, but the states
    // stay as they were.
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
    const BKnot<T>& k = s.Knot();
    const int m = k.Count(), p = k.p;
    int rs = 0, found = -1;
    for (int i = 0; i < m && found < 0; ++i) {
        if (i > rs && !(k[i] == k[rs]))
            rs = i;
        if (i - rs + 1 == p + 1)
            found = rs;
    }
    // When no full run exists found is still -1, and the spline's ShiftClosed ignores values of 0
    // or below, so the segment keeps its start. The reference k is not read after this call, which
    // changes the knot vector it names.
    s.ShiftClosed(found);
}

}  // namespace segcrop_detail

// Works on a copy: the knot vector lists the values to add for kinks at a and b, and InsertKnot
// puts them in. The caller owns the result, which is null only when the copy fails.
template <class T>
BaseSeg<T>* BaseSeg<T>::CloneInsertKinks(T a, T b) const {
    std::unique_ptr<Seg> s(Clone());
    if (!s)
        return nullptr;
    {
        // The block limits how long the scratch buffer is held; it is given back before the
        // segment is turned.
        auto sl = TBuff_GetScopeSL();
        DynamicArray<T>& kt = sl->buff;
        kt.Reset();
        s->Knot().CalcKinksKnots(kt, a, b);
        if (kt.Count() > 0)
            s->InsertKnot(kt);
    }
    // A closed knot vector is not clamped at an end, so the start is moved onto a kink, where a
    // piece can begin with a full run.
    if (closed)
        segcrop_detail::TurnToFirstKink(*s);
    return s.release();
}

// The same steps as for two parameters, with a whole list of cuts inserted in one pass.
template <class T>
BaseSeg<T>* BaseSeg<T>::CloneInsertKinks(const DynamicArray<T>& ts) const {
    std::unique_ptr<Seg> s(Clone());
    if (!s)
        return nullptr;
    {
        auto sl = TBuff_GetScopeSL();
        DynamicArray<T>& kt = sl->buff;
        kt.Reset();
        s->Knot().CalcKinksKnots(kt, ts);
        if (kt.Count() > 0)
            s->InsertKnot(kt);
    }
    if (closed)
        segcrop_detail::TurnToFirstKink(*s);
    return s.release();
}

// Expects a and b to be knots of this segment already, as CloneCropSpline arranges by inserting
// kinks first. The reference at each end is then settled in order: the given shared point, else
// the original end reference, else no point.
template <class T>
BaseSeg<T>* BaseSeg<T>::CloneCropKinks(T a, T b, const ShaPnt* s0, const ShaPnt* s1) const {
    // The length test is negated so that a NaN length is refused along with a degenerate one.
    if (a == b || !(CalcIsoLength() >= T(1e-10)))
        return nullptr;
    const BKnot<T>& k = Knot();
    const int p = k.p;
    const int ia = k.FindBinTree(a), ib = k.FindBinTree(b);
    if (ia < 0 || ib < 0)
        return nullptr;
    const Interval ra = ArrayFindNeighbourRedundantIntr(k, ia);
    // The piece needs exactly p + 1 equal knots at its start, so the surplus of a longer run is
    // skipped. With p = 3 and five equal knots from index 4, f = 4 + 5 - 4 = 5. The end uses the
    // first knot of b's run, as CutPiece adds the p knots after it.
    const int f = ra.count > p + 1 ? ra.start + ra.count - (p + 1) : ra.start;
    const int e = ArrayFindNeighbourRedundantIntr(k, ib).start;
    Seg* r = segcrop_detail::CutPiece(*this, f, e);
    if (!r)
        return nullptr;
    // Only an open, unlocked segment has two separate end points that a piece may keep.
    const bool keepEnds = !IsLocked() && !closed;
    PRef<T>& r0 = r->PM(0);
    // The reference was copied from the source together with its point index. At a cut it must not
    // go on naming that table point, so it is cleared before a new identity is chosen.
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

template <class T>
int BaseSeg<T>::CloneExplodeKinks(Container<Seg>& out) const {
    DynamicArray<int> runs;
    segcrop_detail::KinkRuns(Knot(), runs);
    // Two runs are the clamped ends: no inner kink, nothing to cut.
    if (runs.Count() < 3)
        return 0;
    int added = 0;
    // Neighbouring run starts bound one piece: starts 0, 4, 8 give the control points 0 .. 3 and 4
    // .. 7. A piece that cannot be cut is left out and not counted.
    for (int j = 0; j + 1 < runs.Count(); ++j) {
        Seg* piece = segcrop_detail::CutPiece(*this, runs[j], runs[j + 1]);
        if (!piece)
            continue;
        piece->RefreshBox();
        out.Add(piece, runs.Count() - 1);
        ++added;
    }
    return added;
}

// Limits a and b to the segment's own range first. A range that covers everything yields a full
// copy, without any knot insertion; otherwise kinks are inserted in a copy and the piece is taken
// from that.
template <class T>
BaseSeg<T>* BaseSeg<T>::CloneCropSpline(T a, T b, const ShaPnt* s0, const ShaPnt* s1, T tol) const {
    const T ts = StartT(), te = EndT();
    if (a < ts)
        a = ts;
    if (b > te)
        b = te;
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
    // After the limiting this also catches a range wholly outside the segment: over 0 .. 1, a = 2
    // and b = 3 become 2 and 1.
    if (!(a < b))
        return nullptr;
    V3 pa, pb;
    CalcPnt(pa, a);
    CalcPnt(pb, b);
    if (segcrop_detail::InTol(pa, pb, tol))
        return nullptr;
    std::unique_ptr<Seg> k(CloneInsertKinks(a, b));
    if (!k)
        return nullptr;
    // The crop runs on the temporary copy, since only its knot vector holds a and b as kinks. The
    // copy is freed on return, and the piece has its own knots and references.
    return k->CloneCropKinks(a, b, s0, s1);
}

// Cuts the stretch between the lengths l0 and l1 out of a chain and appends the pieces to out.
// With three segments of length 4, l0 = 2 and l1 = 10 give the second half of the first, the whole
// second and the first half of the third.
template <class T>
bool BaseSeg<T>::CloneCropCur(Container<Seg>& out, const Container<Seg>& chain, T l0, T l1, T tol) {
    T L = T(0);
    for (int j = 0; j < chain.Count(); ++j)
        L += chain[j]->CalcLength();
    // Refuses a stretch that ends within tol of the chain's start, starts within tol of its end,
    // or is no longer than tol. The negated comparisons refuse NaN lengths too.
    if (!(l1 > tol) || L == T(0) || !(l0 < L - tol) || !(l0 < l1 - tol))
        return false;
    int i0 = -1, i1 = -1;
    T t0 = T(0), t1 = T(0);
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
        add(chain[i0]->CloneCrop(t0, chain[i0]->EndT(), nullptr, nullptr, tol));
        for (int j = i0 + 1; j < i1; ++j)
            add(chain[j]->CloneNoPnt());
        add(chain[i1]->CloneCrop(chain[i1]->StartT(), t1, nullptr, nullptr, tol));
    }
    // Entries that out held before the call do not count as success.
    return out.Count() > first;
}

// Appends the pieces to out and returns the interval they occupy there. The order matters: all
// pieces are made first, then the joints between neighbours are numbered, and DirtyNonRemapPnt
// runs last, when the shared numbers are in place.
template <class T>
Interval BaseSeg<T>::CloneDivTDirtyPnt(Container<Seg>& out, NewPntCnt& cnt, const DynamicArray<T>& ts,
                                       int step) const {
    const int s = out.Count();
    if (ts.Count() == 0) {
        Seg* c = Clone();
        if (!c)
            return Interval(s, 0);
        c->DirtyPnt();
        out.Add(c, step);
        return Interval(s, 1);
    }
    // Two references are cut as a straight line without knot work. Cuts at .25 and .75 give three
    // lines; both sides of a cut evaluate the same parameter, so their positions agree, and
    // NumberJoint later gives them a common index.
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
        // Cuts that all fall on the ends leave the segment whole: it is kept
        // as its one piece rather than dropped.
        if (k->CloneExplodeKinks(out) == 0)
            out.Add(k.release(), step);
    }
    const int e = out.Count();
    for (int j = s; j < e; ++j)
        out[j]->uniqId = uniqId;
    for (int j = s; j + 1 < e; ++j)
        segcrop_detail::NumberJoint(cnt, *out[j], *out[j + 1]);
    // A loop has one more joint, from the last piece back to the first. With a single piece both
    // arguments are that piece.
    if (e > s && (IsLocked() || closed))
        segcrop_detail::NumberJoint(cnt, *out[e - 1], *out[s]);
    for (int j = s; j < e; ++j)
        out[j]->DirtyNonRemapPnt();
    return Interval(s, e - s);
}

template <class T>
Interval BaseSeg<T>::CloneDivCntDirtyPnt(Container<Seg>& out, NewPntCnt& cnt, int n, T /*tol*/,
                                         int step) const {
    DynamicArray<T> ts;
    if (n > 0) {
        const T L = CalcLength();
        // An open segment of length 8 with n = 4 is cut at 2, 4 and 6. A closed one is also cut at
        // 0, because its start is not yet a division. With n of 0 or less the list stays empty and
        // the segment is copied whole.
        const int j0 = closed ? 0 : 1;
        ts.ReAllocMem(n);
        for (int j = j0; j < n; ++j) {
            // A segment without length cannot be divided by length, so the cuts are spread evenly
            // over the parameter range.
            if (L > T(0))
                ts.Add(CalcLengthT(T(j) * (L / T(n))), n);
            else
                ts.Add(StartT() + T(j) * ((EndT() - StartT()) / T(n)), n);
        }
    }
    return CloneDivTDirtyPnt(out, cnt, ts, step);
}

template <class T>
BaseSeg<T>* BaseSeg<T>::CloneDirtyPnt(e_FwdRev dir) const {
    // Only 0 (as it is) and 1 (reversed) are accepted. The reversal comes before DirtyPnt, which
    // therefore sees the final order.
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
    if (SegType() == e_SegType_Line)
        return T(i);
    const BKnot<T>& k = Knot();
    // Reference 0 of a closed segment is answered through its repeat near the end. With p = 3 and
    // 7 references there are 11 knots, so i = 11 - 6 - 1 = 4, the first of the three repeated
    // references.
    if (closed && i == 0)
        i = k.Count() - 2 * k.p - 1;
    return k.CalcFastIsoOpenT(i);
}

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

// Appends to out without clearing it, and a line ignores reversed.
template <class T>
void BaseSeg<T>::CalcIsoRangesT(DynamicArray<Range<T>>& out, bool reversed) const {
    if (SegType() == e_SegType_Line) {
        out.Add(Range<T>(T(0), T(1)), 1);
        return;
    }
    Knot().LegacyIsoRangesT(out, reversed);
}

template <class T>
void BaseSeg<T>::CalcNewtonIsoDivT(DynamicArray<T>& out, int n, bool noEnd) const {
    if (SegType() == e_SegType_Line) {
        // Unlike CalcIsoRangesT, the line case clears out first. It ignores n, as a line needs no
        // inner division points.
        out.Reset();
        out.Add(T(0), 2);
        if (!noEnd)
            out.Add(T(1), 2);
        return;
    }
    Knot().CalcNewtonIsoT(out, n, closed != 0, noEnd ? 1 : 0);
}

// Appends the positions and returns how many this call added, not the size of out.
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
    for (int j = 0; j < ts.Count(); ++j) {
        V3 p;
        CalcPnt(p, ts[j]);
        out.Add(p, out.Count() > 0 ? out.Count() : 1);
    }
    return ts.Count();
}

template <class T>
void BaseSeg<T>::Calc5IsoDivPoints(DynamicArray<V3>& out, int /*segI*/, int n, e_IsoRange range,
                                   int step) const {
    if (Count() == 2) {
        V3 p;
        CalcCp(p, 0);
        out.Add(p, step);
        // Ranges 0 and 2 include the end point; the start point is given for every range.
        if (range == 0 || range == 2) {
            CalcCp(p, 1);
            out.Add(p, step);
        }
        return;
    }
    auto sl = TBuff_GetScopeSL();
    DynamicArray<T>& ts = sl->buff;
    Knot().Calc5IsoT(ts, n, closed != 0, range);
    // The step is raised to the number of points about to be added when the caller's is smaller.
    const int g = step > ts.Count() ? step : ts.Count();
    for (int j = 0; j < ts.Count(); ++j) {
        V3 p;
        CalcPnt(p, ts[j]);
        out.Add(p, g);
    }
}

// The same division as above, but each record also keeps its parameter and the segment index, so
// that a point can be traced back to its place in a chain.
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
    auto sl = TBuff_GetScopeSL();
    DynamicArray<T>& ts = sl->buff;
    Knot().Calc5IsoT(ts, n, closed != 0, range);
    const int g = step > ts.Count() ? step : ts.Count();
    for (int j = 0; j < ts.Count(); ++j) {
        SegIsoDivFootPos r;
        r.segI = segI;
        r.t = ts[j];
        CalcPnt(r.pnt, r.t);
        out.Add(r, g);
    }
}

template <class T>
int BaseSeg<T>::Calc5IsoDivPoints(DynamicArray<SegIsoDivFootPos>& out, const Container<Seg>& chain, int n,
                                  bool closedChain, bool dropJoints) {
    const int m = chain.Count();
    if (m == 0)
        return 0;
    if (n < 2)
        n = 1;
    int sum = 0;
    for (int k = 0; k < m; ++k)
        sum += chain[k]->TpCount();
    const int first = out.Count();
    for (int k = 0; k < m; ++k) {
        // A segment's end is the next one's start, so it is left out to avoid a double point. The
        // last segment keeps its end unless the chain is closed, where the first segment's start
        // already stands for it.
        const bool drop = dropJoints && (k + 1 < m || closedChain);
        chain[k]->Calc5IsoDivPoints(out, k, n, drop ? 1 : 0, n * sum);
    }
    return out.Count() - first;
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

// Follows the same joint rule as the chain form of Calc5IsoDivPoints and returns the number of
// points added.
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

template <class T>
void BaseSeg<T>::CalcSegLengthSubDivCut(DynamicArray<CutT>& out, int n) const {
    if (n < 2)
        return;
    const T L = CalcLength(), ts = StartT(), te = EndT();
    // Only inner cuts are made: n = 4 on length 8 gives cuts at 2, 4 and 6, and the two ends are
    // left out.
    for (int j = 1; j < n; ++j) {
        CutT c;
        c.t = L > T(0) ? CalcLengthT(T(j) * L / T(n)) : ts + T(j) * (te - ts) / T(n);
        CalcPnt(c.pnt, c.t);
        out.Add(c, n);
    }
}

// The inverse of CalcLengthSegISegT: whole segments before i, plus segment i up to t. An i past
// the end gives the length of the whole chain, a negative one gives 0.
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

// Finds the segment and parameter at length L along the chain. With cum, where entry i is the
// length at which segment i starts, it searches by bisection; without it, it measures the segments
// one by one.
template <class T>
void BaseSeg<T>::CalcLengthSegISegT(const Container<Seg>& chain, int& i, T& t, T L, const DynamicArray<T>* cum) {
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
                // Rounding up is needed for the loop to end: with lo = 0 and hi = 1, rounding down
                // would pick 0 again and lo = mid would change nothing. For boundaries 0, 4, 8, 12
                // and L = 5 the search ends at 1.
                const int mid = (lo + hi + 1) / 2;
                if (c[mid] <= L)
                    lo = mid;
                else
                    hi = mid - 1;
            }
            // L equal to the total finds the closing boundary, which starts no segment; it is
            // moved back to the last segment, whose full length then remains.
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
        // A length exactly on a joint stays at the end of the earlier segment here, while the
        // bisection above puts it at the start of the later one.
        if (L > l) {
            L -= l;
            continue;
        }
        i = j;
        t = chain[j]->CalcLengthT(L);
        return;
    }
    // Reached when L exceeds the whole chain, also by rounding; the answer is the chain's end.
    i = m - 1;
    t = chain[i]->EndT();
}
