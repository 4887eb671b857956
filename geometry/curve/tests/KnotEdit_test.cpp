#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <thread>
#include <vector>

#include "geometry/curve/segments/BSplineSegment.h"
#include "geometry/curve/KnotEdit.h"
#include "geometry/curve/segments/LineSegment.h"
#include "geometry/curve/segments/NurbsSegment.h"
#include "geometry/curve/segments/SegEval.h"
#include "geometry/curve/segments/tests/SegTestUtil.h"

namespace KnotEditTest {

namespace {

using namespace segtest::names;

// Largest distance between the curves of a and b over a's range.
double MaxDev(const Seg& a, const Seg& b, int samples = 97) {
    double d = 0;
    for (int i = 0; i <= samples; ++i) {
        const double t = a.StartT() + (a.EndT() - a.StartT()) * i / samples;
        V3 p, q;
        a.CalcPnt(p, t);
        b.CalcPnt(q, t);
        d = std::max(d, p.Dist(q));
    }
    return d;
}

const std::vector<V3> kPts6 = {V3(0, 0, 0), V3(1, 2, 0), V3(3, 3, 1), V3(5, 1, 0), V3(6, 2, 2), V3(8, 0, 0)};
const Knot kCubic6 = MakeKnot(3, {0, 0, 0, 0, 0.3, 0.6, 1, 1, 1, 1});
const std::vector<double> kW6 = {1, 2, 0.5, 1.5, 1, 3};

// A uniform periodic cubic on six true points (nine references).
BSeg* MakeClosed() {
    BSeg* s = MakeSeg<BSeg>(segtest::ClosedCubicPts(kPts6), segtest::ClosedCubicKnot());
    for (int j = 0; j < 3; ++j)
        s->PM(6 + j).pnt = s->PC(j).pnt;
    return s;
}

TEST(KnotInsert, KeepsTheCurveForBothKinds) {
    SegP kinds[] = {SegP(MakeSeg<BSeg>(kPts6, kCubic6)), SegP(MakeSeg<NSeg>(kPts6, kCubic6, kW6))};
    for (const SegP& s : kinds) {
        for (double u : {0.1, 0.3, 0.45, 0.99, 1.0}) {
            SegP c(s->Clone());
            DynamicArray<double> t;
            t.Add(u, 1);
            c->InsertKnot(t);
            ASSERT_EQ(c->Count(), 7) << u;
            ASSERT_EQ(c->Knot().Count(), 11) << u;
            EXPECT_LT(MaxDev(*s, *c), 1e-12) << u;
            // The new control points are detached; the outer ones stay.
            const int k = u >= 1 ? 5 : s->Knot().FindSpan(u);
            for (int i = 0; i < 7; ++i) {
                if (i >= k - 2 && i <= k)
                    EXPECT_EQ(c->Pnt(i), -1) << u << " " << i;
                else
                    EXPECT_EQ(c->Pnt(i), s->Pnt(i <= k - 3 ? i : i - 1)) << u << " " << i;
            }
        }
    }
    // u = U[n] goes into the last span: the knot lands before the end copies.
    SegP c(kinds[0]->Clone());
    DynamicArray<double> t;
    t.Add(1.0, 1);
    c->InsertKnot(t);
    EXPECT_EQ(c->Knot()[6], 1.0);
    EXPECT_EQ(c->Knot()[5], 0.6);
}

TEST(KnotInsert, ClosedSegmentStaysPeriodic) {
    std::unique_ptr<BSeg> s(MakeClosed());
    for (double u : {0.05, 0.5, 0.95}) {
        SegP c(s->Clone());
        DynamicArray<double> t;
        t.Add(u, 1);
        c->InsertKnot(t);
        ASSERT_EQ(c->Count(), 10);
        EXPECT_TRUE(c->closed);
        EXPECT_LT(MaxDev(*s, *c), 1e-12) << u;
        // The repeated control points follow the first ones, and the outer
        // knots continue the inner spans.
        V3 a, b;
        for (int j = 0; j < 3; ++j) {
            c->CalcCp(a, j);
            c->CalcCp(b, 7 + j);
            EXPECT_EQ(a.Dist(b), 0) << u << " " << j;
        }
        const Knot& U = c->Knot();
        const int n = U.Count() - 4;
        for (int j = 1; j <= 3; ++j) {
            EXPECT_NEAR(U[n + j] - U[n + j - 1], U[3 + j] - U[3 + j - 1], 1e-15) << u;
            EXPECT_NEAR(U[3 - j + 1] - U[3 - j], U[n - j + 1] - U[n - j], 1e-15) << u;
        }
    }
}

// Three true points: the new control points reach both the first and the
// repeated last ones; the knot goes in up to full multiplicity.
TEST(KnotInsert, ShortClosedSegment) {
    std::unique_ptr<BSeg> s(
        MakeSeg<BSeg>({V3(0, 0, 0), V3(4, 0, 0), V3(2, 3, 0), V3(0, 0, 0), V3(4, 0, 0), V3(2, 3, 0)},
                      MakeKnot(3, {-3, -2, -1, 0, 1, 2, 3, 4, 5, 6})));
    ASSERT_TRUE(s->closed);
    for (int reps = 1; reps <= 3; ++reps) {
        DynamicArray<double> t;
        for (int r = 0; r < reps; ++r)
            t.Add(1.5, reps);
        SegP c(s->CloneInsertKnot(t));
        ASSERT_EQ(c->Count(), 6 + reps);
        EXPECT_LT(MaxDev(*s, *c), 1e-12) << reps;
        for (int j = 0; j < 3; ++j) {
            V3 a, b;
            c->CalcCp(a, j);
            c->CalcCp(b, c->Count() - 3 + j);
            EXPECT_EQ(a.Dist(b), 0) << reps << " " << j;
        }
    }
    // Removing the inserted knot again gives the curve back.
    for (double u : {0.5, 1.5, 2.5}) {
        DynamicArray<double> t;
        t.Add(u, 1);
        SegP c(s->CloneInsertKnot(t));
        auto& b = static_cast<BSeg&>(*c);
        const double tol = 1e-9;
        EXPECT_EQ(RemoveCurvKnotFnc(b.cp, b.knot, Interval(b.knot.FindSpan(u), 1), f_RemKnot_All, &tol,
                                    static_cast<const bool*>(nullptr)),
                  1)
            << u;
        ASSERT_EQ(c->Count(), 6);
        EXPECT_LT(MaxDev(*s, *c), 1e-12) << u;
    }
}

TEST(KnotRemove, UndoesInsertion) {
    SegP kinds[] = {SegP(MakeSeg<BSeg>(kPts6, kCubic6)), SegP(MakeSeg<NSeg>(kPts6, kCubic6, kW6)),
                    SegP(MakeClosed())};
    for (const SegP& s : kinds) {
        SegP c(s->Clone());
        DynamicArray<double> t;
        t.Add(0.45, 1);
        c->InsertKnot(t);
        const int i = c->Knot().FindSpan(0.45);
        ASSERT_EQ(c->Knot()[i], 0.45);
        const double tol = 1e-9;
        auto* bs = dynamic_cast<BSeg*>(c.get());
        auto* ns = dynamic_cast<NSeg*>(c.get());
        int r = bs ? RemoveCurvKnotFnc(bs->cp, bs->knot, Interval(i, 1), f_RemKnot_All, &tol,
                                       static_cast<const bool*>(nullptr))
                   : RemoveCurvKnotFnc(ns->cp, ns->knot, Interval(i, 1), f_RemKnot_All, &tol,
                                       static_cast<const bool*>(nullptr));
        EXPECT_EQ(r, 1);
        ASSERT_EQ(c->Count(), s->Count());
        EXPECT_TRUE(c->Knot().IsEqualKnot(s->Knot()) || c->closed);
        for (int k = 0; k < s->Count(); ++k) {
            Vec4<double> a, b;
            s->CalcPw(a, k);
            c->CalcPw(b, k);
            EXPECT_NEAR(a.x, b.x, 1e-12);
            EXPECT_NEAR(a.y, b.y, 1e-12);
            EXPECT_NEAR(a.z, b.z, 1e-12);
            EXPECT_NEAR(a.w, b.w, 1e-12);
        }
        EXPECT_LT(MaxDev(*s, *c), 1e-12);
    }
}

TEST(KnotRemove, ToleranceIntervalsAndFlags) {
    std::unique_ptr<BSeg> s(MakeSeg<BSeg>(kPts6, kCubic6));
    // A knot that shapes the curve: refused within a small tolerance, made
    // without one.
    {
        std::unique_ptr<BSeg> c(static_cast<BSeg*>(s->Clone()));
        const double tol = 1e-6;
        EXPECT_EQ(RemoveCurvKnotFnc(c->cp, c->knot, Interval(4, 1), f_RemKnot_All, &tol,
                                    static_cast<const bool*>(nullptr)),
                  0);
        EXPECT_TRUE(c->IsEqual(*s));
        EXPECT_EQ(RemoveCurvKnotFnc(c->cp, c->knot, Interval(4, 1), f_RemKnot_All,
                                    static_cast<const double*>(nullptr), static_cast<const bool*>(nullptr)),
                  1);
        EXPECT_EQ(c->Count(), 5);
        EXPECT_EQ(c->knot.Count(), 9);
        EXPECT_GT(MaxDev(*s, *c), 1e-3);
    }
    // Outside the inner knots nothing happens; a reaching interval is
    // clipped.
    struct Case {
        Interval iv;
        int made;
    } cases[] = {{Interval(0, 3), 0},
                 {Interval(7, 3), 0},
                 {Interval(2, 0), 0},
                 {Interval(-4, 9), 1},
                 {Interval(5, 9), 1}};
    for (const Case& k : cases) {
        std::unique_ptr<BSeg> c(static_cast<BSeg*>(s->Clone()));
        EXPECT_EQ(RemoveCurvKnotFnc(c->cp, c->knot, k.iv, f_RemKnot_All, static_cast<const double*>(nullptr),
                                    static_cast<const bool*>(nullptr)),
                  k.made)
            << k.iv.start << " " << k.iv.count;
        EXPECT_EQ(c->Count(), 6 - k.made);
    }
    // Flags 0: only the test.
    SegP ins(s->Clone());
    DynamicArray<double> t;
    t.Add(0.45, 1);
    ins->InsertKnot(t);
    auto& b = static_cast<BSeg&>(*ins);
    SegP before(ins->Clone());
    const double tol = 1e-9;
    EXPECT_EQ(RemoveCurvKnotFnc(b.cp, b.knot, Interval(5, 1), 0, &tol, static_cast<const bool*>(nullptr)), 1);
    EXPECT_EQ(RemoveCurvKnotFnc(b.cp, b.knot, Interval(4, 1), 0, &tol, static_cast<const bool*>(nullptr)), 0);
    EXPECT_TRUE(ins->Knot().IsEqualKnot(before->Knot()));
    ASSERT_EQ(ins->Count(), before->Count());
    for (int i = 0; i < ins->Count(); ++i) {
        V3 a, q;
        ins->CalcCp(a, i);
        before->CalcCp(q, i);
        EXPECT_EQ(a.Dist(q), 0);
    }
}

// Rows of a control-point grid share one knot vector: every row but the
// last writes only its points, the last also the knots.
TEST(KnotRemove, GridRowsShareTheKnotVector) {
    std::unique_ptr<BSeg> a(MakeSeg<BSeg>(kPts6, kCubic6));
    std::unique_ptr<NSeg> b(MakeSeg<NSeg>(kPts6, kCubic6, kW6));
    DynamicArray<double> t;
    t.Add(0.45, 1);
    SegP ia(a->CloneInsertKnot(t)), ib(b->CloneInsertKnot(t));
    ObjectGrid<PntPos<double>> g;
    g.Alloc(7, 2);
    ObjectGrid<PntPw4<double>> gw;
    gw.Alloc(7, 2);
    for (int u = 0; u < 7; ++u)
        for (int v = 0; v < 2; ++v) {
            ia->CalcCp(g.rows[u][v].pos, u);
            g.rows[u][v].pos.z += v;
            ib->CalcPw(gw.rows[u][v].pw, u);
        }
    Knot U(ia->Knot()), W(ib->Knot());
    const double tol = 1e-9;
    for (int v = 0; v < 2; ++v) {
        GridMArrayU<PntPos<double>, ObjectGrid<PntPos<double>>> row(g, v);
        GridMArrayU<PntPw4<double>, ObjectGrid<PntPw4<double>>> roww(gw, v);
        const f_RemKnotFlag f = v == 1 ? f_RemKnot_All : f_RemKnot_Cp;
        EXPECT_EQ(RemoveCurvKnotFnc(row, U, Interval(5, 1), f, &tol, static_cast<const bool*>(nullptr)), 1);
        EXPECT_EQ(RemoveCurvKnotFnc(roww, W, Interval(5, 1), f, &tol, static_cast<const bool*>(nullptr)), 1);
    }
    EXPECT_TRUE(U.IsEqualKnot(kCubic6));
    EXPECT_TRUE(W.IsEqualKnot(kCubic6));
    // The grid keeps its rows; the first six are the former points.
    EXPECT_EQ(g.nu, 7);
    for (int u = 0; u < 6; ++u)
        for (int v = 0; v < 2; ++v) {
            EXPECT_LT(g.rows[u][v].pos.Dist(kPts6[u] + V3(0, 0, v)), 1e-12) << u;
            Vec4<double> q;
            b->CalcPw(q, u);
            EXPECT_NEAR(gw.rows[u][v].pw.w, q.w, 1e-12) << u;
            EXPECT_NEAR(gw.rows[u][v].pw.x, q.x, 1e-12) << u;
        }
}

// An index naming the earlier copy of a double knot removes a copy of that
// knot all the same, restoring the curve.
TEST(KnotRemove, EarlierCopyOfAMultipleKnot) {
    std::unique_ptr<BSeg> s(MakeSeg<BSeg>(kPts6, kCubic6));
    DynamicArray<double> t;
    t.Add(0.3, 1);
    SegP c(s->CloneInsertKnot(t));
    ASSERT_EQ(c->Knot()[4], 0.3);
    ASSERT_EQ(c->Knot()[5], 0.3);
    const double tol = 1e-9;
    auto& b = static_cast<BSeg&>(*c);
    EXPECT_EQ(RemoveCurvKnotFnc(b.cp, b.knot, Interval(4, 1), f_RemKnot_All, &tol,
                                static_cast<const bool*>(nullptr)),
              1);
    EXPECT_TRUE(c->Knot().IsEqualKnot(s->Knot()));
    EXPECT_LT(MaxDev(*s, *c), 1e-12);
}

TEST(KnotRemove, SegmentOperations) {
    std::unique_ptr<BSeg> s(MakeSeg<BSeg>(kPts6, kCubic6));
    // Removing knots 4 and 5 goes from the last: 0.6 first, then 0.3.
    SegP c(s->CloneRemoveKnots([] {
        DynamicArray<int> i;
        i.Add(4, 2);
        i.Add(5, 2);
        return i;
    }()));
    ASSERT_TRUE(c);
    EXPECT_TRUE(c->Knot().IsEqualKnot(MakeKnot(3, {0, 0, 0, 0, 1, 1, 1, 1})));
    EXPECT_EQ(c->Count(), 4);

    // The threshold of an inserted knot is nought; of a shaping knot not.
    SegP ins(s->Clone());
    DynamicArray<double> t;
    t.Add(0.45, 1);
    ins->InsertKnot(t);
    EXPECT_LT(ins->CalcRemoveKnotThresh(5), 1e-12);
    EXPECT_GT(ins->CalcRemoveKnotThresh(4), 1e-3);
    // An index past the vector removes nothing.
    EXPECT_EQ(ins->CalcRemoveKnotThresh(0xffffffffu), 0);

    DynamicArray<int> idx;
    s->CalcMaxRemoveKnotI(idx);
    ASSERT_EQ(idx.Count(), 2);
    EXPECT_EQ(idx[0], 4);
    EXPECT_EQ(idx[1], 5);
    LineSegment<double> l;
    l.AllocLine(V3(0, 0, 0), V3(1, 0, 0));
    l.CalcMaxRemoveKnotI(idx);
    EXPECT_EQ(idx.Count(), 2);
    EXPECT_EQ(l.CalcRemoveKnotThresh(1), std::numeric_limits<double>::max());
}

TEST(KnotInsertList, IntervalReversedAndSorted) {
    std::unique_ptr<BSeg> s(MakeSeg<BSeg>(kPts6, MakeKnot(3, {2, 2, 2, 2, 3, 4, 6, 6, 6, 6})));
    DynamicArray<double> vals;
    for (double v : {9.0, 5.5, 2.5, 4.0, 9.0})
        vals.Add(v, 5);
    DynamicArray<double> out;
    s->CalcKnotInsert(out, vals, Interval(1, 3), false);
    ASSERT_EQ(out.Count(), 3);
    EXPECT_EQ(out[0], 2.5);
    EXPECT_EQ(out[1], 4.0);
    EXPECT_EQ(out[2], 5.5);
    s->CalcKnotInsert(out, vals, Interval(1, 3), true);
    ASSERT_EQ(out.Count(), 3);
    EXPECT_EQ(out[0], 2.5);
    EXPECT_EQ(out[1], 4.0);
    EXPECT_EQ(out[2], 5.5);
    // Clipped to the values there are.
    s->CalcKnotInsert(out, vals, Interval(3, 9), false);
    EXPECT_EQ(out.Count(), 2);
}

TEST(KnotRefine, TurningAngleSteps) {
    // Straight: no turn, nothing to insert.
    std::unique_ptr<BSeg> line(MakeSeg<BSeg>({V3(0, 0, 0), V3(1, 0, 0), V3(2, 0, 0), V3(3, 0, 0)},
                                             MakeKnot(3, {0, 0, 0, 0, 1, 1, 1, 1})));
    DynamicArray<double> out;
    EXPECT_FALSE(line->CalcRefineInsert(out, 0.1));
    EXPECT_EQ(out.Count(), 0);

    // A quarter circle refined by 0.2 rad: eight pieces, each turning by
    // the same angle, none by more than the step.
    std::unique_ptr<NSeg> arc(NSeg::CreateArc(V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0)));
    EXPECT_TRUE(arc->CalcRefineInsert(out, 0.2));
    ASSERT_EQ(out.Count(), 7);
    double prev = 0;
    for (int i = 0; i < out.Count(); ++i) {
        V3 p;
        arc->CalcPnt(p, out[i]);
        const double ang = std::atan2(p.y, p.x);
        EXPECT_NEAR(ang - prev, std::numbers::pi / 16, 1e-6);
        prev = ang;
    }

