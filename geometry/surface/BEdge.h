#pragma once
// A boundary edge handed to the patch of a NURBS surface element: its
// segment, whether the segment's points are dropped (new points are made)
// or remapped into the patch's table, and the patch's edge on its side once
// the patch is built.

#include "foundation/SRef.h"
#include "geometry/curve/BaseSeg.h"

struct BEdge {
    SObject<BaseSeg<double>> seg;   // owned
    bool clearPnt = false;          // points dropped instead of remapped
    SObject<BaseSeg<double>> made;  // the patch's edge on this side
};
