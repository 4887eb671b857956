// Polygon sets: faces added over the point table, and nulling faces with
// their UV lists in every map while every other face keeps its index.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "geometry/mesh/tests/MeshTestUtil.h"
#include "geometry/polys/Polys.h"

namespace PolysTest {

using meshtest::Ints;
using meshtest::NoElems;

namespace {

// Six squares side by side over shared points, and two UV maps: "A" with a
// list per face, "B" with lists for the even faces only (odd ones empty).
struct Fixture {
    NoElems elems;
    Polys set{elems};

    Fixture() {
        for (int i = 0; i <= 6; ++i) {
            set.pnts.AddPoint(Vec3<double>(i, 0, 0), 16);
            set.pnts.AddPoint(Vec3<double>(i, 1, 0), 16);
        }
        for (int f = 0; f < 6; ++f)
            EXPECT_TRUE(set.AddPol(Ints({2 * f, 2 * f + 2, 2 * f + 3, 2 * f + 1}), 8));
        for (const char* name : {"A", "B"}) {
            auto* map = new Polys::Map(name);
            for (int f = 0; f < 6; ++f) {
                auto* list = new DynamicArray<int>();
                if (name[0] == 'A' || f % 2 == 0)
                    for (int k = 0; k < 4; ++k)
                        list->Add(10 * f + k, 4);
                map->pols.Add(list, 8);
            }
            set.uvMaps.Add(map, 2);
        }
    }
    // Face f's first corner, or -1 for an empty slot.
    int FirstCorner(int f) const { return set.pols[f] ? set.pols[f]->corners[0] : -1; }
    // The first UV index of face f in map m, -2 for an empty slot, -3 for an
    // empty list.
    int FirstUv(int m, int f) const {
        const DynamicArray<int>* l = set.uvMaps[m]->pols[f];
        return !l ? -2 : (l->Count() == 0 ? -3 : (*l)[0]);
    }
};

TEST(Polys, AddPolBuildsFacesOverTheTable) {
    NoElems elems;
    Polys set(elems);
    set.pnts.AddPoint(Vec3<double>(0, 0, 0), 4);
    set.pnts.AddPoint(Vec3<double>(2, 0, 1), 4);
    set.pnts.AddPoint(Vec3<double>(2, 3, 0), 4);
    EXPECT_FALSE(set.AddPol(Ints({0}), 4));
    EXPECT_FALSE(set.AddPol(Ints({}), 4));
    EXPECT_FALSE(set.AddPol(nullptr, 3, 4));
    EXPECT_EQ(set.pols.Count(), 0);

    // A repeated neighbour is stored once; the box spans the corners.
    ASSERT_TRUE(set.AddPol(Ints({0, 1, 1, 2}), 4));
    const Pol& p = *set.pols[0];
    EXPECT_EQ(p.points, &set.pnts);
    ASSERT_EQ(p.Count(), 3);
    EXPECT_EQ(p.corners[2], 2);
    EXPECT_EQ(p.elem, -1);
    EXPECT_EQ(p.sketch, -1);
    EXPECT_EQ(p.mat, -1);
    EXPECT_TRUE(p.box.set);
    EXPECT_EQ(p.box.min, Vec3<double>(0, 0, 0));
    EXPECT_EQ(p.box.max, Vec3<double>(2, 3, 1));

    // Indices outside the table give no box corner.
    const int far[] = {1, 2, 99};
    ASSERT_TRUE(set.AddPol(far, 3, 4));
    EXPECT_EQ(set.pols[1]->box.min, Vec3<double>(2, 0, 0));
    EXPECT_EQ(set.pols[1]->box.max, Vec3<double>(2, 3, 1));
}

TEST(Polys, AllocPolRefusesShortListsAndResetsAttributes) {
    Points<double> table;
    for (int i = 0; i < 4; ++i)
        table.AddPoint(Vec3<double>(i, i, 0), 4);
    Pol p(table, Ints({0, 1, 2}));
    p.SetElemSketchMat(3, 4, 5, 6);
    const int one[] = {3};
    EXPECT_FALSE(p.AllocPol(one, 1));
    EXPECT_EQ(p.Count(), 3);
    EXPECT_EQ(p.elem, 3);
    const int two[] = {3, 0};
    EXPECT_TRUE(p.AllocPol(two, 2));
    EXPECT_EQ(p.Count(), 2);
    EXPECT_EQ(p.elem, -1);
    EXPECT_EQ(p.fourth, -1);

    Pol q(table, p);
    EXPECT_EQ(q.corners[1], 0);
    Pol r(table, Ints({1}));
    EXPECT_EQ(r.Count(), 0);
    r.SetElemSketchMat(q);
    EXPECT_EQ(r.sketch, -1);
}

TEST(Polys, SetPolNullEmptiesTheListedSlotsOnly) {
    struct Case {
        const char* what;
        std::vector<int> indices;
        std::vector<int> nulled;
    };
    const Case cases[] = {
        {"nothing listed", {}, {}},
        {"one face", {2}, {2}},
        {"several, any order", {5, 0, 3}, {0, 3, 5}},
        {"listed twice", {1, 1}, {1}},
        {"outside every container", {-1, 6, 1000}, {}},
        {"mixed", {4, 77}, {4}},
    };
    for (const Case& c : cases) {
        Fixture f;
        DynamicArray<int> idx;
        for (int i : c.indices)
            idx.Add(i, 4);
        f.set.SetPolNull(idx);
        ASSERT_EQ(f.set.pols.Count(), 6) << c.what;
        for (int m = 0; m < 2; ++m)
            ASSERT_EQ(f.set.uvMaps[m]->pols.Count(), 6) << c.what;
        for (int face = 0; face < 6; ++face) {
            const bool gone = std::find(c.nulled.begin(), c.nulled.end(), face) != c.nulled.end();
            EXPECT_EQ(f.FirstCorner(face), gone ? -1 : 2 * face) << c.what << " " << face;
            EXPECT_EQ(f.FirstUv(0, face), gone ? -2 : 10 * face) << c.what;
            EXPECT_EQ(f.FirstUv(1, face), gone ? -2 : (face % 2 ? -3 : 10 * face)) << c.what;
        }
    }
}

TEST(Polys, SetPolNullTwiceAndShortMaps) {
    Fixture f;
    f.set.SetPolNull(Ints({2}));
    // A slot already empty stays empty.
    f.set.SetPolNull(Ints({2, 3}));
    EXPECT_EQ(f.FirstCorner(2), -1);
    EXPECT_EQ(f.FirstCorner(3), -1);
    EXPECT_EQ(f.FirstUv(0, 3), -2);

    // A map with fewer list slots than faces, and an empty map slot.
    auto* shortMap = new Polys::Map("C");
    shortMap->pols.Add(new DynamicArray<int>(), 2);
    f.set.uvMaps.Add(shortMap, 4);
    f.set.uvMaps.Add(nullptr, 4);
    f.set.SetPolNull(Ints({0, 4}));
    EXPECT_EQ(shortMap->pols.Count(), 1);
    EXPECT_EQ(shortMap->pols[0], nullptr);
    EXPECT_EQ(f.FirstCorner(4), -1);
    EXPECT_EQ(f.FirstUv(1, 4), -2);
    EXPECT_EQ(f.FirstCorner(5), 10);

    // The set finds its maps by name; Reset drops everything.
    EXPECT_EQ(f.set.uvMaps.FindMap("B"), 1);
    f.set.Reset();
    EXPECT_EQ(f.set.pols.Count(), 0);
    EXPECT_EQ(f.set.uvMaps.Count(), 0);
    EXPECT_EQ(f.set.pnts.Count(), 0);
}

}  // namespace

}  // namespace PolysTest
