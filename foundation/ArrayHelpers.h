#pragma once
// Free helpers that grow, fill, insert into, delete from, compact, rotate,
// compare and search arrays, plus the small shared types Interval and Pair.
//
// Most helpers work on a bare array: an items pointer, a count and a capacity
// (signed 32-bit) owned by the caller, so that one helper serves the fields of
// any array class and local buffers alike. Storage comes from the heap
// (malloc/realloc/free) because the array classes free it that way, and items
// move bytewise: item types are plain records. Helpers that take the items
// pointer by value return the pointer after any reallocation.
//
// Growth rules (count c, capacity p; for borrowed storage p is its room),
// through the heap helpers of HeapGrow.h:
//   step             grows only when c == p, to p + step
//   exact            grows when p < c + n, to exactly c + n
//   capacity plus n  grows when p < c + n, to p + n
//   replace          when p < n, old storage freed, fresh storage of n
// Nothing doubles by itself and nothing shrinks.
//
// Array objects (the helpers that take one) provide Count() and indexed items
// (operator[], or PC(i) as the curve segments do); those that resize also
// provide Capacity(), ReAlloc(n) and ReAllocMem(n), and outputs Add(item, step).

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>
#include <numeric>
#include <type_traits>

#include "foundation/HeapGrow.h"
#include "foundation/MemBlock.h"
#include "foundation/SRef.h"

// Index interval (start, count). (-1, 0) means none. On a closed list of n
// items it covers (start + k) mod n for k < count and may run past the end.
struct Interval {
    int32_t start = -1;
    int32_t count = 0;

    Interval() = default;
    Interval(int32_t s, int32_t c) : start(s), count(c) {}

    bool operator==(const Interval&) const = default;
    bool IsEqual(const Interval& o) const { return *this == o; }

    // Start, then count, each a raw 32-bit value.
    bool Export(MemBlockW& w) const {
        return w.WriteNextRaw(&start, sizeof(start)) && w.WriteNextRaw(&count, sizeof(count));
    }
    bool Import(MemBlockR& r, double /*version*/) { return r.ReadNext(start) && r.ReadNext(count); }
};
static_assert(sizeof(Interval) == 8);

// Two values, ordered by first alone.
template <class A, class B>
struct Pair {
    A first{};
    B second{};

    Pair() = default;
    Pair(const A& a, const B& b) : first(a), second(b) {}

    bool operator<(const Pair& o) const { return first < o.first; }
    bool operator>(const Pair& o) const { return first > o.first; }
};

// How ShrinkArrayUnifyFnc folds items with equal keys; item types specialise
// it (the point-incidence records compare the point index and add the count).
template <class T>
struct ArrayUnifyTraits {
    static bool SameKey(const T& a, const T& b) { return a.IsSameKey(b); }
    static void Fold(T& kept, const T& folded) { kept.Unify(folded); }
};

// Which items ShrinkArrayNotActive keeps; item types specialise it.
template <class T>
struct ArrayActiveTraits {
    static bool IsActive(const T& item) { return item.IsActive(); }
};

// Index i of a closed list of n items (n >= 1): i mod n in 0 .. n - 1, also
// for a negative i. Sums of indices are taken in 64 bits so that they cannot
// overflow before they wrap.
inline int WrapIndex(long long i, int n) {
    // Most callers step at most once round either end: no division then.
    if (i >= 0 && i < n)
        return int(i);
    if (i < 0 && i >= -(long long)n)
        return int(i + n);
    if (i >= n && i < 2LL * n)
        return int(i - n);
    const long long r = i % n;
    return int(r < 0 ? r + n : r);
}

