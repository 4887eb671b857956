// The mesh offset against solids: round parameters of edges at NURBS faces
// (setbacks and crossing parameters from the rounded-strip searches, on
// every edge number of a patch), a NURBS patch giving its corner piece to a
// round, and offsets of boxes, prisms and a cylinder that stay closed and
// keep their area.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <random>
#include <vector>

#include "geometry/base/Remap.h"
#include "geometry/curve/segments/LineSegment.h"
#include "geometry/curve/NurbsCurve.h"
#include "geometry/curve/segments/NurbsSegment.h"
#include "geometry/mesh/tests/MeshTestUtil.h"
#include "geometry/mesh/tests/SolidFixtures.h"
#include "geometry/offset/surfaces/OPol.h"
#include "geometry/offset/round/RoundSurface.h"
#include "geometry/offset/SMesh.h"
#include "geometry/offset/ShaEdgLeg.h"
#include "geometry/polys/Polys.h"
#include "geometry/surface/flat/FSurf.h"
#include "geometry/surface/nurbs/NSurf.h"
#include "geometry/surface/nurbs/NurbsSurface.h"
#include "view/HndParam.h"

namespace SMeshOffsetTest {

namespace {

using V3 = Vec3<double>;
using V2 = Vec2<double>;
using Seg = BaseSeg<double>;
using Sur = NurbsSurface<double>;
constexpr double kTol = 1e-6;

// A solid of flat faces and NURBS patches built by hand, faces outward.
using Solid = solidfix::Solid;

// A prism over the convex outline xy (anticlockwise) from z = 0 to h:
// bottom points 0..n-1, top n..2n-1.
struct Prism : Solid {
    int n;
    Prism(const std::vector<std::pair<double, double>>& xy, double h) : n(int(xy.size())) {
        for (auto [x, y] : xy)
            P(x, y, 0);
        for (auto [x, y] : xy)
            P(x, y, h);
        std::vector<int> bottom, top;
        for (int i = 0; i < n; ++i) {
            bottom.push_back(n - 1 - i);
            top.push_back(n + i);
        }
        Face(bottom);
        Face(top);
        for (int i = 0; i < n; ++i)
            Face({i, (i + 1) % n, n + (i + 1) % n, n + i});
    }
};

// The unit box with its front (y = 0) a bilinear patch, u up and v along x
// (patches run their edges the other way round from flat outlines), so its
// edges 0-3 are the left, top, right and bottom ones; with nurbsTop the top
// is a patch too (u along y, v along x; its edge 3 the front one).
struct PatchBox : Solid {
    NSurf* front = nullptr;
    explicit PatchBox(bool nurbsTop = false) {
        P(0, 0, 0), P(1, 0, 0), P(1, 1, 0), P(0, 1, 0);
        P(0, 0, 1), P(1, 0, 1), P(1, 1, 1), P(0, 1, 1);
        Face({0, 3, 2, 1});
        if (nurbsTop)
            Patch({{4, 5}, {7, 6}});
        else
            Face({4, 5, 6, 7});
        front = Patch({{0, 1}, {4, 5}});
        Face({1, 2, 6, 5});
        Face({2, 3, 7, 6});
        Face({3, 0, 4, 7});
    }
};

// The cylinder of quarter patches of radius r and height h (see
// solidfix::AddCylinder for its points and edges).
struct Cylinder : Solid {
    Cylinder(double r, double h) { solidfix::AddCylinder(*this, r, h); }
};

V3 Eval(const Sur& s, const V2& uv) {
    V3 p;
    EXPECT_TRUE(s.CalcPnt(p, uv.x, uv.y));
    return p;
}

// Distance of p from the line through a and b.
double LineDist(const V3& p, const V3& a, const V3& b) {
    const V3 d = (b - a) * (1 / a.Dist(b));
    const V3 q = p - a;
    return (q - d * q.Dot(d)).Length();
}

// The point a NURBS loop point's plain crossing parameter names (across
// the middle of its edge), and its distance from the shared edge.
double NurbsSetback(const SPnt& p) {
    const auto& ns = static_cast<const NSurf&>(*p.pol->surf);
    const V2 uv = RoundSurface<double>::CrossUV(*ns.surf, p.pos.index, p.param->spare);
    const Seg& e = *p.Seg();
    return LineDist(Eval(*ns.surf, uv), e.PC(0).CalcCp(), e.PC(e.Count() - 1).CalcCp());
}

// Every edge of the result is used by exactly two faces (edges of zero
// length left out, and faces without area, which a polygon set drops).
void ExpectClosed(const Polys& res, const char* what) {
    std::map<std::pair<int, int>, int> uses;
    for (const Surf* s : res.surfs)
        for (int l = 0; l < s->IhCount(); ++l)
            for (const Seg* e : (*s)[l]) {
                const int a = e->Pnt(0), b = e->Pnt(e->Count() - 1);
                if (!(res.pnts.Pos(a) == res.pnts.Pos(b)))
                    ++uses[{std::min(a, b), std::max(a, b)}];
            }
    EXPECT_FALSE(uses.empty()) << what;
    for (auto [e, n] : uses)
        EXPECT_EQ(n, 2) << what << ": " << e.first << "-" << e.second;
}

using solidfix::FlatArea;

// Area of a patch by the midpoint rule on a fine grid (the surface element
// from central differences).
double PatchArea(const Sur& s) {
    const BKnot<double>&ku = s.knotU, &kv = s.knotV;
    const double u0 = ku[ku.p], u1 = ku[ku.Count() - 1 - ku.p];
    const double v0 = kv[kv.p], v1 = kv[kv.Count() - 1 - kv.p];
    const int n = 64;
    const double du = (u1 - u0) / n, dv = (v1 - v0) / n, hu = du * 1e-3, hv = dv * 1e-3;
    double a = 0;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const double u = u0 + du * (i + 0.5), v = v0 + dv * (j + 0.5);
            V3 pu0, pu1, pv0, pv1;
            s.CalcPnt(pu0, u - hu, v);
            s.CalcPnt(pu1, u + hu, v);
            s.CalcPnt(pv0, u, v - hv);
            s.CalcPnt(pv1, u, v + hv);
            a += ((pu1 - pu0) * (du / (2 * hu))).Cross((pv1 - pv0) * (dv / (2 * hv))).Length();
        }
    return a;
}

double Area(const Polys& res) {
    double a = 0;
    for (const Surf* s : res.surfs)
        a += s->IsNSurf() ? PatchArea(*static_cast<const NSurf*>(s)->surf) : FlatArea(*s);
    return a;
}

}  // namespace

