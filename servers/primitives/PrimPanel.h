#pragma once
// The parameter panels of the primitive tools, both families: the solid
// tools (box, sphere, cylinder, arc section, pipe) and the drawing tools
// (line, rectangle, arc, circle, polygon, rectangle UV). They are view
// panels whose get and set callbacks read and write the live option cells,
// the legacy record and the tool's sketch, so that a panel keeps no values
// of its own. Every set of a known control ends alike (PanelSetEnd, or
// EndSet for the drawing tools): options saved, sketch refreshed, the
// record's test and dirty codes raised, result 2.
//
// This header holds what the panels share: the control ids and item lists
// that recur, the value exchange (one static buffer per kind, valid until
// the next get), tag reads and writes, the panel's making, the shared
// controls (sketch colour, centre, surface, booleans, chain controls, shape
// library, size presets).
//
// Values pass as the host's view panels want them: an int for choices,
// switches and integers, a double for distances, angles, percentages and
// floats, three doubles for a position.

#include <cstddef>
#include <cstdint>

#include "foundation/system/EntryGuard.h"
#include "host/shell/ToolPanel.h"
#include "sdk/HostSdk.h"

class AutoBool_cur;
class CShapeLibrary;
class BTag;
class Cell;
class CsTool;
class NetTool;
class PrimToolRecord;
class Tag;

// Upper bounds of counts typed into the panels: builds allocate by them.
inline constexpr int kPanelMaxSides = 256;
inline constexpr int kPanelMaxRailDivisions = 256;
inline constexpr int kPanelMaxPreviewRows = toolpanel::kMaxPreviewRows;

