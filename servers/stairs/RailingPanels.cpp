// The panels of the Railing and Edge To Railing tools: the railing's
// controls over the global "Railing" options (shared, in one order, by both
// panels), the Railing tool's four line controls over "LineRailing", and the
// railing preset popup.

#include "servers/stairs/RailingPresets.h"
#include "servers/stairs/RailingTools.h"
#include "servers/walls/ArchPanel.h"
#include "data_structures/cell/Tag.h"
#include "foundation/ArrayHelpers.h"
#include "host/shell/ToolPanel.h"
#include "servers/primitives/PrimTool.h"
#include "options/GlobalOpt.h"
#include "options/Opt.h"
#include "options/building/RailingOpt.h"
#include "options/building/StepOpt.h"
#include "tools/sketch/ProfileTool.h"

// A named namespace: the library builds in batches, where another panel's
// private names would meet these.
namespace RailingPanel {

using namespace toolpanel;

// ---- control ids

constexpr uint32_t kCtlPortAxis = 0x8403, kCtlPreset = 0x8101, kCtlHigh = 0x8102, kCtlLow = 0x8103,
                   kCtlOffset = 0x8104, kCtlRail = 0x8110, kCtlRailSize = 0x8111, kCtlRailExtend = 0x8113,
                   kCtlSubRail = 0x8120, kCtlSubRailSize = 0x8121, kCtlSubRailExtend = 0x8122,
                   kCtlSubRailHighDrift = 0x8123, kCtlSubRailLowDrift = 0x8124, kCtlSubRailCount = 0x8125,
                   kCtlPost = 0x8130, kCtlPostLShape = 0x8131, kCtlPostSize = 0x8132, kCtlPostPlace = 0x8133,
                   kCtlSubPost = 0x8140, kCtlSubPostLShape = 0x8141, kCtlSubPostStep = 0x8142,
                   kCtlSubPostSize = 0x8143, kCtlSubPostPlace = 0x8144, kCtlSubPostHighDrift = 0x8145,
                   kCtlSubPostLowDrift = 0x8146, kCtlSubPostStartEndDrift = 0x8147,
                   kCtlSubPostDivide = 0x8148, kCtlSubPostDistance = 0x8149, kCtlSubPostCount = 0x814a,
                   kCtlFill = 0x8150, kCtlFillThickness = 0x8151, kCtlFillH = 0x8152, kCtlFillV = 0x8153,
                   kCtlFillHighDrift = 0x8154, kCtlFillLowDrift = 0x8155, kCtlFillStartEndDrift = 0x8156,
                   kCtlMode = 0x8001, kCtlShowDist = 0x8003, kCtlShowAng = 0x8004, kCtlShowWght = 0x8006;

// ---- item lists (ended by a null)

const char* const kProfiles[] = {"None", "Curve", "Rect", "Circ", nullptr};
// Popups and choices exchange positions, not texts: a pick of "Corner Ends" arrives in RailingSet
// as 1 and is written to the option as 1. Reordering a list would change what saved options mean.
const char* const kPostPlaces[] = {"Segment Ends", "Corner Ends", "Rail Ends", nullptr};
const char* const kSubPostPlaces[] = {"Inside Segments", "Inside Corners", "Inside Rail", "Along Segments",
                                      "Along Corners",   "Along Rail",     nullptr};
// RailControl relies on this order: 0, "Absolute", shows the distance control and 1, "Relative",
// shows the count control.
const char* const kDivides[] = {"Absolute", "Relative", nullptr};
const char* const kFillHs[] = {
    "Along Segment", "Along Rail", "Between Posts", "Between Sub-Posts", "Between Posts & Sub-Posts",
    nullptr};
const char* const kFillVs[] = {"Low To High", "Between Sub-Rail", nullptr};
const char* const kModes[] = {"Line", "Curve", "Spline", nullptr};

// A fixed list as a popup's count and names (data: the list).
int ListCount(void* data) {
    // The null that ends the list is not counted, so kDivides gives 2. A null list counts as
    // empty. A list without its closing null would be read past its end.
    const auto* items = static_cast<const char* const*>(data);
    int n = 0;
    while (items && items[n])
        ++n;
    return n;
}

const char* ListName(void* data, int i) {
    // The range test comes before the indexing, so an index from the host that is negative or past
    // the last name yields null. For kDivides, 0 and 1 give names while 2 gives null.
    return i >= 0 && i < ListCount(data) ? static_cast<const char* const*>(data)[i] : nullptr;
}

HostXPanelHint ListHint(uint32_t cid, const char* const* items) {
    // The cast only lets the constant list travel as the popup's data pointer. ListCount and
    // ListName turn it back into a constant list and just read it, so the arrays are never written
    // through it.
    return PopupHint(cid, ListCount, ListName, const_cast<char**>(items));
}

// ---- rows

constexpr const char* kDist = HOST_XCTL_DISTANCE;
constexpr const char* kInt = HOST_XCTL_INTEGER;

// Both row tables expand this one macro, which keeps the shared controls in the same order in both
// panels. It ends without a comma so that a table can append rows of its own. Labels such as
// "Size" and "High Drift" occur several times, so code has to tell controls apart by id.
#define RAILING_ROWS                                                                                         \
    kRowSketchColor, kRowSurface, PanelRow{kCtlPortAxis, "Ground Viewport", HOST_XCTL_POPUP, kInt},          \
        PanelRow{kCtlPreset, "Railing Preset", HOST_XCTL_POPUP, kInt},                                       \
        PanelRow{kCtlHigh, "High", kDist, kDist}, PanelRow{kCtlLow, "Low", kDist, kDist},                    \
        PanelRow{kCtlOffset, "Offset", kDist, kDist}, PanelRow{kCtlRail, "Railing", HOST_XCTL_CHOICE, kInt}, \
        PanelRow{kCtlRailSize, "Size", kDist, kDist}, PanelRow{kCtlRailExtend, "Extend", kDist, kDist},      \
        PanelRow{kCtlSubRail, "Sub-Rail", HOST_XCTL_CHOICE, kInt},                                           \
        PanelRow{kCtlSubRailSize, "Size", kDist, kDist, "Size X"},                                           \
        PanelRow{kCtlSubRailExtend, "Extend", kDist, kDist},                                                 \
        PanelRow{kCtlSubRailHighDrift, "High Drift", kDist, kDist},                                          \
        PanelRow{kCtlSubRailLowDrift, "Low Drift", kDist, kDist},                                            \
        PanelRow{kCtlSubRailCount, "Count", kInt, kInt},                                                     \
        PanelRow{kCtlPost, "Posts", HOST_XCTL_CHOICE, kInt},                                                 \
        PanelRow{kCtlPostLShape, "L-Shape", HOST_XCTL_BOOLEAN, kInt},                                        \
        PanelRow{kCtlPostSize, "Size", kDist, kDist},                                                        \
        PanelRow{kCtlPostPlace, "Placement", HOST_XCTL_POPUP, kInt},                                         \
        PanelRow{kCtlSubPost, "Sub-Posts", HOST_XCTL_CHOICE, kInt},                                          \
        PanelRow{kCtlSubPostLShape, "L-Shape", HOST_XCTL_BOOLEAN, kInt},                                     \
        PanelRow{kCtlSubPostStep, "Segment Step", HOST_XCTL_BOOLEAN, kInt},                                  \
        PanelRow{kCtlSubPostSize, "Size", kDist, kDist},                                                     \
        PanelRow{kCtlSubPostPlace, "Placement", HOST_XCTL_POPUP, kInt},                                      \
        PanelRow{kCtlSubPostHighDrift, "High Drift", kDist, kDist},                                          \
        PanelRow{kCtlSubPostLowDrift, "Low Drift", kDist, kDist},                                            \
        PanelRow{kCtlSubPostStartEndDrift, "Start-End Drift", kDist, kDist},                                 \
        PanelRow{kCtlSubPostDivide, "Divide", HOST_XCTL_CHOICE, kInt},                                       \
        PanelRow{kCtlSubPostDistance, "Distance (aprox)", kDist, kDist},                                     \
        PanelRow{kCtlSubPostCount, "Count", kInt, kInt},                                                     \
        PanelRow{kCtlFill, "Filling", HOST_XCTL_BOOLEAN, kInt},                                              \
        PanelRow{kCtlFillThickness, "Thickness", kDist, kDist},                                              \
        PanelRow{kCtlFillH, "Filling H", HOST_XCTL_POPUP, kInt},                                             \
        PanelRow{kCtlFillV, "Filling V", HOST_XCTL_POPUP, kInt},                                             \
        PanelRow{kCtlFillHighDrift, "High Drift", kDist, kDist},                                             \
        PanelRow{kCtlFillLowDrift, "Low Drift", kDist, kDist}, PanelRow {                                    \
        kCtlFillStartEndDrift, "Start-End Drift", kDist, kDist                                               \
    }

constexpr PanelRow kEdgRows[] = {RAILING_ROWS};
// The shared rows come first and the four line controls follow, which is why PanelRailing places a
// divider after the last filling row.
constexpr PanelRow kLineRows[] = {RAILING_ROWS, PanelRow{kCtlMode, "Mode", HOST_XCTL_CHOICE, kInt},
                                  PanelRow{kCtlShowDist, "Show Distance", HOST_XCTL_BOOLEAN, kInt},
                                  PanelRow{kCtlShowAng, "Show Angle", HOST_XCTL_BOOLEAN, kInt},
                                  PanelRow{kCtlShowWght, "Show Weight", HOST_XCTL_BOOLEAN, kInt}};
#undef RAILING_ROWS
// Guards the row counts at build time: 38 shared rows, the colour and surface rows included, and
// 38 + 4 = 42 for the Railing tool. Adding a shared row means raising both numbers, and the new id
// also needs a case in RailControl or in the get and set functions.
static_assert(sizeof(kEdgRows) / sizeof(kEdgRows[0]) == 38 && sizeof(kLineRows) / sizeof(kLineRows[0]) == 42);

// The tables are built once per panel. The same controls table must go to OpenPanel and to that
// panel's get and set callbacks, so that an id means the same row in all three.
constexpr PanelTables kEdgTables(kEdgRows);
constexpr PanelTables kLineTables(kLineRows);

// ---- the options

BTag* RailTag(int k) {
    // Yields null when there is no option tree or when the set has fewer tags than k asks for.
    // Only the upper bound is tested here, so k must not be negative; RailingGet and RailingSet
    // turn away the -1 of an unknown control before they call this.
    PopupRailingObjOpt* o = GlobalRailingOpt();
    return o && k < o->TagCount() ? o->GetTagTM(k) : nullptr;
}

// A missing option reads as 0, which is "None" for a profile and off for a switch, so the controls
// that depend on it stay hidden.
int RailInt(int k) {
    const BTag* t = RailTag(k);
    return t ? t->Int() : 0;
}

// A tag that is missing or gives no double reads as 0.0. For the offset this means that the
// L-Shape controls are hidden.
double RailDbl(int k) {
    const double* v = TagDblOut(RailTag(k));
    return v ? *v : 0.0;
}

// The ground viewport lives in the global options and not in the "Railing" set, so it needs its
// own lookup and has no entry in RailControl. The value is the first tag of the picked cell, and
// null comes back when the tree, the cell or that tag is absent.
BTag* PortAxisTag() {
    GlobalOpt* g = GlobalOptOfTree();
    HCell* axis = g ? g->At<PortAxisOpt>(GlobalOpt::kPickPortAxis) : nullptr;
    return axis && axis->TagCount() > 0 ? axis->GetTagTM(0) : nullptr;
}

// Profiles that have a size: "Rect" and "Circ".
bool Sized(int profile) {
    // These are positions in kProfiles. "Curve", 1, is a profile without a size: its Extend
    // control shows while its Size control does not.
    return profile == 2 || profile == 3;
}

// The railing control of vid and its option tag, and whether the control
// shows in the current state.
struct RailCtl {
    // Stays -1 for an id that is no railing control, which callers must check before they use it
    // as an index.
    int tag = -1;
    // False with a valid tag means a known control that is hidden for now; its stored value is
    // kept.
    bool shown = false;
};

// Reads and writes both go through this one switch, so a control that is hidden can be neither
// read nor changed. The options are read afresh on each call, so a change to a profile, the offset
// or the filling counts from the next request on.
RailCtl RailControl(uint32_t vid) {
    const int rail = RailInt(RailingOpt::kRailProfile), subRail = RailInt(RailingOpt::kSubRailProfile),
              post = RailInt(RailingOpt::kPost), subPost = RailInt(RailingOpt::kSubPost),
              divide = RailInt(RailingOpt::kSubPostDivide);
    // An offset of either sign counts; only exactly 0 hides the L-Shape controls.
    const bool offset = RailDbl(RailingOpt::kOffset) != 0, fill = RailInt(RailingOpt::kFill) != 0;
    switch (vid) {
        case kCtlHigh:
            return {RailingOpt::kHigh, true};
        case kCtlLow:
            return {RailingOpt::kLow, true};
        case kCtlOffset:
            return {RailingOpt::kOffset, true};
        case kCtlRail:
            return {RailingOpt::kRailProfile, true};
        case kCtlRailSize:
            // With the rail set to "Circ", 3, both Size and Extend show. With "Curve", 1, only
            // Extend does, and with "None", 0, neither.
            return {RailingOpt::kRailSize, Sized(rail)};
        case kCtlRailExtend:
            return {RailingOpt::kRailExtend, rail != 0};
        case kCtlSubRail:
            return {RailingOpt::kSubRailProfile, true};
        case kCtlSubRailSize:
            return {RailingOpt::kSubRailSize, Sized(subRail)};
        case kCtlSubRailExtend:
            return {RailingOpt::kSubRailExtend, subRail != 0};
        case kCtlSubRailHighDrift:
            return {RailingOpt::kSubRailHighDrift, subRail != 0};
        case kCtlSubRailLowDrift:
            return {RailingOpt::kSubRailLowDrift, subRail != 0};
        case kCtlSubRailCount:
            return {RailingOpt::kSubRailCount, subRail != 0};
        case kCtlPost:
            return {RailingOpt::kPost, true};
        case kCtlPostLShape:
            // Depends on the offset alone, so the control shows for a nonzero offset even while
            // the posts are set to "None". The sub-posts' L-Shape follows the same rule.
            return {RailingOpt::kPostLShape, offset};
        case kCtlPostSize:
            return {RailingOpt::kPostSize, Sized(post)};
        case kCtlPostPlace:
            return {RailingOpt::kPostPlace, post != 0};
        case kCtlSubPost:
            return {RailingOpt::kSubPost, true};
        case kCtlSubPostLShape:
            return {RailingOpt::kSubPostLShape, offset};
        case kCtlSubPostStep:
            return {RailingOpt::kSubPostStep, subPost != 0};
        case kCtlSubPostSize:
            return {RailingOpt::kSubPostSize, Sized(subPost)};
        case kCtlSubPostPlace:
            return {RailingOpt::kSubPostPlace, subPost != 0};
        case kCtlSubPostHighDrift:
            return {RailingOpt::kSubPostHighDrift, subPost != 0};
        case kCtlSubPostLowDrift:
            return {RailingOpt::kSubPostLowDrift, subPost != 0};
        case kCtlSubPostStartEndDrift:
            return {RailingOpt::kSubPostStartEndDrift, subPost != 0};
        case kCtlSubPostDivide:
            return {RailingOpt::kSubPostDivide, subPost != 0};
        case kCtlSubPostDistance:
            // Distance and Count exclude each other: divide 0 shows the first, 1 the second, and
            // any other stored value shows neither. Both also need a sub-post profile other than
            // "None".
            return {RailingOpt::kSubPostDistance, subPost != 0 && divide == 0};
        case kCtlSubPostCount:
            return {RailingOpt::kSubPostCount, subPost != 0 && divide == 1};
        case kCtlFill:
            return {RailingOpt::kFill, true};
        case kCtlFillThickness:
            // The filling's details hang on its switch alone; posts and sub-posts play no part,
            // even for the "Between Posts" choices.
            return {RailingOpt::kFillThickness, fill};
        case kCtlFillH:
            return {RailingOpt::kFillH, fill};
        case kCtlFillV:
            return {RailingOpt::kFillV, fill};
        case kCtlFillHighDrift:
            return {RailingOpt::kFillHighDrift, fill};
        case kCtlFillLowDrift:
            return {RailingOpt::kFillLowDrift, fill};
        case kCtlFillStartEndDrift:
            return {RailingOpt::kFillStartEndDrift, fill};
        default:
            // The empty result carries tag -1, which the callers report as known = false.
            return {};
    }
}

// Counts below 1 are raised to 1, in the panel too.
bool IsCount(uint32_t vid) {
    return vid == kCtlSubRailCount || vid == kCtlSubPostCount;
}

// The shared controls' values; known tells whether vid is one.
void* RailingGet(uint32_t vid, bool& known) {
    // Null has two meanings that known keeps apart: with true the control is one of these but has
    // no value to show, with false the id belongs to someone else and the caller may try its own
    // controls.
    known = true;
    // The colour and surface rows are answered first by the helper shared with other panels. Its
    // result says whether it took the id, so a null value from it is still returned as the final
    // answer.
    if (void* out = nullptr; archpanel::SketchSurfaceGet(vid, out))
        return out;
    switch (vid) {
        case kCtlPortAxis:
            return TagIntOut(PortAxisTag());
        case kCtlPreset:
            return RailingPresetValue();
        default:
            break;
    }
    // The viewport and preset ids are handled above because RailControl does not know them and
    // would report them as unknown.
    const RailCtl c = RailControl(vid);
    if (c.tag < 0) {
        known = false;
        return nullptr;
    }
    if (!c.shown)
        return nullptr;
    BTag* t = RailTag(c.tag);
    // The option's own type decides which pointer goes out, an integer if the tag has one and a
    // double otherwise. This has to agree with the value type given in the control's row, kInt or
    // kDist.
    if (int* v = TagIntOut(t))
        return v;
    return TagDblOut(t);
}

// The shared controls' writes: false when refused; known as above.
bool RailingSet(uint32_t vid, void* value, bool& known) {
    known = true;
    // The helper's result says that it took the id, while ok says whether the write was accepted.
    // A refused colour or surface therefore ends here and is not tried as a railing control.
    if (bool ok = true; archpanel::SketchSurfaceSet(vid, value, ok))
        return ok;
    int i = 0;
    double d = 0;
    switch (vid) {
        case kCtlPortAxis:
            // The value is converted first, so one that cannot be read as an integer is refused
            // before the option is touched.
            return IntIn(value, i) && WriteChoiceOf(PortAxisTag(), i, 6);
        case kCtlPreset:
            if (!IntIn(value, i))
                return false;
            // Picking is an action and stores no choice in this panel. The write counts as
            // accepted even when the index names no entry.
            RailingPresetPick(i);
            return true;
        default:
            break;
    }
    const RailCtl c = RailControl(vid);
    if (c.tag < 0) {
        known = false;
        return false;
    }
    BTag* t = RailTag(c.tag);
    // A write to a hidden control is refused with known still true, so SetRailing does not pass it
    // on to the line controls.
    if (!c.shown || !t)
        return false;
    // Used only as a type test: integer options take the branch, the others are written as doubles
    // below.
    if (TagIntOut(t)) {
        if (!IntIn(value, i))
            return false;
        // The raise has to come before WriteChoice. An entry of 0 or -3 becomes 1 both in the
        // option and in the host's own value, so the two agree.
        if (IsCount(vid) && i < 1) {
            i = 1;
            *static_cast<int*>(value) = 1;
        }
        return WriteChoice(t, i);
    }
    // Reached by the distance controls. The order of the two calls matters, since d holds the
    // entry only after DblIn has succeeded.
    return DblIn(value, d) && WriteDbl(t, d);
}

// The hints both panels share: the popups' and choices' items and the
// dividers.
#define RAILING_HINTS                                                                                   \
    SketchColorHint(), SurfaceHint(), ListHint(kCtlPortAxis, toolpanel::kAxisViewNames),                \
        PopupHint(kCtlPreset, railing_popupcount, railing_popupname), ChoicesHint(kCtlRail, kProfiles), \
        ChoicesHint(kCtlSubRail, kProfiles), ChoicesHint(kCtlPost, kProfiles),                          \
        ListHint(kCtlPostPlace, kPostPlaces), ChoicesHint(kCtlSubPost, kProfiles),                      \
        ListHint(kCtlSubPostPlace, kSubPostPlaces), ChoicesHint(kCtlSubPostDivide, kDivides),           \
        ListHint(kCtlFillH, kFillHs), ListHint(kCtlFillV, kFillVs), DividerHint(kCtlPortAxis),          \
        DividerHint(kCtlOffset), DividerHint(kCtlRailExtend), DividerHint(kCtlSubRailCount),            \
        DividerHint(kCtlPostPlace), DividerHint(kCtlSubPostCount)

// ---- the line controls of the Railing tool

Tag* LineTag(int k) {
    return OptSetTag(Opt::kLineRailing, k);
}

bool IsCurveMode() {
    // Mode 1 is "Curve" in kModes. A missing option counts as another mode, so the weight control
    // is then hidden.
    const Tag* t = LineTag(LineRailingOpt::kMode);
    return t && t->Int() == 1;
}

// Follows the same known rule as RailingGet and sets the flag anew, so it may be called with the
// false that RailingGet left behind.
void* LineGet(uint32_t vid, bool& known) {
    known = true;
    switch (vid) {
        case kCtlMode:
            return TagIntOut(LineTag(LineRailingOpt::kMode));
        case kCtlShowDist:
            return TagIntOut(LineTag(LineRailingOpt::kShowDist));
        case kCtlShowAng:
            return TagIntOut(LineTag(LineRailingOpt::kShowAng));
        case kCtlShowWght:
            // Weights matter only to the "Curve" line that MakeRailLine builds, so in the other
            // modes the control is known but has no value.
            return IsCurveMode() ? TagIntOut(LineTag(LineRailingOpt::kShowWght)) : nullptr;
        default:
            known = false;
            return nullptr;
    }
}

bool LineSet(uint32_t vid, void* value, bool& known) {
    known = true;
    int i = 0;
    // All four line controls hold integers, so the value is read once before the id is looked at.
    // One that cannot be read is refused with known still true, whatever the id.
    if (!IntIn(value, i))
        return false;
    switch (vid) {
        case kCtlMode:
            return WriteChoice(LineTag(LineRailingOpt::kMode), i);
        case kCtlShowDist:
            // Any nonzero entry is stored as 1, so a switch holds just 0 or 1.
            return WriteInt(LineTag(LineRailingOpt::kShowDist), i != 0);
        case kCtlShowAng:
            return WriteInt(LineTag(LineRailingOpt::kShowAng), i != 0);
        case kCtlShowWght:
            // Outside "Curve" mode the write is refused and the stored setting survives until that
            // mode is picked again.
            return IsCurveMode() && WriteInt(LineTag(LineRailingOpt::kShowWght), i != 0);
        default:
            known = false;
            return false;
    }
}

}  // namespace RailingPanel

