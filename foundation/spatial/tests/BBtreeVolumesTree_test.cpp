/*
 * Checks the tree that AllocVolumesBBtree builds over a list of items, and its box and segment
 * queries, against plain scans and a plain recursive walk. A leaf's number is the item's position
 * in its container, so a null slot uses up a number without giving a leaf. Answers are sorted
 * first where just the set of hits counts, and compared as they come where the order of hits is
 * part of what callers rely on. The random engines start from fixed seeds and are passed along by
 * reference, so adding or moving a draw changes the scenes that follow it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "foundation/spatial/BBtree.h"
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

// Hits come in tree order while the scans run by index, so a sorted copy is compared. Duplicates
// survive the sort and still make a test fail.
std::vector<int> Sorted(const DynamicArray<int>& a) {
    std::vector<int> v(a.begin(), a.end());
    std::sort(v.begin(), v.end());
    return v;
}

// An index of 0 or more marks a leaf. The walk goes on into the children whatever the index is, so
// a leaf with children would show up as extra numbers.
void Leaves(const BBtree3d& n, std::vector<int>& out) {
    if (n.index >= 0)
        out.push_back(n.index);
    for (int k = 0; k < n.children.Count(); ++k)
        Leaves(*n.children[k], out);
}

// With holes, the slot n / 2 is emptied after the filling, so the items behind it keep their
// numbers: 40 items with a hole give 39 leaves and no leaf 20. Lists of one or two items get no
// hole.
void RandomItems(Container<Item>& items, std::mt19937& g, int n, bool holes) {
    std::uniform_real_distribution<double> u(-10, 10), s(0, 2);
    for (int i = 0; i < n; ++i) {
        const V3 a(u(g), u(g), u(g));
        // Flat and thin items too, as faces are.
        const V3 d(s(g) * (i % 3 == 0 ? 0 : 1), s(g), s(g) * (i % 5 == 0 ? 0 : 1));
        items.Add(new Item(a, a + d), n);
    }
    if (holes && n > 2)
        SetNullInCont(items.items, items.count, n / 2);
}

}  // namespace

// The wanted box and centre are compared with ==, without a tolerance. That works because growing
// a box only picks minima and maxima and rounds nothing.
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
    EXPECT_EQ(t.box.min, want.min);
    EXPECT_EQ(t.box.max, want.max);
    EXPECT_EQ(t.bubble.cent, want.Center());
    std::vector<int> leaves;
    Leaves(t, leaves);
    // Sorted leaves must equal the ascending list of filled slots, which catches a missing item as
    // well as one that was put into two branches.
    std::sort(leaves.begin(), leaves.end());
    std::vector<int> all;
    for (int i = 0; i < items.Count(); ++i)
        if (items[i])
            all.push_back(i);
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
    // A tolerance of 1e9 rules out a miss by distance, so empty output here shows that a node with
    // neither index nor children adds nothing itself.
    e.CalcOverlapedAbscissa(out, V3(0, 0, 0), V3(1, 1, 1), 1e9);
    e.CalcBoxOverlap(out, want, 1e9);
    EXPECT_EQ(out.Count(), 0);
}

// The scenes grow from 1 to 178 items, and each gets 20 queries. Scene 1, with 4 items, is the
// first one with an empty slot.
TEST(BBtreeVolumesTree, BoxAndSegmentQueriesMatchTheScanOverEveryItem) {
    std::mt19937 g(20261217);
    std::uniform_real_distribution<double> u(-12, 12), w(0, 3);
    for (int scene = 0; scene < 60; ++scene) {
        Container<Item> items;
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
                // The tolerance counts once for a pair, not once for each box. For an item [4, 5]
                // and a query [1, 3] the gap is 1: with tol 1 the test 4 - 1 > 3 is false and they
                // meet, with tol 0.9 they are apart.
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
            // Stops the test here if the output is empty, since out[0] is read next.
            ASSERT_GE(out.Count(), 1);
            EXPECT_EQ(out[0], -5);
            out.Delete(0);
            EXPECT_EQ(Sorted(out), want) << "box, scene " << scene;

            // Segments: the leaf sphere within tol of the segment.
            const V3 a(u(g), u(g), u(g));
            // In every fifth query both ends coincide and the segment is a single point.
            const V3 b = q % 5 == 0 ? a : V3(u(g), u(g), u(g));
            want.clear();
            for (int i = 0; i < items.Count(); ++i) {
                if (!items[i])
                    continue;
                // The sphere passes through the corners of the box and so reaches beyond its
                // faces: for a unit cube the radius is 0.866, and a segment passing 0.3 outside a
                // face, 0.8 from the centre, still hits at tol 0.
                Bubble3<double> s;
                s.SetBoxPersp(items[i]->box);
                if (s.cent.DistEdg(a, b) <= s.rad + tol)
                    want.push_back(i);
            }
            out.Reset();
            t.CalcOverlapedAbscissa(out, a, b, tol);
            EXPECT_EQ(Sorted(out), want) << "segment, scene " << scene;
        }
    }
}

namespace {

// The box walk one node at a time, children in order: the order every
// caller of the box query sees.
void PlainBoxWalk(const BBtree3d& n, const Box3<double>& q, double tol, std::vector<int>& out) {
    // The tests ask whether the boxes are apart, so a NaN makes its comparison false and lets the
    // node through. Asked the other way round, as "do they meet", the same NaN would drop the node
    // and all below it.
    for (int a = 0; a < 3; ++a)
        if (n.box.min[a] - tol > q.max[a] || q.min[a] - tol > n.box.max[a])
            return;
    if (n.index >= 0)
        out.push_back(n.index);
    for (int k = 0; k < n.children.Count(); ++k)
        PlainBoxWalk(*n.children[k], q, tol, out);
}

// Faces of a closed surface (most straddle some node's middle band), with
// touching, repeated, nested, zero-size and NaN boxes, at a scale from tiny
// to huge.
void SurfaceItems(Container<Item>& items, std::mt19937& g, int n, double scale) {
    std::uniform_real_distribution<double> u(-1, 1), s(0, 0.05);
    const double nan = std::nan("");
    for (int i = 0; i < n; ++i) {
        V3 p(u(g), u(g), u(g));
        const double l = p.Length();
        // Puts the point on the unit sphere. A zero vector has no direction and dividing by its
        // length would give NaN, so it becomes (1, 0, 0).
        p = l > 0 ? p * (1 / l) : V3(1, 0, 0);
        V3 d(s(g), s(g), s(g));
        switch (i % 11) {
            case 0:  // a point
                d = V3(0, 0, 0);
                break;
            case 1:  // a repeat of the one before
                if (i > 0) {
                    // The earlier box is already scaled, so its copy goes in directly and the
                    // scaled Add below is skipped, and the NaN marks with it.
                    items.Add(new Item(items[i - 1]->box.min, items[i - 1]->box.max), n);
                    continue;
                }
                break;
            case 2:  // touching the one before
                if (i > 0)
                    p = items[i - 1]->box.max;
                break;
            case 3:  // inside the one before
                if (i > 0) {
                    const auto& b = items[i - 1]->box;
                    // Runs from the centre over a quarter of the size: a box [0, 4] gets [2, 3]
                    // inside it.
                    items.Add(new Item(b.Center(), b.Center() + (b.max - b.min) * 0.25), n);
                    continue;
                }
                break;
            case 4:  // flat
                d.z = 0;
                break;
            default:
                break;
        }
        items.Add(new Item(p * scale, (p + d) * scale), n);
        // Written into the stored box after the Add, so just this one coordinate is NaN. Item 13
        // is the first, and item 14, which is made inside it (14 % 11 = 3), takes the NaN over
        // through the centre.
        if (i % 97 == 13)
            items[i]->box.max.y = nan;
        if (i % 89 == 7)
            items[i]->box.min.x = nan;
    }
}

int IndexedNodes(const BBtree3d& n) {
    int c = n.leafIndex ? 1 : 0;
    for (int k = 0; k < n.children.Count(); ++k)
        c += IndexedNodes(*n.children[k]);
    return c;
}

}  // namespace

// Compares the hits unsorted with PlainBoxWalk, so a shortcut through a node's index has to keep
// the order of the plain walk. The scenes hold 50 to 890 items.
TEST(BBtreeVolumesTree, BoxQueryKeepsThePlainWalksHitsAndOrder) {
    std::mt19937 g(60);
    // At 1e300 the square of a length overflows and at 1e-300 it falls to zero, so a query that
    // worked through squared lengths would give other hits there.
    const double scales[] = {1, 1e-9, 1e9, 1e-300, 1e300};
    const double inf = HUGE_VAL;
    for (int scene = 0; scene < 15; ++scene) {
        const double scale = scales[scene % 5];
        Container<Item> items;
        SurfaceItems(items, g, 50 + scene * 60, scale);
        BBtree3d t;
        t.AllocVolumesBBtree(items);
        // The scenes with 50 and 110 items may do without an indexed node; from 170 items on there
        // has to be one.
        if (scene >= 2) {
            ASSERT_GT(IndexedNodes(t), 0) << "scene " << scene;  // the index is what is tested
        }
        std::uniform_real_distribution<double> u(-1.2, 1.2), w(0, 0.3);
        for (int q = 0; q < 40; ++q) {
            // A negative tolerance asks for real overlap. With finite boxes, inf lets everything
            // through and -inf nothing, while NaN makes each comparison false and so lets
            // everything through as well.
            const double tols[] = {0, 1e-3 * scale, w(g) * scale, -0.01 * scale, inf, -inf, std::nan("")};
            const double tol = tols[q % 7];
            V3 p(u(g), u(g), u(g));
            Box3<double> qb(p * scale, (p + V3(w(g), w(g), q % 3 == 0 ? 0 : w(g))) * scale);
            if (q % 13 == 5)
                qb = items[q % items.Count()]->box;  // an item itself
            // A NaN here switches off the test against max.z, which leaves the query box without
            // an upper end in z; min.z still cuts.
            if (q % 17 == 3)
                qb.max.z = std::nan("");
            std::vector<int> want;
            PlainBoxWalk(t, qb, tol, want);
            DynamicArray<int> out;
            t.CalcBoxOverlap(out, qb, tol);
            EXPECT_EQ(std::vector<int>(out.begin(), out.end()), want) << "scene " << scene << ", query " << q;

            // Every item the scan over all of them finds, when the root box
            // holds them (no NaN in the items' boxes) and the tolerance is finite.
            if (!std::isfinite(tol))
                continue;
            std::vector<int> scan;
            for (int i = 0; i < items.Count(); ++i) {
                bool apart = false;
                for (int a = 0; a < 3; ++a)
                    apart = apart || items[i]->box.min[a] - tol > qb.max[a] ||
                            qb.min[a] - tol > items[i]->box.max[a];
                if (!apart)
                    scan.push_back(i);
            }
            const std::vector<int> got = Sorted(out);
            // Runs from the hits to the scan: what the tree gives must also pass the plain test.
            // The scan was filled by rising index, as binary_search needs.
            for (int i : got)
                EXPECT_TRUE(std::binary_search(scan.begin(), scan.end(), i)) << "scene " << scene;
        }
    }
}

}  // namespace BBtreeVolumesTreeTest

namespace BBtreeVolumesTreeTest {

// Many queries by one walk: each query's hits, in order, as its own walk
// gives them, over surfaces with indexed nodes from tiny to huge, with
// touching, repeated, zero-size and NaN query boxes and every kind of
// tolerance; earlier output stays.
TEST(BBtreeVolumesTree, ManyBoxQueriesKeepEachOnesHitsAndOrder) {
    std::mt19937 g(77);
    const double scales[] = {1, 1e-9, 1e9, 1e-300, 1e300};
    for (int scene = 0; scene < 15; ++scene) {
        const double scale = scales[scene % 5];
        Container<Item> items;
        SurfaceItems(items, g, 50 + scene * 60, scale);
        BBtree3d t;
        t.AllocVolumesBBtree(items);
        std::uniform_real_distribution<double> u(-1.2, 1.2), w(0, 0.3);
        std::vector<Box3<double>> qs;
        for (int q = 0; q < 60; ++q) {
            const V3 p(u(g), u(g), u(g));
            const double wx = w(g), wy = w(g), wz = q % 3 == 0 ? 0 : w(g);
            Box3<double> qb(p * scale, (p + V3(wx, wy, wz)) * scale);
            if (q % 13 == 5)
                qb = items[q % items.Count()]->box;  // an item itself
            if (q % 11 == 4) {
                // The query starts at the item's far corner, so the two share that point.
                const Box3<double>& b = items[(q * 7) % items.Count()]->box;
                qb = Box3<double>(b.max, b.max + V3(wx, wy, wz) * scale);  // touching one
            }
            if (q % 17 == 3)
                qb.max.z = std::nan("");
            qs.push_back(qb);
        }
        const double tols[] = {0,        1e-3 * scale, w(g) * scale, -0.01 * scale,
                               HUGE_VAL, -HUGE_VAL,    std::nan("")};
        for (const double tol : tols) {
            // Some of the queries, in a random order.
            std::vector<int> ids;
            // Leaves out 12 of the 60 queries. They are still checked below, with an empty list as
            // the wanted answer.
            for (int q = 0; q < int(qs.size()); ++q)
                if (q % 5 != 2)
                    ids.push_back(q);
            std::shuffle(ids.begin(), ids.end(), g);
            // Stands for earlier output. No query has the number -1, so the pair is never taken
            // for a hit of one.
            std::vector<std::pair<int, int>> all{{-1, -5}};
            // The lambda's return type is written out because it would otherwise return a copy of
            // the box, not a reference to it.
            t.CalcBoxOverlapEach(
                all, ids, [&](int q) -> const Box3<double>& { return qs[size_t(q)]; }, tol);
            ASSERT_FALSE(all.empty());
            EXPECT_EQ(all[0], (std::pair<int, int>{-1, -5}));
            // Starts at 1 for the pair put in beforehand. The sum then equals all.size() only if
            // no hit carries a query number outside the list.
            size_t total = 1;
            for (int q = 0; q < int(qs.size()); ++q) {
                std::vector<int> got;
                for (const auto& h : all)
                    if (h.first == q)
                        got.push_back(h.second);
                DynamicArray<int> want;
                if (q % 5 != 2)
                    t.CalcBoxOverlap(want, qs[size_t(q)], tol);
                EXPECT_EQ(got, std::vector<int>(want.begin(), want.end()))
                    << "scene " << scene << ", query " << q << ", tol " << tol;
                total += got.size();
            }
            EXPECT_EQ(total, all.size()) << "scene " << scene;
        }
    }
    // No queries, and an empty tree, give nothing.
    Container<Item> none;
    BBtree3d empty;
    empty.AllocVolumesBBtree(none);
    std::vector<std::pair<int, int>> out;
    const Box3<double> qb(V3(0, 0, 0), V3(1, 1, 1));
    empty.CalcBoxOverlapEach(
        out, {0}, [&](int) -> const Box3<double>& { return qb; }, 1);
    empty.CalcBoxOverlapEach(
        out, {}, [&](int) -> const Box3<double>& { return qb; }, 1);
    EXPECT_TRUE(out.empty());
}

}  // namespace BBtreeVolumesTreeTest
