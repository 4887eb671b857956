// Flat surfaces: snap candidates for a cursor (loop points, then edges, then
// the face in the 3-D views only, never inside a hole), the kind masks, a
// brute-force check on random cursors, and snapping from several threads.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "foundation/Container.h"
#include "geometry/curve/FSurPick.h"
#include "geometry/surface/flat/tests/FSurEdgeTestUtil.h"
#include "tools/framework/BEvent.h"
#include "tools/framework/RecordVpt.h"
#include "view/ESurPick.h"
#include "view/Event.h"

namespace FlatSurfaceSnapTest {

namespace {

using namespace fsuretest;
using V2 = Vec2<double>;
using Picks = Container<GeomEventPick<double>>;
constexpr double kNone = ESurPick<double>::kUnsetT;
constexpr double kTh = 0.05;
constexpr int kElem = 7;
const f_SnapMask kAll = f_SnapMask_SurfCp | f_SnapMask_SurfEdg | f_SnapMask_Surf;

// A view of the world XY plane: perspective from (2, 2, 10), parallel along
// z, or the axis view "Back XY". Points of z = 0 have their own x and y as
// viewport coordinates in all three.
struct View {
    RecordVpt vp;
    BEvent ev;
    V3 cam{2, 2, 10};

    explicit View(int axis) {
        const CSys<double> world(V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 1), V3());
        const BRay3<double> camRay(cam, V3(0, 0, -1));
        vp.SetView(axis, 0.01, world, &camRay);
        ev.ChangeViewport(vp);
        ev.axis = axis;
    }
    // The cursor over (x, y, 0): its ray runs from there away from the
    // camera (along -z in the parallel and axis views).
    void Cursor(double x, double y) {
        const V3 o(x, y, 0);
        V3 d = ev.axis == e_PAxis_Persp ? o - cam : V3(0, 0, -1);
        d.Normalize();
        ev.eventRay = BRay3<double>(o, d);
        ev.CalcPntVpt(ev.eventVpt, o);
    }
};

// What one candidate says, for comparing lists.
struct Cand {
    uint32_t mask;
    int loop, edge, pnt;
    bool hasT, face;

    bool operator==(const Cand&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Cand& c) {
    return os << "{" << std::hex << c.mask << std::dec << " " << c.loop << "," << c.edge << "," << c.pnt
              << (c.hasT ? " t" : "") << (c.face ? " face" : "") << "}";
}
Cand Pt(int l, int e, int p) {
    return {f_SnapMask_SurfCp, l, e, p, false, false};
}
Cand Edg(int l, int e) {
    return {f_SnapMask_SurfEdg, l, e, -1, true, false};
}
const Cand kFace{f_SnapMask_Surf, -1, -1, -1, false, true};

const ESurPick<double>& PickOf(const Picks& picks, int i) {
    return static_cast<const ESurPick<double>&>(*picks[i]->GPick());
}

std::vector<Cand> Cands(const Picks& picks, int from = 0) {
    std::vector<Cand> out;
    for (int i = from; i < picks.Count(); ++i) {
        const ESurPick<double>& p = PickOf(picks, i);
        EXPECT_EQ(p.ItemI(), kElem);
        out.push_back(
            {uint32_t(picks[i]->mask), p.Ih(), p.EdgI(), p.EdgPntI(), p.EdgT() != kNone, p.IsFSurfPick()});
    }
    return out;
}

class FlatSurfaceSnapTest : public ::testing::Test {
protected:
    Points<double> pts;
    std::unique_ptr<FSur> s;  // the square 0..4 with the square hole 1.5..2.5
    V3 n;

