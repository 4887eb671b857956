#pragma once
// Byte streams kept as a chain of equal-sized blocks, with an appending raw
// writer, a reader of raw values, and the raw array form (int32 count, then
// the items' bytes). Values are stored as their in-memory bytes.

#include <cstdint>
#include <cstring>
#include <vector>

class MemBlockW;
class MemBlockR;

class MemBlock {
public:
    static constexpr uint64_t kDefaultBlockSize = 1024;
    // Slabs of a long stream grow to this size, aligned to it, so that the
    // system can back them with large pages: a long write then faults in one
    // page per slab instead of hundreds.
    static constexpr uint64_t kLargeSlab = uint64_t(2) << 20;

    // One link of the chain. The buffer has exactly the stream's block size
    // and is not cleared; only the stream frees a block. A long stream takes
    // its blocks in runs from one heap allocation (a slab), which its first
    // block holds.
    struct Block {
        unsigned char* data = nullptr;
        Block* next = nullptr;

    private:
        friend class MemBlock;
        Block() = default;
        Block(const Block&) = delete;
        Block& operator=(const Block&) = delete;
        // The slab's allocation starts here: 1 a plain one, 2 one aligned to
        // kLargeSlab.
        uint8_t head = 0;
    };

    explicit MemBlock(uint64_t blockSize = kDefaultBlockSize);
    // A stream of 1024-byte blocks holding exactly these bytes; it always has
    // at least one block, even for len 0.
    MemBlock(const void* bytes, uint64_t len);
    virtual ~MemBlock();

    MemBlock(const MemBlock&) = delete;
    MemBlock& operator=(const MemBlock&) = delete;

    uint64_t GetSize() const {
        return m_blocks.empty() ? 0 : (m_blocks.size() - 1) * m_blockSize + GetFill();
    }
    // Only while the stream has no block; a size of 0 is refused.
    bool SetBlockSize(uint64_t size);
    uint64_t GetBlockSize() const { return m_blockSize; }

    // Read-only walk over the chain: every block but the last is full, the
    // last holds GetFill() bytes.
    const Block* GetFirstBlock() const { return m_blocks.empty() ? nullptr : m_blocks.front(); }
    uint64_t GetBlockCount() const { return m_blocks.size(); }
    uint64_t GetFill() const { return m_last ? uint64_t(m_wptr - m_last->data) : 0; }

private:
    friend class MemBlockW;
    friend class MemBlockR;

    Block* AppendBlock();
    // Frees the blocks from index first on (their slabs with the blocks that
    // start them) and drops them from the chain; the write position is the
    // caller's to set.
    void FreeBlocksFrom(size_t first);
    // Bytes from one block header to the next within a slab.
    uint64_t Stride() const;

    uint64_t m_blockSize;
    // Memory of the current slab not handed out yet: room for m_slabLeft
    // more blocks from m_slabNext on.
    unsigned char* m_slabNext = nullptr;
    uint64_t m_slabLeft = 0;
    Block* m_last = nullptr;
    // Next byte to write and the end of the last block; the last block's fill
    // is m_wptr - m_last->data. Null while there is no block.
    unsigned char* m_wptr = nullptr;
    unsigned char* m_wend = nullptr;
    // Every block in chain order: the length, absolute seeks and overwrites
    // need no walk of the chain.
    std::vector<Block*> m_blocks;
};

// Appends raw bytes at the end of its stream. Owns nothing; must not outlive
// the stream.
class MemBlockW {
public:
    explicit MemBlockW(MemBlock& stream) : m_stream(stream) {}

    // Appends n bytes; the first write allocates the first block even for
    // n 0. Always true (allocation failure passes on as the heap reports it).
    bool WriteNextRaw(const void* bytes, uint64_t n) {
        // 1 <= n <= room; an empty write may still have to make the first block.
        MemBlock& s = m_stream;
        if (n - 1 < uint64_t(s.m_wend - s.m_wptr)) {
            std::memcpy(s.m_wptr, bytes, n);
            s.m_wptr += n;
            return true;
        }
        return WriteSlow(static_cast<const unsigned char*>(bytes), n);
    }

