// Step 1 of the region loops: one branch per edge, and at every point where
// branch ends meet the ends sorted by the direction in which they leave.

#include "foundation/Sort.h"
#include "geometry/curve/segments/BaseSeg.h"
#include "geometry/loops/Loops.h"
#include "geometry/loops/NurbsSrcObj.h"

namespace {

// The leaving directions of one branch end at its point: the edge's first
// or last control points, turned to point away from the point.
template <class T>
bool EndTangents(Vec3<T>& d0, Vec3<T>& d1, const Element<T>& el, const SrcBranch<T>& b, int end) {
    // The end is counted along the branch, the tangent along the edge. For a reversed branch end 1
    // is therefore the edge's start: both comparisons are false, and false == false gives true.
    const bool atStart = (end == 0) == (b.reversed == 0);
    const e_StartEnd se = atStart ? e_StartEnd_Start : e_StartEnd_End;
    if (!el.CalcEdgLevTan(d0, b.edge, se, 0))
        return false;
    // Without a second direction the first one stands in, so both angles of the end come out
    // equal. This happens before the sign change so that both are turned alike.
    if (!el.CalcEdgLevTan(d1, b.edge, se, 1))
        d1 = d0;
    // A tangent follows the edge, so at the edge's end it runs into the point. An edge from (0, 0)
    // to (1, 0) has tangent (1, 0) there but leaves the point along (-1, 0).
    if (!atStart) {
        d0 = -d0;
        d1 = -d1;
    }
    return true;
}

// Each open branch's ends that name a point and a corner and have no branch
// points yet take the run at(point) adds.
template <class T, class At>
void BranchEndsBP(const DynamicArray<SrcBranch<T>>& branches, DynamicArray<Interval>& pntBp, At at) {
    // The first end to reach a point gathers every end there, and the count test keeps later ends
    // from adding them twice. A point for which at() added nothing keeps count 0 and is asked
    // again by its next end. pntBp must already have its full size, since points beyond it are
    // passed over.
    for (int i = 0; i < branches.Count(); ++i) {
        const SrcBranch<T>& b = branches[i];
        if (b.closed)
            continue;
        const int ends[2][2] = {{b.startPnt, b.startCorn}, {b.endPnt, b.endCorn}};
        for (const auto& pc : ends)
            if (pc[0] >= 0 && pc[0] < pntBp.Count() && pc[1] >= 0 && pntBp[pc[0]].count == 0)
                pntBp[pc[0]] = at(pc[0]);
    }
}

// The loops' branch records made afresh by calc(source, ptBranch, pntBp) on
// the calling thread's emptied buffers.
template <class T, class Calc>
void RemakeBranches(Loops<T>& l, Calc calc) {
    // The scope objects are held until the return, so calc works on buffers that stay claimed
    // throughout. The old records go before the source is tested: a set without a source ends up
    // with no branches and no branch points.
    auto a = Loops<T>::PtBranchIBuff_GetScopeSL();
    auto b = Loops<T>::PntBpIntrBuff_GetScopeSL();
    a->Buff().Reset();
    b->Buff().Reset();
    l.branches.Reset();
    l.branchPs.Reset();
    if (l.source)
        calc(*l.source, a->Buff(), b->Buff());
}

// The two overloads let AllocBranches read an edge list of either record type with one expression;
// a surface record is cut down to element, loop and edge.
inline EdgTopo ToEdg(const EdgTopo& e) {
    return e;
}
inline EdgTopo ToEdg(const SurfEtp& e) {
    return EdgTopo{e.elem, e.loop, e.edge};
}

template <class T>
Vec2<T> InPlane(const Vec3<T>& d, const CSys<T>* cs) {
    // The part along the plane normal is dropped: without a frame, (1, 2, 5) becomes (1, 2). The
    // result is not normalised, because the caller takes just its angle and tests its length
    // against zero.
    if (cs)
        return Vec2<T>(d.Dot(cs->I), d.Dot(cs->J));
    return Vec2<T>(d.x, d.y);
}

// The branch ends at point in corner order, sorted by angle; their run.
template <class T>
Interval AppendPntEnds(DynamicArray<BranchP<T>>& bps, const DynamicArray<SrcBranch<T>>& branches,
                       const DynamicArray<int>& ptBranch, const Container<Element<T>>& elems,
                       const Points<T>& table, int point, const CSys<T>* cs) {
    // The run holds positions in the table's corner table, which is also how ptBranch is indexed.
    // Corners that end no branch hold -1 there and are passed over.
    const Interval run = table.CornerRun(point);
    const int first = bps.Count();
    for (int k = run.start; k < run.start + run.count; ++k) {
        if (k < 0 || k >= ptBranch.Count())
            continue;
        const int bi = ptBranch[k];
        if (bi < 0 || bi >= branches.Count())
            continue;
        const SrcBranch<T>& b = branches[bi];
        if (b.closed)
            continue;
        int end;
        // The corner decides which end of the branch lies here, which the point alone could not
        // tell when a branch starts and ends at the same point.
        if (k == b.startCorn)
            end = 0;
        else if (k == b.endCorn)
            end = 1;
        else
            continue;
        const int ei = b.edge.elem;
        const Element<T>* el = ei >= 0 && ei < elems.Count() ? elems[ei] : nullptr;
        if (!el)
            continue;
        Vec3<T> d0, d1;
        // An end without a tangent has no place in the angular order and is left out of the run.
        if (!EndTangents(d0, d1, *el, b, end))
            continue;
        const Vec2<T> a = InPlane(d0, cs), a2 = InPlane(d1, cs);
        BranchP<T> p;
        p.used = 0;
        p.branch = bi;
        p.end = end;
        // A tangent along the plane normal has no angle in it.
        p.angle = a.Length() > 0 ? a.AngleAcw() : T(0);
        p.angle2 = a2.Length() > 0 ? a2.AngleAcw() : T(0);
        bps.Add(p, 16);
    }
    // Just the ends added by this call are sorted, since runs of other points already refer to the
    // earlier entries. With 5 entries present and 3 added, positions 5 to 7 are sorted and the run
    // is (5, 3).
    const int n = bps.Count() - first;
    if (n >= 2)
        SortArray(bps.Data(), first, bps.Count() - 1);
    return n > 0 ? Interval(first, n) : Interval(-1, 0);
}

}  // namespace

