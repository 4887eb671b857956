// "Quad To Patch": at every build while the tool converts, the selected
// faces' regular quad grids are written as NURBS surfaces and only those
// grids' faces are removed. "Patch To Quad": every Bezier and NURBS surface
// of the primary layer (its selection, else all) becomes the quads of its
// control grid, and the user is told how many were converted.

#include "servers/smart/QuadPatchTools.h"

#include <cstdio>

#include "foundation/ArrayHelpers.h"
#include "foundation/system/SysIO.h"
#include "geometry/polys/Polys.h"
#include "geometry/surface/Surf.h"
#include "host/adapters/Activation.h"
#include "host/adapters/HostGlobals.h"
#include "host/adapters/LwHostQuery.h"
#include "host/adapters/LwScene.h"
#include "host/mesh/LwNurbs.h"
#include "host/shell/ToolPanel.h"
#include "modify/smart/PatchToQuadNurbs.h"
#include "modify/smart/QuadToPatch.h"
#include "objects/gobj/GObjGeom.h"
#include "options/OptLeg.h"
#include "servers/modify/ModifyShared.h"
#include "servers/modify/meshedit/MeshEditShared.h"

namespace QuadPatchPanel {

using namespace toolpanel;

LwViewport quad_down_viewport;

constexpr LwToolShape kQuadShape{.snapSet = false, .obj = false, .volumes = false};

constexpr PanelRow kRows[] = {{kQuadNurbsCtlMode, "Conversion Mode", HOST_XCTL_CHOICE, HOST_XCTL_INTEGER}};
constexpr PanelTables kTables{kRows};
const char* const kModes[] = {"Control Points", "Interpolated", nullptr};

// The stored mode, read modulo the choice's items.
e_QuadPatchMode Mode() {
    return e_QuadPatchMode(WrapIndex(modsrv::LegInt(OptLeg::kQuadToNurbsMode), e_QuadPatchMode_Count));
}

}  // namespace QuadPatchPanel

st_QuadNurbsData::st_QuadNurbsData()
    : LwToolRecord(nullptr, QuadPatchPanel::quad_down_viewport, QuadPatchPanel::kQuadShape) {}

void st_QuadNurbsData::ReadMesh(st_MeshEditOp* op) {
    elems.Reset(false);
    elems.AddLwMesh(LwElements::kSelSelected, HOST_ID_FACE, HOST_LAYER_PRIMARY, op);
    CSnap* s = snapSnap.GetM();
    if (!s)
        return;
    s->ResetGeom();
    if (GObjGeom* g = s->GeomM()) {
        g->polys.AddFromElem(true, true, false, false, false);
        g->polys.polTopo.AllocPntPolI();
    }
}

void st_QuadNurbsData::EndGeometry() {
    if (CSnap* s = snapSnap.GetM())
        s->ResetGeom();
}

const char* st_QuadNurbsData::BuildTool(st_MeshEditOp* op) {
    CSnap* s = snapSnap.GetM();
    GObjGeom* g = s ? s->Geom() : nullptr;
    if (build != 1 || !g || !op)
        return nullptr;
    elems.BuildBegin(lw_wrap.GetM());
    Polys& polys = g->polys;
    // The writer marks the points it writes: a copy keeps the read set as
    // it was for the next build.
    Points<double> table = polys.pnts;
    Container<Surf> surfs;
    DynamicArray<int> faces;
    if (QuadGridSurfaces(polys, QuadPatchPanel::Mode(), table, surfs, faces) == 0)
        return nullptr;
    const int refused = elems.WriteSurfaces(surfs, table);
    DynamicArray<int> gone;
    polys.ExportElemPolys(gone, faces);
    if (!RemoveWhenWritten(elems, refused + elems.refusedWrites, gone)) {
        meshedit::ShowError(meshedit::kNotWritten);
        return meshedit::kNotWritten;
    }
    return nullptr;
}

int st_QuadNurbsData::Down(const HostToolEvent* /*e*/) {
    build = 1;
    testCode = HOST_TOOL_TEST_UPDATE;
    return 1;
}

void st_QuadNurbsData::Draw(HostWireDraw* access) {
    setSketchSurfacesColor();
    LwToolRecord::Draw(access);
}

void st_QuadNurbsData::End() {
    LwToolRecord::End();
    build = 0;
}

HostXPanelID st_QuadNurbsData::Panel() {
    return PanelQuadNurbs(*this);
}

HostXPanelID PanelQuadNurbs(st_QuadNurbsData& data) {
    using namespace QuadPatchPanel;
    const HostXPanelHint hints[] = {ChoicesHint(kQuadNurbsCtlMode, kModes), EndHint()};
    return OpenPanel(data, kTables.controls, kTables.data, GetQuadNurbs, SetQuadNurbs, hints);
}

void* GetQuadNurbs(void* inst, uint32_t vid) {
    using namespace QuadPatchPanel;
    return PanelGet<st_QuadNurbsData>(inst, vid, kTables.controls,
                                      [&](st_QuadNurbsData&) -> void* { return IntOut(Mode()); });
}

int SetQuadNurbs(void* inst, uint32_t vid, void* value) {
    using namespace QuadPatchPanel;
    return PanelSet<st_QuadNurbsData>(inst, vid, kTables.controls, [&](st_QuadNurbsData&) {
        int n = 0;
        if (!IntIn(value, n))
            return false;
        modsrv::SetLegInt(OptLeg::kQuadToNurbsMode, WrapIndex(n, e_QuadPatchMode_Count));
        return true;
    });
}

int QuadToPatchActivate(int version, HostGlobalFunc* global, void* local, void* /*serverData*/) {
    LwToolSlots slots;
    slots.count = slots.handle = slots.adjust = slots.move = slots.up = slots.event = LwToolSlots::kNull;
    return LwToolRecordCallbacks<st_QuadNurbsData>::Activate(version, global, local, slots);
}

namespace {

void PatchToQuadWork(HostModCommand* local) {
    if (!meshedit::OneForegroundLayer())
        return;
    CommandMeshEdit edit(local, LwElements::kSelSelected);
    st_MeshEditOp* op = edit.Op();
    if (!op)
        return;
    LwNurbs model(op, globalm, HOST_LAYER_PRIMARY, true);
    model.AllocPntTopo();
    model.AllocUV(op, globalm);
    const PatchToQuadNurbs<double> quads(model);
    // The quads are written whole before a surface goes.
    if (!LwNurbs::WriteRemove(op, quads)) {
        edit.End(1);
        meshedit::ShowError(meshedit::kNotWritten);
        return;
    }
    char text[96];
    std::snprintf(text, sizeof text, "%d nurbs patches has been converted to quads!",
                  quads.delSrcElems.Count());
    if (SysIO* sys = SysM())
        sys->MessageInfo(text, nullptr);
    edit.End(0);
}

}  // namespace

int PatchToQuadActivate(int version, HostGlobalFunc* global, void* local, void* /*serverData*/) {
    return ActivateCommand(version, global, local, e_CommandLoadOptions, PatchToQuadWork);
}