namespace primpanel {

// The shell's panel pieces (host/shell/ToolPanel.h) are this module's too.
using namespace toolpanel;

// ---- control identifiers several panels share (beside the shell's)

inline constexpr uint32_t kCtlPolygon = 0x8000;
inline constexpr uint32_t kCtlGeometryType = 0x8404;
inline constexpr uint32_t kCtlBoolGeom = 0x8406;
inline constexpr uint32_t kCtlReduce = 0x8408;
inline constexpr uint32_t kCtlThumb = toolpanel::kCtlLibThumb;
inline constexpr uint32_t kCtlShape = toolpanel::kCtlLibShape;
inline constexpr uint32_t kCtlLibrary = toolpanel::kCtlLibFolder;
inline constexpr uint32_t kCtlRows = toolpanel::kCtlLibRows;
// The boolean modes of the drawn tools (5).
inline constexpr int kDrawBoolModeCount = 5;

// Rows several panels show alike.
inline constexpr PanelRow kRowReduce{kCtlReduce, "Reduce", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER};
inline constexpr PanelRow kRowGeometryType{kCtlGeometryType, "Geometry Type", HOST_XCTL_CHOICE,
                                           HOST_XCTL_INTEGER};
inline constexpr PanelRow kRowBoolGeom{kCtlBoolGeom, "Boolean Geometry", HOST_XCTL_CHOICE, HOST_XCTL_INTEGER};
inline constexpr PanelRow kRowBoolMode{kCtlBoolMode, "Boolean Mode", HOST_XCTL_CHOICE, HOST_XCTL_INTEGER};
inline constexpr PanelRow kRowPolygon{kCtlPolygon, "Polygon", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER};
inline constexpr PanelRow kRowFreezeErr{kCtlFreezeErr, "max freeze error", HOST_XCTL_DISTANCE,
                                        HOST_XCTL_DISTANCE};

// ---- joined lists

// The items of several lists in one array, in order: rows made at compile
// time, hints at the panel's making.
template <class T, std::size_t N>
struct Joined {
    T items[N];
};
template <class T, std::size_t... Ns>
constexpr Joined<T, (Ns + ...)> Join(const T (&... parts)[Ns]) {
    Joined<T, (Ns + ...)> out{};
    std::size_t k = 0;
    auto add = [&](const auto& part) {
        for (const T& item : part)
            out.items[k++] = item;
    };
    (add(parts), ...);
    return out;
}

// The rows every drawing panel opens with ("Sketch Color" .. "Polygon").
inline constexpr PanelRow kDrawHead[] = {kRowSketchColor, kRowBoolGeom, kRowBoolMode, kRowPolygon};
// The rows of a chain: "Locked" .. "Position"; then a panel's value row,
// and "Distance" and "Angle".
inline constexpr PanelRow kRowChainClose{kCtlClose, "Close", HOST_XCTL_BUTTON, HOST_XCTL_BUTTON};
inline constexpr PanelRow kRowChainDelete{kCtlDelete, "Delete", HOST_XCTL_BUTTON, HOST_XCTL_BUTTON};
inline constexpr PanelRow kChainRows[] = {kRowLocked,      kRowAutoLock,   kRowChainClose,
                                          kRowChainDelete, kRowPointIndex, kRowPosition};

// ---- item lists, each ended by a null

extern const char* const kGeometryTypes[];
extern const char* const kBoolModes[];
extern const char* const kBoolGeoms[];
extern const char* const kDrawBoolModes[];
extern const char* const kLineModes[];
extern const char* const kRectPrims[];
extern const char* const kMappingModes[];
extern const char* const kCircleModes[];
extern const char* const kRectModes[];
extern const char* const kArcModes[];
extern const char* const kDepthTypes[];

// ---- tags
//
// The solid panels' rules: the int of a tag (0 without one), the double of
// a tag (0 without one), a choice wrapped into the item count of its
// enumeration cell, a double written through a temporary distance cell.
// Writes mark the tag dirty; false when the tag holds no such cell.
int TagInt(const BTag* tag);
double TagDbl(const BTag* tag);
bool SetTagInt(BTag* tag, int v);
bool SetTagChoice(BTag* tag, int v);
bool SetTagDbl(BTag* tag, double v);

// The drawing panels' rules, stricter about the cell's kind, are the
// shell's (TagIntOut, TagDblOut, WriteInt, WriteChoice, WriteDbl, SetTag,
// TreeTag, OptInt).

// ---- the panel

// The drawing panels' end: a chain's measured distance and angle settled
// first, then the shell's PanelSetEnd, and the panel's view refreshed when
// given.
int EndSet(PrimToolRecord& rec, HostXPanelID view);

// The drawing panels' get and set around their own switch: ids outside
// controls (and a null inst) answer null or refused; an accepted set ends
// with EndSet(rec, view).
template <class R, class F>
void* DrawPanelGet(void* inst, uint32_t vid, const HostXPanelControl* controls, F own) {
    return GuardEntry<void*>(nullptr, [&]() -> void* {
        return inst && InTable(controls, vid) ? own(*static_cast<R*>(inst)) : nullptr;
    });
}
template <class R, class F>
int DrawPanelSet(void* inst, uint32_t vid, const HostXPanelControl* controls, HostXPanelID view, F own) {
    return GuardEntry(int(HOST_XSET_REFUSED), [&] {
        if (!inst || !InTable(controls, vid))
            return int(HOST_XSET_REFUSED);
        R& rec = *static_cast<R*>(inst);
        own(rec);
        return EndSet(rec, view);
    });
}

// The hints of every drawing panel (its shared choices, dividers under
// "Polygon" and "max freeze error"), then own's, ended.
template <std::size_t N>
Joined<HostXPanelHint, N + 6> DrawHints(const HostXPanelHint (&own)[N]) {
    const HostXPanelHint shared[] = {
        ChoicesHint(kCtlSketchColor, kSketchColors), ChoicesHint(kCtlBoolGeom, kBoolGeoms),
        ChoicesHint(kCtlBoolMode, kDrawBoolModes), DividerHint(kCtlPolygon), DividerHint(kCtlFreezeErr)};
    return Join<HostXPanelHint>(shared, own, {EndHint()});
}

// The "Size Preset" popup's callbacks over a panel's size set, guarded.
int SizePresetCount(Cell* set);
const char* SizePresetName(Cell* set, int index);

// ---- shared controls

// Output is polygons ("PolygonsNurbs" 0).
bool IsPolygons();
// The solid panels' shared controls (Sketch Color .. V Size): true when
// vid is one; then out is its value or null when it has none now.
bool SharedGet(uint32_t vid, void*& out);
// A shared control's set: true when vid is one (the value is then taken or
// ignored by the control's rule); ok false when the value was refused (not
// finite), which skips the common end.
bool SharedSet(uint32_t vid, void* value, bool& ok);

// "Sketch Color" of the drawing panels: a colour outside the list changes
// nothing (the shell's SetSketchColor wraps it).
void SetListedSketchColor(int v);

// "Center": the sketch's pivot handle in the work UCS, null without one;
// a set moves the sketch's system origin there. False when refused.
void* CenterGet(CsTool& t);
bool CenterSet(CsTool& t, const void* value);
// The drawing panels' "Center" set: nothing without a pivot.
void CenterMove(CsTool& t, const void* value);

// The controls of the drawn tools ("Polygon", "Boolean Geometry", "Boolean
// Mode", "max freeze error"), sketch colour and the chain controls: the
// value, or null for none; known tells whether vid is one of them.
// freezeOn is the panel's further condition of "max freeze error".
void* GetDrawShared(PrimToolRecord& rec, AutoBool_cur* autoBool, uint32_t vid, bool freezeOn, bool& known);
// The same for a panel's default branch, which needs no known.
void* GetDrawShared(PrimToolRecord& rec, AutoBool_cur* autoBool, uint32_t vid, bool freezeOn);
// Their set; false for another vid.
bool SetDrawShared(PrimToolRecord& rec, AutoBool_cur* autoBool, uint32_t vid, void* value);

// DrawPanelSet of the drawn tools (line, rectangle, arc, circle): own gets
// the value as an int and as a double (null for none) and answers whether
// vid was its own; the others go to the shared controls (SetDrawShared).
template <class R, class F>
int DrawnPanelSet(void* inst, uint32_t vid, void* value, const HostXPanelControl* controls, HostXPanelID view,
                  F own) {
    return DrawPanelSet<R>(inst, vid, controls, view, [&](R& rec) {
        if (!own(rec, static_cast<const int*>(value), static_cast<const double*>(value)))
            SetDrawShared(rec, rec.autoBool.GetM(), vid, value);
    });
}

// The shape sketchers' mode (the sketch's ChangeMode) and "Center"
// (CenterMove) under the panel's ids: whether vid is one of them.
template <class T>
bool SetModeCenter(T& t, uint32_t vid, uint32_t modeId, uint32_t centerId, const void* value) {
    if (vid == centerId)
        CenterMove(t, value);
    else if (vid == modeId && value)
        t.ChangeMode(*static_cast<const int*>(value));
    return vid == centerId || vid == modeId;
}

// The shape-library controls over the record's browser: "Shape",
// "Library", "preview rows" (1 to kPanelMaxPreviewRows).
void* GetShapeLib(PrimToolRecord& rec, uint32_t vid);
void SetShapeLib(PrimToolRecord& rec, uint32_t vid, int v);
// The same over any browser (null: no values, nothing set).
void* GetShapeLib(const CShapeLibrary* lib, uint32_t vid);
void SetShapeLib(CShapeLibrary* lib, uint32_t vid, int v);

}  // namespace primpanel
