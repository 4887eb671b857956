/*
 * Loads every layer into the given set and, when a snap engine is passed, turns its object's
 * polygons into surfaces.
 */
#include "architecture/tools/EdgePickMesh.h"

#include "geometry/polys/Polys.h"
#include "objects/GObjGeom.h"
#include "tools/snap/CSnap.h"

void ReadEdgePickMesh(LwElements& elems, CSnap* snap, st_MeshEditOp* op) {
    elems.Reset(false);
    elems.AddLwMesh(0, 0, HOST_LAYER_ALL, op);
    if (!snap)
        return;
    snap->Alloc(true, false, true, false, false, false);
    if (GObjGeom* g = snap->GeomM()) {
        // The surfaces are made from the polygons, so this must run before the polygons are
        // emptied.
        g->polys.PolysToFSurf(nullptr);
        g->polys.pols.Reset();
        g->polys.uvMaps.Reset();
        g->polys.polTopo.Reset();
    }
}
