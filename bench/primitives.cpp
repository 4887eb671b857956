// The polygon primitives: the sphere at "Sides" 64 and 128 (a quarter
// circle in that many segments; at 256 the comparison's mesher takes
// minutes a build), the box, and the cylinder with 256 sides
// round ("Sides" 64), each a fresh generator object per iteration; beside
// OpenCASCADE's BRepPrimAPI_MakeSphere, BRepPrimAPI_MakeBox and
// BRepPrimAPI_MakeCylinder meshed by BRepMesh_IncrementalMesh at the
// deflection of our facets (their sagitta), and CGAL's make_regular_prism
// for the cylinder, each when installed. Points and faces are counters on
// both sides. The round pipe along a closed ring of 256 points (a torus) is
// beside BRepPrimAPI_MakeTorus meshed alike. OpenCASCADE's counts are per face (seam points once per face),
// ours as polygons with the triangles they stand for.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "bench/BenchRatio.h"
#include "geometry/mesh/tests/MeshTestUtil.h"
#include "geometry/polys/Polys.h"
#include "servers/table/CellClasses.h"
#include "objects/gobj/GObj.h"
#include "objects/gobj/GObjGeom.h"
#include "objects/primitives/PrimObj.h"
#include "options/OptLeg.h"

#if STAVORA_HAVE_OCCT_PRIM
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <BRep_Tool.hxx>
#include <Poly_Triangulation.hxx>
#include <TopExp_Explorer.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>
constexpr bool kHaveOcctPrim = true;
#else
constexpr bool kHaveOcctPrim = false;
#endif

#if STAVORA_HAVE_CGAL
#include <CGAL/Simple_cartesian.h>
#include <CGAL/Surface_mesh.h>
#include <CGAL/boost/graph/generators.h>
#endif

