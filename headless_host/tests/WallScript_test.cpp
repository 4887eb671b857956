// The Wall tool driven by scripts: the session's building (a closed chain of
// walls with named sides, written as OBJ), two clicks making one box with
// "Left Wall" and "Right Wall", "2D" making a flat band, panel values kept
// by their rules, the chain's buttons, and other interface versions
// refused.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "headless_host/tests/HostScriptRun.h"

namespace WallScriptTest {

using headless_test::CountOf;
using headless_test::Has;
using headless_test::LastDump;
using headless_test::RunScript;
using headless_test::SessionScript;
using headless_test::TmpDir;

std::string RunWall(const std::string& name, const std::string& lines, bool expectOk = true) {
    bool ok = false;
    const std::string out =
        headless_test::RunFresh(KEMDO_MODULE, "wall", name, "object Wall\nlayer 1\n" + lines, &ok);
    EXPECT_EQ(ok, expectOk) << out;
    return out;
}

// The points the dump prints.
std::vector<std::vector<double>> Points(const std::string& dump) {
    return headless_test::LayerPoints(dump);
}

// The wall options of the two-click cases: "Side Surfaces", the width, the
// side and 3D with the height.
std::string Options(double width, const char* side, double height) {
    std::ostringstream s;
    s << "activate WallTool\npanel set \"Side Surfaces\" 1\npanel set Width " << width << "\npanel set Side "
      << side << "\npanel set 0x8007 3D\npanel set Height " << height << "\n";
    return s.str();
}

TEST(WallScript, SessionBuildsTheRingOfTheBuilding) {
    const std::string dir = TmpDir() + "/wall_session";
    std::filesystem::remove_all(dir);
    bool ok = false;
    const std::string out = RunScript(KEMDO_MODULE, SessionScript("walls", dir), &ok);
    ASSERT_TRUE(ok) << out;
    EXPECT_TRUE(
        Has(out, "tool callbacks: done draw help dirty count handle adjust down event panel test build end"))
        << out;
    const std::string dump = LastDump(out);
    // Four outer and four inner walls, a top and a bottom with the hole.
    EXPECT_TRUE(Has(dump, "dump: 16 points, 10 polygons, 3 surfaces")) << dump;
    EXPECT_EQ(CountOf(dump, "surface \"Left Wall\" points"), 4) << dump;
    EXPECT_EQ(CountOf(dump, "surface \"Right Wall\" points"), 4) << dump;
    EXPECT_EQ(CountOf(dump, "surface \"Default\" points"), 2) << dump;
    // 0.15 m either side of the 8 by 6 rectangle, 2.6 m high.
    for (const auto& p : Points(dump)) {
        EXPECT_TRUE(p[1] == 0 || std::abs(p[1] - 2.6) < 1e-9) << p[1];
        EXPECT_TRUE(std::abs(p[0] + 0.15) < 1e-9 || std::abs(p[0] - 0.15) < 1e-9 ||
                    std::abs(p[0] - 7.85) < 1e-9 || std::abs(p[0] - 8.15) < 1e-9)
            << p[0];
        EXPECT_TRUE(std::abs(p[2] + 0.15) < 1e-9 || std::abs(p[2] - 0.15) < 1e-9 ||
                    std::abs(p[2] - 5.85) < 1e-9 || std::abs(p[2] - 6.15) < 1e-9)
            << p[2];
    }
    EXPECT_TRUE(Has(out, "obj: 16 vertices, 10 faces, 0 lines, 52 corners")) << out;
    EXPECT_TRUE(std::filesystem::exists(dir + "/walls.obj"));
}

// Two clicks, width 0.2, side centre, 3D, height 2.5: one closed box of six
// faces centred on the segment, its long faces the two named surfaces.
TEST(WallScript, TwoClicksMakeABox) {
    const std::string out = RunWall("box", Options(0.2, "center", 2.5) +
                                               "tool down 0 0 0 axis 1\ntool down 5 0 0 axis 1\ntool build\n"
                                               "tool end keep\ndump\n");
    const std::string dump = LastDump(out);
    EXPECT_TRUE(Has(dump, "dump: 8 points, 6 polygons, 3 surfaces")) << dump;
    EXPECT_EQ(CountOf(dump, "surface \"Left Wall\" points"), 1) << dump;
    EXPECT_EQ(CountOf(dump, "surface \"Right Wall\" points"), 1) << dump;
    for (const auto& p : Points(dump)) {
        EXPECT_TRUE(p[0] == 0 || p[0] == 5) << p[0];
        EXPECT_TRUE(p[1] == 0 || std::abs(p[1] - 2.5) < 1e-9) << p[1];
        EXPECT_NEAR(std::abs(p[2]), 0.1, 1e-9);
    }
}

// "2D": the height shows off and the wall is a flat band on the ground.
TEST(WallScript, TwoDMakesAFlatBand) {
    const std::string out = RunWall("flat", Options(0.2, "left", 2.5) +
                                                "panel set 0x8007 2D\npanel show\n"
                                                "tool down 0 0 0 axis 1\ntool down 5 0 0 axis 1\ntool build\n"
                                                "tool end keep\ndump\n");
    EXPECT_TRUE(Has(out, "  \"Height\" = (off)\n")) << out;
    const std::string dump = LastDump(out);
    EXPECT_TRUE(Has(dump, "dump: 4 points, 1 polygons")) << dump;
    for (const auto& p : Points(dump)) {
        EXPECT_EQ(p[1], 0);
        // On the chain's left: z from 0 to 0.2.
        EXPECT_TRUE(p[2] == 0 || std::abs(p[2] - 0.2) < 1e-9) << p[2];
    }
    EXPECT_TRUE(Has(out, "panel set 0x8007 3D\npanel set \"\" refresh 2\n")) << out;
}

// Panel values by their rules: choices modulo their count, the width's
// size, UV sizes at least 0 and only while both switches are on.
TEST(WallScript, PanelValuesByTheirRules) {
    // "U Size" is off until both switches are on: a set is refused.
    const std::string off = RunWall("panel_off", "activate WallTool\npanel set \"U Size\" 2\n", false);
    EXPECT_TRUE(Has(off, "error: panel: \"U Size\" is off")) << off;
    const std::string rest = RunWall("panel2",
                                     "activate WallTool\n"
                                     "panel set Side 5\n"
                                     "panel set Width -0.4\n"
                                     "panel set \"Make UV Map\" 1\n"
                                     "panel set \"Real-World Size\" 1\n"
                                     "panel set \"U Size\" -1\n"
                                     "panel set \"V Size\" 3\n"
                                     "panel set \"Sketch Color\" 14\n"
                                     "panel show\n");
    EXPECT_TRUE(Has(rest, "  \"Side\" = 2 \"center\"\n")) << rest;
    EXPECT_TRUE(Has(rest, "  \"Width\" = 0.4\n")) << rest;
    EXPECT_TRUE(Has(rest, "  \"U Size\" = 0\n  \"V Size\" = 3\n")) << rest;
    EXPECT_TRUE(Has(rest, "  \"Sketch Color\" = 1 \"Dark Blue\"\n")) << rest;
    EXPECT_TRUE(Has(rest, "  \"Width preset\" = -1 ")) << rest;
}

// "Delete" drops the last point, "Close" closes the chain into a ring.
TEST(WallScript, ChainButtons) {
    const std::string clicks = "tool down 0 0 0 axis 1\ntool down 4 0 0 axis 1\ntool down 4 0 3 axis 1\n";
    const std::string del = RunWall("delete", Options(0.2, "center", 2) + clicks +
                                                  "panel press Delete\ntool build\ntool end keep\ndump\n");
    EXPECT_TRUE(Has(LastDump(del), "dump: 8 points, 6 polygons")) << del;
    const std::string ring = RunWall(
        "close", Options(0.2, "center", 2) + clicks + "panel press Close\ntool build\ntool end keep\ndump\n");
    EXPECT_TRUE(Has(LastDump(ring), "dump: 12 points, 8 polygons")) << ring;
}

// Versions 3 and 5 answer 1; the alternate button asks for a clone.
TEST(WallScript, VersionsAndClone) {
    const std::string out =
        RunWall("versions",
                "activate WallTool version 3\nactivate WallTool version 5\nactivate WallTool\n"
                "tool down 0 0 0 axis 1 flags 8\ntool test\ntool end keep\n");
    EXPECT_EQ(CountOf(out, "activate result 1"), 2) << out;
    EXPECT_TRUE(Has(out, "tool test 4")) << out;
}

}  // namespace WallScriptTest
