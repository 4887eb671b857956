// Fitting and dragging: global interpolation of a cubic through 64 points,
// least-squares approximation of 512 points by 24 control points, the
// column pass of surface interpolation over a 32 x 16 grid, and dragging a
// curve point of a cubic onto a target.

#include <benchmark/benchmark.h>

#include <cmath>

#include "geometry/curve/segments/BSplineSegment.h"
#include "geometry/curve/segments/NurbsSegment.h"
#include "geometry/curve/segments/SegFit.h"
#include "geometry/curve/segments/SegJoin.h"

namespace {

using V3 = Vec3<double>;

// Neighbouring points differ by 0.25 in x, so no two coincide and no chord between them has zero
// length. Wave(24) runs from x = 0 to 5.75.
DynamicArray<V3> Wave(int n) {
    DynamicArray<V3> p;
    p.ReAlloc(n);
    for (int i = 0; i < n; ++i)
        p[i] = V3(0.25 * i, std::sin(0.3 * i) * 2, std::cos(0.11 * i));
    return p;
}

void BM_Interpolate64(benchmark::State& st) {
    const DynamicArray<V3> pts = Wave(64);
    BSplineSegment<double> s;
    for (auto _ : st) {
        benchmark::DoNotOptimize(s.AllocInterp(pts, false, 3, nullptr));
        // The result handed to DoNotOptimize is just the return value; the clobber makes the
        // compiler treat the fitted data in memory as read too.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Interpolate64);

void BM_Approximate512To24(benchmark::State& st) {
    const DynamicArray<V3> pts = Wave(512);
    NurbsSegment<double> s;
    DynamicArray<double> u;
    for (auto _ : st) {
        benchmark::DoNotOptimize(s.AllocAprox(u, pts, 3, 24));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Approximate512To24);

void BM_InterpolateColumns32x16(benchmark::State& st) {
    const int m = 32, cols = 16;
    DynamicGrid<V3> data, out;
    data.ReAlloc(m, cols);
    for (int r = 0; r < m; ++r)
        for (int c = 0; c < cols; ++c)
            data[r][c] = V3(c, r, std::sin(0.2 * r + 0.3 * c));
    DynamicArray<double> u;
    // The parameters come first because the knots are computed from them. Both are made once,
    // which leaves the solve for the 16 columns as the timed part.
    CalcParamUkEq95(u, data, 0, false);
    BKnot<double> U;
    U.AllocKnotEq98(u, m, 3, false, false, false);
    for (auto _ : st) {
        benchmark::DoNotOptimize(InterpolateRu(out, u, U, false, data));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_InterpolateColumns32x16);

void BM_DragFootPnt(benchmark::State& st) {
    BSplineSegment<double> s(Wave(24), 3, false);
    double t = 0.1;
    for (auto _ : st) {
        V3 c;
        // The target is taken from the curve as it is now, so each drag asks for the same 1e-3
        // step in y even after earlier drags have moved the curve.
        s.CalcPnt(c, t);
        benchmark::DoNotOptimize(s.DragFootPnt(c + V3(0, 1e-3, 0), t, e_PAxis_Persp, true));
        // The parameter climbs by 0.013 and starts over once past 0.9: 0.893 leads to 0.906, and
        // that back to 0.1.
        t = t > 0.9 ? 0.1 : t + 0.013;
    }
}
BENCHMARK(BM_DragFootPnt);

}  // namespace

BENCHMARK_MAIN();
