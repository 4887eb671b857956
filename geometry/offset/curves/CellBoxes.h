#pragma once
// Boxes seen on two coordinates put into square cells of one side, so that
// the boxes near a place, or near each other, are read from the few cells
// around them instead of every box: the offsets' tests of near pairs.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "foundation/Box.h"
#include "foundation/DynamicArray.h"
#include "foundation/Vec.h"

// A query hands out at least every box its rectangle meets, each once
// (callers test them); boxes wider than a few cells are handed to every
// query.
template <class T>
class CellBoxes {
public:
    // False when a box is not set or not finite (nothing is built then).
    // reach: about how far queries look past their place; each box is put
    // into the cells it meets when grown by grow.
    bool Build(const DynamicArray<Box3<T>>& boxes, int x, int y, T reach, T grow) {
        reach = std::max(reach, T(0));
        grow = std::max(grow, T(0));
        n_ = boxes.Count();
        wide_.Reset();
        if (n_ == 0)
            return true;
        T size = 0, x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        for (int i = 0; i < n_; ++i) {
            const Box3<T>& b = boxes[i];
            if (!b.set || !std::isfinite(b.min[x]) || !std::isfinite(b.min[y]) || !std::isfinite(b.max[x]) ||
                !std::isfinite(b.max[y]))
                return false;
            size += std::max(b.max[x] - b.min[x], b.max[y] - b.min[y]);
            x0 = i == 0 ? b.min[x] : std::min(x0, b.min[x]);
            y0 = i == 0 ? b.min[y] : std::min(y0, b.min[y]);
            x1 = i == 0 ? b.max[x] : std::max(x1, b.max[x]);
            y1 = i == 0 ? b.max[y] : std::max(y1, b.max[y]);
        }
        org_ = Vec2<T>(x0, y0);
        // Most boxes cover one to four cells, and a query rectangle not many
        // more; cell numbers stay well inside 32 bits.
        T side = 2 * std::max(size / T(n_), reach / 4);
        side = std::max(side, std::max(x1 - x0, y1 - y0) / T(1 << 24));
        if (!(side > 0) || !std::isfinite(side))
            side = 1;
        inv_ = T(1) / side;
        // The cells of every box, then one slot per box and cell.
        cells_.ReAlloc(n_);
        int refs = 0;
        for (int i = 0; i < n_; ++i) {
            const Box3<T>& b = boxes[i];
            Span& c = cells_[i];
            c = Span{Cell(b.min[x] - grow, org_.x), Cell(b.min[y] - grow, org_.y),
                     Cell(b.max[x] + grow, org_.x), Cell(b.max[y] + grow, org_.y)};
            if ((long long)(c.x1 - c.x0 + 1) * (c.y1 - c.y0 + 1) > kWideCells)
                wide_.Add(i, 16);
            else
                refs += (c.x1 - c.x0 + 1) * (c.y1 - c.y0 + 1);
        }
        buckets_ = 16;
        while (buckets_ < refs)
            buckets_ *= 2;
        start_.ReAlloc(buckets_ + 1);
        for (int k = 0; k <= buckets_; ++k)
            start_[k] = 0;
        auto eachCell = [&](const Span& c, auto&& f) {
            if ((long long)(c.x1 - c.x0 + 1) * (c.y1 - c.y0 + 1) > kWideCells)
                return;
            for (int ix = c.x0; ix <= c.x1; ++ix)
                for (int iy = c.y0; iy <= c.y1; ++iy)
                    f(ix, iy);
        };
        for (int i = 0; i < n_; ++i)
            eachCell(cells_[i], [&](int ix, int iy) { ++start_[Bucket(ix, iy) + 1]; });
        for (int k = 0; k < buckets_; ++k)
            start_[k + 1] += start_[k];
        slots_.ReAlloc(refs);
        stamp_.ReAlloc(buckets_);
        for (int k = 0; k < buckets_; ++k)
            stamp_[k] = start_[k];
        for (int i = 0; i < n_; ++i)
            eachCell(cells_[i], [&](int ix, int iy) { slots_[stamp_[Bucket(ix, iy)]++] = Slot{ix, iy, i}; });
        stamp_.ReAlloc(n_);
        for (int i = 0; i < n_; ++i)
            stamp_[i] = -1;
        query_ = 0;
        return true;
    }