    void SetUp() override {
        AddPnts(pts, Square(0, 4));
        AddPnts(pts, Square(1.5, 2.5));
        s = LoopSurf(pts, {LineLoop(pts, {0, 1, 2, 3}), LineLoop(pts, {4, 5, 6, 7})}, e_CwAcw_Acw, kElem);
        ASSERT_TRUE(s->CalcSurfNorm(n));
    }
    std::vector<Cand> Snap(View& v, double x, double y, f_SnapMask mask) {
        v.Cursor(x, y);
        Picks picks;
        const Interval r = s->CalcSnap(picks, v.ev, mask, kElem, kTh);
        EXPECT_EQ(r, Interval(0, picks.Count()));
        // Every candidate carries its point's viewport distance, its
        // position on the surface and the surface normal.
        for (int i = 0; i < picks.Count(); ++i) {
            const GeomEventPick<double>& g = *picks[i];
            EXPECT_LE(g.dist, kTh);
            EXPECT_NEAR(g.dist, V2(g.p.x, g.p.y).Dist(V2(x, y)), 1e-12);
            EXPECT_NEAR(g.p.z, 0, 1e-12);
            segtest::ExpectNear(g.second, n, 0);
            const ESurPick<double>& p = PickOf(picks, i);
            if (p.IsSurfEdgPntI())
                segtest::ExpectNear(
                    g.p, s->PC(s->EdgPT(EdgTopo{kElem, p.Ih(), p.EdgI()}, p.EdgPntI())).CalcCp(), 0);
            if (p.IsSurfEdgT())
                segtest::ExpectNear(g.p, segtest::At(*s->EdgSeg(EdgTopo{kElem, p.Ih(), p.EdgI()}), p.EdgT()),
                                    1e-9);
            if (p.IsFSurfPick()) {
                const auto& f = static_cast<const FSurPick<double>&>(p);
                EXPECT_TRUE(f.IsSurfFoot());
                segtest::ExpectNear(f.foot, V3(x, y, 0), 1e-9);
                segtest::ExpectNear(g.p, f.foot, 0);
            }
        }
        return Cands(picks);
    }
};

TEST_F(FlatSurfaceSnapTest, CursorCasesInThePerspectiveView) {
    struct Case {
        const char* name;
        double x, y;
        std::vector<Cand> want;
    };
    const Case cases[] = {
        {"inside the face", 3.5, 0.6, {kFace}},
        {"near a corner: point, then both edges", 3.99, 3.98, {Pt(0, 2, 0), Edg(0, 1), Edg(0, 2)}},
        {"near an edge", 0.02, 1.0, {Edg(0, 3)}},
        {"inside the hole", 2.0, 2.0, {}},
        {"near the hole's edge, inside it", 2.0, 1.52, {Edg(1, 0)}},
        {"near the hole's corner, outside it", 2.52, 1.49, {Pt(1, 1, 0), Edg(1, 0), Edg(1, 1)}},
        {"outside the face", 5.0, 1.0, {}},
    };
    View v(e_PAxis_Persp);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Snap(v, c.x, c.y, kAll), c.want);
    }
}

TEST_F(FlatSurfaceSnapTest, MasksNearACorner) {
    struct Case {
        f_SnapMask mask;
        std::vector<Cand> want;
    };
    // The face comes only when no point or edge was offered, so the face
    // bit alone offers it even next to a corner.
    const Case cases[] = {
        {f_SnapMask_SurfCp, {Pt(0, 2, 0)}},
        {f_SnapMask_SurfEdg, {Edg(0, 1), Edg(0, 2)}},
        {f_SnapMask_Surf, {kFace}},
        {f_SnapMask_SurfCp | f_SnapMask_Surf, {Pt(0, 2, 0)}},
        {f_SnapMask_SurfEdg | f_SnapMask_Surf, {Edg(0, 1), Edg(0, 2)}},
        {f_SnapMask_NurbsSurf | f_SnapMask_CurCp | f_SnapMask_CurSeg | f_SnapMask_Cur, {}},
        {f_SnapMask_None, {}},
    };
    View v(e_PAxis_Persp);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << uint32_t(c.mask));
        EXPECT_EQ(Snap(v, 3.99, 3.98, c.mask), c.want);
    }
}

