/*
 * Runs a sketch-style tool from a record made for one activation. The constructor builds the
 * engines over the element sets and links the snap engine into the shared scene; mouse callbacks
 * then drive the sub-tool and leave test and dirty codes for the host to poll. Build rereads the
 * mesh only when the snap set reports a change, then hands over to BuildTool. End empties what the
 * shape names and saves the options, but the record lives on until it is deleted.
 */
#include "host/shell/LwToolRecord.h"

#include "host/adapters/HostGlobals.h"
#include "host/adapters/LwScene.h"
#include "options/Opt.h"
#include "options/OptFile.h"
#include "options/OptLeg.h"
#include "tools/sketch/cs/CsTool.h"

int LwSnapLayers() {
    const SNAP_OPTIONS& o = LegSnapOptions();
    // Both options are needed: SNAP 0 with BG 1 still gives the primary layer.
    return o.SNAP != 0 && o.BG != 0 ? HOST_LAYER_ALL : HOST_LAYER_PRIMARY;
}

// Runs before the record is allocated, so a refused activation leaves no record behind and the
// record's constructor finds the options already loaded.
bool LwToolRecordActivate(int version, HostGlobalFunc* global, LWMeshEditTool* rec) {
    if (version != HOST_VERSION_MESH_EDIT_TOOL || !rec || !rec->tool)
        return false;
    globalm = global;
    // Later activations keep what is in memory: the sets and ends save it.
    if (!g_opt.IsNull() && !g_opt->IsLoaded())
        LoadOptions(g_opt_leg, g_opt);
    return true;
}

LwToolRecord::LwToolRecord(BTool* t, LwViewport& downVpt, const LwToolShape& shape)
    : m_downVpt(downVpt), m_shape(shape) {
    if (shape.obj)
        obj.MoveObj(new GObj(elems));
    if (shape.snap) {
        // SnapSet reads m_shape, which the initialiser list has set by now, to choose between
        // snapElems and elems.
        snapSnap.MoveObj(new CSnap(SnapSet(), LegSnapOptions()));
        if (LwScene* scene = lw_scene.GetM(); scene && scene->SnapSL().Get() != snapSnap.Get()) {
            scene->SnapSL().ReleaseFromRef();
            scene->SnapSL() = snapSnap.Get();
        }
    }
    // Always over the object set. In the ObjectModel shape snapSet stays true, so snapSnap reads
    // snapElems while this engine reads elems.
    if (shape.editEngine)
        snap.MoveObj(new CSnap(elems, LegSnapOptions()));
    tool.MoveObj(t);
    testCode = HOST_TOOL_TEST_UPDATE;
}

LwToolRecord::LwToolRecord(BTool* t, LwViewport& downVpt)
    : LwToolRecord(t, downVpt, LwToolShape::ObjectModel()) {
    FocusTool();
}

LwToolRecord::~LwToolRecord() {
    // The scene's link reads null once the engine goes.
    elems.Reset(true);
    snapElems.Reset(true);
    // The engines go while the sets they were built over still exist; the sets are members and are
    // destroyed after this body.
    obj.ResetObj();
    snap.ResetObj();
    snapSnap.ResetObj();
    tool.ResetObj();
}

void LwToolRecord::FocusTool() {
    if (!tool.IsNull())
        tool.GetM()->FocusOptTags();
}

GObj* LwToolRecord::ObjM() {
    if (!obj.IsNull())
        return obj.GetM();
    return snap.IsNull() ? nullptr : snap.GetM();
}

int LwToolRecord::Down(const HostToolEvent* e) {
    LwScene* scene = lw_scene.GetM();
    if (scene && scene->EventM()->Down(e, m_downVpt) && !tool.IsNull()) {
        tool.GetM()->MouseDown(*scene->EventM(), *scene);
        if (m_shape.downRefresh)
            tool.GetM()->Refresh();
    }
    // Unlike LwPlugin, the sub-tool has already received the press even with the alternate button
    // held; only the code differs. A null event counts as a plain update.
    testCode = e && (e->flags & HOST_TOOLF_ALTBUTTON) ? HOST_TOOL_TEST_CLONE : HOST_TOOL_TEST_UPDATE;
    return 1;
}

int LwToolRecord::Adjust(const HostToolEvent* e, int handle) {
    // Leaves before the scene's event sees the drag, so neither code changes and no build or
    // redraw follows from it.
    if (m_shape.adjustSkipAlt && e && (e->flags & HOST_TOOLF_ALTBUTTON))
        return handle;
    LwScene* scene = lw_scene.GetM();
    if (scene && scene->EventM()->Adjust(e) && !tool.IsNull()) {
        tool.GetM()->MouseMove(*scene->EventM(), *scene);
        if (m_shape.adjustRefresh)
            tool.GetM()->Refresh();
    }
    testCode = HOST_TOOL_TEST_UPDATE;
    dirtyCode = kDirtyRedraw;
    return handle;
}

