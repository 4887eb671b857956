// The Window tool's record, activation and build.

#include "servers/walls/WindowTool.h"

#include <cstdio>

#include "architecture/walls/WallDepthEdge.h"
#include "architecture/walls/WindowObj.h"
#include "foundation/system/SysIO.h"
#include "host/adapters/LwScene.h"
#include "host/shell/ToolPanel.h"
#include "objects/gobj/GObjGeom.h"
#include "options/OptSet.h"
#include "options/Opt.h"
#include "options/OptLeg.h"
#include "options/PresetOpt.h"
#include "options/building/WindowOpt.h"
#include "tools/sketch/RectCorn.h"
#include "tools/sketch/RectTool.h"
#include "tools/sketch/TagValues.h"

namespace {

// The down viewport, kept for every activation of the tool.
LwViewport down_viewport_window;

// "GeomType" values.
constexpr int kGeomPolygons = 1;
constexpr int kGeomNurbs = 2;

// The same four settings as the WinDoor tool's shape, so both tools read the selected faces and
// end alike.
constexpr LwToolShape kWindowShape{
    .objType = HOST_ID_FACE, .refreshAtBuild = false, .endObjMat = false, .endCopyUcs = false};

// Only the upper bound is tested, so i must not be negative. Null covers a missing preset as well
// as one with too few tags, and the constructor then leaves that edge switch unconnected.
Tag* PresetTag(int i) {
    PopupWindowOpt* p = WindowPresetM();
    return p && i < p->TagCount() ? p->GetTagTM(i) : nullptr;
}

void Info(const char* text) {
    if (SysIO* sys = SysM())
        sys->MessageInfo(text, nullptr);
}

// Without a scene a fixed threshold of about 1.6e-6 stands in, so the size tests in BuildTool
// still have a positive limit.
double ViewThresh() {
    const LwScene* scene = lw_scene.Get();
    return scene ? scene->EventC()->ViewThresh() : 1.0 / 630000.0;
}

// A count of the shape held to its limit, the option written back so that
// the panel shows what is built.
void HoldCount(OptSet& shape, int tag, const char* what) {
    int* v = shape.GetTagTM(tag)->IntM();
    if (v && *v > WindowShapeOpt::kMaxCount)
        *v = HeldToLimit(what, *v, WindowShapeOpt::kMaxCount);
}

// Polygon divisions per span: the display's NURBS divisions for NURBS
// windows, else "Sides", held to their ranges.
int Divisions(PopupWindowOpt& w) {
    if (IntOf(w, WindowOpt::kGeomType) == kGeomNurbs)
        return OptLeg::ClampNurbsDivisions(g_opt_leg.IsNull() ? 16
                                                              : g_opt_leg->GetInt(OptLeg::kNurbsDivisions));
    // Too many sides are cut back in the option itself, with a message. Fewer than 2 are only
    // raised in the result: a stored 1 builds with 2 and the panel goes on showing 1.
    int* sides = w.GetTagTM(WindowOpt::kSides)->IntM();
    if (!sides)
        return 2;
    if (*sides > WindowOpt::kMaxSides)
        *sides = HeldToLimit("Sides per Seg", *sides, WindowOpt::kMaxSides);
    return *sides < 2 ? 2 : *sides;
}

}  // namespace

// Callers assign the result to the option, so message and stored value agree. HeldToLimit("H
// Count", 500, 100) shows "H Count 500 is held to 100." and returns 100. A longer text is cut at
// the buffer's end.
int HeldToLimit(const char* what, int value, int limit) {
    char text[128];
    std::snprintf(text, sizeof text, "%s %d is held to %d.", what, value, limit);
    Info(text);
    return limit;
}

WindowObjOpt* WindowOptM() {
    Tag* t = toolpanel::TreeTag(Opt::kWindow);
    Cell* c = t ? t->GetM() : nullptr;
    return c && c->IsInherited(WindowObjOpt::kCellKey) ? static_cast<WindowObjOpt*>(c) : nullptr;
}

PopupWindowOpt* WindowPresetM() {
    WindowObjOpt* o = WindowOptM();
    return o ? o->At<PopupWindowOpt>(WindowObjOpt::kPreset) : nullptr;
}

// The sketcher works on the size tag of the "Window" set, so drawing and panel share one size. The
// corner handles are switched on and each edge is tied to its own outer frame option, as far as
// those tags exist.
st_WindowData::st_WindowData() : LwToolRecord(RectTool::Create(), down_viewport_window, kWindowShape) {
    RectTool& t = Rect();
    if (Tag* size = toolpanel::SetTag(Opt::kWindow, WindowObjOpt::kSize))
        t.SetSize(*size);
    if (Tag* fix = toolpanel::TreeTag(Opt::kFix))
        t.IniFix(*fix);
    if (RectCorn* corn = Corn()) {
        if (int* on = corn->GetTagTM(RectCorn::kEnabled)->IntM())
            *on = 1;
        // An edge handle switches its side's outer frame.
        if (Tag* e = PresetTag(WindowOpt::kOutFrame))
            corn->SetEdg(*e);
        if (Tag* e = PresetTag(WindowOpt::kOutFrameLeft))
            corn->SetLeftEdg(*e);
        if (Tag* e = PresetTag(WindowOpt::kOutFrameRight))
            corn->SetRightEdg(*e);
        if (Tag* e = PresetTag(WindowOpt::kOutFrameDown))
            corn->SetDownEdg(*e);
        if (Tag* e = PresetTag(WindowOpt::kOutFrameUp))
            corn->SetUpEdg(*e);
    }
    FocusTool();
}

