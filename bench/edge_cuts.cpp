// Edge cut records of two crossing cubic segments: the bubble search
// (against OpenCASCADE's curve intersection in the plane on the same curves),
// and the secant search over the chord trees.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/BenchRatio.h"
#include "bench/CrossingCubics.h"
#include "geometry/intersect/SegCutEdg.h"

#if STAVORA_HAVE_OCCT && STAVORA_HAVE_OCCT_ALGO
#include <Geom2dAPI_InterCurveCurve.hxx>
#define STAVORA_EDGECUT_OCCT 1
#else
#define STAVORA_EDGECUT_OCCT 0
#endif

namespace {

using V3 = Vec3<double>;
using Rec = SegCutEdg<double>;
constexpr double kTol = 1e-7;

using crossingcubics::kA;
using crossingcubics::kB;

std::unique_ptr<BaseSeg<double>> MakeCubic(const std::vector<V3>& cp) {
    return std::unique_ptr<BaseSeg<double>>(crossingcubics::MakeSeg(cp));
}

// Meets the records of the two cubics with cut, records made anew each time;
// the segments keep their chord trees between runs.
template <class F>
void RunCubics(benchmark::State& st, F cut) {
    const auto a = MakeCubic(kA), b = MakeCubic(kB);
    for (auto _ : st) {
        Rec ra(a.get()), rb(b.get());
        NewPntCnt cnt;
        benchmark::DoNotOptimize(cut(cnt, ra, rb));
    }
}

void BM_EdgeCutCubics_Ours(benchmark::State& st) {
    RunCubics(st, [](NewPntCnt& c, Rec& a, Rec& b) {
        return Rec::IntersectSeg_leg(c, a, b, false, e_PAxis_Back, kTol, kTol);
    });
}
BENCHMARK(BM_EdgeCutCubics_Ours);

// The same in space (the curves lie in one plane).
void BM_EdgeCutCubicsSpace(benchmark::State& st) {
    RunCubics(st, [](NewPntCnt& c, Rec& a, Rec& b) {
        return Rec::IntersectSeg_leg(c, a, b, false, e_PAxis_Persp, kTol, kTol);
    });
}
BENCHMARK(BM_EdgeCutCubicsSpace);

// The secant search over the chord trees.
void BM_EdgeCutCubicsSecant(benchmark::State& st) {
    RunCubics(st, [](NewPntCnt& c, Rec& a, Rec& b) { return a.IntersectSegSecant(c, b, kTol, nullptr); });
}
BENCHMARK(BM_EdgeCutCubicsSecant);

#if STAVORA_EDGECUT_OCCT
void BM_EdgeCutCubics_Occt(benchmark::State& st) {
    const Handle(Geom2d_BSplineCurve) a = crossingcubics::ToOcct2d(kA), b = crossingcubics::ToOcct2d(kB);
    for (auto _ : st) {
        Geom2dAPI_InterCurveCurve x(a, b, kTol);
        benchmark::DoNotOptimize(x.NbPoints());
    }
}
BENCHMARK(BM_EdgeCutCubics_Occt);
#endif

}  // namespace

int main(int argc, char** argv) {
    return benchratio::RunWithRatios(argc, argv, {"BM_EdgeCutCubics"},
                                     benchratio::kHaveOcct && STAVORA_EDGECUT_OCCT);
}
