// The road over 100 wavy centre lines (every segment picked, width 4, 4
// lanes, edges as curves): three two-sided offsets of every line, beside
// Clipper's offset of the same open paths at the same three distances
// (when installed).

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench/BenchRatio.h"
// Clipper, when found, and its integer scale.
#include "bench/OffsetOutline.h"
#include "data_structures/cell/Tag.h"
#include "geometry/curve/NurbsCurve.h"
#include "geometry/mesh/nurbs/tests/NurbsModelFixture.h"
#include "modify/smart/RoadNurbs.h"
#include "options/drawing/OffsetOpt.h"
#include "servers/table/CellClasses.h"

namespace {

using V = Vec3<double>;
constexpr int kLines = 100, kPoints = 9, kLanes = 4;
constexpr double kHalf = 2;

// Point j of line i: a gentle wave along x, the lines 20 apart.
V LinePoint(int i, int j) {
    const double x = 5.0 * j;
    return V(x, 20.0 * i + std::sin(0.3 * x + i), 0);
}

void RunOurs(benchmark::State& st) {
    Nurbs<double> m;
    for (int i = 0; i < kLines; ++i) {
        DynamicArray<int> idx;
        for (int j = 0; j < kPoints; ++j)
            idx.Add(m.pnts.AddPoint(LinePoint(i, j), kLines * kPoints), kPoints);
        auto* c = new NurbsCurve<double>(m.pnts, idx, false);
        c->elemIndex = m.elems.Count();
        m.elems.Add(c, kLines);
    }
    m.AllocPntTopo();
    RoadOpt o;
    *o.GetTagM(RoadOpt::kAxis)->IntM() = 2;
    *o.GetTagM(RoadOpt::kLanesBool)->IntM() = 1;
    for (RoadLane* lane : o.Lanes()->m_cont)
        lane->count = kLanes;
    // Every segment picked with the half width at its two iso points.
    RoadEtpParamSel sel;
    DynamicArray<EdgTopo> all;
    m.CalcAllEtp(all);
    for (int k = 0; k < all.Count(); ++k) {
        sel.sel.edges.Add(all[k], all.Count());
        EtpParamEntry e;
        e.etp = k;
        e.run = Interval(2 * k, 2);
        sel.sel.entries.Add(e, all.Count());
        sel.sel.values.Add(kHalf, 2 * all.Count());
        sel.sel.values.Add(kHalf, 2 * all.Count());
    }
    int curves = 0;
    for (auto _ : st) {
        RoadNurbs r;
        r.tol = double(float(1e-5));
        r.ProcessObj(sel).ReleaseFromRef();
        r.ProcessObj(m).ReleaseFromRef();
        r.ProcessObj(o).ReleaseFromRef();
        r.Alloc();
        curves = r.elems.Count();
        benchmark::DoNotOptimize(curves);
    }
    // Two edges and four lane lines a centre line.
    if (curves != kLines * (2 + kLanes))
        st.SkipWithError("not six curves a centre line");
    st.counters["curves"] = curves;
}

#if STAVORA_HAVE_CLIPPER
using offsetoutline::kScale;

void RunClipper(benchmark::State& st) {
    ClipperLib::Paths paths;
    for (int i = 0; i < kLines; ++i) {
        ClipperLib::Path p;
        for (int j = 0; j < kPoints; ++j) {
            const V v = LinePoint(i, j);
            p.push_back(ClipperLib::IntPoint(std::llround(v.x * kScale), std::llround(v.y * kScale)));
        }
        paths.push_back(p);
    }
    // The edges at the half width and the lanes at a fifth and three fifths.
    const double dists[] = {kHalf, kHalf / 5, 3 * kHalf / 5};
    size_t outlines = 0;
    for (auto _ : st) {
        outlines = 0;
        for (double d : dists) {
            ClipperLib::ClipperOffset off;
            off.AddPaths(paths, ClipperLib::jtMiter, ClipperLib::etOpenButt);
            ClipperLib::Paths out;
            off.Execute(out, d * kScale);
            outlines += out.size();
        }
        benchmark::DoNotOptimize(outlines);
    }
    st.counters["outlines"] = double(outlines);
}
#endif

}  // namespace

int main(int argc, char** argv) {
    RegisterCellClasses();
    nurbsmodeltest::RegisterKinds();
    benchmark::RegisterBenchmark("BM_RoadNurbs_Ours", RunOurs)->Unit(benchmark::kMillisecond);
#if STAVORA_HAVE_CLIPPER
    benchmark::RegisterBenchmark("BM_RoadNurbs_Clipper", RunClipper)->Unit(benchmark::kMillisecond);
#endif
    const std::vector<benchratio::Comparison> list = {
        benchratio::Comparison{"BM_RoadNurbs", "Clipper", "Clipper", STAVORA_HAVE_CLIPPER != 0, "Clipper"}};
    return benchratio::RunWithComparisons(argc, argv, list,
                                          {{STAVORA_HAVE_CLIPPER != 0, "Clipper not found: no ratio"}});
}
