#pragma once
// Reading a published payload: a stream of commands packed without gaps,
// each a u32 type, of which only the object record (AddObjLowSC.h) has a
// body; types 1000 and 1010 are skipped, any other type is told and skipped
// (it costs 4 bytes: unknown types have no length). Records are read in place
// in the slot; every count is checked against the bytes left before it is
// multiplied, so a short or hostile payload costs only the record it breaks.
// Then the viewer's block of a record: its lines, triangles and colours
// copied into units of 256 bytes.

#include <cstdint>
#include <iosfwd>

#include "bridge/AddObjLowSC.h"
#include "foundation/DynamicArray.h"

// One unit of the viewer's mesh storage: every object's block starts on one.
struct ObjMeshBlock256 {
    uint8_t bytes[256];
};
static_assert(sizeof(ObjMeshBlock256) == 256);

// A record found in a payload, pointing into it.
struct SceneObjectView {
    uint32_t id = 0;
    float matrix[16] = {};
    uint64_t lineCount = 0;           // L
    uint64_t triCount = 0;            // T
    uint64_t colorCount = 0;          // C
    const uint8_t* lines = nullptr;   // 16 L bytes
    const uint8_t* tris = nullptr;    // 32 T bytes
    const uint8_t* colors = nullptr;  // 4 C bytes
};

// Where the records of a payload go.
class SceneObjectSink {
public:
    virtual ~SceneObjectSink() = default;
    virtual void AddObject(const SceneObjectView& obj) = 0;
};

// What one payload held.
struct ScenePayloadCounts {
    int objects = 0;  // records handed to the sink
    int broken = 0;   // records cut short
    int unknown = 0;  // unknown command types
};

// Unknown types told per payload; the rest are counted in one line.
inline constexpr int kSceneUnknownTold = 16;

// Parses length bytes at data, handing every whole record to the sink in
// order; failures go to err: "❌ Unknown command type: <type>", "❌
// Deserialization failed at offset: <offset>" (the offset reached, from which
// parsing goes on).
ScenePayloadCounts ParseScenePayload(const uint8_t* data, uint64_t length, SceneObjectSink& sink,
                                     std::ostream& err);

// The block of a record: 16 L bytes of lines, 32 T of triangle vertices, then
// T / 3 colours of 4 bytes, in whole units (the rest of the last is left as it
// was). bytes is the block's size before the padding.
struct SceneBlock {
    DynamicArray<ObjMeshBlock256> units;  // reused: resized, never shrunk
    uint64_t bytes = 0;
};

// The block of obj; false, told on err, for a record whose colour count is
// not T / 3 ("❌ Triangle material ID count mismatch during copy!") or whose
// block cannot be had in memory.
bool CopySceneBlock(SceneBlock& block, const SceneObjectView& obj, std::ostream& err);
