// The patches of rounded edges through the offset pipeline: two faces (flat
// faces or grid surfaces) meeting at an angle along a straight edge are cut
// back by the round's setback, and a strip patch spans the rails through the
// rounds across the edge.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "geometry/offset/surfaces/tests/EdgeOpModel.h"
#include "geometry/offset/round/tests/RCornTestUtil.h"
#include "geometry/curve/segments/LineSegment.h"
#include "geometry/loops/Loops.h"
#include "geometry/mesh/nurbs/Nurbs.h"
#include "geometry/mesh/Surface.h"
#include "geometry/offset/surfaces/GrpNewPntCnt.h"
#include "geometry/offset/surfaces/OffsetEdgNurbs.h"
#include "geometry/offset/round/REdg.h"
#include "geometry/offset/SegRef.h"
#include "geometry/surface/flat/FlatSurface.h"
#include "geometry/surface/nurbs/NurbsSurface.h"
#include "geometry/surface/flat/tests/FSurEdgeTestUtil.h"
#include "tools/framework/RecordVpt.h"

namespace REdgPatchTest {

namespace {

using V = Vec3<double>;
using Edg = REdg<double>;
using GSur = GridSurface<double>;
using Seg = BaseSeg<double>;
using fsuretest::Cur;

constexpr double kPi = 3.14159265358979323846;

// How a face of the wedge is made.
enum Kind { kFlat, kGridLine, kGridCubic, kGridSpans };

// A grid surface over store points: P(s, t) = o + along s + across t, with
// pu + 1 control points along and 4 across (cubic). The first row (the
// edge 0, from o to o + along) takes the given store points when there are
// any, so that two surfaces share their edge.
GSur* AddGrid(Nurbs<double>& m, const V& o, const V& along, const V& across, int cu, std::vector<int>& row) {
    auto* s = new NurbsSurface<double>(&m.pnts);
    const int pu = std::min(cu - 1, 3), cv = 4;
    s->KnotUM().AllocDefKnot(pu, false, cu);
    s->KnotVM().AllocDefKnot(3, false, cv);
    s->NetM().Alloc(cu, cv);
    const bool share = int(row.size()) == cu;
    for (int u = 0; u < cu; ++u)
        for (int v = 0; v < cv; ++v) {
            const V q = o + along * (double(u) / (cu - 1)) + across * (v / 3.0);
            const int p = v == 0 && share ? row[u] : m.pnts.AddPoint(q, 64);
            if (v == 0 && !share)
                row.push_back(p);
            s->NetM()[u][v].pw = Vec4<double>(q.x, q.y, q.z, 1.0);
            s->NetM()[u][v].pnt = p;
            s->NetM()[u][v].state = -1;
        }
    s->RefreshBox();
    s->AllocIso(1);
    s->elemIndex = m.elems.Count();
    m.elems.Add(s, 4);
    return s;
}

// Control points along the edge of a grid kind: a line, a cubic, a cubic of
// four spans.
int Along(Kind k) {
    return k == kGridLine ? 2 : k == kGridCubic ? 4 : 7;
}

// A flat face of one loop (owned from now on), oriented by its geometry.
void AddFlatLoop(Nurbs<double>& m, fsuretest::Cur* loop) {
    auto s = fsuretest::LoopSurf(m.pnts, {loop}, 0, m.elems.Count());
    s->loopOrient = fsuretest::GeomOrient(*s);
    m.elems.Add(s.release(), 4);
}

// Two faces meeting along the z axis from 0 to len at the angle theta: face
// 0 reaches along a = (1, 0, 0), face 1 along b = (cos theta, sin theta, 0),
// both width w. Face 0 runs the edge downwards, face 1 upwards.
struct Wedge : edgeop::RoundModel {
    double theta, len;
    V a, b;
    Edg* edge = nullptr;
    EdgTopo pick{0, 0, 3};
    std::unique_ptr<RoundOpt> opt;