    // Every control point on one stored point: false, nothing appended.
    std::unique_ptr<BSeg> dot(
        MakeSeg<BSeg>({V3(0, 0, 0), V3(1, 1, 0), V3(2, 0, 0)}, MakeKnot(2, {0, 0, 0, 1, 1, 1})));
    for (int i = 0; i < 3; ++i)
        dot->PM(i).pnt = 4;
    DynamicArray<double> none;
    EXPECT_FALSE(dot->CalcRefineInsert(none, 0.1));
    EXPECT_EQ(none.Count(), 0);
}

// The refinement's work lists belong to the calling thread: two threads
// refining at once get what one thread alone gets.
TEST(KnotRefine, ThreadsKeepTheirOwnLists) {
    std::unique_ptr<NSeg> arc(NSeg::CreateArc(V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0)));
    std::unique_ptr<BSeg> s(MakeSeg<BSeg>(kPts6, kCubic6));
    DynamicArray<double> wantArc, wantS;
    arc->CalcRefineInsert(wantArc, 0.05);
    s->CalcRefineInsert(wantS, 0.05);
    ASSERT_GT(wantArc.Count(), 10);
    ASSERT_GT(wantS.Count(), 0);
    bool same[2] = {true, true};
    auto run = [](const Seg* g, const DynamicArray<double>* want, bool* ok) {
        for (int r = 0; r < 50; ++r) {
            DynamicArray<double> out;
            g->CalcRefineInsert(out, 0.05);
            if (out.Count() != want->Count()) {
                *ok = false;
                continue;
            }
            for (int i = 0; i < out.Count(); ++i)
                *ok = *ok && out[i] == (*want)[i];
        }
    };
    std::thread a(run, arc.get(), &wantArc, &same[0]);
    std::thread b(run, s.get(), &wantS, &same[1]);
    a.join();
    b.join();
    EXPECT_TRUE(same[0]);
    EXPECT_TRUE(same[1]);
}

