// "add to RariVid" over a small host mesh: the variants by library kind,
// the tool's buttons following "Lib Type", the refused add before the
// tool's first click, a window stored with its marks, and the panel rows.

#include "servers/library/ArchLib.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "data_structures/cell/ValueCells.h"
#include "library/AddLibTool.h"
#include "library/Shape3D.h"
#include "library/tests/LibHostFake.h"
#include "options/GlobalOpt.h"
#include "options/OptLeg.h"
#include "servers/library/InstManager.h"
#include "servers/library/tests/LibSurfaceFake.h"
#include "servers/library/tests/LibToolTest.h"

namespace ArchLibTest {

// Runs the tool's record through its activation, build, panel and mouse callbacks against a
// temporary library on disk. The helpers look at results from outside: the labels of the buttons
// now in the tool, and the files now in a folder.
class ArchLib : public LibToolTest {
protected:
    // One folder for windows (kind 3) and one for fences (kind 5), the two kinds the first panel
    // test moves between.
    void SetUp() override { SetUpLibrary("archlib", {"/ShapeLibWindow/frames", "/ShapeLibFence/pickets"}); }
    st_ARCHLIB& Activate() { return LibToolTest::Activate<st_ARCHLIB>(Activate_q_ArchLib); }
    std::set<std::string> Labels(st_ARCHLIB& d) {
        std::set<std::string> out;
        Container<UcsBut>& buts = d.Tool().ToolButsM().buts;
        // A slot of the container may be null, so each is checked before its label is read.
        for (int i = 0; i < buts.Count(); ++i)
            if (buts[i])
                out.insert(buts[i]->label.GetString());
        return out;
    }
    int Files(const char* folder) const {
        int n = 0;
        // The iterator does not enter subfolders, and it throws when the folder is missing, so the
        // folders made in SetUp must exist.
        for (const auto& e : std::filesystem::directory_iterator(m_root + folder))
            n += e.is_regular_file() ? 1 : 0;
        return n;
    }
};

TEST(ArchLibSubtypes, NamesByLibraryKind) {
    EXPECT_EQ(ArchLibSubtypeCount(3), 2);
    EXPECT_STREQ(ArchLibSubtypeName(4, 1), "Front-Back Wall");
    EXPECT_EQ(ArchLibSubtypeCount(7), 11);
    EXPECT_STREQ(ArchLibSubtypeName(7, 0), "Shingle");
    EXPECT_STREQ(ArchLibSubtypeName(7, 10), "Connect");
    // Eleven names have indices 0 to 10; index 11 is the first past the end and gives null, not a
    // wrapped name.
    EXPECT_EQ(ArchLibSubtypeName(7, 11), nullptr);
    EXPECT_EQ(ArchLibSubtypeCount(8), 2);
    EXPECT_EQ(ArchLibSubtypeName(8, 0), nullptr) << "elements have no names";
    EXPECT_STREQ(ArchLibSubtypeName(9, 1), "wall-base");
    // Kinds without variants, the negative one included, answer 0 and null together, so a caller
    // can rely on either.
    for (int k : {5, 6, 2, -1}) {
        EXPECT_EQ(ArchLibSubtypeCount(k), 0) << k;
        EXPECT_EQ(ArchLibSubtypeName(k, 0), nullptr) << k;
    }
}

TEST_F(ArchLib, LibTypeChoosesTheButtonsAndTheRecordKeepsIt) {
    st_ARCHLIB& d = Activate();
    ASSERT_NE(Funcs().panel, nullptr);
    Funcs().panel(&d);
    EXPECT_EQ(d.lib->Kind(), 3);
    EXPECT_TRUE(Labels(d).count("Hole"));
    EXPECT_TRUE(Labels(d).count("Set Wall"));
    // The value is the row in the "Lib Type" list, not the kind: row 0 is kind 3, row 2 is kind 5
    // and row 4 is kind 7.
    int v = 2;  // "Fence"
    EXPECT_EQ(SetARCHLIBPanel(&d, 0x8010, &v), HOST_XSET_REFRESH_ALL);
    EXPECT_EQ(d.lib->Kind(), 5);
    const std::set<std::string> fence = Labels(d);
    for (const char* l : {"Fence Axis", "Set Ground", "Pattern", "Start-End"})
        EXPECT_TRUE(fence.count(l)) << l;
    // The window's buttons must be gone as well; adding the fence's to them would pass the loop
    // above.
    for (const char* l : {"Tool Rect", "Hole", "Set Wall"})
        EXPECT_FALSE(fence.count(l)) << l;
    // The chosen row, not the kind, goes to the options, under the same index that the Instance
    // Manager reads.
    EXPECT_EQ(g_opt_leg.Get()->GetInt(kInstManagerSlotIndex), 2);
    // A fence has no variants: any "Shape Type" is 0.
    v = 1;
    EXPECT_EQ(SetARCHLIBPanel(&d, 0x8011, &v), HOST_XSET_REFRESH_ALL);
    EXPECT_EQ(*static_cast<const int*>(GetARCHLIBPanel(&d, 0x8011)), 0);
    EXPECT_EQ(get_subtype_count(&d), 0);
    v = 4;  // "Shingle"
    SetARCHLIBPanel(&d, 0x8010, &v);
    EXPECT_EQ(get_subtype_count(&d), 11);
    // 12 modulo 11 variants is 1. The fence above has a count of 0, where a plain modulo would
    // divide by zero, so that case has to be handled apart.
    v = 12;
    SetARCHLIBPanel(&d, 0x8011, &v);
    EXPECT_EQ(d.Tool().subtype, 1) << "wrapped into eleven";
    // Preview rows 0 store 1.
    v = 0;
    EXPECT_EQ(SetARCHLIBPanel(&d, 0x8530, &v), HOST_XSET_REFRESH_ALL);
    EXPECT_EQ(d.lib->Current()->rows, 1);
}

TEST_F(ArchLib, AddBeforeTheFirstClickIsRefusedThenAWindowIsStored) {
    SelectedCube(0, 1);
    st_ARCHLIB& d = Activate();
    // A build alone does not make the tool active; the add below is still refused after it.
    ASSERT_EQ(Build(&d), nullptr);
    host.entered = "frame";
    EXPECT_FALSE(d.AddShape());
    // This has to stop the test when it fails, since back() on an empty list is undefined.
    ASSERT_FALSE(host.errors.empty());
    EXPECT_EQ(host.errors.back(), "Tool is not active!");
    EXPECT_EQ(Files("/ShapeLibWindow/frames"), 0);
    // A click in the front view places the tool; a base set by hand.
    HostToolEvent e{};
    e.portAxis = 2;
    e.view[2] = 1;
    // The click must be accepted (1) and leave the tool phased before the base marks are set, as
    // the add depends on both.
    ASSERT_EQ(Funcs().down(&d, &e), 1);
    ASSERT_TRUE(d.Tool().IsPhased());
    d.Tool().settings.baseSet = true;
    d.Tool().settings.base[0] = d.Tool().settings.base[1] = 0.5;
    EXPECT_TRUE(d.AddShape()) << (host.errors.empty() ? "" : host.errors.back());
    ASSERT_EQ(Files("/ShapeLibWindow/frames"), 1);
    // A fresh shape is read back from the file, so the checks see what was stored and not what the
    // record still holds. The entered name "frame" became frame.s3d, and the six polygons are the
    // cube's faces.
    Shape3D back(nullptr, 3);
    ASSERT_TRUE(back.LoadPath((m_root + "/ShapeLibWindow/frames/frame.s3d").c_str()));
    EXPECT_EQ(back.polys.pols.Count(), 6);
    EXPECT_EQ(back.id.kind, 3);
    // The marks stay for the next element.
    EXPECT_TRUE(d.Tool().settings.baseSet);
    // A name the browser refuses stores nothing.
    host.entered = "x";
    EXPECT_FALSE(d.AddShape());
    // The count still being 1 shows that the refused name neither added a file nor removed the
    // first.
    EXPECT_EQ(Files("/ShapeLibWindow/frames"), 1);
}

// Every build gives the faces their surfaces' materials; the stored
// element keeps them.
TEST_F(ArchLib, TheElementKeepsTheLayersSurfaces) {
    // The surfaces go onto the mesh before the first build, because the build is what carries them
    // over to the object's faces.
    libsurf::TwoSurfaceFaces(mesh);
    st_ARCHLIB& d = Activate();
    ASSERT_EQ(Build(&d), nullptr);
    libsurf::ExpectFaceMaterials(*d.ObjM());
    HostToolEvent e{};
    e.portAxis = 2;
    e.view[2] = 1;
    ASSERT_EQ(Funcs().down(&d, &e), 1);
    d.Tool().settings.baseSet = true;
    d.Tool().settings.base[0] = d.Tool().settings.base[1] = 0.5;
    // The second build runs with the tool placed and its base set, unlike the first, and the
    // materials must survive that path too.
    ASSERT_EQ(Build(&d), nullptr);
    libsurf::ExpectFaceMaterials(*d.ObjM());
    host.entered = "corner";
    ASSERT_TRUE(d.AddShape()) << (host.errors.empty() ? "" : host.errors.back());
    Shape3D back(nullptr, 3);
    ASSERT_TRUE(back.LoadPath((m_root + "/ShapeLibWindow/frames/corner.s3d").c_str()));
    libsurf::ExpectStoredMaterials(back);
}

}  // namespace ArchLibTest
