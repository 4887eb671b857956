// The "Arc Stair" and "Spiral Stair" panels: the stair controls with the
// geometry type and the sides per segment, the sketch's own sizes, the flat
// or solid switch, the height and the two label switches.

#include <iterator>

#include "servers/stairs/StairPanel.h"
#include "servers/stairs/StairTools.h"
#include "options/Opt.h"
#include "options/drawing/SketchOpt.h"
#include "options/building/StepOpt.h"
#include "tools/sketch/AngleTool.h"
#include "tools/sketch/ArcTool.h"

namespace CurvedStairPanel {

using namespace toolpanel;
using namespace stairpanel;

// A control id ties a row of a panel's table to its hint, to the case that reads it and to the
// case that writes it, so a new control needs an id here, a row, and an answer in both the getter
// and the setter. The arc and the spiral share this set: kCtlMode has a row in the arc table alone
// and kCtlInner in the spiral table alone, while the other four have rows in both.
constexpr uint32_t kCtlMode = 0x8B60, kCtlRadius = 0x8B61, kCtlSweep = 0x8B62, kCtlInner = 0x8B63,
                   kCtlShowDim = 0x8B64, kCtlShowAng = 0x8B65;

// Names for the arc's "Mode" row, which the spiral table lacks. The null closes the list, so a new
// name goes before it.
const char* const kArcModes[] = {"3point", "tangent", "angle", nullptr};

// Both tables use these two rows, but the option behind each differs by panel; ShowTag picks it.
constexpr PanelRow kRowShowDim{kCtlShowDim, "Show Dimension", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER};
constexpr PanelRow kRowShowAng{kCtlShowAng, "Show Angle", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER};

// Rows that open both tables. An array can't be spliced into another initializer list, so they are
// a macro, undefined again after the second table. A row added here lengthens both tables alike
// and keeps their sizes equal.
#define CURVED_STAIR_FIRST_ROWS \
    kRowSketchColor, kRowSurface, kRowGeometryType, kRowReduce, kRowSidesPerSeg, kRowType, STAIR_STEP_ROWS

// Between the shared first rows and kRowDepthType stand the arc's own three: mode, radius and
// angle. The spiral has three in the same place, which is what makes the two tables equally long.
constexpr PanelRow kArcRows[] = {
    CURVED_STAIR_FIRST_ROWS,
    {kCtlMode, "Mode", HOST_XCTL_CHOICE, HOST_XCTL_INTEGER},
    {kCtlRadius, "Radius", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE},
    {kCtlSweep, "Angle", HOST_XCTL_ANGLE, HOST_XCTL_ANGLE},
    kRowDepthType,
    kRowHeight,
    kRowShowDim,
    kRowShowAng,
};
// "Inner Radius" is a percent row and not a distance: its value is the angle tool's scale, while
// "Outer Radius" is a real length.
constexpr PanelRow kSpiralRows[] = {
    CURVED_STAIR_FIRST_ROWS,
    {kCtlSweep, "Angle", HOST_XCTL_ANGLE, HOST_XCTL_ANGLE},
    {kCtlRadius, "Outer Radius", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE},
    {kCtlInner, "Inner Radius", HOST_XCTL_PERCENT, HOST_XCTL_PERCENT},
    kRowDepthType,
    kRowHeight,
    kRowShowDim,
    kRowShowAng,
};
#undef CURVED_STAIR_FIRST_ROWS
// The row count is deduced from the array and becomes part of the type. As both arrays have the
// same length, both tables have the same type, and Open can take either.
constexpr PanelTables kArcTables{kArcRows};
constexpr PanelTables kSpiralTables{kSpiralRows};

// The two label switches of "Stairs" of a panel, keyed by control.
struct ShowTags {
    int dim, ang;
};
// The same two ids lead to separate options, so turning off the arc's dimension label leaves the
// spiral's as it was.
constexpr ShowTags kArcShow{StairsOpt::kArcShowDim, StairsOpt::kArcShowAng};
constexpr ShowTags kSpiralShow{StairsOpt::kSpiralShowDim, StairsOpt::kSpiralShowAng};

// The result is -1 for a control that is no label switch, and callers test for tag >= 0, so a tag
// numbered 0 would still count. With kSpiralShow, 0x8B64 gives kSpiralShowDim and 0x8B60 gives -1.
int ShowTag(const ShowTags& show, uint32_t vid) {
    return vid == kCtlShowDim ? show.dim : vid == kCtlShowAng ? show.ang : -1;
}

// The shared controls and the label switches: true when vid is one.
bool CommonGet(CsTool& t, const ShowTags& show, uint32_t vid, void*& out) {
    // When StairGet claims the control, its answer in out stands, even a null one, and the label
    // switches are not looked at.
    if (StairGet(&t, vid, out))
        return true;
    const int tag = ShowTag(show, vid);
    // For a control that is neither, out is reset to null and the result is false, which sends the
    // caller on to its own cases.
    out = tag >= 0 ? TagIntOut(SetTag(Opt::kStairs, tag)) : nullptr;
    return tag >= 0;
}

// Gives two answers: the result says whether the control belongs here, ok whether the write
// succeeded. A label switch with an unreadable value returns true with ok false, so the caller
// stops and reports the failure instead of trying its own cases.
bool CommonSet(CsTool& t, const ShowTags& show, uint32_t vid, void* value, bool& ok) {
    if (StairSet(&t, vid, value, ok))
        return true;
    const int tag = ShowTag(show, vid);
    int i = 0;
    // The order matters: with a tag of -1 the chain ends before SetTag is asked for it, and an
    // unreadable value ends it before anything is written. A switch is stored as 0 or 1, so a 5
    // from the host becomes 1.
    ok = tag >= 0 && IntIn(value, i) && WriteInt(SetTag(Opt::kStairs, tag), i != 0);
    return tag >= 0;
}

// The tables parameter is spelled with the arc's row count, yet the spiral's tables come through
// here too; the static_assert below the namespace keeps that valid.
HostXPanelID Open(StairToolRecord& data, const PanelTables<std::size(kArcRows)>& tables,
                  HostXPanelGetFunc* get, HostXPanelSetFunc* set, bool arc) {
    // SharedHints fills the array from the start and returns how many it wrote; the rest is
    // appended at n. The shared hints and up to three more must fit in the 24 places, so enlarge
    // the array when adding many.
    HostXPanelHint hints[24];
    int n = SharedHints(hints, SharedRows{.geometry = true});
    hints[n++] = DividerHint(kCtlSidesPerSeg);
    if (arc)
        hints[n++] = ChoicesHint(kCtlMode, kArcModes);
    // Has to stay last: n is not passed to OpenPanel, so this entry marks where the filled part of
    // the array stops.
    hints[n++] = EndHint();
    return OpenPanel(data, tables.controls, tables.data, get, set, hints);
}

// Null when the tool has no size object. Reading hands the result to TagDblOut and writing hands
// it to WriteDbl, so both go through the same tag.
Tag* ArcSizeTag(ArcTool& t, int i) {
    ArcToolSize* s = t.SizeM();
    return s ? s->GetTagTM(i) : nullptr;
}

// A size written; the arc follows at its refresh.
bool SetArcSize(ArcTool& t, int i, const void* value) {
    // Has no starting value: DblIn fills it, and the || below returns before v is used when DblIn
    // fails.
    double v;
    if (!DblIn(value, v) || !WriteDbl(ArcSizeTag(t, i), v))
        return false;
    // Reached after a successful write. A rejected value leaves the tool unmarked, so nothing is
    // redone for it.
    t.Dirty();
    return true;
}

// The spiral's counterpart of SetArcSize. The tag comes straight from the angle tool, without a
// size object in between, and the result is that of the write.
bool SetAngleTag(AngleTool& t, int i, const void* value) {
    double v;
    return DblIn(value, v) && WriteDbl(t.GetTagTM(i), v);
}

}  // namespace CurvedStairPanel

