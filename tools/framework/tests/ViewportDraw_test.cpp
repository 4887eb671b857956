// The viewport's drawings: circles, spheres and boxes, axes and systems,
// angles, distances and notes, lines through the reference plane, pixel
// segments extended to the window's border, model geometry, collision bodies
// and the event's drag outlines.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "geometry/curve/segments/BSplineSegment.h"
#include "geometry/curve/CurPick.h"
#include "geometry/curve/segments/LineSegment.h"
#include "geometry/loops/Curs.h"
#include "geometry/mesh/pol/Pol.h"
#include "geometry/mesh/tests/MeshTestUtil.h"
#include "geometry/polys/ShpInst.h"
#include "objects/gobj/GObj.h"
#include "objects/gobj/GObjGeom.h"
#include "objects/gobj/tests/GObjPickScene.h"
#include "options/GlobalOpt.h"
#include "tools/framework/BEvent.h"
#include "tools/framework/RecordVpt.h"
#include "tools/framework/tests/FrameworkTestUtil.h"
#include "view/ESurPick.h"
#include "view/PolPick.h"

namespace ViewportDrawTest {

namespace {

using V2 = Vec2<double>;
using V3 = Vec3<double>;
using CS = CSys<double>;
using fwtest::ExpectV2;
using fwtest::ExpectV3;
using fwtest::kWorld;
using Texts = std::vector<std::string>;

// A top view (X right, Z up) of pixel size 0.5 centred at the origin.
void TopView(RecordVpt& v) {
    v.SetView(e_PAxis_Top, 0.5, CS(V3(1, 0, 0), V3(0, 0, 1), V3(0, 1, 0), V3()));
}

}  // namespace

// n segments a quarter (at least one) by repeated addition of the step; with
// 32 the sum falls a rounding short of a whole turn and a tiny closing line
// follows.
TEST(ViewportCircles, SegmentsPerQuarter) {
    struct Case {
        int n;
        size_t lines;
    };
    for (const Case& c : {Case{0, 4}, Case{1, 4}, Case{-3, 4}, Case{2, 8}, Case{8, 32}, Case{32, 129}}) {
        SCOPED_TRACE(c.n);
        RecordVpt v;
        const CS cs(V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 1), V3(10, 0, 0));
        v.DRAW_CIRC(cs, 2, c.n, e_Col(5));
        const auto lines = v.Of(e_VptPrim::Line);
        ASSERT_EQ(lines.size(), c.lines);
        ExpectV3(lines.front().a, V3(10, 2, 0));
        ExpectV3(lines.back().b, V3(10, 2, 0));
        for (const VptPrim& l : lines) {
            EXPECT_NEAR((l.a - cs.O).Length(), 2, 1e-12);
            EXPECT_EQ(l.col, 5);
        }
        // Clockwise seen from +z: the second point lies towards +x.
        EXPECT_GT(lines.front().b.x, 10);
    }
    // A sphere is three such circles, the last two through the pole (0, 0, r).
    RecordVpt v;
    v.DRAW_SPH(kWorld, 1, 1, e_Col(1));
    const auto lines = v.Of(e_VptPrim::Line);
    ASSERT_EQ(lines.size(), 12u);
    ExpectV3(lines[4].a, V3(0, 0, 1));
    ExpectV3(lines[4].b, V3(1, 0, 0));
    ExpectV3(lines[8].b, V3(0, 1, 0));
    v.Clear();
    Bubble3<double> bub;
    bub.cent = V3(1, 2, 3);
    bub.SetRad(0.5);
    v.DRAW_BUB(bub, e_Col(1));
    EXPECT_EQ(v.CountOf(e_VptPrim::Line), 3u * 129u);
}

// The bottom and top rectangles of a box in a system; a flat box draws one
// rectangle twice.
TEST(ViewportBoxes, TwoRectanglesNoUprights) {
    RecordVpt v;
    const CS cs(V3(0, 1, 0), V3(-1, 0, 0), V3(0, 0, 1), V3(5, 0, 0));
    Box3<double> box;
    box.Set2Pnt(V3(0, 0, 1), V3(2, 1, 1));
    v.DRAW_BOX(cs, box, e_Col(3));
    const auto lines = v.Of(e_VptPrim::Line);
    ASSERT_EQ(lines.size(), 8u);
    ExpectV3(lines[0].a, V3(5, 0, 1));
    ExpectV3(lines[0].b, V3(5, 2, 1));
    for (int k = 0; k < 4; ++k) {
        ExpectV3(lines[k].a, lines[k + 4].a);
        ExpectV3(lines[k].b, lines[k + 4].b);
    }
    // Markers at the 8 corners and the bottom rectangle.
    v.Clear();
    box.Set2Pnt(V3(0, 0, 0), V3(1, 1, 1));
    v.DRAW_CSYS_BOXCS(kWorld, box, e_Col(2));
    EXPECT_EQ(v.CountOf(e_VptPrim::Pnt), 8u);
    const auto bottom = v.Of(e_VptPrim::Line);
    ASSERT_EQ(bottom.size(), 4u);
    for (const VptPrim& l : bottom)
        EXPECT_EQ(l.a.z + l.b.z, 0);
}