namespace arrhelp_detail {

// Whether p points into the storage of an array (p may be any address).
template <class T>
inline bool Inside(const T* p, const T* data, int capacity) {
    std::less<const T*> lt;
    return capacity != 0 && !lt(p, data) && lt(p, data + HeapRoom(capacity));
}

// A value held aside by its bytes, since it may lie in storage that moves.
template <class T>
struct Held {
    alignas(T) unsigned char bytes[sizeof(T)];
    explicit Held(const T& v) { std::memcpy(bytes, static_cast<const void*>(&v), sizeof(T)); }
    void To(T* dst) const { std::memcpy(static_cast<void*>(dst), bytes, sizeof(T)); }
};

template <class A>
inline int Count(const A& a) {
    if constexpr (requires { a.Count(); })
        return int(a.Count());
    else
        return int(a.count);
}

template <class A>
inline decltype(auto) At(A& a, int i) {
    if constexpr (requires { a[i]; })
        return (a[i]);
    else
        return (a.PC(i));
}

template <class X>
inline const auto& Deref(const X& x) {
    if constexpr (std::is_pointer_v<X>)
        return *x;
    else
        return x;
}

template <class X>
inline bool ItemIsEqual(const X& a, const X& b) {
    const auto& x = Deref(a);
    const auto& y = Deref(b);
    if constexpr (requires { x.IsEqual(y); })
        return x.IsEqual(y);
    else
        return x == y;
}

template <class X>
inline bool ItemEq(const X& a, const X& b) {
    return Deref(a) == Deref(b);
}

// a read forward from startA against b read forward (dir 1) or backward
// (dir -1) from startB, as closed lists of the same count.
template <class A, class B>
bool IsEqualLoop(const A& a, const B& b, int startA, int startB, int dir) {
    const int n = Count(a);
    if (n != Count(b))
        return false;
    for (int k = 0; k < n; ++k)
        if (!ItemEq(At(a, WrapIndex((long long)startA + k, n)),
                    At(b, WrapIndex((long long)startB + (long long)dir * k, n))))
            return false;
    return true;
}

}  // namespace arrhelp_detail

// ---------------------------------------------------------------------------
// Appending, inserting and filling

// One more slot at the end, not written; returns its index. Step rule (a
// step below 1 counts as 1).
template <class T>
unsigned AddEmptyItemToArray(T*& data, int& count, int& capacity, long long step) {
    if (HeapFull(count, capacity))
        HeapGrowByStep(data, capacity, step);
    return unsigned(count++);
}

// Appends a copy of value (which may be an item of the same array); returns
// its index. Step rule.
template <class T>
unsigned AddItemToArray(T*& data, int& count, int& capacity, const T& value, long long step) {
    const arrhelp_detail::Held<T> v(value);
    const unsigned i = AddEmptyItemToArray(data, count, capacity, step);
    v.To(data + i);
    return i;
}

template <class T>
T* addItemRefToArray(T* data, int& count, int& capacity, const T& value, long long step) {
    AddItemToArray(data, count, capacity, value, step);
    return data;
}

// Appends bytewise copies of n source items. Exact rule; nothing for n <= 0.
template <class T>
void AddArrayToArray(T*& data, int& count, int& capacity, const T* src, int n) {
    if (n <= 0)
        return;
    const long long need = (long long)count + n;
    if (HeapRoom(capacity) < need) {
        const bool own = arrhelp_detail::Inside(src, data, capacity);
        const ptrdiff_t at = own ? src - data : 0;
        HeapSetCapacity(data, capacity, need);
        if (own)
            src = data + at;
    }
    HeapMoveItems(data + count, src, n);
    count += n;
}

// Appends the n source items last first. Capacity plus n.
template <class T>
T* AddArrayToArrayRev(T* data, int& count, int& capacity, const T* src, int n) {
    if (n <= 0)
        return data;
    if (HeapRoom(capacity) < (long long)count + n) {
        const bool own = arrhelp_detail::Inside(src, data, capacity);
        const ptrdiff_t at = own ? src - data : 0;
        HeapSetCapacity(data, capacity, (long long)HeapRoom(capacity) + n);
        if (own)
            src = data + at;
    }
    for (int k = 0; k < n; ++k)
        HeapMoveItems(data + count + k, src + (n - 1 - k), 1);
    count += n;
    return data;
}

// Appends n copies of value. Capacity plus n.
template <class T>
T* AddArrayItemToArray(T* data, int& count, int& capacity, const T& value, int n) {
    if (n <= 0)
        return data;
    const arrhelp_detail::Held<T> v(value);
    if (HeapRoom(capacity) < (long long)count + n)
        HeapSetCapacity(data, capacity, (long long)HeapRoom(capacity) + n);
    for (int k = 0; k < n; ++k)
        v.To(data + count + k);
    count += n;
    return data;
}

// Appends start, start + step, ..., start + (n - 1) * step. Capacity plus n.
// Start and step have the item's type, so a fractional step of a double array
// is not cut to an integer.
template <class T>
T* AddArrayStepToArray(T* data, int& count, int& capacity, std::type_identity_t<T> start,
                       std::type_identity_t<T> step, int n) {
    if (n <= 0)
        return data;
    if (HeapRoom(capacity) < (long long)count + n)
        HeapSetCapacity(data, capacity, (long long)HeapRoom(capacity) + n);
    for (int k = 0; k < n; ++k)
        data[count + k] = static_cast<T>(start + k * step);
    count += n;
    return data;
}

// Appends bytewise copies of n objects (their table pointers travel along).
// Exact rule.
template <class T>
void AddArrayToObjArray(T*& data, int& count, int& capacity, const T* src, int n) {
    AddArrayToArray(data, count, capacity, src, n);
}

