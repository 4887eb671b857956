// The Floor tool's panel: the slab options of the option tree's "Floor"
// set, the polygon kind and freeze tolerance of the tree, the legacy
// record's offset tolerance and floor UV block, and the ground view.

#include <cstdio>

#include "servers/walls/FloorTool.h"
#include "architecture/walls/FloorObj.h"
#include "foundation/system/SysIO.h"
#include "host/shell/ToolPanel.h"
#include "options/Opt.h"
#include "options/OptLeg.h"
#include "options/building/WallOpt.h"

namespace FloorPanel {

using namespace toolpanel;
using groundpanel::kCtlGroundView;

// Serves a panel whose values come from three places: the slab options of the floor object, tags
// of the option tree and fields of the legacy record. Both callbacks try the UV block first, then
// the ground view, and only then their own switch, so a shared control never reaches the switch.
// Whether a control applies depends on other values: UV and freeze tolerance need polygons,
// thickness needs the 3D mode. The getter answers null and the setter false where a control does
// not apply.
constexpr uint32_t kCtlGeometryType = 0x8404, kCtlOffsetTol = 0x840A;
constexpr uint32_t kCtlFloorMode = 0x8000, kCtlReduce = 0x8001, kCtlGeomMode = 0x8002, kCtlCount = 0x8003,
                   kCtlThickness = 0x8004, kCtlOffset = 0x8005, kCtlShowDim = 0x8008;

constexpr PanelRow kFloorRows[] = {
    kRowSketchColor,
    kRowSurface,
    groundpanel::kRowGroundView,
    {kCtlGeometryType, "Geometry Type", HOST_XCTL_CHOICE, HOST_XCTL_INTEGER},
    kRowFreezeTolerance,
    {kCtlFloorMode, "Floor Mode", HOST_XCTL_CHOICE, HOST_XCTL_INTEGER},
    {kCtlReduce, "Reduce", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
    {kCtlCount, "Count", HOST_XCTL_INTEGER, HOST_XCTL_INTEGER},
    {kCtlOffset, "Offset", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE},
    {kCtlOffsetTol, "Offset Tolerance", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE},
    {kCtlGeomMode, "Geom Mode", HOST_XCTL_CHOICE, HOST_XCTL_INTEGER},
    {kCtlThickness, "Thickness", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE},
    kRowMakeUV,
    kRowRealWorld,
    kRowUSize,
    kRowVSize,
    {kCtlShowDim, "Show Dimension", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
};
constexpr PanelTables kFloorTables{kFloorRows};

// A text's position is the stored value, and the null ends the list. "polygons" must stay at 0 for
// IsPolygons, and "3D" at 1 for the thickness tests; reordering the texts would change what saved
// settings mean.
const char* const kGeometryTypes[] = {"polygons", "nurbs", nullptr};
const char* const kFloorModes[] = {"Floor", "Ceiling", nullptr};
const char* const kGeomModes[] = {"2D", "3D", nullptr};

// The least tolerances: a tenth of a viewport's initial size value.
constexpr double kFloorViewSize = 0.00015873015873015873;
constexpr double kFloorMinTol = 1.5873015873015872e-5;

// Null when the floor object has no options; the callers pass that null on to the tag helpers.
Tag* FloorTag(st_FloorData& d, int i) {
    FloorObjOpt* o = d.Floor().FloorOptM();
    return o ? o->GetTagTM(i) : nullptr;
}
// A missing option reads as 0, so without options the geometry mode counts as 2D and the thickness
// does not apply.
int FloorInt(st_FloorData& d, int i) {
    const int* v = TagIntOut(FloorTag(d, i));
    return v ? *v : 0;
}
// "polygons" is chosen (the UV and freeze controls apply).
int GeometryType() {
    // Without a tree, or with a tag that holds no data, the answer is 0, so polygons are the
    // default.
    const Tag* t = TreeTag(Opt::kPolygonsNurbs);
    return t && t->IsData() ? t->Int() : 0;
}
bool IsPolygons() {
    return GeometryType() == 0;
}
// The legacy offset tolerance, raised to its least.
double OffsetTol() {
    OptLeg* leg = g_opt_leg.IsNull() ? nullptr : g_opt_leg.GetM();
    if (!leg)
        return kFloorMinTol;
    // Reading also repairs: a stored 0 is replaced in the record by about 1.59e-5, so the tool and
    // the panel see the same value. The negated comparison catches NaN too.
    if (!(leg->GetDouble(OptLeg::kOffsetTolerance) >= kFloorMinTol))
        leg->SetDouble(OptLeg::kOffsetTolerance, kFloorMinTol);
    return leg->GetDouble(OptLeg::kOffsetTolerance);
}

// A count above kMaxCount is not a refusal: the user is told of the limit and the result is true.
// False is kept for missing options, a value that is not an integer and a count the option set
// does not take.
bool SetCount(st_FloorData& d, const void* value) {
    int i = 0;
    FloorObjOpt* o = d.Floor().FloorOptM();
    if (!o || !IntIn(value, i) || !o->SetStoreyCount(i))
        return false;
    if (i > FloorObjOpt::kMaxCount) {
        char text[64];
        std::snprintf(text, sizeof text, "Count cut back to %d!", FloorObjOpt::kMaxCount);
        if (SysIO* sys = SysM())
            sys->MessageInfo(text, nullptr);
    }
    return true;
}

}  // namespace FloorPanel

HostXPanelID PanelFloor(st_FloorData& data) {
    using namespace FloorPanel;
    const HostXPanelHint hints[] = {
        SketchColorHint(),
        SurfaceHint(),
        groundpanel::GroundViewHint(),
        DividerHint(kCtlGroundView),
        ChoicesHint(kCtlGeometryType, kGeometryTypes),
        DividerHint(kCtlFreezeErr),
        ChoicesHint(kCtlFloorMode, kFloorModes),
        DividerHint(kCtlOffsetTol),
        ChoicesHint(kCtlGeomMode, kGeomModes),
        DividerHint(kCtlThickness),
        DividerHint(kCtlVSize),
        EndHint(),
    };
    // The control list passed here is also the one GetFloor and SetFloor hand to their wrappers,
    // so a new row needs a case in both switches unless a shared block serves it.
    return OpenPanel(data, kFloorTables.controls, kFloorTables.data, GetFloor, SetFloor, hints);
}

void* GetFloor(void* inst, uint32_t vid) {
    using namespace FloorPanel;
    return PanelGet<st_FloorData>(inst, vid, kFloorTables.controls, [&](st_FloorData& d) -> void* {
        void* uv = nullptr;
        // The result says whether vid belongs to the UV block, not whether there is a value. A UV
        // control therefore returns here even when the answer is null because nurbs are chosen.
        if (UvBlockGet(OptLeg::kFloorUV, vid, uv))
            return IsPolygons() ? uv : nullptr;
        if (groundpanel::Get(d, vid, uv))
            return uv;
        switch (vid) {
            case kCtlGeometryType:
                return IntOut(GeometryType());
            case kCtlFreezeErr:
                return IsPolygons() ? TagDblOut(TreeTag(Opt::kFreezeErr)) : nullptr;
            case kCtlFloorMode:
                return TagIntOut(FloorTag(d, FloorObjOpt::kMode));
            case kCtlReduce:
                return TagIntOut(FloorTag(d, FloorObjOpt::kReduce));
            case kCtlCount:
                return TagIntOut(FloorTag(d, FloorObjOpt::kCount));
            case kCtlOffset:
                return TagDblOut(FloorTag(d, FloorObjOpt::kOffset));
            case kCtlOffsetTol:
                // This goes through OffsetTol and not straight to the record, so the panel never
                // shows a tolerance below the least one.
                return DblOut(OffsetTol());
            case kCtlGeomMode:
                return TagIntOut(FloorTag(d, FloorObjOpt::kMode2D3D));
            case kCtlThickness:
                // Thickness has a value only in the 3D mode, stored as 1; in 2D the control gets
                // null.
                return FloorInt(d, FloorObjOpt::kMode2D3D) == 1
                           ? TagDblOut(FloorTag(d, FloorObjOpt::kThickness))
                           : nullptr;
            case kCtlShowDim:
                return TagIntOut(FloorTag(d, FloorObjOpt::kShowDim));
            default:
                return nullptr;
        }
    });
}

int SetFloor(void* inst, uint32_t vid, void* value) {
    using namespace FloorPanel;
    return PanelSet<st_FloorData>(inst, vid, kFloorTables.controls, [&](st_FloorData& d) {
        bool ok = true;
        // As in GetFloor, a true result only claims the control; ok carries whether the value was
        // taken.
        if (UvBlockSet(OptLeg::kFloorUV, vid, value, ok))
            return ok && IsPolygons();
        if (groundpanel::Set(d, vid, value, ok))
            return ok;
        int i = 0;
        double v = 0;
        switch (vid) {
            case kCtlGeometryType:
                // The 2 is the number of choices, matching the two texts in kGeometryTypes. A
                // third text would need this count raised as well.
                return IntIn(value, i) && WriteChoiceOf(TreeTag(Opt::kPolygonsNurbs), i, 2);
            case kCtlFreezeErr:
                return IsPolygons() && SetFreezeErr(value, kFloorViewSize);
            case kCtlFloorMode:
                return IntIn(value, i) && WriteChoiceOf(FloorTag(d, FloorObjOpt::kMode), i, 2);
            case kCtlReduce:
                // Any nonzero input is stored as 1, so the switch holds just 0 or 1.
                return IntIn(value, i) && WriteInt(FloorTag(d, FloorObjOpt::kReduce), i != 0 ? 1 : 0);
            case kCtlCount:
                return SetCount(d, value);
            case kCtlOffset:
                return DblIn(value, v) && WriteDbl(FloorTag(d, FloorObjOpt::kOffset), v);
            case kCtlOffsetTol:
                if (!DblIn(value, v) || g_opt_leg.IsNull())
                    return false;
                // A typed 0 or a negative tolerance is stored as the least one, about 1.59e-5, and
                // still counts as accepted.
                g_opt_leg.GetM()->SetDouble(OptLeg::kOffsetTolerance, v < kFloorMinTol ? kFloorMinTol : v);
                return true;
            case kCtlGeomMode:
                return IntIn(value, i) && WriteChoiceOf(FloorTag(d, FloorObjOpt::kMode2D3D), i, 2);
            case kCtlThickness:
                // The mode is tested first, so in 2D the stored thickness stays as it was and is
                // there again when the user returns to 3D.
                return FloorInt(d, FloorObjOpt::kMode2D3D) == 1 && DblIn(value, v) &&
                       WriteDbl(FloorTag(d, FloorObjOpt::kThickness), v);
            case kCtlShowDim:
                return IntIn(value, i) && WriteInt(FloorTag(d, FloorObjOpt::kShowDim), i != 0 ? 1 : 0);
            default:
                return false;
        }
    });
}