// ---- round parameters at NURBS faces

// The front patch beside each of its four flat neighbours: the flat side
// gets the setback, the patch the crossing parameter of a point the same
// distance in, whichever edge number the shared edge has.
TEST(SEdgRoundParams, FlatBesideEachPatchEdgeGetsSetbackAndParameter) {
    struct Case {
        int mode;
        double value, expect;
    };
    const double v = 0.25;
    const std::vector<Case> cases = {{0, v, v}, {1, v, v / std::sqrt(2.0)}, {2, v, v}};
    // Patch edge k runs between these points.
    const std::pair<int, int> edges[4] = {{0, 4}, {4, 5}, {5, 1}, {1, 0}};
    for (int k = 0; k < 4; ++k)
        for (const Case& c : cases) {
            PatchBox b;
            SMesh sm(b.polys);
            b.Pick(sm, {edges[k]}, {c.value});
            SEdg& e = *sm.sedgs[0];
            ASSERT_EQ(e.picked, 1);
            e.InitializeOffsetParams(c.mode, kTol);
            int nurbs = 0;
            for (int s = 0; s < 2; ++s) {
                const SPnt& p = *e.SPntMP(s);
                ASSERT_FALSE(p.param.IsNull()) << k << " " << c.mode;
                if (p.pol->surf->IsNSurf()) {
                    ++nurbs;
                    EXPECT_EQ(p.pos.index, k);
                    EXPECT_EQ(int(p.param->side), kSPntNurbs);
                    EXPECT_EQ(p.param->dist, 0);
                    EXPECT_NEAR(NurbsSetback(p), c.expect, 1e-6) << k << " " << c.mode;
                } else {
                    EXPECT_EQ(int(p.param->side), kSPntFlat);
                    EXPECT_NEAR(p.param->dist, c.expect, 1e-6) << k << " " << c.mode;
                }
            }
            EXPECT_EQ(nurbs, 1);
        }
}

