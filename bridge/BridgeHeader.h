#pragma once
// The 28 bytes both processes of the scene bridge share: which slot was
// published last, which one the writer fills next, the reader's busy marks,
// and per slot the published length and the size of the mapping behind it.
// Little-endian, as both ends run on one machine. The header comes from
// another process: every index and length read from it is checked before use.

#include <cstddef>
#include <cstdint>

struct BridgeHeader {
    int32_t front;         // slot published last (0 or 1)
    int32_t write;         // slot the writer fills next; 1 - front after a publish
    uint8_t busy[2];       // 1 while the reader reads that slot
    uint8_t pad[2];        // always 0
    uint32_t length[2];    // payload bytes published in that slot
    uint32_t capacity[2];  // size of the mapping behind that slot, 0 for none
};

inline constexpr uint32_t kBridgeHeaderSize = 28;
static_assert(sizeof(BridgeHeader) == kBridgeHeaderSize);
static_assert(offsetof(BridgeHeader, front) == 0);
static_assert(offsetof(BridgeHeader, write) == 4);
static_assert(offsetof(BridgeHeader, busy) == 8);
static_assert(offsetof(BridgeHeader, pad) == 10);
static_assert(offsetof(BridgeHeader, length) == 12);
static_assert(offsetof(BridgeHeader, capacity) == 20);

// A slot index read from the header names one of the two slots.
inline constexpr bool IsBridgeSlot(int32_t i) {
    return i == 0 || i == 1;
}

// The most bytes one payload may have: lengths and capacities are 32-bit.
inline constexpr uint64_t kBridgeMaxPayload = 0xFFFFFFFFull;
