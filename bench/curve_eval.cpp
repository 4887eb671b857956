// Point and first-derivative evaluation of spline segments: a cubic
// B-spline of 24 control points and a rational circle (one quadratic
// segment of 9 weighted control points), at the same 4096 parameters. When
// the build finds OpenCASCADE, the same curves (control points, weights,
// knots) are evaluated with Geom_BSplineCurve D0 and D1 in the same run and
// the time ratios are printed at the end (ours / theirs; below 1 is
// faster). Our rows evaluate through SplineEval, built once from the segment
// outside the timing as the other side's curve is (the same bits as the
// segment's own calls, which the _Seg rows time).

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchRatio.h"
#include "bench/WavyCubic.h"
#include "geometry/curve/segments/BSplineSegment.h"
#include "geometry/curve/segments/NurbsSegment.h"
#include "geometry/curve/segments/SplineEval.h"

#if STAVORA_HAVE_OCCT
#include <Geom_BSplineCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <gp_Pnt.hxx>
#include <gp_Vec.hxx>

#include "bench/OcctKnots.h"
#endif

namespace {

using V3 = Vec3<double>;

constexpr int kParams = 4096;

struct Curves {
    BSplineSegment<double> cubic;
    NurbsSegment<double> circle;
    std::vector<double> ts;  // shuffled parameters in [0, 1]

