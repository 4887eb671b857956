// Library views: the window-and-door view's layout after the library view's
// four tags, its pointer following the window or door switch, and views
// stored in the older three-record layout read back by name.

#include "options/building/WinDoorView.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "options/building/WindowOpt.h"
#include "options/tests/OptTestUtil.h"

namespace LibViewTest {

namespace {

using LibViewTest = OptTest;

// The stored form of a view before the library view's tags: the switch and
// the two choices, written as the set of that layout wrote itself.
std::vector<unsigned char> OldLayoutBytes(int sw, const char* windowFile, const char* doorDir) {
    HCell old;
    IntCell* s = new IntCell(sw);
    LibOpt* w = LibOpt::Create();
    LibOpt* d = LibOpt::Create();
    w->At<EnumICell>(LibOpt::kLType)->m_val = 3;
    d->At<EnumICell>(LibOpt::kLType)->m_val = 4;
    w->At<PathCell>(LibOpt::kFile)->m_val.SetString(windowFile);
    d->At<PathCell>(LibOpt::kDir)->m_val.SetString(doorDir);
    old.AddTag("OptI", s);
    old.AddTag("WindowOpt", w);
    old.AddTag("DoorOpt", d);
    return OptBytes(old);
}

// A view as the older class stored itself inside its set: its class key,
// its three records.
class OldView : public HCell {
public:
    uint64_t CellSKey() const override { return WinDoorView::kCellKey; }
};

std::string Hex(const std::vector<unsigned char>& b) {
    std::string s;
    char buf[4];
    for (unsigned char c : b) {
        std::snprintf(buf, sizeof buf, "%02x", c);
        s += buf;
    }
    return s;
}

std::vector<unsigned char> FromHex(const std::string& h) {
    std::vector<unsigned char> out;
    for (size_t i = 0; i + 1 < h.size(); i += 2)
        out.push_back((unsigned char)std::stoi(h.substr(i, 2), nullptr, 16));
    return out;
}

// A view stored by the three-record layout: switch 1 (a door), the window
// choice's file "w.s3d" and the door choice's folder "Doors".
const char kOldView[] =
    "03000000040000004f007000740049000402078daaf795df1f000000000000000b00000032003000320035002e003200"
    "30003300310030003000010000000009000000570069006e0064006f0077004f0070007400d1cfeb3d43447cb0da0000"
    "00000000000b00000032003000320035002e0032003000330031003000300003000000050000004c0054007900700065"
    "00d9b647742078f02d1f000000000000000b00000032003000320035002e003200300033003100300030000300000000"
    "0300000044006900720012893a4b389426b61f000000000000000b00000032003000320035002e003200300033003100"
    "30003000000000000004000000460069006c00650012893a4b389426b629000000000000000b00000032003000320035"
    "002e003200300033003100300030000500000077002e0073003300640000000700000044006f006f0072004f00700074"
    "00d1cfeb3d43447cb0da000000000000000b00000032003000320035002e003200300033003100300030000300000005"
    "0000004c005400790070006500d9b647742078f02d1f000000000000000b00000032003000320035002e003200300033"
    "0031003000300004000000000300000044006900720012893a4b389426b629000000000000000b000000320030003200"
    "35002e003200300033003100300030000500000044006f006f00720073000004000000460069006c00650012893a4b38"
    "9426b61f000000000000000b00000032003000320035002e00320030003300310030003000000000000000";

}  // namespace

TEST_F(LibViewTest, TheOlderLayoutIsPinnedAndReadsIntoTheSwitchAndTheChoices) {
    // The fixture is what that layout writes, byte for byte.
    EXPECT_EQ(Hex(OldLayoutBytes(1, "w.s3d", "Doors")), kOldView);
    WinDoorView v;
    ASSERT_TRUE(ImportBytes(v, FromHex(kOldView)));
    EXPECT_EQ(v.At<IntCell>(WinDoorView::kWinDoor)->m_val, 1);
    EXPECT_EQ(v.At<IntCell>(WinDoorView::kOptI)->m_val, 0) << "the base tag is not the stored switch";
    EXPECT_STREQ(v.WindowChoice()->FileName(), "w.s3d");
    EXPECT_STREQ(v.DoorChoice()->DirName(), "Doors");
    EXPECT_EQ(v.WindowChoice()->Kind(), 3);
    EXPECT_EQ(v.DoorChoice()->Kind(), 4);
    EXPECT_EQ(v.PointerChoice(), v.DoorChoice()) << "bound by the switch";
    // Every truncation fails and leaves the view as it was.
    const std::vector<unsigned char> whole = FromHex(kOldView);
    for (size_t n = 0; n < whole.size(); ++n) {
        WinDoorView w;
        w.WindowChoice()->SetFileName("keep.s3d");
        ASSERT_FALSE(ImportBytes(w, std::vector<unsigned char>(whole.begin(), whole.begin() + long(n)))) << n;
        EXPECT_STREQ(w.WindowChoice()->FileName(), "keep.s3d") << n;
        EXPECT_EQ(w.At<IntCell>(WinDoorView::kWinDoor)->m_val, 0) << n;
    }
}

TEST_F(LibViewTest, AWindowAndDoorSetStoredWithOlderViewsLoads) {
    // The set as the option tree held it: its second view in the older
    // layout, a door whose file is "d.s3d".
    WinDoorObjOpt before;
    OldView* old = new OldView;
    IntCell* sw = new IntCell(1);
    LibOpt* w = LibOpt::Create();
    LibOpt* d = LibOpt::Create();
    w->At<EnumICell>(LibOpt::kLType)->m_val = 3;
    d->At<EnumICell>(LibOpt::kLType)->m_val = 4;
    d->At<PathCell>(LibOpt::kFile)->m_val.SetString("d.s3d");
    old->AddTag("OptI", sw);
    old->AddTag("WindowOpt", w);
    old->AddTag("DoorOpt", d);
    before.GetTagTM(WinDoorObjOpt::kView1)->MoveCell(old);
    const std::vector<unsigned char> bytes = OptBytes(before);
    WinDoorObjOpt after;
    ASSERT_TRUE(ImportBytes(after, bytes));
    WinDoorView* v = after.At<WinDoorView>(WinDoorObjOpt::kView1);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->At<IntCell>(WinDoorView::kWinDoor)->m_val, 1);
    EXPECT_STREQ(v->DoorChoice()->FileName(), "d.s3d");
    // The set takes a staged read's values: its views follow their switch
    // at the next refresh.
    after.Refresh();
    EXPECT_EQ(v->PointerChoice(), v->DoorChoice());
    EXPECT_EQ(after.At<WinDoorView>(WinDoorObjOpt::kView0)->TagCount(), int(WinDoorView::kTagCount));
}

