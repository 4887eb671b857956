// Ear clipping: the quad's two triangles in order, the orientation and
// count refusals, a face with a joined hole, collinear corners, the blocking
// test's hit list, an incomplete pass reported, and random faces with holes
// whose triangles cover the face exactly and cross none of its edges.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "foundation/PlaneGeom.h"
#include "geometry/mesh/faces/EarClip.h"
#include "geometry/mesh/faces/TriPredicates.h"
#include "geometry/mesh/faces/tests/HoleFace.h"
#include "geometry/mesh/tests/MeshTestUtil.h"

namespace EarClipTest {

using meshtest::Ints;

namespace {

using V2 = Vec2<double>;
using holeface::Face;

DynamicArray<V2> Pts(std::initializer_list<V2> l) {
    DynamicArray<V2> a;
    for (const V2& v : l)
        a.Add(v, 8);
    return a;
}
std::vector<std::vector<int>> Tris(const DynamicArray<Vec3<int>>& t) {
    std::vector<std::vector<int>> v;
    for (const Vec3<int>& x : t)
        v.push_back({x.x, x.y, x.z});
    return v;
}

TEST(EarClip, QuadGivesTwoTrianglesInOrder) {
    const DynamicArray<V2> pos = Pts({V2(0, 0), V2(1, 0), V2(1, 1), V2(0, 1)});
    const DynamicArray<int> items = Ints({10, 11, 12, 13});
    DynamicArray<Vec3<int>> tris, at;
    EXPECT_TRUE((TripleLwPolygon<double, int>(tris, &at, pos, items, e_CwAcw_Acw)));
    EXPECT_EQ(Tris(tris), (std::vector<std::vector<int>>{{13, 10, 11}, {12, 13, 11}}));
    EXPECT_EQ(Tris(at), (std::vector<std::vector<int>>{{3, 0, 1}, {2, 3, 1}}));
    // Clockwise orientation on an anticlockwise quad: no ear at all.
    DynamicArray<Vec3<int>> none;
    EXPECT_FALSE((TripleLwPolygon<double, int>(none, nullptr, pos, items, e_CwAcw_Cw)));
    EXPECT_EQ(none.Count(), 0);
    // The same quad read the other way with orientation 0.
    const DynamicArray<V2> rpos = Pts({V2(0, 1), V2(1, 1), V2(1, 0), V2(0, 0)});
    EXPECT_TRUE((TripleLwPolygon<double, int>(none, nullptr, rpos, items, e_CwAcw_Cw)));
    EXPECT_EQ(none.Count(), 2);
    // PntIhPntI items give the same triangles.
    DynamicArray<PntIhPntI> ih;
    for (int k = 0; k < 4; ++k)
        ih.Add(PntIhPntI{10 + k, 0, k}, 4);
    DynamicArray<Vec3<PntIhPntI>> ihTris;
    EXPECT_TRUE((TripleLwPolygon<double, PntIhPntI>(ihTris, nullptr, pos, ih, e_CwAcw_Acw)));
    ASSERT_EQ(ihTris.Count(), 2);
    EXPECT_EQ(ihTris[1].x.pnt, 12);
    EXPECT_EQ(ihTris[1].z.corner, 1);
}

TEST(EarClip, RefusalsGiveNoTriangles) {
    DynamicArray<Vec3<int>> tris;
    EXPECT_FALSE(
        (TripleLwPolygon<double, int>(tris, nullptr, Pts({V2(0, 0), V2(1, 0)}), Ints({0, 1}), e_CwAcw_Acw)));
    EXPECT_FALSE((TripleLwPolygon<double, int>(tris, nullptr, Pts({}), Ints({}), e_CwAcw_Acw)));
    const DynamicArray<V2> pos = Pts({V2(0, 0), V2(1, 0), V2(0, 1)});
    EXPECT_FALSE((TripleLwPolygon<double, int>(tris, nullptr, pos, Ints({0, 1, 2}), e_CwAcw(-1))));
    // Fewer positions than items.
    EXPECT_FALSE((TripleLwPolygon<double, int>(tris, nullptr, pos, Ints({0, 1, 2, 3}), e_CwAcw_Acw)));
    EXPECT_EQ(tris.Count(), 0);
}

TEST(EarClip, IncompletePassIsReported) {
    // A bow tie crosses itself: some ears are cut, then a pass finds none.
    const DynamicArray<V2> pos = Pts({V2(0, 0), V2(2, 2), V2(2, 0), V2(0, 2), V2(-1, 1)});
    DynamicArray<Vec3<int>> tris;
    const bool whole = TripleLwPolygon<double, int>(tris, nullptr, pos, Ints({0, 1, 2, 3, 4}), e_CwAcw_Acw);
    EXPECT_FALSE(whole);
    EXPECT_LT(tris.Count(), 3);
}

TEST(EarClip, SquareWithJoinedHole) {
    // Outline 0..3 anticlockwise, hole 4..7 clockwise, bridge 0-4.
    const V2 p[8] = {V2(0, 0), V2(10, 0), V2(10, 10), V2(0, 10), V2(4, 4), V2(4, 6), V2(6, 6), V2(6, 4)};
    const DynamicArray<int> items = Ints({0, 1, 2, 3, 0, 4, 5, 6, 7, 4});
    DynamicArray<V2> pos;
    for (int k : items)
        pos.Add(p[k], 10);
    DynamicArray<Vec3<int>> tris;
    ASSERT_TRUE((TripleLwPolygon<double, int>(tris, nullptr, pos, items, e_CwAcw_Acw)));
    ASSERT_EQ(tris.Count(), 8);
    double area = 0;
    for (const Vec3<int>& t : tris) {
        const double a = (p[t.y] - p[t.x]).Cross(p[t.z] - p[t.y]) / 2;
        EXPECT_GT(a, 0);
        area += a;
        EXPECT_FALSE(IsPntInTriangleFncAcw(V2(5, 5), p[t.x], p[t.y], p[t.z]));
    }
    EXPECT_NEAR(area, 96, 1e-12);
}

TEST(EarClip, CollinearCornerIsNeverATip) {
    const DynamicArray<V2> pos = Pts({V2(0, 0), V2(1, 0), V2(2, 0), V2(2, 1), V2(0, 1)});
    DynamicArray<Vec3<int>> tris;
    ASSERT_TRUE((TripleLwPolygon<double, int>(tris, nullptr, pos, Ints({0, 1, 2, 3, 4}), e_CwAcw_Acw)));
    ASSERT_EQ(tris.Count(), 3);
    for (const Vec3<int>& t : tris)
        EXPECT_NE(t.y, 1);
}

TEST(EarClip, BlockingNodesAreListedOnce) {
    // A pentagon with a reflex corner at (2, 1) (point 3), and a sixth node
    // back at point 3.
    const DynamicArray<V2> pos = Pts({V2(0, 0), V2(4, 0), V2(4, 4), V2(2, 1), V2(0, 4), V2(2, 1)});
    const int vals[6] = {0, 1, 2, 3, 4, 3};
    BStack<int>* ring = new BStack<int>(vals, 6);
    BStack<int>*n1 = ring->next, *n2 = n1->next;
    DynamicArray<int> hits;
    // The ear at 0 (5, 0, 1): the node of point 3 inside it is a's own point.
    EXPECT_FALSE((TriangleIntersectWithRestPolygon<double, int>(ring, pos, nullptr, true)));
    // The ear at 1 (0, 1, 2) holds point 3 at two nodes.
    EXPECT_TRUE((TriangleIntersectWithRestPolygon<double, int>(n1, pos, nullptr, true)));
    EXPECT_TRUE((TriangleIntersectWithRestPolygon<double, int>(n1, pos, &hits, true)));
    EXPECT_EQ(std::vector<int>(hits.begin(), hits.end()), std::vector<int>{3});
    // The ear at 2 ends at point 3: the other node of point 3 does not block.
    EXPECT_FALSE((TriangleIntersectWithRestPolygon<double, int>(n2, pos, &hits, true)));
    EXPECT_EQ(hits.Count(), 0);
    delete ring;
}

// The ear clipping of a joined random face covers it exactly: one triangle
// per item less two, all turning as the face, areas summing to its area,
// and no triangle side crossing a loop edge.
TEST(EarClip, RandomFacesWithHolesAreCoveredExactly) {
    std::mt19937 rng(112);
    std::uniform_int_distribution<int> nOut(3, 50), nHoles(0, 16);
    for (int it = 0; it < 120; ++it) {
        Face f(rng, nOut(rng), nHoles(rng));
        f.Project();
        DynamicArray<int> chain;
        ASSERT_TRUE((IhToLwPolFnc<double, int>(chain, f.Wrap(), false, 1e-10)));
        const VectorArray<V2, double> pos = f.Pos2d(chain);
        DynamicArray<Vec3<int>> tris, at;
        const e_CwAcw o = f.out2d->acw ? e_CwAcw_Acw : e_CwAcw_Cw;
        ASSERT_TRUE((TripleLwPolygon<double, int>(tris, &at, pos, chain, o))) << it;
        ASSERT_EQ(tris.Count(), chain.Count() - 2) << it;
        double area = 0;
        for (int t = 0; t < tris.Count(); ++t) {
            const V2 a = pos[at[t].x], b = pos[at[t].y], c = pos[at[t].z];
            EXPECT_EQ(chain[at[t].y], tris[t].y);
            const double s = (b - a).Cross(c - b) / 2;
            EXPECT_GT(f.out2d->acw ? s : -s, 0) << it;
            area += std::abs(s);
            const V2 side[3][2] = {{a, b}, {b, c}, {c, a}};
            for (int i = 0; i < chain.Count(); ++i)
                for (const auto& e : side)
                    EXPECT_FALSE(intersectOpenEdges(e[0], e[1], pos[i], pos[(i + 1) % chain.Count()])) << it;
        }
        EXPECT_NEAR(area, f.Area(), 1e-9 * f.Area()) << it;
    }
}

}  // namespace

}  // namespace EarClipTest
