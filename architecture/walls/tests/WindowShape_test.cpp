// The window shape: frame lines, side ids, shaped tops against their
// circles and heights, loops against the window's area, the outer frame,
// glass openings, the sill and the lowered bottom.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <string>

#include "architecture/walls/WindowShape.h"
#include "architecture/walls/tests/WindowTestUtil.h"
#include "servers/table/CellClasses.h"

namespace WindowShapeTest {

using namespace wintest;
using Chain = WindowShape::Chain;
// Slopes are handed to the shape in radians; the cases below are written in degrees and multiplied
// by this.
constexpr double kDeg = std::numbers::pi / 180;

// The order matters: the values are passed as the top type as they stand. The random test draws 0
// to 6 and the no-slope test counts from kTriangle to kArchLeft, so a new type has to extend those
// ranges, and 7 has to stop being the invalid value.
enum : int { kFlat, kTriangle, kArch, kTriangleRight, kTriangleLeft, kArchRight, kArchLeft };

// Holds the options together with the window shape built from them, and owns the shape. Members
// initialise in the order declared, so the cell classes are registered before the options are
// constructed.
struct Shape {
    bool registered = RegisterCellClasses();
    Options o;
    WindowShape* s = nullptr;
    // The default size of 2 by 1.5 is centred on the origin, so the sides lie at x = -1 and 1 and
    // the bottom and top at y = -0.75 and 0.75, the literals used in most tests. The vector d
    // shifts the edges: x the left, y the bottom, z the right and w the top.
    Shape(int type, int h, int v, double slope, double x = 2, double y = 1.5,
          Vec4<double> d = Vec4<double>()) {
        EXPECT_TRUE(registered);
        o.SetSize(x, y);
        SetInt(o.Shape(), WindowShapeOpt::kTopType, type);
        SetInt(o.Shape(), WindowShapeOpt::kHCount, h);
        SetInt(o.Shape(), WindowShapeOpt::kVCount, v);
        SetDbl(o.Shape(), WindowShapeOpt::kTopSlope, slope);
        s = new WindowShape(o.Shape(), o.Size(), d);
    }
    // The destructor deletes s, so a copy would delete the same shape twice. Tests that loop over
    // several shapes go through pointers for this reason.
    Shape(const Shape&) = delete;
    ~Shape() { delete s; }
    // Makes s->rows reach the window shape, while s.o still reaches the options.
    WindowShape* operator->() { return s; }
};

V Start(const BaseSeg<double>& s) {
    V p;
    s.CalcStartPos(p);
    return p;
}
V End(const BaseSeg<double>& s) {
    V p;
    s.CalcEndPos(p);
    return p;
}

// Points along the chain, every segment sampled n times (its end left to
// the next).
std::vector<V> Samples(const Chain& c, int n = 400) {
    std::vector<V> out;
    for (int k = 0; k < c.Count(); ++k) {
        const BaseSeg<double>& s = *c[k];
        // A segment of two points is straight, so its start alone describes it; arcs have three
        // points and get n samples. As i stays below m, the end of an open chain is never sampled.
        const int m = s.Count() == 2 ? 1 : n;
        for (int i = 0; i < m; ++i)
            out.push_back(s.CalcPntCp(s.StartT() + (s.EndT() - s.StartT()) * i / m));
    }
    return out;
}

// Signed area in the window's plane (positive anticlockwise).
double Area(const Chain& c) {
    // The shoelace sum over the samples. The modulo joins the last point to the first, so a closed
    // loop needs no repeated point and an empty chain gives 0. Arcs count as chords, which makes
    // the area of a bulging top slightly too small; straight loops are exact up to rounding.
    const std::vector<V> p = Samples(c);
    double a = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const V& q = p[i];
        const V& r = p[(i + 1) % p.size()];
        a += q.x * r.y - r.x * q.y;
    }
    return a / 2;
}

