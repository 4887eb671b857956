// The vector and angle sketchers' session (headless_host/scripts/
// sketchers.txt) over the test module: the clicks' answers, the panel's
// mode, the built line and arc against the clicked points, the OBJ file.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>

#include "headless_host/tests/HostScriptRun.h"

namespace SketcherScriptTest {

using headless_test::RunScript;
using headless_test::TmpDir;

// The session with its settings and OBJ file moved under the test folder.
std::string Session(const std::string& dir) {
    std::string text = headless_test::SessionScript("sketchers", dir);
    EXPECT_FALSE(text.empty());
    return text;
}

TEST(SketcherScript, VectorAndAngleBuildLineAndArc) {
    const std::string dir = TmpDir() + "/sketchers_session";
    std::filesystem::remove_all(dir);
    bool ok = false;
    const std::string out = RunScript(KEMDO_TEST_MODULE, Session(dir), &ok);
    ASSERT_TRUE(ok) << out;
    // The panel's mode before the first click leaves that click the pivot's.
    for (const char* want :
         {"\"vector dist\" \"5.000000\"", "tool panel: \"Mode\"", "\"vector mode\" \"4\"",
          "panel set \"Mode\" 4\nmessage info: \"vector mode\" \"4\"\npanel set \"Mode\" refresh 2\n"
          "> tool down 0 0 0 axis 1\ntool down result message info: \"vector down\" \"6\"",
          "\"vector dist\" \"10.000000\"", "\"angle down\" \"6\"", "\"angle sweep\" \"1.570796\""})
        EXPECT_NE(out.find(want), std::string::npos) << want << "\n" << out;
    // The first vector where it was clicked; the second carried by its
    // centre to (10, 0, 10) with its direction and length kept.
    for (const char* p :
         {"point 0: layer 1 (1 0 1)", "point 1: layer 1 (4 0 5)", "point 2: layer 1 (7 0 6)",
          "point 3: layer 1 (13 0 14)", "point 4: layer 1 (2 0 0)", "dump: 9 points, 6 polygons"})
        EXPECT_NE(out.find(p), std::string::npos) << p << "\n" << out;
    EXPECT_NE(out.find("obj: 9 vertices, 0 faces, 6 lines, 12 corners"), std::string::npos) << out;

    // The arc's points lie on the radius-2 circle about the centre, a
    // quarter turn from (2, 0, 0) to (0, 0, 2).
    std::istringstream obj(headless_test::ReadTextFile(dir + "/sketchers.obj"));
    int v = 0, l = 0, onArc = 0;
    for (std::string line; std::getline(obj, line);) {
        if (line.rfind("v ", 0) == 0) {
            ++v;
            std::istringstream xyz(line.substr(2));
            double x = 0, y = 0, z = 0;
            xyz >> x >> y >> z;
            if (v > 4) {
                EXPECT_NEAR(std::hypot(x, z), 2.0, 1e-6) << line;
                EXPECT_NEAR(y, 0.0, 1e-9);
                EXPECT_GE(x, -1e-9);
                EXPECT_GE(z, -1e-9);
                ++onArc;
            }
        } else if (line.rfind("l ", 0) == 0) {
            ++l;
        }
    }
    EXPECT_EQ(v, 9);
    EXPECT_EQ(l, 6);
    EXPECT_EQ(onArc, 5);
}

}  // namespace SketcherScriptTest
