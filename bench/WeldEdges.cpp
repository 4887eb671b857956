// The weld of many coincident edges: the wire frame of a 24 x 24 grid drawn
// twice, the second time with every line reversed and its end points moved
// by a third of the tolerance, welded with points and edges merged (one
// curve per line, 2,208 curves). When the build finds OpenCASCADE's
// topology algorithms, the same lines as edges are sewn with
// BRepBuilderAPI_Sewing at the same tolerance; the time ratio is printed at
// the end (ours / theirs; below 1 is faster).

#include <benchmark/benchmark.h>

#include <vector>

#include "bench/BenchRatio.h"
#include "geometry/curve/NurbsCurve.h"
#include "geometry/mesh/CurveElemType.h"
#include "modify/edit/MergeNurbs.h"

#if STAVORA_HAVE_OCCT
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Pnt.hxx>
#endif

namespace {

constexpr int kGrid = 24;
constexpr double kTol = 0.01;

struct Line {
    Vec3<double> a, b;
};

// Every grid line twice: as drawn, then reversed and nudged.
std::vector<Line> Lines() {
    std::vector<Line> out;
    const double d = kTol / 3;
    auto add = [&](Vec3<double> a, Vec3<double> b) {
        out.push_back({a, b});
        out.push_back({b + Vec3<double>(d, -d, d), a + Vec3<double>(-d, d, d)});
    };
    for (int i = 0; i < kGrid; ++i)
        for (int j = 0; j < kGrid; ++j) {
            const Vec3<double> p(i, j, 0.1 * ((i * j) % 5));
            if (i + 1 < kGrid)
                add(p, Vec3<double>(i + 1, j, 0.1 * (((i + 1) * j) % 5)));
            if (j + 1 < kGrid)
                add(p, Vec3<double>(i, j + 1, 0.1 * ((i * (j + 1)) % 5)));
        }
    return out;
}

void BM_WeldEdges_Ours(benchmark::State& state) {
    const std::vector<Line> lines = Lines();
    Nurbs<double> model;
    // Every line has points of its own: up to eight meet at a grid point.
    for (const Line& l : lines) {
        DynamicArray<int> idx;
        idx.Add(model.pnts.AddPoint(l.a, 4096), 2);
        idx.Add(model.pnts.AddPoint(l.b, 4096), 2);
        auto* c = new NurbsCurve<double>(model.pnts, idx, false);
        c->elemIndex = model.elems.Count();
        c->RefreshBox();
        model.elems.Add(c, 4096);
    }
    int kept = 0;
    for (auto _ : state) {
        MergeNurbs<double> op(model, f_Elem_All, f_MergeFlag_Pnt | f_MergeFlag_Edg, kTol);
        kept = op.elems.Count();
        benchmark::DoNotOptimize(op.pnts.Count());
    }
    state.counters["curves_kept"] = kept;
}
BENCHMARK(BM_WeldEdges_Ours)->Unit(benchmark::kMillisecond);

#if STAVORA_HAVE_OCCT
void BM_WeldEdges_Occt(benchmark::State& state) {
    const std::vector<Line> lines = Lines();
    std::vector<TopoDS_Edge> edges;
    for (const Line& l : lines)
        edges.push_back(BRepBuilderAPI_MakeEdge(gp_Pnt(l.a.x, l.a.y, l.a.z), gp_Pnt(l.b.x, l.b.y, l.b.z)));
    for (auto _ : state) {
        BRepBuilderAPI_Sewing sew(kTol);
        for (const TopoDS_Edge& e : edges)
            sew.Add(e);
        sew.Perform();
        benchmark::DoNotOptimize(sew.SewedShape().IsNull());
    }
}
BENCHMARK(BM_WeldEdges_Occt)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

int main(int argc, char** argv) {
    return benchratio::RunWithComparisons(argc, argv,
                                          {{"BM_WeldEdges", "Occt", "OCCT Sewing", benchratio::kHaveOcct}});
}
