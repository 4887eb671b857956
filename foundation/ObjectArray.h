#pragma once
// Value containers beside the plain dynamic array:
//  - ObjectArray<T>: a growable array of objects stored by value, made and
//    destroyed in place;
//  - ObjectGrid<T> (objects) and DynamicGrid<T> (plain values): rectangular
//    grids kept as a table of rows, with the free grid functions;
//  - DynamicArray2D<T, R, I>: a table of rows that each grow on their own;
//  - VectorArray<V, S>: a dynamic array of vectors;
//  - StaticArray<T, N, M>: a fixed array with a count.
//
// Objects are copied as objects: assignment copy-constructs or assigns every
// item and freeing destroys them, so items that own memory are never shared
// between two arrays. Growing moves items bytewise when the type allows it and
// by move construction otherwise.
//
// Opt-in borrowed room (ObjectArray only, as DynamicArray's): an object array
// may start on raw slots of its owner, kept as a negative capacity (see
// HeapGrow.h). Items are made and destroyed there like in its own storage;
// growing past the room moves them to the heap, and the room is never freed.
// The owner destroys the items before its room ends, and never hands the
// fields to another array by a raw swap.

#include <cmath>
#include <concepts>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

#include "foundation/DynamicArray.h"
#include "foundation/HeapGrow.h"
#include "foundation/Vec.h"

// Corners and edges of a grid, values 0 to 3 (see ObjectGrid):
//  corner 0 (0, 0), 1 (U - 1, 0), 2 (U - 1, V - 1), 3 (0, V - 1);
//  anticlockwise edge 0 v = 0 u rising, 1 u = U - 1 v rising,
//                     2 v = V - 1 u falling, 3 u = 0 v falling;
//  clockwise edge 0 u = 0 v rising, 1 v = V - 1 u rising,
//                 2 u = U - 1 v falling, 3 v = 0 u falling.
enum e_AcwCorn4 : int32_t {};
enum e_AcwEdg4 : int32_t {};
enum e_CwEdg4 : int32_t {};
// 0 forward, any other value reversed.
enum e_FwdRev : int32_t {};

// Whether the objects of T may change address bytewise: trivially copyable
// types, and classes specialised to true whose members are plain values and
// whose destructor does nothing (a vtable pointer alone stays valid at any
// address). Their storage then grows by one resize instead of item by item.
template <class T>
struct MovesBytewise : std::is_trivially_copyable<T> {};

// Whether a copy of an item is its bytes: classes specialised to true whose
// copy constructor is the defaulted memberwise one over plain members (the
// vtable pointer of an item that is exactly T is T's own). Their arrays
// copy in one block instead of item by item.
template <class T>
struct CopiesBytewise : std::false_type {};

namespace objarr_detail {

// Storage for n items, taking over the live items of the old block; objects
// that may not move bytewise are moved by construction.
template <class T>
T* Relocate(T* old, int oldCap, int live, long long n) {
    if constexpr (MovesBytewise<T>::value) {
        return HeapResizeItems(old, oldCap, n);
    } else {
        T* p = HeapResizeItems<T>(nullptr, 0, n);
        for (int i = 0; i < live; ++i) {
            ::new (static_cast<void*>(p + i)) T(std::move(old[i]));
            old[i].T::~T();
        }
        HeapFree(old, oldCap);
        return p;
    }
}

template <class T>
void ConstructDefault(T* p, int from, int to) {
    for (int i = from; i < to; ++i)
        ::new (static_cast<void*>(p + i)) T();
}

// Items of an array are exactly T: the destructor is called by name, so a
// class with a virtual one is not dispatched item by item.
template <class T>
void Destroy(T* p, int from, int to) {
    if constexpr (!std::is_trivially_destructible_v<T>)
        for (int i = from; i < to; ++i)
            p[i].T::~T();
}

}  // namespace objarr_detail

// ---------------------------------------------------------------------------
// ObjectArray

template <class T>
class ObjectArray {
public:
    T* data = nullptr;
    int count = 0;
    int capacity = 0;

    ObjectArray() = default;
    // Empty, on room raw slots at storage (which must outlive the items).
    ObjectArray(T* storage, int room) { Borrow(storage, room); }

    ObjectArray(const ObjectArray& src) { AppendCopies(src.data, src.count); }

    virtual ~ObjectArray() {
        DestroyAll();
        HeapFree(data, capacity);
        data = nullptr;
        count = 0;
        capacity = 0;
    }

    // Destroys all items, then copies src's items in, growing exactly.
    ObjectArray& operator=(const ObjectArray& src) {
        if (this == &src)
            return *this;
        DestroyAll();
        AppendCopies(src.data, src.count);
        return *this;
    }

    int Count() const { return count; }
    // Slots held, owned or borrowed.
    int Capacity() const { return HeapRoom(capacity); }
    bool IsBorrowed() const { return capacity < 0; }
    T& operator[](int i) { return data[i]; }
    const T& operator[](int i) const { return data[i]; }
    T* begin() { return data; }
    T* end() { return data + count; }
    const T* begin() const { return data; }
    const T* end() const { return data + count; }

    // n default items in storage of exactly n. Meant for an array without
    // storage; items and storage it already has are released first. Borrowed
    // room that holds n is kept.
    void Alloc(int n) {
        DestroyAll();
        if (capacity < 0 && n <= -capacity) {
            if (n > 0)
                objarr_detail::ConstructDefault(data, 0, n);
            count = n > 0 ? n : 0;
            return;
        }
        HeapFree(data, capacity);
        data = nullptr;
        capacity = 0;
        if (n > 0) {
            HeapSetCapacity(data, capacity, n);
            objarr_detail::ConstructDefault(data, 0, n);
            count = n;
        }
    }

