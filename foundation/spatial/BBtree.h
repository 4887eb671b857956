#pragma once
// Bounding-volume tree over the items of a list (cells of a quad grid,
// polygons, curve pieces). Every node carries the axis-aligned box of
// everything below it and the sphere around that box; a leaf stands for one
// item by its index in the source list.
//
// Queries append to their output and never clear it. They walk the tree with
// an explicit stack, in depth-first order with children in order, so deep
// trees do not recurse.
//
// The sphere around a sub-box can stick out of the sphere around the
// enclosing box (the spheres are circumscribed about nested boxes), so a
// test against an inner node's own sphere could drop items whose sphere
// passes. Inner nodes are therefore tested against a sphere about their
// centre that holds every leaf sphere below them: the builders measure its
// radius (`reach`); a node without one falls back to a bound that needs no
// measure. Leaves use their own sphere. The hits are exactly those of the
// leaf test applied to every item.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <new>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "foundation/Box.h"
#include "foundation/Container.h"
#include "foundation/DynamicArray.h"
#include "foundation/PAxis.h"
#include "foundation/Vec.h"

// The box of a list item: its own `box` field. Item types that keep their
// box elsewhere overload this beside their definition (found by ADL).
template <class Item>
inline const auto& BBtreeItemBox(const Item& item) {
    return item.box;
}

namespace bbtree_detail {

// Growth of the index lists that the queries fill.
inline constexpr int kIdxStep = 16;
// Growth of a polygon node's children.
inline constexpr int kVolChildStep = 4;
// Half-width of the straddling band, as a share of the half extent.
inline constexpr double kBandShare = 0.2;
inline constexpr double kQuarterTurn = 1.57079632679489661923;
// Every sphere around a sub-box lies within sqrt(2) times the sphere around
// the box: with half extents h of the box, a sub-box of offset o and half
// extents g (|o_i| + g_i <= h_i) reaches |o| + |g| <= sqrt(2) |h|.
inline constexpr double kSqrt2 = 1.41421356237309504880;
// Pruning slack against rounding: relative to the radius, absolute to the
// size of the coordinates, and on angles.
inline constexpr double kRelSlack = 1e-9;
inline constexpr double kAbsSlack = 1e-12;
inline constexpr double kAngSlack = 1e-9;

// A stack that lives on the machine stack until it outgrows kLocal entries.
template <class E, int kLocal = 96>
class WorkStack {
public:
    WorkStack() = default;
    WorkStack(const WorkStack&) = delete;
    WorkStack& operator=(const WorkStack&) = delete;
    ~WorkStack() {
        if (heap_)
            std::free(heap_);
    }
    bool Empty() const { return n_ == 0; }
    void Push(const E& e) {
        if (n_ == cap_)
            Grow();
        Data()[n_++] = e;
    }
    E Pop() { return Data()[--n_]; }

private:
    E* Data() { return heap_ ? heap_ : local_; }
    void Grow() {
        const int cap = cap_ * 2;
        E* p = static_cast<E*>(std::malloc(sizeof(E) * size_t(cap)));
        if (!p)
            throw std::bad_alloc();
        for (int i = 0; i < n_; ++i)
            p[i] = Data()[i];
        if (heap_)
            std::free(heap_);
        heap_ = p;
        cap_ = cap;
    }
    static_assert(std::is_trivially_copyable_v<E>);
    E local_[kLocal];
    E* heap_ = nullptr;
    int n_ = 0;
    int cap_ = kLocal;
};

template <class V>
inline double AbsSum(const V& c) {
    return std::abs(double(c.x)) + std::abs(double(c.y)) + std::abs(double(c.z));
}

// atan(a / d), a quarter turn when d is 0 (also for a = 0).
inline double AtanRatio(double a, double d) {
    return d == 0 ? kQuarterTurn : std::atan(a / d);
}

// A query box of a many-query walk as every node test reads it: its
// minimum less the tolerance and its maximum.
struct GrownBox {
    double lo[3], hi[3];
};

// The nodes' box test for a node's minimum less the tolerance (nlo) and its
// maximum: apart when, on some axis, either side's minimum less the
// tolerance exceeds the other's maximum (each comparison the walk's own).
inline bool GrownApart(const double* nlo, const double* nhi, const GrownBox& q) {
    return nlo[0] > q.hi[0] || q.lo[0] > nhi[0] || nlo[1] > q.hi[1] || q.lo[1] > nhi[1] || nlo[2] > q.hi[2] ||
           q.lo[2] > nhi[2];
}

// A box tree over the leaf children of one node. The polygon builder keeps
// every item that straddles a node's middle band as a direct leaf child, and
// on a closed surface that is a fifth of the items below the node, so a walk
// that tests them one by one is quadratic. The index answers which of them
// may overlap a box (a superset of the box-test hits, as child positions,
// ascending); the walk still tests each one itself.
template <class B>
class LeafIndex {
public:
    static constexpr int kMinLeaves = 12;
    static constexpr int kBucket = 4;

    // pos: positions of the leaf children, ascending; inner: those of the
    // other children, ascending; box(k) the box of child k.
    template <class BoxOf>
    void Build(const std::vector<int>& pos, std::vector<int> inner, const BoxOf& boxOf) {
        inner_ = std::move(inner);
        std::vector<int> ids;
        ids.reserve(pos.size());
        for (int k : pos) {
            const auto& b = boxOf(k);
            bool bad = false;
            for (int a = 0; a < 3; ++a)
                bad = bad || std::isnan(double(b.min[a])) || std::isnan(double(b.max[a]));
            // A box with a missing coordinate passes on that axis whatever
            // the query: it is always handed back.
            if (bad)
                odd_.push_back(k);
            else
                ids.push_back(k);
        }
        if (ids.empty())
            return;
        nodes_.reserve(4 * ids.size() / kBucket + 2);
        nodes_.push_back(Node{});
        BuildNode(0, ids, 0, int(ids.size()), boxOf);
        items_ = std::move(ids);
    }

