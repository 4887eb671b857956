/*
 * Checks BBtree3d, built over quad grids and over item lists, by comparing its nodes and answers
 * with plain reference code written out here. The builders are tested first, mostly through Walk,
 * which gathers the leaves and tests the rules the nodes keep. The queries follow on small
 * hand-made cases, and at the end on random scenes, where scans over the leaves give the wanted
 * set and recursions without pruning give the wanted order. The scans take their spheres from the
 * item boxes and not from the tree, so a wrong node cannot spoil both sides of a comparison. A
 * leaf's number is row + column * rows for a grid and the list position for a list.
 */
#include "foundation/spatial/BBtree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <new>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "foundation/Container.h"
#include "foundation/DynamicArray.h"
#include "foundation/ObjectArray.h"

namespace BBtreeTest {

namespace {

using V3 = Vec3<double>;
using Tree = BBtree3d;

// A quad cell or a polygon: all the tree reads of an item is its box.
struct Item {
    Box3<double> box;
    Item() = default;
    Item(const V3& a, const V3& b) : box(a, b) {}
};

// A grid of quad cells; cells are made in place, as the value grid leaves
// its memory raw.
struct QuadGrid {
    DynamicGrid<Item> g;
    // Calls make row by row with the column running fastest. Callers that draw random numbers in
    // make depend on that order to get the same grid from the same seed.
    QuadGrid(int nu, int nv, const std::function<Item(int, int)>& make) {
        g.Alloc(nu, nv);
        for (int r = 0; r < nu; ++r)
            for (int c = 0; c < nv; ++c)
                ::new (static_cast<void*>(&g[r][c])) Item(make(r, c));
    }
    int Count() const { return g.CountU() * g.CountV(); }
    // Undoes the leaf number row + column * rows: with 5 rows, 28 is row 28 % 5 = 3 and column 28
    // / 5 = 5.
    const Box3<double>& BoxOf(int i) const { return g[i % g.CountU()][i / g.CountU()].box; }
};

// Corners as given (not sorted), so that reversed ranges can be passed.
Box2<int> Range(int r0, int c0, int r1, int c1) {
    // Both corners belong to the range: (0, 0) to (4, 0) means the five rows of column 0.
    Box2<int> b;
    b.min = Vec2<int>(r0, c0);
    b.max = Vec2<int>(r1, c1);
    b.set = true;
    return b;
}

// Root over every item of a list, as the whole-list builder makes it.
void BuildVolumes(Tree& t, const Container<Item>& items) {
    // Starts inverted and grows over the filled slots. For a list without items it reaches the
    // builder still inverted, which is why the tests do not check the node rules on such a tree.
    Box3<double> b;
    b.SetInverted();
    // The list is handed over with the call, so it has to come from new and must not be deleted or
    // used here afterwards.
    auto* idx = new DynamicArray<int>();
    for (int i = 0; i < items.Count(); ++i) {
        // The numbers of empty slots go in too; leaving them out is the builder's task.
        idx->Add(i, items.Count());
        if (items[i])
            b.AddBoxFast(items[i]->box);
    }
    t.AllocVolumesBBtreeBranch(items, b, idx);
}

// The first from entries are skipped, so output that was there before a query does not mix with
// its hits.
std::vector<int> Sorted(const DynamicArray<int>& a, int from = 0) {
    std::vector<int> v(a.begin() + from, a.end());
    std::sort(v.begin(), v.end());
    return v;
}

// Collects every leaf below a node, checking the invariants of the nodes on
// the way: boxes hold what is below, spheres come from the boxes, leaves have
// no children and inner nodes have some.
void Walk(const Tree& n, std::vector<int>& leaves, std::string& fault) {
    // Leaves are gathered depth first, so a caller that does not sort them also checks the order
    // of the children. Faults are collected as text and the walk goes on, so one run shows all
    // kinds of fault in a tree.
    if (n.index >= 0) {
        if (n.children.Count() != 0)
            fault += "leaf with children;";
        leaves.push_back(n.index);
    } else if (n.children.Count() == 0) {
        fault += "inner node without children;";
    }
    // Compared without a tolerance: the radius has to be exactly the distance from the box centre
    // to the min corner, computed the same way as here.
    const V3 c = n.box.Center();
    if (!(n.bubble.cent == c) || n.bubble.rad != c.Dist(n.box.min) || n.bubble.axis != e_PAxis_Persp)
        fault += "sphere not from box;";
    for (int k = 0; k < n.children.Count(); ++k) {
        const Tree& ch = *n.children[k];
        // Equal sides are allowed, as a child usually shares some faces with the box around it.
        for (int a = 0; a < 3; ++a)
            if (ch.box.min[a] < n.box.min[a] || ch.box.max[a] > n.box.max[a])
                fault += "child box outside;";
        Walk(ch, leaves, fault);
    }
}

// ---------------------------------------------------------------------------
// Reference scans over every item: the leaf tests, written out as stated.

struct Leaf {
    // The number in the grid or list, not the place in the vector of leaves. The two differ as
    // soon as an empty slot has been skipped.
    int index;
    Box3<double> box;
    Bubble3<double> bub;
};

// A null from boxOf means an empty slot, which is skipped but still uses up its number. The result
// is in rising index order, and ScanPairs relies on that.
template <class BoxOf>
std::vector<Leaf> Leaves(int n, const BoxOf& boxOf) {
    std::vector<Leaf> v;
    for (int i = 0; i < n; ++i) {
        const Box3<double>* b = boxOf(i);
        if (!b)
            continue;
        Leaf l{i, *b, {}};
        l.bub.SetBoxPersp(l.box);
        v.push_back(l);
    }
    return v;
}

// Boxes that just touch count as meeting, and tol counts once for a pair. With a equal to b the
// same axis is tested twice, which makes it a query on one axis.
std::vector<int> ScanBox2d(const std::vector<Leaf>& ls, const Box3<double>& q, int a, int b, double tol) {
    std::vector<int> out;
    for (const Leaf& l : ls) {
        bool apart = false;
        for (int k : {a, b})
            if (l.box.min[k] - tol > q.max[k] || q.min[k] - tol > l.box.max[k])
                apart = true;
        if (!apart)
            out.push_back(l.index);
    }
    std::sort(out.begin(), out.end());
    return out;
}

// The quarter turn is the limit of atan(a / d) as d falls to 0. It needs its own case because with
// a also 0 the division would be 0 / 0, a NaN, and a comparison with that is false.
double AtanOr90(double a, double d) {
    return d == 0 ? std::acos(0.0) : std::atan(a / d);
}

// Hits a leaf when the angle at the eye between the ray's direction and the sphere's centre is
// below the pick angle plus the sphere's own angle. With tol 0.1 and the ray's origin 1 from the
// eye the pick angle is 5.7 degrees; a sphere of radius 1 at distance 10 adds another 5.7, so it
// is hit up to about 11.4 degrees off. The ray's origin matters only for the pick angle.
std::vector<int> ScanPersp(const std::vector<Leaf>& ls, const BRay3<double>& ray, const V3& eye, double tol) {
    std::vector<int> out;
    const double pick = AtanOr90(tol, ray.o.Dist(eye));
    for (const Leaf& l : ls) {
        const V3 e = l.bub.cent - eye;
        if (pick + AtanOr90(l.bub.rad, e.Length()) > ray.d.Angle(e))
            out.push_back(l.index);
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Sorted as they come: the leaves of both lists are in index order.
std::vector<std::pair<int, int>> ScanPairs(const std::vector<Leaf>& a, const std::vector<Leaf>& b,
                                           double tol) {
    // The test is written as "not apart", so spheres that just touch are a pair: radii 1 and 2 at
    // distance 3 with tol 0 give 3 < 3, which is false. A NaN distance gives a pair too.
    std::vector<std::pair<int, int>> out;
    for (const Leaf& p : a)
        for (const Leaf& q : b)
            if (!(p.bub.rad + q.bub.rad + tol < p.bub.cent.Dist(q.bub.cent)))
                out.emplace_back(p.index, q.index);
    EXPECT_TRUE(std::is_sorted(out.begin(), out.end()));
    return out;
}

// Sorted by one 64-bit key a pair, each half with its sign bit flipped so
// that the keys sort as the pairs do: the unoptimised pair compare made
// this sort a third of the scene test.
std::vector<std::pair<int, int>> SortedPairs(const DynamicArray<Vec2<int>>& a) {
    // As unsigned numbers, -1 (0xFFFFFFFF) would sort after 0. With the sign bit flipped they
    // become 0x7FFFFFFF and 0x80000000 and sort the right way round. The second flip, after the
    // sort, restores the values.
    constexpr uint32_t kSign = 0x80000000u;
    std::vector<uint64_t> keys;
    keys.reserve(size_t(a.Count()));
    for (const Vec2<int>& p : a)
        keys.push_back(uint64_t(uint32_t(p.x) ^ kSign) << 32 | (uint32_t(p.y) ^ kSign));
    std::sort(keys.begin(), keys.end());
    std::vector<std::pair<int, int>> v;
    v.reserve(keys.size());
    for (const uint64_t k : keys)
        v.emplace_back(int(uint32_t(k >> 32) ^ kSign), int(uint32_t(k) ^ kSign));
    return v;
}

// ---------------------------------------------------------------------------

TEST(BBtree, NewNodeAndDestruction) {
    // A new node has the index -1 just as an inner node has; only the missing children tell the
    // two apart.
    Tree t;
    EXPECT_EQ(t.index, -1);
    EXPECT_FALSE(t.box.set);
    EXPECT_EQ(t.bubble.axis, e_PAxis_None);
    EXPECT_EQ(t.children.Count(), 0);

    // The 2D and float trees are only held and destroyed, children included.
    BBtree2d t2;
    t2.children.Add(new BBtree2d(), 2);
    t2.children[0]->children.Add(new BBtree2d(), 2);
    BBtree2f t2f;
    t2f.children.Add(new BBtree2f(), 2);
    BBtree3f t3f;
    t3f.children.Add(new BBtree3f(), 2);
    EXPECT_EQ(t2.index, -1);
}

// ---------------------------------------------------------------------------
// Quad-grid builder

TEST(BBtreeQuads, SingleCellIsLeafIndexedRowPlusColumnTimesRows) {
    QuadGrid q(5, 7, [](int r, int c) { return Item(V3(r, c, 0), V3(r + 1, c + 1, 0.5)); });
    // The grid is not square, so rows and columns cannot be mixed up unseen: cell (3, 5) is 3 + 5
    // * 5 = 28, while column + row * columns would give 26.
    const struct { int r, c; } cases[] = {{0, 0}, {4, 0}, {0, 6}, {3, 5}, {4, 6}};
    for (const auto& k : cases) {
        Tree t;
        const Box3<double> b = t.AllocQuadsBBtree(q.g, Range(k.r, k.c, k.r, k.c));
        EXPECT_EQ(t.index, k.r + k.c * 5) << k.r << "," << k.c;
        EXPECT_EQ(t.children.Count(), 0);
        EXPECT_TRUE(b.IsBoxEqual(q.g[k.r][k.c].box));
        EXPECT_EQ(t.bubble.cent, b.Center());
    }
}

TEST(BBtreeQuads, OneColumnSplitsOverRowsEvenWhenCentresCoincide) {
    // Every cell the same box: both measured distances are 0.
    QuadGrid q(5, 1, [](int, int) { return Item(V3(0, 0, 0), V3(1, 1, 1)); });
    // There is only one column, so the split has to go over the rows even though neither distance
    // is the longer one.
    Tree t;
    t.AllocQuadsBBtree(q.g, Range(0, 0, 4, 0));
    ASSERT_EQ(t.children.Count(), 2);
    std::vector<int> a, b;
    std::string fault;
    Walk(*t.children[0], a, fault);
    Walk(*t.children[1], b, fault);
    // Of five rows the first half gets the odd one: rows 0 to 2, then 3 and 4.
    EXPECT_EQ(a, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(b, (std::vector<int>{3, 4}));
    EXPECT_EQ(fault, "");
}

TEST(BBtreeQuads, SplitsTheLongerSideOfTheRange) {
    // Rows 10 apart, columns 1 apart: rows are split first; and the other way.
    struct Case {
        double rowStep, colStep;
        std::vector<int> first;  // leaves of the first child, in order
    };
    // In the first case the rows span 3 * 10 = 30 and the columns 1, so the rows are halved, and
    // rows 0 and 1 hold the numbers 0, 4, 1 and 5. In the second case the rows span 3 and the
    // columns 10, so the first half is column 0.
    const Case cases[] = {
        {10, 1, {0, 4, 1, 5}},  // rows 0..1 of a 4 x 2 grid (index r + 4c)
        {1, 10, {0, 1, 2, 3}},  // column 0
    };
    for (const Case& k : cases) {
        QuadGrid q(4, 2, [&](int r, int c) {
            const V3 o(r * k.rowStep, c * k.colStep, 0);
            return Item(o, o + V3(0.5, 0.5, 0.5));
        });
        Tree t;
        t.AllocQuadsBBtree(q.g, Range(0, 0, 3, 1));
        ASSERT_EQ(t.children.Count(), 2);
        std::vector<int> a;
        std::string fault;
        Walk(*t.children[0], a, fault);
        std::vector<int> want = k.first;
        // Both sides are sorted, so the test fixes which leaves fall into the first half but not
        // their order in it.
        std::sort(a.begin(), a.end());
        std::sort(want.begin(), want.end());
        EXPECT_EQ(a, want) << k.rowStep;
    }
}

TEST(BBtreeQuads, TreeCoversTheRangeOnceWithBinaryNodes) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(-1, 1);
    for (int s = 0; s < 40; ++s) {
        const int nu = 1 + int(rng() % 9), nv = 1 + int(rng() % 9);
        QuadGrid q(nu, nv, [&](int r, int c) {
            const V3 o(r + 0.3 * u(rng), c + 0.3 * u(rng), u(rng));
            return Item(o, o + V3(0.5 + u(rng) * 0.4, 0.5, std::abs(u(rng))));
        });
        const int r0 = int(rng() % nu), c0 = int(rng() % nv);
        // The far corner is drawn from r0 to nu - 1 and from c0 to nv - 1, so the range always has
        // at least one cell and stays inside the grid.
        const int r1 = r0 + int(rng() % (nu - r0)), c1 = c0 + int(rng() % (nv - c0));
        Tree t;
        const Box3<double> b = t.AllocQuadsBBtree(q.g, Range(r0, c0, r1, c1));
        EXPECT_TRUE(b.IsBoxEqual(t.box));
        std::vector<int> leaves;
        std::string fault;
        Walk(t, leaves, fault);
        EXPECT_EQ(fault, "");
        std::vector<int> want;
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c)
                want.push_back(r + c * nu);
        std::sort(leaves.begin(), leaves.end());
        std::sort(want.begin(), want.end());
        EXPECT_EQ(leaves, want);
        // Every inner node has exactly two children; the root's box is the union.
        std::function<void(const Tree&)> two = [&](const Tree& n) {
            // A cell range is always cut in two, so an inner node has two children and an array
            // with room for exactly those.
            if (n.index < 0) {
                EXPECT_EQ(n.children.Count(), 2);
                EXPECT_EQ(n.children.Capacity(), 2);
            }
            for (int k = 0; k < n.children.Count(); ++k)
                two(*n.children[k]);
        };
        two(t);
        // Starts as a box that is not set, so += has to take the first cell's box as it is and not
        // join it with the origin.
        Box3<double> u2;
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c)
                u2 += q.g[r][c].box;
        EXPECT_TRUE(u2.IsBoxEqual(t.box));
    }
}

TEST(BBtreeQuads, BadRangeOrUsedNodeBuildsNothing) {
    QuadGrid q(3, 4, [](int r, int c) { return Item(V3(r, c, 0), V3(r + 1, c + 1, 1)); });
    // The grid has rows 0 to 2 and columns 0 to 3. In turn: a row below 0, a row past the end, a
    // column past the end, rows reversed, columns reversed.
    const Box2<int> bad[] = {Range(-1, 0, 2, 3), Range(0, 0, 3, 3), Range(0, 0, 2, 4), Range(2, 0, 1, 3),
                             Range(0, 3, 2, 2)};
    for (const Box2<int>& r : bad) {
        Tree t;
        const Box3<double> b = t.AllocQuadsBBtree(q.g, r);
        EXPECT_FALSE(b.set);
        EXPECT_EQ(t.index, -1);
        EXPECT_EQ(t.children.Count(), 0);
    }
    Tree t;
    t.AllocQuadsBBtree(q.g, Range(0, 0, 2, 3));
    const int n = t.children.Count();
    t.AllocQuadsBBtree(q.g, Range(0, 0, 2, 3));
    EXPECT_EQ(t.children.Count(), n);
    // Without cells even the one-cell range at (0, 0) lies outside the grid.
    DynamicGrid<Item> empty;
    Tree e;
    e.AllocQuadsBBtree(empty, Range(0, 0, 0, 0));
    EXPECT_EQ(e.children.Count(), 0);
}

// The block form builds the heap form's tree: node by node in the same
// order, the same bits, and so the same answers; trees of either form also
// meet each other. Cells are drawn from the hard cases: coincident, zero
// size, touching, tiny and huge.
void SameNodes(const Tree& a, const Tree& b, std::string& fault) {
    // Compares bytes and not values: == would take -0 for 0 and would call two equal NaNs
    // different.
    const auto bits = [](double x, double y) { return std::memcmp(&x, &y, sizeof x) == 0; };
    if (a.index != b.index || a.children.Count() != b.children.Count())
        fault += "shape;";
    for (int k = 0; k < 3; ++k)
        if (!bits(a.box.min[k], b.box.min[k]) || !bits(a.box.max[k], b.box.max[k]) ||
            !bits(a.bubble.cent[k], b.bubble.cent[k]))
            fault += "box;";
    if (!bits(a.bubble.rad, b.bubble.rad) || !bits(a.reach, b.reach))
        fault += "sphere;";
    // Goes only as far as both nodes have children. A differing count is already noted as a shape
    // fault, and reading on would run past the shorter array.
    for (int k = 0; k < std::min(a.children.Count(), b.children.Count()); ++k)
        SameNodes(*a.children[k], *b.children[k], fault);
}

TEST(BBtreeQuads, BlockFormBuildsTheHeapTree) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> u(-1, 1);
    for (int s = 0; s < 60; ++s) {
        const int nu = 1 + int(rng() % 9), nv = 1 + int(rng() % 9);
        // Kind 1 makes half of the cells the same single point, kinds 2 and 3 shrink and enlarge
        // the grid by 1e9, and kind 0 is a plain uneven grid.
        const int kind = s % 4;
        const double scale = kind == 2 ? 1e-9 : kind == 3 ? 1e9 : 1;
        QuadGrid q(nu, nv, [&](int r, int c) {
            if (kind == 1 && (r + c) % 2 == 0)  // repeated and zero-size cells
                return Item(V3(0.5, 0.5, 0), V3(0.5, 0.5, 0));
            const V3 o = V3(r + 0.3 * u(rng), c + 0.3 * u(rng), u(rng)) * scale;
            return Item(o, o + V3(1, 1, std::abs(u(rng))) * scale);  // neighbours touch
        });
        const int r0 = int(rng() % nu), c0 = int(rng() % nv);
        const int r1 = r0 + int(rng() % (nu - r0)), c1 = c0 + int(rng() % (nv - c0));
        Tree heap, block;
        const Box3<double> bh = heap.AllocQuadsBBtree(q.g, Range(r0, c0, r1, c1));
        const Box3<double> bb = block.AllocQuadsBBtreeBlock(q.g, Range(r0, c0, r1, c1));
        EXPECT_TRUE(bh.IsBoxEqual(bb)) << s;
        std::string fault;
        SameNodes(heap, block, fault);
        EXPECT_EQ(fault, "") << s;
        // A block tree is built once.
        block.AllocQuadsBBtreeBlock(q.g, Range(0, 0, nu - 1, nv - 1));
        // The heap tree still covers the first range, so a match now shows that the second build
        // call left the block tree alone.
        fault.clear();
        SameNodes(heap, block, fault);
        EXPECT_EQ(fault, "") << s;

        const V3 p = V3(u(rng) * nu, u(rng) * nv, u(rng)) * scale;
        const double reach = std::abs(u(rng)) * 3 * scale;
        // The point query fills a struct chosen by the caller, using its members id and t.
        struct Near {
            int32_t id;
            double t;
        };
        DynamicArray<Near> nh, nb;
        heap.CalcPntInsideBubble(nh, p, 4, reach);
        block.CalcPntInsideBubble(nb, p, 4, reach);
        ASSERT_EQ(nh.Count(), nb.Count()) << s;
        for (int k = 0; k < nh.Count(); ++k)
            EXPECT_TRUE(nh[k].id == nb[k].id && nh[k].t == nb[k].t) << s;
        DynamicArray<Vec2<int>> ph, pb;
        // The second tree is the heap form in both calls, so a difference can only come from the
        // form of the first tree.
        heap.CalcBubTreeOverlap(ph, heap, 8, 0);
        block.CalcBubTreeOverlap(pb, heap, 8, 0);
        EXPECT_EQ(SortedPairs(ph), SortedPairs(pb)) << s;
    }
}

TEST(BBtreeQuads, BlockFormRefusesWhatTheHeapFormRefuses) {
    QuadGrid q(3, 4, [](int r, int c) { return Item(V3(r, c, 0), V3(r + 1, c + 1, 1)); });
    for (const Box2<int>& r : {Range(-1, 0, 2, 3), Range(0, 0, 3, 3), Range(2, 0, 1, 3)}) {
        Tree t;
        EXPECT_FALSE(t.AllocQuadsBBtreeBlock(q.g, r).set);
        EXPECT_EQ(t.children.Count(), 0);
    }
    // A one-cell tree is a leaf and needs no block; a used node keeps its tree.
    Tree one;
    one.AllocQuadsBBtreeBlock(q.g, Range(1, 2, 1, 2));
    EXPECT_EQ(one.index, 1 + 2 * 3);
    Tree used;
    used.AllocQuadsBBtree(q.g, Range(0, 0, 2, 3));
    used.AllocQuadsBBtreeBlock(q.g, Range(0, 0, 2, 3));
    // A capacity of 2 is what the heap builder leaves on an inner node, so the block builder has
    // not replaced the children.
    EXPECT_EQ(used.children.Capacity(), 2);
    // Trees of either form held and deleted by a container.
    Container<Tree> held;
    for (int k = 0; k < 4; ++k) {
        auto* t = new Tree();
        if (k % 2)
            t->AllocQuadsBBtreeBlock(q.g, Range(0, 0, 2, 3));
        else
            t->AllocQuadsBBtree(q.g, Range(0, 0, 2, 3));
        held.Add(t, 4);
    }
    // Trees of both forms are deleted here in the same way, so the destructor has to cope with
    // either kind of children.
    held.Reset();
}

// ---------------------------------------------------------------------------
// Polygon-list builder

struct Polys {
    Container<Item> c;
    void Add(const V3& a, const V3& b) { c.Add(new Item(a, b), 4); }
};

// Looks at the direct children only, not further down.
bool HasInnerChild(const Tree& t) {
    for (int k = 0; k < t.children.Count(); ++k)
        if (t.children[k]->index < 0)
            return true;
    return false;
}

TEST(BBtreeVolumes, ItemsAcrossTheBandStayLeavesOfTheNode) {
    Polys p;
    p.Add(V3(0, 0, 0), V3(10, 1, 1));
    p.Add(V3(4.5, 0, 0), V3(5.5, 1, 1));
    p.Add(V3(3, 0, 0), V3(7, 1, 1));
    // The items' common box spans [0, 10] in x, and its middle band is [4, 6]. All three items
    // reach into the band, so none goes to a side and they become direct leaves in list order.
    Tree t;
    BuildVolumes(t, p.c);
    ASSERT_EQ(t.children.Count(), 3);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(t.children[k]->index, k);
        EXPECT_TRUE(t.children[k]->box.IsBoxEqual(p.c[k]->box));
    }
}

