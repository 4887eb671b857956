// The curve offset of a chain of lines taken without the loop's elements:
// on random chains (stars with reflex corners, sharp and collinear turns,
// repeated points, tiny and huge sizes, offsets that make the offset cross
// itself, shared and unshared point numbers, frames off the world, one
// offset or one per line) it hands out what the loop does, to the bit, and
// leaves the loop every chain it cannot take.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "geometry/offset/loops/tests/OffsetLoopTestUtil.h"
#include "geometry/curve/NurbsCurve.h"
#include "geometry/offset/loops/OffsetLoopClean.h"
#include "geometry/offset/loops/OffsetLoopLines.h"

#include <gtest/gtest.h>

namespace OffsetLoopLinesTest {

namespace {

using namespace oltest;
using Cur = NurbsCurve<double>;

bool SameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof(double)) == 0;
}

bool SameVec(const V3& a, const V3& b) {
    return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z);
}

// A point whose coordinates are mostly of the hard kinds: zeros of either
// sign, tiny (below normal), huge, not finite; else ordinary ones of any
// size. hugeAt is the largest huge one.
V3 HardPoint(std::mt19937& rng, double hugeAt) {
    std::uniform_real_distribution<double> u(-1, 1);
    const double inf = std::numeric_limits<double>::infinity();
    const double picks[] = {0.0,     -0.0, 1e-310, -1e-310,
                            1e-200,  3.5,  -7.25,  hugeAt,
                            -hugeAt, inf,  -inf,   std::numeric_limits<double>::quiet_NaN()};
    double c[3];
    for (double& v : c)
        v = u(rng) < 0.6 ? picks[rng() % 12] : u(rng) * std::pow(10.0, int(rng() % 40) - 20);
    return V3(c[0], c[1], c[2]);
}

void ExpectSameRef(const PRef<double>& a, const PRef<double>& b, const std::string& what) {
    EXPECT_EQ(a.pnt, b.pnt) << what;
    EXPECT_EQ(a.state, b.state) << what;
    EXPECT_TRUE(a.uv == b.uv) << what;
    const V3 p = a.CalcCp(), q = b.CalcCp();
    EXPECT_TRUE(SameBits(p.x, q.x) && SameBits(p.y, q.y) && SameBits(p.z, q.z)) << what;
}

// The two answers, their point tables and counters hold the same.
void ExpectSame(const Cur* a, const Cur* b, const Points<double>& ta, const Points<double>& tb,
                const NewPntCnt& ca, const NewPntCnt& cb, const std::string& what) {
    EXPECT_EQ(ca.Count(), cb.Count()) << what;
    ASSERT_EQ(ta.Count(), tb.Count()) << what;
    for (int i = 0; i < ta.Count(); ++i)
        EXPECT_TRUE(SameBits(ta.Pos(i).x, tb.Pos(i).x) && SameBits(ta.Pos(i).y, tb.Pos(i).y) &&
                    SameBits(ta.Pos(i).z, tb.Pos(i).z))
            << what << " point " << i;
    ASSERT_EQ(a == nullptr, b == nullptr) << what;
    if (a == nullptr)
        return;
    EXPECT_EQ(a->closed, b->closed) << what;
    ASSERT_EQ(a->SegCount(), b->SegCount()) << what;
    for (int i = 0; i < a->SegCount(); ++i) {
        const Seg& s = *a->SegAt(i);
        const Seg& t = *b->SegAt(i);
        const std::string at = what + " segment " + std::to_string(i);
        EXPECT_EQ(s.SegType(), t.SegType()) << at;
        EXPECT_EQ(s.id, t.id) << at;
        EXPECT_EQ(s.flags, t.flags) << at;
        EXPECT_EQ(s.closed, t.closed) << at;
        ASSERT_EQ(s.Count(), t.Count()) << at;
        for (int k = 0; k < s.Count(); ++k)
            ExpectSameRef(s.PC(k), t.PC(k), at + " point " + std::to_string(k));
    }
}

// A chain through the points; consecutive lines share their point numbers
// when numbered (from first), else no line names a point.
void Chain(Container<Seg>& chain, const std::vector<V3>& p, bool closed, int first) {
    const int n = int(p.size()), m = closed ? n : n - 1;
    for (int i = 0; i < m; ++i) {
        const int j = (i + 1) % n;
        PntPos<double> a(p[i]), b(p[j]);
        if (first >= 0) {
            a.pnt = first + i;
            b.pnt = first + j;
        }
        chain.Add(new LineSegment<double>(a, b), m);
    }
}

