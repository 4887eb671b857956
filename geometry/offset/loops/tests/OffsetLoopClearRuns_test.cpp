// The curve offset's runs of pieces settled in bulk: on random chains of the
// hard kinds (turns near the joints' limits, collinear and repeated points,
// spikes, reversing turns, offsets far larger than the pieces, ends shifted
// by welds or more, broken links, tiny and huge sizes), every two pieces of
// one run pass the pair tests the runs stand for: no cut between their
// offsets, no middle too near the other's base.
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

#include "geometry/intersect/SegCutEdg.h"
#include "geometry/offset/curves/OffsetUnit.h"
#include "geometry/offset/loops/OffsetLoopClean.h"
#include "geometry/offset/loops/OffsetLoopClearRuns.h"
#include "geometry/offset/loops/OffsetLoopConnect.h"
#include "geometry/offset/loops/OffsetLoopLines.h"

#include <gtest/gtest.h>

namespace OffsetLoopClearRunsTest {

namespace {

using V3 = Vec3<double>;
using Q = olines_detail::Quarter<double>;

// A piece as the lines' pair pass holds it.
struct Piece {
    V3 a, b, mid, ba, bb;
    struct {
        bool set = false;
    } base;
    Q atEnd{0, 0, 0, 0};
    bool tested = false, clearAhead = false, clearBehind = false;
    int32_t side = 0;
    double od = 0;
    int32_t runEnd = 0;
};

// A turn of the hard kinds, mostly small (near the joints' limits) and away
// from the offset (positive), else sharp, reversing or none.
double HardTurn(std::mt19937& rng) {
    std::uniform_real_distribution<double> u(0, 1);
    const double small[] = {1e-13, 1e-9, 2e-4, 9.99e-4, 1e-3, 1.001e-3, 6e-3, 0.03};
    const double sharp[] = {0, 0.4, std::numbers::pi / 2 - 1e-3, std::numbers::pi - 1e-3};
    const double t = (u(rng) < 0.85 ? small[rng() % 8] : sharp[rng() % 4]) * (0.5 + u(rng));
    return u(rng) < 0.05 ? -t : t;
}

// The offset line of base (p, q) by d, as the lines' pass makes it.
void OffsetOf(const V3& p, const V3& q, double d, V3& a, V3& b, V3& tan) {
    const V3 dir = q - p;
    tan = offset_detail::UnitOf(dir);
    const V3 left(-tan.y, tan.x, 0);
    const double l = left.Length();
    const double step = l > 1e-10 ? d / l : 0;
    a = l > 1e-10 ? p + left * step : p;
    b = l > 1e-10 ? (p + dir * 1.0) + left * step : p + dir * 1.0;
}

// The pieces of the base polyline v offset by od (some by their own),
// joined as the lines' joints join them: run on to the lines' crossing or
// welded between near parallel ends. Where hostile, some joints are left
// apart, junctions shifted off their place and bases dropped. big and odMin
// as the pass takes them.
std::vector<Piece> Pieces(std::mt19937& rng, const std::vector<V3>& v, double od, bool left, double tol,
                          double hostile, double& big, double& odMin) {
    std::uniform_real_distribution<double> u(0, 1);
    const double shifts[] = {0, 1e-14, 1e-10, 3e-9, 1e-6, 1e-3};
    const int n = int(v.size()) - 1;
    std::vector<Piece> p(static_cast<size_t>(n));
    std::vector<V3> tans(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) {
        Piece& q = p[size_t(k)];
        q.ba = v[size_t(k)];
        q.bb = v[size_t(k) + 1];
        // Offsets of their own size now and then.
        q.od = od * (u(rng) < 0.2 ? 0.5 + u(rng) : 1.0);
        q.side = left ? 1 : 0;
        OffsetOf(q.ba, q.bb, left ? q.od : -q.od, q.a, q.b, tans[size_t(k)]);
    }
    // The joints: run on to the lines' crossing, welded between near
    // parallel ends, or left apart; the junction shifted off its place.
    for (int k = 1; k < n; ++k) {
        Piece &r = p[size_t(k) - 1], &q = p[size_t(k)];
        if (u(rng) < 0.03 * hostile)
            continue;
        const V3 &ad = tans[size_t(k) - 1], &bd = tans[size_t(k)];
        V3 j = (r.b + q.a) * 0.5;
        const double det = ad.y * bd.x - ad.x * bd.y;
        if (!oloop_detail::IsParJoint(ad, bd) && std::fabs(det) >= kVecParallelTol) {
            const double wx = q.a.x - r.b.x, wy = q.a.y - r.b.y;
            const double ta = -(wx * bd.y - wy * bd.x) / det, tb = -(wx * ad.y - wy * ad.x) / det;
            j = ((r.b + ad * ta) + (q.a + bd * tb)) * 0.5;
        }
        const double shift = shifts[rng() % 6] * q.od * hostile;
        const double sx = u(rng) - 0.5, sy = u(rng) - 0.5;
        j = j + V3(sx, sy, 0) * shift;
        r.b = j;
        q.a = j;
    }
    big = 0;
    odMin = std::numeric_limits<double>::infinity();
    for (Piece& q : p) {
        const LineSegment<double> off(q.a, q.b);
        off.CalcPnt(q.mid, 0.5);
        const double reach = oloop_detail::CleanReach(q.od, q.mid, tol);
        // Bridges and middles not tested now and then.
        q.base.set = u(rng) >= 0.02 * hostile;
        q.tested = std::isfinite(q.mid.x) && std::isfinite(q.mid.y) && std::isfinite(reach);
        const V3& t = tans[size_t(&q - p.data())];
        const V3 l(-t.y, t.x, 0);
        const bool side = l.Length() > 1e-10;
        const double nx = side ? (left ? l.x : -l.x) : 0, ny = side ? (left ? l.y : -l.y) : 0;
        q.atEnd = Q{side ? t.x : 0, side ? t.y : 0, nx, ny};
        const Q atStart{-q.atEnd.ex, -q.atEnd.ey, nx, ny};
        q.clearAhead = q.atEnd.HoldsMiddle(q.bb, q.mid, q.od);
        q.clearBehind = atStart.HoldsMiddle(q.ba, q.mid, q.od);
        for (const V3* c : {&q.a, &q.b, &q.ba, &q.bb})
            big = std::max({big, std::fabs(c->x), std::fabs(c->y)});
        odMin = std::min(odMin, q.od);
    }
    return p;
}

// What one check of the runs saw: pairs within a run, bad pairs across
// runs, pieces with a run of at least 8 ahead.
struct PairCounts {
    long settled = 0, badApart = 0;
    int longRuns = 0;
};

// Each two pieces of p (runs marked) by the pair pass's tests: a pair within
// one run must be clear; the runs' ends well formed.
PairCounts CheckRunPairs(const std::vector<Piece>& p, double tol, int round) {
    PairCounts c;
    const int n = int(p.size());
    auto tooNear = [&](const Piece& q, const Piece& o) {
        if (!q.tested || !o.base.set)
            return false;
        const LineSegment<double> base(o.ba, o.bb);
        return oloop_detail::CleanIsTooNear<double>(base, base.box, o.od, true, true, q.od, q.mid, tol);
    };
    for (int i = 0; i < n; ++i) {
        const Piece& q = p[size_t(i)];
        EXPECT_GE(q.runEnd, i) << round;
        EXPECT_LT(q.runEnd, n) << round;
        if (q.runEnd < i || q.runEnd >= n)
            return c;
        EXPECT_EQ(p[size_t(q.runEnd)].runEnd, q.runEnd) << round;
        c.longRuns += q.runEnd - i >= 8 ? 1 : 0;
        for (int j = i + 1; j < n; ++j) {
            const Piece& o = p[size_t(j)];
            const LineSegment<double> x(q.a, q.b), y(o.a, o.b);
            const bool cut = !(q.a == o.b || q.b == o.a) &&
                             SegCutEdg<double>::IsLineSegCut(x, y, true, oloop_detail::kAxis, tol);
            const bool bad = cut || tooNear(q, o) || tooNear(o, q);
            if (j <= q.runEnd) {
                ++c.settled;
                EXPECT_FALSE(bad) << "round " << round << " pieces " << i << " " << j;
            } else {
                c.badApart += bad ? 1 : 0;
            }
        }
    }
    return c;
}

}  // namespace

TEST(OffsetLoopClearRuns, PairsWithinARunAreClear) {
    std::mt19937 rng(9203);
    std::uniform_real_distribution<double> u(0, 1);
    const double scales[] = {1e-5, 1, 3e4};
    const double offsets[] = {1e-8, 0.01, 0.3, 1.5, 8};
    long settled = 0, badApart = 0;
    int longRuns = 0;
    for (int round = 0; round < 1500; ++round) {
        const double scale = scales[round % 3];
        const int m = 3 + int(u(rng) * 60);
        const bool left = u(rng) < 0.3;
        const double sg = left ? -1.0 : 1.0;
        const double d = offsets[rng() % 5] * scale * (left ? 1 : -1);
        const double tol = rng() % 3 == 0 ? 0.0 : 1e-9 * scale;
        // A quarter of the chains without the breaks (long runs).
        const double hostile = round % 4 == 0 ? 0.0 : 1.0;
        // The base polyline: turns away from the offset side (to the left of
        // an offset on the right).
        std::vector<V3> v;
        V3 at(u(rng) * scale, u(rng) * scale, 0);
        double dir = 2 * std::numbers::pi * u(rng);
        v.push_back(at);
        for (int k = 0; k < m; ++k) {
            const double pick = u(rng);
            // Lengths of no size, near tol, tiny or ordinary.
            const double kinds[] = {0.0, 1.5e-9, 4e-9, 1e-7};
            const double len = (pick < 0.12 * hostile ? kinds[rng() % 4] : 0.02 + u(rng)) * scale;
            at = at + V3(std::cos(dir), std::sin(dir), 0) * len;
            v.push_back(at);
            // A repeated point now and then.
            if (u(rng) < 0.03 * hostile)
                v.push_back(at);
            const double turn = HardTurn(rng);
            dir += sg * (hostile > 0 ? turn : std::fabs(turn) * 0.1);
        }
        const int n = int(v.size()) - 1;
        double big = 0, odMin = 0;
        std::vector<Piece> p = Pieces(rng, v, std::fabs(d), left, tol, hostile, big, odMin);
        olines_detail::MarkClearRuns(p.data(), n, odMin, big, tol);
        const PairCounts c = CheckRunPairs(p, tol, round);
        settled += c.settled;
        badApart += c.badApart;
        longRuns += c.longRuns;
    }
    // Runs came up often, and so did bad pairs the runs left to the tests.
    EXPECT_GT(settled, 20000);
    EXPECT_GT(longRuns, 300);
    EXPECT_GT(badApart, 20000);
}

// Steps shorter than tol after a long piece and a wide turn: the runs'
// other tests let a step join the long piece's run, and only the rise keeps
// out the piece two on (within tol of the long one).
TEST(OffsetLoopClearRuns, StepsShorterThanTolEndTheRun) {
    std::mt19937 rng(4411);
    for (const double scale : {1e-5, 1.0, 3e4})
        for (const double f : {0.2, 0.45, 0.8}) {
            // The offset within the runs' reach of the coordinates' size.
            const double tol = 1e-9 * scale, d = 5e-8 * scale;
            std::vector<V3> v{V3(1e-5, 2e-5, 0) * scale};
            double dir = 0.4;
            auto step = [&](double len, double turn) {
                v.push_back(v.back() + V3(std::cos(dir), std::sin(dir), 0) * len);
                dir += turn;
            };
            step(2e-4 * scale, 0.7);
            for (int k = 0; k < 8; ++k)
                step(f * tol, 1e-3);
            step(2e-4 * scale, 0);
            double big = 0, odMin = 0;
            std::vector<Piece> p = Pieces(rng, v, d, false, tol, 0.0, big, odMin);
            olines_detail::MarkClearRuns(p.data(), int(p.size()), odMin, big, tol);
            const PairCounts c = CheckRunPairs(p, tol, int(f * 100));
            EXPECT_GT(c.settled, 0) << scale << " " << f;   // runs form
            EXPECT_GT(c.badApart, 0) << scale << " " << f;  // the steps hold bad pairs
        }
}

}  // namespace OffsetLoopClearRunsTest
