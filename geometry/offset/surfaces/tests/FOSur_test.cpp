// Flat offset surfaces: a rectangle offset along one, or all, of its
// edges; a hole offset all round; strips and rings switched off; the
// rounding's queries; random convex surfaces against brute-force distances.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "geometry/offset/surfaces/tests/EdgeOpModel.h"
#include "geometry/base/Remap.h"
#include "geometry/curve/segments/LineSegment.h"
#include "geometry/curve/NurbsCurve.h"
#include "geometry/loops/Loops.h"
#include "geometry/loops/NurbsSrcObj.h"
#include "geometry/mesh/nurbs/Nurbs.h"
#include "geometry/offset/EdgRail.h"
#include "geometry/offset/surfaces/FOSur.h"
#include "geometry/offset/surfaces/GrpNewPntCnt.h"
#include "geometry/offset/curves/OSeg.h"
#include "geometry/offset/surfaces/OffsetEdgNurbs.h"
#include "geometry/offset/ShaEdg.h"
#include "geometry/surface/flat/FlatSurface.h"
#include "geometry/surface/flat/tests/FSurEdgeTestUtil.h"

namespace FOSurTest {

namespace {

using V = Vec3<double>;
using namespace fsuretest;

// A model of flat surfaces, edges picked, offset and rebuilt.
struct Model : edgeop::Model<OffsetEdgNurbs<double>> {
    // A flat surface of line loops over new store points (outline first).
    FSur* Add(const std::vector<std::vector<V>>& loops) {
        std::vector<Cur*> curs;
        for (const auto& l : loops) {
            const int first = AddPnts(m.pnts, l);
            std::vector<int> idx;
            for (int i = 0; i < int(l.size()); ++i)
                idx.push_back(first + i);
            curs.push_back(LineLoop(m.pnts, idx));
        }
        auto s = LoopSurf(m.pnts, curs, 0, m.elems.Count());
        s->loopOrient = GeomOrient(*s);
        FSur* raw = s.release();
        m.elems.Add(raw, 4);
        return raw;
    }
    // A flat surface of one line loop over existing store points.
    FSur* AddIdx(const std::vector<int>& idx) { return edgeop::AddFlat(m, idx); }
    // A quad (four positions) or triangle (three) of the host's kinds over
    // new store points.
    Element<double>* AddFace(const std::vector<V>& pos) {
        const int first = AddPnts(m.pnts, pos);
        std::vector<PntPos<double>> r;
        for (int i = 0; i < 4; ++i) {
            const int k = i < int(pos.size()) ? i : 0;
            r.emplace_back(pos[k], first + k);
            r.back().state = -1;
        }
        Element<double>* e = Element<double>::CreateQuadTri(m.pnts, nullptr, r[0], r[1], r[2], r[3]);
        e->elemIndex = m.elems.Count();
        m.elems.Add(e, 4);
        return e;
    }
    // Offsets every picked edge by d (both positions), rebuilt with strips.
    void Offset(const std::vector<EdgTopo>& picks, double d, bool strips = true) {
        m.AllocPntTopo();
        const auto held = Records(picks);
        const Loops<double>& loops = *held;
        // An open chain runs either way: its values are signed so that the
        // offset goes into the surface (a closed pick keeps d, its loops of
        // both orientations choose the side).
        std::vector<double> val(loops.BranchCount(), d);
        for (int l = 0; l < loops.LoopCount(); ++l) {
            const Loop<double>& lp = *loops.LoopAt(l);
            for (int k = 0; lp.orient == -1 && k < lp.Count(); ++k)
                if (lp.branches[k].index >= 0 && lp.branches[k].index < int(val.size()))
                    val[lp.branches[k].index] = lp.branches[k].reversed ? d : -d;
        }
        ArrIntrArr<double> values;
        for (double v : val)
            values.AddIntr2Item(v, v, 8, 4);
        OEdge<double>::AllocOffsets(op.shaEdgs, loops, values, 0);
        Rebuild(e_OSegExtend(1), strips);
    }
    FOSur<double>* Rec(int e) { return dynamic_cast<FOSur<double>*>(op.records[e]); }
};

// Area of a flat surface in z = 0: outline minus holes, by the control
// points of its line loops.
double Area(const Element<double>& e) {
    const auto& s = dynamic_cast<const FSur&>(e);
    double a = 0;
    for (int l = 0; l < s.IhCount(); ++l) {
        double la = 0;
        for (int k = 0; k < s.EdgCount(l); ++k) {
            const BaseSeg<double>& g = *s.SegAt(l, k);
            const V p = g.PC(0).CalcCp(), q = g.PC(g.Count() - 1).CalcCp();
            la += p.x * q.y - q.x * p.y;
        }
        a += l == 0 ? std::abs(la) / 2 : -std::abs(la) / 2;
    }
    return a;
}

// A control point as read back.
struct Ref {
    int pnt = -1;
    int state = -1;
    V pos;
};

// Every control point of every loop of a flat surface.
std::vector<Ref> Refs(const Element<double>& e) {
    const auto& s = dynamic_cast<const FSur&>(e);
    std::vector<Ref> out;
    for (int l = 0; l < s.IhCount(); ++l)
        for (int k = 0; k < s.EdgCount(l); ++k)
            for (int p = 0; p < s.SegAt(l, k)->Count(); ++p)
                out.push_back(
                    Ref{s.SegAt(l, k)->PC(p).pnt, s.SegAt(l, k)->PC(p).state, s.SegAt(l, k)->PC(p).CalcCp()});
    return out;
}

double TotalArea(const Container<Element<double>>& out) {
    double a = 0;
    for (const Element<double>* e : out)
        a += Area(*e);
    return a;
}

// Loops of every surface closed and each joint on one point.
void ExpectClosedLoops(const Container<Element<double>>& out) {
    for (int i = 0; i < out.Count(); ++i) {
        const auto& s = dynamic_cast<const FSur&>(*out[i]);
        for (int l = 0; l < s.IhCount(); ++l) {
            const int n = s.EdgCount(l);
            for (int k = 0; k < n; ++k) {
                const BaseSeg<double>& a = *s.SegAt(l, k);
                const BaseSeg<double>& b = *s.SegAt(l, (k + 1) % n);
                EXPECT_EQ(a.PC(a.Count() - 1).pnt, b.PC(0).pnt) << i << " " << l << " " << k;
                EXPECT_LT(a.PC(a.Count() - 1).CalcCp().Dist(b.PC(0).CalcCp()), 1e-9);
            }
        }
    }
}

TEST(FOSurRect, OneEdgeGivesTheInnerSurfaceAndOneStrip) {
    Model r;
    r.Add({Square(0, 4)});
    r.Offset({EdgTopo{0, 0, 0}}, 1);
    ASSERT_EQ(r.out.Count(), 2);
    const FOSur<double>& f = *r.Rec(0);
    ASSERT_EQ(f.surOut.Count(), 1);
    EXPECT_EQ(f.oloopSurIntr.start, 0);
    EXPECT_EQ(f.oloopSurIntr.count, 1);
    EXPECT_EQ(f.oloopHoleIntr.count, 0);
    ASSERT_EQ(f.surOutBaseEdg.Count(), 1);
    // The inner surface: the offset edge and the three other edges cut back
    // to the new points; the strip between the edge and its offset.
    const Element<double>& in = *r.out[f.surOut[0].elem];
    const Element<double>& strip = *r.out[f.surOutBaseEdg[0]];
    EXPECT_NEAR(Area(in), 12, 1e-9);
    EXPECT_NEAR(Area(strip), 4, 1e-9);
    EXPECT_EQ(in.EdgCount(0), 4);
    EXPECT_EQ(strip.EdgCount(0), 4);
    for (const Ref& p : Refs(in))
        EXPECT_GE(p.pos.y, 1 - 1e-12);
    for (const Ref& p : Refs(strip))
        EXPECT_LE(p.pos.y, 1 + 1e-12);
    // Both sides of the offset share the two new points.
    int shared = 0;
    for (const Ref& a : Refs(in))
        for (const Ref& b : Refs(strip))
            shared += a.state == e_PRefState_NewPnt && a.pnt == b.pnt && b.state == a.state ? 1 : 0;
    EXPECT_GE(shared, 2);
    ExpectClosedLoops(r.out);
    // Pieces on the unmoved sides carry their flags and ids.
    for (int k = 0; k < in.EdgCount(0); ++k)
        EXPECT_EQ(in.EdgSeg(EdgTopo{f.surOut[0].elem, 0, k})->flags, 64);
}

TEST(FOSurRect, AHoleOffsetAllRoundBecomesAHoleAndARing) {
    Model r;
    const std::vector<V> hole = {V(2, 2, 0), V(2, 4, 0), V(4, 4, 0), V(4, 2, 0)};
    FSur* s = r.Add({Square(0, 6), hole});
    ASSERT_EQ(s->IhCount(), 2);
    // The hole's edges run the other way round: the surface lies on their
    // negative side.
    r.Offset({EdgTopo{0, 1, 0}, EdgTopo{0, 1, 1}, EdgTopo{0, 1, 2}, EdgTopo{0, 1, 3}}, -0.5);
    const FOSur<double>& f = *r.Rec(0);
    ASSERT_EQ(f.oloopSurIntr.count, 1);
    ASSERT_EQ(f.oloopHoleIntr.count, 1);
    EXPECT_EQ(f.surOut[f.oloopHoleIntr.start].loop, 1);
    EXPECT_EQ(f.surOut[f.oloopHoleIntr.start].elem, f.surOut[0].elem);
    ASSERT_EQ(f.surOutBaseEdg.Count(), 1);
    const auto& in = dynamic_cast<const FSur&>(*r.out[f.surOut[0].elem]);
    ASSERT_EQ(in.IhCount(), 2);
    EXPECT_NEAR(Area(in), 36 - 9, 1e-9);
    EXPECT_NEAR(Area(*r.out[f.surOutBaseEdg[0]]), 9 - 4, 1e-9);
    EXPECT_NEAR(TotalArea(r.out), 32, 1e-9);
    ExpectClosedLoops(r.out);
}

TEST(FOSurCases, WhatEachSelectionBuilds) {
    const std::vector<V> square = Square(0, 4);
    const std::vector<V> big = Square(0, 6);
    const std::vector<V> hole = {V(2, 2, 0), V(2, 4, 0), V(4, 4, 0), V(4, 2, 0)};
    // A notch from the top nearly parts the outline: offset all round, its
    // loop splits into two chains.
    const std::vector<V> notch = {V(0, 0, 0), V(6, 0, 0),   V(6, 4, 0), V(3.5, 4, 0),
                                  V(3, 1, 0), V(2.5, 4, 0), V(0, 4, 0)};
    const std::vector<V> small = {V(1, 1.5, 0), V(1, 2.5, 0), V(2, 2.5, 0), V(2, 1.5, 0)};
    // Two squares joined by a bar of width 1: offset 0.75 all round, the bar
    // vanishes and each square keeps an inner surface.
    const std::vector<V> neck = {V(0, 0, 0),  V(4, 0, 0), V(4, 1.5, 0), V(6, 1.5, 0), V(6, 0, 0), V(10, 0, 0),
                                 V(10, 4, 0), V(6, 4, 0), V(6, 2.5, 0), V(4, 2.5, 0), V(4, 4, 0), V(0, 4, 0)};
    auto all = [](int loop, int n) {
        std::vector<EdgTopo> e;
        for (int k = 0; k < n; ++k)
            e.push_back(EdgTopo{0, loop, k});
        return e;
    };
    struct Case {
        const char* name;
        std::vector<std::vector<V>> loops;
        std::vector<EdgTopo> picks;
        double d;
        bool strips;
        int outlines, holes, strip;  // surOut runs and strips or rings
        double inner;                // area of the first inner surface
        int ringLoops;               // loops of the first strip or ring; -1 none
        double total;                // area of all the output
    };
    const Case cases[] = {
        {"one edge", {square}, {EdgTopo{0, 0, 0}}, 1, true, 1, 0, 1, 12, 1, 16},
        {"all edges", {square}, all(0, 4), 1, true, 1, 0, 1, 4, 2, 16},
        {"hole all round", {big, hole}, all(1, 4), -0.5, true, 1, 1, 1, 27, 2, 32},
        // Two outline surfaces: the hole is dropped and the ring takes both.
        {"split outline", {notch, small}, all(0, 7), 0.8, true, 2, 0, 1, -1, 3, 22.5},
        {"narrow neck", {neck}, all(0, 12), 0.75, true, 2, 0, 1, 6.25, 3, 34},
        {"one edge, no strips", {square}, {EdgTopo{0, 0, 0}}, 1, false, 1, 0, 0, 12, -1, 12},
        {"all edges, no strips", {square}, all(0, 4), 1, false, 1, 0, 0, 4, -1, 4},
        {"hole, no strips", {big, hole}, all(1, 4), -0.5, false, 1, 1, 0, 27, -1, 27},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Model r;
        r.Add(c.loops);
        r.Offset(c.picks, c.d, c.strips);
        const FOSur<double>& f = *r.Rec(0);
        EXPECT_EQ(f.oloopSurIntr.count, c.outlines);
        EXPECT_EQ(f.oloopHoleIntr.count, c.holes);
        ASSERT_EQ(f.surOutBaseEdg.Count(), c.strip);
        EXPECT_EQ(r.out.Count(), c.outlines + c.strip);
        if (c.inner >= 0) {
            EXPECT_NEAR(Area(*r.out[f.surOut[0].elem]), c.inner, 1e-9);
        }
        if (c.ringLoops >= 0) {
            EXPECT_EQ(r.out[f.surOutBaseEdg[0]]->IhCount(), c.ringLoops);
        }
        EXPECT_NEAR(TotalArea(r.out), c.total, 1e-9);
        ExpectClosedLoops(r.out);
    }
}

TEST(FOSurFaces, QuadsAndTrianglesAreCutBackLikeFlatSurfaces) {
    struct Case {
        std::vector<V> corners;
        int type;
        double d, inner, total;
    };
    const Case cases[] = {
        {Square(0, 4), e_ElemType_Quad, 1, 12, 16},
        {{V(0, 0, 0), V(4, 0, 0), V(0, 4, 0)}, e_ElemType_Triangle, 0.5, 3.5 * 3.5 / 2, 8},
    };
    for (const Case& c : cases) {
        Model r;
        ASSERT_EQ(r.AddFace(c.corners)->Type(), c.type);
        r.Offset({EdgTopo{0, 0, 0}}, c.d);
        const FOSur<double>* f = r.Rec(0);
        ASSERT_NE(f, nullptr) << c.type;
        ASSERT_EQ(f->surOut.Count(), 1) << c.type;
        ASSERT_EQ(f->surOutBaseEdg.Count(), 1) << c.type;
        EXPECT_NEAR(Area(*r.out[f->surOut[0].elem]), c.inner, 1e-9) << c.type;
        EXPECT_NEAR(TotalArea(r.out), c.total, 1e-9) << c.type;
        ExpectClosedLoops(r.out);
    }
}

TEST(FOSurShared, ANeighbourTakesTheNewPointOnTheEdgeTheyShare) {
    // Two unit cells side by side; the bottom of the left one is offset.
    // Its new point on the shared edge x = 1 becomes a cut there, so the
    // right cell (touched as a neighbour, not offset) is rebuilt with that
    // edge in two pieces through the same point.
    Model r;
    const int p = AddPnts(r.m.pnts, {V(0, 0, 0), V(1, 0, 0), V(2, 0, 0), V(0, 1, 0), V(1, 1, 0), V(2, 1, 0)});
    r.AddIdx({p, p + 1, p + 4, p + 3});
    r.AddIdx({p + 1, p + 2, p + 5, p + 4});
    r.Offset({EdgTopo{0, 0, 0}}, 0.25);
    ASSERT_NE(r.Rec(1), nullptr);
    const FOSur<double>& left = *r.Rec(0);
    const FOSur<double>& right = *r.Rec(1);
    ASSERT_EQ(left.surOut.Count(), 1);
    ASSERT_EQ(left.surOutBaseEdg.Count(), 1);
    ASSERT_EQ(right.surOut.Count(), 1);
    EXPECT_EQ(right.surOutBaseEdg.Count(), 0);
    const Element<double>& in = *r.out[left.surOut[0].elem];
    const Element<double>& next = *r.out[right.surOut[0].elem];
    EXPECT_NEAR(Area(in), 0.75, 1e-12);
    EXPECT_NEAR(Area(*r.out[left.surOutBaseEdg[0]]), 0.25, 1e-12);
    EXPECT_NEAR(Area(next), 1, 1e-12);
    EXPECT_EQ(next.EdgCount(0), 5);
    // The new point at (1, 0.25) is one point on both sides.
    auto at = [](const Element<double>& e, const V& pos) {
        for (const Ref& q : Refs(e))
            if (q.pos.Dist(pos) < 1e-9)
                return q;
        return Ref{};
    };
    const Ref a = at(in, V(1, 0.25, 0)), b = at(next, V(1, 0.25, 0));
    EXPECT_EQ(a.state, int(e_PRefState_NewPnt));
    EXPECT_GE(a.pnt, 0);
    EXPECT_EQ(b.pnt, a.pnt);
    EXPECT_EQ(b.state, a.state);
    EXPECT_NEAR(TotalArea(r.out), 2, 1e-12);
    ExpectClosedLoops(r.out);
}

TEST(FOSurChunks, RunsOfPiecesBetweenEmptySlots) {
    struct Case {
        const char* present;  // '1' a piece, '0' an empty slot
        std::vector<std::pair<int, int>> want;
    };
    const Case cases[] = {
        {"", {}},
        {"0000", {}},
        {"1111", {{0, 4}}},
        {"1101", {{3, 3}}},
        {"1010", {{2, 1}, {0, 1}}},
        {"0110", {{1, 2}}},
        {"0111", {{1, 3}}},
    };
    for (const Case& c : cases) {
        Container<BaseSeg<double>> segs;
        for (const char* p = c.present; *p; ++p)
            segs.Add(*p == '1' ? new LineSegment<double>(V(0, 0, 0), V(1, 0, 0)) : nullptr, 4);
        DynamicArray<Interval> out;
        FOSur<double>::CalcChunksOfSegBuff(out, segs);
        ASSERT_EQ(out.Count(), int(c.want.size())) << c.present;
        for (int i = 0; i < out.Count(); ++i) {
            EXPECT_EQ(out[i].start, c.want[i].first) << c.present;
            EXPECT_EQ(out[i].count, c.want[i].second) << c.present;
        }
    }
}

TEST(FOSurChunks, ChainPiecesFromAStartPointToAnEndPoint) {
    // Four pieces round a square over new points 10 to 13.
    Container<BaseSeg<double>> chain;
    for (int i = 0; i < 4; ++i) {
        auto* l = new LineSegment<double>(V(i, 0, 0), V(i + 1, 0, 0));
        l->PM(0).pnt = 10 + i;
        l->PM(0).state = e_PRefState_NewPnt;
        l->PM(1).pnt = 10 + (i + 1) % 4;
        l->PM(1).state = e_PRefState_NewPnt;
        chain.Add(l, 4);
    }
    struct Case {
        int s, sState, e, eState;
        bool found;
        std::vector<int> want;
    };
    const Case cases[] = {
        {12, 3, 11, 3, true, {2, 3, 0}}, {10, 3, 10, 3, true, {0, 1, 2, 3}},
        {11, 3, 12, 3, true, {1}},       {12, 0, 11, 3, false, {}},  // same index, not made here
        {12, 3, 99, 3, false, {}},       {-1, 3, 11, 3, false, {}},
    };
    for (const Case& c : cases) {
        // Start and end references read from a scratch line.
        LineSegment<double> probe(V(0, 0, 0), V(1, 0, 0));
        probe.PM(0).pnt = c.s;
        probe.PM(0).state = c.sState;
        probe.PM(1).pnt = c.e;
        probe.PM(1).state = c.eState;
        DynamicArray<int> out;
        EXPECT_EQ(FOSur<double>::CalcOloopsOutChunk(out, chain, probe.PC(0), probe.PC(1)), c.found) << c.s;
        ASSERT_EQ(out.Count(), int(c.want.size())) << c.s;
        for (int i = 0; i < out.Count(); ++i)
            EXPECT_EQ(out[i], c.want[i]);
    }
    Container<BaseSeg<double>> empty;
    DynamicArray<int> out;
    EXPECT_FALSE(FOSur<double>::CalcOloopsOutChunk(out, empty, chain[0]->PC(0), chain[0]->PC(1)));
}

TEST(FOSurRound, RailsAlongTheOffsetAndLinesLeavingTheEdge) {
    Model r;
    FSur* src = r.Add({Square(0, 4)});
    r.Offset({EdgTopo{0, 0, 0}}, 1);
    const FOSur<double>& f = *r.Rec(0);
    const int own = src->Orient(), other = FSur::InvOrient(own);
    // The rail of the offset edge: the inner surface's edge at y = 1, read
    // along the edge in the caller's direction.
    for (int o : {own, other}) {
        Container<BaseSeg<double>> segs;
        DynamicArray<EdgRail> rails;
        ASSERT_TRUE(f.CalcRailSeg(segs, rails, r.out, SurfEtp{0, 0, 0, o}));
        ASSERT_EQ(segs.Count(), 1);
        ASSERT_EQ(rails.Count(), 1);
        const V a = segs[0]->PC(0).CalcCp(), b = segs[0]->PC(segs[0]->Count() - 1).CalcCp();
        EXPECT_NEAR(a.y, 1, 1e-12);
        EXPECT_NEAR(b.y, 1, 1e-12);
        EXPECT_NEAR(std::abs(b.x - a.x), 4, 1e-12);
        EXPECT_EQ(rails[0].segI, 0);
        EXPECT_EQ(rails[0].etp.elem, f.surOut[0].elem);
        EXPECT_EQ(rails[0].etp.orient, o);
        EXPECT_EQ(rails[0].elemType, int(e_ElemType_FlatSurface));
        EXPECT_EQ(rails[0].onFlat, 1);
        // The source runs edge 0 from x = 0 to x = 4; the other orientation
        // reads it backwards.
        EXPECT_EQ(b.x > a.x, o == own);
    }
    // An edge that was not offset has no rail, but its loop has a surface.
    Container<BaseSeg<double>> segs;
    DynamicArray<EdgRail> rails;
    EXPECT_TRUE(f.CalcRailSeg(segs, rails, r.out, SurfEtp{0, 0, 1, own}));
    EXPECT_EQ(segs.Count(), 0);
    // A loop without an output surface answers false.
    EXPECT_FALSE(f.CalcRailSeg(segs, rails, r.out, SurfEtp{0, 1, 0, own}));

    // Lines leaving edge 0 in the plane, one per control point, as long as
    // the box diagonal, perpendicular to the edge; right runs them back.
    const BaseSeg<double>& e0 = *src->SegAt(0, 0);
    Container<BaseSeg<double>> left, right;
    const Interval li = f.CalcREdgIsoSegLeft(left, SurfEtp{0, 0, 0, own}, e0);
    const Interval ri = f.CalcREdgIsoSegRight(right, SurfEtp{0, 0, 0, own}, e0);
    EXPECT_EQ(li.start, 0);
    ASSERT_EQ(li.count, 2);
    ASSERT_EQ(ri.count, 2);
    for (int k = 0; k < 2; ++k) {
        const V a = left[k]->PC(0).CalcCp(), b = left[k]->PC(1).CalcCp();
        EXPECT_NEAR(a.y, 0, 1e-12);
        EXPECT_NEAR(a.x, k == 0 ? 0 : 4, 1e-12);
        EXPECT_NEAR(a.Dist(b), std::sqrt(32.0), 1e-9);
        EXPECT_NEAR(b.x, a.x, 1e-9);
        EXPECT_NEAR(b.z, 0, 1e-12);
        EXPECT_LT(right[k]->PC(0).CalcCp().Dist(b), 1e-12);
        EXPECT_LT(right[k]->PC(1).CalcCp().Dist(a), 1e-12);
    }
    // The other orientation reads the edge from its end and turns the
    // lines to the other side.
    Container<BaseSeg<double>> back;
    ASSERT_EQ(f.CalcREdgIsoSegLeft(back, SurfEtp{0, 0, 0, other}, e0).count, 2);
    EXPECT_NEAR(back[0]->PC(0).CalcCp().x, 4, 1e-12);
    // The other orientation reads the edge from its end; tangent and cross
    // order both turn, so the lines still go into the surface.
    const double dy0 = left[0]->PC(1).CalcCp().y, dy1 = back[0]->PC(1).CalcCp().y;
    EXPECT_NEAR(dy0, std::sqrt(32.0), 1e-9);
    EXPECT_NEAR(dy1, dy0, 1e-9);
    // An edge the source does not have.
    const Interval none = f.CalcREdgIsoSegLeft(back, SurfEtp{0, 3, 0, own}, e0);
    EXPECT_EQ(none.start, -1);
    EXPECT_EQ(none.count, 0);
}

TEST(FOSurRound, OutputNormalsAlignWithTheSource) {
    Model r;
    FSur* src = r.Add({Square(0, 4)});
    r.Offset({EdgTopo{0, 0, 0}, EdgTopo{0, 0, 1}}, 1);
    ASSERT_EQ(r.out.Count(), 2);
    V n;
    ASSERT_TRUE(src->CalcSurfNorm(n));
    for (Element<double>* e : r.out)
        dynamic_cast<Surface<double>&>(*e).FlipNorm();
    r.Rec(0)->AlignSurfOut(r.out);
    for (Element<double>* e : r.out) {
        V m;
        ASSERT_TRUE(dynamic_cast<Surface<double>&>(*e).CalcSurfNorm(m));
        EXPECT_GT(m.Dot(n), 0.999);
    }
}

// Distance from p to the line through a and b in the plane.
double LineDist(const V& p, const V& a, const V& b) {
    const V u = b - a;
    return std::abs(u.x * (p.y - a.y) - u.y * (p.x - a.x)) / std::hypot(u.x, u.y);
}

TEST(FOSurRandom, ConvexSurfacesKeepTheirAreaAndTheOffsetDistance) {
    std::mt19937 rng(33);
    std::uniform_real_distribution<double> U(0, 1);
    for (int iter = 0; iter < 40; ++iter) {
        // A convex polygon: corners on a circle, gaps at least 0.5 rad.
        const int n = 3 + int(U(rng) * 6);
        std::vector<double> ang;
        double a = U(rng) * 6.28;
        for (int i = 0; i < n; ++i) {
            ang.push_back(a);
            a += 0.5 + U(rng) * (2 * M_PI - 0.5 * n) / n;
        }
        const V c(U(rng) * 10 - 5, U(rng) * 10 - 5, 0);
        const double R = 3 + U(rng) * 3;
        std::vector<V> pts;
        for (double t : ang)
            pts.push_back(c + V(R * std::cos(t), R * std::sin(t), 0));
        std::vector<EdgTopo> picks;
        std::vector<int> picked;
        for (int k = 0; k < n; ++k)
            if (U(rng) < 0.5) {
                picks.push_back(EdgTopo{0, 0, k});
                picked.push_back(k);
            }
        if (picks.empty()) {
            picks.push_back(EdgTopo{0, 0, 0});
            picked.push_back(0);
        }
        const double d = 0.05 + U(rng) * 0.3;
        Model r;
        FSur* src = r.Add({pts});
        const double area = Area(*src);
        r.Offset(picks, d);
        SCOPED_TRACE(iter);
        const FOSur<double>& f = *r.Rec(0);
        ASSERT_EQ(f.surOut.Count(), 1);
        EXPECT_NEAR(TotalArea(r.out), area, 1e-7 * area);
        ExpectClosedLoops(r.out);
        // Every output point inside the source.
        for (const Element<double>* e : r.out)
            for (const Ref& p : Refs(*e))
                for (int k = 0; k < n; ++k) {
                    const V& A = pts[k];
                    const V& B = pts[(k + 1) % n];
                    const double cr = (B.x - A.x) * (p.pos.y - A.y) - (B.y - A.y) * (p.pos.x - A.x);
                    EXPECT_GE(cr, -1e-9);
                }
        // The inner surface keeps the offset distance from the line of
        // every picked edge (the source is convex), and its new points lie
        // exactly at it from one.
        for (const Ref& p : Refs(*r.out[f.surOut[0].elem])) {
            double least = 1e300;
            for (int k : picked)
                least = std::min(least, LineDist(p.pos, pts[k], pts[(k + 1) % n]));
            EXPECT_GE(least, d - 1e-9);
            if (p.state == e_PRefState_NewPnt) {
                EXPECT_NEAR(least, d, 1e-9);
            }
        }
    }
}

}  // namespace

}  // namespace FOSurTest
