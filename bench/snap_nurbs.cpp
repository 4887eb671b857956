// One mouse move's snap over an object's NURBS model (both passes of
// SnapNurbs) for 10^4, 10^5 and 10^6 elements, half triangles of a floor and
// half line curves across it, in a top view and in a perspective view from
// above: on one worker and on all the machine reports (the pick lists must
// be the same; a difference stops the run). The model's tree is made before
// the moves. The comparison, when CGAL's headers are installed, answers the
// same move with its AABB trees: the closest point on the segments and on
// the triangles. Times and ratios are wall times (one move's latency).

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "bench/BenchRatio.h"
#include "bench/SnapScene.h"
#include "foundation/system/ThreadWrapper.h"
#include "geometry/curve/segments/LineSegment.h"
#include "geometry/curve/NurbsCurve.h"
#include "geometry/mesh/nurbs/SnapNurbs.h"
#include "geometry/mesh/faces/Triangle.h"
#include "tools/framework/BEvent.h"
#include "tools/framework/RecordVpt.h"

namespace {

using snapscene::kHaveCgal;
using V3 = Vec3<double>;

const f_SnapMask kMask =
    f_SnapMask(f_SnapMask_CurSeg | f_SnapMask_CurCp | f_SnapMask_PolEdg | 0x10000 | f_SnapMask_Pol);

// n elements: n / 2 triangles over a gently rolling grid of unit cells, and
// n / 2 line curves 0.7 long lying across it at z = 0.1.
struct Scene {
    int n = 0;
    int side = 0;
    Nurbs<double> model;
    std::vector<std::tuple<V3, V3, V3>> tris;
    std::vector<std::pair<V3, V3>> segs;

    explicit Scene(int elems) : n(elems) {
        const int faces = elems / 2;
        const snapscene::RollingFloor floor(faces);
        side = floor.side;
        Points<double>& t = model.pnts;
        t.pnts.ReAllocMem(int(floor.pnts.size()) + 2 * (elems - faces));
        for (const V3& p : floor.pnts)
            t.AddPoint(p, 1024);
        model.elems.ReAllocMem(elems);
        auto add = [&](Element<double>* e) {
            e->elemIndex = model.elems.Count();
            e->RefreshBoxRecur();
            e->RefreshBubble(e_PAxis_Persp);
            model.elems.Add(e, 1024);
        };
        for (size_t k = 0; k < floor.tris.size(); k += 3) {
            const int* idx = &floor.tris[k];
            add(new Triangle<double>(t, nullptr, idx));
            tris.emplace_back(t[idx[0]].pos, t[idx[1]].pos, t[idx[2]].pos);
        }
        for (int k = 0; model.elems.Count() < elems; ++k) {
            const double x = std::fmod(k * 0.618034 * 7.1, double(side));
            const double y = std::fmod(k * 0.618034 * 3.3, double(side));
            const V3 a(x, y, 0.1), b(x + 0.5, y + 0.5 * std::sin(k * 0.7), 0.1);
            const int i = t.AddPoint(a, 1024), j = t.AddPoint(b, 1024);
            add(new NurbsCurve<double>(t, new LineSegment<double>(t, i, j), false));
            segs.emplace_back(a, b);
        }
    }
    V3 Cursor(int i) const { return snapscene::CursorWalk(i, side); }
};

const Scene& SceneOf(int elems) {
    return snapscene::SceneOfSize<Scene>(elems);
}

struct View {
    RecordVpt vpt;
    BEvent ev;
    View(const Scene& s, int kind) {
        const V3 centre(s.side / 2.0, s.side / 2.0, 0);
        const CSys<double> top(V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 1), centre);
        if (kind == e_PAxis_Persp) {
            // A floor's width above its middle: the whole floor in view.
            const BRay3<double> cam(centre + V3(0, 0, s.side), V3(0, 0, -1));
            vpt.SetView(kind, 0.01, top, &cam);
        } else {
            vpt.SetView(kind, 0.01, top);
        }
        ev.axis = kind;
        ev.ChangeViewport(vpt);
    }
    void Move(const V3& p) {
        ev.eventRay = vpt.CursorRay(p);
        if (ev.axis != e_PAxis_Persp)
            ev.eventRay.o.z = 10;
        ev.CalcPntVpt(ev.eventVpt, p);
    }
};

int s_workers = 0;  // 0: the machine's count
int Workers() {
    return s_workers > 0 ? s_workers : int(std::thread::hardware_concurrency());
}

