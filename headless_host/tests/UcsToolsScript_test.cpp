// The UCS tools of the plug-in module driven by scripts: the magnet pulling
// points strictly nearer than its threshold onto the fixed UCS plane, a
// dragged threshold below 0 taken back to 0, and the face tool's help,
// rotation and origin buttons.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "headless_host/tests/HostScriptRun.h"

namespace UcsToolsScriptTest {

using headless_test::RunScript;
using headless_test::TmpDir;

std::string RunUcs(const std::string& name, const std::string& lines) {
    const std::string dir = TmpDir() + "/ucs_tools_" + name;
    std::filesystem::remove_all(dir);
    bool ok = false;
    const std::string out = RunScript(KEMDO_MODULE, "settings " + dir + "/s\n" + lines, &ok);
    EXPECT_TRUE(ok) << out;
    return out;
}

// A floor in y = 0 made the fixed UCS, and points above and below it.
const char* kFloor =
    "layer 1\n"
    "point 0 0 0\npoint 4 0 0\npoint 4 0 4\npoint 0 0 4\npolygon FACE Default 0 1 2 3\n"
    "point 1 0.05 1\npoint 2 0.1 1\npoint 2 -0.3 2\npolygon FACE Default 4 5 6\n"
    "select point 0 1 3\nactivate UCS3pnt\nselect point all\n";

// The line the last dump printed for a point.
std::string DumpedPoint(const std::string& out, int i) {
    const std::string head = "point " + std::to_string(i) + ": layer 1 ";
    const size_t at = out.rfind(head);
    return at == std::string::npos ? ""
                                   : out.substr(at + head.size(), out.find(')', at) + 1 - at - head.size());
}

TEST(UcsToolsScript, MagnetMovesPointsStrictlyInsideItsThreshold) {
    struct Case {
        const char* name;
        const char* drags;  // after a down with threshold start
        double start;
        const char* p4;
        const char* p5;
        const char* p6;
        const char* shown;  // the threshold the panel shows last
    };
    const Case cases[] = {
        {"zero", "", 0, "(1 0.05 1)", "(2 0.1 1)", "(2 -0.3 2)", "0"},
        // Exactly at the threshold stays; strictly inside moves.
        {"dragged", "tool drag 1 0 1 axis 1 amount 0.1\n", 0, "(1 0 1)", "(2 0.1 1)", "(2 -0.3 2)", "0.1"},
        {"wide", "", 0.5, "(1 0 1)", "(2 0 1)", "(2 0 2)", "0.5"},
        // A drag below 0 leaves a negative option, which the build sets to 0.
        {"negative", "tool drag 1 0 1 axis 1 amount -0.2\n", 0.1, "(1 0.05 1)", "(2 0.1 1)", "(2 -0.3 2)",
         "0"},
    };
    for (const Case& c : cases) {
        const std::string out =
            RunUcs(c.name, std::string(kFloor) + "activate UCSMagnetTool\npanel set Threshold " +
                               std::to_string(c.start) + "\ntool build\ntool down 1 0 1 axis 1\n" + c.drags +
                               "tool build\npanel show\ntool end keep\ndump\n");
        EXPECT_EQ(DumpedPoint(out, 4), c.p4) << c.name << "\n" << out;
        EXPECT_EQ(DumpedPoint(out, 5), c.p5) << c.name;
        EXPECT_EQ(DumpedPoint(out, 6), c.p6) << c.name;
        EXPECT_NE(out.find(std::string("\"Threshold\" = ") + c.shown + "\n"), std::string::npos) << c.name;
        EXPECT_EQ(DumpedPoint(out, 0), "(0 0 0)") << "the floor stays";
    }
}

TEST(UcsToolsScript, FaceToolTurnsAndMovesItsSystem) {
    const std::string out = RunUcs(
        "face", std::string(kFloor) +
                    "activate UCSoff\nactivate UCSface\ntool help\ntool build\n"
                    "panel press Rotate\ntool down 2 0 2 axis 1\ntool help\n"
                    "panel press Rotate\ntool draw\npanel press Rotate\ntool draw\n"
                    "panel press \"Set Origin\"\npanel show\ntool end keep\nactivate SNAP\npanel show\n");
    EXPECT_NE(out.find("tool help \"UCS disabled!\"\n"), std::string::npos) << out;
    EXPECT_NE(out.find("tool help none\n"), std::string::npos) << "the down makes the mode auto";
    // The work system drawn at the UCS origin (after the point tool's own
    // line from its point to its axis handle): each press turns its I axis
    // 45 degrees in the floor's plane.
    double axes[2][3] = {};
    size_t at = 0;
    for (auto& a : axes) {
        at = out.find("> tool draw\n", at);
        ASSERT_NE(at, std::string::npos) << out;
        at = out.find("draw moveTo 0 0 0 style 1\ndraw lineTo ", at);
        ASSERT_NE(at, std::string::npos) << out;
        at = out.find("draw lineTo ", at);
        ASSERT_EQ(std::sscanf(out.c_str() + at, "draw lineTo %lf %lf %lf", &a[0], &a[1], &a[2]), 3);
        ++at;
    }
    const double dot = axes[0][0] * axes[1][0] + axes[0][1] * axes[1][1] + axes[0][2] * axes[1][2];
    const double len0 = std::hypot(axes[0][0], axes[0][1], axes[0][2]);
    const double len1 = std::hypot(axes[1][0], axes[1][1], axes[1][2]);
    EXPECT_NEAR(dot / (len0 * len1), std::sqrt(0.5), 1e-6) << out;
    EXPECT_NEAR(axes[0][1], 0, 1e-6);
    EXPECT_NEAR(axes[1][1], 0, 1e-6);
    // The first press came before the click: nothing was placed, nothing turned.
    EXPECT_NEAR(std::fabs(axes[0][0]), std::fabs(axes[0][2]), 1e-6) << "one press, 45 degrees";
    EXPECT_NE(out.find("\"Origin Position\" = 0 0 0\n"), std::string::npos) << out;
    EXPECT_NE(out.find("\"UCS\" ChoiceControl at 4 0 value \"fixed\""), std::string::npos)
        << "fixed at the end";
}

// Option saves that fail are reported, by both tools' panels and ends.
TEST(UcsToolsScript, UnwritableSettingsAreReported) {
    const std::string dir = TmpDir() + "/ucs_tools_blocked";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir + "/s");
    std::ofstream(dir + "/s/Library") << "x";
    const std::string out =
        RunScript(KEMDO_MODULE,
                  "settings " + dir +
                      "/s\nactivate UCSMagnetTool\npanel set Threshold 0.2\ntool end keep\n"
                      "activate UCSface\npanel set Angle 30\n",
                  nullptr);
    const std::string error = "message error: \"Cannot write to cfg file!\" (null)\n";
    EXPECT_NE(out.find("panel set Threshold 0.2\n" + error), std::string::npos) << out;
    EXPECT_NE(out.find("tool end keep\n" + error), std::string::npos) << out;
    EXPECT_NE(out.find("panel set Angle 30\n" + error), std::string::npos) << out;
}

