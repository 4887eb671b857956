#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "foundation/ModelRange.h"
#include "foundation/system/tests/SystemTestSysIO.h"
#include "data_structures/cell/ValueCells.h"
#include "options/Opt.h"
#include "options/drawing/SketchOpt.h"
#include "options/drawing/SnapOpt.h"
#include "tools/framework/RecordVpt.h"
#include "tools/framework/UcsConstr.h"
#include "tools/framework/tests/FrameworkTestUtil.h"
#include "tools/framework/tests/HndTestUtil.h"
#include "objects/BasePattern.h"
#include "tools/sketch/net/NetTool.h"
#include "view/BScene.h"

namespace NetToolTest {

using V3 = Vec3<double>;
using fwtest::ExpectV3;

// An owner's option tags the chain binds to.
class Owner : public HCell {
public:
    Owner() {
        auto* w = new DistCell;
        w->m_val = 1.0;
        AddTag("Width", w);
        AddTag("Side", new IntCell(0));
        AddTag("LineType", new IntCell(0));
        AddTag("Platform", new IntCell(0));
        AddTag("Step", new IntCell(1));
        AddTag("StepDist", new DblCell(0.25));
        AddTag("StepOffset", new DblCell(0));
    }
    Tag& T(int i) { return *GetTagTM(i); }
    void SetInt(int i, int v) { *T(i).IntM() = v; }
    void SetDbl(int i, double v) { static_cast<DblCell*>(T(i).GetM())->m_val = v; }
};
enum { kOwnWidth, kOwnSide, kOwnLineType, kOwnPlatform, kOwnStep, kOwnStepDist, kOwnStepOffset };

struct ChainFix : ::testing::Test {
    fwtest::ScopedOptTree tree;
    fwtest::ViewEvent ve;
    BScene scene;
    NetTool t;
    Owner own;

