// "Scale snap": every selected point scaled about the pivot, along the line
// to the direction point ("1D"), across the work plane ("2D") or in space
// ("3D"), by the sketcher's "Scale".

#include <cmath>

#include "host/adapters/LwScene.h"
#include "objects/gobj/GObj.h"
#include "options/drawing/ModifyOpt.h"
#include "servers/modify/ModifyShared.h"
#include "servers/modify/ModifyTools.h"
#include "tools/sketch/VectorTool.h"

namespace {

LwViewport scale_down_viewport;

constexpr LwToolShape kScaleShape{.volumes = false, .objTopo = true, .downRefresh = true};

// The mode buttons: one row, each setting "ScaleType" to its value.
constexpr struct {
    int x;
    const char* label;
} kScaleButs[] = {{0, "1D"}, {1, "2D"}, {2, "3D"}};

}  // namespace

st_ScaleData::st_ScaleData() : LwToolRecord(new VectorTool, scale_down_viewport, kScaleShape) {
    VectorTool& v = Vec();
    v.ChangeMode(VectorTool::kModeScale);
    v.IniDefBut();
    if (Tag* type = modsrv::ModifyTag(ModifyOpt::kScaleType))
        for (const auto& b : kScaleButs)
            v.AddBToolButton(b.x, 0, 0, 3, b.x, b.label, *type);
    FocusTool();
}

VectorTool& st_ScaleData::Vec() {
    return static_cast<VectorTool&>(*tool.GetM());
}

const char* st_ScaleData::BuildTool(st_MeshEditOp* /*op*/) {
    VectorTool& t = Vec();
    CSys<double> cs;
    GObj* o = obj.GetM();
    if (!o || !t.IsPhased() || !t.DirHnd() || !t.CalcToolRCSys(cs))
        return nullptr;
    t.Refresh();
    elems.BuildBegin(lw_wrap.GetM());
    // A factor that is not finite moves nothing (Scale refuses it).
    o->Scale(t.PivHnd()->Pos(), t.DirHnd()->Pos(), modsrv::ModifyInt(ModifyOpt::kScaleType), t.Scale(), cs);
    return modsrv::WriteAnswer(elems);
}

void st_ScaleData::DrawHelpers(Viewport& vpt) {
    Vec().DrawHelpers(vpt, modsrv::ModifyInt(ModifyOpt::kScaleShowDist) != 0);
}

HostXPanelID st_ScaleData::Panel() {
    return PanelScale(*this);
}

int Activate_q_ScaleTool(int version, HostGlobalFunc* global, void* local, void* /*serverData*/) {
    return LwToolRecordCallbacks<st_ScaleData>::Activate(version, global, local, LwToolSlots{});
}