    // Appends one record of N bytes that pack(unsigned char*) writes: straight
    // into the block when it has room (one bounds check per record, and no
    // copy through a buffer), else through a buffer across the blocks. The
    // stored bytes are those of WriteNextRaw of the packed buffer.
    template <uint64_t N, class Pack>
    bool WriteRecord(Pack&& pack) {
        static_assert(N > 0);
        MemBlock& s = m_stream;
        if (N <= uint64_t(s.m_wend - s.m_wptr)) {
            pack(s.m_wptr);
            s.m_wptr += N;
            return true;
        }
        unsigned char b[N];
        pack(b);
        return WriteSlow(b, N);
    }

    // Appends count records of N bytes, record i packed by pack(i, out): the
    // records that fit the current block in one run with the write position
    // held aside, a record across two blocks through a buffer. The stored
    // bytes are those of count WriteRecord calls.
    template <uint64_t N, class Pack>
    bool WriteRecords(uint64_t count, Pack&& pack) {
        static_assert(N > 0);
        MemBlock& s = m_stream;
        uint64_t i = 0;
        while (i < count) {
            const uint64_t room = uint64_t(s.m_wend - s.m_wptr) / N;
            const uint64_t end = count - i < room ? count : i + room;
            unsigned char* o = s.m_wptr;
            for (; i < end; ++i, o += N)
                pack(i, o);
            s.m_wptr = o;
            if (i == count)
                break;
            unsigned char b[N];
            pack(i, b);
            if (!WriteSlow(b, N))
                return false;
            ++i;
        }
        return true;
    }

    // Appends n bytes left as they are, for OverwriteRaw to fill: a writer
    // of parts whose sizes it learns first. All or nothing: when a block
    // cannot be had, the stream stays as it was and the heap's error passes
    // on. Nothing for n 0.
    void Extend(uint64_t n);

    // Packs count records of N bytes, record i by pack(i, out), over bytes
    // already in the stream from pos on (Extend's): straight into the
    // blocks, a record across two blocks through a buffer. False, and
    // nothing written, when they do not all lie inside the stream. Threads
    // may fill parts that do not overlap at once.
    template <uint64_t N, class Pack>
    bool OverwriteRecords(uint64_t pos, uint64_t count, Pack&& pack) {
        static_assert(N > 0);
        const MemBlock& s = m_stream;
        const uint64_t size = s.GetSize();
        if (pos > size || count > (size - pos) / N)
            return false;
        const uint64_t bs = s.m_blockSize;
        uint64_t index = pos / bs, off = pos % bs;
        for (uint64_t i = 0; i < count;) {
            const uint64_t room = (bs - off) / N;
            const uint64_t end = count - i < room ? count : i + room;
            unsigned char* o = s.m_blocks[index]->data + off;
            for (; i < end; ++i, o += N)
                pack(i, o);
            off = uint64_t(o - s.m_blocks[index]->data);
            if (i == count)
                break;
            if (off < bs) {
                // Across the block's end.
                unsigned char b[N];
                pack(i, b);
                OverwriteRaw(index * bs + off, b, N);
                ++i;
                off += N;
            }
            index += off / bs;
            off %= bs;
        }
        return true;
    }

    // Absolute position of the next byte written: the stream's length.
    uint64_t GetPos() const { return m_stream.GetSize(); }

    // Overwrites n bytes already written at absolute position pos (they may
    // straddle blocks). False, and nothing written, when they do not all lie
    // inside the stream.
    bool OverwriteRaw(uint64_t pos, const void* bytes, uint64_t n);

    MemBlock& GetStream() const { return m_stream; }

private:
    bool WriteSlow(const unsigned char* bytes, uint64_t n);

    MemBlock& m_stream;
};

// Reads raw values from the front of its stream; fails at the end of the
// data. Owns nothing; must not outlive the stream.
class MemBlockR {
public:
    explicit MemBlockR(const MemBlock& stream) : m_stream(stream) {}

    // Reads the next n bytes. False when fewer are left: the bytes that were
    // left are copied, and the reader stands at the end of the data.
    bool ReadNextRaw(void* dst, uint64_t n) {
        // 1 <= n <= readable bytes of the current block; an empty read of a
        // stream without blocks fails, so n 0 takes the slow path.
        if (n - 1 < uint64_t(m_rend - m_rptr)) {
            std::memcpy(dst, m_rptr, n);
            m_rptr += n;
            return true;
        }
        return ReadSlow(static_cast<unsigned char*>(dst), n);
    }

