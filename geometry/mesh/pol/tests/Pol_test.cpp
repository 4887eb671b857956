// Faces of a polygon set: building the corner list, splitting a bridged
// list into outline and holes (by hand, and on random faces with random
// holes), measuring, orienting, inserting picks, edges and triangles, and
// the per-thread scratch of the splitting and the centre.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <thread>
#include <vector>

#include "geometry/curve/segments/BaseSeg.h"
#include "geometry/mesh/pol/Pol.h"
#include "geometry/mesh/pol/PolPredicates.h"
#include "geometry/mesh/faces/tests/HoleFace.h"
#include "view/PolPick.h"
#include "geometry/mesh/tests/MeshTestUtil.h"

namespace PolTest {

using meshtest::Ints;
using meshtest::Vec;

namespace {

// The list turned to start at its smallest item.
std::vector<int> Canon(std::vector<int> v) {
    if (!v.empty())
        std::rotate(v.begin(), std::min_element(v.begin(), v.end()), v.end());
    return v;
}

// Points 0..3 a square of side 10 anticlockwise about +z; 4..7 a square
// hole of side 2 inside it, listed clockwise; 8 a spike tip outside.
struct Table {
    Points<double> t;
    Table() {
        const double xy[][2] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {4, 4}, {4, 6}, {6, 6}, {6, 4}, {12, 12}};
        for (const auto& p : xy)
            t.AddPoint(Vec3<double>(p[0], p[1], 0), 16);
    }
};

}  // namespace

// Edge e runs from corner e to corner e + 1, the last back to the first.
TEST(Pol, EdgeDirectionsAndMiddles) {
    Points<double> pts;
    for (const Vec3<double>& p : {Vec3<double>(0, 0, 0), Vec3<double>(4, 0, 0), Vec3<double>(4, 3, 0)})
        pts.AddPoint(p, 4);
    const int idx[] = {0, 1, 2};
    Pol tri(pts, idx, 3);
    Vec3<double> t, c;
    ASSERT_TRUE(tri.CalcEdgTan(t, 2));
    EXPECT_NEAR(t.x, -0.8, 1e-15);
    EXPECT_NEAR(t.y, -0.6, 1e-15);
    ASSERT_TRUE(tri.CalcEdgCent(2, c));
    EXPECT_EQ(c, Vec3<double>(2, 1.5, 0));
    ASSERT_TRUE(tri.CalcEdgTan(t, 0));
    EXPECT_EQ(t, Vec3<double>(1, 0, 0));
    EXPECT_FALSE(tri.CalcEdgTan(t, 3));
    EXPECT_FALSE(tri.CalcEdgCent(-1, c));
    // Coinciding ends have no direction.
    pts.AddPoint(Vec3<double>(4, 0, 0), 4);
    const int twice[] = {0, 1, 3, 2};
    Pol q(pts, twice, 4);
    ASSERT_TRUE(q.CalcEdgTan(t, 1));
    EXPECT_EQ(t, Vec3<double>());
}

TEST(Pol, AllocPolDropsRepeatedNeighboursOnly) {
    Table tb;
    struct Case {
        std::vector<int> in;
        std::vector<int> stored;
        bool ok;
    };
    const Case cases[] = {
        {{5, 5, 7, 7, 7, 9}, {5, 7, 9}, true},
        {{5, 7, 5}, {5, 7, 5}, true},  // first and last are not compared
        {{1, 1}, {1}, true},
        {{3}, {}, false},
        {{}, {}, false},
    };
    for (const Case& c : cases) {
        Pol p(tb.t, nullptr, 0);
        EXPECT_EQ(p.AllocPol(c.in.data(), int(c.in.size())), c.ok);
        EXPECT_EQ(Vec(p.corners), c.stored);
    }
    // A refused list leaves the face, attributes and projection as they were.
    Pol p(tb.t, Ints({0, 1, 2}));
    p.SetElemSketchMat(1, 2, 3, 4);
    ASSERT_TRUE(p.Alloc2d());
    const int one = 3;
    EXPECT_FALSE(p.AllocPol(&one, 1));
    EXPECT_EQ(p.elem, 1);
    EXPECT_TRUE(p.Is2D());
    EXPECT_TRUE(p.AllocPol(Ints({0, 1, 3})));
    EXPECT_EQ(p.elem, -1);
    EXPECT_FALSE(p.Is2D());
    EXPECT_EQ(p.box.max, Vec3<double>(10, 10, 0));
}

