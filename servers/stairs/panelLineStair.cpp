// The "Line Stair" panel: the stair controls with the landings, the chain's
// side and width, the flat or solid switch and the height, the chain's
// values and buttons, and the label switches.

#include <cmath>

#include "servers/stairs/StairPanel.h"
#include "servers/stairs/StairTools.h"
#include "servers/walls/ArchPanel.h"
#include "foundation/system/EntryGuard.h"
#include "options/Opt.h"
#include "options/building/StepOpt.h"
#include "tools/sketch/net/NetTool.h"

namespace LineStairPanel {

using namespace toolpanel;
using namespace stairpanel;

// Ids of the controls this panel adds. A row in the table that has no case in this namespace, such
// as the position or the angle of a point, is left to StairGet and ChainGet for reading and to
// StairSet and ChainSet for writing.
constexpr uint32_t kCtlPlatforms = 0x8B50, kCtlSide = 0x8B51, kCtlWidth = 0x8B52, kCtlShowDist = 0x8B53,
                   kCtlShowAng = 0x8B54, kCtlShowId = 0x8B55;

const char* const kPlatforms[] = {"none", "corner", "even", "odd", nullptr};
// The three names go with the 3 passed to WriteChoiceOf in Set; a fourth side would change both.
const char* const kSides[] = {"left", "right", "center", nullptr};

// There is no geometry type row and no sides per segment row, which the arc and spiral tables
// have. The hints asked for in PanelLineStair follow from that.
constexpr PanelRow kRows[] = {
    kRowSketchColor,
    kRowSurface,
    kRowType,
    kRowReduce,
    {kCtlPlatforms, "Platforms", HOST_XCTL_CHOICE, HOST_XCTL_INTEGER},
    STAIR_STEP_ROWS,
    {kCtlSide, "Side", HOST_XCTL_CHOICE, HOST_XCTL_INTEGER},
    {kCtlWidth, "Width", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE},
    kRowDepthType,
    kRowHeight,
    kRowLocked,
    kRowAutoLock,
    kRowClose,
    kRowDelete,
    {kCtlPointIndex, "Point", HOST_XCTL_INTEGER, HOST_XCTL_INTEGER},
    kRowPosition,
    kRowDistance,
    kRowAngle,
    {kCtlShowDist, "Show Distance", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
    {kCtlShowAng, "Show Angle", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
    {kCtlShowId, "show point indexes", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
};
constexpr PanelTables kTables{kRows};

// The label switch of a control, -1 for another.
int ShowTag(uint32_t vid) {
    switch (vid) {
        case kCtlShowDist:
            return StairsOpt::kChainShowDist;
        case kCtlShowAng:
            return StairsOpt::kChainShowAng;
        case kCtlShowId:
            return StairsOpt::kChainShowId;
        default:
            return -1;
    }
}

void* Get(st_LineStairData& d, uint32_t vid) {
    NetTool& t = d.Net();
    void* out = nullptr;
    // The stair controls are asked first, then the chain. The first to claim the control settles
    // the answer, and a null in out is returned as it is.
    if (StairGet(&t, vid, out) || ChainGet(t, vid, out))
        return out;
    if (const int show = ShowTag(vid); show >= 0)
        return TagIntOut(SetTag(Opt::kStairs, show));
    switch (vid) {
        case kCtlPlatforms:
            // The landings live in the "Steps" set, unlike the label switches, which are in
            // "Stairs".
            return TagIntOut(SetTag(Opt::kSteps, StepsOpt::kPlatf));
        case kCtlSide:
            return TagIntOut(t.GetTagM(NetTool::kSide));
        case kCtlWidth: {
            // Only while the width is the option's.
            BTag* w = t.GetTagM(NetTool::kWidth);
            // When the tag is missing or does not hold plain data, the width shows no value; Set
            // refuses it under the same condition.
            return w && w->IsData() ? TagDblOut(w) : nullptr;
        }
        default:
            return nullptr;
    }
}

// Same order as Get. A false result covers an unreadable value, a failed write and a control that
// nobody claims.
bool Set(st_LineStairData& d, uint32_t vid, void* value) {
    NetTool& t = d.Net();
    bool ok = false;
    if (StairSet(&t, vid, value, ok) || ChainSet(t, vid, value, ok))
        return ok;
    int i = 0;
    double v = 0;
    if (const int show = ShowTag(vid); show >= 0)
        return IntIn(value, i) && WriteInt(SetTag(Opt::kStairs, show), i != 0);
    switch (vid) {
        case kCtlPlatforms:
            return IntIn(value, i) && WriteChoice(SetTag(Opt::kSteps, StepsOpt::kPlatf), i);
        case kCtlSide:
            // The || skips the write when the value can't be read, and either failure returns
            // before the refresh.
            if (!IntIn(value, i) || !WriteChoiceOf(t.GetTagM(NetTool::kSide), i, 3))
                return false;
            // Comes after the tag is written, since the width handle depends on the side and would
            // otherwise be refreshed for the old one.
            t.RefreshWidthHnd();
            return true;
        // A typed -120 is stored as 120. If the width is not plain data, the tests stop before the
        // value is read, and the tag keeps what it has.
        case kCtlWidth: {
            BTag* w = t.GetTagM(NetTool::kWidth);
            // A typed width is kept by its length.
            return w && w->IsData() && DblIn(value, v) && WriteDbl(w, std::abs(v));
        }
        default:
            return false;
    }
}

}  // namespace LineStairPanel

HostXPanelID PanelLineStair(st_LineStairData& data) {
    using namespace LineStairPanel;
    // Eight hints are appended to the shared ones, more than in the other stair panels, hence the
    // 32 places.
    HostXPanelHint hints[32];
    // Nothing is set in SharedRows: the geometry hints would refer to rows that this table does
    // not have.
    int n = SharedHints(hints, SharedRows{});
    hints[n++] = DividerHint(kCtlReduce);
    hints[n++] = ChoicesHint(kCtlPlatforms, kPlatforms);
    hints[n++] = ChoicesHint(kCtlSide, kSides);
    hints[n++] = ButtonHint(kCtlClose, archpanel::CloseClick);
    hints[n++] = ButtonHint(kCtlDelete, archpanel::DeleteClick);
    hints[n++] = DividerHint(kCtlDelete);
    hints[n++] = DividerHint(kCtlAngle);
    // The end entry stands in for a count, as n is not passed on, so it must follow the last real
    // hint.
    hints[n++] = EndHint();
    // The buttons find the record on "Delete".
    return OpenPanel(data, LineStairPanel::kTables.controls, LineStairPanel::kTables.data, GetLineStair,
                     SetLineStair, hints, kCtlDelete);
}

void* GetLineStair(void* inst, uint32_t vid) {
    using namespace LineStairPanel;
    // Get here is the namespace's function: it works on the record, and PanelGet does the step
    // from the host's instance to it.
    return PanelGet<st_LineStairData>(inst, vid, LineStairPanel::kTables.controls,
                                      [&](st_LineStairData& d) { return Get(d, vid); });
}

int SetLineStair(void* inst, uint32_t vid, void* value) {
    using namespace LineStairPanel;
    return PanelSet<st_LineStairData>(inst, vid, LineStairPanel::kTables.controls,
                                      [&](st_LineStairData& d) { return Set(d, vid, value); });
}
