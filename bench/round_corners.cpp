// Corner rounding of a curve set: every corner of a closed 1000-corner
// polygon filleted (and, for the other piece kinds, chamfered and blended),
// the remainders and pieces joined back into one closed curve. No comparison
// library offers the same operation on curve sets.
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

#include "data_structures/cell/EnumCells.h"
#include "geometry/loops/Curs.h"

namespace {

using V3 = Vec3<double>;
constexpr int kCorners = 1000;
constexpr double kRadius = 1000, kDepth = 5, kValue = 1;

// A gear outline: corners alternately on two circles, so that every corner
// turns by about 60 degrees and every side has room for both setbacks.
void Gear(Curs& s) {
    Curs::V3Arr pts;
    for (int i = 0; i < kCorners; ++i) {
        const double a = 2 * std::numbers::pi * i / kCorners;
        const double r = i % 2 ? kRadius - kDepth : kRadius;
        pts.Add(V3(r * std::cos(a), r * std::sin(a), 0), kCorners);
    }
    s.AddPolyLine(pts, true, 1, 1);
}

void Run(benchmark::State& st, int mode) {
    Curs src;
    Gear(src);
    Container<DynamicArray<double>> values;
    auto* v = new DynamicArray<double>;
    for (int j = 0; j < src.CurAt(0)->SegCount(); ++j)
        v->Add(kValue, kCorners);
    values.Add(v, 1);
    ec_RoundMode m;
    m.m_val = mode;
    for (auto _ : st) {
        Curs out;
        if (!src.RoundCorn(out, nullptr, values, m, 1e-9) || out.CurCount() != 1 || !out.CurAt(0)->closed)
            st.SkipWithError("no closed rounded curve");
        benchmark::DoNotOptimize(out.CurList.items);
        st.counters["segments"] = out.CurCount() == 1 ? out.CurAt(0)->SegCount() : 0;
    }
    st.counters["corners"] = kCorners;
}

void BM_RoundCornersFillet(benchmark::State& st) {
    Run(st, 0);
}
void BM_RoundCornersChamfer(benchmark::State& st) {
    Run(st, 1);
}
void BM_RoundCornersBlend(benchmark::State& st) {
    Run(st, 2);
}

}  // namespace

BENCHMARK(BM_RoundCornersFillet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RoundCornersChamfer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RoundCornersBlend)->Unit(benchmark::kMillisecond);
