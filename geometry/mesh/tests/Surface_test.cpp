/*
 * Checks what the surface base classes work out from a few simple virtual answers. TestTri
 * supplies corners, a +z normal and edge tangents, and the tests call functions on it for lengths,
 * perpendiculars, validity and a projection frame. The last test puts two such faces into a Nurbs
 * model and asks for the angle across their common edge. Faces keep a pointer to their point
 * table, so the table has to outlive them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "geometry/mesh/nurbs/Nurbs.h"
#include "geometry/mesh/Surface.h"
#include "geometry/mesh/tests/TestFace.h"

namespace SurfaceTest {

namespace {

// A flat face of straight edges in the z = 0 plane, normal +z.
class TestTri : public TestFlatFaceT<LinearSurface<double>> {
public:
    using TestFlatFaceT::TestFlatFaceT;
    int flips = 0;

    // The copied face still points at the source's table, so points is redirected. Corner
    // positions are carried over, not looked up again in the new table.
    TestTri* Clone(Points<double>& table) const override {
        auto* f = new TestTri(*this);
        f->points = &table;
        return f;
    }
    // Counts the call and nothing more: the corner order and the +z normal stay as they are.
    void FlipNorm() override { ++flips; }
    bool CalcEdgIsoTan(BRay3<double>& ray, const PntTopo& t) const override {
        // The modulus wraps the last edge back to the first corner: with four corners, edge 3 runs
        // from corner 3 to corner 0. It needs at least one corner.
        ray.AlocEdgeTan(cor[t.edge % N()].pos, cor[(t.edge + 1) % N()].pos,
                        t.pnt == 0 ? e_TanPos_Start : e_TanPos_End);
        return true;
    }
};

// Sides are 3 along x and 4 along y, so a length tells which direction was measured.
Points<double> Square() {
    Points<double> t;
    for (auto p :
         {Vec3<double>(0, 0, 0), Vec3<double>(3, 0, 0), Vec3<double>(3, 4, 0), Vec3<double>(0, 4, 0)})
        t.AddPoint(p, 4);
    return t;
}

}  // namespace

TEST(LinearSurface, EdgeLengthsAreCornerDistances) {
    Points<double> t = Square();
    TestTri f(t, {0, 1, 2, 3});
    EXPECT_DOUBLE_EQ(f.CalcEdgLength(EdgTopo{0, 0, 0}), 3.0);
    EXPECT_DOUBLE_EQ(f.CalcEdgIsoLength(EdgTopo{0, 0, 1}), 4.0);
    EXPECT_TRUE(f.IsLinear());
    EXPECT_FALSE(f.IsEdgKnot(EdgTopo{0, 0, 0}));
}

TEST(Surface, OutwardPerpendicularFollowsTheOrientation) {
    Points<double> t = Square();
    TestTri f(t, {0, 1, 2, 3});
    BRay3<double> r;
    // Edge 0 runs along +x with the normal +z: the host-convention cross
    // product of tangent and normal (anticlockwise) is +y, the reverse order
    // (clockwise) -y; inwards is the opposite.
    const struct {
        int orient;
        double y;
    } rows[] = {{1, 1.0}, {0, -1.0}};
    for (const auto& row : rows) {
        f.orient = row.orient;
        ASSERT_TRUE(f.CalcEdgIsoPerpOut(r, PntTopo{0, 0, 0, 0}));
        EXPECT_EQ(r.o.x, 0.0);
        EXPECT_NEAR(r.d.y, row.y, 1e-12) << row.orient;
        ASSERT_TRUE(f.CalcEdgMidPerpIn(r, EdgTopo{0, 0, 0}));
        EXPECT_NEAR(r.d.y, -row.y, 1e-12) << row.orient;
        // The midpoint version starts at (0 + 3) / 2 = 1.5, while the other one starts at corner
        // 0.
        EXPECT_EQ(r.o.x, 1.5);
    }
}

TEST(Surface, DefaultsAndValidity) {
    Points<double> t = Square();
    TestTri f(t, {0, 1, 2, 3});
    EXPECT_EQ(f.CloneDelPnt(t, DynamicArray<bool>()), nullptr);
    EXPECT_FALSE(f.ShiftEdg(1));
    EXPECT_TRUE(f.CalcGridCountUV(EdgTopo{0, 0, 0}) == Vec2<int>());
    EXPECT_EQ(f.CalcGridPT(EdgTopo{0, 0, 0}, 1, 1), PntTopo());
    EXPECT_EQ(f.EdgSeg(EdgTopo{0, 0, 5}), nullptr);
    BRay3<double> r;
    // Edge 2 at its start is corner 2, the point (3, 4, 0), hence y = 4.
    ASSERT_TRUE(f.CalcEdgIsoNorm(r, PntTopo{0, 0, 2, 0}));
    EXPECT_EQ(r.o.y, 4.0);
    EXPECT_EQ(r.d.z, 1.0);
    EXPECT_TRUE(f.IsValid());
    f.cor[1].pnt = 0;
    f.cor[1].state = f.cor[0].state;
    EXPECT_FALSE(f.IsValid());  // edge 0 collapsed onto one point

    TestTri g(t, {0, 1, 2, 3});
    // The frame's origin takes z = 5 from this centre, and K is a unit vector against the ray
    // although the ray's direction has length 2. The abs below leaves the sign of J open.
    g.bubble.cent = Vec3<double>(1, 1, 5);
    CSys<double> cs;
    ASSERT_TRUE(g.CalcProjCSys(cs, BRay3<double>(Vec3<double>(1, 1, 0), Vec3<double>(0, 0, 2))));
    EXPECT_NEAR(cs.O.z, 5.0, 1e-12);
    EXPECT_NEAR(cs.K.z, -1.0, 1e-12);
    EXPECT_NEAR(std::abs(cs.J.y), 1.0, 1e-12);
    EXPECT_NEAR(cs.I.Dot(cs.J), 0.0, 1e-12);
}

TEST(SurfaceModel, AngleAcrossASharedEdgeOfTwoFlatFaces) {
    Nurbs<double> m;
    m.pnts = Square();
    auto* a = new TestTri(m.pnts, {0, 1, 2});
    auto* b = new TestTri(m.pnts, {2, 3, 0});
    a->elemIndex = 0;
    b->elemIndex = 1;
    m.elems.Add(a, 2);
    m.elems.Add(b, 2);
    // Edge 2 is the diagonal on both faces: a runs it from point 2 to point 0, b from 0 to 2. The
    // faces share one plane and one normal, so the angle is 0 along the whole edge.
    const Range<double> r = m.CalcShaEdgesAngleRange(SurfEtp{0, 0, 2, -1}, SurfEtp{1, 0, 2, -1});
    EXPECT_EQ(r.low, 0.0);
    EXPECT_EQ(r.high, 0.0);
    // Not surfaces: nothing sampled.
    const Range<double> none = m.CalcShaEdgesAngleRange(SurfEtp{0, 0, 2, -1}, SurfEtp{5, 0, 0, -1});
    // Element 5 lies beyond the two added; low above high marks the empty range.
    EXPECT_GT(none.low, none.high);
}

}  // namespace SurfaceTest
