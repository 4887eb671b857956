#pragma once
// Reading the smart edge tools' option sets: values of a set that may be
// missing, the refine angle of the offsets and the working plane of an
// axis-view index.

#include <numbers>

#include "data_structures/cell/Tag.h"
#include "data_structures/cell/ValueCells.h"
#include "foundation/CSys.h"
#include "options/OptSet.h"

namespace smart {

// An int, switch or choice of the set; def without the set or the tag.
inline int OptInt(const OptSet* set, int tag, int def) {
    const Tag* t = set && tag < set->TagCount() ? set->GetTagT(tag) : nullptr;
    return t ? t->Int() : def;
}
inline bool OptOn(const OptSet* set, int tag, bool def) {
    return OptInt(set, tag, def ? 1 : 0) != 0;
}
inline double OptDbl(const OptSet* set, int tag, double def) {
    const DblCell* c = set ? set->At<DblCell>(tag) : nullptr;
    return c ? c->m_val : def;
}

// The largest angle step of refitted offsets: off 0 (no refitting); levels
// 0 to 4 45, 20, 10, 5 and 2 degrees; any other level 10 degrees.
inline double RefineAngle(bool refine, int type) {
    if (!refine)
        return 0;
    constexpr double kDeg[] = {45, 20, 10, 5, 2};
    const double d = type >= 0 && type < 5 ? kDeg[type] : 10.0;
    return d * std::numbers::pi / 180.0;
}

// The working plane of axis view (axis + 8) mod 8; 6 and 7 name no view and
// leave the frame as it was.
inline void AxisPlane(CSys<double>& cs, int axis) {
    cs.AllocRCSysInLeft(((axis % 8) + 8) % 8);
}

}  // namespace smart
