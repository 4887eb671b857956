// The test module's snap tool: a handle dragged through the legacy snap
// engine in the top, front and perspective views; the handle is the snapped
// position, the drawing the winning mode's label.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "headless_host/tests/HostScriptRun.h"

namespace SnapToolScriptTest {

using headless_test::RunScript;
using headless_test::TmpDir;

struct DragCase {
    const char* name;
    const char* panel;  // panel lines before the tool
    const char* down;   // the tool line
    const char* handle;
    const char* label;
};

// A standing face at y = 0, a curve of two lines at y = 3 (z 5 to 7).
const char kScene[] =
    "layer 1\n"
    "point 0 0 0\npoint 4 0 0\npoint 4 0 3\npoint 0 0 3\n"
    "polygon FACE Floor 0 1 2 3\n"
    "point 0 3 5\npoint 2 3 5\npoint 4 3 7\n"
    "polygon CUR2 \"Nurbs Curve\" 4 5 5 6\n"
    "tag 1 NURB BBB\ntag 1 NKNT \"A  !!A  !!\"\ntag 1 NWGT !!!!\n";

TEST(SnapToolScript, DragsSnapInEveryView) {
    const DragCase cases[] = {
        {"top corner", "", "tool down 3.98 0 0.02 axis 1", "tool handle 1 4 0 0", "\"end\""},
        {"top edge", "", "tool down 1.3 0 2.98 axis 1", "tool handle 1 1.3 0 3", "\"near\""},
        // At the joint the lines meet but do not cross: an end, at the curve's depth.
        {"front joint", "panel set INT 1\n", "tool down 2.01 3.02 0 axis 2", "tool handle 1 2 3 5",
         "\"end\""},
        {"front nothing", "", "tool down 9 9 0 axis 2", "tool handle 1 9 9 0", ""},
        // A perspective view from above (the eye up +y, the screen's right
        // +x and up -z), looking down on the face at y = 0.
        {"persp corner", "", "tool down 0.01 0.01 3 persp 0 1 0 pixel 0.01 0 0 0 0 0.01 view 0 -1 0",
         "tool handle 1 0 0 3", "\"end\""},
        // The automatic UCS of an oblique 3D view lies on the floor triangle
        // under the cursor (not on the standing face's plane), so the handle
        // lands on its grid.
        {"persp auto ucs",
         "point 0 2 0\npoint 4 2 0\npolygon FACE Floor 1 8 7\nactivate UCSauto\npanel set GRID UCS\n"
         "panel set Value:2 0.5\nviewport oblique persp 3 6 8 center 3.1 1.4 0 window 400 300\n",
         "tool down at 200 150 in oblique", "tool handle 1 3 1.5 0", ""},
    };
    for (const DragCase& c : cases) {
        std::string dir = TmpDir() + "/snap_tool_" + c.name;
        for (char& ch : dir)
            ch = ch == ' ' ? '_' : ch;
        std::filesystem::remove_all(dir);
        bool ok = false;
        const std::string out =
            RunScript(KEMDO_TEST_MODULE,
                      "settings " + dir + "\n" + kScene + "activate SNAP\n" + c.panel +
                          "activate TestSnapTool\ntool build\n" + c.down + "\ntool handle 0\ntool draw\n",
                      &ok);
        EXPECT_TRUE(ok) << c.name << "\n" << out;
        EXPECT_NE(out.find(c.handle), std::string::npos) << c.name << "\n" << out;
        if (*c.label) {
            EXPECT_NE(out.find(std::string(" ") + c.label + " justify"), std::string::npos) << c.name << "\n"
                                                                                            << out;
        }
    }
}

}  // namespace SnapToolScriptTest
