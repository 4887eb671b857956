// Clone placement: Clone To Surface rebuilding 10^4 clones over a cached
// surface of 10^4 triangles beside CGAL's random points in a triangle mesh
// (Random_points_in_triangle_mesh_3), and 1,000 clones spaced along a rail
// of 100 segments beside OpenCASCADE's uniform abscissa on the same curve
// (each when installed). The source is one point, so the placement itself
// is what is measured.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench/BenchRatio.h"
#include "geometry/loops/Cur.h"
#include "geometry/mesh/tests/MeshTestUtil.h"
#include "modify/clone/CloneKinds.h"
#include "modify/clone/CloneRand.h"
#include "options/drawing/CloneOpt.h"
#include "servers/table/CellClasses.h"

#if STAVORA_HAVE_CGAL
#include <CGAL/Simple_cartesian.h>
#include <CGAL/Surface_mesh.h>
#include <CGAL/point_generators_3.h>
// Defined in both branches, so that main can list the comparison whether or not the library is
// there.
constexpr bool kHaveCgal = true;
#else
constexpr bool kHaveCgal = false;
#endif

#if STAVORA_HAVE_OCCT
#include <GCPnts_UniformAbscissa.hxx>
#include <Geom_BSplineCurve.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
constexpr bool kHaveOcct = true;
#else
constexpr bool kHaveOcct = false;
#endif

namespace {

using V3 = Vec3<double>;

constexpr int kGridU = 100, kGridV = 50;  // 2 * 100 * 50 = 10^4 triangles
constexpr int kClones = 10000;
constexpr int kRailSegs = 100;
constexpr int kRailClones = 1000;

// Shared by our run and CGAL's, so both sample the same 10 by 5 surface.
V3 GridPnt(int i, int j) {
    return V3(i * 0.1, j * 0.1, 0.05 * std::sin(i * 0.3) * std::cos(j * 0.2));
}

// Gives the corners of the rail for k from 0 to kRailSegs, which makes 101 points for 100
// segments.
V3 RailPnt(int k) {
    return V3(k * 0.5, std::sin(k * 0.4), 0);
}

// A source of one point and one element over it.
struct PointElems : meshtest::NoElems {
    // The element refers to point 0, so the point has to be added first.
    PointElems() {
        points.Add(V3(), 1);
        const int one[1] = {0};
        elements.AddList(one, 1);
    }
};

// Does nothing when the tag gives no int pointer. The clones counter then shows whether the wanted
// count was reached.
void SetInt(HCell& set, int i, int v) {
    if (int* p = set.GetTagTM(i)->IntDirt())
        *p = v;
}

void BM_CloneSurface10000_Ours(benchmark::State& st) {
    RegisterCellClasses();
    PointElems elems;
    meshtest::NoElems sceneElems;
    GObj scene(sceneElems);
    SurfaceCloneObj obj(elems, nullptr);
    obj.Refresh();
    Points<double> pts;
    // The order of these loops fixes the numbering: point (i, j) gets index i * 51 + j, and the
    // triangles below rely on it.
    for (int i = 0; i <= kGridU; ++i)
        for (int j = 0; j <= kGridV; ++j)
            pts.AddPoint(GridPnt(i, j), (kGridU + 1) * (kGridV + 1));
    DynamicArray<Vec3<int>> tris;
    for (int i = 0; i < kGridU; ++i)
        for (int j = 0; j < kGridV; ++j) {
            // a is corner (i, j) and b is corner (i + 1, j). For i = 2, j = 3, a = 105 and b =
            // 156, giving the triangles (105, 156, 157) and (105, 157, 106), which share the
            // diagonal 105 to 157.
            const int a = i * (kGridV + 1) + j, b = a + kGridV + 1;
            tris.Add(Vec3<int>(a, b, b + 1), 2 * kGridU * kGridV);
            tris.Add(Vec3<int>(a, b + 1, a + 1), 2 * kGridU * kGridV);
        }
    obj.SetSampling(pts, tris);
    SetInt(*obj.DataM(), SurfaceCloneOpt::kCount, kClones);
    // Refreshed again after the count has been set, so that this is done before the timing starts.
    obj.Refresh();
    // Seeded once before the loop: each run starts from the same state, but the rounds are not
    // reseeded here.
    SeedCloneRand(1);
    for (auto _ : st) {
        // Clears the last round's clones, so they don't pile up; this is timed with the placement.
        obj.ResetGeom();
        obj.AllocClone(&scene, 1e-6);
        benchmark::DoNotOptimize(obj.RefsC().points.Count());
    }
    st.counters["clones"] = obj.PlacedCount();
}
BENCHMARK(BM_CloneSurface10000_Ours)->Unit(benchmark::kMillisecond);

#if STAVORA_HAVE_CGAL
void BM_CloneSurface10000_Cgal(benchmark::State& st) {
    using K = CGAL::Simple_cartesian<double>;
    using Mesh = CGAL::Surface_mesh<K::Point_3>;
    Mesh m;
    std::vector<Mesh::Vertex_index> v;
    // The same loop order as in our run, so the index formula below gives the same triangles.
    for (int i = 0; i <= kGridU; ++i)
        for (int j = 0; j <= kGridV; ++j) {
            const V3 p = GridPnt(i, j);
            v.push_back(m.add_vertex(K::Point_3(p.x, p.y, p.z)));
        }
    for (int i = 0; i < kGridU; ++i)
        for (int j = 0; j < kGridV; ++j) {
            const int a = i * (kGridV + 1) + j, b = a + kGridV + 1;
            m.add_face(v[a], v[b], v[b + 1]);
            m.add_face(v[a], v[b + 1], v[a + 1]);
        }
    std::vector<K::Point_3> out;
    // Room is taken once and clear keeps it, so the rounds don't time the growth of the vector.
    out.reserve(kClones);
    // The generator keeps the area table it builds, as our cache does.
    CGAL::Random_points_in_triangle_mesh_3<Mesh> gen(m);
    for (auto _ : st) {
        out.clear();
        // copy_n takes the generator by value, so copying it is part of each round.
        std::copy_n(gen, kClones, std::back_inserter(out));
        benchmark::DoNotOptimize(out.data());
    }
    st.counters["clones"] = double(out.size());
}
BENCHMARK(BM_CloneSurface10000_Cgal)->Unit(benchmark::kMillisecond);
#endif

void BM_CloneRail1000_Ours(benchmark::State& st) {
    RegisterCellClasses();
    PointElems elems;
    // The surface kind builds in the scene's frame, so it places rail clones
    // without a sketch tool to click.
    SurfaceCloneObj obj(elems, nullptr);
    Curs rails;
    Curs::V3Arr pts;
    for (int k = 0; k <= kRailSegs; ++k)
        pts.Add(RailPnt(k), kRailSegs + 1);
    rails.AddPolyLine(pts, false, -1, 1);
    // A reference into rails, which therefore has to outlive the loop and stay unchanged during
    // it.
    Cur& rail = *rails.CurAt(0);
    SetInt(*obj.RailOptM(), CloneRailOpt::kCount, kRailClones);
    SetInt(*obj.RailOptM(), CloneRailOpt::kAlign, 0);
    obj.Refresh();
    const CSys<double> cs(V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 1), V3());
    for (auto _ : st) {
        obj.ResetGeom();
        // The one curve is passed for both rail arguments.
        obj.AllocRailClone(rail, rail, cs, *obj.RailOptC(), 1, 1e-6);
        benchmark::DoNotOptimize(obj.RailRays().Count());
    }
    st.counters["clones"] = obj.RailRays().Count();
}
BENCHMARK(BM_CloneRail1000_Ours)->Unit(benchmark::kMicrosecond);

