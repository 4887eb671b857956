// The "Arc Stair" tool: an arc drawn with the arc sketcher, concentric steps
// climbing from the arc towards its centre, the last a sector.

#include <cmath>
#include <numbers>

#include "architecture/stairs/Stair.h"
#include "servers/stairs/StairTools.h"
#include "host/shell/ToolPanel.h"
#include "options/Opt.h"
#include "options/building/StepOpt.h"
#include "tools/sketch/ArcTool.h"
#include "tools/sketch/TagValues.h"
#include "tools/framework/Viewport.h"

namespace arcstair {

// The down viewport, kept for every activation of the tool.
LwViewport down_viewport;

}  // namespace arcstair

st_ArcStairData::st_ArcStairData() : StairToolRecord(ArcTool::Create(), arcstair::down_viewport) {
    // The stair offers no arc modes in the viewport.
    Arc().IniOglButs(false);
    BindHeight();
    BindStepSnap(Vec2<int>(2, 2));
    FinishActivation();
}

ArcTool& st_ArcStairData::Arc() {
    return static_cast<ArcTool&>(Sub());
}

bool st_ArcStairData::LayoutStair(Stair& stair, double tol) {
    ArcTool& t = Arc();
    const double sweep = std::abs(t.Angle());
    CSys<double> cs;
    if (!t.IsValidArc() || !(sweep > kMinSweep) || !(sweep < 2 * std::numbers::pi - kMinSweep) ||
        !t.CalcToolRCSys(cs))
        return false;
    t.Refresh();
    return stair.AllocArc(t.Radius(), t.Angle(), DblOf(&t, CsTool::kDepth), &cs, tol);
}

e_CwAcw st_ArcStairData::Orientation() const {
    return static_cast<const ArcTool&>(Sub()).Angle() > 0 ? e_CwAcw_Acw : e_CwAcw_Cw;
}

HostXPanelID st_ArcStairData::Panel() {
    return PanelArcStair(*this);
}

void st_ArcStairData::DrawHelpers(Viewport& vpt) {
    Arc().DrawHelpers(vpt, toolpanel::OptInt(Opt::kStairs, StairsOpt::kArcShowDim) != 0,
                      toolpanel::OptInt(Opt::kStairs, StairsOpt::kArcShowAng) != 0);
}

int Activate_q_ArcStairTool(int version, HostGlobalFunc* global, void* local, void* /*serverData*/) {
    return LwToolRecordCallbacks<st_ArcStairData>::Activate(version, global, local, StairToolRecord::Slots());
}
