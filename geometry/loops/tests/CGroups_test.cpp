// Curve groups of a whole set: segment renumbering, one group per connected
// set of curves, the plane of 3D views, the picks of hole loops, and the
// mass offset of outlines, inner loops and open curves.

#include "geometry/loops/CGroups.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <set>
#include <vector>

#include "geometry/curve/CurPick.h"
#include "geometry/loops/tests/CursTestUtil.h"

namespace CGroupsTest {

namespace {

using namespace curstest;

constexpr double kDist = 1e-6;

// The four sides of the square [x, x + s] x [y, y + s] as four line curves,
// in the order given by sides (0 bottom, 1 right, 2 top, 3 left), each
// drawn forwards or backwards.
void AddSquareLines(Curs& set, double x, double y, double s, const std::vector<int>& sides, unsigned flips) {
    // The corners run anticlockwise, so side k goes from corner k to corner k + 1, and side 3
    // wraps round to corner 0.
    const V3 c[4] = {V3(x, y, 0), V3(x + s, y, 0), V3(x + s, y + s, 0), V3(x, y + s, 0)};
    for (int k : sides) {
        const V3 a = c[k], b = c[(k + 1) % 4];
        // Bit k of flips turns side k round: 0b0101 draws the bottom and the top backwards. Higher
        // bits are ignored, so a raw random number will do.
        if ((flips >> k) & 1)
            set.AddLine(b, a, 1, 4);
        else
            set.AddLine(a, b, 1, 4);
    }
}

// The foot of p is clamped to the segment, so beyond an end the distance is to that end. A segment
// of no length counts as the point a instead of dividing by zero.
double SegDist(const V3& p, const V3& a, const V3& b) {
    const V3 d = b - a;
    const double l = d.Dot(d);
    const double t = l > 0 ? std::clamp((p - a).Dot(d) / l, 0.0, 1.0) : 0;
    return (p - (a + d * t)).Length();
}

// A closed polygon has as many sides as points, the last one wrapping to the first; an open one
// has one fewer. The bound adds to i rather than subtracting from n, because n is unsigned and may
// be 0. With no points the answer is the largest double.
double PolyDist(const V3& p, const std::vector<V3>& pts, bool closed) {
    double best = std::numeric_limits<double>::max();
    const size_t n = pts.size();
    for (size_t i = 0; i + (closed ? 0 : 1) < n; ++i)
        best = std::min(best, SegDist(p, pts[i], pts[(i + 1) % n]));
    return best;
}

// Inside the closed polygon (x-y plane), crossing parity.
bool InsidePoly(const V3& p, const std::vector<V3>& pts) {
    bool in = false;
    // j trails i by one, starting at the last point, so the closing side is tested too. A side
    // counts only when one end is strictly above p and the other is not: a corner at p's height is
    // not counted twice by the sides passing through it, and a level side is skipped before the
    // division by its height.
    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++)
        if ((pts[i].y > p.y) != (pts[j].y > p.y) &&
            p.x < (pts[j].x - pts[i].x) * (p.y - pts[i].y) / (pts[j].y - pts[i].y) + pts[i].x)
            in = !in;
    return in;
}

DynamicArray<double> Dists(std::initializer_list<double> l) {
    DynamicArray<double> a;
    for (double d : l)
        a.Add(d, 8);
    return a;
}

// MassOffset takes one distance for each segment, by segment id over the whole set, so callers
// usually size this list by segCur.Count().
DynamicArray<double> Same(int n, double d) {
    DynamicArray<double> a;
    for (int i = 0; i < n; ++i)
        a.Add(d, n);
    return a;
}

// ---- grouping

TEST(CGroups, BuildingRenumbersSegmentIdsOverTheWholeSet) {
    // Four curves with 2, 4, 0 and 1 segments. The curve without segments sits in the middle to
    // show that it takes no id but still gets a group.
    Curs set;
    set.AddPolyLine(Pts({V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0)}), false, 1, 1);
    set.AddPolyLine(Pts({V3(5, 0, 0), V3(6, 0, 0), V3(6, 1, 0), V3(5, 1, 0)}), true, 1, 1);
    set.AddEmptyCur(1, -1, 1);
    set.AddLine(V3(9, 0, 0), V3(9, 3, 0), 1, 1);
    set.SetId(77);
    CGroups g(set, e_PAxis_Front, kDist);
    // segCur has an entry per segment, not per curve: 2 + 4 + 0 + 1 = 7.
    ASSERT_EQ(g.segCur.Count(), 7);
    int id = 0;
    for (int c = 0; c < set.CurCount(); ++c)
        for (int j = 0; j < set.CurAt(c)->SegCount(); ++j, ++id) {
            // SetId(77) ran before the grouping, so ids that count up from 0 can only come from
            // the constructor.
            EXPECT_EQ(set.CurAt(c)->Seg()[j]->id, id);
            EXPECT_EQ(g.segCur[id], c);
        }
    // The open polyline, the square, the empty curve's group, the line.
    EXPECT_EQ(g.groups.Count(), 4);

