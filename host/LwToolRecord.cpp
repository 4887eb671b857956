/*
 * Carries one activation of an older-style tool from mouse events to mesh edits. Down, Adjust and
 * Up pass the host's event through the scene's event object to the tool and leave test and dirty
 * codes for the host to poll. Build rereads the element sets when needed and runs the derived
 * record's work on them. End empties the sets and saves the options.
 */
#include "host/LwToolRecord.h"

#include "host/HostGlobals.h"
#include "host/LwScene.h"
#include "options/Opt.h"
#include "options/OptFile.h"
#include "options/OptLeg.h"

namespace {

// The snap set reads every listed layer when snapping and snapping on
// background layers are both on.
int SnapLayers() {
    const SNAP_OPTIONS& o = LegSnapOptions();
    const bool bg = o.SNAP != 0 && o.BG != 0;
    return bg ? HOST_LAYER_ALL : HOST_LAYER_PRIMARY;
}

}  // namespace

// A refused activation returns before globalm or the options are touched. The options are read
// only while not yet loaded, so later activations keep the values in memory.
bool LwToolRecordActivate(int version, HostGlobalFunc* global, LWMeshEditTool* rec) {
    if (version != HOST_VERSION_MESH_EDIT_TOOL || !rec || !rec->tool)
        return false;
    globalm = global;
    if (!g_opt.IsNull() && !g_opt->IsLoaded())
        LoadOptions(g_opt_leg, g_opt);
    return true;
}

LwToolRecord::LwToolRecord(BTool* t, LwViewport& downVpt) : m_downVpt(downVpt) {
    snap.MoveObj(new CSnap(elems, LegSnapOptions()));
    snapSnap.MoveObj(new CSnap(snapElems, LegSnapOptions()));
    // The scene's snap link is shared by all records, so the record made last holds it.
    if (LwScene* scene = lw_scene.GetM()) {
        scene->SnapSL().ReleaseFromRef();
        scene->SnapSL() = snapSnap.Get();
    }
    tool.MoveObj(t);
    if (t)
        t->FocusOptTags();
    testCode = HOST_TOOL_TEST_UPDATE;
}

LwToolRecord::~LwToolRecord() {
    // The scene's link reads null once the engine goes.
    elems.Reset(true);
    snapElems.Reset(true);
    snap.ResetObj();
    snapSnap.ResetObj();
    tool.ResetObj();
}

int LwToolRecord::Down(const HostToolEvent* e) {
    LwScene* scene = lw_scene.GetM();
    // The tool sees the press only when the event object accepts it; the result is 1 either way.
    if (scene && scene->EventM()->Down(e, m_downVpt) && !tool.IsNull())
        tool.GetM()->MouseDown(*scene->EventM(), *scene);
    testCode = e && (e->flags & HOST_TOOLF_ALTBUTTON) ? HOST_TOOL_TEST_CLONE : HOST_TOOL_TEST_UPDATE;
    return 1;
}

int LwToolRecord::Adjust(const HostToolEvent* e, int handle) {
    LwScene* scene = lw_scene.GetM();
    if (scene && scene->EventM()->Adjust(e) && !tool.IsNull()) {
        tool.GetM()->MouseMove(*scene->EventM(), *scene);
        tool.GetM()->Refresh();
    }
    testCode = HOST_TOOL_TEST_UPDATE;
    dirtyCode = kDirtyRedraw;
    return handle;
}

// The test code stays as it was, so a clone asked for by Down survives a click without a drag.
void LwToolRecord::Up(const HostToolEvent* /*e*/) {
    LwScene* scene = lw_scene.GetM();
    if (scene && !tool.IsNull())
        tool.GetM()->MouseUp(*scene->EventM(), *scene);
    dirtyCode = kDirtyRedraw;
}

void LwToolRecord::Event(int code) {
    if (code < HOST_TOOL_EVENT_DROP || code > HOST_TOOL_EVENT_ACTIVATE)
        return;
    if (!tool.IsNull())
        tool.GetM()->Reset();
    testCode = HOST_TOOL_TEST_UPDATE;
    dirtyCode = kDirtyRedraw;
}

void LwToolRecord::Draw(HostWireDraw* access) {
    LwViewport vpt;
    vpt.RefreshDraw(access, snapSnap.Get());
    if (!tool.IsNull())
        tool.GetM()->Draw(vpt, f_ToolDraw_All);
    dirtyCode = kDirtyNothing;
}

int LwToolRecord::Handle(int index, double pos[3]) const {
    return LwSceneToolHandle(tool.IsNull() ? nullptr : tool.Get(), index, pos);
}

const char* LwToolRecord::Build(st_MeshEditOp* op) {
    // The sets check and write through this build's edit: the edit of an
    // earlier build has ended.
    elems.edit = op;
    snapElems.edit = op;
    // Needs the edit set above. Only the second set is tested, but both are read again, so they
    // describe the same state of the mesh.
    if (snapElems.CheckDirty()) {
        elems.Reset(false);
        snapElems.Reset(false);
        elems.AddLwMesh(0, 0, HOST_LAYER_PRIMARY, op);
        snapElems.AddLwMesh(0, 0, SnapLayers(), op);
        snap.GetM()->AllocObjectTopo(true);
        snapSnap.GetM()->AllocObjectTopo(true);
    }
    const char* error = BuildTool(op);
    // Set after BuildTool, so it replaces any code set there, and it is set for a failed build
    // too.
    testCode = HOST_TOOL_TEST_NOTHING;
    return error;
}

void LwToolRecord::End() {
    // Each engine frees its objects before the set it was made over is emptied.
    snap.GetM()->FreeSnapObj();
    elems.Reset(true);
    snapSnap.GetM()->FreeSnapObj();
    snapElems.Reset(true);
    if (!tool.IsNull())
        tool.GetM()->Reset();
    if (!g_opt.IsNull() && !g_opt_leg.IsNull())
        SaveOptions(g_opt_leg, g_opt);
    testCode = HOST_TOOL_TEST_UPDATE;
}
