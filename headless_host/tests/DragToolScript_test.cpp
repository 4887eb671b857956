// The test module's drag tool over the drag sets, through the dragging
// session script: two picks on one curve make one copy in place of the
// curve, a face drag after a corner drag moves only the corner, and Shift
// turns a drag into a weight.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "headless_host/tests/HostScriptRun.h"

namespace DragToolScriptTest {

using headless_test::RunScript;
using headless_test::TmpDir;

// The output of the n-th "dump" (0 first) up to the next command.
std::string Dump(const std::string& out, int n) {
    return headless_test::OutputAfter(out, "dump", n);
}

TEST(DragToolScript, TheSessionDragsCurvesFacesAndWeights) {
    const std::string dir = TmpDir() + "/drag_tool";
    std::filesystem::remove_all(dir);
    const std::string script = headless_test::SessionScript("dragging", dir);
    ASSERT_NE(script.find("settings " + dir + "/settings"), std::string::npos);
    bool ok = false;
    const std::string out = RunScript(KEMDO_TEST_MODULE, script, &ok);
    ASSERT_TRUE(ok) << out;
    EXPECT_NE(out.find("\"drag build\" \"1 curves 0 faces 0 surfaces\""), std::string::npos) << out;
    EXPECT_NE(out.find("\"drag build\" \"0 curves 1 faces 0 surfaces\""), std::string::npos) << out;
    EXPECT_NE(out.find("\"drag build\" \"1 curves 0 faces 0 surfaces weights\""), std::string::npos) << out;
    EXPECT_NE(out.find("tool handle 1 3 0 8"), std::string::npos) << out;

    // One copy of the curve in place of the source: still two polygons, the
    // curve's start and its second line's start moved in the top view's
    // plane, its end kept.
    const std::string curve = Dump(out, 0);
    EXPECT_NE(curve.find("7 points, 2 polygons"), std::string::npos) << curve;
    EXPECT_NE(curve.find("point 4: layer 1 (3 3 8)"), std::string::npos) << curve;
    EXPECT_NE(curve.find("point 5: layer 1 (2 3 9)"), std::string::npos) << curve;
    EXPECT_NE(curve.find("point 6: layer 1 (4 3 7)"), std::string::npos) << curve;
    EXPECT_EQ(curve.find("CUR2", curve.find("CUR2") + 1), std::string::npos) << curve;

    // The corner moved; the face drag after it did nothing.
    const std::string face = Dump(out, 1);
    EXPECT_NE(face.find("7 points, 2 polygons"), std::string::npos) << face;
    EXPECT_NE(face.find("point 0: layer 1 (0 0 0)"), std::string::npos) << face;
    EXPECT_NE(face.find("point 1: layer 1 (5 0 -1)"), std::string::npos) << face;
    EXPECT_NE(face.find("point 2: layer 1 (4 0 3)"), std::string::npos) << face;
    EXPECT_NE(face.find("point 3: layer 1 (0 0 3)"), std::string::npos) << face;

    // The weight drag keeps the positions and changes the stored weights.
    const std::string weight = Dump(out, 2);
    EXPECT_NE(weight.find("point 4: layer 1 (3 3 8)"), std::string::npos) << weight;
    EXPECT_EQ(weight.find("tag NWGT \"!!!!\""), std::string::npos) << weight;
    EXPECT_NE(weight.find("tag NWGT"), std::string::npos) << weight;
}

TEST(DragToolScript, PicksOfNothingWriteNothing) {
    const std::string dir = TmpDir() + "/drag_tool_nothing";
    std::filesystem::remove_all(dir);
    bool ok = false;
    const std::string out = RunScript(KEMDO_TEST_MODULE,
                                      "settings " + dir +
                                          "\nlayer 1\npoint 0 0 0\npoint 4 0 0\npoint 4 0 3\n"
                                          "polygon FACE Floor 0 1 2\nactivate TestDragTool\ntool build\n"
                                          "tool down 9 0 9 axis 1\ntool drag 8 0 8\ntool build\ndump\n",
                                      &ok);
    ASSERT_TRUE(ok) << out;
    EXPECT_EQ(out.find("\"drag build\""), std::string::npos) << out;
    EXPECT_NE(out.find("tool build ok"), std::string::npos) << out;
    EXPECT_NE(out.find("point 1: layer 1 (4 0 0)"), std::string::npos) << out;
}

}  // namespace DragToolScriptTest
