// The drawing tools' panels driven by scripts: each tool shows its panel
// after its clicks, typed values read back as stored (wrapped, clamped),
// the chain buttons delete a point, and the session script runs.

#include <gtest/gtest.h>

#include <string>

#include "headless_host/tests/HostScriptRun.h"

namespace DrawPanelsScriptTest {

using headless_test::RunScript;
using headless_test::SessionScript;
using headless_test::TmpDir;

// Runs the lines over the plug-in module and returns the whole output. The name becomes part of
// the settings path, so two runs given different names don't share stored settings. A wrong result
// is reported with EXPECT, which doesn't stop the test, so the callers' checks still run on the
// output. Pass wantOk as false for a script that must end in an error.
std::string RunPanels(const std::string& name, const std::string& lines, bool wantOk = true) {
    bool ok = false;
    const std::string out =
        RunScript(KEMDO_MODULE, "settings " + TmpDir() + "/draw_panels_" + name + "/s\n" + lines, &ok);
    EXPECT_EQ(ok, wantOk) << out;
    return out;
}

// A plain substring search: "\"Distance\" = 2" would also be found in "\"Distance\" = 25". An
// expected text pins a whole value when it goes on past it, as with a unit, a quoted choice name
// or a line end.
bool Has(const std::string& out, const std::string& text) {
    return out.find(text) != std::string::npos;
}

// The text of the last "panel show" of out.
std::string LastShow(const std::string& out) {
    // The search is for the echoed command, and the text returned runs to the end of the output,
    // so it also holds what later commands print. Without a "panel show" the result is empty and
    // the Has checks on it fail.
    const size_t at = out.rfind("> panel show");
    return at == std::string::npos ? std::string() : out.substr(at);
}

// A 4 by 4 square in the plane y = 0. It is the first polygon of the object, which is why the
// tests select it as "poly 0". Wrap it in std::string before adding literals, since two char
// pointers cannot be joined with +.
const char* kFloor =
    "layer 1\npoint 0 0 0\npoint 4 0 0\npoint 4 0 4\npoint 0 0 4\npolygon FACE Default 0 1 2 3\n";

// Each tool's panel lists its controls in order at activation.
TEST(DrawPanelsScript, EachToolShowsItsPanel) {
    // The controls text is one unbroken line from "tool panel:" to its line end, so a control that
    // is missing, moved, renamed or added at the end fails the case.
    struct Case {
        const char* server;
        const char* controls;
    } cases[] = {
        {"LineTool",
         "tool panel: \"Sketch Color\" \"Boolean Geometry\" \"Boolean Mode\" \"Polygon\" \"Mode\" \"Smooth "
         "Ends\" "
         "\"max freeze error\" \"max curve degree\" \"Locked\" \"Auto Lock\" \"Close\" \"Delete\" \"Point "
         "Index\" "
         "\"Position\" \"Weight\" \"Distance\" \"Angle\" \"Show Point Index\" \"Show Distance\" \"Show "
         "Angle\" "
         "\"Show Weight\"\n"},
        {"RectangleTool",
         "tool panel: \"Sketch Color\" \"Boolean Geometry\" \"Boolean Mode\" \"Polygon\" \"Primitive\" \"max "
         "freeze error\" \"dThumbnail\" \"Shape\" \"Library\" \"preview rows\" \"Base Mode\" \"Center\" "
         "\"Size "
         "Preset\" \"Width\" \"Height\" \"Show Dimension\"\n"},
        {"ArcTool",
         "tool panel: \"Sketch Color\" \"Boolean Geometry\" \"Boolean Mode\" \"Polygon\" \"Mode\" \"max "
         "freeze "
         "error\" \"Center\" \"Radius\" \"Angle\" \"\" \"Depth\" \"Spiral\" \"Radius End\" \"Show "
         "Dimension\" "
         "\"Show Angle\"\n"},
        {"CircleTool",
         "tool panel: \"Sketch Color\" \"Boolean Geometry\" \"Boolean Mode\" \"Polygon\" \"Base Mode\" \"max "
         "freeze error\" \"Center\" \"Radius A\" \"Radius B\" \"show radius (diameter)\"\n"},
        {"PolygonTool",
         "tool panel: \"Sketch Color\" \"Join\" \"Align to view\" \"Delete\" \"Point\" \"Position\" \"Show "
         "Distance\" \"Show Angle\" \"show point indexes\"\n"},
        {"RectangleUVTool",
         "tool panel: \"Apply Surface\" \"Surface\" \"Mapping Mode\" \"Plane Thresh\" \"Project Angle\" "
         "\"Back "
         "Projection\" \"Rect Mode\" \"Rect UV Linked\" \"Size Preset\" \"Size U\" \"Size V\" \"Fix\" \"Show "
         "Dimension\"\n"},
    };
    for (const Case& c : cases) {
        // No point is clicked here: the panel is read straight after activation, with the floor
        // selected.
        const std::string out = RunPanels(
            c.server, std::string(kFloor) + "select poly 0\nactivate " + c.server + "\npanel show\n");
        EXPECT_TRUE(Has(out, c.controls)) << c.server << "\n" << out;
        EXPECT_TRUE(Has(out, "panel values:\n")) << c.server;
    }
}

// Typed values read back as the panels store them.
TEST(DrawPanelsScript, TypedValuesReadBack) {
    // The lines run between the activation and "panel show"; each shown text must then appear in
    // that panel. Several differ from what was typed: degree 7 reads back as 3, Height -1 as 0 and
    // Size U -2 as 0. Choices typed by name read back as number and name, so Curve gives 1
    // "Curve". For LineTool, Point Index 2 is the third click, counted from 0.
    struct Case {
        const char* server;
        const char* lines;
        std::vector<std::string> shown;
    } cases[] = {
        {"LineTool",
         "tool down 0 0 0 axis 1\ntool down 2 0 0 axis 1\ntool down 2 0 1 axis 1\n"
         "panel set Mode Curve\npanel set \"max curve degree\" 7\npanel set Distance 3\n"
         "panel set \"Sketch Color\" 3\npanel set Weight 0.5\npanel set Angle 45\n",
         {"\"Mode\" = 1 \"Curve\"", "\"max curve degree\" = 3", "\"Distance\" = 3", "\"Point Index\" = 2",
          "\"Sketch Color\" = 3 \"Dark Red\"", "\"Smooth Ends\" = (off)", "\"Weight\" = 0.5",
          "\"Angle\" = 45 deg"}},
        {"RectangleTool",
         "tool down 0 0 0 axis 1\ntool down 2 0 1 axis 1\npanel set Width 3\npanel set Height -1\n"
         "panel set Center \"1 1 0\"\npanel set \"Base Mode\" Rotate\n",
         {"\"Center\" = 1 1 0", "\"Width\" = 3", "\"Height\" = 0", "\"Base Mode\" = 2 \"Rotate\"",
          "\"Size Preset\" = -1", "\"max freeze error\" = (off)", "\"preview rows\" = (off)"}},
        {"ArcTool",
         "tool down 0 0 0 axis 1\ntool down 1 0 0 axis 1\ntool down 0 0 1 axis 1\npanel set Spiral 1\n"
         "panel set \"Radius End\" 50\npanel set Radius 2\npanel set Angle 90\npanel set \"\" 3D\n"
         "panel set Depth 0.5\npanel set Polygon 1\n",
         {"\"Radius\" = 2", "\"Angle\" = 90 deg", "\"Radius End\" = 50 %", "\"\" = 1 \"3D\"",
          "\"Depth\" = 0.5", "\"Polygon\" = 1"}},
        {"CircleTool",
         "tool down 1 0 1 axis 1\ntool down 2 0 1 axis 1\npanel set \"Radius A\" 1.5\n"
         "panel set \"show radius (diameter)\" 1\npanel set \"Base Mode\" Elliptic\n"
         "panel set \"Radius B\" 0.5\n",
         {"\"Radius A\" = 1.5", "\"Radius B\" = 0.5", "\"Base Mode\" = 3 \"Elliptic\"",
          "\"show radius (diameter)\" = 1"}},
        {"PolygonTool",
         "tool down 0 0 0 axis 1\ntool down 3 0 0 axis 1\ntool down 3 0 2 axis 1\npanel set Point 1\n"
         "panel set Position \"1 0 0\"\npanel set Join 0\n",
         {"\"Point\" = 1", "\"Position\" = 1 0 0", "\"Join\" = 0"}},
        {"RectangleUVTool",
         "tool down 1 0 1 axis 1\ntool down 2 0 2 axis 1\npanel set \"Mapping Mode\" Proj\n"
         "panel set \"Project Angle\" 30\npanel set \"Rect UV Linked\" 1\npanel set \"Size U\" -2\n",
         {"\"Mapping Mode\" = 2 \"Proj\"", "\"Project Angle\" = 30 deg", "\"Plane Thresh\" = (off)",
          "\"Rect UV Linked\" = 1", "\"Size U\" = 0"}},
    };
    for (const Case& c : cases) {
        // The "_set" ending keeps these settings apart from those of the panel listing test, which
        // uses the bare tool name.
        const std::string out = RunPanels(std::string(c.server) + "_set",
                                          std::string(kFloor) + "select poly 0\nactivate " + c.server + "\n" +
                                              c.lines + "panel show\ntool end keep\n");
        const std::string shown = LastShow(out);
        for (const std::string& s : c.shown)
            EXPECT_TRUE(Has(shown, s)) << c.server << ": " << s << "\n" << shown;
    }
}

// A control shown off takes no value; the buttons delete the chosen point,
// else the last.
TEST(DrawPanelsScript, OffControlsAndButtons) {
    // Mode is set to Line first, so the result doesn't depend on the mode the tool starts in.
    // Setting the control that is off makes the script fail, hence the false at the end.
    const std::string off = RunPanels(
        "off", std::string(kFloor) + "activate LineTool\npanel set Mode Line\npanel set Weight 2\n", false);
    EXPECT_TRUE(Has(off, "panel: \"Weight\" is off")) << off;

    // No point is chosen, so Delete takes the third click, (2 0 1).
    const std::string line =
        RunPanels("line_delete", std::string(kFloor) +
                                     "activate LineTool\ntool down 0 0 0 axis 1\ntool down 2 0 0 axis 1\n"
                                     "tool down 2 0 1 axis 1\npanel press Delete\npanel show\n");
    // The distance tells which point went: (0 0 0) to (2 0 0) is 2, while the removed last
    // segment, (2 0 0) to (2 0 1), was 1 long.
    EXPECT_TRUE(Has(LastShow(line), "\"Distance\" = 2")) << line;
    // With two points left there is a single segment, so no angle between segments to show.
    EXPECT_TRUE(Has(LastShow(line), "\"Angle\" = (off)")) << line;

    // Point 0 is chosen before Delete, so (0 0 0) goes although it isn't the last click; (3 0 0)
    // and (3 0 2) remain.
    const std::string poly =
        RunPanels("poly_delete", std::string(kFloor) +
                                     "activate PolygonTool\ntool down 0 0 0 axis 1\ntool down 3 0 0 axis 1\n"
                                     "tool down 3 0 2 axis 1\npanel set Point 0\npanel press Delete\n"
                                     "tool draw\ntool build\n");
    // Two points remain: the first went.
    EXPECT_TRUE(Has(poly, "panel press \"Delete\"")) << poly;
    // The search starts at the last "tool draw", so earlier output cannot match. That echo must be
    // present, because substr throws when given npos.
    EXPECT_FALSE(Has(poly.substr(poly.rfind("> tool draw")), "draw circle 0 0 0 radius 0.2")) << poly;
    // A remaining point must be drawn, which shows that the circle missing above isn't just the
    // result of an empty drawing.
    EXPECT_TRUE(Has(poly.substr(poly.rfind("> tool draw")), "draw circle 3 0 2 radius")) << poly;
}

TEST(DrawPanelsScript, SessionRuns) {
    const std::string out =
        RunPanels("session", SessionScript("drawpanels", TmpDir() + "/draw_panels_session"));
    EXPECT_TRUE(Has(out, "dump: 4 points, 1 polygons")) << out;
    // The text spans two lines on purpose: the thumbnail's box must be the first thing printed
    // under its 40 by 20 draw command.
    EXPECT_TRUE(Has(out, "panel draw \"dThumbnail\" 40 20\n  thumb box")) << out;
}

}  // namespace DrawPanelsScriptTest
