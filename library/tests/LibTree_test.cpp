// The global library tree on a scratch root with real shape files: children
// kept in step with scans, choices repaired when their folder or file has
// gone, variant filters, shapes loaded once, and the folder and file
// commands of a library view.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "servers/table/CellClasses.h"
#include "library/Shape3D.h"
#include "library/tests/LibFixtures.h"
#include "library/tests/LibHostFake.h"
#include "options/library/Lib.h"
#include "options/library/LibTypeView.h"

namespace LibTreeTest {

namespace {

using V = Vec3<double>;

// Each test gets its own library root and a g_lib built on it. `global` holds the tag from which
// Lib takes the root path, and `path` points at that tag's cell so that a test can change the
// setting afterwards.
struct Tree : ::testing::Test {
    libfix::FakeHost host;
    std::string root;
    HCell global;
    StringCell* path = nullptr;

    void SetUp() override {
        RegisterCellClasses();
        host.Install();
        // An unset and an empty variable both fall back to /tmp.
        const char* t = std::getenv("STAVORA_TEST_TMP");
        root = std::string(t && *t ? t : "/tmp") + "/LibTree/" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Files left by an earlier run would turn up in the folder scans and shift the expected
        // counts and indices.
        std::filesystem::remove_all(root);
        path = new StringCell;
        path->m_val.SetString(root.c_str());
        global.AddTag("PresetPath", path);
        // Lib keeps following this tag: a later change through `path` is what makes IsPath false.
        g_lib.MoveObj(new Lib(*global.GetTagTM(0)));
    }
    void TearDown() override {
        // The library goes first, while the host is still installed and `global`, whose tag it was
        // built on, is still alive.
        g_lib.ResetObj();
        host.Remove();
    }
    // A shape file of variant v in kind 3's folder.
    void Put(const std::string& folder, const std::string& file, int variant) {
        libfix::PutLibFile(root, 3, folder, file, libfix::S3dText(libfix::UnitBox(V(1, 1, 1), variant)));
    }
    // The result is one static container refilled by every call, so it must be used before the
    // next Scan; two results can't be compared with each other.
    static const Container<WFILE>& Scan(std::initializer_list<const char*> names) {
        static Container<WFILE> out;
        out.Reset();
        for (const char* n : names) {
            WFILE* w = new WFILE;
            std::strncpy(w->name, n, sizeof w->name - 1);
            out.Add(w, 4);
        }
        return out;
    }
};

// Null as well as a cell of another class gives null, so one check against nullptr covers a failed
// lookup and a wrong type.
const Shape3D* AsShape(const Cell* c) {
    return c && c->IsInherited(Shape3D::kCellKey) ? static_cast<const Shape3D*>(c) : nullptr;
}

}  // namespace

TEST_F(Tree, KindFoldersAreMadeForEveryKind) {
    // No refresh has run yet: building Lib in SetUp is enough to have the folders on disk.
    ASSERT_EQ(g_lib->dirs.Count(), kLibKindCount);
    for (int k = 0; k < kLibKindCount; ++k)
        EXPECT_TRUE(std::filesystem::is_directory(root + kLibDesc[k].folder)) << k;
    EXPECT_TRUE(g_lib->IsPath());
    // A changed preset path rebuilds the tree at the next refresh.
    path->m_val.SetString((root + "/other/").c_str());
    EXPECT_FALSE(g_lib->IsPath());
    g_lib->Refresh();
    EXPECT_TRUE(g_lib->IsPath());
    // The new path ends in a slash and the one from SetUp does not; both lead to the kind folder.
    EXPECT_TRUE(std::filesystem::is_directory(root + "/other/ShapeLibDoor"));
}

TEST_F(Tree, ChildrenFollowAScanAndKeepWhatTheyLoaded) {
    for (const char* n : {"A.s3d", "C.s3d", "D.s3d"})
        Put("f", n, 0);
    LibDir dir;
    // This LibDir stands outside g_lib, so its kind is set by hand; the file entries take theirs
    // from it, as checked below for B.s3d.
    dir.kind = 3;
    dir.SyncFiles(Scan({"A.s3d", "C.s3d", "D.s3d"}));
    ASSERT_EQ(dir.files.Count(), 3);
    Cell* a = dir.files[0]->ShapeDeferMP(root.c_str(), "f", "A.s3d");
    Cell* d = dir.files[2]->ShapeDeferMP(root.c_str(), "f", "D.s3d");
    ASSERT_NE(AsShape(a), nullptr);
    EXPECT_TRUE(AsShape(a)->valid);
    EXPECT_EQ(dir.files[0]->ShapeDeferMP(root.c_str(), "f", "A.s3d"), a) << "read once";
    // The count is the same and only the middle name differs, so names have to be compared, not
    // just counts.
    EXPECT_FALSE(dir.IsEqualFiles(Scan({"A.s3d", "B.s3d", "D.s3d"})));
    // C.s3d goes and B.s3d comes in at the same index. A.s3d and D.s3d keep their entries, which
    // the unchanged shape pointers below prove.
    dir.SyncFiles(Scan({"A.s3d", "B.s3d", "D.s3d"}));
    ASSERT_EQ(dir.files.Count(), 3);
    EXPECT_STREQ(dir.files[1]->name.GetString(), "B.s3d");
    EXPECT_EQ(dir.files[0]->ShapeP(), a);
    EXPECT_EQ(dir.files[2]->ShapeP(), d);
    EXPECT_EQ(dir.files[1]->kind, 3);
    // Fewer entries: the surplus goes; upper case sorts first and differs.
    dir.SyncFiles(Scan({"A.s3d"}));
    EXPECT_EQ(dir.files.Count(), 1);
    dir.SyncFiles(Scan({"A.s3d", "a.s3d"}));
    EXPECT_EQ(dir.files.Count(), 2);
    EXPECT_EQ(dir.files[0]->ShapeP(), a);
}

TEST_F(Tree, ChoicesOfVanishedFoldersAndFilesAreRepaired) {
    Put("b", "x.s3d", 0);
    Put("a", "y.s3d", 0);
    Put("a", "z.s3d", 0);
    libfix::WriteText(root + "/ShapeLibWindow/a/notes.txt", "not a shape");
    LibOpt c;
    c.At<EnumICell>(LibOpt::kLType)->m_val = 3;
    c.SetDirName("gone");
    c.SetFileName("gone.s3d");
    // -1 for both variants means no filter. Neither the folder nor the file named above exists, so
    // both parts of the choice have to be replaced.
    g_lib->RefreshLibView(c, -1, -1, true, true);
    EXPECT_STREQ(c.DirName(), "a") << "the first folder in byte order";
    EXPECT_EQ(c.m_dirIndex, 0);
    EXPECT_STREQ(c.FileName(), "y.s3d");
    EXPECT_EQ(c.m_fileIndex, 0);
    ASSERT_NE(c.m_file.Get(), nullptr);
    EXPECT_EQ(c.m_dir->files.Count(), 2) << "only files of the kind's extension";
    // A named file that exists stays.
    c.SetFileName("z.s3d");
    g_lib->RefreshLibView(c, -1, -1, true, true);
    // The index follows the sorted names: y.s3d is 0 and z.s3d is 1.
    EXPECT_EQ(c.m_fileIndex, 1);
    // Its shape, loaded on demand and then held.
    Cell* s = g_lib->FindShapeDefer(c, -1, -1);
    ASSERT_NE(AsShape(s), nullptr);
    EXPECT_STREQ(AsShape(s)->id.name.GetString(), "z.s3d");
    // The same pointer again: the second lookup finds the held shape and makes no new one.
    EXPECT_EQ(g_lib->FindShapeDefer(c, -1, -1), s);
    // A kind folder with no library folders empties the choice.
    LibOpt e;
    // Kind 5's own folder was made with the library, but nothing was put in it.
    e.At<EnumICell>(LibOpt::kLType)->m_val = 5;
    e.SetDirName("x");
    g_lib->RefreshLibView(e, -1, -1, true, true);
    EXPECT_STREQ(e.DirName(), "");
    EXPECT_EQ(g_lib->FindShapeDefer(e, -1, -1), nullptr);
}

TEST_F(Tree, VariantFiltersChooseAmongTheShapes) {
    Put("f", "A.s3d", 1);
    Put("f", "B.s3d", 2);
    Put("f", "C.s3d", 2);
    LibOpt c;
    c.At<EnumICell>(LibOpt::kLType)->m_val = 3;
    c.SetDirName("f");
    c.SetFileName("C.s3d");
    // Only variant 2 passes, -1 adding no second one. C.s3d fits and stays, at index 2: the index
    // counts all files of the folder, including A.s3d, which the filter rejects.
    g_lib->RefreshLibView(c, 2, -1, true, true);
    EXPECT_STREQ(c.FileName(), "C.s3d");
    EXPECT_EQ(c.m_fileIndex, 2);
    c.SetFileName("A.s3d");
    // A.s3d exists but has variant 1, so the choice moves to B.s3d, the first file that passes.
    g_lib->RefreshLibView(c, 2, -1, true, true);
    EXPECT_STREQ(c.FileName(), "B.s3d");
    EXPECT_EQ(c.m_fileIndex, 1);
    // No file of the variants: none chosen.
    g_lib->RefreshLibView(c, 7, 8, true, true);
    EXPECT_STREQ(c.FileName(), "");
    EXPECT_EQ(c.m_fileIndex, -1);
}

TEST_F(Tree, ADamagedFileGivesAShapeThatIsNotValidAndIsNotReadAgain) {
    // The text stops after the sub type, so the reader runs out of input where a version 4 file
    // goes on with the variant.
    libfix::PutLibFile(root, 3, "f", "bad.s3d", "shape library 3D version 4\n0\n");
    LibOpt c;
    c.At<EnumICell>(LibOpt::kLType)->m_val = 3;
    c.SetDirName("f");
    c.SetFileName("bad.s3d");
    // No RefreshLibView came before: the lookup resolves the folder and file names by itself.
    Cell* s = g_lib->FindShapeDefer(c, -1, -1);
    ASSERT_NE(AsShape(s), nullptr);
    EXPECT_FALSE(AsShape(s)->valid);
    // The file on disk is now good, yet the shape from the failed read is still returned. A failed
    // load counts as loaded, so a damaged file is not read at each lookup.
    Put("f", "bad.s3d", 0);
    EXPECT_EQ(g_lib->FindShapeDefer(c, -1, -1), s);
    EXPECT_FALSE(AsShape(s)->valid);
}

TEST_F(Tree, ViewCommandsMakeAndRemoveFoldersAndFiles) {
    LibTypeView v;
    v.Ini(3, -1, -1);
    ASSERT_EQ(v.LibP(), g_lib.Get());
    // A reference to the view's own choice, so the commands below show their effect in c without
    // fetching it again.
    LibOpt& c = *v.Choice();
    // New folders: a plain name only.
    EXPECT_FALSE(v.NewDir("../out"));
    EXPECT_FALSE(v.NewDir("a/b"));
    EXPECT_FALSE(std::filesystem::exists(root + "/out"));
    for (const char* n : {"a", "b", "c"})
        ASSERT_TRUE(v.NewDir(n)) << n;
    // A folder just made becomes the chosen one.
    EXPECT_STREQ(c.DirName(), "c");
    v.Refresh();
    // The index is read after a refresh, which finds the new folder in the sorted list: a 0, b 1,
    // c 2.
    EXPECT_EQ(c.m_dirIndex, 2);
    // Removing the third selects the second; the first leaves no folder.
    EXPECT_TRUE(v.DelDir());
    EXPECT_STREQ(c.DirName(), "b");
    c.SetDirName("a");
    v.Refresh();
    EXPECT_EQ(c.m_dirIndex, 0);
    EXPECT_TRUE(v.DelDir());
    // Folder b still exists here: deleting at index 0 leaves the choice empty and does not move on
    // to the next folder.
    EXPECT_STREQ(c.DirName(), "");
    // A non-empty folder stays.
    c.SetDirName("b");
    v.Refresh();
    Put("b", "keep.s3d", 0);
    EXPECT_FALSE(v.DelDir());
    EXPECT_TRUE(std::filesystem::is_directory(root + "/ShapeLibWindow/b"));

    // Saving: another extension typed is replaced by the shape's.
    Shape3D shape(nullptr, 3);
    // Loaded straight from its path and held by the test, so it is independent of the tree's copy
    // of keep.s3d.
    ASSERT_TRUE(shape.LoadPath((root + "/ShapeLibWindow/b/keep.s3d").c_str()));
    host.entered = "frame.txt";
    ASSERT_TRUE(v.SaveFile(shape));
    EXPECT_STREQ(c.FileName(), "frame.s3d");
    EXPECT_TRUE(std::filesystem::exists(root + "/ShapeLibWindow/b/frame.s3d"));
    // Over an existing file, Cancel writes nothing.
    std::filesystem::remove(root + "/ShapeLibWindow/b/frame.s3d");
    // Known text in place of the shape makes any write visible: after Cancel it must still read
    // "old", after OK it must not.
    libfix::WriteText(root + "/ShapeLibWindow/b/frame.s3d", "old");
    host.okCancel = 0;
    EXPECT_FALSE(v.SaveFile(shape));
    // One question in all: the first save found no file of that name and did not ask.
    EXPECT_EQ(host.asked, 1);
    EXPECT_EQ(libfix::ReadText(root + "/ShapeLibWindow/b/frame.s3d"), "old");
    host.okCancel = 1;
    host.entered = "../../escape";
    EXPECT_FALSE(v.SaveFile(shape));
    EXPECT_EQ(host.errors.back(), "Invalid file name!");
    // A name without an extension gets .s3d too, so this meets the existing frame.s3d, and OK lets
    // it be overwritten.
    host.entered = "frame";
    ASSERT_TRUE(v.SaveFile(shape));
    EXPECT_NE(libfix::ReadText(root + "/ShapeLibWindow/b/frame.s3d"), "old");
    // Deleting the chosen file; the refresh repairs the choice.
    v.Refresh();
    EXPECT_TRUE(v.DelFile());
    EXPECT_FALSE(std::filesystem::exists(root + "/ShapeLibWindow/b/frame.s3d"));
    v.Refresh();
    // keep.s3d is the only file left in the folder, so the repaired choice falls on it.
    EXPECT_STREQ(c.FileName(), "keep.s3d");
    ASSERT_NE(AsShape(v.ShapeDeferMP()), nullptr);
    EXPECT_TRUE(AsShape(v.ShapeDeferMP())->valid);
}

TEST_F(Tree, ViewsWithoutALibraryFindNothing) {
    // Emptied ahead of TearDown, whose own reset then finds nothing to release. From here on the
    // view must do without a library and answer -1, null or false.
    g_lib.ResetObj();
    LibTypeView v;
    v.Ini(3, -1, -1);
    v.Choice()->SetDirName("a");
    v.Refresh();
    EXPECT_EQ(v.Choice()->m_dirIndex, -1);
    EXPECT_EQ(v.ShapeDeferMP(), nullptr);
    EXPECT_FALSE(v.NewDir("a"));
    EXPECT_FALSE(v.DelFile());
}

// A plain test without the fixture, so it registers the cell classes itself; in one process with
// the tests above, a repeated registration has to return true as well.
TEST(LibraryCells, ShapeLoadedMessageIsAnIndexCellMadeByItsStoredName) {
    ASSERT_TRUE(RegisterCellClasses());
    // CreateByKey hands over a new cell, and the unique_ptr deletes it.
    std::unique_ptr<Cell> c(Cell::CreateByKey(CellKeyOf("BShapeLibrary_ShapeLoaded")));
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->IsInherited(IdxCell::kCellKey));
    EXPECT_EQ(static_cast<IdxCell&>(*c).m_val.Get(), -1) << "a new shape's index";
}

}  // namespace LibTreeTest