    // Count becomes n: default items in new places, or the items from n on
    // destroyed. Grows the capacity to exactly n when it is smaller.
    void ReAlloc(int n) {
        if (n < 0)
            n = 0;
        if (n > HeapRoom(capacity))
            SetCapacity(n);
        if (n > count)
            objarr_detail::ConstructDefault(data, count, n);
        else
            objarr_detail::Destroy(data, n, count);
        count = n;
    }

    void ReAllocMem(int n) {
        if (n > HeapRoom(capacity))
            SetCapacity(n);
    }

    // Empty, on room raw slots at storage; items and owned storage are freed.
    void Borrow(T* storage, int room) {
        DestroyAll();
        HeapFree(data, capacity);
        data = nullptr;
        capacity = 0;
        if (storage && room > 0) {
            data = storage;
            capacity = -room;
        }
    }

    void Add(const T& item, int step) {
        if (HeapFull(count, capacity)) {
            AddGrowing(item, step);
            return;
        }
        ::new (static_cast<void*>(data + count)) T(item);
        ++count;
    }

    ObjectArray& operator+=(const T& item) {
        Add(item, count > 0 ? 2 * count : 1);
        return *this;
    }

    T& AddEmptyM(int step) {
        if (HeapFull(count, capacity))
            Grow(step);
        T* p = ::new (static_cast<void*>(data + count)) T();
        ++count;
        return *p;
    }

    // True when no item is greater than its successor (cut points: the
    // parameters never decrease).
    bool IsSorted() const {
        for (int i = 1; i < count; ++i)
            if (data[i - 1] > data[i])
                return false;
        return true;
    }

private:
    void DestroyAll() {
        objarr_detail::Destroy(data, 0, count);
        count = 0;
    }

    // Kept out of line so that the common append keeps its item in registers.
    [[gnu::noinline]] void AddGrowing(const T& item, int step) {
        // The item may live in the storage that growing moves.
        T tmp(item);
        Grow(step);
        ::new (static_cast<void*>(data + count)) T(std::move(tmp));
        ++count;
    }

    void SetCapacity(long long n) {
        data = objarr_detail::Relocate(data, capacity, count, n);
        capacity = int(n);
    }

    void Grow(int step) { SetCapacity(HeapStepCapacity(capacity, step)); }

    void AppendCopies(const T* src, int n) {
        if (n <= 0)
            return;
        if (HeapRoom(capacity) < (long long)count + n)
            SetCapacity((long long)count + n);
        if constexpr (CopiesBytewise<T>::value) {
            // Items of an array are exactly T, and src holds live items,
            // never the slots past count.
            std::memcpy(static_cast<void*>(data + count), static_cast<const void*>(src),
                        size_t(n) * sizeof(T));
            count += n;
        } else if constexpr (std::is_nothrow_copy_constructible_v<T>) {
            // No copy can throw: the count is stored once, not after every
            // item (the member might share memory with the items).
            T* d = data + count;
            for (int i = 0; i < n; ++i)
                ::new (static_cast<void*>(d + i)) T(src[i]);
            count += n;
        } else {
            for (int i = 0; i < n; ++i) {
                ::new (static_cast<void*>(data + count)) T(src[i]);
                ++count;
            }
        }
    }
};

// ---------------------------------------------------------------------------
// Free grid functions. A grid is a row table (one pointer per row slot) with
// U count rows in use of V count items each, U capacity row slots and V
// capacity items per slot. While the V capacity is above 0 every row slot
// below the U capacity owns memory for V capacity items. A grid made in one
// piece (AllocObjGridOnePiece) has a V capacity below 0: its rows lie in the
// row table's own allocation, after the table, borrowed as an array borrows
// (never freed on their own); resizing the table or the rows first moves
// them into rows of their own.

namespace objarr_detail {

// A one-piece grid's rows moved into memory of their own (items in use
// moved along); the table keeps its allocation.
template <class T>
void OwnRows(T** rows, int nu, int nv, int ucap, int& vcap) {
    if (vcap >= 0)
        return;
    for (int u = 0; u < ucap; ++u)
        rows[u] = Relocate(rows[u], vcap, u < nu ? nv : 0, -(long long)vcap);
    vcap = -vcap;
}

// Row table growth: new slots get memory for vcap items (none when vcap is
// 0). The rows of a one-piece grid move out of the table first.
template <class T>
void GrowRowTable(T**& rows, int nu, int nv, int ucap, int& vcap, int n) {
    OwnRows(rows, nu, nv, ucap, vcap);
    rows = HeapResizeItems(rows, ucap, n);
    for (int u = ucap; u < n; ++u)
        rows[u] = vcap > 0 ? HeapResizeItems<T>(nullptr, 0, vcap) : nullptr;
}

// The one-piece grid's memory (u, v above 0): the row table, then u rows of
// v slots, the items not made.
template <class T>
void AllocOnePieceRaw(T**& rows, int& nu, int& nv, int& ucap, int& vcap, int u, int v) {
    constexpr size_t kAlign = alignof(T) > alignof(T*) ? alignof(T) : alignof(T*);
    const size_t table = (size_t(u) * sizeof(T*) + kAlign - 1) / kAlign * kAlign;
    // The heap refuses a size past its range (u and v are below 2^31).
    unsigned char* mem =
        HeapResizeItems<unsigned char>(nullptr, 0, (long long)(table + size_t(u) * size_t(v) * sizeof(T)));
    rows = reinterpret_cast<T**>(mem);
    T* items = reinterpret_cast<T*>(mem + table);
    for (int i = 0; i < u; ++i)
        rows[i] = items + size_t(i) * size_t(v);
    ucap = nu = u;
    nv = v;
    vcap = -v;
}

}  // namespace objarr_detail

