// Corner rounds, corner fills and corner patches where rounded edges end at a
// point of the model: the pieces one by one, and whole Round Edge builds of
// box and pyramid corners.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "geometry/offset/surfaces/tests/EdgeOpModel.h"
#include "geometry/offset/round/tests/RoundSolidModel.h"
#include "geometry/offset/round/tests/RCornTestUtil.h"
#include "geometry/loops/Loops.h"
#include "foundation/Sort.h"
#include "geometry/curve/segments/LineSegment.h"
#include "geometry/mesh/nurbs/Nurbs.h"
#include "geometry/offset/surfaces/GOSur.h"
#include "geometry/offset/surfaces/OSur.h"
#include "geometry/offset/round/REdg.h"
#include "geometry/offset/round/RPnt.h"
#include "geometry/surface/flat/FlatSurface.h"
#include "geometry/surface/grid/GridSurface.h"
#include "geometry/surface/nurbs/NurbsSurface.h"
#include "geometry/surface/patch/PatchSurface.h"
#include "geometry/surface/flat/tests/FSurEdgeTestUtil.h"
#include "geometry/offset/surfaces/OffsetEdgNurbs.h"
#include "tools/framework/RecordVpt.h"

namespace RPntCornTest {

namespace {

using V = Vec3<double>;
using Edg = REdg<double>;
using Seg = BaseSeg<double>;
using FSur = FlatSurface<double>;
using namespace fsuretest;
using roundsolid::Box;
using roundsolid::Solid;

V SurfAt(const GridSurface<double>& s, double fu, double fv) {
    const double u0 = s.knotU.StartT(), u1 = s.knotU.EndT();
    const double v0 = s.knotV.StartT(), v1 = s.knotV.EndT();
    V p;
    s.CalcPnt(p, u0 + fu * (u1 - u0), v0 + fv * (v1 - v0));
    return p;
}

int SingularEdges(const GridSurface<double>& s) {
    int n = 0;
    for (int e = 0; e < 4; ++e) {
        const int cnt = (e & 1) ? s.CountV() : s.CountU();
        V a, b;
        int u = 0, v = 0;
        GridEdgPntToUV(u, v, s, e_AcwEdg4(e), 0);
        s.GridPC(u, v).CalcCp(a);
        bool same = true;
        for (int i = 1; i < cnt; ++i) {
            GridEdgPntToUV(u, v, s, e_AcwEdg4(e), i);
            s.GridPC(u, v).CalcCp(b);
            same = same && a.Dist(b) < 1e-9;
        }
        n += same ? 1 : 0;
    }
    return n;
}

// Distance from p to the segment, by sampling and a foot search.
double DistToSeg(const Seg& s, const V& p) {
    Cut<double, V> c;
    double best = 1e300;
    if (s.IteratePnt(c, p, 1e300, 1e-12))
        best = c.pnt.Dist(p);
    for (int i = 0; i <= 64; ++i) {
        V q;
        s.CalcPnt(q, s.StartT() + (s.EndT() - s.StartT()) * i / 64.0);
        best = std::min(best, q.Dist(p));
    }
    return best;
}

// A flat square face over four new store points, its loop starting at a.
FSur* Square(Points<double>& pts, const std::vector<V>& corners, std::vector<int>* idx = nullptr) {
    const int f = AddPnts(pts, corners);
    std::vector<int> ids;
    for (int k = 0; k < int(corners.size()); ++k)
        ids.push_back(f + k);
    if (idx)
        *idx = ids;
    auto s = LoopSurf(pts, {LineLoop(pts, ids)}, 0, 0);
    s->loopOrient = GeomOrient(*s);
    return s.release();
}

// A line between two new points of the operation (kind 3).
Seg* NewLine(const V& a, int ia, const V& b, int ib) {
    PntPos<double> pa(a, ia), pb(b, ib);
    pa.state = pb.state = e_PRefState_NewPnt;
    return new LineSegment<double>(pa, pb);
}

// The steps before the corner rounds, by hand, at the box corner (1,1,1)
// with fillets of 0.2 along x, 0.3 along y and 0.1 upright.
struct ByHand : edgeop::RoundModel {
    Container<RPnt<double>> pnts;
    DynamicArray<RemEdgTopo> rem;
    std::unique_ptr<Loops<double>> loops;
    int first = 0;

