#include "foundation/ObjBlock.h"

#include <cstdint>

#include "foundation/HeapGrow.h"

namespace {

std::atomic<long long> s_live{0};

// Set once the thread's kept blocks are gone (its end): later frees go to
// the heap.
thread_local bool t_keptGone = false;

// The memory of kept blocks the thread holds for its next MakeKept, found
// by its size (the blocks of one maker come in a few sizes).
class KeptBlocks {
public:
    static constexpr int kMaxBlocks = 64;
    static constexpr size_t kMaxBytes = size_t(8) << 20;

    KeptBlocks() = default;
    KeptBlocks(const KeptBlocks&) = delete;
    KeptBlocks& operator=(const KeptBlocks&) = delete;
    ~KeptBlocks() {
        t_keptGone = true;
        for (int i = 0; i < m_count; ++i)
            HeapFree(m_mem[i], int(m_bytes[i]));
    }

    // Kept memory of exactly bytes, or null.
    void* Take(size_t bytes) {
        for (int i = m_count - 1; i >= 0; --i)
            if (m_bytes[i] == bytes) {
                void* mem = m_mem[i];
                --m_count;
                m_mem[i] = m_mem[m_count];
                m_bytes[i] = m_bytes[m_count];
                m_total -= bytes;
                return mem;
            }
        return nullptr;
    }
    // False when full: the caller gives the memory back to the heap.
    bool Put(void* mem, size_t bytes) {
        if (m_count == kMaxBlocks || bytes > kMaxBytes - m_total)
            return false;
        m_mem[m_count] = mem;
        m_bytes[m_count] = bytes;
        ++m_count;
        m_total += bytes;
        return true;
    }

private:
    void* m_mem[kMaxBlocks] = {};
    size_t m_bytes[kMaxBlocks] = {};
    int m_count = 0;
    size_t m_total = 0;
};

// A null-answering stand-in once the thread's own are gone.
class KeptBlocksRef {
public:
    void* Take(size_t bytes) { return t_keptGone ? nullptr : Blocks().Take(bytes); }
    bool Put(void* mem, size_t bytes) { return !t_keptGone && Blocks().Put(mem, bytes); }

private:
    static KeptBlocks& Blocks() {
        thread_local KeptBlocks s_blocks;
        return s_blocks;
    }
};

KeptBlocksRef ThreadKept() {
    return KeptBlocksRef();
}

}  // namespace

const size_t ObjBlock::kHead = ObjBlock::Round(sizeof(ObjBlock));

ObjBlock* ObjBlock::Make(size_t size, int n) {
    return MakeIn(size, n, false);
}

ObjBlock* ObjBlock::MakeKept(size_t size, int n) {
    return MakeIn(size, n, true);
}

ObjBlock* ObjBlock::MakeIn(size_t size, int n, bool keep) {
    if (n < 1)
        n = 1;
    const size_t stride = Round(size ? size : 1);
    if (size_t(n) > (SIZE_MAX - kHead) / stride)
        throw std::bad_alloc();
    // One block of header and slots from the one allocator; a count the heap
    // cannot hold is refused there.
    const long long bytes = (long long)(kHead + stride * size_t(n));
    void* mem = keep ? ThreadKept().Take(size_t(bytes)) : nullptr;
    if (!mem)
        mem = HeapResizeItems<unsigned char>(nullptr, 0, bytes);
    s_live.fetch_add(1, std::memory_order_relaxed);
    return ::new (mem) ObjBlock(stride, n, size_t(bytes), keep);
}

void ObjBlock::Free() {
    const size_t bytes = m_bytes;
    const bool keep = m_keep;
    this->~ObjBlock();
    if (!keep || !ThreadKept().Put(this, bytes))
        HeapFree(this, int(bytes));
    s_live.fetch_sub(1, std::memory_order_relaxed);
}

long long ObjBlock::LiveCount() {
    return s_live.load(std::memory_order_relaxed);
}
