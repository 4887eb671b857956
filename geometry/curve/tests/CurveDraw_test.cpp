// Drawing segments and curves into a recording viewport, and the line export.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "geometry/curve/segments/BSplineSegment.h"
#include "geometry/curve/segments/LineSegment.h"
#include "geometry/curve/NurbsCurve.h"
#include "geometry/curve/segments/SegDraw.h"
#include "geometry/curve/segments/tests/SegTestUtil.h"
#include "tools/framework/RecordVpt.h"

namespace CurveDrawTest {

namespace {

using V3 = Vec3<double>;
using BSeg = BSplineSegment<double>;
using LSeg = LineSegment<double>;
using Seg = BaseSeg<double>;
using segtest::ExpectNear;
using segtest::MakeKnot;

// Dots carry no brush of their own and are recorded with brush 0, so a nonzero kBrush in a
// recorded primitive shows that the brush argument was passed through.
const e_Col kCol = e_Col(5);
const e_BrushSize kBrush = e_BrushSize(3);

// Open clamped cubic over 0,0,0,0,0.5,1,1,1,1 (5 control points).
BSeg* OpenCubic5() {
    // Five control points of degree 3 need 5 + 3 + 1 = 9 knots; the inner knot 0.5 makes two
    // spans. The control x values 0, 2, 5, 8, 10 rise, so x rises along the curve as well, which
    // several tests use to order or bound points. The result is a bare pointer that the caller
    // must put into a unique_ptr or a curve.
    return segtest::MakeSeg<BSeg>({{0, 0, 0}, {2, 4, 0}, {5, 5, 0}, {8, 4, 0}, {10, 0, 0}},
                                  MakeKnot(3, {0, 0, 0, 0, 0.5, 1, 1, 1, 1}));
}

// Closed uniform cubic on four true points (the first three repeated):
// knots 0 .. 10, valid range [3, 7].
BSeg* ClosedCubic4() {
    const std::vector<V3> tp = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
    std::vector<V3> pts = tp;
    // Repeating the first degree = 3 points makes the last span run into the first: 4 + 3 = 7
    // control points, and 7 + 3 + 1 = 11 knots.
    for (int i = 0; i < 3; ++i)
        pts.push_back(tp[size_t(i)]);
    return segtest::MakeSeg<BSeg>(pts, MakeKnot(3, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

// An open clamped cubic whose ends name one point: the curve made of it
// alone is closed.
BSeg* LockedCubic() {
    BSeg* s = segtest::MakeSeg<BSeg>({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {0, 0, 0}},
                                     MakeKnot(3, {0, 0, 0, 0, 0.5, 1, 1, 1, 1}));
    // The last reference gets the same coordinates as control point 0. ExportCountsMatchTheExport
    // asserts what follows from it: IsLocked() holds while the segment's own closed flag stays
    // false.
    s->PM(4).AllocCpPnt(V3(0, 0, 0), 10);
    return s;
}

// A straight cubic along x from 0 to 10.
BSeg* StraightCubic() {
    // At t = 0.5 the point is (0 + 3*3 + 3*7 + 10) / 8 = 5, the middle of the chord, so a label
    // placed there can be compared directly with that of a line from 0 to 10.
    return segtest::MakeSeg<BSeg>({{0, 0, 0}, {3, 0, 0}, {7, 0, 0}, {10, 0, 0}},
                                  MakeKnot(3, {0, 0, 0, 0, 1, 1, 1, 1}));
}

// The world texts drawn, in order.
std::vector<std::string> Texts(const RecordVpt& vpt) {
    std::vector<std::string> out;
    for (const VptPrim& p : vpt.Of(e_VptPrim::Text))
        out.push_back(p.text);
    return out;
}

double DistToSeg(const Seg& s, const V3& p) {
    double best = std::numeric_limits<double>::max();
    for (int i = 0; i <= 20000; ++i) {
        V3 q;
        s.CalcPnt(q, s.StartT() + (s.EndT() - s.StartT()) * i / 20000.0);
        best = std::min(best, q.Dist(p));
    }
    return best;
}

// ---- segments

TEST(SegDraw, StraightDotsKeepTheirSpacingAndNeverFallBelowTwo) {
    struct Case {
        double len;
        int spacing;
        int dots;
    };
    // The expected count is the length over the spacing, rounded down, with a floor of two: 12 / 5
    // = 2.4 gives 2, 15 / 5 gives 3, and 1 / 5 = 0.2 is lifted to 2.
    for (const Case& c : {Case{10, 5, 2}, Case{100, 5, 20}, Case{12, 5, 2}, Case{15, 5, 3}, Case{1, 5, 2}}) {
        SCOPED_TRACE(c.len);
        RecordVpt vpt;
        LSeg s(V3(0, 0, 0), V3(c.len, 0, 0));
        s.DrawDots(vpt, c.spacing, e_DashDot(0), kCol);
        const auto dots = vpt.Of(e_VptPrim::Pnt);
        ASSERT_EQ(int(dots.size()), c.dots);
        for (int i = 0; i < c.dots; ++i) {
            // The line is split into as many equal parts as there are dots, and each dot sits at
            // the start of its part. The end point gets none: length 100 with 20 dots ends at 95.
            // For length 12 the real gap is 6, not 5.
            ExpectNear(dots[size_t(i)].a, V3(c.len * i / c.dots, 0, 0), 1e-12);
            EXPECT_EQ(dots[size_t(i)].brush, 0);
            EXPECT_EQ(dots[size_t(i)].col, kCol);
        }
    }
}

TEST(SegDraw, StraightDotsOverARangeSpanTheRange) {
    RecordVpt vpt;
    LSeg s(V3(0, 0, 0), V3(100, 0, 0));
    // The range covers 50 of the 100 units, so spacing 10 gives five dots at 25, 35, 45, 55 and
    // 65. The range's end at 75 is left out, as the end of a whole line is.
    const Range<double> r(0.25, 0.75);
    s.DrawDots(vpt, 10, e_DashDot(0), kCol, &r);
    const auto dots = vpt.Of(e_VptPrim::Pnt);
    ASSERT_EQ(dots.size(), 5u);
    ExpectNear(dots.front().a, V3(25, 0, 0), 1e-12);
    ExpectNear(dots.back().a, V3(65, 0, 0), 1e-12);
}

TEST(SegDraw, CurvedDotsLieOnTheCurveAtMostOneSpacingApart) {
    RecordVpt vpt;
    vpt.pixSize = 0.01;
    std::unique_ptr<BSeg> s(OpenCubic5());
    s->DrawDots(vpt, 20, e_DashDot(0), kCol);  // 0.2 units apart
    auto dots = vpt.Of(e_VptPrim::Pnt);
    ASSERT_GT(dots.size(), 40u);
    for (const VptPrim& d : dots)
        EXPECT_LT(DistToSeg(*s, d.a), 1e-2);
    // x grows along this curve: neighbours in x are neighbours on it.
    std::vector<VptPrim> sorted = dots;
    // Dots come from bisection, not in order along the curve, so they must be sorted before
    // neighbours can be measured.
    std::sort(sorted.begin(), sorted.end(), [](const VptPrim& a, const VptPrim& b) { return a.a.x < b.a.x; });
    for (size_t i = 1; i < sorted.size(); ++i)
        EXPECT_LE(sorted[i].a.Dist(sorted[i - 1].a), 0.2 + 1e-12);
}

TEST(SegDraw, CurvedDotsStayInTheirRangeEvenInsideOneSpan) {
    std::unique_ptr<BSeg> s(OpenCubic5());
    struct Case {
        double lo, hi;
    };
    // The first range crosses the inner knot 0.5, the second lies wholly inside the span from 0.5
    // to 1. The x bounds below stand in for parameter bounds, which works because x grows with t
    // on this curve.
    for (const Case& c : {Case{0.1, 0.7}, Case{0.6, 0.9}}) {
        SCOPED_TRACE(c.lo);
        RecordVpt vpt;
        vpt.pixSize = 0.01;
        const Range<double> r(c.lo, c.hi);
        s->DrawDots(vpt, 10, e_DashDot(0), kCol, &r);
        const auto dots = vpt.Of(e_VptPrim::Pnt);
        ASSERT_GT(dots.size(), 10u);
        V3 a, b;
        s->CalcPnt(a, c.lo);
        s->CalcPnt(b, c.hi);
        for (const VptPrim& d : dots) {
            EXPECT_GE(d.a.x, a.x - 1e-9);
            EXPECT_LE(d.a.x, b.x + 1e-9);
        }
        // The first dot recorded must be the range's own start, not the start of the span that
        // contains it.
        ExpectNear(dots.front().a, a, 1e-12);
    }
}

// A zero, negative or undefined spacing or pixel size once bisected without
// end; the dots stay finite.
TEST(SegDraw, DotsWithoutAUsableStepStayBounded) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double pix;
        int spacing;
    };
    std::unique_ptr<BSeg> s(OpenCubic5());
    // The cases cover a zero and a negative spacing, a zero, negative and NaN pixel size, and both
    // zero at once. NaN compares false with everything, so a stop test based on distance alone
    // would never be met; the depth limit has to end the recursion.
    for (const Case& c : {Case{1, 0}, Case{1, -4}, Case{0, 5}, Case{-1, 5}, Case{nan, 5}, Case{0, 0}}) {
        SCOPED_TRACE(c.pix);
        SCOPED_TRACE(c.spacing);
        RecordVpt vpt;
        vpt.pixSize = c.pix;
        s->DrawDots(vpt, c.spacing, e_DashDot(0), kCol);
        // Two spans: their ends plus at most 2^16 - 1 bisection dots each.
        EXPECT_LE(vpt.prims.size(), size_t(2 * (2 + (1 << Seg::kDotsDepthMax))));
        // Even without a usable step, both spans still show their two ends, hence at least four.
        EXPECT_GE(vpt.prims.size(), 4u);
        vpt.Clear();
        // A straight segment doesn't bisect but computes a count, so its limits are different: the
        // floor of two dots and the cap kDotsLineMax.
        LSeg l(V3(0, 0, 0), V3(100, 0, 0));
        l.DrawDots(vpt, c.spacing, e_DashDot(0), kCol);
        EXPECT_GE(vpt.prims.size(), 2u);
        EXPECT_LE(vpt.prims.size(), size_t(Seg::kDotsLineMax));
    }
    RecordVpt vpt;
    V3 a, b;
    s->CalcPnt(a, 0);
    s->CalcPnt(b, 1);
    // With step 0 no gap is small enough, so the bisection runs to full depth. It draws one dot
    // per midpoint and leaves the ends to its caller: 1 + 2 + 4 + ... over d levels is 2^d - 1,
    // for instance 3 dots for two levels.
    s->DrawDotsMid(vpt, 0.0, 0, 1, a, b, kBrush, kCol);
    EXPECT_EQ(vpt.prims.size(), size_t((1 << Seg::kDotsDepthMax) - 1));
}

TEST(SegDraw, IsoPointsSkipTheEndsOfAnOpenSegment) {
    RecordVpt vpt;
    std::unique_ptr<BSeg> s(OpenCubic5());
    s->DrawIso(vpt, kBrush, kCol);
    const auto pts = vpt.Of(e_VptPrim::Pnt);
    ASSERT_EQ(pts.size(), 3u);
    // Five control points have iso parameters 0 to 4; the first and last belong to the ends, which
    // leaves 1 to 3.
    for (int j = 1; j <= 3; ++j) {
        V3 p;
        s->CalcPnt(p, s->CalcNewtonIsoT(j));
        ExpectNear(pts[size_t(j - 1)].a, p, 1e-12);
        EXPECT_EQ(pts[size_t(j - 1)].brush, kBrush);
    }

    vpt.Clear();
    LSeg(V3(0, 0, 0), V3(1, 0, 0)).DrawIso(vpt, kBrush, kCol);
    EXPECT_TRUE(vpt.prims.empty());

    // Closed: every true point and the closing one again; with a system the
    // points move into world coordinates.
    vpt.Clear();
    std::unique_ptr<BSeg> c(ClosedCubic4());
    ASSERT_TRUE(c->closed);
    // The axes are unchanged and only the origin moves, by 7 in z. The curve lies in z = 0, so a
    // point that skipped the transform would show z = 0.
    const CSys<double> cs(V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 1), V3(0, 0, 7));
    c->DrawIso(vpt, kBrush, kCol, &cs);
    const auto cp = vpt.Of(e_VptPrim::Pnt);
    ASSERT_EQ(cp.size(), 5u);
    ExpectNear(cp.front().a, cp.back().a, 1e-12);
    for (const VptPrim& p : cp)
        EXPECT_DOUBLE_EQ(p.a.z, 7);
}

TEST(SegDraw, ControlPolygonIsDrawnAsStored) {
    RecordVpt vpt;
    std::unique_ptr<BSeg> s(OpenCubic5());
    // The system would lift the points by 7, yet they are expected at their stored coordinates
    // with tolerance 0. DrawCp on a segment thus differs from DrawIso, which applies the system it
    // is given.
    const CSys<double> cs(V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 1), V3(0, 0, 7));
    s->DrawCp(vpt, kBrush, kCol, &cs);
    const auto pts = vpt.Of(e_VptPrim::Pnt);
    const auto lines = vpt.Of(e_VptPrim::Line);
    ASSERT_EQ(pts.size(), 5u);
    ASSERT_EQ(lines.size(), 4u);
    for (int j = 0; j < 5; ++j) {
        V3 p;
        s->CalcCp(p, j);
        ExpectNear(pts[size_t(j)].a, p, 0);
        if (j > 0) {
            V3 q;
            s->CalcCp(q, j - 1);
            ExpectNear(lines[size_t(j - 1)].a, q, 0);
            ExpectNear(lines[size_t(j - 1)].b, p, 0);
        }
    }
}

TEST(SegDraw, DrawJoinsDivisionPointsOrTheChord) {
    RecordVpt vpt;
    vpt.nurbsDiv = 4;
    const CSys<double> cs(V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 1), V3(100, 0, 0));
    LSeg(V3(0, 0, 0), V3(1, 2, 3)).Draw(vpt, kCol, nullptr, &cs);
    ASSERT_EQ(vpt.prims.size(), 1u);
    ExpectNear(vpt.prims[0].a, V3(100, 0, 0), 0);
    ExpectNear(vpt.prims[0].b, V3(101, 2, 3), 0);