// Open is declared with the arc's row count but also takes the spiral's tables. A row added to one
// table alone stops the build here, with a clearer message than a type mismatch in the call.
static_assert(std::size(CurvedStairPanel::kArcRows) == std::size(CurvedStairPanel::kSpiralRows));

HostXPanelID PanelArcStair(st_ArcStairData& data) {
    using namespace CurvedStairPanel;
    // The final true adds the list of mode names, which belongs to a row that the arc table has.
    return Open(data, CurvedStairPanel::kArcTables, GetArcStair, SetArcStair, true);
}

// PanelGet is given the instance and the table's control ids, and the lambda answers for the
// record it receives. A null answer means that the control has no value to show.
void* GetArcStair(void* inst, uint32_t vid) {
    using namespace CurvedStairPanel;
    return PanelGet<st_ArcStairData>(inst, vid, CurvedStairPanel::kArcTables.controls,
                                     [&](st_ArcStairData& d) -> void* {
                                         ArcTool& t = d.Arc();
                                         void* out = nullptr;
                                         // Asked before the arc's own cases. Once a control is
                                         // claimed the lambda returns, even if out is null.
                                         if (CommonGet(t, kArcShow, vid, out))
                                             return out;
                                         switch (vid) {
                                             case kCtlMode:
                                                 // The mode is read from the tool itself, whereas the
                                                 // radius and the angle below come from the tags of
                                                 // its size object, the ones that SetArcSize writes.
                                                 return IntOut(t.Mode());
                                             case kCtlRadius:
                                                 return TagDblOut(ArcSizeTag(t, ArcToolSize::kRadius));
                                             case kCtlSweep:
                                                 return TagDblOut(ArcSizeTag(t, ArcToolSize::kAngle));
                                             default:
                                                 return nullptr;
                                         }
                                     });
}

