// Quads and patches both ways: surfaces of a model into the quads of their
// control grids (open and closed grids, other kinds untouched), quad grids
// of a polygon set into surfaces on or through their points, and random
// grids taken there and back, which must give the faces they started from.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "geometry/mesh/faces/Quad.h"
#include "geometry/mesh/nurbs/tests/NurbsModelFixture.h"
#include "geometry/mesh/tests/MeshTestUtil.h"
#include "geometry/polys/Polys.h"
#include "geometry/base/SurFoot.h"
#include "geometry/surface/nurbs/NSurf.h"
#include "geometry/surface/nurbs/NurbsSurface.h"
#include "modify/smart/PatchToQuadNurbs.h"
#include "modify/smart/QuadToPatch.h"

namespace PatchToQuadNurbsTest {

namespace {

using V = Vec3<double>;
using Ring = std::vector<V>;

// A NURBS surface on new points (row u, column v at (u, v, bump)); with
// closedU its rows run round a circle and the first repeats as the last.
NurbsSurface<double>* GridSurf(Nurbs<double>& m, int nu, int nv, bool closedU = false) {
    DynamicGrid<int> g;
    const int rows = closedU ? nu + 1 : nu;
    g.Alloc(rows, nv);
    for (int u = 0; u < nu; ++u)
        for (int v = 0; v < nv; ++v) {
            const double a = 6.283185307179586 * u / nu;
            const V p = closedU ? V(std::cos(a), std::sin(a), v) : V(u, v, 0.1 * u * v);
            g[u][v] = m.pnts.AddPoint(p, 64);
        }
    if (closedU)
        for (int v = 0; v < nv; ++v)
            g[nu][v] = g[0][v];
    auto* s = new NurbsSurface<double>(&m.pnts);
    EXPECT_TRUE(s->AllocGrid(g, nullptr));
    nurbsmodeltest::AddElem(m, s, 0);
    return s;
}

std::vector<int> ToVec(const DynamicArray<int>& a) {
    std::vector<int> v;
    for (int i = 0; i < a.Count(); ++i)
        v.push_back(a[i]);
    return v;
}

// The quads of a result as corner positions.
std::vector<Ring> QuadRings(const Nurbs<double>& m) {
    std::vector<Ring> out;
    for (const Element<double>* e : m.elems) {
        EXPECT_TRUE(e && e->Type() == e_ElemType_Quad);
        if (!e || e->Type() != e_ElemType_Quad)
            continue;
        const auto& q = static_cast<const Quad<double>&>(*e);
        Ring r;
        for (int k = 0; k < 4; ++k)
            r.push_back(m.pnts.Pos(q.corners[k].pnt));
        out.push_back(r);
    }
    return out;
}

// A ring turned to start at its least point, so that equal rings compare
// equal whatever corner they start at.
Ring Canonical(Ring r) {
    auto less = [](const V& a, const V& b) {
        return a.x != b.x ? a.x < b.x : a.y != b.y ? a.y < b.y : a.z < b.z;
    };
    std::rotate(r.begin(), std::min_element(r.begin(), r.end(), less), r.end());
    return r;
}

std::vector<Ring> Sorted(std::vector<Ring> rings) {
    for (Ring& r : rings)
        r = Canonical(r);
    std::sort(rings.begin(), rings.end(), [](const Ring& a, const Ring& b) {
        return std::lexicographical_compare(
            a.begin(), a.end(), b.begin(), b.end(), [](const V& p, const V& q) {
                return p.x != q.x ? p.x < q.x : p.y != q.y ? p.y < q.y : p.z < q.z;
            });
    });
    return rings;
}

// Directed edges of the rings by their points' positions: how often each
// undirected edge is used, and whether some directed edge is used twice
// (two faces turned against each other).
struct EdgeCount {
    std::map<std::pair<int, int>, int> uses;
    bool twiceDirected = false;
};
EdgeCount CountEdges(const Nurbs<double>& m) {
    EdgeCount c;
    std::map<std::pair<int, int>, int> directed;
    for (const Element<double>* e : m.elems) {
        const auto& q = static_cast<const Quad<double>&>(*e);
        for (int k = 0; k < 4; ++k) {
            const int a = q.corners[k].pnt, b = q.corners[(k + 1) & 3].pnt;
            if (++directed[{a, b}] > 1)
                c.twiceDirected = true;
            ++c.uses[{std::min(a, b), std::max(a, b)}];
        }
    }
    return c;
}

}  // namespace

TEST(PatchToQuadNurbs, AFourByThreeSurfaceGivesSixQuadsInGridOrder) {
    Nurbs<double> m;
    NurbsSurface<double>* s = GridSurf(m, 4, 3);
    s->sketch = 5;
    m.matNames.Add(new DynamicString<char>("wood"), 1);
    PatchToQuadNurbs<double> op(m);
    ASSERT_EQ(op.elems.Count(), 6);
    ASSERT_EQ(op.delSrcElems.Count(), 1);
    EXPECT_EQ(op.delSrcElems[0], 0);
    EXPECT_TRUE(op.IsRemoveEditElemI());
    // Cell (u, v) runs (u, v), (u, v + 1), (u + 1, v + 1), (u + 1, v).
    const std::vector<Ring> rings = QuadRings(op);
    int i = 0;
    for (int u = 0; u < 3; ++u)
        for (int v = 0; v < 2; ++v, ++i) {
            const Ring want = {V(u, v, 0.1 * u * v), V(u, v + 1, 0.1 * u * (v + 1)),
                               V(u + 1, v + 1, 0.1 * (u + 1) * (v + 1)), V(u + 1, v, 0.1 * (u + 1) * v)};
            EXPECT_EQ(rings[size_t(i)], want) << u << " " << v;
            const Element<double>& q = *op.elems[i];
            EXPECT_EQ(q.elemIndex, i);
            EXPECT_EQ(q.sketch, 5);
            EXPECT_EQ(q.mat, 0);
        }
    ASSERT_EQ(op.matNames.Count(), 1);
    EXPECT_EQ(op.pnts.Count(), 12) << "the grid's points, each once";
}

TEST(PatchToQuadNurbs, OnlyGridSurfacesOfTwoPointsEachWayAreConverted) {
    Nurbs<double> m;
    nurbsmodeltest::FillFourKinds(m);  // curve, flat, Bezier 3 x 3, NURBS 3 x 3
    GridSurf(m, 1, 3);
    GridSurf(m, 4, 1);
    GridSurf(m, 2, 2);
    PatchToQuadNurbs<double> op(m);
    EXPECT_EQ(op.elems.Count(), 4 + 4 + 1);
    EXPECT_EQ(ToVec(op.delSrcElems), (std::vector<int>{2, 3, 6}));
    // The Bezier surface's first cell, on points 0, 1, 4, 3.
    const std::vector<Ring> rings = QuadRings(op);
    EXPECT_EQ(rings[0], (Ring{m.pnts.Pos(0), m.pnts.Pos(1), m.pnts.Pos(4), m.pnts.Pos(3)}));
    EXPECT_EQ(op.uvNames.Count(), 2);
}

TEST(PatchToQuadNurbs, AClosedDirectionKeepsItsSeamCells) {
    for (const int nv : {2, 3, 5}) {
        Nurbs<double> m;
        NurbsSurface<double>* s = GridSurf(m, 6, nv, true);
        ASSERT_TRUE(s->IsClosedU());
        ASSERT_EQ(s->TpCountU(), 6);
        PatchToQuadNurbs<double> op(m);
        ASSERT_EQ(op.elems.Count(), 6 * (nv - 1));
        // A tube: its two rims are the only edges of one face, every face
        // turned the same way.
        const EdgeCount c = CountEdges(op);
        int rim = 0;
        for (const auto& [edge, n] : c.uses) {
            EXPECT_LE(n, 2);
            rim += n == 1;
        }
        EXPECT_EQ(rim, 12) << nv;
        EXPECT_FALSE(c.twiceDirected) << nv;
    }
}

TEST(PatchToQuadNurbs, NoSurfaceNoQuads) {
    Nurbs<double> m;
    GridSurf(m, 1, 4);
    PatchToQuadNurbs<double> op(m);
    EXPECT_EQ(op.elems.Count(), 0);
    EXPECT_EQ(op.delSrcElems.Count(), 0);
    Nurbs<double> empty;
    PatchToQuadNurbs<double> none(empty);
    EXPECT_EQ(none.elems.Count(), 0);
    EXPECT_EQ(none.delSrcElems.Count(), 0);
}

namespace {

// A lattice of w x h quads turned as the host's faces, its points shaken.
struct QuadBlock {
    meshtest::NoElems elems;
    Polys set{elems};
    std::vector<Ring> rings;
    QuadBlock(int w, int h, std::mt19937& rng) {
        std::uniform_real_distribution<double> shake(-0.2, 0.2);
        for (int y = 0; y <= h; ++y)
            for (int x = 0; x <= w; ++x) {
                const double dx = shake(rng), dy = shake(rng), dz = shake(rng);
                set.pnts.AddPoint(V(x + dx, y + dy, dz), 64);
            }
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const int c[4] = {P(w, x, y + 1), P(w, x + 1, y + 1), P(w, x + 1, y), P(w, x, y)};
                EXPECT_TRUE(set.AddPol(c, 4, 8));
                set.pols[set.pols.Count() - 1]->elem = set.pols.Count() - 1;
                Ring r;
                for (int k : c)
                    r.push_back(set.pnts.Pos(k));
                rings.push_back(r);
            }
    }
    static int P(int w, int x, int y) { return y * (w + 1) + x; }
};

}  // namespace

