// Tools of both styles driven by scripts end to end: activation, the tool
// panel through its get and set callbacks, downs, drags and releases,
// builds that change the mesh (each replacing the one before, an error
// dropping it), test and event codes, and end.

#include <gtest/gtest.h>

#include <string>

#include "headless_host/tests/HostScriptRun.h"

namespace ToolCycleScriptTest {

using headless_test::RunScript;
using headless_test::TmpDir;

namespace {

// The output from the line "> <line>" up to the next script line.
std::string After(const std::string& out, const std::string& line, int nth = 0) {
    size_t at = 0;
    for (int i = 0; i <= nth; ++i) {
        at = out.find("> " + line + "\n", at);
        if (at == std::string::npos)
            return "";
        at += line.size() + 3;
    }
    const size_t end = out.find("\n> ", at);
    return out.substr(at, end == std::string::npos ? std::string::npos : end + 1 - at);
}

std::string Settings() {
    return "settings " + TmpDir() + "/toolcycle\n";
}

const char* const kTriangle =
    "object Box\n"
    "point 0 0 0\n"
    "point 1 0 0\n"
    "point 1 0 1\n"
    "polygon FACE Default 0 1 2\n";

}  // namespace

// The adapter tool: version 3 is refused; the first test asks for an update
// and count and handle are 0 before the first build; the build reads the
// layer once and adds a face from the down to the drag; the next test is 0.
// A panel change asks for a rebuild, which replaces the face.
TEST(ToolCycleScript, AdapterToolEndToEnd) {
    const std::string script = Settings() + kTriangle +
                               "activate TestAdapter version 3\n"
                               "activate TestAdapter\n"
                               "tool test\n"
                               "tool count\n"
                               "tool handle 0\n"
                               "tool down 1 0 1 axis 1\n"
                               "tool drag 3 0 4\n"
                               "tool up\n"
                               "tool build\n"
                               "tool test\n"
                               "dump\n"
                               "panel set Mode 1\n"
                               "panel show\n"
                               "panel set Angle 0.5\n"
                               "panel set Flip 1\n"
                               "tool test\n"
                               "tool build\n"
                               "tool test\n"
                               "dump\n"
                               "tool end\n";
    bool ok = false;
    const std::string out = RunScript(KEMDO_TEST_MODULE, script, &ok);
    ASSERT_TRUE(ok) << out;
    EXPECT_EQ(After(out, "activate TestAdapter version 3"),
              "activate MENU_Kemdo2025_TestAdapter version 3\nactivate result 1\n");
    EXPECT_EQ(After(out, "activate TestAdapter"),
              "activate MENU_Kemdo2025_TestAdapter version 4\n"
              "activate result 0\n"
              "tool callbacks: done draw help dirty count handle adjust down up event panel test build end\n"
              "tool panel: \"Mode\" \"Lift\" \"Angle\" \"Flip\" \"Reset\"\n");
    EXPECT_EQ(After(out, "tool test"), "tool test 1\n");
    EXPECT_EQ(After(out, "tool count"), "tool count 0\n");
    EXPECT_EQ(After(out, "tool handle 0"), "tool handle 0 0 0 0\n");
    EXPECT_EQ(After(out, "tool drag 3 0 4"), "tool adjust 0\n");
    EXPECT_EQ(After(out, "tool build"),
              "message info: \"adapter read\" \"1\"\n"
              "message info: \"adapter angle\" \"10\"\n"
              "tool build ok\n");
    EXPECT_EQ(After(out, "tool test", 1), "tool test 0\n");
    const std::string first = After(out, "dump");
    EXPECT_NE(first.find("dump: 7 points, 2 polygons"), std::string::npos) << first;
    EXPECT_NE(first.find("point 3: layer 1 (1 0 1)\n"
                         "point 4: layer 1 (3 0 1)\n"
                         "point 5: layer 1 (3 0 4)\n"
                         "point 6: layer 1 (1 0 4)\n"),
              std::string::npos)
        << first;
    EXPECT_EQ(After(out, "panel set Mode 1"), "panel set \"Mode\" refresh 2\n");
    EXPECT_EQ(After(out, "panel show"),
              "panel values:\n"
              "  \"Mode\" = 1 \"Tri\"\n"
              "  \"Lift\" = (off)\n"
              "  \"Angle\" = 10 deg\n"
              "  \"Flip\" = 0\n");
    EXPECT_EQ(After(out, "tool test", 2), "tool test 1\n");
    EXPECT_EQ(After(out, "tool build", 1),
              "message info: \"adapter angle\" \"1\"\n"
              "tool build ok\n");
    EXPECT_EQ(After(out, "tool test", 3), "tool test 0\n");
    // The second build replaced the first: a reversed triangle in place of
    // the rectangle.
    const std::string second = After(out, "dump", 1);
    EXPECT_NE(second.find("dump: 6 points, 2 polygons"), std::string::npos) << second;
    EXPECT_NE(second.find("polygon 1: FACE layer 1 surface \"Default\" points 5 4 3\n"), std::string::npos)
        << second;
    EXPECT_EQ(After(out, "tool end"), "tool end keep\ntool done\nshutdown\n");
}

// An alternate-button down asks for a clone, which keeps the builds so far:
// the next build adds to them. Event 2 asks for an update; dropping the tool
// at its end puts back the mesh as the first build after the clone found it.
TEST(ToolCycleScript, CloneEventAndDrop) {
    const std::string script = Settings() + kTriangle +
                               "activate TestAdapter\n"
                               "panel press Reset\n"
                               "tool down 0 0 0\n"
                               "tool drag 1 0 1\n"
                               "tool build\n"
                               "tool down 0 0 0 flags 8\n"
                               "tool test\n"
                               "tool build\n"
                               "dump\n"
                               "tool event 2\n"
                               "tool dirty\n"
                               "tool test\n"
                               "tool down 5 0 5\n"
                               "tool drag 6 0 6\n"
                               "tool build\n"
                               "tool end drop\n"
                               "dump\n";
    bool ok = false;
    const std::string out = RunScript(KEMDO_TEST_MODULE, script, &ok);
    ASSERT_TRUE(ok) << out;
    EXPECT_EQ(After(out, "panel press Reset"), "panel press \"Reset\"\n");
    EXPECT_EQ(After(out, "tool test"), "tool test 4\n");
    EXPECT_NE(After(out, "dump").find("dump: 11 points, 3 polygons"), std::string::npos) << out;
    EXPECT_EQ(After(out, "tool dirty"), "tool dirty 1\n");
    EXPECT_EQ(After(out, "tool test", 1), "tool test 1\n");
    EXPECT_EQ(After(out, "tool end drop"), "tool end drop\ntool edits dropped\ntool done\n");
    // The clone's own build began the session the drop undoes.
    EXPECT_NE(After(out, "dump", 1).find("dump: 7 points, 2 polygons"), std::string::npos) << out;
}

// The older style on the element sets and the snap engine's set: a build
// without points or without a drag reports an error and its edit is
// dropped; with a drag every point read moves by it, and a second build
// replaces the first rather than moving twice.
TEST(ToolCycleScript, RecordToolMovesPoints) {
    const std::string script = Settings() +
                               "activate TestRecordTool\n"
                               "tool build\n" +
                               kTriangle +
                               "tool down 0 0 0\n"
                               "tool build\n"
                               "dump\n"
                               "tool drag 2 0 0\n"
                               "tool test\n"
                               "tool build\n"
                               "tool build\n"
                               "dump\n"
                               "tool end drop\n"
                               "dump\n";
    bool ok = false;
    const std::string out = RunScript(KEMDO_TEST_MODULE, script, &ok);
    ASSERT_TRUE(ok) << out;
    EXPECT_NE(
        After(out, "activate TestRecordTool")
            .find("tool callbacks: done draw help dirty count handle adjust down event panel test build "
                  "end\ntool panel: none\n"),
        std::string::npos)
        << out;
    EXPECT_EQ(After(out, "tool build"),
              "message info: \"record build\" \"0 points, snap set 1 0 elements\"\n"
              "tool build error \"nothing to move\": edit dropped\n");
    EXPECT_EQ(After(out, "tool build", 1),
              "message info: \"record build\" \"3 points, snap set 1 1 elements\"\n"
              "tool build error \"no drag\": edit dropped\n");
    EXPECT_NE(After(out, "dump").find("point 1: layer 1 (1 0 0)\n"), std::string::npos) << out;
    EXPECT_EQ(After(out, "tool test"), "tool test 1\n");
    EXPECT_NE(After(out, "tool build", 3).find("tool build ok\n"), std::string::npos) << out;
    const std::string moved = After(out, "dump", 1);
    EXPECT_NE(moved.find("point 0: layer 1 (2 0 0)\n"
                         "point 1: layer 1 (3 0 0)\n"
                         "point 2: layer 1 (3 0 1)\n"),
              std::string::npos)
        << moved;
    EXPECT_NE(After(out, "dump", 2).find("point 1: layer 1 (1 0 0)\n"), std::string::npos) << out;
}

TEST(ToolCycleScript, BadToolAndPanelLines) {
    struct Case {
        std::string script;
        const char* error;
    };
    const Case cases[] = {
        {"tool test\n", "script:1: error: tool test: the active tool has no such callback\n"},
        {"tool build\n", "script:1: error: tool build: no active tool builds\n"},
        {"tool end\n", "script:1: error: tool end: no active tool\n"},
        {"activate TestTool\ntool event x\n",
         "script:2: error: tool: down, drag, up, draw, test, build, event, dirty, count, handle or end "
         "expected\n"},
        {"activate TestTool\ntool count\n",
         "script:2: error: tool count: the active tool has no such callback\n"},
        {"activate TestAdapter\npanel set Flip 2\n", "script:2: error: panel: \"Flip\" is 0 or 1\n"},
        {"activate TestAdapter\npanel set Angle x\n", "script:2: error: panel: not a number \"x\"\n"},
        {"activate TestAdapter\npanel set Mode 1\npanel set Lift 3\n",
         "script:3: error: panel: \"Lift\" is off\n"},
        {"activate TestAdapter\npanel press Mode\n", "script:2: error: panel: \"Mode\" is not a button\n"},
        // A control the tool's panel lacks waits for a form that never comes.
        {"activate TestAdapter\npanel set Other 1\n", "script:2: error: "},
    };
    for (const Case& c : cases) {
        bool ok = true;
        const std::string out = RunScript(KEMDO_TEST_MODULE, Settings() + c.script, &ok);
        EXPECT_FALSE(ok) << c.script;
        std::string want = c.error;
        // The settings line comes first.
        want.replace(want.find(':') + 1, 1, std::to_string(std::stoi(want.substr(want.find(':') + 1)) + 1));
        EXPECT_NE(out.find(want), std::string::npos) << c.script << out;
    }
}

}  // namespace ToolCycleScriptTest