// A cylinder's top arc between a quarter patch and the flat cap: at the
// right angle a fillet and a blend of 0.25 start 0.25 in on both sides, a
// chamfer 0.25 / sqrt 2.
TEST(SEdgRoundParams, CurvedPatchBesideTheCap) {
    const double v = 0.25;
    for (int mode : {0, 1, 2}) {
        const double want = mode == 1 ? v / std::sqrt(2.0) : v;
        Cylinder cyl(1, 2);
        SMesh sm(cyl.polys);
        cyl.Pick(sm, {{8, 10}}, {v});
        SEdg& e = *sm.sedgs[0];
        e.InitializeOffsetParams(mode, kTol);
        for (int s = 0; s < 2; ++s) {
            const SPnt& p = *e.SPntMP(s);
            ASSERT_FALSE(p.param.IsNull()) << mode;
            if (p.pol->surf->IsNSurf()) {
                EXPECT_EQ(p.pos.index, 1);
                const auto& ns = static_cast<const NSurf&>(*p.pol->surf);
                const V2 uv = RoundSurface<double>::CrossUV(*ns.surf, 1, p.param->spare);
                EXPECT_NEAR(2 - Eval(*ns.surf, uv).z, want, 1e-6) << mode;
            } else {
                EXPECT_NEAR(p.param->dist, want, 1e-6) << mode;
            }
        }
    }
}

TEST(SEdgRoundParams, TwoPatchesTakeTheirParametersOrKeepNone) {
    struct Case {
        int mode;
        double value;
        bool set;
        double expect;
    };
    const std::vector<Case> cases = {
        {0, 0.25, true, 0.25},
        {1, 0.25, true, 0.25 / std::sqrt(2.0)},
        {2, 0.25, true, 0.25},
        // Wider than the faces: no strip, the points keep no parameter.
        {1, 3.0, false, 0},
        // Another mode, a value below the tolerance or not finite: untouched.
        {5, 0.25, false, 0},
        {0, 1e-9, false, 0},
        {0, std::nan(""), false, 0},
        {0, std::numeric_limits<double>::infinity(), false, 0},
    };
    for (const Case& c : cases) {
        PatchBox b(true);
        SMesh sm(b.polys);
        b.Pick(sm, {{4, 5}}, {c.value});
        SEdg& e = *sm.sedgs[0];
        e.InitializeOffsetParams(c.mode, kTol);
        for (int s = 0; s < 2; ++s) {
            const SPnt& p = *e.SPntMP(s);
            ASSERT_TRUE(p.pol->surf->IsNSurf());
            EXPECT_EQ(p.param.IsNull(), !c.set) << c.mode << " " << c.value;
            if (c.set && !p.param.IsNull()) {
                EXPECT_EQ(p.param->dist, 0);
                EXPECT_NEAR(NurbsSetback(p), c.expect, 1e-6) << c.mode << " " << s;
            }
        }
    }
}

