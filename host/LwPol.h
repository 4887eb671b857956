#pragma once
// One polygon of a host layer as the NURBS model reader keeps it, and the
// storage of long texts in polygon tags.
//
// A text of up to 255 characters is the tag itself. A longer one leaves the
// tag null and goes into continuation tags: the continuation family's two
// characters in the upper 16 bits and the chunk number (from 0) in the
// lower, 255 characters a chunk.

#include <cstdint>

#include "foundation/DynamicString.h"

struct st_GCorePolygon;
class LwPolRead;
class LwPolWrite;

// Four characters packed as the host's IDs, the first in the top byte.
constexpr uint32_t LwPolId(const char (&s)[5]) {
    return uint32_t(uint8_t(s[0])) << 24 | uint32_t(uint8_t(s[1])) << 16 | uint32_t(uint8_t(s[2])) << 8 |
           uint32_t(uint8_t(s[3]));
}

inline constexpr uint32_t kPolTypeFACE = LwPolId("FACE");
inline constexpr uint32_t kPolTypeCUR2 = LwPolId("CUR2");
inline constexpr uint32_t kPolTypeQSUR = LwPolId("QSUR");
inline constexpr uint32_t kPolTagNURB = LwPolId("NURB");
inline constexpr uint32_t kPolTagNKNT = LwPolId("NKNT");
inline constexpr uint32_t kPolTagNWGT = LwPolId("NWGT");
inline constexpr uint32_t kPolTagCHCK = LwPolId("CHCK");
// Continuation families of "NURB", "NKNT" and "NWGT"; "CHCK" has none (0).
inline constexpr uint32_t kPolChainNURB = LwPolId("QN\0\0");
inline constexpr uint32_t kPolChainNKNT = LwPolId("QK\0\0");
inline constexpr uint32_t kPolChainNWGT = LwPolId("QW\0\0");

class LwPol {
public:
    uint32_t type = 0;  // host polygon type ID
    int32_t first = 0;  // first entry in the model's polygon points
    int32_t count = 0;  // number of points
    // Starts of the polygon's texts in the model's four tag texts (not FACE).
    int32_t nurb = 0;
    int32_t nknt = 0;
    int32_t nwgt = 0;
    int32_t chck = 0;

    // Characters of one tag text or continuation chunk, and the most chunks
    // a 16-bit chunk number can tell apart.
    static constexpr int kChunkLen = 255;
    static constexpr int kMaxChunks = 65536;

    // Stores the text under the tag, or, past 255 characters, as a null tag
    // and continuation chunks. False, and nothing written, for a text of
    // more chunks than can be numbered or a long text without a family.
    static bool WritePolTag(LwPolWrite& edit, st_GCorePolygon* pol, uint32_t id, uint32_t chainId,
                            const DynamicString<char>& text);
    // Stores the text as continuation chunks only (an empty text as one
    // empty chunk); false as above.
    static bool WritePolTagChain(LwPolWrite& edit, st_GCorePolygon* pol, uint32_t chainId,
                                 const DynamicString<char>& text);

    // Appends the polygon's text of the tag: the tag's own when it has one
    // (its chunks are not asked), else its continuation chunks 0, 1, ... up
    // to the first missing one. False, the text unchanged, when neither the
    // tag nor chunk 0 exists. index and count (the polygon's position and the
    // number of polygons read into one text) size the growth; 0 and 0 for a
    // single polygon.
    static bool ReadPolTag(DynamicString<char>& text, LwPolRead& read, st_GCorePolygon* pol, int index,
                           int count, uint32_t id, uint32_t chainId);
    // The continuation chunks alone; false when chunk 0 is missing or the
    // family is 0.
    static bool ReadPolTagChain(DynamicString<char>& text, LwPolRead& read, st_GCorePolygon* pol, int index,
                                int count, uint32_t chainId);
};
static_assert(sizeof(LwPol) == 28);
