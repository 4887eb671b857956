// The knife against the input: faces cut by walls standing on the blade
// lines along the UCS normal, pieces whose areas sum to what they replace
// and whose new corners lie on a blade plane; touching faces, a blade along
// an edge or through a shared corner, one that misses, parallel blades in
// their order, a box cut through its whole height from knife points far
// above it; curves cut where the blades cross them; random lines in random
// frames, tiny to huge. A refused write removes nothing, curves included.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "geometry/loops/Curs.h"
#include "objects/gobj/GObj.h"
#include "objects/gobj/GObjGeom.h"
#include "objects/gobj/tests/GObjCoreScene.h"
#include "objects/gobj/tests/GObjFrames.h"
#include "objects/gobj/tests/GObjCurScene.h"

namespace GObjKnifeTest {

using namespace gobjtest;
using V = Vec3<double>;
using CS = CSys<double>;

constexpr double kTol = 1e-6;

// A rectangle face [x0, x1] x [y0, y1] of cs (corners shared with earlier
// points at the same place); its element index.
int Rect(CoreScene& sc, const CS& cs, double x0, double y0, double x1, double y1) {
    auto pnt = [&](double x, double y) {
        const V p = W(cs, x, y);
        for (int i = 0; i < sc.points.Count(); ++i)
            if (sc.points[i] == p)
                return i;
        return sc.AddPnt(p);
    };
    return sc.Elem({pnt(x0, y0), pnt(x1, y0), pnt(x1, y1), pnt(x0, y1)});
}

std::vector<V> Face(const CoreScene& sc, int e) {
    std::vector<V> f;
    for (int k = 0; k < sc.elements[e].Count(); ++k)
        f.push_back(sc.points[sc.elements[e][k]]);
    return f;
}

// The area of the removed faces and of the written ones.
double RemovedArea(const CoreScene& sc) {
    double a = 0;
    for (int e : sc.removed)
        a += Area(Face(sc, e));
    return a;
}
double WrittenArea(const CoreScene& sc) {
    double a = 0;
    for (const auto& f : sc.written)
        a += Area(f);
    return a;
}

// Distance of p from the nearest blade plane: through a + i s n (i from
// -count to count) holding the unit normal k.
double BladeDist(const V& p, const V& a, const V& b, const V& k, int count, double s) {
    const V n = k.Cross((a - b).Normalized()).Normalized();
    double best = 1e300;
    for (int i = -count; i <= count; ++i)
        best = std::min(best, std::fabs((p - (a + n * (i * s))).Dot(n)));
    return best;
}

// Distance of p from the border of face f (its edges).
double BorderDist(const V& p, const std::vector<V>& f) {
    double best = 1e300;
    for (size_t k = 0; k < f.size(); ++k) {
        const V& q = f[k];
        const V d = f[(k + 1) % f.size()] - q;
        const double t = std::clamp((p - q).Dot(d) / d.Dot(d), 0.0, 1.0);
        best = std::min(best, (q + d * t - p).Length());
    }
    return best;
}

struct Case {
    const char* what;
    // Faces in frame units (x0, y0, x1, y1), the knife line's ends.
    std::vector<std::vector<double>> faces;
    V a, b;
    int count;
    double spacing;
    size_t written;  // pieces written
    size_t removed;  // faces removed
};

TEST(Knife, CutsFacesIntoPiecesThatSumToThem) {
    const Case cases[] = {
        {"across one square", {{0, 0, 2, 2}}, V(-1, 0.5, 0), V(3, 1.5, 0), 0, 0, 2, 1},
        {"touching squares", {{0, 0, 2, 2}, {2, 0, 4, 2}}, V(-1, 1.2, 0), V(5, 0.4, 0), 0, 0, 4, 2},
        {"through the shared corner", {{0, 0, 2, 2}, {2, 2, 4, 4}}, V(-1, -1, 0), V(5, 5, 0), 0, 0, 4, 2},
        {"missing everything", {{0, 0, 2, 2}}, V(-1, 3, 0), V(3, 4, 0), 0, 0, 0, 0},
        // Divides nothing: the face comes back whole with the slit's corners.
        {"ending inside the face", {{0, 0, 2, 2}}, V(3, 1, 0), V(1, 1, 0), 0, 0, 1, 1},
        {"two parallel blades a side", {{0, 0, 10, 4}}, V(5, -1, 0), V(5, 5, 0), 2, 1, 6, 1},
        {"side blades under the tolerance", {{0, 0, 10, 4}}, V(5, -1, 0), V(5, 5, 0), 5, kTol / 2, 2, 1},
        {"side blades past the face", {{0, 0, 10, 4}}, V(5, -1, 0), V(5, 5, 0), 3, 4, 4, 1},
        {"a line of no length", {{0, 0, 2, 2}}, V(1, 1, 0), V(1, 1, 0), 3, 0.5, 0, 0},
    };
    for (const CS& cs : {Flat(), Oblique()})
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            CoreScene sc;
            double total = 0;
            for (const auto& f : c.faces) {
                Rect(sc, cs, f[0], f[1], f[2], f[3]);
                total += (f[2] - f[0]) * (f[3] - f[1]);
            }
            sc.Users();
            GObj o(sc);
            ASSERT_TRUE(o.AllocVolumesUV(false, false));
            Curs loops;
            // The knife points well off the faces' plane: the walls reach them anyway.
            const V a = W(cs, c.a.x, c.a.y, 7), b = W(cs, c.b.x, c.b.y, -3);
            EXPECT_TRUE(o.Knife(a, b, c.count, c.spacing, loops, kTol, cs));
            EXPECT_EQ(sc.written.size(), c.written);
            EXPECT_EQ(sc.removed.size(), c.removed);
            EXPECT_NEAR(WrittenArea(sc), RemovedArea(sc), 1e-9 * total);
            if (c.removed > 0) {
                EXPECT_NEAR(WrittenArea(sc), total, 1e-9 * total) << "every face cut";
            }
            const int blades = c.spacing >= kTol ? c.count : 0;
            for (const auto& f : sc.written) {
                EXPECT_GT(Area(f), 1e-6) << "no sliver";
                for (const V& p : f) {
                    EXPECT_NEAR(L(cs, p).z, 0, 1e-9) << "in the faces' plane";
                    double border = 1e300;
                    for (const auto& g : c.faces) {
                        const std::vector<V> q = {W(cs, g[0], g[1]), W(cs, g[2], g[1]), W(cs, g[2], g[3]),
                                                  W(cs, g[0], g[3])};
                        border = std::min(border, BorderDist(p, q));
                    }
                    const double onBlade = BladeDist(p, a, b, cs.K, blades, c.spacing);
                    EXPECT_LT(std::min(border, onBlade), 1e-9) << "a new corner lies on a blade";
                }
            }
        }
}