// The angle between the legs in degrees, "%.2f"; a straight angle puts the
// middle arc points on the vertex.
TEST(ViewportAngles, ArcAndDegrees) {
    RecordVpt v;
    v.DRAW_ANGLE(V3(5, 0, 0), V3(0, 0, 0), V3(0, 10, 0), e_Col(6));
    EXPECT_EQ(v.Texts(), Texts{"90.00"});
    const auto arc = v.Of(e_VptPrim::Line);
    ASSERT_EQ(arc.size(), 8u);
    // Radius: the shorter leg over 2.5.
    ExpectV3(arc.front().a, V3(2, 0, 0));
    ExpectV3(arc.back().b, V3(0, 2, 0));
    for (const VptPrim& l : arc)
        EXPECT_NEAR(l.b.Length(), 2, 1e-12);
    ExpectV3(v.Of(e_VptPrim::Text)[0].a, V3(std::sqrt(0.5), std::sqrt(0.5), 0) * (2 / 1.75));
    v.Clear();
    v.DRAW_ANGLE(V3(-1, 0, 0), V3(0, 0, 0), V3(4, 0, 0), e_Col(6));
    EXPECT_EQ(v.Texts(), Texts{"180.00"});
    ExpectV3(v.Of(e_VptPrim::Line)[3].b, V3());
    ExpectV3(v.Of(e_VptPrim::Line)[4].a, V3());
}

// The length at the middle (moved 25 pixels away from a reference point);
// nothing for a length below 1e-10, nor in an axis view for points closer
// than 1e-5 in the view plane, however far apart in depth.
TEST(ViewportDistances, LabelsAndTheirGuards) {
    RecordVpt v;
    TopView(v);
    const std::string two = v.CalcDimStr(2);
    DynamicString<char> expect;
    expect.SetString("");
    AddGlobalDistText(expect, 2);
    EXPECT_EQ(two, expect.GetString());
    EXPECT_FALSE(two.empty());

    EXPECT_TRUE(v.DRAW_DISTANCE_leg(V3(0, 0, 0), V3(2, 0, 0), nullptr));
    auto texts = v.Of(e_VptPrim::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, two);
    EXPECT_EQ(texts[0].col, 3);
    ExpectV3(texts[0].a, V3(1, 0, 0));
    v.Clear();
    const V3 r(1, 0, 3);
    EXPECT_TRUE(v.DRAW_DISTANCE_leg(V3(0, 0, 0), V3(2, 0, 0), &r));
    ExpectV3(v.Of(e_VptPrim::Text)[0].a, V3(1, 0, -12.5));
    v.Clear();
    EXPECT_FALSE(v.DRAW_DISTANCE_leg(V3(0, 0, 0), V3(1e-6, 50, 0), nullptr));
    EXPECT_FALSE(v.DRAW_DISTANCE_leg(V3(1, 1, 1), V3(1, 1, 1), nullptr));
    EXPECT_TRUE(v.prims.empty());
    // In perspective only the length counts.
    RecordVpt p;
    EXPECT_TRUE(p.DRAW_DISTANCE_leg(V3(0, 0, 0), V3(0, 0, 1e-6), nullptr));
    EXPECT_FALSE(p.DRAW_DISTANCE_leg(V3(0, 0, 0), V3(0, 0, 1e-11), nullptr));
    p.Clear();
    p.DRAW_DISTANCE_leg(V3(4, 5, 0), 2);
    EXPECT_EQ(p.Texts(), Texts{two});
}

