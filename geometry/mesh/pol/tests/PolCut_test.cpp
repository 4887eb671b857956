// Cuts through a face: segments along edges, through corners and across the
// face, planes through corners and along edges, the chord-inside test on
// convex, concave, spiked and flipped faces, crossing counts and line hits,
// and random segments against a random convex face.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "geometry/mesh/pol/Pol.h"
#include "geometry/mesh/tests/MeshTestUtil.h"

namespace PolCutTest {

using meshtest::Ints;
using V3 = Vec3<double>;
using Cut = PNTEDGPARAMPARAM;

namespace {

// Tolerance passed to the cut queries below. The checks on their results are tighter, from 1e-12
// to 1e-7, so a cut has to be computed properly and not merely fall within the tolerance.
constexpr double kTol = 1e-6;

// Points 0..3 a square of side 10 anticlockwise about +z, 4 a point inside.
struct Square {
    // The tests name points by the order they are added here. With corners 0, 1, 2, 3, edge k
    // starts at corner k: edge 0 is y = 0, edge 1 is x = 10, edge 2 is y = 10 run backwards and
    // edge 3 is x = 0 run downwards.
    Points<double> t;
    Square() {
        const double xy[][2] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {4, 4}};
        for (const auto& p : xy)
            t.AddPoint(V3(p[0], p[1], 0), 8);
    }
};

// A record tied to no point, corner or edge. The three indices have to be set to -1 by hand,
// because the zeros of a fresh record would name point 0, corner 0 and edge 0.
Cut Free() {
    Cut c{};
    c.pntId = -1;
    c.vtx = -1;
    c.edg = -1;
    return c;
}

// A point off the boundary, not a corner of the face.
Cut FreeAt(const V3& pos) {
    // 99 lies past the six points of the L-shaped face this is used with, so the record has an id
    // but still no corner or edge to start from.
    Cut c = Free();
    c.pntId = 99;
    c.pos = pos;
    return c;
}

// A corner also names the edge that starts at it, with edgT left at 0. The cut queries may name
// the edge ending there instead (corner 2 with edge 1 in the first test), so vtx identifies a
// corner cut and edg does not.
Cut AtCorner(const Pol& p, int k) {
    Cut c{};
    c.pntId = p.At(k);
    c.vtx = k;
    c.pos = p.CornerPos(k);
    c.edg = k;
    return c;
}

// Places the cut at fraction t from corner e to the next one. WrapIndex closes the ring: on the
// square, edge 3 runs from (0, 10) back to corner 0, so t = 0.5 gives (0, 5). Adding 1LL keeps the
// sum out of int range trouble.
Cut OnEdge(const Pol& p, int e, double t) {
    Cut c{};
    c.pntId = -1;
    c.vtx = -1;
    c.edg = e;
    c.edgT = t;
    c.pos = p.CornerPos(e) + (p.CornerPos(int(WrapIndex(e + 1LL, p.Count()))) - p.CornerPos(e)) * t;
    return c;
}

}  // namespace

