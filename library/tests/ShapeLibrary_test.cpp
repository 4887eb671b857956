// The shape-library browser on a scratch folder: listing a kind's folders
// and files, saving a new library file under a name asked through the text
// dialog, refusing short names and an empty library, and loading on demand.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/adapters/HostGlobals.h"
#include "host/adapters/LwSysIO.h"
#include "library/ShapeLibCorn.h"
#include "library/ShapeGeom.h"
#include "library/ShapeLibrary.h"
#include "geometry/loops/Curs.h"
#include "objects/gobj/GObjGeom.h"
#include "objects/gobj/GObj.h"
#include "library/tests/LibFixtures.h"
#include "library/tests/LibHostFake.h"

namespace ShapeLibraryTest {

namespace {

using libfix::FakeHost;

// A library file that writes one line and counts its saves.
class NoteFile : public OldLibFile {
public:
    explicit NoteFile(int* saves) : OldLibFile(nullptr, 2), m_saves(saves) {}
    bool LoadFile(const char*, const char*, const char*) override { return false; }
    bool SaveFile(const char* path) const override {
        ++*m_saves;
        if (failSave)
            return false;
        std::ofstream(path) << "note";
        return true;
    }
    bool IsPresetValid() const override { return true; }
    const char* Ext() const override { return ".s3d"; }
    bool ShapeExtent(Vec3<double>& out) const override {
        out = extent;
        return extent.x > 0;
    }

    Vec3<double> extent;
    bool failSave = false;

private:
    int* m_saves;
};

struct Browser : ::testing::Test {
    FakeHost host;
    std::string root;
    LibSlot slot;
    BShapeLibrary lib;
    int saves = 0;

