#include "geometry/surface/create/SurfInterp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "geometry/curve/Basis.h"
#include "geometry/curve/segments/tests/SegTestUtil.h"
#include "geometry/surface/SurfParam.h"
#include "geometry/surface/tests/SurfTestNets.h"

namespace SurfInterpTest {

namespace {

using namespace surftest;
using segtest::ExpectNear;
using Arr = DynamicArray<double>;
using Net = ObjectGrid<PntPw4<double>>;

DynamicGrid<V3> Grid(int nu, int nv, const std::vector<V3>& rowMajor) {
    DynamicGrid<V3> g;
    g.Alloc(nu, nv);
    for (int u = 0; u < nu; ++u)
        for (int v = 0; v < nv; ++v)
            g[u][v] = rowMajor[size_t(u * nv + v)];
    return g;
}

DynamicGrid<V3> RandomGrid(std::mt19937& rng, int nu, int nv) {
    std::uniform_real_distribution<double> c(-1.0, 1.0);
    DynamicGrid<V3> g;
    g.Alloc(nu, nv);
    // Rows and columns march on so that neighbours stay apart.
    for (int u = 0; u < nu; ++u)
        for (int v = 0; v < nv; ++v)
            g[u][v] = V3(u * 2.0 + 0.6 * c(rng), v * 2.0 + 0.6 * c(rng), c(rng));
    return g;
}

// A closed direction's data lie around a circle so that the closing chord is
// like the others.
DynamicGrid<V3> RingGrid(std::mt19937& rng, int nu, int nv, bool ringU) {
    std::uniform_real_distribution<double> c(-0.2, 0.2);
    DynamicGrid<V3> g;
    g.Alloc(nu, nv);
    for (int u = 0; u < nu; ++u)
        for (int v = 0; v < nv; ++v) {
            const int i = ringU ? u : v, n = ringU ? nu : nv, j = ringU ? v : u;
            const double a = 2 * M_PI * (i + c(rng)) / n, r = 3 + c(rng);
            g[u][v] = V3(r * std::cos(a), r * std::sin(a), j * 1.5 + c(rng));
        }
    return g;
}

// Point of one control-point line at t.
template <class A>
V3 EvalLine(const A& cp, int count, const K& k, double t) {
    const int span = k.FindSpan(t);
    StaticArray<double, 4> N;
    BasisFuns(N, span, t, k);
    V4 s(0, 0, 0, 0);
    for (int j = 0; j <= k.p; ++j)
        s = s + cp(span - k.p + j) * N[j];
    EXPECT_LT(span, count);
    return s.Xyz() / s.w;
}

TEST(SurfParam, ChordLengthsAveragedOverLines) {
    struct Case {
        const char* name;
        int nu, nv;
        std::vector<V3> pts;
        bool closed;
        Arr wantU;  // averaged over the columns
    };
    const Case cases[] = {
        {"even spacing", 4, 1, {V3(0, 0, 0), V3(1, 0, 0), V3(2, 0, 0), V3(3, 0, 0)}, false, {}},
        {"closed square", 4, 1, {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0)}, true, {}},
        // The second column has a zero-length first chord; the third
        // coincides everywhere and is left out.
        {"averaged",
         3,
         3,
         {V3(0, 0, 0), V3(0, 0, 0), V3(5, 5, 5), V3(1, 0, 0), V3(0, 0, 0), V3(5, 5, 5), V3(4, 0, 0),
          V3(2, 0, 0), V3(5, 5, 5)},
         false,
         {}},
    };
    const std::vector<std::vector<double>> want = {
        {0, 1.0 / 3, 2.0 / 3, 1}, {0, 0.25, 0.5, 0.75, 1}, {0, 0.125, 1}};
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const DynamicGrid<V3> g = Grid(c.nu, c.nv, c.pts);
        Arr u;
        CalcParamAverageUkEq95(u, g, c.closed);
        ASSERT_EQ(u.Count(), int(want[i].size())) << c.name;
        for (int k = 0; k < u.Count(); ++k)
            EXPECT_NEAR(u[k], want[i][size_t(k)], 1e-15) << c.name << " " << k;
        EXPECT_EQ(u[u.Count() - 1], 1.0) << c.name;
    }
    // The V form reads rows: the transposed square gives the same list; the
    // homogeneous form measures the weights too.
    const DynamicGrid<V3> row = Grid(1, 4, {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0)});
    Arr v;
    CalcParamAverageVkEq95(v, row, true);
    ASSERT_EQ(v.Count(), 5);
    EXPECT_NEAR(v[2], 0.5, 1e-15);
    DynamicGrid<V4> h;
    h.Alloc(1, 3);
    h[0][0] = V4(0, 0, 0, 1), h[0][1] = V4(0, 0, 0, 4), h[0][2] = V4(1, 0, 0, 4);
    CalcParamAverageVkEq95(v, h, false);
    ASSERT_EQ(v.Count(), 3);
    EXPECT_NEAR(v[1], 0.75, 1e-15);
    // Every line degenerate or too short: nothing.
    const DynamicGrid<V3> flat = Grid(2, 2, {V3(1, 1, 1), V3(1, 1, 1), V3(1, 1, 1), V3(1, 1, 1)});
    Arr none;
    CalcParamAverageUkEq95(none, flat, false);
    EXPECT_EQ(none.Count(), 0);
    CalcParamAverageVkEq95(none, Grid(2, 1, {V3(0, 0, 0), V3(1, 0, 0)}), false);
    EXPECT_EQ(none.Count(), 0);
}