    vpt.Clear();
    std::unique_ptr<BSeg> s(OpenCubic5());
    s->Draw(vpt, kCol);
    DynamicArray<V3> pos;
    // The same division count as vpt.nurbsDiv is used, so the drawn lines must join exactly these
    // positions: n positions give n - 1 lines, each starting where the one before ended.
    s->CalcNewtonDivPos(pos, 4, false);
    const auto lines = vpt.Of(e_VptPrim::Line);
    ASSERT_EQ(int(lines.size()), pos.Count() - 1);
    ASSERT_GT(lines.size(), 4u);
    for (int i = 0; i < int(lines.size()); ++i) {
        ExpectNear(lines[size_t(i)].a, pos[i], 0);
        ExpectNear(lines[size_t(i)].b, pos[i + 1], 0);
    }
    EXPECT_EQ(vpt.CountOf(e_VptPrim::Text), 0u);
}

// In an axis view the label of a straight segment goes to the other side
// than that of a curved segment running the same way: the chord's ray
// points backwards.
TEST(SegDraw, LabelSidesOfStraightAndCurvedSegments) {
    RecordVpt vpt;
    vpt.axis = 5;  // "Back XY"
    vpt.pixSize = 0.5;
    LSeg(V3(0, 0, 0), V3(10, 0, 0)).Draw(vpt, kCol, "a");
    std::unique_ptr<BSeg> s(StraightCubic());
    s->Draw(vpt, kCol, "b");
    const auto texts = vpt.Of(e_VptPrim::Text);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, "a");
    EXPECT_EQ(texts[1].text, "b");
    // Both labels sit at the middle, x = 5, and 10 units off the segment, which is 20 pixels at
    // 0.5 units per pixel. Only the sign of y differs. The curved case gets a wider tolerance
    // because its position is evaluated on the spline.
    ExpectNear(texts[0].a, V3(5, -10, 0), 1e-12);
    ExpectNear(texts[1].a, V3(5, 10, 0), 1e-9);

    // In a perspective view the label sits on the ray's origin.
    RecordVpt persp;
    LSeg(V3(0, 0, 0), V3(10, 0, 0)).Draw(persp, kCol, "a");
    ExpectNear(persp.Of(e_VptPrim::Text)[0].a, V3(5, 0, 0), 0);
}

