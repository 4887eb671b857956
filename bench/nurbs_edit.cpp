// The NURBS edit operations beside their counterparts: the Join of 100 x 100
// separate quads (each with points of its own, neighbours meeting edge to
// edge) beside CGAL's Polygon_mesh_processing::stitch_borders on the same
// polygon soup; Minimize of a cubic of 1,000 knots whose control points lie
// evenly on a line (every inner knot removable) beside OpenCASCADE's
// Geom_BSplineCurve::RemoveKnot knot by knot; Refine of a wavy cubic of
// 1,000 knots by a 20 degree turn beside InsertKnots of a knot at every span
// middle (the "points" counters tell what each side made). The ratios are printed at the end (ours / theirs;
// below 1 is faster).

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench/BenchRatio.h"
#include "geometry/curve/NurbsCurve.h"
#include "geometry/curve/segments/BSplineSegment.h"
#include "geometry/curve/segments/tests/SegTestUtil.h"
#include "geometry/mesh/faces/Quad.h"
#include "modify/edit/JoinNurbs.h"
#include "modify/edit/MinimizeNurbs.h"
#include "modify/edit/RefineNurbs.h"
#include "options/drawing/NurbsOpt.h"

#if STAVORA_HAVE_CGAL
#include <CGAL/Polygon_mesh_processing/stitch_borders.h>
#include <CGAL/Simple_cartesian.h>
#include <CGAL/Surface_mesh.h>
#endif

#if STAVORA_HAVE_OCCT
#include <Geom_BSplineCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <gp_Pnt.hxx>

#include "bench/OcctKnots.h"
#endif

