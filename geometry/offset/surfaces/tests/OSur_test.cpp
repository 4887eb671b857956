// Offset surface records: the offset values an offset edge keeps (side,
// loop orientation, direction, refusals), the record kind made for each
// element kind, and the surfaces a selection touches (the surfaces along
// the picked edges, whole rows of grid surfaces, one ring of neighbours).

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "geometry/curve/segments/LineSegment.h"
#include "geometry/curve/NurbsCurve.h"
#include "geometry/loops/Loops.h"
#include "geometry/loops/NurbsSrcObj.h"
#include "geometry/mesh/nurbs/Nurbs.h"
#include "geometry/offset/surfaces/FOSur.h"
#include "geometry/offset/surfaces/GOSur.h"
#include "geometry/offset/surfaces/GrpNewPntCnt.h"
#include "geometry/offset/surfaces/OffsetEdgNurbs.h"
#include "geometry/offset/ShaEdg.h"
#include "geometry/surface/flat/FlatSurface.h"
#include "geometry/surface/nurbs/NurbsSurface.h"
#include "geometry/surface/flat/tests/FSurEdgeTestUtil.h"

namespace OSurTest {

namespace {

using V = Vec3<double>;
using namespace fsuretest;

TEST(OEdgeOffsets, ValuesKeptBySideOrientationAndDirection) {
    struct Case {
        std::vector<double> in;
        int dir, orient, side;
        int slice;                   // 1 positive, -1 negative, 0 none
        std::vector<double> stored;  // appended values; empty: nothing appended
    };
    const Case cases[] = {
        // One side, orientation 0: negative values become 0.
        {{1, -2, 3}, 0, 0, 0, 1, {1, 0, 3}},
        // Orientation 1: values turn, positive ones become -0.0 (neither
        // sign), so the first value chooses no slice.
        {{1, -2, 3}, 0, 1, 0, 0, {-0.0, 2, -0.0}},
        {{-1, 2, 3}, 0, 1, 0, 1, {1, -0.0, -0.0}},
        // A reversed branch, both sides: reversed and negated.
        {{1, 2, 3}, 1, 0, 1, -1, {-3, -2, -1}},
        // An orientation other than 0 and 1 keeps the values.
        {{1, -2, 3}, 0, 5, 0, 1, {1, -2, 3}},
        {{-1, 2, 3}, 0, 0, 1, -1, {-1, 2, 3}},
        // A first value 0 gives nothing, even with later values.
        {{0, 2, 3}, 0, 0, 1, 0, {}},
        // A run of another length than the edge's points.
        {{1, 2}, 0, 0, 1, 0, {}},
    };
    Points<double> pts;
    const int first = AddPnts(pts, {V(0, 0, 0), V(1, 1, 0), V(2, 0, 0)});
    for (const Case& c : cases) {
        DynamicArray<double> offsets;
        OEdge<double> e(&offsets);
        e.base.MoveObj(Spline(pts, {first, first + 1, first + 2}, 2, {0, 0, 0, 1, 1, 1}, false));
        ASSERT_EQ(e.base->TpCount(), 3);
        DynamicArray<double> run;
        for (double v : c.in)
            run.Add(v, 4);
        e.AllocOEdgOffsetsFast(IntrArr<double>(run, Interval(0, run.Count())), c.dir, c.orient, c.side, 10);
        SCOPED_TRACE(testing::Message() << c.in[0] << " dir " << c.dir << " orient " << c.orient);
        ASSERT_EQ(offsets.Count(), int(c.stored.size()));
        for (int i = 0; i < offsets.Count(); ++i) {
            EXPECT_EQ(offsets[i], c.stored[i]);
            EXPECT_EQ(std::signbit(offsets[i]), std::signbit(c.stored[i])) << i;
        }
        EXPECT_EQ(e.posOffsets.count, c.slice == 1 ? 3 : 0);
        EXPECT_EQ(e.posOffsets.start, c.slice == 1 ? 0 : -1);
        EXPECT_EQ(e.negOffsets.count, c.slice == -1 ? 3 : 0);
        EXPECT_EQ(e.negOffsets.start, c.slice == -1 ? 0 : -1);
        // The shared array is reserved once for the caller's total.
        if (c.in.size() == 3) {
            EXPECT_GE(offsets.Capacity(), 10);
        }
    }
}

TEST(OEdgeOffsets, ALaterCallAppendsAndTakesTheSliceOfItsSign) {
    Points<double> pts;
    DynamicArray<double> offsets;
    OEdge<double> e(&offsets);
    e.base.MoveObj(new LineSegment<double>(V(0, 0, 0), V(1, 0, 0)));
    DynamicArray<double> a, b;
    a.Add(1, 2);
    a.Add(2, 2);
    b.Add(-4, 2);
    b.Add(-5, 2);
    e.AllocOEdgOffsetsFast(IntrArr<double>(a, Interval(0, 2)), 0, 0, 1, 0);
    e.AllocOEdgOffsetsFast(IntrArr<double>(b, Interval(0, 2)), 0, 0, 1, 0);
    e.AllocOEdgOffsetsFast(IntrArr<double>(a, Interval(0, 2)), 0, 0, 1, 0);
    EXPECT_EQ(offsets.Count(), 6);
    EXPECT_EQ(e.posOffsets.start, 4);
    EXPECT_EQ(e.negOffsets.start, 2);
    // No values array, or no segment: nothing.
    OEdge<double> bare;
    bare.AllocOEdgOffsetsFast(IntrArr<double>(a, Interval(0, 2)), 0, 0, 1, 4);
    EXPECT_EQ(bare.posOffsets.start, -1);
    OEdge<double> noSeg(&offsets);
    noSeg.AllocOEdgOffsetsFast(IntrArr<double>(a, Interval(0, 2)), 0, 0, 1, 4);
    EXPECT_EQ(offsets.Count(), 6);
}

// A degree-1 NURBS patch over four store points: u from a to b, v from a
// to d (corners a, b, c, d anticlockwise).
NurbsSurface<double>* Patch(Points<double>& pts, int a, int b, int c, int d) {
    auto* s = new NurbsSurface<double>(&pts);
    s->KnotUM().AllocDefKnot(1, false, 2);
    s->KnotVM().AllocDefKnot(1, false, 2);
    s->NetM().Alloc(2, 2);
    const int at[2][2] = {{a, d}, {b, c}};
    for (int u = 0; u < 2; ++u)
        for (int v = 0; v < 2; ++v) {
            const V p = pts.Pos(at[u][v]);
            s->NetM()[u][v].pw = Vec4<double>(p.x, p.y, p.z, 1.0);
            s->NetM()[u][v].pnt = at[u][v];
            s->NetM()[u][v].state = -1;
        }
    s->RefreshBox();
    s->AllocIso(1);
    return s;
}

// Unit cells in a row along x over shared store points: kinds[i] is 'g'
// for a NURBS patch, 'f' for a flat surface. Several rows (of one length,
// the first at y = 0) make a block; cell (i, j) is element j * nx + i.
struct Row {
    Nurbs<double> m;
    explicit Row(const char* kinds) : Row(std::vector<const char*>{kinds}) {}
    explicit Row(const std::vector<const char*>& rows) {
        const int n = int(std::char_traits<char>::length(rows[0])), ny = int(rows.size());
        for (int i = 0; i <= n; ++i)
            for (int j = 0; j <= ny; ++j)
                m.pnts.AddPoint(V(i, j, 0), 16);
        const auto at = [&](int i, int j) { return i * (ny + 1) + j; };
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < n; ++i) {
                const int a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
                const int index = j * n + i;
                Element<double>* e = nullptr;
                if (rows[j][i] == 'g') {
                    e = Patch(m.pnts, a, b, c, d);
                } else {
                    auto s = LoopSurf(m.pnts, {LineLoop(m.pnts, {a, b, c, d})}, 0, index);
                    s->loopOrient = GeomOrient(*s);
                    e = s.release();
                }
                e->elemIndex = index;
                m.elems.Add(e, 8);
            }
        m.AllocPntTopo();
    }
    // The records a pick of the edge from store point a to b makes.
    std::vector<int> Touch(int elem, int loop, int edge, Container<SrcShaElem<double>>& recs) {
        DynamicArray<EdgTopo> list;
        list.Add(EdgTopo{elem, loop, edge}, 1);
        Loops<double> loops(new NurbsSrcObj<double, EdgTopo>(m, &list), e_LoopsMode_OpenScratch);
        Container<ShaEdg<double>> edges;
        DynamicArray<int> touched;
        OSur<double>::CreateOSurFromLoops(recs, &edges, touched, m, loops);
        EXPECT_EQ(recs.Count(), m.elems.Count());
        std::vector<int> out;
        for (int i = 0; i < touched.Count(); ++i)
            out.push_back(touched[i]);
        return out;
    }
};

TEST(OSurCreate, TheKindOfRecordFollowsTheElement) {
    Row r("gf");
    Container<ShaEdg<double>> edges;
    EXPECT_EQ(OSur<double>::CreateOSur(nullptr, &edges), nullptr);
    std::unique_ptr<OSur<double>> g(OSur<double>::CreateOSur(r.m.elems[0], &edges));
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(g->IsGridSur());
    EXPECT_NE(dynamic_cast<GOSur<double>*>(g.get()), nullptr);
    std::unique_ptr<OSur<double>> f(OSur<double>::CreateOSur(r.m.elems[1], &edges));
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->IsFlatSur());
    EXPECT_EQ(f->shaEdgI.Count(), 4);
    EXPECT_EQ(f->srcElem, r.m.elems[1]);
    // A curve is not a surface.
    Points<double> pts;
    const int p0 = AddPnts(pts, {V(0, 0, 0), V(1, 0, 0), V(1, 1, 0)});
    std::unique_ptr<Cur> cur(LineLoop(pts, {p0, p0 + 1, p0 + 2}));
    EXPECT_EQ(OSur<double>::CreateOSur(cur.get(), &edges), nullptr);
}

