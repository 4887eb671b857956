#pragma once
// Chunked cell files: a u32 chunk count, then per chunk a 48-byte header (class
// key, marker, two reserved values, data size, CRC-64/WE of the data, size of
// the version block), the version block (the version text in the stored text
// form) and the data. Presets, NURBS files and case files use it.

#include <cstdint>

#include "data_structures/cell/Gate.h"
#include "foundation/Container.h"
#include "foundation/DynamicString.h"
#include "foundation/MemBlock.h"

// Marker of a chunk with a version block. 0xFFFFFFFF also has one, but its
// data counts as the oldest version; smaller values mark the old layout
// without a version block.
inline constexpr uint32_t kChunkMarker = 0xFFFFFFFEu;
inline constexpr uint32_t kChunkMarkerOldVersion = 0xFFFFFFFFu;
// Version text of chunks without their own.
inline constexpr char kChunkOldVersionText[] = "5.2036";
// Bytes of a chunk header from the key to the version block size.
inline constexpr uint64_t kChunkHeaderSize = 48;

// One chunk in memory.
class Chunk {
public:
    Chunk(uint64_t key, const DynamicString<char>& version, uint64_t reservedA, uint32_t reservedB);
    // The version printed with "%.4f", e.g. "2020.0000".
    Chunk(uint64_t key, double version, uint64_t reservedA, uint32_t reservedB);
    Chunk(const Chunk&) = delete;
    Chunk& operator=(const Chunk&) = delete;
    virtual ~Chunk() = default;

    // The version text as a number.
    double Version() const;

    uint64_t key;
    DynamicString<char> ver;
    uint64_t reservedA;
    uint32_t reservedB;
    MemBlock data;
};

// CRC-64/WE of every byte a block chain holds; 0 for no data.
uint64_t MemBlockCrc64(const MemBlock& block);
