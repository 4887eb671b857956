// The curve offset (built, connected, intersected and exported as one
// curve) of a closed 1000-vertex polyline and of a closed cubic spline,
// against OpenCASCADE's planar wire offset of the same outlines and, for the
// polyline, Clipper's polygon offset.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "bench/BenchRatio.h"
#include "bench/OffsetOutline.h"
#include "geometry/curve/segments/BSplineSegment.h"
#include "geometry/curve/segments/LineSegment.h"
#include "geometry/curve/NurbsCurve.h"
#include "geometry/offset/loops/OffsetLoop.h"

#if STAVORA_HAVE_OCCT_OFFSET
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <Geom_BSplineCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#endif

namespace {

using namespace offsetoutline;
using OLoop = OffsetLoop<double>;
constexpr double kTol = 1e-9;

// Outwards of the anticlockwise outlines: to the right.
void RunOurs(benchmark::State& st, const Container<BaseSeg<double>>& chain, double refine) {
    const CSys<double> cs(V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 1), V3());
    for (auto _ : st) {
        Points<double> table;
        NewPntCnt cnt;
        std::unique_ptr<NurbsCurve<double>> c(
            OLoop::CalcOffsetCur(table, cnt, chain, true, -kDist, refine, kTol, cs));
        if (c == nullptr || !c->closed)
            st.SkipWithError("no closed offset");
        benchmark::DoNotOptimize(c.get());
        if (c != nullptr)
            st.counters["segments"] = c->SegCount();
    }
}

void BM_OffsetCurPolyline_Ours(benchmark::State& st) {
    Container<BaseSeg<double>> chain;
    for (int i = 0; i < kVertices; ++i)
        chain.Add(new LineSegment<double>(Vertex(i), Vertex((i + 1) % kVertices)), kVertices);
    RunOurs(st, chain, 0);
}
BENCHMARK(BM_OffsetCurPolyline_Ours)->Unit(benchmark::kMillisecond);

// The control points of the closed cubic: an outline round an ellipse with
// a wobble, anticlockwise.
constexpr int kPoles = 24;
V3 Pole(int i) {
    const double a = 2 * std::numbers::pi * i / kPoles;
    const double w = 1 + 0.1 * std::sin(3 * a);
    return V3(kRadius * w * std::cos(a), 0.6 * kRadius * w * std::sin(a), 0);
}

void BM_OffsetCurSpline_Ours(benchmark::State& st) {
    DynamicArray<V3> poles;
    for (int i = 0; i < kPoles; ++i)
        poles.Add(Pole(i), kPoles);
    Container<BaseSeg<double>> chain;
    chain.Add(new BSplineSegment<double>(poles, e_p(3), true), 1);
    RunOurs(st, chain, 0.05);
}
BENCHMARK(BM_OffsetCurSpline_Ours)->Unit(benchmark::kMillisecond);

#if STAVORA_HAVE_OCCT_OFFSET
BENCHMARK(OcctOffset)->Name("BM_OffsetCurPolyline_Occt")->Unit(benchmark::kMillisecond);

// The same periodic uniform cubic as one edge of a planar face, offset
// outwards with arcs at corners (there are none).
void BM_OffsetCurSpline_Occt(benchmark::State& st) {
    TColgp_Array1OfPnt poles(1, kPoles);
    for (int i = 0; i < kPoles; ++i) {
        const V3 p = Pole(i);
        poles.SetValue(i + 1, gp_Pnt(p.x, p.y, 0));
    }
    TColStd_Array1OfReal knots(1, kPoles + 1);
    TColStd_Array1OfInteger mults(1, kPoles + 1);
    for (int i = 0; i <= kPoles; ++i) {
        knots.SetValue(i + 1, i);
        mults.SetValue(i + 1, 1);
    }
    Handle(Geom_BSplineCurve) curve = new Geom_BSplineCurve(poles, knots, mults, 3, true);
    const TopoDS_Edge edge = BRepBuilderAPI_MakeEdge(curve).Edge();
    const TopoDS_Face face = BRepBuilderAPI_MakeFace(BRepBuilderAPI_MakeWire(edge).Wire(), true).Face();
    for (auto _ : st) {
        BRepOffsetAPI_MakeOffset off(face, GeomAbs_Arc);
        off.Perform(kDist);
        if (!off.IsDone())
            st.SkipWithError("no offset");
        benchmark::DoNotOptimize(off.Shape());
    }
}
BENCHMARK(BM_OffsetCurSpline_Occt)->Unit(benchmark::kMillisecond);
#endif

#if STAVORA_HAVE_CLIPPER
BENCHMARK(ClipperOffset)->Name("BM_OffsetCurPolyline_Clipper")->Unit(benchmark::kMillisecond);
#endif

}  // namespace

int main(int argc, char** argv) {
    return benchratio::RunWithComparisons(
        argc, argv,
        {{"BM_OffsetCurPolyline", "Occt", "OCCT", STAVORA_HAVE_OCCT_OFFSET != 0},
         {"BM_OffsetCurPolyline", "Clipper", "Clipper", STAVORA_HAVE_CLIPPER != 0, "Clipper"},
         {"BM_OffsetCurSpline", "Occt", "OCCT", STAVORA_HAVE_OCCT_OFFSET != 0}});
}
