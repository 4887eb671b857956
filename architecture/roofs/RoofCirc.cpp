// The pyramid roof over a regular polygon inscribed in a circle or ellipse
// about its frame's origin, or circumscribed about it.

#include <cmath>

#include "architecture/roofs/Roof.h"
#include "geometry/polys/Polys.h"
#include "objects/gobj/GObjGeom.h"
#include "objects/primitives/PrimUvSteps.h"
#include "options/building/RoofOpt.h"

namespace {

using V3 = Vec3<double>;

constexpr double kMinRadius = 1e-10;

}  // namespace

bool Roof::AllocCircRoofUV(const RoofOpt& opt, int mode, int tipEdge, double radius, const double* radius2,
                           int sides, int sketchColor, const char* uvName, st_UV_OPTIONS& uv) {
    // The model is emptied before the arguments are checked, so a refused build leaves no earlier
    // roof behind.
    Polys& p = BeginRoof();
    if (mode < 0 || mode > 3 || (mode == 3 && !radius2) || tipEdge < 0 || tipEdge > 1 ||
        sides < NGonRoofObjOpt::kMinSides || sides > NGonRoofObjOpt::kMaxSides)
        return false;
    const double r = std::fabs(radius), r2 = mode == 3 ? std::fabs(*radius2) : r;
    // The comparisons are negated so that a radius that is not a number fails them too.
    if (!(r >= kMinRadius && r2 >= kMinRadius) || !std::isfinite(r) || !std::isfinite(r2))
        return false;
    const double t = std::tan(opt.Slope(RoofOpt::kSideSlope));
    if (!(t <= kMaxRiseRatio))
        return false;
    // The rise is taken over r, the distance to a corner with tipEdge 0 and to an edge's middle
    // with 1. A radius of 10 at 45 degrees rises 10.
    const double height = r * t;
    const double step = 2 * kPi / sides;
    const double start = tipEdge == 1 ? step / 2 : 0;
    // With "Edge" the middles of the edges touch the circle.
    const double grow = tipEdge == 1 ? 1 / std::cos(step / 2) : 1;
    const int n = sides;
    p.pnts.ReAllocMem(n + 1);
    for (int j = 0; j < n; ++j) {
        const double a = j * step + start;
        p.pnts.AddPoint(V3(std::cos(a) * r * grow, std::sin(a) * r2 * grow, 0), n + 1);
    }
    const int apex = p.pnts.AddPoint(V3(0, 0, height), 1);
    p.pols.ReAllocMem(n + 1);
    for (int j = 0; j < n; ++j) {
        // Each slope runs its eave from j + 1 back to j and the base runs it from j to j + 1, so
        // the shared edge is run once each way.
        const int f[3] = {j, apex, (j + 1) % n};
        p.AddPol(f, 3, n + 1);
    }
    DynamicArray<int> base;
    base.ReAlloc(n);
    for (int j = 0; j < n; ++j)
        base[j] = j;
    p.AddPol(base, 1);
    p.polTopo.Reset();
    p.polTopo.AllocPntPolI();

    if (Polys::Map* map = PrimUvBegin(p, uvName, uv, 1)) {
        const V3 top = p.pnts.Pos(apex);
        // Slope j was added as face j, so one index serves both corner and face; the base comes
        // last and gets no frame.
        for (int j = 0; j < n; ++j) {
            const V3 a = p.pnts.Pos(j), b = p.pnts.Pos((j + 1) % n);
            // V runs from the edge's middle up to the apex.
            PrimUvPlanar(*map, p, a, b, top + (a - b) * 0.5, j, uv);
        }
    }
    p.SetSketchColor(sketchColor);
    return true;
}