TEST(OSurCreate, PickedEdgesTouchTheirSurfacesAndOneRingAround) {
    // Flat cells: the edge between cells 1 and 2 touches both, then their
    // direct neighbours 0 and 3, not 4.
    {
        Row r("fffff");
        Container<SrcShaElem<double>> recs;
        const std::vector<int> t = r.Touch(1, 0, 1, recs);
        EXPECT_EQ(std::set<int>(t.begin(), t.begin() + 2), (std::set<int>{1, 2}));
        EXPECT_EQ(std::set<int>(t.begin(), t.end()), (std::set<int>{0, 1, 2, 3}));
        EXPECT_EQ(t.size(), 4u);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(recs[i] != nullptr, i <= 3) << i;
    }
    // An open edge touches its one surface, then its neighbour.
    {
        Row r("fff");
        Container<SrcShaElem<double>> recs;
        const std::vector<int> t = r.Touch(0, 0, 0, recs);
        EXPECT_EQ(t, (std::vector<int>{0, 1}));
    }
    // A grid cell brings its whole row of grid cells up to and including
    // the first flat one, then the ring around all of them.
    {
        Row r("fgggfff");
        Container<SrcShaElem<double>> recs;
        const std::vector<int> t = r.Touch(2, 0, 0, recs);
        ASSERT_FALSE(t.empty());
        EXPECT_EQ(t[0], 2);
        EXPECT_EQ(std::set<int>(t.begin(), t.end()), (std::set<int>{0, 1, 2, 3, 4, 5}));
        EXPECT_EQ(recs[6], nullptr);
        EXPECT_TRUE(recs[1]->IsGridSur());
        EXPECT_TRUE(recs[4]->IsFlatSur());
    }
}

