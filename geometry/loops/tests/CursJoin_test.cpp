// Curve sets: joining curves (merging, branches, self-touching polylines,
// duplicates, chains), exploding, reducing collinear lines, connecting open
// ends, deleting short curves and moving out equal curves; random chains of
// lines keep their segments and length through a join.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "geometry/loops/Curs.h"
#include "geometry/loops/tests/CursTestUtil.h"

namespace CursJoinTest {

namespace {

using namespace curstest;

// Tests scale their inputs from this distance (d / 2, 2 * d, kDist / 3), so it can be changed in
// one place. It has to stay far below the unit lengths of the ordinary lines, because Join drops
// lines shorter than the distance it is given.
constexpr double kDist = 0.01;

// ---- Join

struct JoinCase {
    const char* name;
    std::vector<std::vector<V3>> polylines;  // each an open polyline on points of its own
    double dist;
    // Not the number of curves left, nor how many disappeared: two lines becoming one answer 2, a
    // chain of three answers 3, and a branch answers 2 although all three of its curves remain,
    // since merging its points already counts as a change.
    int result;                // Join's answer
    int curves;                // curves afterwards
    // Paired by index with closed. The order of the pairs is free, because the test sorts both
    // sides before comparing.
    std::vector<int> segs;     // segments per curve afterwards
    std::vector<bool> closed;  // closed flags afterwards
};

// Each polyline gets its own points, so ends at the same coordinates are still separate points
// until Join merges them. The gaps bracket the distance of 0.01: d / 2 = 0.005 has to join and 2 *
// d = 0.02 has to stay open. The self-touching polyline has six segments and passes (1, 0, 0)
// twice, so it is cut there into a lead-in of 1, a closed loop of 4 and a tail of 1.
TEST(CursJoin, JoinTable) {
    const double d = kDist;
    const std::vector<JoinCase> cases = {
        {"two lines meeting end to start",
         {{V3(0, 0, 0), V3(1, 0, 0)}, {V3(1 + d / 2, 0, 0), V3(2, 1, 0)}},
         d,
         2,
         1,
         {2},
         {false}},
        {"two lines 2 dist apart",
         {{V3(0, 0, 0), V3(1, 0, 0)}, {V3(1 + 2 * d, 0, 0), V3(2, 1, 0)}},
         d,
         0,
         2,
         {1, 1},
         {false, false}},
        {"two lines meeting end to end",
         {{V3(0, 0, 0), V3(1, 0, 0)}, {V3(2, 1, 0), V3(1, 0, 0)}},
         d,
         2,
         1,
         {2},
         {false}},
        {"two lines meeting start to start",
         {{V3(1, 0, 0), V3(0, 0, 0)}, {V3(1, 0, 0), V3(2, 1, 0)}},
         d,
         2,
         1,
         {2},
         {false}},
        {"three lines of a branch (points merged)",
         {{V3(0, 0, 0), V3(1, 0, 0)}, {V3(1, 0, 0), V3(2, 0, 0)}, {V3(1, 0, 0), V3(1, 1, 0)}},
         d,
         2,
         3,
         {1, 1, 1},
         {false, false, false}},
        {"a chain of three lines, some reversed",
         {{V3(0, 0, 0), V3(1, 0, 0)}, {V3(2, 1, 0), V3(1, 0, 0)}, {V3(2, 1, 0), V3(3, 3, 0)}},
         d,
         3,
         1,
         {3},
         {false}},
        {"three lines of a triangle",
         {{V3(0, 0, 0), V3(1, 0, 0)}, {V3(1, 0, 0), V3(0, 1, 0)}, {V3(0, 1, 0), V3(0, 0, 0)}},
         d,
         3,
         1,
         {3},
         {true}},
        {"a line shorter than dist goes",
         {{V3(0, 0, 0), V3(d / 2, 0, 0)}, {V3(5, 0, 0), V3(6, 0, 0)}},
         d,
         1,
         1,
         {1},
         {false}},
        {"a line and its reverse",
         {{V3(0, 0, 0), V3(1, 0, 0)}, {V3(1, 0, 0), V3(0, 0, 0)}},
         d,
         1,
         1,
         {1},
         {false}},
        {"a polyline touching itself inside",
         {{V3(0, 0, 0), V3(1, 0, 0), V3(2, 0, 0), V3(2, 1, 0), V3(1, 1, 0), V3(1, 0, 0), V3(1, -1, 0)}},
         d,
         1,
         3,
         {1, 1, 4},
         {false, false, true}},
        {"only the first curve closes on itself",
         {{V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0), V3(d / 3, 0, 0)}, {V3(5, 5, 0), V3(6, 5, 0)}},
         d,
         1,
         2,
         {4, 1},
         {true, false}},
    };
    for (const JoinCase& k : cases) {
        // Names the case in any failure message. It matters here because a failing ASSERT leaves
        // the whole test function, so the cases after it don't run.
        SCOPED_TRACE(k.name);
        Curs s;
        for (const auto& p : k.polylines)
            ASSERT_GE(s.AddPolyLine(Pts(p), false, 2, 4), 0);
        EXPECT_EQ(s.Join(k.dist), k.result);
        ASSERT_EQ(s.CurCount(), k.curves);
        std::vector<std::pair<int, bool>> got, want;
        for (int c = 0; c < s.CurCount(); ++c)
            got.emplace_back(s.CurAt(c)->SegCount(), s.CurAt(c)->closed != 0);
        for (size_t c = 0; c < k.segs.size(); ++c)
            want.emplace_back(k.segs[c], bool(k.closed[c]));
        // Sorting pairs of segment count and closed flag makes the check independent of where Join
        // places its results, while each flag stays tied to its own curve. The order itself is
        // pinned by JoinedCurvesComeAfterUntouchedOnesAndKeepTheFirstColour.
        std::sort(got.begin(), got.end());
        std::sort(want.begin(), want.end());
        EXPECT_EQ(got, want);
        ExpectSoundSet(s);
    }
}

TEST(CursJoin, EmptyAndUnchangedSetsAnswerZero) {
    Curs empty;
    EXPECT_EQ(empty.Join(1), 0);
    // A branch on one shared point: nothing to merge, split or chain.
    Curs s;
    const int c0 = s.AddPolyLine(Pts({V3(0, 0, 0), V3(1, 0, 0)}), false, 1, 4);
    // This is the index of the line's end in the point store, not a position. Building the other
    // two curves on the same index gives a branch that is already merged, so Join answers 0 here,
    // where the table's branch on separate points answers 2.
    const int p = s.CurAt(c0)->Seg()[0]->Pnt(1);
    for (const V3& far : {V3(2, 0, 0), V3(1, 1, 0)}) {
        // The curve is built by hand because AddPolyLine would give it points of its own instead
        // of reusing p.
        const int c = s.AddEmptyCur(1, -1, 4);
        const int q = s.PntStore->AddPoint(far, 4);
        s.CurAt(c)->AddLineSeg(p, q, 4);
    }
    EXPECT_EQ(s.Join(kDist), 0);
    EXPECT_EQ(s.CurCount(), 3);
}

// Join reorders the set, so curve indices held from before the call can't be used after it. Curves
// 1 and 3 move down to 0 and 1, and the curve made from 0 and 2 is placed last, at 2.
TEST(CursJoin, JoinedCurvesComeAfterUntouchedOnesAndKeepTheFirstColour) {
    Curs s;
    s.AddLine(V3(0, 0, 0), V3(1, 0, 0), 4, 4);    // joins with curve 2
    s.AddLine(V3(10, 0, 0), V3(11, 0, 0), 5, 4);  // untouched
    s.AddLine(V3(1, 0, 0), V3(1, 1, 0), 6, 4);
    s.AddLine(V3(20, 0, 0), V3(21, 0, 0), 7, 4);  // untouched
    s.CurAt(0)->sketch = 4;
    s.CurAt(0)->hostElem = 12;
    EXPECT_EQ(s.Join(kDist), 2);
    ASSERT_EQ(s.CurCount(), 3);
    EXPECT_TRUE(IsNearEach(StartPos(*s.CurAt(0)), V3(10, 0, 0), 1e-12));
    EXPECT_TRUE(IsNearEach(StartPos(*s.CurAt(1)), V3(20, 0, 0), 1e-12));
    const Cur& j = *s.CurAt(2);
    EXPECT_EQ(j.SegCount(), 2);
    // The joined curve takes its attributes from the lower-numbered source: 4 and host 12 from
    // curve 0, not the 6 that curve 2 was added with.
    EXPECT_EQ(j.sketchCol, 4);
    EXPECT_EQ(j.hostElem, 12);
    ExpectSoundSet(s);
}

// The line runs from 5 to 2, against the direction of the two arcs, so the chain can only be
// formed by reversing it or both arcs. The test accepts either direction for the result.
TEST(CursJoin, JoinChainsArcsAndLinesEitherWayRound) {
    Curs s;
    s.AddArc(V3(0, 0, 0), V3(1, 1, 0), V3(2, 0, 0), 1, 4);
    s.AddLine(V3(5, 0, 0), V3(2, 0, 0), 1, 4);
    s.AddArc(V3(5, 0, 0), V3(6, -1, 0), V3(7, 0, 0), 1, 4);
    // Measured before the join, because afterwards the three source curves no longer exist
    // separately.
    const double len = LengthTotal(s);
    EXPECT_EQ(s.Join(kDist), 3);
    ASSERT_EQ(s.CurCount(), 1);
    const Cur& c = *s.CurAt(0);
    ASSERT_EQ(c.SegCount(), 3);
    // Count tells the segment kinds apart: 3 control points for an arc, 2 for a line. The pattern
    // 3, 2, 3 reads the same from both ends, so these checks hold whichever way the chain runs.
    EXPECT_EQ(c.Seg()[0]->Count(), 3);
    EXPECT_EQ(c.Seg()[1]->Count(), 2);
    EXPECT_EQ(c.Seg()[2]->Count(), 3);
    EXPECT_NEAR(c.CalcLength(), len, 1e-9);
    const V3 a = StartPos(c), b = EndPos(c);
    EXPECT_TRUE((IsNearEach(a, V3(0, 0, 0), 1e-12) && IsNearEach(b, V3(7, 0, 0), 1e-12)) ||
                (IsNearEach(a, V3(7, 0, 0), 1e-12) && IsNearEach(b, V3(0, 0, 0), 1e-12)));
    // The arcs keep their bulge: the middle of the arc ending at 0 lies above.
    const BaseSeg<double>& arc = IsNearEach(a, V3(0, 0, 0), 1e-12) ? *c.Seg()[0] : *c.Seg()[2];
    V3 m;
    // The middle is taken in the segment's own parameter range, from StartT to EndT, rather than
    // at a fixed 0.5. An arc flattened to a straight line would give y = 0 here and fail the bound
    // of 0.1.
    arc.CalcPnt(m, 0.5 * (arc.StartT() + arc.EndT()));
    EXPECT_GT(m.y, 0.1);
    ExpectSoundSet(s);
}

// The last point lies 1e-4 above the first, so a tolerance of 1e-5 must leave the curve open and
// 1e-3 must close it. The answer says whether anything was merged, which is why repeating the call
// that succeeded gives false.
TEST(CursJoin, SelfMergeSharesPointsAndClosesTheCurve) {
    Curs s;
    const int c = s.AddPolyLine(Pts({V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 0, 1e-4)}), false, 1, 4);
    Cur& cur = *s.CurAt(c);
    EXPECT_FALSE(cur.MergeCurPnts(1e-5));
    EXPECT_FALSE(cur.closed);
    EXPECT_TRUE(cur.MergeCurPnts(1e-3));
    EXPECT_TRUE(cur.closed);
    // Closing means that both ends use one index in the point store, not merely equal coordinates.
    EXPECT_EQ(cur.LastP().pnt, cur.Seg()[0]->Pnt(0));
    // The tight tolerance shows that the first point keeps its position. Averaging the two ends
    // would leave z at 5e-5.
    EXPECT_TRUE(IsNearEach(EndPos(cur), V3(0, 0, 0), 1e-15));
    EXPECT_FALSE(cur.MergeCurPnts(1e-3));
}

