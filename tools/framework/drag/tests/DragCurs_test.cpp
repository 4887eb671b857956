// The drag tool's curve set: copies of picked curves, drags of control
// points and curve points (rational, closed, lines), weights, the moved-point
// rules, writing in place of the sources, and drawing.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "geometry/curve/CurPick.h"
#include "geometry/loops/Curs.h"
#include "tools/framework/drag/DragCurs.h"
#include "view/PolPick.h"
#include "tools/framework/RecordVpt.h"
#include "tools/framework/drag/tests/DragTestUtil.h"
#include "tools/framework/tests/FrameworkTestUtil.h"

namespace DragCursTest {

using V3 = Vec3<double>;
using dragtest::AsHostPnts;
using dragtest::RecElems;
using fwtest::ExpectV3;

// One rational curve of n control points, degree p, random weights in
// [0.3, 3] (never all 1), read from host element 7.
struct Source {
    Curs curs;
    Container<GeomPick<double>> picks;
    Points<double> table;

    // Returns the new curve's index, or a negative value when it was not added; the host element
    // is set only on success. The curve is one segment, which the tests reach as SegAt(0).
    int AddRational(std::mt19937& g, int n, int p, bool closed, int host, double scale = 1) {
        std::uniform_real_distribution<double> x(-5 * scale, 5 * scale), w(0.3, 3);
        VectorArray<V3, double> pts;
        DynamicArray<double> ws;
        for (int i = 0; i < n; ++i) {
            // The order in which the three draws are evaluated is left to the compiler, so one
            // seed can give other coordinates elsewhere. Tests should compare with the built
            // curve, not with fixed random coordinates.
            pts.Add(V3(x(g), x(g), x(g)), n);
            ws.Add(w(g), n);
        }
        const int c = curs.AddNCur2(pts, &ws, e_p(p), closed, 3, 4);
        if (c >= 0)
            curs.CurAt(c)->hostElem = host;
        return c;
    }
    // A control point pick gives pnt and kNoT; a curve point pick gives pnt -1 and a parameter t.
    void Pick(int cur, int seg, int pnt, double t) { picks.Add(new CurPick<double>(cur, seg, pnt, t), 4); }
};

constexpr double kNoT = CurPick<double>::kUnsetT;

// CalcCp fills an argument; returning the point instead lets the checks use it inside an
// expression.
V3 CpOf(const BaseSeg<double>& s, int i) {
    V3 p;
    s.CalcCp(p, i);
    return p;
}

V3 PntAt(const BaseSeg<double>& s, double t) {
    V3 p;
    s.CalcPnt(p, t);
    return p;
}

// Each case runs 20 rounds with a fresh curve, parameter and target. The scales 1e-5 and 1e6 are
// there to catch fixed tolerances inside the drag.
TEST(DragCurs, CurvePointReachesTheTargetOnRationalAndClosedCurves) {
    std::mt19937 g(49);
    struct Case {
        int degree;
        bool closed, dual;
        e_PAxis view;
        double scale;
    };
    const Case cases[] = {
        {3, false, false, e_PAxis_Persp, 1},   {3, false, true, e_PAxis_Persp, 1},
        {2, false, false, e_PAxis_3D, 1},      {3, true, false, e_PAxis_Persp, 1},
        {3, true, true, e_PAxis_Persp, 1},     {2, true, false, e_PAxis_Persp, 1},
        {3, false, true, e_PAxis(1), 1},       {3, true, false, e_PAxis(5), 1},
        {3, false, true, e_PAxis_Persp, 1e-5}, {3, true, false, e_PAxis(2), 1e6},
    };
    for (const Case& c : cases)
        for (int round = 0; round < 20; ++round) {
            Source src;
            ASSERT_EQ(src.AddRational(g, 7, c.degree, c.closed, 7, c.scale), 0);
            AsHostPnts(*src.curs.PntStore);
            const BaseSeg<double>& s = *src.curs.CurAt(0)->SegAt(0);
            std::uniform_real_distribution<double> u(0.05, 0.95), x(-5 * c.scale, 5 * c.scale);
            // The parameter keeps 5% of the range away from either end, so the pick is always
            // inside the curve.
            const double t = s.StartT() + (s.EndT() - s.StartT()) * u(g);
            const V3 target(x(g), x(g), x(g)), before = PntAt(s, t);
            // The position before the drag is needed later: an axis view must leave the depth as
            // it was.
            Points<double> srcCopy;
            for (int k = 0; k < src.curs.PntStore->Count(); ++k)
                srcCopy.AddPoint((*src.curs.PntStore)[k], 16);
            src.Pick(0, 0, -1, t);
            DragCurs set(src.table, src.curs, src.picks, target, 1, c.view, c.dual, false);
            ASSERT_EQ(set.CurCount(), 1);
            const auto* copy = static_cast<const DragCur*>(set.CurAt(0));
            ASSERT_EQ(copy->picks.Count(), 1);
            const V3 after = PntAt(*copy->SegAt(0), t);
            // The tolerance grows with the size of the numbers: it is at least 1e-13 at scale 1e-5
            // and at least 0.01 at scale 1e6.
            const double tol = 1e-8 * (c.scale + target.Length());
            if (IsPAxisView(c.view)) {
                // The axis numbers 0, 1 and 2 add up to 3, so d is the one the view does not show:
                // a = 0 and b = 2 give d = 1. The point must meet the target on a and b and keep
                // its old value on d.
                const int a = s_xpaxis[c.view], b = s_ypaxis[c.view], d = 3 - a - b;
                EXPECT_NEAR(after[a], target[a], tol);
                EXPECT_NEAR(after[b], target[b], tol);
                EXPECT_NEAR(after[d], before[d], tol);
            } else {
                ExpectV3(after, target, tol);
            }
            // The copy is what the table holds, the source is untouched, and
            // one or two points moved (a closed curve's twins share theirs).
            int movedPnts = 0;
            for (int k = 0; k < copy->SegAt(0)->Count(); ++k) {
                const Pnt<double>& p = src.table[copy->SegAt(0)->Pnt(k)];
                ExpectV3(CpOf(*copy->SegAt(0), k), p.pos, 1e-9 * c.scale);
                // This counts control points, not table points: two control points of a closed
                // curve that share one moved table point add 2.
                movedPnts += p.state == e_PntState_Moved;
            }
            EXPECT_GE(movedPnts, 1);
            // A dual drag of a cubic may move up to four control points; the other cases may move
            // one, or two when a closed curve shares the point.
            EXPECT_LE(movedPnts, c.dual && c.degree == 3 ? 4 : 2);
            for (int k = 0; k < srcCopy.Count(); ++k)
                ExpectV3((*src.curs.PntStore)[k].pos, srcCopy[k].pos, 0);
            if (c.closed)
                ExpectV3(PntAt(*copy->SegAt(0), copy->SegAt(0)->StartT()),
                         PntAt(*copy->SegAt(0), copy->SegAt(0)->EndT()), 1e-8 * c.scale);
        }
}

// The second curve is never picked, so a count of one copy also shows that unpicked curves are
// left out of the set.
TEST(DragCurs, TwoPicksOnOneCurveMakeOneCopyAndRemoveTheSourceOnce) {
    std::mt19937 g(3);
    Source src;
    src.AddRational(g, 6, 3, false, 7);
    src.AddRational(g, 5, 2, false, 9);
    AsHostPnts(*src.curs.PntStore);
    src.Pick(0, 0, 1, kNoT);
    src.Pick(0, 0, 3, kNoT);
    // The segment moved already: a curve-point pick on it does nothing.
    src.Pick(0, 0, -1, 0.5);
    const V3 target(1, 2, 3);
    DragCurs set(src.table, src.curs, src.picks, target, 1, e_PAxis_Persp, false, false);
    ASSERT_EQ(set.CurCount(), 1);
    const auto* copy = static_cast<const DragCur*>(set.CurAt(0));
    EXPECT_EQ(copy->src, src.curs.CurAt(0));
    EXPECT_EQ(copy->hostElem, 7);
    EXPECT_EQ(copy->picks.Count(), 2);
    ASSERT_NE(copy->MovedOf(0), nullptr);
    // Two records for three picks: the curve point pick left neither a clone nor a moved point
    // behind.
    EXPECT_EQ(copy->MovedOf(0)->Count(), 2);
    ExpectV3(CpOf(*copy->SegAt(0), 1), target);
    ExpectV3(CpOf(*copy->SegAt(0), 3), target);
    // The weights travel with the copy.
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(copy->SegAt(0)->Weight(k), src.curs.CurAt(0)->SegAt(0)->Weight(k));
    RecElems out;
    EXPECT_TRUE(set.WriteRemove(out));
    // One write and one removal of host element 7, although two picks were applied to that curve.
    // Host element 9 belongs to the unpicked curve and must not appear.
    EXPECT_EQ(out.curs, 1);
    EXPECT_EQ(out.removed, std::vector<int>{7});
}

TEST(DragCurs, APointThatMovedAlreadyStays) {
    // Two lines sharing their joint point 1: (0,0,0)-(2,0,0) and (2,0,0)-(2,3,0).
    struct Case {
        const char* name;
        int state;  // of the source points
        int picks;  // clones kept over both copies
        bool moved;
    };
    const Case cases[] = {
        {"host points move once", e_PntState_Host, 1, true},
        {"free points move at every pick", e_PntState_New, 2, true},
        {"written points do not move", e_PntState_Written, 0, false},
    };
    for (const Case& c : cases) {
        Source src;
        VectorArray<V3, double> a, b;
        a.Add(V3(0, 0, 0), 2);
        a.Add(V3(2, 0, 0), 2);
        ASSERT_EQ(src.curs.AddPolyLine(a, false, 3, 4), 0);
        // The second curve is built from this table index, not from equal coordinates. Two
        // separate points at (2,0,0) would each move once and the test would no longer cover
        // sharing.
        const int joint = src.curs.CurAt(0)->SegAt(0)->Pnt(1);
        ASSERT_EQ(src.curs.AddEmptyCur(3, 5, 4), 1);
        DynamicArray<int> idx;
        idx.Add(joint, 2);
        idx.Add(src.curs.PntStore->AddPoint(V3(2, 3, 0), 4), 2);
        ASSERT_GE(src.curs.CurAt(1)->AddCurSegBB(idx, nullptr, e_p(1), false, 4), 0);
        // Set only after both curves are built, so that the point added for the second line gets
        // the state as well.
        for (int k = 0; k < src.curs.PntStore->Count(); ++k)
            (*src.curs.PntStore)[k].state = c.state;
        // Both picks name the joint: control point 1 of the first line and control point 0 of the
        // second.
        src.Pick(0, 0, 1, kNoT);
        src.Pick(1, 0, 0, kNoT);
        DragCurs set(src.table, src.curs, src.picks, V3(5, 5, 5), 1, e_PAxis_Persp, false, false);
        ASSERT_EQ(set.CurCount(), 2) << c.name;
        const auto* c0 = static_cast<const DragCur*>(set.CurAt(0));
        const auto* c1 = static_cast<const DragCur*>(set.CurAt(1));
        // The shared point stays shared in the new table.
        EXPECT_EQ(c0->SegAt(0)->Pnt(1), c1->SegAt(0)->Pnt(0)) << c.name;
        // Both picks have the same target, so the final position cannot tell one move from two;
        // the clones can. A host point takes the first pick and refuses the second (1), a free
        // point takes both (2), a written point takes none (0).
        EXPECT_EQ(c0->picks.Count() + c1->picks.Count(), c.picks) << c.name;
        const V3 joint2 = src.table[c0->SegAt(0)->Pnt(1)].pos;
        ExpectV3(joint2, c.moved ? V3(5, 5, 5) : V3(2, 0, 0));
    }
}

TEST(DragCurs, ALinePickCarriesOrTurnsTheLine) {
    for (const bool dual : {true, false}) {
        Source src;
        ASSERT_EQ(src.curs.AddLine(V3(0, 0, 0), V3(4, 0, 0), 3, 4), 0);
        AsHostPnts(*src.curs.PntStore);
        const BaseSeg<double>& s = *src.curs.CurAt(0)->SegAt(0);
        // A quarter along the line is (1,0,0), so the target (1,2,0) asks for an offset of
        // (0,2,0). In the dual case both ends take exactly that offset.
        const double t = s.StartT() + 0.25 * (s.EndT() - s.StartT());
        src.Pick(0, 0, -1, t);
        const V3 target(1, 2, 0);
        DragCurs set(src.table, src.curs, src.picks, target, 1, e_PAxis_Persp, dual, false);
        const BaseSeg<double>& m = *set.CurAt(0)->SegAt(0);
        const V3 a = CpOf(m, 0), b = CpOf(m, 1);
        if (dual) {
            ExpectV3(a, V3(0, 2, 0));
            ExpectV3(b, V3(4, 2, 0));
        } else {
            // The start is nearer the pick: it turns about the end, keeping the length.
            ExpectV3(b, V3(4, 0, 0));
            // The end stays at (4,0,0) and the start lands on the ray from there through the
            // target, 4 away, at about (0.672, 2.219, 0). The picked point is 3 from the end and
            // the target about 3.606, so it does not reach the target, and only length and
            // direction are checked.
            EXPECT_NEAR(a.Dist(b), 4, 1e-12);
            EXPECT_NEAR((a - b).Normalized().Dot((target - b).Normalized()), 1, 1e-12);
        }
    }
}

TEST(DragCurs, WeightModeSetsOrPullsOneWeight) {
    std::mt19937 g(11);
    Source src;
    src.AddRational(g, 6, 3, false, 7);
    AsHostPnts(*src.curs.PntStore);
    const BaseSeg<double>& s = *src.curs.CurAt(0)->SegAt(0);
    // Weights the writers refuse change nothing.
    for (const double w : {0.0, -1.0, std::nan(""), std::numeric_limits<double>::infinity()}) {
        Container<GeomPick<double>> picks;
        picks.Add(new CurPick<double>(0, 0, 2, kNoT), 1);
        Points<double> table;
        DragCurs set(table, src.curs, picks, V3(), w, e_PAxis_Persp, false, true);
        const auto* copy = static_cast<const DragCur*>(set.CurAt(0));
        // The copy is still made, because the pick names a real curve; the refused weight only
        // keeps the pick from being applied.
        EXPECT_EQ(copy->picks.Count(), 0);
        EXPECT_EQ(copy->SegAt(0)->Weight(2), s.Weight(2));
    }
    src.Pick(0, 0, 2, kNoT);
    DragCurs set(src.table, src.curs, src.picks, V3(), 2.5, e_PAxis_Persp, false, true);
    const auto* copy = static_cast<const DragCur*>(set.CurAt(0));
    EXPECT_EQ(copy->SegAt(0)->Weight(2), 2.5);
    // The weight changes while the control point stays where it was; the target plays no part in
    // this kind of pick.
    ExpectV3(CpOf(*copy->SegAt(0), 2), CpOf(s, 2));

    // A curve-point pick pulls the curve towards the target by one weight.
    const double t = s.StartT() + 0.4 * (s.EndT() - s.StartT());
    const V3 C = PntAt(s, t);
    Container<GeomPick<double>> picks;
    picks.Add(new CurPick<double>(0, 0, -1, t), 1);
    Points<double> table;
    for (int i = 0; i < s.Count(); ++i) {
        // The target is put halfway from the curve point to control point i, so each round pulls
        // towards another control point.
        const V3 target = C + (CpOf(s, i) - C) * 0.5;
        DragCurs pull(table, src.curs, picks, target, 1, e_PAxis_Persp, false, true);
        const auto* d = static_cast<const DragCur*>(pull.CurAt(0));
        ASSERT_NE(d->MovedOf(0), nullptr);
        ASSERT_EQ(d->MovedOf(0)->Count(), 1);
        // The drag picks the weight to change by itself. The test reads which one it was and
        // requires the others to be exactly the source's.
        const int k = (*d->MovedOf(0))[0];
        for (int j = 0; j < s.Count(); ++j)
            if (j != k) {
                EXPECT_EQ(d->SegAt(0)->Weight(j), s.Weight(j));
            }
        // Changing weight k slides the curve point along its line to control point k. The target
        // lies on that line when k is i, so only then is the curve point required to come nearer.
        if (k == i) {
            EXPECT_LT(PntAt(*d->SegAt(0), t).Dist(target), C.Dist(target));
        }
    }
}

TEST(DragCurs, PicksOfOtherKindsOrCurvesMakeNothing) {
    std::mt19937 g(5);
    Source src;
    src.AddRational(g, 4, 3, false, 7);
    src.Pick(3, 0, 1, kNoT);  // no curve 3
    src.Pick(0, 4, 1, kNoT);  // no segment 4: a copy, but nothing applied
    src.Pick(0, 0, 9, kNoT);  // no control point 9
    // A face pick and a null entry in the list must be passed over without stopping the set from
    // being built.
    src.picks.Add(new PolPick<double>(0, 0, 1, 0, kNoT), 1);
    src.picks.Add(nullptr, 1);
    DragCurs set(src.table, src.curs, src.picks, V3(1, 1, 1), 1, e_PAxis_Persp, false, false);
    // The picks with a bad segment or control point still name curve 0, so it gets one copy with
    // nothing applied; curve 3 gets none.
    ASSERT_EQ(set.CurCount(), 1);
    EXPECT_EQ(static_cast<const DragCur*>(set.CurAt(0))->picks.Count(), 0);
    Container<GeomPick<double>> none;
    DragCurs empty(src.table, src.curs, none, V3(), 1, e_PAxis_Persp, false, false);
    RecElems out;
    // With no copies no write can fail, so the result is true and nothing is removed.
    EXPECT_TRUE(empty.WriteRemove(out));
    EXPECT_TRUE(out.removed.empty());
}

TEST(DragCurs, AWriteThatFailsRemovesNoSource) {
    std::mt19937 g(7);
    Source src;
    src.AddRational(g, 5, 3, false, 7);
    src.Pick(0, 0, 1, kNoT);
    DragCurs set(src.table, src.curs, src.picks, V3(1, 1, 1), 1, e_PAxis_Persp, false, false);
    RecElems out;
    // The write is still attempted and counted, so curs is 1 below, but it reports failure. The
    // source must then stay, or the curve would be lost altogether.
    out.refuse = 1;
    EXPECT_FALSE(set.WriteRemove(out));
    EXPECT_EQ(out.curs, 1);
    EXPECT_TRUE(out.removed.empty());
}

TEST(DragCurs, DrawsPicksSpansMovedPointsAndTheNewWeight) {
    fwtest::ScopedOptTree opts;
    std::mt19937 g(13);
    Source src;
    src.AddRational(g, 7, 3, false, 7);
    AsHostPnts(*src.curs.PntStore);
    src.Pick(0, 0, 3, kNoT);
    RecordVpt vpt;
    {
        DragCurs set(src.table, src.curs, src.picks, V3(1, 1, 1), 1, e_PAxis_Persp, false, false);
        set.Draw(vpt);
        // A cross of three lines at the source control point, the spans of
        // control point 3 (four of a cubic), the moved point.
        EXPECT_EQ(vpt.CountOf(e_VptPrim::Pnt), 1u);
        ASSERT_EQ(vpt.Of(e_VptPrim::Pnt)[0].col, 3);
        ExpectV3(vpt.Of(e_VptPrim::Pnt)[0].a, V3(1, 1, 1));
        // The cross alone accounts for three lines, so anything above that comes from the spans.
        EXPECT_GT(vpt.CountOf(e_VptPrim::Line), 3u);
        EXPECT_TRUE(vpt.Texts().empty());
    }
    vpt.Clear();
    const BaseSeg<double>& s = *src.curs.CurAt(0)->SegAt(0);
    const double t = s.StartT() + 0.5 * (s.EndT() - s.StartT());
    Container<GeomPick<double>> picks;
    picks.Add(new CurPick<double>(0, 0, -1, t), 1);
    Points<double> table;
    // The target is set off from the curve point, so there is a distance for the weight to pull
    // across.
    DragCurs set(table, src.curs, picks, PntAt(s, t) + V3(0.5, 0.5, 0.5), 1, e_PAxis_Persp, false, true);
    const auto* d = static_cast<const DragCur*>(set.CurAt(0));
    ASSERT_NE(d->MovedOf(0), nullptr);
    set.Draw(vpt);
    char want[64];
    // The expected label is formatted from the weight the copy really holds, since the value
    // depends on the random curve. It must be the only text drawn and show three decimals.
    std::snprintf(want, sizeof want, "%.3f", d->SegAt(0)->Weight((*d->MovedOf(0))[0]));
    ASSERT_EQ(vpt.Texts().size(), 1u);
    EXPECT_EQ(vpt.Texts()[0], want);
}

}  // namespace DragCursTest
