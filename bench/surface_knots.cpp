// Knot insertion in U on a bicubic rational surface over a 16 x 12 net
// (clamped, uniform knots, weights 0.6 to 1.4): each run inserts one knot
// into each of 64 copies of the net, at 64 parameters. The copies are made
// with the timer paused, so the row measures the insertion, not the copy;
// the comparison's side the same way. When the build finds OpenCASCADE the
// same surface goes through Geom_BSplineSurface::InsertUKnot in the same run
// and the time ratio is printed at the end (ours / theirs; below 1 is
// faster).

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "bench/BenchRatio.h"
#include "geometry/surface/SurfKnotInsert.h"

#if STAVORA_HAVE_OCCT
#include <Geom_BSplineSurface.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <gp_Pnt.hxx>

#include "bench/OcctKnots.h"
#endif

namespace {

using V3 = Vec3<double>;

constexpr int kInserts = 64;
constexpr int kNu = 16, kNv = 12, kDeg = 3;

struct Net {
    BKnot<double> ku, kv;
    ObjectGrid<PntPw4<double>> grid;
    std::vector<double> ts;  // insertion parameters inside the U range

    Net() {
        ku.AllocDefKnot(kDeg, false, kNu);
        kv.AllocDefKnot(kDeg, false, kNv);
        grid.Alloc(kNu, kNv);
        for (int u = 0; u < kNu; ++u)
            for (int v = 0; v < kNv; ++v) {
                const double w = 1.0 + 0.4 * std::cos(0.9 * u - 1.3 * v);
                const V3 p(u, v, std::cos(0.5 * u) * std::sin(0.4 * v) * 2);
                grid[u][v].pw = Vec4<double>(p * w, w);
            }
        const double a = ku.StartT(), b = ku.EndT();
        uint32_t s = 777;
        for (int i = 0; i < kInserts; ++i) {
            s = s * 1664525u + 1013904223u;
            ts.push_back(a + (b - a) * (0.01 + 0.98 * double(s >> 8) / double(1u << 24)));
        }
    }
};

const Net& D() {
    static const Net n;
    return n;
}

void BM_SurfInsertKnotU_Ours(benchmark::State& st) {
    const Net& d = D();
    // Fresh copies, as the net was read: no room left by an earlier insertion.
    std::vector<std::unique_ptr<ObjectGrid<PntPw4<double>>>> g(kInserts);
    std::vector<std::unique_ptr<BKnot<double>>> k(kInserts);
    for (auto _ : st) {
        st.PauseTiming();
        for (int i = 0; i < kInserts; ++i) {
            g[i] = std::make_unique<ObjectGrid<PntPw4<double>>>(d.grid);
            k[i] = std::make_unique<BKnot<double>>(d.ku);
        }
        st.ResumeTiming();
        for (int i = 0; i < kInserts; ++i) {
            InsertSurKnotFnc<GPU>(*g[i], *k[i], false, d.ts[i], 1);
            benchmark::DoNotOptimize(g[i]->rows);
        }
    }
    st.SetItemsProcessed(st.iterations() * kInserts);
}
BENCHMARK(BM_SurfInsertKnotU_Ours);

#if STAVORA_HAVE_OCCT

void BM_SurfInsertKnotU_Occt(benchmark::State& st) {
    const Net& d = D();
    TColgp_Array2OfPnt poles(1, kNu, 1, kNv);
    TColStd_Array2OfReal weights(1, kNu, 1, kNv);
    for (int u = 0; u < kNu; ++u)
        for (int v = 0; v < kNv; ++v) {
            const Vec4<double>& q = d.grid[u][v].pw;
            poles.SetValue(u + 1, v + 1, gp_Pnt(q.x / q.w, q.y / q.w, q.z / q.w));
            weights.SetValue(u + 1, v + 1, q.w);
        }
    const OcctKnots ku(d.ku), kv(d.kv);
    const Handle(Geom_BSplineSurface) src =
        new Geom_BSplineSurface(poles, weights, ku.knots, kv.knots, ku.mults, kv.mults, kDeg, kDeg);
    std::vector<Handle(Geom_BSplineSurface)> s(kInserts);
    for (auto _ : st) {
        st.PauseTiming();
        for (int i = 0; i < kInserts; ++i)
            s[i] = Handle(Geom_BSplineSurface)::DownCast(src->Copy());
        st.ResumeTiming();
        for (int i = 0; i < kInserts; ++i) {
            s[i]->InsertUKnot(d.ts[i], 1, 0.0);
            benchmark::DoNotOptimize(s[i].get());
        }
    }
    st.SetItemsProcessed(st.iterations() * kInserts);
}
BENCHMARK(BM_SurfInsertKnotU_Occt);

#endif

}  // namespace

int main(int argc, char** argv) {
    return benchratio::RunWithRatios(argc, argv, {"BM_SurfInsertKnotU"});
}
