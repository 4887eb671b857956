// Picks of the host's selection: one per segment of the selected curves, one
// per edge of the selected surfaces with a shared edge once, and nothing
// when nothing or everything is selected.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <set>
#include <vector>

#include "geometry/curve/CurPick.h"
#include "geometry/loops/Cur.h"
#include "geometry/mesh/tests/MeshTestUtil.h"
#include "geometry/surface/nurbs/NSurf.h"
#include "objects/gobj/GObj.h"
#include "objects/gobj/GObjGeom.h"
#include "objects/gobj/tests/GObjPickScene.h"
#include "view/ESurPick.h"

namespace GObjPickSelTest {

namespace {

using V = Vec3<double>;
using Picks = Container<GeomPick<double>>;

// Elements selected by index; the set has none of its own to read.
class SelElems : public meshtest::NoElems {
public:
    std::set<int> sel;
    bool IsElemSel(int e) const override { return sel.count(e) > 0; }
};

class PickSel : public ::testing::Test {
protected:
    SelElems elems;
    GObj obj{elems};

    void SetUp() override { ASSERT_TRUE(obj.AllocObjectTopo(false)); }

    // A polyline of n segments read from element e.
    void AddCurve(int n, int e) {
        VectorArray<V, double> pts;
        for (int k = 0; k <= n; ++k)
            pts.Add(V(k, obj.Geom()->curs.CurCount(), 0), 8);
        const int i = obj.Geom()->curs.AddPolyLine(pts, false, -1, 4);
        ASSERT_GE(i, 0);
        obj.Geom()->curs.CurAt(i)->hostElem = e;
    }
};

// The points of an edge read from its lower end, so that both ways round
// give one key.
std::vector<int> EdgeKey(const BaseSeg<double>& s) {
    std::vector<int> f;
    for (int k = 0; k < s.Count(); ++k)
        f.push_back(s.Pnt(k));
    std::vector<int> r(f.rbegin(), f.rend());
    return std::min(f, r);
}

}  // namespace

TEST_F(PickSel, CurveSegmentsOfTheSelectedCurvesOnly) {
    AddCurve(2, 10);
    AddCurve(3, 11);
    struct Case {
        std::set<int> sel;
        std::vector<std::pair<int, int>> want;  // curve, segment
    };
    const Case cases[] = {
        {{}, {}},
        {{10, 11}, {}},  // every curve selected
        {{10}, {{0, 0}, {0, 1}}},
        {{11, 99}, {{1, 0}, {1, 1}, {1, 2}}},
    };
    for (const Case& c : cases) {
        elems.sel = c.sel;
        Picks picks;
        obj.CalcSelCurSegPics(picks);
        ASSERT_EQ(picks.Count(), int(c.want.size())) << c.sel.size();
        for (int k = 0; k < picks.Count(); ++k) {
            const GeomPick<double>& p = *picks[k];
            EXPECT_TRUE(p.IsCurPick());
            EXPECT_EQ(p.ItemI(), c.want[size_t(k)].first);
            EXPECT_EQ(p.EdgI(), c.want[size_t(k)].second);
            EXPECT_EQ(p.EdgPntI(), -1);
            EXPECT_EQ(p.EdgT(), CurPick<double>::kUnsetT);
            EXPECT_EQ(obj.PickSeg(p), obj.Geom()->curs.CurAt(p.ItemI())->SegAt(p.EdgI()));
        }
    }
    // Picks are appended; a curve read from no element is never selected,
    // even by a set that calls every element selected.
    AddCurve(1, -1);
    elems.sel = {10, 11};
    Picks picks;
    picks.Add(new CurPick<double>(7, 7, 7, 0.5), 1);
    obj.CalcSelCurSegPics(picks);
    EXPECT_EQ(picks.Count(), 1 + 2 + 3);
    EXPECT_EQ(picks[0]->ItemI(), 7);
}

TEST_F(PickSel, AdjacentSurfacesGiveTheirSharedEdgeOnce) {
    // Sheets 0 and 1 side by side; sheet 2 lies on sheet 0 over points of
    // its own, so it shares no edge.
    gobjtest::AddSheets(*obj.Geom(), 1, 2, 20, nullptr);
    gobjtest::AddSheets(*obj.Geom(), 1, 1, 20, nullptr);
    const Container<Surf>& surfs = obj.Geom()->polys.surfs;
    ASSERT_EQ(surfs.Count(), 3);
    struct Case {
        std::set<int> sel;
        int picks;
    };
    const Case cases[] = {{{}, 0}, {{20, 21, 22}, 0}, {{20}, 4}, {{20, 21}, 7}, {{21, 22}, 8}};
    for (const Case& c : cases) {
        elems.sel = c.sel;
        Picks picks;
        obj.CalcSelSurfEdgPics(picks);
        ASSERT_EQ(picks.Count(), c.picks) << c.sel.size();
        std::set<std::vector<int>> keys;
        for (int k = 0; k < picks.Count(); ++k) {
            const GeomPick<double>& p = *picks[k];
            ASSERT_TRUE(p.IsESurfPick());
            EXPECT_EQ(p.EdgPntI(), -1);
            EXPECT_EQ(p.EdgT(), ESurPick<double>::kUnsetT);
            EXPECT_TRUE(c.sel.count(20 + p.ItemI()));
            const BaseSeg<double>* seg = obj.PickSeg(p);
            ASSERT_NE(seg, nullptr);
            keys.insert(EdgeKey(*seg));
        }
        EXPECT_EQ(int(keys.size()), picks.Count());
    }
    // The shared edge, picked from sheet 0 (its edge 1) only.
    elems.sel = {20, 21};
    Picks picks;
    obj.CalcSelSurfEdgPics(picks);
    int shared = 0;
    const ESurPick<double> fromRight(1, 0, 3, -1, ESurPick<double>::kUnsetT);
    for (int k = 0; k < picks.Count(); ++k)
        if (obj.IsEqualPick(*picks[k], fromRight)) {
            ++shared;
            EXPECT_EQ(picks[k]->ItemI(), 0);
            EXPECT_EQ(picks[k]->EdgI(), 1);
        }
    EXPECT_EQ(shared, 1);
}

// Flat surfaces made from faces: two quads sharing an edge and a square with
// a square hole, whose hole edges are picked too.
TEST_F(PickSel, FlatSurfacesAndTheirHoles) {
    GObjGeom& g = *obj.Geom();
    ASSERT_NO_FATAL_FAILURE(gobjtest::AddPickScene(g));  // faces 0 (quad) and 1 (holed)
    g.polys.surfs.Reset();
    Points<double>& t = g.polys.pnts;
    const Pol& quad = *g.polys.pols[0];
    // A quad on the first one's edge from corner 1 to corner 2, at x 3..5.
    DynamicArray<int> next;
    next.Add(quad.At(1), 4);
    next.Add(t.AddPoint(V(5, 0, 1), 16), 4);
    next.Add(t.AddPoint(V(5, 2, 1), 16), 4);
    next.Add(quad.At(2), 4);
    ASSERT_TRUE(g.polys.AddPol(next, 4));
    for (int i = 0; i < g.polys.pols.Count(); ++i)
        g.polys.pols[i]->elem = 30 + i;
    g.polys.PolysToFSurf(nullptr);
    const Container<Surf>& surfs = g.polys.surfs;
    ASSERT_EQ(surfs.Count(), 3);
    ASSERT_EQ(surfs[1]->IhCount(), 2);
    struct Case {
        std::set<int> sel;
        int picks;
    };
    for (const Case& c : {Case{{30, 32}, 7}, Case{{31}, 8}, Case{{30, 31}, 12}}) {
        elems.sel = c.sel;
        Picks picks;
        obj.CalcSelSurfEdgPics(picks);
        EXPECT_EQ(picks.Count(), c.picks) << *c.sel.begin();
        std::set<std::vector<int>> want, got;
        for (int i = 0; i < surfs.Count(); ++i)
            for (int l = 0; c.sel.count(30 + i) && l < surfs[i]->IhCount(); ++l)
                for (int e = 0; e < surfs[i]->EdgCount(l); ++e)
                    want.insert(EdgeKey(*(*surfs[i])[l][e]));
        for (int k = 0; k < picks.Count(); ++k)
            if (const BaseSeg<double>* seg = obj.PickSeg(*picks[k]))
                got.insert(EdgeKey(*seg));
        EXPECT_EQ(got, want) << *c.sel.begin();
    }
}

// Random grids of rational sheets and random selections: one pick for every
// distinct edge of the selected sheets, read from the sheets themselves.
TEST_F(PickSel, RandomGridsPickEveryDistinctEdgeOnce) {
    std::mt19937 rng(52);
    for (int trial = 0; trial < 40; ++trial) {
        ASSERT_TRUE(obj.AllocObjectTopo(false));
        const int rows = 1 + int(rng() % 3), cols = 1 + int(rng() % 3);
        gobjtest::AddSheets(*obj.Geom(), rows, cols, 0, &rng);
        const Container<Surf>& surfs = obj.Geom()->polys.surfs;
        elems.sel.clear();
        for (int i = 0; i < surfs.Count(); ++i)
            if (rng() % 2)
                elems.sel.insert(i);
        std::set<std::vector<int>> want;
        const bool all = int(elems.sel.size()) == surfs.Count();
        for (int i : elems.sel)
            for (int e = 0; e < surfs[i]->EdgCount(0) && !all; ++e)
                want.insert(EdgeKey(*(*surfs[i])[0][e]));
        Picks picks;
        obj.CalcSelSurfEdgPics(picks);
        ASSERT_EQ(picks.Count(), int(want.size())) << trial;
        std::set<std::vector<int>> got;
        for (int k = 0; k < picks.Count(); ++k) {
            const BaseSeg<double>* seg = obj.PickSeg(*picks[k]);
            ASSERT_NE(seg, nullptr);
            got.insert(EdgeKey(*seg));
            for (int j = 0; j < k; ++j)
                EXPECT_FALSE(obj.IsEqualPick(*picks[j], *picks[k])) << trial;
        }
        EXPECT_EQ(got, want) << trial;
        // Every edge of a selected sheet, from whichever side, meets one pick.
        for (int i : elems.sel)
            for (int e = 0; e < surfs[i]->EdgCount(0) && !all; ++e) {
                const ESurPick<double> edge(i, 0, e, -1, ESurPick<double>::kUnsetT);
                int hits = 0;
                for (int k = 0; k < picks.Count(); ++k)
                    hits += obj.IsEqualPickEdg(edge, *picks[k]) ? 1 : 0;
                EXPECT_EQ(hits, 1) << trial << " " << i << " " << e;
            }
    }
}

TEST(GObjPickSel, NothingWithoutGeometry) {
    SelElems elems;
    elems.sel = {0};
    GObj obj(elems);
    Picks picks;
    obj.CalcSelCurSegPics(picks);
    obj.CalcSelSurfEdgPics(picks);
    EXPECT_EQ(picks.Count(), 0);
}

}  // namespace GObjPickSelTest