    Wedge(double th, Kind k0, Kind k1, double w = 1, double l = 1) : theta(th), len(l) {
        a = V(1, 0, 0);
        b = V(std::cos(th), std::sin(th), 0);
        const V O0(0, 0, 0), O1(0, 0, l);
        std::vector<int> row;
        if (k0 == kFlat && k1 == kFlat) {
            const int f = fsuretest::AddPnts(m.pnts, {O0, O1, a * w + O1, a * w, b * w + O1, b * w});
            edgeop::AddFlat(m, {f, f + 3, f + 2, f + 1});
            edgeop::AddFlat(m, {f, f + 1, f + 4, f + 5});
        } else if (k0 == kFlat) {
            const int f = fsuretest::AddPnts(m.pnts, {O0, O1, a * w + O1, a * w});
            edgeop::AddFlat(m, {f, f + 3, f + 2, f + 1});
            row = {f, f + 1};
            AddGrid(m, O0, O1 - O0, b * w, Along(k1), row);
        } else {
            AddGrid(m, O1, O0 - O1, a * w, Along(k0), row);
            std::reverse(row.begin(), row.end());
            if (k1 == kFlat) {
                const int f = fsuretest::AddPnts(m.pnts, {b * w + O1, b * w});
                edgeop::AddFlat(m, {row.front(), row.back(), f, f + 1});
            } else {
                AddGrid(m, O0, O1 - O0, b * w, Along(k1), row);
            }
            pick = EdgTopo{0, 0, 0};
        }
    }

    // The same two flat faces with the shared edge a straight cubic over
    // four store points (four iso points along the edge).
    static std::unique_ptr<Wedge> SplineEdge(double th, double w = 1, double l = 1) {
        auto W = std::make_unique<Wedge>(th, kFlat, kFlat, w, l);
        Nurbs<double>& m = W->m;
        m.elems.Reset();
        const V O0(0, 0, 0), O1(0, 0, l);
        const int f = fsuretest::AddPnts(m.pnts, {O0, O0 + (O1 - O0) * (1 / 3.0), O0 + (O1 - O0) * (2 / 3.0),
                                                  O1, W->a * w + O1, W->a * w, W->b * w + O1, W->b * w});
        const std::vector<double> knots{0, 0, 0, 0, 1, 1, 1, 1};
        const auto face = [&](std::vector<Seg*> segs) {
            Container<Seg> chain;
            for (Seg* g : segs) {
                g->RefreshBox();
                chain.Add(g, 4);
            }
            AddFlatLoop(m, new Cur(m.pnts, chain, true));
        };
        face({new LineSegment<double>(m.pnts, f, f + 5), new LineSegment<double>(m.pnts, f + 5, f + 4),
              new LineSegment<double>(m.pnts, f + 4, f + 3),
              fsuretest::Spline(m.pnts, {f + 3, f + 2, f + 1, f}, 3, knots, false)});
        face({fsuretest::Spline(m.pnts, {f, f + 1, f + 2, f + 3}, 3, knots, false),
              new LineSegment<double>(m.pnts, f + 3, f + 6), new LineSegment<double>(m.pnts, f + 6, f + 7),
              new LineSegment<double>(m.pnts, f + 7, f)});
        return W;
    }

    // Rounds the edge by v at each of its iso points and runs the build
    // order to the patches.
    void Build(double v, e_RoundMode mode) {
        m.AllocPntTopo();
        const auto loops = Records({pick});
        RoundFirst(edge, v, mode);
        opt = rctest::Opt(mode);
        for (int i = 0; i < op.shaEdgs.Count(); ++i)
            if (auto* e = dynamic_cast<Edg*>(op.shaEdgs[i])) {
                e->AllocRailsProjections(1e-9);
                e->AllocEdgRoundsRefFSurEdg(out, *opt);
            }
        Edg::AllocEdgPatch(cnt, out, m.pnts, op.shaEdgs);
    }