TEST(SEdgRoundParams, FlatBesidePatchWithoutAStripGetsZeros) {
    // A round wider than the patch has no solution: the flat point gets
    // setback 0 and the patch point its own edge (setback 0), whichever edge
    // number it is; plain parameter 0 would name the far side of edges 1
    // and 2, a whole patch width away. Another mode does the same.
    const std::pair<int, int> edges[4] = {{0, 4}, {4, 5}, {5, 1}, {1, 0}};
    for (int k = 0; k < 4; ++k)
        for (int mode : {0, 1, 7}) {
            PatchBox b;
            SMesh sm(b.polys);
            b.Pick(sm, {edges[k]}, {3.0});
            SEdg& e = *sm.sedgs[0];
            e.InitializeOffsetParams(mode, kTol);
            for (int s = 0; s < 2; ++s) {
                const SPnt& p = *e.SPntMP(s);
                ASSERT_FALSE(p.param.IsNull()) << k << " " << mode;
                EXPECT_EQ(p.param->dist, 0) << k << " " << mode;
                ASSERT_TRUE(std::isfinite(p.param->spare)) << k << " " << mode;
                if (p.pol->surf->IsNSurf()) {
                    ASSERT_EQ(p.pos.index, k);
                    // The unit patch's parameters run over [0, 1].
                    EXPECT_EQ(p.param->spare, k == 1 || k == 2 ? 1 : 0) << k << " " << mode;
                    EXPECT_NEAR(NurbsSetback(p), 0, 1e-9) << k << " " << mode;
                } else {
                    EXPECT_EQ(p.param->spare, 0) << k << " " << mode;
                }
            }
        }
}

// ---- corner pieces

// Four 3 x 3 flat patches (one 2 x 2 grid) cut at 0.25 from the picked edge
// of the first: the corner piece at a picked corner gives way to a corner
// segment across it, and a segment that fits neither way is refused.
TEST(ONurbCorner, CornerPieceGivesWayToTheCornerSegment) {
    for (bool fwd : {true, false}) {
        Solid m;
        std::vector<std::vector<int>> id(5, std::vector<int>(5));
        for (int i = 0; i < 5; ++i)
            for (int j = 0; j < 5; ++j)
                id[i][j] = m.P(0.5 * i, 0.5 * j, 0);
        for (int a = 0; a < 2; ++a)
            for (int c = 0; c < 2; ++c) {
                std::vector<std::vector<int>> g(3, std::vector<int>(3));
                for (int u = 0; u < 3; ++u)
                    for (int v = 0; v < 3; ++v)
                        g[u][v] = id[2 * a + u][2 * c + v];
                m.Patch(g);
            }
        SMesh sm(m.polys);
        // Patch (0, 0)'s edges 0 (y = 0) and 3 (x = 0) meet at its corner 0.
        m.Pick(sm, {{id[0][0], id[2][0]}, {id[0][2], id[0][0]}}, {0.25, 0.25});
        // The offset's steps up to the division, which is where a round
        // takes its corners.
        for (SEdg* e : sm.sedgs)
            for (int k = 0; e->picked && k < 2; ++k)
                if (SPnt* p = e->SPntMP(k))
                    p->InitializeOffsetParam(0.25, nullptr, 0);
        Polys res(m.elems);
        Remap<double> remap(res.pnts, m.polys.pnts, e_RemapMode_Leg);
        for (SPol* p : sm.spols)
            p->opol.MoveObj(OPol::Create(*p, true, kTol));
        for (SPol* p : sm.spols)
            p->opol->CutSharedEdges(kTol);
        for (SEdg* e : sm.sedgs)
            if (!e->leg.IsNull())
                e->leg->SplitToChunkAndRemapPnts(remap, kTol);
        for (SPol* p : sm.spols)
            ASSERT_TRUE(p->opol->Divide(remap, kTol));
        const SPol* first = nullptr;
        for (const SPol* p : sm.spols)
            if (p->surfI == 0)
                first = p;
        ASSERT_NE(first, nullptr);
        auto* on = dynamic_cast<ONurb*>(first->opol.GetM());
        ASSERT_NE(on, nullptr);
        ASSERT_EQ(on->pieces.CountU(), 2);
        ASSERT_EQ(on->pieces.CountV(), 2);
        // The corner piece is [0, 0.25] square; d and e its corners on the
        // edges at corner 0, f the far one.
        Sur* piece = on->pieces[0][0].GetM();
        ASSERT_NE(piece, nullptr);
        piece->edgSegs.Reset();
        const int d = piece->EdgSeg(EdgTopo{-1, 0, 3})->Pnt(0);
        const int e = piece->EdgSeg(EdgTopo{-1, 0, 1})->Pnt(0);
        const int f = piece->EdgSeg(EdgTopo{-1, 0, 2})->Pnt(0);
        EXPECT_LT(res.pnts.Pos(f).Dist(V3(0.25, 0.25, 0)), 1e-9);
        Container<NurbsCurve<double>> curves;
        if (fwd) {
            // Not a corner of the patch, or a segment between other points.
            EXPECT_FALSE(on->RoundCorner(remap, curves, id[1][1], LineSegment<double>(res.pnts, d, e)));
            EXPECT_FALSE(on->RoundCorner(remap, curves, id[0][0], LineSegment<double>(res.pnts, d, f)));
            EXPECT_EQ(curves.Count(), 0);
            EXPECT_NE(on->pieces[0][0].Get(), nullptr);
        }
        const LineSegment<double> corner(res.pnts, fwd ? d : e, fwd ? e : d);
        ASSERT_TRUE(on->RoundCorner(remap, curves, id[0][0], corner)) << fwd;
        EXPECT_EQ(on->pieces[0][0].Get(), nullptr);
        // The corner segment, then the piece's far edges: closed, three
        // pieces, a triangle of half the piece, running as the segment.
        ASSERT_EQ(curves.Count(), 1);
        const Container<Seg>& c = curves[0]->Seg();
        ASSERT_EQ(c.Count(), 3);
        EXPECT_EQ(c[0]->Pnt(0), corner.Pnt(0));
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(c[k]->Pnt(c[k]->Count() - 1), c[(k + 1) % 3]->Pnt(0)) << fwd << k;
        V3 sum;
        for (int k = 0; k < 3; ++k)
            sum = sum + c[k]->PC(0).CalcCp().Cross(c[k]->PC(c[k]->Count() - 1).CalcCp());
        EXPECT_NEAR(std::fabs(sum.z) / 2, 0.25 * 0.25 / 2, 1e-9);
        // The rest is written as before, less the corner piece: three
        // pieces of the first patch, its neighbours across the cut lines in
        // two each, the far one whole.
        for (SPol* p : sm.spols)
            p->opol->DrawExclude(res);
        EXPECT_EQ(res.surfs.Count(), 3 + 2 + 2 + 1) << fwd;
    }
}