// The value goes to index (0..count); items from index on move up one place.
// Grows a full array by step (by 1 when step is 0, rather than writing past
// the storage).
template <class T>
T* InsertItemToArray(T* data, int& count, int& capacity, int index, const T& value, long long step) {
    const arrhelp_detail::Held<T> v(value);
    if (HeapFull(count, capacity))
        HeapGrowByStep(data, capacity, step);
    HeapMoveItems(data + index + 1, data + index, count - index);
    v.To(data + index);
    ++count;
    return data;
}

// The n source items go to index .. index + n - 1; the items from index on
// move up n places. Exact rule.
template <class T>
T* InsertArrayToArray(T* data, int& count, int& capacity, int index, const T* src, int n) {
    if (n <= 0)
        return data;
    const bool own = arrhelp_detail::Inside(src, data, capacity);
    const ptrdiff_t at = own ? src - data : 0;
    const long long need = (long long)count + n;
    if (HeapRoom(capacity) < need)
        HeapSetCapacity(data, capacity, need);
    T* held = nullptr;  // source inside this array: the shift below moves it
    int heldCap = 0;
    if (own) {
        HeapSetCapacity(held, heldCap, n);
        HeapMoveItems(held, data + at, n);
        src = held;
    }
    HeapMoveItems(data + index + n, data + index, count - index);
    HeapMoveItems(data + index, src, n);
    count += n;
    HeapFree(held, heldCap);
    return data;
}

// The array becomes n copies of value. Replace rule: when the storage is too
// small it is freed and fresh storage of n items taken, old items not kept.
template <class T>
T* setArray(T* data, int& count, int& capacity, const T& value, int n) {
    if (n < 0)
        n = 0;
    const arrhelp_detail::Held<T> v(value);
    if (HeapRoom(capacity) < n) {
        // The old items are not kept: nothing is left to count if the fresh
        // block cannot be had.
        count = 0;
        HeapFree(data, capacity);
        data = nullptr;
        capacity = 0;
        HeapSetCapacity(data, capacity, n);
    }
    for (int k = 0; k < n; ++k)
        v.To(data + k);
    count = n;
    return data;
}

// ---------------------------------------------------------------------------
// Removing and compacting

// Removes first..last inclusive; when last < first the interval wraps past
// the end (first..count-1 and 0..last).
template <class T>
void DeleteArrayInterval(T* data, int& count, int first, int last) {
    if (last >= first) {
        const int tail = count - last - 1;
        HeapMoveItems(data + first, data + last + 1, tail);
        count = first + tail;
    } else {
        const int keep = first - last - 1;
        HeapMoveItems(data, data + last + 1, keep);
        count = keep;
    }
}

// Removes item i by moving the last item into its slot (order not kept). An
// index outside the array removes nothing.
template <class T>
void DeleteItemInArrayFast(T* data, int& count, int i) {
    if (i < 0 || i >= count)
        return;
    if (i != count - 1)
        HeapMoveItems(data + i, data + count - 1, 1);
    --count;
}

// Keeps the first item of every run of equal items; as on a closed list, a
// last kept item equal to the first is dropped too.
template <class T>
void ShrinkArray(T* data, int& count) {
    if (count < 2)
        return;
    int k = 0;
    for (int i = 1; i < count; ++i) {
        if (data[i] == data[k])
            continue;
        ++k;
        if (k != i)
            HeapMoveItems(data + k, data + i, 1);
    }
    if (k > 0 && data[k] == data[0])
        --k;
    count = k + 1;
}

// Folds every run of items with equal keys into its first item; as on a
// closed list, a last kept item with the first's key is folded into the first.
template <class T>
void ShrinkArrayUnifyFnc(T* data, int& count) {
    using U = ArrayUnifyTraits<T>;
    if (count < 2)
        return;
    int k = 0;
    for (int i = 1; i < count; ++i) {
        if (U::SameKey(data[k], data[i])) {
            U::Fold(data[k], data[i]);
            continue;
        }
        ++k;
        if (k != i)
            HeapMoveItems(data + k, data + i, 1);
    }
    if (k > 0 && U::SameKey(data[k], data[0])) {
        U::Fold(data[0], data[k]);
        --k;
    }
    count = k + 1;
}

// Drops the items that are not active, keeping the order; kept items move by
// assignment. True when any item was removed.
template <class A>
bool ShrinkArrayNotActive(A& array) {
    const int n = arrhelp_detail::Count(array);
    int kept = 0;
    for (int i = 0; i < n; ++i) {
        auto& item = array[i];
        using T = std::remove_cvref_t<decltype(item)>;
        if (!ArrayActiveTraits<T>::IsActive(item))
            continue;
        if (kept != i)
            array[kept] = item;
        ++kept;
    }
    array.ReAlloc(kept);
    return kept < n;
}

