// UV maps of a polygon set: aligning map sets, copying lists with shared
// and raised entries, per-face upkeep, evaluation on edges and inside faces
// (a triangle without area gives nothing), the planar and quad-grid
// generators, and UV lists that follow every reordering of the corners the
// set makes, on random faces.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "geometry/polys/Polys.h"
#include "geometry/surface/SurfUtil.h"
#include "geometry/mesh/tests/MeshTestUtil.h"

namespace UVMapsTest {

using meshtest::Ints;
using meshtest::NoElems;
using meshtest::Vec;

namespace {

std::vector<std::string> Names(const Polys::Maps& maps) {
    std::vector<std::string> out;
    for (int i = 0; i < maps.Count(); ++i)
        out.push_back(maps[i]->Name());
    return out;
}

// A map whose lists are the given ones and whose table holds (k, 0) at k.
Polys::Map* MapOf(const char* name, int table, std::vector<std::vector<int>> lists) {
    // The caller owns the result until it is added to a Maps. Because entry k holds (k, 0), a UV
    // copied elsewhere still tells which index it came from.
    auto* m = new Polys::Map(name);
    for (int k = 0; k < table; ++k)
        m->uvs.Add(Vec2<double>(k, 0), 16);
    for (auto& l : lists) {
        auto* a = new DynamicArray<int>();
        for (int v : l)
            a->Add(v, 8);
        m->pols.Add(a, 8);
    }
    return m;
}

}  // namespace

TEST(UVMaps, AddEmptyMapAndUnify) {
    Polys::Maps mine, other, none;
    EXPECT_EQ(mine.AddEmptyMap("B", 2), 0);
    EXPECT_EQ(mine.AddEmptyMap("C", 2), 1);
    // A name already present is not refused: a second "C" is added, and FindMap returns the first.
    // DeleteLast then drops the duplicate before the sets are unified.
    EXPECT_EQ(mine.AddEmptyMap("C", 2), 2);
    EXPECT_EQ(mine.FindMap("C"), 1);
    EXPECT_EQ(mine[0]->pols.Count(), 2);
    mine.DeleteLast();
    other.AddEmptyMap("A", 0);
    other.AddEmptyMap("B", 0);

    // Kept to show by its address that Unify moves the existing map to its new place.
    Polys::Map* b = mine[0];
    mine.Unify(none, 5);
    EXPECT_EQ(Names(mine), (std::vector<std::string>{"B", "C"}));
    // The other set's order comes first (A, B), then the maps only this set has (C). The map that
    // was missing gets five empty lists, while B keeps the two it had.
    mine.Unify(other, 5);
    EXPECT_EQ(Names(mine), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(mine[0]->pols.Count(), 5);
    EXPECT_EQ(mine[0]->pols[4]->Count(), 0);
    EXPECT_EQ(mine[1], b);  // moved, not copied
    EXPECT_EQ(mine[1]->pols.Count(), 2);
}

TEST(UVMaps, CopyingListsRaisesOrSharesEntries) {
    // Onto a map of 10 UVs: index 3 becomes 13, -1 stays.
    Polys::Map* dst = MapOf("A", 10, {});
    Polys::Map* src = MapOf("A", 5, {{3, -1, 0}, {4, 3}, {}});
    // All five source UVs are appended after the ten present, so each index rises by 10, and an
    // index of -1, a corner without UV, is left alone.
    dst->AddUvPolysExt(*src);
    ASSERT_EQ(dst->pols.Count(), 3);
    EXPECT_EQ(Vec(*dst->pols[0]), (std::vector<int>{13, -1, 10}));
    EXPECT_EQ(dst->uvs.Count(), 15);
    EXPECT_EQ(dst->uvs[13], Vec2<double>(3, 0));
    EXPECT_EQ(dst->pols[2]->Count(), 0);

    // A selection copies only what it uses, a shared entry once.
    Polys::Map* sel = MapOf("A", 2, {});
    // Lists are copied in the order asked for. List 1 = {4, 3} brings in new entries 2 and 3. List
    // 0 = {3, -1, 0} then finds source 3 already at 3 and adds only source 0, at 4. The table ends
    // at 2 + 3 = 5.
    sel->AddUvPolysExt(*src, Ints({1, 0}));
    EXPECT_EQ(Vec(*sel->pols[0]), (std::vector<int>{2, 3}));
    EXPECT_EQ(Vec(*sel->pols[1]), (std::vector<int>{3, -1, 4}));
    EXPECT_EQ(sel->uvs.Count(), 5);
    EXPECT_EQ(sel->uvs[3], Vec2<double>(3, 0));

    DynamicArray<int> used;
    DynamicArray<bool> flags;
    // Indices are gathered in the order they are first met: 4 and 3 from list 1, then 0 from list
    // 0. The empty list 2 and the face 9, which does not exist, add nothing.
    src->CalcObjUv(used, flags, Ints({1, 0, 2, 9}));
    EXPECT_EQ(Vec(used), (std::vector<int>{4, 3, 0}));
    EXPECT_GE(flags.Count(), 5);

    Polys::Map copy(*src);
    EXPECT_EQ(Vec(*copy.pols[1]), (std::vector<int>{4, 3}));
    // The copy has lists of its own, so deleting src below does not touch them.
    EXPECT_NE(copy.pols[1], src->pols[1]);
    delete dst;
    delete src;
    delete sel;
}

TEST(UVMaps, PerFaceUpkeepInEveryMap) {
    Polys::Maps maps;
    maps.Add(MapOf("A", 6, {{0, 1, 2, 3, 4, 5}, {}}), 4);
    maps.Add(MapOf("B", 6, {{5, 4, 3, 2, 1, 0}}), 4);  // no slot for face 1
    // The corners to delete are given out of order and mean positions in the list before any
    // removal. Positions 4 and 1 hold 4 and 1 in map A, but 1 and 4 in map B.
    maps.DeletePolPntIUV(0, Ints({4, 1}));
    EXPECT_EQ(Vec(*maps[0]->pols[0]), (std::vector<int>{0, 2, 3, 5}));
    EXPECT_EQ(Vec(*maps[1]->pols[0]), (std::vector<int>{5, 3, 2, 0}));
    // A shift by one brings the last entry to the front: {0, 2, 3, 5} becomes {5, 0, 2, 3}.
    maps.ShiftPolygonUV(0, 1);
    EXPECT_EQ(Vec(*maps[0]->pols[0]), (std::vector<int>{5, 0, 2, 3}));
    // Flipping keeps the first entry and reverses the rest, so the face's starting corner does not
    // change.
    maps.FlipPolygonUV(0);
    EXPECT_EQ(Vec(*maps[0]->pols[0]), (std::vector<int>{5, 3, 2, 0}));
    // The new list is read from the old one at the given positions: position 3 holds 0 and
    // position 0 holds 5. Corners not named are dropped.
    maps.RepositionUVPolPnt(0, Ints({3, 0}));
    EXPECT_EQ(Vec(*maps[0]->pols[0]), (std::vector<int>{0, 5}));
    maps.RepositionUVPolPnt(1, Ints({3, 0}));  // empty list stays empty
    EXPECT_EQ(maps[0]->pols[1]->Count(), 0);

    // New last faces.
    maps.AddUvPol(0, 4);
    EXPECT_EQ(Vec(*maps[0]->pols[2]), (std::vector<int>{0, 5}));
    EXPECT_EQ(Vec(*maps[1]->pols[1]), (std::vector<int>{5, 0}));
    // Positions may repeat: 1, 1, 0 in {0, 5} gives {5, 5, 0}.
    maps.AddUVPol_oldpolpnt(0, Ints({1, 1, 0}), 3, 4);
    EXPECT_EQ(Vec(*maps[0]->pols[3]), (std::vector<int>{5, 5, 0}));

    // Nulling only marks the slot and keeps the later indices in place. ShrinkNullPolys then
    // closes the gaps, taking map A from 4 lists to 3 and map B from 3 to 2.
    maps.SetPolNull(2);
    EXPECT_EQ(maps[0]->pols[2], nullptr);
    maps.ShrinkNullPolys();
    EXPECT_EQ(maps[0]->pols.Count(), 3);
    EXPECT_EQ(maps[1]->pols.Count(), 2);
}

TEST(UVMaps, ListsFromAnotherSetAndFromValues) {
    Polys::Maps mine, other;
    mine.Add(MapOf("A", 1, {}), 4);
    mine.Add(MapOf("B", 1, {}), 4);
    mine.Add(MapOf("C", 1, {}), 4);
    other.Add(MapOf("A", 4, {{2, -1, 3}}), 4);
    other.Add(MapOf("B", 4, {{}}), 4);
    // Maps are matched by name. Map A's list {2, -1, 3} has its UVs appended after the one entry
    // present, giving {1, -1, 2}. Map C has no partner in the other set and gets a list of -1, so
    // that its count of lists keeps up.
    mine.AddUVPol_pntext(0, 4, other);
    EXPECT_EQ(Vec(*mine[0]->pols[0]), (std::vector<int>{1, -1, 2}));
    EXPECT_EQ(mine[0]->uvs[2], Vec2<double>(3, 0));
    EXPECT_EQ(mine[1]->pols[0]->Count(), 0);
    EXPECT_EQ(Vec(*mine[2]->pols[0]), (std::vector<int>{-1, -1, -1}));  // as long as the first met

    Polys::Maps::Values values;
    // Values are read as [map][slot]. This fills slot 1 from corner 2 of face 0, whose index 3
    // holds (3, 0).
    other.EvalPnt(values, 1, 0, 2);
    other.EvalPnt(values, 0, 0, 1);  // a corner without UV: (0, 0)
    ASSERT_GE(values.Count(), 1);
    EXPECT_EQ((*values[0])[1], Vec2<double>(3, 0));
    EXPECT_EQ((*values[0])[0], Vec2<double>(0, 0));
    // Both corners of the new face take slot 1. A map whose source list is empty gets an empty
    // list, and one without a partner gets one -1 for each corner.
    mine.AddUVPol_pntUVext(values, Ints({1, 1}), 4, 0, other);
    ASSERT_EQ(mine[0]->pols.Count(), 2);
    EXPECT_EQ(mine[0]->uvs[(*mine[0]->pols[1])[0]], Vec2<double>(3, 0));
    EXPECT_EQ(mine[1]->pols[1]->Count(), 0);
    EXPECT_EQ(Vec(*mine[2]->pols[1]), (std::vector<int>{-1, -1}));
}

TEST(UVMaps, InterpolationOnEdgesAndInside) {
    Polys::Map* m = MapOf("A", 0, {{0, 1, 2}, {0, -1, 2}});
    m->uvs.Add(Vec2<double>(0, 0), 4);
    m->uvs.Add(Vec2<double>(1, 0), 4);
    m->uvs.Add(Vec2<double>(0, 1), 4);
    // A value no case expects, so that a result of (0, 0) shows out was written.
    Vec2<double> out(9, 9);
    EXPECT_TRUE(m->InterpolatePolEdgPnt(out, 0, 0, 0.25));
    EXPECT_EQ(out, Vec2<double>(0.25, 0));
    EXPECT_TRUE(m->InterpolatePolEdgPnt(out, 0, 2, 0.5));  // closing edge 2 -> 0
    EXPECT_EQ(out, Vec2<double>(0, 0.5));
    // Edge 0 of face 1 ends at a corner without UV, so there is nothing to interpolate, and out is
    // cleared instead of keeping its last value.
    EXPECT_FALSE(m->InterpolatePolEdgPnt(out, 1, 0, 0.5));
    EXPECT_EQ(out, Vec2<double>(0, 0));

    const Vec3<int> c(0, 1, 2);
    const Vec3<Vec2<double>> tri(Vec2<double>(0, 0), Vec2<double>(2, 0), Vec2<double>(0, 2));
    // In this triangle the point (1, 0.5) has the weights 0.25, 0.5 and 0.25. Applied to the UVs
    // (0, 0), (1, 0) and (0, 1) they give (0.5, 0.25).
    EXPECT_TRUE(m->InterpolatePolInPnt(out, 0, Vec2<double>(1, 0.5), c, tri));
    EXPECT_NEAR(out.x, 0.5, 1e-15);
    EXPECT_NEAR(out.y, 0.25, 1e-15);
    // A triangle without area has no weights: no UV, never a NaN.
    const Vec3<Vec2<double>> flat(Vec2<double>(0, 0), Vec2<double>(1, 1), Vec2<double>(2, 2));
    out = Vec2<double>(9, 9);
    EXPECT_FALSE(m->InterpolatePolInPnt(out, 0, Vec2<double>(1, 0.5), c, flat));
    EXPECT_EQ(out, Vec2<double>(0, 0));
    // One corner without UV is enough to refuse the whole triangle, although its area is fine.
    EXPECT_FALSE(m->InterpolatePolInPnt(out, 1, Vec2<double>(1, 0.5), c, tri));

    Polys::Maps maps;
    // The set takes over m here, so this test does not delete it.
    maps.Add(m, 4);
    Polys::Maps::Values values;
    maps.EvalOnPolEdg(values, 0, 0, 0, 0.1);
    // The edge parameter passes through a float, so the exact result is 0.1 rounded to float and
    // not the double 0.1.
    EXPECT_EQ((*values[0])[0].x, double(float(0.1)));
    VectorArray<Vec2<double>, double> pts2;
    for (const auto& p : {tri[0], tri[1], tri[2]})
        pts2.Add(p, 4);
    maps.EvalInsidePol(values, 1, 0, pts2, Vec2<double>(0, 1));
    // (0, 1) is halfway between corners 0 and 2, so v is half of corner 2's 1.
    EXPECT_NEAR((*values[0])[1].y, 0.5, 1e-15);
}

TEST(UVMaps, PlanarProjection) {
    NoElems e;
    Polys set(e);
    for (const auto& p : {Vec3<double>(1, 1, 0), Vec3<double>(3, 1, 0), Vec3<double>(3, 2, 0)})
        set.pnts.AddPoint(p, 4);
    ASSERT_TRUE(set.AddPol(Ints({0, 1, 2}), 4));
    Polys::Map m("A");
    m.AddEmptyUVPolys(set);
    // The frame is an origin, the end of its U side (2 long) and the end of its V side (4 long).
    // The last member is the face to map, and -1 means none.
    PlanarUVCS<double> uvcs{Vec3<double>(1, 1, 0), Vec3<double>(3, 1, 0), Vec3<double>(1, 5, 0), -1};
    st_UV_OPTIONS opt;
    m.MapPlanar(uvcs, set, opt);  // no face
    EXPECT_EQ(m.uvs.Count(), 0);
    uvcs.index = 0;
    m.MapPlanar(uvcs, set, opt);  // fitted to the frame's points: u / 2, v / 4
    ASSERT_EQ(m.uvs.Count(), 3);
    // Corner 2 at (3, 2) is 2 along U and 1 along V from the origin: 2 / 2 = 1 and 1 / 4 = 0.25.
    EXPECT_EQ(m.uvs[(*m.pols[0])[2]], Vec2<double>(1, 0.25));
    opt.RealWorld = 1;
    opt.SizeU = 0.5;
    opt.SizeV = 1;
    // With real sizes the offsets are divided by the tile instead of the frame's sides: 2 / 0.5 =
    // 4 and 1 / 1 = 1. Mapping again appends three new UVs and points the list at them, so the
    // table grows to 6.
    m.MapPlanar(uvcs, set, opt);
    EXPECT_EQ(m.uvs[(*m.pols[0])[2]], Vec2<double>(4, 1));
    opt.SizeV = 1e-6;  // too small: nothing mapped
    m.MapPlanar(uvcs, set, opt);
    // Still 6: the refused call added nothing.
    EXPECT_EQ(m.uvs.Count(), 6);
}

namespace {

// R x C points in a grid with random steps, quads over every cell (some
// cells triangle pairs, which no cell face covers), a map with lists of -1.
struct GridSet {
    // Declared before set, which is built from it.
    NoElems e;
    Polys set{e};
    DynamicGrid<int> nodes;
    DynamicGrid<Vec2<double>> lengths;
    Polys::Map* map;

    GridSet(std::mt19937& rng, int R, int C, bool allQuads) {
        std::uniform_real_distribution<double> step(0.5, 2);
        nodes.Alloc(R, C);
        std::vector<double> xs(C), ys(R);
        // Each step is at least 0.5, so the coordinates strictly rise and the total lengths the
        // tests divide by are never zero.
        for (int j = 1; j < C; ++j)
            xs[j] = xs[j - 1] + step(rng);
        for (int i = 1; i < R; ++i)
            ys[i] = ys[i - 1] + step(rng);
        for (int i = 0; i < R; ++i)
            for (int j = 0; j < C; ++j)
                nodes[i][j] = set.pnts.AddPoint(Vec3<double>(xs[j], ys[i], 0), 64);
        for (int i = 0; i + 1 < R; ++i)
            for (int j = 0; j + 1 < C; ++j) {
                // The corners run from the node to the next row first, then to the next column, so
                // each quad covers exactly one cell of nodes.
                const int a = nodes[i][j], b = nodes[i + 1][j], c = nodes[i + 1][j + 1], d = nodes[i][j + 1];
                // About one cell in four is split. With allQuads set the generator is not drawn
                // from at all.
                if (allQuads || rng() % 4) {
                    set.AddPol(Ints({a, b, c, d}), 64);
                } else {
                    set.AddPol(Ints({a, b, c}), 64);
                    set.AddPol(Ints({a, c, d}), 64);
                }
            }
        CalculateDistancesFromPntGrid(lengths, set.pnts, nodes);
        map = new Polys::Map("A");
        // Gives one list per face, so it has to come after the last face is added. The corner
        // table below is built that late for the same reason.
        map->AddEmptyUVPolys(set);
        set.uvMaps.Add(map, 1);
        set.polTopo.AllocPntPolI();
    }
};

}  // namespace

TEST(UVMaps, QuadGridOneRepeatPerCell) {
    std::mt19937 rng(1);
    GridSet g(rng, 3, 2, true);
    st_UV_OPTIONS opt;
    opt.StretchMode = 1;
    g.map->MapQuadGrid(g.nodes, g.lengths, nullptr, g.set, opt);
    ASSERT_EQ(g.map->uvs.Count(), 6);
    // UVs are stored row by row, entry i * C + j for node (i, j), with u the row and v the column.
    // Entry 3 is row 1, column 1.
    const double want[][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}, {2, 1}};
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(g.map->uvs[k], Vec2<double>(want[k][0], want[k][1])) << k;
    // Every corner of every face has its node's UV.
    for (int f = 0; f < g.set.pols.Count(); ++f)
        for (int k = 0; k < g.set.pols[f]->Count(); ++k) {
            const int p = g.set.pols[f]->corners[k];
            const Vec2<double> uv = g.map->uvs[(*g.map->pols[f])[k]];
            // In this mode the UV is the node's own row and column, so it can be used to look the
            // node up again.
            EXPECT_EQ(g.nodes[int(uv.x)][int(uv.y)], p);
        }
    // Nothing for an empty grid.
    DynamicGrid<int> none;
    DynamicGrid<Vec2<double>> noLen;
    g.map->MapQuadGrid(none, noLen, nullptr, g.set, opt);
    EXPECT_EQ(g.map->uvs.Count(), 6);
}

TEST(UVMaps, QuadGridFittedAndRealWorld) {
    std::mt19937 rng(5);
    for (int round = 0; round < 20; ++round) {
        const int R = 2 + int(rng() % 4), C = 2 + int(rng() % 4);
        GridSet g(rng, R, C, false);
        st_UV_OPTIONS opt;
        opt.StretchMode = int(rng() % 6) == 1 ? 0 : int(rng() % 6);
        // The line above can still yield 1 from its second draw. Mode 1 counts cells instead of
        // fitting lengths, so it must not reach the checks below.
        if (opt.StretchMode == 1)
            opt.StretchMode = 2;
        g.map->MapQuadGrid(g.nodes, g.lengths, nullptr, g.set, opt);
        ASSERT_EQ(g.map->uvs.Count(), R * C);
        for (int i = 0; i < R; ++i)
            for (int j = 0; j < C; ++j) {
                const Vec2<double> uv = g.map->uvs[i * C + j];
                // u is the share of the node's own column covered so far and v the share of its
                // own row, so both go from 0 to 1 whatever the random steps are.
                EXPECT_NEAR(uv.x, g.lengths[i][j].x / g.lengths[R - 1][j].x, 1e-12);
                EXPECT_NEAR(uv.y, g.lengths[i][j].y / g.lengths[i][C - 1].y, 1e-12);
                EXPECT_GE(uv.x, 0);
                EXPECT_LE(uv.x, 1 + 1e-12);
            }
        // Triangle pairs cover no cell: their lists keep -1.
        for (int f = 0; f < g.set.pols.Count(); ++f)
            if (g.set.pols[f]->Count() == 3) {
                EXPECT_EQ(Vec(*g.map->pols[f]), (std::vector<int>{-1, -1, -1}));
            }

        // Real-world: the longest column needs that many repeats of SizeU.
        GridSet r(rng, R, C, true);
        opt.RealWorld = 1;
        // Mode 3 fits u to one repeat and measures v, and mode 4 does the reverse. A measured
        // length of 1.4 with SizeU 0.7 gives 2 repeats.
        opt.StretchMode = 3 + int(rng() % 2);
        opt.SizeU = 0.7;
        opt.SizeV = 0.9;
        r.map->MapQuadGrid(r.nodes, r.lengths, nullptr, r.set, opt);
        const Vec2<double> far = r.map->uvs[R * C - 1];
        EXPECT_NEAR(far.x, opt.StretchMode == 4 ? r.lengths[R - 1][C - 1].x / 0.7 : 1, 1e-12);
        EXPECT_NEAR(far.y, opt.StretchMode == 3 ? r.lengths[R - 1][C - 1].y / 0.9 : 1, 1e-12);
    }
}

TEST(UVMaps, ListsFollowEveryReorderingOfTheCorners) {
    std::mt19937 rng(29);
    std::uniform_real_distribution<double> u(-5, 5);
    for (int round = 0; round < 20; ++round) {
        NoElems e;
        Polys set(e);
        const int np = 30;
        for (int i = 0; i < np; ++i)
            set.pnts.AddPoint(Vec3<double>(u(rng), u(rng), u(rng)), 64);
        // Two maps: "P" names point p by UV (p, 0); "Q" by (0, p) at other indices.
        auto* P = new Polys::Map("P");
        auto* Q = new Polys::Map("Q");
        for (int i = 0; i < np; ++i) {
            P->uvs.Add(Vec2<double>(i, 0), 64);
            // Entry np - 1 - p names point p: point 4 is entry 25, which holds (0, 4). As the two
            // maps use different indices for the same corner, a list that took point numbers for
            // UV indices would fail in Q.
            Q->uvs.Add(Vec2<double>(0, np - 1 - i), 64);
        }
        for (int i = 0; i < np; ++i)
            Q->uvs.Add(Vec2<double>(0, np - 1 - i), 64);
        for (int f = 0; f < 12; ++f) {
            const int n = 3 + int(rng() % 5);
            DynamicArray<int> c;
            for (int k = 0; k < n; ++k)
                c.Add(int(rng() % np), 8);
            ASSERT_TRUE(set.AddPol(c, 16));
            // The lists are made from the corners the set stored and not from c, so they match the
            // face as it is even where random corners repeat.
            const Pol& pol = *set.pols.Last();
            auto* lp = new DynamicArray<int>(pol.corners);
            auto* lq = new DynamicArray<int>();
            for (int k = 0; k < pol.Count(); ++k)
                lq->Add(np - 1 - pol.corners[k], 8);
            P->pols.Add(lp, 16);
            Q->pols.Add(lq, 16);
        }
        set.uvMaps.Add(P, 2);
        set.uvMaps.Add(Q, 2);
        // Reads the UV at every corner and compares the point it names with the corner itself, so
        // any list reordered differently from its face shows up. A failed ASSERT leaves only this
        // lambda, and the steps go on.
        auto check = [&](const char* what) {
            for (int m = 0; m < 2; ++m)
                ASSERT_EQ(set.uvMaps[m]->pols.Count(), set.pols.Count()) << what;
            for (int f = 0; f < set.pols.Count(); ++f) {
                const Pol* pol = set.pols[f];
                ASSERT_NE(pol, nullptr) << what;
                for (int m = 0; m < 2; ++m) {
                    const DynamicArray<int>& l = *set.uvMaps[m]->pols[f];
                    ASSERT_EQ(l.Count(), pol->Count()) << what;
                    for (int k = 0; k < l.Count(); ++k) {
                        const Vec2<double> uv = set.uvMaps[m]->uvs[l[k]];
                        EXPECT_EQ(int(m == 0 ? uv.x : uv.y), pol->corners[k]) << what << " face " << f;
                    }
                }
            }
        };
        set.polTopo.AllocPntPolI();
        for (int step = 0; step < 12; ++step) {
            // Drawn from the current count, since removals shrink the set. The guard in the last
            // case keeps at least three faces, so the modulo never divides by zero.
            const int f = int(rng() % set.pols.Count());
            // K along +z makes a right-handed frame and along -z a left-handed one, so the two
            // moves that use it meet both.
            CSys<double> cs(Vec3<double>(1, 0, 0), Vec3<double>(0, 1, 0),
                            Vec3<double>(0, 0, rng() % 2 ? 1 : -1), Vec3<double>(u(rng), u(rng), u(rng)));
            switch (rng() % 7) {
                case 0:
                    set.FlipPolygonUV(f);
                    check("one face flipped");
                    break;
                case 1:
                    set.FlipPolysUV();
                    check("all flipped");
                    break;
                case 2:
                    // With only three faces left, (f + 3) % 3 is f again, so the same face is
                    // listed twice. The lists must follow that as well.
                    set.FlipPolysUV(Ints({f, (f + 3) % set.pols.Count()}));
                    check("listed flipped");
                    break;
                case 3:
                    set.Flip();
                    check("set flipped");
                    break;
                case 4:
                    set.TransfRightCStoPlatfCS(cs);
                    check("frame to the host");
                    break;
                case 5:
                    set.MirrorMove(cs, Vec3<double>(0, 0, 0), Vec3<double>(1, 1, 0));
                    check("mirrored");
                    break;
                default:
                    if (set.pols.Count() > 3) {
                        set.SetPolNull(Ints({f}));
                        // The nulled face must be squeezed out before the check, which accepts no
                        // null faces. The return value says that something was removed.
                        EXPECT_TRUE(set.ShrinkPolNull());
                        check("face removed");
                    }
            }
        }
        // Each removal was already followed by a shrink, so nothing is left to squeeze out.
        EXPECT_FALSE(set.ShrinkPolNull());
    }
}

}  // namespace UVMapsTest
