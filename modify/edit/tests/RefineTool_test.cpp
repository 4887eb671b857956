// The Refine Edge tool's zones: a curve pick makes one edge record, a click
// next to an interior knot of multiplicity 1 inserts that knot's value and a
// second click there nothing, a listed knot is taken back and an interior
// one listed for removal, a straight edge refuses knots, and the zones
// export as one refine record each.

#include "modify/edit/RefineTool.h"

#include <gtest/gtest.h>

#include "geometry/curve/CurPick.h"
#include "geometry/curve/segments/BSplineSegment.h"
#include "geometry/curve/segments/tests/SegTestUtil.h"
#include "modify/edit/tests/EditTestModel.h"
#include "servers/table/CellClasses.h"
#include "view/ESurPick.h"

namespace RefineToolTest {

namespace {

using namespace edittest;

// Element 0 is a curve of one B-spline segment and element 1 a quad; the first index of each pick
// below chooses between them. The fixture is built anew for each test, so changes to m do not
// carry over.
class RefineToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(RegisterCellClasses());
        std::vector<V> pos;
        std::vector<int> idx;
        for (int i = 0; i < 5; ++i) {
            pos.push_back(V(i, (i % 2) * 1.0, 0));
            idx.push_back(AddPnt(m, pos.back()));
        }
        // Five points at degree 3 need 5 + 3 + 1 = 9 knot values. Only 0.5 lies inside the range,
        // and it stands once; 0 and 1 stand four times each and clamp the ends.
        auto* s = segtest::MakeSeg<BSplineSegment<double>>(
            pos, segtest::MakeKnot(3, {0, 0, 0, 0, 0.5, 1, 1, 1, 1}), {}, -1);
        for (int i = 0; i < 5; ++i)
            s->PM(i).pnt = idx[size_t(i)];
        Add(m, new NurbsCurve<double>(m.pnts, s, false));
        const int a = AddPnt(m, V(0, 3, 0)), b = AddPnt(m, V(1, 3, 0)), c = AddPnt(m, V(1, 4, 0)),
                  d = AddPnt(m, V(0, 4, 0));
        AddQuad(m, a, b, c, d);
        m.AllocPntTopo();
    }
    Nurbs<double> m;
};

}  // namespace

TEST_F(RefineToolTest, KnotClicksInsertAndRemove) {
    RefineTool tool(m);
    ASSERT_EQ(tool.TagCount(), 7);
    EXPECT_TRUE(tool.GetTag(RefineTool::kTagMode)->IsName("Mode"));
    e_Bool use{};
    ASSERT_EQ(tool.AddPickToZones(0, CurPick<double>(0, 0, -1, 0.2), use, 4), 0);
    auto* z = dynamic_cast<RefineZone*>(tool.GroupM(0)[0]);
    ASSERT_NE(z, nullptr);
    ASSERT_EQ(z->recs.Count(), 1);
    // The pick's parameter 0.2 does not show in the record: the zone keeps the edge, not the place
    // on it.
    EXPECT_EQ(z->recs[0], (SurfEtp{0, 0, 0, -1}));
    EXPECT_EQ(z->AddPick(CurPick<double>(0, 0, -1, 0.7)), -1) << "one pick a zone";

    // The click misses the knot by 1e-9. The exact comparison below passes only if the zone stores
    // the knot's value and not the pick's.
    EXPECT_EQ(z->InsertKnot(CurPick<double>(0, 0, -1, 0.5 + 1e-9)), 1);
    ASSERT_EQ(z->knots.Count(), 1);
    EXPECT_EQ(z->knots[0], 0.5) << "the knot's own value";
    EXPECT_EQ(z->InsertKnot(CurPick<double>(0, 0, -1, 0.5)), 0) << "listed already";
    // The curve has no knot at 0.25, so the click's own value is listed and the zone now holds
    // two.
    EXPECT_EQ(z->InsertKnot(CurPick<double>(0, 0, -1, 0.25)), 1);
    EXPECT_EQ(z->InsertKnot(CurPick<double>(0, 0, -1, 0.0)), 0) << "a clamped end";
    EXPECT_EQ(z->InsertKnot(CurPick<double>(1, 0, -1, 0.3)), 0) << "not on the zone's edges";

    // Removing: first the listed 0.25, then the interior knot at 0.5.
    EXPECT_EQ(z->RemoveKnot(CurPick<double>(0, 0, -1, 0.25)), 1);
    EXPECT_EQ(z->knots.Count(), 1);
    // The inserted value goes first, although the curve has a knot of its own at 0.5. Only the
    // next click, with the list empty, reaches that knot and fills rems.
    EXPECT_EQ(z->RemoveKnot(CurPick<double>(0, 0, -1, 0.5)), 1);
    EXPECT_EQ(z->knots.Count(), 0);
    EXPECT_EQ(z->RemoveKnot(CurPick<double>(0, 0, -1, 0.5)), 1);
    ASSERT_EQ(z->rems.Count(), 1);
    // An index into the knot vector, not a value: the four zeros take places 0 to 3, so 0.5 is at
    // 4.
    EXPECT_EQ(z->rems[0], 4);
    EXPECT_EQ(z->RemoveKnot(CurPick<double>(0, 0, -1, 0.5)), 0) << "listed already";

    RefineDataCell<double> d;
    tool.ExportRefData(0, d);
    ASSERT_EQ(d.recs.Count(), 1);
    EXPECT_EQ(d.recs[0].etps, Interval(0, 1));
    // An empty list is exported as start -1 with count 0.
    EXPECT_EQ(d.recs[0].knots, Interval(-1, 0));
    EXPECT_EQ(d.recs[0].rems, Interval(0, 1));
}

TEST_F(RefineToolTest, StraightEdgesRefuseKnotsAndModesEditZones) {
    RefineTool tool(m);
    e_Bool use{};
    ASSERT_EQ(tool.AddPickToZones(0, ESurPick<double>(1, 0, 0, -1, 0.5), use, 4), 0);
    auto* z = dynamic_cast<RefineZone*>(tool.GroupM(0)[0]);
    ASSERT_NE(z, nullptr);
    EXPECT_GE(z->recs.Count(), 1);
    EXPECT_EQ(z->InsertKnot(ESurPick<double>(1, 0, 0, -1, 0.5)), 0);
    EXPECT_FALSE(tool.EditZoneMode());
    // Modes wrap round within 0 to 2: -1 gives 2 here, and 3 gives 0 below.
    tool.SetMode(-1);
    EXPECT_EQ(tool.Mode(), 2);
    EXPECT_TRUE(tool.EditZoneMode());
    tool.SetMode(3);
    EXPECT_EQ(tool.Mode(), 0);
    EXPECT_EQ(tool.PickMask(), 5120u);
    EXPECT_EQ(tool.PickMaskCtrl(), 32u);
}

}  // namespace RefineToolTest