// A face keeps up to four corners in its own slots and more on the heap;
// lists built, rebuilt over an older face, copied, flipped and joined with
// a hole agree with the plain rule (neighbours equal to the last stored are
// dropped) whichever storage holds them.
TEST(Pol, CornersInTheFaceOrOnTheHeapAgreeWithThePlainList) {
    Table tb;
    std::mt19937 rng(7);
    auto plain = [](const std::vector<int>& in) {
        std::vector<int> out;
        for (const int v : in)
            if (out.empty() || out.back() != v)
                out.push_back(v);
        return out;
    };
    auto inFace = [](const Pol& f) {
        const auto* lo = reinterpret_cast<const unsigned char*>(&f);
        const auto* at = reinterpret_cast<const unsigned char*>(f.corners.Data());
        return at >= lo && at < lo + sizeof(Pol);
    };
    for (int round = 0; round < 300; ++round) {
        auto list = [&] {
            std::vector<int> v(2 + rng() % 8);
            for (int& x : v)
                x = int(rng() % 4);  // repeats are common
            return v;
        };
        const std::vector<int> first = list(), second = list();
        Pol f(tb.t, first.data(), int(first.size()));
        ASSERT_EQ(Vec(f.corners), plain(first));
        const bool small = plain(first).size() <= 4;
        EXPECT_EQ(f.corners.IsBorrowed(), small);
        EXPECT_EQ(inFace(f), small);
        ASSERT_TRUE(f.AllocPol(second.data(), int(second.size())));
        ASSERT_EQ(Vec(f.corners), plain(second));
        // Once on the heap a face stays there; its own slots serve it until then.
        EXPECT_EQ(f.corners.IsBorrowed(), small && plain(second).size() <= 4);
        Pol g(tb.t, f);
        EXPECT_EQ(Vec(g.corners), plain(second));
        EXPECT_EQ(g.corners.IsBorrowed(), plain(second).size() <= 4);
        EXPECT_TRUE(!g.corners.IsBorrowed() || inFace(g));
        g.FlipPol();
        std::vector<int> flipped = plain(second);
        std::reverse(flipped.begin() + 1, flipped.end());
        EXPECT_EQ(Vec(g.corners), flipped);
    }
    // A hole joined into a square outgrows the face's own slots.
    Container<DynamicArray<int>> loops;
    loops.Add(new DynamicArray<int>(Ints({0, 1, 2, 3})), 2);
    loops.Add(new DynamicArray<int>(Ints({4, 5, 6, 7})), 2);
    Pol h(tb.t, loops, 1e-9);
    EXPECT_FALSE(h.corners.IsBorrowed());
    EXPECT_EQ(h.Count(), 10);
    Container<DynamicArray<int>> parts;
    h.SeparateIh(parts, false, false);
    ASSERT_EQ(parts.Count(), 2);
    EXPECT_EQ(Canon(Vec(*parts[0])), (std::vector<int>{0, 1, 2, 3}));
}

TEST(Pol, CopiesKeepTheProjectionLinkedToTheirOwnList) {
    Table tb;
    Pol p(tb.t, Ints({0, 1, 2, 3}));
    ASSERT_TRUE(p.Alloc2d());
    Pol q(tb.t, p);
    ASSERT_TRUE(q.Is2D());
    EXPECT_EQ(q.cache->idx, &q.corners);
    EXPECT_EQ(q.cache->Count(), 4);
    EXPECT_TRUE(q.IsPntInsidePolygon(Vec3<double>(5, 1, 0), 1e-9));
    EXPECT_FALSE(q.IsPntInsidePolygon(Vec3<double>(5, -1, 0), 1e-9));
}

