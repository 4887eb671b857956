#pragma once
// Knot vector: the knot values, non-decreasing, as the items of a value array,
// with the degree beside them. Binary form: the degree as a 32-bit integer,
// then the raw array form of the values.
//
// Notation: m knots, degree p, n = m - p - 1 control points; the valid range
// is [U[p], U[n]] and spans are named by their left knot, p .. n - 1. A vector
// that is not clamped at one of its ends is periodic (closed): its last p
// control points repeat the first p, and its period is U[n] - U[p].

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>

#include "foundation/ArrayHelpers.h"
#include "foundation/DynamicArray.h"
#include "foundation/MemBlock.h"
#include "foundation/ObjectArray.h"
#include "foundation/ReadAhead.h"
#include "foundation/SPointer.h"
#include "foundation/Sort.h"
#include "foundation/Vec.h"
#include "geometry/curve/segments/SegDensity.h"

// Degree, 0 .. 3.
using e_p = int32_t;

// Whether a parameter list ends with the end parameter: 0 appended (on a
// closed vector the first parameter again), 1 never, 2 for open vectors only.
using e_IsoRange = int32_t;

// An integer turned into a degree 0..3 (the remainder keeps the dividend's
// sign, so -1 gives 3 and 4 gives 0). Values below -4 stay negative; readers
// refuse them. Worked in 64 bits so that no stored value can overflow.
inline int32_t KnotDegreeOf(int32_t d) {
    return int32_t((int64_t(d) + 4) % 4);
}

template <class T>
class BKnot;
template <class T>
void BasisFun(int i, T u, const BKnot<T>& U, T& out);

// Number of items equal to a[i] in the run around i, itself included; 0 for
// an index outside the array.
template <class A>
int ArrayFindNeighbourRedundantCount(const A& a, int i) {
    if (i < 0 || i >= a.Count())
        return 0;
    int lo = i, hi = i;
    while (lo > 0 && a[lo - 1] == a[i])
        --lo;
    while (hi + 1 < a.Count() && a[hi + 1] == a[i])
        ++hi;
    return hi - lo + 1;
}

// The same run as (first index, count); (-1, 0) outside the array.
template <class A>
Interval ArrayFindNeighbourRedundantIntr(const A& a, int i) {
    if (i < 0 || i >= a.Count())
        return Interval();
    int lo = i, hi = i;
    while (lo > 0 && a[lo - 1] == a[i])
        --lo;
    while (hi + 1 < a.Count() && a[hi + 1] == a[i])
        ++hi;
    return Interval(lo, hi - lo + 1);
}

// One control point of a legacy iso list: its index and its Greville
// parameter. A plain record, so that lists of them are value arrays.
template <class T>
struct IdxItem {
    int32_t i = -1;
    T t = T(0);
};

template <class T>
class BKnot : public DynamicArray<T> {
    using Arr = DynamicArray<T>;

public:
    using Arr::count;
    using Arr::data;

    int32_t p = -1;  // degree; -1 until a value is assigned

    BKnot() = default;
    BKnot(int deg, bool closed, int n) { AllocDefKnot(deg, closed, n); }
    BKnot(const BKnot& src) : Arr(src), p(src.p) {}
    BKnot(const BKnot& src, bool reverse) : Arr(src), p(src.p) {
        if (reverse)
            Reverse();
    }
    ~BKnot() override = default;

    // Per-thread value array for work on knot values.
    SMBUFF_SCOPE_SL(TBuff_GetScopeSL, DynamicArray<T>)

    // Exchanges values and degree with other; no value is copied unless
    // one side holds borrowed room, which stays with its owner.
    void Swap(BKnot& other) {
        if (this->IsBorrowed() || other.IsBorrowed()) {
            const Arr held(*this);
            count = 0;
            AddArrayToArray(data, count, this->capacity, other.data, other.count);
            other.count = 0;
            AddArrayToArray(other.data, other.count, other.capacity, held.data, held.count);
            std::swap(p, other.p);
            return;
        }
        std::swap(data, other.data);
        std::swap(count, other.count);
        std::swap(this->capacity, other.capacity);
        std::swap(p, other.p);
    }

    // Empties the values; the degree becomes 0.
    void Reset() override {
        Arr::Reset();
        p = 0;
    }

    // Through the array's slot the source is always a knot vector: its values
    // and its degree are taken.
    BKnot& operator=(const DynamicArray<T>& src) override {
        if (this == &src)
            return *this;
        const auto* k = dynamic_cast<const BKnot*>(&src);
        Arr::operator=(src);
        if (k)
            p = k->p;
        return *this;
    }
    // The same from a known knot vector, without the type test.
    BKnot& operator=(const BKnot& src) {
        if (this != &src) {
            Arr::operator=(src);
            p = src.p;
        }
        return *this;
    }

