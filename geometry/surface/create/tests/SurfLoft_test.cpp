#include "geometry/surface/create/SurfLoft.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "geometry/curve/segments/BSplineSegment.h"
#include "geometry/curve/segments/NurbsSegment.h"
#include "geometry/curve/segments/tests/SegTestUtil.h"
#include "geometry/surface/SurfParam.h"
#include "geometry/surface/tests/SurfTestNets.h"

namespace SurfLoftTest {

namespace {

using namespace surftest;
using segtest::ExpectNear;
using Segs = Container<BaseSeg<double>>;
using Tans = DynamicArray<V3>;

constexpr double kTol = 1e-9;

// Section s of a random set: n control points of degree p (closed: the last
// p repeat the first p and share their points), point indices from 100 s on.
// Sections march along z, or lie around the z axis for a ring across V.
BaseSeg<double>* Section(std::mt19937& g, int s, int count, int n, int p, bool closedU, bool ringV,
                         bool rational) {
    std::uniform_real_distribution<double> c(-0.2, 0.2), w(0.5, 2.0);
    const int distinct = closedU ? n - p : n;
    std::vector<V3> pts;
    std::vector<double> wt;
    for (int i = 0; i < n; ++i) {
        if (i >= distinct) {
            pts.push_back(pts[size_t(i - distinct)]);
            wt.push_back(wt[size_t(i - distinct)]);
            continue;
        }
        // Along U: a line of points, or a ring of them for a closed section.
        const double a = 2 * M_PI * i / distinct;
        const V3 local = closedU ? V3(std::cos(a), std::sin(a), 0) : V3(i * 1.0, 0, 0);
        V3 q = local + V3(c(g), c(g), c(g));
        if (ringV) {
            const double b = 2 * M_PI * (s + c(g)) / count;
            q = V3((4 + q.x) * std::cos(b), (4 + q.x) * std::sin(b), q.y);
        } else {
            q = q + V3(0, 0, s * 1.5);
        }
        pts.push_back(q);
        wt.push_back(rational ? w(g) : 1.0);
    }
    K k(p, closedU, n);
    BaseSeg<double>* seg =
        rational ? static_cast<BaseSeg<double>*>(segtest::MakeSeg<NurbsSegment<double>>(pts, k, wt, 100 * s))
                 : segtest::MakeSeg<BSplineSegment<double>>(pts, k, {}, 100 * s);
    for (int i = distinct; i < n; ++i)
        seg->PM(i).pnt = seg->PC(i - distinct).pnt;
    return seg;
}

Tans RandomTans(std::mt19937& g, int n) {
    std::uniform_real_distribution<double> c(-0.5, 0.5);
    Tans t;
    for (int i = 0; i < n; ++i)
        t.Add(V3(c(g), c(g), 0.5 + c(g)), 8);
    return t;
}

// The V parameter of each section, as the loft measures them.
template <class D>
DynamicArray<double> SectionParams(const Segs& segs, bool ring) {
    const BaseSeg<double>& a = *segs[0];
    const int rows = a.Knot().IsClosedKnot() ? a.Count() - a.Degree() : a.Count();
    DynamicGrid<D> data;
    data.Alloc(rows, segs.Count());
    for (int s = 0; s < segs.Count(); ++s)
        for (int i = 0; i < rows; ++i) {
            if constexpr (std::is_same_v<D, V4>)
                data[i][s] = segs[s]->PC(i).CalcPw4();
            else
                data[i][s] = segs[s]->PC(i).CalcCp();
        }
    DynamicArray<double> v;
    CalcParamAverageVkEq95(v, data, ring);
    return v;
}

V4 Hom(const PntPw4<double>& c) {
    return c.pw;
}
V4 Hom(const PntPos<double>& c) {
    return V4(c.pos, 1.0);
}

// Every section lies on the surface at its V parameter: its control points
// are those of the iso line there (homogeneous, so weights are checked too)
// and points sampled along it agree with the surface.
template <class Net>
void ExpectThroughSections(const Net& net, const K& U, const K& V, const Segs& segs, bool ring) {
    constexpr bool rat = std::is_same_v<Net, Rat>;
    const DynamicArray<double> v = SectionParams<std::conditional_t<rat, V4, V3>>(segs, ring);
    for (int s = 0; s < segs.Count(); ++s) {
        const BaseSeg<double>& seg = *segs[s];
        SCOPED_TRACE(testing::Message() << "section " << s);
        const int span = V.FindSpan(v[s]);
        StaticArray<double, 4> N;
        BasisFuns(N, span, v[s], V);
        for (int i = 0; i < seg.Count(); ++i) {
            V4 iso(0, 0, 0, 0);
            for (int j = 0; j <= V.p; ++j)
                iso = iso + Hom(net[i][span - V.p + j]) * N[j];
            const V4 want = rat ? seg.PC(i).CalcPw4() : V4(seg.PC(i).CalcCp(), 1.0);
            for (int k = 0; k < 4; ++k)
                EXPECT_NEAR(iso[k], want[k], kTol) << "control point " << i;
        }
        const K& ks = seg.Knot();
        const double lo = ks[ks.p], hi = ks[seg.Count()];
        for (int k = 0; k <= 8; ++k) {
            const double t = lo + (hi - lo) * k / 8;
            ExpectNear(Eval(net, U, t, V, v[s]), segtest::At(seg, t), kTol);
        }
    }
}

struct Shape {
    int sections;
    bool ringV, closedU, rational, sTan, eTan;
};

template <class Net>
void LoftAndCheck(std::mt19937& g, const Shape& sh) {
    const int p = 1 + int(g() % 3), n = sh.closedU ? p + 3 + int(g() % 3) : p + 1 + int(g() % 3);
    Segs segs;
    for (int s = 0; s < sh.sections; ++s)
        segs.Add(Section(g, s, sh.sections, n, p, sh.closedU, sh.ringV, sh.rational), 4);
    const Tans st = RandomTans(g, n), et = RandomTans(g, n);
    Net net;
    K U, V;
    ASSERT_TRUE(Loft_SegU(net, U, V, segs, sh.ringV, sh.sTan ? &st : nullptr, sh.eTan ? &et : nullptr));
    const bool ring = sh.ringV && sh.sections > 2;
    ASSERT_EQ(net.CountU(), n);
    EXPECT_EQ(U.p, p);
    EXPECT_EQ(V.IsClosedKnot(), ring);
    ASSERT_EQ(net.CountV(), V.Count() - V.p - 1);
    ExpectThroughSections(net, U, V, segs, ring);
    if (ring) {
        // The ring comes back to the first section at v = 1.
        const K& ks = segs[0]->Knot();
        for (int k = 0; k <= 4; ++k) {
            const double t = ks[ks.p] + (ks[n] - ks[ks.p]) * k / 4;
            ExpectNear(Eval(net, U, t, V, 1.0), segtest::At(*segs[0], t), kTol);
        }
    }
    const int last = net.CountV() - 1;
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(testing::Message() << "row " << i);
        if (ring) {
            // Ends of a ring are inner columns: no section points, wrap
            // columns repeat the first ones.
            EXPECT_EQ(net[i][0].pnt, -1);
            EXPECT_EQ(net[i][last].pnt, -1);
            for (int c = 0; c < V.p; ++c)
                for (int k = 0; k < 4; ++k)
                    EXPECT_EQ(Hom(net[i][last - V.p + 1 + c])[k], Hom(net[i][c])[k]);
            continue;
        }
        EXPECT_EQ(net[i][0].pnt, segs[0]->PC(i).pnt);
        EXPECT_EQ(net[i][last].pnt, segs[sh.sections - 1]->PC(i).pnt);
        for (int c = 1; c < last; ++c)
            EXPECT_EQ(net[i][c].pnt, -1);
        if (i < n - (sh.closedU ? p : 0)) {
            const V4 d0 = Hom(net[i][1]) - Hom(net[i][0]), d1 = Hom(net[i][last]) - Hom(net[i][last - 1]);
            if (sh.sTan)
                ExpectNear(d0.Xyz(), st[i], kTol);
            if (sh.eTan)
                ExpectNear(d1.Xyz(), et[i], kTol);
        }
    }
    if (!sh.closedU)
        return;
    for (int i = 0; i < p; ++i)
        for (int c = 0; c <= last; ++c)
            for (int k = 0; k < 4; ++k)
                EXPECT_EQ(Hom(net[n - p + i][c])[k], Hom(net[i][c])[k]);
}

// Random section sets, every combination of ring across V, closed sections,
// weights and end tangents (which a ring ignores), both net kinds.
TEST(SurfLoft, PassesThroughRandomSections) {
    std::mt19937 g(23);
    for (int sections = 2; sections <= 5; ++sections)
        for (int bits = 0; bits < 32; ++bits) {
            const Shape sh{sections,        (bits & 1) != 0, (bits & 2) != 0,
                           (bits & 4) != 0, (bits & 8) != 0, (bits & 16) != 0};
            SCOPED_TRACE(testing::Message()
                         << sections << " sections, ring " << sh.ringV << ", closed " << sh.closedU
                         << ", rational " << sh.rational << ", tangents " << sh.sTan << sh.eTan);
            for (int rep = 0; rep < 3; ++rep) {
                LoftAndCheck<Rat>(g, sh);
                if (!sh.rational)
                    LoftAndCheck<Plain>(g, sh);
            }
        }
}

// The degree across V follows the number of conditions.
TEST(SurfLoft, DegreeAcrossVFromConditions) {
    struct Case {
        int sections;
        bool sTan, eTan, ring;
        int want;
    } const cases[] = {
        {2, false, false, false, 1}, {3, false, false, false, 2}, {4, false, false, false, 3},
        {6, false, false, false, 3}, {2, true, false, false, 2},  {2, true, true, false, 3},
        {3, false, false, true, 2},  {4, false, false, true, 3},  {2, false, false, true, 1},
    };
    std::mt19937 g(5);
    for (const Case& c : cases) {
        Segs segs;
        for (int s = 0; s < c.sections; ++s)
            segs.Add(Section(g, s, c.sections, 3, 2, false, c.ring, false), 4);
        const Tans t = RandomTans(g, 3);
        Rat net;
        K U, V;
        ASSERT_TRUE(Loft_SegU(net, U, V, segs, c.ring, c.sTan ? &t : nullptr, c.eTan ? &t : nullptr));
        EXPECT_EQ(V.p, c.want) << c.sections << " sections";
    }
}

// Two straight parallel sections give the bilinear surface between them,
// its end columns on the sections' points.
TEST(SurfLoft, TwoLinesGiveBilinearSurface) {
    const K k = segtest::MakeKnot(1, {0, 0, 1, 1});
    Segs segs;
    segs.Add(segtest::MakeSeg<BSplineSegment<double>>({V3(0, 0, 0), V3(2, 0, 0)}, k, {}, 10), 4);
    segs.Add(segtest::MakeSeg<BSplineSegment<double>>({V3(0, 3, 1), V3(2, 3, 1)}, k, {}, 20), 4);
    Plain net;
    K U, V;
    ASSERT_TRUE(Loft_SegU(net, U, V, segs, false, nullptr, nullptr));
    ASSERT_EQ(net.CountU(), 2);
    ASSERT_EQ(net.CountV(), 2);
    EXPECT_EQ(V.p, 1);
    EXPECT_EQ(net[0][0].pnt, 10);
    EXPECT_EQ(net[1][0].pnt, 11);
    EXPECT_EQ(net[0][1].pnt, 20);
    EXPECT_EQ(net[1][1].pnt, 21);
    ExpectNear(Eval(net, U, 0.5, V, 0.5), V3(1, 1.5, 0.5), kTol);
}

// Bad section sets fail and leave the net and both knot vectors as they were.
TEST(SurfLoft, FailuresLeaveOutputUntouched) {
    std::mt19937 g(7);
    auto set = [&](int count, int n) {
        auto segs = std::make_shared<Segs>();
        for (int s = 0; s < count; ++s)
            segs->Add(Section(g, s, count, n, 2, false, false, true), 4);
        return segs;
    };
    struct Case {
        const char* name;
        std::shared_ptr<Segs> segs;
        bool ring;
        int sTan = 0, eTan = 0;  // tangent counts, 0: none
    };
    std::vector<Case> cases;
    cases.push_back({"no section", set(0, 4), false});
    cases.push_back({"one section", set(1, 4), false});
    {
        auto s = set(3, 4);
        s->Add(Section(g, 3, 4, 5, 2, false, false, true), 4);
        cases.push_back({"unequal counts", s, false});
    }
    {
        auto s = set(3, 4);
        s->Add(nullptr, 4);
        cases.push_back({"missing section", s, false});
    }
    {
        // Neighbours that coincide repeat a parameter: the system is singular.
        auto s = set(3, 4);
        s->Add(s->Get(2)->Clone(), 4);
        cases.push_back({"coincident neighbours", s, false});
    }
    {
        auto s = set(1, 4);
        for (int k = 0; k < 3; ++k)
            s->Add(s->Get(0)->Clone(), 4);
        cases.push_back({"all sections alike", s, true});
    }
    {
        // The first knot vector promises more control points than it has:
        // the net would be sized from it and read past the section.
        auto s = set(3, 4);
        s->Get(0)->KnotM()->Add(1.0, 4);
        cases.push_back({"knots beyond the count", s, false});
    }
    cases.push_back({"short start tangents", set(3, 4), false, 3, 0});
    cases.push_back({"short end tangents", set(3, 4), false, 0, 2});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Tans st = RandomTans(g, c.sTan), et = RandomTans(g, c.eTan);
        Rat net;
        net.Alloc(2, 3);
        net[1][2].pw = V4(1, 2, 3, 4);
        net[1][2].pnt = 77;
        K U = segtest::MakeKnot(1, {0, 0, 5, 5}), V = segtest::MakeKnot(2, {0, 0, 0, 9, 9, 9});
        const K U0 = U, V0 = V;
        EXPECT_FALSE(Loft_SegU(net, U, V, *c.segs, c.ring, c.sTan ? &st : nullptr, c.eTan ? &et : nullptr));
        ASSERT_EQ(net.CountU(), 2);
        ASSERT_EQ(net.CountV(), 3);
        EXPECT_EQ(net[1][2].pnt, 77);
        EXPECT_EQ(net[1][2].pw.w, 4.0);
        EXPECT_TRUE(U.IsEqualKnot(U0));
        EXPECT_TRUE(V.IsEqualKnot(V0));
    }
}

TEST(SurfLoft, EqualCountOfSections) {
    std::mt19937 g(3);
    Segs segs;
    EXPECT_TRUE(IsEqualCount(segs));
    segs.Add(Section(g, 0, 3, 4, 2, false, false, false), 4);
    EXPECT_TRUE(IsEqualCount(segs));
    segs.Add(Section(g, 1, 3, 4, 3, false, false, true), 4);
    EXPECT_TRUE(IsEqualCount(segs));
    segs.Add(Section(g, 2, 3, 5, 2, false, false, false), 4);
    EXPECT_FALSE(IsEqualCount(segs));
}

}  // namespace

}  // namespace SurfLoftTest
