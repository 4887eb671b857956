// AreaVolume's measure of a closed mesh of 10^5 triangles (a torus of 250 by
// 200 quads, each cut in two): the sums of Polys::CalcAreaVolume, beside
// CGAL's Polygon_mesh_processing::area and ::volume of the same mesh (when
// installed). The closedness the command asks first is measured alone.

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

#include "bench/BenchRatio.h"
#include "geometry/polys/Polys.h"

#if STAVORA_HAVE_CGAL
#include <CGAL/Polygon_mesh_processing/measure.h>
#include <CGAL/Simple_cartesian.h>
#include <CGAL/Surface_mesh.h>
// Builds the same torus for both libraries from one point function and one triangle list, then
// times area and volume together on each side. The mesh is filled before the timed loops, so only
// the measuring counts. Both sides report their volume as a counter, which lets a reader see that
// they measured the same solid, and main prints the ratio where CGAL was built in.
constexpr bool kHaveCgal = true;
#else
constexpr bool kHaveCgal = false;
#endif

namespace {

// 250 x 200 gives 50000 points and as many quads, hence 100000 triangles.
constexpr int kAround = 250, kAcross = 200;

// The least element set a Polys can be constructed on here: no sketch colours and no curves. The
// benchmarks declare it before the Polys that refers to it, so it is destroyed after it.
class BenchElems : public Elements {
public:
    int SketchColor(int) const override { return -1; }
    bool IsNurbsCurve(int) const override { return false; }
    bool IsNurbsCurve2(int) const override { return false; }
};

// The tube has radius 1 and its centre runs at radius 3, so the exact volume is 6 pi squared,
// about 59.2. The volume counters should come close to that.
Vec3<double> TorusPnt(int i, int j) {
    const double u = 2 * std::numbers::pi * i / kAround, v = 2 * std::numbers::pi * j / kAcross;
    const double r = 3 + std::cos(v);
    return Vec3<double>(r * std::cos(u), r * std::sin(u), std::sin(v));
}

// The remainders close the torus in both directions: PntAt(250, 0) and PntAt(0, 200) are both 0.
// Without them the last quads would point past the stored points.
int PntAt(int i, int j) {
    return (i % kAround) * kAcross + j % kAcross;
}

// The triangles, outward, by point index.
std::vector<std::array<int, 3>> Triangles() {
    std::vector<std::array<int, 3>> t;
    for (int i = 0; i < kAround; ++i)
        for (int j = 0; j < kAcross; ++j) {
            // For i = 249, j = 0 this gives a = 49800, b = 0, c = 1, d = 49801. Both triangles use
            // the diagonal a-c, in opposite directions, so the winding stays consistent.
            const int a = PntAt(i, j), b = PntAt(i + 1, j), c = PntAt(i + 1, j + 1), d = PntAt(i, j + 1);
            t.push_back({a, b, c});
            t.push_back({a, c, d});
        }
    return t;
}

void FillTorus(Polys& s) {
    // Points must be added with i outside and j inside, since PntAt numbers them that way.
    for (int i = 0; i < kAround; ++i)
        for (int j = 0; j < kAcross; ++j)
            s.pnts.AddPoint(TorusPnt(i, j), kAround * kAcross);
    for (const auto& t : Triangles())
        s.AddPol(t.data(), 3, 2 * kAround * kAcross);
}

void BM_AreaVolume100000_Ours(benchmark::State& st) {
    BenchElems elems;
    Polys s(elems);
    FillTorus(s);
    double area = 0, volume = 0;
    for (auto _ : st) {
        s.CalcAreaVolume(area, volume);
        benchmark::DoNotOptimize(area);
        benchmark::DoNotOptimize(volume);
    }
    st.counters["volume"] = volume;
}
BENCHMARK(BM_AreaVolume100000_Ours)->Unit(benchmark::kMillisecond);

// Its name has no _Ours ending and main does not list it, so it is timed without a ratio.
void BM_AreaVolumeClosed100000(benchmark::State& st) {
    BenchElems elems;
    Polys s(elems);
    FillTorus(s);
    bool closed = false;
    for (auto _ : st)
        benchmark::DoNotOptimize(closed = s.IsPolVolumeByEdges());
    st.counters["closed"] = closed;
}
BENCHMARK(BM_AreaVolumeClosed100000)->Unit(benchmark::kMillisecond);

#if STAVORA_HAVE_CGAL
void BM_AreaVolume100000_Cgal(benchmark::State& st) {
    using K = CGAL::Simple_cartesian<double>;
    using Mesh = CGAL::Surface_mesh<K::Point_3>;
    Mesh m;
    // Handles are stored in PntAt order, so a triangle's point indices select them directly.
    std::vector<Mesh::Vertex_index> v;
    for (int i = 0; i < kAround; ++i)
        for (int j = 0; j < kAcross; ++j) {
            const Vec3<double> p = TorusPnt(i, j);
            v.push_back(m.add_vertex(K::Point_3(p.x, p.y, p.z)));
        }
    for (const auto& t : Triangles())
        m.add_face(v[size_t(t[0])], v[size_t(t[1])], v[size_t(t[2])]);
    double area = 0, volume = 0;
    for (auto _ : st) {
        // Two calls stand against the single CalcAreaVolume, which delivers both results.
        area = CGAL::Polygon_mesh_processing::area(m);
        volume = CGAL::Polygon_mesh_processing::volume(m);
        benchmark::DoNotOptimize(area);
        benchmark::DoNotOptimize(volume);
    }
    st.counters["volume"] = volume;
}
BENCHMARK(BM_AreaVolume100000_Cgal)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

int main(int argc, char** argv) {
    const int rc = benchratio::RunWithComparisons(
        argc, argv, {benchratio::Comparison{"BM_AreaVolume100000", "Cgal", "CGAL", kHaveCgal}});
    // The note appears only after a successful run, and the exit code stays that of the run.
    if (rc == 0 && !kHaveCgal)
        std::printf("CGAL not found: no ratio\n");
    return rc;
}