    // Refuses, and leaves the vector as it was, when the record is cut short,
    // the count is negative or larger than the bytes left, the degree is out
    // of range, a value is not finite or smaller than the one before, or a
    // non-empty vector has fewer than 2p + 2 knots.
    bool Import(MemBlockR& r, double /*version*/) override {
        int32_t deg = 0, m = 0;
        if (!ImportHead(r, deg, m))
            return false;
        // An empty vector (a fresh segment's or surface's) takes the values
        // in place; a refused record leaves it empty again.
        if (count == 0)
            return ReadFresh(r, deg, m);
        auto sl = TBuff_GetScopeSL();
        DynamicArray<T>& tmp = sl->buff;
        tmp.ReAlloc(m);
        if (m > 0 && !r.ReadNextRaw(static_cast<void*>(tmp.data), uint64_t(m) * sizeof(T)))
            return false;
        if (!IsSortedFinite(tmp.data, m))
            return false;
        Arr::ReAlloc(m);
        HeapMoveItems(data, tmp.data, m);
        p = deg;
        return true;
    }

    // Import into an empty vector that holds no storage (a fresh surface's):
    // values that fit in the left slots at room go there, borrowed at
    // exactly their count, and room and left move past them; others go to
    // the heap. A vector with storage reads as Import does. Refused: empty
    // and without storage again, the degree kept.
    bool ImportInRoom(MemBlockR& r, double version, T*& room, int& left) {
        if (count != 0 || this->capacity != 0)
            return Import(r, version);
        // Head and values with one bounds check where the block being read
        // holds them and they fit the room: ImportHead's and ReadFresh's
        // tests, without their reads and sizing call.
        if (const unsigned char* h = r.PeekInPlace(kHeadBytes)) {
            int32_t d = 0, m = 0;
            std::memcpy(&d, h, sizeof(d));
            std::memcpy(&m, h + sizeof(d), sizeof(m));
            const int32_t deg = KnotDegreeOf(d);
            if (deg >= 0 && m > 0 && m <= left && m >= 2 * deg + 2 &&
                uint64_t(m) <= (r.InPlaceRest() - kHeadBytes) / sizeof(T)) {
                const unsigned char* in = r.ReadInPlace(kHeadBytes + uint64_t(m) * sizeof(T)) + kHeadBytes;
                if (!CopySortedFinite(room, in, m))
                    return false;
                this->Borrow(room, m);
                count = m;
                p = deg;
                room += m;
                left -= m;
                return true;
            }
        }
        int32_t deg = 0, m = 0;
        if (!ImportHead(r, deg, m))
            return false;
        const bool inRoom = m <= left;
        if (inRoom)
            this->Borrow(room, m);
        if (!ReadFresh(r, deg, m)) {
            this->Borrow(nullptr, 0);
            return false;
        }
        if (inRoom) {
            room += m;
            left -= m;
        }
        return true;
    }

    // The degree and the count as one record, then the values. Final, so
    // that the kinds' writers call it directly.
    bool Export(MemBlockW& w) const final {
        const int32_t n = count;
        if (!w.WriteRecord<2 * sizeof(int32_t)>([&](unsigned char* o) {
                std::memcpy(o, &p, sizeof(p));
                std::memcpy(o + sizeof(p), &n, sizeof(n));
            }))
            return false;
        return n <= 0 || w.WriteNextRaw(static_cast<const void*>(data), uint64_t(n) * sizeof(T));
    }
    // Asks the memory for the first values Export reads.
    void PrefetchExport() const {
        ReadAhead(data, count > 0 ? std::min(size_t(count) * sizeof(T), kReadAheadCap) : 0);
    }
    // The stored degree and count: false when cut short, the count is
    // negative or larger than the bytes left, the degree is out of range or
    // a non-empty vector has fewer than 2p + 2 knots.
    static bool ImportHead(MemBlockR& r, int32_t& deg, int32_t& m) {
        int32_t d = 0;
        if (!r.ReadNext(d) || !r.ReadNext(m))
            return false;
        deg = KnotDegreeOf(d);
        if (deg < 0 || m < 0 || !r.HasRecords<sizeof(T)>(uint64_t(m)))
            return false;
        return !(m > 0 && m < 2 * deg + 2);
    }
    // The m values of a record whose head ImportHead read, into this empty
    // vector (on its storage, if it has room for them); refused, it is empty.
    bool ReadFresh(MemBlockR& r, int32_t deg, int32_t m) {
        Arr::ReAlloc(m);
        if (m > 0 && !ReadSortedFinite(r, data, m)) {
            count = 0;
            return false;
        }
        p = deg;
        return true;
    }
    // m stored values into out (m > 0), true when IsSortedFinite holds of
    // them: checked as they are copied where the block holds them all.
    static bool ReadSortedFinite(MemBlockR& r, T* out, int m) {
        const unsigned char* in = r.ReadInPlace(uint64_t(m) * sizeof(T));
        if (!in)
            return r.ReadNextRaw(static_cast<void*>(out), uint64_t(m) * sizeof(T)) && IsSortedFinite(out, m);
        return CopySortedFinite(out, in, m);
    }
    // m stored values at in copied to out, IsSortedFinite checked on the way.
    static bool CopySortedFinite(T* out, const unsigned char* in, int m) {
        bool ok = true;
        T prev = -std::numeric_limits<T>::infinity();
        for (int i = 0; i < m; ++i) {
            T v;
            std::memcpy(&v, in + size_t(i) * sizeof(T), sizeof(T));
            out[i] = v;
            ok &= std::isfinite(v) && !(v < prev);
            prev = v;
        }
        return ok;
    }
    // The stored degree and count.
    static constexpr uint64_t kHeadBytes = 2 * sizeof(int32_t);
    // Every value finite and none below the one before.
    static bool IsSortedFinite(const T* v, int m) {
        for (int i = 0; i < m; ++i)
            if (!std::isfinite(v[i]) || (i > 0 && v[i] < v[i - 1]))
                return false;
        return true;
    }

