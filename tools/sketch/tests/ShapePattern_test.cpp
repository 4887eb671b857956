// Placing the rectangle, circle and arc sketchers from recognised patterns
// on oblique work planes at tiny, unit and huge sizes, checked against the
// pattern's points; the patterns each tool refuses, which leave it as it
// was; and the circle's and arc's viewport buttons with their enabling
// primitive choice.

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "data_structures/cell/EnumCells.h"
#include "objects/BasePattern.h"
#include "options/drawing/SketchOpt.h"
#include "tools/framework/ButKinds.h"
#include "tools/sketch/ArcTool.h"
#include "tools/sketch/CircleTool.h"
#include "tools/sketch/RectTool.h"
#include "tools/sketch/TagValues.h"
#include "tools/sketch/cs/tests/SketchTestUtil.h"

namespace ShapePatternTest {

namespace {

using V3 = Vec3<double>;
using V2 = Vec2<double>;
using Pattern = BasePattern<double>;
using fwtest::ExpectV3;
constexpr double kPi = std::numbers::pi;

struct PatFixture : sketchtest::PlaneFixture {
    HCell owner;
    RectToolSize* size = RectToolSize::Create();
    Tag* sizeTag = owner.AddTag("RectSize", size);
    Pattern pat;
    SSlave<Pattern> link{pat};
    std::mt19937 rng{53};
    std::uniform_real_distribution<double> uni{-1, 1};

    // The work UCS an owner gives a tool before placing it from a pattern.
    void GiveUcs(CsTool& t) {
        t.WorkUcsM()->RCSysM() = u;
        t.WorkUcsM()->SetPAxis(6);
        t.GetTagM(CsTool::kWorkUcs)->Dirty();
    }
    // The world point of work-UCS coordinates.
    V3 World(const V2& p) const { return u.O + u.I * p.x + u.J * p.y; }
    // The plane point at angle a, radius r (unscaled) about the plane point c.
    V3 Polar(const V3& c, double r, double a) const {
        return c + (u.I * std::cos(a) + u.J * std::sin(a)) * (r * scale);
    }
    void Drag(CsTool& t, const V3& p) {
        t.MouseMove(Ev(p), scene);
        t.Refresh();
    }

    // A rectangle centred at c (work-UCS coordinates), sides w along angle a
    // and h across it, its corners anticlockwise or clockwise.
    void RectPattern(const V2& c, double w, double h, double a, bool acw) {
        const V2 i(std::cos(a), std::sin(a)), j = V2(-i.y, i.x) * (acw ? 1.0 : -1.0);
        pat.kind = Pattern::kRect;
        pat.corner[0] = c - i * (w / 2) - j * (h / 2);
        pat.corner[1] = c + i * (w / 2) - j * (h / 2);
        pat.corner[2] = c + i * (w / 2) + j * (h / 2);
        pat.corner[3] = c - i * (w / 2) + j * (h / 2);
    }
    void CircPattern(const V3& c, const V3& dir, double r) {
        pat.kind = Pattern::kCirc;
        pat.origin = c;
        pat.dirPnt = dir;
        pat.radius = r;
    }
    void ArcPattern(const V3& s, const V3& m, const V3& e) {
        pat.kind = Pattern::kArc;
        pat.start = s;
        pat.mid = m;
        pat.end = e;
    }
};

// What a refused pattern must leave alone: the phase, the system, every
// handle with its place and the tool's own values.
struct Shot {
    int phase = 0;
    bool hasCs = false;
    CSys<double> cs;
    std::vector<const HndLeg*> hnds;
    std::vector<V3> pos;
    std::vector<double> vals;