TEST(SurfInterp, PlanarFourByFourIsExact) {
    std::vector<V3> pts;
    for (int u = 0; u < 4; ++u)
        for (int v = 0; v < 4; ++v) {
            const double x = u * u * 0.7 + v * 0.1, y = v * 1.3 + u * 0.2;
            pts.push_back(V3(x, y, 0.5 * x - 0.25 * y + 2));
        }
    const DynamicGrid<V3> Q = Grid(4, 4, pts);
    K U, V;
    Net out;
    ASSERT_TRUE(GlobalSurfInterp(Q, 3, 3, false, false, U, V, out));
    EXPECT_EQ(U.p, 3);
    EXPECT_EQ(V.p, 3);
    ASSERT_EQ(out.CountU(), 4);
    ASSERT_EQ(out.CountV(), 4);
    Arr uk, vk;
    CalcParamAverageUkEq95(uk, Q, false);
    CalcParamAverageVkEq95(vk, Q, false);
    for (int u = 0; u < 4; ++u)
        for (int v = 0; v < 4; ++v) {
            ExpectNear(Eval(out, U, uk[u], V, vk[v]), Q[u][v], 1e-12);
            EXPECT_EQ(out[u][v].PntI(), -1);
            // Planar data: every control point on the plane, weight 1.
            const V3 c = out[u][v].pw.Xyz();
            EXPECT_NEAR(out[u][v].pw.w, 1.0, 1e-14);
            EXPECT_NEAR(c.z, 0.5 * c.x - 0.25 * c.y + 2, 1e-12);
        }
}

