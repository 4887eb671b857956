// The offset edge's operations: linking it with its segment, the cuts the
// offset surfaces leave on it and their agreement at the edge's ends, the
// export of its output pieces, and the creation of an operation's edges.

#include <algorithm>
#include <cmath>
#include <memory>

#include "foundation/Sort.h"
#include "foundation/VecNear.h"
#include "geometry/base/Remap.h"
#include "geometry/loops/Loops.h"
#include "geometry/offset/surfaces/GrpNewPntCnt.h"
#include "geometry/offset/surfaces/OSur.h"
#include "geometry/offset/ShaEdg.h"

// Gives each shared edge a base segment of its own, gathers the cuts made on it, brings them into
// agreement and hands out the finished pieces. AllocOSur fills base first, because the offset and
// cut steps return early without it. Cuts then arrive by two ways: AddCuts_FOSUR puts flat cuts
// straight into cuts, while AddCuts_GOSUR only refers to cuts held elsewhere, and UnifyGSurCuts
// reconciles both once they are all in. RefineSurfOutRows fills outSegs row by row, and CalcSegOut
// copies those pieces, or base when there are none.
template <class T>
bool OEdge<T>::AllocOSur(const Records& records, const Container<Element<T>>& elems, const EdgTopo& edge,
                         int idx) {
    const Element<T>* el = edge.elem >= 0 && edge.elem < elems.Count() ? elems[edge.elem] : nullptr;
    // The checks come before any change, so a refused edge returns with its records and base
    // untouched.
    if (!el || !el->IsOrient() || !el->IsEtpValid(edge))
        return false;
    this->AllocSrcShaSur(records, elems, edge, idx);
    base.MoveObj(el->CalcEtpSeg(edge));
    if (Seg* s = base.GetM())
        s->DirtyPnt();
    return true;
}

// Appends one loop edge's values to offsets and notes the slice as positive or negative by its
// first value. Example with side 0, orient 1 and dir 1: {-2, -3} is negated to {2, 3}, then
// reversed and negated to {-3, -2}, so negOffsets becomes the slice (start, 2).
template <class T>
void OEdge<T>::AllocOEdgOffsetsFast(const IntrArr<T>& run, int dir, int orient, int side, int reserve) {
    const Seg* s = base.Get();
    const int n = run.Count();
    // A run must bring exactly one value per TpCount of the base segment; any other length is
    // ignored whole.
    if (!offsets || !s || n == 0 || n != s->TpCount())
        return;
    if (offsets->Capacity() == 0 && reserve > 0)
        offsets->ReAllocMem(reserve);
    // A run starting at 0 gives the edge no slice.
    if (run[0] == T(0))
        return;
    const int start = offsets->Count();
    for (int k = 0; k < n; ++k)
        offsets->Add(run[k], std::max(n, 16));
    // Taken after the last Add, since growing the array can move its data.
    T* v = offsets->data + start;
    // One side only: the loop's orientation says which values cut back.
    if (side == 0 && orient == 0) {
        for (int k = 0; k < n; ++k)
            if (v[k] < T(0))
                v[k] = T(0);
    } else if (side == 0 && orient == 1) {
        // Positive values drop to zero and negative ones turn positive: {-2, 1} becomes {2, -0}.
        // With orient 0 the same run becomes {0, 1}.
        for (int k = 0; k < n; ++k)
            v[k] = v[k] > T(0) ? -T(0) : -v[k];
    }
    // Walked backwards, the edge meets the values from its other end and with its sides swapped,
    // so both order and sign change.
    if (dir == 1) {
        std::reverse(v, v + n);
        for (int k = 0; k < n; ++k)
            v[k] = -v[k];
    }
    // Negative zero is neither sign: the values stay, without a slice.
    if (v[0] < T(0))
        negOffsets = Interval(start, n);
    else if (v[0] > T(0))
        posOffsets = Interval(start, n);
}