    // Setback and axis of a fillet of radius r between the faces.
    double Setback(double r) const { return r / std::tan(theta / 2); }
    V AxisPnt(double r) const { return (a + b).Normalized() * (r / std::sin(theta / 2)); }
    double AxisDist(const V& p, double r) const {
        V d = p - AxisPnt(r);
        d.z = 0;
        return d.Length();
    }
    // Distance of p from the rail of face f (its line at the setback s).
    double RailDist(const V& p, int f, double s) const {
        V d = p - (f == 0 ? a : b) * s;
        d.z = 0;
        return d.Length();
    }
    GSur* Patch(int k) const {
        return edge != nullptr && edge->HasPatches() && k < edge->patchIntr.count
                   ? dynamic_cast<GSur*>(out[edge->patchIntr.start + k])
                   : nullptr;
    }
};

V At(const GSur& s, double fu, double fv) {
    const double u = s.knotU.StartT() + (s.knotU.EndT() - s.knotU.StartT()) * fu;
    const double v = s.knotV.StartT() + (s.knotV.EndT() - s.knotV.StartT()) * fv;
    V p;
    s.CalcPnt(p, u, v);
    return p;
}

// Every sample of the patch at the radius from the axis, each cross iso in
// one plane across the edge, edges 0 and 2 on the two rails (one each).
// A rail of several spans places its sections where its basis functions
// peak, the grid's iso curves stand at its own iso parameters: between the
// sections the strip then strays by up to some hundredths of the radius
// (loose).
void ExpectFilletPatch(const Wedge& w, const GSur& s, double r, const std::string& what, bool loose = false) {
    const double sb = w.Setback(r);
    for (int i = 0; i <= 6; ++i) {
        const double fu = i / 6.0;
        const V p0 = At(s, fu, 0);
        for (int j = 0; j <= 6; ++j) {
            const V p = At(s, fu, j / 6.0);
            EXPECT_NEAR(w.AxisDist(p, r), r, (loose ? 3e-2 : 2e-3) * r) << what << " u " << fu << " v " << j;
            if (!loose) {
                EXPECT_NEAR(p.z, p0.z, 1e-7) << what << " a cross iso stays across the edge";
            }
        }
        const V p2 = At(s, fu, 1);
        const int f0 = w.RailDist(p0, 0, sb) < w.RailDist(p0, 1, sb) ? 0 : 1;
        EXPECT_NEAR(w.RailDist(p0, f0, sb), 0, 1e-7) << what << " edge 0 on a rail";
        EXPECT_NEAR(w.RailDist(p2, 1 - f0, sb), 0, 1e-7) << what << " edge 2 on the other rail";
    }
    EXPECT_NEAR(At(s, 0, 0).z + At(s, 1, 0).z, w.len, 1e-9) << what << " the strip spans the edge";
    EXPECT_NEAR(std::abs(At(s, 0, 0).z - At(s, 1, 0).z), w.len, 1e-9) << what;
}

}  // namespace

TEST(REdgPatch, RightAngleFilletMakesOneQuarterCircleStrip) {
    Wedge w(kPi / 2, kFlat, kFlat, 4, 4);
    w.Build(1, e_RoundMode_Fillet);
    ASSERT_NE(w.edge, nullptr);
    ASSERT_TRUE(w.edge->HasPatches());
    EXPECT_EQ(w.edge->patchIntr.count, 1);
    const GSur* s = w.Patch(0);
    ASSERT_NE(s, nullptr);
    ExpectFilletPatch(w, *s, 1, "right angle");
    // A quarter turn: the cross iso leaves one face and meets the other.
    const V mid = At(*s, 0.5, 0.5);
    EXPECT_NEAR(mid.Dist(V(1, 1, mid.z)), 1, 1e-3);
    EXPECT_NEAR(mid.x, mid.y, 1e-6);
    // Every control point has a point of the model.
    PntTopo pt;
    do
        EXPECT_GE(s->PC(pt).pnt, 0);
    while (s->IterElemP(pt));
}

TEST(REdgPatch, ChamferMakesAFlatStripAtTheSetback) {
    const Kind kinds[3][2] = {{kFlat, kFlat}, {kGridCubic, kGridCubic}, {kFlat, kGridLine}};
    for (const auto& k : kinds) {
        Wedge w(kPi / 2, k[0], k[1], 4, 4);
        w.Build(1, e_RoundMode_Chamfer);
        const GSur* s = w.Patch(0);
        ASSERT_NE(s, nullptr) << k[0] << k[1];
        const double sb = std::sqrt(0.5);
        for (int i = 0; i <= 4; ++i)
            for (int j = 0; j <= 4; ++j) {
                const V p = At(*s, i / 4.0, j / 4.0);
                EXPECT_NEAR(p.x + p.y, sb, 1e-6) << "in the chamfer plane " << k[0] << k[1];
                EXPECT_GE(std::min(p.x, p.y), -1e-9);
            }
        EXPECT_NEAR(At(*s, 0.5, 0).Dist(At(*s, 0.5, 1)), 1, 1e-6) << "a chamfer of length 1 " << k[0] << k[1];
    }
}

TEST(REdgPatch, PatchEdgesNameTheRoundsAtBothEnds) {
    Wedge w(kPi / 2, kFlat, kFlat, 4, 4);
    w.Build(1, e_RoundMode_Fillet);
    ASSERT_TRUE(w.edge->HasPatches());
    const int k = w.edge->patchIntr.start;
    for (int d = 0; d < 2; ++d) {
        std::unique_ptr<ElemEdgRef> ref(w.edge->CalcAcwRoundSeg(w.out, d));
        ASSERT_NE(ref, nullptr);
        EXPECT_EQ(ref->elem, w.out[k]);
        EXPECT_EQ(ref->etp, (SurfEtp{k, 0, d == 1 ? 1 : 3, 0}));
        const BaseSeg<double>* s = w.edge->FindRoundSeg(w.out, d);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s, ref->seg);
        EXPECT_EQ(s, w.out[k]->EdgSeg(EdgTopo{k, 0, d == 1 ? 1 : 3}));
        // The round across the edge at that end: a quarter circle there.
        V p0, p1;
        s->CalcPnt(p0, s->StartT());
        s->CalcPnt(p1, s->EndT());
        EXPECT_NEAR(p0.z, p1.z, 1e-9);
        EXPECT_NEAR(p0.Dist(p1), std::sqrt(2.0), 1e-9);
        EXPECT_NEAR(At(*w.Patch(0), d == 1 ? 1 : 0, 0.5).z, p0.z, 1e-9);
    }
}

