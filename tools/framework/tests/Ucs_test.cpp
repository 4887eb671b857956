// User coordinate systems: projection of cursor rays onto the plane and its
// grid, the first click's system by UCS mode, copies, the grid seen from a
// view and the corner point of a point list.

#include <gtest/gtest.h>

#include <climits>

#include "data_structures/cell/Tag.h"
#include "tools/framework/BEvent.h"
#include "tools/framework/RecordVpt.h"
#include "tools/framework/tests/FrameworkTestUtil.h"
#include "view/BScene.h"
#include "view/Ucs.h"

namespace UcsTest {

namespace {

using V2 = Vec2<double>;
using V3 = Vec3<double>;
using CS = CSys<double>;
using Ray = BRay3<double>;
using fwtest::ExpectV2;
using fwtest::ExpectV3;
using fwtest::kWorld;

// A scene with a UCS and a grid system; PickUcs finds a face when told to.
class UcsScene : public BScene {
public:
    BUcs ucs;
    CS grid = kWorld;
    bool face = false;
    CS faceCs;
    BUcs* SceneUcsM() override { return &ucs; }
    bool PickUcs(BUcs& u, const Event<double>&) override {
        if (face)
            u.RCSysM() = faceCs;
        return face;
    }
    void ReadGridCSys(CS& out) override { out = grid; }
    void ReadGridRCSys(CS& out) override { out = grid; }
    void WriteGridRSys(const CS& cs) override { grid = cs; }
};

struct UcsFixture : ::testing::Test {
    fwtest::ScopedOptTree tree;
    RecordVpt vpt;
    BEvent ev;
    UcsScene scene;