// Along a border edge the blade divides nothing: whatever comes back is
// the face itself.
TEST(Knife, ABladeAlongAnEdgeLeavesTheAreaWhole) {
    for (const CS& cs : {Flat(), Oblique()}) {
        CoreScene sc;
        Rect(sc, cs, 0, 0, 2, 2);
        Rect(sc, cs, 2, 0, 4, 2);
        sc.Users();
        GObj o(sc);
        ASSERT_TRUE(o.AllocVolumesUV(false, false));
        Curs loops;
        for (const double x : {0.0, 2.0}) {
            sc.written.clear();
            sc.removed.clear();
            EXPECT_TRUE(o.Knife(W(cs, x, -1), W(cs, x, 3), 0, 0, loops, kTol, cs));
            EXPECT_NEAR(WrittenArea(sc), RemovedArea(sc), 1e-9);
            for (const auto& f : sc.written)
                EXPECT_GT(Area(f), 1e-6);
            EXPECT_LE(sc.written.size(), sc.removed.size()) << "no face divided";
        }
    }
}

// A closed box cut across from knife points high above it: the top, the
// bottom and the two sides the blade crosses are each split in two through
// the whole height; the other two sides stay.
TEST(Knife, CutsABoxThroughItsWholeHeight) {
    CoreScene sc;
    sc.Box(V(0, 0, 0), V(4, 2, 3));
    sc.Users();
    GObj o(sc);
    ASSERT_TRUE(o.AllocVolumesUV(false, false));
    Curs loops;
    const CS up(V(1, 0, 0), V(0, 1, 0), V(0, 0, 1), V(0, 0, 0));
    EXPECT_TRUE(o.Knife(V(1, -5, 40), V(1.5, 7, 90), 0, 0, loops, kTol, up));
    EXPECT_EQ(sc.removed.size(), 4u);
    EXPECT_EQ(sc.written.size(), 8u);
    EXPECT_NEAR(WrittenArea(sc), RemovedArea(sc), 1e-9);
    const V a(1, -5, 0), b(1.5, 7, 0);
    for (const auto& f : sc.written)
        for (const V& p : f) {
            const double onBox = std::min({p.x, p.y, p.z, 4 - p.x, 2 - p.y, 3 - p.z});
            EXPECT_LT(std::min(std::fabs(onBox), BladeDist(p, a, b, up.K, 0, 0)), 1e-9);
        }
    // A normal not of unit length cuts the same.
    CoreScene sc2;
    sc2.Box(V(0, 0, 0), V(4, 2, 3));
    sc2.Users();
    GObj o2(sc2);
    ASSERT_TRUE(o2.AllocVolumesUV(false, false));
    CS longK = up;
    longK.K = V(0, 0, 250);
    EXPECT_TRUE(o2.Knife(V(1, -5, 40), V(1.5, 7, 90), 0, 0, loops, kTol, longK));
    EXPECT_EQ(sc2.written.size(), 8u);
    EXPECT_NEAR(WrittenArea(sc2), RemovedArea(sc2), 1e-9);
}

