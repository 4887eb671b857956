/*
 * Checks gates that move bytes to and from disk files, and the keys that name those files. A key
 * holds a path, which it compares, hashes and stores; a gate built on a path must be opened in one
 * mode, transfers raw bytes or whole memory blocks, and puts a written file in place when it
 * closes. Default keys draw their numbers from a static counter shared by the whole program, so
 * the numbering test resets it first. The file tests work inside a temporary folder.
 */
#include <gtest/gtest.h>

#include "data_structures/cell/tests/CellFileTestUtil.h"
#include "data_structures/cell/tests/CellTestUtil.h"
#include "data_structures/cell/Gate.h"

namespace GateTest {

namespace {

class GateTest : public CellTest {};

DynamicString<char> Str(const std::string& s) {
    return DynamicString<char>(s.c_str());
}

}  // namespace

TEST_F(GateTest, KeysAndFactories) {
    EXPECT_EQ(CellKeyOf("HddGate"), 0xF82F227A353DFFF7ull);
    // A class can have a descriptor and still give null here: HddGate is found by FindDesc() below
    // but can't be created from its key alone.
    EXPECT_EQ(Cell::CreateByKey(HddGate::kCellKey), nullptr);
    EXPECT_EQ(Cell::CreateByKey(VirtualGate::kCellKey), nullptr);
    EXPECT_EQ(Cell::CreateByKey(GateKey::kCellKey), nullptr);
    EXPECT_EQ(Cell::FindDesc(HddGate::kCellKey)->base_key, VirtualGate::kCellKey);
    EXPECT_EQ(Cell::FindDesc(HddGateKey::kCellKey)->base_key, GateKey::kCellKey);
    Cell* k = Cell::CreateByKey(HddGateKey::kCellKey);
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->CellSKey(), HddGateKey::kCellKey);
    delete k;
}

TEST_F(GateTest, DefaultKeysNumberTheirFiles) {
    HddGateKey::file_idx = 0;
    HddGateKey first;
    EXPECT_STREQ(first.PathName().GetString(), "document01.kemdo");
    // These 98 keys take the numbers 2 to 99, so the next one gets 100. Numbers are padded to two
    // digits, and longer ones are not cut.
    for (int i = 2; i < 100; ++i)
        HddGateKey skip;
    HddGateKey hundredth;
    EXPECT_STREQ(hundredth.PathName().GetString(), "document100.kemdo");
    // A key made from a path leaves the counter alone.
    HddGateKey named(DynamicString<char>("a.kemdo"));
    EXPECT_EQ(HddGateKey::file_idx, 100);
}

TEST_F(GateTest, KeyHashEqualityAndStoredForm) {
    HddGateKey k(DynamicString<char>("ab"));
    const uint64_t fnv = GateFnv1a64("ab", 2);
    EXPECT_EQ(fnv, 0x089C4407B545986Aull);
    EXPECT_EQ(GateFnv1a64("", 0), 0xCBF29CE484222325ull);
    EXPECT_EQ(k.GateNameShortKey(), HddGate::kCellKey);
    // The hash mixes the gate class, the key class and the path, so equal paths under different
    // classes give different values.
    EXPECT_EQ(k.ShortHashKey(), HddGate::kCellKey ^ HddGateKey::kCellKey ^ fnv);
    // Bytes above 127 are sign-extended before they are hashed.
    const char high[] = {char(0xE9)};
    // One byte means one round: XOR, then multiply. An implementation that hashes unsigned bytes
    // would XOR with 0xE9 alone and disagree for such paths.
    EXPECT_EQ(GateFnv1a64(high, 1), (0xCBF29CE484222325ull ^ 0xFFFFFFFFFFFFFFE9ull) * 0x100000001B3ull);

    HddGateKey same(DynamicString<char>("ab"));
    HddGateKey upper(DynamicString<char>("AB"));
    EXPECT_TRUE(k.IsEqual(same));
    EXPECT_FALSE(k.IsEqual(upper));
    EXPECT_TRUE(HddGateKey(DynamicString<char>()).IsEqual(HddGateKey(DynamicString<char>(""))));

    const auto bytes = ExportBytes(k);
    EXPECT_EQ(bytes, (ByteBuilder().Text("ab").b));
    HddGateKey back(DynamicString<char>("x"));
    ASSERT_TRUE(ImportBytes(back, bytes, 0));
    EXPECT_TRUE(back.IsEqual(k));

    HddGateKey bad(DynamicString<char>("x"));
    EXPECT_FALSE(ImportBytes(bad, ByteBuilder().I32(-1).b, 0));
    // The count promises 3 characters but only one 16-bit unit follows, so the import fails, as it
    // does for a negative count.
    EXPECT_FALSE(ImportBytes(bad, ByteBuilder().I32(3).Raw(int16_t('a')).b, 0));
    ASSERT_TRUE(ImportBytes(bad, ByteBuilder().I32(0).b, 0));
    EXPECT_EQ(bad.PathName().Length(), 0);

    HddGateKey copy(DynamicString<char>("zz"));
    copy.Copy(k);
    EXPECT_TRUE(copy.IsEqual(k));
}

