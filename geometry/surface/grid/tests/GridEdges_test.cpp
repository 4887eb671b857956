#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <vector>

#include "geometry/surface/grid/GridSurface.h"
#include "geometry/surface/grid/tests/TestNet.h"
#include "view/ESurPick.h"

namespace GridEdgesTest {

namespace {

using Net = std::unique_ptr<TestNet>;
using SegP = std::unique_ptr<BaseSeg<double>>;
using Walk = bool (TestNet::*)(PntTopo&) const;

// Every position a walk reports from its start until it answers false,
// the start included; the record must then be back at end.
std::vector<PntTopo> Collect(const TestNet& s, Walk step, PntTopo start, PntTopo* end = nullptr) {
    std::vector<PntTopo> out{start};
    PntTopo p = start;
    while ((s.*step)(p) && out.size() < 1000)
        out.push_back(p);
    if (end)
        *end = p;
    return out;
}

PntTopo At(const TestNet& s, int edge, int pnt) {
    PntTopo p;
    s.CalcPT(p, 0, 0, edge, pnt);
    return p;
}

// (u, v) of every record, in order.
std::vector<std::pair<int, int>> Places(const std::vector<PntTopo>& w) {
    std::vector<std::pair<int, int>> out;
    for (const PntTopo& p : w)
        out.emplace_back(p.u, p.v);
    return out;
}

std::vector<int> SegPnts(const BaseSeg<double>& s) {
    std::vector<int> out;
    for (int i = 0; i < s.Count(); ++i)
        out.push_back(s.PC(i).PntI());
    return out;
}

std::vector<double> KnotVals(const BKnot<double>& k) {
    return std::vector<double>(k.data, k.data + k.count);
}

}  // namespace

TEST(GridEdges, FourByThreeNetWalksFourteenEdgeAndTenLoopPoints) {
    Points<double> t;
    Net s(MakeFlatNet(t, 4, 3, 3, 2));
    PntTopo end;
    const auto fwd = Collect(*s, &TestNet::IterElemEdgPnt, At(*s, 0, 0), &end);
    ASSERT_EQ(fwd.size(), 14u);
    EXPECT_EQ(end, At(*s, 0, 0));
    // Edge after edge, each point where the edge numbering puts it.
    const int counts[4] = {4, 3, 4, 3};
    size_t k = 0;
    for (int e = 0; e < 4; ++e)
        for (int i = 0; i < counts[e]; ++i, ++k)
            EXPECT_EQ(fwd[k], At(*s, e, i)) << e << " " << i;

    const auto loop = Collect(*s, &TestNet::IterElemLpEdgPnt, At(*s, 0, 0), &end);
    ASSERT_EQ(loop.size(), 10u);
    EXPECT_EQ(end, At(*s, 0, 0));
    std::map<std::pair<int, int>, int> seen;
    for (auto uv : Places(loop))
        ++seen[uv];
    EXPECT_EQ(seen.size(), 10u);  // every boundary control point, each corner once
    for (auto c : {std::pair{0, 0}, std::pair{3, 0}, std::pair{3, 2}, std::pair{0, 2}})
        EXPECT_EQ(seen[c], 1);

    // Backwards from the last point of edge 3: the forward walk reversed.
    const auto rev = Collect(*s, &TestNet::IterElemEdgPntRev, At(*s, 3, 2), &end);
    ASSERT_EQ(rev.size(), 14u);
    EXPECT_EQ(end, At(*s, 3, 2));
    for (size_t i = 0; i < rev.size(); ++i)
        EXPECT_EQ(rev[i], fwd[fwd.size() - 1 - i]);
    // From point 0 of edge 0 the backward walk wraps at once.
    PntTopo p = At(*s, 0, 0);
    EXPECT_FALSE(s->IterElemEdgPntRev(p));
    EXPECT_EQ(p, At(*s, 3, 2));
}

// One row per kind of net: edge kinds and what the walks report.
TEST(GridEdges, OpenAndClosedNetsTable) {
    struct Row {
        int nu, nv, pu, pv;
        bool cu, cv;
        bool inner[4], closed[4];
        int all, distinct, loop;
    };
    const Row rows[] = {
        {4, 3, 3, 2, false, false, {0, 0, 0, 0}, {0, 0, 0, 0}, 14, 14, 10},
        {2, 2, 1, 1, false, false, {0, 0, 0, 0}, {0, 0, 0, 0}, 8, 8, 4},
        {7, 4, 3, 3, true, false, {0, 1, 0, 1}, {1, 0, 1, 0}, 14, 8, 8},
        {3, 6, 2, 2, false, true, {1, 0, 1, 0}, {0, 1, 0, 1}, 12, 8, 8},
        {5, 7, 2, 3, false, true, {1, 0, 1, 0}, {0, 1, 0, 1}, 14, 8, 8},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.nu << "x" << r.nv << " closed " << r.cu << r.cv);
        Points<double> t;
        Net s(MakeFlatNet(t, r.nu, r.nv, r.pu, r.pv, r.cu, r.cv));
        ASSERT_EQ(s->IsClosedU(), r.cu);
        ASSERT_EQ(s->IsClosedV(), r.cv);
        int first = -1;
        for (int e = 0; e < 4; ++e) {
            const EdgTopo et{0, 0, e};
            EXPECT_EQ(s->IsEdgInner(e), r.inner[e]) << e;
            EXPECT_EQ(s->IsEdgInner(et), r.inner[e]) << e;
            EXPECT_EQ(s->IsEdgOuter(e), !r.inner[e]) << e;
            EXPECT_EQ(s->IsEdgOuterNotSing(e), !r.inner[e]) << e;
            EXPECT_EQ(s->IsEdgClosed(et), r.closed[e]) << e;
            EXPECT_EQ(s->IsEdgClosed(e_AcwEdg4(e)), r.closed[e]) << e;
            EXPECT_EQ(s->IsEdgNone(et), r.inner[e]) << e;
            EXPECT_TRUE(s->IsEdgKnot(et));
            EXPECT_EQ(s->EdgPntCount(et), (e & 1) ? r.nv : r.nu);
            EXPECT_EQ(s->EdgPntTpCount(et), (e & 1) ? s->TpCountV() : s->TpCountU());
            EXPECT_EQ(s->EdgDegree(et), (e & 1) ? r.pv : r.pu);
            const Vec2<int> c = s->CalcGridCountUV(et);
            EXPECT_EQ(c.x, (e & 1) ? r.nv : r.nu);
            EXPECT_EQ(c.y, (e & 1) ? r.nu : r.nv);
            if (first < 0 && !r.inner[e])
                first = e;
        }
        ASSERT_GE(first, 0);
        EXPECT_EQ(Collect(*s, &TestNet::IterElemEdgPnt, At(*s, first, 0)).size(), size_t(r.all));
        EXPECT_EQ(Collect(*s, &TestNet::IterElemTpEdgPnt, At(*s, first, 0)).size(), size_t(r.distinct));
        EXPECT_EQ(Collect(*s, &TestNet::IterElemLpEdgPnt, At(*s, first, 0)).size(), size_t(r.loop));
    }
}

