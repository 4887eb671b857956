// The road's lane list: one lane per sketch colour, stored with its counts
// and widths, and still able to read the older form that kept neither.
#include "options/building/RoadLanes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "servers/table/CellClasses.h"

namespace RoadLanesTest {

namespace {

using Bytes = std::vector<unsigned char>;

// Bytes grow by resize and copy: g++ 12 warns falsely (-Wstringop-overflow)
// on vector inserts of a few bytes at -O3.
template <class T>
void Put(Bytes& b, T v) {
    // The old size is the offset of the new value. Copying bytes avoids any alignment need: after
    // a single slot byte the next number starts at an odd offset.
    const size_t at = b.size();
    b.resize(at + sizeof(T));
    std::memcpy(b.data() + at, &v, sizeof(T));
}

Bytes Export(const Cell& c) {
    MemBlock m;
    MemBlockW w(m);
    // A failed export is recorded but does not stop the helper, so the caller still compares
    // whatever bytes were written.
    EXPECT_TRUE(c.Export(w));
    Bytes out(size_t(m.GetSize()));
    MemBlockR r(m);
    if (!out.empty())
        r.ReadNextRaw(out.data(), out.size());
    return out;
}

bool Import(Cell& c, const Bytes& b) {
    MemBlock m;
    MemBlockW w(m);
    if (!b.empty())
        w.WriteNextRaw(b.data(), b.size());
    // The reader is made after the writer has filled the block, so it sees the complete data.
    MemBlockR r(m);
    return c.Import(r, 2025.2031);
}

// Lanes as (count, width); count -1 stands for an empty slot.
struct LaneVal {
    int32_t count;
    double width;
};

void ExpectLanes(const RoadLanesCell& c, const std::vector<LaneVal>& lanes) {
    // The count must match before the loop indexes both lists. A failed assertion leaves only this
    // helper; the calling test goes on.
    ASSERT_EQ(c.m_cont.count, int(lanes.size()));
    for (int i = 0; i < int(lanes.size()); ++i) {
        SCOPED_TRACE(i);
        const RoadLane* l = c.Lane(i);
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->count, lanes[size_t(i)].count);
        // Exact comparison is meant: widths are stored as raw doubles and must come back
        // unchanged.
        EXPECT_EQ(l->width, lanes[size_t(i)].width);
    }
}

// The state of an untouched list: one lane of width 0.2 per slot.
std::vector<LaneVal> Initial(int n = RoadLanesCell::kLaneCount) {
    return std::vector<LaneVal>(size_t(n), LaneVal{1, 0.2});
}

class RoadLanesTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterCellClasses(); }
};

TEST_F(RoadLanesTest, StoredFormKeepsCountsAndWidthsByteForByte) {
    SObject<RoadLanesCell> lanes(RoadLanesCell::Create());
    // Slot 2 changes both values and slot 12, the last, gets count 0, so a zero count must survive
    // and not be taken for an empty slot.
    lanes->m_cont[2]->count = 3;
    lanes->m_cont[2]->width = 0.75;
    lanes->m_cont[12]->count = 0;

    Bytes expected;
    Put<int32_t>(expected, 13);
    for (int i = 0; i < 13; ++i) {
        // Slot byte 2 announces a count and a width after it, 13 bytes per slot with the byte
        // itself. Thirteen slots and the leading count make 4 + 13 * 13 = 173 bytes.
        expected.push_back(2);
        Put<int32_t>(expected, i == 2 ? 3 : i == 12 ? 0 : 1);
        Put<double>(expected, i == 2 ? 0.75 : 0.2);
    }
    const Bytes bytes = Export(*lanes.Get());
    EXPECT_EQ(bytes, expected);

    RoadLanesCell back;
    ASSERT_TRUE(Import(back, bytes));
    EXPECT_TRUE(back.IsEqual(*lanes.Get()));
    // Writing the read lanes again must give the same bytes, which also catches a value that
    // IsEqual might pass over.
    EXPECT_EQ(Export(back), bytes);
}

