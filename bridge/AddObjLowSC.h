#pragma once
// The object record: the one scene command with content (type 2000). A
// record adds one object to the viewer: a matrix, line vertices in pairs,
// triangle vertices in threes and one colour per triangle. Packed without
// gaps, little-endian:
//
//   0          u32 type 2000
//   4          u32 object id (the viewer ignores it)
//   8          f32 x 16, the matrix in the writer's order
//   72         u64 L, then L line vertices of 16 bytes
//   80 + 16L   u64 T, then T triangle vertices of 32 bytes
//   88 + 16L + 32T  u64 C (= T / 3), then C colours of 4 bytes
//
// 96 + 16L + 32T + 4C bytes in all. Colours are 0xRRGGBBAA, red in the most
// significant byte.

#include <atomic>
#include <bit>
#include <cstdint>

#include "foundation/DynamicArray.h"

static_assert(std::endian::native == std::endian::little, "the record is written as it lies in memory");

inline constexpr uint32_t kSceneCmdObject = 2000;
// Commands without a body, recognised and skipped.
inline constexpr uint32_t kSceneCmdNop1000 = 1000;
inline constexpr uint32_t kSceneCmdNop1010 = 1010;
// The bytes of a record without vertices.
inline constexpr uint64_t kSceneObjectFixedSize = 96;

struct SceneLineVtx {
    float x, y, z;
    uint32_t color;
};
static_assert(sizeof(SceneLineVtx) == 16);

struct SceneTriVtx {
    float px, py, pz;
    float nx, ny, nz;
    uint32_t zero[2];  // written as 0
};
static_assert(sizeof(SceneTriVtx) == 32);

// A colour from channels in 0 to 1: each times 255, truncated toward zero and
// kept to 8 bits (a value that is not finite gives 0).
uint32_t PackSceneColor(double r, double g, double b, double a);
// Channel k (0 red to 3 alpha) of a packed colour, back in 0 to 1.
inline double SceneColorChannel(uint32_t color, int k) {
    return double((color >> (24 - 8 * k)) & 0xFFu) / 255.0;
}

class AddObjLowSC {
public:
    AddObjLowSC() = default;
    AddObjLowSC(const AddObjLowSC&) = delete;
    AddObjLowSC& operator=(const AddObjLowSC&) = delete;
    virtual ~AddObjLowSC() = default;

    // 96 + 16 L + 32 T + 4 C.
    virtual uint64_t ByteSize() const;
    // Takes ByteSize bytes at the shared offset (fetch-add) and writes the
    // record there; when they do not fit capacity the offset is given back,
    // nothing is written, and the answer is false.
    virtual bool Write(uint8_t* view, std::atomic<uint64_t>& offset, uint64_t capacity) const;

    uint32_t id = 0;
    float matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    DynamicArray<SceneLineVtx> lines;
    DynamicArray<SceneTriVtx> tris;
    DynamicArray<uint32_t> colors;
};
