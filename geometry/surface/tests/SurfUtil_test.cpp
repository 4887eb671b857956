// Surface-element utilities: edge counts and edge copies of an element, the
// choice of a candidate by normal, control points of a closed segment as a
// point list, and running distances over a grid of stored points.

#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "geometry/curve/segments/BSplineSegment.h"
#include "geometry/curve/segments/tests/SegTestUtil.h"
#include "geometry/surface/SurfUtil.h"
#include "geometry/surface/nurbs/tests/NSurfTestUtil.h"

namespace SurfUtilTest {

namespace {

using namespace nsurftest;

class SurfUtilTest : public ::testing::Test {
protected:
    Points<double> pts;
    std::mt19937 gen{771};
};

// One copy per real boundary edge: a collapsed edge and the seams of a
// closed direction give none; noPnt copies carry no points.
TEST_F(SurfUtilTest, ExportEdgesCopiesRealBoundaryEdges) {
    std::unique_ptr<NSurf> e(MakePlane(pts, 2, 2, 3, 3));
    EXPECT_EQ(e->CalcEdgCount(), 4);
    for (int v = 0; v < 3; ++v)  // edge 3 onto one point
        e->surf->NetM()[0][v].pnt = e->surf->net[0][0].pnt;
    e->surf->edgSegs.Reset();
    Surf::Segs out;
    e->ExportEdges(out, false);
    ASSERT_EQ(out.Count(), 3);
    for (int k = 0; k < 3; ++k) {
        ASSERT_EQ(out[k]->Count(), 3);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(out[k]->Pnt(i), (*e)[0][k]->Pnt(i));
    }
    Surf::Segs bare;
    e->ExportEdges(bare, true);
    ASSERT_EQ(bare.Count(), 3);
    EXPECT_EQ(bare[1]->Pnt(0), -1);
    EXPECT_EQ(segtest::Cp(*bare[1], 0), segtest::Cp(*out[1], 0));
}

// Random open and closed grids: as many copies as edges that are real
// boundaries, each equal to the element's edge curve.
TEST_F(SurfUtilTest, ExportEdgesOnRandomGrids) {
    for (int round = 0; round < 20; ++round) {
        const bool cu = round % 4 == 1;
        std::unique_ptr<NSurf> e(MakeRandom(pts, gen, 2, 1 + int(gen() % 3), 4, 4, cu));
        int want = 0;
        for (int k = 0; k < 4; ++k)
            want += e->IsEdgOuterNotSing(0, k) ? 1 : 0;
        EXPECT_EQ(want, cu ? 2 : 4);
        Surf::Segs out;
        out.Add(nullptr, 1);  // appended after what is there
        e->ExportEdges(out, false);
        ASSERT_EQ(out.Count(), want + 1);
        int j = 1;
        for (int k = 0; k < 4; ++k) {
            if (!e->IsEdgOuterNotSing(0, k))
                continue;
            const auto* s = (*e)[0][k];
            ASSERT_EQ(out[j]->Count(), s->Count());
            for (int i = 0; i < s->Count(); ++i) {
                EXPECT_EQ(out[j]->Pnt(i), s->Pnt(i));
                EXPECT_EQ(segtest::Cp(*out[j], i), segtest::Cp(*s, i));
            }
            ++j;
        }
    }
}

TEST_F(SurfUtilTest, FindMostAlignedSurfI) {
    Container<Surf> elems;
    // Normals of planes spanned by (1, 0, 0) and (0, cos a, sin a).
    for (double a : {0.0, 0.5, 1.0, 1.5})
        elems.Add(Make(pts, 1, 1, 2, 2, [a](int u, int v) { return V(u, v * std::cos(a), v * std::sin(a)); }),
                  4);
    Vec3<double> n0;
    ASSERT_TRUE(elems[0]->CalcNorm(n0));
    auto list = [](std::initializer_list<int> l) {
        DynamicArray<SIEO> c;
        int k = 0;
        for (int i : l)
            c.Add(SIEO{i, 0, k++, 7}, 8);
        return c;
    };
    EXPECT_EQ(Surf::FindMostAlignedSurfI(n0, elems, DynamicArray<SIEO>()), (SIEO{-1, -1, -1, -1}));
    EXPECT_EQ(Surf::FindMostAlignedSurfI(n0, elems, list({3, 2, 0, 1})), (SIEO{0, 0, 2, 7}));
    EXPECT_EQ(Surf::FindMostAlignedSurfI(n0, elems, list({2, 3, 2})), (SIEO{2, 0, 0, 7}));  // first of equals
    // A candidate naming no element never wins; alone it is still the answer.
    EXPECT_EQ(Surf::FindMostAlignedSurfI(n0, elems, list({9, -1, 3})), (SIEO{3, 0, 2, 7}));
    EXPECT_EQ(Surf::FindMostAlignedSurfI(n0, elems, list({9})), (SIEO{9, 0, 0, 7}));
}

// A closed cubic of seven control points (four distinct) lists its four
// distinct points and the closing one; with the flag the closing one is
// left out.
TEST_F(SurfUtilTest, ExportChainCpOfClosedSegment) {
    const std::vector<V> p = {V(0, 0, 0), V(1, 0, 0), V(1, 1, 0), V(0, 1, 0),
                              V(0, 0, 0), V(1, 0, 0), V(1, 1, 0)};
    std::unique_ptr<BSplineSegment<double>> s(
        segtest::MakeSeg<BSplineSegment<double>>(p, BKnot<double>(3, true, 7)));
    ASSERT_TRUE(s->closed);
    VectorArray<Vec3<double>, double> out;
    out.Add(V(9, 9, 9), 1);
    EXPECT_EQ(s->ExportChainCp(out, true), 1);
    ASSERT_EQ(out.Count(), 5);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(out[1 + i], p[i]);
    EXPECT_EQ(s->ExportChainCp(out, false), 5);
    ASSERT_EQ(out.Count(), 10);
    EXPECT_EQ(out[9], p[0]);
}

TEST_F(SurfUtilTest, DistancesOverPointGrid) {
    // 3 x 2 points one unit apart.
    DynamicGrid<int> idx;
    idx.Alloc(3, 2);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 2; ++c)
            idx[r][c] = pts.AddPoint(V(r, c, 0), 8);
    DynamicGrid<Vec2<double>> d;
    ASSERT_TRUE(CalculateDistancesFromPntGrid(d, pts, idx));
    ASSERT_EQ(d.CountU(), 3);
    ASSERT_EQ(d.CountV(), 2);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 2; ++c) {
            EXPECT_EQ(d[r][c].x, r);
            EXPECT_EQ(d[r][c].y, c);
        }
    // One row: every x 0; one column: every y 0.
    DynamicGrid<int> row;
    row.Alloc(1, 2);
    row[0][0] = idx[0][0];
    row[0][1] = idx[2][1];
    ASSERT_TRUE(CalculateDistancesFromPntGrid(d, pts, row));
    EXPECT_EQ(d[0][1].x, 0);
    EXPECT_DOUBLE_EQ(d[0][1].y, std::sqrt(5.0));
    // An index outside the table adds nothing and is reported.
    idx[1][1] = 999;
    EXPECT_FALSE(CalculateDistancesFromPntGrid(d, pts, idx));
    EXPECT_EQ(d[1][1].x, 0);
    EXPECT_EQ(d[2][1].x, 0);
    EXPECT_EQ(d[2][0].x, 2);
    EXPECT_EQ(d[1][1].y, 0);
}

