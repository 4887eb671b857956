#pragma once
// Arc lengths of segments. A segment is covered by a chain of circular arcs,
// each through three points of the curve, split in halves until each arc
// agrees with its two halves; lengths and the parameter at a length are then
// read from that table with one binary search. Segments of two control
// points are straight and measured directly.
//
// Also here: the three-point arc length, the polyline through the Greville
// points, the control polygon, and the sample points of a circular arc.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>
#include <numbers>

#include "foundation/Container.h"
#include "foundation/DynamicArray.h"
#include "foundation/ObjBlock.h"
#include "foundation/ObjectArray.h"
#include "foundation/SPointer.h"
#include "foundation/Vec.h"
#include "geometry/curve/BKnot.h"
#include "geometry/curve/segments/BaseSeg.h"

// Length of the circular arc from p0 through p1 to p2, p1 anywhere on it:
// the turn at p1 is half the arc's angle phi, so the arc is the chord times
// phi / sin(phi) (exact for any three points of a circle, so that rational
// arcs, whose middle parameter is not their middle point, settle at once);
// the chord when the points lie on one line or p0 and p2 coincide.
template <class T>
T Arc3PntLength(const Vec3<T>& p0, const Vec3<T>& p1, const Vec3<T>& p2) {
    const T c = p0.Dist(p2);
    if (c < T(2e-10))
        return c;
    const Vec3<T> u = p1 - p0, v = p2 - p1;
    const T phi = std::atan2(u.Cross(v).Length(), u.Dot(v));
    if (phi < T(1e-8))
        return c;  // off by c phi^2 / 6 at most
    return c * phi / std::sin(phi);
}

// One arc of a length table: the curve points at t0, t1 = (t0 + t2) / 2 and
// t2, its length, and the length of the segment up to t0.
template <class T>
class LenArc {
public:
    using V3 = Vec3<T>;
    using Seg = BaseSeg<T>;
    using Table = Container<LenArc>;

    LenArc() = default;
    LenArc(const V3& a, const V3& b, const V3& c, T s0, T s1, T s2)
        : P0(a), P1(b), P2(c), t0(s0), t1(s1), t2(s2), length(Arc3PntLength(a, b, c)) {}
    virtual ~LenArc() = default;
    // A table's arcs share one block (AllocLen); an arc made by a plain new
    // goes back to the heap.
    static void operator delete(LenArc* p, std::destroying_delete_t) { ObjBlockDelete(p); }

    V3 P0, P1, P2;
    T t0 = T(0), t1 = T(0), t2 = T(0);
    T length = T(0);
    T start = T(0);
    uint8_t settled = 0;
    ObjBlockLink blockLink;  // the table block AllocLen made it in; empty for a plain new

    // Fills table (emptied first) with the arcs of seg over knot k; a
    // segment of two control points gets none.
    static void AllocLen(Table& table, const Seg& seg, const BKnot<T>& k, T acc);
    // Whole length; length from the start to t; parameter at length L.
    static T CalcLength(const Table& table, const Seg& seg);
    static T CalcLength(const Table& table, const Seg& seg, T t);
    static T CalcLengthT(const Table& table, const Seg& seg, T L);
    // Index of the arc holding length L (by start lengths) or parameter t
    // (by t0): -1 for an empty table or a value below the first, the last
    // index above the last, the first of equal entries.
    static int FindArcSpanLength(const Table& table, T L);
    static int FindArcSpanT(const Table& table, T t);
    // Length of the polyline through the points at the Greville parameters.
    static T CalcLengthRaw(const Seg& seg, const BKnot<T>& k);

private:
    template <class Key>
    static int FindSpan(const Table& table, T v, Key key);
};

