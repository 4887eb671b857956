#pragma once
// What the add-to-library marks collect for a new 3-D shape: the base (or
// the two faces of the wall an opening sits in), start and end, ground and
// pattern of fences and columns as parameters along the tool frame's axes,
// rigid intervals per axis, and pivots, hole outline and tool rectangle in
// world coordinates.

#include <cfloat>

#include "foundation/DynamicArray.h"
#include "foundation/ObjectArray.h"
#include "foundation/Vec.h"

struct Shape3dSettings {
    virtual ~Shape3dSettings() = default;

    bool baseSet = false;
    // The same value twice, but for an opening of sub-type 1: the larger
    // wall face first.
    double base[2] = {0, 0};
    bool startEndSet = false;
    double startEnd[2] = {0, 0};  // ascending, along I
    bool groundSet = false;
    double ground = 0;  // along J
    bool patternSet = false;
    double pattern[2] = {DBL_MAX, -DBL_MAX};  // ascending, along I
    // Per axis I, J, K: ranges sorted by their start, disjoint.
    DynamicArray<Range<double>> intervals[3];
    VectorArray<Vec3<double>, double> pivots;
    VectorArray<Vec3<double>, double> hole;
    // None or two opposite corners.
    VectorArray<Vec3<double>, double> toolRect;

    // A range added to axis a's list, merged with every range it meets
    // (touching counts), the list kept sorted.
    void AddInterval(int axis, double a, double b);
};