// Goes from loop branch to element, to that element's record, to the shared edge's index, and
// passes the branch's values on. An edge walked by two loops is served twice: with side 0 and
// orient 0, a value of 2 gives a positive slice walked forward and a negative one walked reversed.
template <class T>
void OEdge<T>::AllocOffsets(Container<ShaEdg<T>>& edges, const Loops<T>& loops, const ArrIntrArr<T>& values,
                            int side) {
    int reserve = 0;
    for (int l = 0; l < loops.LoopCount(); ++l)
        for (int k = 0; k < loops.LoopAt(l)->Count(); ++k)
            reserve += std::max(loops.LoopAt(l)->branches[k].pntCount, 0);
    // The records the edges name, by element.
    DynamicArray<const SrcShaElem<T>*> recOf;
    auto note = [&](const SurfEtp& sd, const SrcShaElem<T>* r) {
        if (!r || sd.elem < 0)
            return;
        // The table grows to the highest element seen; elements in between stay null and their
        // branches are skipped below.
        if (sd.elem >= recOf.Count()) {
            const int old = recOf.Count();
            recOf.ReAlloc(sd.elem + 1);
            for (int i = old; i <= sd.elem; ++i)
                recOf[i] = nullptr;
        }
        recOf[sd.elem] = r;
    };
    for (int i = 0; i < edges.Count(); ++i)
        if (const ShaEdg<T>* e = edges[i]) {
            note(e->sideA, e->srcA);
            note(e->sideB, e->srcB);
        }
    for (int l = 0; l < loops.LoopCount(); ++l) {
        const Loop<T>& lp = *loops.LoopAt(l);
        for (int k = 0; k < lp.Count(); ++k) {
            const LoopBranch<T>& b = lp.branches[k];
            const SrcShaElem<T>* r =
                b.edge.elem >= 0 && b.edge.elem < recOf.Count() ? recOf[b.edge.elem] : nullptr;
            const FwdEdgI* f =
                r ? r->EntryAt(r->FlatEdgI(SurfEtp{b.edge.elem, b.edge.loop, b.edge.edge, -1})) : nullptr;
            if (!f || f->index < 0 || f->index >= edges.Count() || b.index < 0 ||
                b.index >= values.IntrCount())
                continue;
            auto* oe = dynamic_cast<OEdge<T>*>(edges[f->index]);
            if (!oe)
                continue;
            if (oe->offsets && oe->offsets->Count() == 0)
                oe->offsets->ReAllocMem(reserve);
            oe->AllocOEdgOffsetsFast(IntrArr<T>(values.arr, values.Intr(b.index)), int(b.reversed), lp.orient,
                                     side, reserve);
        }
    }
}

