#pragma once
// Line geometry of shape placement.

#include "tools/framework/CsHnd.h"

// out: the foot of p on the line through o along d; o for a zero direction.
inline void projectionPntToLineII(Vec3<double>& out, const Vec3<double>& p, const Vec3<double>& o,
                                  const Vec3<double>& d) {
    ProjPntToRayFnc(out, p, o, d);
}
