// Solid extrusion of a sheet of 100 x 100 (and 20 x 20) quads sharing their points: the
// object's ExtrudeUV (bottoms, moved tops, walls on the sheet's border),
// the sheet rebuilt outside the timing; beside OpenCASCADE's
// BRepPrimAPI_MakePrism of the same quads sewn into one shell (sewn outside
// the timing), when installed and its headers compile. OpenCASCADE's prism
// of the 100 x 100 sheet is not registered: its sweep relates every edge to
// every face (BRepSweep_Trsf::SetContinuity) and took 445 s of CPU.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "bench/BenchRatio.h"
#include "geometry/mesh/tests/MeshTestUtil.h"
#include "geometry/polys/Polys.h"
#include "servers/table/CellClasses.h"
#include "objects/gobj/GObj.h"
#include "objects/gobj/GObjGeom.h"

#if STAVORA_HAVE_OCCT_PRISM
#include <BRepPrimAPI_MakePrism.hxx>
#include <gp_Vec.hxx>

#include "bench/OcctShape.h"
constexpr bool kHaveOcctPrism = true;
#else
constexpr bool kHaveOcctPrism = false;
#endif

namespace {

using V3 = Vec3<double>;
constexpr int kSide = 100;
constexpr int kSmallSide = 20;
const V3 kVector(0.25, 0.5, 3);

using BenchElems = meshtest::NoElems;

// The sheet on a grid of (side + 1)^2 shared points in the plane z = 0.
void Sheet(Polys& m, int side) {
    const int n = side + 1;
    m.pnts.ReAllocMem(n * n);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            m.pnts.AddPoint(V3(i, j, 0), n * n);
    DynamicArray<int> q;
    q.ReAlloc(4);
    m.pols.ReAllocMem(side * side);
    for (int j = 0; j < side; ++j)
        for (int i = 0; i < side; ++i) {
            q[0] = j * n + i;
            q[1] = j * n + i + 1;
            q[2] = (j + 1) * n + i + 1;
            q[3] = (j + 1) * n + i;
            m.AddPol(q, side * side);
        }
}

void ExtrudeOurs(benchmark::State& st, int side) {
    RegisterCellClasses();
    BenchElems elems;
    int faces = 0;
    std::unique_ptr<GObj> o;
    for (auto _ : st) {
        st.PauseTiming();
        o = std::make_unique<GObj>(elems);
        Sheet(o->GeomM()->polys, side);
        st.ResumeTiming();
        const bool ok = o->ExtrudeUV(nullptr, kVector, 0, 1e-6, nullptr);
        benchmark::DoNotOptimize(ok);
        faces = o->Geom()->polys.pols.Count();
    }
    // Bottoms, tops and one wall per border edge.
    st.counters["faces"] = faces;
}

void BM_ExtrudeSheet_Ours(benchmark::State& st) {
    ExtrudeOurs(st, kSide);
}
BENCHMARK(BM_ExtrudeSheet_Ours)->Unit(benchmark::kMillisecond);

void BM_ExtrudeSheet20_Ours(benchmark::State& st) {
    ExtrudeOurs(st, kSmallSide);
}
BENCHMARK(BM_ExtrudeSheet20_Ours)->Unit(benchmark::kMillisecond);

#if STAVORA_HAVE_OCCT_PRISM
void BM_ExtrudeSheet20_Occt(benchmark::State& st) {
    std::vector<std::vector<V3>> quads;
    for (int j = 0; j < kSmallSide; ++j)
        for (int i = 0; i < kSmallSide; ++i)
            quads.push_back({V3(i, j, 0), V3(i + 1, j, 0), V3(i + 1, j + 1, 0), V3(i, j + 1, 0)});
    const TopoDS_Shape sheet = OcctSewnFaces(quads);
    int faces = 0;
    for (auto _ : st) {
        BRepPrimAPI_MakePrism prism(sheet, gp_Vec(kVector.x, kVector.y, kVector.z));
        const TopoDS_Shape solid = prism.Shape();
        benchmark::DoNotOptimize(solid);
        faces = 0;
        for (TopExp_Explorer ex(solid, TopAbs_FACE); ex.More(); ex.Next())
            ++faces;
    }
    st.counters["faces"] = faces;
}
BENCHMARK(BM_ExtrudeSheet20_Occt)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

int main(int argc, char** argv) {
#if STAVORA_OCCT_PRISM_BROKEN
    const int rc = benchratio::RunWithComparisons(argc, argv, {});
    if (rc == 0)
        std::printf(
            "OpenCASCADE's prism headers do not compile here (a header they include is "
            "missing from the packages): no ratio\n");
    return rc;
#else
    return benchratio::RunWithRatios(argc, argv, {"BM_ExtrudeSheet20"}, kHaveOcctPrism);
#endif
}
