/*
 * Connects the sketch arc tool to a host panel. st_ArcData::Panel opens a view on the record
 * through PanelArc, which registers GetArc and SetArc as the callbacks. Both callbacks get the
 * tool from the record, find the tag behind a control id and read or write it. GetArc passes ids
 * it does not list to GetDrawShared, while SetArc reports them as not handled by returning false.
 * A new control therefore needs an id, a row in the table and handling in both callbacks.
 */
#include "foundation/system/EntryGuard.h"
#include "servers/primitives/PrimPanel.h"
#include "servers/primitives/PrimDrawTools.h"
#include "options/Opt.h"
#include "options/drawing/SketchOpt.h"
#include "tools/sketch/ArcTool.h"

namespace ArcPanel {

using namespace primpanel;

// Ids have meaning only together with their panel: 0x8015 is the center here but the dimension
// switch in the circle panel.
constexpr uint32_t kCtlMode = 0x8014, kCtlCenter = 0x8015, kCtlRadius = 0x8016, kCtlArcAngle = 0x8017,
                   kCtlDepthType = 0x8018, kCtlDepth = 0x801A, kCtlSpiral = 0x801B, kCtlRadiusEnd = 0x801C,
                   kCtlShowDim = 0x8021, kCtlShowAng = 0x8022;

// Each row gives the type of the control and then the type of the data it exchanges. The two can
// differ: "Spiral" is drawn as a boolean but travels as an integer, so its cases use TagIntOut and
// iv.
constexpr auto kArcRows =
    Join<PanelRow>(kDrawHead, {{kCtlMode, "Mode", HOST_XCTL_CHOICE, HOST_XCTL_INTEGER},
                               kRowFreezeErr,
                               {kCtlCenter, "Center", HOST_XCTL_DISTANCE3, HOST_XCTL_DISTANCE3},
                               {kCtlRadius, "Radius", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE},
                               {kCtlArcAngle, "Angle", HOST_XCTL_ANGLE, HOST_XCTL_ANGLE},
                               {kCtlDepthType, "", HOST_XCTL_CHOICE, HOST_XCTL_INTEGER},
                               {kCtlDepth, "Depth", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE},
                               {kCtlSpiral, "Spiral", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
                               {kCtlRadiusEnd, "Radius End", HOST_XCTL_PERCENT, HOST_XCTL_PERCENT},
                               {kCtlShowDim, "Show Dimension", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
                               {kCtlShowAng, "Show Angle", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER}});
constexpr PanelTables tablesArc{kArcRows.items};
const auto hintsArc = DrawHints(
    {ChoicesHint(kCtlMode, kArcModes), ChoicesHint(kCtlDepthType, kDepthTypes), DividerHint(kCtlRadiusEnd)});

// The sketch's own option set is the global "Arc" set's focus: values go
// through it, and the global set takes them at its refresh.
Tag* OptTag(ArcTool& t, int i) {
    // A tool without an option set yields a null tag, which the callers hand on without a check of
    // their own.
    ArcToolOpt* o = t.OptM();
    return o ? o->GetTagTM(i) : nullptr;
}

Tag* SizeTag(ArcTool& t, int i) {
    ArcToolSize* s = t.SizeM();
    return s ? s->GetTagTM(i) : nullptr;
}

}  // namespace ArcPanel

HostXPanelID st_ArcData::Panel() {
    return PanelArc(*this);
}

HostXPanelID PanelArc(st_ArcData& data) {
    using namespace ArcPanel;
    return OpenView(&data, tablesArc.controls, tablesArc.data, GetArc, SetArc, hintsArc.items);
}

void* GetArc(void* inst, uint32_t vid) {
    using namespace ArcPanel;
    return DrawPanelGet<st_ArcData>(inst, vid, tablesArc.controls, [&](st_ArcData& d) -> void* {
        ArcTool& t = d.Arc();
        switch (vid) {
            case kCtlMode:
                return TagIntOut(OptTag(t, ArcToolOpt::kMode));
            case kCtlCenter:
                return CenterGet(t);
            case kCtlRadius:
                return TagDblOut(SizeTag(t, ArcToolSize::kRadius));
            case kCtlArcAngle:
                return TagDblOut(SizeTag(t, ArcToolSize::kAngle));
            case kCtlDepthType:
                return TagIntOut(t.GetTagTM(CsTool::kDepthType));
            case kCtlDepth:
                // Depth has a value only for depth type 1, which is "3D" in kDepthTypes; for 0,
                // "2D", the getter returns null.
                return t.GetTag(CsTool::kDepthType)->Int() == 1 ? TagDblOut(t.GetTagTM(CsTool::kDepth))
                                                                : nullptr;
            case kCtlSpiral:
                return TagIntOut(SizeTag(t, ArcToolSize::kSpiral));
            // The end radius depends on the spiral switch, so it is given out only while that tag
            // exists and is not 0.
            case kCtlRadiusEnd: {
                const Tag* spiral = SizeTag(t, ArcToolSize::kSpiral);
                return spiral && spiral->Int() != 0 ? TagDblOut(SizeTag(t, ArcToolSize::kRadiusEnd))
                                                    : nullptr;
            }
            case kCtlShowDim:
                return TagIntOut(OptTag(t, ArcToolOpt::kShowDim));
            case kCtlShowAng:
                return TagIntOut(OptTag(t, ArcToolOpt::kShowAng));
            default:
                // The final true is freezeOn: an arc offers the freeze error in every mode,
                // subject to the boolean options GetDrawShared checks.
                return GetDrawShared(d, d.autoBool.GetM(), vid, true);
        }
    });
}

int SetArc(void* inst, uint32_t vid, void* value) {
    using namespace ArcPanel;
    return DrawnPanelSet<st_ArcData>(
        inst, vid, value, tablesArc.controls, nullptr, [&](st_ArcData& d, const int* iv, const double* dv) {
            ArcTool& t = d.Arc();
            // This runs before the switch and takes the mode and the center, so neither id has a
            // case below. A true result ends the call.
            if (SetModeCenter(t, vid, kCtlMode, kCtlCenter, value))
                return true;
            switch (vid) {
                // Radius, angle, spiral and end radius shape the arc, so the tool is marked dirty,
                // but only when the write returns true. The depth and display cases write their
                // tag without calling Dirty here.
                case kCtlRadius:
                    if (dv && WriteDbl(SizeTag(t, ArcToolSize::kRadius), *dv))
                        t.Dirty();
                    break;
                case kCtlArcAngle:
                    if (dv && WriteDbl(SizeTag(t, ArcToolSize::kAngle), *dv))
                        t.Dirty();
                    break;
                case kCtlDepthType:
                    if (iv)
                        WriteChoice(t.GetTagTM(CsTool::kDepthType), *iv);
                    break;
                // The write does not look at the depth type; only the getter ties depth to "3D".
                case kCtlDepth:
                    if (dv)
                        WriteDbl(t.GetTagTM(CsTool::kDepth), *dv);
                    break;
                // Any nonzero input is stored as 1, so -1 and 5 both switch the spiral on and
                // GetArc then gives out the end radius.
                case kCtlSpiral:
                    if (iv && WriteInt(SizeTag(t, ArcToolSize::kSpiral), *iv != 0 ? 1 : 0))
                        t.Dirty();
                    break;
                case kCtlRadiusEnd:
                    if (dv && WriteDbl(SizeTag(t, ArcToolSize::kRadiusEnd), *dv))
                        t.Dirty();
                    break;
                case kCtlShowDim:
                    if (iv)
                        WriteInt(OptTag(t, ArcToolOpt::kShowDim), *iv != 0 ? 1 : 0);
                    break;
                case kCtlShowAng:
                    if (iv)
                        WriteInt(OptTag(t, ArcToolOpt::kShowAng), *iv != 0 ? 1 : 0);
                    break;
                default:
                    return false;
            }
            return true;
        });
}
