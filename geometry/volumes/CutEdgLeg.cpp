// Polygon cut sets: construction, the clean state, registering cut points
// on faces, merging them and adding cut edges.

#include "geometry/volumes/CutEdgLeg.h"

#include <initializer_list>

namespace {

// Growth of the cut point list and of the edge lists.
constexpr int kCelPntStep = 64;
constexpr int kCelEdgStep = 16;
// Spare rows made when a row beyond the table is written.
constexpr int kCelSpareRows = 1;

// Every row emptied and none in use; the rows keep their memory.
template <class T>
void CelEmptyRows(DynamicArray2D<T>& t) {
    for (int r = 0; r < t.rowCap; ++r)
        t.counts[r] = 0;
    t.used = 0;
}

// The first v in the row leaves it, the row's last entry taking its place;
// false when the row does not hold v.
bool CelRemoveFromRow(DynamicArray2D<int>& t, int row, int v) {
    const int n = CutEdgLeg::RowLen(t, row);
    int* r = n > 0 ? t.Row(row) : nullptr;
    for (int i = 0; i < n; ++i)
        if (r[i] == v) {
            r[i] = r[n - 1];
            --t.counts[row];
            return true;
        }
    return false;
}

}  // namespace

CutEdgLeg::CutEdgLeg(const Polys& source, bool newPnts, const CSys<double>* frame, bool projections)
    : Polys(source, newPnts, frame) {
    ReAllocEdgesMem();
    if (projections)
        AllocMissing2D();
    polTopo.AllocPntPolI();
    // A copy takes no surfaces: their tables would be a list per point, all
    // empty.
    if (surfs.Count() > 0) {
        surfTopo.AllocPntSurfI();
        surfTopo.AllocEdges();
    }
}

void CutEdgLeg::ReAllocEdgesMem() {
    const int np = pnts.Count();
    cutPnts.ReAlloc(np);
    for (int i = 0; i < np; ++i)
        cutPnts[i] = pnts.Pos(i);
    CelEmptyRows(pntpoledgt);
    CelEmptyRows(pntEdges);
    const int nf = pols.Count();
    edgPnt0.Reset();
    edgPnt1.Reset();
    edgPnt0.ReAllocMem(nf);
    edgPnt1.ReAllocMem(nf);
    for (DynamicArray2D<int>* t : {&polEdgPnts, &polInPnts}) {
        CelEmptyRows(*t);
        t->ReAllocMem(nf);
        t->used = nf;
    }
    polCut.ReAlloc(nf);
    for (int i = 0; i < nf; ++i)
        polCut[i] = false;
}

void CutEdgLeg::add_pntpoledgt(int pol, int pnt, int edg, double t) {
    if (!IsPolI(pol) || pnt < 0 || pnt >= cutPnts.Count())
        return;
    const Pol& f = *pols[pol];
    const int n = f.Count();
    if (edg == -1) {
        polInPnts.Add(pol, pnt, kPolRowStep, kCelSpareRows);
        pntpoledgt.Add(pnt, st_POLEDGPARAM{pol, -1, -1.0}, kPntRowStep, kCelSpareRows);
        SetPolCut(pol);
        return;
    }
    if (edg < 0 || edg >= n)
        return;
    const int a = f.corners[edg], b = f.corners[WrapIndex(edg + 1LL, n)];
    DynamicArray<SIEP> recs;
    polTopo.TwoPntIncidPolys(a, b, recs, false);
    // Without a current incidence table pol itself still takes the point.
    bool self = false;
    for (int k = 0; k < recs.Count() && !self; ++k)
        self = recs[k].elem == pol && recs[k].edge == edg && recs[k].pnt == 0;
    if (!self)
        recs.Insert(0, SIEP{pol, 0, edg, 0}, 4);
    for (int k = 0; k < recs.Count(); ++k) {
        const int q = recs[k].elem;
        if (!IsPolI(q))
            continue;
        SetPolCut(q);
        bool known = false;
        const st_POLEDGPARAM* row = RowAt(pntpoledgt, pnt);
        for (int i = 0; i < RowLen(pntpoledgt, pnt) && !known; ++i)
            known = row[i].pol == q;
        if (!known)
            polEdgPnts.Add(q, pnt, kPolRowStep, kCelSpareRows);
        const double tq = recs[k].pnt == 0 ? t : 1 - t;
        pntpoledgt.Add(pnt, st_POLEDGPARAM{q, recs[k].edge, tq}, kPntRowStep, kCelSpareRows);
    }
}

void CutEdgLeg::remove_pntpoledgt(int pnt) {
    const int n = RowLen(pntpoledgt, pnt);
    for (int i = 0; i < n; ++i) {
        const st_POLEDGPARAM r = pntpoledgt.Item(pnt, i);
        CelRemoveFromRow(r.edg == -1 ? polInPnts : polEdgPnts, r.pol, pnt);
    }
    if (n > 0)
        pntpoledgt.counts[pnt] = 0;
}

void CutEdgLeg::modifyExistingEdgPnt(int pnt, int target, const st_POLEDGPARAM* rec) {
    if (pnt < pnts.Count() || pnt >= cutPnts.Count())
        return;
    if (target != -1) {
        if (target == pnt || target < 0 || target >= cutPnts.Count())
            return;
        remove_pntpoledgt(pnt);
        // Held aside: writing target's row may move the row table.
        DynamicArray<EDGPNTI> moved;
        const int n = RowLen(pntEdges, pnt);
        for (int i = 0; i < n; ++i)
            moved.Add(pntEdges.Item(pnt, i), n);
        if (n > 0)
            pntEdges.counts[pnt] = 0;
        for (int i = 0; i < moved.Count(); ++i) {
            const EDGPNTI r = moved[i];
            DynamicArray<int>& ends = r.end == 0 ? edgPnt0 : edgPnt1;
            if (r.edge < 0 || r.edge >= ends.Count())
                continue;
            ends[r.edge] = target;
            pntEdges.Add(target, r, kPntRowStep, kCelSpareRows);
        }
        return;
    }
    if (rec) {
        const st_POLEDGPARAM r = *rec;
        remove_pntpoledgt(pnt);
        add_pntpoledgt(r.pol, pnt, r.edg, r.edgT);
    }
}

int CutEdgLeg::addEdge(int pol, PNTEDGPARAMPARAM& a, PNTEDGPARAMPARAM& b, double /*tol*/) {
    const auto known = [&](const PNTEDGPARAMPARAM& r) {
        return r.pntId == -1 || (r.pntId >= 0 && r.pntId < cutPnts.Count());
    };
    if (!IsPolI(pol) || !known(a) || !known(b))
        return -1;
    const int edge = EdgCount();
    SetPolCut(pol);
    for (PNTEDGPARAMPARAM* r : {&a, &b}) {
        if (r->pntId == -1) {
            cutPnts.Add(r->pos, kCelPntStep);
            r->pntId = cutPnts.Count() - 1;
            add_pntpoledgt(pol, r->pntId, r->edg, r->edgT);
        } else if (r->pntId < pnts.Count()) {
            DynamicArray<int> faces;
            polTopo.PntIncidPolys(r->pntId, faces);
            for (int k = 0; k < faces.Count(); ++k)
                SetPolCut(faces[k]);
        }
    }
    pntEdges.Add(a.pntId, EDGPNTI{edge, 0}, kPntRowStep, kCelSpareRows);
    pntEdges.Add(b.pntId, EDGPNTI{edge, 1}, kPntRowStep, kCelSpareRows);
    edgPnt0.Add(a.pntId, kCelEdgStep);
    edgPnt1.Add(b.pntId, kCelEdgStep);
    return edge;
}
