#include "geometry/surface/patch/SurfPatchCoons.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "geometry/curve/segments/LineSegment.h"
#include "geometry/surface/nurbs/BezierSurface.h"
#include "geometry/surface/nurbs/NurbsSurface.h"
#include "geometry/surface/patch/tests/SurfPatchTestNets.h"
#include "geometry/surface/grid/tests/TestNet.h"

namespace SurfPatchCoonsTest {

namespace {

using namespace patchtest;
using segtest::ExpectNear;
constexpr double kTol = 1e-9;

// Line i (a column when alongU) of the net as a curve carrying the net's
// point references.
Seg* NetLine(const surftest::Net& s, bool alongU, int at, bool rational) {
    const int n = alongU ? s.rat.CountU() : s.rat.CountV();
    std::vector<V4> pw;
    for (int i = 0; i < n; ++i)
        pw.push_back(alongU ? s.rat[i][at].pw : s.rat[at][i].pw);
    Seg* c = MakeCurve(pw, alongU ? s.ku : s.kv, rational, 0);
    for (int i = 0; i < n; ++i)
        c->PM(i).pnt = alongU ? s.rat[i][at].pnt : s.rat[at][i].pnt;
    return c;
}

// The four edges of the net: U curves v = 0 and v = max, V curves u = 0 and
// u = max.
void CutEdges(const surftest::Net& s, bool rational, Segs& u, Segs& v) {
    u.Add(NetLine(s, true, 0, rational), 2);
    u.Add(NetLine(s, true, s.rat.CountV() - 1, rational), 2);
    v.Add(NetLine(s, false, 0, rational), 2);
    v.Add(NetLine(s, false, s.rat.CountU() - 1, rational), 2);
}

// ---- refusals

// A sound set of sides of a degree 2 x 2 net, changed by each case.
struct Refusal {
    const char* name;
    std::function<void(Segs& u, Segs& v, std::mt19937& g)> make;
};

void SoundSides(Segs& u, Segs& v, std::mt19937& g) {
    CutEdges(UnitNet(g, 2, 2, false), false, u, v);
}

TEST(SurfPatchCoons, RefusesSidesItCannotTrustWritingNothing) {
    const std::vector<Refusal> cases = {
        {"three U sides",
         [](Segs& u, Segs& v, std::mt19937& g) {
             SoundSides(u, v, g);
             u.Add(u[0]->Clone(), 2);
         }},
        {"one V side",
         [](Segs& u, Segs& v, std::mt19937& g) {
             Segs all;
             SoundSides(u, all, g);
             v.Add(all[0]->Clone(), 2);
         }},
        {"no sides", [](Segs&, Segs&, std::mt19937&) {}},
        {"a missing side",
         [](Segs& u, Segs& v, std::mt19937& g) {
             SoundSides(u, v, g);
             delete v[1];
             v.items[1] = nullptr;
         }},
        {"U sides of unlike degree",
         [](Segs& u, Segs& v, std::mt19937& g) {
             SoundSides(u, v, g);
             Seg* line = new LineSegment<double>(V3(0, 1, 0), V3(1, 1, 0));
             delete u[1];
             u.items[1] = line;
         }},
        {"V sides of unlike knots",
         [](Segs& u, Segs& v, std::mt19937& g) {
             SoundSides(u, v, g);
             K& k = *v[1]->KnotM();
             k[k.p + 1] = 0.5 * (k[k.p + 1] + k[k.p]);
         }},
        {"U sides of unlike count",
         [](Segs& u, Segs& v, std::mt19937& g) {
             // The second shorter: read like the first, it would run out.
             surftest::Net a = UnitNet(g, 2, 2, false), b = UnitNet(g, 2, 2, false);
             while (a.rat.CountU() != 6)
                 a = UnitNet(g, 2, 2, false);
             while (b.rat.CountU() != 4)
                 b = UnitNet(g, 2, 2, false);
             Segs ua, va, ub, vb;
             CutEdges(a, false, ua, va);
             CutEdges(b, false, ub, vb);
             u.Add(ua[0]->Clone(), 2);
             u.Add(ub[1]->Clone(), 2);
             v.Add(va[0]->Clone(), 2);
             v.Add(va[1]->Clone(), 2);
         }},
        {"U sides over [0, 2]",
         [](Segs& u, Segs& v, std::mt19937& g) {
             SoundSides(u, v, g);
             u[0]->KnotM()->ScaleParamRange(0.0, 2.0, false);
             u[1]->KnotM()->ScaleParamRange(0.0, 2.0, false);
         }},
        {"V sides over [-1, 1]",
         [](Segs& u, Segs& v, std::mt19937& g) {
             SoundSides(u, v, g);
             v[0]->KnotM()->ScaleParamRange(-1.0, 1.0, false);
             v[1]->KnotM()->ScaleParamRange(-1.0, 1.0, false);
         }},
        {"closed V sides",
         [](Segs& u, Segs& v, std::mt19937& g) {
             SoundSides(u, v, g);
             for (int i = 0; i < 2; ++i) {
                 const int n = v[i]->Count();
                 *v[i]->KnotM() = K(2, true, n);
             }
         }},
        {"degree 0 U sides",
         [](Segs& u, Segs& v, std::mt19937& g) {
             SoundSides(u, v, g);
             for (int i = 0; i < 2; ++i)
                 *u[i]->KnotM() = K(0, false, u[i]->Count());
         }},
    };
    std::mt19937 g(11);
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.name);
        Segs u, v;
        c.make(u, v, g);
        ExpectRefusedWritingNothing(
            [&](auto& net, K& ku, K& kv) { return Patch_SegU_SegV_coons(net, ku, kv, u, v); });
        // The kinds' slots refuse alike and keep their net.
        NurbsSurface<double> ns;
        BezierSurface<double> bs;
        ExpectSlotRefuses(ns, [&](NurbsSurface<double>& x) { return x.AllocPatchCoons(u, v); });
        ExpectSlotRefuses(bs, [&](BezierSurface<double>& x) { return x.AllocPatchCoons(u, v); });
    }
}