TEST(REdgPatch, RandomRadiiAndAnglesRoundEveryPatchSample) {
    std::mt19937 rng(34110);
    std::uniform_real_distribution<double> rad(0.05, 0.45);
    std::uniform_real_distribution<double> ang(kPi / 3, kPi * 5 / 6);
    for (int trial = 0; trial < 16; ++trial) {
        const double r = rad(rng);
        const double th = trial % 3 == 0 ? kPi / 2 : ang(rng);
        // Flat and grid sides in turn.
        const Kind kinds[4][2] = {
            {kFlat, kFlat}, {kFlat, kGridLine}, {kGridCubic, kGridCubic}, {kGridLine, kFlat}};
        Wedge w(th, kinds[trial % 4][0], kinds[trial % 4][1]);
        w.Build(r, e_RoundMode_Fillet);
        ASSERT_NE(w.edge, nullptr) << trial;
        ASSERT_TRUE(w.edge->HasPatches()) << trial << " r " << r << " angle " << th;
        ExpectFilletPatch(w, *w.Patch(0), r, "trial " + std::to_string(trial));
    }
}

TEST(REdgPatch, GridRailsRoundLikeFlatOnes) {
    struct Case {
        Kind k0, k1;
        const char* what;
    };
    for (const Case& c :
         {Case{kGridSpans, kGridSpans, "spans"}, Case{kGridCubic, kGridCubic, "bicubic sides"},
          Case{kGridLine, kGridLine, "linear"}, Case{kFlat, kGridLine, "flat then grid"},
          Case{kGridLine, kFlat, "grid then flat"}}) {
        for (double r : {1.0, 0.3}) {
            Wedge w(kPi / 2, c.k0, c.k1, 4, 4);
            w.Build(r, e_RoundMode_Fillet);
            ASSERT_NE(w.edge, nullptr) << c.what;
            ASSERT_TRUE(w.edge->HasRails()) << c.what;
            ASSERT_GE(w.edge->roundSegs.Count(), 1) << c.what;
            const Container<BaseSeg<double>>& rounds = *w.edge->roundSegs[0];
            ASSERT_GE(rounds.Count(), 2) << c.what;
            for (int k = 0; k < rounds.Count(); ++k) {
                const BaseSeg<double>& s = *rounds[k];
                for (int i = 0; i <= 8; ++i) {
                    V p;
                    s.CalcPnt(p, s.StartT() + (s.EndT() - s.StartT()) * i / 8);
                    EXPECT_NEAR(w.AxisDist(p, r), r, 2e-3 * r) << c.what << " round " << k;
                }
            }
            ASSERT_TRUE(w.edge->HasPatches()) << c.what;
            ExpectFilletPatch(w, *w.Patch(0), r, c.what, c.k0 == kGridSpans);
        }
    }
}

