#pragma once
// The curve offset of a chain of straight lines without the loop's elements
// (OffsetLoop::OffsetLinesToCurs): the bases and offsets are lines held in
// one block each, the joints are made on them as ConnectOSeg makes them, the
// intersection pass and its check only test whether they would change
// anything, and the export chains world copies as the loop's export does.
// Whatever would take the loop a step further (a joint to trim, a crossing,
// a part the check would repair, a zero offset, a curved or refined
// segment) leaves the chain to the loop, so the answers are the loop's.
// Included only by OffsetLoop.cpp.

#include <cmath>
#include <cstdint>
#include <limits>

#include "foundation/Box.h"
#include "foundation/DynamicArray.h"
#include "foundation/ObjBlock.h"
#include "foundation/ObjectArray.h"
#include "geometry/curve/LineSegment.h"
#include "geometry/curve/SegBox.h"
#include "geometry/intersect/SegCutEdg.h"
#include "geometry/offset/OffsetLoop.h"
#include "geometry/offset/OffsetLoopClean.h"
#include "geometry/offset/OffsetLoopConnect.h"
#include "geometry/offset/OffsetLoopCreate.h"

namespace olines_detail {

// Boxes seen on two coordinates, put into square cells of one side, so that
// the boxes near a place are read from the few cells around it. A query
// hands out at least every box its rectangle meets, each once (callers test
// them); boxes wider than a few cells are handed to every query.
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

// Lines made in blocks and held by index until handed on; those not taken
// are deleted with the list.
template <class T>
class Lines {
public:
    explicit Lines(int cap) { items_.ReAllocMem(cap); }
    Lines(const Lines&) = delete;
    Lines& operator=(const Lines&) = delete;
    ~Lines() {
        for (LineSegment<T>* s : items_)
            delete s;
    }

    // A new line; at most more (this one included) are still to come.
    LineSegment<T>& Add(long long more) {
        LineSegment<T>* s = maker_.template Make<LineSegment<T>>(0, more);
        items_.Add(s, 16);
        return *s;
    }
    LineSegment<T>& operator[](int i) { return *items_[i]; }
    int Count() const { return items_.Count(); }
    // Line i, which the caller now owns.
    LineSegment<T>* Take(int i) {
        LineSegment<T>* s = items_[i];
        items_[i] = nullptr;
        return s;
    }

private:
    ObjBlockMaker<1> maker_;
    DynamicArray<LineSegment<T>*> items_;
};

}  // namespace olines_detail

