// 3-D shapes made from scene polygons: the sub-type by selection, the size,
// outline and origin by library kind, fence patterns, intervals and
// reference points taken into the unit box; merged marked intervals.

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "geometry/volumes/tests/CutEdgLegTestUtil.h"
#include "library/Shape3D.h"
#include "library/Shape3dSettings.h"
#include "library/tests/LibHostFake.h"
#include "objects/gobj/GObj.h"
#include "objects/gobj/GObjGeom.h"

namespace Shape3DCreateTest {

using V = Vec3<double>;

// A scene to build shapes from. elems is declared before obj because members are initialised in
// declaration order and obj is constructed from elems; swapping the two would hand obj an
// unconstructed object.
struct Scene {
    ShapeElements elems;
    GObj obj{elems};
    Polys& polys() { return obj.GeomM()->polys; }
    void Box(const V& lo, const V& hi) { celtest::AddBox(polys(), lo, hi); }
};

// Unit axes along the world's own, so the sizes and frames expected below can be read straight off
// the box corners.
CSys<double> World() {
    CSys<double> c;
    c.I = V(1, 0, 0);
    c.J = V(0, 1, 0);
    c.K = V(0, 0, 1);
    return c;
}

TEST(Shape3DCreate, SelectionGivesTheSubTypeAndWalksTheVolumes) {
    struct Case {
        int boxes;
        bool open;
        int selection;
        int sub;
    };
    // Selection 1 classifies what the scene holds: one closed box, several, or a lone open square.
    // Selection 2 gives the open sub-type even though both boxes are closed, so the last row
    // differs from the second by selection alone.
    const Case cases[] = {
        {1, false, 1, Shape3D::kSubVolume},
        {2, false, 1, Shape3D::kSubVolumes},
        {0, true, 1, Shape3D::kSubOpen},
        {2, false, 2, Shape3D::kSubOpen},
    };
    for (const Case& c : cases) {
        Scene s;
        // Boxes one unit wide at a step of three leave gaps of two, so they share no points or
        // faces and count as separate volumes.
        for (int i = 0; i < c.boxes; ++i)
            s.Box(V(3 * i, 0, 0), V(3 * i + 1, 1, 1));
        if (c.open)
            celtest::AddSquare(s.polys());
        Shape3D shape(nullptr, 2);
        CSys<double> out;
        ASSERT_TRUE(shape.CreateFromScene("", &s.obj, nullptr, c.selection, -1, out, World(), {}, false));
        EXPECT_EQ(shape.subType, c.sub) << c.boxes << " " << c.selection;
    }

    // Selection 0 with counter 5 over three volumes takes volume 2, counts on.
    Scene s;
    // The boxes span 0..1, 3..5 and 6..9 in x, each one longer than the last, so dim.x alone tells
    // which was taken. Counter 5 wraps over three volumes: 5 mod 3 = 2, the one of length 3.
    for (int i = 0; i < 3; ++i)
        s.Box(V(3 * i, 0, 0), V(3 * i + 1 + i, 1, 1));
    Shape3D shape(nullptr, 2);
    CSys<double> out;
    int counter = 5;
    ASSERT_TRUE(shape.CreateFromScene("", &s.obj, &counter, 0, -1, out, World(), {}, false));
    EXPECT_EQ(counter, 6);
    EXPECT_EQ(shape.subType, Shape3D::kSubVolume);
    EXPECT_DOUBLE_EQ(shape.dim.x, 3) << "the third box is 3 long";
}

TEST(Shape3DCreate, ABoxGivesItsSizeTheUnitCubeAndAFlatOutline) {
    Scene s;
    s.Box(V(1, 2, 3), V(3, 3, 6));
    Shape3D shape(nullptr, 2);
    CSys<double> out;
    ASSERT_TRUE(shape.CreateFromScene("root", &s.obj, nullptr, 1, -1, out, World(), {}, false));
    EXPECT_TRUE(shape.valid);
    EXPECT_EQ(shape.dim, V(2, 1, 3));
    EXPECT_STREQ(shape.root.GetString(), "root");
    for (int i = 0; i < shape.polys.pnts.Count(); ++i) {
        const V& p = shape.polys.pnts[i].pos;
        // The points have been shifted and divided by the size, so rounding may leave them a hair
        // outside 0..1.
        EXPECT_TRUE(p.x >= -1e-12 && p.x <= 1 + 1e-12 && p.y >= -1e-12 && p.y <= 1 + 1e-12 && p.z >= -1e-12 &&
                    p.z <= 1 + 1e-12);
    }
    EXPECT_EQ(shape.polys.pols.Count(), 6);
    ASSERT_EQ(shape.outline.Count(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(shape.outline[i].z, 0);
    // The out frame maps the unit box back onto the box.
    EXPECT_EQ(out.O, V(1, 2, 3));
    // The axes of the out frame carry the size as their length instead of being unit vectors. Unit
    // point (1, 1, 1) thus lands on (1, 2, 3) + (2, 1, 3) = (3, 3, 6), the far corner of the box.
    EXPECT_EQ(out.I, V(2, 0, 0));
    EXPECT_EQ(out.K, V(0, 0, 3));
}

TEST(Shape3DCreate, AWindowStandsBelowItsBase) {
    Scene s;
    s.Box(V(0, 0, 0.7), V(1, 1, 2.1));
    Shape3dSettings set;
    set.baseSet = true;
    // The base is level with the box's top, so the origin goes to z 2.1 and not to the box's
    // bottom at 0.7.
    set.base[0] = set.base[1] = 2.1;
    Shape3D shape(nullptr, 3);
    CSys<double> out;
    ASSERT_TRUE(shape.CreateFromScene("", &s.obj, nullptr, 1, 0, out, World(), set, false));
    EXPECT_DOUBLE_EQ(out.O.z, 2.1);
    double lo = 1e9, hi = -1e9;
    for (int i = 0; i < shape.polys.pnts.Count(); ++i) {
        lo = std::min(lo, shape.polys.pnts[i].pos.z);
        hi = std::max(hi, shape.polys.pnts[i].pos.z);
    }
    // Heights are measured from the base and divided by the box's height of 1.4: (0.7 - 2.1) / 1.4
    // = -1 at the bottom and 0 at the top.
    EXPECT_NEAR(lo, -1, 1e-12);
    EXPECT_NEAR(hi, 0, 1e-12);
}

TEST(Shape3DCreate, FencePatternsBecomeFractionsOfTheirStartAndEnd) {
    // The second pair gives the pattern's ends in reverse; both orders must yield the same low and
    // high, 1 / 4 and 3 / 4 of the stretch from 0 to 4.
    for (const auto& [a, b] : {std::pair{1.0, 3.0}, std::pair{3.0, 1.0}}) {
        Scene s;
        s.Box(V(0, 0, 0), V(4, 0.1, 1));
        Shape3dSettings set;
        set.startEndSet = true;
        set.startEnd[0] = 0;
        set.startEnd[1] = 4;
        set.patternSet = true;
        set.pattern[0] = a;
        set.pattern[1] = b;
        Shape3D shape(nullptr, 5);
        CSys<double> out;
        ASSERT_TRUE(shape.CreateFromScene("", &s.obj, nullptr, 1, -1, out, World(), set, false));
        EXPECT_DOUBLE_EQ(shape.patternRange.low, 0.25);
        EXPECT_DOUBLE_EQ(shape.patternRange.high, 0.75);
        EXPECT_EQ(shape.outline.Count(), 0);
        EXPECT_DOUBLE_EQ(out.O.z, 0.5) << "half its height";
    }
}

TEST(Shape3DCreate, IntervalsAndReferencePointsAreNormalised) {
    Scene s;
    s.Box(V(0, 0, 0), V(2, 1, 4));
    Shape3dSettings set;
    // Each interval is divided by the box's length on its own axis: 0.2 / 2 = 0.1 on x, and 1 / 4
    // = 0.25 on z.
    set.AddInterval(0, 0, 0.2);
    set.AddInterval(2, 1, 2);
    set.pivots.Add(V(1, 0.5, 1.0), 2);
    set.pivots.Add(V(1, 0.5, 1.5), 2);
    Shape3D shape(nullptr, 8);
    CSys<double> out;
    ASSERT_TRUE(shape.CreateFromScene("", &s.obj, nullptr, 1, -1, out, World(), set, false));
    ASSERT_EQ(shape.srcPivots[0].Count(), 1);
    EXPECT_DOUBLE_EQ(shape.srcPivots[0][0].high, 0.1);
    ASSERT_EQ(shape.srcPivots[2].Count(), 1);
    EXPECT_DOUBLE_EQ(shape.srcPivots[2][0].low, 0.25);
    ASSERT_EQ(shape.refPoints.Count(), 2);
    EXPECT_DOUBLE_EQ(shape.refPoints[0].z, 0);
    // In z the reference points count from the first one's height, 1.0, so they give 0 and 0.5 /
    // 4; counted from the box's bottom they would be 0.25 and 0.375. In x the value is the plain
    // fraction of the box, 1 / 2.
    EXPECT_DOUBLE_EQ(shape.refPoints[1].z, 0.5 / 4);
    EXPECT_DOUBLE_EQ(shape.refPoints[0].x, 0.5);
}

TEST(Shape3DCreate, NothingOrTheWrongKindIsRefused) {
    libfix::FakeHost host;
    host.Install();
    Scene empty;
    Shape3D shape(nullptr, 2);
    CSys<double> out;
    // The last argument asks for the message; the null object below is refused with it off, so the
    // error count stays at one.
    EXPECT_FALSE(shape.CreateFromScene("", &empty.obj, nullptr, 1, -1, out, World(), {}, true));
    ASSERT_EQ(host.errors.size(), 1u);
    EXPECT_EQ(host.errors[0], "No polygons in scene!");
    EXPECT_FALSE(shape.CreateFromScene("", nullptr, nullptr, 1, -1, out, World(), {}, false));
    EXPECT_EQ(host.errors.size(), 1u) << "told only when asked";
    Scene s;
    s.Box(V(0, 0, 0), V(1, 1, 1));
    // The box is a valid source, so the refusal here comes from the kind alone, and the shape must
    // stay invalid.
    for (int kind : {0, 1, 10}) {
        Shape3D other(nullptr, kind);
        EXPECT_FALSE(other.CreateFromScene("", &s.obj, nullptr, 1, -1, out, World(), {}, false)) << kind;
        EXPECT_FALSE(other.valid);
    }
    host.Remove();
}

TEST(Shape3dSettings, MarkedIntervalsMergeAndStaySorted) {
    Shape3dSettings set;
    set.AddInterval(1, 0, 1);
    // The ends come reversed and are put in order as 1..2, which only touches 0..1; a shared end
    // is enough to merge them into 0..2.
    set.AddInterval(1, 2, 1);
    ASSERT_EQ(set.intervals[1].Count(), 1);
    EXPECT_EQ(set.intervals[1][0], Range<double>(0, 2));
    set.AddInterval(1, 5, 6);
    // Added last but lying between 0..2 and 5..6, it must be inserted in the middle, not appended.
    set.AddInterval(1, 3, 4);
    ASSERT_EQ(set.intervals[1].Count(), 3);
    EXPECT_EQ(set.intervals[1][1], Range<double>(3, 4));
    // This one overlaps the first interval, covers the second and reaches into the third, so a
    // single call has to join all of them: the lowest start 0 and the highest end 6 remain.
    set.AddInterval(1, 1.5, 5.5);
    ASSERT_EQ(set.intervals[1].Count(), 1);
    EXPECT_EQ(set.intervals[1][0], Range<double>(0, 6));
    set.AddInterval(3, 0, 1);
    // An infinite end drops the whole interval instead of being clamped, so axis 0 stays empty.
    set.AddInterval(0, 0, std::numeric_limits<double>::infinity());
    EXPECT_EQ(set.intervals[0].Count(), 0) << "no axis 3, nothing not finite";
}

}  // namespace Shape3DCreateTest
