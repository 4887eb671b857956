#pragma once
// Owning array of item pointers.
//
// A container holds pointers to separately allocated items and deletes them
// when they are removed, unless an operation hands them to the caller. Slots
// may be null; every operation that visits items skips null slots. The slot
// array lives on the heap (allocate, reallocate, free) so that it can grow in
// place; it grows only when full, by the step the caller names, and is given
// back only by ResetMem and the destructor.
//
// Opt-in borrowed room, as DynamicArray's: a container may start on a few
// slots of its owner (a curve's own segment slots), kept as a negative
// capacity (HeapGrow.h); growing past them moves the slots to the heap, and
// the room is never freed. The owner never hands the fields to another
// container by a raw swap.

#include <cstdint>
#include <cstdlib>
#include <concepts>
#include <cstring>
#include <iterator>
#include <list>
#include <memory>
#include <new>
#include <type_traits>

#include "foundation/ArrayHelpers.h"
#include "foundation/DynamicArray.h"
#include "foundation/HeapGrow.h"
#include "foundation/MemBlock.h"
#include "foundation/SRef.h"

namespace cont_detail {

// Deep copy of one item: its own Clone where it has one (virtual where the
// type is polymorphic), else a copy construction.
template <class T>
inline T* CloneItem(const T& item) {
    if constexpr (requires { item.Clone(); })
        return static_cast<T*>(item.Clone());
    else
        return new T(item);
}

}  // namespace cont_detail

// Item equality used by Container::Find: the item's own comparison operator
// where it has one against the key, else its IsEqual. Overload it beside an
// item type that needs something else.
template <class T, class K>
requires requires(const T& item, const K& key) {
    item == key;
} || requires(const T& item, const K& key) {
    item.IsEqual(key);
}
inline bool ContItemEqual(const T& item, const K& key) {
    if constexpr (requires {
                      { item == key } -> std::convertible_to<bool>;
                  })
        return item == key;
    else
        return item.IsEqual(key);
}

// --- free functions on a raw slot array -------------------------------------
// Indices are not checked: callers keep them inside the count.

// Appends an item (null allowed), growing a full array by step (at least 1).
// Returns the slot array, which may have moved.
template <class T>
T** MoveItemToCont(T** items, int& count, int& capacity, T* item, int step) {
    if (HeapFull(count, capacity))
        HeapGrowByStep(items, capacity, step);
    items[count++] = item;
    return items;
}

// Inserts an item at index at; a full array gets a fresh block of capacity +
// step slots (at least 1 more) and the old one is freed.
template <class T>
T** InsertItemToCont(T** items, int& count, int& capacity, T* item, int at, unsigned step) {
    if (!HeapFull(count, capacity)) {
        HeapMoveItems(items + at + 1, items + at, count - at);
        items[at] = item;
        ++count;
        return items;
    }
    const int newCap = HeapStepCapacity(capacity, step);
    T** fresh = HeapResizeItems<T*>(nullptr, 0, newCap);
    HeapMoveItems(fresh, items, at);
    fresh[at] = item;
    HeapMoveItems(fresh + at + 1, items + at, count - at);
    HeapFree(items, capacity);
    capacity = newCap;
    ++count;
    return fresh;
}

// Deletes the item of slot i; later slots move down, order kept.
template <class T>
void DeleteItemInCont(T** items, int& count, int i) {
    --count;
    T* p = items[i];
    HeapMoveItems(items + i, items + i + 1, count - i);
    delete p;
}

// Deletes the item of slot i; the last slot fills the gap, order not kept.
template <class T>
void DeleteItemInContFast(T** items, int& count, int i) {
    T* p = items[i];
    items[i] = items[count - 1];
    --count;
    delete p;
}

// Deletes the inclusive slot interval first..last, which wraps past the end
// when last < first, and closes up keeping the survivors' order.
template <class T>
void DeleteContInterval(T** items, int& count, int first, int last) {
    if (first <= last) {
        for (int i = first; i <= last; ++i)
            delete items[i];
        HeapMoveItems(items + first, items + last + 1, count - last - 1);
        count = first + (count - last - 1);
        return;
    }
    for (int i = 0; i <= last; ++i)
        delete items[i];
    for (int i = first; i < count; ++i)
        delete items[i];
    const int left = first - last - 1;
    HeapMoveItems(items, items + last + 1, left);
    count = left > 0 ? left : 0;
}

// Deletes the item of slot i and stores the new one there. Storing the item
// that is already there keeps it.
template <class T>
void ReplaceInCont(T** items, int /*count*/, T* item, int i) {
    T* old = items[i];
    items[i] = item;
    if (old != item)
        delete old;
}

