// Segment feet of points, rays and planes and the one-parameter searches.
#include <benchmark/benchmark.h>

#include <cmath>
#include <limits>

#include "foundation/Box.h"
#include "foundation/Vec.h"
#include "geometry/base/Cut.h"
#include "geometry/base/IterPnt.h"
#include "geometry/curve/BKnot.h"
#include "geometry/curve/segments/IterSeg.h"

namespace {

using V3 = Vec3<double>;
using C3 = Cut<double, V3>;
constexpr double kBig = std::numeric_limits<double>::max();

// A cubic polynomial curve over n knot spans: what the drivers ask of a
// segment, without a point store.
struct PolyCurve {
    BKnot<double> knot;
    // In coordinates x = 3t, y = 4t(1 - t)(1 - 2t), z = t: an S-shaped wave that meets y = 0 at t
    // = 0, 0.5 and 1.
    V3 c0{0, 0, 0}, c1{3, 4, 1}, c2{0, -12, 0}, c3{0, 8, 0};

    // Builds a clamped cubic knot vector: with the loop's own 0 and 1, each end value stands four
    // times. For 4 spans it is 0 0 0 0 0.25 0.5 0.75 1 1 1 1. spans must be at least 1, as it is
    // the divisor.
    explicit PolyCurve(int spans) {
        for (int i = 0; i < 3; ++i)
            knot.Add(0.0, 8);
        for (int i = 0; i <= spans; ++i)
            knot.Add(double(i) / spans, 8);
        for (int i = 0; i < 3; ++i)
            knot.Add(1.0, 8);
        knot.p = 3;
    }
    const BKnot<double>& Knot() const { return knot; }
    double StartT() const { return 0; }
    double EndT() const { return 1; }
    // One polynomial covers the whole range, so the span count changes the knots a search has to
    // deal with but not the shape of the curve.
    void CalcPnt(V3& p, double t) const { p = c0 + (c1 + (c2 + c3 * t) * t) * t; }
};

// Repeatable points around the curve: x within 3 and y within 2 of zero, z in steps of 0.3 from 0
// to 1.8.
V3 Target(int i) {
    return V3(std::sin(i * 0.37) * 3, std::cos(i * 0.11) * 2, (i % 7) * 0.3);
}

void BM_SegPntFoot(benchmark::State& st) {
    const PolyCurve seg(int(st.range(0)));
    int i = 0;
    for (auto _ : st) {
        // A new cut each round, so that no result of the previous target carries over into the
        // search.
        C3 c;
        benchmark::DoNotOptimize(IterateSegPntFnc(c, Target(i++), seg, kBig, 1e-10));
        benchmark::DoNotOptimize(c);
    }
}
BENCHMARK(BM_SegPntFoot)->Arg(1)->Arg(4)->Arg(16);

void BM_SegPntFootRange(benchmark::State& st) {
    const PolyCurve seg(4);
    int i = 0;
    for (auto _ : st) {
        SegCutLeg<double> leg;
        benchmark::DoNotOptimize(IterateSegPntFnc(leg, Target(i++), seg, 0.0, 1.0, kBig));
    }
}
BENCHMARK(BM_SegPntFootRange);

void BM_SegRay(benchmark::State& st) {
    const PolyCurve seg(int(st.range(0)));
    int i = 0;
    for (auto _ : st) {
        C3 c;
        // Only the origin moves; the direction is fixed and not of unit length (about 1.05).
        const BRay3<double> ray(Target(i++), V3(0.3, -1, 0.1));
        benchmark::DoNotOptimize(IterateSegRayFnc(c, ray, Range<double>(kBig, -kBig), seg, kBig, 0.0));
        benchmark::DoNotOptimize(c);
    }
}
BENCHMARK(BM_SegRay)->Arg(1)->Arg(4)->Arg(16);

void BM_SegPlane(benchmark::State& st) {
    const PolyCurve seg(4);
    int i = 0;
    for (auto _ : st) {
        C3 c;
        // The plane's x runs from 0.5 to 1.499 and then repeats. As the curve has x = 3t, the
        // crossing lies between t = 0.167 and 0.4997, so each round has exactly one.
        const BRay3<double> plane(V3(0.5 + 0.001 * (i++ % 1000), 0, 0), V3(1, 0, 0));
        benchmark::DoNotOptimize(IterateSegPlaneFnc(c, plane, seg, kBig, 1e-10));
        benchmark::DoNotOptimize(c);
    }
}
BENCHMARK(BM_SegPlane);

void BM_LinePntFoot(benchmark::State& st) {
    // The straight counterpart of BM_SegPntFoot with the same targets. The first, (0, 2, 0), has
    // its foot 2/21 of the way from a to b.
    const V3 a(0, 0, 0), b(4, 1, 2);
    int i = 0;
    for (auto _ : st) {
        C3 c;
        benchmark::DoNotOptimize(IterateLinePntFnc(c, Target(i++), a, b, kBig));
        benchmark::DoNotOptimize(c);
    }
}
BENCHMARK(BM_LinePntFoot);

// The minimum, 0 at t = 0.3, lies inside the searched range but off its halves and quarters.
struct Quad : IterPos<double> {
    std::pair<bool, double> CalcVal(double t) override { return {true, (t - 0.3) * (t - 0.3)}; }
};

void BM_Iterate5PntMin(benchmark::State& st) {
    for (auto _ : st) {
        // The five points are made anew each round because the search leaves its state in them;
        // f[2].t is read back afterwards.
        Quad f[5];
        benchmark::DoNotOptimize(IterPnt<double>::Iterate5PntMin(f, 0.0, 1.0));
        benchmark::DoNotOptimize(f[2].t);
    }
}
BENCHMARK(BM_Iterate5PntMin);

}  // namespace