// A frame turned about a random axis and moved off the origin.
CSys<double> RandomFrame(std::mt19937& rng, double scale) {
    std::uniform_real_distribution<double> u(-1, 1);
    const double a = std::numbers::pi * u(rng), tilt = 0.3 * u(rng);
    const V3 i(std::cos(a), std::sin(a), 0);
    const V3 k = V3(std::sin(tilt) * -std::sin(a), std::sin(tilt) * std::cos(a), std::cos(tilt)).Normalized();
    const V3 j = k.Cross(i).Normalized();
    return CSys<double>(j.Cross(k), j, k, V3(u(rng), u(rng), u(rng)) * (5 * scale));
}

// The points of a frame's plane in the world.
std::vector<V3> IntoWorld(const CSys<double>& cs, const std::vector<V3>& p) {
    std::vector<V3> w;
    for (const V3& q : p) {
        V3 x;
        cs.CalcPntIjkToWorld(x, q);
        w.push_back(x);
    }
    return w;
}

// Random outlines of the hard kinds, in the plane of the frame.
std::vector<V3> RandomOutline(std::mt19937& rng, int kind, double scale) {
    std::uniform_real_distribution<double> u(0, 1);
    std::vector<V3> p;
    const int n = 3 + int(u(rng) * 30);
    if (kind == 0 || kind == 1) {
        // Around the origin: convex for kind 0, a star with reflex corners
        // for kind 1.
        for (int i = 0; i < n; ++i) {
            const double a = 2 * std::numbers::pi * (i + 0.3 * u(rng)) / n;
            const double r = kind == 0 ? 1 : 0.3 + u(rng);
            p.push_back(V3(r * std::cos(a), r * std::sin(a), 0) * scale);
        }
    } else {
        // A walk with sharp turns, near reversals and straight runs.
        V3 at;
        double dir = 0;
        for (int i = 0; i < n; ++i) {
            p.push_back(at * scale);
            const int turn = int(u(rng) * 4);
            dir += turn == 0
                       ? 0
                       : (turn == 1 ? (u(rng) - 0.5) * 0.2 : (u(rng) - 0.5) * 2 * std::numbers::pi * 0.99);
            const double len = u(rng) < 0.1 ? 1e-7 : 0.1 + u(rng);
            at = at + V3(std::cos(dir), std::sin(dir), 0) * len;
        }
    }
    // Repeated points and points on the line between their neighbours.
    if (u(rng) < 0.3 && p.size() > 3) {
        const size_t k = 1 + size_t(u(rng) * double(p.size() - 2));
        p.insert(p.begin() + long(k), p[k]);
    }
    if (u(rng) < 0.3 && p.size() > 3) {
        const size_t k = 1 + size_t(u(rng) * double(p.size() - 2));
        p.insert(p.begin() + long(k), (p[k - 1] + p[k]) * 0.5);
    }
    return p;
}

}  // namespace