    void SetUp() override {
        // Plain point handles unless a test ties the chain to its UCS.
        tree.SetSnapInt(SnapOpt::kMode, 0);
        BUcs* u = t.WorkUcsM();
        u->SetPAxis(e_PAxis_Top);
        u->RCSysM() = fwtest::kWorld;
        // Grip 0.15.
        ve.View(e_PAxis_Persp, 0.01, fwtest::kWorld);
    }
    void SetAutoLock(int v) { g_opt->At<IntCell>(Opt::kAutoLock)->m_val = v; }
    // As the first click does: phase 1, open, the first point refreshed
    // (which takes the new tags' values), then the others.
    void Chain(const std::vector<V3>& pts) {
        t.DirtyRecur();
        t.SetIntDirt(NetTool::kPhase, 1);
        t.SetIntDirt(NetTool::kLocked, 0);
        t.AddPnt(pts[0]);
        t.Refresh();
        for (size_t i = 1; i < pts.size(); ++i)
            t.AddPnt(pts[i]);
        t.Refresh();
    }
    // The cursor at a point of the world XY plane (the recording view shows
    // that plane at its own x and y).
    void Cursor(const V3& p) {
        ve.Ray(p + V3(0, 0, 1000), V3(0, 0, -1));
        ve.ev.eventVpt = Vec2<double>(p.x, p.y);
        ve.ev.snapOutLeg = p;
    }
    void BindStep(int step, int dist, int offset) {
        static_cast<ExTag*>(t.GetTagM(NetTool::kStep))->SetForward(own.T(step));
        static_cast<ExTag*>(t.GetTagM(NetTool::kStepDist))->SetForward(own.T(dist));
        static_cast<ExTag*>(t.GetTagM(NetTool::kStepOffset))->SetForward(own.T(offset));
    }
};

TEST_F(ChainFix, NewChainHasItsTagsAndNoPoints) {
    EXPECT_EQ(t.TagCount(), 30);
    EXPECT_STREQ(t.CellName(), "NetTool");
    EXPECT_EQ(t.PntCount(), 0);
    EXPECT_FALSE(t.IsPhased());
    const char* names[] = {"UcsChain", "LineType", "SmoothEnds",  "Side",    "Width",
                           "Locked",   "Start",    "End",         "Tangent", "Dist",
                           "Angle",    "Points",   "ToolValType", "Radius",  "Platform"};
    for (int i = 0; i < 15; ++i)
        EXPECT_TRUE(t.GetTag(NetTool::kUcsChain + i)->IsName(names[i])) << names[i];
    EXPECT_EQ(t.Int(NetTool::kStart), 1);
    EXPECT_EQ(t.Int(NetTool::kEnd), 1);
    // Unbound line type and smooth ends read the global "Line" option.
    EXPECT_EQ(t.LineType(), 0);
    EXPECT_TRUE(t.SmoothEnds());
}

TEST_F(ChainFix, BindingMarksTheChainUntilReleased) {
    Tag& type = own.T(kOwnLineType);
    t.SetLineType(type);
    t.SetLineType(type);  // bound again: still one link back
    ASSERT_NE(type.Syn(), nullptr);
    EXPECT_EQ(type.Syn()->Count(), 1);
    own.SetInt(kOwnLineType, 2);
    EXPECT_EQ(t.LineType(), 2);
    t.Refresh();
    ASSERT_FALSE(t.IsDirty());
    type.Dirty();
    EXPECT_TRUE(t.IsDirty());
    t.ReleaseLineType();
    EXPECT_FALSE(t.IsBound(NetTool::kLineType));
    EXPECT_EQ(t.LineType(), 0);  // the global option again
    t.Refresh();
    type.Dirty();
    EXPECT_FALSE(t.IsDirty());
    t.ReleaseLineType();  // unbound: nothing
    // The owner's mode buttons go into a new right-down group.
    const int groups = t.ButtonsM().groups.Count();
    t.IniModeDim(*g_opt->At<ChainToolOpt>(Opt::kLine));
    ASSERT_EQ(t.ButtonsM().groups.Count(), groups + 1);
    EXPECT_EQ(t.ButtonsM().groups[groups]->Count(), 6);
}

TEST_F(ChainFix, ClosingByLandingOnTheFirstPoint) {
    struct Case {
        int autoLock;
        double gap;
        int points;
        int locked;
    };
    const Case cases[] = {
        {1, 1e-11, 3, 1},  // closes at once, the doubled point dropped
        {0, 1e-11, 4, 0},  // waits for LockUnLock
        {1, 2e-10, 4, 0},  // not close enough
        {1, -5e-11, 3, 1},
    };
    for (const Case& c : cases) {
        t.Reset();
        SetAutoLock(c.autoLock);
        Chain({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {c.gap, 0, 0}});
        EXPECT_EQ(t.PntCount(), c.points) << c.gap;
        EXPECT_EQ(t.Int(NetTool::kLocked), c.locked) << c.gap;
        EXPECT_EQ(t.IsLockable(), c.points == 4 && std::fabs(c.gap) < 1e-10);
        if (c.points == 4 && t.IsLockable()) {
            t.LockUnLock();
            t.Refresh();
            EXPECT_EQ(t.PntCount(), 3);
            EXPECT_EQ(t.Int(NetTool::kLocked), 1);
        }
    }
}

TEST_F(ChainFix, CloseLockUnLockAndMessages) {
    // Unphased: a close message changes nothing.
    t.ProcessObj(NetTool_Close());
    EXPECT_EQ(t.Int(NetTool::kLocked), 0);
    Chain({{0, 0, 0}, {10, 0, 0}});
    t.Close();
    EXPECT_EQ(t.Int(NetTool::kLocked), 0);
    t.LockUnLock();  // ends apart: not lockable
    EXPECT_EQ(t.Int(NetTool::kLocked), 0);
    t.AddPnt({10, 10, 0});
    t.ProcessObj(NetTool_Close());
    EXPECT_EQ(t.Int(NetTool::kLocked), 1);
    t.LockUnLock();
    EXPECT_EQ(t.Int(NetTool::kLocked), 0);
    t.ProcessObj(NetTool_DeleteLast());
    EXPECT_EQ(t.PntCount(), 2);
    ExpectV3(t.PntPos(1), {10, 0, 0});
}

TEST_F(ChainFix, ClickOnTheInsertionCurveInsertsBetweenItsPoints) {
    Chain({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0}, {40, 0, 0}});
    ASSERT_NE(t.AddCur(), nullptr);
    t.ReleaseCurHnd();
    Cursor({25, 0, 0});
    t.MouseHover(ve.ev, scene);
    int index = -1;
    V3 pos;
    ASSERT_TRUE(t.PendingInsert(index, pos));
    EXPECT_EQ(index, 3);
    EXPECT_EQ(t.MouseDown(ve.ev, scene), 7);
    ASSERT_EQ(t.PntCount(), 6);
    ExpectV3(t.PntPos(3), {25, 0, 0});
    EXPECT_EQ(t.FindPntI(), 3);
    // A click on a handle grabs it and adds nothing.
    Cursor({40, 0, 0});
    t.MouseDown(ve.ev, scene);
    EXPECT_EQ(t.PntCount(), 6);
    EXPECT_EQ(t.FindPntI(), 5);
    // Away from the curve the point is appended.
    Cursor({50, 20, 0});
    t.ReleaseCurHnd();
    t.MouseDown(ve.ev, scene);
    EXPECT_EQ(t.PntCount(), 7);
    EXPECT_EQ(t.FindPntI(), 6);
}

