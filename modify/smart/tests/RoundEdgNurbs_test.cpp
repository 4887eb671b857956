// The Round Edge build over a model: its steps in order, the output it
// keeps, and the whole rounded box closed.

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "geometry/offset/surfaces/OffsetEdgNurbs.h"
#include "geometry/offset/round/tests/RoundSolidModel.h"
#include "geometry/surface/grid/GridSurface.h"

namespace RoundEdgNurbsTest {

namespace {

using V = Vec3<double>;
using roundsolid::Box;
using roundsolid::Solid;

// Distance of p from the line through a along d (unit).
double LineDist(const V& p, const V& a, const V& d) {
    const V w = p - a;
    // Taking away the part of w along d leaves the perpendicular, which holds only for a unit d.
    // With p (0.5, 1, 0.8), a (0, 1, 1) and d (1, 0, 0), the rest is (0, 0, -0.2) and the distance
    // 0.2.
    return (w - d * w.Dot(d)).Length();
}

std::vector<std::pair<int, int>> TwelveEdges() {
    // The corner numbers of a pair differ in one bit: bit 0 in the first four pairs, bit 1 in the
    // next four, bit 2 in the last four. Bit 0 is x, so 6 to 7 runs along x.
    return {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3}, {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
}

}  // namespace

TEST(RoundEdgNurbsBuild, RefusesValuesShorterThanThePicksAndDropsAnEarlierBuild) {
    Box b;
    // A build that succeeds comes first, so the zero counts at the end show clearing and not lists
    // that were never filled.
    ASSERT_TRUE(b.Round({{7, 6}}, 0.2));
    EXPECT_GT(b.op.out.Count(), 0);
    EXPECT_GT(b.op.shaEdgs.Count(), 0);
    DynamicArray<EdgTopo> picks;
    picks.Add(b.Pick(7, 6), 2);
    picks.Add(b.Pick(7, 5), 2);
    DynamicArray<double> values;
    values.Add(0.2, 2);
    EXPECT_FALSE(b.op.AllocRound(b.m, picks, values, e_RoundMode_Fillet, *b.opt, 1e-9));
    EXPECT_EQ(b.op.out.Count(), 0);
    EXPECT_EQ(b.op.shaEdgs.Count(), 0);
    EXPECT_EQ(b.op.rpnts.Count(), 0);
    EXPECT_EQ(b.op.corners.Count(), 0);
}

TEST(RoundEdgNurbsBuild, RebuildingGivesTheSameOutput) {
    Box b;
    ASSERT_TRUE(b.Round({{7, 6}, {7, 5}, {7, 3}}, 0.2));
    const int n = b.op.out.Count();
    const int e = b.op.shaEdgs.Count();
    const int p = b.op.cnt.Count();
    // The counts are read from the same op after both builds, so they would differ if the second
    // build added to the first.
    ASSERT_TRUE(b.Round({{7, 6}, {7, 5}, {7, 3}}, 0.2));
    EXPECT_EQ(b.op.out.Count(), n);
    EXPECT_EQ(b.op.shaEdgs.Count(), e);
    EXPECT_EQ(b.op.cnt.Count(), p);
}

TEST(RoundEdgNurbsBuild, OneRoundedEdgeCutsBothFacesBackAndSpansAStrip) {
    for (const double r : {0.1, 0.2, 0.35}) {
        SCOPED_TRACE(r);
        Box b;
        // The edge from (0,1,1) to (1,1,1).
        ASSERT_TRUE(b.Round({{6, 7}}, r));
        REdg<double>* e = nullptr;
        // A second rounded edge puts e back to null, so the assertion after the loop fails on two
        // as it does on none.
        for (int i = 0; i < b.op.shaEdgs.Count(); ++i)
            if (auto* x = dynamic_cast<REdg<double>*>(b.op.shaEdgs[i]); x != nullptr && x->IsRounded())
                e = e == nullptr ? x : nullptr;
        ASSERT_NE(e, nullptr);
        ASSERT_TRUE(e->HasRails());
        // Each rail lies on its face, the radius back from the edge.
        for (int i = 0; i < e->railSegs.Count(); ++i) {
            const BaseSeg<double>& s = *e->railSegs[i];
            for (int k = 0; k < s.Count(); ++k) {
                V c;
                s.CalcCp(c, k);
                EXPECT_NEAR(LineDist(c, V(0, 1, 1), V(1, 0, 0)), r, 1e-9);
                // The distance alone would accept any point on a cylinder round the edge; this
                // also puts it on the plane y = 1 or z = 1. At r 0.2 the rail on z = 1 runs along
                // y = 0.8.
                EXPECT_TRUE(std::abs(c.y - 1) < 1e-9 || std::abs(c.z - 1) < 1e-9);
            }
        }
        ASSERT_TRUE(e->HasPatches());
        // The strip keeps the radius from the fillet's axis.
        const auto* S = dynamic_cast<const GridSurface<double>*>(b.op.out[e->patchIntr.start]);
        ASSERT_NE(S, nullptr);
        const double u0 = S->knotU.StartT(), u1 = S->knotU.EndT();
        const double v0 = S->knotV.StartT(), v1 = S->knotV.EndT();
        for (int i = 0; i <= 4; ++i)
            for (int j = 0; j <= 4; ++j) {
                V p;
                S->CalcPnt(p, u0 + (u1 - u0) * i / 4, v0 + (v1 - v0) * j / 4);
                // The axis lies r inside both faces, at y = z = 0.8 for r 0.2, which is 0.2 from
                // either rail. The tolerance grows with r and is 4e-4 there, much wider than the
                // 1e-9 of the rails.
                EXPECT_NEAR(LineDist(p, V(0, 1 - r, 1 - r), V(1, 0, 0)), r, 2e-3 * r) << i << " " << j;
            }
    }
}

TEST(RoundEdgNurbsBuild, AllTwelveBoxEdgesRoundedOnceEach) {
    Box b;
    ASSERT_TRUE(b.Round(TwelveEdges(), 0.2));
    // Every edge lies between two picked loops: it is rounded once.
    int rounded = 0;
    for (int i = 0; i < b.op.shaEdgs.Count(); ++i)
        if (auto* e = dynamic_cast<REdg<double>*>(b.op.shaEdgs[i]); e != nullptr && e->IsRounded())
            ++rounded;
    EXPECT_EQ(rounded, 12);
    int patches = 0;
    // Three rounded edges meet at each of the eight corners, so each must have a patch; a null
    // point or a negative patchI is not counted.
    for (int k = 0; k < 8; ++k)
        if (const RPnt<double>* P = b.Point(k); P != nullptr && P->patchI >= 0)
            ++patches;
    EXPECT_EQ(patches, 8);
}

TEST(RoundEdgNurbsBuild, RoundedBoxesAreClosed) {
    // Every edge between two distinct points of the output is used by
    // exactly two element edges (collapsed patch edges aside).
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> edges;
        // One radius per entry of edges, in the same order.
        std::vector<double> r;
        e_RoundMode mode;
    };
    const std::vector<Case> cases = {
        {"twelve fillets", TwelveEdges(), std::vector<double>(12, 0.2), e_RoundMode_Fillet},
        {"twelve chamfers", TwelveEdges(), std::vector<double>(12, 0.25), e_RoundMode_Chamfer},
        {"three fillets at a corner", {{7, 6}, {7, 5}, {7, 3}}, {0.2, 0.2, 0.2}, e_RoundMode_Fillet},
        {"three radii at a corner", {{7, 6}, {7, 5}, {7, 3}}, {0.2, 0.3, 0.1}, e_RoundMode_Fillet},
        {"two fillets beside a sharp edge", {{7, 6}, {7, 5}}, {0.2, 0.2}, e_RoundMode_Fillet},
        {"one fillet", {{7, 6}}, {0.2}, e_RoundMode_Fillet},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Box b;
        // Set before Round, which is not passed a mode.
        b.mode = c.mode;
        ASSERT_TRUE(b.Round(c.edges, c.r));
        const int bad = roundsolid::OpenEdgeCount(b.op.out);
        EXPECT_EQ(bad, 0);
    }
}

}  // namespace RoundEdgNurbsTest
