// Grid knot insertion held bit for bit to Boehm's rule written out on every
// line across the new knot, on random rational nets from the hard cases.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "geometry/curve/tests/BasisDefinition.h"
#include "geometry/curve/tests/KnotInsertDefinition.h"
#include "geometry/surface/SurfKnotInsert.h"

namespace SurfKnotInsertDefTest {

namespace {

using V4 = Vec4<double>;
using Knot = BKnot<double>;
using Pw = PntPw4<double>;

// Knots of degree p for n lines in either direction; points and weights
// (0.2 to 5) drawn with repeated values and both zeros.
struct Net {
    Knot ku, kv;
    ObjectGrid<Pw> g;
};

Net MakeNet(std::mt19937& gen) {
    std::uniform_real_distribution<double> wf(0.2, 5.0);
    Net net;
    const int pu = int(gen() % 4), pv = int(gen() % 4);
    const int nu = pu + 1 + int(gen() % 6), nv = pv + 1 + int(gen() % 6);
    net.ku = basisdef::HardKnot(gen, pu, nu, false);
    net.kv = basisdef::HardKnot(gen, pv, nv, false);
    net.g.Alloc(nu, nv);
    for (int u = 0; u < nu; ++u)
        for (int v = 0; v < nv; ++v) {
            const double x = knotdef::HardCoord(gen), y = knotdef::HardCoord(gen),
                         z = knotdef::HardCoord(gen);
            const double w = wf(gen);
            net.g[u][v].pw = V4(x * w, y * w, z * w, w);
            net.g[u][v].pnt = 1000 + u * 100 + v;
        }
    return net;
}

// Line c across direction D of g as the rule's curve over K.
template <class D>
knotdef::DefCurve Line(const ObjectGrid<Pw>& g, const Knot& K, int c) {
    constexpr bool alongU = std::is_same_v<D, GPU>;
    knotdef::DefCurve d;
    d.U = K;
    const int n = alongU ? g.nu : g.nv;
    for (int i = 0; i < n; ++i) {
        const Pw& q = alongU ? g.rows[i][c] : g.rows[c][i];
        d.P.push_back(q.pw);
        d.pnt.push_back(q.pnt);
    }
    return d;
}

// Every inner knot, its neighbours and random values, each into a fresh copy
// of the net, and one value inserted until it is a full (p + 1 fold) knot.
template <class D>
void CheckDirection(const Net& net, std::mt19937& gen) {
    constexpr bool alongU = std::is_same_v<D, GPU>;
    const Knot& K0 = alongU ? net.ku : net.kv;
    const int across = alongU ? net.g.nv : net.g.nu;
    std::vector<double> ts = basisdef::HardParams(gen, K0, 3);
    for (size_t t = 0; t < ts.size(); ++t) {
        ObjectGrid<Pw> g = net.g;
        Knot K = K0;
        std::vector<knotdef::DefCurve> lines;
        for (int c = 0; c < across; ++c)
            lines.push_back(Line<D>(g, K, c));
        const int times = t + 1 == ts.size() ? K0.p + 1 : 1;
        for (int r = 0; r < times; ++r) {
            const double u = ts[t];
            const int m = K.Count(), p = K.p, n = m - p - 1;
            const bool end = u == K[p] || u == K[n];  // clamped ends: refused
            ASSERT_EQ(InsertSurKnotFnc<D>(g, K, false, u, times), !end) << "u " << u;
            if (end)
                break;
            for (auto& l : lines)
                knotdef::DefInsert(l, u);
            ASSERT_EQ(K.Count(), lines[0].U.Count());
            for (int i = 0; i < K.Count(); ++i)
                ASSERT_EQ(std::memcmp(&K[i], &lines[0].U[i], sizeof(double)), 0) << "knot " << i;
            for (int c = 0; c < across; ++c) {
                const knotdef::DefCurve& l = lines[size_t(c)];
                ASSERT_EQ(alongU ? g.nu : g.nv, int(l.P.size()));
                for (int i = 0; i < int(l.P.size()); ++i) {
                    const Pw& q = alongU ? g.rows[i][c] : g.rows[c][i];
                    ASSERT_EQ(std::memcmp(&q.pw, &l.P[size_t(i)], sizeof(V4)), 0)
                        << "line " << c << " item " << i << " u " << u;
                    ASSERT_EQ(q.pnt, l.pnt[size_t(i)]) << "line " << c << " item " << i;
                }
            }
        }
    }
}

TEST(SurfKnotInsertDef, RationalNetsFollowTheRuleLineByLine) {
    std::mt19937 gen(21);
    for (int round = 0; round < 60; ++round) {
        const Net net = MakeNet(gen);
        CheckDirection<GPU>(net, gen);
        CheckDirection<GPV>(net, gen);
        if (::testing::Test::HasFailure())
            return;
    }
}

}  // namespace

}  // namespace SurfKnotInsertDefTest
