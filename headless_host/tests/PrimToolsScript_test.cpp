// The module's primitive tools driven by scripts: the eleven servers
// activate only with version 4, clicks and drags reach their sketches, which
// draw; builds leave the mesh as it was; the Rectangle UV tool shows its
// tiling once its selection is read and maps the floor; the session script
// runs.

#include <gtest/gtest.h>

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
                "end\ntool panel: none\n"))
            << s << "\n"
            << out;
    }
}

// Each tool's clicks place its sketch's handles, which the draw shows (a
// circle's centre as a cross); the press asks for an update, the build for nothing and the mesh stays.
TEST(PrimToolsScript, ClicksAndDragsReachTheSketches) {
    struct Case {
        const char* server;
        const char* clicks;
        std::vector<std::string> handles;
    } cases[] = {
        {"LineTool",
         "tool down 0 0 0 axis 1\ntool drag 1 0 0 axis 1\ntool down 2 0 1 axis 1\n",
         {"draw circle 1 0 0 radius 0.2", "draw circle 2 0 1 radius 0.2"}},
        // Corners from opposite clicks, one moved by the drag.
        {"RectangleTool",
         "tool down 0 0 0 axis 1\ntool down 2 0 1 axis 1\ntool drag 3 0 1 axis 1\n",
         {"draw circle 0 0 0 radius 0.2", "draw circle 3 0 0 radius 0.2", "draw circle 3 0 1 radius 0.2",
          "draw circle 0 0 1 radius 0.2"}},
        {"CircleTool",
         "tool down 1 0 1 axis 1\ntool down 2 0 1 axis 1\n",
         {"draw moveTo 0.920000017 0 1 style 0", "draw circle 2 0 1 radius 0.2"}},
        {"ArcTool",
         "tool down 0 0 0 axis 1\ntool down 1 0 0 axis 1\n",
         {"draw circle 0 0 0 radius 0.2", "draw circle 1 0 0 radius 0.2"}},
        {"PolygonTool",
         "tool down 0 0 0 axis 1\ntool down 3 0 0 axis 1\ntool down 3 0 2 axis 1\n",
         {"draw circle 0 0 0 radius 0.2", "draw circle 3 0 0 radius 0.2", "draw circle 3 0 2 radius 0.2"}},
        {"BoxTool",
         "tool down 0 0 0 axis 1\ntool down 1 0 1 axis 1\n",
         {"draw circle 0 0 0 radius 0.2", "draw circle 1 0 1 radius 0.2"}},
        {"ArcSectionTool",
         "tool down 0 0 0 axis 1\ntool down 1 0 0 axis 1\n",
         {"draw circle 0 0 0 radius 0.2", "draw circle 1 0 0 radius 0.2"}},
        {"CylinderTool",
         "tool down 1 0 1 axis 1\ntool down 1.5 0 1 axis 1\n",
         {"draw moveTo 0.920000017 0 1 style 0", "draw circle 1.5 0 1 radius 0.2"}},
        {"SphereTool",
         "tool down 1 0 1 axis 1\ntool down 1.5 0 1 axis 1\n",
         {"draw moveTo 0.920000017 0 1 style 0", "draw circle 1.5 0 1 radius 0.2"}},
        {"PipeTool",
         "tool down 0 0 0 axis 1\ntool down 2 0 0 axis 1\ntool down 2 0 2 axis 1\n",
         {"draw circle 0 0 0 radius 0.2", "draw circle 2 0 0 radius 0.2", "draw circle 2 0 2 radius 0.2"}},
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
        EXPECT_TRUE(Has(out, "dump: 4 points, 1 polygons")) << c.server;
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

// A build over the selected floor writes its UVs into a new map "1": the
// tile's origin at the rectangle's anchor corner, one unit a tile; without a
// selection nothing is written.
TEST(PrimToolsScript, RectangleUVWritesTheFloorsUVs) {
    const std::string clicks = "activate RectangleUVTool\ntool down 1 0 1 axis 1\ntool down 2 0 2 axis 1\n";
    const std::string out = RunPrim(
        "uvbuild", std::string(kFloor) + "select poly 0\n" + clicks + "tool build\ntool end keep\ndump\n");
    EXPECT_TRUE(Has(out, "tool build ok\n")) << out;
    EXPECT_TRUE(Has(out, "dump: 4 points, 1 polygons, 1 surfaces, 1 vertex maps\n")) << out;
    EXPECT_TRUE(Has(out,
                    "vmap TXUV \"1\" dim 2\n  polygon 0 point 0: 1 1\n  polygon 0 point 1: -3 1\n"
                    "  polygon 0 point 2: -3 -3\n  polygon 0 point 3: 1 -3\n"))
        << out;
    const std::string none = RunPrim("uvbuildnone", std::string(kFloor) + clicks + "tool build\ndump\n");
    EXPECT_TRUE(Has(none, "tool build ok\n")) << none;
    EXPECT_TRUE(Has(none, "0 vertex maps")) << none;
}

TEST(PrimToolsScript, SessionRuns) {
    const std::string out = RunPrim("session", SessionScript("primitives", TmpDir() + "/prim_tools_session"));
    EXPECT_TRUE(Has(out, "dump: 4 points, 1 polygons")) << out;
    EXPECT_EQ(CountOf(out, "activate result 0\n"), 12) << out;
    // The second Rectangle UV build maps the floor into the active map "Tex"
    // and leaves the wall (off the rectangle's plane) with its own UV.
    const std::string last = out.substr(out.rfind("> dump"));
    EXPECT_TRUE(
        Has(last, "vmap TXUV \"Tex\" dim 2\n  polygon 0 point 6: 0.25 0.75\n  polygon 1 point 0: 0 0\n"))
        << last;
    EXPECT_TRUE(Has(last, "polygon 1: FACE layer 1 surface \"Floor\" points 0 1 2 3\n")) << last;
    EXPECT_EQ(CountOf(out, "activate result 1\n"), 2) << out;
}

}  // namespace PrimToolsScriptTest