TEST(SegDraw, KnotCrossAndTangentMark) {
    RecordVpt vpt;
    vpt.axis = 5;  // "Back XY": pixels are x and y over the pixel size
    vpt.pixSize = 0.5;
    std::unique_ptr<BSeg> s(OpenCubic5());
    s->DrawKnotT(vpt, 0.5, 4, kCol);
    V3 p;
    s->CalcPnt(p, 0.5);
    const auto lines = vpt.Of(e_VptPrim::Line);
    ASSERT_EQ(lines.size(), 3u);
    for (const VptPrim& l : lines) {
        ExpectNear((l.a + l.b) * 0.5, p, 1e-12);
        EXPECT_NEAR(l.a.Dist(l.b), 4.0, 1e-12);
    }
    vpt.Clear();
    // A line has no knots, so nothing is drawn, even for a valid parameter.
    LSeg(V3(0, 0, 0), V3(1, 0, 0)).DrawKnotT(vpt, 0.5, 4, kCol);
    EXPECT_TRUE(vpt.prims.empty());

    // Tangent mark: 6 pixels each way along the tangent's picture.
    s->DrawTan(vpt, 0.5, 6, kCol);
    const auto pix = vpt.Of(e_VptPrim::LinePix);
    ASSERT_EQ(pix.size(), 1u);
    const Vec2<double> c = vpt.CalcPntWorldToPix(p);
    EXPECT_NEAR((pix[0].pa.x + pix[0].pb.x) / 2, c.x, 1e-9);
    EXPECT_NEAR((pix[0].pa.y + pix[0].pb.y) / 2, c.y, 1e-9);
    EXPECT_NEAR((pix[0].pb - pix[0].pa).Length(), 12.0, 1e-9);
    BRay3<double> r;
    s->CalcTan(r, 0.5);
    // In this view pixel x grows with world x, so equal signs mean that the mark runs from pa to
    // pb along the tangent and not against it.
    EXPECT_GT((pix[0].pb - pix[0].pa).x * r.d.x, 0);
}