TEST(Pol, SeparateIhSplitsOutlineThenHoles) {
    Table tb;
    struct Case {
        const char* what;
        std::vector<int> list;
        std::vector<std::vector<int>> loops;  // canonical, outline first
    };
    const Case cases[] = {
        {"plain square", {0, 1, 2, 3}, {{0, 1, 2, 3}}},
        {"hole over a bridge", {0, 1, 2, 3, 0, 4, 5, 6, 7, 4}, {{0, 1, 2, 3}, {4, 5, 6, 7}}},
        {"bridge from another corner", {0, 1, 2, 6, 7, 4, 5, 6, 2, 3}, {{0, 1, 2, 3}, {4, 5, 6, 7}}},
        {"bare spike", {0, 1, 2, 8, 2, 3}, {{0, 1, 2, 3}}},
        {"repeated neighbour", {0, 1, 1, 2, 3}, {{0, 1, 2, 3}}},
    };
    for (const Case& c : cases) {
        Pol p(tb.t, nullptr, 0);
        // Built by hand: AllocPol would drop the repeated neighbour.
        for (int v : c.list)
            p.corners.Add(v, 16);
        Container<DynamicArray<int>> out;
        p.SeparateIh(out, false, false);
        ASSERT_EQ(out.Count(), int(c.loops.size())) << c.what;
        for (int i = 0; i < out.Count(); ++i)
            EXPECT_EQ(Canon(Vec(*out[i])), c.loops[i]) << c.what << " loop " << i;

        // Positions name the same corners; close repeats the first item.
        Container<DynamicArray<int>> pos, closed;
        p.SeparateIh(pos, false, true);
        p.SeparateIh(closed, true, false);
        ASSERT_EQ(pos.Count(), out.Count());
        for (int i = 0; i < out.Count(); ++i) {
            ASSERT_EQ(pos[i]->Count(), out[i]->Count());
            for (int k = 0; k < pos[i]->Count(); ++k)
                EXPECT_EQ(p.corners[(*pos[i])[k]], (*out[i])[k]);
            ASSERT_EQ(closed[i]->Count(), out[i]->Count() + 1);
            EXPECT_EQ(closed[i]->Last(), (*closed[i])[0]);
        }
    }
}

TEST(Pol, SeparateIhEndsOnListsWithoutBridges) {
    // Points repeated without a bridge between them: the walk finds no loop
    // to close and ends with every corner still in one loop. Spikes alone
    // leave nothing.
    Table tb;
    struct Case {
        std::vector<int> list;
        int total;
    };
    for (const Case& c : {Case{{0, 1, 2, 0, 3, 2}, 6}, Case{{0, 1, 0, 1, 0, 1}, 0}}) {
        Pol p(tb.t, nullptr, 0);
        for (int v : c.list)
            p.corners.Add(v, 16);
        Container<DynamicArray<int>> out;
        p.SeparateIh(out, false, false);
        int total = 0;
        for (int i = 0; i < out.Count(); ++i)
            total += out[i]->Count();
        EXPECT_EQ(total, c.total);
    }
}

