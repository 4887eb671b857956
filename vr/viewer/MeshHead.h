#pragma once
// The head of one object in the viewer's GPU buffers: 128 bytes, read by the
// shaders. The indexes count elements of their stride from the start of the
// mesh storage (16-byte line vertices, 32-byte triangle vertices, 4-byte
// colours).

#include <cstddef>
#include <cstdint>

struct MeshHead {
    float matrix[16];     // the record's matrix, as sent
    float low[4];         // all -1
    float high[4];        // all +1
    uint32_t lineFirst;   // block offset / 16
    uint32_t triFirst;    // (block offset + 16 L) / 32
    uint32_t colorFirst;  // (block offset + 16 L + 32 T) / 4
    uint32_t zero0;
    uint32_t blockSize;  // bytes, a multiple of 256
    uint32_t lineCount;  // L
    uint32_t triCount;   // T
    uint32_t zero1;
};
static_assert(sizeof(MeshHead) == 128);
static_assert(offsetof(MeshHead, low) == 64);
static_assert(offsetof(MeshHead, high) == 80);
static_assert(offsetof(MeshHead, lineFirst) == 96);
static_assert(offsetof(MeshHead, blockSize) == 112);
static_assert(offsetof(MeshHead, triCount) == 120);
