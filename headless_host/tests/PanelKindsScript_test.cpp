// The tool-panel control kinds driven from scripts: numbers and
// percentages typed and read back, a thumbnail drawn and clicked through
// its callbacks, a popup's callback items listed and chosen by name, and
// buttons that read the data attached to them.

#include <gtest/gtest.h>

#include <string>

#include "headless_host/tests/HostScriptRun.h"

namespace PanelKindsScriptTest {

using headless_test::RunScript;
using headless_test::TmpDir;

std::string RunKinds(const std::string& name, const std::string& lines, bool wantOk = true) {
    bool ok = false;
    const std::string out = RunScript(
        KEMDO_TEST_MODULE,
        "settings " + TmpDir() + "/panel_kinds_" + name + "/s\nactivate TestPanelKinds\n" + lines, &ok);
    EXPECT_EQ(ok, wantOk) << out;
    return out;
}

bool Has(const std::string& out, const std::string& text) {
    return out.find(text) != std::string::npos;
}

TEST(PanelKindsScript, ValuesOfEveryKindShow) {
    const std::string out = RunKinds("show", "panel show\n");
    EXPECT_TRUE(
        Has(out, "tool panel: \"Weight\" \"Share\" \"Thumb\" \"Side\" \"Count\" \"Loose\" \"Tint\"\n"))
        << out;
    // Dividers follow "Share" and the button "Count".
    EXPECT_TRUE(
        Has(out,
            "panel values:\n  \"Weight\" = 1.5\n  \"Share\" = 25 %\n  ----\n  \"Thumb\" = (thumbnail)\n"
            "  \"Side\" = 0 \"North\"\n  ----\n  \"Tint\" = 0.7 0.7 0.7\n"))
        << out;
}

TEST(PanelKindsScript, TypedValuesReachTheTool) {
    struct Case {
        const char* lines;
        const char* want;
    } cases[] = {
        {"panel set Weight -0.125\n", "\"Weight\" = -0.125\n"},
        {"panel set Weight 3e2\n", "\"Weight\" = 300\n"},
        // Percentages are typed in percent and reach the tool as fractions,
        // which it clamps to 0..1.
        {"panel set Share 40\n", "\"Share\" = 40 %\n"},
        {"panel set Share 250\n", "\"Share\" = 100 %\n"},
        // A popup takes an index or one of its items by name.
        {"panel set Side 2\n", "\"Side\" = 2 \"South\"\n"},
        {"panel set Side East\n", "\"Side\" = 1 \"East\"\n"},
        {"panel set Side 4\n", "\"Side\" = 1 \"East\"\n"},
        // A colour takes red, green and blue, apart or quoted as one.
        {"panel set Tint 1 0.5 0\n", "\"Tint\" = 1 0.5 0\n"},
        {"panel set Tint \"0 0 1\"\n", "\"Tint\" = 0 0 1\n"},
    };
    for (const Case& c : cases) {
        const std::string out = RunKinds("set", std::string(c.lines) + "panel show\n");
        EXPECT_TRUE(Has(out, "refresh 2\n")) << c.lines << out;
        EXPECT_TRUE(Has(out, c.want)) << c.lines << out;
    }
}

TEST(PanelKindsScript, BadValuesAreRefused) {
    struct Case {
        const char* lines;
        const char* error;
    } cases[] = {
        {"panel set Weight nan\n", "not a number \"nan\""},
        {"panel set Weight inf\n", "not a number \"inf\""},
        {"panel set Share 1e400\n", "not a number \"1e400\""},
        {"panel set Side West\n", "no item \"West\" in \"Side\""},
        {"panel set Thumb 1\n", "cannot set \"Thumb\""},
        {"panel items Weight\n", "\"Weight\" has no items"},
        {"panel click Side 1 1\n", "\"Side\" is not a thumbnail"},
        {"panel click Thumb 200 10\n", "click needs a pixel of the 200 by 150 canvas"},
        {"panel click Thumb -1 10\n", "click needs a pixel"},
        {"panel draw Thumb 0 10\n", "draw takes a canvas of 1 to 100000 pixels"},
        {"panel set Tint \"1 0.5\"\n", "\"Tint\" takes three numbers"},
        {"panel set Tint 1 0.5 2\n", "\"Tint\" takes red, green and blue from 0 to 1"},
        {"panel set Tint 1 -0.5 0\n", "\"Tint\" takes red, green and blue from 0 to 1"},
    };
    for (const Case& c : cases) {
        const std::string out = RunKinds("bad", std::string(c.lines) + "panel show\n", false);
        EXPECT_TRUE(Has(out, c.error)) << c.lines << out;
        EXPECT_FALSE(Has(out, "panel values:")) << c.lines << out;
    }
    // A refused value leaves the tool's value as it was.
    const std::string out = RunKinds("kept", "panel set Weight 2\npanel set Weight nan\n", false);
    EXPECT_TRUE(Has(out, "panel set \"Weight\" refresh 2\n")) << out;
}

TEST(PanelKindsScript, PopupItemsComeFromTheCallbacks) {
    const std::string out = RunKinds("items", "panel items Side\n");
    EXPECT_TRUE(Has(out, "panel items \"Side\" 3: \"North\" \"East\" \"South\"\n")) << out;
}

TEST(PanelKindsScript, ThumbnailDrawsAndTakesClicks) {
    const std::string out =
        RunKinds("thumb", "panel draw Thumb\npanel draw Thumb 90 30\npanel click Thumb 80 5\npanel show\n");
    EXPECT_TRUE(Has(out,
                    "panel draw \"Thumb\" 200 150\n  thumb box 130 130 130 0 0 200 150\n"
                    "  thumb text 0 0 0 2 2 \"thumbs\"\n"))
        << out;
    EXPECT_TRUE(Has(out, "panel draw \"Thumb\" 90 30\n  thumb box 130 130 130 0 0 90 30\n")) << out;
    // The click falls in the last third of the 90 pixels the canvas now has.
    EXPECT_TRUE(Has(out, "panel click \"Thumb\" 80 5\nmessage info: \"kinds click\" \"South\"\n")) << out;
    EXPECT_TRUE(Has(out, "\"Side\" = 2 \"South\"\n")) << out;
}

TEST(PanelKindsScript, ButtonsReadTheirAttachedData) {
    const std::string out = RunKinds("buttons", "panel press Count\npanel press Loose\npanel press Count\n");
    EXPECT_TRUE(Has(out, "panel press \"Count\"\nmessage info: \"kinds presses\" \"1\"\n")) << out;
    // The button without data does nothing.
    EXPECT_TRUE(Has(out, "panel press \"Loose\"\n> panel press Count\n")) << out;
    EXPECT_TRUE(Has(out, "panel press \"Count\"\nmessage info: \"kinds presses\" \"2\"\n")) << out;
}

}  // namespace PanelKindsScriptTest
