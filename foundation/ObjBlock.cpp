#include "foundation/ObjBlock.h"

#include <cstdint>

#include "foundation/HeapGrow.h"
#include "foundation/KeptMemory.h"

namespace {

std::atomic<long long> s_live{0};

void ReleaseKept(void* mem, size_t bytes) {
    HeapFree(mem, int(bytes));
}

// The memory of kept blocks the thread holds for its next MakeKept, found
// by its size (the blocks of one maker come in a few sizes).
using KeptBlocks = KeptMemory<64, size_t(8) << 20, &ReleaseKept>;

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
    void* mem = keep ? KeptBlocks::Take(size_t(bytes)) : nullptr;
    if (!mem)
        mem = HeapResizeItems<unsigned char>(nullptr, 0, bytes);
    s_live.fetch_add(1, std::memory_order_relaxed);
    return ::new (mem) ObjBlock(stride, n, size_t(bytes), keep);
}

void ObjBlock::Free() {
    const size_t bytes = m_bytes;
    const bool keep = m_keep;
    this->~ObjBlock();
    if (!keep || !KeptBlocks::Put(this, bytes))
        HeapFree(this, int(bytes));
    s_live.fetch_sub(1, std::memory_order_relaxed);
}

long long ObjBlock::LiveCount() {
    return s_live.load(std::memory_order_relaxed);
}