// Points of a circular arc of angle a and radius r about the origin in the
// X-Y plane, from (r, 0, 0) on: n steps per quarter turn, at least n.
template <class T>
class ArcAnglePnt : public VectorArray<Vec3<T>, T> {
public:
    ArcAnglePnt(T a, T r, int n) {
        long m = long(T(n) * a / T(std::numbers::pi / 2));
        if (m < 0)
            m = -m;
        const long steps = n > m ? long(n) : m;
        if (steps < 1 || steps > (1L << 24)) {
            // A zero count has no arc; an absurd one is refused.
            if (steps < 1)
                this->Add(Vec3<T>(r, T(0), T(0)), 1);
            return;
        }
        this->ReAllocMem(int(steps) + 1);
        for (long j = 0; j <= steps; ++j) {
            const T w = T(j) * a / T(steps);
            this->Add(Vec3<T>(r * std::cos(w), r * std::sin(w), T(0)), 1);
        }
    }
};

// ---------------------------------------------------------------------------

namespace seglength_detail {

// A table that reaches its capacity keeps arcs whose halves still disagree
// with them. Such an arc is measured again: the three-point length of a
// piece errs by a multiple of its width to the fifth power, so its halves
// together err 16 times less and (halves - whole) / 15 extrapolates both to
// the length; one level finer the extrapolations agree to the seventh
// power, 64 times less per halving. Where two levels still differ the
// halves are measured the same way, to a fixed depth.
// An arc of a table while it is built (LenArc's fields, kept by value so
// that the halving makes no heap call per arc).
template <class T>
struct BuildArc {
    Vec3<T> P0, P1, P2;
    T t0, t1, t2, length;
    uint8_t settled;
};

template <class T>
struct ArcPiece {
    T a, b;              // parameter range
    Vec3<T> p0, pm, p2;  // points at a, (a + b) / 2 and b
    T len;               // their three-point length
};

// The two halves of n (two evaluations) and the length of n extrapolated
// from them.
template <class T>
T SplitPiece(const BaseSeg<T>& seg, const ArcPiece<T>& n, ArcPiece<T>& l, ArcPiece<T>& r) {
    // The same parameters as the table's own halving, so that an arc of the
    // table and a piece over its range see the same points.
    const T m = (n.a + n.b) / 2, la = (n.a + m) / 2, lb = (m + n.b) / 2;
    Vec3<T> ql, qr;
    seg.CalcPnt2(ql, la, qr, lb);
    l = ArcPiece<T>{n.a, m, n.p0, ql, n.pm, Arc3PntLength(n.p0, ql, n.pm)};
    r = ArcPiece<T>{m, n.b, n.pm, qr, n.p2, Arc3PntLength(n.pm, qr, n.p2)};
    const T h = l.len + r.len;
    return h + (h - n.len) / T(15);
}

// Length over l and r, the halves of a piece whose extrapolated length is
// whole.
template <class T>
T RefineHalves(const BaseSeg<T>& seg, const ArcPiece<T>& l, const ArcPiece<T>& r, T whole, int depth) {
    // Relative, so that long curves converge as short ones do; above the
    // rounding of the scalar.
    const T rel = std::max(T(1e-11), T(64) * std::numeric_limits<T>::epsilon());
    ArcPiece<T> ll, lr, rl, rr;
    const T a = SplitPiece(seg, l, ll, lr), b = SplitPiece(seg, r, rl, rr);
    const T h = a + b;
    // Not a number stops here as well.
    if (depth <= 0 || !(std::abs(h - whole) > rel * std::abs(h)))
        return h + (h - whole) / T(63);
    return RefineHalves(seg, ll, lr, a, depth - 1) + RefineHalves(seg, rl, rr, b, depth - 1);
}

// Length of seg from a to b, where pm and p2 are the points at (a + b) / 2
// and b, p0 the point at a and len their three-point length.
template <class T>
T RefinedArcLength(const BaseSeg<T>& seg, const Vec3<T>& p0, const Vec3<T>& pm, const Vec3<T>& p2, T a, T b,
                   T len) {
    const ArcPiece<T> n{a, b, p0, pm, p2, len};
    ArcPiece<T> l, r;
    const T whole = SplitPiece(seg, n, l, r);
    return RefineHalves(seg, l, r, whole, 12);
}

// Length of seg from a to t, p0 the point at a, measured as the table
// measured the arc that holds t: by three points where it settled.
template <class T>
T PieceLength(const BaseSeg<T>& seg, const Vec3<T>& p0, T a, T t, bool settled) {
    Vec3<T> m, e;
    seg.CalcPnt2(m, (a + t) / 2, e, t);
    const T len = Arc3PntLength(p0, m, e);
    return settled ? len : RefinedArcLength(seg, p0, m, e, a, t, len);
}

}  // namespace seglength_detail