// Mirrors GetArcStair case by case. The lambda's result says whether the value was taken: false
// covers an unreadable value, a failed write and an unknown control.
int SetArcStair(void* inst, uint32_t vid, void* value) {
    using namespace CurvedStairPanel;
    return PanelSet<st_ArcStairData>(inst, vid, CurvedStairPanel::kArcTables.controls,
                                     [&](st_ArcStairData& d) {
                                         ArcTool& t = d.Arc();
                                         bool ok = false;
                                         if (CommonSet(t, kArcShow, vid, value, ok))
                                             return ok;
                                         int i = 0;
                                         switch (vid) {
                                             case kCtlMode:
                                                 if (!IntIn(value, i))
                                                     return false;
                                                 // The mode goes through the tool's own call and not
                                                 // through a tag write, matching the read through
                                                 // Mode().
                                                 t.ChangeMode(i);
                                                 return true;
                                             case kCtlRadius:
                                                 return SetArcSize(t, ArcToolSize::kRadius, value);
                                             case kCtlSweep:
                                                 return SetArcSize(t, ArcToolSize::kAngle, value);
                                             default:
                                                 return false;
                                         }
                                     });
}

HostXPanelID PanelSpiralStair(st_SpiralStairData& data) {
    using namespace CurvedStairPanel;
    // The final false leaves out the mode names, as the spiral table has no row for them.
    return Open(data, CurvedStairPanel::kSpiralTables, GetSpiralStair, SetSpiralStair, false);
}

// The values come from the angle tool's accessors, while SetSpiralStair writes the tags kAngle,
// kRadius and kScale. A new size needs both sides.
void* GetSpiralStair(void* inst, uint32_t vid) {
    using namespace CurvedStairPanel;
    return PanelGet<st_SpiralStairData>(inst, vid, CurvedStairPanel::kSpiralTables.controls,
                                        [&](st_SpiralStairData& d) -> void* {
                                            AngleTool& t = d.Angle();
                                            void* out = nullptr;
                                            if (CommonGet(t, kSpiralShow, vid, out))
                                                return out;
                                            switch (vid) {
                                                case kCtlSweep:
                                                    return DblOut(t.Angle());
                                                case kCtlRadius:
                                                    return DblOut(t.Radius());
                                                case kCtlInner:
                                                    return DblOut(t.Scale());
                                                default:
                                                    return nullptr;
                                            }
                                        });
}

int SetSpiralStair(void* inst, uint32_t vid, void* value) {
    using namespace CurvedStairPanel;
    return PanelSet<st_SpiralStairData>(inst, vid, CurvedStairPanel::kSpiralTables.controls,
                                        [&](st_SpiralStairData& d) {
                                            AngleTool& t = d.Angle();
                                            bool ok = false;
                                            // kSpiralShow makes the shared code write the spiral's
                                            // label options; with kArcShow this panel would switch
                                            // the arc's labels.
                                            if (CommonSet(t, kSpiralShow, vid, value, ok))
                                                return ok;
                                            switch (vid) {
                                                case kCtlSweep:
                                                    return SetAngleTag(t, AngleTool::kAngle, value);
                                                case kCtlRadius:
                                                    return SetAngleTag(t, AngleTool::kRadius, value);
                                                // The inner radius is stored as the tool's scale, so
                                                // the value from the percent row goes to kScale and
                                                // leaves the outer radius tag alone.
                                                case kCtlInner:
                                                    return SetAngleTag(t, AngleTool::kScale, value);
                                                default:
                                                    return false;
                                            }
                                        });
}
