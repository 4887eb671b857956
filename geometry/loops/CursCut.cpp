// Curve sets: cutting curves with each other, equal-length division cuts,
// division at the cuts, cut positions, welding the pieces' ends, and lists
// of cut, planar and enclosed curves.

#include "foundation/spatial/NearBoxes.h"
#include "foundation/system/ThreadScratch.h"
#include "geometry/curve/segments/SegDensity.h"
#include "geometry/loops/Curs.h"

namespace {

// A cut list alone is no proof of cuts: its records may be missing or empty, so one with an actual
// cut is looked for.
bool HasCuts(const Cur& c) {
    const Cur::CutList* cl = c.cutCur.Get();
    if (!cl)
        return false;
    for (int i = 0; i < cl->records.Count(); ++i)
        if (const CutSegLeg<double>* r = cl->records[i]; r && r->cuts.Count() > 0)
            return true;
    return false;
}

// loop is a closed curve other than c around it. An open curve's crossing
// parity says nothing about inside.
bool IsEnclosing(Cur& c, Cur* loop, double tol, e_PAxis axis) {
    return loop && loop != &c && loop->closed && c.IsCurveInsideLoop(*loop, tol, axis);
}

// The view boxes of a set's closed curves, read once for many enclosure
// tests: IsCurveInsideLoop's first test is these boxes', and most pairs
// fail it. Curves without a box set keep the whole test (it refreshes it).
class LoopBoxes {
public:
    LoopBoxes(const Curs& loops, double tol, e_PAxis axis) : m_tol(tol), m_axis(axis) {
        const int n = loops.CurList.Count();
        // For other axes m_boxes stays empty, which sends Encloses to the whole test.
        if (!IsPAxisView(axis))
            return;
        m_X = s_xpaxis[axis];
        m_Y = s_ypaxis[axis];
        ThreadKeptArray<Box, LoopBoxes>::Take(m_boxes);
        m_boxes.ReAlloc(n);
        for (int k = 0; k < n; ++k) {
            const Cur* l = loops.CurList[k];
            Box& b = m_boxes[k];
            b.set = l && l->box.set;
            if (b.set) {
                // Only the minimum sides are lowered by tol; Encloses lowers the curve's own
                // minimum sides in the same way, so each comparison allows tol once. With a loop
                // ending at x = 10 and tol 0.1, a curve starting at 10.05 is compared as 9.95 and
                // kept.
                b.minX = l->box.min[m_X] - tol;
                b.maxX = l->box.max[m_X];
                b.minY = l->box.min[m_Y] - tol;
                b.maxY = l->box.max[m_Y];
            }
        }
    }

    // Called test after test (every drag): the boxes' storage stays with
    // the thread rather than going back to the heap, which would trim it.
    ~LoopBoxes() { ThreadKeptArray<Box, LoopBoxes>::Give(m_boxes, kKeptBytes); }
    // The destructor gives the storage away, so it must have a single owner.
    LoopBoxes(const LoopBoxes&) = delete;
    LoopBoxes& operator=(const LoopBoxes&) = delete;

    // IsEnclosing(c, loops' curve k), the boxes read here.
    bool Encloses(Cur& c, const Curs& loops, int k) const {
        Cur* loop = loops.CurList[k];
        if (m_boxes.Count() == 0 || !c.box.set || !m_boxes[k].set)
            return IsEnclosing(c, loop, m_tol, m_axis);
        const Box& b = m_boxes[k];
        const Box3<double>& cb = c.box;
        // Boxes apart in either view direction settle the answer; overlapping ones prove nothing,
        // so the whole test follows.
        if (b.minX > cb.max[m_X] || cb.min[m_X] - m_tol > b.maxX || b.minY > cb.max[m_Y] ||
            cb.min[m_Y] - m_tol > b.maxY)
            return false;
        return IsEnclosing(c, loop, m_tol, m_axis);
    }

private:
    // The minimum values already include tol, and the four numbers mean something only when set is
    // true.
    struct Box {
        double minX, maxX, minY, maxY;
        bool set;
    };
    static constexpr long long kKeptBytes = 4ll << 20;
    DynamicArray<Box> m_boxes;
    double m_tol;
    e_PAxis m_axis;
    int m_X = 0, m_Y = 1;
};

}  // namespace

