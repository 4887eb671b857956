// Offsets and extrusions of polygon-set faces: the point table doubled,
// copies sharing their sources' UV entries, side quads only on open edges,
// the orientation rules, the side UV grid, and random cell sets whose
// extrusion is closed and consistently turned with every UV list in step.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "geometry/mesh/tests/MeshTestUtil.h"
#include "geometry/polys/Polys.h"
#include "geometry/polys/tests/PolysUVTestUtil.h"

namespace PolysExtrudeTest {

using meshtest::Ints;
using meshtest::Vec;
using polysuvtest::CheckLists;
using polysuvtest::CheckTopo;
using polysuvtest::EdgeUse;
using polysuvtest::GridSet;
using polysuvtest::Normal;
using polysuvtest::TagMap;
using V3 = Vec3<double>;

namespace {

// Gives one unit z direction per point. An offset needs a direction for each point of the set, so
// callers pass the point count; the list of 3 in the first test is short on purpose, to be
// refused.
VectorArray<V3, double> Ups(int n) {
    VectorArray<V3, double> d;
    for (int i = 0; i < n; ++i)
        d.Add(V3(0, 0, 1), n);
    return d;
}

// Each undirected edge used exactly twice, and each directed edge once.
void ExpectClosedAndTurned(const Polys& s) {
    // An open edge counts 1 here and an edge where extra faces meet counts above 2. A wrongly
    // turned face goes unnoticed: two neighbours running their shared edge the same way still
    // count 2, and only the directed pass below sees that pair twice.
    for (const auto& [e, n] : EdgeUse(s))
        EXPECT_EQ(n, 2) << "edge " << e.first << "-" << e.second;
    std::map<std::pair<int, int>, int> dir;
    // Null slots left by removed faces are skipped. At the last corner c + 1 equals Count(), so At
    // must wrap to corner 0 to give the ring's closing edge.
    for (int f = 0; f < s.pols.Count(); ++f)
        if (const Pol* p = s.pols[f])
            for (int c = 0; c < p->Count(); ++c)
                ++dir[{p->At(c), p->At(c + 1LL)}];
    for (const auto& [e, n] : dir)
        EXPECT_EQ(n, 1) << "directed edge " << e.first << "-" << e.second;
}

}  // namespace

TEST(PolysExtrude, OffsetDoublesThePointTableAndSharesUVEntries) {
    // Run with and without the incidence table, as the offset must keep a built table in step and
    // must not build one that was absent.
    for (bool built : {false, true}) {
        GridSet g(2, 1);
        g.AddAllCells();
        g.set.pols[1]->SetElemSketchMat(7, 3, 2, 1);
        TagMap(g.set);
        if (built)
            g.set.polTopo.AllocPntPolI();
        // The 99 already in the list shows that new face indices are appended and earlier contents
        // kept.
        DynamicArray<int> out = Ints({99});
        const DynamicArray<int> one = Ints({1});
        g.set.OffsetPolysUV(out, &one, 2.0, Ups(6));
        EXPECT_EQ(g.set.pnts.Count(), 12);
        EXPECT_EQ(Vec(out), std::vector<int>({99, 2}));
        // Each copied point's index is its source's plus the old point count: cell 1 has corners
        // 1, 2, 5, 4, and adding 6 gives 7, 8, 11, 10.
        EXPECT_EQ(Vec(g.set.pols[2]->corners), std::vector<int>({7, 8, 11, 10}));
        // Point 11 copies point 5 at (2, 1, 0), moved by distance 2 along z.
        EXPECT_EQ(g.set.pnts.Pos(11), V3(2, 1, 2));
        EXPECT_EQ(g.set.pols[2]->elem, 7);
        EXPECT_EQ(g.set.pols[2]->fourth, 1);
        EXPECT_EQ(Vec(*g.set.uvMaps[0]->List(2)), Vec(*g.set.uvMaps[0]->List(1)));
        EXPECT_EQ(g.set.polTopo.IsBuilt(), built);
        CheckTopo(g.set);
        // Too few directions: nothing.
        g.set.OffsetPolysUV(out, nullptr, 1.0, Ups(3));
        EXPECT_EQ(g.set.pols.Count(), 3);
        EXPECT_EQ(g.set.pnts.Count(), 12);
    }
}

TEST(PolysExtrude, OneSquareGivesItsTopAndFourSides) {
    struct Case {
        const char* name;
        double distance;
        bool removeSource;
        int faces;  // non-null faces after
        bool srcFlipped, topFlipped, sidesFlipped;
    };
    // With the source kept, source and top must face away from each other: going up turns the
    // source over, going down turns the top. With the source removed nothing needs turning, and
    // one face fewer remains.
    const Case cases[] = {
        {"keep source, up", 1.0, false, 6, true, false, true},
        {"remove source", 1.0, true, 5, false, false, true},
        {"keep source, down", -1.0, false, 6, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GridSet g(1, 1);
        g.AddAllCells();
        TagMap(g.set);
        const std::vector<int> srcUv = Vec(*g.set.uvMaps[0]->List(0));
        DynamicArray<int> tops, sides;
        const auto dirs = Ups(4);
        g.set.ExtrudePolysUV(tops, sides, c.distance, nullptr, &dirs, c.removeSource, nullptr, false);
        ASSERT_EQ(tops.Count(), 1);
        ASSERT_EQ(sides.Count(), 4);
        EXPECT_EQ(g.set.pnts.Count(), 8);
        // A removed source leaves a null slot, so Count() alone would still include it.
        int live = 0;
        for (int f = 0; f < g.set.pols.Count(); ++f)
            live += g.set.pols[f] != nullptr;
        EXPECT_EQ(live, c.faces);
        // Only a kept source closes the solid; without it the bottom edges belong to one side each
        // and the closed check would fail.
        if (!c.removeSource) {
            EXPECT_EQ(Normal(g.set, 0).z < 0, c.srcFlipped);
            ExpectClosedAndTurned(g.set);
        } else {
            EXPECT_EQ(g.set.pols[0], nullptr);
        }
        EXPECT_EQ(Normal(g.set, tops[0]).z < 0, c.topFlipped);
        // The top shares the square's entries (turned with it when flipped).
        std::vector<int> topUv = srcUv;
        // Turning a face over keeps its first corner in place: entries a, b, c, d become a, d, c,
        // b.
        if (c.topFlipped)
            std::reverse(topUv.begin() + 1, topUv.end());
        EXPECT_EQ(Vec(*g.set.uvMaps[0]->List(tops[0])), topUv);
        for (int j = 0; j < sides.Count(); ++j) {
            const Pol& q = *g.set.pols[sides[j]];
            EXPECT_EQ(q.Count(), 4);
            // Points 0 to 3 are the square's and 4 to 7 their copies, so a side must use two of
            // each.
            const int bottom =
                (q.corners[0] < 4) + (q.corners[1] < 4) + (q.corners[2] < 4) + (q.corners[3] < 4);
            EXPECT_EQ(bottom, 2);
            // Without UV options the sides get lists of the right length whose entries are all -1,
            // meaning unmapped.
            EXPECT_EQ(Vec(*g.set.uvMaps[0]->List(sides[j])), std::vector<int>(4, -1));
        }
        CheckLists(g.set, true, true, 4);
        CheckTopo(g.set);
    }
}

TEST(PolysExtrude, SidesGetTheGridUVs) {
    for (bool across : {false, true}) {
        GridSet g(1, 1);
        g.AddAllCells();
        TagMap(g.set);
        st_UV_OPTIONS opt;
        opt.Active = 1;
        opt.StretchMode = 3;
        DynamicArray<int> tops, sides;
        const auto dirs = Ups(4);
        g.set.ExtrudePolysUV(tops, sides, 1.0, nullptr, &dirs, false, &opt, across);
        // An active call writes to the caller's options, changing the mode from 3 to 1. That is
        // why the mode is set to 3 again before the inactive call below, which must leave it
        // alone.
        EXPECT_EQ(opt.StretchMode, 1);
        const Polys::Map& m = *g.set.uvMaps[0];
        for (int j = 0; j < sides.Count(); ++j) {
            const Pol& q = *g.set.pols[sides[j]];
            const DynamicArray<int>& l = *m.List(sides[j]);
            for (int k = 0; k < 4; ++k) {
                // Stops the test before an unmapped -1 could index the UV table.
                ASSERT_GE(l[k], 0);
                const Vec2<double> uv = m.uvs[l[k]];
                // Source to top along one coordinate, the outline along the other.
                const double up = across ? uv.x : uv.y, along = across ? uv.y : uv.x;
                // Corners from index 4 up are top copies, so they sit at exactly 1 and source
                // corners at exactly 0.
                EXPECT_EQ(up, q.corners[k] >= 4 ? 1.0 : 0.0);
                EXPECT_GE(along, 0.0);
                EXPECT_LE(along, 4.0);
            }
        }
        // Inactive options map nothing.
        GridSet h(1, 1);
        h.AddAllCells();
        TagMap(h.set);
        opt.Active = 0;
        opt.StretchMode = 3;
        h.set.ExtrudePolysUV(tops, sides, 1.0, nullptr, &dirs, false, &opt, across);
        EXPECT_EQ(opt.StretchMode, 3);
    }
}

TEST(PolysExtrude, NoSideAlongASharedEdge) {
    GridSet g(2, 1);
    g.AddAllCells();
    TagMap(g.set);
    DynamicArray<int> tops, sides;
    g.set.ExtrudePolysUV(tops, sides, 1.0, nullptr, nullptr, false, nullptr, true);
    // Two quads have 8 edges; the shared one is used twice and gets no side, which leaves 6.
    // Passing no directions makes the extrusion use the point normals.
    EXPECT_EQ(tops.Count(), 2);
    EXPECT_EQ(sides.Count(), 6);
    for (int j = 0; j < sides.Count(); ++j) {
        const Pol& q = *g.set.pols[sides[j]];
        // The shared edge joins points 1 and 4, so a side standing on it would hold both. A side
        // next to it holds one: the one on edge 0-1 has corners 0, 1, 6 and 7.
        int onShared = 0;
        for (int k = 0; k < 4; ++k)
            onShared += q.corners[k] == 1 || q.corners[k] == 4;
        EXPECT_LT(onShared, 2) << "side " << j;
    }
    // The point normals of a flat set point along z.
    EXPECT_NEAR(std::fabs(g.set.pnts.Pos(6).z), 1.0, 1e-12);
    ExpectClosedAndTurned(g.set);
    CheckLists(g.set, true, true, 6);
}

TEST(PolysExtrude, RandomCellRunsGiveClosedSolids) {
    std::mt19937 rng(11);
    for (int trial = 0; trial < 40; ++trial) {
        const int k = 1 + int(rng() % 5), m = 1 + int(rng() % 4);
        GridSet g(k, m);
        // A run of cells per row, overlapping the run below: no two cells
        // meet only at a corner, so the outline is one closed loop.
        int a = int(rng() % k), b = a + int(rng() % (k - a));
        // Cells touching only at a corner would put four sides on the upright edge there, and the
        // closed check expects two.
        for (int j = 0; j < m; ++j) {
            for (int i = a; i <= b; ++i)
                g.AddCell(i, j);
            // The new run starts at or before b and ends at or after max(na, a), so that column
            // lies in both rows. With k = 5 and run 1 to 3, na = 0 gives nb from 1 to 4, sharing
            // column 1. Since max(na, a) never exceeds k - 1, the modulus is at least 1.
            const int na = int(rng() % (b + 1)), nb = std::max(na, a) + int(rng() % (k - std::max(na, a)));
            a = na;
            b = nb;
        }
        TagMap(g.set);
        // Counted before extruding, because the call adds to both tables.
        const int faces = g.set.pols.Count(), points = g.set.pnts.Count();
        st_UV_OPTIONS opt;
        opt.Active = trial % 2;
        DynamicArray<int> tops, sides;
        const auto dirs = Ups(g.set.pnts.Count());
        // Distances cycle through 0.5, 1.5 and 2.5, always upward, while mapping alternates, so
        // both UV directions are tried with mapping on and off.
        g.set.ExtrudePolysUV(tops, sides, 0.5 + trial % 3, nullptr, &dirs, false, &opt, trial % 3 == 0);
        EXPECT_EQ(tops.Count(), faces);
        // The kept sources and their tops make 2 * faces; the rest must be sides.
        EXPECT_EQ(g.set.pols.Count(), 2 * faces + sides.Count());
        ExpectClosedAndTurned(g.set);
        // Mapped sides hold grid UVs, the rest their points' tags.
        CheckLists(g.set, !opt.Active, true, points);
        CheckTopo(g.set);
    }
}

}  // namespace PolysExtrudeTest
