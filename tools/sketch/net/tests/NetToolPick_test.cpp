// The chain started from a curve picked in the scene: a polyline segment
// gives a two-point chain in line mode, a weighted curve segment its
// control points, weights and knot vector in curve mode; a placed chain, an
// event that is no press and a miss change nothing.

#include <gtest/gtest.h>

#include "options/drawing/CloneOpt.h"
#include "tools/framework/tests/FrameworkTestUtil.h"
#include "tools/sketch/net/NetTool.h"
#include "tools/snap/tests/SnapTestFix.h"
#include "view/BScene.h"
#include "view/Ucs.h"

namespace NetToolPickTest {

using snaptest::V3;

// A scene whose event is the snap fixture's.
class EventScene : public BScene {
public:
    explicit EventScene(BEvent& ev) : m_ev(ev) {}
    BUcs ucs;
    BUcs* SceneUcsM() override { return &ucs; }
    Event<double>* MouseEvent() override { return &m_ev; }

private:
    BEvent& m_ev;
};

struct PickFix : ::testing::Test {
    fwtest::ScopedOptTree tree;
    snaptest::SnapFix f;
    EventScene scene{f.ev};
    LineCloneOpt opt;
    NetTool net;
    Tag& Mode() { return *opt.GetTagTM(LineCloneOpt::kMode); }
};

TEST_F(PickFix, PolylineSegmentBecomesALineChain) {
    f.C().AddLine(V3(0, 0, 0), V3(4, 0, 0), -1, 4);
    f.At(V3(2, 0.01, 0));
    f.ev.phase = 0;
    if (int* v = Mode().IntDirt())
        *v = 2;
    ASSERT_TRUE(net.FirstMousePick(scene, Mode(), *f.snap));
    EXPECT_TRUE(net.IsPhased());
    EXPECT_EQ(Mode().Int(), 0);
    ASSERT_EQ(net.PntCount(), 2);
    EXPECT_NEAR((net.PntPos(0) - V3(0, 0, 0)).Length(), 0, 1e-9);
    EXPECT_NEAR((net.PntPos(1) - V3(4, 0, 0)).Length(), 0, 1e-9);
    EXPECT_EQ(net.PickedKnot(), nullptr);
    // A placed chain takes no second pick.
    EXPECT_FALSE(net.FirstMousePick(scene, Mode(), *f.snap));
    EXPECT_EQ(net.PntCount(), 2);
}

TEST_F(PickFix, CurveSegmentKeepsWeightsAndKnots) {
    Curs::V3Arr pts;
    for (const V3& p : {V3(0, 0, 0), V3(1, 2, 0), V3(3, 2, 0), V3(4, 0, 0)})
        pts.Add(p, 4);
    DynamicArray<double> w;
    for (const double x : {1.0, 2.0, 0.5, 1.0})
        w.Add(x, 4);
    ASSERT_GE(f.C().AddNCur2(pts, &w, e_p(3), false, -1, 1), 0);
    Vec3<double> on;
    ASSERT_TRUE(f.C().CurAt(0)->CalcLengthPnt(on, f.C().CurAt(0)->CalcLength() * 0.5));
    f.At(on);
    f.ev.phase = 0;
    ASSERT_TRUE(net.FirstMousePick(scene, Mode(), *f.snap));
    EXPECT_EQ(Mode().Int(), 1);
    ASSERT_EQ(net.PntCount(), 4);
    EXPECT_DOUBLE_EQ(net.Pnt(1)->Weight(), 2.0);
    EXPECT_DOUBLE_EQ(net.Pnt(2)->Weight(), 0.5);
    ASSERT_NE(net.PickedKnot(), nullptr);
    EXPECT_EQ(net.GetTag(NetTool::kLocked)->Int(), 0);
}

TEST_F(PickFix, MissesAndOtherPhasesChangeNothing) {
    f.C().AddLine(V3(0, 0, 0), V3(4, 0, 0), -1, 4);
    f.At(V3(2, 3, 0));
    f.ev.phase = 0;
    EXPECT_FALSE(net.FirstMousePick(scene, Mode(), *f.snap));
    f.At(V3(2, 0.01, 0));
    f.ev.phase = 2;
    EXPECT_FALSE(net.FirstMousePick(scene, Mode(), *f.snap));
    EXPECT_FALSE(net.IsPhased());
    EXPECT_EQ(net.PntCount(), 0);
}

}  // namespace NetToolPickTest
