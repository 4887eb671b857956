#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <thread>
#include <vector>

#include "geometry/curve/Arcs.h"
#include "geometry/curve/segments/BSplineSegment.h"
#include "geometry/curve/segments/LineSegment.h"
#include "geometry/curve/segments/NurbsSegment.h"
#include "geometry/curve/segments/tests/SegTestUtil.h"
#include "geometry/offset/SegRef.h"
#include "geometry/offset/round/tests/RCornTestUtil.h"
#include "geometry/surface/nurbs/BezierSurface.h"
#include "geometry/surface/nurbs/NurbsSurface.h"
#include "geometry/surface/patch/PatchSurface.h"
#include "geometry/surface/patch/tests/PatchSurfTestUtil.h"

namespace PatchSurfaceRoundTest {

namespace {

using namespace patchsurftest;
using SegPtr = std::unique_ptr<Seg>;

// The rounded edge along x between the faces z = 0 (rail 0 at y = 1) and
// y = 0 (rail 1 at z = 1): rails of degree 1 through x = 0 .. n - 1 on
// stored points, rail 0 on points 0 .. n - 1, rail 1 on n .. 2n - 1.
SegPtr Rail(int n, const V3& off, int first) {
    std::vector<V3> pts;
    for (int i = 0; i < n; ++i)
        pts.push_back(V3(i, 0, 0) + off);
    BKnot<double> k;
    k.AllocDefKnot(1, false, n);
    return SegPtr(segtest::MakeSeg<BSplineSegment<double>>(pts, k, {}, first));
}
const V3 kOn0(0, 1, 0), kOn1(0, 0, 1);

// The cross section at x from rail 0 to rail 1 with m control points: the
// line (2), the rational quarter arc about (x, 1, 1) (3), its cubic Bezier
// approximation (4), or a cubic of five control points (5). Its ends name
// the rails' points i and n + i.
Seg* Section(int m, double x, int i, int n) {
    const V3 S = kOn0 + V3(x, 0, 0), E = kOn1 + V3(x, 0, 0), C(x, 0, 0);
    Seg* s = nullptr;
    switch (m) {
        case 2:
            s = new LineSegment<double>(S, E);
            break;
        case 3: {
            auto* a = new NurbsSegment<double>;
            a->AllocArc(S, C, E, -1, -1, -1);
            s = a;
            break;
        }
        case 4:
            s = new BSplineSegment<double>;
            AllocArcBezier(*s, S, C, E);
            break;
        default: {
            BKnot<double> k;
            k.AllocDefKnot(3, false, 5);
            s = segtest::MakeSeg<BSplineSegment<double>>({S, S * 0.7 + C * 0.3, C, E * 0.7 + C * 0.3, E}, k,
                                                         {}, -1);
        }
    }
    s->PM(0).pnt = i;
    s->PM(s->Count() - 1).pnt = n + i;
    s->RefreshBox();
    return s;
}

// What the buffers held before a refused call stays there.
void ExpectBuffersHold(const Seg* u, const Seg* v) {
    ASSERT_EQ(PS::SegUBuffM().Count(), 1);
    ASSERT_EQ(PS::SegVBuffM().Count(), 1);
    EXPECT_EQ(PS::SegUBuffM()[0], u);
    EXPECT_EQ(PS::SegVBuffM()[0], v);
}

// ---------------------------------------------------------------------------
// The rounding strip along an edge.

TEST(PatchEdgRound, RefusesSectionsThatDoNotFitTheRailsLeavingTheBuffersAlone) {
    Points<double> store;
    const int n = 4;
    struct Case {
        const char* what;
        int firstM, otherM;  // control points of section 0 and of the others
        int sections;
        int rail1Count;
    };
    const Case cases[] = {
        {"five-point sections", 5, 5, n, n},
        {"one section short", 3, 3, n - 1, n},
        {"one section more", 3, 3, n + 1, n},
        {"a later section of fewer points", 4, 3, n, n},
        {"a later section of more points", 3, 4, n, n},
        {"rails of unlike counts", 3, 3, n, n + 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SegPtr r0 = Rail(n, kOn0, 0), r1 = Rail(c.rail1Count, kOn1, n);
        Segs secs;
        for (int k = 0; k < c.sections; ++k)
            secs.Add(Section(k == 0 ? c.firstM : c.otherM, k, k, n), n);
        Seg* mu = new LineSegment<double>(V3(), V3(1, 0, 0));
        Seg* mv = new LineSegment<double>(V3(), V3(0, 1, 0));
        PS::SegUBuffM_Reset().Add(mu, 1);
        PS::SegVBuffM_Reset().Add(mv, 1);
        EXPECT_EQ(SurfPtr(PS::CreateEdgRoundLeg(store, *r0, *r1, secs)), nullptr);
        ExpectBuffersHold(mu, mv);
    }
    // A missing section.
    const SegPtr r0 = Rail(n, kOn0, 0), r1 = Rail(n, kOn1, n);
    Segs secs;
    for (int k = 0; k < n; ++k)
        secs.Add(k == 2 ? nullptr : Section(3, k, k, n), n);
    EXPECT_EQ(SurfPtr(PS::CreateEdgRoundLeg(store, *r0, *r1, secs)), nullptr);
    PS::SegUBuffM_Reset();
    PS::SegVBuffM_Reset();
}

TEST(PatchEdgRound, StripThroughRailsAndSectionsOfTwoToFourPoints) {
    const int n = 4;
    struct Case {
        int m;
        int type;
        int kind;  // of every curve of the network
    };
    const Case cases[] = {
        {2, e_ElemType_BezierSurface, e_SegType_BSpline},
        {3, e_ElemType_NurbsSurface, e_SegType_Nurbs},
        {4, e_ElemType_BezierSurface, e_SegType_BSpline},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m);
        Points<double> store;
        const SegPtr r0 = Rail(n, kOn0, 0), r1 = Rail(n, kOn1, n);
        for (int i = 0; i < n; ++i) {
            store.AddPoint(Cp(*r0, i), 8);
        }
        for (int i = 0; i < n; ++i)
            store.AddPoint(Cp(*r1, i), 8);
        Segs secs;
        for (int k = 0; k < n; ++k)
            secs.Add(Section(c.m, k, k, n), n);
        const SurfPtr s(PS::CreateEdgRoundLeg(store, *r0, *r1, secs));
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->Type(), c.type);
        // The network stays in the buffers: sections across, rails and the
        // curves through the sections' inner points along.
        const Segs& U = PS::SegUBuffM();
        const Segs& V = PS::SegVBuffM();
        ASSERT_EQ(V.Count(), n);
        ASSERT_EQ(U.Count(), c.m);
        for (int k = 0; k < n; ++k) {
            EXPECT_EQ(V[k]->SegType(), c.kind);
            for (double f : {0.0, 0.3, 1.0})
                ExpectNear(AtFrac(*V[k], f), AtFrac(*secs[k], f), 1e-12);
        }
        for (int l = 0; l < c.m; ++l) {
            SCOPED_TRACE(l);
            EXPECT_EQ(U[l]->SegType(), c.kind);
            for (int k = 0; k < n; ++k) {
                // The inner curves are refits through the sections' points.
                const V3 want = At(*secs[k], secs[k]->Calc5IsoT(l));
                ExpectNear(At(*U[l], U[l]->Calc5IsoT(k)), want, 1e-8);
                // The strip passes through every point of the network.
                ExpectNear(SurfAt(*s, U[0]->Calc5IsoT(k), V[0]->Calc5IsoT(l)), want, 1e-8);
            }
        }
        // Its edges along U are the rails, on the rails' points.
        for (double f : {0.0, 0.2, 0.5, 0.9, 1.0}) {
            ExpectNear(SurfAtFrac(*s, f, 0), AtFrac(*r0, f), 1e-10);
            ExpectNear(SurfAtFrac(*s, f, 1), AtFrac(*r1, f), 1e-10);
        }
        ASSERT_EQ(s->CountU(), n);
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(s->GridPC(i, 0).PntI(), i);
            EXPECT_EQ(s->GridPC(i, s->CountV() - 1).PntI(), n + i);
        }
    }
    PS::SegUBuffM_Reset();
    PS::SegVBuffM_Reset();
}

