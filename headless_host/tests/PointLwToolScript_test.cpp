// The module's Point tool driven by scripts: its activation versions, test
// and dirty codes after presses, drags, notices and panel changes, its
// drawing, and builds that put the point into a face edge, a curve or
// empty space.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "headless_host/tests/HostScriptRun.h"

namespace PointLwToolScriptTest {

using headless_test::RunScript;
using headless_test::TmpDir;

// Runs the lines over the plug-in module with a settings folder named after the case. Scripts
// meant to stop on an error pass wantOk as false. A mismatch is recorded without ending the test,
// so the caller's own checks still run on the returned output.
std::string RunPoint(const std::string& name, const std::string& lines, bool wantOk = true) {
    bool ok = false;
    const std::string out =
        RunScript(KEMDO_MODULE, "settings " + TmpDir() + "/point_tool_" + name + "/s\n" + lines, &ok);
    EXPECT_EQ(ok, wantOk) << out;
    return out;
}

// A plain substring search over the whole output. Since short answers such as "tool test 1" occur
// several times in a run, the callers include the echoed "> " lines around them to tie an answer
// to its command.
bool Has(const std::string& out, const std::string& line) {
    return out.find(line) != std::string::npos;
}

// A wall in y = 0 and a cubic path below it at z = 0.
const char* kScene =
    "layer 1\n"
    "point 0 0 0\npoint 4 0 0\npoint 4 0 2.5\npoint 0 0 2.5\npolygon FACE Default 0 1 2 3\n"
    "point 0 -1 0\npoint 1.5 -2 0\npoint 2.5 -2 0\npoint 4 -1 0\n"
    "polygon CUR2 \"Nurbs Curve\" 4 5 6 7\n"
    "tag 1 NURB AD\ntag 1 NKNT \"C    !!!!\"\ntag 1 NWGT !!!!\ntypes\n";

TEST(PointLwToolScript, OnlyVersionFourActivates) {
    // The versions just below and just above 4 are refused with result 1. A refusal is no script
    // error, so wantOk keeps its default.
    for (int v : {3, 5}) {
        const std::string out = RunPoint("version", "activate PointTool version " + std::to_string(v) + "\n");
        EXPECT_TRUE(Has(out, "activate result 1\n")) << out;
        EXPECT_FALSE(Has(out, "tool callbacks")) << out;
    }
    const std::string out = RunPoint("version4", "activate PointTool\n");
    EXPECT_TRUE(
        Has(out,
            "activate result 0\n"
            "tool callbacks: done draw help dirty count handle adjust down event panel test build end\n"
            "tool panel: \"Position\"\n"))
        << out;
}

TEST(PointLwToolScript, PressesDragsAndBuildsSetTheCodes) {
    // Each command is followed by "tool test" or "tool dirty" to read the code it left. The two
    // presses are at the same place and differ just in flags 8, so the flag alone accounts for 4
    // instead of 1.
    const std::string out =
        RunPoint("codes", std::string(kScene) +
                              "activate PointTool\ntool test\ntool dirty\ntool build\ntool test\n"
                              "tool down 9 0 9 axis 1 flags 8\ntool test\n"
                              "tool down 9 0 9 axis 1\ntool test\ntool build\ntool test\n"
                              "tool drag 9 0 8 axis 1\ntool test\ntool dirty\n"
                              "tool draw\ntool dirty\n");
    // Before anything is pressed the tool already answers 1 to test, while dirty is 0.
    EXPECT_TRUE(Has(out, "> tool test\ntool test 1\n> tool dirty\ntool dirty 0\n")) << out;
    // A build before any press writes nothing and still answers 0 next.
    EXPECT_TRUE(Has(out, "> tool build\ntool build ok\n> tool test\ntool test 0\n> tool down")) << out;
    EXPECT_TRUE(Has(out, "flags 8\ntool down result 1\n> tool test\ntool test 4\n")) << out;
    EXPECT_TRUE(Has(out, "axis 1\ntool down result 1\n> tool test\ntool test 1\n")) << out;
    EXPECT_TRUE(Has(out, "> tool build\ntool build ok\n> tool test\ntool test 0\n")) << out;
    // The drag moved the handle from z 9 to z 8 and left dirty at 3. The cross below is therefore
    // centred on (9, 0, 8): 6 pixels of 0.01 are 0.06, giving x 8.94 to 9.06 and z 7.94 to 8.06,
    // printed with float rounding. Its y stays 0 because the view looks along axis 1.
    EXPECT_TRUE(Has(out, "> tool test\ntool test 1\n> tool dirty\ntool dirty 3\n> tool draw\n")) << out;
    // The cross: 6 pixels (0.01 each) each way about the handle, in the
    // view's plane; then nothing is dirty.
    EXPECT_TRUE(Has(out,
                    "draw moveTo 8.93999958 0 8 style 0\ndraw lineTo 9.06000042 0 8 coord 0\n"
                    "draw moveTo 9 0 7.94000006 style 0\ndraw lineTo 9 0 8.06000042 coord 0\n"))
        << out;
    EXPECT_TRUE(Has(out, "> tool dirty\ntool dirty 0\n")) << out;
}

// Notices 0 to 2 drop the handle; others, negative ones too, change nothing.
TEST(PointLwToolScript, DropResetAndActivateNoticesDropTheHandle) {
    struct Case {
        int code;
        bool drops;
    } cases[] = {{0, true}, {1, true}, {2, true}, {3, false}, {-1, false}, {-99, false}};
    for (const Case& c : cases) {
        // The build and the draw bring test and dirty to 0 before the notice, so a nonzero code
        // afterwards can come from the notice alone.
        const std::string out = RunPoint(
            "event", std::string(kScene) +
                         "activate PointTool\ntool down 9 0 9 axis 1\ntool build\ntool draw\n"
                         "tool event " +
                         std::to_string(c.code) + "\ntool test\ntool dirty\ntool draw\npanel show\n");
        // The part before the notice is cut off because the first draw has already written "draw
        // moveTo" lines, which would spoil the checks below.
        const std::string after = out.substr(out.find("tool event "));
        if (c.drops) {
            // Dropping the handle asks for a new build and a redraw: test goes from 0 to 1 and
            // dirty from 0 to 3.
            EXPECT_TRUE(Has(after, "> tool test\ntool test 1\n> tool dirty\ntool dirty 3\n"))
                << c.code << "\n"
                << after;
            // The script does draw after the notice, so no moveTo means that no cross is left.
            EXPECT_FALSE(Has(after, "draw moveTo")) << c.code;
            EXPECT_TRUE(Has(after, "\"Position\" = (off)\n")) << c.code;
        } else {
            // An ignored notice leaves both codes at 0, and the cross and the position stay as the
            // press set them.
            EXPECT_TRUE(Has(after, "> tool test\ntool test 0\n> tool dirty\ntool dirty 0\n"))
                << c.code << "\n"
                << after;
            EXPECT_TRUE(Has(after, "draw moveTo")) << c.code;
            EXPECT_TRUE(Has(after, "\"Position\" = 9 0 9\n")) << c.code;
        }
    }
}

TEST(PointLwToolScript, PanelPositionMovesTheHandleExactly) {
    // The build and draw first clear the codes, so the 1 and 3 afterwards come from the panel
    // change. The position is given once as one quoted text and once as three words; both forms
    // are accepted.
    const std::string out = RunPoint("panel", std::string(kScene) +
                                                  "activate PointTool\ntool down 9 0 9 axis 1\ntool build\n"
                                                  "tool draw\npanel set Position \"1.25 -3 7.0625\"\n"
                                                  "panel show\ntool test\ntool dirty\n"
                                                  "panel set Position 2 0.5 -1e-3\npanel show\n");
    // 1.25, -3 and 7.0625 have exact binary forms, so they must come back digit for digit.
    EXPECT_TRUE(
        Has(out,
            "panel set \"Position\" refresh 2\n> panel show\npanel values:\n"
            "  \"Position\" = 1.25 -3 7.0625\n> tool test\ntool test 1\n> tool dirty\ntool dirty 3\n"))
        << out;
    EXPECT_TRUE(Has(out, "  \"Position\" = 2 0.5 -0.001\n")) << out;
}

// Text that is not three numbers is a script error naming it.
TEST(PointLwToolScript, BadPositionTextIsAScriptError) {
    // The cases have too few, too many or no numbers, then three numbers of which the last is
    // refused. 1e300 fits a double but lies beyond the range of a float, and is refused like nan.
    struct Case {
        const char* value;
        const char* error;
    } cases[] = {
        {"\"1 2\"", "takes three numbers"},  {"\"1 2 3 4\"", "takes three numbers"},
        {"\"\"", "takes three numbers"},     {"\"1 2 x\"", "not a number \"x\""},
        {"1 2 nan", "not a number \"nan\""}, {"\"1 2 1e300\"", "not a number \"1e300\""},
    };
    for (const Case& c : cases) {
        const std::string out = RunPoint(
            "bad",
            "activate PointTool\ntool down 9 0 9 axis 1\npanel set Position " + std::string(c.value) + "\n",
            false);
        // The prefix shows that the panel command raised the error; the next check looks for the
        // reason.
        EXPECT_TRUE(Has(out, "error: panel: ")) << c.value << "\n" << out;
        EXPECT_TRUE(Has(out, c.error)) << c.value;
    }
}

// Builds: on the wall's top edge the face takes the point as a corner; on
// the path's middle the curve becomes two meeting there; in empty space the
// point stands alone.
TEST(PointLwToolScript, BuildsInsertThePointOrWriteItAlone) {
    // For "edge", the press at x 1 lies between wall corners 2 (x 4) and 3 (x 0), so point 8
    // enters the face between them: 0 1 2 8 3. For "curve", weighting the control points 1, 3, 3,
    // 1 over 8 gives x = (0 + 4.5 + 7.5 + 4) / 8 = 2 and y = (-1 - 6 - 6 - 1) / 8 = -1.75, the
    // middle of the path.
    struct Case {
        const char* name;
        const char* down;
        // Texts the dump must contain, in no checked order. In "curve" the two pieces name seven
        // different points, which with the wall's four make the 11 counted, so no old control
        // point is left loose.
        std::vector<std::string> want;
    } cases[] = {
        {"edge",
         "tool down 1 0 2.5 axis 1",
         {"dump: 9 points, 2 polygons", "point 8: layer 1 (1 0 2.5)\n",
          ": FACE layer 1 surface \"Default\" points 0 1 2 8 3\n"}},
        // The two pieces share the point at the cut.
        {"curve",
         "tool down 2 -1.75 0 axis 2",
         {"dump: 11 points, 3 polygons", "point 8: layer 1 (2 -1.75 0)\n",
          ": CUR2 layer 1 surface \"Nurbs Curve\" points 4 6 7 8\n",
          ": CUR2 layer 1 surface \"Nurbs Curve\" points 8 9 10 5\n"}},
        {"nopress",
         "",
         {"dump: 8 points, 2 polygons", ": FACE layer 1 surface \"Default\" points 0 1 2 3\n",
          ": CUR2 layer 1 surface \"Nurbs Curve\" points 4 5 6 7\n"}},
        {"empty",
         "tool down 10 0 10 axis 1",
         {"dump: 9 points, 2 polygons", "point 8: layer 1 (10 0 10)\n",
          ": FACE layer 1 surface \"Default\" points 0 1 2 3\n",
          ": CUR2 layer 1 surface \"Nurbs Curve\" points 4 5 6 7\n"}},
    };
    for (const Case& c : cases) {
        // "tool end keep" comes before the dump, so the dump shows what the finished tool leaves
        // in the layer. For "nopress" down is empty and the script just has a blank line there.
        const std::string out = RunPoint(c.name, std::string(kScene) + "activate PointTool\n" + c.down +
                                                     "\ntool build\ntool end keep\ndump\n");
        for (const std::string& w : c.want)
            EXPECT_TRUE(Has(out, w)) << c.name << ": " << w << "\n" << out;
    }
}

}  // namespace PointLwToolScriptTest