TEST(Pol, RandomFacesWithHolesJoinAndSeparateAgain) {
    std::mt19937 rng(30);
    for (int round = 0; round < 40; ++round) {
        holeface::Face f(rng, 6 + round % 9, round % 6);
        Container<DynamicArray<int>> loops;
        loops.Add(new DynamicArray<int>(f.outline), 8);
        for (auto& h : f.holes)
            loops.Add(new DynamicArray<int>(h), 8);
        Pol p(f.table, loops, 1e-9);
        ASSERT_EQ(
            p.Count(), f.outline.Count() +
                           [&] {
                               int n = 0;
                               for (auto& h : f.holes)
                                   n += h.Count() + 2;
                               return n;
                           }())
            << round;
        Container<DynamicArray<int>> out;
        p.SeparateIh(out, false, false);
        ASSERT_EQ(out.Count(), 1 + int(f.holes.size())) << round;
        // Each loop is one of the given loops, read either way; outline first.
        auto same = [](const DynamicArray<int>& a, const DynamicArray<int>& b) {
            std::vector<int> x = Vec(a), y = Vec(b);
            std::sort(x.begin(), x.end());
            std::sort(y.begin(), y.end());
            return x == y;
        };
        EXPECT_TRUE(same(*out[0], f.outline)) << round;
        std::vector<bool> met(f.holes.size(), false);
        for (int i = 1; i < out.Count(); ++i)
            for (size_t h = 0; h < f.holes.size(); ++h)
                if (!met[h] && same(*out[i], f.holes[h]))
                    met[h] = true;
        EXPECT_EQ(std::count(met.begin(), met.end(), true), int(f.holes.size())) << round;

        // Every edge of every loop comes back as a segment over the table.
        Container<BaseSeg<double>> segs;
        p.ExportEdges(segs, false);
        int edges = 0;
        for (int i = 0; i < out.Count(); ++i)
            edges += out[i]->Count();
        EXPECT_EQ(segs.Count(), edges) << round;

        // The triangles cover the outline less the holes.
        DynamicArray<Vec3<int>> tris, trisPos;
        ASSERT_TRUE(p.CalcTriple(tris, trisPos)) << round;
        double area = 0;
        for (int i = 0; i < tris.Count(); ++i) {
            const Vec3<double> a = f.table.Pos(tris[i].x), b = f.table.Pos(tris[i].y),
                               c = f.table.Pos(tris[i].z);
            area += std::fabs((b - a).Cross(c - a).z) / 2;
            EXPECT_EQ(p.corners[trisPos[i].x], tris[i].x);
        }
        double expect = std::fabs(holeface::Area2(f.table, f.outline)) / 2;
        for (auto& h : f.holes)
            expect -= std::fabs(holeface::Area2(f.table, h)) / 2;
        EXPECT_NEAR(area, expect, 1e-9 * (1 + expect)) << round;
    }
}

TEST(Pol, BothHoleJoinsGiveTheSameLoops) {
    Table tb;
    for (bool legacy : {false, true}) {
        Pol p(tb.t, Ints({0, 1, 2, 3}));
        DynamicArray<int> hole = Ints({4, 5, 6, 7});
        Container<Polygon2D<double>> holes;
        if (legacy) {
            // The older join reads the outline from the projection.
            EXPECT_FALSE(p.AddPolHolesLegacy(holes, 1e-9));
            ASSERT_TRUE(p.Alloc2d());
        }
        ASSERT_TRUE(p.Alloc2d());
        holes.Add(new Polygon2D<double>(tb.t, hole, false, true, false, &p.cache->cs, p.cache->acw), 1);
        ASSERT_TRUE(legacy ? p.AddPolHolesLegacy(holes, 1e-9) : p.AddPolHoles(holes, 1e-9)) << legacy;
        EXPECT_EQ(p.Count(), 10);
        EXPECT_FALSE(p.Is2D());
        Container<DynamicArray<int>> out;
        p.SeparateIh(out, false, false);
        ASSERT_EQ(out.Count(), 2) << legacy;
        EXPECT_EQ(Canon(Vec(*out[0])), (std::vector<int>{0, 1, 2, 3}));
        std::vector<int> h = Vec(*out[1]);
        std::sort(h.begin(), h.end());
        EXPECT_EQ(h, (std::vector<int>{4, 5, 6, 7}));
    }
}

