// The knife with 5 blades (the line and two side blades each side, 7.3
// apart) through a flat sheet of 100 x 100 unit quads over shared corners,
// each blade crossing 100 quads. Both sides do the same work: every quad a
// blade crosses is split by the blade's wall and the pieces come out as new
// faces beside the untouched ones. Ours runs GObj::Knife on the object read
// from the element set (read untimed, as the tool reads the mesh only when
// it changed) and writes the pieces into the set; OpenCASCADE's
// BRepAlgoAPI_Splitter splits the sewn sheet (sewn untimed) by the 5 blade
// faces, each standing through the sheet.

#include <benchmark/benchmark.h>

#include <vector>

#include "bench/BenchRatio.h"
#include "geometry/loops/Curs.h"
#include "objects/gobj/GObj.h"
#include "objects/gobj/tests/GObjCoreScene.h"

#if STAVORA_HAVE_OCCT_BOOL
#include <BRepAlgoAPI_Splitter.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <gp_Pnt.hxx>

#include "bench/OcctShape.h"
#endif

namespace {

using benchratio::kHaveOcctBool;
using V = Vec3<double>;

constexpr int kSide = 100;  // quads a side: 10^4
constexpr int kBlades = 2;  // side blades each side of the line
constexpr double kSpacing = 7.3;
constexpr double kLineX = 50.35;  // off every grid line

void Sheet(gobjtest::CoreScene& sc) {
    for (int j = 0; j <= kSide; ++j)
        for (int i = 0; i <= kSide; ++i)
            sc.AddPnt(V(i, j, 0));
    auto at = [](int i, int j) { return j * (kSide + 1) + i; };
    for (int j = 0; j < kSide; ++j)
        for (int i = 0; i < kSide; ++i)
            sc.Elem({at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)});
    sc.Users();
}

void RunOurs(benchmark::State& st) {
    gobjtest::CoreScene sc;
    Sheet(sc);
    // K along z: the walls stand through the sheet.
    const CSys<double> up(V(1, 0, 0), V(0, 1, 0), V(0, 0, 1), V());
    const V a(kLineX, -1, 1), b(kLineX, kSide + 1, -1);
    size_t pieces = 0;
    for (auto _ : st) {
        st.PauseTiming();
        sc.written.clear();
        sc.removed.clear();
        auto* o = new GObj(sc);
        o->AllocVolumesUV(false, false);
        Curs loops;
        st.ResumeTiming();
        benchmark::DoNotOptimize(o->Knife(a, b, kBlades, kSpacing, loops, 1e-6, up));
        st.PauseTiming();
        pieces = sc.written.size();
        delete o;
        st.ResumeTiming();
    }
    st.counters["pieces"] = double(pieces);
}

#if STAVORA_HAVE_OCCT_BOOL
// A blade: the upright face through x, across the whole sheet.
TopoDS_Shape Blade(double x) {
    BRepBuilderAPI_MakePolygon p;
    p.Add(gp_Pnt(x, -1, -1));
    p.Add(gp_Pnt(x, kSide + 1, -1));
    p.Add(gp_Pnt(x, kSide + 1, 1));
    p.Add(gp_Pnt(x, -1, 1));
    p.Close();
    return BRepBuilderAPI_MakeFace(p.Wire(), true).Face();
}

void RunOcct(benchmark::State& st) {
    std::vector<std::vector<V>> faces;
    for (int j = 0; j < kSide; ++j)
        for (int i = 0; i < kSide; ++i)
            faces.push_back({V(i, j, 0), V(i + 1, j, 0), V(i + 1, j + 1, 0), V(i, j + 1, 0)});
    const TopoDS_Shape sheet = OcctSewnFaces(faces);
    TopTools_ListOfShape args, tools;
    args.Append(sheet);
    for (int k = -kBlades; k <= kBlades; ++k)
        tools.Append(Blade(kLineX + k * kSpacing));
    size_t out = 0;
    for (auto _ : st) {
        BRepAlgoAPI_Splitter split;
        split.SetArguments(args);
        split.SetTools(tools);
        split.Build();
        st.PauseTiming();
        out = 0;
        for (TopExp_Explorer e(split.Shape(), TopAbs_FACE); e.More(); e.Next())
            ++out;
        st.ResumeTiming();
    }
    st.counters["faces"] = double(out);
}
#endif

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("BM_Knife5Blades10k_Ours", RunOurs)->Unit(benchmark::kMillisecond);
#if STAVORA_HAVE_OCCT_BOOL
    benchmark::RegisterBenchmark("BM_Knife5Blades10k_Occt", RunOcct)->Unit(benchmark::kMillisecond);
#endif
    const std::vector<benchratio::Comparison> list{benchratio::Comparison{
        benchratio::KeptName("BM_Knife5Blades10k"), "Occt", "OpenCASCADE", kHaveOcctBool}};
    return benchratio::RunWithComparisons(argc, argv, list,
                                          {{kHaveOcctBool, "OpenCASCADE booleans not found: no ratio"}});
}
