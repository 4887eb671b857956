// The clone tools session (headless_host/scripts/clones.txt) over the
// plug-in module: the array, line, ring, point and scatter clones of the
// selected cube where the session drew them, and the OBJ file.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "headless_host/tests/HostScriptRun.h"

namespace CloneToScriptTest {

using headless_test::CountOf;
using headless_test::Has;
using headless_test::LastDump;
using headless_test::RunScript;
using headless_test::TmpDir;

TEST(CloneToScript, SessionWritesEveryPattern) {
    const std::string dir = TmpDir() + "/clones_session";
    std::filesystem::remove_all(dir);
    bool ok = false;
    const std::string out = RunScript(KEMDO_MODULE, headless_test::SessionScript("clones", dir), &ok);
    ASSERT_TRUE(ok) << out;
    const std::string dump = LastDump(out);
    // The cube and floor, then 6 + 4 + 6 + 1 + 16 clones of eight points.
    EXPECT_TRUE(Has(out, "obj: 276 vertices, 205 faces, 0 lines, 820 corners")) << out;
    for (const char* want :
         {"point 12: layer 1 (3.5 0 -0.5)", "point 44: layer 1 (7.5 0 -0.5)", "point 52: layer 1 (7.5 0 1.5)",
          "point 60: layer 1 (-0.5 0 3.5)", "point 140: layer 1 (-4.5 0 -0.5)"})
        EXPECT_TRUE(Has(dump, want)) << want << "\n" << dump;
    // The scattered clones stand on the floor, inside it by at most half a
    // cube.
    for (int k = 148; k < 276; ++k) {
        const std::string key = "point " + std::to_string(k) + ": layer 1 (";
        const size_t at = dump.find(key);
        ASSERT_NE(at, std::string::npos) << key;
        std::istringstream in(dump.substr(at + key.size()));
        double x = 0, y = 0, z = 0;
        in >> x >> y >> z;
        EXPECT_TRUE(y == -1 || y == 0) << key << y;
        EXPECT_TRUE(x >= -0.5 && x <= 4.5 && z >= 9.5 && z <= 14.5) << key << x << " " << z;
    }
    EXPECT_EQ(CountOf(out, "tool build ok"), 10) << out;
    EXPECT_TRUE(std::filesystem::exists(dir + "/clones.obj"));
}

// Other interface versions are refused; a build before the first click
// writes nothing.
TEST(CloneToScript, OtherVersionsRefusedAndNothingBeforeTheClick) {
    const std::string out = headless_test::RunFresh(
        KEMDO_MODULE, "clones", "early",
        "object C\nlayer 1\npoint 0 0 0\npoint 1 0 0\npoint 1 0 1\npolygon FACE Default 0 1 2\nselect poly "
        "0\n"
        "activate CloneToSurface version 5\nactivate CloneToRadial version 3\nactivate CloneToArray\n"
        "tool build\ntool test\ntool end keep\ndump\n");
    EXPECT_EQ(CountOf(out, "activate result 1"), 2) << out;
    EXPECT_TRUE(Has(LastDump(out), "3 points, 1 polygons")) << out;
    EXPECT_TRUE(Has(out, "tool test 0")) << out;
}

}  // namespace CloneToScriptTest
