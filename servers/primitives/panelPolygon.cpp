/*
 * Connects the polygon tool to a host panel with three kinds of control. On/off switches live in
 * the global polygon option set and are found through PolTag, the colour goes through the shared
 * sketch colour functions, and point index and position go to the record's net. GetPolP and
 * SetPolygon make the same three-way choice, so they have to be changed together. The delete
 * button acts through its own callback.
 */
#include "foundation/system/EntryGuard.h"
#include "servers/primitives/PrimPanel.h"
#include "servers/primitives/PrimDrawTools.h"
#include "options/Opt.h"
#include "options/drawing/PrimOpt.h"
#include "tools/sketch/net/NetTool.h"

namespace PolygonPanel {

using namespace primpanel;

// The point and position ids are this panel's own and differ by name from the shared
// kCtlPointIndex and kCtlPosition, so the callbacks translate them before calling the chain
// functions.
constexpr uint32_t kCtlJoin = 0x8001, kCtlAlign = 0x8002, kCtlPolDelete = 0x8004, kCtlPolPosition = 0x8005,
                   kCtlPoint = 0x8006, kCtlShowDist = 0x8010, kCtlShowAng = 0x8011, kCtlShowId = 0x8012;

constexpr PanelRow kPolygonRows[] = {
    kRowSketchColor,
    {kCtlJoin, "Join", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
    {kCtlAlign, "Align to view", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
    {kCtlPolDelete, "Delete", HOST_XCTL_BUTTON, HOST_XCTL_INTEGER},
    {kCtlPoint, "Point", HOST_XCTL_INTEGER, HOST_XCTL_INTEGER},
    {kCtlPolPosition, "Position", HOST_XCTL_DISTANCE3, HOST_XCTL_DISTANCE3},
    {kCtlShowDist, "Show Distance", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
    {kCtlShowAng, "Show Angle", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
    {kCtlShowId, "show point indexes", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
};
constexpr PanelTables tablesPolygon{kPolygonRows};
// This is a plain array that is passed on as it stands, so it has to carry its own EndHint as the
// last entry.
const HostXPanelHint hintsPolygon[] = {
    ButtonNotifyHint(kCtlPolDelete, BtnPolygonUndoClickFunc),
    ChoicesHint(kCtlSketchColor, kSketchColors),
    DividerHint(kCtlSketchColor),
    DividerHint(kCtlPolDelete),
    DividerHint(kCtlPolPosition),
    EndHint(),
};

// The switch of the global "Pol" set behind a control; -1 for others.
int PolTag(uint32_t vid) {
    // Getter and setter both rely on this mapping, so a new on/off control needs an id, a row and
    // a case here, but no case of its own in the callbacks.
    switch (vid) {
        case kCtlJoin:
            return PolObjOpt::kJoin;
        case kCtlAlign:
            return PolObjOpt::kAlign;
        case kCtlShowDist:
            return PolObjOpt::kShowDist;
        case kCtlShowAng:
            return PolObjOpt::kShowAng;
        case kCtlShowId:
            return PolObjOpt::kShowId;
        default:
            return -1;
    }
}

}  // namespace PolygonPanel

HostXPanelID st_PolygonData::Panel() {
    return PanelPolygon(*this);
}

HostXPanelID PanelPolygon(st_PolygonData& data) {
    using namespace PolygonPanel;
    // Ties the record to the delete control, the same control that BtnPolygonUndoClickFunc names
    // to ChainButton.
    const HostXPanelHint attach[] = {DataHint(kCtlPolDelete, &data), EndHint()};
    return OpenView(&data, tablesPolygon.controls, tablesPolygon.data, GetPolP, SetPolygon, hintsPolygon,
                    attach);
}

void* GetPolP(void* inst, uint32_t vid) {
    using namespace PolygonPanel;
    return DrawPanelGet<st_PolygonData>(inst, vid, tablesPolygon.controls, [&](st_PolygonData& d) -> void* {
        // GetChain requires this output, but its result is not used here, because the two ids
        // passed to it are fixed.
        bool known = false;
        // The test is against 0 and not for nonzero, since -1 is the only value that means no
        // switch.
        if (const int tag = PolTag(vid); tag >= 0)
            return TagIntOut(SetTag(Opt::kPol, tag));
        switch (vid) {
            case kCtlSketchColor:
                return GetSketchColor();
            case kCtlPoint:
                return GetChain(d.Net(), kCtlPointIndex, known);
            case kCtlPolPosition:
                return GetChain(d.Net(), kCtlPosition, known);
            default:
                return nullptr;
        }
    });
}

int SetPolygon(void* inst, uint32_t vid, void* value) {
    using namespace PolygonPanel;
    return DrawPanelSet<st_PolygonData>(inst, vid, tablesPolygon.controls, nullptr, [&](st_PolygonData& d) {
        const int* iv = static_cast<const int*>(value);
        // Switches are settled first, and any nonzero input is stored as 1. The remaining branches
        // compare single ids, and an id that matches none of them changes nothing.
        if (const int tag = PolTag(vid); tag >= 0) {
            if (iv)
                WriteInt(SetTag(Opt::kPol, tag), *iv != 0 ? 1 : 0);
        } else if (vid == kCtlSketchColor) {
            if (iv)
                SetListedSketchColor(*iv);
        } else if (vid == kCtlPoint) {
            // The raw value is passed on because the two chain controls differ in type: the index
            // is an integer, the position three distances.
            SetChain(d.Net(), kCtlPointIndex, value);
        } else if (vid == kCtlPolPosition) {
            SetChain(d.Net(), kCtlPosition, value);
        }
    });
}

void BtnPolygonUndoClickFunc(HostXPanelID panel, uint32_t /*cid*/) {
    using namespace PolygonPanel;
    GuardEntry([&] { ChainButton(panel, kCtlPolDelete, false); });
}
