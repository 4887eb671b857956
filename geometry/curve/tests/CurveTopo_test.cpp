// Curves: point and edge access, walks, shared joint references and picks.

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "geometry/curve/segments/BSplineSegment.h"
#include "geometry/curve/CurPick.h"
#include "geometry/curve/FSurPick.h"
#include "geometry/curve/segments/LineSegment.h"
#include "geometry/curve/NurbsCurve.h"
#include "geometry/curve/segments/tests/CurveTestUtil.h"
#include "geometry/curve/segments/tests/SegTestUtil.h"

namespace CurveTopoTest {

namespace {

using V = Vec3<double>;
using Cur = NurbsCurve<double>;
using Seg = BaseSeg<double>;
using EP = std::pair<int, int>;  // (edge, point)

class CurveTopoTest : public ::testing::Test {
protected:
    // Point i of the table stands at x = i, so a point number in a test also tells its place. The
    // table is a member of the fixture and so outlives the curves that the tests build on it.
    Points<double> pts;

    void SetUp() override {
        for (int i = 0; i < 8; ++i)
            pts.AddPoint(V(i, i % 2, 0), 8);
    }

    BSplineSegment<double>* Cubic(const std::vector<int>& idx) { return curvetest::Cubic(pts, idx); }
    // Two cubics 0-1-2-3 and 3-4-5-(6 or 0).
    Cur* TwoCubics(bool closed) {
        // Built as open on purpose: RefreshClosed sets the flag from the end references. With a
        // last reference of 0 the chain ends on the point it starts from and becomes closed; with
        // 6 it stays open.
        auto* c = new Cur(pts, Cubic({0, 1, 2, 3}), false);
        c->MoveSegBB(Cubic({3, 4, 5, closed ? 0 : 6}), 2);
        c->RefreshClosed();
        return c;
    }
    // One closed cubic of five true points (eight references).
    Cur* ClosedCubic() {
        // The last three references repeat the first three, as a periodic cubic needs: 5 + 3 = 8
        // references, and 8 + 3 + 1 = 12 evenly spaced knots. The closed flag is set by hand on
        // the segment and passed to the curve as well.
        auto* s = Cubic({0, 1, 2, 3, 4, 0, 1, 2});
        s->knot = segtest::MakeKnot(3, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
        s->closed = 1;
        return new Cur(pts, s, true);
    }

    // Collects the positions a walk passes through, noting each before the step. A step that
    // returns false has wrapped around, so the start is not noted twice. The limit of 100 ends a
    // walk that fails to stop, and t is a copy, so the caller's position stays.
    template <class F>
    static std::vector<EP> Walk(F&& step, PntTopo t) {
        std::vector<EP> out;
        do
            out.emplace_back(t.edge, t.pnt);
        while (step(t) && out.size() < 100);
        return out;
    }
};

TEST_F(CurveTopoTest, LoopWalkVisitsEachPointOnce) {
    std::unique_ptr<Cur> open(TwoCubics(false));
    ASSERT_EQ(open->closed, 0);
    auto lp = [&](const Cur& c) {
        return Walk([&](PntTopo& t) { return c.IterElemLpEdgPnt(t); }, c.FirstTopo());
    };
    // The joint's point 3 shows up once, as (1, 0); its other reference (0, 3) is skipped. In the
    // closed curve below (1, 3) is skipped too, because it stands on the same point as (0, 0).
    EXPECT_EQ(lp(*open), (std::vector<EP>{{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}, {1, 3}}));
    std::unique_ptr<Cur> closed(TwoCubics(true));
    ASSERT_EQ(closed->closed, 1);
    EXPECT_EQ(lp(*closed), (std::vector<EP>{{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}}));
    // The shared-point walk is the same one.
    EXPECT_EQ(Walk([&](PntTopo& t) { return closed->IterElemShaP(t); }, closed->FirstTopo()), lp(*closed));

    std::unique_ptr<Cur> one(ClosedCubic());
    EXPECT_EQ(lp(*one).size(), 5u);

    // The walk ends back at the start.
    PntTopo t = open->FirstTopo();
    // Placed on the last point by hand, so that one step shows both the false result and the reset
    // to the start.
    t.edge = 1;
    t.pnt = 3;
    EXPECT_FALSE(open->IterElemLpEdgPnt(t));
    EXPECT_EQ(t.edge, 0);
    EXPECT_EQ(t.pnt, 0);
}

TEST_F(CurveTopoTest, WholeCurveWalks) {
    std::unique_ptr<Cur> one(ClosedCubic());
    const auto all = Walk([&](PntTopo& t) { return one->IterElemEdgPnt(t); }, one->FirstTopo());
    EXPECT_EQ(all.size(), 8u);
    EXPECT_EQ(Walk([&](PntTopo& t) { return one->IterElemP(t); }, one->FirstTopo()), all);
    // This walk leaves out the three repeated references, 8 - 3 = 5, while the two above visit
    // them.
    EXPECT_EQ(Walk([&](PntTopo& t) { return one->IterElemTpEdgPnt(t); }, one->FirstTopo()).size(), 5u);
    PntTopo t = one->FirstTopo();
    EXPECT_FALSE(one->IterElemUV(t));

    Cur lines(pts, new LineSegment<double>(pts, 0, 1), false);
    lines.AddLineSeg(1, 2, 3);
    lines.AddLineSeg(2, 3, 3);
    // Backwards from the start: to the last point of the last segment, false.
    PntTopo r = lines.FirstTopo();
    // Stepping back from the start reports false but leaves the position on the last point, which
    // then serves as the start of the full backward walk.
    EXPECT_FALSE(lines.IterElemEdgPntRev(r));
    EXPECT_EQ(r.edge, 2);
    EXPECT_EQ(r.pnt, 1);
    // Unlike the loop walk this one stops at both sides of a joint: (2, 0) and (1, 1) are the same
    // table point.
    EXPECT_EQ(Walk([&](PntTopo& x) { return lines.IterElemEdgPntRev(x); }, r),
              (std::vector<EP>{{2, 1}, {2, 0}, {1, 1}, {1, 0}, {0, 1}, {0, 0}}));

    EdgTopo e{-1, 0, 0};
    std::vector<int> fwd;
    do
        fwd.push_back(e.edge);
    while (lines.IterElemEdgFwd(e));
    EXPECT_EQ(fwd, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(e.edge, 0);
    EXPECT_FALSE(lines.IterElemEdgRev(e));
    EXPECT_EQ(e.edge, 2);
    EXPECT_TRUE(lines.IterElemEdgRev(e));
    EXPECT_EQ(e.edge, 1);

    Cur empty(&pts);
    PntTopo z = empty.FirstTopo();
    // With no segments there is no position to move to, so the first step has to report the end at
    // once.
    EXPECT_FALSE(empty.IterElemEdgPnt(z));
    EXPECT_FALSE(empty.IterElemLpEdgPnt(z));
    EXPECT_FALSE(empty.IterElemEdgPntRev(z));
    EdgTopo ez{-1, 0, 0};
    EXPECT_FALSE(empty.IterElemEdgFwd(ez));
    EXPECT_FALSE(empty.IterElemEdgRev(ez));
}

TEST_F(CurveTopoTest, WalksWithinOneSegment) {
    std::unique_ptr<Cur> one(ClosedCubic());
    PntTopo t = one->FirstTopo();
    EXPECT_EQ(Walk([&](PntTopo& x) { return one->IterEdgPnt(x); }, t).size(), 8u);
    EXPECT_EQ(Walk([&](PntTopo& x) { return one->IterTpEdgPnt(x); }, t).size(), 5u);
    t.pnt = 7;
    EXPECT_FALSE(one->IterEdgPnt(t));
    EXPECT_EQ(t.pnt, 0);
    EXPECT_FALSE(one->IterEdgPntRev(t));
    EXPECT_EQ(t.pnt, 7);
    EXPECT_TRUE(one->IterEdgPntRev(t));
    EXPECT_EQ(t.pnt, 6);
    // Through the element base: the reversed order.
    t.pnt = 0;
    // The order value 1 selects the backward direction, so the step from point 0 wraps to point 7
    // and returns false, just as IterEdgPntRev does.
    EXPECT_FALSE(one->IterEdgPntOrder(t, e_FwdRev(1)));
    EXPECT_EQ(t.pnt, 7);
}

TEST_F(CurveTopoTest, SharedReferencesAtJoints) {
    std::unique_ptr<Cur> open(TwoCubics(false));
    std::unique_ptr<Cur> closed(TwoCubics(true));
    const Seg* o0 = open->Seg()[0];
    const Seg* o1 = open->Seg()[1];
    const Seg* c0 = closed->Seg()[0];
    const Seg* c1 = closed->Seg()[1];
    struct Case {
        const Cur* cur;
        int edge, pnt;
        const PRef<double>* first;
        const PRef<double>* second;
    } cases[] = {
        {open.get(), 0, 0, &o0->PC(0), nullptr},    {closed.get(), 0, 0, &c0->PC(0), &c1->PC(3)},
        {open.get(), 1, 3, &o1->PC(3), nullptr},    {closed.get(), 1, 3, &c1->PC(3), &c0->PC(0)},
        {open.get(), 0, 3, &o0->PC(3), &o1->PC(0)}, {open.get(), 1, 0, &o1->PC(0), &o0->PC(3)},
        {open.get(), 0, 1, &o0->PC(1), nullptr},
    };
    for (const Case& k : cases) {
        const PntTopo t{-1, 0, k.edge, k.pnt};
        const auto s = k.cur->ShaPC(t);
        // Addresses are compared, not point numbers: two references to one table point hold equal
        // numbers and could not be told apart otherwise.
        EXPECT_EQ(s.ref, k.first) << k.edge << "," << k.pnt;
        EXPECT_EQ(s.twin, k.second) << k.edge << "," << k.pnt;
        const auto m = const_cast<Cur*>(k.cur)->ShaPM(t);
        EXPECT_EQ(m.ref, k.first);
        EXPECT_EQ(m.twin, k.second);
    }

    // A closed single segment pairs its wrapped references.
    std::unique_ptr<Cur> one(ClosedCubic());
    const Seg* s = one->Seg()[0];
    // Pairs of the reference asked for and its expected twin, with -1 for none. Point i repeats at
    // i + 5, so 3 would need index 8, which is past the end. Here the lower index comes first
    // whichever is asked for: 6 gives 1 and then 6.
    const std::pair<int, int> wrap[] = {{0, 5}, {2, 7}, {3, -1}, {6, 1}};
    for (auto [i, j] : wrap) {
        const auto r = one->ShaPC(PntTopo{-1, 0, 0, i});
        EXPECT_EQ(r.ref, &s->PC(j >= 0 && i > j ? j : i)) << i;
        EXPECT_EQ(r.twin, j < 0 ? nullptr : &s->PC(i > j ? i : j)) << i;
    }
}

TEST_F(CurveTopoTest, BaseEditsReachBothReferencesOfAJoint) {
    std::unique_ptr<Cur> c(TwoCubics(true));
    c->DirtyPntModif();
    EXPECT_TRUE(c->IsValidShaP());
    // The closing joint's two references lie in different segments, and the loop walk visits just
    // (0, 0), so an edit has to be carried to the twin (1, 3).
    EXPECT_EQ(c->Seg()[1]->PC(3).state, 2);
    EXPECT_EQ(c->Seg()[0]->PC(0).state, 2);
    c->ClearPnt();
    EXPECT_EQ(c->Seg()[1]->PC(3).pnt, -1);
    EXPECT_EQ(c->Seg()[0]->PC(3).pnt, -1);
}

TEST_F(CurveTopoTest, AccessAndSegmentClones) {
    std::unique_ptr<Cur> c(TwoCubics(false));
    const PntTopo t{-1, 0, 1, 2};
    EXPECT_EQ(c->Pnt(t), 5);
    EXPECT_EQ(&c->PC(t), &c->Seg()[1]->PC(2));
    EXPECT_EQ(&c->PM(t), &c->Seg()[1]->PC(2));
    EXPECT_EQ(&c->ChangePM(t), &c->Seg()[1]->PC(2));
    EXPECT_EQ(c->EdgCount(0), 2);
    // The argument does not change the count; an index past the last segment still gives 2.
    EXPECT_EQ(c->EdgCount(3), 2);
    EXPECT_EQ(c->EdgSeg(t), c->Seg()[1]);
    EXPECT_EQ(c->EdgSeg(EdgTopo{-1, 0, 0}), c->Seg()[0]);
    EXPECT_EQ(c->EdgSegM(EdgTopo{-1, 0, 1}), c->Seg()[1]);
    EXPECT_EQ(c->EdgSegM(EdgTopo{-1, 0, 2}), nullptr);

    // The result is a separate copy owned by the caller, hence the smart pointer and the check
    // that its address differs from the curve's segment.
    std::unique_ptr<Seg> a(c->CalcEtpSeg(EdgTopo{-1, 0, 1}));
    ASSERT_TRUE(a);
    EXPECT_NE(a.get(), c->Seg()[1]);
    EXPECT_TRUE(a->IsEqual(*c->Seg()[1]));
    CurPick<double> pick(0, 0, -1, CurPick<double>::kUnsetT);
    std::unique_ptr<Seg> b(c->CalcEtpSeg(pick));
    ASSERT_TRUE(b);
    EXPECT_TRUE(b->IsEqual(*c->Seg()[0]));
    EXPECT_EQ(c->CalcEtpSeg(EdgTopo{-1, 0, 5}), nullptr);

    std::unique_ptr<Cur> one(ClosedCubic());
    EXPECT_EQ(one->EdgPntTpCount(EdgTopo{-1, 0, 0}), 5);
    EXPECT_FALSE(one->IsPtOverlap(PntTopo{-1, 0, 0, 4}));
    EXPECT_TRUE(one->IsPtOverlap(PntTopo{-1, 0, 0, 5}));
    // The joint's point counts in both segments, 4 + 4 = 8, while the loop walk over this curve
    // finds 7.
    EXPECT_EQ(c->CalcElemEdgPntTpCount(), 8);
}

TEST_F(CurveTopoTest, PreviousReferenceOfAPoint) {
    std::unique_ptr<Cur> open(TwoCubics(false));
    std::unique_ptr<Cur> closed(TwoCubics(true));
    std::unique_ptr<Cur> one(ClosedCubic());
    // The flag wrap permits a match across the closing: (1, 3) of the closed chain leads back to
    // (0, 0) only with it, and in the closed segment 6 leads to 6 - 5 = 1. An inner joint such as
    // (1, 0) needs no wrap, and a first reference has no earlier one.
    struct Case {
        const Cur* cur;
        int edge, pnt;
        bool wrap, found;
        int outEdge, outPnt;
    } cases[] = {
        {open.get(), 1, 0, false, true, 0, 3},
        {open.get(), 0, 0, true, false, 0, 0},
        {closed.get(), 0, 0, false, false, 0, 0},
        {closed.get(), 1, 3, true, true, 0, 0},
        {closed.get(), 0, 0, true, false, 0, 0},
        {closed.get(), 1, 3, false, false, 0, 0},
        {open.get(), 1, 2, true, false, 0, 0},
        {one.get(), 0, 6, true, true, 0, 1},
        {one.get(), 0, 5, true, true, 0, 0},
        {one.get(), 0, 1, true, false, 0, 0},
        {one.get(), 0, 3, true, false, 0, 0},
        {one.get(), 0, 6, false, false, 0, 0},
        {open.get(), 4, 0, true, false, 0, 0},
        // An open chain's last point stands on no earlier point, wrap or not.
        {open.get(), 1, 3, true, false, 0, 0},
    };
    for (const Case& k : cases) {
        PntEdgI out;
        ASSERT_EQ(k.cur->CalcPrevShaPnt(out, k.edge, k.pnt, k.wrap), k.found) << k.edge << "," << k.pnt;
        // The output is compared only when a reference was found.
        if (!k.found)
            continue;
        EXPECT_EQ(out.edge, k.outEdge);
        EXPECT_EQ(out.pnt, k.outPnt);
    }
}

TEST_F(CurveTopoTest, CurvePicks) {
    Cur c(pts, new LineSegment<double>(pts, 0, 1), false);
    std::unique_ptr<GeomPick<double>> p(c.CalcElemPick(5));
    EXPECT_TRUE(p->IsCurPick());
    EXPECT_TRUE(p->IsElemI());
    EXPECT_FALSE(p->IsEdgI());
    EXPECT_FALSE(p->IsEdgT());
    EXPECT_FALSE(p->IsEdgPntI());
    EXPECT_EQ(p->Ih(), 0);
    EXPECT_EQ(p->ItemI(), 5);

    // The curve has a single line, yet the pick takes edge 2: it carries the numbers given to it
    // and does not look up the segment.
    std::unique_ptr<GeomPick<double>> e(c.CalcElemEdgPick(EdgTopo{5, 0, 2}));
    EXPECT_TRUE(e->IsEdgI());
    EXPECT_TRUE(e->IsCurSegI());
    EXPECT_EQ(e->EdgI(), 2);
    EXPECT_FALSE(e->IsEdgPntI());
    e->SetEdgPntI(2);
    // The argument is the segment's point count. Index 2 is the last of three points, but with two
    // points it is no end.
    EXPECT_TRUE(e->IsEdgEndPntI(3));
    EXPECT_FALSE(e->IsEdgEndPntI(2));
    EXPECT_TRUE(e->IsCurSegPntI());
    e->SetEdgT_leg(0.5);
    EXPECT_TRUE(e->IsEdgT());
    EXPECT_EQ(e->EdgT(), 0.5);

    // Same element, other edge: the same item, not the same edge.
    EXPECT_TRUE(p->IsEqualItem(*e));
    EXPECT_FALSE(p->IsEqualItemEdg(*e));
    std::unique_ptr<GeomPick<double>> k(e->Clone());
    EXPECT_TRUE(k->IsEqualItemEdg(*e));
    EXPECT_EQ(k->EdgPntI(), 2);
    CurPick<double> copy;
    copy.Copy(*e);
    EXPECT_EQ(copy.EdgT(), 0.5);
    EXPECT_EQ(copy.ItemI(), 5);

    FSurPick<double> s(5, 0, 2, -1, FSurPick<double>::kUnsetT);
    // Element 5 and edge 2 match the numbers used above, but a surface pick is another kind, so it
    // is not the same item.
    EXPECT_FALSE(p->IsEqualItem(s));
    EXPECT_FALSE(p->IsEqualType(s));
}

TEST_F(CurveTopoTest, FlatSurfacePicks) {
    const double big = std::numeric_limits<double>::max();
    FSurPick<double> a(3, 0, 1, 2, 0.25);
    EXPECT_TRUE(a.IsFSurfPick());
    EXPECT_TRUE(a.IsESurfPick());
    EXPECT_FALSE(a.IsSurfFoot());
    // An unset foot holds the largest double in its coordinates, and IsSurfFoot is false for it.
    EXPECT_EQ(a.foot.x, big);
    FSurPick<double> b(3, 0, 1, -1, big, V(1, 2, 3));
    EXPECT_TRUE(b.IsSurfFoot());
    EXPECT_TRUE(a.IsEqualType(b));
    // Point, parameter and foot differ between the two; element and edge alone decide this
    // comparison.
    EXPECT_TRUE(a.IsEqualItemEdg(b));

    std::unique_ptr<GeomPick<double>> c(b.Clone());
    ASSERT_TRUE(c->IsFSurfPick());
    EXPECT_TRUE(c->IsSurfFoot());
    EXPECT_EQ(static_cast<FSurPick<double>*>(c.get())->foot.z, 3);

    a.Copy(b);
    EXPECT_TRUE(a.IsSurfFoot());
    EXPECT_EQ(a.EdgPntI(), -1);
    EXPECT_FALSE(a.IsSurfEdgT());
    // A plain surface pick carries no foot.
    ESurPick<double> plain(3, 0, 1, 0, 0.5);
    // The type test depends on the side it is asked from: a flat surface pick also passes as a
    // plain one, but a plain one does not pass as flat, as the last check shows.
    EXPECT_TRUE(plain.IsEqualType(a));
    // Copying from a pick without a foot clears the one held before, so no stale foot remains
    // beside the new parameter.
    a.Copy(plain);
    EXPECT_FALSE(a.IsSurfFoot());
    EXPECT_EQ(a.EdgT(), 0.5);
    EXPECT_FALSE(a.IsEqualType(plain));
}

}  // namespace

}  // namespace CurveTopoTest
