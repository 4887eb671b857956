// Greedy convex splitting (maxSides unbounded, mode 0) of star and comb
// polygons, beside CGAL's approximate convex partition (a triangulation
// walked for removable diagonals) when its headers are installed. A piece
// costs about the starts' answers it spoils (the answers are kept until a
// piece takes a corner they read): 10^3 and 10^4 corners run by default,
// 10^5 only with STAVORA_BENCH_CONVEX_100K=1 (the comparison's comb grows
// about quadratically and takes far longer there).

#include <benchmark/benchmark.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <string>
#include <vector>

#include "bench/BenchRatio.h"
#include "foundation/Container.h"
#include "geometry/mesh/faces/ConvexSplit.h"

#if STAVORA_HAVE_CGAL
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Partition_traits_2.h>
#include <CGAL/partition_2.h>

#include <iterator>
#include <list>
#endif

namespace {

using benchratio::kHaveCgal;
using V2 = Vec2<double>;

// Anticlockwise star: n corners alternating between radius 1 and 0.4, so
// every other corner is reflex.
std::vector<V2> Star(int n) {
    std::vector<V2> p;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * std::numbers::pi * i / n, r = i % 2 ? 0.4 : 1;
        p.emplace_back(r * std::cos(a), r * std::sin(a));
    }
    return p;
}

// Anticlockwise comb of n / 4 teeth (n corners): a base strip with unit
// teeth along its top, one unit apart.
std::vector<V2> Comb(int n) {
    const int teeth = n / 4;
    std::vector<V2> p{V2(0, -1), V2(2 * teeth - 1, -1)};
    for (int t = teeth - 1; t >= 0; --t) {
        p.emplace_back(2 * t + 1, 1);
        p.emplace_back(2 * t, 1);
        if (t > 0) {
            p.emplace_back(2 * t, 0);
            p.emplace_back(2 * t - 1, 0);
        }
    }
    return p;
}

std::vector<V2> Shape(bool comb, int n) {
    return comb ? Comb(n) : Star(n);
}

void RunOurs(benchmark::State& st, bool comb, int n) {
    const std::vector<V2> shape = Shape(comb, n);
    VectorArray<V2, double> pts;
    DynamicArray<int> corners;
    for (size_t i = 0; i < shape.size(); ++i) {
        pts.Add(shape[i], int(shape.size()));
        corners.Add(int(i), int(shape.size()));
    }
    int pieces = 0;
    for (auto _ : st) {
        Container<DynamicArray<int>> polys, positions;
        pieces = _ConvertPolygon2(polys, positions, pts, corners, INT_MAX, 0, true);
        benchmark::DoNotOptimize(pieces);
    }
    st.counters["corners"] = double(shape.size());
    st.counters["pieces"] = pieces;
}

#if STAVORA_HAVE_CGAL
using K = CGAL::Exact_predicates_inexact_constructions_kernel;
using Traits = CGAL::Partition_traits_2<K>;

void RunCgal(benchmark::State& st, bool comb, int n) {
    const std::vector<V2> shape = Shape(comb, n);
    std::vector<Traits::Point_2> pts;
    for (const V2& v : shape)
        pts.emplace_back(v.x, v.y);
    size_t pieces = 0;
    for (auto _ : st) {
        std::list<Traits::Polygon_2> out;
        CGAL::approx_convex_partition_2(pts.begin(), pts.end(), std::back_inserter(out), Traits());
        pieces = out.size();
        benchmark::DoNotOptimize(pieces);
    }
    st.counters["corners"] = double(shape.size());
    st.counters["pieces"] = double(pieces);
}
#endif

}  // namespace

int main(int argc, char** argv) {
    std::vector<int> sizes{1000, 10000};
    const char* big = std::getenv("STAVORA_BENCH_CONVEX_100K");
    if (big && std::string(big) == "1")
        sizes.push_back(100000);
    std::vector<benchratio::Comparison> list;
    for (bool comb : {false, true})
        for (int n : sizes) {
            const std::string b =
                std::string("BM_ConvexSplit") + (comb ? "Comb" : "Star") + std::to_string(n);
            benchmark::RegisterBenchmark((b + "_Ours").c_str(), RunOurs, comb, n)
                ->Unit(benchmark::kMillisecond);
#if STAVORA_HAVE_CGAL
            benchmark::RegisterBenchmark((b + "_Cgal").c_str(), RunCgal, comb, n)
                ->Unit(benchmark::kMillisecond);
#endif
            list.push_back(benchratio::Comparison{benchratio::KeptName(b), "Cgal", "CGAL", kHaveCgal});
        }
    return benchratio::RunWithComparisons(argc, argv, list, {{kHaveCgal, "CGAL not found: no ratio"}});
}
