#pragma once
// The ring the greedy convex split still has to cover, kept so that taking a
// piece costs about its own size: a cyclic list over the corner positions
// (the ring keeps their order), counts of the entries left for places along
// the ring, and pooled lists of the starts whose cached answer an entry's
// leaving spoils. Included only by ConvexSplit.cpp.

#include <cstdint>

#include "foundation/DynamicArray.h"
#include "foundation/spatial/NearBoxes.h"

class ConvexSplitRing {
public:
    explicit ConvexSplitRing(int n) : n_(n), count_(n) {
        next_.ReAlloc(n);
        prev_.ReAlloc(n);
        counts_.ReAlloc(n + 1);
        gone_.ReAlloc(n);
        coverHead_.ReAlloc(n);
        blockHead_.ReAlloc(n);
        for (int i = 0; i < n; ++i) {
            next_[i] = i + 1 < n ? i + 1 : 0;
            prev_[i] = i > 0 ? i - 1 : n - 1;
            gone_[i] = false;
            coverHead_[i] = blockHead_[i] = -1;
        }
        // Every place holds one entry: the partial sums of a binary indexed
        // tree over ones.
        for (int i = 0; i <= n; ++i)
            counts_[i] = 0;
        for (int i = 1; i <= n; ++i) {
            counts_[i] += 1;
            if (const int j = i + (i & -i); j <= n)
                counts_[j] += counts_[i];
        }
    }

    int Count() const { return count_; }
    bool Gone(int p) const { return gone_[p]; }
    int Next(int p) const { return next_[p]; }
    // Place of p in the ring: the entries left before it.
    int Rank(int p) const {
        int c = 0;
        for (int i = p; i > 0; i -= i & -i)
            c += counts_[i];
        return c;
    }
    // The first entry of the ring (the lowest position left); -1 when empty.
    int Head() const {
        if (count_ == 0)
            return -1;
        int at = 0, want = 1;
        int step = 1;
        while (step * 2 <= n_)
            step *= 2;
        for (; step > 0; step /= 2)
            if (at + step <= n_ && counts_[at + step] < want) {
                at += step;
                want -= counts_[at];
            }
        return at;
    }
    // Takes p off the ring.
    void Remove(int p) {
        gone_[p] = true;
        next_[prev_[p]] = next_[p];
        prev_[next_[p]] = prev_[p];
        --count_;
        for (int i = p + 1; i <= n_; i += i & -i)
            counts_[i] -= 1;
    }

    // Start s, answered for the gen-th time, read entry e (cover) or was
    // stopped by it (block); the lists are read once, when e leaves.
    void AddCover(int e, int s, int32_t gen) { Push(coverHead_, e, s, gen); }
    void AddBlock(int e, int s, int32_t gen) { Push(blockHead_, e, s, gen); }
    template <class F>
    void ForCover(int e, F&& f) const {
        ForList(coverHead_[e], f);
    }
    template <class F>
    void ForBlock(int e, F&& f) const {
        ForList(blockHead_[e], f);
    }

    NearBoxes tree;         // every finite corner's point, by position
    DynamicArray<int> odd;  // the positions of the others
    double size = 0;        // the largest finite coordinate's size, either frame
    // The tree's frame: the outline's coordinates turned by the main edge
    // direction.
    double cosTurn = 1, sinTurn = 0;
    Vec3<double> Turned(double x, double y) const {
        if (sinTurn == 0)
            return Vec3<double>(x, y, 0);
        return Vec3<double>(cosTurn * x + sinTurn * y, cosTurn * y - sinTurn * x, 0);
    }

private:
    struct Link {
        int32_t start;
        int32_t gen;
        int32_t next;
    };
    void Push(DynamicArray<int>& head, int e, int s, int32_t gen) {
        links_.Add(Link{s, gen, head[e]}, links_.Count() < 64 ? 64 : links_.Count());
        head[e] = links_.Count() - 1;
    }
    template <class F>
    void ForList(int at, F& f) const {
        for (; at >= 0; at = links_[at].next)
            f(links_[at].start, links_[at].gen);
    }

    int n_ = 0, count_ = 0;
    DynamicArray<int> next_, prev_;
    DynamicArray<int> counts_;  // binary indexed tree of the entries left, 1-based
    DynamicArray<bool> gone_;
    DynamicArray<int> coverHead_, blockHead_;
    DynamicArray<Link> links_;
};
