// Round points: their incident edges, rail welds across unrounded edges and
// the removals that follow.

#include "geometry/curve/Element.h"
#include "geometry/loops/Loops.h"
#include "geometry/mesh/nurbs/Nurbs.h"
#include "geometry/offset/surfaces/OSur.h"
#include "geometry/offset/round/REdg.h"
#include "geometry/offset/round/RPnt.h"

namespace {

// Gathers the mesh points at the ends of roundable edges, orders the edges round each one, and
// welds neighbouring rail ends across an edge that is not rounded. CreateRPnt fills a table
// indexed by model point, and AllocIncidREdg gives a point its incident edges in ring order.
// MergeRailSegEndP_ShaEdg reads that order, moves rail ends in the edges' own segments and only
// records the element edges that vanish. EditElemEdg applies those records to the elements, so it
// has to run after the merge.
template <class T>
REdg<T>* RPntEdg(Container<ShaEdg<T>>& edges, const FwdEdgI& f) {
    // Null covers both an index out of range and an edge of another type; the merge accepts that
    // for the middle edge but not for the outer two.
    return f.index >= 0 && f.index < edges.Count() ? dynamic_cast<REdg<T>*>(edges[f.index]) : nullptr;
}

}  // namespace

template <class T>
void RPnt<T>::CreateRPnt(Container<RPnt>& pnts, const Edges& edges, const Records& records,
                         const Nurbs<T>& model) {
    // One slot per model point, null where no usable edge ends, so callers must test each entry.
    pnts.ReAllocNull(model.pnts.Count());
    for (int i = 0; i < edges.Count(); ++i) {
        const auto* e = dynamic_cast<const OEdge<T>*>(edges[i]);
        const BaseSeg<T>* s = e != nullptr ? e->base.Get() : nullptr;
        if (s == nullptr || s->Count() < 1 || s->closed || s->IsLocked())
            continue;
        // Edges sharing a point find its slot taken, so each point gets a single RPnt.
        for (const int p : {s->PC(0).pnt, s->PC(s->Count() - 1).pnt})
            if (p >= 0 && p < pnts.Count() && pnts[p] == nullptr)
                pnts.Replace(new RPnt(edges, records, model, p), p);
    }
}

template <class T>
void RPnt<T>::AllocIncidREdg(const Edges& edges, const Records& records, const Nurbs<T>& model, int p) {
    pntI = p;
    incidEdgs.ReAlloc(0);
    DynamicArray<PtIPntTopo> corn;
    CalcPntPtConnectedAcw(corn, model.pnts, model.elems, p);
    const int n = corn.Count();
    if (n == 0)
        return;
    // An open fan starts where no previous link leads in; every walk is
    // bounded by the corner count.
    int start = 0;
    // Steps back to the first corner of an open fan: with links 2 to 0 to 1, start goes from 0 to
    // 2 and stops, as corner 2 has no prev.
    for (int k = 0; k < n && corn[start].prev >= 0 && corn[start].prev < n; ++k)
        start = corn[start].prev;
    // A previous link is still there after n steps, so the ring is closed and corner 0 serves as
    // well as another.
    if (corn[start].prev >= 0)
        start = 0;
    int c = start;
    for (int k = 0; k < n; ++k) {
        const PntTopo& pt = corn[c].pt;
        const SrcShaElem<T>* rec = pt.elem >= 0 && pt.elem < records.Count() ? records[pt.elem] : nullptr;
        if (rec != nullptr) {
            const int f = rec->FlatEdgI(SurfEtp{pt.elem, pt.loop, pt.edge, -1});
            const FwdEdgI* e = rec->EntryAt(f);
            if (e != nullptr && e->index >= 0 && e->index < edges.Count()) {
                // The edge leaves p along the element when the corner is its
                // first point; a reversed entry turns that round.
                const int dir = ((pt.pnt != 0) != (e->reversed == 1)) ? 1 : 0;
                const int m = incidEdgs.Count();
                // Compares with the last entry and the first, so an edge met by adjacent corners,
                // or again where the ring closes, is listed once.
                if (m == 0 || (incidEdgs[m - 1].index != e->index && incidEdgs[0].index != e->index))
                    incidEdgs.Add(FwdEdgI{e->index, dir}, 4);
            }
        }
        const int next = corn[c].next;
        if (next < 0 || next >= n || next == start)
            break;
        c = next;
    }
}

