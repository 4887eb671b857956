// Making a 3-D library shape from an object of 10^5 quads (a bent grid,
// all faces as one selection) with Shape3D::CreateFromScene, beside
// transforming the same quads held in a surface mesh with CGAL's
// Polygon_mesh_processing::transform by the same normalising map (the box
// corner to the origin, the box's size to 1). Ours also finds the volumes,
// the box and the outline and copies the faces into the shape; the shapes
// and CGAL's mesh copies are made and freed outside the timing.

#include <benchmark/benchmark.h>

#include <vector>

#include "bench/BenchRatio.h"
#include "library/Shape3D.h"
#include "library/Shape3dSettings.h"
#include "objects/gobj/GObj.h"
#include "objects/gobj/GObjGeom.h"

#if STAVORA_HAVE_CGAL
#include "bench/CgalTransform.h"
#endif

namespace {

using benchratio::kHaveCgal;
using V = Vec3<double>;

constexpr int kCols = 250, kRows = 400;  // 10^5 quads
const V kLo(0, 0, 0.5), kSize(2.0, 3.0, 0.25);

V GridPnt(int i, int j) {
    const double u = double(i) / kCols, v = double(j) / kRows;
    return V(kSize.x * u, kSize.y * v, kLo.z + kSize.z * u * v);
}

template <class F>
void EachQuad(F f) {
    for (int i = 0; i < kCols; ++i)
        for (int j = 0; j < kRows; ++j) {
            const int a = i * (kRows + 1) + j;
            f(a, a + kRows + 1, a + kRows + 2, a + 1);
        }
}

CSys<double> World() {
    return CSys<double>(V(1, 0, 0), V(0, 1, 0), V(0, 0, 1), V(0, 0, 0));
}

void RunOurs(benchmark::State& st) {
    ShapeElements elems;
    GObj obj(elems);
    Polys& p = obj.GeomM()->polys;
    for (int i = 0; i <= kCols; ++i)
        for (int j = 0; j <= kRows; ++j)
            p.pnts.AddPoint(GridPnt(i, j), (kCols + 1) * (kRows + 1));
    EachQuad([&](int a, int b, int c, int d) {
        const int idx[4] = {a, b, c, d};
        p.AddPol(idx, 4, kCols * kRows);
    });
    const Shape3dSettings set;
    benchratio::RunOnFresh(
        st, [] { return new Shape3D(nullptr, 2); },
        [&](Shape3D& shape) {
            CSys<double> out;
            shape.CreateFromScene("", &obj, nullptr, 1, -1, out, World(), set, false);
            return shape.polys.pols.Count();
        });
}

#if STAVORA_HAVE_CGAL
void RunCgal(benchmark::State& st) {
    using cgalbench::K;
    using cgalbench::Mesh;
    Mesh mesh0;
    std::vector<Mesh::Vertex_index> vs;
    for (int i = 0; i <= kCols; ++i)
        for (int j = 0; j <= kRows; ++j) {
            const V q = GridPnt(i, j);
            vs.push_back(mesh0.add_vertex(K::Point_3(q.x, q.y, q.z)));
        }
    EachQuad([&](int a, int b, int c, int d) { mesh0.add_face(vs[a], vs[b], vs[c], vs[d]); });
    const K::Aff_transformation_3 map(1 / kSize.x, 0, 0, -kLo.x / kSize.x, 0, 1 / kSize.y, 0,
                                      -kLo.y / kSize.y, 0, 0, 1 / kSize.z, -kLo.z / kSize.z);
    cgalbench::RunTransform(st, mesh0, map);
}
#endif

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("BM_ShapeFromScene100000_Ours", RunOurs)->Unit(benchmark::kMillisecond);
#if STAVORA_HAVE_CGAL
    benchmark::RegisterBenchmark("BM_ShapeFromScene100000_Cgal", RunCgal)->Unit(benchmark::kMillisecond);
#endif
    return benchratio::RunWithComparisons(
        argc, argv, {benchratio::Comparison{"BM_ShapeFromScene100000", "Cgal", "CGAL", kHaveCgal}},
        {{kHaveCgal, "CGAL not found: no ratio"}});
}