// Plain values: rows and memory, items not written. For a grid without memory.
template <class T>
void AllocGridFnc(T**& rows, int& nu, int& nv, int& ucap, int& vcap, int u, int v) {
    nu = nv = ucap = vcap = 0;
    rows = nullptr;
    if (u <= 0)
        return;
    int cap = v > 0 ? v : 0;
    objarr_detail::GrowRowTable(rows, 0, 0, 0, cap, u);
    ucap = nu = u;
    vcap = nv = cap;
}

// Objects: as AllocGridFnc, with every item default-constructed.
template <class T>
void AllocObjGridFnc(T**& rows, int& nu, int& nv, int& ucap, int& vcap, int u, int v) {
    AllocGridFnc(rows, nu, nv, ucap, vcap, u, v);
    for (int i = 0; i < nu; ++i)
        objarr_detail::ConstructDefault(rows[i], 0, nv);
}

// Objects in one allocation: the row table, then u rows of v items each
// (the V capacity below 0 says so). One heap call for the whole grid, for
// readers that make grids by the ten thousand; it grows like any grid.
template <class T>
void AllocObjGridOnePiece(T**& rows, int& nu, int& nv, int& ucap, int& vcap, int u, int v) {
    if (u <= 0 || v <= 0) {
        AllocObjGridFnc(rows, nu, nv, ucap, vcap, u, v);
        return;
    }
    objarr_detail::AllocOnePieceRaw(rows, nu, nv, ucap, vcap, u, v);
    for (int i = 0; i < nu; ++i)
        objarr_detail::ConstructDefault(rows[i], 0, nv);
}

template <class T>
void ReAllocGridMemU(T**& rows, int& nu, int& nv, int& ucap, int& vcap, int n) {
    if (ucap >= n)
        return;
    objarr_detail::GrowRowTable(rows, nu, nv, ucap, vcap, n);
    ucap = n;
}

// Every row slot's memory grows to n items; the items in use move with it
// (a one-piece grid's rows into memory of their own when they lack room).
template <class T>
void ReAllocGridMemV(T**& rows, int& nu, int& nv, int& ucap, int& vcap, int n) {
    if (HeapRoom(vcap) >= n)
        return;
    for (int u = 0; u < ucap; ++u)
        rows[u] = objarr_detail::Relocate(rows[u], vcap, u < nu ? nv : 0, n);
    vcap = n;
}

template <class T>
void ReAllocObjGridU(T**& rows, int& nu, int& nv, int& ucap, int& vcap, int n) {
    if (n < 0)
        n = 0;
    ReAllocGridMemU(rows, nu, nv, ucap, vcap, n);
    for (int u = nu; u < n; ++u)
        objarr_detail::ConstructDefault(rows[u], 0, nv);
    for (int u = n; u < nu; ++u)
        objarr_detail::Destroy(rows[u], 0, nv);
    nu = n;
}

template <class T>
void ReAllocObjGridV(T**& rows, int& nu, int& nv, int& ucap, int& vcap, int n) {
    if (n < 0)
        n = 0;
    ReAllocGridMemV(rows, nu, nv, ucap, vcap, n);
    for (int u = 0; u < nu; ++u) {
        if (n > nv)
            objarr_detail::ConstructDefault(rows[u], nv, n);
        else
            objarr_detail::Destroy(rows[u], n, nv);
    }
    nv = n;
}

// Frees the memory of a grid of plain values and zeroes the four numbers.
template <class T>
void FreeGridMem(T**& rows, int& nu, int& nv, int& ucap, int& vcap) {
    for (int u = 0; u < ucap; ++u)
        HeapFree(rows[u], vcap);
    HeapFree(rows, ucap);
    rows = nullptr;
    nu = nv = ucap = vcap = 0;
}

// A grid of objects: the items in use are destroyed before the memory goes.
template <class T>
void FreeObjGridMem(T**& rows, int& nu, int& nv, int& ucap, int& vcap) {
    for (int u = 0; u < nu; ++u)
        objarr_detail::Destroy(rows[u], 0, nv);
    FreeGridMem(rows, nu, nv, ucap, vcap);
}

// The same grid (u, v above 0) with item i (U-major) made in its slot by
// make(slot, i): each item written once, for a reader that decodes it
// there. make constructs the item and answers true, or answers false with
// the slot left raw: the items made so far are destroyed and the grid is
// left empty. make must not throw. Inlined always, so that what make
// gathers stays in the caller's registers.
template <class T, class F>
[[gnu::always_inline]] inline bool AllocObjGridOnePieceMade(T**& rows, int& nu, int& nv, int& ucap, int& vcap,
                                                            int u, int v, F&& make) {
    objarr_detail::AllocOnePieceRaw(rows, nu, nv, ucap, vcap, u, v);
    T* items = rows[0];
    const long long n = (long long)u * v;
    for (long long i = 0; i < n; ++i)
        if (!make(static_cast<void*>(items + i), i)) {
            for (long long k = 0; k < i; ++k)
                items[k].T::~T();
            nu = 0;
            FreeGridMem(rows, nu, nv, ucap, vcap);
            return false;
        }
    return true;
}

// In every column, copies rows at .. U count - n - 1 up by n (last first),
// opening a gap of n rows at at. The caller has raised the U count first.
template <class G>
void ShiftGridRightEndU(G& g, int at, int n) {
    for (int u = g.nu - n - 1; u >= at; --u)
        for (int v = 0; v < g.nv; ++v)
            g.rows[u + n][v] = g.rows[u][v];
}

