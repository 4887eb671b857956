/*
 * Exercises the tool list of ParamPreset: its text section in a file, its bounds and failures,
 * copying, path splitting, and adding or replacing entries. Write saves a preset to the test's
 * file and returns the text, while Read puts a given text into that file and loads it, so both
 * directions pass through BFile and the disk. The list tests work in memory and watch the entries
 * together with the selection, which has to stay in step with them.
 */
#include "library/ParamPreset.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "options/tests/OptTestUtil.h"

namespace ParamPresetTest {

namespace {

class ParamPresetTest : public OptTest {
protected:
    void SetUp() override {
        OptTest::SetUp();
        const char* t = std::getenv("STAVORA_TEST_TMP");
        m_dir = std::string(t && *t ? t : "/tmp") + "/param_preset";
        std::filesystem::create_directories(m_dir);
        // Named after the running test, so no two tests of this fixture share a file, although the
        // directory is common to them and is never emptied.
        m_file = m_dir + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".psr";
    }

    std::string Write(const ParamPreset& p) {
        BFile f;
        EXPECT_TRUE(f.Open(m_file.c_str(), e_RWWrite));
        p.SaveToolList(f);
        // Closed before Text reads the file, so that everything written has reached it.
        f.Close();
        return Text();
    }
    std::string Text() const {
        std::ifstream in(m_file, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // The temporary stream is destroyed at the end of the statement, which closes the file before
    // Read opens it.
    void Put(const std::string& text) const { std::ofstream(m_file, std::ios::binary) << text; }
    // The version is passed in because the section doesn't hold it; in a whole preset file it
    // stands in a line above.
    bool Read(ParamPreset& p, int version, const std::string& text) const {
        Put(text);
        BFile f;
        EXPECT_TRUE(f.Open(m_file.c_str(), e_RWRead));
        return p.LoadToolList(f, version);
    }

    static WFILE Found(const char* path) {
        WFILE w;
        std::strncpy(w.path, path, sizeof w.path - 1);
        return w;
    }

    std::string m_dir;
    std::string m_file;
};

// A preset kind that counts its resets.
class CountingPreset : public ParamPreset {
public:
    // Virtual, so it also counts a reset that LoadToolList makes on its own when a section breaks
    // off.
    void Reset() override {
        ++resets;
        ParamPreset::Reset();
    }
    int resets = 0;
};

TEST_F(ParamPresetTest, NewPresetHasNoEntriesAndNoSelection) {
    ParamPreset p;
    EXPECT_EQ(p.Tools().Count(), 0);
    EXPECT_EQ(p.Selection(), -1);
    EXPECT_TRUE(p.HeldTag().IsName(""));
    EXPECT_STREQ(p.Ext(), ".psr");
    EXPECT_TRUE(p.IsPresetValid());
}

TEST_F(ParamPresetTest, VersionTwoSectionIsWrittenAsGivenAndReadsBack) {
    ParamPreset p;
    p.Tools().Add(new PFile("Shingles", "flat tile.s3d", 10), 1);
    p.Tools().Add(new PFile("Ridge", "", 8), 1);
    p.SetSelection(1);
    // Lengths in metres: a host unit of centimetres must not change the 0.
    UseScale(0.01);
    // The count, then four lines for each entry (folder, file, kind, value), then the selection.
    // The number before a text is its length, so the empty file name is written as "0 " with the
    // space kept.
    EXPECT_EQ(Write(p),
              "2\n"
              "8 Shingles\n"
              "13 flat tile.s3d\n"
              "10\n"
              "0.000000\n"
              "5 Ridge\n"
              "0 \n"
              "8\n"
              "0.000000\n"
              "1\n");

    ParamPreset q;
    ASSERT_TRUE(Read(q, 2, Text()));
    ASSERT_EQ(q.Tools().Count(), 2);
    // The entries were written with kinds 10 and 8 but come back as 7: reading a section does not
    // take over the kind found in the file.
    EXPECT_EQ(*q.Tools()[0], PFile("Shingles", "flat tile.s3d", 7));
    EXPECT_EQ(*q.Tools()[1], PFile("Ridge", "", 7));
    EXPECT_EQ(q.Selection(), 1);
}

TEST_F(ParamPresetTest, VersionOneHasNoSelectionAndEntriesAppend) {
    ParamPreset p;
    p.Tools().Add(new PFile("Old", "a.s3d", 3), 1);
    // Version 1 has two lines per entry and ends after the last one. The two entries go behind the
    // one already there, making three, and get kind 7 although no kind is written.
    ASSERT_TRUE(Read(p, 1, "2\n3 Dir\n5 b.s3d\n3 Dir\n7 c d.s3d\n"));
    ASSERT_EQ(p.Tools().Count(), 3);
    EXPECT_EQ(*p.Tools()[0], PFile("Old", "a.s3d", 3));
    EXPECT_EQ(*p.Tools()[2], PFile("Dir", "c d.s3d", 7));
    EXPECT_EQ(p.Selection(), -1);
}

TEST_F(ParamPresetTest, OtherVersionsReadNothing) {
    ParamPreset p;
    // An unknown version counts as success with nothing taken in; the text isn't looked at, so
    // even "garbage" passes.
    EXPECT_TRUE(Read(p, 3, "1\n3 Dir\n5 b.s3d\n"));
    EXPECT_TRUE(Read(p, 0, "garbage"));
    EXPECT_EQ(p.Tools().Count(), 0);
}

TEST_F(ParamPresetTest, BadSectionsFailAndResetOnlyWhereTheFormatSays) {
    // One character over each limit: the longest folder is 259 and the longest name 255.
    const std::string dir260 = "260 " + std::string(260, 'd') + "\n";
    const std::string name256 = "256 " + std::string(256, 'n') + "\n";
    // `entries` includes the one each preset starts with: 1 means that nothing was added, 2 that
    // one entry was read before the failure, and 0 that the preset was reset.
    struct Case {
        const char* what;
        int version;
        std::string text;
        int entries;  // kept after the failure
        bool reset;
    };
    // A bad count, folder or name stops the reading and keeps what was there. In version 2 a
    // missing kind, value or selection line resets the whole preset, including entries that it
    // held before the load.
    const Case cases[] = {
        {"no count", 2, "", 1, false},
        {"negative count", 2, "-1\n", 1, false},
        {"count beyond the bound", 1, "2000000\n", 1, false},
        {"folder of 260", 2, "1\n" + dir260 + "5 b.s3d\n7\n0\n0\n", 1, false},
        {"name of 256", 1, "2\n3 Dir\n5 b.s3d\n3 Dir\n" + name256, 2, false},
        {"huge length", 2, "1\n999999999 x\n", 1, false},
        {"text cut short", 1, "1\n3 Dir\n20 short\n", 1, false},
        {"entry missing", 1, "2\n3 Dir\n5 b.s3d\n", 2, false},
        {"no kind line", 2, "1\n3 Dir\n5 b.s3d\n", 0, true},
        {"no value line", 2, "1\n3 Dir\n5 b.s3d\n7\n", 0, true},
        {"no selection", 2, "1\n3 Dir\n5 b.s3d\n7\n0.0\n", 0, true},
        {"no selection, no entries", 2, "0\n", 0, true},
    };
    for (const Case& c : cases) {
        CountingPreset p;
        p.Tools().Add(new PFile("Kept", "k.s3d", 3), 1);
        // A selection of 0 to start with makes a reset visible, as that sets it to -1.
        p.SetSelection(0);
        EXPECT_FALSE(Read(p, c.version, c.text)) << c.what;
        EXPECT_EQ(p.Tools().Count(), c.entries) << c.what;
        EXPECT_EQ(p.resets, c.reset ? 1 : 0) << c.what;
        EXPECT_EQ(p.Selection(), c.reset ? -1 : 0) << c.what;
    }
}

TEST_F(ParamPresetTest, LimitsOfFolderAndNameAreInclusive) {
    ParamPreset p;
    // Exactly at both limits, the counterpart to the 260 and 256 that fail above.
    p.Tools().Add(new PFile(std::string(259, 'd').c_str(), std::string(255, 'n').c_str(), 1), 1);
    p.SetSelection(0);
    ParamPreset q;
    ASSERT_TRUE(Read(q, 2, Write(p)));
    ASSERT_EQ(q.Tools().Count(), 1);
    EXPECT_EQ(q.Tools()[0]->m_dir.Length(), 259);
    EXPECT_EQ(q.Tools()[0]->m_file.Length(), 255);
}

TEST_F(ParamPresetTest, CopyIsDeepAndMarksTheSelection) {
    ParamPreset a;
    a.Tools().Add(new PFile("D", "f.s3d", 8), 1);
    a.SetSelection(0);
    ParamPreset b;
    b.Tools().Add(new PFile("X", "y", 1), 1);
    // Clears the dirty mark left by the changes so far, so that the mark seen after Copy can only
    // come from Copy.
    b.HeldTag().Refresh();
    ASSERT_FALSE(b.HeldTag().IsDirty());
    b.Copy(a);
    ASSERT_EQ(b.Tools().Count(), 1);
    // Another object with equal content: each preset holds its own entries, so the later Reset of
    // b leaves a untouched.
    EXPECT_NE(b.Tools()[0], a.Tools()[0]);
    EXPECT_EQ(*b.Tools()[0], *a.Tools()[0]);
    EXPECT_EQ(b.Selection(), 0);
    EXPECT_TRUE(b.HeldTag().IsDirty());
    b.Reset();
    EXPECT_EQ(b.Tools().Count(), 0);
    EXPECT_EQ(b.Selection(), -1);
    EXPECT_EQ(a.Tools().Count(), 1);
}

TEST_F(ParamPresetTest, PathsSplitAtEverySeparator) {
    struct Case {
        const char* path;
        std::vector<std::string> parts;
    };
    // A separator at the start or a doubled one gives an empty part, while one at the end adds
    // nothing: "/lib/..." starts with "", "a//b" has three parts, "a/b/" two. An empty path has no
    // parts at all.
    const Case cases[] = {
        {"/lib/Shingles/a.s3d", {"", "lib", "Shingles", "a.s3d"}},
        {"a//b", {"a", "", "b"}},
        {"a/b/", {"a", "b"}},
        {"", {}},
        {"name", {"name"}},
    };
    for (const Case& c : cases) {
        Container<DynamicString<char>> out;
        ParamPreset::DecomposePath(out, c.path);
        std::vector<std::string> got;
        for (int i = 0; i < out.Count(); ++i)
            got.push_back(out[i]->GetString());
        EXPECT_EQ(got, c.parts) << c.path;
    }
}

TEST_F(ParamPresetTest, AddingFoundFilesTakesFolderAndNameAndSelects) {
    ParamPreset p;
    // Two parts are too few, though they would name a folder and a file; a path with directories
    // above the folder is accepted.
    EXPECT_FALSE(p._AddListFile_unsafe(Found("Shingles/a.s3d"), 10, false));
    EXPECT_TRUE(p._AddListFile_unsafe(Found("/lib/Shingles/a.s3d"), 10, true));
    EXPECT_TRUE(p._AddListFile_unsafe(Found("/lib/Ridge/r.s3d"), 10, true));
    EXPECT_EQ(p.Selection(), 1);
    // The same file again: kept once with the flag, added without it.
    EXPECT_FALSE(p._AddListFile_unsafe(Found("/other/Shingles/a.s3d"), 10, true));
    EXPECT_EQ(p.Tools().Count(), 2);
    EXPECT_EQ(p.Selection(), 1);
    EXPECT_TRUE(p._AddListFile_unsafe(Found("/lib/Shingles/a.s3d"), 10, false));
    EXPECT_EQ(p.Tools().Count(), 3);
    EXPECT_EQ(*p.Tools()[0], PFile("Shingles", "a.s3d", 10));
    EXPECT_EQ(*p.Tools()[1], PFile("Ridge", "r.s3d", 10));
}

TEST_F(ParamPresetTest, ReplacingNeedsASelectionAndANewFile) {
    ParamPreset p;
    // The list is empty and nothing is selected, so there is no entry to replace.
    EXPECT_FALSE(p._ReplaceListFile_unsafe(Found("/lib/A/a.s3d"), 8, false));
    ASSERT_TRUE(p._AddListFile_unsafe(Found("/lib/A/a.s3d"), 8, false));
    ASSERT_TRUE(p._AddListFile_unsafe(Found("/lib/B/b.s3d"), 8, false));
    // Adding selected B/b.s3d at index 1. A/a.s3d already stands at index 0, and the flag refuses
    // a second one.
    EXPECT_FALSE(p._ReplaceListFile_unsafe(Found("/lib/A/a.s3d"), 8, true));
    EXPECT_FALSE(p._ReplaceListFile_unsafe(Found("C/c.s3d"), 8, false));
    // The kind is replaced together with the folder and name, so the entry now has 9 where it had
    // 8.
    EXPECT_TRUE(p._ReplaceListFile_unsafe(Found("/lib/C/c.s3d"), 9, true));
    EXPECT_EQ(*p.Tools()[1], PFile("C", "c.s3d", 9));
    EXPECT_EQ(p.Tools().Count(), 2);
    // SetSelection is given an index beyond the two entries; replacing checks the range and
    // refuses.
    p.SetSelection(5);
    EXPECT_FALSE(p._ReplaceListFile_unsafe(Found("/lib/D/d.s3d"), 8, false));
}

}  // namespace

}  // namespace ParamPresetTest