using Keys = std::vector<std::tuple<int, int, uint32_t, double, double>>;
Keys Snap(const Scene& s, View& v, const V3& c) {
    v.Move(c);
    SnapNurbs<double> snap(s.model, v.ev, kMask, false, 8);
    Keys k;
    for (int i = 0; i < snap.ResultPicks().Count(); ++i) {
        const GeomEventPick<double>& p = *snap.ResultPicks()[i];
        k.emplace_back(p.GPick() ? p.GPick()->ItemI() : -1, p.GPick() ? p.GPick()->EdgI() : -1,
                       uint32_t(p.mask), p.p.x, p.p.y);
    }
    return k;
}

void RunOurs(benchmark::State& st, int elems, int kind, bool all) {
    const Scene& s = SceneOf(elems);
    View v(s, kind);
    s.model.SnapTreeC();
    Thread::SetCountFunc(Workers);
    // One worker and all give the same picks, in the same order.
    for (int i = 0; i < 16; ++i) {
        s_workers = 1;
        const Keys one = Snap(s, v, s.Cursor(i));
        s_workers = 0;
        if (Snap(s, v, s.Cursor(i)) != one) {
            st.SkipWithError("pick lists differ between one worker and all");
            Thread::SetCountFunc(nullptr);
            return;
        }
    }
    s_workers = all ? 0 : 1;
    int i = 0;
    size_t picks = 0;
    for (auto _ : st) {
        v.Move(s.Cursor(i++));
        SnapNurbs<double> snap(s.model, v.ev, kMask, false, 8);
        picks += size_t(snap.ResultPicks().Count());
        benchmark::DoNotOptimize(snap.ResultPicks().Count());
    }
    st.counters["picks"] = i ? double(picks) / i : 0;
    st.counters["workers"] = all ? Thread::Count() : 1;
    Thread::SetCountFunc(nullptr);
}

#if STAVORA_HAVE_CGAL
void RunCgal(benchmark::State& st, int elems) {
    using namespace snapscene;
    const Scene& s = SceneOf(elems);
    std::vector<Tri> tris;
    for (const auto& [a, b, c] : s.tris)
        tris.emplace_back(P(a), P(b), P(c));
    std::vector<Seg> segs;
    for (const auto& [a, b] : s.segs)
        segs.emplace_back(P(a), P(b));
    CgalTrees trees(std::move(tris), std::move(segs));
    const snapscene::TriTree& tt = trees.tt;
    const snapscene::SegTree& sg = trees.sg;
    benchmark::DoNotOptimize(sg.closest_point(P(s.Cursor(0))));
    benchmark::DoNotOptimize(tt.closest_point(P(s.Cursor(0))));
    int i = 0;
    for (auto _ : st) {
        const V3 c = s.Cursor(i++);
        benchmark::DoNotOptimize(sg.closest_point(P(c)));
        benchmark::DoNotOptimize(tt.closest_point(P(c)));
    }
}
#endif

struct Case {
    int elems;
    int view;
    const char* tag;
};
constexpr Case kCases[] = {
    {10000, e_PAxis_Back, "Axis"},   {100000, e_PAxis_Back, "Axis"},   {1000000, e_PAxis_Back, "Axis"},
    {10000, e_PAxis_Persp, "Persp"}, {100000, e_PAxis_Persp, "Persp"}, {1000000, e_PAxis_Persp, "Persp"},
};

std::string Base(const Case& c) {
    return "BM_SnapNurbs" + std::string(c.tag) + std::to_string(c.elems);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> bases;
    for (const Case& c : kCases)
        bases.push_back(Base(c));
    std::vector<benchratio::Comparison> list;
    for (size_t k = 0; k < std::size(kCases); ++k) {
        const Case c = kCases[k];
        benchmark::RegisterBenchmark((bases[k] + "_Ours").c_str(), [c](benchmark::State& st) {
            RunOurs(st, c.elems, c.view, true);
        })->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((bases[k] + "_One").c_str(), [c](benchmark::State& st) {
            RunOurs(st, c.elems, c.view, false);
        })->Unit(benchmark::kMillisecond);
#if STAVORA_HAVE_CGAL
        benchmark::RegisterBenchmark((bases[k] + "_Cgal").c_str(), [c](benchmark::State& st) {
            RunCgal(st, c.elems);
        })->Unit(benchmark::kMillisecond);
#endif
        // All workers over one, then all workers and one over the
        // comparison, in wall time.
        list.push_back(benchratio::Comparison{bases[k].c_str(), "One", "one worker", true, "workers", true});
        list.push_back(benchratio::Comparison{bases[k].c_str(), "Cgal", "CGAL", kHaveCgal, nullptr, true});
        list.push_back(
            benchratio::Comparison{bases[k].c_str(), "Cgal", "CGAL", kHaveCgal, "one", true, "One"});
    }
    const int rc = benchratio::RunWithComparisons(argc, argv, list);
    if (rc == 0 && !kHaveCgal)
        std::printf("CGAL not found: no ratio\n");
    return rc;
}
