// The module's primitive tools driven by scripts: the eleven servers
// activate only with version 4, clicks and drags reach their sketches, which
// draw; the drawn tools' builds write their sketches, the solid tools' leave
// the mesh as it was; the Rectangle UV tool shows its tiling once its
// selection is read and maps the floor; the session script runs.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "headless_host/tests/HostScriptRun.h"

namespace PrimToolsScriptTest {

using headless_test::RunScript;
using headless_test::SessionScript;
using headless_test::TmpDir;

std::string RunPrim(const std::string& name, const std::string& lines, bool wantOk = true) {
    bool ok = false;
    const std::string out =
        RunScript(KEMDO_MODULE, "settings " + TmpDir() + "/prim_tools_" + name + "/s\n" + lines, &ok);
    EXPECT_EQ(ok, wantOk) << out;
    return out;
}

bool Has(const std::string& out, const std::string& line) {
    return out.find(line) != std::string::npos;
}

int CountOf(const std::string& out, const std::string& text) {
    int n = 0;
    for (size_t at = out.find(text); at != std::string::npos; at = out.find(text, at + 1))
        ++n;
    return n;
}

// A floor square in y = 0.
const char* kFloor =
    "layer 1\npoint 0 0 0\npoint 4 0 0\npoint 4 0 4\npoint 0 0 4\npolygon FACE Default 0 1 2 3\n";

const char* const kServers[] = {"LineTool",    "RectangleTool", "ArcTool",        "CircleTool",
                                "PolygonTool", "BoxTool",       "ArcSectionTool", "CylinderTool",
                                "SphereTool",  "PipeTool",      "RectangleUVTool"};

TEST(PrimToolsScript, OnlyVersionFourActivates) {
    for (const char* s : kServers) {
        for (int v : {3, 5}) {
            const std::string out =
                RunPrim("version", "activate " + std::string(s) + " version " + std::to_string(v) + "\n");
            EXPECT_TRUE(Has(out, "activate result 1\n")) << s << " " << v << "\n" << out;
            EXPECT_FALSE(Has(out, "tool callbacks")) << s;
        }
        const std::string out = RunPrim("version4", "activate " + std::string(s) + "\n");
        EXPECT_TRUE(
            Has(out,
                "activate result 0\n"
                "tool callbacks: done draw help dirty count handle adjust down event panel test build "
                "end\ntool panel: "))
            << s << "\n"
            << out;
    }
}

// Each tool's clicks place its sketch's handles, which the draw shows (a
// circle's centre as a cross); the press asks for an update, the build for
// nothing. The line, rectangle and circle add their curve, the polygon its
// face (with the floor it overlaps written again), the box and cylinder of
// no depth their flat face, the sphere its body; an arc of two clicks, the
// arc section of two clicks, the pipe and the Rectangle UV tool leave the
// mesh.
TEST(PrimToolsScript, ClicksAndDragsReachTheSketches) {
    struct Case {
        const char* server;
        const char* clicks;
        std::vector<std::string> handles;
        const char* dump = "dump: 4 points, 1 polygons";
    } cases[] = {
        {"LineTool",
         "tool down 0 0 0 axis 1\ntool drag 1 0 0 axis 1\ntool down 2 0 1 axis 1\n",
         {"draw circle 1 0 0 radius 0.2", "draw circle 2 0 1 radius 0.2"},
         "dump: 6 points, 2 polygons"},
        // Corners from opposite clicks, one moved by the drag.
        {"RectangleTool",
         "tool down 0 0 0 axis 1\ntool down 2 0 1 axis 1\ntool drag 3 0 1 axis 1\n",
         {"draw circle 0 0 0 radius 0.2", "draw circle 3 0 0 radius 0.2", "draw circle 3 0 1 radius 0.2",
          "draw circle 0 0 1 radius 0.2"},
         "dump: 8 points, 2 polygons"},
        {"CircleTool",
         "tool down 1 0 1 axis 1\ntool down 2 0 1 axis 1\n",
         {"draw moveTo 0.920000017 0 1 style 0", "draw circle 2 0 1 radius 0.2"},
         "dump: 12 points, 2 polygons"},
        {"ArcTool",
         "tool down 0 0 0 axis 1\ntool down 1 0 0 axis 1\n",
         {"draw circle 0 0 0 radius 0.2", "draw circle 1 0 0 radius 0.2"}},
        {"PolygonTool",
         "tool down 0 0 0 axis 1\ntool down 3 0 0 axis 1\ntool down 3 0 2 axis 1\n",
         {"draw circle 0 0 0 radius 0.2", "draw circle 3 0 0 radius 0.2", "draw circle 3 0 2 radius 0.2"},
         "dump: 6 points, 2 polygons"},
        {"BoxTool",
         "tool down 0 0 0 axis 1\ntool down 1 0 1 axis 1\n",
         {"draw circle 0 0 0 radius 0.2", "draw circle 1 0 1 radius 0.2"},
         "dump: 8 points, 2 polygons"},
        {"ArcSectionTool",
         "tool down 0 0 0 axis 1\ntool down 1 0 0 axis 1\n",
         {"draw circle 0 0 0 radius 0.2", "draw circle 1 0 0 radius 0.2"}},
        {"CylinderTool",
         "tool down 1 0 1 axis 1\ntool down 1.5 0 1 axis 1\n",
         {"draw moveTo 0.920000017 0 1 style 0", "draw circle 1.5 0 1 radius 0.2"},
         "dump: 20 points, 2 polygons"},
        {"SphereTool",
         "tool down 1 0 1 axis 1\ntool down 1.5 0 1 axis 1\n",
         {"draw moveTo 0.920000017 0 1 style 0", "draw circle 1.5 0 1 radius 0.2"},
         "dump: 118 points, 129 polygons"},
        {"PipeTool",
         "tool down 0 0 0 axis 1\ntool down 2 0 0 axis 1\ntool down 2 0 2 axis 1\n",
         {"draw circle 0 0 0 radius 0.2", "draw circle 2 0 0 radius 0.2", "draw circle 2 0 2 radius 0.2"},
         "dump: 16 points, 11 polygons"},
        {"RectangleUVTool",
         "tool down 1 0 1 axis 1\ntool down 2 0 2 axis 1\n",
         {"draw circle 1 0 1 radius 0.2", "draw circle 2 0 2 radius 0.2", "draw circle 1 0 2 radius 0.2",
          "draw circle 2 0 1 radius 0.2"}},
    };
    for (const Case& c : cases) {
        const std::string out = RunPrim(
            c.server, std::string(kFloor) + "select poly 0\nactivate " + c.server + "\n" + c.clicks +
                          "tool test\ntool draw\ntool dirty\ntool build\ntool test\ntool end keep\ndump\n");
        const std::string drawn = out.substr(out.find("> tool draw"));
        for (const std::string& h : c.handles)
            EXPECT_TRUE(Has(drawn, h)) << c.server << ": " << h << "\n" << out;
        EXPECT_TRUE(Has(out, "> tool test\ntool test 1\n")) << c.server;
        EXPECT_TRUE(Has(out, "> tool dirty\ntool dirty 0\n")) << c.server;
        EXPECT_TRUE(Has(out, "tool build ok\n> tool test\ntool test 0\n")) << c.server;
        EXPECT_TRUE(Has(out, c.dump)) << c.server << "\n" << out;
    }
}

// Three clicks make a polygon sketch of three points, its last point
// current.
TEST(PrimToolsScript, ThreeClicksMakeAPolygonSketch) {
    const std::string out =
        RunPrim("polygon", std::string(kFloor) +
                               "activate PolygonTool\ntool down 0 0 0 axis 1\n"
                               "tool down 3 0 0 axis 1\ntool down 3 0 2 axis 1\ntool draw\n");
    const std::string drawn = out.substr(out.find("> tool draw"));
    EXPECT_EQ(CountOf(drawn, "radius 0.2 mode"), 3) << drawn;
    EXPECT_EQ(CountOf(drawn, "radius 0.4 mode"), 1) << drawn;
    EXPECT_TRUE(Has(drawn, "draw circle 3 0 2 radius 0.4")) << drawn;
}

// The tiling of 30 by 30 points shows once a build read the selection; a
// tool of an empty selection shows none.
TEST(PrimToolsScript, RectangleUVShowsItsTilingAfterReadingTheSelection) {
    const std::string clicks = "activate RectangleUVTool\ntool down 1 0 1 axis 1\ntool down 2 0 2 axis 1\n";
    const std::string selected = RunPrim(
        "uvsel", std::string(kFloor) + "select poly 0\n" + clicks + "tool draw\ntool build\ntool draw\n");
    const size_t second = selected.rfind("> tool draw");
    EXPECT_EQ(CountOf(selected.substr(0, second), "radius 0.05 mode"), 0);
    EXPECT_EQ(CountOf(selected.substr(second), "radius 0.05 mode"), 900);
    const std::string none = RunPrim("uvnone", std::string(kFloor) + clicks + "tool build\ntool draw\n");
    EXPECT_EQ(CountOf(none, "radius 0.05 mode"), 0);
}

// The solid tools' panels: a typed value reaches the tool's options and
// reads back, clamped where the control bounds it.
TEST(PrimToolsScript, SolidPanelsTakeTypedValues) {
    struct Case {
        const char* server;
        const char* lines;
        const char* want;
    } cases[] = {
        {"BoxTool", "panel set Width 2.5\n", "  \"Width\" = 2.5\n"},
        {"BoxTool", "panel set Height -1\n", "  \"Height\" = 0\n"},
        {"BoxTool", "panel set 0x8015 3D\npanel set Depth 0.5\n", "  \"Depth\" = 0.5\n"},
        {"CylinderTool", "panel set \"Sides per Seg\" 0\n", "  \"Sides per Seg\" = 1\n"},
        {"CylinderTool", "panel set Primitive -1\npanel set Offset 0.25\n", "  \"Offset\" = 0.25\n"},
        // The centre goes through the work UCS; the radii show once the circle is placed.
        {"CylinderTool", "panel set Center 3 2 0\n", "  \"Center\" = 3 2 0\n"},
        {"CylinderTool", "panel set \"Radius A\" 0.75\n", "  \"Radius A\" = 0.75\n"},
        {"CylinderTool", "panel show\n", "  \"Radius B\" = (off)\n"},
        {"SphereTool", "panel set \"Base Mode\" Elliptic\npanel set \"Radius B\" 0.5\n",
         "  \"Radius B\" = 0.5\n"},
        {"SphereTool", "panel set \"Sides per Seg\" 100000\n", "  \"Sides per Seg\" = 256\n"},
        {"SphereTool", "panel set \"Geometry Type\" nurbs\n", "  \"Sides per Seg\" = (off)\n"},
        {"ArcSectionTool", "panel set \"Inverted Mode\" 1\npanel set \"Inverted Radius\" -3\n",
         "  \"Inverted Radius\" = 0\n"},
        {"ArcSectionTool", "panel set Angle 45\n", "  \"Angle\" = 45 deg\n"},
        {"PipeTool", "panel set \"Rail Divisions\" 3\n", "error: panel: \"Rail Divisions\" is off"},
        {"PipeTool", "panel set \"Rail Mode\" Round\npanel set \"Rail Divisions\" -5\n",
         "  \"Rail Divisions\" = 1\n"},
        {"PipeTool", "panel set \"Rail Mode\" Curve\npanel set \"Rail Divisions\" 99999\n",
         "  \"Rail Divisions\" = 256\n"},
        {"PipeTool",
         "panel set \"Make UV Map\" 1\npanel set \"Real-World Size\" 1\npanel set \"U Size\" -2\n",
         "  \"U Size\" = 0\n"},
        {"PipeTool", "panel press Close\n", "  \"Locked\" = 1\n"},
        {"PipeTool", "panel press Delete\n", "  \"Point Index\" = (off)\n"},
    };
    const char* const clicks = "tool down 0 0 0 axis 1\ntool down 2 0 0 axis 1\ntool down 2 0 2 axis 1\n";
    // Each case in its own settings folder: options are saved at every set.
    for (const Case& c : cases) {
        const bool fails = std::string(c.want).rfind("error:", 0) == 0;
        const std::string out =
            RunPrim("solid_panels" + std::to_string(&c - cases),
                    std::string("activate ") + c.server + "\n" + clicks + c.lines + "panel show\n", !fails);
        EXPECT_TRUE(Has(out, c.want)) << c.server << " " << c.lines << out;
    }
}

// A build over the selected floor writes its UVs into a new map "1": the
// tile's origin at the rectangle's anchor corner, one unit a tile; without a
// selection nothing is written.
TEST(PrimToolsScript, RectangleUVWritesTheFloorsUVs) {
    const std::string clicks = "activate RectangleUVTool\ntool down 1 0 1 axis 1\ntool down 2 0 2 axis 1\n";
    const std::string out = RunPrim(
        "uvbuild", std::string(kFloor) + "select poly 0\n" + clicks + "tool build\ntool end keep\ndump\n");
    EXPECT_TRUE(Has(out, "tool build ok\n")) << out;
    EXPECT_TRUE(Has(out, "dump: 4 points, 1 polygons, 1 surfaces, 1 vertex maps\n")) << out;
    // The first tile lies on the rectangle, from its first click (it lay
    // beside it, mirrored, before).
    EXPECT_TRUE(Has(out,
                    "vmap TXUV \"1\" dim 2\n  polygon 0 point 0: -1 -1\n  polygon 0 point 1: 3 -1\n"
                    "  polygon 0 point 2: 3 3\n  polygon 0 point 3: -1 3\n"))
        << out;
    const std::string none = RunPrim("uvbuildnone", std::string(kFloor) + clicks + "tool build\ndump\n");
    EXPECT_TRUE(Has(none, "tool build ok\n")) << none;
    EXPECT_TRUE(Has(none, "0 vertex maps")) << none;
}

// The session's drawn tools add a line, the rectangle, the arc and the
// circle as curves and the polygon as a face beside the floor; the solid
// tools their solids (the box of no depth a face).
TEST(PrimToolsScript, SessionRuns) {
    // The solids follow the options a run before saved: start afresh.
    std::filesystem::remove_all(TmpDir() + "/prim_tools_session");
    const std::string out = RunPrim("session", SessionScript("primitives", TmpDir() + "/prim_tools_session"));
    EXPECT_TRUE(Has(out, "dump: 176 points, 147 polygons")) << out;
    EXPECT_EQ(CountOf(out, "activate result 0\n"), 12) << out;
    // The second Rectangle UV build maps the floor into the active map "Tex"
    // and leaves the wall (off the rectangle's plane) with its own UV.
    const std::string last = out.substr(out.rfind("> dump"));
    EXPECT_TRUE(Has(
        last, "vmap TXUV \"Tex\" dim 2\n  polygon 146 point 178: 0.25 0.75\n  polygon 147 point 0: 0 0\n"))
        << last;
    EXPECT_TRUE(Has(last, "polygon 147: FACE layer 1 surface \"Floor\" points 0 1 2 3\n")) << last;
    EXPECT_EQ(CountOf(out, "activate result 1\n"), 2) << out;
    // Each solid tool's panel showed its values once.
    EXPECT_EQ(CountOf(out, "panel values:\n"), 5) << out;
    EXPECT_TRUE(Has(out, "panel items \"Primitive\" 4: \"Box\" \"Pyr\" \"LIB2D\" \"LIB3D\"\n")) << out;
    EXPECT_TRUE(Has(out, "  \"Rail Divisions\" = 1\n")) << out;
}

}  // namespace PrimToolsScriptTest
