// The solid primitive tools driven by scripts: the solids session drills a
// blind hole into the selected block with a subtracted box, then writes a
// tube, an arc section and a NURBS sphere plainly; without a selection
// "SUB" writes the box plainly.

#include <gtest/gtest.h>

#include <string>

#include "headless_host/tests/HostScriptRun.h"

namespace SolidsScriptTest {

using headless_test::CountOf;
using headless_test::Has;
using headless_test::LastDump;
using headless_test::SessionScript;
using headless_test::TmpDir;

// Each run starts from the default options (the tools save theirs).
std::string RunSolids(const std::string& name, const std::string& lines) {
    return headless_test::RunFresh(KEMDO_MODULE, "solids", name, lines);
}

TEST(SolidsScript, SessionDrillsTheBlockAndWritesTheSolids) {
    const std::string out = RunSolids("session", SessionScript("solids", TmpDir() + "/solids_session"));
    const std::string dump = LastDump(out);
    EXPECT_TRUE(Has(dump, "dump: 130 points, 77 polygons")) << dump;
    // The block's top face takes the hole's rim; the hole's walls and floor
    // reach from the sketch (y = 0) to the top (y = 3).
    EXPECT_TRUE(Has(dump, "polygon 10: FACE layer 1 surface \"Block\" points 2 13 12 14 15 13 2 6 7 3\n"))
        << dump;
    for (const char* p : {"point 8: layer 1 (1 0 1)", "point 10: layer 1 (2 0 2)",
                          "point 12: layer 1 (2 3 1)", "point 15: layer 1 (1 3 2)"})
        EXPECT_TRUE(Has(dump, p)) << p << "\n" << dump;
    // The tube's outer wall at 1.5 + 0.25 about (8, 2), 2 deep; the arc
    // section's corner on its arc, 2 deep.
    EXPECT_TRUE(Has(dump, "point 32: layer 1 (9.75 0 2)")) << dump;
    EXPECT_TRUE(Has(dump, "point 55: layer 1 (1.41421356 2 9.41421356)")) << dump;
    // The round pipe reaches its third click: its last ring about (-6, 0, 6).
    EXPECT_TRUE(Has(dump, "point 115: layer 1 (-5.75 0 6)")) << dump;
    // The sphere: eight patches.
    EXPECT_EQ(CountOf(dump, ": QSUR layer 1"), 8) << dump;
    EXPECT_TRUE(Has(out, "obj: 8816 vertices, 8261 faces, 0 lines, 33102 corners\n")) << out;
}

// Without a selection the buttons turn "SUB" off: the box is written as
// itself, six faces beside the block.
TEST(SolidsScript, SubWithoutSelectionWritesTheBox) {
    const std::string out =
        RunSolids("plain",
                  "layer 1\npoint 0 0 0\npoint 1 0 0\npoint 1 0 1\npolygon FACE Default 0 1 2\n"
                  "activate BoxTool\ntool down 3 0 3 axis 1\ntool down 4 0 5 axis 1\npanel set 0x8015 3D\n"
                  "panel set Depth 1\npanel set \"Polygon Boolean\" sub\ntool build\npanel show\ntool end "
                  "keep\ndump\n");
    const std::string dump = LastDump(out);
    EXPECT_TRUE(Has(dump, "dump: 11 points, 7 polygons")) << dump;
    EXPECT_TRUE(Has(out, "  \"Polygon Boolean\" = 0 \"off\"\n")) << out;
    EXPECT_TRUE(Has(dump, "(4 1 5)")) << dump;
}

}  // namespace SolidsScriptTest