// The surface counterpart of AppendPntEnds: the order comes from the links between corners around
// the point, not from angles. Ends are appended as the walk meets them and must not be sorted
// afterwards.
template <class T>
Interval BranchP<T>::AllocSurf(DynamicArray<BranchP>& bps, const DynamicArray<int>& ptBranch,
                               const DynamicArray<SrcBranch<T>>& branches, const Container<Element<T>>& elems,
                               const Points<T>& table, int point) {
    const int before = bps.Count();
    DynamicArray<PtIPntTopo> ring;
    CalcPntPtConnectedAcw(ring, table, elems, point);
    const int n = ring.Count();
    DynamicArray<bool> seen;
    seen.ReAlloc(n);
    for (int i = 0; i < n; ++i)
        seen[i] = false;
    auto visit = [&](int i) {
        const int k = ring[i].corner;
        if (k < 0 || k >= ptBranch.Count())
            return;
        const int bi = ptBranch[k];
        if (bi < 0 || bi >= branches.Count() || branches[bi].closed)
            return;
        const SrcBranch<T>& b = branches[bi];
        if (k != b.startCorn && k != b.endCorn)
            return;
        // The angles are not computed on this path; the braces keep them from being left
        // uninitialised.
        BranchP p{};
        p.used = 0;
        p.branch = bi;
        p.end = k == b.startCorn ? 0 : 1;
        bps.Add(p, 16);
    };
    // Each run of linked corners from its free first corner, anticlockwise;
    // then a closed ring from its first corner. Every corner once.
    for (int pass = 0; pass < 2; ++pass)
        for (int s = 0; s < n; ++s) {
            // Take corners 0, 1, 2 linked as an open run and 3, 4 linked in a ring. Pass 0 starts
            // at 0, which has no predecessor, and walks 0, 1, 2. Pass 1 starts at 3, walks 3, 4
            // and stops on meeting 3 again. Starting an open run in its middle would split its
            // order.
            if (seen[s] || (pass == 0 && ring[s].prev >= 0))
                continue;
            int i = s;
            while (i >= 0 && i < n && !seen[i]) {
                seen[i] = true;
                visit(i);
                i = ring[i].next;
            }
        }
    return Interval(before, bps.Count() - before);
}

