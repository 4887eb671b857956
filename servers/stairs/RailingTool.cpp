// The Railing tool: a chain drawn with its line type bound to the global
// "Line" options and three buttons for the rail's line type; its build
// makes the rail line and writes the railing through a set of its own over
// the build's mesh edit.

#include "servers/stairs/RailingToolBuild.h"
#include "servers/stairs/RailingTools.h"
#include "host/adapters/LwScene.h"
#include "servers/primitives/PrimDrawBuild.h"
#include "servers/primitives/PrimTool.h"
#include "options/Opt.h"
#include "options/PresetOpt.h"
#include "options/drawing/SketchOpt.h"
#include "options/building/StepOpt.h"
#include "tools/sketch/net/NetTool.h"

namespace {

LwViewport down_viewport_railing;

const char* const kModeButtons[] = {"Line", "Cur", "Spl"};

// One set that the snap engine reads too; no object.
constexpr LwToolShape kRailingShape{.snapSet = false, .obj = false, .volumes = false};

int LineMode() {
    const Tag* t = OptSetTag(Opt::kLineRailing, LineRailingOpt::kMode);
    return t && t->IsData() ? t->Int() : 0;
}

}  // namespace

st_RailingData::st_RailingData() : LwToolRecord(NetTool::Create(), down_viewport_railing, kRailingShape) {
    NetTool& t = Net();
    if (Tag* type = OptSetTag(Opt::kLine, ChainToolOpt::kLineType))
        t.SetLineType(*type);
    t.IniUcsChain(false);
    AddValueButtons(t, 2, OptSetTag(Opt::kLineRailing, LineRailingOpt::kMode), kModeButtons, 3);
    FocusTool();
}

NetTool& st_RailingData::Net() {
    return *static_cast<NetTool*>(tool.GetM());
}

void st_RailingData::RefreshValType() {
    NetTool& t = Net();
    const int v = LineMode() == 1 ? 1 : -1;
    Tag* vt = t.GetTagTM(NetTool::kToolValType);
    Cell* c = vt ? vt->GetDirt() : nullptr;
    if (c && c->IsInherited(ValType::kCellKey)) {
        ValType& val = static_cast<ValType&>(*c);
        for (const auto& [tag, value] :
             {std::pair{int(ValType::kType), v == 1 ? 0 : -1}, std::pair{int(ValType::kAdjust), v},
              std::pair{int(ValType::kRange), v}})
            if (int* p = val.GetTagM(tag)->IntDirt())
                *p = value;
    }
    t.Refresh();
}

const char* st_RailingData::BuildTool(st_MeshEditOp* op) {
    RefreshValType();
    NetTool& t = Net();
    VectorArray<Vec3<double>, double> pts;
    DynamicArray<double> weights;
    Container<Container<BaseSeg<double>>> lines;
    if (t.PntCount() > 1 && t.ExportChain(pts, &weights, nullptr, nullptr)) {
        auto* line = new Container<BaseSeg<double>>;
        lines.Add(line, 1);
        MakeRailLine(*line, pts, weights, LineMode(), t.Int(NetTool::kLocked) != 0);
    }
    CSys<double> frame;
    if (lines.Count() == 0 || !t.CalcToolRCSys(frame))
        return nullptr;
    // The railing goes through a set of its own over this build's edit.
    LwElements out;
    out.edit = op;
    out.BuildBegin(lw_wrap.GetM());
    return WriteRailing(out, lines, frame, DrawnViewThresh());
}

void st_RailingData::DrawHelpers(Viewport& vpt) {
    const bool curve = LineMode() == 1;
    Net().DrawHelpers(vpt, PrimToolRecord::AdjustKey(),
                      OptSetFlag(Opt::kLineRailing, LineRailingOpt::kShowDist),
                      OptSetFlag(Opt::kLineRailing, LineRailingOpt::kShowAng),
                      curve && OptSetFlag(Opt::kLineRailing, LineRailingOpt::kShowWght), false, true);
}

HostXPanelID st_RailingData::Panel() {
    return PanelRailing(*this);
}

int Activate_q_Railing(int version, HostGlobalFunc* global, void* local, void* /*serverData*/) {
    return LwToolRecordCallbacks<st_RailingData>::Activate(version, global, local, LwToolSlots{});
}
