/*
 * Derives new surfaces from a flat surface bounded by loop curves, edits its edges in place and
 * samples its loops into point lists. Loop 0 is the outline and later loops are holes. Deleting
 * and dividing number the edges straight through the loops, so the caller's flag and count arrays
 * must follow loop order, then edge order. Dividing also shares a list between neighbours: the
 * first to divide a common edge leaves its pieces there for the next to clone. Edits in place hand
 * their work down to the loops or segments.
 */
#pragma once
// Cloning, edge edits, the per-loop forwarding edits and freezing of the
// flat surface; included once by FlatSurface.cpp.

#include <memory>

#include "geometry/mesh/nurbs/EditNurbs.h"
#include "geometry/mesh/faces/PolygonIsland.h"
#include "geometry/mesh/faces/Quad.h"
#include "geometry/mesh/faces/Triangle.h"
#include "geometry/surface/flat/FlatSurface.h"

// ---- deleting edges

template <class T>
Element<T>* FlatSurface<T>::CloneDelEdg(Points<T>& table, const DynamicArray<bool>& delFlags,
                                        MergePnts<T>* merge) const {
    bool any = false;
    for (int i = 0; i < delFlags.Count() && !any; ++i)
        any = delFlags[i];
    // With no edge flagged the result is a plain clone, which also covers an empty flag array.
    if (!any)
        return Clone(table);
    auto sl = Elem::BoolBuff_GetScopeSL();
    DynamicArray<bool>& flags = sl->buff;
    std::unique_ptr<FlatSurface> out;
    // Index in delFlags of the current loop's first edge. With loops of 4 and 3 edges, flag 5 is
    // edge 1 of loop 1, as 4 + 1 = 5.
    int pos = 0;
    for (int l = 0; l < loopCurs.Count(); ++l) {
        const auto* cur = dynamic_cast<const NurbsCurve<T>*>(loopCurs[l]);
        const int n = cur ? cur->SegCount() : 0;
        // The buffer is reused for each loop, so the flags of the loop before must go first.
        flags.Reset();
        flags.ReAllocMem(n);
        // Flags past the end of the array keep their edges.
        for (int e = 0; e < n; ++e)
            flags.Add(pos + e < delFlags.Count() && delFlags[pos + e], n);
        pos += n;
        std::unique_ptr<Container<BaseCurve<T>>> pieces(cur ? cur->CloneDelEdg(table, flags, merge)
                                                            : nullptr);
        Cur* kept = nullptr;
        // A loop survives only as a single closed piece. Several pieces, or one open piece, no
        // longer bound an area, so such a hole is dropped and such an outline ends the call.
        if (pieces && pieces->Count() == 1 && (*pieces)[0] && (*pieces)[0]->closed) {
            // The piece moves out of the container, which goes.
            kept = pieces->ExcludeItemSwapLast(0);
            pieces.reset();
        }
        if (l == 0) {
            if (!kept) {
                // The outer loop did not stay whole: no surface is left.
                return nullptr;
            }
            // The new surface takes over the kept curve. An orientation of -1 stands for a surface
            // that is not oriented.
            out.reset(new FlatSurface(table, this->hostPol, kept, IsOrient() ? Orient() : -1));
        } else if (kept) {
            out->loopCurs.Add(kept, loopCurs.Count());
        }
    }
    if (!out)
        return nullptr;
    // The constructor took the box when only the outline was there, so it is rebuilt once the
    // holes are in.
    out->RefreshBox();
    Vec3<T> n;
    // The normal is measured on this surface, not on the result, because the result has to face
    // the way its source did.
    if (CalcSurfNorm(n))
        out->AlignNorm(n, true);
    return out.release();
}

// ---- dividing edges

