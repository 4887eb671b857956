// Fillets at every corner of a closed star polygon of 1,000 corners with
// the corner round, beside OpenCASCADE's 2-D fillets of the same polygon's
// face (when installed).

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "bench/BenchRatio.h"
#include "data_structures/cell/Tag.h"
#include "geometry/curve/NurbsCurve.h"
#include "geometry/mesh/nurbs/tests/NurbsModelFixture.h"
#include "modify/smart/RoundCornNurbs.h"
#include "options/drawing/OffsetOpt.h"
#include "servers/table/CellClasses.h"

#if STAVORA_HAVE_OCCT_FILLET2D
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepFilletAPI_MakeFillet2d.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <gp_Pnt.hxx>
#endif

namespace {

// Must stay even: the radii alternate by parity, and corner 999 (radius 90) has to meet corner 0
// (radius 100) where the polygon closes.
constexpr int kCorners = 1000;
// Small enough for the sharp corners. A side is about 10 long, and the half angle at an outer tip
// is about 3.2 degrees, so the fillet starts 0.05 / tan(3.2 degrees), about 0.9, from the corner;
// two such setbacks fit on one side.
constexpr double kRadius = 0.05;

// Corner i of the star: radii 100 and 90 by turns.
Vec3<double> StarPnt(int i) {
    const double a = 2 * std::numbers::pi * i / kCorners;
    const double r = i % 2 == 0 ? 100.0 : 90.0;
    return Vec3<double>(r * std::cos(a), r * std::sin(a), 0);
}

void RunOurs(benchmark::State& st) {
    Nurbs<double> m;
    DynamicArray<int> idx;
    for (int i = 0; i < kCorners; ++i)
        idx.Add(m.pnts.AddPoint(StarPnt(i), kCorners), kCorners);
    // The last argument closes the curve, so the first point is not listed twice.
    auto* c = new NurbsCurve<double>(m.pnts, idx, true);
    c->elemIndex = 0;
    m.elems.Add(c, 1);
    // Comes after the curve is added, since the topology is built from what the model holds.
    m.AllocPntTopo();
    // Mode 0 is the fillet.
    RCornOpt o;
    *o.At<RoundOpt>(RCornOpt::kRound)->GetTagM(RoundOpt::kMode)->IntM() = 0;
    // One pick for each corner, with the corner's number as the third value of its PntTopo and the
    // fillet radius beside it.
    Pt0ParamSel<double> sel;
    for (int e = 0; e < kCorners; ++e)
        sel.pts.Add(PtParam<double>{PntTopo{0, 0, e, 0, 0, 0, -1}, kRadius}, kCorners);
    int segs = 0;
    for (auto _ : st) {
        // A new operation in each pass, given picks, model and options before Alloc builds, so
        // roundEdges holds one build's fillets.
        RoundCornNurbs r;
        // Going through float gives the single-precision value, about 9.9999997e-6, not exactly
        // 1e-5.
        r.tol = double(float(1e-5));
        r.ProcessObj(sel).ReleaseFromRef();
        r.ProcessObj(m).ReleaseFromRef();
        r.ProcessObj(o).ReleaseFromRef();
        r.Alloc();
        segs = r.roundEdges.Count();
        benchmark::DoNotOptimize(segs);
    }
    // Checked after the timing, on the last build's count.
    if (segs != kCorners)
        st.SkipWithError("not one fillet a corner");
    st.counters["fillets"] = segs;
}

#if STAVORA_HAVE_OCCT_FILLET2D
void RunOcct(benchmark::State& st) {
    BRepBuilderAPI_MakePolygon poly;
    for (int i = 0; i < kCorners; ++i) {
        const Vec3<double> p = StarPnt(i);
        poly.Add(gp_Pnt(p.x, p.y, p.z));
    }
    // Adds the side from the last corner back to the first.
    poly.Close();
    const TopoDS_Face face = BRepBuilderAPI_MakeFace(poly.Wire(), true).Face();
    TopTools_IndexedMapOfShape vertices;
    // The map keeps a vertex shared by two sides once, so a corner is filleted once; its indices
    // start at 1.
    TopExp::MapShapes(face, TopAbs_VERTEX, vertices);
    int fillets = 0;
    for (auto _ : st) {
        BRepFilletAPI_MakeFillet2d f(face);
        // Reset in each pass, so the counter reports one pass; a corner whose fillet edge comes
        // back null is not counted.
        fillets = 0;
        for (int i = 1; i <= vertices.Extent(); ++i)
            if (!f.AddFillet(TopoDS::Vertex(vertices(i)), kRadius).IsNull())
                ++fillets;
        f.Build();
        benchmark::DoNotOptimize(f.IsDone());
    }
    st.counters["fillets"] = fillets;
}
#endif

}  // namespace

int main(int argc, char** argv) {
    // Both registrations come before the benchmarks run, as RunOurs builds option cells and a
    // model.
    RegisterCellClasses();
    nurbsmodeltest::RegisterKinds();
    benchmark::RegisterBenchmark("BM_RoundCorners1000_Ours", RunOurs)->Unit(benchmark::kMillisecond);
#if STAVORA_HAVE_OCCT_FILLET2D
    benchmark::RegisterBenchmark("BM_RoundCorners1000_Occt", RunOcct)->Unit(benchmark::kMillisecond);
    constexpr bool kHave = true;
#else
    constexpr bool kHave = false;
#endif
    const std::vector<benchratio::Comparison> list = {
        benchratio::Comparison{"BM_RoundCorners1000", "Occt", "OCCT", kHave}};
    return benchratio::RunWithComparisons(argc, argv, list, {{kHave, "OpenCASCADE not found: no ratio"}});
}
