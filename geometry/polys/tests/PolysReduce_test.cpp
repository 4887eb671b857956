// Whole-set surface operations of polygon sets: exploding shared faces and
// surfaces onto points of their own, reducing groups of flat surfaces to
// one, the subdivision driver, open surface edges and surface neighbours.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <tuple>
#include <vector>

#include "geometry/curve/segments/BaseSeg.h"
#include "geometry/mesh/tests/MeshTestUtil.h"
#include "geometry/polys/Polys.h"
#include "geometry/polys/tests/PolysTestUtil.h"
#include "geometry/surface/flat/FSurf.h"
#include "geometry/surface/nurbs/NSurf.h"
#include "geometry/surface/nurbs/NurbsSurface.h"
#include "view/ESurPick.h"

namespace PolysReduceTest {
using meshtest::Ints;
using meshtest::NoElems;
using V = Vec3<double>;

namespace {

// An element set that selects only the listed elements.
class SelElems : public NoElems {
public:
    // Element numbers held here are matched against the elem value given to each surface, so a
    // test selects a surface by putting its element number in this set.
    std::set<int> sel;
    bool IsElemSel(int e) const override { return sel.count(e) > 0; }
};

// A polygon set whose points are welded by position, with flat surfaces and
// faces added over them.
struct Set {
    NoElems all;
    Polys s;
    // Keyed on the exact coordinates with no tolerance. Two positions weld only when their doubles
    // compare equal, so a test must get a shared corner from the same literals or the same
    // computation each time.
    std::map<std::tuple<double, double, double>, int> at;