TEST(BBtreeVolumes, GroupOfThreeOrMoreBecomesAChildSplitOnItsOwnBox) {
    // Given box [0, 10] in x: all four lie below the band [4, 6].
    Polys p;
    for (int k = 0; k < 4; ++k)
        p.Add(V3(k * 0.5, 0, 0), V3(k * 0.5 + 0.1, 0.1, 0.1));
    Tree t;
    // The list is made by hand because the box has to be wider than the items. BuildVolumes would
    // pass their own box [0, 1.6], and the root itself would then split them.
    auto* idx = new DynamicArray<int>();
    for (int k = 0; k < 4; ++k)
        idx->Add(k, 4);
    t.AllocVolumesBBtreeBranch(p.c, Box3<double>(V3(0, 0, 0), V3(10, 1, 1)), idx);
    ASSERT_EQ(t.children.Count(), 1);
    const Tree& ch = *t.children[0];
    // The child does not inherit half of the given box but measures its own items, the last of
    // which ends at 1.5 + 0.1 = 1.6.
    EXPECT_EQ(ch.index, -1);
    EXPECT_TRUE(ch.box.IsBoxEqual(Box3<double>(V3(0, 0, 0), V3(1.6, 0.1, 0.1))));
    // Its own box [0, 1.6]: band [0.64, 0.96]; items 0, 1 below, 3 above, and
    // item 2 ([1, 1.1]) above too: groups of two become leaves.
    std::vector<int> leaves;
    std::string fault;
    Walk(t, leaves, fault);
    EXPECT_EQ(fault, "");
    EXPECT_EQ(leaves, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(ch.children.Count(), 4);
    EXPECT_FALSE(HasInnerChild(ch));
}

TEST(BBtreeVolumes, SplitAxisIsTheLongestWithTiesToXThenY) {
    // Three thin items at the low end of one axis, spanning the others: they
    // form a child node only when that axis is the split axis.
    struct Case {
        V3 size;
        int lowAxis;
        bool child;
    };
    const Case cases[] = {
        {V3(10, 10, 10), 0, true},  {V3(10, 10, 10), 1, false}, {V3(10, 10, 10), 2, false},
        {V3(10, 10, 20), 2, true},  {V3(10, 10, 20), 0, false}, {V3(10, 20, 20), 1, true},
        {V3(10, 20, 20), 2, false}, {V3(10, 20, 5), 1, true},   {V3(20, 10, 20), 0, true},
    };
    for (const Case& k : cases) {
        Polys p;
        // Along lowAxis the items end at 0.7 at most, while the band starts at 40 percent of the
        // side, so at 2 or more for the sides used here. Split on that axis, all three lie below
        // the band and form a group. On any other axis they span the whole side, cross the band
        // and stay leaves.
        for (int i = 0; i < 3; ++i) {
            V3 a(0, 0, 0), b = k.size;
            a[k.lowAxis] = i * 0.1;
            b[k.lowAxis] = i * 0.1 + 0.5;
            p.Add(a, b);
        }
        Tree t;
        auto* idx = new DynamicArray<int>();
        for (int i = 0; i < 3; ++i)
            idx->Add(i, 3);
        t.AllocVolumesBBtreeBranch(p.c, Box3<double>(V3(0, 0, 0), k.size), idx);
        EXPECT_EQ(HasInnerChild(t), k.child)
            << k.size.x << " " << k.size.y << " " << k.size.z << " axis " << k.lowAxis;
    }
}

TEST(BBtreeVolumes, BadIndicesAndEmptySlotsAreLeftOut) {
    Polys p;
    p.Add(V3(0, 0, 0), V3(1, 1, 1));
    p.c.Add(nullptr, 4);
    p.Add(V3(5, 0, 0), V3(6, 1, 1));
    Tree t;
    auto* idx = new DynamicArray<int>();
    // Slot 1 is empty, 3 is one past the end, and -1 and 1 << 30 lie far outside, which leaves the
    // items 0 and 2.
    for (int i : {0, 1, 2, -1, 3, 1 << 30})
        idx->Add(i, 8);
    t.AllocVolumesBBtreeBranch(p.c, Box3<double>(V3(0, 0, 0), V3(6, 1, 1)), idx);
    std::vector<int> leaves;
    std::string fault;
    Walk(t, leaves, fault);
    std::sort(leaves.begin(), leaves.end());
    EXPECT_EQ(leaves, (std::vector<int>{0, 2}));

    // An empty list gives a node with its box and no children; no list at all
    // the same.
    Tree e;
    e.AllocVolumesBBtreeBranch(p.c, Box3<double>(V3(0, 0, 0), V3(1, 2, 3)), new DynamicArray<int>());
    EXPECT_EQ(e.children.Count(), 0);
    // The box and sphere are set even when there is nothing to put below the node.
    EXPECT_EQ(e.bubble.cent, V3(0.5, 1, 1.5));
    Tree z;
    z.AllocVolumesBBtreeBranch(p.c, Box3<double>(V3(0, 0, 0), V3(1, 2, 3)), nullptr);
    EXPECT_EQ(z.children.Count(), 0);
    // A leaf stays a leaf (leaves never have children); the list still goes.
    Tree leaf;
    leaf.index = 5;
    auto* l = new DynamicArray<int>();
    l->Add(0, 1);
    leaf.AllocVolumesBBtreeBranch(p.c, Box3<double>(V3(0, 0, 0), V3(1, 2, 3)), l);
    EXPECT_EQ(leaf.children.Count(), 0);
    EXPECT_EQ(leaf.index, 5);
}

TEST(BBtreeVolumes, EveryItemOnceAndDegenerateListsTerminate) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> u(0, 1);
    for (int s = 0; s < 60; ++s) {
        Polys p;
        const int n = int(rng() % 200);
        // Kind 0 scatters the boxes, kind 1 starts them all at one corner, kind 2 spreads them
        // over powers of two, and kind 3 shrinks them to points. In kind 1 the boxes all overlap
        // near that corner, and a split that moves nothing must still come to an end.
        const int kind = s % 4;
        for (int i = 0; i < n; ++i) {
            V3 a(u(rng) * 100, u(rng) * 100, u(rng) * 100);
            if (kind == 1)
                a = V3(3, 3, 3);  // all equal
            // Powers of two make a very lopsided tree. In a box up to 2^k the item at 2^k lies
            // above the band, the one at half of that lies in it, and the rest, at a quarter or
            // less, go below. So each level takes off only about two of the large items, and the
            // depth grows with the list and not with its logarithm.
            if (kind == 2)
                a = V3(std::ldexp(1.0, i % 900), 0, 0);  // spread over magnitudes
            const V3 sz = kind == 3 ? V3() : V3(u(rng) * 20, u(rng) * 5, u(rng));
            p.Add(a, a + sz);
        }
        Tree t;
        BuildVolumes(t, p.c);
        std::vector<int> leaves;
        std::string fault;
        Walk(t, leaves, fault);
        // An empty list gives a root without children, which Walk would report as a fault.
        if (n > 0) {
            EXPECT_EQ(fault, "") << s;
        }
        std::sort(leaves.begin(), leaves.end());
        std::vector<int> want(n);
        for (int i = 0; i < n; ++i)
            want[i] = i;
        EXPECT_EQ(leaves, want) << s;
    }
}

