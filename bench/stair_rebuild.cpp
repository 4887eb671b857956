// One drag step of the Rect Stair tool: the rectangle laid out afresh and
// built as a 20-step stair of separate treads with preset railings on both
// sides (the railing builder's default top rail) and two plate stringers,
// then converted as the tool writes it (planar surfaces flat, flat surfaces
// faces). The goal is a rebuild well inside one frame (16 ms). Faces,
// surfaces and curves made are counters.
//
// Beside it a straight box stair of 100 and of 1,000 steps: its walls stand
// one a side piece from the floor up, so faces and time grow with the steps
// (the goal for 1,000 steps is 50 ms).

#include <benchmark/benchmark.h>

#include "architecture/stairs/Stair.h"
#include "geometry/loops/Curs.h"
#include "geometry/mesh/tests/MeshTestUtil.h"
#include "geometry/polys/Polys.h"
#include "servers/table/CellClasses.h"
#include "objects/gobj/GObjGeom.h"
#include "options/building/RailingOpt.h"
#include "options/building/StepOpt.h"

namespace {

void BM_RectStair20_Rebuild(benchmark::State& st) {
    RegisterCellClasses();
    meshtest::NoElems elems;
    HCell root;
    Tag* steps = root.AddTag("Steps", new StepsOpt);
    Tag* height = root.AddTag("Height", new DistCell);
    Tag* railing = root.AddTag("Railing", new PopupRailingObjOpt);
    auto& s = *static_cast<StepsOpt*>(steps->GetM());
    s.At<EnumICell>(StepsOpt::kType)->m_val = 2;
    s.At<EnumICell>(StepsOpt::kRail)->m_val = 3;
    s.At<EnumICell>(StepsOpt::kBeam)->m_val = 2;
    s.At<IntCell>(StepsOpt::kBeamCount)->m_val = 2;
    static_cast<DistCell*>(height->GetM())->m_val = 3.0;
    auto* rail = static_cast<RailingOpt*>(railing->GetM());
    const CSys<double> frame(Vec3<double>(1, 0, 0), Vec3<double>(0, 0, 1), Vec3<double>(0, 1, 0),
                             Vec3<double>(0, 0, 0));
    const double tol = 1.5873015873015873e-6;
    int faces = 0, surfaces = 0, curves = 0;
    for (auto _ : st) {
        Stair stair(elems, *steps);
        stair.AllocRectangle(1, 0, 6.0, 1.2, 3.0, &frame);
        stair.BuildStair(true, *height, e_CwAcw_Acw, rail, tol);
        Polys& p = stair.GeomM()->polys;
        p.NSurfToFSurf(tol);
        p.FSurfToPolys();
        faces = p.pols.Count();
        surfaces = p.surfs.Count();
        curves = stair.GeomM()->curs.CurCount();
        benchmark::DoNotOptimize(faces);
    }
    st.counters["faces"] = faces;
    st.counters["surfaces"] = surfaces;
    st.counters["curves"] = curves;
}
BENCHMARK(BM_RectStair20_Rebuild)->Unit(benchmark::kMillisecond);

void BM_BoxStair_Rebuild(benchmark::State& st) {
    RegisterCellClasses();
    const int n = int(st.range(0));
    meshtest::NoElems elems;
    HCell root;
    Tag* steps = root.AddTag("Steps", new StepsOpt);
    Tag* height = root.AddTag("Height", new DistCell);
    auto& s = *static_cast<StepsOpt*>(steps->GetM());
    s.At<DistCell>(StepsOpt::kStepDepth)->m_val = 0.3;
    s.At<DistCell>(StepsOpt::kStepHeight)->m_val = 0.15;
    const CSys<double> frame(Vec3<double>(1, 0, 0), Vec3<double>(0, 1, 0), Vec3<double>(0, 0, 1),
                             Vec3<double>(0, 0, 0));
    const double tol = 1.5873015873015873e-6;
    int faces = 0;
    for (auto _ : st) {
        Stair stair(elems, *steps);
        stair.AllocRectangle(0, 0, 0.3 * n, 1.0, 0.15 * n, &frame);
        stair.BuildStair(false, *height, e_CwAcw_Acw, nullptr, tol);
        Polys& p = stair.GeomM()->polys;
        p.FSurfToPolys();
        faces = p.pols.Count();
        benchmark::DoNotOptimize(faces);
    }
    st.counters["faces"] = faces;
}
BENCHMARK(BM_BoxStair_Rebuild)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
