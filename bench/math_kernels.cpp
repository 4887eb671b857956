// Vector, box, frame, polygon and solver kernels of the foundation.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>

#include "foundation/Box.h"
#include "foundation/CSys.h"
#include "foundation/DynamicArray.h"
#include "foundation/ObjectArray.h"
#include "foundation/PlaneGeom.h"
#include "foundation/Vec.h"

namespace {

using V2 = Vec2<double>;
using V3 = Vec3<double>;

// The points follow from the index alone, so each run gets the same data: x within 100 of zero, y
// within 50, z from 0 to 48 in steps of a half.
VectorArray<V3, double> Cloud(int n) {
    VectorArray<V3, double> a;
    a.ReAlloc(n);
    for (int i = 0; i < n; ++i)
        a[i] = V3(std::sin(i * 0.37) * 100, std::cos(i * 0.11) * 50, (i % 97) * 0.5);
    return a;
}

void BM_Vec3NormalizeCross(benchmark::State& st) {
    const auto pts = Cloud(1024);
    for (auto _ : st) {
        V3 acc;
        // Stops one short, as each step takes a point and its successor: 1024 points give the 1023
        // products counted as items below. The sum keeps each product in use.
        for (int i = 0; i + 1 < pts.Count(); ++i) {
            V3 c;
            c.CrossRightInPlatfNorm(pts[i], pts[i + 1]);
            acc += c;
        }
        benchmark::DoNotOptimize(acc);
    }
    st.SetItemsProcessed(st.iterations() * 1023);
}
BENCHMARK(BM_Vec3NormalizeCross);

void BM_Box3FromPoints(benchmark::State& st) {
    const auto pts = Cloud(static_cast<int>(st.range(0)));
    for (auto _ : st) {
        Box3<double> b;
        b.Set(pts);
        benchmark::DoNotOptimize(b.max);
    }
    st.SetItemsProcessed(st.iterations() * st.range(0));
}
BENCHMARK(BM_Box3FromPoints)->Arg(1 << 10)->Arg(1 << 16);

void BM_SphereBoxCollision(benchmark::State& st) {
    const auto pts = Cloud(1024);
    const V3 mn(-10, -10, 0), mx(10, 10, 20);
    for (auto _ : st) {
        int hits = 0;
        for (int i = 0; i < pts.Count(); ++i)
            hits += Bubble3<double>::IsBoxColl(pts[i], 30.0, mn, mx);
        benchmark::DoNotOptimize(hits);
    }
    st.SetItemsProcessed(st.iterations() * 1024);
}
BENCHMARK(BM_SphereBoxCollision);

void BM_CSysWorldToLocal(benchmark::State& st) {
    const auto pts = Cloud(static_cast<int>(st.range(0)));
    CSys<double> c;
    c.AllocI(V3(1, 2, 3), V3(1, 1, 0.2), V3(0, 0, 1));
    VectorArray<V3, double> out;
    for (auto _ : st) {
        c.CalcPntsWorldToCs(out, pts);
        benchmark::DoNotOptimize(out.Data());
    }
    st.SetItemsProcessed(st.iterations() * st.range(0));
}
BENCHMARK(BM_CSysWorldToLocal)->Arg(1 << 10)->Arg(1 << 16);

void BM_PointInPolygon(benchmark::State& st) {
    const int n = static_cast<int>(st.range(0));
    VectorArray<V2, double> poly;
    poly.ReAlloc(n);
    for (int i = 0; i < n; ++i) {
        const double a = 2 * kPi * i / n, r = 10 + (i % 2) * 3;
        poly[i] = V2(r * std::cos(a), r * std::sin(a));
    }
    int k = 0;
    for (auto _ : st) {
        // 29 and 31 share no factor, so 899 different points pass before the sequence repeats.
        // Both answers occur: k = 0 gives (-14, -15), beyond the outer radius of 13, and k = 14
        // gives (0, -1), well inside.
        const V2 p((k % 29) - 14.0, (k % 31) - 15.0);
        ++k;
        benchmark::DoNotOptimize(IsPntInPolygonFnc(p, poly, 1e-10));
    }
}
BENCHMARK(BM_PointInPolygon)->Arg(64)->Arg(4096);

void BM_LUSolve(benchmark::State& st) {
    const int n = static_cast<int>(st.range(0));
    using S = LinearEqSolver<double>;
    std::srand(7);
    DynamicGrid<double> A0;
    A0.ReAlloc(n, n);
    // Adding n on the diagonal makes the matrix strictly diagonally dominant and so never
    // singular: the other n - 1 entries of a row are at most 1 each and sum to less than n.
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            A0[i][j] = std::rand() / 2147483647.0 + (i == j ? n : 0);
    S::ReAlloc(n);
    for (auto _ : st) {
        // The solver works on static buffers, so the system is written afresh before each solve,
        // whatever the last one left there. The n * n copy stays out of the measured time.
        st.PauseTiming();
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j < n; ++j)
                S::A_BuffM()[i][j] = A0[i][j];
            S::B_BuffM()[i] = i;
        }
        st.ResumeTiming();
        benchmark::DoNotOptimize(S::Solve());
    }
}
BENCHMARK(BM_LUSolve)->Arg(16)->Arg(64)->Arg(256);

}  // namespace
