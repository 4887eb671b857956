// Round corners: setbacks by mode between lines and on curved sides, limits
// between neighbours on a shared segment, the round segments, the drawing of
// the cuts and the round between two rays on several threads.
#include <cmath>
#include <numbers>
#include <random>
#include <thread>
#include <vector>

#include "geometry/offset/round/tests/RCornTestUtil.h"
#include "tools/framework/RecordVpt.h"

#include <gtest/gtest.h>

namespace RCornTest {

namespace {

using namespace rctest;

constexpr double kSqrt2 = std::numbers::sqrt2;

// A 90 degree corner at the origin: in along +x, out along +y.
OneCorner RightCorner(double len = 3) {
    return OneCorner(Line(V3(-len, 0, 0), V3(0, 0, 0)), Line(V3(0, 0, 0), V3(0, len, 0)));
}

TEST(RCornSetback, RightCornerOfValueOneByMode) {
    struct Case {
        int mode;
        double setback;
    } cases[] = {{e_RoundMode_Fillet, 1}, {e_RoundMode_Chamfer, 1 / kSqrt2}, {e_RoundMode_Blend, 1}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.mode);
        OneCorner oc = RightCorner();
        oc.c.AllocCuts(e_RoundMode(k.mode), 1.0, 1e-9);
        ASSERT_TRUE(oc.c.IsValid());
        ExpectNearV(oc.c.cutIn.pnt, V3(-k.setback, 0, 0));
        ExpectNearV(oc.c.cutOut.pnt, V3(0, k.setback, 0));
        EXPECT_NEAR(oc.c.cutIn.t, 1 - k.setback / 3, 1e-12);
        EXPECT_NEAR(oc.c.cutOut.t, k.setback / 3, 1e-12);
        ExpectNearV(oc.c.cornPnt, V3(0, 0, 0));
    }
}

TEST(RCornSetback, ClampedValueBelowMinimumAndNoSetback) {
    {
        // The setback runs past both short lines: clamped to their ends.
        OneCorner oc(Line(V3(-0.5, 0, 0), V3(0, 0, 0)), Line(V3(0, 0, 0), V3(0, 0.25, 0)));
        oc.c.AllocCuts(e_RoundMode_Fillet, 1.0, 0);
        EXPECT_EQ(oc.c.cutIn.t, 0.0);
        EXPECT_EQ(oc.c.cutOut.t, 1.0);
        ExpectNearV(oc.c.cutOut.pnt, V3(0, 0.25, 0));
    }
    struct Case {
        const char* what;
        V3 outEnd;
        int mode;
        double v, minVal;
    } cases[] = {
        {"below the minimum", V3(0, 3, 0), e_RoundMode_Fillet, 1e-6, 1e-4},
        {"value zero", V3(0, 3, 0), e_RoundMode_Chamfer, 0, 0},
        {"mode of no round", V3(0, 3, 0), 7, 1, 0},
        {"out line of no length", V3(0, 0, 0), e_RoundMode_Fillet, 1, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        OneCorner oc(Line(V3(-3, 0, 0), V3(0, 0, 0)), Line(V3(0, 0, 0), k.outEnd));
        oc.c.AllocCuts(e_RoundMode(k.mode), k.v, k.minVal);
        EXPECT_FALSE(Corn::IsSet(oc.c.cutIn));
        EXPECT_FALSE(Corn::IsSet(oc.c.cutOut));
        EXPECT_FALSE(oc.c.IsValid());
        EXPECT_EQ(oc.c.CalcRoundSeg(*Opt(k.mode), e_SegType_BSpline), nullptr);
    }
}

TEST(RCornSetback, WholeSegmentsWithoutArguments) {
    OneCorner oc = RightCorner(2);
    oc.c.AllocCuts();
    EXPECT_EQ(oc.c.cutIn.t, 0.0);
    EXPECT_EQ(oc.c.cutOut.t, 1.0);
    ExpectNearV(oc.c.cutIn.pnt, V3(-2, 0, 0));
    ExpectNearV(oc.c.cutOut.pnt, V3(0, 2, 0));
}

TEST(RCornSetback, BlendOnCurvedSidesMeasuresAlongThem) {
    // A quarter circle into the corner: the blend value is an arc length
    // on each side.
    OneCorner oc(MakeArc(V3(0, 2, 0), 2, -std::numbers::pi, std::numbers::pi / 2),
                 Line(V3(0, 0, 0), V3(0, 3, 0)));
    oc.c.AllocCuts(e_RoundMode_Blend, 0.5, 0);
    ASSERT_TRUE(oc.c.IsValid());
    const Seg& A = *oc.c.SegIn();
    EXPECT_NEAR(A.CalcLength() - A.CalcLength(oc.c.cutIn.t), 0.5, 1e-6);
    ExpectNearV(oc.c.cutOut.pnt, V3(0, 0.5, 0), 1e-9);
    // Longer than both sides: each cut stays on its side, at its far end.
    OneCorner past(MakeArc(V3(0, 2, 0), 2, -std::numbers::pi, std::numbers::pi / 2),
                   Line(V3(0, 0, 0), V3(0, 3, 0)));
    past.c.AllocCuts(e_RoundMode_Blend, 10, 0);
    ASSERT_TRUE(past.c.IsValid());
    EXPECT_EQ(past.c.cutIn.t, past.c.SegIn()->StartT());
    ExpectNearV(past.c.cutIn.pnt, V3(-2, 2, 0), 1e-9);
    ExpectNearV(past.c.cutOut.pnt, V3(0, 3, 0), 1e-9);
}

// Curved sides that run straight: the search through the offsets' crossing
// must give what the closed form gives between lines.
TEST(RCornSetback, CurvedSidesFilletAndChamferAsLines) {
    struct Case {
        const char* what;
        int mode;
        double v, setback;
        CSys<double> cs;
    } cases[] = {
        {"fillet", e_RoundMode_Fillet, 1, 1, CSys<double>(V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 1), V3())},
        {"chamfer", e_RoundMode_Chamfer, 1, 1 / kSqrt2,
         CSys<double>(V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 1), V3())},
        // The corner standing in the x-z plane, turning the other way.
        {"fillet x-z", e_RoundMode_Fillet, 0.5, 0.5,
         CSys<double>(V3(0, 0, 1), V3(1, 0, 0), V3(0, 1, 0), V3(1, 2, 3))},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        auto w = [&](double x, double y) {
            V3 p;
            k.cs.CalcPntIjkToWorld(p, x, y, 0);
            return p;
        };
        OneCorner oc(StraightSpline(w(-3, 0), w(0, 0)), StraightSpline(w(0, 0), w(0, 3)));
        oc.c.AllocCuts(e_RoundMode(k.mode), k.v, 0);
        ASSERT_TRUE(oc.c.IsValid());
        ExpectNearV(oc.c.cutIn.pnt, w(-k.setback, 0), 1e-6);
        ExpectNearV(oc.c.cutOut.pnt, w(0, k.setback), 1e-6);
        if (k.mode == e_RoundMode_Chamfer) {
            EXPECT_NEAR(oc.c.cutIn.pnt.Dist(oc.c.cutOut.pnt), k.v, 1e-6);
        }
    }
}

