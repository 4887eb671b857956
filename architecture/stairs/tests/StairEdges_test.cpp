// The picked-edges layout: picked curve segments become cross edges turned
// so that their flights do not twist, the object's curves joining their
// ends become the sides (straight lines where none does), the last edge's
// value is the height; and the Edge To Stair tool's helpers.

#include <gtest/gtest.h>

#include "architecture/stairs/tests/StairTestUtil.h"
#include "geometry/loops/Curs.h"
#include "tools/framework/zones/SegZone.h"
#include "tools/framework/tests/FrameworkTestUtil.h"
#include "tools/sketch/SegTool.h"
#include "geometry/curve/CurPick.h"

namespace StairEdgesTest {

using namespace stairtest;

constexpr double kU = CurPick<double>::kUnsetT;

// Two edges 3 m apart in the top view's plane (y = 0), the second drawn the
// other way, and a bowed curve joining their left ends.
struct Scene : ::testing::Test {
    fwtest::ScopedOptTree tree;
    meshtest::NoElems elems;
    GObj obj{elems};
    Opts o;

    void SetUp() override {
        ASSERT_TRUE(obj.AllocObjectTopo(false));
        Curs& c = obj.Geom()->curs;
        ASSERT_EQ(c.AddLine(V3(0, 0, 0), V3(1, 0, 0), -1, 4), 0);
        ASSERT_EQ(c.AddLine(V3(1, 0, 3), V3(0, 0, 3), -1, 4), 1);
        ASSERT_EQ(c.AddArc(V3(0, 0, 0), V3(-1, 0, 1.5), V3(0, 0, 3), -1, 4), 2);
    }
    void Pick(SegTool& t, int curve) {
        e_Bool use = e_Bool_Unset;
        ASSERT_GE(t.AddPickToZones(0, CurPick<double>(curve, 0, -1, kU), use, 4), 0);
    }
};

TEST_F(Scene, PickedEdgesMakeOneFlightWithTheJoiningCurve) {
    SegTool t(obj);
    Pick(t, 0);
    Pick(t, 1);
    Container<Zone>& zones = t.GroupM(0);
    ASSERT_EQ(zones.Count(), 2);
    zones[1]->SetValues(1.5);
    meshtest::NoElems out;
    Stair st(out, *o.steps);
    ASSERT_TRUE(st.AllocEdgToStair(zones, e_PAxis_Top, kTol));
    ASSERT_EQ(st.cross.Count(), 2);
    ASSERT_EQ(st.lefts.Count(), 1);
    // The frame's origin at the first edge's end, its K the view's depth.
    EXPECT_TRUE(IsNearEach(st.Up(), V3(0, 1, 0), 1e-15));
    // The second edge was turned to run the first one's way.
    EXPECT_NEAR(Cp(*st.cross[1], 0).x, Cp(*st.cross[0], 0).x, 1e-12);
    // One side is the arc, bowed out as far as the picked object's arc, the
    // other a line.
    const Seg& l = *st.lefts[0];
    const Seg& r = *st.rights[0];
    auto leastX = [](const Seg& s) {
        double x = 1e300;
        for (int i = 0; i <= 100; ++i) {
            V3 p;
            s.CalcPnt(p, s.StartT() + (s.EndT() - s.StartT()) * i / 100);
            x = std::min(x, p.x);
        }
        return x;
    };
    const Seg& arcSide = Cp(l, 0).x < 0.5 ? l : r;
    EXPECT_NEAR(leastX(arcSide), leastX(*obj.Geom()->curs.CurAt(2)->Seg()[0]), 1e-3);
    EXPECT_LT(leastX(arcSide), -0.4);
    EXPECT_EQ(l.Count(), r.Count()) << "brought to common knots";
    st.BuildStair(true, *o.height, e_CwAcw_Acw, &o.R(), kTol);
    EXPECT_EQ(st.steps.Count(), int((l.CalcLength() + r.CalcLength()) / 2 / 0.3 + 0.5));
    Freeze(st.GeomM()->polys);
    EXPECT_TRUE(primtest::IsClosedOriented(st.GeomM()->polys));

    // Fewer than two edges: no layout.
    SegTool one(obj);
    Pick(one, 0);
    Stair none(out, *o.steps);
    EXPECT_FALSE(none.AllocEdgToStair(one.GroupM(0), e_PAxis_Top, kTol));
    EXPECT_EQ(none.cross.Count(), 0);
}

// A negative height of the last edge: the base plane below and the flights
// walking the other way.
TEST_F(Scene, NegativeHeightDescends) {
    SegTool t(obj);
    Pick(t, 0);
    Pick(t, 1);
    t.GroupM(0)[1]->SetValues(-1.5);
    meshtest::NoElems out;
    Stair st(out, *o.steps);
    ASSERT_TRUE(st.AllocEdgToStair(t.GroupM(0), e_PAxis_Top, kTol));
    EXPECT_NEAR(st.cs->O.y, -1.5, 1e-12);
    EXPECT_NEAR(Cp(*st.cross[0], 0).z, 3, 1e-12) << "starts at the far edge";
}

TEST_F(Scene, HelpersSetHandlesAndTheAutomaticHeight) {
    // The second edge 2 m above the first's end.
    obj.Geom()->curs.AddLine(V3(0, 2, 4), V3(1, 2, 4), -1, 4);
    SegTool t(obj);
    Pick(t, 0);
    Pick(t, 3);
    Container<Zone>& zones = t.GroupM(0);
    Stair::RefreshAutoEdgHeight(zones, e_PAxis_Top);
    ASSERT_GT(zones[1]->HndCount(), 0);
    const Cell* v = zones[1]->GetTagT(0)->Get();
    ASSERT_TRUE(v->IsInherited(DblCell::kCellKey));
    EXPECT_NEAR(static_cast<const DblCell*>(v)->m_val, 2.0, 1e-12);
    Stair::RefreshEdgHnds(zones, true);
    EXPECT_FALSE(zones[0]->HndM(0)->enabled);
    EXPECT_TRUE(zones[1]->HndM(0)->enabled);
    Stair::RefreshEdgHnds(zones, false);
    EXPECT_FALSE(zones[1]->HndM(0)->enabled);
}

// Edges picked at two heights: the flights lie flat on the base plane
// through the first edge, and the stair, built on the last zone's own value
// (a plain number), rises from the first edge to the last.
TEST_F(Scene, EdgesAtTwoHeightsRiseFromTheFirstToTheLast) {
    Curs& c = obj.Geom()->curs;
    const int low = c.AddLine(V3(0, 0.3, 5), V3(1, 0.3, 5), -1, 4);
    const int high = c.AddLine(V3(1, 1.5, 8), V3(0, 1.5, 8), -1, 4);
    for (double sign : {1.0, -1.0}) {
        SCOPED_TRACE(sign);
        SegTool t(obj);
        Pick(t, sign > 0 ? low : high);
        Pick(t, sign > 0 ? high : low);
        Container<Zone>& zones = t.GroupM(0);
        Stair::RefreshAutoEdgHeight(zones, e_PAxis_Top);
        meshtest::NoElems out;
        Stair st(out, *o.steps);
        ASSERT_TRUE(st.AllocEdgToStair(zones, e_PAxis_Top, kTol));
        for (Container<Seg>* side : {&st.cross, &st.lefts, &st.rights})
            for (int k = 0; k < side->Count(); ++k)
                for (int i = 0; (*side)[k] && i < (*side)[k]->Count(); ++i)
                    EXPECT_NEAR(Cp(*(*side)[k], i).y, 0.3, 1e-12) << "on the base plane";
        st.BuildStair(true, *zones.Last()->GetTagTM(0), e_CwAcw_Acw, &o.R(), kTol);
        ASSERT_EQ(st.steps.Count(), 10);
        EXPECT_NEAR(o.S().At<DistCell>(StepsOpt::kStepHeight)->m_val, sign * 0.12, 1e-12);
        const Polys& p = st.GeomM()->polys;
        EXPECT_NEAR(MinHeight(p, V3(0, 0, 0), V3(0, 1, 0)), 0.3, 1e-12);
        EXPECT_NEAR(MaxHeight(p, V3(0, 0, 0), V3(0, 1, 0)), 1.5, 1e-12);
    }
}

}  // namespace StairEdgesTest