TEST(WindowShape, FlatFrameLinesAndPanes) {
    struct Case {
        int h, v;
    };
    for (const Case c : {Case{1, 1}, Case{2, 3}, Case{4, 1}, Case{1, 5}}) {
        // The slope of 45 degrees must have no effect on a flat top, which is why the top is
        // expected to be empty below.
        Shape s(kFlat, c.h, c.v, 45 * kDeg);
        const std::string what = std::to_string(c.h) + "x" + std::to_string(c.v);
        ASSERT_EQ(s->rows.Count(), c.h + 1) << what;
        ASSERT_EQ(s->columns.Count(), c.v + 1) << what;
        for (int i = 0; i <= c.h; ++i) {
            ASSERT_EQ(s->rows[i]->Count(), c.v) << what;
            // Lines run from the bottom up at equal steps: with two rows they lie at y = -0.75, 0
            // and 0.75. The outer lines carry the side ids 2 (bottom) and 4 (top), and the
            // transoms between carry 0.
            EXPECT_NEAR(Start(*(*s->rows[i])[0]).y, -0.75 + 1.5 * i / c.h, 1e-12) << what;
            EXPECT_EQ((*s->rows[i])[0]->id, i == 0 ? 2 : (i == c.h ? 4 : 0)) << what;
        }
        for (int i = 0; i <= c.v; ++i) {
            ASSERT_EQ(s->columns[i]->Count(), c.h) << what;
            // The same from left to right: three columns give x = -1, -1/3, 1/3 and 1, with id 1
            // on the left side and 3 on the right.
            EXPECT_NEAR(Start(*(*s->columns[i])[0]).x, -1 + 2.0 * i / c.v, 1e-12) << what;
            EXPECT_EQ((*s->columns[i])[0]->id, i == 0 ? 1 : (i == c.v ? 3 : 0)) << what;
        }
        EXPECT_EQ(s->top.Count(), 0);
        EXPECT_TRUE(s->leftExt.IsNull() && s->rightExt.IsNull());
        // The boundary of four lines, then the panes bottom row first, left
        // to right, each a cell of the grid.
        ASSERT_EQ(s->loops.Count(), 1 + c.h * c.v) << what;
        EXPECT_EQ(s->loops[0]->Count(), 4) << what;
        EXPECT_NEAR(Area(*s->loops[0]), 3.0, 1e-12) << what;
        for (int j = 0; j < c.h; ++j)
            for (int k = 0; k < c.v; ++k) {
                // Loop 0 is the boundary, hence the 1. In the 2 by 3 case the upper right pane (j
                // = 1, k = 2) is loop 1 + 3 + 2 = 6, the last of seven.
                const Chain& pane = *s->loops[1 + j * c.v + k];
                ASSERT_EQ(pane.Count(), 4);
                EXPECT_TRUE(WindowShape::IsConnected(pane, true));
                const V ll = Start(*pane[0]);
                EXPECT_NEAR(ll.x, -1 + 2.0 * k / c.v, 1e-12) << what;
                EXPECT_NEAR(ll.y, -0.75 + 1.5 * j / c.h, 1e-12) << what;
                EXPECT_NEAR(Area(pane), 3.0 / (c.h * c.v), 1e-12) << what;
            }
    }
    // One pane: the same four corners as the boundary.
    Shape one(kFlat, 1, 1, 0);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(Start(*(*one->loops[1])[k]), Start(*(*one->loops[0])[k]));
}

TEST(WindowShape, ArchWithOneRowIsOnePaneWhateverTheColumns) {
    Shape a(kArch, 1, 1, 45 * kDeg), b(kArch, 1, 3, 45 * kDeg);
    for (Shape* s : {&a, &b}) {
        ASSERT_EQ((*s)->rows.Count(), 1);
        ASSERT_EQ((*s)->rows[0]->Count(), 1);
        EXPECT_EQ((*(*s)->rows[0])[0]->id, 2);
        EXPECT_EQ((*s)->columns.Count(), 0);
        // Without column lines the sides have to come from the extensions, which here run the full
        // height from the bottom line to where the arch begins.
        ASSERT_FALSE((*s)->leftExt.IsNull() || (*s)->rightExt.IsNull());
        EXPECT_EQ(Start(*(*s)->leftExt), V(-1, -0.75, 0));
        EXPECT_EQ(End(*(*s)->leftExt), V(-1, 0.75, 0));
        EXPECT_EQ(Start(*(*s)->rightExt), V(1, -0.75, 0));
        EXPECT_EQ(End(*(*s)->rightExt), V(1, 0.75, 0));
        EXPECT_EQ((*s)->leftExt->id, 1);
        EXPECT_EQ((*s)->rightExt->id, 3);
        ASSERT_EQ((*s)->loops.Count(), 2);
        EXPECT_NEAR(Area(*(*s)->loops[1]), Area(*(*s)->loops[0]), 1e-12);
    }
}

