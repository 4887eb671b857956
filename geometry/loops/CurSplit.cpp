// Sketch curves: division at cuts and into equal lengths, crops of one
// segment, and runs of segments moved or copied into new curves.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>

#include "geometry/curve/segments/SegDensity.h"
#include "geometry/loops/Cur.h"

// Turns the cuts held in cutCur into new curves over remap.target, appended to dest; this curve
// keeps its own segments. The result is true only for two pieces or more, yet a single piece is
// still added to dest, so false does not mean that dest is unchanged.
bool Cur::DivideFromCuts(Remap<double>& remap, Container<Cur>& dest, f_CutCurFlag flags, double tol) {
    IniCutCur();
    Points<double>& target = remap.target;
    Container<NurbsCurve<double>> pieces;
    cutCur->DivideNew(target, pieces, flags, tol);
    const int m = pieces.Count();
    if (m == 0)
        return false;
    // Room for every piece's new points at once: grown piece by piece, the
    // table would be copied once per piece.
    int64_t more = 0;
    for (int j = 0; j < m; ++j)
        for (int i = 0; pieces[j] && i < pieces[j]->SegCount(); ++i)
            more += pieces[j]->SegAt(i) ? pieces[j]->SegAt(i)->Count() : 0;
    // The sum is kept in 64 bits and capped before it is narrowed to int.
    target.ReAllocMem(int(std::min<int64_t>(target.Count() + more, std::numeric_limits<int32_t>::max())));
    for (int j = 0; j < m; ++j) {
        NurbsCurve<double>* piece = pieces[j];
        if (!piece)
            continue;
        piece->RemapPntLegacy(remap);
        // A closed curve that comes back as one piece is still a loop; once there are two or more,
        // each piece starts out open.
        const bool closedPiece = m == 1 && closed != 0;
        piece->closed = closedPiece ? 1 : 0;
        BaseSeg<double>::RefreshNoPntCur(target, piece->SegM(), closedPiece);
        piece->RefreshClosed();
        auto* c = new Cur(target, sketch, -1);
        c->Copy(*piece);
        c->sketchCol = sketch;
        c->hostElem = -1;
        c->RefreshBox();
        dest.Add(c, m);
    }
    return m >= 2;
}

// Cuts each segment into n parts of equal length, not of equal parameter step. The cuts serve this
// call only: they are made, used by DivideFromCuts and then reset.
bool Cur::SubDivide(Remap<double>& remap, Container<Cur>& dest, int n) {
    // No piece count, no pieces.
    if (n < 1 || SegCount() == 0)
        return false;
    n = ClampSegPieces(n);
    IniCutCur();
    for (int i = 0; i < SegCount(); ++i) {
        const BaseSeg<double>* s = SegAt(i);
        if (!s)
            continue;
        const double len = s->CalcLength();
        for (int k = 0; k <= n; ++k) {
            // With length 10 and n = 4 the cuts fall at lengths 0, 2.5, 5, 7.5 and 10. The two
            // outer ones take the segment's own end parameters, so no rounding in the length
            // search can shift them off the ends.
            const double t = k == 0 ? s->StartT() : (k == n ? s->EndT() : s->CalcLengthT(len * k / n));
            V3 p;
            s->CalcPnt(p, t);
            cutCur->AddFootCutThresh(SegCutLeg<double>(p, t), i, 1e-10);
        }
    }
    const bool more = DivideFromCuts(remap, dest, f_CutCurFlag_None, 1e-10);
    ResetCuts();
    return more;
}

// The source curve is left as it is. dest takes the new curve and the returned pointer only refers
// to it; on null nothing has been added.
Cur* Cur::CropSegment(Container<Cur>& dest, Points<double>& store, int k, double t0, double t1) {
    const BaseSeg<double>* s = SegAt(k);
    if (!s)
        return nullptr;
    BaseSeg<double>* part = s->CloneCrop(t0, t1, nullptr, nullptr, 1e-10);
    if (!part)
        return nullptr;
    auto* c = new Cur(store, sketch, hostElem);
    part->RefreshBox();
    c->MoveSegBB(part, 1);
    c->closed = 0;
    BaseSeg<double>::RefreshNoPntCur(store, c->SegM(), false);
    c->RefreshBox();
    dest.Add(c, 4);
    return c;
}

// Moves runs of segments out into new curves, leaving null slots behind so that later ranges still
// count by the old indices. newIndices gets one entry per range: with four segments, an empty dest
// and ranges (1, 2) and (2, 1), the first gives 0, the second finds slot 2 taken and gives -1, and
// the result is 1. A range of count 0 yields an empty curve.
int Cur::ExcludeSegments(Points<double>& store, Container<Cur>& dest, DynamicArray<int>& newIndices,
                         const DynamicArray<Interval>& ranges) {
    const int n = SegCount();
    int moved = 0;
    for (int r = 0; r < ranges.Count(); ++r) {
        const Interval& iv = ranges[r];
        // A run must lie inside the chain on segments still here.
        bool ok = iv.start >= 0 && iv.count >= 0 && iv.start <= n && iv.count <= n - iv.start;
        for (int i = iv.start; ok && i < iv.start + iv.count; ++i)
            ok = SegAt(i) != nullptr;
        if (!ok) {
            newIndices.Add(-1, ranges.Count());
            continue;
        }
        newIndices.Add(dest.Count(), ranges.Count());
        Cur* c = CloneEmpty(store);
        dest.Add(c, ranges.Count());
        Container<BaseSeg<double>>& chain = SegM();
        for (int i = iv.start; i < iv.start + iv.count; ++i) {
            BaseSeg<double>* s = chain.items[i];
            // The slot is cleared before the segment is handed on, so that two chains never hold
            // it at once.
            chain.items[i] = nullptr;
            c->MoveSegBB(s, iv.count);
        }
        c->RefreshClosed();
        ++moved;
    }
    return moved;
}

// Copies each unbroken run of segments with a nonzero offset into one curve; a zero offset or an
// empty slot ends the run. Offsets 0, 2, 2, 0, 3 for ids 0 to 4 give two curves, of segments 1-2
// and 4. The return value is the segment count, here 5, not the number of curves.
int Cur::OffsetCurExplode(Points<double>& store, Container<Cur>& dest, DynamicArray<double>& offsets,
                          DynamicArray<int>& /*unused*/) {
    const int n = SegCount();
    // An id the list does not reach counts as no offset.
    auto entry = [&](const BaseSeg<double>& s) {
        return s.id >= 0 && s.id < offsets.Count() ? offsets[s.id] : 0.0;
    };
    bool prevZero = true;
    for (int i = 0; i < n; ++i) {
        const BaseSeg<double>* s = SegAt(i);
        if (!s) {
            prevZero = true;
            continue;
        }
        const double d = entry(*s);
        // NaN is not 0: such a segment joins a run.
        if (d == 0) {
            prevZero = true;
            continue;
        }
        // prevZero starts out true, so the first segment with an offset opens a curve before
        // dest.Last() is read.
        if (prevZero)
            dest.Add(CloneEmpty(store), 4);
        Cur& c = *dest.Last();
        c.MoveSegBB(s->Clone(), n);
        c.RefreshClosed();
        prevZero = false;
    }
    return n;
}
