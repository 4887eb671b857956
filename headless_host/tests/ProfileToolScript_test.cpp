// The profile sketcher's session (headless_host/scripts/profile.txt) over
// the test module: the picked curve, the two rails with the panel's radius
// at the first one's start, and their handle points at the picked lines'
// ends.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "headless_host/tests/HostScriptRun.h"

namespace ProfileToolScriptTest {

using headless_test::RunScript;
using headless_test::TmpDir;

TEST(ProfileToolScript, RailsOfPickedLines) {
    const std::string dir = TmpDir() + "/profile_session";
    std::filesystem::remove_all(dir);
    const std::string text = headless_test::SessionScript("profile", dir);
    ASSERT_FALSE(text.empty());
    bool ok = false;
    const std::string out = RunScript(KEMDO_TEST_MODULE, text, &ok);
    ASSERT_TRUE(ok) << out;
    for (const char* want :
         {"\"profile curves\" \"0\"", "\"profile rail\" \"2 points, radii 0.25 0\"",
          "\"profile rail\" \"2 points, radii 0 0\"", "point 3: layer 1 (0 0 0)", "point 4: layer 1 (2 0 0)",
          "point 6: layer 1 (2 2 0)", "dump: 7 points, 3 polygons"})
        EXPECT_NE(out.find(want), std::string::npos) << want << "\n" << out;
}

}  // namespace ProfileToolScriptTest
