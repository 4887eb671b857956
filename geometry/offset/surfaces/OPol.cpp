// Polygon offsets of the older mesh offset: the carry of cuts through patch
// chains and the NURBS patches; flat faces are OFlat.cpp.

#include "geometry/offset/surfaces/OPol.h"

#include <memory>

#include "geometry/polys/Polys.h"
#include "geometry/base/Remap.h"
#include "geometry/offset/SMesh.h"
#include "geometry/offset/ShaEdgLeg.h"
#include "geometry/surface/CutSurface.h"
#include "geometry/intersect/OPolSrcObj.h"
#include "geometry/curve/NurbsCurve.h"
#include "geometry/surface/nurbs/NSurf.h"
#include "geometry/surface/nurbs/NurbsSurface.h"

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
            SEdg* e = q->edge.Get();
            if (e != nullptr && e->leg.IsNull())
                e->leg.MoveObj(new ShaEdgLeg(*e));
        }
    }
}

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
    const double s = ps->IsLSEG() ? t : (span != 0 ? (t - ps->StartT()) / span : 0);
    DynamicArray<const SPol*> visited;
    visited.Add(p.pol.Get(), 8);
    SPnt* q = &p;
    double cur = t;
    for (bool isFirst = true;; isFirst = false) {
        SEdg* e = q->edge.Get();
        if (e->leg.IsNull())
            e->leg.MoveObj(new ShaEdgLeg(*e));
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
        q = rp->PntAt(IhPntI{r->pos.loop, (r->pos.index + 2) % 4});
        const BaseSeg<double>* qs = q != nullptr ? q->Seg() : nullptr;
        if (qs == nullptr || q->edge.IsNull() || q == &p)
            break;
        cur = qs->IsLSEG() ? s : qs->StartT() + s * (qs->EndT() - qs->StartT());
    }
    return first;
}

// ---- ONurb

ONurb::ONurb(SPol& p, double tol) : OPol(p) {
    const Sur* s = Surface();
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
        const double along = e >= 2 ? lo + hi - v : v;
        cut->MoveEdgSegUCutUnique(new UniCut<double>(along, new OPolSrcObj(q)), e, tol);
    }
}

ONurb::~ONurb() = default;

const ONurb::Sur* ONurb::Surface() const {
    const auto* ns = dynamic_cast<const NSurf*>(pol->surf);
    return ns != nullptr ? ns->surf.Get() : nullptr;
}

int ONurb::CutSharedEdges(double tol) {
    if (cut.IsNull())
        return 0;
    int made = 0;
    for (int j = 0; j < 4; ++j) {
        SPnt* q = (*pol->pnts[0])[j];
        if (q->edge.IsNull())
            continue;
        const int n = j % 2 == 0 ? cut->uCuts.Count() : cut->vCuts.Count();
        for (int i = 0; i < n; ++i) {
            std::unique_ptr<UniCut<double>> c(cut->ExportEdgUCut(j, i));
            if (c == nullptr)
                continue;
            for (const CutSrcObj* src : c->srcs)
                if (src != nullptr && !AddShaEdgUCut(c->t, *src, *q, tol).IsNull())
                    ++made;
        }
    }
    return made;
}

bool ONurb::Divide(Remap<double>& remap, double tol) {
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
    ConnectDivNSur(remap.target);
    return pieces.CountU() > 0;
}

void ONurb::ConnectDivNSur(Points<double>& target) {
    const int nu = pieces.CountU(), nv = pieces.CountV();
    if (nu < 1 || nv < 1)
        return;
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
            const int v = j == 0 ? 0 : (j == 1 ? k : (j == 2 ? nv - 1 : nv - 1 - k));
            if (Sur* p = pieces[i][v].GetM())
                p->ConnectSegToSurfLegacy(target, e_AcwEdg4(j), *segs[k], false);
        }
    }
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

namespace {

// Edge e of a grid piece from its points as they are now: its joins to the
// shared edges and its neighbours changed them after any were cached.
const BaseSeg<double>* ONurbCellEdg(NurbsSurface<double>* c, int e) {
    if (c == nullptr)
        return nullptr;
    c->edgSegs.Reset();
    const BaseSeg<double>* s = c->EdgSeg(EdgTopo{-1, 0, e});
    return s != nullptr && s->Count() >= 2 ? s : nullptr;
}

}  // namespace

