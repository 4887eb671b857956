// Holes attached to the faces and flat surfaces that contain them: outer
// holes first, islands left for other outlines, and outlines inside an odd
// number of holes dropped on request.

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "geometry/curve/NurbsCurve.h"
#include "geometry/mesh/tests/MeshTestUtil.h"
#include "geometry/polys/Polys.h"
#include "geometry/surface/flat/FSurf.h"

namespace PolysHolesTest {
using meshtest::Ints;
using meshtest::NoElems;
using V = Vec3<double>;

namespace {

const CSys<double> kXY(V(1, 0, 0), V(0, 1, 0), V(0, 0, 1), V(0, 0, 0));

// The four corners of the square [a, b]^2 at z = 0, new points of s.
DynamicArray<int> Square(Polys& s, double a, double b) {
    DynamicArray<int> l;
    for (const V& p : {V(a, a, 0), V(b, a, 0), V(b, b, 0), V(a, b, 0)})
        l.Add(s.pnts.AddPoint(p, 32), 4);
    return l;
}

int AddFace(Polys& s, double a, double b) {
    EXPECT_TRUE(s.AddPol(Square(s, a, b), 4));
    return s.pols.Count() - 1;
}

std::set<int> PointsOf(const Pol& f) {
    return std::set<int>(f.corners.begin(), f.corners.end());
}

bool Uses(const Pol& f, const DynamicArray<int>& l) {
    const std::set<int> p = PointsOf(f);
    for (int i : l)
        if (!p.count(i))
            return false;
    return true;
}

}  // namespace

TEST(PolysHoles, OuterHoleJoinsTheIslandStaysForAnotherOutline) {
    NoElems elems;
    Polys s(elems);
    const int outer = AddFace(s, 0, 10);
    const int island = AddFace(s, 3, 7);
    Container<DynamicArray<int>> holes;
    // The inner hole first: the order is fixed by containment.
    holes.Add(new DynamicArray<int>(Square(s, 4.5, 5.5)), 2);
    holes.Add(new DynamicArray<int>(Square(s, 2, 8)), 2);
    const DynamicArray<int> inner = *holes[0], big = *holes[1];
    s.AddPolysHoles(Ints({outer, island}), holes, false, kXY, 1e-9);
    // Outline, hole and the bridge walked twice.
    EXPECT_EQ(s.pols[outer]->Count(), 10);
    EXPECT_TRUE(Uses(*s.pols[outer], big));
    EXPECT_FALSE(Uses(*s.pols[outer], inner));
    EXPECT_EQ(s.pols[island]->Count(), 10);
    EXPECT_TRUE(Uses(*s.pols[island], inner));
    // The input loops are left as they were.
    EXPECT_EQ(meshtest::Vec(*holes[0]), meshtest::Vec(inner));
    EXPECT_NEAR(s.CalculatePolygonArea(outer), 100 - 36, 1e-9);
    EXPECT_NEAR(s.CalculatePolygonArea(island), 16 - 1, 1e-9);
}

// The outline is turned to the frame and gets the hole's corners: its UV
// lists follow by point, the hole's corners without entries.
TEST(PolysHoles, UvListsFollowTheJoinedCorners) {
    NoElems elems;
    for (bool turned : {false, true}) {
        SCOPED_TRACE(turned);
        Polys s(elems);
        DynamicArray<int> sq = Square(s, 0, 10);
        if (turned)
            sq = Ints({sq[3], sq[2], sq[1], sq[0]});
        ASSERT_TRUE(s.AddPol(sq, 4));
        const int mi = s.uvMaps.AddEmptyMap("TXUV", 0);
        Polys::Map& map = *s.uvMaps[mi];
        map.AddEmptyUVPol(4, 1);
        for (int k = 0; k < 4; ++k)
            (*map.pols[0])[k] = 100 + s.pols[0]->corners[k];
        Container<DynamicArray<int>> holes;
        holes.Add(new DynamicArray<int>(Square(s, 4, 6)), 1);
        s.AddPolysHoles(Ints({0}), holes, false, kXY, 1e-9);
        const Pol& f = *s.pols[0];
        ASSERT_EQ(f.Count(), 10);
        const DynamicArray<int>& l = *map.pols[0];
        ASSERT_EQ(l.Count(), 10);
        for (int k = 0; k < 10; ++k)
            EXPECT_EQ(l[k], f.corners[k] < 4 ? 100 + f.corners[k] : -1) << k;
    }
}

TEST(PolysHoles, DropRemovesOutlinesInsideAnOddNumberOfHoles) {
    NoElems elems;
    struct Case {
        bool drop;
        bool keepsMiddle;
    };
    for (const Case& c : {Case{true, false}, Case{false, true}}) {
        SCOPED_TRACE(c.drop);
        Polys s(elems);
        const int outer = AddFace(s, 0, 10);
        const int middle = AddFace(s, 1.5, 8.5);  // inside hole A only
        const int deep = AddFace(s, 3, 7);        // inside A and B
        Container<DynamicArray<int>> holes;
        holes.Add(new DynamicArray<int>(Square(s, 1, 9)), 2);  // A
        holes.Add(new DynamicArray<int>(Square(s, 2, 8)), 2);  // B, inside A
        const DynamicArray<int> a = *holes[0];
        s.AddPolysHoles(Ints({outer, middle, deep}), holes, c.drop, kXY, 1e-9);
        EXPECT_EQ(s.pols[middle] != nullptr, c.keepsMiddle);
        ASSERT_NE(s.pols[deep], nullptr);
        EXPECT_EQ(s.pols[deep]->Count(), 4);
        EXPECT_TRUE(Uses(*s.pols[outer], a));
    }
}

TEST(PolysHoles, HoleOutsideEveryOutlineIsLeft) {
    NoElems elems;
    Polys s(elems);
    const int f = AddFace(s, 0, 2);
    Container<DynamicArray<int>> holes;
    holes.Add(new DynamicArray<int>(Square(s, 5, 6)), 2);
    holes.Add(new DynamicArray<int>(Square(s, 0, 2)), 2);  // the outline itself
    s.AddPolysHoles(Ints({f, 7, -1}), holes, true, kXY, 1e-9);
    ASSERT_NE(s.pols[f], nullptr);
    EXPECT_EQ(s.pols[f]->Count(), 4);
}

TEST(PolysHoles, FlatSurfacesTakeCurvesInsideThem) {
    NoElems elems;
    Polys s(elems);
    AddFace(s, 0, 10);
    AddFace(s, 3, 7);
    AddFace(s, 1.5, 8.5);
    s.PolysToFSurf(nullptr);
    ASSERT_EQ(s.surfs.Count(), 3);
    Container<NurbsCurve<double>> curves;
    auto addCurve = [&](double a, double b) {
        auto* c = new NurbsCurve<double>(s.pnts, Square(s, a, b), true);
        c->RefreshBox();
        curves.Add(c, 4);
        return c;
    };
    NurbsCurve<double>* inner = addCurve(4.5, 5.5);
    NurbsCurve<double>* a = addCurve(2, 8);
    NurbsCurve<double>* far = addCurve(20, 21);
    // Without drop: surface 0 takes the curve around the island, the island
    // (surface 1) takes the inner one, the far one stays.
    s.AddFSurfsHoles(Ints({0, 1}), curves, false, e_PAxis_Back, 1e-9);
    auto* f0 = static_cast<FSurf*>(s.surfs[0]);
    auto* f1 = static_cast<FSurf*>(s.surfs[1]);
    ASSERT_EQ(f0->loops.Count(), 2);
    EXPECT_EQ(f0->loops[1], a);
    ASSERT_EQ(f1->loops.Count(), 2);
    EXPECT_EQ(f1->loops[1], inner);
    int left = 0;
    for (int i = 0; i < curves.Count(); ++i)
        if (curves[i]) {
            EXPECT_EQ(curves[i], far);
            ++left;
        }
    EXPECT_EQ(left, 1);

    // With drop: surface 2 lies inside one curve and goes.
    Container<NurbsCurve<double>> around;
    around.Add(new NurbsCurve<double>(s.pnts, Square(s, 1, 9), true), 1);
    around[0]->RefreshBox();
    const Surf* keep0 = s.surfs[0];
    const Surf* keep1 = s.surfs[1];
    s.AddFSurfsHoles(Ints({2}), around, true, e_PAxis_Back, 1e-9);
    ASSERT_EQ(s.surfs.Count(), 2);
    EXPECT_EQ(s.surfs[0], keep0);
    EXPECT_EQ(s.surfs[1], keep1);
    EXPECT_NE(around[0], nullptr);
}

}  // namespace PolysHolesTest