    const std::vector<int>& Inner() const { return inner_; }

    // Query for many queries by one walk: qs their boxes, pos[0] ..
    // pos[n - 1] the ones asked; a pair (position, pos[i]) for each
    // candidate of each, a query's positions in no set order. buf is
    // scratch.
    void QueryEach(std::vector<std::pair<int, int>>& out, const GrownBox* qs, const int* pos, size_t n,
                   double tol, std::vector<int>& buf) const {
        for (int k : odd_)
            for (size_t i = 0; i < n; ++i)
                out.emplace_back(k, pos[i]);
        if (nodes_.empty() || n == 0)
            return;
        // A node and the run of buf holding the queries it is tested against.
        struct Entry {
            int node;
            size_t from, to;
        };
        buf.assign(pos, pos + n);
        WorkStack<Entry> st;
        st.Push(Entry{0, 0, n});
        while (!st.Empty()) {
            const Entry e = st.Pop();
            const Node& nd = nodes_[size_t(e.node)];
            const double nlo[3] = {nd.lo[0] - tol, nd.lo[1] - tol, nd.lo[2] - tol};
            const size_t from = buf.size();
            for (size_t i = e.from; i < e.to; ++i)
                if (const int q = buf[i]; !GrownApart(nlo, nd.hi, qs[q]))
                    buf.push_back(q);
            const size_t to = buf.size();
            if (from == to)
                continue;
            if (nd.count > 0) {
                for (size_t i = from; i < to; ++i)
                    for (int k = nd.first; k < nd.first + nd.count; ++k)
                        out.emplace_back(items_[size_t(k)], buf[i]);
                buf.resize(from);  // nothing on the stack reads past from
                continue;
            }
            st.Push(Entry{nd.first, from, to});
            st.Push(Entry{nd.first + 1, from, to});
        }
    }

    // The candidate positions for box q grown by tol, ascending.
    void Query(std::vector<int>& out, const B& q, double tol) const {
        out.clear();
        out.insert(out.end(), odd_.begin(), odd_.end());
        if (!nodes_.empty()) {
            WorkStack<int> st;
            st.Push(0);
            while (!st.Empty()) {
                const Node& n = nodes_[size_t(st.Pop())];
                bool apart = false;
                for (int a = 0; a < 3 && !apart; ++a)
                    apart = n.lo[a] - tol > double(q.max[a]) || double(q.min[a]) - tol > n.hi[a];
                if (apart)
                    continue;
                if (n.count > 0) {
                    out.insert(out.end(), items_.begin() + n.first, items_.begin() + n.first + n.count);
                } else {
                    st.Push(n.first);
                    st.Push(n.first + 1);
                }
            }
        }
        std::sort(out.begin(), out.end());
    }

private:
    struct Node {
        double lo[3], hi[3];
        int first;  // leaf: first item; inner: first of two children in a row
        int count;  // items of a leaf; 0 for an inner node
    };

    // Fills node slot over ids[from, to); the two children of an inner node
    // are made in a row, so it keeps only the first one's place.
    template <class BoxOf>
    void BuildNode(int slot, std::vector<int>& ids, int from, int to, const BoxOf& boxOf) {
        Node n{};
        double clo[3], chi[3];
        for (int a = 0; a < 3; ++a) {
            n.lo[a] = clo[a] = HUGE_VAL;
            n.hi[a] = chi[a] = -HUGE_VAL;
        }
        for (int i = from; i < to; ++i) {
            const auto& b = boxOf(ids[size_t(i)]);
            for (int a = 0; a < 3; ++a) {
                n.lo[a] = std::min(n.lo[a], double(b.min[a]));
                n.hi[a] = std::max(n.hi[a], double(b.max[a]));
                const double c = 0.5 * double(b.min[a]) + 0.5 * double(b.max[a]);
                clo[a] = std::min(clo[a], c);
                chi[a] = std::max(chi[a], c);
            }
        }
        if (to - from <= kBucket) {
            n.first = from;
            n.count = to - from;
            nodes_[size_t(slot)] = n;
            return;
        }
        int ax = 0;
        for (int a = 1; a < 3; ++a)
            if (chi[a] - clo[a] > chi[ax] - clo[ax])
                ax = a;
        const int mid = from + (to - from) / 2;
        const auto centre = [&](int k) {
            const auto& b = boxOf(k);
            const double c = 0.5 * double(b.min[ax]) + 0.5 * double(b.max[ax]);
            return std::isnan(c) ? 0.0 : c;  // endless both ways; the order must stay strict
        };
        std::nth_element(ids.begin() + from, ids.begin() + mid, ids.begin() + to,
                         [&](int x, int y) { return centre(x) < centre(y); });
        const int kids = int(nodes_.size());
        nodes_.push_back(Node{});
        nodes_.push_back(Node{});
        n.first = kids;
        n.count = 0;
        nodes_[size_t(slot)] = n;
        BuildNode(kids, ids, from, mid, boxOf);
        BuildNode(kids + 1, ids, mid, to, boxOf);
    }

    std::vector<Node> nodes_;
    std::vector<int> items_;  // child positions, grouped by index leaf
    std::vector<int> odd_;    // positions whose box has a NaN
    std::vector<int> inner_;  // positions of the inner children
};

}  // namespace bbtree_detail