// Works on whole rows of edges that face each other across grid surfaces. Knots are made equal
// along the row first, then the outer edges are welded and exported, because the exported pieces
// must show the refined surfaces.
template <class T>
void OEdge<T>::RefineSurfOutRows(NewPntCnt& cnt, Container<Element<T>>& out, Container<ShaEdg<T>>& edges,
                                 const Container<SrcShaElem<T>>& /*records*/, T /*tol*/) {
    auto sl = ShaEdg<T>::RowBuff_GetScopeSL();
    DynamicArray<FwdEdgI>& row = sl->Buff();
    auto oedge = [&](int i) -> OEdge* {
        return i >= 0 && i < edges.Count() ? dynamic_cast<OEdge*>(edges[i]) : nullptr;
    };
    auto grid = [](SrcShaElem<T>* r) -> OSur<T>* {
        return r && r->IsGridSur() ? dynamic_cast<OSur<T>*>(r) : nullptr;
    };
    auto pieces = [](const OEdge* e) { return e && e->outSegs.Count() > 1 ? e->outSegs.Count() : 1; };
    for (int i = 0; i < edges.Count(); ++i) {
        OEdge* me = oedge(i);
        if (!me || me->rowDone)
            continue;
        bool closed = false;
        ShaEdg<T>::CalcShaEdgGridRow(closed, row, edges, FwdEdgI{i, 0});
        if (row.Count() == 0) {
            me->rowDone = 1;
            continue;
        }
        // Knots can be matched piece by piece only when each edge of the row has as many pieces as
        // the first. Otherwise this step is left out, and welding and export still run.
        const int c = pieces(oedge(row[0].index));
        bool same = true;
        for (int k = 1; k < row.Count() && same; ++k)
            same = pieces(oedge(row[k].index)) == c;
        if (same) {
            // The surface after each edge of the row, on the side the row
            // walks on.
            const int s = closed ? row.Count() : row.Count() - 1;
            for (int r = 0; r < c; ++r) {
                ObjectArray<BKnot<T>>& knots = KnotBuffM_Reset();
                DynamicArray<Pair<OSur<T>*, int>> surs;
                for (int k = 0; k < s; ++k) {
                    const ShaEdg<T>& e = *edges[row[k].index];
                    const bool a = row[k].reversed == 1;
                    OSur<T>* os = grid(a ? e.srcA : e.srcB);
                    const int edg = a ? e.sideA.edge : e.sideB.edge;
                    BKnot<T> kv;
                    if (!os || !os->ExportSurOutRowKnot(kv, edg, r))
                        continue;
                    knots.Add(kv, s);
                    surs.Add(Pair<OSur<T>*, int>(os, edg), s);
                }
                if (knots.Count() < 2)
                    continue;
                KnotInsert<T> ins;
                // Every knot vector is measured against the first one, and ins collects over all
                // of them. The correction with 1e-10 comes before AddKnot, so that the comparison
                // works on corrected knots.
                for (int k = 1; k < knots.Count(); ++k) {
                    knots[k].FixNumErrLegacy(knots[0], T(1e-10));
                    ins.AddKnot(knots[0], knots[k]);
                }
                if (ins.Count() == 0)
                    continue;
                BKnot<T> merged = knots[0];
                for (int k = 0; k < ins.Count(); ++k)
                    merged.Add(ins[k], ins.Count());
                // The collected knots were appended at the end, so the order has to be restored
                // before the surfaces take them.
                SortArray(merged.data, 0, merged.count - 1);
                // The first surface is refined as well, since it lacks the knots that came from
                // the others.
                for (int k = 0; k < surs.Count(); ++k)
                    surs[k].first->RefineSurOutRowKnot(surs[k].second, r, merged);
            }
        }
        for (int k = 0; k < row.Count(); ++k) {
            OEdge* e = oedge(row[k].index);
            if (!e || !e->srcA || !e->srcB)
                continue;
            OSur<T>* ga = grid(e->srcA);
            OSur<T>* gb = grid(e->srcB);
            if (ga && gb) {
                // Sides that cannot be welded still get their own points.
                if (!ga->WeldSurOutOuterEdg(cnt, out, e->sideA.edge, *gb, e->sideB.edge)) {
                    ga->RefreshNoPntSurOutOuterEdg(cnt, out, e->sideA.edge);
                    gb->RefreshNoPntSurOutOuterEdg(cnt, out, e->sideB.edge);
                }
            } else if (ga || gb) {
                (ga ? ga : gb)->RefreshNoPntSurOutOuterEdg(cnt, out, ga ? e->sideA.edge : e->sideB.edge);
            }
            // One side is enough for the pieces: the grid of side A when there is one, else that
            // of side B. Without a grid on either side outSegs stays as it is.
            if (ga || gb)
                (ga ? ga : gb)->ExportSurfOutOuterEdg(e->outSegs, out, ga ? e->sideA.edge : e->sideB.edge);
        }
        // The whole row is marked, so that starting from another of its edges does not repeat the
        // work.
        for (int k = 0; k < row.Count(); ++k)
            if (OEdge* e = oedge(row[k].index))
                e->rowDone = 1;
    }
    // Left until all rows are through, so that only references which got no point from a weld or
    // an export take a new one.
    for (int i = 0; i < edges.Count(); ++i)
        if (OEdge* e = oedge(i))
            for (int k = 0; k < e->outSegs.Count(); ++k)
                if (Seg* s = e->outSegs[k])
                    s->AllocNewPntNoPnt(cnt);
}

// Places a flat face's point on this edge. True means the reference joined an existing cut or made
// a new one; false means its point is already listed, there is no base segment, or the point is
// not within tol of the segment.
template <class T>
bool OEdge<T>::AddCuts_FOSUR(GrpNewPntCnt& cnt, PRef<T>& ref, T tol) {
    const Vec3<T> pos = ref.CalcCp();
    for (int i = 0; i < cuts.Count(); ++i) {
        CutT& c = cuts[i];
        if (ref.pnt >= 0 && c.shaPnt.index == ref.pnt)
            return false;
        if (!IsNearEach(pos, c.pnt, tol))
            continue;
        // The groups merge before ref.pnt is overwritten, as the old index is lost afterwards.
        cnt.MergeGroups(c.shaPnt.index, ref.pnt);
        ref.state = e_PRefState_None;
        ref.pnt = c.shaPnt.index;
        if (ref.pnt >= 0)
            ref.state = e_PRefState_NewPnt;
        return true;
    }
    const Seg* s = base.Get();
    if (!s)
        return false;
    CutT c;
    // A line's foot lies on the infinite line: keep it to the segment.
    if (!s->IteratePnt(c, pos, tol, tol) || !(c.t >= s->StartT() && c.t <= s->EndT()))
        return false;
    s->CalcPnt(c.pnt, c.t);
    if (!(c.pnt.Dist(pos) <= tol))
        return false;
    // For a flat cut dist is the gap between the point and the edge, at most tol. For the end cuts
    // it is a length along the edge.
    c.dist = c.pnt.Dist(pos);
    c.shaPnt = ShaPnt{e_PRefState_NewPnt, ref.pnt};
    cuts.Add(c, 4);
    if (cuts.Count() > 1)
        SortArray(&cuts[0], 0, cuts.Count() - 1);
    return true;
}