TEST(Pol, ScratchIsPerThread) {
    std::mt19937 rng(7);
    holeface::Face f(rng, 12, 5);
    Container<DynamicArray<int>> loops;
    loops.Add(new DynamicArray<int>(f.outline), 8);
    for (auto& h : f.holes)
        loops.Add(new DynamicArray<int>(h), 8);
    Pol p(f.table, loops, 1e-9);
    Container<DynamicArray<int>> ref;
    p.SeparateIh(ref, true, false);
    Vec3<double> refC;
    p.CalculatePolCenter(refC);
    std::vector<int> bad(4, 0);
    std::vector<std::thread> th;
    for (int t = 0; t < 4; ++t)
        th.emplace_back([&, t] {
            for (int k = 0; k < 200; ++k) {
                Container<DynamicArray<int>> out;
                p.SeparateIh(out, true, false);
                Vec3<double> c;
                p.CalculatePolCenter(c);
                bool same = out.Count() == ref.Count() && c == refC;
                for (int i = 0; same && i < out.Count(); ++i)
                    same = Vec(*out[i]) == Vec(*ref[i]);
                bad[t] += same ? 0 : 1;
            }
        });
    for (auto& x : th)
        x.join();
    EXPECT_EQ(bad, std::vector<int>(4, 0));
}