    ByHand() {
        std::vector<V> pts;
        for (int k = 0; k < 8; ++k)
            pts.push_back(roundsolid::BoxCorner(k, 1));
        first = AddPnts(m.pnts, pts);
        for (const auto& f : roundsolid::kBoxFaces) {
            std::vector<int> idx;
            for (int k : f)
                idx.push_back(first + k);
            edgeop::AddFlat(m, idx);
        }
        m.AllocPntTopo();
        loops = Records({roundsolid::PickEdge(m, first, 7, 6), roundsolid::PickEdge(m, first, 7, 5),
                         roundsolid::PickEdge(m, first, 7, 3)});
        RPnt<double>::CreateRPnt(pnts, op.shaEdgs, op.records, m);
        Round(
            [](Edg* e) {
                if (e == nullptr || e->base.Get() == nullptr)
                    return 0.0;
                const V a = rctest::Cp(*e->base, 0), b = rctest::Cp(*e->base, e->base->Count() - 1);
                const V c(1, 1, 1);
                const V far = a.Dist(c) < 1e-12 ? b : (b.Dist(c) < 1e-12 ? a : V(-1, -1, -1));
                if (far.Dist(V(0, 1, 1)) < 1e-12)
                    return 0.2;
                if (far.Dist(V(1, 0, 1)) < 1e-12)
                    return 0.3;
                return far.Dist(V(1, 1, 0)) < 1e-12 ? 0.1 : 0.0;
            },
            e_RoundMode_Fillet);
        RPnt<double>::MergeRailSegEndP_ShaEdg(rem, op.shaEdgs, out, pnts);
        for (int i = 0; i < op.shaEdgs.Count(); ++i)
            if (auto* e = dynamic_cast<Edg*>(op.shaEdgs[i]))
                e->AllocRailsProjections(1e-9);
    }
    const RPnt<double>& Corner() const { return *pnts[first + 7]; }
};

}  // namespace

// ---- the pieces

TEST(RPntCornFill, FaceEdgesAtTheCornerBecomeTheRound) {
    // Square (0,0)-(2,0)-(2,2)-(0,2) whose corner (0,0), the model point c,
    // is reached from new points a on the left edge and b on the bottom one:
    // loop b-1-2-3-a-c-b. The round joins a and b, either way.
    for (const bool reversed : {false, true}) {
        SCOPED_TRACE(reversed);
        Points<double> pts;
        const int c = AddPnts(pts, {V(0, 0, 0), V(2, 0, 0), V(2, 2, 0), V(0, 2, 0)});
        const V a(0, 0.5, 0), b(0.5, 0, 0);
        PntPos<double> pa(a, 50), pb(b, 51), pc(V(0, 0, 0), c);
        pa.state = pb.state = e_PRefState_NewPnt;
        Container<Seg> chain;
        chain.Add(new LineSegment<double>(pb, PntPos<double>(V(2, 0, 0), c + 1)), 8);
        chain.Add(new LineSegment<double>(pts, c + 1, c + 2), 8);
        chain.Add(new LineSegment<double>(pts, c + 2, c + 3), 8);
        chain.Add(new LineSegment<double>(PntPos<double>(V(0, 2, 0), c + 3), pa), 8);
        chain.Add(new LineSegment<double>(pa, pc), 8);
        chain.Add(new LineSegment<double>(pc, pb), 8);
        std::unique_ptr<FSur> F(new FSur(pts, nullptr, chain, 1, nullptr));
        std::unique_ptr<Seg> round(reversed ? NewLine(b, 51, a, 50) : NewLine(a, 50, b, 51));
        RemEdgTopo rem{-1, -1, -1, -1};
        ASSERT_TRUE(OSur<double>::CalcCornRoundFSUR(rem, *F, 7, *round, c));
        EXPECT_EQ(rem.elem, 7);
        EXPECT_EQ(rem.loop, 0);
        EXPECT_EQ(rem.edge, 5);
        EXPECT_EQ(rem.remKind, 0);
        const Seg& s4 = *F->SegAt(0, 4);
        EXPECT_EQ(s4.PC(0).pnt, 50);
        EXPECT_EQ(s4.PC(s4.Count() - 1).pnt, 51);
        // Applied, the loop closes round the cut corner.
        Container<Element<double>> out;
        for (int k = 0; k < 7; ++k)
            out.Add(nullptr, 8);
        out.Add(F.release(), 8);
        DynamicArray<RemEdgTopo> list;
        list.Add(rem, 1);
        EditElemEdg(out, list);
        const auto& G = dynamic_cast<const FSur&>(*out[7]);
        ASSERT_EQ(G.EdgCount(0), 5);
        for (int k = 0; k < 5; ++k) {
            const Seg& p = *G.SegAt(0, k);
            const Seg& q = *G.SegAt(0, (k + 1) % 5);
            EXPECT_EQ(p.PC(p.Count() - 1).pnt, q.PC(0).pnt) << k;
            EXPECT_NE(p.PC(0).pnt, c) << k;
        }
    }
}

TEST(RPntCornFill, NoJointAtThePointLeavesTheFace) {
    Points<double> pts;
    std::vector<int> id;
    std::unique_ptr<FSur> F(Square(pts, {V(0, 0, 0), V(2, 0, 0), V(2, 2, 0), V(0, 2, 0)}, &id));
    std::unique_ptr<Seg> round(NewLine(V(0, 0.5, 0), 50, V(0.5, 0, 0), 51));
    RemEdgTopo rem{-1, -1, -1, -1};
    // The corner exists but its neighbours do not end on the round.
    EXPECT_FALSE(OSur<double>::CalcCornRoundFSUR(rem, *F, 0, *round, id[0]));
    // A point no edge reaches.
    EXPECT_FALSE(OSur<double>::CalcCornRoundFSUR(rem, *F, 0, *round, 9999));
    EXPECT_EQ(rem.elem, -1);
    EXPECT_EQ(F->EdgCount(0), 4);
}

TEST(RPntCornFill, GridCellAtTheCornerGivesWayToAFlatFace) {
    // A ruled cell between the lines P0-P1 and P3-P2; its corner at P0 is
    // the model point, the round joins the far corners P1 and P3.
    Points<double> pts;
    const int f = AddPnts(pts, {V(0, 0, 0), V(1, 0, 0), V(1, 1, 0), V(0, 1, 0)});
    const LineSegment<double> s0(pts, f, f + 1), s1(pts, f + 3, f + 2);
    std::unique_ptr<GridSurface<double>> cell(
        PatchSurface<double>::CreateLoftSegU(pts, s0, s1, Vec2<double>(0, 1)));
    ASSERT_NE(cell, nullptr);
    int corner0 = -1;
    for (int k = 0; k < 4; ++k) {
        int u = 0, v = 0;
        GridEdgPntToUV(u, v, *cell, e_AcwEdg4(k), 0);
        if (cell->GridPC(u, v).pnt == f)
            corner0 = k;
    }
    ASSERT_GE(corner0, 0);
    // The corners next to P0 along the cell's edges.
    int u = 0, v = 0;
    GridEdgPntToUV(u, v, *cell, e_AcwEdg4((corner0 + 1) % 4), 0);
    const PRef<double>& next = cell->GridPC(u, v);
    GridEdgPntToUV(u, v, *cell, e_AcwEdg4((corner0 + 3) % 4), 0);
    const PRef<double>& prev = cell->GridPC(u, v);
    for (const bool reversed : {false, true}) {
        SCOPED_TRACE(reversed);
        const LineSegment<double> g(reversed ? next : prev, reversed ? prev : next);
        std::unique_ptr<FSur> F(OSur<double>::CalcCornRoundGSUR(*cell, 3, g, f));
        ASSERT_NE(F, nullptr);
        EXPECT_EQ(F->EdgCount(0), 3);
        EXPECT_EQ(F->elemIndex, 3);
        // The face closes and keeps off the model point.
        for (int k = 0; k < 3; ++k) {
            const Seg& p = *F->SegAt(0, k);
            const Seg& q = *F->SegAt(0, (k + 1) % 3);
            EXPECT_EQ(p.PC(p.Count() - 1).pnt, q.PC(0).pnt) << k;
            EXPECT_NE(p.PC(0).pnt, f) << k;
        }
    }
    // A round that does not span the far corners, or a point off the cell.
    const LineSegment<double> wrong(pts, f + 1, f + 2);
    EXPECT_EQ(std::unique_ptr<FSur>(OSur<double>::CalcCornRoundGSUR(*cell, 0, wrong, f)), nullptr);
    EXPECT_EQ(std::unique_ptr<FSur>(OSur<double>::CalcCornRoundGSUR(*cell, 0, wrong, 12345)), nullptr);
}

TEST(RPntCornFill, WithoutAFaceAtTheCornerATriangleIsAdded) {
    Points<double> pts;
    const int p = AddPnts(pts, {V(1, 1, 1)});
    std::unique_ptr<Seg> round(NewLine(V(1, 0.8, 1), 60, V(0.8, 1, 1), 61));
    Container<ShaEdg<double>> edges;
    OSur<double> rec(&edges, nullptr, 0);
    OSur<double> other(&edges, nullptr, 0);
    Container<Element<double>> out;
    DynamicArray<RemEdgTopo> rem;
    // Two different records, or none, fill nothing.
    OSur<double>::CalcCornRoundElemOut(rem, out, pts, &rec, &other, *round, p);
    OSur<double>::CalcCornRoundElemOut(rem, out, pts, nullptr, nullptr, *round, p);
    EXPECT_EQ(out.Count(), 0);
    // Nor does a round with a point that is not finite.
    std::unique_ptr<Seg> broken(NewLine(V(1, std::nan(""), 1), 60, V(0.8, 1, 1), 61));
    OSur<double>::CalcCornRoundElemOut(rem, out, pts, &rec, &rec, *broken, p);
    EXPECT_EQ(out.Count(), 0);
    OSur<double>::CalcCornRoundElemOut(rem, out, pts, &rec, &rec, *round, p);
    ASSERT_EQ(out.Count(), 1);
    EXPECT_EQ(rem.Count(), 0);
    const auto& F = dynamic_cast<const FSur&>(*out[0]);
    ASSERT_EQ(F.EdgCount(0), 3);
    EXPECT_EQ(F.elemIndex, 0);
    const int want[3][2] = {{60, 61}, {61, p}, {p, 60}};
    for (int k = 0; k < 3; ++k) {
        const Seg& s = *F.SegAt(0, k);
        EXPECT_EQ(s.PC(0).pnt, want[k][0]) << k;
        EXPECT_EQ(s.PC(s.Count() - 1).pnt, want[k][1]) << k;
    }
    V last;
    F.SegAt(0, 1)->CalcCp(last, 1);
    EXPECT_LT(last.Dist(V(1, 1, 1)), 1e-12);
}

TEST(RPntCornInsert, TheRoundGoesIntoTheFaceLoopAtTheRailsJoint) {
    // Face loop 0 -> V -> 2 -> 3 with V a new point where two rails met; the
    // round runs from 70 (on the incoming edge) to 71 (on the outgoing one).
    for (const int orient : {0, 1}) {
        SCOPED_TRACE(orient);
        Points<double> pts;
        const int f = AddPnts(pts, {V(0, 0, 0), V(2, 0, 0), V(2, 2, 0), V(0, 2, 0)});
        Container<Seg> chain;
        const V cV(2, 0, 0);
        chain.Add(NewLine(V(0, 0, 0), -1, cV, 40), 4);
        chain.Add(NewLine(cV, 40, V(2, 2, 0), -1), 4);
        chain.Add(new LineSegment<double>(pts, f + 2, f + 3), 4);
        chain.Add(new LineSegment<double>(pts, f + 3, f), 4);
        chain[0]->PM(0).ChangeP(chain[3]->PC(1));
        chain[1]->PM(1).ChangeP(chain[2]->PC(0));
        auto* F = new FSur(pts, nullptr, chain, orient, nullptr);
        Container<Element<double>> out;
        out.Add(F, 1);
        RPnt<double> P;
        // The loop's orientation decides which round end meets which edge.
        const V a(1.5, 0, 0), b(2, 0.5, 0);
        P.cornRound.MoveObj(orient == 1 ? NewLine(b, 71, a, 70) : NewLine(a, 70, b, 71));
        P.cornRoundPos = 1;
        P.faceEtp[0] = 0;
        P.faceEtp[1] = 0;
        P.vertexI = 40;
        ASSERT_TRUE(P.HasCornRound());
        EXPECT_EQ(P.InsertCornSeg(out), 1);
        ASSERT_EQ(F->EdgCount(0), 5);
        for (int k = 0; k < 5; ++k) {
            const Seg& p = *F->SegAt(0, k);
            const Seg& q = *F->SegAt(0, (k + 1) % 5);
            EXPECT_EQ(p.PC(p.Count() - 1).pnt, q.PC(0).pnt) << k;
        }
        EXPECT_EQ(F->SegAt(0, 1)->PC(0).pnt, 70);
        EXPECT_EQ(F->SegAt(0, 2)->PC(0).pnt, 71);
        V e;
        F->SegAt(0, 0)->CalcCp(e, 1);
        EXPECT_LT(e.Dist(a), 1e-12);
        // A point without a corner round changes nothing.
        RPnt<double> none;
        EXPECT_EQ(none.InsertCornSeg(out), -1);
    }
}

TEST(RPntCornSort, RemovalsSortByElementLoopAndEdgeInLongAndShortRanges) {
    std::mt19937 rng(34111);
    std::uniform_int_distribution<int> pick(0, 5);
    for (const int n : {2, 7, 15, 16, 17, 60}) {
        SCOPED_TRACE(n);
        std::vector<RemEdgTopo> v;
        for (int i = 0; i < n; ++i)
            v.push_back(RemEdgTopo{pick(rng), pick(rng) % 2, pick(rng), pick(rng) % 3});
        std::vector<RemEdgTopo> want = v;
        std::stable_sort(want.begin(), want.end());
        SortArray(v.data(), 0, n - 1);
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(v[size_t(i)].elem, want[size_t(i)].elem) << i;
            EXPECT_EQ(v[size_t(i)].loop, want[size_t(i)].loop) << i;
            EXPECT_EQ(v[size_t(i)].edge, want[size_t(i)].edge) << i;
        }
    }
}

