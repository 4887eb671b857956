// The roof skeleton: the faces of fixed and random footprints close, tile
// the footprint (plan areas add up, every edge once each way with the
// underside), lie in their planes rising from their eaves at the slope; the
// hip, ridge and valley of the simple shapes; collinear runs, repeated
// points, flat and vertical slopes, cycle limits; and the queued search
// gives the rescanning search's faces.

#include "architecture/roofs/RoofSkeleton.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <numbers>
#include <set>
#include <utility>

#include "architecture/roofs/tests/RoofFootprints.h"

namespace RoofSkeletonTest {

using namespace roof_test;

namespace {

constexpr double kH0 = 3;  // the eaves' height

// The footprint in the top view's frame (plan x, y at world x, z; height y).
struct Roof {
    Points<double> table;
    DynamicArray<int> loop;
    CSys<double> frame;
    std::unique_ptr<RoofSkeleton> sk;
    Container<DynamicArray<int>> loops;
    bool set = false;
    int steps = 0;

    Roof(const Outline& o, double slope, RoofSkeleton::e_Search search = RoofSkeleton::kQueued,
         int limit = 10000, double tol = 1e-7, bool reversed = false)
        : sk(new RoofSkeleton(search)) {
        frame.AllocRCSysInLeft(1);
        for (const P2& p : o)
            loop.Add(table.AddPoint(Vec3<double>(p.x, kH0, p.y), 16), 16);
        if (reversed)
            loop.Reverse();
        set = sk->SetUp(table, loop, frame, slope, tol);
        if (set)
            steps = sk->Solve(limit);
        sk->ExportLoops(loops);
    }
    P2 Plan(int k) const { return P2(sk->pnts[k].pos.x, sk->pnts[k].pos.z); }
    double Height(int k) const { return sk->pnts[k].pos.y; }
};

double LoopArea(const Roof& r, const DynamicArray<int>& l) {
    double a = 0;
    for (int i = 0; i < l.Count(); ++i)
        a += r.Plan(l[i]).Cross(r.Plan(l[(i + 1) % l.Count()]));
    return a / 2;
}

// Everything a roof over the footprint must be: closed, every face
// exported, each loop anticlockwise in the plan and rising from its eave
// (its first edge) at the slope, the plan areas adding up to the
// footprint's, and with the underside (the outline walked backwards) every
// edge present once each way.
void ExpectRoof(const Roof& r, const Outline& o, double slope, const char* what) {
    SCOPED_TRACE(what);
    ASSERT_TRUE(r.set);
    ASSERT_TRUE(r.sk->IsClosed()) << r.sk->OpenSlopeCount() << " open slopes after " << r.steps << " steps";
    for (int i = 0; i < r.sk->faces.Count(); ++i) {
        if (r.sk->faces[i]->m.LengthSq() > 0) {
            EXPECT_TRUE(r.sk->faces[i]->exported) << "face " << i;
        }
    }
    Box2<double> box;
    for (const P2& p : o)
        box += p;
    const double scale = (box.max - box.min).Length();
    const double tanS = std::tan(slope);
    double sum = 0;
    std::map<std::pair<int, int>, int> edges;
    for (int i = 0; i < r.loops.Count(); ++i) {
        const DynamicArray<int>& l = *r.loops[i];
        ASSERT_GE(l.Count(), 3);
        const double a = LoopArea(r, l);
        EXPECT_GT(a, 0) << "loop " << i;
        sum += a;
        // The eave: the loop's first edge between two outline corners with a
        // length (corner points are the first of the skeleton's points).
        const int corners = r.loop.Count();
        int e = -1;
        for (int k = 0; k < l.Count() && e < 0; ++k)
            if (l[k] < corners && l[(k + 1) % l.Count()] < corners &&
                (r.Plan(l[(k + 1) % l.Count()]) - r.Plan(l[k])).Length() > 0)
                e = k;
        ASSERT_GE(e, 0) << "loop " << i << " has no eave";
        const P2 e0 = r.Plan(l[e]);
        P2 ed = r.Plan(l[(e + 1) % l.Count()]) - e0;
        ed.Normalize();
        // Faces joined as coplanar (normals within kCoplanarAngle) may bend
        // by that angle: their eaves are not on one line.
        double bend = 0;
        for (int k = 0; k < l.Count(); ++k)
            if (l[k] < corners)
                bend = std::max(bend, std::abs(ed.Cross(r.Plan(l[k]) - e0)));
        const double slack = bend > 1e-9 * scale ? RoofSkeleton::kCoplanarAngle * scale : 1e-9 * scale;
        for (int k = 0; k < l.Count(); ++k) {
            const double dist = ed.Cross(r.Plan(l[k]) - e0);
            EXPECT_GE(dist, -slack) << "loop " << i << " point " << k;
            EXPECT_NEAR(r.Height(l[k]), kH0 + tanS * dist, 10 * slack * (1 + tanS))
                << "loop " << i << " point " << k;
            ++edges[{l[k], l[(k + 1) % l.Count()]}];
        }
    }
    EXPECT_NEAR(sum, Area(o), 1e-9 * scale * scale);
    for (int k = 0; k < r.loop.Count(); ++k) {
        // The underside runs the outline backwards; the corner points keep
        // the footprint's indices.
        const int a = r.loop[k], b = r.loop[(k + 1) % r.loop.Count()];
        if (Area(o) > 0) {
            ++edges[{b, a}];
        } else {
            ++edges[{a, b}];
        }
    }
    int bad = 0;
    for (const auto& [e, n] : edges) {
        const auto it = edges.find({e.second, e.first});
        if (n != 1 || it == edges.end() || it->second != 1)
            ++bad;
    }
    EXPECT_EQ(bad, 0) << "edges not shared once each way";
}

int CountLoopsOfSize(const Roof& r, int n) {
    int c = 0;
    for (int i = 0; i < r.loops.Count(); ++i)
        c += r.loops[i]->Count() == n;
    return c;
}

TEST(RoofSkeleton, RectangleIsTwoTrapezoidsAndTwoTriangles) {
    const Outline o = Rect(4, 2);
    Roof r(o, std::numbers::pi / 4);
    ExpectRoof(r, o, std::numbers::pi / 4, "4 x 2");
    ASSERT_EQ(r.loops.Count(), 4);
    EXPECT_EQ(CountLoopsOfSize(r, 4), 2);
    EXPECT_EQ(CountLoopsOfSize(r, 3), 2);
    // The ridge: two new points at rise 1, from x 1 to 3.
    ASSERT_EQ(r.sk->pnts.Count(), 6);
    std::set<std::pair<double, double>> ridge;
    for (int k = 4; k < 6; ++k) {
        EXPECT_NEAR(r.Height(k), kH0 + 1, 1e-12);
        ridge.insert({std::round(r.Plan(k).x * 1e9) / 1e9, std::round(r.Plan(k).y * 1e9) / 1e9});
    }
    EXPECT_EQ(ridge, (std::set<std::pair<double, double>>{{1, 1}, {3, 1}}));
    // The level slope between the long faces.
    int level = 0;
    for (int s = 0; s < r.sk->slopes.Count(); ++s)
        level += r.sk->slopes[s].live && r.sk->slopes[s].kind == 2;
    EXPECT_EQ(level, 1);
}

TEST(RoofSkeleton, SquareIsFourTrianglesAtOnePoint) {
    // Four events at one place merge into one point, also off the origin
    // and at a slope whose apex is not a round number.
    for (const double slope : {std::numbers::pi / 4, 0.3, 1.2}) {
        Outline o = Rect(3, 3);
        for (P2& p : o)
            p += P2(10.25, -7.5);
        Roof r(o, slope);
        ExpectRoof(r, o, slope, "square");
        ASSERT_EQ(r.loops.Count(), 4);
        EXPECT_EQ(CountLoopsOfSize(r, 3), 4);
        EXPECT_EQ(r.sk->pnts.Count(), 5);
        std::set<int> apex;
        for (int i = 0; i < 4; ++i)
            for (int k = 0; k < 3; ++k)
                if ((*r.loops[i])[k] >= 4)
                    apex.insert((*r.loops[i])[k]);
        EXPECT_EQ(apex.size(), 1u);
        EXPECT_NEAR(r.Height(4), kH0 + 1.5 * std::tan(slope), 1e-12);
    }
}

TEST(RoofSkeleton, LShapeHasAValleyFromTheReflexCorner) {
    const Outline o = LShape();
    Roof r(o, std::numbers::pi / 4);
    ExpectRoof(r, o, std::numbers::pi / 4, "L");
    EXPECT_EQ(r.loops.Count(), 6);
    // The reflex corner (2, 2) is point 3: one slope leaves it, inwards along
    // the bisector (-1, -1), rising: a valley between its two faces.
    int valleys = 0;
    for (int s = 0; s < r.sk->slopes.Count(); ++s) {
        const RoofSlopeLeg& S = r.sk->slopes[s];
        if (!S.live || S.start != 3)
            continue;
        ++valleys;
        EXPECT_EQ(S.kind, 0);
        EXPECT_NEAR(S.dir.x, -std::sqrt(0.5), 1e-12);
        EXPECT_NEAR(S.dir.y, -std::sqrt(0.5), 1e-12);
        EXPECT_EQ(S.left, 2);  // the segment (6, 2) to (2, 2)
        EXPECT_EQ(S.right, 3);
        EXPECT_NEAR(r.Height(S.end), kH0 + 1, 1e-12);
    }
    EXPECT_EQ(valleys, 1);
}

TEST(RoofSkeleton, FixedFootprintsClose) {
    // Shapes whose reflex corners reach far faces (U, H) and whose events
    // coincide (T, comb: equal widths everywhere).
    const std::pair<const char*, Outline> shapes[] = {
        {"L", LShape()},
        {"U", UShape()},
        {"T", TShape()},
        {"H", HShape()},
        {"comb 5", Comb(5)},
        {"rect 9 x 1", Rect(9, 1)},
        {"thin", Rect(50, 0.01)},
        {"triangle", Poly({{0, 0}, {5, 0}, {1, 3}})},
        {"spiky", Poly({{0, 0}, {10, 0}, {10, 1}, {5, 1.2}, {10, 8}, {0, 8}, {4.9, 1.1}, {0, 1}})},
    };
    for (const auto& [name, o] : shapes)
        for (const double slope : {std::numbers::pi / 4, 0.2, 1.4}) {
            Roof r(o, slope);
            ExpectRoof(r, o, slope, name);
            EXPECT_EQ(r.loops.Count(), int(o.size())) << name;  // a face per segment
        }
}

TEST(RoofSkeleton, CollinearRunsAreOneSurface) {
    // The bottom in three pieces and the top in two: coplanar faces joined
    // by connects, one loop each.
    const Outline o = Poly({{0, 0}, {1, 0}, {2.5, 0}, {4, 0}, {4, 2}, {1, 2}, {0, 2}});
    Roof r(o, std::numbers::pi / 4);
    ExpectRoof(r, o, std::numbers::pi / 4, "runs");
    EXPECT_EQ(r.loops.Count(), 4);
    EXPECT_GE(r.sk->connects.Count(), 3);
    for (int i = 0; i < r.sk->faces.Count(); ++i)
        EXPECT_TRUE(r.sk->faces[i]->exported);
    // A collinear run met in the middle of the wavefront: the two bottoms of a
    // notch's sides join once the notch has closed.
    const Outline notch = Poly({{0, 0}, {3, 0}, {3, -0.5}, {3.5, -0.5}, {3.5, 0}, {8, 0}, {8, 6}, {0, 6}});
    Roof n(notch, 0.6);
    ExpectRoof(n, notch, 0.6, "notch");
}

TEST(RoofSkeleton, RepeatedPointsAndEitherTurning) {
    // A repeated corner (an eave of no length) and a point repeated on a
    // side still close; walked clockwise the outline gives the same roof.
    const Outline o = Poly({{0, 0}, {5, 0}, {5, 0}, {5, 3}, {2, 3}, {2, 3}, {0, 3}});
    Roof r(o, 0.7);
    ExpectRoof(r, o, 0.7, "repeated");
    Roof cw(o, 0.7, RoofSkeleton::kQueued, 10000, 1e-7, true);
    ASSERT_TRUE(cw.set);
    EXPECT_TRUE(cw.sk->IsClosed());
    EXPECT_EQ(cw.loops.Count(), r.loops.Count());
    // Faces keep their stored segment's place.
    std::set<int> idx;
    for (int i = 0; i < cw.sk->faces.Count(); ++i)
        idx.insert(cw.sk->faces[i]->index);
    EXPECT_EQ(idx.size(), o.size());
}

TEST(RoofSkeleton, FlatAndVerticalSlopes) {
    const Outline o = UShape();
    // 0 (and below, and not a number): a flat roof at the eaves, one surface.
    for (const double slope : {0.0, -0.3, std::nan("")}) {
        Roof r(o, slope);
        ExpectRoof(r, o, 0, "flat");
        EXPECT_EQ(r.loops.Count(), 1);
        for (int k = 0; k < r.sk->pnts.Count(); ++k) {
            EXPECT_TRUE(std::isfinite(r.sk->pnts[k].pos.x) && std::isfinite(r.sk->pnts[k].pos.z));
            EXPECT_EQ(r.Height(k), kH0);
        }
    }
    // A right angle (or more): no roof, nothing that is not finite.
    for (const double slope : {std::numbers::pi / 2, 2.0, std::numbers::pi / 2 - 1e-12}) {
        Roof r(o, slope);
        EXPECT_FALSE(r.set);
        EXPECT_EQ(r.loops.Count(), 0);
    }
    // Just below it: steep but finite.
    Roof steep(o, 1.5);
    ExpectRoof(steep, o, 1.5, "steep");
}

TEST(RoofSkeleton, RefusesDegenerateOutlines) {
    CSys<double> frame;
    frame.AllocRCSysInLeft(1);
    struct Case {
        const char* what;
        Outline o;
    };
    const Case cases[] = {
        {"two points", Poly({{0, 0}, {1, 0}})},
        {"one line", Poly({{0, 0}, {1, 0}, {3, 0}, {2, 0}})},
        {"all one point", Poly({{1, 1}, {1, 1}, {1, 1}})},
        {"not finite", Poly({{0, 0}, {1, 0}, {std::nan(""), 1}})},
    };
    for (const Case& c : cases) {
        Points<double> t;
        DynamicArray<int> l;
        for (const P2& p : c.o)
            l.Add(t.AddPoint(Vec3<double>(p.x, 0, p.y), 4), 4);
        RoofSkeleton sk;
        EXPECT_FALSE(sk.SetUp(t, l, frame, 0.5, 1e-7)) << c.what;
        EXPECT_FALSE(sk.Eliminate()) << c.what;
    }
    // An index outside the table.
    Points<double> t;
    t.AddPoint(Vec3<double>(), 1);
    DynamicArray<int> l;
    for (int k : {0, 3, 7})
        l.Add(k, 3);
    RoofSkeleton sk;
    EXPECT_FALSE(sk.SetUp(t, l, frame, 0.5, 1e-7));
}

TEST(RoofSkeleton, CycleLimits) {
    // Events at distinct heights: one step each (an L closes in one: its
    // ridges run on from the first event).
    const Outline o = Star(3, 12);
    const int n = int(o.size());
    // 0 or below: no change, no face.
    for (const int limit : {0, -5}) {
        Roof r(o, 0.5, RoofSkeleton::kQueued, limit);
        EXPECT_TRUE(r.set);
        EXPECT_EQ(r.steps, 0);
        EXPECT_EQ(r.loops.Count(), 0);
        EXPECT_EQ(r.sk->OpenSlopeCount(), n);
    }
    // 1: one change; the faces it did not close give nothing. A convex
    // outline's first event closes the face of its shortest-lived side.
    Roof one(o, 0.5, RoofSkeleton::kQueued, 1);
    EXPECT_EQ(one.steps, 1);
    EXPECT_FALSE(one.sk->IsClosed());
    EXPECT_LT(one.loops.Count(), n);
    const Outline convex = Poly({{0, 0}, {6, 0}, {7, 2}, {4, 5}, {0, 3}});
    Roof first(convex, 0.5, RoofSkeleton::kQueued, 1);
    ASSERT_EQ(first.loops.Count(), 1);
    EXPECT_EQ(first.loops[0]->Count(), 3);
    EXPECT_GT(LoopArea(first, *first.loops[0]), 0);
    // The whole solve needs only a few steps; more change nothing.
    Roof all(o, 0.5);
    Roof more(o, 0.5, RoofSkeleton::kQueued, all.steps + 5);
    EXPECT_EQ(more.steps, all.steps);
    EXPECT_FALSE(more.sk->Eliminate());
}

TEST(RoofSkeleton, RandomStarShapes) {
    for (uint64_t seed = 1; seed <= 24; ++seed) {
        const int n = seed <= 8 ? 5 + int(seed) * 3 : (seed <= 20 ? 60 : 400);
        const Outline o = Star(seed, n);
        const double slope = 0.2 + 0.05 * double(seed % 20);
        Roof r(o, slope);
        ExpectRoof(r, o, slope, ("star " + std::to_string(seed)).c_str());
    }
}

TEST(RoofSkeleton, RandomRectilinearShapes) {
    // Unit cells: walls of equal widths, events all at half-integer heights,
    // many at once; uneven cells: parallel eaves at every spacing. Up to 400
    // corners, straight-run corners kept in some.
    size_t most = 0;
    for (uint64_t seed = 1; seed <= 36; ++seed) {
        const int cells = seed <= 24 ? 4 + int(seed) * 3 : 300;
        const Outline o = Rectilinear(seed, cells, seed % 3 == 0, 1, seed % 2 == 0);
        most = std::max(most, o.size());
        const double slope = seed % 2 ? std::numbers::pi / 4 : 0.5;
        Roof r(o, slope);
        ExpectRoof(r, o, slope, ("rectilinear " + std::to_string(seed)).c_str());
    }
    EXPECT_GT(most, 350u);
}

TEST(RoofSkeleton, TinyAndHugeFootprints) {
    for (const double size : {1e-4, 1e4}) {
        for (uint64_t seed = 40; seed < 44; ++seed) {
            const Outline o = Rectilinear(seed, 40, true, size);
            Roof r(o, 0.6, RoofSkeleton::kQueued, 10000, 1e-7 * size);
            ExpectRoof(r, o, 0.6, ("rectilinear, cells " + std::to_string(size)).c_str());
        }
        Outline s = Star(7, 80);
        for (P2& p : s)
            p *= size;
        Roof r(s, 0.6, RoofSkeleton::kQueued, 10000, 1e-7 * size);
        ExpectRoof(r, s, 0.6, ("star, scaled " + std::to_string(size)).c_str());
    }
}

TEST(RoofSkeleton, QueuedSearchFindsTheRescansFaces) {
    std::vector<std::pair<std::string, Outline>> shapes = {
        {"L", LShape()}, {"U", UShape()}, {"H", HShape()}, {"comb", Comb(4)}};
    for (uint64_t seed = 1; seed <= 6; ++seed)
        shapes.push_back({"star " + std::to_string(seed), Star(seed, 40)});
    for (uint64_t seed = 1; seed <= 6; ++seed)
        shapes.push_back(
            {"rectilinear " + std::to_string(seed), Rectilinear(seed, 30, seed % 2 == 0, 1, seed > 3)});
    for (const auto& [name, o] : shapes) {
        SCOPED_TRACE(name);
        Roof q(o, 0.7, RoofSkeleton::kQueued);
        Roof s(o, 0.7, RoofSkeleton::kRescan);
        ASSERT_TRUE(q.sk->IsClosed());
        ASSERT_TRUE(s.sk->IsClosed());
        EXPECT_EQ(q.steps, s.steps);
        ASSERT_EQ(q.sk->pnts.Count(), s.sk->pnts.Count());
        for (int k = 0; k < q.sk->pnts.Count(); ++k)
            EXPECT_EQ(q.sk->pnts[k].pos, s.sk->pnts[k].pos) << "point " << k;
        ASSERT_EQ(q.loops.Count(), s.loops.Count());
        for (int i = 0; i < q.loops.Count(); ++i) {
            ASSERT_EQ(q.loops[i]->Count(), s.loops[i]->Count());
            for (int k = 0; k < q.loops[i]->Count(); ++k)
                EXPECT_EQ((*q.loops[i])[k], (*s.loops[i])[k]);
        }
    }
}

}  // namespace

}  // namespace RoofSkeletonTest
