// Placing a 3-D library shape of 10^4 quads (a bent grid in its unit box,
// rigid ends on X and Y) at a size that stretches its middle, with
// Shape3D::_TransfShape in geometry mode, beside transforming the same
// quads held in a surface mesh with CGAL's Polygon_mesh_processing::transform
// (an affine map: the same frame and scale, no rigid intervals). Ours copies
// the faces into a new set as placement does; the sets are made and freed
// outside the timing, as is CGAL's copy of its mesh.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/BenchRatio.h"
#include "library/Shape3D.h"

#if STAVORA_HAVE_CGAL
#include "bench/CgalTransform.h"
#endif

namespace {

using benchratio::kHaveCgal;
using V = Vec3<double>;

constexpr int kCols = 100, kRows = 100;  // 10^4 quads
const V kSize(3.0, 2.0, 0.5);
const CSys<double> kFrame(V(0, 0.6, 0.8), V(1, 0, 0), V(0, 0.8, -0.6), V(2, 1, 3));

V GridPnt(int i, int j) {
    const double u = double(i) / kCols, v = double(j) / kRows;
    return V(u, v, 0.5 + 0.25 * u * v);
}

void FillShape(Shape3D& s) {
    for (int i = 0; i <= kCols; ++i)
        for (int j = 0; j <= kRows; ++j)
            s.polys.pnts.AddPoint(GridPnt(i, j), (kCols + 1) * (kRows + 1));
    int idx[4];
    for (int i = 0; i < kCols; ++i)
        for (int j = 0; j < kRows; ++j) {
            const int a = i * (kRows + 1) + j;
            idx[0] = a;
            idx[1] = a + kRows + 1;
            idx[2] = a + kRows + 2;
            idx[3] = a + 1;
            s.polys.AddPol(idx, 4, kCols * kRows);
        }
    s.dim = V(1, 1, 1);
    s.srcPivots[0].Add(Range<double>(0, 0.1), 2);
    s.srcPivots[0].Add(Range<double>(0.9, 1), 2);
    s.srcPivots[1].Add(Range<double>(0, 0.1), 2);
    s.srcPivots[1].Add(Range<double>(0.9, 1), 2);
    s.RefreshGeometry();
    s.valid = true;
}

void RunOurs(benchmark::State& st) {
    Shape3D shape(nullptr, 2);
    FillShape(shape);
    benchratio::RunOnFresh(
        st, [&] { return new Polys(*shape.polys.elements); },
        [&](Polys& out) { return shape._TransfShape(out, kFrame, kSize, 0).count; });
}

#if STAVORA_HAVE_CGAL
void RunCgal(benchmark::State& st) {
    using cgalbench::K;
    using cgalbench::Mesh;
    Mesh mesh0;
    std::vector<Mesh::Vertex_index> vs;
    for (int i = 0; i <= kCols; ++i)
        for (int j = 0; j <= kRows; ++j) {
            const V p = GridPnt(i, j);
            vs.push_back(mesh0.add_vertex(K::Point_3(p.x, p.y, p.z)));
        }
    for (int i = 0; i < kCols; ++i)
        for (int j = 0; j < kRows; ++j) {
            const int a = i * (kRows + 1) + j;
            mesh0.add_face(vs[a], vs[a + kRows + 1], vs[a + kRows + 2], vs[a + 1]);
        }
    CSys<double> s = kFrame;
    s.ScaleLeg(kSize);
    const K::Aff_transformation_3 map(s.I.x, s.J.x, s.K.x, s.O.x, s.I.y, s.J.y, s.K.y, s.O.y, s.I.z, s.J.z,
                                      s.K.z, s.O.z);
    cgalbench::RunTransform(st, mesh0, map);
}
#endif

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("BM_ShapePlace10000_Ours", RunOurs)->Unit(benchmark::kMicrosecond);
#if STAVORA_HAVE_CGAL
    benchmark::RegisterBenchmark("BM_ShapePlace10000_Cgal", RunCgal)->Unit(benchmark::kMicrosecond);
#endif
    return benchratio::RunWithComparisons(
        argc, argv, {benchratio::Comparison{"BM_ShapePlace10000", "Cgal", "CGAL", kHaveCgal}},
        {{kHaveCgal, "CGAL not found: no ratio"}});
}
