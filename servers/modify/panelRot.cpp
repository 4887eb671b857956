// The Rotate and Radial Clone panels (one get and set, by the record's
// kind): the angle, the clone switch (Rotate) or the depth (Radial Clone),
// the clone count and mode, and the angle label.

#include "host/shell/ToolPanel.h"
#include "options/drawing/ModifyOpt.h"
#include "servers/modify/ModifyPanel.h"
#include "servers/modify/ModifyTools.h"
#include "tools/sketch/AngleTool.h"

namespace RotPanel {

using namespace toolpanel;
using namespace modpanel;

// Serves two panels through one getter and setter, so ids are reused between them: 0x8003 is the
// clone count on Rotate but the depth on Radial Clone. GetRot and SetRot therefore ask the record
// for its kind first, then take the table and the switch of that kind. Only the angle has the same
// id in both. The angle, depth type and depth live in the tool's tags, while the label switch is
// one option both panels share.
constexpr uint32_t kCtlTurn = 0x8001;
// Rotate.
constexpr uint32_t kCtlCloned = 0x8002, kCtlRotCount = 0x8003, kCtlRotMode = 0x8004, kCtlRotShow = 0x8005;
// Radial Clone.
constexpr uint32_t kCtlDepthType = 0x8002, kCtlDepth = 0x8003, kCtlCount = 0x8005, kCtlMode = 0x8006,
                   kCtlShow = 0x8007;

constexpr PanelRow kRowAngle{kCtlTurn, "Angle", HOST_XCTL_ANGLE, HOST_XCTL_ANGLE};

constexpr PanelRow kRotRows[] = {
    kRowAngle,
    {kCtlCloned, "Cloned <ShiftKey>", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
    {kCtlRotCount, "Clone Count", HOST_XCTL_INTEGER, HOST_XCTL_INTEGER},
    {kCtlRotMode, "Clone Mode", HOST_XCTL_CHOICE, HOST_XCTL_INTEGER},
    {kCtlRotShow, "Show Angle", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
};
constexpr PanelTables kRotTables{kRotRows};

// A row added here also needs a case in RadialGet and RadialSet; without one their default
// branches give no value and refuse the write.
constexpr PanelRow kRadialRows[] = {
    kRowAngle,
    {kCtlDepthType, "", HOST_XCTL_CHOICE, HOST_XCTL_INTEGER},
    {kCtlDepth, "Depth", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE},
    {kCtlCount, "Clone Count", HOST_XCTL_INTEGER, HOST_XCTL_INTEGER},
    {kCtlMode, "Clone Mode", HOST_XCTL_CHOICE, HOST_XCTL_INTEGER},
    {kCtlShow, "Show Angle", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
};
constexpr PanelTables kRadialTables{kRadialRows};

// The position is the stored value: RadialGet compares with 1 for "3D", and RadialSet passes 2 as
// the number of items. A new item or another order has to change both. The null ends the list.
const char* const kDepthTypes[] = {"2D", "3D", nullptr};

// The untyped pointer goes back to the base LwToolRecord before the downcast, because a direct
// cast to st_RotData would skip any base offset. Nothing is checked at run time, so the record
// must be an st_RotData. Null counts as Rotate.
bool IsRadial(void* inst) {
    const auto* d = inst ? static_cast<const st_RotData*>(static_cast<LwToolRecord*>(inst)) : nullptr;
    return d && d->IsRadial();
}

void* RotGet(AngleTool& t, uint32_t vid) {
    switch (vid) {
        case kCtlTurn:
            return TagDblOut(t.GetTagM(AngleTool::kAngle));
        case kCtlCloned:
            return ClonedGet(t);
        case kCtlRotCount:
            return CloneCountGet(t);
        case kCtlRotMode:
            return CloneModeGet(t);
        case kCtlRotShow:
            return ModifySwitchGet(ModifyOpt::kRotShowAng);
        default:
            return nullptr;
    }
}

void* RadialGet(AngleTool& t, uint32_t vid) {
    switch (vid) {
        case kCtlTurn:
            return TagDblOut(t.GetTagM(AngleTool::kAngle));
        case kCtlDepthType:
            return TagIntOut(t.GetTagM(CsTool::kDepthType));
        case kCtlDepth:
            // The depth has a value only while the type is 1 ("3D"); in "2D" the control gets null
            // and shows nothing.
            return t.GetTag(CsTool::kDepthType)->Int() == 1 ? TagDblOut(t.GetTagM(CsTool::kDepth)) : nullptr;
        case kCtlCount:
            return CloneCountGet(t);
        case kCtlMode:
            return CloneModeGet(t);
        case kCtlShow:
            return ModifySwitchGet(ModifyOpt::kRotShowAng);
        default:
            return nullptr;
    }
}

bool RotSet(AngleTool& t, uint32_t vid, const void* value) {
    double v = 0;
    switch (vid) {
        case kCtlTurn:
            // The write runs only if the value could be read; otherwise the false result makes
            // SetRot report a refusal.
            return DblIn(value, v) && WriteDbl(t.GetTagM(AngleTool::kAngle), v);
        case kCtlCloned:
            return ClonedSet(t, value);
        case kCtlRotCount:
            return CloneCountSet(t, value);
        case kCtlRotMode:
            // The mode takes no tool because it is kept in the option tree, not in the record: a
            // choice made here also holds for the Move panel. It is stored modulo its two items,
            // so 3 becomes 1.
            return CloneModeSet(value);
        case kCtlRotShow:
            return ModifySwitchSet(ModifyOpt::kRotShowAng, value);
        default:
            return false;
    }
}

bool RadialSet(AngleTool& t, uint32_t vid, const void* value) {
    double v = 0;
    int i = 0;
    switch (vid) {
        case kCtlTurn:
            return DblIn(value, v) && WriteDbl(t.GetTagM(AngleTool::kAngle), v);
        case kCtlDepthType:
            // Stored modulo 2: a typed 3 becomes 1, "3D", and the depth control then has a value.
            return IntIn(value, i) && WriteChoiceOf(t.GetTagM(CsTool::kDepthType), i, 2);
        case kCtlDepth:
            return DblIn(value, v) && WriteDbl(t.GetTagM(CsTool::kDepth), v);
        case kCtlCount:
            return CloneCountSet(t, value);
        case kCtlMode:
            return CloneModeSet(value);
        case kCtlShow:
            return ModifySwitchSet(ModifyOpt::kRotShowAng, value);
        default:
            return false;
    }
}

}  // namespace RotPanel

HostXPanelID PanelRot(st_RotData& data) {
    using namespace RotPanel;
    // Hints name controls by id, so they must use this panel's constants: the clone mode is 0x8004
    // here and 0x8006 on Radial Clone. EndHint closes the list and stays last.
    const HostXPanelHint hints[] = {ChoicesHint(kCtlRotMode, kSegFullItems), DividerHint(kCtlTurn),
                                    DividerHint(kCtlRotMode), EndHint()};
    return OpenPanel(data, kRotTables.controls, kRotTables.data, GetRot, SetRot, hints);
}

HostXPanelID PanelRadialClone(st_RotData& data) {
    using namespace RotPanel;
    const HostXPanelHint hints[] = {ChoicesHint(kCtlDepthType, kDepthTypes),
                                    ChoicesHint(kCtlMode, kSegFullItems), DividerHint(kCtlDepth),
                                    DividerHint(kCtlMode), EndHint()};
    return OpenPanel(data, kRadialTables.controls, kRadialTables.data, GetRot, SetRot, hints);
}

void* GetRot(void* inst, uint32_t vid) {
    using namespace RotPanel;
    // Read once and used for both the table and the getter, so an id is looked up and answered for
    // the same panel.
    const bool radial = IsRadial(inst);
    return PanelGet<st_RotData>(
        inst, vid, radial ? kRadialTables.controls : kRotTables.controls,
        [&](st_RotData& d) { return radial ? RadialGet(d.Ang(), vid) : RotGet(d.Ang(), vid); });
}

int SetRot(void* inst, uint32_t vid, void* value) {
    using namespace RotPanel;
    // As in GetRot, the table and the setter must agree: 0x8002 would otherwise write the depth
    // type where the clone switch was meant.
    const bool radial = IsRadial(inst);
    return PanelSet<st_RotData>(
        inst, vid, radial ? kRadialTables.controls : kRotTables.controls,
        [&](st_RotData& d) { return radial ? RadialSet(d.Ang(), vid, value) : RotSet(d.Ang(), vid, value); });
}