TEST(BBtreeVolumes, FloatTreeBuildsAndPicks) {
    struct FItem {
        Box3<float> box;
    };
    Container<FItem> c;
    for (int i = 0; i < 10; ++i) {
        auto* f = new FItem();
        f->box.Set2Pnt(Vec3<float>(float(i), 0, 0), Vec3<float>(float(i) + 0.5f, 1, 1));
        c.Add(f, 4);
    }
    BBtree3f t;
    auto* idx = new DynamicArray<int>();
    for (int i = 0; i < 10; ++i)
        idx->Add(i, 10);
    t.AllocVolumesBBtreeBranch(c, Box3<float>(Vec3<float>(0, 0, 0), Vec3<float>(9.5f, 1, 1)), idx);
    DynamicArray<int> out;
    // Item i covers [i, i + 0.5] in x, so 3.2 lies in item 3 and in neither neighbour.
    t.CalcOrthoEvent(out, BRay3<float>(Vec3<float>(3.2f, 0.5f, 0), Vec3<float>(0, 0, 1)), e_PAxis_Front, 0);
    EXPECT_EQ(Sorted(out), (std::vector<int>{3}));
}

// ---------------------------------------------------------------------------
// Queries

TEST(BBtreeQuery, BoxOverlapCountsTouchingAndKeepsEarlierOutput) {
    Polys p;
    p.Add(V3(0, 0, 0), V3(1, 1, 1));
    p.Add(V3(2, 0, 0), V3(3, 1, 1));
    p.Add(V3(0, 5, 0), V3(1, 6, 1));
    Tree t;
    BuildVolumes(t, p.c);
    struct Case {
        Box3<double> q;
        int a, b;
        double tol;
        std::vector<int> want;
    };
    // The second query lies 0.1 away from all three items on an axis. It hits them with tol 0.1
    // but not with 0.05, which shows that the tolerance is not added to both boxes, as 0.05 twice
    // would close the gap.
    const Case cases[] = {
        {Box3<double>(V3(1, 1, 9), V3(2, 5, 9)), 0, 1, 0, {0, 1, 2}},  // faces touch
        {Box3<double>(V3(1.1, 1.1, 0), V3(1.9, 4.9, 1)), 0, 1, 0, {}},
        {Box3<double>(V3(1.1, 1.1, 0), V3(1.9, 4.9, 1)), 0, 1, 0.1, {0, 1, 2}},
        {Box3<double>(V3(1.1, 1.1, 0), V3(1.9, 4.9, 1)), 0, 1, 0.05, {}},
        {Box3<double>(V3(2.5, 50, 50), V3(2.5, 50, 50)), 0, 0, 0, {1}},  // one axis twice
        {Box3<double>(V3(0.5, 9, 0.5), V3(0.5, 9, 0.5)), 2, 0, 0, {0, 2}},
    };
    for (const Case& k : cases) {
        DynamicArray<int> out;
        out.Add(77, 1);
        EXPECT_TRUE(t.CalcBox2dOverlap(out, k.q, k.a, k.b, k.tol));
        ASSERT_GE(out.Count(), 1);
        EXPECT_EQ(out[0], 77);
        EXPECT_EQ(Sorted(out, 1), k.want) << k.a << k.b << " tol " << k.tol;
        // The one entry put in beforehand gives a capacity of 1. The first hit adds 16 to that,
        // and a query without hits must not grow the array at all.
        EXPECT_EQ(out.Capacity(), k.want.empty() ? 1 : 17);  // grows by 16
    }
    DynamicArray<int> out;
    // Axes outside 0 to 2 are refused with false and no output, even though the query box is the
    // root's own.
    EXPECT_FALSE(t.CalcBox2dOverlap(out, t.box, 0, 3, 1));
    EXPECT_FALSE(t.CalcBox2dOverlap(out, t.box, -1, 0, 1));
    EXPECT_EQ(out.Count(), 0);
}

