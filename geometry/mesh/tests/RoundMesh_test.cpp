// The older mesh round's edge rails and corners: the two senses of a spot's
// side direction, projected cross sections, fillets that are arcs about
// their rail axis, and closed results on boxes, prisms and a cylinder,
// also for random picks.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "geometry/base/EdgSpot.h"
#include "geometry/curve/segments/LineSegment.h"
#include "geometry/mesh/tests/MeshTestUtil.h"
#include "geometry/mesh/tests/RoundFixtures.h"
#include "geometry/mesh/tests/SolidFixtures.h"
#include "geometry/offset/round/RoundEdg.h"
#include "geometry/offset/SMesh.h"
#include "geometry/polys/Polys.h"
#include "geometry/surface/flat/FSurf.h"
#include "geometry/surface/nurbs/NSurf.h"
#include "geometry/surface/nurbs/NurbsSurface.h"
#include "view/HndParam.h"

namespace RoundMeshTest {

namespace {

using roundfix::kTol;
using roundfix::Seg;
using roundfix::V3;
using Spot = EdgSpot<double>;

void ExpectNear(const V3& a, const V3& b, double tol = 1e-9) {
    EXPECT_NEAR(a.Dist(b), 0, tol) << a.x << "," << a.y << "," << a.z << " vs " << b.x << "," << b.y << ","
                                   << b.z;
}

using roundfix::ExpectClosed;
using roundfix::ExpectWound;
using roundfix::NurbsCylinder;
using roundfix::Prism;
using roundfix::Rect;
using roundfix::Regular;
using roundfix::RoundEdges;

// The centre of the rational arc S, m, E whose legs are equally long.
V3 ArcCentre(const V3& s, const V3& m, const V3& e) {
    const V3 mid = (s + e) * 0.5;
    const V3 d = mid - m;
    return m + d * ((s - m).Dot(s - m) / d.Dot(d));
}

// Checks every edge patch (two rows of three) whose end sections are
// circular: sampled points lie at the radius from the line of the centres.
// The number of patches checked.
int ExpectFilletsOnAxis(const Polys& res, double radius) {
    int checked = 0;
    for (const Surf* s : res.surfs) {
        if (!s->IsNSurf())
            continue;
        const NurbsSurface<double>& ns = *static_cast<const NSurf*>(s)->surf;
        if (ns.CountU() != 2 || ns.CountV() != 3)
            continue;
        V3 c[2];
        bool square = true;
        for (int u = 0; u < 2; ++u) {
            const V3 a = ns.net[u][0].CalcCp(), m = ns.net[u][1].CalcCp(), b = ns.net[u][2].CalcCp();
            square = square && std::fabs(a.Dist(m) - b.Dist(m)) < 1e-9;
            c[u] = ArcCentre(a, m, b);
        }
        if (!square)
            continue;
        ++checked;
        roundfix::ExpectOnAxis(ns, c[0], c[1], radius, 1e-9);
    }
    return checked;
}

}  // namespace

// ---- spots

// The segment spots keep the offsets' sense (tangent x reference); a rail
// turns them into its polygon (normal x tangent): for an edge along +x of a
// polygon anticlockwise round +z the polygon lies at +y.
TEST(RoundEdgSpots, SegmentSpotsAndRailSpotsTakeTheirOwnSides) {
    LineSegment<double> l;
    l.AllocLine(V3(0, 0, 0), V3(2, 0, 0));
    Container<Spot> spots;
    l.CalcEdgSpots(spots, V3(0, 0, 1));
    ASSERT_GE(spots.Count(), 1);
    for (Spot* s : spots) {
        ExpectNear(s->j, V3(0, -1, 0));
        s->TurnSideIntoPolygon();
        ExpectNear(s->j, V3(0, 1, 0));
        ExpectNear(s->k, V3(0, 0, 1));
    }
    Spot along;
    along.i = V3(1, 0, 0);
    along.k = V3(1, 0, 0);
    along.TurnSideIntoPolygon();
    EXPECT_TRUE(along.j.IsZero());
}

// Every rail spot of rounded box edges: a unit J perpendicular to the rail
// pointing from the edge into what is left of its polygon, K the polygon's
// normal, both rails in the edge's direction.
TEST(RoundEdgSpots, RailSpotsPointIntoTheirPolygons) {
    for (int mode = 0; mode < 2; ++mode) {
        Prism b(Rect(2, 2), 2);
        SMesh sm(b.polys);
        Polys res(b.elems);
        RoundEdges(b, sm, res, {{4, 5}, {5, 6}, {1, 5}}, 0.5, mode);
        int rails = 0;
        for (const SEdg* e : sm.sedgs) {
            if (e->round.IsNull() || e->seg.IsNull())
                continue;
            const RoundEdg& r = *e->round;
            const V3 e0 = e->seg->PC(0).CalcCp(), e1 = e->seg->PC(e->seg->Count() - 1).CalcCp();
            for (int side = 0; side < 2; ++side) {
                const auto& rail = side == 0 ? r.railA : r.railB;
                const auto& spots = side == 0 ? r.spotsA : r.spotsB;
                ASSERT_EQ(rail.Count(), 1);
                ASSERT_EQ(spots.Count(), 1);
                ++rails;
                const V3 d = rail[0]->PC(1).CalcCp() - rail[0]->PC(0).CalcCp();
                EXPECT_GT(d.Dot(e1 - e0), 0);
                for (const Spot* s : *spots[0]) {
                    V3 foot;
                    s->pnt.ProjEdge(foot, e0, e1);
                    EXPECT_NEAR(s->j.Length(), 1, 1e-12);
                    EXPECT_NEAR(s->j.Dot(s->i), 0, 1e-12);
                    EXPECT_NEAR(s->k.Dot(s->i), 0, 1e-12);
                    ExpectNear(s->j, (s->pnt - foot).Normalized());
                    ExpectNear(s->j, s->k.Cross(s->i));
                }
            }
        }
        EXPECT_EQ(rails, 6);
    }
}

// The middle points of a cross section: apart without projections, one
// point for both when either end is projected, chosen by the projections
// when both are.
TEST(RoundEdgSpots, ProjectedSpotsShareOneMiddlePoint) {
    // s1 on the plane z = 0 at (0, 1, 0) looking along -y, s2 on y = 0 at
    // (1, 0, 1) looking along -z: s1's ray meets y = 0 at the origin, s2's
    // meets z = 0 at (1, 0, 0); along its cross tangent s1's meets y = 0 at
    // (0, 0, 1).
    Spot s1, s2;
    s1.pnt = V3(0, 1, 0), s1.j = V3(0, -1, 0), s1.k = V3(0, 0, 1);
    s2.pnt = V3(1, 0, 1), s2.j = V3(0, 0, -1), s2.k = V3(0, 1, 0);
    struct Case {
        bool tan1, proj1, proj2;
        double p1, p2;
        V3 a, b;
    };
    const V3 o(0, 0, 0), viaS2(1, 0, 0), viaTan(0, 0, 1);
    const std::vector<Case> cases = {
        {false, false, false, 0, 0, o, viaS2},
        {true, false, false, 0, 0, viaTan, viaS2},     // s1 along its tangent
        {true, false, true, 0, 0, viaTan, viaTan},     // only s2 projected: b = a
        {true, true, false, 0, 0, viaS2, viaS2},       // only s1: a = b
        {false, true, true, 0.2, 0.5, o, o},           // both, s1 nearer: a
        {false, true, true, 0.5, 0.2, viaS2, viaS2},   // both, s2 nearer: b
        {false, true, true, 0.3, 0.3, o, viaS2},       // equal: both
        {false, true, true, -0.1, 0.3, viaS2, viaS2},  // s1 behind: b
    };
    for (const Case& c : cases) {
        Spot a1 = s1, a2 = s2;
        a1.hasTan = c.tan1;
        a1.tan = V3(0, -1, 1);
        a1.projected = c.proj1;
        a1.proj = c.p1;
        a2.projected = c.proj2;
        a2.proj = c.p2;
        V3 a, b;
        Spot::CalcProjPoints(a, b, a1, a2);
        ExpectNear(a, c.a);
        ExpectNear(b, c.b);
    }
}

// ---- rounds

// A right-angle fillet of radius 1 is a quarter circle about the line 1 in
// from both faces, across its whole length.
TEST(RoundEdgFillet, RightAngleFilletOfRadiusOneGivesQuarterCircles) {
    Prism b(Rect(4, 4), 4);
    SMesh sm(b.polys);
    Polys res(b.elems);
    RoundEdges(b, sm, res, {{4, 5}}, 1.0, 0);
    int patches = 0;
    for (const Surf* s : res.surfs) {
        if (!s->IsNSurf())
            continue;
        ++patches;
        const NurbsSurface<double>& ns = *static_cast<const NSurf*>(s)->surf;
        const BKnot<double>&ku = ns.knotU, &kv = ns.knotV;
        for (int i = 0; i <= 4; ++i)
            for (int j = 0; j <= 8; ++j) {
                V3 q;
                ASSERT_TRUE(ns.CalcPnt(q, ku[ku.p] + (ku[ku.Count() - 1 - ku.p] - ku[ku.p]) * i / 4,
                                       kv[kv.p] + (kv[kv.Count() - 1 - kv.p] - kv[kv.p]) * j / 8));
                EXPECT_NEAR(std::hypot(q.y - 1, q.z - 3), 1, 1e-9);
                EXPECT_LE(q.y, 1 + 1e-12);
                EXPECT_GE(q.z, 3 - 1e-12);
            }
    }
    EXPECT_EQ(patches, 1);
    EXPECT_EQ(ExpectFilletsOnAxis(res, 1.0), 1);
    ExpectClosed(res, b.polys, sm, "one fillet");
}

// Two fillets meeting where a third, unrounded edge runs: both end in the
// same section (the projected spot), so the corner needs no piece.
TEST(RoundEdgFillet, TwoFilletsMeetInOneEndSection) {
    Prism b(Rect(2, 2), 2);
    SMesh sm(b.polys);
    Polys res(b.elems);
    RoundEdges(b, sm, res, {{4, 5}, {7, 4}}, 0.5, 0);
    std::vector<const NurbsSurface<double>*> patches;
    for (const Surf* s : res.surfs)
        if (s->IsNSurf())
            patches.push_back(static_cast<const NSurf*>(s)->surf.Get());
    ASSERT_EQ(patches.size(), 2u);
    // The section at point 4 of each: the one ending at (0.5, 0.5, 2).
    std::vector<std::vector<V3>> ends;
    std::vector<int> middles;
    for (const NurbsSurface<double>* ns : patches)
        for (int u = 0; u < 2; ++u) {
            std::vector<V3> row;
            for (int v = 0; v < 3; ++v)
                row.push_back(ns->net[u][v].CalcCp());
            if (row[0].Dist(V3(0.5, 0.5, 2)) < 1e-9 || row[2].Dist(V3(0.5, 0.5, 2)) < 1e-9) {
                ends.push_back(row);
                middles.push_back(ns->net[u][1].pnt);
            }
        }
    ASSERT_EQ(ends.size(), 2u);
    ExpectNear(ends[0][1], V3(0, 0, 2));
    ExpectNear(ends[1][1], V3(0, 0, 2));
    // Joined: one point serves both sections.
    EXPECT_EQ(middles[0], middles[1]);
    ExpectClosed(res, b.polys, sm, "two fillets");
}

// Three straight chamfers at a box corner close with one flat triangle.
TEST(RoundCornChamfer, ThreeChamfersAtABoxCornerCloseWithOneTriangle) {
    Prism b(Rect(1, 1), 1);
    SMesh sm(b.polys);
    Polys res(b.elems);
    RoundEdges(b, sm, res, {{4, 5}, {7, 4}, {0, 4}}, 0.25, 1);
    int triangles = 0;
    for (const Surf* s : res.surfs)
        triangles += !s->IsNSurf() && (*s)[0].Count() == 3;
    EXPECT_EQ(triangles, 1);
    EXPECT_EQ(res.surfs.Count(), 10);
    ExpectClosed(res, b.polys, sm, "corner");
}

// A vertex of four edges: four chamfers close with a flat quadrilateral,
// four fillets with a patch; the pyramid stays closed either way.
TEST(RoundCornFour, FourRoundsAtAPyramidApexClose) {
    const std::vector<V3> pts = {V3(0, 0, 0), V3(2, 0, 0), V3(2, 2, 0), V3(0, 2, 0), V3(1, 1, 1)};
    const std::vector<std::vector<int>> faces = {{3, 2, 1, 0}, {0, 1, 4}, {1, 2, 4}, {2, 3, 4}, {3, 0, 4}};
    for (int mode = 0; mode < 2; ++mode) {
        Prism m(pts, faces);
        SMesh sm(m.polys);
        Polys res(m.elems);
        RoundEdges(m, sm, res, {{0, 4}, {1, 4}, {2, 4}, {3, 4}}, 0.2, mode);
        int quads = 0, patches = 0;
        for (const Surf* s : res.surfs) {
            patches += s->IsNSurf();
            quads += !s->IsNSurf() && (*s)[0].Count() == 4;
        }
        if (mode == 1) {
            EXPECT_EQ(patches, 0);
            // The four chamfers and the corner quadrilateral.
            EXPECT_EQ(quads, 5);
        } else {
            EXPECT_EQ(patches, 5);
        }
        ExpectClosed(res, m.polys, sm, mode ? "apex chamfers" : "apex fillets");
    }
}

// Three fillets of different radii at a box corner: the corner patch closes
// them whichever is smallest.
TEST(RoundCornFillets, DifferentRadiiAtABoxCornerClose) {
    const std::vector<std::vector<double>> radii = {{0.3, 0.2, 0.25}, {0.2, 0.3, 0.25}, {0.25, 0.3, 0.2}};
    for (const auto& r : radii) {
        Prism b(Rect(1, 1), 1);
        SMesh sm(b.polys);
        Container<Seg> segs;
        Container<HndParam> params;
        const std::pair<int, int> edges[3] = {{4, 5}, {7, 4}, {0, 4}};
        for (int i = 0; i < 3; ++i) {
            segs.Add(b.Edge(edges[i].first, edges[i].second), 4);
            params.Add(new HndParam(nullptr, r[i]), 4);
        }
        DynamicArray<int> out;
        sm.AllocFromSegs(out, segs, params);
        Polys res(b.elems);
        Container<Seg> outSegs;
        sm.Round(res, 0, outSegs, kTol);
        int patches = 0;
        for (const Surf* s : res.surfs)
            patches += s->IsNSurf();
        EXPECT_EQ(patches, 4);
        ExpectClosed(res, b.polys, sm, "radii");
    }
}

// Boxes, prisms and a cylinder with picked edge sets, filleted, chamfered and
// blended:
// closed results without non-finite points.
TEST(RoundMeshClosed, BoxesPrismsAndACylinderStayClosed) {
    struct Shape {
        std::string name;
        std::vector<std::pair<double, double>> outline;
        double h, v;
    };
    const std::vector<Shape> shapes = {
        {"cube", Rect(1, 1), 1, 0.2},
        {"slab", Rect(3, 2), 0.5, 0.1},
        {"triangle", Regular(3, 1), 1, 0.1},
        {"hexagon", Regular(6, 1), 0.8, 0.1},
        {"cylinder", Regular(16, 1), 2, 0.05},
        {"L", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 1, 0.1},
    };
    for (const Shape& sh : shapes) {
        const Prism probe(sh.outline, sh.h);
        const int n = probe.n;
        std::vector<std::pair<std::string, std::vector<std::pair<int, int>>>> picks;
        std::vector<std::pair<int, int>> rim, sides, one{{0, n}}, corner{{n, n + 1}, {2 * n - 1, n}, {0, n}};
        for (int i = 0; i < n; ++i) {
            rim.push_back({n + i, n + (i + 1) % n});
            sides.push_back({i, n + i});
        }
        picks.push_back({"one side edge", one});
        picks.push_back({"top rim", rim});
        picks.push_back({"side edges", sides});
        picks.push_back({"corner", corner});
        picks.push_back({"two at a corner", {{n, n + 1}, {0, n}}});
        picks.push_back({"all", probe.Edges()});
        for (const auto& [what, edges] : picks)
            for (int mode = 0; mode < 3; ++mode) {
                Prism m(sh.outline, sh.h);
                SMesh sm(m.polys);
                Polys res(m.elems);
                RoundEdges(m, sm, res, edges, sh.v, mode);
                EXPECT_GT(res.surfs.Count(), sm.spols.Count());
                ExpectClosed(res, m.polys, sm, sh.name + " " + what + " mode " + std::to_string(mode));
                ExpectWound(res, m.polys, sm, sh.name + " " + what + " mode " + std::to_string(mode));
            }
    }
}

// Random edge subsets of random boxes and prisms: closed results; on boxes
// every fillet is an arc of the value's radius about its axis.
TEST(RoundMeshClosed, RandomEdgeSubsetsStayClosed) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> unit(0, 1);
    int onAxis = 0;  // fillets with square ends checked
    for (int round = 0; round < 40; ++round) {
        const bool box = round % 2 == 0;
        std::vector<std::pair<double, double>> outline;
        double minSide = 0;
        if (box) {
            const double w = 0.5 + 2 * unit(rng), d = 0.5 + 2 * unit(rng);
            outline = Rect(w, d);
            minSide = std::min(w, d);
        } else {
            const int n = 3 + int(rng() % 6);
            outline = Regular(n, 0.8 + unit(rng));
            minSide = 2 * 0.8 * std::sin(M_PI / n);
        }
        const double h = 0.5 + 2 * unit(rng);
        const double v = (0.05 + 0.15 * unit(rng)) * std::min(minSide, h);
        Prism m(outline, h);
        std::vector<std::pair<int, int>> picked;
        for (auto e : m.Edges())
            if (rng() % 2)
                picked.push_back(e);
        if (picked.empty())
            continue;
        const int mode = int(rng() % 2);
        SMesh sm(m.polys);
        Polys res(m.elems);
        RoundEdges(m, sm, res, picked, v, mode);
        ExpectClosed(res, m.polys, sm, "round " + std::to_string(round));
        if (box && mode == 0)
            onAxis += ExpectFilletsOnAxis(res, v);
    }
    EXPECT_GT(onAxis, 0);
}