template <class T>
void LenArc<T>::AllocLen(Table& table, const Seg& seg, const BKnot<T>& k, T acc) {
    using seglength_detail::BuildArc;
    table.Reset();
    const int n = seg.Count(), p = k.p, m = k.Count();
    if (n == 2 || n < 1 || p < 0 || m < 2 * p + 2)
        return;
    if (seg.IsSingularP(acc)) {
        V3 q;
        seg.CalcCp(q, 0);
        LenArc* a = new LenArc(q, q, q, T(0), T(0), T(0));
        a->length = T(0);
        a->settled = 1;
        table.Add(a, 1);
        return;
    }
    const int spans = m - 2 * p - 1;
    const int cap = 16 * p * spans;
    // The calling thread's two halving lists (nothing a curve evaluation
    // calls builds a table). A round at most doubles the list: the list it
    // writes is made that large first and filled without a growth check.
    thread_local DynamicArray<BuildArc<T>> s_cur, s_next;
    DynamicArray<BuildArc<T>>* cur = &s_cur;
    DynamicArray<BuildArc<T>>* next = &s_next;
    cur->ReAllocMem(spans);
    int count = 0;
    for (int j = p + 1; j <= m - p - 1; ++j) {
        const T a = k[j - 1], b = k[j], c = (a + b) / 2;
        V3 A, B, C;
        seg.CalcPnt(A, a);
        seg.CalcPnt(B, c);
        seg.CalcPnt(C, b);
        cur->data[count++] = BuildArc<T>{A, B, C, a, c, b, Arc3PntLength(A, B, C), 0};
    }
    while (count < cap) {
        next->ReAllocMem(2 * count);
        const BuildArc<T>* in = cur->data;
        BuildArc<T>* out = next->data;
        int made = 0;
        bool split = false;
        for (int i = 0; i < count; ++i) {
            const BuildArc<T>& a = in[i];
            if (a.settled) {
                out[made++] = a;
                continue;
            }
            split = true;
            const T la = (a.t0 + a.t1) / 2, lb = (a.t1 + a.t2) / 2;
            V3 Q0, Q1;
            seg.CalcPnt2(Q0, la, Q1, lb);
            BuildArc<T>& l = out[made++];
            BuildArc<T>& r = out[made++];
            l = BuildArc<T>{a.P0, Q0, a.P1, a.t0, la, a.t1, Arc3PntLength(a.P0, Q0, a.P1), 0};
            r = BuildArc<T>{a.P1, Q1, a.P2, a.t1, lb, a.t2, Arc3PntLength(a.P1, Q1, a.P2), 0};
            if (acc > std::abs(a.length - (l.length + r.length)))
                l.settled = r.settled = 1;
        }
        std::swap(cur, next);
        count = made;
        if (!split)
            break;
    }
    if (count == 0)
        return;
    // Arcs left unsettled by the capacity are measured from their halves.
    for (int i = 0; i < count; ++i) {
        BuildArc<T>& a = cur->data[i];
        if (!a.settled)
            a.length = seglength_detail::RefinedArcLength(seg, a.P0, a.P1, a.P2, a.t0, a.t2, a.length);
    }
    // The table's arcs in one block, which goes with the last of them.
    table.ReAllocMem(count);
    ObjBlock* block = ObjBlock::Make(sizeof(LenArc), count);
    T s = T(0);
    for (int i = 0; i < count; ++i) {
        const BuildArc<T>& b = cur->data[i];
        LenArc* a = ::new (block->Take()) LenArc();
        a->blockLink.block = block;
        a->P0 = b.P0;
        a->P1 = b.P1;
        a->P2 = b.P2;
        a->t0 = b.t0;
        a->t1 = b.t1;
        a->t2 = b.t2;
        a->length = b.length;
        a->settled = b.settled;
        a->start = s;
        s += b.length;
        table.Add(a, count);
    }
    block->Done();
}

