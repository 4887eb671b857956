#pragma once
// One branch end at a branch point of the loop builder.

#include <cstdint>

// The ends at one model point are sorted by the angle of the leaving tangent;
// angles within 1e-10 of each other count as equal and are then ordered by
// the second-level tangent's angle.
template <class T>
struct BranchP {
    uint8_t used;    // already walked into a loop
    int32_t branch;  // index of the source branch
    int32_t end;     // 0 the branch starts here, 1 it ends here
    T angle;         // anticlockwise angle of the leaving tangent
    T angle2;        // the same for the second-level tangent

    static constexpr double kAngleTol = 1e-10;

    bool operator<(const BranchP& o) const {
        if (o.angle - kAngleTol > angle)
            return true;
        if (angle > o.angle + kAngleTol)
            return false;
        return angle2 < o.angle2;
    }
    bool operator>(const BranchP& o) const {
        if (angle > o.angle + kAngleTol)
            return true;
        if (o.angle - kAngleTol > angle)
            return false;
        return angle2 > o.angle2;
    }
};