TEST(GridEdges, ClosedNetPassesItsSeamOverBothWays) {
    Points<double> t;
    Net s(MakeFlatNet(t, 7, 4, 3, 3, true, false));
    const auto fwd = Collect(*s, &TestNet::IterElemEdgPnt, At(*s, 0, 0));
    // Edge 0 point 6 is followed by edge 2 point 0: edge 1 is not reported.
    ASSERT_EQ(fwd.size(), 14u);
    EXPECT_EQ(fwd[7], At(*s, 2, 0));
    for (const PntTopo& p : fwd)
        EXPECT_TRUE(p.edge == 0 || p.edge == 2);
    // Backwards from edge 2 point 0: the seam is passed over to edge 0's last point.
    PntTopo p = At(*s, 2, 0);
    EXPECT_TRUE(s->IterElemEdgPntRev(p));
    EXPECT_EQ(p, At(*s, 0, 6));
    // A backward walk from the last reported point never repeats one.
    const auto rev = Collect(*s, &TestNet::IterElemEdgPntRev, At(*s, 2, 6));
    std::map<std::pair<int, int>, int> seen;
    for (const PntTopo& q : rev) {
        EXPECT_TRUE(q.edge == 0 || q.edge == 2);
        EXPECT_EQ((++seen[{q.edge, q.pnt}]), 1);
    }
    EXPECT_EQ(rev.size(), 14u);
    // The loop counts the distinct points of each closed edge.
    const auto loop = Collect(*s, &TestNet::IterElemLpEdgPnt, At(*s, 0, 0));
    ASSERT_EQ(loop.size(), 8u);
    EXPECT_EQ(loop[4], At(*s, 2, 0));
}

