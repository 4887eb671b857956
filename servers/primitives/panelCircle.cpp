/*
 * Connects the sketch circle tool to a host panel, with GetCircle and SetCircle as the callbacks
 * of the view that PanelCircle opens. Mode, center and radii belong to the tool held by the
 * record, whereas the dimension switch lives in a global option set. The getter hands ids it does
 * not know to GetDrawShared, and the setter returns false for them.
 */
#include "foundation/system/EntryGuard.h"
#include "servers/primitives/PrimPanel.h"
#include "servers/primitives/PrimDrawTools.h"
#include "options/Opt.h"
#include "options/drawing/PrimOpt.h"
#include "options/drawing/SketchOpt.h"
#include "tools/sketch/CircleTool.h"

namespace CirclePanel {

using namespace primpanel;

constexpr uint32_t kCtlBaseMode = 0x8010, kCtlCenter = 0x8011, kCtlRadiusA = 0x8012, kCtlRadiusB = 0x8013,
                   kCtlShowDim = 0x8015;

// The label of the last row is the text on the panel; the extra fifth entry is supplied by this
// row alone in the table.
constexpr auto kCircleRows = Join<PanelRow>(
    kDrawHead,
    {{kCtlBaseMode, "Base Mode", HOST_XCTL_CHOICE, HOST_XCTL_INTEGER},
     kRowFreezeErr,
     {kCtlCenter, "Center", HOST_XCTL_DISTANCE3, HOST_XCTL_DISTANCE3},
     {kCtlRadiusA, "Radius A", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE},
     {kCtlRadiusB, "Radius B", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE},
     {kCtlShowDim, "show radius (diameter)", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER, "Show Dimension"}});
constexpr PanelTables tablesCircle{kCircleRows.items};
const auto hintsCircle = DrawHints({ChoicesHint(kCtlBaseMode, kCircleModes), DividerHint(kCtlRadiusB)});

Tag* SizeTag(CircTool& t, int i) {
    // The size set can be missing, in which case the tag is null and the radius write receives
    // that null.
    CircToolSize* s = t.SizeM();
    return s ? s->GetTagTM(i) : nullptr;
}

}  // namespace CirclePanel

HostXPanelID st_CircleData::Panel() {
    return PanelCircle(*this);
}

HostXPanelID PanelCircle(st_CircleData& data) {
    using namespace CirclePanel;
    return OpenView(&data, tablesCircle.controls, tablesCircle.data, GetCircle, SetCircle, hintsCircle.items);
}

void* GetCircle(void* inst, uint32_t vid) {
    using namespace CirclePanel;
    return DrawPanelGet<st_CircleData>(inst, vid, tablesCircle.controls, [&](st_CircleData& d) -> void* {
        CircTool& t = d.Circ();
        switch (vid) {
            case kCtlBaseMode: {
                // The mode is read from the tool's own option set, and the control has no value
                // when the tool has none.
                CircToolOpt* opt = t.OptM();
                return opt ? TagIntOut(opt->GetTagTM(CircToolOpt::kMode)) : nullptr;
            }
            case kCtlCenter:
                return CenterGet(t);
            // Radii are read through the tool's RadiusA_MP and RadiusB_MP, while SetCircle writes
            // the tags of the size set. Keep both paths in mind when changing how a radius is
            // stored, or the panel may show something other than what was entered.
            case kCtlRadiusA: {
                const double* r = t.RadiusA_MP();
                return r ? DblOut(*r) : nullptr;
            }
            case kCtlRadiusB: {
                const double* r = t.RadiusB_MP();
                return r ? DblOut(*r) : nullptr;
            }
            // The tag is global, so switching it here changes the same option for the cylinder,
            // and a change made there shows up in this panel.
            case kCtlShowDim:
                // The circle shows its dimensions by the cylinder's option.
                return TagIntOut(SetTag(Opt::kCyl, CylObjOpt::kShowDim));
            default:
                return GetDrawShared(d, d.autoBool.GetM(), vid, true);
        }
    });
}

int SetCircle(void* inst, uint32_t vid, void* value) {
    using namespace CirclePanel;
    return DrawnPanelSet<st_CircleData>(
        inst, vid, value, tablesCircle.controls, nullptr,
        [&](st_CircleData& d, const int* iv, const double* dv) {
            CircTool& t = d.Circ();
            // Mode and center are finished here when the call returns true, which is why the
            // switch below has no case for them.
            if (SetModeCenter(t, vid, kCtlBaseMode, kCtlCenter, value))
                return true;
            switch (vid) {
                // Both radii share one write, and the id picks the tag: kCtlRadiusA selects
                // kRadiusA, and the only other id that gets here selects kRadiusB.
                case kCtlRadiusA:
                case kCtlRadiusB:
                    if (dv && WriteDbl(SizeTag(t, vid == kCtlRadiusA ? CircToolSize::kRadiusA
                                                                     : CircToolSize::kRadiusB),
                                       *dv))
                        t.Dirty();
                    break;
                case kCtlShowDim:
                    if (iv)
                        WriteInt(SetTag(Opt::kCyl, CylObjOpt::kShowDim), *iv != 0 ? 1 : 0);
                    break;
                default:
                    return false;
            }
            return true;
        });
}