// k starts at j, so each pair is cut once and each curve is also cut with itself: three curves
// give six calls.
void Curs::CutCurs(Container<Index>& scratch, double tol, e_PAxis axis) {
    for (int j = 0; j < CurList.Count(); ++j)
        for (int k = j; k < CurList.Count(); ++k)
            if (CurList[j] && CurList[k])
                Cur::CutCurveBB(scratch, *CurList[j], *CurList[k], axis, tol);
}

// The result says whether cur lies on the plane of cs, not whether a cut was found. Curves of the
// set off that plane are passed over.
bool Curs::CutCurveCursUCS(Container<Index>& scratch, Cur& cur, const CSys<double>& cs, double tol) {
    if (!cur.IsCurveOnCS(cs, tol))
        return false;
    const e_PAxis axis = CalcCSysPlaneAxis(cs);
    for (int j = 0; j < CurList.Count(); ++j)
        if (Cur* c = CurList[j]; c && c->IsCurveOnCS(cs, tol))
            Cur::CutCurveBB(scratch, *c, cur, axis, tol);
    return true;
}

void Curs::CutCursCurs(Container<Index>& scratch, Curs& other, double tol, e_PAxis axis) {
    if (&other == this)
        return;
    // Cut lists are made only for pairs that may meet: a cutter crossing a
    // few curves of a large set leaves the others without one.
    for (int k = 0; k < other.CurList.Count(); ++k) {
        Cur* o = other.CurList[k];
        if (!o)
            continue;
        // The overlap test below reads both boxes, so an unset one is computed first.
        if (!o->box.set)
            o->RefreshBox();
        for (int j = 0; j < CurList.Count(); ++j) {
            Cur* c = CurList[j];
            if (!c)
                continue;
            if (!c->box.set)
                c->RefreshBox();
            if (c->box.IsBoxOverlap(o->box, axis, tol))
                Cur::CutCurveBB(scratch, *o, *c, axis, tol);
        }
    }
}

void Curs::ExportCutPoints(V3Arr& positions, Container<CurPick<double>>* picks) {
    for (int j = 0; j < CurList.Count(); ++j)
        if (Cur* c = CurList[j])
            c->ExportCutPoints(positions, j, picks);
}

// Joins the ends of open curves from index first on (negative means from 0) that lie within tol.
// Only ends on new points move; the others act as fixed targets. Returns the number of ends moved.
int Curs::WeldEnds(int first, double tol) {
    Touch();
    Points<double>& t = *PntStore;
    DynamicArray<PRef<double>*> ends;
    NearBoxes near;
    for (int j = first < 0 ? 0 : first; j < CurList.Count(); ++j) {
        Cur* c = CurList[j];
        if (!c || c->closed || c->SegCount() == 0 || !c->SegAtM(0) || !c->SegAtM(c->SegCount() - 1))
            continue;
        for (PRef<double>* r : {&c->SegAtM(0)->PM(0), &c->LastPM()})
            if (t.IsPnt(r->pnt)) {
                // Added under the index the end is about to get in ends, so that what Find returns
                // can index ends directly.
                near.Add(t[r->pnt].pos, ends.Count());
                ends.Add(r, 16);
            }
    }
    // The boxes must be built before the first Find.
    near.Build();
    int moved = 0;
    DynamicArray<int> found;
    for (int i = 0; i < ends.Count(); ++i) {
        PRef<double>& r = *ends[i];
        if (t[r.pnt].state != e_PntState_New)
            continue;
        found.ReAlloc(0);
        near.Find(found, t[r.pnt].pos, tol);
        // Answers come in tree order: the first by index is looked for.
        int old = -1, any = -1;
        for (int k = 0; k < found.Count(); ++k) {
            const int e = found[k];
            if (any < 0 || e < any)
                any = e;
            if (t[ends[e]->pnt].state != e_PntState_New && (old < 0 || e < old))
                old = e;
        }
        // An end on an older point wins over new ones, else the lowest index does. Of three new
        // ends close together, end 0 finds itself and stays, then 1 and 2 weld to it, giving 2
        // moved.
        const int keep = old >= 0 ? old : any;
        // Ends already on the same point are not welded or counted again.
        if (keep < 0 || keep == i || ends[keep]->pnt == r.pnt)
            continue;
        r.Weld(*ends[keep]);
        ++moved;
    }
    return moved;
}