TEST(Pol, MeasuresAndTests) {
    Points<double> t;
    const double xyz[][3] = {{0, 0, 0}, {4, 0, 0}, {4, 2, 0}, {0, 2, 0}, {4, 2, 3}, {2, 1, 0}, {2, 0, 0}};
    for (const auto& p : xyz)
        t.AddPoint(Vec3<double>(p[0], p[1], p[2]), 8);
    Pol quad(t, Ints({0, 1, 2, 3}));
    Pol tri(t, Ints({0, 1, 2}));
    Pol bent(t, Ints({0, 1, 4, 3}));
    Pol empty(t, nullptr, 0);

    EXPECT_EQ(quad.CalcPlanarDist(), 0);
    EXPECT_EQ(tri.CalcPlanarDist(), 0);
    EXPECT_GT(bent.CalcPlanarDist(), 0);

    Vec3<double> c(9, 9, 9);
    empty.CalculatePolCenter(c);
    EXPECT_EQ(c, Vec3<double>(9, 9, 9));
    quad.CalculatePolCenter(c);
    EXPECT_EQ(c, Vec3<double>(2, 1, 0));

    CSys<double> cs(Vec3<double>(1, 0, 0), Vec3<double>(0, 1, 0), Vec3<double>(0, 0, 1), Vec3<double>());
    EXPECT_TRUE(quad.CalculatePolCorner(c, cs));
    EXPECT_EQ(c, Vec3<double>(0, 0, 0));
    EXPECT_FALSE(empty.CalculatePolCorner(c, cs));
    EXPECT_TRUE(quad.IsPolOnCS(cs, 1e-9));
    EXPECT_FALSE(bent.IsPolOnCS(cs, 1e-9));

    EXPECT_EQ(quad.CalcNearestPntI(Vec3<double>(3.9, 2.2, 0)), 2);
    EXPECT_EQ(quad.calculateNearestEdgIndex(Vec3<double>(2, -1, 0)), 0);
    EXPECT_EQ(quad.calculateNearestEdgIndex(Vec3<double>(5, 1, 0)), 1);
    EXPECT_DOUBLE_EQ(quad.CalculateEdg_t(0, Vec3<double>(1, 5, 0)), 0.25);
    EXPECT_EQ(quad.CalculateEdg_t(0, Vec3<double>(-3, 0, 0)), 0);
    EXPECT_EQ(quad.CalculateEdg_t(0, Vec3<double>(9, 0, 0)), 1);
    Pol zero(t, Ints({0, 0}));  // stored as one corner: its only edge has no length
    EXPECT_EQ(zero.CalculateEdg_t(0, Vec3<double>(1, 1, 0)), 0);

    EXPECT_TRUE(quad.IsPolEdgOnLine(0, Vec3<double>(-5, 0, 0), Vec3<double>(-4, 0, 0), 1e-9));
    EXPECT_FALSE(quad.IsPolEdgOnLine(1, Vec3<double>(-5, 0, 0), Vec3<double>(-4, 0, 0), 1e-9));

    int e;
    double tt;
    EXPECT_TRUE(quad.IsPntOnEdgePolygon(Vec3<double>(1, 0, 0), e, tt, 1e-6));
    EXPECT_EQ(e, 0);
    EXPECT_DOUBLE_EQ(tt, 0.25);
    EXPECT_TRUE(quad.IsPntOnEdgePolygon(Vec3<double>(4, 1e-8, 0), e, tt, 1e-6));
    EXPECT_EQ(tt, 1);  // on the end corner: exactly 1
    EXPECT_FALSE(quad.IsPntOnEdgePolygon(Vec3<double>(2, 1, 0), e, tt, 1e-6));
    EXPECT_EQ(e, -1);
    EXPECT_EQ(tt, -1);

    int pnt = -1, pos = -1;
    EXPECT_TRUE(quad.roundPntToEdgePoints(pnt, pos, Vec3<double>(4, 0, 0), 0, 1e-6));
    EXPECT_EQ(pnt, 1);
    EXPECT_EQ(pos, 1);
    EXPECT_FALSE(quad.roundPntToEdgePoints(pnt, pos, Vec3<double>(2, 0, 0), 0, 1e-6));

    ASSERT_TRUE(quad.Alloc2d());
    EXPECT_TRUE(quad.IsPntOnPolygonCS(Vec3<double>(7, 7, 1e-9), 1e-6));
    EXPECT_FALSE(quad.IsPntOnPolygonCS(Vec3<double>(1, 1, 1), 1e-6));
    EXPECT_TRUE(quad.IsPntInsidePolygon(Vec3<double>(1, 1, 5), 1e-9));

    VectorArray<Vec3<double>, double> chain;
    EXPECT_TRUE(quad.ExportPolPntChain(chain));
    EXPECT_EQ(chain.Count(), 4);
    EXPECT_FALSE(zero.ExportPolPntChain(chain));

    EXPECT_TRUE(quad.checkEdgeDirection(1, 2, 1));
    EXPECT_FALSE(quad.checkEdgeDirection(2, 1, 1));
    EXPECT_TRUE(quad.checkEdgeDirection(3, 0));

    // The same loop from another start; read backwards it faces the other way.
    Pol turned(t, Ints({2, 3, 0, 1}));
    Pol rev(t, Ints({2, 1, 0, 3}));
    EXPECT_TRUE(quad.IsEqual(turned, PPI{0, 0}, PPI{0, 2}));
    EXPECT_TRUE(quad.IsEqual(turned, PPI{0, 1}, PPI{0, 3}));
    EXPECT_FALSE(quad.IsEqual(turned, PPI{0, 0}, PPI{0, 1}));
    EXPECT_FALSE(quad.IsEqual(rev, PPI{0, 0}, PPI{0, 2}));
    EXPECT_FALSE(quad.IsEqual(tri, PPI{0, 0}, PPI{0, 0}));
}

TEST(Pol, BridgeEdgesAreJumpers) {
    Table tb;
    Pol p(tb.t, nullptr, 0);
    for (int v : {0, 1, 2, 3, 0, 4, 5, 6, 7, 4})
        p.corners.Add(v, 16);
    // Edge 3 runs 3 to 0, edge 4 runs 0 to 4 and edge 9 back from 4 to 0.
    EXPECT_TRUE(p.IsJumperEdg(4));
    EXPECT_TRUE(p.IsJumperEdg(9));
    EXPECT_FALSE(p.IsJumperEdg(3));
    EXPECT_TRUE(p.IsJumperEdg(4, 9));
    EXPECT_FALSE(p.IsJumperEdg(4, -1));
    DynamicArray<int> multi;
    p.GetEdgMultiEdg(multi, 9);
    EXPECT_EQ(Vec(multi), (std::vector<int>{4, 9}));
}

