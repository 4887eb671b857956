/*
 * Decodes a payload of packed commands and hands each complete object to a sink as a view into the
 * payload's own bytes. CopySceneBlock then turns such a view into one owned block, so it has to
 * run while the payload is still readable. Counts are checked against the bytes left before any
 * pointer is formed.
 */
#include "bridge/ScenePayload.h"

#include <cstring>
#include <new>
#include <ostream>

namespace {

// A reader over the payload that never passes its end.
struct PayloadCursor {
    const uint8_t* data;
    uint64_t length;
    uint64_t at = 0;

    // Cannot wrap, because at only advances after a check against this value.
    uint64_t Left() const { return length - at; }
    template <class V>
    bool Get(V& v) {
        if (Left() < sizeof(V))
            return false;
        // Copied rather than cast, as a value may lie at an unaligned address.
        std::memcpy(&v, data + at, sizeof(V));
        at += sizeof(V);
        return true;
    }
    // count items of size bytes each: checked by division, never multiplied
    // before it is known to fit.
    bool Run(const uint8_t*& out, uint64_t count, uint64_t size) {
        // With 100 bytes left and size 32, at most 3 items pass. A count of 2^60 with size 16
        // would multiply to 0 in 64 bits and slip through.
        if (count > Left() / size)
            return false;
        out = data + at;
        at += count * size;
        return true;
    }
};

// The order of reads is the record's layout. The chain stops at the first failure, leaving the
// cursor where that read began.
bool ReadSceneObject(PayloadCursor& c, SceneObjectView& obj) {
    return c.Get(obj.id) && c.Get(obj.matrix) && c.Get(obj.lineCount) &&
           c.Run(obj.lines, obj.lineCount, 16) && c.Get(obj.triCount) && c.Run(obj.tris, obj.triCount, 32) &&
           c.Get(obj.colorCount) && c.Run(obj.colors, obj.colorCount, 4);
}

}  // namespace

ScenePayloadCounts ParseScenePayload(const uint8_t* data, uint64_t length, SceneObjectSink& sink,
                                     std::ostream& err) {
    ScenePayloadCounts counts;
    if (!data)
        return counts;
    PayloadCursor c{data, length};
    while (c.at < length) {
        uint32_t type = 0;
        if (!c.Get(type)) {
            err << "\u274C Deserialization failed at offset: " << c.at << "\n";
            // One to three bytes are left and the cursor has not moved, so continuing would loop
            // forever.
            break;
        }
        if (type == kSceneCmdNop1000 || type == kSceneCmdNop1010)
            continue;
        if (type != kSceneCmdObject) {
            if (counts.unknown++ < kSceneUnknownTold)
                err << "\u274C Unknown command type: " << type << "\n";
            continue;
        }
        SceneObjectView obj;
        if (!ReadSceneObject(c, obj)) {
            ++counts.broken;
            err << "\u274C Deserialization failed at offset: " << c.at << "\n";
            // Parsing goes on from where the failed read began. The loop still ends, since each
            // pass consumes at least the four bytes of a type.
            continue;
        }
        ++counts.objects;
        sink.AddObject(obj);
    }
    if (counts.unknown > kSceneUnknownTold)
        err << "\u274C " << counts.unknown - kSceneUnknownTold
            << " more unknown command types in this payload\n";
    return counts;
}

bool CopySceneBlock(SceneBlock& block, const SceneObjectView& obj, std::ostream& err) {
    const uint64_t colors = obj.triCount / 3;
    if (obj.colorCount != colors) {
        err << "\u274C Triangle material ID count mismatch during copy!\n";
        return false;
    }
    // The record lay in a payload of at most 2^32 - 1 bytes, so none of
    // these can wrap.
    const uint64_t lineBytes = 16 * obj.lineCount, triBytes = 32 * obj.triCount, colorBytes = 4 * colors;
    const uint64_t bytes = lineBytes + triBytes + colorBytes;
    // Rounds up to units of 256: 300 bytes take 2 and 0 bytes take 0. The limit below exists
    // because ReAlloc is given an int.
    const uint64_t units = (bytes + 255) / 256;
    if (units > uint64_t(INT32_MAX)) {
        err << "\u274C An object of " << bytes << " bytes is too large for the viewer.\n";
        return false;
    }
    try {
        block.units.ReAlloc(int(units));
    } catch (const std::bad_alloc&) {
        err << "\u274C No memory for an object of " << bytes << " bytes.\n";
        return false;
    }
    // Lines, triangles and colours lie back to back. With 2 line and 3 triangle vertices, the
    // triangles start at 32, the colour at 128, and bytes is 132.
    uint8_t* to = reinterpret_cast<uint8_t*>(block.units.Data());
    if (lineBytes)
        std::memcpy(to, obj.lines, size_t(lineBytes));
    if (triBytes)
        std::memcpy(to + lineBytes, obj.tris, size_t(triBytes));
    if (colorBytes)
        std::memcpy(to + lineBytes + triBytes, obj.colors, size_t(colorBytes));
    // Holds the exact size, not the rounded one, and is set only once the copy is complete.
    block.bytes = bytes;
    return true;
}
