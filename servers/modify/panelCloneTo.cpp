// The five Clone To panels over one row table: each row names the panels
// that show it and what it reads and writes, so a control shared by several
// panels is one row, and the get and set functions are one pair over the
// rows' meanings.

#include <cmath>
#include <cstddef>

#include "host/adapters/LwPanelCallbacks.h"
#include "host/shell/ToolPanel.h"
#include "modify/clone/CloneKinds.h"
#include "options/OptLeg.h"
#include "options/drawing/CloneOpt.h"
#include "servers/modify/CloneToTools.h"
#include "servers/modify/ModifyShared.h"
#include "servers/walls/LibPanel.h"
#include "tools/framework/EditTool.h"
#include "tools/sketch/AngleTool.h"
#include "tools/sketch/ArrayTool.h"
#include "tools/sketch/TagValues.h"
#include "tools/sketch/net/NetTool.h"

namespace CloneToPanel {

using namespace toolpanel;

// What a row reads and writes.
enum Ctl : int {
    // Serves five panels from one table of rows. A host callback enters GetAny or SetAny, which
    // take the panel's kind from the tool record; RowOf turns the kind and the control id into a
    // row, and the row's meaning from this enum leads to a tag. That tag belongs to the sketch
    // tool, to one of the clone's option sets or to the clone itself, while library rows go to the
    // library panel. Shows decides which rows have a value at the moment. After an accepted value
    // the clone is refreshed, and PanelCloneTo opens the panel from the same table.
    kSource,
    kViewport,
    kPivotX,
    kPivotY,
    kPivotZ,
    kSrcScale,
    kLibType,
    kInstances,
    kThumb,
    kShape,
    kFolder,
    kRows,
    kRadius,
    kAngle,
    kAngleSeg,
    kDepthType,
    kDepth,
    kSpiral,
    // This and the next row show a value only while "Spiral" is on.
    kRadiusEnd,
    kRadScaleEnd,
    // The rail rows serve both Radial and Line. The host ids differ, 0x8020 against 0x8011 for the
    // spacing, but the meaning and the tag behind it are the same.
    kRailSpacing,
    kRailPriority,
    kRailScaling,
    kRailCount,
    kRailGap,
    kRailAlign,
    kSizeX,
    kSizeY,
    kSizeZ,
    // The array keeps its spacing options in its own data set, so it needs meanings apart from the
    // rail ones although the labels agree.
    kArrSpacing,
    kArrPriority,
    kArrScaling,
    kCountX,
    kCountY,
    kCountZ,
    kGapX,
    kGapY,
    kGapZ,
    kDriftX,
    kZipper,
    kRotHnd,
    // The two random values of Clone To Point lie in its data set and do not depend on the
    // "Random" switch, which that panel lacks.
    kPtRandRot,
    kPtRandScale,
    kLineMode,
    kLocked,
    kClose,
    kDelete,
    kLineScaleEnd,
    // The one option row whose tag sits directly in the clone object instead of in an option set.
    kAreaCut,
    kCountMode,
    kSprayCount,
    kSprayRandRot,
    kSprayRandScale,
    kRandom,
    kRandPos,
    kRandRot,
    kRandScale,
    kColl,
    kCollRatio,
    kCollSelf,
    kCollScene,
};

// The panels, by the kind of their record.
constexpr unsigned kR = 1u << st_CloneToData::kRadial, kA = 1u << st_CloneToData::kArray,
                   kP = 1u << st_CloneToData::kPoint, kL = 1u << st_CloneToData::kLine,
                   kS = 1u << st_CloneToData::kSurface, kAll = kR | kA | kP | kL | kS;

// The order is the stored value: Parts::Lib tests for 1, which is "Lib".
const char* const kSourceItems[] = {"Scene", "Lib", nullptr};
const char* const kViewItems[] = {"Right", "Top", "Front", "Left", "Bottom", "Back", nullptr};
const char* const kLibTypeItems[] = {"1D", "2D", "3D", nullptr};
const char* const kDepthItems[] = {"2D", "3D", nullptr};
// "Bound" is 1 here and "Spacing" is 1 in the next list; Parts::Gap tests for exactly this pair,
// so neither list can be reordered alone.
const char* const kSpacingItems[] = {"Pivot", "Bound", nullptr};
const char* const kPriorityItems[] = {"Count", "Spacing", nullptr};
const char* const kAlignItems[] = {"Rail", "Ucs", nullptr};
const char* const kModeItems[] = {"Line", "Curve", "Spline", nullptr};
const char* const kCountModeItems[] = {"absolute", "per sq.unit", nullptr};
const char* const kCollItems[] = {"Off", "Bubb", "Box", "Cyl", nullptr};
const char* const kNoneDelItems[] = {"None", "Del", nullptr};

// A row: the control, its meaning, the panels showing it, its items (a
// choice) and whether a divider follows it.
struct CloneToRow {
    PanelRow row;
    Ctl ctl;
    // One bit for each kind, 1u << kind, so a row can be on several panels at once.
    unsigned panels;
    // Null also for the "Shape" and "Library" popups, whose hints come from the library browser.
    const char* const* items = nullptr;
    bool divider = false;
};

// The trailing arguments are the items and the divider. When both are left out the list ends in a
// comma, which an initializer allows, and the defaults of CloneToRow apply.
#define CLONE_ROW(id, label, ctlKind, dataKind, ctl, panels, ...) \
    { {id, label, ctlKind, dataKind}, ctl, panels, __VA_ARGS__ }
constexpr const char* kI = HOST_XCTL_INTEGER;

// clang-format off
constexpr CloneToRow kCloneToRows[] = {
    // The source block, on every panel.
    CLONE_ROW(0x8100, "Source", HOST_XCTL_CHOICE, kI, kSource, kAll, kSourceItems),
    CLONE_ROW(0x8403, "Source Viewport", HOST_XCTL_POPUP, kI, kViewport, kAll, kViewItems),
    CLONE_ROW(0x8102, "Pivot X", HOST_XCTL_PERCENT, HOST_XCTL_PERCENT, kPivotX, kAll),
    CLONE_ROW(0x8103, "Pivot Y", HOST_XCTL_PERCENT, HOST_XCTL_PERCENT, kPivotY, kAll),
    CLONE_ROW(0x8104, "Pivot Z", HOST_XCTL_PERCENT, HOST_XCTL_PERCENT, kPivotZ, kAll),
    CLONE_ROW(0x8105, "Scale", HOST_XCTL_PERCENT, HOST_XCTL_PERCENT, kSrcScale, kAll),
    CLONE_ROW(0x8106, "Lib Type", HOST_XCTL_CHOICE, kI, kLibType, kAll, kLibTypeItems),
    CLONE_ROW(0x8107, "Instances", HOST_XCTL_BOOLEAN, kI, kInstances, kAll),
    CLONE_ROW(0x8510, "dThumbnail", HOST_XCTL_THUMBNAIL, HOST_XCTL_THUMBNAIL, kThumb, kAll),
    CLONE_ROW(0x8512, "Shape", HOST_XCTL_POPUP, kI, kShape, kAll),
    CLONE_ROW(0x8520, "Library", HOST_XCTL_POPUP, kI, kFolder, kAll),
    CLONE_ROW(0x8530, "preview rows", kI, kI, kRows, kAll, nullptr, true),
    // Clone To Radial.
    CLONE_ROW(0x8014, "Radius", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE, kRadius, kR),
    CLONE_ROW(0x8015, "Angle", HOST_XCTL_ANGLE, HOST_XCTL_ANGLE, kAngle, kR),
    CLONE_ROW(0x8016, "Angle Segment", HOST_XCTL_ANGLE, HOST_XCTL_ANGLE, kAngleSeg, kR),
    CLONE_ROW(0x8017, "", HOST_XCTL_CHOICE, kI, kDepthType, kR, kDepthItems),
    CLONE_ROW(0x8019, "Depth", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE, kDepth, kR),
    CLONE_ROW(0x801A, "Spiral", HOST_XCTL_BOOLEAN, kI, kSpiral, kR),
    CLONE_ROW(0x801B, "Radius End", HOST_XCTL_PERCENT, HOST_XCTL_PERCENT, kRadiusEnd, kR),
    CLONE_ROW(0x801C, "Scale End", HOST_XCTL_PERCENT, HOST_XCTL_PERCENT, kRadScaleEnd, kR, nullptr, true),
    CLONE_ROW(0x8020, "Spacing", HOST_XCTL_CHOICE, kI, kRailSpacing, kR, kSpacingItems),
    CLONE_ROW(0x8021, "Priority", HOST_XCTL_CHOICE, kI, kRailPriority, kR, kPriorityItems),
    CLONE_ROW(0x8022, "Clone Scaling", HOST_XCTL_BOOLEAN, kI, kRailScaling, kR),
    CLONE_ROW(0x8023, "Count", kI, kI, kRailCount, kR),
    CLONE_ROW(0x8024, "Gap", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE, kRailGap, kR),
    CLONE_ROW(0x8025, "Align", HOST_XCTL_CHOICE, kI, kRailAlign, kR, kAlignItems, true),
    // Clone To Array.
    CLONE_ROW(0x8013, "Size X", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE, kSizeX, kA),
    CLONE_ROW(0x8014, "Size Y", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE, kSizeY, kA),
    CLONE_ROW(0x8015, "Size Z", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE, kSizeZ, kA, nullptr, true),
    CLONE_ROW(0x8020, "Spacing", HOST_XCTL_CHOICE, kI, kArrSpacing, kA, kSpacingItems),
    CLONE_ROW(0x8021, "Priority", HOST_XCTL_CHOICE, kI, kArrPriority, kA, kPriorityItems),
    CLONE_ROW(0x8022, "Clone Scaling", HOST_XCTL_BOOLEAN, kI, kArrScaling, kA),
    CLONE_ROW(0x8023, "Count X", kI, kI, kCountX, kA),
    CLONE_ROW(0x8024, "Count Y", kI, kI, kCountY, kA),
    CLONE_ROW(0x8025, "Count Z", kI, kI, kCountZ, kA),
    CLONE_ROW(0x8028, "Gap X", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE, kGapX, kA),
    CLONE_ROW(0x8029, "Gap Y", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE, kGapY, kA),
    CLONE_ROW(0x802A, "Gap Z", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE, kGapZ, kA),
    CLONE_ROW(0x802B, "Drift X", HOST_XCTL_PERCENT, HOST_XCTL_PERCENT, kDriftX, kA),
    CLONE_ROW(0x802C, "Zipper", HOST_XCTL_BOOLEAN, kI, kZipper, kA, nullptr, true),
    // Clone To Point.
    CLONE_ROW(0x8000, "Rotate Handle", HOST_XCTL_BOOLEAN, kI, kRotHnd, kP, nullptr, true),
    CLONE_ROW(0x8504, "Rand Rotate", HOST_XCTL_ANGLE, HOST_XCTL_ANGLE, kPtRandRot, kP),
    CLONE_ROW(0x8505, "Rand Scale", HOST_XCTL_PERCENT, HOST_XCTL_PERCENT, kPtRandScale, kP, nullptr, true),
    // Clone To Line.
    CLONE_ROW(0x8010, "Mode", HOST_XCTL_CHOICE, kI, kLineMode, kL, kModeItems),
    CLONE_ROW(0x8000, "Locked", HOST_XCTL_BOOLEAN, kI, kLocked, kL),
    CLONE_ROW(0x8001, "Close", HOST_XCTL_BUTTON, kI, kClose, kL),
    CLONE_ROW(0x8002, "Delete", HOST_XCTL_BUTTON, kI, kDelete, kL),
    CLONE_ROW(0x8003, "Scale End", HOST_XCTL_PERCENT, HOST_XCTL_PERCENT, kLineScaleEnd, kL, nullptr, true),
    CLONE_ROW(0x8011, "Spacing", HOST_XCTL_CHOICE, kI, kRailSpacing, kL, kSpacingItems),
    CLONE_ROW(0x8012, "Priority", HOST_XCTL_CHOICE, kI, kRailPriority, kL, kPriorityItems),
    CLONE_ROW(0x8013, "Clone Scaling", HOST_XCTL_BOOLEAN, kI, kRailScaling, kL),
    CLONE_ROW(0x8014, "Count", kI, kI, kRailCount, kL),
    CLONE_ROW(0x8015, "Gap", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE, kRailGap, kL),
    CLONE_ROW(0x8016, "Align", HOST_XCTL_CHOICE, kI, kRailAlign, kL, kAlignItems, true),
    // Clone To Surface.
    CLONE_ROW(0x8000, "Area Cut", HOST_XCTL_BOOLEAN, kI, kAreaCut, kS),
    CLONE_ROW(0x8001, "Count Mode", HOST_XCTL_CHOICE, kI, kCountMode, kS, kCountModeItems),
    CLONE_ROW(0x8002, "Count", kI, kI, kSprayCount, kS),
    CLONE_ROW(0x8003, "Rand Rotate", HOST_XCTL_BOOLEAN, kI, kSprayRandRot, kS),
    CLONE_ROW(0x8004, "Rand Scale", HOST_XCTL_PERCENT, HOST_XCTL_PERCENT, kSprayRandScale, kS, nullptr, true),
    // The random block.
    CLONE_ROW(0x8502, "Random", HOST_XCTL_BOOLEAN, kI, kRandom, kR | kA | kL),
    CLONE_ROW(0x8503, "Pos", HOST_XCTL_DISTANCE3, HOST_XCTL_DISTANCE3, kRandPos, kR | kA | kL),
    CLONE_ROW(0x8504, "Rotate", HOST_XCTL_ANGLE, HOST_XCTL_ANGLE, kRandRot, kR | kA | kL),
    CLONE_ROW(0x8505, "Scale", HOST_XCTL_PERCENT, HOST_XCTL_PERCENT, kRandScale, kR | kA | kL, nullptr, true),
    // The collision block; Clone To Point has no "Self".
    CLONE_ROW(0x8600, "Collision", HOST_XCTL_CHOICE, kI, kColl, kAll, kCollItems),
    CLONE_ROW(0x8601, "Ratio", HOST_XCTL_PERCENT, HOST_XCTL_PERCENT, kCollRatio, kAll),
    CLONE_ROW(0x8602, "Self", HOST_XCTL_CHOICE, kI, kCollSelf, kAll & ~kP, kNoneDelItems),
    CLONE_ROW(0x8603, "Scene", HOST_XCTL_CHOICE, kI, kCollScene, kAll, kNoneDelItems),
};
// clang-format on
#undef CLONE_ROW

// Also bounds each panel's tables and the hint array in PanelCloneTo, so a new row makes room for
// itself.
constexpr std::size_t kRowCount = sizeof kCloneToRows / sizeof kCloneToRows[0];

// One panel's control list and description, ended by a zero row.
struct CloneToTables {
    // Large enough for all rows, so any selection of them fits; the extra entry is never filled
    // and stays zero as the end mark.
    HostXPanelControl controls[kRowCount + 1] = {};
    HostXPanelData data[kRowCount + 1] = {};
};

// Copies the rows of one kind, in table order, while compiling. Id 0x8000, for example, becomes
// "Rotate Handle" for Point, "Locked" for Line and "Area Cut" for Surface.
constexpr CloneToTables TablesOf(int kind) {
    CloneToTables t;
    std::size_t k = 0;
    for (const CloneToRow& r : kCloneToRows)
        if (r.panels & (1u << kind)) {
            t.controls[k] = {r.row.id, r.row.label, r.row.ctlKind, nullptr};
            t.data[k] = {r.row.id, r.row.label, r.row.dataKind};
            ++k;
        }
    return t;
}

// Indexed by the record's kind, so the arguments have to run in the order of the kind values.
constexpr CloneToTables kTables[st_CloneToData::kKindCount] = {TablesOf(0), TablesOf(1), TablesOf(2),
                                                               TablesOf(3), TablesOf(4)};

// The panel each tool made last, refreshed whole when "Lib Type" changes.
HostXPanelID s_panels[st_CloneToData::kKindCount] = {};

// The id alone is not enough, since panels reuse ids for different rows; within one panel the
// first match counts. Null means the panel has no such control.
const CloneToRow* RowOf(int kind, uint32_t vid) {
    for (const CloneToRow& r : kCloneToRows)
        if (r.row.id == vid && (r.panels & (1u << kind)))
            return &r;
    return nullptr;
}

// ---- the sets and tools behind the rows

Tag* SetTagOf(HCell* set, int i) {
    // A missing set or one with too few tags gives null, which the callers treat as a row without
    // a value.
    return set && i < set->TagCount() ? set->GetTagTM(i) : nullptr;
}

// Gathers what the rows of one record work on. It holds plain pointers that it does not own, and
// it is built anew for each get or set, so it should not outlive the call. Sets and tool are
// tested for null before use.
struct Parts {
    st_CloneToData& rec;
    CloneObj& obj;
    HCell* src;
    HCell* rail;
    HCell* rand;
    HCell* coll;
    HCell* data;
    BTool* tool;

