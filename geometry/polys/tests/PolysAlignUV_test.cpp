// Aligning faces of a polygon set: one face to a normal (rotated past
// straight first corners, flipped past 90 degrees, left alone without any
// normal), and the orientation of listed faces spread over their edge
// neighbours on random grids, UV lists and incidence records following.

#include <gtest/gtest.h>

#include <random>

#include "geometry/mesh/tests/MeshTestUtil.h"
#include "geometry/polys/Polys.h"
#include "geometry/polys/tests/PolysUVTestUtil.h"

namespace PolysAlignUVTest {

using meshtest::Ints;
using meshtest::Vec;
using polysuvtest::CheckLists;
using polysuvtest::CheckTopo;
using polysuvtest::GridSet;
using polysuvtest::Normal;
using polysuvtest::TagMap;
using V3 = Vec3<double>;

// Aligns face 1 of a two-face set, once without and once with the incidence table, and compares
// the corner order as well as the result, since a rotation alone leaves the normal unchanged.
TEST(PolysAlignUV, OneFaceToANormal) {
    struct Case {
        const char* name;
        std::vector<int> corners;  // over the 3 x 1 grid's points
        V3 normal;
        bool result;
        // Exact order afterwards. In {1, 2, 6, 4, 0} the first corner lies straight between 0 and
        // 2, so the last corner moves to the front: {0, 1, 2, 6, 4}. A flip then keeps the 0 and
        // reverses the rest: {0, 4, 6, 2, 1}.
        std::vector<int> expect;
    };
    // Grid points: 0 1 2 3 on y = 0, 4 5 6 7 on y = 1.
    const Case cases[] = {
        {"agrees: unchanged", {0, 1, 5, 4}, V3(0, 0, 1), true, {0, 1, 5, 4}},
        {"opposite: flipped", {0, 1, 5, 4}, V3(0, 0, -1), true, {0, 4, 5, 1}},
        {"89 degrees: kept", {0, 1, 5, 4}, V3(1, 0, 0.02), true, {0, 1, 5, 4}},
        {"straight first corner: rotated", {1, 2, 6, 4, 0}, V3(0, 0, 1), true, {0, 1, 2, 6, 4}},
        {"rotated and flipped", {1, 2, 6, 4, 0}, V3(0, 0, -1), true, {0, 4, 6, 2, 1}},
        {"no normal anywhere", {0, 1, 2, 3}, V3(0, 0, 1), false, {0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool built : {false, true}) {
            GridSet g(3, 1);
            g.set.AddPol(Ints({4, 5, 1}), 4);  // a neighbour for the table
            g.set.AddPol(c.corners.data(), int(c.corners.size()), 4);
            TagMap(g.set);
            if (built)
                g.set.polTopo.AllocPntPolI();
            // Gives the face 2-D data beforehand, so that the check below can tell whether a
            // changed corner order drops it.
            g.set.pols[1]->Alloc2d();
            EXPECT_EQ(g.set.AlignPolygonUV(1, c.normal), c.result);
            EXPECT_EQ(Vec(g.set.pols[1]->corners), c.expect);
            CheckLists(g.set, true);
            CheckTopo(g.set);
            if (Vec(g.set.pols[1]->corners) != c.corners) {
                EXPECT_FALSE(g.set.pols[1]->Is2D());
            }
        }
    }
    // No face has been added to this set, so index 0 is as missing as -1.
    GridSet g(1, 1);
    EXPECT_FALSE(g.set.AlignPolygonUV(0, V3(0, 0, 1)));
    EXPECT_FALSE(g.set.AlignPolygonUV(-1, V3(0, 0, 1)));
}

// The fixed seed repeats the same 30 grids on each run. Cells of a full grid are all joined
// through edges, so one reference face must reach every other.
TEST(PolysAlignUV, SpreadsOrientationOverRandomGrids) {
    std::mt19937 rng(7);
    for (int trial = 0; trial < 30; ++trial) {
        const int k = 1 + int(rng() % 6), m = 1 + int(rng() % 5);
        GridSet g(k, m);
        g.AddAllCells();
        // Random faces turned over and rotated, face 0 as the reference.
        for (int f = 0; f < g.set.pols.Count(); ++f) {
            Pol& p = *g.set.pols[f];
            // Face 0 is never turned over, only rotated, which keeps its normal.
            if (f > 0 && rng() % 2)
                p.FlipPol();
            ArrayShiftFnc(p.corners, p.Count(), int(rng() % 4));
        }
        // The tags come after the shuffle, so they belong to the corner order that the alignment
        // starts from.
        TagMap(g.set);
        const V3 ref = Normal(g.set, 0);
        // Even trials start without the table, yet it must be built after the alignment in both
        // cases.
        if (trial % 2)
            g.set.polTopo.AllocPntPolI();
        g.set.AlignPolysUV(Ints({0}));
        for (int f = 0; f < g.set.pols.Count(); ++f)
            EXPECT_NEAR(Normal(g.set, f).Dot(ref), 1.0, 1e-9) << "face " << f;
        CheckLists(g.set, true);
        ASSERT_TRUE(g.set.polTopo.IsBuilt());
        CheckTopo(g.set);
    }
}

// Flips one face, then listed faces, then the whole set, checking corners and UV lists after each.
TEST(PolysAlignUV, FlipsCarryListsAndIncidence) {
    for (bool built : {false, true}) {
        GridSet g(2, 1);
        g.AddAllCells();
        TagMap(g.set);
        if (built)
            g.set.polTopo.AllocPntPolI();
        const std::vector<int> uv0 = Vec(*g.set.uvMaps[0]->List(0));
        g.set.FlipPolygonUV(0);
        EXPECT_EQ(Vec(g.set.pols[0]->corners), std::vector<int>({0, 3, 4, 1}));
        // The list must move as the corners do: positions 1 and 3 swap, 0 and 2 stay.
        EXPECT_EQ(Vec(*g.set.uvMaps[0]->List(0)), std::vector<int>({uv0[0], uv0[3], uv0[2], uv0[1]}));
        CheckTopo(g.set);
        // The set has two faces, so 7 names none and must do no harm. Both faces are now flipped.
        g.set.FlipPolysUV(Ints({1, 7}));
        CheckLists(g.set, true);
        CheckTopo(g.set);
        // Without a list every face turns, which brings face 0 back to its first order. The table
        // is gone afterwards, even if it was built before.
        g.set.FlipPolysUV();
        EXPECT_EQ(Vec(g.set.pols[0]->corners), std::vector<int>({0, 1, 4, 3}));
        EXPECT_FALSE(g.set.polTopo.IsBuilt());
        CheckLists(g.set, true);
    }
}

// Only the outer cells of a row of three are added, so the two faces have no point in common and
// the reference cannot reach the flipped one.
TEST(PolysAlignUV, SpreadStaysWithinConnectedFaces) {
    GridSet g(3, 1);
    g.AddCell(0, 0);
    g.AddCell(2, 0);
    g.set.pols[1]->FlipPol();
    TagMap(g.set);
    g.set.AlignPolysUV(Ints({0}));
    EXPECT_LT(Normal(g.set, 1).z, 0);  // not joined by an edge: left
    // An empty list and indices of no face give no reference to start from; the lists must still
    // match the corners.
    g.set.AlignPolysUV(Ints({}));
    g.set.AlignPolysUV(Ints({5, -1}));
    CheckLists(g.set, true);
}

}  // namespace PolysAlignUVTest
