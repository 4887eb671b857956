// Faces as "FACE" polygons: triangles and quads by their corners in corner
// order, a polygon island as one chain that runs along its outline and
// enters every hole through a bridge and leaves along the same bridge.

#include "geometry/mesh/PntIhPntI.h"
#include "geometry/mesh/faces/PolygonIsland.h"
#include "geometry/mesh/faces/PolygonIslandJoin.h"
#include "geometry/mesh/faces/Quad.h"
#include "geometry/mesh/faces/Triangle.h"
#include "host/mesh/LwNurbs.h"
#include "host/mesh/LwNurbsWriteShared.h"
#include "host/mesh/LwPolygon.h"

using lwnurbs_write::HostPnts;

namespace {

// The corners of a triangle or quad in corner order; false when a corner's
// point has no host point.
template <class F>
bool CalcCornerPnts(HostPnts& list, const HostPnts& pnts, const F& face) {
    list.Reset();
    list.ReAllocMem(F::kCorners);
    for (int k = 0; k < F::kCorners; ++k)
        if (!lwnurbs_write::AddHostPnt(list, pnts, face.corners[k].pnt, F::kCorners))
            return false;
    return true;
}

// The corners of a triangle or quad as a "FACE"; null as above.
template <class F>
st_GCorePolygon* WriteCornerFace(st_MeshEditOp* edit, const HostPnts& pnts, const F& face) {
    HostPnts list;
    if (!CalcCornerPnts(list, pnts, face))
        return nullptr;
    return lwnurbs_write::AddPoly(edit, HOST_ID_FACE, face.hostPol, nullptr, list);
}

}  // namespace

bool lwnurbs_write::CalcTriPnts(HostPnts& list, const HostPnts& pnts, const Triangle<double>& tri) {
    return CalcCornerPnts(list, pnts, tri);
}

bool lwnurbs_write::CalcQuadPnts(HostPnts& list, const HostPnts& pnts, const Quad<double>& quad) {
    return CalcCornerPnts(list, pnts, quad);
}

bool lwnurbs_write::CalcPolPnts(HostPnts& list, const HostPnts& pnts, const PolygonIsland<double>& isl) {
    list.Reset();
    if (isl.IhCount() < 1 || isl.EdgCount(0) <= 2)
        return false;
    DynamicArray<PntIhPntI> chain;
    if (!CalcLwIslandChain(chain, isl) || chain.Count() < 3)
        return false;
    list.ReAllocMem(chain.Count());
    for (int i = 0; i < chain.Count(); ++i)
        if (!lwnurbs_write::AddHostPnt(list, pnts, chain[i].pnt, chain.Count()))
            return false;
    return true;
}

// A chain that leaves a hole out would write a face over it: a hole without
// a bridge fails the whole chain.
bool CalcLwIslandChain(DynamicArray<PntIhPntI>& chain, const PolygonIsland<double>& isl) {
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

st_GCorePolygon* LwNurbs::WritePOL(st_MeshEditOp* edit, const HostPnts& pnts, HostPnts& polPnts,
                                   const PolygonIsland<double>& isl) {
    if (!lwnurbs_write::CalcPolPnts(polPnts, pnts, isl))
        return nullptr;
    return lwnurbs_write::AddPoly(edit, HOST_ID_FACE, isl.hostPol, nullptr, polPnts);
}

st_GCorePolygon* LwNurbs::WriteTRI(st_MeshEditOp* edit, const HostPnts& pnts, const Triangle<double>& tri) {
    return WriteCornerFace(edit, pnts, tri);
}

st_GCorePolygon* LwNurbs::WriteQUAD(st_MeshEditOp* edit, const HostPnts& pnts, const Quad<double>& quad) {
    return WriteCornerFace(edit, pnts, quad);
}