TEST(GridEdges, OneEdgeWalks) {
    Points<double> t;
    Net s(MakeFlatNet(t, 7, 4, 3, 3, true, false));
    PntTopo p = At(*s, 0, 0);
    EXPECT_FALSE(s->IterEdgPntRev(p));
    EXPECT_EQ(p, At(*s, 0, 6));
    EXPECT_TRUE(s->IterEdgPntRev(p));
    EXPECT_EQ(p, At(*s, 0, 5));
    EXPECT_EQ(Collect(*s, &TestNet::IterEdgPnt, At(*s, 0, 0)).size(), 7u);
    EXPECT_EQ(Collect(*s, &TestNet::IterTpEdgPnt, At(*s, 0, 0)).size(), 4u);
    EXPECT_EQ(Collect(*s, &TestNet::IterEdgPnt, At(*s, 1, 0)).size(), 4u);
    // A walk on edge -3 is a walk on edge 1.
    const auto w = Collect(*s, &TestNet::IterEdgPnt, At(*s, -3, 0));
    ASSERT_EQ(w.size(), 4u);
    EXPECT_EQ(w[2].u, 6);
    EXPECT_EQ(w[2].v, 2);
}

TEST(GridEdges, EdgeWalksVisitTheFourEdges) {
    Points<double> t;
    Net s(MakeFlatNet(t, 4, 3, 3, 2));
    using EWalk = bool (TestNet::*)(EdgTopo&) const;
    for (EWalk w : {EWalk(&TestNet::IterElemEdgFwd), EWalk(&TestNet::IterEdgAcw)}) {
        EdgTopo e{0, 0, 0};
        std::vector<int> seen{0};
        while ((s.get()->*w)(e))
            seen.push_back(e.edge);
        EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3}));
        EXPECT_EQ(e.edge, 0);
    }
    EdgTopo e{0, 0, 3};
    std::vector<int> seen{3};
    while (s->IterElemEdgRev(e))
        seen.push_back(e.edge);
    EXPECT_EQ(seen, (std::vector<int>{3, 2, 1, 0}));
    EXPECT_EQ(e.edge, 3);
}

