/*
 * Checks how lists of chunks are saved to disk and loaded again, against files whose bytes are
 * built by hand. A file is a 32-bit chunk count followed by the chunks: a header, in the current
 * layout a version text, then data guarded by a CRC-64. The fixture's Save and Load use a gate of
 * their own, so the file alone connects the two sides. Other tests write older, damaged or
 * randomly altered bytes and check whether the load succeeds and what stays in the list. The last
 * one compares the fast CRC with the byte-wise form.
 */
#include <gtest/gtest.h>

#include <random>

#include "data_structures/cell/tests/CellFileTestUtil.h"
#include "data_structures/cell/tests/CellTestUtil.h"
#include "data_structures/cell/ChunkFile.h"
#include "data_structures/cell/ContCells.h"

namespace ChunkFileTest {

namespace {

class ChunkFileTest : public CellTest {
protected:
    // Must stay declared before path, whose initializer asks it for a file name.
    TempDir dir;
    std::string path = dir.File("set.kemdo");

    bool Save(const Container<Chunk>& list) {
        HddGate g(DynamicString<char>(path.c_str()));
        return g.SaveChunks(list);
    }
    bool Load(Container<Chunk>& list, const std::string& from) {
        HddGate g(DynamicString<char>(from.c_str()));
        const bool ok = g.LoadChunks(list);
        EXPECT_FALSE(g.IsOpenGate());
        return ok;
    }
    bool Load(Container<Chunk>& list) { return Load(list, path); }
};

// A cell whose data version is the current one.
class CurrentCell : public IntCell {
public:
    double DataVer() const override { return kCellDataVersion; }
};

// Builds the 40 bytes that the layouts share: 8 key, 4 marker, 12 zero bytes, 8 data size, 8
// check. The size of the version block is not included: after marker 0xFFFFFFFE the caller appends
// it, which makes 48, while after marker 1 the data follows at once.
ByteBuilder ChunkHeader(uint64_t key, uint32_t marker, uint64_t n, uint64_t check) {
    ByteBuilder b;
    b.U64(key).Raw(marker).U64(0).Raw(uint32_t(0)).U64(n).U64(check);
    return b;
}

}  // namespace

TEST_F(ChunkFileTest, OneChunkHasTheExactLayout) {
    Container<Chunk> list;
    auto* c = new Chunk(IntCell::kCellKey, DynamicString<char>("2025.2031"), 0, 0);
    list.Add(c, 1);
    MemBlockW w(c->data);
    const int32_t v = 42;
    w.WriteNextRaw(&v, 4);
    ASSERT_TRUE(Save(list));

    const auto data = ByteBuilder().I32(42).b;
    ByteBuilder expect;
    expect.Raw(uint32_t(1));
    expect.Append(ChunkHeader(IntCell::kCellKey, 0xFFFFFFFEu, 4, Crc64We(data.data(), 4)).b);
    expect.U64(22).Text("2025.2031").Append(data);
    const auto file = ReadFileBytes(path);
    // Count 4, header with version size 48, version text 4 + 9 * 2 = 22, data 4: 78 bytes.
    EXPECT_EQ(file.size(), 4u + 48u + 22u + 4u);
    EXPECT_EQ(file, expect.b);

    Container<Chunk> back;
    ASSERT_TRUE(Load(back));
    ASSERT_EQ(back.count, 1);
    EXPECT_EQ(back[0]->key, IntCell::kCellKey);
    EXPECT_STREQ(back[0]->ver.GetString(), "2025.2031");
    EXPECT_EQ(back[0]->Version(), kCellDataVersion);
    EXPECT_EQ(StreamBytes(back[0]->data), data);
}

TEST_F(ChunkFileTest, EmptyListsAndEmptyChunks) {
    Container<Chunk> none;
    ASSERT_TRUE(Save(none));
    EXPECT_EQ(ReadFileBytes(path), (ByteBuilder().Raw(uint32_t(0)).b));
    Container<Chunk> back;
    ASSERT_TRUE(Load(back));
    EXPECT_EQ(back.count, 0);

    Container<Chunk> list;
    // A version given as a number becomes text with four decimals, here 9 characters and so a
    // 22-byte block.
    list.Add(new Chunk(IntCell::kCellKey, 2020.0, 7, 9), 2);
    list.Add(new Chunk(DblCell::kCellKey, DynamicString<char>(), 0, 0), 2);
    EXPECT_STREQ(list[0]->ver.GetString(), "2020.0000");
    ASSERT_TRUE(Save(list));
    const auto file = ReadFileBytes(path);
    // Size 0 and check 0; the empty version text is a block of 4 bytes.
    EXPECT_EQ(file.size(), 4u + 48u + 22u + 48u + 4u);
    ASSERT_TRUE(Load(back));
    ASSERT_EQ(back.count, 2);
    EXPECT_EQ(back[0]->reservedA, 7u);
    EXPECT_EQ(back[0]->reservedB, 9u);
    EXPECT_EQ(back[0]->data.GetSize(), 0u);
    EXPECT_EQ(back[1]->ver.Length(), 0);
}

TEST_F(ChunkFileTest, SaveCellWritesTheDataVersion) {
    CurrentCell cell;
    cell.m_val = 5;
    HddGate g(DynamicString<char>(path.c_str()));
    ASSERT_TRUE(g.SaveCell(cell));
    EXPECT_FALSE(g.IsOpenGate());
    const auto file = ReadFileBytes(path);
    ASSERT_EQ(file.size(), 4u + 48u + 22u + 4u);
    // Version block size 22, character count 9.
    EXPECT_EQ(file[4 + 40], 22);
    // The block size sits at 44, after the count and the 40 shared bytes, and the text starts at
    // 52. Both numbers are small enough to show in their low byte, which is stored first.
    EXPECT_EQ(file[4 + 48], 9);

    DArEtpCell etp;
    etp.m_arr.Add(EdgTopo{1, 2, 3}, 1);
    const std::string nurbs = dir.File("model.nurbs");
    HddGate n(DynamicString<char>(nurbs.c_str()));
    // The version text follows the class of the saved cell: this one reports 2020, not the current
    // version.
    ASSERT_TRUE(n.SaveCell(etp));
    Container<Chunk> back;
    ASSERT_TRUE(Load(back, nurbs));
    ASSERT_EQ(back.count, 1);
    EXPECT_STREQ(back[0]->ver.GetString(), "2020.0000");
    DArEtpCell read;
    MemBlockR r(back[0]->data);
    ASSERT_TRUE(read.Import(r, back[0]->Version()));
    EXPECT_TRUE(read.IsEqual(etp));
}

TEST_F(ChunkFileTest, MarkersOfOlderLayouts) {
    const auto data = ByteBuilder().I32(3).b;
    const uint64_t crc = Crc64We(data.data(), data.size());
    // No version block.
    ByteBuilder old;
    old.Raw(uint32_t(1)).Append(ChunkHeader(IntCell::kCellKey, 1, 4, crc).b).Append(data);
    WriteFileBytes(path, old.b);
    Container<Chunk> a;
    ASSERT_TRUE(Load(a));
    ASSERT_EQ(a.count, 1);
    EXPECT_STREQ(a[0]->ver.GetString(), "5.2036");
    EXPECT_EQ(StreamBytes(a[0]->data), data);

    // A version block that is read and overruled.
    ByteBuilder ff;
    ff.Raw(uint32_t(1)).Append(ChunkHeader(IntCell::kCellKey, 0xFFFFFFFFu, 4, crc).b);
    // These bytes still have to be stepped over to reach the data, although 5.2036 then takes the
    // place of the text.
    ff.U64(22).Text("2025.2031").Append(data);
    WriteFileBytes(path, ff.b);
    Container<Chunk> b;
    ASSERT_TRUE(Load(b));
    ASSERT_EQ(b.count, 1);
    EXPECT_STREQ(b[0]->ver.GetString(), "5.2036");
    EXPECT_EQ(StreamBytes(b[0]->data), data);
}

TEST_F(ChunkFileTest, DamagedFilesFail) {
    const auto data = ByteBuilder().I32(3).I32(4).b;
    const uint64_t crc = Crc64We(data.data(), data.size());
    ByteBuilder one;
    // Kept apart from the chunk count, so that a case below can announce two chunks and supply
    // one.
    one.Append(ChunkHeader(IntCell::kCellKey, 0xFFFFFFFEu, data.size(), crc).b)
        .U64(10)
        .Text("1.0")
        .Append(data);
    const auto good = ByteBuilder().Raw(uint32_t(1)).Append(one.b).b;

    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
        // A chunk joins the list once its key and version are read but before its data is. Bad
        // data therefore leaves 1, a bad key or version 0.
        int chunks;  // left in the list
    };
    std::vector<Case> cases;
    cases.push_back({"empty file", {}, 0});
    cases.push_back({"count cut", {1, 0}, 0});
    {
        auto flipped = good;
        flipped.back() ^= 0x10;
        cases.push_back({"flipped data byte", flipped, 1});
    }
    cases.push_back({"two announced, one there", ByteBuilder().Raw(uint32_t(2)).Append(one.b).b, 1});
    {
        auto unknown = good;
        // Byte 4 is the first one after the count, so this alters the chunk's key.
        unknown[4] ^= 1;
        cases.push_back({"unknown key", unknown, 0});
    }
    // Even an empty text needs 4 bytes for its character count, so a block of size 0 is an error
    // and not an empty version.
    cases.push_back(
        {"empty version block",
         ByteBuilder().Raw(uint32_t(1)).Append(ChunkHeader(IntCell::kCellKey, 0xFFFFFFFEu, 0, 0).b).U64(0).b,
         0});
    // The block announces 8 bytes, a count of 2 and two characters, but the file ends after the
    // count.
    cases.push_back({"version block cut",
                     ByteBuilder()
                         .Raw(uint32_t(1))
                         .Append(ChunkHeader(IntCell::kCellKey, 0xFFFFFFFEu, 0, 0).b)
                         .U64(8)
                         .I32(2)
                         .b,
                     0});
    cases.push_back({"huge count", ByteBuilder().Raw(uint32_t(0xFFFFFFFFu)).b, 0});
    cases.push_back(
        {"huge data size",
         ByteBuilder().Raw(uint32_t(1)).Append(ChunkHeader(IntCell::kCellKey, 1, ~0ull, 0).b).I32(1).b, 1});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFileBytes(path, c.bytes);
        Container<Chunk> list;
        EXPECT_FALSE(Load(list));
        EXPECT_EQ(list.count, c.chunks);
    }
    // The intact file still loads.
    WriteFileBytes(path, good);
    Container<Chunk> list;
    EXPECT_TRUE(Load(list));
    // A huge announced count reserves room for what arrives, not for the count.
    WriteFileBytes(path, ByteBuilder().Raw(uint32_t(0xFFFFFFFFu)).Append(one.b).b);
    Container<Chunk> big;
    EXPECT_FALSE(Load(big));
    EXPECT_EQ(big.count, 1);
    EXPECT_LE(big.capacity, 16);
}