template <class T, class V, class R, class B, class S>
class BBtree {
public:
    BBtree() : index(-1), box(), bubble(), children(), reach(-1) {}
    BBtree(const BBtree&) = delete;
    BBtree& operator=(const BBtree&) = delete;
    virtual ~BBtree() {
        index = -1;
        FreeBlock();
        children.ResetMem();
    }

    bool IsLeaf() const { return index >= 0; }

    // ---------------------------------------------------------------------
    // Builders

    // Builds the subtree over the inclusive cell range (min = first row and
    // column, max = last row and column) of a grid of quad cells, each with its
    // own box, into this node, which must be new. A leaf's index is
    // row + column x (row count). Returns this node's box. A range outside the
    // grid or an empty one, or a node that is not new, builds nothing and
    // returns the box unchanged.
    template <class Grid>
    B AllocQuadsBBtree(const Grid& quads, const Box2<int>& range) {
        return AllocQuads(quads, range, false);
    }

    // The same tree with every node below this one in a single heap block
    // that this node owns (one allocation in place of two a node). Such a
    // tree is read and deleted whole, never edited.
    template <class Grid>
    B AllocQuadsBBtreeBlock(const Grid& quads, const Box2<int>& range) {
        return AllocQuads(quads, range, true);
    }

    // Builds the subtree over the listed items of a container (pointers to
    // items that each carry their own box) into this node, given the box of
    // those items. Takes over the index list and deletes it. Indices outside the
    // container and empty slots are left out. A leaf gets no children: it
    // only deletes the list.
    template <class Cont>
    void AllocVolumesBBtreeBranch(Cont& polys, const B& nodeBox, DynamicArray<int>* idx) {
        if (index >= 0) {
            delete idx;
            return;
        }
        struct Work {
            BBtree* node;
            B box;
            DynamicArray<int>* idx;
        };
        std::vector<Work> work;
        std::vector<BBtree*> made;  // parents before their children
        work.push_back(Work{this, nodeBox, idx});
        while (!work.empty()) {
            Work w = work.back();
            work.pop_back();
            made.push_back(w.node);
            w.node->SplitVolumes(polys, w.box, w.idx, work);
            w.node->IndexLeaves();
        }
        // Children before parents; the largest leaf radius of each inner node is
        // kept until its parent is measured.
        std::unordered_map<const BBtree*, double> leafRad;
        for (size_t k = made.size(); k-- > 0;) {
            BBtree* n = made[k];
            leafRad[n] = n->MeasureReach([&](int i) {
                const BBtree* ch = n->children[i];
                return ch->index >= 0 ? double(ch->bubble.rad) : leafRad[ch];
            });
        }
    }

    // Builds the tree over every item of a container (pointers to items that
    // carry their own box): the root box is the union of the items' boxes,
    // the branches below come from AllocVolumesBBtreeBranch over the indices
    // 0 .. count-1. A tree already built (an inner node with children) and
    // an empty container leave the tree as it was.
    template <class Cont>
    void AllocVolumesBBtree(Cont& polys) {
        if ((index < 0 && children.Count() > 0) || polys.Count() <= 0)
            return;
        B all;
        all.SetInverted();
        const int n = polys.Count();
        auto* idx = new DynamicArray<int>();
        idx->ReAllocMem(n);
        for (int i = 0; i < n; ++i) {
            idx->Add(i, n);
            if (polys[i])
                all.AddBoxFast(BBtreeItemBox(*polys[i]));
        }
        bubble.SetBoxPersp(all);
        AllocVolumesBBtreeBranch(polys, all, idx);
    }

    // ---------------------------------------------------------------------
    // Queries

    // Appends every leaf whose box overlaps the query box, grown by tol, on the
    // world axes a and b (0 = x, 1 = y, 2 = z); touching counts. False, and
    // nothing appended, for an axis outside 0 to 2.
    bool CalcBox2dOverlap(DynamicArray<int>& out, const B& q, int a, int b, double tol) const {
        if (a < 0 || a > 2 || b < 0 || b > 2)
            return false;
        switch (a * 3 + b) {
            case 0:
                Box2dWalk<0, 0>(out, q, tol);
                break;
            case 1:
                Box2dWalk<0, 1>(out, q, tol);
                break;
            case 2:
                Box2dWalk<0, 2>(out, q, tol);
                break;
            case 3:
                Box2dWalk<1, 0>(out, q, tol);
                break;
            case 4:
                Box2dWalk<1, 1>(out, q, tol);
                break;
            case 5:
                Box2dWalk<1, 2>(out, q, tol);
                break;
            case 6:
                Box2dWalk<2, 0>(out, q, tol);
                break;
            case 7:
                Box2dWalk<2, 1>(out, q, tol);
                break;
            default:
                Box2dWalk<2, 2>(out, q, tol);
                break;
        }
        return true;
    }

    // Appends every leaf whose box overlaps the query box when both are grown
    // by tol (apart when, on some axis, one's minimum minus tol exceeds the
    // other's maximum); a node whose box fails is skipped with everything
    // below it. Depth-first order, the list growing 16 at a time.
    void CalcBoxOverlap(DynamicArray<int>& out, const B& q, double tol) const {
        bbtree_detail::WorkStack<const BBtree*> st;
        std::vector<int> near;
        st.Push(this);
        while (!st.Empty()) {
            const BBtree* n = st.Pop();
            bool apart = false;
            for (int a = 0; a < 3 && !apart; ++a)
                apart = double(n->box.min[a]) - tol > double(q.max[a]) ||
                        double(q.min[a]) - tol > double(n->box.max[a]);
            if (apart)
                continue;
            if (n->index >= 0) {
                out.Add(n->index, bbtree_detail::kIdxStep);
            } else if (!n->leafIndex) {
                n->PushChildren(st);
            } else {
                // Inner children all, leaf children only where the index may
                // find them; each is tested as it comes off the stack.
                n->leafIndex->Query(near, q, tol);
                const std::vector<int>& inner = n->leafIndex->Inner();
                size_t c = near.size(), i = inner.size();
                while (c > 0 || i > 0) {
                    const bool takeInner = c == 0 || (i > 0 && inner[i - 1] > near[c - 1]);
                    st.Push(n->children[takeInner ? inner[--i] : near[--c]]);
                }
            }
        }
    }

