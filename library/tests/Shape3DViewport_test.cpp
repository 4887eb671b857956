// The viewport preview of 3-D shapes through their placement: an opening's
// faces, a fence's axis and pattern seen from the top, the rigid intervals
// beside their axes, and nothing for an empty shape.

#include <gtest/gtest.h>

#include <cmath>

#include "geometry/volumes/tests/CutEdgLegTestUtil.h"
#include "library/Shape3D.h"
#include "tools/framework/RecordVpt.h"

namespace Shape3DViewportTest {

using V = Vec3<double>;

// A shape of kind with one unit box of faces.
struct Boxed : Shape3D {
    Boxed(int kind, int v) : Shape3D(nullptr, kind) {
        celtest::AddBox(polys, V(0, 0, 0), V(1, 1, 1));
        variant = v;
    }
};

// The placement: 2 along x, 1 along y, 3 along z from (1, 0, 0).
const CSys<double> kPlace(V(2, 0, 0), V(0, 1, 0), V(0, 0, 3), V(1, 0, 0));

int CountCol(const RecordVpt& vpt, e_VptPrim kind, int col) {
    int n = 0;
    for (const VptPrim& p : vpt.prims)
        n += p.kind == kind && p.col == col;
    return n;
}

TEST(Shape3DViewport, AnOpeningShowsItsFrontAndWithAFrontBackWallItsBack) {
    for (int variant : {0, 1}) {
        Boxed s(3, variant);
        for (const V& p : {V(0, 0, 0), V(1, 0, 0), V(1, 1, 0), V(0, 1, 0), V(0, 0, 0)})
            s.outline.Add(p, 5);
        RecordVpt vpt;
        s.drawShapeViewport(vpt, kPlace);
        EXPECT_EQ(CountCol(vpt, e_VptPrim::Line, 7), 4) << "the outline";
        EXPECT_EQ(CountCol(vpt, e_VptPrim::Line, 4), variant == 1 ? 8 : 4);
        // Every corner of the faces lies on the placement's box, the back
        // one a K behind.
        for (const VptPrim& p : vpt.prims)
            if (p.kind == e_VptPrim::Line && p.col == 4)
                for (const V& q : {p.a, p.b}) {
                    EXPECT_TRUE(q.z == 0 || q.z == -3) << q.z;
                    EXPECT_TRUE(q.x == 1 || q.x == 3) << q.x;
                }
    }
}

TEST(Shape3DViewport, AFenceSeenFromTheTopShowsItsPatternLines) {
    Boxed s(5, 0);
    s.patternRange = Range<double>(0.25, 0.75);
    // The front view looks along the world z axis, the placement's K.
    RecordVpt top;
    CSys<double> front;
    front.AllocRCSysInLeft(e_PAxis(2));
    top.SetView(2, 1, front);
    s.drawShapeViewport(top, kPlace);
    ASSERT_EQ(CountCol(top, e_VptPrim::Line, 7), 2);
    double xs[2];
    int k = 0;
    for (const VptPrim& p : top.prims)
        if (p.kind == e_VptPrim::Line && p.col == 7) {
            EXPECT_DOUBLE_EQ(p.a.x, p.b.x) << "along J";
            xs[k++] = p.a.x;
        }
    EXPECT_DOUBLE_EQ(xs[0], 1.5);
    EXPECT_DOUBLE_EQ(xs[1], 2.5);
    // From the side no pattern is drawn.
    RecordVpt side;
    CSys<double> above;
    above.AllocRCSysInLeft(e_PAxis(1));
    side.SetView(1, 1, above);
    s.drawShapeViewport(side, kPlace);
    EXPECT_EQ(CountCol(side, e_VptPrim::Line, 7), 0);
    EXPECT_GT(side.prims.size(), 0u) << "the axis";
}

TEST(Shape3DViewport, IntervalsSitTenPixelsBesideTheirAxis) {
    Boxed s(9, 0);
    s.srcPivots[0].Add(Range<double>(0.25, 0.5), 1);
    s.srcPivots[2].Add(Range<double>(0, 1), 1);
    RecordVpt vpt;  // one unit a pixel
    s.drawShapeViewport(vpt, kPlace);
    ASSERT_EQ(CountCol(vpt, e_VptPrim::Pnt, 3), 4);
    ASSERT_EQ(CountCol(vpt, e_VptPrim::Line, 3), 2);
    for (const VptPrim& p : vpt.prims)
        if (p.kind == e_VptPrim::Line && p.col == 3) {
            if (p.a.z == p.b.z) {  // along X, moved against J
                EXPECT_DOUBLE_EQ(p.a.x, 1.5);
                EXPECT_DOUBLE_EQ(p.b.x, 2);
                EXPECT_DOUBLE_EQ(p.a.y, -10);
            } else {  // along Z, moved against I + J
                EXPECT_DOUBLE_EQ(p.b.z, 3);
                // I + J = (2, 1, 0) of length sqrt(5).
                EXPECT_NEAR(p.a.x, 1 - 20 / std::sqrt(5.0), 1e-12);
                EXPECT_NEAR(p.a.y, -10 / std::sqrt(5.0), 1e-12);
            }
        }
}

TEST(Shape3DViewport, AnEmptyShapeDrawsNothing) {
    Shape3D s(nullptr, 3);
    s.outline.Add(V(), 1);
    s.outline.Add(V(1, 0, 0), 1);
    RecordVpt vpt;
    s.drawShapeViewport(vpt, kPlace);
    EXPECT_TRUE(vpt.prims.empty());
}

}  // namespace Shape3DViewportTest