// Keeps pointers, not copies: cut and seg must stay alive and in place until UnifyGSurCuts has
// moved them. A cut whose orient equals dir belongs to the edge's start, any other to its end.
template <class T>
void OEdge<T>::AddCuts_GOSUR(NewPntCnt& /*cnt*/, CutT& cut, Seg& seg, int dir, T /*tol*/) {
    const SegCutRef<T> r{&cut, &seg};
    if (cut.orient == dir)
        startCuts.Add(r, 2);
    else
        endCuts.Add(r, 2);
}

// First makes two cuts at one end agree, then matches the end cuts with the flat ones. It needs
// all AddCuts calls done before, and leaves everything alone when an end has more than two cuts.
template <class T>
void OEdge<T>::UnifyGSurCuts(T tol) {
    Seg* s = base.GetM();
    if (!s || startCuts.Count() > 2 || endCuts.Count() > 2)
        return;
    // Without end cuts nothing below moves or adds a cut: the edge's length
    // table is not built for nothing.
    if (startCuts.Count() == 0 && endCuts.Count() == 0)
        return;
    const T L = s->CalcLength();
    auto largest = [](const DynamicArray<SegCutRef<T>>& l) {
        T d = T(0);
        for (int i = 0; i < l.Count(); ++i)
            if (l[i].cut && l[i].cut->dist > d)
                d = l[i].cut->dist;
        return d;
    };
    auto valid = [](const DynamicArray<SegCutRef<T>>& l) {
        for (int i = 0; i < l.Count(); ++i)
            if (!l[i].cut || !l[i].seg)
                return false;
        return true;
    };
    // Checked for both lists before the first move, so an incomplete entry cannot leave the cuts
    // half adjusted.
    if (!valid(startCuts) || !valid(endCuts))
        return;
    const T dS = largest(startCuts), dE = largest(endCuts);
    if (L < tol + dS + dE) {
        // The ends overlap: every end cut goes to the one point that splits
        // the edge in the ratio of the distances.
        const T sum = dS + dE;
        // With L = 9, dS = 8 and dE = 4 the split lies at 8 / 12 * 9 = 6 from the start, which is
        // 3 from the end. When both distances are zero, eS is 0 and eE is L.
        const T eS = sum > 0 ? dS / sum * L : T(0), eE = L - eS;
        const CutT* first = nullptr;
        for (DynamicArray<SegCutRef<T>>* l : {&startCuts, &endCuts}) {
            // An end with a single cut is not moved here; a flat cut may still move it below.
            if (l->Count() < 2)
                continue;
            const T e = l == &startCuts ? eS : eE;
            for (int i = 0; i < l->Count(); ++i) {
                CutT& c = *(*l)[i].cut;
                if (!first) {
                    c.ResizeOffset(*(*l)[i].seg, e, c.shaPnt);
                    first = &c;
                    continue;
                }
                // Later cuts copy the place and point of the first, across both lists, but dist
                // stays measured from their own end.
                c.t = first->t;
                c.pnt = first->pnt;
                c.orient = first->orient;
                c.shaPnt = ShaPnt{e_PRefState_NewPnt, first->shaPnt.index};
                c.dist = e;
            }
        }
    } else {
        for (DynamicArray<SegCutRef<T>>* l : {&startCuts, &endCuts}) {
            if (l->Count() < 2)
                continue;
            const T d = l == &startCuts ? dS : dE;
            // Copied by value before the loop, because resizing the first cut may change it.
            // Distances 2 and 3 at one end both become 3, on the first cut's point.
            const ShaPnt sha = (*l)[0].cut->shaPnt;
            for (int i = 0; i < l->Count(); ++i)
                (*l)[i].cut->ResizeOffset(*(*l)[i].seg, d, sha);
        }
    }
    // The flat cuts and the end cuts meet.
    const int nS = startCuts.Count(), nE = endCuts.Count(), nF = cuts.Count();
    // The flat cut with the lower parameter goes to the start, the other to the end. With L = 10
    // and flat cuts at lengths 2 and 7, the start distance becomes 2 and the end distance 3.
    if (nF == 2 && nS == 1 && nE == 1) {
        const CutT& a = cuts[0].t <= cuts[1].t ? cuts[0] : cuts[1];
        const CutT& b = &a == &cuts[0] ? cuts[1] : cuts[0];
        startCuts[0].cut->ResizeOffset(*startCuts[0].seg, s->CalcLength(a.t), a.shaPnt);
        endCuts[0].cut->ResizeOffset(*endCuts[0].seg, L - s->CalcLength(b.t), b.shaPnt);
    } else if (nF == 1) {
        const CutT& f = cuts[0];
        // A single flat cut is used only when just one end has a cut; with both ends cut, nothing
        // tells which one it belongs to.
        if (nS == 1 && nE == 0)
            startCuts[0].cut->ResizeOffset(*startCuts[0].seg, s->CalcLength(f.t), f.shaPnt);
        else if (nE == 1 && nS == 0)
            endCuts[0].cut->ResizeOffset(*endCuts[0].seg, L - s->CalcLength(f.t), f.shaPnt);
    } else if (nF == 0) {
        // Without flat cuts, the end cuts themselves become cuts of the edge, with len measured
        // from its start. A later call would find them in cuts and treat them as flat ones.
        auto add = [&](const CutT& e, T len, int32_t side) {
            CutT c;
            c.t = s->CalcLengthT(len);
            // An end cut that shares its point with a start cut takes over that parameter exactly,
            // so rounding in L - dist cannot part the two.
            for (int i = 0; i < cuts.Count(); ++i)
                if (side == 1 && cuts[i].shaPnt.index == e.shaPnt.index && e.shaPnt.index >= 0)
                    c.t = cuts[i].t;
            s->CalcPnt(c.pnt, c.t);
            c.orient = side;
            c.dist = e.dist;
            c.shaPnt = ShaPnt{e_PRefState_NewPnt, e.shaPnt.index};
            cuts.Add(c, 4);
        };
        for (int i = 0; i < nS; ++i)
            add(*startCuts[i].cut, startCuts[i].cut->dist, 0);
        for (int i = 0; i < nE; ++i)
            add(*endCuts[i].cut, L - endCuts[i].cut->dist, 1);
        if (cuts.Count() > 1)
            SortArray(&cuts[0], 0, cuts.Count() - 1);
    }
}

