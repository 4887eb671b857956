// Picks, evaluation, edge queries and comparisons of the NURBS surface
// element. Indices a pick or a caller hands in (grid places, edges, edge
// points, point indices) are checked before anything is read.

#include <cmath>
#include <memory>

#include "geometry/surface/nurbs/NSurf.h"
#include "geometry/surface/nurbs/NurbsSurface.h"
#include "view/GSurPick.h"

namespace {

using Sur = NurbsSurface<double>;

// The surface's knots span a domain; the edge and corner parameters read
// knot[p] and knot[count - 1 - p].
bool HasDomain(const Sur& s) {
    return s.knotU.IsValidKnot() && s.knotV.IsValidKnot();
}

const PntPw4<double>* GridCp(const Sur& s, int u, int v) {
    if (u < 0 || v < 0 || u >= s.net.CountU() || v >= s.net.CountV())
        return nullptr;
    return &s.net[u][v];
}

// The control point a pick names: a grid place of a grid pick, else point
// EdgPntI of edge EdgI of loop 0 for an edge pick; null for anything else
// or an index the surface does not have.
const PRef<double>* PickedCp(const Sur& s, const GeomPick<double>& pick) {
    // A grid pick is settled here even when the cast fails: it yields null and never falls through
    // to the edge branch.
    if (pick.IsGSurfPick()) {
        const auto* g = dynamic_cast<const GSurPick<double>*>(&pick);
        return g ? GridCp(s, g->CpUIdx, g->CpVIdx) : nullptr;
    }
    if (!pick.IsSurfEdgI())
        return nullptr;
    const BaseSeg<double>* seg = s.EdgSeg(EdgTopo{-1, 0, pick.EdgI()});
    const int i = pick.EdgPntI();
    if (!seg || i < 0 || i >= seg->Count())
        return nullptr;
    // The pointer leads into the edge segment, not into the net, so it is good only while that
    // segment exists. PickPnt and PickPntWght read it at once and don't keep it.
    return &seg->PC(i);
}

// The surface parameters of a grid pick that carries them.
const GSurPick<double>* FootPick(const GeomPick<double>& pick) {
    if (!pick.IsGSurfPick())
        return nullptr;
    const auto* g = dynamic_cast<const GSurPick<double>*>(&pick);
    // Without the foot flag, FootU and FootV are not read; CalcPnt and CalcPntNorm then try the
    // pick as an edge pick.
    return g && g->IsSurfFoot() ? g : nullptr;
}

}  // namespace

// ---- picks

bool NSurf::CalcPnt(Vec3<double>& pos, const Pick& pick) const {
    // Surface parameters win over edge ones. An edge pick needs both an edge index and a
    // parameter, and is evaluated on the edge curve of loop 0 instead of on the surface.
    const Sur* s = surf.Get();
    if (!s)
        return false;
    if (const GSurPick<double>* g = FootPick(pick))
        return s->CalcPnt(pos, g->FootU, g->FootV);
    if (!pick.IsSurfEdgI() || !pick.IsSurfEdgT())
        return false;
    const Seg* seg = EdgSegC(0, pick.EdgI());
    if (!seg)
        return false;
    seg->CalcPnt(pos, pick.EdgT());
    return true;
}

bool NSurf::CalcPntNorm(BRay3<double>& ray, const Pick& pick) const {
    const Sur* s = surf.Get();
    if (!s)
        return false;
    if (const GSurPick<double>* g = FootPick(pick))
        return s->CalcRayNorm(ray, g->FootU, g->FootV);
    if (!pick.IsSurfEdgI() || !pick.IsSurfEdgT())
        return false;
    // The pick's own loop is kept, and CalcEdgNorm rejects a loop other than 0. The origin comes
    // from the edge curve and the direction from the surface; if the first fails, the second is
    // not computed. The ray counts only when the result is true.
    const IhEdgT at{pick.Ih(), pick.EdgI(), pick.EdgT()};
    return CalcEdgPnt(ray.o, at) && CalcEdgNorm(ray.d, at);
}

int NSurf::PickPnt(const Pick& pick) const {
    const Sur* s = surf.Get();
    const PRef<double>* c = s ? PickedCp(*s, pick) : nullptr;
    return c ? c->PntI() : -1;
}

double NSurf::PickPntWght(const Pick& pick) const {
    const Sur* s = surf.Get();
    const PRef<double>* c = s ? PickedCp(*s, pick) : nullptr;
    // -1.0 reports that the pick names no control point, so test for it before using the value as
    // a weight.
    return c ? c->Weight() : -1.0;
}

// ---- normals, frames, centre

