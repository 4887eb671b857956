// Object pick helpers: picks compared by item, edge and point, a shared
// surface edge from either side, and picks moved to a segment's ends.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "geometry/base/PntPick.h"
#include "geometry/curve/CurPick.h"
#include "geometry/loops/Cur.h"
#include "geometry/mesh/tests/MeshTestUtil.h"
#include "objects/gobj/GObj.h"
#include "objects/gobj/GObjGeom.h"
#include "objects/gobj/tests/GObjPickScene.h"
#include "view/ESurPick.h"
#include "view/GSurPick.h"
#include "view/PolPick.h"

namespace GObjPickEdgTest {

namespace {

// Stands for a pick without a parameter. Aligning such a pick goes to the segment's start, point
// 0.
constexpr double kU = ESurPick<double>::kUnsetT;
using P = std::unique_ptr<GeomPick<double>>;

// The pick scene (curve 0, faces 0 and 1, patch 0), sheets 1 and 2 side by
// side (1's edge 1 is 2's edge 3, walked the other way) and curve 1 a
// rational cubic of one segment.
class PickEdg : public ::testing::Test {
protected:
    // Declared before obj because members are built in this order and obj's constructor takes
    // elems.
    meshtest::NoElems elems;
    GObj obj{elems};

    // The order fixes the indices that the cases name: the pick scene comes first, then the
    // sheets, then the cubic.
    void SetUp() override {
        ASSERT_TRUE(obj.AllocObjectTopo(false));
        GObjGeom& g = *obj.Geom();
        // An ASSERT that fails inside a helper returns from that helper alone, so the wrapper is
        // what stops the setup here.
        ASSERT_NO_FATAL_FAILURE(gobjtest::AddPickScene(g));
        ASSERT_NO_FATAL_FAILURE(gobjtest::AddSheets(g, 1, 2, 0, nullptr));
        VectorArray<Vec3<double>, double> cps;
        for (const Vec3<double>& p :
             {Vec3<double>(0, 0, 3), Vec3<double>(1, 2, 3), Vec3<double>(3, 2, 3), Vec3<double>(4, 0, 3)})
            cps.Add(p, 4);
        // Unequal weights make the cubic rational. Its four control points are numbered 0 to 3, so
        // its last end is point 3.
        DynamicArray<double> w;
        for (double x : {1.0, 2.0, 0.5, 1.0})
            w.Add(x, 4);
        // The returned index must be 1, since Cubic() and the curve cases look the segment up
        // there.
        ASSERT_EQ(g.curs.AddNCur2(cps, &w, 3, false, -1, 4), 1);
    }
    const BaseSeg<double>& Cubic() const { return *obj.Geom()->curs.CurAt(1)->SegAt(0); }
};

}  // namespace

TEST_F(PickEdg, SharedSurfaceEdgeWalkedBothWaysIsOnePick) {
    // The arguments are sheet, loop, edge, point and parameter; -1 names no point, so the pick
    // means the edge as a whole.
    const BaseSeg<double>* a = obj.PickSeg(ESurPick<double>(1, 0, 1, -1, kU));
    const BaseSeg<double>* b = obj.PickSeg(ESurPick<double>(2, 0, 3, -1, kU));
    ASSERT_TRUE(a && b);
    // With three points, point k on one side is point 2 - k on the other: 0 pairs with 2, and 1
    // with itself.
    ASSERT_EQ(a->Count(), 3);
    // The same points, the other way round.
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(a->Pnt(k), b->Pnt(2 - k));
    // If both ends lay at one place, the reversed match above would not prove that the walks run
    // in opposite directions.
    EXPECT_NE(a->Pnt(0), b->Pnt(0));

    struct Case {
        const char* what;
        P a, b;
        // The first flag also depends on the point picked, the second on the edge alone, so two
        // points of one edge give false and true.
        bool pick, edge;  // IsEqualPick, IsEqualPickEdg
    };
    auto sp = [](int s, int l, int e, int p, double t) { return P(new ESurPick<double>(s, l, e, p, t)); };
    auto cp = [](int c, int s, int p, double t) { return P(new CurPick<double>(c, s, p, t)); };
    auto pp = [](int f, int l, int e, int p, double t) { return P(new PolPick<double>(f, l, e, p, t)); };
    // Parameters never decide equality here: 0.2 against 0.7 still matches. On the shared edge,
    // points match by place rather than by number, so point 0 of sheet 2's edge equals point 2 of
    // sheet 1's. Picks that name no edge, such as whole surfaces or points, are unequal even with
    // the same indices.
    Case cases[] = {
        {"shared edge, two sheets", sp(1, 0, 1, -1, kU), sp(2, 0, 3, -1, kU), true, true},
        {"shared edge, either order", sp(2, 0, 3, -1, 0.2), sp(1, 0, 1, -1, 0.7), true, true},
        {"shared edge, points on it", sp(2, 0, 3, 0, kU), sp(1, 0, 1, 2, kU), true, true},
        {"edges that meet at a corner", sp(1, 0, 0, -1, kU), sp(2, 0, 0, -1, kU), false, false},
        {"same edge and point", sp(1, 0, 2, 1, 0.5), sp(1, 0, 2, 1, 0.25), true, true},
        {"same edge, another point", sp(1, 0, 2, 1, kU), sp(1, 0, 2, 0, kU), false, true},
        {"same sheet, another edge", sp(1, 0, 2, -1, kU), sp(1, 0, 1, -1, kU), false, false},
        {"a sheet the object lacks", sp(1, 0, 1, -1, kU), sp(9, 0, 3, -1, kU), false, false},
        {"an edge the sheet lacks", sp(1, 0, 1, -1, kU), sp(2, 0, 7, -1, kU), false, false},
        {"a loop the sheet lacks", sp(1, 0, 1, -1, kU), sp(2, 1, 3, -1, kU), false, false},
        {"whole surfaces", sp(1, -1, -1, -1, kU), sp(1, -1, -1, -1, kU), false, false},
        {"a control point of a sheet", P(new GSurPick<double>(1, 0, 0, -1, -1, kU, kU)),
         P(new GSurPick<double>(1, 2, 2, -1, -1, kU, kU)), false, false},
        {"same segment and point", cp(0, 1, 1, 0.5), cp(0, 1, 1, 0.75), true, true},
        {"same segment, another point", cp(0, 1, 1, kU), cp(0, 1, 0, kU), false, true},
        {"another segment", cp(0, 1, -1, kU), cp(0, 0, -1, kU), false, false},
        {"another curve", cp(0, 0, 0, kU), cp(1, 0, 0, kU), false, false},
        {"a curve and a sheet", cp(0, 1, -1, kU), sp(1, 0, 1, -1, kU), false, false},
        {"same face edge", pp(0, 0, 2, -1, 0.5), pp(0, 0, 2, 1, 0.25), true, true},
        {"another face edge", pp(0, 0, 2, -1, 0.5), pp(0, 0, 1, -1, 0.5), false, false},
        {"another face", pp(0, 0, 2, -1, 0.5), pp(1, 0, 2, -1, 0.5), false, false},
        {"points", P(new PntPick<double>(3)), P(new PntPick<double>(3)), false, false},
    };
    // Each pair is asked in both orders, as the answer must not depend on which pick comes first.
    for (const Case& c : cases) {
        EXPECT_EQ(obj.IsEqualPick(*c.a, *c.b), c.pick) << c.what;
        EXPECT_EQ(obj.IsEqualPick(*c.b, *c.a), c.pick) << c.what;
        EXPECT_EQ(obj.IsEqualPickEdg(*c.a, *c.b), c.edge) << c.what;
        EXPECT_EQ(obj.IsEqualPickEdg(*c.b, *c.a), c.edge) << c.what;
    }
}

// The flip works on the point index: 0 goes to the last point, and every other index goes to 0.
// The cubic has four points, so 0 becomes 3 and then 0 again.
TEST_F(PickEdg, FlipMovesACurvePointBetweenTheSegmentEnds) {
    CurPick<double> p(1, 0, 0, kU);
    ASSERT_TRUE(obj.FlipEndSegPntI(p));
    EXPECT_EQ(p.pnt, Cubic().Count() - 1);
    ASSERT_TRUE(obj.FlipEndSegPntI(p));
    EXPECT_EQ(p.pnt, 0);
    CurPick<double> inner(1, 0, 2, kU);  // any other point goes to the start
    ASSERT_TRUE(obj.FlipEndSegPntI(inner));
    EXPECT_EQ(inner.pnt, 0);
    // Segment 1 of curve 0 is a straight line with two points, so its far end is point 1.
    CurPick<double> line(0, 1, 0, kU);
    ASSERT_TRUE(obj.FlipEndSegPntI(line));
    EXPECT_EQ(line.pnt, 1);

    // Other picks, and picks naming what the object lacks, stay as they were.
    std::vector<P> others;
    // The curve and segment exist, but with point -1 there is nothing to flip, even though a
    // parameter is set.
    others.emplace_back(new CurPick<double>(1, 0, -1, 0.5));
    others.emplace_back(new CurPick<double>(5, 0, 0, kU));
    others.emplace_back(new CurPick<double>(1, 3, 0, kU));
    // This edge and its point exist; the pick is refused because it is not a curve pick.
    others.emplace_back(new ESurPick<double>(1, 0, 1, 0, kU));
    others.emplace_back(new PolPick<double>(0, 0, 1, 0, kU));
    for (const P& o : others) {
        const int before = o->EdgPntI();
        EXPECT_FALSE(obj.FlipEndSegPntI(*o));
        EXPECT_EQ(o->EdgPntI(), before);
    }
}

// The end is chosen by comparing the pick's parameter with the segment's MidT(): below it gives
// point 0, at or above it the last point. The point already in the pick plays no part.
TEST_F(PickEdg, AlignGoesToTheNearerEndByTheParameter) {
    const BaseSeg<double>& cubic = Cubic();
    const BaseSeg<double>& edge = *obj.PickSeg(ESurPick<double>(2, 0, 3, -1, kU));
    const double cm = cubic.MidT(), em = edge.MidT();
    struct Case {
        P pick;
        bool ok;
        int want;
    };
    // A refused pick must keep the point it came with, so want repeats that point wherever ok is
    // false. The cubic ends at point 3, the sheet edge at point 2. The fourth case starts at point
    // 1 and still moves to 3, because its parameter is the segment's end.
    Case cases[] = {
        {P(new CurPick<double>(1, 0, -1, kU)), true, 0},
        {P(new CurPick<double>(1, 0, -1, (cubic.StartT() + cm) / 2)), true, 0},
        {P(new CurPick<double>(1, 0, -1, cm)), true, 3},
        {P(new CurPick<double>(1, 0, 1, cubic.EndT())), true, 3},
        {P(new ESurPick<double>(2, 0, 3, -1, kU)), true, 0},
        {P(new ESurPick<double>(2, 0, 3, -1, (edge.StartT() + em) / 2)), true, 0},
        {P(new ESurPick<double>(2, 0, 3, -1, edge.EndT())), true, 2},
        {P(new CurPick<double>(4, 0, 1, cm)), false, 1},
        {P(new ESurPick<double>(2, 0, 9, 1, kU)), false, 1},
        {P(new PolPick<double>(0, 0, 1, 1, 0.9)), false, 1},
        {P(new PntCurPick<double>(1)), false, -1},
    };
    for (const Case& c : cases) {
        // This call changes the pick itself, which a const Case allows because the pointer's
        // constness does not reach the object. The point must therefore be read afterwards.
        EXPECT_EQ(obj.AlignToEndSegPntI(*c.pick), c.ok) << c.pick->ItemI() << " " << c.pick->EdgT();
        EXPECT_EQ(c.pick->EdgPntI(), c.want) << c.pick->ItemI() << " " << c.pick->EdgT();
    }
}

// This object has no geometry, yet face edges still compare, so their indices alone must be
// enough. Sheet edges differ: a sheet the object lacks makes them unequal.
TEST(GObjPickEdg, SameItemAndEdgeOnly) {
    GObj obj;
    const PolPick<double> a(3, 0, 2, -1, 0.5), b(3, 0, 2, -1, 0.25), other(3, 0, 1, -1, 0.5),
        item(4, 0, 2, -1, 0.5);
    EXPECT_TRUE(obj.IsEqualPickEdg(a, b));
    EXPECT_FALSE(obj.IsEqualPickEdg(a, other));
    EXPECT_FALSE(obj.IsEqualPickEdg(a, item));
    // Edge -1 means no edge is named, so the pick does not even equal itself.
    const PolPick<double> whole(3, 0, -1, -1, 0);
    EXPECT_FALSE(obj.IsEqualPickEdg(whole, whole));
}

}  // namespace GObjPickEdgTest