// The same within each row: items at .. V count - n - 1 move up n columns.
template <class G>
void ShiftGridUpEndV(G& g, int at, int n) {
    for (int u = 0; u < g.nu; ++u)
        for (int v = g.nv - n - 1; v >= at; --v)
            g.rows[u][v + n] = g.rows[u][v];
}

// (u, v) of the i-th item along an anticlockwise edge, as (x, y).
template <class G>
Vec2<int> GridAcwEdgPntI(const G& g, e_AcwEdg4 e, int i) {
    switch (int(e)) {
        case 0:
            return Vec2<int>(i, 0);
        case 1:
            return Vec2<int>(g.nu - 1, i);
        case 2:
            return Vec2<int>(g.nu - 1 - i, g.nv - 1);
        case 3:
            return Vec2<int>(0, g.nv - 1 - i);
        default:
            return Vec2<int>(0, 0);
    }
}

// (u, v) of the i-th item along a clockwise edge.
template <class G>
Vec2<int> GridEdgCwPntI(const G& g, e_CwEdg4 e, int i) {
    switch (int(e)) {
        case 0:
            return Vec2<int>(0, i);
        case 1:
            return Vec2<int>(i, g.nv - 1);
        case 2:
            return Vec2<int>(g.nu - 1, g.nv - 1 - i);
        case 3:
            return Vec2<int>(g.nu - 1 - i, 0);
        default:
            return Vec2<int>(0, 0);
    }
}

namespace objarr_detail {

// Grid accessors shared by the object and the value grid.
template <class D, class T>
class GridBase {
public:
    T** rows = nullptr;
    int nu = 0;
    int nv = 0;
    int ucap = 0;
    int vcap = 0;

    int CountU() const { return nu; }
    int CountV() const { return nv; }
    T* operator[](int u) { return rows[u]; }
    const T* operator[](int u) const { return rows[u]; }
    T& ItemM(int u, int v) { return rows[u][v]; }
    const T& Item(int u, int v) const { return rows[u][v]; }

    // Item a along anticlockwise edge e and b rows inwards from it.
    const T& EdgUVPnt(e_AcwEdg4 e, int a, int b) const {
        switch (int(e)) {
            case 0:
                return rows[a][b];
            case 1:
                return rows[nu - 1 - b][a];
            case 2:
                return rows[nu - 1 - a][nv - 1 - b];
            case 3:
                return rows[b][nv - 1 - a];
            default:
                return rows[0][0];
        }
    }
    T& EdgUVPntM(e_AcwEdg4 e, int a, int b) {
        return const_cast<T&>(static_cast<const GridBase*>(this)->EdgUVPnt(e, a, b));
    }

    // Column v: out[u] = rows[u][v].
    void CalcMajorArr(DynamicArray<T>& out, int v) const {
        out.ReAlloc(nu);
        for (int u = 0; u < nu; ++u)
            CopyOut(out.data + u, rows[u][v]);
    }

    // Row u: out[v] = rows[u][v].
    void CalcMinorArr(DynamicArray<T>& out, int u) const {
        out.ReAlloc(nv);
        for (int v = 0; v < nv; ++v)
            CopyOut(out.data + v, rows[u][v]);
    }

protected:
    // A value array's slot holds bytes only; a copy is built there.
    static void CopyOut(T* slot, const T& src) {
        if constexpr (std::is_trivially_copyable_v<T>)
            std::memcpy(static_cast<void*>(slot), static_cast<const void*>(&src), sizeof(T));
        else
            ::new (static_cast<void*>(slot)) T(src);
    }
};

}  // namespace objarr_detail

// ---------------------------------------------------------------------------
// ObjectGrid: objects made in place for rows 0 .. U count - 1 and columns
// 0 .. V count - 1.

template <class T>
class ObjectGrid : public objarr_detail::GridBase<ObjectGrid<T>, T> {
    using B = objarr_detail::GridBase<ObjectGrid<T>, T>;

public:
    using B::nu, B::nv, B::rows, B::ucap, B::vcap;

    ObjectGrid() = default;
    // Items copied in place (one pass) when a copy cannot throw; otherwise
    // made and assigned, so a throwing copy leaves a whole grid to destroy.
    ObjectGrid(const ObjectGrid& src) : B() {
        if constexpr (std::is_nothrow_copy_constructible_v<T>) {
            AllocGridFnc(rows, nu, nv, ucap, vcap, src.nu, src.nv);
            for (int u = 0; u < nu; ++u)
                for (int v = 0; v < nv; ++v)
                    ::new (static_cast<void*>(rows[u] + v)) T(src.rows[u][v]);
        } else {
            *this = src;
        }
    }
    virtual ~ObjectGrid() { FreeObjGridMem(rows, nu, nv, ucap, vcap); }

    // Sizes this grid like src and assigns every item.
    ObjectGrid& operator=(const ObjectGrid& src) {
        if (this == &src)
            return *this;
        ReAllocObjGridU(rows, nu, nv, ucap, vcap, src.nu);
        ReAllocObjGridV(rows, nu, nv, ucap, vcap, src.nv);
        for (int u = 0; u < nu; ++u)
            for (int v = 0; v < nv; ++v)
                rows[u][v] = src.rows[u][v];
        return *this;
    }

