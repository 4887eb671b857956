#pragma once
// What the view panels of the older-style tools share (the panel, get and
// set triple of every classic tool): control ids several panels use, the
// value exchange (one static buffer per kind, valid until the next get),
// tag reads and writes, making the panel, hints, the get and set frames and
// the common end of a set, and the shared controls: "Sketch Color",
// "Surface", "Freeze Tolerance", the UV block of a legacy record, the chain
// controls and buttons, and size presets.
//
// A panel of the shell:
//
//   constexpr toolpanel::PanelRow kRows[] = {toolpanel::kRowSketchColor, ...};
//   constexpr toolpanel::PanelTables kTables(kRows);
//   void* GetWall(void* inst, uint32_t vid) {
//       return toolpanel::PanelGet<st_WallPanData>(inst, vid, kTables.controls,
//           [&](st_WallPanData& d) -> void* { switch (vid) { ... } });  // null: disabled
//   }
//   int SetWall(void* inst, uint32_t vid, void* value) {
//       return toolpanel::PanelSet<st_WallPanData>(inst, vid, kTables.controls,
//           [&](st_WallPanData& d) { switch (vid) { ... } return true; });  // false: refused
//   }
//   HostXPanelID PanelWall(st_WallPanData& d) {
//       const HostXPanelHint hints[] = {toolpanel::SketchColorHint(), toolpanel::SurfaceHint(),
//                                       toolpanel::ButtonNotifyHint(kCtlClose, CloseClick), ...,
//                                       toolpanel::EndHint()};
//       return toolpanel::OpenPanel(d, kTables.controls, kTables.data, GetWall, SetWall, hints,
//                                   kCtlDelete);  // the record rides on "Delete"
//   }
//
// Values pass as the host's view panels want them: an int for choices,
// switches and integers, a double for distances, angles, percentages and
// floats, three doubles for a position or a colour.

#include <cstddef>
#include <cstdint>

#include "foundation/system/EntryGuard.h"
#include "foundation/PAxis.h"
#include "host/shell/LwToolRecord.h"
#include "sdk/HostSdk.h"

class BShapeLibrary;
class BTag;
class Cell;
class NetTool;
class RectTool;
class Tag;

