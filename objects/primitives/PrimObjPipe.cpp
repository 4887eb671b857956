/*
 * Builds a pipe by carrying a square or round profile along a rail. Polygons makes the mesh kind
 * here: it turns the points into a rail curve, checks the expected size against the point budget,
 * freezes the curve into points and sweeps the profile over them. Build picks between that and
 * Nurbs, then turns the body and sets its colour. AllocPipe goes through Build, while
 * AllocPipePolys and AllocPipeNurbs call one builder directly and so leave out the turn and the
 * colour.
 */
#include <cmath>

#include "data_structures/cell/EnumCells.h"
#include "geometry/loops/Curs.h"
#include "geometry/polys/Polys.h"
#include "geometry/polys/RailSweep.h"
#include "geometry/surface/SurfUtil.h"
#include "objects/gobj/GObjGeom.h"
#include "objects/primitives/PipeBuild.h"
#include "objects/primitives/PipeObj.h"
#include "objects/primitives/PrimObj.h"
#include "objects/primitives/PrimUvSteps.h"
#include "options/OptLeg.h"

// The budget checks below use RailSweep's limit, so compilation stops if the object's own constant
// drifts from it.
static_assert(_PrimObj::kPipeMaxPnts == RailSweep::kMaxPnts);

namespace pipe_build {

bool Accept(int type, int shape, double size, int sides, int mode, int pntCount, int valueCount) {
    // Written as a negated >= so that a NaN size fails too; the isfinite test then catches
    // infinity.
    if (!(size >= kMinSize) || !std::isfinite(size) || pntCount < 2)
        return false;
    if (type != kPolygons && type != kNurbs)
        return false;
    if (shape != kSquare && shape != kCircle)
        return false;
    if (mode != kRailLine && mode != kRailCurve && mode != kRailRound)
        return false;
    // Weights and radii are read one per point: a shorter list is refused
    // rather than read past its end.
    if (mode != kRailLine && valueCount < pntCount)
        return false;
    // Only a round polygon profile reads sides; a square or a NURBS circle passes with any value.
    return !(type == kPolygons && shape == kCircle && sides < 1);
}

// An empty list passes, so callers run Accept first, which asks for at least two points.
bool FinitePnts(const V3Arr& pts) {
    for (int i = 0; i < pts.Count(); ++i)
        if (!pts[i].IsFinite())
            return false;
    return true;
}

namespace polys_detail {

// The profile in the unit square, anticlockwise; its point count is within
// the budget (checked before).
void Profile(VectorArray<Vec2<double>, double>& out, int shape, int sides) {
    if (shape == kSquare) {
        for (const Vec2<double>& q :
             {Vec2<double>(0, 0), Vec2<double>(1, 0), Vec2<double>(1, 1), Vec2<double>(0, 1)})
            out.Add(q, 4);
        return;
    }
    // Here sides counts the steps in a quarter turn: 2 gives 8 points, 45 degrees apart, starting
    // at (1, 0.5) and reaching (0.5, 1) at k = 2. The product cannot overflow because Polygons has
    // already capped sides at a quarter of the point limit.
    const int n = 4 * sides;
    out.ReAllocMem(n);
    for (int k = 0; k < n; ++k) {
        const double t = k * M_PI / (2.0 * sides);
        out.Add(Vec2<double>(0.5 + 0.5 * std::cos(t), 0.5 + 0.5 * std::sin(t)), n);
    }
}

// The rail curve in rail (its first curve): false when nothing was made.
bool Rail(Curs& rail, int mode, const V3Arr& pts, const DynamicArray<double>& values, bool closed,
          double tol) {
    if (mode == kRailLine)
        return rail.AddPolyLine(pts, closed, -1, 1) >= 0;
    // In this mode the values are weights, one per point; in the rounded mode below they are
    // corner radii.
    if (mode == kRailCurve)
        return rail.AddNCur2(pts, &values, 3, closed, -1, 1) >= 0;
    // Repeated points would make corners without a direction.
    V3Arr p;
    DynamicArray<double> held;
    // Each value is dropped with its point, so held[i] still belongs to p[i] in everything that
    // follows.
    DropRepeats(p, held, pts, values, closed);
    Curs lines;
    const int c = lines.AddPolyLine(p, closed, -1, 1);
    if (c < 0)
        return false;
    // A fillet past its legs would overshoot them.
    HoldRadiiToLegs(held, p, lines.CurAt(c)->closed, tol);
    // The corner after segment j stands on point j + 1: the radii are the
    // values from the second on, and a closed rail's last corner is point 0.
    const int n = p.Count();
    Container<DynamicArray<double>> radii;
    auto* r = new DynamicArray<double>();
    // Four points on an open rail give held[1], held[2], held[3]; a closed one adds held[0] for
    // the corner at the start.
    for (int i = 1; i < n; ++i)
        r->Add(held[i], n);
    // Closedness is read back from the curve made, not from the argument, so the list matches the
    // corners that curve has.
    if (lines.CurAt(c)->closed)
        r->Add(held[0], n);
    radii.Add(r, 1);
    ec_RoundMode fillet;
    fillet.m_val = 0;
    // The curve itself is tested as well, since Polygons dereferences the rail's first curve
    // without another check.
    return lines.RoundCorn(rail, nullptr, radii, fillet, tol) && rail.CurAt(0);
}

}  // namespace polys_detail

using polys_detail::Profile;
using polys_detail::Rail;

// Estimates the points of a sweep as rows along the rail times cols around it, before anything
// large is allocated. A piece with at most two control points adds one row, and a curved one adds
// its control points times railDiv, plus one. With railDiv 10, a single piece of 4 control points
// gives 1 + 41 = 42 rows.
bool RailFitsBudget(const Container<BaseSeg<double>>& chain, int railDiv, int cols) {
    if (cols < 1 || railDiv < 1)
        return false;
    long long rows = 1;
    for (int s = 0; s < chain.Count(); ++s) {
        const BaseSeg<double>* seg = chain[s];
        const int cps = seg ? seg->Count() : 0;
        if (cps <= 2) {
            rows += 1;
            continue;
        }
        // Dividing the remaining room, instead of multiplying first, refuses a huge railDiv before
        // any product is formed.
        if (railDiv > (RailSweep::kMaxPnts - rows) / cps)
            return false;
        rows += static_cast<long long>(cps) * railDiv + 1;
    }
    // Again a division in place of rows * cols; cols is at least 1 from the first test.
    return rows <= RailSweep::kMaxPnts / cols;
}

bool Polygons(Polys& m, int shape, double size, int sides, int mode, int railDiv, const V3Arr& pts,
              const DynamicArray<double>& values, bool closed, const char* uvName, st_UV_OPTIONS& uv,
              double tol) {
    // Accept must come first, because the later tests rely on its minimum of two points. The fold
    // test is left out for a curve rail, whose points shape a curve and are not corners of the
    // rail.
    if (!Accept(kPolygons, shape, size, sides, mode, pts.Count(), values.Count()) || !FinitePnts(pts) ||
        (shape == kCircle && sides > RailSweep::kMaxPnts / 4) ||
        (mode != kRailCurve && FoldsBack(pts, closed)))
        return false;
    VectorArray<Vec2<double>, double> profile;
    Profile(profile, shape, sides);
    Curs rail;
    if (!Rail(rail, mode, pts, values, closed, tol))
        return false;
    const int div = railDiv < 1 ? 1 : railDiv;
    // This has to precede FreezeCurs, as the estimate needs the control points of the curved
    // pieces and is there to stop an oversized rail from being divided at all.
    if (!RailFitsBudget(rail.CurAt(0)->Seg(), div, profile.Count()))
        return false;
    rail.FreezeCurs(div);

    RailSweep sweep;
    if (!sweep.AllocCoordSys(*rail.CurAt(0), e_PAxis_Top, false))
        return false;
    // The profile spans 0 to 1, so size is its full width: a circle of size 10 has radius 5,
    // matching the size / 2 used in Nurbs.
    sweep.SetDimAll(Vec2<double>(size, size));
    DynamicGrid<int> grid;
    DynamicArray<PlanarUVCS<double>> caps;
    if (!sweep.ExtrudeShapePnts(m, grid, caps, profile, true, Vec2<double>(0.5, 0.5), true, shape == kCircle))
        return false;
    // The sweep has just added points and faces, so the topology is dropped and built again before
    // the mapping reads the mesh.
    m.polTopo.Reset();
    m.polTopo.AllocPntPolI();

    // Without a map to fill the pipe is still complete, and the result is true either way.
    if (Polys::Map* map = PrimUvBegin(m, uvName, uv, 2)) {
        PrimUvGrid(*map, m, grid, uv);
        // The sweep made the caps' frames with their faces.
        for (int i = 0; i < caps.Count(); ++i)
            map->MapPlanar(caps[i], m, uv);
    }
    return true;
}

bool Build(Polys& m, int type, int shape, double size, int sides, int mode, int railDiv, const V3Arr& pts,
           const DynamicArray<double>& values, bool closed, int sketchColor, const char* uvName,
           st_UV_OPTIONS& uv, double tol, double polyTol) {
    if (!Accept(type, shape, size, sides, mode, pts.Count(), values.Count()))
        return false;
    // The two kinds round with different tolerances: NURBS takes tol, while polygons take polyTol,
    // which the owner derives in PipeRoundTol.
    const bool made = type == kNurbs ? Nurbs(m, shape, size, mode, railDiv, pts, values, closed, tol)
                                     : Polygons(m, shape, size, sides, mode, railDiv, pts, values, closed,
                                                uvName, uv, polyTol);
    // The rail points are in the host's frame already, where the sweep's
    // faces turn the other way from the other solids' (those are placed
    // through their left-handed frame): turned, the pipe faces out as they do.
    if (made)
        m.Flip();
    m.SetSketchColor(sketchColor);
    return made;
}

}  // namespace pipe_build

