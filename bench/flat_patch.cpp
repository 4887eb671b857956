// The flat patch of 100 squares, each with a square hole (every edge
// picked, holes made), beside GEOS's polygonizer over the same lines (when
// installed).

#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

#include "bench/BenchRatio.h"
#include "data_structures/cell/ContCells.h"
#include "data_structures/cell/Tag.h"
#include "geometry/curve/NurbsCurve.h"
#include "geometry/mesh/nurbs/tests/NurbsModelFixture.h"
#include "modify/smart/FlatPatchNurbs.h"
#include "options/drawing/PatchOpt.h"
#include "servers/table/CellClasses.h"

#if STAVORA_HAVE_GEOS
#include <geos_c.h>
#endif

namespace {

using V = Vec3<double>;
constexpr int kSide = 10;  // 10 x 10 squares

// The squares' rings: outer 0..4 at pitch 6, holes 1..3 inside.
std::vector<std::vector<V>> Rings() {
    // Yields 200 rings, an outer one followed by its hole, both listed anticlockwise. A side of 4
    // at pitch 6 leaves a gap of 2, so no two squares touch or share a point.
    std::vector<std::vector<V>> r;
    for (int i = 0; i < kSide; ++i)
        for (int j = 0; j < kSide; ++j) {
            const double x = 6.0 * i, y = 6.0 * j;
            r.push_back({V(x, y, 0), V(x + 4, y, 0), V(x + 4, y + 4, 0), V(x, y + 4, 0)});
            r.push_back({V(x + 1, y + 1, 0), V(x + 3, y + 1, 0), V(x + 3, y + 3, 0), V(x + 1, y + 3, 0)});
        }
    return r;
}

void RunOurs(benchmark::State& st) {
    Nurbs<double> m;
    for (const auto& ring : Rings()) {
        DynamicArray<int> idx;
        for (const V& p : ring)
            idx.Add(m.pnts.AddPoint(p, 1024), 4);
        auto* c = new NurbsCurve<double>(m.pnts, idx, true);
        // The index is read before Add, while the count still equals the position the curve is
        // about to take. Swapping the two lines would leave each index one too high.
        c->elemIndex = m.elems.Count();
        m.elems.Add(c, 256);
    }
    m.AllocPntTopo();
    FlatPatchOpt o;
    *o.GetTagM(FlatPatchOpt::kAxis)->IntM() = 2;
    *o.GetTagM(FlatPatchOpt::kHoles)->IntM() = 1;
    DArEtpCell sel;
    // The picks are collected once, after the model is complete, and the same selection serves
    // every round.
    EtpNurbs_CalcAllEtpFnc(sel.m_arr, m);
    int surfaces = 0;
    for (auto _ : st) {
        // A new tool each round keeps results from piling up; its construction and destruction are
        // part of the time.
        FlatPatchNurbs f;
        // The trip through float keeps the rounding of single precision: the tolerance is about
        // 9.9999997e-6, not exactly 1e-5.
        f.tol = double(float(1e-5));
        // Selection, model and options all go in before Alloc builds the surfaces. Each ProcessObj
        // call returns an object that is released on the spot.
        f.ProcessObj(sel).ReleaseFromRef();
        f.ProcessObj(m).ReleaseFromRef();
        f.ProcessObj(o).ReleaseFromRef();
        f.Alloc();
        surfaces = f.elems.Count();
        benchmark::DoNotOptimize(surfaces);
    }
    // The 200 rings must give 100 surfaces, since a hole belongs to the square around it. The
    // check sees the count of the last round.
    if (surfaces != kSide * kSide)
        st.SkipWithError("not one surface a square");
    st.counters["surfaces"] = surfaces;
}

#if STAVORA_HAVE_GEOS
void GeosQuiet(const char*, void*) {}

void RunGeos(benchmark::State& st) {
    // Every geometry below belongs to this context, so it is finished last, after the lines are
    // destroyed.
    GEOSContextHandle_t h = GEOS_init_r();
    GEOSContext_setErrorMessageHandler_r(h, GeosQuiet, nullptr);
    GEOSContext_setNoticeMessageHandler_r(h, GeosQuiet, nullptr);
    std::vector<GEOSGeometry*> lines;
    for (const auto& ring : Rings())
        for (size_t k = 0; k < ring.size(); ++k) {
            const V& a = ring[k];
            // The remainder closes the ring: for k = 3 the end point is corner 0. Four lines a
            // ring make 800 in all.
            const V& b = ring[(k + 1) % ring.size()];
            GEOSCoordSequence* s = GEOSCoordSeq_create_r(h, 2, 2);
            GEOSCoordSeq_setXY_r(h, s, 0, a.x, a.y);
            GEOSCoordSeq_setXY_r(h, s, 1, b.x, b.y);
            // The line string takes over the coordinate sequence, so s is not destroyed here.
            lines.push_back(GEOSGeom_createLineString_r(h, s));
        }
    int count = 0;
    for (auto _ : st) {
        GEOSGeometry* polys = GEOSPolygonize_r(h, lines.data(), unsigned(lines.size()));
        // A null result stands for failure and shows up as -1 in the counter. The input lines stay
        // ours and are reused each round.
        count = polys ? GEOSGetNumGeometries_r(h, polys) : -1;
        benchmark::DoNotOptimize(count);
        if (polys)
            GEOSGeom_destroy_r(h, polys);
    }
    st.counters["polygons"] = count;
    for (GEOSGeometry* g : lines)
        GEOSGeom_destroy_r(h, g);
    GEOS_finish_r(h);
}
#endif

}  // namespace

int main(int argc, char** argv) {
    // Both registrations come before any benchmark runs, as RunOurs builds its model and options
    // only then.
    RegisterCellClasses();
    nurbsmodeltest::RegisterKinds();
    benchmark::RegisterBenchmark("BM_FlatPatchSquares_Ours", RunOurs)->Unit(benchmark::kMillisecond);
#if STAVORA_HAVE_GEOS
    benchmark::RegisterBenchmark("BM_FlatPatchSquares_Geos", RunGeos)->Unit(benchmark::kMillisecond);
#endif
    // The macro is used here as a value, so it must be defined even when GEOS is absent; an #if
    // alone would take an undefined name as 0.
    const std::vector<benchratio::Comparison> list = {
        benchratio::Comparison{"BM_FlatPatchSquares", "Geos", "GEOS", STAVORA_HAVE_GEOS != 0}};
    return benchratio::RunWithComparisons(argc, argv, list,
                                          {{STAVORA_HAVE_GEOS != 0, "GEOS not found: no ratio"}});
}
