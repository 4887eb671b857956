// Tool events, held keys, the printed wire drawing and the host queries of
// panels on scripts over the test module, whose tool fills the scene's
// event and draws it.

#include <gtest/gtest.h>

#include <string>

#include "headless_host/tests/HostScriptRun.h"

namespace ToolScriptTest {

using headless_test::DrawAfter;
using headless_test::RunScript;

// An axis-view down gives that axis as the camera direction; the legacy
// output is the snapped position (the options' grid mode 1); a held Shift
// and the constrain flag give key bits 0 and 1; drags keep the down's keys
// and view. Two perspective downs of one view place the camera at the eye.
TEST(ToolScript, DownsDragsAndDrawing) {
    const std::string script =
        "activate TestTool\n"
        "tool down 1 2 3 axis 1\n"
        "tool draw\n"
        "key down 0\n"
        "tool down 1 2 3 snap 1 2 4 axis 2 flags 1\n"
        "tool draw\n"
        "key up 0\n"
        "tool drag 2 2 3\n"
        "tool draw\n"
        "tool down 1 0 0 persp -1 0 10 view 0 0 -1\n"
        "tool down 0 2 0 persp 0 -2 10 view 0 0 -1\n"
        "tool draw\n";
    bool ok = false;
    const std::string out = RunScript(KEMDO_TEST_MODULE, script, &ok);
    ASSERT_TRUE(ok) << out;
    EXPECT_EQ(DrawAfter(out, 0),
              "tool draw\n"
              "draw moveTo 1 2 3 style 0\n"
              "draw circle 1 2 3 radius 0.1 mode 101\n"
              "draw moveTo 1 2 3 style 1\n"
              "draw lineTo 1 3 3 coord 0\n"
              "draw moveTo 1 2 3 style 0\n"
              "draw text 1 2 3 \"keys 0 axis 1\" justify 1\n");
    EXPECT_EQ(DrawAfter(out, 1),
              "tool draw\n"
              "draw moveTo 1 2 3 style 0\n"
              "draw circle 1 2 3 radius 0.1 mode 101\n"
              "draw moveTo 1 2 3 style 1\n"
              "draw lineTo 1 2 4 coord 0\n"
              "draw moveTo 1 2 4 style 0\n"
              "draw text 1 2 4 \"keys 3 axis 2\" justify 1\n");
    EXPECT_NE(DrawAfter(out, 2).find("draw text 2 2 3 \"keys 3 axis 2\" justify 1\n"), std::string::npos)
        << out;
    EXPECT_NE(DrawAfter(out, 3).find("draw lineTo 0 2.19611621 -0.980580688 coord 0\n"), std::string::npos)
        << out;
    // Perspective downs looking along -z are perspective ones.
    EXPECT_NE(DrawAfter(out, 3).find("\"keys 0 axis 6\""), std::string::npos) << out;
}

// The surface popups and the sketch colours through "Surface Functions 3":
// without surfaces the list has one "Default" entry; a found index is
// searched from the first surface; a sketch surface gets its colour.
TEST(ToolScript, SurfaceQueries) {
    bool ok = false;
    std::string out = RunScript(KEMDO_TEST_MODULE, "object Box\nactivate TestQueries\n", &ok);
    ASSERT_TRUE(ok) << out;
    EXPECT_NE(out.find("message info: \"surfaces\" \"1\"\n"
                       "message info: \"surface 0\" \"Default\"\n"
                       "message info: \"index of Red\" \"0\"\n"
                       "message info: \"current surface\" \"Default\"\n"
                       "message info: \"one layer\" \"1\"\n"),
              std::string::npos)
        << out;
    out = RunScript(KEMDO_TEST_MODULE,
                    "object Box\nlayers fg 1 2\nsurface Red 1 0 0\nsurface Default\nsurface Blue 0 0 0\n"
                    "activate TestQueries\ndump\n",
                    &ok);
    ASSERT_TRUE(ok) << out;
    EXPECT_NE(out.find("message info: \"surfaces\" \"3\"\n"
                       "message info: \"surface 0\" \"Blue\"\n"
                       "message info: \"index of Red\" \"2\"\n"
                       "message info: \"current surface\" \"Blue\"\n"
                       "message info: \"one layer\" \"0\"\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("surface \"Blue\" (0.125490196 0.62745098 0.941176471) current\n"
                       "surface \"Default\" (0.78 0.78 0.78)\n"
                       "surface \"Red\" (0.941176471 0.125490196 0.125490196)\n"),
              std::string::npos)
        << out;
}

TEST(ToolScript, BadToolLines) {
    struct Case {
        std::string script;
        const char* error;
    };
    const Case cases[] = {
        {"tool down 1 2 3\n", "script:1: error: tool down: the active tool has no such callback\n"},
        {"activate TestTool\ntool down 1 2\n",
         "script:2: error: tool down: <x> <y> <z> or at <px> <py> expected\n"},
        {"activate TestTool\ntool down 1 2 3 axis 3\n", "script:2: error: tool down: bad option axis\n"},
        {"activate TestTool\ntool drag 1 2 3 pixel 1 2 3\n",
         "script:2: error: tool drag: bad option pixel\n"},
        {"activate TestTool\ntool up\n", "script:2: error: tool up: the active tool has no such callback\n"},
        {"activate TestTool\ntool wiggle\n",
         "script:2: error: tool: down, drag, up, draw, test, build, event, dirty, count, handle or end "
         "expected\n"},
        {"key down 32\n", "script:1: error: key: down|up <key 0 to 31> expected\n"},
        {"key press 1\n", "script:1: error: key: down|up <key 0 to 31> expected\n"},
    };
    for (const Case& c : cases) {
        bool ok = true;
        const std::string out = RunScript(KEMDO_TEST_MODULE, c.script, &ok);
        EXPECT_FALSE(ok) << c.script;
        EXPECT_NE(out.find(c.error), std::string::npos) << c.script << out;
    }
}

}  // namespace ToolScriptTest