TEST(RCornSetback, FilletOnAnArcSideIsTangentToBoth) {
    // A line into a quarter circle that bends back: a corner of 90 degrees
    // with a curved outgoing side.
    OneCorner oc(Line(V3(-4, 0, 0), V3(0, 0, 0)),
                 MakeArc(V3(3, 0, 0), 3, std::numbers::pi, -std::numbers::pi / 2));
    const double r = 0.75;
    oc.c.AllocCuts(e_RoundMode_Fillet, r, 0);
    ASSERT_TRUE(oc.c.IsValid());
    // The centre lies r inside from the foot on the line, and r from the arc.
    const V3 X = oc.c.cutIn.pnt + V3(0, r, 0);
    EXPECT_NEAR(oc.c.cutIn.pnt.y, 0, 1e-9);
    EXPECT_NEAR(X.Dist(oc.c.cutOut.pnt), r, 1e-6);
    EXPECT_NEAR(X.Dist(V3(3, 0, 0)), 3 + r, 1e-6) << "outside the arc's circle, touching it";
    std::unique_ptr<Seg> round(oc.c.CalcRoundSeg(*Opt(e_RoundMode_Fillet), e_SegType_BSpline));
    ASSERT_NE(round, nullptr);
    EXPECT_LT(Angle(Tan(*round, round->StartT()), Tan(*oc.c.SegIn(), oc.c.cutIn.t)), 1e-3);
    EXPECT_LT(Angle(Tan(*round, round->EndT()), Tan(*oc.c.SegOut(), oc.c.cutOut.t)), 1e-3);
}

