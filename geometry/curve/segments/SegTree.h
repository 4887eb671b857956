#pragma once
// Chord pieces of a segment and the bounding tree over them. Each piece is
// short enough that the tangent turns by less than a quarter of a half turn
// (45 degrees) along it, so that one secant run per pair of pieces converges
// quickly; the spheres of the tree prune pairs before any iteration.
//
// S is the segment class; it answers Count, Pnt (point index of control
// point i), CalcCp, Knot, StartT, EndT and CalcTan (ray of point and unit
// tangent).

#include <cmath>
#include <limits>

#include "foundation/spatial/BBtree.h"
#include "foundation/Box.h"
#include "foundation/DynamicArray.h"
#include "foundation/Vec.h"
#include "geometry/base/LineCut.h"
#include "geometry/curve/BKnot.h"

template <class T>
using SegBBtree = BBtree<T, Vec3<T>, BRay3<T>, Box3<T>, Bubble3<T>>;

// One chord piece: its parameter range, the point and unit tangent at both
// ends, and the sphere through the two end points.
template <class T, class S>
struct IterLine {
    using Lines = DynamicArray<IterLine>;

    Range<T> tRange;
    BRay3<T> startRay;
    BRay3<T> endRay;
    Bubble3<T> bubble;

    // Appends the pieces of seg in parameter order.
    static void Alloc(Lines& lines, const S& seg);
    // One piece of radius 0 at the first control point over the whole range.
    static void AllocSingular(Lines& lines, const S& seg);
    // Appends the pieces of one range, halving it while the tangents at its
    // ends turn by 45 degrees or more.
    static void AllocRecur(Lines& lines, const S& seg, const Range<T>& range, const BRay3<T>& rayA,
                           const BRay3<T>& rayB);

private:
    static void Recur(Lines& lines, const S& seg, const Range<T>& range, const BRay3<T>& rayA,
                      const BRay3<T>& rayB, int depth);
};

// Builds node as the subtree over pieces a .. b (inclusive); returns its
// sphere. A leaf holds one piece: its sphere and the cube about it.
template <class T, class S>
const Bubble3<T>& AllocLinesBBtree(SegBBtree<T>& node, const DynamicArray<IterLine<T, S>>& lines, int a,
                                   int b);

// The pieces of a segment and their tree.
template <class T, class S>
class SegTree {
public:
    explicit SegTree(const S& seg) {
        IterLine<T, S>::Alloc(lines, seg);
        if (lines.Count() > 0)
            AllocLinesBBtree<T, S>(tree, lines, 0, lines.Count() - 1);
    }
    SegTree(const SegTree&) = delete;
    SegTree& operator=(const SegTree&) = delete;

    DynamicArray<IterLine<T, S>> lines;
    SegBBtree<T> tree;
};

// ---------------------------------------------------------------------------

namespace segtree_detail {

// Halving stops here even at a corner that never turns less.
inline constexpr int kMaxDepth = 64;
inline constexpr double kQuarterHalfTurn = 0.7853981633974483;

template <class S>
bool IsSingularPnt(const S& seg) {
    const int n = seg.Count();
    if (n < 1 || seg.Pnt(0) < 0)
        return false;
    for (int i = 1; i < n; ++i)
        if (seg.Pnt(i) != seg.Pnt(0))
            return false;
    return true;
}

}  // namespace segtree_detail

template <class T, class S>
void IterLine<T, S>::AllocSingular(Lines& lines, const S& seg) {
    IterLine l;
    l.tRange = Range<T>(seg.StartT(), seg.EndT());
    Vec3<T> p;
    seg.CalcCp(p, 0);
    l.startRay = BRay3<T>(p, Vec3<T>());
    l.endRay = l.startRay;
    l.bubble.Set2Pnt(p, p);
    lines.Add(l, 1);
}