// The circle through an arch's ends that leaves the sides at the slope.
TEST(WindowShape, RoundTopsLieOnTheirCircles) {
    struct Case {
        double deg;
        int arcs;
    };
    // 60 and 61 degrees sit on either side of the change from one arc to two. The slope of 0.5
    // degrees tests a very flat arch, whose radius is about 115 for a width of 2.
    for (const Case c : {Case{60, 1}, Case{61, 2}, Case{90, 2}, Case{30, 1}, Case{89, 2}, Case{0.5, 1}}) {
        const double s = c.deg * kDeg, W = 2, ytop = 0.75;
        Shape a(kArch, 2, 2, s);
        ASSERT_EQ(a->top.Count(), c.arcs) << c.deg;
        for (int k = 0; k < a->top.Count(); ++k) {
            EXPECT_EQ(a->top[k]->Count(), 3) << c.deg;
            EXPECT_EQ(a->top[k]->id, 4);
        }
        EXPECT_EQ(Start(*a->top[0]), V(-1, ytop, 0));
        EXPECT_EQ(End(*a->top[c.arcs - 1]), V(1, ytop, 0));
        // Half the width equals R sin(s), and the centre lies R cos(s) below the arch's ends. At
        // 30 degrees R is 2 and the centre is at y = 0.75 - 1.732 = -0.982. The tolerance below
        // grows with R because flat arches have large radii.
        const double R = W / (2 * std::sin(s));
        const V centre(0, ytop - R * std::cos(s), 0);
        for (const V& p : Samples(a->top, 64))
            EXPECT_NEAR(p.Dist(centre), R, 1e-9 * R) << c.deg;
        BRay3<double> t0;
        // Position 0 is the tangent at the segment's start and 6 the one at its end. Only the
        // direction is compared, so the tangent's length does not matter.
        a->top[0]->CalcTan(t0, e_TanPos(0));
        EXPECT_NEAR(std::atan2(t0.d.y, t0.d.x), s, 1e-9) << c.deg;
        if (c.arcs == 2) {
            // The two arcs meet at the crown with a horizontal tangent.
            const V crown = End(*a->top[0]);
            EXPECT_NEAR(crown.x, 0, 1e-12);
            // The crown stands R - R cos(s) above the arch's ends: at 90 degrees R is 1 and the
            // crown is at y = 1.75.
            EXPECT_NEAR(crown.y, ytop + R * (1 - std::cos(s)), 1e-9);
            BRay3<double> t1;
            a->top[0]->CalcTan(t1, e_TanPos(6));
            EXPECT_NEAR(t1.d.y, 0, 1e-9) << c.deg;
        }
    }
    // A quarter turn each way: the half circle of radius W / 2.
    Shape half(kArch, 1, 1, 90 * kDeg);
    for (const V& p : Samples(half->top, 64))
        EXPECT_NEAR(p.Dist(V(0, 0.75, 0)), 1.0, 1e-12);
}

