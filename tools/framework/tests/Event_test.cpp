#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "tools/framework/BEvent.h"
#include "tools/framework/RecordVpt.h"
#include "tools/framework/tests/FrameworkTestUtil.h"
#include "view/ESurPick.h"
#include "view/Event.h"

namespace EventTest {

namespace {

using namespace fwtest;

// An event bound to a recording viewport, with the camera at (0, 0, 10)
// looking down -Z at the world XY plane.
struct EventFixture : ::testing::Test {
    RecordVpt vpt;
    BEvent ev;

    void SetUp() override { View(e_PAxis_Persp, 0.5, kWorld); }
    void View(int axis, double pix, const CS& rcs) {
        const Ray cam(V3(0, 0, 10), V3(0, 0, -1));
        vpt.SetView(axis, pix, rcs, &cam);
        ev.ChangeViewport(vpt);
        ev.axis = axis;
    }
    // A mouse event as the host binding fills it.
    void Mouse(int phase, const V2& at) {
        ev.phase = phase;
        ev.eventVpt = at;
        ev.eventRay = Ray(V3(at.x, at.y, 0), V3(0, 0, -1));
        ev.RefreshdSystem();
    }
};

// An event held to a UCS, as the snapping constraint will hold it.
class UcsEvent : public BEvent {
public:
    CS ucs;
    const CS* UcsConstraintCSys() const override { return &ucs; }
};

using EventProjection = EventFixture;

TEST_F(EventProjection, AxisViewsFollowTheTable) {
    struct Case {
        int axis;
        V2 vpt;
    };
    // p - O = (0.5, 1.75, 4)
    const Case cases[] = {{0, V2(4, 1.75)},  {1, V2(0.5, 4)},  {2, V2(-0.5, 1.75)},
                          {3, V2(-4, 1.75)}, {4, V2(0.5, -4)}, {5, V2(0.5, 1.75)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.axis);
        View(c.axis, 1, CS(V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 1), V3(0.5, 0.25, -1)));
        V2 out;
        ev.CalcPntVpt(out, V3(1, 2, 3));
        ExpectV2(out, c.vpt);
        ev.CalcOrthoPntVpt(out, V3(1, 2, 3), e_PAxis(c.axis));
        ExpectV2(out, c.vpt);
    }
}

TEST_F(EventProjection, PerspectiveParallelAndUnset) {
    V2 out;
    // Perspective from the camera at z = 10 onto z = 0.
    ev.CalcPntVpt(out, V3(1, 2, -10));
    ExpectV2(out, V2(0.5, 1));
    // Level with the camera: no hit, the point stays where it is.
    ev.CalcPntVpt(out, V3(3, 4, 10));
    ExpectV2(out, V2(3, 4));
    // Parallel: straight onto the reference plane.
    ev.axis = e_PAxis_3D;
    ev.CalcPntVpt(out, V3(1, 2, -10));
    ExpectV2(out, V2(1, 2));
    // Before the first mouse-down the axis is -1 and nothing is projected.
    ev.axis = -1;
    out = V2(7, 7);
    ev.CalcPntVpt(out, V3(1, 2, -10));
    ExpectV2(out, V2(7, 7));
}

TEST_F(EventProjection, DepthAndViewportDistance) {
    Mouse(0, V2(1, 1));
    EXPECT_DOUBLE_EQ(ev.CalcDepthZ(V3(0, 0, 4)), 6);
    EXPECT_DOUBLE_EQ(ev.CalcDepthZ(V3(3, 4, 10)), 5);
    // (4, 5, 0) is seen at (4, 5): 5 from the cursor at (1, 1).
    EXPECT_DOUBLE_EQ(ev.CalcDistVpt(V3(4, 5, 0)), 5);
    // (8, 10, -10) is seen halfway in: also (4, 5).
    EXPECT_DOUBLE_EQ(ev.CalcDistVpt(V3(8, 10, -10)), 5);
}

using EventThresholds = EventFixture;

TEST_F(EventThresholds, ScaledToTheDepthOfThePoint) {
    // The cursor lies 5 from the camera.
    ev.eventRay = Ray(V3(0, 0, 5), V3(0, 0, -1));
    struct Case {
        V3 p;
        double factor;
    };
    const Case cases[] = {{V3(0, 0, 0), 2}, {V3(0, 0, 5), 1}, {V3(3, 0, 6), 1}, {V3(0, 0, 7.5), 0.5}};
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(ev.CalcScenePointThresh(0.3, c.p), 0.3 * c.factor);
        EXPECT_DOUBLE_EQ(ev.CalcSnapThreshPersp(8, c.p), 8 * 0.5 * c.factor);
    }
    // Twice as far as the cursor: 8 pixels become 16 pixel sizes.
    EXPECT_DOUBLE_EQ(ev.CalcSnapThreshPersp(8, V3(0, 0, 0)), 16 * vpt.ScrPixSizeUnits());
    // A cursor at the camera gives no depth to scale by: unchanged, finite.
    ev.eventRay = Ray(V3(0, 0, 10), V3());
    EXPECT_DOUBLE_EQ(ev.CalcScenePointThresh(0.3, V3(0, 0, 0)), 0.3);
}

