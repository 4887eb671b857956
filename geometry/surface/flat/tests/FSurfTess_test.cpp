// Flat surface element tessellation: one polygon per element with its holes
// joined in, attributes handed on, edge points shared through the per-edge
// tables, degenerate faces giving nothing; random holed faces keep their
// area and boundary, random welded grids of faces are watertight.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <vector>

#include "foundation/Container.h"
#include "geometry/curve/segments/BSplineSegment.h"
#include "geometry/curve/segments/LineSegment.h"
#include "geometry/mesh/pol/Pol.h"
#include "geometry/surface/flat/FSurf.h"
#include "geometry/surface/flat/tests/FSurEdgeTestUtil.h"
#include "geometry/surface/SurfTopo.h"
#include "geometry/surface/nurbs/tests/NSurfTestUtil.h"

namespace FSurfTessTest {

namespace {

using V = Vec3<double>;
using Seg = BaseSeg<double>;
using Segs = Container<Seg>;
using Line = LineSegment<double>;
using Lists = Container<DynamicArray<int>>;

DynamicArray<int> Idx(const std::vector<int>& v) {
    DynamicArray<int> a;
    for (int i : v)
        a.Add(i, 8);
    return a;
}

// Twice the signed area of a polygon's corners about n (bridges cancel).
double Area(const Points<double>& t, const Pol& p, const V& n) {
    V s;
    const int m = p.Count();
    for (int i = 0; i < m; ++i)
        s = s + t.Pos(p.corners[i]).Cross(t.Pos(p.corners[(i + 1) % m]));
    return s.Dot(n) / 2;
}

// Directed edges of the polygons without the bridges (an edge walked both
// ways in one polygon), as counts of undirected uses.
std::map<std::pair<int, int>, int> EdgeUses(const Container<Pol>& pols) {
    std::map<std::pair<int, int>, int> uses;
    for (int k = 0; k < pols.Count(); ++k) {
        const Pol& p = *pols[k];
        std::multiset<std::pair<int, int>> dir;
        const int m = p.Count();
        for (int i = 0; i < m; ++i)
            dir.insert({p.corners[i], p.corners[(i + 1) % m]});
        for (auto [a, b] : dir)
            if (dir.count({b, a}) == 0)
                ++uses[{std::min(a, b), std::max(a, b)}];
    }
    return uses;
}

class FSurfTessTest : public ::testing::Test {
protected:
    Points<double> pts;
    Container<Surf> surfs;