// Flat faces whose shared edge is a straight cubic: four rounds along the
// edge, each at its own iso point, and the patch through them.
TEST(REdgPatch, SplineEdgeRoundsAtEveryIsoPoint) {
    for (double r : {1.0, 0.4}) {
        auto w = Wedge::SplineEdge(kPi / 2, 4, 3);
        w->Build(r, e_RoundMode_Fillet);
        ASSERT_NE(w->edge, nullptr);
        ASSERT_EQ(w->edge->isoRight.count, 4);
        ASSERT_TRUE(w->edge->HasRails());
        ASSERT_EQ(w->edge->roundSegs.Count(), 1);
        const Container<Seg>& rounds = *w->edge->roundSegs[0];
        ASSERT_EQ(rounds.Count(), 4);
        std::vector<double> zs;
        for (int k = 0; k < 4; ++k) {
            V p;
            rounds[k]->CalcPnt(p, rounds[k]->StartT());
            zs.push_back(p.z);
            for (int i = 0; i <= 8; ++i) {
                rounds[k]->CalcPnt(p,
                                   rounds[k]->StartT() + (rounds[k]->EndT() - rounds[k]->StartT()) * i / 8);
                EXPECT_NEAR(w->AxisDist(p, r), r, 2e-3 * r) << k;
            }
        }
        // One round per iso point, in order along the edge.
        std::vector<double> sorted = zs;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_TRUE(zs == sorted || std::equal(zs.begin(), zs.end(), sorted.rbegin())) << "in order";
        EXPECT_GT(sorted[1] - sorted[0], 0.5) << "distinct";
        EXPECT_GT(sorted[2] - sorted[1], 0.5) << "distinct";
        ASSERT_TRUE(w->edge->HasPatches());
        ExpectFilletPatch(*w, *w->Patch(0), r, "spline edge");
    }
}

// Faces running straight on, folding back, or an edge of no length: no
// strip, and nothing built from points that are not finite.
TEST(REdgPatch, DegenerateEdgesMakeNoPatch) {
    struct Case {
        double theta, len;
        Kind k1;
        const char* what;
    };
    for (const Case& c : {Case{kPi, 1, kFlat, "straight on"}, Case{kPi, 1, kGridLine, "straight on, grid"},
                          Case{1e-9, 1, kFlat, "folded back"}, Case{kPi / 2, 0, kFlat, "no length"}}) {
        Wedge w(c.theta, kFlat, c.k1, 1, c.len);
        w.Build(0.3, e_RoundMode_Fillet);
        if (w.edge != nullptr) {
            EXPECT_FALSE(w.edge->HasPatches()) << c.what;
            for (int j = 0; j < w.edge->roundSegs.Count(); ++j)
                EXPECT_EQ(w.edge->roundSegs[j]->Count(), 0) << c.what;
            EXPECT_EQ(w.edge->CalcAcwRoundSeg(w.out, 0), nullptr) << c.what;
        }
        for (int k = 0; k < w.out.Count(); ++k) {
            if (w.out[k] == nullptr || !w.out[k]->IsPt())
                continue;
            PntTopo pt;
            do {
                const V p = w.out[k]->PC(pt).CalcCp();
                EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << c.what;
            } while (w.out[k]->IterElemP(pt));
        }
    }
}

TEST(REdgPatch, NoPatchWithoutRoundsOrWithUnequalRails) {
    {
        Wedge w(kPi / 2, kFlat, kFlat);
        w.Build(0, e_RoundMode_Fillet);
        ASSERT_NE(w.edge, nullptr);
        EXPECT_FALSE(w.edge->HasPatches());
        EXPECT_EQ(w.edge->CalcAcwRoundSeg(w.out, 0), nullptr);
        EXPECT_EQ(w.edge->FindRoundSeg(w.out, 1), nullptr);
    }
    {
        Wedge w(kPi / 2, kFlat, kFlat);
        w.Build(0.3, e_RoundMode_Fillet);
        ASSERT_TRUE(w.edge->HasPatches());
        const int before = w.out.Count();
        // One more rail on one side: the sides no longer pair up.
        EdgRail extra = w.edge->railsLeft[w.edge->railLeftIntr.start];
        w.edge->railsLeft.Add(extra, 4);
        ++w.edge->railLeftIntr.count;
        w.edge->AllocEdgPatch(w.cnt, w.out, w.m.pnts, 4);
        EXPECT_FALSE(w.edge->HasPatches());
        EXPECT_EQ(w.out.Count(), before);
        EXPECT_EQ(w.edge->CalcAcwRoundSeg(w.out, 1), nullptr);
        EXPECT_EQ(w.edge->FindRoundSeg(w.out, 0), nullptr);
    }
}

