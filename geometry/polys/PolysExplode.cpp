// Explode: copies of the faces and surfaces that share points with others,
// each copy on points of its own, so neighbours come apart. Blend, which
// the set does not offer, lives here too.

#include "geometry/polys/Polys.h"

int Polys::Explode(Polys& target, DynamicArray<int>& polIdx, DynamicArray<int>& surfIdx) {
    if (&target == this)
        return 0;
    if (!polTopo.IsBuilt())
        polTopo.AllocPntPolI();
    if (surfs.Count() > 0)
        surfTopo.AllocIfMissing();
    target.uvMaps.Unify(uvMaps, target.pols.Count());

    // Per source point its copy for the face being copied; reset after each
    // face so the next one makes copies of its own. A corner repeated by a
    // bridge keeps one copy within its face.
    DynamicArray<int> copyOf;
    copyOf.ReAlloc(pnts.Count());
    for (int i = 0; i < copyOf.Count(); ++i)
        copyOf[i] = -1;
    int listedPols = 0;
    for (int p = 0; p < pols.Count(); ++p) {
        const Pol* f = pols[p];
        if (!f || f->Count() < 2 || !polTopo.IsTopoPol(p))
            continue;
        auto* c = new Pol(target.pnts, *f);
        for (int k = 0; k < c->corners.Count(); ++k) {
            const int s = c->corners[k];
            if (!pnts.IsPnt(s)) {
                c->corners[k] = -1;
                continue;
            }
            if (copyOf[s] < 0) {
                Pnt<double> q = pnts[s];
                q.topo = Interval();
                q.hostPnt = nullptr;
                q.uv = target.pnts.CopyUvRun(pnts, q.uv);
                copyOf[s] = target.pnts.AddPoint(q, 64);
            }
            c->corners[k] = copyOf[s];
        }
        for (int k = 0; k < f->corners.Count(); ++k)
            if (pnts.IsPnt(f->corners[k]))
                copyOf[f->corners[k]] = -1;
        target.pols.Add(c, 16);
        target.uvMaps.AddUVPol_pntext(p, 16, uvMaps);
        polIdx.Add(p, 16);
        ++listedPols;
    }

    int listedSurfs = 0;
    for (int s = 0; s < surfs.Count(); ++s) {
        if (!surfs[s] || !surfTopo.IsTopoSurf(s))
            continue;
        Surf* c = surfs[s]->CloneNoPnt(target.pnts);
        if (!c)
            continue;
        c->RefreshNoPnt(target.pnts);
        target.surfs.Add(c, 16);
        surfIdx.Add(s, 16);
        ++listedSurfs;
    }

    // Everything in the target is written as new points.
    for (int i = 0; i < target.pnts.Count(); ++i) {
        target.pnts[i].state = e_PntState_New;
        target.pnts[i].srcIndex = -1;
    }
    if (listedPols + listedSurfs > 0)
        target.ResetTopo();
    return listedPols + listedSurfs;
}

bool Polys::Blend(Polys& /*target*/, const GeomPick<double>& /*a*/, const GeomPick<double>& /*b*/,
                  const Pos3& /*da*/, const Pos3& /*db*/) const {
    return false;
}
