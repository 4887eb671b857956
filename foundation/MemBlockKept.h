#pragma once
// The slabs of freed long streams that a thread keeps for its next long
// stream, so that writing it faults in no fresh pages: large slabs
// (MemBlock::kLargeSlab) and the mid-sized ones (from kMemBlockMidSlab bytes)
// a long stream takes before its slabs grow large. Bounded per thread; beyond
// the bounds, and at the thread's end, slabs go back to the heap. Slabs are
// never passed between threads.

#include <cstdint>

constexpr uint64_t kMemBlockMidSlab = uint64_t(64) << 10;
constexpr int kMemBlockKeptLarge = 27;
constexpr uint64_t kMemBlockKeptLargeBytes = uint64_t(54) << 20;
constexpr int kMemBlockKeptMid = 160;
constexpr uint64_t kMemBlockKeptMidBytes = uint64_t(10) << 20;
constexpr int kMemBlockKeptSlabs = kMemBlockKeptLarge + kMemBlockKeptMid;
constexpr uint64_t kMemBlockKeptBytes = kMemBlockKeptLargeBytes + kMemBlockKeptMidBytes;

// What the calling thread keeps now, both kinds together.
int MemBlockKeptSlabCount();
uint64_t MemBlockKeptSlabBytes();