template <class T>
T LenArc<T>::CalcLength(const Table& table, const Seg& seg) {
    if (seg.Count() == 2) {
        V3 a, b;
        seg.CalcPnt(a, seg.StartT());
        seg.CalcPnt(b, seg.EndT());
        return a.Dist(b);
    }
    if (table.Count() == 0)
        return T(0);
    const LenArc* l = table.items[table.Count() - 1];
    return l->start + l->length;
}

template <class T>
T LenArc<T>::CalcLength(const Table& table, const Seg& seg, T t) {
    if (seg.Count() == 2) {
        V3 a, b;
        seg.CalcPnt(a, seg.StartT());
        seg.CalcPnt(b, t);
        return a.Dist(b);
    }
    const int i = FindArcSpanT(table, t);
    if (i < 0)
        return T(0);
    const LenArc* a = table.items[i];
    // Past the end: the whole length, as the parameter at that length is
    // the end.
    if (i == table.Count() - 1 && t >= a->t2)
        return a->start + a->length;
    return a->start + seglength_detail::PieceLength(seg, a->P0, a->t0, t, a->settled != 0);
}

template <class T>
T LenArc<T>::CalcLengthT(const Table& table, const Seg& seg, T L) {
    const T t0s = seg.StartT();
    if (!(L > 0))
        return t0s;
    if (seg.Count() == 2) {
        const T whole = CalcLength(table, seg);
        if (!(whole > 0))
            return t0s;  // no length to divide
        T r = L / whole;
        if (seg.IsLSEG())
            return r;
        // Weights make a straight segment run along its chord unevenly: at
        // the range fraction u it has covered w1 u / (w0 (1 - u) + w1 u) of
        // the chord. Inverted within the range; beyond it r stays linear.
        const T w0 = seg.Weight(0), w1 = seg.Weight(1);
        if (seg.Degree() == 1 && r < T(1) && w0 != w1 && w0 > 0 && w1 > 0)
            r = w0 * r / (w0 * r + w1 * (T(1) - r));
        return t0s + r * (seg.EndT() - t0s);
    }
    const int i = FindArcSpanLength(table, L);
    if (i < 0)
        return T(-1);
    const LenArc* a = table.items[i];
    const T S = a->start, A = a->length, t0 = a->t0, t2 = a->t2;
    // Beyond the whole length: the end, not a sample that rounding in the
    // evaluation happens to put a hair before it.
    if (i == table.Count() - 1 && L >= S + A)
        return t2;
    const T want = L - S;
    // The signed miss at s (what is left of want beyond the length to s);
    // the bracket below minimises its size.
    auto miss = [&](T s) -> T {
        if (s == t0)
            return want;
        if (s == t2)
            return L - (S + A);
        return want - seglength_detail::PieceLength(seg, a->P0, t0, s, a->settled != 0);
    };
    // Five samples, the winner's neighbours kept as the new ends and the
    // span resampled between. The length grows with s, so while the samples
    // stand far apart the miss falls from sample to sample and only the two
    // about its change of sign can win: the others are measured only when
    // the samples come near each other or the misses read do not fall.
    T s[5], m[5];
    bool known[5] = {};
    const T q = (t2 - t0) / 4;
    s[0] = t0;
    s[1] = t0 + q;
    s[2] = s[1] + q;
    s[3] = s[2] + q;
    s[4] = t2;
    // Misses that differ by less than this part of the lengths may come
    // from a stretch where the length hardly grows (the speed vanishes at a
    // repeated point): from there on every sample is read.
    const T gap = std::ldexp(std::abs(want) + std::abs(A), -34);
    bool sparse = true;
    // A sample standing where one already read stands (the last steps'
    // quarters round onto each other) takes its miss: the same parameter
    // gives the same bits.
    auto read = [&](int j) {
        if (!known[j]) {
            int k = 0;
            while (k < 5 && !(known[k] && s[k] == s[j]))
                ++k;
            m[j] = k < 5 ? m[k] : miss(s[j]);
            known[j] = true;
        }
        return m[j];
    };
    // The first of the smallest misses, as if every sample were read.
    auto best = [&]() {
        if (sparse) {
            // j: the last sample whose miss is positive, -1 for none.
            int j = 2;
            if (read(2) > 0) {
                while (j < 4 && read(j + 1) > 0)
                    ++j;
            } else {
                while (j > 0 && !(read(j - 1) > 0))
                    --j;
                --j;
            }
            // What was read must fall, by more than the gap about the
            // change of sign, else everything is read.
            const int c = j < 0 ? 0 : j == 4 ? 3 : j;
            sparse = known[c] && known[c + 1] && m[c] - m[c + 1] > gap;
            T prev = T(0);
            bool first = true;
            for (int k = 0; k < 5 && sparse; ++k)
                if (known[k]) {
                    if (!first && !(m[k] < prev))
                        sparse = false;
                    prev = m[k];
                    first = false;
                }
            if (sparse) {
                if (j < 0)
                    return 0;
                if (j == 4)
                    return 4;
                return std::abs(m[j]) <= std::abs(m[j + 1]) ? j : j + 1;
            }
        }
        for (int k = 0; k < 5; ++k)
            read(k);
        int b = 0;
        for (int k = 1; k < 5; ++k)
            if (std::abs(m[k]) < std::abs(m[b]))
                b = k;
        return b;
    };
    int b = best();
    for (int step = 0; step < 65 && s[0] != s[4]; ++step) {
        int lo = b - 1, hi = b + 1;
        if (lo < 0) {
            lo = 0;
            hi = 1;
        }
        if (hi > 4) {
            hi = 4;
            lo = 3;
        }
        const T a0 = s[lo], a4 = s[hi], m0 = m[lo], m4 = m[hi];
        const bool k0 = known[lo], k4 = known[hi];
        const bool endWinner = b == 0 || b == 4;
        const T mid = s[b], mmid = m[b];
        const T h = (a4 - a0) / 4;
        const T n1 = a0 + h, n2 = endWinner ? n1 + h : mid, n3 = endWinner ? n2 + h : a4 - h;
        // Samples a step leaves where they were stay there: every further
        // step would pick the same winner again.
        if (a0 == s[0] && n1 == s[1] && n2 == s[2] && n3 == s[3] && a4 == s[4])
            break;
        s[0] = a0;
        m[0] = m0;
        known[0] = k0;
        s[4] = a4;
        m[4] = m4;
        known[4] = k4;
        s[1] = n1;
        s[2] = n2;
        s[3] = n3;
        known[1] = known[3] = false;
        known[2] = !endWinner;
        if (!endWinner)
            m[2] = mmid;
        b = best();
    }
    return s[b];
}