TEST(PatchEdgRound, ThreadsBuildTheirStripsInBuffersOfTheirOwn) {
    const int n = 4;
    auto build = [&](std::vector<V3>& net) {
        Points<double> store;
        const SegPtr r0 = Rail(n, kOn0, -1), r1 = Rail(n, kOn1, -1);
        Segs secs;
        for (int k = 0; k < n; ++k)
            secs.Add(Section(3, k, -1, 0), n);
        const SurfPtr s(PS::CreateEdgRoundLeg(store, *r0, *r1, secs));
        net.clear();
        if (s)
            for (int i = 0; i <= 4; ++i)
                for (int j = 0; j <= 4; ++j)
                    net.push_back(SurfAtFrac(*s, i / 4.0, j / 4.0));
        const bool kept = PS::SegUBuffM().Count() == 3 && PS::SegVBuffM().Count() == n;
        PS::SegUBuffM_Reset();
        PS::SegVBuffM_Reset();
        return kept;
    };
    std::vector<V3> want;
    ASSERT_TRUE(build(want));
    ASSERT_EQ(want.size(), 25u);
    std::vector<std::vector<V3>> got(4);
    std::vector<int> bad(4, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int r = 0; r < 20; ++r)
                if (!build(got[size_t(t)]) || got[size_t(t)].size() != want.size())
                    ++bad[size_t(t)];
                else
                    for (size_t i = 0; i < want.size(); ++i)
                        bad[size_t(t)] += got[size_t(t)][i].Dist(want[i]) == 0 ? 0 : 1;
        });
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(bad, std::vector<int>(4, 0));
}