// Pixel segments grow to the window's border: which 1 the start backwards,
// 2 the end forwards; nothing without a pixel box or a segment.
TEST(ViewportAxes, PixelSegmentsToTheBorder) {
    RecordVpt v;
    V2 a(10, 20), b(30, 20);
    EXPECT_FALSE(v.CalcAxisLimitPix(a, b, 3));
    v.boxPix.Set2Pnt(V2(0, 0), V2(400, 300));
    struct Case {
        V2 a, b;
        int which;
        V2 wantA, wantB;
    };
    const Case cases[] = {
        {V2(10, 20), V2(30, 20), 3, V2(0, 20), V2(400, 20)},
        {V2(10, 20), V2(30, 20), 1, V2(0, 20), V2(30, 20)},
        {V2(10, 20), V2(30, 20), 2, V2(10, 20), V2(400, 20)},
        {V2(30, 20), V2(10, 20), 3, V2(400, 20), V2(0, 20)},
        {V2(100, 100), V2(110, 110), 3, V2(0, 0), V2(300, 300)},
        {V2(5, 5), V2(5, 5), 3, V2(5, 5), V2(5, 5)},
    };
    for (const Case& c : cases) {
        V2 pa = c.a, pb = c.b;
        v.CalcAxisLimitPix(pa, pb, c.which);
        ExpectV2(pa, c.wantA);
        ExpectV2(pb, c.wantB);
    }
    // The viewport's axis is a world line 1000 pixels past both points, the
    // half axis past the second only; the dashed axis a pixel line to the
    // border.
    TopView(v);
    v.Clear();
    v.DRAW_AXIS(V3(0, 0, 0), V3(2, 0, 0), e_Col(1));
    v.DRAW_HAXIS(V3(0, 0, 0), V3(2, 0, 0), e_Col(1));
    v.DRAW_RULER(V3(1, 0, 0), V3(0, 0, 1), 4, e_Col(1));
    auto lines = v.Of(e_VptPrim::Line);
    ASSERT_EQ(lines.size(), 3u);
    ExpectV3(lines[0].a, V3(-500, 0, 0));
    ExpectV3(lines[0].b, V3(502, 0, 0));
    ExpectV3(lines[1].a, V3(0, 0, 0));
    ExpectV3(lines[1].b, V3(502, 0, 0));
    ExpectV3(lines[2].a, V3(1, 0, 2));
    ExpectV3(lines[2].b, V3(1, 0, -2));
    v.DRAW_AXIS_DASH(V3(0, 0, 0), V3(2, 0, 0), 6, 3, e_Col(2));
    const auto dash = v.Of(e_VptPrim::LineDashPix);
    ASSERT_EQ(dash.size(), 1u);
    EXPECT_EQ(dash[0].spacing, 6);
    EXPECT_EQ(dash[0].gap, 3);
}

// A system's axes in the view's colours: three in the 3-D views, the two an
// axis view shows (with the view's signs) otherwise; letters and arrows of
// the plane axes; the UCS's letters and axes.
TEST(ViewportSystems, AxesLettersAndArrows) {
    RecordVpt v;
    v.pixSize = 0.1;
    const CS cs(V3(2, 0, 0), V3(0, 3, 0), V3(0, 0, 4), V3(1, 1, 1));
    v.DRAW_CSYS(cs, e_PAxis_Persp, e_Col(-1), 10);
    auto lines = v.Of(e_VptPrim::Line);
    ASSERT_EQ(lines.size(), 3u);
    ExpectV3(lines[0].b, V3(2, 1, 1));
    ExpectV3(lines[2].b, V3(1, 1, 2));
    EXPECT_EQ(lines[0].col, 7);
    EXPECT_EQ(lines[1].col, 3);
    EXPECT_EQ(lines[2].col, 10);
    v.Clear();
    v.DRAW_CSYS(cs, e_PAxis_Front, e_Col(-1), 10);  // -X right, Y up
    lines = v.Of(e_VptPrim::Line);
    ASSERT_EQ(lines.size(), 2u);
    ExpectV3(lines[0].b, V3(0, 1, 1));
    EXPECT_EQ(lines[0].col, 7);
    ExpectV3(lines[1].b, V3(1, 2, 1));
    EXPECT_EQ(lines[1].col, 3);
    v.Clear();
    v.DRAW_CSYS(cs, e_PAxis_Top, e_Col(4), 10);  // X right, Z (K) up
    lines = v.Of(e_VptPrim::Line);
    ASSERT_EQ(lines.size(), 2u);
    ExpectV3(lines[1].b, V3(1, 1, 2));
    EXPECT_EQ(lines[1].col, 4);
    v.Clear();
    v.DRAW_CSYS(cs, -1, e_Col(4), 10);
    EXPECT_TRUE(v.prims.empty());

    v.DRAW_CSYS_XY(cs, e_Col(5), 10);
    EXPECT_EQ(v.Texts(), (Texts{"x", "y"}));
    ExpectV3(v.Of(e_VptPrim::Text)[0].a, V3(2.6, 1, 1));
    // Two arrows of shaft and head: four lines each.
    EXPECT_EQ(v.CountOf(e_VptPrim::Line), 8u);
    v.Clear();
    v.DRAW_UCS(cs, e_Col(5), 10);
    EXPECT_EQ(v.Texts(), (Texts{"x", "y"}));
    EXPECT_EQ(v.CountOf(e_VptPrim::Line), 2u);
}

