#pragma once
// What the panels of the drawing tools (line, rectangle, arc, circle,
// polygon, rectangle UV) share: the item lists, value buffers, tag reads and
// writes, the panel's making, the common end of every set, and the controls
// several of them show (sketch colour, centre, the boolean controls of the
// drawn tools, the chain controls, the shape library, size presets).
//
// Values pass as the host's view panels want them: an int for choices,
// switches and integers, a double for distances, angles, percentages and
// floats, three doubles for a position. A get answers a buffer of its own
// (host thread only, overwritten by the next get) or null when the control
// has no value now.

#include <cstdint>

#include "host/sdk/HostSdk.h"

class AutoBool_cur;
class BTag;
class Cell;
class CsTool;
class NetTool;
class PrimToolRecord;
class Tag;

namespace drawpanel {

// ---- control identifiers several panels share

inline constexpr uint32_t kCtlPolygon = 0x8000;
inline constexpr uint32_t kCtlSketchColor = 0x8400;
inline constexpr uint32_t kCtlSurface = 0x8402;
inline constexpr uint32_t kCtlBoolGeom = 0x8406;
inline constexpr uint32_t kCtlBoolMode = 0x8407;
inline constexpr uint32_t kCtlFreezeErr = 0x8409;
inline constexpr uint32_t kCtlThumb = 0x8510;
inline constexpr uint32_t kCtlShape = 0x8512;
inline constexpr uint32_t kCtlLibrary = 0x8520;
inline constexpr uint32_t kCtlRows = 0x8530;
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
// Preview rows of a library's thumbnails: at least 1, and no more than a
// panel can show.
inline constexpr int kMaxPreviewRows = 64;

// ---- item lists, each ended by a null

extern const char* const kSketchColors[];
extern const char* const kBoolGeoms[];
extern const char* const kDrawBoolModes[];
extern const char* const kLineModes[];
extern const char* const kRectPrims[];
extern const char* const kMappingModes[];
extern const char* const kCircleModes[];
extern const char* const kRectModes[];
extern const char* const kArcModes[];
extern const char* const kDepthTypes[];

// ---- value buffers and tags

// The value copied into a buffer of its own and its address.
int* IntOut(int v);
double* DblOut(double v);
// The integer or switch behind a tag, copied; null without a value.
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

// Whether the control list holds vid.
bool InTable(const HostXPanelControl* controls, uint32_t vid);

// ---- the panel

// The host's panel service, fetched again by every panel function.
const HostXPanelFuncs* PanelFuncs();
// A view panel over inst: made from the controls, given the attach hints
// (data on controls, when any), described by data with get and set, then
// given the hints; null when the host makes none.
HostXPanelID OpenView(void* inst, const HostXPanelControl* controls, const HostXPanelData* data,
                      HostXPanelGetFunc* get, HostXPanelSetFunc* set, const HostXPanelHint* hints,
                      const HostXPanelHint* attach = nullptr);
// Hint records.
HostXPanelHint ChoicesHint(uint32_t cid, const char* const* items);
HostXPanelHint DividerHint(uint32_t cid);
HostXPanelHint ButtonHint(uint32_t cid, HostXPanelButtonFunc* button);
HostXPanelHint PopupHint(uint32_t cid, int (*count)(void*), const char* (*name)(void*, int), void* data);
HostXPanelHint DataHint(uint32_t cid, void* data);
HostXPanelHint ThumbDrawHint(uint32_t cid, HostXPanelDrawFunc* draw);
HostXPanelHint ThumbZoomHint(uint32_t cid, HostXPanelZoomFunc* zoom);
HostXPanelHint EndHint();
// The record a panel attached to cid; null without one.
void* AttachedData(HostXPanelID panel, uint32_t cid);
// The panel's values shown again (rectangle and rectangle UV panels).
void RefreshView(HostXPanelID panel);

// The common end of every known set: the options saved, the sketch
// refreshed, the panel's view refreshed when given, the record's test and
// dirty set to 1; the host redraws the panel.
int EndSet(PrimToolRecord& rec, HostXPanelID view);

// ---- shared controls

// "Sketch Color": the global "SketchColor"; a colour outside the list
// changes nothing; saved at once.
void* GetSketchColor();
void SetSketchColor(int v);
// "Center": the sketch's pivot handle in the work UCS; the typed position
// moves the tool's origin there. Nothing without a pivot or a work UCS.
void* GetCenter(CsTool& tool);
void SetCenter(CsTool& tool, const double* xyz);

// The controls of the drawn tools ("Polygon", "Boolean Geometry", "Boolean
// Mode", "max freeze error") and the chain controls: the value, or null for
// none; known tells whether vid is one of them. freezeOn is the panel's
// further condition of "max freeze error".
void* GetDrawShared(PrimToolRecord& rec, AutoBool_cur* autoBool, uint32_t vid, bool freezeOn, bool& known);
// Their set; false for another vid.
bool SetDrawShared(PrimToolRecord& rec, AutoBool_cur* autoBool, uint32_t vid, void* value);
// The chain controls alone (the line panel's and, by its own identifiers,
// the polygon panel's).
void* GetChain(NetTool& net, uint32_t vid, bool& known);
bool SetChain(NetTool& net, uint32_t vid, void* value);
// The chain's buttons on the record attached to the panel's control: close
// or delete the current (else the last) point; nothing without a record.
void ChainButton(HostXPanelID panel, uint32_t dataCid, bool close);

// The shape-library controls of the rectangle panel over the record's
// browser: "Shape", "Library", "preview rows" (1 to kMaxPreviewRows).
void* GetShapeLib(PrimToolRecord& rec, uint32_t vid);
void SetShapeLib(PrimToolRecord& rec, uint32_t vid, int v);

// Size presets of a size set held weakly: the count after the list is
// rebuilt, item i's name (empty for an unnamed one, null outside), and the
// pick handed to the set's manager.
int PresetCount(Cell* sizeSet);
const char* PresetName(Cell* sizeSet, int i);
void PresetPick(Cell* sizeSet, int i);

}  // namespace drawpanel