// ---------------------------------------------------------------------------
// Corner patches.

// The edge of a flat face along a rail, the face's normal given; the ray out
// of the face at each control point crosses the rounded edge's axis.
std::unique_ptr<FlatSurEdgRef> FaceEdge(const Seg* s, int rev, const V3& normal) {
    return std::make_unique<FlatSurEdgRef>(s, e_FwdRev(rev), normal, 0);
}

// The cubic round from rail 0 to rail 1 at x, as the fillet option makes it.
SegPtr Round(double x) {
    return SegPtr(Section(4, x, -1, 0));
}

// A fillet strip between rails is the extrusion of its start section.
void ExpectExtrusion(const GridSurface<double>& s, const Seg& section, const V3& step, double x0) {
    for (int i = 0; i <= 6; ++i)
        for (int j = 0; j <= 6; ++j) {
            const double fu = i / 6.0, fv = j / 6.0;
            ExpectNear(SurfAtFrac(s, fu, fv), AtFrac(section, fu) + V3(x0, 0, 0) + step * fv, 1e-10);
        }
}

TEST(PatchRoundQuad, FilletSectionsBetweenTwoRailsExtrudeTheStartSection) {
    const auto opt = rctest::Opt(e_RoundMode_Fillet);
    Points<double> store;
    const SegPtr r0 = Rail(4, kOn0, 0), r1 = Rail(4, kOn1, 4);
    for (int i = 0; i < 4; ++i)
        store.AddPoint(Cp(*r0, i), 8);
    for (int i = 0; i < 4; ++i)
        store.AddPoint(Cp(*r1, i), 8);
    const SegPtr a = Round(0), b = Round(3);
    const auto e0 = FaceEdge(r0.get(), 0, V3(0, 0, 1));
    const auto e1 = FaceEdge(r1.get(), 0, V3(0, 1, 0));
    const SurfPtr s(PS::RoundQuadPatchIsoULeg(store, SegRef(a.get(), e_FwdRev(0)),
                                              SegRef(b.get(), e_FwdRev(0)), *e0, *e1, *opt));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Type(), e_ElemType_BezierSurface);
    // Two inner rounds between the start and end sections; the rails across.
    ASSERT_EQ(PS::SegUBuffM().Count(), 4);
    ASSERT_EQ(PS::SegVBuffM().Count(), 2);
    ExpectExtrusion(*s, *a, V3(3, 0, 0), 0);
    // Row 0 and the last row lie on the rails' points.
    ASSERT_EQ(s->CountV(), 4);
    for (int j = 0; j < 4; ++j) {
        EXPECT_EQ(s->GridPC(0, j).PntI(), j);
        EXPECT_EQ(s->GridPC(s->CountU() - 1, j).PntI(), 4 + j);
    }
    PS::SegUBuffM_Reset();
    PS::SegVBuffM_Reset();
}