// Gives code outside the namespace the very tag that this panel's Ground Viewport edits, so that
// another control can share the setting.
BTag* PickPortAxisTag() {
    return RailingPanel::PortAxisTag();
}

// Goes with PickPortAxisTag: the popup gets the same axis names as this panel's, so an index means
// the same viewport in both.
HostXPanelHint GroundViewportHint(uint32_t cid) {
    return RailingPanel::ListHint(cid, toolpanel::kAxisViewNames);
}

void* GetRailing(void* inst, uint32_t vid) {
    using namespace RailingPanel;
    // The shared controls are asked first and the line controls only when the id is not one of
    // theirs. A hidden railing control returns null with known true, so the search stops there.
    return PanelGet<st_RailingData>(inst, vid, kLineTables.controls, [&](st_RailingData&) -> void* {
        bool known = false;
        void* v = RailingGet(vid, known);
        return known ? v : LineGet(vid, known);
    });
}

int SetRailing(void* inst, uint32_t vid, void* value) {
    using namespace RailingPanel;
    return PanelSet<st_RailingData>(inst, vid, kLineTables.controls, [&](st_RailingData&) {
        bool known = false;
        const bool ok = RailingSet(vid, value, known);
        // A shared write that was refused must stay refused: known is true then, and ok goes back
        // as false without trying LineSet.
        return known ? ok : LineSet(vid, value, known);
    });
}

