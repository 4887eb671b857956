// The options command of the plug-in module run by the headless host on
// scripts: the recorded form values and messages, and the option files the
// command writes.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "headless_host/HeadlessHost.h"

namespace OptionsCommandTest {

namespace {

// Gives a test its own empty directory. What an earlier run left there is removed first, so checks
// that a file is absent or unchanged start from a known state. An unset or empty STAVORA_TEST_TMP
// falls back to /tmp; the null test has to come before the dereference. Tests must use different
// names, or one would delete the other's files.
std::string Tmp(const char* name) {
    const char* t = std::getenv("STAVORA_TEST_TMP");
    const std::string dir = std::string(t && *t ? t : "/tmp") + "/headless_options/" + name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// Runs the script over the plug-in module; the output with dir written as
// "$TMP".
std::string RunOptions(const std::string& dir, const std::string& script) {
    // The stream is declared outside the inner block so that it outlives the host, which keeps
    // writing to it. The block ends the host before the text is read, so output from its
    // destructor is included.
    std::ostringstream out;
    {
        HeadlessHost host(out);
        // When the module does not load, the script is skipped and the caller gets just the load
        // output, which then shows up in the failed comparison.
        if (host.Load(KEMDO_MODULE))
            host.RunScript(script);
    }
    std::string s = out.str();
    // The search restarts from the beginning after each replacement. It ends because "$TMP" cannot
    // contain dir, whose path has "/headless_options/" in it. An empty dir would match at 0
    // forever.
    for (size_t at; (at = s.find(dir)) != std::string::npos;)
        s.replace(at, dir.size(), "$TMP");
    return s;
}

// Binary mode keeps the bytes as they are on disk, so offsets and sizes can be checked. A file
// that cannot be opened gives an empty string rather than an error, so callers must check for
// content before they compare.
std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Reads four bytes in the machine's own byte order. memcpy is used because the offset into the
// buffer need not be aligned for an int32_t. Too short a buffer gives 0, so expected values should
// be nonzero to tell the two apart.
int32_t IntAt(const std::string& bytes, size_t at) {
    int32_t v = 0;
    if (bytes.size() >= at + 4)
        std::memcpy(&v, bytes.data() + at, 4);
    return v;
}

// The order of the names is part of the check. Controls without a value, such as "about" and
// "Default Settings", are named here but have no line in Values.
const char* const kPost =
    "panel post: \"about\" \"online help\" \"\" \"Vault path\" \"preset path\" \"Dimension Unit\" "
    "\"Distance Precision [digit]\" \"Knot Precision [digit]\" \"Mouse Weight Step\" "
    "\"Mouse Angle Step\" \"Snap Threshold [pix]\" \"Nurbs Divisions\" \"Default Settings\"\n";

// The form's values with the fields that change between the cases.
std::string Values(const char* preset, int unit, int snap, int div) {
    // unit indexes this array, so it must be 0 or 1. The precisions and mouse steps further down
    // are fixed text; a test that changes them to another accepted value cannot use Values as it
    // is.
    const char* units[] = {"\"SI\"", "\"English\""};
    return std::string(
               "panel values:\n"
               "  \"\" = \"2025.2031 lw BETA\"\n"
               "  ----\n"
               "  \"Vault path\" = \"\" folder \"Choose vault directory.\"\n"
               "  \"preset path\" = \"") +
           preset +
           "\" folder \"Choose preset directory.\"\n"
           "  ----\n"
           "  \"Dimension Unit\" = " +
           std::to_string(unit) + " " + units[unit] +
           " of \"SI\" \"English\"\n"
           "  \"Distance Precision [digit]\" = 2\n"
           "  \"Knot Precision [digit]\" = 2\n"
           "  \"Mouse Weight Step\" = 2 \"0.01\" of \"1\" \"0.1\" \"0.01\" \"0.001\"\n"
           "  \"Mouse Angle Step\" = 0 \"1[deg]\" of \"1[deg]\" \"0.1[deg]\" \"0.01[deg]\"\n"
           "  \"Snap Threshold [pix]\" = " +
           std::to_string(snap) +
           "\n"
           "  \"Nurbs Divisions\" = " +
           std::to_string(div) +
           "\n"
           "  ----\n";
}

TEST(HeadlessOptions, FormClampsSavesAndReloads) {
    const std::string dir = Tmp("save");
    // Panel lines are queued until an activation opens the form, which is why they stand before
    // activate. The version 2 activation opens no form and uses none of them, so the "panel show"
    // and "panel cancel" after it serve the third activation.
    const std::string script = "settings " + dir +
                               "/s\n"
                               "systemid 0x1234567\n"
                               "product 2847\n"
                               "panel show\n"
                               "panel set \"Snap Threshold [pix]\" 0\n"
                               "panel set \"Nurbs Divisions\" 300\n"
                               "panel set \"Knot Precision [digit]\" 1\n"
                               "panel set \"Dimension Unit\" 1\n"
                               "panel set \"preset path\" " +
                               dir +
                               "/presets\n"
                               "panel show\n"
                               "panel ok\n"
                               "activate KemdoOptions\n"
                               "activate KemdoOptions version 2\n"
                               "panel show\n"
                               "panel cancel\n"
                               "activate KemdoOptions\n";
    // Shows the echoed lines first and their effects inside the activation. The out-of-range
    // entries come back at their limits: snap 0 as 1, divisions 300 as 256, and knot precision 1
    // as the 2 that Values has fixed.
    const std::string want =
        "load: ok\nstartup: 4\n"
        "> settings $TMP/s\n> systemid 0x1234567\n> product 2847\n> panel show\n"
        "> panel set \"Snap Threshold [pix]\" 0\n> panel set \"Nurbs Divisions\" 300\n"
        "> panel set \"Knot Precision [digit]\" 1\n"
        "> panel set \"Dimension Unit\" 1\n> panel set \"preset path\" $TMP/presets\n"
        "> panel show\n> panel ok\n"
        "> activate KemdoOptions\n"
        "activate MENU_Kemdo2025_KemdoOptions version 3\n" +
        std::string(kPost) + Values("", 0, 10, 16) +
        "panel set \"Snap Threshold [pix]\"\n"
        "panel set \"Nurbs Divisions\"\n"
        "panel set \"Knot Precision [digit]\"\n"
        "panel set \"Dimension Unit\"\n"
        "panel set \"preset path\"\n" +
        Values("$TMP/presets", 1, 1, 256) +
        "panel ok\n"
        "message info: \"Kemdo options saved.\" (null)\n"
        "activate result 0\n"
        "> activate KemdoOptions version 2\n"
        "activate MENU_Kemdo2025_KemdoOptions version 2\n"
        "activate result 1\n"
        "> panel show\n> panel cancel\n> activate KemdoOptions\n"
        "activate MENU_Kemdo2025_KemdoOptions version 3\n" +
        kPost + Values("$TMP/presets", 1, 1, 256) +
        "panel cancel\n"
        "activate result 0\n"
        "shutdown\n";
    // The whole output is compared, so an extra message or a changed order fails as well.
    EXPECT_EQ(RunOptions(dir, script), want);

    // The per-host number of System ID 0x1234567 on build 2847.
    const std::string cfg =
        dir + "/s/Library/Preferences/Pelvane3D/LightWave/ver2025.2/options_hw19088743.cfg";
    const std::string leg = Bytes(cfg);
    // The size is asserted first because IntAt answers 0 past the end, which would hide a missing
    // or short file. The file name carries the System ID in decimal: 0x1234567 is 19088743.
    ASSERT_EQ(leg.size(), 3000u);
    // Offset 448 holds the snap threshold and 468 the divisions, both as clamped. The next test
    // finds its snap of 22 at 448 too.
    EXPECT_EQ(IntAt(leg, 448), 1);
    EXPECT_EQ(IntAt(leg, 468), 256);
    // The tree file; its preset path came back in the second run above.
    EXPECT_FALSE(Bytes(cfg + "g").empty());
}

TEST(HeadlessOptions, DefaultSettingsThenCancelKeepsTheOptions) {
    const std::string dir = Tmp("defaults");
    // Both runs share these lines because the settings folder, System ID and product number pick
    // the option file. With other values the second run would not find what the first saved.
    const std::string head = "settings " + dir + "/s\nsystemid 7\nproduct 2847\n";
    // This run has a host of its own, so the 22 can reach the next run only through the file.
    RunOptions(dir, head + "panel set \"Snap Threshold [pix]\" 22\npanel ok\nactivate KemdoOptions\n");
    const std::string cfg = dir + "/s/Library/Preferences/Pelvane3D/LightWave/ver2025.2/options_hw7.cfg";
    const std::string saved = Bytes(cfg);
    // Stops here unless the file really holds 22. Otherwise the byte comparison at the end could
    // pass on two empty strings.
    ASSERT_EQ(IntAt(saved, 448), 22);

    // The first form loads the defaults and is cancelled. The second form, in the same host, must
    // show 22 again, so the defaults must not stay in memory either.
    const std::string out = RunOptions(dir, head +
                                                "panel press \"Default Settings\"\npanel show\npanel cancel\n"
                                                "activate KemdoOptions\n"
                                                "panel show\npanel cancel\nactivate KemdoOptions\n");
    const std::string defaults =
        "panel press \"Default Settings\"\n"
        "message info: \"Default options loaded!\" \"\"\n"
        "message info: \"Default (legacy) options loaded!\" (null)\n" +
        Values("", 0, 10, 16) + "panel cancel\n";
    EXPECT_NE(out.find(defaults), std::string::npos) << out;
    // The next run shows what was there before, and nothing was written.
    EXPECT_NE(out.find(std::string(kPost) + Values("", 0, 22, 16) + "panel cancel\n"), std::string::npos)
        << out;
    // "saved" is the last word of the message a successful save gives.
    EXPECT_EQ(out.find("saved"), std::string::npos) << out;
    // Comparing all bytes also catches a write that gave no message.
    EXPECT_EQ(Bytes(cfg), saved);
}

TEST(HeadlessOptions, RefusedValuesCancelTheFormAndEndTheRun) {
    const std::string dir = Tmp("refused");
    struct Case {
        const char* action;
        const char* error;
    };
    // Covers popup indexes on both sides of the range, numbers with trailing text, too large for
    // an int or empty, controls that take no value or no press, and names that match no label.
    // Labels must match in full: "Snap Threshold" without "[pix]" is not found.
    const Case cases[] = {
        {"panel set \"Dimension Unit\" 2", "panel: no item 2 in \"Dimension Unit\""},
        {"panel set \"Mouse Angle Step\" -1", "panel: no item -1 in \"Mouse Angle Step\""},
        {"panel set \"Nurbs Divisions\" 12x", "panel: not a number \"12x\""},
        {"panel set \"Nurbs Divisions\" 99999999999", "panel: not a number \"99999999999\""},
        {"panel set \"Nurbs Divisions\" \"\"", "panel: not a number \"\""},
        {"panel set \"Default Settings\" 1", "panel: cannot set \"Default Settings\""},
        {"panel set \"\" x", "panel: cannot set \"\""},
        {"panel press \"Nurbs Divisions\"", "panel: \"Nurbs Divisions\" is not a button"},
        {"panel set \"Snap Threshold\" 3", "panel: no control \"Snap Threshold\""},
        {"panel press 0x7777", "panel: no control \"0x7777\""},
    };
    for (const Case& c : cases) {
        // The action is the third line of the script, so the error names script:3 although it is
        // raised while the activate line runs. The "list" at the end is there to show whether the
        // script went on.
        const std::string script = "settings " + dir + "/s\npanel set \"Snap Threshold [pix]\" 30\n" +
                                   c.action + "\npanel ok\nactivate KemdoOptions\nlist\n";
        const std::string out = RunOptions(dir, script);
        // The value before it was taken; the form is cancelled, nothing saved.
        EXPECT_NE(out.find("panel set \"Snap Threshold [pix]\"\nscript:3: error: " + std::string(c.error) +
                           "\nactivate result 0\nshutdown\n"),
                  std::string::npos)
            << out;
        EXPECT_EQ(out.find("saved"), std::string::npos) << out;
        // "list" would print "servers:", so its absence shows that the script stopped at the
        // error.
        EXPECT_EQ(out.find("servers:"), std::string::npos) << out;
    }
    // One check after the loop serves all cases, since they share dir and a save in one of them
    // would have left this folder behind.
    EXPECT_FALSE(std::filesystem::exists(dir + "/s/Library"));
}

TEST(HeadlessOptions, UnwritableSettingsFolderIsReported) {
    const std::string dir = Tmp("blocked");
    // The parent folder must exist before the file can be put in it. A plain file in the way stops
    // the folders from being created whatever rights the user has, so the test also works for
    // root.
    std::filesystem::create_directories(dir + "/s");
    // A file where the settings folders would go.
    std::ofstream(dir + "/s/Library") << "x";
    // Accepting the form with nothing changed still tries to write, so no "panel set" is needed to
    // reach the error.
    const std::string out = RunOptions(dir, "settings " + dir + "/s\npanel ok\nactivate KemdoOptions\n");
    // The failed write is told by the message; the activation result stays 0, as after a
    // successful save.
    EXPECT_NE(out.find("panel ok\nmessage error: \"Cannot write to cfg file!\" (null)\nactivate result 0\n"),
              std::string::npos)
        << out;
    // The blocking file must not have been replaced by a folder.
    EXPECT_TRUE(std::filesystem::is_regular_file(dir + "/s/Library"));
}

}  // namespace

}  // namespace OptionsCommandTest