TEST(OffsetLoopLines, RandomChainsGiveTheLoopsAnswers) {
    std::mt19937 rng(8117);
    std::uniform_real_distribution<double> u(0, 1);
    const double scales[] = {1e-5, 1, 3e4};
    const double offsets[] = {1e-8, 0.01, 0.08, 0.3, 1.5};
    int taken = 0, left = 0;
    for (int round = 0; round < 600; ++round) {
        const double scale = scales[round % 3];
        const int kind = (round / 3) % 3;
        const bool closed = kind < 2 ? u(rng) < 0.9 : u(rng) < 0.3;
        const std::vector<V3> base = RandomOutline(rng, kind, scale);
        const CSys<double> cs = round % 4 == 0 ? World() : RandomFrame(rng, scale);
        // Into the frame's plane, so that the offset is the plane's.
        const std::vector<V3> pts = IntoWorld(cs, base);
        Container<Seg> chain;
        Chain(chain, pts, closed, round % 5 == 0 ? -1 : 7);
        if (round % 29 == 0)
            chain.Add(MakeArc(V3(), scale, 0, 1), 1);  // not a line: the loop's
        // Convex outlines mostly outwards (to the right of the anticlockwise
        // outline), where every joint runs on.
        const double out = kind == 0 ? 0.8 : 0.5;
        const double d = offsets[int(u(rng) * 5)] * scale * (u(rng) < out ? -1 : 1);
        DynamicArray<double> ds;
        for (int i = 0; i < chain.Count(); ++i)
            ds.Add(round % 23 == 0 && i == 1 ? 0.0 : d * (0.5 + u(rng)), chain.Count());
        const bool perSeg = round % 2 == 1;
        const double tol = 1e-9 * scale;
        const std::string what = "round " + std::to_string(round);

        Points<double> ta, tb, tc;
        NewPntCnt ca(50), cb(50), cc(50);
        std::unique_ptr<Cur> a(perSeg ? OLoop::CalcOffsetCur(ta, ca, chain, closed, ds, 0.0, tol, cs)
                                      : OLoop::CalcOffsetCur(ta, ca, chain, closed, d, 0.0, tol, cs));
        std::unique_ptr<Cur> b(perSeg ? OLoop::CalcOffsetCurLoop(tb, cb, chain, closed, ds, 0.0, tol, cs)
                                      : OLoop::CalcOffsetCurLoop(tb, cb, chain, closed, d, 0.0, tol, cs));
        ExpectSame(a.get(), b.get(), ta, tb, ca, cb, what);
        // Whether the loop was left out: nothing is numbered when it is not.
        Container<Element<double>> curves;
        const int lines = perSeg ? OLoop::OffsetLinesToCurs(tc, cc, curves, chain, closed, ds, 0.0, tol, cs)
                                 : OLoop::OffsetLinesToCurs(tc, cc, curves, chain, closed, d, 0.0, tol, cs);
        if (lines < 0) {
            EXPECT_EQ(cc.Count(), 50) << what;
            EXPECT_EQ(curves.Count(), 0) << what;
        }
        (lines > 0 ? taken : left)++;
    }
    // Both ways came up often.
    EXPECT_GT(taken, 50);
    EXPECT_GT(left, 100);
}

// Long chains that turn one way only, so that every joint runs on, whose far
// parts come near each other or cross (rings wound twice, open spirals) or
// stay apart (gently wobbling rings), with repeated points and spikes: the
// near pairs of pieces far apart in the chain decide whether the loop is
// left out, and both ways hand out the same, to the bit.
TEST(OffsetLoopLines, LongChainsWithNearPartsGiveTheLoopsAnswers) {
    std::mt19937 rng(4421);
    std::uniform_real_distribution<double> u(0, 1);
    const double scales[] = {1e-5, 1, 3e4};
    int taken = 0, left = 0;
    for (int round = 0; round < 60; ++round) {
        const double scale = scales[round % 3];
        const int kind = (round / 3) % 4;
        const int m = 150 + int(u(rng) * 450);
        std::vector<V3> p;
        double gap = 1;
        bool closed = true;
        if (kind == 0 || kind == 3) {
            // Round twice, the two turns a up to 2 a apart (crossing twice).
            const double a = 0.2 + u(rng) * 1.5;
            for (int i = 0; i < m; ++i) {
                const double t = 4 * std::numbers::pi * i / m;
                const double r = 10 + a * std::cos(t / 2);
                p.push_back(V3(r * std::cos(t), r * std::sin(t), 0));
                if (kind == 3 && u(rng) < 0.02) {
                    // Out and straight back: a spike, its second piece reversed.
                    p.push_back(V3(r * 1.05 * std::cos(t), r * 1.05 * std::sin(t), 0));
                    p.push_back(V3(r * std::cos(t), r * std::sin(t), 0));
                }
            }
            gap = 2 * a;
        } else if (kind == 1) {
            // An open spiral, its arms gap apart.
            gap = 0.1 + u(rng) * 1.5;
            const double turns = 2 + u(rng) * 2;
            for (int i = 0; i <= m; ++i) {
                const double t = 2 * std::numbers::pi * turns * i / m;
                const double r = 5 + gap * t / (2 * std::numbers::pi);
                p.push_back(V3(r * std::cos(t), r * std::sin(t), 0));
            }
            closed = false;
        } else {
            // A ring wobbling gently enough to stay convex.
            const double wob = u(rng) * 0.02;
            for (int i = 0; i < m; ++i) {
                const double t = 2 * std::numbers::pi * i / m;
                const double r = 10 * (1 + wob * std::sin(7 * t));
                p.push_back(V3(r * std::cos(t), r * std::sin(t), 0));
            }
            gap = 4;
        }
        // Repeated points: pieces of no length (whose middles lie on the
        // bases next to them, so that the loop always takes these).
        for (int k = 0; k < 3; ++k)
            if (kind == 3 && u(rng) < 0.5) {
                const size_t at = 1 + size_t(u(rng) * double(p.size() - 2));
                p.insert(p.begin() + long(at), p[at]);
            }
        for (V3& q : p)
            q = q * scale;
        const CSys<double> cs = round % 4 == 1 ? RandomFrame(rng, scale) : World();
        Container<Seg> chain;
        Chain(chain, IntoWorld(cs, p), closed, round % 5 == 0 ? -1 : 3);
        // To the right (outwards), about half the gap, else well off it.
        const double f = u(rng) < 0.7 ? 0.3 + u(rng) * 0.5 : 0.02 + u(rng) * 2;
        const double d = -gap * f * scale;
        const double tol = 1e-9 * scale;
        const std::string what = "round " + std::to_string(round);
        Points<double> ta, tb;
        NewPntCnt ca(20), cb(20);
        std::unique_ptr<Cur> x(OLoop::CalcOffsetCur(ta, ca, chain, closed, d, 0.0, tol, cs));
        std::unique_ptr<Cur> y(OLoop::CalcOffsetCurLoop(tb, cb, chain, closed, d, 0.0, tol, cs));
        ExpectSame(x.get(), y.get(), ta, tb, ca, cb, what);
        Points<double> tc;
        NewPntCnt cc(20);
        Container<Element<double>> curves;
        (OLoop::OffsetLinesToCurs(tc, cc, curves, chain, closed, d, 0.0, tol, cs) > 0 ? taken : left)++;
    }
    EXPECT_GT(taken, 8) << left;
    EXPECT_GT(left, 8) << taken;
}

