/*
 * Routes presses and releases around or through the base record and turns the mesh that was read
 * into pickable surfaces.
 */
#include "servers/stairs/EdgePickTool.h"

#include "geometry/polys/Polys.h"
#include "objects/gobj/GObjGeom.h"
#include "tools/snap/CSnap.h"

int EdgePickRecord::Down(const HostToolEvent* e) {
    if (e && (e->flags & HOST_TOOLF_ALTBUTTON)) {
        // Returns before the base record sees the press, so the picks stay as they are.
        testCode = HOST_TOOL_TEST_CLONE;
        return 1;
    }
    return LwToolRecord::Down(e);
}

void EdgePickRecord::Up(const HostToolEvent* e) {
    LwToolRecord::Up(e);
    testCode = HOST_TOOL_TEST_UPDATE;
}

void EdgePickRecord::Draw(HostWireDraw* access) {
    LwViewport vpt;
    vpt.RefreshDraw(access, nullptr);
    DrawOn(vpt);
}

void EdgePickRecord::ReadMesh(st_MeshEditOp* op) {
    elems.Reset(false);
    elems.AddLwMesh(0, 0, HOST_LAYER_ALL, op);
    CSnap* s = snapSnap.GetM();
    if (!s)
        return;
    s->Alloc(true, false, true, false, false, false);
    if (GObjGeom* g = s->GeomM()) {
        // The surfaces are made from the polygons, so this must precede the resets that empty
        // them.
        g->polys.PolysToFSurf(nullptr);
        g->polys.pols.Reset();
        g->polys.uvMaps.Reset();
        g->polys.polTopo.Reset();
    }
}

void EdgePickRecord::EndGeometry() {
    if (CSnap* s = snapSnap.GetM())
        s->ResetGeom();
}
