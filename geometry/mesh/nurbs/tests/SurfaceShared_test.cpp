#include <gtest/gtest.h>

#include "geometry/mesh/nurbs/Nurbs.h"
#include "geometry/mesh/tests/TestGrid.h"
#include "geometry/polys/Polys.h"

namespace SurfaceSharedTest {

namespace {

// Points 0 .. 5 of two unit squares side by side: 0 1 2 below, 3 4 5 above.
class SharedEdges : public ::testing::Test {
protected:
    Nurbs<double> m;

    void SetUp() override {
        for (int j = 0; j < 2; ++j)
            for (int i = 0; i < 3; ++i)
                m.pnts.AddPoint(Vec3<double>(i, j, 0), 6);
    }
    TestGrid* Add(std::initializer_list<int> idx, int kind = e_ElemType_NurbsSurface) {
        auto* g = new TestGrid(m.pnts, idx, kind);
        g->elemIndex = m.elems.Count();
        m.elems.Add(g, 4);
        return g;
    }
    const Surface<double>& S(int i) const { return *static_cast<const Surface<double>*>(m.elems[i]); }
};

}  // namespace

TEST_F(SharedEdges, EdgeReadTheOtherWayRoundIsFoundWithItsOrientation) {
    Add({0, 1, 4, 3});
    Add({1, 2, 5, 4});
    m.AllocPntTopo();
    DynamicArray<SurfEtp> sha;
    // 1 -> 4 on the left square is 4 -> 1 on the right one: read reversed.
    ASSERT_TRUE(S(0).CalcShaSEtp(sha, m.elems, SurfEtp{0, 0, 1, -1}));
    ASSERT_EQ(sha.Count(), 1);
    EXPECT_EQ(sha[0], (SurfEtp{1, 0, 3, 0}));
    SurfEtp inc{};
    EXPECT_TRUE(S(1).CalcIncidSEtp(inc, m.elems, SurfEtp{1, 0, 3, -1}));
    EXPECT_EQ(inc, (SurfEtp{0, 0, 1, 0}));
    // Edges on the outline have no partner.
    EXPECT_FALSE(S(0).CalcShaSEtp(sha, m.elems, SurfEtp{0, 0, 0, -1}));
    EXPECT_EQ(sha.Count(), 0);
    EXPECT_FALSE(S(0).CalcIncidSEtp(inc, m.elems, SurfEtp{0, 0, 3, -1}));
    EXPECT_EQ(inc, (SurfEtp{-1, 0, 0, -1}));
}

TEST_F(SharedEdges, OrientedSurfacesReadAlongTheAskedDirection) {
    TestGrid* a = Add({0, 1, 4, 3});
    TestGrid* b = Add({4, 5, 2, 1});  // shares 1 -> 4 in the same order, as its edge 3 reversed: 1 -> 4 is 3
    a->oriented = b->oriented = true;
    a->orient = 1;
    b->orient = 1;
    m.AllocPntTopo();
    DynamicArray<SurfEtp> sha;
    // b's edge 3 runs 1 -> 4 as a's edge 1 does: read forwards, b's own orientation.
    ASSERT_TRUE(S(0).CalcShaSEtp(sha, m.elems, SurfEtp{0, 0, 1, 1}));
    EXPECT_EQ(sha[0], (SurfEtp{1, 0, 3, 1}));
    // Asked against a's orientation the edge is read 4 -> 1, and so is b's.
    ASSERT_TRUE(S(0).CalcShaSEtp(sha, m.elems, SurfEtp{0, 0, 1, 0}));
    EXPECT_EQ(sha[0], (SurfEtp{1, 0, 3, 0}));
}

TEST_F(SharedEdges, CurvesThirdSurfacesAndStaleCornersAreHandled) {
    Add({0, 1, 4, 3});
    Add({1, 2, 5, 4});
    Add({1, 4, 5, 2}, e_ElemType_Curve);  // a curve-flagged element over 1 -> 4 does not count
    m.AllocPntTopo();
    DynamicArray<SurfEtp> sha;
    EXPECT_TRUE(S(0).CalcShaSEtp(sha, m.elems, SurfEtp{0, 0, 1, -1}));
    EXPECT_EQ(sha.Count(), 1);

    // A third surface on the same edge: two partners, so no single incident one.
    Add({4, 1, 0, 3}, e_ElemType_Triangle);
    m.AllocPntTopo();
    EXPECT_TRUE(S(0).CalcShaSEtp(sha, m.elems, SurfEtp{0, 0, 1, -1}));
    EXPECT_EQ(sha.Count(), 2);
    SurfEtp inc{};
    EXPECT_FALSE(S(0).CalcIncidSEtp(inc, m.elems, SurfEtp{0, 0, 1, -1}));

    // Elements removed after the corner table was built are skipped.
    m.elems.SetNull([] {
        DynamicArray<int> d;
        d.Add(1, 1);
        return d;
    }());
    m.elems.Replace(nullptr, 3);
    EXPECT_FALSE(S(0).CalcShaSEtp(sha, m.elems, SurfEtp{0, 0, 1, -1}));
}

TEST_F(SharedEdges, DegenerateOrUnknownEdgesHaveNoSharedEdges) {
    Add({0, 1, 1, 3});  // edge 1 is the point 1 twice
    Add({1, 2, 5, 1});
    m.AllocPntTopo();
    DynamicArray<SurfEtp> sha;
    EXPECT_FALSE(S(0).CalcShaSEtp(sha, m.elems, SurfEtp{0, 0, 1, -1}));
    EXPECT_FALSE(S(0).CalcShaSEtp(sha, m.elems, SurfEtp{0, 0, 7, -1}));
    EXPECT_FALSE(S(0).CalcShaSEtp(sha, m.elems, SurfEtp{0, 2, 0, -1}));
}

TEST_F(SharedEdges, OppositeEdgeOfFourSidedSurfacesOnly) {
    Add({0, 1, 4, 3});
    Add({0, 1, 4}, e_ElemType_Triangle);
    struct Case {
        SurfEtp in, out;
    };
    const Case cases[] = {
        {{0, 0, 0, -1}, {0, 0, 2, 0}},
        {{0, 0, 1, 0}, {0, 0, 3, 1}},
        {{0, 0, 3, 1}, {0, 0, 1, 0}},
        {{0, 0, 2, 1}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SurfEtp o{};
        EXPECT_TRUE(S(0).CalcOpositeSEtp(o, c.in));
        EXPECT_EQ(o, c.out) << "edge " << c.in.edge;
    }
    SurfEtp o{};
    EXPECT_FALSE(S(1).CalcOpositeSEtp(o, SurfEtp{1, 0, 0, -1}));
    EXPECT_FALSE(S(0).CalcOpositeSEtp(o, SurfEtp{0, 0, 4, -1}));
}

TEST(UVMaps, FindMapByName) {
    using Map = Polys::Map;
    Polys::Maps maps;
    maps.Add(new Map("base"), 4);
    maps.Add(new Map(), 4);  // unnamed: the empty text
    maps.Add(new Map("dirt"), 4);
    maps.Add(new Map("base"), 4);
    EXPECT_EQ(maps.FindMap("base"), 0);
    EXPECT_EQ(maps.FindMap("dirt"), 2);
    EXPECT_EQ(maps.FindMap(""), 1);
    EXPECT_EQ(maps.FindMap("Base"), -1);
    EXPECT_EQ(maps.FindMap(static_cast<const char*>(nullptr)), -1);
    const Map other("dirt");
    EXPECT_EQ(maps.FindMap(other), 2);
    const Polys::Maps none;
    EXPECT_EQ(none.FindMap(other), -1);
}

}  // namespace SurfaceSharedTest
