/*
 * Drives the cut tables of a CutEdgLeg by hand on small flat grids of unit quads, where ids,
 * parameters and neighbours can be worked out on paper. Tests build a grid, copy it into a cut
 * set, register points and edges through addEdge or add_pntpoledgt, and then compare table rows
 * with expected values. Two helpers carry the shared rules: one states what a freshly reset set
 * looks like, the other cross-checks points, edges and face rows against each other. A closing
 * random test mixes the operations and runs that cross-check after each step.
 */
#include "geometry/volumes/CutEdgLeg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "geometry/mesh/tests/MeshTestUtil.h"

namespace CutEdgLegTest {
using meshtest::Ints;
using meshtest::NoElems;
using V = Vec3<double>;

namespace {

// A k x k block of unit quads in z = 0, all turned the same way, so
// neighbours run their shared edge in opposite directions. Point i + (k+1) j
// sits at (i, j); quad i + k j has corners (i, j), (i+1, j), (i+1, j+1),
// (i, j+1): edge 1 is its right side, edge 3 its left.
void MakeBlock(Polys& s, int k) {
    for (int j = 0; j <= k; ++j)
        for (int i = 0; i <= k; ++i)
            s.pnts.AddPoint(V(i, j, 0), 16);
    // w is the number of points in a row, one more than the quads. For k = 2, w = 3, and quad 3 (i
    // = 1, j = 1) gets corners 4, 5, 8, 7.
    const int w = k + 1;
    for (int j = 0; j < k; ++j)
        for (int i = 0; i < k; ++i)
            ASSERT_TRUE(s.AddPol(Ints({i + w * j, i + 1 + w * j, i + 1 + w * (j + 1), i + w * (j + 1)}), 16));
}

// elems must stay declared before src: members are built in declaration order, and src is
// constructed from elems.
struct Block {
    NoElems elems;
    Polys src{elems};
    explicit Block(int k = 2) { MakeBlock(src, k); }
};

// An id of -1 asks addEdge for a new point at pos, and addEdge writes the new id back into the
// record. An id of 0 or more names an existing point. An edg of -1 means the point is inside the
// face, not on one of its edges.
PNTEDGPARAMPARAM Rec(int id, V pos, int edg, double t) {
    return PNTEDGPARAMPARAM{id, -1, pos, edg, t, 0};
}

// Copies one row into a vector, so that a whole row can be compared at once, length and order
// included.
std::vector<int> Row(const DynamicArray2D<int>& t, int row) {
    const int* r = CutEdgLeg::RowAt(t, row);
    return std::vector<int>(r, r + CutEdgLeg::RowLen(t, row));
}

std::vector<bool> Flags(const CutEdgLeg& s) {
    return std::vector<bool>(s.polCut.begin(), s.polCut.end());
}

// The state right after construction or a reset: the cut points are exactly the table's points
// under the same ids, and no edge, record or face flag is left.
void ExpectClean(const CutEdgLeg& s) {
    ASSERT_EQ(s.cutPnts.Count(), s.pnts.Count());
    for (int i = 0; i < s.pnts.Count(); ++i)
        EXPECT_EQ(s.cutPnts[i], s.pnts.Pos(i)) << i;
    // New cut points take ids from pnts.Count() upwards, so looking 8 ids further catches rows
    // left behind by points that a reset dropped.
    for (int i = 0; i < s.pnts.Count() + 8; ++i) {
        EXPECT_EQ(CutEdgLeg::RowLen(s.pntpoledgt, i), 0) << i;
        EXPECT_EQ(CutEdgLeg::RowLen(s.pntEdges, i), 0) << i;
    }
    EXPECT_EQ(s.edgPnt0.Count(), 0);
    EXPECT_EQ(s.edgPnt1.Count(), 0);
    // The row counts are asserted first because the loop below indexes the rows by face.
    ASSERT_EQ(s.polEdgPnts.RowCount(), s.pols.Count());
    ASSERT_EQ(s.polInPnts.RowCount(), s.pols.Count());
    for (int f = 0; f < s.pols.Count(); ++f) {
        EXPECT_EQ(s.polEdgPnts.Count(f), 0);
        EXPECT_EQ(s.polInPnts.Count(f), 0);
    }
    EXPECT_EQ(Flags(s), std::vector<bool>(s.pols.Count(), false));
}

// Every table agrees with every other one.
void ExpectConsistent(const CutEdgLeg& s) {
    // ASSERT leaves only this helper, not the test calling it, so a caller that must stop has to
    // look at the failure state itself.
    const int nf = s.pols.Count();
    ASSERT_EQ(s.edgPnt0.Count(), s.edgPnt1.Count());
    ASSERT_EQ(s.polCut.Count(), nf);
    // Edges and the rows of their ends.
    for (int e = 0; e < s.EdgCount(); ++e)
        for (int end = 0; end < 2; ++end) {
            const int p = end == 0 ? s.edgPnt0[e] : s.edgPnt1[e];
            ASSERT_TRUE(p >= 0 && p < s.cutPnts.Count()) << e;
            // Exactly one row entry per edge end. Matching on end as well as edge keeps this right
            // for an edge with the same point at both ends: its row then holds two entries, one
            // for end 0 and one for end 1.
            int seen = 0;
            for (int i = 0; i < CutEdgLeg::RowLen(s.pntEdges, p); ++i)
                seen += s.pntEdges.Item(p, i).edge == e && s.pntEdges.Item(p, i).end == end;
            EXPECT_EQ(seen, 1) << "edge " << e << " end " << end;
        }
    // The opposite direction: an entry left in the row of a point that an edge has moved away from
    // fails here, though the loop above would not notice it.
    for (int p = 0; p < s.pntEdges.RowCount(); ++p)
        for (int i = 0; i < CutEdgLeg::RowLen(s.pntEdges, p); ++i) {
            const EDGPNTI r = s.pntEdges.Item(p, i);
            ASSERT_TRUE(r.edge >= 0 && r.edge < s.EdgCount());
            EXPECT_EQ((r.end == 0 ? s.edgPnt0 : s.edgPnt1)[r.edge], p);
        }
    // Point records against the face rows.
    for (int p = 0; p < s.pntpoledgt.RowCount(); ++p) {
        for (int i = 0; i < CutEdgLeg::RowLen(s.pntpoledgt, p); ++i) {
            const st_POLEDGPARAM r = s.pntpoledgt.Item(p, i);
            ASSERT_TRUE(r.pol >= 0 && r.pol < nf);
            // Checked one way only: a record requires the flag, but a flagged face without records
            // passes.
            EXPECT_TRUE(s.polCut[r.pol]);
            const std::vector<int> row = Row(r.edg == -1 ? s.polInPnts : s.polEdgPnts, r.pol);
            EXPECT_NE(std::find(row.begin(), row.end(), p), row.end()) << "point " << p << " face " << r.pol;
            if (r.edg >= 0) {
                EXPECT_GE(r.edgT, 0.0);
                EXPECT_LE(r.edgT, 1.0);
                // The record's parameter gives the point's position on that edge.
                const Pol& f = *s.pols[r.pol];
                // The index wraps because the last edge returns to corner 0: edge 3 of a quad runs
                // from corner 3 to corner 0.
                const V a = f.CornerPos(r.edg), b = f.CornerPos(WrapIndex(r.edg + 1LL, f.Count()));
                // Both faces of a shared edge must give the same place. In a 2 x 2 block, quad 0's
                // edge 1 runs (1, 0) to (1, 1), so 0.25 gives (1, 0.25); quad 1's edge 3 runs (1,
                // 1) to (1, 0), so 0.75 gives (1, 0.25) too.
                EXPECT_LT((a + (b - a) * r.edgT).Dist(s.cutPnts[p]), 1e-12);
            } else {
                EXPECT_EQ(r.edgT, -1.0);
            }
        }
    }
    for (int f = 0; f < nf; ++f) {
        const std::vector<int> on = Row(s.polEdgPnts, f);
        for (size_t k = 0; k < on.size(); ++k) {
            EXPECT_EQ(std::count(on.begin(), on.end(), on[k]), 1) << "listed once";
            // One or more records may stand behind a single entry, since registering a point again
            // adds records but no second entry in the edge row.
            int recs = 0;
            for (int i = 0; i < CutEdgLeg::RowLen(s.pntpoledgt, on[k]); ++i)
                recs += s.pntpoledgt.Item(on[k], i).pol == f && s.pntpoledgt.Item(on[k], i).edg >= 0;
            EXPECT_GT(recs, 0) << "face " << f << " point " << on[k];
        }
        const std::vector<int> in = Row(s.polInPnts, f);
        for (int p : in) {
            int recs = 0;
            for (int i = 0; i < CutEdgLeg::RowLen(s.pntpoledgt, p); ++i)
                recs += s.pntpoledgt.Item(p, i).pol == f && s.pntpoledgt.Item(p, i).edg == -1;
            // Inside rows follow another rule than edge rows: they hold one entry per record, so
            // the counts must be equal.
            EXPECT_EQ(recs, std::count(in.begin(), in.end(), p));
        }
    }
}

}  // namespace

TEST(CutEdgLeg, BothFormsStartCleanAndResetReturnsThere) {
    Block b;
    CutEdgLeg s(b.src, false);
    ExpectClean(s);
    EXPECT_TRUE(s.pols[0]->Is2D()) << "projections are built";
    EXPECT_TRUE(s.polTopo.IsBuilt());

    // The element-set form: faces added by the owner, then the reset.
    CutEdgLeg e(b.elems);
    EXPECT_EQ(e.pols.Count(), 0);
    // Faces added straight to the cut set do not go through the copying constructor; the reset
    // that follows must bring the cut points and face rows in line with them.
    MakeBlock(e, 3);
    e.ReAllocEdgesMem();
    ExpectClean(e);

    // Puts points, an edge, records and flags into the set, so the second ExpectClean checks a
    // reset that has something to clear.
    PNTEDGPARAMPARAM a = Rec(-1, V(0.5, 0.5, 0), -1, -1), c = Rec(-1, V(1, 0.5, 0), 1, 0.5);
    ASSERT_EQ(s.addEdge(0, a, c, 1e-9), 0);
    s.modifyExistingEdgPnt(a.pntId, -1, nullptr);
    s.ReAllocEdgesMem();
    ExpectClean(s);
}

TEST(CutEdgLeg, RegisteringOnAnEdgeRecordsEveryFaceRunningIt) {
    Block b;
    CutEdgLeg s(b.src, false);
    struct Case {
        const char* name;
        int pol, edg;
        double t;
        std::vector<st_POLEDGPARAM> recs;  // expected, in order
        std::vector<bool> cut;
    };
    // Quad 0 runs 1 -> 4 as edge 1, quad 1 runs 4 -> 1 as edge 3; quad 0's
    // edge 0 is open; quads 0 and 2 share 3 -> 4 / 4 -> 3.
    const std::vector<Case> cases = {
        {"shared, from quad 0", 0, 1, 0.25, {{0, 1, 0.25}, {1, 3, 0.75}}, {true, true, false, false}},
        {"shared, from quad 1", 1, 3, 0.75, {{0, 1, 0.25}, {1, 3, 0.75}}, {true, true, false, false}},
        {"open edge", 0, 0, 0.5, {{0, 0, 0.5}}, {true, false, false, false}},
        {"shared upwards", 2, 0, 0.1, {{0, 2, 0.9}, {2, 0, 0.1}}, {true, false, true, false}},
        {"inside", 3, -1, 0.3, {{3, -1, -1.0}}, {false, false, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a reset set, so id is 9 every time, the first id after the block's
        // 3 x 3 points.
        s.ReAllocEdgesMem();
        const int id = s.cutPnts.Count();
        const Pol& f = *s.pols[c.pol];
        V pos = f.CornerPos(0) + V(0.5, 0.5, 0);
        // The position has to agree with edg and t, because ExpectConsistent recomputes it from
        // the records. For quad 2, edge 0 and t = 0.1 it is (0.1, 1), which quad 0 reaches on its
        // edge 2 at 0.9.
        if (c.edg >= 0)
            pos = f.CornerPos(c.edg) + (f.CornerPos((c.edg + 1) % 4) - f.CornerPos(c.edg)) * c.t;
        s.cutPnts.Add(pos, 4);
        s.add_pntpoledgt(c.pol, id, c.edg, c.t);
        ASSERT_EQ(CutEdgLeg::RowLen(s.pntpoledgt, id), int(c.recs.size()));
        for (size_t k = 0; k < c.recs.size(); ++k) {
            // Records are expected in the same order whichever face did the registering: quad 0
            // comes before quad 1 in both of the first two cases. The neighbour's parameter is 1 -
            // t, and an inside point stores -1 whatever t was passed.
            const st_POLEDGPARAM r = s.pntpoledgt.Item(id, int(k));
            EXPECT_EQ(r.pol, c.recs[k].pol);
            EXPECT_EQ(r.edg, c.recs[k].edg);
            EXPECT_DOUBLE_EQ(r.edgT, c.recs[k].edgT);
            const auto& rows = c.edg == -1 ? s.polInPnts : s.polEdgPnts;
            EXPECT_EQ(Row(rows, r.pol), std::vector<int>{id});
        }
        EXPECT_EQ(Flags(s), c.cut);
        ExpectConsistent(s);

        // Registered twice: the records double, the face rows list it once.
        if (c.edg >= 0) {
            s.add_pntpoledgt(c.pol, id, c.edg, c.t);
            EXPECT_EQ(CutEdgLeg::RowLen(s.pntpoledgt, id), 2 * int(c.recs.size()));
            for (const st_POLEDGPARAM& r : c.recs)
                EXPECT_EQ(Row(s.polEdgPnts, r.pol), std::vector<int>{id});
        }
        // One call must clear the doubled records and the rows of the neighbour as well, hence the
        // look at all four faces.
        s.remove_pntpoledgt(id);
        EXPECT_EQ(CutEdgLeg::RowLen(s.pntpoledgt, id), 0);
        for (int q = 0; q < 4; ++q) {
            EXPECT_TRUE(Row(s.polEdgPnts, q).empty());
            EXPECT_TRUE(Row(s.polInPnts, q).empty());
        }
    }
}

TEST(CutEdgLeg, RegisteringOutsideTheSetChangesNothing) {
    Block b;
    CutEdgLeg s(b.src, false);
    s.cutPnts.Add(V(0.5, 0, 0), 4);
    const int id = s.cutPnts.Count() - 1;
    // Triples of face, point and edge, each with one value out of range: faces -1 and 4 of four,
    // points -1 and one past the last, edges 4 and -2. Edge -1 is absent because it is valid and
    // means inside.
    const int bad[][3] = {{-1, id, 0}, {4, id, 0}, {0, -1, 0}, {0, id + 1, 0}, {0, id, 4}, {0, id, -2}};
    for (const auto& c : bad) {
        s.add_pntpoledgt(c[0], c[1], c[2], 0.5);
        s.remove_pntpoledgt(c[1]);
    }
    // An id far beyond the rows must be ignored, not used as an index.
    s.remove_pntpoledgt(1 << 20);
    EXPECT_EQ(Flags(s), std::vector<bool>(4, false));
    for (int p = 0; p <= id + 1; ++p)
        EXPECT_EQ(CutEdgLeg::RowLen(s.pntpoledgt, p), 0);
}

TEST(CutEdgLeg, AddEdgeOnACleanSetMakesPointsNAndNPlusOneAndEdgeZero) {
    Block b;
    CutEdgLeg s(b.src, false);
    const int n = s.pnts.Count();
    PNTEDGPARAMPARAM a = Rec(-1, V(0.5, 0.5, 0), -1, -1), c = Rec(-1, V(1, 0.25, 0), 1, 0.25);
    // The return value is the number of the new edge. Ids are handed out first end first, so a
    // gets 9 and c gets 10 here.
    ASSERT_EQ(s.addEdge(0, a, c, 1e-9), 0);
    EXPECT_EQ(a.pntId, n);
    EXPECT_EQ(c.pntId, n + 1);
    EXPECT_EQ(s.cutPnts.Count(), n + 2);
    EXPECT_EQ(s.cutPnts[n], V(0.5, 0.5, 0));
    EXPECT_EQ(s.edgPnt0[0], n);
    EXPECT_EQ(s.edgPnt1[0], n + 1);
    EXPECT_EQ(Row(s.polInPnts, 0), std::vector<int>{n});
    EXPECT_EQ(Row(s.polEdgPnts, 1), std::vector<int>{n + 1}) << "the neighbour across edge 1";
    EXPECT_EQ(Flags(s), (std::vector<bool>{true, true, false, false}));
    // Found from either end, never from a wrong pair or a missing point.
    EXPECT_TRUE(s.edgeAlreadyExist(0, n, n + 1));
    EXPECT_TRUE(s.edgeAlreadyExist(0, n + 1, n));
    EXPECT_FALSE(s.edgeAlreadyExist(0, n, n));
    EXPECT_FALSE(s.edgeAlreadyExist(0, n, -1));
    EXPECT_FALSE(s.edgeAlreadyExist(0, -1, n));
    EXPECT_FALSE(s.edgeAlreadyExist(0, 1 << 20, n));

    // An end at a table point marks every face using it; a known cut point
    // adds nothing new.
    PNTEDGPARAMPARAM centre = Rec(4, V(1, 1, 0), -1, -1), again = Rec(n, V(0.5, 0.5, 0), -1, -1);
    ASSERT_EQ(s.addEdge(0, again, centre, 1e-9), 1);
    EXPECT_EQ(s.cutPnts.Count(), n + 2);
    EXPECT_EQ(Flags(s), std::vector<bool>(4, true));
    EXPECT_TRUE(s.edgeAlreadyExist(0, 4, n));
    ExpectConsistent(s);

    // Ends naming no point and faces outside are refused whole.
    PNTEDGPARAMPARAM ghost = Rec(n + 2, V(), -1, -1), neg = Rec(-3, V(), -1, -1),
                     fresh = Rec(-1, V(), -1, -1);
    // The valid end comes first on purpose: both ends must be checked before a point is made, or
    // fresh would receive an id and a stray point would remain. The checks on fresh.pntId and the
    // point count rely on this.
    EXPECT_EQ(s.addEdge(0, fresh, ghost, 1e-9), -1);
    EXPECT_EQ(s.addEdge(0, neg, fresh, 1e-9), -1);
    EXPECT_EQ(s.addEdge(4, fresh, fresh, 1e-9), -1);
    EXPECT_EQ(s.addEdge(-1, fresh, fresh, 1e-9), -1);
    EXPECT_EQ(fresh.pntId, -1);
    EXPECT_EQ(s.EdgCount(), 2);
    EXPECT_EQ(s.cutPnts.Count(), n + 2);
}

TEST(CutEdgLeg, MergingMovesTheEdgesAndEmptiesThePoint) {
    Block b;
    CutEdgLeg s(b.src, false);
    const int n = s.pnts.Count();
    PNTEDGPARAMPARAM a = Rec(-1, V(0.5, 0.5, 0), -1, -1), c = Rec(-1, V(1, 0.5, 0), 1, 0.5);
    // d lies exactly on a, yet it must become a point of its own: addEdge does not join ends by
    // position. As e is passed first, e gets n + 2 and d gets n + 3.
    PNTEDGPARAMPARAM d = Rec(-1, V(0.5, 0.5, 0), -1, -1), e = Rec(-1, V(0.5, 1, 0), 2, 0.5);
    ASSERT_EQ(s.addEdge(0, a, c, 1e-9), 0);
    ASSERT_EQ(s.addEdge(0, e, d, 1e-9), 1);  // d is edge 1's second end
    ASSERT_EQ(d.pntId, n + 3);
    s.modifyExistingEdgPnt(d.pntId, a.pntId);
    EXPECT_EQ(s.edgPnt1[1], a.pntId);
    EXPECT_TRUE(s.edgeAlreadyExist(0, a.pntId, e.pntId));
    EXPECT_TRUE(s.edgeAlreadyExist(0, e.pntId, a.pntId));
    EXPECT_FALSE(s.edgeAlreadyExist(0, e.pntId, d.pntId));
    EXPECT_EQ(CutEdgLeg::RowLen(s.pntEdges, d.pntId), 0);
    EXPECT_EQ(CutEdgLeg::RowLen(s.pntpoledgt, d.pntId), 0);
    EXPECT_EQ(Row(s.polInPnts, 0), std::vector<int>{a.pntId});
    EXPECT_EQ(CutEdgLeg::RowLen(s.pntEdges, a.pntId), 2);
    ExpectConsistent(s);

    // The table's own points, ids outside and a merge into itself: nothing.
    const int before = CutEdgLeg::RowLen(s.pntEdges, a.pntId);
    for (const auto& m : std::vector<std::pair<int, int>>{
             {3, a.pntId}, {a.pntId, a.pntId}, {a.pntId, 1 << 20}, {a.pntId, -7}, {1 << 20, a.pntId}})
        s.modifyExistingEdgPnt(m.first, m.second);
    EXPECT_EQ(CutEdgLeg::RowLen(s.pntEdges, a.pntId), before);
    EXPECT_EQ(s.edgPnt0[0], a.pntId);
    ExpectConsistent(s);

    // With -1 and a record: the point moves to another face.
    const st_POLEDGPARAM to{3, 3, 0.5};
    s.modifyExistingEdgPnt(c.pntId, -1, &to);
    ASSERT_EQ(CutEdgLeg::RowLen(s.pntpoledgt, c.pntId), 2);
    EXPECT_EQ(s.pntpoledgt.Item(c.pntId, 0).pol, 2);
    EXPECT_EQ(s.pntpoledgt.Item(c.pntId, 1).pol, 3);
    EXPECT_TRUE(Row(s.polEdgPnts, 1).empty());
    EXPECT_EQ(Row(s.polEdgPnts, 3), std::vector<int>{c.pntId});
}

TEST(CutEdgLeg, EquivalentPointsFollowTheSharedEdgeNumbers) {
    // Blocks of different size keep the ids apart: new points start at 9 in A but at 16 in B, so
    // an answer that just passed the id through would fail.
    Block ba, bb(3);
    CutEdgLeg A(ba.src, false), B(bb.src, false);
    // Edge k of one set is edge k of the other.
    PNTEDGPARAMPARAM a0 = Rec(-1, V(0.5, 0.5, 0), -1, -1), a1 = Rec(-1, V(1, 0.5, 0), 1, 0.5);
    PNTEDGPARAMPARAM b0 = Rec(-1, V(0.5, 0.5, 0), -1, -1), b1 = Rec(-1, V(1, 0.5, 0), 1, 0.5);
    ASSERT_EQ(A.addEdge(0, a0, a1, 1e-9), 0);
    ASSERT_EQ(B.addEdge(0, b0, b1, 1e-9), 0);
    PNTEDGPARAMPARAM b2 = Rec(-1, V(2.5, 2.5, 0), -1, -1);
    // b1 already has its id and is reused, so it now lies on edges 0 and 1. Its lookup must still
    // succeed through edge 0, while b2 has only edge 1, a number A does not have.
    ASSERT_EQ(B.addEdge(8, b2, b1, 1e-9), 1);  // only B has edge 1

    EXPECT_EQ(A.findEquivalentEdgePnt(B, b0.pntId), a0.pntId);
    EXPECT_EQ(A.findEquivalentEdgePnt(B, b1.pntId), a1.pntId);
    EXPECT_EQ(A.findEquivalentEdgePnt(B, b2.pntId), -1) << "edge 1 is not A's";
    EXPECT_EQ(A.findEquivalentEdgePnt(B, -1), -1);
    EXPECT_EQ(A.findEquivalentEdgePnt(B, 3), -1) << "no edge at the point";
    EXPECT_EQ(A.findEquivalentEdgePnt(B, 1 << 20), -1);
    EXPECT_EQ(B.findEquivalentEdgePnt(A, a1.pntId), b1.pntId);
}

TEST(CutEdgLeg, NearPointLookupsSearchOneFaceByEachCoordinate) {
    Block b;
    CutEdgLeg s(b.src, false);
    PNTEDGPARAMPARAM a = Rec(-1, V(0.5, 0.5, 0), -1, -1), c = Rec(-1, V(1, 0.5, 0), 1, 0.5);
    ASSERT_EQ(s.addEdge(0, a, c, 1e-9), 0);
    struct Case {
        int pol;
        V pos;
        double tol;
        int inside, onEdge;
    };
    // Tolerance applies to each coordinate, not to distance: the second case is off by 0.9e-3 on
    // all three axes, about 1.56e-3 in a straight line, and is still found at 1e-3. Faces 7 and -1
    // get a huge tolerance, so only the face number can make them miss.
    const Case cases[] = {
        {0, V(0.5, 0.5, 0), 1e-9, a.pntId, -1},
        {0, V(0.5 + 0.9e-3, 0.5 - 0.9e-3, 0.9e-3), 1e-3, a.pntId, -1},
        {0, V(0.5 + 1e-3, 0.5, 0), 1e-3, -1, -1},  // strictly below the tolerance
        {0, V(1, 0.5, 0), 1e-9, -1, c.pntId},
        {1, V(1, 0.5, 0), 1e-9, -1, c.pntId},  // the neighbour has it too
        {2, V(1, 0.5, 0), 1e-9, -1, -1},
        {1, V(0.5, 0.5, 0), 1e-9, -1, -1},
        {7, V(0.5, 0.5, 0), 1e9, -1, -1},
        {-1, V(0.5, 0.5, 0), 1e9, -1, -1},
    };
    for (const Case& k : cases) {
        // Both lookups run on each case, so an inside point must stay unseen by the edge lookup
        // and an edge point by the inside lookup.
        EXPECT_EQ(s.findPntInsidePol_threshold(k.pol, k.pos, k.tol), k.inside) << k.pol;
        EXPECT_EQ(s.findConnectionPntOnPolygonEdges(k.pol, 0, k.pos, k.tol), k.onEdge) << k.pol;
    }
}

TEST(CutEdgLeg, RandomRegistrationSequencesKeepTheTablesConsistent) {
    // A fixed seed repeats the same run with a given standard library.
    std::mt19937 g(33);
    for (int round = 0; round < 30; ++round) {
        // Sizes run from 1 to 4; a block of one quad has no shared edges at all.
        const int k = 1 + round % 4;
        Block b(k);
        CutEdgLeg s(b.src, false);
        const int nf = s.pols.Count();
        auto anyPol = [&] { return std::uniform_int_distribution<int>(0, nf - 1)(g); };
        // Staying within 0.01 to 0.99 keeps new points off the corners and edge ends.
        auto unit = [&] { return std::uniform_real_distribution<double>(0.01, 0.99)(g); };
        // A record on a random face: inside, on an edge, or an existing point.
        auto record = [&](int pol) {
            const int kind = std::uniform_int_distribution<int>(0, 3)(g);
            const Pol& f = *s.pols[pol];
            if (kind == 0) {
                return Rec(-1, f.CornerPos(0) + V(unit(), unit(), 0), -1, -1);
            }
            // Table points can be drawn too, and both ends of an edge may turn out to be the same
            // point.
            if (kind == 1 && s.cutPnts.Count() > 0) {
                return Rec(std::uniform_int_distribution<int>(0, s.cutPnts.Count() - 1)(g), V(), -1, -1);
            }
            const int e = std::uniform_int_distribution<int>(0, 3)(g);
            const double t = unit();
            const V p = f.CornerPos(e) + (f.CornerPos((e + 1) % 4) - f.CornerPos(e)) * t;
            return Rec(-1, p, e, t);
        };
        for (int step = 0; step < 60; ++step) {
            const int op = std::uniform_int_distribution<int>(0, 9)(g);
            const int nid = s.cutPnts.Count();
            const int any = std::uniform_int_distribution<int>(0, nid - 1)(g);
            if (op < 5) {
                const int pol = anyPol();
                PNTEDGPARAMPARAM a = record(pol), c = record(pol);
                const int e = s.EdgCount();
                // The next free number is expected each time, so an edge between two points
                // already joined is added again, not refused.
                ASSERT_EQ(s.addEdge(pol, a, c, 1e-9), e);
            } else if (op < 7) {
                // The target range includes -1, the point itself and table points, so merges that
                // must do nothing are mixed with real ones.
                s.modifyExistingEdgPnt(any, std::uniform_int_distribution<int>(-1, nid - 1)(g));
            } else if (op == 7) {
                const int pol = anyPol();
                const double t = unit();
                const st_POLEDGPARAM r{pol, -1, -1.0};
                // Only a new point whose first record is an inside one is moved to another face.
                // The record carries no position, so cutPnts is updated by hand alongside it.
                if (s.IsNewPnt(any) && CutEdgLeg::RowLen(s.pntpoledgt, any) > 0 &&
                    s.pntpoledgt.Item(any, 0).edg == -1) {
                    s.cutPnts[any] = s.pols[pol]->CornerPos(0) + V(t, t, 0);
                    s.modifyExistingEdgPnt(any, -1, &r);
                }
            } else if (op == 8) {
                // Takes away a point's face records but not its edges, so the edge tables must
                // hold up without them.
                s.remove_pntpoledgt(any);
            } else if (step % 20 == 19) {
                s.ReAllocEdgesMem();
                ExpectClean(s);
            }
            ExpectConsistent(s);
            // Stops at the first bad step and names it; otherwise later steps would run on broken
            // tables and bury the cause.
            if (HasFatalFailure() || HasNonfatalFailure())
                FAIL() << "round " << round << " step " << step << " op " << op;
        }
    }
}

}  // namespace CutEdgLegTest