// The ray starts at the curve's last point and continues the direction of travel: the last line
// goes from (2, 0, 0) to (2, 3, 0), which gives the unit vector (0, 1, 0).
TEST(CursJoin, EndTangentPointsOutOfTheCurve) {
    Curs s;
    const int c = s.AddPolyLine(Pts({V3(0, 0, 0), V3(2, 0, 0), V3(2, 3, 0)}), false, 1, 4);
    BRay3<double> r;
    s.CurAt(c)->CalcEndTan(r);
    EXPECT_TRUE(IsNearEach(r.o, V3(2, 3, 0), 1e-12));
    EXPECT_TRUE(IsNearEach(r.d, V3(0, 1, 0), 1e-12));
    Cur empty(*s.PntStore, 1, -1);
    // Filled with recognisable values beforehand, so the check can show that a curve without
    // segments leaves the caller's ray as it was.
    BRay3<double> kept(V3(1, 2, 3), V3(0, 0, 1));
    empty.CalcEndTan(kept);
    EXPECT_TRUE(IsNearEach(kept.o, V3(1, 2, 3), 1e-12));
}

// Random paths cut into lines in random order and direction, ends jittered
// within the distance: the join keeps every segment and the length, and
// gives one curve per path.
TEST(CursJoin, RandomChainsKeepSegmentsAndLength) {
    // A fixed seed makes a failing round repeatable.
    std::mt19937 rng(25);
    std::uniform_real_distribution<double> u(-1, 1);
    for (int round = 0; round < 30; ++round) {
        const int paths = 1 + int(rng() % 3);
        struct Line {
            V3 a, b;
        };
        std::vector<Line> lines;
        Curs ref;
        int loops = 0;
        for (int p = 0; p < paths; ++p) {
            // Gives 3 to 10 lines per path. With at least three, a path that returns to its start
            // is a real loop and not a line followed by its own reverse, which Join would reduce
            // to one line.
            const int n = 3 + int(rng() % 8);
            std::vector<V3> pts;
            // Paths start 100 apart in x. A step adds between 0 and 2 to x, so ten lines advance
            // by 20 at most and different paths can't come close enough to be joined.
            V3 q(100.0 * p, 0, 0);
            for (int i = 0; i <= n; ++i) {
                pts.push_back(q);
                q = q + V3(1 + u(rng), 3 * u(rng), 3 * u(rng));
            }
            // Some paths come back to their start.
            if (rng() % 3 == 0) {
                pts.back() = pts.front();
                ++loops;
            }
            // Each segment becomes a separate line with a random direction, so the join has to
            // match start to start and end to end as well as end to start.
            for (int i = 0; i < n; ++i)
                lines.push_back(rng() % 2 ? Line{pts[i], pts[i + 1]} : Line{pts[i + 1], pts[i]});
            ref.AddPolyLine(Pts(pts), false, 1, 4);
        }
        std::shuffle(lines.begin(), lines.end(), rng);
        Curs s;
        for (const Line& l : lines) {
            // Only the first end of a line is moved, by at most a third of the distance in each
            // coordinate. Where two moved ends meet, they are therefore no more than two thirds of
            // it apart in any coordinate.
            const V3 j(kDist / 3 * u(rng), kDist / 3 * u(rng), kDist / 3 * u(rng));
            ASSERT_GE(s.AddLine(l.a + j, l.b, 1, 4), 0);
        }
        const int before = s.CurCount();
        // Each line belongs to a path of at least three, so all of them take part in a join and
        // the answer equals the number of lines put in.
        EXPECT_EQ(s.Join(kDist), before);
        EXPECT_EQ(s.CurCount(), paths);
        int closed = 0;
        for (int c = 0; c < s.CurCount(); ++c)
            closed += s.CurAt(c)->closed != 0;
        EXPECT_EQ(closed, loops);
        EXPECT_EQ(SegTotal(s), SegTotal(ref));
        // The bound allows both ends of every line to move by up to kDist, which can change its
        // length by up to 2 * kDist.
        EXPECT_NEAR(LengthTotal(s), LengthTotal(ref), 2 * kDist * int(lines.size()));
        const auto a = SegEnds(s), b = SegEnds(ref);
        ASSERT_EQ(a.size(), b.size());
        // Ends are compared index by index although s was filled in shuffled order and direction,
        // so this relies on SegEnds listing them in an order that depends on neither.
        for (size_t i = 0; i < a.size(); ++i) {
            EXPECT_TRUE(IsNearEach(a[i].first, b[i].first, kDist));
            EXPECT_TRUE(IsNearEach(a[i].second, b[i].second, kDist));
        }
        ExpectSoundSet(s);
        // A second join finds nothing more to do.
        EXPECT_EQ(s.Join(kDist), 0);
    }
}