// Edges between faces in one plane round nothing and build nothing from
// non-finite points; the flat faces stay whole.
TEST(RoundMeshDegenerate, CoplanarNeighboursGetNoRound) {
    for (int mode = 0; mode < 3; ++mode) {
        // Two unit squares side by side, both facing +z.
        meshtest::NoElems elems;
        Polys polys(elems);
        for (auto [x, y] :
             std::vector<std::pair<double, double>>{{0, 0}, {1, 0}, {2, 0}, {2, 1}, {1, 1}, {0, 1}})
            polys.pnts.AddPoint(V3(x, y, 0), 8);
        for (auto idx : {meshtest::Ints({0, 1, 4, 5}), meshtest::Ints({1, 2, 3, 4})}) {
            auto* f = new FSurf(polys.pnts);
            f->AllocPolygon(idx);
            polys.surfs.Add(f, 4);
        }
        SMesh sm(polys);
        Container<Seg> segs;
        Container<HndParam> params;
        auto* e = new LineSegment<double>();
        e->AllocLine(V3(1, 0, 0), V3(1, 1, 0));
        e->PM(0).pnt = 1;
        e->PM(1).pnt = 4;
        segs.Add(e, 1);
        params.Add(new HndParam(nullptr, 0.3), 1);
        DynamicArray<int> out;
        sm.AllocFromSegs(out, segs, params);
        Polys res(elems);
        Container<Seg> outSegs;
        sm.Round(res, mode, outSegs, kTol);
        for (const SEdg* se : sm.sedgs)
            if (!se->round.IsNull()) {
                EXPECT_EQ(se->round->railA.Count(), 0);
                EXPECT_FALSE(se->round->IsBuilt());
            }
        for (const Surf* s : res.surfs)
            EXPECT_FALSE(s->IsNSurf());
        for (int i = 0; i < res.pnts.Count(); ++i) {
            const V3 q = res.pnts.Pos(i);
            EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z));
        }
    }
}