TEST(RCornSetback, FilletWhoseOffsetsCrossTwiceTakesTheCentreNearestTheCorner) {
    // The outgoing side climbs, turns back over the incoming line and comes
    // down near it: its offset crosses the line's offset near the corner and
    // again near its own end.
    OneCorner oc(Line(V3(-5, 0, 0), V3(0, 0, 0)),
                 MakeSpline({V3(0, 0, 0), V3(0, 3, 0), V3(-4, 3, 0), V3(-4, 0.5, 0)}));
    const double r = 0.25;
    oc.c.AllocCuts(e_RoundMode_Fillet, r, 0);
    ASSERT_TRUE(oc.c.IsValid());
    EXPECT_GT(oc.c.cutIn.pnt.x, -1) << "not the crossing near x = -4";
    EXPECT_LT(oc.c.cutOut.t, 0.2);
    // The centre comes from the refitted offset of a strongly bent cubic:
    // as far from it as the refit is accurate; its foot is a true foot.
    const V3 X = oc.c.cutIn.pnt + V3(0, r, 0);
    EXPECT_NEAR(X.Dist(oc.c.cutOut.pnt), r, 0.03 * r);
    EXPECT_NEAR(V3::AngleCos((oc.c.cutOut.pnt - X).Normalized(), Tan(*oc.c.SegOut(), oc.c.cutOut.t)), 0,
                1e-6);
}

TEST(RCornSetback, ChamferOnAnArcSideIsAsLongAsItsValue) {
    OneCorner oc(Line(V3(-4, 0, 0), V3(0, 0, 0)),
                 MakeArc(V3(3, 0, 0), 3, std::numbers::pi, -std::numbers::pi / 2));
    oc.c.AllocCuts(e_RoundMode_Chamfer, 1, 0);
    ASSERT_TRUE(oc.c.IsValid());
    EXPECT_NEAR(oc.c.cutIn.pnt.Dist(oc.c.cutOut.pnt), 1, 1e-6);
    EXPECT_NEAR(oc.c.cutIn.pnt.y, 0, 1e-9);
    EXPECT_NEAR(oc.c.cutOut.pnt.Dist(V3(3, 0, 0)), 3, 1e-9) << "on the arc";
}

TEST(RCornSetback, ThreePointsInALineGiveNoPlane) {
    OneCorner oc(StraightSpline(V3(-3, 0, 0), V3(0, 0, 0)), StraightSpline(V3(0, 0, 0), V3(3, 0, 0)));
    oc.c.AllocCuts(e_RoundMode_Fillet, 1, 0);
    EXPECT_FALSE(oc.c.IsValid());
}

