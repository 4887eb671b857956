// Loops of picked edges: walked from the picked edges' end points, split
// where they turn back along one edge, and classified inner (1) or outer (0)
// by the turn of their corners.

#include <cmath>

#include "geometry/offset/SMesh.h"

namespace {

// Below this a turn sum counts as no turn.
constexpr double kSMeshTurnTol = 1e-9;

struct SMeshLoop {
    DynamicArray<SPnt*> pnts;
    bool closed = false;
    int cls = -1;
};

// Walks one loop from p, numbering its points li.
void SMeshWalkLoop(SMeshLoop& out, SPnt* p, int li, int cap) {
    out.pnts.Add(p, 8);
    p->loopI = li;
    SPnt* cur = p;
    bool open = false;
    for (int k = 0; k < cap; ++k) {
        SPnt* nx = cur->NextLoopSPntMP(cap);
        if (nx == p) {
            out.closed = true;
            break;
        }
        if (nx == nullptr || nx->loopI >= 0) {
            open = nx == nullptr;
            break;
        }
        nx->loopI = li;
        out.pnts.Add(nx, 8);
        cur = nx;
    }
    const BaseSeg<double>* s = cur->Seg();
    if (!open || (s != nullptr && s->closed != 0))
        return;
    // An open end: the loop goes on backwards from its start.
    out.pnts.Reverse();
    cur = p;
    for (int k = 0; k < cap; ++k) {
        SPnt* pv = cur->PrevLoopSPntMP(cap);
        if (pv == nullptr || pv->loopI >= 0)
            break;
        pv->loopI = li;
        out.pnts.Add(pv, 8);
        cur = pv;
    }
    out.pnts.Reverse();
}

// Splits a loop where two consecutive points lie on one shared edge (it
// turns back there): the first run stays (outer), every further run is a new
// loop (inner). A closed loop is first turned to start after its last turn.
void SMeshSplitLoop(Container<SMeshLoop>& loops, int li) {
    SMeshLoop& l = *loops[li];
    const int c = l.pnts.Count();
    if (c < 2)
        return;
    DynamicArray<int> at;
    for (int i = 0; i + 1 < c; ++i)
        if (l.pnts[i]->edge.Get() == l.pnts[i + 1]->edge.Get())
            at.Add(i, 4);
    const bool wrap = l.closed && l.pnts[c - 1]->edge.Get() == l.pnts[0]->edge.Get();
    if (at.Count() == 0 && !wrap)
        return;
    DynamicArray<SPnt*> seq;
    int start = 0;
    if (l.closed && !wrap)
        start = at[at.Count() - 1] + 1;
    for (int i = 0; i < c; ++i)
        seq.Add(l.pnts[(start + i) % c], c);
    l.pnts.Reset();
    l.closed = false;
    l.cls = 0;
    SMeshLoop* cur = &l;
    for (int i = 0; i < c; ++i) {
        if (i > 0 && seq[i - 1]->edge.Get() == seq[i]->edge.Get()) {
            cur = new SMeshLoop;
            cur->cls = 1;
            loops.Add(cur, loops.Count() + 4);
        }
        cur->pnts.Add(seq[i], 8);
    }
}

double SMeshTurnSum(const SMeshLoop& l, int cap) {
    const int c = l.pnts.Count();
    double sum = 0;
    for (int j = 0; j < c; ++j) {
        if (j == 0 && !l.closed)
            continue;
        sum += l.pnts[j]->AngleAcwLoop(*l.pnts[WrapIndex(j - 1, c)], cap);
    }
    return sum;
}

}  // namespace

void SMesh::CalculateLoops(Container<DynamicArray<SPnt*>>& loopsOut, DynamicArray<int>& cls) {
    loopsOut.Reset();
    cls.Reset();
    const int cap = PntCount() + 1;
    for (SPol* p : spols)
        for (Container<SPnt>* l : p->pnts)
            for (SPnt* q : *l)
                q->loopI = -1;

    DynamicArray<SPnt*> ends;
    for (const SEdg* e : sedgs) {
        if (e == nullptr || e->picked == 0)
            continue;
        if (SPnt* p = e->pntS.Get())
            ends.Add(p, 16);
        if (SPnt* p = e->pntE.Get())
            ends.Add(p, 16);
    }

    Container<SMeshLoop> loops;
    for (SPnt* p : ends) {
        if (p->loopI >= 0)
            continue;
        auto* l = new SMeshLoop;
        loops.Add(l, loops.Count() + 4);
        SMeshWalkLoop(*l, p, loops.Count() - 1, cap);
    }
    const int walked = loops.Count();
    for (int i = 0; i < walked; ++i)
        SMeshSplitLoop(loops, i);

    const int n = loops.Count();
    DynamicArray<double> sums;
    sums.ReAlloc(n);
    for (int i = 0; i < n; ++i) {
        SMeshLoop& l = *loops[i];
        for (SPnt* q : l.pnts)
            q->loopI = i;
        sums[i] = SMeshTurnSum(l, cap);
        if (l.pnts.Count() < 2)
            l.cls = -1;
        else if (l.closed)
            l.cls = sums[i] < -kSMeshTurnTol ? 1 : (sums[i] > kSMeshTurnTol ? 0 : -1);
    }
    // The rest take the class opposite to the loop across their first edge
    // that has one; else the sign of their turn.
    for (int i = 0; i < n; ++i) {
        SMeshLoop& l = *loops[i];
        if (l.cls >= 0)
            continue;
        for (const SPnt* q : l.pnts) {
            const SPnt* o = q->OtherEnd();
            if (o != nullptr && o->loopI >= 0 && o->loopI < n && o->loopI != i && loops[o->loopI]->cls >= 0) {
                l.cls = 1 - loops[o->loopI]->cls;
                break;
            }
        }
        if (l.cls < 0)
            l.cls = sums[i] < -kSMeshTurnTol ? 1 : 0;
    }

    for (int i = 0; i < n; ++i) {
        auto* out = new DynamicArray<SPnt*>;
        out->AddArray(loops[i]->pnts);
        loopsOut.Add(out, n);
        cls.Add(loops[i]->cls, n);
    }
}