TEST(PolCut, SegmentAgainstBoundary) {
    Square sq;
    Pol p(sq.t, Ints({0, 1, 2, 3}));
    // The cut queries work on the projection built here and report nothing without it, so the test
    // stops at once if it can't be made.
    ASSERT_TRUE(p.Alloc2d());
    // vtx is -1 for a cut between two corners. lineT is the fraction of the way from a to b, 0 at
    // a and 1 at b.
    struct Exp {
        int vtx, edg;
        double lineT;
    };
    struct Case {
        const char* name;
        V3 a, b;
        // Listed by rising lineT, since the results are compared position by position. A corner
        // appears once, although two edges meet there.
        std::vector<Exp> cuts;
    };
    // The segment from -2 to 5 covers 7 units on each axis and reaches corner 0 after 2 of them.
    const double s2 = 2.0 / 7.0;
    // The other fractions come the same way: from y = -5 to 15 the edges at 0 and 10 are met after
    // 5/20 and 15/20, and from -2 to 12 the two corners after 2/14 and 12/14. A segment lying on
    // an edge gives the two ends of the shared stretch, which are its own ends where it stops
    // inside the edge.
    const Case cases[] = {
        {"along an edge, inside it", V3(2, 0, 0), V3(7, 0, 0), {{-1, 0, 0}, {-1, 0, 1}}},
        {"through a corner", V3(-2, -2, 0), V3(5, 5, 0), {{0, 0, s2}}},
        {"starting at a corner", V3(0, 0, 0), V3(5, 5, 0), {{0, 0, 0}}},
        {"across two edges", V3(5, -5, 0), V3(5, 15, 0), {{-1, 0, 0.25}, {-1, 2, 0.75}}},
        {"along an edge past both ends", V3(-5, 0, 0), V3(15, 0, 0), {{0, 0, 0.25}, {1, 0, 0.75}}},
        {"along an edge past one end", V3(5, 0, 0), V3(15, 0, 0), {{-1, 0, 0}, {1, 0, 0.5}}},
        {"through two corners", V3(-2, -2, 0), V3(12, 12, 0), {{0, 0, 1.0 / 7.0}, {2, 1, 6.0 / 7.0}}},
        {"wholly inside", V3(2, 2, 0), V3(8, 3, 0), {}},
        {"wholly outside", V3(12, 2, 0), V3(18, 3, 0), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pol::Cuts out;
        EXPECT_EQ(p.intersectPolygonEdge(out, c.a, c.b, kTol), !c.cuts.empty());
        // Has to stop the case on a mismatch, because the loop indexes the expected cuts by the
        // count of the found ones.
        ASSERT_EQ(out.Count(), int(c.cuts.size()));
        for (int k = 0; k < out.Count(); ++k) {
            EXPECT_EQ(out[k].vtx, c.cuts[k].vtx) << k;
            EXPECT_EQ(out[k].edg, c.cuts[k].edg) << k;
            EXPECT_NEAR(out[k].lineT, c.cuts[k].lineT, 1e-9) << k;
            // Only a corner cut carries a point index. A cut inside an edge has no point in the
            // table yet and keeps -1.
            EXPECT_EQ(out[k].pntId, out[k].vtx < 0 ? -1 : p.At(out[k].vtx)) << k;
            // The record's position lies on the segment at lineT.
            EXPECT_LT(out[k].pos.Dist(c.a + (c.b - c.a) * out[k].lineT), 1e-9) << k;
        }
    }
}

TEST(PolCut, SegmentAlongEdgeGivesEdgeParameters) {
    Square sq;
    Pol p(sq.t, Ints({0, 1, 2, 3}));
    ASSERT_TRUE(p.Alloc2d());
    Pol::Cuts out;
    // The segment runs against edge 1, which goes from (10, 0) up to (10, 10). Records follow the
    // segment and not the edge, so edgT falls from 7/10 to 2/10.
    ASSERT_TRUE(p.intersectPolygonEdge(out, V3(10, 7, 0), V3(10, 2, 0), kTol));
    ASSERT_EQ(out.Count(), 2);
    EXPECT_EQ(out[0].edg, 1);
    EXPECT_NEAR(out[0].edgT, 0.7, 1e-12);
    EXPECT_NEAR(out[1].edgT, 0.2, 1e-12);
    EXPECT_EQ(p.checkPointsEdge(out[0], out[1]), 1);
}

TEST(PolCut, WithoutProjectionNothingIsCut) {
    Square sq;
    Pol p(sq.t, Ints({0, 1, 2, 3}));
    Pol::Cuts out;
    // A leftover record put in beforehand, so that the empty list checked below proves the query
    // clears its output even when it refuses to work.
    out.Add(Free(), 1);
    EXPECT_FALSE(p.intersectPolygonEdge(out, V3(5, -5, 0), V3(5, 15, 0), kTol));
    EXPECT_EQ(out.Count(), 0);
    EXPECT_FALSE(p.intersectPolygonPlanePrecise(out, CSys<double>(), kTol));
    EXPECT_FALSE(p.IsCutEdgInsidePolygon(AtCorner(p, 0), AtCorner(p, 2), kTol));
    // The same segment crosses two edges once the projection exists, and the line below would hit
    // the middle of the face, so the missing projection alone accounts for these answers.
    EXPECT_EQ(p.intersectPolygonOpenEdge(V3(5, -5, 0), V3(5, 15, 0), kTol), 0);
    V3 hit;
    EXPECT_FALSE(p.IntersectPolygonAxis(hit, V3(5, 5, 5), V3(0, 0, -1), kTol));
}

// No projection is built here: the shared edge has to follow from the corner and edge numbers
// alone. Corner 1 belongs to edges 0 and 1, so its partner decides which is meant, and the order
// of the two cuts makes no difference. Cuts on neighbouring edges, such as 2 and 1, share none and
// give -1.
TEST(PolCut, CheckPointsEdge) {
    Square sq;
    Pol p(sq.t, Ints({0, 1, 2, 3}));
    struct Case {
        Cut c1, c2;
        int edge;
    };
    const Case cases[] = {
        {AtCorner(p, 1), AtCorner(p, 2), 1},       {AtCorner(p, 2), AtCorner(p, 1), 1},
        {AtCorner(p, 3), AtCorner(p, 0), 3},  // wraps
        {AtCorner(p, 0), AtCorner(p, 3), 3},       {AtCorner(p, 0), AtCorner(p, 2), -1},
        {AtCorner(p, 1), OnEdge(p, 0, 0.5), 0},    {AtCorner(p, 1), OnEdge(p, 1, 0.5), 1},
        {OnEdge(p, 3, 0.5), AtCorner(p, 0), 3},    {AtCorner(p, 1), OnEdge(p, 2, 0.5), -1},
        {OnEdge(p, 2, 0.2), OnEdge(p, 2, 0.7), 2}, {OnEdge(p, 2, 0.2), OnEdge(p, 1, 0.7), -1},
    };
    for (int i = 0; i < int(std::size(cases)); ++i)
        EXPECT_EQ(p.checkPointsEdge(cases[i].c1, cases[i].c2), cases[i].edge) << i;
}

TEST(PolCut, PlaneAgainstBoundary) {
    Square sq;
    Pol p(sq.t, Ints({0, 1, 2, 3}));
    ASSERT_TRUE(p.Alloc2d());
    const double diag = 10 * std::sqrt(2.0);
    {
        SCOPED_TRACE("through two opposite corners");
        // The plane passes through the last argument with the third as its normal; the other two
        // axes stay zero. Here that is x = y, which holds corners 0 and 2.
        CSys<double> cs(V3(), V3(), V3(1, -1, 0), V3());
        Pol::Cuts out;
        ASSERT_TRUE(p.intersectPolygonPlanePrecise(out, cs, kTol));
        ASSERT_EQ(out.Count(), 2);
        EXPECT_EQ(out[0].vtx, 0);
        EXPECT_EQ(out[1].vtx, 2);
        EXPECT_EQ(out[1].pntId, 2);
        // Unlike the segment query, lineT is a signed length measured from the first cut, so the
        // second one lies a whole diagonal away, about 14.14.
        EXPECT_EQ(out[0].lineT, 0);
        EXPECT_NEAR(std::fabs(out[1].lineT), diag, 1e-9);
        // The sign follows the cut line's direction, projection K across cs's K.
        const V3 D = p.cache->cs.K.Cross(cs.K).Normalized();
        // The product is positive only if lineT and the step from the first cut to the second,
        // measured along D, have the same sign. This holds whichever way the projection's K
        // points.
        EXPECT_GT(out[1].lineT * D.Dot(out[1].pos - out[0].pos), 0);
    }
    {
        SCOPED_TRACE("along an edge");
        // The plane y = 0 contains edge 0, and the cuts are the edge's two corners. The normal has
        // length 2, yet the distance below must still be 10.
        CSys<double> cs(V3(), V3(), V3(0, 2, 0), V3(3, 0, 0));
        Pol::Cuts out;
        ASSERT_TRUE(p.intersectPolygonPlanePrecise(out, cs, kTol));
        ASSERT_EQ(out.Count(), 2);
        EXPECT_EQ(out[0].vtx, 0);
        EXPECT_EQ(out[1].vtx, 1);
        EXPECT_NEAR(std::fabs(out[1].lineT), 10, 1e-9);
    }
    {
        SCOPED_TRACE("across two edges");
        CSys<double> cs(V3(), V3(), V3(1, 0, 0), V3(2.5, 0, 0));
        Pol::Cuts out;
        ASSERT_TRUE(p.intersectPolygonPlanePrecise(out, cs, kTol));
        ASSERT_EQ(out.Count(), 2);
        for (int k = 0; k < 2; ++k) {
            EXPECT_EQ(out[k].vtx, -1);
            EXPECT_EQ(out[k].pntId, -1);
            EXPECT_NEAR(out[k].pos.x, 2.5, 1e-12);
        }
        EXPECT_EQ(out[0].edg, 0);
        EXPECT_NEAR(out[0].edgT, 0.25, 1e-12);
        EXPECT_EQ(out[1].edg, 2);
        // Edge 2 runs from x = 10 down to 0, so x = 2.5 is reached after 7.5 of its 10 units. On
        // edge 0 the same plane gives 0.25.
        EXPECT_NEAR(out[1].edgT, 0.75, 1e-12);
        EXPECT_NEAR(std::fabs(out[1].lineT), 10, 1e-9);
    }
    {
        SCOPED_TRACE("missing the face");
        CSys<double> cs(V3(), V3(), V3(1, 0, 0), V3(20, 0, 0));
        Pol::Cuts out;
        EXPECT_FALSE(p.intersectPolygonPlanePrecise(out, cs, kTol));
        EXPECT_EQ(out.Count(), 0);
    }
}

TEST(PolCut, ChordInsideConvexAndConcave) {
    // An L: the notch is x > 5, y > 5; corner 3 (5, 5) is reflex.
    Points<double> t;
    const double xy[][2] = {{0, 0}, {10, 0}, {10, 5}, {5, 5}, {5, 10}, {0, 10}};
    for (const auto& q : xy)
        t.AddPoint(V3(q[0], q[1], 0), 8);
    Pol p(t, Ints({0, 1, 2, 3, 4, 5}));
    struct Case {
        const char* name;
        Cut c1, c2;
        bool inside;
    };
    // Built once, with the corner numbers of the unflipped face. Where the chord leaves its first
    // cut matters: from (5, 5) towards (8, 8) it enters the notch, towards (8, 4) it passes below
    // it. Corners 2 and 4 are joined through (7.5, 7.5), in the notch.
    const Case cases[] = {
        {"corner to corner across", AtCorner(p, 0), AtCorner(p, 3), true},
        {"from the reflex corner into the face", AtCorner(p, 3), AtCorner(p, 1), true},
        {"from the reflex corner into the notch", AtCorner(p, 3), FreeAt(V3(8, 8, 0)), false},
        {"from the reflex corner past the notch", AtCorner(p, 3), FreeAt(V3(8, 4, 0)), true},
        {"convex corner into the notch", AtCorner(p, 2), AtCorner(p, 4), false},
        {"along the corner's own edge", AtCorner(p, 0), AtCorner(p, 1), true},
        {"edge cut into the face", OnEdge(p, 0, 0.5), OnEdge(p, 5, 0.5), true},
        {"edge cut away from the face", OnEdge(p, 0, 0.5), FreeAt(V3(5, -3, 0)), false},
        {"edge cut across the notch", OnEdge(p, 2, 0.5), AtCorner(p, 4), false},
        {"two free points", Free(), Free(), false},
    };
    // The answers do not depend on the way round the face runs.
    for (int flip = 0; flip < 2; ++flip) {
        // Made anew on each pass, because the flip at the end of the first one reverses the corner
        // order the projection was built from.
        ASSERT_TRUE(p.Alloc2d());
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            Cut c1 = c.c1, c2 = c.c2;
            if (flip) {
                // Corner k of the source is corner (n - k) % n of the flipped face,
                // edge e its edge n - 1 - e.
                for (Cut* r : {&c1, &c2}) {
                    // Corner 1 becomes 5, and the remainder keeps corner 0 at 0 instead of 6.
                    // Point index and position stay right, as the point itself has not moved.
                    if (r->vtx >= 0)
                        r->vtx = (6 - r->vtx) % 6;
                    if (r->edg >= 0 && r->vtx < 0) {
                        r->edg = 5 - r->edg;
                        // The edge is now run from its other end, so the fraction is counted from
                        // there.
                        r->edgT = 1 - r->edgT;
                    } else if (r->edg >= 0) {
                        r->edg = r->vtx;
                    }
                }
            }
            EXPECT_EQ(p.IsCutEdgInsidePolygon(c1, c2, kTol), c.inside) << "flip " << flip;
        }
        p.FlipPol();
    }
}