    // f(i) once for every box i the rectangle [x0, x1] x [y0, y1] may meet.
    template <class F>
    void ForEach(T x0, T y0, T x1, T y1, F&& f) {
        if (n_ == 0 || !(x0 <= x1) || !(y0 <= y1))
            return;
        const int ix0 = Cell(x0, org_.x), ix1 = Cell(x1, org_.x);
        const int iy0 = Cell(y0, org_.y), iy1 = Cell(y1, org_.y);
        if ((long long)(ix1 - ix0 + 1) * (iy1 - iy0 + 1) > kWideCells * kWideCells) {
            // A rectangle over many cells reads every box.
            for (int i = 0; i < n_; ++i)
                f(i);
            return;
        }
        for (int k = 0; k < wide_.Count(); ++k)
            f(wide_[k]);
        ++query_;
        for (int ix = ix0; ix <= ix1; ++ix)
            for (int iy = iy0; iy <= iy1; ++iy) {
                const int b = Bucket(ix, iy);
                for (int k = start_[b]; k < start_[b + 1]; ++k) {
                    const Slot& s = slots_[k];
                    if (s.ix != ix || s.iy != iy || stamp_[s.box] == query_)
                        continue;
                    stamp_[s.box] = query_;
                    f(s.box);
                }
            }
    }

    // f(i, j) once for every two boxes i < j whose grown boxes may meet: in
    // the first cell they share, or for a wide box with every other.
    template <class F>
    void ForEachPair(F&& f) {
        for (int w = 0; w < wide_.Count(); ++w)
            for (int j = 0; j < n_; ++j) {
                const int i = wide_[w];
                // Two wide boxes meet once, as the first of them.
                if (j == i || (IsWide(j) && j < i))
                    continue;
                f(std::min(i, j), std::max(i, j));
            }
        for (int b = 0; b < buckets_; ++b)
            for (int k = start_[b]; k < start_[b + 1]; ++k)
                for (int l = k + 1; l < start_[b + 1]; ++l) {
                    const Slot& s = slots_[k];
                    const Slot& t = slots_[l];
                    if (s.ix != t.ix || s.iy != t.iy)
                        continue;
                    const Span& a = cells_[s.box];
                    const Span& c = cells_[t.box];
                    if (std::max(a.x0, c.x0) != s.ix || std::max(a.y0, c.y0) != s.iy)
                        continue;
                    f(std::min(s.box, t.box), std::max(s.box, t.box));
                }
    }

private:
    static constexpr int kWideCells = 16;

    bool IsWide(int i) const {
        const Span& c = cells_[i];
        return (long long)(c.x1 - c.x0 + 1) * (c.y1 - c.y0 + 1) > kWideCells;
    }
    struct Slot {
        int32_t ix, iy, box;
    };
    struct Span {
        int32_t x0, y0, x1, y1;
    };

    // The cell of coordinate v: -1 before the first, held to the counted
    // range past the last (rectangles there find nothing). Never falling as
    // v grows, so a box meets a rectangle only where their cells do.
    int Cell(T v, T o) const {
        const T c = (v - o) * inv_;
        return !(c >= T(0)) ? -1 : (c > T(1 << 26) ? (1 << 26) : int(c));
    }
    int Bucket(int ix, int iy) const {
        const uint32_t h = uint32_t(ix) * 0x9E3779B1u ^ uint32_t(iy) * 0x85EBCA77u;
        return int((h ^ (h >> 15)) & uint32_t(buckets_ - 1));
    }

    int n_ = 0, buckets_ = 0, query_ = 0;
    T inv_ = 1;
    Vec2<T> org_;
    DynamicArray<Span> cells_;
    DynamicArray<int> start_, stamp_, wide_;
    DynamicArray<Slot> slots_;
};