// An open chain turning one way that runs back across its first piece, far
// from the middles: only the crossing of the two offsets leaves it to the
// loop (pieces of the crossing apart in the chain, and repeated across many
// pieces so that they lie in different runs of the cells).
TEST(OffsetLoopLines, OffsetsCrossingAwayFromTheMiddlesLeaveTheLoop) {
    for (const double scale : {1e-5, 1.0, 3e4}) {
        for (const int split : {1, 40}) {
            const V3 corners[] = {V3(0, 0, 0), V3(10, 0, 0), V3(10, 4, 0), V3(4, 4, 0), V3(4, -40, 0)};
            std::vector<V3> p;
            for (int c = 0; c + 1 < 5; ++c)
                for (int k = 0; k < split; ++k)
                    p.push_back((corners[c] + (corners[c + 1] - corners[c]) * (double(k) / split)) * scale);
            p.push_back(corners[4] * scale);
            for (const bool named : {false, true}) {
                Container<Seg> chain;
                Chain(chain, p, false, named ? 5 : -1);
                const double d = -0.5 * scale, tol = 1e-9 * scale;
                const std::string what = std::to_string(scale) + " " + std::to_string(split);
                Points<double> ta, tb, tc;
                NewPntCnt ca, cb, cc;
                std::unique_ptr<Cur> a(OLoop::CalcOffsetCur(ta, ca, chain, false, d, 0.0, tol, World()));
                std::unique_ptr<Cur> b(OLoop::CalcOffsetCurLoop(tb, cb, chain, false, d, 0.0, tol, World()));
                ExpectSame(a.get(), b.get(), ta, tb, ca, cb, what);
                Container<Element<double>> curves;
                EXPECT_EQ(OLoop::OffsetLinesToCurs(tc, cc, curves, chain, false, d, 0.0, tol, World()), -1)
                    << what;
            }
        }
    }
}

