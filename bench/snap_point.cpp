// One snap query per mouse move over a floor of triangles with curves lying
// across it: 10^4, 10^5 and 10^6 faces and as many curve segments, in
// polylines of 100 or each a curve of its own ("Lines"), in an axis view and
// in a perspective view. The engine's bounds are read before the moves. The
// comparison, when CGAL's headers are installed, answers the same move with
// its AABB trees: the closest point on the segments and the first face hit
// by the ray.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/BenchRatio.h"
#include "bench/SnapScene.h"
#include "geometry/loops/Cur.h"
#include "geometry/mesh/Elements.h"
#include "geometry/polys/Polys.h"
#include "objects/gobj/GObjGeom.h"
#include "tools/framework/BEvent.h"
#include "tools/framework/RecordVpt.h"
#include "tools/snap/CSnap.h"

namespace {

using snapscene::kHaveCgal;
using V3 = Vec3<double>;

class BenchElems : public Elements {
public:
    int SketchColor(int) const override { return -1; }
    bool IsNurbsCurve(int) const override { return false; }
    bool IsNurbsCurve2(int) const override { return false; }
};

// A square floor of n triangles (pairs over a grid of cells of 1), slightly
// rolling, and n segments in polylines of 100 crossing it diagonally.
struct Floor : snapscene::RollingFloor {
    int n = 0;
    std::vector<V3> segs;  // two ends a segment

    explicit Floor(int faces) : RollingFloor(faces), n(faces) {
        const double step = double(side) / 100.0;
        for (int k = 0; int(segs.size()) < 2 * n; ++k) {
            const double y0 = std::fmod(0.37 + k * 0.731, double(side));
            for (int s = 0; s < 100 && int(segs.size()) < 2 * n; ++s) {
                const V3 a(s * step, y0 + 0.2 * std::sin(s * 0.5), 0.1);
                const V3 b((s + 1) * step, y0 + 0.2 * std::sin((s + 1) * 0.5), 0.1);
                segs.push_back(a);
                segs.push_back(b);
            }
        }
    }
    V3 Cursor(int i) const { return snapscene::CursorWalk(i, side); }
};

const Floor& FloorOf(int faces) {
    return snapscene::SceneOfSize<Floor>(faces);
}

// The engine over the floor: faces on the polygon set's table, each
// polyline (perCurve segments) a curve of line segments.
struct Engine {
    OptLeg leg;
    BenchElems elems;
    std::unique_ptr<CSnap> snap;
    RecordVpt vpt;
    BEvent ev;

    Engine(const Floor& f, int view, size_t perCurve) {
        snap = std::make_unique<CSnap>(elems, leg.Snap());
        snap->AllocObjectTopo(false);
        Polys& ps = *snap->PolysM();
        ps.pnts.ReAllocMem(int(f.pnts.size()));
        for (const V3& p : f.pnts)
            ps.pnts.AddElemPoint(p, -1, int(f.pnts.size()));
        for (size_t k = 0; k < f.tris.size(); k += 3)
            ps.AddPol(&f.tris[k], 3, int(f.tris.size() / 3));
        Curs& cs = *snap->CursM();
        for (size_t k = 0; k < f.segs.size(); k += 2 * perCurve) {
            const int c = cs.AddLine(f.segs[k], f.segs[k + 1], -1, 1024);
            for (size_t s = k + 2; s + 1 < f.segs.size() && s < k + 2 * perCurve; s += 2)
                cs.AddLineSeg(c, f.segs[s + 1], 128);
        }
        const CSys<double> top(V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 1), V3(f.side / 2.0, f.side / 2.0, 0));
        if (view == e_PAxis_Persp) {
            // A floor's width above its middle: the whole floor in view.
            const BRay3<double> cam(V3(f.side / 2.0, f.side / 2.0, f.side), V3(0, 0, -1));
            vpt.SetView(view, 0.01, top, &cam);
        } else {
            vpt.SetView(view, 0.01, top);
        }
        ev.axis = view;
        ev.ChangeViewport(vpt);
    }
    void Move(const V3& p) {
        ev.snapOutLeg = p;
        ev.eventRay = vpt.CursorRay(p);
    }
};

