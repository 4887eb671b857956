// "Rotate snap" and "Radial Clone": the selection turned about the K axis
// of the sketcher's system through its centre, or copied around it.

#include <cmath>

#include "host/adapters/LwScene.h"
#include "options/Opt.h"
#include "options/drawing/CloneOpt.h"
#include "options/drawing/ModifyOpt.h"
#include "servers/modify/ModifyShared.h"
#include "servers/modify/ModifyTools.h"
#include "tools/sketch/AngleTool.h"
#include "tools/sketch/TagValues.h"

namespace {

// Each tool hands its own viewport by reference to the record's base, so the two do not share one.
LwViewport rot_down_viewport;
LwViewport radial_clone_down_viewport;

// As with Move and Vector Clone, Rotate refreshes its sketcher after each press and drag, Radial
// Clone after neither.
constexpr LwToolShape kRotShape{.volumes = false, .objTopo = true, .downRefresh = true};
constexpr LwToolShape kRadialShape{.volumes = false, .objTopo = true, .adjustRefresh = false};

// Tag i of the option tree's "RadialClone" set; null without it.
Tag* RadialTag(int i) {
    Cell* c = g_opt.IsNull() ? nullptr : g_opt.GetM()->CellAt(Opt::kRadialClone);
    // The cast to HCell is made only once the cell's key confirms the type. The index test below
    // covers the upper end only, so i must not be negative.
    HCell* set = c && c->IsInherited(RadialCloneOpt::kCellKey) ? static_cast<HCell*>(c) : nullptr;
    return set && i < set->TagCount() ? set->GetTagTM(i) : nullptr;
}

}  // namespace

st_RotData::st_RotData() : st_RotData(rot_down_viewport, kRotShape, false) {}

st_RotData::st_RotData(LwViewport& vpt, const LwToolShape& shape, bool radial)
    : LwToolRecord(new AngleTool, vpt, shape), m_radial(radial) {
    AngleTool& a = Ang();
    SetIntDirt(a, AngleTool::kMode, AngleTool::kModePlain);
    // Binding the sketcher's depth tags to the option set lets BuildTool read the depth from the
    // sketcher alone.
    if (radial) {
        if (Tag* t = RadialTag(RadialCloneOpt::kDepthType))
            a.GetTagTM(CsTool::kDepthType)->ConnectOptRecur(*t);
        if (Tag* t = RadialTag(RadialCloneOpt::kDepth))
            a.GetTagTM(CsTool::kDepth)->ConnectOptRecur(*t);
    }
    // Rotate passes null, which leaves "Cloned" as it is; Radial Clone passes its count tag, which
    // switches copying on.
    modsrv::EnableClones(a, radial ? RadialTag(RadialCloneOpt::kCount) : nullptr);
    FocusTool();
}

AngleTool& st_RotData::Ang() {
    return static_cast<AngleTool&>(*tool.GetM());
}

const char* st_RotData::BuildTool(st_MeshEditOp* /*op*/) {
    AngleTool& t = Ang();
    CSys<double> cs;
    // A zero angle ends the build here, so Radial Clone writes nothing for a depth without a
    // sweep.
    if (!t.IsPhased() || t.Angle() == 0 || !t.CalcToolRCSys(cs))
        return nullptr;
    t.Refresh();
    // Read again after the refresh, so the edit uses the refreshed angle and not the one tested
    // above.
    const double angle = t.Angle();
    // The rise per copy: "Depth" in "3D".
    const double rise =
        m_radial && t.GetTag(CsTool::kDepthType)->Int() == 1 ? DblOf(&t, CsTool::kDepth) : 0.0;
    // An angle or rise that is not finite turns nothing.
    if (!std::isfinite(angle) || !std::isfinite(rise))
        return nullptr;
    const int count = t.CloneC() ? t.CloneC()->CalcCloneCount() : 0;
    // Must come before Rotate, because WriteAnswer judges the refusals counted since this call.
    elems.BuildBegin(lw_wrap.GetM());
    if (!elems.Rotate(cs, angle, rise, count, modsrv::IsSegFull())) {
        modsrv::TellCopyLimit(count);
        // Null and not kWriteError: the count was refused before anything was written, so the host
        // has no edit to drop.
        return nullptr;
    }
    return modsrv::WriteAnswer(elems);
}

void st_RotData::DrawHelpers(Viewport& vpt) {
    Ang().DrawHelpers(vpt, false, modsrv::ModifyInt(ModifyOpt::kRotShowAng) != 0);
}

HostXPanelID st_RotData::Panel() {
    return m_radial ? PanelRadialClone(*this) : PanelRot(*this);
}

// Adds only a default constructor, which the activation callbacks need to create the radial
// variant; building, drawing and panel choice stay in st_RotData and branch on m_radial where they
// differ.
st_RadialCloneData::st_RadialCloneData() : st_RotData(radial_clone_down_viewport, kRadialShape, true) {}

int Activate_q_RotTool(int version, HostGlobalFunc* global, void* local, void* /*serverData*/) {
    return LwToolRecordCallbacks<st_RotData>::Activate(version, global, local, LwToolSlots{});
}

int Activate_RadialClone(int version, HostGlobalFunc* global, void* local, void* /*serverData*/) {
    return LwToolRecordCallbacks<st_RadialCloneData>::Activate(version, global, local, LwToolSlots{});
}
