// The road part of the roads session (headless_host/scripts/roads.txt) over
// the plug-in module, and Road TR's activation and panel rules.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "headless_host/tests/HostScriptRun.h"

namespace RoadsScriptTest {

using headless_test::CountOf;
using headless_test::Has;
using headless_test::OutputAfter;
using headless_test::RunScript;
using headless_test::TmpDir;

// The output of the road part: from its echo to its OBJ file.
std::string RoadPart(const std::string& out) {
    const size_t from = out.find("Stavora road session");
    const size_t to = out.find("road.obj", from == std::string::npos ? 0 : from);
    return from == std::string::npos || to == std::string::npos ? std::string() : out.substr(from, to - from);
}

// Two lines of two points in the top view, the second at z = 10.
const char* const kTwoLines =
    "object R\nlayer 1\npoint 0 0 0\npoint 10 0 0\npoint 0 0 10\npoint 10 0 10\n"
    "polygon CUR2 \"Nurbs Curve\" 0 1\ntag 0 NURB AB\ntag 0 NKNT \"A  !!\"\ntag 0 NWGT !!\n"
    "polygon CUR2 \"Nurbs Curve\" 2 3\ntag 1 NURB AB\ntag 1 NKNT \"A  !!\"\ntag 1 NWGT !!\n"
    "tag 1 COLR Red\n";

TEST(RoadsScript, RoadPartWritesEdgesSideLanesAndLanes) {
    const std::string dir = TmpDir() + "/roads_session";
    std::filesystem::remove_all(dir);
    bool ok = false;
    const std::string out = RunScript(KEMDO_MODULE, headless_test::SessionScript("roads", dir), &ok);
    ASSERT_TRUE(ok) << out;
    const std::string part = RoadPart(out);
    ASSERT_FALSE(part.empty()) << out;
    EXPECT_FALSE(Has(part, "message error")) << part;
    EXPECT_EQ(CountOf(part, "tool build error"), 0) << part;
    const std::string last = headless_test::LastDump(part);
    // The two centre lines stay; the first road adds two edges, two side
    // lines and two lanes, the red one also a copy of its centre line over
    // the centre line's points.
    EXPECT_EQ(CountOf(last, "CUR2 layer 1"), 2 + 6 + 7) << last;
    EXPECT_EQ(CountOf(last, "points 2 3"), 2) << last;
    // The lines take their roads' lane colours: red, and black for the
    // line without one.
    EXPECT_EQ(CountOf(last, "tag COLR \"Red\""), 1 + 5) << last;
    EXPECT_EQ(CountOf(last, "tag COLR \"Black\""), 4) << last;
    // The panel shows the lanes of all colours, then red's.
    const std::string all = OutputAfter(part, "panel show", 0);
    EXPECT_TRUE(Has(all, "\"Count\" = 2")) << all;
    EXPECT_TRUE(Has(all, "\"Width\" = 0.2")) << all;
    EXPECT_TRUE(Has(all, "\"Width <shift>\" = 4")) << all;
    // The colour popup offers the one colour among the picks.
    EXPECT_TRUE(Has(part, "panel items \"\" 1: \"Red\"")) << part;
    const std::string red = OutputAfter(part, "panel show", 1);
    EXPECT_TRUE(Has(red, "\"Count\" = 3")) << red;
    EXPECT_TRUE(std::filesystem::exists(dir + "/road.obj"));
}

TEST(RoadsScript, ActivationTakesVersionFourOnly) {
    const std::string out = headless_test::RunFresh(
        KEMDO_MODULE, "roads", "activate",
        "object A\nlayer 1\nactivate \"Road TR\" version 3\nactivate \"Road TR\"\ntool end\n");
    EXPECT_EQ(CountOf(out, "activate result 1"), 1) << out;
    EXPECT_EQ(CountOf(out, "activate result 0"), 1) << out;
}

// "Road Geometry" wraps by its three items; the controls that apply only
// now and then are hidden; counts past the limit are held with a message;
// the options come back after the tool ends.
TEST(RoadsScript, PanelHoldsItsRulesAndKeepsItsValues) {
    const std::string out = headless_test::RunFresh(KEMDO_MODULE, "roads", "panel",
                                                    std::string(kTwoLines) +
                                                        "activate \"Road TR\"\ntool build\n"
                                                        "panel set \"Road Geometry\" 4\npanel show\n"
                                                        "panel set \"Road Geometry\" -1\npanel show\n"
                                                        "tool down 4 0 0.01 axis 1\ntool up\n"
                                                        "panel set \"Road Lanes\" 1\n"
                                                        "panel set Count 1000\npanel show\n"
                                                        "panel set \"Show Handles\" 0\n"
                                                        "panel set \"Edit Mode\" \"Sketch Color\"\n"
                                                        "panel show\ntool end\n"
                                                        "activate \"Road TR\"\ntool build\npanel show\n"
                                                        "tool end\n");
    const std::string four = OutputAfter(out, "panel show", 0);
    EXPECT_TRUE(Has(four, "\"Road Geometry\" = 1 \"Curves\"")) << four;
    // No pick yet: no width, no lane values.
    EXPECT_TRUE(Has(four, "\"Width <shift>\" = (off)")) << four;
    EXPECT_TRUE(Has(four, "\"Count\" = (off)")) << four;
    const std::string minusOne = OutputAfter(out, "panel show", 1);
    EXPECT_TRUE(Has(minusOne, "\"Road Geometry\" = 2 \"Surface\"")) << minusOne;
    const std::string held = OutputAfter(out, "panel show", 2);
    EXPECT_TRUE(Has(held, "\"Count\" = 32")) << held;
    EXPECT_TRUE(Has(out, "message warning: \"A road has at most 32 lane lines: the count is held there.\""))
        << out;
    const std::string mode = OutputAfter(out, "panel show", 3);
    EXPECT_TRUE(Has(mode, "\"Show Dimension\" = (off)")) << mode;
    EXPECT_TRUE(Has(mode, "\"Edit Mode\" = 1 \"Sketch Color\"")) << mode;
    const std::string kept = OutputAfter(out, "panel show", 4);
    EXPECT_TRUE(Has(kept, "\"Road Geometry\" = 2 \"Surface\"")) << kept;
    EXPECT_TRUE(Has(kept, "\"Edit Mode\" = 1 \"Sketch Color\"")) << kept;
}

// The colour popup lists the colours among the picks; a width typed in
// "Sketch Color" mode reaches the chosen colour's picks only.
TEST(RoadsScript, SketchColourModeEditsTheChosenColour) {
    const std::string out = headless_test::RunFresh(KEMDO_MODULE, "roads", "colour",
                                                    std::string(kTwoLines) +
                                                        "activate \"Road TR\"\ntool build\n"
                                                        "tool down 4 0 0.01 axis 1\ntool up\n"
                                                        "tool down 4 0 10.01 axis 1\ntool up\n"
                                                        "panel set \"Width <shift>\" 2\n"
                                                        "panel set \"Edit Mode\" \"Sketch Color\"\n"
                                                        "panel set \"Width <shift>\" 6\n"
                                                        "tool build\ntool end keep\ndump\n");
    const std::string last = headless_test::LastDump(out);
    // Two edges each: the red road 6 wide, the other 2.
    EXPECT_EQ(CountOf(last, "CUR2 layer 1"), 6) << last;
    EXPECT_TRUE(Has(last, "(0 0 13)")) << last;
    EXPECT_TRUE(Has(last, "(0 0 7)")) << last;
    EXPECT_TRUE(Has(last, "(0 0 -1)")) << last;
    EXPECT_FALSE(Has(out, "message error")) << out;
}

}  // namespace RoadsScriptTest
