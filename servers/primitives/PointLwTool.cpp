/*
 * Keeps one handle in a PointTool and turns it into a mesh point on build. Drawing and building
 * both read the handle through Hnd(), so without one only the snap result is drawn and a build
 * changes nothing. The edit engine held in snap does the picking and the adding, and its geometry
 * is reset before the base record ends.
 */
#include "servers/primitives/PointLwTool.h"

#include "host/adapters/HostGlobals.h"
#include "host/adapters/LwScene.h"
#include "tools/sketch/PointTools.h"

namespace {

// The down viewport, kept for every activation of the tool.
LwViewport down_viewport;

}  // namespace

st_PointData::st_PointData() : LwToolRecord(new PointTool, down_viewport) {}

const HndLeg* st_PointData::Hnd() const {
    return tool.IsNull() ? nullptr : tool.Get()->CurHnd();
}

HndLeg* st_PointData::HndM() {
    return tool.IsNull() ? nullptr : tool.GetM()->CurHndM();
}

void st_PointData::Draw(HostWireDraw* access) {
    LwViewport vpt;
    vpt.RefreshDraw(access, snapSnap.Get());
    if (const HndLeg* h = Hnd())
        vpt.DRAW_CROSS(h->Pos(), kCrossSize, vpt.RCSysC(), e_Col(kCrossColour));
    dirtyCode = kDirtyNothing;
}

void st_PointData::End() {
    if (CSnap* s = snap.GetM())
        s->ResetGeom();
    LwToolRecord::End();
}

const char* st_PointData::BuildTool(st_MeshEditOp* /*op*/) {
    const HndLeg* h = Hnd();
    LwScene* scene = lw_scene.GetM();
    CSnap* edit = snap.GetM();
    // A missing handle, scene or engine returns null, the same as success, so no error is raised
    // and the element build is never begun.
    if (!h || !scene || !edit)
        return nullptr;
    elems.BuildBegin(lw_wrap.GetM());
    LwEvent& ev = *scene->EventM();
    const Vec3<double> pos = h->Pos();
    ev.eventRay.o = pos;
    Container<GeomPick<double>> picks;
    edit->PickGeom(picks, f_SnapMask(kPickMask), ev);
    if (!edit->AddPoint(pos, picks, ev.ViewThresh()))
        return "The point could not be written into the mesh";
    return nullptr;
}

HostXPanelID st_PointData::Panel() {
    return PanelPoint(*this);
}

int Activate_q_PointTool(int version, HostGlobalFunc* global, void* local, void* /*serverData*/) {
    return LwToolRecordCallbacks<st_PointData>::Activate(version, global, local, false);
}