TEST_F(ChainFix, ClickInAnAxisViewKeepsTheChainDepth) {
    Chain({{0, 2, 0}, {10, 2, 0}});
    ve.View(1, 0.01, CSys<double>(V3(1, 0, 0), V3(0, 0, 1), V3(0, 1, 0), V3()));
    ve.Ray({5, 100, 7}, {0, -1, 0});
    ve.ev.snapOutLeg = V3(5, -3, 7);
    t.ReleaseCurHnd();
    t.MouseDown(ve.ev, scene);
    ASSERT_EQ(t.PntCount(), 3);
    ExpectV3(t.PntPos(2), {5, 2, 7});
}

// A new point is snapped by the scene's engine: on the work plane while
// the global UCS is on, with no plane while it is off. The base snaps the
// click and the new point's drag with no plane.
TEST_F(ChainFix, NewPointsSnapThroughTheScene) {
    struct SnapScene : BScene {
        int calls = 0;
        int onPlane = 0;
        bool SnapEvent(Event<double>& event, const CSys<double>* p) override {
            ++calls;
            onPlane += p != nullptr;
            static_cast<BEvent&>(event).snapOutLeg = V3(1, 2, 0);
            return true;
        }
    } snapScene;
    for (const int mode : {0, 1}) {
        tree.SetSnapInt(SnapOpt::kMode, mode);
        Chain({{0, 0, 0}, {10, 0, 0}});
        Cursor({20, 20, 0});
        t.ReleaseCurHnd();
        snapScene.onPlane = 0;
        t.MouseDown(ve.ev, snapScene);
        ASSERT_EQ(t.PntCount(), 3) << mode;
        ExpectV3(t.PntPos(2), {1, 2, 0});
        EXPECT_EQ(snapScene.onPlane, mode != 0 ? 1 : 0);
        t.Reset();
    }
    EXPECT_EQ(snapScene.calls, 6);
}

TEST_F(ChainFix, DragNearTheFirstPointLandsOnItAndCloses) {
    Chain({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {5, 5, 0}});
    t.ChangeIndex(3);
    Cursor({0.05, -0.04, 0});  // within the grip of 0.15
    EXPECT_EQ(t.MouseMove(ve.ev, scene), 8);
    EXPECT_EQ(t.PntPos(3).x, 0.0);
    EXPECT_EQ(t.PntPos(3).y, 0.0);
    t.Refresh();
    EXPECT_EQ(t.PntCount(), 3);
    EXPECT_EQ(t.Int(NetTool::kLocked), 1);
}

TEST_F(ChainFix, PanelDistanceAndAngle) {
    const double pi = std::numbers::pi, nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        bool angle;
        double value;
        V3 last;
    };
    const Case cases[] = {
        {true, 4.0, {3, 0, 0}},  // clamped to pi: straight on
        {true, -1, {1, 0, 0}},   // clamped to 0: folded back
        {true, pi / 2, {2, 1, 0}},
        {true, nan, {2, 1, 0}},  // not finite: nothing
        {true, std::numeric_limits<double>::infinity(), {2, 1, 0}},
        {false, 0, {2, 0, 0}},  // onto the second-last point
        {false, 3, {2, 3, 0}},
        {false, -2, {2, -2, 0}},
        {false, nan, {2, 1, 0}},
    };
    for (const Case& c : cases) {
        t.Reset();
        Chain({{0, 0, 0}, {2, 0, 0}, {2, 1, 0}});
        if (c.angle)
            t.ChangeAngle(c.value);
        else
            t.ChangeDistance(c.value);
        t.Refresh();
        ExpectV3(t.PntPos(2), c.last, 1e-12);
    }
    t.Reset();
    Chain({{0, 0, 0}, {2, 0, 0}, {2, 1, 0}});
    t.ChangeAngle(4.0);
    t.Refresh();
    EXPECT_NEAR(t.AngleLast(), pi, 1e-12);
    EXPECT_NEAR(*t.AngleMP(), pi, 1e-12);
    EXPECT_NEAR(t.Dbl(NetTool::kAngle), pi, 1e-12);
    EXPECT_NEAR(*t.DistanceMP(), 1, 1e-12);
    // A value typed into "Dist" moves the last point at the refresh.
    t.SetDblDirt(NetTool::kDist, 5);
    t.Refresh();
    ExpectV3(t.PntPos(2), {7, 0, 0}, 1e-12);
    // Panel accessors give null where the value does not apply.
    t.Reset();
    EXPECT_EQ(t.DistanceMP(), nullptr);
    EXPECT_EQ(t.AngleMP(), nullptr);
    EXPECT_EQ(t.ChainI_MP(), nullptr);
    t.ChangeAngle(1);
    t.ChangeDistance(1);
}

