// Feet of points and rays on grid surfaces: hand-made patches with known
// hits, the seed cells of the projection tree, UV at a point, random
// surfaces against a dense brute-force search, and the point search against
// its plain form (hull bounds alone).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <numbers>
#include <random>
#include <thread>
#include <vector>

#include "geometry/surface/nurbs/BezierSurface.h"
#include "geometry/surface/grid/GSurTree.h"
#include "geometry/surface/grid/GridSurfaceIterate.h"
#include "geometry/surface/nurbs/NurbsSurface.h"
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
        sur->KnotUM() = ku;
        sur->KnotVM() = kv;
        sur->NetM() = net;
        for (int u = 0; u < net.CountU(); ++u)
            for (int v = 0; v < net.CountV(); ++v)
                sur->NetM()[u][v].pnt = u * net.CountV() + v;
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
                sur->NetM()[u][v].uv = Interval(pts.uvs.Count(), 1);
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
    // After an edit in place that changes the parameters (the knots scaled,
    // then normalized) the answer follows the edited surface, not a
    // projection tree made before.
    f.sur->KnotUM().ScaleParamRange(3, 8, false);
    f.sur->AllocIso(1);
    EXPECT_NEAR(f.sur->CalcInterpPntUv(V(0.3, 0.6, 0), 0).u, 3, 1e-6);
    f.sur->NormalizeKnot();
    f.sur->AllocIso(1);
    const PntUv<double> again = f.sur->CalcInterpPntUv(V(0.7, 0.2, 0), 0);
    EXPECT_EQ(again.map, 0);
    EXPECT_NEAR(again.u, 7, 1e-6);
    EXPECT_NEAR(again.v, 2, 1e-6);
    // A corner without the map.
    f.sur->NetM()[1][1].uv = Interval();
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
    bez.KnotUM() = f.sur->knotU;
    bez.KnotVM() = f.sur->knotV;
    bez.NetM().Alloc(3, 2);
    for (int u = 0; u < 3; ++u)
        for (int v = 0; v < 2; ++v) {
            bez.NetM()[u][v].pos = f.sur->net[u][v].Pos();
            bez.NetM()[u][v].pnt = pts.AddPoint(bez.net[u][v].pos, 8);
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
    // Expected answers from this thread, then the same queries on four at
    // once, starting after an edit so that they make the span patches
    // together.
    std::vector<Foot> hits(16), feet(16);
    for (int k = 0; k < 16; ++k) {
        ASSERT_TRUE(f.sur->IterateRay(hits[k], rays[k], 1e-9));
        ASSERT_TRUE(f.sur->IteratePnt(feet[k], targets[k], Range<double>(0, 100)));
    }
    f.sur->Touch();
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

// A random rational bicubic surface (weights 0.4 to 2.5), open or closed in
// one direction, with the parameter of a share of each range.
struct RationalCase {
    bool cu, cv;
};
const RationalCase kRational[] = {{false, false}, {true, false}, {false, true}, {false, false}};

double Along(const K& k, double a) {
    return k.StartT() + a * (k.EndT() - k.StartT());
}

// Rays through a known surface point at a small angle to the surface
// (|cos| with the normal 0.03 to 0.4), from either side, also at points
// within a 500th of the range from an edge and on the edge itself: the list
// holds the point, every listed hit lies on the ray and the surface, and
// the single form gives a hit no later along the ray.
TEST(GridSurfaceIterate, ObliqueRaysAndRaysAtTheEdgesFindEveryHit) {
    std::mt19937 g(77);
    std::uniform_real_distribution<double> f01(0, 1), cosine(0.03, 0.4), turn(0, 2 * std::numbers::pi);
    int rays = 0;
    for (int s = 0; s < 32; ++s) {
        const RationalCase& c = kRational[s % 4];
        const surftest::Net n = surftest::RandomNet(g, 3, 3, c.cu, c.cv, true);
        Fixture f(n.ku, n.kv, n.rat);
        const K &ku = f.sur->knotU, &kv = f.sur->knotV;
        for (int k = 0; k < 20; ++k) {
            double a = f01(g), b = f01(g);
            if (k % 5 == 1)
                a = 0.002 * f01(g);
            if (k % 5 == 2)
                b = 1 - 0.002 * f01(g);
            if (k % 5 == 3)
                a = k % 2 ? 0.0 : 1.0;
            StaticGrid<V, 2> d;
            ASSERT_TRUE(f.sur->CalcVel(d, Along(ku, a), Along(kv, b)));
            const V q = d[0][0];
            V nrm = d[1][0].Cross(d[0][1]);
            if (nrm.Length() < 1e-6 || d[1][0].Length() < 1e-6)
                continue;  // a pole or a vanishing tangent
            nrm = nrm * (1 / nrm.Length());
            const V t1 = d[1][0] * (1 / d[1][0].Length()), t2 = nrm.Cross(t1);
            const double cs = cosine(g), sn = std::sqrt(1 - cs * cs), phi = turn(g);
            V dir = nrm * cs + (t1 * std::cos(phi) + t2 * std::sin(phi)) * sn;
            if (k % 2)
                dir = dir * -1.0;
            const double at = 3 * f01(g);
            const BRay3<double> ray(q - dir * at, dir);
            ++rays;
            SCOPED_TRACE(testing::Message() << "surface " << s << " ray " << k);
            DynamicArray<Foot> feet;
            ASSERT_TRUE(f.sur->IterateRay25(feet, ray, 1e-9));
            double nearQ = IterMax<double>();
            for (int m = 0; m < feet.Count(); ++m) {
                EXPECT_LT(ray.Dist(feet[m].pnt), 1e-8);
                EXPECT_NEAR(feet[m].dist, ray.Dist(feet[m].pnt), 1e-15);
                EXPECT_LT(feet[m].pnt.Dist(f.At(feet[m].uv.x, feet[m].uv.y)), 1e-12);
                for (int o = 0; o < m; ++o)
                    EXPECT_GT(feet[m].pnt.Dist(feet[o].pnt), 1e-9) << "listed twice";
                nearQ = std::min(nearQ, feet[m].pnt.Dist(q));
            }
            EXPECT_LT(nearQ, 1e-7);
            Foot foot;
            ASSERT_TRUE(f.sur->IterateRay(foot, ray, 1e-9));
            EXPECT_LE(foot.dist, at + 1e-7);
            EXPECT_LT(ray.Dist(foot.pnt), 1e-8);
            EXPECT_LT(foot.pnt.Dist(ray.o + dir * foot.dist), 1e-8);
            // The first of the listed hits.
            for (int m = 0; m < feet.Count(); ++m)
                EXPECT_LE(foot.dist, (feet[m].pnt - ray.o).Dot(dir) + 1e-9);
        }
    }
    EXPECT_GT(rays, 500);
}

// Nearest feet of points around random rational surfaces, up to 1.2 off in
// each coordinate so that the distance often has several minima, against
// the nearest of a dense grid of surface points: never farther.
TEST(GridSurfaceIterate, PointFeetAreNeverFartherThanADenseSample) {
    std::mt19937 g(91);
    std::uniform_real_distribution<double> f01(0, 1), off(-1.2, 1.2);
    for (int s = 0; s < 16; ++s) {
        const RationalCase& c = kRational[s % 4];
        const surftest::Net n = surftest::RandomNet(g, 3, 3, c.cu, c.cv, true);
        Fixture f(n.ku, n.kv, n.rat);
        const K &ku = f.sur->knotU, &kv = f.sur->knotV;
        const int m = 240;
        std::vector<V> grid;
        for (int i = 0; i <= m; ++i)
            for (int j = 0; j <= m; ++j)
                grid.push_back(f.At(Along(ku, double(i) / m), Along(kv, double(j) / m)));
        for (int k = 0; k < 40; ++k) {
            const V p = f.At(Along(ku, f01(g)), Along(kv, f01(g))) + V(off(g), off(g), off(g));
            double best = IterMax<double>();
            for (const V& x : grid)
                best = std::min(best, x.Dist(p));
            Foot foot;
            ASSERT_TRUE(f.sur->IteratePnt(foot, p, Range<double>(0, 1e3))) << s << " " << k;
            EXPECT_LE(foot.dist, best + 1e-12) << s << " " << k;
            EXPECT_NEAR(foot.pnt.Dist(p), foot.dist, 1e-12);
            EXPECT_LT(foot.pnt.Dist(f.At(foot.uv.x, foot.uv.y)), 1e-12);
        }
    }
}

// A cup inside one iso cell: z = 4 u^2 - 2 u over u in [0, 1] (degree 2,
// one span, iso cells [0, 0.5] and [0.5, 1]) has its bottom at u = 0.25
// with a radius of curvature of 1/8; points above it farther than that,
// a little to either side, have two minima in the first cell, the nearer
// on their side. Plain and weighted middle rows.
TEST(GridSurfaceIterate, TwoMinimaInOneIsoCell) {
    for (double w : {1.0, 1.3, 0.8})
        for (double dx : {-0.02, -0.005, 0.005, 0.02}) {
            SCOPED_TRACE(testing::Message() << w << " " << dx);
            ObjectGrid<PntPw4<double>> net;
            net.Alloc(3, 2);
            const double x[3] = {0, 0.5, 1}, z[3] = {0, -1, 2}, wt[3] = {1, w, 1};
            for (int u = 0; u < 3; ++u)
                for (int v = 0; v < 2; ++v)
                    net[u][v].pw = Vec4<double>(V(x[u], v, z[u]) * wt[u], wt[u]);
            Fixture f(Clamped(2, {}), Clamped(1, {}), net);
            ASSERT_EQ(f.sur->isoU.Count(), 3);
            // The bottom of the cup, then a point 0.2 above it.
            double bu = 0;
            for (int i = 0; i <= 2000; ++i)
                if (f.At(i / 2000.0, 0.5).z < f.At(bu, 0.5).z)
                    bu = i / 2000.0;
            const V p = f.At(bu, 0.5) + V(dx, 0, 0.2);
            // Two minima of the distance along u inside the first cell.
            std::vector<double> d;
            for (int i = 0; i <= 2000; ++i)
                d.push_back(f.At(0.5 * i / 2000, 0.5).Dist(p));
            int minima = 0;
            for (size_t i = 1; i + 1 < d.size(); ++i)
                minima += d[i] < d[i - 1] && d[i] <= d[i + 1];
            ASSERT_EQ(minima, 2);
            const double best = *std::min_element(d.begin(), d.end());
            Foot foot;
            ASSERT_TRUE(f.sur->IteratePnt(foot, p, Range<double>(0, 10)));
            EXPECT_LE(foot.dist, best + 1e-12);
            EXPECT_NEAR(foot.uv.y, 0.5, 1e-9);
            // On the side the point leans to.
            EXPECT_EQ(foot.uv.x > bu, dx > 0);
        }
}

// A wavy height field over [0, 4]^2, bicubic over 10 x 10 with uniform
// clamped knots, heights -1 to 1, weights a_u b_v (0.5 to 2) so that x
// depends on u only and y on v only, both rising: a point over (x, y) is
// found by inverting them, which the ray test below does by tables and
// bisection. Scaled by scale and moved by shift.
struct HeightField {
    Fixture f;
    std::vector<double> xs, ys;  // x(u), y(v) at kTable + 1 even steps
    static constexpr int kTable = 2000;

    static Fixture Make(std::mt19937& g, double scale, const V& shift) {
        std::uniform_real_distribution<double> h(-1, 1), w(0.5, 2);
        constexpr int n = 10;
        double a[n], b[n];
        for (int i = 0; i < n; ++i) {
            a[i] = w(g);
            b[i] = w(g);
        }
        K k(3, false, n);
        for (int i = 4; i < n; ++i)
            k[i] = (i - 3) / double(n - 3);
        for (int i = n; i < k.Count(); ++i)
            k[i] = 1;
        ObjectGrid<PntPw4<double>> net;
        net.Alloc(n, n);
        for (int u = 0; u < n; ++u)
            for (int v = 0; v < n; ++v) {
                const double wt = a[u] * b[v];
                const V pos = V(4.0 * u / (n - 1), 4.0 * v / (n - 1), h(g)) * scale + shift;
                net[u][v].pw = Vec4<double>(pos * wt, wt);
            }
        return Fixture(k, k, net);
    }
    HeightField(std::mt19937& g, double scale = 1, const V& shift = V()) : f(Make(g, scale, shift)) {
        for (int i = 0; i <= kTable; ++i) {
            xs.push_back(f.At(double(i) / kTable, 0.5).x);
            ys.push_back(f.At(0.5, double(i) / kTable).y);
        }
    }
    // The parameter whose coordinate (x or y) is c: the table's interval,
    // then bisection.
    double Invert(double c, bool inX) const {
        const std::vector<double>& t = inX ? xs : ys;
        const size_t i = size_t(std::upper_bound(t.begin(), t.end(), c) - t.begin());
        double lo = double(std::clamp<size_t>(i, 1, t.size() - 1) - 1) / kTable, hi = lo + 1.0 / kTable;
        for (int it = 0; it < 44; ++it) {
            const double m = (lo + hi) / 2;
            const double at = inX ? f.At(m, 0.5).x : f.At(0.5, m).y;
            (at < c ? lo : hi) = m;
        }
        return (lo + hi) / 2;
    }
    // How far the line point at t lies above the surface, on the domain.
    bool Above(double& gap, const BRay3<double>& r, double t, bool exact) const {
        const V q = r.o + r.d * t;
        if (q.x < xs.front() || q.x > xs.back() || q.y < ys.front() || q.y > ys.back())
            return false;
        double u, v;
        if (exact) {
            u = Invert(q.x, true);
            v = Invert(q.y, false);
        } else {
            // Linear in the tables: close enough to find where the sign changes.
            const auto lin = [](const std::vector<double>& tab, double c) {
                const size_t i = std::clamp<size_t>(
                    size_t(std::upper_bound(tab.begin(), tab.end(), c) - tab.begin()), 1, tab.size() - 1);
                const double s = (c - tab[i - 1]) / (tab[i] - tab[i - 1]);
                return (double(i - 1) + s) / kTable;
            };
            u = lin(xs, q.x);
            v = lin(ys, q.y);
        }
        gap = q.z - f.At(u, v).z;
        return true;
    }
};

// Shallow lines across the wavy field, rational and at several scales and
// places (far from the origin too), cross it several times: the list holds
// one hit at every root of the height above the surface along the line
// (found by sampling and bisection on the field's own graph), and none
// elsewhere; the single form answers the first along the ray.
TEST(GridSurfaceIterate, ShallowRaysListEveryCrossingOfAWavyField) {
    struct Row {
        double scale;
        V shift;
    };
    const Row rows[] = {{1, V()}, {1e-3, V(0.5, -0.5, 0.1)}, {1e4, V(1e5, -2e5, 3e4)}, {1, V(1e4, 1e4, 1e4)}};
    std::mt19937 g(2024);
    std::uniform_real_distribution<double> f01(0, 1), slope(-0.12, 0.12), turn(0, 2 * std::numbers::pi);
    int multi = 0, checked = 0;
    for (const Row& row : rows)
        for (int s = 0; s < 3; ++s) {
            HeightField hf(g, row.scale, row.shift);
            for (int k = 0; k < 12; ++k) {
                const double phi = turn(g);
                V d(std::cos(phi), std::sin(phi), slope(g));
                d = d * (1 / d.Length());
                const V mid = V(1 + 2 * f01(g), 1 + 2 * f01(g), 0.6 * f01(g) - 0.3) * row.scale + row.shift;
                const BRay3<double> ray(mid - d * (4 * row.scale * f01(g)), d);
                // Sign changes of the height along the line over the domain.
                const double span = 8 * row.scale;
                const int steps = 4000;
                std::vector<double> ts, gaps;
                std::vector<bool> on;
                for (int i = 0; i <= steps; ++i) {
                    ts.push_back(-span + 2 * span * i / steps);
                    double gap = 0;
                    on.push_back(hf.Above(gap, ray, ts.back(), false));
                    gaps.push_back(gap);
                }
                std::vector<double> roots;
                bool tangent = false;
                for (int i = 1; i <= steps; ++i) {
                    if (!on[i] || !on[i - 1])
                        continue;
                    // A dip towards the field without a crossing may hide two.
                    if (i + 1 <= steps && on[i + 1] && (gaps[i - 1] > 0) == (gaps[i] > 0) &&
                        (gaps[i] > 0) == (gaps[i + 1] > 0) && std::abs(gaps[i]) < std::abs(gaps[i - 1]) &&
                        std::abs(gaps[i]) <= std::abs(gaps[i + 1]) && std::abs(gaps[i]) < 2e-3 * row.scale)
                        tangent = true;
                    if ((gaps[i] > 0) == (gaps[i - 1] > 0))
                        continue;
                    double lo = ts[i - 1], hi = ts[i];
                    const bool upLo = gaps[i - 1] > 0;
                    for (int it = 0; it < 48; ++it) {
                        const double m = (lo + hi) / 2;
                        double gm;
                        ASSERT_TRUE(hf.Above(gm, ray, m, true));
                        ((gm > 0) == upLo ? lo : hi) = m;
                    }
                    roots.push_back((lo + hi) / 2);
                }
                // A line nearly touching the field may cross twice within one step.
                if (tangent)
                    continue;
                ++checked;
                multi += roots.size() > 1;
                SCOPED_TRACE(testing::Message() << "scale " << row.scale << " surface " << s << " ray " << k);
                DynamicArray<Foot> feet;
                EXPECT_EQ(hf.f.sur->IterateRay25(feet, ray, 1e-9 * row.scale), !roots.empty());
                EXPECT_EQ(feet.Count(), int(roots.size()));
                const double near = 1e-7 * row.scale;
                for (double t : roots) {
                    const V at = ray.o + ray.d * t;
                    double best = IterMax<double>();
                    for (const Foot& ft : feet)
                        best = std::min(best, ft.pnt.Dist(at));
                    EXPECT_LT(best, near) << "a crossing at " << t << " not listed";
                }
                for (const Foot& ft : feet)
                    EXPECT_LT(ft.pnt.Dist(hf.f.At(ft.uv.x, ft.uv.y)),
                              1e-12 * (row.scale + row.shift.Length()));
                Foot first;
                ASSERT_EQ(hf.f.sur->IterateRay(first, ray, 1e-9 * row.scale), !roots.empty());
                if (!roots.empty()) {
                    EXPECT_NEAR(first.dist, *std::min_element(roots.begin(), roots.end()), near);
                }
            }
        }
    EXPECT_GT(checked, 120);
    EXPECT_GT(multi, 80);
}

// The plain damped descent: damping raised until a step goes downhill,
// however small the step; the feet's own descent stops once rounding hides
// what a refused step would gain. Started at a foot, it may not get
// measurably nearer nor move the foot by more than the rounding allows.
struct PlainFoot {
    Vec2<double> uv;
    double f;
};
PlainFoot PlainDescent(const Sur& s, Vec2<double> uv, const V& pos) {
    const Vec2<double> lo(s.knotU.StartT(), s.knotV.StartT()), hi(s.knotU.EndT(), s.knotV.EndT());
    StaticGrid<V, 3> d, e;
    EXPECT_TRUE(s.CalcAcc(d, uv.x, uv.y));
    double f = (d[0][0] - pos).LengthSq(), lambda = 0;
    for (int it = 0; it < 200; ++it) {
        const V r = d[0][0] - pos;
        double g0 = d[1][0].Dot(r), g1 = d[0][1].Dot(r);
        double a00 = d[1][0].Dot(d[1][0]) + d[2][0].Dot(r), a01 = d[1][0].Dot(d[0][1]) + d[1][1].Dot(r),
               a11 = d[0][1].Dot(d[0][1]) + d[0][2].Dot(r);
        if ((uv.x <= lo.x && g0 > 0) || (uv.x >= hi.x && g0 < 0)) {
            g0 = a01 = 0;
            a00 = 1;
        }
        if ((uv.y <= lo.y && g1 > 0) || (uv.y >= hi.y && g1 < 0)) {
            g1 = a01 = 0;
            a11 = 1;
        }
        const double scale = std::abs(a00) + std::abs(a11) + d[1][0].LengthSq() + d[0][1].LengthSq();
        bool moved = false;
        for (int tries = 0; tries < 80 && !moved; ++tries) {
            const double m00 = a00 + lambda * scale, m11 = a11 + lambda * scale, det = m00 * m11 - a01 * a01;
            if (m00 > 0 && det > 0) {
                const Vec2<double> next(std::clamp(uv.x + (-g0 * m11 + a01 * g1) / det, lo.x, hi.x),
                                        std::clamp(uv.y + (-m00 * g1 + a01 * g0) / det, lo.y, hi.y));
                EXPECT_TRUE(s.CalcAcc(e, next.x, next.y));
                const double fn = (e[0][0] - pos).LengthSq();
                if (fn <= f) {
                    moved = next.x != uv.x || next.y != uv.y;
                    uv = next;
                    d = e;
                    f = fn;
                    lambda /= 4;
                    if (!moved)
                        return {uv, f};
                    continue;
                }
            }
            lambda = lambda == 0 ? 1e-6 : lambda * 4;
        }
        if (!moved)
            break;
    }
    return {uv, f};
}

// Points over random rational nets and the wavy field, up to 1.2 off
// (several minima), at several scales and far from the origin: the plain
// descent from the foot finds no point nearer by more than rounding and
// keeps it where it is; away from the domain's edges the foot is
// orthogonal to both tangents.
TEST(GridSurfaceIterate, PointFeetAreSettledAsThePlainDescentSettles) {
    std::mt19937 g(404);
    std::uniform_real_distribution<double> f01(0, 1), off(-1.2, 1.2);
    const double scales[] = {1, 1e-4, 1e5};
    const V shifts[] = {V(), V(3e3, -1e3, 2e3)};
    int interior = 0;
    for (double sc : scales)
        for (const V& sh : shifts)
            for (int s = 0; s < 6; ++s) {
                std::unique_ptr<HeightField> hf;
                std::unique_ptr<Fixture> rnd;
                const Sur* sur;
                if (s % 2) {
                    hf = std::make_unique<HeightField>(g, sc, sh);
                    sur = hf->f.sur.get();
                } else {
                    const RationalCase& c = kRational[s / 2];
                    surftest::Net n = surftest::RandomNet(g, 3, 3, c.cu, c.cv, true);
                    for (int u = 0; u < n.rat.CountU(); ++u)
                        for (int v = 0; v < n.rat.CountV(); ++v) {
                            Vec4<double>& h = n.rat[u][v].pw;
                            h = Vec4<double>((h.Xyz() / h.w * sc + sh) * h.w, h.w);
                        }
                    rnd = std::make_unique<Fixture>(n.ku, n.kv, n.rat);
                    sur = rnd->sur.get();
                }
                const K &ku = sur->knotU, &kv = sur->knotV;
                // What rounding hides of a squared distance d^2 at this size.
                const double size = 8 * sc + sh.Length();
                const auto room = [size](double d) { return 1e-13 * size * (d + 1e-13 * size); };
                for (int k = 0; k < 20; ++k) {
                    SCOPED_TRACE(testing::Message() << "scale " << sc << " surface " << s << " point " << k);
                    V q;
                    ASSERT_TRUE(sur->CalcPnt(q, Along(ku, f01(g)), Along(kv, f01(g))));
                    const V p = q + V(off(g), off(g), off(g)) * sc;
                    Foot foot;
                    ASSERT_TRUE(sur->IteratePnt(foot, p, Range<double>(0, 1e3 * sc)));
                    const PlainFoot plain = PlainDescent(*sur, foot.uv, p);
                    EXPECT_GE(plain.f, foot.dist * foot.dist - room(foot.dist));
                    V at;
                    ASSERT_TRUE(sur->CalcPnt(at, plain.uv.x, plain.uv.y));
                    // Both settle where rounding hides f's change: within
                    // the square root of what it hides.
                    EXPECT_LT(at.Dist(foot.pnt), 1e-9 * sc + 4 * std::sqrt(room(foot.dist)));
                    const double margin = 1e-6;
                    if (foot.uv.x - ku.StartT() < margin || ku.EndT() - foot.uv.x < margin ||
                        foot.uv.y - kv.StartT() < margin || kv.EndT() - foot.uv.y < margin)
                        continue;
                    StaticGrid<V, 2> d;
                    ASSERT_TRUE(sur->CalcVel(d, foot.uv.x, foot.uv.y));
                    const V r = p - foot.pnt;
                    if (r.Length() < 1e-6 * sc)
                        continue;
                    ++interior;
                    EXPECT_LT(std::abs(r.Dot(d[1][0])), 1e-6 * r.Length() * d[1][0].Length());
                    EXPECT_LT(std::abs(r.Dot(d[0][1])), 1e-6 * r.Length() * d[0][1].Length());
                }
            }
    EXPECT_GT(interior, 300);
}

// The feet read the span patches from a table kept for the surface's
// revision; after every edit of the net (a point moved and reweighted, the
// whole net), of the knots (an inner knot moved, a count that no longer
// fits, then one that does) they answer bit for bit as a new surface made
// from the same knots and net, whose patches are made for the query.
TEST(GridSurfaceIterate, FeetFollowEveryEditAsAFreshSurface) {
    std::mt19937 g(313);
    std::uniform_real_distribution<double> f01(0, 1), off(-1.2, 1.2), w(0.4, 2.5);
    const auto same = [](const Foot& a, const Foot& b) {
        return a.uv == b.uv && a.dist == b.dist && a.pnt == b.pnt;
    };
    int compared = 0;
    for (int s = 0; s < 8; ++s) {
        const RationalCase& c = kRational[s % 4];
        const surftest::Net n = surftest::RandomNet(g, 3, 3, c.cu, c.cv, true);
        Fixture f(n.ku, n.kv, n.rat);
        for (int edit = 0; edit < 6; ++edit) {
            SCOPED_TRACE(testing::Message() << "surface " << s << " edit " << edit);
            Sur& sur = *f.sur;
            const int nu = sur.CountU(), nv = sur.CountV();
            if (edit == 1) {
                const double wt = w(g);
                sur.NetM()[int(g() % nu)][int(g() % nv)].pw =
                    Vec4<double>(V(off(g), off(g), 3 * off(g)) * wt, wt);
            } else if (edit == 2) {
                sur.NetM() = surftest::RandomNet(g, 3, 3, false, false, true).rat;
                sur.KnotUM() = surftest::RandomKnot(g, 3, sur.CountU(), false);
                sur.KnotVM() = surftest::RandomKnot(g, 3, sur.CountV(), false);
            } else if (edit == 3 && !sur.knotU.IsClosedKnot() && sur.knotU.Count() > 9) {
                K& k = sur.KnotUM();
                k[4] = (k[3] + k[5]) / 2;
            } else if (edit == 4) {
                sur.KnotVM() = K(3, false, sur.CountV() - 1);  // one knot short
            } else if (edit == 5) {
                sur.KnotVM() = surftest::RandomKnot(g, 3, sur.CountV(), false);
            }
            Fixture fresh(sur.knotU, sur.knotV, sur.net);
            const bool fits = sur.IsKnotCountValid();
            for (int k = 0; k < 6; ++k) {
                const V p = V(2 * f01(g), 2 * f01(g), off(g)) + V(off(g), off(g), off(g));
                Foot a, b;
                const bool fa = sur.IteratePnt(a, p, Range<double>(0, 1e3));
                ASSERT_EQ(fa, fresh.sur->IteratePnt(b, p, Range<double>(0, 1e3)));
                EXPECT_TRUE(same(a, b));
                if (!fits) {
                    EXPECT_FALSE(fa);
                }
                V d(off(g), off(g), -1);
                const BRay3<double> ray(p + V(0, 0, 4), d * (1 / d.Length()));
                ASSERT_EQ(sur.IterateRay(a, ray, 1e-9), fresh.sur->IterateRay(b, ray, 1e-9));
                EXPECT_TRUE(same(a, b));
                DynamicArray<Foot> ha, hb;
                sur.IterateRay25(ha, ray, 1e-9);
                fresh.sur->IterateRay25(hb, ray, 1e-9);
                ASSERT_EQ(ha.Count(), hb.Count());
                for (int m = 0; m < ha.Count(); ++m)
                    EXPECT_TRUE(same(ha[m], hb[m]));
                compared += fa;
            }
        }
    }
    EXPECT_GT(compared, 150);
}

}  // namespace

