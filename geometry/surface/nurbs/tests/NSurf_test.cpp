// The NURBS surface element: attributes, copies and clones, taking over a
// grid of surfaces, point renumbering, its one loop of four edges, edge
// kinds, boundary point lists, bubbles, and the polygon set holding it.

#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "geometry/polys/Polys.h"
#include "geometry/surface/flat/FSurf.h"
#include "geometry/surface/nurbs/tests/NSurfTestUtil.h"
#include "geometry/mesh/tests/MeshTestUtil.h"

namespace NSurfTest {

using meshtest::NoElems;

namespace {

using namespace nsurftest;

bool SameNet(const Sur& a, const Sur& b, bool samePnt) {
    if (a.CountU() != b.CountU() || a.CountV() != b.CountV() || !a.knotU.IsEqualKnot(b.knotU) ||
        !a.knotV.IsEqualKnot(b.knotV))
        return false;
    for (int u = 0; u < a.CountU(); ++u)
        for (int v = 0; v < a.CountV(); ++v) {
            if (!(a.net[u][v].pw == b.net[u][v].pw))
                return false;
            if (samePnt ? a.net[u][v].pnt != b.net[u][v].pnt : b.net[u][v].pnt != -1)
                return false;
        }
    return true;
}

class NSurfTest : public ::testing::Test {
protected:
    Points<double> pts;
    std::mt19937 gen{4711};
};

TEST_F(NSurfTest, NewElementIsEmptySurfaceOnTableWithoutAttributes) {
    NSurf e(pts);
    EXPECT_EQ(e.elemIndex, -1);
    EXPECT_EQ(e.sketch, -1);
    EXPECT_EQ(e.mat, -1);
    ASSERT_TRUE(e.IsValid());
    EXPECT_EQ(e.PointsC(), &pts);
    EXPECT_EQ(e.surf->CountU(), 0);
    EXPECT_TRUE(e.IsNSurf());
    EXPECT_FALSE(e.IsFSurf());
    EXPECT_EQ(e.IhCount(), 1);
    EXPECT_EQ(e.EdgCount(0), 4);
    EXPECT_EQ(e.EdgCount(1), 0);  // no such loop
    EXPECT_EQ(e.CalcOrient(0), 1);
    e.SetElemSketchMat(3, 4, 5);
    EXPECT_EQ(e.elemIndex, 3);
    EXPECT_EQ(e.sketch, 4);
    EXPECT_EQ(e.mat, 5);
}

// Random nets and attributes: clones onto another table keep net, knots and
// point indices (or drop the indices), Copy takes the other's surface and
// attributes, and the edge curves answered afterwards are the new ones.
TEST_F(NSurfTest, AttributesAndNetsTravelThroughClonesAndCopies) {
    for (int round = 0; round < 20; ++round) {
        const int p = 1 + int(gen() % 3), q = 1 + int(gen() % 3);
        std::unique_ptr<NSurf> a(MakeRandom(pts, gen, p, q, p + 1 + int(gen() % 3), q + 1 + int(gen() % 3)));
        a->SetElemSketchMat(int(gen() % 100), int(gen() % 13), int(gen() % 7));
        Points<double> other;
        std::unique_ptr<NSurf> c(a->Clone(other));
        std::unique_ptr<NSurf> n(a->CloneNoPnt(other));
        for (const NSurf* x : {c.get(), n.get()}) {
            EXPECT_EQ(x->elemIndex, a->elemIndex);
            EXPECT_EQ(x->sketch, a->sketch);
            EXPECT_EQ(x->mat, a->mat);
            EXPECT_EQ(x->PointsC(), &other);
        }
        EXPECT_TRUE(SameNet(*a->surf, *c->surf, true));
        EXPECT_TRUE(SameNet(*a->surf, *n->surf, false));

        std::unique_ptr<NSurf> d(MakePlane(pts, 1, 1, 2, 2));
        ASSERT_EQ((*d)[0].Count(), 4);  // an edge cache of the old surface
        d->Copy(*a, false);
        EXPECT_TRUE(SameNet(*a->surf, *d->surf, true));
        EXPECT_EQ(d->mat, a->mat);
        EXPECT_EQ(d->PointsC(), &pts);
        for (int e = 0; e < 4; ++e) {
            const auto* s = (*d)[0][e];
            const auto* t = (*a)[0][e];
            ASSERT_EQ(s->Count(), t->Count());
            EXPECT_EQ(s->Pnt(0), t->Pnt(0));
        }
        d->Copy(*a, true);
        EXPECT_TRUE(SameNet(*a->surf, *d->surf, false));
        EXPECT_EQ((*d)[0][0]->Pnt(0), -1);
    }
}

// Copying from an element of another kind is refused: nothing changes, the
// attributes neither; an NURBS element is never equal to a flat one.
TEST_F(NSurfTest, CopyFromAnotherKindIsRefused) {
    std::unique_ptr<NSurf> e(MakePlane(pts, 2, 1, 3, 2));
    e->SetElemSketchMat(1, 2, 3);
    const std::unique_ptr<NSurf> before(e->Clone(pts));
    FSurf flat(pts);
    flat.SetElemSketchMat(7, 8, 9);
    e->Copy(flat, true);
    EXPECT_TRUE(SameNet(*before->surf, *e->surf, true));
    EXPECT_EQ(e->elemIndex, 1);
    EXPECT_EQ(e->mat, 3);
    EXPECT_FALSE(e->IsEqual(flat));
    e->Copy(*e, false);  // onto itself: stays
    EXPECT_TRUE(SameNet(*before->surf, *e->surf, true));
}

TEST_F(NSurfTest, MoveNSurfGridTakesCellsRowByRow) {
    ObjectGrid<SObject<Sur>> grid;
    grid.Alloc(2, 3);
    std::vector<const Sur*> made;
    for (int u = 0; u < 2; ++u)
        for (int v = 0; v < 3; ++v) {
            grid[u][v].MoveObj(new Sur(&pts));
            made.push_back(grid[u][v].Get());
        }
    Container<Surf> out;
    out.Add(new NSurf(pts), 1);
    NSurf::MoveNSurfGrid(out, grid);
    ASSERT_EQ(out.Count(), 7);
    for (int k = 0; k < 6; ++k) {
        const auto* e = dynamic_cast<const NSurf*>(out[k + 1]);
        ASSERT_TRUE(e);
        EXPECT_EQ(e->surf.Get(), made[k]);
        EXPECT_EQ(e->elemIndex, -1);
    }
    for (int u = 0; u < 2; ++u)
        for (int v = 0; v < 3; ++v)
            EXPECT_TRUE(grid[u][v].IsNull());
}

// Renumbering: an index of none stays none; the remap slot (srcIndex) of a
// point of the given table replaces the index; an index outside that table
// is not read and stays; a slot of -1 leaves the control point without one.
TEST_F(NSurfTest, PointRenumbering) {
    std::unique_ptr<NSurf> e(MakePlane(pts, 1, 1, 2, 3));
    Sur& s = *e->surf;
    s.NetM()[0][0].ResetId();
    e->PntAddLegacy(10);
    EXPECT_EQ(s.net[0][0].pnt, -1);
    EXPECT_EQ(s.net[0][1].pnt, 11);
    EXPECT_EQ(s.net[1][2].pnt, 15);

    Points<double> old;
    for (int i = 0; i < 14; ++i)
        old.AddPoint(V(i, 0, 0), 16);
    for (int i = 0; i < 14; ++i)
        old[i].srcIndex = 100 + i;
    old[12].srcIndex = -1;
    e->RemapElmPntToPnt(old);
    EXPECT_EQ(s.net[0][0].pnt, -1);
    EXPECT_EQ(s.net[0][1].pnt, 111);
    EXPECT_EQ(s.net[0][2].pnt, -1);  // slot -1
    EXPECT_EQ(s.net[0][2].state, -1);
    EXPECT_EQ(s.net[1][0].pnt, 113);
    EXPECT_EQ(s.net[1][1].pnt, 14);  // outside the table: stays
    EXPECT_EQ(s.net[1][2].pnt, 15);
    EXPECT_EQ((*e)[0][0]->Pnt(1), 113);  // the edge curves follow
}

// Loop 0 is the four edges; another loop is an empty list and every edge
// query on it is refused.
TEST_F(NSurfTest, LoopsAndEdgeCurves) {
    std::unique_ptr<NSurf> e(MakePlane(pts, 2, 1, 3, 2));
    const NSurf& c = *e;
    ASSERT_EQ(c[0].Count(), 4);
    EXPECT_EQ(c[0][0]->Count(), 3);
    EXPECT_EQ(c[0][1]->Count(), 2);
    EXPECT_EQ(c[1].Count(), 0);
    EXPECT_EQ(c[-1].Count(), 0);
    EXPECT_EQ((*e)[2].Count(), 0);
    Vec3<double> x(7, 7, 7);
    EXPECT_FALSE(c.CalcEdgPnt(x, IhEdgT{1, 0, 0.5}));
    EXPECT_FALSE(c.CalcEdgPnt(x, IhEdgT{0, 4, 0.5}));
    EXPECT_FALSE(c.CalcEdgPnt(x, IhEdgT{0, -1, 0.5}));
    EXPECT_EQ(x, V(7, 7, 7));
    EXPECT_FALSE(e->BubbleDEFER(0, 5, e_PAxis_Top).IsActive());
    const Bubble3<double> b = e->BubbleDEFER(0, 1, e_PAxis_Top);
    EXPECT_EQ(b.axis, e_PAxis_Top);
    EXPECT_EQ(e->BubbleDEFER(e_PAxis_Persp).axis, e_PAxis_Persp);
    EXPECT_EQ(e->Box().min, V(0, 0, 0));
    EXPECT_EQ(e->Box().max, V(2, 1, 0));
}

// Edge kinds: a collapsed edge is singular and no real boundary; the seams
// of a closed direction are no boundary either.
TEST_F(NSurfTest, EdgeKinds) {
    std::unique_ptr<NSurf> e(MakePlane(pts, 2, 2, 3, 3));
    Sur& s = *e->surf;
    for (int v = 0; v < 3; ++v)  // edge 3 (u = 0) collapses onto one point
        s.NetM()[0][v].pnt = s.net[0][0].pnt;
    s.edgSegs.Reset();
    struct Row {
        int edge;
        bool singular, outer;
    };
    for (const Row r : {Row{0, false, true}, Row{1, false, true}, Row{2, false, true}, Row{3, true, false},
                        Row{-1, true, false}, Row{7, true, false}}) {
        EXPECT_EQ(e->IsEdgSingular(0, r.edge), r.singular) << r.edge;
        EXPECT_EQ(e->IsEdgOuterNotSing(0, r.edge), r.outer) << r.edge;
    }
    EXPECT_FALSE(e->IsEdgOuterNotSing(1, 0));

    std::unique_ptr<NSurf> ring(MakeRandom(pts, gen, 2, 1, 4, 2, true, false));
    EXPECT_TRUE(ring->IsEdgOuterNotSing(0, 0));
    EXPECT_FALSE(ring->IsEdgOuterNotSing(0, 1));  // seams
    EXPECT_FALSE(ring->IsEdgOuterNotSing(0, 3));
}

// The boundary loop of an open surface lists each corner once, anticlockwise;
// an edge that is no curve of its own is left out.
TEST_F(NSurfTest, ExportPntListsTheBoundaryLoop) {
    std::unique_ptr<NSurf> e(MakePlane(pts, 1, 2, 2, 3));
    const Sur& s = *e->surf;
    DynamicArray<int> out;
    e->ExportPnt(out, 0);
    const int want[] = {s.net[0][0].pnt, s.net[1][0].pnt, s.net[1][1].pnt,
                        s.net[1][2].pnt, s.net[0][2].pnt, s.net[0][1].pnt};
    ASSERT_EQ(out.Count(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(out[i], want[i]) << i;
    out.Reset();
    e->ExportPnt(out, 1);
    EXPECT_EQ(out.Count(), 0);

    for (int u = 0; u < 2; ++u)  // edge 2 (v = last) onto one point
        e->surf->NetM()[u][2].pnt = e->surf->net[0][2].pnt;
    e->surf->edgSegs.Reset();
    e->ExportPnt(out, 0);
    // Edges 0, 1 and 3 only, each without its last point.
    const int rest[] = {s.net[0][0].pnt, s.net[1][0].pnt, s.net[1][1].pnt, s.net[0][2].pnt, s.net[0][1].pnt};
    ASSERT_EQ(out.Count(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(out[i], rest[i]) << i;
}

TEST_F(NSurfTest, PredicatesNaNLinearValid) {
    std::unique_ptr<NSurf> e(MakePlane(pts, 1, 1, 2, 2));
    EXPECT_TRUE(e->IsLinear());
    EXPECT_FALSE(e->IsNaN());
    e->surf->NetM()[1][1].pw.w = std::nan("");
    EXPECT_TRUE(e->IsNaN());
    std::unique_ptr<NSurf> f(MakePlane(pts, 2, 1, 3, 2));
    EXPECT_FALSE(f->IsLinear());
    VectorArray<Vec3<double>, double> cp;
    EXPECT_TRUE(f->ExportCP(cp));
    EXPECT_EQ(cp.Count(), 6);
}

// A refreshed element gives new points to control points without one, and
// its edge curves show them.
TEST_F(NSurfTest, RefreshNoPntGivesPointsAndRenewsEdges) {
    std::unique_ptr<NSurf> e(MakePlane(pts, 1, 1, 2, 2));
    EXPECT_EQ((*e)[0].Count(), 4);
    e->surf->ClearPnt();
    e->surf->edgSegs.Reset();
    EXPECT_EQ((*e)[0][0]->Pnt(0), -1);
    const int before = pts.Count();
    e->RefreshNoPnt(pts);
    EXPECT_EQ(pts.Count(), before + 4);
    EXPECT_GE((*e)[0][0]->Pnt(0), before);
}

TEST_F(NSurfTest, PolygonSetOwnsItsSurfaceElements) {
    NoElems elems;
    Polys polys(elems);
    polys.surfs.Add(MakePlane(polys.pnts, 1, 1, 2, 2), 1);
    polys.surfs.Add(MakePlane(polys.pnts, 2, 2, 3, 3), 1);
    EXPECT_EQ(polys.surfs.Count(), 2);
    EXPECT_TRUE(polys.surfs[1]->IsNSurf());
    polys.Reset();
    EXPECT_EQ(polys.surfs.Count(), 0);
}

}  // namespace

}  // namespace NSurfTest
