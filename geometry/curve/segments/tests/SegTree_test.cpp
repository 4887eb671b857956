// Chord intersections, the ray-to-sphere fraction, growing spheres, and the
// chord pieces and bounding tree of segments.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

#include "geometry/base/LineCut.h"
#include "geometry/curve/segments/BSplineSegment.h"
#include "geometry/curve/segments/NurbsSegment.h"
#include "geometry/curve/segments/SegQuery.h"
#include "geometry/curve/segments/SegTree.h"

namespace SegTreeTest {

namespace {

using V3 = Vec3<double>;

TEST(IntersectLinesFnc, Cases) {
    struct Case {
        const char* name;
        V3 a0, a1, b0, b1;
        double thresh;
        e_PAxis axis;
        bool ok;
        double sA, sB;
    };
    const double big = std::numeric_limits<double>::max();
    const Case cases[] = {
        {"cross in space", V3(0, 0, 0), V3(4, 0, 0), V3(1, -1, 0), V3(1, 3, 0), 1e-9, e_PAxis_Persp, true,
         0.25, 0.25},
        {"skew beyond thresh", V3(0, 0, 0), V3(4, 0, 0), V3(1, -1, 1), V3(1, 3, 1), 0.5, e_PAxis_Persp, false,
         0, 0},
        {"skew within thresh", V3(0, 0, 0), V3(40, 0, 0), V3(10, -10, 1), V3(10, 30, 1), 1.5, e_PAxis_Persp,
         true, 0.25, 0.25},
        {"parallel", V3(0, 0, 0), V3(4, 0, 0), V3(0, 1, 0), V3(4, 1, 0), 5.0, e_PAxis_Persp, false, 0, 0},
        {"past the end", V3(0, 0, 0), V3(1, 0, 0), V3(2, -1, 0), V3(2, 1, 0), 1e-9, e_PAxis_Persp, false, 0,
         0},
        // The front view sees x and y: the height apart plays no part.
        {"view ignores z", V3(0, 0, 0), V3(4, 0, 0), V3(1, -1, 9), V3(1, 3, 9), 1e-9, e_PAxis_Front, true,
         0.25, 0.25},
        {"parallel in view", V3(0, 0, 0), V3(4, 0, 0), V3(0, 1, 5), V3(4, 1, -5), 1e-9, e_PAxis_Front, false,
         0, 0},
        // Near an end: snapped onto it.
        {"snap to 1", V3(0, 0, 0), V3(10, 0, 0), V3(10.001, -1, 0), V3(10.001, 1, 0), 0.01, e_PAxis_Persp,
         true, 1.0, 0.5},
        // A tolerance larger than the chord snaps a fraction near 0 to 0,
        // and then on to 1.
        {"snap 0 then 1", V3(0, 0, 0), V3(0.1, 0, 0), V3(0.001, -1, 0), V3(0.001, 1, 0), 0.2, e_PAxis_Persp,
         true, 1.0, 0.5},
    };
    for (const Case& c : cases) {
        double sA = big, sB = big;
        EXPECT_EQ(IntersectLinesFnc(sA, sB, c.a0, c.a1, c.b0, c.b1, c.thresh, c.axis), c.ok) << c.name;
        if (c.ok) {
            EXPECT_NEAR(sA, c.sA, 1e-12) << c.name;
            EXPECT_NEAR(sB, c.sB, 1e-12) << c.name;
        }
    }
}

TEST(IntersectRayBubbleMinTFnc, FractionOfTheChord) {
    const V3 c(10, 0, 0);
    EXPECT_NEAR(IntersectRayBubbleMinTFnc(c, 2.0, V3(), V3(20, 0, 0)), 0.4, 1e-15);
    // Pointing away: the far side of the sphere.
    EXPECT_NEAR(IntersectRayBubbleMinTFnc(c, 2.0, V3(), V3(-20, 0, 0)), 0.6, 1e-15);
    // From the centre: the radius.
    EXPECT_NEAR(IntersectRayBubbleMinTFnc(c, 2.0, c, V3(0, 4, 0)), 0.5, 1e-15);
}

TEST(Add2BubbledFnc, GrowsToEnclose) {
    struct Case {
        V3 c;
        double r;
        V3 p;
        double pr;
        V3 wantC;
        double wantR;
    };
    const Case cases[] = {
        {V3(0, 0, 0), 5, V3(1, 0, 0), 1, V3(0, 0, 0), 5},  // already inside: unchanged
        {V3(1, 0, 0), 1, V3(0, 0, 0), 5, V3(0, 0, 0), 5},  // inside the other: takes it
        {V3(0, 0, 0), 1, V3(4, 0, 0), 1, V3(2, 0, 0), 3},  // both ends covered
        {V3(0, 0, 0), 0, V3(0, 0, 6), 0, V3(0, 0, 3), 3},  // two points
    };
    for (const Case& k : cases) {
        V3 c = k.c;
        double r = k.r, r2 = k.r * k.r;
        Add2BubbledFnc(c, r, r2, k.p, k.pr);
        EXPECT_LT(c.Dist(k.wantC), 1e-15);
        EXPECT_DOUBLE_EQ(r, k.wantR);
        EXPECT_DOUBLE_EQ(r2, k.wantR * k.wantR);
    }
}

BSplineSegment<double>* Wave() {
    auto* s = new BSplineSegment<double>;
    s->AllocP(9);
    for (int i = 0; i < 9; ++i)
        s->PM(i).AllocCp(V3(i, 3 * std::sin(1.3 * i), std::cos(0.7 * i)));
    s->AllocDefKnot(false);
    s->RefreshBox();
    return s;
}

TEST(IterLine, PiecesCoverTheRangeAndTurnLessThanAQuarterOfAHalfTurn) {
    std::unique_ptr<BSplineSegment<double>> s(Wave());
    using L = IterLine<double, BaseSeg<double>>;
    DynamicArray<L> lines;
    L::Alloc(lines, *s);
    // At least two pieces per span of a three-point segment.
    ASSERT_GE(lines.Count(), 2 * (s->Knot().Count() - 7));
    EXPECT_EQ(lines[0].tRange.low, s->StartT());
    EXPECT_EQ(lines[lines.Count() - 1].tRange.high, s->EndT());
    for (int i = 0; i < lines.Count(); ++i) {
        const L& l = lines[i];
        EXPECT_LT(l.tRange.low, l.tRange.high);
        if (i > 0) {
            EXPECT_EQ(l.tRange.low, lines[i - 1].tRange.high);
        }
        BRay3<double> a, b;
        s->CalcTan(a, l.tRange.low);
        s->CalcTan(b, l.tRange.high);
        EXPECT_EQ(l.startRay.o, a.o);
        EXPECT_EQ(l.endRay.d, b.d);
        EXPECT_LT(std::acos(std::min(1.0, a.d.Dot(b.d))), M_PI / 4);
        EXPECT_EQ(l.bubble.cent, (a.o + b.o) * 0.5);
        EXPECT_NEAR(l.bubble.rad, a.o.Dist(b.o) / 2, 1e-15);
    }
}

TEST(IterLine, LineAndSingularSegments) {
    using L = IterLine<double, BaseSeg<double>>;
    // Two points: one piece per span.
    BSplineSegment<double> two;
    two.AllocLine(V3(0, 0, 0), V3(3, 0, 0));
    DynamicArray<L> lines;
    L::Alloc(lines, two);
    ASSERT_EQ(lines.Count(), 1);
    EXPECT_EQ(lines[0].bubble.rad, 1.5);

    // Every reference on one model point: one piece of radius 0.
    BSplineSegment<double> one;
    one.AllocP(4);
    for (int i = 0; i < 4; ++i)
        one.PM(i).AllocCpPnt(V3(1, 2, 3), 7);
    one.AllocDefKnot(false);
    one.RefreshBox();
    DynamicArray<L> single;
    L::Alloc(single, one);
    ASSERT_EQ(single.Count(), 1);
    EXPECT_EQ(single[0].bubble.rad, 0.0);
    EXPECT_EQ(single[0].bubble.cent, V3(1, 2, 3));
    EXPECT_EQ(single[0].startRay.d, V3());
    EXPECT_EQ(single[0].tRange.low, one.StartT());
    EXPECT_EQ(single[0].tRange.high, one.EndT());
}

TEST(IterLine, ACornerEndsTheHalving) {
    // A double inner knot of a quadratic: the tangent jumps by a right angle
    // at t = 0.5. The halving stops when the range cannot be halved.
    BSplineSegment<double> s;
    s.AllocP(5);
    const V3 P[5] = {V3(0, 0, 0), V3(1, 0, 0), V3(2, 0, 0), V3(2, 1, 0), V3(2, 2, 0)};
    for (int i = 0; i < 5; ++i)
        s.PM(i).AllocCp(P[i]);
    BKnot<double>& k = s.knot;
    for (double v : {0.0, 0.0, 0.0, 0.5, 0.5, 1.0, 1.0, 1.0})
        k.Add(v, 8);
    k.p = 2;
    s.RefreshBox();
    using L = IterLine<double, BaseSeg<double>>;
    DynamicArray<L> lines;
    L::Alloc(lines, s);
    ASSERT_GT(lines.Count(), 0);
    EXPECT_LT(lines.Count(), 200);
    EXPECT_EQ(lines[lines.Count() - 1].tRange.high, 1.0);
}

TEST(SegTree, TreeHoldsEveryPieceWithinItsSpheres) {
    std::unique_ptr<BSplineSegment<double>> s(Wave());
    const auto& tree = s->TreeDefer();
    EXPECT_EQ(&tree, &s->TreeDefer());
    const int n = tree.lines.Count();
    ASSERT_GT(n, 1);
    // Every node's sphere holds the spheres of the pieces below it; leaves
    // come in piece order.
    int next = 0;
    std::function<void(const SegBBtree<double>&, int&, int&)> walk = [&](const SegBBtree<double>& node,
                                                                         int& lo, int& hi) {
        if (node.index >= 0) {
            EXPECT_EQ(node.index, next++);
            lo = hi = node.index;
        } else {
            ASSERT_EQ(node.children.Count(), 2);
            int l0, h0, l1, h1;
            walk(*node.children[0], l0, h0);
            walk(*node.children[1], l1, h1);
            lo = l0;
            hi = h1;
        }
        for (int i = lo; i <= hi; ++i) {
            const auto& b = tree.lines[i].bubble;
            EXPECT_LE(node.bubble.cent.Dist(b.cent) + b.rad, node.bubble.rad * (1 + 1e-12) + 1e-12);
        }
        EXPECT_EQ(node.box.min, node.bubble.cent - V3(node.bubble.rad, node.bubble.rad, node.bubble.rad));
    };
    int lo, hi;
    walk(tree.tree, lo, hi);
    EXPECT_EQ(next, n);
    // Each piece meets itself and its neighbours in the tree's own overlap.
    DynamicArray<Vec2<int>> pairs;
    tree.tree.CalcBubTreeOverlap(pairs, tree.tree, 16, 0.0);
    for (int i = 0; i < n; ++i) {
        bool self = false, nextOne = i + 1 == n;
        for (int j = 0; j < pairs.Count(); ++j) {
            self = self || (pairs[j].x == i && pairs[j].y == i);
            nextOne = nextOne || (pairs[j].x == i && pairs[j].y == i + 1);
        }
        EXPECT_TRUE(self) << i;
        EXPECT_TRUE(nextOne) << i;
    }
}

TEST(SegTree, RebuiltAfterAnEditAndNotShared) {
    std::unique_ptr<BSplineSegment<double>> s(Wave());
    const V3 before = s->TreeDefer().tree.bubble.cent;
    std::unique_ptr<BaseSeg<double>> copy(s->Clone());
    s->ChangeCp(8, V3(30, 0, 0));
    s->RefreshBox();
    EXPECT_GT(s->TreeDefer().tree.bubble.cent.x, before.x + 1);
    // The copy keeps its own shape.
    EXPECT_EQ(copy->TreeDefer().tree.bubble.cent, before);
    // A float segment builds its tree too.
    BSplineSegment<float> f;
    f.AllocLine(Vec3<float>(0, 0, 0), Vec3<float>(2, 0, 0));
    EXPECT_EQ(f.TreeDefer().lines.Count(), 1);
}

}  // namespace

}  // namespace SegTreeTest