template <class T>
void SetNullInCont(T** items, int /*count*/, int i) {
    T* p = items[i];
    items[i] = nullptr;
    delete p;
}

// --- the container -------------------------------------------------------------

template <class T>
class Container {
public:
    // The raw slot array, public so that the free functions above work on
    // it directly. items is meaningless while capacity is 0.
    T** items = nullptr;
    int capacity = 0;
    int count = 0;

    // Lists that ExportToList fills: owning pointers, null slots included.
    using OwnList = std::list<std::unique_ptr<T>>;

    Container() = default;
    // Empty, on room raw slots at storage (which must outlive the container
    // or its next growth).
    Container(T** storage, int room) {
        if (storage && room > 0) {
            items = storage;
            capacity = -room;
        }
    }
    // Deep copies are made by Clone and CloneContToCont only.
    Container(const Container&) = delete;
    Container& operator=(const Container&) = delete;

    virtual ~Container() {
        Reset();
        HeapFree(items, capacity);
        items = nullptr;
        capacity = 0;
    }

    // --- access ----------------------------------------------------------

    int Count() const { return count; }
    // Slots held, owned or borrowed.
    int Capacity() const { return HeapRoom(capacity); }
    bool IsBorrowed() const { return capacity < 0; }
    bool IsEmpty() const { return count == 0; }
    T* operator[](int i) const { return items[i]; }
    T* Get(int i) const { return items[i]; }
    T* Last() const { return items[count - 1]; }
    T* const* begin() const { return items; }
    T* const* end() const { return items + count; }

    // --- life and filling --------------------------------------------------

    // Appends an item (null allowed); a full container triples (1, 3, 9 ...).
    Container& operator+=(T* item) {
        items = MoveItemToCont(items, count, capacity, item, count > 0 ? 2 * count : 1);
        return *this;
    }

    // Appends with a named growth step; the container owns the item. A
    // slot free: stored here, inline (most appends).
    void Add(T* item, int step) {
        if (!HeapFull(count, capacity)) {
            items[count++] = item;
            return;
        }
        items = MoveItemToCont(items, count, capacity, item, step);
    }

    T* AddEmptyM(int step) {
        T* p = new T();
        Add(p, step);
        return p;
    }

    int AddEmpty(int step) {
        AddEmptyM(step);
        return count - 1;
    }

    // Exactly n slots, each with a new default item. Meant for a container
    // without slot memory; one that has items loses them first, and one that
    // has slots keeps them (the capacity grows to n when smaller).
    void AllocNew(int n) {
        Reset();
        if (n <= 0)
            return;
        ReAllocMem(n);
        for (int i = 0; i < n; ++i)
            items[i] = nullptr;
        count = n;
        for (int i = 0; i < n; ++i)
            items[i] = new T();
    }

    // Appends n clones of the item, each append with step n.
    void AddClones(const T& item, int n) {
        for (int k = 0; k < n; ++k)
            Add(cont_detail::CloneItem(item), n);
    }

    // --- sizing ----------------------------------------------------------------

    // Capacity at least n, exactly n when it grows; count and items untouched.
    void ReAllocMem(int n) {
        if (HeapRoom(capacity) < n)
            HeapSetCapacity(items, capacity, n);
    }

    // Count becomes n: items beyond are deleted, new slots get default items.
    void ReAlloc(int n) { Resize(n, true); }

    // The same, new slots null (GetDeferM fills them on demand).
    void ReAllocNull(int n) { Resize(n, false); }

    // The item of slot i, made with the default constructor when the slot is
    // null. The index lies below the count.
    T* GetDeferM(int i) {
        if (!items[i])
            items[i] = new T();
        return items[i];
    }

    // --- removal and replacement ----------------------------------------------

    // Deletes every item in slot order; the slots stay.
    void Reset() {
        for (int i = 0; i < count; ++i) {
            T* p = items[i];
            items[i] = nullptr;
            delete p;
        }
        count = 0;
    }

    // The items go and the owned slots are given back; borrowed room stays.
    void ResetMem() {
        if (capacity <= 0) {
            Reset();
            return;
        }
        Reset();
        HeapFree(items, capacity);
        items = nullptr;
        capacity = 0;
    }

    void ResetItemsNULL() {
        for (int i = 0; i < count; ++i)
            SetNullInCont(items, count, i);
    }

    void DeleteLast() {
        if (count < 1)
            return;
        --count;
        T* p = items[count];
        items[count] = nullptr;
        delete p;
    }