TEST(RPntCornDraw, IsoSegmentsAreDrawnInColourThree) {
    RPnt<double> P;
    RecordVpt empty;
    P.DrawIso(empty);
    EXPECT_TRUE(empty.prims.empty());
    P.patchIsoSegs.Add(rctest::Line(V(0, 0, 0), V(1, 0, 0)), 2);
    P.patchIsoSegs.Add(rctest::Line(V(0, 1, 0), V(1, 1, 0)), 2);
    RecordVpt vpt;
    P.DrawIso(vpt);
    ASSERT_FALSE(vpt.prims.empty());
    for (const VptPrim& p : vpt.prims)
        EXPECT_EQ(p.col, 3);
    bool far = false;
    for (const VptPrim& p : vpt.prims)
        far = far || p.a.y > 0.5 || p.b.y > 0.5;
    EXPECT_TRUE(far);
}

TEST(RPntCornRound, RailsThatFailLeaveEveryRailAsItWas) {
    // The pair of rails that takes the corner round, whole and spoilt three
    // ways: the rails end apart (the pass stops), a cross projection that is
    // not finite, one never set. A spoilt pair changes nothing.
    for (int spoil = 0; spoil < 4; ++spoil) {
        SCOPED_TRACE(spoil);
        ByHand h;
        const RPnt<double>& P = h.Corner();
        ASSERT_EQ(P.incidEdgs.Count(), 3);
        EdgRail* RA = nullptr;
        EdgRail* RB = nullptr;
        Edg* A = nullptr;
        Edg* B = nullptr;
        int dA = 0, dB = 0;
        for (int i = 0; i < 3; ++i) {
            const FwdEdgI fa = P.incidEdgs[i], fb = P.incidEdgs[(i + 1) % 3];
            auto* a = dynamic_cast<Edg*>(h.op.shaEdgs[fa.index]);
            auto* b = dynamic_cast<Edg*>(h.op.shaEdgs[fb.index]);
            ASSERT_TRUE(a && b);
            EdgRail* ra = a->FindAcwEdgRailMP(fa.reversed, 1);
            EdgRail* rb = b->FindAcwEdgRailMP(fb.reversed, 0);
            if (ra && rb && ra->rel[fa.reversed] == EdgRail::kRelBehind &&
                rb->rel[fb.reversed] == EdgRail::kRelBehind) {
                RA = ra, RB = rb, A = a, B = b;
                dA = fa.reversed, dB = fb.reversed;
            }
        }
        ASSERT_NE(RA, nullptr);
        Seg& sa = *A->railSegs[RA->segI];
        Seg& sb = *B->railSegs[RB->segI];
        const int ia = dA == 0 ? 0 : sa.Count() - 1, ib = dB == 0 ? 0 : sb.Count() - 1;
        if (spoil == 1)
            sb.PM(ib).pnt = 100000;
        else if (spoil == 2)
            RA->cross[dA].y = std::nan("");
        else if (spoil == 3)
            RB->cross[dB] = EdgRail::Unset();
        const V pa = rctest::Cp(sa, ia), pb = rctest::Cp(sb, ib);
        const int counter = h.cnt.Count();
        RPnt<double>::AllocBoundAndCornRound(h.cnt, h.op.shaEdgs, h.pnts, *rctest::Opt(e_RoundMode_Fillet));
        if (spoil == 0) {
            // Whole: the round is made, both rails end at its ends.
            ASSERT_TRUE(P.HasCornRound());
            EXPECT_EQ(RA->useCross[dA], 1);
            EXPECT_EQ(RB->useCross[dB], 1);
            const Seg& G = *P.cornRound.Get();
            const Seg& na = *A->railSegs[RA->segI];
            const Seg& nb = *B->railSegs[RB->segI];
            EXPECT_EQ(na.PC(ia).pnt, G.PC(0).pnt);
            EXPECT_EQ(nb.PC(ib).pnt, G.PC(G.Count() - 1).pnt);
            EXPECT_EQ(h.cnt.Count(), counter + G.TpCount());
            continue;
        }
        EXPECT_FALSE(P.HasCornRound());
        EXPECT_NE(RA->useCross[dA], 1);
        EXPECT_NE(RB->useCross[dB], 1);
        EXPECT_EQ(A->railSegs[RA->segI], &sa);
        EXPECT_EQ(B->railSegs[RB->segI], &sb);
        EXPECT_LT(rctest::Cp(sa, ia).Dist(pa), 1e-15);
        EXPECT_LT(rctest::Cp(sb, ib).Dist(pb), 1e-15);
        EXPECT_EQ(h.cnt.Count(), counter);
    }
}

