#pragma once
// Heap storage of the arrays, containers and grids: one allocator and one
// growth rule for all of them.
//
// Blocks are taken, resized and given back with the heap's malloc, realloc
// and free, so that a block can grow in place and any array class can free
// what another allocated. A capacity of 0 means that nothing is owned,
// whatever the items pointer holds. A capacity below 0 names borrowed room:
// the items pointer holds -capacity slots that belong to someone else (a
// record's own few slots), never freed here; growing past them copies the
// items to a fresh heap block. Counts and capacities are signed 32-bit:
// a block of more items cannot be counted, and is refused as a block the
// heap cannot supply is, by throwing std::bad_alloc with the old block left
// as it was.

#include <cstddef>
#include <cstdlib>
#include <cstring>

// Slots the storage holds, owned or borrowed.
inline int HeapRoom(int capacity) {
    return capacity < 0 ? -capacity : capacity;
}

// Whether an array of count items has no free slot. For owned storage the
// second test always holds, so the common case is the first compare alone.
inline bool HeapFull(int count, int capacity) {
    return count >= capacity && count >= -capacity;
}

// Storage for n items of size bytes each: a fresh block when capacity is 0,
// a fresh block holding the first borrowed slots when it is below 0, else
// the owned block resized (its leading bytes kept, possibly moved). n = 0
// gives back an owned block and returns null.
void* HeapResize(void* data, int capacity, long long n, size_t size);

// Gives back a block that the capacity says is owned (above 0); borrowed
// room stays with its owner. Inline: arrays on borrowed or no room (most
// of a segment's) free nothing, on every destruction.
inline void HeapFree(void* data, int capacity) {
    if (capacity > 0)
        std::free(data);
}

// The capacity of a full array grown by step: its room + step. A step below
// 1 counts as 1, and one past the 32-bit range as the range's end; a sum
// past the range throws std::bad_alloc.
int HeapStepCapacity(int capacity, long long step);

template <class T>
inline T* HeapResizeItems(T* data, int capacity, long long n) {
    return static_cast<T*>(HeapResize(static_cast<void*>(data), capacity, n, sizeof(T)));
}

// The capacity of a bare array becomes exactly n; the first items stay.
template <class T>
inline void HeapSetCapacity(T*& data, int& capacity, long long n) {
    data = HeapResizeItems(data, capacity, n);
    capacity = int(n);
}

// A full array grows by step (see HeapStepCapacity).
template <class T>
inline void HeapGrowByStep(T*& data, int& capacity, long long step) {
    HeapSetCapacity(data, capacity, HeapStepCapacity(capacity, step));
}

// As HeapSetCapacity, with the new slots from the old capacity on zeroed
// (tables of counts and of row pointers).
template <class T>
inline void HeapSetCapacityZeroed(T*& data, int& capacity, long long n) {
    const long long from = HeapRoom(capacity);
    data = HeapResizeItems(data, capacity, n);
    capacity = int(n);
    if (n > from)
        std::memset(static_cast<void*>(data + from), 0, size_t(n - from) * sizeof(T));
}

// Moves n items by their bytes; the ranges may overlap. Nothing for n <= 0.
template <class T>
inline void HeapMoveItems(T* dst, const T* src, long long n) {
    if (n > 0)
        std::memmove(static_cast<void*>(dst), static_cast<const void*>(src), size_t(n) * sizeof(T));
}
