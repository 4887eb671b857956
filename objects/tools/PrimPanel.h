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

#include "foundation/EntryGuard.h"
#include "host/sdk/HostSdk.h"

class AutoBool_cur;
class BTag;
class Cell;
class CsTool;
class NetTool;
class PrimToolRecord;
class Tag;

// Upper bounds of counts typed into the panels: builds allocate by them.
inline constexpr int kPanelMaxSides = 256;
inline constexpr int kPanelMaxRailDivisions = 256;
inline constexpr int kPanelMaxPreviewRows = 64;

namespace primpanel {

// ---- control identifiers several panels share

inline constexpr uint32_t kCtlPolygon = 0x8000;
inline constexpr uint32_t kCtlSketchColor = 0x8400;
inline constexpr uint32_t kCtlSurface = 0x8402;
inline constexpr uint32_t kCtlGeometryType = 0x8404;
inline constexpr uint32_t kCtlBoolGeom = 0x8406;
// "Boolean Mode" of the drawing tools, "Polygon Boolean" of the solids.
inline constexpr uint32_t kCtlBoolMode = 0x8407;
inline constexpr uint32_t kCtlReduce = 0x8408;
inline constexpr uint32_t kCtlFreezeErr = 0x8409;
inline constexpr uint32_t kCtlMakeUV = 0x8410;
inline constexpr uint32_t kCtlRealWorld = 0x8411;
inline constexpr uint32_t kCtlUSize = 0x8412;
inline constexpr uint32_t kCtlVSize = 0x8413;
inline constexpr uint32_t kCtlThumb = 0x8510;
inline constexpr uint32_t kCtlShape = 0x8512;
inline constexpr uint32_t kCtlLibrary = 0x8520;
inline constexpr uint32_t kCtlRows = 0x8530;
// Chain controls.
inline constexpr uint32_t kCtlLocked = 0x8800;
inline constexpr uint32_t kCtlAutoLock = 0x8801;
inline constexpr uint32_t kCtlClose = 0x8802;
inline constexpr uint32_t kCtlDelete = 0x8803;
inline constexpr uint32_t kCtlPointIndex = 0x8804;
inline constexpr uint32_t kCtlPosition = 0x8805;
inline constexpr uint32_t kCtlDistance = 0x8806;
inline constexpr uint32_t kCtlAngle = 0x8807;

// The sketch colours (13), the boolean modes of the drawn tools (5).
inline constexpr int kSketchColorCount = 13;
inline constexpr int kDrawBoolModeCount = 5;

// ---- control tables

// One control of a view panel: its row in the control list and in the
// description (under dataLabel when that differs from label).
struct PanelRow {
    uint32_t id;
    const char* label;
    const char* ctlKind;
    const char* dataKind;
    const char* dataLabel = nullptr;
};

// The control list and the description of a panel's rows, each ended by a
// zero row; made at compile time, so both outlive every panel.
template <std::size_t N>
struct PanelTables {
    HostXPanelControl controls[N + 1] = {};
    HostXPanelData data[N + 1] = {};
    constexpr explicit PanelTables(const PanelRow (&rows)[N]) {
        for (std::size_t i = 0; i < N; ++i) {
            controls[i] = {rows[i].id, rows[i].label, rows[i].ctlKind, nullptr};
            data[i] = {rows[i].id, rows[i].dataLabel ? rows[i].dataLabel : rows[i].label, rows[i].dataKind};
        }
    }
};

// Rows several panels show alike.
inline constexpr PanelRow kRowSketchColor{kCtlSketchColor, "Sketch Color", HOST_XCTL_POPUP,
                                          HOST_XCTL_INTEGER};
inline constexpr PanelRow kRowSurface{kCtlSurface, "Surface", HOST_XCTL_POPUP, HOST_XCTL_INTEGER};
inline constexpr PanelRow kRowPolygonBoolean{kCtlBoolMode, "Polygon Boolean", HOST_XCTL_CHOICE,
                                             HOST_XCTL_INTEGER};
inline constexpr PanelRow kRowReduce{kCtlReduce, "Reduce", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER};
inline constexpr PanelRow kRowGeometryType{kCtlGeometryType, "Geometry Type", HOST_XCTL_CHOICE,
                                           HOST_XCTL_INTEGER};
inline constexpr PanelRow kRowMakeUV{kCtlMakeUV, "Make UV Map", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER};
inline constexpr PanelRow kRowRealWorld{kCtlRealWorld, "Real-World Size", HOST_XCTL_BOOLEAN,
                                        HOST_XCTL_INTEGER};
inline constexpr PanelRow kRowUSize{kCtlUSize, "U Size", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE};
inline constexpr PanelRow kRowVSize{kCtlVSize, "V Size", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE};
inline constexpr PanelRow kRowBoolGeom{kCtlBoolGeom, "Boolean Geometry", HOST_XCTL_CHOICE, HOST_XCTL_INTEGER};
inline constexpr PanelRow kRowBoolMode{kCtlBoolMode, "Boolean Mode", HOST_XCTL_CHOICE, HOST_XCTL_INTEGER};
inline constexpr PanelRow kRowPolygon{kCtlPolygon, "Polygon", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER};
inline constexpr PanelRow kRowFreezeErr{kCtlFreezeErr, "max freeze error", HOST_XCTL_DISTANCE,
                                        HOST_XCTL_DISTANCE};

// ---- item lists, each ended by a null

extern const char* const kSketchColors[];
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

// ---- value buffers

// The value copied into a buffer of its own and its address (host thread
// only, overwritten by the next copy of its kind).
int* IntOut(int v);
double* DblOut(double v);
double* Dbl3Out(const double* xyz);

// An int, double or position passed to a set; false for a null pointer or
// a number that is not finite (such a set changes nothing).
bool IntIn(const void* value, int& out);
bool DblIn(const void* value, double& out);
bool Dbl3In(const void* value, double out[3]);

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

// The drawing panels' rules, stricter about the cell's kind:
// the integer or switch behind a tag, copied; null without a value.
int* TagIntOut(const BTag* t);
// The double behind a tag, copied; null without one.
double* TagDblOut(const BTag* t);
// Writes an integer (an IntCell, an enumeration's item or a switch) with
// the tag marked; false without such a cell.
bool WriteInt(BTag* t, int v);
// Writes a choice stored in an enumeration as (v + count) modulo count;
// other cells take v as it comes.
bool WriteChoice(BTag* t, int v);
// Writes a double with the tag and its dependants marked (a distance takes
// the value as a copy of a distance cell); a value that is not finite
// changes nothing.
bool WriteDbl(BTag* t, double v);
// The tag of the global option set at opt, and of the tree itself.
Tag* SetTag(int opt, int i);
Tag* TreeTag(int i);
// The integer of a global option (0 without one).
int OptInt(int opt, int i);

// ---- the panel

// Whether the control list holds vid.
bool InTable(const HostXPanelControl* controls, uint32_t vid);
// The host's panel service, fetched again by every panel function.
const HostXPanelFuncs* PanelFuncs();
// A view panel over inst: made from the controls, given the attach hints
// (data on controls, when any), described by data with get and set, then
// given the hints; null when the host has no panel service or makes none.
HostXPanelID OpenView(void* inst, const HostXPanelControl* controls, const HostXPanelData* data,
                      HostXPanelGetFunc* get, HostXPanelSetFunc* set, const HostXPanelHint* hints,
                      const HostXPanelHint* attach = nullptr);
// OpenView over rec; attach, when not 0, gets rec attached as control data.
HostXPanelID OpenPanel(PrimToolRecord& rec, const HostXPanelControl* controls, const HostXPanelData* data,
                       HostXPanelGetFunc* get, HostXPanelSetFunc* set, const HostXPanelHint* hints,
                       uint32_t attach = 0);
// The view of panel shows its values again.
void RefreshView(HostXPanelID panel);
// The record a panel attached to cid; null without one.
void* AttachedData(HostXPanelID panel, uint32_t cid);

// Hint records.
HostXPanelHint ChoicesHint(uint32_t cid, const char* const* items);
HostXPanelHint DividerHint(uint32_t cid);
HostXPanelHint PopupHint(uint32_t cid, int (*count)(void*), const char* (*name)(void*, int),
                         void* data = nullptr);
// A button the solid panels call back (HOST_XHINT_BUTTON), and one the
// drawing panels are notified by (HOST_XHINT_BUTNOTIFY).
HostXPanelHint ButtonHint(uint32_t cid, HostXPanelButtonFunc* button);
HostXPanelHint ButtonNotifyHint(uint32_t cid, HostXPanelButtonFunc* button);
HostXPanelHint DataHint(uint32_t cid, void* data);
HostXPanelHint ThumbDrawHint(uint32_t cid, HostXPanelDrawFunc* draw);
HostXPanelHint ThumbZoomHint(uint32_t cid, HostXPanelZoomFunc* zoom);
HostXPanelHint EndHint();

// The end of every accepted set: options saved, the sketch refreshed,
// test and dirty raised; HOST_XSET_REFRESH_ALL.
int PanelSetEnd(PrimToolRecord& rec);
// The drawing panels' end: a chain's measured distance and angle settled
// first, then PanelSetEnd, and the panel's view refreshed when given.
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

// ---- shared controls

// Output is polygons ("PolygonsNurbs" 0).
bool IsPolygons();
// The surface new primitives are written with: the one the "Surface"
// control chose last, else the host's current surface (null without one).
// The host interface cannot make a surface current, so the choice is kept
// here.
const char* CurrentSurface();

// The solid panels' shared controls (Sketch Color .. V Size): true when
// vid is one; then out is its value or null when it has none now.
bool SharedGet(uint32_t vid, void*& out);
// A shared control's set: true when vid is one (the value is then taken or
// ignored by the control's rule); ok false when the value was refused (not
// finite), which skips the common end.
bool SharedSet(uint32_t vid, void* value, bool& ok);

// "Sketch Color" of the drawing panels: the global "SketchColor"; a colour
// outside the list changes nothing; saved at once.
void* GetSketchColor();
void SetSketchColor(int v);

// "Center": the sketch's pivot handle in the work UCS, null without one;
// a set moves the sketch's system origin there. False when refused.
void* CenterGet(CsTool& t);
bool CenterSet(CsTool& t, const void* value);
// The drawing panels' "Center" set: nothing without a pivot.
void CenterMove(CsTool& t, const void* value);

// The chain controls of a chain sketch (Locked .. Angle, without the two
// buttons), as SharedGet and SharedSet.
bool ChainGet(NetTool& t, uint32_t vid, void*& out);
bool ChainSet(NetTool& t, uint32_t vid, void* value, bool& ok);
// The same with the two buttons known (they have no value): known tells
// whether vid is one of them; a refused value changes nothing.
void* GetChain(NetTool& net, uint32_t vid, bool& known);
bool SetChain(NetTool& net, uint32_t vid, void* value);
// The chain's buttons on the record attached to the panel's control: close
// or delete the current (else the last) point; nothing without a record.
void ChainButton(HostXPanelID panel, uint32_t dataCid, bool close);

// The controls of the drawn tools ("Polygon", "Boolean Geometry", "Boolean
// Mode", "max freeze error"), sketch colour and the chain controls: the
// value, or null for none; known tells whether vid is one of them.
// freezeOn is the panel's further condition of "max freeze error".
void* GetDrawShared(PrimToolRecord& rec, AutoBool_cur* autoBool, uint32_t vid, bool freezeOn, bool& known);
// The same for a panel's default branch, which needs no known.
void* GetDrawShared(PrimToolRecord& rec, AutoBool_cur* autoBool, uint32_t vid, bool freezeOn);
// Their set; false for another vid.
bool SetDrawShared(PrimToolRecord& rec, AutoBool_cur* autoBool, uint32_t vid, void* value);

// The shape-library controls over the record's browser: "Shape",
// "Library", "preview rows" (1 to kPanelMaxPreviewRows).
void* GetShapeLib(PrimToolRecord& rec, uint32_t vid);
void SetShapeLib(PrimToolRecord& rec, uint32_t vid, int v);

// Size presets of a size set held weakly: the count after the list is
// rebuilt, item i's name (empty for an unnamed one, null outside), and the
// pick handed to the set's manager.
int PresetCount(Cell* sizeSet);
const char* PresetName(Cell* sizeSet, int i);
void PresetPick(Cell* sizeSet, int i);

}  // namespace primpanel
