#include "foundation/MemBlock.h"

#include <algorithm>
#include <memory>

MemBlock::Block* MemBlock::Block::Alloc(uint64_t size)
{
    std::unique_ptr<Block> b(new Block);
    b->data = new unsigned char[size];
    return b.release();
}

MemBlock::Block* MemBlock::Block::AllocNextBlock(uint64_t size)
{
    next = Alloc(size);
    return next;
}

MemBlock::MemBlock(uint64_t blockSize)
    : m_blockSize(blockSize ? blockSize : kDefaultBlockSize)
{
}

MemBlock::MemBlock(const void* bytes, uint64_t len)
    : m_blockSize(kDefaultBlockSize)
{
    m_blocks.reserve(len ? (len + m_blockSize - 1) / m_blockSize : 1);
    MemBlockW(*this).WriteNextRaw(bytes, len);
}

MemBlock::~MemBlock()
{
    Block* b = m_blocks.empty() ? nullptr : m_blocks.front();
    while (b) {
        Block* next = b->next;
        delete b;
        b = next;
    }
}

bool MemBlock::SetBlockSize(uint64_t size)
{
    if (!m_blocks.empty() || size == 0)
        return false;
    m_blockSize = size;
    return true;
}

MemBlock::Block* MemBlock::AppendBlock()
{
    // Make room in the index first, so that a failure leaves the chain as it was.
    if (m_blocks.size() == m_blocks.capacity())
        m_blocks.reserve(m_blocks.empty() ? 8 : 2 * m_blocks.size());
    Block* b = m_last ? m_last->AllocNextBlock(m_blockSize) : Block::Alloc(m_blockSize);
    m_blocks.push_back(b);
    m_last = b;
    m_fill = 0;
    return b;
}

bool MemBlockW::WriteSlow(const unsigned char* bytes, uint64_t n)
{
    MemBlock& s = m_stream;
    if (!s.m_last)
        s.AppendBlock();
    while (n) {
        const uint64_t room = s.m_blockSize - s.m_fill;
        if (room == 0) {
            s.AppendBlock();
            continue;
        }
        const uint64_t k = std::min(room, n);
        std::memcpy(s.m_last->data + s.m_fill, bytes, k);
        s.m_fill += k;
        bytes += k;
        n -= k;
    }
    return true;
}

bool MemBlockW::OverwriteRaw(uint64_t pos, const void* bytes, uint64_t n)
{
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

bool MemBlockR::ReadSlow(unsigned char* dst, uint64_t n)
{
    const MemBlock& s = m_stream;
    if (!m_cur) {
        if (s.m_blocks.empty())
            return false;
        m_cur = s.m_blocks.front();
        m_index = 0;
        m_pos = 0;
    }
    while (n) {
        const uint64_t end = m_cur == s.m_last ? s.m_fill : s.m_blockSize;
        const uint64_t k = std::min(end - m_pos, n);
        if (k) {
            std::memcpy(dst, m_cur->data + m_pos, k);
            m_pos += k;
            dst += k;
            n -= k;
        }
        if (n) {
            if (!m_cur->next)
                return false;
            m_cur = m_cur->next;
            ++m_index;
            m_pos = 0;
        }
    }
    return true;
}

bool MemBlockR::SetPos(uint64_t pos)
{
    const MemBlock& s = m_stream;
    if (s.m_blocks.empty()) {
        m_cur = nullptr;
        m_index = 0;
        m_pos = 0;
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
    m_cur = s.m_blocks[index];
    m_index = index;
    m_pos = off;
    return inside;
}