TEST(QuadToPatch, AThreeByTwoGridGivesAFourByThreeSurface) {
    std::mt19937 rng(7);
    for (const e_QuadPatchMode mode : {e_QuadPatchMode_ControlPoints, e_QuadPatchMode_Interpolated}) {
        QuadBlock b(3, 2, rng);
        b.set.pols[0]->mat = 3;
        Points<double> table = b.set.pnts;
        Container<Surf> out;
        DynamicArray<int> gone;
        ASSERT_EQ(QuadGridSurfaces(b.set, mode, table, out, gone), 1);
        ASSERT_EQ(out.Count(), 1);
        auto& ns = static_cast<NSurf&>(*out[0]);
        NurbsSurface<double>& s = *ns.surf.GetM();
        s.AllocIso(1);  // the point search walks the iso lists
        EXPECT_EQ(std::min(s.CountU(), s.CountV()), 3);
        EXPECT_EQ(std::max(s.CountU(), s.CountV()), 4);
        EXPECT_EQ(ns.elemIndex, 0);
        EXPECT_EQ(ns.mat, 3);
        std::vector<int> faces = ToVec(gone);
        std::sort(faces.begin(), faces.end());
        EXPECT_EQ(faces, (std::vector<int>{0, 1, 2, 3, 4, 5}));
        // Every grid point lies on the surface: on its control points, or
        // interpolated.
        for (int k = 0; k < b.set.pnts.Count(); ++k) {
            SurFoot<double> foot;
            ASSERT_TRUE(s.IteratePnt(foot, b.set.pnts.Pos(k), Range<double>(0, 1e300))) << k;
            if (mode == e_QuadPatchMode_Interpolated || k == 0 || k == 3 || k == 8 || k == 11) {
                EXPECT_LT(foot.dist, 1e-7) << k;
            }
        }
    }
}

