// Knot insertion held bit for bit to Boehm's rule written out (on the
// homogeneous points for the rational kind), on random curves from the hard
// cases; the array phase that moves items as blocks held to the plain shift;
// the control box held to one plain pass over the points.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "geometry/curve/segments/BSplineSegment.h"
#include "geometry/curve/KnotEdit.h"
#include "geometry/curve/segments/NurbsSegment.h"
#include "geometry/curve/tests/BasisDefinition.h"
#include "geometry/curve/tests/KnotInsertDefinition.h"

namespace KnotInsertDefTest {

namespace {

using V3 = Vec3<double>;
using V4 = Vec4<double>;
using Knot = BKnot<double>;
using knotdef::DefCurve;
using knotdef::DefInsert;
using knotdef::HardCoord;

template <class V>
bool SameBits(const V& a, const V& b) {
    return std::memcmp(&a, &b, sizeof(V)) == 0;
}

// A random open curve of either kind and its rule form; weights from 0.2 to
// 5 for the rational kind.
template <class S>
void MakeCurve(std::mt19937& g, int p, int n, S& s, DefCurve& c) {
    std::uniform_real_distribution<double> wf(0.2, 5.0);
    c.U = basisdef::HardKnot(g, p, n, false);
    s.AllocP(n);
    for (int i = 0; i < n; ++i) {
        const double x = HardCoord(g), y = HardCoord(g), z = HardCoord(g);
        const double w = S::kRational ? wf(g) : 1.0;
        V4 h(x * w, y * w, z * w, w);
        if constexpr (S::kRational)
            s.cp[i].pw = h;
        else
            s.cp[i].pos = V3(x, y, z);
        s.cp[i].pnt = 100 + i;
        c.P.push_back(S::kRational ? h : V4(x, y, z, 1.0));
        c.pnt.push_back(100 + i);
    }
    s.knot = c.U;
    s.RefreshBox();
}

template <class S>
V4 Hom(const S& s, int i) {
    if constexpr (S::kRational)
        return s.cp[i].pw;
    else
        return V4(s.cp[i].pos, 1.0);
}

template <class S>
V3 Cart(const S& s, int i) {
    if constexpr (S::kRational) {
        const V4& q = s.cp[i].pw;
        return V3(q.x / q.w, q.y / q.w, q.z / q.w);
    } else {
        return s.cp[i].pos;
    }
}

// The box of one pass over the points, in order.
template <class S>
Box3<double> PlainBox(const S& s) {
    Box3<double> b;
    b.SetInverted();
    for (int i = 0; i < s.cp.Count(); ++i)
        b.AddPntFast(Cart(s, i));
    return b;
}

template <class S>
void ExpectSameBox(const S& s, const char* what) {
    const Box3<double> b = PlainBox(s);
    EXPECT_TRUE(s.box.set) << what;
    EXPECT_TRUE(SameBits(s.box.min, b.min) && SameBits(s.box.max, b.max)) << what << " n " << s.cp.Count();
}

template <class S>
void ExpectSameCurve(const S& s, const DefCurve& c, const char* what) {
    ASSERT_EQ(s.cp.Count(), int(c.P.size())) << what;
    ASSERT_EQ(s.knot.Count(), c.U.Count()) << what;
    for (int i = 0; i < s.knot.Count(); ++i)
        ASSERT_TRUE(SameBits(s.knot[i], c.U[i])) << what << " knot " << i;
    for (int i = 0; i < s.cp.Count(); ++i) {
        ASSERT_TRUE(SameBits(Hom(s, i), c.P[size_t(i)])) << what << " point " << i;
        ASSERT_EQ(s.cp[i].pnt, c.pnt[size_t(i)]) << what << " point " << i;
        if (c.pnt[size_t(i)] < 0) {
            ASSERT_EQ(s.cp[i].state, -1) << what << " point " << i;
        }
    }
    ExpectSameBox(s, what);
}

// Inserted values: every knot and its neighbours, both ends, random ones, and
// one value repeated until it is a full (p + 1 fold) knot; single calls and
// whole lists (the list reserves room once).
template <class S>
void CheckKind(uint32_t seed) {
    std::mt19937 g(seed);
    for (int round = 0; round < 120; ++round) {
        const int p = int(g() % 4);
        const int extra = int(g() % 9);
        const int n = p + 1 + extra;
        S s;
        DefCurve c;
        MakeCurve(g, p, n, s, c);
        std::vector<double> ts = basisdef::HardParams(g, c.U, 4);
        std::shuffle(ts.begin(), ts.end(), g);
        ts.resize(std::min<size_t>(ts.size(), 6));
        const double rep = ts.back();
        for (int r = 0; r < p; ++r)
            ts.push_back(rep);
        const bool asList = g() % 2 == 0;
        if (asList) {
            DynamicArray<double> all;
            for (double t : ts) {
                all.Add(t, int(ts.size()));
                DefInsert(c, t);
            }
            s.InsertKnot(all);
            ExpectSameCurve(s, c, "list");
        } else {
            for (double t : ts) {
                DynamicArray<double> one;
                one.Add(t, 1);
                s.InsertKnot(one);
                DefInsert(c, t);
                ExpectSameCurve(s, c, "single");
            }
        }
        if (::testing::Test::HasFailure())
            return;
    }
}

TEST(KnotInsertDef, NonRationalCurvesFollowTheRule) {
    CheckKind<BSplineSegment<double>>(11);
}

TEST(KnotInsertDef, RationalCurvesFollowTheRuleOnHomogeneousPoints) {
    CheckKind<NurbsSegment<double>>(12);
}

// The block moves against the plain shift, open and closed arrays, full and
// with room, every span: the same items, count and capacity.
TEST(KnotInsertDef, BlockMovesEqualThePlainShift) {
    using Pw = PntPw4<double>;
    std::mt19937 g(13);
    std::uniform_real_distribution<double> f(0, 1);
    for (int round = 0; round < 300; ++round) {
        const int p = int(g() % 4), n = p + 1 + int(g() % 8);
        const bool closed = g() % 2 == 0;
        const int room = int(g() % 3), step = 1 + int(g() % 3);
        ObjectArray<Pw> a;
        a.ReAllocMem(n + room);
        for (int i = 0; i < n; ++i) {
            Pw q;
            const double x = HardCoord(g), y = HardCoord(g), z = HardCoord(g), w = 0.2 + 4 * f(g);
            q.pw = V4(x, y, z, w);
            q.pnt = i;
            q.state = int(i % 3);
            q.uv = Interval(i, 1);
            a.Add(q, 1);
        }
        ObjectArray<Pw> b;
        b.ReAllocMem(n + room);
        for (int i = 0; i < n; ++i)
            b.Add(a[i], 1);
        const int k = p + int(g() % uint32_t(n - p));
        double alpha[3];
        for (double& v : alpha)
            v = f(g);
        knotedit_detail::InsertCurPnts(a, p, alpha, k, closed, step);
        knotedit_detail::InsertCurPntsBytewise(b, p, alpha, k, closed, step);
        ASSERT_EQ(a.Count(), b.Count());
        ASSERT_EQ(a.Capacity(), b.Capacity());
        for (int i = 0; i < a.Count(); ++i) {
            ASSERT_TRUE(SameBits(a[i].pw, b[i].pw)) << "round " << round << " item " << i;
            ASSERT_EQ(a[i].pnt, b[i].pnt);
            ASSERT_EQ(a[i].state, b[i].state);
            ASSERT_EQ(a[i].uv.start, b[i].uv.start);
            ASSERT_EQ(a[i].uv.count, b[i].uv.count);
        }
    }
}

// The box runs side by side and joins them; every count up to 13 (all
// splits), points from the pool of repeated values and both zeros.
template <class S>
void CheckBoxes(uint32_t seed) {
    std::mt19937 g(seed);
    std::uniform_real_distribution<double> wf(0.2, 5.0);
    for (int round = 0; round < 400; ++round) {
        const int n = round % 14;
        S s;
        s.AllocP(n);
        for (int i = 0; i < n; ++i) {
            const double x = HardCoord(g), y = HardCoord(g), z = HardCoord(g);
            if constexpr (S::kRational) {
                const double w = wf(g);
                s.cp[i].pw = V4(x * w, y * w, z * w, w);
            } else {
                s.cp[i].pos = V3(x, y, z);
            }
        }
        s.RefreshBox();
        ExpectSameBox(s, "box");
        if (::testing::Test::HasFailure())
            return;
    }
}

TEST(KnotInsertDef, BoxEqualsOnePlainPass) {
    CheckBoxes<BSplineSegment<double>>(14);
    CheckBoxes<NurbsSegment<double>>(15);
}

}  // namespace

}  // namespace KnotInsertDefTest