TEST(WindowShape, OneSidedTopsRiseOnTheirSide) {
    const double s = 30 * kDeg, W = 2, ytop = 0.75;
    Shape tr(kTriangleRight, 3, 2, s);
    // A shaped top takes the place of the uppermost row: three rows give two rows of rectangular
    // panes and the part under the slope. That leaves three lines, the last at the height where
    // the top begins, and columns of two pieces.
    ASSERT_EQ(tr->rows.Count(), 3);
    EXPECT_EQ((*tr->rows[2])[0]->id, 0) << "the last row is a transom under the top";
    EXPECT_NEAR(Start(*(*tr->rows[2])[0]).y, ytop, 1e-12);
    ASSERT_EQ(tr->columns.Count(), 3);
    EXPECT_EQ(tr->columns[0]->Count(), 2);
    EXPECT_TRUE(tr->leftExt.IsNull());
    ASSERT_FALSE(tr->rightExt.IsNull());
    // The columns already cover the side up to the top's start, so the extension only adds the
    // piece above, from 0.75 to 0.75 + 2 tan(30°), about 1.905. With a single row it would start
    // at the bottom instead.
    EXPECT_EQ(Start(*tr->rightExt), V(1, ytop, 0));
    EXPECT_NEAR(End(*tr->rightExt).y, ytop + W * std::tan(s), 1e-12);
    Shape tl(kTriangleLeft, 3, 2, s);
    EXPECT_TRUE(tl->rightExt.IsNull());
    ASSERT_FALSE(tl->leftExt.IsNull());
    EXPECT_NEAR(End(*tl->leftExt).y, ytop + W * std::tan(s), 1e-12);
    // The round one-sided tops end level on their high side.
    for (int type : {kArchRight, kArchLeft}) {
        Shape a(type, 1, 1, s);
        ASSERT_EQ(a->top.Count(), 1);
        BRay3<double> t;
        // The top runs from left to right, so the high side is the arc's end when it rises to the
        // right and its start when it rises to the left.
        a->top[0]->CalcTan(t, e_TanPos(type == kArchRight ? 6 : 0));
        EXPECT_NEAR(t.d.y, 0, 1e-9) << type;
    }
}

TEST(WindowShape, NoSlopeIsFlatAndDegenerateSizesMakeNothing) {
    for (int type = kTriangle; type <= kArchLeft; ++type) {
        Shape s(type, 2, 2, 0);
        EXPECT_EQ(s->rows.Count(), 3) << type;
        EXPECT_EQ(s->top.Count(), 0) << type;
        // Four panes and the boundary, just as for a flat window of two by two.
        EXPECT_EQ(s->loops.Count(), 5) << type;
    }
    const double nan = std::nan("");
    struct Case {
        double x, y;
        Vec4<double> d;
    };
    // No width, a height too small to build, a width that is not a number, drifts that push the
    // left edge past the right one (1 - 0.6 - 0.6 = -0.2), and a negative height.
    const Case cases[] = {{0, 1, {}}, {1, 1e-6, {}}, {nan, 1, {}}, {1, 1, {0.6, 0, -0.6, 0}}, {1, -1, {}}};
    for (const Case& c : cases) {
        Shape s(kArch, 2, 2, 45 * kDeg, c.x, c.y, c.d);
        EXPECT_TRUE(s->IsEmpty());
        EXPECT_EQ(s->loops.Count(), 0);
        Chain outer, sill;
        Container<Chain> glass;
        // Callers may ask an empty shape for its derived loops; both calls must leave their output
        // empty.
        s->CalcOuterLoop(outer, 0.1, 1, 1, 1, 1, 1e-6);
        s->CalcInnerLoops(glass, 0.08, 1e-6);
        EXPECT_EQ(outer.Count() + glass.Count(), 0);
    }
    // A straight top at a quarter turn would rise by tan(90°) (about 1.6e16):
    // flat instead; the arches stay round (a half circle at 90°).
    for (int type : {kTriangle, kTriangleRight, kTriangleLeft}) {
        Shape s(type, 2, 2, std::numbers::pi / 2);
        EXPECT_EQ(s->rows.Count(), 3) << type;
        EXPECT_EQ(s->top.Count(), 0) << type;
        EXPECT_TRUE(s->leftExt.IsNull() && s->rightExt.IsNull()) << type;
    }
    // An invalid top type makes nothing either.
    Shape bad(7, 1, 1, 45 * kDeg);
    EXPECT_TRUE(bad->IsEmpty());
}

TEST(WindowShape, CountsAreHeldToTheirLimit) {
    // Counts below 1 are raised to 1, which leaves the two outer lines in each direction. Counts
    // that are too high are cut to kMaxCount, since 2^30 each way would ask for 2^60 panes.
    Shape lo(kFlat, 0, -5, 0);
    EXPECT_EQ(lo->rows.Count(), 2);
    EXPECT_EQ(lo->columns.Count(), 2);
    Shape hi(kFlat, 1 << 30, 1 << 30, 0);
    EXPECT_EQ(hi->rows.Count(), WindowShapeOpt::kMaxCount + 1);
    EXPECT_EQ(hi->columns.Count(), WindowShapeOpt::kMaxCount + 1);
}