// A plus of grid cells in a 5 x 5 block of flat ones: a picked edge of the
// middle cell brings the grid rows through it along x (across edges 3 and
// 1) and along y (across edges 0 and 2), each up to the first flat cell;
// every grid cell reached brings its own rows, then one ring of neighbours
// follows. Only the four corner cells stay untouched, whichever edge of
// the middle cell is picked.
TEST(OSurCreate, GridRowsRunInBothParameterDirections) {
    const std::vector<const char*> block = {"fffff", "ffgff", "fgggf", "ffgff", "fffff"};
    const auto cell = [](int i, int j) { return j * 5 + i; };
    const std::set<int> corners = {cell(0, 0), cell(4, 0), cell(0, 4), cell(4, 4)};
    // Reached through the rows (the ring comes after them in the list).
    const std::set<int> rows = {cell(2, 2), cell(1, 2), cell(3, 2), cell(2, 1), cell(2, 3),
                                cell(0, 2), cell(4, 2), cell(2, 0), cell(2, 4), cell(1, 1),
                                cell(3, 1), cell(1, 3), cell(3, 3)};
    for (int edge = 0; edge < 4; ++edge) {
        Row r(block);
        ASSERT_EQ(r.m.elems.Count(), 25);
        Container<SrcShaElem<double>> recs;
        const std::vector<int> t = r.Touch(cell(2, 2), 0, edge, recs);
        ASSERT_GE(t.size(), rows.size()) << edge;
        EXPECT_EQ(std::set<int>(t.begin(), t.begin() + 2).count(cell(2, 2)), 1u) << edge;
        EXPECT_EQ(t.size(), std::set<int>(t.begin(), t.end()).size()) << edge;
        EXPECT_EQ(t.size(), 21u) << edge;
        EXPECT_EQ(std::set<int>(t.begin(), t.begin() + rows.size()), rows) << edge;
        for (int i = 0; i < 25; ++i) {
            EXPECT_EQ(recs[i] == nullptr, corners.count(i) == 1) << edge << " " << i;
            if (recs[i] != nullptr) {
                EXPECT_EQ(recs[i]->IsGridSur(), block[i / 5][i % 5] == 'g') << edge << " " << i;
            }
        }
    }
}