// ---- ExplodeCurs, ExplodeCurve

TEST(CursJoin, ExplodeSquareIntoOpenLines) {
    Curs s;
    const std::vector<V3> sq = {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0)};
    s.AddPolyLine(Pts(sq), true, 3, 4);
    s.CurAt(0)->sketch = 3;
    s.CurAt(0)->hostElem = 9;
    ASSERT_TRUE(s.CurAt(0)->closed);
    // The answer counts the curves that were split, not the pieces: one square gives 1 and leaves
    // four curves. A set of single segments therefore answers 0.
    EXPECT_EQ(s.ExplodeCurs(false), 1);
    ASSERT_EQ(s.CurCount(), 4);
    for (int c = 0; c < 4; ++c) {
        SCOPED_TRACE(c);
        const Cur& cur = *s.CurAt(c);
        EXPECT_EQ(cur.SegCount(), 1);
        EXPECT_FALSE(cur.closed);
        EXPECT_EQ(c == 0 ? cur.sketch : cur.sketchCol, 3);
        EXPECT_EQ(cur.hostElem, 9);
        EXPECT_TRUE(IsNearEach(StartPos(cur), sq[c], 1e-12));
        // The modulo takes the fourth piece back to the first corner, so the segment that closed
        // the square is covered too.
        EXPECT_TRUE(IsNearEach(EndPos(cur), sq[(c + 1) % 4], 1e-12));
    }
    ExpectSoundSet(s);
    // Nothing left to split.
    EXPECT_EQ(s.ExplodeCurs(false), 0);
}

