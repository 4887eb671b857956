#pragma once
// Reading ahead in a pass over a set's faces in order: the face records lie
// all over memory once a set outgrows the caches.

#include "foundation/Container.h"

// Starts loading the first 64 bytes of the record of the face some places
// after f (where a face of up to four corners keeps them, and which need
// not start a cache line). Nothing is read from a record ahead: reading one
// that has not arrived waits as long as the pass would. Always inlined: g++
// counts a call to a function that only reads ahead as free of effects and
// drops it.
template <class P>
[[gnu::always_inline]] inline void PolsReadAhead(const Container<P>& pols, int f) {
    constexpr int kAhead = 24;
    if (f + kAhead < pols.Count()) {
        const char* rec = reinterpret_cast<const char*>(pols[f + kAhead]);
        __builtin_prefetch(rec);
        __builtin_prefetch(rec + 63);
    }
}
