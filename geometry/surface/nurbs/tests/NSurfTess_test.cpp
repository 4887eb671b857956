// Tessellation of NURBS surface elements: sample and face counts, points
// shared with neighbours through the per-edge lists, collapsed edges, closed
// directions, degenerate surfaces, and random welded grids of surfaces that
// must tessellate watertight with every sample on its surface.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <numbers>
#include <random>
#include <utility>
#include <vector>

#include "geometry/mesh/pol/Pol.h"
#include "geometry/surface/nurbs/NSurf.h"
#include "geometry/surface/nurbs/tests/NSurfTestUtil.h"
#include "geometry/surface/nurbs/NurbsSurface.h"
#include "geometry/surface/SurfTopo.h"

namespace NSurfTessTest {

namespace {

using V3 = Vec3<double>;
using Table = Points<double>;
using PosFn = std::function<V3(int, int)>;

using nsurftest::AddGrid;
using nsurftest::MakeSurf;

V3 Wavy(int u, int v) {
    return V3(u, v, 0.3 * std::sin(u + 2.0 * v));
}

// A set of elements with its topology, built after the elements are in.
struct Model {
    Table table;
    Container<Surf> surfs;
    Container<Pol> pols;
    Container<DynamicArray<int>> edgPnts;

    void Topo(SurfTopo& topo) {
        topo.AllocPntSurfI();
        topo.AllocEdges();
    }
};

// How many faces use each undirected edge between consecutive corners.
std::map<std::pair<int, int>, int> EdgeUse(const Container<Pol>& pols) {
    std::map<std::pair<int, int>, int> use;
    for (int i = 0; i < pols.Count(); ++i) {
        const Pol& p = *pols[i];
        for (int k = 0; k < p.Count(); ++k) {
            int a = p.corners[k], b = p.corners[(k + 1) % p.Count()];
            if (a > b)
                std::swap(a, b);
            ++use[{a, b}];
        }
    }
    return use;
}

TEST(NSurfFreeze, BicubicFourByFourAtDensityFourAndItsNeighbour) {
    Model m;
    const DynamicGrid<int> a = AddGrid(m.table, 4, 4, Wavy);
    // The neighbour shares a's edge at u = 3 (a's edge 1) as its edge at u = 0.
    DynamicGrid<int> b;
    b.Alloc(4, 4);
    for (int u = 0; u < 4; ++u)
        for (int v = 0; v < 4; ++v)
            b.rows[u][v] = u == 0 ? a.rows[3][v] : m.table.AddPoint(Wavy(u + 3, v), 16);
    NSurf* sa = MakeSurf(m.table, a);
    sa->SetElemSketchMat(7, 3, 2);
    m.surfs.Add(sa, 2);
    m.surfs.Add(MakeSurf(m.table, b), 2);
    SurfTopo topo(m.surfs, m.table);
    m.Topo(topo);
    ASSERT_EQ(topo.EdgCount(), 7);

    const int before = m.table.Count();
    sa->Freeze(m.pols, m.table, m.edgPnts, topo, 4);
    ASSERT_EQ(m.edgPnts.Count(), 7);
    // 13 x 13 samples, of which the four corners are the corner control points.
    EXPECT_EQ(m.table.Count() - before, 13 * 13 - 4);
    ASSERT_EQ(m.pols.Count(), 144);
    for (int i = 0; i < m.pols.Count(); ++i) {
        EXPECT_EQ(m.pols[i]->Count(), 4);
        EXPECT_EQ(m.pols[i]->elem, 7);
        EXPECT_EQ(m.pols[i]->sketch, 3);
        EXPECT_EQ(m.pols[i]->mat, 2);
        EXPECT_EQ(m.pols[i]->fourth, 0);
    }
    int filled = 0;
    for (int e = 0; e < m.edgPnts.Count(); ++e)
        if (m.edgPnts[e]->Count() > 0) {
            EXPECT_EQ(m.edgPnts[e]->Count(), 13);
            ++filled;
        }
    EXPECT_EQ(filled, 4);

    // The neighbour takes the 13 points of the shared edge from the list;
    // only its two far corners are its own points.
    const int mid = m.table.Count();
    m.surfs[1]->Freeze(m.pols, m.table, m.edgPnts, topo, 4);
    EXPECT_EQ(m.table.Count() - mid, 13 * 13 - 13 - 2);
    EXPECT_EQ(m.pols.Count(), 288);
    const auto use = EdgeUse(m.pols);
    int twice = 0;
    for (const auto& [edge, n] : use) {
        EXPECT_LE(n, 2);
        twice += n == 2;
    }
    // Inner edges of both 12 x 12 quad grids plus the 12 pieces of the seam.
    EXPECT_EQ(twice, 2 * (2 * 12 * 11) + 12);
}

TEST(NSurfFreeze, CollapsedEdgeOnItsOwnTableMakesTriangles) {
    Model m;
    DynamicGrid<int> idx = AddGrid(m.table, 4, 4, Wavy);
    // Edge 3 (u = 0) collapses to the point of [0][0].
    for (int v = 1; v < 4; ++v)
        idx.rows[0][v] = idx.rows[0][0];
    m.surfs.Add(MakeSurf(m.table, idx), 1);
    SurfTopo topo(m.surfs, m.table);
    m.Topo(topo);
    const int before = m.table.Count();
    m.surfs[0]->Freeze(m.pols, m.table, m.edgPnts, topo, 4);
    // No point for the 13 samples of the pole; corners 1 and 2 are the grid's.
    EXPECT_EQ(m.table.Count() - before, 13 * 13 - 13 - 2);
    ASSERT_EQ(m.pols.Count(), 144);
    int tris = 0;
    for (int i = 0; i < m.pols.Count(); ++i) {
        const Pol& p = *m.pols[i];
        if (p.Count() == 3) {
            ++tris;
            bool pole = false;
            for (int k = 0; k < 3; ++k)
                pole = pole || p.corners[k] == idx.rows[0][0];
            EXPECT_TRUE(pole);
        } else {
            EXPECT_EQ(p.Count(), 4);
        }
    }
    EXPECT_EQ(tris, 12);
}

// Tessellations that put the surface on another table, or of a closed
// surface, cannot take the stored points; a collapsed edge still becomes one
// point and its faces triangles.
TEST(NSurfFreeze, OtherTableAndClosedDirections) {
    struct Case {
        const char* name;
        bool otherTable;
        bool closedV;
        bool pole;
        int added;  // points put on the target table
        int faces;  // faces made
        int tris;   // of which triangles
    };
    // 4 x 4 open net at density 2: 7 x 7 samples, 36 quads. A ring of 4
    // distinct columns (7 stored, closed cubic) at density 2: 7 x 8 samples,
    // 6 x 8 quads.
    const Case cases[] = {
        {"own table", false, false, false, 49 - 4, 36, 0},
        {"other table", true, false, false, 49, 36, 0},
        {"other table with a pole", true, false, true, 49 - 7 + 1, 36, 6},
        {"closed in v", false, true, false, 56, 48, 0},
        {"closed in v with a pole", false, true, true, 56 - 8, 48, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Model m;
        Table other;
        DynamicGrid<int> idx;
        if (c.closedV) {
            idx.Alloc(4, 5);
            for (int u = 0; u < 4; ++u)
                for (int v = 0; v < 4; ++v) {
                    const double a = v * std::numbers::pi / 2, r = 1.0 + u;
                    idx.rows[u][v] = m.table.AddPoint(V3(r * std::cos(a), r * std::sin(a), 0.2 * u), 16);
                }
            for (int u = 0; u < 4; ++u)
                idx.rows[u][4] = idx.rows[u][0];
        } else {
            idx = AddGrid(m.table, 4, 4, Wavy);
        }
        if (c.pole)  // edge 3 (u = 0) collapses
            for (int v = 1; v < idx.nv; ++v)
                idx.rows[0][v] = idx.rows[0][0];
        NSurf* s = MakeSurf(m.table, idx);
        m.surfs.Add(s, 1);
        ASSERT_EQ(s->surf.Get()->IsClosedV(), c.closedV);
        SurfTopo topo(m.surfs, m.table);
        m.Topo(topo);
        Table& target = c.otherTable ? other : m.table;
        const int before = target.Count();
        s->Freeze(m.pols, target, m.edgPnts, topo, 2);
        EXPECT_EQ(target.Count() - before, c.added);
        EXPECT_EQ(m.pols.Count(), c.faces);
        int tris = 0;
        for (int i = 0; i < m.pols.Count(); ++i)
            tris += m.pols[i]->Count() == 3;
        EXPECT_EQ(tris, c.tris);
        for (const auto& [edge, n] : EdgeUse(m.pols))
            EXPECT_LE(n, 2);
    }
}

// Grids too small, densities that insert nothing, and surfaces that have no
// area or cannot be evaluated.
TEST(NSurfFreeze, SizesDensitiesAndDegenerateSurfaces) {
    struct Case {
        const char* name;
        int nu, nv, density;
        PosFn pos;
        int faces;
        bool addsPoints;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {"one row", 1, 4, 4, Wavy, 0, false},
        {"bilinear 2 x 2 ignores the density", 2, 2, 6, Wavy, 1, false},
        {"2 x 4: one step across the two rows", 2, 4, 3, Wavy, 9, true},
        {"density 1", 4, 4, 1, Wavy, 9, true},
        {"density 0 inserts nothing", 4, 4, 0, Wavy, 9, true},
        {"density -3 inserts nothing", 4, 4, -3, Wavy, 9, true},
        {"all points on one spot", 4, 4, 3, [](int, int) { return V3(1, 2, 3); }, 0, false},
        {"all points on one line", 4, 4, 3, [](int u, int v) { return V3(u + v, 2.0 * (u + v), 0); }, 0,
         false},
        {"a point not a number", 4, 4, 3,
         [nan](int u, int v) { return u == 1 && v == 2 ? V3(nan, 0, 0) : Wavy(u, v); }, 0, false},
        {"an infinite point", 4, 4, 3,
         [](int u, int v) {
             return u == 2 && v == 2 ? V3(std::numeric_limits<double>::infinity(), 0, 0) : Wavy(u, v);
         },
         0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Model m;
        const DynamicGrid<int> idx = AddGrid(m.table, c.nu, c.nv, c.pos);
        m.surfs.Add(MakeSurf(m.table, idx), 1);
        SurfTopo topo(m.surfs, m.table);
        m.Topo(topo);
        const int before = m.table.Count();
        m.surfs[0]->Freeze(m.pols, m.table, m.edgPnts, topo, c.density);
        EXPECT_EQ(m.pols.Count(), c.faces);
        EXPECT_EQ(m.table.Count() > before, c.addsPoints);
        for (int i = 0; i < m.table.Count(); ++i) {
            if (i < before)
                continue;
            const V3& p = m.table.Pos(i);
            EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
        }
        for (int i = 0; i < m.pols.Count(); ++i)
            EXPECT_GE(m.pols[i]->Count(), 3);
    }
}

// Zero weights everywhere leave nothing to evaluate.
TEST(NSurfFreeze, ZeroWeightsMakeNothing) {
    Model m;
    const DynamicGrid<int> idx = AddGrid(m.table, 4, 4, Wavy);
    DynamicGrid<double> w;
    w.Alloc(4, 4);
    for (int u = 0; u < 4; ++u)
        for (int v = 0; v < 4; ++v)
            w.rows[u][v] = 0.0;
    NSurf* s = new NSurf(m.table);
    ASSERT_TRUE(s->surf.GetM()->AllocGrid(idx, &w));
    m.surfs.Add(s, 1);
    SurfTopo topo(m.surfs, m.table);
    m.Topo(topo);
    const int before = m.table.Count();
    s->Freeze(m.pols, m.table, m.edgPnts, topo, 3);
    EXPECT_EQ(m.pols.Count(), 0);
    EXPECT_EQ(m.table.Count(), before);
}

// A neighbour that sampled the shared edge otherwise hands over its ends
// only: the corners still meet and nothing is read past the list.
TEST(NSurfFreeze, NeighbourListOfAnotherLengthGivesItsEnds) {
    Model m;
    const DynamicGrid<int> a = AddGrid(m.table, 4, 4, Wavy);
    m.surfs.Add(MakeSurf(m.table, a), 1);
    SurfTopo topo(m.surfs, m.table);
    m.Topo(topo);
    m.surfs[0]->Freeze(m.pols, m.table, m.edgPnts, topo, 2);
    const int end0 = m.table.AddPoint(V3(0, 0, 0), 1), end1 = m.table.AddPoint(V3(3, 0, 0), 1);
    for (int e = 0; e < m.edgPnts.Count(); ++e) {
        DynamicArray<int>& l = *m.edgPnts[e];
        ASSERT_EQ(l.Count(), 7);
        l.ReAlloc(3);
        l[0] = end0;
        l[1] = -5;  // not read
        l[2] = end1;
    }
    Container<Pol> again;
    const int before = m.table.Count();
    m.surfs[0]->Freeze(again, m.table, m.edgPnts, topo, 2);
    ASSERT_EQ(again.Count(), 36);
    EXPECT_EQ(m.table.Count() - before, 49 - 4);  // the corners came from the lists
    bool used0 = false, used1 = false;
    for (int i = 0; i < again.Count(); ++i)
        for (int k = 0; k < again[i]->Count(); ++k) {
            used0 = used0 || again[i]->corners[k] == end0;
            used1 = used1 || again[i]->corners[k] == end1;
            EXPECT_GE(again[i]->corners[k], 0);
        }
    EXPECT_TRUE(used0 && used1);
}

// Random grids of welded surfaces: every block takes its piece of one global
// net (so neighbours share their edge's control points), some blocks are
// turned over (their shared edges then run against the topology's), and the
// whole tessellates watertight with every corner on its surface.
TEST(NSurfFreeze, RandomWeldedGridsAreWatertightAndOnTheirSurfaces) {
    std::mt19937 g(27);
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        const int R = 1 + int(g() % 3), C = 1 + int(g() % 3);
        const int density = 1 + int(g() % 4);
        // Control lines per block row (U) and block column (V): 2 to 5, so
        // degrees 1 to 3.
        std::vector<int> ru(R), cv(C), r0(R + 1, 0), c0(C + 1, 0);
        for (int i = 0; i < R; ++i) {
            ru[i] = 2 + int(g() % 4);
            r0[i + 1] = r0[i] + ru[i] - 1;
        }
        for (int i = 0; i < C; ++i) {
            cv[i] = 2 + int(g() % 4);
            c0[i + 1] = c0[i] + cv[i] - 1;
        }
        Model m;
        std::uniform_real_distribution<double> h(-1.0, 1.0);
        DynamicGrid<int> all;
        all.Alloc(r0[R] + 1, c0[C] + 1);
        for (int u = 0; u <= r0[R]; ++u)
            for (int v = 0; v <= c0[C]; ++v)
                all.rows[u][v] = m.table.AddPoint(V3(u, v, h(g)), 64);
        for (int i = 0; i < R; ++i)
            for (int k = 0; k < C; ++k) {
                DynamicGrid<int> idx;
                idx.Alloc(ru[i], cv[k]);
                for (int u = 0; u < ru[i]; ++u)
                    for (int v = 0; v < cv[k]; ++v)
                        idx.rows[u][v] = all.rows[r0[i] + u][c0[k] + v];
                NSurf* s = MakeSurf(m.table, idx);
                s->SetElemSketchMat(i * C + k, -1, -1);
                if (g() % 2)
                    s->FlipSurf();
                m.surfs.Add(s, R * C);
            }
        SurfTopo topo(m.surfs, m.table);
        m.Topo(topo);
        // Outer edges once, inner edges shared: 2RC + R + C distinct edges.
        ASSERT_EQ(topo.EdgCount(), 2 * R * C + R + C);
        std::vector<int> owner;
        for (int s = 0; s < m.surfs.Count(); ++s) {
            const int n0 = m.pols.Count();
            m.surfs[s]->Freeze(m.pols, m.table, m.edgPnts, topo, density);
            ASSERT_GT(m.pols.Count(), n0);
            owner.resize(m.pols.Count(), s);
        }
        // Watertight: edges used once lie on the outline of the whole net.
        const double maxU = r0[R], maxV = c0[C];
        auto onOutline = [&](int p) {
            const V3& q = m.table.Pos(p);
            return std::fabs(q.x) < 1e-9 || std::fabs(q.x - maxU) < 1e-9 || std::fabs(q.y) < 1e-9 ||
                   std::fabs(q.y - maxV) < 1e-9;
        };
        for (const auto& [edge, n] : EdgeUse(m.pols)) {
            ASSERT_LE(n, 2);
            if (n == 1) {
                EXPECT_TRUE(onOutline(edge.first) && onOutline(edge.second))
                    << edge.first << "-" << edge.second;
            }
        }
        // Every face carries its surface's index, and its corners lie on
        // that surface: 40 random corners a round (the foot search starts
        // from the iso lists).
        for (int i = 0; i < m.pols.Count(); ++i)
            EXPECT_EQ(m.pols[i]->elem, owner[i]);
        for (int s = 0; s < m.surfs.Count(); ++s)
            static_cast<NSurf*>(m.surfs[s])->surf.GetM()->AllocIso(4);
        for (int n = 0; n < 40; ++n) {
            const int i = int(g() % unsigned(m.pols.Count()));
            const NurbsSurface<double>& sur = *static_cast<NSurf*>(m.surfs[owner[i]])->surf.Get();
            const int k = int(g() % unsigned(m.pols[i]->Count()));
            SurFoot<double> foot;
            const V3& p = m.table.Pos(m.pols[i]->corners[k]);
            ASSERT_TRUE(sur.IteratePnt(foot, p, Range<double>(0.0, 1.0)));
            EXPECT_LT(foot.dist, 1e-6);
            EXPECT_EQ(m.pols[i]->elem, owner[i]);
        }
    }
}

}  // namespace

}  // namespace NSurfTessTest