// With true, each curve gets points of its own. The answer is 0 both times because no curve is
// split, so it can't be used to tell whether the points were replaced.
TEST(CursJoin, ExplodeWithUnsharedPointsGivesSingleLinesPointsOfTheirOwn) {
    Curs s;
    s.AddLine(V3(0, 0, 0), V3(1, 0, 0), 1, 4);
    const int c = s.AddEmptyCur(1, -1, 4);
    const int far = s.PntStore->AddPoint(V3(1, 1, 0), 4);
    s.CurAt(c)->AddLineSeg(s.CurAt(0)->Seg()[0]->Pnt(1), far, 4);
    EXPECT_EQ(s.ExplodeCurs(false), 0);
    EXPECT_EQ(s.CurAt(1)->Seg()[0]->Pnt(0), s.CurAt(0)->Seg()[0]->Pnt(1));
    EXPECT_EQ(s.ExplodeCurs(true), 0);
    // The indices now differ while the position below is unchanged: the shared point was
    // duplicated, not moved.
    EXPECT_NE(s.CurAt(1)->Seg()[0]->Pnt(0), s.CurAt(0)->Seg()[0]->Pnt(1));
    EXPECT_TRUE(IsNearEach(StartPos(*s.CurAt(1)), V3(1, 0, 0), 1e-12));
    ExpectSoundSet(s);
}

TEST(CursJoin, ExplodeCurveCopiesEverySegmentIntoAnotherSet) {
    Curs s;
    s.AddPolyLine(Pts({V3(0, 0, 0), V3(1, 0, 0), V3(1, 2, 0)}), false, 1, 4);
    // Differs from the 1 passed to AddPolyLine, so finding 8 on the pieces shows that they take
    // the value set on the source curve.
    s.CurAt(0)->sketch = 8;
    s.CurAt(0)->hostElem = 4;
    Curs out;
    // Here the answer is the number of segments copied. The source curve keeps both of its
    // segments, unlike with ExplodeCurs, which splits curves in place.
    EXPECT_EQ(s.ExplodeCurve(out, 0), 2);
    ASSERT_EQ(out.CurCount(), 2);
    EXPECT_EQ(s.CurAt(0)->SegCount(), 2);
    EXPECT_EQ(out.CurAt(1)->sketchCol, 8);
    EXPECT_EQ(out.CurAt(1)->hostElem, 4);
    EXPECT_TRUE(IsNearEach(StartPos(*out.CurAt(1)), V3(1, 0, 0), 1e-12));
    EXPECT_TRUE(IsNearEach(EndPos(*out.CurAt(1)), V3(1, 2, 0), 1e-12));
    ExpectSoundSet(out);
    // The set holds one curve, so 1 is the first index past the end. A bad index answers 0 and
    // adds nothing to the output.
    for (int bad : {-1, 1, 1000}) {
        EXPECT_EQ(s.ExplodeCurve(out, bad), 0);
    }
    EXPECT_EQ(out.CurCount(), 2);
}

