#include "foundation/NearBoxes.h"

#include <algorithm>
#include <cmath>

namespace {

using Item = NearBoxes::Item;

// Items per leaf: few enough that a leaf costs little more than its box.
constexpr int kLeafItems = 4;
int GrowStep(int n) {
    return std::clamp(n, 16, 1 << 16);
}

bool IsFiniteItem(const Item& it) {
    for (int c = 0; c < 3; ++c)
        if (!std::isfinite(it.lo[c]) || !std::isfinite(it.hi[c]))
            return false;
    return true;
}

// The plain tests, item by item.
struct NearQuery {
    double p[3];
    double dist;
    bool Hits(const double lo[3], const double hi[3]) const {
        for (int c = 0; c < 3; ++c)
            if (!(p[c] - hi[c] < dist) || !(lo[c] - p[c] < dist))
                return false;
        return true;
    }
    // No item under a node whose box is this far off can pass: the
    // differences only grow towards the items (rounding keeps the order).
    bool Prunes(const double lo[3], const double hi[3]) const {
        for (int c = 0; c < 3; ++c)
            if (p[c] - hi[c] >= dist || lo[c] - p[c] >= dist)
                return true;
        return false;
    }
};

// Apart as Box3::IsBoxOverlap sees it; for nodes, no item under one can
// meet an item under the other (the items' corners lie within the nodes').
bool IsApart(const double aLo[3], const double aHi[3], const double bLo[3], const double bHi[3], double tol) {
    for (int c = 0; c < 3; ++c)
        if (bLo[c] - tol > aHi[c] || aLo[c] - tol > bHi[c])
            return true;
    return false;
}

struct OverlapQuery {
    double lo[3];
    double hi[3];
    double tol;
    bool Apart(const double a[3], const double b[3]) const { return IsApart(a, b, lo, hi, tol); }
    bool Hits(const double a[3], const double b[3]) const { return !Apart(a, b); }
    bool Prunes(const double a[3], const double b[3]) const { return Apart(a, b); }
};

// Overlap on two of the three axes.
struct PlaneOverlapQuery {
    double lo[2];
    double hi[2];
    int axis[2];
    double tol;
    bool Apart(const double a[3], const double b[3]) const {
        for (int c = 0; c < 2; ++c)
            if (lo[c] - tol > b[axis[c]] || a[axis[c]] - tol > hi[c])
                return true;
        return false;
    }
    bool Hits(const double a[3], const double b[3]) const { return !Apart(a, b); }
    bool Prunes(const double a[3], const double b[3]) const { return Apart(a, b); }
};

}  // namespace

void NearBoxes::AddItem(const Item& it) {
    nodes.ReAlloc(0);
    if (IsFiniteItem(it))
        items.Add(it, GrowStep(items.Count()));
    else
        loose.Add(it, GrowStep(loose.Count()));
}

void NearBoxes::Add(const Vec3<double>& p, int tag) {
    Item it;
    for (int c = 0; c < 3; ++c)
        it.lo[c] = it.hi[c] = p[c];
    it.tag = tag;
    AddItem(it);
}

void NearBoxes::Add(const Box3<double>& b, int tag) {
    Item it;
    for (int c = 0; c < 3; ++c) {
        it.lo[c] = b.min[c];
        it.hi[c] = b.max[c];
    }
    it.tag = tag;
    AddItem(it);
}

void NearBoxes::Build(Split split) {
    nodes.ReAlloc(0);
    const int n = items.Count();
    if (n == 0)
        return;
    // Median splits leave leaves of two or more items: fewer than n nodes.
    nodes.ReAllocMem(n);
    auto bound = [this](Node& nd) {
        for (int c = 0; c < 3; ++c) {
            nd.lo[c] = items[nd.first].lo[c];
            nd.hi[c] = items[nd.first].hi[c];
        }
        for (int i = nd.first + 1; i < nd.first + nd.count; ++i)
            for (int c = 0; c < 3; ++c) {
                nd.lo[c] = std::min(nd.lo[c], items[i].lo[c]);
                nd.hi[c] = std::max(nd.hi[c], items[i].hi[c]);
            }
    };
    auto make = [&](int first, int count) {
        Node nd;
        nd.first = first;
        nd.count = count;
        nd.child = -1;
        bound(nd);
        nodes.Add(nd, GrowStep(nodes.Count()));
        return nodes.Count() - 1;
    };
    make(0, n);
    // Cycling: the axis each node's parent split (the root's children start
    // on x), kept beside the nodes while they are made.
    DynamicArray<int8_t> parentAxis;
    if (split == Split::Cycle) {
        parentAxis.ReAllocMem(n);
        parentAxis.Add(2, 16);
    }
    // Nodes are split in the order made, so every parent is done before its
    // children are appended behind the list.
    for (int k = 0; k < nodes.Count(); ++k) {
        const Node nd = nodes[k];
        if (nd.count <= kLeafItems)
            continue;
        int axis = 0;
        if (split == Split::Cycle) {
            axis = (parentAxis[k] + 1) % 3;
            for (int t = 0; t < 2 && !(nd.hi[axis] - nd.lo[axis] > 0); ++t)
                axis = (axis + 1) % 3;
        } else {
            for (int c = 1; c < 3; ++c)
                if (nd.hi[c] - nd.lo[c] > nd.hi[axis] - nd.lo[axis])
                    axis = c;
        }
        const int half = nd.count / 2;
        Item* b = items.Data() + nd.first;
        // Centres halved first: finite corners give a finite centre.
        std::nth_element(b, b + half, b + nd.count, [axis](const Item& x, const Item& y) {
            return x.lo[axis] * 0.5 + x.hi[axis] * 0.5 < y.lo[axis] * 0.5 + y.hi[axis] * 0.5;
        });
        const int left = make(nd.first, half);
        make(nd.first + half, nd.count - half);
        nodes[k].child = left;
        if (split == Split::Cycle) {
            parentAxis.Add(int8_t(axis), GrowStep(parentAxis.Count()));
            parentAxis.Add(int8_t(axis), GrowStep(parentAxis.Count()));
        }
    }
}