bool NSurf::CalcNorm(Vec3<double>& n) const {
    const Sur* s = surf.Get();
    return s && s->CalcSurfNorm(n);
}

bool NSurf::CalcCSys(CSys<double>& cs) const {
    const Sur* s = surf.Get();
    if (!s || !HasDomain(*s))
        return false;
    // The frame is taken at the start of both domains, and IsFlat uses it as its reference plane.
    return s->CalcPntCSys(cs, s->knotU.StartT(), s->knotV.StartT());
}

void NSurf::_CalcCenter(Vec3<double>& pos) const {
    if (const Sur* s = surf.Get())
        s->CalcCenter(pos);
}

// ---- edges

bool NSurf::CalcEdgPnt(Vec3<double>& pos, const IhEdgT& at) const {
    const Seg* seg = EdgSegC(at.loop, at.edge);
    if (!seg)
        return false;
    seg->CalcPnt(pos, at.t);
    return true;
}

bool NSurf::CalcEdgTan(BRay3<double>& ray, const IhEdgT& at) const {
    const Seg* seg = EdgSegC(at.loop, at.edge);
    if (!seg)
        return false;
    seg->CalcTan(ray, at.t);
    return true;
}

bool NSurf::CalcEdgNorm(Vec3<double>& n, const IhEdgT& at) const {
    const Sur* s = surf.Get();
    if (!s || at.loop != 0 || at.edge < 0 || at.edge > 3 || !HasDomain(*s))
        return false;
    BRay3<double> r;
    // A normal needs both surface directions, so the edge parameter is first turned into a (u, v)
    // pair. n is overwritten even when the evaluation fails.
    const bool ok = s->CalcRayNorm(r, s->CalcEdgT_tU(at.edge, at.t), s->CalcEdgT_tV(at.edge, at.t));
    n = r.d;
    return ok;
}

bool NSurf::CalcEdgPerpOut(BRay3<double>& ray, e_CwAcw /*orient*/, const IhEdgT& at) const {
    Vec3<double> n;
    BRay3<double> t;
    if (!CalcEdgNorm(n, at) || !CalcEdgTan(t, at))
        return false;
    ray.o = t.o;
    // The order of the factors decides the side. Take U along x and V along y: the surface normal,
    // dS/dv x dS/du, is -z. Edge 0 runs along +x at the start of V, and -z x x = -y points away
    // from the surface. Swapping the factors would point inwards.
    ray.d = n.Cross(t.d);
    ray.d.Normalize();  // a zero length leaves the zero vector
    return true;
}

void NSurf::CalcIsoPntNorm(IsoPntNorms& recs, int elem) const {
    const Sur* s = surf.Get();
    if (!s)
        return;
    DynamicArray<IdxItem<double>> tu, tv;
    s->knotU.LegacyIsoIdxT(tu, s->IsClosedU(), true);
    s->knotV.LegacyIsoIdxT(tv, s->IsClosedV(), true);
    for (int a = 0; a < tu.Count(); ++a)
        for (int b = 0; b < tv.Count(); ++b) {
            const PntPw4<double>* c = GridCp(*s, tu[a].i, tv[b].i);
            // recs is indexed by point, so a control point without a stored point, or with one
            // past the end of recs, gets no record.
            if (!c || c->pnt < 0 || c->pnt >= recs.Count())
                continue;
            PntTopo id;
            s->CalcPnt_SurfPntI(id, tu[a].i, tv[b].i, elem);
            std::unique_ptr<PairObj<SIEP, BRay3<double>>> rec(new PairObj<SIEP, BRay3<double>>());
            rec->first = SIEP{id.elem, id.loop, id.edge, id.pnt};
            s->CalcRayNorm(rec->second, tu[a].t, tv[b].t);
            auto* list = recs.GetDeferM(c->pnt);
            // The growth step is the list's present length, at least 1: a list of 4 asks for room
            // for 4 more. rec lets go only after Add has returned, so the record has an owner if
            // Add throws.
            list->Add(rec.get(), list->Count() > 0 ? list->Count() : 1);
            rec.release();
        }
}

bool NSurf::CalculateOppositeEdgPick(ESurPick<double>& out, const ESurPick<double>& in) const {
    const Sur* s = surf.Get();
    if (!s || !in.IsEdgT() || in.EdgIdx < 0 || in.EdgIdx > 3 || !HasDomain(*s))
        return false;
    // Opposite sides are two apart on the ring of four: 0 pairs with 2, and 3 gives (3 + 2) % 4 =
    // 1.
    const int e = (in.EdgIdx + 2) % 4;
    out.ItemIdx = in.ItemIdx;
    out.IhIdx = 0;
    out.EdgIdx = e;
    out.EdgPntIdx = -1;
    out.EdgParam = s->CalcOpposEdgT(in.EdgIdx, in.EdgParam);
    // out is already filled here, so false means that the opposite edge is collapsed or not an
    // outer one, not that out is untouched.
    return s->IsEdgOuter(e) && !IsEdgSingular(0, e);
}

