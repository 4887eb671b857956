/*
 * Joins a chain, rectangle or circle sketch tool to the roof options and runs the matching roof
 * build. Each record creates its sketch tool in its constructor and connects buttons and
 * dimensions to tags of the option tree, so an edit in the sketch and one in the panel meet in the
 * same options. BuildTool passes the sketch, the element set and the background object on and
 * returns the build's text unchanged. DrawHelpers reads its show switches at each call, and the
 * activations hand the record types to the host callbacks.
 */
#include "servers/roofs/RoofTools.h"

#include "servers/roofs/RoofBuild.h"
#include "host/adapters/LwScene.h"
#include "host/shell/ToolPanel.h"
#include "servers/primitives/PrimTool.h"
#include "options/Opt.h"
#include "options/OptLeg.h"
#include "options/drawing/PrimOpt.h"
#include "options/building/RoofOpt.h"
#include "options/drawing/SketchOpt.h"
#include "tools/sketch/CircleTool.h"
#include "tools/sketch/net/NetTool.h"
#include "tools/sketch/RectTool.h"

namespace {

// The down viewports, kept for every activation of their tool.
LwViewport down_viewport_line;
LwViewport down_viewport_rect;
LwViewport down_viewport_circ;

// The third of the chain's show switches, between the angle's and the
// index's.
constexpr int kRoofLineShowValues = OptLeg::kRoofLineShowAngle + 4;
// The switches are addressed by byte, 4 apart: with the angle at 100, the values would be at 104
// and the index at 108. A change of that spacing stops the compile here instead of reading the
// wrong switch.
static_assert(kRoofLineShowValues + 4 == OptLeg::kRoofLineShowIndex);

// These arrays have no closing null, unlike kRoofTypes, so the 3 passed to AddValueButtons must
// follow their length.
const char* const kTypeButtons[] = {"gab", "hip", "side"};
const char* const kSideButtons[] = {"left", "right", "cent"};

// "gab", "hip", "side" and "add" in row 1 over the roof options.
void AddRoofButtons(CsTool& t) {
    AddValueButtons(t, 1, toolpanel::SetTag(Opt::kRoof, RoofOpt::kType), kTypeButtons, 3);
    if (Tag* unify = toolpanel::SetTag(Opt::kRoof, RoofOpt::kUnify))
        t.AddBToolButton(4, 1, 0, 0, 0, "add", *unify);
}

bool LegFlag(int at) {
    const OptLeg* leg = g_opt_leg.Get();
    // A missing legacy record reads as switched off.
    return leg && leg->GetInt(at) != 0;
}

bool AdjustCloneKey() {
    const LwScene* scene = lw_scene.Get();
    // Without a scene the key counts as not pressed.
    return scene && scene->EventC()->IsAdjustCloneKey();
}

}  // namespace

// ---- line

st_RoofLineData::st_RoofLineData() : LwToolRecord(NetTool::Create(), down_viewport_line, LwToolShape{}) {
    NetTool& t = Net();
    // The chain is drawn as a polyline.
    toolpanel::WriteInt(toolpanel::SetTag(Opt::kLine, ChainToolOpt::kLineType), 0);
    t.IniUcsChain(true);
    // The build reads side and width from the chain and not from the line roof's options, so these
    // connections are what bring the option values into the roof. Without a tag the chain keeps
    // its own value.
    if (Tag* side = toolpanel::SetTag(Opt::kLineRoof, LineRoofObjOpt::kSide))
        t.SetSide(*side);
    if (Tag* width = toolpanel::SetTag(Opt::kLineRoof, LineRoofObjOpt::kWidth))
        t.SetWidth(*width);
    AddRoofButtons(t);
    // Works on the chain's own side tag, the one BuildRoofLine reads, whereas the type buttons
    // above go straight to the roof options.
    AddValueButtons(t, 2, t.GetTagTM(NetTool::kSide), kSideButtons, 3);
    FocusTool();
}

NetTool& st_RoofLineData::Net() {
    // Valid because the constructor gives the base a tool from NetTool::Create; the two accessors
    // further down rest on the same pairing.
    return *static_cast<NetTool*>(tool.GetM());
}

const char* st_RoofLineData::BuildTool(st_MeshEditOp* /*op*/) {
    // The edit operation is not needed here, since the roof is written through elems.
    return BuildRoofLine(Net(), elems, *ObjM());
}

