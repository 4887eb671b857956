// The Snap Panel of the plug-in module driven by scripts: a classic panel
// that stays open while the script sets its controls as a user would, with
// the ruler, angle, clear and background rules, closing by the user and by
// the command, and a settings folder that cannot be written.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "headless_host/tests/HostScriptRun.h"

namespace SnapPanelScriptTest {

using headless_test::RunScript;
using headless_test::TmpDir;

std::string Tmp(std::string name) {
    for (char& c : name)
        c = c == ' ' ? '_' : c;
    const std::string dir = TmpDir() + "/snap_panel_" + name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// The line of one control in the last "panel show" before marker.
std::string Control(const std::string& out, const std::string& name, size_t before = std::string::npos) {
    const std::string key = "  \"" + name + "\" ";
    const size_t at = out.rfind(key, before);
    if (at == std::string::npos)
        return "";
    return out.substr(at + 2, out.find('\n', at) - at - 2);
}

std::string RunPanel(const std::string& name, const std::string& lines, bool* ok = nullptr) {
    const std::string dir = Tmp(name);
    return RunScript(KEMDO_MODULE, "settings " + dir + "/s\nactivate SNAP\n" + lines, ok);
}

struct PanelCase {
    const char* name;
    const char* lines;
    const char* control;
    const char* want;
};

TEST(SnapPanelScript, ControlRules) {
    const PanelCase cases[] = {
        // Near and projection off with snapping on clear the ruler.
        {"ruler cleared", "panel set \"RULER SNAP\" 1\npanel set NEAR 0\npanel set NEAR 1\npanel show\n",
         "RULER SNAP", "\"RULER SNAP\" BoolButtonControl at 4 189 value 0"},
        {"ruler mode ghosted", "panel set NEAR 0\npanel show\n", "Mode",
         "\"Mode\" ChoiceControl at 4 210 value \"absolute\" ghosted"},
        {"ruler relative", "panel set \"RULER SNAP\" 1\npanel set Mode relative\npanel show\n", "Value",
         "\"Value\" FloatControl at 4 231 value 0.1 ghosted"},
        // "45" stores a quarter turn; a typed angle resets the choice.
        {"angle choice", "panel set angle 10\npanel set #29 45\npanel show\n", "angle",
         "\"angle\" AngleControl at 4 420 value 45"},
        {"typed angle", "panel set #29 45\npanel set angle 30\npanel show\n", "#29",
         "\"#29\" ChoiceControl at 4 399 value \"na\""},
        // "clear all" keeps snapping, the background and the ray kinds.
        {"clear keeps snap",
         "panel set \"PROJECTION SNAP\" 1\npanel set PERP:2 1\npanel press \"clear all\"\n"
         "panel show\n",
         "SNAP", "\"SNAP\" BoolButtonControl at 4 63 value 1"},
        {"clear keeps bg", "panel press \"clear all\"\npanel show\n", "BG LAYERS",
         "\"BG LAYERS\" BoolButtonControl at 82 63 value 1"},
        {"clear keeps ray kinds",
         "panel set \"PROJECTION SNAP\" 1\npanel set PERP:2 1\npanel press \"clear all\"\n"
         "panel show\n",
         "PERP:2", "\"PERP:2\" BoolButtonControl at 4 336 value 1 ghosted"},
        {"clear clears modes", "panel set INT 1\npanel press \"clear all\"\npanel show\n", "INT",
         "\"INT\" BoolButtonControl at 4 147 value 0"},
        // Snapping off shows every switch off; on again shows them back.
        {"snap off", "panel set SNAP 0\npanel show\n", "END",
         "\"END\" BoolButtonControl at 55 105 value 0 ghosted"},
        {"snap on again", "panel set SNAP 0\npanel set SNAP 1\npanel show\n", "END",
         "\"END\" BoolButtonControl at 55 105 value 1"},
        // The corner is for the automatic UCS only; the grid value for mode 2.
        {"corner ghosted", "panel set UCS fixed\npanel show\n", "#2",
         "\"#2\" PopupControl at 75 21 value \"Left Down\" ghosted"},
        {"grid value", "panel set GRID UCS\npanel set Value:2 0.25\npanel show\n", "Value:2",
         "\"Value:2\" FloatControl at 4 483 value 0.25"},
    };
    for (const PanelCase& c : cases) {
        bool ok = false;
        const std::string out = RunPanel(c.name, c.lines, &ok);
        EXPECT_TRUE(ok) << c.name << "\n" << out;
        EXPECT_EQ(Control(out, c.control), c.want) << c.name << "\n" << out;
    }
}

TEST(SnapPanelScript, BackgroundAlwaysAsksForARestart) {
    const std::string out = RunPanel("bg", "panel set \"BG LAYERS\" 0\npanel set \"BG LAYERS\" 1\n");
    const std::string msg = "message info: \"Tool must be restarted for taking the effect!\" (null)\n";
    EXPECT_NE(out.find("panel set \"BG LAYERS\" 0\n" + msg), std::string::npos) << out;
    EXPECT_NE(out.find("panel set \"BG LAYERS\" 1\n" + msg), std::string::npos) << out;
}

// The user closes it; the command opens it again, and a second run closes
// it. Ghosted controls and unknown values are script errors.
TEST(SnapPanelScript, ClosingAndErrors) {
    bool ok = false;
    std::string out = RunPanel("close", "panel close\nactivate SNAP\nactivate SNAP\npanel close\n", &ok);
    EXPECT_FALSE(ok);
    EXPECT_NE(out.find("classic panel closed by the user\n"), std::string::npos) << out;
    EXPECT_NE(out.find("classic panel destroy\n"), std::string::npos) << out;
    EXPECT_NE(out.find("error: panel: no classic panel is open"), std::string::npos) << out;
    const char* bad[][2] = {
        {"panel set Max 5", "control Max is ghosted"},
        {"panel set NEAR 2", "control NEAR takes 0 or 1"},
        {"panel set GRID none", "control GRID has no item none"},
        {"panel set division 0", "control division is ghosted"},
        {"panel set Nothing 1", "the panel has no control Nothing"},
        {"panel press NEARS", "the panel has no control NEARS"},
    };
    for (const auto& b : bad) {
        out = RunPanel("bad", std::string(b[0]) + "\n", &ok);
        EXPECT_FALSE(ok) << b[0];
        EXPECT_NE(out.find(b[1]), std::string::npos) << b[0] << "\n" << out;
    }
}

TEST(SnapPanelScript, UnwritableSettingsAreReported) {
    const std::string dir = Tmp("blocked");
    std::filesystem::create_directories(dir + "/s");
    std::ofstream(dir + "/s/Library") << "x";
    const std::string out =
        RunScript(KEMDO_MODULE, "settings " + dir + "/s\nactivate SNAP\npanel set NEAR 0\n", nullptr);
    EXPECT_NE(out.find("panel set NEAR 0\nmessage error: \"Cannot write to cfg file!\" (null)\n"),
              std::string::npos)
        << out;
}

}  // namespace SnapPanelScriptTest
