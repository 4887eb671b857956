/*
 * Builds bounding trees over random boxes and checks their box and segment queries against a plain
 * scan of the same items. RandomItems fills a container, the tree is built over it once, and
 * Sorted and Leaves turn tree output into index lists that can be compared with the scan's. Those
 * indices are positions in the container, so null entries have to keep their place. The generators
 * start from fixed seeds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "foundation/BBtree.h"
#include "foundation/Container.h"
#include "foundation/DynamicArray.h"

namespace BBtreeVolumesTreeTest {

namespace {

using V3 = Vec3<double>;

// A polygon as the tree sees it: its box.
struct Item {
    Box3<double> box;
    Item(const V3& a, const V3& b) : box(a, b) {}
};

std::vector<int> Sorted(const DynamicArray<int>& a) {
    std::vector<int> v(a.begin(), a.end());
    std::sort(v.begin(), v.end());
    return v;
}

// Depth first. A node with a negative index adds nothing itself, but its children are still
// visited.
void Leaves(const BBtree3d& n, std::vector<int>& out) {
    if (n.index >= 0)
        out.push_back(n.index);
    for (int k = 0; k < n.children.Count(); ++k)
        Leaves(*n.children[k], out);
}

void RandomItems(Container<Item>& items, std::mt19937& g, int n, bool holes) {
    std::uniform_real_distribution<double> u(-10, 10), s(0, 2);
    // Every third item has no x extent and every fifth no z extent, so items 0, 15 and 30 extend
    // along y only.
    for (int i = 0; i < n; ++i) {
        const V3 a(u(g), u(g), u(g));
        // Flat and thin items too, as faces are.
        const V3 d(s(g) * (i % 3 == 0 ? 0 : 1), s(g), s(g) * (i % 5 == 0 ? 0 : 1));
        items.Add(new Item(a, a + d), n);
    }
    // A null at n / 2 (index 20 of 40) is a slot the tree must skip, so the scans test each
    // pointer before reading its box.
    if (holes && n > 2)
        SetNullInCont(items.items, items.count, n / 2);
}

}  // namespace

TEST(BBtreeVolumesTree, RootCoversEveryItemOnceAndABuiltTreeStays) {
    std::mt19937 g(5);
    Container<Item> items;
    RandomItems(items, g, 40, true);
    BBtree3d t;
    t.AllocVolumesBBtree(items);
    Box3<double> want;
    want.SetInverted();
    for (int i = 0; i < items.Count(); ++i)
        if (items[i])
            want.AddBoxFast(items[i]->box);
    // Exact comparison holds because a union only picks existing coordinates.
    EXPECT_EQ(t.box.min, want.min);
    EXPECT_EQ(t.box.max, want.max);
    EXPECT_EQ(t.bubble.cent, want.Center());
    std::vector<int> leaves;
    Leaves(t, leaves);
    std::sort(leaves.begin(), leaves.end());
    std::vector<int> all;
    for (int i = 0; i < items.Count(); ++i)
        if (items[i])
            all.push_back(i);
    // A leaf visited twice, a missing item or the index of the null entry would each make the
    // lists differ.
    EXPECT_EQ(leaves, all);

    // Built: a second call over other items changes nothing.
    Container<Item> other;
    RandomItems(other, g, 5, false);
    const int kids = t.children.Count();
    t.AllocVolumesBBtree(other);
    EXPECT_EQ(t.children.Count(), kids);
    EXPECT_EQ(t.box.min, want.min);

    // Nothing to build over: the tree stays new.
    Container<Item> none;
    BBtree3d e;
    e.AllocVolumesBBtree(none);
    EXPECT_EQ(e.index, -1);
    EXPECT_EQ(e.children.Count(), 0);
    DynamicArray<int> out;
    e.CalcOverlapedAbscissa(out, V3(0, 0, 0), V3(1, 1, 1), 1e9);
    e.CalcBoxOverlap(out, want, 1e9);
    EXPECT_EQ(out.Count(), 0);
}

TEST(BBtreeVolumesTree, BoxAndSegmentQueriesMatchTheScanOverEveryItem) {
    std::mt19937 g(20261217);
    std::uniform_real_distribution<double> u(-12, 12), w(0, 3);
    for (int scene = 0; scene < 60; ++scene) {
        Container<Item> items;
        // Scenes hold 1 to 178 items; the first one with a null is scene 1, with 4 items and the
        // null at index 2.
        RandomItems(items, g, 1 + scene * 3, scene % 4 == 1);
        BBtree3d t;
        t.AllocVolumesBBtree(items);
        for (int q = 0; q < 20; ++q) {
            const double tol = q % 4 == 0 ? 0.0 : w(g) * 0.5;
            // Boxes: overlap of both grown by tol.
            const V3 p(u(g), u(g), u(g));
            const Box3<double> qb(p, p + V3(w(g), w(g), q % 3 == 0 ? 0 : w(g)));
            std::vector<int> want;
            for (int i = 0; i < items.Count(); ++i) {
                if (!items[i])
                    continue;
                // A gap equal to tol still counts as overlap: with an item ending at 1, a query
                // starting at 1.5 and tol 0.5, 1.5 - 0.5 > 1 is false.
                bool apart = false;
                for (int a = 0; a < 3; ++a)
                    apart = apart || items[i]->box.min[a] - tol > qb.max[a] ||
                            qb.min[a] - tol > items[i]->box.max[a];
                if (!apart)
                    want.push_back(i);
            }
            DynamicArray<int> out;
            out.Add(-5, 4);  // earlier output stays
            t.CalcBoxOverlap(out, qb, tol);
            ASSERT_GE(out.Count(), 1);
            EXPECT_EQ(out[0], -5);
            out.Delete(0);
            EXPECT_EQ(Sorted(out), want) << "box, scene " << scene;

            // Segments: the leaf sphere within tol of the segment.
            const V3 a(u(g), u(g), u(g));
            // Every fifth segment is a single point.
            const V3 b = q % 5 == 0 ? a : V3(u(g), u(g), u(g));
            want.clear();
            for (int i = 0; i < items.Count(); ++i) {
                if (!items[i])
                    continue;
                Bubble3<double> s;
                s.SetBoxPersp(items[i]->box);
                if (s.cent.DistEdg(a, b) <= s.rad + tol)
                    want.push_back(i);
            }
            // Drops the box hits, as the query appends to what is there.
            out.Reset();
            t.CalcOverlapedAbscissa(out, a, b, tol);
            EXPECT_EQ(Sorted(out), want) << "segment, scene " << scene;
        }
    }
}

}  // namespace BBtreeVolumesTreeTest