    template <class T>
    bool ReadNext(T& value) {
        return ReadNextRaw(static_cast<void*>(&value), sizeof(T));
    }

    // The next n bytes where they lie, when all of them lie in the block
    // being read (the reader moves past them): a record decoded in place
    // needs one bounds check and no copy. Null, the reader unmoved, when
    // they do not (n 0 included); the caller then reads through ReadNextRaw.
    const unsigned char* ReadInPlace(uint64_t n) {
        if (n - 1 < uint64_t(m_rend - m_rptr)) {
            const unsigned char* p = m_rptr;
            m_rptr += n;
            return p;
        }
        return nullptr;
    }
    // The same bytes without moving past them, for a record whose leading
    // word says how it is read (ReadInPlace of them then cannot fail).
    const unsigned char* PeekInPlace(uint64_t n) const {
        return n - 1 < uint64_t(m_rend - m_rptr) ? m_rptr : nullptr;
    }
    // Bytes ReadInPlace can hand out now: the rest of the block being read,
    // as last looked at (0 before the first read).
    uint64_t InPlaceRest() const { return uint64_t(m_rend - m_rptr); }

    // Absolute position of the next unread byte.
    uint64_t GetPos() const {
        return m_cur ? m_index * m_stream.m_blockSize + uint64_t(m_rptr - m_cur->data) : 0;
    }

    // Bytes of the stream not read yet.
    uint64_t GetRestSize() const { return m_stream.GetSize() - GetPos(); }
    // Whether count records of Size bytes each are left to read, by division
    // so that no product can wrap. The block being read answers most counts
    // (a small one it holds needs no look at the stream's length).
    template <uint64_t Size>
    bool HasRecords(uint64_t count) const {
        static_assert(Size > 0);
        return count <= InPlaceRest() / Size || count <= GetRestSize() / Size;
    }

    // Moves to an absolute position. A position past the end leaves the
    // reader at the end of the data and answers false.
    bool SetPos(uint64_t pos);

    // Moves n bytes forward; past the end it stops at the end and answers
    // false. Unlike SetPos(GetPos() + n), a stored n near 2^64 cannot wrap
    // the position around to an earlier byte.
    bool Skip(uint64_t n) {
        const uint64_t rest = GetRestSize();
        const bool inside = n <= rest;
        SetPos(GetPos() + (inside ? n : rest));
        return inside;
    }

private:
    bool ReadSlow(unsigned char* dst, uint64_t n);
    void Enter(const MemBlock::Block* b, uint64_t index, uint64_t offset);
    const unsigned char* ReadableEnd() const;

    const MemBlock& m_stream;
    const MemBlock::Block* m_cur = nullptr;  // null until the first read
    uint64_t m_index = 0;                    // m_cur's place in the chain
    const unsigned char* m_rptr = nullptr;   // next unread byte in m_cur
    // Readable end of m_cur when last looked at; the last block's fill only
    // grows, so a stale end is merely cautious.
    const unsigned char* m_rend = nullptr;
};

// Raw array form: the count as int32, then every item's raw bytes in array
// order. The array type provides Count() and indexed, contiguous items.
template <class A>
bool ArrayExport(const A& array, MemBlockW& w) {
    const int32_t count = static_cast<int32_t>(array.Count());
    w.WriteNextRaw(&count, sizeof(count));
    if (count > 0)
        w.WriteNextRaw(static_cast<const void*>(&array[0]), static_cast<uint64_t>(count) * sizeof(array[0]));
    return true;
}

// Replaces the array's items by those of a raw array form. data is the
// array's storage pointer, read after sizing since sizing may move it. The
// array is reset first and stays empty when the count is unreadable, negative
// or needs more bytes than the stream has left.
template <class A, class T>
bool ArrayImport(A& array, T*& data, MemBlockR& r) {
    array.Reset();
    int32_t count = 0;
    if (!r.ReadNext(count))
        return false;
    if (count < 0)
        return false;
    const uint64_t bytes = static_cast<uint64_t>(count) * sizeof(T);
    if (bytes > r.GetRestSize())
        return false;
    array.ReAlloc(count);
    if (count == 0)
        return true;
    return r.ReadNextRaw(static_cast<void*>(data), bytes);
}
