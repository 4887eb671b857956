// The measuring session (headless_host/scripts/measure.txt) over the plug-in
// module: the dimension polygons with their tags, the refused open volume,
// the commands' totals, the analysis marks, the snap panel and the OBJ file.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "headless_host/tests/HostScriptRun.h"

namespace MeasureScriptTest {

using headless_test::CountOf;
using headless_test::Has;
using headless_test::LastDump;
using headless_test::RunScript;
using headless_test::TmpDir;

TEST(MeasureScript, SessionLeavesDimensionsAndShowsTotals) {
    const std::string dir = TmpDir() + "/measure_session";
    std::filesystem::remove_all(dir);
    bool ok = false;
    const std::string out = RunScript(KEMDO_MODULE, headless_test::SessionScript("measure", dir), &ok);
    ASSERT_TRUE(ok) << out;
    const std::string dump = LastDump(out);
    for (const char* want :
         {"polygon 0: QDIM layer 1 surface \"Dimension\" points 0 1\n  tag COLR \"Brown\"\n  tag UNIT \"0\"",
          "point 1: layer 1 (3 0 4)",
          "polygon 1: QDIM layer 1 surface \"Dimension\" points 2 3 4\n  tag COLR \"Brown\"\npolygon 2",
          "polygon 3: QDIM layer 2 surface \"Dimension\" points 8 5 6 7 8 6\n", "tag QARE \"true\"",
          "tag QVOL \"true\""})
        EXPECT_TRUE(Has(dump, want)) << want << "\n" << dump;
    // The box's dimension: twelve triangles.
    const size_t vol = dump.find("polygon 10: QDIM layer 3");
    ASSERT_NE(vol, std::string::npos) << dump;
    const std::string line = dump.substr(vol, dump.find('\n', vol) - vol);
    EXPECT_EQ(CountOf(line, " "), 7 + 36) << line;
    EXPECT_FALSE(Has(dump, "layer 4 surface \"Dimension\"")) << "the open box has none";
    for (const char* want : {"message error: \"NOT valid volume object!\" (null)",
                             "message info: \"6.00[m2]\" \"1.00[m3]\"", "message info: \"4.83[m]\" (null)",
                             "tool panel: \"Show Problem\"", "classic panel create \"Snap Panel\""})
        EXPECT_TRUE(Has(out, want)) << want << "\n" << out;
    // The marks: four open ends, then the two that meet nothing.
    const size_t first = out.find("> tool draw\n");
    const size_t second = out.find("> tool draw\n", first + 1);
    ASSERT_NE(second, std::string::npos);
    EXPECT_EQ(CountOf(out.substr(first, second - first), "draw circle"), 4);
    EXPECT_EQ(CountOf(out.substr(second, out.find("> tool end", second) - second), "draw circle"), 2);
    EXPECT_TRUE(Has(out, "obj: 32 vertices, 15 faces, 5 lines, 103 corners")) << out;
    EXPECT_TRUE(std::filesystem::exists(dir + "/measure.obj"));
}

// With the permanent dimension off the Distance tool writes nothing; the
// commands refuse other versions; Area with nothing under the cursor writes
// nothing and shows nothing.
TEST(MeasureScript, NothingWrittenWhenOffOrMissed) {
    const std::string out = headless_test::RunFresh(
        KEMDO_MODULE, "measure", "off",
        "object M\nlayer 1\nactivate DistanceTool\npanel set \"permanent dimension\" 0\ntool build\n"
        "tool down 0 0 0 axis 1\ntool down 2 0 0 axis 1\ntool build\ntool end keep\n"
        "activate AreaVolume version 4\nactivate Length version 5\n"
        "point 0 0 0\npoint 1 0 0\npoint 1 0 1\npolygon FACE Default 0 1 2\nselect poly 0\n"
        "viewport v persp 5 8 6 center 0.5 0 0.5 window 200 200\nactivate AreaTool\ntool build\n"
        "tool down at 5 5 in v\ntool build\ntool end keep\ndump\n");
    EXPECT_EQ(CountOf(out, "activate result 1"), 2) << out;
    EXPECT_FALSE(Has(LastDump(out), "QDIM")) << out;
    EXPECT_FALSE(Has(out, "message")) << out;
}

// "flip side" swaps the vector's ends through the record the panel keeps
// on the button: the dimension then runs from the second click to the first.
TEST(MeasureScript, FlipSideSwapsTheEnds) {
    const std::string out = headless_test::RunFresh(
        KEMDO_MODULE, "measure", "flip",
        "object M\nlayer 1\nactivate DistanceTool\ntool build\ntool down 0 0 0 axis 1\n"
        "tool down 2 0 1 axis 1\npanel press \"flip side\"\ntool build\ntool end keep\ndump\n");
    const std::string dump = LastDump(out);
    EXPECT_TRUE(Has(dump, "point 0: layer 1 (2 0 1)")) << out;
    EXPECT_TRUE(Has(dump, "point 1: layer 1 (0 0 0)")) << out;
    EXPECT_TRUE(Has(dump, "polygon 0: QDIM layer 1 surface \"Dimension\" points 0 1")) << out;
}

}  // namespace MeasureScriptTest