TEST(SegDraw, KnotValueLabels) {
    struct Case {
        e_KnotDraw mode;
        int mult, digits;
        double v;
        const char* text;
    };
    for (const Case& c :
         {Case{e_KnotDraw_Minus, 3, 2, -0.25, "-3 x 0.25"}, Case{e_KnotDraw_Val, 1, 3, 0.5, "0.500"},
          Case{e_KnotDraw_Plus, 1, 1, -2.25, "+2.2"}, Case{e_KnotDraw_Val, 4, 0, 1, "4 x 1"}}) {
        RecordVpt vpt;
        vpt.knotDigits = c.digits;
        vpt.DrawKnotVal(V3(1, 2, 3), c.v, c.mode, c.mult, kCol);
        const auto t = vpt.Of(e_VptPrim::Text);
        ASSERT_EQ(t.size(), 1u);
        EXPECT_EQ(t[0].text, c.text);
        ExpectNear(t[0].a, V3(1, 2, 3), 0);
    }
}

// ---- curves

struct CurveFix {
    // Curves made here refer to this table, so the fixture must outlive them; each test declares
    // it before its curves.
    Points<double> table;

    // The polyline through pts, its lines naming table points.
    std::unique_ptr<NurbsCurve<double>> PolyLine(const std::vector<V3>& pts, bool closedFlag) {
        // The table may already hold points of earlier curves, so indices are counted from its
        // present size.
        const int first = table.Count();
        for (const V3& p : pts)
            table.AddPoint(p, 8);
        const int n = int(pts.size());
        // A closed chain needs one more line, from the last point back to the first. The % n below
        // makes it: three points give 0-1, 1-2, 2-0. At least two points are needed, since the
        // constructor takes the first line.
        const int lines = closedFlag ? n : n - 1;
        auto c = std::make_unique<NurbsCurve<double>>(table, new LSeg(table, first, first + 1), closedFlag);
        for (int i = 1; i < lines; ++i)
            c->MoveSegBB(new LSeg(table, first + i, first + (i + 1) % n), 4);
        return c;
    }
    // Takes over the bare pointer. The closed flag is the caller's to choose and should fit the
    // segment: true for ClosedCubic4 and LockedCubic, false for OpenCubic5.
    std::unique_ptr<NurbsCurve<double>> One(Seg* s, bool closedFlag) {
        return std::make_unique<NurbsCurve<double>>(table, s, closedFlag);
    }
};