void NearBoxes::Find(DynamicArray<int>& out, const Vec3<double>& p, double dist) const {
    // Nothing lies strictly within a distance that is not positive.
    if (!(dist > 0))
        return;
    NearQuery q{{p.x, p.y, p.z}, dist};
    Walk(out, q);
}

void NearBoxes::FindOverlap(DynamicArray<int>& out, const Box3<double>& b, double tol) const {
    OverlapQuery q{{b.min.x, b.min.y, b.min.z}, {b.max.x, b.max.y, b.max.z}, tol};
    Walk(out, q);
}

void NearBoxes::FindOverlap(DynamicArray<int>& out, const Box3<double>& b, int i, int j, double tol) const {
    PlaneOverlapQuery q{{b.min[i], b.min[j]}, {b.max[i], b.max[j]}, {i, j}, tol};
    Walk(out, q);
}

void NearBoxes::FindOverlapPairs(DynamicArray<TagPair>& out, double tol) const {
    const int grow = std::clamp(items.Count() + loose.Count(), 16, 1 << 16);
    auto pair = [&](const Item& x, const Item& y) {
        if (!IsApart(x.lo, x.hi, y.lo, y.hi, tol))
            out.Add(TagPair{x.tag, y.tag}, grow);
    };
    for (int i = 0; i < loose.Count(); ++i) {
        for (int k = i + 1; k < loose.Count(); ++k)
            pair(loose[i], loose[k]);
        for (const Item& it : items)
            pair(loose[i], it);
    }
    if (nodes.Count() == 0) {
        for (int i = 0; i < items.Count(); ++i)
            for (int k = i + 1; k < items.Count(); ++k)
                pair(items[i], items[k]);
        return;
    }
    // Node pairs still to meet; a node met with itself stands for the pairs
    // within it.
    struct NodePair {
        int32_t a;
        int32_t b;
    };
    DynamicArray<NodePair> stack;
    stack.ReAllocMem(2 * kStackDepth);
    stack.Add(NodePair{0, 0}, kStackDepth);
    while (stack.Count() > 0) {
        const NodePair np = stack.Last();
        stack.ReAlloc(stack.Count() - 1);
        const Node& A = nodes[np.a];
        const Node& B = nodes[np.b];
        if (np.a == np.b) {
            if (A.child < 0) {
                for (int i = A.first; i < A.first + A.count; ++i)
                    for (int k = i + 1; k < A.first + A.count; ++k)
                        pair(items[i], items[k]);
            } else {
                stack.Add(NodePair{A.child, A.child + 1}, kStackDepth);
                stack.Add(NodePair{A.child + 1, A.child + 1}, kStackDepth);
                stack.Add(NodePair{A.child, A.child}, kStackDepth);
            }
            continue;
        }
        if (IsApart(A.lo, A.hi, B.lo, B.hi, tol))
            continue;
        if (A.child < 0 && B.child < 0) {
            for (int i = A.first; i < A.first + A.count; ++i)
                for (int k = B.first; k < B.first + B.count; ++k)
                    pair(items[i], items[k]);
        } else if (B.child < 0 || (A.child >= 0 && A.count >= B.count)) {
            stack.Add(NodePair{A.child + 1, np.b}, kStackDepth);
            stack.Add(NodePair{A.child, np.b}, kStackDepth);
        } else {
            stack.Add(NodePair{np.a, B.child + 1}, kStackDepth);
            stack.Add(NodePair{np.a, B.child}, kStackDepth);
        }
    }
}