    void Alloc(int u, int v) {
        FreeObjGridMem(rows, nu, nv, ucap, vcap);
        AllocObjGridFnc(rows, nu, nv, ucap, vcap, u, v);
    }
    // The same grid in one heap allocation (AllocObjGridOnePiece).
    void AllocOnePiece(int u, int v) {
        FreeObjGridMem(rows, nu, nv, ucap, vcap);
        AllocObjGridOnePiece(rows, nu, nv, ucap, vcap, u, v);
    }
    void ReAllocU(int n) { ReAllocObjGridU(rows, nu, nv, ucap, vcap, n); }
    void ReAllocV(int n) { ReAllocObjGridV(rows, nu, nv, ucap, vcap, n); }
    void Free() { FreeObjGridMem(rows, nu, nv, ucap, vcap); }
    // Exchanges the two grids' storage; no item is touched.
    void Swap(ObjectGrid& other) {
        std::swap(rows, other.rows);
        std::swap(nu, other.nu);
        std::swap(nv, other.nv);
        std::swap(ucap, other.ucap);
        std::swap(vcap, other.vcap);
    }

    T& CornM(e_AcwCorn4 c) {
        switch (int(c)) {
            case 1:
                return rows[nu - 1][0];
            case 2:
                return rows[nu - 1][nv - 1];
            case 3:
                return rows[0][nv - 1];
            default:
                return rows[0][0];
        }
    }

    // Item (a, b) of the grid seen from corner c.
    const T& ExGridIndexed(e_AcwCorn4 c, int a, int b) const {
        switch (int(c)) {
            case 0:
                return rows[a][b];
            case 1:
                return rows[b][nv - 1 - a];
            case 2:
                return rows[nu - 1 - a][nv - 1 - b];
            case 3:
                return rows[nu - 1 - b][a];
            default:
                return rows[0][0];
        }
    }

    // Item i along clockwise edge e; reversed, i counts from the other end.
    T& CwEdgPntM(e_CwEdg4 e, e_FwdRev d, int i) {
        if (int(d) != 0)
            i = ((int(e) & 1) ? nu : nv) - 1 - i;
        const Vec2<int> p = GridEdgCwPntI(*this, e, i);
        return rows[p.x][p.y];
    }

    // Column v takes a[u] for every row in use.
    void SetMaster(const ObjectArray<T>& a, int v) {
        for (int u = 0; u < nu; ++u)
            rows[u][v] = a[u];
    }

    // Row u takes a[v] for every column in use.
    void SetSlave(const ObjectArray<T>& a, int u) {
        for (int v = 0; v < nv; ++v)
            rows[u][v] = a[v];
    }

    // Grids of point references: true when empty or when every item names
    // the point of item (0, 0).
    bool IsSingular() const {
        if (nu <= 0 || nv <= 0)
            return true;
        const int p = rows[0][0].PntI();
        for (int u = 0; u < nu; ++u)
            for (int v = 0; v < nv; ++v)
                if (rows[u][v].PntI() != p)
                    return false;
        return true;
    }
};

// One line of a grid seen as an array: GridMArrayU runs along u at a fixed v,
// GridMArrayV along v at a fixed u. The view holds the grid by reference.
template <class T, class G>
class GridMArrayU {
public:
    GridMArrayU(G& grid, int v) : g(grid), at(v) {}
    int Count() const { return g.nu; }
    T& operator[](int u) { return g.rows[u][at]; }
    const T& operator[](int u) const { return g.rows[u][at]; }

    G& g;
    int at;
};

template <class T, class G>
class GridMArrayV {
public:
    GridMArrayV(G& grid, int u) : g(grid), at(u) {}
    int Count() const { return g.nv; }
    T& operator[](int v) { return g.rows[at][v]; }
    const T& operator[](int v) const { return g.rows[at][v]; }

    G& g;
    int at;
};

// ---------------------------------------------------------------------------
// DynamicGrid: plain values, neither constructed nor destroyed.

template <class T>
class DynamicGrid : public objarr_detail::GridBase<DynamicGrid<T>, T> {
    using B = objarr_detail::GridBase<DynamicGrid<T>, T>;

public:
    using B::nu, B::nv, B::rows, B::ucap, B::vcap;

    DynamicGrid() = default;
    DynamicGrid(const DynamicGrid& src) : B() { *this = src; }
    virtual ~DynamicGrid() { FreeGridMem(rows, nu, nv, ucap, vcap); }

    // Takes src's counts and values; from a grid without rows or columns it
    // becomes empty and keeps its memory.
    DynamicGrid& operator=(const DynamicGrid& src) {
        if (this == &src)
            return *this;
        if (src.nu > 0 && src.nv > 0) {
            ReAllocGridMemU(rows, nu, nv, ucap, vcap, src.nu);
            ReAllocGridMemV(rows, nu, nv, ucap, vcap, src.nv);
            nu = src.nu;
            nv = src.nv;
            for (int u = 0; u < nu; ++u)
                HeapMoveItems(rows[u], src.rows[u], nv);
        } else {
            nu = 0;
            nv = 0;
        }
        return *this;
    }

    void Alloc(int u, int v) {
        FreeGridMem(rows, nu, nv, ucap, vcap);
        AllocGridFnc(rows, nu, nv, ucap, vcap, u, v);
    }

    // Resizes to u by v; values of rows and columns that existed are kept.
    void ReAlloc(int u, int v) {
        ReAllocGridMemU(rows, nu, nv, ucap, vcap, u);
        nu = u;
        ReAllocGridMemV(rows, nu, nv, ucap, vcap, v);
        nv = v;
    }

    void Free() { FreeGridMem(rows, nu, nv, ucap, vcap); }

    void Set(const T& value) {
        for (int u = 0; u < nu; ++u)
            for (int v = 0; v < nv; ++v)
                rows[u][v] = value;
    }

    bool IsItem(const T& x) const {
        for (int u = 0; u < nu; ++u)
            for (int v = 0; v < nv; ++v)
                if (rows[u][v] == x)
                    return true;
        return false;
    }

