// Shingle preset files: the exact text written, what reads back, the
// versions refused, truncated files, saves that cannot complete, the panel
// cell's view of a preset and the library-file factory.

#include "library/ShinglesPreset.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "library/Shape1D.h"
#include "library/Shape2D.h"
#include "library/Shape3D.h"
#include "library/tests/LibFixtures.h"
#include "options/building/RoofOpt.h"
#include "options/tests/OptTestUtil.h"

namespace ShinglesPresetTest {

namespace {

// Each test works in a folder of its own, named after the running test, so files left by one
// cannot feed another. SetUp runs the base class first, then wipes and remakes the folder; m_file
// is just a path in it, and nothing exists there until a test writes or saves.
class PsrTest : public OptTest {
protected:
    void SetUp() override {
        OptTest::SetUp();
        // An empty variable counts as unset, so the folder never lands at the root of the file
        // system by accident.
        const char* t = std::getenv("STAVORA_TEST_TMP");
        m_dir = std::string(t && *t ? t : "/tmp") + "/shingles_preset/" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
        m_file = m_dir + "/p.psr";
    }
    std::string m_dir;
    std::string m_file;
};

// The text of n zero values as a save writes them: one per line with six decimals. Tests put it
// around the values they set so that the total stays fourteen.
std::string Zeros(int n) {
    std::string s;
    for (int i = 0; i < n; ++i)
        s += "0.000000\n";
    return s;
}

// Compares entries, selection, flags and values, but not valid, state or id. The count is asserted
// first because the loop indexes both lists; a failed assert leaves this function only, and the
// calling test goes on.
void ExpectEqual(const ShinglesPreset& a, const ShinglesPreset& b) {
    ASSERT_EQ(a.Tools().Count(), b.Tools().Count());
    for (int i = 0; i < a.Tools().Count(); ++i)
        EXPECT_TRUE(*a.Tools()[i] == *b.Tools()[i]) << i;
    EXPECT_EQ(a.Selection(), b.Selection());
    EXPECT_EQ(a.flags, b.flags);
    for (int i = 0; i < ShinglesPreset::kNumberCount; ++i)
        EXPECT_NEAR(a.numbers[i], b.numbers[i], 1e-9) << i;
}

// A preset with two entries (one with an empty folder), a selection, both
// switches and fourteen distinct values.
void Fill(ShinglesPreset& p) {
    // Folder, file name and kind. Kind 7 is what a read gives back for an entry, so a filled
    // preset can be compared directly with its reloaded copy.
    p.Tools().Add(new PFile("tiles", "flat.s3d", 7), 2);
    p.Tools().Add(new PFile("", "ridge.s3d", 7), 2);
    p.SetSelection(1);
    p.flags = 3;
    // Gives 0.125 up to 1.75. Multiples of 0.125 need at most three decimals, so six decimals of
    // text lose nothing, and since no two values are equal a swapped pair would show.
    for (int i = 0; i < ShinglesPreset::kNumberCount; ++i)
        p.numbers[i] = 0.125 * (i + 1);
}

}  // namespace

// With a count of 0 no entry lines follow, so the selection (-1 for none) comes straight after the
// count, then the flags and the values.
TEST_F(PsrTest, EmptyPresetWritesTheVersionTheCountNoSelectionTheFlagsAndFourteenRealsAndReadsBack) {
    ShinglesPreset p;
    EXPECT_EQ(p.id.kind, 10);
    EXPECT_STREQ(p.Ext(), ".psr");
    ASSERT_TRUE(p.SaveFile(m_file.c_str()));
    EXPECT_EQ(libfix::ReadText(m_file), "version 2\n0\n-1\n0\n" + Zeros(14));
    ShinglesPreset back;
    back.numbers[3] = 9;  // a read replaces the values
    ASSERT_TRUE(back.LoadPath(m_file.c_str()));
    ExpectEqual(p, back);
    EXPECT_TRUE(back.valid);
    EXPECT_EQ(back.state, 1);
}

// A save multiplies lengths by the scene scale and a load divides by it: 20 units * 0.01 = 0.2 m,
// and back to 20. That division may round, hence the tolerance on the length, while the drift
// skips the scale and is compared exactly.
TEST_F(PsrTest, LengthsAreWrittenInMetresAndDriftIsWrittenAsItIs) {
    UseScale(0.01);  // one scene unit is a centimetre
    ShinglesPreset p;
    p.numbers[ShinglesPreset::kOverlayX] = 20;  // 0.2 m
    p.numbers[ShinglesPreset::kDriftX] = 0.25;
    p.numbers[ShinglesPreset::kInnerOffset] = 5;
    ASSERT_TRUE(p.SaveFile(m_file.c_str()));
    // Three of the fourteen values are set: the first, the second and the last. Eleven zeros lie
    // between them, which also pins the order of the values in the file.
    EXPECT_EQ(libfix::ReadText(m_file),
              "version 2\n0\n-1\n0\n0.200000\n0.250000\n" + Zeros(11) + "0.050000\n");
    ShinglesPreset back;
    ASSERT_TRUE(back.LoadPath(m_file.c_str()));
    EXPECT_NEAR(back.numbers[ShinglesPreset::kOverlayX], 20, 1e-9);
    EXPECT_EQ(back.numbers[ShinglesPreset::kDriftX], 0.25);
}

TEST_F(PsrTest, EntriesReadBackWithKindSevenWhateverWasStored) {
    ShinglesPreset p;
    Fill(p);
    // A kind other than 7 shows that the save writes the stored kind, while the load replaces it.
    p.Tools()[0]->m_type = 5;
    ASSERT_TRUE(p.SaveFile(m_file.c_str()));
    const std::string text = libfix::ReadText(m_file);
    // An entry is folder, name, kind and a real, one per line. Both strings carry their length in
    // front, so the empty folder of the second entry is written as "0 " and still takes its line.
    EXPECT_EQ(text.substr(0, 50), "version 2\n2\n5 tiles\n8 flat.s3d\n5\n0.000000\n0 \n9 rid");
    ShinglesPreset back;
    // The file lies directly in m_dir, whereas LoadFile looks below the folder of the preset's
    // kind, so it finds nothing; LoadPath takes the path as given.
    EXPECT_FALSE(back.LoadFile(m_dir.c_str(), "", "p.psr")) << "the kind folder is part of the path";
    ASSERT_TRUE(back.LoadPath(m_file.c_str()));
    // Set after the save, so that p now holds what the load is expected to give.
    p.Tools()[0]->m_type = 7;
    ExpectEqual(p, back);
    EXPECT_STREQ(back.Tools()[1]->m_dir.GetString(), "");

    // Through the library layout: root + "/ShingleRoof" + folder + name.
    const std::string put = libfix::PutLibFile(m_dir, 10, "roofs", "p.psr", text);
    ASSERT_FALSE(put.empty());
    ShinglesPreset lib;
    ASSERT_TRUE(lib.LoadFile(m_dir.c_str(), "roofs", "p.psr"));
    ExpectEqual(p, lib);
    EXPECT_STREQ(lib.id.folder.GetString(), "roofs");
}

// A version 1 entry is just folder and name, and the values follow the entries at once, with no
// selection or flags line. The flags are set to 2 beforehand because the file has none to replace
// them.
TEST_F(PsrTest, VersionOneEntriesGetKindSevenNoSelectionAndKeepTheFlags) {
    ASSERT_TRUE(libfix::WriteText(m_file, "version 1\n1\n5 tiles\n5 a.s3d\n" + Zeros(13) + "0.500000\n"));
    ShinglesPreset p;
    p.flags = 2;
    ASSERT_TRUE(p.LoadPath(m_file.c_str()));
    ASSERT_EQ(p.Tools().Count(), 1);
    EXPECT_EQ(p.Tools()[0]->m_type, 7);
    EXPECT_STREQ(p.Tools()[0]->m_file.GetString(), "a.s3d");
    EXPECT_EQ(p.Selection(), -1);
    EXPECT_EQ(p.flags, 2);
    EXPECT_EQ(p.numbers[ShinglesPreset::kInnerOffset], 0.5);
}

TEST_F(PsrTest, FilesThatAreNotReadLeaveThePresetAsItWas) {
    // A complete version 2 body with flags 1, so the version line alone decides the refusal, and a
    // body read by mistake would change the filled preset.
    const std::string body = "0\n-1\n1\n" + Zeros(14);
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"a later version", "version 3\n" + body},
        {"version 0", "version 0\n" + body},
        {"no version line", body},
        {"a version line with more", "version 2 x\n" + body},
        {"an empty file", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(libfix::WriteText(m_file, c.text));
        ShinglesPreset p;
        Fill(p);
        // The state before the load is kept through Copy, which has its own test below.
        ShinglesPreset before;
        before.Copy(p);
        EXPECT_FALSE(p.LoadPath(m_file.c_str()));
        ExpectEqual(p, before);
        EXPECT_FALSE(p.valid);
    }
    ShinglesPreset p;
    EXPECT_FALSE(p.LoadPath((m_dir + "/missing.psr").c_str()));
}

