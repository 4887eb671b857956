#pragma once
// Asking the memory for bytes a pass will read soon, where the records it
// walks lie apart and no hardware prefetcher follows the pointers between
// them. Nothing is read or changed; a prefetch of memory that is not there
// does not fault. Always inlined: g++ counts a call to a function that only
// reads ahead as free of effects and drops it.

#include <cstddef>
#include <cstdint>

constexpr size_t kReadAheadLine = 64;
// The most one call asks for: the first lines of a long array are the ones
// that wait, and the hardware follows a pass along the rest.
constexpr size_t kReadAheadCap = 16 * kReadAheadLine;

// Every cache line that [p, p + bytes) touches; nothing for a null p.
[[gnu::always_inline]] inline void ReadAhead(const void* p, size_t bytes) {
    if (!p || bytes == 0)
        return;
    const uintptr_t first = reinterpret_cast<uintptr_t>(p) & ~uintptr_t(kReadAheadLine - 1);
    const uintptr_t end = reinterpret_cast<uintptr_t>(p) + bytes;
    for (uintptr_t a = first; a < end; a += kReadAheadLine)
        __builtin_prefetch(reinterpret_cast<const void*>(a));
}

// The same for at most a line's bytes (a record in a table): the lines of
// the first and the last byte, without the loop.
[[gnu::always_inline]] inline void ReadAheadShort(const void* p, size_t bytes) {
    const auto* b = static_cast<const unsigned char*>(p);
    __builtin_prefetch(b);
    __builtin_prefetch(b + bytes - 1);
}