TEST(GridEdges, CoordinatesAndParameters) {
    Points<double> t;
    Net s(MakeFlatNet(t, 7, 4, 3, 3, true, false));
    // Knots of U over [0, 2], V over [1, 3]: every edge mapping shows.
    s->KnotUM().ScaleParamRange(0.0, 2.0, true);
    s->KnotVM().ScaleParamRange(1.0, 3.0, false);
    const double U0 = s->knotU.StartT(), U1 = s->knotU.EndT(), V0 = s->knotV.StartT(), V1 = s->knotV.EndT();
    ASSERT_LT(U0, U1);
    ASSERT_LT(V0, V1);
    struct Case {
        int edge;
        double t, u, v;
    };
    const double tm = 0.5 * (V0 + V1) + 0.25;
    const Case cases[] = {
        {0, 0.75, 0.75, V0},         {1, tm, U1, tm}, {2, U0, U1, V1}, {2, 0.5, U1 - (0.5 - U0), V1},
        {3, tm, U0, V1 - (tm - V0)},
    };
    for (const Case& c : cases) {
        double u = -7, v = -7;
        s->CalcEdgTtUV(u, v, c.edge, c.t);
        EXPECT_DOUBLE_EQ(u, c.u) << c.edge;
        EXPECT_DOUBLE_EQ(v, c.v) << c.edge;
    }
    for (int bad : {-1, 4}) {
        double u = -7, v = -8;
        s->CalcEdgTtUV(u, v, bad, 0.5);
        EXPECT_EQ(u, -7);
        EXPECT_EQ(v, -8);
    }
    EXPECT_TRUE(s->CalcEdgRangeT(EdgTopo{0, 0, 2}) == Range<double>(U0, U1));
    EXPECT_TRUE(s->CalcEdgRangeT(EdgTopo{0, 0, -1}) == Range<double>(V0, V1));

    const PntTopo g = s->CalcGridPT(EdgTopo{5, 0, 1}, 2, 0);
    EXPECT_EQ(g, (PntTopo{5, 0, 0, 0, s->CountU() - 1, 2, -1}));
    EXPECT_EQ(s->CalcGridPT(EdgTopo{5, 0, 3}, 1, 2), (PntTopo{5, 0, 0, 0, 2, 2, -1}));
    EXPECT_EQ(s->CalcGridPT(EdgTopo{5, 0, -5}, 1, 2), (PntTopo{5, 0, 0, 0, 0, 0, -1}));

    PntTopo p;
    s->CalcPT(p, 1, 0, -1, 1);
    EXPECT_EQ(p.edge, -1);
    EXPECT_EQ(p.u, 0);
    EXPECT_EQ(p.v, 2);  // edge 3, point 1

    // Closed in U: the rows v = 0 and v = last lie on edges along U only when U is open.
    PntTopo q;
    q.u = 2;
    q.v = 0;
    EXPECT_FALSE(s->IsEdgU(q));
    q.u = 0;
    q.v = 1;
    EXPECT_TRUE(s->IsEdgV(q));
    Net o(MakeFlatNet(t, 4, 3, 3, 2));
    q.u = 2;
    q.v = 0;
    EXPECT_TRUE(o->IsEdgU(q));
    EXPECT_FALSE(o->IsEdgV(q));
    q.u = 3;
    q.v = 1;
    EXPECT_TRUE(o->IsEdgV(q));
    EXPECT_FALSE(o->IsEdgU(q));

    EXPECT_FALSE(s->IsEdgOuter(-1));
    EXPECT_FALSE(s->IsEdgOuter(4));
    EXPECT_TRUE(s->IsClosedAxis(0));
    EXPECT_FALSE(s->IsClosedAxis(1));
}

TEST(GridEdges, LockedAndCollapsedEdges) {
    Points<double> t;
    Net s(MakeFlatNet(t, 4, 3, 3, 2));
    for (int e = 0; e < 4; ++e)
        EXPECT_FALSE(s->IsEdgClosedLocked(EdgTopo{0, 0, e})) << e;
    // Edge 0's two ends on one stored point: an open edge locked shut.
    s->NetM()[3][0] = s->net[0][0];
    EXPECT_TRUE(s->IsEdgClosedLocked(EdgTopo{0, 0, 0}));
    EXPECT_FALSE(s->IsEdgClosedLocked(EdgTopo{0, 0, 2}));

    // Edge 3 merged onto its first point: a pole, no edge of its own.
    Net m(MakeFlatNet(t, 4, 3, 3, 2));
    const PntPw4<double> pole = m->net[0][2];
    EXPECT_TRUE(m->IsEdgOuterNotSing(3));  // fills the edge cache
    m->MergeEdgP(e_AcwEdg4(3), pole);
    for (int v = 0; v < 3; ++v) {
        EXPECT_EQ(m->net[0][v].PntI(), pole.PntI());
        EXPECT_TRUE(m->net[0][v].CalcCp() == pole.CalcCp());
    }
    EXPECT_TRUE(m->IsEdgNone(EdgTopo{0, 0, 3}));
    EXPECT_TRUE(m->IsEdgOuter(3));
    EXPECT_FALSE(m->IsEdgOuterNotSing(3));  // the merge dropped the stale cache
    EXPECT_TRUE(m->IsEdgOuterNotSing(1));
    EXPECT_FALSE(m->IsEdgNone(EdgTopo{0, 0, 1}));
    // The clone for deleted edges is the whole surface.
    Points<double> t2;
    std::unique_ptr<Element<double>> c(m->CloneDelEdg(t2, DynamicArray<bool>(), nullptr));
    ASSERT_TRUE(c);
    EXPECT_EQ(c->points, &t2);
    EXPECT_EQ(c->CalcPRefCount(), 12);
}

