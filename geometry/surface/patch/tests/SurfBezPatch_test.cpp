/*
 * Compares the halving, Cartesian conversion and shape analysis of small Bezier patches with plain
 * reference versions written out here, bit for bit and not within a tolerance. RandomPatch makes
 * the inputs, PlainHalve and PlainShape compute the expected results, and SameBits decides whether
 * they agree. The tests then go on with a randomly chosen half, so later rounds work on
 * coordinates that have already been rounded. A change to the order of the arithmetic on either
 * side can therefore fail a test even if it is mathematically equivalent.
 */
#include "geometry/surface/patch/SurfBezierPatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>

namespace SurfBezPatchTest {

namespace {

using P = SurfBezPatch<double>;
using V4 = Vec4<double>;
using V3 = Vec3<double>;

// Comparing bytes tells 0.0 from -0.0 and accepts equal NaNs, neither of which == would do. It
// suits types without padding, since padding bytes would be compared too.
template <class V>
bool SameBits(const V& a, const V& b) {
    return std::memcmp(&a, &b, sizeof(V)) == 0;
}

// A patch of degrees 1 .. 3 each way, points at one of three sizes, weights
// 1 throughout (even trials) or between 0.2 and 5.
P RandomPatch(std::mt19937& g, int trial) {
    std::uniform_real_distribution<double> f(-1, 1), wt(0.2, 5);
    const double sizes[] = {1e-9, 1.0, 1e9};
    P b;
    b.p = 1 + int(g() % 3);
    b.q = 1 + int(g() % 3);
    b.lo = Vec2<double>(0.25, -1);
    b.hi = Vec2<double>(0.75, 3);
    b.depth = int(g() % 5);
    const double size = sizes[g() % 3];
    for (int i = 0; i <= b.p; ++i)
        for (int j = 0; j <= b.q; ++j) {
            const double w = trial % 2 ? wt(g) : 1.0;
            // Points are stored already multiplied by their weight, so Cartesian has to divide by
            // w to get the position back.
            b.h[i][j] = V4(f(g) * size * w, f(g) * size * w, f(g) * size * w, w);
        }
    return b;
}

// The halving by the full copy and the midpoint scheme it was written as.
void PlainHalve(const P& s, P& a, P& b, bool inU) {
    // The full copies carry over the degrees and the range. Both outputs must be objects other
    // than s, which is still read while they are filled.
    a = s;
    b = s;
    ++a.depth;
    ++b.depth;
    const int n = inU ? s.p : s.q, m = inU ? s.q : s.p;
    for (int k = 0; k <= m; ++k) {
        V4 w[4];
        for (int i = 0; i <= n; ++i)
            w[i] = inU ? s.h[i][k] : s.h[k][i];
        (inU ? a.h[0][k] : a.h[k][0]) = w[0];
        (inU ? b.h[n][k] : b.h[k][n]) = w[n];
        // Each round averages neighbours in place; the first value goes to the lower half and the
        // last to the upper. Points 0, 4, 0 become 2, 2 and then 2, which gives the halves 0, 2, 2
        // and 2, 2, 0.
        for (int r = 1; r <= n; ++r) {
            for (int i = 0; i <= n - r; ++i)
                w[i] = (w[i] + w[i + 1]) * 0.5;
            (inU ? a.h[r][k] : a.h[k][r]) = w[0];
            (inU ? b.h[n - r][k] : b.h[k][n - r]) = w[n - r];
        }
    }
    const double mid = inU ? (s.lo.x + s.hi.x) * 0.5 : (s.lo.y + s.hi.y) * 0.5;
    (inU ? a.hi.x : a.hi.y) = mid;
    (inU ? b.lo.x : b.lo.y) = mid;
}

void ExpectSamePatch(const P& x, const P& y) {
    // The degrees are asserted first because they bound the loop; entries beyond them are not
    // compared.
    ASSERT_EQ(x.p, y.p);
    ASSERT_EQ(x.q, y.q);
    EXPECT_EQ(x.depth, y.depth);
    EXPECT_TRUE(SameBits(x.lo, y.lo) && SameBits(x.hi, y.hi));
    for (int i = 0; i <= x.p; ++i)
        for (int j = 0; j <= x.q; ++j)
            ASSERT_TRUE(SameBits(x.h[i][j], y.h[i][j])) << i << " " << j;
}

// Cartesian points against one division each, to the bit.
void ExpectPlainCartesian(const P& b) {
    V3 c[4][4];
    ASSERT_TRUE(b.Cartesian(c));
    for (int i = 0; i <= b.p; ++i)
        for (int j = 0; j <= b.q; ++j) {
            // Each coordinate is divided by w directly. Multiplying by 1 / w would round twice and
            // could change the last bit.
            const V4& v = b.h[i][j];
            ASSERT_TRUE(SameBits(c[i][j], V3(v.x / v.w, v.y / v.w, v.z / v.w))) << i << " " << j;
        }
}

// The shape's box and frame as first written: the box and the frame's
// extents grown in the members themselves.
void PlainShape(SurfBezShape<double>& sh, const P& b) {
    const int p = b.p, q = b.q;
    sh.bounded = b.Cartesian(sh.c);
    // These values stand when the function returns early: no normal, not flat, and a split
    // direction that alternates with depth.
    sh.n = V3();
    sh.flat = false;
    sh.bend = 1;
    sh.splitU = (b.depth % 2) == 0;
    if (!sh.bounded)
        return;
    sh.box = Box3<double>(sh.c[0][0], sh.c[0][0]);
    for (int i = 0; i <= p; ++i)
        for (int j = 0; j <= q; ++j)
            sh.box.AddPntFast(sh.c[i][j]);
    sh.size = sh.box.min.Dist(sh.box.max);
    double lenU = 0, lenV = 0;
    for (int i = 0; i <= p; ++i)
        for (int j = 0; j <= q; ++j) {
            if (i > 0)
                lenU = std::max(lenU, SurfBezShape<double>::MaxNorm(sh.c[i][j] - sh.c[i - 1][j]));
            if (j > 0)
                lenV = std::max(lenV, SurfBezShape<double>::MaxNorm(sh.c[i][j] - sh.c[i][j - 1]));
        }
    // The longest control step times the degree bounds the speed in that direction, and the faster
    // direction is split, with ties going to U. Steps of 1 at degree 3 beat steps of 2 at degree
    // 1.
    sh.splitU = lenU * double(p > 0 ? p : 1) >= lenV * double(q > 0 ? q : 1);
    const V3 m = (sh.c[p][q] - sh.c[0][0]).Cross(sh.c[0][q] - sh.c[p][0]);
    const double l = m.Length();
    // Written as a negation so that a NaN length is caught along with zero, as when the diagonals
    // are parallel.
    if (!(l > 0) || !std::isfinite(l))
        return;
    sh.n = m / l;
    V3 u = (sh.c[p][0] - sh.c[0][0]) + (sh.c[p][q] - sh.c[0][q]);
    u = u - sh.n * sh.n.Dot(u);
    const double lu = u.Length();
    if (!(lu > 0) || !std::isfinite(lu)) {
        // A zero normal marks the frame as missing, so t1, t2 and the extents must not be read
        // then.
        sh.n = V3();
        return;
    }
    sh.t1 = u / lu;
    sh.t2 = sh.n.Cross(sh.t1);
    // The frame's origin is the first control point, whose coordinates in it are zero, so zero is
    // a true starting value for both extents.
    sh.lowF = sh.highF = V3();
    for (int i = 0; i <= p; ++i)
        for (int j = 0; j <= q; ++j) {
            const V3 r = sh.c[i][j] - sh.c[0][0];
            const V3 f(sh.t1.Dot(r), sh.t2.Dot(r), sh.n.Dot(r));
            for (int k = 0; k < 3; ++k) {
                sh.lowF[k] = std::min(sh.lowF[k], f[k]);
                sh.highF[k] = std::max(sh.highF[k], f[k]);
            }
        }
    // Dividing the height by the box diagonal removes the scale, so one flatness limit serves
    // patches of any size.
    sh.bend = sh.size > 0 ? (sh.highF.z - sh.lowF.z) / sh.size : 1.0;
    sh.flat = sh.bend <= SurfBezShape<double>::kFlat;
}

}  // namespace

// Halves of halves in both directions keep the bits of the plain halving,
// and their Cartesian points those of the plain division, weights 1 or not.
TEST(SurfBezPatch, HalvesAndPointsKeepThePlainBits) {
    std::mt19937 g(5);
    for (int trial = 0; trial < 200; ++trial) {
        P b = RandomPatch(g, trial);
        for (int level = 0; level < 4; ++level) {
            // The direction alternates with the level, and its start with the trial, so both
            // directions follow each other in either order.
            const bool inU = (trial + level) % 2 == 0;
            P a, c, wa, wc;
            if (inU)
                b.HalveU(a, c);
            else
                b.HalveV(a, c);
            PlainHalve(b, wa, wc, inU);
            ExpectSamePatch(a, wa);
            ExpectSamePatch(c, wc);
            ExpectPlainCartesian(a);
            ExpectPlainCartesian(c);
            b = g() % 2 ? a : c;
        }
    }
}

// A weight that is not positive bounds nothing, 1 or not elsewhere.
TEST(SurfBezPatch, NoCartesianPointsWithoutPositiveWeights) {
    std::mt19937 g(6);
    // Trial 0 gives weights of 1 elsewhere, so one bad corner weight must be enough to refuse the
    // patch, with zero of either sign included.
    for (const double w : {0.0, -1.0, -0.0}) {
        P b = RandomPatch(g, 0);
        b.h[b.p][0].w = w;
        V3 c[4][4];
        EXPECT_FALSE(b.Cartesian(c)) << w;
    }
}

// The box and frame grown in locals keep the plain form's bits, on random
// patches and their halves at three sizes, weights 1 or not.
TEST(SurfBezPatch, ShapeKeepsThePlainBits) {
    std::mt19937 g(7);
    for (int trial = 0; trial < 200; ++trial) {
        P b = RandomPatch(g, trial);
        for (int level = 0; level < 3; ++level) {
            SurfBezShape<double> fast, plain;
            fast.Alloc(b);
            PlainShape(plain, b);
            ASSERT_EQ(fast.bounded, plain.bounded);
            EXPECT_EQ(fast.flat, plain.flat);
            EXPECT_EQ(fast.splitU, plain.splitU);
            EXPECT_TRUE(SameBits(fast.bend, plain.bend));
            EXPECT_TRUE(SameBits(fast.n, plain.n));
            // The box, size and frame are compared only where they were computed; an unbounded
            // patch or a zero normal leaves them without meaning.
            if (fast.bounded) {
                EXPECT_TRUE(SameBits(fast.box.min, plain.box.min) && SameBits(fast.box.max, plain.box.max));
                EXPECT_TRUE(SameBits(fast.size, plain.size));
            }
            if (fast.n.LengthSq() > 0) {
                EXPECT_TRUE(SameBits(fast.t1, plain.t1) && SameBits(fast.t2, plain.t2));
                EXPECT_TRUE(SameBits(fast.lowF, plain.lowF) && SameBits(fast.highF, plain.highF)) << trial;
            }
            P x, y;
            if (level % 2)
                b.HalveU(x, y);
            else
                b.HalveV(x, y);
            b = g() % 2 ? x : y;
        }
    }
}

}  // namespace SurfBezPatchTest