// ---- NURBS sides

namespace {

using roundfix::AddPatch;

// The unit box with its front (y = 0) a bilinear patch (u up, v along x).
std::unique_ptr<Prism> PatchBox() {
    auto m = std::make_unique<Prism>(
        std::vector<V3>{
            {0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}},
        std::vector<std::vector<int>>{{0, 3, 2, 1}, {4, 5, 6, 7}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}});
    AddPatch(*m, {{0, 1}, {4, 5}});
    return m;
}

}  // namespace

// The top front edge between a patch and a flat face: the patch's strip
// cell gives way to the round, whose rail is the cell's far edge; the box
// stays closed and the fillet is an arc of the value's radius.
TEST(RoundEdgGrid, PatchBoxTopFrontEdge) {
    for (int mode = 0; mode < 3; ++mode) {
        auto m = PatchBox();
        SMesh sm(m->polys);
        Polys res(m->elems);
        RoundEdges(*m, sm, res, {{4, 5}}, 0.25, mode);
        ASSERT_EQ(sm.sedgs.Count() > 0, true);
        int built = 0;
        for (const SEdg* e : sm.sedgs)
            if (!e->round.IsNull())
                built += e->round->railA.Count() == 1 && e->round->railB.Count() == 1;
        EXPECT_EQ(built, 1) << "mode " << mode;
        ExpectClosed(res, m->polys, sm, "patch box mode " + std::to_string(mode));
        ExpectWound(res, m->polys, sm, "patch box mode " + std::to_string(mode));
        if (mode == 0) {
            EXPECT_EQ(ExpectFilletsOnAxis(res, 0.25), 1);
        }
    }
}

