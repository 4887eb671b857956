// The rail sweep of a round profile along a polyline of 100 segments (a
// helix of a few turns, so every joint bends a little): the stairs' rail
// sweep of a 32-point circle into capped faces, and the railing's NURBS
// loft of the exact circle (sweep frames, then the loft with its caps),
// each beside OpenCASCADE's BRepOffsetAPI_MakePipe of the circle's disc
// along the same polyline wire, when installed.

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

#include "architecture/stairs/CRail.h"
#include "bench/BenchRatio.h"
#include "geometry/curve/Arcs.h"
#include "geometry/curve/segments/NurbsSegment.h"
#include "geometry/loops/Cur.h"
#include "geometry/mesh/tests/MeshTestUtil.h"
#include "geometry/polys/Polys.h"
#include "geometry/surface/Surf.h"

#if STAVORA_HAVE_OCCT_PIPE
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepOffsetAPI_MakePipe.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Ax2.hxx>
#include <gp_Circ.hxx>
// Defined in both branches, so that main can list the comparisons whether or not the OpenCASCADE
// code is compiled in.
constexpr bool kHaveOcctPipe = true;
#else
constexpr bool kHaveOcctPipe = false;
#endif

namespace {

using V3 = Vec3<double>;

// A rail of 100 segments needs 101 points, which is why the loops over the helix run to i <=
// kSegs.
constexpr int kSegs = 100;
constexpr int kProfilePnts = 32;
constexpr double kRadius = 0.02;

// The helix's points: radius 1, three turns rising 2 in all, so that each
// joint turns by about 11 degrees.
V3 HelixPnt(int i) {
    // Multiplying by pi before dividing keeps this in floating point: i = 1 gives 0.188 radians
    // (10.8 degrees), i = 100 gives 6 pi.
    const double a = 6 * std::numbers::pi * i / kSegs;
    return V3(std::cos(a), 2.0 * i / kSegs, std::sin(a));
}

// Times the frames along the rail, the sizing and the extrusion together; the rail and the profile
// are made once, before the loop.
void BM_RailSweep_Ours(benchmark::State& st) {
    Points<double> table;
    Cur rail(table, -1, -1);
    VectorArray<V3, double> pts;
    for (int i = 0; i <= kSegs; ++i)
        pts.Add(HelixPnt(i), kSegs + 1);
    PolyLine(rail.SegM(), pts, false);
    VectorArray<Vec2<double>, double> profile;
    for (int k = 0; k < kProfilePnts; ++k) {
        // The profile is a circle of radius 0.5 about (0.5, 0.5) in the unit square: k = 0 gives
        // (1, 0.5), k = 8 gives (0.5, 1). The first point is not repeated at the end.
        const double t = 2 * std::numbers::pi * k / kProfilePnts;
        profile.Add(Vec2<double>(0.5 + 0.5 * std::cos(t), 0.5 + 0.5 * std::sin(t)), kProfilePnts);
    }
    meshtest::NoElems es;
    int faces = 0;
    for (auto _ : st) {
        CRail sweep;
        sweep.AllocCoordSys(rail, e_PAxis_Top, false);
        // The unit-square profile takes its real size from here: 0.5 times 0.04 is the radius 0.02
        // that the OpenCASCADE disc has.
        sweep.SetDimAll(Vec2<double>(2 * kRadius, 2 * kRadius));
        // A new mesh in each pass, so the face count is that of one sweep and not a running total.
        Polys m(es);
        DynamicGrid<int> grid;
        DynamicArray<PlanarUVCS<double>> caps;
        sweep.ExtrudeShapePnts(m, grid, caps, profile, true, Vec2<double>(0.5, 0.5), true, false);
        faces = m.pols.Count();
        benchmark::DoNotOptimize(faces);
    }
    st.counters["faces"] = faces;
}
BENCHMARK(BM_RailSweep_Ours)->Unit(benchmark::kMicrosecond);

// Unlike the sweep above, this takes the circle as exact curve segments, not as 32 points. The
// rail and circle are made once; the frames are rebuilt in each pass, so their cost is part of the
// time.
void BM_RailLoft_Ours(benchmark::State& st) {
    Container<BaseSeg<double>> rail;
    VectorArray<V3, double> pts;
    for (int i = 0; i <= kSegs; ++i)
        pts.Add(HelixPnt(i), kSegs + 1);
    PolyLine(rail, pts, false);
    Container<BaseSeg<double>> circle;
    NurbsSegment<double>::CircleCS(circle, kRadius);
    const VectorArray<Vec2<double>, double> keys;
    int surfs = 0;
    for (auto _ : st) {
        Container<DynamicArray<CSys<double>>> frames;
        // The helix rises along y, the direction of the first vector passed here.
        NurbsSegment<double>::CreateRail_legacy(frames, rail, false, V3(0, 1, 0), V3(1, 0, 0), false, 0);
        Points<double> table;
        // Declared after the point table, so the surfaces are destroyed before it at the end of
        // each pass.
        Container<Surf> out;
        Surf::CreateRailLoft(out, table, frames, keys, false, circle, true, 1.0, Vec2<double>(0, 0));
        surfs = out.Count();
        benchmark::DoNotOptimize(surfs);
    }
    st.counters["surfaces"] = surfs;
}
BENCHMARK(BM_RailLoft_Ours)->Unit(benchmark::kMicrosecond);

#if STAVORA_HAVE_OCCT_PIPE
void BM_RailSweep_Occt(benchmark::State& st) {
    BRepBuilderAPI_MakePolygon poly;
    for (int i = 0; i <= kSegs; ++i) {
        const V3 p = HelixPnt(i);
        poly.Add(gp_Pnt(p.x, p.y, p.z));
    }
    const TopoDS_Wire spine = poly.Wire();
    const V3 a = HelixPnt(0), b = HelixPnt(1);
    // The axis direction is the circle's normal, so the disc stands square to the first segment,
    // centred on the start of the wire.
    const gp_Ax2 ax(gp_Pnt(a.x, a.y, a.z), gp_Dir(b.x - a.x, b.y - a.y, b.z - a.z));
    const TopoDS_Edge edge = BRepBuilderAPI_MakeEdge(gp_Circ(ax, kRadius)).Edge();
    // The circle's wire is filled to a face, so that the pipe comes out as a solid with ends, to
    // match the capped results above.
    const TopoDS_Face disc = BRepBuilderAPI_MakeFace(BRepBuilderAPI_MakeWire(edge).Wire()).Face();
    for (auto _ : st) {
        BRepOffsetAPI_MakePipe pipe(spine, disc);
        pipe.Build();
        if (!pipe.IsDone()) {
            // SkipWithError does not leave the loop by itself, hence the break.
            st.SkipWithError("the pipe was not made");
            break;
        }
        TopoDS_Shape s = pipe.Shape();
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(BM_RailSweep_Occt)->Unit(benchmark::kMicrosecond);

// Runs the same pipe again under the loft's name, because a ratio is formed between benchmarks
// that share a name before the suffix.
void BM_RailLoft_Occt(benchmark::State& st) {
    BM_RailSweep_Occt(st);
}
BENCHMARK(BM_RailLoft_Occt)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace

int main(int argc, char** argv) {
    return benchratio::RunWithComparisons(
        argc, argv,
        {{"BM_RailSweep", "Occt", "OCCT", kHaveOcctPipe}, {"BM_RailLoft", "Occt", "OCCT", kHaveOcctPipe}});
}
