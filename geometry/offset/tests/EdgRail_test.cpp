/*
 * Checks the rail record that offsets keep for the two ends of an edge: first its state when just
 * made, then the three corner points CalcCorn derives from a right rail, a left rail and the
 * edge's segment. Rail builds inputs whose coordinates name their source, so each expected point
 * shows which field was taken. A table then runs the relation and cross-use values through one end
 * at a time.
 */
#include "geometry/offset/EdgRail.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "geometry/curve/segments/LineSegment.h"

namespace EdgRailTest {

namespace {

using V3 = Vec3<double>;

// Exact comparison works because every expected value is copied or is a midpoint of small whole
// numbers, such as (0 + 10) / 2 = 5.
void ExpectV3(const V3& a, const V3& b) {
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
    EXPECT_EQ(a.z, b.z);
}

TEST(EdgRail, MadeUnset) {
    const EdgRail r;
    // The largest double marks a point as not yet set; zero would pass for a real position.
    const double big = std::numeric_limits<double>::max();
    EXPECT_EQ(r.segI, -1);
    EXPECT_EQ(r.etp, (SurfEtp{-1, -1, -1, -1}));
    EXPECT_EQ(r.elemType, -1);
    EXPECT_EQ(r.flags, 0u);
    for (int e = 0; e < 2; ++e) {
        EXPECT_EQ(r.rel[e], -1);
        EXPECT_EQ(r.useCross[e], -1);
        EXPECT_EQ(r.pnt[e].x, big);
        EXPECT_EQ(r.foot[e].x, big);
        EXPECT_EQ(r.cross[e].x, big);
    }
    EXPECT_EQ(EdgRail::kStartSet, 2u);
    EXPECT_EQ(EdgRail::kEndSet, 4u);
}

// The right rail stands at y = 1, the left at y = -1; each end's points are
// told apart by z (point 1, cross 2, foot 3) and the left rail's by x + 10.
EdgRail Rail(double y, double dx, int rel0, int rel1, int use0, int use1) {
    EdgRail r;
    for (int e = 0; e < 2; ++e) {
        r.pnt[e] = V3(e * 4 + dx, y, 1);
        r.cross[e] = V3(e * 4 + dx, y, 2);
        r.foot[e] = V3(e * 4 + dx, 0, 3);
    }
    r.rel[0] = rel0;
    r.rel[1] = rel1;
    r.useCross[0] = use0;
    r.useCross[1] = use1;
    return r;
}

TEST(EdgRail, CornerPointsByEndRelationAndCrossUse) {
    LineSegment<double> seg;
    // Height 7 occurs in no rail point, so a control point can't be mistaken for a foot: the end
    // one and the level midpoint share x = 5.
    seg.AllocLine(V3(-1, 0, 7), V3(5, 0, 7));
    struct Case {
        const char* what;
        // Cross use has three values: 1 takes the cross point, -1 the plain point, and 0 the plain
        // point while moving the middle to the segment's control point.
        int e, rel, useR, useL;
        V3 a, b, c;
    };
    const V3 rP0(0, 1, 1), rC0(0, 1, 2), rF0(0, 0, 3);
    const V3 lP0(10, -1, 1), lC0(10, -1, 2), lF0(10, 0, 3);
    const V3 rP1(4, 1, 1), rC1(4, 1, 2), rF1(4, 0, 3);
    const V3 lP1(14, -1, 1);
    const Case cases[] = {
        {"level: midpoint of the feet", 0, 3, 1, 1, rC0, V3(5, 0, 3), lC0},
        {"behind, right uses the cross: left foot", 0, 0, 1, -1, rC0, lF0, lP0},
        {"behind, right unset: right foot", 0, 0, -1, 1, rP0, rF0, lC0},
        {"beyond, left uses the cross: right foot", 0, 1, -1, 1, rP0, rF0, lC0},
        {"beyond, left unset: left foot", 0, 1, 1, -1, rC0, lF0, lP0},
        {"unset relation acts as beyond", 0, -1, -1, -1, rP0, lF0, lP0},
        {"right declines: the first control point", 0, 3, 0, 1, rP0, V3(-1, 0, 7), lC0},
        {"left declines at the end: the last control point", 1, 3, 1, 0, rC1, V3(5, 0, 7), lP1},
        {"end level", 1, 3, -1, -1, rP1, V3(9, 0, 3), lP1},
        {"end behind", 1, 0, -1, -1, rP1, rF1, lP1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The left rail keeps relation 9 throughout, so the expected middle point must follow from
        // the right rail's relation.
        EdgRail r = Rail(1, 0, 9, 9, 9, 9);
        EdgRail l = Rail(-1, 10, 9, 9, 9, 9);
        r.rel[c.e] = c.rel;
        r.useCross[c.e] = c.useR;
        l.useCross[c.e] = c.useL;
        // The other end's values must not matter.
        r.rel[1 - c.e] = 0;
        r.useCross[1 - c.e] = 1;
        // Were this end read by mistake, its 0 would put the middle on a control point.
        l.useCross[1 - c.e] = 0;
        V3 a, b, cc;
        EdgRail::CalcCorn(a, b, cc, r, l, seg, c.e);
        ExpectV3(a, c.a);
        ExpectV3(b, c.b);
        ExpectV3(cc, c.c);
    }
}

}  // namespace

}  // namespace EdgRailTest