namespace {

constexpr double kRadius = 10;
constexpr double kHeight = 20;
constexpr double kBox[3] = {10, 20, 30};
constexpr int kCylSides = 64;  // per quarter: 256 round
// The torus: a ring of kRingPnts points at radius kRadius, a round section
// of diameter 2 * kTube in 4 * kTubeSides segments.
constexpr int kRingPnts = 256;
constexpr double kTube = 1;
constexpr int kTubeSides = 16;

using benchratio::kHaveCgal;
using BenchElems = meshtest::NoElems;

// The largest gap between a facet and the circle of radius r cut into n
// equal chords: what a mesher's linear deflection bounds.
double Sagitta(double r, int n) {
    return r * (1 - std::cos(std::numbers::pi / n));
}

// Points, polygons and the triangles they stand for, of the last build.
void CountOurs(benchmark::State& st, const GObj& o) {
    const Polys& p = o.Geom()->polys;
    int tris = 0;
    for (int f = 0; f < p.pols.Count(); ++f)
        tris += p.pols[f]->Count() - 2;
    st.counters["points"] = p.pnts.Count();
    st.counters["faces"] = p.pols.Count();
    st.counters["tris"] = tris;
}

// One generator object built by make per iteration, destroyed with it.
template <class Make>
void RunOurs(benchmark::State& st, Make make) {
    RegisterCellClasses();
    BenchElems elems;
    st_UV_OPTIONS uv;
    bool ok = true;
    for (auto _ : st) {
        _PrimObj o(elems);
        ok = make(o, uv) && ok;
        benchmark::DoNotOptimize(o.Geom());
    }
    _PrimObj last(elems);
    ok = make(last, uv) && ok;
    if (!ok)
        st.SkipWithError("the generator built nothing");
    CountOurs(st, last);
}

void SphereOurs(benchmark::State& st, int sides) {
    RunOurs(st, [sides](_PrimObj& o, st_UV_OPTIONS& uv) {
        return o.AllocSpherePolys(0, kRadius, nullptr, 0, sides, nullptr, uv);
    });
}

void BM_Sphere64_Ours(benchmark::State& st) {
    SphereOurs(st, 64);
}
BENCHMARK(BM_Sphere64_Ours)->Unit(benchmark::kMicrosecond);

void BM_Sphere128_Ours(benchmark::State& st) {
    SphereOurs(st, 128);
}
BENCHMARK(BM_Sphere128_Ours)->Unit(benchmark::kMicrosecond);

void BM_Box_Ours(benchmark::State& st) {
    RunOurs(st, [](_PrimObj& o, st_UV_OPTIONS& uv) {
        return o.AllocBoxPolys(0, kBox[0], kBox[1], kBox[2], -1, nullptr, uv);
    });
}
BENCHMARK(BM_Box_Ours)->Unit(benchmark::kMicrosecond);

void BM_Cylinder256_Ours(benchmark::State& st) {
    RunOurs(st, [](_PrimObj& o, st_UV_OPTIONS& uv) {
        return o.AllocCylinderPolys(0, 0, kRadius, nullptr, kHeight, 0, kCylSides, nullptr, uv);
    });
}
BENCHMARK(BM_Cylinder256_Ours)->Unit(benchmark::kMicrosecond);

void BM_Torus_Ours(benchmark::State& st) {
    VectorArray<Vec3<double>, double> ring;
    for (int i = 0; i < kRingPnts; ++i) {
        const double a = 2 * std::numbers::pi * i / kRingPnts;
        ring.Add(Vec3<double>(kRadius * std::cos(a), kRadius * std::sin(a), 0), kRingPnts);
    }
    RunOurs(st, [&ring](_PrimObj& o, st_UV_OPTIONS& uv) {
        VectorArray<Vec3<double>, double> pts = ring;
        DynamicArray<double> values;
        return o.AllocPipe(0, 1, 2 * kTube, kTubeSides, 0, 1, pts, values, Vec3<double>(0, 0, 1), true, -1,
                           nullptr, uv, 1e-6);
    });
}
BENCHMARK(BM_Torus_Ours)->Unit(benchmark::kMicrosecond);

#if STAVORA_HAVE_OCCT_PRIM
// Nodes and triangles of every face's triangulation.
void CountOcct(benchmark::State& st, const TopoDS_Shape& s) {
    int nodes = 0, tris = 0, faces = 0;
    for (TopExp_Explorer ex(s, TopAbs_FACE); ex.More(); ex.Next()) {
        TopLoc_Location loc;
        const Handle(Poly_Triangulation) t = BRep_Tool::Triangulation(TopoDS::Face(ex.Current()), loc);
        ++faces;
        if (t.IsNull())
            continue;
        nodes += t->NbNodes();
        tris += t->NbTriangles();
    }
    st.counters["points"] = nodes;
    st.counters["faces"] = tris;
    st.counters["brep_faces"] = faces;
}

// The shape made and meshed at deflection per iteration.
template <class Make>
void RunOcct(benchmark::State& st, double deflection, Make make) {
    TopoDS_Shape shape;
    for (auto _ : st) {
        shape = make();
        BRepMesh_IncrementalMesh mesh(shape, deflection);
        benchmark::DoNotOptimize(mesh.IsDone());
    }
    st.counters["deflection"] = deflection;
    CountOcct(st, shape);
}

void SphereOcct(benchmark::State& st, int sides) {
    // Both the parallels and the meridians are cut into 4 * sides chords a turn.
    RunOcct(st, Sagitta(kRadius, 4 * sides), [] { return BRepPrimAPI_MakeSphere(kRadius).Shape(); });
}

void BM_Sphere64_Occt(benchmark::State& st) {
    SphereOcct(st, 64);
}
BENCHMARK(BM_Sphere64_Occt)->Unit(benchmark::kMicrosecond);

void BM_Sphere128_Occt(benchmark::State& st) {
    SphereOcct(st, 128);
}
BENCHMARK(BM_Sphere128_Occt)->Unit(benchmark::kMicrosecond);

void BM_Box_Occt(benchmark::State& st) {
    // Flat faces: any deflection gives two triangles a face.
    RunOcct(st, 1e-3 * kBox[0], [] { return BRepPrimAPI_MakeBox(kBox[0], kBox[1], kBox[2]).Shape(); });
}
BENCHMARK(BM_Box_Occt)->Unit(benchmark::kMicrosecond);

void BM_Cylinder256_Occt(benchmark::State& st) {
    RunOcct(st, Sagitta(kRadius, 4 * kCylSides),
            [] { return BRepPrimAPI_MakeCylinder(kRadius, kHeight).Shape(); });
}
BENCHMARK(BM_Cylinder256_Occt)->Unit(benchmark::kMicrosecond);

void BM_Torus_Occt(benchmark::State& st) {
    // The larger of the ring's outer chords and the section's chords.
    const double d = std::max(Sagitta(kRadius + kTube, kRingPnts), Sagitta(kTube, 4 * kTubeSides));
    RunOcct(st, d, [] { return BRepPrimAPI_MakeTorus(kRadius, kTube).Shape(); });
}
BENCHMARK(BM_Torus_Occt)->Unit(benchmark::kMicrosecond);
#endif

#if STAVORA_HAVE_CGAL
using CgalMesh = CGAL::Surface_mesh<CGAL::Simple_cartesian<double>::Point_3>;

void BM_Cylinder256_Cgal(benchmark::State& st) {
    for (auto _ : st) {
        CgalMesh m;
        CGAL::make_regular_prism(4 * kCylSides, m, CgalMesh::Point(0, 0, 0), kHeight, kRadius, true);
        benchmark::DoNotOptimize(m.number_of_faces());
    }
    CgalMesh last;
    CGAL::make_regular_prism(4 * kCylSides, last, CgalMesh::Point(0, 0, 0), kHeight, kRadius, true);
    st.counters["points"] = last.number_of_vertices();
    st.counters["faces"] = last.number_of_faces();
}
BENCHMARK(BM_Cylinder256_Cgal)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace

int main(int argc, char** argv) {
    std::vector<benchratio::Comparison> list;
    for (const char* c : {"BM_Sphere64", "BM_Sphere128", "BM_Box", "BM_Torus"})
        list.push_back(benchratio::Comparison{c, "Occt", "OCCT", kHaveOcctPrim});
    list.push_back(benchratio::Comparison{"BM_Cylinder256", "Occt", "OCCT", kHaveOcctPrim, "OCCT"});
    list.push_back(benchratio::Comparison{"BM_Cylinder256", "Cgal", "CGAL", kHaveCgal, "CGAL"});
    return benchratio::RunWithComparisons(argc, argv, list);
}
