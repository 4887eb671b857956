// The "Line Stair" tool: a chain of straight segments clicked with the chain
// sketcher, one flight per segment on its left, its right or both sides,
// with landings ("Platf" of "Steps").

#include "architecture/stairs/Stair.h"
#include "servers/stairs/StairTools.h"
#include "view/Ucs.h"
#include "host/adapters/LwScene.h"
#include "host/shell/ToolPanel.h"
#include "options/Opt.h"
#include "options/drawing/SketchOpt.h"
#include "options/building/StepOpt.h"
#include "tools/sketch/net/NetTool.h"
#include "tools/sketch/TagValues.h"

namespace linestair {

// The down viewport, kept for every activation of the tool.
LwViewport down_viewport;

const char* const kSideLabels[] = {"left", "right", "cent"};

}  // namespace linestair

st_LineStairData::st_LineStairData() : StairToolRecord(NetTool::Create(), linestair::down_viewport) {
    NetTool& t = Net();
    // Stairs are drawn along straight segments.
    if (Tag* type = toolpanel::SetTag(Opt::kLine, ChainToolOpt::kLineType)) {
        toolpanel::WriteInt(type, 0);
        t.SetLineType(*type);
    }
    t.IniUcsChain(true);
    BindHeight();
    Tag* side = toolpanel::SetTag(Opt::kStairs, StairsOpt::kChainSide);
    if (side)
        t.SetSide(*side);
    if (Tag* width = toolpanel::SetTag(Opt::kStairs, StairsOpt::kChainWidth))
        t.SetWidth(*width);
    BindStepSnap(Vec2<int>(2, 2));
    // The chain's step snapping leaves room for the landings.
    if (Tag* platf = toolpanel::SetTag(Opt::kSteps, StepsOpt::kPlatf))
        t.SetPlatform(*platf);
    if (side)
        for (int i = 0; i < 3; ++i)
            t.AddBToolButton(i, 1, 0, 3, i, linestair::kSideLabels[i], *side);
    FinishActivation();
}

NetTool& st_LineStairData::Net() {
    return static_cast<NetTool&>(Sub());
}

bool st_LineStairData::LayoutStair(Stair& stair, double tol) {
    NetTool& t = Net();
    VectorArray<Vec3<double>, double> pts;
    if (!t.IsPhased() || !t.ExportChain(pts, nullptr, nullptr, nullptr) || pts.Count() == 0)
        return false;
    const BTag* locked = t.GetTag(NetTool::kLocked);
    if (locked && locked->Int() != 0)
        pts.Add(Vec3<double>(pts[0]), 1);
    CSys<double> cs;
    cs.AllocRCSysInLeft(e_PAxis_Top);
    if (const BUcs* work = t.WorkUcsC())
        cs = work->RCSysC();
    const BTag* side = t.GetTag(NetTool::kSide);
    return stair.AllocChain(pts, side ? side->Int() : 0, DblOf(&t, NetTool::kWidth),
                            DblOf(&t, CsTool::kDepth), &cs, tol);
}

HostXPanelID st_LineStairData::Panel() {
    return PanelLineStair(*this);
}

void st_LineStairData::DrawHelpers(Viewport& vpt) {
    const LwScene* scene = lw_scene.Get();
    const bool key = scene && scene->EventC()->IsAdjustCloneKey();
    auto on = [](int tag) { return toolpanel::OptInt(Opt::kStairs, tag) != 0; };
    Net().DrawHelpers(vpt, key, on(StairsOpt::kChainShowDist), on(StairsOpt::kChainShowAng), false,
                      on(StairsOpt::kChainShowId), true);
}

int Activate_q_LineStairTool(int version, HostGlobalFunc* global, void* local, void* /*serverData*/) {
    return LwToolRecordCallbacks<st_LineStairData>::Activate(version, global, local,
                                                             StairToolRecord::Slots());
}