namespace {

// Quads along each side of the grid: 10,000 quads with 40,000 points of their own, at only 101 *
// 101 = 10,201 different positions.
constexpr int kQuads = 100;
constexpr int kKnotPnts = 996;  // a cubic of 1,000 knots
// Rounded to float first, so this is the float nearest to 1e-5 and not the double 1e-5. Both sides
// of the Minimize comparison get this same value.
constexpr double kTol = double(float(1e-5));

// The corners of quad (i, j) of the grid.
std::vector<Vec3<double>> QuadCorners(int i, int j) {
    // Anticlockwise seen from +z for each quad, so two neighbours run along their common edge in
    // opposite directions, as the border stitching needs. The coordinates are small whole numbers,
    // so corners that meet are exactly equal.
    return {Vec3<double>(i, j, 0), Vec3<double>(i + 1, j, 0), Vec3<double>(i + 1, j + 1, 0),
            Vec3<double>(i, j + 1, 0)};
}

void BM_JoinQuads_Ours(benchmark::State& state) {
    Nurbs<double> model;
    for (int i = 0; i < kQuads; ++i)
        for (int j = 0; j < kQuads; ++j) {
            int idx[4];
            const std::vector<Vec3<double>> c = QuadCorners(i, j);
            for (int k = 0; k < 4; ++k)
                idx[k] = model.pnts.AddPoint(c[size_t(k)], 4 * kQuads * kQuads);
            auto* q = new Quad<double>(model.pnts, nullptr, idx);
            // Taken before the Add below, so the index is the slot the quad is about to get.
            q->elemIndex = model.elems.Count();
            q->RefreshBox();
            model.elems.Add(q, kQuads * kQuads);
        }
    // Set up once, after the last quad is in the model and ahead of the timed loop, so its cost is
    // not part of the row.
    model.AllocPntTopo();
    const JoinOpt opt;
    int pnts = 0;
    for (auto _ : state) {
        // The constructor does the whole join, as the result is read straight after it. Freeing
        // the operation at the end of each pass is timed too.
        JoinNurbs<double> op(model, opt);
        pnts = op.OutNurbs()->pnts.Count();
        benchmark::DoNotOptimize(pnts);
    }
    state.counters["points"] = pnts;
}
BENCHMARK(BM_JoinQuads_Ours)->Unit(benchmark::kMillisecond);

#if STAVORA_HAVE_CGAL
void BM_JoinQuads_Cgal(benchmark::State& state) {
    using K = CGAL::Simple_cartesian<double>;
    using Mesh = CGAL::Surface_mesh<K::Point_3>;
    Mesh soup;
    for (int i = 0; i < kQuads; ++i)
        for (int j = 0; j < kQuads; ++j) {
            std::vector<Mesh::Vertex_index> v;
            for (const Vec3<double>& p : QuadCorners(i, j))
                v.push_back(soup.add_vertex(K::Point_3(p.x, p.y, p.z)));
            soup.add_face(v);
        }
    size_t vertices = 0;
    for (auto _ : state) {
        // Stitching changes the mesh in place, so each pass needs a fresh copy of the unstitched
        // one. The copy is made with the timer stopped.
        state.PauseTiming();
        Mesh m = soup;
        state.ResumeTiming();
        CGAL::Polygon_mesh_processing::stitch_borders(m);
        // Stitching only marks the merged vertices as removed; this compacts the mesh, and the row
        // includes that work. The count below leaves out removed vertices either way.
        m.collect_garbage();
        vertices = m.number_of_vertices();
        benchmark::DoNotOptimize(vertices);
    }
    state.counters["points"] = double(vertices);
}
BENCHMARK(BM_JoinQuads_Cgal)->Unit(benchmark::kMillisecond);
#endif

// A clamped uniform cubic over table points at the positions.
void AddCubic(Nurbs<double>& m, const std::vector<Vec3<double>>& pos) {
    BKnot<double> k;
    k.AllocDefKnot(3, false, int(pos.size()));
    auto* s = segtest::MakeSeg<BSplineSegment<double>>(pos, k, {}, -1);
    // The segment was made from bare positions, so each control point is now tied to its own entry
    // in the model's point table, the table the curve below is built on.
    for (int i = 0; i < int(pos.size()); ++i)
        s->PM(i).pnt = m.pnts.AddPoint(pos[size_t(i)], int(pos.size()));
    auto* c = new NurbsCurve<double>(m.pnts, s, false);
    c->elemIndex = m.elems.Count();
    c->RefreshBox();
    m.elems.Add(c, 1);
}

std::vector<Vec3<double>> LinePoints() {
    std::vector<Vec3<double>> p;
    for (int i = 0; i < kKnotPnts; ++i)
        p.push_back(Vec3<double>(i, 0.5 * i, 0));
    return p;
}

// y and z swing at different rates (0.7 and 0.3 radians a point), so the curve keeps turning and
// does not lie in one plane.
std::vector<Vec3<double>> WavyPoints() {
    std::vector<Vec3<double>> p;
    for (int i = 0; i < kKnotPnts; ++i)
        p.push_back(Vec3<double>(i, 3 * std::sin(0.7 * i), std::cos(0.3 * i)));
    return p;
}

void BM_MinimizeCurve_Ours(benchmark::State& state) {
    Nurbs<double> model;
    AddCubic(model, LinePoints());
    model.AllocPntTopo();
    const OptimizeOpt opt;
    for (auto _ : state) {
        MinimizeNurbs<double> op(model, opt, kTol);
        benchmark::DoNotOptimize(op.OutNurbs()->elems.Count());
    }
}
BENCHMARK(BM_MinimizeCurve_Ours)->Unit(benchmark::kMillisecond);

void BM_RefineCurve_Ours(benchmark::State& state) {
    Nurbs<double> model;
    AddCubic(model, WavyPoints());
    model.AllocPntTopo();
    ec_RefMode mode;
    mode.m_val = 0;
    const RefineOpt opt(mode, 20);
    int pnts = 0;
    for (auto _ : state) {
        RefineNurbs<double> op(model, opt, kTol);
        // The number of points made here depends on the angle in the options, while the OCCT row
        // adds a fixed number of knots. Read the ratio together with both counters.
        pnts = op.OutNurbs()->pnts.Count();
        benchmark::DoNotOptimize(pnts);
    }
    state.counters["points"] = pnts;
}
BENCHMARK(BM_RefineCurve_Ours)->Unit(benchmark::kMillisecond);

#if STAVORA_HAVE_OCCT
Handle(Geom_BSplineCurve) OcctCubic(const std::vector<Vec3<double>>& pos) {
    BKnot<double> k;
    // The same call as in AddCubic, so both sides work on the same knots and poles.
    k.AllocDefKnot(3, false, int(pos.size()));
    TColgp_Array1OfPnt poles(1, int(pos.size()));
    // OCCT arrays made with these bounds start at 1, so position i becomes pole i + 1.
    for (int i = 0; i < int(pos.size()); ++i)
        poles(i + 1) = gp_Pnt(pos[size_t(i)].x, pos[size_t(i)].y, pos[size_t(i)].z);
    const OcctKnots ok(k);
    return new Geom_BSplineCurve(poles, ok.knots, ok.mults, 3);
}

void BM_MinimizeCurve_Occt(benchmark::State& state) {
    const Handle(Geom_BSplineCurve) base = OcctCubic(LinePoints());
    for (auto _ : state) {
        Handle(Geom_BSplineCurve) c = Handle(Geom_BSplineCurve)::DownCast(base->Copy());
        // Runs from the last inner knot down to the second, leaving both end knots alone. A
        // removal shifts only the higher indices, which are already done, so no knot is skipped.
        // With clamped ends the 1,000 knots have 994 different values, giving 992 attempts. Where
        // the tolerance would be exceeded, RemoveKnot leaves the curve as it is and the loop goes
        // on.
        for (int i = c->NbKnots() - 1; i > 1; --i)
            c->RemoveKnot(i, 0, kTol);
        benchmark::DoNotOptimize(c->NbKnots());
    }
}
BENCHMARK(BM_MinimizeCurve_Occt)->Unit(benchmark::kMillisecond);

void BM_RefineCurve_Occt(benchmark::State& state) {
    const Handle(Geom_BSplineCurve) base = OcctCubic(WavyPoints());
    const int n = base->NbKnots();
    TColStd_Array1OfReal knots(1, n - 1);
    TColStd_Array1OfInteger mults(1, n - 1);
    // One new knot for each span, halfway between two neighbouring distinct knots, so it never
    // falls on an existing one. n knots bound n - 1 spans, hence the array sizes.
    for (int i = 1; i < n; ++i) {
        knots(i) = 0.5 * (base->Knot(i) + base->Knot(i + 1));
        mults(i) = 1;
    }
    for (auto _ : state) {
        // InsertKnots changes the curve, so each pass starts from a copy of the base. Unlike the
        // mesh copy in the CGAL row, this one is timed.
        Handle(Geom_BSplineCurve) c = Handle(Geom_BSplineCurve)::DownCast(base->Copy());
        c->InsertKnots(knots, mults, 1e-12, false);
        benchmark::DoNotOptimize(c->NbKnots());
        // Set inside the loop because the curve lives for one pass only. Each simple knot adds one
        // pole: 996 poles and 993 spans give 1,989.
        state.counters["points"] = c->NbPoles();
    }
}
BENCHMARK(BM_RefineCurve_Occt)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

int main(int argc, char** argv) {
    // The names here must match the benchmark functions above: a base name joined to "_Ours" and
    // to the suffix of the counterpart.
    return benchratio::RunWithComparisons(
        argc, argv,
        {{"BM_JoinQuads", "Cgal", "CGAL stitch_borders", benchratio::kHaveCgal},
         {"BM_MinimizeCurve", "Occt", "OCCT RemoveKnot", benchratio::kHaveOcct},
         {"BM_RefineCurve", "Occt", "OCCT InsertKnots", benchratio::kHaveOcct}});
}
