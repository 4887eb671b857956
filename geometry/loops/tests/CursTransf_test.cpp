// Curve sets: single curves taken out of a frame or fitted onto a chord.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "geometry/loops/tests/CursTestUtil.h"

namespace CursTransfTest {

namespace {

using namespace curstest;

// The axes are unit length, at right angles and right-handed, with K along z, so a change of frame
// only turns by turn radians about z and shifts by o. Lengths and the sense of turns survive it,
// which the shape comparisons below depend on.
CSys<double> Frame(const V3& o, double turn) {
    CSys<double> cs;
    cs.I = V3(std::cos(turn), std::sin(turn), 0);
    cs.J = V3(-std::sin(turn), std::cos(turn), 0);
    cs.K = V3(0, 0, 1);
    cs.O = o;
    return cs;
}

// With no turn and a zero origin, frame coordinates equal world coordinates, so expected positions
// can be written directly in x and y.
CSys<double> WorldXY() {
    return Frame(V3(), 0);
}

// Every control point of curve c, in chain order.
std::vector<V3> CpList(const Curs& s, int c) {
    // Joints are not merged: the last control point of one segment and the first of the next both
    // appear. The closed square of four lines therefore gives eight entries.
    std::vector<V3> out;
    // The curve is dereferenced unchecked, so c must name an existing curve.
    const Cur& cur = *s.CurAt(c);
    for (int j = 0; j < cur.SegCount(); ++j)
        for (int i = 0; i < cur.Seg()[j]->Count(); ++i)
            out.push_back(CpPos(*cur.Seg()[j], i));
    return out;
}

// Neighbouring segments share corner points, so converting once per segment reference would
// transform a corner twice. Comparing each result with one conversion of its saved position
// catches that.
TEST(CursTransf, TransfCurveConvertsEachPointOnce) {
    const std::vector<V3> sq{V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0)};
    const CSys<double> cs = Frame(V3(10, 5, 2), 0.3);
    struct Case {
        const char* name;
        bool lockEnds;  // false: the closing line ends on a point of its own
    };
    for (const Case& k : {Case{"locked closed square", true}, Case{"closed by position only", false}}) {
        SCOPED_TRACE(k.name);
        Curs set;
        int c = -1;
        if (k.lockEnds) {
            c = set.AddPolyLine(Pts(sq), true, 1, 1);
        } else {
            // The first corner is repeated as a fifth point and the closed flag is set by hand.
            // The curve closes in position, but its last line ends on a separate table point that
            // has to be converted too.
            std::vector<V3> open = sq;
            open.push_back(sq[0]);
            c = set.AddPolyLine(Pts(open), false, 1, 1);
            set.CurAt(c)->closed = 1;
        }
        // A second curve in the same set shows that only the curve asked for is transformed.
        const int other = set.AddLine(V3(5, 5, 5), V3(6, 5, 5), 1, 1);
        ASSERT_EQ(set.CurAt(c)->SegCount(), 4);
        const std::vector<V3> before = CpList(set, c);
        set.TransfCurve(cs, c);
        const std::vector<V3> after = CpList(set, c);
        ASSERT_EQ(after.size(), before.size());
        for (size_t i = 0; i < before.size(); ++i) {
            V3 w;
            cs.CalcPntIjkToWorld(w, before[i]);
            EXPECT_TRUE(IsNearEach(after[i], w, 1e-12)) << "control point " << i;
        }
        // The chain check wants the last and first segments to share one point index, which holds
        // only for the locked square.
        if (k.lockEnds)
            ExpectSoundChain(set, c);
        // A corner's x becomes 10 + x cos 0.3 - y sin 0.3, smallest at (0, 1): about 9.704. The
        // curve's stored box has to be brought up to date by the transform for this to hold.
        EXPECT_NEAR(set.CurAt(c)->box.min.x, 10 - std::sin(0.3), 1e-12);
        EXPECT_EQ(StartPos(*set.CurAt(other)), V3(5, 5, 5));
    }
    Curs set;
    set.TransfCurve(cs, 0);  // no curve: nothing
    EXPECT_EQ(set.PntStore->Count(), 0);
}

TEST(CursTransf, FitCurveToLineTable) {
    struct Case {
        const char* name;
        std::vector<V3> pts;
        V3 a, b;
        std::vector<V3> want;
    };
    // Worked example for the corner case: the chord (0,0)-(2,0) goes onto (0,0)-(0,4), so the
    // scale is 2 with a quarter turn to the left. The corner (1,1) scales to (2,2) and turns to
    // (-2,2); a mirrored fit would put it at (2,2).
    const std::vector<Case> cases{
        {"unit line onto a vertical chord",
         {V3(0, 0, 0), V3(1, 0, 0)},
         V3(1, 1, 0),
         V3(1, 3, 0),
         {V3(1, 1, 0), V3(1, 3, 0)}},
        {"turned the other way",
         {V3(0, 0, 0), V3(0, 2, 0)},
         V3(0, 0, 0),
         V3(4, 0, 0),
         {V3(0, 0, 0), V3(4, 0, 0)}},
        {"reversed chord",
         {V3(0, 0, 0), V3(1, 0, 0), V3(2, 0, 0)},
         V3(2, 0, 0),
         V3(0, 0, 0),
         {V3(2, 0, 0), V3(1, 0, 0), V3(0, 0, 0)}},
        {"corner keeps its side",
         {V3(0, 0, 0), V3(1, 1, 0), V3(2, 0, 0)},
         V3(0, 0, 0),
         V3(0, 4, 0),
         {V3(0, 0, 0), V3(-2, 2, 0), V3(0, 4, 0)}},
        // The chord is read in the plane: depth neither turns nor scales.
        {"depth flattened onto the plane",
         {V3(0, 0, 3), V3(1, 1, 0), V3(2, 0, 5)},
         V3(0, 0, 1),
         V3(4, 0, 1),
         {V3(0, 0, 1), V3(2, 2, 1), V3(4, 0, 1)}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Curs set;
        const int c = set.AddPolyLine(Pts(k.pts), false, 1, 1);
        ASSERT_TRUE(set.FitCurveToLine(WorldXY(), c, k.a, k.b));
        const std::vector<V3> got = CpList(set, c);
        // A line has two control points, so two lines list as p0 p1 p1 p2. Keeping index 0 and the
        // odd indices leaves p0 p1 p2.
        std::vector<V3> flat;  // joints appear twice in the control-point list
        for (size_t i = 0; i < got.size(); ++i)
            if (i == 0 || i % 2 == 1)
                flat.push_back(got[i]);
        ASSERT_EQ(flat.size(), k.want.size());
        for (size_t i = 0; i < flat.size(); ++i)
            EXPECT_TRUE(IsNearEach(flat[i], k.want[i], 1e-12))
                << i << ": " << flat[i].x << " " << flat[i].y << " " << flat[i].z;
        ExpectSoundChain(set, c);
    }
}

TEST(CursTransf, FitCurveToLineRefusesCurvesWithoutChord) {
    Curs set;
    // A closed curve ends where it starts, so it has no chord direction or length to scale by.
    const int closed = set.AddPolyLine(Pts({V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0)}), true, 1, 1);
    const int empty = set.AddEmptyCur(1, -1, 1);
    const std::vector<V3> before = CpList(set, closed);
    EXPECT_FALSE(set.FitCurveToLine(WorldXY(), closed, V3(0, 0, 0), V3(1, 1, 0)));
    EXPECT_FALSE(set.FitCurveToLine(WorldXY(), empty, V3(0, 0, 0), V3(1, 1, 0)));
    // The set holds two curves, so index 9 names none and has to be refused as well.
    EXPECT_FALSE(set.FitCurveToLine(WorldXY(), 9, V3(0, 0, 0), V3(1, 1, 0)));
    // A refused fit must leave the control points exactly as they were, hence the comparison
    // without tolerance.
    const std::vector<V3> after = CpList(set, closed);
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(after[i], before[i]);
}

// Random planar curves keep their shape: start on a, end on b, every
// distance scaled by |b - a| / |end - start|, turns kept.
TEST(CursTransf, RandomFitsAreSimilarities) {
    // The fixed seed repeats the same engine sequence on each run, so a trial number in a failure
    // can be run again.
    std::mt19937 rng(31);
    std::uniform_real_distribution<double> u(-10, 10);
    for (int trial = 0; trial < 20; ++trial) {
        SCOPED_TRACE(trial);
        Curs set;
        std::vector<V3> pts;
        // Trials cycle through 3, 4, 5 and 6 points.
        for (int i = 0; i < 3 + trial % 4; ++i)
            pts.push_back(V3(u(rng), u(rng), 0));
        const int c = set.AddNCur2(Pts(pts), nullptr, 2, false, 1, 1);
        ASSERT_GE(c, 0);
        const std::vector<V3> before = CpList(set, c);
        const V3 a(u(rng), u(rng), 0), b(u(rng), u(rng), 0);
        // The frame is shifted and turned within z = 0, so its plane still contains the curve and
        // both chord ends, and the fit must not depend on the frame's origin or turn.
        const CSys<double> cs = Frame(V3(u(rng), u(rng), 0), u(rng));
        ASSERT_TRUE(set.FitCurveToLine(cs, c, a, b));
        const std::vector<V3> after = CpList(set, c);
        EXPECT_TRUE(IsNearEach(after.front(), a, 1e-9));
        // The end is compared for equality, while the start is allowed 1e-9.
        EXPECT_EQ(after.back(), b);
        // Everything lies in z = 0, so these full lengths equal the lengths in the plane.
        const double k = (b - a).Length() / (before.back() - before.front()).Length();
        for (size_t i = 0; i + 1 < before.size(); ++i) {
            EXPECT_NEAR((after[i + 1] - after[i]).Length(), k * (before[i + 1] - before[i]).Length(), 1e-8);
            if (i + 2 < before.size()) {
                // Scaled lengths alone would also accept a mirror image. The z sign of the cross
                // product of two successive steps tells a left turn from a right one, so a
                // reflection fails here.
                const double c0 = (before[i + 1] - before[i]).Cross(before[i + 2] - before[i + 1]).z;
                const double c1 = (after[i + 1] - after[i]).Cross(after[i + 2] - after[i + 1]).z;
                EXPECT_EQ(c0 > 0, c1 > 0) << "turn " << i;
            }
        }
    }
}

// Every point moves by the vector once, shared joints included, and the
// curves' boxes follow; a vector that is not finite and an empty set stay.
TEST(CursTransf, TranfsAddCursPointsMovesEveryPointOnce) {
    const std::vector<V3> sq{V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0)};
    Curs set;
    const int c = set.AddPolyLine(Pts(sq), true, 1, 1);
    const int line = set.AddLine(V3(5, 5, 5), V3(6, 5, 5), 1, 1);
    ASSERT_GE(c, 0);
    ASSERT_GE(line, 0);
    const std::vector<V3> before = CpList(set, c);
    // Moving must change positions in place; a changed count would mean that points were added or
    // dropped.
    const int pnts = set.PntStore->Count();
    const V3 v(2, -3, 0.5);
    set.TranfsAddCursPoints(v);
    const std::vector<V3> after = CpList(set, c);
    ASSERT_EQ(after.size(), before.size());
    // These coordinates and the vector are exact in binary, so equality is fair. A shared corner
    // moved twice would be off by v: the origin would land on (4, -6, 1) instead of (2, -3, 0.5).
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(after[i], before[i] + v);
    EXPECT_EQ(CpList(set, line).front(), V3(7, 2, 5.5));
    EXPECT_EQ(set.PntStore->Count(), pnts);
    Box3<double> box;
    set.CalcBox(box);
    // The moved line starts at (7, 2, 5.5), above the square's minimum on each axis, so the set's
    // minimum is the square's first corner plus v.
    EXPECT_EQ(box.min, V3(2, -3, 0.5));

    // One bad component must reject the whole vector. NaN is unequal even to itself, so an x that
    // took it up would fail the comparison.
    set.TranfsAddCursPoints(V3(std::nan(""), 0, 0));
    EXPECT_EQ(CpList(set, c), after);
    Curs empty;
    empty.TranfsAddCursPoints(v);
    EXPECT_EQ(empty.PntStore->Count(), 0);
}

}  // namespace

}  // namespace CursTransfTest
