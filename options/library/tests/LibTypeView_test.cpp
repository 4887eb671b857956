/*
 * Checks the library view that adds two subtype filters and a kind to a library choice. The view
 * holds its choice under the LOpt tag, and the Pointer tag only forwards to that same choice, so
 * the forwarding has to be right after creation, import and cloning alike. Ini and DefaultTags are
 * compared by what they clear and what they keep, and the storage test checks that the forwarding
 * tag is left out of the bytes.
 */
#include "options/library/LibTypeView.h"

#include "options/tests/OptTestUtil.h"

namespace LibTypeViewTest {

namespace {

using LibTypeViewTest = OptTest;

// Gives the choice the Pointer tag leads to, or null when the tag is absent, is not a forwarding
// tag, or leads to a cell of another class. The class test comes before the cast, which checks
// nothing itself.
LibOpt* PointerChoice(LibTypeView& v) {
    BTag* p = v.GetTagM(LibTypeView::kPointer);
    if (!p || !p->IsExTag())
        return nullptr;
    Cell* c = p->GetM();
    return c && c->IsInherited(LibOpt::kCellKey) ? static_cast<LibOpt*>(c) : nullptr;
}

TEST_F(LibTypeViewTest, TagsInOrderWithTheForwardingTagOnTheChoice) {
    SObject<Cell> made(Cell::CreateByKey(LibTypeView::kCellKey));
    ASSERT_FALSE(made.IsNull());
    EXPECT_STREQ(made->CellName(), "LibTypeView");
    EXPECT_EQ(Cell::FindDesc(LibTypeView::kCellKey)->base_key, LibView::kCellKey);
    LibTypeView& v = *static_cast<LibTypeView*>(made.GetM());

    const char* names[] = {"OptI", "SubType", "SubType2", "Pointer", "LOpt"};
    ASSERT_EQ(v.TagCount(), LibTypeView::kTagCount);
    for (int i = 0; i < LibTypeView::kTagCount; ++i)
        EXPECT_TRUE(v.GetTag(i)->IsName(names[i])) << i;
    EXPECT_EQ(v.At<IntCell>(LibTypeView::kOptI)->m_val, 0);
    EXPECT_EQ(v.At<IntCell>(LibTypeView::kSubType)->m_val, -1);
    EXPECT_EQ(v.At<IntCell>(LibTypeView::kSubType2)->m_val, -1);
    EXPECT_EQ(v.Kind(), -1);
    EXPECT_TRUE(v.GetTag(LibTypeView::kPointer)->IsExTag());
    EXPECT_EQ(PointerChoice(v), v.Choice());
    // The parent is the LOpt tag and not Pointer: forwarding to a cell does not make the tag its
    // parent.
    EXPECT_EQ(v.Choice()->Parent(), v.GetTagT(LibTypeView::kLOpt));
    // A second call on a view that already has its tags must add none.
    v.AllocTags();
    EXPECT_EQ(v.TagCount(), LibTypeView::kTagCount);
}

TEST_F(LibTypeViewTest, IniAndDefaults) {
    LibTypeView v;
    LibDir dir;
    // A stale position and folder are planted so that Ini has something to clear.
    v.Choice()->m_pos = 4;
    v.Choice()->m_dir = dir;
    v.Ini(6, 2, 3);
    EXPECT_EQ(v.Choice()->m_pos, -1) << "no folder and no file after a new kind";
    EXPECT_TRUE(v.Choice()->m_dir.IsEmpty());
    EXPECT_EQ(v.Kind(), 6);
    EXPECT_EQ(v.At<IntCell>(LibTypeView::kSubType)->m_val, 2);
    EXPECT_EQ(v.At<IntCell>(LibTypeView::kSubType2)->m_val, 3);
    v.At<IntCell>(LibTypeView::kOptI)->m_val = 4;
    v.Choice()->At<PathCell>(LibOpt::kDir)->m_val.SetString("posts");
    // Refreshing here clears the marks left by the setup, so the dirty tags found at the end were
    // marked by DefaultTags.
    v.Refresh();

    // Filters and the choice in use go back; the choice keeps its kind.
    v.DefaultTags();
    EXPECT_EQ(v.Kind(), 6);
    EXPECT_EQ(v.At<IntCell>(LibTypeView::kOptI)->m_val, 0);
    EXPECT_EQ(v.At<IntCell>(LibTypeView::kSubType)->m_val, -1);
    EXPECT_EQ(v.At<IntCell>(LibTypeView::kSubType2)->m_val, -1);
    EXPECT_STREQ(v.Choice()->At<PathCell>(LibOpt::kDir)->m_val.GetString(), "posts");
    for (int t : {int(LibTypeView::kOptI), int(LibTypeView::kSubType), int(LibTypeView::kSubType2)})
        EXPECT_TRUE(v.GetTagT(t)->IsDirty()) << t;
}

TEST_F(LibTypeViewTest, StoredFormLeavesOutTheForwardingTagAndRoundTrips) {
    LibTypeView v;
    v.Ini(5, -1, 7);
    v.Choice()->At<PathCell>(LibOpt::kFile)->m_val.SetString("rail.shp");
    const std::vector<unsigned char> bytes = OptBytes(v);
    ASSERT_GE(bytes.size(), 4u);
    int32_t count = 0;
    // The stored form starts with a 32-bit record count. The view has five tags, and leaving out
    // the forwarding one gives 4.
    std::memcpy(&count, bytes.data(), 4);
    EXPECT_EQ(count, 4) << "four stored records";

    SObject<Cell> back(Cell::CreateByKey(LibTypeView::kCellKey));
    ASSERT_TRUE(ImportBytes(*back.GetM(), bytes));
    LibTypeView& b = *static_cast<LibTypeView*>(back.GetM());
    EXPECT_TRUE(b.IsEqual(v));
    // Exporting the imported view again must give identical bytes, a check that does not depend on
    // what IsEqual compares.
    EXPECT_EQ(OptBytes(b), bytes);
    EXPECT_EQ(b.Kind(), 5);
    EXPECT_EQ(b.At<IntCell>(LibTypeView::kSubType2)->m_val, 7);
    // The forwarding tag still points at the view's own choice.
    EXPECT_EQ(PointerChoice(b), b.Choice());

    // A copy keeps its own forwarding.
    SObject<Cell> copy(v.Clone());
    ASSERT_FALSE(copy.IsNull());
    LibTypeView& c = *static_cast<LibTypeView*>(copy.GetM());
    EXPECT_EQ(c.Kind(), 5);
    EXPECT_EQ(PointerChoice(c), c.Choice());

    // Cut data is refused and leaves the view as it was.
    for (size_t cut : {size_t(0), size_t(3), bytes.size() / 2, bytes.size() - 1}) {
        // Cuts at 0 and 3 end inside the record count, the others further on, the last one a
        // single byte short. A partly applied read would show as kind 5 or second subtype 7
        // instead of the -1 a new view starts with.
        LibTypeView w;
        std::vector<unsigned char> part(bytes.begin(), bytes.begin() + long(cut));
        EXPECT_FALSE(ImportBytes(w, part)) << cut;
        EXPECT_EQ(w.Kind(), -1);
        EXPECT_EQ(w.At<IntCell>(LibTypeView::kSubType2)->m_val, -1);
    }
}

}  // namespace

}  // namespace LibTypeViewTest