TEST_F(GateTest, FileGateModes) {
    TempDir dir;
    const std::string path = dir.File("deep/er/file.bin");
    HddGate g(Str(path));
    EXPECT_FALSE(g.IsOpenGate());
    EXPECT_EQ(g.Mode(), -1);
    EXPECT_FALSE(g.Write("x", 1));
    // Missing folders are made for a written file.
    ASSERT_TRUE(g.Open(e_RWWrite));
    EXPECT_TRUE(g.IsOpenGate());
    // An open gate refuses a second Open() and stays in its mode, so the writes below still work.
    EXPECT_FALSE(g.Open(e_RWRead));
    EXPECT_TRUE(g.Write("", 0));
    EXPECT_TRUE(g.Write("abc", 3));
    char c = 0;
    EXPECT_FALSE(g.Read(&c, 1));
    EXPECT_TRUE(g.Close());
    EXPECT_TRUE(g.Close());
    EXPECT_EQ(ReadFileBytes(path), (std::vector<unsigned char>{'a', 'b', 'c'}));
    EXPECT_FALSE(SysIO::IsFile(g.TempPath().GetString()));

    ASSERT_TRUE(g.Open(e_RWRead));
    EXPECT_FALSE(g.Open(e_RWRead));
    EXPECT_TRUE(g.IsOpenGate());
    EXPECT_EQ(g.Mode(), int(e_RWRead));
    EXPECT_FALSE(g.Write("", 0));
    char buf[4] = {};
    EXPECT_TRUE(g.Read(buf, 0));
    EXPECT_TRUE(g.Read(buf, 2));
    // Two of the three bytes are already read; asking for two more fails because one is left.
    EXPECT_FALSE(g.Read(buf, 2));
    EXPECT_TRUE(g.Close());

    HddGate missing(Str(dir.File("none.bin")));
    EXPECT_FALSE(missing.Open(e_RWRead));
    EXPECT_FALSE(missing.IsOpenGate());

    HddGate other(Str(dir.File("a")));
    other.IniKey(HddGateKey(Str(path)));
    EXPECT_TRUE(other.Key()->IsEqual(HddGateKey(Str(path))));
}

TEST_F(GateTest, AFailedWriteKeepsTheOldFile) {
    TempDir dir;
    const std::string path = dir.File("keep.bin");
    WriteFileBytes(path, {1, 2, 3});
    {
        // No Close() is called here. Leaving the scope destroys the gate, and that alone puts the
        // new file in place.
        HddGate g(Str(path));
        ASSERT_TRUE(g.Open(e_RWWrite));
        EXPECT_TRUE(g.Write("zz", 2));
        // Until the gate is closed the old file is untouched.
        EXPECT_EQ(ReadFileBytes(path), (std::vector<unsigned char>{1, 2, 3}));
    }
    EXPECT_EQ(ReadFileBytes(path), (std::vector<unsigned char>{'z', 'z'}));

    // A block write that fails closes the gate and drops what was written.
    class FailingGate : public HddGate {
    public:
        using HddGate::HddGate;
        // The first call writes and the second fails without writing. With blocks of 4 bytes the 8
        // bytes below need two calls, so the failure comes halfway through.
        bool Write(const void* d, uint64_t n) override { return ++calls < 2 && HddGate::Write(d, n); }
        int calls = 0;
    };
    FailingGate f(Str(path));
    MemBlock m(4);
    MemBlockW w(m);
    w.WriteNextRaw("abcdefgh", 8);
    ASSERT_TRUE(f.Open(e_RWWrite));
    EXPECT_FALSE(f.WriteMemBlock(m));
    EXPECT_FALSE(f.IsOpenGate());
    EXPECT_EQ(f.calls, 2);
    EXPECT_EQ(ReadFileBytes(path), (std::vector<unsigned char>{'z', 'z'}));
    EXPECT_FALSE(SysIO::IsFile(f.TempPath().GetString()));
}

TEST_F(GateTest, BlockTransfers) {
    TempDir dir;
    const std::string path = dir.File("blocks.bin");
    const uint64_t size = 3u << 20;
    std::vector<unsigned char> data(size);
    // The first term repeats every 256 bytes; the second shifts the pattern by one every 2048, so
    // byte 2048 is 1 where byte 0 is 0.
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<unsigned char>(i * 131u + (i >> 11));
    {
        MemBlock m(1000);
        MemBlockW w(m);
        w.WriteNextRaw(data.data(), data.size());
        HddGate g(Str(path));
        ASSERT_TRUE(g.Open(e_RWWrite));
        ASSERT_TRUE(g.WriteMemBlock(m));
        EXPECT_TRUE(g.IsOpenGate());
        ASSERT_TRUE(g.Close());
    }
    ASSERT_EQ(ReadFileBytes(path), data);

    HddGate g(Str(path));
    MemBlock empty;
    ASSERT_TRUE(g.Open(e_RWRead));
    // A size of 0 succeeds and adds no block, even with an arbitrary check value.
    EXPECT_TRUE(g.ReadMemBlock(empty, 0, 12345));
    EXPECT_EQ(empty.GetBlockCount(), 0u);
    MemBlock m;
    ASSERT_TRUE(g.ReadMemBlock(m, size, Crc64We(data.data(), data.size())));
    // The data was written from blocks of 1000 bytes but is read into blocks of 1 MiB, so 3 MiB
    // give three.
    EXPECT_EQ(m.GetBlockCount(), 3u);
    EXPECT_EQ(m.GetBlockSize(), 1u << 20);
    EXPECT_EQ(StreamBytes(m), data);
    g.Close();

    // A wrong check or a short file fails; the block keeps what was read.
    ASSERT_TRUE(g.Open(e_RWRead));
    MemBlock wrong;
    EXPECT_FALSE(g.ReadMemBlock(wrong, 100, 1));
    // The check is compared after reading, so callers must not use the block's content when the
    // call returns false.
    EXPECT_EQ(wrong.GetSize(), 100u);
    g.Close();
    ASSERT_TRUE(g.Open(e_RWRead));
    MemBlock tooLong;
    EXPECT_FALSE(g.ReadMemBlock(tooLong, size + 1, 0));
    g.Close();
}

}  // namespace GateTest