TEST_F(ChunkFileTest, MutatedFilesNeverCrash) {
    Container<Chunk> list;
    for (int i = 0; i < 3; ++i) {
        auto* c =
            new Chunk(i == 1 ? DblCell::kCellKey : IntCell::kCellKey, DynamicString<char>("2025.2031"), 0, 0);
        MemBlockW w(c->data);
        // The three chunks hold 1, 6 and 11 ints, that is 4, 24 and 44 bytes.
        for (int k = 0; k <= i * 5; ++k)
            w.WriteNextRaw(&k, sizeof(k));
        list.Add(c, 3);
    }
    ASSERT_TRUE(Save(list));
    const auto good = ReadFileBytes(path);
    const std::string mutated = dir.File("mutated.kemdo");
    // The fixed seed repeats the same mutations on every run, so a failing round can be
    // reproduced.
    std::mt19937 rng(20251231);
    for (int round = 0; round < 300; ++round) {
        auto bytes = good;
        switch (round % 3) {
            case 0:  // flip bytes
                for (int k = 0; k < 1 + int(rng() % 4); ++k)
                    bytes[rng() % bytes.size()] ^= static_cast<unsigned char>(1 + rng() % 255);
                break;
            case 1:  // cut
                bytes.resize(rng() % bytes.size());
                break;
            default:  // grow with noise
                for (int k = 0; k < 1 + int(rng() % 64); ++k)
                    bytes.push_back(static_cast<unsigned char>(rng()));
                break;
        }
        WriteFileBytes(mutated, bytes);
        Container<Chunk> back;
        const bool ok = Load(back, mutated);
        // Two flips of the same byte can cancel out, so the unchanged file may turn up and must
        // then give its three chunks. For other bytes the result is left open: the round checks
        // that the load returns and closes its gate.
        if (ok && bytes == good) {
            EXPECT_EQ(back.count, 3);
        }
    }
}