    // CalcBoxOverlap for many query boxes by one walk: ids lists the
    // queries, boxOf(id) gives each one's box. Appends a pair (id, leaf) for
    // every hit, each id's leaves in the order CalcBoxOverlap gives them (a
    // node is tested against the queries its parent passed, children in
    // order). Pairs of different ids interleave.
    template <class BoxOf>
    void CalcBoxOverlapEach(std::vector<std::pair<int, int>>& out, const std::vector<int>& ids,
                            const BoxOf& boxOf, double tol) const {
        using bbtree_detail::GrownApart;
        using bbtree_detail::GrownBox;
        // A node and the run of buf holding the queries (by place in ids)
        // it is tested against.
        struct Entry {
            const BBtree* node;
            size_t from, to;
        };
        if (ids.empty())
            return;
        std::vector<GrownBox> qs(ids.size());
        std::vector<int> buf(ids.size());
        for (size_t i = 0; i < ids.size(); ++i) {
            const B& q = boxOf(ids[i]);
            for (int a = 0; a < 3; ++a) {
                qs[i].lo[a] = double(q.min[a]) - tol;
                qs[i].hi[a] = double(q.max[a]);
            }
            buf[i] = int(i);
        }
        std::vector<int> near, count, fill;
        std::vector<std::pair<int, int>> posQ;
        bbtree_detail::WorkStack<Entry> st;
        st.Push(Entry{this, 0, buf.size()});
        while (!st.Empty()) {
            const Entry e = st.Pop();
            const BBtree* n = e.node;
            double nlo[3], nhi[3];
            for (int a = 0; a < 3; ++a) {
                nlo[a] = double(n->box.min[a]) - tol;
                nhi[a] = double(n->box.max[a]);
            }
            const size_t from = buf.size();
            for (size_t i = e.from; i < e.to; ++i)
                if (const int q = buf[i]; !GrownApart(nlo, nhi, qs[size_t(q)]))
                    buf.push_back(q);
            const size_t to = buf.size();
            if (from == to)
                continue;
            if (n->index >= 0) {
                for (size_t i = from; i < to; ++i)
                    out.emplace_back(ids[size_t(buf[i])], int(n->index));
                buf.resize(from);  // nothing on the stack reads past from
                continue;
            }
            const int nc = n->children.Count();
            if (!n->leafIndex) {
                for (int k = nc - 1; k >= 0; --k)
                    st.Push(Entry{n->children[k], from, to});
                continue;
            }
            // Leaf children each against the queries whose index answer
            // lists them (runs by position), inner children against all.
            posQ.clear();
            n->leafIndex->QueryEach(posQ, qs.data(), buf.data() + from, to - from, tol, near);
            count.assign(size_t(nc) + 1, 0);
            for (const auto& pq : posQ)
                ++count[size_t(pq.first) + 1];
            for (int k = 0; k < nc; ++k)
                count[size_t(k) + 1] += count[size_t(k)];
            const size_t base = buf.size();
            buf.resize(base + posQ.size());
            fill.assign(count.begin(), count.end() - 1);
            for (const auto& pq : posQ)
                buf[base + size_t(fill[size_t(pq.first)]++)] = pq.second;
            const std::vector<int>& inner = n->leafIndex->Inner();
            size_t i = inner.size();
            for (int k = nc - 1; k >= 0; --k) {
                if (i > 0 && inner[size_t(i - 1)] == k) {
                    --i;
                    st.Push(Entry{n->children[k], from, to});
                } else if (count[size_t(k)] < count[size_t(k) + 1]) {
                    st.Push(Entry{n->children[k], base + size_t(count[size_t(k)]),
                                  base + size_t(count[size_t(k) + 1])});
                }
            }
        }
    }

    // Appends every leaf whose sphere comes within tol of the segment ab:
    // distance from its centre to the segment <= radius + tol (a NaN never
    // passes). Inner nodes are tested by the sphere that holds their leaves.
    // The list grows 1024 at a time.
    void CalcOverlapedAbscissa(DynamicArray<int>& out, const V& a, const V& b, double tol) const {
        bbtree_detail::WorkStack<const BBtree*> st;
        st.Push(this);
        while (!st.Empty()) {
            const BBtree* n = st.Pop();
            const double d = double(n->bubble.cent.DistEdg(a, b));
            if (!(d <= n->OuterRad() + tol))
                continue;
            if (n->index >= 0)
                out.Add(n->index, kAbscissaStep);
            else
                n->PushChildren(st);
        }
    }

    // Pick in an axis view: the leaves whose boxes, seen along the view, come
    // within tol of the ray's origin. False, nothing appended, when the axis is
    // not one of the six axis views.
    bool CalcOrthoEvent(DynamicArray<int>& out, const R& ray, e_PAxis axis, double tol) const {
        if (!IsPAxisView(axis))
            return false;
        B q;
        q.min = ray.o;
        q.max = ray.o;
        q.set = true;
        return CalcBox2dOverlap(out, q, s_xpaxis[axis], s_ypaxis[axis], tol);
    }

