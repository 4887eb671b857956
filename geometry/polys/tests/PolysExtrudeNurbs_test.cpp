// Surfaces given a thickness into another set: offset copies and walls,
// the sources closing the volume by mode, turned by the thickness's sign.

#include <gtest/gtest.h>

#include "geometry/base/Remap.h"
#include "geometry/mesh/tests/MeshTestUtil.h"
#include "geometry/polys/Polys.h"

namespace PolysExtrudeNurbsTest {
using meshtest::Ints;
using meshtest::NoElems;
using V = Vec3<double>;

namespace {

// One flat 2 x 2 square surface (normal n0) over its face.
void Square(Polys& s, V& n0) {
    for (const V& p : {V(0, 0, 0), V(2, 0, 0), V(2, 2, 0), V(0, 2, 0)})
        s.pnts.AddPoint(p, 8);
    ASSERT_TRUE(s.AddPol(Ints({0, 1, 2, 3}), 4));
    s.PolysToFSurf(nullptr);
    ASSERT_EQ(s.surfs.Count(), 1);
    s.surfs[0]->SetElemSketchMat(1, 2, 3);
    ASSERT_TRUE(s.surfs[0]->CalcNorm(n0));
}

// The square as a source set s, an empty target t and the remap from s to t.
struct SquareSets {
    Polys s;
    V n0;
    const bool made = (Square(s, n0), true);  // before the remap sizes itself to s
    Polys t;
    Remap<double> rm{t.pnts, s.pnts, e_RemapMode_Leg};

    explicit SquareSets(NoElems& elems) : s(elems), t(elems) {}
};

V Norm(const Surf& s) {
    V n;
    EXPECT_TRUE(s.CalcNorm(n));
    return n;
}

}  // namespace

TEST(PolysExtrudeNurbs, ModesGiveWallsTopAndBase) {
    NoElems elems;
    struct Case {
        e_ThicknessMode mode;
        int count;
    };
    for (const Case& c : {Case{e_ThicknessMode_IfClosed, 6}, Case{e_ThicknessMode_Always, 6},
                          Case{e_ThicknessMode_Never, 5}, Case{e_ThicknessMode(7), 5}}) {
        SCOPED_TRACE(c.mode);
        SquareSets x(elems);
        Polys &s = x.s, &t = x.t;
        Remap<double>& rm = x.rm;
        DynamicArray<int> list;
        s.ExtrudeNurbs(t, rm, list, c.mode, 1.5);
        EXPECT_EQ(meshtest::Vec(list), std::vector<int>({0}));
        ASSERT_EQ(t.surfs.Count(), c.count);
        // The source set is left as it was.
        EXPECT_EQ(s.surfs.Count(), 1);
        EXPECT_EQ(s.pnts.Count(), 4);
        Box3<double> box;
        t.CalcBox(box);
        EXPECT_NEAR(box.min.z, 0, 1e-12);
        EXPECT_NEAR(box.max.z, 1.5, 1e-12);
    }
}

TEST(PolysExtrudeNurbs, SignOfTheThicknessTurnsSidesOrBase) {
    NoElems elems;
    for (double d : {1.0, -1.0}) {
        SCOPED_TRACE(d);
        SquareSets x(elems);
        Polys &s = x.s, &t = x.t;
        Remap<double>& rm = x.rm;
        DynamicArray<int> list = Ints({0});
        s.ExtrudeNurbs(t, rm, list, e_ThicknessMode_Always, d);
        ASSERT_EQ(t.surfs.Count(), 6);
        // The offset copy comes first, the base copy last.
        const Surf& top = *t.surfs[0];
        const Surf& base = *t.surfs[5];
        EXPECT_NEAR(top.Box().min.z, d, 1e-12);
        EXPECT_NEAR(base.Box().max.z, 0, 1e-12);
        EXPECT_EQ(base.mat, 3);
        if (d > 0) {
            EXPECT_GT(Norm(top).Dot(x.n0), 0.99);
            EXPECT_LT(Norm(base).Dot(x.n0), -0.99);
        } else {
            EXPECT_LT(Norm(top).Dot(x.n0), -0.99);
            EXPECT_GT(Norm(base).Dot(x.n0), 0.99);
        }
    }
}

TEST(PolysExtrudeNurbs, TinyThicknessDoesNothing) {
    NoElems elems;
    SquareSets x(elems);
    Polys &s = x.s, &t = x.t;
    Remap<double>& rm = x.rm;
    DynamicArray<int> list;
    s.ExtrudeNurbs(t, rm, list, e_ThicknessMode_Always, 5e-11);
    s.ExtrudeNurbs(t, rm, list, e_ThicknessMode_Always, -5e-11);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(t.surfs.Count(), 0);
    EXPECT_EQ(t.pnts.Count(), 0);
}

}  // namespace PolysExtrudeNurbsTest
