#pragma once
// The parameter panels of the primitive tools: view panels whose get and
// set callbacks read and write the live option cells, the legacy record and
// the tool's sketch, so that the panel keeps no values of its own. Every set
// of a known control ends alike (PanelSetEnd): options saved, sketch
// refreshed, the record's test and dirty codes raised, result 2.
//
// This header holds what every panel of the family shares: the control ids
// and item lists that recur, the value exchange (one static buffer per
// kind, valid until the next get), the shared controls and the chain
// controls of chain-sketch tools.

#include <cstdint>

#include "host/sdk/HostSdk.h"

class CsTool;
class NetTool;
class PrimToolRecord;
class BTag;

// Upper bounds of counts typed into the panels: builds allocate by them.
inline constexpr int kPanelMaxSides = 256;
inline constexpr int kPanelMaxRailDivisions = 256;
inline constexpr int kPanelMaxPreviewRows = 64;

namespace primpanel {

// Shared controls.
enum : uint32_t {
    kSketchColor = 0x8400,
    kSurface = 0x8402,
    kGeometryType = 0x8404,
    kPolygonBoolean = 0x8407,
    kReduce = 0x8408,
    kMakeUV = 0x8410,
    kRealWorld = 0x8411,
    kUSize = 0x8412,
    kVSize = 0x8413,
};
// Chain controls.
enum : uint32_t {
    kLocked = 0x8800,
    kAutoLock = 0x8801,
    kClose = 0x8802,
    kDelete = 0x8803,
    kPointIndex = 0x8804,
    kPosition = 0x8805,
    kDistance = 0x8806,
    kAngle = 0x8807,
};

// Item lists, each ended by a null.
extern const char* const kSketchColors[];
extern const char* const kGeometryTypes[];
extern const char* const kBoolModes[];
extern const char* const kCircleModes[];
extern const char* const kRectModes[];
extern const char* const kArcModes[];
extern const char* const kDepthTypes[];

// The value buffers a get answers: each copy overwrites the last.
void* IntOut(int v);
void* DblOut(double v);
void* Dbl3Out(const double* xyz);

// An int, double or position passed to a set; false for a null pointer or
// a number that is not finite (such a set changes nothing).
bool IntIn(const void* value, int& out);
bool DblIn(const void* value, double& out);
bool Dbl3In(const void* value, double out[3]);

// Option cells: the int of a tag (0 without one), the double of a tag (0
// without one), a choice wrapped into the item count of its enumeration
// cell, a double written through a temporary distance cell. Writes mark
// the tag dirty; false when the tag holds no such cell.
int TagInt(const BTag* tag);
double TagDbl(const BTag* tag);
bool SetTagInt(BTag* tag, int v);
bool SetTagChoice(BTag* tag, int v);
bool SetTagDbl(BTag* tag, double v);

// Output is polygons ("PolygonsNurbs" 0).
bool IsPolygons();
// The surface new primitives are written with: the one the "Surface"
// control chose last, else the host's current surface (null without one).
// The host interface cannot make a surface current, so the choice is kept
// here.
const char* CurrentSurface();

// A shared control (Sketch Color .. V Size): true when vid is one; then
// out is its value or null when it has none now.
bool SharedGet(uint32_t vid, void*& out);
// A shared control's set: true when vid is one (the value is then taken or
// ignored by the control's rule); ok false when the value was refused (not
// finite), which skips the common end.
bool SharedSet(uint32_t vid, void* value, bool& ok);

// "Center": the sketch's pivot handle in the work UCS, null without one;
// a set moves the sketch's system origin there. False when refused.
void* CenterGet(CsTool& t);
bool CenterSet(CsTool& t, void* value);

// The chain controls of a chain sketch (Locked .. Angle, without the two
// buttons), as SharedGet and SharedSet.
bool ChainGet(NetTool& t, uint32_t vid, void*& out);
bool ChainSet(NetTool& t, uint32_t vid, void* value, bool& ok);

// The end of every accepted set: options saved, the sketch refreshed,
// test and dirty raised; HOST_XSET_REFRESH_ALL.
int PanelSetEnd(PrimToolRecord& rec);

// Opens a view panel over rec with the tables and hints (ended by
// HOST_XHINT_END); attach, when not 0, gets rec attached as control data.
// Null when the host has no panel service or refuses the panel.
HostXPanelID OpenPanel(PrimToolRecord& rec, const HostXPanelControl* controls, const HostXPanelData* data,
                       HostXPanelGetFunc* get, HostXPanelSetFunc* set, const HostXPanelHint* hints,
                       uint32_t attach = 0);
// The view of panel shows its values again.
void RefreshView(HostXPanelID panel);

// Hint builders.
HostXPanelHint ItemsHint(uint32_t cid, const char* const* items);
HostXPanelHint DividerHint(uint32_t cid);
HostXPanelHint PopupHint(uint32_t cid, int (*count)(void*), const char* (*name)(void*, int),
                         void* data = nullptr);
HostXPanelHint ButtonHint(uint32_t cid, HostXPanelButtonFunc* button);
HostXPanelHint EndHint();

}  // namespace primpanel
