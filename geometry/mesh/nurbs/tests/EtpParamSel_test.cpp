// Edge parameter selections: the stored block byte for byte, every
// truncation and damaged entries refused with the selection kept, the older
// 16-byte edges, copies, and building one from runs or from another
// selection's entries.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "data_structures/cell/tests/StoredCellChecks.h"
#include "geometry/curve/segments/tests/SegBodyBytes.h"
#include "geometry/mesh/nurbs/EtpParamSel.h"
#include "servers/table/CellClasses.h"

namespace EtpParamSelTest {

namespace {

// Two edges, the second with a run of two values.
EtpParamSel<double> Two() {
    EtpParamSel<double> s;
    s.edges.Add(EdgTopo{3, 0, 1}, 2);
    s.edges.Add(EdgTopo{4, 1, 2}, 2);
    s.entries.Add(EtpParamEntry{1, -1, Interval(0, 2)}, 1);
    s.values.Add(0.25, 2);
    s.values.Add(0.5, 2);
    return s;
}
Bytes TwoBytes() {
    Put p;
    p.i32(2).i32(3).i32(0).i32(1).i32(4).i32(1).i32(2);
    p.i32(1).i32(1).i32(-1).i32(0).i32(2);
    p.i32(2).f64(0.25).f64(0.5);
    return p.b;
}
// Offsets into TwoBytes.
constexpr size_t kEntryCountAt = 4 + 2 * 12;
constexpr size_t kEntryAt = kEntryCountAt + 4;
constexpr size_t kValueCountAt = kEntryAt + 16;

bool Read(EtpParamSel<double>& s, const Bytes& b) {
    return ReadRecordBytes(s, b, 2025.0);
}
void Patch(Bytes& b, size_t at, int32_t x) {
    std::memcpy(b.data() + at, &x, 4);
}

}  // namespace

TEST(EtpParamSel, BlockBytesAreTheFixtureAndReadBack) {
    const EtpParamSel<double> s = Two();
    EXPECT_EQ(RecordBytes(s), TwoBytes());
    EXPECT_EQ(s.DataVer(), 2025.0);
    EXPECT_STREQ(s.CellName(), "ETPSELD");
    EXPECT_EQ(s.BaseCellSKey(), Cell::kCellKey);
    EtpParamSel<double> back;
    ASSERT_TRUE(Read(back, TwoBytes()));
    EXPECT_TRUE(back.IsEqual(s));
    EXPECT_EQ(back.edges[1], (EdgTopo{4, 1, 2}));
    EXPECT_EQ(back.entries[0], (EtpParamEntry{1, -1, Interval(0, 2)}));
    EXPECT_EQ(RecordBytes(EtpParamSel<double>()), Bytes(12, 0));
}

// A refused read leaves the selection as it was.
TEST(EtpParamSel, EveryTruncationAndDamagedEntryFails) {
    const auto fill = [](EtpParamSel<double>& s) { s.Copy(Two()); };
    storedcell::ExpectTruncationsRefused<EtpParamSel<double>>(fill, 2025.0);
    storedcell::ExpectDamageHandled<EtpParamSel<double>>(fill, 2025.0, 80u, 2000);
    const struct {
        const char* what;
        size_t at;
        int32_t value;
    } rows[] = {
        {"negative edge count", 0, -1},
        {"edge count beyond the bytes", 0, 0x7FFFFFFF},
        {"entry count beyond the bytes", kEntryCountAt, 0x10000000},
        {"entry naming no edge", kEntryAt, 2},
        {"entry naming a negative edge", kEntryAt, -1},
        {"run starting before the values", kEntryAt + 8, -1},
        {"run past the values", kEntryAt + 8, 1},
        {"negative run length", kEntryAt + 12, -1},
        {"value count beyond the bytes", kValueCountAt, 3},
    };
    for (const auto& row : rows) {
        Bytes b = TwoBytes();
        Patch(b, row.at, row.value);
        EtpParamSel<double> s = Two();
        EXPECT_FALSE(Read(s, b)) << row.what;
        EXPECT_TRUE(s.IsEqual(Two())) << row.what;
    }
}

// Data of 2023 and older stores 16-byte edges: the first 12 bytes are the
// edge, the rest is dropped; later data is read as 12-byte edges.
TEST(EtpParamSel, Version2023EdgesAreSixteenBytes) {
    Put p;
    p.i32(3);
    for (int k = 0; k < 3; ++k)
        p.i32(k).i32(k + 10).i32(k + 20).i32(99);
    p.i32(0).i32(0);
    EtpParamSel<double> s;
    ASSERT_TRUE(ReadRecordBytes(s, p.b, 2023.0));
    ASSERT_EQ(s.edges.Count(), 3);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(s.edges[k], (EdgTopo{k, k + 10, k + 20}));
    // Written back as 12-byte edges, which version 2025 reads alike.
    EtpParamSel<double> back;
    ASSERT_TRUE(Read(back, RecordBytes(s)));
    EXPECT_TRUE(back.IsEqual(s));
    // The same bytes read as newer data do not fit.
    EtpParamSel<double> newer;
    EXPECT_FALSE(ReadRecordBytes(newer, p.b, 2024.0));
}

TEST(EtpParamSel, RegisteredClonesCarryTheSelection) {
    ASSERT_TRUE(RegisterCellClasses());
    const EtpParamSel<double> s = Two();
    std::unique_ptr<Cell> c(s.Clone());
    ASSERT_NE(dynamic_cast<EtpParamSel<double>*>(c.get()), nullptr);
    EXPECT_TRUE(c->IsEqual(s));
    EtpParamSel<double> other = Two();
    other.values[1] = 0.75;
    EXPECT_FALSE(other.IsEqual(s));
    EXPECT_FALSE(Cell().IsEqual(s));
}

TEST(EtpParamSel, BuiltFromRunsAndFromAnotherSelection) {
    DynamicArray<EdgTopo> edges;
    edges.Add(EdgTopo{0, 0, 0}, 2);
    edges.Add(EdgTopo{1, 0, 0}, 2);
    ArrIntrArr<double> runs;
    runs.AddIntr2Item(0.1, 0.2, 4, 2);
    runs.AddIntr2Item(0.3, 0.4, 4, 2);
    EtpParamSel<double> s;
    s.AllocEtp(edges, runs);
    ASSERT_EQ(s.entries.Count(), 2);
    EXPECT_EQ(s.entries[1], (EtpParamEntry{1, -1, Interval(2, 2)}));
    EXPECT_EQ(s.values.Count(), 4);

    // Appending the other's edge 1 with its entry 1's values.
    const EtpParamSel<double> two = Two();
    EXPECT_EQ(s.AddEtp(two, 1), 2);
    EXPECT_EQ(s.edges[2], (EdgTopo{4, 1, 2}));
    // two's entry 1 does not exist: the edge comes without values.
    EXPECT_EQ(s.entries[2], (EtpParamEntry{2, -1, Interval(4, 0)}));
    EXPECT_EQ(s.AddEtp(s, 1), 3);
    EXPECT_EQ(s.entries[3], (EtpParamEntry{3, -1, Interval(4, 2)}));
    EXPECT_EQ(s.values[5], 0.4);
    EXPECT_EQ(s.AddEtp(two, 2), -1);
    EXPECT_EQ(s.AddEtp(two, -1), -1);
    EXPECT_EQ(s.edges.Count(), 4);
}

// Room without items: zero counts leave every buffer null; a second call
// keeps what was added.
TEST(EtpParamSel, AllocEtpMemReservesRoomOnly) {
    EtpParamSel<double> empty;
    empty.AllocEtpMem(0, 0, 0);
    EXPECT_EQ(empty.edges.Data(), nullptr);
    EXPECT_EQ(empty.entries.Data(), nullptr);
    EXPECT_EQ(empty.values.Data(), nullptr);

    EtpParamSel<double> sel;
    sel.AllocEtpMem(2, 3, 5);
    EXPECT_EQ(sel.edges.Capacity(), 2);
    EXPECT_EQ(sel.entries.Capacity(), 3);
    EXPECT_EQ(sel.values.Capacity(), 5);
    EXPECT_EQ(sel.edges.Count() + sel.entries.Count() + sel.values.Count(), 0);
    sel.values.Add(0.25, 1);
    sel.AllocEtpMem(1, -4, 9);
    EXPECT_EQ(sel.values.Capacity(), 9);
    ASSERT_EQ(sel.values.Count(), 1);
    EXPECT_EQ(sel.values[0], 0.25);
    EXPECT_EQ(sel.entries.Capacity(), 3);
}

}  // namespace EtpParamSelTest