    int P(double x, double y) { return pts.AddPoint(V(x, y, 0), 64); }
    Seg* Circle(double cx, double cy, double r) { return fsuretest::CircleCubic(pts, cx, cy, r); }
    // A cubic from point a to point b bulging by h sideways, inner control
    // points new.
    Seg* Bulge(int a, int b, double h) {
        const V A = pts.Pos(a), B = pts.Pos(b);
        const V d = B - A, side(-d.y * h, d.x * h, 0);
        DynamicArray<V> p;
        p.Add(A, 4);
        p.Add(A + d * (1.0 / 3) + side, 4);
        p.Add(A + d * (2.0 / 3) + side, 4);
        p.Add(B, 4);
        auto* s = new BSplineSegment<double>(p, e_p(3), false);
        s->PM(0).pnt = a;
        s->PM(3).pnt = b;
        s->RefreshNoPnt(pts);
        s->RefreshBox();
        return s;
    }
    FSurf* Face(const std::vector<Seg*>& outline) {
        auto* f = new FSurf(pts);
        FSurf::Cur* c = f->AddEmptyCurM(1);
        for (Seg* s : outline) {
            s->RefreshBox();
            c->MoveSegBB(s, 4);
        }
        c->closed = 1;
        surfs.Add(f, 8);
        return f;
    }
    void Topo(SurfTopo& t) {
        t.AllocPntSurfI();
        t.AllocEdges();
    }
};

TEST_F(FSurfTessTest, SquareWithAttributesAndNoTopology) {
    const int a = P(0, 0), b = P(2, 0), c = P(2, 2), d = P(0, 2);
    FSurf* f = Face({new Line(pts, a, b), new Line(pts, b, c), new Line(pts, c, d), new Line(pts, d, a)});
    f->SetElemSketchMat(4, 5, 6);
    Container<Surf> none;
    SurfTopo topo(none, pts);
    Container<Pol> out;
    Lists edg;
    const int before = pts.Count();
    f->Freeze(out, pts, edg, topo, 4);
    ASSERT_EQ(out.Count(), 1);
    const Pol& p = *out[0];
    EXPECT_EQ(p.Count(), 4);
    EXPECT_EQ(pts.Count(), before);  // lines add no points
    EXPECT_EQ(p.elem, 4);
    EXPECT_EQ(p.sketch, 5);
    EXPECT_EQ(p.mat, 6);
    EXPECT_EQ(p.fourth, 0);
    V n;
    ASSERT_TRUE(f->CalcNorm(n));
    EXPECT_NEAR(Area(pts, p, n), 4, 1e-12);  // turned to agree with the normal
    EXPECT_EQ(edg.Count(), 0);               // no topology edges, no tables
}

TEST_F(FSurfTessTest, SquareWithCircularHoleOnTopologyEdges) {
    const int a = P(0, 0), b = P(4, 0), c = P(4, 4), d = P(0, 4);
    FSurf* f = Face({new Line(pts, a, b), new Line(pts, b, c), new Line(pts, c, d), new Line(pts, d, a)});
    FSurf::Cur* hole = f->AddEmptyCurM(2);
    hole->MoveSegBB(Circle(2, 2, 1), 1);
    hole->closed = 1;
    SurfTopo topo(surfs, pts);
    Topo(topo);
    ASSERT_EQ(topo.EdgCount(), 5);
    for (int density : {2, 4, 7}) {
        SCOPED_TRACE(density);
        Container<Pol> out;
        Lists edg;
        f->Freeze(out, pts, edg, topo, density);
        ASSERT_EQ(out.Count(), 1);
        EXPECT_EQ(edg.Count(), 5);
        const DynamicArray<int>* h = edg[topo.FindEdg(*(*f)[1][0]).i];
        ASSERT_NE(h, nullptr);
        // The hole's samples, the first repeated at the end, joined by a
        // bridge walked both ways.
        const int samples = h->Count() - 1;
        EXPECT_EQ((*h)[0], (*h)[samples]);
        EXPECT_EQ(out[0]->Count(), 4 + samples + 2);
        V n;
        ASSERT_TRUE(f->CalcNorm(n));
        double hole = 0;
        for (int k = 0; k < samples; ++k)
            hole += pts.Pos((*h)[k]).Cross(pts.Pos((*h)[k + 1])).z / 2;
        EXPECT_NEAR(Area(pts, *out[0], n), 16 - std::abs(hole), 1e-9);  // the hole cut out
        EXPECT_GT(std::abs(hole), 2.0);
        for (int k = 0; k < samples; ++k)
            EXPECT_NEAR((pts.Pos((*h)[k]) - V(2, 2, 0)).Length(), 1, 0.1);
    }
}

TEST_F(FSurfTessTest, DensityFloorAndSharedSamples) {
    // Two faces on one bulging cubic: the second reuses the first one's
    // points, reversed, and adds none.
    const int a = P(0, 0), b = P(1, 0), c = P(1, 1), d = P(0, 1), e = P(2, 0), g = P(2, 1);
    Seg* shared = Bulge(b, c, 0.2);
    Seg* back = shared->Clone();
    back->Reverse();
    FSurf* left = Face({new Line(pts, a, b), shared, new Line(pts, c, d), new Line(pts, d, a)});
    FSurf* right = Face({new Line(pts, b, e), new Line(pts, e, g), new Line(pts, g, c), back});
    SurfTopo topo(surfs, pts);
    Topo(topo);
    const struct {
        int density, n;  // the density asked and the one used
    } cases[] = {{0, 2}, {1, 2}, {2, 2}, {3, 3}, {4, 4}};
    for (auto k : cases) {
        SCOPED_TRACE(k.density);
        DynamicArray<V> samples;
        shared->Calc5IsoDivPoints(samples, 0, k.n, e_IsoRange(0), 8);
        ASSERT_GT(samples.Count(), 2);
        Container<Pol> out;
        Lists edg;
        left->Freeze(out, pts, edg, topo, k.density);
        const int mid = pts.Count();
        right->Freeze(out, pts, edg, topo, k.density);
        EXPECT_EQ(pts.Count(), mid);
        ASSERT_EQ(out.Count(), 2);
        EXPECT_EQ(out[0]->Count(), samples.Count() + 2);
        EXPECT_EQ(out[1]->Count(), samples.Count() + 2);
        for (auto [edge, uses] : EdgeUses(out)) {
            const bool onCurve =
                !(edge.first == a || edge.first == d || edge.second == a || edge.second == d ||
                  edge.first == e || edge.first == g || edge.second == e || edge.second == g ||
                  (edge.first == std::min(b, c) && edge.second == std::max(b, c)));
            EXPECT_EQ(uses, onCurve ? 2 : 1) << edge.first << "-" << edge.second;
        }
    }
}

TEST_F(FSurfTessTest, DegenerateFacesGiveNothing) {
    struct Case {
        const char* name;
        std::vector<V> p;
    };
    const Case cases[] = {{"collinear", {V(0, 0, 0), V(1, 0, 0), V(2, 0, 0)}},
                          {"one point", {V(1, 1, 1), V(1, 1, 1), V(1, 1, 1)}},
                          {"not finite", {V(0, 0, 0), V(NAN, 0, 0), V(0, 1, 0)}}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        std::vector<int> idx;
        for (const V& p : k.p)
            idx.push_back(pts.AddPoint(p, 8));
        FSurf f(pts);
        f.AllocPolygon(Idx(idx));
        f.loops[0]->MoveSegBB(Bulge(idx[0], idx[1], 0), 1);
        Container<Surf> none;
        SurfTopo topo(none, pts);
        Container<Pol> out;
        Lists edg;
        const int before = pts.Count();
        f.Freeze(out, pts, edg, topo, 5);
        EXPECT_EQ(out.Count(), 0);
        EXPECT_EQ(pts.Count(), before);
    }
    // A collapsed edge leaves the loop without a normal: nothing until the
    // edge is dropped.
    const int a = P(0, 0), b = P(1, 0), c = P(1, 1);
    FSurf f(pts);
    f.AllocPolygon(Idx({a, b, c}));
    f.loops[0]->MoveSegBB(new Line(pts, a, a), 1);
    Container<Surf> none;
    SurfTopo topo(none, pts);
    Container<Pol> out;
    Lists edg;
    V n;
    if (!f.CalcNorm(n)) {
        f.Freeze(out, pts, edg, topo, 3);
        EXPECT_EQ(out.Count(), 0);
    }
    bool remove = true;
    EXPECT_TRUE(f.FixSingular(remove));
    EXPECT_FALSE(remove);
    f.Freeze(out, pts, edg, topo, 3);
    ASSERT_EQ(out.Count(), 1);
    EXPECT_EQ(out[0]->Count(), 3);
    FSurf empty(pts);
    empty.Freeze(out, pts, edg, topo, 3);
    EXPECT_EQ(out.Count(), 1);
}

// Random outlines with random holes (lines and circles): the polygon's area
// is the outline's less the holes', its corners lie on the loops, and apart
// from the bridges every polygon edge runs along a loop.
TEST_F(FSurfTessTest, RandomHoledFacesKeepAreaAndBoundary) {
    std::mt19937 rng(193);
    std::uniform_real_distribution<double> u(0, 1);
    for (int iter = 0; iter < 12; ++iter) {
        SCOPED_TRACE(iter);
        surfs.Reset();
        const int n = 4 + iter % 6;
        std::vector<int> oi;
        double area = 0;
        std::vector<V> op;
        for (int i = 0; i < n; ++i) {
            const double ang = 2 * M_PI * (i + 0.3 * u(rng)) / n, r = 10 * (0.85 + 0.15 * u(rng));
            op.push_back(V(r * std::cos(ang), r * std::sin(ang), 0));
            oi.push_back(pts.AddPoint(op.back(), 64));
        }
        for (int i = 0; i < n; ++i)
            area += op[i].x * op[(i + 1) % n].y - op[(i + 1) % n].x * op[i].y;
        area /= 2;
        std::vector<Seg*> ring;
        for (int i = 0; i < n; ++i)
            ring.push_back(new Line(pts, oi[i], oi[(i + 1) % n]));
        FSurf* f = Face(ring);
        // Holes along a row inside the outline: squares (random direction)
        // and circles.
        const int holes = iter % 4;
        std::vector<const Seg*> circles;
        for (int h = 0; h < holes; ++h) {
            const double cx = -4.5 + 3 * h, cy = -1 + 2 * u(rng), r = 0.5 + 0.5 * u(rng);
            FSurf::Cur* c = f->AddEmptyCurM(holes + 1);
            if (h % 2 == 0) {
                std::vector<int> q = {P(cx - r, cy - r), P(cx + r, cy - r), P(cx + r, cy + r),
                                      P(cx - r, cy + r)};
                if (u(rng) < 0.5)
                    std::swap(q[1], q[3]);
                for (int i = 0; i < 4; ++i)
                    c->MoveSegBB(new Line(pts, q[i], q[(i + 1) % 4]), 4);
                area -= 4 * r * r;
            } else {
                c->MoveSegBB(Circle(cx, cy, r), 1);
                circles.push_back(c->SegAt(0));
            }
            c->closed = 1;
        }
        f->RefreshBoxRecur();
        SurfTopo topo(surfs, pts);
        Topo(topo);
        Container<Pol> out;
        Lists edg;
        f->Freeze(out, pts, edg, topo, 8);
        ASSERT_EQ(out.Count(), 1);
        V N;
        ASSERT_TRUE(f->CalcNorm(N));
        // A circle hole takes out the area of its samples.
        for (const Seg* c : circles) {
            const DynamicArray<int>& h = *edg[topo.FindEdg(*c).i];
            double a = 0;
            for (int k = 0; k + 1 < h.Count(); ++k)
                a += pts.Pos(h[k]).Cross(pts.Pos(h[k + 1])).z / 2;
            area -= std::abs(a);
        }
        EXPECT_NEAR(Area(pts, *out[0], N), std::abs(area), 1e-9);
        for (auto [edge, uses] : EdgeUses(out)) {
            EXPECT_EQ(uses, 1);
            const V mid = (pts.Pos(edge.first) + pts.Pos(edge.second)) * 0.5;
            // A loop edge's midpoint lies on the boundary: just inside
            // nudged one way and just outside nudged the other.
            const V along = pts.Pos(edge.second) - pts.Pos(edge.first);
            V side(-along.y, along.x, 0);
            side.Normalize();
            const bool in1 = f->IsPntInsideFSurf(mid + side * 1e-3, e_PAxis(2), 1e-9);
            const bool in2 = f->IsPntInsideFSurf(mid - side * 1e-3, e_PAxis(2), 1e-9);
            EXPECT_NE(in1, in2) << edge.first << "-" << edge.second;
        }
    }
}

// A random grid of unit cells, every inner edge a line or a bulging cubic
// shared by its two cells (the second reversed): tessellations are
// watertight, inner edges used by exactly two polygons, outer edges by one.
TEST_F(FSurfTessTest, RandomWeldedGridsAreWatertight) {
    std::mt19937 rng(2193);
    std::uniform_real_distribution<double> u(0, 1);
    for (int iter = 0; iter < 8; ++iter) {
        SCOPED_TRACE(iter);
        surfs.Reset();
        const int nx = 2 + iter % 3, ny = 1 + iter % 3;
        std::vector<std::vector<int>> g(nx + 1, std::vector<int>(ny + 1));
        for (int i = 0; i <= nx; ++i)
            for (int j = 0; j <= ny; ++j)
                g[i][j] = P(i, j);
        // Horizontal edge (i, j) runs g[i][j] -> g[i + 1][j]; vertical (i, j)
        // g[i][j] -> g[i][j + 1].
        std::map<std::pair<int, int>, Seg*> made;
        auto edge = [&](int p, int q) -> Seg* {
            auto it = made.find({q, p});
            if (it != made.end()) {
                Seg* r = it->second->Clone();
                r->Reverse();
                return r;
            }
            const V a = pts.Pos(p), b = pts.Pos(q);
            const bool border =
                (a.x == b.x && (a.x == 0 || a.x == nx)) || (a.y == b.y && (a.y == 0 || a.y == ny));
            // Border edges stay straight, so the cells fill the grid's area.
            Seg* s = border || u(rng) < 0.5 ? static_cast<Seg*>(new Line(pts, p, q))
                                            : Bulge(p, q, 0.3 * (u(rng) - 0.5));
            made[{p, q}] = s;
            return s;
        };
        for (int i = 0; i < nx; ++i)
            for (int j = 0; j < ny; ++j)
                Face({edge(g[i][j], g[i + 1][j]), edge(g[i + 1][j], g[i + 1][j + 1]),
                      edge(g[i + 1][j + 1], g[i][j + 1]), edge(g[i][j + 1], g[i][j])});
        SurfTopo topo(surfs, pts);
        Topo(topo);
        Container<Pol> out;
        Lists edg;
        const int density = 2 + iter % 5;
        for (int k = 0; k < surfs.Count(); ++k)
            surfs[k]->Freeze(out, pts, edg, topo, density);
        ASSERT_EQ(out.Count(), nx * ny);
        std::map<std::pair<int, int>, int> uses = EdgeUses(out);
        int outer = 0;
        for (auto [e, c] : uses) {
            const V a = pts.Pos(e.first), b = pts.Pos(e.second);
            const bool border = (a.x == 0 && b.x == 0) || (a.y == 0 && b.y == 0) ||
                                (a.x == nx && b.x == nx) ||
                                (a.y == ny && b.y == ny);  // border edges are straight: no samples between
            EXPECT_EQ(c, border ? 1 : 2) << a.x << "," << a.y << " " << b.x << "," << b.y;
            outer += border;
        }
        EXPECT_EQ(outer, 2 * (nx + ny));
        double total = 0;
        for (int k = 0; k < out.Count(); ++k)
            total += std::abs(Area(pts, *out[k], V(0, 0, 1)));
        EXPECT_NEAR(total, nx * ny, 1e-9);
    }
}

// A flat face welded to a bicubic NURBS element along its curved-free but
// many-pointed edge: whichever is tessellated first, the seam's pieces are
// used by exactly two polygons and the second adds no seam points.
TEST_F(FSurfTessTest, WeldedToNurbsElementIsWatertight) {
    for (bool flatFirst : {false, true}) {
        SCOPED_TRACE(flatFirst);
        surfs.Reset();
        NSurf* ns = nsurftest::MakePlane(pts, 3, 3, 4, 4);
        surfs.Add(ns, 2);
        const Seg* seam = (*ns)[0][1];  // u = 3, from (3, 0) to (3, 3)
        ASSERT_EQ(seam->Count(), 4);
        const int s0 = seam->Pnt(0), s1 = seam->Pnt(3), a = P(5, 0), b = P(5, 3);
        Seg* back = seam->Clone();
        back->Reverse();
        Face({new Line(pts, s0, a), new Line(pts, a, b), new Line(pts, b, s1), back});
        SurfTopo topo(surfs, pts);
        Topo(topo);
        Container<Pol> out;
        Lists edg;
        const int order[2] = {flatFirst ? 1 : 0, flatFirst ? 0 : 1};
        surfs[order[0]]->Freeze(out, pts, edg, topo, 4);
        const int mid = pts.Count();
        surfs[order[1]]->Freeze(out, pts, edg, topo, 4);
        if (!flatFirst) {
            EXPECT_EQ(pts.Count(), mid);  // the face takes every point from the lists
        }
        ASSERT_GT(out.Count(), 1);
        int seamUses = 0, flatOnly = 0;
        const Pol& flat = *out[flatFirst ? 0 : out.Count() - 1];
        std::set<std::pair<int, int>> flatEdges;
        for (int i = 0; i < flat.Count(); ++i) {
            const int p = flat.corners[i], q = flat.corners[(i + 1) % flat.Count()];
            flatEdges.insert({std::min(p, q), std::max(p, q)});
        }
        for (auto [e, n] : EdgeUses(out)) {
            EXPECT_LE(n, 2);
            const bool onSeam =
                std::abs(pts.Pos(e.first).x - 3) < 1e-9 && std::abs(pts.Pos(e.second).x - 3) < 1e-9;
            if (onSeam) {
                EXPECT_EQ(n, 2) << e.first << "-" << e.second;
                ++seamUses;
            }
            if (flatEdges.count(e) && !onSeam)
                ++flatOnly;
        }
        EXPECT_GT(seamUses, 3);
        EXPECT_EQ(flatOnly, 3);
    }
}

}  // namespace

}  // namespace FSurfTessTest