template <class T>
Container<Element<T>>* FlatSurface<T>::CloneDivDirtyPnt(Points<T>& table, NewPntCnt& counter,
                                                        Container<Chain>& shared,
                                                        const DynamicArray<SurfEtp>& shaEtp,
                                                        const DynamicArray<int>& divCounts) const {
    // Divides each edge into the number of pieces divCounts asks for and builds one new surface
    // from the lists. The loops are dereferenced without a test, so none may be null here.
    const int nLoops = loopCurs.Count();
    Container<Chain> lists;
    lists.ReAllocMem(nLoops);
    // Running edge number over all loops, the index into divCounts and shaEtp. It also advances
    // past null segments, or later edges would read their neighbours' entries.
    int k = 0;
    for (int l = 0; l < nLoops; ++l) {
        const Cur& cur = *loopCurs[l];
        const int nSeg = cur.SegCount();
        int hint = 0;
        // Expected number of pieces in the loop, an undivided edge counting as one: counts 3, 0, 2
        // give 3 + 1 + 2 = 6. It only sizes the list.
        for (int e = 0; e < nSeg; ++e)
            hint += k + e < divCounts.Count() && divCounts[k + e] > 0 ? divCounts[k + e] : 1;
        auto* list = new Chain;
        list->ReAllocMem(hint);
        lists.Add(list, nLoops);
        for (int e = 0; e < nSeg; ++e, ++k) {
            const Seg* s = cur.Seg()[e];
            if (!s)
                continue;
            const int cnt = k < divCounts.Count() ? divCounts[k] : 0;
            // Counts of 0 and 1, and edges past the end of the array, mean no division: the
            // segment is cloned whole and its points are marked through DirtyPnt.
            if (cnt < 2) {
                Seg* c = s->Clone();
                c->DirtyPnt();
                list->Add(c, hint);
                continue;
            }
            // An entry index outside the shared list counts as not shared.
            const int x = k < shaEtp.Count() ? shaEtp[k].edge : -1;
            if (x < 0 || x >= shared.Count()) {
                s->CloneDivCntDirtyPnt(*list, counter, cnt, T(0), hint);
                continue;
            }
            Chain& entry = *shared.GetDeferM(x);
            // A nonzero flag means this surface runs along the edge against the order kept in the
            // entry.
            const bool rev = shaEtp[k].orient != 0;
            if (entry.Count() > 0) {
                // A neighbour's division is taken only when it has as many
                // pieces as this edge asks for; otherwise the edge is divided
                // here and the entry left to the neighbour.
                if (entry.Count() == cnt) {
                    if (rev)
                        CloneContToContRev(*list, entry);
                    else
                        for (const Seg* p : entry)
                            list->Add(p->Clone(), hint);
                } else {
                    s->CloneDivCntDirtyPnt(*list, counter, cnt, T(0), hint);
                }
                continue;
            }
            // The entry is still empty, so this surface divides first. The returned interval tells
            // where its pieces lie in the list, from which clones are put into the entry.
            const Interval made = s->CloneDivCntDirtyPnt(*list, counter, cnt, T(0), hint);
            entry.ReAllocMem(made.count);
            for (int j = made.start; j < made.start + made.count; ++j) {
                Seg* c = (*list)[j]->Clone();
                // Turning the entry round takes two steps: each piece is reversed here, and their
                // order is reversed after the loop. Pieces a, b, c thus end up as c, b, a, each
                // running backwards.
                if (rev)
                    c->Reverse();
                entry.Add(c, made.count);
            }
            // The entry always holds the pieces in the order of a reader
            // with flag 0.
            if (rev)
                entry.Reverse();
        }
    }
    // If no normal can be found a zero vector goes to the constructor, whose angle test then
    // leaves the given orientation as it is.
    Vec3<T> n;
    if (!CalcSurfNorm(n))
        n = Vec3<T>();
    auto* s = new FlatSurface(table, this->hostPol, lists, e_CwAcw(IsOrient() ? Orient() : -1), n);
    s->elemIndex = this->elemIndex;
    // The single result is wrapped in a container, which passes to the caller.
    auto* out = new Container<Elem>;
    out->Add(s, 1);
    return out;
}

template <class T>
Container<Element<T>>* FlatSurface<T>::CloneDivDirtyPnt(Points<T>& table, NewPntCnt& counter,
                                                        Container<Chain>& shared,
                                                        const DynamicArray<ShaEtpI>& shaEtp,
                                                        const DynamicArray<int>& divCounts) const {
    // Translates the records into the form the other overload reads: the group becomes the edge
    // field, which is used there as the index into the shared list. Group 7 with reversed 1
    // becomes edge 7, orient 1.
    DynamicArray<SurfEtp> sha;
    sha.ReAlloc(shaEtp.Count());
    for (int k = 0; k < shaEtp.Count(); ++k)
        sha[k] = SurfEtp{this->elemIndex, 0, shaEtp[k].group, shaEtp[k].reversed > 0 ? 1 : 0};
    return CloneDivDirtyPnt(table, counter, shared, sha, divCounts);
}

// ---- dropping removable points and knots