// Two rail pairs one after the other along the edge: two strips, the end
// round of the first welded to the start round of the second.
TEST(REdgPatch, NeighbouringStripsShareTheirRound) {
    DynamicArray<double> offs;
    Container<RCorn<double>> corns;
    Edg e(&offs, &corns);
    Points<double> table;
    const double s = 0.5;
    auto opt = rctest::Opt(e_RoundMode_Fillet);
    for (int j = 0; j < 2; ++j) {
        const double z0 = j, z1 = j + 1;
        e.railSegs.Add(new LineSegment<double>(V(s, 0, z0), V(s, 0, z1)), 4);
        e.railSegs.Add(new LineSegment<double>(V(0, s, z0), V(0, s, z1)), 4);
        EdgRail R, L;
        R.segI = 2 * j;
        L.segI = 2 * j + 1;
        e.railsRight.Add(R, 4);
        e.railsLeft.Add(L, 4);
        auto* rounds = new Container<BaseSeg<double>>();
        for (double z : {z0, z1})
            rounds->Add(opt->CalcRoundSeg(BRay3<double>(V(s, 0, z), V(-1, 0, 0)),
                                          BRay3<double>(V(0, s, z), V(0, -1, 0)), e_SegType_BSpline),
                        2);
        e.roundSegs.Add(rounds, 2);
    }
    e.railRightIntr = Interval(0, 2);
    e.railLeftIntr = Interval(0, 2);
    Container<Element<double>> out;
    GrpNewPntCnt cnt;
    e.AllocEdgPatch(cnt, out, table, 4);
    ASSERT_EQ(e.patchIntr.start, 0);
    ASSERT_EQ(e.patchIntr.count, 2);
    ASSERT_EQ(out.Count(), 2);
    const EdgTopo e1{0, 0, 1}, e3{1, 0, 3};
    const int n = out[0]->EdgPntCount(e1);
    ASSERT_EQ(n, out[1]->EdgPntCount(e3));
    for (int i = 0; i < n; ++i) {
        // Edge 1 runs up the patch, edge 3 down it.
        const auto& p = out[0]->PC(out[0]->EdgPT(e1, i));
        const auto& q = out[1]->PC(out[1]->EdgPT(e3, n - 1 - i));
        EXPECT_GE(p.pnt, 0);
        EXPECT_EQ(p.pnt, q.pnt) << i;
        EXPECT_EQ(p.state, q.state) << i;
    }
    // The ends name the first strip's start and the last strip's end.
    EXPECT_EQ(e.FindRoundSeg(out, 0), out[0]->EdgSeg(EdgTopo{0, 0, 3}));
    EXPECT_EQ(e.FindRoundSeg(out, 1), out[1]->EdgSeg(EdgTopo{1, 0, 1}));
    // A round list of one segment makes no strip.
    e.roundSegs[1]->DeleteLast();
    Container<Element<double>> out2;
    e.AllocEdgPatch(cnt, out2, table, 4);
    EXPECT_EQ(out2.Count(), 1);
    EXPECT_EQ(e.patchIntr.count, 1);
    // A rail with a point at infinity makes none either.
    e.railSegs.Replace(new LineSegment<double>(V(s, 0, 0), V(s, 0, INFINITY)), 0);
    Container<Element<double>> out3;
    e.AllocEdgPatch(cnt, out3, table, 4);
    EXPECT_EQ(out3.Count(), 0);
    EXPECT_FALSE(e.HasPatches());
}

