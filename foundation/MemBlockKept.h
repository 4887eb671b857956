#pragma once
// The large slabs (MemBlock::kLargeSlab) of freed streams that a thread keeps
// for its next long stream, so that writing it faults in no fresh pages.
// Bounded per thread; beyond the bound, and at the thread's end, slabs go
// back to the heap. Slabs are never passed between threads.

#include <cstdint>

constexpr int kMemBlockKeptSlabs = 32;
constexpr uint64_t kMemBlockKeptBytes = uint64_t(64) << 20;

// What the calling thread keeps now.
int MemBlockKeptSlabCount();
uint64_t MemBlockKeptSlabBytes();