// Appends copies and returns their interval in out; the edge keeps its own segments. Null pieces
// are skipped, so the interval can be shorter than the number of pieces.
template <class T>
Interval OEdge<T>::CalcSegOut(Container<Seg>& out, const Element<T>& elem, int dir) const {
    const int n = outSegs.Count() > 0 ? outSegs.Count() : 1;
    out.ReAllocMem(out.Count() + n);
    const int first = out.Count();
    for (int k = 0; k < n; ++k) {
        // For dir 1 pieces 0, 1, 2 come out as 2, 1, 0, each reversed, so that they still follow
        // on from each other.
        const int i = dir == 1 ? n - 1 - k : k;
        const Seg* src = outSegs.Count() > 0 ? outSegs[i] : base.Get();
        if (!src)
            continue;
        Seg* c = src->Clone();
        if (!c)
            continue;
        if (dir == 1)
            c->Reverse();
        out.Add(c, n);
    }
    // Changed references with a UV run take the element's own run there.
    const Points<T>* table = elem.points;
    for (int k = first; table && k < out.Count(); ++k) {
        Seg& s = *out[k];
        for (int j = 0; j < s.Count(); ++j) {
            PRef<T>& r = s.PM(j);
            if (r.state != e_PRefState_Dirty || r.uv.count <= 0)
                continue;
            // The UV run depends on the element, so it is looked up by point and element; a point
            // not found there keeps the run it has.
            if (const PntTopo* pt = table->FindPntElemPt(r.pnt, elem.elemIndex))
                r.uv = elem.PC(*pt).uv;
        }
    }
    return Interval(first, out.Count() - first);
}

// The member bodies are in this source file, so another number type needs its own instantiation
// here.
template class OEdge<double>;
