#pragma once
// Growable array of plain values in one block of heap memory.
//
// Items are stored, copied and moved by their bytes: the array never runs a
// constructor or destructor of an item, so it holds plain records only (a
// record's table pointer travels with its bytes). Growth is either exact or by
// a step the caller names; nothing doubles by itself and storage is released
// only by the destructor (or by Borrow).
//
// Opt-in borrowed storage: an array may start on a few slots that belong to
// its owner (a face's own corner slots), kept as a negative capacity (see
// HeapGrow.h). It fills them like its own; growing past them copies the
// items to the heap, and nothing is freed for them. A borrowing array must
// not outlive its room, nor have its fields moved to another array that may.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>
#include <type_traits>

#include "foundation/ArrayHelpers.h"
#include "foundation/HeapGrow.h"
#include "foundation/MemBlock.h"
#include "foundation/Sort.h"

template <class T>
class SMaster;

// Predicate over one item; the ring searches of the arrays take two of them.
template <class V>
class Cond {
public:
    virtual ~Cond() = default;
    virtual bool Is(const V& v) const = 0;
};

// Holds the value to match.
template <class V>
class CondEqual : public Cond<V> {
public:
    CondEqual() : val() {}
    explicit CondEqual(const V& v) : val(v) {}
    bool Is(const V& v) const override { return v == val; }

    V val;
};

// Holds the least value that meets it.
template <class V>
class CondMoreEqual : public Cond<V> {
public:
    CondMoreEqual() : val() {}
    explicit CondMoreEqual(const V& v) : val(v) {}
    bool Is(const V& v) const override { return v >= val; }

    V val;
};

// Keyed binary search (`FindBinTreeU`): how an item lies against a key of
// another type. Ranges (items with low and high ends) hold the keys between
// their ends; other items use their own operators against the key. Item types
// whose key is one of their fields specialise it.
template <class T, class K>
struct ArrayKeyCmp {
    static constexpr bool kRange = requires(const T& t) {
        t.low;
        t.high;
    };
    static bool Below(const T& item, const K& key) {
        if constexpr (kRange)
            return item.high < key;
        else
            return item < key;
    }
    static bool Above(const T& item, const K& key) {
        if constexpr (kRange)
            return item.low > key;
        else
            return item > key;
    }
    static bool Match(const T& item, const K& key) {
        if constexpr (kRange)
            return item.low <= key && key <= item.high;
        else
            return item == key;
    }
};

// Item conversion for `AddArray` from an array of another item type, for
// pairs that plain assignment does not cover: overload
// `ArrayItemConvert(T& dst, const U& src)` beside the item types.

namespace dynarr_detail {

// Pointers order by address; everything else by the item's own operators.
template <class T>
inline bool Less(const T& a, const T& b) {
    if constexpr (std::is_pointer_v<T>)
        return std::less<T>()(a, b);
    else
        return a < b;
}

template <class T>
inline bool Greater(const T& a, const T& b) {
    if constexpr (std::is_pointer_v<T>)
        return std::less<T>()(b, a);
    else
        return a > b;
}

template <class T>
inline void SwapItems(T& a, T& b) {
    alignas(T) unsigned char tmp[sizeof(T)];
    std::memcpy(tmp, static_cast<const void*>(&a), sizeof(T));
    std::memcpy(static_cast<void*>(&a), static_cast<const void*>(&b), sizeof(T));
    std::memcpy(static_cast<void*>(&b), tmp, sizeof(T));
}

}  // namespace dynarr_detail

template <class T>
class DynamicArray {
public:
    // The bare-array fields, public so that the array helpers can work on
    // them directly. data is meaningless while capacity is 0.
    T* data = nullptr;
    int count = 0;
    int capacity = 0;

    DynamicArray() = default;
    // Empty, on the borrowed room slots at storage (which must outlive the
    // array or its next growth).
    DynamicArray(T* storage, int room) { Borrow(storage, room); }

    DynamicArray(const DynamicArray& src) {
        if (src.count > 0) {
            HeapSetCapacity(data, capacity, src.count);
            HeapMoveItems(data, src.data, src.count);
            count = src.count;
        }
    }

    // Arrays carry no own link, so no weak link can be made to one.
    virtual const SMaster<DynamicArray<T>>* ThisSLC() const { return nullptr; }
    virtual SMaster<DynamicArray<T>>* ThisSL() { return nullptr; }

    virtual ~DynamicArray() { FreeMem(); }

    // Empties the array; the storage stays for reuse.
    virtual void Reset() { count = 0; }

    // Goes through the virtual Reset so that a subclass's runs too; grows
    // exactly when the storage is too small.
    virtual DynamicArray& operator=(const DynamicArray& src) {
        if (this == &src)
            return *this;
        Reset();
        AddArrayToArray(data, count, capacity, src.data, src.count);
        return *this;
    }

