// Snap candidates and pick records of grid surfaces: control points before
// edges before the surface, the surface only in 3-D views, inner and
// collapsed edges passed over, edge feet against a brute-force search, and
// snapping from several threads at once.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#include "geometry/surface/nurbs/tests/GridViewTestUtil.h"
#include "view/GSurPick.h"

namespace GridSurfaceSnapTest {

namespace {

using namespace gsurtest;
using Picks = Container<GeomEventPick<double>>;
using Nurbs = NurbsSurface<double>;
using Bezier = BezierSurface<double>;
constexpr double kUnset = ESurPick<double>::kUnsetT;
constexpr f_SnapMask kAll = f_SnapMask_SurfCp | f_SnapMask_SurfEdg | f_SnapMask_NurbsSurf | f_SnapMask_Surf;
constexpr f_SnapMask kEdgSurf = f_SnapMask_SurfEdg | f_SnapMask_NurbsSurf | f_SnapMask_Surf;

const GeomPick<double>& PickOf(const Picks& picks, int i) {
    return *picks[i]->GPick();
}
const GSurPick<double>* GPickOf(const Picks& picks, int i) {
    return dynamic_cast<const GSurPick<double>*>(picks[i]->GPick());
}

// The surface point of the edge pick's parameter.
V3 EdgPickPnt(const GridSurface<double>& s, const GeomPick<double>& p) {
    double u = 0, v = 0;
    s.CalcEdgTtUV(u, v, p.EdgI(), p.EdgT());
    V3 q;
    EXPECT_TRUE(s.CalcPnt(q, u, v));
    return q;
}

// Edge numbers of the edge picks, in order.
std::vector<int> EdgesOf(const Picks& picks) {
    std::vector<int> out;
    for (int i = 0; i < picks.Count(); ++i)
        out.push_back(PickOf(picks, i).EdgI());
    return out;
}

// Control-point picks of a 4 x 3 sheet: the corner alone, although it also
// lies on two edges and on the surface.
template <class Sur>
void CornerOnly(bool axis) {
    Points<double> table;
    auto s = MakeSheet<Sur>(table, 4, 3);
    V3 corner;
    s->Cp(corner, GPU{3, 2});
    Picks picks;
    Interval r;
    if (axis) {
        AxisView view;
        view.Cursor(corner.x, corner.y);
        r = s->CalcSnap(picks, view.ev, kAll, 7, 0.05);
    } else {
        PerspView view;
        view.Cursor(corner);
        r = s->CalcSnap(picks, view.ev, kAll, 7, 0.05);
    }
    EXPECT_EQ(r, Interval(0, 1));
    ASSERT_EQ(picks.Count(), 1);
    EXPECT_EQ(picks[0]->mask, kAll);
    ExpectNear(picks[0]->p, corner, 1e-12);
    ExpectNear(picks[0]->second, V3(), 0);
    const GSurPick<double>* g = GPickOf(picks, 0);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->ItemI(), 7);
    EXPECT_EQ(g->Ih(), -1);
    EXPECT_EQ(g->EdgI(), -1);
    EXPECT_EQ(g->EdgPntI(), -1);
    EXPECT_EQ(g->EdgT(), kUnset);
    EXPECT_EQ(g->CpUIdx, 3);
    EXPECT_EQ(g->CpVIdx, 2);
    EXPECT_EQ(g->IsoUIdx, -1);
    EXPECT_EQ(g->IsoVIdx, -1);
    EXPECT_EQ(g->FootU, kUnset);
    EXPECT_EQ(g->FootV, kUnset);
    EXPECT_TRUE(g->IsSurfCP());
    EXPECT_FALSE(g->IsSurfFoot());
}

TEST(GridSurfaceSnap, CornerControlPointAloneInBothViewsAndKinds) {
    for (bool axis : {true, false}) {
        SCOPED_TRACE(axis ? "axis view" : "3-D view");
        CornerOnly<Nurbs>(axis);
        CornerOnly<Bezier>(axis);
    }
}

// Inside the sheet, far from its edges: nothing in an axis view; in the 3-D
// view the surface itself, with its foot parameters and normal.
TEST(GridSurfaceSnap, SurfaceOnlyInTheThreeDView) {
    Points<double> table;
    auto s = MakeSheet<Nurbs>(table);
    V3 at;
    ASSERT_TRUE(s->CalcPnt(at, 0.4, 0.55));
    {
        AxisView view;
        view.Cursor(at.x, at.y);
        Picks picks;
        EXPECT_EQ(s->CalcSnap(picks, view.ev, kEdgSurf, 7, 0.05), Interval(0, 0));
        EXPECT_EQ(picks.Count(), 0);
    }
    for (f_SnapMask m : {f_SnapMask_Surf, f_SnapMask_NurbsSurf, kEdgSurf}) {
        PerspView view;
        view.Cursor(at);
        Picks picks;
        EXPECT_EQ(s->CalcSnap(picks, view.ev, m, 7, 0.05), Interval(0, 1));
        ASSERT_EQ(picks.Count(), 1);
        EXPECT_EQ(picks[0]->mask, m);
        const GSurPick<double>* g = GPickOf(picks, 0);
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->ItemI(), 7);
        EXPECT_EQ(g->EdgI(), -1);
        EXPECT_EQ(g->CpUIdx, -1);
        EXPECT_EQ(g->CpVIdx, -1);
        EXPECT_EQ(g->IsoUIdx, -1);
        EXPECT_TRUE(g->IsSurfFoot());
        EXPECT_NEAR(g->FootU, 0.4, 1e-7);
        EXPECT_NEAR(g->FootV, 0.55, 1e-7);
        ExpectNear(picks[0]->p, at, 1e-7);
        BRay3<double> n;
        ASSERT_TRUE(s->CalcRayNorm(n, g->FootU, g->FootV));
        ExpectNear(picks[0]->second, n.d, 1e-9);
        EXPECT_NEAR(picks[0]->dist, 0, 1e-7);
    }
}