TEST_F(EventThresholds, PixelSizeWithAndWithoutAViewport) {
    EXPECT_TRUE(ev.IsVpt());
    EXPECT_DOUBLE_EQ(ev.ScrPixSizeUnits(), 0.5);
    EXPECT_DOUBLE_EQ(ev.ViewThresh(), 0.005);

    BEvent lone;
    EXPECT_FALSE(lone.IsVpt());
    EXPECT_EQ(lone.VptDC(), nullptr);
    EXPECT_DOUBLE_EQ(lone.ScrPixSizeUnits(), 0.00015873015873015873);
    EXPECT_DOUBLE_EQ(lone.ViewThresh(), 1.5873015873015873e-6);
    // The accessors that need a viewport answer safely without one.
    ExpectV3(lone.CamPnt(), V3());
    ExpectV3(lone.RCSysC().K, V3(0, 0, 1));
}

TEST(EventViewport, LinkFollowsTheViewportsLife) {
    BEvent ev;
    auto a = std::make_unique<RecordVpt>();
    RecordVpt b;
    a->pixSize = 0.25;
    ev.ChangeViewport(*a);
    EXPECT_TRUE(ev.IsVpt(*a));
    EXPECT_FALSE(ev.IsVpt(b));
    EXPECT_EQ(ev.VptDC(), a.get());
    // Binding the same viewport again changes nothing.
    ev.ChangeViewport(*a);
    EXPECT_EQ(ev.VptDC(), a.get());
    // A copy shares the link.
    BEvent copy(ev);
    EXPECT_EQ(copy.VptDC(), a.get());
    // The viewport goes: both events fall back to the unset sizes.
    a.reset();
    EXPECT_FALSE(ev.IsVpt());
    EXPECT_FALSE(copy.IsVpt());
    EXPECT_DOUBLE_EQ(ev.ScrPixSizeUnits(), 1.0 / 6300.0);
    // Rebinding to another viewport works after that.
    ev.ChangeViewport(b);
    EXPECT_EQ(ev.VptDC(), &b);
}

TEST(EventViewport, WeakLinksToTheEventItself) {
    SSlave<BEvent> link;
    {
        BEvent ev;
        link = ev;
        EXPECT_EQ(link.Get(), &ev);
        // A copy has its own link; the old one does not follow it.
        BEvent copy(ev);
        EXPECT_EQ(link.Get(), &ev);
        SSlave<BEvent> toCopy(copy);
        EXPECT_EQ(toCopy.Get(), &copy);
    }
    EXPECT_TRUE(link.IsNull());
}

using EventSnapPossible = EventFixture;