TEST(GridEdges, EdgeSegmentsFollowTheEdges) {
    Points<double> t;
    Net s(MakeFlatNet(t, 4, 3, 3, 2));
    SegP e2(s->CalcGridEdg(e_AcwEdg4(2)));
    ASSERT_TRUE(e2);
    EXPECT_EQ(e2->PC(0).PntI(), s->net[3][2].PntI());
    EXPECT_EQ(e2->PC(3).PntI(), s->net[0][2].PntI());
    BKnot<double> mirror = s->knotU;
    mirror.Reverse();
    EXPECT_EQ(KnotVals(e2->Knot()), KnotVals(mirror));
    EXPECT_EQ(e2->id, 2);
    EXPECT_EQ(e2->flags, 2u);

    SegP same(s->CalcSEtpSeg(SurfEtp{0, 0, 2, 1}));
    SegP back(s->CalcSEtpSeg(SurfEtp{0, 0, -2, 0}));
    ASSERT_TRUE(same && back);
    EXPECT_EQ(SegPnts(*same), SegPnts(*e2));
    std::vector<int> r = SegPnts(*e2);
    std::reverse(r.begin(), r.end());
    EXPECT_EQ(SegPnts(*back), r);

    // Unit weights give B-splines; a weight of 2 on edge 1 makes it rational alone.
    for (int e = 0; e < 4; ++e) {
        SegP g(s->CalcGridEdg(e_AcwEdg4(e)));
        ASSERT_TRUE(g);
        EXPECT_EQ(g->SegType(), e_SegType_BSpline) << e;
    }
    s->NetM()[3][1].ChangeWeight(2.0);
    for (int e = 0; e < 4; ++e) {
        SegP g(s->CalcGridEdg(e_AcwEdg4(e)));
        EXPECT_EQ(g->SegType(), e == 1 ? e_SegType_Nurbs : e_SegType_BSpline) << e;
    }
    EXPECT_FALSE(s->CalcGridEdg(e_AcwEdg4(4)));
    EXPECT_FALSE(s->CalcGridEdg(e_AcwEdg4(-1)));

    // Control rows and columns carry their index and kind.
    SegP row(s->CalcCpSegU(1)), col(s->CalcCpSegV(2));
    ASSERT_TRUE(row && col);
    EXPECT_EQ(row->Count(), 4);
    EXPECT_EQ(row->id, 1);
    EXPECT_EQ(row->flags, 4u);
    EXPECT_EQ(row->PC(2).PntI(), s->net[2][1].PntI());
    EXPECT_EQ(col->Count(), 3);
    EXPECT_EQ(col->id, 2);
    EXPECT_EQ(col->flags, 8u);
    EXPECT_EQ(col->PC(1).PntI(), s->net[2][1].PntI());
    EXPECT_EQ(KnotVals(col->Knot()), KnotVals(s->knotV));
    EXPECT_FALSE(s->CalcCpSegU(3));
    EXPECT_FALSE(s->CalcCpSegV(-1));

    // A knot vector that does not fit the net gives no segment.
    s->KnotVM().ReAlloc(s->knotV.count - 1);
    EXPECT_FALSE(s->CalcGridEdg(e_AcwEdg4(1)));
    EXPECT_FALSE(s->CalcCpSegV(0));
}

// An empty net has edges without points: the walks report nothing and come
// back to the start, where a caller reading the net would have left it.
TEST(GridEdges, EmptyNetWalksReportNoPoint) {
    TestNet empty;
    EXPECT_FALSE(empty.CalcGridEdg(e_AcwEdg4(0)));
    for (Walk w : {Walk(&TestNet::IterElemEdgPnt), Walk(&TestNet::IterElemTpEdgPnt),
                   Walk(&TestNet::IterElemLpEdgPnt)}) {
        PntTopo p;
        EXPECT_FALSE((empty.*w)(p));
        EXPECT_EQ(p.edge, 0);
        EXPECT_EQ(p.pnt, 0);
    }
    PntTopo p;
    p.edge = 3;
    EXPECT_FALSE(empty.IterElemEdgPntRev(p));
    EXPECT_EQ(p.edge, 3);
    // Out-of-range edge numbers reach the end and wrap instead of running on.
    p.edge = 9;
    EXPECT_FALSE(empty.IterElemEdgPnt(p));
    EXPECT_EQ(p.edge, 0);
}

