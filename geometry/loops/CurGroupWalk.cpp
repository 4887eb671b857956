// Curve groups: the outline walk (sharpest right turn at every junction)
// and the inner walks (sharpest left turn), over one-segment inputs.

#include <algorithm>
#include <cstdint>

#include "geometry/loops/CurGroup.h"

namespace {

bool IsEnd(const st_CURPNT& ce, int n) {
    return ce.cur >= 0 && ce.cur < n && (ce.end == 0 || ce.end == 1);
}

// The points of every input: a walk uses each input at most twice, one way
// and back, so twice this many points hold every loop a walk makes.
int InputPnts(const Curs& inputs) {
    int64_t total = 0;
    for (int i = 0; i < inputs.CurCount(); ++i)
        if (const Cur* c = inputs.CurAt(i); c && c->SegAt(0))
            total += c->SegAt(0)->Count();
    return int(std::min<int64_t>(2 * total, INT32_MAX / 2));
}

}  // namespace

void CurGroup::findOutlineLoop(double) {
    const int n = InputCount();
    queuePos = 0;
    if (n == 0 || ends.Count() != n || !IsEnd(start, n))
        return;
    // The bound on queued ends is a count: the queue grows as it fills.
    const int64_t maxQueue = int64_t(n) * n;
    const int64_t maxSegs = 2 * int64_t(n);
    queue.Add(start, CurGroupGrowStep(n));
    ends[start.cur].flags |= f_CGCur_Queued;
    // The outline is mostly a small part of the group: its table grows as it
    // fills (the bound would hold every input twice over).
    ReservePnts(*outline.PntStore, InputPnts(inputs) / 8);
    st_CURPNT at = start;
    for (;;) {
        const Cur* in = inputs.CurAt(at.cur);
        if (outline.CurCount() == 0)
            outline.AddEmptyCur(in ? in->sketch : -1, -1, 1);
        ReservePnts(*outline.PntStore, in && in->SegAt(0) ? in->SegAt(0)->Count() : 0);
        outline.AddCurSeg(0, inputs, at.cur, 0, at.end == 1, CurGroupGrowStep(n));
        st_CGCUR& rec = ends[at.cur];
        rec.flags |= (rec.flags & f_CGCur_Outline) ? f_CGCur_Outline2 : f_CGCur_Outline;
        at.end = 1 - at.end;
        const RunSpan<const st_CURPNT> L = Meets(at.cur, at.end);
        if (L.Count() >= 2 && IsEnd(L[0], n)) {
            ends[L[0].cur].flags |= f_CGCur_Queued;
            queue.Add(L[0], CurGroupGrowStep(n));
        }
        // A dead end walks the same curve back.
        if (L.Count() > 0 && IsEnd(L[0], n))
            at = L[0];
        if (IsSame(at, start) || outline.CurAt(0)->SegCount() >= maxSegs || queue.Count() >= maxQueue)
            break;
    }
    for (int i = 0; i < outline.CurCount(); ++i)
        if (Cur* c = outline.CurAt(i))
            c->LockCurve();
}

void CurGroup::findInlineLoops(double) {
    const int n = InputCount();
    if (n == 0 || ends.Count() != n)
        return;
    const int64_t maxSegs = 2 * int64_t(n);
    DynamicArray<st_CURPNT> W;  // the ends walked by the loop being built
    int h = 0;
    if (queuePos < queue.Count())
        // The inner loops mostly take every input once.
        ReservePnts(*inlines.PntStore, InputPnts(inputs) / 2);
    while (queuePos < queue.Count()) {
        st_CURPNT at = queue[queuePos];
        bool closedLoop = false;
        while (IsEnd(at, n)) {
            const int32_t f = ends[at.cur].flags;
            if ((f & f_CGCur_Outline2) || (at.end == 1 && (f & f_CGCur_InnerRev)) ||
                (at.end == 0 && (f & f_CGCur_InnerFwd)) || inlines.CurCount() >= maxSegs)
                break;
            const Cur& in = *inputs.CurAt(at.cur);
            ReservePnts(*inlines.PntStore, in.SegAt(0) ? in.SegAt(0)->Count() : 0);
            if (inlines.CurCount() > h) {
                const int s = inlines.CurAt(h)->SegCount();
                W.ReAlloc(s + 1);
                W[s] = at;
                // Most regions have few sides: the chain grows in small steps.
                inlines.AddCurSeg(h, inputs, at.cur, 0, at.end == 1, 8);
            } else {
                W.Reset();
                W.Add(at, 8);
                const int k = inlines.AddCurEx(*inlines.PntStore, in, CurGroupGrowStep(n));
                if (at.end == 1)
                    inlines.CurAt(k)->Reverse();
            }
            const int x = 1 - at.end;
            const RunSpan<const st_CURPNT> L = Meets(at.cur, x);
            const int m = L.Count();
            for (int i = 0; i + 1 < m; ++i) {
                if (!IsEnd(L[i], n))
                    continue;
                int32_t& g = ends[L[i].cur].flags;
                if (!(g & (f_CGCur_Outline | f_CGCur_Inner | f_CGCur_Queued))) {
                    g |= f_CGCur_Queued;
                    queue.Add(L[i], CurGroupGrowStep(n));
                }
            }
            at = m >= 1 ? L[m - 1] : st_CURPNT{at.cur, x};
            if (IsSame(at, queue[queuePos])) {
                const Cur* loop = inlines.CurAt(h);
                for (int s = 0; s < loop->SegCount() && s < W.Count(); ++s)
                    ends[W[s].cur].flags |= W[s].end == 0 ? (f_CGCur_Inner | f_CGCur_InnerFwd)
                                                          : (f_CGCur_Inner | f_CGCur_InnerRev);
                closedLoop = true;
                break;
            }
            if (inlines.CurAt(h)->SegCount() > maxSegs)
                break;
        }
        if (closedLoop) {
            ++h;
        } else if (inlines.CurCount() > h) {
            DynamicArray<int> drop;
            drop.Add(h, 1);
            inlines.CurList.Delete(drop);
        }
        ++queuePos;
    }
    for (int i = 0; i < inlines.CurCount(); ++i)
        if (Cur* c = inlines.CurAt(i))
            c->LockCurve();
}