TEST_F(RoadLanesTest, OlderFormWithoutValuesReadsAsInitialLanes) {
    // Thirteen present lanes and no values: 17 bytes.
    Bytes older;
    Put<int32_t>(older, 13);
    // Slot byte 1 means a lane is present with no values behind it.
    older.resize(older.size() + 13, 1);
    ASSERT_EQ(older.size(), 17u);
    RoadLanesCell c;
    ASSERT_TRUE(Import(c, older));
    ExpectLanes(c, Initial());
}

struct CompletionCase {
    const char* what;
    Bytes data;
    std::vector<LaneVal> lanes;
};

TEST_F(RoadLanesTest, EveryColourHasALaneAfterARead) {
    // Takes the bytes by value and returns the longer copy, so the caller's head stays usable.
    auto withValues = [](Bytes b, int32_t count, double width) {
        b.push_back(2);
        Put<int32_t>(b, count);
        Put<double>(b, width);
        return b;
    };
    Bytes head3;
    Put<int32_t>(head3, 3);
    Bytes empty;
    Put<int32_t>(empty, 0);
    Bytes fourteenOlder;
    Put<int32_t>(fourteenOlder, 14);
    fourteenOlder.resize(fourteenOlder.size() + 14, 1);

    // Only slot 0 brings values. Slots 1 and 2 are empty and 3 to 12 are absent from the data, and
    // all twelve must be filled with initial lanes.
    std::vector<LaneVal> firstSet = Initial();
    firstSet[0] = {5, 1.5};
    std::vector<LaneVal> fourteen = Initial(14);

    Bytes threeMixed = head3;
    threeMixed = withValues(threeMixed, 5, 1.5);
    threeMixed.push_back(0);  // an empty slot
    threeMixed.push_back(7);  // an unknown slot byte counts as empty

    const CompletionCase cases[] = {
        {"no lanes", empty, Initial()},
        {"three slots, one with values", threeMixed, firstSet},
        {"more lanes than colours are kept", fourteenOlder, fourteen},
    };
    for (const CompletionCase& c : cases) {
        SCOPED_TRACE(c.what);
        RoadLanesCell cell;
        ASSERT_TRUE(Import(cell, c.data));
        ExpectLanes(cell, c.lanes);
    }
}

TEST_F(RoadLanesTest, DamagedDataFailsAndKeepsTheLanes) {
    Bytes negative;
    Put<int32_t>(negative, -1);
    Bytes tooMany;
    // A count of a million with only 20 bytes behind it must be refused.
    Put<int32_t>(tooMany, 1000000);
    tooMany.resize(tooMany.size() + 20, 1);
    Bytes cutValues;
    Put<int32_t>(cutValues, 2);
    cutValues.push_back(2);
    Put<int32_t>(cutValues, 4);
    cutValues.push_back(0);  // the width is cut short
    Bytes cutSlots;
    // Announces thirteen slots but holds twelve. The first two cases in the list below are too
    // short even for the four-byte count.
    Put<int32_t>(cutSlots, 13);
    cutSlots.resize(cutSlots.size() + 12, 1);
    const Bytes cases[] = {Bytes{}, Bytes{1, 0}, negative, tooMany, cutValues, cutSlots};

    for (const Bytes& b : cases) {
        SCOPED_TRACE(b.size());
        SObject<RoadLanesCell> c(RoadLanesCell::Create());
        // Marks the lanes, so that a failed read which resets them to their initial state is told
        // apart from one that leaves them alone.
        c->m_cont[4]->count = 9;
        EXPECT_FALSE(Import(*c.GetM(), b));
        std::vector<LaneVal> kept = Initial();
        kept[4].count = 9;
        ExpectLanes(*c.Get(), kept);
    }
}

TEST_F(RoadLanesTest, LaneAccessIsBounded) {
    SObject<RoadLanesCell> c(RoadLanesCell::Create());
    EXPECT_EQ(c->Lane(-1), nullptr);
    EXPECT_EQ(c->Lane(13), nullptr);
    // Index 12 is the last valid one and must give the stored lane itself, not a copy.
    EXPECT_EQ(c->Lane(12), c->m_cont[12]);
    // An emptied slot inside the range reads as null too, so callers have to test the result even
    // for a valid index.
    c->m_cont.Replace(nullptr, 3);
    EXPECT_EQ(c->Lane(3), nullptr);
}

}  // namespace

}  // namespace RoadLanesTest
