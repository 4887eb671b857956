// Surface edges of a polygon set: open edges and the surfaces around one,
// read through the surface tables (and the face table for faces).

#include "geometry/curve/segments/BaseSeg.h"
#include "geometry/curve/segments/SegSingular.h"
#include "geometry/polys/Polys.h"

namespace {

// The segment of a real, not collapsed edge of surface s, or null.
const BaseSeg<double>* PseRealEdg(const Container<Surf>& surfs, int s, int loop, int edge) {
    const Surf* sur = s >= 0 && s < surfs.Count() ? surfs[s] : nullptr;
    if (!sur || loop < 0 || loop >= sur->IhCount() || !sur->IsEdgOuterNotSing(loop, edge) ||
        sur->IsEdgSingular(loop, edge))
        return nullptr;
    const Container<BaseSeg<double>>& segs = (*sur)[loop];
    const BaseSeg<double>* g = edge >= 0 && edge < segs.Count() ? segs[edge] : nullptr;
    return g && g->Count() >= 2 && !IsSingularPntFnc(*g) ? g : nullptr;
}

}  // namespace

bool Polys::IsSurfEdgOpen(int s, int loop, int edge, bool polygons) const {
    const BaseSeg<double>* g = PseRealEdg(surfs, s, loop, edge);
    if (!g)
        return false;
    DynamicArray<SIEO> on;
    surfTopo.EdgPntIncidNurbs(on, *g);
    if (on.Count() != 1)
        return false;
    if (polygons && g->Count() == 2 && polTopo.IsBuilt()) {
        DynamicArray<SIEP> faces;
        polTopo.TwoPntIncidPolys(g->PC(0).PntI(), g->PC(1).PntI(), faces, false);
        if (faces.Count() > 0)
            return false;
    }
    return true;
}

int Polys::CalculateConnectedSurf(DynamicArray<SIEP>& out, int j) const {
    const Surf* sur = j >= 0 && j < surfs.Count() ? surfs[j] : nullptr;
    if (!sur)
        return out.Count();
    for (int l = 0; l < sur->IhCount(); ++l)
        for (int e = 0; e < sur->EdgCount(l); ++e)
            if (const BaseSeg<double>* g = PseRealEdg(surfs, j, l, e))
                surfTopo.PntIncidUniqueNurbs(g->PC(0).PntI(), out);
    // j's own records out; the last one fills each gap.
    for (int i = out.Count() - 1; i >= 0; --i)
        if (out[i].elem == j) {
            out[i] = out[out.Count() - 1];
            out.ReAlloc(out.Count() - 1);
        }
    return out.Count();
}