template <class Self>
bool PipeBodies<Self>::AllocPipe(int type, int shape, double size, int sides, int mode, int railDiv,
                                 pipe_build::V3Arr& pts, DynamicArray<double>& values,
                                 const Vec3<double>& /*up*/, bool closed, int sketchColor, const char* uvName,
                                 st_UV_OPTIONS& uv, double tol) {
    // Tested ahead of Build's own check so that refused arguments never reach PipeAccepted or
    // fetch the owner's geometry. Passing here doesn't promise a body, since the builders can
    // still refuse folded points or an exceeded budget.
    if (!pipe_build::Accept(type, shape, size, sides, mode, pts.Count(), values.Count()))
        return false;
    Obj().PipeAccepted();
    GObjGeom* g = Obj().GeomM();
    return g && pipe_build::Build(g->polys, type, shape, size, sides, mode, railDiv, pts, values, closed,
                                  sketchColor, uvName, uv, tol, Obj().PipeRoundTol(tol));
}

template <class Self>
bool PipeBodies<Self>::AllocPipePolys(int shape, double size, int sides, int mode, int railDiv,
                                      pipe_build::V3Arr& pts, DynamicArray<double>& values, bool closed,
                                      const char* uvName, st_UV_OPTIONS& uv, double tol) {
    // Polygons repeats the argument checks itself, so this entry needs none; PipeAccepted is not
    // called on this way in.
    GObjGeom* g = Obj().GeomM();
    return g && pipe_build::Polygons(g->polys, shape, size, sides, mode, railDiv, pts, values, closed, uvName,
                                     uv, Obj().PipeRoundTol(tol));
}

template <class Self>
bool PipeBodies<Self>::AllocPipeNurbs(int shape, double size, int mode, int railDiv, pipe_build::V3Arr& pts,
                                      DynamicArray<double>& values, const Vec3<double>& /*up*/, bool closed,
                                      double tol) {
    GObjGeom* g = Obj().GeomM();
    return g && pipe_build::Nurbs(g->polys, shape, size, mode, railDiv, pts, values, closed, tol);
}

// The member bodies live in this source file, so each owner type must be instantiated here; a new
// one without its line would fail to link.
template class PipeBodies<_PrimObj>;
template class PipeBodies<PipeObj>;