// Lines and text through the reference plane; integers and comments; crosses
// along a system's unit axes; notes under a box's picture.
TEST(ViewportLabels, ReferencePlaneLinesTextAndNotes) {
    RecordVpt v;
    TopView(v);
    v.DRAW_LINE_VPT(V2(1, 2), V2(3, 4), e_Col(1));
    ExpectV3(v.prims[0].a, V3(1, 0, 2));
    ExpectV3(v.prims[0].b, V3(3, 0, 4));
    v.DRAW_LINE_DASH_VPT(V2(1, 2), V2(3, 4), 8, 4, e_Col(1));
    ExpectV2(v.prims[1].pa, V2(2, 4));
    ExpectV2(v.prims[1].pb, V2(6, 8));
    v.DRAW_TEXT_VPT(V2(1, 2), "t", e_Col(1), e_Cage9(4));
    ExpectV3(v.prims[2].a, V3(1, 0, 2));
    v.DRAW_INT(V3(1, 1, 1), -2147483647 - 1, e_Col(1));
    EXPECT_EQ(v.prims[3].text, "-2147483648");
    v.DRAW_COMMENT_NORM(V3(0, 0, 0), V3(1, 0, 0), 2, 10, "c", e_Col(1));
    ExpectV3(v.prims[4].a, V3(10, 0, 0));
    v.Clear();
    v.DRAW_CROSS(V3(1, 1, 1), 4, CS(V3(3, 0, 0), V3(0, 0, 2), V3(), V3()), e_Col(2));
    auto lines = v.Of(e_VptPrim::Line);
    ASSERT_EQ(lines.size(), 2u);
    ExpectV3(lines[0].a, V3(-1, 1, 1));
    ExpectV3(lines[1].b, V3(1, 1, 3));
    v.Clear();
    Box3<double> box;
    box.Set2Pnt(V3(-1, 0, -1), V3(1, 5, 1));
    v.DRAW_OBJ_NOTE(box, "note", e_Col(3));
    const auto notes = v.Of(e_VptPrim::TextPix);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].anchor, 4);
    EXPECT_EQ(notes[0].col, 4);
    // The box's picture grows by 4 pixels (2 units); 30 below its bottom.
    ExpectV2(notes[0].pa, V2(0, (-1 - 2 - 30) / 0.5));
}

