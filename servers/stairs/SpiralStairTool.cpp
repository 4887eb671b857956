// The "Spiral Stair" tool: an angle swept about a centre with the angle
// sketcher, wedge steps between the inner radius ("Scale" of the outer) and
// the outer radius.

#include "architecture/stairs/Stair.h"
#include "servers/stairs/StairTools.h"
#include "host/shell/ToolPanel.h"
#include "options/Opt.h"
#include "options/building/StepOpt.h"
#include "tools/sketch/AngleTool.h"
#include "tools/sketch/TagValues.h"
#include "tools/framework/Viewport.h"

namespace spiralstair {

// The down viewport, kept for every activation of the tool.
LwViewport down_viewport;

}  // namespace spiralstair

st_SpiralStairData::st_SpiralStairData() : StairToolRecord(AngleTool::Create(), spiralstair::down_viewport) {
    // The scale handle sets the inner radius.
    toolpanel::WriteInt(Angle().GetTagTM(AngleTool::kMode), AngleTool::kModeScale);
    BindHeight();
    BindStepSnap(Vec2<int>(2, 2));
    FinishActivation();
}

AngleTool& st_SpiralStairData::Angle() {
    return static_cast<AngleTool&>(Sub());
}

bool st_SpiralStairData::LayoutStair(Stair& stair, double tol) {
    AngleTool& t = Angle();
    CSys<double> cs;
    if (!t.IsPhased() || !(t.Angle() != 0) || !t.CalcToolRCSys(cs))
        return false;
    t.Refresh();
    const double outer = t.Radius();
    return stair.AllocSpiral(outer, t.Scale() * outer, t.Angle(), DblOf(&t, CsTool::kDepth), &cs, tol);
}

e_CwAcw st_SpiralStairData::Orientation() const {
    return static_cast<const AngleTool&>(Sub()).Angle() > 0 ? e_CwAcw_Acw : e_CwAcw_Cw;
}

const char* st_SpiralStairData::BuildTool(st_MeshEditOp* op) {
    const char* err = StairToolRecord::BuildTool(op);
    // The tool shows the total height the build has just written.
    if (!IsFixedHeight())
        Angle().Refresh();
    return err;
}

HostXPanelID st_SpiralStairData::Panel() {
    return PanelSpiralStair(*this);
}

void st_SpiralStairData::DrawHelpers(Viewport& vpt) {
    Angle().DrawHelpers(vpt, toolpanel::OptInt(Opt::kStairs, StairsOpt::kSpiralShowDim) != 0,
                        toolpanel::OptInt(Opt::kStairs, StairsOpt::kSpiralShowAng) != 0);
}

int Activate_q_SpiralStairTool(int version, HostGlobalFunc* global, void* local, void* /*serverData*/) {
    return LwToolRecordCallbacks<st_SpiralStairData>::Activate(version, global, local,
                                                               StairToolRecord::Slots());
}