// The area above the top of the frame lines for each top type.
double TopArea(int type, double W, double s) {
    // r is the rise of a one-sided arch, equal to W tan(s / 2): it leaves the low side at slope s
    // and arrives level at the high side.
    const double t = W / (1 + std::cos(s)), r = t * std::sin(s);
    switch (type) {
        case kTriangle:
            // The apex is over the middle and rises W / 2 * tan(s); a one-sided triangle rises
            // over the whole width and so has twice the area.
            return W * W * std::tan(s) / 4;
        case kTriangleRight:
        case kTriangleLeft:
            return W * W * std::tan(s) / 2;
        case kArch: {
            const double R = W / (2 * std::sin(s));
            // A circular segment that opens by 2s. For W = 2 and 90 degrees R is 1 and the area is
            // pi / 2, a half circle.
            return R * R * (2 * s - std::sin(2 * s)) / 2;
        }
        case kArchRight:
        case kArchLeft: {
            // The centre lies straight below the high end, so W² + (R - r)² = R², which gives this
            // R. The area is the triangle under the chord plus a segment opening by s. For W = 2
            // and 90 degrees both r and R are 2 and the sum is pi, a quarter disc of radius 2.
            const double R = (W * W + r * r) / (2 * r);
            return W * r / 2 + R * R * (s - std::sin(s)) / 2;
        }
        default:
            return 0;
    }
}

TEST(WindowShape, LoopsCloseAndTileTheWindowOnRandomShapes) {
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> type(0, 6), count(1, 4);
    // The slope starts above 0 to keep the tops from turning flat. Sides of at least 0.3 with
    // drifts of at most 0.05 leave 0.2 or more in each direction, so no round can produce an empty
    // window.
    std::uniform_real_distribution<double> slope(0.01, std::numbers::pi / 2), side(0.3, 3),
        drift(-0.05, 0.05);
    for (int round = 0; round < 60; ++round) {
        // Rounds take turns at three sizes, a million apart from smallest to largest, so a fixed
        // tolerance that only suits one of them shows up.
        const double scale = round % 3 == 0 ? 1e-3 : (round % 3 == 1 ? 1.0 : 1e3);
        const int t = type(rng), h = count(rng), v = count(rng);
        const double s = slope(rng), X = side(rng) * scale, Y = side(rng) * scale;
        const Vec4<double> d(drift(rng) * scale, drift(rng) * scale, drift(rng) * scale, drift(rng) * scale);
        Shape sh(t, h, v, s, X, Y, d);
        const std::string what = "round " + std::to_string(round) + " type " + std::to_string(t);
        // A positive drift moves an edge right or up, so the left and bottom drifts shrink the
        // window and the right and top ones enlarge it.
        const double W = X - d.x + d.z, H = Y - d.y + d.w;
        ASSERT_FALSE(sh->IsEmpty()) << what;
        const double want = W * H + TopArea(t, W, s);
        ASSERT_GE(sh->loops.Count(), 2) << what;
        double panes = 0;
        for (int i = 0; i < sh->loops.Count(); ++i) {
            EXPECT_TRUE(WindowShape::IsConnected(*sh->loops[i], true)) << what << " loop " << i;
            const double a = Area(*sh->loops[i]);
            // Each loop must run anticlockwise by itself; in the sum alone, a pane wound the wrong
            // way would just look like missing area.
            EXPECT_GT(a, 0) << what << " loop " << i;
            if (i > 0)
                panes += a;
        }
        // The tolerance is relative because the scales differ, and wide enough for arcs measured
        // as chords.
        EXPECT_NEAR(Area(*sh->loops[0]), want, 1e-4 * want) << what;
        EXPECT_NEAR(panes, want, 1e-4 * want) << what;
        // The drifts move the edges of the rectangle.
        const V ll = Start(*(*sh->rows[0])[0]);
        EXPECT_NEAR(ll.x, -X / 2 + d.x, 1e-12 * scale) << what;
        EXPECT_NEAR(ll.y, -Y / 2 + d.y, 1e-12 * scale) << what;
    }
}