TEST(SurfInterp, RandomGridsPassThroughTheirData) {
    struct Case {
        int nu, nv, p, q;
        bool cu, cv;
        int wantP, wantQ;  // the knot rule: a request of 1 or above the data takes the largest
    };
    const Case cases[] = {
        {4, 4, 3, 3, false, false, 3, 3}, {6, 5, 3, 2, false, false, 3, 2}, {2, 7, 3, 3, false, false, 1, 3},
        {3, 3, 3, 3, false, false, 2, 2}, {5, 6, 1, 3, false, false, 3, 3}, {7, 5, 3, 3, true, false, 3, 3},
        {5, 6, 2, 3, true, false, 2, 3},  {4, 7, 3, 2, false, true, 3, 2},  {6, 3, 3, 1, false, true, 3, 2},
    };
    std::mt19937 rng(23);
    for (const Case& c : cases)
        for (int run = 0; run < 4; ++run) {
            const DynamicGrid<V3> Q =
                c.cu || c.cv ? RingGrid(rng, c.nu, c.nv, c.cu) : RandomGrid(rng, c.nu, c.nv);
            K U, V;
            Net out;
            ASSERT_TRUE(GlobalSurfInterp(Q, c.p, c.q, c.cu, c.cv, U, V, out)) << c.nu << "x" << c.nv;
            EXPECT_EQ(U.p, c.wantP);
            EXPECT_EQ(V.p, c.wantQ);
            EXPECT_EQ(out.CountU(), c.cu ? c.nu + U.p : c.nu);
            EXPECT_EQ(out.CountV(), c.cv ? c.nv + V.p : c.nv);
            EXPECT_EQ(U.IsClosedKnot(), c.cu);
            EXPECT_EQ(V.IsClosedKnot(), c.cv);
            Arr uk, vk;
            CalcParamAverageUkEq95(uk, Q, c.cu);
            CalcParamAverageVkEq95(vk, Q, c.cv);
            double worst = 0;
            for (int u = 0; u < c.nu; ++u)
                for (int v = 0; v < c.nv; ++v)
                    worst = std::max(worst, Eval(out, U, uk[u], V, vk[v]).Dist(Q[u][v]));
            EXPECT_LT(worst, 1e-11) << c.nu << "x" << c.nv << " run " << run;
            // A closed direction repeats its first lines.
            for (int r = 0; c.cu && r < U.p; ++r)
                for (int v = 0; v < out.CountV(); ++v)
                    EXPECT_EQ(out[c.nu + r][v].pw, out[r][v].pw);
            for (int u = 0; c.cv && u < out.CountU(); ++u)
                for (int r = 0; r < V.p; ++r)
                    EXPECT_EQ(out[u][c.nv + r].pw, out[u][r].pw);
        }
}

// Mend: a singular system used to be ignored and its garbage written into
// the surface; it now fails and leaves the knots and the net as they were.
TEST(SurfInterp, SingularDataLeaveTheOutputsAlone) {
    std::mt19937 rng(5);
    DynamicGrid<V3> twice = RandomGrid(rng, 5, 4);
    // Rows 1 and 2 coincide: two equal parameters.
    for (int v = 0; v < 4; ++v)
        twice[2][v] = twice[1][v];
    DynamicGrid<V3> same;
    same.Alloc(3, 3);
    same.Set(V3(1, 2, 3));
    // A closed quadratic through an even number of evenly spaced points.
    std::vector<V3> sq;
    for (int u = 0; u < 4; ++u)
        for (int v = 0; v < 3; ++v)
            sq.push_back(V3(std::cos(u * M_PI / 2), std::sin(u * M_PI / 2), v));
    const DynamicGrid<V3> square = Grid(4, 3, sq);
    struct Case {
        const char* name;
        const DynamicGrid<V3>* Q;
        int p;
        bool cu;
    } cases[] = {{"repeated row", &twice, 3, false},
                 {"one point", &same, 3, false},
                 {"closed quadratic, even count", &square, 2, true}};
    for (const Case& c : cases) {
        K U(2, false, 5), V(1, false, 3);
        const K U0 = U, V0 = V;
        Net out;
        out.Alloc(2, 2);
        out[1][1].pw = V4(7, 8, 9, 1);
        out[1][1].pnt = 42;
        EXPECT_FALSE(GlobalSurfInterp(*c.Q, c.p, 2, c.cu, false, U, V, out)) << c.name;
        EXPECT_TRUE(U.IsEqualKnot(U0)) << c.name;
        EXPECT_TRUE(V.IsEqualKnot(V0)) << c.name;
        ASSERT_EQ(out.CountU(), 2);
        EXPECT_EQ(out[1][1].pnt, 42);
        EXPECT_EQ(out[1][1].pw, V4(7, 8, 9, 1));
    }
}

