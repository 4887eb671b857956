// Handles driven from scripts over the test module's handle tool: the depth
// handle dragged in a side view onto the work-plane grid, the origin handle
// moving the plane in grid steps, a distance value dragged with Shift held
// at the mouse-down and moved without it, the pivot dragged in perspective,
// and the host's handle queries.

#include <gtest/gtest.h>

#include <string>

#include "headless_host/tests/HostScriptRun.h"

namespace HndToolScriptTest {

using headless_test::DrawAfter;
using headless_test::Has;
using headless_test::RunScript;
using headless_test::TmpDir;

namespace {

// A tool loads the options when they are not loaded yet and saves them when
// it ends; in a fresh settings folder the first load finds no file. So the
// grid command runs after a load from the saved file, and the tool starts
// again.
std::string Start(const char* folder, const char* grid) {
    const std::string g = std::string("activate ") + grid + "\n";
    return "settings " + TmpDir() + "/" + folder + "\nactivate TestHndTool\n" + g + "activate TestHndTool\n" +
           g +
           "activate TestHndTool\n"
           "tool down 0 0 0 axis 1\n";
}

}  // namespace

// 0.37 above the pivot in the front view gives 0.4 on the 0.1 grid; the
// current handle is the depth handle (number 1, reported as 2).
TEST(HndToolScript, DepthDragOnTheGrid) {
    const std::string script = Start("hnd_depth", "TestGrid01") +
                               "tool count\n"
                               "tool down 0 0 0 axis 2\n"
                               "tool handle 0\n"
                               "tool drag 0 0.37 0\n"
                               "tool draw\n"
                               "tool up\n";
    bool ok = false;
    const std::string out = RunScript(KEMDO_TEST_MODULE, script, &ok);
    ASSERT_TRUE(ok) << out;
    EXPECT_TRUE(Has(out, "tool count 1\n")) << out;
    EXPECT_TRUE(Has(out, "tool handle 2 0 0 0\n")) << out;
    const std::string d = DrawAfter(out, 0);
    EXPECT_TRUE(Has(d, "draw circle 0 0.400000006 0 radius 0.4 mode 101\n")) << d;
    EXPECT_TRUE(Has(d, "\"400.00[mm]\"")) << d;
}

// Under a 0.5 grid: a depth of 1, then an origin drag of 0.2 does nothing
// and one of 0.3 moves the plane and the handles by 0.5 while the depth
// drops to 0.5 (its top stays at 1).
TEST(HndToolScript, OriginDragMovesThePlane) {
    const std::string script = Start("hnd_origin", "TestGrid05") +
                               "tool down 0 0 0 axis 2\n"
                               "tool drag 0 0.9 0\n"
                               "tool up\n"
                               "tool down 0 0 0 axis 2\n"
                               "tool drag 0 0.2 0\n"
                               "tool draw\n"
                               "tool drag 0 0.3 0\n"
                               "tool draw\n"
                               "tool up\n";
    bool ok = false;
    const std::string out = RunScript(KEMDO_TEST_MODULE, script, &ok);
    ASSERT_TRUE(ok) << out;
    const std::string before = DrawAfter(out, 0), after = DrawAfter(out, 1);
    EXPECT_TRUE(Has(before, "draw circle 3 0 0 radius 0.2 mode 101\n")) << before;
    EXPECT_TRUE(Has(before, "\"1.00[m]\" justify 1\ndraw moveTo -3")) << before;
    EXPECT_TRUE(Has(after, "draw circle 3 0.5 0 radius 0.2 mode 101\n")) << after;
    EXPECT_TRUE(Has(after, "draw circle -3 0.5 0 radius 0.2 mode 101\n")) << after;
    EXPECT_TRUE(Has(after, "draw moveTo 0 1 0 style 0\ndraw lineTo 0 1 0 coord 0\n")) << after;
    EXPECT_TRUE(Has(after, "\"500.00[mm]\"")) << after;
}

// Shift held at the mouse-down drags the distance value (1 step of the view
// to the right: 1 more); without it the handle moves.
TEST(HndToolScript, ValueDragWithShiftAndMoveWithout) {
    const std::string script = Start("hnd_value", "TestGrid05") +
                               "key down 0\n"
                               "tool down -3 0 0 axis 2\n"
                               "key up 0\n"
                               "tool drag -4 0 0\n"
                               "tool draw\n"
                               "tool up\n"
                               "tool down -3 0 0 axis 2\n"
                               "tool drag -5 0 0\n"
                               "tool draw\n"
                               "tool up\n"
                               "tool down 0 0 0 persp 0 1 0 view 0 -1 0\n"
                               "tool handle 0\n"
                               "tool drag 1 0 1\n"
                               "tool draw\n";
    bool ok = false;
    const std::string out = RunScript(KEMDO_TEST_MODULE, script, &ok);
    ASSERT_TRUE(ok) << out;
    const std::string value = DrawAfter(out, 0), moved = DrawAfter(out, 1), pivot = DrawAfter(out, 2);
    EXPECT_TRUE(Has(value, "draw circle -3 0 0 radius 0.4 mode 101\n")) << value;
    EXPECT_TRUE(Has(value, "\"2.00[m]\"")) << value;
    EXPECT_TRUE(Has(moved, "draw circle -5 0 0 radius 0.4 mode 101\n")) << moved;
    EXPECT_TRUE(Has(moved, "\"2.00[m]\"")) << moved;
    // The pivot (number 2) carries the other handles along.
    EXPECT_TRUE(Has(out, "tool handle 3 0 0 0\n")) << out;
    EXPECT_TRUE(Has(pivot, "draw circle 4 0 1 radius 0.2 mode 101\n")) << pivot;
    EXPECT_TRUE(Has(pivot, "draw circle -4 0 1 radius 0.2 mode 101\n")) << pivot;
}

}  // namespace HndToolScriptTest