// The rim of a cylinder whose side is NURBS patches: one arc or all four,
// every mode, closed.
TEST(RoundEdgGrid, CylinderRimStaysClosed) {
    const std::vector<std::pair<std::string, std::vector<std::pair<int, int>>>> picks = {
        {"one arc", {{8, 10}}}, {"rim", {{8, 10}, {10, 12}, {12, 14}, {14, 8}}}};
    for (const auto& [what, edges] : picks)
        for (int mode = 0; mode < 3; ++mode) {
            auto m = NurbsCylinder(1, 2);
            SMesh sm(m->polys);
            Polys res(m->elems);
            RoundEdges(*m, sm, res, edges, 0.2, mode);
            int built = 0;
            for (const SEdg* e : sm.sedgs)
                built += !e->round.IsNull() && e->round->railA.Count() == 1 && e->round->railB.Count() == 1;
            EXPECT_EQ(built, int(edges.size())) << what << " mode " << mode;
            ExpectClosed(res, m->polys, sm, "cylinder " + what + " mode " + std::to_string(mode));
            ExpectWound(res, m->polys, sm, "cylinder " + what + " mode " + std::to_string(mode));
        }
}

// Random radii on one rim arc and on the whole rim of a cylinder whose
// side is patches: every fillet sample lies at the radius from the rail
// axis (the circle the round's centre runs along), and the mesh stays
// closed.
TEST(RoundEdgGrid, CylinderRimFilletsOfRandomRadii) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> radius(0.02, 0.6);
    for (int round = 0; round < 12; ++round) {
        const double r = 1, h = 2, v = radius(rng);
        const std::vector<std::pair<int, int>> edges =
            round % 2 == 0 ? std::vector<std::pair<int, int>>{{10, 12}}
                           : std::vector<std::pair<int, int>>{{8, 10}, {10, 12}, {12, 14}, {14, 8}};
        auto m = NurbsCylinder(r, h);
        SMesh sm(m->polys);
        Polys res(m->elems);
        RoundEdges(*m, sm, res, edges, v, 0);
        const std::string what = "radius " + std::to_string(v);
        ExpectClosed(res, m->polys, sm, what);
        int fillets = 0;
        for (const Surf* s : res.surfs) {
            if (!s->IsNSurf())
                continue;
            const NurbsSurface<double>& ns = *static_cast<const NSurf*>(s)->surf;
            if (ns.CountU() != 3 || ns.CountV() != 3)
                continue;
            ++fillets;
            const BKnot<double>&ku = ns.knotU, &kv = ns.knotV;
            for (int i = 0; i <= 6; ++i)
                for (int j = 0; j <= 6; ++j) {
                    V3 q;
                    ASSERT_TRUE(ns.CalcPnt(q, ku[ku.p] + (ku[ku.Count() - 1 - ku.p] - ku[ku.p]) * i / 6,
                                           kv[kv.p] + (kv[kv.Count() - 1 - kv.p] - kv[kv.p]) * j / 6));
                    const double rho = std::hypot(q.x, q.y);
                    // The strip search finds the contact to the round's tolerance.
                    EXPECT_NEAR(std::hypot(rho - (r - v), q.z - (h - v)), v, kTol) << what;
                }
        }
        EXPECT_EQ(fillets, int(edges.size())) << what;
    }
}

