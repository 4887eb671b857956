// Curve-end topology: the ends recorded per point, the point kinds of small
// fixtures (free ends, joins, joints, loops, junctions of a T and a cross),
// keeping the table current while curves are removed and re-added, and the
// paths a curve is broken into.

#include "geometry/loops/CurTopo.h"

#include <gtest/gtest.h>

#include <initializer_list>

#include "geometry/curve/segments/NurbsSegment.h"

namespace CurTopoTest {

namespace {

using V3 = Vec3<double>;

// A table of n points on a row and the curves over it.
struct Fixture {
    // Declared before the curves, so it is destroyed after them: each Cur here is constructed over
    // this table and its segments name points by index into it.
    Points<double> table;
    Container<Cur> curves;

    // Point i lies at (i, i % 3, 0), so no two points coincide. Curves in these tests meet when
    // they name the same index, not when positions happen to agree.
    explicit Fixture(int n) {
        for (int i = 0; i < n; ++i)
            table.AddPoint(V3(i, i % 3, 0), 8);
    }
    // Lines through the listed points; returns the curve index.
    int Chain(std::initializer_list<int> pts) {
        auto* c = new Cur(table, -1, -1);
        const int* p = pts.begin();
        // Writing i + 1 < size() avoids the unsigned wrap that size() - 1 would give on an empty
        // list. The list {0, 1, 2, 3, 0} makes four lines, the last ending on index 0 again, which
        // closes the chain.
        for (size_t i = 0; i + 1 < pts.size(); ++i)
            c->AddLineSeg(p[i], p[i + 1], 4);
        curves.Add(c, 4);
        return curves.Count() - 1;
    }
    // One curve of one rational segment through the listed points.
    int Seg(std::initializer_list<int> pts) {
        DynamicArray<int> idx;
        for (int k : pts)
            idx.Add(k, 4);
        // The inner indices are control points, not ends, so a list such as {0, 1, 2, 0} puts both
        // ends of this one segment on point 0.
        auto* s = new NurbsSegment<double>(table, idx, nullptr, 2, false);
        curves.Add(new Cur(table, s, -1), 4);
        return curves.Count() - 1;
    }
};

TEST(CurTopo, PointKindsOfSmallFixtures) {
    // The builders capture nothing, so they convert to plain function pointers. kinds refers to an
    // array that lives as long as cases does; a Case copied out of this test would be left with a
    // dangling list.
    struct Case {
        const char* name;
        void (*build)(Fixture&);
        std::initializer_list<std::pair<int, e_PntCurTopo>> kinds;
    };
    const Case cases[] = {
        {"closed square",
         [](Fixture& f) {
             // Every corner holds two ends from two different segments of one curve, point 0
             // included, where segment 3 meets segment 0. The closing point is therefore a joint
             // like the others.
             f.Chain({0, 1, 2, 3, 0});
         },
         {{0, e_PntCurTopo_Joint},
          {1, e_PntCurTopo_Joint},
          {2, e_PntCurTopo_Joint},
          {3, e_PntCurTopo_Joint}}},
        {"one locked segment",
         [](Fixture& f) {
             // Both ends at point 0 belong to the same segment, which makes it a loop point rather
             // than a joint. Points 1 and 2 carry no end at all.
             f.Seg({0, 1, 2, 0});
         },
         {{0, e_PntCurTopo_Loop}, {1, e_PntCurTopo_None}, {2, e_PntCurTopo_None}}},
        {"two segments enclosing a loop",
         [](Fixture& f) {
             // Each point again has two ends of two segments of one curve, as in the square, but
             // here the two segments share both their points, and that turns the joints into loop
             // points.
             f.Chain({0, 1, 0});
         },
         {{0, e_PntCurTopo_Loop}, {1, e_PntCurTopo_Loop}}},
        {"chain of three curves",
         [](Fixture& f) {
             // Points 1 and 2 each hold one end from each of two curves, so they are joins; a
             // joint would need both ends from one curve.
             f.Chain({0, 1});
             f.Chain({1, 2});
             f.Chain({2, 3});
         },
         {{0, e_PntCurTopo_Free}, {1, e_PntCurTopo_Join}, {2, e_PntCurTopo_Join}, {3, e_PntCurTopo_Free}}},
        {"T of a bar and a stem",
         [](Fixture& f) {
             // Point 1 collects three ends: two from the bar passing through it and one from the
             // stem.
             f.Chain({0, 1, 2});
             f.Chain({3, 1});
         },
         {{0, e_PntCurTopo_Free}, {1, e_PntCurTopo_Branch}, {2, e_PntCurTopo_Free}, {3, e_PntCurTopo_Free}}},
        {"cross of two bars",
         [](Fixture& f) {
             f.Chain({0, 4, 1});
             f.Chain({2, 4, 3});
         },
         {{4, e_PntCurTopo_Branch}, {0, e_PntCurTopo_Free}, {3, e_PntCurTopo_Free}}},
        {"open polyline",
         [](Fixture& f) {
             // Point 3 is in the table of six but no curve uses it, so its kind is None.
             f.Chain({0, 1, 2});
         },
         {{0, e_PntCurTopo_Free}, {1, e_PntCurTopo_Joint}, {2, e_PntCurTopo_Free}, {3, e_PntCurTopo_None}}},
    };
    for (const Case& k : cases) {
        Fixture f(6);
        k.build(f);
        // The constructor records the ends and sets the flags, so the curves must be built before
        // it runs and no refresh is needed before Flag.
        CurTopo<Cur, BaseSeg<double>> topo(f.curves, f.table.Count());
        EXPECT_EQ(topo.PntCount(), 6) << k.name;
        for (const auto& [p, kind] : k.kinds)
            EXPECT_EQ(topo.Flag(p), kind) << k.name << " point " << p;
    }
}

TEST(CurTopo, RecordsEveryEndInOrder) {
    Fixture f(4);
    f.Chain({0, 1, 2});
    f.Chain({2, 3});
    CurTopo<Cur, BaseSeg<double>> topo(f.curves, 4);
    // Ends come in curve order, then segment order. The field pnt tells which end of the segment
    // it is, 0 for the start and 1 for the end; it is not a table index.
    const RunSpan<const CSP> at1 = topo.Ends(1);
    ASSERT_EQ(at1.Count(), 2);
    EXPECT_EQ(at1[0].cur, 0);
    EXPECT_EQ(at1[0].seg, 0);
    EXPECT_EQ(at1[0].pnt, 1);
    EXPECT_EQ(at1[1].seg, 1);
    EXPECT_EQ(at1[1].pnt, 0);
    const RunSpan<const CSP> at2 = topo.Ends(2);
    ASSERT_EQ(at2.Count(), 2);
    EXPECT_EQ(at2[1].cur, 1);
    EXPECT_EQ(topo.Flag(2), e_PntCurTopo_Join);
    // The result is a table index. End 1 of segment 0-1 leads back to point 0, and end 0 of
    // segment 1-2 leads on to point 2.
    EXPECT_EQ(topo.CalculateOppositeSegPnt(at1[0]), 0);
    EXPECT_EQ(topo.CalculateOppositeSegPnt(at1[1]), 2);
}

TEST(CurTopo, ThirdCurveTurnsAJoinIntoAJunctionAndBreaksThePassingCurve) {
    Fixture f(5);
    f.Chain({0, 1});
    f.Chain({1, 2});
    CurTopo<Cur, BaseSeg<double>> two(f.curves, 5);
    EXPECT_EQ(two.Flag(1), e_PntCurTopo_Join);

    Fixture g(5);
    const int bar = g.Chain({0, 1, 2});
    g.Chain({3, 1});
    CurTopo<Cur, BaseSeg<double>> topo(g.curves, 5);
    EXPECT_EQ(topo.Flag(1), e_PntCurTopo_Branch);
    DynamicArray<Interval> paths;
    ASSERT_TRUE(topo.CalculatePaths(paths, bar));
    ASSERT_EQ(paths.Count(), 2);
    // An interval holds a first segment and a count, so (1, 1) is the one segment from point 1 to
    // point 2, not an empty range.
    EXPECT_EQ(paths[0], Interval(0, 1));
    EXPECT_EQ(paths[1], Interval(1, 1));
}

TEST(CurTopo, PathsBreakAtUnsharedJointsAndLoopPointsOnly) {
    Fixture f(8);
    // Segments 0-1, 1-2 share their joint; 2-3 and 4-5 do not meet by index.
    auto* c = new Cur(f.table, -1, -1);
    c->AddLineSeg(0, 1, 4);
    c->AddLineSeg(1, 2, 4);
    c->AddLineSeg(2, 3, 4);
    c->AddLineSeg(4, 5, 4);
    f.curves.Add(c, 4);
    const int plain = f.Chain({6, 7, 6});  // two segments enclosing a loop
    CurTopo<Cur, BaseSeg<double>> topo(f.curves, f.table.Count());
    DynamicArray<Interval> paths;
    ASSERT_TRUE(topo.CalculatePaths(paths, 0));
    ASSERT_EQ(paths.Count(), 2);
    // The first three segments run on through the shared points 1 and 2. Segment 3 starts on point
    // 4 while segment 2 ends on point 3, so a new path begins there.
    EXPECT_EQ(paths[0], Interval(0, 3));
    EXPECT_EQ(paths[1], Interval(3, 1));

    DynamicArray<Interval> loop;
    ASSERT_TRUE(topo.CalculatePaths(loop, plain));
    EXPECT_EQ(loop.Count(), 2);

    Fixture g(4);
    g.Chain({0, 1, 2, 3, 0});
    CurTopo<Cur, BaseSeg<double>> alone(g.curves, 4);
    DynamicArray<Interval> none;
    // A marker put in beforehand. A closed chain with nothing to break it gives false, and the
    // marker shows that the output list was neither cleared nor extended.
    none.Add(Interval(7, 7), 1);
    EXPECT_FALSE(alone.CalculatePaths(none, 0));
    EXPECT_EQ(none.Count(), 1) << "paths untouched";
}

TEST(CurTopo, RemovingAndReAddingACurveKeepsTheTableCurrent) {
    Fixture f(4);
    f.Chain({0, 1});
    const int b = f.Chain({1, 2});
    f.Chain({1, 3});
    CurTopo<Cur, BaseSeg<double>> topo(f.curves, 4);
    ASSERT_EQ(topo.Flag(1), e_PntCurTopo_Branch);

    // With false the ends go at once but the flags stay as they were, so Flag must not be relied
    // on until the points are refreshed.
    topo.RemoveCur(b, false);
    EXPECT_EQ(topo.Ends(1).Count(), 2);
    EXPECT_EQ(topo.Ends(2).Count(), 0);
    EXPECT_EQ(topo.Flag(1), e_PntCurTopo_Branch) << "stale until refreshed";
    EXPECT_EQ(topo.Flag(2), e_PntCurTopo_Free);
    topo.RefreshPntFlag(1);
    topo.RefreshPntFlag(2);
    EXPECT_EQ(topo.Flag(1), e_PntCurTopo_Join);
    EXPECT_EQ(topo.Flag(2), e_PntCurTopo_None);

    // Removal took the curve out of the topology, not out of the container, so index b still names
    // it here. The flags of its points are then brought up to date by the refresh.
    topo.AddCur(b);
    topo.RefreshCurPntsFlag(b);
    EXPECT_EQ(topo.Flag(1), e_PntCurTopo_Branch);
    EXPECT_EQ(topo.Flag(2), e_PntCurTopo_Free);

    // With true the removal refreshes the flags of the curve's points in the same call.
    topo.RemoveCur(b, true);
    EXPECT_EQ(topo.Flag(1), e_PntCurTopo_Join);
    EXPECT_EQ(topo.Flag(2), e_PntCurTopo_None);
    // The ends left keep their curves.
    for (int k = 0; k < topo.Ends(1).Count(); ++k)
        EXPECT_NE(topo.Ends(1)[k].cur, b);
}

TEST(CurTopo, OutOfRangeIndicesAndEmptySlotsAreIgnored) {
    Fixture f(4);
    f.Chain({0, 1});
    // The null entry takes up index 1, so the next chain is curve 2. Point 1 still gets one end
    // from curve 0 and one from curve 2, hence a join.
    f.curves.Add(nullptr, 4);
    f.Chain({1, 2, 3});
    // Built for fewer points than the curves use: ends on points 2 and 3
    // have no list and are not recorded.
    CurTopo<Cur, BaseSeg<double>> topo(f.curves, 2);
    EXPECT_EQ(topo.PntCount(), 2);
    EXPECT_EQ(topo.Flag(1), e_PntCurTopo_Join);
    EXPECT_EQ(topo.Flag(3), e_PntCurTopo_None);
    EXPECT_EQ(topo.Ends(3).Count(), 0);
    EXPECT_EQ(topo.Ends(-1).Count(), 0);
    topo.AddCur(1);  // the empty slot
    topo.AddCur(99);
    topo.RemoveCur(-1, true);
    topo.RefreshCurPntsFlag(42);
    topo.RefreshPntFlag(1000);
    topo.RefreshPntFlag(-5);
    EXPECT_EQ(topo.Flag(1), e_PntCurTopo_Join);
    // The three ends name a curve past the list, a segment past its curve and the empty slot; each
    // yields -1.
    EXPECT_EQ(topo.CalculateOppositeSegPnt(CSP{7, 0, 0}), -1);
    EXPECT_EQ(topo.CalculateOppositeSegPnt(CSP{0, 5, 0}), -1);
    EXPECT_EQ(topo.CalculateOppositeSegPnt(CSP{1, 0, 0}), -1);
    DynamicArray<Interval> paths;
    EXPECT_FALSE(topo.CalculatePaths(paths, 1));
    EXPECT_FALSE(topo.CalculatePaths(paths, -3));

    // A negative point count gives an empty table.
    CurTopo<Cur, BaseSeg<double>> empty(f.curves, -4);
    EXPECT_EQ(empty.PntCount(), 0);
}

}  // namespace

}  // namespace CurTopoTest