TEST_F(LibViewTest, TheNewLayoutRoundTripsAndTruncationsFail) {
    WinDoorView v;
    v.At<IntCell>(WinDoorView::kWinDoor)->m_val = 1;
    v.At<IntCell>(WinDoorView::kSubType)->m_val = 2;
    v.DoorChoice()->SetFileName("d.s3d");
    const std::vector<unsigned char> bytes = OptBytes(v);
    WinDoorView back;
    ASSERT_TRUE(ImportBytes(back, bytes));
    EXPECT_TRUE(back.IsEqual(v));
    EXPECT_EQ(back.PointerChoice(), back.DoorChoice());
    EXPECT_EQ(back.SubType(), 2);
    for (size_t n = 0; n < bytes.size(); n += 7) {
        WinDoorView w;
        EXPECT_FALSE(ImportBytes(w, std::vector<unsigned char>(bytes.begin(), bytes.begin() + long(n)))) << n;
        EXPECT_EQ(w.At<IntCell>(WinDoorView::kWinDoor)->m_val, 0) << n;
    }
    // Made by class key, with every tag.
    SObject<Cell> made(Cell::CreateByKey(WinDoorView::kCellKey));
    ASSERT_FALSE(made.IsNull());
    EXPECT_EQ(static_cast<WinDoorView*>(made.GetM())->TagCount(), int(WinDoorView::kTagCount));
}

TEST_F(LibViewTest, ThePointerFollowsTheWindowOrDoorSwitch) {
    WinDoorView v;
    v.Refresh();
    EXPECT_EQ(v.PointerChoice(), v.WindowChoice());
    const struct {
        int value;
        int kind;
    } steps[] = {{1, 4}, {0, 3}, {2, 3}, {1, 4}, {7, 4}, {0, 3}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.value);
        v.At<IntCell>(WinDoorView::kWinDoor)->m_val = s.value;
        v.GetTagTM(WinDoorView::kWinDoor)->Dirty();
        v.Refresh();
        ASSERT_NE(v.PointerChoice(), nullptr);
        EXPECT_EQ(v.PointerChoice()->Kind(), s.kind);
        // Without a library the choice is unresolved.
        EXPECT_EQ(v.PointerChoice()->m_dirIndex, -1);
    }
    // Defaults give the choices their kinds back and the switch 0.
    v.DoorChoice()->At<EnumICell>(LibOpt::kLType)->m_val = 8;
    v.At<IntCell>(WinDoorView::kWinDoor)->m_val = 1;
    v.DefaultTags();
    EXPECT_EQ(v.DoorChoice()->Kind(), 4);
    EXPECT_EQ(v.At<IntCell>(WinDoorView::kWinDoor)->m_val, 0);
    v.Refresh();
    EXPECT_EQ(v.PointerChoice(), v.WindowChoice());
}

}  // namespace LibViewTest
