#include <cmath>

#include "geometry/curve/Arcs.h"
#include "geometry/polys/Polys.h"
#include "geometry/polys/RailSweep.h"
#include "geometry/surface/create/SurfCreate.h"
#include "objects/gobj/GObjGeom.h"
#include "objects/primitives/PipeBuild.h"
#include "objects/primitives/PrimObj.h"

namespace pipe_build {

void DropRepeats(V3Arr& outPts, DynamicArray<double>& outValues, const V3Arr& pts,
                 const DynamicArray<double>& values, bool closed) {
    auto same = [](const Vec3<double>& a, const Vec3<double>& b) {
        return std::abs(a.x - b.x) < RailSweep::kSamePnt && std::abs(a.y - b.y) < RailSweep::kSamePnt &&
               std::abs(a.z - b.z) < RailSweep::kSamePnt;
    };
    const int n = pts.Count();
    for (int i = 0; i < n; ++i) {
        if (outPts.Count() > 0 && same(outPts[outPts.Count() - 1], pts[i]))
            continue;
        outPts.Add(pts[i], n);
        outValues.Add(i < values.Count() ? values[i] : 0.0, n);
    }
    while (closed && outPts.Count() > 1 && same(outPts[outPts.Count() - 1], outPts[0])) {
        outPts.ReAlloc(outPts.Count() - 1);
        outValues.ReAlloc(outValues.Count() - 1);
    }
}

bool Nurbs(Polys& m, int shape, double size, int mode, int railDiv, const V3Arr& pts,
           const DynamicArray<double>& values, bool closed, double tol) {
    if (!Accept(kNurbs, shape, size, 1, mode, pts.Count(), values.Count()) || !FinitePnts(pts))
        return false;
    using Seg = BaseSeg<double>;
    Container<Seg> profile;
    if (shape == kSquare)
        RectCS(profile, size);
    else
        NurbsSegment<double>::CircleCS(profile, size / 2);

    Container<Seg> rail;
    // Closing needs three points: two would run back along themselves.
    bool closedRail = closed && pts.Count() > 2;
    if (mode == kRailCurve) {
        NurbsSegment<double>::Curve(rail, pts, &values, 3, closedRail);
    } else {
        // Repeated points would make pieces without a direction.
        V3Arr p;
        DynamicArray<double> v;
        DropRepeats(p, v, pts, values, closed);
        if (p.Count() < 2)
            return false;
        closedRail = closed && p.Count() > 2;
        if (mode == kRailLine)
            PolyLine(rail, p, closedRail);
        else
            NurbsSegment<double>::Pipe(rail, p, v, closedRail, tol);
    }
    if (rail.Count() == 0)
        return false;
    // Divisions 0 let the frames choose (at most one per 30 degrees of
    // turn, seven per control point): counted as seven for the budget.
    const int div = railDiv < 0 ? 0 : railDiv;
    if (!RailFitsBudget(rail, div == 0 ? 7 : div, 3 * profile.Count()))
        return false;

    // A rail whose frames degenerate (a cusp of the curve) may give points
    // that are not finite: then nothing is kept.
    return LoftProfileAlongChain(m.surfs, m.pnts, rail, closedRail, Vec3<double>(0, 1, 0),
                                 Vec3<double>(1, 0, 0), div, profile);
}

}  // namespace pipe_build

bool _PrimObj::AllocPipeNurbs(int shape, double size, int mode, int railDiv,
                              VectorArray<Vec3<double>, double>& pts, DynamicArray<double>& values,
                              const Vec3<double>& /*up*/, bool closed, double tol) {
    GObjGeom* g = GeomM();
    return g && pipe_build::Nurbs(g->polys, shape, size, mode, railDiv, pts, values, closed, tol);
}