// ---- four straight sides

TEST(SurfPatchCoons, FourLinesGiveTheBilinearPatchWithTheVSidesPointsAtTheCorners) {
    const V3 p00(0, 0, 0), p10(2, 0, 0.5), p01(0, 1, 0), p11(2.5, 1.5, 1);
    Segs u, v;
    FourLines(u, v, p00, p10, p01, p11);
    K unit;
    unit.AllocLineKnot(1, 0.0, 1.0);

    NurbsSurface<double> ns;
    BezierSurface<double> bs;
    GridSurface<double>* kinds[] = {&ns, &bs};
    for (GridSurface<double>* s : kinds) {
        ASSERT_TRUE(s->AllocPatchCoons(u, v));
        ASSERT_EQ(s->CountU(), 2);
        ASSERT_EQ(s->CountV(), 2);
        EXPECT_TRUE(s->knotU.IsEqualKnot(unit));
        EXPECT_TRUE(s->knotV.IsEqualKnot(unit));
        EXPECT_EQ(s->GridPC(0, 0).PntI(), 5);
        EXPECT_EQ(s->GridPC(0, 1).PntI(), 6);
        EXPECT_EQ(s->GridPC(1, 0).PntI(), 7);
        EXPECT_EQ(s->GridPC(1, 1).PntI(), 8);
        V3 p;
        ASSERT_TRUE(s->CalcPnt(p, 0.5, 0.5));
        ExpectNear(p, (p00 + p10 + p01 + p11) * 0.25, kTol);
        ASSERT_TRUE(s->CalcPnt(p, 0.25, 1.0));
        ExpectNear(p, p01 * 0.75 + p11 * 0.25, kTol);
        // The box follows the new net.
        EXPECT_TRUE(s->box.IsPntInsideB(p10, 1e-12));
        EXPECT_TRUE(s->box.IsPntInsideB(p11, 1e-12));
        // A projection tree made for the old net is not used for the new
        // one; a refusal keeps the net.
        const GSurTree<double>* old = &s->TreeDefer();
        ASSERT_EQ(s->TreeBuilt(), old);
        Segs none;
        Points<double> spare;
        const std::unique_ptr<Element<double>> before(s->Clone(spare));
        EXPECT_FALSE(s->AllocPatchCoons(u, none));
        EXPECT_TRUE(s->IsEqual(*before));
        ASSERT_TRUE(s->AllocPatchCoons(u, v));
        EXPECT_EQ(s->TreeBuilt(), nullptr);
        const GSurTree<double>& made = s->TreeDefer();
        EXPECT_EQ(s->TreeBuilt(), &made);
    }
    // Weights: the plain corners enter the weighted net with weight 1.
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j)
            EXPECT_EQ(ns.net[i][j].pw.w, 1.0);
}