TEST(WindowShape, OuterFrameOffsetsTheSidesSwitchedOn) {
    const double f = 0.1;
    // All four sides: a loop frame wide all round, of sides 1 to 4.
    Shape s(kFlat, 1, 1, 0);
    Chain all;
    s->CalcOuterLoop(all, f, 1, 1, 1, 1, 1e-9);
    ASSERT_GT(all.Count(), 0);
    EXPECT_TRUE(WindowShape::IsConnected(all, true));
    // 2.2 by 1.7, or 3.74: the corners are filled square, not cut off.
    EXPECT_NEAR(Area(all), (2 + 2 * f) * (1.5 + 2 * f), 1e-12);
    for (int k = 0; k < all.Count(); ++k)
        EXPECT_TRUE(all[k]->id >= 1 && all[k]->id <= 4) << all[k]->id;
    // None: along the window's own boundary.
    Chain none;
    s->CalcOuterLoop(none, f, 0, 0, 0, 0, 1e-9);
    EXPECT_NEAR(Area(none), 3.0, 1e-12);
    for (int k = 0; k < none.Count(); ++k) {
        const V p = Start(*none[k]);
        EXPECT_NEAR(std::fabs(p.x), 1, 1e-12);
        EXPECT_NEAR(std::fabs(p.y), 0.75, 1e-12);
    }
    // Without the bottom: the bottom stays, the corner pieces beside it
    // belong to the sides they lead to (ids 5 and 7).
    Chain u;
    // The third switch is the bottom. The height grows by one frame width only, while the width
    // still grows by two: 2.2 by 1.6.
    s->CalcOuterLoop(u, f, 1, 1, 0, 1, 1e-9);
    EXPECT_TRUE(WindowShape::IsConnected(u, true));
    EXPECT_NEAR(Area(u), (2 + 2 * f) * (1.5 + f), 1e-12);
    bool bottom = false, five = false, seven = false;
    for (int k = 0; k < u.Count(); ++k) {
        // The line with id 2 has to remain at the window's own bottom, y = -0.75. Flags are
        // gathered over the whole loop so that the test does not depend on where it starts.
        bottom = bottom || (u[k]->id == 2 && std::fabs(Start(*u[k]).y + 0.75) < 1e-12);
        five = five || u[k]->id == 5;
        seven = seven || u[k]->id == 7;
    }
    EXPECT_TRUE(bottom);
    EXPECT_TRUE(five);
    EXPECT_TRUE(seven);
    // A round top is offset as a round top: the outer arch lies on a circle
    // frame wider.
    Shape a(kArch, 1, 1, 90 * kDeg);
    Chain arch;
    a->CalcOuterLoop(arch, f, 1, 1, 1, 1, 1e-9);
    ASSERT_GT(arch.Count(), 0);
    for (int k = 0; k < arch.Count(); ++k)
        if (arch[k]->id == 4 && arch[k]->Count() == 3)
            for (int i = 0; i <= 8; ++i) {
                // Nine points including both ends of the arc, which Samples would leave without
                // its end.
                const BaseSeg<double>& g = *arch[k];
                const V p = g.CalcPntCp(g.StartT() + (g.EndT() - g.StartT()) * i / 8);
                EXPECT_NEAR(p.Dist(V(0, 0.75, 0)), 1 + f, 1e-9);
            }
}

TEST(WindowShape, GlassOpeningsInsideTheInnerFrame) {
    // Two panes side by side: 0.08 of frame on the outer sides, half of it
    // on either side of the mullion.
    Shape s(kFlat, 1, 2, 0, 2, 1);
    Container<Chain> glass;
    s->CalcInnerLoops(glass, 0.08, 1e-9);
    ASSERT_EQ(glass.Count(), 2);
    // Each row lists min x, max x, min y and max y of one opening, the left pane first.
    const double want[2][4] = {{-1 + 0.08, -0.04, -0.5 + 0.08, 0.5 - 0.08},
                               {0.04, 1 - 0.08, -0.5 + 0.08, 0.5 - 0.08}};
    for (int g = 0; g < 2; ++g) {
        EXPECT_TRUE(WindowShape::IsConnected(*glass[g], true));
        Box3<double> b;
        // The loop is closed and straight, so the start points alone include all of its corners
        // and the box is exact.
        for (const V& p : Samples(*glass[g]))
            b += p;
        EXPECT_NEAR(b.min.x, want[g][0], 1e-12);
        EXPECT_NEAR(b.max.x, want[g][1], 1e-12);
        EXPECT_NEAR(b.min.y, want[g][2], 1e-12);
        EXPECT_NEAR(b.max.y, want[g][3], 1e-12);
        EXPECT_NEAR(Area(*glass[g]), (0.96 - 0.08) * (1 - 0.16), 1e-12);
    }
}