TEST(RPntCornPatchBuild, AStripEndThatIsNotFiniteGivesNoCornerPatch) {
    for (const bool spoil : {false, true}) {
        SCOPED_TRACE(spoil);
        ByHand h;
        const auto opt = rctest::Opt(e_RoundMode_Fillet);
        RPnt<double>::AllocBoundAndCornRound(h.cnt, h.op.shaEdgs, h.pnts, *opt);
        for (int i = 0; i < h.op.shaEdgs.Count(); ++i)
            if (auto* e = dynamic_cast<Edg*>(h.op.shaEdgs[i]))
                e->AllocEdgRoundsRefFSurEdg(h.out, *opt);
        Edg::AllocEdgPatch(h.cnt, h.out, h.m.pnts, h.op.shaEdgs);
        const RPnt<double>& P = h.Corner();
        ASSERT_EQ(P.incidEdgs.Count(), 3);
        const FwdEdgI f = P.incidEdgs[0];
        Edg* e = dynamic_cast<Edg*>(h.op.shaEdgs[f.index]);
        ASSERT_TRUE(e != nullptr && e->HasPatches());
        if (spoil) {
            // The strip's row at the corner goes bad.
            const int k = f.reversed == 1 ? e->patchIntr.start + e->patchIntr.count - 1 : e->patchIntr.start;
            auto& S = dynamic_cast<GridSurface<double>&>(*h.out[k]);
            const int u = f.reversed == 1 ? S.CountU() - 1 : 0;
            for (int v = 0; v < S.CountV(); ++v)
                S.GridPM(u, v).ChangeCpRaw(V(std::nan(""), 0, 0));
            S.edgSegs.Reset();
        }
        const int before = h.out.Count();
        RPnt<double>::AllocCornPatch(h.pnts, h.cnt, h.rem, h.out, h.m.pnts, h.op.shaEdgs, *opt);
        const RPnt<double>& Q = h.Corner();
        if (!spoil) {
            EXPECT_GE(Q.patchI, 0);
            continue;
        }
        EXPECT_EQ(Q.patchI, -1);
        for (int i = before; i < h.out.Count(); ++i)
            EXPECT_NE(h.out[i], nullptr) << i;
    }
}