// Every volume is cut through its own depth: a box far above the knife
// points as well as one below them; a box the blades miss stays as it was.
TEST(Knife, EveryVolumeThroughItsOwnDepth) {
    CoreScene sc;
    sc.Box(V(0, 0, 0), V(4, 2, 1));
    sc.Box(V(0, 0, 100), V(4, 2, 101));
    sc.Box(V(20, 0, 0), V(24, 2, 1));
    sc.Users();
    GObj o(sc);
    ASSERT_TRUE(o.AllocVolumesUV(false, false));
    ASSERT_EQ(o.Geom()->vols.Count(), 3);
    Curs loops;
    const CS up(V(1, 0, 0), V(0, 1, 0), V(0, 0, 1), V(0, 0, 50));
    EXPECT_TRUE(o.Knife(V(2, -5, 50), V(2, 7, 50), 0, 0, loops, kTol, up));
    EXPECT_EQ(sc.removed.size(), 8u);
    EXPECT_EQ(sc.written.size(), 16u);
    for (int e : sc.removed)
        EXPECT_LT(e, 12) << "the third box stays";
    EXPECT_NEAR(WrittenArea(sc), RemovedArea(sc), 1e-9);
}

// A floor and a wall standing on its edge (faces touching at an angle, one
// volume): the floor is cut across, the wall from its foot to its top.
TEST(Knife, AFloorAndItsWall) {
    CoreScene sc;
    const int p0 = sc.AddPnt(V(0, 0, 0)), p1 = sc.AddPnt(V(4, 0, 0)), p2 = sc.AddPnt(V(4, 3, 0)),
              p3 = sc.AddPnt(V(0, 3, 0)), p4 = sc.AddPnt(V(4, 3, 2)), p5 = sc.AddPnt(V(0, 3, 2));
    // A corner repeated at the same place on the floor's far edge.
    const int p6 = sc.AddPnt(V(4, 3, 0));
    sc.Elem({p0, p1, p2, p6, p3});
    sc.Elem({p3, p2, p4, p5});
    sc.Users();
    GObj o(sc);
    ASSERT_TRUE(o.AllocVolumesUV(false, false));
    ASSERT_EQ(o.Geom()->vols.Count(), 1);
    Curs loops;
    const CS up(V(1, 0, 0), V(0, 1, 0), V(0, 0, 1), V());
    EXPECT_TRUE(o.Knife(V(1, -1, 9), V(3, 5, 9), 0, 0, loops, kTol, up));
    EXPECT_EQ(sc.removed.size(), 2u);
    EXPECT_EQ(sc.written.size(), 4u);
    EXPECT_NEAR(WrittenArea(sc), 12 + 8, 1e-9);
    for (const auto& f : sc.written)
        for (const V& p : f) {
            const double border = std::min({p.x, p.y, 4 - p.x, 3 - p.y, p.z, 2 - p.z});
            EXPECT_LT(std::min(std::fabs(border), BladeDist(p, V(1, -1, 9), V(3, 5, 9), up.K, 0, 0)), 1e-9);
        }
}

