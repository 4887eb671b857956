#pragma once
// One branch end at a branch point of the loop builder.

#include <cstdint>

#include "foundation/ArrayHelpers.h"

template <class T>
class DynamicArray;
template <class T>
class Container;
template <class T>
class Element;
template <class T>
class Points;
template <class T>
struct SrcBranch;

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

    // Appends the ends of the branches at point (ptBranch: the branch of
    // every corner) in the anticlockwise order of the corners around the
    // point (each linked run from its free first corner, then a closed
    // ring), and returns their run: the count before and the number added.
    // Built in geometry/loops/LoopsBranch.cpp.
    static Interval AllocSurf(DynamicArray<BranchP>& bps, const DynamicArray<int>& ptBranch,
                              const DynamicArray<SrcBranch<T>>& branches, const Container<Element<T>>& elems,
                              const Points<T>& table, int point);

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
