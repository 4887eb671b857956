#include <gtest/gtest.h>

#include <vector>

#include "geometry/volumes/CutEdgLeg.h"
#include "geometry/volumes/tests/CutEdgLegTestUtil.h"

namespace CutEdgLegCutTest {
using namespace celtest;
using meshtest::NoElems;

namespace {

struct Square {
    NoElems elems;
    Polys src{elems};
    Square() { AddSquare(src); }
};

struct TwoBoxes {
    NoElems elems;
    Polys srcA{elems}, srcB{elems};
    TwoBoxes(const V& loA, const V& hiA, const V& loB, const V& hiB) {
        AddBox(srcA, loA, hiA);
        AddBox(srcB, loB, hiB);
    }
};

}  // namespace

// Boxes crossing each other: a beam through a block, a post through a
// block's corner, a slab through a block, a block sunk into another's top.
struct BoxCase {
    const char* name;
    V loA, hiA, loB, hiB;
    int edges;  // cut edges expected on each set
};

class CutEdgLegCutBoxes : public ::testing::TestWithParam<BoxCase> {};

TEST_P(CutEdgLegCutBoxes, CutEachOtherInClosedLoopsWithSharedPoints) {
    const BoxCase& c = GetParam();
    TwoBoxes t(c.loA, c.hiA, c.loB, c.hiB);
    CutEdgLeg a(t.srcA, false), b(t.srcB, false);
    CutSets(a, b);
    EXPECT_EQ(a.EdgCount(), c.edges);
    ExpectSameEdges(a, b, kTol);
    ExpectClosedLoops(a, "A");
    ExpectClosedLoops(b, "B");
    ExpectNoNearTwins(a, kTol, "A");
    ExpectNoNearTwins(b, kTol, "B");
    // The same loops whichever set cuts the other.
    CutEdgLeg a2(t.srcA, false), b2(t.srcB, false);
    CutSets(b2, a2);
    EXPECT_EQ(b2.EdgCount(), c.edges);
    ExpectClosedLoops(a2, "A reversed");
    ExpectClosedLoops(b2, "B reversed");
    // Cutting again without a reset adds nothing.
    CutSets(a, b);
    EXPECT_EQ(a.EdgCount(), c.edges);
    EXPECT_EQ(b.EdgCount(), c.edges);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CutEdgLegCutBoxes,
    ::testing::Values(BoxCase{"beam", V(0, 0, 0), V(2, 2, 2), V(-1, 0.5, 0.5), V(3, 1.5, 1.5), 8},
                      BoxCase{"post", V(0, 0, 0), V(2, 2, 2), V(1, 1, -1), V(3, 3, 3), 6},
                      BoxCase{"slab", V(0, 0, 0), V(2, 2, 2), V(-1, -1, 0.5), V(3, 3, 1.5), 8},
                      BoxCase{"sunk", V(0, 0, 0), V(2, 2, 2), V(0.5, 0.5, 1), V(1.5, 1.5, 3), 4}),
    [](const ::testing::TestParamInfo<BoxCase>& i) { return std::string(i.param.name); });

TEST(CutEdgLegCut, BeamPointsAreSharedAcrossTheBeamEdges) {
    TwoBoxes t(V(0, 0, 0), V(2, 2, 2), V(-1, 0.5, 0.5), V(3, 1.5, 1.5));
    CutEdgLeg a(t.srcA, false), b(t.srcB, false);
    CutSets(a, b);
    // Two square loops: four new points each on either set.
    EXPECT_EQ(a.cutPnts.Count() - a.pnts.Count(), 8);
    EXPECT_EQ(b.cutPnts.Count() - b.pnts.Count(), 8);
    // On A the loops lie inside the end faces; on B on the beam's edges,
    // each registered on the two faces meeting there.
    for (int p = a.pnts.Count(); p < a.cutPnts.Count(); ++p) {
        ASSERT_EQ(CutEdgLeg::RowLen(a.pntpoledgt, p), 1);
        EXPECT_EQ(a.pntpoledgt.Item(p, 0).edg, -1);
    }
    for (int p = b.pnts.Count(); p < b.cutPnts.Count(); ++p)
        EXPECT_EQ(CutEdgLeg::RowLen(b.pntpoledgt, p), 2) << p;
}

TEST(CutEdgLegCut, CoplanarAndCornerTouchesMakeNoEdges) {
    // Overlapping faces in one plane (the top faces at z = 2).
    TwoBoxes flat(V(0, 0, 0), V(2, 2, 2), V(1, 1, 2), V(3, 3, 4));
    CutEdgLeg a(flat.srcA, false), b(flat.srcB, false);
    CutSets(a, b);
    // Only the side faces of B standing on A's top could cut; they meet it
    // along its boundary plane, where nothing lies inside both.
    for (int e = 0; e < a.EdgCount(); ++e)
        EXPECT_GE(a.cutPnts[a.edgPnt0[e]].z, 2 - kTol);
    // Boxes sharing one corner only.
    TwoBoxes corner(V(0, 0, 0), V(1, 1, 1), V(1, 1, 1), V(2, 2, 2));
    CutEdgLeg c(corner.srcA, false), d(corner.srcB, false);
    CutSets(c, d);
    EXPECT_EQ(c.EdgCount(), 0);
    EXPECT_EQ(d.EdgCount(), 0);
}

TEST(CutEdgLegCut, PolylineSegmentsAcrossIntoAndInsideAFace) {
    struct Seg {
        const char* name;
        V a, b;
        int edges, newPnts, inside;  // cut edges, new points, of them inside
    };
    const Seg segs[] = {
        {"across", V(0.5, -1, 0), V(0.5, 2, 0), 1, 2, 0},
        {"both ends inside", V(0.2, 0.3, 0), V(0.7, 0.6, 0), 1, 2, 2},
        {"ends inside", V(-1, 0.5, 0), V(0.5, 0.5, 0), 1, 2, 1},
        {"starts inside", V(0.5, 0.5, 0), V(0.5, 3, 0), 1, 2, 1},
        {"through a corner", V(-1, -1, 0), V(2, 2, 0), 1, 0, 0},
        {"outside", V(2, 0, 0), V(3, 1, 0), 0, 0, 0},
        // Along the boundary: an edge between the corners, which splitting
        // passes over.
        {"along an edge", V(-1, 0, 0), V(2, 0, 0), 1, 0, 0},
    };
    for (const Seg& g : segs) {
        Square sq;
        CutEdgLeg s(sq.src, false);
        CutWithSegment(s, g.a, g.b);
        EXPECT_EQ(s.EdgCount(), g.edges) << g.name;
        EXPECT_EQ(s.cutPnts.Count() - s.pnts.Count(), g.newPnts) << g.name;
        EXPECT_EQ(CutEdgLeg::RowLen(s.polInPnts, 0), g.inside) << g.name;
        // The same segment again adds nothing.
        CutWithSegment(s, g.a, g.b);
        EXPECT_EQ(s.EdgCount(), g.edges) << g.name << " again";
        EXPECT_EQ(s.cutPnts.Count() - s.pnts.Count(), g.newPnts) << g.name << " again";
    }
}

TEST(CutEdgLegCut, CornerCrossingCarriesTheCornerAndPolylinesReusePoints) {
    Square sq;
    CutEdgLeg s(sq.src, false);
    CutWithSegment(s, V(-1, -1, 0), V(2, 2, 0));
    ASSERT_EQ(s.EdgCount(), 1);
    EXPECT_EQ(s.edgPnt0[0], 0);
    EXPECT_EQ(s.edgPnt1[0], 2);

    // A closed loop drawn inside: its corners are reused from one segment
    // to the next (ends within tol in every coordinate).
    CutEdgLeg l(sq.src, false);
    const V q[4] = {V(0.25, 0.25, 0), V(0.75, 0.25, 0), V(0.75, 0.75, 0), V(0.25, 0.75, 0)};
    for (int k = 0; k < 4; ++k)
        CutWithSegment(l, q[k], q[(k + 1) % 4] + V(0, 0.3 * kTol, 0));
    EXPECT_EQ(l.EdgCount(), 4);
    EXPECT_EQ(l.cutPnts.Count() - l.pnts.Count(), 4);
    ExpectClosedLoops(l, "inner loop");

    // A crossing of the boundary near an existing boundary cut point takes it.
    CutEdgLeg m(sq.src, false);
    CutWithSegment(m, V(0.5, -1, 0), V(0.5, 0.5, 0));
    CutWithSegment(m, V(0.2 + 0.3 * kTol, -1, 0), V(0.8 + 0.3 * kTol, 1, 0));
    EXPECT_EQ(m.EdgCount(), 2);
    EXPECT_EQ(m.edgPnt0[0], m.edgPnt0[1]) << "both edges start at the one point on the bottom edge";
}

TEST(CutEdgLegCut, APieceWhoseEndsAreOnePointAddsNoEdge) {
    Square sq;
    CutEdgLeg s(sq.src, false);
    CutWithSegment(s, V(0.2, 0.2, 0), V(0.7, 0.7, 0));
    // Both ends of a piece shorter than tol take the one point inside.
    CutWithSegment(s, V(0.2, 0.2, 0), V(0.2 + 0.3 * kTol, 0.2, 0));
    EXPECT_EQ(s.EdgCount(), 1);
    for (int e = 0; e < s.EdgCount(); ++e)
        EXPECT_NE(s.edgPnt0[e], s.edgPnt1[e]);
}

TEST(CutEdgLegCut, SharedEdgeCrossingIsOnePointOfBothFaces) {
    // Two squares side by side sharing the edge x = 1.
    NoElems elems;
    Polys src(elems);
    for (double x : {0.0, 1.0, 2.0})
        for (double y : {0.0, 1.0})
            src.pnts.AddPoint(V(x, y, 0), 8);
    src.AddPol(meshtest::Ints({0, 2, 3, 1}), 4);
    src.AddPol(meshtest::Ints({2, 4, 5, 3}), 4);
    CutEdgLeg s(src, false);
    CutWithSegment(s, V(-1, 0.5, 0), V(3, 0.5, 0));
    EXPECT_EQ(s.EdgCount(), 2);
    EXPECT_EQ(s.cutPnts.Count() - s.pnts.Count(), 3) << "the point on the shared edge is made once";
    const auto ends = EndCounts(s);
    EXPECT_EQ(ends.size(), 3u);
    for (const auto& [p, n] : ends)
        EXPECT_EQ(n, s.cutPnts[p].x == 1 ? 2 : 1) << p;
}

TEST(CutEdgLegCut, CrossingABridgeGivesBothSidesOnePoint) {
    NoElems elems;
    Polys src(elems);
    for (const V& p : {V(0, 0, 0), V(4, 0, 0), V(4, 4, 0), V(0, 4, 0), V(1.5, 1.5, 0), V(1.5, 2.5, 0),
                       V(2.5, 2.5, 0), V(2.5, 1.5, 0)})
        src.pnts.AddPoint(p, 8);
    Container<DynamicArray<int>> loops;
    loops.Add(new DynamicArray<int>(meshtest::Ints({0, 1, 2, 3})), 2);
    loops.Add(new DynamicArray<int>(meshtest::Ints({4, 5, 6, 7})), 2);
    const Pol holed(src.pnts, loops, kTol);
    ASSERT_TRUE(src.AddPol(holed, 1));
    const Pol& f = *src.pols[0];
    int bridge = -1;
    for (int k = 0; k < f.Count() && bridge < 0; ++k)
        if (f.IsJumperEdg(k))
            bridge = k;
    ASSERT_GE(bridge, 0);
    // A short segment across the bridge's middle, both ends inside.
    const V a = f.CornerPos(bridge), b = f.CornerPos((bridge + 1) % f.Count());
    const V mid = (a + b) * 0.5, d = (b - a).Normalized();
    const V across = V(-d.y, d.x, 0) * 0.1;
    CutEdgLeg s(src, false);
    CutWithSegment(s, mid - across, mid + across);
    ASSERT_EQ(s.EdgCount(), 2);
    EXPECT_EQ(s.cutPnts.Count() - s.pnts.Count(), 3) << "both sides of the bridge take one point";
    EXPECT_EQ(s.edgPnt1[0], s.edgPnt0[1]);
}

TEST(CutEdgLegCut, FixEdgeCutsSwapsOnlyCoincidentCrossingsThatWouldLeave) {
    Square sq;
    CutEdgLeg s(sq.src, false);
    const Pol& f = *s.pols[0];
    // Fewer than two crossings: nothing read, nothing changed.
    CutEdgLeg::Cuts none;
    CutEdgLeg::fixEdgeCuts(f, none, kTol);
    EXPECT_EQ(none.Count(), 0);
    CutEdgLeg::Cuts one;
    one.Add(PNTEDGPARAMPARAM{0, 0, V(0, 0, 0), 0, 0, 0}, 1);
    CutEdgLeg::fixEdgeCuts(f, one, kTol);
    EXPECT_EQ(one[0].pntId, 0);
    // Distinct crossings keep their order.
    CutEdgLeg::Cuts two;
    two.Add(PNTEDGPARAMPARAM{-1, -1, V(0.5, 0, 0), 0, 0.5, 0}, 2);
    two.Add(PNTEDGPARAMPARAM{-1, -1, V(0.5, 1, 0), 2, 0.5, 1}, 2);
    CutEdgLeg::fixEdgeCuts(f, two, kTol);
    EXPECT_EQ(two[0].edg, 0);
    EXPECT_EQ(two[1].edg, 2);
}

TEST(CutEdgLegCut, BadFacesAndIdsAreRefused) {
    Square sq;
    CutEdgLeg s(sq.src, false);
    // Faces outside the set on either side.
    s.cutPolygonWithEdge(5, s, -1, LineEnd(V(0.5, -1, 0)), LineEnd(V(0.5, 2, 0)), kTol);
    s.cutPolygonWithEdge(-1, s, -1, LineEnd(V(0.5, -1, 0)), LineEnd(V(0.5, 2, 0)), kTol);
    s.cutPolygonWithEdge(0, s, 7, LineEnd(V(0.5, -1, 0)), LineEnd(V(0.5, 2, 0)), kTol);
    CutEdgLeg::cutBwithAPolygon3D(3, 0, s, s, kTol);
    DynamicArray<int> list;
    list.Add(9, 1);
    list.Add(-2, 1);
    s.cutPolysWithPolygon(list, s, 0, kTol);
    EXPECT_EQ(s.EdgCount(), 0);
    // A record naming points past the table finds nothing.
    PNTEDGPARAMPARAM rec{-1, -1, V(0.5, 0, 0), 0, 0.5, 0};
    PNTEDGPARAMPARAM oRec{1000, 3, V(0.5, 0, 0), 99, 0.5, 0};
    s.solveCutEdgBasePol_FindExisting(0, s, 0, rec, oRec);
    EXPECT_EQ(rec.pntId, -1);
}

}  // namespace CutEdgLegCutTest