    Curves() {
        MakeWavyCubic(cubic);
        // Circle: the usual nine-point quadratic form with double knots.
        const double w = std::sqrt(0.5);
        const V3 P[9] = {V3(1, 0, 0),   V3(1, 1, 0),  V3(0, 1, 0),  V3(-1, 1, 0), V3(-1, 0, 0),
                         V3(-1, -1, 0), V3(0, -1, 0), V3(1, -1, 0), V3(1, 0, 0)};
        circle.AllocP(9);
        for (int i = 0; i < 9; ++i) {
            circle.PM(i).AllocCp(P[i]);
            if (i % 2)
                circle.ChangeWeight(i, w);
        }
        const double K[12] = {0, 0, 0, 0.25, 0.25, 0.5, 0.5, 0.75, 0.75, 1, 1, 1};
        circle.knot.p = 2;
        for (double k : K)
            circle.knot.Add(k, 12);
        circle.RefreshBox();
        // Parameters in a scrambled order, so that neither side profits from
        // staying in one span.
        ts.resize(kParams);
        uint32_t s = 12345;
        for (int i = 0; i < kParams; ++i) {
            s = s * 1664525u + 1013904223u;
            ts[i] = double(s >> 8) / double(1u << 24);
        }
    }
};

const Curves& Data() {
    static const Curves c;
    return c;
}

template <class E>
void Ours_D0(benchmark::State& st, const E& seg) {
    const std::vector<double>& ts = Data().ts;
    V3 p;
    for (auto _ : st) {
        for (double t : ts) {
            seg.CalcPnt(p, t);
            benchmark::DoNotOptimize(p);
        }
    }
    st.SetItemsProcessed(st.iterations() * kParams);
}

template <class E>
void Ours_D1(benchmark::State& st, const E& seg) {
    const std::vector<double>& ts = Data().ts;
    BRay3<double> r;
    for (auto _ : st) {
        for (double t : ts) {
            seg.CalcVel(r, t);
            benchmark::DoNotOptimize(r);
        }
    }
    st.SetItemsProcessed(st.iterations() * kParams);
}

void BM_Cubic_D0_Ours(benchmark::State& st) {
    const SplineEval<double> e(Data().cubic);
    Ours_D0(st, e);
}
void BM_Cubic_D1_Ours(benchmark::State& st) {
    const SplineEval<double> e(Data().cubic);
    Ours_D1(st, e);
}
void BM_Circle_D0_Ours(benchmark::State& st) {
    const SplineEval<double> e(Data().circle);
    Ours_D0(st, e);
}
void BM_Circle_D1_Ours(benchmark::State& st) {
    const SplineEval<double> e(Data().circle);
    Ours_D1(st, e);
}
BENCHMARK(BM_Cubic_D0_Ours);
BENCHMARK(BM_Cubic_D1_Ours);
BENCHMARK(BM_Circle_D0_Ours);
BENCHMARK(BM_Circle_D1_Ours);

// The segments' own calls (a virtual call, the halving span search and the
// span's divisions per point).
void BM_Cubic_D0_Seg(benchmark::State& st) {
    Ours_D0<BaseSeg<double>>(st, Data().cubic);
}
void BM_Cubic_D1_Seg(benchmark::State& st) {
    Ours_D1<BaseSeg<double>>(st, Data().cubic);
}
void BM_Circle_D0_Seg(benchmark::State& st) {
    Ours_D0<BaseSeg<double>>(st, Data().circle);
}
void BM_Circle_D1_Seg(benchmark::State& st) {
    Ours_D1<BaseSeg<double>>(st, Data().circle);
}
BENCHMARK(BM_Cubic_D0_Seg);
BENCHMARK(BM_Cubic_D1_Seg);
BENCHMARK(BM_Circle_D0_Seg);
BENCHMARK(BM_Circle_D1_Seg);

// The drawing's tessellation of one segment: the points at the default 16
// divisions between neighbouring control points (CalcNewtonDivPos, as
// Draw calls it), into a list kept between iterations.
void Divide(benchmark::State& st, const BaseSeg<double>& seg) {
    DynamicArray<V3> pos;
    int n = 0;
    for (auto _ : st) {
        pos.Reset();
        n = seg.CalcNewtonDivPos(pos, 16, false);
        benchmark::DoNotOptimize(pos.Data());
    }
    st.SetItemsProcessed(st.iterations() * n);
}
void BM_Cubic_Divide_Seg(benchmark::State& st) {
    Divide(st, Data().cubic);
}
void BM_Circle_Divide_Seg(benchmark::State& st) {
    Divide(st, Data().circle);
}
BENCHMARK(BM_Cubic_Divide_Seg);
BENCHMARK(BM_Circle_Divide_Seg);

#if STAVORA_HAVE_OCCT

// The same curve: poles, weights (rational only), distinct knots with
// their multiplicities.
Handle(Geom_BSplineCurve) ToOcct(const BaseSeg<double>& seg) {
    const int n = seg.Count();
    TColgp_Array1OfPnt poles(1, n);
    TColStd_Array1OfReal weights(1, n);
    for (int i = 0; i < n; ++i) {
        V3 p;
        seg.CalcCp(p, i);
        poles.SetValue(i + 1, gp_Pnt(p.x, p.y, p.z));
        weights.SetValue(i + 1, seg.Weight(i));
    }
    const OcctKnots k(seg.Knot());
    if (seg.IsNSEG())
        return new Geom_BSplineCurve(poles, weights, k.knots, k.mults, seg.Degree());
    return new Geom_BSplineCurve(poles, k.knots, k.mults, seg.Degree());
}

void Occt_D0(benchmark::State& st, const BaseSeg<double>& seg) {
    const Handle(Geom_BSplineCurve) c = ToOcct(seg);
    const std::vector<double>& ts = Data().ts;
    gp_Pnt p;
    for (auto _ : st) {
        for (double t : ts) {
            c->D0(t, p);
            benchmark::DoNotOptimize(p);
        }
    }
    st.SetItemsProcessed(st.iterations() * kParams);
}

void Occt_D1(benchmark::State& st, const BaseSeg<double>& seg) {
    const Handle(Geom_BSplineCurve) c = ToOcct(seg);
    const std::vector<double>& ts = Data().ts;
    gp_Pnt p;
    gp_Vec v;
    for (auto _ : st) {
        for (double t : ts) {
            c->D1(t, p, v);
            benchmark::DoNotOptimize(p);
            benchmark::DoNotOptimize(v);
        }
    }
    st.SetItemsProcessed(st.iterations() * kParams);
}

void BM_Cubic_D0_Occt(benchmark::State& st) {
    Occt_D0(st, Data().cubic);
}
void BM_Cubic_D1_Occt(benchmark::State& st) {
    Occt_D1(st, Data().cubic);
}
void BM_Circle_D0_Occt(benchmark::State& st) {
    Occt_D0(st, Data().circle);
}
void BM_Circle_D1_Occt(benchmark::State& st) {
    Occt_D1(st, Data().circle);
}
BENCHMARK(BM_Cubic_D0_Occt);
BENCHMARK(BM_Cubic_D1_Occt);
BENCHMARK(BM_Circle_D0_Occt);
BENCHMARK(BM_Circle_D1_Occt);

#endif

}  // namespace

int main(int argc, char** argv) {
    return benchratio::RunWithRatios(argc, argv,
                                     {"BM_Cubic_D0", "BM_Cubic_D1", "BM_Circle_D0", "BM_Circle_D1"});
}