// Unlike a refused version line, which leaves the preset untouched, a failure after a good one
// empties it. The preset is filled before each load so that the reset can be seen.
TEST_F(PsrTest, EveryTruncationAndDamagedLineFailsAndResets) {
    ShinglesPreset p;
    Fill(p);
    ASSERT_TRUE(p.SaveFile(m_file.c_str()));
    const std::string whole = libfix::ReadText(m_file);
    // Cuts inside the version line leave no version to read; a cut inside
    // the last number (or just before the last line end) fails like any
    // other: the number read is not the one written.
    const size_t firstBody = whole.find('\n') + 1;
    // The first cut keeps the version line alone; the last drops nothing but the final line end.
    for (size_t n = firstBody; n < whole.size(); ++n) {
        SCOPED_TRACE(n);
        ASSERT_TRUE(libfix::WriteText(m_file, whole.substr(0, n)));
        ShinglesPreset q;
        Fill(q);
        EXPECT_FALSE(q.LoadPath(m_file.c_str()));
        EXPECT_EQ(q.Tools().Count(), 0);
        EXPECT_EQ(q.flags, 0);
        EXPECT_EQ(q.numbers[0], 0.0);
    }
    const std::string damaged[] = {
        "version 2\n1\n300 x\n",                                    // a folder longer than it can be
        "version 2\n-1\n",                                          // a negative count
        "version 2\n0\n-1\nx\n" + Zeros(14),                        // flags not a number
        "version 2\n0\n-1\n0\n" + Zeros(5) + "nan\n" + Zeros(8),    // a value not finite
        "version 2\n0\n-1\n0\n" + Zeros(5) + "1e999\n" + Zeros(8),  // nor is this
        "version 2\n99999999999\n",                                 // a count past int
    };
    for (const std::string& t : damaged) {
        SCOPED_TRACE(t.substr(0, 30));
        ASSERT_TRUE(libfix::WriteText(m_file, t));
        ShinglesPreset q;
        EXPECT_FALSE(q.LoadPath(m_file.c_str()));
    }
    // A selection names one of the entries read, or none (-1).
    const std::string selLine = "\n1\n3\n";  // selection 1, then the flags
    // The leading line end makes the 1 a whole line, so the match cannot begin inside another
    // number or a name.
    const size_t at = whole.find(selLine);
    ASSERT_NE(at, std::string::npos);
    for (const char* sel : {"99", "2", "-2", "0", "-1"}) {
        SCOPED_TRACE(sel);
        std::string t = whole;
        t.replace(at, selLine.size(), std::string("\n") + sel + "\n3\n");
        ASSERT_TRUE(libfix::WriteText(m_file, t));
        ShinglesPreset q;
        // The file holds two entries, so -1, 0 and 1 are accepted. 2 is one past the end, and
        // after a refusal the selection is back at -1.
        const bool listed = std::atoi(sel) >= -1 && std::atoi(sel) < 2;
        EXPECT_EQ(q.LoadPath(m_file.c_str()), listed);
        EXPECT_EQ(q.Selection(), listed ? std::atoi(sel) : -1);
    }
}