    static Shot Of(CsTool& t, std::vector<double> vals) {
        Shot s;
        s.phase = t.GetTag(CsTool::kPhase)->Int();
        s.hasCs = t.CalcToolRCSys(s.cs);
        SSlave<HndLeg> h;
        Vec3<int> id;
        while (t.IterHnd(h, id, 0)) {
            s.hnds.push_back(h.Get());
            s.pos.push_back(h.Get() ? h.Get()->Pos() : V3());
        }
        s.vals = std::move(vals);
        return s;
    }
    void ExpectSame(const Shot& o) const {
        EXPECT_EQ(phase, o.phase);
        EXPECT_EQ(hasCs, o.hasCs);
        for (auto axis : {&CSys<double>::O, &CSys<double>::I, &CSys<double>::J, &CSys<double>::K})
            EXPECT_TRUE(cs.*axis == o.cs.*axis);
        EXPECT_EQ(hnds, o.hnds);
        ASSERT_EQ(pos.size(), o.pos.size());
        for (size_t k = 0; k < pos.size(); ++k)
            EXPECT_TRUE(pos[k] == o.pos[k]) << k;
        EXPECT_EQ(vals, o.vals);
    }
};

std::vector<double> ValsOf(const RectTool& t) {
    return {t.SizeX(), t.SizeY(), t.SignX(), t.SignY(), double(t.Mode())};
}
std::vector<double> ValsOf(const CircTool& t) {
    return {t.RadiusA(), t.RadiusB(), double(t.Mode())};
}
std::vector<double> ValsOf(const ArcTool& t) {
    return {t.Radius(), t.Angle(), double(t.Mode())};
}

}  // namespace

// Each acceptance query answers only for its own kind, and the base tool
// places from no pattern.
TEST_F(PatFixture, EachQueryTakesOnlyItsKind) {
    const auto queries = [this] { return std::vector<bool>{pat.IsRect(), pat.IsCirc(), pat.IsArc()}; };
    EXPECT_EQ(queries(), (std::vector<bool>{false, false, false})) << "a new pattern is of no kind";
    RectPattern(V2(1, 2), 3, 4, 0.3, true);
    pat.origin = V3(0, 0, 0);
    pat.radius = 1;
    pat.start = V3(1, 0, 0);
    pat.mid = V3(0, 1, 0);
    pat.end = V3(-1, 0, 0);
    const Pattern::Kind kinds[] = {Pattern::kNone, Pattern::kRect, Pattern::kCirc, Pattern::kArc};
    for (int k = 0; k < 4; ++k) {
        pat.kind = kinds[k];
        EXPECT_EQ(queries(), (std::vector<bool>{k == 1, k == 2, k == 3})) << k;
    }
    sketchtest::HndSketchTool base;
    GiveUcs(base);
    EXPECT_FALSE(base.AllocFromPattern(link));
}

// Rectangles anticlockwise and clockwise, on fresh tools and on tools that
// already hold a rectangle of the other side: c0..c3 land on p0..p3, the
// centre on the middle, I along p0p1.
TEST_F(PatFixture, RectangleLandsOnTheCorners) {
    for (int r = 0; r < 12; ++r) {
        SCOPED_TRACE(testing::Message() << "round " << r);
        Oblique(rng, r);
        RectTool t;
        t.SetSize(*sizeTag);
        if (r % 2) {
            Click(t, At(0.3, 0.2));
            Drag(t, At(-0.9, -0.4));
            ASSERT_EQ(t.SignX(), -1);
        } else {
            GiveUcs(t);
        }
        const double w = (1.5 + uni(rng)) * scale, h = (1.2 + uni(rng)) * scale, a = kPi * uni(rng);
        const bool acw = r % 4 < 2;
        RectPattern(V2(uni(rng), uni(rng)) * (3 * scale), w, h, a, acw);
        ASSERT_TRUE(t.AllocFromPattern(link));
        EXPECT_EQ(Phase(t), 1);
        EXPECT_EQ(t.Mode(), RectTool::kModeCorn);
        EXPECT_NEAR(t.SizeX(), w, 1e-12 * scale);
        EXPECT_NEAR(t.SizeY(), h, 1e-12 * scale);
        EXPECT_EQ(t.SignX(), 1);
        EXPECT_EQ(t.SignY(), acw ? 1 : -1);
        VectorArray<V3, double> c;
        ASSERT_TRUE(t.CalcRectangle(c));
        ASSERT_EQ(c.Count(), 4);
        for (int k = 0; k < 4; ++k)
            ExpectV3(c[k], World(pat.corner[k]), Tol());
        const CSys<double> cs = Frame(t);
        ExpectV3(cs.O, World((pat.corner[0] + pat.corner[2]) * 0.5), Tol());
        ExpectV3(Pos(t, RectTool::kPivot), cs.O, Tol());
        ExpectV3(cs.I.Normalized(), u.I * std::cos(a) + u.J * std::sin(a), 1e-12);
        EXPECT_EQ(t.AnchorCorner(), -1);
    }
}

// Radius circles whose centre lies on the plane or above it: the centre goes
// onto the plane, the radius is the pattern's, I points at the direction
// point; a tool that was drawing an ellipse turns to the radius mode.
TEST_F(PatFixture, CircleTakesCentreRadiusAndAxis) {
    for (int r = 0; r < 12; ++r) {
        SCOPED_TRACE(testing::Message() << "round " << r);
        Oblique(rng, r);
        CircTool t;
        if (r % 2) {
            *t.OptM()->GetTagM(CircToolOpt::kMode)->IntDirt() = CircTool::kModeElps;
            Click(t, At(0.5, 0.5));
            Drag(t, At(1.5, 0.2));
        } else {
            GiveUcs(t);
        }
        const double lift = r % 3 == 1 ? 0.7 : 0, rad = (1 + uni(rng) * 0.9) * scale, a = kPi * uni(rng);
        const V3 c = At(uni(rng) * 3, uni(rng) * 3);
        const V3 dir = u.I * std::cos(a) + u.J * std::sin(a);
        CircPattern(c + u.K * (lift * scale), c + u.K * (lift * scale) + dir * (0.3 * scale), rad);
        ASSERT_TRUE(t.AllocFromPattern(link));
        EXPECT_EQ(Phase(t), 2);
        EXPECT_EQ(t.Mode(), CircTool::kModeRad);
        EXPECT_EQ(t.RadiusA(), rad);
        const CSys<double> cs = Frame(t);
        ExpectV3(cs.O, c, Tol());
        ExpectV3(cs.I.Normalized(), dir, 1e-12);
        ExpectV3(Pos(t, CircTool::kCentre), c, Tol());
        ExpectV3(Pos(t, CircTool::kRadA), c + dir * rad, Tol());
        EXPECT_EQ(t.CurHnd(), t.HndAt(CircTool::kRadA));
    }
}

// Arcs of either sense and of sweeps up to nearly a full turn, their points
// on the plane or above it: the arc runs from the start through the middle
// to the end about the points' centre.
TEST_F(PatFixture, ArcPassesThroughItsThreePoints) {
    for (int r = 0; r < 12; ++r) {
        SCOPED_TRACE(testing::Message() << "round " << r);
        // Tiny arcs at 1e-3: handles within 1e-5 of each other count as one.
        Oblique(rng, r, 1e-3);
        ArcTool t;
        if (r % 2) {
            Click(t, At(0.5, 0.5));
            Drag(t, At(1.5, 0.2));
        } else {
            GiveUcs(t);
        }
        const double rad = 1 + uni(rng) * 0.5, a0 = kPi * uni(rng);
        const double sweep = (r % 4 < 2 ? 1 : -1) * (0.3 + (1 + uni(rng)) * (kPi - 0.3));
        const double f = 0.5 + 0.3 * uni(rng), lift = r % 3 == 1 ? 0.4 * scale : 0;
        const V3 c = At(uni(rng) * 3, uni(rng) * 3);
        const V3 s = Polar(c, rad, a0), m = Polar(c, rad, a0 + sweep * f), e = Polar(c, rad, a0 + sweep);
        ArcPattern(s + u.K * lift, m - u.K * lift, e);
        ASSERT_TRUE(t.AllocFromPattern(link));
        EXPECT_EQ(Phase(t), 2);
        EXPECT_EQ(t.Mode(), ArcTool::kMode3Pnt);
        EXPECT_TRUE(t.IsValidArc());
        const double tol = 1e-8 * scale;
        ExpectV3(Pos(t, ArcTool::kStart), s, tol);
        ExpectV3(Pos(t, ArcTool::kMid), m, tol);
        ExpectV3(Pos(t, ArcTool::kEnd), e, tol);
        ExpectV3(Pos(t, ArcTool::kCentre), c, tol);
        EXPECT_TRUE(t.HndAt(ArcTool::kCentre)->enabled);
        EXPECT_NEAR(t.Radius(), rad * scale, tol);
        EXPECT_NEAR(t.Angle(), sweep, 1e-9);
        // The arc the tool describes, walked from its system: it ends on e
        // and passes m on the way.
        const CSys<double> cs = Frame(t);
        const V3 i = cs.I.Normalized(), j = cs.J.Normalized();
        const auto on = [&](double at) { return cs.O + (i * std::cos(at) + j * std::sin(at)) * t.Radius(); };
        ExpectV3(on(0), s, tol);
        ExpectV3(on(t.Angle()), e, tol);
        double at = std::atan2((m - cs.O).Dot(j), (m - cs.O).Dot(i));
        if (t.Angle() > 0 && at < 0)
            at += 2 * kPi;
        if (t.Angle() < 0 && at > 0)
            at -= 2 * kPi;
        EXPECT_GT(at / t.Angle(), 0.1);
        EXPECT_LT(at / t.Angle(), 0.9);
        ExpectV3(on(at), m, tol);
    }
}

// Patterns a tool refuses, on a tool that already holds a shape and on a
// fresh one: the answer is false and nothing of the tool changes.
TEST_F(PatFixture, RefusedPatternsLeaveTheToolAsItWas) {
    using Setup = void (*)(PatFixture&);
    struct Case {
        const char* what;
        Setup setup;
    };
    const auto goodRect = [](PatFixture& f) { f.RectPattern(V2(0.5, 0.5), 2, 1, 0.4, true); };
    const auto goodCirc = [](PatFixture& f) { f.CircPattern(f.At(1, 1), f.At(2, 1), 0.5); };
    const auto goodArc = [](PatFixture& f) { f.ArcPattern(f.At(1, 0), f.At(0, 1), f.At(-1, 0)); };
    const Case rects[] = {
        {"no kind",
         [](PatFixture& f) { f.RectPattern(V2(0.5, 0.5), 2, 1, 0.4, true), f.pat.kind = Pattern::kNone; }},
        {"a circle", [](PatFixture& f) { f.CircPattern(f.At(1, 1), f.At(2, 1), 0.5); }},
        {"side 1e-11", [](PatFixture& f) { f.RectPattern(V2(0.5, 0.5), 1e-11, 1, 0.4, true); }},
        {"no side", [](PatFixture& f) { f.RectPattern(V2(0.5, 0.5), 2, 0, 0.4, true); }},
        {"not finite",
         [](PatFixture& f) { f.RectPattern(V2(0.5, 0.5), 2, 1, 0.4, true), f.pat.corner[2].x = NAN; }},
        {"infinite",
         [](PatFixture& f) { f.RectPattern(V2(0.5, 0.5), 2, 1, 0.4, true), f.pat.corner[3].y = INFINITY; }},
        {"sides past 1e154", [](PatFixture& f) { f.RectPattern(V2(0, 0), 1e160, 1e160, 0.4, true); }},
        {"a kite",
         [](PatFixture& f) { f.RectPattern(V2(0.5, 0.5), 2, 1, 0.4, true), f.pat.corner[2].x += 0.1; }},
        {"a rhombus",
         [](PatFixture& f) {
             f.pat.kind = Pattern::kRect;
             f.pat.corner[0] = V2(0, 0), f.pat.corner[1] = V2(2, 0), f.pat.corner[2] = V2(3, 1),
             f.pat.corner[3] = V2(1, 1);
         }},
    };
    const Case circs[] = {
        {"no kind",
         [](PatFixture& f) { f.CircPattern(f.At(1, 1), f.At(2, 1), 0.5), f.pat.kind = Pattern::kNone; }},
        {"an arc", [](PatFixture& f) { f.ArcPattern(f.At(1, 0), f.At(0, 1), f.At(-1, 0)); }},
        {"radius 0", [](PatFixture& f) { f.CircPattern(f.At(1, 1), f.At(2, 1), 0); }},
        {"radius below 0", [](PatFixture& f) { f.CircPattern(f.At(1, 1), f.At(2, 1), -1); }},
        {"radius NaN", [](PatFixture& f) { f.CircPattern(f.At(1, 1), f.At(2, 1), NAN); }},
        {"radius infinite", [](PatFixture& f) { f.CircPattern(f.At(1, 1), f.At(2, 1), INFINITY); }},
        {"centre not finite", [](PatFixture& f) { f.CircPattern(V3(NAN, 0, 0), f.At(2, 1), 1); }},
        {"direction not finite", [](PatFixture& f) { f.CircPattern(f.At(1, 1), V3(0, INFINITY, 0), 1); }},
    };
    const Case arcs[] = {
        {"no kind",
         [](PatFixture& f) {
             f.ArcPattern(f.At(1, 0), f.At(0, 1), f.At(-1, 0)), f.pat.kind = Pattern::kNone;
         }},
        {"a rectangle", [](PatFixture& f) { f.RectPattern(V2(0.5, 0.5), 2, 1, 0.4, true); }},
        {"on one line", [](PatFixture& f) { f.ArcPattern(f.At(0, 0), f.At(1, 1), f.At(3, 3)); }},
        {"end on start", [](PatFixture& f) { f.ArcPattern(f.At(1, 0), f.At(0, 1), f.At(1, 0)); }},
        {"middle on end", [](PatFixture& f) { f.ArcPattern(f.At(1, 0), f.At(-1, 0), f.At(-1, 0)); }},
        {"not finite", [](PatFixture& f) { f.ArcPattern(f.At(1, 0), V3(0, NAN, 0), f.At(-1, 0)); }},
        // Apart in space, but on one line once on the work plane.
        {"lined up on the plane", [](PatFixture& f) { f.ArcPattern(f.At(0, 0), f.At(1, 0, 1), f.At(2, 0)); }},
        // Apart in space, but the middle meets the start on the plane.
        {"meeting on the plane", [](PatFixture& f) { f.ArcPattern(f.At(1, 0), f.At(1, 0, 2), f.At(-1, 0)); }},
        // Below the tool's 1e-5: its handles would count as one.
        {"below 1e-5", [](PatFixture& f) { f.ArcPattern(f.At(4e-6, 0), f.At(0, 4e-6), f.At(-4e-6, 0)); }},
    };
    // Each tool: placed by clicks, then every case; then a fresh tool
    // without a work UCS given the good pattern.
    const auto run = [this](CsTool& t, auto vals, const Case* cases, int n, Setup good) {
        for (int k = 0; k < n; ++k) {
            SCOPED_TRACE(cases[k].what);
            pat.kind = Pattern::kNone;
            cases[k].setup(*this);
            const Shot before = Shot::Of(t, vals());
            EXPECT_FALSE(t.AllocFromPattern(link));
            Shot::Of(t, vals()).ExpectSame(before);
        }
        SCOPED_TRACE("empty link and gone pattern");
        good(*this);
        const Shot before = Shot::Of(t, vals());
        EXPECT_FALSE(t.AllocFromPattern(SSlave<Pattern>()));
        SSlave<Pattern> gone;
        {
            Pattern tmp;
            gone = tmp;
        }
        EXPECT_FALSE(t.AllocFromPattern(gone));
        Shot::Of(t, vals()).ExpectSame(before);
    };
    Ground();
    {
        RectTool t;
        t.SetSize(*sizeTag);
        Click(t, At(0.3, 0.2));
        Drag(t, At(2, 1));
        run(
            t, [&t] { return ValsOf(t); }, rects, std::size(rects), goodRect);
    }
    {
        CircTool t;
        Click(t, At(0.3, 0.2));
        Drag(t, At(2, 1));
        run(
            t, [&t] { return ValsOf(t); }, circs, std::size(circs), goodCirc);
    }
    {
        ArcTool t;
        Click(t, At(0.3, 0.2));
        Drag(t, At(2, 1));
        run(
            t, [&t] { return ValsOf(t); }, arcs, std::size(arcs), goodArc);
    }

    // A fresh tool has no work UCS to place on; a rectangle without a size
    // has nowhere to write it.
    const Setup goods[3] = {goodRect, goodCirc, goodArc};
    RectTool rect;
    rect.SetSize(*sizeTag);
    CircTool circ;
    ArcTool arc;
    CsTool* tools[3] = {&rect, &circ, &arc};
    for (int k = 0; k < 3; ++k) {
        goods[k](*this);
        EXPECT_FALSE(tools[k]->AllocFromPattern(link)) << k;
        EXPECT_EQ(Phase(*tools[k]), 0) << k;
        CSys<double> cs;
        EXPECT_FALSE(tools[k]->CalcToolRCSys(cs)) << k;
        GiveUcs(*tools[k]);
        EXPECT_TRUE(tools[k]->AllocFromPattern(link)) << k << " with a work UCS";
    }
    RectTool unbound;
    GiveUcs(unbound);
    goodRect(*this);
    EXPECT_FALSE(unbound.AllocFromPattern(link));
    EXPECT_EQ(Phase(unbound), 0);
}

// The circle's and the arc's buttons: nothing without create; with it the
// mode choices, the orientation pop-up and the two toggles in the current
// group, on the tool's tags and options; the pop-up and "Width" follow the
// primitive choice's item 1.
TEST_F(PatFixture, ShapeButtonsFollowThePrimitiveChoice) {
    CircTool circ;
    ArcTool arc;
    struct Row {
        CsTool* tool;
        std::vector<std::string> modes;
        int firstX;
        BTag* mode;
        BTag* width;
        BTag* dim;
        int prim;
    };
    CircToolOpt* co = circ.OptM();
    ArcToolOpt* ao = arc.OptM();
    const Row rows[] = {
        {&circ,
         {"Rad", "Diam", "3pnt", "Elps"},
         0,
         co->GetTagM(CircToolOpt::kMode),
         co->GetTagM(CircToolOpt::kWidth),
         co->GetTagM(CircToolOpt::kShowRad),
         Opt::kCircPrim},
        {&arc,
         {"3pnt", "Tan", "Angl"},
         1,
         ao->GetTagM(ArcToolOpt::kMode),
         ao->GetTagM(ArcToolOpt::kWidth),
         ao->GetTagM(ArcToolOpt::kShowDim),
         Opt::kArcPrim},
    };
    const auto ini = [&](int k, bool create) { k == 0 ? circ.IniOglButs(create) : arc.IniOglButs(create); };
    for (int k = 0; k < 2; ++k) {
        const Row& row = rows[k];
        SCOPED_TRACE(row.modes[0]);
        auto& buttons = row.tool->ButtonsM();
        const int groups = buttons.groups.Count();
        ini(k, false);
        EXPECT_EQ(buttons.groups.Count(), groups);
        ini(k, true);
        ASSERT_EQ(buttons.groups.Count(), groups + 1);
        ButGroup<double>* grp = buttons.grpRD.Get();
        ASSERT_EQ(grp, buttons.groups[groups]);
        EXPECT_EQ(grp->showTag.Get(), RootOptTag(Opt::kToolButtons));
        const int n = int(row.modes.size());
        ASSERT_EQ(grp->Count(), n + 3);
        *row.mode->IntDirt() = 1;
        for (int m = 0; m < n; ++m) {
            auto* b = dynamic_cast<ChoiceBut*>((*grp)[m]);
            ASSERT_NE(b, nullptr) << m;
            EXPECT_EQ(std::string(b->label.GetString()), row.modes[m]);
            EXPECT_EQ(b->choice, m);
            EXPECT_EQ(b->tag.Get(), row.mode);
            EXPECT_TRUE(b->layout.min == Vec2<int>(row.firstX + m, 1)) << m;
            EXPECT_EQ(b->CalcSelStat(), m == 1) << m;
        }
        auto* pop = dynamic_cast<PopChoiceBut*>((*grp)[n]);
        auto* width = dynamic_cast<BoolBut*>((*grp)[n + 1]);
        auto* dim = dynamic_cast<BoolBut*>((*grp)[n + 2]);
        ASSERT_TRUE(pop && width && dim);
        EXPECT_EQ(pop->enumTag.Get(), row.tool->GetTagTM(CsTool::kOrientHV));
        EXPECT_TRUE(pop->layout.min == Vec2<int>(row.firstX - 1, 1));
        EXPECT_EQ(std::string(width->label.GetString()), "Width");
        EXPECT_EQ(width->tag.Get(), row.width);
        EXPECT_TRUE(width->layout.min == Vec2<int>(1, 0) && width->layout.max == Vec2<int>(2, 1));
        EXPECT_EQ(std::string(dim->label.GetString()), "Dim");
        EXPECT_EQ(dim->tag.Get(), row.dim);
        EXPECT_TRUE(dim->layout.min == Vec2<int>(3, 0) && dim->layout.max == Vec2<int>(4, 1));
        for (const int item : {0, 1, 0}) {
            *RootOptTag(row.prim)->IntDirt() = item;
            for (int b = 0; b < grp->Count(); ++b) {
                const bool gated = b == n || b == n + 1;
                EXPECT_EQ((*grp)[b]->IsEnabled(), !gated || item == 1) << item << " " << b;
            }
        }
        // A second call fills the same group.
        ini(k, true);
        EXPECT_EQ(buttons.groups.Count(), groups + 1);
        EXPECT_EQ(grp->Count(), 2 * (n + 3));
    }
}

}  // namespace ShapePatternTest
