#include "foundation/MemBlock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <numeric>
#include <memory>
#include <thread>
#include <vector>

#include "foundation/MemBlockKept.h"

namespace MemBlockTest {

namespace {

std::vector<unsigned char> Bytes(const MemBlock& s) {
    std::vector<unsigned char> out(s.GetSize());
    MemBlockR r(s);
    EXPECT_TRUE(r.ReadNextRaw(out.data(), out.size()));
    EXPECT_EQ(r.GetRestSize(), 0u);
    return out;
}

std::vector<unsigned char> Pattern(size_t n) {
    std::vector<unsigned char> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = static_cast<unsigned char>(i * 7 + 3);
    return v;
}

// Minimal value array with the interface the raw array form expects.
template <class T>
struct TestArray {
    T* data = nullptr;
    int count = 0;
    int capacity = 0;
    int resets = 0;
    ~TestArray() { std::free(data); }
    int Count() const { return count; }
    T& operator[](int i) { return data[i]; }
    const T& operator[](int i) const { return data[i]; }
    void Reset() {
        count = 0;
        ++resets;
    }
    void ReAlloc(int n) {
        if (capacity < n) {
            data = static_cast<T*>(std::realloc(data, sizeof(T) * n));
            capacity = n;
        }
        count = n;
    }
    void Add(const T& v) {
        ReAlloc(count + 1);
        data[count - 1] = v;
    }
    bool Import(MemBlockR& r) { return ArrayImport(*this, data, r); }
};

struct Rec  // 24 bytes: 3 bytes of padding after c, 4 after b
{
    int32_t a;
    char c;
    int32_t b;
    double d;
};

// Five marked bytes overwritten at at (in want too), then the seven around
// them read back through a seek.
void OverwriteAndReadAround(const MemBlock& s, MemBlockW& w, std::vector<unsigned char>& want, uint64_t at) {
    const unsigned char mark[5] = {1, 2, 3, 4, 5};
    ASSERT_TRUE(w.OverwriteRaw(at, mark, 5));
    std::memcpy(want.data() + at, mark, 5);
    MemBlockR r(s);
    ASSERT_TRUE(r.SetPos(at - 1));
    unsigned char back[7];
    ASSERT_TRUE(r.ReadNextRaw(back, 7));
    EXPECT_EQ(std::memcmp(back, want.data() + at - 1, 7), 0);
}

}  // namespace

TEST(MemBlock, NewStreamIsEmptyAndEveryReadFails) {
    MemBlock s;
    EXPECT_EQ(s.GetSize(), 0u);
    EXPECT_EQ(s.GetBlockCount(), 0u);
    MemBlockR r(s);
    EXPECT_EQ(r.GetRestSize(), 0u);
    char c;
    EXPECT_FALSE(r.ReadNext(c));
    EXPECT_FALSE(r.ReadNextRaw(&c, 0));  // no block at all
    EXPECT_EQ(r.GetRestSize(), 0u);
}

TEST(MemBlock, ZeroByteWriteAllocatesFirstBlock) {
    MemBlock s;
    MemBlockW w(s);
    EXPECT_TRUE(w.WriteNextRaw(nullptr, 0));
    EXPECT_EQ(s.GetBlockCount(), 1u);
    EXPECT_EQ(s.GetSize(), 0u);
    MemBlockR r(s);
    char c;
    EXPECT_TRUE(r.ReadNextRaw(&c, 0));
    EXPECT_FALSE(r.ReadNext(c));
}

TEST(MemBlock, BlockBoundaryAddsBlockOnlyWhenAByteNeedsIt) {
    MemBlock s;
    MemBlockW w(s);
    const auto p = Pattern(1025);
    w.WriteNextRaw(p.data(), 1024);
    EXPECT_EQ(s.GetBlockCount(), 1u);
    EXPECT_EQ(s.GetFill(), 1024u);
    EXPECT_EQ(s.GetSize(), 1024u);
    w.WriteNextRaw(nullptr, 0);
    EXPECT_EQ(s.GetBlockCount(), 1u);
    w.WriteNextRaw(p.data() + 1024, 1);
    EXPECT_EQ(s.GetBlockCount(), 2u);
    EXPECT_EQ(s.GetFill(), 1u);
    EXPECT_EQ(Bytes(s), p);
}

TEST(MemBlock, ValuesRoundTripAcrossBlockBoundaries) {
    // Mixed widths at offsets that make values straddle block ends.
    MemBlock s;
    MemBlockW w(s);
    std::vector<unsigned char> pad(1022, 0xAB);
    w.WriteNextRaw(pad.data(), pad.size());
    const int32_t i32 = -123456789;  // bytes 1022..1025
    w.WriteNextRaw(&i32, 4);
    std::vector<double> ds;
    for (int k = 0; k < 400; ++k) {  // 3200 bytes over four more blocks
        const double d = k * 1.25 - 7.0;
        ds.push_back(d);
        w.WriteNextRaw(&d, 8);
    }
    const uint16_t u16 = 0xBEEF;
    const bool b = true;
    const uint64_t key = 0xDF95F7AA8D070204ull;
    w.WriteNextRaw(&u16, 2);
    w.WriteNextRaw(&b, 1);
    w.WriteNextRaw(&key, 8);
    EXPECT_EQ(s.GetSize(), 1022u + 4 + 3200 + 2 + 1 + 8);
    EXPECT_EQ(s.GetBlockCount(), 5u);

    MemBlockR r(s);
    std::vector<unsigned char> pin(1022);
    ASSERT_TRUE(r.ReadNextRaw(pin.data(), pin.size()));
    int32_t i32r = 0;
    ASSERT_TRUE(r.ReadNext(i32r));
    EXPECT_EQ(i32r, i32);
    EXPECT_EQ(r.GetPos(), 1026u);
    for (double d : ds) {
        double dr = 0;
        ASSERT_TRUE(r.ReadNext(dr));
        EXPECT_EQ(dr, d);
    }
    uint16_t u16r = 0;
    bool br = false;
    uint64_t keyr = 0;
    EXPECT_TRUE(r.ReadNext(u16r));
    EXPECT_TRUE(r.ReadNext(br));
    EXPECT_TRUE(r.ReadNext(keyr));
    EXPECT_EQ(u16r, u16);
    EXPECT_TRUE(br);
    EXPECT_EQ(keyr, key);
    EXPECT_EQ(r.GetRestSize(), 0u);
    EXPECT_FALSE(r.ReadNext(br));
}

TEST(MemBlock, ShortReadFailsAndLeavesReaderAtEnd) {
    MemBlock s;
    MemBlockW w(s);
    const auto p = Pattern(1026);
    w.WriteNextRaw(p.data(), p.size());
    MemBlockR r(s);
    std::vector<unsigned char> head(1024);
    ASSERT_TRUE(r.ReadNextRaw(head.data(), head.size()));
    EXPECT_EQ(r.GetRestSize(), 2u);
    uint32_t v = 0;
    EXPECT_FALSE(r.ReadNext(v));
    EXPECT_EQ(r.GetRestSize(), 0u);
    char c;
    EXPECT_FALSE(r.ReadNext(c));
}

TEST(MemBlock, ReadersAreIndependent) {
    const auto p = Pattern(3000);
    MemBlock s(p.data(), p.size());
    MemBlockR a(s), b(s);
    std::vector<unsigned char> x(2000);
    ASSERT_TRUE(a.ReadNextRaw(x.data(), x.size()));
    EXPECT_EQ(a.GetRestSize(), 1000u);
    EXPECT_EQ(b.GetRestSize(), 3000u);
    unsigned char c = 0;
    ASSERT_TRUE(b.ReadNext(c));
    EXPECT_EQ(c, p[0]);
}

TEST(MemBlock, ReaderSeesBytesAppendedAfterItReached) {
    // A reader that reached the end of a part-filled last block picks up what
    // is appended later, in that block and in new ones.
    MemBlock s;
    MemBlockW w(s);
    const auto p = Pattern(2100);
    w.WriteNextRaw(p.data(), 1000);
    MemBlockR r(s);
    std::vector<unsigned char> got(2100);
    ASSERT_TRUE(r.ReadNextRaw(got.data(), 1000));
    w.WriteNextRaw(p.data() + 1000, 1100);
    EXPECT_EQ(r.GetRestSize(), 1100u);
    ASSERT_TRUE(r.ReadNextRaw(got.data() + 1000, 20));
    ASSERT_TRUE(r.ReadNextRaw(got.data() + 1020, 1080));
    EXPECT_EQ(got, p);
}

TEST(MemBlock, BuiltFromBuffer) {
    struct Case {
        size_t len;
        uint64_t blocks;
        uint64_t fill;
    };
    for (const Case& c : {Case{0, 1, 0}, Case{1, 1, 1}, Case{1024, 1, 1024}, Case{1025, 2, 1},
                          Case{2048, 2, 1024}, Case{5000, 5, 904}}) {
        SCOPED_TRACE(c.len);
        const auto p = Pattern(c.len);
        MemBlock s(p.data(), p.size());
        EXPECT_EQ(s.GetBlockSize(), 1024u);
        EXPECT_EQ(s.GetBlockCount(), c.blocks);
        EXPECT_EQ(s.GetFill(), c.fill);
        EXPECT_EQ(s.GetSize(), c.len);
        EXPECT_EQ(Bytes(s), p);
    }
}

TEST(MemBlock, BlockSizeIsFixedOnceABlockExists) {
    MemBlock s;
    EXPECT_FALSE(s.SetBlockSize(0));
    EXPECT_TRUE(s.SetBlockSize(10));
    MemBlockW w(s);
    const auto p = Pattern(35);
    w.WriteNextRaw(p.data(), p.size());
    EXPECT_FALSE(s.SetBlockSize(1024));
    EXPECT_EQ(s.GetBlockSize(), 10u);
    EXPECT_EQ(s.GetBlockCount(), 4u);
    EXPECT_EQ(s.GetFill(), 5u);
    EXPECT_EQ(Bytes(s), p);

    // Walking the chain directly sees the same bytes.
    std::vector<unsigned char> walked;
    for (const MemBlock::Block* b = s.GetFirstBlock(); b; b = b->next) {
        const uint64_t n = b->next ? s.GetBlockSize() : s.GetFill();
        walked.insert(walked.end(), b->data, b->data + n);
    }
    EXPECT_EQ(walked, p);

    MemBlock zero(0);  // a zero block size would never place a byte
    EXPECT_EQ(zero.GetBlockSize(), 1024u);
}

TEST(MemBlock, BlockSizeNoHeapCanGiveIsRefusedNotWrapped) {
    // The header plus a block of nearly 2^64 bytes wrapped to a small
    // allocation that the write then overran.
    for (const uint64_t size : {UINT64_MAX, UINT64_MAX - 8, UINT64_MAX - 32}) {
        MemBlock s;
        ASSERT_TRUE(s.SetBlockSize(size));
        const unsigned char b = 7;
        EXPECT_THROW(MemBlockW(s).WriteNextRaw(&b, 1), std::bad_alloc);
        EXPECT_EQ(s.GetBlockCount(), 0u);
        EXPECT_EQ(s.GetSize(), 0u);
    }
}

TEST(MemBlock, WriterPositionAndOverwriteAcrossBlocks) {
    MemBlock s;
    MemBlockW w(s);
    EXPECT_EQ(w.GetPos(), 0u);
    const auto p = Pattern(1020);
    w.WriteNextRaw(p.data(), p.size());
    const uint64_t at = w.GetPos();
    EXPECT_EQ(at, 1020u);
    const uint64_t placeholder = 0;
    w.WriteNextRaw(&placeholder, 8);  // bytes 1020..1027: straddles
    const auto q = Pattern(2000);
    w.WriteNextRaw(q.data(), q.size());
    const uint64_t size = 0x1122334455667788ull;
    EXPECT_TRUE(w.OverwriteRaw(at, &size, 8));
    EXPECT_EQ(s.GetSize(), 1020u + 8 + 2000);

    MemBlockR r(s);
    ASSERT_TRUE(r.SetPos(at));
    uint64_t got = 0;
    ASSERT_TRUE(r.ReadNext(got));
    EXPECT_EQ(got, size);
    unsigned char next = 0;
    ASSERT_TRUE(r.ReadNext(next));
    EXPECT_EQ(next, q[0]);

    // Ranges reaching past the end are refused and change nothing.
    const auto before = Bytes(s);
    EXPECT_FALSE(w.OverwriteRaw(s.GetSize() - 4, &size, 8));
    EXPECT_FALSE(w.OverwriteRaw(s.GetSize() + 1, &size, 0));
    EXPECT_TRUE(w.OverwriteRaw(s.GetSize(), &size, 0));
    EXPECT_EQ(Bytes(s), before);
}

// Records packed in place give the bytes of WriteNextRaw of the same
// records, whether they fit the block, end at its end or cross into the
// next (block sizes 1, 7, 24 and the default), the first record included.
TEST(MemBlock, RecordsPackedInPlaceKeepTheRawBytes) {
    const std::vector<unsigned char> src = Pattern(2000);
    for (const uint64_t size : {uint64_t(1), uint64_t(7), uint64_t(24), MemBlock::kDefaultBlockSize}) {
        MemBlock raw(size), packed(size);
        MemBlockW wr(raw), wp(packed);
        size_t at = 0;
        for (int k = 0; at + 40 <= src.size(); ++k) {
            const unsigned char* from = src.data() + at;
            const auto pack = [from](uint64_t n) {
                return [from, n](unsigned char* o) { std::memcpy(o, from, n); };
            };
            bool ok = false;
            uint64_t n = 0;
            switch (k % 3) {
                case 0:
                    n = 20;
                    ok = wp.WriteRecord<20>(pack(20));
                    break;
                case 1:
                    n = 24;
                    ok = wp.WriteRecord<24>(pack(24));
                    break;
                default:
                    n = 40;
                    ok = wp.WriteRecord<40>(pack(40));
                    break;
            }
            ASSERT_TRUE(ok);
            ASSERT_TRUE(wr.WriteNextRaw(from, n));
            at += n;
        }
        EXPECT_EQ(packed.GetSize(), raw.GetSize()) << size;
        EXPECT_EQ(Bytes(packed), Bytes(raw)) << size;
    }
}

// Runs of records, appended or packed over grown bytes, keep the bytes of
// the records written one by one, from an empty stream or after odd
// prefixes, across every kind of block end; a run past the end is refused.
TEST(MemBlock, RecordRunsKeepTheBytesOfSingleRecords) {
    const std::vector<unsigned char> src = Pattern(4000);
    for (const uint64_t size :
         {uint64_t(1), uint64_t(7), uint64_t(24), uint64_t(100), MemBlock::kDefaultBlockSize}) {
        for (const size_t prefix : {size_t(0), size_t(1), size_t(13)}) {
            for (const uint64_t count : {uint64_t(0), uint64_t(1), uint64_t(5), uint64_t(150)}) {
                MemBlock one(size), run(size);
                MemBlockW wo(one), wr(run);
                wo.WriteNextRaw(src.data(), prefix);
                wr.WriteNextRaw(src.data(), prefix);
                const unsigned char* from = src.data() + prefix;
                for (uint64_t i = 0; i < count; ++i)
                    ASSERT_TRUE(
                        wo.WriteRecord<20>([&](unsigned char* o) { std::memcpy(o, from + 20 * i, 20); }));
                ASSERT_TRUE(wr.WriteRecords<20>(
                    count, [&](uint64_t i, unsigned char* o) { std::memcpy(o, from + 20 * i, 20); }));
                EXPECT_EQ(Bytes(run), Bytes(one)) << size << " " << prefix << " " << count;
                // The same run packed over bytes grown for it.
                MemBlock over(size);
                MemBlockW wv(over);
                wv.WriteNextRaw(src.data(), prefix);
                wv.Extend(20 * count);
                const auto pack = [&](uint64_t i, unsigned char* o) { std::memcpy(o, from + 20 * i, 20); };
                EXPECT_FALSE(wv.OverwriteRecords<20>(prefix + 1, count, pack) && count > 0);
                ASSERT_TRUE(wv.OverwriteRecords<20>(prefix, count, pack));
                EXPECT_EQ(Bytes(over), Bytes(one)) << size << " " << prefix << " " << count;
            }
        }
    }
}

// Bytes left by Extend and filled by OverwriteRaw read as the same bytes
// written in order, at any start and across blocks; an empty stream gets
// its first block only for bytes.
TEST(MemBlock, ExtendedBytesFilledInPlaceReadAsWritten) {
    const std::vector<unsigned char> src = Pattern(5000);
    for (const uint64_t size : {uint64_t(1), uint64_t(64), MemBlock::kDefaultBlockSize}) {
        for (const size_t prefix : {size_t(0), size_t(3), size_t(1024)}) {
            MemBlock plain(size), filled(size);
            MemBlockW(plain).WriteNextRaw(src.data(), src.size());
            MemBlockW w(filled);
            w.Extend(0);
            EXPECT_EQ(filled.GetBlockCount(), 0u);
            w.WriteNextRaw(src.data(), prefix);
            w.Extend(src.size() - prefix);
            ASSERT_EQ(filled.GetSize(), src.size());
            // Filled out of order, as the pool's pieces land.
            const size_t mid = prefix + (src.size() - prefix) / 2;
            ASSERT_TRUE(w.OverwriteRaw(mid, src.data() + mid, src.size() - mid));
            ASSERT_TRUE(w.OverwriteRaw(prefix, src.data() + prefix, mid - prefix));
            EXPECT_EQ(Bytes(filled), Bytes(plain)) << size << " " << prefix;
            // Writes go on after the extended bytes.
            w.WriteNextRaw(src.data(), 10);
            EXPECT_EQ(filled.GetSize(), src.size() + 10);
        }
    }
}

// A block no heap can give: Extend passes the heap's error on and leaves the
// stream as it was.
TEST(MemBlock, ExtendThatCannotHaveABlockLeavesTheStream) {
    MemBlock s(UINT64_MAX - 8);
    MemBlockW w(s);
    EXPECT_THROW(w.Extend(100), std::bad_alloc);
    EXPECT_EQ(s.GetSize(), 0u);
    EXPECT_EQ(s.GetBlockCount(), 0u);
}

TEST(MemBlock, ReaderSeeks) {
    const auto p = Pattern(2048);  // two full blocks
    MemBlock s(p.data(), p.size());
    MemBlockR r(s);
    for (uint64_t pos : {0ull, 1ull, 1023ull, 1024ull, 1025ull, 2047ull}) {
        SCOPED_TRACE(pos);
        ASSERT_TRUE(r.SetPos(pos));
        EXPECT_EQ(r.GetPos(), pos);
        EXPECT_EQ(r.GetRestSize(), 2048 - pos);
        unsigned char c = 0;
        ASSERT_TRUE(r.ReadNext(c));
        EXPECT_EQ(c, p[pos]);
    }
    // The end of a full last block.
    EXPECT_TRUE(r.SetPos(2048));
    EXPECT_EQ(r.GetRestSize(), 0u);
    unsigned char c;
    EXPECT_FALSE(r.ReadNext(c));
    // Past the end: the reader stands at the end, later reads fail.
    EXPECT_TRUE(r.SetPos(5));
    EXPECT_FALSE(r.SetPos(99999));
    EXPECT_EQ(r.GetPos(), 2048u);
    EXPECT_EQ(r.GetRestSize(), 0u);
    EXPECT_FALSE(r.ReadNext(c));
    // A seek back reads again.
    EXPECT_TRUE(r.SetPos(1024));
    uint32_t v = 0;
    ASSERT_TRUE(r.ReadNext(v));
    EXPECT_EQ(std::memcmp(&v, p.data() + 1024, 4), 0);

    // Skips: forward only, clamped at the end whatever the stored length.
    ASSERT_TRUE(r.SetPos(1000));
    EXPECT_TRUE(r.Skip(48));
    EXPECT_EQ(r.GetPos(), 1048u);
    EXPECT_FALSE(r.Skip(~0ull - 500));
    EXPECT_EQ(r.GetPos(), 2048u);
    EXPECT_TRUE(r.Skip(0));

    MemBlock empty;
    MemBlockR re(empty);
    EXPECT_TRUE(re.Skip(0));
    EXPECT_FALSE(re.Skip(1));
    EXPECT_TRUE(re.SetPos(0));
    EXPECT_FALSE(re.SetPos(1));
    EXPECT_EQ(re.GetRestSize(), 0u);
}

// The count check answers as the plain one, count * Size <= bytes left, at
// every place a reader can stand, for counts that would wrap a product too.
template <uint64_t Size>
void ExpectRecordsAsRest(const MemBlockR& r) {
    const uint64_t rest = r.GetRestSize();
    for (uint64_t c : {uint64_t(0), rest / Size, rest / Size + 1, rest / Size + 2, ~uint64_t(0) / Size + 1,
                       ~uint64_t(0)}) {
        SCOPED_TRACE(c);
        const bool plain = c <= rest / Size && c * Size <= rest;
        EXPECT_EQ(r.HasRecords<Size>(c), plain);
    }
}
void ExpectAllRecordsAsRest(const MemBlockR& r) {
    ExpectRecordsAsRest<1>(r);
    ExpectRecordsAsRest<4>(r);
    ExpectRecordsAsRest<12>(r);
    ExpectRecordsAsRest<56>(r);
}

TEST(MemBlock, RecordCountsLeftAnswerAsTheBytesLeft) {
    const auto p = Pattern(2148);  // two full blocks and a part
    MemBlock s(p.data(), p.size());
    MemBlockR r(s);
    ExpectAllRecordsAsRest(r);  // before the first read
    for (uint64_t pos : {0ull, 1ull, 1000ull, 1023ull, 1024ull, 2047ull, 2048ull, 2100ull, 2148ull}) {
        SCOPED_TRACE(pos);
        ASSERT_TRUE(r.SetPos(pos));
        ExpectAllRecordsAsRest(r);
        unsigned char c = 0;
        if (r.ReadNext(c))
            ExpectAllRecordsAsRest(r);
    }
    // Bytes appended after the reader looked at its block's end.
    MemBlock grown;
    MemBlockW w(grown);
    w.WriteNextRaw(p.data(), 10);
    MemBlockR g(grown);
    unsigned char c = 0;
    ASSERT_TRUE(g.ReadNext(c));
    w.WriteNextRaw(p.data(), 1500);
    ExpectAllRecordsAsRest(g);
    MemBlock empty;
    ExpectAllRecordsAsRest(MemBlockR(empty));
}

TEST(MemBlock, LongStreamLengthIsKept) {
    // Many small reads with the bytes left asked each time, as the string and
    // array readers do.
    MemBlock s;
    MemBlockW w(s);
    const int n = 200000;
    for (int i = 0; i < n; ++i)
        w.WriteNextRaw(&i, 4);
    EXPECT_EQ(s.GetSize(), 4u * n);
    MemBlockR r(s);
    for (int i = 0; i < n; ++i) {
        ASSERT_EQ(r.GetRestSize(), 4u * (n - i));
        int v = -1;
        ASSERT_TRUE(r.ReadNext(v));
        ASSERT_EQ(v, i);
    }
}

// Long streams take their blocks in runs from shared allocations: for odd
// and large block sizes every block still has its own bytes, the chain walk
// sees each block once, and overwrites and seeks reach every byte.
TEST(MemBlock, BlocksFromSharedAllocationsKeepTheirOwnBytes) {
    for (const uint64_t size : {uint64_t(1), uint64_t(7), uint64_t(1000), uint64_t(4096)}) {
        SCOPED_TRACE(size);
        MemBlock s(size);
        MemBlockW w(s);
        std::vector<unsigned char> want(size * 700 + 3);
        for (size_t i = 0; i < want.size(); ++i)
            want[i] = static_cast<unsigned char>(i * 131 + i / 251);
        for (size_t i = 0; i < want.size(); i += 97)
            w.WriteNextRaw(want.data() + i, std::min<size_t>(97, want.size() - i));
        ASSERT_EQ(s.GetSize(), want.size());
        uint64_t blocks = 0, bytes = 0;
        for (const MemBlock::Block* b = s.GetFirstBlock(); b; b = b->next, ++blocks) {
            const uint64_t fill = b->next ? size : s.GetFill();
            ASSERT_EQ(std::memcmp(b->data, want.data() + bytes, fill), 0) << blocks;
            bytes += fill;
        }
        EXPECT_EQ(blocks, s.GetBlockCount());
        EXPECT_EQ(bytes, want.size());
        OverwriteAndReadAround(s, w, want, size * 350 - 2);
    }
}

// A stream long enough for its slabs to become large ones (aligned for large
// pages): every byte reads back, overwrites and seeks reach bytes on both
// sides of a slab joint, and the stream frees each slab as it was made.
TEST(MemBlock, LongStreamsInLargeSlabsKeepEveryByte) {
    for (const uint64_t size : {MemBlock::kDefaultBlockSize, uint64_t(65536), uint64_t(300000)}) {
        SCOPED_TRACE(size);
        MemBlock s(size);
        MemBlockW w(s);
        std::vector<unsigned char> want(12 * (size_t(1) << 20) + 5);
        for (size_t i = 0; i < want.size(); ++i)
            want[i] = static_cast<unsigned char>(i * 131 + i / 251);
        for (size_t i = 0; i < want.size(); i += 4099)
            w.WriteNextRaw(want.data() + i, std::min<size_t>(4099, want.size() - i));
        ASSERT_EQ(s.GetSize(), want.size());
        // Joints between slabs are where a block's bytes do not follow the
        // last block's in memory.
        std::vector<uint64_t> joints;
        uint64_t blocks = 0, bytes = 0;
        const unsigned char* end = nullptr;
        for (const MemBlock::Block* b = s.GetFirstBlock(); b; b = b->next, ++blocks) {
            const uint64_t fill = b->next ? size : s.GetFill();
            ASSERT_EQ(std::memcmp(b->data, want.data() + bytes, fill), 0) << blocks;
            if (end && (b->data < end || b->data > end + 64))
                joints.push_back(bytes);
            end = b->data + size;
            bytes += fill;
        }
        EXPECT_EQ(blocks, s.GetBlockCount());
        EXPECT_EQ(bytes, want.size());
        ASSERT_FALSE(joints.empty());
        for (const uint64_t j : {joints.front(), joints.back()})
            OverwriteAndReadAround(s, w, want, j - 2);
        EXPECT_EQ(Bytes(s), want);
    }
}

// Streams of a chunk written n times, the chunk's bytes shifted by seed.
void WriteChunks(MemBlock& s, size_t n, unsigned seed) {
    std::vector<unsigned char> chunk(4099);
    MemBlockW w(s);
    for (size_t k = 0; k < n; ++k) {
        for (size_t i = 0; i < chunk.size(); ++i)
            chunk[i] = static_cast<unsigned char>(i * 131 + k + seed);
        w.WriteNextRaw(chunk.data(), chunk.size());
    }
}

// A long stream freed leaves its large slabs with the thread; the next long
// stream takes them and stores exactly its own bytes, none of the old ones.
TEST(MemBlock, FreedLargeSlabsServeTheNextStreamWithItsOwnBytes) {
    for (const uint64_t size : {MemBlock::kDefaultBlockSize, uint64_t(65536), uint64_t(300000)}) {
        SCOPED_TRACE(size);
        const size_t chunks = 3000;  // about 12 MB
        std::vector<unsigned char> want;
        {
            MemBlock fresh(size);
            WriteChunks(fresh, chunks, 1);
            want = Bytes(fresh);
        }
        const int kept = MemBlockKeptSlabCount();
        ASSERT_GT(kept, 0);
        {
            auto old = std::make_unique<MemBlock>(size);
            WriteChunks(*old, chunks, 7);
        }
        MemBlock again(size);
        WriteChunks(again, chunks, 1);
        EXPECT_LT(MemBlockKeptSlabCount(), kept);
        EXPECT_EQ(Bytes(again), want);
    }
}

// However many long streams a thread frees, it keeps at most the bound;
// another thread's slabs are its own and go back to the heap at its end
// (the leak checker sees any that do not).
TEST(MemBlock, KeptSlabsStayBoundedAndWithTheirThread) {
    {
        std::vector<std::unique_ptr<MemBlock>> streams;
        for (int i = 0; i < 3; ++i) {
            streams.push_back(std::make_unique<MemBlock>());
            WriteChunks(*streams.back(), 9000, unsigned(i));  // about 37 MB each
        }
    }
    EXPECT_LE(MemBlockKeptSlabCount(), kMemBlockKeptSlabs);
    EXPECT_LE(MemBlockKeptSlabBytes(), kMemBlockKeptBytes);
    EXPECT_GE(MemBlockKeptSlabBytes(), kMemBlockKeptBytes / 2);
    const uint64_t here = MemBlockKeptSlabBytes();
    int otherKept = 0;
    uint64_t otherStart = 1;
    std::thread t([&] {
        otherStart = MemBlockKeptSlabBytes();
        {
            MemBlock s;
            WriteChunks(s, 3000, 3);
        }
        otherKept = MemBlockKeptSlabCount();
    });
    t.join();
    EXPECT_EQ(otherStart, 0u);
    EXPECT_GT(otherKept, 0);
    EXPECT_EQ(MemBlockKeptSlabBytes(), here);
}

// Raw array form ------------------------------------------------------------

TEST(ArrayForm, ThreeDoublesFixture) {
    TestArray<double> a;
    a.Add(1.0);
    a.Add(-2.5);
    a.Add(0.125);
    MemBlock s;
    MemBlockW w(s);
    EXPECT_TRUE(ArrayExport(a, w));
    const std::vector<unsigned char> want = {
        0x03, 0x00, 0x00, 0x00,                          // count 3
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF0, 0x3F,  // 1.0
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x04, 0xC0,  // -2.5
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0, 0x3F,  // 0.125
    };
    EXPECT_EQ(Bytes(s), want);

    TestArray<double> b;
    MemBlockR r(s);
    ASSERT_TRUE(b.Import(r));
    ASSERT_EQ(b.count, 3);
    EXPECT_EQ(b[0], 1.0);
    EXPECT_EQ(b[1], -2.5);
    EXPECT_EQ(b[2], 0.125);
    EXPECT_EQ(r.GetRestSize(), 0u);
}

TEST(ArrayForm, EmptyArray) {
    TestArray<int> a;
    MemBlock s;
    MemBlockW w(s);
    EXPECT_TRUE(ArrayExport(a, w));
    EXPECT_EQ(Bytes(s), (std::vector<unsigned char>{0, 0, 0, 0}));
    TestArray<int> b;
    b.Add(5);
    MemBlockR r(s);
    EXPECT_TRUE(b.Import(r));
    EXPECT_EQ(b.count, 0);
    EXPECT_EQ(b.resets, 1);
}

TEST(ArrayForm, RecordsRoundTripWithPaddingAcrossBlocks) {
    static_assert(sizeof(Rec) == 24);
    TestArray<Rec> a;
    for (int i = 0; i < 300; ++i) {  // 7200 bytes: eight blocks
        Rec rec;
        std::memset(&rec, 0x5A + i, sizeof rec);  // padding has known bytes too
        rec.a = i;
        rec.c = static_cast<char>(i);
        rec.b = -i;
        rec.d = i * 0.5;
        a.Add(rec);
    }
    MemBlock s;
    MemBlockW w(s);
    const unsigned char lead = 1;  // shifts every record off block alignment
    w.WriteNextRaw(&lead, 1);
    ArrayExport(a, w);
    EXPECT_EQ(s.GetSize(), 1u + 4 + 300 * 24);

    MemBlockR r(s);
    unsigned char l = 0;
    ASSERT_TRUE(r.ReadNext(l));
    TestArray<Rec> b;
    ASSERT_TRUE(b.Import(r));
    ASSERT_EQ(b.count, 300);
    EXPECT_EQ(std::memcmp(a.data, b.data, 300 * sizeof(Rec)), 0);
}

TEST(ArrayForm, BadCountsFailAndLeaveArrayEmpty) {
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
    };
    const std::vector<Case> cases = {
        {"no count", {}},
        {"short count", {1, 0}},
        {"negative", {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"count above bytes left", {2, 0, 0, 0, 1, 2, 3, 4}},
        // 3 items of 4 bytes need 12, only 8 are left: more items than bytes
        // is not the only count that cannot be met.
        {"count x size above bytes left", {3, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0}},
        {"huge count", {0xFF, 0xFF, 0xFF, 0x7F, 1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemBlock s(c.bytes.data(), c.bytes.size());
        TestArray<int32_t> a;
        a.Add(9);
        MemBlockR r(s);
        EXPECT_FALSE(a.Import(r));
        EXPECT_EQ(a.count, 0);
        EXPECT_EQ(a.capacity, 1);  // nothing was sized for the bad count
    }
}

TEST(ArrayForm, ExactFitImports) {
    const std::vector<unsigned char> bytes = {2, 0, 0, 0, 1, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF};
    MemBlock s(bytes.data(), bytes.size());
    TestArray<int32_t> a;
    MemBlockR r(s);
    ASSERT_TRUE(a.Import(r));
    ASSERT_EQ(a.count, 2);
    EXPECT_EQ(a[0], 1);
    EXPECT_EQ(a[1], -2);
}

}  // namespace MemBlockTest