    // Item (u, v) becomes the position of the stored point idx[u][v]; the
    // grid keeps its size. False, nothing written, when idx is smaller than
    // the grid or names a point outside the store.
    template <class S>
    bool Set(const S& store, const DynamicGrid<int>& idx) {
        if (idx.nu < nu || idx.nv < nv)
            return false;
        for (int u = 0; u < nu; ++u)
            for (int v = 0; v < nv; ++v)
                if (idx.rows[u][v] < 0 || idx.rows[u][v] >= store.Count())
                    return false;
        for (int u = 0; u < nu; ++u)
            for (int v = 0; v < nv; ++v)
                rows[u][v] = store.Pos(idx.rows[u][v]);
        return true;
    }

    // The items along edge e, anticlockwise.
    void CalculateEdgPnt(DynamicArray<T>& out, e_AcwEdg4 e) const {
        const int k = int(e);
        if (k < 0 || k > 3)
            return;
        const int n = (k & 1) ? nv : nu;
        out.ReAlloc(n);
        for (int i = 0; i < n; ++i) {
            const Vec2<int> p = GridAcwEdgPntI(*this, e, i);
            out.data[i] = rows[p.x][p.y];
        }
    }

    // This grid becomes the matrix product a x b (fresh memory).
    void DotAB(const DynamicGrid& a, const DynamicGrid& b) {
        if (&a == this || &b == this) {
            DynamicGrid r;
            r.DotAB(a, b);
            *this = r;
            return;
        }
        FreeGridMem(rows, nu, nv, ucap, vcap);
        AllocGridFnc(rows, nu, nv, ucap, vcap, a.nu, b.nv);
        for (int j = 0; j < nu; ++j)
            for (int k = 0; k < nv; ++k) {
                T s = T();
                for (int l = 0; l < a.nv; ++l)
                    s += a.rows[j][l] * b.rows[l][k];
                rows[j][k] = s;
            }
    }
};

// ---------------------------------------------------------------------------
// Grid functions of the surface kernel. Bad indices or sizes leave the grid
// as it was and answer false.

// Index pair of a grid item; GPU also marks the U direction in templates
// that work along one direction, GPV the V direction.
struct GPU {
    int32_t u = 0;
    int32_t v = 0;
    bool operator==(const GPU&) const = default;
};
struct GPV {
    int32_t u = 0;
    int32_t v = 0;
    bool operator==(const GPV&) const = default;
};
static_assert(sizeof(GPU) == 8 && sizeof(GPV) == 8);

// A fixed table of derivatives: [k][l] is the derivative of order k in u
// and l in v (so [0][0] the point, [0][1] d/dv, [1][0] d/du).
template <class T, int N, int M = N>
class StaticGrid {
public:
    T item[N][M] = {};

    static constexpr int CountU() { return N; }
    static constexpr int CountV() { return M; }
    T* operator[](int u) { return item[u]; }
    const T* operator[](int u) const { return item[u]; }
};

namespace objarr_detail {

template <class T>
concept HasIsEqual = requires(const T& a, const T& b) {
    { a.IsEqual(b) } -> std::convertible_to<bool>;
};

template <class T>
bool ItemEqual(const T& a, const T& b) {
    if constexpr (HasIsEqual<T>)
        return a.IsEqual(b);
    else
        return a == b;
}

// Number of items along anticlockwise edge e; -1 for another edge number.
template <class G>
int EdgItemCount(const G& g, e_AcwEdg4 e) {
    const int k = int(e);
    if (k < 0 || k > 3)
        return -1;
    return (k & 1) ? g.nv : g.nu;
}

}  // namespace objarr_detail

// Keeps rows start .. start + count - 1, moved to the front.
template <class T>
bool GridCropU(ObjectGrid<T>& g, int start, int count) {
    if (start < 0 || count < 0 || start > g.nu - count)
        return false;
    for (int j = 0; j < count && start > 0; ++j)
        for (int v = 0; v < g.nv; ++v)
            g.rows[j][v] = g.rows[start + j][v];
    g.ReAllocU(count);
    return true;
}

// Keeps columns start .. start + count - 1, moved to the front.
template <class T>
bool GridCropV(ObjectGrid<T>& g, int start, int count) {
    if (start < 0 || count < 0 || start > g.nv - count)
        return false;
    for (int u = 0; u < g.nu; ++u)
        for (int j = 0; j < count && start > 0; ++j)
            g.rows[u][j] = g.rows[u][start + j];
    g.ReAllocV(count);
    return true;
}

// Removes row i; a grid of at most one row becomes 0 x 0. The dropped row's
// block moves behind the rows in use.
template <class T>
bool GridDeleteU(DynamicGrid<T>& g, int i) {
    if (i < 0 || i >= g.nu)
        return false;
    if (g.nu <= 1) {
        g.nu = g.nv = 0;
        return true;
    }
    T* gone = g.rows[i];
    for (int u = i; u + 1 < g.nu; ++u)
        g.rows[u] = g.rows[u + 1];
    g.rows[g.nu - 1] = gone;
    --g.nu;
    return true;
}

// Removes column i; a grid of at most one column becomes 0 x 0.
template <class T>
bool GridDeleteV(DynamicGrid<T>& g, int i) {
    if (i < 0 || i >= g.nv)
        return false;
    if (g.nv <= 1) {
        g.nu = g.nv = 0;
        return true;
    }
    for (int u = 0; u < g.nu; ++u)
        for (int v = i; v + 1 < g.nv; ++v)
            g.rows[u][v] = g.rows[u][v + 1];
    --g.nv;
    return true;
}

