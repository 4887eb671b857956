/*
 * Checks the control-net side of a grid surface through small nets built by TestNet helpers:
 * shared points of closed directions, edge numbering, validity, knots, point walks and the fitted
 * frame. A net stores point references, while the knots hold degree and closedness, and many cases
 * change one of the two and expect the surface to notice. A direction closed with degree p repeats
 * its first p lines at the end, so most expected counts are stored lines minus degree. Points live
 * in a separate table that is declared before the nets using it, so it outlives them.
 */
#include "geometry/surface/grid/GridSurface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <set>
#include <utility>

#include "geometry/surface/grid/tests/TestNet.h"

namespace GridSurfaceTest {

namespace {

using Net = std::unique_ptr<TestNet>;

// Places (u, v) of both references of a ShaPC pair; (-1, -1) for no twin.
std::pair<GPU, GPU> ShaPlaces(const TestNet& s, int u, int v) {
    // Finds a reference by its address in the net, not by its point number: rows 1 and 5 of a
    // closed net hold the same number, and only the address tells them apart.
    PntTopo p;
    p.u = u;
    p.v = v;
    const ShaPRef<double, const PRef<double>> r = s.ShaPC(p);
    auto where = [&](const PRef<double>* x) {
        for (int a = 0; a < s.CountU(); ++a)
            for (int b = 0; b < s.CountV(); ++b)
                if (&s.GridPC(a, b) == x)
                    return GPU{a, b};
        // A null twin equals no address in the net, so it falls through to here.
        return GPU{-1, -1};
    };
    return {where(r.ref), where(r.twin)};
}

}  // namespace

TEST(GridSurface, NewSurfaceIsEmptyWithDensityOne) {
    TestNet s;
    // Degree -1 marks a knot vector that has not been set up yet.
    EXPECT_EQ(s.knotU.p, -1);
    EXPECT_EQ(s.knotV.Count(), 0);
    EXPECT_EQ(s.isoU.density, 1u);
    EXPECT_FALSE(s.IsPt());
    EXPECT_FALSE(s.IsClosedU());
    EXPECT_FALSE(s.IsValid());
    EXPECT_EQ(s.Orient(), 1);
    EXPECT_TRUE(s.IsOrient());
    EXPECT_EQ(s.IhCount(), 1);
    EXPECT_EQ(s.EdgCount(0), 4);
}

TEST(GridSurface, ClosedCubicNetSharesItsFirstRows) {
    Points<double> t;
    Net s(MakeFlatNet(t, 7, 4, 3, 3, true, false));
    ASSERT_TRUE(s->IsClosedU());
    ASSERT_FALSE(s->IsClosedV());
    // Seven stored rows minus degree 3 leave 4 distinct rows; V is open and keeps all 4 columns.
    // The reference count below still includes the repeats, 7 * 4 = 28.
    EXPECT_EQ(s->TpCountU(), 4);
    EXPECT_EQ(s->TpCountV(), 4);
    EXPECT_EQ(s->CalcPRefCount(), 28);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(s->GridPC(4 + k, 2).PntI(), s->GridPC(k, 2).PntI());
    EXPECT_TRUE(s->IsValid());
    EXPECT_TRUE(s->IsValidShaP());

    // Primary and twin per row.
    const struct {
        int u;
        GPU ref, twin;
    } cases[] = {
        {0, {0, 1}, {4, 1}}, {2, {2, 1}, {6, 1}}, {3, {3, 1}, {-1, -1}},
        {4, {0, 1}, {4, 1}}, {5, {1, 1}, {5, 1}}, {6, {2, 1}, {6, 1}},
    };
    // Either member of a pair gives the same answer: row 5 is 4 + 1, so both row 1 and row 5
    // report primary 1 and twin 5. Row 3 is the one row without a repeat.
    for (const auto& c : cases) {
        const auto [ref, twin] = ShaPlaces(*s, c.u, 1);
        EXPECT_EQ(ref, c.ref) << "u " << c.u;
        EXPECT_EQ(twin, c.twin) << "u " << c.u;
    }
    PntTopo p;
    p.u = 5;
    EXPECT_TRUE(s->IsPtOverlap(p));
    p.u = 3;
    EXPECT_FALSE(s->IsPtOverlap(p));

    // The seam: no boundary edge runs through (0, 2).
    int edge = 9, pnt = 9;
    // The 9s are sentinels: for a point on no boundary edge the function leaves both outputs as
    // they were, so callers must preset them.
    GridUvToEdgPnt(edge, pnt, *s, 0, 2);
    EXPECT_EQ(edge, 9);
    EXPECT_EQ(pnt, 9);
    // Edge 2 runs against U and counts over all stored rows, repeats included: row 5 of 7 is point
    // 6 - 5 = 1.
    GridUvToEdgPnt(edge, pnt, *s, 5, 3);
    EXPECT_EQ(edge, 2);
    EXPECT_EQ(pnt, 1);
}

TEST(GridSurface, ClosedInVTwinsAreColumns) {
    Points<double> t;
    Net s(MakeFlatNet(t, 4, 5, 3, 2, false, true));
    // Five columns minus degree 2 give 3 distinct ones, so columns 3 and 4 repeat 0 and 1, and
    // column 2 has no twin.
    ASSERT_EQ(s->TpCountV(), 3);
    for (auto [v, ref, twin] : {std::tuple{0, 0, 3}, {1, 1, 4}, {2, 2, -1}, {3, 0, 3}, {4, 1, 4}}) {
        const auto pl = ShaPlaces(*s, 2, v);
        EXPECT_EQ(pl.first.v, ref) << v;
        EXPECT_EQ(pl.second.v, twin) << v;
    }
}

// Edges run round the net: 0 along rising u at v = 0, 1 along rising v at the last u, then 2 and 3
// back again. A corner lies on two edges, and the expected numbers fix which one is reported.
TEST(GridSurface, OpenNetEdgeNumbering) {
    Points<double> t;
    Net s(MakeFlatNet(t, 4, 4, 3, 3));
    EXPECT_EQ(s->TpCountU(), 4);
    int e = -1, i = -1;
    GridUvToEdgPnt(e, i, *s, 3, 0);
    EXPECT_EQ(e, 0);
    EXPECT_EQ(i, 3);
    GridUvToEdgPnt(e, i, *s, 3, 3);
    EXPECT_EQ(e, 1);
    EXPECT_EQ(i, 3);
    GridUvToEdgPnt(e, i, *s, 0, 3);
    EXPECT_EQ(e, 2);
    EXPECT_EQ(i, 3);
    // Edge 3 runs from v = 3 down to 0, so v = 1 is its point 3 - 1 = 2.
    GridUvToEdgPnt(e, i, *s, 0, 1);
    EXPECT_EQ(e, 3);
    EXPECT_EQ(i, 2);
    e = i = 7;
    GridUvToEdgPnt(e, i, *s, 1, 2);  // inner
    EXPECT_EQ(e, 7);

    // Edge number 4 does not wrap round to edge 0; the outputs keep their preset values.
    int u = -5, v = -5;
    GridEdgPntToUV(u, v, *s, e_AcwEdg4(4), 1);
    EXPECT_EQ(u, -5);
    EXPECT_EQ(v, -5);
}

TEST(GridSurface, EdgePointsRoundTripOnRandomOpenNets) {
    std::mt19937 rng(11);
    for (int round = 0; round < 40; ++round) {
        Points<double> t;
        const int nu = 2 + int(rng() % 5), nv = 2 + int(rng() % 5);
        // A direction of n points can carry degree n - 1 at most, so two points force degree 1.
        Net s(MakeFlatNet(t, nu, nv, std::min(3, nu - 1), std::min(3, nv - 1)));
        for (int e = 0; e < 4; ++e) {
            // Odd edges run along V and even ones along U.
            const int n = (e & 1) ? nv : nu;
            for (int i = 0; i < n; ++i) {
                int u = -1, v = -1, e2 = -1, i2 = -1, u2 = -1, v2 = -1;
                GridEdgPntToUV(u, v, *s, e_AcwEdg4(e), i);
                ASSERT_GE(u, 0);
                ASSERT_LT(u, nu);
                ASSERT_GE(v, 0);
                ASSERT_LT(v, nv);
                // The same item through the inward rule of the grid.
                EXPECT_EQ(&s->EdgUvPC(e_AcwEdg4(e), i, 0), &s->GridPC(u, v));
                // Going back may name another edge: the last point of edge 3 is corner 0, which
                // returns as point 0 of edge 0. The position, not the edge number, therefore has
                // to survive the round trip.
                GridUvToEdgPnt(e2, i2, *s, u, v);
                GridEdgPntToUV(u2, v2, *s, e_AcwEdg4(e2), i2);
                EXPECT_EQ(u2, u);
                EXPECT_EQ(v2, v);
                // Corners 1 to 3 are the last points of edges 0 to 2, corner 0
                // the first of edge 0.
                if (i == n - 1 && e < 3) {
                    EXPECT_EQ(e2, e);
                    EXPECT_EQ(i2, i);
                }
            }
        }
    }
}

TEST(GridSurface, Validity) {
    Points<double> t;
    {
        // Closed both ways.
        Net s(MakeFlatNet(t, 6, 6, 3, 3, true, false));
        ASSERT_TRUE(s->IsValid());
        // Only the V knots are replaced here; U was closed from the start, so the surface now
        // claims to be closed in both directions.
        s->KnotVM().AllocDefKnot(3, true, 6);
        EXPECT_FALSE(s->IsValid());
    }
    {
        // Poles: two collapsed edges are allowed, three are not.
        Net s(MakeFlatNet(t, 4, 4, 3, 3));
        // The pole is copied by value, since the net entry it comes from is itself overwritten
        // when the edge is set.
        const PntPw4<double> pole = s->net[0][0];
        GridSetEdg(s->net, pole, e_AcwEdg4(3));
        EXPECT_TRUE(IsPGridEdgSingularFnc(*s, e_AcwEdg4(3)));
        EXPECT_TRUE(s->IsValid());
        const PntPw4<double> pole2 = s->net[3][3];
        GridSetEdg(s->net, pole2, e_AcwEdg4(1));
        EXPECT_TRUE(s->IsValid());
        // Three edges on one point (a fan): edge 2 alone keeps its length.
        for (int e : {3, 0, 1})
            GridSetEdg(s->net, pole, e_AcwEdg4(e));
        // Both ends of edge 2 are now the pole, but its inner points (1, 3) and (2, 3) still have
        // their own places, so it is not collapsed.
        EXPECT_FALSE(IsPGridEdgSingularFnc(*s, e_AcwEdg4(2)));
        EXPECT_FALSE(s->IsValid());
    }
    {
        // Knot counts other than count + degree + 1, and degrees above 3.
        Net s(MakeFlatNet(t, 5, 4, 3, 3));
        // Five rows of degree 3 need 5 + 3 + 1 = 9 knots; an extra one breaks the count until the
        // vector is rebuilt below.
        s->KnotUM().Add(1.0, 1);
        EXPECT_FALSE(s->IsKnotCountValid());
        EXPECT_FALSE(s->IsValid());
        s->KnotUM().AllocDefKnot(3, false, 5);
        EXPECT_TRUE(s->IsValid());
        s->KnotVM().p = 4;
        EXPECT_FALSE(s->IsValid());
    }
    {
        // A point index outside the store.
        Net s(MakeFlatNet(t, 3, 3, 2, 2));
        ASSERT_TRUE(s->IsValid());
        // The table's count is the first index past its end, the smallest one that must be
        // refused.
        s->NetM()[1][1].pnt = t.Count();
        EXPECT_FALSE(s->IsValid());
    }
}

// The table and reference checks over the net answer as the walks over the
// shared points do: open, closed and collapsed nets with references and UV
// runs spoiled one at a time, twins and repeats included.
TEST(GridSurface, TableCheckAgreesWithTheWalk) {
    std::mt19937 g(3);
    Points<double> t;
    for (int trial = 0; trial < 120; ++trial) {
        const int pu = 1 + trial % 3, pv = 1 + (trial / 3) % 3;
        const bool cu = trial % 4 == 1, cv = trial % 4 == 2;
        Net s(MakeFlatNet(t, pu + 2 + trial % 3, pv + 2 + trial % 2, pu, pv, cu, cv));
        if (trial % 5 == 0) {
            const PntPw4<double> pole = s->net[0][0];
            GridSetEdg(s->net, pole, e_AcwEdg4(3));
        }
        // The table is shared by all trials, so its size is read after this trial's net has been
        // built.
        const int nPnt = t.Count(), nUv = 6;
        // Any stored place may be hit, also a repeated row or column, so a repeat can end up
        // differing from its original.
        const int u = int(g() % uint32_t(s->CountU())), v = int(g() % uint32_t(s->CountV()));
        PRef<double>& r = s->NetM()[u][v];
        switch (trial % 6) {
            case 0:
                r.pnt = nPnt;
                break;
            case 1:
                r.pnt = -1;
                break;
            case 2:
                r.pnt = -2;
                break;
            case 3:
                r.uv = Interval(4, 3);
                break;
            case 4:
                r.uv = Interval(1, 2);
                break;
            default:
                r.uv = Interval(-1, 1);
                break;
        }
        const TestNet& c = *s;
        // Index nPnt lies just outside a table of nPnt points and just inside one of nPnt + 1, so
        // case 0 is tried on both sides of the limit.
        for (const int n : {nPnt, nPnt + 1})
            EXPECT_EQ(c.IsRefInTable(n, nUv), c.Element<double>::IsRefInTable(n, nUv)) << "trial " << trial;
        // The qualified call runs the base class's own version whatever the surface class
        // overrides, which gives two independent answers to compare.
        EXPECT_EQ(c.IsNetRefValid(), c.Element<double>::IsValid()) << "trial " << trial;
    }
}

TEST(GridSurface, SingularEdgeTests) {
    Points<double> t;
    Net s(MakeFlatNet(t, 3, 4, 2, 3));
    for (int e = 0; e < 4; ++e)
        EXPECT_FALSE(IsPGridEdgSingularFnc(*s, e_AcwEdg4(e)));
    // An edge number of -1 counts as collapsed.
    EXPECT_TRUE(IsPGridEdgSingularFnc(*s, e_AcwEdg4(-1)));
    PntPw4<double> none;
    GridSetEdg(s->net, none, e_AcwEdg4(2));
    // No stored point: not a pole of the surface, but one index of the grid.
    EXPECT_FALSE(IsPGridEdgSingularFnc(*s, e_AcwEdg4(2)));
    EXPECT_TRUE(IsGridEdgSingularFnc(s->net, e_AcwEdg4(2)));
    // Same point, another state.
    PntPw4<double> a = s->net[0][0], b = a;
    b.state = 2;
    GridSetEdg(s->net, a, e_AcwEdg4(0));
    // Point (1, 0) is the middle of edge 0. The stored point is unchanged, but one differing state
    // is enough to keep the edge from counting as a pole.
    s->NetM()[1][0] = b;
    EXPECT_FALSE(IsPGridEdgSingularFnc(*s, e_AcwEdg4(0)));
}

TEST(GridSurface, OverlapRepairAndNewPoints) {
    Points<double> t;
    Net s(MakeFlatNet(t, 4, 5, 3, 2, false, true));
    ASSERT_TRUE(s->IsValidShaP());
    // With 3 distinct columns, column 4 must repeat column 1, so changing this one reference
    // breaks the overlap.
    s->NetM()[2][4].pnt = 0;
    EXPECT_FALSE(s->IsValidShaP());
    s->RefreshOverlapP();
    EXPECT_TRUE(s->IsValidShaP());
    EXPECT_EQ(s->net[2][4].CalcCp().x, s->net[2][1].CalcCp().x);

    // Without points: each distinct point gets the next number, its repeat
    // the same one, both in state 3.
    for (int u = 0; u < 4; ++u)
        for (int v = 0; v < 5; ++v)
            s->NetM()[u][v].ResetId();
    NewPntCnt cnt(100);
    s->AllocNewPntNoPnt(cnt);
    EXPECT_EQ(cnt.Count(), 100 + 4 * 3);
    std::set<int> seen;
    for (int u = 0; u < 4; ++u) {
        for (int v = 0; v < 3; ++v) {
            // Numbers run with v fastest and skip repeats: (2, 1) gets 100 + 6 + 1 = 107, and its
            // repeat (2, 4) gets 107 too.
            EXPECT_EQ(s->net[u][v].PntI(), 100 + 3 * u + v);
            EXPECT_EQ(s->net[u][v].State(), 3);
            seen.insert(s->net[u][v].PntI());
        }
        for (int k = 0; k < 2; ++k) {
            EXPECT_EQ(s->net[u][3 + k].PntI(), s->net[u][k].PntI());
            EXPECT_EQ(s->net[u][3 + k].State(), 3);
        }
    }
    EXPECT_EQ(seen.size(), 12u);
    // A second run finds nothing to number.
    s->AllocNewPntNoPnt(cnt);
    EXPECT_EQ(cnt.Count(), 112);
}

TEST(GridSurface, WalksVisitAllOrDistinctPointsVFastest) {
    Points<double> t;
    Net s(MakeFlatNet(t, 7, 3, 3, 2, true, false));
    for (bool distinct : {false, true}) {
        PntTopo p;
        // The walk starts on the first point, so the loop body must run before the first step. A
        // step that returns false has already put the position back to (0, 0).
        s->CalcPT(p, -1, 0, 0, 0);
        int n = 0, lastU = 0, lastV = -1;
        do {
            EXPECT_TRUE(p.u > lastU || (p.u == lastU && p.v == lastV + 1));
            lastU = p.u;
            lastV = p.v;
            ++n;
        } while (distinct ? s->IterElemShaP(p) : s->IterElemP(p));
        EXPECT_EQ(n, distinct ? 4 * 3 : 7 * 3);
        EXPECT_EQ(p.u, 0);
        EXPECT_EQ(p.v, 0);
    }
    PntTopo q;
    // Edge 3 runs down from v = 2 at u = 0, so its point 1 is v = 2 - 1 = 1. The edge number
    // itself is stored as given, not wrapped.
    s->CalcPT(q, 3, 0, -1, 1);  // edge -1 is edge 3
    EXPECT_EQ(q.edge, -1);
    EXPECT_EQ(q.u, 0);
    EXPECT_EQ(q.v, 1);
}

TEST(GridSurface, EqualityCopyAndKnots) {
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> d(-10, 10);
    for (int round = 0; round < 20; ++round) {
        Points<double> t;
        const int nu = 4 + int(rng() % 4), nv = 4 + int(rng() % 4);
        const bool cu = rng() % 2 == 0;
        Net s(MakeNet(t, nu, nv, 3, 3, cu, false,
                      [&](int, int) { return Vec3<double>(d(rng), d(rng), d(rng)); }));
        s->mat = int(rng() % 3);
        ASSERT_TRUE(s->IsValid());
        Net c(s->Clone(t));
        EXPECT_TRUE(s->IsEqual(*c));
        EXPECT_TRUE(c->IsEqual(*s));
        EXPECT_TRUE(s->IsEqual(*s));
        c->mat += 1;
        EXPECT_FALSE(s->IsEqual(*c));
        c->mat -= 1;
        // A shift of 1e-9 in a single knot must already make the surfaces unequal.
        c->knotV.data[c->knotV.p + 1] += 1e-9;
        EXPECT_FALSE(s->IsEqual(*c));
    }
    Points<double> t;
    Net open(MakeFlatNet(t, 7, 4, 3, 3)), closed(MakeFlatNet(t, 7, 4, 3, 3, true));
    EXPECT_FALSE(open->IsEqual(*closed));

    // Copy takes header words, box and knots, not the net.
    TestNet dst(&t);
    closed->mat = 4;
    closed->sketch = 2;
    closed->elemIndex = 9;
    dst.Copy(*closed);
    EXPECT_EQ(dst.mat, 4);
    EXPECT_EQ(dst.sketch, 2);
    EXPECT_EQ(dst.elemIndex, 9);
    EXPECT_TRUE(dst.knotU.IsEqualKnot(closed->knotU));
    // Closedness is read from the knots, so the copy reports closed although its net is empty.
    EXPECT_TRUE(dst.IsClosedU());
    EXPECT_EQ(dst.CountU(), 0);
    EXPECT_TRUE(dst.box.set);
    EXPECT_EQ(dst.isoU.Count(), 0);

    EXPECT_FALSE(open->IsLinear());
    Net lin(MakeFlatNet(t, 2, 2, 1, 1));
    EXPECT_TRUE(lin->IsLinear());
}

TEST(GridSurface, DefaultKnotsFromAnIndexGrid) {
    TestNet s;
    DynamicGrid<int> g;
    g.Alloc(3, 5);
    for (int u = 0; u < 3; ++u)
        for (int v = 0; v < 5; ++v)
            g[u][v] = u == 2 ? v : 10 * u + v;  // last row repeats the first
    // The degree is 3 or, with fewer lines, their number minus one. A closed direction drops the
    // repeated end line and adds degree repeats: 3 rows give 2 distinct + 2 = 4.
    s.AllocKnots(g);
    EXPECT_EQ(s.knotU.p, 2);
    EXPECT_TRUE(s.IsClosedU());
    EXPECT_EQ(s.knotU.CpCount(), 4);
    EXPECT_EQ(s.knotV.p, 3);
    EXPECT_FALSE(s.IsClosedV());
    EXPECT_EQ(s.knotV.CpCount(), 5);

    // Closed in V: every row ends where it starts.
    g.Alloc(2, 4);
    for (int u = 0; u < 2; ++u)
        for (int v = 0; v < 4; ++v)
            g[u][v] = v == 3 ? 10 * u : 10 * u + v;
    // The same surface is used again, so the closed U state of the first grid must be replaced. V
    // has 3 distinct columns + 3 = 6 control columns.
    s.AllocKnots(g);
    EXPECT_EQ(s.knotU.p, 1);
    EXPECT_FALSE(s.IsClosedU());
    EXPECT_EQ(s.knotV.p, 3);
    EXPECT_TRUE(s.IsClosedV());
    EXPECT_EQ(s.knotV.CpCount(), 6);
}

// A net is closed across a direction only when every line's two ends are
// one point: a side collapsed to a point that one end line meets is not a
// seam. Random index grids with many coincidences against a brute-force
// check.
TEST(GridSurface, ClosedOnlyWhenEveryLineEndsWhereItStarts) {
    TestNet s;
    DynamicGrid<int> g;
    // Row 0 collapsed to point 7, which only the last column's far end repeats.
    g.Alloc(3, 3);
    for (int u = 0; u < 3; ++u)
        for (int v = 0; v < 3; ++v)
            g[u][v] = u == 0 ? 7 : 10 * u + v;
    g[2][2] = 7;
    // Column 2 runs from 7 to 7 but column 0 from 7 to 20, so U stays open; row 0 closes but row 1
    // runs from 10 to 12, so V does too.
    s.AllocKnots(g);
    EXPECT_FALSE(s.IsClosedU());
    EXPECT_FALSE(s.IsClosedV());

    std::mt19937 rng(41);
    for (int trial = 0; trial < 400; ++trial) {
        // Small nets with three possible values close by chance often enough to test both answers:
        // with two columns, about one net in nine closes in U.
        const int R = 2 + int(rng() % 3), C = 2 + int(rng() % 4);
        g.Alloc(R, C);
        for (int u = 0; u < R; ++u)
            for (int v = 0; v < C; ++v)
                g[u][v] = int(rng() % 3);
        bool wantU = true, wantV = true;
        for (int v = 0; v < C; ++v)
            wantU = wantU && g[0][v] == g[R - 1][v];
        for (int u = 0; u < R; ++u)
            wantV = wantV && g[u][0] == g[u][C - 1];
        s.AllocKnots(g);
        EXPECT_EQ(s.IsClosedU(), wantU) << trial;
        EXPECT_EQ(s.IsClosedV(), wantV) << trial;
    }
}

TEST(GridSurface, NormalizeAndQuantize) {
    Points<double> t;
    Net s(MakeFlatNet(t, 5, 4, 3, 2));
    s->KnotUM().ScaleParamRange(2, 6, false);
    s->KnotVM().ScaleParamRange(-1, 3, false);
    s->NormalizeKnot(EdgTopo{0, 0, -1});  // odd: V only
    EXPECT_EQ(s->knotV.StartT(), 0);
    EXPECT_EQ(s->knotV.EndT(), 1);
    // U must still have its old range, which shows that the odd edge touched V alone.
    EXPECT_EQ(s->knotU.StartT(), 2);
    s->NormalizeKnot();
    EXPECT_EQ(s->knotU.StartT(), 0);
    EXPECT_EQ(s->knotU.EndT(), 1);

    // A vector without range stays finite.
    TestNet flat;
    // Start and end are equal, so scaling to 0..1 would divide by zero; the range is expected to
    // stay at 2.
    flat.KnotUM().AllocLineKnot(1, 2.0, 2.0);
    flat.NormalizeKnot();
    EXPECT_EQ(flat.knotU.StartT(), 2.0);
    EXPECT_EQ(flat.knotU.EndT(), 2.0);

    s->AllocIso(1);
    // Five rows of degree 3 have a domain from knot 3 to knot 5, so knot 4 is the single inner
    // knot to snap to.
    ASSERT_EQ(s->isoU.Count(), 5);
    s->isoU[1] = s->knotU[4] + 0.5e-4;  // within a step of the knot
    s->isoU[2] = s->knotU[4] + 0.3;
    s->QuantizeIso();
    EXPECT_EQ(s->isoU[1], s->knotU[4]);
    EXPECT_NE(s->isoU[2], s->knotU[4]);
    EXPECT_TRUE(s->isoU.quantized);
}

TEST(GridSurface, FrameOfRandomPlanarNets) {
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> d(-5, 5);
    for (int round = 0; round < 30; ++round) {
        // A random plane through a random origin.
        Vec3<double> n(d(rng), d(rng), d(rng));
        if (!n.Normalize())
            continue;
        // The cross product almost vanishes when the normal is close to the x axis; the y axis
        // then serves instead.
        Vec3<double> a = n.Cross(Vec3<double>(1, 0, 0));
        if (a.Length() < 0.1)
            a = n.Cross(Vec3<double>(0, 1, 0));
        a.Normalize();
        const Vec3<double> b = n.Cross(a), o(d(rng), d(rng), d(rng));
        Points<double> t;
        const int nu = 2 + int(rng() % 5), nv = 2 + int(rng() % 5);
        Net s(MakeNet(t, nu, nv, std::min(3, nu - 1), std::min(3, nv - 1), false, false,
                      [&](int u, int v) { return o + a * (u + 0.3 * d(rng)) + b * (v + 0.3 * d(rng)); }));
        CSys<double> cs;
        ASSERT_TRUE(s->CalcSurfRCSys(cs));
        // A plane does not fix the sign of its normal, so either direction is accepted.
        EXPECT_NEAR(std::abs(cs.K.Dot(n)), 1.0, 1e-9);
        EXPECT_NEAR(cs.I.Dot(cs.J), 0.0, 1e-12);
        EXPECT_NEAR(cs.I.Dot(cs.K), 0.0, 1e-12);
        for (int u = 0; u < nu; ++u)
            for (int v = 0; v < nv; ++v)
                EXPECT_NEAR((s->net[u][v].CalcCp() - cs.O).Dot(cs.K), 0.0, 1e-9);
        // The far-off start value makes a centre that was never written fail the distance check.
        Vec3<double> c(1e9, 1e9, 1e9);
        s->CalcCenter(c);
        EXPECT_NEAR((c - o).Dot(n), 0.0, 1e-9);
    }
    // All points on one line: no frame; the centre is the surface point at
    // the middle of the domain, on that line.
    Points<double> t;
    Net line(MakeNet(t, 3, 3, 2, 2, false, false, [](int u, int v) { return Vec3<double>(u + v, 0, 0); }));
    CSys<double> cs;
    EXPECT_FALSE(line->CalcSurfRCSys(cs));
    Vec3<double> c(7, 7, 7);
    line->CalcCenter(c);
    // x is u + v and runs from 0 to 4 over the net, so the middle of the domain lies at 2.
    EXPECT_NEAR(c.x, 2.0, 1e-12);
    EXPECT_EQ(c.y, 0);
    EXPECT_EQ(c.z, 0);
}

}  // namespace GridSurfaceTest
