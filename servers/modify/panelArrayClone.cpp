// The Array Clone panel: the three offsets, the clone mode, the three
// counts (kept in the option tree) and the distance labels.

#include <cstdio>

#include "foundation/system/SysIO.h"
#include "geometry/mesh/Elements.h"
#include "host/shell/ToolPanel.h"
#include "options/Opt.h"
#include "servers/modify/ModifyPanel.h"
#include "servers/modify/ModifyTools.h"
#include "tools/sketch/ArrayTool.h"

namespace ArrayPanel {

using namespace toolpanel;
using namespace modpanel;

// Lets the user type the numbers of an array clone. The values live in two places: the three
// offsets are tags of the array tool held by the tool record, while the mode, the counts and the
// label switch are tags of the option tree. The get and set functions translate a control id into
// the matching tag and leave reading, writing and refusing to the shared tag helpers. Counts take
// a path of their own, since they are limited before they are stored.
constexpr uint32_t kCtlSizeX = 0x8013, kCtlSizeY = 0x8014, kCtlDepth = 0x8015, kCtlCountX = 0x8023,
                   kCtlCountY = 0x8024, kCtlCountZ = 0x8025, kCtlMode = 0x8026, kCtlShowDist = 0x8030;

constexpr PanelRow kArrayRows[] = {
    {kCtlSizeX, "Offset X", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE},
    {kCtlSizeY, "Offset Y", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE},
    {kCtlDepth, "Offset Z", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE},
    {kCtlMode, "Clone Mode", HOST_XCTL_CHOICE, HOST_XCTL_INTEGER},
    {kCtlCountX, "Clone Count X", HOST_XCTL_INTEGER, HOST_XCTL_INTEGER},
    {kCtlCountY, "Clone Count Y", HOST_XCTL_INTEGER, HOST_XCTL_INTEGER},
    {kCtlCountZ, "Clone Count Z", HOST_XCTL_INTEGER, HOST_XCTL_INTEGER},
    {kCtlShowDist, "Show Distance", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
};
constexpr PanelTables kArrayTables{kArrayRows};

// The sketcher's tag of an offset control.
int SizeTag(uint32_t vid) {
    // Z uses the depth tag of CsTool, while X and Y are tags of ArrayTool. Ids other than X and Y
    // end at the depth, so only the three offset controls may be passed.
    return vid == kCtlSizeX   ? int(ArrayTool::kSizeX)
           : vid == kCtlSizeY ? int(ArrayTool::kSizeY)
                              : int(CsTool::kDepth);
}

// Gives the option's id in the tree, not the tag itself. As with the offsets, an id that is
// neither X nor Y is taken as Z.
int CountTag(uint32_t vid) {
    return vid == kCtlCountX   ? Opt::kArrayCloneCountX
           : vid == kCtlCountY ? Opt::kArrayCloneCountY
                               : Opt::kArrayCloneCountZ;
}

// A typed count: below 0 it is 0; past the copy limit it is cut back, and
// the user is told.
bool SetCount(uint32_t vid, const void* value) {
    int v = 0;
    if (!IntIn(value, v))
        return false;
    // The limit is applied to the one count being typed, without regard to the other two.
    if (v > Elements::kMaxCopies) {
        v = Elements::kMaxCopies;
        char text[64];
        std::snprintf(text, sizeof text, "Clone Count cut back to %d!", v);
        // Without a system object the count is still cut, only the message is left out.
        if (SysIO* sys = SysM())
            sys->MessageInfo(text, nullptr);
    }
    // A typed -3 is stored as 0, while 0 itself is accepted.
    return WriteInt(TreeTag(CountTag(vid)), v < 0 ? 0 : v);
}

}  // namespace ArrayPanel

HostXPanelID PanelArrayClone(st_ArrayCloneData& data) {
    using namespace ArrayPanel;
    const HostXPanelHint hints[] = {ChoicesHint(kCtlMode, kSegFullItems), DividerHint(kCtlDepth),
                                    DividerHint(kCtlCountZ), EndHint()};
    return OpenPanel(data, kArrayTables.controls, kArrayTables.data, GetArray, SetArray, hints);
}

void* GetArray(void* inst, uint32_t vid) {
    using namespace ArrayPanel;
    // The return type is spelled out because the branches give pointers to double, pointers to int
    // and a plain null, from which no common type could be deduced.
    return PanelGet<st_ArrayCloneData>(inst, vid, kArrayTables.controls, [&](st_ArrayCloneData& d) -> void* {
        switch (vid) {
            case kCtlSizeX:
            case kCtlSizeY:
            case kCtlDepth:
                return TagDblOut(d.Arr().GetTagM(SizeTag(vid)));
            case kCtlMode:
                return TagIntOut(TreeTag(Opt::kModifySegFull));
            case kCtlCountX:
            case kCtlCountY:
            case kCtlCountZ:
                return TagIntOut(TreeTag(CountTag(vid)));
            case kCtlShowDist:
                return TagIntOut(TreeTag(Opt::kArrayCloneShowDist));
            default:
                return nullptr;
        }
    });
}

int SetArray(void* inst, uint32_t vid, void* value) {
    using namespace ArrayPanel;
    return PanelSet<st_ArrayCloneData>(inst, vid, kArrayTables.controls, [&](st_ArrayCloneData& d) {
        double v = 0;
        int i = 0;
        switch (vid) {
            case kCtlSizeX:
            case kCtlSizeY:
            case kCtlDepth:
                // The write comes second, so an unreadable value leaves the offset alone.
                return DblIn(value, v) && WriteDbl(d.Arr().GetTagM(SizeTag(vid)), v);
            case kCtlMode:
                return CloneModeSet(value);
            case kCtlCountX:
            case kCtlCountY:
            case kCtlCountZ:
                return SetCount(vid, value);
            case kCtlShowDist:
                // Any non-zero value is stored as 1.
                return IntIn(value, i) && WriteInt(TreeTag(Opt::kArrayCloneShowDist), i != 0 ? 1 : 0);
            default:
                return false;
        }
    });
}
