/*
 * Exercises functions that crop, delete from, copy, compare and overwrite the edges of
 * two-dimensional grids, along with some grid members and the fixed-size grid. The helpers fill a
 * grid so that an item's value tells its original row and column, and a value read back after an
 * operation shows which item landed there. Calls that must fail are checked for a false result and
 * often for a grid that kept its size or items. Steps within a test build on the sizes left by
 * earlier calls.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "foundation/ObjectArray.h"
#include "geometry/base/PRef.h"

namespace GridFncTest {

namespace {

using Pw = PntPw4<double>;

// A grid of references whose point index and position name the place.
ObjectGrid<Pw> NamedRefs(int nu, int nv) {
    ObjectGrid<Pw> g;
    g.Alloc(nu, nv);
    for (int u = 0; u < nu; ++u)
        for (int v = 0; v < nv; ++v) {
            g[u][v].AllocCpPnt(Vec3<double>(u, v, 0), 100 * u + v);
            g[u][v].state = 0;
        }
    return g;
}

// The value is 10 * u + v, so 23 means row 2, column 3. This stays unambiguous while nv is at most
// 10.
DynamicGrid<int> NamedInts(int nu, int nv) {
    DynamicGrid<int> g;
    g.Alloc(nu, nv);
    for (int u = 0; u < nu; ++u)
        for (int v = 0; v < nv; ++v)
            g[u][v] = 10 * u + v;
    return g;
}

// A store that answers positions: point i lies at (i, 2i, 3i).
struct FakeStore {
    // Bounds Count() but not Pos(), which answers for any index, so a refusal has to come from the
    // grid's own range check.
    int n = 0;
    int Count() const { return n; }
    Vec3<double> Pos(int i) const { return Vec3<double>(i, 2 * i, 3 * i); }
};

}  // namespace

TEST(GridCrop, KeepsTheBlockWithReferencesAndRefusesBadRanges) {
    ObjectGrid<Pw> g = NamedRefs(5, 4);
    // The arguments are a start and a count, not a first and a last row: (1, 3) keeps old rows 1,
    // 2 and 3, and new row u holds old row u + 1.
    ASSERT_TRUE(GridCropU(g, 1, 3));
    ASSERT_EQ(g.CountU(), 3);
    for (int u = 0; u < 3; ++u)
        for (int v = 0; v < 4; ++v) {
            EXPECT_EQ(g[u][v].PntI(), 100 * (u + 1) + v);
            EXPECT_EQ(g[u][v].CalcCp().x, u + 1);
        }
    ASSERT_TRUE(GridCropV(g, 2, 2));
    ASSERT_EQ(g.CountV(), 2);
    EXPECT_EQ(g[2][1].PntI(), 303);

    // With two columns left these are a negative start, a count past the end, a start at the end
    // and a negative count.
    for (auto [s, c] : {std::pair{-1, 1}, {0, 3}, {2, 1}, {0, -1}}) {
        EXPECT_FALSE(GridCropV(g, s, c)) << s << " " << c;
        EXPECT_EQ(g.CountV(), 2);
    }
    EXPECT_FALSE(GridCropU(g, 1, 3));
    EXPECT_TRUE(GridCropU(g, 0, 0));
    EXPECT_EQ(g.CountU(), 0);
}

TEST(GridDelete, RowsAndColumnsAndTheLastOne) {
    DynamicGrid<int> g = NamedInts(3, 4);
    ASSERT_TRUE(GridDeleteU(g, 1));
    ASSERT_EQ(g.CountU(), 2);
    EXPECT_EQ(g[1][3], 23);
    ASSERT_TRUE(GridDeleteV(g, 0));
    ASSERT_EQ(g.CountV(), 3);
    EXPECT_EQ(g[0][0], 1);
    EXPECT_EQ(g[1][2], 23);
    EXPECT_FALSE(GridDeleteU(g, 2));
    EXPECT_FALSE(GridDeleteV(g, -1));

    // Deleting the only row or the only column sets both counts to zero: the grid does not keep
    // five columns without a row.
    DynamicGrid<int> one = NamedInts(1, 5);
    ASSERT_TRUE(GridDeleteU(one, 0));
    EXPECT_EQ(one.CountU(), 0);
    EXPECT_EQ(one.CountV(), 0);
    DynamicGrid<int> col = NamedInts(3, 1);
    ASSERT_TRUE(GridDeleteV(col, 0));
    EXPECT_EQ(col.CountU(), 0);
    EXPECT_EQ(col.CountV(), 0);
}

TEST(GridDelete, RandomDeletionsMatchAVectorModel) {
    std::mt19937 rng(7);
    for (int round = 0; round < 50; ++round) {
        const int nu = 1 + int(rng() % 6), nv = 1 + int(rng() % 6);
        DynamicGrid<int> g = NamedInts(nu, nv);
        std::vector<std::vector<int>> m(nu, std::vector<int>(nv));
        for (int u = 0; u < nu; ++u)
            for (int v = 0; v < nv; ++v)
                m[u][v] = 10 * u + v;
        // Stops once either count is 1, because removing that last row or column zeroes both grid
        // counts, while the vector model would keep, say, three empty rows.
        for (int step = 0; step < 4 && g.CountU() > 1 && g.CountV() > 1; ++step) {
            if (rng() % 2) {
                const int i = int(rng() % g.CountU());
                ASSERT_TRUE(GridDeleteU(g, i));
                m.erase(m.begin() + i);
            } else {
                const int i = int(rng() % g.CountV());
                ASSERT_TRUE(GridDeleteV(g, i));
                for (auto& r : m)
                    r.erase(r.begin() + i);
            }
            ASSERT_EQ(g.CountU(), int(m.size()));
            for (int u = 0; u < g.CountU(); ++u) {
                ASSERT_EQ(g.CountV(), int(m[u].size()));
                for (int v = 0; v < g.CountV(); ++v)
                    ASSERT_EQ(g[u][v], m[u][v]);
            }
        }
    }
}

TEST(GridBlock, AllocGridINTRCopiesTheBlockWithoutWrap) {
    ObjectGrid<Pw> src = NamedRefs(4, 5), dst;
    // Each Interval is read as start and count: rows 1 and 2, columns 2 to 4. So dst[1][2] comes
    // from src[2][4], index 204.
    ASSERT_TRUE(AllocGridINTR(dst, src, Interval(1, 2), Interval(2, 3)));
    ASSERT_EQ(dst.CountU(), 2);
    ASSERT_EQ(dst.CountV(), 3);
    EXPECT_EQ(dst[0][0].PntI(), 102);
    EXPECT_EQ(dst[1][2].PntI(), 204);
    EXPECT_FALSE(AllocGridINTR(dst, src, Interval(3, 2), Interval(0, 1)));
    EXPECT_FALSE(AllocGridINTR(dst, src, Interval(0, 1), Interval(-1, 2)));
    EXPECT_EQ(dst.CountU(), 2);
}

TEST(GridEqual, ComparesSizeAndEveryReference) {
    ObjectGrid<Pw> a = NamedRefs(3, 3), b = a;
    EXPECT_TRUE(IsEqualGrid(a, b));
    b[2][1].pw.z = 1e-12;
    EXPECT_FALSE(IsEqualGrid(a, b));
    b = a;
    b[0][0].state = 3;
    EXPECT_FALSE(IsEqualGrid(a, b));
    ObjectGrid<Pw> c = NamedRefs(3, 2);
    EXPECT_FALSE(IsEqualGrid(a, c));
    // A reference without a point equals nothing, not even itself.
    a[1][1].pnt = -1;
    EXPECT_FALSE(IsEqualGrid(a, a));

    DynamicGrid<int> x = NamedInts(2, 3), y = NamedInts(2, 3);
    EXPECT_TRUE(IsEqualGrid(x, y));
    y[1][2] = 0;
    EXPECT_FALSE(IsEqualGrid(x, y));
}

TEST(GridEdges, SetEdgForwardReversedAndValue) {
    // Edge point order per edge of a 3 x 4 grid of 10 u + v, anticlockwise.
    const std::vector<std::vector<int>> edges = {{0, 10, 20}, {20, 21, 22, 23}, {23, 13, 3}, {3, 2, 1, 0}};
    // Edges 0 and 2 run along u in the first and last column and have three items; edges 1 and 3
    // run along v in the last and first row and have four. Edges 2 and 3 go against the rising
    // index.
    for (int e = 0; e < 4; ++e) {
        DynamicGrid<int> g = NamedInts(3, 4);
        DynamicArray<int> a;
        const int n = int(edges[e].size());
        for (int j = 0; j < n; ++j)
            a.Add(1000 + j, 4);
        ASSERT_TRUE(GridSetEdg(g, a, e_AcwEdg4(e), e_FwdRev(0)));
        DynamicArray<int> got;
        g.CalculateEdgPnt(got, e_AcwEdg4(e));
        for (int j = 0; j < n; ++j)
            EXPECT_EQ(got[j], 1000 + j) << "edge " << e;
        ASSERT_TRUE(GridSetEdg(g, a, e_AcwEdg4(e), e_FwdRev(1)));
        g.CalculateEdgPnt(got, e_AcwEdg4(e));
        for (int j = 0; j < n; ++j)
            EXPECT_EQ(got[j], 1000 + n - 1 - j) << "edge " << e;
        ASSERT_TRUE(GridSetEdg(g, -5, e_AcwEdg4(e)));
        g.CalculateEdgPnt(got, e_AcwEdg4(e));
        for (int j = 0; j < n; ++j)
            EXPECT_EQ(got[j], -5);
        // Inner items stay.
        EXPECT_EQ(g[1][1], 11);
        EXPECT_EQ(g[1][2], 12);
    }
    DynamicGrid<int> g = NamedInts(3, 4);
    DynamicArray<int> shortArr;
    shortArr.Add(1, 1);
    EXPECT_FALSE(GridSetEdg(g, shortArr, e_AcwEdg4(1), e_FwdRev(0)));
    EXPECT_FALSE(GridSetEdg(g, 9, e_AcwEdg4(4)));
    EXPECT_EQ(g[2][0], 20);

    ObjectGrid<Pw> r = NamedRefs(3, 3);
    ObjectArray<Pw> line;
    line.ReAlloc(3);
    for (int j = 0; j < 3; ++j)
        line[j].AllocCpPnt(Vec3<double>(9, j, 9), 900 + j);
    // Edge 3 runs from column 2 down to column 0, so line[0] lands at r[0][2] and line[2], with
    // index 902 and y = 2, at r[0][0].
    ASSERT_TRUE(GridSetEdg(r, line, e_AcwEdg4(3), e_FwdRev(0)));
    EXPECT_EQ(r[0][2].PntI(), 900);
    EXPECT_EQ(r[0][0].PntI(), 902);
    EXPECT_EQ(r[0][0].CalcCp().y, 2);
}

TEST(GridEdges, SingularByIndexOnly) {
    ObjectGrid<Pw> g = NamedRefs(3, 4);
    EXPECT_FALSE(IsGridEdgSingularFnc(g, e_AcwEdg4(0)));
    Pw pole;
    pole.AllocCpPnt(Vec3<double>(0, 0, 1), 7);
    // An edge is singular when its items share one point index. Edge 0 holds 0, 100 and 200 and is
    // not; edge 3 holds 7 throughout after this call.
    GridSetEdg(g, pole, e_AcwEdg4(3));
    EXPECT_TRUE(IsGridEdgSingularFnc(g, e_AcwEdg4(3)));
    // Indices of -1 along the edge count as one point here.
    Pw none;
    GridSetEdg(g, none, e_AcwEdg4(1));
    EXPECT_TRUE(IsGridEdgSingularFnc(g, e_AcwEdg4(1)));
    EXPECT_TRUE(IsGridEdgSingularFnc(g, e_AcwEdg4(5)));
    ObjectGrid<Pw> thin = NamedRefs(1, 3);
    EXPECT_TRUE(IsGridEdgSingularFnc(thin, e_AcwEdg4(0)));
    EXPECT_FALSE(IsGridEdgSingularFnc(thin, e_AcwEdg4(1)));
}

TEST(GridValues, IsItemSetReverseAndStaticTables) {
    DynamicGrid<int> g = NamedInts(2, 3);
    EXPECT_TRUE(g.IsItem(12));
    EXPECT_FALSE(g.IsItem(3));

    DynamicGrid<Vec3<double>> pos;
    pos.Alloc(2, 3);
    FakeStore store{13};
    ASSERT_TRUE(pos.Set(store, g));
    EXPECT_EQ(pos[1][2].z, 36);
    store.n = 12;  // 12 now lies outside the store
    // A marker. Index 0 stored at g[0][0] is valid, so an item-by-item copy would overwrite this
    // position before meeting the bad 12; its survival shows that the indices are checked first.
    pos[0][0] = Vec3<double>(-1, -1, -1);
    EXPECT_FALSE(pos.Set(store, g));
    EXPECT_EQ(pos[0][0].x, -1);
    g[0][0] = -1;
    store.n = 100;
    EXPECT_FALSE(pos.Set(store, g));

    // Reverses within each row and leaves the rows in place: -1, 1, 2 becomes 2, 1, -1, and 11
    // stays in the middle.
    ReverseSlaveArray2D(g.rows, g.CountU(), g.CountV());
    EXPECT_EQ(g[0][0], 2);
    EXPECT_EQ(g[0][2], -1);
    EXPECT_EQ(g[1][1], 11);

    StaticGrid<Vec3<double>, 2> d;
    d[1][0] = Vec3<double>(1, 0, 0);
    EXPECT_EQ((StaticGrid<int, 3>::CountU()), 3);
    EXPECT_EQ(d.item[1][0].x, 1);
    EXPECT_EQ(d[0][1].x, 0);
    static_assert(sizeof(StaticGrid<Vec3<double>, 3>) == 9 * sizeof(Vec3<double>));
}

}  // namespace GridFncTest