TEST(GridEdges, EdgeIsoParametersAndPickedEdges) {
    Points<double> t;
    Net s(MakeFlatNet(t, 4, 2, 3, 1));
    // Ends of the cubic edge at the ends of its range; a two-point edge gives 0 and 1.
    EXPECT_DOUBLE_EQ(s->CalcEdgIsoT(At(*s, 0, 0)), s->knotU.StartT());
    EXPECT_DOUBLE_EQ(s->CalcEdgIsoT(At(*s, 0, 3)), s->knotU.EndT());
    const double mid = s->CalcEdgIsoT(At(*s, 0, 1));
    EXPECT_GT(mid, s->knotU.StartT());
    EXPECT_LT(mid, s->CalcEdgIsoT(At(*s, 0, 2)));
    EXPECT_EQ(s->CalcEdgIsoT(At(*s, 1, 0)), 0.0);
    EXPECT_EQ(s->CalcEdgIsoT(At(*s, 1, 1)), 1.0);
    EXPECT_EQ(s->CalcEdgIsoT(At(*s, 1, 5)), 0.0);  // no such point
}

// On random nets every walk reports each boundary control point as often as
// the edges through it say, and each edge curve holds the edge's points.
TEST(GridEdges, RandomNetsWalkEveryBoundaryPointAsExpected) {
    std::mt19937 rng(2317);
    for (int trial = 0; trial < 60; ++trial) {
        const int kind = trial % 3;  // open, closed in U, closed in V
        const bool cu = kind == 1, cv = kind == 2;
        const int pu = 1 + int(rng() % 3), pv = 1 + int(rng() % 3);
        // A closed direction keeps its degree from p + 3 points on.
        const int nu = (cu ? std::max(2 * pu + 1, pu + 3) : pu + 1) + int(rng() % 4);
        const int nv = (cv ? std::max(2 * pv + 1, pv + 3) : pv + 1) + int(rng() % 4);
        SCOPED_TRACE(testing::Message() << nu << "x" << nv << " p " << pu << pv << " kind " << kind);
        Points<double> t;
        Net s(MakeNet(t, nu, nv, pu, pv, cu, cv, [&](int u, int v) {
            return Vec3<double>(u + 0.3 * double(rng() % 7), v, double(rng() % 5));
        }));
        ASSERT_EQ(s->IsClosedU(), cu);
        ASSERT_EQ(s->IsClosedV(), cv);
        const int tu = s->TpCountU(), tv = s->TpCountV();
        // How often a walk reports (u, v): once per outer edge whose reported
        // points include it. An edge reports its first cnt points: all, the
        // distinct ones, or for the loop the distinct ones of a closed edge and
        // all but the last of an open one.
        auto expected = [&](int u, int v, bool distinct, bool loop) {
            auto cnt = [&](int n, int tp, bool closed) {
                return loop ? (closed ? tp : n - 1) : distinct ? tp : n;
            };
            const int cu2 = cnt(nu, tu, cu), cv2 = cnt(nv, tv, cv);
            int n = 0;
            if (!cv) {
                n += v == 0 && u < cu2;
                n += v == nv - 1 && u > nu - 1 - cu2;
            }
            if (!cu) {
                n += u == nu - 1 && v < cv2;
                n += u == 0 && v > nv - 1 - cv2;
            }
            return n;
        };
        const int first = cv ? 1 : 0;
        struct W {
            Walk step;
            bool distinct, loop;
        };
        const W walks[] = {{&TestNet::IterElemEdgPnt, false, false},
                           {&TestNet::IterElemTpEdgPnt, true, false},
                           {&TestNet::IterElemLpEdgPnt, true, true}};
        for (const W& w : walks) {
            PntTopo end;
            std::map<std::pair<int, int>, int> seen;
            for (auto uv : Places(Collect(*s, w.step, At(*s, first, 0), &end)))
                ++seen[uv];
            EXPECT_EQ(end, At(*s, 0, 0));
            for (int u = 0; u < nu; ++u)
                for (int v = 0; v < nv; ++v)
                    EXPECT_EQ((seen[{u, v}]), expected(u, v, w.distinct, w.loop))
                        << u << " " << v << " distinct " << w.distinct << " loop " << w.loop;
        }
        // The backward walk reports what the forward one does, in reverse.
        auto fwd = Collect(*s, &TestNet::IterElemEdgPnt, At(*s, first, 0));
        const int lastE = cv ? 3 : (cu ? 2 : 3);
        const auto rev = Collect(*s, &TestNet::IterElemEdgPntRev, At(*s, lastE, (lastE & 1 ? nv : nu) - 1));
        std::reverse(fwd.begin(), fwd.end());
        EXPECT_EQ(rev, fwd);
        // Each outer edge's curve holds the points its one-edge walk reports.
        for (int e = 0; e < 4; ++e) {
            if (!s->IsEdgOuter(e))
                continue;
            std::vector<int> walked;
            for (const PntTopo& p : Collect(*s, &TestNet::IterEdgPnt, At(*s, e, 0)))
                walked.push_back(s->Pnt(p));
            SegP g(s->CalcGridEdg(e_AcwEdg4(e)));
            ASSERT_TRUE(g);
            EXPECT_EQ(SegPnts(*g), walked) << e;
            EXPECT_DOUBLE_EQ(g->Knot().StartT(), s->CalcEdgRangeT(EdgTopo{0, 0, e}).low);
            EXPECT_DOUBLE_EQ(g->Knot().EndT(), s->CalcEdgRangeT(EdgTopo{0, 0, e}).high);
        }
    }
}

