/*
 * Turns drags and option values into floor slabs. A press stores the two dragged options, each
 * move sets them anew from those stored values, and the shared ground tool then calls MakeObject,
 * which checks the options and has FloorObj make the geometry. The slab's options are connected to
 * the global option tree, so panel, drag and build work on the same values. A failed build leaves
 * its reason in refusal, which the shared build hands to the host.
 */
#include "servers/walls/FloorTool.h"

#include <cmath>
#include <cstdio>

#include "architecture/walls/FloorObj.h"
#include "foundation/system/SysIO.h"
#include "host/adapters/LwHostQuery.h"
#include "host/shell/ToolPanel.h"
#include "objects/gobj/GObjGeom.h"
#include "options/Opt.h"
#include "options/OptLeg.h"
#include "options/OptSet.h"
#include "options/building/WallOpt.h"

namespace floor_tool {

LwViewport down_viewport_floor;

GObj* MakeFloor(Elements& elems) {
    return new FloorObj(elems);
}

// Event flag bits of a drag held to one direction.
constexpr int kHeldHorizontal = 2;
constexpr int kHeldVertical = 4;

// A null option set or a missing cell reads as 0, so callers need no check of their own; IntOf
// does the same.
double DblOf(const FloorObjOpt* o, int tag) {
    const DblCell* c = o ? o->At<DblCell>(tag) : nullptr;
    return c ? c->m_val : 0;
}
int IntOf(const FloorObjOpt* o, int tag) {
    const IntCell* c = o ? o->At<IntCell>(tag) : nullptr;
    return c ? c->m_val : 0;
}
// The tag is marked dirty only when the cell exists; without one the write is dropped.
void SetDbl(FloorObjOpt* o, int tag, double v) {
    if (DblCell* c = o ? o->At<DblCell>(tag) : nullptr) {
        c->m_val = v;
        o->GetTagTM(tag)->Dirty();
    }
}

}  // namespace floor_tool

st_FloorData::st_FloorData() : LwGroundToolRecord(floor_tool::down_viewport_floor, floor_tool::MakeFloor) {
    // The slab's options are the option tree's, both ways.
    const int opt = Floor().FindTag("Floor");
    Tag* global = toolpanel::TreeTag(Opt::kFloor);
    // When the slab has no "Floor" tag or the tree has none, the slab keeps its own unconnected
    // options.
    if (opt >= 0 && global)
        Floor().GetTagTM(opt)->ConnectOptRecur(*global);
    Reset();
    Floor().FocusOptTags();
}

FloorObj& st_FloorData::Floor() {
    return static_cast<FloorObj&>(Target());
}

HostXPanelID st_FloorData::Panel() {
    return PanelFloor(*this);
}

void st_FloorData::OnDown(const HostToolEvent* /*e*/) {
    const FloorObjOpt* o = Floor().FloorOptM();
    downOffset = floor_tool::DblOf(o, FloorObjOpt::kOffset);
    downThickness = floor_tool::DblOf(o, FloorObjOpt::kThickness);
}

// Both directions are scaled to length 1, so the amounts are in the units of deltaRaw whatever the
// pixel size. With deltaRaw 3, 4, 0, pixelH 2, 0, 0 and pixelV 0, -0.5, 0, across is 3 and down is
// -4. A direction of zero length gives 0.
void FloorDragAmounts(const HostToolEvent& e, double& across, double& down) {
    Vec3<double> h(e.pixelH[0], e.pixelH[1], e.pixelH[2]), v(e.pixelV[0], e.pixelV[1], e.pixelV[2]);
    const Vec3<double> d(e.deltaRaw[0], e.deltaRaw[1], e.deltaRaw[2]);
    across = h.Normalize() ? d.Dot(h) : 0;
    down = v.Normalize() ? d.Dot(v) : 0;
}