TEST(RCornSeg, RoundsOfTheRightCorner) {
    {
        OneCorner oc = RightCorner();
        oc.c.AllocCuts(e_RoundMode_Fillet, 1, 0);
        std::unique_ptr<Seg> s(oc.c.CalcRoundSeg(*Opt(e_RoundMode_Fillet), e_SegType_BSpline));
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->SegType(), e_SegType_BSpline);
        ASSERT_EQ(s->Count(), 4);
        EXPECT_EQ(s->Degree(), 3);
        // End tangents meet at the corner: the handles lie on the sides.
        EXPECT_NEAR(Cp(*s, 1).y, 0, 1e-12);
        EXPECT_NEAR(Cp(*s, 2).x, 0, 1e-12);
        ExpectNearV(Cp(*s, 0), V3(-1, 0, 0));
        ExpectNearV(Cp(*s, 3), V3(0, 1, 0));
        EXPECT_NEAR(At(*s, (s->StartT() + s->EndT()) / 2).Dist(V3(-1, 1, 0)), 1, 3e-4);
    }
    {
        OneCorner oc = RightCorner();
        oc.c.AllocCuts(e_RoundMode_Chamfer, 1, 0);
        std::unique_ptr<Seg> s(oc.c.CalcRoundSeg(*Opt(e_RoundMode_Chamfer), e_SegType_Line));
        ASSERT_NE(s, nullptr);
        EXPECT_TRUE(s->IsLSEG());
        EXPECT_NEAR(s->CalcLength(), 1, 1e-12);
    }
    {
        // "BlendScale" 1 between lines: the quadratic through the corner.
        OneCorner oc = RightCorner();
        oc.c.AllocCuts(e_RoundMode_Blend, 1, 0);
        std::unique_ptr<Seg> s(oc.c.CalcRoundSeg(*Opt(e_RoundMode_Blend, 1.0), e_SegType_BSpline));
        ASSERT_NE(s, nullptr);
        ASSERT_EQ(s->Count(), 3);
        EXPECT_EQ(s->Degree(), 2);
        ExpectNearV(Cp(*s, 0), V3(-1, 0, 0));
        ExpectNearV(Cp(*s, 1), V3(0, 0, 0));
        ExpectNearV(Cp(*s, 2), V3(0, 1, 0));
    }
    {
        // Another scale: a cubic whose handles are the corner's projections
        // onto the tangents, scaled from the cut points; asked as a NURBS.
        OneCorner oc = RightCorner();
        oc.c.AllocCuts(e_RoundMode_Blend, 1, 0);
        std::unique_ptr<Seg> s(oc.c.CalcRoundSeg(*Opt(e_RoundMode_Blend, 0.7), e_SegType_Nurbs));
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->SegType(), e_SegType_Nurbs);
        ASSERT_EQ(s->Count(), 4);
        ExpectNearV(Cp(*s, 1), V3(-0.3, 0, 0));
        ExpectNearV(Cp(*s, 2), V3(0, 0.3, 0));
    }
    {
        // A mode of no round, and a fillet between parallel tangents.
        OneCorner oc = RightCorner();
        oc.c.AllocCuts(e_RoundMode_Fillet, 1, 0);
        EXPECT_EQ(oc.c.CalcRoundSeg(*Opt(5), e_SegType_BSpline), nullptr);
        OneCorner flat(Line(V3(-3, 0, 0), V3(0, 0, 0)), Line(V3(0, 0, 0), V3(3, 0, 0)));
        flat.c.AllocCuts(e_RoundMode_Fillet, 1, 0);
        EXPECT_EQ(flat.c.CalcRoundSeg(*Opt(e_RoundMode_Fillet), e_SegType_BSpline), nullptr);
    }
}

