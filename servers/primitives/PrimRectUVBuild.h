#pragma once
// The Rectangle UV tool's mapping, apart from its record so that it runs over
// any element set: which polygons of a copy of the selection take the
// rectangle's planar projection, the projection into the copy's UV map, and
// the write of the mapped polygons (write before remove).

#include "foundation/CSys.h"
#include "foundation/ObjectArray.h"
#include "foundation/PlaneGeom.h"
#include "foundation/Vec.h"
#include "options/OptLeg.h"

class Elements;
class Polys;

struct RectUVMapping {
    // Mapping modes ("_UvMode"); any other maps the picked polygon only.
    static constexpr int kModePolygon = 0;
    static constexpr int kModePlane = 1;
    static constexpr int kModeProj = 2;
    // The plane tolerance without a picked polygon.
    static constexpr double kPlaneTol = 1e-10;
    // The normal's tolerance of the projection mode.
    static constexpr double kNormTol = 0.001;

    int mode = kModePlane;
    double distPerc = 0;            // plane tolerance per length of the picked polygon's box diagonal
    double angle = 0;               // largest angle to the work plane's normal, radians
    bool back = false;              // also polygons facing away within the angle
    int picked = -1;                // the picked polygon of the copy, -1 none
    const char* mapName = nullptr;  // the host's active UV map; none or missing: "1"
};

// The copy's UV map of the active name (else one named "1", else a new
// one) emptied with one empty list per polygon; the polygons the mode
// chooses projected through frame, those whose every corner got a UV listed
// in mapped and their outlines appended to outlines (when given). Answers
// the map's index, -1 when none could be made.
int MapRectangleUV(Polys& copy, DynamicArray<int>& mapped, const CSys<double>& work, PlanarUVCS<double> frame,
                   const st_UV_OPTIONS& uv, const RectUVMapping& m,
                   ObjectArray<VectorArray<Vec3<double>, double>>* outlines);

// The listed polygons of the copy written with its UV maps, then their
// sources removed; nothing is removed when a polygon was refused, and the
// answer is then an error text (the host drops the edit), else null.
const char* WriteRectangleUV(Elements& es, Polys& copy, const DynamicArray<int>& mapped);