TEST_F(ChunkFileTest, AFailedSaveLeavesTheOldFile) {
    Container<Chunk> list;
    list.Add(new Chunk(IntCell::kCellKey, 2025.2031, 0, 0), 1);
    ASSERT_TRUE(Save(list));
    const auto before = ReadFileBytes(path);

    // A gate whose disk fills up after a few writes.
    class FullDisk : public HddGate {
    public:
        using HddGate::HddGate;
        // Writes one to four go through; the fifth returns false without reaching the disk, so the
        // save breaks off part-way.
        bool Write(const void* d, uint64_t n) override { return ++calls < 5 && HddGate::Write(d, n); }
        int calls = 0;
    };
    Container<Chunk> bigger;
    auto* c = new Chunk(IntCell::kCellKey, 2025.2031, 0, 0);
    MemBlockW w(c->data);
    // The saved file has a chunk without data, so new content leaking into it would show in the
    // comparison below.
    w.WriteNextRaw("0123456789", 10);
    bigger.Add(c, 1);
    FullDisk g(DynamicString<char>(path.c_str()));
    EXPECT_FALSE(g.SaveChunks(bigger));
    EXPECT_FALSE(g.IsOpenGate());
    EXPECT_EQ(ReadFileBytes(path), before);
    // New content goes to a temporary path first, and a failed save has to remove that file.
    EXPECT_FALSE(SysIO::IsFile(g.TempPath().GetString()));

    // A cell whose export fails never opens the gate.
    class Unwritable : public IntCell {
    public:
        bool Export(MemBlockW&) const override { return false; }
    };
    HddGate h(DynamicString<char>(path.c_str()));
    EXPECT_FALSE(h.SaveCell(Unwritable()));
    EXPECT_EQ(ReadFileBytes(path), before);

    // A gate that cannot open writes nothing.
    HddGate nowhere(DynamicString<char>((path + "/sub/x").c_str()));
    // path is an existing file, not a directory, so nothing can be created below it.
    EXPECT_FALSE(nowhere.SaveChunks(list));
}