template <class T>
template <class D>
int OffsetLoop<T>::OffsetLinesToCurs(Points<T>& points, NewPntCnt& cnt, Container<Element<T>>& curves,
                                     const Container<Seg>& chain, bool isClosed, const D& d, T refine, T tol,
                                     const CSys<T>& cs) {
    using namespace oloop_detail;
    using Line = LineSegment<T>;
    // Lines only, each with an offset (a zero one is a copy), none refined.
    if (refine > 0)
        return -1;
    int m = 0;
    for (int j = 0; j < chain.Count(); ++j) {
        const Seg* src = chain[j];
        if (src == nullptr)
            continue;
        const T dj = OffsetAt(d, j);
        if (!src->IsLSEG() || !(dj != 0) || !std::isfinite(dj))
            return -1;
        ++m;
    }
    if (m == 0)
        return 0;

    // The elements in building order, bridges after them: a base (none for
    // a bridge), the side, the kind and the smallest offset.
    struct El {
        int base;
        int32_t side;
        int32_t kind;
        T od;
    };
    // The bases as the loop holds them (copies of the sources moved into the
    // frame): their ends and the ends' references.
    struct Base {
        Vec3<T> a, b;
        PntPos<T> ra, rb;
    };
    const int cap = 2 * m + 1;
    ObjectArray<Base> bases;
    bases.ReAllocMem(m);
    // The offsets, made in blocks: the export hands them out as they are
    // once moved into the world.
    olines_detail::Lines<T> offs(cap);
    // A line standing for a base in the line queries.
    Line probe;
    auto onBase = [&](const Base& b) -> const Line& {
        probe.a.pos = b.a;
        probe.b.pos = b.b;
        return probe;
    };
    DynamicArray<El> els;
    els.ReAllocMem(cap);
    DynamicArray<int> next;
    next.ReAllocMem(cap);
    for (int j = 0; j < chain.Count(); ++j) {
        const Seg* src = chain[j];
        if (src == nullptr)
            continue;
        const T dj = OffsetAt(d, j);
        // The loop's base: a copy of the source moved into the frame
        // (CreateFromCur, with the point moves of BaseSeg::TransfWorldToIjk).
        Base& b = bases.AddEmptyM(m);
        Vec3<T> p;
        src->CalcCp(p, 0);
        cs.CalcPntWorldToIjk(b.a, p);
        src->CalcCp(p, 1);
        cs.CalcPntWorldToIjk(b.b, p);
        b.ra.CopyId(src->PC(0));
        b.rb.CopyId(src->PC(1));
        // Its offset, as OSeg::OffsetLine makes it.
        const Line& on = onBase(b);
        auto perp = [&](T t) {
            BRay3<T> r;
            Vec3<T> tan;
            on.CalcPerpTanCS(r, tan, t, e_CwAcw_Acw, nullptr);
            const T l = r.d.Length();
            return l > T(1e-10) ? r.o + r.d * (dj / l) : r.o;
        };
        Line& o = offs.Add(m - bases.Count() + 1);
        o.AllocLine(perp(on.StartT()), perp(on.EndT()));
        o.flags = f_OSegOrigin_Src;
        o.id = j;
        els.Add(El{bases.Count() - 1, dj > 0 ? 1 : 0, e_OSegKind_Offset, std::fabs(dj)}, cap);
        next.Add(els.Count(), cap);
    }
    next.Last() = isClosed ? 0 : -1;

    // ConnectOSeg with lines moving their ends; nothing is numbered from cnt
    // until the offset is known to be the loop's.
    NewPntCnt work(cnt.Count());
    const int maxSteps = 4 * m + 4;
    int cur = 0;
    for (int step = 0; cur >= 0 && step < maxSteps; ++step) {
        const int nxt = next[cur];
        if (nxt < 0)
            break;
        Line& a = offs[cur];
        Line& b = offs[nxt];
        int bridged = -1;
        BRay3<T> ra, rb;
        const bool joined = JoinOffsetEnds(
            work, a, b, els[cur].base >= 0 ? &bases[els[cur].base].rb : nullptr,
            els[nxt].base >= 0 ? &bases[els[nxt].base].ra : nullptr, tol, ra, rb,
            [&](const PRef<T>& e, const PRef<T>& s) -> Seg& {
                // The block was sized for a bridge at every joint.
                Line& line = offs.Add(1);
                line.AllocLine(e, s);
                line.id = -1;
                line.flags = a.flags & ~f_SegFlag(f_OSegOrigin_Src);
                bridged = els.Count();
                els.Add(El{-1, els[cur].side == els[nxt].side ? els[cur].side : -1, e_OSegKind_Bridge, T(0)},
                        cap);
                next.Add(nxt, cap);
                next[cur] = bridged;
                return line;
            },
            [&](const PntPos<T>& junction) {
                MoveEndOnto<T>(a, 1, junction);
                MoveEndOnto<T>(b, 0, junction);
            });
        if (bridged >= 0) {
            cur = bridged;
            continue;
        }
        if (!joined)
            return -1;  // a joint to trim
        if (nxt == 0)
            break;
        cur = nxt;
    }

    // The chain from its head.
    DynamicArray<int> order;
    order.ReAllocMem(els.Count());
    for (int k = 0; k >= 0 && order.Count() < els.Count();) {
        order.Add(k, els.Count());
        k = next[k];
        if (k == 0)
            break;
    }
    const int n = order.Count();

    // The intersection pass would cut nothing: no pair of offsets whose
    // control boxes meet within tol (IntersectOSeg's pairs) cuts.
    {
        DynamicArray<Box3<T>> boxes;
        boxes.ReAllocMem(n);
        for (int i = 0; i < n; ++i)
            boxes.Add(SegCpBox(offs[order[i]]), n);
        const int x = s_xpaxis[kAxis], y = s_ypaxis[kAxis];
        olines_detail::CellBoxes<T> cells;
        if (!cells.Build(boxes, x, y, tol, tol))
            return -1;
        bool cut = false;
        cells.ForEachPair([&](int i, int j) {
            if (!cut && boxes[i].IsBoxOverlap(boxes[j], x, y, tol))
                cut = SegCutEdg<T>::IsLineSegCut(offs[order[i]], offs[order[j]], true, kAxis, tol);
        });
        if (cut)
            return -1;
    }

    // Nor would its check repair anything (CleanNeeded): no offset's middle
    // lies too near another base, and a closed chain closes.
    {
        DynamicArray<Box3<T>> boxes;
        DynamicArray<int> of;  // the element of each base
        boxes.ReAllocMem(n);
        of.ReAllocMem(n);
        T reach = 0;
        for (int i = 0; i < n; ++i) {
            const El& e = els[order[i]];
            if (e.base < 0 || !(e.od > T(0)))
                continue;
            Box3<T> box;
            box += bases[e.base].a;
            box += bases[e.base].b;
            boxes.Add(box, n);
            of.Add(order[i], n);
            reach = std::max(reach, e.od);
        }
        olines_detail::CellBoxes<T> cells;
        if (!cells.Build(boxes, 0, 1, reach, 0))
            return -1;
        DynamicArray<const Seg*> kept;
        kept.ReAllocMem(n);
        bool near = false;
        for (int i = 0; i < n && !near; ++i) {
            const int k = order[i];
            const El& e = els[k];
            kept.Add(&offs[k], n);
            if (e.base < 0 || !(e.od > T(0)))
                continue;
            const Vec3<T> p = CleanMidPnt<T>(offs[k]);
            const T r = CleanReach(e.od, p, tol);
            const bool line = offs[k].IsLSEG();
            cells.ForEach(p.x - r, p.y - r, p.x + r, p.y + r, [&](int j) {
                // The tree's own test first: the box within r of p on x and y.
                const Box3<T>& b = boxes[j];
                if (near || of[j] == k || b.min.x - r > p.x || p.x - r > b.max.x || b.min.y - r > p.y ||
                    p.y - r > b.max.y)
                    return;
                const El& o = els[of[j]];
                near = CleanIsTooNear<T>(onBase(bases[o.base]), b, o.od, true, line, e.od, p, tol);
            });
        }
        if (near)
            return -1;
        // A closed chain whose every end names the point the next part
        // starts on closes; else the check's own test decides.
        bool ring = true;
        for (int i = 0; i < n && ring; ++i) {
            const PRef<T>& e = kept[i]->PC(kept[i]->Count() - 1);
            const PRef<T>& s = kept[(i + 1) % n]->PC(0);
            ring = e.pnt >= 0 && e.pnt == s.pnt && e.state == s.state;
        }
        if (isClosed && !ring && CleanRingOpen(kept))
            return -1;
    }

    // The loop's offset: numbered from cnt, its pieces moved into the world
    // as CloneCsToWorld copies them.
    cnt.cnt = work.Count();
    Container<Seg> copies;
    copies.ReAllocMem(n);
    for (int i = 0; i < n; ++i) {
        Line* o = offs.Take(order[i]);
        for (PntPos<T>* r : {&o->a, &o->b}) {
            Vec3<T> w;
            cs.CalcPntIjkToWorld(w, r->pos);
            r->pos = w;
        }
        o->RefreshBox();
        copies.Add(o, n);
    }
    ExportCopiesCurs(points, curves, copies, isClosed, 4);
    return 1;
}