// The output phases over row r with one edge offset by 0.25, to the side
// of the edge's element when side is 1, away from it when -1.
struct OutputPhases {
    DynamicArray<EdgTopo> list;
    Loops<double> loops;
    OffsetEdgNurbs<double> op;
    DynamicArray<int> touched;
    GrpNewPntCnt cnt;
    Container<Element<double>> out;

    static DynamicArray<EdgTopo> One(const EdgTopo& e) {
        DynamicArray<EdgTopo> l;
        l.Add(e, 1);
        return l;
    }
    OutputPhases(Row& r, const EdgTopo& e, double side)
        : list(One(e)), loops(new NurbsSrcObj<double, EdgTopo>(r.m, &list), e_LoopsMode_OpenScratch) {
        OSur<double>::CreateOSurFromLoops(op.records, &op.shaEdgs, touched, r.m, loops);
        CreateOEdgFromLoops(op, op.shaEdgs, op.records, r.m.elems, loops);
        ArrIntrArr<double> values;
        const Loop<double>& lp = *loops.LoopAt(0);
        const double d = lp.branches[0].reversed ? -0.25 * side : 0.25 * side;
        values.AddIntr2Item(d, d, 8, 4);
        OEdge<double>::AllocOffsets(op.shaEdgs, loops, values, 0);
        OSur<double>::CreateSurfOutFromOSurOEdg(cnt, r.m.pnts, out, r.m.elems, op.records, op.shaEdgs,
                                                e_OSegExtend(1), true, 0, 1e-9);
    }
};

// How many grid surfaces of out hold the new point p.
int NewPntHolders(const Container<Element<double>>& out, int p) {
    int holders = 0;
    for (const Element<double>* e : out) {
        const auto* G = dynamic_cast<const GridSurface<double>*>(e);
        bool has = false;
        for (int u = 0; G != nullptr && u < G->CountU(); ++u)
            for (int v = 0; v < G->CountV(); ++v)
                has |= G->GridPC(u, v).pnt == p && G->GridPC(u, v).state == e_PRefState_NewPnt;
        holders += has ? 1 : 0;
    }
    return holders;
}

