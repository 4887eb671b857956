// Edge cut records of two crossing cubic segments: the bubble search
// (against OpenCASCADE's curve intersection in the plane on the same curves),
// and the secant search over the chord trees.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/BenchRatio.h"
#include "geometry/curve/BSplineSegment.h"
#include "geometry/intersect/SegCutEdg.h"

#if STAVORA_HAVE_OCCT && STAVORA_HAVE_OCCT_ALGO
#include <Geom2dAPI_InterCurveCurve.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt2d.hxx>
#define STAVORA_EDGECUT_OCCT 1
#else
#define STAVORA_EDGECUT_OCCT 0
#endif

namespace {

using V3 = Vec3<double>;
using Rec = SegCutEdg<double>;
constexpr double kTol = 1e-7;

// Two single-span cubics in the XY plane crossing each other three times.
const std::vector<V3> kA = {V3(0, 0, 0), V3(1, 3, 0), V3(3, -2, 0), V3(4, 1, 0)};
const std::vector<V3> kB = {V3(0, 1, 0), V3(1.5, -2, 0), V3(2.5, 3, 0), V3(4, 0, 0)};

std::unique_ptr<BaseSeg<double>> MakeCubic(const std::vector<V3>& cp) {
    auto s = std::make_unique<BSplineSegment<double>>();
    s->AllocP(4);
    for (int i = 0; i < 4; ++i)
        s->PM(i).AllocCp(cp[i]);
    s->knot.ReAlloc(0);
    for (double k : {0.0, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0, 1.0})
        s->knot.Add(k, 8);
    s->knot.p = 3;
    s->RefreshBox();
    return s;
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
Handle(Geom2d_BSplineCurve) ToOcct2d(const std::vector<V3>& cp) {
    TColgp_Array1OfPnt2d poles(1, 4);
    for (int i = 0; i < 4; ++i)
        poles.SetValue(i + 1, gp_Pnt2d(cp[i].x, cp[i].y));
    TColStd_Array1OfReal knots(1, 2);
    knots.SetValue(1, 0.0);
    knots.SetValue(2, 1.0);
    TColStd_Array1OfInteger mults(1, 2);
    mults.SetValue(1, 4);
    mults.SetValue(2, 4);
    return new Geom2d_BSplineCurve(poles, knots, mults, 3);
}

void BM_EdgeCutCubics_Occt(benchmark::State& st) {
    const Handle(Geom2d_BSplineCurve) a = ToOcct2d(kA), b = ToOcct2d(kB);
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