    virtual bool Import(MemBlockR& r, double /*version*/) { return ArrayImport(*this, data, r); }
    virtual bool Export(MemBlockW& w) const { return ArrayExport(*this, w); }

    DynamicArray* Clone() const { return new DynamicArray(*this); }

    // --- access ---------------------------------------------------------

    int Count() const { return count; }
    // Slots held, owned or borrowed.
    int Capacity() const { return HeapRoom(capacity); }
    bool IsBorrowed() const { return capacity < 0; }
    bool IsEmpty() const { return count == 0; }
    T* Data() { return data; }
    const T* Data() const { return data; }
    T& operator[](int i) { return data[i]; }
    const T& operator[](int i) const { return data[i]; }
    T& Last() { return data[count - 1]; }
    const T& Last() const { return data[count - 1]; }
    T* begin() { return data; }
    T* end() { return data + count; }
    const T* begin() const { return data; }
    const T* end() const { return data + count; }

    // --- sizing -------------------------------------------------------------

    // Count becomes n; storage grows to exactly n when it is smaller and never
    // shrinks. The first min(old count, n) items keep their values.
    void ReAlloc(int n) {
        if (n < 0)
            n = 0;
        if (n > HeapRoom(capacity))
            SetCapacity(n);
        count = n;
    }

    // Capacity at least n; count unchanged.
    void ReAllocMem(int n) {
        if (n > HeapRoom(capacity))
            SetCapacity(n);
    }

    // Empty, on the borrowed room slots at storage; owned storage is freed.
    void Borrow(T* storage, int room) {
        FreeMem();
        if (storage && room > 0) {
            data = storage;
            capacity = -room;
        }
    }

    // --- adding and removing ------------------------------------------------

    // Reserves one slot at the end, growing a full array by step (at least
    // 1); returns its index. The slot is not written.
    int AddEmpty(int step) { return int(AddEmptyItemToArray(data, count, capacity, step)); }

    // The item may be one of this array's own; it is held aside while the
    // storage moves.
    void Add(const T& item, int step) { AddItemToArray(data, count, capacity, item, step); }

    // False, and nothing added, when an equal item is present.
    bool AddUnique(const T& item, int step) {
        for (int i = 0; i < count; ++i)
            if (data[i] == item)
                return false;
        Add(item, step);
        return true;
    }

    // Item goes to index i (0..count); the items from i on move up one place.
    void Insert(int i, const T& item, int step) {
        data = InsertItemToArray(data, count, capacity, i, item, step);
    }

    // Removes item i (0 <= i < count), keeping the order of the rest.
    void Delete(int i) {
        HeapMoveItems(data + i, data + i + 1, count - i - 1);
        --count;
    }

    // Appends the source items at the listed indices, in list order. The
    // list's length is the growth step, so the first append makes room for all.
    void AddArray(const DynamicArray& src, const DynamicArray<int>& idx) {
        for (int k = 0; k < idx.count; ++k)
            Add(src.data[idx.data[k]], idx.count);
    }

    // Appends all items of an array of another type, converted: one exact
    // resize, then each item into the next new slot.
    template <class A>
    void AddArray(const A& src) {
        const int n = src.Count();
        if (n <= 0)
            return;
        const int base = count;
        ReAlloc(count + n);
        for (int k = 0; k < n; ++k)
            ConvertItem(data[base + k], src[k]);
    }

    // --- searching ------------------------------------------------------------

    // Appends the index of every item equal to the value (step: this count).
    // The output is not cleared; returns whether it holds any index afterwards.
    bool Find(DynamicArray<int>& out, const T& value) const {
        for (int i = 0; i < count; ++i)
            if (data[i] == value)
                out.Add(i, count);
        return out.count > 0;
    }

    // Index of an item equal to the key in an ascending array, or -1. With
    // several equal items the one where the bisection stops is returned.
    int FindBinTree(const T& key) const {
        using namespace dynarr_detail;
        if (count <= 0)
            return -1;
        int hi = count - 1;
        if (Less(data[hi], key) || Greater(data[0], key))
            return -1;
        int mid = hi / 2;
        const T* v = &data[mid];
        if (!(*v == key) && hi != 0) {
            int lo = 0;
            do {
                if (Greater(*v, key))
                    hi = mid;
                else
                    lo = mid + 1;
                mid = (lo + hi) / 2;
                v = &data[mid];
            } while (!(*v == key) && mid != hi);
        }
        return *v == key ? mid : -1;
    }

    // The same bisection against a key of another type (see ArrayKeyCmp).
    template <class K>
    int FindBinTreeU(const K& key) const {
        using C = ArrayKeyCmp<T, K>;
        if (count <= 0)
            return -1;
        int hi = count - 1;
        if (C::Below(data[hi], key) || C::Above(data[0], key))
            return -1;
        int mid = hi / 2;
        if (!C::Match(data[mid], key) && hi != 0) {
            int lo = 0;
            do {
                if (C::Above(data[mid], key))
                    hi = mid;
                else
                    lo = mid + 1;
                mid = (lo + hi) / 2;
            } while (!C::Match(data[mid], key) && mid != hi);
        }
        return C::Match(data[mid], key) ? mid : -1;
    }

