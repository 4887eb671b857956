// The Window tool's panel: drill, size and its presets, window presets,
// geometry, panes and top, glass, inner and outer frame, sill.

#include <cmath>
#include <numbers>

#include "servers/walls/WindowTool.h"
#include "servers/walls/ArchPanel.h"
#include "data_structures/cell/BMaterial.h"
#include "foundation/system/EntryGuard.h"
#include "host/adapters/LwSysIO.h"
#include "host/shell/ToolPanel.h"
#include "options/Opt.h"
#include "options/PresetOpt.h"
#include "options/building/WindowOpt.h"
#include "tools/sketch/RectCorn.h"
#include "tools/sketch/RectTool.h"

namespace WindowPanel {

using namespace toolpanel;

// Presents the Window tool's settings as one panel and writes edits back. Values come from three
// places: the tool's own options (ObjTag), the current window preset with its nested shape options
// (WinTag, ShapeTag, Material), and the rectangle sketcher. Open prepares the size presets and
// hints; the host then calls GetWindowPanel and SetWindowPanel, which pass through GetValue and
// SetValue to Get and Set. Get leaves rows empty that do not apply to the current geometry, top or
// switches, while Set mostly stores what it is given without repeating those tests.
enum : uint32_t {
    kCtlDrillMode = 0x8000,
    kCtlDrillDepth = 0x8001,
    kCtlOffset = 0x8002,
    kCtlShowDim = 0x8004,
    kCtlWidth = 0x8006,
    kCtlHeight = 0x8007,
    kCtlFix = 0x8008,
    kCtlWindowPreset = 0x8010,
    kCtlGeomType = 0x8011,
    kCtlSides = 0x8012,
    kCtlMaterials = 0x8013,
    kCtlGlassColor = 0x8014,
    kCtlFrameColor = 0x8015,
    kCtlHCount = 0x8020,
    kCtlVCount = 0x8021,
    kCtlTop = 0x8022,
    kCtlTopSlope = 0x8023,
    kCtlSill = 0x8025,
    kCtlSillHeight = 0x8026,
    kCtlSillDepth = 0x8027,
    kCtlSillExtend = 0x8028,
    kCtlSillDepthFrom = 0x8029,
    kCtlOutFrame = 0x8030,
    kCtlOutFrameSize = 0x8031,
    kCtlOutFrameDepth = 0x8032,
    kCtlOutFrameDepthFrom = 0x8033,
    kCtlInFrame = 0x8034,
    kCtlInFrameSize = 0x8035,
    kCtlInFrameDepth = 0x8036,
    kCtlGlass = 0x8043,
    kCtlGlassThick = 0x8044,
    kCtlSizePreset = 0x8900,
};

// Hosts up to this build cannot colour surfaces themselves.
constexpr int kLastColourBuild = 2847;
// Angles here are in radians; this is 90 degrees, about 1.5708, the steepest top slope Set stores.
constexpr double kQuarterTurn = std::numbers::pi / 2;

constexpr PanelRow kRows[] = {
    kRowSketchColor,
    {kCtlDrillMode, "Drill Mode", HOST_XCTL_CHOICE, HOST_XCTL_INTEGER},
    {kCtlDrillDepth, "Drill Depth", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE},
    {kCtlOffset, "Window Offset", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE},
    {kCtlSizePreset, "Size Preset", HOST_XCTL_POPUP, HOST_XCTL_INTEGER},
    {kCtlWidth, "Width", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE},
    {kCtlHeight, "Height", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE},
    {kCtlFix, "Fixed Size", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
    {kCtlWindowPreset, "Window Preset", HOST_XCTL_POPUP, HOST_XCTL_INTEGER},
    {kCtlGeomType, "Geometry Type", HOST_XCTL_CHOICE, HOST_XCTL_INTEGER},
    {kCtlSides, "Sides per Seg", HOST_XCTL_INTEGER, HOST_XCTL_INTEGER},
    {kCtlMaterials, "Glass-Frame Surfaces", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
    {kCtlGlassColor, "Glass", HOST_XCTL_COLOR, HOST_XCTL_COLOR, "Glass Color"},
    {kCtlFrameColor, "Frame", HOST_XCTL_COLOR, HOST_XCTL_COLOR, "Frame Color"},
    {kCtlHCount, "H Count", HOST_XCTL_INTEGER, HOST_XCTL_INTEGER},
    {kCtlVCount, "V Count", HOST_XCTL_INTEGER, HOST_XCTL_INTEGER},
    {kCtlTop, "Top", HOST_XCTL_POPUP, HOST_XCTL_INTEGER},
    {kCtlTopSlope, "Top Slope", HOST_XCTL_ANGLE, HOST_XCTL_ANGLE},
    {kCtlGlass, "Glass", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
    {kCtlGlassThick, "Thickness", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE},
    {kCtlInFrame, "Inner Frame", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
    {kCtlInFrameSize, "Size", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE, "Inner Size"},
    {kCtlInFrameDepth, "Depth", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE, "Inner Depth"},
    {kCtlOutFrame, "Outer Frame", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
    {kCtlOutFrameSize, "Size", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE, "Outer Size"},
    {kCtlOutFrameDepth, "Depth", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE, "Outer Depth"},
    {kCtlOutFrameDepthFrom, "Depth From", HOST_XCTL_POPUP, HOST_XCTL_INTEGER, "Outer Depth From"},
    {kCtlSill, "Sill", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
    {kCtlSillHeight, "Height", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE, "Sill Height"},
    {kCtlSillExtend, "Side Extend", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE},
    {kCtlSillDepth, "Depth", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE, "Sill Depth"},
    {kCtlSillDepthFrom, "Depth From", HOST_XCTL_POPUP, HOST_XCTL_INTEGER, "Sill Depth From"},
    {kCtlShowDim, "Show Dimension", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
};
// Built from kRows at compile time, and used both to open the panel and to check the ids in
// GetValue and SetValue.
constexpr PanelTables kTables{kRows};

const char* const kDrillModes[] = {"Off", "Wall", "User", nullptr};
// The stored geometry type indexes this list. Get tests for 0, "Curves", and 1, "Polygons", by
// number, so the order must not change.
const char* const kGeomTypes[] = {"Curves", "Polygons", "Nurbs", nullptr};
// Get also relies on these positions: 0 has no slope, and 2, 5 and 6 are the arches, which have a
// side count.
const char* const kTops[] = {"Flat",          "Triangle",   "Arch",      "Triangle Right",
                             "Triangle Left", "Arch Right", "Arch Left", nullptr};
// One list for two rows, the outer frame's and the sill's.
const char* const kDepthFrom[] = {"Window", "Wall", nullptr};

// The size set the "Size Preset" popup lists.
archpanel::SizePresets window_sizeSL;
// Tells the shared size code which ids of this panel are its preset, width and height rows.
constexpr archpanel::SizeIds kSizeIds{kCtlSizePreset, kCtlWidth, kCtlHeight};

// For settings of the tool itself, such as the drill and the offset. They lie outside the window
// preset that WinTag reads.
BTag* ObjTag(int i) {
    return SetTag(Opt::kWindow, i);
}

// The preset is looked up at each call, so a tag is not kept past a change of preset. The count
// test turns an index past the end into null.
BTag* WinTag(int i) {
    PopupWindowOpt* w = WindowPresetM();
    return w && i < w->TagCount() ? w->GetTagTM(i) : nullptr;
}

// The shape options are nested inside the window preset, so both the preset and its shape entry
// must exist before a tag can be had.
BTag* ShapeTag(int i) {
    PopupWindowOpt* w = WindowPresetM();
    WindowShapeOpt* s = w ? w->At<WindowShapeOpt>(WindowOpt::kWindowShape) : nullptr;
    return s && i < s->TagCount() ? s->GetTagTM(i) : nullptr;
}

// A missing preset, tag or value reads as 0. For the geometry type that means "Curves", and for
// the switches it means off, so dependent rows stay empty rather than failing.
int WinInt(int i) {
    const BTag* t = WinTag(i);
    return t && t->IsData() ? t->Int() : 0;
}

// Materials are entries of the preset like the shape options; the index must name one, as it is
// passed on without a range test here.
BMaterial* Material(int i) {
    PopupWindowOpt* w = WindowPresetM();
    return w ? w->At<BMaterial>(i) : nullptr;
}

// Distances held to at least 0.
bool WriteDblAtLeast0(BTag* t, const void* value) {
    double v;
    // DblIn must come first, as v has no value until it succeeds. A distance of -0.3 is stored as
    // 0; an unreadable one leaves the tag as it was.
    return DblIn(value, v) && WriteDbl(t, v < 0 ? 0.0 : v);
}

// Counts at least 1 and at most the shape's limit.
bool WriteCount(BTag* t, const void* value, const char* what) {
    int v;
    if (!IntIn(value, v))
        return false;
    // Too large a count goes through HeldToLimit, which is given the row's name and the limit. Too
    // small a count is raised without that call: 0 and -4 are both stored as 1.
    if (v > WindowShapeOpt::kMaxCount)
        v = HeldToLimit(what, v, WindowShapeOpt::kMaxCount);
    return WriteInt(t, v < 1 ? 1 : v);
}

int WindowPresetCount(void*) {
    // Asks for the current preset anew each time the popup is listed, so nothing has to be held as
    // it is for the size presets.
    return GuardEntry(0, [&] { return PresetCount(WindowPresetM()); });
}
const char* WindowPresetName(void*, int i) {
    // The explicit result type is needed because nullptr by itself does not say which pointer is
    // meant.
    return GuardEntry<const char*>(nullptr, [&] { return PresetName(WindowPresetM(), i); });
}

void* Get(st_WindowData& d, uint32_t vid) {
    RectTool& t = d.Rect();
    const int geom = WinInt(WindowOpt::kGeomType);
    // Several rows below are left empty for "Curves": the materials, the glass and the depths of
    // frames and sill.
    const bool curves = geom == 0;
    // Without shape options the top counts as 0, "Flat", which leaves the slope and side rows
    // empty.
    const int top = ShapeTag(WindowShapeOpt::kTopType) ? ShapeTag(WindowShapeOpt::kTopType)->Int() : 0;
    // Picks between the value and null. Being an ordinary call, it has its second argument
    // computed even when on is false, so that expression must be able to run with the tags absent.
    auto when = [](bool on, void* v) { return on ? v : nullptr; };
    // The shared size and surface rows are answered first; a claimed row returns out even when it
    // is null.
    if (void* out = nullptr;
        archpanel::SizeGet(t, kSizeIds, vid, out) || archpanel::SketchSurfaceGet(vid, out))
        return out;
    switch (vid) {
        case kCtlDrillMode:
            return TagIntOut(ObjTag(WindowObjOpt::kDrillMode));
        case kCtlDrillDepth:
            // The depth is shown in drill mode 2, "User".
            return when(OptInt(Opt::kWindow, WindowObjOpt::kDrillMode) == 2,
                        TagDblOut(ObjTag(WindowObjOpt::kDrillDepth)));
        case kCtlOffset:
            return TagDblOut(ObjTag(WindowObjOpt::kOffset));
        case kCtlWindowPreset:
            // The popup is a list to pick from, not a state: -1 leaves no preset marked as chosen.
            return IntOut(-1);
        case kCtlFix:
            // The fixed-size switch belongs to the rectangle sketcher, not to the window options.
            return TagIntOut(t.GetTagTM(CsTool::kFix));
        case kCtlGeomType:
            return TagIntOut(WinTag(WindowOpt::kGeomType));
        case kCtlSides:
            // A side count matters where an arch is made of polygons: geometry 1 with top 2, 5 or
            // 6. For "Nurbs", or for a "Triangle" top, the row is empty.
            return when(geom == 1 && (top == 2 || top == 5 || top == 6),
                        TagIntOut(WinTag(WindowOpt::kSides)));
        case kCtlMaterials:
            return when(!curves, TagIntOut(WinTag(WindowOpt::kMaterials)));
        case kCtlGlassColor:
        case kCtlFrameColor: {
            BMaterial* m = Material(vid == kCtlGlassColor ? WindowOpt::kGlassMat : WindowOpt::kFrameMat);
            // Four conditions must hold: a host build of at most 2847, a geometry other than
            // curves, the surfaces switch on, and the material present. The last one also guards
            // the reading of m_color below.
            const bool on = LwSysIO::LwBuildVersion() <= kLastColourBuild && !curves &&
                            WinInt(WindowOpt::kMaterials) != 0 && m;
            if (!on)
                return nullptr;
            const double rgb[3] = {m->m_color.x, m->m_color.y, m->m_color.z};
            return RgbOut(rgb);
        }
        case kCtlHCount:
            return TagIntOut(ShapeTag(WindowShapeOpt::kHCount));
        case kCtlVCount: {
            const PopupWindowOpt* w = WindowPresetM();
            const WindowShapeOpt* s = w ? w->At<WindowShapeOpt>(WindowOpt::kWindowShape) : nullptr;
            // The shape options decide through IsVCount whether a vertical count applies; the
            // horizontal count above is shown without such a test.
            return when(s && s->IsVCount(), TagIntOut(ShapeTag(WindowShapeOpt::kVCount)));
        }
        case kCtlTop:
            return TagIntOut(ShapeTag(WindowShapeOpt::kTopType));
        case kCtlTopSlope:
            // A flat top has no slope; the other six tops do.
            return when(top != 0, TagDblOut(ShapeTag(WindowShapeOpt::kTopSlope)));
        case kCtlGlass:
            return when(!curves, TagIntOut(WinTag(WindowOpt::kGlass)));
        case kCtlGlassThick:
            // Needs both a geometry with glass and the glass switch on. The stored thickness is
            // kept while the row is empty.
            return when(!curves && WinInt(WindowOpt::kGlass), TagDblOut(WinTag(WindowOpt::kGlassThick)));
        case kCtlInFrame:
            return TagIntOut(WinTag(WindowOpt::kInFrame));
        case kCtlInFrameSize:
            // The size is shown for curves as well, whereas the depth below also needs a geometry
            // other than curves. The outer frame and the sill are split in the same way.
            return when(WinInt(WindowOpt::kInFrame), TagDblOut(WinTag(WindowOpt::kInFrameSize)));
        case kCtlInFrameDepth:
            return when(WinInt(WindowOpt::kInFrame) && !curves, TagDblOut(WinTag(WindowOpt::kInFrameDepth)));
        case kCtlOutFrame:
            return TagIntOut(WinTag(WindowOpt::kOutFrame));
        case kCtlOutFrameSize:
            return when(WinInt(WindowOpt::kOutFrame), TagDblOut(WinTag(WindowOpt::kOutFrameSize)));
        case kCtlOutFrameDepth:
            return when(WinInt(WindowOpt::kOutFrame) && !curves,
                        TagDblOut(WinTag(WindowOpt::kOutFrameDepth)));
        case kCtlOutFrameDepthFrom:
            return when(WinInt(WindowOpt::kOutFrame) && !curves,
                        TagIntOut(WinTag(WindowOpt::kOutFrameDepthFrom)));
        case kCtlSill:
            return TagIntOut(WinTag(WindowOpt::kSill));
        case kCtlSillHeight:
            return when(WinInt(WindowOpt::kSill), TagDblOut(WinTag(WindowOpt::kSillHeight)));
        case kCtlSillExtend:
            return when(WinInt(WindowOpt::kSill), TagDblOut(WinTag(WindowOpt::kSillExtend)));
        case kCtlSillDepth:
            // Depth and its reference drop out for curves, while the sill's height and side
            // extension stay.
            return when(WinInt(WindowOpt::kSill) && !curves, TagDblOut(WinTag(WindowOpt::kSillDepth)));
        case kCtlSillDepthFrom:
            return when(WinInt(WindowOpt::kSill) && !curves, TagIntOut(WinTag(WindowOpt::kSillDepthFrom)));
        case kCtlShowDim:
            return TagIntOut(ObjTag(WindowObjOpt::kShowDim));
        default:
            return nullptr;
    }
}

bool Set(st_WindowData& d, uint32_t vid, void* value) {
    RectTool& t = d.Rect();
    // ok lives just within this statement. A claimed row returns it, so a refused value is
    // reported as refused and does not fall through to the switch.
    if (bool ok = true; archpanel::SizeSet(t, window_sizeSL, kSizeIds, vid, value, ok) ||
                        archpanel::SketchSurfaceSet(vid, value, ok))
        return ok;
    int i = 0;
    double v = 0;
    switch (vid) {
        case kCtlDrillMode:
            // The pattern of most rows: an unreadable value stops at IntIn, before the tag is
            // looked up or written, and the result is true when both steps succeed.
            return IntIn(value, i) && WriteChoice(ObjTag(WindowObjOpt::kDrillMode), i);
        case kCtlDrillDepth:
            // Stored in the other drill modes too, where Get leaves the row empty; the value is
            // there when "User" is chosen.
            return DblIn(value, v) && WriteDbl(ObjTag(WindowObjOpt::kDrillDepth), v);
        case kCtlOffset:
            return DblIn(value, v) && WriteDbl(ObjTag(WindowObjOpt::kOffset), v);
        case kCtlFix:
            return IntIn(value, i) && WriteInt(t.GetTagTM(CsTool::kFix), i);
        case kCtlWindowPreset:
            if (!IntIn(value, i))
                return false;
            // The outcome of the pick is not reported: once the index is readable the row counts
            // as set.
            PresetPick(WindowPresetM(), i);
            return true;
        case kCtlGeomType:
            return IntIn(value, i) && WriteChoice(WinTag(WindowOpt::kGeomType), i);
        case kCtlSides:
            if (!IntIn(value, i))
                return false;
            // The upper limit is applied here and the lower one at the write, so that HeldToLimit
            // is called for too many sides and not for too few.
            if (i > WindowOpt::kMaxSides)
                i = HeldToLimit("Sides per Seg", i, WindowOpt::kMaxSides);
            // The least count stored is 2: inputs of 2, 0 and -5 all give 2, while 3 is kept as 3.
            return WriteInt(WinTag(WindowOpt::kSides), i < 3 ? 2 : i);
        case kCtlMaterials:
            return IntIn(value, i) && WriteInt(WinTag(WindowOpt::kMaterials), i);
        case kCtlGlassColor:
        case kCtlFrameColor: {
            double rgb[3];
            BMaterial* m = Material(vid == kCtlGlassColor ? WindowOpt::kGlassMat : WindowOpt::kFrameMat);
            // The material is tested before the colour is read, and a refused triple leaves the
            // old colour whole, because all three parts are read before the assignment.
            if (!m || !Dbl3In(value, rgb))
                return false;
            // Written straight into the preset's material and not through a Write helper. The
            // parts are stored as given, with no limits applied.
            m->m_color = Vec3<double>(rgb[0], rgb[1], rgb[2]);
            return true;
        }
        case kCtlHCount:
            // The last argument is the row's name, handed on to HeldToLimit when the count is too
            // large.
            return WriteCount(ShapeTag(WindowShapeOpt::kHCount), value, "H Count");
        case kCtlVCount:
            return WriteCount(ShapeTag(WindowShapeOpt::kVCount), value, "V Count");
        case kCtlTop:
            return IntIn(value, i) && WriteChoice(ShapeTag(WindowShapeOpt::kTopType), i);
        case kCtlTopSlope:
            // Held between 0 and a quarter turn: -0.1 becomes 0, and 2.0 becomes about 1.5708.
            return DblIn(value, v) && WriteDbl(ShapeTag(WindowShapeOpt::kTopSlope),
                                               v < 0 ? 0.0 : (v > kQuarterTurn ? kQuarterTurn : v));
        case kCtlGlass:
            return IntIn(value, i) && WriteInt(WinTag(WindowOpt::kGlass), i);
        case kCtlGlassThick:
            return WriteDblAtLeast0(WinTag(WindowOpt::kGlassThick), value);
        case kCtlInFrame:
            return IntIn(value, i) && WriteInt(WinTag(WindowOpt::kInFrame), i);
        case kCtlInFrameSize:
            return WriteDblAtLeast0(WinTag(WindowOpt::kInFrameSize), value);
        case kCtlInFrameDepth:
            return WriteDblAtLeast0(WinTag(WindowOpt::kInFrameDepth), value);
        case kCtlOutFrame:
            // Unlike the other switches, this one has a follow-up, so a failed read or write must
            // leave before it.
            if (!IntIn(value, i) || !WriteInt(WinTag(WindowOpt::kOutFrame), i))
                return false;
            // The window data may have no corner sketcher. The switch is already stored by then,
            // so the call still returns true.
            if (RectCorn* corn = d.Corn())
                corn->Refresh();
            return true;
        case kCtlOutFrameSize:
            return WriteDblAtLeast0(WinTag(WindowOpt::kOutFrameSize), value);
        case kCtlOutFrameDepth:
            return WriteDblAtLeast0(WinTag(WindowOpt::kOutFrameDepth), value);
        case kCtlOutFrameDepthFrom:
            return IntIn(value, i) && WriteChoice(WinTag(WindowOpt::kOutFrameDepthFrom), i);
        case kCtlSill:
            return IntIn(value, i) && WriteInt(WinTag(WindowOpt::kSill), i);
        case kCtlSillHeight:
            return WriteDblAtLeast0(WinTag(WindowOpt::kSillHeight), value);
        case kCtlSillExtend:
            return WriteDblAtLeast0(WinTag(WindowOpt::kSillExtend), value);
        case kCtlSillDepth:
            return WriteDblAtLeast0(WinTag(WindowOpt::kSillDepth), value);
        case kCtlSillDepthFrom:
            return IntIn(value, i) && WriteChoice(WinTag(WindowOpt::kSillDepthFrom), i);
        case kCtlShowDim:
            return IntIn(value, i) && WriteInt(ObjTag(WindowObjOpt::kShowDim), i);
        default:
            // Ids that neither the shared blocks nor this switch know are refused.
            return false;
    }
}

HostXPanelID Open(st_WindowData& data) {
    Tag* sizeTag = SetTag(Opt::kWindow, WindowObjOpt::kSize);
    // Holds the preset set behind the window's size, or null when there is no such tag, so that
    // the popup does not keep the set of an earlier opening.
    window_sizeSL.Hold(sizeTag ? sizeTag->GetM() : nullptr);
    // The top and depth-from rows are popups with fixed names, so ChoicesHint gives them a list.
    // The window preset row needs callbacks instead, because its names depend on the current
    // presets.
    const HostXPanelHint hints[] = {
        SketchColorHint(),
        ChoicesHint(kCtlDrillMode, kDrillModes),
        ChoicesHint(kCtlGeomType, kGeomTypes),
        ChoicesHint(kCtlTop, kTops),
        ChoicesHint(kCtlOutFrameDepthFrom, kDepthFrom),
        ChoicesHint(kCtlSillDepthFrom, kDepthFrom),
        window_sizeSL.Hint(kCtlSizePreset),
        PopupHint(kCtlWindowPreset, WindowPresetCount, WindowPresetName),
        DividerHint(kCtlOffset),
        DividerHint(kCtlFix),
        DividerHint(kCtlFrameColor),
        DividerHint(kCtlTopSlope),
        DividerHint(kCtlGlassThick),
        DividerHint(kCtlInFrameDepth),
        DividerHint(kCtlOutFrameDepthFrom),
        DividerHint(kCtlSillDepthFrom),
        EndHint(),
    };
    // The host is given the outer entry points, not GetValue and SetValue, which do the work
    // inside the namespace.
    return OpenPanel(data, kTables.controls, kTables.data, GetWindowPanel, SetWindowPanel, hints);
}

void* GetValue(void* inst, uint32_t vid) {
    // PanelGet finds the window data from inst and hands it to the lambda. Its result type is
    // written out as void* to match what the panel expects.
    return PanelGet<st_WindowData>(inst, vid, kTables.controls,
                                   [&](st_WindowData& d) -> void* { return Get(d, vid); });
}

int SetValue(void* inst, uint32_t vid, void* value) {
    // The bool from Set tells PanelSet whether the value was taken; the int for the host is formed
    // there.
    return PanelSet<st_WindowData>(inst, vid, kTables.controls,
                                   [&](st_WindowData& d) { return Set(d, vid, value); });
}

}  // namespace WindowPanel

// Entry points named for the tool; the bodies keep to the panel's own
// names, which the other panels' files beside it in a build do not see.
void* GetWindowPanel(void* inst, uint32_t vid) {
    return WindowPanel::GetValue(inst, vid);
}

int SetWindowPanel(void* inst, uint32_t vid, void* value) {
    return WindowPanel::SetValue(inst, vid, value);
}

HostXPanelID PanelWindow(st_WindowData& data) {
    return WindowPanel::Open(data);
}