    void SetUp() override {
        host.Install();
        const char* t = std::getenv("STAVORA_TEST_TMP");
        root = std::string(t && *t ? t : "/tmp") + "/ShapeLibrary";
        std::filesystem::remove_all(root);
        slot.kind = 2;
        LibSlot* slots[] = {&slot};
        lib.IniElemRootPathNotify(nullptr, root.c_str());
        lib.SetSlots(slots, 1);
    }
    void TearDown() override { host.Remove(); }
};

}  // namespace

TEST_F(Browser, ListsTheKindsFoldersAndFiles) {
    // The kind folder is made under the root when missing.
    lib.ChangeLibIndex_LOCK(0, true);
    EXPECT_TRUE(std::filesystem::is_directory(root + "/ShapeLib3D"));
    EXPECT_EQ(lib.DirCount(), 0);
    EXPECT_EQ(lib.PresetCount(), 0);
    std::filesystem::create_directories(root + "/ShapeLib3D/doors");
    std::ofstream(root + "/ShapeLib3D/doors/a.s3d") << "x";
    std::ofstream(root + "/ShapeLib3D/doors/b.txt") << "x";
    std::ofstream(root + "/ShapeLib3D/doors/c.psr") << "x";
    lib.ChangeLibIndex_LOCK(0, true);
    ASSERT_EQ(lib.DirCount(), 1);
    EXPECT_STREQ(lib.DirName(0), "doors");
    // Library files of every extension, nothing else.
    EXPECT_EQ(lib.PresetCount(), 2);
    EXPECT_EQ(lib.PresetName(2), nullptr);
    // The file object is made on first use, also when its file does not
    // read: then it is there but not valid.
    EXPECT_TRUE(lib.IsPresetValid(0));
    ASSERT_NE(lib.GetPresetMP(), nullptr);
    EXPECT_FALSE(lib.GetPresetMP()->valid);
    EXPECT_FALSE(lib.IsPresetValid(-1));
    // A folder index outside the list changes nothing.
    lib.ChangeDirIndex_LOCK(3);
    EXPECT_EQ(lib.DirIndex(), 0);
}

TEST_F(Browser, SavesUnderTheNameAsked) {
    lib.ChangeLibIndex_LOCK(0, true);
    // No folder: refused with a message, the file stays the caller's.
    NoteFile first(&saves);
    EXPECT_FALSE(lib.movePreset_LOCK("", &first));
    EXPECT_EQ(host.errors, (std::vector<std::string>{"Library is empty!"}));
    std::filesystem::create_directories(root + "/ShapeLib3D/doors");
    lib.ChangeLibIndex_LOCK(0, true);
    // Names of 0 or 1 characters are refused.
    host.errors.clear();
    host.entered = "a";
    EXPECT_FALSE(lib.movePreset_LOCK("", &first));
    host.entered = "";
    EXPECT_FALSE(lib.movePreset_LOCK("", &first));
    EXPECT_EQ(host.errors, (std::vector<std::string>{"File name too short!", "File name missing!"}));
    EXPECT_EQ(saves, 0);
    // A good name: written, listed, owned and chosen.
    host.entered = "oak";
    auto* oak = new NoteFile(&saves);
    ASSERT_TRUE(lib.movePreset_LOCK("/x/old.s3d", oak));
    EXPECT_EQ(saves, 1);
    EXPECT_TRUE(std::filesystem::exists(root + "/ShapeLib3D/doors/oak.s3d"));
    ASSERT_EQ(lib.PresetCount(), 1);
    EXPECT_STREQ(lib.PresetName(0), "oak.s3d");
    EXPECT_EQ(lib.PresetIndex(), 0);
    EXPECT_TRUE(lib.IsPresetValid(0));
    // The same name again asks before it overwrites; cancelled, nothing.
    host.okCancel = 0;
    NoteFile again(&saves);
    EXPECT_FALSE(lib.movePreset_LOCK("", &again));
    EXPECT_EQ(host.asked, 1);
    EXPECT_EQ(saves, 1);
    host.okCancel = 1;
    auto* replacement = new NoteFile(&saves);
    ASSERT_TRUE(lib.movePreset_LOCK("", replacement));
    EXPECT_EQ(lib.PresetCount(), 1);
    EXPECT_EQ(saves, 2);
    // Deleting the chosen file takes it from disk.
    EXPECT_TRUE(lib.delPreset_LOCK());
    EXPECT_EQ(lib.PresetCount(), 0);
    EXPECT_FALSE(std::filesystem::exists(root + "/ShapeLib3D/doors/oak.s3d"));
    EXPECT_FALSE(lib.delPreset_LOCK());
}

TEST_F(Browser, TypedNamesThatLeaveTheFolderAndFailedSavesAreRefusedAndTold) {
    std::filesystem::create_directories(root + "/ShapeLib3D/doors");
    lib.ChangeLibIndex_LOCK(0, true);
    host.entered = "oak";
    auto* oak = new NoteFile(&saves);
    ASSERT_TRUE(lib.movePreset_LOCK("", oak));
    const struct {
        const char* name;
        bool folder;
        const char* error;
    } cases[] = {
        {"../../etc/x", false, "Invalid file name!"}, {"a/b", false, "Invalid file name!"},
        {"..", false, "Invalid file name!"},          {"../up", true, "Invalid folder name!"},
        {"a/b", true, "Invalid folder name!"},        {"..", true, "Invalid folder name!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host.errors.clear();
        host.entered = c.name;
        NoteFile f(&saves);
        const int before = saves;
        EXPECT_FALSE(c.folder ? lib.AddLibDir_LOCK() : lib.movePreset_LOCK("", &f));
        EXPECT_EQ(host.errors, (std::vector<std::string>{c.error}));
        EXPECT_EQ(saves, before) << "nothing written";
        EXPECT_EQ(lib.DirCount(), 1);
        EXPECT_EQ(lib.PresetCount(), 1);
    }
    EXPECT_FALSE(std::filesystem::exists(root + "/up"));
    EXPECT_FALSE(std::filesystem::exists(root + "/ShapeLib3D/up"));
    // A save that fails keeps the old file, the lists and the caller's object.
    host.errors.clear();
    host.entered = "oak";
    NoteFile broken(&saves);
    broken.failSave = true;
    EXPECT_FALSE(lib.movePreset_LOCK("", &broken));
    EXPECT_EQ(host.errors, (std::vector<std::string>{"File could not be saved!"}));
    ASSERT_EQ(lib.PresetCount(), 1);
    EXPECT_EQ(lib.GetPresetMP(), oak);
    EXPECT_EQ(libfix::ReadText(root + "/ShapeLib3D/doors/oak.s3d"), "note");
    // A plain folder name makes the folder and chooses it.
    host.entered = "windows";
    EXPECT_TRUE(lib.AddLibDir_LOCK());
    EXPECT_TRUE(std::filesystem::is_directory(root + "/ShapeLib3D/windows"));
    EXPECT_EQ(lib.DirIndex(), lib.DirCount() - 1);
}

TEST_F(Browser, SlotKindsReadFromTheRecordAreBroughtIntoRange) {
    libfix::PutLibFile(root, 2, "chairs", "a.s3d", "x");
    const struct {
        int stored, kind;
    } cases[] = {{13, 2}, {2 - 11 * 5, 2}, {-12, 10}, {1 << 30, LibKindInRange(1 << 30)}, {-1, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        slot.kind = c.stored;
        lib.ChangeLibIndex_LOCK(0, true);
        EXPECT_EQ(lib.Kind(), c.kind);
        if (c.kind == 2) {
            ASSERT_EQ(lib.DirCount(), 1);
            EXPECT_EQ(lib.PresetCount(), 1);
        }
    }
    slot.kind = 13;
    EXPECT_EQ(lib.ChangeFileIndex_LOCK(2, "chairs", "a.s3d"), 0);
}

TEST_F(Browser, ChoosesAFileByKindFolderAndName) {
    LibSlot other;
    other.kind = 3;
    LibSlot* slots[] = {&other, &slot};
    lib.SetSlots(slots, 2);
    libfix::PutLibFile(root, 2, "chairs", "a.s3d", "x");
    libfix::PutLibFile(root, 2, "tables", "b.s3d", "x");
    libfix::PutLibFile(root, 2, "tables", "c.s3d", "x");
    const int j = lib.ChangeFileIndex_LOCK(2, "tables", "c.s3d");
    EXPECT_EQ(j, 1);
    ASSERT_NE(lib.Current(), nullptr);
    EXPECT_EQ(lib.Current()->kind, 2);
    EXPECT_STREQ(lib.DirName(lib.DirIndex()), "tables");
    EXPECT_STREQ(lib.PresetName(lib.PresetIndex()), "c.s3d");
    EXPECT_EQ(lib.ChangeFileIndex_LOCK(2, "tables", "missing.s3d"), -1);
    EXPECT_EQ(lib.ChangeFileIndex_LOCK(5, "tables", "c.s3d"), -1) << "no slot of that kind";
    // The tags of the browser.
    EXPECT_EQ(lib.TagCount(), int(BShapeLibrary::kTagCount));
    EXPECT_TRUE(lib.GetTag(BShapeLibrary::kExLibType)->IsExTag());
}

TEST_F(Browser, ChosenShapeWrapsIntoTheFilesAndGivesItsExtent) {
    lib.ChangeLibIndex_LOCK(0, true);
    ShapeLibCorn corn(lib);
    Vec3<double> e;
    // No folder, no files: no shape.
    EXPECT_EQ(lib.ShapeMP(), nullptr);
    EXPECT_FALSE(corn.ShapeExtent(e));
    std::filesystem::create_directories(root + "/ShapeLib3D/doors");
    lib.ChangeLibIndex_LOCK(0, true);
    host.entered = "oak";
    auto* oak = new NoteFile(&saves);
    oak->extent = Vec3<double>(2, 1, 0);
    ASSERT_TRUE(lib.movePreset_LOCK("", oak));
    host.entered = "pine";
    auto* pine = new NoteFile(&saves);
    ASSERT_TRUE(lib.movePreset_LOCK("", pine));
    ASSERT_EQ(lib.PresetCount(), 2);
    const int iOak = std::strcmp(lib.PresetName(0), "oak.s3d") == 0 ? 0 : 1;
    ASSERT_STREQ(lib.PresetName(iOak), "oak.s3d");
    struct Case {
        int chosen, wrapped;
    };
    // An index equal to the count wraps to 0, a negative one from the end.
    const Case cases[] = {{2, 0}, {3, 1}, {-1, 1}, {-2, 0}, {1, 1}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.chosen);
        corn.SetPresetIndex(k.chosen);
        const OldLibFile* shape = lib.ShapeMP();
        EXPECT_EQ(lib.PresetIndex(), k.wrapped);
        EXPECT_EQ(shape, k.wrapped == iOak ? static_cast<OldLibFile*>(oak) : pine);
        // Only the oak holds a shape with an extent.
        EXPECT_EQ(corn.ShapeExtent(e), k.wrapped == iOak);
    }
    corn.SetPresetIndex(iOak);
    ASSERT_TRUE(corn.ShapeExtent(e));
    EXPECT_EQ(e.x, 2);
    EXPECT_EQ(e.y, 1);
    EXPECT_EQ(corn.PresetCount(), 2);
    EXPECT_TRUE(corn.IsPresetValid(1 - iOak));
    // Files that are no 3-D shapes give no shape to edit.
    EXPECT_EQ(corn.ShapeM(), nullptr);
}

// Fault: the chosen preset's shape was always null, so a sketch tool's
// "DEF" never showed and the library boxes and rectangles placed nothing.
// A 3-D shape gives its closed outline as a curve and its polygons, in unit
// coordinates, kept while it stays chosen; an ".s3d" listed in the 2-D
// library reads as a 3-D shape too.
TEST_F(Browser, ChosenThreeDShapeGivesItsOutlineAndFaces) {
    for (const int kind : {2, 1}) {
        SCOPED_TRACE(kind);
        slot.kind = kind;
        libfix::PutLibFile(root, kind, "boxes", "a.s3d",
                           libfix::S3dText(libfix::UnitBox(Vec3<double>(2, 1, 1))));
        libfix::PutLibFile(root, kind, "boxes", "b.s3d", "damaged");
        lib.ChangeLibIndex_LOCK(0, true);
        ASSERT_EQ(lib.PresetCount(), 2);
        const int a = std::strcmp(lib.PresetName(0), "a.s3d") == 0 ? 0 : 1;
        lib.SetPresetIndex(a);
        GObj* shape = ShapeLibCorn(lib).ShapeM();
        ASSERT_NE(shape, nullptr);
        ASSERT_NE(shape->Geom(), nullptr);
        EXPECT_EQ(shape->Geom()->polys.pols.Count(), 6);
        ASSERT_EQ(shape->Geom()->curs.CurCount(), 1);
        const Cur& ring = *shape->Geom()->curs.CurAt(0);
        EXPECT_TRUE(ring.closed);
        EXPECT_EQ(ring.SegCount(), 4);
        for (int j = 0; j < ring.SegCount(); ++j) {
            Vec3<double> p;
            ring.SegAt(j)->CalcStartPos(p);
            EXPECT_TRUE((p.x == 0 || p.x == 1) && (p.y == 0 || p.y == 1) && p.z == 0);
        }
        EXPECT_EQ(lib.ShapeM(), shape);
        // The damaged file gives none.
        lib.SetPresetIndex(1 - a);
        EXPECT_EQ(lib.ShapeM(), nullptr);
        std::filesystem::remove_all(root);
    }
}

// The foot of a point on a line: on it, and square to it; a line without
// a direction gives its point.
TEST(ShapeGeom, FootOnALine) {
    using V3 = Vec3<double>;
    struct Case {
        V3 p, o, d, foot;
    } cases[] = {
        {{3, 4, 0}, {0, 0, 0}, {2, 0, 0}, {3, 0, 0}},
        {{1, 1, 5}, {1, 1, 1}, {0, 0, -3}, {1, 1, 5}},
        {{0, 2, 0}, {0, 0, 0}, {1, 1, 0}, {1, 1, 0}},
        {{7, -1, 2}, {1, 2, 3}, {0, 0, 0}, {1, 2, 3}},
        {{1e9, 1e-9, 0}, {0, 0, 0}, {1e-12, 0, 0}, {1e9, 0, 0}},
    };
    for (const Case& c : cases) {
        V3 out(99, 99, 99);
        projectionPntToLineII(out, c.p, c.o, c.d);
        EXPECT_NEAR(out.x, c.foot.x, 1e-12 * (1 + std::abs(c.foot.x)));
        EXPECT_NEAR(out.y, c.foot.y, 1e-12);
        EXPECT_NEAR(out.z, c.foot.z, 1e-12);
    }
}

}  // namespace ShapeLibraryTest
