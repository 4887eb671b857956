/*
 * Checks the coordinate frame CSys<double>, made of three axes I, J, K and an origin O, through
 * small cases whose results can be worked out by hand. Each test builds its own frames, so the
 * tests share only the helpers for tolerant comparison, the tilted frame and point lists, and can
 * run in any order. Within a test, however, frames and output arrays are often reused, so later
 * checks may depend on what an earlier call left behind. Exact equality is used mostly where
 * axis-aligned numbers come out without rounding, and a tolerance where roots or trigonometry
 * enter.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <numbers>
#include <vector>

#include "foundation/CSys.h"
#include "foundation/DynamicArray.h"
#include "foundation/MemBlock.h"
#include "foundation/ObjectArray.h"
#include "foundation/SurfNorm.h"
#include "geometry/base/Points.h"

namespace CSysTest {

namespace {

using V2 = Vec2<double>;
using V3 = Vec3<double>;
using CS = CSys<double>;
constexpr double kPiT = std::numbers::pi;

// Compares component by component, so a failure names the x, y or z that is off. The tolerance is
// absolute: 1e-12 suits the small coordinates used here but would be too tight for large ones.
void ExpectVec(const V3& a, const V3& b, double tol = 1e-12) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// A rotated, shifted orthonormal frame used by several tests.
CS Tilted() {
    CS c;
    c.AllocI(V3(1, 2, 3), V3(1, 1, 0), V3(0, 0, 1));
    return c;
}

// An empty list gives an empty array, which the box and plane tests use as their no-points case.
VectorArray<V3, double> Path(std::initializer_list<V3> pts) {
    VectorArray<V3, double> a;
    for (const V3& p : pts)
        a.Add(p, 8);
    return a;
}

TEST(CSys, ViewFrames) {
    struct Case {
        int axis;
        V3 i, j, k;
    } left[] = {
        {0, V3(0, 0, 1), V3(0, 1, 0), V3(1, 0, 0)},   {1, V3(1, 0, 0), V3(0, 0, 1), V3(0, 1, 0)},
        {2, V3(-1, 0, 0), V3(0, 1, 0), V3(0, 0, 1)},  {3, V3(0, 0, -1), V3(0, 1, 0), V3(-1, 0, 0)},
        {4, V3(1, 0, 0), V3(0, 0, -1), V3(0, -1, 0)}, {5, V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, -1)},
    };
    for (const Case& c : left) {
        // Start from values that no view frame contains, so an axis or origin the call failed to
        // write would show up.
        CS f(V3(9, 9, 9), V3(9, 9, 9), V3(9, 9, 9), V3(5, 5, 5));
        f.AllocRCSysInLeft(c.axis);
        EXPECT_EQ(f.I, c.i) << c.axis;
        EXPECT_EQ(f.J, c.j) << c.axis;
        EXPECT_EQ(f.K, c.k) << c.axis;
        EXPECT_EQ(f.O, V3());
        EXPECT_FALSE(f.IsRCSysInRight()) << c.axis;
        CS r;
        r.AllocRCSysInRight(c.axis);
        EXPECT_EQ(r.K, c.k) << c.axis;
        EXPECT_TRUE(r.IsRCSysInRight()) << c.axis;
        EXPECT_EQ(r.I.Cross(r.J), r.K) << c.axis;
    }
    CS f(V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 1), V3(5, 5, 5));
    // An axis number outside 0 to 5 still clears the origin but leaves I, J and K as they were, so
    // the caller keeps its old orientation at a new place.
    f.AllocRCSysInLeft(8);
    EXPECT_EQ(f.O, V3());
    EXPECT_EQ(f.I, V3(1, 0, 0));
    f.AllocRCSysInRight(-1);
    EXPECT_EQ(f.K, V3(0, 0, 1));
}

TEST(CSys, ConversionsRoundTrip) {
    const CS c = Tilted();
    const V3 w(4, -1, 7);
    V3 l, back;
    c.CalcPntWorldToIjk(l, w);
    c.CalcPntIjkToWorld(back, l);
    ExpectVec(back, w);
    // Vectors ignore the origin: a point with these coordinates would be shifted by (1, 2, 3)
    // first, whereas the vector keeps its length 2 along K.
    c.CalcVectorWorldToIjk(l, V3(0, 0, 2));
    ExpectVec(l, V3(0, 0, 2));  // I = (1, 1, 0)/r2, J = (1, -1, 0)/r2, K = J x I = +Z
    ExpectVec(c.J, V3(1, -1, 0) / std::sqrt(2.0));
    c.CalcVectorIjkToWorld(back, l);
    ExpectVec(back, V3(0, 0, 2));
    V3 p;
    c.CalcPntIjkToWorld(p, 0, 0, 1);
    ExpectVec(p, c.O + c.K);
    // The two-component form drops the distance along K, so the 5 has no effect and only the
    // factors 2 and 3 come back.
    const V2 ij = c.CalcPntWorldToIj(c.O + c.I * 2 + c.J * 3 + c.K * 5);
    EXPECT_NEAR(ij.x, 2, 1e-12);
    EXPECT_NEAR(ij.y, 3, 1e-12);

    // A frame converted to world and back.
    CS sub(V3(0, 1, 0), V3(-1, 0, 0), V3(0, 0, 1), V3(1, 1, 1));
    // The conversion works in place, reading the axes and origin as local to c and overwriting
    // them with world values. The copy keeps sub intact for the comparison below.
    CS world = sub;
    c.CalcCSysIjkToWorld(world);
    CS again;
    c.CalcCSysWorldToCs(again, world);
    ExpectVec(again.I, sub.I);
    ExpectVec(again.O, sub.O);
}

TEST(CSys, ArrayConversions) {
    CS c;
    c.AllocRCSysInLeft(e_PAxis_Front);  // I = -X, J = +Y, K = +Z
    c.O = V3(1, 0, 0);
    auto pts = Path({V3(0, 2, 3), V3(3, 4, 5)});
    VectorArray<V3, double> l3;
    VectorArray<V2, double> l2;
    c.CalcPntsWorldToCs(l3, pts);
    ASSERT_EQ(l3.Count(), 2);
    // (3, 4, 5) less the origin (1, 0, 0) is (2, 4, 5), and I = -X turns the 2 into -2.
    EXPECT_EQ(l3[1], V3(-2, 4, 5));
    c.CalcPntsWorldToCs(l2, pts);
    EXPECT_EQ(l2[0], V2(1, 2));
    // This form keeps three components but flattens the point onto the frame's plane, so the local
    // z of 3 becomes 0.
    c.CalculatePntsWorldToCs_XY(l3, pts);
    EXPECT_EQ(l3[0], V3(1, 2, 0));
    // Source and target may be the same array. Each point needs all three of its old coordinates,
    // so none may be overwritten before the new ones are computed.
    c.CalcPntsWorldToCs(pts, pts);  // in place
    EXPECT_EQ(pts[0], V3(1, 2, 3));

    Points<double> table, loc;
    table.ReAlloc(3);
    table[0].pos = V3(0, 0, 0);
    table[1].pos = V3(1, 1, 1);
    table[2].pos = V3(2, 2, 2);
    table[1].state = 2;
    c.CalcPntsWorldToCs(loc, table);
    ASSERT_EQ(loc.Count(), 3);
    EXPECT_EQ(loc[2].pos, V3(-1, 2, 2));
    DynamicArray<int> idx;
    idx.Add(2, 2);
    idx.Add(0, 2);
    // The result follows the order of the index list, not of the table: entry 2 comes first, then
    // entry 0, and the output count is that of the list.
    c.CalcPntsWorldToCs(l2, table, idx);
    ASSERT_EQ(l2.Count(), 2);
    EXPECT_EQ(l2[0], V2(-1, 2));
    EXPECT_EQ(l2[1], V2(1, 0));

    c.CalcPntsIjkToWorld(loc);
    EXPECT_EQ(loc[2].pos, V3(2, 2, 2));
    // An interval of the table that wraps past its end.
    c.CalcPntsIjkToWorld(table, Interval(2, 2));
    // Entries 2 and 0 are converted and entry 1 is skipped. (2, 2, 2) read as local gives (1 - 2,
    // 2, 2), and the zero point lands on the frame's origin (1, 0, 0).
    EXPECT_EQ(table[2].pos, V3(-1, 2, 2));
    EXPECT_EQ(table[0].pos, V3(1, 0, 0));
    EXPECT_EQ(table[1].pos, V3(1, 1, 1));
    EXPECT_EQ(table[1].state, 2);             // only positions are written
    c.CalcPntsIjkToWorld(table, Interval());  // none
    EXPECT_EQ(table[1].pos, V3(1, 1, 1));
}

TEST(CSys, BoxesAndOutlines) {
    CS c;
    c.AllocRCSysInLeft(e_PAxis_Top);  // I = X, J = Z, K = Y
    c.O = V3(0, 10, 0);
    StaticArray<V3, 8, 8> eight;
    for (int k = 0; k < 8; ++k)
        eight[k] = V3(k, 10 + k % 2, -k);
    Box3<double> b;
    // In local terms point k is (k, -k, k % 2), because J is world Z and the origin takes 10 off
    // the height. The ranges are therefore 0 to 7, -7 to 0 and 0 to 1.
    c.CalcBoxWorldToCs(b, eight);
    EXPECT_TRUE(b.set);
    EXPECT_EQ(b.min, V3(0, -7, 0));
    EXPECT_EQ(b.max, V3(7, 0, 1));
    Box3<double> w;
    // The same eight points are now read as local coordinates. Point k becomes (k, 10 - k, 10 + k
    // % 2) in the world, and the box is taken after the conversion, so it is aligned to the world
    // axes.
    c.CalcBoxCsToWorld(w, eight);
    EXPECT_EQ(w.min, V3(0, 3, 10));
    EXPECT_EQ(w.max, V3(7, 10, 11));
    Box3<double> e;
    c.CalcBoxWorldToCs(e, Path({}));
    // The set flag alone doesn't prove that a box holds anything: with no points min stays above
    // max, and callers have to compare the two.
    EXPECT_TRUE(e.set);  // set, inverted
    EXPECT_GT(e.min.x, e.max.x);

    VectorArray<V3, double> out;
    // The outline is a closed loop of five world points at the box's lowest local z. That z of 1
    // lies along K, which is world Y, so the height is 10 + 1 = 11, and the opposite corner (2, 3)
    // becomes x = 2, z = 3.
    c.OutlineBOXbottom(out, Box3<double>(V3(0, 0, 1), V3(2, 3, 4)));
    ASSERT_EQ(out.Count(), 5);
    EXPECT_EQ(out[0], V3(0, 11, 0));
    EXPECT_EQ(out[2], V3(2, 11, 3));
    EXPECT_EQ(out[4], out[0]);
    c.OutlineBOXtop(out, Box3<double>(V3(0, 0, 1), V3(2, 3, 4)));
    EXPECT_EQ(out[1], V3(2, 14, 0));
}

TEST(CSys, BuildingFromDirections) {
    CS c;
    c.AllocI(V3(1, 1, 1), V3(2, 0, 0), V3(0, 0, 1));
    EXPECT_EQ(c.I, V3(1, 0, 0));
    EXPECT_EQ(c.J, V3(0, -1, 0));
    EXPECT_EQ(c.K, V3(0, 0, 1));  // K = J x I
    EXPECT_EQ(c.O, V3(1, 1, 1));

    c.AllocJ(V3(), V3(0, 3, 0), V3(0, 0, 1));
    EXPECT_EQ(c.J, V3(0, 1, 0));
    EXPECT_EQ(c.I, V3(-1, 0, 0));
    EXPECT_EQ(c.K, V3(0, 0, 1));

    EXPECT_TRUE(c.AllocK(V3(5, 0, 0), V3(0, 0, 2), V3(0, 1, 0)));
    EXPECT_EQ(c.K, V3(0, 0, 1));
    EXPECT_EQ(c.I, V3(-1, 0, 0));
    EXPECT_EQ(c.J, V3(0, 1, 0));
    // The helper direction is parallel to K, so no perpendicular axis can be derived. The frame is
    // then reset to the default one, which is not active, instead of keeping its former axes.
    EXPECT_FALSE(c.AllocK(V3(5, 0, 0), V3(0, 0, 2), V3(0, 0, -7)));
    EXPECT_TRUE(CS::IsEqual(c, CS()));
    EXPECT_FALSE(c.IsActive());

    EXPECT_TRUE(c.Alloc_RCSysInVptRight(V3(), V3(0, 0, 1), V3(1, 0, 0)));
    EXPECT_EQ(c.J, V3(0, -1, 0));
    EXPECT_EQ(c.I, V3(1, 0, 0));
    EXPECT_EQ(c.J.Cross(c.I), c.K);
    // On failure the passed origin (1, 1, 1) is discarded as well, and O is back at zero.
    EXPECT_FALSE(c.Alloc_RCSysInVptRight(V3(1, 1, 1), V3(0, 0, 1), V3(0, 0, 3)));
    EXPECT_EQ(c.O, V3());

    c.AllocI_RCSysInRight(V3(), V3(1, 0, 0), V3(0, 0, 1));
    EXPECT_EQ(c.J, V3(0, 1, 0));
    EXPECT_EQ(c.K, V3(0, 0, 1));
    EXPECT_TRUE(c.IsRCSysInRight());

    const V3 k(0, 0, 2);  // stored unchanged
    c.AllocIpntKnew_RCSysInPlatf(V3(1, 0, 0), V3(3, 0, 0), k);
    EXPECT_EQ(c.I, V3(1, 0, 0));
    EXPECT_EQ(c.J, V3(0, -1, 0));
    EXPECT_EQ(c.K, k);
    CS d;
    d.Alloc2PntIKleg(V3(1, 0, 0), V3(3, 0, 0), k);
    EXPECT_TRUE(CS::IsEqual(c, d));
    d.Alloc2PntJKleg(V3(1, 0, 0), V3(1, 5, 0), k);
    EXPECT_EQ(d.J, V3(0, 1, 0));
    EXPECT_EQ(d.I, V3(-1, 0, 0));
    // J keeps the direction given, at 45 degrees to I, and is not made perpendicular. Only K is
    // derived, as the normalised J x I.
    d.AllocUVleg(V3(), V3(2, 0, 0), V3(1, 1, 0));
    ExpectVec(d.J, V3(std::sqrt(0.5), std::sqrt(0.5), 0));
    EXPECT_EQ(d.K, V3(0, 0, -1));

    // The given axes are stored with their lengths, so J stays 2 long, while the derived K is
    // normalised.
    d.SetIJ(V3(1, 0, 0), V3(0, 2, 0));
    EXPECT_EQ(d.J, V3(0, 2, 0));
    EXPECT_EQ(d.K, V3(0, 0, -1));
    d.SetIK(V3(1, 0, 0), V3(0, 0, 1));
    EXPECT_EQ(d.J, V3(0, -1, 0));
    d.SetJK(V3(0, 1, 0), V3(0, 0, 1));
    EXPECT_EQ(d.I, V3(-1, 0, 0));
}

TEST(CSys, PolygonFrames) {
    CS c;
    EXPECT_TRUE(c.AllocPol(V3(1, 1, 0), V3(3, 1, 0), V3(1, 4, 0)));
    EXPECT_EQ(c.O, V3(1, 1, 0));
    EXPECT_EQ(c.K, V3(0, 0, 1));
    EXPECT_EQ(c.I, V3(1, 0, 0));
    EXPECT_EQ(c.J, V3(0, -1, 0));
    // Collinear within 0.001 rad: the top-view frame at the origin.
    EXPECT_FALSE(c.AllocPol(V3(1, 1, 0), V3(3, 1, 0), V3(5, 1.0005, 0)));
    EXPECT_EQ(c.O, V3());
    EXPECT_EQ(c.I, V3(1, 0, 0));
    EXPECT_EQ(c.J, V3(0, 0, 1));
    EXPECT_EQ(c.K, V3(0, 1, 0));
    // A repeated point leaves an edge without direction, which is refused like a collinear triple.
    EXPECT_FALSE(c.AllocPol(V3(1, 1, 0), V3(1, 1, 0), V3(5, 1, 0)));

    // By the smallest height: the frame AllocPol makes of a sound triangle,
    // a long thin one taken (its angle at the first point is below 0.001),
    // a line or a point refused with the ground frame.
    CS h;
    EXPECT_TRUE(h.AllocPolByHeight(V3(1, 1, 0), V3(3, 1, 0), V3(1, 4, 0), 1e-6));
    CS plain;
    ASSERT_TRUE(plain.AllocPol(V3(1, 1, 0), V3(3, 1, 0), V3(1, 4, 0)));
    EXPECT_TRUE(CS::IsEqual(h, plain));
    // The angle at the first point is about 0.01 / 20 = 0.0005, under the 0.001 limit, although
    // the triangle is sound. Its smallest height is about 0.01, far above 1e-6, so the height form
    // accepts it.
    EXPECT_FALSE(c.AllocPol(V3(0, 0, 0), V3(20, 0, 0), V3(20, 0, 0.01)));
    EXPECT_TRUE(h.AllocPolByHeight(V3(0, 0, 0), V3(20, 0, 0), V3(20, 0, 0.01), 1e-6));
    EXPECT_EQ(h.O, V3());
    EXPECT_EQ(h.I, V3(1, 0, 0));
    EXPECT_EQ(h.K, V3(0, -1, 0));
    EXPECT_EQ(h.J, V3(0, 0, -1));
    // The third point is beyond the second on the same line, equal to it, or so far out that
    // squaring 1e300 overflows a double. Each must end in a refusal, not in a normal made of
    // infinities or NaN.
    for (const V3& far : {V3(2, 2, 2), V3(1, 1, 1), V3(1e300, 1e300, 1e300)}) {
        EXPECT_FALSE(h.AllocPolByHeight(V3(0, 0, 0), V3(1, 1, 1), far, 1e-6));
        EXPECT_EQ(h.K, V3(0, 1, 0));
    }
    EXPECT_FALSE(h.AllocPolByHeight(V3(1, 1, 1), V3(1, 1, 1), V3(1, 1, 1), 1e-6));
    // Comparisons with NaN are false, so a height test written as "refuse if below the limit"
    // would let this point through.
    EXPECT_FALSE(h.AllocPolByHeight(V3(0, 0, 0), V3(1, 0, 0), V3(0, std::nan(""), 0), 1e-6));

    V3 n(7, 7, 7);
    // Nearly opposite edges are as degenerate as nearly parallel ones: these miss a straight line
    // by only 1e-5 rad. The output is left untouched on refusal, so n still holds 7.
    EXPECT_FALSE(CalcSurfNormFnc(n, V3(), V3(1, 0, 0), V3(-1, 1e-5, 0), 0.001));
    EXPECT_EQ(n, V3(7, 7, 7));
    EXPECT_TRUE(CalcSurfNormFnc(n, V3(), V3(1, 0, 0), V3(1, 0.01, 0), 0.001));
    EXPECT_EQ(n, V3(0, 0, 1));
}

TEST(CSys, InverseAndProduct) {
    CS c = Tilted();
    // With every axis 2 long the inverse must have axes of length 0.5. A plain transpose, which
    // inverts only orthonormal frames, would give 2 and fail here.
    c.ScaleLeg(V3(2, 2, 2));
    CS inv;
    ASSERT_TRUE(inv.Inv(c));
    V3 dim;
    inv.CalcDim(dim);
    ExpectVec(dim, V3(0.5, 0.5, 0.5));
    CS id;
    id.Mul(c, inv);
    ExpectVec(id.I, V3(1, 0, 0));
    ExpectVec(id.J, V3(0, 1, 0));
    ExpectVec(id.K, V3(0, 0, 1));
    ExpectVec(id.O, V3(0, 0, 0));

    // A singular frame reports failure and leaves the target unchanged.
    CS flat(V3(1, 0, 0), V3(2, 0, 0), V3(0, 0, 1), V3(1, 1, 1));
    CS keep = Tilted();
    EXPECT_FALSE(keep.Inv(flat));
    EXPECT_TRUE(CS::IsEqual(keep, Tilted()));
    EXPECT_FALSE(keep.IsNaN());

    CS s(V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 1), V3());
    // A factor of 0 leaves its axis alone instead of collapsing it, and a negative factor reverses
    // the axis. J therefore stays (0, 1, 0) and K flips.
    s.ScaleLeg(V3(3, 0, -1));
    EXPECT_EQ(s.I, V3(3, 0, 0));
    EXPECT_EQ(s.J, V3(0, 1, 0));
    EXPECT_EQ(s.K, V3(0, 0, -1));
    s.Normalize();
    EXPECT_EQ(s.I, V3(1, 0, 0));
    // Clone returns a raw pointer that the caller owns, hence the unique_ptr.
    std::unique_ptr<CS> cl(s.Clone());
    EXPECT_TRUE(CS::IsEqual(*cl, s));
}

TEST(CSys, Queries) {
    CS c(V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 1), V3());
    EXPECT_TRUE(c.IsActive());
    c.O.y = std::nan("");
    EXPECT_TRUE(c.IsNaN());
    c.O.y = 0;
    EXPECT_FALSE(c.IsNaN());
    CS z(V3(1, 0, 0), V3(), V3(0, 0, 1), V3());
    EXPECT_FALSE(z.IsActive());
    EXPECT_TRUE(z.IsRCSysInRight());  // a zero cross product reads as right-handed

    // The tolerance applies to the distance on either side of the plane and is inclusive: 0.05
    // passes and -0.06 does not. An empty list counts as lying on the plane.
    EXPECT_TRUE(c.IsPntsOnPlane(Path({V3(1, 1, 0.05), V3(5, 2, -0.05)}), 0.05));
    EXPECT_FALSE(c.IsPntsOnPlane(Path({V3(1, 1, 0.05), V3(5, 2, -0.06)}), 0.05));
    EXPECT_TRUE(c.IsPntsOnPlane(Path({}), 0));

    // For two vectors the result is the sign of the turn about K: 1, -1 or 0, with the part along
    // K ignored. The point-list form below uses other codes, 1 for anticlockwise, 0 for clockwise
    // and -1 for undecided, so the two results must not be mixed.
    EXPECT_EQ(c.CalcAcwWorld(V3(1, 0, 0), V3(0, 1, 0)), 1);
    EXPECT_EQ(c.CalcAcwWorld(V3(1, 0, 0), V3(0, -1, 5)), -1);
    EXPECT_EQ(c.CalcAcwWorld(V3(1, 0, 0), V3(2, 0, 5)), 0);
    const auto acw = Path({V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0)});
    const auto cw = Path({V3(0, 1, 0), V3(1, 1, 0), V3(1, 0, 0), V3(0, 0, 0)});
    EXPECT_EQ(c.CalcAcwWorld(acw), 1);
    EXPECT_EQ(c.CalcAcwWorld(cw), 0);
    EXPECT_EQ(c.CalcAcwWorld(Path({V3(), V3(1, 0, 0), V3(2, 0, 0)})), -1);
    EXPECT_EQ(c.CalcAcwWorld(Path({V3(), V3(1, 0, 0)})), -1);
    EXPECT_EQ(CS::CalcOrient2D(acw), 1);
    EXPECT_EQ(CS::CalcOrient2D(cw), 0);
    // A zero leg counts -1 in the frame form but nothing in the plain one.
    const auto dup = Path({V3(), V3(), V3(1, 0, 0)});
    EXPECT_EQ(c.CalcAcwWorld(dup), 1);
    EXPECT_EQ(CS::CalcOrient2D(dup), -1);
}

TEST(CSys, AnglesAboutK) {
    const CS c(V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 1), V3(1, 1, 0));
    // Relative to the origin (1, 1, 0) the point is (0, -5, 3), which points along -J, hence three
    // quarters of a turn. Angles run anticlockwise from I, and -1 marks a point on the axis, where
    // no angle exists.
    EXPECT_DOUBLE_EQ(c.AngleAcwPntWorld(V3(1, -4, 3)), 1.5 * kPiT);
    EXPECT_EQ(c.AngleAcwPntWorld(V3(1, 1, 9)), -1);
    EXPECT_DOUBLE_EQ(c.AngleAcwVectorWorld(V3(-2, 0, 5)), kPiT);
    EXPECT_EQ(c.AngleAcwVectorWorld(V3(1e-11, 0, 5)), -1);

    const CS o(V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 1), V3());
    auto at = [](double a) { return V3(std::cos(a), std::sin(a), 0); };
    struct Case {
        double prev, angle, result;
    } cases[] = {
        {6.0, 0.1, 2 * kPiT + 0.1},
        {0.2, 0.1, 0.1},
        {-0.2, 6.2, 6.2 - 2 * kPiT},
        {0.0, 3.0, 3.0},
        {3.0, 3.3, 3.3},
        {-3.0, 3.3, 3.3 - 2 * kPiT},
        {2 * kPiT + 3.0, 3.3, 2 * kPiT + 3.3},
        {-2 * kPiT - 0.1, 6.0, 6.0 - 4 * kPiT},
    };
    // The angle is moved by whole turns until it is the one nearest to the previous value. From
    // 6.0 the reading 0.1 becomes 2 pi + 0.1, about 6.38, because that is 0.38 away and 0.1 itself
    // would be 5.9 away.
    for (const Case& c2 : cases)
        EXPECT_NEAR(o.AngleAcwPntWorld(at(c2.angle), c2.prev), c2.result, 1e-9) << c2.prev << " " << c2.angle;
    // A point on the axis keeps the previous value.
    EXPECT_EQ(o.AngleAcwPntWorld(V3(0, 0, 3), 7.5), 7.5);
    // Dragging round twice keeps counting.
    double a = 0;
    // Each result feeds the next call. The steps of 0.16 stay well below half a turn, which the
    // nearest-turn choice needs, and 80 of them add up to 12.8, just over two turns.
    for (int k = 1; k <= 80; ++k)
        a = o.AngleAcwPntWorld(at(k * 0.16), a);
    EXPECT_NEAR(a, 80 * 0.16, 1e-9);
    a = 0;
    for (int k = 1; k <= 80; ++k)
        a = o.AngleAcwPntWorld(at(-k * 0.16), a);
    EXPECT_NEAR(a, -80 * 0.16, 1e-9);
    // Back and forth across the start.
    a = 0;
    // The largest jump, from -0.2 to -3.0, is 2.8 and so still under pi. A longer jump would be
    // taken as a turn the other way.
    for (double t : {0.3, -0.2, -3.0, -3.5, -2.0, 0.1}) {
        a = o.AngleAcwPntWorld(at(t), a);
        EXPECT_NEAR(a, t, 1e-9) << t;
    }
}

TEST(CSys, Rotations) {
    const CS c(V3(0, 1, 0), V3(-1, 0, 0), V3(0, 0, 1), V3(1, 0, 0));
    V3 v(0, 1, 0);  // world vector along I
    c.RotateVectorACW(v, kPiT / 2);
    ExpectVec(v, V3(-1, 0, 0));  // now along J
    V3 p(1, 2, 5);               // local (2, 0, 5)
    // Points turn about the axis through the frame's origin: local (2, 0, 5) becomes (-2, 0, 5),
    // which is (1, -2, 5) in the world. The height along K stays.
    c.RotatePntACW(p, kPiT);
    ExpectVec(p, V3(1, -2, 5));

    CS r = c;
    r._RotateCSys(kPiT / 2);
    ExpectVec(r.I, c.J);
    ExpectVec(r.J, -c.I);
    EXPECT_EQ(r.O, c.O);

    CS out(V3(1, 0, 0), V3(0, 0, 1), V3(0, -1, 0), V3(7, 7, 7));
    c.RotateCSysACWlegacy(out, kPiT / 2);
    ExpectVec(out.I, V3(0, 1, 0));
    ExpectVec(out.J, V3(0, 0, 1));
    EXPECT_EQ(out.O, V3(7, 7, 7));

    CS x;
    x.O = V3(3, 3, 3);
    c.RotateCSysXYZ_LEG(x, V3(0, 0, 0));
    EXPECT_TRUE(CS::IsEqual(x, c));
    x.O = V3(3, 3, 3);
    c.RotateCSysXYZ_LEG(x, V3(0, 0, kPiT / 2));  // about the local z
    ExpectVec(x.I, c.J);
    ExpectVec(x.J, -c.I);
    ExpectVec(x.K, c.K);
    // A turned result leaves the target's origin alone, so x keeps (3, 3, 3) and does not take c's
    // origin (1, 0, 0).
    EXPECT_EQ(x.O, V3(3, 3, 3));
    c.RotateCSysXYZ_LEG(x, V3(kPiT / 2, 0, 0));  // about the local x
    ExpectVec(x.I, c.I);
    ExpectVec(x.J, c.K);
    ExpectVec(x.K, -c.J);
    c.RotateCSysXYZ_LEG(x, V3(kPiT / 2, kPiT / 2, 0));  // Rx * Ry
    ExpectVec(x.I, c.J);
}

TEST(CSys, AlignKKeepsJUp) {
    CS c(V3(1, 0, 0), V3(0, 0, 1), V3(0, -1, 0), V3(2, 2, 2));  // K horizontal, J up
    const V3 k = V3(1, -1, 0).Normalized();
    // The new K is 45 degrees from the old one within the horizontal plane, so a turn about the
    // vertical suffices and J must not tilt.
    c.AlignK_upJ_LEG(k, 1e-6);
    ExpectVec(c.K, k);
    ExpectVec(c.J, V3(0, 0, 1));
    EXPECT_NEAR(c.I.Dot(c.K), 0, 1e-12);
    EXPECT_EQ(c.O, V3(2, 2, 2));
    // Within the tolerance nothing moves.
    CS d = c;
    d.AlignK_upJ_LEG(V3(1, -1, 1e-9).Normalized(), 1e-6);
    EXPECT_TRUE(CS::IsEqual(c, d));
}

TEST(CSys, MirrorPoints) {
    const CS c(V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 1), V3());
    Points<double> t;
    t.ReAlloc(2);
    t[0].pos = V3(3, 1, 4);
    t[1].pos = V3(0, 5, 0);
    // The mirror plane contains both points and the direction K. Distances to x = 1 change sign: x
    // = 3 becomes -1 and x = 0 becomes 2, while y and z stay.
    c.MirrorPnts(t, V3(1, 0, 0), V3(1, 2, 0));  // the plane x = 1
    ExpectVec(t[0].pos, V3(-1, 1, 4));
    ExpectVec(t[1].pos, V3(2, 5, 0));
    c.MirrorPnts(t, V3(1, 0, 0), V3(1, 0, 5));  // along K: no plane
    ExpectVec(t[0].pos, V3(-1, 1, 4));
}

TEST(CSys, Snapping) {
    const CS c(V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 1), V3());
    const double deg = kPiT / 180;
    V2 out;
    // The step is 15 degrees: 40 / 15 is about 2.67, which rounds to 3 steps, or 45 degrees. The
    // result is a unit direction from the second point to the first, not a snapped position.
    c.AngleSnap(out, V2(std::cos(40 * deg), std::sin(40 * deg)), V2(0, 0), kPiT / 12);
    EXPECT_NEAR(out.x, std::cos(45 * deg), 1e-12);
    EXPECT_NEAR(out.y, std::sin(45 * deg), 1e-12);
    c.AngleSnap(out, V2(1, -std::tan(40 * deg)), V2(0, 0), kPiT / 12);
    EXPECT_NEAR(out.y, -std::sin(45 * deg), 1e-12);
    c.AngleSnap(out, V2(5, 0), V2(2, 0), kPiT / 12);
    EXPECT_EQ(out, V2(1, 0));
    // Coinciding points have no direction, so the result is the zero vector and callers can't
    // count on unit length.
    c.AngleSnap(out, V2(2, 0), V2(2, 0), kPiT / 12);
    EXPECT_EQ(out, V2(0, 0));
    // 37.5 degrees lies halfway: it rounds away from zero.
    c.AngleSnap(out, V2(std::cos(37.5 * deg), std::sin(37.5 * deg)), V2(0, 0), kPiT / 12);
    EXPECT_NEAR(out.x, std::cos(45 * deg), 1e-9);

    V3 o3;
    const CS f(V3(0, 1, 0), V3(-1, 0, 0), V3(0, 0, 1), V3());
    // The angle is measured from the frame's I, here world Y, and the result is returned in world
    // coordinates. The input is local (cos 40, sin 40), so it snaps to 45 degrees from Y.
    f.AngleSnapLeg(o3, V3(-std::sin(40 * deg), std::cos(40 * deg), 0), V3(), kPiT / 12);
    ExpectVec(o3, V3(-std::sin(45 * deg), std::cos(45 * deg), 0));
    f.AngleSnapLeg(o3, V3(std::sin(40 * deg), std::cos(40 * deg), 0), V3(), kPiT / 12);
    ExpectVec(o3, V3(std::sin(45 * deg), std::cos(45 * deg), 0));
    f.AngleSnapLeg(o3, V3(0, 3, 0), V3(), kPiT / 12);
    EXPECT_EQ(o3, V3(0, 1, 0));

    struct Quad {
        V3 v;
        int q;
    } quads[] = {{V3(1, 1, 0), 0}, {V3(-1, 1, 0), 1}, {V3(-1, -1, 0), 2}, {V3(1, -1, 0), 3}, {V3(), 0}};
    for (const Quad& q : quads)
        EXPECT_EQ(c.CheckQuadrant(q.v), q.q);
    // Taken from the second point, the direction is (-1, 2, 0). It lies in quadrant 1 and snaps to
    // that quadrant's diagonal.
    c.CrossSnap(o3, V3(-1, 3, 0), V3(0, 1, 0));
    ExpectVec(o3, V3(-1, 1, 0).Normalized());
    // The shape vector (4, 3, 0) has length 5 and replaces the 45 degree diagonal, giving (0.8,
    // 0.6). With the last argument 1 and a point in quadrant 3, the components swap and y is
    // negative: (3, -4) / 5.
    c.CrossSnapShape(o3, V3(5, 5, 0), V3(), V3(4, 3, 0), 0);
    ExpectVec(o3, V3(0.8, 0.6, 0));
    c.CrossSnapShape(o3, V3(5, -5, 0), V3(), V3(4, 3, 0), 1);
    ExpectVec(o3, V3(0.6, -0.8, 0));
}

TEST(CSys, OffsetPolyline) {
    const CS c(V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 1), V3());  // offsets towards K x direction
    const auto path = Path({V3(0, 0, 0), V3(10, 0, 0), V3(10, 10, 0)});
    VectorArray<V3, double> l, r;
    // Mode 1 puts the full width on the left line and copies the path to the right one, mode 2
    // gives each side half, and mode 0 shifts only the right line.
    c.Offset(l, r, path, 1, 1.0);
    ASSERT_EQ(l.Count(), 3);
    EXPECT_EQ(r[1], path[1]);
    // End vertices move by the width, the right-angle corner by width * sqrt 2
    // along its bisector.
    ExpectVec(l[0], V3(0, 1, 0));
    ExpectVec(l[2], V3(9, 10, 0));
    ExpectVec(l[1], V3(9, 1, 0));
    EXPECT_NEAR(l[1].Dist(path[1]), std::sqrt(2.0), 1e-12);
    c.Offset(l, r, path, 2, 1.0);
    ExpectVec(l[0], V3(0, 0.5, 0));
    ExpectVec(r[0], V3(0, -0.5, 0));
    c.Offset(l, r, path, 0, 2.0);
    EXPECT_EQ(l[0], path[0]);
    ExpectVec(r[2], V3(12, 10, 0));

    // A closed square mitres its first and last point too.
    const auto sq = Path({V3(0, 0, 0), V3(4, 0, 0), V3(4, 4, 0), V3(0, 4, 0), V3(0, 0, 0)});
    // Equal first and last points mark the path as closed. The start then moves to the mitred
    // corner (1, 1), not straight sideways to (0, 1) as an open end would.
    c.Offset(l, r, sq, 1, 1.0);
    ExpectVec(l[0], V3(1, 1, 0));
    ExpectVec(l[4], V3(1, 1, 0));
    ExpectVec(l[2], V3(3, 3, 0));

    VectorArray<V3, double> one = Path({V3(1, 2, 3)});
    // A single point has no direction to offset along, so it comes back unmoved.
    c.Offset(l, r, one, 2, 1.0);
    EXPECT_EQ(l[0], V3(1, 2, 3));
}

TEST(CSys, EventRays) {
    CS c(V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 1), V3(0, 0, 2));
    V3 out;
    EXPECT_TRUE(c.IntersectEventCSys(out, BRay3<double>(V3(1, 1, 10), V3(0, 0, -1))));
    EXPECT_EQ(out, V3(1, 1, 2));
    // Parallel to the plane: the origin dropped onto it.
    EXPECT_TRUE(c.IntersectEventCSys(out, BRay3<double>(V3(1, 1, 10), V3(1, 0, 0))));
    EXPECT_EQ(out, V3(1, 1, 2));
    out = V3(9, 9, 9);
    // A zero direction is the refused case, and the output keeps its former value, so the caller
    // has to test the result before using it.
    EXPECT_FALSE(c.IntersectEventCSys(out, BRay3<double>(V3(1, 1, 10), V3())));
    EXPECT_EQ(out, V3(9, 9, 9));

    V2 uv;
    c.IntersectPerspEventCSysCsFast(uv, BRay3<double>(V3(3, 4, 10), V3(0, 0, -2)));
    EXPECT_EQ(uv, V2(3, 4));
    c.IntersectEventCSysCsFast(uv, BRay3<double>(V3(3, 4, 10), V3(0, 0, -2)), e_PAxis_Persp);
    EXPECT_EQ(uv, V2(3, 4));
    CS front;
    front.AllocRCSysInLeft(e_PAxis_Front);
    // These forms return frame coordinates rather than world ones: with I = -X the hit at world x
    // = 3 reads as -3.
    front.IntersectEventCSysCsFast(uv, BRay3<double>(V3(3, 4, 9), V3(0, 0, -1)), e_PAxis_Front);
    EXPECT_EQ(uv, V2(-3, 4));
}

TEST(CSys, BinaryForm) {
    const CS c(V3(1, 2, 3), V3(4, 5, 6), V3(7, 8, 9), V3(10, 11, 12));
    MemBlock m;
    MemBlockW w(m);
    ASSERT_TRUE(c.Export(w));
    // Twelve doubles of 8 bytes make 96, with no header or padding. The values 1 to 12 pin the
    // stored order I, J, K, O, and changing it would make existing data unreadable.
    ASSERT_EQ(m.GetSize(), 96u);
    std::vector<double> raw(12);
    MemBlockR rr(m);
    ASSERT_TRUE(rr.ReadNextRaw(raw.data(), 96));
    for (int k = 0; k < 12; ++k)
        EXPECT_EQ(raw[k], k + 1);
    // The object itself is just as large, so a virtual method or an extra member added to CSys
    // would break this check.
    EXPECT_EQ(sizeof(CS), 96u);

    MemBlockR r(m);
    CS back;
    EXPECT_TRUE(back.Import(r, 2025.2031));
    EXPECT_TRUE(CS::IsEqual(back, c));

    // One byte short, so the last double can't be read. The axes that came before it are already
    // stored, which means a failed Import leaves a partly filled frame, not the old one.
    MemBlock cut(raw.data(), 95);
    MemBlockR rc(cut);
    CS part;
    EXPECT_FALSE(part.Import(rc, 0));
    EXPECT_EQ(part.K, V3(7, 8, 9));
}

}  // namespace

}  // namespace CSysTest

// The tests use only double, so this forces the float members to be compiled as well and brings
// out errors that appear just for that type. An explicit instantiation has to stand in a namespace
// enclosing the template, which is why it comes after CSysTest is closed.
template class CSys<float>;