// ---- sides cut from random surfaces

// Degrees 1 to 3 each way, inner knots, plain and weighted: the patch takes
// the sides' knot vectors, its edge lines are the sides' control points
// (with their point references, the V sides' at the corners) and its edges
// run along the surface's edges.
TEST(SurfPatchCoons, EdgesOfRandomSurfacesComeBackOnThePatch) {
    std::mt19937 g(5);
    int runs = 0;
    for (int p = 1; p <= 3; ++p)
        for (int q = 1; q <= 3; ++q)
            for (int rational = 0; rational < 2; ++rational)
                for (int rep = 0; rep < 2; ++rep) {
                    SCOPED_TRACE(testing::Message() << "p " << p << " q " << q << " rational " << rational);
                    const surftest::Net s = UnitNet(g, p, q, rational != 0);
                    Segs u, v;
                    CutEdges(s, rational != 0, u, v);
                    NurbsSurface<double> ns;
                    BezierSurface<double> bs;
                    ASSERT_TRUE(ns.AllocPatchCoons(u, v));
                    EXPECT_EQ(bs.AllocPatchCoons(u, v), true);
                    std::vector<GridSurface<double>*> kinds = {&ns};
                    if (!rational)
                        kinds.push_back(&bs);
                    const int nu = s.rat.CountU(), nv = s.rat.CountV();
                    for (GridSurface<double>* k : kinds) {
                        ASSERT_NO_FATAL_FAILURE(ExpectCountsAndKnots(*k, s));
                        // Edge control points: values and references.
                        for (int i = 0; i < nu; ++i)
                            for (int j = 0; j < nv; ++j) {
                                if (i != 0 && i != nu - 1 && j != 0 && j != nv - 1) {
                                    EXPECT_EQ(k->GridPC(i, j).PntI(), -1);
                                    continue;
                                }
                                EXPECT_EQ(k->GridPC(i, j).PntI(), s.rat[i][j].pnt);
                                PntPw4<double> pw;
                                k->Pw(pw, GPU{i, j});
                                EXPECT_LT(Dist4(pw.pw, s.rat[i][j].pw), kTol);
                            }
                        // Sampled edges.
                        for (int t = 0; t <= 10; ++t) {
                            const double a = t / 10.0;
                            const double uv[4][2] = {{a, 0}, {a, 1}, {0, a}, {1, a}};
                            for (const auto& e : uv) {
                                V3 p0;
                                ASSERT_TRUE(k->CalcPnt(p0, e[0], e[1]));
                                ExpectNear(p0, SurfAt(s, e[0], e[1]), kTol);
                            }
                        }
                    }
                    // Plain sides: inside, the Coons formula on the sides'
                    // points (linear blends of the same parameters).
                    if (!rational) {
                        const V3 c00 = SurfAt(s, 0, 0), c10 = SurfAt(s, 1, 0), c01 = SurfAt(s, 0, 1),
                                 c11 = SurfAt(s, 1, 1);
                        for (double a : {0.2, 0.55, 0.9})
                            for (double b : {0.1, 0.5, 0.75}) {
                                const V3 ruledV = segtest::At(*u[0], a) * (1 - b) + segtest::At(*u[1], a) * b;
                                const V3 ruledU = segtest::At(*v[0], b) * (1 - a) + segtest::At(*v[1], b) * a;
                                const V3 corners = c00 * ((1 - a) * (1 - b)) + c10 * (a * (1 - b)) +
                                                   c01 * ((1 - a) * b) + c11 * (a * b);
                                V3 p0;
                                ASSERT_TRUE(bs.CalcPnt(p0, a, b));
                                ExpectNear(p0, ruledV + ruledU - corners, kTol);
                            }
                    }
                    ++runs;
                }
    EXPECT_EQ(runs, 36);
}

