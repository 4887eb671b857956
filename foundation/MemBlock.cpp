#include "foundation/MemBlock.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <new>

#include "foundation/KeptMemory.h"
#include "foundation/MemBlockKept.h"

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace {

// Blocks per slab: one at a time while the stream is short (small streams
// keep their size), then a quarter of the blocks so far, at most 64, so that
// a long stream costs few heap calls and leaves at most a fifth unused. Once
// a quarter fills a large slab, slabs are large ones.
uint64_t SlabBlocks(uint64_t have, uint64_t stride) {
    if (stride > (uint64_t(1) << 20))
        return 1;
    const uint64_t k = have / 4;
    const uint64_t large = MemBlock::kLargeSlab / stride;
    if (k >= large)
        return large;
    return k < 1 ? 1 : k > 64 ? 64 : k;
}

void ReleaseLargeSlab(void* p, size_t) {
    ::operator delete(p, std::align_val_t(MemBlock::kLargeSlab));
}

void ReleaseSlab(void* p, size_t) {
    ::operator delete(p);
}

// Fresh pages were about a fifth of a long write: the large slabs' and as
// much again the mid-sized ones' (the heap returns those from its top). The
// bounds cover a stream of some 50 MB written again and again.
using KeptLarge = KeptMemory<kMemBlockKeptLarge, size_t(kMemBlockKeptLargeBytes), &ReleaseLargeSlab>;
using KeptMid = KeptMemory<kMemBlockKeptMid, size_t(kMemBlockKeptMidBytes), &ReleaseSlab>;

void* NewSlab(uint64_t bytes, bool large) {
    if (!large) {
        void* kept = bytes >= kMemBlockMidSlab ? KeptMid::Take(size_t(bytes)) : nullptr;
        return kept ? kept : ::operator new(bytes);
    }
    if (void* kept = KeptLarge::Take(size_t(bytes)))
        return kept;
    void* p = ::operator new(bytes, std::align_val_t(MemBlock::kLargeSlab));
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    // Only advice: a system without large pages keeps small ones.
    madvise(p, bytes, MADV_HUGEPAGE);
#endif
    return p;
}

void FreeSlab(void* p, uint64_t bytes, bool large) {
    if (large) {
        if (!KeptLarge::Put(p, size_t(bytes)))
            ReleaseLargeSlab(p, size_t(bytes));
    } else if (bytes < kMemBlockMidSlab || !KeptMid::Put(p, size_t(bytes))) {
        ReleaseSlab(p, size_t(bytes));
    }
}

}  // namespace

int MemBlockKeptSlabCount() {
    return KeptLarge::Count() + KeptMid::Count();
}

uint64_t MemBlockKeptSlabBytes() {
    return KeptLarge::Bytes() + KeptMid::Bytes();
}

uint64_t MemBlock::Stride() const {
    // Headers stay aligned whatever the block size; a size no heap can give
    // is refused as the heap refuses it.
    constexpr uint64_t a = alignof(std::max_align_t);
    if (m_blockSize > UINT64_MAX - sizeof(Block) - a)
        throw std::bad_alloc();
    const uint64_t bytes = sizeof(Block) + m_blockSize;
    return (bytes + a - 1) / a * a;
}

MemBlock::MemBlock(uint64_t blockSize) : m_blockSize(blockSize ? blockSize : kDefaultBlockSize) {}

MemBlock::MemBlock(const void* bytes, uint64_t len) : m_blockSize(kDefaultBlockSize) {
    m_blocks.reserve(len ? (len + m_blockSize - 1) / m_blockSize : 1);
    MemBlockW(*this).WriteNextRaw(bytes, len);
}

MemBlock::~MemBlock() {
    FreeBlocksFrom(0);
}

void MemBlock::FreeBlocksFrom(size_t first) {
    if (first >= m_blocks.size())
        return;
    // A slab's size follows from its first block's place in the chain, as
    // AppendBlock chose it.
    const uint64_t stride = Stride();
    // Last first: a slab goes with its first block, after the blocks it holds.
    for (size_t i = m_blocks.size(); i-- > first;) {
        Block* b = m_blocks[i];
        if (!b->head)
            continue;
        const uint8_t head = b->head;
        b->~Block();
        FreeSlab(b, SlabBlocks(i, stride) * stride, head == 2);
    }
    m_blocks.resize(first);
}

bool MemBlock::SetBlockSize(uint64_t size) {
    if (!m_blocks.empty() || size == 0)
        return false;
    m_blockSize = size;
    return true;
}

