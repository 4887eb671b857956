#pragma once
// Names of curve ends within a curve set.

#include <cstdint>

// One curve end: the curve's index in the set and which end (0 its start,
// the first control point of its first segment; 1 its end, the last control
// point of its last segment). Curve groups sort their segment normals as
// Pair<double, st_CURPNT> (16 bytes), ordered by the double alone.
struct st_CURPNT {
    int32_t cur;
    int32_t end;
};
static_assert(sizeof(st_CURPNT) == 8);

inline bool IsSame(const st_CURPNT& a, const st_CURPNT& b) {
    return a.cur == b.cur && a.end == b.end;
}