// The point search with the convex bound against the plain one (hull bounds
// alone) over random nets of degrees 1 to 3 each way, plain (where the bound
// applies) and weighted (where it must change nothing, to the bit), open or
// closed, some with double inner knots, at sizes from 1e-6 to 1e6 and far
// from the origin, for points on the surface, near it and up to 1.2 sizes
// off (several minima): the same foot within the search's accuracy, nearly
// always within rounding.
TEST(GridSurfaceIterate, ConvexBoundKeepsThePlainSearchsFeet) {
    std::mt19937 g(77);
    std::uniform_real_distribution<double> t(0, 1), unit(-1, 1);
    const double scales[] = {1e-6, 1.0, 1e6};
    const double shifts[] = {0.0, 1e5};
    const double offs[] = {0.0, 0.05, 0.4, 1.2};
    int compared = 0, bitSame = 0, close = 0;
    for (int trial = 0; trial < 96; ++trial) {
        const bool rational = trial % 4 == 3, cu = trial % 5 == 1, cv = trial % 7 == 2;
        const int p = 1 + int(g() % 3), q = 1 + int(g() % 3);
        const double scale = scales[trial % 3], shift = shifts[(trial / 3) % 2] * scale;
        surftest::Net n = surftest::RandomNet(g, p, q, cu, cv, rational);
        for (int u = 0; u < n.rat.CountU(); ++u)
            for (int v = 0; v < n.rat.CountV(); ++v) {
                Vec4<double>& h = n.rat[u][v].pw;
                const double w = h.w;
                h = Vec4<double>((h.Xyz() / w * scale + V(shift, -shift, shift)) * w, w);
            }
        Fixture f(n.ku, n.kv, n.rat);
        const K &ku = f.sur->knotU, &kv = f.sur->knotV;
        for (int k = 0; k < 12; ++k) {
            const double a = t(g), b = t(g);
            const V on = f.At(ku.StartT() + a * (ku.EndT() - ku.StartT()),
                              kv.StartT() + b * (kv.EndT() - kv.StartT()));
            const double ox = unit(g), oy = unit(g), oz = unit(g);
            const V pos = on + V(ox, oy, oz) * (offs[k % 4] * scale);
            Foot fast, plain;
            const bool hasFast =
                griditer_detail::PntSearch(fast, *f.sur, pos, Range<double>(0, 1e3 * scale), true);
            const bool hasPlain =
                griditer_detail::PntSearch(plain, *f.sur, pos, Range<double>(0, 1e3 * scale), false);
            ASSERT_EQ(hasFast, hasPlain) << trial << " " << k;
            if (!hasPlain)
                continue;
            ++compared;
            const bool same = std::memcmp(&fast.uv, &plain.uv, sizeof(fast.uv)) == 0 &&
                              std::memcmp(&fast.dist, &plain.dist, sizeof(double)) == 0;
            bitSame += same;
            if (rational) {
                EXPECT_TRUE(same) << trial << " " << k;
            }
            // Both settle to a millionth of the distance plus the surface's
            // size; nearly all agree to rounding.
            const double accuracy = 1e-6 * (plain.dist + scale);
            const double rounding = 1e-9 * (plain.dist + scale + shift);
            EXPECT_LE(fast.dist, plain.dist + accuracy) << trial << " " << k;
            EXPECT_GE(fast.dist, plain.dist - accuracy) << trial << " " << k;
            EXPECT_NEAR(fast.pnt.Dist(pos), fast.dist, rounding);
            close += std::abs(fast.dist - plain.dist) <= rounding;
        }
    }
    EXPECT_GT(compared, 1000);
    EXPECT_GT(bitSame, 0);
    EXPECT_GE(close, compared - compared / 50);
}