// End tangents across one direction: n points give n + 2 control points per
// line, the first and last differences are the given vectors, and the lines
// still pass through their data. Both directions, both value kinds.
TEST(SurfInterp, LinesWithEndTangents) {
    std::mt19937 rng(9);
    const int lines = 3, n = 5;
    const DynamicGrid<V3> D = RandomGrid(rng, lines, n);  // rows: lines along V
    DynamicGrid<V3> Dt;
    Dt.Alloc(n, lines);
    for (int r = 0; r < lines; ++r)
        for (int c = 0; c < n; ++c)
            Dt[c][r] = D[r][c];
    Arr t;
    CalcParamAverageVkEq95(t, D, false);
    K across;
    ASSERT_TRUE(across.AllocKnotEq98(t, n, 3, false, true, true));
    ASSERT_EQ(across.CpCount(), n + 2);
    const K other(1, false, lines);
    DynamicArray<V3> st, et;
    for (int r = 0; r < lines; ++r) {
        st.Add(V3(0.3 * r, 1, 0), 4);
        et.Add(V3(0, -0.5, 0.2 * r), 4);
    }
    // Rows of D along V (plain), columns of Dt along U (homogeneous).
    DynamicGrid<V3> P;
    ASSERT_TRUE(InterpolatePwFromRu(P, t, other, across, D, &st, &et));
    DynamicGrid<V4> Dt4, Pt;
    Dt4.Alloc(n, lines);
    for (int c = 0; c < n; ++c)
        for (int r = 0; r < lines; ++r)
            Dt4[c][r] = V4(Dt[c][r], 1);
    ASSERT_TRUE(InterpolatePwFromRv(Pt, t, across, other, Dt4, &st, &et));
    ASSERT_EQ(P.CountU(), lines);
    ASSERT_EQ(P.CountV(), n + 2);
    ASSERT_EQ(Pt.CountU(), n + 2);
    ASSERT_EQ(Pt.CountV(), lines);
    for (int r = 0; r < lines; ++r) {
        ExpectNear(P[r][1] - P[r][0], st[r], 1e-12);
        ExpectNear(P[r][n + 1] - P[r][n], et[r], 1e-12);
        ExpectNear(Pt[1][r].Xyz() - Pt[0][r].Xyz(), st[r], 1e-12);
        EXPECT_NEAR(Pt[1][r].w - Pt[0][r].w, 0.0, 1e-12);
        for (int k = 0; k < n; ++k) {
            const V3 a = EvalLine([&](int i) { return V4(P[r][i], 1); }, n + 2, across, t[k]);
            const V3 b = EvalLine([&](int i) { return Pt[i][r]; }, n + 2, across, t[k]);
            ExpectNear(a, D[r][k], 1e-11);
            ExpectNear(b, D[r][k], 1e-11);
        }
    }
    // Without the tangents there are fewer conditions than unknowns: false,
    // nothing written.
    DynamicGrid<V3> keep;
    keep.Alloc(1, 1);
    keep[0][0] = V3(4, 5, 6);
    EXPECT_FALSE(InterpolatePwFromRu(keep, t, other, across, D, &st, nullptr));
    EXPECT_EQ(keep.CountV(), 1);
    EXPECT_EQ(keep[0][0], V3(4, 5, 6));
}

// Columns interpolated along U into a net closed in V: the wrap columns are
// copies of the first ones, and each column runs through its data.
TEST(SurfInterp, ColumnsIntoANetClosedAcross) {
    std::mt19937 rng(31);
    const int rows = 5, cols = 4;
    const DynamicGrid<V3> R = RandomGrid(rng, rows, cols);
    Arr u;
    CalcParamAverageUkEq95(u, R, false);
    K U;
    ASSERT_TRUE(U.AllocKnotEq98(u, rows, 3, false, false, false));
    const K V(2, true, cols + 2);
    ASSERT_TRUE(V.IsClosedKnot());
    DynamicGrid<V3> P;
    ASSERT_TRUE(InterpolatePwFromRv(P, u, U, V, R, nullptr, nullptr));
    ASSERT_EQ(P.CountU(), rows);
    ASSERT_EQ(P.CountV(), cols + 2);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < 2; ++c)
            EXPECT_EQ(P[r][cols + c], P[r][c]);
    for (int c = 0; c < cols; ++c)
        for (int k = 0; k < rows; ++k)
            ExpectNear(EvalLine([&](int i) { return V4(P[i][c], 1); }, rows, U, u[k]), R[k][c], 1e-11);
}

}  // namespace

}  // namespace SurfInterpTest