    // Pick in a perspective view: a node is hit when its sphere, seen from the
    // eye, comes within the pick angle atan(tol / |origin - eye|) of the ray's
    // direction: pick angle + atan(radius / |centre - eye|) > the angle between
    // the direction and centre - eye.
    void CalcPerspectiveEvent(DynamicArray<int>& out, const R& ray, const V& eye, double tol) const {
        using namespace bbtree_detail;
        const double l0 = double(ray.o.Dist(eye));
        const double dl = double(ray.d.Length());
        if (tol >= 0 && dl > 0 && std::isfinite(dl)) {
            PerspFast(out, ray.d, dl, eye, l0, tol);
            return;
        }
        // Negative or odd tolerances and zero directions: the angles themselves.
        const double pick = AtanRatio(tol, l0);
        WorkStack<const BBtree*> st;
        st.Push(this);
        while (!st.Empty()) {
            const BBtree* n = st.Pop();
            const V e = n->bubble.cent - eye;
            const double d = double(e.Length());
            const double ang = double(ray.d.Angle(e));
            if (n->index >= 0) {
                if (pick + AtanRatio(double(n->bubble.rad), d) > ang)
                    out.Add(n->index, kIdxStep);
                continue;
            }
            const double ro = n->OuterRad();
            if (!(d <= ro)) {
                const double beta = std::asin(ro / d);
                if (!(pick + beta + kAngSlack > ang))
                    continue;
            }
            n->PushChildren(st);
        }
    }

    // Appends the pair (leaf here, leaf there) for every pair of leaves whose
    // spheres come within tol: radius + radius + tol >= distance of centres.
    // The descent goes into the inner node, into the larger one when both are
    // inner (into the other tree's when equal). The pair list grows by step.
    void CalcBubTreeOverlap(DynamicArray<Vec2<int>>& out, const BBtree& other, int step, double tol) const {
        struct Pair {
            const BBtree* p;
            const BBtree* q;
        };
        bbtree_detail::WorkStack<Pair> st;
        st.Push(Pair{this, &other});
        while (!st.Empty()) {
            const Pair pr = st.Pop();
            const BBtree* p = pr.p;
            const BBtree* q = pr.q;
            const bool pLeaf = p->index >= 0, qLeaf = q->index >= 0;
            const double dist2 = double(p->bubble.cent.DistSq(q->bubble.cent));
            if (pLeaf && qLeaf) {
                // Leaves compare distances themselves: touching spheres are common
                // in regular grids and squares would round them apart.
                const double s = double(p->bubble.rad) + double(q->bubble.rad) + tol;
                if (s < std::sqrt(dist2))
                    continue;
                out.Add(Vec2<int>(p->index, q->index), step);
                continue;
            }
            const double s = p->OuterRad() + q->OuterRad() + tol;
            if (s < 0 || s * s < dist2)
                continue;
            if (!pLeaf && (qLeaf || p->bubble.rad > q->bubble.rad)) {
                for (int k = p->children.Count() - 1; k >= 0; --k)
                    st.Push(Pair{p->children[k], q});
            } else {
                for (int k = q->children.Count() - 1; k >= 0; --k)
                    st.Push(Pair{p, q->children[k]});
            }
        }
    }

    // Appends (item, distance from p to the leaf's sphere centre) for every
    // leaf whose sphere comes within maxDist of p: |p - centre| - radius <=
    // maxDist (a NaN never passes). The output grows by step items; its
    // element is built from {item, distance}.
    template <class Out>
    void CalcPntInsideBubble(DynamicArray<Out>& out, const V& p, int step, double maxDist) const {
        const int grow = step > 0 ? step : bbtree_detail::kIdxStep;
        bbtree_detail::WorkStack<const BBtree*> st;
        st.Push(this);
        while (!st.Empty()) {
            const BBtree* n = st.Pop();
            const double d = double(p.Dist(n->bubble.cent));
            if (!(d - n->OuterRad() <= maxDist))
                continue;
            if (n->index >= 0)
                out.Add(Out{n->index, static_cast<decltype(Out::t)>(d)}, grow);
            else
                n->PushChildren(st);
        }
    }

    // The leaves CalcPntInsideBubble lists for p and maxDist, one at a time
    // by (K(distance), item), nearest first: a heap of the nodes opened so
    // far, an inner node keyed by a lower bound of its leaves' distances, so
    // that a caller who needs only the nearest few opens only the nodes about
    // them. K is the distance type of the caller's order.
    template <class K>
    class NearFirst {
    public:
        NearFirst(const BBtree& root, const V& p, double maxDist) : p_(p), maxDist_(maxDist) { Open(root); }
        NearFirst(const NearFirst&) = delete;
        NearFirst& operator=(const NearFirst&) = delete;

        // The next leaf's item and distance; false when none is left.
        bool Next(int32_t& item, K& dist) {
            while (heap_.Count() > 0) {
                std::pop_heap(heap_.begin(), heap_.end(), Later{});
                const Entry e = heap_[heap_.Count() - 1];
                heap_.ReAlloc(heap_.Count() - 1);
                if (e.item >= 0) {
                    item = e.item;
                    dist = e.dist;
                    return true;
                }
                for (int k = 0; k < e.node->children.Count(); ++k)
                    Open(*e.node->children[k]);
            }
            return false;
        }