// Random blades across a square in random frames, tiny to huge, with side
// blades, some squares with a repeated corner: the pieces sum to the
// square, each new corner on a blade plane.
TEST(Knife, RandomBladesInRandomFrames) {
    std::mt19937 rng(124);
    std::uniform_real_distribution<double> u(0, 1);
    for (int round = 0; round < 40; ++round) {
        const double scale = std::pow(10.0, -3 + 7 * u(rng));
        const V i = V(u(rng) - 0.5, u(rng) - 0.5, u(rng) - 0.5).Normalized();
        const V k = i.Cross(V(u(rng) - 0.5, u(rng) - 0.5, u(rng) - 0.5)).Normalized();
        const CS cs(i, k.Cross(i), k, V(u(rng) - 0.5, u(rng) - 0.5, u(rng) - 0.5) * scale);
        const double side = 2 * scale;
        const V a(-0.5 * side, side * (2 * u(rng) - 0.5), 0), b(1.5 * side, side * (2 * u(rng) - 0.5), 0);
        const int count = round % 3;
        const double spacing = side * (0.05 + 0.3 * u(rng));
        SCOPED_TRACE(testing::Message() << "round " << round << " scale " << scale);
        CoreScene sc;
        const int face = Rect(sc, cs, 0, 0, side, side);
        if (round % 4 == 3) {
            // One corner repeated on a point of its own at the same place.
            const int at = int(rng() % 4);
            sc.elements.Insert(face, at + 1, sc.AddPnt(sc.points[sc.elements[face][at]]));
        }
        sc.Users();
        GObj o(sc);
        ASSERT_TRUE(o.AllocVolumesUV(false, false));
        Curs loops;
        const V wa = W(cs, a.x, a.y, scale * (u(rng) - 0.5)), wb = W(cs, b.x, b.y, scale * (u(rng) - 0.5));
        const double tol = 1e-7 * scale;
        ASSERT_TRUE(o.Knife(wa, wb, count, spacing, loops, tol, cs));
        const double total = side * side;
        EXPECT_NEAR(WrittenArea(sc), RemovedArea(sc), 1e-9 * total);
        if (!sc.removed.empty()) {
            EXPECT_NEAR(WrittenArea(sc), total, 1e-9 * total);
        }
        const std::vector<V> sq = {W(cs, 0, 0), W(cs, side, 0), W(cs, side, side), W(cs, 0, side)};
        for (const auto& f : sc.written)
            for (const V& p : f)
                EXPECT_LT(std::min(BorderDist(p, sq), BladeDist(p, wa, wb, cs.K, count, spacing)),
                          1e-9 * scale);
    }
}

