/*
 * Resizes or replaces a block by the sign of its capacity, and works out the next capacity for a
 * full array.
 */
#include "foundation/HeapGrow.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

void* HeapResize(void* data, int capacity, long long n, size_t size) {
    if (n < 0 || n > INT_MAX || (size > 0 && size_t(n) > SIZE_MAX / size))
        throw std::bad_alloc();
    if (n == 0) {
        // realloc to 0 bytes is not portable: give the block back instead.
        HeapFree(data, capacity);
        return nullptr;
    }
    const size_t bytes = size_t(n) * size;
    // Borrowed slots may not be heap memory, so realloc must not see them.
    void* p = capacity > 0 ? std::realloc(data, bytes) : std::malloc(bytes);
    if (!p)
        throw std::bad_alloc();
    if (capacity < 0) {
        // Capacity -4 keeps 4 items for n = 10, but 2 for n = 2.
        const long long keep = n < -(long long)capacity ? n : -(long long)capacity;
        std::memcpy(p, data, size_t(keep) * size);
    }
    return p;
}

int HeapStepCapacity(int capacity, long long step) {
    if (step < 1)
        step = 1;
    if (step > INT_MAX)
        step = INT_MAX;
    // Summed in 64 bits, so the range test sees the true value.
    const long long n = (long long)HeapRoom(capacity) + step;
    if (n > INT_MAX)
        throw std::bad_alloc();
    return int(n);
}