    // --- shape ----------------------------------------------------------------

    int Degree() const { return p; }
    int CpCount() const { return count - p - 1; }  // n
    T StartT() const { return data[p]; }
    T EndT() const { return data[count - p - 1]; }
    T Period() const { return EndT() - StartT(); }
    bool IsClampedStart() const { return data[0] == data[p]; }
    bool IsClampedEnd() const { return data[count - 1] == data[count - 1 - p]; }
    // Not clamped at one of its ends.
    bool IsClosedKnot() const { return IsValidKnot() && !(IsClampedStart() && IsClampedEnd()); }
    // Enough knots for the degree: the list operations below answer nothing
    // for a vector without them.
    bool IsValidKnot() const { return p >= 0 && count >= 2 * p + 2; }

    // --- building ---------------------------------------------------------------

    // Sizes the vector for n control points of degree deg (values not set).
    // The degree is lowered where n is too small for it; it never goes below
    // 0, and fewer than 1 control point gives an empty vector. Returns the
    // degree used. Degrees above 3 are taken as 3 (the evaluation tables
    // hold 4 values).
    int AllocEmpty(int deg, bool closed, int n) {
        if (deg > 3)
            deg = 3;
        if (closed ? !(deg < n - 2) : !(deg < n)) {
            const int r = closed ? n - 3 : n - 1;
            deg = r < 0 ? 0 : KnotDegreeOf(r);
        }
        if (deg < 0)
            deg = 0;
        p = deg;
        const int m = n < 1 ? 0 : n + deg + 1;
        Arr::ReAlloc(m);
        return deg;
    }

    // The default vector for n control points on [0, 1]: uniform and clamped,
    // or uniform periodic when closed.
    void AllocDefKnot(int deg, bool closed, int n) {
        AllocEmpty(deg, closed, n);
        const int m = count;
        if (m == 0)
            return;
        if (closed) {
            for (int i = 0; i < m; ++i)
                data[i] = T(i - p);
        } else {
            const int cn = m - p - 1;
            int j = 0;
            for (int i = 0; i <= p; ++i)
                data[j++] = T(0);
            for (int i = 1; i <= cn - p - 1; ++i)
                data[j++] = T(i);
            for (int i = 0; i <= p; ++i)
                data[j++] = T(cn - p);
        }
        ScaleParamRange(T(0), T(1), closed);
    }

    // p + 1 copies of a, then p + 1 copies of b.
    void AllocLineKnot(int deg, T a, T b) {
        p = deg;
        Arr::ReAlloc(2 * deg + 2);
        for (int i = 0; i <= deg; ++i) {
            data[i] = a;
            data[deg + 1 + i] = b;
        }
    }

    // Maps the valid range onto [a, b]; the outer knots are then set to the
    // ends (open) or continue the spans of the other end (closed).
    void ScaleParamRange(T a, T b, bool closed) {
        const int m = count;
        const int n = m - p - 1;
        if (m < 2 || n < p)
            return;
        const T c = data[p];
        const T d = data[n];
        if (a == c && b == d)
            return;
        const T s = (b - a) / (d - c);
        const T o = c + (a - c);
        for (int i = 0; i < m; ++i)
            data[i] -= c;
        for (int i = 0; i < m; ++i)
            data[i] *= s;
        for (int i = 0; i < m; ++i)
            data[i] += o;
        if (!closed) {
            for (int i = 0; i <= p; ++i) {
                data[i] = a;
                data[m - 1 - i] = b;
            }
        } else {
            for (int k = 0; k < p; ++k) {
                data[k] = a - (data[n] - data[n - p + k]);
                data[n + 1 + k] = b + (data[p + 1 + k] - data[p]);
            }
        }
    }

    // --- searching --------------------------------------------------------------

    // Span index of u: n - 1 at or above U[n], p at or below U[p]; at an inner
    // knot of several copies the span to the right of the last copy.
    int FindSpan(T u) const {
        const int n = count - p - 1;
        const T* U = data;
        if (u >= U[n])
            return n - 1;
        if (u <= U[p])
            return p;
        int low = p, high = n;
        int mid = (low + high) >> 1;
        while (u < U[mid] || u >= U[mid + 1]) {
            if (u < U[mid])
                high = mid;
            else
                low = mid;
            mid = (low + high) >> 1;
        }
        return mid;
    }

    // t brought into the valid range: wrapped once when closed, else clamped.
    T CalcValidT(T t, bool closed) const {
        const T a = data[p];
        const T b = data[count - p - 1];
        if (t < a)
            return closed ? b - (a - t) : a;
        if (t > b)
            return closed ? a + (t - b) : b;
        return t;
    }

    // --- reshaping --------------------------------------------------------------