TEST_F(EventSnapPossible, WithinTheThresholdOfTheCursor) {
    Mouse(0, V2(1, 1));
    EXPECT_TRUE(ev.IsGeomPntSnapPossible(V3(), V2(1, 1), 0));
    EXPECT_TRUE(ev.IsGeomPntSnapPossible(V3(), V2(4, 5), 5));
    EXPECT_FALSE(ev.IsGeomPntSnapPossible(V3(), V2(4, 5), 4.999));
    // The two-argument form projects the point first.
    EXPECT_TRUE(ev.IsGeomPntSnapPossible(V3(8, 10, -10), 5));
    EXPECT_FALSE(ev.IsGeomPntSnapPossible(V3(8, 10, -10), 4.9));
    // Without a constraint the depth is the camera distance.
    EXPECT_DOUBLE_EQ(ev.CalcDepthZ(V3(0, 0, 0)), 10);
}

TEST(EventUcsConstraint, PerspectiveKeepsPointsOnTheUcsPlane) {
    RecordVpt vpt;
    const Ray cam(V3(0, 0, 10), V3(0, 0, -1));
    vpt.SetView(e_PAxis_Persp, 1, kWorld, &cam);
    UcsEvent ev;
    ev.ChangeViewport(vpt);
    ev.axis = e_PAxis_Persp;
    ev.ucs = CS(V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 1), V3(0, 0, 2));
    const V2 near(0, 0);
    EXPECT_TRUE(ev.IsGeomPntSnapPossible(V3(0.1, 0, 2), near, 1));
    EXPECT_FALSE(ev.IsGeomPntSnapPossible(V3(0.1, 0, 2 + 1e-6), near, 1));
    // The cursor test still comes first.
    EXPECT_FALSE(ev.IsGeomPntSnapPossible(V3(0.1, 0, 2), V2(5, 5), 1));
    // The same in the parallel view.
    ev.axis = e_PAxis_3D;
    EXPECT_TRUE(ev.IsGeomPntSnapPossible(V3(3, 3, 2), near, 1));
    EXPECT_FALSE(ev.IsGeomPntSnapPossible(V3(3, 3, 2.001), near, 1));
    // The plane test is measured along a unit normal: a long K changes nothing.
    ev.axis = e_PAxis_Persp;
    ev.ucs.K = V3(0, 0, 1000);
    EXPECT_TRUE(ev.IsGeomPntSnapPossible(V3(0.1, 0, 2), near, 1));
    // Points held to a UCS have no depth.
    EXPECT_EQ(ev.CalcDepthZ(V3(0, 0, -50)), 0.0);
}

TEST(EventUcsConstraint, AxisViewRejectsAUcsSeenEdgeOn) {
    RecordVpt vpt;
    vpt.SetView(e_PAxis_Front, 1, kWorld);
    UcsEvent ev;
    ev.ChangeViewport(vpt);
    ev.axis = e_PAxis_Front;
    // The ground system (K = Y) is seen edge-on from the front.
    ev.ucs = CS(V3(1, 0, 0), V3(0, 0, 1), V3(0, 1, 0), V3());
    EXPECT_FALSE(ev.IsGeomPntSnapPossible(V3(), V2(), 1));
    EXPECT_FALSE(ev.IsGeomPntSnapPossible(V3(5, 0, 0), V2(), 1));
    // Seen from the top (K along Z), or at a slant, every point may snap.
    ev.ucs = kWorld;
    EXPECT_TRUE(ev.IsGeomPntSnapPossible(V3(0, 0, 7), V2(), 1));
    ev.ucs.K = V3(0, 1, 1);
    EXPECT_TRUE(ev.IsGeomPntSnapPossible(V3(0, 0, 7), V2(), 1));
}

using EventDrag = EventFixture;