// Values that round nothing on the patch-sided cylinder's rim (not a
// number, infinite, too small, wider than the cylinder): no rail, no
// point that is not finite, and the cylinder stays closed.
TEST(RoundEdgGrid, CylinderRimValuesThatRoundNothing) {
    for (double v : {std::nan(""), HUGE_VAL, 1e-12, 5.0})
        for (int mode = 0; mode < 3; ++mode) {
            auto m = NurbsCylinder(1, 2);
            SMesh sm(m->polys);
            Polys res(m->elems);
            RoundEdges(*m, sm, res, {{8, 10}}, v, mode);
            const std::string what = "value " + std::to_string(v) + " mode " + std::to_string(mode);
            for (const SEdg* e : sm.sedgs)
                EXPECT_TRUE(e->round.IsNull() || e->round->railA.Count() == 0 || e->round->railB.Count() == 0)
                    << what;
            for (int i = 0; i < res.pnts.Count(); ++i) {
                const V3 q = res.pnts.Pos(i);
                EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z)) << what;
            }
            ExpectClosed(res, m->polys, sm, what);
        }
}

// Rounds meeting at the patch's corners: the corner cell lies in both
// strips, the rails stop at its inner corner, and the box stays closed and
// consistently wound in every mode.
TEST(RoundEdgGrid, PatchBoxRoundsMeetingAtThePatchsCorners) {
    const std::vector<std::pair<std::string, std::vector<std::pair<int, int>>>> picks = {
        {"top front and front left", {{4, 5}, {0, 4}}},
        {"front rim", {{4, 5}, {0, 4}, {1, 5}, {0, 1}}},
        {"top front corner", {{4, 5}, {0, 4}, {4, 7}}}};
    for (const auto& [what, edges] : picks)
        for (int mode = 0; mode < 3; ++mode) {
            auto m = PatchBox();
            SMesh sm(m->polys);
            Polys res(m->elems);
            RoundEdges(*m, sm, res, edges, 0.2, mode);
            int built = 0;
            for (const SEdg* e : sm.sedgs)
                built += !e->round.IsNull() && e->round->railA.Count() > 0 && e->round->railB.Count() > 0;
            EXPECT_EQ(built, int(edges.size())) << what << " mode " << mode;
            ExpectClosed(res, m->polys, sm, what + " mode " + std::to_string(mode));
            ExpectWound(res, m->polys, sm, what + " mode " + std::to_string(mode));
        }
}

}  // namespace RoundMeshTest