    private:
        struct Entry {
            double key;
            int32_t item;  // -1 for an inner node, which comes before leaves of its key
            K dist;
            const BBtree* node;
        };
        struct Later {
            bool operator()(const Entry& a, const Entry& b) const {
                if (a.key != b.key)
                    return a.key > b.key;
                return a.item > b.item;
            }
        };
        // The node's test as the listing applies it; a passing leaf keyed by
        // its distance, an inner node by its distance less its reach and a
        // margin over the rounding of both.
        void Open(const BBtree& n) {
            const double d = double(p_.Dist(n.bubble.cent));
            const double r = n.OuterRad();
            if (!(d - r <= maxDist_))
                return;
            if (n.index >= 0) {
                const K t = static_cast<K>(d);
                Push(Entry{double(t), n.index, t, &n});
            } else {
                // Its leaves' centres lie in its box and within its reach:
                // the nearer of the two bounds, less the margin.
                constexpr double kEps = std::max({1e-9, 16 * double(std::numeric_limits<K>::epsilon()),
                                                  16 * double(std::numeric_limits<T>::epsilon())});
                const double g = BoxGap(n.box);
                const bool boxed = g > d - r;  // not a number never wins
                const double key = (boxed ? g : d - r) - kEps * (d + r + (boxed ? g : 0.0));
                // Not a number (infinite distance and reach): opened first.
                Push(Entry{std::isnan(key) ? -std::numeric_limits<double>::infinity() : key, -1, K(0), &n});
            }
        }
        // Distance from p to box b (0 inside it); not a number for an unset
        // or inverted box, which then bounds nothing.
        double BoxGap(const B& b) const {
            if (!b.set)
                return std::numeric_limits<double>::quiet_NaN();
            double s = 0;
            for (int a = 0; a < 3; ++a) {
                const double lo = double(b.min[a]), hi = double(b.max[a]), x = double(p_[a]);
                if (!(lo <= hi))
                    return std::numeric_limits<double>::quiet_NaN();
                const double o = x < lo ? lo - x : (x > hi ? x - hi : 0.0);
                s += o * o;
            }
            return std::sqrt(s);
        }
        void Push(const Entry& e) {
            heap_.Add(e, 64);
            std::push_heap(heap_.begin(), heap_.end(), Later{});
        }

        const V p_;
        const double maxDist_;
        Entry room_[64];
        DynamicArray<Entry> heap_{room_, 64};
    };

    // The leaf test of the perspective pick, on one node's sphere: what every
    // item is measured by. Public so that a scan over items can share it.
    static constexpr int kAbscissaStep = 1024;

    static bool IsPerspHit(const V& cent, double rad, const R& ray, const V& eye, double tol) {
        using bbtree_detail::AtanRatio;
        const double pick = AtanRatio(tol, double(ray.o.Dist(eye)));
        const V e = cent - eye;
        return pick + AtanRatio(rad, double(e.Length())) > double(ray.d.Angle(e));
    }

    int32_t index;               // item of a leaf; -1 for an inner node
    B box;                       // around everything below the node
    S bubble;                    // sphere around the box
    Container<BBtree> children;  // owned; empty for a leaf
    // Radius about the sphere's centre that holds every leaf sphere below an
    // inner node (rounding slack included); negative until measured.
    double reach;
    // Over the leaf children of a node that has many (the polygon builder's
    // straddling items); null otherwise.
    std::unique_ptr<bbtree_detail::LeafIndex<B>> leafIndex;

private:
    struct Block;
    // The nodes below a root built by AllocQuadsBBtreeBlock; null otherwise.
    Block* block_ = nullptr;

    // Radius of a sphere about this node's centre that holds every leaf
    // sphere below it; a leaf's own radius.
    double OuterRad() const {
        using namespace bbtree_detail;
        const double r = double(bubble.rad);
        if (index >= 0)
            return r;
        if (reach >= 0)
            return reach;
        return r * (kSqrt2 * (1 + kRelSlack)) + kAbsSlack * AbsSum(bubble.cent);
    }

    // Measures `reach` once the children are built; leafRad(k) is the largest
    // leaf radius below child k. Each child's leaves lie within its own reach
    // about its centre, and also within its box grown by that largest radius;
    // the nearer of the two bounds counts. Returns the largest leaf radius
    // below this node. A child that cannot be measured (not a number) leaves
    // the node never pruned.
    template <class F>
    double MeasureReach(const F& leafRad) {
        using namespace bbtree_detail;
        const V& c = bubble.cent;
        double m = 0, lm = 0;
        bool odd = false;
        for (int k = 0; k < children.Count(); ++k) {
            const BBtree* ch = children[k];
            const double lr = leafRad(k);
            double v = double(ch->bubble.cent.Dist(c)) + ch->OuterRad();
            if (ch->index < 0) {
                double f = 0;  // farthest corner of the child's box from c
                for (int a = 0; a < 3; ++a) {
                    const double e = std::max(std::abs(double(ch->box.min[a]) - double(c[a])),
                                              std::abs(double(ch->box.max[a]) - double(c[a])));
                    f += e * e;
                }
                v = std::min(v, std::sqrt(f) + lr);
            }
            if (std::isnan(v) || std::isnan(lr))
                odd = true;
            if (v > m)
                m = v;
            if (lr > lm)
                lm = lr;
        }
        reach = odd ? HUGE_VAL : m * (1 + kRelSlack) + kAbsSlack * AbsSum(c);
        return odd ? HUGE_VAL : lm;
    }

    void IndexLeaves() {
        std::vector<int> pos, inner;
        for (int k = 0; k < children.Count(); ++k)
            (children[k]->index >= 0 ? pos : inner).push_back(k);
        if (int(pos.size()) < bbtree_detail::LeafIndex<B>::kMinLeaves)
            return;
        leafIndex = std::make_unique<bbtree_detail::LeafIndex<B>>();
        leafIndex->Build(pos, std::move(inner), [&](int k) -> const B& { return children[k]->box; });
    }

    template <class St>
    void PushChildren(St& st) const {
        for (int k = children.Count() - 1; k >= 0; --k)
            st.Push(children[k]);
    }