// ---- offsets stay closed

TEST(SMeshOffsetSolids, OffsetSolidsStayClosedAndKeepTheirArea) {
    struct Case {
        const char* what;
        int kind;  // 0 prism of the outline, 1 patch box, 2 cylinder
        std::vector<std::pair<double, double>> xy;
        std::vector<std::pair<int, int>> edges;
        double value;
    };
    const std::vector<std::pair<double, double>> square = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const std::vector<std::pair<double, double>> tri = {{0, 0}, {2, 0}, {0.5, 1.5}};
    const std::vector<std::pair<double, double>> hex = {{1, 0},  {0.5, 0.866},   {-0.5, 0.866},
                                                        {-1, 0}, {-0.5, -0.866}, {0.5, -0.866}};
    const std::vector<Case> cases = {
        {"box, one top edge", 0, square, {{4, 5}}, 0.2},
        {"box, top ring", 0, square, {{4, 5}, {5, 6}, {6, 7}, {7, 4}}, 0.2},
        {"box, a corner's three edges", 0, square, {{4, 5}, {4, 7}, {0, 4}}, 0.2},
        {"box, every edge",
         0,
         square,
         {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6}, {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}},
         0.2},
        {"triangle prism, a side's edges", 0, tri, {{0, 1}, {3, 4}, {0, 3}, {1, 4}}, 0.1},
        {"hexagon prism, the top ring", 0, hex, {{6, 7}, {7, 8}, {8, 9}, {9, 10}, {10, 11}, {11, 6}}, 0.15},
        // Neighbours in line.
        {"box with a point halfway along a side, the top ring",
         0,
         {{0, 0}, {0.5, 0}, {1, 0}, {1, 1}, {0, 1}},
         {{5, 6}, {6, 7}, {7, 8}, {8, 9}, {9, 5}},
         0.2},
        {"box with a patch face, its top edge", 1, {}, {{4, 5}}, 0.2},
        {"box with a patch face, its side edge", 1, {}, {{1, 5}}, 0.2},
        {"cylinder, one seam", 2, {}, {{0, 8}}, 0.3},
        {"cylinder, two seams", 2, {}, {{0, 8}, {4, 12}}, 0.3},
        // A curved cap moving all round: its offset circle and a ring strip.
        {"cylinder, the top ring", 2, {}, {{8, 10}, {10, 12}, {12, 14}, {14, 8}}, 0.3},
        // Curved caps moving in part: a strip per run of moved arcs.
        {"cylinder, one top arc", 2, {}, {{8, 10}}, 0.3},
        {"cylinder, two top arcs and the bottom ring's opposite arc",
         2,
         {},
         {{8, 10}, {10, 12}, {4, 6}},
         0.3},
        {"cylinder, both rings and a seam",
         2,
         {},
         {{8, 10}, {10, 12}, {12, 14}, {14, 8}, {0, 2}, {2, 4}, {4, 6}, {6, 0}, {0, 8}},
         0.3},
    };
    for (const Case& c : cases) {
        std::unique_ptr<Solid> s;
        if (c.kind == 0)
            s = std::make_unique<Prism>(c.xy, 1.0);
        else if (c.kind == 1)
            s = std::make_unique<PatchBox>();
        else
            s = std::make_unique<Cylinder>(1.0, 2.0);
        const double area0 = Area(s->polys);
        SMesh sm(s->polys);
        s->Pick(sm, c.edges, std::vector<double>(c.edges.size(), c.value));
        ASSERT_EQ(int(c.edges.size()), [&] {
            int n = 0;
            for (const SEdg* e : sm.sedgs)
                n += e->picked;
            return n;
        }()) << c.what;
        Polys res(s->elems);
        sm.Offset(res, 1, 0, kTol);
        EXPECT_GT(res.surfs.Count(), 0) << c.what;
        ExpectClosed(res, c.what);
        // Sampled areas of curved faces agree to about 1e-5; a lost strip
        // would be some 0.1.
        EXPECT_NEAR(Area(res), area0, 1e-5 * area0) << c.what;
    }
}