    // The vector of the reversed curve on the same range.
    void Reverse() {
        if (count < 2 || p < 0 || p >= count)
            return;
        const T a = data[p];
        Arr::Reverse();
        const T b = data[p];
        for (int i = 0; i < count; ++i)
            data[i] = a + b - data[i];
    }

    // Value of knot i (i >= 0) continued periodically beyond the end.
    T CalcOverlapT(int i) const {
        const int w = count - 2 * p - 1;
        if (w < 1)
            return data[i < count ? i : count - 1];
        const int r = i - p - 1;
        const int q = r / w;
        if (q == 0)
            return data[i];
        const int n = count - p - 1;
        return T(q) * (data[n] - data[p]) + data[p + 1 + r % w];
    }

    // A periodic vector shifted by k knots (k > 0).
    void ShiftClosed(int k) {
        if (k <= 0)
            return;
        auto sl = TBuff_GetScopeSL();
        DynamicArray<T>& tmp = sl->buff;
        tmp.ReAlloc(count);
        for (int j = 0; j < count; ++j)
            tmp.data[j] = CalcOverlapT(k + j);
        HeapMoveItems(data, tmp.data, count);
    }

    // Knot indices of this vector mapped into the reversed vector (the list's
    // order reversed too).
    void CalcReverseRemKnotI(DynamicArray<int>& idx) const {
        idx.Reverse();
        for (int& i : idx)
            i = count - 1 - i;
    }

    bool IsEqualKnot(const BKnot& o) const {
        if (count != o.count || p != o.p)
            return false;
        for (int i = 0; i < count; ++i)
            if (!(data[i] == o.data[i]))
                return false;
        return true;
    }

    // Values strictly within tol of the other vector's take its values, both
    // vectors walked in order. tol must be positive.
    bool FixNumErrLegacy(const BKnot& o, T tol) {
        bool changed = false;
        int k = 0, j = 0;
        while (k < count && j < o.count) {
            const T a = data[k], b = o.data[j];
            if (std::fabs(a - b) < tol) {
                if (a != b)
                    changed = true;
                data[k] = b;
                ++k;
                ++j;
            } else if (a < b) {
                ++k;
            } else {
                ++j;
            }
        }
        return changed;
    }

    // The knot copies to insert so that every parameter gets multiplicity
    // p + 1.
    void CalcKinksKnots(DynamicArray<T>& out, const DynamicArray<T>& ts) const {
        out.Reset();
        out.ReAllocMem((p + 1) * ts.count);
        for (int i = 0; i < ts.count; ++i)
            AddKinkKnot(out, ts.data[i]);
    }
    void CalcKinksKnots(DynamicArray<T>& out, T t0, T t1) const {
        out.Reset();
        out.ReAllocMem(2 * (p + 1));
        AddKinkKnot(out, t0);
        AddKinkKnot(out, t1);
    }

    // The knots of o that this vector lacks, both walked in order (the knots
    // of o beyond this vector's last are not examined).
    bool CalcMissingKnots(DynamicArray<T>& out, const BKnot& o) const {
        out.Reset();
        const int a = count, b = o.count;
        int k = 0;
        for (int j = 0; j < a; ++j, ++k) {
            if (k < b && data[j] != o.data[k] && data[j] > o.data[k]) {
                out.Add(o.data[k], b);
                for (int l = k + 1; l < b && data[j] > o.data[l]; ++l) {
                    out.Add(o.data[l], b);
                    k = l;
                }
            }
        }
        return out.count > 0;
    }

    // The distinct non-empty spans that control point i acts on, folded into
    // the valid range; returns how many.
    int CalcCpSpans(StaticArray<int, 4, 4>& spans, int i) const {
        spans.count = 0;
        const int m = count;
        const int e = m - 2 * p - 1;
        for (int j = 0; j <= p && j < 4; ++j) {
            const int s = i + j;
            if (s < 0 || s + 1 >= m || data[s] == data[s + 1])
                continue;
            int f = s;
            if (e > 0) {
                if (s < p)
                    f = p + ((s - p + 2 * e) % e + e) % e;
                else if (s >= m - p - 1)
                    f = p + (s - (m - p - 1)) % e;
            }
            bool seen = false;
            for (int q = 0; q < spans.count; ++q)
                seen = seen || spans.items[q] == f;
            if (!seen)
                spans.items[spans.count++] = f;
        }
        return spans.count;
    }

    // Every span of the valid range divided into nd equal steps (nd = 1: the
    // span starts), then the end of the range unless noEnd. Empty spans give
    // repeated values.
    void CalcSpanDivT(DynamicArray<T>& out, int nd, bool noEnd) const {
        out.Reset();
        if (!IsValidKnot())
            return;
        const int q = count - p - 2;
        if (nd < 1)
            nd = 1;
        const int spans = q - p + 1;
        out.ReAllocMem((spans > 0 ? spans * nd : 0) + 1);
        for (int j = p; j <= q; ++j) {
            const T d = data[j], e = data[j + 1];
            out.Add(d, 1);
            for (int k = 1; k < nd; ++k)
                out.Add(d + T(k) * (e - d) / T(nd), 1);
        }
        if (!noEnd)
            out.Add(data[q + 1], 1);
    }