// Curves are cut where a blade crosses them, seen along the UCS's
// principal axis (so knife points above the curves' plane cut the same
// when the normal is that axis); the blades are not written. Blades A-B,
// then +1 and -1, +2 and -2 spacings: a line across all five is cut at
// each, a rectangle crossed by the first blade only in two.
TEST(Knife, CutsCurvesWhereTheBladesCrossThem) {
    using namespace gobjcurtest;
    const struct {
        CS cs;
        double lift;
    } frames[] = {{Oblique(), 0}, {Flat(), 2}, {Frame(V(1e5, -3e5, 7), V(0, 1, 0)), -40}};
    for (const auto& f : frames) {
        const CS& cs = f.cs;
        CurScene sc;
        Curs layer;
        VectorArray<V, double> line;
        line.Add(At(cs, -10, 1), 4);
        line.Add(At(cs, 10, 1), 4);
        layer.AddPolyLine(line, false, -1, 4);
        AddRect(layer, cs, -1, 3, 1, 5);
        sc.Put(layer);
        GObj o(sc);
        ASSERT_TRUE(o.Alloc(true, true, false, false, false, false));
        Curs loops;
        const V lift = cs.K * f.lift;
        ASSERT_TRUE(o.Knife(At(cs, 0, -3) + lift, At(cs, 0, 8) + lift, 2, 1.5, loops, kTol, cs));
        EXPECT_EQ(sc.removed.size(), 2u);
        std::vector<double> starts;
        Curs live;
        sc.Live(live);
        for (int j = 0; j < live.CurCount(); ++j) {
            const Cur* c = live.CurAt(j);
            if (!c || c->closed)
                continue;
            const std::vector<V> s = Samples(*c, cs, 4);
            if (std::fabs(s.front().y - 1) < 1e-9 && std::fabs(s.back().y - 1) < 1e-9)
                starts.push_back(std::min(s.front().x, s.back().x));
        }
        std::sort(starts.begin(), starts.end());
        const std::vector<double> want = {-10, -3, -1.5, 0, 1.5, 3};
        ASSERT_EQ(starts.size(), want.size());
        for (size_t k = 0; k < want.size(); ++k)
            EXPECT_NEAR(starts[k], want[k], 1e-9 * (1 + cs.O.Length()));
        // The rectangle's two halves still bound its region.
        const std::vector<double> areas = RegionAreas(live, cs, kTol);
        ASSERT_EQ(areas.size(), 1u);
        EXPECT_NEAR(areas[0], 4, 1e-6);
    }
}

// A refused face write removes nothing, not even the curves cut before.
TEST(Knife, ARefusedWriteRemovesNothing) {
    CoreScene sc;
    const CS cs = Flat();
    Rect(sc, cs, 0, 0, 2, 2);
    sc.Elem({sc.AddPnt(V(-1, 3, 0)), sc.AddPnt(V(3, 3, 0))}, true);
    sc.Users();
    sc.refuse = true;
    GObj o(sc);
    ASSERT_TRUE(o.Alloc(true, false, false, false, false, true));
    ASSERT_EQ(o.Geom()->curs.CurCount(), 1);
    Curs loops;
    EXPECT_FALSE(o.Knife(V(1, -1, 0), V(1, 5, 0), 0, 0, loops, kTol, cs));
    EXPECT_TRUE(sc.removed.empty());
    sc.refuse = false;
    EXPECT_TRUE(o.Knife(V(1, -1, 0), V(1, 5, 0), 0, 0, loops, kTol, cs));
    EXPECT_EQ(sc.removed.size(), 2u) << "the face and the curve";
}

TEST(Knife, BadArgumentsAreRefused) {
    const double nan = std::nan(""), inf = std::numeric_limits<double>::infinity();
    struct Bad {
        const char* what;
        V a, b;
        int count;
        double tol;
        V k;
    };
    const Bad cases[] = {
        {"tolerance below 0", V(1, -1, 0), V(1, 3, 0), 0, -1, V(0, 0, 1)},
        {"tolerance not finite", V(1, -1, 0), V(1, 3, 0), 0, inf, V(0, 0, 1)},
        {"point not a number", V(nan, -1, 0), V(1, 3, 0), 0, kTol, V(0, 0, 1)},
        {"too many blades", V(1, -1, 0), V(1, 3, 0), GObj::kMaxKnifeBlades + 1, kTol, V(0, 0, 1)},
        {"no normal", V(1, -1, 0), V(1, 3, 0), 0, kTol, V(0, 0, 0)},
    };
    for (const Bad& c : cases) {
        SCOPED_TRACE(c.what);
        CoreScene sc;
        Rect(sc, Flat(), 0, 0, 2, 2);
        sc.Users();
        GObj o(sc);
        ASSERT_TRUE(o.AllocVolumesUV(false, false));
        Curs loops;
        CS cs = Flat();
        cs.K = c.k;
        EXPECT_FALSE(o.Knife(c.a, c.b, c.count, 0.1, loops, c.tol, cs));
        EXPECT_TRUE(sc.written.empty());
        EXPECT_TRUE(sc.removed.empty());
    }
    GObj none;
    Curs loops;
    EXPECT_FALSE(none.Knife(V(), V(1, 0, 0), 0, 0, loops, kTol, Flat()));
}

}  // namespace GObjKnifeTest