// Random corners between lines, in random planes: the fillet touches both
// sides, runs along them at its ends and keeps its radius about the centre.
TEST(RCornRandom, FilletsOfLineCornersAreTangentAndRound) {
    std::mt19937 rng(20261217);
    std::uniform_real_distribution<double> U(0, 1);
    for (int n = 0; n < 200; ++n) {
        const double alpha = std::numbers::pi / 3 + U(rng) * (2.8 - std::numbers::pi / 3);
        const double r = 0.1 + U(rng) * 2;
        const V3 k = V3(U(rng) - 0.5, U(rng) - 0.5, U(rng) - 0.5).Normalized();
        V3 i = k.Cross(V3(U(rng), U(rng), U(rng))).Normalized();
        const V3 j = k.Cross(i);
        const V3 O(U(rng) * 10, U(rng) * 10, U(rng) * 10);
        // In along +i; out turned by pi - alpha to the left.
        const double turn = std::numbers::pi - alpha;
        const V3 uOut = i * std::cos(turn) + j * std::sin(turn);
        const double setback = r / std::tan(alpha / 2);
        OneCorner oc(Line(O - i * (setback + 1 + U(rng) * 5), O),
                     Line(O, O + uOut * (setback + 1 + U(rng) * 5)));
        oc.c.AllocCuts(e_RoundMode_Fillet, r, 0);
        ASSERT_TRUE(oc.c.IsValid());
        std::unique_ptr<Seg> s(oc.c.CalcRoundSeg(*Opt(e_RoundMode_Fillet), e_SegType_BSpline));
        ASSERT_NE(s, nullptr);
        const V3 centre = O + (uOut - i).Normalized() * (r / std::sin(alpha / 2));
        EXPECT_LT(Angle(Tan(*s, s->StartT()), i), 1e-3);
        EXPECT_LT(Angle(Tan(*s, s->EndT()), uOut), 1e-3);
        EXPECT_NEAR(oc.c.cutIn.pnt.Dist(centre), r, 1e-9 * (1 + r));
        EXPECT_NEAR(oc.c.cutOut.pnt.Dist(centre), r, 1e-9 * (1 + r));
        for (int q = 0; q <= 8; ++q) {
            const double t = s->StartT() + (s->EndT() - s->StartT()) * q / 8;
            EXPECT_NEAR(At(*s, t).Dist(centre), r, 2e-3 * r) << "corner " << n << " sample " << q;
        }
    }
}

// Two right corners, a turning right and b left, on a shared line of length
// w, with fillets of va and vb, limited by limit.
struct StepCorners {
    Container<Seg> segs;
    Corn a{segs}, b{segs};
    StepCorners(double w, double va, double vb, int limit) {
        segs.Add(Line(V3(0, -3, 0), V3(0, 0, 0)), 3);
        segs.Add(Line(V3(0, 0, 0), V3(w, 0, 0)), 3);
        segs.Add(Line(V3(w, 0, 0), V3(w, 3, 0)), 3);
        a.AllocSeg(0, 1);
        b.AllocSeg(1, 2);
        a.AllocCuts(e_RoundMode_Fillet, va, 0);
        b.AllocCuts(e_RoundMode_Fillet, vb, 0);
        Corn::AllocLimits(e_RoundLimit(limit), a, b);
    }
};

TEST(RCornLimits, NeighboursOnAShortSharedLine) {
    // Two right corners on a shared line of length 1: 0.8 and 0.4 set back.
    struct Case {
        int limit;
        double aOut, bIn;  // the limits' parameters, -1 none
    } cases[] = {{e_RoundLimit_Weighted, 0.6, 0.6}, {e_RoundLimit_Center, 0.5, 0.5}, {9, -1, -1}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.limit);
        StepCorners sc(1, 0.8, 0.6, k.limit);
        Corn& a = sc.a;
        Corn& b = sc.b;
        ASSERT_NEAR(a.cutOut.t, 0.8, 1e-12);
        ASSERT_NEAR(b.cutIn.t, 0.4, 1e-12);
        auto check = [](const Corn& c, const CutT& lim, double t, const CutT& cut) {
            if (t < 0) {
                EXPECT_FALSE(Corn::IsSet(lim));
                return;
            }
            ASSERT_TRUE(Corn::IsSet(lim));
            EXPECT_NEAR(lim.t, t, 1e-12);
            ExpectNearV(lim.pnt, V3(t, 0, 0));
            EXPECT_NE(&cut, &lim);
            (void)c;
        };
        check(a, a.limitOut, k.aOut, a.cutOut);
        check(b, b.limitIn, k.bIn, b.cutIn);
        EXPECT_EQ(a.EndCut().t, Corn::IsSet(a.limitOut) ? a.limitOut.t : a.cutOut.t);
    }
    {
        // Setbacks that do not overlap are not limited by "Weighted".
        StepCorners sc(4, 1, 1, e_RoundLimit_Weighted);
        Corn& a = sc.a;
        Corn& b = sc.b;
        EXPECT_FALSE(Corn::IsSet(a.limitOut));
        EXPECT_FALSE(Corn::IsSet(b.limitIn));
    }
}