    // The same list cut to [a, b]: a, the values strictly between, b.
    void CalcSpanDivT(DynamicArray<T>& out, T a, T b, int nd) const {
        CalcSpanDivT(out, nd, false);
        int w = 0;
        for (int i = 0; i < out.count; ++i) {
            const T v = out.data[i];
            if (v > a && v < b)
                out.data[w++] = v;
        }
        out.ReAlloc(w);
        out.Insert(0, a, 2);
        out.Add(b, 1);
    }

    // --- control-point parameters -------------------------------------------

    // Greville parameter of control point i (the ends at the range ends). A
    // degree-0 point answers the middle of its span.
    T CalcFastIsoOpenT(int i) const {
        const int n = count - p - 1;
        if (i == 0)
            return data[p];
        if (i == n - 1)
            return data[n];
        if (p == 0)
            return (data[i] + data[i + 1]) / T(2);
        T s = T(0);
        for (int j = 1; j <= p; ++j)
            s += data[i + j];
        return s / T(p);
    }

    // Greville parameter in the valid range; on a closed vector control point
    // 0 is taken one period later (not at degree 0, whose wrap repeats no
    // point: the index past the last would read past the knots).
    T CalcNewtonIsoT(int i, bool closed) const {
        if (closed && i == 0 && p > 0)
            i = count - 2 * p - 1;
        return CalcValidT(CalcFastIsoOpenT(i), closed);
    }

    // How many parameters CalcNewtonIsoT gives, found without making them
    // (a caller bounds its work before it asks for them).
    int64_t CalcNewtonIsoCount(int sub, bool closed, e_IsoRange range) const {
        const int64_t s = sub > 1 ? sub : 1;
        const int64_t N = closed ? int64_t(count) - 2 * p - 1 : int64_t(count) - p - 2;
        if (N < 0 || !IsValidKnot())
            return 0;
        const bool ended = (range == 0 && (!closed || N > 0)) || (range == 2 && !closed);
        const int64_t c = N + (ended ? 1 : 0);
        if (sub < 2 || c == 0)
            return c;
        return ended ? (c - 1) * s + 1 : c * s;
    }

    // The start of an iso list: out emptied and given room for the distinct
    // control points' N parameters with sub, clamped, pieces between
    // neighbours; N, or -1 for a vector without such a list.
    int BeginIsoList(DynamicArray<T>& out, int& sub, bool closed) const {
        out.Reset();
        const int N = closed ? count - 2 * p - 1 : count - p - 2;
        if (N < 0 || !IsValidKnot())
            return -1;
        sub = ClampSubPieces(sub, N + 1);
        out.ReAllocMem(N * sub + 1);
        return N;
    }

    // Greville parameters of all distinct control points, sorted, with s - 1
    // evenly spaced parameters between neighbours.
    void CalcNewtonIsoT(DynamicArray<T>& out, int sub, bool closed, e_IsoRange range) const {
        const int N = BeginIsoList(out, sub, closed);
        if (N < 0)
            return;
        const int s = sub;
        for (int j = 0; j < N; ++j)
            out.data[out.count++] = CalcFastIsoOpenT(closed && j == 0 && p > 0 ? N : j);
        if (closed && out.count > 1)
            SortArray(out.data, 0, out.count - 1);
        const int n = count - p - 1;
        bool ended = false;
        if (range == 0) {
            if (closed) {
                if (out.count > 0) {
                    out.data[out.count] = out.data[0];
                    ++out.count;
                    ended = true;
                }
            } else {
                out.data[out.count++] = data[n];
                ended = true;
            }
        } else if (range == 2 && !closed) {
            out.data[out.count++] = data[n];
            ended = true;
        }
        if (sub < 2 || out.count == 0)
            return;
        const int c = out.count;
        const int total = ended ? (c - 1) * s + 1 : c * s;
        out.ReAlloc(total);
        for (int j = c - 1; j > 0; --j)
            out.data[j * s] = out.data[j];
        const T period = data[n] - data[p];
        const int fills = ended ? c - 1 : c;
        for (int k = 0; k < fills; ++k) {
            const T f = out.data[k * s];
            T g = out.data[((k + 1) * s) % total];
            if (f > g)
                g += period;
            for (int l = 1; l < s; ++l)
                out.data[k * s + l] = CalcValidT(f + T(l) * (g - f) / T(s), closed);
        }
    }

    // Parameter where basis function i is largest: a five-point bracket
    // search of at most 65 rounds; ties keep the lower parameter.
    T Iter5IsoT(int i, bool closed) const {
        const int n = count - p - 1;
        if (!closed) {
            if (i == 0)
                return data[p];
            if (i == n - 1)
                return data[n];
        }
        T t[5], v[5];
        T lo = data[i + 1], hi = data[i + p];
        t[0] = lo;
        t[4] = hi;
        BasisFun(i, t[0], *this, v[0]);
        BasisFun(i, t[4], *this, v[4]);
        auto inner = [&]() {
            const T q = (t[4] - t[0]) / T(4);
            for (int j = 1; j <= 3; ++j) {
                t[j] = t[0] + T(j) * q;
                BasisFun(i, t[j], *this, v[j]);
            }
        };
        inner();
        for (int round = 0;; ++round) {
            int best = 0;
            for (int j = 1; j < 5; ++j)
                if (v[j] > v[best])
                    best = j;
            if (round >= 65 || !(t[3] > t[1]))
                return t[best];
            static constexpr int kLo[5] = {0, 0, 1, 2, 3};
            static constexpr int kHi[5] = {1, 2, 3, 4, 4};
            const T nt0 = t[kLo[best]], nv0 = v[kLo[best]];
            const T nt4 = t[kHi[best]], nv4 = v[kHi[best]];
            t[0] = nt0;
            v[0] = nv0;
            t[4] = nt4;
            v[4] = nv4;
            inner();
        }
    }