TEST(BBtreeQuery, OrthoPickUsesTheScreenAxesOfEachView) {
    // One unit cube at the origin; the pick point lies far off along one world
    // axis and 0.5 inside along the others.
    Polys p;
    p.Add(V3(0, 0, 0), V3(1, 1, 1));
    p.Add(V3(0, 0, 0), V3(1, 1, 1));
    p.Add(V3(0, 0, 0), V3(1, 1, 1));
    Tree t;
    BuildVolumes(t, p.c);
    const V3 off[3] = {V3(50, 0.5, 0.5), V3(0.5, 50, 0.5), V3(0.5, 0.5, 50)};
    // Each pick point lies 50 off along one axis. The cubes are hit only if the view looks along
    // that axis and so ignores it: view 0 looks along x, so (50, 0.5, 0.5) hits and (0.5, 50, 0.5)
    // misses.
    const int depth[6] = {0, 1, 2, 0, 1, 2};  // the world axis each view looks along
    for (int ax = 0; ax < 6; ++ax)
        for (int w = 0; w < 3; ++w) {
            DynamicArray<int> out;
            EXPECT_TRUE(t.CalcOrthoEvent(out, BRay3<double>(off[w], V3(0, 0, 1)), e_PAxis(ax), 0));
            EXPECT_EQ(out.Count(), w == depth[ax] ? 3 : 0) << "view " << ax << " off " << w;
        }
    DynamicArray<int> out;
    // The views are numbered 0 to 5. Other values must be refused before they are used to look up
    // the screen axes.
    for (int ax : {-1, 6, 7, 8})
        EXPECT_FALSE(t.CalcOrthoEvent(out, BRay3<double>(V3(0.5, 0.5, 0.5), V3(0, 0, 1)), e_PAxis(ax), 1));
    EXPECT_EQ(out.Count(), 0);
}