template <class T, class E>
void NurbsSrcObj<T, E>::AllocSrcBranch(SrcBranch<T>& b, int index, const EdgTopo& edge,
                                       DynamicArray<int>& ptBranch, DynamicArray<Interval>& pntBp) const {
    // The element is not checked here, so callers must pass an edge whose element exists;
    // AllocBranches tests it before each call.
    const Element<T>& el = *model->elems[edge.elem];
    const Points<T>& table = model->pnts;
    b = SrcBranch<T>();
    b.index = index;
    b.edge = edge;
    b.reversed = 0;
    b.closed = el.IsEdgClosed(edge) ? 1 : 0;
    b.length = el.CalcEdgIsoLength(edge);
    b.pntCount = el.EdgPntCount(edge);
    b.flags = 0;
    b.group = -1;
    // A closed branch has no ends to join to others, so its end points and corners keep their
    // defaults and it gets no branch point.
    if (b.closed || b.pntCount < 1)
        return;
    const PntTopo s = el.EdgPT(edge, 0), t = el.EdgPT(edge, b.pntCount - 1);
    b.startPnt = el.Pnt(s);
    b.endPnt = el.Pnt(t);
    b.startCorn = table.FindPntPtI(b.startPnt, s);
    b.endCorn = table.FindPntPtI(b.endPnt, t);
    // Clears whatever the tables hold for the two end points. It wipes all corners of a point,
    // including those of other branches, so corners may be entered in ptBranch only after the last
    // call.
    for (const int p : {b.startPnt, b.endPnt}) {
        if (p < 0 || p >= pntBp.Count())
            continue;
        const Interval run = table.CornerRun(p);
        for (int k = run.start; k < run.start + run.count; ++k)
            if (k >= 0 && k < ptBranch.Count())
                ptBranch[k] = -1;
        pntBp[p] = Interval(-1, 0);
    }
}

// Takes the edges from the list when there is one, otherwise scans the model unless listOnly is
// set. With listOnly the IsEdgNone test is skipped too, so every listed edge with an element
// becomes a branch.
template <class T, class E>
void NurbsSrcObj<T, E>::AllocBranches(DynamicArray<SrcBranch<T>>& branches, DynamicArray<int>& ptBranch,
                                      DynamicArray<Interval>& pntBp, bool listOnly) const {
    const Points<T>& table = model->pnts;
    branches.Reset();
    ptBranch.ReAlloc(table.topo.Count());
    for (int k = 0; k < ptBranch.Count(); ++k)
        ptBranch[k] = -1;
    pntBp.ReAlloc(table.Count());
    for (int k = 0; k < pntBp.Count(); ++k)
        pntBp[k] = Interval(-1, 0);
    auto add = [&](int index, const EdgTopo& e, int reserve) {
        SrcBranch<T> b;
        AllocSrcBranch(b, index, e, ptBranch, pntBp);
        branches.Add(b, reserve);
    };
    if (edges) {
        for (int i = 0; i < edges->Count(); ++i) {
            const EdgTopo e = ToEdg((*edges)[i]);
            const Element<T>* el = EdgElem(e);
            if (!el || (!listOnly && el->IsEdgNone(e)))
                continue;
            // The index is the position in the edge list, so skipped edges leave gaps but the
            // order still rises, as the binary search in SrcBranchI requires. If entry 1 of 4 is
            // skipped, the branches carry 0, 2, 3 and index 2 is found at position 1.
            add(i, e, edges->Count());
        }
    } else if (!listOnly) {
        int n = 0;
        for (int ei = 0; ei < model->elems.Count(); ++ei) {
            const Element<T>* el = model->elems[ei];
            if (!el)
                continue;
            for (int l = 0; l < el->IhCount(); ++l)
                for (int k = 0; k < el->EdgCount(l); ++k) {
                    const EdgTopo e{ei, l, k};
                    // Here n counts accepted edges only, so index and position agree.
                    if (!el->IsEdgNone(e))
                        add(n++, e, 64);
                }
        }
    }
    // Every corner of a branch end names its branch once all are made.
    for (int i = 0; i < branches.Count(); ++i) {
        // This waits for a second loop because AllocSrcBranch resets every corner at its end
        // points: filled in earlier, a corner would be erased by the next branch meeting the same
        // point.
        const SrcBranch<T>& b = branches[i];
        for (const int k : {b.startCorn, b.endCorn})
            if (k >= 0 && k < ptBranch.Count())
                ptBranch[k] = i;
    }
}

template <class T, class E>
Interval NurbsSrcObj<T, E>::CalcBranchBPFlat_pnt(DynamicArray<BranchP<T>>& bps,
                                                 const DynamicArray<SrcBranch<T>>& branches,
                                                 const DynamicArray<int>& ptBranch, int point,
                                                 const CSys<T>* cs) const {
    return AppendPntEnds(bps, branches, ptBranch, model->elems, model->pnts, point, cs);
}

