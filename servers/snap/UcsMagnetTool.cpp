/*
 * Moves the points of the selected faces onto the UCS plane when they lie within a threshold, and
 * lets a press, a drag or a panel field drive that. ActivateBody hangs the callbacks on the host's
 * record and gives them one UcsMagnetData, while the threshold itself lives in the legacy options.
 * Press, drag, event and panel callbacks only change state and leave a test code and a redraw
 * code, which TestUCSMagnet and DirtyUCSMagnet report. BuildUCSMagnet does the moving and fills
 * the list of moved positions that DrawUCSMagnet then marks.
 */
#include <cmath>

#include "foundation/system/EntryGuard.h"
#include "foundation/SRef.h"
#include "host/adapters/HostGlobals.h"
#include "host/mesh/LwElements.h"
#include "host/adapters/LwScene.h"
#include "host/shell/LwToolRecord.h"
#include "host/adapters/OptTags.h"
#include "servers/snap/SnapPanel.h"
#include "servers/snap/UcsTools.h"
#include "geometry/polys/Polys.h"
#include "options/OptLeg.h"
#include "options/drawing/SnapOpt.h"

namespace ucs_magnet_tool {

constexpr int kUcsAuto = 1;
constexpr uint32_t kCtlThreshold = 0x8000;
constexpr int kDirtyRedraw = 3;

struct UcsMagnetData {
    // Declared before snap because the CSnap is constructed over this set: members are built in
    // this order and destroyed in reverse.
    LwElements elems;
    SObject<CSnap> snap;
    // The threshold at the press; MoveUCSMagnet adds the drag to this and not to the current
    // value.
    double startThreshold = 0;
    // Set by a press, cleared by a host event or the end of the tool. While it is 0 nothing is
    // dragged, moved or drawn.
    int active = 0;
    // Starts as an update, so the first test already asks for a build.
    int testCode = HOST_TOOL_TEST_UPDATE;
    int dirtyCode = 0;
    UcsMagnetData() { snap.MoveObj(new CSnap(elems, LegSnapOptions())); }
};

LwViewport ucsmagnet_draw_viewport;
LwViewport ucsmagnet_down_viewport;
const HostXPanelFuncs* xpanfUCSMagnet = nullptr;
// One list for all instances: BuildUCSMagnet refills it, DrawUCSMagnet and UcsMagnetMovedPnts read
// it.
DynamicArray<Vec3<double>> ucsmagnet_movedPntPos;

UcsMagnetData* Rec(void* inst) {
    return static_cast<UcsMagnetData*>(inst);
}

// Without a legacy record the threshold reads as 0 and SetThreshold drops what it is given.
double Threshold() {
    return g_opt_leg.IsNull() ? 0.0 : g_opt_leg->GetDouble(OptLeg::kUcsMagnetThreshold);
}
void SetThreshold(double t) {
    if (!g_opt_leg.IsNull())
        g_opt_leg->SetDouble(OptLeg::kUcsMagnetThreshold, t);
}

void DoneUCSMagnet(void* inst) {
    delete Rec(inst);
}

const char* HelpUCSMagnet(void*, HostToolEvent*) {
    return nullptr;
}

// Any non-zero code is reported as kDirtyRedraw, so the 1 left by SetUCSMagnet comes out as 3.
int DirtyUCSMagnet(void* inst) {
    return GuardEntry(0, [&] { return Rec(inst)->dirtyCode ? kDirtyRedraw : 0; });
}

// A UCS on the face under the cursor: origin its first corner, K its normal,
// I across the world X (Y when the normal runs along X).
void PlaceUcsOnPickedFace(UcsMagnetData& d, const BEvent& ev) {
    CSnap* snap = d.snap.GetM();
    LwScene* scene = lw_scene.GetM();
    if (!snap || !scene || !snap->PickPolygon(ev))
        return;
    const SnapPnt* best = snap->Res().Best();
    const Polys* ps = snap->PolysM();
    // Becomes -1 without a usable pick, which the range test on the next line turns into a null
    // polygon.
    const int item = best && best->Pick() ? best->Pick()->ItemI() : -1;
    const Pol* pol = ps && item >= 0 && item < ps->pols.Count() ? ps->pols[item] : nullptr;
    Vec3<double> n;
    if (!pol || pol->Count() == 0 || !pol->CalcNorm(n))
        return;
    const int c0 = pol->corners[0];
    if (c0 < 0 || c0 >= ps->pnts.Count())
        return;
    Vec3<double> u(1, 0, 0);
    const double ang = std::acos(std::fmax(-1.0, std::fmin(1.0, u.Dot(n.Normalized()))));
    // Angles are in radians. A normal of (0, 0, 1) gives about 1.571 and keeps X, while (-1, 0, 0)
    // gives pi and switches to Y.
    if (ang < 0.001 || ang > 3.141592653589793 - 0.001)
        u = Vec3<double>(0, 1, 0);
    CSys<double> cs;
    // The scene's UCS is replaced only when the frame could be made, so a failure leaves the
    // current one in place.
    if (cs.AllocK(ps->pnts[c0].pos, n, u)) {
        scene->SceneUcsM()->RCSysM() = cs;
        SaveSnapOptions();
    }
}

int DownUCSMagnet(void* inst, HostToolEvent* e) {
    return GuardEntry(0, [&] {
        UcsMagnetData& d = *Rec(inst);
        LwScene* scene = lw_scene.GetM();
        // Has to come before the face is picked, since PlaceUcsOnPickedFace works from the scene
        // event filled here.
        const bool refreshed = scene && scene->EventM()->Down(e, ucsmagnet_down_viewport);
        d.active = 1;
        d.startThreshold = Threshold();
        if (refreshed && ReadInt(SnapTag(SnapOpt::kMode), 0) == kUcsAuto)
            PlaceUcsOnPickedFace(d, *scene->EventM());
        // With the alternate button the host is asked for a clone instead of an update, and no
        // redraw is requested. The drag is active and its start threshold is stored in both cases.
        if (e && (e->flags & HOST_TOOLF_ALTBUTTON)) {
            d.testCode = HOST_TOOL_TEST_CLONE;
        } else {
            d.dirtyCode = kDirtyRedraw;
            d.testCode = HOST_TOOL_TEST_UPDATE;
        }
        return 1;
    });
}

void MoveUCSMagnet(void* inst, HostToolEvent* e) {
    GuardEntry([&] {
        UcsMagnetData& d = *Rec(inst);
        if (!d.active || !e)
            return;
        // dragAmount counts from the press: from a start of 0.5, amounts of 0.2 and then 0.3 give
        // 0.7 and 0.8, not 1.0. A negative sum is stored as it is until the next active build
        // raises it to 0.
        SetThreshold(d.startThreshold + e->dragAmount);
        d.testCode = HOST_TOOL_TEST_UPDATE;
        d.dirtyCode = kDirtyRedraw;
    });
}

const char* BuildUCSMagnet(void* inst, st_MeshEditOp* op) {
    return GuardEntry(kEntryStopped, [&]() -> const char* {
        UcsMagnetData& d = *Rec(inst);
        d.elems.edit = op;
        // The faces and their topology are read again only when the set reports itself dirty, so
        // repeated builds during a drag can reuse them.
        if (d.elems.CheckDirty()) {
            d.elems.AddLwMesh(LwElements::kSelSelected, HOST_ID_FACE, HOST_LAYER_PRIMARY, op);
            d.snap.GetM()->AllocObjectTopo(true);
        }
        if (d.active) {
            // A dragged threshold below 0, or one that is not a number, is 0.
            double t = Threshold();
            // The negated comparison also catches NaN, and isfinite catches infinity. The 0 is
            // written back so that drawing and panel read the value the build used.
            if (!(t >= 0) || !std::isfinite(t)) {
                t = 0;
                SetThreshold(t);
            }
            LwScene* scene = lw_scene.GetM();
            if (scene)
                d.snap.GetM()->Magnet(ucsmagnet_movedPntPos, scene->SceneUcsM()->RCSysC(), t);
            else
                ucsmagnet_movedPntPos.Reset();
        }
        // Stops further updates until another callback sets a new code.
        d.testCode = HOST_TOOL_TEST_NOTHING;
        return nullptr;
    });
}

void DrawUCSMagnet(void* inst, HostWireDraw* access) {
    GuardEntry([&] {
        UcsMagnetData& d = *Rec(inst);
        LwScene* scene = lw_scene.GetM();
        if (!d.active || !scene)
            return;
        ucsmagnet_draw_viewport.RefreshDraw(access, d.snap.Get());
        const CSys<double>& cs = scene->SceneUcsM()->RCSysC();
        const double len = cs.K.Length();
        // K is scaled to unit length so that the threshold is a distance; a zero K leaves both
        // offsets at the origin.
        const Vec3<double> k = len > 0 ? cs.K / len : Vec3<double>();
        const double t = Threshold();
        // Shows the limits of the band as a pair of axes on either side of the plane. With t =
        // 0.25 and K = (0, 0, 2), they start 0.25 above and 0.25 below the origin.
        for (double side : {t, -t}) {
            const Vec3<double> o = cs.O + k * side;
            ucsmagnet_draw_viewport.DRAW_AXIS(o + cs.I, o, e_Col(2));
            ucsmagnet_draw_viewport.DRAW_AXIS(o + cs.J, o, e_Col(2));
        }
        if (access && access->moveTo && access->circle)
            for (int i = 0; i < ucsmagnet_movedPntPos.Count(); ++i) {
                const Vec3<double>& p = ucsmagnet_movedPntPos[i];
                const double xyz[3] = {p.x, p.y, p.z};
                access->moveTo(access->data, xyz, 0);
                access->circle(access->data, xyz, 0.0, 101);
            }
        // The only place where the redraw request is cleared.
        d.dirtyCode = 0;
    });
}

void EventUCSMagnet(void* inst, int code) {
    GuardEntry([&] {
        // Relies on the accepted event codes lying between these two; each of them ends the drag
        // state, so builds move nothing until the next press.
        if (code < HOST_TOOL_EVENT_DROP || code > HOST_TOOL_EVENT_ACTIVATE)
            return;
        UcsMagnetData& d = *Rec(inst);
        d.active = 0;
        d.testCode = HOST_TOOL_TEST_UPDATE;
        d.dirtyCode = kDirtyRedraw;
    });
}

int TestUCSMagnet(void* inst) {
    return GuardEntry(int(HOST_TOOL_TEST_NOTHING), [&] { return Rec(inst)->testCode; });
}

void EndUCSMagnet(void* inst, int) {
    GuardEntry([&] {
        UcsMagnetData& d = *Rec(inst);
        // Drags change the threshold without calling SaveSnapOptions, so it is called here when
        // the tool ends.
        SaveSnapOptions();
        d.active = 0;
        d.snap.GetM()->ResetGeom();
        d.elems.Reset(true);
        d.testCode = HOST_TOOL_TEST_UPDATE;
    });
}

void* GetUCSMagnet(void*, uint32_t vid) {
    if (vid != kCtlThreshold || g_opt_leg.IsNull())
        return nullptr;
    // The caller gets a pointer to this one static, so the value must be read before the next call
    // overwrites it.
    static double s_value = 0;
    s_value = Threshold();
    return &s_value;
}

int SetUCSMagnet(void* inst, uint32_t vid, void* value) {
    return GuardEntry(int(HOST_XSET_REFUSED), [&] {
        if (vid != kCtlThreshold || !value)
            return int(HOST_XSET_REFUSED);
        // The value is read as a double and stored unchecked; the range is enforced in
        // BuildUCSMagnet.
        SetThreshold(*static_cast<const double*>(value));
        SaveSnapOptions();
        UcsMagnetData& d = *Rec(inst);
        d.testCode = HOST_TOOL_TEST_UPDATE;
        d.dirtyCode = 1;
        return int(HOST_XSET_REFRESH_ALL);
    });
}

// The zero entry ends the table. The id must match the one in kMagnetData and the one GetUCSMagnet
// and SetUCSMagnet test for.
const HostXPanelControl kMagnetControls[] = {
    {kCtlThreshold, "Threshold", HOST_XCTL_DISTANCE, nullptr},
    {0, nullptr, nullptr, nullptr},
};
const HostXPanelData kMagnetData[] = {
    {kCtlThreshold, "Threshold", HOST_XCTL_DISTANCE},
    {0, nullptr, nullptr},
};

void* PanelUCSMagnet(void* inst) {
    return GuardEntry<void*>(nullptr, [&]() -> void* {
        // Fetched again for each panel because the service is requested as transient.
        xpanfUCSMagnet =
            globalm ? static_cast<const HostXPanelFuncs*>(globalm(HOST_SVC_XPANEL, HOST_GLOBAL_TRANSIENT))
                    : nullptr;
        if (!xpanfUCSMagnet || !xpanfUCSMagnet->create)
            return nullptr;
        HostXPanelID panel = xpanfUCSMagnet->create(HOST_XPANEL_VIEW, kMagnetControls);
        if (!panel)
            return nullptr;
        if (xpanfUCSMagnet->describeView)
            xpanfUCSMagnet->describeView(panel, kMagnetData, GetUCSMagnet, SetUCSMagnet);
        if (xpanfUCSMagnet->viewInst)
            xpanfUCSMagnet->viewInst(panel, inst);
        return panel;
    });
}

int ActivateBody(int version, HostGlobalFunc* global, void* local) {
    auto* rec = static_cast<LWMeshEditTool*>(local);
    if (!LwToolRecordActivate(version, global, rec))
        return HOST_AFUNC_BADVERSION;
    LWToolFuncs& f = *rec->tool;
    // Made only once the version is accepted; it belongs to the host's record until DoneUCSMagnet
    // deletes it.
    rec->instance = new UcsMagnetData();
    f.done = DoneUCSMagnet;
    f.help = HelpUCSMagnet;
    f.draw = DrawUCSMagnet;
    f.dirty = DirtyUCSMagnet;
    f.count = nullptr;
    f.handle = nullptr;
    f.start = nullptr;
    f.adjust = nullptr;
    f.down = DownUCSMagnet;
    f.move = MoveUCSMagnet;
    f.up = nullptr;
    f.event = EventUCSMagnet;
    f.panel = PanelUCSMagnet;
    rec->test = TestUCSMagnet;
    rec->build = BuildUCSMagnet;
    rec->end = EndUCSMagnet;
    return HOST_AFUNC_OK;
}

}  // namespace ucs_magnet_tool

// Refers to the live list, so its contents change with the next active build.
const DynamicArray<Vec3<double>>& UcsMagnetMovedPnts() {
    return ucs_magnet_tool::ucsmagnet_movedPntPos;
}

int Activate_q_UCSMagnetTool(int version, HostGlobalFunc* global, void* local, void* /*serverData*/) {
    return GuardEntry(int(HOST_AFUNC_BADVERSION),
                      [&] { return ucs_magnet_tool::ActivateBody(version, global, local); });
}