void LwToolRecord::Up(const HostToolEvent* /*e*/) {
    LwScene* scene = lw_scene.GetM();
    if (scene && !tool.IsNull())
        tool.GetM()->MouseUp(*scene->EventM(), *scene);
    // A release asks for a redraw only; testCode stays as the press or last drag left it.
    dirtyCode = kDirtyRedraw;
}

void LwToolRecord::Event(int code) {
    // The comparison relies on the handled codes being consecutive, from drop to activate; other
    // codes leave the sub-tool and both codes untouched.
    if (code < HOST_TOOL_EVENT_DROP || code > HOST_TOOL_EVENT_ACTIVATE)
        return;
    if (!tool.IsNull())
        tool.GetM()->Reset();
    testCode = HOST_TOOL_TEST_UPDATE;
    dirtyCode = kDirtyRedraw;
}

void LwToolRecord::Draw(HostWireDraw* access) {
    LwViewport vpt;
    vpt.RefreshDraw(access, SceneSnap());
    DrawOn(vpt);
}

void LwToolRecord::DrawOn(Viewport& vpt) {
    DrawBefore(vpt);
    if (!tool.IsNull())
        tool.GetM()->Draw(vpt, DrawFlags());
    DrawHelpers(vpt);
    // Cleared last, so a mark set while drawing is dropped too and does not cause another redraw.
    dirtyCode = kDirtyNothing;
}

int LwToolRecord::Handle(int index, double pos[3]) const {
    return LwSceneToolHandle(tool.IsNull() ? nullptr : tool.Get(), index, pos);
}

// Only the set used for snapping is asked, but a change there makes ReadMesh read both sets again.
bool LwToolRecord::IsMeshDirty() const {
    return SnapSet().CheckDirty();
}

void LwToolRecord::ReadMesh(st_MeshEditOp* op) {
    elems.Reset(false);
    if (m_shape.snapSet) {
        snapElems.Reset(false);
        snapElems.AddLwMesh(0, 0, LwSnapLayers(), op);
        elems.AddLwMesh(m_shape.objSelected ? LwElements::kSelSelected : 0, m_shape.objType,
                        HOST_LAYER_PRIMARY, op);
    } else {
        // One set serves the engine too: it reads what snapping sees.
        elems.AddLwMesh(0, 0, LwSnapLayers(), op);
    }
    // Topology and volumes are derived from the sets, so they come after the reading above. A
    // shape without one of these objects skips its step.
    if (CSnap* s = snap.GetM())
        s->AllocObjectTopo(m_shape.snapTopoUv);
    if (CSnap* s = snapSnap.GetM())
        s->AllocObjectTopo(m_shape.snapTopoUv);
    if (GObj* o = obj.GetM(); o && m_shape.volumes)
        o->AllocVolumesUV(true, false);
    if (GObj* o = obj.GetM(); o && m_shape.objTopo)
        o->AllocObjectTopo(true);
}

const char* LwToolRecord::Build(st_MeshEditOp* op) {
    // The sets check and write through this build's edit: the edit of an
    // earlier build has ended.
    elems.edit = op;
    snapElems.edit = op;
    if (IsMeshDirty())
        ReadMesh(op);
    if (m_shape.refreshAtBuild && !tool.IsNull())
        tool.GetM()->Refresh();
    const char* error = BuildTool(op);
    // Cleared after BuildTool, so a request the sub-tool's work left in testCode does not survive
    // the build, whether or not it returned an error.
    testCode = HOST_TOOL_TEST_NOTHING;
    return error;
}

void LwToolRecord::EndGeometry() {
    if (GObj* o = obj.GetM())
        o->ResetGeom();
}

void LwToolRecord::End() {
    EndGeometry();
    // The engines drop their cached objects before the sets they read are emptied below.
    if (m_shape.endFreeSnap) {
        if (CSnap* s = snapSnap.GetM())
            s->FreeSnapObj();
        if (CSnap* s = snap.GetM())
            s->FreeSnapObj();
    }
    if (m_shape.snapSet && m_shape.endSnapSet)
        snapElems.Reset(m_shape.endSnapMat);
    elems.Reset(m_shape.endObjMat);
    if (!tool.IsNull())
        tool.GetM()->Reset();
    // The type check must precede the cast to CsTool, since a record may hold another kind of
    // sub-tool. The copy follows the sub-tool's Reset, so the scene receives the work UCS as that
    // reset leaves it.
    if (m_shape.endCopyUcs && !tool.IsNull() && tool.Get()->IsInherited(CsTool::kCellKey)) {
        LwScene* scene = lw_scene.GetM();
        BUcs* sceneUcs = scene ? scene->SceneUcsM() : nullptr;
        const BUcs* work = static_cast<const CsTool*>(tool.Get())->WorkUcsC();
        if (sceneUcs && work)
            sceneUcs->Copy(*work);
    }
    if (!g_opt.IsNull() && !g_opt_leg.IsNull())
        SaveOptions(g_opt_leg, g_opt);
    testCode = HOST_TOOL_TEST_UPDATE;
}
