// Quad grids of a polygon set: rectangular pieces of consistently turned
// quads with their point grids, and the neighbour-pair search on a ring.

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <vector>

#include "geometry/mesh/faces/QuadGrids.h"
#include "geometry/mesh/tests/MeshTestUtil.h"
#include "geometry/polys/Polys.h"

namespace QuadGridsTest {

using meshtest::Ints;
using meshtest::NoElems;

namespace {

// A (w+1) x (h+1) point lattice; point (x, y) has index y * (w + 1) + x.
struct Block {
    NoElems elems;
    Polys set{elems};
    int w;
    explicit Block(int w_, int h) : w(w_) {
        for (int y = 0; y <= h; ++y)
            for (int x = 0; x <= w; ++x)
                set.pnts.AddPoint(Vec3<double>(x, y, 0), 64);
    }
    int P(int x, int y) const { return y * (w + 1) + x; }
    // The quad at cell (x, y) in the host's clockwise order, its first
    // corner turned by rot places.
    void AddQuad(int x, int y, int rot = 0) {
        int c[4] = {P(x, y + 1), P(x + 1, y + 1), P(x + 1, y), P(x, y)};
        int r[4];
        for (int k = 0; k < 4; ++k)
            r[k] = c[(k + rot) & 3];
        ASSERT_TRUE(set.AddPol(r, 4, 8));
    }
};

struct Result {
    DynamicArray<int> quads;
    Container<DynamicGrid<int>> pg, ng;
};

void FindGrids(Block& b, Result& r) {
    b.set.CalculateQuadGrids(r.quads, r.pg, r.ng);
}

}  // namespace

TEST(QuadGrids, NeighbourPairOnARing) {
    const int v[3] = {5, 7, 9};
    EXPECT_EQ(ArrayFindTwoNeighbourItemsLoop(v, 3, 7, 5), 0);  // 5 stands before 7
    EXPECT_EQ(ArrayFindTwoNeighbourItemsLoop(v, 3, 9, 5), 2);  // 5 follows 9 cyclically
    EXPECT_EQ(ArrayFindTwoNeighbourItemsLoop(v, 3, 5, 7), 0);
    EXPECT_EQ(ArrayFindTwoNeighbourItemsLoop(v, 3, 5, 9), 2);
    EXPECT_EQ(ArrayFindTwoNeighbourItemsLoop(v, 3, 5, 6), -1);
    EXPECT_EQ(ArrayFindTwoNeighbourItemsLoop(v, 1, 5, 5), -1);
    EXPECT_EQ(ArrayFindTwoNeighbourItemsLoop(nullptr, 3, 5, 7), -1);
}

TEST(QuadGrids, ThreeByTwoBlockGivesOneGridOfEach) {
    Block b(3, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            b.AddQuad(x, y);
    Result r;
    FindGrids(b, r);
    EXPECT_EQ(r.quads.Count(), 6);
    ASSERT_EQ(r.pg.Count(), 1);
    ASSERT_EQ(r.ng.Count(), 1);
    EXPECT_EQ(r.pg[0]->CountU(), 3);
    EXPECT_EQ(r.pg[0]->CountV(), 2);
    EXPECT_EQ(r.ng[0]->CountU(), 4);
    EXPECT_EQ(r.ng[0]->CountV(), 3);
    for (int l = 0; l < 2; ++l)
        for (int m = 0; m < 3; ++m)
            EXPECT_EQ(r.pg[0]->Item(m, l), l * 3 + m);
    for (int l = 0; l <= 2; ++l)
        for (int m = 0; m <= 3; ++m)
            EXPECT_EQ(r.ng[0]->Item(m, l), b.P(m, l));
}

TEST(QuadGrids, EmptySetAndNonQuadsGiveNothing) {
    NoElems elems;
    Polys set{elems};
    Result r;
    set.CalculateQuadGrids(r.quads, r.pg, r.ng);
    EXPECT_EQ(r.quads.Count(), 0);
    EXPECT_EQ(r.pg.Count(), 0);

    Block b(2, 1);
    ASSERT_TRUE(b.set.AddPol(Ints({b.P(0, 0), b.P(1, 1), b.P(1, 0)}), 8));
    FindGrids(b, r);
    EXPECT_EQ(r.quads.Count(), 0);
    EXPECT_EQ(r.pg.Count(), 0);
}

TEST(QuadGrids, LShapeGivesTwoGrids) {
    Block b(2, 2);
    b.AddQuad(0, 0);
    b.AddQuad(1, 0);
    b.AddQuad(0, 1);
    Result r;
    FindGrids(b, r);
    ASSERT_EQ(r.pg.Count(), 2);
    const int a = r.pg[0]->CountU() * r.pg[0]->CountV();
    const int c = r.pg[1]->CountU() * r.pg[1]->CountV();
    EXPECT_EQ(a + c, 3);
    EXPECT_EQ(std::min(a, c), 1);
}

TEST(QuadGrids, InconsistentNeighbourAndTriangleAreNotLinked) {
    // Middle quad reversed: it runs both shared sides the same way as its
    // neighbours, so three 1 x 1 grids come out.
    Block b(3, 1);
    b.AddQuad(0, 0);
    ASSERT_TRUE(b.set.AddPol(Ints({b.P(1, 0), b.P(2, 0), b.P(2, 1), b.P(1, 1)}), 8));
    b.AddQuad(2, 0);
    Result r;
    FindGrids(b, r);
    EXPECT_EQ(r.pg.Count(), 3);

    // A quad beside a triangle: the triangle is not a quad, one grid.
    Block t(2, 1);
    t.AddQuad(0, 0);
    ASSERT_TRUE(t.set.AddPol(Ints({t.P(1, 1), t.P(2, 0), t.P(1, 0)}), 8));
    Result s;
    FindGrids(t, s);
    EXPECT_EQ(s.quads.Count(), 1);
    ASSERT_EQ(s.pg.Count(), 1);
    EXPECT_EQ(s.pg[0]->CountU() * s.pg[0]->CountV(), 1);
}

TEST(QuadGrids, TubeOfQuadsStaysBounded) {
    // Four quads closing into a ring: the links go round for ever unless
    // the walks stop, and every quad still lands in exactly one grid.
    NoElems elems;
    Polys set{elems};
    for (int i = 0; i < 4; ++i) {
        set.pnts.AddPoint(Vec3<double>(i, 0, 0), 16);
        set.pnts.AddPoint(Vec3<double>(i, 1, 0), 16);
    }
    for (int i = 0; i < 4; ++i) {
        const int a = 2 * i, n = 2 * ((i + 1) % 4);
        ASSERT_TRUE(set.AddPol(Ints({a + 1, n + 1, n, a}), 8));
    }
    Result r;
    set.CalculateQuadGrids(r.quads, r.pg, r.ng);
    int cells = 0;
    std::set<int> seen;
    for (int g = 0; g < r.pg.Count(); ++g)
        for (int u = 0; u < r.pg[g]->CountU(); ++u)
            for (int v = 0; v < r.pg[g]->CountV(); ++v) {
                ++cells;
                seen.insert(r.pg[g]->Item(u, v));
            }
    EXPECT_EQ(cells, 4);
    EXPECT_EQ(seen.size(), 4u);
}

TEST(QuadGrids, RandomBlocksKeepEveryQuadOnceAndTheirCorners) {
    std::mt19937 rng(135);
    for (int trial = 0; trial < 40; ++trial) {
        const int w = 1 + int(rng() % 6), h = 1 + int(rng() % 6);
        Block b(w, h);
        int added = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (rng() % 5 != 0) {
                    b.AddQuad(x, y, int(rng() % 4));
                    ++added;
                }
        Result r;
        FindGrids(b, r);
        ASSERT_EQ(r.quads.Count(), added);
        ASSERT_EQ(r.pg.Count(), r.ng.Count());
        std::vector<int> hits(added, 0);
        for (int g = 0; g < r.pg.Count(); ++g) {
            const DynamicGrid<int>& pg = *r.pg[g];
            const DynamicGrid<int>& ng = *r.ng[g];
            ASSERT_EQ(ng.CountU(), pg.CountU() + 1);
            ASSERT_EQ(ng.CountV(), pg.CountV() + 1);
            for (int m = 0; m < pg.CountU(); ++m)
                for (int l = 0; l < pg.CountV(); ++l) {
                    const int q = pg.Item(m, l);
                    ASSERT_GE(q, 0);
                    ASSERT_LT(q, added);
                    ++hits[q];
                    // The four surrounding grid points are the quad's corners.
                    const DynamicArray<int>& c = b.set.pols[q]->corners;
                    std::multiset<int> want(c.begin(), c.end());
                    std::multiset<int> got{ng.Item(m, l), ng.Item(m + 1, l), ng.Item(m + 1, l + 1),
                                           ng.Item(m, l + 1)};
                    EXPECT_EQ(got, want) << "trial " << trial;
                }
        }
        for (int q = 0; q < added; ++q)
            EXPECT_EQ(hits[q], 1) << "trial " << trial << " quad " << q;
    }
}

}  // namespace QuadGridsTest