TEST(WindowShape, SillUnderTheFrameLines) {
    Shape s(kFlat, 1, 1, 0, 2, 1);
    // A reference into the fixture's own options. They change after the shape was built, which
    // works here because CalcSill is handed them on each call.
    Options& o = s.o;
    WindowOpt& w = o.Win();
    SetDbl(w, WindowOpt::kSillHeight, 0.02);
    SetDbl(w, WindowOpt::kSillExtend, 0.1);
    WallDepthEdge none, ends;
    ends.leftEnd = ends.rightEnd = true;
    // Closed: four lines; a wall end stops the side extension.
    Chain closed, stopped, open;
    s->CalcSill(closed, w, none, true);
    ASSERT_EQ(closed.Count(), 4);
    EXPECT_TRUE(WindowShape::IsConnected(closed, true));
    // The sill reaches 0.1 past the window on both sides: 2.2 by 0.02. With both wall ends set,
    // the next call gives the bare width of 2.
    EXPECT_NEAR(Area(closed), (2 + 0.2) * 0.02, 1e-12);
    s->CalcSill(stopped, w, ends, true);
    EXPECT_NEAR(Area(stopped), 2 * 0.02, 1e-12);
    // Open: the outline from and back to the frame's corners, 5 lines,
    // extended whatever the wall ends.
    s->CalcSill(open, w, ends, false);
    // The path goes out from the left corner to x = -1.1, down to y = -0.52, across to x = 1.1, up
    // again and back in to the right corner. It is left open along the window's bottom, so
    // connection is checked without the closing joint.
    ASSERT_EQ(open.Count(), 5);
    EXPECT_TRUE(WindowShape::IsConnected(open, false));
    EXPECT_EQ(Start(*open[0]), V(-1, -0.5, 0));
    EXPECT_EQ(End(*open[4]), V(1, -0.5, 0));
    EXPECT_EQ(End(*open[0]), V(-1.1, -0.5, 0));
    EXPECT_EQ(End(*open[2]), V(1.1, -0.52, 0));
    // With an outer frame the sill starts under the frame's corners.
    SetInt(w, WindowOpt::kOutFrame, 1);
    SetDbl(w, WindowOpt::kOutFrameSize, 0.1);
    // The extension is switched off so that the shift to (-1.1, -0.6) comes from the outer frame
    // alone: 0.1 outwards and 0.1 down.
    SetDbl(w, WindowOpt::kSillExtend, 0);
    Chain framed;
    s->CalcSill(framed, w, none, true);
    ASSERT_EQ(framed.Count(), 4);
    EXPECT_EQ(Start(*framed[0]), V(-1.1, -0.6, 0));
    EXPECT_EQ(Start(*framed[3]), V(1.1, -0.6, 0));
}

TEST(WindowShape, LoweredBottomKeepsTheLoopClosed) {
    Shape s(kArch, 2, 2, 45 * kDeg);
    Chain loop;
    // OffsetDownSeg changes the segments it is given, so it works on copies; lowering the shape's
    // own loop would alter the boundary for later use.
    WindowShape::AddCopies(loop, *s->loops[0], false);
    const double before = Area(loop);
    WindowShape::OffsetDownSeg(loop, 0.02);
    EXPECT_TRUE(WindowShape::IsConnected(loop, true));
    // The gain is a strip as wide as the window, 2 by 0.02. The chord error of the arch is the
    // same before and after and cancels, so a tight tolerance works in spite of the round top.
    EXPECT_NEAR(Area(loop), before + 2 * 0.02, 1e-12);
    for (int k = 0; k < loop.Count(); ++k)
        if (loop[k]->id == 2) {
            EXPECT_NEAR(Start(*loop[k]).y, -0.77, 1e-12);
        }
    // The copies were lowered, not the shape.
    EXPECT_NEAR(Area(*s->loops[0]), before, 1e-12);
}

}  // namespace WindowShapeTest
