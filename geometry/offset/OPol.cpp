// Polygon offsets of the older mesh offset: the carry of cuts through patch
// chains and the NURBS patches; flat faces are OFlat.cpp.

#include "geometry/offset/OPol.h"

#include <memory>

#include "geometry/mesh/Polys.h"
#include "geometry/mesh/Remap.h"
#include "geometry/mesh/SMesh.h"
#include "geometry/mesh/ShaEdgLeg.h"
#include "geometry/intersect/CutSurface.h"
#include "geometry/intersect/OPolSrcObj.h"
#include "geometry/curve/NurbsCurve.h"
#include "geometry/surface/NSurf.h"
#include "geometry/surface/NurbsSurface.h"

// Clones p's surface onto out's point table, then rewrites its point indices through remap, so the
// clone must exist first. The sketch and material are set again from the source. Null when p has
// no surface or it does not clone; otherwise the caller owns the result.
Surf* OPol::CopySurf(const SPol& p, Polys& out, Remap<double>& remap) {
    if (p.surf == nullptr)
        return nullptr;
    Surf* c = p.surf->Clone(out.pnts);
    if (c == nullptr)
        return nullptr;
    c->RemapPntLegacy(remap);
    c->SetElemSketchMat(-1, p.surf->sketch, p.surf->mat);
    return c;
}

OPol::OPol(SPol& p) : pol(&p) {
    for (Container<SPnt>* l : p.pnts) {
        for (SPnt* q : *l) {
            // The record hangs on the shared edge, not on the polygon: whichever polygon gets here
            // first makes it, and later ones find it and keep the cuts it may already hold.
            SEdg* e = q->edge.Get();
            if (e != nullptr && e->leg.IsNull())
                e->leg.MoveObj(new ShaEdgLeg(*e));
        }
    }
}

// A polygon without a surface also becomes an ONurb; its Surface() is then null, no cutter is
// made, and cutting and dividing end at once.
OPol* OPol::Create(SPol& p, bool offset, double tol) {
    if (p.surf != nullptr && p.surf->IsFSurf())
        return new OFlat(p, offset, tol);
    return new ONurb(p, tol);
}

SSlave<UniCut<double>> OPol::AddShaEdgUCut(double t, const CutSrcObj& src, SPnt& p, double tol) {
    SSlave<UniCut<double>> first;
    const BaseSeg<double>* ps = p.Seg();
    if (p.edge.IsNull() || ps == nullptr)
        return first;
    const double span = ps->EndT() - ps->StartT();
    // The relative position along the edge. A line's parameter is taken as that fraction already;
    // another curve running from 2 to 6 with t = 3 gives 0.25. A zero span gives 0 instead of a
    // division by zero.
    const double s = ps->IsLSEG() ? t : (span != 0 ? (t - ps->StartT()) / span : 0);
    DynamicArray<const SPol*> visited;
    visited.Add(p.pol.Get(), 8);
    SPnt* q = &p;
    double cur = t;
    for (bool isFirst = true;; isFirst = false) {
        SEdg* e = q->edge.Get();
        if (e->leg.IsNull())
            e->leg.MoveObj(new ShaEdgLeg(*e));
        // The cut goes on the edge before the neighbour is looked at, so the edge where the chain
        // stops still gets its cut.
        SSlave<UniCut<double>> c = e->leg->AddUniCutT(cur, src, *q, tol);
        if (isFirst)
            first = c;
        const SPnt* r = q->OtherEnd();
        const SPol* rp = r != nullptr ? r->pol.Get() : nullptr;
        if (rp == nullptr || rp->surf == nullptr || rp->surf->IsFSurf())
            break;
        bool seen = false;
        for (const SPol* v : visited)
            seen = seen || v == rp;
        if (seen)
            break;
        visited.Add(rp, 8);
        // The edge opposite the shared one in the neighbour, taken as four-sided: index 1 leads to
        // 3, index 3 to 1. The neighbour runs the shared edge backwards and its opposite edge
        // backwards again, so s holds without being mirrored.
        q = rp->PntAt(IhPntI{r->pos.loop, (r->pos.index + 2) % 4});
        const BaseSeg<double>* qs = q != nullptr ? q->Seg() : nullptr;
        if (qs == nullptr || q->edge.IsNull() || q == &p)
            break;
        // The fraction read back in the next edge's own range: 0.25 on a curve from 0 to 8 is 2,
        // on a line it stays 0.25.
        cur = qs->IsLSEG() ? s : qs->StartT() + s * (qs->EndT() - qs->StartT());
    }
    return first;
}

