#pragma once
// A boundary edge handed to the patch of a NURBS surface element: its
// segment, whether the segment's points are dropped (new points are made)
// or remapped into the patch's table, and the patch's edge on its side once
// the patch is built. It also gives the offset vectors along itself
// (BEdgeOffset.cpp).

#include "foundation/DynamicArray.h"
#include "foundation/SRef.h"
#include "geometry/curve/segments/BaseSeg.h"

struct BEdge {
    SObject<BaseSeg<double>> seg;   // owned
    bool clearPnt = false;          // points dropped instead of remapped
    SObject<BaseSeg<double>> made;  // the patch's edge on this side

    virtual ~BEdge() = default;

    // The edge's vector at relative parameter u in [0, 1]: the unit tangent
    // of its segment (zero without one).
    virtual Vec3<double> CalcVec(double u) const;
    // For each iso parameter of a (normalised, from the edge's end when a
    // starts at it), the vector there times the distance from a's point to
    // b's at the same relative parameter, all scaled so that the distance at
    // a's middle becomes dist (scale 1 when the middle lies outside the iso
    // parameters or its distance is 0). out is replaced; false without iso
    // parameters.
    bool CalculateD(DynamicArray<Vec3<double>>& out, const BaseSeg<double>& a, const BaseSeg<double>& b,
                    double dist) const;
};