// The element's own edge helpers reach grid points through the edge record,
// not through a record without grid indices (which reads corner 0, 0).
TEST(GridEdges, ElementEdgeHelpersReadTheEdgesPoints) {
    Points<double> t;
    Net s(MakeFlatNet(t, 4, 3, 3, 2));
    const EdgTopo e1{0, 0, 1}, e2{0, 0, 2};
    EXPECT_EQ(s->EdgEndPnt(e1), s->net[3][2].PntI());
    EXPECT_EQ(s->EdgEndPnt(e2), s->net[0][2].PntI());
    DynamicArray<int> idx;
    s->CalcEdgPnt(idx, e1);
    ASSERT_EQ(idx.Count(), 3);
    for (int v = 0; v < 3; ++v)
        EXPECT_EQ(idx[v], s->net[3][v].PntI());
    Vec3<double> d;
    ASSERT_TRUE(s->CalcEdgLevTan(d, e1, e_StartEnd_Start, 0));
    EXPECT_TRUE(d == (s->net[3][1].CalcCp() - s->net[3][0].CalcCp()).Normalized());
    EdgTopo found;
    int dir = -1;
    ASSERT_TRUE(s->FindEdge(found, dir, s->net[0][2], s->net[3][2]));
    EXPECT_EQ(found.edge, 2);
    EXPECT_EQ(dir, 1);
    EXPECT_FALSE(s->IsEdgNone(e2));
}

TEST(GridEdges, PickedEdgeIsACopyOfTheCachedCurve) {
    Points<double> t;
    Net s(MakeFlatNet(t, 4, 3, 3, 2));
    SegP g(s->CalcEtpSeg(ESurPick<double>(0, 0, 2, -1, 0.5)));
    ASSERT_TRUE(g);
    EXPECT_NE(g.get(), s->EdgSeg(EdgTopo{0, 0, 2}));
    SegP e2(s->CalcGridEdg(e_AcwEdg4(2)));
    EXPECT_EQ(SegPnts(*g), SegPnts(*e2));
    EXPECT_EQ(KnotVals(g->Knot()), KnotVals(e2->Knot()));
    EXPECT_FALSE(s->CalcEtpSeg(ESurPick<double>(0, 0, 4, -1, 0.5)));
    EXPECT_FALSE(s->CalcEtpSeg(ESurPick<double>(0, 1, 0, -1, 0.5)));
}

}  // namespace GridEdgesTest