// ---- ONurb

ONurb::ONurb(SPol& p, double tol) : OPol(p) {
    const Sur* s = Surface();
    // Without a NURBS surface and a first loop of exactly four points the cutter stays null, which
    // the other methods test before they use the grid.
    if (s == nullptr || p.pnts.Count() < 1 || p.pnts[0]->Count() != 4)
        return;
    cut.MoveObj(new CutSurface<double>(*s));
    for (int j = 0; j < 4; ++j) {
        SPnt* q = (*p.pnts[0])[j];
        if (q->edge.IsNull() || q->param.IsNull())
            continue;
        // The offset line of edge j runs across edge j + 1; a parameter on
        // edges 2 and 3 is read along the edge, from the other end.
        const int e = (j + 1) % 4;
        const BKnot<double>& k = e % 2 == 0 ? s->knotU : s->knotV;
        const double lo = k[k.p], hi = k[k.Count() - 1 - k.p];
        const double v = q->param->spare;
        // With a range of 0 to 1, a spare of 0.2 on edge 1 lands on edge 2 as 0.8, while the same
        // value on edge 0 lands on edge 1 as 0.2.
        const double along = e >= 2 ? lo + hi - v : v;
        cut->MoveEdgSegUCutUnique(new UniCut<double>(along, new OPolSrcObj(q)), e, tol);
    }
}

ONurb::~ONurb() = default;

const ONurb::Sur* ONurb::Surface() const {
    const auto* ns = dynamic_cast<const NSurf*>(pol->surf);
    return ns != nullptr ? ns->surf.Get() : nullptr;
}

// Puts this patch's own cuts on the shared edges, from where Divide of this patch and of its
// neighbours reads them. A cut that reaches an edge after a patch has divided is missing from that
// patch's grid.
int ONurb::CutSharedEdges(double tol) {
    if (cut.IsNull())
        return 0;
    int made = 0;
    for (int j = 0; j < 4; ++j) {
        SPnt* q = (*pol->pnts[0])[j];
        if (q->edge.IsNull())
            continue;
        // Edges 0 and 2 run along u and are crossed by the u cuts, edges 1 and 3 by the v cuts.
        const int n = j % 2 == 0 ? cut->uCuts.Count() : cut->vCuts.Count();
        for (int i = 0; i < n; ++i) {
            std::unique_ptr<UniCut<double>> c(cut->ExportEdgUCut(j, i));
            if (c == nullptr)
                continue;
            // Each source of a cut is added by itself, so the count is of sources taken, not of
            // distinct cuts; those carried further along the chain are not counted.
            for (const CutSrcObj* src : c->srcs)
                if (src != nullptr && !AddShaEdgUCut(c->t, *src, *q, tol).IsNull())
                    ++made;
        }
    }
    return made;
}

bool ONurb::Divide(Remap<double>& remap, double tol) {
    // Kept before the first return, since DrawExclude needs it to write the patch whole when there
    // is no cutter.
    remapUsed = &remap;
    const Sur* s = Surface();
    if (cut.IsNull() || s == nullptr)
        return false;
    // The cuts the shared edges now hold come back: edge 0's, else edge 2's;
    // edge 1's, else edge 3's.
    for (int d = 0; d < 2; ++d) {
        for (int j : {d, d + 2}) {
            const SPnt* q = (*pol->pnts[0])[j];
            const SEdg* e = q->edge.Get();
            const ShaEdgLeg* leg = e != nullptr ? e->leg.Get() : nullptr;
            if (leg == nullptr)
                continue;
            for (int i = 0; i < leg->cuts.Count(); ++i)
                cut->MoveEdgSegUCutUnique(leg->ExportUniCutOrient(i, *q), j, tol);
            // One edge with a record is enough for each direction; the opposite one is read only
            // when the first has none.
            break;
        }
    }
    cut->Divide(remap.target, pieces);
    for (int i = 0; i < pieces.CountU(); ++i)
        for (int k = 0; k < pieces.CountV(); ++k)
            if (Sur* p = pieces[i][k].GetM()) {
                p->DirtyPnt();
                p->RemapPntLegacy(remap);
            }
    // Joins come last, as they work on target points and the pieces must have been remapped by
    // then.
    ConnectDivNSur(remap.target);
    return pieces.CountU() > 0;
}