template <class T>
template <class Key>
int LenArc<T>::FindSpan(const Table& table, T v, Key key) {
    const int n = table.Count();
    if (n == 0 || v < key(table.items[0]))
        return -1;
    if (v > key(table.items[n - 1]))
        return n - 1;
    // Last entry not above v, then back over equal entries.
    int lo = 0, hi = n - 1;
    while (lo < hi) {
        const int mid = lo + (hi - lo + 1) / 2;
        if (key(table.items[mid]) <= v)
            lo = mid;
        else
            hi = mid - 1;
    }
    while (lo > 0 && key(table.items[lo - 1]) == v)
        --lo;
    return lo;
}

template <class T>
int LenArc<T>::FindArcSpanLength(const Table& table, T L) {
    return FindSpan(table, L, [](const LenArc* a) { return a->start; });
}

template <class T>
int LenArc<T>::FindArcSpanT(const Table& table, T t) {
    return FindSpan(table, t, [](const LenArc* a) { return a->t0; });
}

template <class T>
T LenArc<T>::CalcLengthRaw(const Seg& seg, const BKnot<T>& k) {
    const int p = k.p, m = k.Count();
    const bool closed = seg.closed != 0;
    if (p < 0 || m <= (closed ? 2 * p + 1 : p + 1))
        return T(0);
    const int last = m - p - 2;
    const int N = m - 2 * p - 1;
    auto tAt = [&](int j) { return k.CalcFastIsoOpenT(closed && j == 0 ? N : j); };
    const int cnt = closed ? N : last + 1;
    if (cnt < 2)
        return T(0);
    T sum = T(0);
    V3 prev;
    seg.CalcPnt(prev, tAt(0));
    for (int j = 1; j < cnt; ++j) {
        V3 q;
        seg.CalcPnt(q, tAt(j));
        sum += q.Dist(prev);
        prev = q;
    }
    return sum;
}