template <class T>
void RPnt<T>::MergeRailSegEndP_ShaEdg(DynamicArray<RemEdgTopo>& rem, Edges& edges, Container<Element<T>>& out,
                                      Container<RPnt>& pnts) {
    for (int q = 0; q < pnts.Count(); ++q) {
        RPnt* P = pnts[q];
        if (P == nullptr)
            continue;
        const int n = P->incidEdgs.Count();
        // Takes three consecutive edges cyclically. Below three, the first and third would
        // coincide: with n = 2, (0 + 2) % 2 is 0 again.
        for (int i = 0; i < n && n >= 3; ++i) {
            const FwdEdgI fa = P->incidEdgs[i], fb = P->incidEdgs[(i + 1) % n],
                          fc = P->incidEdgs[(i + 2) % n];
            REdg<T>* A = RPntEdg(edges, fa);
            REdg<T>* B = RPntEdg(edges, fb);
            REdg<T>* C = RPntEdg(edges, fc);
            if (A == nullptr || C == nullptr || (B != nullptr && B->IsRounded()))
                continue;
            EdgRail* ra = A->FindAcwEdgRailMP(fa.reversed, 1);
            EdgRail* rc = C->FindAcwEdgRailMP(fc.reversed, 0);
            if (ra == nullptr || rc == nullptr)
                continue;
            BaseSeg<T>* sa =
                ra->segI >= 0 && ra->segI < A->railSegs.Count() ? A->railSegs[ra->segI] : nullptr;
            BaseSeg<T>* sc =
                rc->segI >= 0 && rc->segI < C->railSegs.Count() ? C->railSegs[rc->segI] : nullptr;
            if (sa == nullptr || sc == nullptr || sa->Count() < 1 || sc->Count() < 1)
                continue;
            // The rail end at P: first point when the edge leaves P, last when it arrives, so
            // index 3 on a four-point rail. These are references, so the weld below changes the
            // rails themselves and later triples see it.
            PRef<T>& ea = sa->PM(fa.reversed == 0 ? 0 : sa->Count() - 1);
            PRef<T>& ec = sc->PM(fc.reversed == 0 ? 0 : sc->Count() - 1);
            if (ea.NamesSamePnt(ec))
                continue;
            EdgTopo found{-1, 0, 0};
            int dir = 0;
            Element<T>* ela = ra->etp.elem >= 0 && ra->etp.elem < out.Count() ? out[ra->etp.elem] : nullptr;
            Element<T>* elc = rc->etp.elem >= 0 && rc->etp.elem < out.Count() ? out[rc->etp.elem] : nullptr;
            // Looks for an edge joining the two ends in A's element first, then in C's. The end
            // belonging to the searched element moves onto the other, and the record's last field
            // flips with the end that is kept.
            if (ela != nullptr && ela->FindEdge(found, dir, ea, ec)) {
                rem.Add(RemEdgTopo{ra->etp.elem, found.loop, found.edge, dir == 0 ? 2 : 1}, 4);
                ea.pnt = ec.pnt;
                ea.state = ec.state;
            } else if (elc != nullptr && elc->FindEdge(found, dir, ea, ec)) {
                rem.Add(RemEdgTopo{rc->etp.elem, found.loop, found.edge, dir == 0 ? 1 : 2}, 4);
                ec.pnt = ea.pnt;
                ec.state = ea.state;
            }
        }
    }
}

// Expects list in ascending elem order, which the merge does not provide since it appends by
// point. For elems 2, 2, 5 the shrink runs after the second and third records; for 5, 2 element 5
// would never be shrunk.
template <class T>
void EditElemEdg(Container<Element<T>>& out, const DynamicArray<RemEdgTopo>& list) {
    for (int i = 0; i < list.Count(); ++i) {
        const RemEdgTopo& r = list[i];
        Element<T>* e = r.elem >= 0 && r.elem < out.Count() ? out[r.elem] : nullptr;
        if (e == nullptr)
            continue;
        e->EditEdg(r);
        if (i + 1 == list.Count() || list[i + 1].elem > r.elem)
            e->ShrinkNullEdg();
    }
}

// The class is instantiated in RPntCorn.cpp.
template void RPnt<double>::CreateRPnt(Container<RPnt<double>>&, const RPnt<double>::Edges&,
                                       const RPnt<double>::Records&, const Nurbs<double>&);
template void RPnt<double>::AllocIncidREdg(const RPnt<double>::Edges&, const RPnt<double>::Records&,
                                           const Nurbs<double>&, int);
template void RPnt<double>::MergeRailSegEndP_ShaEdg(DynamicArray<RemEdgTopo>&, RPnt<double>::Edges&,
                                                    Container<Element<double>>&, Container<RPnt<double>>&);
template void EditElemEdg<double>(Container<Element<double>>&, const DynamicArray<RemEdgTopo>&);