    // Deletes the listed slots, then drops every null slot (also those that
    // were null before); the order of what is left is kept.
    void Delete(const DynamicArray<int>& indices) {
        SetNull(indices);
        int k = 0;
        for (int i = 0; i < count; ++i)
            if (items[i])
                items[k++] = items[i];
        count = k;
    }

    // Deletes the listed slots' items and nulls the slots; count unchanged.
    void SetNull(const DynamicArray<int>& indices) {
        for (int j = 0; j < indices.count; ++j)
            SetNullInCont(items, count, indices.data[j]);
    }

    void Replace(T* item, int i) { ReplaceInCont(items, count, item, i); }

    // Keeps only the items of the interval (which may wrap round the end),
    // in their slot order.
    void Crop(const Interval& interval) {
        if (interval.count >= count || count == 0)
            return;
        const int n = interval.count > 0 ? interval.count : 0;
        const int first = WrapIndex((long long)interval.start + n, count);
        const int last = WrapIndex((long long)count + interval.start - 1, count);
        DeleteContInterval(items, count, first, last);
    }

    // --- handing items out ---------------------------------------------------------

    // Hands out the item of slot i; the slot stays, null.
    T* ExcludeItem(int i) {
        T* p = items[i];
        items[i] = nullptr;
        return p;
    }

    // Hands out the item of slot i; the last slot moves into its place.
    T* ExcludeItemSwapLast(int i) {
        T* p = items[i];
        items[i] = items[count - 1];
        --count;
        return p;
    }

    // Moves the items of the interval's positions, in order, to the end of
    // target; their slots here become null and the count stays.
    void ExcludeIntr(Container& target, const Interval& interval) {
        if (count == 0 || &target == this)
            return;
        for (int k = 0; k < interval.count; ++k) {
            const int j = WrapIndex((long long)interval.start + k, count);
            T* p = items[j];
            items[j] = nullptr;
            target.Add(p, interval.count);
        }
    }

    // Moves every slot, null ones included, to the end of the list and leaves
    // this container empty.
    void ExportToList(OwnList& l) { ExportToListAfter(l, l.end()); }

    // The same, inserting right after p (at the end when p is the end).
    void ExportToListAfter(OwnList& l, typename OwnList::iterator p) {
        const auto at = p == l.end() ? l.end() : std::next(p);
        for (int i = 0; i < count; ++i) {
            l.insert(at, std::unique_ptr<T>(items[i]));
            items[i] = nullptr;
        }
        count = 0;
    }

    // --- copying --------------------------------------------------------------------

    // A new container owned by the caller with a clone of every item.
    Container* Clone() const;

    // Replaces the content by the reverse of src: clones from last to first,
    // each reversed itself (curve segment chains). A template, so that its
    // constraint is checked only when it is called: clang checks a plain
    // member's at the class, which may hold containers of itself.
    template <class U = T>
    void _CopyRevRecur(const Container& src) requires requires(U& t) {
        t.Reverse();
    }
    {
        if (&src == this) {
            // Cloning from itself would read what Reset just deleted.
            Reverse();
            for (int i = 0; i < count; ++i)
                if (items[i])
                    items[i]->Reverse();
            return;
        }
        Reset();
        if (src.count == 0)
            return;
        ReAllocMem(src.count);
        for (int i = src.count - 1; i >= 0; --i) {
            T* c = nullptr;
            if (src.items[i]) {
                c = cont_detail::CloneItem(*src.items[i]);
                c->Reverse();
            }
            Add(c, 1);
        }
    }

    // --- queries and order ------------------------------------------------------------

    // Index of the first present item from start on that equals the key by
    // the item's own equality, or -1. A start negative as int32 begins at 0.
    template <class K>
    requires(!std::is_convertible_v<const K&, const char*>) int Find(const K& key, unsigned start = 0) const {
        return FindImpl(key, start);
    }

    // Containers of strings: a null key finds an item with no characters at
    // all; a non-null key an item with characters and the same text. (The
    // constrained members are templates for the reason _CopyRevRecur gives.)
    template <class U = T>
    int Find(const char* key, unsigned start = 0) const requires requires(const U& t, const char* k) {
        ContItemEqual(t, k);
    }
    { return FindImpl(key, start); }

    // Index of the item whose own link shares the given link's counter block,
    // that is the item the link refers to; -1 when none.
    template <class U>
    int FindSL(const SSlave<U>& link) const {
        return ArrayFindSL(*this, link);
    }

    // True when no present item is below the present item before it.
    template <class U = T>
    bool IsSorted() const requires requires(const U& a) {
        { a < a } -> std::convertible_to<bool>;
    }
    {
        const T* prev = nullptr;
        for (int i = 0; i < count; ++i) {
            if (!items[i])
                continue;
            if (prev && *items[i] < *prev)
                return false;
            prev = items[i];
        }
        return true;
    }