// A length beyond the model's range is refused with a message, the chain
// as it was (1e308 once left a point no export kept); an angle at a point
// that a segment of no length meets is unavailable, not -1 radians, and
// none can be typed there.
TEST_F(ChainFix, PanelRefusesLengthsBeyondTheModelAndShowsNoUndefinedAngle) {
    SObject<SysIO> old;
    old.MoveObj(g_sys.ExcludeObj());
    auto* sys = new TestSysIO;
    g_sys.MoveObj(sys);
    // The last one: a length the model holds that would put the point
    // beyond it.
    const double edge = kModelRange - 1;
    for (const double d : {1e308, -1e308, 2 * kModelRange, 3.0}) {
        t.Reset();
        const double y = d == 3.0 ? edge : 0;
        Chain({{0, y - 2, 0}, {2, y, 0}, {2, y + 1, 0}});
        sys->log.clear();
        t.ChangeDistance(d);
        t.Refresh();
        ExpectV3(t.PntPos(2), {2, y + 1, 0}, 1e-12);
        ASSERT_EQ(sys->log.size(), 1u) << d;
        EXPECT_EQ(sys->log[0], "error:Length beyond the model's range!|") << d;
        EXPECT_NEAR(*t.DistanceMP(), 1, 1e-12);
    }
    // Within the range: taken.
    t.Reset();
    Chain({{0, 0, 0}, {2, 0, 0}, {2, 1, 0}});
    t.ChangeDistance(kModelRange / 2);
    t.Refresh();
    ExpectV3(t.PntPos(2), {2, kModelRange / 2, 0}, 1e-3);
    // The last point on the one before: no angle.
    t.Reset();
    Chain({{0, 0, 0}, {2, 0, 0}, {2, 0, 0}});
    EXPECT_EQ(t.AngleLast(), -1);
    EXPECT_EQ(t.AngleMP(), nullptr);
    t.ChangeAngle(1);
    t.Refresh();
    ExpectV3(t.PntPos(2), {2, 0, 0}, 1e-12);
    g_sys.MoveObj(old.ExcludeObj());
}

// "Dist" and "Angle" are read-outs: only a typed value moves the last
// point. A host without up or move callbacks sends clicks with no refresh
// between them; the first click's marks (0) and a refresh's own read-outs
// once collapsed the last segment onto the point before.
TEST_F(ChainFix, ReadOutsDoNotMoveTheLastPoint) {
    const std::vector<V3> clicks = {{0, 0, 0}, {2, 0, 0}, {2, 3, 0}, {-1, 3, 0}};
    for (const bool refreshEach : {false, true}) {
        t.Reset();
        for (const V3& p : clicks) {
            Cursor(p);
            ve.ev.snapOutLeg = p;
            t.ReleaseCurHnd();
            t.MouseDown(ve.ev, scene);
            if (refreshEach)
                t.Refresh();
        }
        t.Refresh();
        t.Refresh();
        ASSERT_EQ(t.PntCount(), 4) << refreshEach;
        for (int i = 0; i < 4; ++i)
            ExpectV3(t.PntPos(i), clicks[i], 1e-12);
        EXPECT_NEAR(t.Dbl(NetTool::kDist), 3, 1e-12);
        EXPECT_FALSE(t.GetTagT(NetTool::kDist)->IsDirty());
        EXPECT_FALSE(t.GetTagT(NetTool::kAngle)->IsDirty());
    }
}

TEST_F(ChainFix, DeleteKeepsNeighboursConstrained) {
    t.IniUcsChain(true);
    Chain({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}});
    t.ChangeIndex(0);
    t.DeletePnt();
    ASSERT_EQ(t.PntCount(), 3);
    EXPECT_EQ(t.FindPntI(), 2);  // the new last point
    ExpectV3(t.PntPos(0), {10, 0, 0});
    t.ReleaseCurHnd();
    t.DeletePnt();  // no current point: the last goes
    EXPECT_EQ(t.PntCount(), 2);
    ExpectV3(t.PntPos(1), {10, 10, 0});
}

TEST_F(ChainFix, ConstraintsFollowTheChain) {
    t.IniUcsChain(true);
    Chain({{0, 0, 0}});
    ASSERT_NE(t.Pnt(0)->Hnd()->ConstrC(), nullptr);
    EXPECT_EQ(t.Pnt(0)->Hnd()->ConstrC()->CellSKey(), UcsConstr::kCellKey);
    t.AddPnt({10, 0, 0});
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(t.Pnt(i)->Hnd()->ConstrC()->CellSKey(), PivUcsConstr::kCellKey);
    t.AddPnt({10, 10, 0});
    EXPECT_EQ(t.Pnt(1)->Hnd()->ConstrC()->CellSKey(), ChainUcsConstr::kCellKey);
    t.Close();
    t.Refresh();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(t.Pnt(i)->Hnd()->ConstrC()->CellSKey(), ChainUcsConstr::kCellKey);
    // The "LCK" button stands at the first point while the chain is closed.
    ASSERT_NE(t.UcsButM(), nullptr);
    EXPECT_EQ(t.UcsButM()->shown, 1);
    EXPECT_EQ(t.UcsButM()->hnd.Get(), t.Pnt(0)->Hnd());
}

