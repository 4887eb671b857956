// Flat surfaces drawn through the recording viewport: loops and edges as
// their curves draw them, knot ticks pointing into the surface, and knot
// values with their multiplicities.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Container.h"
#include "geometry/intersect/CurveLoops.h"
#include "geometry/surface/flat/tests/FSurEdgeTestUtil.h"
#include "tools/framework/RecordVpt.h"

namespace FlatSurfaceDrawTest {

namespace {

using namespace fsuretest;

// World length of one pixel, handed to SetView; a tick asked for at 10 pixels must therefore come
// out 10 * 0.01 = 0.1 long.
constexpr double kPix = 0.01;
const e_Col kCol = e_Col(5);
const e_BrushSize kBrush = e_BrushSize(2);

// Compares two recordings primitive by primitive with zero tolerance, so both sides must have gone
// through the same arithmetic, not merely a similar one. The ASSERT on the sizes leaves this
// helper early, which keeps b.prims[i] within range when the second recording is shorter.
void ExpectSamePrims(const RecordVpt& a, const RecordVpt& b) {
    ASSERT_EQ(a.prims.size(), b.prims.size());
    for (size_t i = 0; i < a.prims.size(); ++i) {
        SCOPED_TRACE(i);
        const VptPrim &p = a.prims[i], &q = b.prims[i];
        EXPECT_EQ(p.kind, q.kind);
        segtest::ExpectNear(p.a, q.a, 0);
        segtest::ExpectNear(p.b, q.b, 0);
        EXPECT_EQ(p.pa.x, q.pa.x);
        EXPECT_EQ(p.pa.y, q.pa.y);
        EXPECT_EQ(p.pb.x, q.pb.x);
        EXPECT_EQ(p.pb.y, q.pb.y);
        EXPECT_EQ(p.brush, q.brush);
        EXPECT_EQ(p.col, q.col);
        EXPECT_EQ(p.text, q.text);
    }
}

class FlatSurfaceDrawTest : public ::testing::Test {
protected:
    // Declared before s and so destroyed after it, since the curves and segments of the surface
    // are built over this point array.
    Points<double> pts;
    std::unique_ptr<FSur> s;  // a spline bottom edge, three lines, a closed cubic hole
    RecordVpt vpt;
    // A quarter turn about z plus an offset: the local point (1, 0, 0) goes to (10, 21, 30). An
    // ignored frame or swapped axes would show at once.
    const CSys<double> frame{V3(0, 1, 0), V3(-1, 0, 0), V3(0, 0, 1), V3(10, 20, 30)};