TEST(KnotRound, SnapsNearKnotsAndDropsEndKnots) {
    const std::vector<V3> pts = {V3(0, 0, 0), V3(1, 2, 0), V3(3, 3, 0), V3(5, 1, 0), V3(6, 0, 0)};
    Container<Seg> segs;
    segs += MakeSeg<BSeg>(pts, MakeKnot(3, {0, 0, 0, 0, 0.5, 1, 1, 1, 1}));
    segs += MakeSeg<BSeg>(pts, MakeKnot(3, {0, 0, 0, 0, 0.5 + 1e-12, 1, 1, 1, 1}));
    segs += MakeSeg<BSeg>(pts, MakeKnot(3, {0, 0, 0, 0, 1e-12, 1, 1, 1, 1}));
    KnotsRound<double, Seg>::RoundSegments(segs, true, 1e-10);
    EXPECT_NEAR(segs[0]->Knot()[4], 0.5 + 5e-13, 1e-16);
    EXPECT_EQ(segs[1]->Knot()[4], segs[0]->Knot()[4]);
    // Snapped onto the start and removed: a plain Bezier cubic that keeps
    // its first point with its reference.
    EXPECT_TRUE(segs[2]->Knot().IsEqualKnot(MakeKnot(3, {0, 0, 0, 0, 1, 1, 1, 1})));
    ASSERT_EQ(segs[2]->Count(), 4);
    EXPECT_EQ(segs[2]->Pnt(0), 10);
    EXPECT_EQ(segs[2]->Pnt(3), 14);
    EXPECT_FALSE(segs[2]->IsNaN());
}

}  // namespace

