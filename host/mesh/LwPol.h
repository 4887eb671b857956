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
#include "sdk/HostSdk.h"

class LwPolRead;
class LwPolWrite;

// The IDs the model reader and writer use, as typed constants.
inline constexpr uint32_t kPolTypeFACE = HOST_ID_FACE;
inline constexpr uint32_t kPolTypeCUR2 = HOST_ID_CUR2;
inline constexpr uint32_t kPolTypeQSUR = HOST_ID_QSUR;
inline constexpr uint32_t kPolTagNURB = HOST_ID_NURB;
inline constexpr uint32_t kPolTagNKNT = HOST_ID_NKNT;
inline constexpr uint32_t kPolTagNWGT = HOST_ID_NWGT;
inline constexpr uint32_t kPolTagCHCK = HOST_ID_CHCK;
// Continuation families of "NURB", "NKNT" and "NWGT"; "CHCK" has none (0).
inline constexpr uint32_t kPolChainNURB = HOST_ID_QN;
inline constexpr uint32_t kPolChainNKNT = HOST_ID_QK;
inline constexpr uint32_t kPolChainNWGT = HOST_ID_QW;
// The "NURB" kind of a flat surface; every other kind is read as a grid.
inline constexpr int kNurbKindFlat = 1;
// The continuation family of a tag: "NURB", "NKNT" and "NWGT" have one, others none (0).
constexpr uint32_t PolTagChain(uint32_t tag) {
    return tag == kPolTagNURB   ? kPolChainNURB
           : tag == kPolTagNKNT ? kPolChainNKNT
           : tag == kPolTagNWGT ? kPolChainNWGT
                                : 0;
}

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
    // The same through the host's mesh-edit operation; false also when the
    // host refused a tag.
    static bool WritePolTag(st_MeshEditOp* edit, st_GCorePolygon* pol, uint32_t id, uint32_t chainId,
                            const DynamicString<char>& text);
    static bool WritePolTagChain(st_MeshEditOp* edit, st_GCorePolygon* pol, uint32_t chainId,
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