// The mend of the old tool, which removed every face it read: faces of no
// grid stay, and so do the faces of a grid the kernel refuses.
TEST(QuadToPatch, FacesOfNoGridAreNotListed) {
    std::mt19937 rng(3);
    QuadBlock b(2, 1, rng);
    const int tri[3] = {0, 1, 4};
    ASSERT_TRUE(b.set.AddPol(tri, 3, 8));
    Points<double> table = b.set.pnts;
    Container<Surf> out;
    DynamicArray<int> gone;
    EXPECT_EQ(QuadGridSurfaces(b.set, e_QuadPatchMode_ControlPoints, table, out, gone), 1);
    std::vector<int> faces = ToVec(gone);
    std::sort(faces.begin(), faces.end());
    EXPECT_EQ(faces, (std::vector<int>{0, 1}));
}

// Random grids to surfaces on their points and back to quads give the
// faces they came from, each turned as it was.
TEST(QuadToPatch, RandomGridsThereAndBackGiveTheirFaces) {
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> size(1, 6);
    for (int round = 0; round < 30; ++round) {
        const int w = size(rng), h = size(rng);
        QuadBlock b(w, h, rng);
        Points<double> table = b.set.pnts;
        Container<Surf> out;
        DynamicArray<int> gone;
        ASSERT_EQ(QuadGridSurfaces(b.set, e_QuadPatchMode_ControlPoints, table, out, gone), 1)
            << w << "x" << h;
        EXPECT_EQ(gone.Count(), w * h);
        Nurbs<double> m;
        m.pnts = table;
        const NurbsSurface<double>* s = static_cast<const NSurf&>(*out[0]).surf.Get();
        nurbsmodeltest::AddElem(m, s->Clone(m.pnts), -1);
        PatchToQuadNurbs<double> op(m);
        EXPECT_EQ(Sorted(QuadRings(op)), Sorted(b.rings)) << w << "x" << h;
    }
}

}  // namespace PatchToQuadNurbsTest