#if STAVORA_HAVE_OCCT
void BM_CloneRail1000_Occt(benchmark::State& st) {
    // OpenCASCADE arrays here are numbered from 1, hence k + 1 throughout.
    TColgp_Array1OfPnt poles(1, kRailSegs + 1);
    for (int k = 0; k <= kRailSegs; ++k) {
        const V3 p = RailPnt(k);
        poles.SetValue(k + 1, gp_Pnt(p.x, p.y, p.z));
    }
    TColStd_Array1OfReal knots(1, kRailSegs + 1);
    TColStd_Array1OfInteger mults(1, kRailSegs + 1);
    for (int k = 0; k <= kRailSegs; ++k) {
        knots.SetValue(k + 1, k);
        // A curve of degree 1 needs multiplicities that sum to poles + degree + 1. The two ends
        // give 4 and the 99 inner knots 99, so 103 = 101 + 1 + 1. With the ends doubled, the curve
        // starts and finishes on its end poles.
        mults.SetValue(k + 1, k == 0 || k == kRailSegs ? 2 : 1);
    }
    const Handle(Geom_BSplineCurve) curve = new Geom_BSplineCurve(poles, knots, mults, 1);
    const GeomAdaptor_Curve adaptor(curve);
    int n = 0;
    for (auto _ : st) {
        // Built anew each round, so the work of measuring the curve's length is timed. If it
        // fails, n is 0 and the counter shows it.
        GCPnts_UniformAbscissa u(adaptor, kRailClones);
        n = u.IsDone() ? u.NbPoints() : 0;
        double sum = 0;
        for (int i = 1; i <= n; ++i) {
            gp_Pnt p;
            gp_Vec d;
            // Takes the point and the tangent at each parameter, as our side yields rays and not
            // bare points. The sum keeps the compiler from dropping the evaluation.
            adaptor.D1(u.Parameter(i), p, d);
            sum += p.X() + d.X();
        }
        benchmark::DoNotOptimize(sum);
    }
    st.counters["clones"] = n;
}
BENCHMARK(BM_CloneRail1000_Occt)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace

int main(int argc, char** argv) {
    // The first string of each entry is the part of the benchmark names before _Ours and _Cgal or
    // _Occt, so a renamed benchmark has to be renamed here too.
    const std::vector<benchratio::Comparison> list = {
        {"BM_CloneSurface10000", "Cgal", "CGAL", kHaveCgal},
        {"BM_CloneRail1000", "Occt", "OCCT", kHaveOcct},
    };
    return benchratio::RunWithComparisons(
        argc, argv, list,
        {{kHaveCgal, "CGAL not found: no ratio"}, {kHaveOcct, "OpenCASCADE not found: no ratio"}});
}