HostXPanelID st_RoofLineData::Panel() {
    return PanelRoofLine(*this);
}

void st_RoofLineData::DrawHelpers(Viewport& vpt) {
    // Key and switches are looked up at each draw, so a changed switch takes effect with the next
    // one.
    Net().DrawHelpers(vpt, AdjustCloneKey(), LegFlag(OptLeg::kRoofLineShowDist),
                      LegFlag(OptLeg::kRoofLineShowAngle), LegFlag(kRoofLineShowValues),
                      LegFlag(OptLeg::kRoofLineShowIndex), true);
}

// ---- rectangle

st_RoofRectangleData::st_RoofRectangleData()
    : LwToolRecord(RectTool::Create(), down_viewport_rect, LwToolShape{}) {
    RectTool& t = Rect();
    // Without rectangle options this step is skipped and the tool keeps the mode and dimensions it
    // was created with.
    if (RectToolOpt* opt = g_opt.IsNull() ? nullptr : g_opt.GetM()->At<RectToolOpt>(Opt::kRect))
        t.IniModeDim(*opt, false);
    if (Tag* size = toolpanel::TreeTag(Opt::kRectSize))
        t.SetSize(*size);
    AddRoofButtons(t);
    // BuildRoofRect takes the orientation from the sketch's tag, so this link is what lets the
    // roof option steer the build.
    if (Tag* orient = toolpanel::SetTag(Opt::kRectRoof, RectRoofObjOpt::kOrientHV))
        t.GetTagTM(CsTool::kOrientHV)->ConnectOptRecur(*orient);
    FocusTool();
}

RectTool& st_RoofRectangleData::Rect() {
    return *static_cast<RectTool*>(tool.GetM());
}

const char* st_RoofRectangleData::BuildTool(st_MeshEditOp* /*op*/) {
    return BuildRoofRect(Rect(), elems, *ObjM());
}

HostXPanelID st_RoofRectangleData::Panel() {
    return PanelRoofRectangle(*this);
}

void st_RoofRectangleData::DrawHelpers(Viewport& vpt) {
    Rect().DrawHelpers(vpt, LegFlag(OptLeg::kRoofRectShowDim));
}

// ---- n-gon

st_RoofCircleData::st_RoofCircleData() : LwToolRecord(CircTool::Create(), down_viewport_circ, LwToolShape{}) {
    // Only the "add" switch is offered in the sketch here; the roof type gets no buttons, unlike
    // in the other two tools.
    if (Tag* unify = toolpanel::SetTag(Opt::kRoof, RoofOpt::kUnify))
        Circ().AddBToolButton(0, 0, 0, 0, 0, "add", *unify);
    FocusTool();
}

CircTool& st_RoofCircleData::Circ() {
    return *static_cast<CircTool*>(tool.GetM());
}

const char* st_RoofCircleData::BuildTool(st_MeshEditOp* /*op*/) {
    return BuildRoofCirc(Circ(), elems, *ObjM());
}

HostXPanelID st_RoofCircleData::Panel() {
    return PanelRoofCircle(*this);
}

void st_RoofCircleData::DrawHelpers(Viewport& vpt) {
    // The switch comes from the cylinder's options in the tree, not from the legacy record that
    // the line and rectangle tools read.
    Circ().DrawHelpers(vpt, toolpanel::OptInt(Opt::kCyl, CylObjOpt::kShowDim) != 0);
}

// ---- activations

int Activate_q_RoofLineTool(int version, HostGlobalFunc* global, void* local, void* /*serverData*/) {
    // The three activations differ only in the record type they name, which decides the sketch
    // tool and the build that run.
    return LwToolRecordCallbacks<st_RoofLineData>::Activate(version, global, local, LwToolSlots{});
}

int Activate_q_RoofRectangleTool(int version, HostGlobalFunc* global, void* local, void* /*serverData*/) {
    return LwToolRecordCallbacks<st_RoofRectangleData>::Activate(version, global, local, LwToolSlots{});
}

int Activate_q_RoofCircleTool(int version, HostGlobalFunc* global, void* local, void* /*serverData*/) {
    return LwToolRecordCallbacks<st_RoofCircleData>::Activate(version, global, local, LwToolSlots{});
}