    void SetUp() override {
        vpt.SetView(e_PAxis_Persp, kPix, CSys<double>(V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 1), V3()));
        s = Make();
    }
    // Knots 0, 0, 0, 1, 2, 3, 3, 3 along the bottom (degree 2, five points
    // dipping below y = 0), then lines round the square 0..4; the hole a
    // closed cubic over five points.
    std::unique_ptr<FSur> Make() {
        // The new points are addressed relative to the returned index a, because Make runs more
        // than once on the same pts: SetUp calls it, and a test may call it again, each time
        // appending twelve more points.
        const int a = AddPnts(pts, {V3(0, 0, 0), V3(1, -0.5, 0), V3(2, 0, 0), V3(3, -0.5, 0), V3(4, 0, 0),
                                    V3(4, 4, 0), V3(0, 4, 0)});
        Container<Seg> chain;
        chain.Add(Spline(pts, {a, a + 1, a + 2, a + 3, a + 4}, 2, {0, 0, 0, 1, 2, 3, 3, 3}, false), 4);
        const std::pair<int, int> lines[] = {{4, 5}, {5, 6}, {6, 0}};
        for (auto [i, j] : lines) {
            auto* l = new LineSegment<double>(pts, a + i, a + j);
            l->RefreshBox();
            chain.Add(l, 4);
        }
        // The hole runs against the outline, as in a surface built from loops.
        const int h = AddPnts(pts, {V3(1, 2.5, 0), V3(2, 3, 0), V3(3.2, 2.5, 0), V3(3, 1, 0), V3(1, 1, 0)});
        auto out = LoopSurf(pts, {new Cur(pts, chain, true), ClosedCubicLoop(pts, h)}, -1, 4);
        // The surface is built with -1, meaning no orientation, and gets the value measured from
        // its geometry here. Knot drawing yields nothing at -1, so the check below stops a failed
        // measurement from passing for a drawing fault.
        out->loopOrient = GeomOrient(*out);
        EXPECT_NE(out->loopOrient, -1);
        return out;
    }
    const Seg& Bottom() const { return *s->EdgSeg(EdgTopo{4, 0, 0}); }
    // Tests against the outline and the hole together, so a point within the hole counts as
    // outside the region. That is what lets one check serve the ticks of both loops.
    bool InRegion(const FSur& f, const V3& p) const {
        return IsPntInsideCurLoopsFnc_leg(p, f.loopCurs, e_PAxis_Front, 1e-10);
    }
    // The tick of knot value t of edge e: from the point, length len, into the surface.
    void ExpectTick(const FSur& f, const VptPrim& line, const Seg& e, double t, double len,
                    bool inward = true) {
        SCOPED_TRACE(t);
        EXPECT_EQ(line.kind, e_VptPrim::Line);
        EXPECT_EQ(line.col, kCol);
        segtest::ExpectNear(line.a, segtest::At(e, t), 1e-12);
        const V3 d = line.b - line.a;
        EXPECT_NEAR(d.Length(), len, 1e-12);
        V3 tan;
        e.CalcTan(tan, t);
        // The tick has to be square to the curve. This is a plain dot product with the tangent, so
        // the tolerance is absolute, not an angle.
        EXPECT_NEAR(d.Dot(tan), 0, 1e-12);
        // The midpoint is tested because the tick starts on the boundary, where inside and outside
        // are not told apart. For a tick of 0.1 the tested point lies 0.05 off the edge.
        EXPECT_EQ(InRegion(f, line.a + d * 0.5), inward);
    }
};

// Each case records the surface call and the matching calls on its loop curves or edge segment,
// then demands identical primitives. The order counts too: loop 0 has to be drawn before loop 1.
TEST_F(FlatSurfaceDrawTest, LoopsAndEdgesDrawAsTheirCurves) {
    struct Case {
        const char* name;
        std::function<void(Vpt<double>&)> surf, curves;
    };
    const FSur& f = *s;
    const Case cases[] = {
        {"Draw", [&](Vpt<double>& v) { f.Draw(v, kCol, &frame); },
         [&](Vpt<double>& v) {
             f.LoopCur(0).Draw(v, kCol, &frame);
             f.LoopCur(1).Draw(v, kCol, &frame);
         }},
        {"DrawIso", [&](Vpt<double>& v) { f.DrawIso(v, kBrush, kCol, nullptr); },
         [&](Vpt<double>& v) {
             f.LoopCur(0).DrawIso(v, kBrush, kCol, nullptr);
             f.LoopCur(1).DrawIso(v, kBrush, kCol, nullptr);
         }},
        {"DrawCp", [&](Vpt<double>& v) { f.DrawCp(v, kBrush, kCol, &frame); },
         [&](Vpt<double>& v) {
             f.LoopCur(0).DrawCp(v, kBrush, kCol, &frame);
             f.LoopCur(1).DrawCp(v, kBrush, kCol, &frame);
         }},
        {"DrawEdg",
         [&](Vpt<double>& v) {
             f.DrawEdg(v, EdgTopo{4, 1, 0}, kCol, "e", &frame);
         },
         [&](Vpt<double>& v) {
             f.EdgSeg(EdgTopo{4, 1, 0})->Draw(v, kCol, "e", &frame);
         }},
        {"DrawEdgCp",
         [&](Vpt<double>& v) {
             f.DrawEdgCp(v, EdgTopo{4, 0, 0}, kBrush, kCol);
         },
         [&](Vpt<double>& v) {
             f.EdgSeg(EdgTopo{4, 0, 0})->DrawCp(v, kBrush, kCol, nullptr);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordVpt got, want;
        got.SetView(e_PAxis_Persp, kPix, vpt.rcs);
        want.SetView(e_PAxis_Persp, kPix, vpt.rcs);
        c.surf(got);
        c.curves(want);
        // Two empty recordings would compare equal, so a call that draws nothing must be caught
        // separately.
        EXPECT_FALSE(got.prims.empty());
        ExpectSamePrims(got, want);
    }
}

TEST_F(FlatSurfaceDrawTest, KnotTicksPointIntoTheSurface) {
    s->DrawEdgKnots(vpt, EdgTopo{4, 0, 0}, 10, kCol, nullptr);
    // With degree 2 the usable range of 0, 0, 0, 1, 2, 3, 3, 3 starts at index 2 and ends at index
    // 5. The repeats outside it get no tick of their own, leaving one tick at each of 0, 1, 2 and
    // 3.
    ASSERT_EQ(vpt.prims.size(), 4u);  // knot indices 2 to 5
    const double t[4] = {0, 1, 2, 3};
    for (int i = 0; i < 4; ++i)
        ExpectTick(*s, vpt.prims[i], Bottom(), t[i], 10 * kPix);

    // The hole's knots 3 to 8, ticks pointing away from the hole.
    vpt.Clear();
    s->DrawEdgKnots(vpt, EdgTopo{4, 1, 0}, 10, kCol, nullptr);
    // The values 3 and 8 are the same point of the closed curve, yet both get a tick, hence six
    // and not five.
    ASSERT_EQ(vpt.prims.size(), 6u);
    for (int i = 0; i < 6; ++i)
        ExpectTick(*s, vpt.prims[i], *s->EdgSeg(EdgTopo{4, 1, 0}), 3 + i, 10 * kPix);

    // Turned over: loops and normal reversed, the orientation kept, the ticks
    // still inward.
    s->FlipNorm();
    vpt.Clear();
    // Reversing the outline turns its edge order round, so the spline that was edge 0 of four is
    // now edge 3. The values in t still hold, because the knots read the same from either end: 3 -
    // 3 = 0 three times, then 1, 2 and 3 three times.
    s->DrawEdgKnots(vpt, EdgTopo{4, 0, 3}, 10, kCol, nullptr);
    ASSERT_EQ(vpt.prims.size(), 4u);
    const Seg& flipped = *s->EdgSeg(EdgTopo{4, 0, 3});
    for (int i = 0; i < 4; ++i)
        ExpectTick(*s, vpt.prims[i], flipped, t[i], 10 * kPix);

    // A wrong orientation word turns them outward: the word is what decides.
    s->loopOrient = FSur::InvOrient(s->loopOrient);
    vpt.Clear();
    s->DrawEdgKnots(vpt, EdgTopo{4, 0, 3}, 10, kCol, nullptr);
    ASSERT_EQ(vpt.prims.size(), 4u);
    for (int i = 0; i < 4; ++i)
        ExpectTick(*s, vpt.prims[i], flipped, t[i], 10 * kPix, false);
}

TEST_F(FlatSurfaceDrawTest, KnotTicksThroughAFrame) {
    RecordVpt local;
    local.SetView(e_PAxis_Persp, kPix, vpt.rcs);
    // Drawn without a frame as the reference; its end points are then carried to world by hand and
    // compared with the framed drawing. Both recorders need the same pixel size, or the tick
    // lengths would differ.
    s->DrawEdgKnots(local, EdgTopo{4, 0, 0}, 7, kCol, nullptr);
    s->DrawEdgKnots(vpt, EdgTopo{4, 0, 0}, 7, kCol, &frame);
    ASSERT_EQ(vpt.prims.size(), 4u);
    ASSERT_EQ(local.prims.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        V3 a, b;
        frame.CalcPntIjkToWorld(a, local.prims[i].a);
        frame.CalcPntIjkToWorld(b, local.prims[i].b);
        segtest::ExpectNear(vpt.prims[i].a, a, 1e-12);
        segtest::ExpectNear(vpt.prims[i].b, b, 1e-12);
    }
}

TEST_F(FlatSurfaceDrawTest, NoKnotsWithoutOrientationNormalOrCurve) {
    struct Case {
        const char* name;
        std::function<void()> setup;
        EdgTopo edge;
    };
    const Case cases[] = {
        {"unoriented", [&] { s->loopOrient = -1; }, EdgTopo{4, 0, 0}},
        {"straight edge", [] {}, EdgTopo{4, 0, 1}},
        {"no normal",
         [&] {
             // Five collinear points and a line straight back along them enclose no area, so no
             // normal can be found. The loop is given a valid orientation below, which leaves the
             // normal as the one thing lacking.
             const int a = AddPnts(pts, {V3(0, 0, 0), V3(1, 0, 0), V3(2, 0, 0), V3(3, 0, 0), V3(4, 0, 0)});
             Container<Seg> chain;
             chain.Add(Spline(pts, {a, a + 1, a + 2, a + 3, a + 4}, 2, {0, 0, 0, 1, 2, 3, 3, 3}, false), 2);
             chain.Add(new LineSegment<double>(pts, a + 4, a), 2);
             s = LoopSurf(pts, {new Cur(pts, chain, true)}, e_CwAcw_Acw, 4);
         },
         EdgTopo{4, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built afresh for each case, since a setup changes or replaces the surface. It must come
        // before setup, which would otherwise have its change overwritten.
        s = Make();
        c.setup();
        vpt.Clear();
        s->DrawEdgKnots(vpt, c.edge, 10, kCol, nullptr);
        s->DrawEdgKnotsVal(vpt, c.edge, 10, kCol, nullptr);
        EXPECT_TRUE(vpt.prims.empty());
    }
}

TEST_F(FlatSurfaceDrawTest, KnotValuesWithMultiplicities) {
    s->DrawEdgKnotsVal(vpt, EdgTopo{4, 0, 0}, 12, kCol, nullptr);
    // A run of equal knots gives one label with its count in front, and a single knot gives the
    // bare value: 0, 0, 0 becomes "3 x 0.000" and 1 becomes "1.000".
    EXPECT_EQ(vpt.Texts(), (std::vector<std::string>{"3 x 0.000", "1.000", "2.000", "3 x 3.000"}));
    const double t[4] = {0, 1, 2, 3};
    ASSERT_EQ(vpt.prims.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const VptPrim& p = vpt.prims[i];
        EXPECT_EQ(p.kind, e_VptPrim::Text);
        EXPECT_EQ(p.col, kCol);
        const V3 at = segtest::At(Bottom(), t[i]);
        EXPECT_NEAR(p.a.Dist(at), 12 * kPix, 1e-12);
        EXPECT_TRUE(InRegion(*s, p.a));
    }

    // Through a frame, the label points are carried to world.
    RecordVpt framed;
    // A second recorder is used because vpt still holds the unframed labels, which are the
    // reference for the loop below.
    framed.SetView(e_PAxis_Persp, kPix, vpt.rcs);
    s->DrawEdgKnotsVal(framed, EdgTopo{4, 0, 0}, 12, kCol, &frame);
    ASSERT_EQ(framed.prims.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        V3 w;
        frame.CalcPntIjkToWorld(w, vpt.prims[i].a);
        segtest::ExpectNear(framed.prims[i].a, w, 1e-12);
    }

    // With the closed flag set, the last run closes onto the first and is
    // not labelled again.
    const_cast<Seg*>(&Bottom())->closed = 1;
    vpt.Clear();
    s->DrawEdgKnotsVal(vpt, EdgTopo{4, 0, 0}, 12, kCol, nullptr);
    EXPECT_EQ(vpt.Texts(), (std::vector<std::string>{"3 x 0.000", "1.000", "2.000"}));

    // The closed cubic hole: knots 3 to 7, its knot 8 being its start.
    vpt.Clear();
    s->DrawEdgKnotsVal(vpt, EdgTopo{4, 1, 0}, 12, kCol, nullptr);
    EXPECT_EQ(vpt.Texts(), (std::vector<std::string>{"3.000", "4.000", "5.000", "6.000", "7.000"}));
}

TEST_F(FlatSurfaceDrawTest, OneKnotWithItsLabel) {
    struct Case {
        const char* name;
        KnotTopo knot;
        e_KnotDraw mode;
        // The multiplicity shown is the one passed in, not one counted from the edge: the line
        // case asks for 2 and gets "2 x 0.500".
        int mult;
        double t;           // the knot value drawn; NaN: nothing drawn
        const char* label;  // the label text
    };
    // NaN marks the cases that draw nothing. It never compares equal, even to itself, so the loop
    // has to ask std::isnan.
    const double none = std::nan("");
    const Case cases[] = {
        {"by index", {{4, 0, 0}, -1, 3, 0}, e_KnotDraw_Val, 1, 1, "1.000"},
        {"by index, repeated", {{4, 0, 0}, -1, 6, 0}, e_KnotDraw_Plus, 3, 3, "+3 x 3.000"},
        {"by parameter", {{4, 0, 0}, -1, -1, 2.5}, e_KnotDraw_Minus, 1, 2.5, "-2.500"},
        {"on a line", {{4, 0, 2}, -1, -1, 0.5}, e_KnotDraw_Val, 2, 0.5, "2 x 0.500"},
        {"index past the knots", {{4, 0, 0}, -1, 8, 0}, e_KnotDraw_Val, 1, none, ""},
        {"no such edge", {{4, 2, 0}, -1, 1, 0}, e_KnotDraw_Val, 1, none, ""},
    };
    // A knot index of -1 selects the parameter instead, as with 2.5; otherwise the index picks the
    // value, 3 giving 1 and 6 giving 3. The eight knots are numbered 0 to 7, so index 8 is the
    // first one out of range.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vpt.Clear();
        s->DrawKnot(vpt, c.knot, c.mode, c.mult, 6, kCol, &frame);
        if (std::isnan(c.t)) {
            EXPECT_TRUE(vpt.prims.empty());
            continue;
        }
        ASSERT_EQ(vpt.prims.size(), 2u);
        const Seg& e = *s->EdgSeg(c.knot.etp);
        // The frame is not used: the tick stands on the edge.
        ExpectTick(*s, vpt.prims[0], e, c.t, 6 * kPix);
        const VptPrim& label = vpt.prims[1];
        EXPECT_EQ(label.kind, e_VptPrim::Text);
        EXPECT_EQ(label.text, c.label);
        // Dividing by the tick length gives a unit direction. The label must lie on the same line,
        // 20 pixels or 0.2 from the edge, which is 14 pixels beyond the end of the 6 pixel tick.
        const V3 dir = (vpt.prims[0].b - vpt.prims[0].a) * (1.0 / (6 * kPix));
        segtest::ExpectNear(label.a, vpt.prims[0].a + dir * (20 * kPix), 1e-12);
    }
    // Nothing on a surface without an orientation.
    s->loopOrient = -1;
    vpt.Clear();
    // The same knot was drawn in the first case above, so the missing orientation alone accounts
    // for the empty result.
    s->DrawKnot(vpt, cases[0].knot, e_KnotDraw_Val, 1, 6, kCol, nullptr);
    EXPECT_TRUE(vpt.prims.empty());
}

}  // namespace

}  // namespace FlatSurfaceDrawTest