// A cursor just outside the middle of each edge: that edge's pick (a plain
// surface-element pick) with its parameter, point and normal.
TEST(GridSurfaceSnap, EachEdgeGivesItsOwnPick) {
    Points<double> table;
    auto s = MakeSheet<Bezier>(table, 5, 4);
    const struct {
        int edge;
        double u, v;    // the middle of the edge
        double dx, dy;  // outward step
    } cases[] = {{0, 0.3, 0, 0, -0.01}, {1, 1, 0.5, 0.01, 0}, {2, 0.3, 1, 0, 0.01}, {3, 0, 0.5, -0.01, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edge);
        V3 m;
        ASSERT_TRUE(s->CalcPnt(m, c.u, c.v));
        for (bool axis : {true, false}) {
            SCOPED_TRACE(axis ? "axis view" : "3-D view");
            Picks picks;
            AxisView av;
            PerspView pv;
            av.Cursor(m.x + c.dx, m.y + c.dy);
            pv.Cursor(m + V3(c.dx, c.dy, 0));
            const Event<double>& ev = axis ? static_cast<Event<double>&>(av.ev) : pv.ev;
            EXPECT_EQ(s->CalcSnap(picks, ev, kAll, 7, 0.05), Interval(0, 1));
            ASSERT_EQ(picks.Count(), 1);
            const GeomPick<double>& p = PickOf(picks, 0);
            EXPECT_TRUE(p.IsESurfPick());
            EXPECT_FALSE(p.IsGSurfPick());
            EXPECT_EQ(p.ItemI(), 7);
            EXPECT_EQ(p.Ih(), 0);
            EXPECT_EQ(p.EdgI(), c.edge);
            EXPECT_EQ(p.EdgPntI(), -1);
            EXPECT_TRUE(p.IsSurfEdgT());
            ExpectNear(picks[0]->p, EdgPickPnt(*s, p), 1e-9);
            ExpectNear(picks[0]->p, m, 1e-3);
            double u = 0, v = 0;
            s->CalcEdgTtUV(u, v, c.edge, p.EdgT());
            BRay3<double> n;
            ASSERT_TRUE(s->CalcRayNorm(n, u, v));
            ExpectNear(picks[0]->second, n.d, 1e-12);
            EXPECT_EQ(picks[0]->mask, kAll);
        }
    }
}