TEST(OSurOutput, PhasesRunOverFlatAndGridRecords) {
    // A grid cell next to a flat one whose bottom edge is offset: the flat
    // cell gives its inner surface and strip; the grid cell, cut on the
    // shared edge only, is split along the iso curve through that cut (the
    // cut carried to its opposite edge), in two; every output is a surface.
    Row r("gf");
    OutputPhases ph(r, EdgTopo{1, 0, 0}, -1);
    OffsetEdgNurbs<double>& op = ph.op;
    const Container<Element<double>>& out = ph.out;
    ASSERT_EQ(ph.touched.Count(), 2);
    const auto* flat = dynamic_cast<const FOSur<double>*>(op.records[1]);
    ASSERT_NE(flat, nullptr);
    ASSERT_NE(op.records[0], nullptr);
    EXPECT_TRUE(op.records[0]->IsGridSur());
    EXPECT_EQ(flat->surOut.Count(), 1);
    EXPECT_EQ(flat->surOutBaseEdg.Count(), 1);
    ASSERT_EQ(out.Count(), 4);
    int grids = 0;
    for (const Element<double>* e : out) {
        ASSERT_NE(dynamic_cast<const Surface<double>*>(e), nullptr);
        grids += e->Type() == e_ElemType_NurbsSurface ? 1 : 0;
    }
    EXPECT_EQ(grids, 2);
    // The flat cell's new point on the edge it shares with the grid cell is
    // a cut of that edge, which is divided there.
    const FwdEdgI& shared = flat->shaEdgI[3];
    ASSERT_GE(shared.index, 0);
    const auto* oe = dynamic_cast<const OEdge<double>*>(op.shaEdgs[shared.index]);
    ASSERT_NE(oe, nullptr);
    EXPECT_EQ(oe->cuts.Count(), 1);
    EXPECT_EQ(oe->outSegs.Count(), 2);
    // Both grid pieces end on that point.
    const int p = oe->cuts[0].shaPnt.index;
    EXPECT_EQ(NewPntHolders(out, p), 2);
}

// A row of three grid cells and a flat one, the first cell's bottom edge
// offset: its cut on the edge it shares with the second cell runs on across
// the second and the third cell along their iso curves and divides the
// flat cell's edge too, so every cell is split in two and each shared edge
// is cut once, at one point used by both sides.
TEST(OSurOutput, AGridCutRunsOnThroughTheGridRow) {
    Row r("gggf");
    // The values on the grid cell's side.
    OutputPhases ph(r, EdgTopo{0, 0, 0}, 1);
    OffsetEdgNurbs<double>& op = ph.op;
    const Container<Element<double>>& out = ph.out;
    for (int i = 0; i < 3; ++i) {
        const auto* g = dynamic_cast<const GOSur<double>*>(op.records[i]);
        ASSERT_NE(g, nullptr) << i;
        EXPECT_EQ(g->surOutGrid.CountU() * g->surOutGrid.CountV(), 2) << i;
    }
    // The edges between the cells (x = 1, 2, 3) are each cut once, at
    // height 0.25, and the grid pieces on both sides end on that point.
    for (int x = 1; x <= 3; ++x) {
        const auto* rec = dynamic_cast<const OSur<double>*>(op.records[x - 1]);
        ASSERT_NE(rec, nullptr);
        const OEdge<double>* oe = nullptr;
        for (int k = 0; k < rec->shaEdgI.Count(); ++k) {
            const int idx = rec->shaEdgI[k].index;
            const auto* e = idx >= 0 ? dynamic_cast<const OEdge<double>*>(op.shaEdgs[idx]) : nullptr;
            if (e != nullptr && !e->base.IsNull()) {
                V a, b;
                e->base->CalcPnt(a, e->base->StartT());
                e->base->CalcPnt(b, e->base->EndT());
                if (std::abs(a.x - x) < 1e-12 && std::abs(b.x - x) < 1e-12)
                    oe = e;
            }
        }
        ASSERT_NE(oe, nullptr) << x;
        ASSERT_EQ(oe->cuts.Count(), 1) << x;
        EXPECT_EQ(oe->outSegs.Count(), 2) << x;
        EXPECT_NEAR(oe->cuts[0].pnt.Dist(V(x, 0.25, 0)), 0, 1e-9) << x;
        const int p = oe->cuts[0].shaPnt.index;
        // Two pieces on each side; the last edge has the flat cell beyond.
        EXPECT_EQ(NewPntHolders(out, p), x < 3 ? 4 : 2) << x;
    }
}

}  // namespace

}  // namespace OSurTest
