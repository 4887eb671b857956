// The test module's chain tool driven from scripts: the chains session of
// the main job (a polyline closed by a drag in the top view, a spline in
// perspective), and a chain edited in the front view through its panel.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "headless_host/tests/HostScriptRun.h"

namespace NetToolScriptTest {

using headless_test::RunScript;
using headless_test::TmpDir;

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The session script with its build folder moved under the test's folder.
std::string SessionScript(const std::string& dir) {
    return headless_test::SessionScript("chains", dir);
}

TEST(NetToolScript, ChainsSessionWritesBothCurves) {
    const std::string dir = TmpDir() + "/net_chains";
    std::filesystem::remove_all(dir);
    bool ok = false;
    const std::string out = RunScript(KEMDO_TEST_MODULE, SessionScript(dir), &ok);
    ASSERT_TRUE(ok) << out;
    // The fourth point landed on the first: the chain closed with three.
    EXPECT_TRUE(Has(out, "\"chain build\" \"3 points, type 0, closed\"")) << out;
    EXPECT_TRUE(Has(out, "polygon 0: CUR2 layer 1 surface \"Nurbs Curve\" points 0 1 1 2 2 0")) << out;
    // "Dist" 2 stretched the spline's last span along (1, 0, 2).
    EXPECT_TRUE(Has(out, "\"chain build\" \"4 points, type 2, open\"")) << out;
    EXPECT_TRUE(Has(out, "(4.89442719 0 1.78885438)")) << out;
    EXPECT_TRUE(Has(out, "dump: 9 points, 2 polygons")) << out;
    EXPECT_TRUE(Has(out, "obj: 85 vertices, 0 faces, 83 lines, 166 corners")) << out;
    EXPECT_TRUE(std::filesystem::exists(dir + "/chains.obj"));
}

// UCS off: front-view clicks keep the first point's depth; "Undo" drops the
// last point, "Dist" and "Angle" place the new last one, "Close" closes.
TEST(NetToolScript, FrontViewChainEditedFromThePanel) {
    const std::string dir = TmpDir() + "/net_front";
    std::filesystem::remove_all(dir);
    const std::string script = "settings " + dir +
                               "\nlayer 1\nactivate UCSoff\nactivate TestNetTool\npanel set Type 1\n"
                               "tool down 0 0 1 axis 2\ntool up\n"
                               "tool down 3 0 5 axis 2\ntool up\n"
                               "tool down 3 3 5 axis 2\ntool up\n"
                               "tool down 0 3 5 axis 2\ntool up\n"
                               "tool down 0 6 5 axis 2\ntool up\n"
                               "panel press Undo\npanel set Dist 4\npanel set Angle 180\npanel press Close\n"
                               "panel show\ntool build\ndump\n";
    bool ok = false;
    const std::string out = RunScript(KEMDO_TEST_MODULE, script, &ok);
    ASSERT_TRUE(ok) << out;
    EXPECT_TRUE(Has(out, "\"chain build\" \"4 points, type 1, closed\"")) << out;
    EXPECT_TRUE(Has(out, "point 1: layer 1 (3 0 1)")) << out;
    EXPECT_TRUE(Has(out, "point 3: layer 1 (3 7 1)")) << out;
    EXPECT_TRUE(Has(out, "\"Angle\" = 180 deg")) << out;
    // A build without a chain reports it and leaves the mesh alone.
    const std::string none = RunScript(
        KEMDO_TEST_MODULE, "settings " + dir + "\nlayer 1\nactivate TestNetTool\ntool build\ndump\n", &ok);
    EXPECT_TRUE(Has(none, "no chain to build")) << none;
    EXPECT_TRUE(Has(none, "dump: 0 points, 0 polygons")) << none;
}

}  // namespace NetToolScriptTest
