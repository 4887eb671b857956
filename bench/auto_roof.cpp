// The automatic roof of 400-corner footprints (a star of random radii and a
// rectilinear union of cells), the goal below 50 ms: the whole build over a
// prism's faces (outline search, skeleton, faces and underside as
// polygons) and the roof skeleton alone, beside CGAL's interior straight
// skeleton of the same outline when its headers are installed.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "architecture/roofs/AutoRoofObj.h"
#include "architecture/roofs/RoofSkeleton.h"
#include "architecture/roofs/tests/RoofFootprints.h"
#include "bench/BenchRatio.h"
#include "servers/table/CellClasses.h"
#include "objects/gobj/GObjGeom.h"
#include "objects/gobj/tests/GObjCoreScene.h"

#if STAVORA_HAVE_CGAL
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_2.h>
#include <CGAL/create_straight_skeleton_2.h>
#endif

namespace {

using benchratio::kHaveCgal;
using V = Vec3<double>;
using roof_test::Outline;
using roof_test::P2;

constexpr double kSlope = 0.6;
constexpr double kTol = 1e-7;

// The roof runs and the CGAL run all take their outline from here with fixed arguments, so a ratio
// compares the same corners. The corner count is reported from the outline's size, not assumed
// from these numbers.
Outline Shape(bool rect) {
    return rect ? roof_test::Rectilinear(3, 370, true, 1, true) : roof_test::Star(5, 400);
}

CSys<double> Top() {
    CSys<double> cs;
    cs.AllocRCSysInLeft(1);
    return cs;
}

// The footprint as a prism of faces, from y 0 to 3, read into a background.
struct Prism {
    // Declared before bg, because members are built in this order and bg is constructed from es.
    gobjtest::CoreScene es;
    GObj bg{es};
    explicit Prism(const Outline& o) {
        const int n = int(o.size());
        std::vector<int> lo, hi;
        for (const P2& p : o) {
            lo.push_back(es.AddPnt(V(p.x, 0, p.y)));
            hi.push_back(es.AddPnt(V(p.x, 3, p.y)));
        }
        es.Elem(hi);
        // The bottom runs the outline backwards, so the two faces at a shared edge run it in
        // opposite directions: the bottom has lo[k + 1] to lo[k], the side quad lo[k] to lo[k +
        // 1]. The same holds at the top edge.
        es.Elem(std::vector<int>(lo.rbegin(), lo.rend()));
        // The modulo closes the ring: with n = 400, side 399 joins corner 399 to corner 0.
        for (int k = 0; k < n; ++k)
            es.Elem({lo[k], lo[(k + 1) % n], hi[(k + 1) % n], hi[k]});
        es.Users();
        bg.AllocObjectTopo(false);
    }
};

// The prism is made once outside the loop, so a round times a new roof object, its build and its
// destruction.
void RunBuild(benchmark::State& st, bool rect) {
    RegisterCellClasses();
    const Outline o = Shape(rect);
    Prism prism(o);
    int faces = 0;
    for (auto _ : st) {
        AutoRoofObj roof(prism.es);
        roof.AllocAutoRoof(prism.bg, 0, kSlope, 10000, 0.01, kTol, Top());
        faces = roof.Geom()->polys.pols.Count();
        benchmark::DoNotOptimize(faces);
    }
    st.counters["corners"] = double(o.size());
    st.counters["faces"] = faces;
}

void RunSkeleton(benchmark::State& st, bool rect) {
    const Outline o = Shape(rect);
    Points<double> table;
    DynamicArray<int> loop;
    // The corners lie at y 3, the height of the prism's top, and loop keeps the indices that
    // AddPoint returns.
    for (const P2& p : o)
        loop.Add(table.AddPoint(V(p.x, 3, p.y), 16), 16);
    int loops = 0;
    for (auto _ : st) {
        // A new skeleton each round, since SetUp, Solve and ExportLoops have to run in this order
        // from an empty state. All three are timed.
        RoofSkeleton sk;
        sk.SetUp(table, loop, Top(), kSlope, kTol);
        sk.Solve(10000);
        Container<DynamicArray<int>> out;
        sk.ExportLoops(out);
        loops = out.Count();
        benchmark::DoNotOptimize(loops);
    }
    st.counters["corners"] = double(o.size());
    st.counters["faces"] = loops;
}

#if STAVORA_HAVE_CGAL
using K = CGAL::Exact_predicates_inexact_constructions_kernel;

// CGAL expects a simple outline in anticlockwise order, so the shapes have to keep that
// orientation. It gets no slope, only the plan.
void RunCgal(benchmark::State& st, bool rect) {
    const Outline o = Shape(rect);
    CGAL::Polygon_2<K> poly;
    for (const P2& p : o)
        poly.push_back(K::Point_2(p.x, p.y));
    size_t faces = 0;
    for (auto _ : st) {
        const auto ss =
            CGAL::create_interior_straight_skeleton_2(poly.vertices_begin(), poly.vertices_end(), K());
        // A null result is reported as 0 faces, which shows up in the counter.
        faces = ss ? ss->size_of_faces() : 0;
        benchmark::DoNotOptimize(faces);
    }
    st.counters["corners"] = double(o.size());
    st.counters["faces"] = double(faces);
}
#endif

}  // namespace

int main(int argc, char** argv) {
    std::vector<benchratio::Comparison> list;
    for (bool rect : {false, true}) {
        const std::string shape = rect ? "Rectilinear400" : "Star400";
        for (bool whole : {true, false}) {
            const std::string b = std::string("BM_AutoRoof") + (whole ? "Build" : "Skeleton") + shape;
            // Both sides share the base name, as in BM_AutoRoofBuildStar400_Ours and
            // BM_AutoRoofBuildStar400_Cgal. RunCgal stands beside the whole build as well as the
            // skeleton, so the build's ratio sets more work against a skeleton alone.
            benchmark::RegisterBenchmark((b + "_Ours").c_str(), whole ? RunBuild : RunSkeleton, rect)
                ->Unit(benchmark::kMillisecond);
#if STAVORA_HAVE_CGAL
            benchmark::RegisterBenchmark((b + "_Cgal").c_str(), RunCgal, rect)->Unit(benchmark::kMillisecond);
#endif
            // The string b ends with this round while list is read after the loops, hence
            // KeptName. The entry is added without CGAL too, with the flag telling so.
            list.push_back(benchratio::Comparison{benchratio::KeptName(b), "Cgal", "CGAL", kHaveCgal});
        }
    }
    return benchratio::RunWithComparisons(argc, argv, list, {{kHaveCgal, "CGAL not found: no ratio"}});
}
