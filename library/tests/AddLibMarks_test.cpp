// The add-to-library marks: one process at a time, and what each mouse-up
// stores, in a frame whose axes are not unit (parameters divide by |V|^2).

#include <gtest/gtest.h>

#include "library/AddLibMarks.h"

namespace {

using V = Vec3<double>;

// Origin (1, 0, 0), I (2, 0, 0), J (0, 1, 0), K (0, 0, 1); the UCS plane
// z = 0 with normal K.
const CSys<double> kFrame(V(2, 0, 0), V(0, 1, 0), V(0, 0, 1), V(1, 0, 0));
const V kUcsO(0, 0, 0), kUcsN(0, 0, 1);

struct Marking {
    AddLibMarks marks;
    Shape3dSettings set;
    int kind = 3, subtype = 0;
    double thresh = 1e-3;

    // One pick (phase 2) or two (phase 3); whether the picks were used.
    bool Up(const V& a) { return Up(a, a, 2); }
    bool Up(const V& a, const V& b, int phase = 3) {
        AddLibPicks p;
        p.phase = phase;
        p.a = a;
        p.b = b;
        CompleteAddLibProcess(marks, p, set, kFrame, kUcsO, kUcsN, kind, subtype, thresh);
        EXPECT_EQ(p.phase, p.consumed ? 1 : phase);
        return p.consumed;
    }
};

TEST(AddLibMarks, IntervalsMergeWhenTheyTouchAndStaySortedApart) {
    Marking r;
    r.marks.Tag(kAlInt) = 1;
    r.marks.Tag(kAlIntAxis) = 2;
    EXPECT_TRUE(r.Up(V(0, 0, 1), V(0, 0, 2)));
    EXPECT_TRUE(r.Up(V(0, 0, 1), V(0, 0, 0)));  // picked backwards
    ASSERT_EQ(r.set.intervals[2].Count(), 1);
    EXPECT_EQ(r.set.intervals[2][0], Range<double>(0, 2));
    EXPECT_TRUE(r.Up(V(0, 0, 5), V(0, 0, 4)));
    EXPECT_TRUE(r.Up(V(0, 0, -3), V(0, 0, -2)));
    ASSERT_EQ(r.set.intervals[2].Count(), 3);
    EXPECT_EQ(r.set.intervals[2][0], Range<double>(-3, -2));
    EXPECT_EQ(r.set.intervals[2][2], Range<double>(4, 5));
    // Along I the parameter divides by |I|^2 = 4 from the origin at x = 1.
    r.marks.Tag(kAlIntAxis) = 0;
    EXPECT_TRUE(r.Up(V(1, 0, 0), V(5, 0, 0)));
    ASSERT_EQ(r.set.intervals[0].Count(), 1);
    EXPECT_EQ(r.set.intervals[0][0], Range<double>(0, 2));
    // Within the threshold, or along no axis, nothing is stored, but the
    // picks are used and the process stays on.
    EXPECT_TRUE(r.Up(V(1, 0, 0), V(1.001, 0, 0)));
    r.marks.Tag(kAlIntAxis) = 7;
    EXPECT_TRUE(r.Up(V(0, 0, 0), V(0, 0, 9)));
    EXPECT_EQ(r.set.intervals[0].Count(), 1);
    EXPECT_EQ(r.marks.Tag(kAlInt), 1);
    // One pick is not enough.
    EXPECT_FALSE(r.Up(V(0, 0, 0)));
}

TEST(AddLibMarks, BaseTakesTwoWallFacesForAFrontBackOpeningElseOnePick) {
    struct Case {
        int kind, subtype;
        bool twoPicks;
        double base0, base1;
    };
    const Case cases[] = {
        {4, 1, true, 3, 1},   // a door in a front and back wall: larger first
        {3, 1, true, 3, 1},   // a window the same
        {4, 0, false, 1, 1},  // one pick stores its level twice
        {8, 1, false, 1, 1},  // other kinds ignore the sub-type
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " subtype " << c.subtype);
        Marking r;
        r.kind = c.kind;
        r.subtype = c.subtype;
        r.marks.Tag(kAlBase) = 1;
        EXPECT_EQ(r.Up(V(0, 0, 1)), !c.twoPicks);
        if (c.twoPicks) {
            EXPECT_FALSE(r.set.baseSet);
            EXPECT_TRUE(r.Up(V(0, 0, 1), V(0, 0, 3)));
        }
        EXPECT_TRUE(r.set.baseSet);
        EXPECT_EQ(r.set.base[0], c.base0);
        EXPECT_EQ(r.set.base[1], c.base1);
        EXPECT_EQ(r.marks.Tag(kAlBase), 0);
    }
}

TEST(AddLibMarks, HoleOutlinesAndTheToolRectangle) {
    Marking r;
    r.marks.Tag(kAlHole) = 1;
    // A rectangle from two corners, closed through the feet along I and J.
    EXPECT_TRUE(r.Up(V(3, 2, 0), V(1, 0, 0)));
    ASSERT_EQ(r.set.hole.Count(), 5);
    EXPECT_EQ(r.set.hole[1], V(3, 0, 0));
    EXPECT_EQ(r.set.hole[3], V(1, 2, 0));
    EXPECT_EQ(r.set.hole[4], r.set.hole[0]);
    // Equal corners empty it.
    EXPECT_TRUE(r.Up(V(1, 1, 1), V(1, 1, 1)));
    EXPECT_EQ(r.set.hole.Count(), 0);
    // A poly-line closed by picking its first point again; the next pick
    // starts a new outline.
    r.marks.Tag(kAlHoleRectLine) = 1;
    for (const V& p : {V(0, 0, 0), V(1, 0, 0), V(1, 1, 0), V(0, 0, 0)})
        EXPECT_TRUE(r.Up(p));
    EXPECT_EQ(r.set.hole.Count(), 4);
    EXPECT_TRUE(r.Up(V(5, 5, 0)));
    ASSERT_EQ(r.set.hole.Count(), 1);
    EXPECT_EQ(r.set.hole[0], V(5, 5, 0));
    EXPECT_EQ(r.marks.Tag(kAlHole), 1);

    Marking t;
    t.marks.Tag(kAlToolRect) = 1;
    EXPECT_TRUE(t.Up(V(0, 0, 0), V(2, 1, 0)));
    ASSERT_EQ(t.set.toolRect.Count(), 2);
    EXPECT_EQ(t.set.toolRect[1], V(2, 1, 0));
    EXPECT_TRUE(t.Up(V(4, 4, 4), V(4, 4, 4)));
    EXPECT_EQ(t.set.toolRect.Count(), 0);
    EXPECT_EQ(t.marks.Tag(kAlToolRect), 1);
}