TEST_F(EventDrag, MouseDownWithoutDragLeavesSinglePointState) {
    for (int mode : {e_MouseSelect_Single, e_MouseSelect_Box, e_MouseSelect_Lasso}) {
        SCOPED_TRACE(mode);
        ev.selMode = mode;
        Mouse(0, V2(2, 3));
        ASSERT_EQ(ev.lasso.Count(), 1);
        ExpectV2(ev.lasso[0], V2(2, 3));
        EXPECT_TRUE(ev.eventBoxVpt.set);
        ExpectV2(ev.eventBoxVpt.min, V2(2, 3));
        ExpectV2(ev.eventBoxVpt.max, V2(2, 3));
        EXPECT_TRUE(ev.eventBox.set);
        ExpectV3(ev.eventBox.min, V3(2, 3, 0));
        ExpectV3(ev.eventBox.max, V3(2, 3, 0));
        ExpectV2(ev.DownVpt(), V2(2, 3));
        ExpectV3(ev.DownRay().o, V3(2, 3, 0));
        ExpectV3(ev.DownRay().d, V3(0, 0, -1));
    }
}

TEST_F(EventDrag, BoxSpansDownPointAndCursor) {
    ev.selMode = e_MouseSelect_Box;
    Mouse(0, V2(1, 1));
    Mouse(2, V2(4, -2));
    ExpectV2(ev.EventBoxVpt().min, V2(1, -2));
    ExpectV2(ev.EventBoxVpt().max, V2(4, 1));
    ExpectV3(ev.EventBox().min, V3(1, -2, 0));
    ExpectV3(ev.EventBox().max, V3(4, 1, 0));
    // Only the down point and the cursor count, not the path between.
    Mouse(2, V2(2, 0));
    ExpectV2(ev.EventBoxVpt().min, V2(1, 0));
    ExpectV2(ev.EventBoxVpt().max, V2(2, 1));
    // Back at the down point: single-point boxes.
    Mouse(2, V2(1, 1));
    EXPECT_TRUE(ev.EventBoxVpt().set);
    ExpectV2(ev.EventBoxVpt().min, V2(1, 1));
    ExpectV2(ev.EventBoxVpt().max, V2(1, 1));
    ExpectV3(ev.EventBox().min, ev.EventBox().max);
    // A box drag leaves the lasso alone.
    EXPECT_EQ(ev.lasso.Count(), 1);
}

TEST_F(EventDrag, LassoKeepsEveryStep) {
    ev.selMode = e_MouseSelect_Lasso;
    Mouse(0, V2(0, 0));
    const int steps = 1500;
    for (int i = 1; i <= steps; ++i)
        Mouse(2, V2(std::cos(i * 0.01) * i, std::sin(i * 0.01)));
    ASSERT_EQ(ev.EventLassoVpt().Count(), steps + 1);
    // It grows 1024 points at a time.
    EXPECT_EQ(ev.lasso.Capacity(), 2048);
    ExpectV2(ev.lasso[0], V2(0, 0));
    ExpectV2(ev.lasso[1024], V2(std::cos(10.24) * 1024, std::sin(10.24)));
    ExpectV2(ev.lasso[steps], V2(std::cos(15.0) * 1500, std::sin(15.0)));
    // The boxes grow over the whole path.
    Box2<double> all;
    for (const V2& p : ev.lasso)
        all += p;
    ExpectV2(ev.eventBoxVpt.min, all.min);
    ExpectV2(ev.eventBoxVpt.max, all.max);
    ExpectV3(ev.eventBox.min, V3(all.min.x, all.min.y, 0));
    ExpectV3(ev.eventBox.max, V3(all.max.x, all.max.y, 0));
}

TEST_F(EventDrag, SingleModeDragAndOtherPhasesChangeNothing) {
    ev.selMode = e_MouseSelect_Single;
    Mouse(0, V2(1, 1));
    Mouse(2, V2(5, 5));
    ExpectV2(ev.eventBoxVpt.max, V2(1, 1));
    EXPECT_EQ(ev.lasso.Count(), 1);
    // Hover and unset phases leave the drag state alone.
    for (int phase : {3, -1, 9}) {
        ev.selMode = e_MouseSelect_Lasso;
        Mouse(phase, V2(7, 7));
        EXPECT_EQ(ev.lasso.Count(), 1);
        ExpectV2(ev.eventBoxVpt.max, V2(1, 1));
    }
}