TEST(Pol, AlignPolTurnsTowardsTheDirection) {
    Table tb;
    const Vec3<double> up(0, 0, 1), down(0, 0, -1);
    // Clockwise about +z: normal (first, second, last corners) down; the
    // host is left-handed, so that is the normal of this list.
    Pol p(tb.t, Ints({0, 3, 2, 1}));
    Vec3<double> n;
    ASSERT_TRUE(p.CalcNorm(n));
    const bool downFirst = n.Angle(down) < 1e-9;
    ASSERT_TRUE(p.Alloc2d());
    EXPECT_TRUE(p.AlignPol(downFirst ? up : down));
    EXPECT_FALSE(p.Is2D());
    ASSERT_TRUE(p.CalcNorm(n));
    EXPECT_LT(n.Angle(downFirst ? up : down), 1e-9);
    EXPECT_EQ(Canon(Vec(p.corners)), (std::vector<int>{0, 1, 2, 3}));
    // Aligned already: the loop keeps its way round.
    EXPECT_TRUE(p.AlignPol(downFirst ? up : down));
    EXPECT_EQ(Canon(Vec(p.corners)), (std::vector<int>{0, 1, 2, 3}));
    Pol two(tb.t, Ints({0, 1}));
    EXPECT_FALSE(two.AlignPol(up));
}

TEST(Pol, AlignPolJudgesANonConvexFaceByItsWinding) {
    // A star whose reflex corners' normals point against the winding's: the
    // faces came out turned when such a corner looked nearest the direction
    // (its normal folded onto it). Whatever the start, the face ends facing
    // the direction by its whole winding, starting at a convex corner.
    Points<double> t;
    const int n = 10;
    for (int k = 0; k < n; ++k) {
        const double a = 2 * std::numbers::pi * k / n, r = k % 2 ? 0.4 : 1;
        t.AddPoint(Vec3<double>(r * std::cos(a), r * std::sin(a), 0), n);
    }
    for (const bool ccw : {true, false})
        for (int start = 0; start < n; ++start)
            for (const double z : {1.0, -1.0}) {
                DynamicArray<int> idx;
                for (int k = 0; k < n; ++k)
                    idx.Add(ccw ? (start + k) % n : (start + n - k) % n, n);
                Pol p(t, idx);
                const Vec3<double> dir(0.1, 0, z);
                ASSERT_TRUE(p.AlignPol(dir));
                Vec3<double> w;
                ASSERT_TRUE(CalcPolWindNormFnc(t, p.corners, w));
                EXPECT_GT(w.Dot(dir), 0) << ccw << " " << start << " " << z;
                Vec3<double> first;
                ASSERT_TRUE(p.CalcNorm(first));
                EXPECT_GT(first.Dot(w), 0) << "starts at a reflex corner";
            }
}

TEST(Pol, AlignPolToPolFlipsAgainstTheNeighbour) {
    Points<double> t;
    const double xy[][2] = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}};
    for (const auto& p : xy)
        t.AddPoint(Vec3<double>(p[0], p[1], 0), 8);
    // a runs 1 to 4 along its edge 1; b consistent runs 4 to 1, c against it runs 1 to 4.
    Pol a(t, Ints({0, 1, 4, 3}));
    Pol b(t, Ints({1, 2, 5, 4}));
    Pol c(t, Ints({1, 4, 5, 2}));
    ASSERT_TRUE(a.Alloc2d() && b.Alloc2d() && c.Alloc2d());
    EXPECT_FALSE(b.AlignPolToPol(a, 3, 1));
    EXPECT_TRUE(b.Is2D());
    EXPECT_TRUE(c.AlignPolToPol(a, 0, 1));
    EXPECT_EQ(Vec(c.corners), (std::vector<int>{1, 2, 5, 4}));
    EXPECT_FALSE(c.Is2D());
    // Without projections nothing is decided.
    EXPECT_FALSE(c.AlignPolToPol(a, 0, 1));
}