// ---- ReduceLines

TEST(CursJoin, ReduceCollinearRuns) {
    struct Case {
        const char* name;
        std::vector<V3> pts;
        bool closed;
        // For a closed curve the start may move. When the original start lies inside a side, as
        // (2, 0, 0) does, the reduced curve begins at the next real corner, (4, 0, 0), and the
        // side across the old start becomes its last segment.
        std::vector<V3> corners;  // the reduced curve's joints, start first
    };
    const std::vector<Case> cases = {
        {"three collinear lines and a bent one",
         {V3(0, 0, 0), V3(1, 0, 0), V3(2, 0, 0), V3(3, 0, 0), V3(3, 1, 0)},
         false,
         {V3(0, 0, 0), V3(3, 0, 0), V3(3, 1, 0)}},
        {"a rectangle with a point inside one side",
         {V3(0, 0, 0), V3(2, 0, 0), V3(4, 0, 0), V3(4, 1, 0), V3(0, 1, 0)},
         true,
         {V3(0, 0, 0), V3(4, 0, 0), V3(4, 1, 0), V3(0, 1, 0)}},
        {"a rectangle whose start lies inside a side",
         {V3(2, 0, 0), V3(4, 0, 0), V3(4, 1, 0), V3(0, 1, 0), V3(0, 0, 0)},
         true,
         {V3(4, 0, 0), V3(4, 1, 0), V3(0, 1, 0), V3(0, 0, 0)}},
        {"a zero-length line keeps the corner after it",
         {V3(0, 0, 0), V3(1, 0, 0), V3(1, 0, 0), V3(1, 1, 0)},
         false,
         {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0)}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Curs s;
        s.AddLine(V3(9, 9, 0), V3(10, 9, 0), 1, 4);  // nothing to reduce
        s.AddPolyLine(Pts(k.pts), k.closed, 5, 4);
        s.CurAt(1)->sketch = 5;
        // With an angle of 0 only exactly collinear neighbours merge, so the corners in the table
        // have to survive.
        s.ReduceLines(0.0);
        ASSERT_EQ(s.CurCount(), 2);
        EXPECT_TRUE(IsNearEach(StartPos(*s.CurAt(0)), V3(9, 9, 0), 1e-12));
        const Cur& r = *s.CurAt(1);
        const int n = int(k.corners.size());
        // A closed curve has as many segments as corners, because the last one returns to the
        // first corner. An open curve has one fewer.
        ASSERT_EQ(r.SegCount(), k.closed ? n : n - 1);
        EXPECT_EQ(r.closed != 0, k.closed);
        EXPECT_EQ(r.sketchCol, 5);
        EXPECT_EQ(r.hostElem, -1);
        for (int j = 0; j < r.SegCount(); ++j) {
            EXPECT_TRUE(IsNearEach(CpPos(*r.Seg()[j], 0), k.corners[j], 1e-12)) << j;
            EXPECT_EQ(r.Seg()[j]->Count(), 2);
        }
        ExpectSoundChain(s, 1);
    }
}

TEST(CursJoin, ReduceIntoAnotherSetListsOnlyReducedCurves) {
    Curs s;
    s.AddPolyLine(Pts({V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0)}), false, 1, 4);  // a corner only
    // The second line climbs 0.0005 over a length of 1, a bend of about 0.0005 radians. That is
    // below the 0.01 used first, so the lines merge, and above the 1e-6 used at the end, so they
    // don't.
    s.AddPolyLine(Pts({V3(0, 5, 0), V3(1, 5, 0), V3(2, 5.0005, 0)}), false, 1, 4);
    // An arc between lines keeps its shape; the lines beside it are not merged across it.
    const int c = s.AddPolyLine(Pts({V3(0, 9, 0), V3(1, 9, 0), V3(2, 9, 0)}), false, 1, 4);
    s.AddArcSeg(c, V3(), V3(3, 9, 0), V3(3, 10, 0), 4);
    Curs out;
    DynamicArray<int> reduced;
    s.ReduceLines(out, reduced, 0.01);
    // The list holds source indices and runs parallel to the output: out curve 0 comes from source
    // curve 1, and out curve 1 from source curve 2. Source curve 0 has nothing to merge and
    // appears in neither.
    ASSERT_EQ(reduced.Count(), 2);
    EXPECT_EQ(reduced[0], 1);
    EXPECT_EQ(reduced[1], 2);
    ASSERT_EQ(out.CurCount(), 2);
    EXPECT_EQ(out.CurAt(0)->SegCount(), 1);
    ASSERT_EQ(out.CurAt(1)->SegCount(), 2);
    EXPECT_EQ(out.CurAt(1)->Seg()[1]->Count(), 3);
    EXPECT_TRUE(IsNearEach(EndPos(*out.CurAt(1)), V3(3, 10, 0), 1e-12));
    // This overload writes its results to the other set, so the source still has its three curves.
    EXPECT_EQ(s.CurCount(), 3);
    ExpectSoundSet(out);
    // The angle bounds what goes.
    Curs tight;
    DynamicArray<int> none;
    s.ReduceLines(tight, none, 1e-6);
    // Only curve 2 is still reduced, since its two lines along y = 9 are exactly collinear and
    // pass at any angle.
    EXPECT_EQ(none.Count(), 1);
}