// Random grids: running sums of the neighbour distances, never decreasing.
TEST_F(SurfUtilTest, DistancesOnRandomGrids) {
    std::uniform_real_distribution<double> c(-3, 3);
    for (int round = 0; round < 20; ++round) {
        const int nu = 1 + int(gen() % 5), nv = 1 + int(gen() % 5);
        DynamicGrid<int> idx;
        idx.Alloc(nu, nv);
        for (int r = 0; r < nu; ++r)
            for (int k = 0; k < nv; ++k)
                idx[r][k] = pts.AddPoint(V(c(gen), c(gen), c(gen)), 64);
        DynamicGrid<Vec2<double>> d;
        ASSERT_TRUE(CalculateDistancesFromPntGrid(d, pts, idx));
        for (int r = 0; r < nu; ++r)
            for (int k = 0; k < nv; ++k) {
                const double x = r == 0 ? 0 : d[r - 1][k].x + pts.Pos(idx[r][k]).Dist(pts.Pos(idx[r - 1][k]));
                const double y = k == 0 ? 0 : d[r][k - 1].y + pts.Pos(idx[r][k]).Dist(pts.Pos(idx[r][k - 1]));
                EXPECT_NEAR(d[r][k].x, x, 1e-12);
                EXPECT_NEAR(d[r][k].y, y, 1e-12);
            }
    }
}

}  // namespace

}  // namespace SurfUtilTest