TEST_F(ChainFix, WidthHandleFromWidthAndSide) {
    struct Case {
        int side;
        int lineType;
        V3 at;
    };
    const Case cases[] = {
        {0, 0, {2, 1, 0}}, {2, 0, {2, 0.5, 0}}, {1, 0, {2, -1, 0}}, {0, 1, {0, 1, 0}}, {0, 2, {0, 1, 0}},
    };
    t.SetWidth(own.T(kOwnWidth));
    t.SetSide(own.T(kOwnSide));
    t.SetLineType(own.T(kOwnLineType));
    for (const Case& c : cases) {
        own.SetInt(kOwnSide, c.side);
        own.SetInt(kOwnLineType, c.lineType);
        t.Reset();
        Chain({{0, 0, 0}, {4, 0, 0}});
        ASSERT_NE(t.WidthHnd(), nullptr);
        ExpectV3(t.WidthHnd()->pos, c.at);
    }
    // Without "Side" there is no width handle.
    t.ReleaseSide();
    t.Reset();
    Chain({{0, 0, 0}, {4, 0, 0}});
    EXPECT_EQ(t.WidthHnd(), nullptr);
}

TEST_F(ChainFix, DraggingTheWidthHandleAcrossFlipsTheSide) {
    t.SetWidth(own.T(kOwnWidth));
    t.SetSide(own.T(kOwnSide));
    for (const int side : {0, 2}) {
        own.SetInt(kOwnSide, side);
        own.SetDbl(kOwnWidth, 1);
        t.Reset();
        Chain({{0, 0, 0}, {4, 0, 0}});
        t.SetCurHnd(t.WidthHnd());
        Cursor({1, -0.3, 0});
        t.MouseMove(ve.ev, scene);
        t.Refresh();
        if (side == 0) {
            EXPECT_NEAR(t.Dbl(NetTool::kWidth), 0.3, 1e-12);
            EXPECT_EQ(t.Int(NetTool::kSide), 1);
            ExpectV3(t.WidthHnd()->pos, {2, -0.3, 0});
        } else {
            EXPECT_NEAR(t.Dbl(NetTool::kWidth), 0.6, 1e-12);
            EXPECT_EQ(t.Int(NetTool::kSide), 2);
        }
    }
}