// A corner at infinity or not a number, on one line or two, with and without
// point numbers: both ways hand out the same.
TEST(OffsetLoopLines, CornersNotFiniteGiveTheLoopsAnswers) {
    const double inf = std::numeric_limits<double>::infinity(),
                 nan = std::numeric_limits<double>::quiet_NaN();
    for (const double bad : {inf, -inf, nan}) {
        for (int at = 0; at < 3; ++at) {
            std::vector<V3> p;
            for (int i = 0; i < 40; ++i) {
                const double a = 2 * std::numbers::pi * i / 40;
                p.push_back(V3(10 * std::cos(a), 10 * std::sin(a), 0));
            }
            // A coordinate of one corner, or of the last piece's end only.
            (at == 0 ? p[7].x : (at == 1 ? p[7].y : p.back().x)) = bad;
            for (const bool closed : {true, false}) {
                Container<Seg> chain;
                Chain(chain, p, closed, at == 1 ? 9 : -1);
                const std::string what = std::to_string(bad) + " " + std::to_string(at);
                Points<double> ta, tb;
                NewPntCnt ca, cb;
                std::unique_ptr<Cur> a(OLoop::CalcOffsetCur(ta, ca, chain, closed, -1.0, 0.0, 1e-9, World()));
                std::unique_ptr<Cur> b(
                    OLoop::CalcOffsetCurLoop(tb, cb, chain, closed, -1.0, 0.0, 1e-9, World()));
                ExpectSame(a.get(), b.get(), ta, tb, ca, cb, what);
            }
        }
    }
}

// A square outline and a long polygon: both ways the same; outwards the loop
// is left out.
TEST(OffsetLoopLines, OutlinesAreTakenWithoutTheLoop) {
    for (double d : {-1.0, 0.5}) {
        for (int n : {4, 300}) {
            std::vector<V3> p;
            for (int i = 0; i < n; ++i) {
                const double a = 2 * std::numbers::pi * i / n;
                p.push_back(V3(10 * std::cos(a), 10 * std::sin(a), 0));
            }
            Container<Seg> chain;
            Chain(chain, p, true, -1);
            Points<double> ta, tb, tc;
            NewPntCnt ca, cb, cc;
            std::unique_ptr<Cur> a(OLoop::CalcOffsetCur(ta, ca, chain, true, d, 0.0, 1e-9, World()));
            std::unique_ptr<Cur> b(OLoop::CalcOffsetCurLoop(tb, cb, chain, true, d, 0.0, 1e-9, World()));
            ExpectSame(a.get(), b.get(), ta, tb, ca, cb, "n " + std::to_string(n));
            ASSERT_NE(a, nullptr);
            EXPECT_TRUE(a->closed);
            EXPECT_EQ(a->SegCount(), n);
            // Outwards every joint runs on (one closed curve, every end
            // numbered and shared); inwards every one is trimmed.
            Container<Element<double>> curves;
            EXPECT_EQ(OLoop::OffsetLinesToCurs(tc, cc, curves, chain, true, d, 0.0, 1e-9, World()),
                      d < 0 ? 2 : -1);
        }
    }
}

// The intersection check's nearness of a point to a line answers from
// squared distances what the distance itself answers, also for points at
// the limit to a few roundings, off the ends, on lines of no length, at tiny
// and huge sizes.
TEST(OffsetLoopLines, SquaredNearnessAnswersAsTheDistance) {
    std::mt19937 rng(61);
    std::uniform_real_distribution<double> u(-1, 1);
    const double scales[] = {1e-120, 1e-7, 1, 1e8, 1e130};
    int nearer = 0, farther = 0;
    for (int round = 0; round < 20000; ++round) {
        const double s = scales[round % 5];
        const V3 a = V3(u(rng), u(rng), u(rng)) * s;
        const V3 b = round % 17 == 0 ? a : V3(u(rng), u(rng), u(rng)) * s;
        const LineSegment<double> line(a, b);
        const V3 p = V3(u(rng), u(rng), u(rng)) * (2 * s);
        const double d = oloop_detail::CleanPlaneDist<double>(line, p);
        // Limits at the distance to a few roundings, and well off it.
        const int nudge = int(rng() % 9) - 4;
        const double lim = round % 3 == 0 ? d * (1 + 0.5 * u(rng)) : d * (1 + nudge * 1e-16);
        const bool want = d < lim;
        EXPECT_EQ(oloop_detail::CleanIsPlaneNearer<double>(line, p, lim), want) << round;
        (want ? nearer : farther)++;
    }
    EXPECT_GT(nearer, 3000);
    EXPECT_GT(farther, 3000);
}

