// Knot spans and basis functions: the inner loop of every curve and surface
// evaluation, point and first derivative, plain and weighted.
#include <benchmark/benchmark.h>

#include <cmath>

#include "foundation/ObjectArray.h"
#include "geometry/base/PRef.h"
#include "geometry/curve/Basis.h"

namespace {

using V3 = Vec3<double>;
constexpr int kCps = 20;

struct Curve {
    BKnot<double> knot{3, false, kCps};
    ObjectArray<PntPos<double>> pos;
    ObjectArray<PntPw4<double>> pw;

    Curve() {
        pos.Alloc(kCps);
        pw.Alloc(kCps);
        for (int i = 0; i < kCps; ++i) {
            const V3 p(i, std::sin(i * 0.7), std::cos(i * 0.3));
            const double w = 1.0 + 0.5 * std::sin(i * 1.3);
            pos[i].pos = p;
            pw[i].pw = Vec4<double>(p * w, w);
        }
    }
};

const Curve& TheCurve() {
    static const Curve c;
    return c;
}

// Parameters walk the range with an odd step, so spans change between calls.
inline double Next(double& u) {
    u += 0.000123;
    if (u > 1.0)
        u -= 1.0;
    return u;
}

void BM_FindSpan(benchmark::State& st) {
    const Curve& c = TheCurve();
    double u = 0;
    for (auto _ : st)
        benchmark::DoNotOptimize(c.knot.FindSpan(Next(u)));
}
BENCHMARK(BM_FindSpan);

void BM_BasisFunsCubic(benchmark::State& st) {
    const Curve& c = TheCurve();
    double u = 0;
    double N[4];
    for (auto _ : st) {
        Next(u);
        BasisFuns(N, c.knot.FindSpan(u), u, c.knot);
        benchmark::DoNotOptimize(N);
    }
}
BENCHMARK(BM_BasisFunsCubic);

// A point of the cubic from its plain or its weighted control points.
template <auto Cps>
void PointLoop(benchmark::State& st) {
    const Curve& c = TheCurve();
    double u = 0;
    V3 p;
    for (auto _ : st) {
        SegN<double> n;
        n.Alloc(c.knot, Next(u), false);
        n.CalcPnt(p, c.*Cps);
        benchmark::DoNotOptimize(p);
    }
}
constexpr auto& BM_PointCubic = PointLoop<&Curve::pos>;
constexpr auto& BM_PointRationalCubic = PointLoop<&Curve::pw>;
BENCHMARK(BM_PointCubic);
BENCHMARK(BM_PointRationalCubic);

// The point and first derivative, plain or weighted.
template <bool kRational>
void FirstDerivativeLoop(benchmark::State& st) {
    const Curve& c = TheCurve();
    double u = 0;
    V3 d[2];
    for (auto _ : st) {
        SegDerN<double, V3, 2> n;
        n.Alloc(c.knot, Next(u));
        if constexpr (kRational)
            n.CalcDerivPw(d, c.pw);
        else
            n.CalcDerivP(d, c.pos);
        benchmark::DoNotOptimize(d);
    }
}
constexpr auto& BM_FirstDerivativeCubic = FirstDerivativeLoop<false>;
constexpr auto& BM_FirstDerivativeRationalCubic = FirstDerivativeLoop<true>;
BENCHMARK(BM_FirstDerivativeCubic);
BENCHMARK(BM_FirstDerivativeRationalCubic);

void BM_ThirdDerivativeTableCubic(benchmark::State& st) {
    const Curve& c = TheCurve();
    double u = 0;
    StaticArray<double, 4> d[4];
    for (auto _ : st) {
        Next(u);
        DersBasisFuns(c.knot.FindSpan(u), 3, u, c.knot, d);
        benchmark::DoNotOptimize(d);
    }
}
BENCHMARK(BM_ThirdDerivativeTableCubic);

}  // namespace
