#pragma once
// Boxes in chain order (a chain's pieces, each near the ones before and
// after it) under a tree of their runs: runs of kRun consecutive boxes are
// the leaves, and each node above holds two neighbouring nodes of the level
// below. Two pieces of different runs meet only below the two children of
// the node where their runs part, so the pairs apart in the chain are found
// by walking each node's children against each other; the pairs close in
// the chain, most of those that meet, are the caller's to test in a plain
// window. Building is two passes over the boxes with no hashing or sorting;
// a chain whose far parts stay apart costs a few box tests a run.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "foundation/DynamicArray.h"

template <class T>
class ChainBoxes {
public:
    static constexpr int kRun = 4;
    // Pairs at most this far apart in the chain lie in one run or in two
    // neighbouring runs.
    static constexpr int kNear = 2 * kRun - 1;

    // A box on two coordinates.
    struct Rect {
        T x0, y0, x1, y1;
        bool Meets(const Rect& o) const { return (x0 <= o.x1) & (o.x0 <= x1) & (y0 <= o.y1) & (o.y0 <= y1); }
    };

    // Boxes 0 to n - 1 from box(i), the Rect of box i, each taken grown by
    // grow; false when a coordinate is not finite (nothing is built then).
    // The queries read the boxes from the same box(i) again.
    template <class F>
    bool Build(int n, F&& box, T grow) {
        grow_ = std::max(grow, T(0));
        n_ = n < 0 ? 0 : n;
        levels_ = 0;
        if (n_ == 0)
            return true;
        // The nodes of every level, the runs first.
        int total = 0;
        for (int c = (n_ - 1) / kRun + 1;; c = (c + 1) / 2) {
            start_[levels_] = total;
            count_[levels_++] = c;
            total += c;
            if (c == 1)
                break;
        }
        nodes_.ReAlloc(total);
        // A coordinate that is not finite makes its product with zero not a
        // number, and the sum of them with it.
        T bad = 0;
        const T inf = std::numeric_limits<T>::infinity(), g = grow_;
        const Rect none{inf, inf, -inf, -inf};
        for (int r = 0; r < count_[0]; ++r) {
            const int from = r * kRun, to = from + std::min(kRun, n_ - from);
            Rect u = box(from);
            bad += (u.x0 + u.y0 + u.x1 + u.y1) * T(0);
            for (int i = from + 1; i < to; ++i) {
                const Rect b = box(i);
                bad += (b.x0 + b.y0 + b.x1 + b.y1) * T(0);
                u.x0 = std::min(u.x0, b.x0);
                u.y0 = std::min(u.y0, b.y0);
                u.x1 = std::max(u.x1, b.x1);
                u.y1 = std::max(u.y1, b.y1);
            }
            nodes_[r] = Node{Rect{u.x0 - g, u.y0 - g, u.x1 + g, u.y1 + g}, none, none};
        }
        // (The sum of finite sides can overflow: the caller then takes its
        // plain way too.)
        if (!(bad == 0))
            return false;
        for (int l = 1; l < levels_; ++l) {
            const Node* below = nodes_.Data() + start_[l - 1];
            Node* at = nodes_.Data() + start_[l];
            const int nb = count_[l - 1];
            for (int k = 0; k < count_[l]; ++k) {
                const Node& a = below[2 * k];
                if (2 * k + 1 >= nb) {
                    at[k] = a;
                    continue;
                }
                const Node& b = below[2 * k + 1];
                at[k] = Node{Join(a.all, b.all), Join(a.all, b.lead), Join(a.trail, b.all)};
            }
        }
        return true;
    }

    // f(i, j) once for every two boxes i < j whose grown boxes meet, in no
    // defined order; a true answer from f (when it answers) ends the walk.
    // box: Build's.
    template <class Box, class F>
    void ForEachPair(Box&& box, F&& f) {
        for (int i = 0; i < n_; ++i) {
            const Rect a = Grown(box(i));
            for (int j = i + 1; j - i <= kNear && j < n_; ++j)
                if (a.Meets(Grown(box(j))) && Call(f, i, j))
                    return;
        }
        ForEachFarCandidate(
            box, [&](int i, int j) { return Grown(box(i)).Meets(Grown(box(j))) && Call(f, i, j); });
    }

    // A box grown as the walk grows it.
    Rect GrownBox(const Rect& b) const { return Grown(b); }