    // Axis -1 builds nothing and leaves the IDs alone.
    set.SetId(77);
    CGroups none(set, e_PAxis_None, kDist);
    EXPECT_EQ(none.groups.Count(), 0);
    // A renumbering would have left 0 here.
    EXPECT_EQ(set.CurAt(0)->Seg()[0]->id, 77);
}

TEST(CGroups, GroupsKeepTheirCurvesRoles) {
    Curs set;
    // The sides come as bottom, top, right, left, so neighbours in the list do not touch, and two
    // are drawn backwards. The grouping has to join them by position.
    AddSquareLines(set, 0, 0, 4, {0, 2, 1, 3}, 0b0101);
    set.AddPolyLine(Pts({V3(10, 0, 0), V3(12, 0, 0), V3(12, 3, 0)}), false, 1, 1);
    set.AddPolyLine(Pts({V3(20, 0, 0), V3(22, 0, 0), V3(21, 2, 0)}), true, 1, 1);
    CGroups g(set, e_PAxis_Front, kDist);
    ASSERT_EQ(g.groups.Count(), 3);
    int opens = 0, loops = 0;
    for (int i = 0; i < g.groups.Count(); ++i) {
        const CurGroup& grp = *g.groups[i];
        EXPECT_EQ(grp.axis, e_PAxis_Front);
        // The open polyline is the one source that cannot close, so a group with an open curve
        // must be that one, with its 2 segments. The other two groups are the joined square and
        // the triangle.
        if (grp.openCurs.CurCount() == 1) {
            ++opens;
            EXPECT_EQ(grp.openCurs.CurAt(0)->SegCount(), 2);
            continue;
        }
        ++loops;
        ASSERT_EQ(grp.outline.CurCount(), 1);
        // A loop with nothing inside it is listed twice, as the outline and as the only inner
        // loop.
        EXPECT_EQ(grp.inlines.CurCount(), 1);
        EXPECT_EQ(grp.outline.CurAt(0)->closed, 1);
    }
    EXPECT_EQ(opens, 1);
    EXPECT_EQ(loops, 2);
}

