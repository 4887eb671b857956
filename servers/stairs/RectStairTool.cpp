/*
 * Runs the stair drawn as a rectangle on the shared stair record. The constructor fills the
 * rectangle sketcher from the global options, then binds height, orientation and step snapping to
 * the option tree. Later builds go through StairToolRecord::BuildTool, which calls LayoutStair
 * here to turn the sketcher's current state into a flight and reads WriteSteps for the
 * conversions.
 */
#include "servers/stairs/RectStairTool.h"

#include "architecture/stairs/Stair.h"
#include "host/shell/ToolPanel.h"
#include "servers/primitives/PrimTool.h"
#include "options/Opt.h"
#include "options/drawing/SketchOpt.h"
#include "options/building/StepOpt.h"
#include "tools/sketch/RectTool.h"
#include "tools/sketch/TagValues.h"

namespace rectstair {

// The down viewport, kept for every activation of the tool.
LwViewport down_viewport;

}  // namespace rectstair

st_RectangleStairData::st_RectangleStairData()
    : StairToolRecord(RectTool::Create(), rectstair::down_viewport) {
    RectTool& t = Rect();
    if (RectToolOpt* opt = g_opt.IsNull() ? nullptr : g_opt.GetM()->At<RectToolOpt>(Opt::kRect))
        t.IniModeDim(*opt, false);
    if (Tag* size = toolpanel::TreeTag(Opt::kRectSize))
        t.SetSize(*size);
    BindHeight();
    ConnectOpt(t.GetTagTM(CsTool::kOrientHV), toolpanel::SetTag(Opt::kStairs, StairsOpt::kOrientHV));
    BindStepSnap(Vec2<int>(4, 1));
    if (Tag* fix = toolpanel::TreeTag(Opt::kFix))
        t.IniFix(*fix);
    FinishActivation();
}

// The cast is unchecked and holds because the constructor hands the record the tool from
// RectTool::Create.
RectTool& st_RectangleStairData::Rect() {
    return static_cast<RectTool&>(Sub());
}

const RectTool& st_RectangleStairData::Rect() const {
    return static_cast<const RectTool&>(Sub());
}

bool st_RectangleStairData::LayoutStair(Stair& stair, double tol) {
    RectTool& t = Rect();
    CSys<double> cs;
    // The sizes are tested as not greater than tol, so a size equal to tol is refused, and so is
    // one that is not a number. The frame comes last because it fills cs, which the layout needs.
    if (!t.SizeC() || !(t.SizeX() > tol) || !(t.SizeY() > tol) || !t.IsPhased() || !t.CalcToolRCSys(cs))
        return false;
    t.Refresh();
    const Tag* orient = t.GetTagT(CsTool::kOrientHV);
    // A missing orientation tag, or one without data, counts as orientation 0.
    stair.AllocRectangle(t.Mode(), orient && orient->IsData() ? orient->Int() : 0, t.SizeOrientX(),
                         t.SizeOrientY(), DblOf(&t, CsTool::kDepth), &cs);
    return true;
}

StairToolRecord::Writes st_RectangleStairData::WriteSteps() const {
    Writes w;
    w.flatNurbs = true;
    return w;
}

HostXPanelID st_RectangleStairData::Panel() {
    return PanelRectangleStair(*this);
}

void st_RectangleStairData::DrawHelpers(Viewport& vpt) {
    Rect().DrawHelpers(vpt, toolpanel::OptInt(Opt::kStairs, StairsOpt::kRectShowDim) != 0);
}

int Activate_q_RectangleStairTool(int version, HostGlobalFunc* global, void* local, void* /*serverData*/) {
    return LwToolRecordCallbacks<st_RectangleStairData>::Activate(version, global, local,
                                                                  StairToolRecord::Slots());
}