TEST_F(EventDrag, ReleaseClearsTheDragState) {
    ev.selMode = e_MouseSelect_Lasso;
    Mouse(0, V2(1, 1));
    Mouse(2, V2(2, 2));
    Mouse(1, V2(2, 2));
    EXPECT_FALSE(ev.eventBox.set);
    EXPECT_FALSE(ev.eventBoxVpt.set);
    EXPECT_TRUE(ev.lasso.IsEmpty());
    // The down point stays for tools that read it after the release.
    ExpectV2(ev.downVpt, V2(1, 1));
}

TEST_F(EventDrag, CopyKeepsTheCursorButNotTheDrag) {
    ev.selMode = e_MouseSelect_Lasso;
    ev.keys = 3;
    Mouse(0, V2(1, 1));
    Mouse(2, V2(2, 3));
    BEvent copy(ev);
    EXPECT_EQ(copy.phase, 2);
    EXPECT_EQ(copy.keys, 3u);
    EXPECT_TRUE(copy.IsAdjustCloneKey());
    EXPECT_TRUE(copy.IsConstraintKey());
    EXPECT_EQ(copy.selMode, e_MouseSelect_Lasso);
    EXPECT_EQ(copy.axis, -1);
    EXPECT_EQ(copy.VptDC(), &vpt);
    ExpectV3(copy.eventRay.o, V3(2, 3, 0));
    ExpectV2(copy.eventVpt, V2(2, 3));
    ExpectV2(copy.downVpt, V2(1, 1));
    EXPECT_FALSE(copy.eventBox.set);
    EXPECT_FALSE(copy.eventBoxVpt.set);
    EXPECT_TRUE(copy.lasso.IsEmpty());
    ExpectV3(copy.downRay.o, V3());
}

TEST(EventKeys, BitsOfTheLastMouseDown) {
    BEvent ev;
    EXPECT_EQ(ev.phase, -1);
    EXPECT_EQ(ev.axis, -1);
    EXPECT_EQ(ev.selMode, 0);
    EXPECT_FALSE(ev.IsAdjustCloneKey());
    EXPECT_FALSE(ev.IsConstraintKey());
    EXPECT_FALSE(ev.eventBox.set);
    EXPECT_FALSE(ev.eventBoxVpt.set);
    ev.keys = 1;
    EXPECT_TRUE(ev.IsAdjustCloneKey());
    EXPECT_FALSE(ev.IsConstraintKey());
    ev.keys = 2;
    EXPECT_FALSE(ev.IsAdjustCloneKey());
    EXPECT_TRUE(ev.IsConstraintKey());
}

using EventHits = EventFixture;

// A view axis outside 0 to 7 (before the first down, or in a copy) projects
// nothing: no viewport point, no distance, nothing near the cursor.
TEST_F(EventHits, UnsetViewAxisProjectsNothing) {
    Mouse(0, V2(0, 0));
    for (int a : {-1, 8, 100}) {
        ev.axis = a;
        V2 out(7, 7);
        EXPECT_FALSE(ev.CalcPntVpt(out, V3(0, 0, 0)));
        ExpectV2(out, V2(7, 7));
        EXPECT_EQ(ev.CalcDistVpt(V3()), std::numeric_limits<double>::max());
        EXPECT_FALSE(ev.IsGeomPntSnapPossible(V3(), 1e9));
    }
}

