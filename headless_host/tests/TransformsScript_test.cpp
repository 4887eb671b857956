// The transform and clone tools' session (headless_host/scripts/
// transforms.txt) over the plug-in module: every tool's result in the dump
// and the OBJ file; the activations refusing other versions; a clone count
// past the copy limit writing nothing and saying so.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "headless_host/tests/HostScriptRun.h"

namespace TransformsScriptTest {

using headless_test::CountOf;
using headless_test::Has;
using headless_test::LastDump;
using headless_test::RunScript;
using headless_test::TmpDir;

TEST(TransformsScript, SessionWritesEveryToolsResult) {
    const std::string dir = TmpDir() + "/transforms_session";
    std::filesystem::remove_all(dir);
    bool ok = false;
    const std::string out = RunScript(KEMDO_MODULE, headless_test::SessionScript("transforms", dir), &ok);
    ASSERT_TRUE(ok) << out;
    EXPECT_FALSE(Has(out, "message error")) << out;
    const std::string dump = LastDump(out);
    for (const char* want :
         {// Move: the Shift clone's two copies at 2 and 4 along z.
          "point 4: layer 1 (0 0 2)", "point 8: layer 1 (0 0 4)",
          // Rotate: a quarter turn about (3, 0, 0).
          "point 12: layer 2 (3 0 1)", "point 14: layer 2 (2 0 2)",
          // Scale "2D" by 2 about (8, 0, 0).
          "point 18: layer 3 (10 0 2)",
          // Mirror across x = 13: kept, its image reversed after the
          // first corner; replaced, only the image.
          "polygon 5: FACE layer 4 surface \"Default\" points 20 21 22 23",
          "polygon 6: FACE layer 4 surface \"Default\" points 24 27 26 25", "point 24: layer 4 (15 0 0)",
          "polygon 25: FACE layer 5 surface \"Default\" points 100 103 102 101",
          "point 100: layer 5 (15 0 3)",
          // Vector Clone at 1.5 and 3.
          "point 32: layer 6 (17 0 1.5)", "point 36: layer 6 (17 0 3)",
          // Radial Clone: 90 degrees in full, raised to 2.
          "point 44: layer 7 (20.9238795 0.5 0.382683432)", "point 56: layer 7 (20 2 1)",
          // Array Clone: eight copies 1.5 apart.
          "point 92: layer 8 (29 0 3)", "polygon 23: FACE layer 8",
          // Line Magnet: 0.05 pulled onto z = 0, 0.1 kept.
          "point 96: layer 11 (36 0 0)", "point 97: layer 11 (37 0 0.1)",
          // Drag & Weight: the corner dragged; with Shift a weight changed.
          "point 105: layer 9 (33 0 -1)", "point 108: layer 10 (30 3 5)"})
        EXPECT_TRUE(Has(dump, want)) << want << "\n" << dump;
    EXPECT_FALSE(Has(dump, "tag NWGT \"!!!!\"")) << "the weight changed";
    EXPECT_TRUE(Has(dump, "dump: 111 points, 28 polygons"));
    EXPECT_EQ(CountOf(dump, "layer 8 surface"), 9);
    EXPECT_TRUE(Has(out, "obj: 111 vertices, 27 faces, 2 lines, 112 corners")) << out;
    std::istringstream obj(headless_test::ReadTextFile(dir + "/transforms.obj"));
    int v = 0;
    for (std::string line; std::getline(obj, line);)
        v += line.rfind("v ", 0) == 0 ? 1 : 0;
    EXPECT_EQ(v, 111);
}

TEST(TransformsScript, ActivationsRefuseOtherVersions) {
    for (const char* server : {"MoveTool", "RotTool", "ScaleTool", "MirrorTool", "Drag", "LineMagnetTool",
                               "VectorClone", "RadialClone", "ArrayClone"})
        for (const char* version : {"3", "5"}) {
            const std::string out =
                headless_test::RunFresh(KEMDO_MODULE, "transforms_version", std::string(server) + version,
                                        std::string("activate ") + server + " version " + version + "\n");
            EXPECT_TRUE(Has(out, "activate result 1")) << server << version << "\n" << out;
            EXPECT_FALSE(Has(out, "tool callbacks")) << server;
        }
}

// Counts whose copies pass the element set's limit write nothing and tell
// the user; the count typed past the limit is cut back first.
TEST(TransformsScript, CopyLimitWritesNothingAndSaysSo) {
    const std::string out = headless_test::RunFresh(
        KEMDO_MODULE, "transforms", "limit",
        "object L\nlayer 1\npoint 0 0 0\npoint 1 0 0\npoint 1 0 1\npolygon FACE Default 0 1 2\nselect poly "
        "0\n"
        "activate ArrayClone\npanel set \"Clone Count X\" 200000\npanel set \"Clone Count Y\" 3\n"
        "tool build\ntool down 0 0 0 axis 1\ntool build\npanel show\ntool end keep\ndump\n");
    EXPECT_TRUE(Has(out, "message info: \"Clone Count cut back to 100000!\"")) << out;
    EXPECT_TRUE(Has(out,
                    "message error: \"Too many copies: nothing was written!\" \"400003 copies asked, "
                    "at most 100000\""))
        << out;
    EXPECT_TRUE(Has(out, "\"Clone Count X\" = 100000")) << out;
    EXPECT_TRUE(Has(LastDump(out), "dump: 3 points, 1 polygons")) << out;
}

}  // namespace TransformsScriptTest