// ---- Connect2Curs

TEST(CursJoin, ConnectTwoOpenArcsByTwoLines) {
    Curs s;
    s.AddArc(1.0, 2.0, 1, 4);
    s.AddArc(2.0, 2.0, 1, 4);
    // Two open curves get two separate lines, each running from the first curve to the second:
    // curve 2 links the ends and curve 3 links the starts.
    s.Connect2Curs(0, 1, 6, e_PAxis_Front);
    ASSERT_EQ(s.CurCount(), 4);
    const V3 e0 = EndPos(*s.CurAt(0)), e1 = EndPos(*s.CurAt(1));
    EXPECT_TRUE(IsNearEach(StartPos(*s.CurAt(2)), e0, 1e-12));
    EXPECT_TRUE(IsNearEach(EndPos(*s.CurAt(2)), e1, 1e-12));
    EXPECT_TRUE(IsNearEach(StartPos(*s.CurAt(3)), V3(1, 0, 0), 1e-12));
    EXPECT_TRUE(IsNearEach(EndPos(*s.CurAt(3)), V3(2, 0, 0), 1e-12));
}

// With one closed and one open curve, only the open one is changed. Its start tangent lies on y =
// 4x and its end tangent on y = 40 - 4x, which cross at x = 5, y = 20, and both ends of the curve
// meet there.
TEST(CursJoin, ConnectClosesTheOpenCurveAtItsTangentsCrossing) {
    Curs s;
    s.AddCircle(1.0, 1, 4);
    s.AddPolyLine(Pts({V3(2, 8, 0), V3(0, 0, 0), V3(10, 0, 0), V3(8, 8, 0)}), false, 1, 4);
    const int pts = s.PntStore->Count();
    s.Connect2Curs(1, 0, 1, e_PAxis_Front);
    ASSERT_EQ(s.CurCount(), 2);
    const Cur& c = *s.CurAt(1);
    EXPECT_TRUE(c.closed);
    EXPECT_TRUE(IsNearEach(StartPos(c), V3(5, 20, 0), 1e-9));
    EXPECT_EQ(c.Seg()[0]->Pnt(0), c.LastP().pnt);
    // One new point serves both ends; two points at the same place would add 2 and leave the ends
    // unshared.
    EXPECT_EQ(s.PntStore->Count(), pts + 1);
    EXPECT_EQ(s.CurAt(0)->SegCount(), 4);
    ExpectSoundSet(s);
}

TEST(CursJoin, ConnectLeavesParallelEndsAndBadIndicesAlone) {
    Curs s;
    s.AddCircle(1.0, 1, 4);
    // The first and last lines both run along x, at y = 0 and y = 10, so their tangents never
    // cross and the curve has to stay open.
    s.AddPolyLine(Pts({V3(0, 0, 0), V3(10, 0, 0), V3(10, 10, 0), V3(5, 10, 0)}), false, 1, 4);
    const int pts = s.PntStore->Count();
    s.Connect2Curs(0, 1, 1, e_PAxis_Front);
    EXPECT_FALSE(s.CurAt(1)->closed);
    EXPECT_EQ(s.PntStore->Count(), pts);
    // With two curves in the set, 2 is the first index past the end. The counts checked after the
    // loop cover these calls and the 3D one together.
    for (auto [a, b] : {std::pair{0, 2}, std::pair{-1, 0}, std::pair{1, 99}}) {
        s.Connect2Curs(a, b, 1, e_PAxis_Front);
    }
    // A 3D view has no plane to cross the tangents in.
    s.Connect2Curs(1, 0, 1, e_PAxis_Persp);
    EXPECT_EQ(s.CurCount(), 2);
    EXPECT_EQ(s.PntStore->Count(), pts);
}

// ---- CalculateUnconnectedEnds, ConnectCurs