    void View(int axis, const CS& rcs) {
        vpt.SetView(axis, 0.01, rcs);
        ev.ChangeViewport(vpt);
        ev.axis = axis;
    }
};

}  // namespace

// Step 0 gives false and the unrounded plane point; step 1 rounds halves away
// from zero; indices far past the int range saturate instead of wrapping.
TEST(UcsGrid, RoundsHalvesAwayAndRefusesStepZero) {
    BUcs u;
    u.RCSysM() = kWorld;
    u.SetPAxis(6);
    const Ray ray(V3(2.5, -2.5, 5), V3(0, 0, -1));
    V2 out;
    EXPECT_FALSE(u.ProjectEventToGridCS(out, 0.0, ray, e_PAxis_Persp));
    ExpectV2(out, V2(2.5, -2.5));
    UcsGridI idx;
    EXPECT_TRUE(u.ProjectEventToGridCS(out, 1.0, ray, e_PAxis_Persp, &idx));
    ExpectV2(out, V2(3, -3));
    EXPECT_EQ(idx.i, 3);
    EXPECT_EQ(idx.j, -3);

    const Ray far(V3(1e300, -1e300, 1), V3(0, 0, -1));
    EXPECT_TRUE(u.ProjectEventToGridCS(out, 1.0, far, e_PAxis_Persp, &idx));
    EXPECT_EQ(idx.i, INT_MAX);
    EXPECT_EQ(idx.j, INT_MIN);
    EXPECT_EQ(out.x, 1e300);

    V3 w;
    EXPECT_TRUE(u.ProjectEventToGrid(w, 0.5, Ray(V3(0.3, 0.8, 4), V3(0, 0, -1)), e_PAxis_Persp));
    ExpectV3(w, V3(0.5, 1, 0));
}

// An axis view equal to the UCS's axis keeps the view's screen coordinates
// and takes the depth from the origin; any other view meets the plane.
TEST(UcsProject, AxisViewOnlyWhenItIsTheUcsAxis) {
    BUcs u;
    u.RCSysM().AllocRCSysInLeft(e_PAxis_Top);
    u.RCSysM().O = V3(1, 2, 3);
    u.SetPAxis(e_PAxis_Top);
    const Ray ray(V3(5, 40, 7), V3(0, -1, 0));
    V3 p;
    ASSERT_TRUE(u.ProjectEventToCSys(p, ray, e_PAxis_Top));
    ExpectV3(p, V3(5, 2, 7));
    V2 s;
    ASSERT_TRUE(u.ProjectEventToCSysCS(s, ray, e_PAxis_Top));
    ExpectV2(s, V2(5, 7));
    // The same ray in the front view goes through the plane meeting.
    const Ray oblique(V3(0, 12, 0), V3(0, -1, 1));
    ASSERT_TRUE(u.ProjectEventToCSys(p, oblique, e_PAxis_Front));
    ExpectV3(p, V3(0, 2, 10));
}

TEST_F(UcsFixture, FirstClickByMode) {
    BUcs tool;
    // Fixed without a scene UCS: the top view's left-handed system, axis 1.
    tree.SetSnapInt(SnapOpt::kMode, 2);
    View(e_PAxis_Persp, kWorld);
    tool.AllocAutoLw_leg(ev, scene, 0);
    EXPECT_EQ(tool.PAxis(), 1);
    ExpectV3(tool.RCSysC().I, V3(1, 0, 0));
    ExpectV3(tool.RCSysC().J, V3(0, 0, 1));
    ExpectV3(tool.RCSysC().K, V3(0, 1, 0));
    // Fixed with one: a copy of it.
    scene.ucs.SetPAxis(6);
    scene.ucs.RCSysM() = CS(V3(0, 1, 0), V3(0, 0, 1), V3(1, 0, 0), V3(4, 0, 0));
    tool.AllocAutoLw_leg(ev, scene, 0);
    EXPECT_EQ(tool.PAxis(), 6);
    ExpectV3(tool.RCSysC().O, V3(4, 0, 0));

    // Off in perspective: the ground system; the scene's UCS stays.
    tree.SetSnapInt(SnapOpt::kMode, 0);
    tool.AllocAutoLw_leg(ev, scene, 0);
    EXPECT_EQ(tool.PAxis(), 6);
    ExpectV3(tool.RCSysC().J, V3(0, 0, 1));
    ExpectV3(tool.RCSysC().O, V3());
    ExpectV3(scene.ucs.RCSysC().O, V3(4, 0, 0));
    // Off in an axis view: the view's system, origin included.
    CS front(V3(-1, 0, 0), V3(0, 1, 0), V3(0, 0, 1), V3(1, 1, 1));
    View(e_PAxis_Front, front);
    tool.AllocAutoLw_leg(ev, scene, 0);
    EXPECT_EQ(tool.PAxis(), e_PAxis_Front);
    ExpectV3(tool.RCSysC().O, V3(1, 1, 1));

    // Auto in an axis view of another axis: the view's axes at 0; copied
    // into the scene.
    tree.SetSnapInt(SnapOpt::kMode, 1);
    tool.AllocAutoLw_leg(ev, scene, 0);
    ExpectV3(tool.RCSysC().I, V3(-1, 0, 0));
    ExpectV3(tool.RCSysC().O, V3());
    EXPECT_EQ(scene.ucs.PAxis(), e_PAxis_Front);
    // Auto in perspective: the face the engine finds, else the ground.
    View(e_PAxis_Persp, kWorld);
    scene.face = true;
    scene.faceCs = CS(V3(0, 1, 0), V3(0, 0, 1), V3(1, 0, 0), V3(7, 0, 0));
    tool.AllocAutoLw_leg(ev, scene, 0);
    ExpectV3(tool.RCSysC().O, V3(7, 0, 0));
    scene.face = false;
    tool.AllocAutoLw_leg(ev, scene, 0);
    ExpectV3(tool.RCSysC().K, V3(0, 1, 0));
    ExpectV3(scene.ucs.RCSysC().K, V3(0, 1, 0));
}

// Tags in order, the default keeps the type; a copy from a UCS without a
// picked item keeps the target's.
TEST(UcsCell, TagsDefaultsAndCopy) {
    BUcs a;
    ASSERT_EQ(a.TagCount(), 2);
    EXPECT_TRUE(a.GetTag(0)->IsName("UcsType"));
    EXPECT_TRUE(a.GetTag(1)->IsName("UcsPol"));
    EXPECT_EQ(a.UcsType(), -1);
    EXPECT_EQ(a.PAxis(), -1);
    a.SetUcsType(2);
    *a.GetTagM(1)->IntDirt() = 5;
    a.DefaultTags();
    EXPECT_EQ(a.UcsType(), 2);
    EXPECT_EQ(a.GetTag(1)->Int(), 0);

    BUcs b;
    b.MovePick(new GeomEventPick<double>(nullptr, f_SnapMask_Pol, V3(1, 2, 3), V3(), 0, 0));
    a.SetPAxis(4);
    a.RCSysM().O = V3(9, 9, 9);
    b.Copy(a);
    EXPECT_EQ(b.PAxis(), 4);
    EXPECT_EQ(b.UcsType(), 2);
    ExpectV3(b.RCSysC().O, V3(9, 9, 9));
    ASSERT_NE(b.Pick(), nullptr);
    ExpectV3(b.Pick()->p, V3(1, 2, 3));
    a.Copy(b);
    ASSERT_NE(a.Pick(), nullptr);
    EXPECT_NE(a.Pick(), b.Pick());
}

// The grid seen from each axis view, by the table of views.
TEST_F(UcsFixture, GridSeenFromViews) {
    scene.grid = CS(V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 1), V3(1, 2, 3));
    struct Case {
        int view;
        V3 i, j, k;
    };
    const Case cases[] = {
        {0, {0, 0, 1}, {0, 1, 0}, {1, 0, 0}},   {1, {1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {2, {-1, 0, 0}, {0, 1, 0}, {0, 0, 1}},  {3, {0, 0, -1}, {0, 1, 0}, {-1, 0, 0}},
        {4, {1, 0, 0}, {0, 0, -1}, {0, -1, 0}}, {5, {1, 0, 0}, {0, 1, 0}, {0, 0, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view);
        CS out;
        ReadGridRCSysVpt(out, scene, c.view);
        ExpectV3(out.I, c.i);
        ExpectV3(out.J, c.j);
        ExpectV3(out.K, c.k);
        ExpectV3(out.O, V3(1, 2, 3));
    }
    // Off while hovering: axis 7 in an axis view, 6 in perspective.
    View(e_PAxis_Top, kWorld);
    scene.ucs.ReAllocHoverOffUcs(scene, &ev);
    EXPECT_EQ(scene.ucs.PAxis(), 7);
    View(e_PAxis_Persp, kWorld);
    scene.ucs.ReAllocHoverOffUcs(scene, &ev);
    EXPECT_EQ(scene.ucs.PAxis(), 6);
    // Fixed: type 3 and the grid written from the system.
    tree.SetSnapInt(SnapOpt::kMode, 2);
    scene.ucs.RCSysM().O = V3(5, 5, 5);
    scene.ucs.ReAllocUcs(scene, &ev, false);
    EXPECT_EQ(scene.ucs.UcsType(), 3);
    ExpectV3(scene.grid.O, V3(5, 5, 5));
}

TEST(UcsCorner, NearestToTheCornerOfTheExtremes) {
    DynamicArray<V2> pts;
    EXPECT_EQ(FindCornerPoint2D(pts, 0), -1);
    pts.Add(V2(3, 3), 4);
    for (int k = -1; k < 5; ++k)
        EXPECT_EQ(FindCornerPoint2D(pts, k), 0);
    pts.Add(V2(0, 0), 4);
    pts.Add(V2(4, 0), 4);
    pts.Add(V2(4, 4), 4);
    pts.Add(V2(0, 4), 4);
    const int expect[] = {1, 2, 3, 4};
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(FindCornerPoint2D(pts, k), expect[k]);
    EXPECT_EQ(FindCornerPoint2D(pts, 9), 0);
    // Ties go to the first.
    DynamicArray<V2> tie;
    tie.Add(V2(1, 0), 2);
    tie.Add(V2(0, 1), 2);
    EXPECT_EQ(FindNearestPnt(tie, V2(0, 0)), 0);
}

}  // namespace UcsTest
