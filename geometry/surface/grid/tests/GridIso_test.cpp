/*
 * Checks the iso curves a grid surface returns and its translation of edge-relative data into U
 * and V terms. The reference is a separate evaluation: Basis feeds SurfPnt, which sums the control
 * net directly, and ExpectOnCurve compares a curve with that point. Flat nets with known points
 * pin down direction and order, while seeded random nets test the geometry. Edges run round the
 * net: 0 at the V start, 1 at the U end, 2 at the V end, 3 at the U start.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "geometry/surface/grid/GridSurface.h"
#include "geometry/surface/grid/tests/TestNet.h"

namespace GridIsoTest {

namespace {

using Net = std::unique_ptr<TestNet>;
using SegP = std::unique_ptr<BaseSeg<double>>;

// Cox-de Boor basis N(i, p) at t; at the range end the spans are taken
// closed on the right, so the end point belongs to the last span.
double Basis(const BKnot<double>& K, int i, int p, double t, bool atEnd) {
    // Half-open spans let exactly one degree-0 function be 1 at a parameter. With knots 0 0 1 1, t
    // = 1 falls in no [a, b) span, so atEnd switches to (a, b] and the span from 0 to 1 takes it.
    if (p == 0) {
        const double a = K[i], b = K[i + 1];
        return (atEnd ? (t > a && t <= b) : (t >= a && t < b)) ? 1.0 : 0.0;
    }
    double r = 0;
    // Repeated knots give a zero-width support; the term then counts as 0, which also avoids
    // dividing 0 by 0.
    if (K[i + p] > K[i])
        r += (t - K[i]) / (K[i + p] - K[i]) * Basis(K, i, p - 1, t, atEnd);
    if (K[i + p + 1] > K[i + 1])
        r += (K[i + p + 1] - t) / (K[i + p + 1] - K[i + 1]) * Basis(K, i + 1, p - 1, t, atEnd);
    return r;
}

// The surface point at (u, v) summed straight from the net.
Vec3<double> SurfPnt(const TestNet& s, double u, double v) {
    // Each direction decides for itself, since a point can lie at the end of U while V is still
    // inside its range.
    const bool endU = u >= s.knotU.EndT(), endV = v >= s.knotV.EndT();
    Vec4<double> sum(0, 0, 0, 0);
    for (int i = 0; i < s.CountU(); ++i) {
        const double nu = Basis(s.knotU, i, s.knotU.p, u, endU);
        // A basis function is zero outside its p + 1 spans, so most rows of a large net drop out
        // here.
        if (nu == 0)
            continue;
        for (int j = 0; j < s.CountV(); ++j)
            sum = sum + s.net[i][j].pw * (nu * Basis(s.knotV, j, s.knotV.p, v, endV));
    }
    // The sum is homogeneous, with weights already multiplied into x, y and z; dividing by the
    // summed w gives the position, for plain nets too.
    return Vec3<double>(sum.x / sum.w, sum.y / sum.w, sum.z / sum.w);
}

// Point indices in curve order, so that two curves can be compared by identity and direction, not
// just by position.
std::vector<int> SegPnts(const BaseSeg<double>& s) {
    std::vector<int> out;
    for (int i = 0; i < s.Count(); ++i)
        out.push_back(s.PC(i).PntI());
    return out;
}

void ExpectNear(const Vec3<double>& a, const Vec3<double>& b, double tol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// Curve c at a is want. Two points make a plain segment whatever their
// weights: the same line at another pace, so only the line is checked.
void ExpectOnCurve(const BaseSeg<double>& c, double a, const Vec3<double>& want) {
    if (c.Count() == 2) {
        EXPECT_NEAR(want.DistLine(c.PC(0).CalcCp(), c.PC(1).CalcCp()), 0, 1e-9);
        return;
    }
    Vec3<double> p;
    c.CalcPnt(p, a);
    ExpectNear(p, want, 1e-9);
}

}  // namespace

TEST(GridIso, IsoCurveFromAnEdgePointIsTheControlLineThere) {
    Points<double> t;
    Net s(MakeFlatNet(t, 4, 3, 3, 2));
    SegP fwd(s->CalcIsoSeg(0, 0, e_FwdRev(0)));
    SegP rev(s->CalcIsoSeg(0, 0, e_FwdRev(1)));
    ASSERT_TRUE(fwd && rev);
    // Row u = 0 along V, on the surface's own points, from V0 to V1.
    EXPECT_EQ(SegPnts(*fwd),
              (std::vector<int>{s->net[0][0].PntI(), s->net[0][1].PntI(), s->net[0][2].PntI()}));
    std::vector<int> back = SegPnts(*fwd);
    std::reverse(back.begin(), back.end());
    EXPECT_EQ(SegPnts(*rev), back);
    // Edge 3 runs from the V end down to the V start at u = 0, so it matches the reversed curve
    // and not the forward one.
    SegP e3(s->CalcGridEdg(e_AcwEdg4(3)));
    EXPECT_EQ(SegPnts(*rev), SegPnts(*e3));
    EXPECT_EQ(fwd->flags, 8u);
    EXPECT_EQ(fwd->id, 0);

    // Forward always leaves the edge into the surface.
    struct Case {
        int e, i;
        int u0, v0, u1, v1;  // first and last control point of the forward curve
    };
    // The index counts along the edge's own direction: on edge 2, i = 0 is the corner u = 3.
    // Negative indices wrap, so -1 on edge 3 is its last point, v = 0.
    const Case cases[] = {{0, 3, 3, 0, 3, 2}, {1, 0, 3, 0, 0, 0}, {1, 2, 3, 2, 0, 2},
                          {2, 0, 3, 2, 3, 0}, {3, 0, 0, 2, 3, 2}, {3, -1, 0, 0, 3, 0}};
    for (const Case& c : cases) {
        SegP g(s->CalcIsoSeg(c.e, c.i, e_FwdRev(0)));
        ASSERT_TRUE(g) << c.e << " " << c.i;
        EXPECT_EQ(g->PC(0).PntI(), s->net[c.u0][c.v0].PntI()) << c.e << " " << c.i;
        EXPECT_EQ(g->PC(g->Count() - 1).PntI(), s->net[c.u1][c.v1].PntI()) << c.e << " " << c.i;
    }
    // Edge numbers outside 0 to 3 are refused here with a null result, not wrapped as the
    // parameter conversions do.
    EXPECT_FALSE(s->CalcIsoSeg(4, 0, e_FwdRev(0)));
    EXPECT_FALSE(s->CalcIsoSeg(-1, 0, e_FwdRev(0)));
    TestNet empty;
    EXPECT_FALSE(empty.CalcIsoSeg(0, 0, e_FwdRev(0)));
}

TEST(GridIso, ClosedDirectionLeavesOutItsClosingIsoLine) {
    Points<double> t;
    Net s(MakeFlatNet(t, 4, 7, 3, 2, false, true));
    ASSERT_TRUE(s->IsClosedV());
    // Of the 7 points across V, the last 2 (the degree) repeat the first ones, which leaves 5
    // distinct lines.
    ASSERT_EQ(s->TpCountV(), 5);
    Container<BaseSeg<double>> u, v;
    s->CalcIsoSegU(u);
    EXPECT_EQ(u.Count(), 5);
    s->CalcIsoSegV(v);
    EXPECT_EQ(v.Count(), s->isoU.Count());
    for (int i = 0; i < v.Count(); ++i) {
        EXPECT_EQ(v[i]->Count(), 7);
        EXPECT_TRUE(v[i]->closed);
    }
}

// Iso curves of random nets (open or closed, plain or weighted) lie on the
// surface, and the curve from an edge point is the iso curve through it.
TEST(GridIso, IsoCurvesOfRandomNetsLieOnTheSurface) {
    std::mt19937 rng(9091);
    std::uniform_real_distribution<double> coord(-2, 2), weight(0.5, 2);
    for (int trial = 0; trial < 30; ++trial) {
        const int kind = trial % 3;
        // Six trials in a row meet each pairing of kind and weighting once: trial 1 is closed in U
        // and weighted, trial 4 closed in U and plain.
        const bool cu = kind == 1, cv = kind == 2, rational = trial % 2 == 1;
        const int pu = 1 + int(rng() % 3), pv = 1 + int(rng() % 3);
        // An open direction needs at least p + 1 points. A closed one repeats p of them, so p + 3
        // leaves at least 3 distinct ones.
        const int nu = (cu ? pu + 3 : pu + 1) + int(rng() % 3);
        const int nv = (cv ? pv + 3 : pv + 1) + int(rng() % 3);
        SCOPED_TRACE(testing::Message() << nu << "x" << nv << " p " << pu << pv << " kind " << kind);
        Points<double> t;
        Net s(MakeNet(t, nu, nv, pu, pv, cu, cv,
                      [&](int, int) { return Vec3<double>(coord(rng), coord(rng), coord(rng)); }));
        if (rational) {
            for (int u = 0; u < s->TpCountU(); ++u)
                for (int v = 0; v < s->TpCountV(); ++v)
                    s->NetM()[u][v].ChangeWeight(weight(rng));
            // The loop changes just the distinct points; without this step the repeated ones of a
            // closed net would keep their old weights.
            s->RefreshOverlapP();
        }
        for (bool alongU : {true, false}) {
            Container<BaseSeg<double>> out;
            alongU ? s->CalcIsoSegU(out) : s->CalcIsoSegV(out);
            const KnotIso<double>& iso = alongU ? s->isoV : s->isoU;
            const BKnot<double>& k = alongU ? s->knotU : s->knotV;
            // Curves along U are spaced by isoV, so it is the closure of the other direction that
            // drops the last one.
            ASSERT_EQ(out.Count(), (alongU ? cv : cu) ? iso.Count() - 1 : iso.Count());
            for (int i = 0; i < out.Count(); ++i)
                for (int j = 0; j <= 4; ++j) {
                    const double a = k.StartT() + (k.EndT() - k.StartT()) * j / 4;
                    ExpectOnCurve(*out[i], a, alongU ? SurfPnt(*s, a, iso[i]) : SurfPnt(*s, iso[i], a));
                }
        }
        // Edge 0's iso curve at point i starts on edge 0 and runs along V.
        const int i = int(rng() % s->CountU());
        SegP c(s->CalcIsoSeg(0, i, e_FwdRev(0)));
        ASSERT_TRUE(c);
        // The iso list can be shorter than the row of points in a closed direction, hence the
        // wrap: 7 points of degree 2 have 6 iso values, the closing one included.
        const double u = s->isoU[i % s->isoU.Count()];
        for (double f : {0.0, 0.7, 1.0}) {
            // Blending this way gives exactly EndT at f = 1, so SurfPnt takes its closed-end
            // branch.
            const double v = (1 - f) * s->knotV.StartT() + f * s->knotV.EndT();
            ExpectOnCurve(*c, v, SurfPnt(*s, u, v));
        }
    }
}

TEST(GridIso, EdgeParametersAndKnotIndicesInSurfaceTerms) {
    Points<double> t;
    Net s(MakeFlatNet(t, 5, 4, 2, 3));
    const DynamicArray<double> ts = [] {
        DynamicArray<double> a;
        for (double x : {0.75, 0.1, 0.5})
            a.Add(x, 3);
        return a;
    }();
    struct Case {
        int edge, orient;
        e_UV dir;
        bool mirror;
    };
    // Edges 2 and 3 run against the parameter and mirror t to 1 - t; orient 0 flips that. Edge
    // numbers wrap by four, so -1 acts as 3 and 5 as 1. The output is ascending even though the
    // input is not.
    const Case cases[] = {{3, 1, e_UV_V, true},  {1, 1, e_UV_V, false}, {0, 1, e_UV_U, false},
                          {2, 1, e_UV_U, true},  {2, 0, e_UV_U, false}, {0, 0, e_UV_U, true},
                          {-1, 1, e_UV_V, true}, {5, 1, e_UV_V, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "edge " << c.edge << " orient " << c.orient);
        DynamicArray<double> out;
        EXPECT_EQ(s->ConvertEtpToSurT(out, SurfEtp{0, 0, c.edge, c.orient}, ts), c.dir);
        std::vector<double> want =
            c.mirror ? std::vector<double>{0.25, 0.5, 0.9} : std::vector<double>{0.1, 0.5, 0.75};
        ASSERT_EQ(out.Count(), 3);
        for (int i = 0; i < 3; ++i)
            EXPECT_DOUBLE_EQ(out[i], want[i]);
    }
    // A run inside an array; knot indices mirror over the knot count.
    DynamicArray<double> out;
    // The interval reaches past the 3 stored values and is cut there, leaving 0.1 and 0.5.
    EXPECT_EQ(s->ConvertEtpToSurT(out, SurfEtp{0, 0, 1, 1}, IntrArr<double>(ts, Interval(1, 5))), e_UV_V);
    ASSERT_EQ(out.Count(), 2);
    EXPECT_EQ(out[0], 0.1);
    DynamicArray<int> ks, ko;
    for (int x : {4, 1, 6})
        ks.Add(x, 3);
    EXPECT_EQ(s->ConvertEtpToSurKnotI(ko, SurfEtp{0, 0, 2, 1}, IntrArr<int>(ks, Interval(0, 3))), e_UV_U);
    const int m = s->knotU.Count();  // 8
    ASSERT_EQ(ko.Count(), 3);
    // Mirroring turns 4, 1, 6 into 3, 6, 1 with 8 knots, returned sorted as 1, 3, 6.
    EXPECT_EQ(ko[0], m - 1 - 6);
    EXPECT_EQ(ko[1], m - 1 - 4);
    EXPECT_EQ(ko[2], m - 1 - 1);
    EXPECT_EQ(s->ConvertEtpToSurKnotI(ko, SurfEtp{0, 0, 1, 1}, IntrArr<int>(ks, Interval(0, 3))), e_UV_V);
    EXPECT_EQ(ko[0], 1);
    EXPECT_EQ(ko[2], 6);
    // An empty run still reports the direction, and clears the three indices left from the call
    // before.
    EXPECT_EQ(s->ConvertEtpToSurKnotI(ko, SurfEtp{0, 0, 1, 1}, IntrArr<int>()), e_UV_V);
    EXPECT_EQ(ko.Count(), 0);
}

TEST(GridIso, SharpBendsAlongAnEdgeDirection) {
    Points<double> t;
    Net flat(MakeFlatNet(t, 5, 4, 3, 3));
    DynamicArray<int> out;
    for (int e = 0; e < 4; ++e)
        EXPECT_FALSE(flat->CalcCpMaxAngleIsoI(out, SurfEtp{0, 0, e, 1}, 0.05)) << e;
    EXPECT_EQ(out.Count(), 0);

    // Row v = 1 turns a right angle at u = 2.
    Net bent(MakeNet(t, 5, 3, 3, 2, false, false, [](int u, int v) {
        if (v == 1 && u > 2)
            return Vec3<double>(2, 1 + (u - 2), 0);
        return Vec3<double>(u, v, 0);
    }));
    // The bend lies in row 1, not on edge 0 itself, so all rows along the edge's direction count.
    EXPECT_TRUE(bent->CalcCpMaxAngleIsoI(out, SurfEtp{0, 0, 0, 1}, 0.1));
    EXPECT_EQ(out.Count(), 1);
    EXPECT_EQ(out[0], 2);
    // The result tells whether a bend exists, not whether one was added; the list is kept free of
    // duplicates.
    EXPECT_TRUE(bent->CalcCpMaxAngleIsoI(out, SurfEtp{0, 0, 0, 1}, 0.1));
    EXPECT_EQ(out.Count(), 1);  // already there
    DynamicArray<int> other;
    EXPECT_TRUE(bent->CalcCpMaxAngleIsoI(other, SurfEtp{0, 0, 0, 0}, 0.1));
    ASSERT_EQ(other.Count(), 1);
    // Orient 0 counts from the far end.
    EXPECT_EQ(other[0], 5 - 1 - 2);
    // A right angle is about 1.57 radians, below this limit of 2.0.
    EXPECT_FALSE(bent->CalcCpMaxAngleIsoI(other, SurfEtp{0, 0, 0, 1}, 2.0));

    // Column u = 0 collapsed to a pole: its coincident points are no bend.
    Net pole(MakeFlatNet(t, 4, 4, 3, 3));
    // Merging gives the points at u = 0 one position, so steps between them have no length and
    // define no angle.
    pole->MergeEdgP(e_AcwEdg4(3), PntPw4<double>(pole->net[0][0]));
    DynamicArray<int> none;
    EXPECT_FALSE(pole->CalcCpMaxAngleIsoI(none, SurfEtp{0, 0, 1, 1}, 0.1));
    EXPECT_FALSE(pole->CalcCpMaxAngleIsoI(none, SurfEtp{0, 0, 3, 1}, 0.1));

    // Too few points along: no inner position.
    Net two(MakeFlatNet(t, 2, 4, 1, 3));
    // A bend needs a neighbour on both sides; with 2 points along U even a limit of 0 finds none.
    EXPECT_FALSE(two->CalcCpMaxAngleIsoI(none, SurfEtp{0, 0, 0, 1}, 0.0));
    TestNet empty;
    EXPECT_FALSE(empty.CalcCpMaxAngleIsoI(none, SurfEtp{0, 0, 0, 1}, 0.0));
}

}  // namespace GridIsoTest