    // f(i, j) once for every two boxes i < j further apart in the chain than
    // kNear whose grown boxes may meet (a superset of those that do: those
    // of two runs whose boxes meet where each meets the other's run), for a
    // caller that tests the pairs within kNear itself, and whose own test is
    // cheaper than two boxes'. box: Build's.
    template <class Box, class F>
    void ForEachFarCandidate(Box&& box, F&& f) {
        if (n_ == 0)
            return;
        // The two children of every node against each other but for the
        // neighbouring runs where they join (all their pairs lie within
        // kNear), splitting the higher of two nodes that meet until both are
        // runs. A split leaves one partner pending, at most one for each
        // level of either, so the stack is fixed.
        struct Pair {
            int8_t la, lb;
            bool joined;  // a's last run and b's first are neighbours (done)
            int32_t a, b;
        };
        Pair stack[2 * kMaxLevels + 4];
        for (int l = 1; l < levels_; ++l)
            for (int k = 0; 2 * k + 1 < count_[l - 1]; ++k) {
                // Most children meet only where they join.
                const Node &L = At(l - 1, 2 * k), &R = At(l - 1, 2 * k + 1);
                if (!L.lead.Meets(R.all) && !L.all.Meets(R.trail))
                    continue;
                int top = 0;
                stack[top++] = Pair{int8_t(l - 1), int8_t(l - 1), true, 2 * k, 2 * k + 1};
                while (top > 0) {
                    const Pair p = stack[--top];
                    const Node &A = At(p.la, p.a), &B = At(p.lb, p.b);
                    // Past the neighbours, a pair has a run of a before its
                    // last or one of b after its first.
                    if (p.joined ? !A.lead.Meets(B.all) && !A.all.Meets(B.trail) : !A.all.Meets(B.all))
                        continue;
                    if (p.la == 0 && p.lb == 0) {
                        if (!p.joined && RunPair(p.a, p.b, box, f))
                            return;
                        continue;
                    }
                    // The later child first, so that the earlier is walked
                    // first; only the last of a and the first of b stay joined.
                    if (p.la >= p.lb) {
                        const int c = 2 * p.a, lc = p.la - 1;
                        const bool two = c + 1 < count_[lc];
                        if (two)
                            stack[top++] = Pair{int8_t(lc), p.lb, p.joined, c + 1, p.b};
                        stack[top++] = Pair{int8_t(lc), p.lb, p.joined && !two, c, p.b};
                    } else {
                        const int c = 2 * p.b, lc = p.lb - 1;
                        if (c + 1 < count_[lc])
                            stack[top++] = Pair{p.la, int8_t(lc), false, p.a, c + 1};
                        stack[top++] = Pair{p.la, int8_t(lc), p.joined, p.a, c};
                    }
                }
            }
    }

private:
    // Levels for any count of boxes an int holds.
    static constexpr int kMaxLevels = 32;

    // A node's box, and those of its runs but the last (lead) and but the
    // first (trail); none for a single run.
    struct Node {
        Rect all, lead, trail;
    };
    const Node& At(int level, int k) const { return nodes_[start_[level] + k]; }
    static Rect Join(const Rect& a, const Rect& b) {
        return Rect{std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
    }

    // f's answer, false when it answers nothing.
    template <class F>
    static bool Call(F& f, int i, int j) {
        if constexpr (std::is_same_v<decltype(f(i, j)), bool>)
            return f(i, j);
        else {
            f(i, j);
            return false;
        }
    }

    // The candidates of runs r < s further apart than kNear: only the boxes
    // of each that meet the other run's box can meet one of its boxes (each
    // grown box lies inside its run's).
    template <class Box, class F>
    bool RunPair(int r, int s, Box& box, F& f) const {
        const Rect &R = nodes_[r].all, &S = nodes_[s].all;
        const int ie = r * kRun + std::min(kRun, n_ - r * kRun),
                  je = s * kRun + std::min(kRun, n_ - s * kRun);
        int is[kRun], js[kRun], ni = 0, nj = 0;
        for (int i = r * kRun; i < ie; ++i) {
            is[ni] = i;
            ni += Grown(box(i)).Meets(S);
        }
        if (ni == 0)
            return false;
        for (int j = s * kRun; j < je; ++j) {
            js[nj] = j;
            nj += Grown(box(j)).Meets(R);
        }
        for (int u = 0; u < ni; ++u)
            for (int v = 0; v < nj; ++v)
                if (js[v] - is[u] > kNear && Call(f, is[u], js[v]))
                    return true;
        return false;
    }

    Rect Grown(const Rect& b) const { return Rect{b.x0 - grow_, b.y0 - grow_, b.x1 + grow_, b.y1 + grow_}; }

    int n_ = 0, levels_ = 0;
    T grow_ = 0;
    int start_[kMaxLevels] = {}, count_[kMaxLevels] = {};
    DynamicArray<Node> nodes_;
};
