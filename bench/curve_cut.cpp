// Cutting whole curves over the older cut records: two cubic curves against
// each other (against OpenCASCADE's curve intersection in the plane and its
// curve-curve extrema in space, on the same curves), and the self-cuts of
// closed chains of 10, 100 and 1000 lines, whose time shows how the cutting
// grows with the size of a curve.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "bench/BenchRatio.h"
#include "bench/CrossingCubics.h"
#include "geometry/curve/segments/BSplineSegment.h"
#include "geometry/curve/NurbsCurve.h"
#include "geometry/intersect/CutCurve.h"

#if STAVORA_HAVE_OCCT && STAVORA_HAVE_OCCT_ALGO
#include <Geom2dAPI_InterCurveCurve.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <GeomAPI_ExtremaCurveCurve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_Array1OfPnt2d.hxx>
// Set to 1 when the build has both OpenCASCADE and its algorithm headers. It switches the Occt
// rows below and goes into the flag that main passes for the ratios.
#define STAVORA_CUT_OCCT 1
#else
#define STAVORA_CUT_OCCT 0
#endif

namespace {

using V3 = Vec3<double>;
using Cur = NurbsCurve<double>;
constexpr double kTol = 1e-7;

using crossingcubics::kA;
using crossingcubics::kB;

// The caller owns the curve. It is built on the table, so both users declare the table before
// their unique_ptrs, and the curves are destroyed before the table goes.
Cur* MakeCubic(Points<double>& table, const std::vector<V3>& cp, double dz) {
    auto* c = new Cur(table, crossingcubics::MakeSeg(cp, dz), false);
    c->RefreshBox();
    return c;
}

// Both cut curves and the shared list are made anew on each call, so no records carry over from
// one iteration to the next, and building them is part of the measured time. The count is taken
// from a's side alone, so b's records do not add to it.
int CutPair(const Cur& a, const Cur& b, e_PAxis axis) {
    CutCurve<double> ca(a), cb(b);
    Container<Index> shared;
    ca.CutCurveBB_leg(shared, cb, axis, kTol);
    int n = 0;
    // A record slot can be null, so each one is tested before its cuts are added. A curve with no
    // cuts gives 0.
    for (int j = 0; j < ca.records.Count(); ++j)
        if (ca.Record(j))
            n += ca.Record(j)->CutCount();
    return n;
}

void BM_CutCubics2D_Ours(benchmark::State& st) {
    Points<double> table;
    std::unique_ptr<Cur> a(MakeCubic(table, kA, 0)), b(MakeCubic(table, kB, 0));
    int n = 0;
    for (auto _ : st) {
        n = CutPair(*a, *b, e_PAxis_Back);
        benchmark::DoNotOptimize(n);
    }
    st.counters["crossings"] = n;
}
BENCHMARK(BM_CutCubics2D_Ours);

void BM_CutCubics3D_Ours(benchmark::State& st) {
    Points<double> table;
    std::unique_ptr<Cur> a(MakeCubic(table, kA, 0)), b(MakeCubic(table, kB, 0));
    int n = 0;
    for (auto _ : st) {
        n = CutPair(*a, *b, e_PAxis_Persp);
        benchmark::DoNotOptimize(n);
    }
    st.counters["crossings"] = n;
}
BENCHMARK(BM_CutCubics3D_Ours);

// A closed Lissajous chain of n lines: a fixed number of self-crossings
// whatever n, and ever more neighbouring boxes to test.
Cur* MakeChain(Points<double>& table, int n) {
    // For n = 10 the angles run 0, 36, ... 324 degrees. The point at 360 would repeat the first,
    // so it is left out, and the true given to CreateLine closes the chain with the tenth line.
    DynamicArray<V3> pos;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * M_PI * i / n;
        pos.Add(V3(std::sin(3 * a), std::sin(4 * a + 0.3), 0), n);
    }
    Cur* c = Cur::CreateLine(table, pos, true);
    // The boxes of the segments and of the curve are refreshed here, once, so this work stays
    // outside the timed loop.
    for (int j = 0; j < c->SegCount(); ++j)
        c->SegM()[j]->RefreshBox();
    c->RefreshBox();
    return c;
}

void BM_SelfCutChain(benchmark::State& st) {
    Points<double> table;
    std::unique_ptr<Cur> c(MakeChain(table, int(st.range(0))));
    int n = 0;
    for (auto _ : st) {
        CutCurve<double> cc(*c);
        Container<Index> shared;
        // The same object is passed as both sides, so its own records gather the self-cuts. It is
        // rebuilt in each iteration to start with none.
        cc.CutCurveBB_leg(shared, cc, e_PAxis_Back, kTol);
        n = 0;
        for (int j = 0; j < cc.records.Count(); ++j)
            if (cc.Record(j))
                n += cc.Record(j)->CutCount();
        benchmark::DoNotOptimize(n);
    }
    st.counters["cuts"] = n;
    // Complexity() fits the times of the three sizes against this number; without it the fit has
    // no N to work with.
    st.SetComplexityN(st.range(0));
}
BENCHMARK(BM_SelfCutChain)->Arg(10)->Arg(100)->Arg(1000)->Complexity();

#if STAVORA_CUT_OCCT

using crossingcubics::ToOcct2d;
using crossingcubics::ToOcct3d;

void BM_CutCubics2D_Occt(benchmark::State& st) {
    const Handle(Geom2d_BSplineCurve) a = ToOcct2d(kA), b = ToOcct2d(kB);
    int n = 0;
    for (auto _ : st) {
        // The constructor does the whole intersection, so it stays inside the loop, while the
        // conversion of the curves is done before it.
        Geom2dAPI_InterCurveCurve x(a, b, kTol);
        n = x.NbPoints();
        benchmark::DoNotOptimize(n);
    }
    st.counters["crossings"] = n;
}
BENCHMARK(BM_CutCubics2D_Occt);

void BM_CutCubics3D_Occt(benchmark::State& st) {
    const Handle(Geom_BSplineCurve) a = ToOcct3d(kA), b = ToOcct3d(kB);
    int n = 0;
    for (auto _ : st) {
        GeomAPI_ExtremaCurveCurve x(a, b);
        n = 0;
        // Extrema are numbered from 1 and include places where the curves pass at a distance.
        // Those closer than kTol count as crossings: one at 0.3 adds 0, one at 1e-9 adds 1.
        for (int k = 1; k <= x.NbExtrema(); ++k)
            n += x.Distance(k) < kTol ? 1 : 0;
        benchmark::DoNotOptimize(n);
    }
    st.counters["crossings"] = n;
}
BENCHMARK(BM_CutCubics3D_Occt);

#endif

}  // namespace

int main(int argc, char** argv) {
    // Each name is the common stem of an _Ours and an _Occt row, so renaming a benchmark means
    // changing it here too. The self-cut chain has no counterpart and is not listed.
    return benchratio::RunWithRatios(argc, argv, {"BM_CutCubics2D", "BM_CutCubics3D"},
                                     benchratio::kHaveOcct && STAVORA_CUT_OCCT);
}