// The cap of a cylinder whose top ring moves in by v: a face bounded by
// the circle of radius r - v and a ring strip between the two circles, on
// the same points; the side patches are cut v below the top.
TEST(SMeshOffsetSolids, CurvedCapMovingAllRoundGivesACircleAndARing) {
    const double r = 1, v = 0.3;
    Cylinder cyl(r, 2);
    SMesh sm(cyl.polys);
    cyl.Pick(sm, {{8, 10}, {10, 12}, {12, 14}, {14, 8}}, {v, v, v, v});
    Polys res(cyl.elems);
    sm.Offset(res, 1, 0, kTol);
    int discs = 0, rings = 0;
    for (const Surf* s : res.surfs) {
        if (s->IsNSurf())
            continue;
        bool top = true;
        for (int l = 0; l < s->IhCount(); ++l)
            for (const Seg* e : (*s)[l])
                top = top && std::fabs(e->PC(0).CalcCp().z - 2) < 1e-12;
        if (!top)
            continue;
        // Every boundary lies on one circle round the axis.
        std::vector<double> radii;
        for (int l = 0; l < s->IhCount(); ++l) {
            double lo = 1e9, hi = -1e9;
            for (const Seg* e : (*s)[l])
                for (int i = 0; i <= 8; ++i) {
                    V3 q;
                    e->CalcPnt(q, e->StartT() + (e->EndT() - e->StartT()) * i / 8);
                    lo = std::min(lo, std::hypot(q.x, q.y));
                    hi = std::max(hi, std::hypot(q.x, q.y));
                }
            EXPECT_NEAR(lo, hi, 1e-6);
            radii.push_back(lo);
        }
        if (radii.size() == 1) {
            ++discs;
            EXPECT_NEAR(radii[0], r - v, 1e-6);
        } else {
            ++rings;
            ASSERT_EQ(radii.size(), 2u);
            EXPECT_NEAR(radii[0], r, 1e-9);
            EXPECT_NEAR(radii[1], r - v, 1e-6);
        }
    }
    EXPECT_EQ(discs, 1);
    EXPECT_EQ(rings, 1);
    ExpectClosed(res, "cap");
    // The patches are cut v below the top: points of the result at z = 2 - v
    // lie on the cylinder.
    int cut = 0;
    for (int i = 0; i < res.pnts.Count(); ++i) {
        const V3 q = res.pnts.Pos(i);
        if (std::fabs(q.z - (2 - v)) < 1e-9)
            ++cut;
    }
    EXPECT_GE(cut, 4);
}