// ---- whole builds

// A unit box whose faces listed in grids (indices of roundsolid::kBoxFaces)
// are bilinear grid surfaces over the same corners, after its flat faces.
void GridFacedBox(Solid& s, const std::vector<int>& grids) {
    std::vector<V> pts;
    for (int k = 0; k < 8; ++k)
        pts.push_back(roundsolid::BoxCorner(k, 1));
    std::vector<std::vector<int>> flat;
    for (int f = 0; f < 6; ++f)
        if (std::find(grids.begin(), grids.end(), f) == grids.end())
            flat.push_back(roundsolid::kBoxFaces[size_t(f)]);
    s.Faces(pts, flat);
    for (int f : grids) {
        const std::vector<int>& q = roundsolid::kBoxFaces[size_t(f)];
        auto* g = new NurbsSurface<double>(&s.m.pnts);
        g->KnotUM().AllocDefKnot(1, false, 2);
        g->KnotVM().AllocDefKnot(1, false, 2);
        g->NetM().Alloc(2, 2);
        const int corner[2][2] = {{q[0], q[3]}, {q[1], q[2]}};
        for (int u = 0; u < 2; ++u)
            for (int v = 0; v < 2; ++v) {
                const V p = pts[size_t(corner[u][v])];
                g->NetM()[u][v].pw = Vec4<double>(p.x, p.y, p.z, 1.0);
                g->NetM()[u][v].pnt = s.first + corner[u][v];
                g->NetM()[u][v].state = -1;
            }
        g->RefreshBox();
        g->AllocIso(1);
        g->elemIndex = s.m.elems.Count();
        s.m.elems.Add(g, 4);
    }
}

