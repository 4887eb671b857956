// Corner rounds by the number of edges round the vertex: an end cap where
// one of two edges is rounded, two rounds at a vertex of four edges
// (opposite, and next to each other, closed by the apex triangle), and
// nothing at a vertex of five edges.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "geometry/mesh/tests/RoundFixtures.h"
#include "geometry/offset/SMesh.h"
#include "geometry/polys/Polys.h"
#include "geometry/surface/flat/FSurf.h"

namespace RoundCornRingTest {

using namespace roundfix;

namespace {

// The result surfaces whose every boundary point lies within reach of q:
// the corner pieces there (a strip reaches along its whole edge).
int PiecesNear(const Polys& res, const V3& q, double reach) {
    int n = 0;
    for (const Surf* s : res.surfs) {
        bool near = s->IhCount() > 0;
        for (int l = 0; l < s->IhCount(); ++l)
            for (const BaseSeg<double>* e : (*s)[l])
                for (int k = 0; k < e->Count(); ++k)
                    near = near && e->PC(k).CalcCp().Dist(q) < reach;
        n += near;
    }
    return n;
}

// A pyramid over a regular n-gon of radius 1 with its apex (point n) at
// height 1, or at apex.
std::unique_ptr<Prism> Pyramid(int n, const V3& apex = V3(0, 0, 1)) {
    std::vector<V3> pts;
    for (int i = 0; i < n; ++i)
        pts.push_back(V3(std::cos(2 * M_PI * i / n), std::sin(2 * M_PI * i / n), 0));
    pts.push_back(apex);
    std::vector<std::vector<int>> faces;
    std::vector<int> base;
    for (int i = n - 1; i >= 0; --i)
        base.push_back(i);
    faces.push_back(base);
    for (int i = 0; i < n; ++i)
        faces.push_back({i, (i + 1) % n, n});
    return std::make_unique<Prism>(pts, faces);
}

}  // namespace

// Two rounds at the apex of a four-sided pyramid, on opposite edges: the
// rounds are built and meet only at the apex, where nothing is built.
TEST(RoundCornRing, TwoOppositeRoundsAtAFourEdgeVertex) {
    for (int mode = 0; mode < 3; ++mode) {
        auto pm = Pyramid(4);
        Prism& m = *pm;
        SMesh sm(m.polys);
        Polys res(m.elems);
        RoundEdges(m, sm, res, {{0, 4}, {2, 4}}, 0.15, mode);
        EXPECT_EQ(PiecesNear(res, V3(0, 0, 1), 0.3), 0) << "mode " << mode;
        int built = 0;
        for (const SEdg* e : sm.sedgs)
            built += e->round.Get() != nullptr;
        EXPECT_EQ(built, 2) << "mode " << mode;
    }
}

// Two rounds on neighbouring apex edges of a four-sided pyramid are joined.
// The faces beyond them are cut back from the apex along their unrounded
// edges by the rounds' offsets, and the triangle of the apex and the joined
// rounds' far ends closes the mesh there.
TEST(RoundCornRing, TwoAdjacentRoundsAtAFourEdgeVertexClose) {
    for (int mode = 0; mode < 3; ++mode) {
        auto pm = Pyramid(4);
        Prism& m = *pm;
        SMesh sm(m.polys);
        Polys res(m.elems);
        RoundEdges(m, sm, res, {{0, 4}, {1, 4}}, 0.15, mode);
        const std::string name = "mode " + std::to_string(mode);
        ExpectClosed(res, m.polys, sm, name);
        ExpectWound(res, m.polys, sm, name);
        // The apex is a corner of the closing triangle.
        int apexTriangles = 0;
        for (const Surf* s : res.surfs) {
            if (s->IsNSurf() || s->IhCount() != 1 || (*s)[0].Count() != 3)
                continue;
            bool holds = false;
            for (const BaseSeg<double>* e : (*s)[0])
                holds = holds || e->PC(0).CalcCp().Dist(V3(0, 0, 1)) < 1e-9;
            apexTriangles += holds;
        }
        EXPECT_EQ(apexTriangles, 1) << name;
    }
}

// Neighbouring rounds at a four-edge apex close in every mode whichever
// pair is rounded, with the apex off the axis and with values that differ.
TEST(RoundCornRing, AdjacentRoundsAtFourEdgeVerticesClose) {
    struct Case {
        V3 apex;
        int first;
        double v1, v2;
    };
    const Case cases[] = {
        {V3(0, 0, 1), 1, 0.15, 0.15}, {V3(0, 0, 1), 3, 0.15, 0.15},       {V3(0.2, -0.1, 1.2), 0, 0.1, 0.1},
        {V3(0, 0, 1), 2, 0.1, 0.2},   {V3(-0.3, 0.2, 0.8), 3, 0.2, 0.08},
    };
    for (const Case& c : cases)
        for (int mode = 0; mode < 3; ++mode) {
            auto pm = Pyramid(4, c.apex);
            Prism& m = *pm;
            SMesh sm(m.polys);
            Polys res(m.elems);
            RoundEdgesBy(m, sm, res, {{c.first, 4}, {(c.first + 1) % 4, 4}}, {c.v1, c.v2}, mode);
            const std::string name = "pair from " + std::to_string(c.first) + " mode " + std::to_string(mode);
            ExpectClosed(res, m.polys, sm, name);
            ExpectWound(res, m.polys, sm, name);
        }
}

// Random apexes and values: neighbouring rounds at the apex close and keep
// the mesh wound.
TEST(RoundCornRing, RandomAdjacentRoundsAtFourEdgeVerticesClose) {
    std::mt19937 rng(34);
    std::uniform_real_distribution<double> off(-0.3, 0.3), high(0.7, 1.5), val(0.05, 0.2);
    for (int run = 0; run < 30; ++run) {
        const V3 apex(off(rng), off(rng), high(rng));
        const int first = int(rng() % 4);
        const double v1 = val(rng), v2 = val(rng);
        for (int mode = 0; mode < 3; ++mode) {
            auto pm = Pyramid(4, apex);
            Prism& m = *pm;
            SMesh sm(m.polys);
            Polys res(m.elems);
            RoundEdgesBy(m, sm, res, {{first, 4}, {(first + 1) % 4, 4}}, {v1, v2}, mode);
            const std::string name = "run " + std::to_string(run) + " mode " + std::to_string(mode);
            ExpectClosed(res, m.polys, sm, name);
            ExpectWound(res, m.polys, sm, name);
        }
    }
}

// Every apex edge of a five-sided pyramid rounded: a vertex of five edges
// gets no corner piece, while the four-sided pyramid's apex gets one; the
// walk round either vertex ends.
TEST(RoundCornRing, FiveEdgeVertexBuildsNothing) {
    for (int n : {4, 5})
        for (int mode = 0; mode < 2; ++mode) {
            auto pm = Pyramid(n);
            Prism& m = *pm;
            SMesh sm(m.polys);
            Polys res(m.elems);
            std::vector<std::pair<int, int>> edges;
            for (int i = 0; i < n; ++i)
                edges.push_back({i, n});
            RoundEdges(m, sm, res, edges, 0.15, mode);
            EXPECT_EQ(PiecesNear(res, V3(0, 0, 1), 0.3), n == 4 ? 1 : 0) << n << " mode " << mode;
        }
}

// A box whose top front edge has a middle point: that point is a vertex of
// two edges. Rounding one half caps the round there with one triangle that
// holds the vertex.
TEST(RoundCornRing, EndCapAtAVertexOfTwoEdges) {
    const std::vector<V3> pts = {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0),  V3(0, 0, 1),
                                 V3(1, 0, 1), V3(1, 1, 1), V3(0, 1, 1), V3(0.5, 0, 1)};
    const std::vector<std::vector<int>> faces = {{0, 3, 2, 1}, {4, 8, 5, 6, 7}, {1, 2, 6, 5},
                                                 {2, 3, 7, 6}, {3, 0, 4, 7},    {0, 1, 5, 8, 4}};
    for (int mode = 0; mode < 3; ++mode) {
        Prism m(pts, faces);
        SMesh sm(m.polys);
        Polys res(m.elems);
        RoundEdges(m, sm, res, {{4, 8}}, 0.2, mode);
        int caps = 0;
        for (const Surf* s : res.surfs) {
            if (s->IsNSurf() || s->IhCount() != 1 || (*s)[0].Count() != 3)
                continue;
            bool holds = false;
            for (const BaseSeg<double>* e : (*s)[0])
                holds = holds || e->PC(0).CalcCp().Dist(V3(0.5, 0, 1)) < 1e-9;
            caps += holds;
        }
        EXPECT_EQ(caps, 1) << "mode " << mode;
    }
}

}  // namespace RoundCornRingTest
