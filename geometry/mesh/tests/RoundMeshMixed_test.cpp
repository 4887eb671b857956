// Rounds on solids of flat caps and patch sides where a cut carried across
// one patch lands on another rounded edge between a cap and that patch.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "geometry/curve/segments/LineSegment.h"
#include "geometry/mesh/tests/RoundFixtures.h"
#include "geometry/mesh/tests/SolidFixtures.h"
#include "geometry/offset/round/RoundEdg.h"
#include "geometry/offset/SMesh.h"
#include "geometry/polys/Polys.h"
#include "geometry/surface/flat/FSurf.h"
#include "geometry/surface/nurbs/NSurf.h"

namespace RoundMeshMixedTest {

using roundfix::ExpectClosed;
using roundfix::ExpectWound;
using roundfix::Prism;
using roundfix::Seg;
using roundfix::V3;

namespace {

// A prism of height h over an anticlockwise convex outline whose side i
// bulges out by an arc of sweep phi[i] (a patch, linear up and rational
// quadratic round) or is straight for 0 (a flat face); flat caps bounded by
// the sides' edges. Bottom corner i is point i, top corner point n + i.
struct CapPrism {
    std::unique_ptr<Prism> m;
    int n = 0;

    CapPrism(const std::vector<std::pair<double, double>>& xy, const std::vector<double>& phi, double h)
        : n(int(xy.size())) {
        std::vector<V3> pts;
        for (double z : {0.0, h})
            for (auto [x, y] : xy)
                pts.push_back(V3(x, y, z));
        m = std::make_unique<Prism>(pts, std::vector<std::vector<int>>{});
        Polys& polys = m->polys;
        Container<Seg> top;
        std::vector<Seg*> bottomRev;
        for (int i = 0; i < n; ++i) {
            const int j = (i + 1) % n;
            if (phi[i] == 0) {
                solidfix::AddFace(polys, {i, j, n + j, n + i});
                top.Add(new LineSegment<double>(polys.pnts, n + i, n + j), n);
                bottomRev.push_back(new LineSegment<double>(polys.pnts, j, i));
                continue;
            }
            const V3 a = pts[i], b = pts[j], d = b - a;
            V3 out(d.y, -d.x, 0);
            out.Normalize();
            const V3 mid = (a + b) * 0.5 + out * (0.5 * d.Length() * std::tan(phi[i] / 2));
            const int mb = polys.pnts.AddPoint(mid, 64), mt = polys.pnts.AddPoint(mid + V3(0, 0, h), 64);
            const double w = std::cos(phi[i] / 2);
            const std::vector<std::vector<double>> ws = {{1, w, 1}, {1, w, 1}};
            NSurf* s = solidfix::AddPatch(polys, {{i, mb, j}, {n + i, mt, n + j}}, &ws);
            top.Add((*s)[0][1]->Clone(), n);
            bottomRev.push_back((*s)[0][3]->Clone());
        }
        Container<Seg> bottom;
        for (int i = n - 1; i >= 0; --i)
            bottom.Add(bottomRev[i], n);
        polys.surfs.Add(new FSurf(polys.pnts, top), 16);
        polys.surfs.Add(new FSurf(polys.pnts, bottom), 16);
    }
};

// Rounds the picked edges (point pairs) by their values in mode (0 fillet,
// 1 chamfer, 2 blend); checks the result closed and wound.
void RoundAndCheck(CapPrism& c, const std::vector<std::pair<int, int>>& edges,
                   const std::vector<double>& values, int mode, const std::string& name) {
    Prism& m = *c.m;
    SMesh sm(m.polys);
    solidfix::PickEdges(m.polys, sm, edges, values);
    Polys res(m.elems);
    Container<Seg> segs;
    sm.Round(res, mode, segs, roundfix::kTol);
    ExpectClosed(res, m.polys, sm, name);
    ExpectWound(res, m.polys, sm, name);
    // Every round's rails pair up piece for piece.
    int paired = 0;
    for (const SEdg* e : sm.sedgs)
        paired += !e->round.IsNull() && e->round->railA.Count() > 0 &&
                  e->round->railA.Count() == e->round->railB.Count();
    EXPECT_EQ(paired, int(edges.size())) << name;
}

}  // namespace

// Rounds of cap edges whose carried cuts land on no other rounded edge
// close in every mode: one arc, the top and bottom arcs of one side, and
// top and bottom arcs of opposite sides (their cuts run down and up the
// sides between them).
TEST(RoundMeshMixed, CapRoundsWithoutCrossingCutsClose) {
    const std::vector<std::pair<double, double>> sq = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const std::vector<std::vector<std::pair<int, int>>> picks = {
        {{4, 5}}, {{1, 2}}, {{4, 5}, {0, 1}}, {{4, 5}, {2, 3}}, {{5, 6}, {3, 0}}};
    for (size_t k = 0; k < picks.size(); ++k)
        for (int mode = 0; mode < 3; ++mode) {
            CapPrism c(sq, {M_PI / 3, M_PI / 4, M_PI / 3, M_PI / 5}, 1);
            RoundAndCheck(c, picks[k], std::vector<double>(picks[k].size(), 0.15), mode,
                          "pick " + std::to_string(k) + " mode " + std::to_string(mode));
        }
}

// A square prism with bulging patch sides: the top arc of side 0 rounded
// cuts the top arc of side 1 near their corner; that cut runs down side 1
// and splits its rail along the bottom arc, which is rounded too. The
// bottom cap's rail splits at the feet of the patch rail's joints, so both
// rounds are built and the solid closes. At every joint the cap's point is
// the foot of the patch's on the cap rail (a fillet's patch point sits the
// value above the cap).
TEST(RoundMeshMixed, CarriedCutOnARoundedCapEdge) {
    const std::vector<std::pair<double, double>> sq = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const double v = 0.15;
    for (int mode = 0; mode < 3; ++mode) {
        CapPrism c(sq, {M_PI / 3, M_PI / 3, M_PI / 3, M_PI / 3}, 1);
        Prism& m = *c.m;
        SMesh sm(m.polys);
        solidfix::PickEdges(m.polys, sm, {{4, 5}, {1, 2}}, {v, v});
        Polys res(m.elems);
        Container<Seg> segs;
        sm.Round(res, mode, segs, roundfix::kTol);
        const std::string name = "mode " + std::to_string(mode);
        ExpectClosed(res, m.polys, sm, name);
        ExpectWound(res, m.polys, sm, name);
        int split = 0;
        for (const SEdg* e : sm.sedgs) {
            if (e->round.IsNull())
                continue;
            const RoundEdg& r = *e->round;
            ASSERT_EQ(r.railA.Count(), r.railB.Count()) << name;
            split += r.railA.Count() > 1;
            // The cap's joint is the foot of the patch's on the cap rail:
            // across the rail from it, level with the cap.
            for (int j = 0; j + 1 < r.railA.Count(); ++j) {
                const bool capA = std::fabs(r.railA[j]->PC(0).CalcCp().z - 0.5) > 0.5 - 1e-9;
                const Seg& cap = capA ? *r.railA[j] : *r.railB[j];
                const Seg& side = capA ? *r.railB[j] : *r.railA[j];
                const V3 pc = cap.PC(cap.Count() - 1).CalcCp(), ps = side.PC(side.Count() - 1).CalcCp();
                V3 tan;
                cap.CalcTan(tan, cap.EndT());
                if (mode == 0) {
                    EXPECT_NEAR(std::fabs(pc.z - ps.z), v, 1e-6) << name;
                }
                EXPECT_NEAR((pc - ps).Dot(tan) / tan.Length(), 0, 1e-6) << name;
            }
        }
        EXPECT_EQ(split, 2) << name;
    }
}

// Random convex prisms with bulging sides: one top arc and the bottom arc
// of another side rounded by random values, so that the top round's cuts
// carried down the sides beside it may land on the bottom round: both
// rounds are built, and the solid closes, wound, with finite points, in
// every mode. (Rounds meeting at a vertex are left to the other tests.)
TEST(RoundMeshMixed, RandomCapAndPatchRoundsClose) {
    std::mt19937 rng(3401);
    std::uniform_real_distribution<double> unit(0, 1);
    for (int run = 0; run < 40; ++run) {
        const int n = 3 + int(rng() % 3);
        std::vector<std::pair<double, double>> xy;
        std::vector<double> phi;
        for (int i = 0; i < n; ++i) {
            const double a = 2 * M_PI * (i + 0.3 * unit(rng)) / n, rad = 0.8 + 0.4 * unit(rng);
            xy.push_back({rad * std::cos(a), rad * std::sin(a)});
            phi.push_back(0.3 + 0.6 * unit(rng));
        }
        const int top = int(rng() % n), bottom = (top + 1 + int(rng() % (n - 1))) % n;
        const std::vector<std::pair<int, int>> edges = {{n + top, n + (top + 1) % n},
                                                        {bottom, (bottom + 1) % n}};
        const std::vector<double> values = {0.05 + 0.1 * unit(rng), 0.05 + 0.1 * unit(rng)};
        for (int mode = 0; mode < 3; ++mode) {
            CapPrism c(xy, phi, 1);
            RoundAndCheck(c, edges, values, mode,
                          "run " + std::to_string(run) + " mode " + std::to_string(mode));
        }
    }
}

}  // namespace RoundMeshMixedTest
