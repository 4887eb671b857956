#pragma once
// What the panels of the transform, clone and measuring tools share (over
// host/shell/ToolPanel.h): the clone mode's items, handle positions in the
// work UCS, the clone count and mode, switches of the "Modify" set and
// integers of the legacy record. A get answers a value buffer or null (no
// value now); a set answers false for a value it refuses.

#include <cstdint>

#include "foundation/Vec.h"

class CsTool;
class HndLeg;
class VectorTool;

namespace modpanel {

// "Segment", "Full", ended by a null.
extern const char* const kSegFullItems[];

// h's position in the work UCS's coordinates; null while h is not placed.
void* HndUcsGet(const CsTool& t, const HndLeg* h);
// A typed work-UCS position taken to world into out; false for a value that
// is not finite (refused), true with placed false when there is no work
// UCS to take it through.
bool HndUcsSet(const CsTool& t, const void* value, Vec3<double>& out, bool& placed);

// The vector from a vector sketcher's pivot to its direction point (null
// without both or a length), and a typed one moving the direction point.
void* OffsetGet(VectorTool& t);
bool OffsetSet(VectorTool& t, const void* value);

// "Count" of the sketcher's clone sub-cell while it clones ("Enabled" and
// "Cloned"), and "ModifySegFull" in the same state; null otherwise.
void* CloneCountGet(CsTool& t);
void* CloneModeGet(CsTool& t);
// "Cloned" of the clone sub-cell.
void* ClonedGet(CsTool& t);
bool ClonedSet(CsTool& t, const void* value);
bool CloneCountSet(CsTool& t, const void* value);
// "ModifySegFull", stored modulo its two items.
bool CloneModeSet(const void* value);

// A switch of the "Modify" set, stored as 0 or 1.
void* ModifySwitchGet(int tag);
bool ModifySwitchSet(int tag, const void* value);
// An integer of the legacy record; a set stores it as given (switches as
// 0 or 1 with asSwitch).
void* LegIntGet(int at);
bool LegIntSet(int at, const void* value, bool asSwitch);

}  // namespace modpanel
