#pragma once
// Points and boxes that come near a point or a box, found through a flat
// tree of boxes built once over what was added, so that the near pairs among
// n items cost about n log n instead of every pair. A query answers exactly
// what its plain test applied to every item would, in tree order: callers
// that need index order sort what they get. Items with a coordinate that is
// not finite cannot be placed in the tree; they are kept aside and tested one
// by one on every query.

#include <cstdint>

#include "foundation/Box.h"
#include "foundation/DynamicArray.h"
#include "foundation/Vec.h"

class NearBoxes {
public:
    // Collecting: a point, or a box (its corners as stored; the set flag is
    // not read), with the caller's tag. Adding after Build drops the tree:
    // queries scan every item until the next Build.
    void Add(const Vec3<double>& p, int tag);
    void Add(const Box3<double>& b, int tag);
    // No items, the storage kept: a tree refilled call after call takes no
    // memory from the heap once it has grown.
    void Clear() {
        items.Reset();
        loose.Reset();
        nodes.Reset();
    }
    // Widest: each node splits its longest axis at the median. Cycle: the
    // axes take turns down the tree, an axis the node's items do not spread
    // along skipped, so that items packed in a few long rows still fall into
    // short runs of one row (a long thin query then meets few leaves).
    enum class Split { Widest, Cycle };
    void Build(Split split = Split::Widest);

    // Appends the tag of every item that p lies strictly within dist of on x,
    // y and z (for a point item: |d| < dist on each coordinate).
    void Find(DynamicArray<int>& out, const Vec3<double>& p, double dist) const;
    // Appends the tag of every item whose box overlaps b as
    // Box3::IsBoxOverlap(b, tol) sees it: apart only when, on some axis, one
    // minimum less tol exceeds the other maximum (touching counts; a
    // coordinate that is not a number never keeps two boxes apart).
    void FindOverlap(DynamicArray<int>& out, const Box3<double>& b, double tol) const;
    // The same on coordinates i and j only, as Box3::IsBoxOverlap(b, i, j,
    // tol) sees it (the two axes of a view).
    void FindOverlap(DynamicArray<int>& out, const Box3<double>& b, int i, int j, double tol) const;

    // The tags of two items, either way round.
    struct TagPair {
        int32_t a;
        int32_t b;
    };
    // Appends every pair of two items whose boxes overlap as
    // Box3::IsBoxOverlap(tol) sees it, each pair once, in no defined order:
    // what FindOverlap would give for every item's own box, found by walking
    // the tree against itself, which costs far less than a query per item.
    void FindOverlapPairs(DynamicArray<TagPair>& out, double tol) const;
    // The same pairs (each once, in no defined order) found through a grid
    // of cells about as wide as the average box, with or without Build:
    // for many boxes of like sizes it costs less than the tree. False,
    // appending nothing, where the boxes suit no grid (a negative tol, sizes
    // so unlike that a few cells crowd, corners too far apart for cells);
    // the caller then builds the tree.
    bool FindOverlapPairsInCells(DynamicArray<TagPair>& out, double tol) const;

    // Appends the tag of every item whose corners q.Hits(lo, hi) accepts (or
    // q.Hits(lo, hi, tag), when the query reads what the tag names),
    // skipping the nodes q.Prunes(lo, hi) rejects: a query must never prune a
    // node over an item it accepts (the node's corners bound its items').
    template <class Q>
    void FindBy(DynamicArray<int>& out, const Q& q) const {
        Walk(out, q);
    }

    int Count() const { return items.Count() + loose.Count(); }

    struct Item {
        double lo[3];
        double hi[3];
        int32_t tag;
    };

private:
    // A leaf holds items [first, first + count); an inner node's children
    // are nodes child and child + 1.
    struct Node {
        double lo[3];
        double hi[3];
        int32_t first;
        int32_t count;
        int32_t child;
    };
    // Depth of the query stack: median splits keep the tree below 32 levels
    // for any int count.
    static constexpr int kStackDepth = 64;

    void AddItem(const Item& it);
    template <class Q>
    static bool HitsItem(const Q& q, const Item& it) {
        if constexpr (requires { q.Hits(it.lo, it.hi, it.tag); })
            return q.Hits(it.lo, it.hi, it.tag);
        else
            return q.Hits(it.lo, it.hi);
    }
    template <class Q>
    void Walk(DynamicArray<int>& out, const Q& q) const {
        for (const Item& it : loose)
            if (HitsItem(q, it))
                out.Add(it.tag, 8);
        if (nodes.Count() == 0) {
            for (const Item& it : items)
                if (HitsItem(q, it))
                    out.Add(it.tag, 8);
            return;
        }
        int stack[kStackDepth];
        int top = 0;
        stack[top++] = 0;
        while (top > 0) {
            const Node& nd = nodes[stack[--top]];
            if (q.Prunes(nd.lo, nd.hi))
                continue;
            if (nd.child < 0) {
                for (int i = nd.first; i < nd.first + nd.count; ++i)
                    if (HitsItem(q, items[i]))
                        out.Add(items[i].tag, 8);
                continue;
            }
            stack[top++] = nd.child + 1;
            stack[top++] = nd.child;
        }
    }

    DynamicArray<Item> items;  // finite, in tree order once built
    DynamicArray<Item> loose;  // with a coordinate not finite
    DynamicArray<Node> nodes;
};