TEST(Crc64Fast, AgreesWithTheByteForm) {
    std::mt19937 rng(7);
    std::vector<unsigned char> data(200);
    for (auto& b : data)
        b = static_cast<unsigned char>(rng());
    // Offsets 0 to 8 with lengths up to 80 cover each alignment to an 8-byte word, combined with
    // short runs, long runs and leftover bytes.
    for (size_t off = 0; off < 9; ++off)
        for (size_t n = 0; off + n <= 80; ++n) {
            const uint64_t slow = Crc64Update(kCrc64Init, data.data() + off, n);
            ASSERT_EQ(Crc64UpdateFast(kCrc64Init, data.data() + off, n), slow) << off << " " << n;
        }
    const char check[] = "123456789";
    EXPECT_EQ(Crc64We(check, 9), 0x62EC59E3F1A4F00Aull);
    // A chain of blocks is checked as one run of bytes.
    MemBlock m(7);
    MemBlockW w(m);
    w.WriteNextRaw(data.data(), data.size());
    EXPECT_EQ(MemBlockCrc64(m), Crc64Final(Crc64Update(kCrc64Init, data.data(), data.size())));
    // No bytes give 0, the check value that chunks without data carry in their header.
    EXPECT_EQ(MemBlockCrc64(MemBlock()), 0u);
}

}  // namespace ChunkFileTest