    // Span of an ascending array that holds x: -1 below the first item,
    // count - 1 above the last; otherwise the last i <= count - 2 with
    // item[i] <= x, moved back to the start of a run of items equal to x.
    int FindBinTreeSpan(const T& x) const {
        using namespace dynarr_detail;
        if (count <= 0)
            return -1;
        if (Greater(x, data[count - 1]))
            return count - 1;
        if (Greater(data[0], x))
            return -1;
        int lo = 0;
        int hi = count - 1;
        if (count >= 3) {
            do {
                const int mid = (lo + hi) / 2;
                if (Greater(data[mid], x))
                    hi = mid;
                else
                    lo = mid;
            } while (lo + 1 < hi);
        }
        int i = lo;
        while (i > 0 && !Less(data[i - 1], x))
            --i;
        return i;
    }

    // Index of the first item above x; count - 1 when none is (two or more
    // items). Turns a random value into an index over a table of running sums.
    int FindBinTreeFloatHigh_legacy(const T& x) const {
        using namespace dynarr_detail;
        if (count == 0)
            return -1;
        if (count == 1)
            return Greater(data[0], x) ? 0 : -1;
        int lo = 0;
        int hi = count - 1;
        do {
            const int mid = (lo + hi) / 2;
            if (Greater(data[mid], x))
                hi = mid;
            else
                lo = mid + 1;
        } while (lo < hi);
        return hi;
    }

    // From the first index at or after s whose item equals the value, the
    // first run of at least m equal items; (-1, 0) when there is none.
    Interval FindChunkEqualItem(const T& value, int m, int s) const {
        int from = -1;
        if (s >= 0) {
            for (int i = s; i < count; ++i)
                if (data[i] == value) {
                    from = i;
                    break;
                }
        }
        return ArrayFindChunkEqualItem(*this, m, from);
    }

    // Runs of items meeting cond on the array read as a closed ring; a run
    // that crosses the end is one interval. The scan starts at the first item
    // meeting cond whose ring predecessor meets start (index 0 when none).
    void FindConditionIntervals(DynamicArray<Interval>& out, const Cond<T>& cond,
                                const Cond<T>& start) const {
        if (count < 1)
            return;
        int b = 0;
        for (int j = 0; j < count; ++j)
            if (start.Is(data[WrapIndex(j - 1LL, count)]) && cond.Is(data[j])) {
                b = j;
                break;
            }
        int r = -1;
        int k = 0;
        for (int t = 0; t < count; ++t) {
            const int p = WrapIndex((long long)b + t, count);
            if (cond.Is(data[p])) {
                if (r == -1)
                    r = p;
                ++k;
            } else if (r != -1 && k != 0) {
                out.Add(Interval(r, k), count);
                r = -1;
                k = 0;
            }
        }
        if (r != -1 && k != 0)
            out.Add(Interval(r, k), count);
    }

    // --- ordering -------------------------------------------------------------

    bool IsSorted() const {
        for (int i = 1; i < count; ++i)
            if (dynarr_detail::Greater(data[i - 1], data[i]))
                return false;
        return true;
    }

    void Reverse() {
        for (int i = 0, j = count - 1; i < j; ++i, --j)
            dynarr_detail::SwapItems(data[i], data[j]);
    }

    // Keeps item 0 and reverses the rest: a closed polygon's index list keeps
    // its first vertex and runs the other way.
    void FlipNorm() {
        for (int i = 1, j = count - 1; i < j; ++i, --j)
            dynarr_detail::SwapItems(data[i], data[j]);
    }

    // Sorts the items at the listed positions among themselves.
    void Sort(const DynamicArray<int>& idx) {
        const int n = idx.count;
        if (n <= 0)
            return;
        DynamicArray tmp;
        tmp.ReAlloc(n);
        for (int k = 0; k < n; ++k)
            HeapMoveItems(tmp.data + k, data + idx.data[k], 1);
        if (n >= 2)
            SortArray(tmp.data, 0, n - 1);
        for (int k = 0; k < n; ++k)
            HeapMoveItems(data + idx.data[k], tmp.data + k, 1);
    }

protected:
    void SetCapacity(int n) { HeapSetCapacity(data, capacity, n); }

    void FreeMem() {
        HeapFree(data, capacity);
        data = nullptr;
        count = 0;
        capacity = 0;
    }

private:
    template <class U>
    static void ConvertItem(T& dst, const U& src) {
        if constexpr (std::is_same_v<T, U>)
            HeapMoveItems(&dst, &src, 1);
        else if constexpr (std::is_assignable_v<T&, const U&>)
            dst = src;
        else
            ArrayItemConvert(dst, src);
    }
};
