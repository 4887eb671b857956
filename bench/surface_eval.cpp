// Point and first-derivative evaluation of a bicubic rational surface over a
// 12 x 10 net (clamped, uneven knots, weights 0.5 to 2), at the same 4096
// parameter pairs in a scrambled order. When the build finds OpenCASCADE,
// the same surface (poles, weights, knots) is evaluated with
// Geom_BSplineSurface D0 and D1 in the same run and the time ratios are
// printed at the end (ours / theirs; below 1 is faster). Our rows evaluate
// through SurfEval, built once from the knot vectors outside the timing as
// the other side's surface is (the same bits as the records SurfN and
// SurfDerN, which the _Rec rows time).

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "bench/BenchRatio.h"
#include "bench/UnevenKnot.h"
#include "geometry/surface/SurfBasis.h"
#include "geometry/surface/SurfEval.h"

#if STAVORA_HAVE_OCCT
#include <Geom_BSplineSurface.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <gp_Pnt.hxx>
#include <gp_Vec.hxx>

#include "bench/OcctKnots.h"
#endif

namespace {

using V3 = Vec3<double>;

constexpr int kParams = 4096;
constexpr int kNu = 12, kNv = 10, kDeg = 3;

struct Surface {
    BKnot<double> ku = UnevenKnot(kDeg, kNu, 0.3), kv = UnevenKnot(kDeg, kNv, 0.25);
    ObjectGrid<PntPw4<double>> net;
    std::vector<double> us, vs;  // scrambled parameter pairs in [0, 1]

    Surface() {
        net.Alloc(kNu, kNv);
        for (int u = 0; u < kNu; ++u)
            for (int v = 0; v < kNv; ++v) {
                const double w = 1.25 + 0.75 * std::sin(1.7 * u + 2.3 * v);
                const V3 p(u, v, std::sin(0.6 * u) * std::cos(0.45 * v) * 3);
                net[u][v].pw = Vec4<double>(p * w, w);
            }
        us.resize(kParams);
        vs.resize(kParams);
        uint32_t s = 12345;
        for (int i = 0; i < kParams; ++i) {
            s = s * 1664525u + 1013904223u;
            us[i] = double(s >> 8) / double(1u << 24);
            s = s * 1664525u + 1013904223u;
            vs[i] = double(s >> 8) / double(1u << 24);
        }
    }
};

const Surface& Data() {
    static const Surface s;
    return s;
}

void BM_Surface_D0_Ours(benchmark::State& st) {
    const Surface& s = Data();
    const SurfEval<double> e(s.ku, s.kv);
    V3 p;
    for (auto _ : st) {
        for (int i = 0; i < kParams; ++i) {
            e.CalcPnt(p, s.us[i], s.vs[i], s.net);
            benchmark::DoNotOptimize(p);
        }
    }
    st.SetItemsProcessed(st.iterations() * kParams);
}

void BM_Surface_D1_Ours(benchmark::State& st) {
    const Surface& s = Data();
    const SurfEval<double> e(s.ku, s.kv);
    StaticGrid<V3, 2> out;
    for (auto _ : st) {
        for (int i = 0; i < kParams; ++i) {
            e.CalcVel(out, s.us[i], s.vs[i], s.net);
            benchmark::DoNotOptimize(out);
        }
    }
    st.SetItemsProcessed(st.iterations() * kParams);
}
BENCHMARK(BM_Surface_D0_Ours);
BENCHMARK(BM_Surface_D1_Ours);

void BM_Surface_D0_Rec(benchmark::State& st) {
    const Surface& s = Data();
    SurfN<double> n;
    V3 p;
    for (auto _ : st) {
        for (int i = 0; i < kParams; ++i) {
            n.Alloc(s.ku, s.us[i], s.kv, s.vs[i]);
            n.CalcPnt(p, s.net);
            benchmark::DoNotOptimize(p);
        }
    }
    st.SetItemsProcessed(st.iterations() * kParams);
}

void BM_Surface_D1_Rec(benchmark::State& st) {
    const Surface& s = Data();
    SurfDerN<double, V3, 2> d;
    StaticGrid<V3, 2> out;
    for (auto _ : st) {
        for (int i = 0; i < kParams; ++i) {
            d.Alloc(s.ku, s.us[i], s.kv, s.vs[i]);
            d.CalcDerivPw(out, s.net);
            benchmark::DoNotOptimize(out);
        }
    }
    st.SetItemsProcessed(st.iterations() * kParams);
}
BENCHMARK(BM_Surface_D0_Rec);
BENCHMARK(BM_Surface_D1_Rec);

#if STAVORA_HAVE_OCCT

// The same surface: poles, weights, knots with multiplicities.
Handle(Geom_BSplineSurface) ToOcct(const Surface& s) {
    TColgp_Array2OfPnt poles(1, kNu, 1, kNv);
    TColStd_Array2OfReal weights(1, kNu, 1, kNv);
    for (int u = 0; u < kNu; ++u)
        for (int v = 0; v < kNv; ++v) {
            const V3 p = s.net[u][v].Pos();
            poles.SetValue(u + 1, v + 1, gp_Pnt(p.x, p.y, p.z));
            weights.SetValue(u + 1, v + 1, s.net[u][v].Weight());
        }
    const OcctKnots ku(s.ku), kv(s.kv);
    return new Geom_BSplineSurface(poles, weights, ku.knots, kv.knots, ku.mults, kv.mults, kDeg, kDeg);
}

void BM_Surface_D0_Occt(benchmark::State& st) {
    const Surface& s = Data();
    const Handle(Geom_BSplineSurface) g = ToOcct(s);
    gp_Pnt p;
    for (auto _ : st) {
        for (int i = 0; i < kParams; ++i) {
            g->D0(s.us[i], s.vs[i], p);
            benchmark::DoNotOptimize(p);
        }
    }
    st.SetItemsProcessed(st.iterations() * kParams);
}

void BM_Surface_D1_Occt(benchmark::State& st) {
    const Surface& s = Data();
    const Handle(Geom_BSplineSurface) g = ToOcct(s);
    gp_Pnt p;
    gp_Vec du, dv;
    for (auto _ : st) {
        for (int i = 0; i < kParams; ++i) {
            g->D1(s.us[i], s.vs[i], p, du, dv);
            benchmark::DoNotOptimize(p);
            benchmark::DoNotOptimize(du);
            benchmark::DoNotOptimize(dv);
        }
    }
    st.SetItemsProcessed(st.iterations() * kParams);
}
BENCHMARK(BM_Surface_D0_Occt);
BENCHMARK(BM_Surface_D1_Occt);

#endif

}  // namespace

int main(int argc, char** argv) {
    return benchratio::RunWithRatios(argc, argv, {"BM_Surface_D0", "BM_Surface_D1"});
}
