// Wire drawing of grid surfaces, recorded through the recording viewport:
// edges, control net, iso dots, normals, knot marks and knot values.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "geometry/surface/nurbs/tests/GridViewTestUtil.h"

namespace GridSurfaceDrawTest {

namespace {

using namespace gsurtest;
using Nurbs = NurbsSurface<double>;
using Bezier = BezierSurface<double>;
constexpr double kPix = 0.01;
const e_Col kCol = e_Col(3);
const e_BrushSize kBrush = e_BrushSize(2);

// A recording viewport of kPix scene units a pixel.
struct Rec : RecordVpt {
    Rec() { SetView(e_PAxis_Persp, kPix, kWorld); }
};

// A frame turned and moved, for the drawings that take one.
const CSys<double> kFrame(V3(0, 1, 0), V3(-1, 0, 0), V3(0, 0, 1), V3(5, -2, 1));

V3 ToFrame(const V3& p) {
    V3 w;
    kFrame.CalcPntIjkToWorld(w, p);
    return w;
}
V3 VecToFrame(const V3& d) {
    V3 w;
    kFrame.CalcVectorIjkToWorld(w, d);
    return w;
}

V3 CpOf(const GridSurface<double>& s, int u, int v) {
    V3 p;
    s.Cp(p, GPU{u, v});
    return p;
}
V3 PntOf(const GridSurface<double>& s, double u, double v) {
    V3 p;
    EXPECT_TRUE(s.CalcPnt(p, u, v));
    return p;
}

void ExpectLine(const VptPrim& l, const V3& a, const V3& b, double tol = 1e-12) {
    EXPECT_EQ(l.kind, e_VptPrim::Line);
    ExpectNear(l.a, a, tol);
    ExpectNear(l.b, b, tol);
    EXPECT_EQ(l.col, int(kCol));
}

// A knot vector of degree p with the given values.
BKnot<double> Knots(int p, const std::vector<double>& ts) {
    BKnot<double> k(p, false, int(ts.size()) - p - 1);
    for (size_t i = 0; i < ts.size(); ++i)
        k[int(i)] = ts[i];
    return k;
}

// A flat sheet in the XY plane over the given knots (as many control points
// as they fit) across a straight V of 3 points.
std::unique_ptr<Nurbs> SheetOnKnots(Points<double>& table, const BKnot<double>& ku) {
    const int nu = ku.Count() - ku.p - 1;
    auto s = MakeSur<Nurbs>(table, nu, 3, ku.p, 2, false, false, [](int u, int v) { return V3(u, v, 0); });
    s->KnotUM() = ku;
    s->AllocIso(1);
    return s;
}

// Every row the same: dS/du vanishes, no normal anywhere.
std::unique_ptr<Nurbs> Flattened(Points<double>& table) {
    return MakeSur<Nurbs>(table, 4, 3, 2, 2, false, false, [](int, int v) { return V3(0, v, 0); });
}

// ---- edges and control points

TEST(GridSurfaceDraw, DrawIsEveryEdgeCurveUnlabelled) {
    Points<double> table;
    auto s = MakeSheet<Bezier>(table, 4, 3);
    Rec all, each, framed;
    s->Draw(all, kCol, nullptr);
    for (int e = 0; e < 4; ++e)
        s->DrawEdg(each, EdgTopo{7, 0, e}, kCol, nullptr, nullptr);
    ASSERT_GT(all.prims.size(), 4u);
    ASSERT_EQ(all.prims.size(), each.prims.size());
    EXPECT_EQ(all.CountOf(e_VptPrim::Line), all.prims.size());
    for (size_t i = 0; i < all.prims.size(); ++i) {
        ExpectNear(all.prims[i].a, each.prims[i].a, 0);
        ExpectNear(all.prims[i].b, each.prims[i].b, 0);
    }
    // The lines run around the boundary: the first starts at corner 0.
    ExpectNear(all.prims.front().a, CpOf(*s, 0, 0), 1e-12);
    s->Draw(framed, kCol, &kFrame);
    ASSERT_EQ(framed.prims.size(), all.prims.size());
    for (size_t i = 0; i < all.prims.size(); ++i)
        ExpectNear(framed.prims[i].a, ToFrame(all.prims[i].a), 1e-12);
    Rec labelled;
    s->DrawEdg(labelled, EdgTopo{7, 0, 1}, kCol, "E1", nullptr);
    EXPECT_EQ(labelled.Texts(), std::vector<std::string>{"E1"});
    Rec none;
    s->DrawEdg(none, EdgTopo{7, 0, 4}, kCol, "E4", nullptr);
    s->DrawEdg(none, EdgTopo{7, 1, 0}, kCol, "E4", nullptr);
    EXPECT_TRUE(none.prims.empty());
}

TEST(GridSurfaceDraw, EdgeControlPoints) {
    Points<double> table;
    auto s = MakeSheet<Nurbs>(table, 4, 3);
    for (int e = 0; e < 4; ++e) {
        SCOPED_TRACE(e);
        Rec r;
        s->DrawEdgCp(r, EdgTopo{7, 0, e}, kBrush, kCol);
        const std::vector<VptPrim> dots = r.Of(e_VptPrim::Pnt);
        const int n = s->EdgPntCount(EdgTopo{7, 0, e});
        ASSERT_EQ(int(dots.size()), n);
        EXPECT_EQ(int(r.CountOf(e_VptPrim::Line)), n - 1);
        for (int i = 0; i < n; ++i) {
            int u = 0, v = 0;
            GridEdgPntToUV(u, v, *s, e_AcwEdg4(e), i);
            ExpectNear(dots[i].a, CpOf(*s, u, v), 1e-12);
            EXPECT_EQ(dots[i].brush, int(kBrush));
        }
    }
}

// The net of a 2 x 2 sheet in drawing order: each row's dots with the lines
// between them, then the lines down each column.
TEST(GridSurfaceDraw, ControlNetOrder) {
    Points<double> table;
    auto s = MakeSur<Bezier>(table, 2, 2, 1, 1, false, false, [](int u, int v) { return V3(u, v, u * v); });
    Rec r;
    s->DrawCp(r, kBrush, kCol, &kFrame);
    ASSERT_EQ(r.prims.size(), 8u);
    const V3 c00 = CpOf(*s, 0, 0), c01 = CpOf(*s, 0, 1), c10 = CpOf(*s, 1, 0), c11 = CpOf(*s, 1, 1);
    EXPECT_EQ(r.prims[0].kind, e_VptPrim::Pnt);
    ExpectNear(r.prims[0].a, c00, 0);
    EXPECT_EQ(r.prims[1].kind, e_VptPrim::Pnt);
    ExpectNear(r.prims[1].a, c01, 0);
    ExpectLine(r.prims[2], c00, c01);
    ExpectNear(r.prims[3].a, c10, 0);
    ExpectNear(r.prims[4].a, c11, 0);
    ExpectLine(r.prims[5], c10, c11);
    ExpectLine(r.prims[6], c00, c10);
    ExpectLine(r.prims[7], c01, c11);
}

// Closed directions: their distinct lines only, no closing lines.
TEST(GridSurfaceDraw, ControlNetOfClosedNets) {
    Points<double> table;
    auto pos = [](int u, int v) { return V3(u, v, 0.1 * u * v); };
    const struct {
        const char* name;
        int nu, nv, pu, pv;
        bool cu, cv;
    } cases[] = {
        {"open", 4, 3, 2, 2, false, false},
        {"closed V", 3, 7, 2, 3, false, true},
        {"closed U", 6, 3, 2, 1, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = MakeSur<Nurbs>(table, c.nu, c.nv, c.pu, c.pv, c.cu, c.cv, pos);
        const int tu = s->TpCountU(), tv = s->TpCountV();
        Rec r;
        s->DrawCp(r, kBrush, kCol, nullptr);
        EXPECT_EQ(int(r.CountOf(e_VptPrim::Pnt)), tu * tv);
        const std::vector<VptPrim> lines = r.Of(e_VptPrim::Line);
        ASSERT_EQ(int(lines.size()), tu * (tv - 1) + tv * (tu - 1));
        // Every line joins neighbours of the distinct block: one step apart.
        for (const VptPrim& l : lines)
            EXPECT_NEAR((l.b - l.a).Length(), 1.0, 0.7);
    }
}

TEST(GridSurfaceDraw, IsoDotsAtTheIsoParameters) {
    Points<double> table;
    for (bool closed : {false, true}) {
        SCOPED_TRACE(closed);
        auto s = MakeSur<Nurbs>(table, closed ? 7 : 4, 3, 3, 2, closed, false,
                                [](int u, int v) { return V3(std::cos(u), v, std::sin(u)); });
        Rec plain, framed;
        s->DrawIso(plain, kBrush, kCol, nullptr);
        s->DrawIso(framed, kBrush, kCol, &kFrame);
        const int tu = s->TpCountU(), tv = s->TpCountV();
        ASSERT_EQ(int(plain.prims.size()), tu * tv);
        ASSERT_EQ(framed.prims.size(), plain.prims.size());
        for (int u = 0; u < tu; ++u)
            for (int v = 0; v < tv; ++v) {
                const VptPrim& d = plain.prims[size_t(u * tv + v)];
                EXPECT_EQ(d.kind, e_VptPrim::Pnt);
                ExpectNear(d.a, PntOf(*s, s->isoU[u], s->isoV[v]), 1e-12);
                ExpectNear(framed.prims[size_t(u * tv + v)].a, ToFrame(d.a), 1e-12);
            }
    }
    // Iso lists never made: nothing to read, nothing drawn.
    auto bare = MakeSheet<Nurbs>(table);
    bare->isoU.Reset();
    Rec r;
    bare->DrawIso(r, kBrush, kCol, nullptr);
    EXPECT_TRUE(r.prims.empty());
}

// ---- normals

TEST(GridSurfaceDraw, NormalsAtTheGrevilleParameters) {
    Points<double> table;
    for (bool closed : {false, true}) {
        SCOPED_TRACE(closed);
        auto s = MakeSur<Nurbs>(table, closed ? 7 : 4, 4, 3, 2, closed, false, [](int u, int v) {
            return V3(2 * std::cos(u), v, 2 * std::sin(u) + 0.1 * v * v);
        });
        Rec r;
        s->DrawNorm(r, 30, kCol);
        const int tu = s->TpCountU(), tv = s->TpCountV();
        ASSERT_EQ(int(r.prims.size()), tu * tv);
        const BKnot<double>& ku = s->knotU;
        for (int u = 0; u < tu; ++u)
            for (int v = 0; v < tv; ++v) {
                const double pu = ku.CalcFastIsoOpenT(closed && u == 0 ? ku.Count() - 2 * ku.p - 1 : u);
                const double pv = s->knotV.CalcFastIsoOpenT(v);
                BRay3<double> n;
                ASSERT_TRUE(s->CalcRayNorm(n, pu, pv));
                ExpectLine(r.prims[size_t(u * tv + v)], PntOf(*s, pu, pv), n.o + n.d * (30 * kPix), 1e-10);
            }
    }
    // No normal anywhere: nothing drawn.
    auto flat = Flattened(table);
    Rec none;
    flat->DrawNorm(none, 30, kCol);
    EXPECT_TRUE(none.prims.empty());
}

// ---- knot marks

TEST(GridSurfaceDraw, KnotOnAnEdgeAlongTheInwardDerivative) {
    Points<double> table;
    auto s = MakeSheet<Nurbs>(table);
    BRay3<double> in;
    ASSERT_TRUE(s->CalcEdgTPerpIn(in, EdgTopo{7, 0, 1}, 0.5));
    KnotTopo k;
    k.etp = EdgTopo{7, 0, 1};
    k.axis = -1;
    k.knot = 2;  // not read on an edge: the parameter is
    k.t = 0.5;
    Rec r;
    s->DrawKnot(r, k, e_KnotDraw_Val, 1, 6, kCol, nullptr);
    ASSERT_EQ(r.prims.size(), 2u);
    ExpectLine(r.prims[0], in.o, in.o + in.d * (6 * kPix));
    EXPECT_EQ(r.prims[1].kind, e_VptPrim::Text);
    EXPECT_EQ(r.prims[1].text, "0.500");
    ExpectNear(r.prims[1].a, in.o + in.d * (20 * kPix), 1e-12);
    // No label in mode -1; multiplicities show; no edge, no mark.
    Rec quiet, mult, none;
    s->DrawKnot(quiet, k, e_KnotDraw_None, 1, 6, kCol, nullptr);
    EXPECT_EQ(quiet.prims.size(), 1u);
    s->DrawKnot(mult, k, e_KnotDraw_Plus, 3, 6, kCol, nullptr);
    EXPECT_EQ(mult.Texts(), std::vector<std::string>{"+3 x 0.500"});
    k.etp.edge = -1;
    s->DrawKnot(none, k, e_KnotDraw_Val, 1, 6, kCol, nullptr);
    k.etp.edge = 0;
    k.axis = 2;
    s->DrawKnot(none, k, e_KnotDraw_Val, 1, 6, kCol, nullptr);
    EXPECT_TRUE(none.prims.empty());
}

// A knot line marks both of its ends with the derivative across, unscaled,
// pointing into the surface; a negative index reads the parameter.
TEST(GridSurfaceDraw, KnotLinesMarkBothEnds) {
    Points<double> table;
    auto s = SheetOnKnots(table, Knots(3, {0, 0, 0, 0, 0.3, 0.7, 1.5, 1.5, 1.5, 1.5}));
    s->NetM()[2][1].pw.z = 0.8;  // bend it, so that derivatives differ along the line
    const struct {
        const char* name;
        int axis, knot;
        double t;
        double want;  // the line's parameter
    } cases[] = {
        {"V line by parameter", 1, -1, 0.25, 0.25},
        {"V line by index", 1, 3, 9, 1.0},
        {"U line by index", 0, 4, 9, 0.3},
        {"U line by parameter", 0, -1, 0.9, 0.9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KnotTopo k;
        k.etp = EdgTopo{7, 0, 0};
        k.axis = c.axis;
        k.knot = c.knot;
        k.t = c.t;
        Rec r;
        s->DrawKnot(r, k, e_KnotDraw_Val, 1, 5, kCol, nullptr);
        ASSERT_EQ(r.prims.size(), 4u);
        const bool lineV = c.axis == 1;
        const BKnot<double>& across = lineV ? s->knotU : s->knotV;
        const double ends[2] = {across.StartT(), across.EndT()};
        for (int e = 0; e < 2; ++e) {
            StaticGrid<V3, 2> d;
            ASSERT_TRUE(lineV ? s->CalcVel(d, ends[e], c.want) : s->CalcVel(d, c.want, ends[e]));
            const V3 dir = (lineV ? d[1][0] : d[0][1]) * (e == 0 ? 1.0 : -1.0);
            ExpectLine(r.prims[size_t(2 * e)], d[0][0], d[0][0] + dir * (5 * kPix), 1e-12);
            EXPECT_EQ(r.prims[size_t(2 * e + 1)].kind, e_VptPrim::Text);
            ExpectNear(r.prims[size_t(2 * e + 1)].a, d[0][0] + dir * (20 * kPix), 1e-12);
        }
        char want[32];
        std::snprintf(want, sizeof want, "%.3f", c.want);
        EXPECT_EQ(r.Texts(), (std::vector<std::string>{want, want}));
    }
    // An index past the knots draws nothing.
    KnotTopo k;
    k.axis = 0;
    k.knot = 40;
    Rec none;
    s->DrawKnot(none, k, e_KnotDraw_Val, 1, 5, kCol, nullptr);
    EXPECT_TRUE(none.prims.empty());
}

// ---- knots along an edge

// A tick at every knot of the valid range (repeated knots repeatedly),
// across the edge in the surface's plane.
TEST(GridSurfaceDraw, EdgeKnotTicks) {
    Points<double> table;
    auto s = SheetOnKnots(table, Knots(3, {0, 0, 0, 0, 0.5, 0.5, 1, 1, 1, 1}));
    for (bool framed : {false, true}) {
        for (int e : {0, 2}) {
            SCOPED_TRACE(e);
            Rec r;
            s->DrawEdgKnots(r, EdgTopo{7, 0, e}, 8, kCol, framed ? &kFrame : nullptr);
            ASSERT_EQ(r.prims.size(), 4u);
            const BaseSeg<double>* seg = s->EdgSeg(EdgTopo{7, 0, e});
            const double ts[4] = {0, 0.5, 0.5, 1};
            for (int i = 0; i < 4; ++i) {
                V3 p;
                seg->CalcPnt(p, ts[i]);
                // The sheet lies in z = 0 along x: ticks run along y.
                V3 o = p, d;
                BRay3<double> n;
                double u = 0, v = 0;
                s->CalcEdgTtUV(u, v, e, ts[i]);
                ASSERT_TRUE(s->CalcRayNorm(n, u, v));
                BRay3<double> tan;
                seg->CalcTan(tan, ts[i]);
                d.CrossLegNorm(n.d, tan.d);
                if (framed) {
                    o = ToFrame(o);
                    d = VecToFrame(d);
                }
                ExpectLine(r.prims[size_t(i)], o, o + d * (8 * kPix), 1e-12);
                EXPECT_NEAR(std::fabs(d.Dot(framed ? VecToFrame(V3(0, 1, 0)) : V3(0, 1, 0))), 1.0, 1e-9);
            }
        }
    }
}

// Every distinct knot once with its multiplicity, across the edge.
TEST(GridSurfaceDraw, EdgeKnotValues) {
    Points<double> table;
    auto s = SheetOnKnots(table, Knots(3, {0, 0, 0, 0, 0.5, 0.5, 1, 1, 1, 1}));
    Rec r;
    s->DrawEdgKnotsVal(r, EdgTopo{7, 0, 0}, 12, kCol, nullptr);
    EXPECT_EQ(r.Texts(), (std::vector<std::string>{"4 x 0.000", "2 x 0.500", "4 x 1.000"}));
    ASSERT_EQ(r.prims.size(), 3u);
    const BaseSeg<double>* seg = s->EdgSeg(EdgTopo{7, 0, 0});
    const double ts[3] = {0, 0.5, 1};
    for (int i = 0; i < 3; ++i) {
        V3 p;
        seg->CalcPnt(p, ts[i]);
        ExpectNear(r.prims[size_t(i)].a, p + V3(0, 12 * kPix, 0), 1e-12);
    }
    // A closed edge labels its periodic knots once: the last repeats the first.
    auto tube = MakeSur<Nurbs>(table, 7, 3, 3, 2, true, false, [](int u, int v) {
        return V3(std::cos(u * 1.5707963267948966), v, std::sin(u * 1.5707963267948966));
    });
    ASSERT_TRUE(tube->IsEdgClosed(e_AcwEdg4(0)));
    Rec c;
    tube->DrawEdgKnotsVal(c, EdgTopo{7, 0, 0}, 12, kCol, nullptr);
    const BKnot<double>& k = tube->EdgSeg(EdgTopo{7, 0, 0})->Knot();
    std::vector<std::string> want;
    for (int i = k.p; i < k.Count() - 1 - k.p; ++i) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.3f", std::fabs(k[i]));
        want.push_back(buf);
    }
    EXPECT_EQ(want.size(), 4u);
    EXPECT_EQ(c.Texts(), want);
}

// A surface without normals stops both edge drawings at their first knot.
TEST(GridSurfaceDraw, EdgeKnotsStopWithoutANormal) {
    Points<double> table;
    auto s = Flattened(table);
    Rec r;
    for (int e = 0; e < 4; ++e) {
        s->DrawEdgKnots(r, EdgTopo{7, 0, e}, 8, kCol, nullptr);
        s->DrawEdgKnotsVal(r, EdgTopo{7, 0, e}, 8, kCol, nullptr);
    }
    EXPECT_TRUE(r.prims.empty());
    // An edge outside the loop draws nothing either.
    auto sheet = MakeSheet<Nurbs>(table);
    sheet->DrawEdgKnots(r, EdgTopo{7, 0, 5}, 8, kCol, nullptr);
    sheet->DrawEdgKnotsVal(r, EdgTopo{7, 0, -1}, 8, kCol, nullptr);
    EXPECT_TRUE(r.prims.empty());
}

}  // namespace

}  // namespace GridSurfaceDrawTest