void ONurb::ConnectDivNSur(Points<double>& target) {
    const int nu = pieces.CountU(), nv = pieces.CountV();
    if (nu < 1 || nv < 1)
        return;
    // First the grid's rim is joined to the pieces of the shared edges, then the cells to each
    // other.
    for (int j = 0; j < 4; ++j) {
        const SPnt* q = (*pol->pnts[0])[j];
        const SEdg* e = q->edge.Get();
        const ShaEdgLeg* leg = e != nullptr ? e->leg.Get() : nullptr;
        if (leg == nullptr)
            continue;
        Container<BaseSeg<double>> segs;
        leg->ExportAllBaseChunks(segs, *q);
        const int cells = j % 2 == 0 ? nu : nv;
        for (int k = 0; k < segs.Count() && k < cells; ++k) {
            // The k-th cell anticlockwise along edge j.
            const int i = j == 0 ? k : (j == 1 ? nu - 1 : (j == 2 ? nu - 1 - k : 0));
            // For a grid of 3 by 2, edge 2 visits cells (2,1), (1,1), (0,1), and edge 3 visits
            // (0,1), (0,0).
            const int v = j == 0 ? 0 : (j == 1 ? k : (j == 2 ? nv - 1 : nv - 1 - k));
            if (Sur* p = pieces[i][v].GetM())
                p->ConnectSegToSurfLegacy(target, e_AcwEdg4(j), *segs[k], false);
        }
    }
    // Each cell joins only its next one in v and in u, so an inner edge is handled once. Empty
    // cells are passed over.
    for (int i = 0; i < nu; ++i)
        for (int k = 0; k < nv; ++k) {
            Sur* a = pieces[i][k].GetM();
            if (a == nullptr)
                continue;
            if (k + 1 < nv && pieces[i][k + 1].GetM() != nullptr)
                Sur::ConnectSurfToSurfLegacy(target, *pieces[i][k + 1].GetM(), e_AcwEdg4(0), *a, e_AcwEdg4(2),
                                             true);
            if (i + 1 < nu && pieces[i + 1][k].GetM() != nullptr)
                Sur::ConnectSurfToSurfLegacy(target, *pieces[i + 1][k].GetM(), e_AcwEdg4(3), *a, e_AcwEdg4(1),
                                             true);
        }
}

// The grid piece at surface corner b (the start of edge b): its first cell
// along the edges that meet there.
ONurb::Sur* ONurb::CornerPiece(int b) {
    const int nu = pieces.CountU(), nv = pieces.CountV();
    if (nu < 1 || nv < 1 || b < 0 || b > 3)
        return nullptr;
    // In a grid of 3 by 2, corners 0 to 3 give cells (0,0), (2,0), (2,1) and (0,1). With a single
    // cell all four corners give the same piece.
    const int i = b == 1 || b == 2 ? nu - 1 : 0;
    const int k = b >= 2 ? nv - 1 : 0;
    return pieces[i][k].GetM();
}

