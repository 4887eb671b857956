// Extrusion of the NURBS surface element: the copy moved along the per-point
// rays and the side walls where the extruded region ends. Neighbours share
// their moved edges through the caller's per-edge segments: the first
// surface to reach an edge stores its moved copy, later ones take its
// control points so that the moved surfaces meet exactly.

#include <memory>

#include "geometry/base/Remap.h"
#include "geometry/surface/nurbs/NSurf.h"
#include "geometry/surface/nurbs/NurbsSurface.h"
#include "geometry/surface/SurfTopo.h"

bool NSurf::Extrude(Container<Surf>& out, Remap<double>& remap, Segs& shared, const SurfTopo& topo,
                    const DynamicArray<bool>& flags, const DynamicArray<BRay3<double>>& rays, double dist,
                    int growth) {
    const Sur* s = surf.Get();
    if (!s)
        return false;
    Pnts& target = remap.target;
    // The moved copy first: a surface with a control point that has no ray
    // adds no element.
    std::unique_ptr<NSurf> top(new NSurf(target));
    top->CopyAttributes(*this);
    Sur& n = *top->surf.GetM();
    if (!n.AddExtruded(rays, *s, dist))
        return false;
    n.points = &target;
    // One empty slot per topology edge (the slots' kind has no default).
    if (shared.Count() == 0)
        for (int i = 0; i < topo.EdgCount(); ++i)
            shared.Add(nullptr, topo.EdgCount());

    int topoEdg[4] = {-1, -1, -1, -1};
    e_FwdRev topoDir[4] = {};
    for (int e = 0; e < 4; ++e) {
        const Seg* seg = IsEdgOuterNotSing(0, e) ? EdgSegC(0, e) : nullptr;
        if (!seg)
            continue;
        const IdxItem<e_FwdRev> f = topo.FindEdg(*seg);
        if (f.i < 0 || f.i >= shared.Count())
            continue;
        topoEdg[e] = f.i;
        topoDir[e] = f.t;
        if (const Seg* g = shared[f.i]) {
            ObjectArray<PntPw4<double>> pw;
            g->ExportPw(pw);
            GridSetEdg(n.net, pw, e_AcwEdg4(e), f.t);
        }
    }
    top->RefreshNoPnt(target);
    n.RefreshBox();
    top->DropEdgCache();
    for (int e = 0; e < 4; ++e) {
        if (topoEdg[e] < 0 || shared[topoEdg[e]] || int(topoDir[e]) > 1)
            continue;
        const Seg* g = top->EdgSegC(0, e);
        if (!g)
            continue;
        Seg* c = g->Clone();
        if (int(topoDir[e]) == 1)
            c->Reverse();
        shared.Replace(c, topoEdg[e]);
    }
    NSurf* made = top.release();
    out.Add(made, growth);

    // Walls on the edges where this surface is the only extruded one.
    bool ok = true;
    for (int e = 0; e < 4; ++e) {
        const Seg* seg = IsEdgOuterNotSing(0, e) ? EdgSegC(0, e) : nullptr;
        if (!seg)
            continue;
        DynamicArray<SIEO> incid;
        topo.EdgPntIncidNurbs(incid, *seg);
        int flagged = 0;
        for (int i = 0; i < incid.Count(); ++i)
            flagged += incid[i].elem >= 0 && incid[i].elem < flags.Count() && flags[incid[i].elem];
        if (flagged != 1)
            continue;
        std::unique_ptr<Seg> a(seg->Clone());
        a->DirtyPnt();
        a->RemapPLegacy(remap);
        const Seg* b = made->EdgSegC(0, e);
        if (!b)
            continue;
        std::unique_ptr<Seg> bc(b->Clone());
        CreateExtrude2Seg(out, target, *a, *bc);
        ok = ok && topo.IsOpenEdg(*seg);
    }
    return ok;
}
