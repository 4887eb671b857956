#pragma once
// Reading ahead in a pass over a set's faces: the face records lie all over
// memory once a set outgrows the caches.

#include <cstddef>

#include "foundation/Container.h"
#include "foundation/DynamicArray.h"

// How many faces ahead a pass asks for a record.
constexpr int kPolsAhead = 24;

// Starts loading the first bytes of a face record (the first 64 hold what
// the walks over every face's corners read, a face of up to four corners
// keeps them there; a record need not start a cache line). Always inlined,
// as are the two below: g++ counts a call to a function that only reads
// ahead as free of effects and drops it.
template <class P>
[[gnu::always_inline]] inline void PolRecordAhead(const P* rec, size_t bytes = 64) {
    const char* c = reinterpret_cast<const char*>(rec);
    for (size_t b = 0; b < bytes; b += 64)
        __builtin_prefetch(c + b);
    __builtin_prefetch(c + bytes - 1);
}

// The record of the face kPolsAhead places after f, for a pass in face
// order. Nothing is read from a record ahead: reading one that has not
// arrived waits as long as the pass would.
template <class P>
[[gnu::always_inline]] inline void PolsReadAhead(const Container<P>& pols, int f, size_t bytes = 64) {
    if (f + kPolsAhead < pols.Count())
        if (const P* rec = pols[f + kPolsAhead])
            PolRecordAhead(rec, bytes);
}

// The same for a pass over the listed faces, at list entry j.
template <class P>
[[gnu::always_inline]] inline void PolsReadAheadListed(const Container<P>& pols,
                                                       const DynamicArray<int>& list, int j,
                                                       size_t bytes = 64) {
    if (j + kPolsAhead < list.Count())
        if (const int i = list[j + kPolsAhead]; i >= 0 && i < pols.Count())
            if (const P* rec = pols[i])
                PolRecordAhead(rec, bytes);
}