// The corner piece at point i loses its corner to the round: what is left
// is bounded by the corner segment (across from corner b - 1 to b + 1) and
// the piece's two far edges, a face in curves; the piece leaves the grid.
bool ONurb::RoundCorner(Remap<double>& remap, Container<NurbsCurve<double>>& curves, int i,
                        const BaseSeg<double>& corner) {
    if (i < 0 || corner.Count() < 2 || pol->pnts.Count() < 1 || pol->pnts[0]->Count() != 4)
        return false;
    // Stays -1 when no corner has point i; CornerPiece then returns null and the round is
    // declined.
    int b = -1;
    for (int j = 0; j < 4 && b < 0; ++j)
        if ((*pol->pnts[0])[j]->MeshPnt() == i)
            b = j;
    Sur* piece = CornerPiece(b);
    if (piece == nullptr)
        return false;
    // i numbers a point of the source mesh, while the piece's edges hold target indices, so it is
    // mapped before the comparison below.
    DynamicArray<int> one;
    one.Add(i, 1);
    if (!remap.RemapPntLegacy(one) || one[0] < 0)
        return false;
    // The edges from the piece's points as they are now: its joins to the
    // shared edges and its neighbours changed them after any were cached.
    piece->edgSegs.Reset();
    const BaseSeg<double>* edg[4];
    for (int e = 0; e < 4; ++e) {
        edg[e] = piece->EdgSeg(EdgTopo{-1, 0, e});
        if (edg[e] == nullptr || edg[e]->Count() < 2)
            return false;
    }
    if (edg[b]->Pnt(0) != one[0])
        return false;
    const int bn = (b + 1) % 4, bf = (b + 2) % 4, bp = (b + 3) % 4;
    // For b = 0, d is the piece's corner 3 and e its corner 1, the two ends the corner segment
    // must have, in either direction.
    const int d = edg[bp]->Pnt(0), e = edg[bn]->Pnt(0);
    const int c0 = corner.Pnt(0), c1 = corner.Pnt(corner.Count() - 1);
    const bool fwd = c0 == d && c1 == e;
    if (!fwd && !(c0 == e && c1 == d))
        return false;
    Container<BaseSeg<double>> chain;
    chain.Add(corner.Clone(), 3);
    for (int k : {bn, bf}) {
        // Forward, the chain is d to e, then edges bn and bf back to d. Otherwise it is e to d,
        // then bf and bn, each reversed, back to e.
        BaseSeg<double>* c = edg[fwd ? k : bn + bf - k]->Clone();
        if (c != nullptr && !fwd)
            c->Reverse();
        chain.Add(c, 3);
    }
    for (const BaseSeg<double>* c : chain)
        if (c == nullptr)
            return false;
    curves.Add(new NurbsCurve<double>(remap.target, chain, true), curves.Count() + 1);
    // Last, because edg points into the piece and every refusal above must leave it in the grid.
    // The emptied cell is skipped by DrawExclude.
    delete pieces[b == 1 || b == 2 ? pieces.CountU() - 1 : 0][b >= 2 ? pieces.CountV() - 1 : 0].ExcludeObj();
    return true;
}

// Every piece left moves into a new surface of out; a patch that could not
// be cut is written whole.
int ONurb::DrawExclude(Polys& out) {
    // Nothing is written before Divide has run, nor on a second call, since the end of this method
    // clears the pointer.
    if (remapUsed == nullptr)
        return 0;
    int added = 0;
    if (pieces.CountU() == 0) {
        Surf* c = CopySurf(*pol, out, *remapUsed);
        if (c != nullptr && c->IsValid()) {
            out.surfs.Add(c, out.surfs.Count() + 8);
            ++added;
        } else {
            delete c;
        }
    }
    for (int i = 0; i < pieces.CountU(); ++i)
        for (int k = 0; k < pieces.CountV(); ++k) {
            Sur* p = pieces[i][k].ExcludeObj();
            if (p == nullptr)
                continue;
            auto* ns = new NSurf(out.pnts);
            // The new surface owns the piece from here, so deleting it when it is not valid frees
            // the piece too.
            ns->surf.MoveObj(p);
            ns->RefreshNoPnt(out.pnts);
            if (pol->surf != nullptr)
                ns->SetElemSketchMat(-1, pol->surf->sketch, pol->surf->mat);
            if (!ns->IsValid()) {
                delete ns;
                continue;
            }
            out.surfs.Add(ns, out.surfs.Count() + 8);
            ++added;
        }
    remapUsed = nullptr;
    return added;
}
