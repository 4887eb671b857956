#pragma once
// What the distance-handle tools (OffsetTool, CornTool) share: the seventh
// tag "DistValType" after the edit tool's six, its defaults, and the removal
// of a zone whose place the group's last zone takes.

#include "tools/framework/EditTool.h"

namespace smart {

inline constexpr int kTagDistValType = 6;

// The edit tool's tags when fewer than six exist, then "DistValType"; with
// more than six nothing.
void AllocDistValTags(EditTool& t);
// "DistValType" to its defaults with "Type" 1, "Adjust" 0 and "Range" range;
// "Fix" to 0.
void DefaultDistValTags(EditTool& t, int range);
// Zone z goes; the group's last zone takes its place.
void RemoveZoneSwapLast(EditTool::ZoneGroup& g, int z);

}  // namespace smart
