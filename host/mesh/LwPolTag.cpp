/*
 * Stores a text as one main tag when it fits in kChunkLen characters, otherwise as a chain of
 * numbered chunk tags. Reading tries the main tag first and then joins the chunks, so a writer of
 * long text has to clear the main tag.
 */
#include <cstring>

#include "foundation/ArrayHelpers.h"
#include "host/mesh/LwPol.h"
#include "host/mesh/LwPolRead.h"

namespace {

constexpr uint32_t kChunkNumberMask = 0xFFFFu;

// The upper half of chainId names the chain, the lower half is replaced by the number: 0x41420000
// with k = 3 gives 0x41420003.
uint32_t ChunkId(uint32_t chainId, int k) {
    return (chainId & ~kChunkNumberMask) | uint32_t(k);
}

int ChunkCount(int length) {
    return (length + LwPol::kChunkLen - 1) / LwPol::kChunkLen;
}

// Appends one stored piece, first sizing the buffer for the polygons still
// to come when the caller reads many.
void AppendPiece(DynamicString<char>& text, const char* piece, int index, int count) {
    const int len = int(std::strlen(piece));
    // An empty piece adds nothing here but still counts as found for the readers, which test for
    // null.
    if (len == 0)
        return;
    if (count > 0)
        EnlargeItemArrayMem(text.str, index, len + 1, len, count);
    text.AddString(piece);
}

}  // namespace

bool LwPol::WritePolTagChain(LwPolWrite& edit, st_GCorePolygon* pol, uint32_t chainId,
                             const DynamicString<char>& text) {
    const int length = text.Length();
    // A chunk number past 16 bits would wrap onto chunk 0 and spoil the text.
    if ((chainId & ~kChunkNumberMask) == 0 || ChunkCount(length) > kMaxChunks)
        return false;
    const char* s = text.GetString();
    char chunk[kChunkLen + 1];
    int k = 0;
    // The body runs at least once, so an empty text stores one empty chunk and reads back as
    // present.
    do {
        const int start = k * kChunkLen;
        const int n = length - start < kChunkLen ? length - start : kChunkLen;
        std::memcpy(chunk, s + start, size_t(n));
        chunk[n] = 0;
        edit.SetPolTag(pol, ChunkId(chainId, k), chunk);
        ++k;
    } while (k * kChunkLen < length);
    return true;
}

bool LwPol::WritePolTag(LwPolWrite& edit, st_GCorePolygon* pol, uint32_t id, uint32_t chainId,
                        const DynamicString<char>& text) {
    const int length = text.Length();
    if (length <= kChunkLen) {
        edit.SetPolTag(pol, id, text.GetString());
        return true;
    }
    // Tested before the main tag is cleared, so a text that cannot be chained leaves the polygon's
    // tags as they were.
    if ((chainId & ~kChunkNumberMask) == 0 || ChunkCount(length) > kMaxChunks)
        return false;
    // No main tag, so that readers go to the chunks.
    edit.SetPolTag(pol, id, nullptr);
    return WritePolTagChain(edit, pol, chainId, text);
}

bool LwPol::ReadPolTagChain(DynamicString<char>& text, LwPolRead& read, st_GCorePolygon* pol, int index,
                            int count, uint32_t chainId) {
    if ((chainId & ~kChunkNumberMask) == 0)
        return false;
    int k = 0;
    // The first missing number ends the text; chunks behind a gap are not reached.
    for (; k < kMaxChunks; ++k) {
        const char* piece = read.GetPolTag(pol, ChunkId(chainId, k));
        if (!piece)
            break;
        AppendPiece(text, piece, index, count);
    }
    return k > 0;
}

bool LwPol::ReadPolTag(DynamicString<char>& text, LwPolRead& read, st_GCorePolygon* pol, int index, int count,
                       uint32_t id, uint32_t chainId) {
    if (const char* main = read.GetPolTag(pol, id)) {
        AppendPiece(text, main, index, count);
        return true;
    }
    return ReadPolTagChain(text, read, pol, index, count, chainId);
}
