// The secant foot of a point on a segment: the closed form of two-point
// segments, the piece-by-piece search over the chord tree, its bounds, and
// agreement with a sampled nearest point on random cubic segments.

#include "geometry/intersect/SegSecantFoot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#include "data_structures/cell/ValueCells.h"
#include "geometry/curve/segments/BSplineSegment.h"
#include "geometry/curve/segments/LineSegment.h"
#include "geometry/intersect/tests/TestCurves.h"
#include "options/GlobalOpt.h"

namespace SegSecantFootTest {

namespace {

using V3 = Vec3<double>;
using CutD = Cut<double, V3>;
const double kBig = std::numeric_limits<double>::max();
using Seg = BaseSeg<double>;
using Dbg = IterPntDebug<double, V3>;

// The searches as built in the library: over the segment interface.
bool Foot(CutD& cut, const Seg& s, const V3& p, const Range<double>& r, Dbg* dbg) {
    return IterateSecantSegPnt<double, Seg>(cut, s, p, r, dbg);
}
void RangeRun(CutD& cut, const Seg& s, const V3& p, const Range<double>& r, Dbg* dbg) {
    IterateSecantSegRangePnt<double, Seg>(cut, s, p, r, dbg);
}

TEST(IterateSecantSegPnt, TwoPointSegmentsInClosedForm) {
    LineSegment<double> line(V3(0, 0, 0), V3(4, 0, 0));
    BSplineSegment<double> spline;
    spline.AllocLine(V3(0, 0, 0), V3(4, 0, 0));
    ASSERT_TRUE(spline.SetKnot(testcurves::MakeKnot(1, {2, 2, 5, 5})));
    struct Case {
        const char* name;
        V3 p;
        double range;
        bool ok;
        double lineT, splineT;
        V3 foot;
    };
    const Case cases[] = {
        {"fraction 0.5", V3(2, 1, 0), 10, true, 0.5, 3.5, V3(2, 0, 0)},
        {"beyond the end", V3(7, 1, 0), 10, true, 1.0, 5.0, V3(4, 0, 0)},
        {"before the start", V3(-3, 0, 2), 10, true, 0.0, 2.0, V3(0, 0, 0)},
        {"out of range", V3(1, 3, 0), 2.5, false, 0.25, 2.75, V3(1, 0, 0)},
    };
    for (const Case& c : cases) {
        CutD cut;
        cut.orient = 1;
        cut.shaPnt.index = 4;
        const Range<double> r(1e-10, c.range);
        EXPECT_EQ(Foot(cut, line, c.p, r, nullptr), c.ok) << c.name;
        EXPECT_NEAR(cut.t, c.lineT, 1e-15) << c.name;
        EXPECT_EQ(cut.pnt, c.foot) << c.name;
        EXPECT_NEAR(cut.dist, c.p.Dist(c.foot), 1e-15) << c.name;
        EXPECT_EQ(cut.orient, -1) << c.name;
        EXPECT_EQ(cut.shaPnt.index, -1) << c.name;
        EXPECT_EQ(Foot(cut, spline, c.p, r, nullptr), c.ok) << c.name;
        EXPECT_NEAR(cut.t, c.splineT, 1e-15) << c.name;
        EXPECT_EQ(cut.pnt, c.foot) << c.name;
    }
    // A segment whose ends coincide: the foot is its start.
    LineSegment<double> dot(V3(1, 1, 1), V3(1, 1, 1));
    CutD cut;
    EXPECT_TRUE(Foot(cut, dot, V3(1, 1, 3), Range<double>(0, 5), nullptr));
    EXPECT_EQ(cut.t, 0.0);
    EXPECT_EQ(cut.dist, 2.0);
}

// A cubic B-spline segment through its control points' default knots.
std::unique_ptr<BSplineSegment<double>> Spline(const std::vector<V3>& p) {
    auto s = std::make_unique<BSplineSegment<double>>();
    s->AllocP(int(p.size()));
    for (size_t i = 0; i < p.size(); ++i)
        s->PM(int(i)).AllocCp(p[i]);
    s->AllocDefKnot(false);
    s->RefreshBox();
    return s;
}

// Several spans that bend in space.
std::unique_ptr<BSplineSegment<double>> Wave() {
    std::vector<V3> p;
    for (int i = 0; i < 8; ++i)
        p.push_back(V3(i, 2.5 * std::sin(1.1 * i), 0.8 * std::cos(0.6 * i)));
    return Spline(p);
}

TEST(IterateSecantSegPnt, PointOnTheSegmentEndsAtTheFirstPieceWithinTheMinimum) {
    auto s = Wave();
    for (double t : {0.13, 0.5, 0.77}) {
        const double tt = s->StartT() + t * (s->EndT() - s->StartT());
        V3 on;
        s->CalcPnt(on, tt);
        CutD cut;
        EXPECT_TRUE(Foot(cut, *s, on, Range<double>(1e-9, 1.0), nullptr)) << t;
        EXPECT_LE(cut.dist, 1e-9) << t;
        EXPECT_NEAR(cut.t, tt, 1e-7) << t;
        V3 q;
        s->CalcPnt(q, cut.t);
        EXPECT_EQ(q, cut.pnt);
    }
}

TEST(IterateSecantSegPnt, NoPieceWithinTheMaximumLeavesTheCutEmpty) {
    auto s = Wave();
    CutD cut;
    EXPECT_FALSE(Foot(cut, *s, V3(4, 0, 100), Range<double>(1e-10, 1.0), nullptr));
    EXPECT_EQ(cut.t, kBig);
    EXPECT_EQ(cut.dist, kBig);
}

double SampledNearest(const BaseSeg<double>& s, const V3& p, double& at) {
    double best = kBig;
    const double t0 = s.StartT(), t1 = s.EndT();
    auto scan = [&](double a, double b, int n) {
        double bt = at;
        for (int i = 0; i <= n; ++i) {
            const double t = std::clamp(a + (b - a) * i / n, t0, t1);
            V3 q;
            s.CalcPnt(q, t);
            const double d = q.Dist(p);
            if (d < best) {
                best = d;
                bt = t;
            }
        }
        at = bt;
    };
    scan(t0, t1, 2000);
    const double h = (t1 - t0) / 2000;
    scan(at - h, at + h, 2000);
    scan(at - h / 1000, at + h / 1000, 2000);
    return best;
}

TEST(IterateSecantSegPnt, AgreesWithASampledNearestPointOnRandomCubics) {
    std::mt19937 rng(17);
    std::uniform_real_distribution<double> u(-1, 1), f(0, 1);
    int checked = 0, exact = 0;
    // Draws in a fixed order, the last coordinate first: the order in which a
    // call's arguments are evaluated differs between compilers.
    auto draw3 = [&](double x0, double sx, double sy, double sz) {
        const double z = sz * u(rng), y = sy * u(rng), x = x0 + sx * u(rng);
        return V3(x, y, z);
    };
    for (int k = 0; k < 500; ++k) {
        const V3 p1 = draw3(1, 1, 1.5, 0.5);
        const V3 p2 = draw3(2, 1, 1.5, 0.5);
        const double z3 = 0.5 * u(rng), y3 = u(rng);
        const V3 p3(3, y3, z3);
        const std::vector<V3> p = {V3(0, 0, 0), p1, p2, p3};
        auto s = Spline(p);
        const double t = s->StartT() + f(rng) * (s->EndT() - s->StartT());
        V3 on;
        s->CalcPnt(on, t);
        // Near the segment: within a twentieth of its size.
        const V3 target = on + draw3(0, 1, 1, 1) * 0.05;
        CutD cut;
        ASSERT_TRUE(Foot(cut, *s, target, Range<double>(1e-10, 1.0), nullptr)) << k;
        double at = 0;
        const double best = SampledNearest(*s, target, at);
        // Never better than the true foot; as good as the samples within a
        // small fraction of the distance, and nearly always to rounding (a
        // run ends where its distance stops falling, a little short at times).
        EXPECT_GE(cut.dist, best - 1e-9) << k;
        EXPECT_LE(cut.dist, best * (1 + 1e-4) + 1e-9) << k;
        exact += cut.dist <= best + 1e-9;
        V3 q;
        s->CalcPnt(q, cut.t);
        EXPECT_EQ(q, cut.pnt) << k;
        ++checked;
    }
    EXPECT_EQ(checked, 500);
    EXPECT_GE(exact, 490);
}

TEST(IterateSecantSegRangePnt, RunsAreBoundedByTheCap) {
    auto s = Wave();
    const V3 target(4.3, 0.5, 0.2);
    NurbsDebugOpt opt;
    IterPntDebug<double, V3> dbg;
    dbg.opt = &opt;
    const Range<double> whole(s->StartT(), s->EndT());
    struct Case {
        int maxCnt;
        int maxPath;  // the start point and one point per pass
    };
    const Case cases[] = {{1, 2}, {3, 4}, {1000, 65}};
    for (const Case& c : cases) {
        opt.At<IntCell>(NurbsDebugOpt::kIterMaxCnt)->m_val = c.maxCnt;
        CutD cut;
        RangeRun(cut, *s, target, whole, &dbg);
        EXPECT_GE(dbg.pathA.Count(), 2) << c.maxCnt;
        EXPECT_LE(dbg.pathA.Count(), c.maxPath) << c.maxCnt;
        EXPECT_NE(cut.dist, kBig);
    }
    // A piece that cannot shrink (a single parameter) makes no step: the
    // second pass finds no shorter distance and ends the run.
    CutD cut;
    RangeRun(cut, *s, target, Range<double>(0.5, 0.5), &dbg);
    EXPECT_EQ(dbg.pathA.Count(), 3);
    EXPECT_EQ(cut.t, 0.5);
}

TEST(IterateSecantSegRangePnt, BehindBothProbesTheBisectorStepMovesTowardsTheApex) {
    // A symmetric arch over [0, 1] with its apex at 0.5; a target just above
    // the apex lies behind both probes of a run started beside it, on either
    // side.
    const std::vector<V3> p = {V3(0, 0, 0), V3(0.3, 2, 0), V3(0.7, 2, 0), V3(1, 0, 0)};
    auto s = Spline(p);
    V3 apex;
    s->CalcPnt(apex, 0.5);
    const V3 target = apex + V3(0, 0.05, 0);
    double at = 0;
    const double best = SampledNearest(*s, target, at);
    struct Case {
        const char* name;
        double r0, r1;
    };
    const Case cases[] = {{"apex above the start", 0.2, 0.7}, {"apex below the start", 0.3, 0.9}};
    for (const Case& c : cases) {
        Dbg dbg;
        CutD cut;
        RangeRun(cut, *s, target, Range<double>(c.r0, c.r1), &dbg);
        EXPECT_GT(dbg.pathA.Count(), 3) << c.name;
        EXPECT_LT(cut.dist, best + 1e-9) << c.name;
        EXPECT_NEAR(cut.t, 0.5, 1e-6) << c.name;
    }
}

}  // namespace

}  // namespace SegSecantFootTest
