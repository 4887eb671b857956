// The test module's object pick tool: the volume face under the cursor
// picked through the legacy snap engine, an edge in axis views and a face
// hit in a perspective window, told as a message.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "headless_host/tests/HostScriptRun.h"

namespace PickObjScriptTest {

using headless_test::RunScript;
using headless_test::TmpDir;

// A standing face at y = 0 and a floor triangle sharing its corner (4, 0, 0)
// make volume 0; a square apart at x 6..8, z = 0, volume 1.
const char kScene[] =
    "layer 1\n"
    "point 0 0 0\npoint 4 0 0\npoint 4 0 3\npoint 0 0 3\n"
    "polygon FACE Floor 0 1 2 3\n"
    "point 0 2 0\npoint 4 2 0\n"
    "polygon FACE Floor 1 5 4\n"
    "point 6 0 0\npoint 8 0 0\npoint 8 2 0\npoint 6 2 0\n"
    "polygon FACE Floor 6 7 8 9\n";

TEST(PickObjScript, EdgesInAxisViewsFacesInPerspective) {
    struct Case {
        const char* name;
        const char* down;
        const char* message;
        const char* handle;  // empty: not checked
    };
    const Case cases[] = {
        {"top, the standing face's side", "tool down 3.98 0 1.5 axis 1", "\"volume 0 face 0 edge 1\"",
         "tool handle 1 4 0 1.5"},
        {"top, nothing near", "tool down 2 0 1.5 axis 1", "\"none\"", ""},
        {"persp, the floor triangle",
         "viewport above persp 3 6 8 center 3.1 1.4 0 window 400 300\ntool down at 200 150 in above",
         "\"volume 0 face 1\"", ""},
        {"persp, the square apart",
         "viewport over persp 8 4 5 center 7 1 0 window 400 300\n"
         "tool down at 200 150 in over",
         "\"volume 1 face 0\"", ""},
    };
    for (const Case& c : cases) {
        std::string dir = TmpDir() + "/pick_obj_" + c.name;
        for (char& ch : dir)
            ch = ch == ' ' || ch == ',' || ch == '\'' ? '_' : ch;
        std::filesystem::remove_all(dir);
        bool ok = false;
        const std::string out =
            RunScript(KEMDO_TEST_MODULE,
                      "settings " + dir + "\n" + kScene + "activate TestPickObjTool\ntool build\n" + c.down +
                          "\ntool handle 0\ntool end keep\n",
                      &ok);
        EXPECT_TRUE(ok) << c.name << "\n" << out;
        EXPECT_NE(out.find(std::string("message info: \"object pick\" ") + c.message), std::string::npos)
            << c.name << "\n"
            << out;
        if (*c.handle) {
            EXPECT_NE(out.find(c.handle), std::string::npos) << c.name << "\n" << out;
        }
    }
}

}  // namespace PickObjScriptTest