TEST(RCornDraw, CutPointsLimitsLargerAndInTheFrame) {
    StepCorners sc(1, 0.8, 0.6, e_RoundLimit_Weighted);
    Corn& a = sc.a;
    RecordVpt vpt;
    const CSys<double> cs(V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 1), V3(10, 0, 0));
    a.Draw(vpt, 0, &cs);
    ASSERT_EQ(vpt.prims.size(), 2u);
    EXPECT_EQ(vpt.prims[0].kind, e_VptPrim::Pnt);
    ExpectNearV(vpt.prims[0].a, V3(10, -0.8, 0));
    EXPECT_EQ(vpt.prims[0].brush, 2);
    ExpectNearV(vpt.prims[1].a, V3(10.6, 0, 0));
    EXPECT_EQ(vpt.prims[1].brush, 3) << "the limit";
    EXPECT_EQ(vpt.prims[1].col, 3);
    Corn none(sc.segs);
    none.Draw(vpt, 0, nullptr);
    EXPECT_EQ(vpt.prims.size(), 2u);
}

TEST(RCornChamValF, PlaneCutsAcrossTheCornerAndCopy) {
    OneCorner oc = RightCorner();
    const BRay3<double> ray(V3(0, 0, 0), V3(-1, 1, 0).Normalized());
    IterChamValF<double> f(ray, *oc.c.SegIn(), *oc.c.SegOut());
    // Half a diagonal from the corner the plane cuts both sides 1/sqrt2 out.
    const auto v = f.CalcVal(0.5);
    ASSERT_TRUE(v.first);
    EXPECT_NEAR(v.second, 1, 1e-12);
    ExpectNearV(f.cutIn.pnt, V3(-1 / kSqrt2, 0, 0));
    IterChamValF<double> g(ray, *oc.c.SegIn(), *oc.c.SegOut());
    f.Refresh(0.5);
    g.Copy(f);
    EXPECT_EQ(g.t, 0.5);
    EXPECT_TRUE(g.valid);
    EXPECT_EQ(g.cutOut.t, f.cutOut.t);
    EXPECT_EQ(g.ray, &ray);
    // Beyond the sides' ends the plane misses.
    EXPECT_FALSE(f.CalcVal(-10).first);
}

TEST(RoundOptRound, BetweenTwoRaysOnManyThreads) {
    const BRay3<double> a(V3(-1, 0, 0), V3(1, 0, 0)), b(V3(0, 1, 0), V3(0, 1, 0));
    const auto opt = Opt(e_RoundMode_Fillet);
    std::unique_ptr<Seg> ref(opt->CalcRoundSeg(a, b, e_SegType_BSpline));
    ASSERT_NE(ref, nullptr);
    ASSERT_EQ(ref->Count(), 4);
    ExpectNearV(Cp(*ref, 0), V3(-1, 0, 0));
    ExpectNearV(Cp(*ref, 3), V3(0, 1, 0));
    EXPECT_NEAR(Cp(*ref, 1).y, 0, 1e-12);
    // Parallel rays have no corner.
    EXPECT_EQ(opt->CalcRoundSeg(a, BRay3<double>(V3(0, 1, 0), V3(-1, 0, 0)), e_SegType_BSpline), nullptr);
    // The scratch is the caller's thread's: threads at once agree.
    std::vector<std::thread> threads;
    std::vector<int> bad(4, 0);
    for (int th = 0; th < 4; ++th)
        threads.emplace_back([&, th] {
            for (int n = 0; n < 200; ++n) {
                std::unique_ptr<Seg> s(opt->CalcRoundSeg(a, b, e_SegType_BSpline));
                if (!s || s->Count() != 4) {
                    ++bad[th];
                    continue;
                }
                for (int i = 0; i < 4; ++i)
                    if (Cp(*s, i).Dist(Cp(*ref, i)) != 0)
                        ++bad[th];
            }
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(bad, std::vector<int>(4, 0));
}

}  // namespace

}  // namespace RCornTest