TEST(CursJoin, UnconnectedEndsCarryRaysAlongTheCurveAndPicks) {
    Curs s;
    s.AddPolyLine(Pts({V3(0, 0, 0), V3(4, 0, 0), V3(4, 4, 0)}), false, 1, 4);
    s.AddLine(V3(4, 0, 0), V3(8, 0, 0), 1, 4);  // starts on curve 0's inner joint
    s.AddCircle(1.0, 1, 4);                     // closed: no ends
    Container<PairObj<BRay3<double>, CurPick<double>>> ends;
    s.CalculateUnconnectedEnds(ends, kDist);
    // Of the four ends of the two open curves, the line's start is left out: it lies on the inner
    // joint at (4, 0, 0), and touching a joint is enough to count as connected.
    ASSERT_EQ(ends.Count(), 3);
    const auto& a = *ends[0];
    EXPECT_TRUE(IsNearEach(a.first.o, V3(0, 0, 0), 1e-12));
    EXPECT_TRUE(IsNearEach(a.first.d, V3(1, 0, 0), 1e-12));
    EXPECT_EQ(a.second.elem, 0);
    EXPECT_EQ(a.second.edge, 0);
    EXPECT_EQ(a.second.pnt, 0);
    const auto& b = *ends[1];
    EXPECT_TRUE(IsNearEach(b.first.o, V3(4, 4, 0), 1e-12));
    // Rays point into the curve, the opposite of CalcEndTan: at the end (4, 4, 0) the direction
    // goes back down the last line.
    EXPECT_TRUE(IsNearEach(b.first.d, V3(0, -1, 0), 1e-12));
    EXPECT_EQ(b.second.elem, 0);
    EXPECT_EQ(b.second.edge, 1);
    // The pick names the curve, the segment within it and the control point within that segment.
    // For a line that is 0 at its start and 1 at its end, and t is the matching end of the
    // segment's parameter range.
    EXPECT_EQ(b.second.pnt, 1);
    EXPECT_EQ(b.second.t, s.CurAt(0)->Seg()[1]->EndT());
    const auto& c = *ends[2];
    EXPECT_EQ(c.second.elem, 1);
    EXPECT_TRUE(IsNearEach(c.first.o, V3(8, 0, 0), 1e-12));
    EXPECT_TRUE(IsNearEach(c.first.d, V3(-1, 0, 0), 1e-12));
    // A new pair is empty.
    const auto& e = *ends[ends.AddEmpty(1)];
    EXPECT_EQ(e.second.elem, -1);
    EXPECT_EQ(e.second.t, CurPick<double>::kUnsetT);
    EXPECT_TRUE(IsNearEach(e.first.d, V3(), 1e-12));
}

// The end lies 0.5 from the start, within the distance of 1.0, so the two are made one point and
// no line is added. The start moves to the end's position, whereas MergeCurPnts keeps the position
// of the first point.
TEST(CursJoin, ConnectCursSharesNearEndsOfOneCurve) {
    Curs s;
    s.AddPolyLine(Pts({V3(0, 0, 0), V3(5, 0, 0), V3(5, 5, 0), V3(0, 0.5, 0)}), false, 1, 4);
    DynamicArray<int> lines;
    s.ConnectCurs(lines, 2, 1.0);
    EXPECT_EQ(lines.Count(), 0);
    ASSERT_EQ(s.CurCount(), 1);
    const Cur& c = *s.CurAt(0);
    EXPECT_EQ(c.Seg()[0]->Pnt(0), c.LastP().pnt);
    EXPECT_TRUE(IsNearEach(StartPos(c), V3(0, 0.5, 0), 1e-12));
    EXPECT_TRUE(c.closed);
}

TEST(CursJoin, ConnectCursBridgesTheGapsLeft) {
    // A U of two curves meeting at one corner: one gap, one line.
    Curs u;
    u.AddPolyLine(Pts({V3(0, 0, 0), V3(10, 0, 0), V3(10, 10, 0)}), false, 1, 4);
    u.AddLine(V3(10, 10, 0), V3(0, 10, 0), 1, 4);
    DynamicArray<int> lines;
    u.ConnectCurs(lines, 7, kDist);
    ASSERT_EQ(lines.Count(), 1);
    ASSERT_EQ(u.CurCount(), 3);
    // The list receives the indices of the added lines. The two source curves stay separate, so
    // the new line follows them at 2.
    EXPECT_EQ(lines[0], 2);
    const Cur& l = *u.CurAt(2);
    EXPECT_EQ(l.sketchCol, 7);
    EXPECT_TRUE(IsNearEach(StartPos(l), V3(0, 0, 0), 1e-12));
    EXPECT_TRUE(IsNearEach(EndPos(l), V3(0, 10, 0), 1e-12));
    // Two lines: their nearest ends are bridged first, then the far ones.
    Curs two;
    two.AddLine(V3(0, 0, 0), V3(1, 0, 0), 1, 4);
    two.AddLine(V3(3, 0.5, 0), V3(4, 2, 0), 1, 4);
    DynamicArray<int> l2;
    // Only ends of different curves are paired here. Each line's own ends are closer together (1
    // and about 1.80) than the gap from (1, 0, 0) to (3, 0.5, 0), about 2.06, yet that gap is
    // bridged first. The second line then runs from (4, 2, 0) to (0, 0, 0) and completes the
    // outline.
    two.ConnectCurs(l2, 1, kDist);
    ASSERT_EQ(l2.Count(), 2);
    const Cur& first = *two.CurAt(l2[0]);
    EXPECT_TRUE(IsNearEach(StartPos(first), V3(1, 0, 0), 1e-12));
    EXPECT_TRUE(IsNearEach(EndPos(first), V3(3, 0.5, 0), 1e-12));
    const Cur& second = *two.CurAt(l2[1]);
    EXPECT_TRUE(IsNearEach(StartPos(second), V3(4, 2, 0), 1e-12));
    EXPECT_TRUE(IsNearEach(EndPos(second), V3(0, 0, 0), 1e-12));
    // A closed outline has nothing to connect.
    Curs closed;
    closed.AddCircle(1, 1, 4);
    DynamicArray<int> l3;
    closed.ConnectCurs(l3, 1, kDist);
    EXPECT_EQ(l3.Count(), 0);
    EXPECT_EQ(closed.CurCount(), 1);
    Curs empty;
    empty.ConnectCurs(l3, 1, kDist);
    EXPECT_EQ(empty.CurCount(), 0);
}