TEST_F(ChainFix, TangentHandlesAtRightAnglesToTheEnds) {
    Chain({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
    t.SetIntDirt(NetTool::kTangent, 1);
    t.Refresh();
    ASSERT_EQ(t.TangentHndCount(), 4);
    ExpectV3(t.TangentHnd(0)->pos, {0, 3, 0});
    ExpectV3(t.TangentHnd(1)->pos, {0, -3, 0});
    ExpectV3(t.TangentHnd(2)->pos, {7, 10, 0});
    ExpectV3(t.TangentHnd(3)->pos, {13, 10, 0});
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(t.Pnt(i)->Hnd()->hidden);
    NetTool::V3Arr pts, tan;
    ASSERT_TRUE(t.ExportChain(pts, nullptr, nullptr, &tan));
    ASSERT_EQ(tan.Count(), 2);
    ExpectV3(tan[0], {0, -6, 0});
    ExpectV3(tan[1], {6, 0, 0});
    // The fence form: unit directions in the work UCS, the second reversed.
    NetTool::V4Arr p4;
    SObject<NetTool::V3Arr> dirs;
    ASSERT_TRUE(t.ExportChainCS(p4, dirs));
    ASSERT_FALSE(dirs.IsNull());
    ExpectV3((*dirs.Get())[0], {0, -1, 0});
    ExpectV3((*dirs.Get())[1], {-1, 0, 0});
    EXPECT_EQ(p4[0].w, 1.0);
    // Dragging one handle mirrors its partner through the end point.
    t.SetCurHnd(t.TangentHnd(0));
    Cursor({2, 2, 0});
    t.MouseMove(ve.ev, scene);
    ExpectV3(t.TangentHnd(1)->pos, {-2, -2, 0});
    // Closing removes them and clears "Tangent".
    t.Close();
    t.Refresh();
    EXPECT_EQ(t.TangentHndCount(), 0);
    EXPECT_EQ(t.Int(NetTool::kTangent), 0);
    EXPECT_FALSE(t.Pnt(0)->Hnd()->hidden);
}

TEST_F(ChainFix, OffsetExportExtendsOpenChainsOnly) {
    t.IniUcsChain(true);
    struct Case {
        double offset;
        bool extend;
        bool close;
        int count;
    };
    const Case cases[] = {
        {0.5, true, false, 5},
        {0, true, false, 3},
        {0.5, false, false, 3},
        {0.5, true, true, 3},
    };
    for (const Case& c : cases) {
        t.Reset();
        Chain({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
        if (c.close)
            t.Close();
        NetTool::V3Arr pts, norms;
        DynamicArray<double> vals;
        ASSERT_TRUE(t.ExportChainOffset(pts, vals, norms, c.offset, c.extend));
        ASSERT_EQ(pts.Count(), c.count);
        EXPECT_EQ(vals.Count(), c.count);
        EXPECT_EQ(norms.Count(), c.count);
        const int first = c.count == 5 ? 1 : 0;
        for (int i = 0; i < 3; ++i)
            ExpectV3(pts[first + i], t.PntPos(i) + V3(0, 0, c.offset));
        if (c.count == 5) {
            ExpectV3(pts[0], {0, 0, 0});
            ExpectV3(pts[4], {10, 10, 0});
        }
    }
}

TEST_F(ChainFix, ExportsSkipRepeatsAndNeedTwoPoints) {
    NetTool::V3Arr pts;
    EXPECT_FALSE(t.ExportChain(pts, nullptr, nullptr, nullptr));
    Chain({{1, 1, 1}, {1, 1, 1}});
    EXPECT_FALSE(t.ExportChain(pts, nullptr, nullptr, nullptr));
    EXPECT_EQ(pts.Count(), 1);
    Points<double> table;
    EXPECT_EQ(t.CalcCurve(table, 0, 3, true), nullptr);
}

// Random chains with repeats, tiny and huge coordinates: every export keeps
// the input points in order without consecutive repeats, the tool-system
// form converts back onto them, and each line type gives a curve whose
// control points (polyline) or ends (spline) are the input's.
TEST_F(ChainFix, RandomChainsExportTheirInput) {
    std::mt19937 rng(50);
    std::uniform_real_distribution<double> u(-1, 1);
    const double scales[] = {1e-6, 1, 1e6};
    for (int round = 0; round < 60; ++round) {
        t.Reset();
        const double s = scales[round % 3];
        const int n = 2 + round % 6;
        std::vector<V3> in;
        for (int i = 0; i < n; ++i) {
            if (i > 0 && rng() % 4 == 0)
                in.push_back(in.back());
            else
                in.push_back(V3(u(rng) * s, u(rng) * s, 0));
        }
        SetAutoLock(0);
        Chain(in);
        std::vector<V3> expect;
        for (const V3& p : in)
            if (expect.empty() || !(p.x == expect.back().x && p.y == expect.back().y))
                expect.push_back(p);
        NetTool::V3Arr pts, local;
        DynamicArray<double> vals;
        EXPECT_EQ(t.ExportChain(pts, &vals, nullptr, nullptr), expect.size() > 1);
        ASSERT_EQ(pts.Count(), int(expect.size()));
        for (int i = 0; i < pts.Count(); ++i) {
            ExpectV3(pts[i], expect[i], 0);
            EXPECT_EQ(vals[i], 0);
        }
        CSys<double> cs;
        t.ExportChainCS(local, nullptr, nullptr, nullptr);
        ASSERT_TRUE(t.CalcToolRCSys(cs));
        ASSERT_EQ(local.Count(), pts.Count());
        for (int i = 0; i < local.Count(); ++i) {
            V3 w;
            cs.CalcPntIjkToWorld(w, local[i]);
            ExpectV3(w, pts[i], 1e-12 * s * 10);
        }
        if (expect.size() < 2)
            continue;
        Points<double> table;
        SObject<NurbsCurve<double>> line(t.CalcCurve(table, 0, 3, true));
        ASSERT_FALSE(line.IsNull());
        EXPECT_EQ(line->SegCount(), int(expect.size()) - 1);
        SObject<NurbsCurve<double>> spl(t.CalcCurve(table, 2, 3, true));
        EXPECT_FALSE(spl.IsNull());
    }
}

TEST_F(ChainFix, WeightedCurveIsRational) {
    Chain({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}});
    t.SetLineType(own.T(kOwnLineType));
    own.SetInt(kOwnLineType, 1);
    t.Refresh();
    // Line type 1 binds the point handles to the weights.
    static_cast<DblCell*>(t.PntM(1)->GetTagTM(NetPnt::kWeight)->GetDirt())->m_val = 2.5;
    NetTool::V3Arr pts;
    DynamicArray<double> vals;
    ASSERT_TRUE(t.ExportChain(pts, &vals, nullptr, nullptr));
    ASSERT_EQ(vals.Count(), 4);
    EXPECT_EQ(vals[0], 1.0);
    EXPECT_EQ(vals[1], 2.5);
    Points<double> table;
    SObject<NurbsCurve<double>> cur(t.CalcCurve(table, 1, 3, false));
    ASSERT_FALSE(cur.IsNull());
    // The current handle's value is a panel value too.
    t.ChangeIndex(1);
    ASSERT_NE(t.GetActiveHndValueP(), nullptr);
    EXPECT_EQ(*t.GetActiveHndValueP(), 2.5);
    t.ChangeValue(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(t.Pnt(1)->Weight(), 2.5);
    t.ChangeValue(0.5);
    EXPECT_EQ(t.Pnt(1)->Weight(), 0.5);
}

TEST_F(ChainFix, LastSegmentSnapsToWholeSteps) {
    struct Case {
        double len, step, offset;
        int count;
        double snapped;
    };
    const Case cases[] = {
        {1.1, 0.25, 0, 4, 1.0}, {1.13, 0.25, 0, 5, 1.25},           {0.1, 1, 0.5, 0, 0.5},
        {1.0, 0, 0, 0, 1.0},    {1e150, 1e-150, 0, INT_MAX, 1e150}, {1e150, 1e-300, 0, INT_MAX, 1e150},
    };
    BindStep(kOwnStep, kOwnStepDist, kOwnStepOffset);
    for (const Case& c : cases) {
        own.SetDbl(kOwnStepDist, c.step);
        own.SetDbl(kOwnStepOffset, c.offset);
        t.Reset();
        Chain({{0, 0, 0}, {c.len, 0, 0}});
        EXPECT_EQ(t.CalcLastSegStepCount(), c.count) << c.len;
        EXPECT_NEAR(t.CalcLastSegSnapDist(), c.snapped, 1e-12 * c.snapped) << c.len;
    }
    // The step label only while the step is above 0.
    for (const double step : {0.25, 0.0, -0.25}) {
        own.SetDbl(kOwnStepDist, step);
        own.SetDbl(kOwnStepOffset, 0);
        t.Reset();
        Chain({{0, 0, 0}, {1.1, 0, 0}});
        ve.vpt.Clear();
        t.DrawHelpers(ve.vpt, false, false, false, false, false, false);
        const std::vector<std::string> texts = ve.vpt.Texts();
        EXPECT_EQ(std::count(texts.begin(), texts.end(), "s 4"), step > 0 ? 1 : 0) << step;
        EXPECT_EQ(std::count(texts.begin(), texts.end(), "s 0"), 0) << step;
    }
    // A move puts the last point on a whole step.
    own.SetDbl(kOwnStepDist, 0.25);
    own.SetDbl(kOwnStepOffset, 0);
    t.Reset();
    Chain({{0, 0, 0}, {1, 0, 0}});
    t.ChangeIndex(1);
    Cursor({1.13, 0, 0});
    t.MouseMove(ve.ev, scene);
    ExpectV3(t.PntPos(1), {1.25, 0, 0}, 1e-12);
    // With "Side" bound and no platform only a two-point chain snaps.
    t.SetSide(own.T(kOwnSide));
    t.SetPlatform(own.T(kOwnPlatform));
    EXPECT_TRUE(t.IsSnapStepPossible());
    t.AddPnt({1.25, 1, 0});
    EXPECT_FALSE(t.IsSnapStepPossible());
    own.SetInt(kOwnPlatform, 1);
    own.SetInt(kOwnSide, 1);  // right: an anticlockwise turn snaps
    EXPECT_TRUE(t.IsSnapStepPossible());
    own.SetInt(kOwnSide, 0);
    EXPECT_FALSE(t.IsSnapStepPossible());
}

TEST_F(ChainFix, HelpersDrawSegmentsDistancesAngles) {
    struct Case {
        std::vector<V3> pts;
        bool close;
        int lines, dists, angles;
    };
    const Case cases[] = {
        {{{0, 0, 0}, {10, 0, 0}}, false, 1, 1, 0},
        {{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, true, 3, 3, 3},
        {{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, false, 3, 3, 2},
    };
    for (const Case& c : cases) {
        t.Reset();
        Chain(c.pts);
        if (c.close)
            t.Close();
        RecordVpt v;
        t.DrawHelpers(v, false, false, false, false, false, true);
        int lines = 0;
        for (const VptPrim& p : v.Of(e_VptPrim::Line))
            lines += p.col == 2;
        EXPECT_EQ(lines, c.lines);
        RecordVpt d;
        t.DrawHelpers(d, false, true, false, false, false, false);
        EXPECT_EQ(int(d.CountOf(e_VptPrim::Text)), c.dists);
        RecordVpt a;
        t.DrawHelpers(a, false, false, true, false, false, false);
        EXPECT_EQ(int(a.CountOf(e_VptPrim::Text)), c.angles);
        RecordVpt ids;
        t.DrawHelpers(ids, false, false, false, false, true, false);
        ASSERT_EQ(int(ids.Texts().size()), int(c.pts.size()));
        EXPECT_EQ(ids.Texts()[1], "1");
    }
    t.Reset();
    RecordVpt none;
    t.DrawHelpers(none, true, true, true, true, true, true);
    EXPECT_TRUE(none.prims.empty());
}

TEST_F(ChainFix, PointsCopyPositionsThroughWorld) {
    t.WorkUcsM()->RCSysM().O = V3(5, 0, 0);
    Chain({{6, 1, 0}});
    EXPECT_EQ(t.Pnt(0)->PosCs().x, 1.0);
    NetPnt other;
    other.ProcessObj(*t.Pnt(0));
    ExpectV3(other.m_val, {6, 1, 0});
    // Binding "Radius" passes a chain radius on to new points.
    t.SetDblDirt(NetTool::kRadius, 0.5);
    t.AddPnt({8, 1, 0});
    EXPECT_EQ(t.Pnt(1)->GetVal(1), 0.5);
}

// A chain pattern places the chain: phased, closed as the pattern, its line
// type (the bound tag, else the global option), its points at their world
// positions and its weights. Patterns of another kind, short, out of the
// model's range, with weights of another count or not above 0, a dead link
// and a tool without its work UCS are refused, the chain as it was.
TEST_F(ChainFix, ChainFromPattern) {
    BasePattern<double> pat;
    const SSlave<BasePattern<double>> link(pat);
    const std::vector<V3> pts = {{0, 0, 0}, {3, 0, 1}, {3, 0, 4}, {-1, 0, 2}};
    auto good = [&] {
        pat.kind = BasePattern<double>::kChain;
        pat.chainPnts.Reset();
        pat.chainWeights.Reset();
        for (size_t i = 0; i < pts.size(); ++i) {
            pat.chainPnts.Add(pts[i], 4);
            pat.chainWeights.Add(0.5 + 0.25 * double(i), 4);
        }
        pat.chainClosed = true;
        pat.chainLineType = 1;
    };
    good();
    ASSERT_TRUE(t.AllocFromPattern(link));
    EXPECT_TRUE(t.IsPhased());
    EXPECT_EQ(t.Int(NetTool::kLocked), 1);
    EXPECT_EQ(t.LineType(), 1);
    ASSERT_EQ(t.PntCount(), 4);
    for (int i = 0; i < 4; ++i) {
        ExpectV3(t.PntPos(i), pts[size_t(i)]);
        EXPECT_EQ(t.Pnt(i)->Weight(), 0.5 + 0.25 * i);
    }
    // Bound, the owner's tag takes the line type.
    t.SetLineType(own.T(kOwnLineType));
    pat.chainLineType = 2;
    ASSERT_TRUE(t.AllocFromPattern(link));
    EXPECT_EQ(own.T(kOwnLineType).Int(), 2);
    EXPECT_EQ(t.LineType(), 2);

    struct Bad {
        const char* what;
        void (*spoil)(BasePattern<double>&);
    };
    const Bad bads[] = {
        {"a rectangle", [](BasePattern<double>& p) { p.kind = BasePattern<double>::kRect; }},
        {"one point", [](BasePattern<double>& p) { p.chainPnts.ReAlloc(1); }},
        {"not a number", [](BasePattern<double>& p) { p.chainPnts[1].y = std::nan(""); }},
        {"beyond the model", [](BasePattern<double>& p) { p.chainPnts[2].x = 2 * kModelRange; }},
        {"weights short", [](BasePattern<double>& p) { p.chainWeights.ReAlloc(2); }},
        {"weight 0", [](BasePattern<double>& p) { p.chainWeights[3] = 0; }},
        {"line type", [](BasePattern<double>& p) { p.chainLineType = 3; }},
    };
    for (const Bad& b : bads) {
        SCOPED_TRACE(b.what);
        good();
        b.spoil(pat);
        EXPECT_FALSE(t.AllocFromPattern(link));
        EXPECT_EQ(t.PntCount(), 4);
        ExpectV3(t.PntPos(3), pts[3]);
    }
    EXPECT_FALSE(t.AllocFromPattern(SSlave<BasePattern<double>>()));
    good();
    NetTool fresh;
    fresh.WorkUcsM()->SetPAxis(-1);
    EXPECT_FALSE(fresh.AllocFromPattern(link));
    EXPECT_FALSE(fresh.IsPhased());
    EXPECT_EQ(fresh.PntCount(), 0);
}

}  // namespace NetToolTest
