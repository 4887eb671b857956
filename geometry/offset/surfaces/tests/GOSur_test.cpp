// The grid offset record in the form the division of grid surfaces runs:
// cut propagation across the iso curves, cuts from divided edges, cut
// segments, their crossings (with the tolerance floor and the doubling cap),
// the refusal of pieces that do not match, and the welding of edges.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#include "geometry/base/Points.h"
#include "geometry/curve/ElementWeld.h"
#include "geometry/offset/surfaces/GOSur.h"
#include "geometry/offset/ShaEdg.h"
#include "geometry/surface/nurbs/NurbsSurface.h"
#include "geometry/surface/tests/SurfTestNets.h"

namespace GOSurTest {

namespace {

using V = Vec3<double>;
using Sur = NurbsSurface<double>;
using Rec = GOSur<double>;
using CutT = Rec::CutT;
using Elems = Container<Element<double>>;

// A Bezier patch of nu x nv control points over [0, 1]^2 whose net is a
// separable sum, each control point on a store point of its own. Bent, the
// far edges grow longer than the near ones, so cut lines leave the iso
// curves and cut segments meet only within a tolerance.
void MakePatch(Sur& s, Points<double>& pts, int pu, int pv, int nu, int nv, bool bent = false) {
    s.KnotUM().AllocDefKnot(pu, false, nu);
    s.KnotVM().AllocDefKnot(pv, false, nv);
    s.NetM().Alloc(nu, nv);
    for (int u = 0; u < nu; ++u)
        for (int v = 0; v < nv; ++v) {
            V p(u + 0.25 * (u % 2), v + 0.1 * v * v, 0.5 * std::sin(1.1 * u) + 0.3 * std::cos(0.7 * v));
            if (bent)
                p.z += 0.3 * (u % 2) * v * v + 0.2 * (v % 2) * u * u;
            s.NetM()[u][v].pw = Vec4<double>(p.x, p.y, p.z, 1.0);
            s.NetM()[u][v].pnt = pts.AddPoint(p, nu * nv);
            s.NetM()[u][v].state = -1;
        }
    s.RefreshBox();
    s.AllocIso(1);
}

DynamicArray<CutT> Cuts(std::vector<double> ts, int firstPnt) {
    DynamicArray<CutT> out;
    for (double t : ts) {
        CutT c;
        c.t = t;
        c.shaPnt = ShaPnt{3, firstPnt++};
        out.Add(c, 4);
    }
    return out;
}

DynamicArray<unsigned> Counts(std::vector<unsigned> c) {
    DynamicArray<unsigned> out;
    for (unsigned x : c)
        out.Add(x, 4);
    return out;
}

// The iso cuts divided, the cut segments made and divided where they
// cross (to 1e-10): the steps between the cuts and the output.
void DivideCuts(Rec& r, NewPntCnt& cnt) {
    r.DivideIsoCuts();
    r.AllocCutSeg();
    r.AllocDivCutSeg(cnt, 1e-10);
}

class GOSurTest : public ::testing::Test {
protected:
    Points<double> pts;
    Sur s{&pts};
    Container<ShaEdg<double>> edgs;
};

TEST_F(GOSurTest, RecordOverASurface) {
    MakePatch(s, pts, 3, 2, 4, 3);
    Rec r(&edgs, s);
    EXPECT_TRUE(r.IsGridSur());
    EXPECT_FALSE(r.IsFlatSur());
    EXPECT_EQ(r.srcElem, &s);
    ASSERT_EQ(r.shaEdgI.Count(), 4);
    for (int e = 0; e < 4; ++e) {
        EXPECT_EQ(r.shaEdgI[e].index, -1);
        EXPECT_EQ(r.shaEdgI[e].reversed, -1);
    }
    // One u iso curve per control column, one v iso curve per control row,
    // their stored points dirty; the source keeps its states.
    ASSERT_EQ(r.isoSegU.Count(), 3);
    ASSERT_EQ(r.isoSegV.Count(), 4);
    const BaseSeg<double>& first = *r.isoSegU[0];
    for (int i = 0; i < first.Count(); ++i) {
        EXPECT_EQ(first.PC(i).pnt, s.GridPC(i, 0).pnt);
        EXPECT_EQ(first.PC(i).state, e_PRefState_Dirty);
    }
    EXPECT_EQ(s.GridPC(0, 0).state, -1);
}

// Three u iso curves and a cut pair at 0 and 0.9: the middle curve's cut
// lies a third of the way (the step divides by the curve count), on a new
// point; a side read from its end mirrors its parameter.
TEST_F(GOSurTest, PropagatedCutPairs) {
    MakePatch(s, pts, 3, 2, 4, 3);
    struct Case {
        e_FwdRev dirB;
        double firstT, midT, lastT;
    };
    const Case cases[] = {{e_FwdRev(0), 0.0, 0.3, 0.9}, {e_FwdRev(1), 0.0, 1.0 / 30.0, 0.1}};
    for (const Case& c : cases) {
        Rec r(&edgs, s);
        r.isoCutsU.Alloc(3);
        NewPntCnt cnt(40);
        r.CalcIsoSegUCuts(cnt, r.isoCutsU, r.isoSegU, Cuts({0.0}, 10), Cuts({0.9}, 20), e_FwdRev(0), c.dirB);
        ASSERT_EQ(r.isoCutsU[0].Count(), 1);
        ASSERT_EQ(r.isoCutsU[1].Count(), 1);
        ASSERT_EQ(r.isoCutsU[2].Count(), 1);
        EXPECT_NEAR(r.isoCutsU[0][0].t, c.firstT, 1e-15);
        EXPECT_NEAR(r.isoCutsU[1][0].t, c.midT, 1e-15);
        EXPECT_NEAR(r.isoCutsU[2][0].t, c.lastT, 1e-15);
        EXPECT_EQ(r.isoCutsU[0][0].shaPnt.index, 10);
        EXPECT_EQ(r.isoCutsU[2][0].shaPnt.index, 20);
        EXPECT_EQ(r.isoCutsU[1][0].shaPnt.kind, 3);
        EXPECT_EQ(r.isoCutsU[1][0].shaPnt.index, 40);
        EXPECT_EQ(cnt.Count(), 41);
        V p;
        r.isoSegU[1]->CalcPnt(p, c.midT);
        EXPECT_LT((p - r.isoCutsU[1][0].pnt).Length(), 1e-14);
        // A pair whose first cut is already on the first curve adds nothing.
        r.CalcIsoSegUCuts(cnt, r.isoCutsU, r.isoSegU, Cuts({0.0}, 10), Cuts({0.9}, 20), e_FwdRev(0), c.dirB);
        EXPECT_EQ(r.isoCutsU[1].Count(), 1);
        EXPECT_EQ(cnt.Count(), 41);
    }
}

TEST_F(GOSurTest, PropagationRefusals) {
    MakePatch(s, pts, 3, 2, 4, 3);
    Rec r(&edgs, s);
    r.isoCutsU.Alloc(3);
    NewPntCnt cnt;
    // Sides of different counts, or none.
    r.CalcIsoSegUCuts(cnt, r.isoCutsU, r.isoSegU, Cuts({0.2, 0.5}, 0), Cuts({0.4}, 5), e_FwdRev(0),
                      e_FwdRev(0));
    r.CalcIsoSegUCuts(cnt, r.isoCutsU, r.isoSegU, Cuts({}, 0), Cuts({}, 5), e_FwdRev(0), e_FwdRev(0));
    // A cut list per curve that does not match the curves.
    ObjectArray<Rec::CutList> two;
    two.Alloc(2);
    r.CalcIsoSegUCuts(cnt, two, r.isoSegU, Cuts({0.2}, 0), Cuts({0.4}, 5), e_FwdRev(0), e_FwdRev(0));
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(r.isoCutsU[k].Count(), 0);
    EXPECT_EQ(two[0].Count(), 0);
    EXPECT_EQ(cnt.Count(), 0);
    // The v form works on the v iso curves whatever list it is given.
    r.isoCutsV.Alloc(4);
    r.CalcIsoSegVCuts(cnt, r.isoCutsV, r.isoSegU, Cuts({0.5}, 0), Cuts({0.5}, 1), e_FwdRev(0), e_FwdRev(0));
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(r.isoCutsV[k].Count(), 1) << k;
    EXPECT_EQ(cnt.Count(), 2);
}

// Counts 3 and 1 on edges 0 and 2: both edges in three pieces of equal
// length, two cut lines; edges 1 and 3 undivided.
TEST_F(GOSurTest, CutsFromDividedEdges) {
    MakePatch(s, pts, 3, 3, 4, 5);
    Rec r(&edgs, s);
    NewPntCnt cnt(100);
    EXPECT_TRUE(r.AllocISoCutsFromDivEdg(cnt, Counts({3, 1, 1, 1})));
    ASSERT_EQ(r.isoCutsU.Count(), 5);
    ASSERT_EQ(r.isoCutsV.Count(), 4);
    for (int k = 0; k < 5; ++k) {
        ASSERT_EQ(r.isoCutsU[k].Count(), 2) << k;
        EXPECT_LE(r.isoCutsU[k][0].t, r.isoCutsU[k][1].t);
    }
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(r.isoCutsV[k].Count(), 0);
    const BaseSeg<double>& e0 = *r.isoSegU[0];
    const BaseSeg<double>& e2 = *r.isoSegU[4];
    const double L0 = e0.CalcLength(), L2 = e2.CalcLength();
    for (int j = 0; j < 2; ++j) {
        EXPECT_NEAR(e0.CalcLength(r.isoCutsU[0][j].t), L0 * (j + 1) / 3.0, 1e-6 * L0);
        EXPECT_NEAR(e2.CalcLength(r.isoCutsU[4][j].t), L2 * (j + 1) / 3.0, 1e-6 * L2);
        V p;
        e2.CalcPnt(p, r.isoCutsU[4][j].t);
        EXPECT_LT((p - r.isoCutsU[4][j].pnt).Length(), 1e-9);
    }
    // Every cut on a point of its own from the counter.
    std::vector<int> seen;
    for (int k = 0; k < 5; ++k)
        for (int j = 0; j < 2; ++j) {
            EXPECT_EQ(r.isoCutsU[k][j].shaPnt.kind, 3);
            seen.push_back(r.isoCutsU[k][j].shaPnt.index);
        }
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(std::unique(seen.begin(), seen.end()), seen.end());
    EXPECT_GE(seen.front(), 100);
    EXPECT_LT(seen.back(), cnt.Count());
}

TEST_F(GOSurTest, DividedEdgeRefusals) {
    // A count list that does not name every edge divides nothing.
    MakePatch(s, pts, 3, 3, 4, 4);
    for (const std::vector<unsigned>& c : {std::vector<unsigned>{}, {3, 3, 3}, {3, 3, 3, 3, 3}}) {
        Rec r(&edgs, s);
        NewPntCnt cnt;
        EXPECT_FALSE(r.AllocISoCutsFromDivEdg(cnt, Counts(c)));
        ASSERT_EQ(r.isoCutsU.Count(), 4);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(r.isoCutsU[k].Count(), 0);
        EXPECT_EQ(cnt.Count(), 0);
    }
    // A surface closed in v gets no cuts across u (and one open in u its v
    // cuts).
    std::mt19937 g(108);
    const surftest::Net n = surftest::RandomNet(g, 3, 3, false, true, false);
    Sur c(&pts);
    c.NetM() = n.rat;
    c.KnotUM() = n.ku;
    c.KnotVM() = n.kv;
    c.RefreshBox();
    c.AllocIso(1);
    ASSERT_TRUE(c.IsClosedV());
    Rec r(&edgs, c);
    NewPntCnt cnt;
    EXPECT_TRUE(r.AllocISoCutsFromDivEdg(cnt, Counts({3, 2, 3, 2})));
    for (int k = 0; k < r.isoCutsU.Count(); ++k)
        EXPECT_EQ(r.isoCutsU[k].Count(), 0);
    ASSERT_GT(r.isoCutsV.Count(), 0);
    for (int k = 0; k < r.isoCutsV.Count(); ++k)
        EXPECT_EQ(r.isoCutsV[k].Count(), 1);
}

// On a separable patch the cuts of one index stand at one parameter, so the
// cut segment is the iso curve there and its range a single value.
TEST_F(GOSurTest, CutSegmentsFollowTheCuts) {
    MakePatch(s, pts, 3, 3, 4, 4);
    Rec r(&edgs, s);
    NewPntCnt cnt;
    r.AllocISoCutsFromDivEdg(cnt, Counts({2, 3, 2, 3}));
    r.DivideIsoCuts();
    r.AllocCutSeg();
    ASSERT_EQ(r.cutSegU.Count(), 1);
    ASSERT_EQ(r.cutSegV.Count(), 2);
    ASSERT_EQ(r.cutRangeU.Count(), 1);
    ASSERT_EQ(r.cutRangeV.Count(), 2);
    const double a = r.cutRangeU[0].low;
    EXPECT_NEAR(r.cutRangeU[0].high, a, 1e-9);
    for (int i = 0; i <= 8; ++i) {
        const double v = i / 8.0;
        V p, q;
        r.cutSegU[0]->CalcPnt(p, r.cutSegU[0]->CalcValidT(v));
        ASSERT_TRUE(s.CalcPnt(q, a, v));
        EXPECT_LT((p - q).Length(), 1e-9) << v;
    }
    // Each cut segment passes through the cuts it joins.
    for (int k = 0; k < r.isoSegV.Count(); ++k)
        for (int j = 0; j < 2; ++j) {
            V p;
            r.cutSegV[j]->CalcPnt(p, s.isoU[k]);
            EXPECT_LT((p - r.isoCutsV[k][j].pnt).Length(), 1e-9);
        }
}

TEST_F(GOSurTest, ShortCutListsMakeNoCutSegments) {
    MakePatch(s, pts, 3, 2, 4, 3);
    Rec r(&edgs, s);
    r.isoCutsU.Alloc(3);
    CutT c;
    c.t = 0.5;
    r.isoCutsU[0].Add(c, 2);
    r.isoCutsU[0].Add(c, 2);
    r.isoCutsU[1].Add(c, 2);  // one short
    r.isoCutsU[2].Add(c, 2);
    r.isoCutsU[2].Add(c, 2);
    r.isoCutsV.Alloc(4);
    r.AllocCutSeg();
    EXPECT_EQ(r.cutSegU.Count(), 0);
    EXPECT_EQ(r.cutRangeU.Count(), 0);
    EXPECT_EQ(r.cutSegV.Count(), 0);
}

// Whatever tolerance is passed, crossings are searched from at least 1e-10
// and the search ends; every cut segment is divided at each crossing.
TEST_F(GOSurTest, CrossingToleranceFloor) {
    MakePatch(s, pts, 3, 3, 4, 4, true);
    for (const double tol : {1e-10, 0.0, -1.0, std::numeric_limits<double>::quiet_NaN()}) {
        Rec r(&edgs, s);
        NewPntCnt cnt;
        r.AllocISoCutsFromDivEdg(cnt, Counts({3, 2, 3, 2}));
        r.DivideIsoCuts();
        r.AllocCutSeg();
        EXPECT_TRUE(r.AllocDivCutSeg(cnt, tol));
        ASSERT_EQ(r.divCutSegV.Count(), 1) << tol;
        ASSERT_EQ(r.divCutSegU.Count(), 2) << tol;
        EXPECT_EQ(r.divCutSegV[0]->Count(), 3) << tol;
        EXPECT_EQ(r.divCutSegU[0]->Count(), 2) << tol;
        EXPECT_EQ(r.divCutSegU[1]->Count(), 2) << tol;
        // The pieces meet on one shared point at each crossing.
        const BaseSeg<double>& a = *(*r.divCutSegV[0])[0];
        const PRef<double>& end = a.PC(a.Count() - 1);
        EXPECT_EQ(end.state, e_PRefState_NewPnt);
        const BaseSeg<double>& b = *(*r.divCutSegU[0])[0];
        EXPECT_EQ(b.PC(b.Count() - 1).pnt, end.pnt);
    }
}

// Cut segments that never meet: the doubling stops at the box, nothing is
// divided at a crossing, and the split refuses to make surfaces; the
// source's dirty copy stands in for them, so the source is never lost.
TEST_F(GOSurTest, CutSegmentsThatDoNotCrossMakeNoOutput) {
    MakePatch(s, pts, 3, 3, 4, 4);
    Rec r(&edgs, s);
    NewPntCnt cnt;
    r.AllocISoCutsFromDivEdg(cnt, Counts({2, 2, 2, 2}));
    r.DivideIsoCuts();
    r.AllocCutSeg();
    ASSERT_EQ(r.cutSegU.Count(), 1);
    r.cutSegU[0]->Move2D_leg(Vec2<double>(1000.0, 1000.0));
    r.cutSegU[0]->RefreshBox();
    // A box without end: the doublings stop all the same.
    r.cutSegV[0]->PM(1).ChangeCpNoPnt(V(1e308, 1e308, 1e308));
    r.cutSegV[0]->RefreshBox();
    EXPECT_TRUE(r.AllocDivCutSeg(cnt, 1e-10));
    ASSERT_EQ(r.divCutSegV.Count(), 1);
    EXPECT_EQ(r.divCutSegV[0]->Count(), 1);
    Elems out;
    const int before = cnt.Count();
    r.AllocSurOut(cnt, pts, out, 16);
    ASSERT_EQ(out.Count(), 1);
    EXPECT_EQ(r.surOutGrid.CountU(), 0);
    EXPECT_EQ(r.surOutGridFit.CountU(), 0);
    EXPECT_EQ(cnt.Count(), before);
    const auto& c = *static_cast<GridSurface<double>*>(out[0]);
    ASSERT_EQ(c.CountU(), s.CountU());
    ASSERT_EQ(c.CountV(), s.CountV());
    for (int u = 0; u < c.CountU(); ++u)
        for (int v = 0; v < c.CountV(); ++v) {
            EXPECT_EQ(c.GridPC(u, v).pnt, s.GridPC(u, v).pnt);
            EXPECT_EQ(c.GridPC(u, v).state, e_PRefState_Dirty);
            EXPECT_EQ((c.GridPC(u, v).CalcCp() - s.GridPC(u, v).CalcCp()).Length(), 0);
        }
    // No cell names it, so the row pass leaves its edges alone.
    for (int e = 0; e < 4; ++e)
        EXPECT_EQ(r.CalcSurfOut_EdgSegCount(e), 0);
    EXPECT_TRUE(r.WeldSurOutInnerEdg(cnt, out));
}

// One u cut line: two rows, one column, welded along edge 1 of the first
// and edge 3 of the second; the grids name both.
TEST_F(GOSurTest, OneCutLineMakesTwoWeldedSurfaces) {
    MakePatch(s, pts, 3, 3, 4, 4);
    Rec r(&edgs, s);
    NewPntCnt cnt(10);
    r.AllocISoCutsFromDivEdg(cnt, Counts({2, 1, 2, 1}));
    DivideCuts(r, cnt);
    Elems out;
    r.AllocSurOut(cnt, pts, out, 16);
    ASSERT_EQ(out.Count(), 2);
    ASSERT_EQ(r.surOutGrid.CountU(), 2);
    ASSERT_EQ(r.surOutGrid.CountV(), 1);
    EXPECT_EQ(r.surOutGrid[0][0], 0);
    EXPECT_EQ(r.surOutGrid[1][0], 1);
    ASSERT_EQ(r.surOutGridFit.CountU(), 2);
    const int before = cnt.Count();
    EXPECT_TRUE(r.WeldSurOutInnerEdg(cnt, out));
    EXPECT_GT(cnt.Count(), before);
    const auto& a = *static_cast<GridSurface<double>*>(out[0]);
    const auto& b = *static_cast<GridSurface<double>*>(out[1]);
    const int n = a.CountV();
    ASSERT_EQ(b.CountV(), n);
    for (int k = 0; k < n; ++k) {
        const PRef<double>& ra = a.EdgUvPC(e_AcwEdg4(1), k, 0);
        const PRef<double>& rb = b.EdgUvPC(e_AcwEdg4(3), n - 1 - k, 0);
        EXPECT_EQ(ra.pnt, rb.pnt);
        EXPECT_GE(ra.pnt, 10);
        EXPECT_EQ(ra.state, e_PRefState_NewPnt);
    }
    // The outer edges across the cut keep the source's points.
    for (int k = 0; k < n; ++k)
        EXPECT_EQ(a.EdgUvPC(e_AcwEdg4(3), k, 0).pnt, s.EdgUvPC(e_AcwEdg4(3), k, 0).pnt);
}

// A cell that cannot be built inside the grid (its column ranges stay
// unusable: overlapping cut ranges and a lower cut curve out of reach)
// leaves a gap that no row or column removal closes: the pieces made are
// taken back and only the source's dirty copy is output.
TEST_F(GOSurTest, SplitWithAGapOutputsTheSourceOnly) {
    MakePatch(s, pts, 3, 3, 4, 4);
    Rec r(&edgs, s);
    NewPntCnt cnt;
    r.AllocISoCutsFromDivEdg(cnt, Counts({3, 2, 3, 2}));
    DivideCuts(r, cnt);
    ASSERT_EQ(r.cutRangeU.Count(), 2);
    ASSERT_EQ(r.divCutSegU.Count(), 2);
    r.cutRangeU[0] = Range<double>(0.30, 0.70);
    r.cutRangeU[1] = Range<double>(0.32, 0.66);
    (*r.divCutSegU[0])[0]->Move2D_leg(Vec2<double>(1000.0, 1000.0));
    Elems out;
    r.AllocSurOut(cnt, pts, out, 16);
    ASSERT_EQ(out.Count(), 1);
    EXPECT_EQ(r.surOutGridFit.CountU(), 0);
    for (int i = 0; i < r.surOutGrid.CountU(); ++i)
        for (int j = 0; j < r.surOutGrid.CountV(); ++j)
            EXPECT_EQ(r.surOutGrid[i][j], -1);
    const auto& c = *static_cast<GridSurface<double>*>(out[0]);
    ASSERT_EQ(c.CountU(), s.CountU());
    for (int u = 0; u < c.CountU(); ++u)
        for (int v = 0; v < c.CountV(); ++v) {
            EXPECT_EQ(c.GridPC(u, v).pnt, s.GridPC(u, v).pnt);
            EXPECT_EQ(c.GridPC(u, v).state, e_PRefState_Dirty);
        }
    EXPECT_TRUE(r.WeldSurOutInnerEdg(cnt, out));
}

TEST_F(GOSurTest, WeldEdgPairsPoints) {
    MakePatch(s, pts, 3, 3, 4, 4);
    Sur other(s);
    Sur small(&pts);
    MakePatch(small, pts, 2, 3, 3, 4);
    // Edges of different point counts weld nothing.
    NewPntCnt cnt(500);
    EXPECT_EQ(WeldEdg<double>(cnt, s, small, SurfEtp{-1, 0, 1, 1}, SurfEtp{-1, 0, 0, 0}), 0);
    EXPECT_EQ(WeldEdg<double>(cnt, s, small, SurfEtp{-1, 0, 7, 1}, SurfEtp{-1, 0, 3, 0}), 0);
    EXPECT_EQ(cnt.Count(), 500);
    // Free references pair up on new points at their middle; one edge read
    // against its element runs backwards, so (last, k) meets (0, k).
    for (int k = 0; k < 4; ++k) {
        s.GridPM(3, k).ResetId();
        other.GridPM(0, k).ResetId();
    }
    const V a1 = s.GridPC(3, 1).CalcCp(), b1 = other.GridPC(0, 1).CalcCp();
    EXPECT_EQ(WeldEdg<double>(cnt, s, other, SurfEtp{-1, 0, 1, 1}, SurfEtp{-1, 0, 3, 0}), 4);
    EXPECT_EQ(cnt.Count(), 504);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(s.GridPC(3, k).pnt, other.GridPC(0, k).pnt) << k;
        EXPECT_EQ(s.GridPC(3, k).pnt, 500 + k);
        EXPECT_EQ(s.GridPC(3, k).state, e_PRefState_NewPnt);
    }
    EXPECT_LT((s.GridPC(3, 1).CalcCp() - (a1 + b1) * 0.5).Length(), 1e-12);
    EXPECT_LT((other.GridPC(0, 1).CalcCp() - (a1 + b1) * 0.5).Length(), 1e-12);
    // Welded already: nothing more to do.
    EXPECT_EQ(WeldEdg<double>(cnt, s, other, SurfEtp{-1, 0, 1, 1}, SurfEtp{-1, 0, 3, 0}), 0);
    EXPECT_EQ(cnt.Count(), 504);
}

// The outer edges of a split cell by cell: point counts and point references
// along an edge from either end, and the weld of two records' outer edges,
// which answers whether their cells matched and welds nothing when not.
TEST_F(GOSurTest, OuterEdgesOfTheSplitCellByCell) {
    MakePatch(s, pts, 3, 3, 4, 4);
    Sur t(s);
    Elems out;
    NewPntCnt cnt(100);
    const auto split = [&](Rec& r, const std::vector<unsigned>& counts) {
        r.AllocISoCutsFromDivEdg(cnt, Counts(counts));
        DivideCuts(r, cnt);
        r.AllocSurOut(cnt, pts, out, 16);
    };
    Rec a(&edgs, s), b(&edgs, t), bare(&edgs, s);
    split(a, {2, 1, 2, 1});  // two rows, one column
    split(b, {1, 3, 1, 3});  // one row, three columns
    ASSERT_EQ(out.Count(), 5);
    const int cellsA[4] = {2, 1, 2, 1}, cellsB[4] = {1, 3, 1, 3};
    for (int e = 0; e < 4; ++e) {
        ASSERT_EQ(a.CalcSurfOut_EdgSegCount(e), cellsA[e]) << e;
        ASSERT_EQ(b.CalcSurfOut_EdgSegCount(e), cellsB[e]) << e;
    }
    // Cell k along edge e from the start is cell n - 1 - k from the end;
    // point m along the edge is point count - 1 - m from the end.
    for (Rec* r : {&a, &b})
        for (int e = 0; e < 4; ++e) {
            const int n = r->CalcSurfOut_EdgSegCount(e);
            const DynamicGrid<int>& g = r->surOutGrid;
            for (int k = 0; k < n; ++k) {
                const int row[4] = {k, g.nu - 1, g.nu - 1 - k, 0};
                const int col[4] = {0, k, g.nv - 1, g.nv - 1 - k};
                Element<double>& cell = *out[g[row[e]][col[e]]];
                const EdgTopo et{cell.elemIndex, 0, e};
                const int m = cell.EdgPntCount(et);
                ASSERT_GT(m, 1);
                EXPECT_EQ(r->CalcSurfOut_EdgSegPntCount(out, e, k, n, e_CwAcw_Acw), m) << e << " " << k;
                EXPECT_EQ(r->CalcSurfOut_EdgSegPntCount(out, e, n - 1 - k, n, e_CwAcw_Cw), m)
                    << e << " " << k;
                for (int j = 0; j < m; ++j) {
                    PRef<double>* p = &cell.PM(cell.EdgPT(et, j));
                    EXPECT_EQ(r->CalcSurfOut_EdgSegPM(out, e, k, n, j, e_CwAcw_Acw), p) << e << " " << k;
                    EXPECT_EQ(r->CalcSurfOut_EdgSegPM(out, e, n - 1 - k, n, m - 1 - j, e_CwAcw_Cw), p);
                }
                EXPECT_EQ(r->CalcSurfOut_EdgSegPM(out, e, k, n, m, e_CwAcw_Acw), nullptr);
                EXPECT_EQ(r->CalcSurfOut_EdgSegPM(out, e, k, n, -1, e_CwAcw_Acw), nullptr);
            }
            for (int k : {-1, n})
                EXPECT_EQ(r->CalcSurfOut_EdgSegPntCount(out, e, k, n, e_CwAcw_Acw), 0);
        }
    EXPECT_EQ(a.CalcSurfOut_EdgSegPntCount(out, 4, 0, 1, e_CwAcw_Acw), 0);
    EXPECT_EQ(bare.CalcSurfOut_EdgSegPntCount(out, 0, 0, 1, e_CwAcw_Acw), 0);
    EXPECT_EQ(bare.CalcSurfOut_EdgSegPM(out, 0, 0, 1, 0, e_CwAcw_Acw), nullptr);

    // Different cell counts, or none on either side: false, nothing welded.
    const auto refs = [&] {
        std::vector<std::pair<int, int>> v;
        for (const Element<double>* el : out) {
            const auto& g = *static_cast<const GridSurface<double>*>(el);
            for (int i = 0; i < g.CountU(); ++i)
                for (int j = 0; j < g.CountV(); ++j)
                    v.emplace_back(g.GridPC(i, j).pnt, g.GridPC(i, j).state);
        }
        return v;
    };
    const auto before = refs();
    const int taken = cnt.Count();
    EXPECT_FALSE(a.WeldSurOutOuterEdg(cnt, out, 0, b, 1));
    EXPECT_FALSE(a.WeldSurOutOuterEdg(cnt, out, 1, b, 1));
    EXPECT_FALSE(a.WeldSurOutOuterEdg(cnt, out, 1, bare, 3));
    EXPECT_FALSE(bare.WeldSurOutOuterEdg(cnt, out, 1, a, 1));
    EXPECT_EQ(cnt.Count(), taken);
    EXPECT_EQ(refs(), before);
    // One cell on each side, their points freed as the split leaves the
    // points along a cut: welded point by point on new points.
    const int na = a.CalcSurfOut_EdgSegPntCount(out, 1, 0, 1, e_CwAcw_Acw);
    ASSERT_EQ(b.CalcSurfOut_EdgSegPntCount(out, 0, 0, 1, e_CwAcw_Acw), na);
    for (int j = 0; j < na; ++j) {
        a.CalcSurfOut_EdgSegPM(out, 1, 0, 1, j, e_CwAcw_Acw)->ResetId();
        b.CalcSurfOut_EdgSegPM(out, 0, 0, 1, j, e_CwAcw_Acw)->ResetId();
    }
    ASSERT_TRUE(a.WeldSurOutOuterEdg(cnt, out, 1, b, 0));
    std::vector<int> pa, pb;
    for (int j = 0; j < na; ++j) {
        pa.push_back(a.CalcSurfOut_EdgSegPM(out, 1, 0, 1, j, e_CwAcw_Acw)->pnt);
        pb.push_back(b.CalcSurfOut_EdgSegPM(out, 0, 0, 1, j, e_CwAcw_Acw)->pnt);
        EXPECT_GE(pa.back(), 0);
    }
    if (pa.front() != pb.front())
        std::reverse(pb.begin(), pb.end());
    EXPECT_EQ(pa, pb);
    for (int p : pa)
        EXPECT_GE(p, taken);
}

// Two cut lines whose parameter ranges overlap (the first reaches 0.45, the
// second starts at 0.40): the middle cell is cropped to the outer ranges
// and each column of its points is spread between the two cut lines at
// that column, not over a shared inner range.
TEST_F(GOSurTest, OverlappingCutRangesAreRemappedPerLine) {
    MakePatch(s, pts, 3, 3, 4, 4);
    Rec r(&edgs, s);
    NewPntCnt cnt(100);
    ASSERT_TRUE(r.AllocISoCutsFromDivEdg(cnt, Counts({1, 1, 1, 1})));
    r.CalcIsoSegUCuts(cnt, r.isoCutsU, r.isoSegU, Cuts({0.30, 0.40}, 10), Cuts({0.45, 0.55}, 20), e_FwdRev(0),
                      e_FwdRev(0));
    const int lines = r.isoCutsU.Count();
    ASSERT_EQ(lines, 4);
    for (int j = 0; j < lines; ++j) {
        ASSERT_EQ(r.isoCutsU[j].Count(), 2) << j;
        // The given end cuts carry no position of their own.
        for (int k = 0; k < 2; ++k)
            r.isoSegU[j]->CalcPnt(r.isoCutsU[j][k].pnt, r.isoCutsU[j][k].t);
    }
    DivideCuts(r, cnt);
    ASSERT_EQ(r.cutRangeU.Count(), 2);
    EXPECT_NEAR(r.cutRangeU[0].low, 0.30, 1e-12);
    EXPECT_NEAR(r.cutRangeU[0].high, 0.45, 1e-12);
    EXPECT_NEAR(r.cutRangeU[1].low, 0.40, 1e-12);
    EXPECT_NEAR(r.cutRangeU[1].high, 0.55, 1e-12);
    Elems out;
    r.AllocSurOut(cnt, pts, out, 16);
    ASSERT_EQ(r.surOutGrid.CountU(), 3);
    ASSERT_EQ(r.surOutGrid.CountV(), 1);
    const int mid = r.surOutGrid[1][0];
    ASSERT_GE(mid, 0);
    const auto& c = *static_cast<GridSurface<double>*>(out[mid]);
    ASSERT_EQ(c.CountV(), s.CountV());
    const int nu = c.CountU();
    ASSERT_GT(nu, 1);
    const double u0 = c.knotU.StartT(), u1 = c.knotU.EndT();
    double spread = 0;
    for (int j = 0; j < c.CountV(); ++j) {
        const double x0 = r.isoCutsU[j][0].t, x1 = r.isoCutsU[j][1].t;
        spread = std::max(spread, std::fabs(x0 - 0.30));
        for (int i = 0; i < nu; ++i) {
            const double f = (c.isoU[i] - u0) / (u1 - u0);
            V got, want;
            ASSERT_TRUE(c.CalcPnt(got, c.isoU[i], c.isoV[j]));
            ASSERT_TRUE(s.CalcPnt(want, x0 + f * (x1 - x0), s.isoV[j]));
            // Within the feet's accuracy; a range shared by the columns
            // would be off by tenths.
            EXPECT_LT((got - want).Length(), 2e-3) << i << " " << j;
        }
    }
    // The lines lean, so a single range for the cell would miss them.
    EXPECT_GT(spread, 0.1);
}

// A cut line whose two ends are one point (as where it runs into a pole):
// the cells on either side of it get that point at both corners, and the
// whole edge between those corners is merged into it.
TEST_F(GOSurTest, CellsCollapsingToALineMergeTheEdgeIntoOnePoint) {
    MakePatch(s, pts, 3, 3, 4, 4);
    Rec r(&edgs, s);
    NewPntCnt cnt(100);
    r.AllocISoCutsFromDivEdg(cnt, Counts({2, 1, 2, 1}));
    const int last = r.isoCutsU.Count() - 1;
    ASSERT_EQ(r.isoCutsU[0].Count(), 1);
    ASSERT_EQ(r.isoCutsU[last].Count(), 1);
    const ShaPnt pole = r.isoCutsU[0][0].shaPnt;
    ASSERT_EQ(pole.kind, 3);
    r.isoCutsU[last][0].shaPnt = pole;
    DivideCuts(r, cnt);
    Elems out;
    r.AllocSurOut(cnt, pts, out, 16);
    ASSERT_EQ(out.Count(), 2);
    // Edge 1 of the first cell and edge 3 of the second run along the cut.
    const struct { int cell, edge; } sides[2] = {{0, 1}, {1, 3}};
    for (const auto& sd : sides) {
        const auto& g = *static_cast<GridSurface<double>*>(out[r.surOutGrid[sd.cell][0]]);
        const EdgTopo et{g.elemIndex, 0, sd.edge};
        const int m = g.EdgPntCount(et);
        ASSERT_GT(m, 2);
        const V at = g.PC(g.EdgPT(et, 0)).CalcCp();
        for (int j = 0; j < m; ++j) {
            const PRef<double>& p = g.PC(g.EdgPT(et, j));
            EXPECT_EQ(p.pnt, pole.index) << sd.cell << " " << j;
            EXPECT_EQ(p.state, e_PRefState_NewPnt) << sd.cell << " " << j;
            EXPECT_LT((p.CalcCp() - at).Length(), 1e-12) << sd.cell << " " << j;
        }
        // The source's edge on the far side keeps its own points.
        const EdgTopo far{g.elemIndex, 0, sd.edge ^ 2};
        EXPECT_GE(g.PC(g.EdgPT(far, 0)).pnt, 0);
        EXPECT_NE(g.PC(g.EdgPT(far, 0)).pnt, pole.index);
    }
    // Welding the two cells finds the edge welded already.
    const int before = cnt.Count();
    EXPECT_TRUE(r.WeldSurOutInnerEdg(cnt, out));
    EXPECT_EQ(cnt.Count(), before);
}

// ---- cuts carried across from one side

// Offset edges over the source's four edges, each linked forward; edgs owns
// them.
void LinkEdges(Rec& r, const Sur& src, Container<ShaEdg<double>>& edgs) {
    for (int e = 0; e < 4; ++e) {
        auto* oe = new OEdge<double>();
        oe->base = SObject<BaseSeg<double>>(src.CalcGridEdg(e_AcwEdg4(e)));
        r.shaEdgI[e] = FwdEdgI{edgs.Count(), 0};
        edgs.Add(oe, 4);
    }
}

OEdge<double>& EdgeOf(const Rec& r, Container<ShaEdg<double>>& edgs, int e) {
    return *static_cast<OEdge<double>*>(edgs[r.shaEdgI[e].index]);
}

V At(const Sur& src, double fu, double fv) {
    V p;
    src.CalcPnt(p, src.knotU.StartT() + fu * (src.knotU.EndT() - src.knotU.StartT()),
                src.knotV.StartT() + fv * (src.knotV.EndT() - src.knotV.StartT()));
    return p;
}

// A cut of edge e's offset edge at p, on store point pnt.
void AddEdgeCut(OEdge<double>& oe, const V& p, int pnt) {
    CutT c;
    ASSERT_TRUE(oe.base->IteratePnt(c, p, 1e300, 1e-12));
    c.pnt = p;
    c.shaPnt = ShaPnt{3, pnt};
    oe.cuts.Add(c, 4);
    std::stable_sort(oe.cuts.begin(), oe.cuts.end());
}

// The surface point at fraction f along edge e (of the source's own
// parameters), and the point where the iso curve through it meets the
// opposite edge.
V OnEdge(const Sur& src, int e, double f) {
    switch (e) {
        case 0:
            return At(src, f, 0);
        case 1:
            return At(src, 1, f);
        case 2:
            return At(src, f, 1);
        default:
            return At(src, 0, f);
    }
}

// Cuts on one side only, at random places on a bent patch: the opposite
// edge takes one cut per cut, on a new point where the iso curve through it
// meets that edge, and is divided there; the split that follows has one
// line of cells more per cut, and the cells meet along those iso curves.
TEST_F(GOSurTest, OneSidedCutsAreCarriedAlongTheIsoCurves) {
    MakePatch(s, pts, 3, 3, 4, 4, true);
    std::mt19937 rng(34);
    std::uniform_real_distribution<double> frac(0.05, 0.95);
    for (int e = 0; e < 4; ++e)
        for (int n = 1; n <= 2; ++n) {
            SCOPED_TRACE(testing::Message() << "edge " << e << " cuts " << n);
            Container<ShaEdg<double>> oedges;
            Rec r(&oedges, s);
            LinkEdges(r, s, oedges);
            const int o = (e + 2) % 4;
            std::vector<double> fs;
            for (int k = 0; k < n; ++k) {
                fs.push_back(frac(rng));
                AddEdgeCut(EdgeOf(r, oedges, e), OnEdge(s, e, fs.back()), 100 + k);
            }
            NewPntCnt cnt(200);
            ASSERT_TRUE(r.CarryOneSidedCuts(cnt, 1e-9));
            const OEdge<double>& far = EdgeOf(r, oedges, o);
            ASSERT_EQ(far.cuts.Count(), n);
            EXPECT_EQ(far.outSegs.Count(), n + 1);
            EXPECT_EQ(cnt.Count(), 200 + n);
            for (int i = 0; i < n; ++i) {
                EXPECT_EQ(far.cuts[i].shaPnt.kind, 3);
                EXPECT_GE(far.cuts[i].shaPnt.index, 200);
                if (i > 0) {
                    EXPECT_LT(far.cuts[i - 1].t, far.cuts[i].t);
                }
                V q;
                far.base->CalcPnt(q, far.cuts[i].t);
                EXPECT_LT(q.Dist(far.cuts[i].pnt), 1e-12);
                double best = 1e300;
                for (double f : fs)
                    best = std::min(best, far.cuts[i].pnt.Dist(OnEdge(s, o, f)));
                EXPECT_LT(best, 1e-8);
            }
            // Both sides hold cuts now: nothing more to carry.
            EXPECT_FALSE(r.CarryOneSidedCuts(cnt, 1e-9));
            EXPECT_EQ(EdgeOf(r, oedges, e).cuts.Count(), n);

            r.AllocISoCutsFromOEdg(cnt);
            DivideCuts(r, cnt);
            Elems out;
            r.AllocSurOut(cnt, pts, out, 16);
            ASSERT_EQ(out.Count(), n + 1);
            // Edges 1 and 3 cut the v iso curves (columns), 0 and 2 the u
            // iso curves (rows).
            EXPECT_EQ(r.surOutGrid.CountU(), (e & 1) ? 1 : n + 1);
            EXPECT_EQ(r.surOutGrid.CountV(), (e & 1) ? n + 1 : 1);
            std::vector<double> sorted = fs;
            std::sort(sorted.begin(), sorted.end());
            for (int c = 0; c < n; ++c) {
                // Cell c's far edge across the cut lies on the iso curve
                // (cells run up the surface's parameter, as the cuts' f).
                const auto& a = *static_cast<GridSurface<double>*>(out[c]);
                std::unique_ptr<BaseSeg<double>> side(a.CalcGridEdg(e_AcwEdg4((e & 1) ? 2 : 1)));
                ASSERT_NE(side, nullptr);
                const double f = sorted[size_t(c)];
                for (int i = 0; i <= 8; ++i) {
                    V p;
                    side->CalcPnt(p, side->StartT() + (side->EndT() - side->StartT()) * i / 8.0);
                    // Nearest point of the iso curve: coarse samples,
                    // then a ternary search around the best.
                    const auto dist = [&](double h) { return p.Dist((e & 1) ? At(s, h, f) : At(s, f, h)); };
                    double h0 = 0;
                    for (int j = 1; j <= 200; ++j)
                        if (dist(j / 200.0) < dist(h0))
                            h0 = j / 200.0;
                    double lo = std::max(0.0, h0 - 0.005), hi = std::min(1.0, h0 + 0.005);
                    for (int it = 0; it < 80; ++it) {
                        const double m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
                        if (dist(m1) < dist(m2))
                            hi = m2;
                        else
                            lo = m1;
                    }
                    EXPECT_LT(dist(0.5 * (lo + hi)), 1e-7) << c << " " << i;
                }
            }
        }
}

// Nothing is carried, and nothing changes, for a cut at a corner (one of
// several is enough), cuts on both sides, a cut off the edge or no offset
// edge opposite.
TEST_F(GOSurTest, OneSidedCutRefusals) {
    MakePatch(s, pts, 3, 3, 4, 4, true);
    struct Case {
        const char* what;
        std::vector<double> here, there;
        V lift;
        bool unlinkFar;
    };
    const Case cases[] = {{"corner", {0.0}, {}, V(0, 0, 0), false},
                          {"one of two at a corner", {0.5, 1.0}, {}, V(0, 0, 0), false},
                          {"both sides", {0.3}, {0.6}, V(0, 0, 0), false},
                          {"off the edge", {0.5}, {}, V(0, 0, 0.5), false},
                          {"no edge opposite", {0.5}, {}, V(0, 0, 0), true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Container<ShaEdg<double>> oedges;
        Rec r(&oedges, s);
        LinkEdges(r, s, oedges);
        int pnt = 100;
        for (double f : c.here)
            AddEdgeCut(EdgeOf(r, oedges, 1), OnEdge(s, 1, f) + c.lift, pnt++);
        for (double f : c.there)
            AddEdgeCut(EdgeOf(r, oedges, 3), OnEdge(s, 3, f), pnt++);
        const OEdge<double>& far = EdgeOf(r, oedges, 3);
        if (c.unlinkFar)
            r.shaEdgI[3] = FwdEdgI{};
        NewPntCnt cnt(200);
        EXPECT_FALSE(r.CarryOneSidedCuts(cnt, 1e-9));
        EXPECT_EQ(cnt.Count(), 200);
        EXPECT_EQ(far.cuts.Count(), int(c.there.size()));
        EXPECT_EQ(far.outSegs.Count(), 0);
        EXPECT_EQ(EdgeOf(r, oedges, 1).cuts.Count(), int(c.here.size()));
    }
}

}  // namespace

}  // namespace GOSurTest
