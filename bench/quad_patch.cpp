// Quad To Patch "Interpolated" over a 100 x 100 grid of quads (the grid
// found, then one surface through its 101 x 101 points) beside
// OpenCASCADE's interpolation of the same points (when installed).

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench/BenchRatio.h"
#include "foundation/Container.h"
#include "geometry/mesh/tests/MeshTestUtil.h"
#include "geometry/polys/Polys.h"
#include "geometry/surface/Surf.h"
#include "modify/smart/QuadToPatch.h"

#ifndef STAVORA_HAVE_OCCT_INTERP
// The 0 default lets main use the macro in ordinary expressions; an undefined name would not
// compile there, although #if would read it as 0.
#define STAVORA_HAVE_OCCT_INTERP 0
#endif

#if STAVORA_HAVE_OCCT_INTERP
#include <GeomAPI_PointsToBSplineSurface.hxx>
#include <Geom_BSplineSurface.hxx>
#include <TColgp_Array2OfPnt.hxx>
#endif

namespace {

using V = Vec3<double>;
// Cells along one side, so a side has 101 points: 10,201 points and 10,000 quads in all.
constexpr int kCells = 100;

// A gentle wave over the lattice, so that the solve is not trivial.
V GridPoint(int x, int y) {
    return V(x, y, 0.5 * std::sin(0.3 * x) * std::cos(0.2 * y));
}

void RunOurs(benchmark::State& st) {
    meshtest::NoElems elems;
    Polys polys(elems);
    for (int y = 0; y <= kCells; ++y)
        for (int x = 0; x <= kCells; ++x)
            polys.pnts.AddPoint(GridPoint(x, y), (kCells + 1) * (kCells + 1));
    // Must match the order in which the loops above add the points, x fastest: (0, 1) is point 101
    // and (100, 100) is point 10,200.
    auto at = [](int x, int y) { return y * (kCells + 1) + x; };
    for (int y = 0; y < kCells; ++y)
        for (int x = 0; x < kCells; ++x) {
            // Each cell has the same winding, clockwise seen from +z; cell (0, 0) gives 101, 102,
            // 1, 0.
            const int c[4] = {at(x, y + 1), at(x + 1, y + 1), at(x + 1, y), at(x, y)};
            polys.AddPol(c, 4, kCells * kCells);
        }
    polys.polTopo.AllocPntPolI();
    int made = 0;
    for (auto _ : st) {
        // Each pass starts from its own copy of the points and from empty outputs, so no result
        // carries over; the copy is timed too.
        Points<double> table = polys.pnts;
        Container<Surf> out;
        DynamicArray<int> gone;
        made = QuadGridSurfaces(polys, e_QuadPatchMode_Interpolated, table, out, gone);
        benchmark::DoNotOptimize(made);
    }
    if (made != 1)
        st.SkipWithError("not one surface");
}

#if STAVORA_HAVE_OCCT_INTERP
void RunOcct(benchmark::State& st) {
    TColgp_Array2OfPnt pts(1, kCells + 1, 1, kCells + 1);
    for (int y = 0; y <= kCells; ++y)
        for (int x = 0; x <= kCells; ++x) {
            const V p = GridPoint(x, y);
            // The array's bounds start at 1, so lattice point (0, 0) goes to (1, 1).
            pts.SetValue(x + 1, y + 1, gp_Pnt(p.x, p.y, p.z));
        }
    bool done = false;
    for (auto _ : st) {
        GeomAPI_PointsToBSplineSurface interp;
        interp.Interpolate(pts);
        // IsDone is tested first, so the surface is not asked for after a failed fit.
        done = interp.IsDone() && !interp.Surface().IsNull();
        benchmark::DoNotOptimize(done);
    }
    if (!done)
        st.SkipWithError("no surface");
}
#endif

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("BM_QuadToPatchInterp100_Ours", RunOurs)->Unit(benchmark::kMillisecond);
#if STAVORA_HAVE_OCCT_INTERP
    benchmark::RegisterBenchmark("BM_QuadToPatchInterp100_Occt", RunOcct)->Unit(benchmark::kMillisecond);
#endif
    // The entry's name is the part the two registered names share, before _Ours and _Occt.
    const std::vector<benchratio::Comparison> list = {
        benchratio::Comparison{"BM_QuadToPatchInterp100", "Occt", "OCCT", STAVORA_HAVE_OCCT_INTERP != 0}};
    return benchratio::RunWithComparisons(
        argc, argv, list, {{STAVORA_HAVE_OCCT_INTERP != 0, "OpenCASCADE not found: no ratio"}});
}