TEST_F(FlatSurfaceSnapTest, FaceOnlyInTheThreeDViews) {
    View par(e_PAxis_3D);
    EXPECT_EQ(Snap(par, 3.5, 0.6, kAll), std::vector<Cand>{kFace});
    EXPECT_EQ(Snap(par, 2.0, 2.0, kAll), std::vector<Cand>{});
    View axis(e_PAxis_Back);
    EXPECT_EQ(Snap(axis, 3.5, 0.6, kAll), std::vector<Cand>{});
    EXPECT_EQ(Snap(axis, 3.5, 0.6, f_SnapMask_Surf), std::vector<Cand>{});
    EXPECT_EQ(Snap(axis, 3.99, 3.98, kAll), (std::vector<Cand>{Pt(0, 2, 0), Edg(0, 1), Edg(0, 2)}));
    EXPECT_EQ(Snap(axis, 2.0, 1.52, kAll), std::vector<Cand>{Edg(1, 0)});
    // Before the first mouse-down there is no view to snap edges in.
    View none(e_PAxis_Persp);
    none.Cursor(2.0, 1.52);
    none.ev.axis = -1;
    Picks picks;
    s->CalcSnap(picks, none.ev, f_SnapMask_SurfEdg | f_SnapMask_Surf, kElem, kTh);
    EXPECT_EQ(picks.Count(), 0);
}

TEST_F(FlatSurfaceSnapTest, AppendsAfterEarlierCandidatesAndReportsTheRun) {
    View v(e_PAxis_Persp);
    v.Cursor(3.99, 3.98);
    Picks picks;
    picks.Add(
        v.ev.CalcGeomEventPick(new ESurPick<double>(1, -1, -1, -1, kNone), f_SnapMask_Surf, V3(), nullptr),
        1);
    EXPECT_EQ(s->CalcSnap(picks, v.ev, kAll, kElem, kTh), Interval(1, 3));
    EXPECT_EQ(Cands(picks, 1), (std::vector<Cand>{Pt(0, 2, 0), Edg(0, 1), Edg(0, 2)}));
    // Candidates already in the list are not this call's: the face comes.
    EXPECT_EQ(s->CalcSnap(picks, v.ev, f_SnapMask_Surf, kElem, kTh), Interval(4, 1));
    EXPECT_EQ(Cands(picks, 4), std::vector<Cand>{kFace});
    // The edge feet are the nearest approach to the cursor ray, a little off
    // the cursor's perpendicular feet in the perspective view.
    EXPECT_NEAR(picks[2]->dist, 0.01, 1e-4);
    EXPECT_NEAR(picks[3]->dist, 0.02, 1e-3);
}

TEST_F(FlatSurfaceSnapTest, NothingWithoutANormal) {
    // All loop points on one line: no normal, no candidate of any kind.
    const int a = AddPnts(pts, {V3(0, 0, 0), V3(2, 0, 0), V3(4, 0, 0)});
    auto flat = LoopSurf(pts, {LineLoop(pts, {a, a + 1, a + 2})}, e_CwAcw_Acw, kElem);
    View v(e_PAxis_Persp);
    v.Cursor(2.0, 0.01);
    Picks picks;
    EXPECT_EQ(flat->CalcSnap(picks, v.ev, kAll, kElem, kTh), Interval(0, 0));
    // Nor from a surface without loops.
    FSur none(&pts);
    EXPECT_EQ(none.CalcSnap(picks, v.ev, kAll, kElem, kTh), Interval(0, 0));
}

// On random cursors the candidates are those a brute-force search over the
// loop points, the edges and the region names, in that order.
TEST_F(FlatSurfaceSnapTest, RandomCursorsAgreeWithABruteForceSearch) {
    std::mt19937 rng(26);
    std::uniform_real_distribution<double> u(-0.3, 4.3);
    View v(e_PAxis_Persp);
    const std::vector<V3> corner[2] = {Square(0, 4), Square(1.5, 2.5)};
    auto segDist = [](const V2& p, const V3& a3, const V3& b3) {
        const V2 a(a3.x, a3.y), b(b3.x, b3.y);
        const V2 d = b - a;
        double t = (p - a).Dot(d) / d.Dot(d);
        t = std::clamp(t, 0.0, 1.0);
        return (a + d * t).Dist(p);
    };
    auto inside = [](const V2& p, double lo, double hi) {
        return p.x > lo && p.x < hi && p.y > lo && p.y < hi;
    };
    int checked = 0, faces = 0;
    for (int k = 0; k < 600; ++k) {
        // Near the loops more often than not.
        V2 c(u(rng), u(rng));
        if (k % 2 == 0) {
            const std::vector<V3>& sq = corner[k % 4 == 0];
            c.x = k % 3 == 0 ? sq[1].x + 0.1 * (u(rng) / 4.3 - 0.5) : c.x;
            c.y = k % 3 == 1 ? sq[2].y + 0.1 * (u(rng) / 4.3 - 0.5) : c.y;
        }
        std::vector<Cand> want;
        bool border = false;
        auto near = [&](double d) {
            border |= d > 0.8 * kTh && d < 1.25 * kTh;
            return d <= kTh;
        };
        for (int l = 0; l < 2; ++l)
            for (int e = 0; e < 4; ++e)
                if (near(V2(corner[l][e].x, corner[l][e].y).Dist(c)))
                    want.push_back(Pt(l, e, 0));
        for (int l = 0; l < 2; ++l)
            for (int e = 0; e < 4; ++e)
                if (near(segDist(c, corner[l][e], corner[l][(e + 1) % 4])))
                    want.push_back(Edg(l, e));
        if (want.empty() && inside(c, 0, 4) && !inside(c, 1.5, 2.5)) {
            want.push_back(kFace);
            ++faces;
        }
        if (border)
            continue;
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        EXPECT_EQ(Snap(v, c.x, c.y, kAll), want);
        ++checked;
    }
    EXPECT_GT(checked, 400);
    EXPECT_GT(faces, 100);
}