// dst becomes the iu.count x iv.count block of src starting at (iu.start,
// iv.start), without wrap-around.
template <class G>
bool AllocGridINTR(G& dst, const G& src, const Interval& iu, const Interval& iv) {
    if (&dst == &src || iu.start < 0 || iv.start < 0 || iu.count < 0 || iv.count < 0 ||
        iu.start > src.nu - iu.count || iv.start > src.nv - iv.count)
        return false;
    dst.Alloc(iu.count, iv.count);
    for (int u = 0; u < iu.count; ++u)
        for (int v = 0; v < iv.count; ++v)
            dst.rows[u][v] = src.rows[iu.start + u][iv.start + v];
    return true;
}

// Same size and every item equal by the item's IsEqual (references: same
// point, not -1, same state and UV run, equal coordinates), else by ==.
template <class G>
bool IsEqualGrid(const G& a, const G& b) {
    if (a.nu != b.nu || a.nv != b.nv)
        return false;
    for (int u = 0; u < a.nu; ++u)
        for (int v = 0; v < a.nv; ++v)
            if (!objarr_detail::ItemEqual(a.rows[u][v], b.rows[u][v]))
                return false;
    return true;
}

// Reverses each of the rows in place.
template <class T>
void ReverseSlaveArray2D(T** rows, int nrows, int ncols) {
    for (int u = 0; u < nrows; ++u)
        for (int a = 0, b = ncols - 1; a < b; ++a, --b)
            std::swap(rows[u][a], rows[u][b]);
}

// Writes a along edge e: forward, item j to edge point j; reversed, to edge
// point count - 1 - j. False for another edge number or a short array.
template <class G, class A>
bool GridSetEdg(G& g, const A& a, e_AcwEdg4 e, e_FwdRev d) {
    const int n = objarr_detail::EdgItemCount(g, e);
    if (n < 0 || a.Count() < n)
        return false;
    for (int j = 0; j < n; ++j) {
        const Vec2<int> p = GridAcwEdgPntI(g, e, int(d) != 0 ? n - 1 - j : j);
        g.rows[p.x][p.y] = a[j];
    }
    return true;
}

// Every item of edge e becomes value (the edge collapses to one point).
template <class G, class V>
bool GridSetEdg(G& g, const V& value, e_AcwEdg4 e) {
    const int n = objarr_detail::EdgItemCount(g, e);
    if (n < 0)
        return false;
    for (int j = 0; j < n; ++j) {
        const Vec2<int> p = GridAcwEdgPntI(g, e, j);
        g.rows[p.x][p.y] = value;
    }
    return true;
}