// The world frame's point moves without the products give the frame's own
// bits: zeros of either sign in every place, tiny, huge and ordinary
// coordinates; points that are not finite and other frames take the frame's.
TEST(OffsetLoopLines, WorldFrameMovesGiveTheFramesBits) {
    std::mt19937 rng(73);
    const CSys<double> frames[] = {World(), RandomFrame(rng, 1),
                                   CSys<double>(V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 1), V3(-0.0, 0, 0))};
    int world = 0;
    for (const CSys<double>& cs : frames) {
        const olines_detail::FrameMoves<double> moves(cs);
        world += moves.World();
        for (int it = 0; it < 6000; ++it) {
            const V3 p = HardPoint(rng, 1e300);
            V3 a, b;
            moves.ToIjk(a, p);
            cs.CalcPntWorldToIjk(b, p);
            ASSERT_TRUE(SameVec(a, b)) << it;
            moves.ToWorld(a, p);
            cs.CalcPntIjkToWorld(b, p);
            ASSERT_TRUE(SameVec(a, b)) << it;
        }
    }
    // Only the world frame itself (an origin of negative zero is not).
    EXPECT_EQ(world, 1);
}

namespace {

// A direction of the hard kinds: along d, turned by angles near the joints'
// limits, reversed, across, of no length, or anything.
V3 HardTurn(std::mt19937& rng, const V3& d) {
    std::uniform_real_distribution<double> u(-1, 1);
    const double limits[] = {0,
                             1e-9,
                             5e-4,
                             1e-3,
                             1.0005e-3,
                             2e-3,
                             2.0001e-3,
                             0.3,
                             std::numbers::pi / 2,
                             std::numbers::pi / 2 + 1e-3,
                             std::numbers::pi - 1e-3,
                             std::numbers::pi};
    const int kind = int(rng() % 14);
    if (kind == 12)
        return V3();
    if (kind == 13)
        return V3(u(rng), u(rng), 0);
    const double a = limits[kind] * (u(rng) < 0 ? -1 : 1);
    const V3 t(d.x * std::cos(a) - d.y * std::sin(a), d.x * std::sin(a) + d.y * std::cos(a), 0);
    return t * (0.2 + std::fabs(u(rng)));
}

}  // namespace

