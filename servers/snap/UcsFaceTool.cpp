/*
 * A mesh edit tool that places a coordinate system with the mouse and makes it the scene's UCS.
 * ActivateBody creates one UcsFaceData and hands it to the host, which passes it back to each
 * callback as inst. BuildUCSface reads the mesh for snapping, DownUCSface and AdjustUCSface drive
 * the sketch tool, and EndUCSface copies the result into the scene. The callbacks talk to the host
 * through two codes: testCode asks for a build and dirtyCode for a redraw. The mode option turns
 * to auto on a press and to fixed at the end.
 */
#include "data_structures/cell/Tag.h"
#include "foundation/system/EntryGuard.h"
#include "foundation/SRef.h"
#include "host/adapters/HostGlobals.h"
#include "host/mesh/LwElements.h"
#include "host/adapters/LwScene.h"
#include "host/shell/LwToolRecord.h"
#include "host/adapters/OptTags.h"
#include "servers/snap/SnapPanel.h"
#include "servers/snap/UcsTools.h"
#include "options/OptLeg.h"
#include "options/drawing/SnapOpt.h"
#include "tools/sketch/PointTools.h"

namespace ucs_face_tool {

// These values must match the order of the UCS items in the Snap Panel: off, auto, fixed.
constexpr int kUcsOff = 0;
constexpr int kUcsAuto = 1;
constexpr int kUcsFixed = 2;
constexpr int kDirtyRedraw = 3;
constexpr uint32_t kCtlOrigin = 0x8000;
// Besides being a button, this control carries the record that both button handlers look up.
constexpr uint32_t kCtlSetOrigin = 0x8001;
constexpr uint32_t kCtlRotate = 0x8002;
constexpr uint32_t kCtlAngle = 0x8003;

// The face tool's record: the element set and snap engine it reads, the
// sketch tool that places the system, and the pending codes.
struct UcsFaceData {
    // Must stay declared before snap, which is constructed from it. Members are destroyed in
    // reverse order, so the elements outlive the snap engine.
    LwElements elems;
    SObject<CSnap> snap;
    SObject<PointCsTool> tool;
    // Starts as an update so that the first test asks for a build, which loads the mesh.
    int testCode = HOST_TOOL_TEST_UPDATE;
    // Non-zero from a change until the next draw.
    int dirtyCode = 0;
    UcsFaceData() {
        snap.MoveObj(new CSnap(elems, LegSnapOptions()));
        tool.MoveObj(new PointCsTool(0));
    }
};

// The viewports are shared by all records of this tool, one for drawing and one for presses.
LwViewport ucsface_draw_viewport;
LwViewport ucsface_down_viewport;
// Null until PanelUCSface has run, and set again each time a panel is made.
const HostXPanelFuncs* xpanfUCSface = nullptr;
const Vec3<double> kWorldOrigin(0, 0, 0);

UcsFaceData* Rec(void* inst) {
    return static_cast<UcsFaceData*>(inst);
}

// An option that cannot be read counts as off.
int Mode() {
    return ReadInt(SnapTag(SnapOpt::kMode), kUcsOff);
}

double Angle() {
    return g_opt_leg.IsNull() ? 0.0 : g_opt_leg->GetDouble(OptLeg::kUcsFaceAngle);
}

BUcs* SceneUcs() {
    LwScene* scene = lw_scene.GetM();
    return scene ? scene->SceneUcsM() : nullptr;
}

void DoneUCSface(void* inst) {
    delete Rec(inst);
}

const char* HelpUCSface(void*, HostToolEvent*) {
    return GuardEntry<const char*>(nullptr, [] { return Mode() == kUcsOff ? "UCS disabled!" : nullptr; });
}

// Any pending code is reported as kDirtyRedraw, so the 1 set by the panel handlers has the same
// effect as the 3 set elsewhere.
int DirtyUCSface(void* inst) {
    return GuardEntry(0, [&] { return Rec(inst)->dirtyCode ? kDirtyRedraw : 0; });
}

int CountUCSface(void* inst, HostToolEvent*) {
    return GuardEntry(0, [&] { return Rec(inst)->tool.Get()->HndCount(); });
}

int HandleUCSface(void* inst, HostToolEvent*, int index, double pos[3]) {
    return GuardEntry(0, [&] { return LwSceneToolHandle(Rec(inst)->tool.Get(), index, pos); });
}

int DownUCSface(void* inst, HostToolEvent* e) {
    return GuardEntry(0, [&] {
        UcsFaceData& d = *Rec(inst);
        // Written before the event is handled, so a press takes the tool out of the off mode and
        // the "UCS disabled!" help disappears.
        WriteInt(SnapTag(SnapOpt::kMode), kUcsAuto);
        LwScene* scene = lw_scene.GetM();
        if (scene && scene->EventM()->Down(e, ucsface_down_viewport)) {
            CsTool& t = *d.tool.GetM();
            t.MouseDown(*scene->EventM(), *scene);
            // The move follows the press with the same event, so the tool has a position under the
            // cursor even when the mouse is not dragged.
            t.MouseMove(*scene->EventM(), *scene);
            t.Refresh();
        }
        // The condition is the whole of "e && Alt": Alt asks for a clone, while a plain press or a
        // null event asks for an update.
        d.testCode = e && (e->flags & HOST_TOOLF_ALTBUTTON) ? HOST_TOOL_TEST_CLONE : HOST_TOOL_TEST_UPDATE;
        return 1;
    });
}

// Returns the index it was given, so the drag stays on the same handle.
int AdjustUCSface(void* inst, HostToolEvent* e, int index) {
    return GuardEntry(index, [&] {
        UcsFaceData& d = *Rec(inst);
        LwScene* scene = lw_scene.GetM();
        if (scene && scene->EventM()->Adjust(e)) {
            d.tool.GetM()->MouseMove(*scene->EventM(), *scene);
            d.tool.GetM()->Refresh();
        }
        SaveSnapOptions();
        d.testCode = HOST_TOOL_TEST_UPDATE;
        d.dirtyCode = kDirtyRedraw;
        return index;
    });
}

void DrawUCSface(void* inst, HostWireDraw* access) {
    GuardEntry([&] {
        UcsFaceData& d = *Rec(inst);
        // The viewport must take over the host's draw access before anything is drawn through it.
        ucsface_draw_viewport.RefreshDraw(access, d.snap.Get());
        CsTool& t = *d.tool.GetM();
        t.Draw(ucsface_draw_viewport, f_ToolDraw_Hnd | f_ToolDraw_Buttons);
        CSys<double> cs;
        // The axes appear once the tool has a phase and can give a system. Before that just its
        // handles and buttons are drawn.
        if (t.IsPhased() && t.CalcToolRCSys(cs))
            ucsface_draw_viewport.DRAW_CSYS(cs, 6, e_Col(3), 50);
        d.dirtyCode = 0;
    });
}

void EventUCSface(void* inst, int code) {
    GuardEntry([&] {
        // Relies on the wanted event codes lying in one run from DROP to ACTIVATE. Other codes
        // leave the tool as it is.
        if (code < HOST_TOOL_EVENT_DROP || code > HOST_TOOL_EVENT_ACTIVATE)
            return;
        UcsFaceData& d = *Rec(inst);
        d.tool.GetM()->Reset();
        d.testCode = HOST_TOOL_TEST_UPDATE;
        d.dirtyCode = kDirtyRedraw;
    });
}

const char* BuildUCSface(void* inst, st_MeshEditOp* op) {
    return GuardEntry(kEntryStopped, [&]() -> const char* {
        UcsFaceData& d = *Rec(inst);
        d.elems.edit = op;
        // The mesh is read again just when the elements report a change, which spares a full
        // reload on each mouse move.
        if (d.elems.CheckDirty()) {
            const SNAP_OPTIONS& o = LegSnapOptions();
            // Background layers are read when both SNAP and BG are on. As this is decided during a
            // reload, switching BG has no effect here until the next one.
            d.elems.AddLwMesh(0, 0, o.SNAP != 0 && o.BG != 0 ? HOST_LAYER_ALL : HOST_LAYER_PRIMARY, op);
            // The snap objects are made from the elements, so they must follow the loading of the
            // mesh.
            d.snap.GetM()->AllocObjectTopo(true);
        }
        d.tool.GetM()->Refresh();
        // Ends the cycle: TestUCSface reports nothing to do until another callback asks for an
        // update.
        d.testCode = HOST_TOOL_TEST_NOTHING;
        return nullptr;
    });
}

int TestUCSface(void* inst) {
    return GuardEntry(int(HOST_TOOL_TEST_NOTHING), [&] { return Rec(inst)->testCode; });
}

void EndUCSface(void* inst, int) {
    GuardEntry([&] {
        UcsFaceData& d = *Rec(inst);
        // The mode becomes fixed even when no system was placed, and the scene then keeps the UCS
        // it had.
        WriteInt(SnapTag(SnapOpt::kMode), kUcsFixed);
        // A tool that placed no system leaves the scene's UCS as it was.
        CSys<double> cs;
        BUcs* ucs = SceneUcs();
        if (ucs && d.tool.GetM()->CalcToolRCSys(cs))
            ucs->RCSysM() = cs;
        // The clean-up must come after the system was copied above, since Reset discards what the
        // tool has placed. The snap objects go before the elements they were made from.
        d.snap.GetM()->FreeSnapObj();
        d.elems.Reset(true);
        d.tool.GetM()->Reset();
        // The pair rebuilds an open Snap Panel so that it shows the fixed mode. A closed panel
        // opens and closes again.
        showSNAPpanel(true);
        showSNAPpanel(true);
        d.testCode = HOST_TOOL_TEST_UPDATE;
    });
}

// ---- panel

UcsFaceData* RecOfPanel(HostXPanelID panel) {
    // The record was attached to the "Set Origin" control in PanelUCSface, so the "Rotate" handler
    // asks for that control's data too, not its own.
    return xpanfUCSface && xpanfUCSface->controlData
               ? static_cast<UcsFaceData*>(xpanfUCSface->controlData(panel, kCtlSetOrigin))
               : nullptr;
}

void BtnUCSOriginFunc(HostXPanelID panel, uint32_t /*cid*/) {
    GuardEntry([&] {
        UcsFaceData* d = RecOfPanel(panel);
        BUcs* ucs = SceneUcs();
        CSys<double> cs;
        // Stops unless the tool has a placed system. cs is filled here, before the origin is
        // changed, and keeps the axes for the copy below.
        if (!d || !ucs || !d->tool.Get()->IsPhased() || !d->tool.GetM()->CalcToolRCSys(cs))
            return;
        CsTool& t = *d->tool.GetM();
        t.Refresh();
        t.ToolCSysOriginModif(kWorldOrigin);
        // Only the origin is replaced: a system at (2, 3, 0) moves to (0, 0, 0) with its axes
        // unchanged, in the tool and in the scene alike.
        cs.O = kWorldOrigin;
        ucs->RCSysM() = cs;
        SaveSnapOptions();
        d->testCode = HOST_TOOL_TEST_UPDATE;
        d->dirtyCode = 1;
    });
}

void BtnUCSRotateFunc(HostXPanelID panel, uint32_t /*cid*/) {
    GuardEntry([&] {
        UcsFaceData* d = RecOfPanel(panel);
        BUcs* ucs = SceneUcs();
        if (!d || !ucs || !d->tool.Get()->IsPhased())
            return;
        CsTool& t = *d->tool.GetM();
        BUcs* work = t.WorkUcsM();
        if (!work)
            return;
        // Turns the tool's working system in place, so presses add up: two presses with the same
        // angle turn it twice.
        work->RCSysM()._RotateCSys(Angle());
        if (Tag* ray = t.GetTagTM(CsTool::kToolRayCs))
            ray->GetDirt();
        // Copied after the turn, so the scene and the tool hold the same system.
        ucs->RCSysM() = work->RCSysC();
        SaveSnapOptions();
        d->testCode = HOST_TOOL_TEST_UPDATE;
        d->dirtyCode = 1;
    });
}

// The host gets a pointer to static storage, which the next call for the same control overwrites.
// A null return means there is no value to show.
void* GetUCSface(void*, uint32_t vid) {
    static double s_origin[3];
    static double s_angle;
    if (vid == kCtlOrigin) {
        const BUcs* ucs = SceneUcs();
        if (!ucs)
            return nullptr;
        const Vec3<double>& o = ucs->RCSysC().O;
        s_origin[0] = o.x;
        s_origin[1] = o.y;
        s_origin[2] = o.z;
        return s_origin;
    }
    if (vid == kCtlAngle && !g_opt_leg.IsNull()) {
        s_angle = Angle();
        return &s_angle;
    }
    return nullptr;
}

int SetUCSface(void* inst, uint32_t vid, void* value) {
    return GuardEntry(int(HOST_XSET_REFUSED), [&] {
        // The two buttons hold no value, so their ids are refused along with unknown ones and a
        // null pointer.
        if (!value || (vid != kCtlOrigin && vid != kCtlAngle))
            return int(HOST_XSET_REFUSED);
        UcsFaceData& d = *Rec(inst);
        const auto* v = static_cast<const double*>(value);
        // An origin is read as three doubles and goes to the tool, an angle as one double and goes
        // to the options. The angle turns nothing until "Rotate" is pressed.
        if (vid == kCtlOrigin)
            d.tool.GetM()->ToolCSysOriginModif(Vec3<double>(v[0], v[1], v[2]));
        else if (!g_opt_leg.IsNull())
            g_opt_leg->SetDouble(OptLeg::kUcsFaceAngle, *v);
        SaveSnapOptions();
        d.testCode = HOST_TOOL_TEST_UPDATE;
        d.dirtyCode = 1;
        return int(HOST_XSET_REFRESH_ALL);
    });
}

const HostXPanelControl kFaceControls[] = {
    {kCtlOrigin, "Origin Position", HOST_XCTL_DISTANCE3, nullptr},
    {kCtlSetOrigin, "Set Origin", HOST_XCTL_BUTTON, nullptr},
    {kCtlAngle, "Angle", HOST_XCTL_ANGLE, nullptr},
    {kCtlRotate, "Rotate", HOST_XCTL_BUTTON, nullptr},
    {0, nullptr, nullptr, nullptr},
};
// Repeats the ids and types of kFaceControls, so a control must be added to or removed from both.
// The row with id 0 ends each table.
const HostXPanelData kFaceData[] = {
    {kCtlOrigin, "Origin Position", HOST_XCTL_DISTANCE3},
    {kCtlSetOrigin, "Set Origin", HOST_XCTL_BUTTON},
    {kCtlAngle, "Angle", HOST_XCTL_ANGLE},
    {kCtlRotate, "Rotate", HOST_XCTL_BUTTON},
    {0, nullptr, nullptr},
};

void* PanelUCSface(void* inst) {
    return GuardEntry<void*>(nullptr, [&]() -> void* {
        xpanfUCSface =
            globalm ? static_cast<const HostXPanelFuncs*>(globalm(HOST_SVC_XPANEL, HOST_GLOBAL_TRANSIENT))
                    : nullptr;
        if (!xpanfUCSface || !xpanfUCSface->create)
            return nullptr;
        HostXPanelID panel = xpanfUCSface->create(HOST_XPANEL_VIEW, kFaceControls);
        if (!panel)
            return nullptr;
        if (xpanfUCSface->describeView)
            xpanfUCSface->describeView(panel, kFaceData, GetUCSface, SetUCSface);
        // Makes the host pass this record to SetUCSface as inst.
        if (xpanfUCSface->viewInst)
            xpanfUCSface->viewInst(panel, inst);
        // Three hints and the end mark fill the array exactly, so another hint needs a larger
        // size.
        HostXPanelHint hints[4] = {};
        hints[0].kind = HOST_XHINT_BUTNOTIFY;
        hints[0].cid = kCtlSetOrigin;
        hints[0].button = BtnUCSOriginFunc;
        // Stores the record on the control, where RecOfPanel finds it.
        hints[1].kind = HOST_XHINT_CTLDATA;
        hints[1].cid = kCtlSetOrigin;
        hints[1].data = inst;
        hints[2].kind = HOST_XHINT_BUTNOTIFY;
        hints[2].cid = kCtlRotate;
        hints[2].button = BtnUCSRotateFunc;
        hints[3].kind = HOST_XHINT_END;
        if (xpanfUCSface->hint)
            xpanfUCSface->hint(panel, hints);
        return panel;
    });
}

int ActivateBody(int version, HostGlobalFunc* global, void* local) {
    auto* rec = static_cast<LWMeshEditTool*>(local);
    // Checked before the record is created, so a refused activation allocates nothing.
    if (!LwToolRecordActivate(version, global, rec))
        return HOST_AFUNC_BADVERSION;
    auto* d = new UcsFaceData();
    if (LwScene* scene = lw_scene.GetM()) {
        // The scene lets go of its former snap engine first and then takes this record's, so mouse
        // events snap to this tool's elements.
        scene->SnapSL().ReleaseFromRef();
        scene->SnapSL() = d->snap.Get();
    }
    d->tool.GetM()->FocusOptTags();
    d->testCode = HOST_TOOL_TEST_UPDATE;
    // From here the host holds the record, and DoneUCSface deletes it.
    rec->instance = d;
    LWToolFuncs& f = *rec->tool;
    f.done = DoneUCSface;
    f.help = HelpUCSface;
    f.count = CountUCSface;
    f.handle = HandleUCSface;
    f.adjust = AdjustUCSface;
    // Cleared on purpose, like move and up below: presses come through down and drags through
    // adjust.
    f.start = nullptr;
    f.draw = DrawUCSface;
    f.dirty = DirtyUCSface;
    f.event = EventUCSface;
    f.panel = PanelUCSface;
    f.down = DownUCSface;
    f.move = nullptr;
    f.up = nullptr;
    rec->test = TestUCSface;
    rec->build = BuildUCSface;
    rec->end = EndUCSface;
    return HOST_AFUNC_OK;
}

}  // namespace ucs_face_tool

int Activate_q_UCSface(int version, HostGlobalFunc* global, void* local, void* /*serverData*/) {
    return GuardEntry(int(HOST_AFUNC_BADVERSION),
                      [&] { return ucs_face_tool::ActivateBody(version, global, local); });
}