// The Coons blend is a projection: the patch of the patch's own edges is
// the same net.
TEST(SurfPatchCoons, APatchOfAPatchsEdgesIsThatPatch) {
    std::mt19937 g(17);
    for (int rational = 0; rational < 2; ++rational) {
        surftest::Net s = UnitNet(g, 3, 2, rational != 0);
        const int nu = s.rat.CountU(), nv = s.rat.CountV();
        Segs u, v;
        CutEdges(s, rational != 0, u, v);
        Rat out;
        K ku, kv;
        ASSERT_TRUE(Patch_SegU_SegV_coons(out, ku, kv, u, v));
        surftest::Net t = s;
        t.rat = out;
        Segs u2, v2;
        CutEdges(t, rational != 0, u2, v2);
        Rat again;
        K ku2, kv2;
        ASSERT_TRUE(Patch_SegU_SegV_coons(again, ku2, kv2, u2, v2));
        for (int i = 0; i < nu; ++i)
            for (int j = 0; j < nv; ++j) {
                EXPECT_LT(Dist4(again[i][j].pw, out[i][j].pw), kTol);
            }
    }
}

// ---- rational sides

// Four quarter-circle arcs with weights below 1: the blend runs on
// homogeneous points, so each edge of the patch is its arc, point for point.
TEST(SurfPatchCoons, ArcSidesComeBackExactly) {
    const double w = std::sqrt(0.5);
    K k2;
    k2.AllocLineKnot(2, 0.0, 1.0);
    auto arc = [&](const V3& a, const V3& mid, const V3& b, int first) {
        return MakeCurve({V4(a, 1.0), V4(mid * w, w), V4(b, 1.0)}, k2, true, first);
    };
    // U arcs: the unit circle's quarter at z = 0 and z = 1; V arcs: quarter
    // circles of radius 1/sqrt(2) about (0.5, 0, 0.5) and (0, 0.5, 0.5).
    Segs u, v;
    u.Add(arc(V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0), 10), 2);
    u.Add(arc(V3(1, 0, 1), V3(1, 1, 1), V3(0, 1, 1), 20), 2);
    v.Add(arc(V3(1, 0, 0), V3(1.5, 0, 0.5), V3(1, 0, 1), 30), 2);
    v.Add(arc(V3(0, 1, 0), V3(0, 1.5, 0.5), V3(0, 1, 1), 40), 2);
    NurbsSurface<double> ns;
    ASSERT_TRUE(ns.AllocPatchCoons(u, v));
    EXPECT_EQ(ns.knotU.p, 2);
    EXPECT_EQ(ns.knotV.p, 2);
    for (int t = 0; t <= 16; ++t) {
        const double a = t / 16.0;
        V3 p;
        ASSERT_TRUE(ns.CalcPnt(p, a, 0.0));
        ExpectNear(p, segtest::At(*u[0], a), 1e-12);
        EXPECT_NEAR(std::hypot(p.x, p.y), 1.0, 1e-12);
        ASSERT_TRUE(ns.CalcPnt(p, a, 1.0));
        ExpectNear(p, segtest::At(*u[1], a), 1e-12);
        ASSERT_TRUE(ns.CalcPnt(p, 0.0, a));
        ExpectNear(p, segtest::At(*v[0], a), 1e-12);
        EXPECT_NEAR(std::hypot(p.x - 0.5, p.z - 0.5), std::sqrt(0.5), 1e-12);
        ASSERT_TRUE(ns.CalcPnt(p, 1.0, a));
        ExpectNear(p, segtest::At(*v[1], a), 1e-12);
    }
}

// ---- the slots on a kind without a net

TEST(SurfPatchCoons, GridSurfacesWithoutPatchesAnswerFalse) {
    std::mt19937 g(3);
    Segs u, v;
    SoundSides(u, v, g);
    TestNet t;
    DynamicGrid<V3> cross;
    cross.Alloc(2, 2);
    GridSurface<double>& s = t;
    EXPECT_FALSE(s.AllocPatchCoons(u, v));
    EXPECT_FALSE(s.AllocPatchIso(u, v));
    EXPECT_FALSE(s.AllocPatchRefine(u, v, cross, 1e-10, true));
}

}  // namespace

}  // namespace SurfPatchCoonsTest