TEST_F(PsrTest, ASaveThatCannotCompleteReportsFailureAndKeepsTheOldFile) {
    ShinglesPreset p;
    Fill(p);
    ASSERT_TRUE(p.SaveFile(m_file.c_str()));
    const std::string old = libfix::ReadText(m_file);
    // A folder stands where the file should go: the rename fails.
    const std::string dirPath = m_dir + "/taken.psr";
    std::filesystem::create_directories(dirPath + "/inner");
    EXPECT_FALSE(p.SaveFile(dirPath.c_str()));
    EXPECT_TRUE(std::filesystem::is_directory(dirPath + "/inner"));
    // The save writes to a ".part" file beside the target and renames it at the end, which is how
    // an old file survives a failed save. The part file must not stay behind.
    EXPECT_FALSE(std::filesystem::exists(dirPath + ".part"));
    // A parent that is a file: nothing can be opened.
    EXPECT_FALSE(p.SaveFile((m_file + "/x.psr").c_str()));
    EXPECT_EQ(libfix::ReadText(m_file), old);
    EXPECT_FALSE(p.SaveFile(""));
}

TEST_F(PsrTest, CopyTakesTheListTheSelectionTheFlagsAndTheValues) {
    ShinglesPreset a, b;
    Fill(a);
    // An entry already in the target shows that Copy replaces the list and does not append to it.
    b.Tools().Add(new PFile("x", "y.s3d", 7), 1);
    EXPECT_TRUE(b.Copy(a));
    ExpectEqual(a, b);
    b.Reset();
    EXPECT_EQ(b.Tools().Count(), 0);
    EXPECT_EQ(b.Selection(), -1);
    EXPECT_EQ(b.flags, 0);
    EXPECT_EQ(b.numbers[13], 0.0);
    // From a plain preset only the list comes.
    ParamPreset plain;
    plain.Tools().Add(new PFile("d", "f.s3d", 7), 1);
    a.Copy(plain);
    // The two entries of a gave way to the one of the plain preset, while its flags stayed, since
    // a ParamPreset has none to give.
    EXPECT_EQ(a.Tools().Count(), 1);
    EXPECT_EQ(a.flags, 3);
}

