#pragma once
// Line geometry of shape placement.

#include "foundation/ArrayHelpers.h"
#include "tools/framework/CsHnd.h"

// out: the foot of p on the line through o along d; o for a zero direction.
inline void projectionPntToLineII(Vec3<double>& out, const Vec3<double>& p, const Vec3<double>& o,
                                  const Vec3<double>& d) {
    ProjPntToRayFnc(out, p, o, d);
}

// Quarter turns read from outside (a legacy record, a panel) in 0 to 3.
inline int QuarterTurnsInRange(long long turns) {
    return WrapIndex(turns, 4);
}

// A unit point turned by quarter turns within the unit square: each turn
// maps (u, v) to (1 - v, u), so one turn takes (0, 0) to (1, 0).
inline Vec2<double> RotateUnitQuarter(Vec2<double> uv, long long turns) {
    for (int k = QuarterTurnsInRange(turns); k > 0; --k)
        uv = Vec2<double>(1 - uv.y, uv.x);
    return uv;
}