void RunOurs(benchmark::State& st, int faces, int view, size_t perCurve) {
    const Floor& f = FloorOf(faces);
    Engine e(f, view, perCurve);
    // The filter's bounds and trees are read once, before the moves.
    e.Move(f.Cursor(0));
    e.snap->AllocBH(e.ev, true, true, true);
    int i = 0, hits = 0;
    for (auto _ : st) {
        e.Move(f.Cursor(i++));
        hits += e.snap->SnapPoint(e.ev, nullptr) ? 1 : 0;
        benchmark::DoNotOptimize(e.ev.snapOutLeg);
    }
    st.counters["hit"] = i ? double(hits) / i : 0;
}

#if STAVORA_HAVE_CGAL
void RunCgal(benchmark::State& st, int faces, int view) {
    using namespace snapscene;
    const Floor& f = FloorOf(faces);
    std::vector<Tri> tris;
    for (size_t k = 0; k < f.tris.size(); k += 3)
        tris.emplace_back(P(f.pnts[size_t(f.tris[k])]), P(f.pnts[size_t(f.tris[k + 1])]),
                          P(f.pnts[size_t(f.tris[k + 2])]));
    std::vector<Seg> segs;
    for (size_t k = 0; k + 1 < f.segs.size(); k += 2)
        segs.emplace_back(P(f.segs[k]), P(f.segs[k + 1]));
    CgalTrees trees(std::move(tris), std::move(segs));
    const snapscene::TriTree& tt = trees.tt;
    const snapscene::SegTree& sg = trees.sg;
    benchmark::DoNotOptimize(sg.closest_point(P(f.Cursor(0))));
    const V3 eye(f.side / 2.0, f.side / 2.0, f.side);
    int i = 0, hits = 0;
    for (auto _ : st) {
        const V3 c = f.Cursor(i++);
        const K::Point_3 near = sg.closest_point(P(c));
        const V3 from = view == e_PAxis_Persp ? eye : V3(c.x, c.y, 10);
        const K::Ray_3 ray(P(from), P(view == e_PAxis_Persp ? c : V3(c.x, c.y, 0)));
        const auto hit = tt.first_intersection(ray);
        hits += hit ? 1 : 0;
        benchmark::DoNotOptimize(near);
    }
    st.counters["hit"] = i ? double(hits) / i : 0;
}
#endif

struct Case {
    int faces;
    int view;
    const char* tag;
    size_t perCurve;
};
constexpr Case kCases[] = {
    {10000, e_PAxis_Back, "Axis", 100},       {100000, e_PAxis_Back, "Axis", 100},
    {1000000, e_PAxis_Back, "Axis", 100},     {10000, e_PAxis_Persp, "Persp", 100},
    {100000, e_PAxis_Persp, "Persp", 100},    {1000000, e_PAxis_Persp, "Persp", 100},
    {10000, e_PAxis_Back, "LinesAxis", 1},    {100000, e_PAxis_Back, "LinesAxis", 1},
    {1000000, e_PAxis_Back, "LinesAxis", 1},  {10000, e_PAxis_Persp, "LinesPersp", 1},
    {100000, e_PAxis_Persp, "LinesPersp", 1}, {1000000, e_PAxis_Persp, "LinesPersp", 1},
};

std::string Base(const Case& c) {
    return "BM_SnapPoint" + std::string(c.tag) + std::to_string(c.faces);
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
            RunOurs(st, c.faces, c.view, c.perCurve);
        })->Unit(benchmark::kMillisecond);
#if STAVORA_HAVE_CGAL
        benchmark::RegisterBenchmark((bases[k] + "_Cgal").c_str(), [c](benchmark::State& st) {
            RunCgal(st, c.faces, c.view);
        })->Unit(benchmark::kMillisecond);
#endif
        list.push_back(benchratio::Comparison{bases[k].c_str(), "Cgal", "CGAL", kHaveCgal});
    }
    const int rc = benchratio::RunWithComparisons(argc, argv, list);
    if (rc == 0 && !kHaveCgal)
        std::printf("CGAL not found: no ratio\n");
    return rc;
}