TEST(BBtreeQuery, PerspectivePickAtZeroDistanceIsAQuarterTurn) {
    // Ray origin at the eye: the pick angle is a quarter turn even with tol 0.
    Polys p;
    p.Add(V3(1, 10, 0), V3(1, 10, 0));    // 84 degrees off the ray
    p.Add(V3(-5, 10, 0), V3(-5, 10, 0));  // 117 degrees off
    p.Add(V3(0, 0, 0), V3(0, 0, 0));      // at the eye
    Tree t;
    BuildVolumes(t, p.c);
    const BRay3<double> ray(V3(0, 0, 0), V3(2, 0, 0));
    for (double tol : {0.0, 1.0}) {
        DynamicArray<int> out;
        // The pick angle is 90 degrees here and the items are points, so 84 is a hit and 117 is
        // not. Item 2 sits at the eye, where its own angle counts as a quarter turn too; the sum
        // of 180 degrees takes it in.
        t.CalcPerspectiveEvent(out, ray, V3(0, 0, 0), tol);
        EXPECT_EQ(Sorted(out), (std::vector<int>{0, 2})) << tol;
    }
    // A zero direction: every angle is -1, everything is hit.
    DynamicArray<int> out;
    t.CalcPerspectiveEvent(out, BRay3<double>(V3(0, 0, -1), V3()), V3(0, 0, -2), 0);
    EXPECT_EQ(Sorted(out), (std::vector<int>{0, 1, 2}));
}