// Model point p (store index) referenced by any edge end of the output.
bool UsesModelPoint(const Container<Element<double>>& out, int p) {
    for (int i = 0; i < out.Count(); ++i) {
        const Element<double>* el = out[i];
        for (int l = 0; el != nullptr && l < el->IhCount(); ++l)
            for (int k = 0; k < el->EdgCount(l); ++k) {
                const PRef<double>& a = el->PC(el->EdgPT(EdgTopo{i, l, k}, 0));
                if (a.pnt == p && a.state != e_PRefState_NewPnt)
                    return true;
            }
    }
    return false;
}

// The strip's ends divide two edges of the grid face x = 1; the cuts run on
// across the face along its iso curves to the opposite edges (and into the
// flat faces there), so the face is split two by two and its corner cell,
// ending on the round, becomes a flat face bounded by it.
TEST(RPntCornBuild, ASingleRoundedEdgeEndingOnAGridFaceReplacesItsCornerCell) {
    // The box with its face x = 1 a bilinear grid surface, the last element.
    Solid s;
    GridFacedBox(s, {5});
    const int grid = s.m.elems.Count() - 1;
    ASSERT_TRUE(s.Round({{7, 6}}, 0.2));
    const RPnt<double>* P = s.Point(7);
    ASSERT_NE(P, nullptr);
    Edg* e = nullptr;
    int d = 0;
    for (int k = 0; k < P->incidEdgs.Count(); ++k)
        if (Edg* x = s.EdgeAt(P->incidEdgs[k]); x != nullptr && x->HasPatches()) {
            e = x;
            d = P->incidEdgs[k].reversed;
        }
    ASSERT_NE(e, nullptr);
    const Seg* G = e->FindRoundSeg(s.op.out, d);
    ASSERT_NE(G, nullptr);
    EXPECT_EQ(roundsolid::OpenEdgeCount(s.op.out), 0);
    const auto* rec = dynamic_cast<const GOSur<double>*>(s.op.records[grid]);
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->surOutGrid.CountU(), 2);
    EXPECT_EQ(rec->surOutGrid.CountV(), 2);
    // The rounded corner is gone from every face; one flat face holds both
    // ends of the round and the round's middle.
    EXPECT_FALSE(UsesModelPoint(s.op.out, s.first + 7));
    int flatWithRound = 0;
    V mid;
    G->CalcPnt(mid, 0.5 * (G->StartT() + G->EndT()));
    for (int i = 0; i < s.op.out.Count(); ++i) {
        const auto* F = dynamic_cast<const FSur*>(s.op.out[i]);
        for (int k = 0; F != nullptr && k < F->EdgCount(0); ++k)
            if (DistToSeg(*F->SegAt(0, k), mid) < 1e-9)
                ++flatWithRound;
    }
    EXPECT_EQ(flatWithRound, 1);
}

// Strips ending on grid faces at each of the face's corners, on grid faces
// at both ends, and of another radius: every build closes, and the rounded
// edge's end points are gone from the output.
TEST(RPntCornBuild, StripsEndingOnGridFacesCloseAtEveryCorner) {
    struct Case {
        std::vector<int> grids;
        int a, b;
        double r;
    };
    const Case cases[] = {{{5}, 7, 6, 0.2},    {{5}, 5, 4, 0.2},  {{5}, 3, 2, 0.2}, {{5}, 1, 0, 0.2},
                          {{4, 5}, 7, 6, 0.2}, {{5}, 7, 6, 0.35}, {{1}, 7, 3, 0.25}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "edge " << c.a << "-" << c.b << " r " << c.r << " grids " << c.grids.size());
        Solid s;
        GridFacedBox(s, c.grids);
        ASSERT_TRUE(s.Round({{c.a, c.b}}, c.r));
        EXPECT_EQ(roundsolid::OpenEdgeCount(s.op.out), 0);
        EXPECT_FALSE(UsesModelPoint(s.op.out, s.first + c.a));
        EXPECT_FALSE(UsesModelPoint(s.op.out, s.first + c.b));
    }
}

