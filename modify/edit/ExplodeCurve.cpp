// Cutting one curve of an explode into pieces, with new end points where
// pieces part or other elements share the point.

#include <memory>

#include "geometry/curve/NurbsCurve.h"
#include "geometry/curve/segments/SegSingular.h"
#include "modify/edit/ExplodeNurbs.h"

namespace {

// Gives a reference new number num (and its source point's UV run when it
// has none of its own).
template <class T>
void TakeNew(PRef<T>& r, int num, const Points<T>& src) {
    // The source point's UV run is looked up through r.pnt while that still holds the source
    // index. The lines below overwrite it with the new number, so this has to come first.
    if (r.uv.start < 0 || r.uv.count < 1) {
        if (r.pnt >= 0 && r.pnt < src.Count())
            r.uv = src[r.pnt].uv;
    }
    r.state = e_PRefState_NewPnt;
    r.pnt = num;
}

// Whether the piece ends after segment g (next is g + 1 along the walk).
bool EndsAfter(int mode, bool g, bool next) {
    // With picks 0 1 1 0 on an open curve, segments mode gives four runs of one, while curves mode
    // gives runs of 1, 2 and 1. A mode outside the list cuts nowhere.
    switch (mode) {
        case e_ExplCurTo_Segments:
            return g || next;
        case e_ExplCurTo_Curves:
            return g != next;
        case e_ExplCurTo_Each:
            return true;
        default:
            return false;
    }
}

}  // namespace

// Splits the walk over the segments into runs, then clones each run into a curve whose ends take
// numbers from the counter. Numbers are taken in pairs at a cut: the lower one ends the piece
// before it, the higher one starts the piece after it. Take a closed triangle over points 0, 1, 2
// cut at every segment, with Take first returning 10: the pieces run 11 to 12, 13 to 14 and 15 to
// 10.
template <class T>
Interval ExplodeCurveFnc(EtpNurbs<T>& op, ExplPntNewPntCnt& counter, const BaseCurve<T>& curve, int elem,
                         const DynamicArray<ShaEtpI>& recs, int mode, int growth) {
    const Nurbs<T>* src = op.SrcNurbs();
    const int n = curve.SegCount();
    const Interval made(op.elems.Count(), 0);
    if (!src || n == 0)
        return made;
    auto picked = [&](int s) { return s < recs.Count() && recs[s].state == e_EtpState_Picked; };
    auto srcPnt = [&](int s, bool end) {
        const BaseSeg<T>* seg = curve.SegAt(s);
        return seg ? seg->PC(end ? seg->Count() - 1 : 0).pnt : -1;
    };
    auto usages = [&](int p) { return src->pnts.CornerRun(p).count; };
    const bool closed = curve.closed != 0;
    int start = 0;
    // A closed curve is walked from the first change of pick state, so that a run across the
    // closing point is not split. Picks 1 0 0 1 start at segment 1, and curves mode then gives {1,
    // 2} and {3, 2}, the second holding segments 3 and 0.
    if (closed && n >= 2)
        for (int s = 1; s < n; ++s)
            if (picked(s) != picked(0)) {
                start = s;
                break;
            }
    // The pieces as runs along the walk.
    DynamicArray<Interval> pieces;
    Interval run(start, 0);
    for (int step = 0; step < n; ++step) {
        const int g = (start + step) % n;
        ++run.count;
        if (step == n - 1 || EndsAfter(mode, picked(g), picked((g + 1) % n))) {
            pieces.Add(run, 8);
            run = Interval((g + 1) % n, 0);
        }
    }
    int pending = -1, pendingSrc = -1;  // the cut before the next piece
    int opening = -1, openingSrc = -1;  // the first piece's start record
    Interval out = made;
    for (int k = 0; k < pieces.Count(); ++k) {
        const Interval pc = pieces[k];
        const int first = pc.start, last = (pc.start + pc.count - 1) % n;
        auto piece = std::make_unique<NurbsCurve<T>>(&op.pnts);
        piece->hostPol = curve.hostPol;
        piece->mat = curve.mat;
        piece->sketch = curve.sketch;
        // Source index of each segment kept. Null and singular segments are skipped, so positions
        // in the piece can differ from positions in the run.
        DynamicArray<int> fromSeg;
        for (int q = 0; q < pc.count; ++q) {
            const BaseSeg<T>* seg = curve.SegAt((first + q) % n);
            if (!seg || IsSingularPntFnc(*seg))
                continue;
            BaseSeg<T>* c = seg->Clone();
            c->DirtyPnt();
            piece->MoveSegBB(c, pc.count);
            fromSeg.Add((first + q) % n, pc.count);
        }
        const bool whole = closed && pc.count == n;
        const int a = srcPnt(first, false), b = srcPnt(last, true);
        // A closed curve left in one piece keeps its source points, even those that other elements
        // use.
        if (!whole && piece->SegCount() > 0) {
            // The free end of an open curve keeps its source point unless something else uses that
            // point too; a cut inside the curve needs a new one.
            const bool needFirst = usages(a) > 1 || first != 0 || closed;
            const bool needLast = usages(b) > 1 || last != n - 1 || closed;
            int own = -1;  // the record this piece's first point opened
            if (needFirst) {
                int num;
                // The source point is compared as well because a piece left empty does not clear
                // the pending pair, which may then belong to a different point.
                if (pending >= 0 && pendingSrc == a) {
                    num = pending + 1;
                } else {
                    own = counter.Take(a, 2);
                    num = own + 1;
                    if (k == 0) {
                        opening = own;
                        openingSrc = a;
                    }
                }
                TakeNew(piece->SegM()[0]->PM(0), num, src->pnts);
            }
            pending = -1;
            if (needLast) {
                int num;
                // The piece returns to the point it started from, so its two ends share out one
                // pair: own here, own + 1 at the start.
                if (own >= 0 && a == b) {
                    // The last piece closes the walk at the first piece's start and takes the
                    // lower number left over there, rather than opening another pair.
                    num = own;
                } else if (k == pieces.Count() - 1 && k > 0 && opening >= 0 && openingSrc == b) {
                    num = opening;
                } else {
                    pending = counter.Take(b, 2);
                    pendingSrc = b;
                    num = pending;
                }
                TakeNew(piece->LastPM(), num, src->pnts);
            }
        }
        if (piece->SegCount() == 0)
            continue;
        piece->closed = whole ? 1 : 0;
        const int at = op.elems.Count();
        // Picks are looked up by source segment, but the output edge is named by the position in
        // the new piece.
        for (int s = 0; s < fromSeg.Count(); ++s)
            if (picked(fromSeg[s]))
                op.outEtp.Add(EdgTopo{at, 0, s}, 8);
        piece->elemIndex = elem;
        op.elems.Add(piece.release(), growth);
        ++out.count;
    }
    return out;
}

template Interval ExplodeCurveFnc(EtpNurbs<double>&, ExplPntNewPntCnt&, const BaseCurve<double>&, int,
                                  const DynamicArray<ShaEtpI>&, int, int);
