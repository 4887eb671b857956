#pragma once
// What the transform, clone and measuring tools share: the "Modify" option
// set and the clone mode of the option tree, fields of the legacy record, the
// texts a build answers or shows, and the checks of what a build may write.

#include <cstdint>

#include "foundation/Vec.h"

class CsTool;
class LwElements;
class ModifyOpt;
class Tag;

namespace modsrv {

// What a build answers when the host refused a write (the host then drops
// the edit).
inline constexpr const char* kWriteError = "The edit could not be written into the mesh";

// The "Modify" set of the option tree, its tag i; null without them.
ModifyOpt* ModifySet();
Tag* ModifyTag(int i);
// The integer of tag i of "Modify" (0 without it).
int ModifyInt(int i);
// "ModifySegFull" holds "Full": copies span the vector or angle together.
bool IsSegFull();

// Fields of the legacy record (0 without it; a write without it does
// nothing).
int32_t LegInt(int at);
void SetLegInt(int at, int32_t v);
double LegDbl(int at);
void SetLegDbl(int at, double v);

bool IsFiniteVec(const Vec3<double>& v);

// The sketcher's clone sub-cell enabled (Shift at the first click makes it
// clone); with count, cloning always, "Count" bound to that option tag.
void EnableClones(CsTool& t, Tag* count);

// A copy count the element set refuses (past its copy limit): nothing was
// written, and the user is told so.
void TellCopyLimit(double copies);
// The build's answer after writing through set: kWriteError when the host
// refused any write since BuildBegin, else null.
const char* WriteAnswer(const LwElements& set);

}  // namespace modsrv
