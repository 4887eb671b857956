/*
 * Checks the library choice cell and the two owned lists, one of tool entries and one of choices,
 * through defaults, copying, comparison and storage. The storage tests export a cell to bytes,
 * import them into a fresh cell and compare the two; hand-built byte strings cover the older entry
 * form and input that must be refused. A choice has two parts that behave differently: its tags
 * are the stored choice, while the position and the folder and file links are a cache that Reset
 * clears.
 */
#include "options/library/LibOpt.h"

#include "options/tests/OptTestUtil.h"

namespace LibOptTest {

namespace {

using LibOptTest = OptTest;

TEST_F(LibOptTest, ChoiceSetHasThreeKeptTags) {
    CheckOptCase({LibOpt::kCellKey,
                  {{"LType", ec_LibType::kCellKey, -1, false, true},
                   {"Dir", PathCell::kCellKey, 0, false, true},
                   {"File", PathCell::kCellKey, 0, false, true}}});
    LibOpt o;
    EXPECT_EQ(o.m_pos, -1);
    EXPECT_TRUE(o.m_dir.IsEmpty());
}

TEST_F(LibOptTest, CopyTakesTheChoiceAndTheCache) {
    // These objects are declared before the choices so that they are destroyed after them: the
    // links in a and b hold the addresses of these very objects, as the Get checks show.
    LibDir kind, dir;
    LibFile file;
    LibOpt a;
    a.At<EnumICell>(LibOpt::kLType)->m_val = 3;
    a.At<PathCell>(LibOpt::kDir)->m_val.SetString("doors");
    a.At<PathCell>(LibOpt::kFile)->m_val.SetString("d1.s3d");
    a.m_pos = 17;
    a.m_typeDir = kind;
    a.m_dir = dir;
    a.m_file = file;
    // Refreshing first leaves the source unmarked, so the IsDirty check after the copy can fail
    // only because of the copy.
    a.Refresh();

    LibOpt b(a);
    EXPECT_TRUE(b.IsEqual(a));
    EXPECT_EQ(b.m_pos, 17);
    EXPECT_EQ(b.m_typeDir.Get(), &kind);
    EXPECT_EQ(b.m_dir.Get(), &dir);
    EXPECT_EQ(b.m_file.Get(), &file);
    EXPECT_FALSE(a.IsDirty()) << "copying marks nothing";

    // Only the cache goes: the position falls from 17 to -1 and the file link to null, while the
    // File tag is not touched.
    b.Reset();
    EXPECT_EQ(b.m_pos, -1);
    EXPECT_EQ(b.m_file.Get(), nullptr);
    EXPECT_STREQ(b.At<PathCell>(LibOpt::kFile)->m_val.GetString(), "d1.s3d") << "the choice stays";
}

std::vector<unsigned char> Stored(const Cell& c) {
    return OptBytes(c);
}

TEST_F(LibOptTest, ToolListKeepsItsEntriesAndNullSlotsAcrossStorage) {
    PFileContCell c;
    c.m_list.Add(new PFile("walls", "w1.s3d", 2), 1);
    c.m_list.Add(nullptr, 1);
    // An entry with an empty folder and type -1 sits next to the null slot, so the round trip has
    // to tell a present but nearly empty entry from an absent one.
    c.m_list.Add(new PFile("", "x.s2d", -1), 1);

    PFileContCell back;
    ASSERT_TRUE(ImportBytes(back, Stored(c)));
    ASSERT_EQ(back.m_list.Count(), 3);
    EXPECT_EQ(back.m_list[1], nullptr);
    ASSERT_NE(back.m_list[0], nullptr);
    EXPECT_STREQ(back.m_list[0]->m_dir.GetString(), "walls");
    EXPECT_STREQ(back.m_list[0]->m_file.GetString(), "w1.s3d");
    EXPECT_EQ(back.m_list[0]->m_type, 2);
    EXPECT_TRUE(back.IsEqual(c));

    // Older lists stored bare entries (a tag count of 0): they read as empty.
    ByteBuilder old;
    // Reads as two slots: flag 1 with a tag count of 0, then flag 0. The first becomes an entry
    // left at its defaults, type -1 and no file name, and the second a null.
    old.I32(2).U8(1).I32(0).U8(0);
    PFileContCell fromOld;
    ASSERT_TRUE(ImportBytes(fromOld, old.b));
    ASSERT_EQ(fromOld.m_list.Count(), 2);
    EXPECT_EQ(fromOld.m_list[0]->m_type, -1);
    EXPECT_STREQ(fromOld.m_list[0]->m_file.GetString(), "");
    EXPECT_EQ(fromOld.m_list[1], nullptr);
}

// Both owned lists, the tool list and the list of choices, share one
// stored form and its refusals.
TEST_F(LibOptTest, OwnedListsRefuseBadCountsAndEntries) {
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
    };
    // Each slot takes at least its flag byte, so a count of 1000 with one byte behind it cannot be
    // met. The last case has a flagged entry that announces three tags and then ends.
    const Case cases[] = {
        {"negative count", ByteBuilder().I32(-1).b},
        {"count beyond the bytes", ByteBuilder().I32(1000).U8(0).b},
        {"missing flag", ByteBuilder().I32(1).b},
        {"entry cut short", ByteBuilder().I32(1).U8(1).I32(3).b},
    };
    for (const Case& c : cases) {
        PFileContCell tools;
        EXPECT_FALSE(ImportBytes(tools, c.bytes)) << c.what;
        LibOptContCell choices;
        EXPECT_FALSE(ImportBytes(choices, c.bytes)) << c.what;
    }
}

TEST_F(LibOptTest, ChoiceListKeepsItsChoicesAndNamesThemByFile) {
    LibOptContCell c;
    auto* chair = new LibOpt;
    chair->At<EnumICell>(LibOpt::kLType)->m_val = 9;
    chair->SetDirName("Chairs");
    chair->SetFileName("chair.s3d");
    c.m_list.Add(chair, 1);
    c.m_list.Add(nullptr, 1);
    c.m_list.Add(new LibOpt, 1);
    EXPECT_EQ(c.Count(), 3);
    EXPECT_STREQ(c.Name(0), "chair.s3d");
    EXPECT_STREQ(c.Name(1), "");
    EXPECT_STREQ(c.Name(2), "") << "a choice without a file";
    // Index 3 is one past the last slot. A null slot, a choice without a file and an index out of
    // range all give the same empty text, so a caller who must tell them apart needs Count and the
    // list itself.
    EXPECT_STREQ(c.Name(3), "");

    LibOptContCell back;
    ASSERT_TRUE(ImportBytes(back, Stored(c)));
    ASSERT_EQ(back.Count(), 3);
    EXPECT_EQ(back.m_list[1], nullptr);
    EXPECT_EQ(back.m_list[0]->Kind(), 9);
    EXPECT_STREQ(back.m_list[0]->DirName(), "Chairs");
    EXPECT_TRUE(back.IsEqual(c));

    LibOptContCell copy;
    copy.ProcessObj(c);
    EXPECT_TRUE(copy.IsEqual(c));
    EXPECT_NE(copy.m_list[0], c.m_list[0]) << "choices are clones";
    // Renaming the file in the clone must break equality, which shows that IsEqual looks into the
    // choices and that the source does not change along with the copy.
    copy.m_list[0]->SetFileName("stool.s3d");
    EXPECT_FALSE(copy.IsEqual(c));
    // The other list is empty, so a copy wrongly taken from it would show as a count of 0 instead
    // of 3.
    PFileContCell other;
    copy.ProcessObj(other);
    EXPECT_EQ(copy.Count(), 3) << "another class is not taken";
}

TEST_F(LibOptTest, ToolListsCompareInOrderAndCopyDeep) {
    PFileContCell a, b;
    // Both lists hold the same two entries in opposite order; position counts, so they are not
    // equal.
    a.m_list.Add(new PFile("a", "1", 1), 1);
    a.m_list.Add(new PFile("b", "2", 1), 1);
    b.m_list.Add(new PFile("b", "2", 1), 1);
    b.m_list.Add(new PFile("a", "1", 1), 1);
    EXPECT_FALSE(a.IsEqual(b));

    PFileContCell c;
    c.ProcessObj(a);
    EXPECT_TRUE(c.IsEqual(a));
    EXPECT_NE(c.m_list[0], a.m_list[0]) << "entries are copies";
    a.m_list[0]->m_file.SetString("changed");
    EXPECT_STREQ(c.m_list[0]->m_file.GetString(), "1");
    EXPECT_TRUE(PFileContCell().IsEqual(PFileContCell()));
}

}  // namespace

}  // namespace LibOptTest