// One top arc moving in: the cap keeps its other three arcs and takes the
// offset arc, and the strip between the two arcs is a quarter ring.
TEST(SMeshOffsetSolids, CurvedCapMovingInPartGivesAStripPerRun) {
    const double r = 1, v = 0.3;
    Cylinder cyl(r, 2);
    SMesh sm(cyl.polys);
    cyl.Pick(sm, {{8, 10}}, {v});
    Polys res(cyl.elems);
    sm.Offset(res, 1, 0, kTol);
    std::vector<double> areas;
    for (const Surf* s : res.surfs) {
        bool top = !s->IsNSurf();
        for (int l = 0; top && l < s->IhCount(); ++l)
            for (const Seg* e : (*s)[l])
                top = top && std::fabs(e->PC(0).CalcCp().z - 2) < 1e-12;
        if (top)
            areas.push_back(FlatArea(*s));
    }
    ASSERT_EQ(areas.size(), 2u);
    std::sort(areas.begin(), areas.end());
    const double strip = M_PI / 4 * (r * r - (r - v) * (r - v));
    EXPECT_NEAR(areas[0], strip, 1e-4);
    EXPECT_NEAR(areas[1], M_PI * r * r - strip, 1e-4);
    ExpectClosed(res, "cap in part");
}

// A picked edge of zero length (two points at one place) is skipped; the
// rest of the ring is offset and every point written is finite.
TEST(SMeshOffsetSolids, ZeroLengthPickIsSkipped) {
    for (int mode : {0, 1}) {
        Prism p({{0, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 1}}, 1.0);
        SMesh sm(p.polys);
        p.Pick(sm, {{5, 6}, {6, 7}, {7, 8}, {8, 9}, {9, 5}}, {0.2, 0.2, 0.2, 0.2, 0.2});
        int picked = 0;
        for (const SEdg* e : sm.sedgs) {
            picked += e->picked;
            if (e->picked) {
                EXPECT_FALSE(e->seg->PC(0).CalcCp() == e->seg->PC(1).CalcCp());
            }
        }
        EXPECT_EQ(picked, 4);
        Polys res(p.elems);
        sm.Offset(res, mode, 0, kTol);
        EXPECT_GT(res.surfs.Count(), 5);
        for (int i = 0; i < res.pnts.Count(); ++i) {
            const V3 q = res.pnts.Pos(i);
            EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z)) << i;
        }
    }
}

// Hostile values on curved caps and patches, in every mode of both
// operations: the run ends and nothing written has a non-finite point.
TEST(SMeshOffsetSolids, HostileValuesOnCurvedFacesEndCleanly) {
    const double odd[] = {0, -0.4, 0.4, 5, -5, 1e300, std::nan(""), std::numeric_limits<double>::infinity()};
    const std::vector<std::pair<int, int>> edges = {{8, 10}, {10, 12}, {12, 14}, {14, 8}, {0, 8}, {4, 12}};
    std::mt19937 rng(34);
    for (int round = 0; round < 16; ++round)
        for (int op = 0; op < 2; ++op)
            for (int mode = 0; mode < 3; ++mode) {
                Cylinder cyl(1, 2);
                SMesh sm(cyl.polys);
                std::vector<double> values;
                for (size_t i = 0; i < edges.size(); ++i)
                    values.push_back(odd[rng() % 8]);
                cyl.Pick(sm, edges, values);
                Polys res(cyl.elems);
                Container<Seg> segs;
                if (op == 0)
                    sm.Offset(res, mode % 2, 0, kTol);
                else
                    sm.Round(res, mode, segs, kTol);
                for (const Surf* s : res.surfs)
                    for (int l = 0; l < s->IhCount(); ++l)
                        for (const Seg* e : (*s)[l])
                            for (int i = 0; i < e->Count(); ++i) {
                                const V3 q = e->PC(i).CalcCp();
                                ASSERT_TRUE(std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z))
                                    << round << " " << op << " " << mode;
                            }
            }
}

