#pragma once
// Blocks of objects of one kind made together. A reader that makes objects
// by the hundred thousand (the segments of a model block) takes their memory
// in blocks, one heap call for many objects, instead of one call each.
//
// Each object keeps its block in an ObjBlockLink member; the class declares
// a destroying delete that calls ObjBlockDelete, which destroys the object
// and gives its room back to the block, or to the heap for an object made
// by a plain new (empty link). A block goes back to the heap with its last
// object, from whatever thread that object is deleted on, so objects keep
// moving between containers and models as before.

#include <atomic>
#include <cstddef>
#include <new>
#include <utility>

class ObjBlock {
public:
    // A block with room for n objects of size bytes each, held by its maker
    // until Done. Throws std::bad_alloc as the heap does.
    static ObjBlock* Make(size_t size, int n);
    // The same for a kernel that makes and drops its objects call after
    // call: the memory comes from the blocks the calling thread kept, and
    // when the last object goes its memory is kept by the thread that
    // deletes it (a few megabytes at most, the rest back to the heap), so
    // the heap is not trimmed and grown again every call.
    static ObjBlock* MakeKept(size_t size, int n);

    // Room for the next object (counted as alive); null when the block is full.
    // Every slot was counted when the block was made: taking one is no
    // atomic step.
    void* Take() {
        if (m_used == m_cap)
            return nullptr;
        return Slot(m_used++);
    }
    // The maker takes nothing more: the slots never taken and the maker's
    // hold leave the count, and the block goes with its last object.
    void Done() {
        const int untaken = m_cap - m_used + 1;
        if (m_refs.fetch_sub(untaken, std::memory_order_acq_rel) == untaken)
            Free();
    }
    // One object of the block (or the maker's hold) is gone.
    void Release() {
        if (m_refs.fetch_sub(1, std::memory_order_acq_rel) == 1)
            Free();
    }
    int Capacity() const { return m_cap; }
    // Whether a slot holds an object of size bytes.
    bool Fits(size_t size) const { return size <= m_stride; }
    int Used() const { return m_used; }

    // Blocks alive in the process (tests watch that every block goes).
    static long long LiveCount();

private:
    ObjBlock(size_t stride, int cap, size_t bytes, bool keep)
        : m_refs(cap + 1), m_keep(keep), m_stride(stride), m_bytes(bytes), m_cap(cap) {}
    ~ObjBlock() = default;
    static ObjBlock* MakeIn(size_t size, int n, bool keep);
    void* Slot(int i) { return reinterpret_cast<unsigned char*>(this) + kHead + size_t(i) * m_stride; }
    void Free();

    static constexpr size_t kAlign = alignof(std::max_align_t);
    static size_t Round(size_t n) { return (n + kAlign - 1) / kAlign * kAlign; }
    static const size_t kHead;

    std::atomic<int> m_refs;  // objects alive, + the slots not taken and 1 while the maker holds the block
    bool m_keep;              // made by MakeKept: the memory goes to a thread's kept blocks
    size_t m_stride;
    size_t m_bytes;
    int m_used = 0;
    int m_cap;
};

// The member naming an object's block. A copy is an object of its own, made
// elsewhere: copying or assigning never passes the block on.
struct ObjBlockLink {
    ObjBlock* block = nullptr;

    ObjBlockLink() = default;
    ObjBlockLink(const ObjBlockLink&) {}
    ObjBlockLink& operator=(const ObjBlockLink&) { return *this; }
};

// The body of a class's destroying delete: the whole object is destroyed
// (through the virtual destructor) and its room given back.
template <class B>
void ObjBlockDelete(B* p) {
    // Whether a delete of null reaches a destroying delete is left to the
    // compiler.
    if (!p)
        return;
    ObjBlock* b = p->blockLink.block;
    void* whole = dynamic_cast<void*>(p);
    p->~B();
    if (b)
        b->Release();
    else
        ::operator delete(whole);
}