namespace {

// Knots added by insertion all come out again, recorded for the edge from
// the highest index down; a knot the curve needs stays, unrecorded.
TEST(MinimizeKnot, RemovesRedundantKnotsHighestFirst) {
    SegP s(MakeSeg<BSeg>({V3(0, 0, 0), V3(1, 2, 0), V3(3, 2, 1), V3(4, 0, 0)},
                         MakeKnot(3, {0, 0, 0, 0, 1, 1, 1, 1})));
    DynamicArray<double> add;
    add.Add(0.3, 2);
    add.Add(0.6, 2);
    s->InsertKnot(add);
    ASSERT_EQ(s->Count(), 6);
    const EdgTopo edge{2, 0, 5};
    DynamicArray<KnotTopo> out;
    SegP c(s->CloneMinimizeKnot(1e-9, &out, &edge));
    ASSERT_TRUE(c);
    EXPECT_EQ(c->Count(), 4);
    EXPECT_EQ(c->Knot().Count(), 8);
    EXPECT_LT(MaxDev(*s, *c), 1e-9);
    ASSERT_EQ(out.Count(), 2);
    EXPECT_EQ(out[0].etp, edge);
    EXPECT_EQ(out[0].axis, -1);
    EXPECT_EQ(out[0].knot, 5);
    EXPECT_EQ(out[0].t, 0.6);
    EXPECT_EQ(out[1].knot, 4);
    EXPECT_EQ(out[1].t, 0.3);
    EXPECT_EQ(s->Count(), 6);  // the source keeps its knots

    SegP needed(MakeSeg<BSeg>(kPts6, MakeKnot(3, {0, 0, 0, 0, 0.4, 0.7, 1, 1, 1, 1})));
    out.Reset();
    SegP kept(needed->CloneMinimizeKnot(1e-6, &out, &edge));
    EXPECT_EQ(kept->Count(), 6);
    EXPECT_EQ(out.Count(), 0);

    // Without an edge nothing is recorded, the knots still go.
    SegP quiet(s->CloneMinimizeKnot(1e-9, &out, nullptr));
    EXPECT_EQ(quiet->Count(), 4);
    EXPECT_EQ(out.Count(), 0);

    LineSegment<double> l;
    l.AllocLine(V3(0, 0, 0), V3(1, 0, 0));
    SegP lc(l.CloneMinimizeKnot(1e-9, &out, &edge));
    ASSERT_TRUE(lc);
    EXPECT_TRUE(lc->IsLSEG());
}

}  // namespace

}  // namespace KnotEditTest