TEST(PatchRoundQuad, NoRoundBetweenTheRailsOrRailsOfUnlikeCountsGiveNoPatch) {
    const auto opt = rctest::Opt(e_RoundMode_Fillet);
    Points<double> store;
    const SegPtr r0 = Rail(4, kOn0, -1), r1 = Rail(4, kOn1, -1), r1long = Rail(5, kOn1, -1);
    const SegPtr a = Round(0), b = Round(3);
    const SegRef start(a.get(), e_FwdRev(0)), end(b.get(), e_FwdRev(0));
    const auto e0 = FaceEdge(r0.get(), 0, V3(0, 0, 1));
    // Out of the face z = 0 on both rails: parallel rays have no corner.
    const auto flat = FaceEdge(r1.get(), 0, V3(0, 0, 1));
    // A bare reference knows no face: no ray at all.
    const SegRef bare(r1.get(), e_FwdRev(0));
    const auto longer = FaceEdge(r1long.get(), 0, V3(0, 1, 0));
    const SegRef* seconds[] = {flat.get(), &bare, longer.get()};
    for (const SegRef* second : seconds) {
        PS::SegUBuffM().Add(new LineSegment<double>(V3(), V3(1, 0, 0)), 1);
        EXPECT_EQ(SurfPtr(PS::RoundQuadPatchIsoULeg(store, start, end, *e0, *second, *opt)), nullptr);
        // Refused after the buffers were emptied: nothing of the call is left.
        if (second != longer.get()) {
            EXPECT_EQ(PS::SegUBuffM().Count(), 0);
            EXPECT_EQ(PS::SegVBuffM().Count(), 0);
        }
        PS::SegUBuffM_Reset();
    }
    // A missing segment.
    EXPECT_EQ(SurfPtr(PS::RoundQuadPatchIsoULeg(store, SegRef(), end, *e0, *flat, *opt)), nullptr);
}