TEST(RPntCornBuild, ThreeRoundedBoxEdgesMeetInOneThreeSidedPatch) {
    const double r = 0.2;
    Box b;
    ASSERT_TRUE(b.Round({{7, 6}, {7, 5}, {7, 3}}, r));
    const RPnt<double>* P = b.Point(7);
    ASSERT_NE(P, nullptr);
    ASSERT_EQ(P->incidEdgs.Count(), 3);
    EXPECT_FALSE(P->HasCornRound());
    ASSERT_GE(P->patchI, 0);
    ASSERT_LT(P->patchI, b.op.out.Count());
    const auto* S = dynamic_cast<const GridSurface<double>*>(b.op.out[P->patchI]);
    ASSERT_NE(S, nullptr);
    EXPECT_EQ(SingularEdges(*S), 1);
    const V centre(1 - r, 1 - r, 1 - r);
    for (int i = 0; i <= 8; ++i)
        for (int j = 0; j <= 8; ++j)
            EXPECT_NEAR(SurfAt(*S, i / 8.0, j / 8.0).Dist(centre), r, 5e-3) << i << " " << j;
    // The patch's sides are the strips' end rounds.
    std::vector<const Seg*> rounds;
    for (int k = 0; k < 3; ++k) {
        const FwdEdgI f = P->incidEdgs[k];
        Edg* e = b.EdgeAt(f);
        ASSERT_NE(e, nullptr);
        ASSERT_TRUE(e->HasPatches()) << k;
        const Seg* g = e->FindRoundSeg(b.op.out, f.reversed);
        ASSERT_NE(g, nullptr) << k;
        rounds.push_back(g);
    }
    for (int i = 0; i <= 16; ++i) {
        const double t = i / 16.0;
        for (const V& p : {SurfAt(*S, t, 0), SurfAt(*S, t, 1), SurfAt(*S, 0, t), SurfAt(*S, 1, t)}) {
            double best = 1e300;
            for (const Seg* g : rounds)
                best = std::min(best, DistToSeg(*g, p));
            EXPECT_LT(best, 1e-6) << t;
        }
    }
}

TEST(RPntCornBuild, FourRoundedEdgesMeetInOneFourSidedPatch) {
    // A pyramid: four triangles round the apex 4 over a square base.
    Solid s;
    s.Faces({V(0, 0, 0), V(2, 0, 0), V(2, 2, 0), V(0, 2, 0), V(1, 1, 1.5)},
            {{0, 1, 4}, {1, 2, 4}, {2, 3, 4}, {3, 0, 4}, {0, 3, 2, 1}});
    ASSERT_TRUE(s.Round({{0, 4}, {1, 4}, {2, 4}, {3, 4}}, 0.15));
    const RPnt<double>* P = s.Point(4);
    ASSERT_NE(P, nullptr);
    ASSERT_EQ(P->incidEdgs.Count(), 4);
    ASSERT_GE(P->patchI, 0);
    const auto* S = dynamic_cast<const GridSurface<double>*>(s.op.out[P->patchI]);
    ASSERT_NE(S, nullptr);
    EXPECT_EQ(SingularEdges(*S), 0);
    EXPECT_EQ(roundsolid::OpenEdgeCount(s.op.out), 0);
}

TEST(RPntCornBuild, TwoRoundedEdgesBesideASharpOneMeetInAMitre) {
    // Equal fillets along x and y on the top face, the vertical edge sharp:
    // the top rails stop short of the side rails, so no corner round; the
    // strips end in one section across the corner and their end patches are
    // welded there.
    Box b;
    ASSERT_TRUE(b.Round({{7, 6}, {7, 5}}, 0.2));
    const RPnt<double>* P = b.Point(7);
    ASSERT_NE(P, nullptr);
    ASSERT_EQ(P->incidEdgs.Count(), 3);
    EXPECT_FALSE(P->HasCornRound());
    EXPECT_EQ(P->patchI, -1);
    std::vector<const Seg*> ends;
    for (int k = 0; k < 3; ++k)
        if (Edg* e = b.EdgeAt(P->incidEdgs[k]); e != nullptr && e->HasPatches())
            ends.push_back(e->FindRoundSeg(b.op.out, P->incidEdgs[k].reversed));
    ASSERT_EQ(ends.size(), 2u);
    ASSERT_TRUE(ends[0] && ends[1]);
    ASSERT_EQ(ends[0]->Count(), ends[1]->Count());
    const int n = ends[0]->Count();
    for (int i = 0; i < n; ++i) {
        // Welded edges run against each other and share every point.
        EXPECT_GE(ends[0]->PC(i).pnt, 0) << i;
        EXPECT_EQ(ends[0]->PC(i).pnt, ends[1]->PC(n - 1 - i).pnt) << i;
        EXPECT_LT(rctest::Cp(*ends[0], i).Dist(rctest::Cp(*ends[1], n - 1 - i)), 1e-9) << i;
    }
    // The section runs across the diagonal: from the top face to the sides.
    const V a = rctest::Cp(*ends[0], 0), z = rctest::Cp(*ends[0], n - 1);
    EXPECT_NEAR(std::abs(a.x - a.y), 0, 1e-9);
    EXPECT_NEAR(std::abs(z.x - z.y), 0, 1e-9);
}

