#pragma once
// A handle for a distance along a ray that starts at a picked open curve end
// or face edge and leaves the geometry: out of the curve along its end
// tangent, or across the edge in the face's (or surface's) plane. It sits at
// origin + value · direction and is dragged along the ray.

#include "tools/framework/HndLeg.h"

class GObj;

class RayHnd : public HndLeg {
public:
    // Zero (no direction) for a pick the object gives no ray for: a curve
    // pick off an open end, a point or face pick, an edge it lacks.
    BRay3<double> ray;

    // The ray from pick on obj, then the position at the value tag's double
    // (0 without one).
    RayHnd(const GeomPick<double>& pick, const GObj& obj, Tag& value, Tag& option);

    bool IsUcsHnd() const override { return false; }
    bool IsRayHnd() const override { return true; }
    // The line back to the ray's origin (colour 2) and the point (brush 3,
    // colour 3); false when hidden or disabled.
    bool Draw(Vpt<double>& vpt) override;
    // The value becomes the parameter of the ray point nearest the cursor
    // ray, limited; a cursor ray parallel to the handle's changes nothing.
    void MoveHnd_leg(const BEvent& event) override;
    bool AdjustValue(const BEvent& event) override;

private:
    // The position from the value (0 without one).
    void PlaceAtValue();
};