    // Basis-peak parameters of all distinct control points (not sorted) with
    // s - 1 evenly spaced parameters between neighbours.
    void Calc5IsoT(DynamicArray<T>& out, int sub, bool closed, e_IsoRange range) const {
        const int N = BeginIsoList(out, sub, closed);
        if (N < 0)
            return;
        const int s = sub;
        for (int j = 0; j < N; ++j) {
            const T t0 = Iter5IsoT(j, closed);
            out.Add(CalcValidT(t0, closed), 1);
            if (sub >= 2) {
                const T t1 = Iter5IsoT(j + 1, closed);
                for (int l = 1; l < s; ++l)
                    out.Add(CalcValidT(t0 + T(l) * (t1 - t0) / T(s), closed), 1);
            }
        }
        if (range == 0 || (range == 2 && !closed))
            out.Add(CalcValidT(Iter5IsoT(N, closed), closed), 1);
    }

    // Index and Greville parameter per distinct control point; on a closed
    // vector item 0 takes the parameter one period on.
    void LegacyIsoIdxT(DynamicArray<IdxItem<T>>& out, bool closed, bool /*unused*/) const {
        const int n = count - p - 1;
        const int N = closed ? count - 2 * p - 1 : n;
        out.Reset();
        if (N <= 0 || !IsValidKnot())
            return;
        out.ReAlloc(N);
        for (int j = 0; j < N; ++j)
            out.data[j] = IdxItem<T>{j, CalcFastIsoOpenT(closed && j == 0 && p > 0 ? N : j)};
    }

    // The ranges between neighbouring Greville parameters, from the end
    // backwards when reversed.
    void LegacyIsoRangesT(DynamicArray<Range<T>>& out, bool reversed) const {
        if (!IsValidKnot())
            return;
        const int m = count;
        int c;
        bool wrapped;
        if (!IsClampedStart()) {
            c = m - 2 * p - 1;
            wrapped = true;
        } else if (IsClampedEnd()) {
            c = m - 1 - p;
            wrapped = false;
        } else {
            c = m - 1 - 2 * p;
            wrapped = true;
        }
        if (c <= 1)
            return;
        const int nr = wrapped ? c : c - 1;
        out.ReAlloc(nr);
        const int o = wrapped ? 1 : 0;
        for (int j = 0; j < nr; ++j) {
            int a, b;
            if (!reversed) {
                a = o + j;
                b = o + j + 1;
            } else {
                b = (wrapped ? c : c - 1) - j;
                a = b - 1;
                if (wrapped && a == 0)
                    a = m - 2 * p - 1;
            }
            out.data[j] = Range<T>(CalcFastIsoOpenT(a), CalcFastIsoOpenT(b));
        }
    }

    // --- fitting knots -------------------------------------------------------------

    // Interpolation vector for m data points at parameters u (m values open,
    // m + 1 closed), with optional end-derivative conditions. The degree is
    // the request when 1 < deg < the largest the control-point count allows,
    // else that largest. Open: averaged inner knots; closed: the parameters
    // themselves, continued periodically. False, vector unchanged, when u is
    // too short.
    bool AllocKnotEq98(const DynamicArray<T>& u, int m, int deg, bool closed, bool sDer, bool eDer) {
        const int s = sDer ? 1 : 0, e = eDer ? 1 : 0;
        const int N = closed ? m : m + s + e;
        if (m < 1 || u.Count() < (closed ? m + 1 : m))
            return false;
        const int top = N >= 4 ? 3 : (N >= 2 ? N - 1 : 0);
        const int q = (deg > 1 && deg < top) ? deg : top;
        const T* uu = u.data;
        if (closed) {
            Arr::ReAlloc(m + 2 * q + 1);
            int j = 0;
            for (int i = m - q; i < m; ++i)
                data[j++] = uu[i] - T(1);
            for (int i = 0; i <= m; ++i)
                data[j++] = uu[i];
            for (int i = 1; i <= q; ++i)
                data[j++] = uu[i] + T(1);
        } else {
            const int t = sDer ? 0 : 1;
            Arr::ReAlloc(N + q + 1);
            for (int i = 0; i <= q; ++i) {
                data[i] = T(0);
                data[N + i] = T(1);
            }
            for (int i = 0; i + q + 1 < N; ++i) {
                T sum = T(0);
                for (int k = 0; k < q; ++k) {
                    const int ui = i + t + k;
                    sum += uu[ui < m ? ui : m - 1];
                }
                data[q + 1 + i] = q > 0 ? sum / T(q) : uu[i + t < m ? i + t : m - 1];
            }
        }
        p = q;
        return true;
    }

