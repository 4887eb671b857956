/*
 * Checks boxes, bounding spheres, rays and cylinders against values worked out by hand, and the
 * harder collision tests against random sampling as well. Many cases come in pairs just inside and
 * just outside a limit, so a changed comparison or tolerance shows up. Others pin what a failed or
 * empty call leaves in its output, which differs between methods that otherwise look alike. The
 * binary tests fix the stored byte layout and what remains after a short read. Explicit
 * instantiations at the end compile the templates in full.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#include "data_structures/cell/MathFltBox2.h"
#include "foundation/ArrayHelpers.h"
#include "foundation/Box.h"
#include "foundation/DynamicArray.h"
#include "foundation/MemBlock.h"
#include "foundation/ObjectArray.h"
#include "geometry/base/PRef.h"
#include "geometry/base/Points.h"

namespace BoxTest {

namespace {

using V2 = Vec2<double>;
using V3 = Vec3<double>;
using B3 = Box3<double>;
using R3 = BRay3<double>;
// Start value of an inverted box's min, and the answer of ProjectRayToEdge for parallel lines.
constexpr double kBig = std::numeric_limits<double>::max();

void ExpectVec(const V3& a, const V3& b, double tol = 1e-12) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST(Box3, AddingToUnsetAndSetBoxes) {
    B3 b;
    EXPECT_FALSE(b.set);
    b += V3(1, 2, 3);
    EXPECT_TRUE(b.set);
    EXPECT_EQ(b.min, V3(1, 2, 3));
    EXPECT_EQ(b.max, V3(1, 2, 3));
    // Each axis grows by itself: x lowers min, y raises max, and z = 3 changes neither.
    b += V3(-1, 5, 3);
    EXPECT_EQ(b.min, V3(-1, 2, 3));
    EXPECT_EQ(b.max, V3(1, 5, 3));

    // An unset box takes the other box whole, set flag included.
    B3 c;
    B3 other(V3(0, 0, 0), V3(1, 1, 1));
    // The corners stay valid while the flag is cleared, so the checks can tell a copied flag from
    // copied coordinates.
    other.set = false;
    c += other;
    EXPECT_FALSE(c.set);
    EXPECT_EQ(c.max, V3(1, 1, 1));
    // A set box ignores the other's flag.
    b += other;
    // The union pulls y and z down to 0, while x keeps its lower -1.
    EXPECT_EQ(b.min, V3(-1, 0, 0));

    // Inverted start: the first point becomes the box.
    B3 inv;
    // With min at the largest double and max at its negative, plain min and max comparisons accept
    // the first point without a special case.
    inv.SetInverted();
    EXPECT_TRUE(inv.set);
    EXPECT_EQ(inv.min.x, kBig);
    inv += V3(4, 5, 6);
    EXPECT_EQ(inv.min, V3(4, 5, 6));
    EXPECT_EQ(inv.max, V3(4, 5, 6));
}

TEST(Box3, SetFromPointSources) {
    const V3 pts[] = {V3(1, 5, 0), V3(3, -2, 1), V3(0, 4, -1)};
    B3 b;
    b.Set(pts, 0);
    EXPECT_FALSE(b.set);  // an empty source leaves an unset box unset
    b.Set(pts, 3);
    EXPECT_TRUE(b.set);
    // The corners mix coordinates of different points: x and z come from the third point, y from
    // the second.
    EXPECT_EQ(b.min, V3(0, -2, -1));
    EXPECT_EQ(b.max, V3(3, 5, 1));

    DynamicArray<V3> arr;
    B3 a;
    a.Set(arr);
    EXPECT_FALSE(a.set);
    arr.Add(V3(2, 2, 2), 4);
    arr.Add(V3(-2, 0, 7), 4);
    a.Set(arr);
    EXPECT_EQ(a.min, V3(-2, 0, 2));
    EXPECT_EQ(a.max, V3(2, 2, 7));

    Points<double> table;
    table.ReAlloc(3);
    for (int k = 0; k < 3; ++k)
        table[k].pos = pts[k];
    B3 t;
    t.Set(table);
    EXPECT_EQ(t.min, V3(0, -2, -1));

    // Index lists: only the listed points; an empty list reads nothing.
    DynamicArray<int> idx;
    B3 s(V3(9, 9, 9), V3(10, 10, 10));
    s.Set(table, idx);
    EXPECT_EQ(s.min, V3(9, 9, 9));
    EXPECT_EQ(s.max, V3(10, 10, 10));
    idx.Add(2, 2);
    idx.Add(0, 2);
    // A filled list replaces the old box instead of growing it: the 9 to 10 range is gone, and the
    // unlisted point 1 would have shown as x = 3 or y = -2.
    s.Set(table, idx);
    EXPECT_EQ(s.min, V3(0, 4, -1));
    EXPECT_EQ(s.max, V3(1, 5, 0));
}

TEST(Box3, SetFromControlPointGrid) {
    Points<double> table;
    table.ReAlloc(4);
    table[0].pos = V3(0, 0, 0);
    table[1].pos = V3(5, 1, 1);
    table[2].pos = V3(-3, 2, 8);
    table[3].pos = V3(100, 100, 100);  // not referenced
    ObjectGrid<PntPw4<double>> grid;
    B3 b;
    // Unlike the empty index list above, an empty grid overwrites the box, so the set flag alone
    // does not prove that the box holds a point.
    b.Set(table, grid);  // empty grid: set but inverted
    EXPECT_TRUE(b.set);
    EXPECT_EQ(b.min.x, kBig);
    EXPECT_EQ(b.max.x, -kBig);
    grid.ReAllocU(1);
    grid.ReAllocV(3);
    // The second argument is the table index through which the box later finds the position. The
    // row refers to points 0, 1 and 2, so the 100s of point 3 must not show.
    grid[0][0].ChangeCpPnt(V3(), 0);
    grid[0][1].ChangeCpPnt(V3(), 1);
    grid[0][2].ChangeCpPnt(V3(), 2);
    b.Set(table, grid);
    EXPECT_EQ(b.min, V3(-3, 0, 0));
    EXPECT_EQ(b.max, V3(5, 2, 8));
}

TEST(Box3, OverlapAndInside) {
    const B3 a(V3(0, 0, 0), V3(1, 1, 1));
    // Each box is tested in both directions, so the answer may not depend on which one is asked.
    // The fourth runs through a from z = -5 to 5 with no corner of either inside the other, which
    // a test of corners alone would miss.
    struct Case {
        B3 b;
        double tol;
        bool overlap;
    } cases[] = {
        {B3(V3(1, 0, 0), V3(2, 1, 1)), 0, true},        // touching in a face
        {B3(V3(1.5, 0, 0), V3(2, 1, 1)), 0.5, true},    // apart by exactly tol
        {B3(V3(1.5, 0, 0), V3(2, 1, 1)), 0.49, false},  // apart by more than tol
        {B3(V3(0.2, 0.2, -5), V3(0.3, 0.3, 5)), 0, true}, {B3(V3(0, 0, -3), V3(1, 1, -2)), 0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(a.IsBoxOverlap(c.b, c.tol), c.overlap);
        EXPECT_EQ(c.b.IsBoxOverlap(a, c.tol), c.overlap);
    }
    // Apart in z only: the front view (x, y) sees an overlap, 3D views do not.
    const B3 far(V3(0, 0, 5), V3(1, 1, 6));
    EXPECT_TRUE(a.IsBoxOverlap(far, e_PAxis_Front, 0));
    // The top view keeps z, where a ends at 1 and far starts at 5.
    EXPECT_FALSE(a.IsBoxOverlap(far, e_PAxis_Top, 0));
    EXPECT_FALSE(a.IsBoxOverlap(far, e_PAxis_Persp, 0));
    EXPECT_FALSE(a.IsBoxOverlap(far, e_PAxis_3D, 0));
    // Here the two axes are given by number: 0 and 1 are x and y, as in the front view.
    EXPECT_TRUE(a.IsBoxOverlap(far, 0, 1, 0));

    // 1.1 - 1 comes out slightly above 0.1 in doubles, hence the extra 1e-12.
    EXPECT_TRUE(a.IsPntInsideB(V3(1.1, 0.5, -0.1), 0.1 + 1e-12));
    EXPECT_FALSE(a.IsPntInsideB(V3(1.2, 0.5, 0.5), 0.1));
    EXPECT_TRUE(a.IsBoxEqual(B3(V3(0, 0, 0), V3(1, 1, 1))));
    EXPECT_FALSE(a.IsBoxEqual(B3(V3(0, 0, 0), V3(1, 1, 2))));
}

TEST(Box3, OrientedBoxPair) {
    const V3 mn(0, 0, 0), mx(2, 2, 2), I(1, 0, 0), J(0, 1, 0), K(0, 0, 1);
    // B's frame rotated 45 degrees about z.
    const double r = std::sqrt(0.5);
    const V3 Ir(r, r, 0), Jr(-r, r, 0);
    // o, i and j place B's frame in A's space; within it B spans 0 to 1 along i, -0.5 to 0.5 along
    // j and 0 to 2 along K. In the last case B's lowest x and y are 2.3 - 0.354 = 1.946, inside
    // A's range, but along Ir A ends at 2.828 and B starts at 3.253.
    struct Case {
        V3 o, i, j;
        bool hit;
    } cases[] = {
        {V3(1, 1, 1), I, J, true},         // overlapping, same axes
        {V3(2, 0, 0), I, J, true},         // touching faces
        {V3(2.01, 0, 0), I, J, false},     // just apart
        {V3(3.3, 1, 0), Ir, Jr, false},    // rotated, corner short of A's face
        {V3(1.8, 1, 0), Ir, Jr, true},     // rotated corner reaches into A
        {V3(2.3, 2.3, 0), Ir, Jr, false},  // bounds overlap, B's own axes part them
    };
    for (const Case& c : cases)
        EXPECT_EQ(B3::IsBoxColl(mn, mx, c.o, c.i, c.j, K, V3(0, -0.5, 0), V3(1, 0.5, 2)), c.hit) << c.o.x;
    // Two cubes tilted 45 degrees, A about x, B about y, B's lowest edge
    // over A's highest: apart (by d across) only along the cross product of
    // the two edges, which neither box's face axes see.
    const double s = std::sqrt(0.5);
    for (const double d : {0.01, -0.01}) {
        // Each cube's edge lies sqrt(2) from its centre, so centres 2 * sqrt(2) apart make the
        // edges just touch; d then parts them or sinks them into each other by 0.01. The call
        // works in A's own axes, so only B's frame appears turned.
        const double h = 2 * std::sqrt(2.0) + d;
        EXPECT_EQ(B3::IsBoxColl(V3(-1, -1, -1), V3(1, 1, 1), V3(0, h * s, h * s), V3(s, -0.5, -0.5),
                                V3(0, s, -s), V3(s, 0.5, 0.5), V3(-1, -1, -1), V3(1, 1, 1)),
                  d < 0)
            << d;
    }
}

// Random turned boxes: a point sampled inside both proves an overlap, and
// the test agrees in either order.
TEST(Box3, OrientedBoxPairNeverMissesASampledOverlap) {
    std::mt19937 rng(82);
    std::uniform_real_distribution<double> u(-1, 1), half(0.01, 1);
    int hits = 0;
    for (int trial = 0; trial < 400; ++trial) {
        const V3 i = V3(u(rng), u(rng), u(rng)).Normalized();
        const V3 w = V3(u(rng), u(rng), u(rng));
        // Taking the part along i out of w leaves a vector at right angles to it, and the cross
        // product completes a right-handed frame of unit axes.
        const V3 j = (w - i * w.Dot(i)).Normalized(), k = i.Cross(j);
        const V3 o(u(rng), u(rng), u(rng));
        const V3 ea(half(rng), half(rng), half(rng)), eb(half(rng), half(rng), half(rng));
        const bool ab = B3::IsBoxColl(-ea, ea, o, i, j, k, -eb, eb);
        // A in B's frame: B's axes are the rows of the turn.
        const V3 ai(i.x, j.x, k.x), aj(i.y, j.y, k.y), ak(i.z, j.z, k.z);
        // A's centre seen from B: the step from o back to the origin, measured along B's axes.
        const V3 oa(-o.Dot(i), -o.Dot(j), -o.Dot(k));
        EXPECT_EQ(B3::IsBoxColl(-eb, eb, oa, ai, aj, ak, -ea, ea), ab) << trial;
        bool common = false;
        // A common point proves an overlap, but finding none in 300 tries proves nothing, so there
        // is no check for the opposite case.
        for (int n = 0; n < 300 && !common; ++n) {
            const V3 q(u(rng) * eb.x, u(rng) * eb.y, u(rng) * eb.z);
            // q is drawn in B's own coordinates and carried into A's space, where being inside A
            // is a plain comparison with ea.
            const V3 p = o + i * q.x + j * q.y + k * q.z;
            common = std::abs(p.x) <= ea.x && std::abs(p.y) <= ea.y && std::abs(p.z) <= ea.z;
        }
        if (common) {
            ++hits;
            EXPECT_TRUE(ab) << trial;
        }
    }
    // Keeps the test from passing idly: without enough sampled overlaps the check above would
    // hardly run.
    EXPECT_GT(hits, 50);
}

TEST(Box2, ExpandPivotKeepsThePivot) {
    const Vec2<double> d(2, 4);
    // The box grows by d away from the pivot. Pivot 0 holds the min corner, so max becomes (12,
    // 14); pivot 4 holds the middle of the low y side, so x grows by 1 at each end. Pivot 8 adds
    // the whole of d on every side, and 9 changes nothing.
    struct Case {
        int pivot;
        V2 mn, mx;
    } cases[] = {
        {0, V2(0, 0), V2(12, 14)},   {1, V2(-2, 0), V2(10, 14)}, {2, V2(-2, -4), V2(10, 10)},
        {3, V2(0, -4), V2(12, 10)},  {4, V2(-1, 0), V2(11, 14)}, {5, V2(-2, -2), V2(10, 12)},
        {6, V2(-1, -4), V2(11, 10)}, {7, V2(0, -2), V2(12, 12)}, {8, V2(-2, -4), V2(12, 14)},
        {9, V2(0, 0), V2(10, 10)},
    };
    for (const Case& c : cases) {
        Box2<double> b(V2(0, 0), V2(10, 10));
        // Has to be taken before the box grows, as pivots 0 to 7 are checked for staying in place.
        const V2 before = b.CalcCagePnt(e_Cage9(c.pivot));
        b.ExpandPivot(d, e_Cage9(c.pivot));
        EXPECT_EQ(b.min, c.mn) << c.pivot;
        EXPECT_EQ(b.max, c.mx) << c.pivot;
        if (c.pivot < 8) {
            EXPECT_EQ(b.CalcCagePnt(e_Cage9(c.pivot)), before) << c.pivot;
        }
    }
    Box2<double> b(V2(0, 0), V2(10, 4));
    EXPECT_EQ(b.CalcCagePnt(e_Cage9_Centre), V2(5, 2));
    // This result is (0, 0), which is also the min corner of this box.
    EXPECT_EQ(b.CalcCagePnt(e_Cage9(12)), V2(0, 0));
}

TEST(Box2, PointsIslandsAndClipping) {
    // x cycles through 0, 1, 2 while y falls from 0 to -7, so the last point has to be read to get
    // the right min.
    StaticArray<Vec2<double>, 8, 8> eight;
    for (int k = 0; k < 8; ++k)
        eight[k] = V2(k % 3, -k);
    Box2<double> s(eight);
    EXPECT_TRUE(s.set);
    EXPECT_EQ(s.min, V2(0, -7));
    EXPECT_EQ(s.max, V2(2, 0));

    ObjectArray<Box2<double>> boxes;
    // An empty array gives 0 too, so a caller cannot take 0 as proof that there is a box.
    EXPECT_EQ(Box2<double>::FindIsland(boxes), 0);
    boxes += Box2<double>(V2(1, 1), V2(2, 2));
    boxes += Box2<double>(V2(0, 0), V2(5, 5));      // holds box 0
    boxes += Box2<double>(V2(10, 10), V2(11, 11));  // apart
    boxes += Box2<double>(V2(-1, -1), V2(6, 6));    // holds box 1
    // Box 0 lies in 1 and 1 lies in 3, so the outermost box of that chain is the answer, not box
    // 2, which nothing holds either.
    EXPECT_EQ(Box2<double>::FindIsland(boxes), 3);

    const Box2<double> b(V2(0, 0), V2(10, 10));
    EXPECT_EQ(b.CalcBoundPntWithLineInOut(V2(5, 5), V2(15, 5)), V2(10, 5));
    EXPECT_EQ(b.CalcBoundPntWithLineInOut(V2(5, 5), V2(5, -5)), V2(5, 0));
    // The line climbs 2 for each step in x, so it meets y = 10 at x = 9, before it could reach x =
    // 10 at y = 12.
    EXPECT_EQ(b.CalcBoundPntWithLineInOut(V2(8, 8), V2(12, 16)), V2(9, 10));
    V2 out;
    // Within the tolerance the point is moved onto the side, x going back to exactly 10; a point 1
    // away is refused.
    EXPECT_TRUE(b.CalcNearestBoundPnt(out, V2(10 + 1e-12, 3), 1e-10));
    EXPECT_EQ(out, V2(10, 3));
    EXPECT_FALSE(b.CalcNearestBoundPnt(out, V2(11, 3), 1e-10));

    Box2<double> p;
    const V2 pts[] = {V2(1, 5), V2(3, -2), V2(0, 4)};
    p.SetPntArray(pts, 0);
    EXPECT_FALSE(p.set);
    p.SetPntArray(pts, 3);
    EXPECT_TRUE(p.set);
    EXPECT_EQ(p.min, V2(0, -2));
    EXPECT_EQ(p.max, V2(3, 5));

    Box2<int> pix(Vec2<int>(0, 0), Vec2<int>(3, 3));
    pix += Box2<int>(Vec2<int>(-1, 2), Vec2<int>(1, 8));
    EXPECT_EQ(pix.min, Vec2<int>(-1, 0));
    EXPECT_EQ(pix.max, Vec2<int>(3, 8));
}

TEST(Bubble3, SettersAndAxes) {
    Bubble3<double> b;
    EXPECT_EQ(b.axis, e_PAxis_None);
    // The two points are the ends of a diameter. rad2 has to follow rad whenever the sphere is
    // set.
    b.Set2Pnt(V3(0, 0, 0), V3(2, 0, 0));
    EXPECT_EQ(b.axis, e_PAxis_Persp);
    EXPECT_EQ(b.cent, V3(1, 0, 0));
    EXPECT_EQ(b.rad, 1);
    EXPECT_EQ(b.rad2, 1);
    // Front view measures x and y only; the depth is ignored.
    b.Set2Pnt(V3(0, 0, 0), V3(6, 8, 100), e_PAxis_Front);
    EXPECT_EQ(b.axis, e_PAxis_Front);
    // Only the radius ignores depth: it is half of sqrt(36 + 64), while the centre keeps the
    // middle z of 50.
    EXPECT_EQ(b.cent, V3(3, 4, 50));
    EXPECT_EQ(b.rad, 5);
    EXPECT_EQ(b.rad2, 25);
    // The 3D view is stored as Persp, and the depth of 2 counts again.
    b.Set2Pnt(V3(0, 0, 0), V3(0, 0, 2), e_PAxis_3D);
    EXPECT_EQ(b.axis, e_PAxis_Persp);
    EXPECT_EQ(b.rad, 1);

    const B3 box(V3(0, 0, 0), V3(2, 4, 4));
    // Half the diagonal: sqrt(4 + 16 + 16) / 2 = 3. The right view below drops x, which leaves
    // sqrt(16 + 16) / 2 = sqrt(8).
    b.SetBox(box, e_PAxis_Persp);
    EXPECT_EQ(b.cent, V3(1, 2, 2));
    EXPECT_EQ(b.rad, 3);
    b.SetBox(box, e_PAxis_Right);  // z and y
    EXPECT_EQ(b.axis, e_PAxis_Right);
    EXPECT_DOUBLE_EQ(b.rad, std::sqrt(8.0));

    const Range<double> mm = b.CalcPlaneDistMinMax(R3(V3(0, 0, 10), V3(0, 0, 2)));
    // |(2 - 10) * 2| / 4 = 4
    EXPECT_DOUBLE_EQ(mm.low, 4 - std::sqrt(8.0));
    EXPECT_DOUBLE_EQ(mm.high, 4 + std::sqrt(8.0));
    // A zero normal gives a distance of 0 instead of a division by zero, so low is just minus the
    // radius.
    const Range<double> z = b.CalcPlaneDistMinMax(R3(V3(0, 0, 10), V3()));
    EXPECT_DOUBLE_EQ(z.low, -std::sqrt(8.0));
}

TEST(Bubble3, SphereAgainstBox) {
    const V3 mn(0, 0, 0), mx(1, 1, 1);
    // A centre moved out from a corner by d on each axis is exactly 1 from that corner, as 3 * d *
    // d = 1.
    const double d = 1 / std::sqrt(3.0);
    // In the second case each axis is only 1 beyond the box, but the corner is sqrt(3) = 1.73
    // away. Beside the edge the distance is sqrt(0.5) = 0.7071, between the radii 0.70 and 0.71.
    // Touching counts as a hit, as the face case with radius 1 shows.
    struct Case {
        V3 c;
        double r;
        bool hit;
    } cases[] = {
        {V3(0.5, 0.5, 0.5), 0.1, true},
        {V3(2, 2, 2), 1.0, false},                    // stage 1 passes, corner too far
        {V3(1 + d, 1 + d, 1 + d), 1.0 + 1e-9, true},  // corner just inside
        {V3(1 + d, 1 + d, 1 + d), 1.0 - 1e-9, false},
        {V3(1.5, 1.5, 0.5), 0.70, false},  // beyond an edge, z inside
        {V3(1.5, 1.5, 0.5), 0.71, true},
        {V3(0.5, 0.5, 2), 1.0, true},  // face
        {V3(0.5, 0.5, 2), 0.99, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Bubble3<double>::IsBoxColl(c.c, c.r, mn, mx), c.hit) << c.c.x << " " << c.r;
}

TEST(T01Bubble, ShrinkingDropsUnsetBubbles) {
    ObjectArray<T01Bubble<double>> a;
    a += T01Bubble<double>(V3(0, 0, 0), V3(1, 0, 0), 0, 0.5, e_PAxis_Persp);
    a += T01Bubble<double>();
    a += T01Bubble<double>(V3(1, 0, 0), V3(2, 0, 0), 0.5, 1, e_PAxis_Top);
    EXPECT_FALSE(a[1].IsActive());
    // True means that something was removed. The order is kept, so the third bubble moves up to
    // index 1; a second call finds nothing to remove and returns false.
    EXPECT_TRUE(ShrinkArrayNotActive(a));
    ASSERT_EQ(a.Count(), 2);
    EXPECT_EQ(a[1].t0, 0.5);
    EXPECT_EQ(a[1].axis, e_PAxis_Top);
    EXPECT_FALSE(ShrinkArrayNotActive(a));
}

TEST(T01Bubble, DivideKeepsSpheresThroughTheEnds) {
    T01Bubble<double> a(V3(0, 0, 0), V3(4, 0, 0), 0, 1, e_PAxis_Persp);
    EXPECT_EQ(a.rad, 2);
    double rmin = 10;
    // The new bubble belongs to the caller. The old one keeps the front part, and both are made
    // anew around their own ends: 0 to 1 gives radius 0.5, 1 to 4 gives 1.5. rmin falls from 10 to
    // the smaller of them.
    std::unique_ptr<T01Bubble<double>> b(a.Divide(V3(1, 0, 0), 0.25, rmin));
    EXPECT_EQ(a.t0, 0);
    EXPECT_EQ(a.t1, 0.25);
    EXPECT_EQ(a.p1, V3(1, 0, 0));
    EXPECT_EQ(a.rad, 0.5);
    EXPECT_EQ(b->t0, 0.25);
    EXPECT_EQ(b->t1, 1);
    EXPECT_EQ(b->p0, V3(1, 0, 0));
    EXPECT_EQ(b->p1, V3(4, 0, 0));
    EXPECT_EQ(b->rad, 1.5);
    EXPECT_EQ(rmin, 0.5);

    // In place: c takes the back half of b, b keeps the front.
    T01Bubble<double> c;
    // b runs from 1 to 4 and is cut at 3, leaving radius 1 in b and 0.5 in c. c was unset and
    // takes its axis from b; rmin stays at 0.5.
    c.Divide(*b, V3(3, 0, 0), 0.75, rmin);
    EXPECT_EQ(c.t0, 0.75);
    EXPECT_EQ(c.t1, 1);
    EXPECT_EQ(c.rad, 0.5);
    EXPECT_EQ(b->t1, 0.75);
    EXPECT_EQ(b->p1, V3(3, 0, 0));
    EXPECT_EQ(b->rad, 1);
    EXPECT_EQ(c.axis, e_PAxis_Persp);
    EXPECT_EQ(rmin, 0.5);
}

TEST(BRay3, BuildingAndProjecting) {
    R3 r;
    // The second argument is a point on the line, not a direction. Two equal points give a zero
    // direction, so a caller has to expect one.
    r.AllocLineNorm(V3(1, 1, 1), V3(1, 1, 5));
    EXPECT_EQ(r.o, V3(1, 1, 1));
    EXPECT_EQ(r.d, V3(0, 0, 1));
    r.AllocLineNorm(V3(1, 1, 1), V3(1, 1, 1));
    EXPECT_EQ(r.d, V3());
    r.AllocLineNormCent(V3(0, 0, 0), V3(2, 0, 0));
    EXPECT_EQ(r.o, V3(1, 0, 0));
    // The edge runs from x = 0 to x = 2. Positions 0 and 2 sit at its start, 3 at the middle, 5
    // and 6 at its end, with d pointing either way along it. Position 7 leaves the ray alone,
    // which is why q starts out filled with 9s.
    struct Tan {
        int pos;
        V3 o, d;
    } tans[] = {{0, V3(0, 0, 0), V3(1, 0, 0)}, {2, V3(0, 0, 0), V3(-1, 0, 0)},
                {3, V3(1, 0, 0), V3(1, 0, 0)}, {5, V3(2, 0, 0), V3(-1, 0, 0)},
                {6, V3(2, 0, 0), V3(1, 0, 0)}, {7, V3(9, 9, 9), V3(9, 9, 9)}};
    for (const Tan& t : tans) {
        R3 q(V3(9, 9, 9), V3(9, 9, 9));
        q.AlocEdgeTan(V3(0, 0, 0), V3(2, 0, 0), e_TanPos(t.pos));
        EXPECT_EQ(q.o, t.o) << t.pos;
        EXPECT_EQ(q.d, t.d) << t.pos;
    }
    R3 n(V3(1, 2, 3), V3(1, 1, 0));
    // Axis 0 is cleared in the origin as well as in the direction.
    n.NormalizeOrtho(0);
    EXPECT_EQ(n.o, V3(0, 2, 3));
    EXPECT_EQ(n.d, V3(0, 1, 0));

    const R3 x(V3(0, 0, 0), V3(2, 0, 0));
    V3 foot;
    // The result counts lengths of d, not units: the foot at x = 3 is 1.5 times the direction of
    // length 2.
    EXPECT_DOUBLE_EQ(x.ProjPntToRay(foot, V3(3, 4, 0)), 1.5);
    EXPECT_EQ(foot, V3(3, 0, 0));
    EXPECT_DOUBLE_EQ(x.Dist(V3(-3, 4, 0)), 4);  // the line, not the half line
    // Without a direction the ray is treated as its origin: the parameter is 0 and the distance is
    // that to the point o.
    EXPECT_EQ(R3(V3(1, 0, 0), V3()).ProjPntToRay(foot, V3(3, 4, 0)), 0);
    EXPECT_EQ(R3(V3(1, 0, 0), V3()).Dist(V3(1, 3, 0)), 3);
    // In the front view the depth of the point does not count.
    const R3 slanted(V3(0, 0, 0), V3(1, 0, 1));
    EXPECT_DOUBLE_EQ(slanted.ProjPntToRay(V3(2, 5, -7), e_PAxis_Front), 2);
    // With depth the product is 2 - 7 = -5 over a squared length of 2, hence -2.5; the front view
    // has 2 over 1.
    EXPECT_DOUBLE_EQ(slanted.ProjPntToRay(V3(2, 5, -7), e_PAxis_Persp), -2.5);
    EXPECT_DOUBLE_EQ(slanted.DistXY(V3(2, 5, -7), 0, 1), 5);
    // The direction has only z, so nothing is left of it in x and y, and the answer is 0 instead
    // of a division by zero.
    EXPECT_EQ(ProjPntToLineNormXY(V3(1, 1, 1), V3(), V3(0, 0, 1), 0, 1), 0);
}

TEST(BRay3, RayToEdge) {
    const R3 r(V3(0, 0, 0), V3(0, 0, 1));
    // Edge along x at height y = 1: the nearest point of the edge is x = 0.
    EXPECT_DOUBLE_EQ(r.ProjectRayToEdge(V3(-2, 1, 5), V3(2, 1, 5)), 0.5);
    EXPECT_DOUBLE_EQ(r.DistEdge(V3(-2, 1, 5), V3(2, 1, 5)), 1);
    // The crossing would fall outside the edge, so the nearer end counts: (1, 1) is sqrt(2) from
    // the axis. The next line does the same at the other end.
    EXPECT_DOUBLE_EQ(r.DistEdge(V3(1, 1, 5), V3(3, 1, 5)), std::sqrt(2.0));
    EXPECT_DOUBLE_EQ(r.DistEdge(V3(-3, 1, 5), V3(-1, 1, 5)), std::sqrt(2.0));
    // Parallel: the largest double, and the distance to b.
    EXPECT_EQ(r.ProjectRayToEdge(V3(1, 0, 0), V3(1, 0, 3)), kBig);
    // This edge leans from x = 1 to x = 2, so its start is nearest and gives 1.
    EXPECT_DOUBLE_EQ(r.DistEdge(V3(1, 0, 0), V3(2, 0, 3)), 1);
}

TEST(BRay3, Planes) {
    const R3 r(V3(1, 1, 0), V3(0, 0, 2));
    const R3 plane(V3(0, 0, 4), V3(0, 0, 1));
    // In lengths of d: 4 up at 2 per step.
    EXPECT_DOUBLE_EQ(r.IntersectRayPlane(plane), 2);
    V3 out(7, 7, 7);
    EXPECT_TRUE(r.IntersectRayPlane(out, plane.o, plane.d));
    EXPECT_EQ(out, V3(1, 1, 4));
    const R3 flat(V3(1, 1, 0), V3(1, 0, 1e-11));
    out = V3(7, 7, 7);
    EXPECT_FALSE(flat.IntersectRayPlane(out, plane.o, plane.d));
    EXPECT_EQ(out, V3(7, 7, 7));
    // The form that returns a number gives 0 for a ray it takes as parallel, the same value as a
    // crossing at the origin; only the form returning bool tells them apart.
    EXPECT_EQ(flat.IntersectRayPlane(plane), 0);
    // The fast form accepts a slope of 1e-11, which puts the crossing some 4e11 along the ray.
    EXPECT_TRUE(flat.IntersectRayPlaneFast(out, plane.o, plane.d));  // not exactly parallel
    const R3 par(V3(1, 1, 0), V3(1, 0, 0));
    EXPECT_FALSE(par.IntersectRayPlaneFast(out, plane.o, plane.d));
    // On failure the fast form clears out, whereas IntersectRayPlane leaves it as it was.
    EXPECT_EQ(out, V3());

    V3 p(5, 5, 5);
    // The planes are x = 1, y = 2 and x + y + z = 3, so z = 0. The first normal has length 2: unit
    // normals are not required.
    EXPECT_TRUE(R3::Intersect3Plane(p, R3(V3(1, 0, 0), V3(2, 0, 0)), R3(V3(0, 2, 0), V3(0, 1, 0)),
                                    R3(V3(0, 0, 3), V3(1, 1, 1))));
    ExpectVec(p, V3(1, 2, 0));
    // Three planes sharing the z axis.
    p = V3(5, 5, 5);
    // All three normals lie in the x-y plane, so there is no single common point and p is left
    // alone.
    EXPECT_FALSE(R3::Intersect3Plane(p, R3(V3(), V3(1, 0, 0)), R3(V3(), V3(0, 1, 0)), R3(V3(), V3(1, 1, 0))));
    EXPECT_EQ(p, V3(5, 5, 5));
}

TEST(BRay3, CrossingsInAnAxisView) {
    // Top view: x and z.
    const R3 a(V3(0, 5, 0), V3(1, 0, 0));
    const R3 b(V3(3, -2, -4), V3(0, 0, 2));
    double t1 = -1, t2 = -1;
    // In x and z, a is (t, 0) and b is (3, -4 + 2s), which meet at t = 3 and s = 2.
    EXPECT_TRUE(R3::IntersectRayRayAxis(t1, t2, a, b, e_PAxis_Top));
    EXPECT_DOUBLE_EQ(t1, 3);
    EXPECT_DOUBLE_EQ(t2, 2);
    V3 out;
    EXPECT_TRUE(a.IntersectRayRayAxis(out, b, e_PAxis_Top));
    // The point is taken on a, so it has a's height of 5 and not b's -2.
    EXPECT_EQ(out, V3(3, 5, 0));
    // The front view sees both rays parallel (b has no x or y extent).
    t1 = t2 = 9;
    EXPECT_FALSE(R3::IntersectRayRayAxis(t1, t2, a, b, e_PAxis_Front));
    EXPECT_EQ(t1, 9);
    // Persp has no pair of axes to work in, so there is no crossing to report.
    EXPECT_FALSE(R3::IntersectRayRayAxis(t1, t2, a, b, e_PAxis_Persp));

    // s runs from 0 at ea to 1 at eb but is not limited to that range: z from 4 to 12 reaches 0 at
    // s = -0.5 and still returns true. A caller that needs a point on the edge has to check s
    // itself.
    struct Case {
        V3 ea, eb;
        bool hit;
        double t, s;
    } cases[] = {
        {V3(3, 0, -4), V3(3, 0, 4), true, 3, 0.5},
        {V3(3, 0, 0), V3(3, 0, 4), true, 3, 0},      // crossing at the edge start
        {V3(3, 0, -4), V3(3, 0, 0), true, 3, 1},     // at the edge end
        {V3(3, 0, 4), V3(3, 0, 12), true, 3, -0.5},  // before the start
        {V3(0, 0, 1), V3(5, 0, 1), false, 0, 0},     // parallel
    };
    for (const Case& c : cases) {
        double t = -7, s = -7;
        EXPECT_EQ(a.IntersectRayEdgAxis(t, s, c.ea, c.eb, e_PAxis_Top), c.hit);
        if (c.hit) {
            EXPECT_DOUBLE_EQ(t, c.t);
            EXPECT_DOUBLE_EQ(s, c.s);
        }
    }
}

TEST(BRay3, RayToRay) {
    const R3 a(V3(0, 0, 0), V3(1, 0, 0));
    const R3 b(V3(2, -1, 1), V3(0, 1, 0));
    V3 out;
    EXPECT_FALSE(a.ProjectRayToRay(out, b, 0.5));  // the lines are 1 apart
    // The nearest point on a is written even though the call returned false for the distance.
    EXPECT_EQ(out, V3(2, 0, 0));
    EXPECT_TRUE(a.ProjectRayToRay(out, b, 1.01));
    R3 m;
    m.ProjectRayToRay(a, b);
    // The origin is halfway between the two nearest points, (2, 0, 0) and (2, 0, 1).
    EXPECT_EQ(m.o, V3(2, 0, 0.5));
    // Parallel rays never come within the tolerance.
    EXPECT_FALSE(a.ProjectRayToRay(out, R3(V3(0, 1, 0), V3(2, 0, 0)), 10));

    const R3 plane(V3(0, 0, 5), V3(0, 0, 1));
    // a runs parallel to the plane and to the given ray, so neither gives a point. With b as the
    // second choice the nearest point to b is used, and a ray that does meet the plane takes that
    // point instead.
    EXPECT_FALSE(a.ProjectRayToPlaneOrRay(out, plane, R3(V3(0, 1, 0), V3(1, 0, 0))));
    EXPECT_TRUE(a.ProjectRayToPlaneOrRay(out, plane, b));
    EXPECT_EQ(out, V3(2, 0, 0));
    EXPECT_TRUE(R3(V3(), V3(0, 0, 1)).ProjectRayToPlaneOrRay(out, plane, b));
    EXPECT_EQ(out, V3(0, 0, 5));
}

TEST(BRay2, IntersectRayRay) {
    using R2 = BRay2<double>;
    double t1 = 0, t2 = 0;
    // Both parameters count lengths of their own direction: x = 3 is 1.5 steps of 2. A parallel
    // pair leaves them as they were.
    EXPECT_TRUE(R2::IntersectRayRay(t1, t2, R2(V2(0, 0), V2(2, 0)), R2(V2(3, -1), V2(0, 1))));
    EXPECT_DOUBLE_EQ(t1, 1.5);
    EXPECT_DOUBLE_EQ(t2, 1);
    t1 = t2 = 7;
    EXPECT_FALSE(R2::IntersectRayRay(t1, t2, R2(V2(0, 0), V2(2, 0)), R2(V2(3, -1), V2(1, 0))));
    EXPECT_EQ(t1, 7);
}

TEST(BCyl, CollisionTests) {
    const V3 base(0, 0, 0), up(0, 0, 1);
    // Sphere against a cylinder of height 4, radius 1.
    EXPECT_TRUE(BCyl::IsBubColl(base, up, 4.0, 1.0, V3(2, 0, 2), 1.0));
    EXPECT_FALSE(BCyl::IsBubColl(base, up, 4.0, 1.0, V3(2.1, 0, 2), 1.0));
    EXPECT_TRUE(BCyl::IsBubColl(base, up, 4.0, 1.0, V3(0, 0, 6), 1.0));  // cap
    // Zero height gives no hit even with the sphere centred on the base, while IsCylColl below
    // does accept such a disc.
    EXPECT_FALSE(BCyl::IsBubColl(base, up, 0.0, 1.0, V3(0, 0, 0), 1.0));

    // The near face is 2 from the axis, so a radius of 2 touches and 1.9 does not.
    const V3 mn(2, -1, 0), mx(4, 1, 4);
    EXPECT_TRUE(BCyl::IsBoxColl(base, up, 4.0, 2.0, mn, mx));
    EXPECT_FALSE(BCyl::IsBoxColl(base, up, 4.0, 1.9, mn, mx));
    EXPECT_FALSE(BCyl::IsBoxColl(V3(0, 0, 10), up, 4.0, 5.0, mn, mx));
    // Lying cylinder along x reaching into the box from the side.
    EXPECT_TRUE(BCyl::IsBoxColl(V3(0, 0, 2), V3(1, 0, 0), 3.0, 0.5, mn, mx));
    // Passing a box corner in the y-z plane: distance to the corner decides.
    const V3 c0(0, 2, 5);
    EXPECT_TRUE(BCyl::IsBoxColl(c0, V3(1, 0, 0), 6.0, 1.5, mn, mx));
    // The corner at y = 1, z = 4 is sqrt(2) = 1.414 from the axis, between the two radii.
    EXPECT_FALSE(BCyl::IsBoxColl(c0, V3(1, 0, 0), 6.0, 1.4, mn, mx));

    // Two crossing cylinders and two parallel ones.
    EXPECT_TRUE(BCyl::IsCylColl(V3(0, 0, 0), up, 4.0, 0.5, V3(-2, 0.9, 2), V3(1, 0, 0), 4.0, 0.5));
    // The axes pass 1.1 apart and the radii add up to 1; at 0.9 above they meet.
    EXPECT_FALSE(BCyl::IsCylColl(V3(0, 0, 0), up, 4.0, 0.5, V3(-2, 1.1, 2), V3(1, 0, 0), 4.0, 0.5));
    EXPECT_FALSE(
        BCyl::IsCylColl(V3(0, 0, 0), up, 4.0, 0.5, V3(-2, 0, 6), V3(1, 0, 0), 4.0, 0.5));  // beyond the top
    EXPECT_TRUE(BCyl::IsCylColl(V3(0, 0, 0), up, 4.0, 0.5, V3(0.9, 0, 0), up, 4.0, 0.5));
    EXPECT_FALSE(BCyl::IsCylColl(V3(0, 0, 0), up, 4.0, 0.5, V3(1.1, 0, 0), up, 4.0, 0.5));
    // Parallel and offset along their axes: measured across, not between
    // the bases (which are 3 apart here).
    EXPECT_TRUE(BCyl::IsCylColl(V3(0, 0, 0), up, 4.0, 0.5, V3(0.9, 0, 3), up, 4.0, 0.5));
    // The first cylinder ends at z = 4 and the second starts at 5.5, so with 0.9 across the
    // segments are about 1.75 apart.
    EXPECT_FALSE(BCyl::IsCylColl(V3(0, 0, 0), up, 4.0, 0.5, V3(0.9, 0, 5.5), up, 4.0, 0.5));
    // A disc (no height) lying across a cylinder's side.
    EXPECT_TRUE(BCyl::IsCylColl(V3(1.5, 0, 2), up, 0.0, 1.0, V3(0, 0, 0), up, 4.0, 0.5));
    EXPECT_FALSE(BCyl::IsCylColl(V3(1.6, 0, 2), up, 0.0, 1.0, V3(0, 0, 0), up, 4.0, 0.5));
    // Skew segments whose closest points lie inside both, and one clamped
    // at an end.
    EXPECT_TRUE(BCyl::IsCylColl(V3(0, 0, 0), V3(1, 0, 0), 4.0, 0.5, V3(2, -2, 0.9), V3(0, 1, 0), 4.0, 0.5));
    // The first axis ends at x = 4, so the distance is 1.2 from that end; the unbounded line would
    // have met the other.
    EXPECT_FALSE(BCyl::IsCylColl(V3(0, 0, 0), V3(1, 0, 0), 4.0, 0.5, V3(5.2, -2, 0), V3(0, 1, 0), 4.0, 0.5));
}

// Random segments against boxes, thin and flat ones among them: the test
// agrees with the nearest approach of densely sampled segment points, up to
// the sampling's error.
TEST(BCyl, BoxTestIsTheSegmentsNearestApproach) {
    std::mt19937 rng(82);
    std::uniform_real_distribution<double> u(-2, 2), len(0, 3);
    const double thick[] = {0, 1e-6, 0.5, 2};
    for (int trial = 0; trial < 500; ++trial) {
        const V3 lo(u(rng), u(rng), u(rng));
        const double sx = thick[rng() % 4], sy = thick[rng() % 4], sz = thick[rng() % 4];
        const V3 hi = lo + V3(sx, sy, sz);
        const V3 base(u(rng), u(rng), u(rng));
        V3 axis(u(rng), u(rng), u(rng));
        axis.Normalize();
        const double h = len(rng);
        const int steps = 4000;
        double best = std::numeric_limits<double>::max();
        for (int k = 0; k <= steps; ++k) {
            const V3 p = base + axis * (h * k / steps);
            double d2 = 0;
            for (int c = 0; c < 3; ++c) {
                // How far the point lies outside the box on this axis, 0 when it is within; the
                // squares add up to the squared distance from the box.
                const double e = p[c] < lo[c] ? lo[c] - p[c] : (p[c] > hi[c] ? p[c] - hi[c] : 0);
                d2 += e * e;
            }
            best = std::min(best, std::sqrt(d2));
        }
        // Samples lie h / steps apart, so best is never below the true distance and exceeds it by
        // less than one step. A radius of best + slack must therefore hit, and best - 2 * slack
        // must miss.
        const double slack = h / steps + 1e-9;
        if (best > 1e-3) {
            EXPECT_TRUE(BCyl::IsBoxColl(base, axis, h, best + slack, lo, hi)) << trial;
            EXPECT_FALSE(BCyl::IsBoxColl(base, axis, h, best - 2 * slack - 1e-6, lo, hi)) << trial;
        } else {
            // Close to contact there is little room for a smaller radius, so only the hit is
            // checked.
            EXPECT_TRUE(BCyl::IsBoxColl(base, axis, h, 1e-3 + slack, lo, hi)) << trial;
        }
    }
}

TEST(BRay3Binary, ByteExactRoundTripAndTruncation) {
    MemBlock m;
    MemBlockW w(m);
    const R3 r(V3(1, 2, 3), V3(0, 0, -1));
    ASSERT_TRUE(r.Export(w));
    // Six doubles, origin before direction, with no header or padding.
    ASSERT_EQ(m.GetSize(), 48u);
    std::vector<unsigned char> bytes(48);
    MemBlockR raw(m);
    ASSERT_TRUE(raw.ReadNextRaw(bytes.data(), 48));
    const double expect[6] = {1, 2, 3, 0, 0, -1};
    EXPECT_EQ(std::memcmp(bytes.data(), expect, 48), 0);

    MemBlockR rd(m);
    R3 back;
    EXPECT_TRUE(back.Import(rd, 2025.2031));
    EXPECT_TRUE(back.IsEqual(r));

    // 40 bytes hold the origin and two of the three direction values. The import fails, yet the
    // origin has already been stored, so a failed read does not leave the ray as it was.
    MemBlock cut(bytes.data(), 40);
    MemBlockR rc(cut);
    R3 part;
    EXPECT_FALSE(part.Import(rc, 0));
    EXPECT_EQ(part.o, V3(1, 2, 3));
}

TEST(FltBox2, CellFormRoundTripAndTruncation) {
    std::unique_ptr<FltBox2> b(FltBox2::Create());
    EXPECT_STREQ(FltBox2::CellNameStat(), "FltBox2");
    EXPECT_FALSE(b->set);
    EXPECT_EQ(b->min, Vec2<float>(0, 0));
    EXPECT_EQ(b->max, Vec2<float>(0, 0));
    b->set = true;
    b->min = Vec2<float>(1.5f, -2);
    b->max = Vec2<float>(3, 4);
    MemBlock m;
    MemBlockW w(m);
    // Goes through the base class, whose Export has to reach the fields of this one.
    const Cell& asCell = *b;
    ASSERT_TRUE(asCell.Export(w));
    // One flag byte and four floats of 4 bytes, packed without the padding the fields may have in
    // memory.
    ASSERT_EQ(m.GetSize(), 17u);
    unsigned char bytes[17];
    MemBlockR raw(m);
    ASSERT_TRUE(raw.ReadNextRaw(bytes, 17));
    const float f[4] = {1.5f, -2, 3, 4};
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(std::memcmp(bytes + 1, f, 16), 0);

    MemBlockR r(m);
    FltBox2 back;
    EXPECT_TRUE(back.Import(r, 2025.2031));
    EXPECT_TRUE(back.set);
    EXPECT_EQ(back.max, Vec2<float>(3, 4));
    // 12 bytes hold the flag, min and 3 bytes of max, so the read fails after set and min are
    // already filled in.
    MemBlock cut(bytes, 12);
    MemBlockR rc(cut);
    FltBox2 part;
    EXPECT_FALSE(part.Import(rc, 0));
    EXPECT_TRUE(part.set);
    EXPECT_EQ(part.min, Vec2<float>(1.5f, -2));
    MemBlock none;
    MemBlockR rn(none);
    EXPECT_FALSE(part.Import(rn, 0));
    // A flag byte other than 0 or 1 counts as set and is kept as stored.
    bytes[0] = 5;
    MemBlock odd(bytes, 17);
    MemBlockR ro(odd);
    FltBox2 o;
    EXPECT_TRUE(o.Import(ro, 0));
    EXPECT_TRUE(o.set);
    // Holds only while set is a number type: a bool would give back 1.
    EXPECT_EQ(o.set, 5);
}

}  // namespace

}  // namespace BoxTest

// Instantiating a whole class compiles its members even where no test calls them, so an error in
// one shows up when this is built. These lines stand outside BoxTest because an unqualified
// instantiation has to be in the template's own namespace.
template class Box2<float>;
template class Box3<float>;
template class Box2<double>;
template class Box3<double>;
template class Bubble3<float>;
template class Bubble2<double>;
template class T01Bubble<float>;
template struct BRay3<float>;
template struct BRay2<float>;