    // A missing tag reads as 0, which is also the first item of a choice.
    int Int(HCell* set, int i) const { return set && i < set->TagCount() ? set->GetTagT(i)->Int() : 0; }
    bool Lib() const { return Int(src, CloneSrcOpt::kType) == 1; }
    // The set holding "Spacing" and "Priority": "Data" of the array, else
    // "Rail".
    HCell* Spacing() const { return rec.kind == st_CloneToData::kArray ? data : rail; }
    // A gap can be typed only with "Bound" spacing and "Spacing" priority. The CloneRailOpt
    // indices are applied to the array's data set as well, which relies on its spacing and
    // priority tags having the same numbers.
    bool Gap() const {
        return Int(Spacing(), CloneRailOpt::kSpacing) == 1 && Int(Spacing(), CloneRailOpt::kPriority) == 1;
    }
    // The counterpart of Gap while both options are 0 or 1: spacing 1 with priority 1 shows the
    // gap, and the other three combinations show the counts.
    bool Counts() const {
        return Int(Spacing(), CloneRailOpt::kPriority) == 0 || Int(Spacing(), CloneRailOpt::kSpacing) == 0;
    }
    // The library rows need the source to be "Lib", a library, and a current entry in it.
    bool Browser() const { return Lib() && rec.Library() && rec.Library()->Current(); }
    // The key is checked before the cast, so a tool of another class comes back as null and its
    // rows stay empty. Arr and Net work in the same way.
    AngleTool* Ang() const {
        return tool && tool->IsInherited(AngleTool::kCellKey) ? static_cast<AngleTool*>(tool) : nullptr;
    }
    ArrayTool* Arr() const {
        return tool && tool->IsInherited(ArrayTool::kCellKey) ? static_cast<ArrayTool*>(tool) : nullptr;
    }
    NetTool* Net() const {
        return tool && tool->IsInherited(NetTool::kCellKey) ? static_cast<NetTool*>(tool) : nullptr;
    }
};

// Dereferences the clone at once, so Get and Set test that it exists before they call this.
Parts PartsOf(st_CloneToData& d) {
    CloneObj& o = *d.Clone();
    return Parts{d, o, o.SrcOptM(), o.RailOptM(), o.RandOptM(), o.CollOptM(), o.DataM(), d.Sketch()};
}

// The tool tag of a row over a sketch tool, or -1.
int ToolTagOf(Ctl c) {
    // A result of -1 sends Get and Set on to the option sets, so a row must not be listed both
    // here and in OptTagOf.
    switch (c) {
        case kRadius:
            return AngleTool::kRadius;
        case kAngle:
            return AngleTool::kAngle;
        case kAngleSeg:
            return AngleTool::kAngleSeg;
        case kDepthType:
            return CsTool::kDepthType;
        // The radial depth and the array's Size Z are the same tag, which comes from the common
        // tool class.
        case kDepth:
        case kSizeZ:
            return CsTool::kDepth;
        case kSizeX:
            return ArrayTool::kSizeX;
        case kSizeY:
            return ArrayTool::kSizeY;
        default:
            return -1;
    }
}

// The option set and tag of a row over a set, or null.
Tag* OptTagOf(const Parts& p, Ctl c) {
    // Rows of the sketch tool, the library, the pivot and the lock end in the default; Get and Set
    // deal with those in other places.
    switch (c) {
        case kSource:
            return SetTagOf(p.src, CloneSrcOpt::kType);
        case kViewport:
            return SetTagOf(p.src, CloneSrcOpt::kAxis);
        case kSrcScale:
            return SetTagOf(p.src, CloneSrcOpt::kScale);
        case kInstances:
            return SetTagOf(p.src, CloneSrcOpt::kInstance);
        case kSpiral:
            return SetTagOf(p.data, RadialCloneOpt::kSpiral);
        case kRadiusEnd:
            return SetTagOf(p.data, RadialCloneOpt::kRadiusEnd);
        case kRadScaleEnd:
            return SetTagOf(p.data, RadialCloneOpt::kScaleEnd);
        case kRailSpacing:
            // The rail set is used for Radial and Line; the array rows further down read the data
            // set instead.
            return SetTagOf(p.rail, CloneRailOpt::kSpacing);
        case kRailPriority:
            return SetTagOf(p.rail, CloneRailOpt::kPriority);
        case kRailScaling:
            return SetTagOf(p.rail, CloneRailOpt::kScaling);
        case kRailCount:
            return SetTagOf(p.rail, CloneRailOpt::kCount);
        case kRailGap:
            return SetTagOf(p.rail, CloneRailOpt::kGap);
        case kRailAlign:
            return SetTagOf(p.rail, CloneRailOpt::kAlign);
        case kArrSpacing:
            return SetTagOf(p.data, ArrayCloneOpt::kSpacing);
        case kArrPriority:
            return SetTagOf(p.data, ArrayCloneOpt::kPriority);
        case kArrScaling:
            return SetTagOf(p.data, ArrayCloneOpt::kScaling);
        case kCountX:
            return SetTagOf(p.data, ArrayCloneOpt::kCountX);
        case kCountY:
            return SetTagOf(p.data, ArrayCloneOpt::kCountY);
        case kCountZ:
            return SetTagOf(p.data, ArrayCloneOpt::kCountZ);
        case kGapX:
            return SetTagOf(p.data, ArrayCloneOpt::kGapX);
        case kGapY:
            return SetTagOf(p.data, ArrayCloneOpt::kGapY);
        case kGapZ:
            return SetTagOf(p.data, ArrayCloneOpt::kGapZ);
        case kDriftX:
            return SetTagOf(p.data, ArrayCloneOpt::kDriftX);
        case kZipper:
            return SetTagOf(p.data, ArrayCloneOpt::kZipper);
        case kRotHnd:
            return SetTagOf(p.data, PointCloneOpt::kRotHnd);
        case kPtRandRot:
            return SetTagOf(p.data, PointCloneOpt::kRandRot);
        case kPtRandScale:
            return SetTagOf(p.data, PointCloneOpt::kRandScale);
        case kLineMode:
            return SetTagOf(p.data, LineCloneOpt::kMode);
        case kLineScaleEnd:
            return SetTagOf(p.data, LineCloneOpt::kScaleEnd);
        case kAreaCut:
            // The tag count is checked by hand because SetTagOf works on a set, and this tag
            // belongs to the clone.
            return CloneObj::kBoolean < p.obj.TagCount() ? p.obj.GetTagTM(CloneObj::kBoolean) : nullptr;
        case kCountMode:
            return SetTagOf(p.data, SurfaceCloneOpt::kCountMode);
        case kSprayCount:
            return SetTagOf(p.data, SurfaceCloneOpt::kCount);
        case kSprayRandRot:
            return SetTagOf(p.data, SurfaceCloneOpt::kRandRot);
        case kSprayRandScale:
            return SetTagOf(p.data, SurfaceCloneOpt::kRandScale);
        case kRandom:
            return SetTagOf(p.rand, CloneRandOpt::kEnabled);
        case kRandPos:
            return SetTagOf(p.rand, CloneRandOpt::kPos);
        case kRandRot:
            return SetTagOf(p.rand, CloneRandOpt::kRot);
        case kRandScale:
            return SetTagOf(p.rand, CloneRandOpt::kScale);
        case kColl:
            return SetTagOf(p.coll, CloneCollOpt::kType);
        case kCollRatio:
            return SetTagOf(p.coll, CloneCollOpt::kRatio);
        case kCollSelf:
            return SetTagOf(p.coll, CloneCollOpt::kSelf);
        case kCollScene:
            return SetTagOf(p.coll, CloneCollOpt::kScene);
        default:
            return nullptr;
    }
}

// The item count of a choice row; 0 for rows that are no choice.
int ChoiceCount(Ctl c) {
    switch (c) {
        case kSource:
        case kDepthType:
        case kRailSpacing:
        case kRailPriority:
        case kRailAlign:
        case kArrSpacing:
        case kArrPriority:
        case kCountMode:
        case kCollSelf:
        case kCollScene:
            return 2;
        // Has to agree with the item lists: "Line", "Curve" and "Spline" make 3, and the collision
        // list makes 4.
        case kLineMode:
            return 3;
        case kColl:
            return 4;
        default:
            return 0;
    }
}

// Whether the row shows a value now.
bool Shows(Parts& p, Ctl c) {
    // Get asks this first, so a row that is off looks empty in the panel. Several answers depend
    // on other options, which is why a changed option can make other rows appear or vanish.
    switch (c) {
        case kViewport:
            // A view is chosen only for a source taken from the scene.
            return !p.Lib();
        case kPivotX:
            // Each axis is judged by itself, so one pivot field can be empty while the others show
            // numbers.
            return !p.obj.IsBoundX();
        case kPivotY:
            return !p.obj.IsBoundY();
        case kPivotZ:
            return !p.obj.IsBoundZ();
        case kLibType:
            return p.Lib();
        case kInstances:
            return p.obj.IsLib3D();
        case kShape:
        case kFolder:
            return p.Browser();
        case kRows:
            // The preview rows need more than a current entry: its kind must not be -1.
            return p.Browser() && p.rec.Library()->Current()->kind != -1;
        case kAngleSeg: {
            AngleTool* a = p.Ang();
            const BTag* t = a ? a->GetTag(AngleTool::kSegCount) : nullptr;
            // An angle for a single segment is not shown; from 2 segments on it is.
            return t && t->IsData() && t->Int() >= 2;
        }
        case kRadiusEnd:
        case kRadScaleEnd:
            return p.Int(p.data, RadialCloneOpt::kSpiral) != 0;
        case kRailPriority:
        case kArrPriority:
            // With "Pivot" spacing the priority makes no difference to Gap and Counts: the counts
            // are always shown and the gap never is.
            return p.obj.IsBoundX();
        case kRailScaling:
        case kRailGap:
        case kArrScaling:
        case kGapX:
        case kGapY:
        case kGapZ:
            return p.Gap();
        case kRailCount:
        case kCountX:
        case kCountY:
        case kCountZ:
            return p.Counts();
        case kLocked:
            // Get reads the net without a further null test, so this condition must keep the check
            // for the tool.
            return p.Net() && p.Net()->IsLockable();
        case kAreaCut:
            return p.obj.IsAreaPick();
        case kRandPos:
        case kRandRot:
        case kRandScale:
            return p.Int(p.rand, CloneRandOpt::kEnabled) != 0;
        case kColl:
            return p.obj.IsInst();
        case kCollRatio:
        case kCollSelf:
        case kCollScene:
            return p.obj.IsColl();
        case kThumb:
        case kClose:
        case kDelete:
            // The thumbnail and the two buttons have no value to read; the browser hints and the
            // click functions serve them.
            return false;
        default:
            return true;
    }
}

// Looks for the value in a fixed order: the special rows in the switch, then the tags of the
// sketch tool, then the option sets. Null at any stage means that the control shows nothing.
void* Get(st_CloneToData& d, uint32_t vid) {
    const CloneToRow* row = RowOf(d.kind, vid);
    if (!row || !d.Clone())
        return nullptr;
    Parts p = PartsOf(d);
    const Ctl c = row->ctl;
    // Comes before the switch, whose cases take for granted that the library or the net exists.
    if (!Shows(p, c))
        return nullptr;
    switch (c) {
        case kPivotX:
        case kPivotY:
        case kPivotZ: {
            const Cell* v = p.src ? p.src->GetTagT(CloneSrcOpt::kPivot)->Get() : nullptr;
            // The tag can hold any cell, so its class is confirmed before the cast to a vector.
            if (!v || !v->IsInherited(Vec3DCell::kCellKey))
                return nullptr;
            const Vec3<double>& f = static_cast<const Vec3DCell*>(v)->m_val;
            // Three controls share one vector tag, each showing one component.
            return DblOut(c == kPivotX ? f.x : c == kPivotY ? f.y : f.z);
        }
        case kLibType:
            return IntOut(modsrv::LegInt(OptLeg::kCloneLibType));
        case kShape:
        case kFolder:
        case kRows:
            return libpanel::LibRowGet(d.Library(), vid, libpanel::kCtlShape);
        case kRandPos: {
            const Cell* v = OptTagOf(p, c) ? OptTagOf(p, c)->Get() : nullptr;
            if (!v || !v->IsInherited(Vec3DCell::kCellKey))
                return nullptr;
            const Vec3<double>& f = static_cast<const Vec3DCell*>(v)->m_val;
            const double xyz[3] = {f.x, f.y, f.z};
            return Dbl3Out(xyz);
        }
        case kLocked:
            return IntOut(p.Net()->Int(NetTool::kLocked));
        default:
            break;
    }
    if (const int t = ToolTagOf(c); t >= 0) {
        const BTag* tag = p.tool && t < p.tool->TagCount() ? p.tool->GetTag(t) : nullptr;
        // The depth type is the only whole number among the tool rows. The casts give both
        // branches of the conditional one type.
        return c == kDepthType ? static_cast<void*>(TagIntOut(tag)) : static_cast<void*>(TagDblOut(tag));
    }
    const Tag* t = OptTagOf(p, c);
    if (!t)
        return nullptr;
    // The stored type of the tag selects the reader, so it has to match the data kind given in the
    // row table; a distance row over an integer tag would hand the host the wrong type.
    return t->IsDbl() ? static_cast<void*>(TagDblOut(t)) : static_cast<void*>(TagIntOut(t));
}

// A typed value into the row; false when it is refused.
bool Set(st_CloneToData& d, uint32_t vid, void* value) {
    const CloneToRow* row = RowOf(d.kind, vid);
    if (!row || !d.Clone())
        return false;
    Parts p = PartsOf(d);
    const Ctl c = row->ctl;
    int i = 0;
    double v = 0;
    switch (c) {
        case kThumb:
            // Accepted without storing anything.
            return true;
        case kClose:
        case kDelete:
            return false;
        case kSource:
            // The value is stored before the library entry is selected, and a refused value skips
            // the selection.
            if (!IntIn(value, i) || !WriteChoiceOf(OptTagOf(p, c), i, 2))
                return false;
            d.SelectLibEntry();
            return true;
        case kPivotX:
        case kPivotY:
        case kPivotZ: {
            Tag* t = SetTagOf(p.src, CloneSrcOpt::kPivot);
            // The number is read first, so GetDirt is not called for a value that cannot be read.
            Cell* cell = t && DblIn(value, v) ? t->GetDirt() : nullptr;
            if (!cell || !cell->IsInherited(Vec3DCell::kCellKey))
                return false;
            // Only the chosen component changes; typing Pivot Y leaves X and Z as they were.
            Vec3<double>& f = static_cast<Vec3DCell*>(cell)->m_val;
            (c == kPivotX ? f.x : c == kPivotY ? f.y : f.z) = v;
            return true;
        }
        case kLibType:
            if (!IntIn(value, i))
                return false;
            // The type goes to the legacy record, then the library switches to it, and the panel
            // is redrawn last so that its library rows show the new list.
            modsrv::SetLegInt(OptLeg::kCloneLibType, i);
            d.Library()->ChangeLibIndex_LOCK(i, true);
            RefreshView(s_panels[d.kind]);
            return true;
        case kShape:
        case kFolder:
        case kRows:
            return libpanel::LibRowSet(d.Library(), vid, libpanel::kCtlShape, value);
        case kRandPos: {
            double xyz[3];
            Tag* t = OptTagOf(p, c);
            // All three numbers must be readable, since they replace the vector as a whole.
            Cell* cell = t && Dbl3In(value, xyz) ? t->GetDirt() : nullptr;
            if (!cell || !cell->IsInherited(Vec3DCell::kCellKey))
                return false;
            static_cast<Vec3DCell*>(cell)->m_val = Vec3<double>(xyz[0], xyz[1], xyz[2]);
            return true;
        }
        case kLocked:
            if (!p.Net())
                return false;
            // Switches the lock over from its present state; the value passed in is not read.
            p.Net()->LockUnLock();
            return true;
        case kRadius:
            // Kept out of the general path because a new radius must also mark the angle tag as
            // changed, although the angle keeps its number.
            if (AngleTool* a = p.Ang(); a && DblIn(value, v) && WriteDbl(a->GetTagM(AngleTool::kRadius), v)) {
                a->GetTagM(AngleTool::kAngle)->Dirty();
                return true;
            }
            return false;
        default:
            break;
    }
    // The tag can still be null here, when no tool exists or it has fewer tags; the write helpers
    // receive it as it is.
    if (const int t = ToolTagOf(c); t >= 0) {
        BTag* tag = p.tool && t < p.tool->TagCount() ? p.tool->GetTagM(t) : nullptr;
        if (c == kDepthType)
            return IntIn(value, i) && WriteChoiceOf(tag, i, 2);
        return DblIn(value, v) && WriteDbl(tag, v);
    }
    Tag* t = OptTagOf(p, c);
    if (!t)
        return false;
    // Choices are told from plain numbers before the tag's type is looked at, so that the item
    // count goes along with the value.
    if (const int n = ChoiceCount(c); n > 0)
        return IntIn(value, i) && WriteChoiceOf(t, i, n);
    if (t->IsDbl())
        return DblIn(value, v) && WriteDbl(t, v);
    return IntIn(value, i) && WriteInt(t, i);
}

void* GetAny(void* inst, uint32_t vid) {
    // The host hands back a bare pointer to the base record, so it is cast to that base first and
    // only then to the derived record; a direct cast would be wrong if the base did not lie at the
    // start.
    auto* rec = static_cast<st_CloneToData*>(static_cast<LwToolRecord*>(inst));
    if (!rec)
        return nullptr;
    // The kind selects the control table, which is why the record is needed before PanelGet is
    // called.
    return PanelGet<st_CloneToData>(inst, vid, kTables[rec->kind].controls,
                                    [&](st_CloneToData& d) { return Get(d, vid); });
}

int SetAny(void* inst, uint32_t vid, void* value) {
    auto* rec = static_cast<st_CloneToData*>(static_cast<LwToolRecord*>(inst));
    if (!rec)
        return HOST_XSET_REFUSED;
    return PanelSet<st_CloneToData>(inst, vid, kTables[rec->kind].controls, [&](st_CloneToData& d) {
        // A refused value leaves the clone without a refresh and the record unmarked.
        if (!Set(d, vid, value))
            return false;
        // One place for what follows a change, so the cases in Set need not refresh the clone
        // themselves.
        d.Clone()->Refresh();
        d.dirtyCode = 1;
        return true;
    });
}

}  // namespace CloneToPanel