TEST(RPntCornBuild, FilletsOfThreeRadiiCloseWithACornerRoundAndAFourSidedPatch) {
    // Radii 0.2 along x, 0.3 along y, 0.1 upright: on the face y = 1 the
    // rails of the x and upright edges stop short of the others' ends, so a
    // corner round joins them and takes a side of the corner patch.
    Box b;
    ASSERT_TRUE(b.Round({{7, 6}, {7, 5}, {7, 3}}, std::vector<double>{0.2, 0.3, 0.1}));
    const RPnt<double>* P = b.Point(7);
    ASSERT_NE(P, nullptr);
    ASSERT_TRUE(P->HasCornRound());
    const Seg& G = *P->cornRound.Get();
    ASSERT_GE(G.Count(), 2);
    for (int i = 0; i < G.Count(); ++i)
        EXPECT_NEAR(rctest::Cp(G, i).y, 1, 1e-9) << i;
    EXPECT_NEAR(std::abs(P->faceNorm.y), 1, 1e-9);
    // From the x edge's rail, cut back to where the top rail ends, to the
    // upright edge's rail.
    const V g0 = rctest::Cp(G, 0), g1 = rctest::Cp(G, G.Count() - 1);
    const V lo = g0.z > g1.z ? g0 : g1, hi = g0.z > g1.z ? g1 : g0;
    EXPECT_LT(lo.Dist(V(0.7, 1, 0.8)), 1e-9);
    EXPECT_LT(hi.Dist(V(0.9, 1, 0.7)), 1e-9);
    // The round went into the face loop, which still closes.
    const auto* F = dynamic_cast<const FSur*>(b.op.out[P->faceEtp[0]]);
    ASSERT_NE(F, nullptr);
    const int l = P->faceEtp[1];
    bool found = false;
    for (int k = 0; k < F->EdgCount(l); ++k) {
        const Seg& s = *F->SegAt(l, k);
        const Seg& t = *F->SegAt(l, (k + 1) % F->EdgCount(l));
        EXPECT_EQ(s.PC(s.Count() - 1).pnt, t.PC(0).pnt) << k;
        const int a = s.PC(0).pnt, z = s.PC(s.Count() - 1).pnt;
        const int p0 = G.PC(0).pnt, p1 = G.PC(G.Count() - 1).pnt;
        found = found || (a == p0 && z == p1) || (a == p1 && z == p0);
    }
    EXPECT_TRUE(found);
    // A four-sided patch: three strip ends and the round.
    ASSERT_GE(P->patchI, 0);
    const auto* S = dynamic_cast<const GridSurface<double>*>(b.op.out[P->patchI]);
    ASSERT_NE(S, nullptr);
    EXPECT_EQ(SingularEdges(*S), 0);
    for (int i = 0; i <= 8; ++i) {
        V g;
        G.CalcPnt(g, G.StartT() + (G.EndT() - G.StartT()) * i / 8);
        double best = 1e300;
        for (int e = 0; e < 4; ++e) {
            std::unique_ptr<Seg> side(S->CalcGridEdg(e_AcwEdg4(e)));
            best = std::min(best, DistToSeg(*side, g));
        }
        EXPECT_LT(best, 1e-6) << i;
    }
    EXPECT_FALSE(P->patchIsoSegs.IsEmpty());
}

TEST(RPntCornBuild, ASingleRoundedEdgeEndIsClosedByItsFace) {
    Box b;
    const int before = b.m.elems.Count();
    ASSERT_TRUE(b.Round({{7, 6}}, 0.2));
    const RPnt<double>* P = b.Point(7);
    ASSERT_NE(P, nullptr);
    ASSERT_EQ(P->incidEdgs.Count(), 3);
    EXPECT_FALSE(P->HasCornRound());
    EXPECT_EQ(P->patchI, -1);
    Edg* e = nullptr;
    int d = 0;
    for (int k = 0; k < 3; ++k)
        if (Edg* x = b.EdgeAt(P->incidEdgs[k]); x != nullptr && x->HasPatches()) {
            e = x;
            d = P->incidEdgs[k].reversed;
        }
    ASSERT_NE(e, nullptr);
    const Seg* G = e->FindRoundSeg(b.op.out, d);
    ASSERT_NE(G, nullptr);
    // Some flat face of the output now runs along the end round.
    bool found = false;
    for (int i = 0; i < b.op.out.Count() && !found; ++i) {
        const auto* F = dynamic_cast<const FSur*>(b.op.out[i]);
        for (int l = 0; F != nullptr && l < F->IhCount(); ++l)
            for (int k = 0; k < F->EdgCount(l); ++k) {
                const Seg& s = *F->SegAt(l, k);
                const int a = s.PC(0).pnt, z = s.PC(s.Count() - 1).pnt;
                const int g0 = G->PC(0).pnt, g1 = G->PC(G->Count() - 1).pnt;
                found = found || (a >= 0 && ((a == g0 && z == g1) || (a == g1 && z == g0)));
            }
    }
    EXPECT_TRUE(found);
    EXPECT_EQ(b.m.elems.Count(), before);
    // The faces took the rounds at both strip ends: no triangle was added.
    int kept = 0;
    for (int i = 0; i < b.op.out.Count(); ++i)
        kept += b.op.out[i] != nullptr ? 1 : 0;
    EXPECT_EQ(kept, 7);
}

}  // namespace RPntCornTest