// ---------------------------------------------------------------------------
// Capacity planning

// Reserves ahead of a loop over total items that appends a varying number of
// entries per item: from item index on, adding entries now, with a guess of
// entries per item. The expected need of the remaining items blends the
// average so far (weighted by progress) with the mean of guess and average.
// True when it reserved.
template <class A>
bool EnlargeItemArrayMem(A& array, int index, int entries, int guess, int total) {
    const int c = arrhelp_detail::Count(array);
    const int p = array.Capacity();
    if (p - c >= entries)
        return false;
    const float d = float(index + 1);
    const float r = float(total) - d;
    const float a = float(c + entries) / d;
    const float u = d / float(total);
    const float v = r / float(total);
    const float e = u * a + (float(guess) + a) * 0.5f * v;
    const float x = e * r;
    long long want = (long long)c + entries;
    const float extra = std::ceil(x);
    if (extra > 0.0f)
        want += extra < float(INT_MAX) ? (long long)extra : (long long)INT_MAX;
    array.ReAllocMem(int(want < INT_MAX ? want : INT_MAX));
    return true;
}

// Makes index a valid item index; new items are not initialised.
template <class A>
void EnlargeArray(A& array, int index, int step) {
    if (index < arrhelp_detail::Count(array))
        return;
    if (index >= array.Capacity())
        array.ReAllocMem(index + step);
    array.ReAlloc(index + 1);
}

// ---------------------------------------------------------------------------
// Rotating and shifting

// Rotates the first n items in place: the item at i moves to (i + shift) mod
// n. Items move by assignment through one temporary, so objects stay valid.
// array is an array object, a row or column view, or a bare items pointer.
template <class A>
void ArrayShiftFnc(A&& array, int n, int shift) {
    if (n <= 1 || shift == 0)
        return;
    const int b = WrapIndex(-(long long)shift, n);
    if (b == 0)
        return;
    const int cycles = std::gcd(n, b);
    for (int j = 0; j < cycles; ++j) {
        auto tmp = array[j];
        int f = j;
        for (;;) {
            int next = f + b;
            if (next >= n)
                next -= n;
            if (next == j)
                break;
            array[f] = array[next];
            f = next;
        }
        array[f] = tmp;
    }
}

// Rotates n items right by one place: the last becomes the first.
template <class T>
void ArrayShiftFnc(T* items, int n) {
    if (n <= 1)
        return;
    const arrhelp_detail::Held<T> last(items[n - 1]);
    HeapMoveItems(items + 1, items, n - 1);
    last.To(items);
}

// Opens a slot at index: items index..count-2 move up one place, the last is
// lost, the count stays.
template <class A>
void ArrayShiftRightToEnd(A& array, int index) {
    const int n = arrhelp_detail::Count(array);
    if (index > n - 2)
        return;
    for (int k = n - 1; k > index; --k)
        array[k] = array[k - 1];
}

// Appends the source items first..last, wrapping past the end when
// last < first. Exact growth.
template <class A, class S>
void AddArrayFromLoop(A& target, const S& source, int first, int last) {
    const int n = arrhelp_detail::Count(source);
    auto append = [&](int from, int to) {
        const int k = to - from + 1;
        if (k <= 0)
            return;
        const int c = arrhelp_detail::Count(target);
        if (target.Capacity() < c + k)
            target.ReAllocMem(c + k);
        target.ReAlloc(c + k);
        for (int i = 0; i < k; ++i)  // by index: the source may be the target
            target[c + i] = source[from + i];
    };
    if (last < first) {
        append(first, n - 1);
        append(0, last);
    } else {
        append(first, last);
    }
}

// ---------------------------------------------------------------------------
// Comparing

// Same count and a[i] IsEqual b[i] (== for types without IsEqual); pointer
// items compare the pointed-to items.
template <class A, class B>
bool IsEqualArray(const A& a, const B& b) {
    const int n = arrhelp_detail::Count(a);
    if (n != arrhelp_detail::Count(b))
        return false;
    for (int i = 0; i < n; ++i)
        if (!arrhelp_detail::ItemIsEqual(arrhelp_detail::At(a, i), arrhelp_detail::At(b, i)))
            return false;
    return true;
}