TEST(REdgPatch, DrawDotsEveryRound) {
    Wedge w(kPi / 2, kFlat, kFlat, 4, 4);
    w.Build(1, e_RoundMode_Fillet);
    RecordVpt vpt;
    // A hundredth of a unit per pixel: dots every tenth of a unit.
    vpt.SetView(e_PAxis_Persp, 0.01, CSys<double>(V(1, 0, 0), V(0, 1, 0), V(0, 0, 1), V()));
    w.edge->Draw(vpt, nullptr);
    const auto dots = vpt.Of(e_VptPrim::Pnt);
    ASSERT_GT(dots.size(), 20u);
    for (const VptPrim& p : dots) {
        EXPECT_EQ(p.col, 3);
        EXPECT_NEAR(w.AxisDist(p.a, 1), 1, 2e-3) << "on a round";
    }
    EXPECT_EQ(vpt.CountOf(e_VptPrim::Line), 0u);
    // No rounds, nothing drawn.
    Wedge z(kPi / 2, kFlat, kFlat);
    z.Build(0, e_RoundMode_Fillet);
    RecordVpt none;
    z.edge->Draw(none, nullptr);
    EXPECT_TRUE(none.prims.empty());
}

// The outward ray of an element edge at its control points: the flat face's
// agrees with the face reference's, the grid surface's lies in the surface
// across the edge, pointing away from it.
TEST(REdgPatch, ElementEdgeRaysPointOutOfTheSurface) {
    Wedge w(kPi / 2, kFlat, kGridCubic, 4, 4);
    const Element<double>& flat = *w.m.elems[0];
    const Element<double>& grid = *w.m.elems[1];
    // The flat face's edge 3 runs down the z axis; the face lies at x > 0
    // with normal -y.
    for (int orient : {flat.Orient(), 1 - flat.Orient()}) {
        const SurfEtp etp{0, 0, 3, orient};
        ElemEdgRef ref(&flat, etp);
        const BaseSeg<double>* seg = flat.EdgSeg(EdgTopo{0, 0, 3});
        ASSERT_NE(seg, nullptr);
        V n;
        ASSERT_TRUE(dynamic_cast<const Surface<double>&>(flat).CalcSurfNorm(n));
        for (int side : {0, 1}) {
            FlatSurEdgRef fr(seg, ref.rev, n, side);
            const BRay3<double> fo = fr.CalcPerpOut(0);
            if (std::abs(fo.d.Dot(V(-1, 0, 0)) - 1) > 1e-9)
                continue;  // the side pointing out of the face
            for (int i = 0; i < seg->Count(); ++i) {
                const BRay3<double> er = ref.CalcPerpOut(i), fe = fr.CalcPerpOut(i);
                EXPECT_NEAR(er.o.Dist(fe.o), 0, 1e-12) << orient << " " << i;
                EXPECT_NEAR(er.d.Dist(fe.d), 0, 1e-12) << orient << " " << i;
            }
        }
        EXPECT_NEAR(ref.CalcPerpOut(0).d.Dist(V(-1, 0, 0)), 0, 1e-12);
    }
    // Each edge of the grid surface at each control point.
    const V centre = V(0, 2, 2);
    for (int e = 0; e < 4; ++e) {
        const SurfEtp etp{1, 0, e, grid.Orient()};
        ElemEdgRef ref(&grid, etp);
        const int n = grid.EdgPntCount(EdgTopo{1, 0, e});
        for (int i = 0; i < n; ++i) {
            const BRay3<double> r = ref.CalcPerpOut(i);
            BRay3<double> t;
            PntTopo pt;
            grid.CalcPT(pt, 1, 0, e, i);
            ASSERT_TRUE(grid.CalcEdgIsoTan(t, pt));
            EXPECT_NEAR(r.d.Length(), 1, 1e-12);
            EXPECT_NEAR(r.d.Dot(t.d), 0, 1e-9) << "across the edge";
            EXPECT_NEAR(r.d.x, 0, 1e-9) << "in the surface x = 0";
            EXPECT_NEAR(r.o.x, 0, 1e-9);
            EXPECT_LT(r.d.Dot(centre - r.o), 0) << "out of the surface, edge " << e << " point " << i;
        }
        // Reversed: counted from the other end.
        const SurfEtp back{1, 0, e, 1 - grid.Orient()};
        ElemEdgRef rev(&grid, back);
        EXPECT_NEAR(rev.CalcPerpOut(0).o.Dist(ref.CalcPerpOut(n - 1).o), 0, 1e-12);
        EXPECT_EQ(ref.CalcPerpOut(n).d.Length(), 0) << "out of range";
        EXPECT_EQ(ref.CalcPerpOut(-1).d.Length(), 0);
    }
    ElemEdgRef none(nullptr, SurfEtp{0, 0, 0, 0});
    EXPECT_EQ(none.CalcPerpOut(0).d.Length(), 0);
}

}  // namespace REdgPatchTest
