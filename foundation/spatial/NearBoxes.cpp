#include "foundation/spatial/NearBoxes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>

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

namespace {

// Appends the pairs of the items kept aside (each with every other) and
// returns the test that appends one pair, for the search of the rest.
auto LoosePairs(DynamicArray<NearBoxes::TagPair>& out, const DynamicArray<Item>& loose,
                const DynamicArray<Item>& items, double tol) {
    const int grow = std::clamp(items.Count() + loose.Count(), 16, 1 << 16);
    auto pair = [&out, grow, tol](const Item& x, const Item& y) {
        if (!IsApart(x.lo, x.hi, y.lo, y.hi, tol))
            out.Add(NearBoxes::TagPair{x.tag, y.tag}, grow);
    };
    for (int i = 0; i < loose.Count(); ++i) {
        for (int k = i + 1; k < loose.Count(); ++k)
            pair(loose[i], loose[k]);
        for (const Item& it : items)
            pair(loose[i], it);
    }
    return pair;
}

}  // namespace

void NearBoxes::FindOverlapPairs(DynamicArray<TagPair>& out, double tol) const {
    const auto pair = LoosePairs(out, loose, items, tol);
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

namespace {

// The working arrays of the cell search, the thread's from call to call.
struct CellWork {
    DynamicArray<int32_t> first;    // item -> its first cell on each axis (3 each)
    DynamicArray<int32_t> starts;   // cell -> its first entry, by counting
    DynamicArray<int32_t> entries;  // items, cell by cell
    DynamicArray<int32_t> big;      // items over too many cells to enter
};

// Kept while no array has grown past a megabyte.
std::unique_ptr<CellWork>& ThreadCellWork() {
    thread_local std::unique_ptr<CellWork> t_work;
    return t_work;
}

void TrimCellWork() {
    std::unique_ptr<CellWork>& w = ThreadCellWork();
    constexpr int kKept = 1 << 18;
    if (w && (w->entries.Capacity() > kKept || w->starts.Capacity() > kKept || w->first.Capacity() > kKept ||
              w->big.Capacity() > kKept))
        w.reset();
}

// Cells an item may enter before it is tested against every item instead.
constexpr int64_t kItemCells = 8;

}  // namespace

bool NearBoxes::FindOverlapPairsInCells(DynamicArray<TagPair>& out, double tol) const {
    const int n = items.Count();
    if (!(tol >= 0) || !std::isfinite(tol))
        return false;
    // Each item's range of cells on an axis runs from its minimum less tol
    // to its maximum: two boxes overlap exactly when those ranges of numbers
    // meet on every axis, and a cell index that only grows with its
    // coordinate keeps them meeting, so the pair shares the cell of the
    // larger first cells, where alone it is tested.
    double lo[3], hi[3], ext[3];
    double size = 0;
    for (int c = 0; c < 3; ++c) {
        lo[c] = std::numeric_limits<double>::infinity();
        hi[c] = -std::numeric_limits<double>::infinity();
    }
    for (const Item& it : items)
        for (int c = 0; c < 3; ++c) {
            const double a = it.lo[c] - tol;
            if (!(a <= it.hi[c]))
                return false;
            lo[c] = std::min(lo[c], a);
            hi[c] = std::max(hi[c], it.hi[c]);
        }
    for (const Item& it : items) {
        double s = 0;
        for (int c = 0; c < 3; ++c)
            s = std::max(s, it.hi[c] - (it.lo[c] - tol));
        size += s / std::max(n, 1);
    }
    int64_t dims[3] = {1, 1, 1};
    if (n > 0) {
        for (int c = 0; c < 3; ++c) {
            ext[c] = hi[c] - lo[c];
            if (!std::isfinite(ext[c]))
                return false;
        }
        // Cells about as wide as the average item, at most a few per item.
        if (!(size > 0) || !std::isfinite(size))
            size = std::max({ext[0], ext[1], ext[2], 1.0});
        const double most = 4.0 * n + 64;
        for (int round = 0; round < 64; ++round) {
            double cells = 1;
            for (int c = 0; c < 3; ++c)
                cells *= std::floor(ext[c] / size) + 1;
            if (cells <= most)
                break;
            size *= 1.5;
        }
        for (int c = 0; c < 3; ++c)
            dims[c] = int64_t(std::floor(ext[c] / size)) + 1;
        if (dims[0] * dims[1] * dims[2] > int64_t(most))
            return false;
    }
    const double inv = 1 / size;
    // Every coordinate read lies at or above lo: truncation is the floor.
    const int32_t top[3] = {int32_t(dims[0] - 1), int32_t(dims[1] - 1), int32_t(dims[2] - 1)};
    auto cell = [&](double x, int c) {
        const double f = (x - lo[c]) * inv;
        return f <= 0 ? 0 : f >= top[c] ? top[c] : int32_t(f);
    };
    std::unique_ptr<CellWork>& kept = ThreadCellWork();
    if (!kept)
        kept = std::make_unique<CellWork>();
    CellWork& w = *kept;
    const int64_t ncells = dims[0] * dims[1] * dims[2];
    w.first.ReAlloc(3 * n);
    w.starts.ReAlloc(int(ncells) + 1);
    std::fill(w.starts.begin(), w.starts.end(), 0);
    w.big.Reset();
    int64_t total = 0;
    for (int i = 0; i < n; ++i) {
        const Item& it = items[i];
        int32_t s[3], e[3];
        int64_t count = 1;
        for (int c = 0; c < 3; ++c) {
            s[c] = cell(it.lo[c] - tol, c);
            e[c] = cell(it.hi[c], c);
            count *= e[c] - s[c] + 1;
            w.first[3 * i + c] = s[c];
        }
        if (count > kItemCells) {
            w.big.Add(i, 64);
            w.first[3 * i] = -1;
            continue;
        }
        total += count;
        for (int32_t z = s[2]; z <= e[2]; ++z)
            for (int32_t y = s[1]; y <= e[1]; ++y)
                for (int32_t x = s[0]; x <= e[0]; ++x)
                    ++w.starts[int((z * dims[1] + y) * dims[0] + x)];
    }
    // Crowded cells or many large items would test far more pairs than the
    // tree: it is left to find them.
    const int64_t budget = 32 * int64_t(n) + 4096;
    int64_t tests = int64_t(w.big.Count()) * n;
    for (int64_t k = 0; k < ncells && tests <= budget; ++k)
        tests += int64_t(w.starts[int(k)]) * (w.starts[int(k)] - 1) / 2;
    if (tests > budget) {
        TrimCellWork();
        return false;
    }
    for (int64_t k = 1; k <= ncells; ++k)
        w.starts[int(k)] += w.starts[int(k - 1)];
    w.entries.ReAlloc(int(total));
    for (int i = n - 1; i >= 0; --i) {
        if (w.first[3 * i] < 0)
            continue;
        const Item& it = items[i];
        const int32_t* s = &w.first[3 * i];
        const int32_t e[3] = {cell(it.hi[0], 0), cell(it.hi[1], 1), cell(it.hi[2], 2)};
        for (int32_t z = s[2]; z <= e[2]; ++z)
            for (int32_t y = s[1]; y <= e[1]; ++y)
                for (int32_t x = s[0]; x <= e[0]; ++x)
                    w.entries[--w.starts[int((z * dims[1] + y) * dims[0] + x)]] = i;
    }
    const auto pair = LoosePairs(out, loose, items, tol);
    for (int b = 0; b < w.big.Count(); ++b)
        for (int i = 0; i < n; ++i)
            // Two large items meet once, from the earlier one.
            if (i != w.big[b] && (w.first[3 * i] >= 0 || i > w.big[b]))
                pair(items[w.big[b]], items[i]);
    int k = 0;
    for (int32_t z = 0; z <= top[2]; ++z)
        for (int32_t y = 0; y <= top[1]; ++y)
            for (int32_t x = 0; x <= top[0]; ++x, ++k) {
                const int32_t from = w.starts[k], to = w.starts[k + 1];
                for (int32_t p = from; p + 1 < to; ++p) {
                    const int32_t* sp = &w.first[3 * w.entries[p]];
                    for (int32_t q = p + 1; q < to; ++q) {
                        const int32_t* sq = &w.first[3 * w.entries[q]];
                        if (std::max(sp[0], sq[0]) == x && std::max(sp[1], sq[1]) == y &&
                            std::max(sp[2], sq[2]) == z)
                            pair(items[w.entries[p]], items[w.entries[q]]);
                    }
                }
            }
    TrimCellWork();
    return true;
}
