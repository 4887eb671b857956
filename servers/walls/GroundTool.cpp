/*
 * Runs the shared cycle of the ground tools: a press starts the tool, later callbacks set testCode
 * to ask the host for a build, and Build reads the mesh, makes the object and writes it. While
 * active is false, nothing is drawn or built. Reset returns to that state, and both End and the
 * handled host events go through it. The derived tool supplies the object through MakeObject and
 * may explain a failure in refusal.
 */
#include "servers/walls/GroundTool.h"

#include "servers/walls/ArchPanel.h"
#include "foundation/ArrayHelpers.h"
#include "host/adapters/LwScene.h"
#include "objects/gobj/GObjGeom.h"
#include "options/Opt.h"
#include "options/OptFile.h"

namespace ground_tool {

// One set (the background's and the result's), the background object, no
// engine; the build reads the set itself.
constexpr LwToolShape kShape = [] {
    LwToolShape s;
    s.snapSet = false;
    s.snap = false;
    s.volumes = false;
    s.refreshAtBuild = false;
    return s;
}();

// The tolerance without a scene event: the event's own without a viewport.
constexpr double kNoViewTol = 1.0 / 630000.0;

}  // namespace ground_tool

LwGroundToolRecord::LwGroundToolRecord(LwViewport& downVpt, GObj* (*make)(Elements& elems))
    : LwToolRecord(nullptr, downVpt, ground_tool::kShape) {
    // The object is made over elems, which as a base member already exists at this point.
    target.MoveObj(make(elems));
}

LwGroundToolRecord::~LwGroundToolRecord() {
    // Released here, while the base's element set that the object was made over still exists.
    target.ResetObj();
}

double LwGroundToolRecord::ViewTol() {
    const LwScene* scene = lw_scene.Get();
    return scene ? scene->EventC()->ViewThresh() : ground_tool::kNoViewTol;
}

void LwGroundToolRecord::Reset() {
    active = false;
    elems.Reset(true);
    if (GObj* bg = ObjM())
        bg->ResetGeom();
    Target().ResetGeom();
}

int LwGroundToolRecord::Down(const HostToolEvent* e) {
    LwScene* scene = lw_scene.GetM();
    if (scene && scene->EventM()->Down(e, m_downVpt)) {
        // Only the press that starts the tool picks the view, so later presses in other viewports
        // leave the ground plane where it is.
        if (!active) {
            active = true;
            const int axis = scene->EventC()->axis;
            // A perspective axis, or one outside the range, falls back to kDefaultView.
            groundView = axis >= 0 && axis < e_PAxis_Persp ? axis : kDefaultView;
        }
        OnDown(e);
    }
    testCode = e && (e->flags & HOST_TOOLF_ALTBUTTON) ? HOST_TOOL_TEST_CLONE : HOST_TOOL_TEST_UPDATE;
    return 1;
}

void LwGroundToolRecord::Move(const HostToolEvent* e) {
    if (active)
        OnMove(e);
    dirtyCode = kDirtyRedraw;
    testCode = HOST_TOOL_TEST_UPDATE;
}

void LwGroundToolRecord::Event(int code) {
    // A drop counts only once the tool has started; reset and activate go through in either state.
    const bool drop = code == HOST_TOOL_EVENT_DROP && active;
    if (!drop && code != HOST_TOOL_EVENT_RESET && code != HOST_TOOL_EVENT_ACTIVATE)
        return;
    Reset();
    testCode = HOST_TOOL_TEST_UPDATE;
    dirtyCode = kDirtyRedraw;
}

void LwGroundToolRecord::Draw(HostWireDraw* access) {
    LwViewport vpt;
    vpt.RefreshDraw(access, nullptr);
    if (active && Target().Geom()) {
        const Curs& c = Target().Geom()->curs;
        for (int i = 0; i < c.CurCount(); ++i)
            if (const Cur* cur = c.CurAt(i))
                vpt.DRAW_CUR(cur->Seg(), cur->closed != 0, e_Col(3));
    }
    dirtyCode = kDirtyNothing;
}

const char* LwGroundToolRecord::Build(st_MeshEditOp* op) {
    elems.edit = op;
    const char* error = active ? BuildTool(op) : nullptr;
    // Cleared after the build, so that no further one is asked for until another callback sets the
    // code again.
    testCode = HOST_TOOL_TEST_NOTHING;
    return error;
}

void LwGroundToolRecord::End() {
    Reset();
    // Options are saved only when both sets exist; either may be null here.
    if (!g_opt.IsNull() && !g_opt_leg.IsNull())
        SaveOptions(g_opt_leg, g_opt);
    testCode = HOST_TOOL_TEST_UPDATE;
}

const char* LwGroundToolRecord::BuildTool(st_MeshEditOp* op) {
    GObj& bg = *ObjM();
    // The mesh is read again only when the set is dirty, so a drag that changes options alone
    // reuses the background.
    if (elems.CheckDirty()) {
        elems.Reset(false);
        elems.AddLwMesh(LwElements::kSelSelected, 0, LwSnapLayers(), op);
        bg.AllocObjectTopo(true);
    }
    const GObjGeom* g = bg.Geom();
    // Stopping before BuildBegin means that an empty background starts no write.
    if (!g || (g->curs.CurCount() == 0 && g->polys.pols.Count() == 0 && g->polys.surfs.Count() == 0))
        return nullptr;
    elems.BuildBegin(lw_wrap.GetM());
    CSys<double> frame;
    frame.AllocRCSysInLeft(groundView);
    Target().ResetGeom();
    // Cleared for each build, or a reason left from an earlier one would be reported again.
    refusal.SetString("");
    // Failure with an empty refusal returns null, so the host sees a build without an error and
    // nothing is written.
    if (!MakeObject(frame) || !Target().Geom())
        return refusal.IsEmpty() ? nullptr : refusal.GetString();
    return WriteObject();
}

const char* LwGroundToolRecord::WriteObject() {
    return WriteModel(elems, Target().Geom()->polys) == 0 ? nullptr : WriteError();
}

namespace groundpanel {

HostXPanelHint GroundViewHint() {
    return toolpanel::ChoicesHint(kCtlGroundView, toolpanel::kAxisViewNames);
}

bool Get(const LwGroundToolRecord& rec, uint32_t vid, void*& out, GroundView view) {
    if (vid != view.ctl)
        return archpanel::SketchSurfaceGet(vid, out);
    out = toolpanel::IntOut(rec.groundView);
    return true;
}

bool Set(LwGroundToolRecord& rec, uint32_t vid, const void* value, bool& ok, GroundView view) {
    if (vid != view.ctl)
        return archpanel::SketchSurfaceSet(vid, value, ok);
    int i = 0;
    ok = toolpanel::IntIn(value, i);
    // Wrapping brings the value into range instead of refusing it: with a count of 8, -1 becomes 7
    // and 9 becomes 1. An unreadable value leaves the view unchanged.
    if (ok)
        rec.groundView = WrapIndex(i, view.count);
    return true;
}

}  // namespace groundpanel