// Random offsets of random prisms: the faces reached cover what they
// covered and the result is closed.
TEST(SMeshOffsetSolids, RandomOffsetsOfRandomPrisms) {
    std::mt19937 rng(8116);
    std::uniform_real_distribution<double> unit(0, 1);
    for (int round = 0; round < 30; ++round) {
        const int n = 3 + int(rng() % 5);
        std::vector<double> ang;
        for (int i = 0; i < n; ++i)
            ang.push_back(2 * M_PI * (i + 0.2 + 0.6 * unit(rng)) / n);
        std::vector<std::pair<double, double>> xy;
        const double r = 1 + unit(rng);
        for (double a : ang)
            xy.push_back({r * std::cos(a), r * std::sin(a)});
        Prism p(xy, 0.5 + unit(rng));
        // Short sides bound the offset: keep it below a third of the
        // shortest edge.
        double shortest = 1e9;
        for (int i = 0; i < n; ++i) {
            const auto [x0, y0] = xy[i];
            const auto [x1, y1] = xy[(i + 1) % n];
            shortest = std::min(shortest, std::hypot(x1 - x0, y1 - y0));
        }
        std::vector<std::pair<int, int>> edges;
        std::vector<double> values;
        for (int i = 0; i < n; ++i) {
            const std::pair<int, int> cand[3] = {{i, (i + 1) % n}, {n + i, n + (i + 1) % n}, {i, n + i}};
            for (auto e : cand)
                if (rng() % 3 == 0) {
                    edges.push_back(e);
                    values.push_back(std::min(0.3, shortest / 3) * (0.2 + 0.8 * unit(rng)));
                }
        }
        if (edges.empty())
            continue;
        const double area0 = Area(p.polys);
        SMesh sm(p.polys);
        p.Pick(sm, edges, values);
        Polys res(p.elems);
        sm.Offset(res, 1, 0, kTol);
        ExpectClosed(res, "random prism");
        EXPECT_NEAR(Area(res), area0, 1e-9 * area0) << round;
    }
}

// Random picks of a cylinder's arcs and seams with random values: closed,
// area kept, whichever runs the caps move in.
TEST(SMeshOffsetSolids, RandomOffsetsOfACylinder) {
    const std::vector<std::pair<int, int>> all = {{8, 10}, {10, 12}, {12, 14}, {14, 8}, {0, 2},  {2, 4},
                                                  {4, 6},  {6, 0},   {0, 8},   {2, 10}, {4, 12}, {6, 14}};
    std::mt19937 rng(3411);
    std::uniform_real_distribution<double> val(0.05, 0.4);
    for (int round = 0; round < 16; ++round) {
        Cylinder cyl(1, 2);
        std::vector<std::pair<int, int>> edges;
        std::vector<double> values;
        for (size_t i = 0; i < all.size(); ++i)
            if (rng() % 2 == 0) {
                edges.push_back(all[i]);
                values.push_back(val(rng));
            }
        if (edges.empty())
            continue;
        const double area0 = Area(cyl.polys);
        SMesh sm(cyl.polys);
        cyl.Pick(sm, edges, values);
        Polys res(cyl.elems);
        sm.Offset(res, 1, 0, kTol);
        ExpectClosed(res, "random cylinder");
        EXPECT_NEAR(Area(res), area0, 1e-5 * area0) << round;
    }
}

}  // namespace SMeshOffsetTest
