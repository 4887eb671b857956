// "Quad To Patch" and "Patch To Quad" over the plug-in module: a selected
// 3 x 2 grid of quads into one surface of 12 points and back into six
// quads with the command's count, a triangle beside them kept, the
// conversion mode kept between sessions, the versions and the one-layer
// refusal.

#include <gtest/gtest.h>

#include <string>

#include "headless_host/tests/HostScriptRun.h"

namespace ConversionsScriptTest {

using headless_test::CountOf;
using headless_test::Has;
using headless_test::LastDump;
using headless_test::OutputAfter;
using headless_test::RunFresh;

// Layer 1: a 4 by 3 lattice (points 0-11), six quads turned as the host's
// faces, a triangle on points 12-14, all selected.
const char* const kGrid =
    "object Conv\nlayer 1\n"
    "point 0 0 0\npoint 1 0 0\npoint 2 0 0\npoint 3 0 0\n"
    "point 0 1 0\npoint 1 1 0\npoint 2 1 0\npoint 3 1 0\n"
    "point 0 2 0\npoint 1 2 0\npoint 2 2 0\npoint 3 2 0\n"
    "point 5 0 0\npoint 6 0 0\npoint 5 1 0\n"
    "polygon FACE Deck 4 5 1 0\npolygon FACE Deck 5 6 2 1\npolygon FACE Deck 6 7 3 2\n"
    "polygon FACE Deck 8 9 5 4\npolygon FACE Deck 9 10 6 5\npolygon FACE Deck 10 11 7 6\n"
    "polygon FACE Deck 12 14 13\n"
    "select poly 0 1 2 3 4 5 6\n";

TEST(ConversionsScript, QuadsToASurfaceAndBack) {
    const std::string out = RunFresh(KEMDO_MODULE, "conversions", "session",
                                     std::string(kGrid) +
                                         "activate \"Quad To Patch\"\ntool build\ntool end keep\ndump\n"
                                         "select poly none\nactivate \"Patch To Quad\"\ndump\n");
    EXPECT_EQ(CountOf(out, "tool build error"), 0) << out;
    const std::string surf = OutputAfter(out, "dump", 0);
    EXPECT_TRUE(Has(surf, "QSUR layer 1 surface \"Deck\" points 0 4 8 1 5 9 2 6 10 3 7 11\n")) << surf;
    EXPECT_TRUE(Has(surf, "FACE layer 1 surface \"Deck\" points 12 14 13")) << "the triangle stays";
    EXPECT_EQ(CountOf(surf, "FACE layer 1"), 1) << surf;
    EXPECT_TRUE(Has(out, "message info: \"1 nurbs patches has been converted to quads!\"")) << out;
    const std::string quads = LastDump(out);
    EXPECT_EQ(CountOf(quads, "QSUR"), 0) << quads;
    EXPECT_EQ(CountOf(quads, "FACE layer 1 surface \"Deck\""), 7) << quads;
    EXPECT_TRUE(Has(quads, "points 0 4 5 1\n")) << quads;
}

TEST(ConversionsScript, TheModeIsKeptAndOnlyTheirVersionsRun) {
    const std::string first =
        RunFresh(KEMDO_MODULE, "conversions", "mode",
                 "object A\nlayer 1\nactivate \"Quad To Patch\" version 3\n"
                 "activate \"Patch To Quad\" version 4\n"
                 "activate \"Quad To Patch\"\npanel set \"Conversion Mode\" Interpolated\n"
                 "tool end\n");
    EXPECT_EQ(CountOf(first, "activate result 1"), 2) << first;
    // The same settings folder, a second session.
    const std::string dir = headless_test::TmpDir() + "/conversions_mode/s";
    bool ok = false;
    const std::string second = headless_test::RunScript(
        KEMDO_MODULE, "settings " + dir + "\nobject A\nlayer 1\nactivate \"Quad To Patch\"\npanel show\n",
        &ok);
    ASSERT_TRUE(ok) << second;
    EXPECT_TRUE(Has(second, "\"Conversion Mode\" = 1 \"Interpolated\"")) << second;
}

TEST(ConversionsScript, TwoForegroundLayersOnlySaySo) {
    const std::string out = RunFresh(KEMDO_MODULE, "conversions", "layers",
                                     std::string(kGrid) + "layers fg 1 2\nactivate \"Patch To Quad\"\n");
    EXPECT_TRUE(Has(out, "Select only one foreground layer!")) << out;
    EXPECT_FALSE(Has(out, "nurbs patches has been converted")) << out;
}

}  // namespace ConversionsScriptTest