    template <class Grid>
    B AllocQuads(const Grid& quads, const Box2<int>& range, bool inBlock) {
        const int nu = quads.CountU(), nv = quads.CountV();
        const int r0 = range.min.x, c0 = range.min.y;
        const int r1 = range.max.x, c1 = range.max.y;
        if (index >= 0 || children.Count() > 0)
            return box;
        if (r0 < 0 || c0 < 0 || r0 > r1 || c0 > c1 || r1 >= nu || c1 >= nv)
            return box;
        double leafRad;
        if (!inBlock) {
            const auto two = [](BBtree& n) {
                n.children.ReAllocMem(2);
                n.children.Add(new BBtree(), 2);
                n.children.Add(new BBtree(), 2);
            };
            return BuildQuads(quads, nu, r0, c0, r1, c1, leafRad, two);
        }
        // A binary tree over n leaves has 2n - 2 nodes below its root, each
        // in one child slot of its parent.
        const long long below = 2 * ((long long)(r1 - r0 + 1) * (c1 - c0 + 1)) - 2;
        if (below > 0)
            MakeBlock(below);
        int next = 0;
        const auto two = [&](BBtree& n) {
            BBtree** slot = block_->slots + next;
            slot[0] = block_->nodes + next;
            slot[1] = block_->nodes + next + 1;
            // Borrowed room: the container never frees the slots, and
            // FreeBlock empties it before it could delete the nodes.
            n.children.items = slot;
            n.children.capacity = -2;
            n.children.count = 2;
            next += 2;
        };
        return BuildQuads(quads, nu, r0, c0, r1, c1, leafRad, two);
    }

    // The nodes and child slots of a tree built in one block.
    struct Block {
        BBtree* nodes;
        BBtree** slots;
        long long count;
    };