TEST(CGroups, RandomSeparatedSquaresGiveOneGroupEach) {
    std::mt19937 rng(107);
    for (int trial = 0; trial < 10; ++trial) {
        SCOPED_TRACE(trial);
        // Squares on distinct cells of a grid, their sides added in a
        // shuffled order with random directions.
        const int n = 1 + int(rng() % 8);
        // At most 8 squares are drawn from 36 cells, and each takes its own entry of the shuffled
        // list, so no two share a cell.
        std::vector<int> cells(36);
        for (int i = 0; i < 36; ++i)
            cells[i] = i;
        std::shuffle(cells.begin(), cells.end(), rng);
        struct Side {
            double x, y, s;
            int k;
        };
        std::vector<Side> sides;
        std::vector<std::pair<V3, V3>> boxes;
        std::uniform_real_distribution<double> size(1, 8), shift(0, 1);
        for (int q = 0; q < n; ++q) {
            const double s = size(rng);
            // Cells are 10 apart, the shift stays under 1 and the side under 8, so a square ends
            // more than 1 before the next cell begins and separate squares cannot be joined. Cell
            // 13 is column 1, row 2, with its corner near (10, 20).
            const double x = (cells[q] % 6) * 10 + shift(rng), y = (cells[q] / 6) * 10 + shift(rng);
            boxes.emplace_back(V3(x, y, 0), V3(x + s, y + s, 0));
            for (int k = 0; k < 4; ++k)
                sides.push_back({x, y, s, k});
        }
        // The sides of different squares are mixed, so a group cannot be formed from curves that
        // merely follow each other in the set.
        std::shuffle(sides.begin(), sides.end(), rng);
        Curs set;
        for (const Side& sd : sides)
            AddSquareLines(set, sd.x, sd.y, sd.s, {sd.k}, unsigned(rng()));
        CGroups g(set, e_PAxis_Front, kDist);
        ASSERT_EQ(g.groups.Count(), n);
        // Groups come in no assumed order, so each is matched to a square by its box. A square may
        // be claimed once, and all n must be claimed in the end, which makes the match one to one.
        std::vector<bool> found(n, false);
        for (int i = 0; i < n; ++i) {
            const CurGroup& grp = *g.groups[i];
            ASSERT_EQ(grp.outline.CurCount(), 1);
            EXPECT_EQ(grp.outline.CurAt(0)->SegCount(), 4);
            EXPECT_EQ(grp.inlines.CurCount(), 1);
            for (int q = 0; q < n; ++q)
                if (IsNearEach(grp.box.min, boxes[q].first, 1e-9) &&
                    IsNearEach(grp.box.max, boxes[q].second, 1e-9)) {
                    EXPECT_FALSE(found[q]);
                    found[q] = true;
                }
        }
        EXPECT_EQ(std::count(found.begin(), found.end(), true), n);
    }
}

TEST(CGroups, ThreeDViewsGroupInTheThinnestPlane) {
    struct Case {
        const char* name;
        std::vector<V3> pts;
        int axis;
    };
    // The expected axis is the one with the smallest extent. The first case spans 4 x 4 x 0.4, so
    // 2; the second 0.2 x 5 x 3, so 0; the third 5 x 0.1 x 3, so 1.
    const std::vector<Case> cases{
        // A square tilted a little out of x-y: z is thinnest.
        {"tilted about x-y", {V3(0, 0, 0), V3(4, 0, 0.2), V3(4, 4, 0.4), V3(0, 4, 0.2)}, 2},
        // Upright in the y-z plane, leaning in x.
        {"upright y-z", {V3(0, 0, 0), V3(0.1, 5, 0), V3(0.2, 5, 3), V3(0.1, 0, 3)}, 0},
        {"upright x-z", {V3(0, 0, 0), V3(5, 0.1, 0), V3(5, 0.1, 3), V3(0, 0, 3)}, 1},
    };
    for (const Case& k : cases) {
        // Both view kinds without a fixed plane must choose the same axis for the same points.
        for (e_PAxis view : {e_PAxis_Persp, e_PAxis_3D}) {
            SCOPED_TRACE(k.name);
            Curs set;
            set.AddPolyLine(Pts(k.pts), true, 1, 1);
            CGroups g(set, view, kDist);
            ASSERT_EQ(g.groups.Count(), 1);
            EXPECT_EQ(g.groups[0]->axis, k.axis);
            EXPECT_EQ(g.groups[0]->outline.CurCount(), 1);
        }
    }
    // A set without points has no extents to compare and must simply give no groups.
    Curs empty;
    CGroups g(empty, e_PAxis_Persp, kDist);
    EXPECT_EQ(g.groups.Count(), 0);
}

// ---- hole loops

