// The Window tool driven by scripts: the windows session cuts a window and
// a door-height opening into a wall that stays closed and loses their
// volume; the panel's rules; a rectangle too small, one off the wall and a
// wall the cut would leave open.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "headless_host/tests/DumpFaces.h"
#include "headless_host/tests/HostScriptRun.h"

namespace WindowToolScriptTest {

using namespace headless_test;

std::string RunWin(const std::string& name, const std::string& lines, bool* ok = nullptr) {
    return RunFresh(KEMDO_MODULE, "windows", name, lines, ok);
}

TEST(WindowToolScript, SessionCutsAWindowAndADoorIntoTheWall) {
    const std::string out = RunWin("session", SessionScript("windows", TmpDir() + "/windows_session"));
    const std::string dump = LastDump(out);
    // The polygon window's panes are quads: a glass box and a frame ring each.
    EXPECT_TRUE(Has(dump, "dump: 162 points, 130 polygons, 4 surfaces")) << dump;
    // The wall closes round both openings and lost their volume: 5 x 2.6 x
    // 0.3 less 1.2 x 1.2 and 0.9 x 2.1, each 0.3 deep.
    const auto wall = Faces(dump, "Wall");
    EXPECT_EQ(OpenEdges(wall), 0) << dump;
    EXPECT_NEAR(Volume(wall), 3.9 - 1.44 * 0.3 - 1.89 * 0.3, 1e-6) << dump;
    // The window's glass and frame have surfaces of their own; the door has
    // no glass.
    EXPECT_TRUE(Has(dump, "surface \"glass\" (0.784313725 0.882352941 1)")) << dump;
    EXPECT_TRUE(Has(dump, "surface \"frame\" (0.784313725 0.68627451 0.509803922)")) << dump;
    EXPECT_EQ(OpenEdges(Faces(dump, "glass")), 0);
    EXPECT_EQ(OpenEdges(Faces(dump, "frame")), 0);
    // 2 by 2 panes in 1.2 less the outer frame's 0.1 a side and the sill's
    // 0.02, 0.08 of inner frame outside and half of it between the panes.
    EXPECT_NEAR(Volume(Faces(dump, "glass")), (1.0 - 3 * 0.08) * (0.98 - 3 * 0.08) * 0.004, 1e-9);
    // The door's frame stands on three sides: NURBS surfaces, the frame's
    // foot left open by its edge button.
    EXPECT_TRUE(Has(dump, "(4.15 0 0.02)")) << dump;
    EXPECT_FALSE(Has(dump, "(4.15 0.1 0.02)")) << dump;
    EXPECT_TRUE(Has(out, "obj: 226 vertices, 170 faces, 0 lines, 652 corners\n")) << out;
}

// A wall box 4 long, 2.6 high, its front face at z = 0; polygon skip left
// out when not -1.
std::string Wall(int skip = -1) {
    std::string s =
        "layer 1\nsurface Wall 0.8 0.8 0.8\n"
        "point 0 0 -0.3\npoint 4 0 -0.3\npoint 0 2.6 -0.3\npoint 4 2.6 -0.3\n"
        "point 0 0 0\npoint 4 0 0\npoint 0 2.6 0\npoint 4 2.6 0\n";
    const char* faces[] = {"0 2 3 1", "4 5 7 6", "0 1 5 4", "2 6 7 3", "0 4 6 2", "1 3 7 5"};
    for (int i = 0; i < 6; ++i)
        if (i != skip)
            s += std::string("polygon FACE Wall ") + faces[i] + "\n";
    return s + "select poly all\n";
}

TEST(WindowToolScript, PanelHoldsItsValues) {
    const std::string out =
        RunWin("panel", Wall() +
                            "activate WindowTool\n"
                            "panel set \"Geometry Type\" Polygons\npanel set Top Arch\n"
                            "panel set \"Sides per Seg\" 1\npanel set Thickness -5\n"
                            "panel set \"Top Slope\" 120\npanel set \"H Count\" 1000\n"
                            "panel set \"V Count\" 0\npanel show\n"
                            "panel set \"Sides per Seg\" 100000\n"
                            "panel set \"Geometry Type\" Curves\npanel set \"Outer Frame\" 1\n"
                            "panel set Sill 1\npanel show\ntool end\n");
    EXPECT_TRUE(Has(out, "  \"Sides per Seg\" = 2\n")) << out;
    EXPECT_TRUE(Has(out, "  \"Thickness\" = 0\n")) << out;
    EXPECT_TRUE(Has(out, "  \"Top Slope\" = 90 deg\n")) << out;
    EXPECT_TRUE(Has(out, "  \"H Count\" = 32\n")) << out;
    EXPECT_TRUE(Has(out, "message info: \"H Count 1000 is held to 32.\"")) << out;
    EXPECT_TRUE(Has(out, "message info: \"Sides per Seg 100000 is held to 256.\"")) << out;
    // With two rows under an arch "V Count" applies, at least 1.
    EXPECT_TRUE(Has(out, "  \"V Count\" = 1\n")) << out;
    // Curves: every depth, thickness and "Depth From" is off.
    const std::string last = out.substr(out.rfind("panel values:"));
    for (const char* c : {"\"Thickness\" = (off)", "\"Depth\" = (off)", "\"Depth From\" = (off)",
                          "\"Glass-Frame Surfaces\" = (off)"})
        EXPECT_TRUE(Has(last, c)) << c << "\n" << last;
    EXPECT_TRUE(Has(last, "\"Size\" = 0.08")) << last;
    EXPECT_TRUE(Has(last, "\"Side Extend\" = 0")) << last;
}

TEST(WindowToolScript, NothingOrNoCutWhereThereIsNoWallToCut) {
    // A rectangle of no size builds nothing.
    const std::string tiny =
        RunWin("tiny", Wall() +
                           "activate WindowTool\ntool down 1 1 0 axis 2\ntool down 1 1 0 axis 2\n"
                           "tool build\ntool end keep\ndump\n");
    EXPECT_TRUE(Has(LastDump(tiny), "dump: 8 points, 6 polygons")) << tiny;
    // Off the wall the window is written and the wall stays whole.
    const std::string off =
        RunWin("off", Wall() +
                          "activate WindowTool\ntool down 5 1 0 axis 2\ntool down 6 2 0 axis 2\n"
                          "tool build\ntool end keep\ndump\n");
    const std::string dump = LastDump(off);
    const auto wall = Faces(dump, "Wall");
    EXPECT_EQ(wall.size(), 6u) << dump;
    EXPECT_TRUE(Has(dump, "QSUR layer 1")) << dump;
}

TEST(WindowToolScript, AWallTheCutWouldLeaveOpenIsKept) {
    // The wall lacks its right end: the window is written, the wall kept
    // and the user told.
    const std::string out =
        RunWin("open", Wall(5) +
                           "activate WindowTool\ntool down 1.4 0.5 0 axis 2\n"
                           "tool down 2.6 2 0 axis 2\ntool build\ntool draw\ntool end keep\ndump\n");
    EXPECT_TRUE(
        Has(out, "message info: \"The opening would leave the wall open: the wall is kept as it was.\""))
        << out;
    const std::string dump = LastDump(out);
    EXPECT_EQ(Faces(dump, "Wall").size(), 5u) << dump;
    // The drill is still shown.
    EXPECT_TRUE(Has(out, "draw lineTo 2.5999999 2 -0.330000013")) << out;
}

}  // namespace WindowToolScriptTest