// Segments by their display points, picked segment ends, polygon edges and
// outlines.
TEST(ViewportGeometry, SegmentsEndsAndPolygons) {
    RecordVpt v;
    v.nurbsDiv = 4;
    Curs curs;
    const int c = curs.AddLine(V3(0, 0, 0), V3(4, 0, 0), 0, 0);
    ASSERT_EQ(c, 0);
    DynamicArray<V3> ctrl;
    for (const V3& p : {V3(4, 0, 0), V3(5, 1, 0), V3(6, -1, 0), V3(8, 0, 0)})
        ctrl.Add(p, 4);
    auto* cubic = new BSplineSegment<double>(ctrl, e_p(3), false);
    const Cur* line = curs.CurAt(0);
    ASSERT_NE(line, nullptr);
    v.DRAW_NSEG(*line->SegAt(0), e_Col(1));
    EXPECT_EQ(v.CountOf(e_VptPrim::Line), 1u);
    v.Clear();
    v.DRAW_NSEG(*cubic, e_Col(1));
    EXPECT_EQ(v.CountOf(e_VptPrim::Line), 4u);  // one span, 4 divisions
    v.Clear();
    v.DRAW_NSEG(*cubic, cubic->StartT(), cubic->MidT(), e_Col(1));
    EXPECT_GE(v.CountOf(e_VptPrim::Line), 1u);
    ExpectV3(v.prims.front().a, V3(4, 0, 0));
    delete cubic;

    // The picked end of a two-point segment: markers and the chord.
    v.Clear();
    v.DRAW_NSEGEND(curs, CurPick<double>(0, 0, 1, CurPick<double>::kUnsetT), e_Col(2));
    ASSERT_EQ(v.CountOf(e_VptPrim::Pnt), 2u);
    ExpectV3(v.prims[0].a, V3(4, 0, 0));
    v.Clear();
    v.DRAW_NSEGEND(curs, CurPick<double>(5, 0, 1, 0.5), e_Col(2));
    v.DRAW_NSEGEND(curs, CurPick<double>(0, 3, 1, 0.5), e_Col(2));
    EXPECT_TRUE(v.prims.empty());

    Points<double> pts;
    for (const V3& p : {V3(0, 0, 0), V3(1, 0, 0), V3(0, 1, 0)})
        pts.AddPoint(p, 4);
    const int idx[] = {0, 1, 2};
    Pol tri(pts, idx, 3);
    v.DRAW_POLEDG(tri, 2, e_Col(1));
    ASSERT_EQ(v.prims.size(), 1u);
    ExpectV3(v.prims[0].a, V3(0, 1, 0));
    ExpectV3(v.prims[0].b, V3(0, 0, 0));
    v.DRAW_POLEDG(tri, 3, e_Col(1));
    v.DRAW_POLEDG(tri, -1, e_Col(1));
    EXPECT_EQ(v.prims.size(), 1u);
    v.Clear();
    v.DRAW_POLYGON(tri, CS(V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 1), V3(0, 0, 5)), e_Col(1));
    const auto ring = v.Of(e_VptPrim::Line);
    ASSERT_EQ(ring.size(), 3u);
    ExpectV3(ring[0].a, V3(0, 0, 5));
    ExpectV3(ring[2].b, V3(0, 0, 5));
}

// The edge a pick names on an object: a curve's segment, a polygon's edge, a
// surface loop's edge; nothing for a whole item or what the object lacks.
TEST(ViewportGeometry, PickedEdgesOfAnObject) {
    meshtest::NoElems elems;
    GObj obj{elems};
    RecordVpt v;
    v.nurbsDiv = 4;
    const CurPick<double> curEdg(0, 1, -1, CurPick<double>::kUnsetT);
    v.DRAW_PICKSEG(obj, curEdg, e_Col(3));  // no geometry read yet
    EXPECT_TRUE(v.prims.empty());
    ASSERT_TRUE(obj.AllocObjectTopo(false));
    ASSERT_NO_FATAL_FAILURE(gobjtest::AddPickScene(*obj.Geom()));
    const GObjGeom& g = *obj.Geom();
    struct Case {
        const char* name;
        const GeomPick<double>* pick;
        V3 a, b;  // first line's start, last line's end
    };
    const PolPick<double> polEdg(0, 0, 2, -1, 0.5);
    const ESurPick<double> surfEdg(0, 0, 0, -1, 0.5);
    const BaseSeg<double>& s0 = *(*g.polys.surfs[0])[0][0];
    V3 s0a, s0b;
    s0.CalcPnt(s0a, s0.StartT());
    s0.CalcPnt(s0b, s0.EndT());
    const Case hits[] = {{"curve segment", &curEdg, V3(1, 0, 0), V3(1, 2, 0)},
                         {"polygon edge", &polEdg, V3(3, 2, 1), V3(0, 2, 1)},
                         {"surface edge", &surfEdg, s0a, s0b}};
    for (const Case& k : hits) {
        SCOPED_TRACE(k.name);
        v.Clear();
        v.DRAW_PICKSEG(obj, *k.pick, e_Col(3));
        const auto lines = v.Of(e_VptPrim::Line);
        ASSERT_FALSE(lines.empty());
        ExpectV3(lines.front().a, k.a, 1e-12);
        ExpectV3(lines.back().b, k.b, 1e-12);
        for (const auto& l : lines)
            EXPECT_EQ(l.col, 3);
    }
    const CurPick<double> wholeCur(0, -1, -1, CurPick<double>::kUnsetT), noCur(1, 0, -1, 0.5);
    const PolPick<double> noPol(2, 0, 0, -1, 0.5), noPolEdg(0, 0, 4, -1, 0.5);
    const ESurPick<double> noLoop(0, 1, 0, -1, 0.5);
    v.Clear();
    for (const GeomPick<double>* p :
         std::initializer_list<const GeomPick<double>*>{&wholeCur, &noCur, &noPol, &noPolEdg, &noLoop})
        v.DRAW_PICKSEG(obj, *p, e_Col(3));
    EXPECT_TRUE(v.prims.empty());
}

