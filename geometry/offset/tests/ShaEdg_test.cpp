// Shared edges: linking to the elements' tables (against a brute-force
// pairing by point ids on random quad meshes), rows of grid surfaces
// (closed tubes, rows stopped by a flat record, a ring that does not pass
// through the start), and the offset edge's cuts and exported pieces.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include "geometry/base/Remap.h"
#include "geometry/curve/segments/BSplineSegment.h"
#include "geometry/curve/segments/LineSegment.h"
#include "geometry/curve/NurbsCurve.h"
#include "geometry/loops/Loops.h"
#include "geometry/loops/NurbsSrcObj.h"
#include "geometry/mesh/nurbs/Nurbs.h"
#include "geometry/mesh/tests/TestGrid.h"
#include "geometry/offset/surfaces/GrpNewPntCnt.h"
#include "geometry/offset/surfaces/OSur.h"
#include "geometry/offset/surfaces/OffsetEdgNurbs.h"
#include "geometry/offset/ShaEdg.h"

namespace ShaEdgTest {

namespace {

using V = Vec3<double>;

// An element's record; grid or not as asked.
class Rec : public SrcShaElem<double> {
public:
    bool grid;
    Rec(Container<ShaEdg<double>>* e, const Element<double>* src, bool g)
        : SrcShaElem<double>(e, src, src ? src->CalcElemEdgCount() : 4), grid(g) {}
    bool IsGridSur() const override { return grid; }
};

// A test surface whose edges have line segments.
class SegGrid : public TestGrid {
public:
    using TestGrid::CalcEtpSeg;
    using TestGrid::TestGrid;
    BaseSeg<double>* CalcEtpSeg(const EdgTopo& e) const override {
        if (e.edge < 0 || e.edge > 3)
            return nullptr;
        return new LineSegment<double>(cor[e.edge].pos, cor[(e.edge + 1) % 4].pos);
    }
};

struct Mesh {
    Nurbs<double> m;
    Container<ShaEdg<double>> edges;
    Container<SrcShaElem<double>> recs;