TEST(CurveDraw, WholeChainAndSingleEdges) {
    CurveFix f;
    auto c = f.PolyLine({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, false);
    RecordVpt vpt;
    c->Draw(vpt, kCol, nullptr);
    EXPECT_EQ(vpt.CountOf(e_VptPrim::Line), 3u);
    EXPECT_EQ(vpt.CountOf(e_VptPrim::Text), 0u);

    vpt.Clear();
    c->DrawEdg(vpt, EdgTopo{0, 0, 1}, kCol, "L", nullptr);
    ASSERT_EQ(vpt.CountOf(e_VptPrim::Line), 1u);
    ExpectNear(vpt.prims[0].a, V3(1, 0, 0), 0);
    EXPECT_EQ(Texts(vpt), std::vector<std::string>{"L"});

    vpt.Clear();
    // The chain has edges 0 to 2, so 7, -1 and 3, the first index past the end, must each draw
    // nothing, not even the label.
    c->DrawEdg(vpt, EdgTopo{0, 0, 7}, kCol, "L", nullptr);
    c->DrawEdgDots(vpt, EdgTopo{0, 0, -1}, 5, e_DashDot(0), kCol, nullptr);
    c->DrawEdgCp(vpt, EdgTopo{0, 0, 3}, kBrush, kCol);
    EXPECT_TRUE(vpt.prims.empty());

    vpt.pixSize = 0.125;
    c->DrawDots(vpt, 2, e_DashDot(0), kCol);  // 4 dots per unit line
    // The spacing is 2 * 0.125 = 0.25, four dots per line. Since each line omits its end, a joint
    // is dotted once, by the line that starts there: 3 * 4 = 12.
    EXPECT_EQ(vpt.CountOf(e_VptPrim::Pnt), 12u);
    vpt.Clear();
    c->DrawEdgCp(vpt, EdgTopo{0, 0, 2}, kBrush, kCol);
    EXPECT_EQ(vpt.CountOf(e_VptPrim::Pnt), 2u);
    EXPECT_EQ(vpt.CountOf(e_VptPrim::Line), 1u);
    vpt.Clear();
    c->DrawCp(vpt, kBrush, kCol, nullptr);
    // Control points are drawn per segment, so the two inner corners appear twice: 3 * 2 = 6, not
    // 4.
    EXPECT_EQ(vpt.CountOf(e_VptPrim::Pnt), 6u);
    vpt.Clear();
    c->DrawIso(vpt, kBrush, kCol, nullptr);
    EXPECT_TRUE(vpt.prims.empty());
}

TEST(CurveDraw, DottedControlPolygon) {
    CurveFix f;
    RecordVpt vpt;
    vpt.axis = 5;
    f.PolyLine({{0, 0, 0}, {1, 0, 0}}, false)->DrawCpDots(vpt, kBrush, 4, kCol, nullptr);
    EXPECT_TRUE(vpt.prims.empty());

    auto open = f.One(OpenCubic5(), false);
    const CSys<double> cs(V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 1), V3(3, 0, 0));
    open->DrawCpDots(vpt, kBrush, 4, kCol, &cs);
    const auto legs = vpt.Of(e_VptPrim::LineDotPix);
    ASSERT_EQ(legs.size(), 4u);
    EXPECT_EQ(legs[0].spacing, 4);
    EXPECT_EQ(legs[0].brush, kBrush);
    // Unlike DrawCp on a segment, the dotted polygon follows the system: the first leg, (0, 0) to
    // (2, 4), is expected from (3, 0) to (5, 4).
    const Vec2<double> a = vpt.CalcPntWorldToPix(V3(3, 0, 0)), b = vpt.CalcPntWorldToPix(V3(5, 4, 0));
    EXPECT_NEAR(legs[0].pa.x, a.x, 1e-12);
    EXPECT_NEAR(legs[0].pb.y, b.y, 1e-12);

    // A closed polygon also runs back to its first point.
    vpt.Clear();
    f.One(ClosedCubic4(), true)->DrawCpDots(vpt, kBrush, 4, kCol, nullptr);
    const auto loop = vpt.Of(e_VptPrim::LineDotPix);
    // Seven control points are stored, but the polygon has four legs: three between the true
    // points and one back. The repeated points add none.
    ASSERT_EQ(loop.size(), 4u);
    EXPECT_NEAR(loop.back().pb.x, vpt.CalcPntWorldToPix(V3(0, 0, 0)).x, 1e-12);
    EXPECT_NEAR(loop.back().pb.y, vpt.CalcPntWorldToPix(V3(0, 0, 0)).y, 1e-12);
}

