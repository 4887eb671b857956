// The point sketchers' session (headless_host/scripts/points.txt) over the
// test module: the answers of the clicks, the points the builds write and
// the OBJ file's point records.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "headless_host/tests/HostScriptRun.h"

namespace PointToolScriptTest {

using headless_test::RunScript;
using headless_test::TmpDir;

// The session with its settings and OBJ file moved under the test folder.
std::string Session(const std::string& dir) {
    std::string text = headless_test::SessionScript("points", dir);
    EXPECT_FALSE(text.empty());
    return text;
}

TEST(PointToolScript, SessionClicksBuildsAndWritesPoints) {
    const std::string dir = TmpDir() + "/points_session";
    std::filesystem::remove_all(dir);
    bool ok = false;
    const std::string out = RunScript(KEMDO_TEST_MODULE, Session(dir), &ok);
    ASSERT_TRUE(ok) << out;
    // First and second clicks of the plain tool, first and later of the
    // point-CS tool.
    for (const char* want :
         {"message info: \"point tool down\" \"6\"\n1\n> tool up\ntool up\n"
          "> tool down 3 0 -1 axis 1\ntool down result message info: \"point tool down\" \"7\"",
          "\"point cs down\" \"6\"", "\"point cs down\" \"7\""})
        EXPECT_NE(out.find(want), std::string::npos) << want << "\n" << out;
    // The axis handle always a unit from the point, also after the 3-unit drag.
    size_t axis = 0;
    for (size_t at = out.find("\"point cs axis\" \"1.000000\""); at != std::string::npos;
         at = out.find("\"point cs axis\"", at + 1))
        ++axis;
    EXPECT_EQ(axis, 2u) << out;
    // The points where they were clicked: the dragged one in the top view's
    // plane, the front and perspective ones, the system's point and axis.
    for (const char* p :
         {"point 0: layer 1 (5 0 4)", "point 1: layer 1 (2 3 0)", "point 2: layer 1 (1 1 1)",
          "point 3: layer 1 (0 0 0)", "point 4: layer 1 (0 0 1)", "dump: 5 points, 5 polygons"})
        EXPECT_NE(out.find(p), std::string::npos) << p << "\n" << out;
    EXPECT_NE(out.find("obj: 5 vertices, 5 faces, 0 lines, 5 corners"), std::string::npos) << out;

    // The file: five vertices and a point record for each, nothing else.
    std::istringstream obj(headless_test::ReadTextFile(dir + "/points.obj"));
    int v = 0, p = 0, other = 0;
    for (std::string line; std::getline(obj, line);) {
        if (line.rfind("v ", 0) == 0)
            ++v;
        else if (line.rfind("p ", 0) == 0)
            ++p;
        else if (!line.empty() && line[0] != '#')
            ++other;
    }
    EXPECT_EQ(v, 5);
    EXPECT_EQ(p, 5);
    EXPECT_EQ(other, 0);
}

}  // namespace PointToolScriptTest
