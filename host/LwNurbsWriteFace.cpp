// Faces as "FACE" polygons: triangles and quads by their corners in corner
// order, a polygon island as one chain that runs along its outline and
// enters every hole through a bridge and leaves along the same bridge.

#include "geometry/mesh/PntIhPntI.h"
#include "geometry/mesh/PolygonIsland.h"
#include "geometry/mesh/PolygonIslandJoin.h"
#include "geometry/mesh/Quad.h"
#include "geometry/mesh/Triangle.h"
#include "host/LwNurbs.h"
#include "host/LwNurbsWriteShared.h"

namespace {

using lwnurbs_write::HostPnts;

// The corners of a triangle or quad as a "FACE"; null when a corner's point
// has no host point.
template <class F>
st_GCorePolygon* WriteCornerFace(st_MeshEditOp* edit, const HostPnts& pnts, const F& face) {
    HostPnts list;
    list.ReAllocMem(F::kCorners);
    for (int k = 0; k < F::kCorners; ++k)
        if (!lwnurbs_write::AddHostPnt(list, pnts, face.corners[k].pnt, F::kCorners))
            return nullptr;
    return lwnurbs_write::AddPoly(edit, HOST_ID_FACE, face.hostPol, nullptr, list);
}

// The island's outline with its holes bridged in, as model points. False
// when the island has no plane to join in, or a hole found no bridge: a
// chain that leaves a hole out would write a face over it.
bool CalcIslandChain(DynamicArray<PntIhPntI>& chain, const PolygonIsland<double>& isl) {
    chain.Reset();
    if (isl.AllocPnt2dBuff(0))
        return IhToLwPolFnc(chain, isl, true, 1e-10);
    // Without a plane, a face without holes still has its corners in order.
    if (isl.IhCount() != 1)
        return false;
    for (int k = 0; k < isl.EdgCount(0); ++k)
        chain.Add(PntIhPntI{isl.Pnt(PntTopo{isl.elemIndex, 0, k, 0}), 0, k}, isl.EdgCount(0));
    return true;
}

}  // namespace

st_GCorePolygon* LwNurbs::WritePOL(st_MeshEditOp* edit, const HostPnts& pnts, HostPnts& polPnts,
                                   const PolygonIsland<double>& isl) {
    polPnts.Reset();
    if (isl.IhCount() < 1 || isl.EdgCount(0) <= 2)
        return nullptr;
    DynamicArray<PntIhPntI> chain;
    if (!CalcIslandChain(chain, isl) || chain.Count() < 3)
        return nullptr;
    polPnts.ReAllocMem(chain.Count());
    for (int i = 0; i < chain.Count(); ++i)
        if (!lwnurbs_write::AddHostPnt(polPnts, pnts, chain[i].pnt, chain.Count()))
            return nullptr;
    return lwnurbs_write::AddPoly(edit, HOST_ID_FACE, isl.hostPol, nullptr, polPnts);
}

st_GCorePolygon* LwNurbs::WriteTRI(st_MeshEditOp* edit, const HostPnts& pnts, const Triangle<double>& tri) {
    return WriteCornerFace(edit, pnts, tri);
}

st_GCorePolygon* LwNurbs::WriteQUAD(st_MeshEditOp* edit, const HostPnts& pnts, const Quad<double>& quad) {
    return WriteCornerFace(edit, pnts, quad);
}
