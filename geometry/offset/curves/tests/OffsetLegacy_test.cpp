// The older offset of segments: lines, exact arcs, approximated and iso
// offsets of curves, and the whole chain in a local frame.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#include "geometry/offset/curves/OffsetLegacy.h"
#include "geometry/offset/curves/OffsetSegLegacy.h"
#include "geometry/offset/curves/tests/OffsetTestUtil.h"
#include "geometry/curve/segments/tests/SegTestUtil.h"

namespace OffsetLegacyTest {

namespace {

using segtest::Cp;

using namespace offtest;
using OSL = OffsetSegLegacy<double>;

NOffsetParam Param(double dist, int side, double thresh = 1e-4) {
    return OffsetParamOf(dist, side, thresh);
}

V3 At(const Seg& s, double f) {
    V3 p;
    s.CalcPnt(p, s.StartT() + (s.EndT() - s.StartT()) * f);
    return p;
}

// Largest miss of |d| by points sampled on the offsets, measured against
// the source by brute force.
double WorstMiss(const Seg& src, const OSL::Chain& chain, double d, int samples = 40) {
    double worst = 0;
    for (const OSL* s : chain)
        for (int i = 0; i <= samples; ++i)
            worst = std::max(worst, std::abs(NearestDist(src, At(*s, double(i) / samples)) - std::abs(d)));
    return worst;
}

TEST(OffsetLegacyLine, ParallelAtTheDistanceOnItsSide) {
    struct Case {
        const char* what;
        double dist;
        int side;
        double y;
    } cases[] = {
        {"left", 2, 1, 2},
        {"right", 2, 0, -2},
        {"negative goes to the other side", -2, 1, -2},
        {"negative right", -1.5, 0, 1.5},
    };
    LineSegment<double> line(V3(0, 0, 0), V3(10, 0, 0));
    for (const Case& c : cases) {
        OSL::Chain out;
        OSL::OffsetLineSegCS(out, line, Param(c.dist, c.side), nullptr, 4);
        ASSERT_EQ(out.Count(), 1) << c.what;
        const OSL& s = *out[0];
        EXPECT_EQ(s.kind, OSL::kOffset) << c.what;
        EXPECT_EQ(s.base, &line) << c.what;
        ASSERT_EQ(s.Count(), 2) << c.what;
        ExpectNearV(Cp(s, 0), V3(0, c.y, 0));
        ExpectNearV(Cp(s, 1), V3(10, c.y, 0));
        ASSERT_EQ(s.params.Count(), 2) << c.what;
        EXPECT_EQ(s.params[0], 0.0);
        EXPECT_EQ(s.params[1], 1.0);
    }
}

TEST(OffsetLegacyLine, InLocalFrameAndBackToWorld) {
    // A frame turned a quarter about z and moved: the chain is offset in its
    // XY plane, the chunks stay local, the single-chunk form comes back.
    const CSys<double> cs(V3(0, 1, 0), V3(-1, 0, 0), V3(0, 0, 1), V3(5, 5, 0));
    Container<Seg> src;
    src.Add(new LineSegment<double>(V3(5, 5, 0), V3(5, 15, 0)), 1);
    src[0]->id = 7;
    Container<NOffsetParam> ps;
    ps.Add(new NOffsetParam(Param(1, 1)), 1);
    OSL::Chunks chunks;
    OSL::OffsetNSegToOSegCS(true, chunks, src, ps, false, &cs, 1e-9);
    ASSERT_EQ(chunks.Count(), 1);
    ASSERT_EQ(chunks[0]->Count(), 1);
    // Local: the line runs along I from 0 to 10, its left is +J.
    ExpectNearV(Cp(*(*chunks[0])[0], 0), V3(0, 1, 0));
    ExpectNearV(Cp(*(*chunks[0])[0], 1), V3(10, 1, 0));

    Container<Seg> world;
    OSL::OffsetLegacy(true, world, src, Param(1, 1), false, &cs, 1e-9);
    ASSERT_EQ(world.Count(), 1);
    EXPECT_EQ(world[0]->id, 7);
    ExpectNearV(Cp(*world[0], 0), V3(4, 5, 0));
    ExpectNearV(Cp(*world[0], 1), V3(4, 15, 0));
}

TEST(OffsetLegacyLine, ZeroDistanceOrNoSideCopies) {
    BSplineSegment<double> line;
    line.AllocLine(V3(1, 2, 0), V3(4, 6, 0));
    Container<Seg> src;
    src.Add(line.Clone(), 2);
    src.Add(line.Clone(), 2);
    Container<NOffsetParam> ps;
    ps.Add(new NOffsetParam(Param(0, 1)), 2);
    ps.Add(new NOffsetParam(Param(3, -1)), 2);
    OSL::Chunks chunks;
    OSL::OffsetNSegToOSegCS(false, chunks, src, ps, false, nullptr, 1e-9);
    int copies = 0;
    for (const auto* c : chunks)
        for (const OSL* s : *c) {
            EXPECT_EQ(s->kind, OSL::kCopy);
            EXPECT_EQ(int(s->EffSide()), -1);
            ExpectNearV(Cp(*s, 0), V3(1, 2, 0));
            ExpectNearV(Cp(*s, 1), V3(4, 6, 0));
            ASSERT_EQ(s->params.Count(), 2);
            EXPECT_EQ(s->params[1], line.EndT());
            ++copies;
        }
    EXPECT_EQ(copies, 2);
}

TEST(OffsetLegacyArc, QuarterCircleOutwardIsTheExactArc) {
    const double r = 2, d = 0.5;
    std::unique_ptr<Seg> arc(MakeArc(V3(), r, 0, M_PI / 2));
    ASSERT_TRUE(arc->IsArc(1e-9));
    OSL::Chain out;
    // Anticlockwise arc: outward is its right.
    OSL::OffsetArcSegCS(out, *arc, Param(d, 0), nullptr, 4);
    ASSERT_EQ(out.Count(), 1);
    const OSL& s = *out[0];
    EXPECT_EQ(s.kind, OSL::kOffset);
    ASSERT_EQ(s.Count(), 3);
    EXPECT_TRUE(s.IsArc(1e-12));
    EXPECT_NEAR(s.Weight(1) / s.Weight(0), std::cos(M_PI / 4), 1e-15);
    // The middle control point lies along the first leg, (r + d) / r as far.
    const V3 leg = Cp(*arc, 1) - Cp(*arc, 0);
    ExpectNearV(Cp(s, 1), Cp(s, 0) + leg * ((r + d) / r), 1e-12);
    for (int i = 0; i <= 16; ++i)
        EXPECT_NEAR(At(s, i / 16.0).Length(), r + d, 1e-12);
}

TEST(OffsetLegacyArc, InwardPastTheRadiusIsDropped) {
    std::unique_ptr<Seg> arc(MakeArc(V3(), 2, 0, M_PI / 2));
    OSL::Chain out;
    OSL::OffsetArcSegCS(out, *arc, Param(3, 1), nullptr, 4);
    EXPECT_EQ(out.Count(), 0);
    // Exactly to the centre the arc shrinks to a point.
    OSL::OffsetArcSegCS(out, *arc, Param(2, 1), nullptr, 4);
    EXPECT_EQ(out.Count(), 0);
    OSL::OffsetArcSegCS(out, *arc, Param(1.5, 1), nullptr, 4);
    ASSERT_EQ(out.Count(), 1);
    EXPECT_NEAR(At(*out[0], 0.3).Length(), 0.5, 1e-12);
}

TEST(OffsetLegacyCurve, AddArrayUniformSpreadsAndEndsExactly) {
    DynamicArray<double> ps, out;
    for (double t : {0.0, 0.1, 0.3})
        ps.Add(t, 4);
    OSL::AddArrayUniform(out, ps, 1);
    ASSERT_EQ(out.Count(), 4);
    EXPECT_DOUBLE_EQ(out[1], 0.1);
    EXPECT_DOUBLE_EQ(out[2], 0.2);
    EXPECT_EQ(out[3], 0.3);
    OSL::AddArrayUniform(out, ps, 0);
    EXPECT_EQ(out.Count(), 7);
}

TEST(OffsetLegacyCurve, ThresholdErrorOnlyForInnerMisses) {
    OSL s;
    s.AllocLine(V3(0, 0, 0), V3(4, 0, 0));
    DynamicArray<V3> pts;
    DynamicArray<double> fit;
    pts.Add(V3(0, 5, 0), 4);
    pts.Add(V3(4, 5, 0), 4);
    EXPECT_FALSE(s.IsOffsetThresholdError(pts, fit, 0.1)) << "two points are never tested";
    pts.ReAlloc(0);
    for (const V3& p : {V3(0, 1, 0), V3(1, 0.05, 0), V3(3, -0.05, 0), V3(4, 1, 0)})
        pts.Add(p, 4);
    EXPECT_FALSE(s.IsOffsetThresholdError(pts, fit, 0.1)) << "the ends are not tested";
    pts[2] = V3(3, 0.2, 0);
    EXPECT_TRUE(s.IsOffsetThresholdError(pts, fit, 0.1));
}

TEST(OffsetLegacyCurve, IsoOffsetOfTheWholeCurve) {
    // Threshold 0 takes the iso offset: control points moved along their
    // normals, ends on the offset of the ends, end tangents kept.
    std::unique_ptr<Seg> c(MakeSpline({V3(0, 0, 0), V3(3, 1, 0), V3(6, -1, 0), V3(9, 0, 0)}));
    const double d = 0.2;
    OSL::Chain out;
    OSL::OffsetCurSegCS(out, *c, Param(d, 1, 0), nullptr, 4, 1e-9);
    ASSERT_EQ(out.Count(), 1);
    const OSL& s = *out[0];
    EXPECT_EQ(s.kind, OSL::kOffset);
    EXPECT_EQ(s.Count(), c->Count());
    V3 a, b;
    c->CalcPerpOffsetCS(a, c->StartT(), d, e_CwAcw_Acw, nullptr);
    c->CalcPerpOffsetCS(b, c->EndT(), d, e_CwAcw_Acw, nullptr);
    ExpectNearV(Cp(s, 0), a, 1e-9);
    ExpectNearV(Cp(s, s.Count() - 1), b, 1e-9);
    V3 t0, t1;
    c->CalcTan(t0, c->StartT());
    s.CalcTan(t1, s.StartT());
    ExpectNearV(t0, t1, 1e-9);
    EXPECT_LT(WorstMiss(*c, out, d), 0.02);
}

TEST(OffsetLegacyCurve, FailedFitIsRetriedWithMoreParameters) {
    std::unique_ptr<Seg> c(MakeSpline({V3(0, 0, 0), V3(2, 3, 0), V3(4, -3, 0), V3(6, 3, 0), V3(8, 0, 0)}));
    const double d = 0.05, thresh = 1e-4;
    DynamicArray<double> first;
    c->CalcNewtonIsoDivT(first, 1, false);
    OSL probe(c.get(), Param(d, 0, thresh));
    DynamicArray<double> refined;
    ASSERT_FALSE(probe.AllocOffsetSegAproxCS(refined, first, nullptr)) << "a coarse fit misses";
    EXPECT_EQ(refined.Count(), first.Count() + first.Count() / 2);
    OSL::Chain out;
    OSL::OffsetCurSegCS(out, *c, Param(d, 0, thresh), nullptr, 4, 1e-9);
    ASSERT_GE(out.Count(), 1);
    for (const OSL* s : out)
        EXPECT_GT(s->params.Count(), first.Count());
    EXPECT_LT(WorstMiss(*c, out, d), 10 * thresh);
}

TEST(OffsetLegacyCurve, RetriesEndInTheIsoOffset) {
    // A threshold no fit can meet: the retries stop and the part takes the
    // iso offset instead of refining for ever.
    std::unique_ptr<Seg> c(MakeSpline({V3(0, 0, 0), V3(2, 3, 0), V3(4, -3, 0), V3(6, 3, 0), V3(8, 0, 0)}));
    OSL::Chain out;
    OSL::OffsetCurSegCS(out, *c, Param(0.05, 0, 1e-300), nullptr, 4, 1e-9);
    ASSERT_GE(out.Count(), 1);
    for (const OSL* s : out) {
        EXPECT_EQ(s->kind, OSL::kOffset);
        EXPECT_EQ(s->Count(), c->Count()) << "the iso offset keeps the control points";
    }
    EXPECT_LT(WorstMiss(*c, out, 0.05), 0.02);
}

TEST(OffsetLegacyCurve, InvalidPartsMakeNoSegment) {
    // A tight bump offset inwards beyond its radius of curvature: the part
    // around the bump, where the offset runs backwards, makes no segment.
    std::unique_ptr<Seg> c(MakeSpline({V3(0, 0, 0), V3(3, 0, 0), V3(3.5, 2, 0), V3(4, 0, 0), V3(7, 0, 0)}));
    const double d = 3 * MinCurvatureRadius(*c);
    std::unique_ptr<Seg> r(NurbsSegment<double>::CloneNSeg(*c));
    ASSERT_FALSE(r->CalcOParamValidLeg(c->MidT(), d, e_CwAcw_Cw, nullptr));
    for (double thresh : {1e-3, 0.0}) {
        OSL::Chain out;
        OSL::OffsetCurSegCS(out, *c, Param(d, 0, thresh), nullptr, 4, 1e-9);
        ASSERT_GE(out.Count(), 2) << thresh;
        double covered = 0;
        for (const OSL* s : out) {
            const double a = s->params[0], b = s->params.Last();
            EXPECT_TRUE(r->CalcOParamValidLeg(a, d, e_CwAcw_Cw, nullptr)) << thresh;
            EXPECT_TRUE(r->CalcOParamValidLeg(b, d, e_CwAcw_Cw, nullptr)) << thresh;
            EXPECT_FALSE(a < c->MidT() && c->MidT() < b) << thresh;
            covered += b - a;
        }
        EXPECT_LT(covered, c->EndT() - c->StartT()) << thresh;
    }
}

TEST(OffsetLegacyCurve, BSplineSourceIsCheckedLikeARationalOne) {
    // A kind without the validity checks of its own still gets its offset.
    std::unique_ptr<Seg> c(MakeSpline({V3(0, 0, 0), V3(3, 1, 0), V3(6, -1, 0), V3(9, 0, 0)}));
    ASSERT_FALSE(c->IsNSEG());
    OSL::Chain out;
    OSL::OffsetCurSegCS(out, *c, Param(0.3, 1, 1e-4), nullptr, 4, 1e-9);
    ASSERT_EQ(out.Count(), 1);
    EXPECT_LT(WorstMiss(*c, out, 0.3), 1e-3);
}

TEST(OffsetLegacyCurve, ClosedRingIsOffsetAllRound) {
    // A periodic ring: with threshold 0 the whole iso offset, still
    // periodic; with a threshold a fit all the way round, ends meeting.
    std::unique_ptr<Seg> ring(MakeSpline({V3(0, 0, 0), V3(4, 0, 0), V3(4, 4, 0), V3(0, 4, 0)}, 3, true));
    ASSERT_TRUE(ring->closed);
    const double d = 0.2;
    OSL::Chain iso;
    OSL::OffsetCurSegCS(iso, *ring, Param(d, 0, 0), nullptr, 4, 1e-9);
    ASSERT_EQ(iso.Count(), 1);
    const OSL& s = *iso[0];
    EXPECT_TRUE(s.closed);
    EXPECT_EQ(s.Count(), ring->Count());
    ASSERT_EQ(s.params.Count(), 2);
    EXPECT_EQ(s.params[0], ring->StartT());
    EXPECT_LT(WorstMiss(*ring, iso, d), 0.02);

    OSL::Chain fit;
    OSL::OffsetCurSegCS(fit, *ring, Param(d, 0, 1e-4), nullptr, 4, 1e-9);
    ASSERT_EQ(fit.Count(), 1);
    EXPECT_EQ(fit[0]->params[0], ring->StartT());
    EXPECT_EQ(fit[0]->params.Last(), ring->EndT());
    ExpectNearV(Cp(*fit[0], 0), Cp(*fit[0], fit[0]->Count() - 1), 1e-12);
    EXPECT_LT(WorstMiss(*ring, fit, d), 2e-4);
}

TEST(OffsetLegacyCurve, LocalFrameGivesTheOffsetOfTheLocalCurve) {
    // Offsetting in a tilted, moved frame is offsetting the curve's local
    // copy without a frame: the same control points, fitted or iso.
    const V3 K = V3(0.3, -0.2, 1).Normalized();
    const V3 I = (V3(1, 0, 0) - K * K.x).Normalized();
    const CSys<double> cs(I, K.Cross(I), K, V3(2, -1, 3));
    std::unique_ptr<Seg> local(MakeSpline({V3(0, 0, 0), V3(3, 1, 0), V3(6, -1, 0), V3(9, 0, 0)}));
    Container<Seg> world, flat;
    world.Add(local->CloneCsToWorld(cs, e_CloneP_NoPnt), 1);
    flat.Add(local->Clone(), 1);
    for (double thresh : {0.0, 1e-4}) {
        Container<NOffsetParam> ps;
        ps.Add(new NOffsetParam(Param(0.3, 1, thresh)), 1);
        OSL::Chunks inFrame, plain;
        OSL::OffsetNSegToOSegCS(true, inFrame, world, ps, false, &cs, 1e-9);
        OSL::OffsetNSegToOSegCS(true, plain, flat, ps, false, nullptr, 1e-9);
        ASSERT_EQ(inFrame.Count(), 1) << thresh;
        ASSERT_EQ(plain.Count(), 1) << thresh;
        ASSERT_EQ(inFrame[0]->Count(), plain[0]->Count()) << thresh;
        for (int j = 0; j < plain[0]->Count(); ++j) {
            const OSL& a = *(*inFrame[0])[j];
            const OSL& b = *(*plain[0])[j];
            ASSERT_EQ(a.Count(), b.Count()) << thresh;
            for (int i = 0; i < a.Count(); ++i)
                ExpectNearV(Cp(a, i), Cp(b, i), 1e-9);
        }
    }
}

TEST(OffsetLegacyRandom, OffsetPointsLieAtTheDistance) {
    std::mt19937 rng(20261217);
    std::uniform_real_distribution<double> u(0, 1);
    const double thresh = 1e-4;
    for (int round = 0; round < 40; ++round) {
        std::unique_ptr<Seg> src;
        double d;
        const int side = u(rng) < 0.5 ? 0 : 1;
        if (round % 2 == 0) {
            const double r = 0.5 + 3 * u(rng), sweep = (0.2 + 1.3 * u(rng)) * (u(rng) < 0.5 ? -1 : 1);
            src.reset(MakeArc(V3(4 * u(rng), 4 * u(rng), 0), r, 6.28 * u(rng), sweep));
            d = (0.05 + 0.9 * u(rng)) * r;
        } else {
            // Gentle cubics: the inner control points stray a little from the chord.
            const V3 a(10 * u(rng), 10 * u(rng), 0);
            const double ang = 6.28 * u(rng), len = 3 + 5 * u(rng);
            const V3 dir(std::cos(ang), std::sin(ang), 0), nrm(-dir.y, dir.x, 0);
            src.reset(
                MakeSpline({a, a + dir * (len / 3) + nrm * (len * (u(rng) - 0.5) * 0.4),
                            a + dir * (2 * len / 3) + nrm * (len * (u(rng) - 0.5) * 0.4), a + dir * len}));
            d = (0.05 + 0.6 * u(rng)) * MinCurvatureRadius(*src);
        }
        if (round % 4 < 2) {
            Container<Seg> chain;
            chain.Add(src->Clone(), 1);
            Container<NOffsetParam> ps;
            ps.Add(new NOffsetParam(Param(d, side, thresh)), 1);
            OSL::Chunks chunks;
            OSL::OffsetNSegToOSegCS(true, chunks, chain, ps, false, nullptr, 1e-9);
            ASSERT_EQ(chunks.Count(), 1) << "round " << round;
            EXPECT_LT(WorstMiss(*src, *chunks[0], d), 2 * thresh) << "round " << round << " d " << d;
            continue;
        }
        // The same shape drawn in the plane of a tilted frame, offset there
        // and handed back in world coordinates.
        const V3 K = V3(u(rng) - 0.5, u(rng) - 0.5, 1).Normalized();
        const V3 I = V3(1, 0, 0).Cross(K).Cross(K).Normalized() * -1;
        const CSys<double> cs(I, K.Cross(I), K, V3(u(rng), u(rng), u(rng)) * 5);
        Container<Seg> chain;
        chain.Add(src->CloneCsToWorld(cs, e_CloneP_NoPnt), 1);
        Container<Seg> world;
        OSL::OffsetLegacy(true, world, chain, Param(d, side, thresh), false, &cs, 1e-9);
        ASSERT_GE(world.Count(), 1) << "round " << round;
        OSL::Chain view;
        for (int i = 0; i < world.Count(); ++i)
            view.Add(static_cast<OSL*>(world[i]), 1);
        EXPECT_LT(WorstMiss(*chain[0], view, d), 2 * thresh) << "round " << round << " d " << d;
        view.count = 0;
    }
}

// A line's offset ends, taken with one tangent, are those of the segment's
// own perpendicular offset at both ends, to the bit, and the turn-over test
// from the squares answers as the lengths and angle do: with and without a
// frame, both sides, lines of no length, tiny and huge coordinates, and
// offsets that reverse a short line.
TEST(OffsetLegacy, LineEndsMatchThePerpendicularOffsets) {
    using namespace offsetlegacy_detail;
    std::mt19937 rng(41);
    std::uniform_real_distribution<double> u(-1, 1);
    std::uniform_int_distribution<int> pick(0, 5);
    int turned = 0, kept = 0;
    for (const double scale : {1e-9, 1e-3, 1.0, 1e6, 1e12}) {
        for (int it = 0; it < 2000; ++it) {
            const V3 a = V3(u(rng), u(rng), u(rng)) * scale;
            V3 b = a + V3(u(rng), u(rng), u(rng) * 0.1) * scale;
            const int how = pick(rng);
            if (how == 1)
                b = a;
            else if (how == 2)
                b = a + V3(u(rng), 0, 0) * 1e-11;
            else if (how == 3)
                b = V3(a.x, b.y, a.z);
            else if (how == 5)
                b = a + V3(3e-10, 1e-10, 0);
            LineSegment<double> line(a, b);
            // A far offset of a line barely longer than none rounds its way.
            const double dist = how == 5 ? 1e7 * u(rng) : (how == 4 ? 1e-3 : 1.0) * u(rng) * scale;
            const NOffsetParam p = Param(dist, it % 2);
            const V3 K = V3(u(rng), u(rng), 3 + u(rng)).Normalized(), I = K.Cross(V3(0, 1, 0)).Normalized();
            const CSys<double> frame(I, K.Cross(I), K, V3(u(rng), u(rng), u(rng)) * scale);
            for (const CSys<double>* cs : {static_cast<const CSys<double>*>(nullptr), &frame}) {
                V3 S, E, S0, E0;
                OffsetEnds(S, E, line, p, cs);
                line.CalcPerpOffsetCS(S0, line.StartT(), dist, p.side, cs);
                line.CalcPerpOffsetCS(E0, line.EndT(), dist, p.side, cs);
                ASSERT_EQ(std::memcmp(&S, &S0, sizeof S), 0) << it;
                ASSERT_EQ(std::memcmp(&E, &E0, sizeof E), 0) << it;
                const V3 v = LocalCp<double>(line, 1, cs) - LocalCp<double>(line, 0, cs), w = E - S;
                const bool plain =
                    LengthXY(w) > kZeroLen<double> && LengthXY(v) > kZeroLen<double> && TurnsOver2D(w, v);
                ASSERT_EQ(LineTurnsOver(S, E, v), plain) << it;
                turned += plain;
                kept += !plain;
            }
        }
    }
    EXPECT_GT(kept, 1000);
    EXPECT_GT(turned, 0);
}

}  // namespace

}  // namespace OffsetLegacyTest