// ---- DeleteShortCurs

TEST(CursJoin, DeleteShortCursTable) {
    struct Case {
        const char* name;
        // The table covers two rules. A line goes only if it is short in all coordinates, so 0.2
        // in y alone saves it. A curve of three points goes when its first or its last leg is
        // short, however far apart its ends are.
        std::vector<V3> pts;  // one segment: a line for two points, else a NURBS segment
        bool gone;
    };
    const double d = 0.1;
    const std::vector<Case> cases = {
        {"short line", {V3(0, 0, 0), V3(0.05, 0.05, 0.05)}, true},
        {"line long in one coordinate", {V3(0, 0, 0), V3(0.05, 0.2, 0)}, false},
        {"curve with a short first leg", {V3(0, 0, 0), V3(0.01, 0, 0), V3(2, 1, 0)}, true},
        {"curve with a short last leg", {V3(0, 0, 0), V3(1, 1, 0), V3(1, 1.05, 0)}, true},
        {"curve with long legs", {V3(0, 0, 0), V3(1, 1, 0), V3(2, 0, 0)}, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Curs s;
        s.AddLine(V3(5, 5, 0), V3(0, 5, 0), 1, 4);
        if (k.pts.size() == 2)
            s.AddLine(k.pts[0], k.pts[1], 1, 4);
        else
            s.AddNCur2(Pts(k.pts), nullptr, 2, false, 1, 4);
        // Both of its lines are only 0.01 long, yet it stays, because curves with more than one
        // segment are not candidates.
        s.AddPolyLine(Pts({V3(0, 0, 0), V3(0.01, 0, 0), V3(0.01, 0.01, 0)}), false, 1,
                      4);                              // two segments: kept
        s.AddLine(V3(7, 7, 0), V3(7, 7.01, 0), 1, 4);  // always short
        s.DeleteShortCurs(d);
        // The first line and the polyline always remain, and the case's own curve makes a third if
        // it is kept. Curve 1 is then that curve with one segment, or else the polyline with two,
        // moved down a place.
        ASSERT_EQ(s.CurCount(), k.gone ? 2 : 3);
        EXPECT_EQ(s.CurAt(0)->SegCount(), 1);
        EXPECT_EQ(s.CurAt(1)->SegCount(), k.gone ? 2 : 1);
    }
}

// ---- ExludeEqualCurs

TEST(CursJoin, ExcludeEqualCurvesMovesThemOut) {
    // Equality ignores direction and differences within the tolerance: the reversed line matches,
    // and so does the one starting 1e-9 off, well inside 1e-6.
    Curs a, b, out;
    a.AddLine(V3(0, 0, 0), V3(1, 0, 0), 1, 4);
    a.AddPolyLine(Pts({V3(0, 2, 0), V3(1, 2, 0), V3(1, 3, 0)}), false, 1, 4);
    a.AddLine(V3(5, 5, 0), V3(6, 6, 0), 1, 4);
    b.AddLine(V3(6, 6, 0), V3(5, 5, 0), 1, 4);  // curve 2 reversed
    b.AddLine(V3(1e-9, 0, 0), V3(1, 0, 0), 1, 4);
    b.AddLine(V3(0, 0, 0), V3(1, 0, 0), 1, 4);  // a second copy of curve 0
    b.AddLine(V3(0, 9, 0), V3(1, 9, 0), 1, 4);
    a.ExludeEqualCurs(out, b, 1e-6);
    // The output gets one curve per match in a, not one per copy: curve 0 has two equals in b and
    // still appears once. Both copies leave b all the same, so only the line at y = 9 remains
    // there.
    ASSERT_EQ(out.CurCount(), 2);
    EXPECT_EQ(a.CurCount(), 1);
    EXPECT_EQ(a.CurAt(0)->SegCount(), 2);
    ASSERT_EQ(b.CurCount(), 1);
    EXPECT_TRUE(IsNearEach(StartPos(*b.CurAt(0)), V3(0, 9, 0), 1e-12));
    ExpectSoundSet(out);
    // The set itself as the other set or the output is refused.
    a.ExludeEqualCurs(out, a, 1e-6);
    a.ExludeEqualCurs(a, b, 1e-6);
    // Compared with itself, the remaining polyline would match and be moved out, so the unchanged
    // count shows that both calls did nothing.
    EXPECT_EQ(a.CurCount(), 1);
    EXPECT_FALSE(a.FixNumErrCurs(1, 1));
}

}  // namespace

}  // namespace CursJoinTest