RectTool& st_WindowData::Rect() {
    return static_cast<RectTool&>(*tool.GetM());
}

RectCorn* st_WindowData::Corn() {
    RectTool& t = Rect();
    Cell* c = RectTool::kCorn < t.TagCount() ? t.GetTagTM(RectTool::kCorn)->GetM() : nullptr;
    return c && c->IsInherited(RectCorn::kCellKey) ? static_cast<RectCorn*>(c) : nullptr;
}

HostXPanelID st_WindowData::Panel() {
    return PanelWindow(*this);
}

void st_WindowData::DrawHelpers(Viewport& vpt) {
    RectTool& t = Rect();
    const WindowObjOpt* o = WindowOptM();
    if (o && IntOf(*o, WindowObjOpt::kShowDim) != 0)
        t.DrawHelpers(vpt, true);
    if (t.IsPhased())
        elems.WriteMat();
}

// Measures the wall with a probe, builds the window in the rectangle's own coordinates, moves it
// to the world, writes it and only then cuts the opening. Null means done or nothing to do; any
// other result is the text for the user.
const char* st_WindowData::BuildTool(st_MeshEditOp* /*op*/) {
    RectTool& t = Rect();
    WindowObjOpt* opt = WindowOptM();
    PopupWindowOpt* win = WindowPresetM();
    PopupRectToolSize* size = opt ? opt->At<PopupRectToolSize>(WindowObjOpt::kSize) : nullptr;
    GObj* bg = ObjM();
    const double tol = ViewThresh();
    // Written as !(size > tol) so that a NaN size, for which every comparison is false, also ends
    // here.
    if (!opt || !win || !size || !bg || !t.IsPhased() || !(t.SizeX() > tol) || !(t.SizeY() > tol))
        return nullptr;
    CSys<double> cs;
    if (!t.CalcToolRCSys(cs))
        return nullptr;
    elems.BuildBegin(lw_wrap.GetM());
    // The counts are held before the window is allocated from the same preset, so the limit
    // applies to this build and not just to the next one.
    if (WindowShapeOpt* shape = win->At<WindowShapeOpt>(WindowOpt::kWindowShape)) {
        HoldCount(*shape, WindowShapeOpt::kHCount, "H Count");
        HoldCount(*shape, WindowShapeOpt::kVCount, "V Count");
    }
    const int divisions = Divisions(*win);
    if (const char* why = OptBuildRefusal({opt}))
        return why;
    if (const char* why = OptValueRefusal(size, RectToolSize::kX, t.SizeX()))
        return why;
    if (const char* why = OptValueRefusal(size, RectToolSize::kY, t.SizeY()))
        return why;
    // K is reversed for the window's own coordinates, so its depth runs against the tool's K. The
    // probe keeps the unreversed cs. The reversal also changes the handedness of the frame, which
    // matters to anyone adding geometry here.
    const CSys<double> frame(cs.I, cs.J, -cs.K, cs.O);

    // Taken by reference: the volumes the probe measures are the ones CutOpening changes further
    // down.
    CVolumes& vols = bg->GeomM()->vols;
    const WallDepthEdge probe(vols, cs, *opt, *size, tol);
    RectCorn* corn = Corn();
    if (corn)
        corn->ShowCorners(probe.leftEnd, probe.rightEnd);

    WindowObj window(elems);
    if (window.AllocWindow(*win, *size, DblOf(opt, WindowObjOpt::kOffset), probe, tol) < 0) {
        // The window goes with this build; the host shows the text after it.
        static DynamicString<char> refusal;
        refusal.SetString(window.Refusal());
        return refusal.GetString();
    }
    // The corner pieces join the window's polygons before TransfToWorld, so they are moved
    // together with it. The last argument names the side, 0 for left and 1 for right.
    if (GObjGeom* g = window.Geom()) {
        if (corn && corn->IsLeftCorn())
            probe.BuildCorners(g->polys, t.SizeX(), 0);
        if (corn && corn->IsRightCorn())
            probe.BuildCorners(g->polys, t.SizeX(), 1);
    }
    window.TransfToWorld(frame);
    if (IntOf(*win, WindowOpt::kGeomType) == kGeomPolygons)
        window.SurfacesToPolygons(divisions);
    const Tag* colour = toolpanel::TreeTag(Opt::kSketchColor);
    // -1 is passed when the tree has no sketch colour or its tag holds no data.
    window.SetSketchColor(colour && colour->IsData() ? colour->Int() : -1);
    // A window that cannot be written returns before the cut, so a failure here leaves no opening
    // in the wall.
    if (window.WriteAll() != 0)
        return "The window could not be written.";

    t.BTool::Reset();
    // Without a drill the build ends quietly: the window is already written and the wall stays
    // uncut.
    if (!window.AllocDrillPolys(probe, t, divisions, frame))
        return nullptr;
    // The window is in place by now, so a refused cut gives an error beside a written window, and
    // a cut that would open the wall gives only a message.
    const WindowObj::CutResult cut = window.CutOpening(vols, probe, tol);
    // The drill shows where the opening is, cut or not.
    t.AddGizmoCage(*window.DrillPolys());
    if (cut == WindowObj::kCutRefused)
        return "The opening could not be written.";
    if (cut == WindowObj::kCutOpen)
        Info("The opening would leave the wall open: the wall is kept as it was.");
    return nullptr;
}

int Activate_q_WindowTool(int version, HostGlobalFunc* global, void* local, void* /*serverData*/) {
    return LwToolRecordCallbacks<st_WindowData>::Activate(version, global, local, LwToolSlots{});
}
