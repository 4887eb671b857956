/*
 * Checks knot insertion, removal and refinement on control grids by evaluating the surface before
 * and after and by comparing items and knots. Seeded nets come from MakeNet, so a failing seed
 * named in a trace rebuilds the same net. Items of four kinds are lifted to homogeneous form by
 * Hom, which lets one evaluator and one set of deviation measures serve plain, weighted and bare
 * value grids. The surface is evaluated by summing basis functions over the whole net, so a wrong
 * span search in the edited code can't hide in the check. Exact comparison is used where values
 * are copied or the arithmetic must match, and tolerances where the results are computed by
 * different steps.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "geometry/curve/Basis.h"
#include "geometry/surface/SurfKnotInsert.h"
#include "geometry/surface/SurfKnotRefine.h"
#include "geometry/surface/SurfKnotRemove.h"

namespace SurfKnotTest {

namespace {

using V3 = Vec3<double>;
using V4 = Vec4<double>;
using Knot = BKnot<double>;
using Pw = PntPw4<double>;
using Pos = PntPos<double>;

// The item is already multiplied by its weight, so it passes through as it is.
V4 Hom(const Pw& c) {
    return c.pw;
}
// A plain position takes weight 1, so the weighted sum in Eval and its final division hold for it
// too.
V4 Hom(const Pos& c) {
    return V4(c.pos, 1.0);
}
V4 Hom(const V4& c) {
    return c;
}
V4 Hom(const V3& c) {
    return V4(c, 1.0);
}
// Euclidean distance over all four components, weight included. A result of exactly 0 is used as
// an equality test, which a NaN component fails.
double D4(const V4& a, const V4& b) {
    const V4 d = a - b;
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z + d.w * d.w);
}

// A random net: degrees, counts, one direction closed or none, plain or
// rational. A closed direction repeats its first p lines (same points) at
// the end and continues its outer knots by one period.
struct Net {
    int pu = 3, pv = 2;
    int closed = 0;  // 0 none, 1 U, 2 V
    bool rational = false;
    Knot ku, kv;
    ObjectGrid<Pw> g;
};

// Fills k for n lines of degree p: p + 1 zeros, n - p - 1 sorted inner knots and p + 1 ones. With
// p = 2 and n = 5 that is 8 knots: k[0..2] = 0, k[3] and k[4] random, k[5..7] = 1.
void RandomKnot(Knot& k, int p, int n, bool closed, std::mt19937& rng) {
    // Kept off 0 and 1, so an inner knot never adds to the multiplicity of an end.
    std::uniform_real_distribution<double> d(0.05, 0.95);
    k.p = p;
    k.ReAlloc(n + p + 1);
    std::vector<double> in;
    const int first = p + 1, last = n - 1;
    for (int i = first; i <= last; ++i)
        in.push_back(d(rng));
    // Knots must not decrease, and the draws come in any order.
    std::sort(in.begin(), in.end());
    for (int i = 0; i <= p; ++i) {
        k[i] = 0;
        k[n + i] = 1;
    }
    for (int i = first; i <= last; ++i)
        k[i] = in[i - first];
    // Must come last: the outer knots are derived from the inner ones, which have to be in place
    // by then.
    if (closed)
        knotedit_detail::RebuildClosedKnots(k);
}

// Builds a net from the seed alone. Degrees are 1 to 3, and du and dv count the distinct lines,
// from p + 1 to p + 4; a closed direction gets p more for its repeats. Closed in U with pu = 2 and
// du = 4 gives nu = 6, where rows 4 and 5 copy rows 0 and 1.
Net MakeNet(uint32_t seed) {
    std::mt19937 rng(seed);
    Net net;
    net.pu = 1 + int(rng() % 3);
    net.pv = 1 + int(rng() % 3);
    net.closed = int(rng() % 3);
    net.rational = rng() % 2 == 1;
    const bool cu = net.closed == 1, cv = net.closed == 2;
    const int du = net.pu + 1 + int(rng() % 4), dv = net.pv + 1 + int(rng() % 4);
    const int nu = cu ? du + net.pu : du, nv = cv ? dv + net.pv : dv;
    RandomKnot(net.ku, net.pu, nu, cu, rng);
    RandomKnot(net.kv, net.pv, nv, cv, rng);
    std::uniform_real_distribution<double> c(-1, 1), w(0.5, 2);
    net.g.Alloc(nu, nv);
    for (int u = 0; u < nu; ++u)
        for (int v = 0; v < nv; ++v) {
            // The source line has a smaller index in the closed direction, so the row by row loop
            // has already filled it.
            const int su = cu && u >= du ? u - du : u, sv = cv && v >= dv ? v - dv : v;
            if (su != u || sv != v) {
                net.g.rows[u][v] = net.g.rows[su][sv];
                continue;
            }
            // Weights stay within 0.5 to 2, so the weight sum that Eval divides by can't vanish
            // inside the range. Nets that aren't rational carry weight 1, and Plain then loses
            // nothing.
            const double wt = net.rational ? w(rng) : 1.0;
            const V3 p(u + 0.3 * c(rng), v + 0.3 * c(rng), c(rng));
            net.g.rows[u][v].pw = V4(p * wt, wt);
            // Unique per item, as nets have far fewer than 100 columns; tests read the original
            // row and column back from it.
            net.g.rows[u][v].pnt = u * 100 + v;
        }
    return net;
}

// The first net from seed s on that is open both ways and has an inner U knot.
Net OpenNet(uint32_t s) {
    // Tries seeds upward without a bound. The inner knot count is Count() - 2p - 2: 8 knots of
    // degree 2 leave 2.
    for (;; ++s) {
        Net net = MakeNet(s);
        if (net.closed == 0 && net.ku.Count() - 2 * net.ku.p - 2 > 0)
            return net;
    }
}

// The surface point by the basis functions one by one (no span search).
template <class G>
V3 Eval(const G& g, const Knot& ku, const Knot& kv, double u, double v) {
    // Accumulates the homogeneous sum of item times both basis values; dividing by the summed
    // weight at the end gives the rational point.
    V4 s(0, 0, 0, 0);
    for (int i = 0; i < g.nu; ++i) {
        double a;
        BasisFun(i, u, ku, a);
        // A basis function vanishes outside its p + 1 spans, so most rows of a long net are
        // skipped here.
        if (a == 0)
            continue;
        for (int j = 0; j < g.nv; ++j) {
            double b;
            BasisFun(j, v, kv, b);
            s = s + Hom(g.rows[i][j]) * (a * b);
        }
    }
    return s.Xyz() / s.w;
}

// Largest distance between two surfaces over a grid of samples inside the
// first one's range.
template <class G>
double MaxDev(const G& a, const Knot& au, const Knot& av, const G& b, const Knot& bu, const Knot& bv) {
    double d = 0;
    const int S = 9;
    for (int i = 0; i < S; ++i)
        for (int j = 0; j < S; ++j) {
            // The offsets 0.37 and 0.61 keep samples off the ends and off regular fractions: u
            // runs from 4% to 93% of the range. Both surfaces are read at the same (u, v), so a
            // changed parametrization counts as a deviation even if the shape is the same.
            const double u = au.StartT() + (au.EndT() - au.StartT()) * (i + 0.37) / S;
            const double v = av.StartT() + (av.EndT() - av.StartT()) * (j + 0.61) / S;
            d = std::max(d, Eval(a, au, av, u, v).Dist(Eval(b, bu, bv, u, v)));
        }
    return d;
}

template <class G>
double MaxItemDev(const G& a, const G& b) {
    // Infinity fails every upper bound a caller sets, and the early return keeps the loops from
    // indexing past the smaller grid.
    if (a.nu != b.nu || a.nv != b.nv)
        return std::numeric_limits<double>::infinity();
    double d = 0;
    for (int u = 0; u < a.nu; ++u)
        for (int v = 0; v < a.nv; ++v) {
            // Compares homogeneous values, so a changed weight shows even where the projected
            // point is unchanged.
            const V4 x = Hom(a.rows[u][v]) - Hom(b.rows[u][v]);
            d = std::max({d, std::fabs(x.x), std::fabs(x.y), std::fabs(x.z), std::fabs(x.w)});
        }
    return d;
}

// Largest difference between knots of equal index; a different count or degree gives infinity, as
// in MaxItemDev.
double MaxKnotDev(const Knot& a, const Knot& b) {
    if (a.Count() != b.Count() || a.p != b.p)
        return std::numeric_limits<double>::infinity();
    double d = 0;
    for (int i = 0; i < a.Count(); ++i)
        d = std::max(d, std::fabs(a[i] - b[i]));
    return d;
}

// The plain twin of a net: positions, same points.
ObjectGrid<Pos> Plain(const ObjectGrid<Pw>& g) {
    ObjectGrid<Pos> out;
    out.Alloc(g.nu, g.nv);
    for (int u = 0; u < g.nu; ++u)
        for (int v = 0; v < g.nv; ++v)
            out.rows[u][v] = Pos(g.rows[u][v].pw.Xyz() / g.rows[u][v].pw.w, g.rows[u][v].pnt);
    // Dividing by the weight projects each item to its position. For a rational net the result is
    // a different surface from the original, not another form of it.
    return out;
}

// A closed direction still repeats its first p lines (points included) and
// its outer knots are the inner ones one period on.
template <class G>
void ExpectPeriodic(const G& g, const Knot& k, bool alongU) {
    const int p = k.p, n = k.Count() - p - 1, lines = alongU ? g.nu : g.nv, across = alongU ? g.nv : g.nu;
    ASSERT_EQ(lines, n);
    for (int j = 0; j < p; ++j)
        for (int c = 0; c < across; ++c) {
            const auto& a = alongU ? g.rows[j][c] : g.rows[c][j];
            const auto& b = alongU ? g.rows[n - p + j][c] : g.rows[c][n - p + j];
            // Exactly 0: the repeats have to be copies, not values computed a second time with
            // their own rounding.
            EXPECT_EQ(D4(Hom(a), Hom(b)), 0) << j;
            EXPECT_EQ(a.PntI(), b.PntI()) << j;
        }
    const double per = k.EndT() - k.StartT();
    for (int j = 0; j <= p; ++j) {
        // The two checks cover both ends: knots from the range end on against those from its start
        // on, and the knots up to the start against those up to the end.
        EXPECT_NEAR(k[n + j] - k[p + j], per, 1e-12) << j;
        EXPECT_NEAR(k[n - p + j] - k[j], per, 1e-12) << j;
    }
}

// Insertion, then removal of what went in, along one direction.
template <class I>
void CheckInsertRemove(const Net& net, ObjectGrid<I> g0, bool alongU, uint32_t seed) {
    // Takes the grid by value and the knots from the net, so g0 may be the net itself or its plain
    // twin. Each parameter starts from fresh copies, inserts once, checks the surface, then
    // removes the knot and expects the starting grid and knots back.
    const Knot& k0 = alongU ? net.ku : net.kv;
    const bool closed = alongU ? net.closed == 1 : net.closed == 2;
    std::mt19937 rng(seed);
    const int p = k0.p, n = k0.Count() - p - 1;
    // Inside a random span, inside the first span, on an inner knot.
    std::vector<double> us = {
        k0.StartT() + (k0.EndT() - k0.StartT()) * std::uniform_real_distribution<double>(0.01, 0.99)(rng),
        k0[p] + 0.3 * (k0[p + 1] - k0[p])};
    // With n = p + 1 there is a single span, and k0[p + 1] is already the range end, which a
    // clamped direction refuses.
    if (p + 1 < n)
        us.push_back(k0[p + 1]);
    for (const double t : us) {
        SCOPED_TRACE(::testing::Message() << "u " << t << (alongU ? " along U" : " along V"));
        ObjectGrid<I> g = g0;
        Knot k = k0;
        const bool ok =
            alongU ? InsertSurKnotFnc<GPU>(g, k, closed, t, 1) : InsertSurKnotFnc<GPV>(g, k, closed, t, 1);
        ASSERT_TRUE(ok);
        EXPECT_EQ(k.Count(), k0.Count() + 1);
        EXPECT_EQ(alongU ? g.nu : g.nv, n + 1);
        // Just one direction gains a knot; the other keeps its own.
        const Knot& au = alongU ? k : net.ku;
        const Knot& av = alongU ? net.kv : k;
        EXPECT_LT(MaxDev(g0, net.ku, net.kv, g, au, av), 1e-10);
        if (closed)
            ExpectPeriodic(g, k, alongU);
        // The removal wants an index. Exact comparison finds the knot because t must be stored
        // unrounded; when t doubles an inner knot, the loop ends on the last copy.
        int idx = -1;
        for (int i = 0; i < k.Count(); ++i)
            if (k[i] == t)
                idx = i;
        ASSERT_GE(idx, 0);
        // The direction is a number here, 0 for U and 1 for V, and no closed flag is passed, yet a
        // closed net must come out periodic.
        ASSERT_TRUE(RemoveSurKnotFnc(g, k, alongU ? 0 : 1, idx));
        EXPECT_LT(MaxKnotDev(k, k0), 1e-12);
        // Looser than the knot bound, since the removal has to compute the lines back from the
        // edited grid and rounding builds up.
        EXPECT_LT(MaxItemDev(g, g0), 1e-9);
        if (closed)
            ExpectPeriodic(g, k, alongU);
    }
}

// Number of seeds in the sweeps. It must be large enough for all six combinations of closing and
// weighting to turn up, which the first test asserts.
constexpr uint32_t kNets = 36;

// Random open and closed, plain and rational nets; both directions.
TEST(SurfKnotInsert, KeepsTheSurfaceAndRemovalUndoesIt) {
    int kinds[3][2] = {};
    for (uint32_t s = 0; s < kNets; ++s) {
        const Net net = MakeNet(s);
        SCOPED_TRACE(::testing::Message() << "net " << s << " p " << net.pu << "x" << net.pv << " closed "
                                          << net.closed << " rational " << net.rational);
        ++kinds[net.closed][net.rational];
        // On a net closed in one direction, the other pass inserts into an open direction that
        // runs across repeated lines.
        for (const bool alongU : {true, false}) {
            if (net.rational)
                CheckInsertRemove(net, net.g, alongU, s);
            else
                CheckInsertRemove(net, Plain(net.g), alongU, s);
        }
    }
    for (auto& k : kinds)
        EXPECT_TRUE(k[0] > 0 && k[1] > 0);  // every kind is in the table
}

// The grid insertion gives, bit for bit, what the curve insertion gives on
// every line on its own (the way it was built first): random open and closed,
// plain and rational nets, values inside spans and on inner knots.
TEST(SurfKnotInsert, EqualsTheCurveInsertionLineByLine) {
    std::mt19937 rng(5);
    for (uint32_t s = 0; s < kNets; ++s) {
        const Net net = MakeNet(s);
        for (const bool alongU : {true, false}) {
            const Knot& k0 = alongU ? net.ku : net.kv;
            const bool closed = net.closed == (alongU ? 1 : 2);
            const int lines = alongU ? net.g.nu : net.g.nv, across = alongU ? net.g.nv : net.g.nu;
            for (int trial = 0; trial < 4; ++trial) {
                std::uniform_real_distribution<double> f(0.001, 0.999);
                // Picks an inner knot index from p + 1 to lines - 1. With lines = 5 and p = 2 that
                // is 3 or 4; with lines = 3 it gives 3, which fails the inner < lines test below,
                // and a random value is used instead.
                const int inner = k0.p + 1 + int(rng() % uint32_t(std::max(1, lines - k0.p - 1)));
                const double t = trial == 3 && inner < lines
                                     ? k0[inner]
                                     : k0.StartT() + f(rng) * (k0.EndT() - k0.StartT());
                ObjectGrid<Pw> g = net.g;
                Knot k = k0;
                ASSERT_TRUE(alongU ? InsertSurKnotFnc<GPU>(g, k, closed, t, 1)
                                   : InsertSurKnotFnc<GPV>(g, k, closed, t, 1));
                for (int c = 0; c < across; ++c) {
                    ObjectArray<Pw> line;
                    for (int i = 0; i < lines; ++i)
                        line.Add(alongU ? net.g.rows[i][c] : net.g.rows[c][i], lines);
                    Knot kc = k0;
                    // The curve version is handed the span, while the grid version finds it alone.
                    // FindSpan runs on the knots before the insertion, as arguments are evaluated
                    // before the call.
                    InsertCurKnotFnc(line, kc, closed, t, kc.FindSpan(t), 1);
                    ASSERT_EQ(line.Count(), lines + 1);
                    ASSERT_TRUE(kc.IsEqualKnot(k));
                    for (int i = 0; i <= lines; ++i) {
                        const Pw& a = alongU ? g.rows[i][c] : g.rows[c][i];
                        // Bytes are stricter than ==: 0 and -0 would differ. The fields compared
                        // below catch item data lost or misplaced while lines move.
                        ASSERT_EQ(std::memcmp(&a.pw, &line[i].pw, sizeof(V4)), 0)
                            << "net " << s << " line " << c;
                        ASSERT_EQ(a.PntI(), line[i].PntI());
                        ASSERT_EQ(a.State(), line[i].State());
                        ASSERT_EQ(a.UvI().start, line[i].UvI().start);
                        ASSERT_EQ(a.UvI().count, line[i].UvI().count);
                    }
                }
            }
        }
    }
}

// Inserted items have no point yet; moved and untouched ones keep theirs.
TEST(SurfKnotInsert, NewItemsHaveNoPoint) {
    const Net net = OpenNet(3);
    ObjectGrid<Pos> g = Plain(net.g);
    Knot k = net.ku;
    // Both are taken before the insertion, so the grid then has n + 1 rows, 0 to n. With p = 2 and
    // n = 5, row 0 stays, rows 1 and 2 are computed, and rows 3 to 5 are the former rows 2 to 4.
    const int p = k.p, n = g.nu;
    const double t = 0.5 * (k[p] + k[p + 1]);
    ASSERT_TRUE(InsertSurKnotFnc<GPU>(g, k, false, t, 1));
    for (int v = 0; v < g.nv; ++v) {
        EXPECT_EQ(g.rows[0][v].PntI(), v);  // t lies in the first span
        for (int u = 1; u <= p; ++u)
            EXPECT_EQ(g.rows[u][v].PntI(), -1) << u;
        for (int u = p + 1; u <= n; ++u)
            EXPECT_EQ(g.rows[u][v].PntI(), (u - 1) * 100 + v) << u;
    }
}

// Values outside the range, at a clamped end or not a number change
// nothing; so do grids that do not fit their knots.
TEST(SurfKnotInsert, RefusedValuesChangeNothing) {
    const Net net = OpenNet(7);
    const Knot open = net.ku;
    Knot closedK;
    std::mt19937 rng(1);
    // Same degree and count as the open knots, so the grid fits and the refusal can come from the
    // value alone. A closed vector has outer knots below its start, so StartT() - 0.01 lies within
    // the knots but outside the range.
    RandomKnot(closedK, open.p, open.Count() - open.p - 1, true, rng);
    struct Case {
        const char* what;
        const Knot* k;
        double u;
    } cases[] = {
        {"below", &open, -0.1},        {"above", &open, 1.1},
        {"clamped start", &open, 0.0}, {"clamped end", &open, 1.0},
        {"nan", &open, std::nan("")},  {"below a closed range", &closedK, closedK.StartT() - 0.01},
    };
    // NaN has its own row because it compares false with everything and slips through a guard that
    // merely rejects u < start or u > end.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ObjectGrid<Pw> g = net.g;
        Knot k = *c.k;
        EXPECT_FALSE(InsertSurKnotFnc<GPU>(g, k, c.k == &closedK, c.u, 1));
        EXPECT_TRUE(IsEqualGrid(g, net.g));
        EXPECT_TRUE(k.IsEqualKnot(*c.k));
    }
    // The V knots do not fit the rows.
    ObjectGrid<Pw> g = net.g;
    Knot k = net.kv;
    // Random counts may coincide, and the V knots would then fit the rows; the check runs when
    // they don't.
    if (net.kv.Count() - net.kv.p - 1 != g.nu) {
        EXPECT_FALSE(InsertSurKnotFnc<GPU>(g, k, false, 0.5, 1));
        EXPECT_TRUE(IsEqualGrid(g, net.g));
    }
    ObjectGrid<Pw> empty;
    k = net.ku;
    EXPECT_FALSE(InsertSurKnotFnc<GPV>(empty, k, false, 0.5, 1));
    EXPECT_TRUE(k.IsEqualKnot(net.ku));
}

// With the caller's plan as growth the grid grows once for all insertions.
TEST(SurfKnotInsert, GrowthHintGrowsOnce) {
    const Net net = OpenNet(11);
    for (const bool alongU : {true, false}) {
        ObjectGrid<Pw> g = net.g;
        Knot k = alongU ? net.ku : net.kv;
        const int n0 = alongU ? g.nu : g.nv, plan = 6;
        int cap = -1;
        for (int i = 0; i < plan; ++i) {
            const double t = k.StartT() + (k.EndT() - k.StartT()) * (i + 0.5) / plan;
            ASSERT_TRUE(alongU ? InsertSurKnotFnc<GPU>(g, k, false, t, plan)
                               : InsertSurKnotFnc<GPV>(g, k, false, t, plan));
            // The capacity after the first insertion is the reference; a later change would mean
            // the grid grew again.
            if (i == 0)
                cap = alongU ? g.ucap : g.vcap;
            EXPECT_EQ(alongU ? g.ucap : g.vcap, cap);
        }
        // Room for the whole plan must be there from the first insertion, not just for one more
        // line.
        EXPECT_GE(cap, n0 + plan);
        EXPECT_EQ(alongU ? g.nu : g.nv, n0 + plan);
        EXPECT_LT(MaxDev(net.g, net.ku, net.kv, g, alongU ? k : net.ku, alongU ? net.kv : k), 1e-10);
    }
}

// The scratch value grids of the patch builders insert like the nets.
TEST(SurfKnotInsert, ValueGridsMatchTheNets) {
    const Net net = MakeNet(5);
    ObjectGrid<Pw> g = net.g;
    ObjectGrid<V4> h;
    ObjectGrid<Pos> gp = Plain(net.g);
    ObjectGrid<V3> hp;
    h.Alloc(g.nu, g.nv);
    hp.Alloc(g.nu, g.nv);
    for (int u = 0; u < g.nu; ++u)
        for (int v = 0; v < g.nv; ++v) {
            h.rows[u][v] = g.rows[u][v].pw;
            hp.rows[u][v] = gp.rows[u][v].pos;
        }
    const bool cu = net.closed == 1;
    // One knot copy per grid, since each insertion edits the knots it is given.
    Knot k1 = net.ku, k2 = net.ku, k3 = net.ku, k4 = net.ku;
    const double t = 0.4 * net.ku.StartT() + 0.6 * net.ku.EndT();
    ASSERT_TRUE(InsertSurKnotFnc<GPU>(g, k1, cu, t, 1));
    ASSERT_TRUE(InsertSurKnotFnc<GPU>(h, k2, cu, t, 1));
    ASSERT_TRUE(InsertSurKnotFnc<GPU>(gp, k3, cu, t, 1));
    ASSERT_TRUE(InsertSurKnotFnc<GPU>(hp, k4, cu, t, 1));
    EXPECT_TRUE(k1.IsEqualKnot(k2) && k1.IsEqualKnot(k3) && k1.IsEqualKnot(k4));
    ASSERT_EQ(h.nu, g.nu);
    for (int u = 0; u < g.nu; ++u)
        for (int v = 0; v < g.nv; ++v) {
            // Exact equality: the item type may change what is stored beside the value, not the
            // arithmetic on it.
            EXPECT_EQ(D4(Hom(g.rows[u][v]), Hom(h.rows[u][v])), 0);
            EXPECT_EQ(D4(Hom(gp.rows[u][v]), Hom(hp.rows[u][v])), 0);
        }
}

// Inner knots only: an outer index changes nothing, neither the grid nor
// the knots.
TEST(SurfKnotRemove, OuterKnotsChangeNothing) {
    for (uint32_t s : {2u, 9u}) {
        const Net net = MakeNet(s);
        const int m = net.ku.Count(), p = net.ku.p;
        // Inner knots are p + 1 to m - p - 2. The list takes the indices just outside that span on
        // both sides, the first and last knots, and one step past each end of the array.
        for (const int idx : {-1, 0, p, m - p - 1, m - 1, m}) {
            SCOPED_TRACE(idx);
            ObjectGrid<Pw> g = net.g;
            Knot k = net.ku;
            EXPECT_FALSE(RemoveSurKnotFnc(g, k, 0, idx));
            EXPECT_TRUE(IsEqualGrid(g, net.g));
            EXPECT_TRUE(k.IsEqualKnot(net.ku));
        }
    }
}

// A knot that shapes the surface goes all the same (no tolerance).
TEST(SurfKnotRemove, ShapingKnotGoesAnyway) {
    const Net net = OpenNet(4);
    ObjectGrid<Pw> g = net.g;
    Knot k = net.ku;
    // p + 1 is the first inner knot, which OpenNet guarantees. Only the sizes are checked, as the
    // surface is expected to change.
    ASSERT_TRUE(RemoveSurKnotFnc(g, k, 0, net.ku.p + 1));
    EXPECT_EQ(g.nu, net.g.nu - 1);
    EXPECT_EQ(k.Count(), net.ku.Count() - 1);
    EXPECT_EQ(g.nv, net.g.nv);
}

// Refinement keeps the surface and agrees with inserting one by one.
TEST(SurfKnotRefine, KeepsTheSurfaceLikeSingleInsertions) {
    for (uint32_t s = 0; s < kNets; ++s) {
        const Net net = MakeNet(s);
        SCOPED_TRACE(::testing::Message() << "net " << s << " closed " << net.closed);
        for (const bool alongU : {true, false}) {
            const Knot& k0 = alongU ? net.ku : net.kv;
            const int p = k0.p;
            DynamicArray<double> X;
            X.Add(k0[p] + 0.25 * (k0[p + 1] - k0[p]), 1);
            if (p + 1 < k0.Count() - p - 1)
                X.Add(k0[p + 1], 1);  // raises an inner knot's multiplicity
            X.Add(0.5 * (k0.StartT() + k0.EndT()), 1);
            // k0[Count() - p - 2] is the last knot before the range end, so this value falls in
            // the last span. On a single span from 0 to 1 the list is 0.25, 0.5 and 0.9.
            X.Add(k0.EndT() - 0.1 * (k0.EndT() - k0[k0.Count() - p - 2]), 1);
            // The refinement refuses an unsorted list, and the order of these values depends on
            // where the random knots fell.
            std::sort(X.data, X.data + X.Count());
            ObjectGrid<Pw> out;
            Knot ok;
            ASSERT_TRUE(alongU ? RefineSurKnotU_Legacy(out, ok, net.g, k0, X)
                               : RefineSurKnotV_Legacy(out, ok, net.g, k0, X));
            EXPECT_EQ(ok.Count(), k0.Count() + X.Count());
            EXPECT_EQ(alongU ? out.nu : out.nv, (alongU ? net.g.nu : net.g.nv) + X.Count());
            EXPECT_LT(MaxDev(net.g, net.ku, net.kv, out, alongU ? ok : net.ku, alongU ? net.kv : ok), 1e-10);
            if (net.closed != 0)
                continue;  // no periodic bookkeeping in the refinement
            ObjectGrid<Pw> one = net.g;
            Knot k1 = k0;
            for (int i = 0; i < X.Count(); ++i)
                ASSERT_TRUE(alongU ? InsertSurKnotFnc<GPU>(one, k1, false, X[i], 4)
                                   : InsertSurKnotFnc<GPV>(one, k1, false, X[i], 4));
            EXPECT_TRUE(k1.IsEqualKnot(ok));
            // A tolerance rather than equal bits, because one pass and repeated insertion round in
            // different orders.
            EXPECT_LT(MaxItemDev(one, out), 1e-12);
        }
    }
}

// Copied items keep their point, computed ones have none; the value grids
// give the same values.
TEST(SurfKnotRefine, PointsAndValueGrids) {
    const Net net = OpenNet(6);
    const ObjectGrid<Pos> g = Plain(net.g);
    const Knot& k0 = net.kv;
    DynamicArray<double> X;
    // One value inside a span: p items per row are computed and the rest copied, which is the
    // count checked below.
    X.Add(0.5 * (k0.StartT() + k0.EndT()), 1);
    ObjectGrid<Pos> out;
    Knot ok;
    ASSERT_TRUE(RefineSurKnotV_Legacy(out, ok, g, k0, X));
    int fresh = 0;
    for (int u = 0; u < out.nu; ++u) {
        EXPECT_EQ(out.rows[u][0].PntI(), g.rows[u][0].PntI());
        EXPECT_EQ(out.rows[u][out.nv - 1].PntI(), g.rows[u][g.nv - 1].PntI());
        for (int v = 0; v < out.nv; ++v)
            fresh += out.rows[u][v].PntI() == -1;
    }
    EXPECT_EQ(fresh, out.nu * k0.p);

    // Runs the same refinement on a second grid type holding bare vectors, which have no point
    // index to carry.
    DynamicGrid<V3> d, dout;
    d.Alloc(g.nu, g.nv);
    for (int u = 0; u < g.nu; ++u)
        for (int v = 0; v < g.nv; ++v)
            d.rows[u][v] = g.rows[u][v].pos;
    Knot dk;
    ASSERT_TRUE(RefineSurKnotV_Legacy(dout, dk, d, k0, X));
    EXPECT_TRUE(dk.IsEqualKnot(ok));
    ASSERT_EQ(dout.nv, out.nv);
    for (int u = 0; u < out.nu; ++u)
        for (int v = 0; v < out.nv; ++v)
            EXPECT_EQ(dout.rows[u][v].Dist(out.rows[u][v].pos), 0);
}

// An empty, unsorted or out-of-range list, or a knot at a clamped end,
// answers false with a copy of the input.
TEST(SurfKnotRefine, RefusedListsCopyTheInput) {
    const Net net = OpenNet(8);
    const Knot& k0 = net.ku;
    struct Case {
        const char* what;
        std::vector<double> x;
    } cases[] = {
        {"empty", {}},           {"unsorted", {0.6, 0.4}},      {"below", {-0.5}},
        {"above", {1.5}},        {"clamped start", {0.0, 0.5}}, {"clamped end", {0.5, 1.0}},
        {"nan", {std::nan("")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DynamicArray<double> X;
        for (const double x : c.x)
            X.Add(x, 1);
        ObjectGrid<Pw> out;
        Knot ok;
        // One bad value refuses the whole list, as in {0.0, 0.5}. The outputs must still be
        // filled, so a caller can go on with them whatever the answer.
        EXPECT_FALSE(RefineSurKnotU_Legacy(out, ok, net.g, k0, X));
        EXPECT_TRUE(IsEqualGrid(out, net.g));
        EXPECT_TRUE(ok.IsEqualKnot(k0));
    }
}

}  // namespace

}  // namespace SurfKnotTest
