/*
 * Builds the Line Roof tool's panel over the chain drawn with the net tool. Side and width are
 * tags of the chain itself, the three label switches are legacy options, and the remaining ids run
 * through the shared roof shape, common and chain helpers in turn. Closing and deleting work
 * through button callbacks instead of the set callback.
 */
#include <cmath>

#include "servers/roofs/RoofPanel.h"
#include "servers/roofs/RoofTools.h"
#include "servers/walls/ArchPanel.h"
#include "options/OptLeg.h"
#include "tools/sketch/net/NetTool.h"

namespace RoofLinePanel {

using namespace toolpanel;
using namespace roofpanel;

constexpr uint32_t kCtlSide = 0x8010, kCtlWidth = 0x8011, kCtlShowIndex = 0x8020, kCtlShowDist = 0x8021,
                   kCtlShowAngle = 0x8022;

constexpr PanelRow kLineRows[] = {
    kRowSketchColor,
    kRowSurface,
    {kCtlSide, "Side", HOST_XCTL_CHOICE, HOST_XCTL_INTEGER},
    {kCtlWidth, "Width", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE},
    kRowRoofType,
    kRowSideSlope,
    kRowCustFrontBack,
    kRowFrontSlope,
    kRowBackSlope,
    ARCH_CHAIN_ROWS,
    ARCH_UV_ROWS,
    {kCtlShowIndex, "Show Point Index", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
    {kCtlShowDist, "Show Distance", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
    {kCtlShowAngle, "Show Angle", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
};
constexpr PanelTables kLineTables{kLineRows};

// The position in the list is the number stored in the side tag; the 3 in SetRoofLine is the count
// of these names and has to change with them.
const char* const kLineSides[] = {"left", "right", "center", nullptr};

// Anything but the first two ids falls through to the angle switch, so callers must pass one of
// the three show ids.
int LegAt(uint32_t vid) {
    return vid == kCtlShowIndex  ? OptLeg::kRoofLineShowIndex
           : vid == kCtlShowDist ? OptLeg::kRoofLineShowDist
                                 : OptLeg::kRoofLineShowAngle;
}

}  // namespace RoofLinePanel

HostXPanelID PanelRoofLine(st_RoofLineData& data) {
    using namespace RoofLinePanel;
    const HostXPanelHint hints[] = {
        SketchColorHint(),
        SurfaceHint(),
        ChoicesHint(kCtlSide, kLineSides),
        ChoicesHint(kCtlRoofType, kRoofTypes),
        ButtonNotifyHint(kCtlClose, archpanel::CloseClick),
        ButtonNotifyHint(kCtlDelete, archpanel::DeleteClick),
        DividerHint(kCtlSurface),
        DividerHint(kCtlWidth),
        DividerHint(kCtlBackSlope),
        DividerHint(kCtlDelete),
        DividerHint(kCtlAngle),
        DividerHint(kCtlVSize),
        EndHint(),
    };
    return OpenPanel(data, kLineTables.controls, kLineTables.data, GetRoofLine, SetRoofLine, hints,
                     kCtlDelete);
}

void* GetRoofLine(void* inst, uint32_t vid) {
    using namespace RoofLinePanel;
    return PanelGet<st_RoofLineData>(inst, vid, kLineTables.controls, [&](st_RoofLineData& d) -> void* {
        NetTool& net = d.Net();
        void* out = nullptr;
        switch (vid) {
            case kCtlSide:
                return TagIntOut(net.GetTagM(NetTool::kSide));
            case kCtlWidth: {
                // The width is shown while its tag holds data; otherwise the control stays empty,
                // and the setter refuses on the same test.
                const BTag* w = net.GetTagM(NetTool::kWidth);
                return w && w->IsData() ? DblOut(net.Dbl(NetTool::kWidth)) : nullptr;
            }
            case kCtlShowIndex:
            case kCtlShowDist:
            case kCtlShowAngle:
                return LegSwitchGet(LegAt(vid));
            default:
                // The first helper that knows the id ends the search, and its out is the answer
                // even when null. The setter asks in the same order, so an id is read and written
                // by the same helper.
                if (ShapeGet(vid, out) || CommonGet(vid, out) || ChainGet(net, vid, out))
                    return out;
                return nullptr;
        }
    });
}

int SetRoofLine(void* inst, uint32_t vid, void* value) {
    using namespace RoofLinePanel;
    return PanelSet<st_RoofLineData>(inst, vid, kLineTables.controls, [&](st_RoofLineData& d) {
        NetTool& net = d.Net();
        int i = 0;
        double v = 0;
        bool ok = true;
        switch (vid) {
            case kCtlSide:
                // The width handle depends on the side, so it is refreshed after the new side is
                // stored; a refused choice leaves both alone.
                if (!IntIn(value, i) || !WriteChoiceOf(net.GetTagM(NetTool::kSide), i, 3))
                    return false;
                net.RefreshWidthHnd();
                return true;
            case kCtlWidth: {
                BTag* w = net.GetTagM(NetTool::kWidth);
                // The sign is dropped, since the side tag says where the width goes: -2.5 is
                // stored as 2.5.
                return w && w->IsData() && DblIn(value, v) && WriteDbl(w, std::fabs(v));
            }
            // Both are buttons with notify callbacks and carry no value. They are refused here
            // before the default case could offer them to ChainSet.
            case kCtlClose:
            case kCtlDelete:
                return false;
            case kCtlShowIndex:
            case kCtlShowDist:
            case kCtlShowAngle:
                return LegSwitchSet(LegAt(vid), value);
            default:
                if (ShapeSet(vid, value, ok) || CommonSet(vid, value, ok) || ChainSet(net, vid, value, ok))
                    return ok;
                return false;
        }
    });
}