// The lines' own joint and the plain one (JoinOffsetEndsWith with the
// lines' tangents) on random pairs of the hard kinds: ends shared, welded,
// within tol or a side step apart, tangents parallel, reversed, across or
// near the angle limits, lines of no length, named and unnamed ends and
// bases, one source or two, tiny and huge sizes. The same joint to the bit,
// or a bridge the fast one leaves to the plain way.
TEST(OffsetLoopLines, LinesJointIsThePlainJoint) {
    using Line = LineSegment<double>;
    std::mt19937 rng(907);
    std::uniform_real_distribution<double> u(-1, 1);
    const double scales[] = {1e-5, 1, 3e4};
    int kinds[3] = {0, 0, 0};
    int welds = 0;
    for (int round = 0; round < 30000; ++round) {
        const double s = scales[round % 3], tol = 1e-9 * s;
        const V3 a0 = V3(u(rng), u(rng), 0) * s;
        const V3 da = HardTurn(rng, V3(1, 0, 0)) * s;
        const V3 a1 = a0 + da;
        // b starts on a's end, within tol of it, a side step off it or
        // anywhere.
        const double gaps[] = {0, 0.3 * tol, 3 * tol, 0.01, 0.5};
        const double gap = gaps[rng() % 5] * (gaps[rng() % 5] > 0.001 ? s : 1);
        const V3 side = u(rng) < 0.5 ? V3(-da.y, da.x, 0).Normalized() : V3(u(rng), u(rng), 0).Normalized();
        const V3 b0 = a1 + side * gap;
        const V3 b1 = b0 + HardTurn(rng, da.IsZero() ? V3(0, 1, 0) : da.Normalized()) * s;
        Line a, b;
        a.AllocLine(a0, a1);
        b.AllocLine(b0, b1);
        // Ends named alike, apart or not at all.
        const int naming = int(rng() % 3);
        if (naming > 0) {
            a.b.pnt = 12;
            a.b.state = e_PRefState_NewPnt;
            b.a.pnt = naming == 1 ? 12 : 13;
            b.a.state = e_PRefState_NewPnt;
        }
        a.id = 4;
        a.flags = f_OSegOrigin_Src;
        b.id = u(rng) < 0.3 ? 4 : 5;
        b.flags = f_OSegOrigin_Src;
        PntPos<double> be, bs;
        const int bases = int(rng() % 3);
        be.pnt = 7;
        bs.pnt = bases == 0 ? 7 : 8;
        const PRef<double>* pbe = bases == 2 ? nullptr : &be;
        const PRef<double>* pbs = bases == 2 ? nullptr : &bs;
        const std::string what = "round " + std::to_string(round);

        Line pa = a, pb = b;
        NewPntCnt pc(40), fc(40);
        bool bridged = false;
        Line bridge;
        BRay3<double> ra, rb;
        const bool joined = oloop_detail::JoinOffsetEndsWith(
            pc, pa, pb, pa.b, pb.a, pbe, pbs, tol, ra, rb,
            [&](const PRef<double>& e, const PRef<double>& st) -> Seg& {
                bridged = true;
                bridge.AllocLine(e, st);
                return bridge;
            },
            [&](const PntPos<double>& j) {
                oloop_detail::MoveLineEndOnto<double>(pa, 1, j);
                oloop_detail::MoveLineEndOnto<double>(pb, 0, j);
            },
            [&](BRay3<double>& x, BRay3<double>& y) {
                pa.Line::CalcTan(x, pa.Line::EndT());
                pb.Line::CalcTan(y, pb.Line::StartT());
            });
        Line fa = a, fb = b;
        // b's tangent taken ahead on every other round.
        const V3 aStart = fa.a.pos, bTan = offset_detail::UnitOf(fb.b.pos - fb.a.pos);
        V3 bStart;
        const int fast = olines_detail::JoinLines(fc, fa, fb, pbe, pbs, tol, aStart,
                                                  round % 2 == 0 ? &bTan : nullptr, bStart);
        EXPECT_TRUE(SameVec(bStart, fb.a.pos)) << what;
        ASSERT_EQ(fast < 0, bridged) << what;
        if (fast < 0) {
            // Nothing changed: the plain way makes the bridge.
            for (int k = 0; k < 2; ++k) {
                ExpectSameRef(fa.PC(k), a.PC(k), what);
                ExpectSameRef(fb.PC(k), b.PC(k), what);
            }
            EXPECT_EQ(fc.Count(), 40) << what;
            ++kinds[2];
            continue;
        }
        EXPECT_EQ(fast == 1, joined) << what;
        EXPECT_EQ(fc.Count(), pc.Count()) << what;
        for (int k = 0; k < 2; ++k) {
            ExpectSameRef(fa.PC(k), pa.PC(k), what + " a " + std::to_string(k));
            ExpectSameRef(fb.PC(k), pb.PC(k), what + " b " + std::to_string(k));
        }
        EXPECT_EQ(fa.box.set, pa.box.set) << what;
        if (fa.box.set && pa.box.set) {
            EXPECT_TRUE(SameVec(fa.box.min, pa.box.min) && SameVec(fa.box.max, pa.box.max)) << what;
        }
        welds += fa.box.set ? 1 : 0;
        ++kinds[fast];
    }
    // Every answer came up often: trims, joints (welds among them), bridges.
    EXPECT_GT(kinds[0], 1000);
    EXPECT_GT(kinds[1], 1000);
    EXPECT_GT(kinds[2], 100);
    EXPECT_GT(welds, 1000);
}