    void MakeBlock(long long n) {
        static_assert(alignof(BBtree) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
        // Header, nodes, slots: each part's size keeps the next one aligned.
        constexpr size_t head = (sizeof(Block) + alignof(BBtree) - 1) / alignof(BBtree) * alignof(BBtree);
        static_assert(sizeof(BBtree) % alignof(BBtree*) == 0);
        char* raw = static_cast<char*>(::operator new(head + size_t(n) * (sizeof(BBtree) + sizeof(BBtree*))));
        block_ = ::new (static_cast<void*>(raw))
            Block{reinterpret_cast<BBtree*>(raw + head),
                  reinterpret_cast<BBtree**>(raw + head + size_t(n) * sizeof(BBtree)), 0};
        // Default construction throws nothing, so the count is every node.
        for (long long i = 0; i < n; ++i)
            ::new (static_cast<void*>(block_->nodes + i)) BBtree();
        block_->count = n;
    }

    // The block's nodes lie in this node's subtree only; their child slots
    // are the block's, so every container is emptied before any node goes.
    void FreeBlock() {
        if (!block_)
            return;
        children.count = 0;
        for (long long i = 0; i < block_->count; ++i)
            block_->nodes[i].children.count = 0;
        for (long long i = block_->count; i-- > 0;)
            block_->nodes[i].~BBtree();
        ::operator delete(static_cast<void*>(block_));
        block_ = nullptr;
    }

    // leafRad: the largest leaf radius of the subtree, out. two(n) gives an
    // inner node n its two new children.
    template <class Grid, class Two>
    B BuildQuads(const Grid& quads, int nu, int r0, int c0, int r1, int c1, double& leafRad, const Two& two) {
        if (r0 == r1 && c0 == c1) {
            box = BBtreeItemBox(quads[r1][c1]);
            bubble.SetBoxPersp(box);
            index = r1 + c1 * nu;
            leafRad = double(bubble.rad);
            return box;
        }
        const auto& b00 = BBtreeItemBox(quads[r0][c0]);
        const double dr = r1 == r0 ? 0.0 : double(b00.Center().Dist(BBtreeItemBox(quads[r1][c0]).Center()));
        const double dc = c1 == c0 ? 0.0 : double(b00.Center().Dist(BBtreeItemBox(quads[r0][c1]).Center()));
        int a0[4], a1[4];  // the two halves: r0, c0, r1, c1
        if (c0 == c1 || dr > dc) {
            const int rm = r0 + (r1 - r0) / 2;
            a0[0] = r0;
            a0[1] = c0;
            a0[2] = rm;
            a0[3] = c1;
            a1[0] = rm + 1;
            a1[1] = c0;
            a1[2] = r1;
            a1[3] = c1;
        } else {
            const int cm = c0 + (c1 - c0) / 2;
            a0[0] = r0;
            a0[1] = c0;
            a0[2] = r1;
            a0[3] = cm;
            a1[0] = r0;
            a1[1] = cm + 1;
            a1[2] = r1;
            a1[3] = c1;
        }
        two(*this);
        double lr[2];
        box = children[0]->BuildQuads(quads, nu, a0[0], a0[1], a0[2], a0[3], lr[0], two);
        box.AddBoxFast(children[1]->BuildQuads(quads, nu, a1[0], a1[1], a1[2], a1[3], lr[1], two));
        bubble.SetBoxPersp(box);
        leafRad = MeasureReach([&](int k) { return lr[k]; });
        return box;
    }

    // step: the children's growth when full (the leaves still to come).
    void AddLeaf(int i, const B& b, int step = bbtree_detail::kVolChildStep) {
        BBtree* leaf = new BBtree();
        leaf->index = i;
        leaf->box = b;
        leaf->bubble.SetBoxPersp(leaf->box);
        children.Add(leaf, step);
    }

    // One node of the polygon builder: splits the list into the items below,
    // above and across a band about the box centre on its longest axis. Groups
    // of three or more become child nodes queued on work.
    template <class Cont, class Work>
    void SplitVolumes(Cont& polys, const B& nodeBox, DynamicArray<int>* idx, std::vector<Work>& work) {
        box = nodeBox;
        bubble.SetBoxPersp(box);
        if (!idx)
            return;
        const auto ext = box.max - box.min;
        int ax = 0;
        if (ext.z > std::max(ext.x, ext.y))
            ax = 2;
        else if (ext.y > ext.x)
            ax = 1;
        const T lo = box.min[ax], hi = box.max[ax];
        const T c = (lo + hi) * T(0.5);
        const T w = (c - lo) * T(bbtree_detail::kBandShare);
        const T below = c - w, above = c + w;

        const int n = idx->Count();
        const int np = polys.Count();
        DynamicArray<int>* grp[2] = {new DynamicArray<int>(), new DynamicArray<int>()};
        B gbox[2];
        for (int g = 0; g < 2; ++g) {
            grp[g]->ReAllocMem(n);
            gbox[g].SetInverted();
        }
        DynamicArray<int> across;
        across.ReAllocMem(n);
        for (int k = 0; k < n; ++k) {
            const int i = (*idx)[k];
            if (i < 0 || i >= np || !polys[i])
                continue;
            const auto& ib = BBtreeItemBox(*polys[i]);
            if (below > ib.max[ax]) {
                grp[0]->Add(i, n);
                gbox[0].AddBoxFast(ib);
            } else if (ib.min[ax] > above) {
                grp[1]->Add(i, n);
                gbox[1].AddBoxFast(ib);
            } else {
                across.Add(i, n);
            }
        }
        delete idx;

        for (int g = 0; g < 2; ++g) {
            const int m = grp[g]->Count();
            if (m >= 3) {
                BBtree* child = new BBtree();
                children.Add(child, bbtree_detail::kVolChildStep);
                work.push_back(Work{child, gbox[g], grp[g]});
                continue;
            }
            for (int k = 0; k < m; ++k) {
                const int i = (*grp[g])[k];
                AddLeaf(i, BBtreeItemBox(*polys[i]));
            }
            delete grp[g];
        }
        // Items across the band all become leaves here: tens of thousands
        // on a large flat grid, which steps of a few children copied over
        // and over. Room for all that remain at the first growth.
        const int nAcross = across.Count();
        for (int k = 0; k < nAcross; ++k) {
            const int i = across[k];
            AddLeaf(i, BBtreeItemBox(*polys[i]), std::max(bbtree_detail::kVolChildStep, nAcross - k));
        }
    }

    template <int A, int Bx>
    void Box2dWalk(DynamicArray<int>& out, const B& q, double tol) const {
        const double qa0 = double(q.min[A]) - tol, qa1 = double(q.max[A]);
        const double qb0 = double(q.min[Bx]) - tol, qb1 = double(q.max[Bx]);
        bbtree_detail::WorkStack<const BBtree*> st;
        st.Push(this);
        while (!st.Empty()) {
            const BBtree* n = st.Pop();
            const B& nb = n->box;
            // Apart when node.min - tol > query.max or query.min - tol > node.max.
            if (double(nb.min[A]) - tol > qa1 || qa0 > double(nb.max[A]))
                continue;
            if (double(nb.min[Bx]) - tol > qb1 || qb0 > double(nb.max[Bx]))
                continue;
            if (n->index >= 0)
                out.Add(n->index, bbtree_detail::kIdxStep);
            else
                n->PushChildren(st);
        }
    }

    // The perspective pick for tol >= 0 and a direction of finite, non-zero
    // length, in cosines: with both angles in [0, pi) the test
    // pick + sph > acos(cos) reads cos > cos(pick + sph), which needs no
    // trigonometric call per node.
    void PerspFast(DynamicArray<int>& out, const V& dir, double dl, const V& eye, double l0,
                   double tol) const {
        using namespace bbtree_detail;
        double cp = 0, sp = 1;  // cos and sin of the pick angle
        if (l0 != 0 && std::isfinite(tol)) {
            const double h = std::hypot(l0, tol);
            cp = l0 / h;
            sp = tol / h;
        }
        WorkStack<const BBtree*> st;
        st.Push(this);
        while (!st.Empty()) {
            const BBtree* n = st.Pop();
            const V e = n->bubble.cent - eye;
            const double d2 = double(e.LengthSq());
            const double d = std::sqrt(d2);
            if (n->index >= 0) {
                // The eye at the centre: the angle is -1, always a hit.
                if (d == 0) {
                    out.Add(n->index, kIdxStep);
                    continue;
                }
                double cs = double(dir.Dot(e)) / (dl * d);
                if (cs > 1)
                    cs = 1;
                const double r = double(n->bubble.rad);
                const double cosSum = (d * cp - r * sp) / std::sqrt(d2 + r * r);
                if (cs > cosSum)
                    out.Add(n->index, kIdxStep);
                continue;
            }
            const double ro = n->OuterRad();
            if (!(d <= ro)) {
                // Half-angle of the outer sphere seen from the eye: asin(ro / d).
                const double sb = ro / d;
                const double cb = std::sqrt(std::max(0.0, 1 - sb * sb));
                const double cs = double(dir.Dot(e)) / (dl * d);
                if (!(cs > cp * cb - sp * sb - kAngSlack))
                    continue;
            }
            n->PushChildren(st);
        }
    }
};

// The tree that is built and queried; the 2D trees are only ever destroyed
// (as members of the search caches of 2D curve pieces).
using BBtree3d = BBtree<double, Vec3<double>, BRay3<double>, Box3<double>, Bubble3<double>>;
using BBtree2d = BBtree<double, Vec2<double>, BRay2<double>, Box2<double>, Bubble2<double>>;
using BBtree3f = BBtree<float, Vec3<float>, BRay3<float>, Box3<float>, Bubble3<float>>;
using BBtree2f = BBtree<float, Vec2<float>, BRay2<float>, Box2<float>, Bubble2<float>>;
