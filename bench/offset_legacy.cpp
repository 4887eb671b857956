// The older offset of a closed 1000-vertex polyline, against OpenCASCADE's
// planar wire offset and Clipper's polygon offset on the same outline.
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

#include "bench/BenchRatio.h"
#include "geometry/curve/LineSegment.h"
#include "geometry/offset/OffsetSegLegacy.h"

// Each comparison builds only where its library was found (bench/CMakeLists.txt).
#ifndef STAVORA_HAVE_OCCT_OFFSET
#define STAVORA_HAVE_OCCT_OFFSET 0
#endif
#ifndef STAVORA_HAVE_CLIPPER
#define STAVORA_HAVE_CLIPPER 0
#endif

#if STAVORA_HAVE_OCCT_OFFSET
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepOffsetAPI_MakeOffset.hxx>
#include <TopoDS_Face.hxx>
#endif
#if STAVORA_HAVE_CLIPPER
#include <polyclipping/clipper.hpp>
#endif

namespace {

using V3 = Vec3<double>;
constexpr int kVertices = 1000;
constexpr double kRadius = 100, kDist = 1;

// Vertex i of an anticlockwise outline that wobbles gently about a circle.
V3 Vertex(int i) {
    const double a = 2 * std::numbers::pi * i / kVertices;
    const double r = kRadius * (1 + 0.02 * std::sin(7 * a));
    return V3(r * std::cos(a), r * std::sin(a), 0);
}

void BM_OffsetPolyline_Ours(benchmark::State& st) {
    Container<BaseSeg<double>> src;
    for (int i = 0; i < kVertices; ++i)
        src.Add(new LineSegment<double>(Vertex(i), Vertex((i + 1) % kVertices)), kVertices);
    NOffsetParam p;
    p.dist = kDist;
    p.side = e_CwAcw_Cw;  // outwards of an anticlockwise outline
    p.thresh = 1e-6;
    for (auto _ : st) {
        Container<BaseSeg<double>> out;
        OffsetSegLegacy<double>::OffsetLegacy(true, out, src, p, true, nullptr, 1e-9);
        // Nearly parallel neighbours get a short step line between them.
        if (out.Count() < kVertices)
            st.SkipWithError("the offset lost segments");
        benchmark::DoNotOptimize(out.Count());
        st.counters["segments"] = out.Count();
    }
}
BENCHMARK(BM_OffsetPolyline_Ours)->Unit(benchmark::kMillisecond);

#if STAVORA_HAVE_OCCT_OFFSET
void BM_OffsetPolyline_Occt(benchmark::State& st) {
    BRepBuilderAPI_MakePolygon poly;
    for (int i = 0; i < kVertices; ++i) {
        const V3 v = Vertex(i);
        poly.Add(gp_Pnt(v.x, v.y, 0));
    }
    poly.Close();
    const TopoDS_Face face = BRepBuilderAPI_MakeFace(poly.Wire(), true).Face();
    for (auto _ : st) {
        BRepOffsetAPI_MakeOffset off(face, GeomAbs_Intersection);
        off.Perform(kDist);
        if (!off.IsDone())
            st.SkipWithError("no offset");
        benchmark::DoNotOptimize(off.Shape());
    }
}
BENCHMARK(BM_OffsetPolyline_Occt)->Unit(benchmark::kMillisecond);
#endif

#if STAVORA_HAVE_CLIPPER
// Clipper works on integers: a thousandth of a unit.
constexpr double kScale = 1000;

void BM_OffsetPolyline_Clipper(benchmark::State& st) {
    ClipperLib::Path path;
    for (int i = 0; i < kVertices; ++i) {
        const V3 v = Vertex(i);
        path.push_back(ClipperLib::IntPoint(std::llround(v.x * kScale), std::llround(v.y * kScale)));
    }
    for (auto _ : st) {
        ClipperLib::ClipperOffset off;
        off.AddPath(path, ClipperLib::jtMiter, ClipperLib::etClosedPolygon);
        ClipperLib::Paths out;
        off.Execute(out, kDist * kScale);
        benchmark::DoNotOptimize(out.size());
    }
}
BENCHMARK(BM_OffsetPolyline_Clipper)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

int main(int argc, char** argv) {
    return benchratio::RunWithComparisons(
        argc, argv,
        {{"BM_OffsetPolyline", "Occt", "OCCT", STAVORA_HAVE_OCCT_OFFSET != 0},
         {"BM_OffsetPolyline", "Clipper", "Clipper", STAVORA_HAVE_CLIPPER != 0, "Clipper"}});
}
