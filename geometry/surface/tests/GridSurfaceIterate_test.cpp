// Feet of points and rays on grid surfaces: hand-made patches with known
// hits, the seed cells of the projection tree, UV at a point, and random
// surfaces against a dense brute-force search.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "geometry/surface/BezierSurface.h"
#include "geometry/surface/GSurTree.h"
#include "geometry/surface/NurbsSurface.h"
#include "geometry/surface/tests/SurfTestNets.h"

namespace GridSurfaceIterateTest {

namespace {

using V = Vec3<double>;
using Sur = NurbsSurface<double>;
using Foot = SurFoot<double>;
using K = BKnot<double>;

// A surface over a net of positions (weights 1 unless given), one store
// point per control point, iso lists made.
struct Fixture {
    Points<double> pts;
    std::unique_ptr<Sur> sur;

    Fixture(const K& ku, const K& kv, const ObjectGrid<PntPw4<double>>& net) {
        for (int i = 0; i < net.CountU() * net.CountV(); ++i)
            pts.AddPoint(V(), 16);
        sur = std::make_unique<Sur>(&pts);
        sur->knotU = ku;
        sur->knotV = kv;
        sur->net = net;
        for (int u = 0; u < net.CountU(); ++u)
            for (int v = 0; v < net.CountV(); ++v)
                sur->net[u][v].pnt = u * net.CountV() + v;
        sur->AllocIso(1);
    }
    V At(double u, double v) const {
        V p;
        EXPECT_TRUE(sur->CalcPnt(p, u, v));
        return p;
    }
};

ObjectGrid<PntPw4<double>> Net(int nu, int nv, const std::function<V(int, int)>& pos) {
    ObjectGrid<PntPw4<double>> n;
    n.Alloc(nu, nv);
    for (int u = 0; u < nu; ++u)
        for (int v = 0; v < nv; ++v)
            n[u][v].pw = Vec4<double>(pos(u, v), 1.0);
    return n;
}

K Clamped(int p, std::initializer_list<double> inner) {
    K k(p, false, p + 1 + int(inner.size()));
    int i = p + 1;
    for (double t : inner)
        k[i++] = t;
    for (; i < k.Count(); ++i)
        k[i] = 1.0;
    for (int j = 0; j <= p; ++j)
        k[j] = 0.0;
    return k;
}

// Degree 1 x 1 on [0, 1]^2, one corner raised: S(u, v) = (u, v, u v).
Fixture Bilinear() {
    return Fixture(Clamped(1, {}), Clamped(1, {}), Net(2, 2, [](int u, int v) { return V(u, v, u * v); }));
}

// Quadratic in U folding back in x (x = 4 u (1 - u), z = 2 u), linear in V
// along y: a ray along z at x = 0.5 meets it twice.
Fixture Folded() {
    return Fixture(Clamped(2, {}), Clamped(1, {}), Net(3, 2, [](int u, int v) {
                       const double x[3] = {0, 2, 0}, z[3] = {0, 1, 2};
                       return V(x[u], v, z[u]);
                   }));
}

void ExpectEmpty(const Foot& f) {
    EXPECT_EQ(f.dist, IterMax<double>());
    EXPECT_EQ(f.pnt, V());
    EXPECT_EQ(f.uv, Vec2<double>());
}

Foot Junk() {
    Foot f;
    f.uv = Vec2<double>(7, 7);
    f.dist = 3;
    f.pnt = V(9, 9, 9);
    return f;
}

TEST(GridSurfaceIterate, RayThroughBilinearMiddle) {
    Fixture f = Bilinear();
    const BRay3<double> ray(V(0.5, 0.5, 3), V(0, 0, -1));
    Foot foot;
    ASSERT_TRUE(f.sur->IterateRay(foot, ray, 1e-10));
    EXPECT_NEAR(foot.uv.x, 0.5, 1e-9);
    EXPECT_NEAR(foot.uv.y, 0.5, 1e-9);
    EXPECT_NEAR(foot.dist, 3 - 0.25, 1e-9);
    EXPECT_LT(foot.pnt.Dist(V(0.5, 0.5, 0.25)), 1e-9);
    // One cell only: one foot in the list form.
    DynamicArray<Foot> feet;
    ASSERT_TRUE(f.sur->IterateRay25(feet, ray, 1e-10));
    ASSERT_EQ(feet.Count(), 1);
    EXPECT_LT(feet[0].dist, 1e-10);  // the list keeps the distance from the line
    EXPECT_LT(feet[0].pnt.Dist(foot.pnt), 1e-9);
}

TEST(GridSurfaceIterate, RayHitsAndMisses) {
    struct Case {
        const char* what;
        bool folded;
        V o, d;
        bool hit;
        double dist, u;  // expected ray parameter and u of the single foot
        int listed;
    };
    const double lo = (1 - std::sqrt(0.5)) / 2, hi = (1 + std::sqrt(0.5)) / 2;
    const Case cases[] = {
        {"behind the origin", false, V(0.5, 0.5, -2), V(0, 0, -1), true, -2.25, 0.5, 1},
        {"oblique", false, V(0.25, -0.75, 2.1875), V(0, 0.6, -0.8), true, 2.5, 0.25, 1},
        {"misses beside the patch", false, V(1.5, 0.5, 3), V(0, 0, -1), false, 0, 0, 0},
        {"parallel above", false, V(-1, 0.5, 3), V(1, 0, 0), false, 0, 0, 0},
        {"fold from below", true, V(0.5, 0.5, -1), V(0, 0, 1), true, 2 * lo + 1, lo, 2},
        {"fold from above", true, V(0.5, 0.5, 3), V(0, 0, -1), true, 3 - 2 * hi, hi, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f = c.folded ? Folded() : Bilinear();
        const BRay3<double> ray(c.o, c.d);
        Foot foot = Junk();
        ASSERT_EQ(f.sur->IterateRay25(foot, ray, 1e-10), c.hit);
        DynamicArray<Foot> feet;
        feet.Add(Junk(), 4);  // the list is appended to, never cleared
        EXPECT_EQ(f.sur->IterateRay25(feet, ray, 1e-10), c.listed > 0);
        ASSERT_EQ(feet.Count(), 1 + c.listed);
        EXPECT_EQ(feet[0].pnt, Junk().pnt);
        if (!c.hit) {
            ExpectEmpty(foot);
            continue;
        }
        // On the surface and on the ray, at the reported ray parameter.
        EXPECT_LT(foot.pnt.Dist(f.At(foot.uv.x, foot.uv.y)), 1e-12);
        EXPECT_LT(ray.Dist(foot.pnt), 1e-9);
        EXPECT_LT(foot.pnt.Dist(c.o + c.d * foot.dist), 1e-9);
        if (c.u > 0) {
            EXPECT_NEAR(foot.dist, c.dist, 1e-9);
            EXPECT_NEAR(foot.uv.x, c.u, 1e-9);
        }
        for (int k = 1; k < feet.Count(); ++k)
            EXPECT_LT(ray.Dist(feet[k].pnt), 1e-9);
    }
}

TEST(GridSurfaceIterate, PointFootWithinRange) {
    Fixture f = Bilinear();
    // Above the middle of the flat-ish patch; the nearest point is found
    // by a dense search.
    const V p(0.3, 0.6, 1.5);
    double best = IterMax<double>();
    for (int i = 0; i <= 400; ++i)
        for (int j = 0; j <= 400; ++j)
            best = std::min(best, f.At(i / 400.0, j / 400.0).Dist(p));
    Foot foot = Junk();
    ASSERT_TRUE(f.sur->IteratePnt(foot, p, Range<double>(0, 10)));
    EXPECT_LE(foot.dist, best + 1e-12);
    EXPECT_GT(foot.dist, best - 1e-4);
    EXPECT_NEAR(foot.pnt.Dist(p), foot.dist, 1e-12);
    EXPECT_LT(foot.pnt.Dist(f.At(foot.uv.x, foot.uv.y)), 1e-12);
    // A range whose upper bound lies below the distance finds nothing and
    // leaves no point behind.
    Foot none = Junk();
    EXPECT_FALSE(f.sur->IteratePnt25(none, p, Range<double>(0, foot.dist * 0.9)));
    ExpectEmpty(none);
    // Without iso lists there are no cells.
    f.sur->isoU.Reset();
    Foot noIso = Junk();
    EXPECT_FALSE(f.sur->IteratePnt25(noIso, p, Range<double>(0, 10)));
    ExpectEmpty(noIso);
}

TEST(GridSurfaceIterate, SeedCellsQuarterEverySpanEmptyOnesIncluded) {
    struct Case {
        const char* what;
        K k;
        int cells;
        std::vector<double> widths;  // of the cells in order
    };
    const Case cases[] = {
        {"one cubic span", Clamped(3, {}), 4, {0.25, 0.25, 0.25, 0.25}},
        {"double inner knot",
         Clamped(3, {0.5, 0.5}),
         12,
         {0.125, 0.125, 0.125, 0.125, 0, 0, 0, 0, 0.125, 0.125, 0.125, 0.125}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int n = c.k.Count() - c.k.p - 1;
        Fixture f(c.k, Clamped(3, {}),
                  Net(n, 4, [](int u, int v) { return V(u, v, std::sin(u + 2.0 * v)); }));
        ObjectGrid<IterQuad<double>> q;
        IterQuad<double>::Alloc(q, *f.sur);
        ASSERT_EQ(q.CountU(), c.cells);
        ASSERT_EQ(q.CountV(), 4);
        for (int i = 0; i < q.CountU(); ++i)
            for (int j = 0; j < q.CountV(); ++j) {
                const IterQuad<double>& cell = q[i][j];
                EXPECT_NEAR(cell.uvBox.max.x - cell.uvBox.min.x, c.widths[i], 1e-15);
                EXPECT_NEAR(cell.uvBox.max.y - cell.uvBox.min.y, 0.25, 1e-15);
                // Corners anticlockwise in (u, v), inside the cell's box.
                const Box2<double>& b = cell.uvBox;
                const V want[4] = {f.At(b.min.x, b.min.y), f.At(b.max.x, b.min.y), f.At(b.max.x, b.max.y),
                                   f.At(b.min.x, b.max.y)};
                for (int k = 0; k < 4; ++k) {
                    EXPECT_LT(cell.cornPnt[k].Dist(want[k]), 1e-14);
                    for (int a = 0; a < 3; ++a) {
                        EXPECT_LE(cell.box.min[a], cell.cornPnt[k][a]);
                        EXPECT_GE(cell.box.max[a], cell.cornPnt[k][a]);
                    }
                }
            }
    }
}

// UV map 0 on the bilinear corners: (u, v) scaled by 10.
struct UvFixture : Fixture {
    UvFixture()
        : Fixture(Clamped(1, {}), Clamped(1, {}), Net(2, 2, [](int u, int v) { return V(u, v, 0); })) {
        for (int u = 0; u < 2; ++u)
            for (int v = 0; v < 2; ++v) {
                PntUv<double> e;
                e.map = 0;
                e.u = 10.0 * u;
                e.v = 10.0 * v;
                sur->net[u][v].uv = Interval(pts.uvs.Count(), 1);
                pts.uvs.Add(e, 4);
            }
        sur->RefreshBox();
    }
};

TEST(GridSurfaceIterate, UvAtPoint) {
    UvFixture f;
    const PntUv<double> at = f.sur->CalcInterpPntUv(V(0.3, 0.6, 0), 0);
    EXPECT_EQ(at.map, 0);
    EXPECT_NEAR(at.u, 3, 1e-6);
    EXPECT_NEAR(at.v, 6, 1e-6);
    // Another map is on no corner.
    EXPECT_EQ(f.sur->CalcInterpPntUv(V(0.3, 0.6, 0), 1).map, -1);
    // Far off the surface (beyond 1/1000 of the box diagonal): not found,
    // so no UV is made up.
    EXPECT_EQ(f.sur->CalcInterpPntUv(V(0.3, 0.6, 0.5), 0).map, -1);
    // A corner without the map.
    f.sur->net[1][1].uv = Interval();
    f.pts.uvs[3].map = 5;
    EXPECT_EQ(f.sur->CalcInterpPntUv(V(0.3, 0.6, 0), 0).map, -1);
}

TEST(GridSurfaceIterate, ParameterListsArePerThread) {
    DynamicArray<double>& u = GridSurface<double>::KnotTUBuffM();
    u.Add(1.0, 4);
    EXPECT_EQ(&GridSurface<double>::KnotTUBuffM_Reset(), &u);
    EXPECT_EQ(u.Count(), 0);
    EXPECT_NE(&GridSurface<double>::KnotTVBuffM(), &u);
    const DynamicArray<double>* other = nullptr;
    std::thread([&other] { other = &GridSurface<double>::KnotTUBuffM(); }).join();
    EXPECT_NE(other, &u);
}

TEST(GridSurfaceIterate, BothKindsAnswerThroughTheSurfaceSlots) {
    // The plain kind on the folded net, reached as a surface.
    Fixture f = Folded();
    Points<double> pts;
    BezierSurface<double> bez(&pts);
    bez.knotU = f.sur->knotU;
    bez.knotV = f.sur->knotV;
    bez.net.Alloc(3, 2);
    for (int u = 0; u < 3; ++u)
        for (int v = 0; v < 2; ++v) {
            bez.net[u][v].pos = f.sur->net[u][v].Pos();
            bez.net[u][v].pnt = pts.AddPoint(bez.net[u][v].pos, 8);
        }
    bez.AllocIso(1);
    const BRay3<double> ray(V(0.5, 0.5, -1), V(0, 0, 1));
    for (const Surface<double>* s :
         {static_cast<const Surface<double>*>(f.sur.get()), static_cast<const Surface<double>*>(&bez)}) {
        Foot hit, foot;
        ASSERT_TRUE(s->IterateRay(hit, ray, 1e-10));
        EXPECT_NEAR(hit.dist, 2 - std::sqrt(0.5), 1e-9);  // z = 2 u at the lower hit, from z = -1
        ASSERT_TRUE(s->IteratePnt(foot, V(1.5, 0.5, 1), Range<double>(0, 10)));
        EXPECT_NEAR(foot.uv.x, 0.5, 1e-6);  // the fold's tip at x = 1, z = 1
        EXPECT_NEAR(foot.dist, 0.5, 1e-9);
    }
}

TEST(GridSurfaceIterate, SearchesOnSeveralThreadsAgree) {
    std::mt19937 g(3);
    const surftest::Net n = surftest::RandomNet(g, 3, 3, false, false, true);
    Fixture f(n.ku, n.kv, n.rat);
    std::uniform_real_distribution<double> t(0.05, 0.95);
    std::vector<BRay3<double>> rays;
    std::vector<V> targets;
    for (int k = 0; k < 16; ++k) {
        const V q = f.At(f.sur->knotU.StartT() + t(g) * (f.sur->knotU.EndT() - f.sur->knotU.StartT()),
                         f.sur->knotV.StartT() + t(g) * (f.sur->knotV.EndT() - f.sur->knotV.StartT()));
        rays.emplace_back(q + V(0, 0, 5), V(0, 0, -1));
        targets.push_back(q + V(0.1, -0.2, 0.3));
    }
    // Expected answers from this thread, then the same queries on four at once.
    std::vector<Foot> hits(16), feet(16);
    for (int k = 0; k < 16; ++k) {
        ASSERT_TRUE(f.sur->IterateRay(hits[k], rays[k], 1e-9));
        ASSERT_TRUE(f.sur->IteratePnt(feet[k], targets[k], Range<double>(0, 100)));
    }
    std::vector<int> bad(4, 0);
    std::vector<std::thread> th;
    for (int w = 0; w < 4; ++w)
        th.emplace_back([&, w] {
            for (int rep = 0; rep < 4; ++rep)
                for (int k = 0; k < 16; ++k) {
                    Foot a, b;
                    const bool ok = f.sur->IterateRay(a, rays[k], 1e-9) &&
                                    f.sur->IteratePnt(b, targets[k], Range<double>(0, 100));
                    if (!ok || a.dist != hits[k].dist || b.dist != feet[k].dist || !(a.uv == hits[k].uv))
                        ++bad[w];
                }
        });
    for (std::thread& x : th)
        x.join();
    for (int w = 0; w < 4; ++w)
        EXPECT_EQ(bad[w], 0) << w;
}

// Random bicubic nets, plain and weighted, open and closed in one direction.
struct RandomCase {
    bool rational, cu, cv;
};
const RandomCase kRandom[] = {
    {false, false, false}, {true, false, false}, {false, true, false}, {true, false, true}};

Fixture RandomSurface(std::mt19937& g, const RandomCase& c) {
    const surftest::Net n = surftest::RandomNet(g, 3, 3, c.cu, c.cv, c.rational);
    return Fixture(n.ku, n.kv, n.rat);
}

TEST(GridSurfaceIterate, PointFeetAgreeWithDenseSearch) {
    std::mt19937 g(11);
    std::uniform_real_distribution<double> t(0, 1), off(-0.4, 0.4);
    for (const RandomCase& c : kRandom)
        for (int s = 0; s < 4; ++s) {
            Fixture f = RandomSurface(g, c);
            const K &ku = f.sur->knotU, &kv = f.sur->knotV;
            const auto U = [&](double a) { return ku.StartT() + a * (ku.EndT() - ku.StartT()); };
            const auto W = [&](double a) { return kv.StartT() + a * (kv.EndT() - kv.StartT()); };
            for (int k = 0; k < 3; ++k) {
                const V p = f.At(U(t(g)), W(t(g))) + V(off(g), off(g), off(g));
                const int n = 150;
                double best = IterMax<double>();
                for (int i = 0; i <= n; ++i)
                    for (int j = 0; j <= n; ++j)
                        best = std::min(best, f.At(U(double(i) / n), W(double(j) / n)).Dist(p));
                Foot foot;
                ASSERT_TRUE(f.sur->IteratePnt(foot, p, Range<double>(0, 1e3)));
                // Never worse than the samples, and not much better than
                // their spacing allows.
                EXPECT_LE(foot.dist, best + 1e-12);
                EXPECT_GT(foot.dist, best - 0.05);
                EXPECT_NEAR(foot.pnt.Dist(p), foot.dist, 1e-12);
                EXPECT_LT(foot.pnt.Dist(f.At(foot.uv.x, foot.uv.y)), 1e-12);
            }
        }
}

TEST(GridSurfaceIterate, RayHitsLieOnSurfaceAndRay) {
    std::mt19937 g(5);
    std::uniform_real_distribution<double> t(0.02, 0.98), dir(-1, 1);
    for (const RandomCase& c : kRandom)
        for (int s = 0; s < 4; ++s) {
            Fixture f = RandomSurface(g, c);
            const K &ku = f.sur->knotU, &kv = f.sur->knotV;
            for (int k = 0; k < 3; ++k) {
                const V q = f.At(ku.StartT() + t(g) * (ku.EndT() - ku.StartT()),
                                 kv.StartT() + t(g) * (kv.EndT() - kv.StartT()));
                V d(dir(g), dir(g), 1.5);
                d = d * (1 / d.Length());
                const double at = 4 * t(g);  // q lies at this ray parameter
                const BRay3<double> ray(q - d * at, d);
                Foot foot;
                ASSERT_TRUE(f.sur->IterateRay(foot, ray, 1e-9));
                EXPECT_LT(foot.pnt.Dist(f.At(foot.uv.x, foot.uv.y)), 1e-12);
                EXPECT_LT(ray.Dist(foot.pnt), 1e-8);
                EXPECT_LT(foot.pnt.Dist(ray.o + d * foot.dist), 1e-8);
                // The nearest hit along the ray comes no later than q.
                EXPECT_LE(foot.dist, at + 1e-8);
                DynamicArray<Foot> feet;
                ASSERT_TRUE(f.sur->IterateRay25(feet, ray, 1e-9));
                double nearQ = IterMax<double>();
                for (int m = 0; m < feet.Count(); ++m) {
                    EXPECT_LT(ray.Dist(feet[m].pnt), 1e-8);
                    nearQ = std::min(nearQ, feet[m].pnt.Dist(q));
                }
                EXPECT_LT(nearQ, 1e-6);
            }
        }
}

}  // namespace

}  // namespace GridSurfaceIterateTest