TEST(CGroups, HoleLoopPicksListTheLoopsOfThePickedSegment) {
    // A square cut in two by a middle line: two inner loops.
    Curs set;
    // Each line is a curve of one segment, so curve index and segment id are the same number, and
    // the expected picks below can be read against these lines.
    set.AddLine(V3(0, 0, 0), V3(5, 0, 0), 1, 1);     // 0 bottom left
    set.AddLine(V3(5, 0, 0), V3(10, 0, 0), 1, 1);    // 1 bottom right
    set.AddLine(V3(10, 0, 0), V3(10, 10, 0), 1, 1);  // 2 right
    set.AddLine(V3(10, 10, 0), V3(5, 10, 0), 1, 1);  // 3 top right
    set.AddLine(V3(5, 10, 0), V3(0, 10, 0), 1, 1);   // 4 top left
    set.AddLine(V3(0, 10, 0), V3(0, 0, 0), 1, 1);    // 5 left
    set.AddLine(V3(5, 0, 0), V3(5, 10, 0), 1, 1);    // 6 middle
    CGroups g(set, e_PAxis_Front, kDist);
    ASSERT_EQ(g.groups.Count(), 1);
    ASSERT_EQ(g.groups[0]->inlines.CurCount(), 2);

    // A multiset, because a segment is listed once for each loop it bounds. Picking the middle
    // line gives both loops of four, eight picks in all, with 6 among them twice.
    struct Case {
        const char* name;
        int cur;
        std::multiset<int> want;
    };
    const std::vector<Case> cases{
        {"left side", 5, {0, 4, 5, 6}},
        {"right side", 2, {1, 2, 3, 6}},
        {"middle line in both loops", 6, {0, 4, 5, 6, 1, 2, 3, 6}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Container<GeomPick<double>> picks;
        CurPick<double> pick(k.cur, 0, -1, 0.5);
        ASSERT_TRUE(g.CalculateHoleLoop(picks, &pick));
        std::multiset<int> got;
        for (int i = 0; i < picks.Count(); ++i) {
            got.insert(picks[i]->ItemI());
            // Every curve here has a single segment, so the segment index is 0 in each result
            // whichever curve it names.
            EXPECT_EQ(picks[i]->EdgI(), 0);
            EXPECT_EQ(picks[i]->EdgPntI(), 0);
            EXPECT_EQ(picks[i]->EdgT(), DBL_MAX);
        }
        EXPECT_EQ(got, k.want);
    }

    Container<GeomPick<double>> picks;
    // Three picks that name no segment of the set: one with segment -1, one with curve 40 where
    // only 7 exist, and one with segment 3 of a one-segment line. They are refused like a null
    // pick, and nothing is added to the list.
    CurPick<double> whole(2, -1, -1, 0.5), farCur(40, 0, -1, 0.5), farSeg(2, 3, -1, 0.5);
    EXPECT_FALSE(g.CalculateHoleLoop(picks, nullptr));
    EXPECT_FALSE(g.CalculateHoleLoop(picks, &whole));
    EXPECT_FALSE(g.CalculateHoleLoop(picks, &farCur));
    EXPECT_FALSE(g.CalculateHoleLoop(picks, &farSeg));
    EXPECT_EQ(picks.Count(), 0);
    CGroups none(set, e_PAxis_None, kDist);
    // Without groups the call answers true even for the pick refused above, so true does not mean
    // that a loop was found; the count has to be checked as well.
    EXPECT_TRUE(none.CalculateHoleLoop(picks, &farCur));
    EXPECT_EQ(picks.Count(), 0);
}

// ---- mass offset

// One closed segment is its group's outline and its inner loop: a positive
// distance moves the outline copy out, a negative one the inner copy in.
TEST(CGroups, ClosedSingleSegmentOffsetsOneCopyBySign) {
    for (double d : {0.5, -0.5}) {
        SCOPED_TRACE(d);
        Curs set;
        // A clamped cubic whose ends are locked onto one point.
        const int c = set.AddNCur2(
            Pts({V3(3, 0, 0), V3(9, 0, 0), V3(9, 9, 0), V3(-3, 9, 0), V3(-3, 0, 0), V3(3, 0, 0)}), nullptr, 3,
            false, 1, 1);
        ASSERT_GE(c, 0);
        // The first and last control points coincide, but the curve was added as open. Locking
        // closes it, and the grouping then sees one closed segment.
        ASSERT_TRUE(set.CurAt(c)->LockCurve());
        CGroups g(set, e_PAxis_Front, kDist);
        ASSERT_EQ(g.groups.Count(), 1);
        EXPECT_EQ(g.groups[0]->outline.CurCount(), 1);
        EXPECT_EQ(g.groups[0]->inlines.CurCount(), 1);
        Curs dest;
        DynamicArray<double> off = Same(g.segCur.Count(), d);
        ASSERT_TRUE(g.MassOffset(dest, nullptr, e_OffsetMode_Side, false, off, 1e-4, 1e-6));
        ASSERT_EQ(dest.CurCount(), 1);
        // The source as a dense polygon; the offset fit keeps near the distance.
        std::vector<V3> src = SetSamples(set, 400);
        // InsidePoly and PolyDist join the last point to the first themselves, so the final sample
        // is dropped.
        src.pop_back();
        for (const V3& p : SetSamples(dest, 16)) {
            // The sign only chooses the side; the distance is 0.5 in both cases.
            EXPECT_EQ(InsidePoly(p, src), d < 0);
            EXPECT_NEAR(PolyDist(p, src, true), 0.5, 0.01);
        }
    }
}

TEST(CGroups, SideModeMovesOutlinesOutAndInnerLoopsIn) {
    // A square with a line across: outline out by positive distances, the
    // two inner loops in by negative ones.
    struct Case {
        const char* name;
        double d;
        int curves;
        bool inside;
    };
    for (const Case& k :
         {Case{"positive: the outline", 0.5, 1, false}, Case{"negative: the halves", -0.5, 2, true}}) {
        SCOPED_TRACE(k.name);
        Curs set;
        // The two halves of the square are open polylines of three segments, and the line closes
        // both of them. It lies inside the outline, so it bounds the inner loops only.
        set.AddPolyLine(Pts({V3(5, 0, 0), V3(10, 0, 0), V3(10, 10, 0), V3(5, 10, 0)}), false, 1, 1);
        set.AddPolyLine(Pts({V3(5, 10, 0), V3(0, 10, 0), V3(0, 0, 0), V3(5, 0, 0)}), false, 1, 1);
        set.AddLine(V3(5, 0, 0), V3(5, 10, 0), 1, 1);
        CGroups g(set, e_PAxis_Front, kDist);
        ASSERT_EQ(g.groups.Count(), 1);
        Curs dest;
        DynamicArray<double> off = Same(g.segCur.Count(), k.d);
        ASSERT_TRUE(g.MassOffset(dest, nullptr, e_OffsetMode_Side, false, off, 1e-4, 1e-6));
        EXPECT_EQ(dest.CurCount(), k.curves);
        // This is the outer square, not the halves, so the inside test alone would let an inner
        // copy cross the middle line. The check on x covers that: both halves must stay 0.5 away
        // from x = 5.
        const std::vector<V3> sq{V3(0, 0, 0), V3(10, 0, 0), V3(10, 10, 0), V3(0, 10, 0)};
        for (const V3& p : SetSamples(dest, 4)) {
            EXPECT_EQ(InsidePoly(p, sq), k.inside);
            if (k.inside) {
                EXPECT_GE(std::abs(p.x - 5), 0.5 - 1e-7);
            }
        }
    }
}

TEST(CGroups, BothSidesWithCapsCloseABandAroundAnOpenPolyline) {
    Curs set;
    const std::vector<V3> line{V3(0, 0, 0), V3(4, 0, 0), V3(4, 3, 0)};
    set.AddPolyLine(Pts(line), false, 1, 1);
    set.CurAt(0)->sketch = 5;
    CGroups g(set, e_PAxis_Front, kDist);
    ASSERT_EQ(g.groups.Count(), 1);
    // The polyline has two segments, each offset by 1.
    DynamicArray<double> off = Same(2, 1);
    for (bool caps : {false, true}) {
        SCOPED_TRACE(caps);
        Curs dest;
        ASSERT_TRUE(g.MassOffset(dest, nullptr, e_OffsetMode_Both, caps, off, 1e-4, 1e-6));
        ASSERT_EQ(dest.CurCount(), caps ? 4 : 2);
        // The two offsets (the first curves) keep the distance.
        Curs sides;
        // The check works on a copy with the caps taken off, since a cap runs across an end of the
        // source line, where the distance falls to 0. The copy leaves dest whole for the cap
        // checks below.
        sides.AddCurs(*sides.PntStore, dest);
        while (sides.CurCount() > 2)
            sides.CurList.DeleteLast();
        for (const V3& p : SetSamples(sides, 4))
            EXPECT_GE(PolyDist(p, line, false), 1 - 1e-7);
        if (!caps)
            continue;
        // The caps join start to start and end to end: every end of the four
        // curves meets exactly one other end.
        std::vector<V3> ends;
        for (int c = 0; c < 4; ++c) {
            ends.push_back(StartPos(*dest.CurAt(c)));
            ends.push_back(EndPos(*dest.CurAt(c)));
        }
        for (size_t i = 0; i < ends.size(); ++i) {
            int meet = 0;
            // The comparison adds 0 or 1, and j != i keeps an end from meeting itself. Among the
            // eight ends, exactly one partner each means that the band is closed without branches.
            for (size_t j = 0; j < ends.size(); ++j)
                meet += j != i && IsNearEach(ends[i], ends[j], 1e-9);
            EXPECT_EQ(meet, 1) << "end " << i;
        }
        // The caps follow the two offsets, as curves 2 and 3. Each spans the band, 1 on either
        // side of the line, so its length is 2. Its sketchCol comes from the source's sketch
        // value.
        for (int c = 2; c < 4; ++c) {
            EXPECT_EQ(dest.CurAt(c)->SegCount(), 1);
            EXPECT_EQ(dest.CurAt(c)->sketchCol, 5);
            EXPECT_NEAR((EndPos(*dest.CurAt(c)) - StartPos(*dest.CurAt(c))).Length(), 2, 1e-9);
        }
    }
}

TEST(CGroups, BothSidesCarryTheSegmentsNotOffset) {
    Curs set;
    set.AddLine(V3(50, 0, 0), V3(50, 5, 0), 1, 1);  // not offset at all
    set.AddPolyLine(Pts({V3(0, 0, 0), V3(4, 0, 0), V3(4, 4, 0), V3(8, 4, 0)}), false, 2, 1);
    set.CurAt(1)->hostElem = 9;
    set.CurAt(1)->sketch = 2;
    CGroups g(set, e_PAxis_Front, kDist);
    ASSERT_EQ(g.segCur.Count(), 4);
    // The ids run over the whole set: 0 is the separate line, and 1 to 3 are the polyline's
    // segments. So the line and the polyline's middle segment have no offset.
    DynamicArray<double> off = Dists({0, 1, 0, 1});
    Curs dest;
    DynamicArray<int> used;
    ASSERT_TRUE(g.MassOffset(dest, &used, e_OffsetMode_Both, false, off, 1e-4, 1e-6));
    // Only curves with at least one offset segment are reported. Curve 0 is absent, and curve 1
    // appears once although two of its segments moved.
    ASSERT_EQ(used.Count(), 1);
    EXPECT_EQ(used[0], 1);
    // The middle segment comes back as it was, one curve, with the source's
    // colour and element.
    ASSERT_GE(dest.CurCount(), 1);
    // The carried segment comes after the offset curves, so it is the last one.
    const Cur& carried = *dest.CurAt(dest.CurCount() - 1);
    ASSERT_EQ(carried.SegCount(), 1);
    EXPECT_EQ(StartPos(carried), V3(4, 0, 0));
    EXPECT_EQ(EndPos(carried), V3(4, 4, 0));
    EXPECT_EQ(carried.hostElem, 9);
    EXPECT_EQ(carried.sketchCol, 2);
    ExpectSoundSet(dest);
    // The other segments were offset to both sides.
    bool above = false, below = false;
    for (const V3& p : SetSamples(dest, 4)) {
        // The first segment lies on y = 0, so its two offsets lie on y = 1 and y = -1. Points with
        // x of 3 or more are left out to keep clear of the corner at x = 4.
        above |= std::abs(p.y - 1) < 1e-9 && p.x < 3;
        below |= std::abs(p.y + 1) < 1e-9 && p.x < 3;
    }
    EXPECT_TRUE(above);
    EXPECT_TRUE(below);
}

// The offset into the set itself: only the curves there on entry are
// sources, and carried segments keep sharing their points.
TEST(CGroups, MassOffsetIntoTheGroupedSetItself) {
    Curs set;
    set.AddPolyLine(Pts({V3(0, 0, 0), V3(4, 0, 0), V3(4, 4, 0), V3(8, 4, 0)}), false, 1, 1);
    CGroups g(set, e_PAxis_Front, kDist);
    DynamicArray<double> off = Dists({1, 0, 1});
    DynamicArray<int> used;
    // The set is both source and destination, so it grows during the call. Were new curves taken
    // as sources too, used would hold more than the single index 0.
    ASSERT_TRUE(g.MassOffset(set, &used, e_OffsetMode_Both, false, off, 1e-4, 1e-6));
    ASSERT_EQ(used.Count(), 1);
    EXPECT_EQ(used[0], 0);
    // At least the source, one offset curve and the carried segment.
    ASSERT_GE(set.CurCount(), 3);
    const Cur& carried = *set.CurAt(set.CurCount() - 1);
    ASSERT_EQ(carried.SegCount(), 1);
    // Segment 1 of the source is the middle one, whose distance is 0.
    EXPECT_EQ(carried.Seg()[0]->Pnt(0), set.CurAt(0)->Seg()[1]->Pnt(0));
    EXPECT_EQ(carried.Seg()[0]->Pnt(1), set.CurAt(0)->Seg()[1]->Pnt(1));
    ExpectSoundSet(set);
}

// Grouping the runs of offset segments: the runs a zero (or a missing)
// distance breaks become groups of their own; the set is not changed.
TEST(CGroups, AllocOffsetGroupsTheRunsOfOffsetSegments) {
    struct Case {
        const char* name;
        std::vector<double> off;
        std::vector<int> runs;  // segment counts of the open curves, in order
    };
    // With {1, 1, 0, 1} the third segment drops out, leaving runs of 2 and 1. A NaN is not equal
    // to zero and keeps its segment in the run. With {0, 2} only the second segment has a distance
    // other than zero, and the last two have none at all, so one run of 1 remains.
    const std::vector<Case> cases{
        {"all offset", {1, 1, 1, 1}, {4}},
        {"one zero splits", {1, 1, 0, 1}, {2, 1}},
        {"NaN is offset", {1, std::numeric_limits<double>::quiet_NaN(), 0, 0}, {2}},
        {"short list ends the runs", {0, 2}, {1}},
        {"nothing offset", {0, 0, 0, 0}, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Curs set;
        set.AddPolyLine(Pts({V3(0, 0, 0), V3(4, 0, 0), V3(4, 4, 0), V3(8, 4, 0), V3(8, 9, 0)}), false, 1, 1);
        CGroups g(set, e_PAxis_Front, kDist);
        DynamicArray<double> off;
        for (double d : k.off)
            off.Add(d, 4);
        g.AllocOffset(off, e_PAxis_Front, kDist);
        // The constructor had already made one group of the whole polyline. The count must equal
        // the number of runs, even 0, so the earlier groups have to be replaced and not added to.
        ASSERT_EQ(g.groups.Count(), int(k.runs.size()));
        std::vector<int> got;
        for (int i = 0; i < g.groups.Count(); ++i) {
            ASSERT_EQ(g.groups[i]->openCurs.CurCount(), 1);
            got.push_back(g.groups[i]->openCurs.CurAt(0)->SegCount());
        }
        // Both lists are sorted, so the test does not depend on the order of the groups.
        std::sort(got.begin(), got.end());
        std::vector<int> want = k.runs;
        std::sort(want.begin(), want.end());
        EXPECT_EQ(got, want);
        EXPECT_EQ(set.CurCount(), 1);
        EXPECT_EQ(set.CurAt(0)->SegCount(), 4);
    }
}

TEST(CGroups, MassOffsetRefusesShortListsAndOffsetsNothingElse) {
    Curs set;
    set.AddPolyLine(Pts({V3(0, 0, 0), V3(4, 0, 0), V3(4, 4, 0), V3(0, 4, 0)}), true, 1, 1);
    CGroups g(set, e_PAxis_Front, kDist);
    ASSERT_EQ(g.segCur.Count(), 4);
    struct Case {
        const char* name;
        DynamicArray<double> off;
        int mode;
        bool answer;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<Case> cases;
    // False is kept for a list shorter than the segments, here 3 or 0 distances for 4. A list of
    // full length that leads to no offset, through an unknown mode, zeros or values that are not
    // finite, is still answered with true.
    cases.push_back({"short list", Dists({1, 1, 1}), 0, false});
    cases.push_back({"empty list", Dists({}), 1, false});
    cases.push_back({"unknown mode", Same(4, 1), 2, true});
    cases.push_back({"zero distances", Same(4, 0), 0, true});
    cases.push_back({"not finite", Dists({nan, nan, std::numeric_limits<double>::infinity(), nan}), 1, true});
    for (Case& k : cases) {
        SCOPED_TRACE(k.name);
        Curs dest;
        DynamicArray<int> used;
        // Caps are asked for in every case, so an empty dest also shows that no caps are made
        // without offset sides.
        EXPECT_EQ(g.MassOffset(dest, &used, OffsetMode(k.mode), true, k.off, 1e-4, 1e-6), k.answer);
        EXPECT_EQ(dest.CurCount(), 0);
        if (!k.answer) {
            EXPECT_EQ(used.Count(), 0);
        }
    }
}

TEST(CGroups, RandomConvexPolygonsOffsetAtTheDistance) {
    std::mt19937 rng(9);
    std::uniform_real_distribution<double> ua(0, 2 * std::numbers::pi), ur(5, 9), uc(-20, 20);
    int tested = 0;
    for (int iter = 0; iter < 16; ++iter) {
        // 3 to 8 corners. Points on one circle taken in order of angle always form a convex
        // polygon.
        std::vector<double> ang(3 + iter % 6);
        for (double& a : ang)
            a = ua(rng);
        std::sort(ang.begin(), ang.end());
        if (iter % 2)
            std::reverse(ang.begin(), ang.end());  // clockwise too
        const double r = ur(rng);
        const V3 centre(uc(rng), uc(rng), 0);
        std::vector<V3> pts;
        for (double a : ang) {
            const V3 p = centre + V3(r * std::cos(a), r * std::sin(a), 0);
            // Corners closer than 0.5 to the last one kept are dropped, so no side is very short.
            // The closing side is not seen here, which is why the first and last points are
            // compared afterwards.
            if (pts.empty() || (p - pts.back()).Length() > 0.5)
                pts.push_back(p);
        }
        if (pts.size() < 3 || (pts.front() - pts.back()).Length() < 0.5)
            continue;
        ++tested;
        SCOPED_TRACE(iter);
        Curs set;
        set.AddPolyLine(Pts(pts), true, 1, 1);
        CGroups g(set, e_PAxis_Front, kDist);
        ASSERT_EQ(g.groups.Count(), 1);
        // The distance steps through 0.3, 0.4 and 0.5.
        const double d = 0.3 + 0.1 * (iter % 3);
        for (int mode : {0, 1}) {
            Curs dest;
            // Mode 1 gets a negative distance and must still give a curve on each side, while in
            // mode 0 the positive sign selects the outline.
            DynamicArray<double> off = Same(g.segCur.Count(), mode == 0 ? d : -d);
            ASSERT_TRUE(g.MassOffset(dest, nullptr, OffsetMode(mode), false, off, 1e-4, 1e-6));
            // Mode 0: the outline out; mode 1: outline out and inner loop in.
            ASSERT_EQ(dest.CurCount(), mode == 0 ? 1 : 2);
            int in = 0, out = 0;
            for (const V3& p : SetSamples(dest, 6)) {
                // Only a lower bound holds for all samples, since around a corner the offset may
                // lie farther from the polygon than d.
                EXPECT_GE(PolyDist(p, pts, true), d - 1e-7);
                (InsidePoly(p, pts) ? in : out) += 1;
            }
            EXPECT_GT(out, 0);
            // Samples inside the polygon must appear in mode 1 and must not appear in mode 0. This
            // also holds for the clockwise polygons, so outside does not depend on the drawing
            // direction.
            EXPECT_EQ(in > 0, mode == 1);
            // Every side has its parallel at the distance, outside.
            for (size_t i = 0; i < pts.size(); ++i) {
                // The bound above would also pass an offset that is too far away or lacks a side,
                // so the middle of each side must have an outside sample close to d. Samples
                // seldom fall exactly opposite the middle; the slack grows with r, as the sides
                // do.
                const V3 a = pts[i], b = pts[(i + 1) % pts.size()];
                const V3 mid = (a + b) * 0.5;
                double best = 1e300;
                for (const V3& p : SetSamples(dest, 64))
                    if (!InsidePoly(p, pts))
                        best = std::min(best, (p - mid).Length());
                EXPECT_NEAR(best, d, 0.02 * r) << "side " << i;
            }
        }
    }
    // Polygons with too few corners left are skipped, so this keeps the test from passing with
    // hardly any of the 16 rounds checked.
    EXPECT_GE(tested, 8);
}

}  // namespace

}  // namespace CGroupsTest
