// Subdivision of a polygon set's surfaces into another set: the selected
// ones into the given count, the rest whole; surfaces split a shared edge
// through one list of pieces per edge, so neighbours agree.

#include "geometry/curve/segments/BaseSeg.h"
#include "geometry/polys/Polys.h"

void Polys::SubDivideNurbs(Polys& target, DynamicArray<int>& out, int divisions, double tol) {
    if (surfs.Count() == 0 || &target == this)
        return;
    surfTopo.AllocIfMissing();
    Container<Surf::Segs> shared;
    const int edges = surfTopo.EdgCount();
    shared.ReAllocMem(edges);
    for (int e = 0; e < edges; ++e)
        shared.Add(new Surf::Segs(), edges);
    const int before = target.surfs.Count();
    for (int s = 0; s < surfs.Count(); ++s) {
        Surf* sur = surfs[s];
        if (!sur)
            continue;
        const bool selected = elements && elements->IsElemSel(sur->elemIndex);
        const int count = selected && divisions > 1 ? divisions : 1;
        if (sur->SubDivide(target.surfs, target.pnts, shared, surfTopo, count, tol, surfs.Count()))
            out.Add(s, 16);
    }
    if (target.surfs.Count() != before)
        target.ResetTopo();
}