TEST(PolCut, ChordFromBridgeTipAndFreePoints) {
    Square sq;
    // Point 4 hangs into the square on a spike from corner 2.
    Pol p(sq.t, Ints({0, 1, 2, 4, 2, 3}));
    // Corner 3 is the spike's tip at (4, 4), edge 2 runs into it and edge 3 back out along the
    // same line. The face surrounds the tip on all sides, so a chord leaving it starts inside in
    // each direction, even towards (20, 20) far outside.
    ASSERT_TRUE(p.Alloc2d());
    Cut out = Free();
    out.pntId = 77;
    out.pos = V3(20, 20, 0);
    EXPECT_TRUE(p.IsCutEdgInsidePolygon(AtCorner(p, 3), out, kTol));
    EXPECT_TRUE(p.IsCutEdgInsidePolygon(AtCorner(p, 3), AtCorner(p, 0), kTol));
    // A free point beside a cut on the spike's edge, which is walked twice.
    EXPECT_TRUE(p.IsCutEdgInsidePolygon(out, OnEdge(p, 2, 0.5), kTol));
    EXPECT_TRUE(p.IsCutEdgInsidePolygon(OnEdge(p, 3, 0.5), out, kTol));
    Cut in = Free();
    in.pntId = 78;
    in.pos = V3(1, 1, 0);
    // With neither end on the boundary the answer is false in both orders, although one of the
    // points lies inside the square.
    EXPECT_FALSE(p.IsCutEdgInsidePolygon(in, out, kTol));
    EXPECT_FALSE(p.IsCutEdgInsidePolygon(out, in, kTol));
    // Off a plain edge, the free point decides by where it lies.
    EXPECT_TRUE(p.IsCutEdgInsidePolygon(OnEdge(p, 0, 0.5), in, kTol));
    EXPECT_FALSE(p.IsCutEdgInsidePolygon(OnEdge(p, 1, 0.5), out, kTol));
    // Corner positions outside the list are refused.
    Cut bad = AtCorner(p, 0);
    // Only vtx is spoiled; the point, edge and position still describe corner 0. The list has six
    // corners, and the bad number must be refused as first or as second cut.
    bad.vtx = 40;
    EXPECT_FALSE(p.IsCutEdgInsidePolygon(bad, in, kTol));
    EXPECT_FALSE(p.IsCutEdgInsidePolygon(in, bad, kTol));
}