TEST(BBtreeQuery, ItemOutsideItsParentsSphereIsStillFound) {
    // Two unit squares side by side: the left one's circle reaches x = -0.207,
    // the circle of the pair only x = -0.118. A ray grazing x = -0.15 meets the
    // left item's sphere but not its parent's.
    Polys p;
    p.Add(V3(0, 0, 0), V3(1, 1, 0));
    p.Add(V3(1, 0, 0), V3(2, 1, 0));
    Tree t;
    BuildVolumes(t, p.c);
    ASSERT_EQ(t.index, -1);
    ASSERT_EQ(t.children.Count(), 2);
    // The eye is 1000 away, so near the squares the view lines are almost parallel and the flat
    // distances above still hold.
    const V3 eye(-0.15, 0.5, 1000);
    const BRay3<double> ray(V3(-0.15, 0.5, 999), V3(0, 0, -1));
    // The test means something only if the root's own sphere is missed: a query that pruned by
    // that sphere alone would then lose item 0.
    ASSERT_FALSE(Tree::IsPerspHit(t.bubble.cent, t.bubble.rad, ray, eye, 0));
    DynamicArray<int> out;
    t.CalcPerspectiveEvent(out, ray, eye, 0);
    EXPECT_EQ(Sorted(out), (std::vector<int>{0}));
    DynamicArray<int> slow;  // the same through the path for negative tolerances
    // The value is far too small to change a sum of angles, so only the path taken differs and the
    // hits must stay the same.
    t.CalcPerspectiveEvent(slow, ray, eye, -1e-300);
    EXPECT_EQ(Sorted(slow), (std::vector<int>{0}));
    // A root whose reach was never measured falls back to a bound of its own.
    t.reach = -1;
    DynamicArray<int> plain;
    t.CalcPerspectiveEvent(plain, ray, eye, 0);
    EXPECT_EQ(Sorted(plain), (std::vector<int>{0}));

    // Tree against tree: a point at (-0.15, 0.5, 0) touches the left item only.
    Polys q;
    q.Add(V3(-0.15, 0.5, 0), V3(-0.15, 0.5, 0));
    Tree u;
    BuildVolumes(u, q.c);
    DynamicArray<Vec2<int>> pairs;
    t.CalcBubTreeOverlap(pairs, u, 4, 0);
    // The point's sphere has radius 0 and centre x = -0.15. It lies within the left item's circle,
    // which reaches -0.207, but outside the pair's, which ends at -0.118, so pruning by plain
    // spheres would give no pair.
    ASSERT_EQ(pairs.Count(), 1);
    EXPECT_EQ(pairs[0].x, 0);
    EXPECT_EQ(pairs[0].y, 0);
}

TEST(BBtreeQuery, TreeAgainstItselfPairsEveryLeafWithItself) {
    Polys p;
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> u(0, 50);
    for (int i = 0; i < 40; ++i) {
        const V3 a(u(rng), u(rng), u(rng));
        p.Add(a, a + V3(1, 2, 0.5));
    }
    Tree t;
    BuildVolumes(t, p.c);
    DynamicArray<Vec2<int>> out;
    t.CalcBubTreeOverlap(out, t, 8, 0);
    EXPECT_EQ(out.Capacity() % 8, 0);
    std::set<std::pair<int, int>> got;
    // The insert fails for a pair that is already there, so this also checks that no pair is given
    // twice.
    for (const Vec2<int>& v : out)
        EXPECT_TRUE(got.insert({v.x, v.y}).second);
    for (int i = 0; i < 40; ++i)
        EXPECT_TRUE(got.count({i, i})) << i;
    // The sphere test is the same in both directions, so each pair (i, j) must come with (j, i).
    for (const auto& pr : got)
        EXPECT_TRUE(got.count({pr.second, pr.first}));
}

// ---------------------------------------------------------------------------
// Randomised scenes: every query kind against the scan over all items.

struct Scene {
    std::vector<Box3<double>> boxes;  // by item index; unset where there is none
    Tree tree;
};

