// Conversions of a polygon set: faces to flat surfaces sharing their edges,
// flat NURBS surfaces to flat surfaces, straight flat surfaces back to
// faces, and surfaces tessellated into faces that share their common edges.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "geometry/mesh/tests/MeshTestUtil.h"
#include "geometry/polys/Polys.h"
#include "geometry/polys/tests/PolysTestUtil.h"
#include "geometry/surface/flat/FSurf.h"
#include "geometry/surface/nurbs/NSurf.h"
#include "geometry/surface/nurbs/NurbsSurface.h"
#include "geometry/surface/nurbs/tests/NSurfTestUtil.h"

namespace PolysToFSurfTest {
using meshtest::Ints;
using meshtest::NoElems;
using meshtest::Vec;
using V = Vec3<double>;

namespace {

using polystest::AddPnts;

// Two unit squares sharing the edge 1-4, and a two-corner face.
void TwoSquares(Polys& s) {
    AddPnts(s, {V(0, 0, 0), V(1, 0, 0), V(2, 0, 0), V(0, 1, 0), V(1, 1, 0), V(2, 1, 0)});
    ASSERT_TRUE(s.AddPol(Ints({0, 1, 4, 3}), 4));
    ASSERT_TRUE(s.AddPol(Ints({0, 2}), 4));
    ASSERT_TRUE(s.AddPol(Ints({1, 2, 5, 4}), 4));
    s.pols[0]->SetElemSketchMat(7, 3, 2, 9);
}

std::set<int> PointsOf(const DynamicArray<int>& l) {
    return std::set<int>(l.begin(), l.end());
}

}  // namespace

TEST(PolysToFSurf, FacesBecomeFlatSurfacesSharingEdges) {
    NoElems elems;
    Polys s(elems);
    TwoSquares(s);
    DynamicArray<int> idx;
    s.PolysToFSurf(&idx);
    EXPECT_EQ(Vec(idx), std::vector<int>({0, 1}));
    ASSERT_EQ(s.surfs.Count(), 2);
    EXPECT_EQ(s.pols.Count(), 3);  // the faces stay
    EXPECT_TRUE(s.surfs[0]->IsFSurf());
    EXPECT_EQ(s.surfs[0]->elemIndex, 7);
    EXPECT_EQ(s.surfs[0]->sketch, 3);
    EXPECT_EQ(s.surfs[0]->mat, 2);
    // Seven distinct edges: the common one is listed once.
    EXPECT_EQ(s.surfTopo.EdgCount(), 7);
    DynamicArray<int> p0, p1;
    s.surfs[0]->ExportPnt(p0, 0);
    s.surfs[1]->ExportPnt(p1, 0);
    EXPECT_EQ(PointsOf(p0), std::set<int>({0, 1, 3, 4}));
    EXPECT_EQ(PointsOf(p1), std::set<int>({1, 2, 4, 5}));
    V n0, nf;
    ASSERT_TRUE(s.surfs[0]->CalcNorm(n0));
    ASSERT_TRUE(s.pols[0]->CalcNorm(nf));
    EXPECT_GT(n0.Dot(nf), 0.99);

    // Without a list, appended after what is there.
    s.PolysToFSurf(nullptr);
    EXPECT_EQ(s.surfs.Count(), 4);
}

TEST(PolysToFSurf, StraightFlatSurfacesBackToFaces) {
    NoElems elems;
    Polys s(elems);
    // A 4 x 4 square with a 2 x 2 hole, joined by a bridge.
    AddPnts(s,
            {V(0, 0, 0), V(4, 0, 0), V(4, 4, 0), V(0, 4, 0), V(1, 1, 0), V(1, 3, 0), V(3, 3, 0), V(3, 1, 0)});
    ASSERT_TRUE(s.AddPol(Ints({0, 4, 5, 6, 7, 4, 0, 1, 2, 3}), 4));
    const double area = s.CalculatePolygonArea(0);
    s.pols[0]->SetElemSketchMat(5, 1, 6, 8);
    s.PolysToFSurf(nullptr);
    ASSERT_EQ(s.surfs.Count(), 1);
    EXPECT_EQ(s.surfs[0]->IhCount(), 2);
    s.SetPolNull(Ints({0}));
    s.ShrinkPolNull();
    V nSurf;
    ASSERT_TRUE(s.surfs[0]->CalcNorm(nSurf));

    EXPECT_EQ(s.FSurfToPolys(), 1);
    EXPECT_EQ(s.surfs.Count(), 0);
    ASSERT_EQ(s.pols.Count(), 1);
    const Pol& f = *s.pols[0];
    EXPECT_EQ(f.elem, 5);
    EXPECT_EQ(f.sketch, 1);
    EXPECT_EQ(f.mat, 6);
    EXPECT_EQ(f.fourth, -1);
    EXPECT_EQ(PointsOf(f.corners), std::set<int>({0, 1, 2, 3, 4, 5, 6, 7}));
    V n;
    ASSERT_TRUE(f.CalcNorm(n));
    EXPECT_GT(n.Dot(nSurf), 0.99);
    EXPECT_NEAR(s.CalculatePolygonArea(0), area, 1e-9);
    EXPECT_NEAR(area, 12.0, 1e-9);
}

// Nothing is made of what the other side cannot hold, and nothing is lost:
// a face passing a corner twice without a bridge gives no surface (and no
// index), a surface whose boundary makes no face keeps its place.
TEST(PolysToFSurf, RefusedItemsAreKept) {
    NoElems elems;
    Polys s(elems);
    AddPnts(s, {V(0, 0, 0), V(2, 0, 0), V(2, 2, 0), V(0, 2, 0), V(1, 1, 0)});
    ASSERT_TRUE(s.AddPol(Ints({0, 1, 4, 2, 3, 4}), 4));
    ASSERT_TRUE(s.AddPol(Ints({0, 1, 2}), 4));
    DynamicArray<int> idx;
    s.PolysToFSurf(&idx);
    EXPECT_EQ(Vec(idx), std::vector<int>({0}));
    ASSERT_EQ(s.surfs.Count(), 1);

    Polys t(elems);
    AddPnts(t, {V(0, 0, 0), V(2, 0, 0)});
    auto* flat = new FSurf(t.pnts);
    flat->AllocPolygon(Ints({0, 1}));
    t.surfs.Add(flat, 1);
    EXPECT_EQ(t.FSurfToPolys(), 1);
    EXPECT_EQ(t.pols.Count(), 0);
    ASSERT_EQ(t.surfs.Count(), 1);
    EXPECT_EQ(t.surfs[0], flat);
}

TEST(PolysToFSurf, NurbsSurfacesStayWhenFlatOnesBecomeFaces) {
    NoElems elems;
    Polys s(elems);
    s.surfs.Add(nsurftest::MakePlane(s.pnts, 2, 2, 3, 3), 4);
    EXPECT_EQ(s.FSurfToPolys(), 1);
    EXPECT_EQ(s.surfs.Count(), 1);
    EXPECT_EQ(s.pols.Count(), 0);
}

TEST(PolysToFSurf, FlatClampedNurbsBecomeFlatSurfaces) {
    NoElems elems;
    Polys s(elems);
    // Flat and clamped; bent; flat but closed in u (periodic knots).
    s.surfs.Add(nsurftest::MakePlane(s.pnts, 2, 2, 3, 4), 4);
    s.surfs.Add(nsurftest::Make(s.pnts, 2, 2, 3, 3, [](int u, int v) { return V(u, v, u * v * 0.5); }), 4);
    s.surfs.Add(nsurftest::Make(
                    s.pnts, 2, 2, 6, 3,
                    [](int u, int v) {
                        const double a = 6.283185307179586 * u / 6;
                        return V((2 + v) * std::cos(a), (2 + v) * std::sin(a), 0);
                    },
                    {}, true, false),
                4);
    s.surfs[0]->SetElemSketchMat(4, 5, 6);
    const Surf* bent = s.surfs[1];
    const Surf* closed = s.surfs[2];
    V n0;
    ASSERT_TRUE(s.surfs[0]->CalcNorm(n0));
    s.NSurfToFSurf(1e-6);
    ASSERT_EQ(s.surfs.Count(), 3);
    // The replacement goes to the end, order kept for the rest.
    EXPECT_EQ(s.surfs[0], bent);
    EXPECT_EQ(s.surfs[1], closed);
    const Surf& f = *s.surfs[2];
    ASSERT_TRUE(f.IsFSurf());
    EXPECT_EQ(f.elemIndex, 4);
    EXPECT_EQ(f.sketch, 5);
    EXPECT_EQ(f.mat, 6);
    EXPECT_EQ(f.IhCount(), 1);
    EXPECT_EQ(f.EdgCount(0), 4);
    V n;
    ASSERT_TRUE(f.CalcNorm(n));
    EXPECT_GT(n.Dot(n0), 0.99);
    // The surface table is rebuilt over the new surface.
    EXPECT_EQ(s.surfTopo.pntSurfI.Count(), s.pnts.Count());
}

TEST(PolysToFSurf, TessellatedNeighboursShareTheirCommonEdge) {
    NoElems elems;
    Polys s(elems);
    DynamicGrid<int> a, b;
    a.Alloc(3, 3);
    b.Alloc(3, 3);
    for (int u = 0; u < 3; ++u)
        for (int v = 0; v < 3; ++v)
            a.rows[u][v] = s.pnts.AddPoint(V(u, v, 0.1 * u * v), 32);
    for (int u = 0; u < 3; ++u)
        for (int v = 0; v < 3; ++v)
            b.rows[u][v] = u == 0 ? a.rows[2][v] : s.pnts.AddPoint(V(u + 2, v, 0.1 * u * v + 0.2 * v), 32);
    for (const DynamicGrid<int>* g : {&a, &b}) {
        auto* e = new NSurf(s.pnts);
        ASSERT_TRUE(e->surf.GetM()->AllocGrid(*g, nullptr));
        s.surfs.Add(e, 4);
    }
    const int pntsBefore = s.pnts.Count();
    s.SurfToPolys(4);
    EXPECT_EQ(s.surfs.Count(), 2);
    ASSERT_GT(s.pols.Count(), 0);
    // Every face point on the common edge (x = 2) of one sheet is used by a
    // face of the other too.
    std::set<int> left, right;
    for (int i = 0; i < s.pols.Count(); ++i)
        for (int c : s.pols[i]->corners) {
            const V p = s.pnts.Pos(c);
            if (std::abs(p.x - 2) < 1e-9)
                (s.pols[i]->CornerPos(0).x + s.pols[i]->CornerPos(1).x + s.pols[i]->CornerPos(2).x < 6
                     ? left
                     : right)
                    .insert(c);
        }
    EXPECT_FALSE(left.empty());
    EXPECT_EQ(left, right);
    EXPECT_GT(s.pnts.Count(), pntsBefore);
}

}  // namespace PolysToFSurfTest
