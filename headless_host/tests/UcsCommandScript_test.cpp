// The UCS commands of the plug-in module driven by scripts: the mode each
// sets as an open Snap Panel shows it, the points "UCS 3pnt" takes, and its
// refusals.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "headless_host/tests/HostScriptRun.h"

namespace UcsCommandScriptTest {

using headless_test::RunScript;
using headless_test::TmpDir;

std::string RunUcs(const std::string& name, const std::string& lines) {
    const std::string dir = TmpDir() + "/ucs_command_" + name;
    std::filesystem::remove_all(dir);
    bool ok = false;
    const std::string out = RunScript(KEMDO_MODULE, "settings " + dir + "/s\n" + lines, &ok);
    EXPECT_TRUE(ok) << out;
    return out;
}

// The UCS mode the last "panel show" printed.
std::string ShownMode(const std::string& out) {
    const size_t at = out.rfind("  \"UCS\" ChoiceControl at 4 0 value ");
    return at == std::string::npos ? "" : out.substr(at + 35, out.find('\n', at) - at - 35);
}

struct UcsCase {
    const char* name;
    const char* points;  // "point" lines, all selected
    const char* message;
    const char* mode;
};

TEST(UcsCommandScript, ThreePoints) {
    const UcsCase cases[] = {
        {"four", "point 0 0 0\npoint 1 0 0\npoint 0 1 0\npoint 5 5 5\n",
         "message info: \"UCS fixed created from 3 points!\"", "\"fixed\""},
        {"three", "point 0 0 0\npoint 0 0 1\npoint 1 0 0\n",
         "message info: \"UCS fixed created from 3 points!\"", "\"fixed\""},
        {"coincident", "point 0 0 0\npoint 0 0 0\npoint 1 0 0\n",
         "message error: \"3 points must be selected!\"", "\"auto\""},
        {"two", "point 0 0 0\npoint 1 0 0\n", "message error: \"3 points must be selected!\"", "\"auto\""},
        // Three points of one line give no plane: refused, the mode stays.
        {"line", "point 0 0 0\npoint 1 1 1\npoint 2 2 2\n",
         "message error: \"3 points must not lie on one line!\"", "\"auto\""},
        // A long thin triangle is a plane: its angle at the first point is
        // below a thousandth, its smallest height a two-thousandth of its size.
        {"thin", "point 0 0 0\npoint 20 0 0\npoint 20 0 0.01\n",
         "message info: \"UCS fixed created from 3 points!\"", "\"fixed\""},
        {"thinner", "point 0 0 0\npoint 20 0 0\npoint 20 0 0.00001\n",
         "message error: \"3 points must not lie on one line!\"", "\"auto\""},
    };
    for (const UcsCase& c : cases) {
        const std::string out =
            RunUcs(c.name, std::string("layer 1\n") + c.points +
                               "select point all\nactivate SNAP\nactivate UCS3pnt\npanel show\n");
        EXPECT_NE(out.find(c.message), std::string::npos) << c.name << "\n" << out;
        EXPECT_EQ(ShownMode(out), c.mode) << c.name << "\n" << out;
    }
}

// "UCS auto" and "UCS off" rebuild an open panel; a closed one only
// flashes and stays closed.
TEST(UcsCommandScript, AutoAndOff) {
    std::string out =
        RunUcs("off", "activate SNAP\nactivate UCSoff\npanel show\nactivate UCSauto\npanel show\n");
    EXPECT_NE(out.find("message info: \"UCS off\""), std::string::npos) << out;
    EXPECT_NE(out.find("value \"off\""), std::string::npos) << out;
    EXPECT_EQ(ShownMode(out), "\"auto\"") << out;
    out = RunUcs("closed", "activate UCSoff\n");
    EXPECT_NE(out.find("message info: \"UCS off\""), std::string::npos) << out;
    EXPECT_NE(
        out.find("classic panel create \"Snap Panel\"\nclassic panel open 192\nclassic panel destroy\n"),
        std::string::npos)
        << out;
}

}  // namespace UcsCommandScriptTest
