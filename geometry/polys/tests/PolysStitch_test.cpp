// T-junctions closed: faces take in the finer run of corners a neighbour
// walks along their edge, so that every edge is walked once each way; runs
// that stray from the edge, a face's own edges and open borders are left.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <tuple>
#include <utility>
#include <vector>

#include "geometry/mesh/tests/MeshTestUtil.h"
#include "geometry/polys/Polys.h"
#include "geometry/polys/tests/PolysTestUtil.h"

namespace PolysStitchTest {

using V = Vec3<double>;

// Faces over points welded by position (to 1e-9).
struct Set {
    meshtest::NoElems elems;
    Polys s{elems};
    std::map<std::tuple<long long, long long, long long>, int> at;

    int P(const V& p) {
        const auto key =
            std::make_tuple(std::llround(p.x * 1e9), std::llround(p.y * 1e9), std::llround(p.z * 1e9));
        if (auto it = at.find(key); it != at.end())
            return it->second;
        return at[key] = s.pnts.AddPoint(p, 64);
    }
    int Face(const std::vector<V>& ring) {
        return polystest::AddRingFace(s, ring, [&](const V& p) { return P(p); });
    }
    // The face o + u x + v y over [0, 1]^2 in nx by ny cells, turned out
    // along u x v.
    void Grid(const V& o, const V& u, const V& v, int nx, int ny) {
        for (int i = 0; i < nx; ++i)
            for (int j = 0; j < ny; ++j) {
                auto q = [&](int a, int b) { return o + u * (double(a) / nx) + v * (double(b) / ny); };
                Face({q(i, j), q(i + 1, j), q(i + 1, j + 1), q(i, j + 1)});
            }
    }
    // The unit cube with each side in its own grid.
    void Cube(const int (&n)[6][2]) {
        Grid(V(0, 0, 0), V(0, 1, 0), V(1, 0, 0), n[0][0], n[0][1]);  // bottom, out -z
        Grid(V(0, 0, 1), V(1, 0, 0), V(0, 1, 0), n[1][0], n[1][1]);  // top
        Grid(V(0, 0, 0), V(1, 0, 0), V(0, 0, 1), n[2][0], n[2][1]);  // y = 0
        Grid(V(0, 1, 0), V(0, 0, 1), V(1, 0, 0), n[3][0], n[3][1]);  // y = 1
        Grid(V(0, 0, 0), V(0, 0, 1), V(0, 1, 0), n[4][0], n[4][1]);  // x = 0
        Grid(V(1, 0, 0), V(0, 1, 0), V(0, 0, 1), n[5][0], n[5][1]);  // x = 1
    }
    // Every directed edge walked once, and once the other way.
    bool Closed() const {
        std::map<std::pair<int, int>, int> e;
        for (int f = 0; f < s.pols.Count(); ++f)
            for (int k = 0; k < s.pols[f]->Count(); ++k)
                ++e[{s.pols[f]->At(k), s.pols[f]->At(k + 1LL)}];
        for (const auto& [d, n] : e)
            if (n != 1 || e.count({d.second, d.first}) == 0 || e.at({d.second, d.first}) != 1)
                return false;
        return !e.empty();
    }
    double Volume() const {
        double v = 0;
        for (int f = 0; f < s.pols.Count(); ++f) {
            const Pol& p = *s.pols[f];
            const V a = s.pnts.Pos(p.At(0));
            for (int k = 1; k + 1 < p.Count(); ++k)
                v += a.Dot(s.pnts.Pos(p.At(k)).Cross(s.pnts.Pos(p.At(k + 1LL)))) / 6;
        }
        return v;
    }
};

TEST(PolysStitch, SplitTopClosesItsNeighbours) {
    Set m;
    m.Cube({{1, 1}, {2, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}});
    ASSERT_FALSE(m.Closed());
    EXPECT_EQ(m.s.StitchOpenEdges(), 2) << "the top edges of the y = 0 and y = 1 sides";
    EXPECT_TRUE(m.Closed());
    int corners = 0;
    for (int f = 0; f < m.s.pols.Count(); ++f)
        corners += m.s.pols[f]->Count();
    EXPECT_EQ(corners, 7 * 4 + 2) << "one corner more on each of the two";
    EXPECT_NEAR(m.Volume(), 1.0, 1e-12);
    EXPECT_EQ(m.s.StitchOpenEdges(), 0) << "nothing more to do";
}

// Sides in random grids of 1, 2, 4 or 8 cells a way meet along every cube
// edge, one side's corners a refinement of the other's: all closed, every
// corner still on its side's plane, the volume the cube's.
TEST(PolysStitch, RandomGridsOfACubeClose) {
    std::mt19937 rng(905);
    for (int trial = 0; trial < 40; ++trial) {
        SCOPED_TRACE(trial);
        int n[6][2];
        for (auto& side : n)
            for (int& c : side)
                c = 1 << (rng() % 4);
        Set m;
        m.Cube(n);
        m.s.StitchOpenEdges();
        EXPECT_TRUE(m.Closed());
        EXPECT_NEAR(m.Volume(), 1.0, 1e-9);
        for (int f = 0; f < m.s.pols.Count(); ++f) {
            const Pol& p = *m.s.pols[f];
            const V a = m.s.pnts.Pos(p.At(0)), b = m.s.pnts.Pos(p.At(1)), c = m.s.pnts.Pos(p.At(2));
            const V nrm = (b - a).Cross(c - a).Normalized();
            for (int k = 0; k < p.Count(); ++k)
                ASSERT_NEAR((m.s.pnts.Pos(p.At(k)) - a).Dot(nrm), 0, 1e-12) << f;
        }
    }
}

struct RunCase {
    const char* name;
    double bow;  // how far the neighbour's middle corner stands off the edge, per edge length
    bool stitched;
};

// A face's edge met by a bowed run of two edges (a sampled curve): taken in
// while the bow is within a tenth of the edge, left beyond.
TEST(PolysStitch, RunsNearTheEdgeOnly) {
    for (const RunCase& c : {RunCase{"on the edge", 0, true}, RunCase{"slightly bowed", 0.05, true},
                             RunCase{"far off", 0.3, false}}) {
        SCOPED_TRACE(c.name);
        Set m;
        const int top = m.Face({V(0, 0, 0), V(2, 0, 0), V(2, 0, 1), V(0, 0, 1)});
        m.Face({V(2, 0, 0), V(1, 0, -2 * c.bow), V(1, -1, 0)});
        m.Face({V(1, 0, -2 * c.bow), V(0, 0, 0), V(1, -1, 0)});
        EXPECT_EQ(m.s.StitchOpenEdges(), c.stitched ? 1 : 0);
        EXPECT_EQ(m.s.pols[top]->Count(), c.stitched ? 5 : 4);
    }
}

// A lone face, and an open strip of two: their borders are runs of their
// own faces or of faces that turn away, and nothing is taken in.
TEST(PolysStitch, OpenBordersStay) {
    Set one;
    one.Face({V(0, 0, 0), V(1, 0, 0), V(1, 0.01, 0), V(0, 0.01, 0)});
    EXPECT_EQ(one.s.StitchOpenEdges(), 0);
    Set strip;
    strip.Face({V(0, 0, 0), V(1, 0, 0), V(1, 1, 0), V(0, 1, 0)});
    strip.Face({V(1, 0, 0), V(2, 0, 0), V(2, 1, 0), V(1, 1, 0)});
    EXPECT_EQ(strip.s.StitchOpenEdges(), 0);
    EXPECT_EQ(strip.s.pols[0]->Count() + strip.s.pols[1]->Count(), 8);
}

}  // namespace PolysStitchTest