void MakeScene(Scene& sc, std::mt19937& rng, bool quads) {
    std::uniform_real_distribution<double> u(-1, 1);
    // One of the scales 0.01, 0.1, 1, 10 and 100.
    const double scale = std::pow(10.0, int(rng() % 5) - 2);
    if (quads) {
        const int nu = 1 + int(rng() % 14), nv = 1 + int(rng() % 14);
        const double f = 0.2 + std::abs(u(rng));
        // Points of a wavy surface. Neighbouring cells share their corners, so their boxes touch.
        auto pnt = [&](int r, int c) { return V3(r, c, 2 * std::sin(f * r) * std::cos(f * c)) * scale; };
        QuadGrid q(nu, nv, [&](int r, int c) {
            // The first two corners are opposite ones. On a wavy surface the other two can lie
            // higher or lower, so they have to be added to the box.
            Box3<double> b(pnt(r, c), pnt(r + 1, c + 1));
            b += pnt(r + 1, c);
            b += pnt(r, c + 1);
            Item it;
            it.box = b;
            return it;
        });
        sc.tree.AllocQuadsBBtree(q.g, Range(0, 0, nu - 1, nv - 1));
        // The grid ends with this block, so the boxes are copied out for the scans. The tree is
        // queried after that too and so must not refer back to the cells.
        sc.boxes.resize(q.Count());
        for (int i = 0; i < q.Count(); ++i)
            sc.boxes[i] = q.BoxOf(i);
    } else {
        Polys p;
        // Can be 0, which gives a scene with an empty tree.
        const int n = int(rng() % 120);
        for (int i = 0; i < n; ++i) {
            if (rng() % 17 == 0) {
                p.c.Add(nullptr, 4);
                continue;
            }
            const V3 a(u(rng) * 10, u(rng) * 10, u(rng) * 3);
            V3 sz(std::abs(u(rng)) * 4, std::abs(u(rng)) * 4, std::abs(u(rng)));
            if (rng() % 9 == 0)
                sz = V3();
            if (rng() % 13 == 0)
                sz = sz * 5;
            p.Add(a * scale, (a + sz) * scale);
        }
        BuildVolumes(sc.tree, p.c);
        sc.boxes.resize(n);
        for (int i = 0; i < n; ++i)
            if (p.c[i])
                sc.boxes[i] = p.c[i]->box;
    }
}

// Forgets the measured reach of every node, as in a tree put together
// without the builders: the queries must then fall back to the plain bound.
void ForgetReach(Tree& t) {
    t.reach = -1;
    for (int k = 0; k < t.children.Count(); ++k)
        ForgetReach(*t.children[k]);
}

// The box query as a recursion over the nodes: gives the order of the hits.
void DepthFirstBox(const Tree& n, const Box3<double>& q, int a, int b, double tol, std::vector<int>& out) {
    // The same rule as in ScanBox2d, applied to each node on the way down. A leaf's box lies
    // within the boxes above it, so the pruning changes neither the hits nor their order.
    for (int k : {a, b})
        if (n.box.min[k] - tol > q.max[k] || q.min[k] - tol > n.box.max[k])
            return;
    if (n.index >= 0)
        out.push_back(n.index);
    for (int k = 0; k < n.children.Count(); ++k)
        DepthFirstBox(*n.children[k], q, a, b, tol, out);
}

// The other queries without pruning: every leaf in depth-first order, the
// pairs by the descent rule. Pruning only drops subtrees, so the hits must
// come in this order.
void DepthFirstLeaves(const Tree& n, std::vector<const Tree*>& out) {
    if (n.index >= 0)
        out.push_back(&n);
    for (int k = 0; k < n.children.Count(); ++k)
        DepthFirstLeaves(*n.children[k], out);
}

void DescentPairs(const Tree& p, const Tree& q, double tol, std::vector<std::pair<int, int>>& out) {
    // An inner node is opened on the first side if the second is a leaf or has the smaller radius;
    // otherwise the second side is opened, also when the radii are equal. This choice decides the
    // order of the pairs, so it has to stay the same as in the tree's own query.
    if (p.index < 0 && (q.index >= 0 || p.bubble.rad > q.bubble.rad)) {
        for (int k = 0; k < p.children.Count(); ++k)
            DescentPairs(*p.children[k], q, tol, out);
    } else if (p.index >= 0 && q.index >= 0) {
        if (!(p.bubble.rad + q.bubble.rad + tol < p.bubble.cent.Dist(q.bubble.cent)))
            out.emplace_back(p.index, q.index);
    } else {
        for (int k = 0; k < q.children.Count(); ++k)
            DescentPairs(p, *q.children[k], tol, out);
    }
}

std::vector<Leaf> SceneLeaves(const Scene& sc) {
    return Leaves(int(sc.boxes.size()),
                  [&](int i) -> const Box3<double>* { return sc.boxes[i].set ? &sc.boxes[i] : nullptr; });
}

V3 RandomIn(std::mt19937& rng, const Box3<double>& b, double grow) {
    std::uniform_real_distribution<double> u(0, 1);
    const V3 s = b.Size();
    // The margin is grow times the longest side: sides of 4, 2 and 1 with grow 0.5 give 2 on each
    // side of the box. The lower limit of 1e-3 keeps some spread when the box is a single point
    // and grow is above 0.
    const double g = grow * std::max({s.x, s.y, s.z, 1e-3});
    return V3(b.min.x - g + u(rng) * (s.x + 2 * g), b.min.y - g + u(rng) * (s.y + 2 * g),
              b.min.z - g + u(rng) * (s.z + 2 * g));
}

// The leaves of the point listing sorted by (K(distance), item) against the
// nearest-first walk.
template <class K>
void ExpectNearFirstIsTheSortedListing(const Tree& t, const V3& p, double maxDist, const std::string& what) {
    // K is the type the distance is stored in. As float, distances that differ only in their last
    // double digits become equal, and then the item number decides the order.
    struct Hit {
        int32_t id;
        K t;
    };
    DynamicArray<Hit> list;
    t.CalcPntInsideBubble(list, p, 16, maxDist);
    std::vector<std::pair<K, int>> want, got;
    for (const Hit& h : list)
        want.emplace_back(h.t, h.id);
    std::sort(want.begin(), want.end());
    // Must hand out the leaves in the order of the sorted pairs: by distance, and by item number
    // where distances are equal. Next returns false once none is left within maxDist.
    typename Tree::template NearFirst<K> near(t, p, maxDist);
    int32_t id;
    K d;
    while (near.Next(id, d))
        got.emplace_back(d, id);
    EXPECT_EQ(got, want) << what;
}

TEST(BBtreeScenes, NearFirstTakesTheListedLeavesInDistanceOrder) {
    std::mt19937 rng(77);
    std::uniform_real_distribution<double> u(-1, 1);
    const double inf = std::numeric_limits<double>::infinity();
    for (int s = 0; s < 200; ++s) {
        Scene a;
        MakeScene(a, rng, s % 2 == 0);
        if (s % 5 == 4)
            ForgetReach(a.tree);
        const std::vector<Leaf> la = SceneLeaves(a);
        // Without a leaf there is nothing to aim at, and the remainder by la.size() below would
        // divide by zero.
        if (la.empty())
            continue;
        const Box3<double> world = a.tree.box;
        const double size = world.Size().Length();
        for (int q = 0; q < 12; ++q) {
            // Inside and about the scene, on a leaf centre, halfway between
            // two (equal distances), far off, not a number.
            const Leaf& l0 = la[rng() % la.size()];
            const Leaf& l1 = la[rng() % la.size()];
            V3 p = RandomIn(rng, world, 0.5);
            if (q % 6 == 1)
                p = l0.bub.cent;
            else if (q % 6 == 2)
                p = (l0.bub.cent + l1.bub.cent) * 0.5;
            else if (q % 6 == 3) {
                // Draws in separate declarators run from left to right, while the order of draws
                // among the arguments of one call is up to the compiler.
                const double x = u(rng), y = u(rng), z = u(rng);
                p = world.Center() + V3(x, y, z) * (1e6 * size);
            } else if (q == 10)
                p = V3(std::nan(""), 0, 0);
            else if (q == 11)
                p = V3(1e300, -1e300, 0);
            const double reachTab[] = {0, 1e-3 * size, 0.05 * size, 0.3 * size, inf};
            const double maxDist = reachTab[rng() % 5];
            const std::string what = "scene " + std::to_string(s) + " query " + std::to_string(q);
            // Run with both types on the same query, since rounding to float creates ties that the
            // double run does not have.
            ExpectNearFirstIsTheSortedListing<double>(a.tree, p, maxDist, what);
            ExpectNearFirstIsTheSortedListing<float>(a.tree, p, maxDist, what + " float");
        }
    }
}

