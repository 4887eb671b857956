// Picked edge points inserted into copies of faces and surfaces written to
// another set: points in parameter order, one copy per item, picks without a
// parameter ignored, and NURBS grids split through the opposite edge too.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "geometry/mesh/tests/MeshTestUtil.h"
#include "geometry/polys/Polys.h"
#include "geometry/surface/nurbs/NSurf.h"
#include "geometry/surface/nurbs/NurbsSurface.h"
#include "view/ESurPick.h"
#include "view/PolPick.h"

namespace PolysIncludePicksTest {
using meshtest::Ints;
using meshtest::NoElems;
using meshtest::Vec;
using V = Vec3<double>;
using PP = PolPick<double>;
using SP = ESurPick<double>;

namespace {

void TwoSquares(Polys& s) {
    for (const V& p : {V(0, 0, 0), V(4, 0, 0), V(8, 0, 0), V(0, 4, 0), V(4, 4, 0), V(8, 4, 0)})
        s.pnts.AddPoint(p, 8);
    ASSERT_TRUE(s.AddPol(Ints({0, 1, 4, 3}), 4));
    ASSERT_TRUE(s.AddPol(Ints({1, 2, 5, 4}), 4));
    s.polTopo.AllocPntPolI();
}

std::vector<V> Corners(const Pol& f) {
    std::vector<V> out;
    for (int k = 0; k < f.Count(); ++k)
        out.push_back(f.CornerPos(k));
    return out;
}

}  // namespace

TEST(PolysIncludePicks, TwoPicksOnOneEdgeInParameterOrder) {
    NoElems elems;
    Polys s(elems);
    TwoSquares(s);
    Container<GeomPick<double>> picks;
    picks.Add(new PP(0, 0, 0, -1, 0.75), 4);
    picks.Add(new PP(0, 0, 0, -1, 0.25), 4);
    picks.Add(new PP(0, 0, 2, -1, PP::kUnsetT), 4);  // no parameter
    picks.Add(new PP(1, 0, 1, -1, 0.5), 4);
    Polys t(elems);
    DynamicArray<int> polIdx, surfIdx;
    s.IncludePicks(t, polIdx, surfIdx, picks, 1e-6);
    ASSERT_EQ(t.pols.Count(), 2);
    std::vector<int> srcs = Vec(polIdx);
    std::sort(srcs.begin(), srcs.end());
    EXPECT_EQ(srcs, std::vector<int>({0, 1}));
    EXPECT_EQ(surfIdx.Count(), 0);
    const Pol* f0 = nullptr;
    const Pol* f1 = nullptr;
    for (int i = 0; i < 2; ++i)
        (polIdx[i] == 0 ? f0 : f1) = t.pols[i];
    ASSERT_TRUE(f0 && f1);
    EXPECT_EQ(Corners(*f0),
              std::vector<V>({V(0, 0, 0), V(1, 0, 0), V(3, 0, 0), V(4, 0, 0), V(4, 4, 0), V(0, 4, 0)}));
    EXPECT_EQ(Corners(*f1), std::vector<V>({V(4, 0, 0), V(8, 0, 0), V(8, 2, 0), V(8, 4, 0), V(4, 4, 0)}));
    // The copies share the points they share in the source.
    EXPECT_EQ(f0->corners[3], f1->corners[0]);
    EXPECT_EQ(f0->corners[4], f1->corners[4]);
    // The source is left as it was.
    EXPECT_EQ(s.pols[0]->Count(), 4);
    EXPECT_EQ(s.pnts.Count(), 6);
}

TEST(PolysIncludePicks, PicksAtOneSpotShareOnePointAndEndsAreIgnored) {
    NoElems elems;
    Polys s(elems);
    TwoSquares(s);
    // The shared edge picked from both sides: one new point for both.
    Container<GeomPick<double>> picks;
    picks.Add(new PP(0, 0, 1, -1, 0.5), 4);
    picks.Add(new PP(1, 0, 3, -1, 0.5), 4);
    picks.Add(new PP(1, 0, 0, -1, 1.0), 4);  // at a corner: nothing inserted
    Polys t(elems);
    DynamicArray<int> polIdx, surfIdx;
    s.IncludePicks(t, polIdx, surfIdx, picks, 1e-6);
    ASSERT_EQ(t.pols.Count(), 2);
    EXPECT_EQ(t.pols[0]->Count(), 5);
    EXPECT_EQ(t.pols[1]->Count(), 5);
    int mid = -1;
    for (int c : t.pols[0]->corners)
        if (t.pnts.Pos(c) == V(4, 2, 0))
            mid = c;
    ASSERT_GE(mid, 0);
    EXPECT_NE(std::find(t.pols[1]->corners.begin(), t.pols[1]->corners.end(), mid), t.pols[1]->corners.end());
}

// A pick at parameter t of the first edge of s's surface 0 (kept in picks)
// included into tg, surface 0 the one picked.
void IncludeEdgePick(Polys& s, Polys& tg, Container<GeomPick<double>>& picks, double t) {
    picks.Add(new SP(0, 0, 0, -1, t), 4);
    DynamicArray<int> polIdx, surfIdx;
    s.IncludePicks(tg, polIdx, surfIdx, picks, 1e-6);
    EXPECT_EQ(Vec(surfIdx), std::vector<int>({0}));
}

TEST(PolysIncludePicks, FlatSurfaceEdgeSplit) {
    NoElems elems;
    Polys s(elems);
    TwoSquares(s);
    s.PolysToFSurf(nullptr);
    ASSERT_EQ(s.surfs.Count(), 2);
    const BaseSeg<double>& seg = *(*s.surfs[0])[0][0];
    const double t = seg.StartT() + 0.25 * (seg.EndT() - seg.StartT());
    Container<GeomPick<double>> picks;
    Polys tg(elems);
    IncludeEdgePick(s, tg, picks, t);
    ASSERT_EQ(tg.surfs.Count(), 1);
    EXPECT_EQ(tg.surfs[0]->EdgCount(0), 5);
    V p;
    ASSERT_TRUE(s.CalculatePickPos(p, *picks[0]));
    EXPECT_GE(tg.pnts.FindPntPos(p, 1e-9), 0);
}

TEST(PolysIncludePicks, NurbsGridSplitsThroughTheOppositeEdge) {
    NoElems elems;
    Polys s(elems);
    DynamicGrid<int> g;
    g.Alloc(4, 4);
    for (int u = 0; u < 4; ++u)
        for (int v = 0; v < 4; ++v)
            g.rows[u][v] = s.pnts.AddPoint(V(u, v, 0), 32);
    auto* e = new NSurf(s.pnts);
    ASSERT_TRUE(e->surf.GetM()->AllocGrid(g, nullptr));
    e->SetElemSketchMat(3, 4, 5);
    s.surfs.Add(e, 1);
    s.surfTopo.AllocPntSurfI();
    s.surfTopo.AllocEdges();
    const BaseSeg<double>& seg = *(*s.surfs[0])[0][0];
    const double t = 0.5 * (seg.StartT() + seg.EndT());
    Container<GeomPick<double>> picks;
    Polys tg(elems);
    IncludeEdgePick(s, tg, picks, t);
    ASSERT_EQ(tg.surfs.Count(), 2);
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(tg.surfs[i]->IsNSurf());
        EXPECT_EQ(tg.surfs[i]->elemIndex, 3);
        EXPECT_EQ(tg.surfs[i]->mat, 5);
    }
    // The two pieces share the cut across the grid.
    DynamicArray<int> a, b;
    tg.surfs[0]->ExportPnt(a, 0);
    tg.surfs[1]->ExportPnt(b, 0);
    int common = 0;
    for (int x : a)
        common += std::find(b.begin(), b.end(), x) != b.end() ? 1 : 0;
    EXPECT_GE(common, 2);
}

}  // namespace PolysIncludePicksTest