// The collision body of an instance by its kind: sphere, box (scaled about
// its centre), cylinder (bottom and top circles), or nothing.
TEST(ViewportGeometry, InstanceCollisionBodies) {
    ShpInst inst(CS(V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 1), V3(10, 0, 0)));
    inst.size = V3(2, 4, 6);
    inst.collScale = 0.5;
    V3 bub, cyl;
    inst.CalcBubCent(bub);
    inst.CalcCylCentDown(cyl);
    ExpectV3(bub, V3(11, 2, 3));
    ExpectV3(cyl, V3(11, 2, 0));
    RecordVpt v;
    inst.coll = 1;
    v.DRAW_INST_COL(inst, e_Col(1));
    EXPECT_EQ(v.CountOf(e_VptPrim::Line), 3u * 32u);
    for (const VptPrim& l : v.prims)
        EXPECT_NEAR((l.a - bub).Length(), inst.size.Length() * 0.25, 1e-12);
    v.Clear();
    inst.coll = 2;
    v.DRAW_INST_COL(inst, e_Col(1));
    ASSERT_EQ(v.CountOf(e_VptPrim::Line), 8u);
    ExpectV3(v.prims[0].a, V3(10.5, 1, 1.5));
    ExpectV3(v.prims[6].a, V3(11.5, 3, 4.5));
    v.Clear();
    inst.coll = 3;
    v.DRAW_INST_COL(inst, e_Col(1));
    const auto lines = v.Of(e_VptPrim::Line);
    ASSERT_EQ(lines.size(), 64u);
    const double r = std::sqrt(4.0 + 16.0) * 0.25;
    ExpectV3(lines[0].a, cyl + V3(0, r, 0));
    ExpectV3(lines[32].a, cyl + V3(0, r, 6));
    v.Clear();
    inst.coll = 0;
    v.DRAW_INST_COL(inst, e_Col(1));
    EXPECT_TRUE(v.prims.empty());
}

// The drag outlines in a drag of the event's own view: the box's four
// dashed sides, or the lasso's path closed by a dashed line; none at a
// press, in single mode or in a viewport of another view.
TEST(EventDrawing, BoxAndLassoOutlines) {
    RecordVpt v;
    const BRay3<double> cam(V3(0, 0, 10), V3(0, 0, -1));
    v.SetView(e_PAxis_Persp, 1, kWorld, &cam);
    BEvent ev;
    ev.ChangeViewport(v);
    ev.axis = e_PAxis_Persp;
    auto mouse = [&](int phase, const V2& at) {
        ev.phase = phase;
        ev.eventVpt = at;
        ev.eventRay = BRay3<double>(V3(at.x, at.y, 0), V3(0, 0, -1));
        ev.RefreshdSystem();
    };
    ev.selMode = e_MouseSelect_Box;
    mouse(0, V2(1, 1));
    ev.Draw(v, false);
    EXPECT_TRUE(v.prims.empty());
    mouse(2, V2(4, 3));
    ev.Draw(v, false);
    const auto dash = v.Of(e_VptPrim::LineDashPix);
    ASSERT_EQ(dash.size(), 4u);
    for (const VptPrim& d : dash) {
        EXPECT_EQ(d.spacing, 8);
        EXPECT_EQ(d.gap, 4);
        EXPECT_EQ(d.col, 1);
    }
    ExpectV2(dash[0].pa, V2(1, 1));
    ExpectV2(dash[0].pb, V2(1, 3));
    ExpectV2(dash[3].pa, V2(4, 3));
    ExpectV2(dash[3].pb, V2(4, 1));

    v.Clear();
    ev.selMode = e_MouseSelect_Lasso;
    mouse(0, V2(0, 0));
    mouse(2, V2(1, 0));
    mouse(2, V2(1, 1));
    ev.Draw(v, false);
    EXPECT_EQ(v.CountOf(e_VptPrim::Line), 2u);
    ASSERT_EQ(v.CountOf(e_VptPrim::LineDashPix), 1u);
    ExpectV2(v.Of(e_VptPrim::LineDashPix)[0].pb, V2(1, 1));

    v.Clear();
    ev.selMode = e_MouseSelect_Single;
    ev.Draw(v, false);
    RecordVpt other;
    other.SetView(e_PAxis_Top, 1, kWorld);
    ev.selMode = e_MouseSelect_Box;
    ev.Draw(other, false);
    EXPECT_TRUE(v.prims.empty());
    EXPECT_TRUE(other.prims.empty());
}

}  // namespace ViewportDrawTest