TEST(BBtreeScenes, QueriesMatchTheScanOverAllItems) {
    enum Kind { kBox2d, kOrtho, kPersp, kPerspNear, kTreeTree, kSelf, kKinds };
    const char* names[kKinds] = {"box2d", "ortho", "persp", "persp-near", "tree-tree", "self"};
    std::mt19937 rng(20261216);
    std::uniform_real_distribution<double> u(-1, 1);
    int hits[kKinds] = {}, queries[kKinds] = {};
    for (int s = 0; s < 300; ++s) {
        Scene a, b;
        MakeScene(a, rng, s % 2 == 0);
        MakeScene(b, rng, s % 3 == 0);
        if (s % 5 == 4) {
            ForgetReach(a.tree);
            ForgetReach(b.tree);
        }
        const std::vector<Leaf> la = SceneLeaves(a), lb = SceneLeaves(b);
        const Box3<double> world = a.tree.box;
        // The size scales the tolerances and offsets below, and 1 takes its place when the root
        // has no box.
        const double size = world.set ? world.Size().Length() : 1;
        for (int kind = 0; kind < kKinds; ++kind) {
            // An empty first tree still goes through the tree against tree query, which must then
            // give no pairs. The other kinds need a leaf or a box to aim at.
            if (la.empty() && kind != kTreeTree)
                continue;
            const double tolTab[] = {0, 1e-3 * size, 0.05 * size, 0.3 * size};
            for (int qn = 0; qn < 4; ++qn) {
                const double tol = tolTab[rng() % 4];
                std::vector<int> want, got;
                std::string what = std::string(names[kind]) + " scene " + std::to_string(s);
                ++queries[kind];
                if (kind == kBox2d || kind == kOrtho) {
                    const V3 p0 = RandomIn(rng, world, 0.2);
                    Box3<double> q(p0, p0 + V3(std::abs(u(rng)), std::abs(u(rng)), std::abs(u(rng))) *
                                                (size * 0.1 * (rng() % 3)));
                    DynamicArray<int> out;
                    if (kind == kBox2d) {
                        const int ax = int(rng() % 3), bx = int(rng() % 3);
                        a.tree.CalcBox2dOverlap(out, q, ax, bx, tol);
                        want = ScanBox2d(la, q, ax, bx, tol);
                        std::vector<int> order;
                        DepthFirstBox(a.tree, q, ax, bx, tol, order);
                        EXPECT_EQ(std::vector<int>(out.begin(), out.end()), order) << "order";
                    } else {
                        const int view = int(rng() % 6);
                        // A view pick is the same as a box query with a box of zero size at the
                        // pick point, on the two screen axes of the view.
                        Box3<double> pq(p0, p0);
                        a.tree.CalcOrthoEvent(out, BRay3<double>(p0, V3(u(rng), u(rng), u(rng))),
                                              e_PAxis(view), tol);
                        want = ScanBox2d(la, pq, s_xpaxis[view], s_ypaxis[view], tol);
                    }
                    got = Sorted(out);
                } else if (kind == kPersp || kind == kPerspNear) {
                    // Eye outside the scene looking at a point of it, or inside it.
                    const V3 eye = kind == kPersp ? RandomIn(rng, world, 1.5) : RandomIn(rng, world, 0);
                    const V3 target =
                        la[rng() % la.size()].bub.cent + V3(u(rng), u(rng), u(rng)) * (0.05 * size);
                    V3 dir = (target - eye) * (0.5 + std::abs(u(rng)));
                    if (rng() % 10 == 0)
                        dir = V3(u(rng), u(rng), u(rng));
                    // In about one query of eight the ray starts at the eye, where the pick angle
                    // becomes a quarter turn and the query takes in half of all directions.
                    const V3 origin = rng() % 8 == 0 ? eye : eye + dir * (0.1 + std::abs(u(rng)));
                    const double ptol = tol * 0.1;
                    const BRay3<double> ray(origin, dir);
                    DynamicArray<int> out;
                    a.tree.CalcPerspectiveEvent(out, ray, eye, ptol);
                    got = Sorted(out);
                    want = ScanPersp(la, ray, eye, ptol);
                    std::vector<const Tree*> all;
                    DepthFirstLeaves(a.tree, all);
                    std::vector<int> order;
                    // Keeps the wanted leaves in depth-first order. Pruning may skip leaves that
                    // miss but must not change the order of those that hit.
                    for (const Tree* l : all)
                        if (std::binary_search(want.begin(), want.end(), l->index))
                            order.push_back(l->index);
                    EXPECT_EQ(std::vector<int>(out.begin(), out.end()), order) << "order";
                    // The path for negative tolerances gives the same with -0.
                    if (ptol == 0) {
                        DynamicArray<int> slow;
                        a.tree.CalcPerspectiveEvent(slow, ray, eye, -0.0);
                        EXPECT_EQ(Sorted(slow), want) << what;
                    }
                } else {
                    const bool self = kind == kSelf;
                    const Tree& other = self ? a.tree : b.tree;
                    DynamicArray<Vec2<int>> out;
                    a.tree.CalcBubTreeOverlap(out, other, 16, tol);
                    const auto gotP = SortedPairs(out);
                    const auto wantP = ScanPairs(la, self ? la : lb, tol);
                    EXPECT_EQ(gotP, wantP) << what << " tol " << tol;
                    std::vector<std::pair<int, int>> order, seq;
                    DescentPairs(a.tree, other, tol, order);
                    for (const Vec2<int>& v : out)
                        seq.emplace_back(v.x, v.y);
                    EXPECT_EQ(seq, order) << what << " order";
                    hits[kind] += int(wantP.size());
                    // Pairs are compared above, so the check of plain indices after this chain
                    // does not apply to them.
                    continue;
                }
                EXPECT_EQ(got, want) << what << " tol " << tol;
                hits[kind] += int(want.size());
            }
        }
    }
    // The scenes must actually exercise hits and misses.
    for (int k = 0; k < kKinds; ++k) {
        // Asks for more than one hit a query on average. Without this, scenes that had drifted out
        // of reach would pass by comparing empty lists.
        EXPECT_GT(hits[k], queries[k]) << names[k];
    }
}

}  // namespace

}  // namespace BBtreeTest