template <class T, class S>
void IterLine<T, S>::Alloc(Lines& lines, const S& seg) {
    if (seg.Count() < 1)
        return;
    if (segtree_detail::IsSingularPnt(seg)) {
        AllocSingular(lines, seg);
        return;
    }
    const BKnot<T>& k = seg.Knot();
    const int p = k.p, m = k.Count();
    if (p < 0 || m < 2 * p + 2)
        return;
    const int parts = seg.Count() == 2 ? 1 : 2;
    lines.ReAllocMem(lines.Count() + (m - 2 * p - 1) * parts);
    BRay3<T> rayA;
    seg.CalcTan(rayA, seg.StartT());
    for (int j = p; j < m - p - 1; ++j) {
        const T k0 = k[j], k1 = k[j + 1];
        const T g = (k1 - k0) / T(parts);
        if (!(g > 0))
            continue;
        for (int h = 1; h <= parts; ++h) {
            T e = k0 + T(h) * g;
            if (e > k1)
                e = k1;
            const Range<T> r(k0 + T(h - 1) * g, e);
            BRay3<T> rayB;
            seg.CalcTan(rayB, r.high);
            AllocRecur(lines, seg, r, rayA, rayB);
            rayA = rayB;
        }
    }
}

template <class T, class S>
void IterLine<T, S>::AllocRecur(Lines& lines, const S& seg, const Range<T>& range, const BRay3<T>& rayA,
                                const BRay3<T>& rayB) {
    Recur(lines, seg, range, rayA, rayB, 0);
}

template <class T, class S>
void IterLine<T, S>::Recur(Lines& lines, const S& seg, const Range<T>& range, const BRay3<T>& rayA,
                           const BRay3<T>& rayB, int depth) {
    const Vec3<T>& a = rayA.d;
    const Vec3<T>& b = rayB.d;
    const Vec3<T> zero;
    bool split = !(a == zero) && !(b == zero) && !(a == b);
    if (split) {
        T c = a.Dot(b);
        c = c < T(-1) ? T(-1) : (c > T(1) ? T(1) : c);
        split = std::acos(c) >= T(segtree_detail::kQuarterHalfTurn);
    }
    const T tm = (range.low + range.high) / 2;
    // A range too short to halve, or a corner the halving never resolves,
    // ends as it is.
    if (split && depth < segtree_detail::kMaxDepth && tm > range.low && tm < range.high) {
        BRay3<T> rayM;
        seg.CalcTan(rayM, tm);
        Recur(lines, seg, Range<T>(range.low, tm), rayA, rayM, depth + 1);
        Recur(lines, seg, Range<T>(tm, range.high), rayM, rayB, depth + 1);
        return;
    }
    IterLine l;
    l.tRange = range;
    l.startRay = rayA;
    l.endRay = rayB;
    l.bubble.Set2Pnt(rayA.o, rayB.o);
    lines.Add(l, 16);
}

template <class T, class S>
const Bubble3<T>& AllocLinesBBtree(SegBBtree<T>& node, const DynamicArray<IterLine<T, S>>& lines, int a,
                                   int b) {
    auto cube = [](Box3<T>& box, const Bubble3<T>& s) {
        const Vec3<T> r(s.rad, s.rad, s.rad);
        box.min = s.cent - r;
        box.max = s.cent + r;
        box.set = true;
    };
    if (a == b) {
        node.index = a;
        node.bubble = lines[a].bubble;
        cube(node.box, node.bubble);
        return node.bubble;
    }
    const int mid = a + (b - a) / 2;
    node.index = -1;
    node.children.ReAllocMem(2);
    auto* first = new SegBBtree<T>();
    node.children.Add(first, 2);
    node.bubble = AllocLinesBBtree<T, S>(*first, lines, a, mid);
    auto* second = new SegBBtree<T>();
    node.children.Add(second, 2);
    const Bubble3<T>& s2 = AllocLinesBBtree<T, S>(*second, lines, mid + 1, b);
    Add2BubbledFnc(node.bubble.cent, node.bubble.rad, node.bubble.rad2, s2.cent, s2.rad);
    cube(node.box, node.bubble);
    // The sphere holds both children's spheres, so it bounds every leaf;
    // the slack covers rounding.
    const double rel = bbtree_detail::kRelSlack + 16.0 * double(std::numeric_limits<T>::epsilon());
    node.reach = double(node.bubble.rad) * (1 + rel) +
                 (bbtree_detail::kAbsSlack + 16.0 * double(std::numeric_limits<T>::epsilon())) *
                     bbtree_detail::AbsSum(node.bubble.cent);
    return node.bubble;
}
