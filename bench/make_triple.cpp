// "Make Triple" over 10^4 star polygons (16 corners, every other one
// reflex) in one polygon set, beside CGAL's triangulate_faces on a surface
// mesh of the same faces when its headers are installed. Each run rebuilds
// the set (or the mesh), so the copy is timed on both sides.

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "bench/BenchRatio.h"
#include "geometry/mesh/tests/MeshTestUtil.h"
#include "geometry/polys/Polys.h"
#include "modify/edit/PolysConvert.h"

#if STAVORA_HAVE_CGAL
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/triangulate_faces.h>
#include <CGAL/Surface_mesh.h>
#endif

namespace {

using benchratio::kHaveCgal;

constexpr int kCorners = 16;

// Star k's corners, placed on a grid so the stars do not touch.
std::vector<Vec3<double>> Star(int k) {
    std::vector<Vec3<double>> p;
    const double cx = 3.0 * (k % 100), cy = 3.0 * (k / 100);
    for (int i = 0; i < kCorners; ++i) {
        const double a = 2 * std::numbers::pi * i / kCorners, r = i % 2 ? 0.4 : 1;
        p.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a), 0);
    }
    return p;
}

void RunOurs(benchmark::State& st, int n) {
    std::vector<std::vector<Vec3<double>>> stars;
    for (int k = 0; k < n; ++k)
        stars.push_back(Star(k));
    int faces = 0;
    for (auto _ : st) {
        meshtest::NoElems none;
        Polys set(none);
        for (const auto& s : stars) {
            int idx[kCorners];
            for (int i = 0; i < kCorners; ++i)
                idx[i] = set.pnts.AddPoint(s[size_t(i)], n * kCorners);
            set.AddPol(idx, kCorners, n);
        }
        ConvertPolys(set, e_PolysConvert_Triple);
        // The stars' slots are left empty.
        faces = 0;
        for (int j = 0; j < set.pols.Count(); ++j)
            faces += set.pols[j] != nullptr;
        benchmark::DoNotOptimize(faces);
    }
    st.counters["faces"] = faces;
}

#if STAVORA_HAVE_CGAL
using K = CGAL::Exact_predicates_inexact_constructions_kernel;
using Mesh = CGAL::Surface_mesh<K::Point_3>;

void RunCgal(benchmark::State& st, int n) {
    std::vector<std::vector<Vec3<double>>> stars;
    for (int k = 0; k < n; ++k)
        stars.push_back(Star(k));
    size_t faces = 0;
    for (auto _ : st) {
        Mesh m;
        for (const auto& s : stars) {
            std::vector<Mesh::Vertex_index> v;
            for (const Vec3<double>& p : s)
                v.push_back(m.add_vertex(K::Point_3(p.x, p.y, p.z)));
            m.add_face(v);
        }
        CGAL::Polygon_mesh_processing::triangulate_faces(m);
        faces = m.number_of_faces();
        benchmark::DoNotOptimize(faces);
    }
    st.counters["faces"] = double(faces);
}
#endif

}  // namespace

int main(int argc, char** argv) {
    const int n = 10000;
    benchmark::RegisterBenchmark("BM_MakeTriple10k_Ours", RunOurs, n)->Unit(benchmark::kMillisecond);
#if STAVORA_HAVE_CGAL
    benchmark::RegisterBenchmark("BM_MakeTriple10k_Cgal", RunCgal, n)->Unit(benchmark::kMillisecond);
#endif
    const std::vector<benchratio::Comparison> list{
        benchratio::Comparison{benchratio::KeptName("BM_MakeTriple10k"), "Cgal", "CGAL", kHaveCgal}};
    return benchratio::RunWithComparisons(argc, argv, list, {{kHaveCgal, "CGAL not found: no ratio"}});
}