template <class T>
FlatSurface<T>* FlatSurface<T>::CloneMinimizeDirtyPnt(Points<T>& table, DynamicArray<f_RemPnt>& flags,
                                                      DynamicArray<KnotTopo>& removed, double cornTol,
                                                      double knotTol) const {
    auto* out = new FlatSurface(this->points);
    out->hostPol = this->hostPol;
    out->mat = this->mat;
    out->sketch = this->sketch;
    out->elemIndex = this->elemIndex;
    out->box = this->box;
    auto sl = Elem::KtBuff_GetScopeSL();
    // Collects the removed knots of one loop at a time, so that they can be given their loop
    // number before they join the caller's list.
    DynamicArray<KnotTopo>& knots = sl->buff;
    const int nLoops = loopCurs.Count();
    out->loopCurs.ReAllocMem(nLoops);
    for (int l = 0; l < nLoops; ++l) {
        knots.Reset();
        const auto* cur = dynamic_cast<const NurbsCurve<T>*>(loopCurs[l]);
        // A loop that is no NURBS curve, or whose clone comes back null, is left out of the
        // result.
        NurbsCurve<T>* c = cur ? cur->CloneMinimizeDirtyPnt(table, flags, knots, cornTol, knotTol) : nullptr;
        if (c)
            out->loopCurs.Add(c, nLoops);
        for (int i = 0; i < knots.Count(); ++i) {
            KnotTopo kt = knots[i];
            // The number is that of the loop in this surface. It differs from the number in the
            // result once an earlier loop has been left out.
            kt.etp.loop = l;
            removed.Add(kt, knots.Count());
        }
    }
    out->loopOrient = Orient();
    return out;
}

// ---- faces of straight loops

template <class T>
Element<T>* FlatSurface<T>::CloneToLSur() const {
    // Only straight loops can become a face of corners. IsLinear lets null loops and an empty
    // surface pass, hence the further tests here and below.
    if (!IsLinear() || !this->points || loopCurs.Count() < 1)
        return nullptr;
    // Every loop has three corners at least, one per segment start.
    for (const Cur* l : loopCurs) {
        if (!l || l->Seg().Count() < 3)
            return nullptr;
        for (const Seg* s : l->Seg())
            if (!s || s->Count() < 1)
                return nullptr;
    }
    const Chain& c = loopCurs[0]->Seg();
    Elem* face = nullptr;
    // Only a single loop of three or four corners fits the simple faces; a hole rules them out.
    if (loopCurs.Count() == 1 && c.Count() == 3) {
        face = new Triangle<T>(*this->points, this->hostPol, c[0]->PC(0), c[1]->PC(0), c[2]->PC(0));
    } else if (loopCurs.Count() == 1 && c.Count() == 4) {
        face = new Quad<T>(*this->points, c[0]->PC(0), c[1]->PC(0), c[2]->PC(0), c[3]->PC(0));
    } else {
        // More corners or holes: an island of the loops, outline first.
        auto* isl = new PolygonIsland<T>(this->points);
        isl->orient = Orient();
        for (const Cur* l : loopCurs) {
            // Corners of all loops lie in one array, and each loop keeps its start and count. An
            // outline of 5 and a hole of 4 give (0, 5) and (5, 4).
            const int first = isl->corners.Count();
            for (const Seg* s : l->Seg())
                isl->corners.AddEmptyM(first + l->Seg().Count()).Copy(s->PC(0));
            isl->loops.Add(Interval(first, l->Seg().Count()), loopCurs.Count());
        }
        // The box can be taken only once the corners are in.
        isl->RefreshBox();
        face = isl;
    }
    // Set here for all three kinds of face, since only the triangle was given the host when it was
    // built.
    face->hostPol = this->hostPol;
    face->mat = this->mat;
    face->sketch = this->sketch;
    face->elemIndex = this->elemIndex;
    return face;
}

template <class T>
void FlatSurface<T>::CloneReplaceToLSur(Container<Elem>& elems) {
    // Flat surfaces that cannot be turned into a straight face stay as they are, and a replaced
    // one keeps its place, so indices into the list remain valid.
    for (int i = 0; i < elems.Count(); ++i) {
        const auto* f = elems[i] && elems[i]->Type() == e_ElemType_FlatSurface
                            ? dynamic_cast<const FlatSurface*>(elems[i])
                            : nullptr;
        if (!f)
            continue;
        if (Elem* face = f->CloneToLSur())
            elems.Replace(face, i);
    }
}

// ---- edits in place

