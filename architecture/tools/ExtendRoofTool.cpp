/*
 * Runs the tool from press to written slab. A press latches the start flag and the ground view,
 * and the press, move and reset handlers set the test code. The build does nothing until the flag
 * is set; then it reloads the element set if that is dirty, has the roof object compute a slab
 * from the source polygons, writes it and removes the faces it used. A drop, reset, activation or
 * the end of the tool clears the flag, the set and the slab.
 */
#include "architecture/tools/ExtendRoofTool.h"

#include "architecture/roofs/ExtendRoofObj.h"
#include "architecture/tools/RoofBuild.h"
#include "host/LwScene.h"
#include "host/ToolPanel.h"
#include "objects/GObjGeom.h"
#include "options/Opt.h"
#include "options/OptFile.h"
#include "options/RoofOpt.h"

namespace {

LwViewport down_viewport_extend;

// One set (the source's and the slab's), the source object, no engine; the
// build reads the set itself.
constexpr LwToolShape kExtendShape = [] {
    LwToolShape s;
    s.snapSet = false;
    s.snap = false;
    s.volumes = false;
    s.refreshAtBuild = false;
    return s;
}();

}  // namespace

st_ExtendRoofData::st_ExtendRoofData() : LwToolRecord(nullptr, down_viewport_extend, kExtendShape) {
    roof.MoveObj(new ExtendRoofObj(elems));
    // The slab's parameters are the option tree's, both ways.
    const int data = Roof().FindTag("Data");
    // Both the object's tag and the global tree are looked up and may be absent; the panel's
    // values reach the slab only through this connection.
    Tag* global = toolpanel::TreeTag(Opt::kExtendRoof);
    if (data >= 0 && global)
        Roof().GetTagTM(data)->ConnectOptRecur(*global);
    Reset();
    Roof().FocusOptTags();
}

st_ExtendRoofData::~st_ExtendRoofData() {
    roof.ResetObj();
}

ExtendRoofObj& st_ExtendRoofData::Roof() {
    return *roof.GetM();
}

void st_ExtendRoofData::Reset() {
    started = false;
    elems.Reset(true);
    Roof().ResetGeom();
}

int st_ExtendRoofData::Down(const HostToolEvent* e) {
    LwScene* scene = lw_scene.GetM();
    // The scene's press handler stands before the started test, so it runs on later presses too,
    // while the ground view is taken from the first press only.
    if (scene && scene->EventM()->Down(e, m_downVpt) && !started) {
        started = true;
        const int axis = scene->EventC()->axis;
        groundView = axis >= 0 && axis < e_PAxis_Persp ? axis : kDefaultView;
    }
    testCode = e && (e->flags & HOST_TOOLF_ALTBUTTON) ? HOST_TOOL_TEST_CLONE : HOST_TOOL_TEST_UPDATE;
    return 1;
}

void st_ExtendRoofData::Move(const HostToolEvent* /*e*/) {
    dirtyCode = kDirtyRedraw;
    testCode = HOST_TOOL_TEST_UPDATE;
}

void st_ExtendRoofData::Event(int code) {
    // A drop before the first press is ignored; reset and activate clear the tool whether or not
    // it has started.
    const bool drop = code == HOST_TOOL_EVENT_DROP && started;
    if (!drop && code != HOST_TOOL_EVENT_RESET && code != HOST_TOOL_EVENT_ACTIVATE)
        return;
    Reset();
    testCode = HOST_TOOL_TEST_UPDATE;
    dirtyCode = kDirtyRedraw;
}

void st_ExtendRoofData::Draw(HostWireDraw* access) {
    LwViewport vpt;
    vpt.RefreshDraw(access, nullptr);
    dirtyCode = kDirtyNothing;
}

const char* st_ExtendRoofData::Build(st_MeshEditOp* op) {
    elems.edit = op;
    // Before the first press this reports no error and writes nothing, yet the test code is still
    // cleared below.
    const char* error = started ? BuildTool(op) : nullptr;
    testCode = HOST_TOOL_TEST_NOTHING;
    return error;
}

void st_ExtendRoofData::End() {
    Reset();
    if (!g_opt.IsNull() && !g_opt_leg.IsNull())
        SaveOptions(g_opt_leg, g_opt);
    testCode = HOST_TOOL_TEST_UPDATE;
}

const char* st_ExtendRoofData::BuildTool(st_MeshEditOp* op) {
    GObj& source = *ObjM();
    if (elems.CheckDirty()) {
        elems.Reset(false);
        elems.AddLwMesh(LwElements::kSelSelected, 0, LwSnapLayers(), op);
        source.AllocObjectTopo(true);
    }
    const Polys* src = source.Geom() ? &source.Geom()->polys : nullptr;
    if (!src || src->pols.Count() == 0)
        return nullptr;
    elems.BuildBegin(lw_wrap.GetM());
    ExtendRoofObj& slab = Roof();
    slab.ResetGeom();
    CSys<double> ground;
    ground.AllocRCSysInLeft(groundView);
    const ExtendRoofObjOpt* data = slab.DataM();
    const DblCell* extend = data ? data->At<DblCell>(ExtendRoofObjOpt::kExtend) : nullptr;
    const DblCell* thickness = data ? data->At<DblCell>(ExtendRoofObjOpt::kThickness) : nullptr;
    const IntCell* reduce = data ? data->At<IntCell>(ExtendRoofObjOpt::kReduce) : nullptr;
    DynamicArray<int> used;
    // Missing options, a failed slab or an empty one end quietly: null means no error, and the
    // source faces stay. A missing reduce cell counts as off.
    if (!extend || !thickness ||
        !slab.AllocExtendRoof(used, source, extend->m_val, thickness->m_val, reduce && reduce->m_val != 0,
                              ground) ||
        slab.Geom()->polys.pols.Count() == 0)
        return nullptr;
    // The sources go only once the whole slab is written.
    DynamicArray<int> gone;
    // The used entries are indices into the source polygons; removal needs the mesh elements
    // behind them, and empty polygon slots are skipped.
    for (int i = 0; i < used.Count(); ++i)
        if (const Pol* f = src->pols[used[i]])
            gone.Add(f->elem, used.Count());
    return RemoveWhenWritten(elems, slab.WriteRoof(), gone) ? nullptr : kRoofWriteError;
}

HostXPanelID st_ExtendRoofData::Panel() {
    return PanelExtendRoof(*this);
}

int Activate_q_ExtendRoof(int version, HostGlobalFunc* global, void* local, void* /*serverData*/) {
    LwToolSlots slots;
    slots.count = LwToolSlots::kNull;
    slots.handle = LwToolSlots::kNull;
    slots.adjust = LwToolSlots::kNull;
    slots.move = LwToolSlots::kOwn;
    slots.up = LwToolSlots::kNull;
    return LwToolRecordCallbacks<st_ExtendRoofData>::Activate(version, global, local, slots);
}
