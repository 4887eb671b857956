// The narrowing grid search over two-parameter functors, and the point and
// ray feet on an analytic surface patch.

#include "geometry/surface/SurfGridSearch.h"
#include "geometry/surface/SurfIsoFunctors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <random>

#include "geometry/intersect/tests/TestPatch.h"

namespace SurfGridSearchTest {

namespace {

using V2 = Vec2<double>;
using V3 = Vec3<double>;
using Base = IterPosDistFunctor2<double>;

// A functor of scripted answers: its value is |u - tu| + |v - tv|; edges
// measure the smaller value of their two nodes, or a fixed one.
struct Script {
    double tu = 0, tv = 0;
    bool fixedEdge = false;
    double edge = 1;
    double fixedDist = -1;  // >= 0: every node has this value
    bool inRange = true;
    int calcs = 0;
    int rangeCalls = 0;
    // When set: the measure of the edge between two parameter pairs.
    std::function<double(const V2&, const V2&)> edgeOf;
};

struct ScriptF : Base {
    Script* s = nullptr;
    void Calculate(double u, double v) override {
        ++s->calcs;
        uv = V2(u, v);
        dist = s->fixedDist >= 0 ? s->fixedDist : std::abs(u - s->tu) + std::abs(v - s->tv);
    }
    double CalculateEdgDist(const Base& o) const override {
        if (s->edgeOf)
            return s->edgeOf(uv, o.uv);
        return s->fixedEdge ? s->edge : std::min(dist, o.dist);
    }
    bool IsInRange(const Base&, const Base&, const Base&, const Base&) const override {
        ++s->rangeCalls;
        return s->inRange;
    }
};

struct Grid {
    ScriptF f[25];
    explicit Grid(Script& s) {
        for (ScriptF& x : f)
            x.s = &s;
    }
    bool Run(const V2& lo, const V2& hi) { return IterPnt<double>::IterateGrid25PntMin(f, lo, hi); }
};

TEST(IterateGrid25PntMin, TiesTakeTheFirstUEdgeAndItsSecondNode) {
    // Every edge and every node equal: the first u-edge (0,0)-(1,0) wins and,
    // its nodes tied, its second node: the window becomes u[0]..u[2] x
    // v[0]..v[1]. The range test stops the search after that pass.
    Script s;
    s.fixedEdge = true;
    s.fixedDist = 1;
    s.inRange = false;
    Grid g(s);
    EXPECT_FALSE(g.Run(V2(0, 0), V2(4, 8)));
    EXPECT_EQ(s.calcs, 50);
    EXPECT_EQ(s.rangeCalls, 1);
    EXPECT_EQ(g.f[0].uv, V2(0, 0));
    EXPECT_EQ(g.f[24].uv, V2(2, 2));
    EXPECT_EQ(g.f[12].uv, V2(1, 1));
}

TEST(IterateGrid25PntMin, UEdgesAreScannedColumnByColumn) {
    // Equal least measures on the u-edge of column 1, row 0 and on the
    // u-edge of column 0, row 1, and on a v-edge: column 0 is scanned first,
    // so the window centres on node (1, 1).
    Script s;
    s.fixedDist = 1;
    s.inRange = false;
    s.edgeOf = [](const V2& a, const V2& b) {
        if ((a == V2(1, 0) && b == V2(2, 0)) || (a == V2(0, 1) && b == V2(1, 1)) ||
            (a == V2(0, 0) && b == V2(0, 1)))
            return 0.5;
        return 1.0;
    };
    Grid g(s);
    EXPECT_FALSE(g.Run(V2(0, 0), V2(4, 4)));
    EXPECT_EQ(g.f[0].uv, V2(0, 0));
    EXPECT_EQ(g.f[24].uv, V2(2, 2));
    EXPECT_EQ(g.f[12].uv, V2(1, 1));
}

TEST(IterateGrid25PntMin, TheNearerNodeOfTheEdgeCentresTheWindow) {
    struct Case {
        const char* name;
        V2 target;
        V2 lo, hi;  // the window after one pass
    };
    // Window [0, 4] x [0, 4], nodes at the integers.
    const Case cases[] = {
        {"inner node halves", V2(2, 1), V2(1, 0), V2(3, 2)},
        {"corner node quarters", V2(0, 0), V2(0, 0), V2(1, 1)},
        {"far corner", V2(4, 4), V2(3, 3), V2(4, 4)},
        {"border node", V2(4, 2), V2(3, 1), V2(4, 3)},
    };
    for (const Case& c : cases) {
        Script s;
        s.tu = c.target.x;
        s.tv = c.target.y;
        s.inRange = false;
        Grid g(s);
        EXPECT_FALSE(g.Run(V2(0, 0), V2(4, 4))) << c.name;
        EXPECT_EQ(g.f[0].uv, c.lo) << c.name;
        EXPECT_EQ(g.f[24].uv, c.hi) << c.name;
    }
}

TEST(IterateGrid25PntMin, StopsAfter64PassesWhenTheWindowNeverCollapses) {
    Script s;
    s.tu = 1e-3;
    s.tv = -2e-3;
    Grid g(s);
    EXPECT_TRUE(g.Run(V2(-1e300, -1e300), V2(1e300, 1e300)));
    EXPECT_EQ(s.rangeCalls, 64);
    EXPECT_EQ(s.calcs, 25 * 65);
    // Still far from collapsed, and narrowed towards the target.
    EXPECT_GT(g.f[24].uv.x - g.f[0].uv.x, 1e270);
    EXPECT_LT(std::abs(g.f[12].uv.x), 1e283);
}

TEST(IterateGrid25PntMin, CollapsedWindowEndsEarlyAndNaNEdgesFail) {
    Script s;
    s.tu = 0.3;
    s.tv = 0.7;
    Grid g(s);
    EXPECT_TRUE(g.Run(V2(0, 0), V2(1, 1)));
    EXPECT_LT(s.rangeCalls, 64);
    EXPECT_NEAR(g.f[12].uv.x, 0.3, 1e-14);
    EXPECT_NEAR(g.f[12].uv.y, 0.7, 1e-14);

    Script n;
    n.fixedEdge = true;
    n.edge = std::numeric_limits<double>::quiet_NaN();
    Grid h(n);
    EXPECT_FALSE(h.Run(V2(0, 0), V2(1, 1)));
    EXPECT_EQ(n.calcs, 25);
    EXPECT_EQ(n.rangeCalls, 0);
}

// The best foot over the windows of a 4 x 4 split of the patch, as the
// surface kernel will drive the searches; search (foot, lower, upper)
// answers whether a window gave a foot, and after it is taken.
template <class Search>
SurFoot<double> BestOfWindows(const Search& search) {
    SurFoot<double> best;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            SurFoot<double> f;
            if (search(f, V2(0.5 * i, 0.5 * j), V2(0.5 * i + 0.5, 0.5 * j + 0.5)) && f.dist < best.dist)
                best = f;
        }
    return best;
}

// The point foot: the range maximum is lowered to each foot taken.
SurFoot<double> PatchFoot(const TestPatch& p, const V3& target, double maxDist) {
    Range<double> range(1e-10, maxDist);
    double best = std::numeric_limits<double>::max();
    return BestOfWindows([&](SurFoot<double>& f, const V2& lo, const V2& hi) {
        if (!IterateSurfPntFnc(f, target, p, lo, hi, range) || !(f.dist < best))
            return false;
        best = range.high = f.dist;
        return true;
    });
}

// A random point of the patch: its parameters and position.
V3 RandomOnPatch(const TestPatch& p, std::mt19937& rng, double lo, double hi, V2& uv) {
    std::uniform_real_distribution<double> u(lo, hi);
    uv.x = u(rng);
    uv.y = u(rng);
    V3 on;
    p.CalcPnt(on, uv.x, uv.y);
    return on;
}

// Nearest sample of a dense grid, refined by a finer grid about it.
double BruteDist(const TestPatch& p, const V3& target, V2& uv) {
    double best = std::numeric_limits<double>::max();
    auto scan = [&](double u0, double v0, double h, int n) {
        V2 at = uv;
        for (int i = 0; i <= n; ++i)
            for (int j = 0; j <= n; ++j) {
                const double u = std::clamp(u0 + i * h, 0.0, 2.0), v = std::clamp(v0 + j * h, 0.0, 2.0);
                V3 q;
                p.CalcPnt(q, u, v);
                const double d = q.Dist(target);
                if (d < best) {
                    best = d;
                    at = V2(u, v);
                }
            }
        uv = at;
    };
    scan(0, 0, 0.01, 200);
    scan(uv.x - 0.01, uv.y - 0.01, 1e-4, 200);
    scan(uv.x - 1e-4, uv.y - 1e-4, 1e-6, 200);
    return best;
}

TEST(IterateSurfPntFnc, FootAgreesWithADenseSearchOnThePatch) {
    TestPatch p;
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> h(-0.15, 0.15);
    for (int k = 0; k < 40; ++k) {
        V2 uv;
        const V3 on = RandomOnPatch(p, rng, 0, 2, uv);
        const V3 target = on + p.Normal(uv.x, uv.y) * h(rng);
        const SurFoot<double> f = PatchFoot(p, target, 10.0);
        ASSERT_FALSE(f.IsEmpty()) << k;
        V2 buv;
        const double bd = BruteDist(p, target, buv);
        EXPECT_LE(f.dist, bd + 1e-9) << k;
        EXPECT_NEAR(f.dist, bd, 1e-7) << k;
        EXPECT_NEAR(f.uv.Dist(buv), 0, 1e-3) << k;
        V3 q;
        p.CalcPnt(q, f.uv.x, f.uv.y);
        EXPECT_EQ(q, f.pnt);
        EXPECT_DOUBLE_EQ(f.dist, target.Dist(f.pnt));
    }
}

TEST(IterateSurfPntFnc, RangeBeyondReachFailsButFillsTheFoot) {
    TestPatch p;
    const V3 target(1, 1, 5);
    Range<double> range(0, 0.5);  // the patch is about 5 away
    SurFoot<double> f;
    EXPECT_FALSE(IterateSurfPntFnc(f, target, p, V2(0, 0), V2(2, 2), range));
    EXPECT_FALSE(f.IsEmpty());
    V3 q;
    p.CalcPnt(q, f.uv.x, f.uv.y);
    EXPECT_EQ(q, f.pnt);
    // A window farther than the range minimum can reach also fails.
    Range<double> near(100, 200);
    EXPECT_FALSE(IterateSurfPntFnc(f, target, p, V2(0, 0), V2(2, 2), near));
}

TEST(IterateSurfRayFnc, RayThroughThePatchFindsItsCrossing) {
    TestPatch p;
    std::mt19937 rng(9);
    std::uniform_real_distribution<double> d(-0.4, 0.4);
    for (int k = 0; k < 30; ++k) {
        V2 uv;
        const V3 on = RandomOnPatch(p, rng, 0.2, 1.8, uv);
        BRay3<double> ray;
        ray.d = V3(d(rng), d(rng), -1).Normalized();
        ray.o = on - ray.d * 3.0;
        const SurFoot<double> best = BestOfWindows([&](SurFoot<double>& f, const V2& lo, const V2& hi) {
            return IterateSurfRayFnc(f, ray, p, lo, hi, 0.1);
        });
        ASSERT_FALSE(best.IsEmpty()) << k;
        EXPECT_LT(best.dist, 1e-9) << k;
        EXPECT_LT(best.pnt.Dist(on), 1e-6) << k;
    }
    // A ray that passes far above the patch is out of reach.
    BRay3<double> ray;
    ray.o = V3(0, 0, 10);
    ray.d = V3(1, 0, 0);
    SurFoot<double> f;
    EXPECT_FALSE(IterateSurfRayFnc(f, ray, p, V2(0, 0), V2(2, 2), 1.0));
}

// The five-point search over an iso curve of the patch, against samples of
// the same curve.
template <class F>
double IsoSearch(F proto, double& t) {
    F f[5] = {proto, proto, proto, proto, proto};
    if (!IterPnt<double>::Iterate5PntMin(f, 0.0, 2.0))
        return -1;
    t = f[2].t;
    return f[2].val;
}

TEST(SurfIsoFunctors, FiveSampleSearchFindsTheNearestIsoPoint) {
    TestPatch p;
    std::mt19937 rng(13);
    std::uniform_real_distribution<double> u(0.2, 1.8), d(-0.3, 0.3);
    for (int k = 0; k < 20; ++k) {
        const double iso = u(rng), at = u(rng);
        const bool isoU = k % 2 == 0;
        V3 on;
        if (isoU)
            p.CalcPnt(on, iso, at);
        else
            p.CalcPnt(on, at, iso);
        // A ray through the iso curve's point at 'at'.
        BRay3<double> ray;
        ray.d = V3(d(rng), d(rng), -1);
        ray.o = on - ray.d * 2.0;
        double t = -1;
        const double v = isoU ? IsoSearch(NSurfIsoURayDistF<double, TestPatch>(p, ray, iso, 0.5), t)
                              : IsoSearch(NSurfIsoVRayDistF<double, TestPatch>(p, ray, iso, 0.5), t);
        EXPECT_NEAR(v, 0, 1e-9) << k;
        EXPECT_NEAR(t, at, 1e-6) << k;
        // A target above the point, seen from the top (x and y): distance 0.
        const V3 target = on + V3(0, 0, 3);
        const double w =
            isoU ? IsoSearch(NSurfIsoUPntDistAxisF<double, TestPatch>(p, target, e_PAxis_Back, iso, 0.5), t)
                 : IsoSearch(NSurfIsoVPntDistAxisF<double, TestPatch>(p, target, e_PAxis_Back, iso, 0.5), t);
        EXPECT_NEAR(w, 0, 1e-9) << k;
        EXPECT_NEAR(t, at, 1e-6) << k;
    }
}

TEST(SurfIsoFunctors, RangeTestsAndAxesOutsideTheViews) {
    TestPatch p;
    BRay3<double> far;
    far.o = V3(0, 0, 50);
    far.d = V3(1, 0, 0);
    double t = -1;
    EXPECT_EQ(IsoSearch(NSurfIsoURayDistF<double, TestPatch>(p, far, 1.0, 1.0), t), -1);
    // Two coinciding positions make a sphere of radius 0: the test reduces to
    // the distance of that point.
    NSurfIsoURayDistF<double, TestPatch> a(p, far, 1.0, 100.0), b = a;
    a.Refresh(0.5);
    b.Refresh(0.5);
    EXPECT_TRUE(a.IsInRange(b));
    a.maxDist = far.Dist(a.pnt) - 1e-9;
    EXPECT_FALSE(a.IsInRange(b));

    const V3 target(1, 1, 0);
    NSurfIsoUPntDistAxisF<double, TestPatch> persp(p, target, e_PAxis_Persp, 1.0, 10.0);
    persp.Refresh(0.5);
    EXPECT_FALSE(persp.valid);
    EXPECT_FALSE(persp.IsInRange(persp));
    EXPECT_EQ(IsoSearch(persp, t), -1);
    // The front view reads x and y as well, the right view z and y.
    NSurfIsoUPntDistAxisF<double, TestPatch> right(p, target, e_PAxis_Right, 1.0, 10.0);
    EXPECT_EQ(right.xi, 2);
    EXPECT_EQ(right.yi, 1);
}

}  // namespace

}  // namespace SurfGridSearchTest