// A face tool that placed nothing leaves the fixed UCS (here the plane
// y = 1) where it was: the magnet still pulls onto that plane.
TEST(UcsToolsScript, FaceToolWithoutAClickKeepsTheUcs) {
    const std::string out =
        RunUcs("noclick",
               "layer 1\npoint 0 1 0\npoint 4 1 0\npoint 0 1 4\npoint 1 1.05 1\n"
               "polygon FACE Default 0 1 2\nselect point 0 1 2\nactivate UCS3pnt\n"
               "select point all\nactivate UCSface\ntool build\npanel press Rotate\n"
               "panel press \"Set Origin\"\ntool end keep\nactivate UCSMagnetTool\n"
               "panel set Threshold 0.06\ntool build\ntool down 1 1 1 axis 1\ntool build\n"
               "tool end keep\ndump\n");
    EXPECT_EQ(DumpedPoint(out, 3), "(1 1 1)") << out;
}

// In auto mode a down over a sloping face (in a perspective view: axis
// views pick faces by their edges) puts the UCS on it (origin its first
// corner, K its normal): a point 0.05 off that plane lands on it, one
// 0.5 off stays.
TEST(UcsToolsScript, MagnetInAutoModeTakesTheFaceUnderTheCursor) {
    const double r5 = std::sqrt(5.0);
    const double off[2] = {0.05, 0.5};
    std::string pts;
    for (double o : off) {
        char line[96];
        std::snprintf(line, sizeof line, "point %.12g %.12g %.12g\n", 1.0, 1.0 - 2 * o / r5, 2.0 + o / r5);
        pts += line;
    }
    const std::string out = RunUcs("auto",
                                   "layer 1\npoint 0 0 0\npoint 4 0 0\npoint 4 2 4\npoint 0 2 4\n"
                                   "polygon FACE Default 0 1 2 3\n" +
                                       pts +
                                       "select point all\nselect all\nactivate UCSauto\n"
                                       "activate UCSMagnetTool\npanel set Threshold 0.1\n"
                                       "viewport above persp 2 9 3 center 2 1 2 window 400 300\n"
                                       "tool build\ntool down at 200 150 in above\ntool build\n"
                                       "tool end keep\ndump\n");
    for (int k = 0; k < 2; ++k) {
        double x = 0, y = 0, z = 0;
        ASSERT_EQ(std::sscanf(DumpedPoint(out, 4 + k).c_str(), "(%lf %lf %lf)", &x, &y, &z), 3) << out;
        // Signed distance from the face's plane through the origin, normal (0, -2, 1) / sqrt 5.
        const double d = (-2 * y + z) / r5;
        EXPECT_NEAR(d, k == 0 ? 0.0 : off[1], 1e-5) << k << "\n" << out;
        EXPECT_NEAR(x, 1.0, 1e-9);
    }
}

}  // namespace UcsToolsScriptTest