// True when every item along edge e names the point of the first one (only
// the index; -1 counts like any index). Also true for fewer than two items
// and for an edge number outside 0 to 3.
template <class G>
bool IsGridEdgSingularFnc(const G& g, e_AcwEdg4 e) {
    const int n = objarr_detail::EdgItemCount(g, e);
    if (n < 2)
        return true;
    const Vec2<int> p0 = GridAcwEdgPntI(g, e, 0);
    const int first = g.rows[p0.x][p0.y].PntI();
    for (int j = 1; j < n; ++j) {
        const Vec2<int> p = GridAcwEdgPntI(g, e, j);
        if (g.rows[p.x][p.y].PntI() != first)
            return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// DynamicArray2D: rows that grow on their own. R and I take part in no
// operation; the growth steps come with each call.

template <class T, int R = 1, int I = 1>
class DynamicArray2D {
public:
    T** rows = nullptr;
    int used = 0;    // one more than the highest row written so far
    int rowCap = 0;  // row slots
    int* counts = nullptr;
    int* caps = nullptr;  // 0: the row has no memory

    DynamicArray2D() = default;
    DynamicArray2D(const DynamicArray2D& src) { CopyToNew(src); }
    DynamicArray2D& operator=(const DynamicArray2D& src) {
        if (this != &src) {
            Free();
            CopyToNew(src);
        }
        return *this;
    }
    virtual ~DynamicArray2D() { Free(); }

    int RowCount() const { return used; }
    int Count(int row) const { return counts[row]; }
    T* Row(int row) { return rows[row]; }
    const T* Row(int row) const { return rows[row]; }
    T& ItemM(int row, int i) { return rows[row][i]; }
    const T& Item(int row, int i) const { return rows[row][i]; }

    // A row table of n empty slots, for an array without memory.
    void AllocMem(int n) {
        Free();
        if (n > 0)
            ReAllocMem(n);
    }

    // Row slots beyond the old capacity start empty (no memory, count 0).
    void ReAllocMem(long long n) {
        if (rowCap >= n)
            return;
        GrowTable(rows, n);
        GrowTable(counts, n);
        GrowTable(caps, n);
        rowCap = int(n);
    }

    // A row beyond the table grows it to row + rowStep + 1 slots (a negative
    // step counts as 0, so that the row always fits).
    void Add(int row, const T& value, int itemStep, int rowStep) {
        const T v = value;  // may live in a row that grows
        if (row >= rowCap)
            ReAllocMem(RowsFor(row, rowStep));
        if (counts[row] == caps[row])
            HeapGrowByStep(rows[row], caps[row], itemStep);
        HeapMoveItems(rows[row] + counts[row], &v, 1);
        ++counts[row];
        if (used < row + 1)
            used = row + 1;
    }

    void AddArray(int row, const T* src, int n, int /*itemStep*/, int rowStep) {
        if (row >= rowCap)
            ReAllocMem(RowsFor(row, rowStep));
        if (used < row + 1)
            used = row + 1;
        if (n <= 0)
            return;
        if (caps[row] < (long long)counts[row] + n)
            HeapSetCapacity(rows[row], caps[row], (long long)counts[row] + n);
        HeapMoveItems(rows[row] + counts[row], src, n);
        counts[row] += n;
    }

    // Fresh memory of n items for the row; count and capacity n, items unset.
    void AllocSlave(int row, int n) {
        ReAllocMem(RowsFor(row, 0));
        FreeRow(row);
        if (n > 0) {
            HeapSetCapacity(rows[row], caps[row], n);
            counts[row] = n;
        }
        if (used < row + 1)
            used = row + 1;
    }

    // Appends a row of n copies of the value at index RowCount().
    void SetArray(const T& value, int n, int /*itemStep*/, int rowStep) {
        if (used == rowCap)
            ReAllocMem(RowsFor(rowCap, rowStep));
        const int row = used;
        if (caps[row] < n) {
            FreeRow(row);
            HeapSetCapacity(rows[row], caps[row], n);
        }
        for (int i = 0; i < n; ++i)
            HeapMoveItems(rows[row] + i, &value, 1);
        counts[row] = n > 0 ? n : 0;
        used = row + 1;
    }

    // Copies src's tables and items, for an array without memory.
    void CopyToNew(const DynamicArray2D& src) {
        Free();
        if (src.rowCap <= 0)
            return;
        AllocMem(src.rowCap);
        used = src.used;
        for (int r = 0; r < rowCap; ++r) {
            counts[r] = src.counts[r];
            if (src.caps[r] > 0) {
                HeapSetCapacity(rows[r], caps[r], src.caps[r]);
                HeapMoveItems(rows[r], src.rows[r], src.counts[r]);
            }
        }
    }

    void Free() {
        for (int r = 0; r < rowCap; ++r)
            HeapFree(rows[r], caps[r]);
        HeapFree(rows, rowCap);
        HeapFree(counts, rowCap);
        HeapFree(caps, rowCap);
        rows = nullptr;
        counts = nullptr;
        caps = nullptr;
        used = 0;
        rowCap = 0;
    }

private:
    static long long RowsFor(int row, int rowStep) {
        return (long long)row + (rowStep > 0 ? rowStep : 0) + 1;
    }

    // One of the three row tables grown to n slots, the new ones zeroed.
    template <class X>
    void GrowTable(X*& table, long long n) const {
        int cap = rowCap;
        HeapSetCapacityZeroed(table, cap, n);
    }

    void FreeRow(int row) {
        HeapFree(rows[row], caps[row]);
        rows[row] = nullptr;
        caps[row] = 0;
        counts[row] = 0;
    }
};

// ---------------------------------------------------------------------------
// VectorArray: a dynamic array of vectors (fields x, y and z for 3D).

template <class V, class S>
class VectorArray : public DynamicArray<V> {
public:
    using DynamicArray<V>::data;
    using DynamicArray<V>::count;

    VectorArray() = default;
    VectorArray(const VectorArray&) = default;
    VectorArray& operator=(const VectorArray& src) {
        DynamicArray<V>::operator=(src);
        return *this;
    }
    using DynamicArray<V>::operator=;

    // 2D: rotates each listed vector anticlockwise about the origin.
    void AritmeticRotAcw(double a, const DynamicArray<int>& idx) {
        const double c = std::cos(a);
        const double s = std::sin(a);
        for (int k = 0; k < idx.count; ++k) {
            V& p = data[idx.data[k]];
            const double x = p.x;
            const double y = p.y;
            p.x = S(x * c - y * s);
            p.y = S(x * s + y * c);
        }
    }

    // 3D: -1 when the points define no plane, 1 when they are not flat within
    // tol, 0 when they are.
    int IsFlatness(double tol) const {
        if (count < 3)
            return -1;
        struct P {
            double x, y, z;
        };
        auto sub = [](const V& a, const V& b) {
            return P{double(a.x) - b.x, double(a.y) - b.y, double(a.z) - b.z};
        };
        auto dot = [](const P& a, const P& b) { return a.x * b.x + a.y * b.y + a.z * b.z; };
        auto unit = [&](const P& a) {
            const double l = std::sqrt(dot(a, a));
            return l > 0 ? P{a.x / l, a.y / l, a.z / l} : P{0, 0, 0};
        };
        const V& p0 = data[0];
        const double tol2 = tol * tol;

        int far = 0;
        double best = -1;
        for (int i = 0; i < count; ++i) {
            const P q = sub(data[i], p0);
            const double d = dot(q, q);
            if (d > best) {
                best = d;
                far = i;
            }
        }
        if (tol2 > best)
            return -1;
        const P a = unit(sub(data[far], p0));

        int off = 0;
        best = -1;
        for (int i = 0; i < count; ++i) {
            const P q = sub(data[i], p0);
            const double aq = dot(a, q);
            const double d = dot(q, q) - aq * aq;
            if (d > best) {
                best = d;
                off = i;
            }
        }
        if (tol2 > best)
            return -1;
        const P b = unit(sub(data[off], p0));
        const P n = unit(P{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x});
        const double nn = dot(n, n);
        for (int i = 0; i < count; ++i) {
            const double d = nn != 0 ? dot(sub(data[i], p0), n) / nn : 0;
            if (d > tol || d < -tol)
                return 1;
        }
        return 0;
    }
};

// ---------------------------------------------------------------------------
// StaticArray: a count and N items in place.

template <class T, int N, int M = N>
class StaticArray {
public:
    int count = N;
    T items[N];

    StaticArray() = default;
    StaticArray(const StaticArray& src) : count(src.count) {
        for (int i = 0; i < count; ++i)
            items[i] = src.items[i];
    }
    StaticArray& operator=(const StaticArray& src) {
        count = src.count;
        for (int i = 0; i < count; ++i)
            items[i] = src.items[i];
        return *this;
    }

    int Count() const { return count; }
    T& operator[](int i) { return items[i]; }
    const T& operator[](int i) const { return items[i]; }
};
