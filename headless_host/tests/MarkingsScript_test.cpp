// The road marking session (the "# markings" section of
// headless_host/scripts/roads.txt) over the plug-in module, and the two
// tools' activation, clone click, panel rows and told limits.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "headless_host/tests/HostScriptRun.h"

namespace MarkingsScriptTest {

using headless_test::CountOf;
using headless_test::Has;
using headless_test::OutputAfter;
using headless_test::RunScript;
using headless_test::TmpDir;

// The output of the section, from its echo to its dump's end.
std::string Section(const std::string& out) {
    const size_t from = out.find("Stavora markings session\n");
    if (from == std::string::npos)
        return "";
    const size_t dump = out.find("> dump\n", from);
    const size_t end = dump == std::string::npos ? std::string::npos : out.find("\n> ", dump + 1);
    return out.substr(from, end == std::string::npos ? std::string::npos : end - from);
}

// Ten continental bars as white curves; the zebra's eleven cut bars and two
// side lines as white "CrossWalk" faces; the crossing dragged onto the
// kerb's slanted edge with its side lines ending along it; the two drawn
// curves replaced by orange outlines: dashes at 3 to 6, 9 to 12 and 15 to
// 18 of the straight one and four along the bent one, and a solid line
// beside each.
TEST(MarkingsScript, SessionWritesTheCrossingsAndTheRoadLines) {
    const std::string dir = TmpDir() + "/roads_session";
    std::filesystem::remove_all(dir);
    bool ok = false;
    const std::string out = RunScript(KEMDO_MODULE, headless_test::SessionScript("roads", dir), &ok);
    ASSERT_TRUE(ok) << out;
    const std::string s = Section(out);
    ASSERT_FALSE(s.empty()) << out;
    EXPECT_FALSE(Has(s, "message ")) << s;
    EXPECT_EQ(CountOf(s, "tool build ok"), 9) << s;
    EXPECT_EQ(CountOf(s, "CUR2 layer 21"), 10) << s;
    EXPECT_EQ(CountOf(s, "FACE layer 22 surface \"CrossWalk\""), 13) << s;
    EXPECT_EQ(CountOf(s, "FACE layer 23 surface \"CrossWalk\""), 2) << s;
    EXPECT_TRUE(Has(s, "layer 23 (10.6 0 -2)")) << s;
    EXPECT_TRUE(Has(s, "layer 23 (11.4 0 2)")) << s;
    EXPECT_EQ(CountOf(s, "CUR2 layer 24"), 9) << s;
    EXPECT_EQ(CountOf(s, "tag COLR \"Orang\""), 9) << s;
    // Zebra hides the sidewalk switch; single lines hid the second line.
    EXPECT_TRUE(Has(s, "\"Align To Sidewalk\" = (off)")) << s;
    EXPECT_TRUE(Has(s, "\"Zebra Offset\" = 1")) << s;
    EXPECT_TRUE(Has(s, "\"DotSpace\" = (off)")) << s;
    EXPECT_TRUE(std::filesystem::exists(dir + "/markings.obj"));
}

// Version 4 only; "Road Lines" offers no handle, mouse or event callback.
TEST(MarkingsScript, ActivationTakesVersionFourOnly) {
    const std::string out =
        headless_test::RunFresh(KEMDO_MODULE, "markings", "activate",
                                "object A\nlayer 1\n"
                                "activate CrossWalk version 3\nactivate CrossWalk\ntool end\n"
                                "activate RoadLines version 5\nactivate RoadLines\ntool end\n");
    EXPECT_EQ(CountOf(out, "activate result 1"), 2) << out;
    EXPECT_EQ(CountOf(out, "activate result 0"), 2) << out;
    EXPECT_TRUE(Has(out, "tool callbacks: done draw help dirty panel test build end")) << out;
    EXPECT_TRUE(
        Has(out, "tool callbacks: done draw help dirty count handle adjust down event panel test build end"))
        << out;
}

// A click with the alternate button clones; a negative side-line length is
// 0; "max offset error" 0 is a tenth of the pixel; dashes of no step are
// told once and leave the curve; a budget passed is an error message and
// writes nothing.
TEST(MarkingsScript, PanelRulesAndLimits) {
    const std::string out = headless_test::RunFresh(KEMDO_MODULE, "markings", "limits",
                                                    "object A\nlayer 1\n"
                                                    "activate CrossWalk\n"
                                                    "panel set Mode dashed\n"
                                                    "panel set \"Side Line Length\" -1\n"
                                                    "tool down 0 0 5 axis 1\n"
                                                    "tool down 10 0 5 axis 1 flags 8\n"
                                                    "tool test\n"
                                                    "panel show\n"
                                                    "tool end drop\n"
                                                    "activate LineTool\n"
                                                    "tool down 0 0 0 axis 1\n"
                                                    "tool down 20 0 0 axis 1\n"
                                                    "tool build\n"
                                                    "tool end keep\n"
                                                    "select poly all\n"
                                                    "activate RoadLines\n"
                                                    "panel set \"max offset error\" 0\n"
                                                    "panel set \"Line 1\" dash\n"
                                                    "panel set Length 0\n"
                                                    "panel set \"Dash Space\" 0\n"
                                                    "tool build\n"
                                                    "tool build\n"
                                                    "panel set Length 0.0001\n"
                                                    "panel set \"Dash Space\" 0.0001\n"
                                                    "tool build\n"
                                                    "panel show\n"
                                                    "tool end keep\n"
                                                    "dump\n");
    EXPECT_TRUE(Has(out, "tool test 4")) << out;
    EXPECT_TRUE(Has(out, "\"Side Line Length\" = 0\n")) << out;
    EXPECT_TRUE(Has(out, "\"max offset error\" = 0.001\n")) << out;
    EXPECT_EQ(CountOf(out, "message info: \"Markings of no length left out!\""), 1) << out;
    EXPECT_EQ(CountOf(out, "message error: \"Too many marking pieces: nothing was built!\""), 1) << out;
    const std::string dump = headless_test::LastDump(out);
    EXPECT_EQ(CountOf(dump, "CUR2 layer 1"), 1) << dump;
}

}  // namespace MarkingsScriptTest