TEST(CurveDraw, KnotCrossesAndLabels) {
    CurveFix f;
    auto c = f.One(OpenCubic5(), false);
    RecordVpt vpt;
    c->DrawEdgKnots(vpt, EdgTopo{0, 0, 0}, 3, kCol, nullptr);
    EXPECT_EQ(vpt.CountOf(e_VptPrim::Line), 9u);  // knots 3, 4 and 5

    vpt.Clear();
    c->DrawEdgKnotsVal(vpt, EdgTopo{0, 0, 0}, 15, kCol, nullptr);
    // The end knots 0 and 1 each occur four times in the clamped vector and are labelled once,
    // with that multiplicity.
    EXPECT_EQ(Texts(vpt), (std::vector<std::string>{"4 x 0.000", "0.500", "4 x 1.000"}));

    // The closing knot of a closed segment is the first one again.
    vpt.Clear();
    auto closed = f.One(ClosedCubic4(), true);
    closed->DrawEdgKnotsVal(vpt, EdgTopo{0, 0, 0}, 15, kCol, nullptr);
    EXPECT_EQ(Texts(vpt), (std::vector<std::string>{"3.000", "4.000", "5.000", "6.000"}));

    // Lines have no knots to show.
    vpt.Clear();
    auto line = f.PolyLine({{0, 0, 0}, {1, 0, 0}}, false);
    line->DrawEdgKnots(vpt, EdgTopo{0, 0, 0}, 3, kCol, nullptr);
    line->DrawEdgKnotsVal(vpt, EdgTopo{0, 0, 0}, 15, kCol, nullptr);
    line->DrawKnot(vpt, KnotTopo{EdgTopo{0, 0, 0}, -1, -1, 0.5}, e_KnotDraw_Val, 1, 3, kCol, nullptr);
    EXPECT_TRUE(vpt.prims.empty());
}