    void Reverse() {
        for (int i = 0, j = count - 1; i < j; ++i, --j) {
            T* t = items[i];
            items[i] = items[j];
            items[j] = t;
        }
    }

private:
    void Resize(int n, bool fill) {
        if (n < 0)
            n = 0;
        if (n < count) {
            for (int i = n; i < count; ++i) {
                T* p = items[i];
                items[i] = nullptr;
                delete p;
            }
            count = n;
            return;
        }
        if (n == count)
            return;
        ReAllocMem(n);
        for (int i = count; i < n; ++i)
            items[i] = nullptr;
        const int from = count;
        count = n;
        if (fill)
            for (int i = from; i < n; ++i)
                items[i] = new T();
    }

    template <class K>
    int FindImpl(const K& key, unsigned start) const {
        int i = int(start);
        if (i < 0)
            i = 0;
        for (; i < count; ++i)
            if (items[i] && ContItemEqual(*items[i], key))
                return i;
        return -1;
    }
};

// Moves every item of src into dst at index at, in order; src is left
// empty (nothing deleted).
template <class T>
void InsertCont(Container<T>& dst, Container<T>& src, int at) {
    if (&dst == &src || src.count == 0)
        return;
    dst.ReAllocMem(dst.count + src.count);
    HeapMoveItems(dst.items + at + src.count, dst.items + at, dst.count - at);
    for (int i = 0; i < src.count; ++i) {
        dst.items[at + i] = src.items[i];
        src.items[i] = nullptr;
    }
    dst.count += src.count;
    src.Reset();
}

// Moves every item of src to the end of dst, in order, leaving src empty.
template <class T>
void MoveContToCont(Container<T>& dst, Container<T>& src) {
    InsertCont(dst, src, dst.Count());
}

// Appends a clone of each of src's items to dst, room reserved first. A null
// slot of src stays a null slot in dst.
template <class T>
void CloneContToCont(Container<T>& dst, const Container<T>& src) {
    const int n = src.count;
    dst.ReAllocMem(dst.count + n);
    for (int i = 0; i < n; ++i)
        dst.Add(src.items[i] ? cont_detail::CloneItem(*src.items[i]) : nullptr, 1);
}

// Merges src into dst without duplicates. map[i] becomes the index in dst
// of src's item i (-1 for a null slot); dst keeps its own order.
template <class T>
void CloneContToContUnique(Container<T>& dst, DynamicArray<int>& map, const Container<T>& src) {
    const int n = src.count;
    dst.ReAllocMem(dst.count + n);
    map.ReAlloc(n);
    for (int i = 0; i < n; ++i) {
        const T* item = src.items[i];
        if (!item) {
            map.data[i] = -1;
            continue;
        }
        int j = dst.Find(*item, 0);
        if (j < 0) {
            dst.Add(cont_detail::CloneItem(*item), n);
            j = dst.count - 1;
        }
        map.data[i] = j;
    }
}

template <class T>
Container<T>* Container<T>::Clone() const {
    Container* c = new Container();
    CloneContToCont(*c, *this);
    return c;
}

// --- binary form -------------------------------------------------------------------
// int32 count, then per slot a present byte (1: the item's own form follows,
// 0: null). No class key, version or size: the reader knows the item type.

template <class T>
bool ContExport(const Container<T>& c, MemBlockW& w) {
    const int32_t n = c.count;
    w.WriteNextRaw(&n, sizeof(n));
    for (int i = 0; i < c.count; ++i) {
        const T* item = c.items[i];
        const uint8_t present = item ? 1 : 0;
        w.WriteNextRaw(&present, 1);
        if (item && !item->Export(w))
            return false;
    }
    return true;
}

// Replaces the content by the stored form. Every slot takes at least its
// present byte, so a count above the bytes left is refused before anything
// is allocated. On failure the items read so far stay (the last one possibly
// incomplete) and the caller decides what to keep.
template <class T>
bool ContImport(Container<T>& c, MemBlockR& r, double version) {
    c.Reset();
    int32_t n = 0;
    if (!r.ReadNext(n) || n < 0 || uint64_t(n) > r.GetRestSize())
        return false;
    for (int32_t i = 0; i < n; ++i) {
        uint8_t present = 0;
        if (!r.ReadNext(present))
            return false;
        if (present != 1) {
            c.Add(nullptr, n);
            continue;
        }
        T* item = new T();
        c.Add(item, n);
        if (!item->Import(r, version))
            return false;
    }
    return true;
}
