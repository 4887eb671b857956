/*
 * Walks the segments in order, divides each record's segment at its cuts and moves the pieces into
 * curves appended to out, behind those it already holds. Neighbouring curve ends are then welded
 * while the curves still stand in walking order. Last, a closed curve with no cut on its seam has
 * its last and first curves joined.
 */
#pragma once
// A whole curve divided at its cuts into new curves. Included only by
// CutCurve.cpp.

#include "geometry/intersect/CutCurveCut.h"

template <class T, class R, class C, class N>
void CutCurve<T, R, C, N>::DivideNew(Points<T>& points, Container<NurbsCurve<T>>& out, uint32_t flags,
                                     T thresh) {
    using namespace cutcurve_detail;
    const int n = curve.SegCount();
    if (n == 0)
        return;
    const bool closed = curve.closed != 0;
    const bool newAtCut = (flags & f_CutCurFlag_NewCur) != 0;
    const bool seamCut = closed && (LastCutAtEnd(Record(n - 1)) || FirstCutAtStart(Record(0)));
    const int start = out.Count();
    Container<BaseSeg<T>> pieces;
    for (int d = 0; d < n; ++d) {
        R* r = CutSegDefer(d);
        if (r == nullptr)
            continue;
        // A cut on a joint lies between two segments, so the end of the previous record and the
        // start of this one are both asked. Without f_CutCurFlag_NewCur only the first piece opens
        // a curve and the later ones join it.
        bool due = d == 0 || out.Count() == start ||
                   (newAtCut && (LastCutAtEnd(Record(d - 1)) || FirstCutAtStart(r)));
        pieces.Reset();
        Ops::Divide(pieces, *r, thresh);
        for (int k = 0; k < pieces.Count(); ++k) {
            BaseSeg<T>* pc = pieces.items[k];
            // The emptied slot keeps the next Reset from deleting a piece that goes to a curve.
            pieces.items[k] = nullptr;
            if (pc == nullptr)
                continue;
            if (flags & f_CutCurFlag_Tag) {
                pc->flags = kCutCurPiece;
                pc->id = d;
            }
            if (due) {
                auto* c = new NurbsCurve<T>(&points);
                c->hostPol = curve.hostPol;
                out.Add(c, n > pieces.Count() ? n : pieces.Count());
            }
            pc->DirtyNonRemapPnt();
            pc->RefreshBox();
            out.Last()->MoveSegBB(pc, n);
            due = newAtCut;
        }
    }
    pieces.Reset();
    int m = out.Count() - start;
    // Consecutive curves meet on the new point either end names.
    for (int j = 0; j < (closed ? m : m - 1); ++j) {
        NurbsCurve<T>& a = *out[start + j];
        NurbsCurve<T>& b = *out[start + (j + 1) % m];
        if (a.SegCount() == 0 || b.SegCount() == 0)
            continue;
        PRef<T>& pa = a.LastPM();
        PRef<T>& pb = b.SegM()[0]->PM(0);
        const bool ka = pa.state == 3 && pa.pnt >= 0, kb = pb.state == 3 && pb.pnt >= 0;
        // Each end keeps its own weight: a cut arc's ends are rational.
        if (ka && !kb)
            pb.Weld(pa);
        else if (kb && !ka)
            pa.Weld(pb);
    }
    // The piece across a closed curve's seam is one curve.
    if (closed && m >= 2 && !seamCut) {
        // Example: a closed curve of segments 0, 1, 2 cut once inside 1 gives {0, 1a} and {1b, 2};
        // the last takes over the first's segments and becomes {1b, 2, 0, 1a}, leaving m at 1.
        NurbsCurve<T>* first = out[start];
        NurbsCurve<T>* last = out[start + m - 1];
        Container<BaseSeg<T>>& fc = first->SegM();
        for (int i = 0; i < fc.Count(); ++i) {
            BaseSeg<T>* s = fc.items[i];
            fc.items[i] = nullptr;
            if (s != nullptr)
                last->MoveSegBB(s, fc.Count());
        }
        fc.Reset();
        out.ExcludeItemSwapLast(start + m - 1);
        out.Replace(last, start);
        --m;
    }
    if (m == 1)
        out[start]->RefreshClosed();
}