template <class T, class E>
void NurbsSrcObj<T, E>::CalcBranchBPFlat_STEP1(DynamicArray<SrcBranch<T>>& branches,
                                               DynamicArray<BranchP<T>>& bps, DynamicArray<int>& ptBranch,
                                               DynamicArray<Interval>& pntBp, const CSys<T>* cs) const {
    // Must come first: it sizes pntBp and fills ptBranch, and both are read while the ends are
    // gathered.
    AllocBranches(branches, ptBranch, pntBp, false);
    bps.Reset();
    BranchEndsBP(branches, pntBp,
                 [&](int p) { return CalcBranchBPFlat_pnt(bps, branches, ptBranch, p, cs); });
}

template <class T, class E>
void NurbsSrcObj<T, E>::CalcBranchBP_STEP1(DynamicArray<SrcBranch<T>>& branches,
                                           DynamicArray<BranchP<T>>& bps, DynamicArray<int>& ptBranch,
                                           DynamicArray<Interval>& pntBp) const {
    AllocBranches(branches, ptBranch, pntBp, true);
    bps.Reset();
    BranchEndsBP(branches, pntBp, [&](int p) {
        return BranchP<T>::AllocSurf(bps, ptBranch, branches, model->elems, model->pnts, p);
    });
}

template <class T, class E>
void NurbsSrcObj<T, E>::CalcBranchPosBB(DynamicArray<Vec2<T>>& positions, Box2<T>& box, Range<T>& depth,
                                        const LoopBranch<T>& b, const CSys<T>* cs) const {
    // Box and depth are extended, not reset, so successive calls can gather a whole loop. An edge
    // without a segment adds nothing.
    const BaseSeg<T>* s = SrcSeg(b.edge);
    if (!s)
        return;
    auto sl = BaseSeg<T>::TBuff_GetScopeSL();
    DynamicArray<T>& ts = sl->Buff();
    ts.Reset();
    // A segment with fewer than three points is straight, so one division is enough; others are
    // divided in four.
    s->CalcNewtonIsoDivT(ts, s->Count() < 3 ? 1 : 4, false);
    const int n = ts.Count();
    // The shared end belongs to the next branch.
    for (int k = 0; k + 1 < n; ++k) {
        // With 5 parameters a forward walk samples ts[0] to ts[3] and a reversed one ts[4] down to
        // ts[1]. Either way the samples begin where the walk enters the branch.
        const T t = int(b.reversed) == 0 ? ts[k] : ts[n - 1 - k];
        Vec3<T> p;
        s->CalcPnt(p, t);
        if (cs) {
            Vec3<T> q;
            cs->CalcPntWorldToIjk(q, p);
            p = q;
        }
        const Vec2<T> p2(p.x, p.y);
        positions.Add(p2, positions.Count() > 0 ? positions.Count() : 16);
        box += p2;
        depth.low = p.z < depth.low ? p.z : depth.low;
        depth.high = p.z > depth.high ? p.z : depth.high;
    }
}

template <class T, class E>
int NurbsSrcObj<T, E>::EdgPntTpCount(const EdgTopo& edge) const {
    const Element<T>* el = EdgElem(edge);
    return el ? el->EdgPntTpCount(edge) : 0;
}

template <class T, class E>
const BaseSeg<T>* NurbsSrcObj<T, E>::SrcSeg(const EdgTopo& edge) const {
    // A null here makes CalcBranchPosBB pass over the edge.
    const Element<T>* el = EdgElem(edge);
    return el ? el->EdgSeg(edge) : nullptr;
}

template <class T>
void Loops<T>::AllocBranchBPFlat_STEP1(const CSys<T>* cs) {
    RemakeBranches(*this,
                   [&](LoopsSrcObj<T>& src, DynamicArray<int>& ptBranch, DynamicArray<Interval>& pntBp) {
                       src.CalcBranchBPFlat_STEP1(branches, branchPs, ptBranch, pntBp, cs);
                   });
}

template <class T>
void Loops<T>::AllocBranchBP_STEP1() {
    RemakeBranches(*this,
                   [&](LoopsSrcObj<T>& src, DynamicArray<int>& ptBranch, DynamicArray<Interval>& pntBp) {
                       src.CalcBranchBP_STEP1(branches, branchPs, ptBranch, pntBp);
                   });
}

template struct BranchP<double>;
template class NurbsSrcObj<double, EdgTopo>;
// Only the step 1 members are instantiated here, because the other Loops bodies are spread over
// several sources.
template void Loops<double>::AllocBranchBPFlat_STEP1(const CSys<double>*);
template void Loops<double>::AllocBranchBP_STEP1();
