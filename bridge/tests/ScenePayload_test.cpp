// The object record's bytes and the payload reader: the layout, every
// truncation, random damage, unknown and empty commands, and the block the
// viewer copies.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <random>
#include <sstream>
#include <vector>

#include "bridge/AddObjLowSC.h"
#include "bridge/ScenePayload.h"

namespace ScenePayloadTest {

// Collects what the reader hands on, with copies of each record's bytes.
struct Collect : SceneObjectSink {
    // The views point into the payload given to the reader, so they are good only while that
    // buffer lives unchanged; blocks holds copies of its own.
    std::vector<SceneObjectView> objs;
    std::vector<std::vector<uint8_t>> blocks;
    void AddObject(const SceneObjectView& obj) override {
        objs.push_back(obj);
        SceneBlock b;
        std::ostringstream err;
        // A record whose block is refused still counts in objs but adds nothing to blocks, so the
        // two can differ in length.
        if (CopySceneBlock(b, obj, err))
            blocks.emplace_back(reinterpret_cast<const uint8_t*>(b.units.Data()),
                                reinterpret_cast<const uint8_t*>(b.units.Data()) + b.bytes);
    }
};

std::vector<uint8_t> Bytes(const AddObjLowSC& rec) {
    std::vector<uint8_t> out(size_t(rec.ByteSize()));
    std::atomic<uint64_t> at{0};
    EXPECT_TRUE(rec.Write(out.data(), at, out.size()));
    // The buffer has exactly ByteSize() bytes, so an offset ending at its size shows that the
    // announced and the written size agree.
    EXPECT_EQ(at.load(), out.size());
    return out;
}

// A record of two line vertices and one triangle.
void SmallRecord(AddObjLowSC& rec) {
    rec.id = 7;
    rec.lines.Add(SceneLineVtx{1, 2, 3, 0xF02020FFu}, 2);
    rec.lines.Add(SceneLineVtx{4, 5, 6, 0xF02020FFu}, 2);
    for (int k = 0; k < 3; ++k)
        rec.tris.Add(SceneTriVtx{float(k), 0, 0, 0, 0, 1, {0, 0}}, 3);
    // One colour for the three vertices, as the block wants T / 3. The whole record is 96 + 32 +
    // 96 + 4 = 228 bytes, the number later tests count with.
    rec.colors.Add(0xFFFFFFFFu, 1);
}

template <class V>
void Put(std::vector<uint8_t>& out, const V& v) {
    // Copies the value's bytes as they lie in memory. An array binds with its full type, so the 16
    // floats of a matrix go in as 64 bytes.
    const auto* p = reinterpret_cast<const uint8_t*>(&v);
    out.insert(out.end(), p, p + sizeof(V));
}

TEST(AddObjLowSC, AnEmptyRecordIs96BytesLaidOutAsStored) {
    AddObjLowSC rec;
    const std::vector<uint8_t> got = Bytes(rec);
    // Type 4, id 4, matrix 64 and three counts of 8 bytes make 96.
    ASSERT_EQ(got.size(), 96u);
    std::vector<uint8_t> want;
    Put(want, uint32_t(2000));
    Put(want, uint32_t(0));
    const float id[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    Put(want, id);
    Put(want, uint64_t(0));
    Put(want, uint64_t(0));
    Put(want, uint64_t(0));
    EXPECT_EQ(got, want);
    EXPECT_EQ(got[0], 0xD0);  // 2000 little-endian
    EXPECT_EQ(got[1], 0x07);
}

TEST(AddObjLowSC, TheFieldsLieAtTheirOffsets) {
    AddObjLowSC rec;
    SmallRecord(rec);
    const std::vector<uint8_t> b = Bytes(rec);
    ASSERT_EQ(b.size(), 96u + 2 * 16 + 3 * 32 + 4);
    uint32_t id = 0, color = 0;
    uint64_t L = 0, T = 0, C = 0;
    // The offsets follow from the lengths before them: L at 4 + 4 + 64 = 72, lines from 80, T at
    // 112, triangles from 120, C at 216 and the colour at 224. A line vertex keeps its colour
    // after three floats, hence the 12.
    std::memcpy(&id, &b[4], 4);
    std::memcpy(&L, &b[72], 8);
    std::memcpy(&color, &b[80 + 12], 4);
    std::memcpy(&T, &b[80 + 32], 8);
    std::memcpy(&C, &b[88 + 32 + 96], 8);
    EXPECT_EQ(id, 7u);
    EXPECT_EQ(L, 2u);
    EXPECT_EQ(color, 0xF02020FFu);
    EXPECT_EQ(T, 3u);
    EXPECT_EQ(C, 1u);
    uint32_t triColor = 0;
    std::memcpy(&triColor, &b[96 + 32 + 96], 4);
    EXPECT_EQ(triColor, 0xFFFFFFFFu);
}

TEST(AddObjLowSC, ARecordThatDoesNotFitGivesItsBytesBack) {
    AddObjLowSC rec;
    SmallRecord(rec);
    // The filler value shows whether a refused write touched the slot.
    std::vector<uint8_t> slot(300, 0xEE);
    std::atomic<uint64_t> at{100};
    // 100 + 228 = 328 is past 300, so the write must fail and the offset must go back to 100.
    EXPECT_FALSE(rec.Write(slot.data(), at, slot.size()));  // needs 228 from 100
    EXPECT_EQ(at.load(), 100u);
    EXPECT_EQ(slot[100], 0xEE);
    at = 72;
    EXPECT_TRUE(rec.Write(slot.data(), at, slot.size()));  // ends exactly at 300
    EXPECT_EQ(at.load(), 300u);
}

TEST(AddObjLowSC, ColoursPackAsRGBATruncatedTo8Bits) {
    EXPECT_EQ(PackSceneColor(1, 1, 1, 1), 0xFFFFFFFFu);
    EXPECT_EQ(PackSceneColor(240 / 255.0, 32 / 255.0, 32 / 255.0, 1), 0xF02020FFu);
    // 0.999 * 255 = 254.7 becomes 254, or FE, and 0.5 * 255 = 127.5 becomes 127, or 7F; rounding
    // would give FF and 80.
    EXPECT_EQ(PackSceneColor(0.999, 0.5, 0.0, 1), 0xFE7F00FFu);
    // Kept to 8 bits, not clamped; a channel that is not a number gives 0.
    EXPECT_EQ(PackSceneColor(2.0, -1.0 / 255, 0, 1) >> 16, 0xFEFFu);
    // Not a number and a value far beyond any integer both give 0, so only the alpha byte is left.
    EXPECT_EQ(PackSceneColor(std::nan(""), 1e300, 0, 1), 0x000000FFu);
    // The way back: channel 0 is the top byte and channel 3, alpha, the lowest.
    EXPECT_DOUBLE_EQ(SceneColorChannel(0xF02020FFu, 0), 240 / 255.0);
    EXPECT_DOUBLE_EQ(SceneColorChannel(0xF02020FFu, 3), 1.0);
}

TEST(ScenePayload, ARecordRoundTripsThroughTheReaderAndTheWriter) {
    AddObjLowSC rec;
    SmallRecord(rec);
    // Changes one element of the identity matrix, so a matrix lost on the way cannot pass for the
    // default one.
    rec.matrix[14] = -3.5f;
    const std::vector<uint8_t> b = Bytes(rec);
    Collect got;
    std::ostringstream err;
    const ScenePayloadCounts n = ParseScenePayload(b.data(), b.size(), got, err);
    EXPECT_EQ(n.objects, 1);
    EXPECT_EQ(err.str(), "");
    ASSERT_EQ(got.objs.size(), 1u);
    const SceneObjectView& v = got.objs[0];
    AddObjLowSC again;
    again.id = v.id;
    std::memcpy(again.matrix, v.matrix, 64);
    again.lines.ReAlloc(int(v.lineCount));
    std::memcpy(again.lines.Data(), v.lines, 16 * v.lineCount);
    again.tris.ReAlloc(int(v.triCount));
    std::memcpy(again.tris.Data(), v.tris, 32 * v.triCount);
    again.colors.ReAlloc(int(v.colorCount));
    std::memcpy(again.colors.Data(), v.colors, 4 * v.colorCount);
    // Comparing the written bytes covers id, matrix, counts and contents in one step.
    EXPECT_EQ(Bytes(again), b);
    // The block: lines, triangles, colours back to back.
    ASSERT_EQ(got.blocks.size(), 1u);
    // Takes bytes 80 to 112, 120 to 216 and 224 to 228 of the record; the gaps are the counts T
    // and C, which the block leaves out. That makes 132 bytes.
    std::vector<uint8_t> block(b.begin() + 80, b.begin() + 80 + 32);
    block.insert(block.end(), b.begin() + 120, b.begin() + 120 + 96);
    block.insert(block.end(), b.begin() + 224, b.begin() + 228);
    EXPECT_EQ(got.blocks[0], block);
}

TEST(ScenePayload, EveryTruncationFailsCleanlyWithTheOffsetReached) {
    AddObjLowSC rec;
    SmallRecord(rec);
    const std::vector<uint8_t> b = Bytes(rec);
    // Starts at 1, as a payload of no bytes has no record to cut short.
    for (size_t cut = 1; cut < b.size(); ++cut) {
        const std::vector<uint8_t> part(b.begin(), b.begin() + long(cut));
        Collect got;
        std::ostringstream err;
        const ScenePayloadCounts n = ParseScenePayload(part.data(), part.size(), got, err);
        EXPECT_EQ(n.objects, 0) << cut;
        EXPECT_TRUE(got.objs.empty());
        // Searched for rather than compared whole: parsing goes on after the break, so the bytes
        // left over can add messages of their own.
        EXPECT_NE(err.str().find("Deserialization failed at offset: "), std::string::npos) << cut;
    }
    // Cut inside the triangles: the offset is the one just after T.
    const std::vector<uint8_t> part(b.begin(), b.begin() + 130);
    Collect got;
    std::ostringstream err;
    ParseScenePayload(part.data(), part.size(), got, err);
    // T ends at 80 + 32 + 8 = 120, and the 10 bytes left cannot hold the 96 of the triangles. Only
    // the first line is compared, since those 10 bytes are then read as commands.
    EXPECT_EQ(err.str().substr(0, err.str().find('\n')), "\u274C Deserialization failed at offset: 120");
}

TEST(ScenePayload, CountsAreCheckedByDivisionBeforeAnyProduct) {
    // L so large that 16 L wraps to a small number.
    std::vector<uint8_t> b;
    Put(b, uint32_t(2000));
    Put(b, uint32_t(0));
    const float m[16] = {};
    Put(b, m);
    // 16 times 2 to the 60th is 2 to the 64th, which wraps to 0. A check on the product would take
    // the list as empty, and the zeros after it as T and C of a whole record.
    Put(b, uint64_t(1) << 60);
    b.resize(b.size() + 64, 0);
    Collect got;
    std::ostringstream err;
    const ScenePayloadCounts n = ParseScenePayload(b.data(), b.size(), got, err);
    EXPECT_EQ(n.objects, 0);
    // Parsing goes on at 80, where the 64 zero bytes read as sixteen commands of type 0; those
    // count as unknown, not as broken.
    EXPECT_EQ(n.broken, 1);
    EXPECT_NE(err.str().find("offset: 80"), std::string::npos) << err.str();
}

TEST(ScenePayload, UnknownTypesAreToldAndSkippedEmptyCommandsSilently) {
    AddObjLowSC rec;
    SmallRecord(rec);
    std::vector<uint8_t> b;
    Put(b, uint32_t(1000));
    Put(b, uint32_t(7));
    Put(b, uint32_t(1010));
    const std::vector<uint8_t> r = Bytes(rec);
    // The three commands before it put the record at offset 12 and its L at 84, so the 64-bit
    // counts are not aligned to 8 here.
    b.insert(b.end(), r.begin(), r.end());
    Collect got;
    std::ostringstream err;
    const ScenePayloadCounts n = ParseScenePayload(b.data(), b.size(), got, err);
    EXPECT_EQ(err.str(), "\u274C Unknown command type: 7\n");
    EXPECT_EQ(n.objects, 1);
    EXPECT_EQ(n.unknown, 1);
    // Only empty commands: nothing, and nothing said.
    const uint32_t nops[] = {1000, 1010, 1000};
    Collect none;
    std::ostringstream quiet;
    ParseScenePayload(reinterpret_cast<const uint8_t*>(nops), sizeof nops, none, quiet);
    EXPECT_TRUE(none.objs.empty());
    EXPECT_EQ(quiet.str(), "");
    // Three bytes left for a type.
    Collect tail;
    std::ostringstream short3;
    // Of the 7 bytes the first 4 are the type 1000; the other 3 are too few for a type, so the
    // offset told is 4.
    ParseScenePayload(reinterpret_cast<const uint8_t*>(nops), 7, tail, short3);
    EXPECT_EQ(short3.str(), "\u274C Deserialization failed at offset: 4\n");
}

TEST(ScenePayload, AFloodOfUnknownTypesIsToldInBoundedLines) {
    const std::vector<uint32_t> junk(10000, 5);
    Collect got;
    std::ostringstream err;
    const ScenePayloadCounts n =
        ParseScenePayload(reinterpret_cast<const uint8_t*>(junk.data()), junk.size() * 4, got, err);
    EXPECT_EQ(n.unknown, 10000);
    const std::string s = err.str();
    // Sixteen lines for the first sixteen and one for the other 10000 - 16 = 9984.
    EXPECT_EQ(std::count(s.begin(), s.end(), '\n'), kSceneUnknownTold + 1);
    EXPECT_NE(s.find("9984 more unknown command types"), std::string::npos);
}

TEST(ScenePayload, AColourCountOtherThanAThirdOfTheVerticesIsRejected) {
    AddObjLowSC rec;
    SmallRecord(rec);
    rec.tris.Add(SceneTriVtx{}, 1);  // T = 4: the block keeps 1 colour, C is 1
    Collect got;
    std::ostringstream err;
    std::vector<uint8_t> b = Bytes(rec);
    ParseScenePayload(b.data(), b.size(), got, err);
    // The reader hands the record on without comparing T and C; that check belongs to
    // CopySceneBlock, which accepts 4 / 3 = 1 here.
    ASSERT_EQ(got.objs.size(), 1u);
    EXPECT_EQ(got.blocks.size(), 1u);
    rec.colors.Add(0, 1);  // C = 2
    // Refills the buffer that the views in got point into, so from here on only those in bad may
    // be used.
    b = Bytes(rec);
    Collect bad;
    ParseScenePayload(b.data(), b.size(), bad, err);
    ASSERT_EQ(bad.objs.size(), 1u);
    SceneBlock block;
    std::ostringstream why;
    EXPECT_FALSE(CopySceneBlock(block, bad.objs[0], why));
    EXPECT_EQ(why.str(), "\u274C Triangle material ID count mismatch during copy!\n");
}

TEST(ScenePayload, RandomDamageNeverCrashesAndRefusedRecordsAddNothing) {
    AddObjLowSC rec;
    SmallRecord(rec);
    const std::vector<uint8_t> good = Bytes(rec);
    // Two records back to back, so that damage to the first can also send the reader into the
    // second at a wrong offset.
    std::vector<uint8_t> two = good;
    two.insert(two.end(), good.begin(), good.end());
    std::mt19937 rng(2000);
    for (int round = 0; round < 2000; ++round) {
        std::vector<uint8_t> b = two;
        const int hits = 1 + int(rng() % 4);
        for (int h = 0; h < hits; ++h) {
            // Hits may fall on the same byte or write the value already there, so some rounds
            // leave the payload whole; the checks below hold for these as well.
            const size_t at = rng() % b.size();
            const uint32_t v = rng();
            b[at] = uint8_t(v);
        }
        Collect got;
        std::ostringstream err;
        const ScenePayloadCounts n = ParseScenePayload(b.data(), b.size(), got, err);
        EXPECT_EQ(size_t(n.objects), got.objs.size());
        // Whatever is handed on lies wholly inside the payload.
        for (const SceneObjectView& v : got.objs) {
            // Equal to the end is allowed: an array may finish with the payload's last byte, or be
            // empty there.
            EXPECT_LE(v.lines + 16 * v.lineCount, b.data() + b.size());
            EXPECT_LE(v.tris + 32 * v.triCount, b.data() + b.size());
            EXPECT_LE(v.colors + 4 * v.colorCount, b.data() + b.size());
        }
    }
}

}  // namespace ScenePayloadTest