TEST(AddLibMarks, PivotsAndDirectionsLieOnTheUcsPlaneOrAtFortyFiveDegrees) {
    Marking r;
    r.kind = 7;
    // A direction before any pivot uses the pick and stores nothing.
    r.marks.Tag(kAlDirUp) = 1;
    EXPECT_TRUE(r.Up(V(3, 0, 0)));
    EXPECT_EQ(r.set.pivots.Count(), 0);
    EXPECT_EQ(r.marks.Tag(kAlDirUp), 1);
    r.marks.ResetProcesses();
    r.marks.Tag(kAlPivot) = 1;
    EXPECT_TRUE(r.Up(V(0, 0, 7)));  // projected onto z = 0
    r.marks.Tag(kAlDirUp) = 1;
    EXPECT_TRUE(r.Up(V(3, 0, -1)));
    r.marks.Tag(kAlDirStraight) = 1;
    EXPECT_TRUE(r.Up(V(0, 2, 5)));
    r.marks.Tag(kAlDirDown) = 1;
    EXPECT_TRUE(r.Up(V(0, 4, 0)));
    ASSERT_EQ(r.set.pivots.Count(), 4);
    EXPECT_EQ(r.set.pivots[0], V(0, 0, 0));
    EXPECT_EQ(r.set.pivots[1], V(3, 0, 3));
    EXPECT_EQ(r.set.pivots[2], V(0, 2, 0));
    EXPECT_EQ(r.set.pivots[3], V(0, 4, -4));
    EXPECT_FALSE(r.marks.AnyProcess());
}

TEST(AddLibMarks, FenceStartEndGroundAndPatternAreAscendingParameters) {
    Marking r;
    r.kind = 5;
    r.marks.Tag(kAlStartEnd) = 1;
    EXPECT_TRUE(r.Up(V(9, 0, 0), V(1, 0, 0)));
    EXPECT_TRUE(r.set.startEndSet);
    EXPECT_EQ(r.set.startEnd[0], 0);
    EXPECT_EQ(r.set.startEnd[1], 4);
    r.marks.Tag(kAlPattern) = 1;
    EXPECT_TRUE(r.Up(V(3, 0, 0), V(7, 0, 0)));
    EXPECT_EQ(r.set.pattern[0], 1);
    EXPECT_EQ(r.set.pattern[1], 3);
    r.marks.Tag(kAlBottom) = 1;
    EXPECT_FALSE(r.Up(V(0, 0, 0), V(0, 0, 0), 1));  // no pick yet
    EXPECT_TRUE(r.Up(V(0, -0.5, 0)));
    EXPECT_TRUE(r.set.groundSet);
    EXPECT_EQ(r.set.ground, -0.5);
    EXPECT_FALSE(r.marks.AnyProcess());
    // No process on: picks stay.
    EXPECT_FALSE(r.Up(V(1, 2, 3), V(4, 5, 6)));
}

TEST(AddLibMarks, ZeroAxesGiveParameterZero) {
    EXPECT_EQ(AxisParam(V(5, 5, 5), V(0, 0, 0), V(0, 0, 0)), 0);
    EXPECT_EQ(AxisParam(V(5, 0, 0), V(1, 0, 0), V(2, 0, 0)), 2);
}

TEST(AddLibMarks, TheFirstProcessSwitchedOnStaysAndTheOthersGoOff) {
    AddLibMarks m;
    bool changed[kAddLibTagCount] = {};
    m.Tag(kAlInt) = 1;
    m.Tag(kAlHoleRectLine) = 1;
    // "Set Pivot" switched on while "Intervals" is on.
    m.Tag(kAlPivot) = 1;
    changed[kAlPivot - kAlBase] = true;
    m.KeepOneProcess(changed);
    EXPECT_EQ(m.Tag(kAlInt), 0);
    EXPECT_EQ(m.Tag(kAlPivot), 1);
    EXPECT_EQ(m.Tag(kAlHoleRectLine), 1);  // an option, not a process
    // Two switched on at once: intervals come first in the order.
    m.Tag(kAlHole) = 1;
    m.Tag(kAlInt) = 1;
    changed[kAlHole - kAlBase] = changed[kAlInt - kAlBase] = true;
    m.KeepOneProcess(changed);
    EXPECT_EQ(m.Tag(kAlInt), 1);
    EXPECT_EQ(m.Tag(kAlHole), 0);
    EXPECT_EQ(m.Tag(kAlPivot), 0);
    // Switching one off changes nothing else.
    bool off[kAddLibTagCount] = {};
    m.Tag(kAlBase) = 1;
    m.Tag(kAlInt) = 0;
    off[kAlInt - kAlBase] = true;
    m.KeepOneProcess(off);
    EXPECT_EQ(m.Tag(kAlBase), 1);
}

}  // namespace