// The near-pair pass's quarter test against the nearness test itself, on
// random middles and bases of the hard kinds: bases of no length, turning by
// the joint limits, straight on, reversed or anywhere, sharing the vertex or
// not; middles on the offset, off it by a weld's shift or more, past either
// end; offsets far larger than the figure; tiny and huge sizes. Wherever the
// quarter test settles a middle clear of a base, the nearness test finds it
// clear too.
TEST(OffsetLoopLines, QuarterClearIsNeverTooNear) {
    using Q = olines_detail::Quarter<double>;
    std::mt19937 rng(5171);
    std::uniform_real_distribution<double> u(-1, 1);
    const double scales[] = {1e-5, 1, 3e4, 1e9};
    const double offsets[] = {1e-3, 0.3, 1, 5};
    // Shifts off the offset's line relative to the offset, some within a
    // few times the nearness test's slack.
    const double shifts[] = {0, 1e-12, -2e-10, -3e-9, 1e-7, -1e-7, 1e-3, -0.5};
    int settled = 0, near = 0;
    for (int round = 0; round < 40000; ++round) {
        const double s = scales[round % 4];
        const double ux = u(rng), uy = u(rng);
        const V3 a0 = V3(ux, uy, 0) * s;
        const V3 da = HardTurn(rng, V3(1, 0, 0)) * s;
        const V3 a1 = a0 + da;
        const double odPick = offsets[rng() % 4], odScale = 0.5 + std::fabs(u(rng));
        const double od = odPick * s * odScale;
        const bool left = rng() % 2 == 0;
        // The base's frame as the pass makes it.
        const V3 tan = offset_detail::UnitOf(a1 - a0);
        const V3 l(-tan.y, tan.x, 0);
        const bool side = l.Length() > 1e-10;
        const double tx = side ? tan.x : 0, ty = side ? tan.y : 0;
        const double nx = side ? (left ? l.x : -l.x) : 0, ny = side ? (left ? l.y : -l.y) : 0;
        // The offset's middle anywhere along the offset's line (abreast of
        // either end a quarter of the time), shifted off it.
        const double tPick = 0.5 + 1.5 * u(rng);
        const int abreast = int(rng() % 8);
        const double t = abreast == 0 ? 0.0 : (abreast == 1 ? 1.0 : tPick);
        const double shift = shifts[rng() % 8];
        const V3 mid = a0 + da * t + V3(nx, ny, 0) * (od * (1 + shift));
        // The other base from the end (a later one) or the start (an earlier
        // one), or from near or far off it.
        const bool later = rng() % 2 == 0;
        const V3 v = later ? a1 : a0;
        const V3 away = later ? da : da * -1.0;
        const int from = int(rng() % 3);
        const double gx = u(rng), gy = u(rng);
        const V3 x0 = v + V3(gx, gy, 0) * (from == 0 ? 0.0 : (from == 1 ? 0.01 : 3) * s);
        const V3 turn = HardTurn(rng, away.IsZero() ? V3(0, 1, 0) : away.Normalized());
        const double len = 0.5 + std::fabs(u(rng));
        const V3 x1 = x0 + turn * (len * s);
        double big = 0;
        for (const V3& p : {a0, a1, mid, x0, x1})
            big = std::max({big, std::fabs(p.x), std::fabs(p.y)});
        const double tol = rng() % 2 == 0 ? 0.0 : 1e-9 * s;
        const double bdScale = 0.5 + std::fabs(u(rng));
        const double bd = od * bdScale;
        const Q q = later ? Q{tx, ty, nx, ny} : Q{-tx, -ty, nx, ny};
        const bool clear = olines_detail::QuarterSettles(od, big, tol) && q.HoldsMiddle(v, mid, od) &&
                           q.Opposite(v, x0) && q.Opposite(v, x1);
        const LineSegment<double> other(x0, x1);
        const bool tooNear =
            oloop_detail::CleanIsTooNear<double>(other, other.box, bd, true, true, od, mid, tol);
        if (clear) {
            ++settled;
            EXPECT_FALSE(tooNear) << "round " << round;
        }
        near += tooNear ? 1 : 0;
    }
    EXPECT_GT(settled, 3000);
    EXPECT_GT(near, 1000);
}

// The lines' unit tangent gives Vec3::Normalized's bits: zeros of either
// sign, tiny, huge and ordinary coordinates, and ones that are not finite.
TEST(OffsetLoopLines, UnitTangentIsNormalized) {
    std::mt19937 rng(311);
    for (int it = 0; it < 20000; ++it) {
        // Huge ones whose squares overflow, and ones whose do not.
        const V3 p = HardPoint(rng, it % 2 == 0 ? 1e160 : 1e300);
        ASSERT_TRUE(SameVec(offset_detail::UnitOf(p), p.Normalized())) << it;
    }
    // Scales across the range, a third of them in the plane.
    std::uniform_real_distribution<double> u(-1, 1);
    const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
    std::vector<V3> hard = {V3(0, 0, 0),   V3(-0.0, 0, 0), V3(5e-324, 0, 0), V3(1e308, 1e308, 0),
                            V3(inf, 1, 0), V3(nan, 0, 1),  V3(0, 0, -2)};
    for (const double scale : {1e-300, 1e-9, 1.0, 1e9, 1e300})
        for (int it = 0; it < 2000; ++it)
            hard.push_back(V3(u(rng), u(rng), it % 3 == 0 ? 0.0 : u(rng)) * scale);
    for (const V3& v : hard)
        ASSERT_TRUE(SameVec(offset_detail::UnitOf(v), v.Normalized())) << v.x << " " << v.y << " " << v.z;
}

}  // namespace OffsetLoopLinesTest