namespace cloneto {

// The pairs in this namespace all forward to the same two functions. The record's kind selects the
// panel, not the name of the function called.
void* GetRadial(void* inst, uint32_t vid) {
    return CloneToPanel::GetAny(inst, vid);
}
int SetRadial(void* inst, uint32_t vid, void* value) {
    return CloneToPanel::SetAny(inst, vid, value);
}
void* GetArray(void* inst, uint32_t vid) {
    return CloneToPanel::GetAny(inst, vid);
}
int SetArray(void* inst, uint32_t vid, void* value) {
    return CloneToPanel::SetAny(inst, vid, value);
}
void* GetClone(void* inst, uint32_t vid) {
    return CloneToPanel::GetAny(inst, vid);
}
int SetClone(void* inst, uint32_t vid, void* value) {
    return CloneToPanel::SetAny(inst, vid, value);
}
void* GetSpray(void* inst, uint32_t vid) {
    return CloneToPanel::GetAny(inst, vid);
}
int SetSpray(void* inst, uint32_t vid, void* value) {
    return CloneToPanel::SetAny(inst, vid, value);
}

void BtnLineCloneCloseClickFunc(HostXPanelID panel, uint32_t /*cid*/) {
    toolpanel::PanelButton<st_CloneToData>(panel, 0x8002, [](st_CloneToData& d) {
        // The tool is looked up at the click, since it may be missing or of another class; the
        // click then does nothing.
        if (Cell* t = d.Clone() ? d.Clone()->ToolM() : nullptr; t && t->IsInherited(NetTool::kCellKey))
            static_cast<NetTool*>(t)->Close();
    });
}

void BtnLineCloneUndoClickFunc(HostXPanelID panel, uint32_t /*cid*/) {
    toolpanel::PanelButton<st_CloneToData>(panel, 0x8002, [](st_CloneToData& d) {
        // Removes a point through the net tool, under the same conditions as closing the line.
        if (Cell* t = d.Clone() ? d.Clone()->ToolM() : nullptr; t && t->IsInherited(NetTool::kCellKey))
            static_cast<NetTool*>(t)->DeletePnt();
    });
}

}  // namespace cloneto