// A single pick takes a sphere the event ray passes through, or whose point
// nearest the ray is within thresh of the cursor in the view; box and lasso
// drags take a box whose picture meets the swept viewport box.
TEST_F(EventHits, SpheresAndBoxesUnderTheCursorInPerspective) {
    Mouse(0, V2(0, 0));  // the ray from (0, 0, 0) down -z; camera at (0, 0, 10)
    Bubble3<double> b;
    b.cent = V3(3, 0, -5);
    b.SetRad(1);
    // The sphere's point nearest the ray, (2, 0, -5), is seen at x 4/3 / 0.5.
    EXPECT_TRUE(ev.IsIntersectInPersp(b, nullptr, 4.0 / 3 + 1e-9));
    EXPECT_FALSE(ev.IsIntersectInPersp(b, nullptr, 4.0 / 3 - 1e-9));
    EXPECT_FALSE(ev.IsIntersectInPersp(b, nullptr, 0));
    b.SetRad(3.5);
    EXPECT_TRUE(ev.IsIntersectInPersp(b, nullptr, 0));

    Box3<double> box;
    box.Set2Pnt(V3(2, 2, 0), V3(3, 3, 0));
    ev.selMode = e_MouseSelect_Box;
    EXPECT_FALSE(ev.IsIntersectInPersp(b, nullptr, 0));  // a drag needs the box
    Mouse(0, V2(0, 0));
    Mouse(2, V2(1, 1));
    EXPECT_FALSE(ev.IsIntersectInPersp(b, &box, 0.5));
    EXPECT_TRUE(ev.IsIntersectInPersp(b, &box, 1));
    Mouse(1, V2(1, 1));
    EXPECT_FALSE(ev.IsIntersectInPersp(b, &box, 100));
}

// In an axis view, on the view's two world axes: a single pick holds the
// cursor within thresh of the box; a box drag overlaps the swept world box.
TEST_F(EventHits, BoxesInAnAxisView) {
    View(e_PAxis_Top, 0.5, kWorld);  // x and z
    ev.phase = 0;
    ev.eventRay = Ray(V3(0, 5, 0), V3(0, 1, 0));
    ev.eventVpt = V2(0, 0);
    ev.RefreshdSystem();
    Box3<double> box;
    box.Set2Pnt(V3(1, -100, -1), V3(2, 100, 1));
    EXPECT_TRUE(ev.IsIntersectInOrtho(box, 1));
    EXPECT_FALSE(ev.IsIntersectInOrtho(box, 0.999));
    Box2<double> flat;
    flat.Set2Pnt(V2(1, -1), V2(2, 1));
    EXPECT_TRUE(ev.IsIntersectBox2D(flat, 1));
    EXPECT_FALSE(ev.IsIntersectBox2D(flat, 0.999));
    ev.selMode = e_MouseSelect_Box;
    ev.phase = 2;
    ev.eventRay = Ray(V3(0.9, 5, 0.5), V3(0, 1, 0));
    ev.RefreshdSystem();
    EXPECT_FALSE(ev.IsIntersectInOrtho(box, 100));  // no margin in a drag
    ev.eventRay = Ray(V3(1, 5, 0.5), V3(0, 1, 0));
    ev.RefreshdSystem();
    EXPECT_TRUE(ev.IsIntersectInOrtho(box, 0));
}

using EventCandidates = EventFixture;

TEST_F(EventCandidates, GeomEventPickCarriesPositionDistanceAndDepth) {
    Mouse(0, V2(1, 1));
    auto* pick = new ESurPick<double>(4, 0, 2, -1, 0.25);
    const V3 second(0, 1, 0);
    std::unique_ptr<GeomEventPick<double>> a(
        ev.CalcGeomEventPick(pick, f_SnapMask_SurfEdg, V3(8, 10, -10), &second));
    EXPECT_EQ(a->mask, f_SnapMask_SurfEdg);
    ExpectV3(a->p, V3(8, 10, -10));
    ExpectV3(a->second, second);
    EXPECT_DOUBLE_EQ(a->dist, 5);
    EXPECT_DOUBLE_EQ(a->depth, std::sqrt(64.0 + 100.0 + 400.0));
    EXPECT_TRUE(a->IsGPick());
    EXPECT_EQ(a->GPick(), pick);

    // No second point: zero. No pick: a candidate without geometry.
    std::unique_ptr<GeomEventPick<double>> b(
        ev.CalcGeomEventPick(nullptr, f_SnapMask_Pivot, V3(1, 1, 0), nullptr));
    ExpectV3(b->second, V3());
    EXPECT_DOUBLE_EQ(b->dist, 0);
    EXPECT_DOUBLE_EQ(b->depth, std::sqrt(102.0));
    EXPECT_FALSE(b->IsGPick());
    EXPECT_EQ(b->GPick(), nullptr);
}

}  // namespace

}  // namespace EventTest