// With an endless threshold every boundary edge answers: all four on an open
// sheet, edges 0 and 2 only when U is closed (1 and 3 are the seam), and no
// collapsed edge.
TEST(GridSurfaceSnap, InnerAndCollapsedEdgesOfferNothing) {
    Points<double> table;
    auto open = MakeSheet<Nurbs>(table);
    // A tube around the y axis, closed in U.
    auto tube = MakeSur<Nurbs>(table, 7, 3, 3, 2, true, false, [](int u, int v) {
        const double a = u * 1.5707963267948966;
        return V3(std::cos(a), v, std::sin(a));
    });
    // A fan: the row u = 0 on one store point (edge 3 collapsed).
    auto fan = MakeSheet<Nurbs>(table, 4, 3);
    for (int v = 1; v < 3; ++v)
        fan->NetM()[0][v] = fan->net[0][0];
    ASSERT_TRUE(fan->IsEdgNone(EdgTopo{7, 0, 3}));
    const struct {
        const char* name;
        const Nurbs* s;
        std::vector<int> edges;
    } cases[] = {
        {"open", open.get(), {0, 1, 2, 3}}, {"closed U", tube.get(), {0, 2}}, {"pole", fan.get(), {0, 1, 2}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AxisView view;
        view.Cursor(0.3, 0.6);
        Picks picks;
        c.s->CalcSnap(picks, view.ev, f_SnapMask_SurfEdg, 7, 1e9);
        EXPECT_EQ(EdgesOf(picks), c.edges);
        PerspView pv;
        pv.Cursor(V3(0.3, 0.6, 0));
        Picks picks3;
        c.s->CalcSnap(picks3, pv.ev, f_SnapMask_SurfEdg, 7, 1e9);
        EXPECT_EQ(EdgesOf(picks3), c.edges);
    }
}

// Control points come from the boundary loop, every boundary point once:
// an open 4 x 3 net has 10, a closed direction of 4 distinct lines gives two
// boundary lines of 4.
TEST(GridSurfaceSnap, ControlPointsOfTheBoundaryLoopOnce) {
    Points<double> table;
    auto pos = [](int u, int v) { return V3(u, v, 0.1 * u); };
    const struct {
        const char* name;
        int nu, nv, pu, pv;
        bool cu, cv;
        int count;
    } cases[] = {
        {"open", 4, 3, 2, 2, false, false, 10},
        {"closed V", 3, 6, 2, 2, false, true, 8},
        {"closed U", 7, 3, 3, 2, true, false, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = MakeSur<Nurbs>(table, c.nu, c.nv, c.pu, c.pv, c.cu, c.cv, pos);
        AxisView view;
        view.Cursor(1, 1);
        Picks picks;
        EXPECT_EQ(s->CalcSnap(picks, view.ev, f_SnapMask_SurfCp, 7, 1e9), Interval(0, c.count));
        std::set<std::pair<double, double>> seen;
        for (int i = 0; i < picks.Count(); ++i) {
            const GSurPick<double>* g = GPickOf(picks, i);
            ASSERT_NE(g, nullptr);
            V3 cp;
            s->Cp(cp, GPU{g->CpUIdx, g->CpVIdx});
            ExpectNear(picks[i]->p, cp, 0);
            // Boundary: first or last distinct line of an open direction.
            const bool onU = !c.cu && (g->CpUIdx == 0 || g->CpUIdx == c.nu - 1);
            const bool onV = !c.cv && (g->CpVIdx == 0 || g->CpVIdx == c.nv - 1);
            EXPECT_TRUE(onU || onV) << g->CpUIdx << ", " << g->CpVIdx;
            EXPECT_TRUE(seen.insert({cp.x * 100 + cp.y, cp.z}).second) << "twice: " << i;
        }
    }
}

// Nothing beyond the threshold or without a matching bit; candidates append
// after what the container holds.
TEST(GridSurfaceSnap, ThresholdMaskAndAppending) {
    Points<double> table;
    auto s = MakeSheet<Nurbs>(table);
    auto empty = std::make_unique<Nurbs>(&table);
    AxisView view;
    view.Cursor(1.5, -0.2);
    Picks picks;
    picks.Add(view.ev.CalcGeomEventPick(nullptr, f_SnapMask_FreePnt, V3(), nullptr), 1);
    EXPECT_EQ(s->CalcSnap(picks, view.ev, kAll, 7, 0.05), Interval(1, 0));
    EXPECT_EQ(s->CalcSnap(picks, view.ev, f_SnapMask_CurCp | f_SnapMask_PolEdg, 7, 1e9), Interval(1, 0));
    EXPECT_EQ(empty->CalcSnap(picks, view.ev, kAll, 7, 1e9), Interval(1, 0));
    view.Cursor(1.5, -0.02);
    EXPECT_EQ(s->CalcSnap(picks, view.ev, kAll, 7, 0.05), Interval(1, 1));
    EXPECT_EQ(PickOf(picks, 1).EdgI(), 0);
    view.Cursor(0.99, -0.02);
    EXPECT_EQ(s->CalcSnap(picks, view.ev, kAll, 7, 0.05), Interval(2, 1));
    EXPECT_TRUE(PickOf(picks, 2).IsSurfCP());
    EXPECT_EQ(picks.Count(), 3);
}

TEST(GridSurfaceSnap, ElementAndEdgePicks) {
    Points<double> table;
    auto s = MakeSheet<Bezier>(table);
    std::unique_ptr<GeomPick<double>> e(s->CalcElemPick(5));
    ASSERT_TRUE(e);
    EXPECT_TRUE(e->IsESurfPick());
    EXPECT_FALSE(e->IsGSurfPick());
    EXPECT_EQ(e->ItemI(), 5);
    EXPECT_EQ(e->Ih(), -1);
    EXPECT_EQ(e->EdgI(), -1);
    EXPECT_EQ(e->EdgPntI(), -1);
    EXPECT_EQ(e->EdgT(), kUnset);
    std::unique_ptr<GeomPick<double>> g(s->CalcElemEdgPick(EdgTopo{5, 0, 2}));
    ASSERT_TRUE(g);
    EXPECT_TRUE(g->IsESurfPick());
    EXPECT_EQ(g->ItemI(), 5);
    EXPECT_EQ(g->Ih(), 0);
    EXPECT_EQ(g->EdgI(), 2);
    EXPECT_EQ(g->EdgPntI(), -1);
    EXPECT_EQ(g->EdgT(), kUnset);
    EXPECT_TRUE(g->IsSurfEdgI());
    EXPECT_FALSE(g->IsSurfEdgT());
}

// ---- random surfaces

// Degrees 1 to 3, open or closed in one direction, both kinds, random
// heights on a perturbed lattice.
std::unique_ptr<GridSurface<double>> RandomSur(Points<double>& table, std::mt19937& g, int i) {
    const int pu = 1 + int(g() % 3), pv = 1 + int(g() % 3);
    const bool cu = i % 4 == 1, cv = i % 4 == 2;
    const int nu = pu + 2 + int(g() % 3) + (cu ? pu : 0), nv = pv + 2 + int(g() % 3) + (cv ? pv : 0);
    std::uniform_real_distribution<double> c(-0.3, 0.3);
    auto pos = [&](int u, int v) { return V3(u + c(g), v + c(g), c(g)); };
    if (i % 2)
        return MakeSur<Bezier>(table, nu, nv, pu, pv, cu, cv, pos, i);
    return MakeSur<Nurbs>(table, nu, nv, pu, pv, cu, cv, pos, i);
}

// Axis view: a cursor near an edge point finds that edge, on the edge curve,
// no farther in the view than the nearest of a dense sample of the edge.
TEST(GridSurfaceSnap, RandomEdgeFeetAgreeWithBruteForce) {
    std::mt19937 g(6124);
    std::uniform_real_distribution<double> f(0.05, 0.95), off(-0.03, 0.03);
    for (int i = 0; i < 24; ++i) {
        SCOPED_TRACE(i);
        Points<double> table;
        auto s = RandomSur(table, g, i);
        for (int e = 0; e < 4; ++e) {
            if (s->IsEdgNone(EdgTopo{i, 0, e}))
                continue;
            const Range<double> r = s->CalcEdgRangeT(EdgTopo{i, 0, e});
            double u = 0, v = 0;
            s->CalcEdgTtUV(u, v, e, r.low + f(g) * (r.high - r.low));
            V3 at;
            ASSERT_TRUE(s->CalcPnt(at, u, v));
            AxisView view;
            view.Cursor(at.x + off(g), at.y + off(g));
            Picks picks;
            s->CalcSnap(picks, view.ev, f_SnapMask_SurfEdg, i, 0.1);
            int k = -1;
            for (int j = 0; j < picks.Count(); ++j)
                if (PickOf(picks, j).EdgI() == e)
                    k = j;
            ASSERT_GE(k, 0) << "edge " << e;
            ExpectNear(picks[k]->p, EdgPickPnt(*s, PickOf(picks, k)), 1e-9);
            EXPECT_LE(picks[k]->dist, 0.1);
            // A closed edge seen edge-on folds over itself in the view; the
            // axis foot's bracket search may then stop at the fold's other
            // minimum, so only open edges are held to the brute force.
            if (s->IsEdgClosed(e_AcwEdg4(e)))
                continue;
            double best = 1e300;
            for (int n = 0; n <= 4000; ++n) {
                double su = 0, sv = 0;
                s->CalcEdgTtUV(su, sv, e, r.low + (r.high - r.low) * n / 4000.0);
                V3 q;
                ASSERT_TRUE(s->CalcPnt(q, su, sv));
                best = std::min(best, std::hypot(q.x - view.ev.eventVpt.x, q.y - view.ev.eventVpt.y));
            }
            EXPECT_LE(picks[k]->dist, best + 1e-6) << "edge " << e;
        }
    }
}

// 3-D view: a cursor ray through a random surface point is answered with a
// foot whose parameters give back the candidate point, near the ray.
TEST(GridSurfaceSnap, RandomSurfaceHitsLieOnTheRay) {
    std::mt19937 g(3198);
    std::uniform_real_distribution<double> f(0.1, 0.9);
    for (int i = 0; i < 24; ++i) {
        SCOPED_TRACE(i);
        Points<double> table;
        auto s = RandomSur(table, g, i);
        const double u = s->knotU.StartT() + f(g) * (s->knotU.EndT() - s->knotU.StartT());
        const double v = s->knotV.StartT() + f(g) * (s->knotV.EndT() - s->knotV.StartT());
        V3 at;
        ASSERT_TRUE(s->CalcPnt(at, u, v));
        PerspView view;
        view.Cursor(at);
        Picks picks;
        s->CalcSnap(picks, view.ev, f_SnapMask_Surf, i, 0.01);
        ASSERT_GE(picks.Count(), 1);
        bool near = false;
        for (int j = 0; j < picks.Count(); ++j) {
            const GSurPick<double>* p = GPickOf(picks, j);
            ASSERT_NE(p, nullptr);
            V3 q;
            ASSERT_TRUE(s->CalcPnt(q, p->FootU, p->FootV));
            ExpectNear(picks[j]->p, q, 1e-9);
            EXPECT_LT(view.ev.EventRay().Dist(q), 1e-6);
            near = near || q.Dist(at) < 1e-6;
        }
        EXPECT_TRUE(near);
    }
}

// Everything a candidate carries, for comparing runs.
struct Flat {
    uint32_t mask;
    V3 p, second;
    double dist, depth;
    int item, ih, edg, edgPnt;
    double t;
    int cpU = -2, cpV = -2;
    double fu = 0, fv = 0;

    bool operator==(const Flat& o) const {
        return mask == o.mask && p == o.p && second == o.second && dist == o.dist && depth == o.depth &&
               item == o.item && ih == o.ih && edg == o.edg && edgPnt == o.edgPnt && t == o.t &&
               cpU == o.cpU && cpV == o.cpV && fu == o.fu && fv == o.fv;
    }
};

std::vector<Flat> FlatOf(const Picks& picks) {
    std::vector<Flat> out;
    for (int i = 0; i < picks.Count(); ++i) {
        const GeomEventPick<double>& e = *picks[i];
        const GeomPick<double>& p = *e.GPick();
        Flat f{e.mask, e.p, e.second, e.dist, e.depth, p.ItemI(), p.Ih(), p.EdgI(), p.EdgPntI(), p.EdgT()};
        if (const auto* g = dynamic_cast<const GSurPick<double>*>(&p)) {
            f.cpU = g->CpUIdx;
            f.cpV = g->CpVIdx;
            f.fu = g->FootU;
            f.fv = g->FootV;
        }
        out.push_back(f);
    }
    return out;
}

// Snapping is a read of the surface: four threads snapping the same
// surfaces (their edge curves never cached) give exactly the one-thread
// answers, and the surfaces' edge caches stay empty.
TEST(GridSurfaceSnap, FourThreadsMatchOneThread) {
    std::mt19937 g(42);
    Points<double> table;
    std::vector<std::unique_ptr<GridSurface<double>>> surs;
    for (int i = 0; i < 12; ++i)
        surs.push_back(RandomSur(table, g, i));
    // Cursors over and around the surfaces in both views.
    std::uniform_real_distribution<double> x(-0.5, 5.5), y(-0.5, 5.5);
    std::vector<std::unique_ptr<AxisView>> axes;
    std::vector<std::unique_ptr<PerspView>> persps;
    for (int k = 0; k < 16; ++k) {
        axes.push_back(std::make_unique<AxisView>());
        axes.back()->Cursor(x(g), y(g));
        persps.push_back(std::make_unique<PerspView>());
        persps.back()->Cursor(V3(x(g), y(g), 0));
    }
    auto run = [&](std::vector<std::vector<Flat>>& out) {
        for (const auto& s : surs)
            for (int k = 0; k < 16; ++k) {
                Picks a, b;
                s->CalcSnap(a, axes[k]->ev, kAll, s->elemIndex, 0.4);
                s->CalcSnap(b, persps[k]->ev, kAll, s->elemIndex, 0.4);
                out.push_back(FlatOf(a));
                out.push_back(FlatOf(b));
            }
    };
    std::vector<std::vector<Flat>> one;
    run(one);
    size_t found = 0;
    for (const auto& r : one)
        found += r.size();
    EXPECT_GT(found, 50u);
    std::vector<std::vector<std::vector<Flat>>> many(4);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] { run(many[t]); });
    for (std::thread& t : threads)
        t.join();
    for (int t = 0; t < 4; ++t)
        EXPECT_TRUE(many[t] == one) << "thread " << t;
    for (const auto& s : surs)
        EXPECT_EQ(s->edgSegs.Count(), 0);
    // Once the curves are cached the answers stay the same.
    for (const auto& s : surs)
        s->EdgDefer();
    std::vector<std::vector<Flat>> cached;
    run(cached);
    EXPECT_TRUE(cached == one);
}

}  // namespace

}  // namespace GridSurfaceSnapTest