// Records cuts that divide each segment, not the curve as a whole, into n equal lengths; the
// curves stay whole until DivideCutCurs. Fewer than two pieces need no cut.
void Curs::CutSubdivide(int n) {
    Touch();
    if (n < 2)
        return;
    n = ClampSegPieces(n);
    DynamicArray<double> ts;
    for (int j = 0; j < CurList.Count(); ++j) {
        Cur* c = CurList[j];
        if (!c)
            continue;
        // The cut list must exist before the loop below adds to it through cutCur.
        c->IniCutCur();
        for (int i = 0; i < c->SegCount(); ++i) {
            const BaseSeg<double>* s = c->SegAt(i);
            if (!s)
                continue;
            ts.ReAlloc(0);
            s->CalcSegLengthSubDivT(ts, n, true);
            for (int k = 0; k < ts.Count(); ++k) {
                V3 p;
                s->CalcPnt(p, ts[k]);
                c->cutCur->AddFootCutThresh(SegCutLeg<double>(p, ts[k]), i, 1e-10);
            }
        }
    }
}

// Pieces go to out while the curves here remain. With onlyCut, curves without cuts add nothing to
// out; otherwise they are handed on too.
void Curs::DivideCutCurs(Curs& out, bool onlyCut, f_CutCurFlag flags, double tol) {
    // Pieces appended to this set would be divided again.
    if (&out != this) {
        Remap<double> remap(*out.PntStore, *PntStore, e_RemapMode_Leg);
        for (int j = 0; j < CurList.Count(); ++j)
            if (Cur* c = CurList[j]; c && (!onlyCut || HasCuts(*c)))
                c->DivideFromCuts(remap, out.CurList, flags, tol);
    }
    // Cuts are used up by the call, even when out is this set and nothing was divided.
    ResetCuts();
}

void Curs::ResetCuts() {
    for (int j = 0; j < CurList.Count(); ++j)
        if (Cur* c = CurList[j])
            c->ResetCuts();
}

void Curs::ExportUnCutsCurI(DynamicArray<int>& idx) const {
    idx.ReAlloc(0);
    // Room for every curve is reserved up front. Empty slots are listed neither here nor by
    // ExportCutsCurI.
    idx.ReAllocMem(CurList.Count());
    for (int j = 0; j < CurList.Count(); ++j)
        if (CurList[j] && !HasCuts(*CurList[j]))
            idx.Add(j, 1);
}

void Curs::ExportCutsCurI(DynamicArray<int>& idx) const {
    idx.ReAlloc(0);
    idx.ReAllocMem(CurList.Count());
    for (int j = 0; j < CurList.Count(); ++j)
        if (CurList[j] && HasCuts(*CurList[j]))
            idx.Add(j, 1);
}

void Curs::ExportCursOnCS(Curs& out, const CSys<double>& cs, double tol) const {
    // Copying into the same set would lengthen the list being walked.
    if (&out == this)
        return;
    Remap<double> remap(*out.PntStore, *PntStore, e_RemapMode_Leg);
    for (int j = 0; j < CurList.Count(); ++j)
        if (const Cur* c = CurList[j]; c && c->IsCurveOnCS(cs, tol))
            out.AddCurEx(remap, *c, CurList.Count());
}

// count gets one entry per curve of this set: how many closed curves of other enclose it, so 2
// inside two nested loops. Empty slots keep 0, and other may be this set, since a curve never
// encloses itself.
void Curs::CalculateInsideLoopCurs(DynamicArray<int>& count, Curs& other, double tol, e_PAxis axis) {
    count.ReAlloc(CurList.Count());
    for (int j = 0; j < count.Count(); ++j)
        count[j] = 0;
    const LoopBoxes boxes(other, tol, axis);
    for (int j = 0; j < CurList.Count(); ++j)
        for (int k = 0; k < other.CurList.Count(); ++k)
            if (CurList[j] && boxes.Encloses(*CurList[j], other, k))
                ++count[j];
}

void Curs::CalculateInsideLoopCurs(DynamicArray<int>& count, const DynamicArray<int>& sel, Curs& other,
                                   double tol, e_PAxis axis) {
    // Sized by the whole set, not by sel: results stand at the curve's own index and unselected
    // curves read 0. An index listed twice in sel is counted twice.
    count.ReAlloc(CurList.Count());
    for (int j = 0; j < count.Count(); ++j)
        count[j] = 0;
    const LoopBoxes boxes(other, tol, axis);
    for (int i = 0; i < sel.Count(); ++i) {
        Cur* c = CurAt(sel[i]);
        if (!c)
            continue;
        for (int k = 0; k < other.CurList.Count(); ++k)
            if (boxes.Encloses(*c, other, k))
                ++count[sel[i]];
    }
}
