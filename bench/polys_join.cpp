// Welding a grid of unwelded quads (each quad on its own four points) of
// 10^3, 10^4 and 10^5 quads with Polys::Join, beside merging the duplicate
// points of the same polygon soup with CGAL (when installed). The setup of
// each run (a fresh set or soup) is not timed.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "bench/BenchRatio.h"
#include "geometry/mesh/tests/MeshTestUtil.h"
#include "geometry/polys/Polys.h"

#if STAVORA_HAVE_CGAL
#include <CGAL/Polygon_mesh_processing/repair_polygon_soup.h>
#include <CGAL/Simple_cartesian.h>
#endif

namespace {

using benchratio::kHaveCgal;
using BenchElems = meshtest::NoElems;

// Builds the same bent grid of separate quads for both libraries and times only the merging of
// coincident points. Corner supplies the coordinates to both sides, FillSet turning them into a
// Polys and RunCgal into a point list with index lists. main registers one run per grid size and
// library under names made of a common base and a suffix, then hands the bases over for the
// ratios.
struct GridSize {
    int quads, cols, rows;
};
// quads must equal cols * rows (40 * 25 = 1000): the loops go by cols and rows, while the names
// and the count arguments of FillSet use quads.
constexpr GridSize kSizes[] = {{1000, 40, 25}, {10000, 100, 100}, {100000, 400, 250}};

// Corner c (0..3, anticlockwise from the cell's low corner) of cell (x, y);
// the surface bends so that no face is axis-aligned.
Vec3<double> Corner(int x, int y, int c) {
    // Neighbouring cells compute a shared corner from the same whole numbers, so the copies are
    // exactly equal: corner 1 of cell (0, 0) and corner 0 of cell (1, 0) are both (1, 0, 0).
    const int dx = c == 1 || c == 2 ? 1 : 0, dy = c >= 2 ? 1 : 0;
    const double u = x + dx, v = y + dy;
    return Vec3<double>(u, v, 0.01 * u * v);
}

void FillSet(Polys& s, const GridSize& g) {
    int idx[4];
    for (int x = 0; x < g.cols; ++x)
        for (int y = 0; y < g.rows; ++y) {
            for (int c = 0; c < 4; ++c)
                idx[c] = s.pnts.AddPoint(Corner(x, y, c), 4 * g.quads);
            s.AddPol(idx, 4, g.quads);
        }
}

void RunOurs(benchmark::State& st, const GridSize& g) {
    BenchElems elems;
    int changed = 0;
    for (auto _ : st) {
        st.PauseTiming();
        // On the heap so that the delete below can fall within the paused stretch; a local would
        // be destroyed with the timer running.
        auto* s = new Polys(elems);
        FillSet(*s, g);
        st.ResumeTiming();
        changed = s->Join(1e-6);
        benchmark::DoNotOptimize(changed);
        st.PauseTiming();
        delete s;
        // The timer must be running again when the body ends, as the next pass begins by pausing
        // it.
        st.ResumeTiming();
    }
    st.counters["changed"] = changed;
}

#if STAVORA_HAVE_CGAL
void RunCgal(benchmark::State& st, const GridSize& g) {
    using P = CGAL::Simple_cartesian<double>::Point_3;
    std::vector<P> pts0;
    std::vector<std::vector<std::size_t>> soup0;
    for (int x = 0; x < g.cols; ++x)
        for (int y = 0; y < g.rows; ++y) {
            std::vector<std::size_t> f;
            for (int c = 0; c < 4; ++c) {
                const Vec3<double> q = Corner(x, y, c);
                // The index is taken before the point is appended, so it is that point's own
                // position.
                f.push_back(pts0.size());
                pts0.emplace_back(q.x, q.y, q.z);
            }
            soup0.push_back(std::move(f));
        }
    std::size_t merged = 0;
    for (auto _ : st) {
        st.PauseTiming();
        // Merging changes both the points and the faces, so each pass needs fresh copies.
        std::vector<P> pts = pts0;
        std::vector<std::vector<std::size_t>> soup = soup0;
        st.ResumeTiming();
        merged = CGAL::Polygon_mesh_processing::merge_duplicate_points_in_polygon_soup(pts, soup);
        benchmark::DoNotOptimize(merged);
    }
    // Points removed in the last pass: 40 x 25 quads bring 4000 points, of which 41 * 26 = 1066
    // are distinct, leaving 2934.
    st.counters["merged"] = double(merged);
}
#endif

std::string Name(int n, const char* who) {
    return "BM_PolysJoin" + std::to_string(n) + "_" + who;
}

}  // namespace

int main(int argc, char** argv) {
    // Filled completely before the first c_str() is taken below, since a later push_back could
    // move the strings and invalidate those pointers.
    std::vector<std::string> bases;
    for (const GridSize& g : kSizes)
        bases.push_back("BM_PolysJoin" + std::to_string(g.quads));
    std::vector<benchratio::Comparison> list;
    for (std::size_t k = 0; k < std::size(kSizes); ++k) {
        const GridSize g = kSizes[k];
        // g is captured by value because the benchmark runs after this loop has ended.
        benchmark::RegisterBenchmark(Name(g.quads, "Ours").c_str(), [g](benchmark::State& st) {
            RunOurs(st, g);
        })->Unit(benchmark::kMillisecond);
#if STAVORA_HAVE_CGAL
        benchmark::RegisterBenchmark(Name(g.quads, "Cgal").c_str(), [g](benchmark::State& st) {
            RunCgal(st, g);
        })->Unit(benchmark::kMillisecond);
#endif
        list.push_back(benchratio::Comparison{bases[k].c_str(), "Cgal", "CGAL", kHaveCgal});
    }
    return benchratio::RunWithComparisons(argc, argv, list, {{kHaveCgal, "CGAL not found: no ratio"}});
}