HostXPanelID PanelRailing(st_RailingData& d) {
    using namespace RailingPanel;
    // The hints go over without a count, so EndHint has to be the last entry. The line controls
    // add just one item list, for the mode, because the others are checkboxes.
    const HostXPanelHint hints[] = {RAILING_HINTS, DividerHint(kCtlFillStartEndDrift),
                                    ChoicesHint(kCtlMode, kModes), EndHint()};
    return OpenPanel(d, kLineTables.controls, kLineTables.data, GetRailing, SetRailing, hints);
}

void* GetEdgToRailing(void* inst, uint32_t vid) {
    using namespace RailingPanel;
    return PanelGet<st_EdgToRailingData>(inst, vid, kEdgTables.controls, [&](st_EdgToRailingData&) -> void* {
        bool known = false;
        // There is no second group to ask here, so known is dropped and an unknown id simply gives
        // null.
        return RailingGet(vid, known);
    });
}

int SetEdgToRailing(void* inst, uint32_t vid, void* value) {
    using namespace RailingPanel;
    return PanelSet<st_EdgToRailingData>(inst, vid, kEdgTables.controls, [&](st_EdgToRailingData&) {
        bool known = false;
        // An id that is not a shared control comes back as false, the same as a refused write.
        return RailingSet(vid, value, known);
    });
}

HostXPanelID PanelEdgToRailing(st_EdgToRailingData& d) {
    using namespace RailingPanel;
    // The filling rows end this panel, so no divider follows them.
    const HostXPanelHint hints[] = {RAILING_HINTS, EndHint()};
    return OpenPanel(d, kEdgTables.controls, kEdgTables.data, GetEdgToRailing, SetEdgToRailing, hints);
}
