// The parametric object's tool list over real library files: a preset taken
// from the preset browser with its shapes loaded, the selection's signed
// remainder, and the shapes following additions, replacements and removals.

#include "library/ParamObj.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "library/Shape3D.h"
#include "library/ShinglesPreset.h"
#include "library/tests/LibFixtures.h"

namespace ParamObjTest {

namespace {

using V = Vec3<double>;

// Two browsers over one scratch root: `presets` shows kind 10 and `shapes` kind 7, each through a
// single slot. The slots are declared before the browsers that receive their addresses, so they
// are destroyed after them; `elems` likewise outlives the objects that the tests build on it.
struct Obj : ::testing::Test {
    std::string root;
    LibSlot presetSlot, shapeSlot;
    BShapeLibrary presets, shapes;
    ShapeElements elems;

    void SetUp() override {
        const char* t = std::getenv("STAVORA_TEST_TMP");
        root = std::string(t && *t ? t : "/tmp") + "/ParamObj/" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(root);
        // Two shingle pieces and a preset naming them.
        libfix::PutLibFile(root, 7, "clay", "tile.s3d",
                           libfix::S3dText(libfix::UnitBox(V(0.3, 0.4, 0.02), Shape3D::kShingle)));
        // Another size and variant than the tile, so a test can tell from the loaded shape which
        // of the two entries it got.
        libfix::PutLibFile(root, 7, "clay", "ridge.s3d",
                           libfix::S3dText(libfix::UnitBox(V(0.25, 0.4, 0.1), Shape3D::kTop)));
        libfix::PsrSpec p;
        p.entries = {{"clay", "tile.s3d"}, {"clay", "ridge.s3d"}};
        // Zero-based: the second entry, ridge.s3d, is the chosen one.
        p.selection = 1;
        p.flags = 1;
        p.values[0] = 0.05;
        libfix::PutLibFile(root, 10, "roofs", "clay.psr", libfix::PsrText(p));
        presetSlot.kind = 10;
        shapeSlot.kind = 7;
        LibSlot* a[] = {&presetSlot};
        LibSlot* b[] = {&shapeSlot};
        presets.IniElemRootPathNotify(nullptr, root.c_str());
        presets.SetSlots(a, 1);
        // Comes after the files, the slot's kind and the root path are in place. The tests pick no
        // preset themselves, so the import relies on clay.psr, the only one in the library, being
        // chosen here.
        presets.ChangeLibIndex_LOCK(0, true);
        shapes.IniElemRootPathNotify(nullptr, root.c_str());
        shapes.SetSlots(b, 1);
        shapes.ChangeLibIndex_LOCK(0, true);
    }
    // Only the full path is filled in; the list takes the folder and file name from its last two
    // parts.
    static WFILE Found(const std::string& path) {
        WFILE w;
        std::strncpy(w.path, path.c_str(), sizeof w.path - 1);
        return w;
    }
};

const Shape3D* AsShape(const OldLibFile* f) {
    return f && f->CellSKey() == Shape3D::kCellKey ? static_cast<const Shape3D*>(f) : nullptr;
}

}  // namespace

TEST_F(Obj, ImportTakesThePresetLoadsItsShapesAndShowsTheChosenOne) {
    _ParamObj obj(elems, &presets, &shapes, new ShinglesPreset);
    CSys<double> frame;
    // Nothing has been loaded yet, so there is no shape to take a frame from.
    EXPECT_FALSE(obj.CalcObjRCSys(frame));
    obj.ImportPreset();
    // The cast holds because the object was built with a ShinglesPreset.
    const ShinglesPreset& p = static_cast<const ShinglesPreset&>(obj.Preset());
    ASSERT_EQ(p.Tools().Count(), 2);
    EXPECT_EQ(p.flags, 1);
    EXPECT_NEAR(p.numbers[0], 0.05, 1e-12);
    ASSERT_EQ(obj.Shapes().Count(), 2);
    const Shape3D* ridge = AsShape(obj.GetSelListShapeP());
    // The preset's selection of 1 came along with the import, so this is the ridge piece, not the
    // first entry.
    ASSERT_NE(ridge, nullptr);
    EXPECT_TRUE(ridge->valid);
    EXPECT_EQ(ridge->variant, Shape3D::kTop);
    EXPECT_EQ(ridge->dim, V(0.25, 0.4, 0.1));
    EXPECT_EQ(ridge->polys.elements, &elems) << "made on the object's element set";
    // The import also moves the shape browser to the folder and file of the selected entry.
    EXPECT_STREQ(shapes.PresetName(shapes.PresetIndex()), "ridge.s3d");
    EXPECT_STREQ(shapes.DirName(shapes.DirIndex()), "clay");
}

TEST_F(Obj, WithoutAChosenPresetNothingIsImported) {
    // Two ways of having no preset: no browser at all here, and below a browser without slots or a
    // root path.
    _ParamObj obj(elems, nullptr, &shapes, new ShinglesPreset);
    obj.ImportPreset();
    EXPECT_EQ(obj.Preset().Tools().Count(), 0);
    BShapeLibrary empty;
    _ParamObj other(elems, &empty, &shapes, nullptr);
    other.ImportPreset();
    EXPECT_EQ(other.Shapes().Count(), 0);
}

TEST_F(Obj, TheSelectionIsTheSignedRemainderAndTheShapesFollowTheList) {
    _ParamObj obj(elems, &presets, &shapes, nullptr);
    const std::string clay = root + "/ShapeLibShingle/clay/";
    // Null was given as the preset, yet the list works: the object then has a preset of its own.
    ASSERT_TRUE(obj.AddListFile(Found(clay + "tile.s3d"), 7));
    ASSERT_TRUE(obj.AddListFile(Found(clay + "ridge.s3d"), 7));
    EXPECT_FALSE(obj.AddListFile(Found(clay + "ridge.s3d"), 7)) << "a duplicate";
    ASSERT_EQ(obj.Shapes().Count(), 2);
    // Adding selects the new entry, so the ridge is current; the refused duplicate left that as it
    // was.
    EXPECT_EQ(AsShape(obj.GetSelListShapeP())->variant, Shape3D::kTop);
    // With two entries the index is taken % 2, and C++ keeps the sign of the left side: 3 gives 1,
    // 4 gives 0, -3 gives -1. A negative result means that nothing is selected, and then there is
    // no shape.
    const struct { int i, sel; } cases[] = {{0, 0}, {3, 1}, {4, 0}, {-1, -1}, {-3, -1}};
    for (const auto& c : cases) {
        obj.SetListIndex(c.i);
        EXPECT_EQ(obj.Preset().Selection(), c.sel) << c.i;
        EXPECT_EQ(obj.GetSelListShapeP() != nullptr, c.sel >= 0) << c.i;
    }
    // Replacing the first with a file that is not there: its shape is kept
    // as an object that did not read.
    obj.SetListIndex(0);
    // Replacing does not need the file to exist: the entry changes, and the shape that goes with
    // it is merely not valid.
    ASSERT_TRUE(obj.ReplaceListFile(Found(clay + "missing.s3d"), 7));
    ASSERT_NE(AsShape(obj.GetSelListShapeP()), nullptr);
    EXPECT_FALSE(AsShape(obj.GetSelListShapeP())->valid);
    EXPECT_TRUE(obj.RemoveListFile());
    // Removing clears the selection and does not move it to a neighbour, so the second removal
    // below has nothing to act on.
    EXPECT_EQ(obj.Preset().Selection(), -1);
    ASSERT_EQ(obj.Shapes().Count(), 1);
    // The ridge has moved from index 1 to 0: the shapes shift with the list, keeping entry and
    // shape at the same index.
    EXPECT_EQ(AsShape(obj.Shapes()[0])->variant, Shape3D::kTop);
    EXPECT_FALSE(obj.RemoveListFile()) << "no selection";
}

TEST_F(Obj, ShapesFromListEntries) {
    ParamPreset p;
    p.Tools().Add(new PFile("clay", "tile.s3d", 7), 3);
    p.Tools().Add(new PFile("roofs", "clay.psr", 10), 3);
    // Kind 18 lies outside the table of kinds; it comes back as 7, so the tile is found in the
    // shingle folder.
    p.Tools().Add(new PFile("clay", "tile.s3d", 7 + 11), 3);
    OldLibFile* s = p.AllocShapeFromList(0, root.c_str(), &elems);
    ASSERT_NE(AsShape(s), nullptr);
    EXPECT_TRUE(s->valid);
    // AllocShapeFromList gives the shape to its caller, who must delete it.
    delete s;
    EXPECT_EQ(p.AllocShapeFromList(1, root.c_str(), &elems), nullptr) << "a preset is no shape";
    s = p.AllocShapeFromList(2, root.c_str(), &elems);
    ASSERT_NE(s, nullptr) << "a kind read from outside is brought into range";
    EXPECT_EQ(s->id.kind, 7);
    delete s;
    // The list has indices 0 to 2; 3 and -1 are the first values outside on either side.
    EXPECT_EQ(p.AllocShapeFromList(3, root.c_str(), &elems), nullptr);
    EXPECT_EQ(p.AllocShapeFromList(-1, root.c_str(), &elems), nullptr);
}

}  // namespace ParamObjTest