void NSurf::ExportPnt(DynamicArray<int>& out, int loop) const {
    const Sur* s = surf.Get();
    if (!s || loop != 0)
        return;
    for (int e = 0; e < 4; ++e) {
        const Seg* seg = EdgSegC(loop, e);
        if (!seg || s->IsEdgNone(EdgTopo{-1, loop, e}))
            continue;
        const int n = seg->Count();
        // Each edge leaves out its last point because the next edge starts there. A net of 4 x 3
        // with four full edges gives 3 + 2 + 3 + 2 = 10 entries, its boundary points once round.
        for (int i = 0; i + 1 < n; ++i)
            out.Add(seg->Pnt(i), 4 * n);
    }
}

bool NSurf::ExportCP(VectorArray<Vec3<double>, double>& out) const {
    const Sur* s = surf.Get();
    return s && s->ExportCP(out);
}

// ---- comparisons

bool NSurf::IsFlat(double tol) const {
    // Flatness is judged on the control points, not on samples: with positive weights the surface
    // stays within their convex hull, so a net within tol of a plane keeps the surface there too.
    // An element without a surface counts as flat.
    const Sur* s = surf.Get();
    if (!s)
        return true;
    // A frame that cannot be formed leaves zero axes: every distance is 0.
    CSys<double> cs;
    cs.I = cs.J = cs.K = cs.O = Vec3<double>();
    CalcCSys(cs);
    const double kk = cs.K.Dot(cs.K);
    for (int u = 0; u < s->CountU(); ++u)
        for (int v = 0; v < s->CountV(); ++v) {
            Vec3<double> p;
            s->Cp(p, GPU{u, v});
            const double d = kk == 0 ? 0.0 : std::fabs(cs.K.Dot(p - cs.O)) / kk;
            if (d > tol)
                return false;
        }
    return true;
}

bool NSurf::IsEqual(const Surf& other) const {
    const auto* o = dynamic_cast<const NSurf*>(&other);
    const Sur* a = surf.Get();
    const Sur* b = o ? o->surf.Get() : nullptr;
    if (!a || !b)
        return false;
    const int nu = a->CountU(), nv = a->CountV(), mu = b->CountU(), mv = b->CountV();
    // Corner access has no bounds checks, so empty nets must be turned away before CornPC.
    if (nu < 1 || nv < 1 || mu < 1 || mv < 1)
        return false;
    // The two nets may start at different corners. j is the corner of b that holds a's corner 0,
    // and so the number of quarter turns between them.
    const int c0 = a->CornPC(e_AcwCorn4(0)).PntI();
    int j = 0;
    while (j < 4 && b->CornPC(e_AcwCorn4(j)).PntI() != c0)
        ++j;
    if (j == 4)
        return false;
    // The other corners must follow in the same direction round; a net that matches only when
    // mirrored is refused.
    for (int k = 1; k < 4; ++k)
        if (a->CornPC(e_AcwCorn4(k)).PntI() != b->CornPC(e_AcwCorn4((j + k) % 4)).PntI())
            return false;
    const bool turned = (j & 1) != 0;
    // An odd number of quarter turns swaps U and V, so a 3 x 4 net can then match only a 4 x 3
    // one. This also keeps x and y below within b's net.
    if ((turned && (mu != nv || mv != nu)) || (!turned && (mu != nu || mv != nv)))
        return false;
    for (int i = 0; i < nu; ++i)
        for (int l = 0; l < nv; ++l) {
            int x = i, y = l;
            // Worked for a of 3 x 4 and its item [2][1]: j = 1 with b of 4 x 3 reads b[4 - 1 -
            // 1][2] = b[2][2], j = 2 with b of 3 x 4 reads b[0][2], and j = 3 with b of 4 x 3
            // reads b[1][0].
            switch (j) {
                case 1:
                    x = mu - 1 - l;
                    y = i;
                    break;
                case 2:
                    x = mu - 1 - i;
                    y = mv - 1 - l;
                    break;
                case 3:
                    x = l;
                    y = mv - 1 - i;
                    break;
                default:
                    break;
            }
            // Equality rests on point indices alone; weights and knots are not compared.
            if (a->net[i][l].pnt != b->net[x][y].pnt)
                return false;
        }
    return true;
}