    // With no argument the set runs over its own NoElems. That member is declared before s because
    // members are built in declaration order and s is constructed from it. An element set passed
    // in has to be declared before the Set, so that it outlives it.
    explicit Set(Elements* e = nullptr) : s(e ? *e : all) {}
    int P(const V& p) {
        const auto key = std::make_tuple(p.x, p.y, p.z);
        auto it = at.find(key);
        if (it != at.end())
            return it->second;
        const int i = s.pnts.AddPoint(p, 64);
        at[key] = i;
        return i;
    }
    // A flat surface through the points in order (one loop), element elem.
    int Surf(const std::vector<V>& ring, int elem) {
        // Points go through P, so corners shared with earlier surfaces reuse their index, and a
        // position repeated within the ring yields the same index twice. One test relies on this
        // to build a collapsed edge. Returns the index of the new surface.
        DynamicArray<int> idx;
        for (const V& p : ring)
            idx.Add(P(p), 8);
        auto* f = new FSurf(s.pnts);
        f->AllocPolygon(idx);
        f->RefreshBoxRecur();
        // The 7 is the material that later checks look for on result surfaces, to show that it was
        // carried over.
        f->SetElemSketchMat(elem, -1, 7);
        s.surfs.Add(f, 16);
        return s.surfs.Count() - 1;
    }
    // An axis-parallel rectangle in z = 0, anticlockwise seen from +z.
    int Rect(double x0, double y0, double x1, double y1, int elem) {
        // The corner order fixes the edge numbers: 0 runs along y0, 1 along x1, 2 along y1 and 3
        // along x0. The surface edge test addresses edges by these numbers.
        return Surf({V(x0, y0, 0), V(x1, y0, 0), V(x1, y1, 0), V(x0, y1, 0)}, elem);
    }
    int Face(const std::vector<V>& ring) {
        return polystest::AddRingFace(s, ring, [&](const V& p) { return P(p); });
    }
    // Call this after the last face or surface has been added and before the operation under test.
    // The incidence records describe what the set holds when they are built, so later additions
    // would be absent from them.
    void Topo() {
        s.ResetTopo();
        s.polTopo.AllocPntPolI();
        s.surfTopo.AllocIfMissing();
    }
};

// The start points of the loop's segments, in loop order.
std::vector<int> LoopPnts(const Surf& f, int loop) {
    // Takes just the first point of each segment, since a segment's last point is the start of the
    // next. Inner control points of a curved edge are therefore left out; EdgePnts includes them.
    std::vector<int> out;
    const Surf::Segs& segs = f[loop];
    for (int k = 0; k < segs.Count(); ++k)
        out.push_back(segs[k]->PC(0).PntI());
    return out;
}

// Returning a set drops order and duplicates, so comparisons do not depend on which corner a loop
// starts at or which way it runs. Tests that care about the corner count check the loop size
// separately.
std::set<std::tuple<double, double, double>> Positions(const Points<double>& t, const std::vector<int>& idx) {
    std::set<std::tuple<double, double, double>> out;
    for (int i : idx)
        out.insert(std::make_tuple(t.Pos(i).x, t.Pos(i).y, t.Pos(i).z));
    return out;
}

// A 3 x 3 NURBS sheet over x0 .. x0 + 2, y 0 .. 2, its middle point raised
// by bump; sheets two apart share an edge.
int Sheet(Set& src, double x0, double bump, int elem) {
    // Index u runs along x and v along y. The columns at the ends go through P like all other
    // points, so a sheet at x0 = 0 and one at x0 = 2 weld on the three points at x = 2. A bump of
    // 0 leaves the sheet flat.
    DynamicGrid<int> g;
    g.Alloc(3, 3);
    for (int u = 0; u < 3; ++u)
        for (int v = 0; v < 3; ++v)
            g.rows[u][v] = src.P(V(x0 + u, v, u == 1 && v == 1 ? bump : 0));
    auto* n = new NSurf(src.s.pnts);
    EXPECT_TRUE(n->surf.GetM()->AllocGrid(g, nullptr));
    n->SetElemSketchMat(elem, -1, -1);
    src.s.surfs.Add(n, 4);
    return src.s.surfs.Count() - 1;
}

// Every point index the surface's edges name.
std::set<int> EdgePnts(const Surf& f) {
    std::set<int> out;
    for (int l = 0; l < f.IhCount(); ++l)
        for (int e = 0; e < f.EdgCount(l); ++e)
            for (int k = 0; k < f[l][e]->Count(); ++k)
                out.insert(f[l][e]->PC(k).PntI());
    return out;
}

// Signed-free area of a closed polyline loop (its vector area's length).
double LoopArea(const Points<double>& t, const std::vector<int>& idx) {
    // Adds the cross products of consecutive points, closing from the last back to the first. For
    // the unit square at the origin the z terms are 0, 1, 1 and 0, so the sum has length 2 and the
    // area is 1. For a closed loop the position of the origin cancels out.
    V sum;
    for (size_t k = 0; k < idx.size(); ++k)
        sum += t.Pos(idx[k]).Cross(t.Pos(idx[(k + 1) % idx.size()]));
    return 0.5 * sum.Length();
}

double SurfArea(const Points<double>& t, const Surf& f) {
    // Loop 0 is taken as the outline and each later loop as a hole to subtract, so the result is
    // meaningful only when the outline comes first. Loops are measured through their segment start
    // points, which is exact for straight edges.
    double a = LoopArea(t, LoopPnts(f, 0));
    for (int l = 1; l < f.IhCount(); ++l)
        a -= LoopArea(t, LoopPnts(f, l));
    return a;
}

// For results whose members matter but whose order is not part of the check.
std::vector<int> Sorted(const DynamicArray<int>& a) {
    std::vector<int> v(a.begin(), a.end());
    std::sort(v.begin(), v.end());
    return v;
}

}  // namespace

// ---- explode

TEST(PolysExplode, TwoQuadsSharingAnEdgeGiveEightPoints) {
    struct Case {
        // The field listed holds the faces expected to be exploded, and pnts the point count of
        // the result. A face that shares no point with another is neither listed nor copied.
        const char* what;
        std::vector<std::vector<V>> faces;
        std::vector<int> listed;
        int pnts;
    };
    // The expected point count is the sum of the corners of the listed faces. Two quads on an edge
    // have 6 welded points and come out with 4 + 4 = 8; the pair of triangles gives 3 + 3 = 6, and
    // the isolated third one adds nothing.
    const Case cases[] = {
        {"two quads on an edge",
         {{V(0, 0, 0), V(1, 0, 0), V(1, 1, 0), V(0, 1, 0)}, {V(1, 0, 0), V(2, 0, 0), V(2, 1, 0), V(1, 1, 0)}},
         {0, 1},
         8},
        {"two quads on one point",
         {{V(0, 0, 0), V(1, 0, 0), V(1, 1, 0), V(0, 1, 0)}, {V(1, 1, 0), V(2, 1, 0), V(2, 2, 0), V(1, 2, 0)}},
         {0, 1},
         8},
        {"an isolated quad", {{V(0, 0, 0), V(1, 0, 0), V(1, 1, 0), V(0, 1, 0)}}, {}, 0},
        {"a pair and an isolated triangle",
         {{V(0, 0, 0), V(1, 0, 0), V(1, 1, 0)},
          {V(0, 0, 0), V(1, 1, 0), V(0, 1, 0)},
          {V(5, 5, 0), V(6, 5, 0), V(6, 6, 0)}},
         {0, 1},
         6},
    };
    for (const Case& c : cases) {
        Set src;
        for (const auto& f : c.faces)
            src.Face(f);
        // Only the first face gets this material, so the comparison of each copy with its source
        // would notice attributes taken from the wrong face.
        src.s.pols[0]->mat = 3;
        src.Topo();
        NoElems e;
        Polys out(e);
        DynamicArray<int> pi, si;
        EXPECT_EQ(src.s.Explode(out, pi, si), int(c.listed.size())) << c.what;
        EXPECT_EQ(std::vector<int>(pi.begin(), pi.end()), c.listed) << c.what;
        EXPECT_EQ(si.Count(), 0) << c.what;
        ASSERT_EQ(out.pols.Count(), int(c.listed.size())) << c.what;
        EXPECT_EQ(out.pnts.Count(), c.pnts) << c.what;
        // Shared by all result faces of the case, so an insert fails whether a point is repeated
        // within one face or used by two.
        std::set<int> used;
        for (int k = 0; k < out.pols.Count(); ++k) {
            const Pol& f = *out.pols[k];
            const Pol& g = *src.s.pols[c.listed[k]];
            ASSERT_EQ(f.Count(), g.Count());
            EXPECT_EQ(f.mat, g.mat);
            for (int j = 0; j < f.Count(); ++j) {
                EXPECT_TRUE(used.insert(f.corners[j]).second) << c.what;  // no point shared
                EXPECT_EQ(f.CornerPos(j), g.CornerPos(j)) << c.what;
            }
        }
        for (int i = 0; i < out.pnts.Count(); ++i) {
            EXPECT_EQ(out.pnts[i].state, e_PntState_New);
            EXPECT_EQ(out.pnts[i].srcIndex, -1);
        }
    }
}

TEST(PolysExplode, RandomWeldedGridKeepsEachFace) {
    // A fixed seed keeps the sequence of grids repeatable from run to run.
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> n(1, 5);
    std::uniform_real_distribution<double> d(-1, 1);
    for (int run = 0; run < 20; ++run) {
        const int cols = n(rng), rows = n(rng);
        Set src;
        // A wavy grid: corners shared by up to four quads.
        std::vector<std::vector<V>> p(cols + 1, std::vector<V>(rows + 1));
        // Each grid corner is computed once and stored. Up to four quads then read the same
        // doubles, which the exact welding in Set needs; recomputing the random offset per quad
        // would leave them unconnected.
        for (int i = 0; i <= cols; ++i)
            for (int j = 0; j <= rows; ++j)
                p[i][j] = V(i + 0.3 * d(rng), j + 0.3 * d(rng), d(rng));
        for (int i = 0; i < cols; ++i)
            for (int j = 0; j < rows; ++j)
                src.Face({p[i][j], p[i + 1][j], p[i + 1][j + 1], p[i][j + 1]});
        src.Topo();
        NoElems e;
        Polys out(e);
        DynamicArray<int> pi, si;
        const int quads = cols * rows;
        // A single quad has nothing to share and yields nothing. In any larger grid every quad
        // touches another, so all are exploded: 2 by 3 cells have 12 welded points and give 6
        // faces with 24 points.
        const int want = quads > 1 ? quads : 0;
        ASSERT_EQ(src.s.Explode(out, pi, si), want);
        EXPECT_EQ(out.pnts.Count(), 4 * want);
        for (int k = 0; k < out.pols.Count(); ++k)
            for (int j = 0; j < 4; ++j) {
                // New points are numbered in face order and then corner order, so face k owns
                // points 4k to 4k + 3. The source face is found through pi.
                EXPECT_EQ(out.pols[k]->corners[j], 4 * k + j);
                EXPECT_EQ(out.pols[k]->CornerPos(j), src.s.pols[pi[k]]->CornerPos(j));
            }
    }
}

TEST(PolysExplode, UvListsComeAlong) {
    Set src;
    src.Face({V(0, 0, 0), V(1, 0, 0), V(1, 1, 0), V(0, 1, 0)});
    src.Face({V(1, 0, 0), V(2, 0, 0), V(2, 1, 0), V(1, 1, 0)});
    // The map is added after both faces because the loop below writes through one corner list per
    // face.
    const int m = src.s.uvMaps.AddEmptyMap("Texture", 2);
    auto* map = src.s.uvMaps[m];
    for (int f = 0; f < 2; ++f)
        for (int k = 0; k < 4; ++k) {
            // The value encodes its owner: corner 2 of face 1 gets (1.2, 2). A list attached to
            // the wrong face or shifted by a corner would show up when the values are compared.
            map->uvs.Add(Vec2<double>(f + 0.1 * k, k), 8);
            map->pols[f]->Add(map->uvs.Count() - 1, 4);
        }
    src.Topo();
    NoElems e;
    Polys out(e);
    DynamicArray<int> pi, si;
    ASSERT_EQ(src.s.Explode(out, pi, si), 2);
    ASSERT_EQ(out.uvMaps.Count(), 1);
    EXPECT_STREQ(out.uvMaps[0]->Name(), "Texture");
    for (int f = 0; f < 2; ++f) {
        // The comparison goes through the list to the UV values, so the numbering of the entries
        // in the result's map is left open.
        const DynamicArray<int>* l = out.uvMaps[0]->List(f);
        ASSERT_TRUE(l);
        ASSERT_EQ(l->Count(), 4);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(out.uvMaps[0]->uvs[(*l)[k]], Vec2<double>(f + 0.1 * k, k));
    }
}

TEST(PolysExplode, SharedSurfacesGetTheirOwnPoints) {
    Set src;
    src.Rect(0, 0, 1, 1, 0);
    src.Rect(1, 0, 2, 1, 1);
    src.Rect(5, 5, 6, 6, 2);  // apart
    src.Topo();
    NoElems e;
    Polys out(e);
    DynamicArray<int> pi, si;
    EXPECT_EQ(src.s.Explode(out, pi, si), 2);
    EXPECT_EQ(Sorted(si), (std::vector<int>{0, 1}));
    ASSERT_EQ(out.surfs.Count(), 2);
    std::set<int> a, b;
    for (int p : LoopPnts(*out.surfs[0], 0))
        a.insert(p);
    for (int p : LoopPnts(*out.surfs[1], 0))
        b.insert(p);
    // Checks both that the two copies share no point and that the indices refer to the result's
    // own point table.
    for (int p : a) {
        EXPECT_EQ(b.count(p), 0u);
        EXPECT_TRUE(out.pnts.IsPnt(p));
    }
    EXPECT_EQ(Positions(out.pnts, LoopPnts(*out.surfs[1], 0)),
              Positions(src.s.pnts, LoopPnts(*src.s.surfs[1], 0)));
    EXPECT_EQ(out.surfs[1]->mat, 7);

    DynamicArray<int> again;
    EXPECT_EQ(src.s.Explode(src.s, again, again), 0);  // not into itself
}

TEST(PolysExplode, NurbsSheetsComeApart) {
    Set src;
    Sheet(src, 0, 0.5, 0);
    Sheet(src, 2, 0, 1);
    Sheet(src, 10, 0, 2);  // apart
    src.Topo();
    NoElems e;
    Polys out(e);
    DynamicArray<int> pi, si;
    EXPECT_EQ(src.s.Explode(out, pi, si), 2);
    EXPECT_EQ(std::vector<int>(si.begin(), si.end()), (std::vector<int>{0, 1}));
    ASSERT_EQ(out.surfs.Count(), 2);
    std::set<int> a = EdgePnts(*out.surfs[0]), b = EdgePnts(*out.surfs[1]);
    for (int p : a)
        EXPECT_EQ(b.count(p), 0u);
    for (int k = 0; k < 2; ++k) {
        // Control points are compared exactly and in order, which also covers the raised middle
        // point that no edge names.
        VectorArray<V, double> want, got;
        ASSERT_TRUE(src.s.surfs[k]->ExportCP(want));
        ASSERT_TRUE(out.surfs[k]->ExportCP(got));
        ASSERT_EQ(got.Count(), want.Count());
        for (int i = 0; i < got.Count(); ++i)
            EXPECT_EQ(got[i], want[i]);
    }
}

TEST(PolysExplode, BlendIsNotOffered) {
    Set src;
    src.Rect(0, 0, 1, 1, 0);
    NoElems e;
    Polys out(e);
    ESurPick<double> a, b;
    // Besides the false return, the checks below require that nothing was added to the target and
    // that the source kept its surface.
    EXPECT_FALSE(src.s.Blend(out, a, b, V(1, 0, 0), V(0, 1, 0)));
    EXPECT_EQ(out.surfs.Count() + out.pols.Count() + out.pnts.Count(), 0);
    EXPECT_EQ(src.s.surfs.Count(), 1);
}

// ---- surface edges

TEST(PolysSurfEdges, OpenEdgesAndNeighbours) {
    Set src;
    src.Rect(0, 0, 1, 1, 0);
    src.Rect(1, 0, 2, 1, 1);
    src.Rect(9, 9, 10, 10, 2);
    src.Rect(2, 1, 3, 2, 3);                            // touches 1 at one corner
    src.Face({V(0, 0, 0), V(0.5, -1, 0), V(1, 0, 0)});  // under 0's first edge
    src.Topo();
    struct Case {
        // The flag faces says whether polygon faces along the edge count as well as surfaces; open
        // is the expected answer.
        int s, loop, edge;
        bool faces, open;
    };
    // Edge 0 of surface 0 shows the difference: no other surface lies on it, but the triangle
    // does, so it is open only while faces are ignored. Edge 1 of surface 0 and edge 3 of surface
    // 1 are the same line from (1, 0) to (1, 1). An edge, loop or surface index out of range
    // answers false.
    const Case cases[] = {
        {0, 0, 0, false, true},  {0, 0, 0, true, false},  // a face lies along it
        {0, 0, 1, false, false}, {1, 0, 3, true, false},  // shared
        {0, 0, 2, true, true},   {1, 0, 1, true, true},  {0, 0, 9, true, false},
        {0, 3, 0, true, false},  {7, 0, 0, true, false}, {-1, 0, 0, true, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(src.s.IsSurfEdgOpen(c.s, c.loop, c.edge, c.faces), c.open)
            << c.s << " " << c.loop << " " << c.edge << " " << c.faces;

    DynamicArray<SIEP> nb;
    // One common point is enough to be a neighbour: surface 0 shares an edge with surface 1, while
    // surface 3 meets it only at (2, 1). An isolated surface and an index past the end both give
    // 0.
    EXPECT_EQ(src.s.CalculateConnectedSurf(nb, 1), 2);
    std::vector<int> got;
    for (const SIEP& r : nb)
        got.push_back(r.elem);
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<int>{0, 3}));
    nb.Reset();
    EXPECT_EQ(src.s.CalculateConnectedSurf(nb, 2), 0);
    EXPECT_EQ(src.s.CalculateConnectedSurf(nb, 12), 0);
}

// ---- reduction

TEST(PolysReduceNurbs, GroupsOfFlatSurfaces) {
    struct Case {
        const char* what;
        bool grow, reduce;
        std::set<int> selected;    // elements selected
        double tilt;               // z of the second square's far edge
        int surfs;                 // new surfaces
        std::vector<int> corners;  // corners of each new outline
        std::vector<int> listed;
    };
    // The joined pair has six boundary points. Reducing drops (1, 0) and (1, 1), which lie on
    // straight runs, and leaves 4 corners; keeping the lines leaves all 6. When the two are not
    // joined, each is still replaced and listed on its own, with 4 corners.
    const Case cases[] = {
        {"grown and reduced", true, true, {0, 1}, 0, 1, {4}, {0, 1}},
        {"grown, lines kept", true, false, {0, 1}, 0, 1, {6}, {0, 1}},
        {"not grown", false, true, {0, 1}, 0, 2, {4, 4}, {0, 1}},
        {"neighbour not selected", true, true, {0}, 0, 2, {4, 4}, {0, 1}},
        {"neighbour tilted", true, true, {0, 1}, 0.5, 2, {4, 4}, {0, 1}},
    };
    for (const Case& c : cases) {
        SelElems sel;
        sel.sel = c.selected;
        Set src(&sel);
        src.Rect(0, 0, 1, 1, 0);
        src.Surf({V(1, 0, 0), V(2, 0, c.tilt), V(2, 1, c.tilt), V(1, 1, 0)}, 1);
        src.Topo();
        Polys out(sel);
        DynamicArray<int> listed;
        src.s.ReduceNurbs(out, listed, Ints({0, 1}), DynamicArray<bool>(), c.grow, c.reduce, 0.01, 1e-6);
        EXPECT_EQ(Sorted(listed), c.listed) << c.what;
        ASSERT_EQ(out.surfs.Count(), c.surfs) << c.what;
        // Points dropped from an outline are not removed from the result's point table, so its
        // size matches the source in every case.
        EXPECT_EQ(out.pnts.Count(), src.s.pnts.Count()) << c.what;
        for (int k = 0; k < c.surfs; ++k) {
            const Surf& f = *out.surfs[k];
            ASSERT_TRUE(f.IsFSurf());
            ASSERT_EQ(f.IhCount(), 1) << c.what;
            EXPECT_EQ(int(LoopPnts(f, 0).size()), c.corners[k]) << c.what << " " << k;
            EXPECT_EQ(f.mat, 7);
            V n, m;
            // The second square tilts by atan(0.5), about 0.46 radians, so a bound of 0.6 admits
            // it while an outline wound the other way, with its normal reversed, would fail.
            ASSERT_TRUE(f.CalcNorm(n));
            ASSERT_TRUE(src.s.surfs[0]->CalcNorm(m));
            EXPECT_LT(n.Angle(m), 0.6) << c.what;  // the seed's side
        }
        if (c.surfs == 1) {
            EXPECT_NEAR(SurfArea(out.pnts, *out.surfs[0]), 2.0, 1e-12) << c.what;
            // Without reduction the outline must name all six welded source points, which are
            // numbered 0 to 5.
            const auto want =
                c.reduce
                    ? std::set<std::tuple<double, double, double>>{{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}}
                    : Positions(src.s.pnts, {0, 1, 2, 3, 4, 5});
            EXPECT_EQ(Positions(out.pnts, LoopPnts(*out.surfs[0], 0)), want) << c.what;
        }
    }
}

TEST(PolysReduceNurbs, HoleComesSecondWhateverTheChainOrder) {
    // Eight squares round a missing middle one, listed from the inside out
    // and the other way.
    for (bool reversed : {false, true}) {
        Set src;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                if (i != 1 || j != 1)
                    src.Rect(i, j, i + 1, j + 1, src.s.surfs.Count());
        src.Topo();
        DynamicArray<int> list;
        // Reversing the list changes which square starts the group, and so which boundary chain
        // may be met first. The outline must still be loop 0.
        for (int k = 0; k < 8; ++k)
            list.Add(reversed ? 7 - k : k, 8);
        NoElems e;
        Polys out(e);
        DynamicArray<int> listed;
        src.s.ReduceNurbs(out, listed, list, DynamicArray<bool>(), true, true, 0.01, 1e-6);
        EXPECT_EQ(Sorted(listed), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
        ASSERT_EQ(out.surfs.Count(), 1);
        const Surf& f = *out.surfs[0];
        ASSERT_EQ(f.IhCount(), 2);
        EXPECT_EQ(Positions(out.pnts, LoopPnts(f, 0)),
                  (std::set<std::tuple<double, double, double>>{{0, 0, 0}, {3, 0, 0}, {3, 3, 0}, {0, 3, 0}}));
        EXPECT_EQ(Positions(out.pnts, LoopPnts(f, 1)),
                  (std::set<std::tuple<double, double, double>>{{1, 1, 0}, {2, 1, 0}, {2, 2, 0}, {1, 2, 0}}));
        // The 3 by 3 outline less the 1 by 1 hole: 9 - 1 = 8.
        EXPECT_NEAR(SurfArea(out.pnts, f), 8.0, 1e-12);
        EXPECT_NE(f.CalcOrient(0), f.CalcOrient(1));  // the hole runs against the outline
    }
}

TEST(PolysReduceNurbs, NeighbourOutsideTheGroupLosesTheDroppedPoint) {
    // 0 and 1 grow together; 2, unselected, runs under both through the
    // point (1, 0) the group drops, so it is rebuilt without it too.
    SelElems sel;
    sel.sel = {0, 1};
    Set src(&sel);
    src.Rect(0, 0, 1, 1, 0);
    src.Rect(1, 0, 2, 1, 1);
    // Five corners, with (1, 0) in the middle of the straight top side. Removing that point does
    // not change the shape.
    src.Surf({V(0, -1, 0), V(2, -1, 0), V(2, 0, 0), V(1, 0, 0), V(0, 0, 0)}, 2);
    src.Rect(7, 7, 8, 8, 3);  // nothing to reduce
    src.Topo();
    Polys out(sel);
    DynamicArray<int> listed;
    // The list names only 0 and 1, yet 2 must be reported too because its outline changes. The
    // merged surface comes first in the result and the rebuilt neighbour second; the distant
    // square is left alone.
    src.s.ReduceNurbs(out, listed, Ints({0, 1}), DynamicArray<bool>(), true, true, 0.01, 1e-6);
    EXPECT_EQ(Sorted(listed), (std::vector<int>{0, 1, 2}));
    ASSERT_EQ(out.surfs.Count(), 2);
    EXPECT_EQ(LoopPnts(*out.surfs[0], 0).size(), 4u);
    EXPECT_EQ(Positions(out.pnts, LoopPnts(*out.surfs[1], 0)),
              (std::set<std::tuple<double, double, double>>{{0, -1, 0}, {2, -1, 0}, {2, 0, 0}, {0, 0, 0}}));
    EXPECT_EQ(src.s.surfs.Count(), 4);  // the source stays
    EXPECT_EQ(LoopPnts(*src.s.surfs[2], 0).size(), 5u);
}

TEST(PolysReduceNurbs, GroupWhoseBoundaryDoesNotCloseStays) {
    // A collapsed edge stops the walk round the pair: nothing would replace
    // them, so neither is listed.
    Set src;
    // The repeated (1, 1) welds to one index, so one edge starts and ends at the same point.
    src.Surf({V(0, 0, 0), V(1, 0, 0), V(1, 1, 0), V(1, 1, 0), V(0, 1, 0)}, 0);
    src.Rect(1, 0, 2, 1, 1);
    src.Topo();
    NoElems e;
    Polys out(e);
    DynamicArray<int> listed;
    src.s.ReduceNurbs(out, listed, Ints({0, 1}), DynamicArray<bool>(), true, true, 0.01, 1e-6);
    EXPECT_EQ(listed.Count(), 0);
    EXPECT_EQ(out.surfs.Count(), 0);
}

TEST(PolysReduceNurbs, FlatNurbsSheetsJoinCurvedOnesStay) {
    Set src;
    Sheet(src, 0, 0, 0);
    Sheet(src, 2, 0, 1);
    Sheet(src, 10, 0.5, 2);  // curved
    Sheet(src, 4, 0.5, 3);   // curved, next to the second
    src.Topo();
    NoElems e;
    Polys out(e);
    DynamicArray<int> listed;
    // The list begins with a curved sheet, so a seed that cannot be reduced must not stop the ones
    // after it. Sheet 3 shares the points at x = 4 with the flat sheet 1 but must not be drawn
    // into its group.
    src.s.ReduceNurbs(out, listed, Ints({2, 0, 1, 3}), DynamicArray<bool>(), true, true, 0.01, 1e-6);
    EXPECT_EQ(Sorted(listed), (std::vector<int>{0, 1}));
    ASSERT_EQ(out.surfs.Count(), 1);
    const Surf& f = *out.surfs[0];
    ASSERT_TRUE(f.IsFSurf());
    ASSERT_EQ(f.IhCount(), 1);
    // The six outer edges of the pair, end to end, all in the plane.
    const Surf::Segs& loop = f[0];
    // Two sheets of four edges lose the shared edge on both sides: 8 - 2 = 6. Although reduction
    // is on, the collinear edges stay separate segments here, unlike the straight polygon outlines
    // above.
    ASSERT_EQ(loop.Count(), 6);
    for (int k = 0; k < 6; ++k) {
        const BaseSeg<double>& g = *loop[k];
        EXPECT_EQ(g.PC(g.Count() - 1).PntI(), loop[(k + 1) % 6]->PC(0).PntI());
        for (int i = 0; i < g.Count(); ++i)
            EXPECT_EQ(out.pnts.Pos(g.PC(i).PntI()).z, 0.0);
    }
    EXPECT_NEAR(SurfArea(out.pnts, f), 8.0, 1e-12);
}

TEST(PolysReduceNurbs, NothingForAnEmptyList) {
    Set src;
    src.Rect(0, 0, 1, 1, 0);
    src.Topo();
    NoElems e;
    Polys out(e);
    DynamicArray<int> listed;
    // An empty list leaves the result wholly empty: not even the point table is filled.
    src.s.ReduceNurbs(out, listed, DynamicArray<int>(), DynamicArray<bool>(), true, true, 0.01, 1e-6);
    EXPECT_EQ(listed.Count(), 0);
    EXPECT_EQ(out.pnts.Count(), 0);
    // Both indices are out of range for a set with one surface and are passed over.
    src.s.ReduceNurbs(out, listed, Ints({5, -1}), DynamicArray<bool>(), true, true, 0.01, 1e-6);
    EXPECT_EQ(listed.Count(), 0);
    EXPECT_EQ(out.surfs.Count(), 0);
}

TEST(PolysReduceNurbs, RandomCoplanarGridBecomesOneRectangle) {
    std::mt19937 rng(5);
    std::uniform_int_distribution<int> n(1, 4);
    std::uniform_real_distribution<double> d(-1, 1), w(0.2, 2);
    for (int run = 0; run < 25; ++run) {
        const int cols = n(rng), rows = n(rng);
        // A random frame; the cells have random widths and heights.
        const V o(5 * d(rng), 5 * d(rng), 5 * d(rng));
        V a(d(rng), d(rng), d(rng)), b(d(rng), d(rng), d(rng));
        // Nearly parallel directions would make the next step normalize a vector close to zero, so
        // such a draw is skipped.
        if (a.Cross(b).Length() < 0.1)
            continue;
        a.Normalize();
        // Removing the part of b along a makes the frame orthonormal, so the expected area is
        // simply total width times total height.
        b = (b - a * a.Dot(b)).Normalized();
        std::vector<double> xs{0}, ys{0};
        for (int i = 0; i < cols; ++i)
            xs.push_back(xs.back() + w(rng));
        for (int j = 0; j < rows; ++j)
            ys.push_back(ys.back() + w(rng));
        // The same indices always go through the same arithmetic and give identical doubles.
        // Neighbouring cells weld because of this, and the later lookups with src.P find existing
        // points instead of adding new ones.
        auto at = [&](int i, int j) { return o + a * xs[i] + b * ys[j]; };
        Set src;
        DynamicArray<int> list;
        for (int i = 0; i < cols; ++i)
            for (int j = 0; j < rows; ++j) {
                list.Add(src.Surf({at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)}, 0), 8);
            }
        // The result must not depend on which cell comes first or on the order in which neighbours
        // are met.
        std::shuffle(list.begin(), list.end(), rng);
        src.Topo();
        NoElems e;
        Polys out(e);
        DynamicArray<int> listed;
        src.s.ReduceNurbs(out, listed, list, DynamicArray<bool>(), true, true, 1e-6, 1e-6);
        // Holds for a 1 by 1 grid too: a lone flat surface is also listed and replaced by one
        // surface.
        ASSERT_EQ(int(listed.Count()), cols * rows) << run;
        ASSERT_EQ(out.surfs.Count(), 1) << run;
        const Surf& f = *out.surfs[0];
        ASSERT_EQ(f.IhCount(), 1) << run;
        const std::vector<int> corners = LoopPnts(f, 0);
        EXPECT_EQ(Positions(out.pnts, corners),
                  Positions(src.s.pnts,
                            {src.P(at(0, 0)), src.P(at(cols, 0)), src.P(at(cols, rows)), src.P(at(0, rows))}))
            << run;
        EXPECT_NEAR(SurfArea(out.pnts, f), xs.back() * ys.back(), 1e-9) << run;
    }
}

// ---- subdivision driver

// A flat surface that records how it was asked to subdivide and answers
// with a copy of itself for counts above one.
class SplitSurf : public FSurf {
public:
    struct Call {
        int count, hint, shared;
    };
    // All surfaces of the test write to one vector, so it shows the order of the calls as well as
    // their arguments.
    std::vector<Call>* calls;
    SplitSurf(Points<double>& t, std::vector<Call>* c) : FSurf(t), calls(c) {}
    bool SubDivide(Container<Surf>& out, Pnts& table, Container<Segs>& shared, const SurfTopo& /*topo*/,
                   int count, double /*tol*/, int hint) override {
        // Recorded before the count is looked at, so calls that produce nothing are seen as well.
        calls->push_back({count, hint, shared.Count()});
        if (count < 2)
            return false;
        out.Add(Clone(table), 4);
        return true;
    }
};

TEST(PolysSubDivide, SelectedSurfacesTakeTheCount) {
    SelElems sel;
    sel.sel = {1};
    Set src(&sel);
    std::vector<SplitSurf::Call> calls;
    for (int k = 0; k < 3; ++k) {
        auto* f = new SplitSurf(src.s.pnts, &calls);
        DynamicArray<int> idx;
        // The corners are welded through P so that adjacent squares share an edge. Three squares
        // of four edges with two edges in common give 12 - 2 = 10 distinct ones.
        for (V p : {V(k, 0, 0), V(k + 1, 0, 0), V(k + 1, 1, 0), V(k, 1, 0)})
            idx.Add(src.P(p), 4);
        f->AllocPolygon(idx);
        f->SetElemSketchMat(k, -1, -1);
        src.s.surfs.Add(f, 4);
    }
    Polys out(sel);
    DynamicArray<int> listed;
    // Topo is not called beforehand, so the driver has to manage without records prepared by the
    // caller.
    src.s.SubDivideNurbs(out, listed, 3, 1e-6);
    ASSERT_EQ(calls.size(), 3u);
    // Ten distinct edges, one shared list each; the hint is the surface count.
    for (int k = 0; k < 3; ++k) {
        // Unselected surfaces are still asked, with a count of 1. They answer false and add
        // nothing, which is why only surface 1 is listed.
        EXPECT_EQ(calls[k].count, k == 1 ? 3 : 1);
        EXPECT_EQ(calls[k].hint, 3);
        EXPECT_EQ(calls[k].shared, 10);
    }
    EXPECT_EQ(std::vector<int>(listed.begin(), listed.end()), (std::vector<int>{1}));
    EXPECT_EQ(out.surfs.Count(), 1);

    // The kernels' own kinds do not subdivide (yet): nothing listed.
    Set plain;
    plain.Rect(0, 0, 1, 1, 0);
    NoElems e;
    Polys none(e);
    DynamicArray<int> l2;
    plain.s.SubDivideNurbs(none, l2, 4, 1e-6);
    EXPECT_EQ(l2.Count(), 0);
    EXPECT_EQ(none.surfs.Count(), 0);
    Set empty;
    // The target and list from the plain case are used again; both were just checked to be empty,
    // so the count below still speaks for this call.
    empty.s.SubDivideNurbs(none, l2, 4, 1e-6);
    EXPECT_EQ(l2.Count(), 0);
}

}  // namespace PolysReduceTest