TEST(CurveDraw, OneKnotByIndexOrParameter) {
    CurveFix f;
    auto c = f.One(OpenCubic5(), false);
    struct Case {
        int knot;
        double t;
        e_KnotDraw mode;
        size_t lines;
        std::vector<std::string> texts;
        double at;
    };
    const std::vector<Case> cases = {
        {4, 0, e_KnotDraw_Plus, 3, {"+2 x 0.500"}, 0.5},
        {-1, 0.25, e_KnotDraw_Val, 3, {"2 x 0.250"}, 0.25},
        {4, 0, e_KnotDraw_None, 3, {}, 0.5},
        {9, 0, e_KnotDraw_Val, 0, {}, 0},  // beyond the knot vector
        {4, 0, e_KnotDraw_Val, 0, {}, 0},  // no such edge below
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& k = cases[i];
        SCOPED_TRACE(i);
        RecordVpt vpt;
        const EdgTopo e{0, 0, i == 4 ? 1 : 0};
        c->DrawKnot(vpt, KnotTopo{e, -1, k.knot, k.t}, k.mode, 2, 3, kCol, nullptr);
        EXPECT_EQ(vpt.CountOf(e_VptPrim::Line), k.lines);
        EXPECT_EQ(Texts(vpt), k.texts);
        // The cases without lines record nothing, so prims[0] may be read only here.
        if (k.lines) {
            V3 p;
            c->SegAt(0)->CalcPnt(p, k.at);
            ExpectNear((vpt.prims[0].a + vpt.prims[0].b) * 0.5, p, 1e-12);
        }
    }
}

struct ExportRes {
    DynamicArray<Vec3<float>> pos;
    DynamicArray<uint32_t> idx;
};

ExportRes Export(const BaseCurve<double>& c, int div, int prePos = 0, int preIdx = 0) {
    ExportRes r;
    // The filler entries stand for content already in the arrays. Their values, -1 and 99, differ
    // from what the tests expect of the export, so overwritten filler would show.
    for (int i = 0; i < prePos; ++i)
        r.pos.Add(Vec3<float>(-1, -1, -1), 4);
    for (int i = 0; i < preIdx; ++i)
        r.idx.Add(99u, 4);
    c.OpenGL_ExportLinesAdjacFast(r.pos, r.idx, div);
    return r;
}

TEST(CurveDraw, LineExportOfPolylines) {
    CurveFix f;
    const std::vector<V3> pts = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    auto open = f.PolyLine(pts, false);
    ExportRes r = Export(*open, 4);
    ASSERT_EQ(r.pos.Count(), 4);
    for (int i = 0; i < 4; ++i)
        ExpectNear(V3(r.pos[i].x, r.pos[i].y, r.pos[i].z), pts[size_t(i)], 0);
    // Joints share one vertex, so four points give four vertices and three index pairs. The
    // division count of 4 has no effect on straight segments.
    EXPECT_EQ(std::vector<uint32_t>(r.idx.begin(), r.idx.end()), (std::vector<uint32_t>{0, 1, 1, 2, 2, 3}));

    auto closed = f.PolyLine({pts[0], pts[1], pts[2]}, true);
    r = Export(*closed, 4);
    ASSERT_EQ(r.pos.Count(), 3);
    EXPECT_EQ(std::vector<uint32_t>(r.idx.begin(), r.idx.end()), (std::vector<uint32_t>{0, 1, 1, 2, 2, 0}));

    // Appended after earlier content: indices name the new vertices, and the
    // loop closes onto the first vertex of this call.
    r = Export(*closed, 4, 5, 2);
    ASSERT_EQ(r.pos.Count(), 8);
    EXPECT_EQ(std::vector<uint32_t>(r.idx.begin(), r.idx.end()),
              (std::vector<uint32_t>{99, 99, 5, 6, 6, 7, 7, 5}));
}