TEST(PatchRoundQuad, LoopOfFourEdgesTakesTheLongerOppositePairAsRails) {
    const auto opt = rctest::Opt(e_RoundMode_Fillet);
    struct Case {
        const char* what;
        std::vector<V3> p;
        bool rails02;
    };
    const Case cases[] = {
        {"four equal sides", {V3(0, 0, 0), V3(2, 0, 0), V3(2, 2, 0), V3(0, 2, 0)}, true},
        {"sides 0 and 2 longest", {V3(0, 0, 0), V3(3, 0, 0), V3(3, 1, 0), V3(0, 1, 0)}, true},
        {"side 1 longer than side 0", {V3(0, 0, 0), V3(2, 0, 0), V3(2, 2.5, 0), V3(0, 2, 0)}, false},
        {"side 3 longest", {V3(0, 0, 0), V3(2, 0, 0), V3(2.5, 1.5, 0), V3(1, 2.5, 0)}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Points<double> store;
        std::vector<SegPtr> sides;
        for (int i = 0; i < 4; ++i) {
            PntPos<double> a, b;
            a.AllocCpPnt(c.p[size_t(i)], i);
            b.AllocCpPnt(c.p[size_t((i + 1) % 4)], (i + 1) % 4);
            store.AddPoint(c.p[size_t(i)], 4);
            sides.push_back(SegPtr(new LineSegment<double>(a, b)));
        }
        const SegRef r0(sides[0].get(), e_FwdRev(0)), r1(sides[1].get(), e_FwdRev(0)),
            r2(sides[2].get(), e_FwdRev(0)), r3(sides[3].get(), e_FwdRev(0));
        const SurfPtr s(PS::RoundQuadPatchLeg(store, r0, r1, r2, r3, *opt));
        ASSERT_NE(s, nullptr);
        const Segs& U = PS::SegUBuffM();
        const Segs& V = PS::SegVBuffM();
        ASSERT_EQ(U.Count(), 2);
        ASSERT_EQ(V.Count(), 2);
        // Rails 0 and 2: from corner 1 to 0 and from 2 to 3, sections 1 and
        // 3 reversed; else rails 3 reversed and 1, sections 0 and 2 reversed.
        const int ends02[4][2] = {{1, 0}, {2, 3}, {1, 2}, {0, 3}};
        const int ends31[4][2] = {{0, 3}, {1, 2}, {0, 1}, {3, 2}};
        const int(&ends)[4][2] = c.rails02 ? ends02 : ends31;
        const Seg* curves[4] = {V[0], V[1], U[0], U[1]};
        for (int k = 0; k < 4; ++k) {
            SCOPED_TRACE(k);
            ExpectNear(Cp(*curves[k], 0), c.p[size_t(ends[k][0])], 1e-12);
            ExpectNear(Cp(*curves[k], curves[k]->Count() - 1), c.p[size_t(ends[k][1])], 1e-12);
        }
        // The patch starts at the first rail's start, on its stored point.
        EXPECT_EQ(s->GridPC(0, 0).PntI(), ends[0][0]);
        ExpectNear(SurfAtFrac(*s, 0, 0), c.p[size_t(ends[0][0])], 1e-12);
        ExpectNear(SurfAtFrac(*s, 1, 1), c.p[size_t(ends[1][1])], 1e-12);
    }
    PS::SegUBuffM_Reset();
    PS::SegVBuffM_Reset();
}

TEST(PatchRoundQuad, FilletCornerOfFourEdgesIsTheStripBetweenItsLongRails) {
    // The loop: rail 0 forward, the round at x = 3, rail 1 backward, the
    // round at x = 0 backward. Rails 0 and 2 are the long pair.
    const auto opt = rctest::Opt(e_RoundMode_Fillet);
    Points<double> store;
    const SegPtr r0 = Rail(4, kOn0, -1), r1 = Rail(4, kOn1, -1);
    const SegPtr a = Round(0), b = Round(3);
    const auto e0 = FaceEdge(r0.get(), 0, V3(0, 0, 1));
    const auto e2 = FaceEdge(r1.get(), 1, V3(0, 1, 0));
    const SurfPtr s(PS::RoundQuadPatchLeg(store, *e0, SegRef(b.get(), e_FwdRev(0)), *e2,
                                          SegRef(a.get(), e_FwdRev(1)), *opt));
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(PS::SegUBuffM().Count(), 4);
    // From the round at x = 3 back to the one at x = 0.
    ExpectExtrusion(*s, *b, V3(-3, 0, 0), 0);
    PS::SegUBuffM_Reset();
    PS::SegVBuffM_Reset();
}

TEST(PatchRoundTri, CornerOfThreeEdgesCollapsesAtTheSmallestAngle) {
    const auto opt = rctest::Opt(e_RoundMode_Fillet);
    struct Case {
        const char* what;
        std::vector<V3> p;
        int apex;  // the corner (the start of that reference)
    };
    const double h = std::sqrt(3.0);
    const Case cases[] = {
        {"three equal angles", {V3(0, 0, 0), V3(2, 0, 0), V3(1, h, 0)}, 1},
        {"smallest at corner 0", {V3(0, 0, 0), V3(4, 0, 0), V3(4, 1, 0)}, 0},
        {"smallest at corner 1", {V3(0, 0, 0), V3(4, 1, 0), V3(0, 1, 0)}, 1},
        {"smallest at corner 2", {V3(0, 0, 0), V3(1, 0, 0), V3(0.5, 4, 0)}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Points<double> store;
        std::vector<SegPtr> sides;
        for (int i = 0; i < 3; ++i) {
            PntPos<double> a, b;
            a.AllocCpPnt(c.p[size_t(i)], i);
            b.AllocCpPnt(c.p[size_t((i + 1) % 3)], (i + 1) % 3);
            store.AddPoint(c.p[size_t(i)], 4);
            sides.push_back(SegPtr(new LineSegment<double>(a, b)));
        }
        const SegRef r0(sides[0].get(), e_FwdRev(0)), r1(sides[1].get(), e_FwdRev(0)),
            r2(sides[2].get(), e_FwdRev(0));
        const SurfPtr s(PS::RoundTriPatchLeg(store, r0, r1, r2, *opt));
        ASSERT_NE(s, nullptr);
        const Segs& U = PS::SegUBuffM();
        const Segs& V = PS::SegVBuffM();
        ASSERT_EQ(U.Count(), 2);
        ASSERT_EQ(V.Count(), 2);
        const V3& apex = c.p[size_t(c.apex)];
        const V3& next = c.p[size_t((c.apex + 1) % 3)];
        const V3& prev = c.p[size_t((c.apex + 2) % 3)];
        // Rails: the edge leaving the apex reversed, the edge arriving there.
        ExpectNear(Cp(*V[0], 0), next, 1e-12);
        ExpectNear(Cp(*V[0], 1), apex, 1e-12);
        ExpectNear(Cp(*V[1], 0), prev, 1e-12);
        ExpectNear(Cp(*V[1], 1), apex, 1e-12);
        // The opposite edge starts the patch; it ends collapsed on the apex,
        // a position without a stored point of its own.
        ExpectNear(Cp(*U[0], 0), next, 1e-12);
        ExpectNear(Cp(*U[0], U[0]->Count() - 1), prev, 1e-12);
        for (int i = 0; i < U[1]->Count(); ++i) {
            ExpectNear(Cp(*U[1], i), apex, 1e-12);
            EXPECT_EQ(U[1]->Pnt(i), -1);
        }
        for (double f : {0.0, 0.5, 1.0})
            ExpectNear(SurfAtFrac(*s, f, 1), apex, 1e-10);
        ExpectNear(SurfAtFrac(*s, 0, 0), next, 1e-10);
        ExpectNear(SurfAtFrac(*s, 1, 0), prev, 1e-10);
    }
    PS::SegUBuffM_Reset();
    PS::SegVBuffM_Reset();
}

}  // namespace

}  // namespace PatchSurfaceRoundTest