void st_FloorData::OnMove(const HostToolEvent* e) {
    FloorObjOpt* o = Floor().FloorOptM();
    if (!e || !o)
        return;
    double across, down;
    FloorDragAmounts(*e, across, down);
    // An infinite or NaN amount would otherwise be stored in the options, which outlast the drag.
    if (!std::isfinite(across) || !std::isfinite(down))
        return;
    // Each step starts from the value at the press, so steps do not add up: from 1.0, amounts of
    // 0.5 and then 0.7 give 1.5 and then 1.7. A drag held vertical leaves the offset alone.
    if (!(e->flags & floor_tool::kHeldVertical))
        floor_tool::SetDbl(o, FloorObjOpt::kOffset, downOffset + across);
    // down grows towards the bottom of the screen, hence the minus: an upward drag with down at -4
    // adds 4 to the thickness.
    if (!(e->flags & floor_tool::kHeldHorizontal))
        floor_tool::SetDbl(o, FloorObjOpt::kThickness, downThickness - down);
}

void FloorCountCheck(FloorObj& floor) {
    FloorObjOpt* o = floor.FloorOptM();
    if (!o)
        return;
    const int n = o->StoreyCount();
    if (FloorObjOpt::ClampCount(n) == n)
        return;
    o->SetStoreyCount(n);
    char text[64];
    std::snprintf(text, sizeof text, "Count cut back to %d!", FloorObjOpt::ClampCount(n));
    if (SysIO* sys = SysM())
        sys->MessageInfo(text, nullptr);
}

bool st_FloorData::MakeObject(const CSys<double>& frame) {
    using namespace floor_tool;
    Opt* tree = g_opt.GetM();
    OptLeg* leg = g_opt_leg.GetM();
    FloorObj& f = Floor();
    const FloorObjOpt* o = f.FloorOptM();
    if (!tree || !leg || !o)
        return false;
    // The count must be checked before AllocFloor reads StoreyCount below.
    FloorCountCheck(f);
    if (const char* why = OptBuildRefusal({o}, {OptLeg::kOffsetTolerance}, {OptLeg::kFloorUV})) {
        refusal.SetString(why);
        return false;
    }
    const EnumICell* kind = tree->At<EnumICell>(Opt::kPolygonsNurbs);
    const DblCell* freeze = tree->At<DblCell>(Opt::kFreezeErr);
    const EnumICell* mode = o->At<EnumICell>(FloorObjOpt::kMode);
    // Missing option cells fall back to 0 for the polygon kind and the freeze error, and to 1 for
    // the mode.
    if (!f.AllocFloor(*ObjM(), kind ? kind->m_val : 0, mode ? mode->m_val : 1,
                      IntOf(o, FloorObjOpt::kReduce) != 0, o->StoreyCount(), DblOf(o, FloorObjOpt::kOffset),
                      IntOf(o, FloorObjOpt::kMode2D3D), DblOf(o, FloorObjOpt::kThickness),
                      freeze ? freeze->m_val : 0, leg->GetDouble(OptLeg::kOffsetTolerance), ViewTol(), frame,
                      get_active_UVmap_name(), &leg->UvBlock(OptLeg::kFloorUV))) {
        // Copied so that BuildTool can report it; if the text is empty, the build ends without a
        // message.
        refusal.SetString(f.Refusal());
        return false;
    }
    const IntCell* colour = tree->At<IntCell>(Opt::kSketchColor);
    // The colour can be set only now, since AllocFloor has just made the geometry; -1 stands in
    // when the option is missing.
    f.Geom()->polys.SetSketchColor(colour ? colour->m_val : -1);
    return true;
}

const char* st_FloorData::WriteError() const {
    return "The floor could not be written.";
}

int Activate_q_FloorTool(int version, HostGlobalFunc* global, void* local, void* /*serverData*/) {
    return LwToolRecordCallbacks<st_FloorData>::Activate(version, global, local, LwGroundToolRecord::kSlots);
}
