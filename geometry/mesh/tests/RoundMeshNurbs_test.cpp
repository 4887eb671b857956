// Edge rounds where NURBS patches meet: boxes whose faces are patches
// (bilinear, or quadratic and bulging), fillets at their radius, rails
// that a neighbouring round cut into more pieces on one side than on the
// other, chamfers meeting three at a corner, and random picks.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "geometry/mesh/tests/RoundFixtures.h"
#include "geometry/offset/round/RoundEdg.h"
#include "geometry/offset/SMesh.h"
#include "geometry/offset/ShaEdgLeg.h"
#include "geometry/polys/Polys.h"
#include "geometry/surface/nurbs/NSurf.h"
#include "geometry/surface/nurbs/NurbsSurface.h"

namespace RoundMeshNurbsTest {

using namespace roundfix;

namespace {

using Edges = std::vector<std::pair<int, int>>;

// The unit box (points 0-3 at z = 0, 4-7 at z = 1, anticlockwise from +z)
// with the faces whose bit is set in patchMask made patches of degree deg
// (1 or 2) and the rest flat; faces in the order bottom, top, right, back,
// left, front. A quadratic face's middle point moves out by bulge; its
// edge middles are shared with the neighbouring patch.
std::unique_ptr<Prism> PatchedBox(int patchMask, int deg = 1, double bulge = 0) {
    auto m = std::make_unique<Prism>(
        std::vector<V3>{
            {0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}},
        std::vector<std::vector<int>>{});
    const std::vector<std::vector<int>> faces = {{0, 3, 2, 1}, {4, 5, 6, 7}, {1, 2, 6, 5},
                                                 {2, 3, 7, 6}, {3, 0, 4, 7}, {0, 1, 5, 4}};
    std::map<std::pair<int, int>, int> middles;
    auto middle = [&](int a, int b) {
        const auto key = std::make_pair(std::min(a, b), std::max(a, b));
        auto it = middles.find(key);
        if (it != middles.end())
            return it->second;
        const int k = m->polys.pnts.AddPoint((m->polys.pnts.Pos(a) + m->polys.pnts.Pos(b)) * 0.5, 64);
        middles[key] = k;
        return k;
    };
    for (int f = 0; f < 6; ++f) {
        const std::vector<int>& o = faces[f];
        if ((patchMask >> f & 1) == 0) {
            m->Face(o);
            continue;
        }
        // Outline a, b, c, d: u from a-b to d-c, v from a to b.
        if (deg == 1) {
            roundfix::AddPatch(*m, {{o[0], o[1]}, {o[3], o[2]}});
            continue;
        }
        V3 c;
        for (int k : o)
            c = c + m->polys.pnts.Pos(k) * 0.25;
        V3 out = c - V3(0.5, 0.5, 0.5);
        out.Normalize();
        const int mid = m->polys.pnts.AddPoint(c + out * bulge, 64);
        roundfix::AddPatch(*m, {{o[0], middle(o[0], o[1]), o[1]},
                                {middle(o[3], o[0]), mid, middle(o[1], o[2])},
                                {o[3], middle(o[3], o[2]), o[2]}});
    }
    return m;
}

constexpr int kAllPatches = 63;

// The number of picked edges whose round has equal, non-empty rails (the
// pieces between them have gone to the result).
int BuiltRounds(const SMesh& sm) {
    int built = 0;
    for (const SEdg* e : sm.sedgs) {
        const RoundEdg* r = e->round.Get();
        built += r != nullptr && r->railA.Count() > 0 && r->railA.Count() == r->railB.Count();
    }
    return built;
}

std::string Named(const std::string& what, int mode) {
    return what + " mode " + std::to_string(mode);
}

// Samples of every fillet patch (three control points across) whose
// samples all lie within reach of the edge from a to b: the distance from
// the line at (r, r) inside both faces, which for the edge of two
// perpendicular faces is the centre line. in1 and in2 point from the edge
// into the two faces. The number of patches checked.
int ExpectFilletAtRadius(const Polys& res, const V3& a, const V3& b, const V3& in1, const V3& in2, double r) {
    const V3 c0 = a + in1 * r + in2 * r, c1 = b + in1 * r + in2 * r;
    int checked = 0;
    for (const Surf* s : res.surfs) {
        if (!s->IsNSurf())
            continue;
        const NurbsSurface<double>& ns = *static_cast<const NSurf*>(s)->surf;
        if (ns.CountV() != 3)
            continue;
        // Only the patches along this edge: every control point near it.
        bool near = true;
        for (int u = 0; u < ns.CountU(); ++u)
            for (int v = 0; v < 3; ++v) {
                V3 f;
                const V3 q = ns.net[u][v].CalcCp();
                q.ProjEdge(f, a, b);
                near = near && q.Dist(f) < 2 * r;
            }
        if (!near)
            continue;
        ++checked;
        roundfix::ExpectOnAxis(ns, c0, c1, r, 1e-6);
    }
    return checked;
}

}  // namespace

// ---- two patches meeting at the rounded edge

// The top front edge of a box whose every face is a bilinear patch: both
// rails are grid-cell rails, every mode builds one round, the box stays
// closed and wound, and the fillet lies at its radius from the centre line.
TEST(RoundMeshNurbs, PatchBoxEdgeBetweenTwoPatches) {
    for (int mode = 0; mode < 3; ++mode) {
        auto m = PatchedBox(kAllPatches);
        SMesh sm(m->polys);
        Polys res(m->elems);
        RoundEdges(*m, sm, res, {{4, 5}}, 0.25, mode);
        EXPECT_EQ(BuiltRounds(sm), 1) << Named("patch box", mode);
        ExpectClosed(res, m->polys, sm, Named("patch box", mode));
        ExpectWound(res, m->polys, sm, Named("patch box", mode));
        if (mode == 0) {
            EXPECT_EQ(ExpectFilletAtRadius(res, V3(0, 0, 1), V3(1, 0, 1), V3(0, 1, 0), V3(0, 0, -1), 0.25),
                      1);
        }
    }
}

// Edges between patches, alone and meeting at corners: each picked edge
// builds its round and the box stays closed and wound.
TEST(RoundMeshNurbs, PatchBoxPicks) {
    const std::vector<std::pair<std::string, Edges>> picks = {
        {"side edge", {{1, 5}}},
        {"two at a corner", {{4, 5}, {0, 4}}},
        {"three at a corner", {{4, 5}, {0, 4}, {4, 7}}},
        {"top rim", {{4, 5}, {5, 6}, {6, 7}, {7, 4}}},
        {"front rim", {{4, 5}, {0, 4}, {1, 5}, {0, 1}}},
    };
    for (const auto& [what, edges] : picks)
        for (int mode = 0; mode < 3; ++mode) {
            auto m = PatchedBox(kAllPatches);
            SMesh sm(m->polys);
            Polys res(m->elems);
            RoundEdges(*m, sm, res, edges, 0.2, mode);
            EXPECT_EQ(BuiltRounds(sm), int(edges.size())) << Named(what, mode);
            ExpectClosed(res, m->polys, sm, Named(what, mode));
            ExpectWound(res, m->polys, sm, Named(what, mode));
        }
}

// ---- rails of unequal piece counts

// Pieces of a rail collapsed to one point (the fillers).
int Fillers(const RoundEdg& r) {
    int n = 0;
    for (const Container<BaseSeg<double>>* rail : {&r.railA, &r.railB})
        for (const BaseSeg<double>* s : *rail) {
            bool one = s->Count() > 0;
            for (int k = 1; k < s->Count(); ++k)
                one = one && s->Pnt(k) == s->Pnt(0);
            n += one;
        }
    return n;
}

// Two edges of the front patch meet at a corner: each one's round there
// cuts the patch across the other edge, and the neighbour patch on the
// other side of that edge is cut there too (its cells run along the whole
// edge) while the front's corner cell gives way to both rounds. The front
// rail has one piece fewer; a filler collapsed at its first point pairs it
// up, so both strips are built and the box closes. Values differ, so the
// cuts of the two sides fall at different places.
TEST(RoundMeshNurbs, MissingRailFillsTheShorterSide) {
    const std::vector<std::vector<double>> values = {{0.2, 0.2}, {0.2, 0.3}, {0.35, 0.15}};
    for (const auto& v : values)
        for (int mode = 0; mode < 3; ++mode) {
            const std::string what =
                Named("values " + std::to_string(v[0]) + " " + std::to_string(v[1]), mode);
            auto m = PatchedBox(kAllPatches);
            SMesh sm(m->polys);
            Polys res(m->elems);
            RoundEdgesBy(*m, sm, res, {{4, 5}, {0, 4}}, v, mode);
            int filled = 0;
            for (const SEdg* e : sm.sedgs)
                if (!e->round.IsNull()) {
                    EXPECT_EQ(e->round->railA.Count(), e->round->railB.Count()) << what;
                    EXPECT_EQ(e->round->railA.Count(), 2) << what;
                    EXPECT_EQ(e->round->spotsA.Count(), e->round->railA.Count()) << what;
                    EXPECT_EQ(e->round->spotsB.Count(), e->round->railB.Count()) << what;
                    filled += Fillers(*e->round);
                }
            EXPECT_EQ(filled, 2) << what;
            EXPECT_EQ(BuiltRounds(sm), 2) << what;
            ExpectClosed(res, m->polys, sm, what);
            ExpectWound(res, m->polys, sm, what);
        }
}

// A rail pair between a flat face and a patch, and one between two patches
// with no neighbouring round, get no filler.
TEST(RoundMeshNurbs, MissingRailLeavesPairedRailsAlone) {
    const std::vector<std::pair<int, Edges>> cases = {{kAllPatches, {{4, 5}}}, {1 << 5, {{4, 5}, {5, 6}}}};
    for (const auto& [mask, edges] : cases) {
        auto m = PatchedBox(mask);
        SMesh sm(m->polys);
        Polys res(m->elems);
        RoundEdges(*m, sm, res, edges, 0.2, 0);
        EXPECT_EQ(BuiltRounds(sm), int(edges.size())) << "mask " << mask;
        for (const SEdg* e : sm.sedgs)
            if (!e->round.IsNull()) {
                EXPECT_EQ(Fillers(*e->round), 0) << "mask " << mask;
            }
        ExpectClosed(res, m->polys, sm, "mask " + std::to_string(mask));
    }
}

// ---- curved rails

// Quadratic patches bulging out: rails are curved cell edges, chamfers
// ruled patches, and three rounds meet at a corner with curved ends. Each
// case closes and winds.
TEST(RoundMeshNurbs, BulgingPatchesMeetingThreeAtACorner) {
    const Edges one = {{4, 5}}, two = {{4, 5}, {0, 4}}, three = {{4, 5}, {0, 4}, {4, 7}};
    using Case = std::tuple<std::string, Edges, int>;
    std::vector<Case> cases;
    for (int mode = 0; mode < 3; ++mode) {
        cases.push_back(Case("top front", one, mode));
        cases.push_back(Case("two at a corner", two, mode));
        cases.push_back(Case("three at a corner", three, mode));
    }
    for (const auto& [what, edges, mode] : cases) {
        auto m = PatchedBox(kAllPatches, 2, 0.1);
        SMesh sm(m->polys);
        Polys res(m->elems);
        RoundEdges(*m, sm, res, edges, 0.15, mode);
        EXPECT_EQ(BuiltRounds(sm), int(edges.size())) << Named(what, mode);
        // Fillers (where two rounds meet) take the shape of the curved
        // pieces they face.
        int filled = 0;
        for (const SEdg* e : sm.sedgs)
            if (!e->round.IsNull()) {
                filled += Fillers(*e->round);
                for (int k = 0; k < e->round->railA.Count() && k < e->round->railB.Count(); ++k) {
                    EXPECT_EQ(e->round->railA[k]->Count(), 3) << Named(what, mode);
                    EXPECT_EQ(e->round->railB[k]->Count(), 3) << Named(what, mode);
                }
            }
        EXPECT_EQ(filled, what == "two at a corner" ? 2 : 0) << Named(what, mode);
        ExpectClosed(res, m->polys, sm, Named(what, mode));
        ExpectWound(res, m->polys, sm, Named(what, mode));
    }
}

// ---- random picks

// Random values in random modes on the picks that pair rails with fillers
// and on single edges between patches: closed, every point finite.
TEST(RoundMeshNurbs, RandomValuesOnPatchBoxes) {
    const std::vector<Edges> picks = {{{4, 5}}, {{1, 5}}, {{4, 5}, {0, 4}}, {{4, 5}, {5, 6}}};
    std::mt19937 rng(34);
    std::uniform_real_distribution<double> value(0.05, 0.45);
    for (int round = 0; round < 24; ++round) {
        const Edges& edges = picks[round % picks.size()];
        std::vector<double> values;
        for (size_t k = 0; k < edges.size(); ++k)
            values.push_back(value(rng));
        const int mode = int(rng() % 3);
        auto m = PatchedBox(kAllPatches);
        SMesh sm(m->polys);
        Polys res(m->elems);
        RoundEdgesBy(*m, sm, res, edges, values, mode);
        const std::string what = Named("round " + std::to_string(round), mode);
        EXPECT_EQ(BuiltRounds(sm), int(edges.size())) << what;
        ExpectClosed(res, m->polys, sm, what);
    }
}

// ---- rounds of different values meeting at patch corners

// The round of edge {a, b} in sm; null when none.
const RoundEdg* RoundOf(const SMesh& sm, const Polys& src, int a, int b) {
    for (const SEdg* e : sm.sedgs) {
        const SPnt* s = e->pntS.Get();
        const SPnt* t = e->pntE.Get();
        if (s == nullptr || t == nullptr || e->round.Get() == nullptr)
            continue;
        const V3 p = src.pnts.Pos(s->MeshPnt()), q = src.pnts.Pos(t->MeshPnt());
        const V3 pa = src.pnts.Pos(a), pb = src.pnts.Pos(b);
        if ((p.Dist(pa) < 1e-9 && q.Dist(pb) < 1e-9) || (p.Dist(pb) < 1e-9 && q.Dist(pa) < 1e-9))
            return e->round.Get();
    }
    return nullptr;
}

// Three rounds of different values at one corner of the patch box: every
// round's rail lies at its own offset, past the cuts that the other rounds
// carry across the patches, so the strip of the deepest round is split by
// the others' cuts; both rails of each round pair up and the corner
// closes. The top front round's rails lie at its setback on both faces.
TEST(RoundMeshNurbs, ThreeRoundsOfDifferentValuesAtAPatchCorner) {
    const Edges corner = {{4, 5}, {5, 6}, {1, 5}};
    const std::vector<std::vector<double>> values = {
        {0.311, 0.0556, 0.2469}, {0.3, 0.2, 0.1}, {0.1, 0.2, 0.3}, {0.2, 0.3, 0.1}, {0.2, 0.2, 0.2}};
    for (const auto& v : values)
        for (int mode = 0; mode < 3; ++mode) {
            const std::string what = Named(
                "values " + std::to_string(v[0]) + " " + std::to_string(v[1]) + " " + std::to_string(v[2]),
                mode);
            auto m = PatchedBox(kAllPatches);
            SMesh sm(m->polys);
            Polys res(m->elems);
            RoundEdgesBy(*m, sm, res, corner, v, mode);
            EXPECT_EQ(BuiltRounds(sm), 3) << what;
            ExpectClosed(res, m->polys, sm, what);
            ExpectWound(res, m->polys, sm, what);
            // The top front round's rails: on the top at y = d, on the front
            // at z = 1 - d, d its setback.
            const double d = mode == 1 ? v[0] / std::sqrt(2.0) : v[0];
            const RoundEdg* r = RoundOf(sm, m->polys, 4, 5);
            ASSERT_NE(r, nullptr) << what;
            for (const Container<BaseSeg<double>>* rail : {&r->railA, &r->railB})
                for (const BaseSeg<double>* s : *rail)
                    for (int k = 0; k < s->Count(); ++k) {
                        const V3 q = s->PC(k).CalcCp();
                        const bool top = std::abs(q.z - 1) < 1e-5 && std::abs(q.y - d) < 1e-5;
                        const bool front = std::abs(q.y) < 1e-5 && std::abs(q.z - (1 - d)) < 1e-5;
                        EXPECT_TRUE(top || front) << what << " at " << q.x << " " << q.y << " " << q.z;
                    }
        }
}

// Two rounds of different values at a corner where the third edge is not
// rounded: the far ends of both rounds are taken by the unrounded
// neighbours, whose corner pieces the other round's cuts split into a block.
TEST(RoundMeshNurbs, TwoRoundsOfDifferentValuesEndOnSplitCornerBlocks) {
    const std::vector<std::pair<Edges, std::vector<double>>> cases = {
        {{{4, 5}, {5, 6}}, {0.311, 0.0556}},
        {{{4, 5}, {1, 5}}, {0.311, 0.2469}},
        {{{5, 6}, {1, 5}}, {0.0556, 0.2469}},
    };
    for (size_t c = 0; c < cases.size(); ++c)
        for (int mode = 0; mode < 3; ++mode) {
            const std::string what = Named("case " + std::to_string(c), mode);
            auto m = PatchedBox(kAllPatches);
            SMesh sm(m->polys);
            Polys res(m->elems);
            RoundEdgesBy(*m, sm, res, cases[c].first, cases[c].second, mode);
            EXPECT_EQ(BuiltRounds(sm), 2) << what;
            ExpectClosed(res, m->polys, sm, what);
            ExpectWound(res, m->polys, sm, what);
        }
}

// A round beside an unrounded edge that a deeper round beyond it cuts: the
// side edge {0, 4} (0.22) meets the top left edge {7, 4} (0.343) at point 4,
// across the unrounded top front edge. The front rail of {0, 4} bends to
// the point where the deeper round meets the top front edge, (0.343, 0, 1)
// for a fillet, and the box closes.
TEST(RoundMeshNurbs, RailBendsToADeeperRoundAcrossAnUnroundedEdge) {
    for (int mode = 0; mode < 3; ++mode) {
        auto m = PatchedBox(kAllPatches);
        SMesh sm(m->polys);
        Polys res(m->elems);
        RoundEdgesBy(*m, sm, res, {{7, 4}, {0, 4}}, {0.343, 0.22}, mode);
        const std::string what = Named("bend", mode);
        // A chamfer's setback on each face is its value over the square root of two.
        const double deep = mode == 1 ? 0.343 / std::sqrt(2.0) : 0.343;
        const RoundEdg* r = RoundOf(sm, m->polys, 0, 4);
        ASSERT_NE(r, nullptr) << what;
        bool bent = false;
        for (const Container<BaseSeg<double>>* rail : {&r->railA, &r->railB})
            for (const BaseSeg<double>* s : *rail)
                for (int k = 0; k < s->Count(); ++k)
                    bent = bent || s->PC(k).CalcCp().Dist(V3(deep, 0, 1)) < 1e-5;
        EXPECT_TRUE(bent) << what;
        EXPECT_EQ(BuiltRounds(sm), 2) << what;
        ExpectClosed(res, m->polys, sm, what);
        ExpectWound(res, m->polys, sm, what);
    }
}

// A side round whose rails need fillers at both ends, on different sides:
// the left rail starts later (the bottom left round cuts it at 0.278) and
// the front rail ends earlier (the top front round cuts it at 0.612). Both
// sets of fillers go in, the rails pair up and the box closes.
TEST(RoundMeshNurbs, FillersAtBothEndsOnDifferentSides) {
    for (int mode = 0; mode < 3; ++mode) {
        auto m = PatchedBox(kAllPatches);
        SMesh sm(m->polys);
        Polys res(m->elems);
        RoundEdgesBy(*m, sm, res, {{3, 0}, {4, 5}, {0, 4}}, {0.278, 0.388, 0.23}, mode);
        const std::string what = Named("both ends", mode);
        const RoundEdg* r = RoundOf(sm, m->polys, 0, 4);
        ASSERT_NE(r, nullptr) << what;
        EXPECT_EQ(r->railA.Count(), r->railB.Count()) << what;
        EXPECT_GE(Fillers(*r), 2) << what;
        EXPECT_EQ(BuiltRounds(sm), 3) << what;
        ExpectClosed(res, m->polys, sm, what);
        ExpectWound(res, m->polys, sm, what);
    }
}

// Random picks of any box edges with random values in random modes: every
// round is built and the box is closed, wound and finite.
TEST(RoundMeshNurbs, RandomPicksOnPatchBoxes) {
    const Edges all = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                       {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    std::mt19937 rng(34);
    std::uniform_real_distribution<double> value(0.05, 0.4);
    for (int round = 0; round < 30; ++round) {
        Edges edges;
        std::vector<double> values;
        for (const auto& e : all)
            if (rng() % 3 == 0) {
                edges.push_back(e);
                values.push_back(value(rng));
            }
        if (edges.empty())
            continue;
        const int mode = int(rng() % 3);
        auto m = PatchedBox(kAllPatches);
        SMesh sm(m->polys);
        Polys res(m->elems);
        RoundEdgesBy(*m, sm, res, edges, values, mode);
        std::string what = Named("round " + std::to_string(round), mode);
        for (size_t i = 0; i < edges.size(); ++i)
            what += " {" + std::to_string(edges[i].first) + "," + std::to_string(edges[i].second) +
                    "}=" + std::to_string(values[i]);
        EXPECT_EQ(BuiltRounds(sm), int(edges.size())) << what;
        ExpectClosed(res, m->polys, sm, what);
        ExpectWound(res, m->polys, sm, what);
    }
}

}  // namespace RoundMeshNurbsTest