// The snap engine gives different elements to different threads; here four
// threads snap one surface, curved edges with cold caches included, and
// each must find what one thread finds.
TEST(FlatSurfaceSnapThreads, FourThreadsMatchOne) {
    Points<double> pts;
    AddPnts(pts, Square(0, 4));
    const int h = AddPnts(pts, {V3(1, 1, 0), V3(3, 1, 0), V3(3.2, 2.5, 0), V3(2, 3, 0), V3(1, 2.5, 0)});
    auto make = [&] {
        return LoopSurf(pts, {LineLoop(pts, {0, 1, 2, 3}), ClosedCubicLoop(pts, h)}, e_CwAcw_Acw, kElem);
    };

    struct Rec {
        std::vector<Cand> cands;
        std::vector<V3> p;
        std::vector<double> t;
        bool operator==(const Rec&) const = default;
    };
    std::vector<V2> cursors;
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(-0.2, 4.2);
    for (int k = 0; k < 300; ++k)
        cursors.emplace_back(u(rng), u(rng));
    // Cursors on the hole's curve, so that its edge is found.
    const std::unique_ptr<FSur> probe = make();
    const Seg& hole = *probe->EdgSeg(EdgTopo{kElem, 1, 0});
    for (int k = 0; k < 60; ++k) {
        const V3 q = segtest::At(hole, 3 + 5.0 * k / 60);
        cursors.emplace_back(q.x + 0.01, q.y - 0.01);
    }
    auto run = [&](const FSur& s, int axis) {
        View v(axis);
        std::vector<Rec> out;
        for (const V2& c : cursors) {
            v.Cursor(c.x, c.y);
            Picks picks;
            s.CalcSnap(picks, v.ev, kAll, kElem, kTh);
            Rec r;
            r.cands = Cands(picks);
            for (int i = 0; i < picks.Count(); ++i) {
                r.p.push_back(picks[i]->p);
                r.t.push_back(PickOf(picks, i).EdgT());
            }
            out.push_back(r);
        }
        return out;
    };
    for (int axis : {int(e_PAxis_Persp), int(e_PAxis_Back)}) {
        SCOPED_TRACE(axis);
        const std::vector<Rec> one = run(*make(), axis);
        int holeEdges = 0;
        for (const Rec& r : one)
            holeEdges += int(std::count(r.cands.begin(), r.cands.end(), Edg(1, 0)));
        EXPECT_GT(holeEdges, 30);

        const std::unique_ptr<FSur> shared = make();  // caches cold
        std::vector<std::vector<Rec>> got(4);
        std::vector<std::thread> threads;
        for (int k = 0; k < 4; ++k)
            threads.emplace_back([&, k] { got[k] = run(*shared, axis); });
        for (std::thread& t : threads)
            t.join();
        for (int k = 0; k < 4; ++k)
            EXPECT_TRUE(got[k] == one) << "thread " << k;
    }
}

}  // namespace

}  // namespace FlatSurfaceSnapTest
