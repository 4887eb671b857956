#pragma once
// Steps over stored blocks of elements, segments and knot vectors without
// making anything, reading only their counts: the model's read on the worker
// pool finds with them where each run of elements starts. A skip need not
// refuse what a kind's read refuses (the read still does), but over every
// block the read takes it must stop exactly where the read stops. Blocks of
// the double kinds (knot values of 8 bytes).

#include <cstdint>

#include "foundation/MemBlock.h"

// n bytes forward; false, at the end, when fewer are left.
inline bool SkipStoredBytes(MemBlockR& r, uint64_t n) {
    return r.ReadInPlace(n) != nullptr || r.Skip(n);
}
// The element header of a data version (the material, and from
// kElemSketchVersion on the sketch colour).
bool SkipStoredElemHeader(MemBlockR& r, double version);
// Degree and count words, then the values.
bool SkipStoredKnot(MemBlockR& r);
// One segment of a curve: its kind word and record; false for a kind no
// read takes.
bool SkipStoredSeg(MemBlockR& r);
// A curve's block after its element kind word: header, segment count,
// segments.
bool SkipStoredCurve(MemBlockR& r, double version);
// A net surface's block after its element kind word: header, both counts
// (each at least 1, as the read asks), the items of cpBytes each, both knot
// vectors.
bool SkipStoredNet(MemBlockR& r, double version, uint64_t cpBytes);
