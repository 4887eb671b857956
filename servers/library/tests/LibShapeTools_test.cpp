// The library tools over a small host mesh: the curve tools without scene
// curves, the 3-D tool waiting for a mouse-down and then walking the
// volumes, a refused store destroying the shape, and the panel's rows.

#include "servers/library/LibShapeTools.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "data_structures/cell/ValueCells.h"
#include "library/tests/LibFixtures.h"
#include "library/tests/LibHostFake.h"
#include "options/GlobalOpt.h"
#include "library/Shape3D.h"
#include "options/OptLeg.h"
#include "servers/library/tests/LibSurfaceFake.h"
#include "servers/library/tests/LibToolTest.h"
#include "tools/framework/RecordVpt.h"

namespace LibShapeToolsTest {

using V = Vec3<double>;

class LibTools : public LibToolTest {
protected:
    void SetUp() override {
        SetUpLibrary("libtools", {"/ShapeLib1D/profiles", "/ShapeLib2D/plans", "/ShapeLib3D/boxes"});
    }
    int Files(const char* folder) const {
        int n = 0;
        for (const auto& e : std::filesystem::directory_iterator(m_root + folder)) {
            (void)e;
            ++n;
        }
        return n;
    }
};

// A layer without scene curves: the curve tools tell it and store nothing.
TEST_F(LibTools, CurveToolsWithoutCurvesStoreNothing) {
    SelectedCube(0, 1);
    auto& one = Activate<st_LIB1D>(Activate_q_lib1d);
    ASSERT_EQ(Build(&one), nullptr);
    EXPECT_EQ(mesh.Pols().size(), 6u) << "the build writes nothing";
    ASSERT_EQ(one.lib->Kind(), 0);
    host.entered = "profile";
    EXPECT_FALSE(one.AddShape());
    ASSERT_FALSE(host.errors.empty());
    EXPECT_EQ(host.errors.back(), "No curve in scene!");
    EXPECT_EQ(Files("/ShapeLib1D/profiles"), 0);
    auto& two = Activate<st_LIB2D>(Activate_q_lib2d);
    ASSERT_EQ(Build(&two), nullptr);
    two.SetShapeType(1);
    EXPECT_FALSE(two.AddShape());
    EXPECT_EQ(Files("/ShapeLib2D/plans"), 0);
    EXPECT_EQ(g_opt_leg.Get()->GetInt(kLib2dBlock + st_LIB_OPTIONS::kShapeType), 1);
}

TEST_F(LibTools, TheThreeDToolStoresTheVolumesAfterAMouseDown) {
    SelectedCube(0, 1);
    SelectedCube(3, 2);
    auto& d = Activate<st_LIB3D>(Activate_q_lib3d);
    ASSERT_EQ(Build(&d), nullptr);
    host.entered = "cube";
    EXPECT_FALSE(d.AddShape()) << "no view yet";
    EXPECT_EQ(Files("/ShapeLib3D/boxes"), 0);
    HostToolEvent e{};
    e.portAxis = 2;
    e.view[2] = 1;
    ASSERT_EQ(Funcs().down(&d, &e), 1);
    ASSERT_EQ(Build(&d), nullptr);
    // "Single": one volume a press, the counter walking them.
    EXPECT_TRUE(d.AddShape());
    EXPECT_EQ(d.counter, 1);
    host.entered = "big";
    EXPECT_TRUE(d.AddShape());
    EXPECT_EQ(d.counter, 2);
    ASSERT_EQ(Files("/ShapeLib3D/boxes"), 2);
    ASSERT_EQ(d.lib->PresetCount(), 2);
    std::vector<double> sizes;
    for (int i = 0; i < 2; ++i) {
        Vec3<double> ext;
        ASSERT_TRUE(d.lib->Preset(i) && d.lib->Preset(i)->ShapeExtent(ext));
        sizes.push_back(ext.x);
    }
    EXPECT_EQ(sizes, (std::vector<double>{1, 2}));
    // A name the browser refuses destroys the shape and stores nothing.
    host.entered = "x";
    EXPECT_FALSE(d.AddShape());
    EXPECT_EQ(host.errors.back(), "File name too short!");
    EXPECT_EQ(Files("/ShapeLib3D/boxes"), 2);
    // The stored file reads back as the cube.
    Shape3D back(nullptr, 2);
    ASSERT_TRUE(back.LoadPath((m_root + "/ShapeLib3D/boxes/cube.s3d").c_str()));
    EXPECT_EQ(back.polys.pols.Count(), 6);
    EXPECT_EQ(back.subType, Shape3D::kSubVolume);
}

TEST_F(LibTools, PanelRowsKeepTheirRanges) {
    auto& d = Activate<st_LIB1D>(Activate_q_lib1d);
    ASSERT_NE(Funcs().panel, nullptr);
    Funcs().panel(&d);
    for (const auto& [in, stored] : {std::pair{0, 1}, std::pair{1, 1}, std::pair{3, 3}}) {
        int v = in;
        EXPECT_EQ(SetLibShapePanel(&d, 0x8530, &v), HOST_XSET_REFRESH_ALL);
        EXPECT_EQ(d.lib->Current()->rows, stored) << in;
    }
    int type = 3;
    EXPECT_EQ(SetLibShapePanel(&d, 0x8502, &type), HOST_XSET_REFRESH_ALL);
    const int* got = static_cast<const int*>(GetLibShapePanel(&d, 0x8502));
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(*got, 1) << "two shape types, modulo";
    EXPECT_EQ(GetLibShapePanel(&d, 0x8501), nullptr) << "a button has no value";
    d.StoreSlots();
    EXPECT_EQ(g_opt_leg.Get()->GetInt(kLib1dBlock + st_LIB_OPTIONS::kRows), 3);
}

// Only the selection is taken: an unselected cube beside a selected one
// leaves the stored shape one cube's size.
TEST_F(LibTools, TheToolsTakeTheSelectionAlone) {
    SelectedCube(0, 1);
    for (st_GCorePolygon* p : mesh.Pols())
        mesh.Select(p, false);
    SelectedCube(3, 2);
    auto& d = Activate<st_LIB3D>(Activate_q_lib3d);
    ASSERT_EQ(Build(&d), nullptr);
    HostToolEvent e{};
    e.portAxis = 2;
    e.view[2] = 1;
    ASSERT_EQ(Funcs().down(&d, &e), 1);
    d.SetShapeType(1);
    host.entered = "big";
    ASSERT_TRUE(d.AddShape());
    Vec3<double> ext;
    ASSERT_TRUE(d.lib->Preset(0) && d.lib->Preset(0)->ShapeExtent(ext));
    EXPECT_DOUBLE_EQ(ext.x, 2);
}

// The build gives the faces the materials of their polygons' surfaces;
// the stored shape keeps them.
TEST_F(LibTools, TheThreeDShapeKeepsTheLayersSurfaces) {
    libsurf::TwoSurfaceFaces(mesh);
    auto& d = Activate<st_LIB3D>(Activate_q_lib3d);
    ASSERT_EQ(Build(&d), nullptr);
    libsurf::ExpectFaceMaterials(*d.ObjM());
    HostToolEvent e{};
    e.portAxis = 2;
    e.view[2] = 1;
    ASSERT_EQ(Funcs().down(&d, &e), 1);
    host.entered = "corner";
    ASSERT_TRUE(d.AddShape()) << (host.errors.empty() ? "" : host.errors.back());
    Shape3D back(nullptr, 2);
    ASSERT_TRUE(back.LoadPath((m_root + "/ShapeLib3D/boxes/corner.s3d").c_str()));
    libsurf::ExpectStoredMaterials(back);
}

// The 3-D preview waits for the first mouse-down in a viewport.
TEST_F(LibTools, TheThreeDPreviewIsDrawnAfterAMouseDown) {
    SelectedCube(0, 1);
    auto& d = Activate<st_LIB3D>(Activate_q_lib3d);
    ASSERT_EQ(Build(&d), nullptr);
    RecordVpt before;
    d.DrawOn(before);
    EXPECT_TRUE(before.prims.empty());
    HostToolEvent e{};
    e.portAxis = 2;
    e.view[2] = 1;
    ASSERT_EQ(Funcs().down(&d, &e), 1);
    RecordVpt after;
    d.DrawOn(after);
    EXPECT_EQ(after.CountOf(e_VptPrim::Line), 4u) << "the cube's outline";
    EXPECT_EQ(d.counter, 0) << "the preview leaves the counter";
}

}  // namespace LibShapeToolsTest