    // Approximation vector: degree (deg + 4) mod 4, last control-point index
    // n, clamped on [0, 1], inner knots spread over the m + 1 parameters u.
    // False, vector unchanged, when there are fewer parameters than spans
    // need or n is below the degree.
    bool AllocKnotEq969(const DynamicArray<T>& u, int n, int deg) {
        const int q = KnotDegreeOf(deg);
        const int m1 = u.Count();
        if (n < q || n - q + 1 > m1 || m1 < 1)
            return false;
        Arr::ReAlloc(n + q + 2);
        for (int i = 0; i <= q; ++i) {
            data[i] = T(0);
            data[n + 1 + i] = T(1);
        }
        const double d = double(m1) / double(n - q + 1);
        for (int j = 1; j <= n - q; ++j) {
            const double jd = j * d;
            int i = int(jd);
            const T a = T(jd - i);
            if (i < 1)
                i = 1;
            if (i > m1 - 1)
                i = m1 - 1;
            data[q + j] = (T(1) - a) * u.data[i - 1] + a * u.data[i];
        }
        p = q;
        return true;
    }

    // Debug text; this build has no sink for it.
    void Log(const char* /*label*/, const char* /*name*/) const {}

private:
    void AddKinkKnot(DynamicArray<T>& out, T t) const {
        const int c = ArrayFindNeighbourRedundantCount(*this, this->FindBinTree(t));
        for (int i = c; i < p + 1; ++i)
            out.Add(t, p + 1);
    }
};

// Iso parameters of a knot vector: the Greville parameters of its control
// points with optional subdivisions, each in the valid range.
template <class T>
class KnotIso : public DynamicArray<T> {
    using Arr = DynamicArray<T>;

public:
    using Arr::count;
    using Arr::data;

    uint32_t density = 0;  // sub-steps between neighbouring control points
    uint8_t closed = 0;
    T range = T(0);  // U[n] - U[p]
    uint8_t quantized = 0;

    KnotIso() = default;
    KnotIso(const KnotIso& src) = default;
    ~KnotIso() override = default;

    using Arr::operator=;

    // Empties the list and clears the closed and quantised flags.
    void Reset() override {
        Arr::Reset();
        closed = 0;
        quantized = 0;
    }

    // Flattened: each list calls the knots' small helpers per entry.
    [[gnu::flatten]] void Alloc(const BKnot<T>& k, uint32_t d) {
        Reset();
        density = d;
        const int p = k.p, m = k.count;
        const int n = m - p - 1;
        if (!k.IsValidKnot())
            return;
        const bool cl = k.IsClosedKnot();
        closed = cl ? 1 : 0;
        range = k.data[n] - k.data[p];
        const int N = SpanCount(k);
        Arr::ReAllocMem(int(d) * N + 1);
        if (d == 1) {
            WriteDensity1(k, cl, N);
            return;
        }
        for (int j = 0; j < N; ++j) {
            const T t0 = k.CalcFastIsoOpenT(cl && j == 0 ? N : j);
            Arr::Add(k.CalcValidT(t0, cl), 1);
            if (d >= 2) {
                T t1 = k.CalcFastIsoOpenT(j + 1);
                if (t1 < t0)
                    t1 += range;
                for (uint32_t l = 1; l < d; ++l)
                    Arr::Add(k.CalcValidT(t0 + T(l) * (t1 - t0) / T(d), cl), 1);
            }
        }
        Arr::Add(k.CalcValidT(k.CalcFastIsoOpenT(N), cl), 1);
    }

    // Alloc(k, 1) on a list that holds no storage (a fresh surface's): in
    // the left slots at room, borrowed at exactly its count, when it fits
    // (room and left then move past it), else on the heap.
    [[gnu::flatten]] void AllocInRoom(const BKnot<T>& k, T*& room, int& left) {
        // Alloc's fields and values, each found once.
        if (count == 0 && this->capacity == 0 && k.IsValidKnot()) {
            const bool cl = !(k.IsClampedStart() && k.IsClampedEnd());
            const int N = SpanCount(k, cl);
            if (N + 1 <= left) {
                data = room;
                this->capacity = -(N + 1);
                density = 1;
                closed = cl ? 1 : 0;
                quantized = 0;
                range = k.data[k.count - k.p - 1] - k.data[k.p];
                WriteDensity1(k, cl, N);
                room += N + 1;
                left -= N + 1;
                return;
            }
        }
        Alloc(k, 1);
    }

    // Steps between the list's ends at density 1 (the list holds one more),
    // for a valid vector, closed as cl.
    static int SpanCount(const BKnot<T>& k, bool cl) {
        return cl ? k.count - 2 * k.p - 1 : k.count - k.p - 2;
    }
    static int SpanCount(const BKnot<T>& k) { return SpanCount(k, k.IsClosedKnot()); }

    void AllocQuantize(const BKnot<T>& k) {
        Alloc(k, 1);
        QuantizeIso(k, T(1e-4) * (k.EndT() - k.StartT()));
    }

