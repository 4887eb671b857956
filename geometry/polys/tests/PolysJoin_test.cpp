// Welding a polygon set: coincident points shared, broken faces repaired or
// removed, duplicates removed, and a set with nothing to weld left alone.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <set>
#include <vector>

#include "geometry/mesh/tests/MeshTestUtil.h"
#include "geometry/polys/Polys.h"
#include "geometry/surface/nurbs/NSurf.h"
#include "geometry/surface/nurbs/NurbsSurface.h"

namespace PolysJoinTest {
using meshtest::Ints;
using meshtest::NoElems;
using meshtest::Vec;
using V = Vec3<double>;

namespace {

int AddP(Polys& s, const V& p) {
    return s.pnts.AddPoint(p, 64);
}

// A quad on four new points.
void AddQuad(Polys& s, const V& a, const V& b, const V& c, const V& d) {
    const int i = AddP(s, a), j = AddP(s, b), k = AddP(s, c), l = AddP(s, d);
    ASSERT_TRUE(s.AddPol(Ints({i, j, k, l}), 16));
}

std::vector<std::vector<int>> Faces(const Polys& s) {
    std::vector<std::vector<int>> out;
    for (int i = 0; i < s.pols.Count(); ++i)
        out.push_back(s.pols[i] ? Vec(s.pols[i]->corners) : std::vector<int>{});
    return out;
}

NSurf* Sheet(Polys& s, const DynamicGrid<int>& idx) {
    auto* e = new NSurf(s.pnts);
    EXPECT_TRUE(e->surf.GetM()->AllocGrid(idx, nullptr));
    return e;
}

DynamicGrid<int> GridOfNewPoints(Polys& s, double x0, double z) {
    DynamicGrid<int> g;
    g.Alloc(3, 3);
    for (int u = 0; u < 3; ++u)
        for (int v = 0; v < 3; ++v)
            g.rows[u][v] = AddP(s, V(x0 + u, v, z));
    return g;
}

}  // namespace

TEST(PolysJoin, NeighbourTakesTheFirstSquaresPoints) {
    NoElems elems;
    Polys s(elems);
    AddQuad(s, V(0, 0, 0), V(1, 0, 0), V(1, 1, 0), V(0, 1, 0));
    AddQuad(s, V(1 + 1e-7, 0, 0), V(2, 0, 0), V(2, 1, 0), V(1, 1 - 1e-7, 0));
    EXPECT_EQ(s.Join(1e-6), 1);
    ASSERT_EQ(s.pols.Count(), 2);
    EXPECT_EQ(Vec(s.pols[0]->corners), std::vector<int>({0, 1, 2, 3}));
    EXPECT_EQ(Vec(s.pols[1]->corners), std::vector<int>({1, 5, 6, 2}));
    // Points are never removed from the table.
    EXPECT_EQ(s.pnts.Count(), 8);
}

TEST(PolysJoin, NothingCoincidentChangesNothing) {
    NoElems elems;
    Polys s(elems);
    AddQuad(s, V(0, 0, 0), V(1, 0, 0), V(1, 1, 0), V(0, 1, 0));
    AddQuad(s, V(1.1, 0, 0), V(2, 0, 0), V(2, 1, 0), V(1.1, 1, 0));
    s.surfs.Add(Sheet(s, GridOfNewPoints(s, 0, 5)), 4);
    const auto before = Faces(s);
    const Surf* surf = s.surfs[0];
    EXPECT_EQ(s.Join(1e-3), 0);
    EXPECT_EQ(Faces(s), before);
    ASSERT_EQ(s.surfs.Count(), 1);
    EXPECT_EQ(s.surfs[0], surf);
    EXPECT_EQ(s.pnts.Count(), 17);
}

TEST(PolysJoin, BrokenFacesRepairedOrRemoved) {
    NoElems elems;
    Polys s(elems);
    // Face 0: a square whose second and third corners weld into one point.
    AddQuad(s, V(0, 0, 0), V(1, 0, 0), V(1, 1e-8, 0), V(0, 1, 0));
    // Face 1: a triangle collapsing to two points.
    const int a = AddP(s, V(5, 0, 0)), b = AddP(s, V(5, 1e-8, 0)), c = AddP(s, V(6, 0, 0));
    ASSERT_TRUE(s.AddPol(Ints({a, b, c}), 4));
    // Face 2: three corners on one line, degenerate at every start: its
    // repair reports no change, yet it must go.
    const int d = AddP(s, V(10, 0, 0)), e = AddP(s, V(11, 0, 0)), f = AddP(s, V(12, 0, 0));
    ASSERT_TRUE(s.AddPol(Ints({d, e, f}), 4));
    // Face 3: untouched.
    AddQuad(s, V(20, 0, 0), V(21, 0, 0), V(21, 1, 0), V(20, 1, 0));
    EXPECT_EQ(s.Join(1e-6), 3);
    ASSERT_EQ(s.pols.Count(), 2);
    EXPECT_EQ(Vec(s.pols[0]->corners), std::vector<int>({0, 1, 3}));
    EXPECT_EQ(Vec(s.pols[1]->corners), std::vector<int>({10, 11, 12, 13}));
}

TEST(PolysJoin, DuplicatesRemovedTheFirstKept) {
    NoElems elems;
    Polys s(elems);
    AddQuad(s, V(0, 0, 0), V(1, 0, 0), V(1, 1, 0), V(0, 1, 0));
    AddQuad(s, V(0, 0, 0), V(1, 0, 0), V(1, 1, 0), V(0, 1, 0));
    // The same loop from another start.
    AddQuad(s, V(1, 1, 0), V(0, 1, 0), V(0, 0, 0), V(1, 0, 0));
    s.pols[0]->sketch = 4;
    EXPECT_EQ(s.Join(1e-6), 2);
    ASSERT_EQ(s.pols.Count(), 1);
    EXPECT_EQ(s.pols[0]->sketch, 4);
    EXPECT_EQ(Vec(s.pols[0]->corners), std::vector<int>({0, 1, 2, 3}));
}

TEST(PolysJoin, UvListsFollowTheFacesKept) {
    NoElems elems;
    Polys s(elems);
    AddQuad(s, V(0, 0, 0), V(1, 0, 0), V(1, 1, 0), V(0, 1, 0));
    // Collapses to two points and goes.
    const int a = AddP(s, V(5, 0, 0)), b = AddP(s, V(5, 1e-8, 0)), c = AddP(s, V(6, 0, 0));
    ASSERT_TRUE(s.AddPol(Ints({a, b, c}), 4));
    AddQuad(s, V(1 + 1e-8, 0, 0), V(2, 0, 0), V(2, 1, 0), V(1, 1, 0));
    const int mi = s.uvMaps.AddEmptyMap("TXUV", 0);
    Polys::Map& map = *s.uvMaps[mi];
    // Entry k of face f is 10 f + k, so each list names its face.
    for (int f = 0; f < 3; ++f) {
        map.AddEmptyUVPol(s.pols[f]->Count(), 4);
        for (int k = 0; k < s.pols[f]->Count(); ++k)
            (*map.pols[f])[k] = 10 * f + k;
    }
    EXPECT_EQ(s.Join(1e-6), 2);
    ASSERT_EQ(s.pols.Count(), 2);
    ASSERT_EQ(map.pols.Count(), 2);
    EXPECT_EQ(Vec(*map.pols[0]), std::vector<int>({0, 1, 2, 3}));
    EXPECT_EQ(Vec(*map.pols[1]), std::vector<int>({20, 21, 22, 23}));
}

TEST(PolysJoin, SurfacesWeldAmongThemselvesAndToFaces) {
    NoElems elems;
    Polys s(elems);
    // Two sheets on their own points side by side: the second takes the
    // first's edge points; a face on the far edge of the second gives its
    // points to that sheet.
    DynamicGrid<int> g0 = GridOfNewPoints(s, 0, 0), g1 = GridOfNewPoints(s, 2, 0);
    AddQuad(s, V(4, 0, 0), V(5, 0, 0), V(5, 2, 0), V(4, 2, 0));
    s.surfs.Add(Sheet(s, g0), 4);
    s.surfs.Add(Sheet(s, g1), 4);
    // A third sheet on the first's points: a duplicate.
    s.surfs.Add(Sheet(s, g0), 4);
    EXPECT_EQ(s.Join(1e-6), 2);
    ASSERT_EQ(s.surfs.Count(), 2);
    VectorArray<V, double> cp;
    s.surfTopo.Reset();
    s.surfTopo.AllocPntSurfI();
    std::set<int> used1;
    DynamicArray<int> pts;
    s.surfs[1]->ExportPnt(pts, 0);
    for (int p : pts)
        used1.insert(p);
    for (int v = 0; v < 3; ++v)
        EXPECT_TRUE(used1.count(g0.rows[2][v])) << v;
    EXPECT_TRUE(used1.count(18));  // the face's first corner, at (4, 0, 0)
    EXPECT_TRUE(used1.count(21));  // at (4, 2, 0)
}

// A k x m grid of quads, each on its own four points, jittered below tol:
// the weld leaves (k + 1)(m + 1) points in use, every face, and every inner
// edge used by two faces running it in opposite directions.
TEST(PolysJoin, RandomUnweldedGridWeldsWhole) {
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> jit(-0.3e-4, 0.3e-4);
    std::uniform_int_distribution<int> size(1, 7);
    NoElems elems;
    for (int round = 0; round < 25; ++round) {
        const int k = size(rng), m = size(rng);
        Polys s(elems);
        auto P = [&](int x, int y) { return V(x + jit(rng), y + jit(rng), 0.5 * x + jit(rng)); };
        // Faces in a shuffled order, so that no order is assumed.
        std::vector<std::pair<int, int>> cells;
        for (int x = 0; x < k; ++x)
            for (int y = 0; y < m; ++y)
                cells.push_back({x, y});
        std::shuffle(cells.begin(), cells.end(), rng);
        for (auto [x, y] : cells)
            AddQuad(s, P(x, y), P(x + 1, y), P(x + 1, y + 1), P(x, y + 1));
        // A face changes when it shares a grid point with an earlier one.
        int changed = 0;
        for (size_t q = 0; q < cells.size(); ++q) {
            bool meets = false;
            for (size_t r = 0; r < q && !meets; ++r)
                meets = std::abs(cells[q].first - cells[r].first) <= 1 &&
                        std::abs(cells[q].second - cells[r].second) <= 1;
            changed += meets ? 1 : 0;
        }
        EXPECT_EQ(s.Join(1e-4), changed);
        ASSERT_EQ(s.pols.Count(), k * m);
        std::set<int> used;
        for (int i = 0; i < s.pols.Count(); ++i) {
            ASSERT_EQ(s.pols[i]->Count(), 4);
            for (int c : s.pols[i]->corners)
                used.insert(c);
        }
        EXPECT_EQ(static_cast<int>(used.size()), (k + 1) * (m + 1));
        s.polTopo.Reset();
        s.polTopo.AllocPntPolI();
        int inner = 0;
        for (int i = 0; i < s.pols.Count(); ++i)
            for (int e = 0; e < 4; ++e) {
                DynamicArray<int> on;
                s.polTopo.PolEdgIncidPolys(PE{i, e}, on);
                ASSERT_GE(on.Count(), 1);
                ASSERT_LE(on.Count(), 2);
                if (on.Count() == 2) {
                    ++inner;
                    DynamicArray<SIEP> recs;
                    s.polTopo.TwoPntIncidPolys(s.pols[i]->At(e), s.pols[i]->At(e + 1), recs, false);
                    ASSERT_EQ(recs.Count(), 2);
                    EXPECT_NE(recs[0].pnt, recs[1].pnt);
                }
            }
        EXPECT_EQ(inner, 2 * ((k - 1) * m + k * (m - 1)));
        // A second join finds nothing more.
        EXPECT_EQ(s.Join(1e-4), 0);
    }
}

}  // namespace PolysJoinTest
