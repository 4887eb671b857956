// Triangulating a planar face with holes: hole joining plus ear clipping of a
// star-shaped outline with tens of star-shaped holes, beside OpenCASCADE's
// incremental mesher on the same face when it is installed. The ratio is
// taken at the base size (a few thousand corners); the scaled runs (10x, and
// 100x with STAVORA_BENCH_FACE_100X=1, the corners of every loop) show how
// the time grows.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <random>
#include <vector>

#include "bench/BenchRatio.h"
#include "foundation/Container.h"
#include "geometry/base/Points.h"
#include "geometry/mesh/faces/EarClip.h"
#include "geometry/mesh/faces/HoleJoin.h"
#include "geometry/mesh/faces/Polygon2D.h"

#ifndef STAVORA_HAVE_OCCT_MESH
#define STAVORA_HAVE_OCCT_MESH 0
#endif

#if STAVORA_HAVE_OCCT_MESH
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepTools.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Pnt.hxx>
#endif

namespace {

constexpr int kOutline = 2000;  // outline corners at the base size
constexpr int kHoles = 40;
constexpr int kHoleCorners = 25;  // per hole at the base size

// The face: outline anticlockwise, holes clockwise, points in z = 0.
struct BenchFace {
    Points<double> table;
    DynamicArray<int> outline;
    std::vector<DynamicArray<int>> holes;

    DynamicArray<int> Star(std::mt19937& rng, double cx, double cy, int n, double r, double jitter, bool cw) {
        std::uniform_real_distribution<double> j(-jitter, jitter);
        DynamicArray<int> idx;
        idx.ReAllocMem(n);
        for (int k = 0; k < n; ++k) {
            const double a = 2 * std::numbers::pi * k / n * (cw ? -1 : 1), rad = r * (1 + j(rng));
            idx.Add(table.AddPoint(Vec3<double>(cx + rad * std::cos(a), cy + rad * std::sin(a), 0), n), n);
        }
        return idx;
    }
    explicit BenchFace(int scale) {
        std::mt19937 rng(28);
        outline = Star(rng, 0, 0, kOutline * scale, 100, 0.02, false);
        // Holes in the cells of an 8 x 8 grid of side 15 inside radius 70.
        int made = 0;
        for (int i = 0; i < 8 && made < kHoles; ++i)
            for (int j = 0; j < 8 && made < kHoles; ++j) {
                const double x = -52.5 + 15 * i, y = -52.5 + 15 * j;
                if (std::hypot(x, y) > 70)
                    continue;
                holes.push_back(Star(rng, x, y, kHoleCorners * scale, 5, 0.1, true));
                ++made;
            }
    }
    int Corners() const {
        int c = outline.Count();
        for (const auto& h : holes)
            c += h.Count();
        return c;
    }
};

// Joins and triangulates the face; returns the triangle count.
int TriangulateOurs(BenchFace& f) {
    Polygon2D<double> out2d(f.table, f.outline, true, true, false, nullptr, false);
    Container<Polygon2D<double>> holes;
    for (auto& h : f.holes)
        holes.Add(new Polygon2D<double>(f.table, h, false, true, false, &out2d.cs, out2d.acw),
                  int(f.holes.size()));
    const Pol2DIHWrapD wrap{&f.table, &out2d, &holes, Vec3<double>(0, 0, 1)};
    DynamicArray<int> chain;
    if (!IhToLwPolFnc<double, int>(chain, wrap, false, 1e-10))
        return -1;
    VectorArray<Vec2<double>, double> pos;
    pos.ReAlloc(chain.Count());
    for (int i = 0; i < chain.Count(); ++i)
        pos[i] = out2d.cs.CalcPntWorldToIj(f.table.Pos(chain[i]));
    DynamicArray<Vec3<int>> tris;
    TripleLwPolygon<double, int>(tris, nullptr, pos, chain, out2d.acw ? e_CwAcw_Acw : e_CwAcw_Cw);
    return tris.Count();
}

void RunOurs(benchmark::State& st, int scale) {
    BenchFace f(scale);
    int tris = 0;
    for (auto _ : st) {
        tris = TriangulateOurs(f);
        benchmark::DoNotOptimize(tris);
    }
    st.counters["corners"] = f.Corners();
    st.counters["triangles"] = tris;
    if (tris != f.Corners() + 2 * int(f.holes.size()) - 2)
        st.SkipWithError("incomplete triangulation");
}

void BM_FaceTriangulate_Ours(benchmark::State& st) {
    RunOurs(st, 1);
}
BENCHMARK(BM_FaceTriangulate_Ours)->Unit(benchmark::kMillisecond);

void BM_FaceTriangulateScale_Ours(benchmark::State& st) {
    RunOurs(st, int(st.range(0)));
}
BENCHMARK(BM_FaceTriangulateScale_Ours)->Arg(10)->Iterations(1)->Unit(benchmark::kMillisecond);

#if STAVORA_HAVE_OCCT_MESH
TopoDS_Face OcctFace(const BenchFace& f) {
    auto wire = [&](const DynamicArray<int>& idx) {
        BRepBuilderAPI_MakePolygon poly;
        for (int k : idx) {
            const Vec3<double>& p = f.table.Pos(k);
            poly.Add(gp_Pnt(p.x, p.y, p.z));
        }
        poly.Close();
        return poly.Wire();
    };
    BRepBuilderAPI_MakeFace mf(wire(f.outline), true);
    for (const auto& h : f.holes)
        mf.Add(wire(h));
    return mf.Face();
}

void RunOcct(benchmark::State& st, int scale) {
    BenchFace f(scale);
    const TopoDS_Face face = OcctFace(f);
    for (auto _ : st) {
        BRepTools::Clean(face);
        BRepMesh_IncrementalMesh mesh(face, 1.0);
        benchmark::DoNotOptimize(mesh.GetStatusFlags());
    }
    // The installed triangulation header is incomplete, so the triangles are
    // not counted; the face must hold a triangulation for the deflection.
    st.counters["corners"] = f.Corners();
    if (!BRepTools::Triangulation(face, 1.0))
        st.SkipWithError("no triangulation");
}

void BM_FaceTriangulate_Occt(benchmark::State& st) {
    RunOcct(st, 1);
}
BENCHMARK(BM_FaceTriangulate_Occt)->Unit(benchmark::kMillisecond);

void BM_FaceTriangulateScale_Occt(benchmark::State& st) {
    RunOcct(st, int(st.range(0)));
}
BENCHMARK(BM_FaceTriangulateScale_Occt)->Arg(10)->Iterations(1)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

int main(int argc, char** argv) {
    // 100x takes minutes on both sides (each grows about with the square of
    // the corners), so it runs on request only.
    const char* big = std::getenv("STAVORA_BENCH_FACE_100X");
    if (big && *big && *big != '0') {
        benchmark::RegisterBenchmark("BM_FaceTriangulateScale_Ours/100",
                                     [](benchmark::State& st) { RunOurs(st, 100); })
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
#if STAVORA_HAVE_OCCT_MESH
        benchmark::RegisterBenchmark("BM_FaceTriangulateScale_Occt/100",
                                     [](benchmark::State& st) { RunOcct(st, 100); })
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
#endif
    } else {
        std::printf("face triangulation at 100x the corners: set STAVORA_BENCH_FACE_100X=1\n");
    }
    return benchratio::RunWithComparisons(
        argc, argv, {{"BM_FaceTriangulate", "Occt", "OCCT", STAVORA_HAVE_OCCT_MESH != 0}});
}
