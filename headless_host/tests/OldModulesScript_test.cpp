// The sessions of the two old polygon-type modules, each over its own
// module: the drawings their types give the host, their labels and curves,
// and the OBJ files written.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "headless_host/tests/HostScriptRun.h"

namespace OldModulesScriptTest {

using namespace headless_test;

TEST(OldModulesScript, DimensionSession) {
    const std::string dir = TmpDir() + "/old_dimension";
    std::filesystem::remove_all(dir);
    bool ok = false;
    const std::string out = RunScript(KEMDO_DIM_MODULE, SessionScript("dimension", dir), &ok);
    ASSERT_TRUE(ok) << out;
    EXPECT_TRUE(
        Has(out, "polygon type QDIM version 4 \"Dimension entity definition Plugin\" \"q_DimensionType\""));
    // The front view's label stands 20 pixels below the line's middle.
    EXPECT_TRUE(Has(OutputAfter(out, "draw 0 axis 2 pixel 0.01", 0),
                    "text (1.25 -0.200000003 0) \"   2.5000[m]\" centred"))
        << out;
    EXPECT_TRUE(Has(OutputAfter(out, "draw 1 pixel 0.01", 0), "text (1.25 0 0) \"   8' 2.4252''\" centred"));
    const std::string angle = OutputAfter(out, "draw 2 axis 1 pixel 0.01", 0);
    EXPECT_TRUE(Has(angle, " 9: (2 0 0) ")) << angle;
    EXPECT_TRUE(Has(angle, "\"90.00\" centred"));
    // The area draws with the scale the angle's view reported.
    const std::string area = OutputAfter(out, "draw 3 axis 2 pixel 0", 0);
    EXPECT_TRUE(Has(area, "\"   2.0000[m2]\" left")) << area;
    EXPECT_GE(CountOf(area, "\n 2: "), 5);
    const std::string volume = OutputAfter(out, "draw 4 pixel 0.02", 0);
    EXPECT_TRUE(Has(volume, "\"   166666667[mm3]\" left")) << volume;
    EXPECT_TRUE(Has(volume, " 2 dashed: "));
    EXPECT_TRUE(std::filesystem::exists(dir + "/dimension.obj"));
}

TEST(OldModulesScript, OldCurveSession) {
    const std::string dir = TmpDir() + "/old_curve";
    std::filesystem::remove_all(dir);
    bool ok = false;
    const std::string out = RunScript(KEMDO_CUR_MODULE, SessionScript("oldcurve", dir), &ok);
    ASSERT_TRUE(ok) << out;
    EXPECT_TRUE(
        Has(out, "polygon type QCUR version 4 \"Nurbs curve definition Plugin\" \"q_NurbCurveType\""));
    // Two quadratic segments meeting at the point of weight -1.
    const std::string two = OutputAfter(out, "draw 0 pixel 0.01", 0);
    EXPECT_TRUE(Has(two, "draw 0: 2 polylines\n 30: (0 0 0) ")) << two;
    EXPECT_TRUE(Has(two, " (2 0 0)\n 30: (2 0 0) "));
    EXPECT_TRUE(Has(OutputAfter(out, "draw 1 pixel 0.001", 0), "draw 1: 1 polylines\n 51: (10 0 0) "));
    EXPECT_TRUE(Has(OutputAfter(out, "draw 3", 0), "draw 3: 1 polylines\n 2: (0 5 0) (3 5 0)"));
    EXPECT_TRUE(Has(out, "obj: 22 vertices, 0 faces, 17 lines, 34 corners")) << out;
}

// Over the modeller's module the old types have no handler: drawing them
// is refused, the session goes on.
TEST(OldModulesScript, WithoutItsModuleNothingDraws) {
    bool ok = true;
    const std::string out =
        RunScript(KEMDO_DIM_MODULE, "point 0 0 0\npoint 1 0 0\npolygon QCUR Default 0 1\ndraw 0\n", &ok);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(Has(out, "draw: polygon 0 has no polygon type")) << out;
}

}  // namespace OldModulesScriptTest
