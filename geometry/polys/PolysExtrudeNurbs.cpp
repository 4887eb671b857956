// Surfaces of a polygon set given a thickness: offset copies along the
// points' offset directions with their side walls, and (by mode) copies of
// the sources closing the volume, written into another set.

#include <cmath>

#include "foundation/PairObj.h"
#include "geometry/base/Remap.h"
#include "geometry/curve/segments/BaseSeg.h"
#include "geometry/polys/Polys.h"

void Polys::ExtrudeNurbs(Polys& target, Remap<double>& remap, DynamicArray<int>& list, e_ThicknessMode mode,
                         double thickness) const {
    if (!(std::fabs(thickness) >= 1e-10))
        return;
    if (list.Count() == 0)
        for (int i = 0; i < surfs.Count(); ++i)
            list.Add(i, surfs.Count());
    const int nPnt = pnts.Count(), nSurf = surfs.Count();

    // Offset direction of every point from the normals of the listed
    // surfaces gathered there.
    Surf::IsoPntNorms recs;
    recs.AllocNew(nPnt);
    DynamicArray<bool> flags;
    flags.ReAlloc(nSurf);
    for (int i = 0; i < nSurf; ++i)
        flags[i] = false;
    for (int k = 0; k < list.Count(); ++k) {
        const int i = list[k];
        if (i < 0 || i >= nSurf || !surfs[i])
            continue;
        flags[i] = true;
        surfs[i]->CalcIsoPntNorm(recs, i);
    }
    DynamicArray<BRay3<double>> rays;
    rays.ReAlloc(nPnt);
    for (int p = 0; p < nPnt; ++p) {
        rays[p] = BRay3<double>();
        rays[p].o = pnts.Pos(p);
        SurfTopo::CalcPntObjNorm(rays[p], *recs[p]);
    }

    // Side walls and offset copies; the flag says whether every surface
    // closed its walls.
    Surf::Segs shared;
    DynamicArray<int> sides;
    bool all = true;
    for (int k = 0; k < list.Count(); ++k) {
        const int i = list[k];
        if (i < 0 || i >= nSurf || !surfs[i])
            continue;
        const int before = target.surfs.Count();
        all = surfs[i]->Extrude(target.surfs, remap, shared, surfTopo, flags, rays, thickness,
                                4 * list.Count()) &&
              all;
        for (int s = before; s < target.surfs.Count(); ++s)
            sides.Add(s, 16);
    }
    if (!(mode == e_ThicknessMode_Always || (mode == e_ThicknessMode_IfClosed && all)))
        return;

    // The sources close the volume, turned to face away from it.
    if (thickness < 0)
        for (int k = 0; k < sides.Count(); ++k)
            if (Surf* s = target.surfs[sides[k]])
                s->FlipSurf();
    for (int k = 0; k < list.Count(); ++k) {
        const int i = list[k];
        if (i < 0 || i >= nSurf || !surfs[i])
            continue;
        Surf* c = surfs[i]->Clone(target.pnts);
        if (!c)
            continue;
        if (thickness > 0)
            c->FlipSurf();
        c->DirtyPnt();
        c->RemapPntLegacy(remap);
        target.surfs.Add(c, 16);
    }
}