namespace toolpanel {

// ---- control identifiers several panels share

inline constexpr uint32_t kCtlSketchColor = 0x8400;
inline constexpr uint32_t kCtlSurface = 0x8402;
// "Polygon Boolean" (the solids and the walls), "Boolean Mode" (the drawing tools).
inline constexpr uint32_t kCtlBoolMode = 0x8407;
inline constexpr uint32_t kCtlFreezeErr = 0x8409;
inline constexpr uint32_t kCtlMakeUV = 0x8410;
inline constexpr uint32_t kCtlRealWorld = 0x8411;
inline constexpr uint32_t kCtlUSize = 0x8412;
inline constexpr uint32_t kCtlVSize = 0x8413;
// Chain controls.
inline constexpr uint32_t kCtlLocked = 0x8800;
inline constexpr uint32_t kCtlAutoLock = 0x8801;
inline constexpr uint32_t kCtlClose = 0x8802;
inline constexpr uint32_t kCtlDelete = 0x8803;
inline constexpr uint32_t kCtlPointIndex = 0x8804;
inline constexpr uint32_t kCtlPosition = 0x8805;
inline constexpr uint32_t kCtlDistance = 0x8806;
inline constexpr uint32_t kCtlAngle = 0x8807;

// The sketch colours, ended by a null.
inline constexpr int kSketchColorCount = 13;
extern const char* const kSketchColors[];

// The six axis views' names ("Right" .. "Back", as the views are numbered),
// ended by a null: the ground-view and axis choices of the panels.
inline constexpr const char* kAxisViewNames[] = {gc_paxis_name[0], gc_paxis_name[1], gc_paxis_name[2],
                                                 gc_paxis_name[3], gc_paxis_name[4], gc_paxis_name[5],
                                                 nullptr};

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
inline constexpr PanelRow kRowFreezeTolerance{kCtlFreezeErr, "Freeze Tolerance", HOST_XCTL_DISTANCE,
                                              HOST_XCTL_DISTANCE};
inline constexpr PanelRow kRowMakeUV{kCtlMakeUV, "Make UV Map", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER};
inline constexpr PanelRow kRowRealWorld{kCtlRealWorld, "Real-World Size", HOST_XCTL_BOOLEAN,
                                        HOST_XCTL_INTEGER};
inline constexpr PanelRow kRowUSize{kCtlUSize, "U Size", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE};
inline constexpr PanelRow kRowVSize{kCtlVSize, "V Size", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE};
inline constexpr PanelRow kRowLocked{kCtlLocked, "Locked", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER};
inline constexpr PanelRow kRowAutoLock{kCtlAutoLock, "Auto Lock", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER};
inline constexpr PanelRow kRowClose{kCtlClose, "Close", HOST_XCTL_BUTTON, HOST_XCTL_INTEGER};
inline constexpr PanelRow kRowDelete{kCtlDelete, "Delete", HOST_XCTL_BUTTON, HOST_XCTL_INTEGER};
inline constexpr PanelRow kRowPointIndex{kCtlPointIndex, "Point Index", HOST_XCTL_INTEGER, HOST_XCTL_INTEGER};
inline constexpr PanelRow kRowPosition{kCtlPosition, "Position", HOST_XCTL_DISTANCE3, HOST_XCTL_DISTANCE3};
inline constexpr PanelRow kRowDistance{kCtlDistance, "Distance", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE};
inline constexpr PanelRow kRowAngle{kCtlAngle, "Angle", HOST_XCTL_ANGLE, HOST_XCTL_ANGLE};

// ---- value buffers

// The value copied into a buffer of its own and its address (host thread
// only, overwritten by the next copy of its kind).
int* IntOut(int v);
double* DblOut(double v);
double* Dbl3Out(const double* xyz);
// Three doubles of a colour (a buffer of their own).
double* RgbOut(const double* rgb);

// An int, double or triple passed to a set; false for a null pointer or a
// number that is not finite (such a set changes nothing).
bool IntIn(const void* value, int& out);
bool DblIn(const void* value, double& out);
bool Dbl3In(const void* value, double out[3]);

// ---- tags

// The integer or switch behind a tag, copied; null without a value.
int* TagIntOut(const BTag* t);
// The double behind a tag, copied; null without one.
double* TagDblOut(const BTag* t);
// Writes an integer (an IntCell, an enumeration's item or a switch) with
// the tag marked; false without such a cell.
bool WriteInt(BTag* t, int v);
// Writes a choice stored in an enumeration as v modulo its count (into 0 ..
// count - 1); other cells take v as it comes.
bool WriteChoice(BTag* t, int v);
// Writes a choice of count items modulo count, whatever cell holds it.
bool WriteChoiceOf(BTag* t, int v, int count);
// Writes a double with the tag and its dependants marked (a distance takes
// the value as a copy of a distance cell); a value that is not finite
// changes nothing.
bool WriteDbl(BTag* t, double v);
// Tag i of the option tree, and tag i of the tree's set at opt; null
// without a tree or a set there.
Tag* TreeTag(int i);
Tag* SetTag(int opt, int i);
// The integer of a global option set's tag (0 without one).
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
// OpenView over rec (the instance the get and set functions are given);
// attach, when not 0, gets rec attached as control data.
HostXPanelID OpenPanel(LwToolRecord& rec, const HostXPanelControl* controls, const HostXPanelData* data,
                       HostXPanelGetFunc* get, HostXPanelSetFunc* set, const HostXPanelHint* hints,
                       uint32_t attach = 0);
// The view of panel shows its values again.
void RefreshView(HostXPanelID panel);
// The data attached to a control of panel; null without any.
void* AttachedData(HostXPanelID panel, uint32_t cid);
// The record OpenPanel attached to cid; null without one.
LwToolRecord* AttachedRecord(HostXPanelID panel, uint32_t cid);

// Hint records.
HostXPanelHint ChoicesHint(uint32_t cid, const char* const* items);
HostXPanelHint DividerHint(uint32_t cid);
HostXPanelHint PopupHint(uint32_t cid, int (*count)(void*), const char* (*name)(void*, int),
                         void* data = nullptr);
// A button the host calls back (HOST_XHINT_BUTTON), and one a view panel
// notifies (HOST_XHINT_BUTNOTIFY).
HostXPanelHint ButtonHint(uint32_t cid, HostXPanelButtonFunc* button);
HostXPanelHint ButtonNotifyHint(uint32_t cid, HostXPanelButtonFunc* button);
HostXPanelHint DataHint(uint32_t cid, void* data);
HostXPanelHint ThumbDrawHint(uint32_t cid, HostXPanelDrawFunc* draw);
HostXPanelHint ThumbZoomHint(uint32_t cid, HostXPanelZoomFunc* zoom);
HostXPanelHint EndHint();
// The popups of "Sketch Color" (its 13 names) and "Surface" (the host's
// surfaces through get_surfcount and get_surfname).
HostXPanelHint SketchColorHint();
HostXPanelHint SurfaceHint();

// The end of every accepted set: options saved, the sub-tool refreshed,
// test and dirty raised; HOST_XSET_REFRESH_ALL.
int PanelSetEnd(LwToolRecord& rec);

// A chain sub-tool's measured distance and angle marks settled, so that the
// refresh after a set does not take them as typed values.
void SettleChainMarks(LwToolRecord& rec);

// The get frame: ids outside controls and a null inst answer null (the
// host shows the control disabled), else own(record), null for a control
// that does not apply now.
template <class R, class F>
void* PanelGet(void* inst, uint32_t vid, const HostXPanelControl* controls, F own) {
    return GuardEntry<void*>(nullptr, [&]() -> void* {
        return inst && InTable(controls, vid) ? own(static_cast<R&>(*static_cast<LwToolRecord*>(inst)))
                                              : nullptr;
    });
}
// The set frame: ids outside controls and a null inst are refused (0);
// own(record) answers whether it took the value (false: refused, nothing
// saved), then SettleChainMarks and PanelSetEnd.
template <class R, class F>
int PanelSet(void* inst, uint32_t vid, const HostXPanelControl* controls, F own) {
    return GuardEntry(int(HOST_XSET_REFUSED), [&] {
        if (!inst || !InTable(controls, vid))
            return int(HOST_XSET_REFUSED);
        R& rec = static_cast<R&>(*static_cast<LwToolRecord*>(inst));
        if (!own(rec))
            return int(HOST_XSET_REFUSED);
        SettleChainMarks(rec);
        return PanelSetEnd(rec);
    });
}
// A button's click: the record attached to dataCid, then own(record) and
// test 1; nothing without a record.
template <class R, class F>
void PanelButton(HostXPanelID panel, uint32_t dataCid, F own) {
    GuardEntry([&] {
        if (LwToolRecord* rec = AttachedRecord(panel, dataCid)) {
            own(static_cast<R&>(*rec));
            rec->testCode = HOST_TOOL_TEST_UPDATE;
        }
    });
}

// ---- shared controls

// "Sketch Color": the root "SketchColor"; a set stores it modulo 13 and
// saves the options at once. The drawing panels refuse a colour outside the
// list themselves.
void* GetSketchColor();
bool SetSketchColor(int v);

// "Surface": the position of the surface new geometry takes in the host's
// list (the first entry when it is not there); a set chooses entry i (an
// index outside the list changes nothing).
void* GetSurface();
bool SetSurface(int i);
// The surface new geometry is written with: the one "Surface" chose last,
// else the host's current surface (null without one). The host interface
// cannot make a surface current, so the choice is kept here.
const char* CurrentSurface();

// "Freeze Tolerance": the root "FreezeErr", first raised to a tenth of
// refSize when smaller (a get too, as the panel shows it); a set of a value
// below 0 or not finite changes nothing.
void* GetFreezeErr(double refSize);
bool SetFreezeErr(const void* value, double refSize);

// The UV controls ("Make UV Map", "Real-World Size", "U Size", "V Size")
// over the legacy record's UV block at byte block: true when vid is one,
// out its value or null while it does not show (the real-world switch while
// the map is off, the sizes unless both are on). A set applies only while
// the control shows; negative sizes become 0 (written back into value).
bool UvBlockGet(int block, uint32_t vid, void*& out);
bool UvBlockSet(int block, uint32_t vid, void* value, bool& ok);

// The chain controls of a chain sketch (Locked .. Angle): true when vid is
// one, out its value (null when there is none now); a set: ok false for a
// value refused (not finite). The two buttons have no value.
bool ChainGet(NetTool& t, uint32_t vid, void*& out);
bool ChainSet(NetTool& t, uint32_t vid, void* value, bool& ok);
// The same with the two buttons known: known tells whether vid is one of
// the chain controls.
void* GetChain(NetTool& net, uint32_t vid, bool& known);
bool SetChain(NetTool& net, uint32_t vid, void* value);
// The chain's buttons on the record attached to the panel's control dataCid:
// close the chain, or delete the current (else the last) point; test 1;
// nothing without a record or a chain.
void ChainButton(HostXPanelID panel, uint32_t dataCid, bool close);

// A typed side of a rectangle sketcher's size (tag "X" or "Y" of its size
// set), written through the size's link notice; false for a value that is
// not finite or a sketcher without a size.
bool WriteSizeSide(RectTool& t, int tag, const void* value);

// The ids of a library browser's rows ("dThumbnail", "Shape", "Library",
// "preview rows") on every panel that shows one.
inline constexpr uint32_t kCtlLibThumb = 0x8510;
inline constexpr uint32_t kCtlLibShape = 0x8512;
inline constexpr uint32_t kCtlLibFolder = 0x8520;
inline constexpr uint32_t kCtlLibRows = 0x8530;

// The library controls over a browser: "Shape" (its chosen file),
// "Library" (its chosen folder), "preview rows" (null while it has no
// kind); null without a current slot.
enum class LibControl { kShape, kFolder, kRows };
inline constexpr int kMaxPreviewRows = 64;
void* LibControlGet(const BShapeLibrary* lib, LibControl which);
// A set: a shape or folder outside the lists is not taken (false); rows
// below 2 become 1 and above kMaxPreviewRows are held to it. The shape
// and folder also go into the browser's "FileIndex" and "DirIndex".
bool LibControlSet(BShapeLibrary* lib, LibControl which, int v);

// Size presets of a set held weakly: the count after the list is rebuilt,
// item i's name (empty for an unnamed one, null outside), and the pick
// handed to the set's manager (an index outside the list changes nothing).
int PresetCount(Cell* sizeSet);
const char* PresetName(Cell* sizeSet, int i);
void PresetPick(Cell* sizeSet, int i);

}  // namespace toolpanel