// ---------------------------------------------------------------------------
// The segment's table.

namespace seglength_detail {

template <class T>
struct LenItem final : BaseSeg<T>::QueryCacheItem {
    Container<LenArc<T>> table;
};

}  // namespace seglength_detail

template <class T>
const typename BaseSeg<T>::LenTableT* BaseSeg<T>::LenDefer() const {
    using Item = seglength_detail::LenItem<T>;
    if (Count() == 2)
        return nullptr;
    QueryCacheItem* it = queryCache.len.load(std::memory_order_acquire);
    if (!it) {
        std::unique_ptr<Item> made(new Item);
        LenArc<T>::AllocLen(made->table, *this, Knot(), T(1e-10));
        it = QueryCache::Publish(queryCache.len, made.release());
    }
    return &static_cast<Item*>(it)->table;
}

template <class T>
T BaseSeg<T>::CalcCpLength() const {
    const int spans = IsoSpanCount();
    if (spans < 1)
        return T(0);
    const int n = Count();
    T sum = T(0);
    for (int j = 0; j < spans && j + 1 < n; ++j) {
        V3 a, b;
        CalcCp(a, j);
        CalcCp(b, j + 1);
        sum += a.Dist(b);
    }
    return sum;
}

// The lengths of a segment from its table (spline kinds).
template <class T>
T SegTableLength(const BaseSeg<T>& s) {
    const Container<LenArc<T>>* t = s.LenDefer();
    if (!t) {
        const Container<LenArc<T>> none;
        return LenArc<T>::CalcLength(none, s);
    }
    return LenArc<T>::CalcLength(*t, s);
}
template <class T>
T SegTableLength(const BaseSeg<T>& s, T at) {
    const Container<LenArc<T>>* t = s.LenDefer();
    if (!t) {
        const Container<LenArc<T>> none;
        return LenArc<T>::CalcLength(none, s, at);
    }
    return LenArc<T>::CalcLength(*t, s, at);
}
template <class T>
T SegTableLengthT(const BaseSeg<T>& s, T L) {
    const Container<LenArc<T>>* t = s.LenDefer();
    if (!t) {
        const Container<LenArc<T>> none;
        return LenArc<T>::CalcLengthT(none, s, L);
    }
    return LenArc<T>::CalcLengthT(*t, s, L);
}
template <class T>
bool BaseSeg<T>::IsLenBuilt() const {
    const QueryCacheItem* it = queryCache.len.load(std::memory_order_acquire);
    return it && static_cast<const seglength_detail::LenItem<T>*>(it)->table.Count() > 0;
}