template <class T>
bool FlatSurface<T>::ReplaceEdg(Seg* g, const SurfEtp& r) {
    // A record naming no edge is refused too; g then stays the caller's.
    if (!g || !this->IsEtpValid(EdgTopo{r.elem, r.loop, r.edge}))
        return false;
    // A segment recorded under the other orientation runs against the loop and is reversed before
    // it goes in. On success g belongs to the loop.
    if (r.orient != Orient())
        g->Reverse();
    loopCurs[r.loop]->SegM().Replace(g, r.edge);
    return true;
}

template <class T>
bool FlatSurface<T>::ShiftEdg(int /*n*/) {
    // Shifts the edges of the outline only, by one call whatever the argument; holes keep their
    // first edge. Having nothing to shift also counts as success.
    if (loopCurs.Count() < 1 || !loopCurs[0])
        return true;
    Chain& c = loopCurs[0]->SegM();
    const int n = c.Count();
    if (n < 2)
        return true;
    ArrayShiftFnc(c.items, n);
    return true;
}

template <class T>
bool FlatSurface<T>::EditEdg(const RemEdgTopo& remEdg) {
    // Only the loop is checked here; the edge named in the record is passed on as it is.
    if (remEdg.loop < 0 || remEdg.loop >= loopCurs.Count() || !loopCurs[remEdg.loop])
        return false;
    return loopCurs[remEdg.loop]->EditEdg(remEdg);
}

template <class T>
void FlatSurface<T>::ShrinkNullEdg() {
    for (Cur* c : loopCurs)
        if (c)
            c->ShrinkNullEdg();
}

template <class T>
void FlatSurface<T>::FixShaP_leg() {
    for (Cur* c : loopCurs)
        if (c)
            c->FixShaP_leg();
}

template <class T>
void FlatSurface<T>::AllocNewPntNoPnt(NewPntCnt& counter) {
    // The same counter goes through the loops in turn.
    for (Cur* c : loopCurs)
        if (c)
            c->AllocNewPntNoPnt(counter);
}

template <class T>
void FlatSurface<T>::NormalizeKnot() {
    for (Cur* c : loopCurs)
        if (c)
            for (Seg* s : c->SegM())
                if (s)
                    s->NormalizeKnot();
}

template <class T>
void FlatSurface<T>::NormalizeKnot(const EdgTopo& edge) {
    // The address has to be checked before the segment is looked up by it.
    if (!this->IsEtpValid(edge))
        return;
    if (Seg* s = SegAtM(edge.loop, edge.edge))
        s->NormalizeKnot();
}

template <class T>
void FlatSurface<T>::RemapPntLegacy(Remap<T>& remap) {
    for (Cur* c : loopCurs)
        if (c)
            for (Seg* s : c->SegM())
                if (s)
                    s->RemapPLegacy(remap);
}

template <class T>
void FlatSurface<T>::RefreshNoPnt(Points<T>& table) {
    for (Cur* c : loopCurs)
        if (c)
            Seg::RefreshNoPntCur(table, c->SegM(), true);
}

// ---- freezing

template <class T>
void FlatSurface<T>::CalcFreezeLoop(DynamicArray<Interval>& loopIntr, DynamicArray<Interval>& edgIntr,
                                    ObjectArray<PntPos<T>>& pnts, int n) const {
    loopIntr.ReAllocMem(loopCurs.Count());
    edgIntr.ReAllocMem(this->CalcElemEdgCount());
    // Upper estimate of the samples, computed in 64 bits and capped at the largest int, so a large
    // n cannot overflow the product.
    const long long cap = (long long)(n > 0 ? n : 1) * this->CalcElemEdgPntTpCount();
    pnts.ReAllocMem(cap < 0x7fffffff ? int(cap) : 0x7fffffff);
    for (const Cur* c : loopCurs) {
        if (!c)
            continue;
        Interval loop(pnts.Count(), 0);
        for (const Seg* s : c->Seg()) {
            if (!s)
                continue;
            // A segment of fewer than three control points is straight and needs no inner samples.
            const int div = s->Count() >= 3 ? n : 1;
            Interval e = s->FreezeFixed(pnts, div, true);
            // The loop counts samples without the shared ends. Four open edges of one sample each
            // give a loop (0, 4) and edges (0, 2), (1, 2), (2, 2), (3, 2); the last one's end, 4,
            // lies one past the loop and stands for its first sample.
            loop.count += e.count;
            // An open edge also covers its end: the next edge's first sample.
            if (!s->closed)
                ++e.count;
            edgIntr.Add(e, 16);
        }
        // A loop without samples gets no interval, so positions in loopIntr match loop numbers
        // only if each loop gave some.
        if (loop.count > 0)
            loopIntr.Add(loop, 16);
    }
}