// The corner at point i loses its corner to the round: what is left of the
// block of pieces at surface corner b that reaches the corner segment's
// ends (one piece unless cuts carried in from elsewhere split it) is
// bounded by the corner segment (across from the block's corner b - 1 to
// its corner b + 1) and the block's far edges, a face in curves; the block
// leaves the grid.
bool ONurb::RoundCorner(Remap<double>& remap, Container<NurbsCurve<double>>& curves, int i,
                        const BaseSeg<double>& corner) {
    if (i < 0 || corner.Count() < 2 || pol->pnts.Count() < 1 || pol->pnts[0]->Count() != 4)
        return false;
    int b = -1;
    for (int j = 0; j < 4 && b < 0; ++j)
        if ((*pol->pnts[0])[j]->MeshPnt() == i)
            b = j;
    const int nu = pieces.CountU(), nv = pieces.CountV();
    if (b < 0 || nu < 1 || nv < 1)
        return false;
    DynamicArray<int> one;
    one.Add(i, 1);
    if (!remap.RemapPntLegacy(one) || one[0] < 0)
        return false;
    // The piece at position k along edge b and row r away from it.
    const int along = b % 2 == 0 ? nu : nv, rows = b % 2 == 0 ? nv : nu;
    auto at = [&](int k, int r) -> Sur* {
        const int u = b == 0 ? k : (b == 1 ? nu - 1 - r : (b == 2 ? nu - 1 - k : r));
        const int v = b == 0 ? r : (b == 1 ? k : (b == 2 ? nv - 1 - r : nv - 1 - k));
        return pieces[u][v].GetM();
    };
    const int bn = (b + 1) % 4, bf = (b + 2) % 4, bp = (b + 3) % 4;
    const BaseSeg<double>* e0 = ONurbCellEdg(at(0, 0), b);
    if (e0 == nullptr || e0->Pnt(0) != one[0])
        return false;
    const int c0 = corner.Pnt(0), c1 = corner.Pnt(corner.Count() - 1);
    // The block's extent: along edge b up to the piece whose corner b + 1 is
    // one end of the corner segment, across up to the piece whose corner
    // b - 1 is the other.
    int m = 0, n = 0, e = -1, d = -1;
    for (int k = 0; k < along && m == 0; ++k) {
        const BaseSeg<double>* s = ONurbCellEdg(at(k, 0), bn);
        if (s == nullptr)
            return false;
        if (s->Pnt(0) == c0 || s->Pnt(0) == c1) {
            m = k + 1;
            e = s->Pnt(0);
        }
    }
    for (int r = 0; r < rows && n == 0; ++r) {
        const BaseSeg<double>* s = ONurbCellEdg(at(0, r), bp);
        if (s == nullptr)
            return false;
        if (s->Pnt(0) == c0 || s->Pnt(0) == c1) {
            n = r + 1;
            d = s->Pnt(0);
        }
    }
    if (m == 0 || n == 0 || d == e)
        return false;
    const bool fwd = c0 == d && c1 == e;
    if (!fwd && !(c0 == e && c1 == d))
        return false;
    for (int k = 0; k < m; ++k)
        for (int r = 0; r < n; ++r)
            if (at(k, r) == nullptr)
                return false;
    // From e round the block's far side to d: edges b + 1 of the last
    // column, then edges b + 2 of the last row back to the first column.
    Container<BaseSeg<double>> far;
    for (int r = 0; r < n; ++r)
        far.Add(ONurbCellEdg(at(m - 1, r), bn) != nullptr ? ONurbCellEdg(at(m - 1, r), bn)->Clone() : nullptr,
                m + n);
    for (int k = m - 1; k >= 0; --k)
        far.Add(ONurbCellEdg(at(k, n - 1), bf) != nullptr ? ONurbCellEdg(at(k, n - 1), bf)->Clone() : nullptr,
                m + n);
    for (const BaseSeg<double>* c : far)
        if (c == nullptr)
            return false;
    Container<BaseSeg<double>> chain;
    chain.Add(corner.Clone(), m + n + 1);
    if (chain[0] == nullptr)
        return false;
    const int nf = far.Count();
    for (int k = 0; k < nf; ++k) {
        BaseSeg<double>* c = far.items[fwd ? k : nf - 1 - k];
        far.items[fwd ? k : nf - 1 - k] = nullptr;
        if (!fwd)
            c->Reverse();
        chain.Add(c, m + n + 1);
    }
    curves.Add(new NurbsCurve<double>(remap.target, chain, true), curves.Count() + 1);
    for (int k = 0; k < m; ++k)
        for (int r = 0; r < n; ++r) {
            const int u = b == 0 ? k : (b == 1 ? nu - 1 - r : (b == 2 ? nu - 1 - k : r));
            const int v = b == 0 ? r : (b == 1 ? k : (b == 2 ? nv - 1 - r : nv - 1 - k));
            delete pieces[u][v].ExcludeObj();
        }
    return true;
}

// Every piece left moves into a new surface of out; a patch that could not
// be cut is written whole.
int ONurb::DrawExclude(Polys& out) {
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