    TestGrid* Add(int a, int b, int c, int d, bool oriented = true, int kind = e_ElemType_NurbsSurface) {
        auto* g = new SegGrid(m.pnts, {a, b, c, d}, kind);
        g->elemIndex = m.elems.Count();
        g->oriented = oriented;
        g->orient = oriented ? 1 : -1;
        m.elems.Add(g, 8);
        return g;
    }
    // Records for every element (grid unless listed), then one shared edge
    // per element edge not yet linked.
    void Link(const std::set<int>& flat = {}) {
        m.AllocPntTopo();
        for (int i = 0; i < m.elems.Count(); ++i)
            recs.Add(new Rec(&edges, m.elems[i], !flat.count(i)), 8);
        for (int i = 0; i < m.elems.Count(); ++i)
            for (int k = 0; k < 4; ++k) {
                if (recs[i]->shaEdgI[k].index >= 0)
                    continue;
                auto* e = new FEdge<double>();
                const int idx = edges.Count();
                edges.Add(e, 16);
                e->AllocSrcShaSur(recs, m.elems, EdgTopo{i, 0, k}, idx);
            }
    }
    int EdgeOf(int elem, int k) const { return recs[elem]->shaEdgI[k].index; }
};

// A square tube of n patches around z (n 4), or an open strip of n
// patches: patch i's edge 1 meets patch i + 1's edge 3.
void Strip(Mesh& M, int n, bool ring) {
    const int cols = ring ? n : n + 1;
    for (int i = 0; i < cols; ++i) {
        const double a = ring ? 2 * M_PI * i / n : 0;
        const V p = ring ? V(std::cos(a), std::sin(a), 0) : V(i, 0, 0);
        M.m.pnts.AddPoint(p, 16);
        M.m.pnts.AddPoint(p + V(0, 0, 1), 16);
    }
    for (int i = 0; i < n; ++i) {
        const int j = (i + 1) % cols;
        M.Add(2 * i, 2 * j, 2 * j + 1, 2 * i + 1);
    }
}

TEST(ShaEdgRow, ATubeOfFourPatchesGivesAClosedRow) {
    Mesh M;
    Strip(M, 4, true);
    M.Link();
    ASSERT_EQ(M.edges.Count(), 4 + 8);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(M.EdgeOf(i, 1), M.EdgeOf((i + 1) % 4, 3));
    for (int s = 0; s < 4; ++s) {
        bool closed = false;
        DynamicArray<FwdEdgI> row;
        M.edges[M.EdgeOf(s, 1)]->CalcShaEdgGridRow(closed, row);
        EXPECT_TRUE(closed);
        ASSERT_EQ(row.Count(), 4);
        std::set<int> seen;
        for (int k = 0; k < 4; ++k)
            seen.insert(row[k].index);
        EXPECT_EQ(seen, (std::set<int>{M.EdgeOf(0, 1), M.EdgeOf(1, 1), M.EdgeOf(2, 1), M.EdgeOf(3, 1)}));
    }
    // Across the tube: a patch's two free edges.
    bool closed = true;
    DynamicArray<FwdEdgI> row;
    M.edges[M.EdgeOf(0, 0)]->CalcShaEdgGridRow(closed, row);
    EXPECT_FALSE(closed);
    ASSERT_EQ(row.Count(), 2);
    EXPECT_EQ(std::set<int>({row[0].index, row[1].index}), std::set<int>({M.EdgeOf(0, 0), M.EdgeOf(0, 2)}));
}

TEST(ShaEdgRow, ARowStopsAtAFlatRecord) {
    for (const bool flatEnd : {false, true}) {
        Mesh M;
        Strip(M, 3, false);
        M.Link(flatEnd ? std::set<int>{2} : std::set<int>{});
        bool closed = true;
        DynamicArray<FwdEdgI> row;
        M.edges[M.EdgeOf(0, 1)]->CalcShaEdgGridRow(closed, row);
        EXPECT_FALSE(closed);
        std::vector<int> ids;
        for (int k = 0; k < row.Count(); ++k)
            ids.push_back(row[k].index);
        std::vector<int> want = {M.EdgeOf(0, 3), M.EdgeOf(0, 1), M.EdgeOf(1, 1)};
        if (!flatEnd)
            want.push_back(M.EdgeOf(2, 1));
        if (ids.front() != want.front())
            std::reverse(want.begin(), want.end());
        EXPECT_EQ(ids, want) << flatEnd;
    }
}

TEST(ShaEdgRow, ARingNotThroughTheStartEnds) {
    // S leads into the ring E1 -> E2 -> E1, which never comes back to S.
    Container<ShaEdg<double>> edges;
    Rec r0(&edges, nullptr, true), r1(&edges, nullptr, true);
    for (int k = 0; k < 3; ++k)
        edges.Add(new FEdge<double>(), 3);
    auto side = [&](int e, int elem, int edge, Rec* r) {
        edges[e]->index = e;
        edges[e]->sideA = SurfEtp{elem, 0, edge, -1};
        edges[e]->srcA = r;
    };
    side(0, 0, 0, &r0);
    side(1, 1, 0, &r1);
    side(2, 1, 2, &r1);
    r0.shaEdgI[2] = FwdEdgI{1, 1};
    r1.shaEdgI[2] = FwdEdgI{2, 1};
    r1.shaEdgI[0] = FwdEdgI{1, 1};
    bool closed = true;
    DynamicArray<FwdEdgI> row;
    ShaEdg<double>::CalcShaEdgGridRow(closed, row, edges, FwdEdgI{0, 0});
    EXPECT_FALSE(closed);
    EXPECT_GE(row.Count(), 1);
    EXPECT_LE(row.Count(), 3);
    // A start outside the list gives nothing.
    ShaEdg<double>::CalcShaEdgGridRow(closed, row, edges, FwdEdgI{7, 0});
    EXPECT_EQ(row.Count(), 0);
}

TEST(ShaEdgLink, RandomQuadMeshesAgreeWithPairingByPointIds) {
    std::mt19937 rng(77);
    for (int trial = 0; trial < 20; ++trial) {
        const int W = 1 + int(rng() % 5), H = 1 + int(rng() % 5);
        Mesh M;
        for (int x = 0; x <= W; ++x)
            for (int y = 0; y <= H; ++y)
                M.m.pnts.AddPoint(V(x, y, 0), 64);
        auto P = [&](int x, int y) { return x * (H + 1) + y; };
        for (int x = 0; x < W; ++x)
            for (int y = 0; y < H; ++y) {
                if (rng() % 5 == 0)
                    continue;
                const int a = P(x, y), b = P(x + 1, y), c = P(x + 1, y + 1), d = P(x, y + 1);
                const bool flip = rng() % 2 == 0;
                TestGrid* g = flip ? M.Add(a, d, c, b, true, e_ElemType_Quad)
                                   : M.Add(a, b, c, d, true, e_ElemType_Quad);
                g->orient = flip ? 0 : 1;
            }
        M.Link();
        // Brute force: element edges by their unordered point pair.
        std::map<std::pair<int, int>, std::vector<std::pair<int, int>>> byPts;
        for (int i = 0; i < M.m.elems.Count(); ++i)
            for (int k = 0; k < 4; ++k) {
                const EdgTopo e{i, 0, k};
                int p = M.m.EdgStartPnt(e), q = M.m.EdgEndPnt(e);
                if (p > q)
                    std::swap(p, q);
                byPts[{p, q}].push_back({i, k});
            }
        int pairs = 0, singles = 0;
        for (const auto& [pts, list] : byPts) {
            ASSERT_LE(list.size(), 2u);
            const int e0 = M.EdgeOf(list[0].first, list[0].second);
            ASSERT_GE(e0, 0);
            const ShaEdg<double>& s = *M.edges[e0];
            EXPECT_EQ(s.index, e0);
            if (list.size() == 2) {
                ++pairs;
                EXPECT_EQ(M.EdgeOf(list[1].first, list[1].second), e0);
                EXPECT_TRUE(s.srcA && s.srcB);
                EXPECT_EQ(std::set<int>({s.sideA.elem, s.sideB.elem}),
                          std::set<int>({list[0].first, list[1].first}));
            } else {
                ++singles;
                EXPECT_TRUE((s.srcA == nullptr) != (s.srcB == nullptr));
            }
            // Each side's table entry: reversed when the side's direction is
            // not its element's own.
            for (const SurfEtp* sd : {&s.sideA, &s.sideB}) {
                if (sd->elem < 0)
                    continue;
                const FwdEdgI& f = M.recs[sd->elem]->shaEdgI[sd->edge];
                EXPECT_EQ(f.index, e0);
                EXPECT_EQ(f.reversed, sd->orient != M.m.elems[sd->elem]->Orient() ? 1 : 0);
            }
            // Both sides read the edge in one direction: the first point of
            // each, taken in its direction, is the same.
            if (s.srcA && s.srcB) {
                auto startOf = [&](const SurfEtp& sd) {
                    const EdgTopo e{sd.elem, sd.loop, sd.edge};
                    return sd.orient == M.m.elems[sd.elem]->Orient() ? M.m.EdgStartPnt(e) : M.m.EdgEndPnt(e);
                };
                EXPECT_EQ(startOf(s.sideA), startOf(s.sideB));
            }
        }
        EXPECT_EQ(M.edges.Count(), pairs + singles) << trial;
    }
}

TEST(ShaEdgLink, TheEntryAtAPositionGivesItsSide) {
    Mesh M;
    Strip(M, 2, false);
    M.Link();
    const SrcShaElem<double>& r1 = *M.recs[1];
    ASSERT_EQ(r1.shaEdgI[3].reversed, 1);  // patch 1 reads the shared edge against its own way
    int side = 7;
    EXPECT_EQ(r1.CalcShaEdgI(PntTopo{1, 0, 3, 0}, side), M.EdgeOf(0, 1));
    EXPECT_EQ(side, 1);
    EXPECT_EQ(r1.CalcShaEdgI(PntTopo{1, 0, 3, 1}, side), M.EdgeOf(0, 1));
    EXPECT_EQ(side, -1);
    EXPECT_EQ(r1.CalcShaEdgI(PntTopo{1, 0, 9, 0}, side), -1);
}

// The corners around a point of a 2 x 2 block of faces: a ring of eight
// at the middle, an open fan of four at the middle of a side.
TEST(CornersAroundAPoint, LinkAnticlockwiseIntoRingsAndFans) {
    Mesh M;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            M.m.pnts.AddPoint(V(x, y, 0), 9);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) {
            const int a = 3 * y + x;
            M.Add(a, a + 1, a + 4, a + 3)->orient = 0;
        }
    M.m.AllocPntTopo();
    for (const auto& [p, ring, n] : {std::tuple{4, true, 8}, std::tuple{1, false, 4}}) {
        DynamicArray<PtIPntTopo> out;
        out.Add(PtIPntTopo{}, 1);  // what was there stays
        CalcPntPtConnectedAcw(out, M.m.pnts, M.m.elems, p);
        ASSERT_EQ(out.Count(), 1 + n);
        int starts = 0;
        for (int k = 1; k < out.Count(); ++k) {
            EXPECT_EQ(out[k].point, p);
            EXPECT_EQ(out[k].self, k);
            if (out[k].next >= 0) {
                EXPECT_EQ(out[out[k].next].prev, k);
            }
            starts += out[k].prev < 0;
        }
        EXPECT_EQ(starts, ring ? 0 : 1) << p;
        int k = 1;
        for (int j = 1; j < out.Count(); ++j)
            if (out[j].prev < 0)
                k = j;
        std::set<int> seen;
        for (int j = 0; j < n && k >= 0 && seen.insert(k).second; ++j)
            k = out[k].next;
        EXPECT_EQ(int(seen.size()), n) << p;
    }
}

// ---- offset edges

using CutT = Cut<double, V>;

struct LineEdge {
    OEdge<double> e;
    explicit LineEdge(double len) { e.base.MoveObj(new LineSegment<double>(V(0, 0, 0), V(len, 0, 0))); }
};

// A cut at distance d from the edge's start (orient 0) or end (1) on seg,
// with a shared point.
CutT EndCut(const BaseSeg<double>& seg, double d, int orient, int point) {
    CutT c;
    c.orient = orient;
    c.shaPnt = ShaPnt{3, point};
    c.t = seg.CalcLengthT(orient == 0 ? d : seg.CalcLength() - d);
    seg.CalcPnt(c.pnt, c.t);
    c.dist = d;
    return c;
}

TEST(OEdgeCuts, TwoStartCutsMoveToTheLargerDistance) {
    LineEdge L(20);
    LineSegment<double> seg(V(0, 0, 0), V(20, 0, 0));
    CutT a = EndCut(seg, 3, 0, 11), b = EndCut(seg, 5, 0, 12);
    NewPntCnt cnt;
    L.e.AddCuts_GOSUR(cnt, a, seg, 0, 1e-9);
    L.e.AddCuts_GOSUR(cnt, b, seg, 0, 1e-9);
    ASSERT_EQ(L.e.startCuts.Count(), 2);
    L.e.UnifyGSurCuts(1e-9);
    for (const CutT* c : {&a, &b}) {
        EXPECT_DOUBLE_EQ(c->dist, 5);
        EXPECT_NEAR(c->pnt.x, 5, 1e-9);
        EXPECT_EQ(c->shaPnt.index, 11);
    }
    // No flat cut was there: the start cuts leave flat cuts at their place.
    ASSERT_EQ(L.e.cuts.Count(), 2);
    EXPECT_NEAR(L.e.cuts[0].t, 0.25, 1e-9);
}

// An edge without end cuts keeps its flat cuts as they are, and its length
// is not measured for them.
TEST(OEdgeCuts, AnEdgeWithoutEndCutsIsLeftAsItIs) {
    OEdge<double> e;
    BSplineSegment<double>* curve = new BSplineSegment<double>();
    curve->AllocP(4);
    for (int i = 0; i < 4; ++i)
        curve->PM(i).AllocCp(V(i, i * i % 3, 0.5 * i));
    curve->AllocDefKnot(false);
    curve->RefreshBox();
    e.base.MoveObj(curve);
    CutT f;
    f.t = 0.4;
    curve->CalcPnt(f.pnt, f.t);
    f.shaPnt = ShaPnt{3, 9};
    e.cuts.Add(f, 2);
    e.UnifyGSurCuts(1e-9);
    ASSERT_EQ(e.cuts.Count(), 1);
    EXPECT_EQ(e.cuts[0].t, 0.4);
    EXPECT_EQ(e.cuts[0].shaPnt.index, 9);
    EXPECT_FALSE(curve->IsLenBuilt());
}

TEST(OEdgeCuts, OverlappingEndsMeetAtOnePoint) {
    LineEdge L(10);
    LineSegment<double> seg(V(0, 0, 0), V(10, 0, 0));
    CutT s0 = EndCut(seg, 6, 0, 1), s1 = EndCut(seg, 6, 0, 2), e0 = EndCut(seg, 6, 1, 3),
         e1 = EndCut(seg, 6, 1, 4);
    NewPntCnt cnt;
    for (CutT* c : {&s0, &s1, &e0, &e1})
        L.e.AddCuts_GOSUR(cnt, *c, seg, 0, 1e-9);
    L.e.UnifyGSurCuts(1e-9);
    EXPECT_DOUBLE_EQ(s0.dist, 5);
    EXPECT_NEAR(s0.pnt.x, 5, 1e-9);
    for (const CutT* c : {&s1, &e0, &e1}) {
        EXPECT_DOUBLE_EQ(c->t, s0.t);
        EXPECT_EQ(c->pnt, s0.pnt);
        EXPECT_EQ(c->shaPnt.index, s0.shaPnt.index);
        EXPECT_DOUBLE_EQ(c->dist, 5);
    }
}

TEST(OEdgeCuts, ASingleStartAndEndCutAreOnlyMatchedToTheFlatCuts) {
    LineEdge L(10);
    LineSegment<double> seg(V(0, 0, 0), V(10, 0, 0));
    CutT s = EndCut(seg, 6, 0, 1), e = EndCut(seg, 6, 1, 2);
    NewPntCnt cnt;
    L.e.AddCuts_GOSUR(cnt, s, seg, 0, 1e-9);
    L.e.AddCuts_GOSUR(cnt, e, seg, 0, 1e-9);
    // Two flat cuts at 2 and 7 fix them.
    for (double x : {7.0, 2.0}) {
        CutT f;
        f.t = x / 10;
        f.pnt = V(x, 0, 0);
        f.shaPnt = ShaPnt{3, int(x) + 100};
        L.e.cuts.Add(f, 2);
    }
    L.e.UnifyGSurCuts(1e-9);
    EXPECT_NEAR(s.dist, 2, 1e-9);
    EXPECT_EQ(s.shaPnt.index, 102);
    EXPECT_NEAR(e.dist, 3, 1e-9);
    EXPECT_NEAR(e.pnt.x, 7, 1e-9);
    EXPECT_EQ(e.shaPnt.index, 107);
}

TEST(OEdgeCuts, APointNearACutTakesItsPoint) {
    LineEdge L(10);
    GrpNewPntCnt cnt;
    for (int k = 0; k < 6; ++k)
        cnt.TakeGrp();
    PntPos<double> a, b, c;
    a.pos = V(4, 0, 0);
    a.pnt = 2;
    EXPECT_TRUE(L.e.AddCuts_FOSUR(cnt, a, 1e-6));
    ASSERT_EQ(L.e.cuts.Count(), 1);
    EXPECT_NEAR(L.e.cuts[0].t, 0.4, 1e-9);
    EXPECT_FALSE(L.e.AddCuts_FOSUR(cnt, a, 1e-6));  // already a cut's point
    b.pos = V(4 + 1e-7, 1e-7, 0);
    b.pnt = 5;
    EXPECT_TRUE(L.e.AddCuts_FOSUR(cnt, b, 1e-6));
    EXPECT_EQ(L.e.cuts.Count(), 1);
    EXPECT_EQ(b.pnt, 2);
    EXPECT_EQ(b.state, e_PRefState_NewPnt);
    EXPECT_EQ(cnt.Group(5), cnt.Group(2));
    c.pos = V(4, 3, 0);  // off the edge
    c.pnt = 4;
    EXPECT_FALSE(L.e.AddCuts_FOSUR(cnt, c, 1e-6));
    c.pos = V(12, 0, 0);  // on the line, past the edge
    EXPECT_FALSE(L.e.AddCuts_FOSUR(cnt, c, 1e-6));
}

TEST(OEdgeOut, ReversedExportListsThePiecesLastFirst) {
    Mesh M;
    Strip(M, 1, false);
    M.m.AllocPntTopo();
    LineEdge L(3);
    for (int k = 0; k < 3; ++k)
        L.e.outSegs.Add(new LineSegment<double>(V(k, 0, 0), V(k + 1, 0, 0)), 3);
    Container<BaseSeg<double>> out;
    out.Add(new LineSegment<double>(V(9, 9, 9), V(8, 8, 8)), 4);
    const Interval r = L.e.CalcSegOut(out, *M.m.elems[0], 1);
    EXPECT_EQ(r, Interval(1, 3));
    for (int k = 0; k < 3; ++k) {
        V a, b;
        out[1 + k]->CalcPnt(a, out[1 + k]->StartT());
        out[1 + k]->CalcPnt(b, out[1 + k]->EndT());
        EXPECT_EQ(a, V(3 - k, 0, 0));
        EXPECT_EQ(b, V(2 - k, 0, 0));
    }
    // Without pieces the base segment stands in.
    LineEdge B(2);
    const Interval r2 = B.e.CalcSegOut(out, *M.m.elems[0], 0);
    EXPECT_EQ(r2, Interval(4, 1));
}

TEST(OEdgeCreate, EdgesOfTheLoopsThenEveryFreeEdgeOfATouchedElement) {
    Mesh M;
    Strip(M, 2, false);
    M.m.AllocPntTopo();
    // Loops over patch 0's outline edges only.
    DynamicArray<EdgTopo> list;
    for (int k = 0; k < 4; ++k)
        list.Add(EdgTopo{0, 0, k}, 4);
    Loops<double> loops(new NurbsSrcObj<double, EdgTopo>(M.m, &list), e_LoopsMode_RemoveScratch);
    ASSERT_GT(loops.LoopCount(), 0);
    RoundEdgNurbs<double> op;
    op.records.Add(new Rec(&op.shaEdgs, M.m.elems[0], true), 2);
    op.records.Add(new Rec(&op.shaEdgs, M.m.elems[1], true), 2);
    CreateOEdgFromLoops(op, op.shaEdgs, op.records, M.m.elems, loops);
    // Every edge of both patches has a record; the shared one is linked on
    // both sides.
    for (int e = 0; e < 2; ++e)
        for (int k = 0; k < 4; ++k)
            EXPECT_GE(op.records[e]->shaEdgI[k].index, 0) << e << k;
    EXPECT_EQ(op.records[0]->shaEdgI[1].index, op.records[1]->shaEdgI[3].index);
    for (int i = 0; i < op.shaEdgs.Count(); ++i) {
        const auto* oe = dynamic_cast<const REdg<double>*>(op.shaEdgs[i]);
        ASSERT_NE(oe, nullptr);
        EXPECT_NE(oe->base.Get(), nullptr);
        EXPECT_EQ(oe->offsets, &op.offsets);
    }
    // Offsets: each loop gives its edges their run, walked backwards as the
    // reversed negated run; the two make the edge's two slices.
    ArrIntrArr<double> values;
    for (int k = 0; k < 4; ++k)
        values.AddIntr2Item(k + 1.0, k + 1.5, 8, 4);
    values.AddIntr2Item(0.0, 1.0, 8, 4);  // a run whose first value is 0 gives nothing
    OEdge<double>::AllocOffsets(op.shaEdgs, loops, values, 0);
    for (int k = 0; k < 4; ++k) {
        const auto* oe = dynamic_cast<const OEdge<double>*>(op.shaEdgs[op.records[0]->shaEdgI[k].index]);
        ASSERT_NE(oe, nullptr);
        const IntrArr<double> pos = oe->OffsetsIntr(false), neg = oe->OffsetsIntr(true);
        ASSERT_EQ(pos.Count(), 2) << k;
        ASSERT_EQ(neg.Count(), 2) << k;
        EXPECT_EQ(pos[0], k + 1.0);
        EXPECT_EQ(pos[1], k + 1.5);
        EXPECT_EQ(neg[0], -(k + 1.5));
        EXPECT_EQ(neg[1], -(k + 1.0));
    }
    EXPECT_EQ(op.offsets.Count(), 16);
    // A run of another length than the edge's points is refused.
    OEdge<double> one(&op.offsets);
    one.base.MoveObj(new LineSegment<double>(V(0, 0, 0), V(1, 0, 0)));
    one.AllocOEdgOffsetsFast(IntrArr<double>(values.arr, Interval(0, 3)), 0, 1, 0, 0);
    EXPECT_EQ(one.OffsetsIntr(false).Count(), 0);
    EXPECT_EQ(op.offsets.Count(), 16);

    // An element without orientation is refused.
    M.Add(0, 1, 3, 2, false);
    OEdge<double> free;
    EXPECT_FALSE(free.AllocOSur(op.records, M.m.elems, EdgTopo{2, 0, 0}, 0));
    EXPECT_EQ(free.base.Get(), nullptr);
}

// A grid offset record that answers the row pass with one knot vector for
// every output row and counts what it is asked.
class RowRec : public OSur<double> {
public:
    BKnot<double> knot;
    std::vector<BKnot<double>> refined;
    int welds = 0, renumbered = 0;
    bool match = true;  // what the welds answer