// Same count and a[i] == b[i]; pointer items compare the pointed-to items.
template <class A, class B>
bool IsEqualOpArray(const A& a, const B& b) {
    const int n = arrhelp_detail::Count(a);
    if (n != arrhelp_detail::Count(b))
        return false;
    for (int i = 0; i < n; ++i)
        if (!arrhelp_detail::ItemEq(arrhelp_detail::At(a, i), arrhelp_detail::At(b, i)))
            return false;
    return true;
}

// The same cycle read forward in both from the given starts.
template <class A, class B>
bool IsEqualOpArrayFwdLoop(const A& a, const B& b, int startA, int startB) {
    return arrhelp_detail::IsEqualLoop(a, b, startA, startB, 1);
}

// The same cycle read forward in a and backward in b.
template <class A, class B>
bool IsEqualOpArrayRevLoop(const A& a, const B& b, int startA, int startB) {
    return arrhelp_detail::IsEqualLoop(a, b, startA, startB, -1);
}

// ---------------------------------------------------------------------------
// Searching

// Index of the first present item that the link refers to (its own link
// shares the link's counter block); -1 when none. Empty slots are skipped.
template <class C, class L>
int ArrayFindSL(const C& container, const L& link) {
    const auto* ref = link.Ref();
    if (!ref)
        return -1;
    const int n = arrhelp_detail::Count(container);
    for (int i = 0; i < n; ++i) {
        const auto* item = container[i];
        if (!item)
            continue;
        const auto* own = item->ThisSLC();
        if (own && own->Ref() == ref)
            return i;
    }
    return -1;
}

// The first run of at least n equal items beginning at or after from, with
// its full length; (-1, 0) when none.
template <class A>
Interval ArrayFindChunkEqualItem(const A& array, int n, int from) {
    const int cnt = arrhelp_detail::Count(array);
    if (from < 0 || from >= cnt)
        return Interval(-1, 0);
    int rs = from;
    int rl = 1;
    for (int i = from + 1; i < cnt; ++i) {
        if (array[i] == array[rs]) {
            ++rl;
            continue;
        }
        if (rl >= n)
            return Interval(rs, rl);
        rs = i;
        rl = 1;
    }
    return rl >= n ? Interval(rs, rl) : Interval(-1, 0);
}

// Appends to out the start of every whole chunk of n equal items of a sorted
// array: a run of L equal items gives floor(L / n) chunks (none for n 1).
template <class A, class O>
void ArrayFindChunksSorted(const A& array, O& out, int n) {
    const int cnt = arrhelp_detail::Count(array);
    int rs = -1;
    int rl = 0;
    for (int i = 0; i < cnt; ++i) {
        if (rs != -1 && array[i] == array[rs]) {
            if (++rl == n) {
                out.Add(rs, cnt);
                rs = -1;
                rl = 0;
            }
        } else {
            rs = i;
            rl = 1;
        }
    }
}

// Appends each distinct value of a sorted array and the length of its run.
template <class A, class V, class C>
void ArrayFindOccurenceSorted(const A& array, V& values, C& counts) {
    const int cnt = arrhelp_detail::Count(array);
    for (int i = 0; i < cnt; ++i) {
        if (i > 0 && array[i] == values[values.Count() - 1]) {
            ++counts[counts.Count() - 1];
            continue;
        }
        values.Add(array[i], cnt);
        counts.Add(1, cnt);
    }
}

// The value with the longest run in a sorted array (the first on ties);
// false only for an empty array.
template <class A, class T>
bool ArrayFindCommonItemSorted(const A& array, T& value) {
    const int cnt = arrhelp_detail::Count(array);
    if (cnt <= 0)
        return false;
    int best = 0, bestLen = 0;
    int rs = 0, rl = 0;
    for (int i = 0; i < cnt; ++i) {
        if (rl > 0 && array[i] == array[rs]) {
            ++rl;
        } else {
            if (rl > bestLen) {
                best = rs;
                bestLen = rl;
            }
            rs = i;
            rl = 1;
        }
    }
    if (rl > bestLen)
        best = rs;
    value = array[best];
    return true;
}

// Start of the first run of at least n consecutive items equal to value on a
// closed list (the run may wrap); -1 when none, also when every item matches.
template <class A, class V>
int ArrayFindItemsSequenceLoop(const A& array, const V& value, int n) {
    const int cnt = arrhelp_detail::Count(array);
    if (cnt == 0 || cnt < n)
        return -1;
    for (int i = 0; i < cnt; ++i) {
        if (!(array[i] == value) || array[i == 0 ? cnt - 1 : i - 1] == value)
            continue;
        int j = 1;
        while (j < n && array[WrapIndex((long long)i + j, cnt)] == value)
            ++j;
        if (j >= n)
            return i;
        i += j - 1;
    }
    return -1;
}