    // Every parameter strictly within step of a knot takes the first such
    // knot; on a closed list the range end becomes the range start.
    void QuantizeIso(const BKnot<T>& k, T step) {
        const int m = k.count;
        for (int i = 0; i < count; ++i) {
            const T v = data[i];
            // First knot above v - step.
            int lo = 0, hi = m;
            while (lo < hi) {
                const int mid = (lo + hi) >> 1;
                if (k.data[mid] > v - step)
                    hi = mid;
                else
                    lo = mid + 1;
            }
            if (lo < m && std::fabs(k.data[lo] - v) < step)
                data[i] = k.data[lo];
            if (closed && m > 0 && data[i] == k.EndT())
                data[i] = k.StartT();
        }
        quantized = 1;
    }

    // Index of the interval between neighbouring entries that holds t; -1
    // when none does.
    int CalcIsoSpanI(T t) const {
        if (!closed)
            return this->FindBinTreeSpan(t);
        if (count < 2)
            return -1;
        for (int j = 0; j + 1 < count; ++j) {
            const T a = data[j], b = data[j + 1];
            if (a < b ? (a <= t && t < b) : (t >= a || t < b))
                return j;
        }
        return -1;
    }

private:
    // The N + 1 parameters of density 1 in place (room for them taken; N
    // spans of a valid vector, closed as cl), one a control point.
    // Each entry is CalcValidT(CalcFastIsoOpenT(i)) of k, bit for bit, with
    // the knots' fields held in locals (the list's stores could alias them,
    // so the calls loaded them again for every entry) and a halving by
    // product (exact, as the division by 2 is).
    void WriteDensity1(const BKnot<T>& k, bool cl, int N) {
        const T* d = k.data;
        const int p = k.p, n = k.count - p - 1;
        const T a = d[p], b = d[n];
        const auto iso = [&](int i) {
            T t;
            if (i == 0) {
                t = a;
            } else if (i == n - 1) {
                t = b;
            } else if (p == 0) {
                t = (d[i] + d[i + 1]) * T(0.5);
            } else {
                T sum = T(0);
                for (int j = 1; j <= p; ++j)
                    sum += d[i + j];
                t = p == 2 ? sum * T(0.5) : sum / T(p);
            }
            if (t < a)
                return cl ? b - (a - t) : a;
            if (t > b)
                return cl ? a + (t - b) : b;
            return t;
        };
        T* o = data;
        for (int j = 0; j < N; ++j)
            o[j] = iso(cl && j == 0 ? N : j);
        o[N] = iso(N);
        count = N + 1;
    }
};

// Knot values one vector must receive to contain another, sorted.
template <class T>
class KnotInsert : public DynamicArray<T> {
    using Arr = DynamicArray<T>;

public:
    using Arr::count;
    using Arr::data;

    uint8_t flagA = 0;
    uint8_t flagB = 0;

    KnotInsert() = default;
    KnotInsert(const KnotInsert& src) = default;
    ~KnotInsert() override = default;

    using Arr::operator=;

    void Reset() override {
        Arr::Reset();
        flagA = 0;
        flagB = 0;
    }

    // Adds the inner knots of b that a lacks and that the list does not plan
    // already (each equal value counts once); both span the same range.
    // Returns how many were added.
    int AddKnot(const BKnot<T>& a, const BKnot<T>& b) {
        Arr::ReAllocMem(count + b.count);
        const int pb = b.p, mb = b.count;
        if (pb >= mb - pb - 2)
            return 0;
        int added = 0;
        int l = 0;
        int ia = a.p + 1;
        for (int ib = pb + 1; ib <= mb - pb - 2; ++ib) {
            const T v = b.data[ib];
            for (;;) {
                if (l < count && v == data[l]) {
                    ++l;
                    break;
                }
                if (l < count && v > data[l]) {
                    ++l;
                    continue;
                }
                if (ia < a.count && v == a.data[ia]) {
                    ++ia;
                    break;
                }
                if (ia >= a.count || v < a.data[ia]) {
                    Arr::Insert(l, v, 4);
                    ++l;
                    ++added;
                    break;
                }
                ++ia;
            }
        }
        return added;
    }

    // Older form: b's knots from its start knot on against a's, appended in
    // walk order without looking at the list.
    int AddKnotLegacy(const BKnot<T>& a, const BKnot<T>& b) {
        const int lastB = b.count - b.p - 2;
        const int lastA = a.count - a.p - 2;
        int added = 0;
        int ia = a.p;
        for (int ib = b.p; ib <= lastB; ++ib) {
            const T v = b.data[ib];
            for (;;) {
                if (ia > lastA) {
                    Arr::Add(v, 4);
                    ++added;
                    break;
                }
                if (v == a.data[ia]) {
                    ++ia;
                    break;
                }
                if (v < a.data[ia]) {
                    Arr::Add(v, 4);
                    ++added;
                    break;
                }
                ++ia;
            }
        }
        return added;
    }
};

// Built once in BKnot.cpp.
extern template class BKnot<double>;
extern template class BKnot<float>;
extern template class KnotIso<double>;
extern template class KnotIso<float>;
extern template class KnotInsert<double>;
extern template class KnotInsert<float>;

#include "geometry/curve/Basis.h"
