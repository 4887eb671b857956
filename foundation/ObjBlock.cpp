#include "foundation/ObjBlock.h"

#include <cstdint>

#include "foundation/HeapGrow.h"

namespace {

std::atomic<long long> s_live{0};

}  // namespace

const size_t ObjBlock::kHead = ObjBlock::Round(sizeof(ObjBlock));

ObjBlock* ObjBlock::Make(size_t size, int n) {
    if (n < 1)
        n = 1;
    const size_t stride = Round(size ? size : 1);
    if (size_t(n) > (SIZE_MAX - kHead) / stride)
        throw std::bad_alloc();
    // One block of header and slots from the one allocator; a count the heap
    // cannot hold is refused there.
    const long long bytes = (long long)(kHead + stride * size_t(n));
    void* mem = HeapResizeItems<unsigned char>(nullptr, 0, bytes);
    s_live.fetch_add(1, std::memory_order_relaxed);
    return ::new (mem) ObjBlock(stride, n, size_t(bytes));
}

void ObjBlock::Free() {
    const int bytes = int(m_bytes);
    this->~ObjBlock();
    HeapFree(this, bytes);
    s_live.fetch_sub(1, std::memory_order_relaxed);
}

long long ObjBlock::LiveCount() {
    return s_live.load(std::memory_order_relaxed);
}
