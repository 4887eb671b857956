// Reading 1,000,000 host quads (a 1000 x 1000 grid in the host tests' small
// host mesh) into an element set and a polygon set with its point-to-face
// table, beside building a halfedge mesh of the same quads from a polygon
// soup with CGAL (when installed; the soup is read through the same host
// calls). Prints both times per read and the heap bytes per quad each keeps.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdio>
#include <vector>

#include "bench/BenchRatio.h"
#include "geometry/polys/Polys.h"
#include "host/adapters/HostGlobals.h"
#include "host/mesh/LwElements.h"
#include "host/mesh/tests/FakeMeshEdit.h"

#if STAVORA_HAVE_CGAL
#include <CGAL/Polygon_mesh_processing/polygon_soup_to_polygon_mesh.h>
#include <CGAL/Simple_cartesian.h>
#include <CGAL/Surface_mesh.h>
#endif

namespace {

using benchratio::kHaveCgal;

constexpr int kSide = 1000;
constexpr int kQuads = kSide * kSide;

FakeMeshEdit& Layer() {
    static FakeMeshEdit* s_mesh = [] {
        auto* m = new FakeMeshEdit();
        std::vector<st_GCoreVertex*> pts;
        pts.reserve(size_t(kSide + 1) * (kSide + 1));
        for (int i = 0; i <= kSide; ++i)
            for (int j = 0; j <= kSide; ++j)
                pts.push_back(m->AddPnt(i, j, 0.001 * ((i * 7 + j * 3) % 11)));
        auto at = [&](int i, int j) { return pts[size_t(i) * (kSide + 1) + size_t(j)]; };
        for (int i = 0; i < kSide; ++i)
            for (int j = 0; j < kSide; ++j)
                m->AddPol(HOST_ID_FACE, {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)});
        return m;
    }();
    s_mesh->MakeCurrent();
    globalm = FakeMeshEdit::Global();
    return *s_mesh;
}

// The large arrays glibc maps apart count too: they are most of both sides.
size_t HeapInUse() {
    const auto mi = mallinfo2();
    return mi.uordblks + mi.hblkhd;
}

// Heap bytes per quad the last read kept, by side.
double g_bytesOurs = 0;
double g_bytesTheirs = 0;

void BM_ElementSetRead_Ours(benchmark::State& st) {
    FakeMeshEdit& m = Layer();
    int faces = 0;
    for (auto _ : st) {
        const size_t before = HeapInUse();
        LwElements set;
        set.AddLwMesh(0, 0, HOST_LAYER_PRIMARY, m.Op());
        Polys polys(set, true, false, false);
        polys.polTopo.AllocPntPolI();
        faces = polys.pols.Count();
        g_bytesOurs = double(HeapInUse() - before) / kQuads;
        benchmark::DoNotOptimize(polys.polTopo.pntPolI.Count());
    }
    if (faces != kQuads)
        st.SkipWithError("not every quad was read");
    st.SetItemsProcessed(st.iterations() * kQuads);
    st.counters["bytes/quad"] = g_bytesOurs;
}
BENCHMARK(BM_ElementSetRead_Ours)->Unit(benchmark::kMillisecond);

#if STAVORA_HAVE_CGAL
int ScanPnt(void* d, st_GCoreVertex* h) {
    static_cast<std::vector<st_GCoreVertex*>*>(d)->push_back(h);
    return 0;
}
int ScanPol(void* d, st_GCorePolygon* h) {
    static_cast<std::vector<st_GCorePolygon*>*>(d)->push_back(h);
    return 0;
}

void BM_ElementSetRead_Cgal(benchmark::State& st) {
    using K = CGAL::Simple_cartesian<double>;
    using Mesh = CGAL::Surface_mesh<K::Point_3>;
    FakeMeshEdit& m = Layer();
    st_MeshEditOp* op = m.Op();
    size_t faces = 0;
    for (auto _ : st) {
        const size_t before = HeapInUse();
        // The soup through the host: points by scan, corners resolved to
        // point indices through a sorted id table, as the element set does.
        std::vector<st_GCoreVertex*> ids;
        std::vector<st_GCorePolygon*> pols;
        op->pointScan(op->state, &ScanPnt, &ids, HOST_LAYER_PRIMARY, 0);
        op->polyScan(op->state, &ScanPol, &pols, HOST_LAYER_PRIMARY, 0);
        std::vector<K::Point_3> points;
        points.reserve(ids.size());
        std::vector<std::pair<st_GCoreVertex*, size_t>> index(ids.size());
        HostPointInfo pi{};
        for (size_t i = 0; i < ids.size(); ++i) {
            op->pointInfo(op->state, ids[i], &pi);
            points.emplace_back(pi.pos[0], pi.pos[1], pi.pos[2]);
            index[i] = {ids[i], i};
        }
        std::sort(index.begin(), index.end());
        std::vector<std::vector<size_t>> soup(pols.size());
        HostPolyInfo qi{};
        for (size_t f = 0; f < pols.size(); ++f) {
            op->polyInfo(op->state, pols[f], &qi);
            soup[f].reserve(size_t(qi.numPnts));
            for (int c = 0; c < qi.numPnts; ++c) {
                const auto it =
                    std::lower_bound(index.begin(), index.end(), std::make_pair(qi.points[c], size_t(0)));
                soup[f].push_back(it->second);
            }
        }
        Mesh mesh;
        CGAL::Polygon_mesh_processing::polygon_soup_to_polygon_mesh(points, soup, mesh);
        faces = mesh.number_of_faces();
        // What is kept is the mesh; the soup goes with the scope.
        const size_t kept = HeapInUse();
        std::vector<K::Point_3>().swap(points);
        std::vector<std::vector<size_t>>().swap(soup);
        g_bytesTheirs = double(kept - before - (kept - HeapInUse())) / kQuads;
        benchmark::DoNotOptimize(mesh.number_of_vertices());
    }
    if (faces != size_t(kQuads))
        st.SkipWithError("not every quad was read");
    st.SetItemsProcessed(st.iterations() * kQuads);
    st.counters["bytes/quad"] = g_bytesTheirs;
}
BENCHMARK(BM_ElementSetRead_Cgal)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

int main(int argc, char** argv) {
    const int rc = benchratio::RunWithComparisons(
        argc, argv, {benchratio::Comparison{"BM_ElementSetRead", "Cgal", "CGAL", kHaveCgal}});
    std::printf("memory per quad: element set and polygon set %.1f bytes", g_bytesOurs);
    if (kHaveCgal)
        std::printf(", CGAL surface mesh %.1f bytes", g_bytesTheirs);
    else
        std::printf(" (CGAL not found: no comparison)");
    std::printf("\n");
    return rc;
}