// The search without polishing a best point where Newton settled against
// the one that polishes every best point, over random nets of degrees 1 to
// 3 (double inner knots now and then), plain and weighted, open or closed,
// a net folded along its middle row (points above the ridge lie equally far
// from both sides), at sizes from 1e-6 to 1e6 and far from the origin, for
// points on the surface, its edges and corners, near it, far from it and
// above the ridge, with and without the convex bound: the same foot within
// rounding.
TEST(GridSurfaceIterate, SettledFeetKeepThePolishedFeet) {
    std::mt19937 g(909);
    std::uniform_real_distribution<double> t(0, 1), unit(-1, 1);
    const double scales[] = {1e-6, 1.0, 1e6};
    int compared = 0, bitSame = 0;
    for (int trial = 0; trial < 72; ++trial) {
        const bool rational = trial % 4 == 3, cu = trial % 5 == 1, cv = trial % 7 == 2, fold = trial % 3 == 1;
        const int p = 1 + int(g() % 3), q = 1 + int(g() % 3);
        const double scale = scales[trial % 3], shift = trial % 2 ? 1e5 * scale : 0.0;
        surftest::Net n = surftest::RandomNet(g, p, q, cu, cv, rational);
        const int nu = n.rat.CountU();
        for (int u = 0; u < nu; ++u)
            for (int v = 0; v < n.rat.CountV(); ++v) {
                Vec4<double>& h = n.rat[u][v].pw;
                const double w = h.w;
                V c = h.Xyz() / w;
                if (fold)
                    c = V(c.x, c.y, std::abs(u - 0.5 * (nu - 1)));
                h = Vec4<double>((c * scale + V(shift, -shift, shift)) * w, w);
            }
        Fixture f(n.ku, n.kv, n.rat);
        const K &ku = f.sur->knotU, &kv = f.sur->knotV;
        for (int k = 0; k < 12; ++k) {
            const double a = t(g), b = t(g);
            const double su = k % 6 == 1 ? double(k % 2) : a, sv = k % 6 == 2 ? 1.0 : b;
            const V on = f.At(Along(ku, su), Along(kv, k % 6 == 3 ? 0.0 : sv));
            const double ox = unit(g), oy = unit(g), oz = unit(g);
            const double offs[] = {0.0, 0.0, 0.0, 0.0, 0.05, 1.2};
            V pos = on + V(ox, oy, oz) * (offs[k % 6] * scale);
            if (fold && k % 4 == 0)  // above the ridge
                pos = f.At(Along(ku, 0.5), Along(kv, b)) + V(0, 0, (0.2 + a) * scale);
            for (const bool convex : {true, false}) {
                Foot settled, polished;
                const Range<double> range(0, 1e3 * scale);
                const bool hasSettled = griditer_detail::PntSearch(settled, *f.sur, pos, range, convex);
                const bool hasPolished =
                    griditer_detail::PntSearch(polished, *f.sur, pos, range, convex, true);
                ASSERT_EQ(hasSettled, hasPolished) << trial << " " << k;
                if (!hasPolished)
                    continue;
                ++compared;
                bitSame += std::memcmp(&settled.uv, &polished.uv, sizeof(settled.uv)) == 0;
                const double rounding = 1e-9 * (polished.dist + scale + shift);
                EXPECT_NEAR(settled.dist, polished.dist, rounding) << trial << " " << k;
                EXPECT_LE(settled.pnt.Dist(polished.pnt), 1e-6 * (polished.dist + scale))
                    << trial << " " << k;
                EXPECT_NEAR(settled.pnt.Dist(pos), settled.dist, rounding);
            }
        }
    }
    EXPECT_GT(compared, 1500);
    EXPECT_GT(bitSame, 0);
}

}  // namespace GridSurfaceIterateTest
