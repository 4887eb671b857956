// The topology display's open surface edges (mode 1) over a welded grid of
// 10^5 quads, beside CGAL's border halfedges of the same grid as a surface
// mesh (when installed). The model and its corner table are made once.

#include <benchmark/benchmark.h>

#include <iterator>
#include <string>
#include <vector>

#include "bench/BenchRatio.h"
#include "data_structures/cell/Tag.h"
#include "geometry/curve/Element.h"
#include "geometry/mesh/nurbs/Nurbs.h"
#include "geometry/mesh/nurbs/tests/NurbsModelFixture.h"
#include "modify/smart/TopologyNurbs.h"
#include "options/drawing/OffsetOpt.h"
#include "servers/table/CellClasses.h"

#if STAVORA_HAVE_CGAL
#include <CGAL/Polygon_mesh_processing/border.h>
#include <CGAL/Simple_cartesian.h>
#include <CGAL/Surface_mesh.h>
#endif

namespace {

using benchratio::kHaveCgal;

constexpr int kCols = 400, kRows = 250;  // 10^5 quads

Vec3<double> GridPnt(int x, int y) {
    // The x * y term lifts the grid into a saddle, so the quads are not planar; z reaches 100 at
    // the far corner.
    return Vec3<double>(x, y, 0.001 * x * y);
}
int GridIndex(int x, int y) {
    // Points run along y first, 251 to a column: (1, 0) is 251 and the last, (400, 250), is
    // 100650. Both fill loops must add their points in this order, or the faces would join the
    // wrong corners.
    return x * (kRows + 1) + y;
}

void FillModel(Nurbs<double>& m) {
    for (int x = 0; x <= kCols; ++x)
        for (int y = 0; y <= kRows; ++y)
            m.pnts.AddPoint(GridPnt(x, y), (kCols + 1) * (kRows + 1));
    for (int x = 0; x < kCols; ++x)
        for (int y = 0; y < kRows; ++y) {
            // Corners go round the quad in one direction, the same for all quads. Neighbours name
            // the same point indices, so an inner edge belongs to two quads and only the outline
            // stays open.
            const int idx[4] = {GridIndex(x, y), GridIndex(x + 1, y), GridIndex(x + 1, y + 1),
                                GridIndex(x, y + 1)};
            PntPos<double> r[4];
            for (int c = 0; c < 4; ++c) {
                r[c] = PntPos<double>(m.pnts[idx[c]].pos, idx[c]);
                r[c].state = -1;
            }
            Element<double>* e = Element<double>::CreateQuadTri(m.pnts, nullptr, r[0], r[1], r[2], r[3]);
            // Taken before Add, while the count still equals the slot the element is about to get.
            e->elemIndex = m.elems.Count();
            m.elems.Add(e, kCols * kRows);
        }
    // Comes last, once all points and elements are in place.
    m.AllocPntTopo();
}

void RunOurs(benchmark::State& st) {
    Nurbs<double> m;
    FillModel(m);
    TopologyOpt o;
    *o.GetTagM(TopologyOpt::kMode)->IntM() = e_TopoSel_OpenSurfEdg;
    TopologyNurbs t;
    t.ProcessObj(m).ReleaseFromRef();
    t.ProcessObj(o).ReleaseFromRef();
    for (auto _ : st) {
        // Only this call is repeated under the timer; model and options were handed over before
        // the loop.
        t.Alloc();
        benchmark::DoNotOptimize(t.result.m_arr.Count());
    }
    // The outline has 2 * (400 + 250) = 1300 edges. A missed border edge or an inner one taken as
    // open changes the count, and the row is then reported as an error instead of a time.
    if (t.result.m_arr.Count() != 2 * (kCols + kRows))
        st.SkipWithError("not the grid's border");
    st.counters["edges"] = t.result.m_arr.Count();
}

#if STAVORA_HAVE_CGAL
void RunCgal(benchmark::State& st) {
    using K = CGAL::Simple_cartesian<double>;
    using Mesh = CGAL::Surface_mesh<K::Point_3>;
    Mesh mesh;
    std::vector<Mesh::Vertex_index> v;
    for (int x = 0; x <= kCols; ++x)
        for (int y = 0; y <= kRows; ++y) {
            const Vec3<double> p = GridPnt(x, y);
            v.push_back(mesh.add_vertex(K::Point_3(p.x, p.y, p.z)));
        }
    // add_face needs neighbouring faces to run along their shared edge in opposite directions,
    // which this corner order gives.
    for (int x = 0; x < kCols; ++x)
        for (int y = 0; y < kRows; ++y)
            mesh.add_face(v[GridIndex(x, y)], v[GridIndex(x + 1, y)], v[GridIndex(x + 1, y + 1)],
                          v[GridIndex(x, y + 1)]);
    std::vector<Mesh::Halfedge_index> border;
    for (auto _ : st) {
        // Clearing keeps the capacity, so later iterations do not pay for growing the vector.
        border.clear();
        CGAL::Polygon_mesh_processing::border_halfedges(faces(mesh), mesh, std::back_inserter(border));
        benchmark::DoNotOptimize(border.size());
    }
    // Each border edge yields one halfedge, so this should show the same 1300 as the other row.
    st.counters["edges"] = double(border.size());
}
#endif

}  // namespace

int main(int argc, char** argv) {
    // Both registrations come before RunWithComparisons, which runs the benchmarks that build the
    // model and the options.
    RegisterCellClasses();
    nurbsmodeltest::RegisterKinds();
    benchmark::RegisterBenchmark("BM_TopologyOpenEdges_Ours", RunOurs)->Unit(benchmark::kMillisecond);
#if STAVORA_HAVE_CGAL
    benchmark::RegisterBenchmark("BM_TopologyOpenEdges_Cgal", RunCgal)->Unit(benchmark::kMillisecond);
#endif
    // The comparison refers to the rows by name: the common part here and the suffix Cgal must
    // match the strings registered above.
    const std::vector<benchratio::Comparison> list = {
        benchratio::Comparison{"BM_TopologyOpenEdges", "Cgal", "CGAL", kHaveCgal}};
    return benchratio::RunWithComparisons(argc, argv, list, {{kHaveCgal, "CGAL not found: no ratio"}});
}