// Bit 0 of the flags is the scaling switch and bit 1 the overlay fix. 6 is binary 110, so the fix
// is on and the upper bit is lost, giving 2; -1 has all bits set and gives 3.
TEST_F(PsrTest, PresetsPassThroughThePanelCell) {
    struct Case {
        int32_t flags;
        bool scaling;
        bool fix;
        int32_t back;
    };
    // Bits above the two switches are not kept.
    const Case cases[] = {{0, false, false, 0}, {1, true, false, 1}, {2, false, true, 2},
                          {3, true, true, 3},   {6, false, true, 2}, {-1, true, true, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        ShinglesPreset in;
        in.flags = c.flags;
        // Multiples of 0.25 are exact in binary, so the values can be compared without a
        // tolerance: the first is 0.25, the second 0.5 and the fourteenth 3.5.
        for (int i = 0; i < ShinglesPreset::kNumberCount; ++i)
            in.numbers[i] = 0.25 * (i + 1);
        ShinglesPresetCell cell;
        cell.Refresh();
        ASSERT_TRUE(in.ToCell(cell));
        EXPECT_EQ(cell.At<BoolCell>(ShinglesPresetCell::kScaling)->IsOn(), c.scaling);
        EXPECT_EQ(cell.At<BoolCell>(ShinglesPresetCell::kOverlayYFix)->IsOn(), c.fix);
        EXPECT_EQ(cell.At<DblCell>(ShinglesPresetCell::kOverlayX)->m_val, 0.25);
        EXPECT_EQ(cell.At<DblCell>(ShinglesPresetCell::kDriftX)->m_val, 0.5);
        EXPECT_EQ(cell.At<DblCell>(ShinglesPresetCell::kInnerOffset)->m_val, 3.5);
        EXPECT_TRUE(cell.IsDirty());

        ShinglesPreset out;
        ASSERT_TRUE(out.FromCell(cell));
        EXPECT_EQ(out.flags, c.back);
        for (int i = 0; i < ShinglesPreset::kNumberCount; ++i)
            EXPECT_EQ(out.numbers[i], in.numbers[i]) << i;

        // The cell's stored form carries the preset as well.
        ShinglesPresetCell back;
        ASSERT_TRUE(ImportBytes(back, OptBytes(cell)));
        ShinglesPreset again;
        ASSERT_TRUE(again.FromCell(back));
        EXPECT_EQ(again.flags, c.back);
        EXPECT_EQ(again.numbers[13], 3.5);
    }
}

// The wrong cell sits at the last of the fourteen values. Scaling and the first value staying
// unset therefore shows that all tags are checked before anything is written.
TEST_F(PsrTest, AnIncompletePanelCellIsRefused) {
    ShinglesPresetCell cell;
    // A set whose tags were replaced by others of the wrong class.
    cell.GetTagTM(ShinglesPresetCell::kInnerOffset)->MoveCell(new IntCell);
    ShinglesPreset in;
    in.flags = 3;
    in.numbers[0] = 9.0;
    EXPECT_FALSE(in.ToCell(cell));
    EXPECT_FALSE(cell.At<BoolCell>(ShinglesPresetCell::kScaling)->IsOn()) << "nothing written";
    EXPECT_EQ(cell.At<DblCell>(ShinglesPresetCell::kOverlayX)->m_val, 0.0);
    ShinglesPreset out;
    // FromCell yields at most 3, so a 7 that survives proves the flags were not written at all.
    out.flags = 7;
    EXPECT_FALSE(out.FromCell(cell));
    EXPECT_EQ(out.flags, 7) << "the preset is left as it was";
}

// The range runs past both ends: the factory gives null for a kind outside 0 to 10 and does not
// wrap it as LibKindInRange does.
TEST(LibFileFactory, MakesTheFileClassOfEveryKind) {
    for (int kind = -2; kind <= 12; ++kind) {
        SCOPED_TRACE(kind);
        OldLibFile* f = OldLibFile::FactoryLibFile(nullptr, kind);
        if (kind >= 2 && kind <= 9) {
            ASSERT_NE(f, nullptr);
            EXPECT_EQ(f->CellSKey(), Shape3D::kCellKey);
            EXPECT_EQ(f->id.kind, kind);
            EXPECT_STREQ(f->Ext(), ".s3d");
            EXPECT_TRUE(f->IsGeometry());
            EXPECT_FALSE(f->IsPresetValid()) << "new and unread";
        } else if (kind == 10) {
            ASSERT_NE(f, nullptr);
            EXPECT_EQ(f->CellSKey(), ShinglesPreset::kCellKey);
            EXPECT_FALSE(f->IsGeometry());
        } else if (kind == 0 || kind == 1) {
            ASSERT_NE(f, nullptr);
            EXPECT_EQ(f->CellSKey(), kind == 0 ? Shape1D::kCellKey : Shape2D::kCellKey);
            EXPECT_EQ(f->id.kind, kind);
            EXPECT_STREQ(f->Ext(), kind == 0 ? ".s1d" : ".s2d");
            EXPECT_TRUE(f->IsGeometry());
            EXPECT_FALSE(f->IsPresetValid()) << "new and unread";
        } else {
            EXPECT_EQ(f, nullptr);
        }
        // The caller owns the object made; for the refused kinds this deletes null, which does
        // nothing.
        delete f;
    }
}

// The parts are joined with exactly one slash, whether the root or folder brings its own or not,
// and an empty folder adds no part.
TEST(LibFilePaths, RenderAndPlainNames) {
    st_FileIdentifier id;
    id.kind = 2;
    id.folder.SetString("chairs/");
    id.name.SetString("a.s3d");
    const struct {
        const char* root;
        const char* folder;
        const char* want;
    } cases[] = {
        {"/lib", "chairs/", "/lib/ShapeLib3D/chairs/a.s3d"},
        {"/lib/", "/chairs", "/lib/ShapeLib3D/chairs/a.s3d"},
        {"/lib", "", "/lib/ShapeLib3D/a.s3d"},
    };
    for (const auto& c : cases) {
        id.folder.SetString(c.folder);
        DynamicString<char> out;
        id.RenderAbsPath(out, c.root);
        EXPECT_STREQ(out.GetString(), c.want) << c.root << " " << c.folder;
    }
    // There are eleven kinds, 0 to 10, and others wrap around: 13 - 11 = 2 and -1 + 11 = 10.
    EXPECT_EQ(LibKindInRange(13), 2);
    EXPECT_EQ(LibKindInRange(-1), 10);
    // A plain name is a single path part: no slash, backslash or line end, and not "." or ".." as
    // a whole. Dots within a name are allowed, so "..x" passes below.
    for (const char* bad : {"", ".", "..", "a/b", "..\\x", "a\nb", "/abs"})
        EXPECT_FALSE(IsPlainLibName(bad)) << bad;
    for (const char* good : {"a", "Roof tiles", "..x", "v1.2"})
        EXPECT_TRUE(IsPlainLibName(good)) << good;
}

}  // namespace ShinglesPresetTest
