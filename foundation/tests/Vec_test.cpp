/*
 * Checks the vector, range and sample-value templates against results worked out by hand. Most
 * tests build small inputs, call one operation and compare exactly where the arithmetic is exact,
 * or within a tolerance where it rounds. Degenerate input gets the same attention as normal input:
 * zero lengths, parallel lines and short streams each have a fixed answer that callers may rely
 * on. The binary tests write through a block writer and read back in the same order, since the
 * stream carries no tags. The instantiations at the end compile the templates as a whole, beyond
 * what the tests call.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include "foundation/MemBlock.h"
#include "foundation/Vec.h"
#include "foundation/tests/BlockBytes.h"

namespace VecTest {

namespace {

using V2 = Vec2<double>;
using V3 = Vec3<double>;
using V4 = Vec4<double>;
constexpr double kPiT = std::numbers::pi;

// Compares each component by itself, so the tolerance bounds the error per axis and not the length
// of the difference.
void ExpectVec(const V3& a, const V3& b, double tol = 1e-12) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST(Vec3, NormalizeAndZeroVector) {
    V3 v(3, 0, 4);
    // The length of (3, 0, 4) is 5, which gives (0.6, 0, 0.8). A zero vector has no direction: the
    // call returns false and leaves it zero instead of dividing by 0.
    EXPECT_TRUE(v.Normalize());
    ExpectVec(v, V3(0.6, 0, 0.8));
    V3 z;
    EXPECT_FALSE(z.Normalize());
    EXPECT_EQ(z, V3());
    V3 s;
    s.SubNorm(V3(1, 2, 3), V3(1, 2, 3));
    EXPECT_EQ(s, V3());
    V3 n;
    // The direction runs from the first point to the second: (1, 3, 1) - (1, 1, 1) = (0, 2, 0),
    // scaled to (0, 1, 0).
    EXPECT_TRUE(n.AllocNorm(V3(1, 1, 1), V3(1, 3, 1)));
    ExpectVec(n, V3(0, 1, 0));
}

TEST(Vec3, CrossProductsFollowTheHostHandedness) {
    V3 c;
    // The member products have the opposite sign to the free Cross: x by y gives -z here and +z in
    // the last check. Swapping one for the other flips normals.
    c.CrossLeg(V3(1, 0, 0), V3(0, 1, 0));
    EXPECT_EQ(c, V3(0, 0, -1));
    c.CrossRightInPlatf(V3(1, 0, 0), V3(0, 1, 0));
    EXPECT_EQ(c, V3(0, 0, -1));
    c.CrossRightInPlatfNorm(V3(2, 0, 0), V3(0, 3, 0));
    EXPECT_EQ(c, V3(0, 0, -1));
    // Parallel inputs have no normal. The result is overwritten with zero, so the -z left from the
    // call before must not survive.
    c.CrossRightInPlatfNorm(V3(2, 0, 0), V3(4, 0, 0));
    EXPECT_EQ(c, V3());
    EXPECT_EQ(Cross(V3(1, 0, 0), V3(0, 1, 0)), V3(0, 0, 1));
}

TEST(Vec3, ProjEdgeClampsAndHandlesZeroLength) {
    // The edge runs from x = 0 to x = 10, so the raw parameter is x / 10: -5 gives -0.5, clamped
    // to 0, and 15 gives 1.5, clamped to 1. The foot must match the clamped parameter.
    struct Case {
        V3 p;
        double t;
        V3 foot;
    } cases[] = {
        {V3(-5, 1, 0), 0, V3(0, 0, 0)},
        {V3(15, -1, 0), 1, V3(10, 0, 0)},
        {V3(2.5, 7, 0), 0.25, V3(2.5, 0, 0)},
        {V3(10, 3, 0), 1, V3(10, 0, 0)},
    };
    for (const Case& c : cases) {
        V3 out;
        EXPECT_EQ(c.p.ProjEdge(out, V3(0, 0, 0), V3(10, 0, 0)), c.t);
        EXPECT_EQ(out, c.foot);
    }
    // A zero-length segment gives its end, parameter 0, and a finite distance.
    V3 out(9, 9, 9);
    const V3 p(3, 4, 0);
    EXPECT_EQ(p.ProjEdge(out, V3(), V3()), 0.0);
    EXPECT_EQ(out, V3());
    EXPECT_DOUBLE_EQ(p.DistEdg(V3(), V3()), 5.0);
    double t = -1;
    // t starts at -1 to show that a refused edge still writes it: the call returns false and sets
    // t to 0.
    EXPECT_FALSE(p.TryProjEdge(out, t, V3(1, 1, 1), V3(1, 1, 1)));
    EXPECT_EQ(t, 0.0);
    EXPECT_TRUE(p.TryProjEdge(out, t, V3(), V3(6, 0, 0)));
    EXPECT_DOUBLE_EQ(t, 0.5);
    // The foot is (3, 0, 0), 4 away from p, and the result is the square, 16.
    EXPECT_DOUBLE_EQ(p.DistEdgSq(V3(), V3(6, 0, 0)), 16.0);
    // A line is not clamped. x = 5 lies past (1, 0, 0), yet the distance is the 3 in y; clamped to
    // the edge it would be 5.
    EXPECT_DOUBLE_EQ(V3(5, 3, 0).DistLine(V3(), V3(1, 0, 0)), 3.0);
    EXPECT_DOUBLE_EQ(p.DistLine(V3(), V3()), 5.0);
}

TEST(Vec3, Angles) {
    EXPECT_DOUBLE_EQ(V3(1, 0, 0).Angle(V3(0, 2, 0)), kPiT / 2);
    // -1 lies outside 0..pi, so it can mark an undefined angle without clashing with a real one.
    EXPECT_EQ(V3().Angle(V3(1, 0, 0)), -1.0);
    // For the cosine, -1 is also the true answer for opposite vectors, as the next check shows, so
    // the value alone does not tell the two cases apart.
    EXPECT_EQ(V3::AngleCos(V3(), V3(1, 0, 0)), -1.0);
    EXPECT_DOUBLE_EQ(V3::AngleCos(V3(1, 0, 0), V3(-3, 0, 0)), -1.0);
    // Nearly parallel vectors never push the cosine past 1.
    EXPECT_LE(V3::AngleCos(V3(1e-3, 1, 0), V3(1e-3, 1, 0)), 1.0);
    // A cosine rounded to just above 1 would make the arccosine NaN.
    EXPECT_FALSE(std::isnan(V3(0.1, 0.7, 0.3).Angle(V3(0.1, 0.7, 0.3))));
    // The two indices pick the plane, here x and z: (1, 0) against (0, 1) is a right angle, and
    // the 5 and 7 in y take no part. In the next check the first vector has nothing in that plane,
    // hence -1.
    EXPECT_DOUBLE_EQ(V3(1, 5, 0).Angle2D(V3(0, 7, 1), 0, 2), kPiT / 2);
    EXPECT_EQ(V3(0, 5, 0).Angle2D(V3(1, 0, 0), 0, 2), -1.0);
    // Turn and inner angle at the middle point; a zero leg gives pi.
    EXPECT_DOUBLE_EQ(V3::AngleFwd(V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0)), kPiT / 2);
    // An arccosine near 1 magnifies rounding: an error of 2e-16 in the cosine becomes about 2e-8
    // in the angle, so the usual 1e-12 would be too tight.
    EXPECT_NEAR(V3::AngleFwd(V3(0, 0, 0), V3(1, 0, 0), V3(2, 0, 0)), 0.0, 1e-7);
    EXPECT_DOUBLE_EQ(V3::AngleFwd(V3(1, 0, 0), V3(1, 0, 0), V3(2, 0, 0)), kPiT);
    // The inner angle is pi minus the turn when both legs have length: going straight on turns by
    // 0 and encloses pi. With a zero leg both functions give pi, so that relation ends there.
    EXPECT_DOUBLE_EQ(V3::AngleInner(V3(0, 0, 0), V3(1, 0, 0), V3(2, 0, 0)), kPiT);
    EXPECT_DOUBLE_EQ(V3::AngleInner(V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0)), kPiT / 2);
    EXPECT_DOUBLE_EQ(V3::AngleInner(V3(0, 0, 0), V3(0, 0, 0), V3(1, 1, 0)), kPiT);
}

TEST(Vec3, AlignAndMitre) {
    V3 v(1, 0, 0);
    // The dot product with the reference is -1, so v is reversed, and true reports the flip. The
    // second call finds them on the same side and changes nothing.
    EXPECT_TRUE(v.Align(V3(-1, 0.5, 0)));
    EXPECT_EQ(v, V3(-1, 0, 0));
    EXPECT_FALSE(v.Align(V3(-1, 0, 0)));
    V3 m;
    // The mean direction is 45 degrees from each leg, so its length must be 1 / cos 45 = sqrt 2,
    // which is (1, 1, 0).
    m.MeanVecScale(V3(1, 0, 0), V3(0, 1, 0));
    ExpectVec(m, V3(1, 1, 0));  // projections on both legs have unit length
    EXPECT_NEAR(m.Dot(V3(1, 0, 0)), 1.0, 1e-12);
}

TEST(Vec3, CalcPAxisAndIsEqualAxis) {
    // An axis is reported when the vector matches it within the tolerance. The last case is off by
    // 1e-9, more than 1e-10, and so falls to the perspective value like a slanted vector.
    struct Case {
        V3 v;
        e_PAxis axis;
    } cases[] = {
        {V3(1, 0, 0), e_PAxis_Right},
        {V3(-1, 0, 0), e_PAxis_Left},
        {V3(0, 1, 0), e_PAxis_Top},
        {V3(0, -1, 0), e_PAxis_Bottom},
        {V3(0, 0, 1), e_PAxis_Front},
        {V3(0, 0, -1), e_PAxis_Back},
        {V3(1, 1, 1).Normalized(), e_PAxis_Persp},
        {V3(1 - 1e-9, 0, 0), e_PAxis_Persp},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.v.CalcPAxis(1e-10), c.axis);
    // Front view compares x and y only; 3D views all three.
    EXPECT_TRUE(V3(1, 2, 3).IsEqualAxis(V3(1, 2, 9), e_PAxis_Front));
    EXPECT_FALSE(V3(1, 2, 3).IsEqualAxis(V3(1, 2, 9), e_PAxis_Persp));
    EXPECT_FALSE(V3(1, 2, 3).IsEqualAxis(V3(1, 2, 9), e_PAxis_3D));
    EXPECT_TRUE(V3(1, 2, 3).IsEqualAxis(V3(7, 2, 3), e_PAxis_Right));
}

// A separate copy of the mixing steps, working on the float's bits. The unsigned sums wrap modulo
// 2^32, and the order of the steps is part of the expected value.
uint32_t RefMix(float f) {
    uint32_t k;
    std::memcpy(&k, &f, 4);
    k += ~(k << 15);
    k ^= k >> 10;
    k += k << 3;
    k ^= k >> 6;
    k += ~(k << 11);
    k ^= k >> 16;
    return k;
}

TEST(Vec3, WangSumF32) {
    // The nonzero seed shows that the hash continues from the value passed in. Each component
    // rotates the sum left by one bit before its mix is added, which is what makes component order
    // count.
    uint32_t h = 7;
    V3(1.5, -2, 0.25).WangSumF32(h);
    uint32_t r = 7;
    for (float f : {1.5f, -2.0f, 0.25f})
        r = ((r << 1) | (r >> 31)) + RefMix(f);
    EXPECT_EQ(h, r);
    // Differences below float precision hash alike; order matters.
    uint32_t a = 0, b = 0, c = 0;
    V3(1, 2, 3).WangSumF32(a);
    // Floats near 1 are about 1e-7 apart, so 1 + 1e-12 becomes 1.0f before it is hashed.
    V3(1 + 1e-12, 2, 3).WangSumF32(b);
    V3(3, 2, 1).WangSumF32(c);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    uint32_t h4 = 0, h3 = 0;
    V4(1, 2, 3, 4).WangSumF32(h4);
    V3(1, 2, 3).WangSumF32(h3);
    EXPECT_EQ(h4, ((h3 << 1) | (h3 >> 31)) + RefMix(4.0f));
}

TEST(Vec2, AngleAcw) {
    // Angles run anticlockwise from +x and stay non-negative: (0, -1) gives 1.5 pi, not -pi / 2.
    // The zero vector gives 0.
    struct Case {
        V2 v;
        double a;
    } cases[] = {
        {V2(1, 0), 0},        {V2(-1, 0), kPiT},        {V2(0, -1), 1.5 * kPiT},
        {V2(0, 2), kPiT / 2}, {V2(1, -1), 1.75 * kPiT}, {V2(0, 0), 0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(c.v.AngleAcw(), c.a);
}

TEST(Vec2, LinesAndEdges) {
    double t = -1;
    EXPECT_TRUE(V2::IntLines(t, V2(0, 0), V2(4, 0), V2(1, -1), V2(1, 1)));
    EXPECT_DOUBLE_EQ(t, 0.25);
    // 42 is a marker: parallel lines return false and must leave the caller's t alone.
    t = 42;
    EXPECT_FALSE(V2::IntLines(t, V2(0, 0), V2(4, 0), V2(0, 1), V2(4, 1)));
    EXPECT_EQ(t, 42);
    // The tolerance is a length, not a parameter. In the second case the crossing is at x = 5, 1
    // past the end but 0.25 in parameter; 0.5 rejects it, so length is what is compared.
    struct Case {
        V2 c, d;
        double tol;
        bool hit;
    } cases[] = {
        {V2(1, -1), V2(1, 1), 0, true},     // plain crossing
        {V2(5, -1), V2(5, 1), 0.5, false},  // line crosses beyond ab
        {V2(5, -1), V2(5, 1), 1.0, true},   // exactly tol beyond counts
        {V2(1, 1), V2(1, 3), 0.5, false},   // beyond cd's start
        {V2(0, 1), V2(4, 1), 10, false},    // parallel
    };
    for (const Case& c : cases)
        EXPECT_EQ(V2::IntEdges(V2(0, 0), V2(4, 0), c.c, c.d, c.tol), c.hit);
}

TEST(SlopeIntersect, SkewAndParallelLines) {
    double t1 = 0, t2 = 0;
    // The lines pass 1 apart in z and never meet. The parameters name the closest points, (2, 0,
    // 0) and (2, 0, 1).
    EXPECT_TRUE(CalcSlopeIntersect(t1, V3(0, 0, 0), V3(1, 0, 0), t2, V3(2, -1, 1), V3(0, 1, 0)));
    EXPECT_DOUBLE_EQ(t1, 2.0);
    EXPECT_DOUBLE_EQ(t2, 1.0);
    double one = 0;
    // Parameters count in direction lengths: with direction (2, 0, 0) the same point is reached at
    // 1 instead of 2.
    EXPECT_TRUE(CalcSlopeIntersect(one, V3(0, 0, 0), V3(2, 0, 0), V3(2, -1, 1), V3(0, 1, 0)));
    EXPECT_DOUBLE_EQ(one, 1.0);
    t1 = t2 = 5;
    EXPECT_FALSE(CalcSlopeIntersect(t1, V3(), V3(1, 0, 0), t2, V3(0, 1, 0), V3(2, 0, 0)));
    EXPECT_EQ(t1, 5);
    EXPECT_EQ(t2, 5);
}

TEST(Range, CalculatePivotsIntervals) {
    // in is the length of a..b that lies within 0..10, out the rest of the range, so the two add
    // up to 10 in each case. For 4..20 that is 6 and 4.
    struct Case {
        double a, b, in, out;
    } cases[] = {
        {2, 5, 3, 7},     // inside the range
        {12, 15, 0, 10},  // beyond
        {-3, 0, 0, 10},   // touching the low end only
        {4, 20, 6, 4},    // runs past the high end
        {-5, 20, 10, 0},  // covers the range
        {-5, 3, 3, 7},    // starts below
    };
    for (const Case& c : cases) {
        // Starting from 1 proves that the call adds to both totals rather than assigning them.
        double in = 1, out = 1;
        Range<double>(0, 10).CalculatePivotsIntervals(in, out, c.a, c.b);
        EXPECT_DOUBLE_EQ(in - 1, c.in) << c.a << " " << c.b;
        EXPECT_DOUBLE_EQ(out - 1, c.out) << c.a << " " << c.b;
    }
}

TEST(Val, IsEqualThreshLoop) {
    const double p = 2 * kPiT;
    // The values differ by p - 0.002; shifted by one period they are 0.002 apart, within 0.01. The
    // next check swaps them, so the shift must work both ways.
    EXPECT_TRUE(Val<double>(0.001).IsEqualThreshLoop(Val<double>(p - 0.001), p, 0.01));
    EXPECT_TRUE(Val<double>(p - 0.001).IsEqualThreshLoop(Val<double>(0.001), p, 0.01));
    EXPECT_TRUE(Val<double>(1.0).IsEqualThreshLoop(Val<double>(1.005), p, 0.01));
    EXPECT_FALSE(Val<double>(1.0).IsEqualThreshLoop(Val<double>(1.5), p, 0.01));
    // Only one period is tried.
    EXPECT_FALSE(Val<double>(0.0).IsEqualThreshLoop(Val<double>(2 * p), p, 0.01));
}

class SquareVal : public IterVal<double> {
public:
    // Returns a value even when t is invalid, so the test can see that Refresh stores the flag and
    // the value independently: -2 gives false and 4.
    std::pair<bool, double> CalcVal(double t) override { return {t >= 0, t * t}; }
};

TEST(IterVal, RefreshStoresTheSample) {
    SquareVal v;
    v.Refresh(3);
    EXPECT_EQ(v.t, 3);
    EXPECT_TRUE(v.valid);
    EXPECT_EQ(v.val, 9);
    v.Refresh(-2);
    EXPECT_FALSE(v.valid);
    IterVal<double> base;
    base.Refresh(5);
    EXPECT_EQ(base.t, 5);
    EXPECT_FALSE(base.valid);
    EXPECT_EQ(base.val, 0);
    IterVal<double> copy;
    copy.Copy(v);
    EXPECT_EQ(copy.t, -2);
    EXPECT_EQ(copy.val, 4);
}

using foundtest::Bytes;

TEST(VecBinary, ByteExactAndRoundTrip) {
    MemBlock m;
    MemBlockW w(m);
    ASSERT_TRUE(V2(1.5, -2).Export(w));
    ASSERT_TRUE(V3(1, 2, 3).Export(w));
    ASSERT_TRUE(V4(4, 5, 6, 0.5).Export(w));
    ASSERT_TRUE(Val<double>(7.25).Export(w));
    ASSERT_TRUE(Vec2<float>(1.0f, 2.0f).Export(w));
    // 88 bytes in total, just the components: no header, tag or padding between the records.
    EXPECT_EQ(m.GetSize(), 16u + 24u + 32u + 8u + 8u);

    std::vector<unsigned char> expect;
    auto put = [&](auto v) {
        const auto* b = reinterpret_cast<const unsigned char*>(&v);
        expect.insert(expect.end(), b, b + sizeof v);
    };
    // This order must mirror the Export calls above; the doubles come first and the two floats
    // follow as 4 bytes each.
    for (double d : {1.5, -2.0, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 0.5, 7.25})
        put(d);
    put(1.0f);
    put(2.0f);
    EXPECT_EQ(Bytes(m), expect);

    MemBlockR r(m);
    V2 a;
    V3 b;
    V4 c;
    Val<double> d;
    Vec2<float> e;
    EXPECT_TRUE(a.Import(r, 2025.2031));
    EXPECT_TRUE(b.Import(r, 0));
    EXPECT_TRUE(c.Import(r, 0));
    EXPECT_TRUE(d.Import(r, 0));
    EXPECT_TRUE(e.Import(r, 0));
    EXPECT_EQ(a, V2(1.5, -2));
    EXPECT_EQ(b, V3(1, 2, 3));
    EXPECT_EQ(c, V4(4, 5, 6, 0.5));
    EXPECT_EQ(d.val, 7.25);
    EXPECT_EQ(e, Vec2<float>(1, 2));
    // Nothing left over shows that reading consumed exactly what writing produced.
    EXPECT_EQ(r.GetRestSize(), 0u);
}

TEST(Vec, RawLayouts) {
    EXPECT_EQ(sizeof(Vec2<double>), 16u);
    EXPECT_EQ(sizeof(Vec3<double>), 24u);
    EXPECT_EQ(sizeof(Vec4<double>), 32u);
    EXPECT_EQ(sizeof(Vec2<bool>), 2u);
    EXPECT_EQ(sizeof(Vec3<int>), 12u);
    EXPECT_EQ(sizeof(Range<double>), 16u);
}

TEST(Vec, FloatInstancesUseTheSameConstants) {
    // 1 - 5e-11 rounds to 1.0f, which lies within 1e-10 of 1.
    EXPECT_EQ(Vec3<float>(1.0f, 0, 0).CalcPAxis(1e-10), e_PAxis_Right);
    EXPECT_EQ(Vec3<float>(0.99f, 0, 0).CalcPAxis(1e-10), e_PAxis_Persp);
    EXPECT_FLOAT_EQ(Vec3<float>(1, 0, 0).Angle(Vec3<float>(0, 1, 0)), float(kPiT / 2));
    EXPECT_EQ(Vec3<float>().Angle(Vec3<float>(0, 1, 0)), -1.0f);
    Vec3<float> out;
    EXPECT_EQ(Vec3<float>(5, 1, 0).ProjEdge(out, Vec3<float>(), Vec3<float>(2, 0, 0)), 1.0f);
    EXPECT_EQ(out, Vec3<float>(2, 0, 0));
}

TEST(VecBinary, FlagPairsReadAnyByteAsAFlag) {
    const unsigned char bytes[3] = {0, 7, 1};
    MemBlock m(bytes, 3);
    MemBlockR r(m);
    // Starts as the reverse of the expected pair, so a read that stores nothing cannot pass. Byte
    // 7 must come out as true.
    Vec2<bool> f(true, false);
    EXPECT_TRUE(f.Import(r, 0));
    EXPECT_EQ(f, Vec2<bool>(false, true));
    EXPECT_FALSE(f.Import(r, 0));  // one byte left
    MemBlock out;
    MemBlockW w(out);
    EXPECT_TRUE(Vec2<bool>(true, false).Export(w));
    EXPECT_EQ(out.GetSize(), 2u);
}

TEST(VecBinary, TruncatedStreamFails) {
    MemBlock m;
    MemBlockW w(m);
    const double two[2] = {1, 2};
    // Two whole doubles and 3 of the 8 bytes of the third. Import returns false but has already
    // stored x and y, so a failed read can leave a partly changed vector.
    w.WriteNextRaw(two, sizeof two);
    w.WriteNextRaw("abc", 3);  // a broken third component
    MemBlockR r(m);
    V3 v(9, 9, 9);
    EXPECT_FALSE(v.Import(r, 0));
    EXPECT_EQ(v.x, 1);
    EXPECT_EQ(v.y, 2);
    MemBlock empty;
    MemBlockR re(empty);
    V4 q;
    EXPECT_FALSE(q.Import(re, 0));
}

}  // namespace

}  // namespace VecTest

// Every member must compile for the display caches' float as well.
template struct Vec2<float>;
template struct Vec3<float>;
template struct Vec4<float>;
// Explicit instantiation compiles the non-template members even if no test calls them, so one that
// fails for this scalar stops the build. It has to stand outside VecTest, in a namespace that
// encloses the templates.
template struct Vec2<double>;
template struct Vec3<double>;
template struct Vec4<double>;
template struct Range<float>;
template class Val<float>;
template class IterVal<float>;