    RowRec(Container<ShaEdg<double>>* e, const Element<double>* src, std::vector<double> k)
        : OSur<double>(e, src, 4) {
        for (double v : k)
            knot.Add(v, 8);
        knot.p = 1;
    }
    bool IsGridSur() const override { return true; }
    bool ExportSurOutRowKnot(BKnot<double>& out, int, int) const override {
        out = knot;
        out.p = knot.p;
        return true;
    }
    void RefineSurOutRowKnot(int, int, const BKnot<double>& k) override { refined.push_back(k); }
    bool WeldSurOutOuterEdg(NewPntCnt&, Container<Element<double>>&, int, OSur<double>&, int) override {
        ++welds;
        return match;
    }
    void RefreshNoPntSurOutOuterEdg(NewPntCnt&, Container<Element<double>>&, int) override { ++renumbered; }
    void ExportSurfOutOuterEdg(Container<BaseSeg<double>>& segs, const Container<Element<double>>&,
                               int) const override {
        segs.Add(new LineSegment<double>(V(0, 0, 0), V(1, 0, 0)), 1);
    }
};

TEST(OEdgeRows, RowsOfGridSurfacesShareKnotsAndWeldTheirEdges) {
    Mesh M;
    Strip(M, 3, false);
    M.m.AllocPntTopo();
    Container<ShaEdg<double>> edges;
    Container<SrcShaElem<double>> recs;
    const std::vector<std::vector<double>> k = {{0, 0, 1, 1}, {0, 0, 0.5, 1, 1}, {0, 0, 0.25, 1, 1}};
    for (int i = 0; i < 3; ++i)
        recs.Add(new RowRec(&edges, M.m.elems[i], k[i]), 3);
    for (int i = 0; i < 3; ++i)
        for (int e = 0; e < 4; ++e)
            if (recs[i]->shaEdgI[e].index < 0) {
                auto* oe = new OEdge<double>();
                edges.Add(oe, 16);
                ASSERT_TRUE(oe->AllocOSur(recs, M.m.elems, EdgTopo{i, 0, e}, edges.Count() - 1));
            }
    ASSERT_EQ(edges.Count(), 10);
    NewPntCnt cnt;
    Container<Element<double>> out;
    OEdge<double>::RefineSurfOutRows(cnt, out, edges, recs, 1e-9);
    for (int i = 0; i < 3; ++i) {
        const RowRec& r = *static_cast<RowRec*>(recs[i]);
        ASSERT_EQ(r.refined.size(), 1u) << i;
        const BKnot<double>& m = r.refined[0];
        EXPECT_EQ(m.p, 1);
        ASSERT_EQ(m.Count(), 6);
        const double want[6] = {0, 0, 0.25, 0.5, 1, 1};
        for (int j = 0; j < 6; ++j)
            EXPECT_EQ(m[j], want[j]);
        EXPECT_EQ(r.renumbered, 0);
    }
    int welds = 0, exported = 0;
    for (int i = 0; i < 3; ++i)
        welds += static_cast<RowRec*>(recs[i])->welds;
    EXPECT_EQ(welds, 2);  // the two shared edges
    for (int i = 0; i < edges.Count(); ++i) {
        const auto& e = *static_cast<OEdge<double>*>(edges[i]);
        EXPECT_TRUE(e.rowDone);
        exported += e.outSegs.Count();
        for (int j = 0; j < e.outSegs.Count(); ++j)
            EXPECT_GE(e.outSegs[j]->PC(0).pnt, 0);
    }
    EXPECT_EQ(exported, 2);
    EXPECT_GT(cnt.Count(), 0);
}

// Two grid sides whose outer edges do not match are not welded: each side
// still numbers its own points, so no output point is left without one.
TEST(OEdgeRows, UnmatchedGridSidesNumberTheirOwnPoints) {
    Mesh M;
    Strip(M, 2, false);
    M.m.AllocPntTopo();
    Container<ShaEdg<double>> edges;
    Container<SrcShaElem<double>> recs;
    for (int i = 0; i < 2; ++i) {
        auto* r = new RowRec(&edges, M.m.elems[i], {0, 0, 1, 1});
        r->match = false;
        recs.Add(r, 2);
    }
    for (int i = 0; i < 2; ++i)
        for (int e = 0; e < 4; ++e)
            if (recs[i]->shaEdgI[e].index < 0) {
                auto* oe = new OEdge<double>();
                edges.Add(oe, 8);
                ASSERT_TRUE(oe->AllocOSur(recs, M.m.elems, EdgTopo{i, 0, e}, edges.Count() - 1));
            }
    NewPntCnt cnt;
    Container<Element<double>> out;
    OEdge<double>::RefineSurfOutRows(cnt, out, edges, recs, 1e-9);
    const RowRec& a = *static_cast<RowRec*>(recs[0]);
    const RowRec& b = *static_cast<RowRec*>(recs[1]);
    EXPECT_EQ(a.welds + b.welds, 1);
    EXPECT_EQ(a.renumbered, 1);
    EXPECT_EQ(b.renumbered, 1);
}

}  // namespace

}  // namespace ShaEdgTest