// The blocks one reader fills, a block per kind (0 to Kinds - 1): each new
// block holds twice as many objects as the last of its kind, up to kMaxPer,
// and never more than the caller says are still to come (its limit, or the
// reader's count in bound, for makers that cannot know).
template <int Kinds>
class ObjBlockMaker {
public:
    static constexpr int kFirst = 16;
    static constexpr int kMaxPer = 256;

    long long bound = kMaxPer;  // objects still to come, as the reader last counted
    bool keep = false;          // blocks by ObjBlock::MakeKept

    ObjBlockMaker() {
        for (int& n : m_next)
            n = kFirst;
    }
    ObjBlockMaker(const ObjBlockMaker&) = delete;
    ObjBlockMaker& operator=(const ObjBlockMaker&) = delete;
    ~ObjBlockMaker() {
        for (ObjBlock* b : m_cur)
            if (b)
                b->Done();
    }

    // A new K(args...) in the block of kind; at most limit objects of any
    // kind, this one included, are still to come in the read (a new block
    // has room for no more; at least this one is made).
    template <class K, class... A>
    K* Make(int kind, long long limit, A&&... args) {
        return MakeWith<K>(kind, limit, [&](void* at) { return ::new (at) K(std::forward<A>(args)...); });
    }
    // A default-initialised K (new K, not new K()): no zero-fill before the
    // constructor, for kinds whose every member has an initialiser or is set
    // by the constructor (the rest would hold what the slot held).
    template <class K>
    K* MakeDefault(int kind, long long limit) {
        return MakeWith<K>(kind, limit, [](void* at) { return ::new (at) K; });
    }

private:
    template <class K, class F>
    K* MakeWith(int kind, long long limit, F&& construct) {
        // A kind's block takes only objects its slots hold.
        void* at = m_cur[kind] && m_cur[kind]->Fits(sizeof(K)) ? m_cur[kind]->Take() : nullptr;
        if (!at) {
            int n = m_next[kind];
            if (limit < n)
                n = limit < 1 ? 1 : int(limit);
            ObjBlock* fresh = keep ? ObjBlock::MakeKept(sizeof(K), n) : ObjBlock::Make(sizeof(K), n);
            if (m_cur[kind])
                m_cur[kind]->Done();
            m_cur[kind] = fresh;
            m_next[kind] = m_next[kind] < kMaxPer / 2 ? 2 * m_next[kind] : kMaxPer;
            at = fresh->Take();
        }
        ObjBlock* b = m_cur[kind];
        K* k;
        try {
            k = construct(at);
        } catch (...) {
            b->Release();
            throw;
        }
        k->blockLink.block = b;
        return k;
    }

    ObjBlock* m_cur[Kinds] = {};
    int m_next[Kinds];
};

// The makers of the calling thread while a reader runs: slot (a thread's
// pointer to them) names this scope's makers, and the ones before come back
// at its end.
template <class Maker>
class ObjBlockScope {
public:
// The slot holds this scope's makers only while the scope lives (the
// destructor puts the previous ones back), which g++'s dangling-pointer
// check cannot see.
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ >= 12
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdangling-pointer"
#endif
    explicit ObjBlockScope(Maker*& slot) : m_slot(slot), m_prev(slot) {
        slot = &m_makers;
    }
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ >= 12
#pragma GCC diagnostic pop
#endif
    ObjBlockScope(const ObjBlockScope&) = delete;
    ObjBlockScope& operator=(const ObjBlockScope&) = delete;
    ~ObjBlockScope() {
        m_slot = m_prev;
    }
    Maker& Makers() {
        return m_makers;
    }

private:
    Maker m_makers;
    Maker*& m_slot;
    Maker* m_prev;
};

// A new K(args...) for a reader: in slot kind of the thread's makers when a
// read set them (counting what may still come in their bound), else a plain
// new.
template <class K, class Maker, class... A>
K* ObjBlockNew(Maker* makers, int kind, A&&... args) {
    if (!makers)
        return new K(std::forward<A>(args)...);
    return makers->template Make<K>(kind, makers->bound, std::forward<A>(args)...);
}
