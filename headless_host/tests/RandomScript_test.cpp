// The randomising session (headless_host/scripts/random.txt) over the
// plug-in module: Jitter's exact move, Uv Random leaving the UVs at 0,
// Select Random at 100 % and 0 %, Surface Random's slots and the OBJ file.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "headless_host/tests/HostScriptRun.h"

namespace RandomScriptTest {

using headless_test::CountOf;
using headless_test::Has;
using headless_test::LastDump;
using headless_test::RunScript;
using headless_test::TmpDir;

TEST(RandomScript, ToolsAndCommandsRandomise) {
    const std::string dir = TmpDir() + "/random_session";
    std::filesystem::remove_all(dir);
    bool ok = false;
    const std::string out = RunScript(KEMDO_MODULE, headless_test::SessionScript("random", dir), &ok);
    ASSERT_TRUE(ok) << out;
    const std::string dump = LastDump(out);
    for (const char* want : {
             // Jitter: Move Min = Max = (0.5, 0, 0).
             "point 0: layer 1 (0.5 0 0)",
             "point 2: layer 1 (1.5 0 1)",
             // Uv Random at 0: as written.
             "polygon 1 point 5: 1 0\n  polygon 1 point 6: 1 1",
             // Surface Random: the two new surfaces with their colours.
             "surface \"new surface 1\" (1 0 0)",
             "surface \"new surface 2\" (0 1 0)",
         })
        EXPECT_TRUE(Has(dump, want)) << want << "\n" << dump;
    EXPECT_EQ(CountOf(dump, "layer 4 surface \"new surface"), 4) << dump;
    // Select Random: both faces at 100 %, none at 0 %.
    const size_t second = out.find("> panel set Ratio 0");
    ASSERT_NE(second, std::string::npos);
    EXPECT_EQ(CountOf(out.substr(0, second), "layer 3 surface \"Default\" points 8 9 10 11 selected"), 1);
    EXPECT_TRUE(Has(out.substr(second), "layer 3 surface \"Default\" points 8 9 10 11\n")) << out;
    // The form's change takes the last run back before the next.
    EXPECT_TRUE(Has(out, "command evaluate \"UNDO\"\nundone")) << out;
    EXPECT_TRUE(Has(out, "\"Ratio\" = 75")) << out;
    EXPECT_TRUE(Has(out, "obj: 30 vertices, 8 faces, 0 lines, 32 corners")) << out;
    EXPECT_TRUE(std::filesystem::exists(dir + "/random.obj"));
}

}  // namespace RandomScriptTest