TEST(CurveDraw, LineExportOfSplinesFollowsTheCurve) {
    CurveFix f;
    auto open = f.One(OpenCubic5(), false);
    ExportRes r = Export(*open, 3);
    // Four iso spans of three lines each, and the end point.
    ASSERT_EQ(r.pos.Count(), 13);
    ASSERT_EQ(r.idx.Count(), 24);
    const Seg& s = *open->SegAt(0);
    for (int i = 0; i < r.pos.Count(); ++i)
        EXPECT_LT(DistToSeg(s, V3(r.pos[i].x, r.pos[i].y, r.pos[i].z)), 1e-3);
    ExpectNear(V3(r.pos[12].x, r.pos[12].y, r.pos[12].z), V3(10, 0, 0), 0);
    // Each pair names two successive vertices, so 12 lines run through 13 vertices without a gap.
    for (int i = 0; i < r.idx.Count(); i += 2)
        EXPECT_EQ(r.idx[i + 1], r.idx[i] + 1);

    // A closed segment: a loop of neighbouring vertices, the seam span
    // walked forward rather than back across the whole segment.
    auto closed = f.One(ClosedCubic4(), true);
    r = Export(*closed, 4);
    ASSERT_EQ(r.pos.Count(), 16);
    ASSERT_EQ(r.idx.Count(), 32);
    const Seg& cs = *closed->SegAt(0);
    double longest = 0;
    for (int i = 0; i < r.idx.Count(); i += 2) {
        const Vec3<float> a = r.pos[int(r.idx[i])], b = r.pos[int(r.idx[i + 1])];
        longest = std::max(longest, V3(a.x - b.x, a.y - b.y, a.z - b.z).Length());
        EXPECT_LT(DistToSeg(cs, V3(a.x, a.y, a.z)), 1e-3);
    }
    EXPECT_EQ(r.idx.Last(), 0u);
    // The loop is nearly a circle of radius 4.7 around (5, 5), so 16 equal steps are about 1.8
    // long. A seam span walked backward would cover three quarters of the loop in four lines of
    // about 5.2 each, which this bound catches.
    EXPECT_LT(longest, 2.5);
}

TEST(CurveDraw, ExportCountsMatchTheExport) {
    CurveFix f;
    std::vector<std::unique_ptr<NurbsCurve<double>>> curves;
    curves.push_back(f.PolyLine({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, false));
    curves.push_back(f.PolyLine({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, true));
    curves.push_back(f.One(OpenCubic5(), false));
    curves.push_back(f.One(ClosedCubic4(), true));
    // The line ends at (0, 0, 0), where the spline starts, so the chain joins a segment that
    // ignores the division count to one that uses it.
    auto mixed = f.PolyLine({{10, 0, 0}, {0, 0, 0}}, false);
    mixed->MoveSegBB(OpenCubic5(), 4);
    curves.push_back(std::move(mixed));
    curves.push_back(std::make_unique<NurbsCurve<double>>(&f.table));
    // Its four iso spans close onto the first vertex: one span fewer than
    // its five true points.
    curves.push_back(f.One(LockedCubic(), true));
    ASSERT_TRUE(curves.back()->SegAt(0)->IsLocked());
    ASSERT_FALSE(curves.back()->SegAt(0)->closed);
    for (size_t i = 0; i < curves.size(); ++i)
        for (int div : {1, 5, 0}) {
            SCOPED_TRACE(i);
            SCOPED_TRACE(div);
            // The counts are added to what the variables hold, so they start at nonzero values
            // that are subtracted again below; a call that overwrote them would fail.
            int np = 3, ni = 7;
            curves[i]->OpenGL_CalcPosIncidSumCnt(np, ni, div);
            const ExportRes r = Export(*curves[i], div);
            EXPECT_EQ(np - 3, r.pos.Count());
            EXPECT_EQ(ni - 7, r.idx.Count());
            for (uint32_t k : r.idx)
                EXPECT_LT(int(k), r.pos.Count());
        }
}

}  // namespace

}  // namespace CurveDrawTest