HostXPanelID PanelCloneTo(st_CloneToData& data) {
    using namespace CloneToPanel;
    using namespace cloneto;
    libpanel::ShowLibs(data.Library(), nullptr);
    const libpanel::BrowserHints b = libpanel::BrowserHintsOf(false);
    // A row adds at most two hints, its items and a divider. The browser adds four, the buttons
    // two and the end mark one, so 7 of the 8 extra places are needed at most.
    HostXPanelHint hints[2 * kRowCount + 8];
    int n = 0;
    for (const HostXPanelHint& h : {b.thumbDraw, b.thumbZoom, b.shape, b.library})
        hints[n++] = h;
    for (const CloneToRow& r : kCloneToRows) {
        // Hints are taken only from rows of this panel, because the same id can stand for a
        // different control on another one.
        if (!(r.panels & (1u << data.kind)))
            continue;
        if (r.items)
            hints[n++] = ChoicesHint(r.row.id, r.items);
        if (r.divider)
            hints[n++] = DividerHint(r.row.id);
    }
    // Limited to Line, since on the Surface panel 0x8001 and 0x8002 are the count mode and the
    // count.
    if (data.kind == st_CloneToData::kLine) {
        hints[n++] = ButtonHint(0x8001, BtnLineCloneCloseClickFunc);
        hints[n++] = ButtonHint(0x8002, BtnLineCloneUndoClickFunc);
    }
    // Has to come last, after the varying number of hints, because it marks where the list ends.
    hints[n++] = EndHint();
    const CloneToTables& t = kTables[data.kind];
    const bool line = data.kind == st_CloneToData::kLine;
    HostXPanelGetFunc* get = GetAny;
    HostXPanelSetFunc* set = SetAny;
    // For Line the last argument is the id that both click functions pass to PanelButton, so the
    // three places must change together.
    HostXPanelID panel = OpenPanel(data, t.controls, t.data, get, set, hints, line ? 0x8002 : 0);
    // Remembered for the refresh after a change of "Lib Type"; a newly opened panel of the same
    // kind replaces the earlier one.
    s_panels[data.kind] = panel;
    return panel;
}
