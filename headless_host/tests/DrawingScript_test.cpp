// The drawn primitive tools driven by scripts: the drawing session writes a
// rectangle as a curve, slices the selected floor with a circle and adds a
// clicked triangle; a circle written with "OFF" leaves the floor whole.

#include <gtest/gtest.h>

#include <string>

#include "headless_host/tests/HostScriptRun.h"

namespace DrawingScriptTest {

using headless_test::Has;
using headless_test::LastDump;
using headless_test::RunScript;
using headless_test::SessionScript;
using headless_test::TmpDir;

std::string RunDrawing(const std::string& name, const std::string& lines) {
    bool ok = false;
    const std::string out =
        RunScript(KEMDO_MODULE, "settings " + TmpDir() + "/drawing_" + name + "/s\n" + lines, &ok);
    EXPECT_TRUE(ok) << out;
    return out;
}

TEST(DrawingScript, SessionWritesCurveSliceAndFace) {
    const std::string out = RunDrawing("session", SessionScript("drawing", TmpDir() + "/drawing_session"));
    const std::string dump = LastDump(out);
    EXPECT_TRUE(Has(dump, "dump: 43 points, 4 polygons")) << dump;
    // The rectangle: one closed curve through its four corners.
    EXPECT_TRUE(Has(dump, "polygon 0: CUR2 layer 1 surface \"Nurbs Curve\" points 4 5 5 6 6 7 7 4\n"))
        << dump;
    for (const char* p : {"point 4: layer 1 (3 0 2)", "point 5: layer 1 (1 0 2)", "point 6: layer 1 (1 0 1)",
                          "point 7: layer 1 (3 0 1)"})
        EXPECT_TRUE(Has(dump, p)) << p << "\n" << dump;
    // The circle: the floor with a round hole bridged to its corner, and
    // the disc of 32 corners; then the triangle.
    EXPECT_TRUE(Has(dump, "polygon 1: FACE layer 1 surface \"Floor\" points 0 1 2 8 ")) << dump;
    EXPECT_TRUE(Has(dump, " 39 8 2 3\npolygon 2: FACE layer 1 surface \"Floor\" points 20 19 ")) << dump;
    EXPECT_TRUE(Has(dump, "polygon 3: FACE layer 1 surface \"Floor\" points 40 41 42\n")) << dump;
    EXPECT_TRUE(Has(dump, "point 12: layer 1 (6.5 0 5)")) << dump;
    EXPECT_TRUE(Has(out, "obj: 44 vertices, 3 faces, 4 lines, 81 corners\n")) << out;
}

// "SLC" pressed, then "OFF": the last build replaces the slice, so the
// circle over the selected floor is written as a curve and the floor stays.
TEST(DrawingScript, CircleWithOffLeavesTheFloor) {
    const std::string out = RunDrawing(
        "off",
        "layer 1\npoint 0 0 0\npoint 8 0 0\npoint 8 0 8\npoint 0 0 8\npolygon FACE Default 0 1 2 3\n"
        "select poly 0\nactivate CircleTool\ntool down 5 0 5 axis 1\ntool down 6.5 0 5 axis 1\n"
        "tool build\ntool down 7.175 0 4.185 axis 1\ntool build\ndump\n"
        "tool down 7.175 0 4.485 axis 1\ntool build\ntool end keep\ndump\n");
    // The slice first: the floor with a hole and the disc.
    const size_t first = out.find("> dump\n");
    ASSERT_NE(first, std::string::npos) << out;
    EXPECT_TRUE(Has(out.substr(first, out.rfind("> dump\n") - first), "dump: 36 points, 2 polygons")) << out;
    const std::string dump = LastDump(out);
    EXPECT_TRUE(Has(dump, "polygon 0: FACE layer 1 surface \"Default\" points 0 1 2 3 selected\n")) << dump;
    EXPECT_TRUE(Has(dump, "polygon 1: CUR2 layer 1")) << dump;
    EXPECT_TRUE(Has(dump, "2 polygons")) << dump;
}

}  // namespace DrawingScriptTest