MemBlock::Block* MemBlock::AppendBlock() {
    // Make room in the index first, so that a failure leaves the chain as it was.
    if (m_blocks.size() == m_blocks.capacity())
        m_blocks.reserve(m_blocks.empty() ? 8 : 2 * m_blocks.size());
    const uint64_t stride = Stride();
    uint8_t head = 0;
    if (m_slabLeft == 0) {
        // The header and buffers come in one heap allocation; a failure leaves
        // the stream as it was.
        const uint64_t k = SlabBlocks(m_blocks.size(), stride);
        const bool large = k * stride >= kLargeSlab / 2;
        m_slabNext = static_cast<unsigned char*>(NewSlab(k * stride, large));
        m_slabLeft = k;
        head = large ? 2 : 1;
    }
    Block* b = ::new (static_cast<void*>(m_slabNext)) Block;
    b->data = reinterpret_cast<unsigned char*>(b + 1);
    b->head = head;
    m_slabNext += stride;
    --m_slabLeft;
    if (m_last)
        m_last->next = b;
    m_blocks.push_back(b);
    m_last = b;
    m_wptr = b->data;
    m_wend = b->data + m_blockSize;
    return b;
}

bool MemBlockW::WriteSlow(const unsigned char* bytes, uint64_t n) {
    MemBlock& s = m_stream;
    if (!s.m_last)
        s.AppendBlock();
    while (n) {
        const uint64_t room = uint64_t(s.m_wend - s.m_wptr);
        if (room == 0) {
            s.AppendBlock();
            continue;
        }
        const uint64_t k = std::min(room, n);
        std::memcpy(s.m_wptr, bytes, k);
        s.m_wptr += k;
        bytes += k;
        n -= k;
    }
    return true;
}

void MemBlockW::Extend(uint64_t n) {
    if (n == 0)
        return;
    MemBlock& s = m_stream;
    // What a failure goes back to: every block past these is this call's.
    const size_t blocks = s.m_blocks.size();
    MemBlock::Block* const last = s.m_last;
    unsigned char* const wptr = s.m_wptr;
    unsigned char* const wend = s.m_wend;
    unsigned char* const slabNext = s.m_slabNext;
    const uint64_t slabLeft = s.m_slabLeft;
    try {
        if (!s.m_last)
            s.AppendBlock();
        for (;;) {
            const uint64_t k = std::min(uint64_t(s.m_wend - s.m_wptr), n);
            s.m_wptr += k;
            n -= k;
            if (n == 0)
                break;
            s.AppendBlock();
        }
    } catch (...) {
        s.FreeBlocksFrom(blocks);
        s.m_last = last;
        if (last)
            last->next = nullptr;
        s.m_wptr = wptr;
        s.m_wend = wend;
        s.m_slabNext = slabNext;
        s.m_slabLeft = slabLeft;
        throw;
    }
}

bool MemBlockW::OverwriteRaw(uint64_t pos, const void* bytes, uint64_t n) {
    const MemBlock& s = m_stream;
    const uint64_t size = s.GetSize();
    if (pos > size || n > size - pos)
        return false;
    const unsigned char* src = static_cast<const unsigned char*>(bytes);
    uint64_t index = pos / s.m_blockSize;
    uint64_t off = pos % s.m_blockSize;
    while (n) {
        const uint64_t k = std::min(s.m_blockSize - off, n);
        std::memcpy(s.m_blocks[index]->data + off, src, k);
        src += k;
        n -= k;
        ++index;
        off = 0;
    }
    return true;
}

const unsigned char* MemBlockR::ReadableEnd() const {
    return m_cur == m_stream.m_last ? m_stream.m_wptr : m_cur->data + m_stream.m_blockSize;
}

void MemBlockR::Enter(const MemBlock::Block* b, uint64_t index, uint64_t offset) {
    m_cur = b;
    m_index = index;
    m_rptr = b->data + offset;
    m_rend = ReadableEnd();
}

bool MemBlockR::ReadSlow(unsigned char* dst, uint64_t n) {
    const MemBlock& s = m_stream;
    if (!m_cur) {
        if (s.m_blocks.empty())
            return false;
        Enter(s.m_blocks.front(), 0, 0);
    }
    for (;;) {
        m_rend = ReadableEnd();
        const uint64_t k = std::min(uint64_t(m_rend - m_rptr), n);
        if (k) {
            std::memcpy(dst, m_rptr, k);
            m_rptr += k;
            dst += k;
            n -= k;
        }
        if (!n)
            return true;
        if (!m_cur->next)
            return false;
        Enter(m_cur->next, m_index + 1, 0);
    }
}

bool MemBlockR::SetPos(uint64_t pos) {
    const MemBlock& s = m_stream;
    if (s.m_blocks.empty()) {
        m_cur = nullptr;
        m_index = 0;
        m_rptr = m_rend = nullptr;
        return pos == 0;
    }
    const uint64_t size = s.GetSize();
    const bool inside = pos <= size;
    if (!inside)
        pos = size;
    uint64_t index = pos / s.m_blockSize;
    uint64_t off = pos % s.m_blockSize;
    if (index >= s.m_blocks.size()) {
        // The end of a full last block.
        index = s.m_blocks.size() - 1;
        off = s.m_blockSize;
    }
    Enter(s.m_blocks[index], index, off);
    return inside;
}