TEST(PolCut, CrossingCounts) {
    Square sq;
    Pol p(sq.t, Ints({0, 1, 2, 3}));
    ASSERT_TRUE(p.Alloc2d());
    struct Case {
        const char* name;
        V3 a, b;
        int count;
    };
    // A corner passed through counts once, even when the segment merely touches it, as from (5,
    // -5) to (15, 5) at (10, 0). The ends of the segment are open, so stopping exactly on an edge
    // adds nothing.
    const Case cases[] = {
        {"across", V3(5, -5, 0), V3(5, 15, 0), 2},
        {"in to out", V3(5, 5, 0), V3(5, 15, 0), 1},
        {"inside", V3(2, 2, 0), V3(8, 8, 0), 0},
        {"through corners 0 and 2", V3(-2, -2, 0), V3(12, 12, 0), 2},
        {"through corner 1", V3(5, -5, 0), V3(15, 5, 0), 1},
        {"ending on an edge", V3(5, 5, 0), V3(5, 10, 0), 0},
        {"along an edge", V3(-5, 0, 0), V3(15, 0, 0), 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(p.intersectPolygonOpenEdge(c.a, c.b, kTol), c.count) << c.name;
}

TEST(PolCut, LineAndSegmentHits) {
    Square sq;
    Pol p(sq.t, Ints({0, 1, 2, 3}));
    ASSERT_TRUE(p.Alloc2d());
    V3 hit;
    EXPECT_TRUE(p.IntersectPolygonAxis(hit, V3(5, 6, 10), V3(0, 0, -2), kTol));
    EXPECT_LT(hit.Dist(V3(5, 6, 0)), 1e-12);
    EXPECT_TRUE(p.IntersectPolygonAxis(hit, V3(5, 6, 10), V3(0.2, 0, 1), kTol));  // the line, both ways
    // The line reaches z = 0 at parameter -10, where x = 5 - 10 * 0.2 = 3. Being a line, it is
    // followed backwards as well.
    EXPECT_LT(hit.Dist(V3(3, 6, 0)), 1e-12);
    EXPECT_FALSE(p.IntersectPolygonAxis(hit, V3(5, 6, 10), V3(1, 0, 1), kTol));  // beside the face
    // The point is still written when the answer is false: it is where the line meets the plane,
    // here 5 units left of the face.
    EXPECT_LT(hit.Dist(V3(-5, 6, 0)), 1e-12);
    EXPECT_FALSE(p.IntersectPolygonAxis(hit, V3(1, 1, 1), V3(1, 1, 0.0001), kTol));  // parallel
    EXPECT_TRUE(p.intersectPolygonAbscissa(hit, V3(5, 5, 10), V3(5, 5, -10), kTol));
    EXPECT_LT(hit.Dist(V3(5, 5, 0)), 1e-12);
    EXPECT_FALSE(p.intersectPolygonAbscissa(hit, V3(5, 5, 10), V3(5, 5, 5), kTol));      // stops short
    EXPECT_FALSE(p.intersectPolygonAbscissa(hit, V3(5, 5, 0), V3(5, 5, -10), kTol));     // starts on it
    EXPECT_FALSE(p.intersectPolygonAbscissa(hit, V3(15, 5, 10), V3(15, 5, -10), kTol));  // beside it
    EXPECT_FALSE(p.intersectPolygonAbscissa(hit, V3(5, 5, 1), V3(6, 5, 1), kTol));       // parallel
}

TEST(PolCut, RandomSegmentsAgainstConvexFace) {
    std::mt19937 rng(32144);
    std::uniform_real_distribution<double> ang(0, 2 * std::numbers::pi), box(-15, 15);
    for (int round = 0; round < 40; ++round) {
        std::vector<double> a;
        for (int k = 0; k < 7; ++k)
            a.push_back(ang(rng));
        // Points on a circle taken by rising angle make a convex ring. In drawn order the edges
        // could cross each other.
        std::sort(a.begin(), a.end());
        Points<double> t;
        DynamicArray<int> idx;
        for (double v : a)
            idx.Add(t.AddPoint(V3(10 * std::cos(v), 10 * std::sin(v), 3), 8), 8);
        Pol p(t, idx);
        ASSERT_TRUE(p.Alloc2d());
        for (int s = 0; s < 50; ++s) {
            // The box reaches past the circle's radius of 10, so segments miss, enter and cross
            // the face. Both ends share its height of 3 and so lie in its plane.
            const V3 A(box(rng), box(rng), 3), B(box(rng), box(rng), 3);
            Pol::Cuts out;
            p.intersectPolygonEdge(out, A, B, kTol);
            // Every cut lies on the segment at lineT and on its edge at edgT.
            for (const Cut& c : out) {
                EXPECT_LT(c.pos.Dist(A + (B - A) * c.lineT), 1e-7);
                const V3 P0 = p.CornerPos(c.edg), P1 = p.CornerPos(int(WrapIndex(c.edg + 1LL, p.Count())));
                EXPECT_LT(c.pos.Dist(P0 + (P1 - P0) * c.edgT), 1e-7);
            }
            // A convex face is crossed as often as the crossing count says.
            EXPECT_EQ(out.Count(), p.intersectPolygonOpenEdge(A, B, kTol));
            EXPECT_LE(out.Count(), 2);
            // A chord between two cuts of a convex face runs inside it.
            if (out.Count() == 2) {
                EXPECT_TRUE(p.IsCutEdgInsidePolygon(out[0], out[1], kTol));
                EXPECT_TRUE(p.IsCutEdgInsidePolygon(out[1], out[0], kTol));
            }
        }
    }
}

}  // namespace PolCutTest