TEST(Pol, IncludePicksInsertsInnerPicksByParameter) {
    Table tb;
    Pol p(tb.t, Ints({0, 1, 2, 3}));
    using Item = ItemObj<int, ItemObj<int, PolPick<double>>>;
    Pol::Picks picks;
    auto add = [&](int edge, int pnt, double t) {
        auto* it = new Item();
        it->i = edge;
        it->obj.i = pnt;
        it->obj.obj.EdgParam = t;
        picks.Add(it, 8);
    };
    add(0, 20, 0.75);
    add(0, 21, 0.25);
    add(0, 22, 0);  // on corner 0
    add(1, 23, 1);  // on corner 2
    add(2, 24, -1);
    add(2, 25, std::numeric_limits<double>::max());
    add(3, 26, 0.5);
    ASSERT_TRUE(p.Alloc2d());
    p.IncludePicks(picks);
    EXPECT_EQ(Vec(p.corners), (std::vector<int>{0, 21, 20, 1, 2, 3, 26}));
    EXPECT_FALSE(p.Is2D());
}

TEST(Pol, NextAndPreviousAroundMarkedCorners) {
    Table tb;
    Pol p(tb.t, Ints({0, 1, 2, 3, 4, 5}));
    int next = -1, prev = -1;
    // Pairs (0, 3) and (3, 0): corners 0 1 2, then 3 4 5.
    EXPECT_TRUE(p.GetEdgPnt0_PolPnt_next_previous(Ints({0, 3}), 5, next, prev));
    EXPECT_EQ(next, 4);
    EXPECT_EQ(prev, 5);
    EXPECT_TRUE(p.GetEdgPnt0_PolPnt_next_previous(Ints({0, 3}), 1, next, prev));
    EXPECT_EQ(next, 1);
    EXPECT_EQ(prev, 2);
    EXPECT_FALSE(p.GetEdgPnt0_PolPnt_next_previous(Ints({0, 3}), 0, next, prev));
    EXPECT_FALSE(p.GetEdgPnt0_PolPnt_next_previous(Ints({0}), 1, next, prev));
}

TEST(Pol, FlattenAndMergeMovePointsOfTheTable) {
    Points<double> t;
    const double xyz[][3] = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0.5}, {0, 4, 0}, {4.0000001, 0, 0}};
    for (const auto& p : xyz)
        t.AddPoint(Vec3<double>(p[0], p[1], p[2]), 8);
    Pol p(t, Ints({0, 1, 2, 3}));
    ASSERT_TRUE(p.Alloc2d());
    p.FlattenPolygon();
    EXPECT_FALSE(p.Is2D());
    EXPECT_NEAR(p.CalcPlanarDist(), 0, 1e-12);

    Pol q(t, Ints({0, 4, 2}));
    const Box3<double> far(Vec3<double>(100, 100, 100), Vec3<double>(101, 101, 101));
    EXPECT_FALSE(q.MergePolPointsBB(far, Ints({1}), 1e-3));
    EXPECT_TRUE(q.MergePolPointsBB(p.box, Ints({1}), 1e-3));
    EXPECT_EQ(Vec(q.corners), (std::vector<int>{0, 1, 2}));
    EXPECT_FALSE(q.MergePolPointsBB(p.box, Ints({1}), 1e-3));
}

TEST(Pol, AllocPolFromPositionsAppendsPoints) {
    Points<double> t;
    t.AddPoint(Vec3<double>(), 4);
    Pol p(t, nullptr, 0);
    VectorArray<Vec3<double>, double> pos;
    pos.Add(Vec3<double>(1, 0, 0), 4);
    pos.Add(Vec3<double>(1, 1, 0), 4);
    pos.Add(Vec3<double>(0, 1, 0), 4);
    EXPECT_TRUE(p.AllocPol(pos));
    EXPECT_EQ(t.Count(), 4);
    EXPECT_EQ(Vec(p.corners), (std::vector<int>{1, 2, 3}));
}

}  // namespace PolTest
