// Loop finding over a grid of n x n crossing lines (n = 10, 30, 100), each
// line reaching one unit past the outermost crossings and split at the
// crossings into a planar arrangement of 2 n (n + 1) pieces: one curve
// group (gathering, joining, end matching, sorting and both walks, giving
// the outline and (n - 1)^2 inner loops) against GEOS's polygonizer on the
// same pieces, so that the growth with size shows. "OursSteps" times the
// loop finding alone, on inputs that need no gathering or joining.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchRatio.h"
#include "geometry/loops/CurGroup.h"

#if STAVORA_HAVE_GEOS
#include <geos_c.h>
#else
#define STAVORA_HAVE_GEOS 0
#endif

namespace {

using V3 = Vec3<double>;

// The pieces of the grid as (start, end) in the x-y plane.
std::vector<std::pair<V3, V3>> GridPieces(int n) {
    std::vector<std::pair<V3, V3>> out;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j <= n; ++j) {
            const double a = j == 0 ? -1 : j - 1, b = j == n ? n : j;
            out.push_back({V3(a, i, 0), V3(b, i, 0)});
            out.push_back({V3(i, a, 0), V3(i, b, 0)});
        }
    return out;
}

void RunOurs(benchmark::State& st, int n) {
    Curs src;
    for (const auto& p : GridPieces(n))
        src.AddLine(p.first, p.second, 1, 16);
    const int m = src.CurCount();
    for (auto _ : st) {
        DynamicArray<int> idx;
        idx.ReAlloc(m);
        for (int i = 0; i < m; ++i)
            idx[i] = i;
        CurGroup g;
        g.Alloc(idx, src.CurList, e_PAxis_Front, 1e-10);
        if (idx.Count() != 0 || g.inlines.CurCount() != (n - 1) * (n - 1) || g.outline.CurCount() != 1)
            st.SkipWithError("not one group of (n - 1)^2 inner loops");
        st.counters["loops"] = g.inlines.CurCount();
        benchmark::DoNotOptimize(g.inlines.CurCount());
    }
    st.counters["pieces"] = m;
}

// The same grid without gathering and joining: the one-segment pieces are
// the inputs of the end matching, sorting and both walks.
void RunOursSteps(benchmark::State& st, int n) {
    Curs src;
    for (const auto& p : GridPieces(n))
        src.AddLine(p.first, p.second, 1, 16);
    for (auto _ : st) {
        CurGroup g;
        g.axis = e_PAxis_Front;
        g.inputs.AddCurs(*g.inputs.PntStore, src);
        g.cgcurSEGInitialize(1e-10);
        g.sortSEGnormsACW();
        g.findStartSegPnt();
        g.findOutlineLoop(0);
        g.findInlineLoops(0);
        if (g.inlines.CurCount() != (n - 1) * (n - 1))
            st.SkipWithError("not (n - 1)^2 inner loops");
        benchmark::DoNotOptimize(g.inlines.CurCount());
    }
}

#if STAVORA_HAVE_GEOS
void GeosQuiet(const char*, void*) {}

void RunGeos(benchmark::State& st, int n) {
    GEOSContextHandle_t h = GEOS_init_r();
    GEOSContext_setErrorMessageHandler_r(h, GeosQuiet, nullptr);
    GEOSContext_setNoticeMessageHandler_r(h, GeosQuiet, nullptr);
    std::vector<GEOSGeometry*> lines;
    for (const auto& p : GridPieces(n)) {
        GEOSCoordSequence* s = GEOSCoordSeq_create_r(h, 2, 2);
        GEOSCoordSeq_setXY_r(h, s, 0, p.first.x, p.first.y);
        GEOSCoordSeq_setXY_r(h, s, 1, p.second.x, p.second.y);
        lines.push_back(GEOSGeom_createLineString_r(h, s));
    }
    for (auto _ : st) {
        GEOSGeometry* polys = GEOSPolygonize_r(h, lines.data(), unsigned(lines.size()));
        const int count = polys ? GEOSGetNumGeometries_r(h, polys) : -1;
        if (count != (n - 1) * (n - 1))
            st.SkipWithError("not (n - 1)^2 polygons");
        st.counters["loops"] = count;
        if (polys)
            GEOSGeom_destroy_r(h, polys);
    }
    st.counters["pieces"] = double(lines.size());
    for (GEOSGeometry* g : lines)
        GEOSGeom_destroy_r(h, g);
    GEOS_finish_r(h);
}
#endif

constexpr int kSizes[] = {10, 30, 100};

std::string Name(int n, const char* who) {
    return "BM_LoopGrid" + std::to_string(n) + "_" + who;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<benchratio::Comparison> list;
    std::vector<std::string> bases;
    for (int n : kSizes)
        bases.push_back("BM_LoopGrid" + std::to_string(n));
    for (size_t k = 0; k < std::size(kSizes); ++k) {
        const int n = kSizes[k];
        benchmark::RegisterBenchmark(Name(n, "Ours").c_str(), [n](benchmark::State& st) {
            RunOurs(st, n);
        })->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(Name(n, "OursSteps").c_str(), [n](benchmark::State& st) {
            RunOursSteps(st, n);
        })->Unit(benchmark::kMillisecond);
#if STAVORA_HAVE_GEOS
        benchmark::RegisterBenchmark(Name(n, "Geos").c_str(), [n](benchmark::State& st) {
            RunGeos(st, n);
        })->Unit(benchmark::kMillisecond);
#endif
        list.push_back(benchratio::Comparison{bases[k].c_str(), "Geos", "GEOS", STAVORA_HAVE_GEOS != 0});
    }
    return benchratio::RunWithComparisons(argc, argv, list,
                                          {{STAVORA_HAVE_GEOS != 0, "GEOS not found: no ratio"}});
}
