// The smart edge session (headless_host/scripts/smartedges.txt) over the
// plug-in module, and the servers' activation, panels and saved options.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "headless_host/tests/HostScriptRun.h"

namespace SmartEdgesScriptTest {

using headless_test::CountOf;
using headless_test::Has;
using headless_test::OutputAfter;
using headless_test::RunScript;
using headless_test::TmpDir;

TEST(SmartEdgesScript, SessionWritesEveryToolsResult) {
    const std::string dir = TmpDir() + "/smartedges_session";
    std::filesystem::remove_all(dir);
    bool ok = false;
    const std::string out = RunScript(KEMDO_MODULE, headless_test::SessionScript("smartedges", dir), &ok);
    ASSERT_TRUE(ok) << out;
    EXPECT_FALSE(Has(out, "message error")) << out;
    EXPECT_EQ(CountOf(out, "tool build error"), 0) << out;
    // Topology TR leaves the mesh as it was: the dumps around it agree.
    const std::string before = OutputAfter(out, "dump", 1);
    const std::string after = OutputAfter(out, "dump", 2);
    ASSERT_FALSE(before.empty());
    EXPECT_EQ(before, after);
    const std::string last = headless_test::LastDump(out);
    // The box: the four faces of straight edges as faces, the two ends of
    // the round as flat surfaces with their arcs, and the strip.
    EXPECT_EQ(CountOf(last, "FACE layer 1 surface \"Box\""), 4) << last;
    EXPECT_EQ(CountOf(last, "QSUR layer 1 surface \"Box\""), 2) << last;
    EXPECT_EQ(CountOf(last, "QSUR layer 1 surface \"Default\""), 1) << last;
    // "Double": the base curve and two offsets.
    EXPECT_EQ(CountOf(last, "CUR2 layer 2"), 3) << last;
    // The plate: one flat surface of six edges, the fillet among them.
    EXPECT_TRUE(Has(last, "QSUR layer 3 surface \"Plate\"")) << last;
    // The squares: one surface of two loops of four lines each.
    EXPECT_TRUE(Has(last, "tag NURB \"ABDBBBBDBBBB\"")) << last;
    // The loft: one surface of three sections of two points.
    EXPECT_TRUE(Has(last, "QSUR layer 5 surface \"Default\"")) << last;
    EXPECT_TRUE(Has(last, "tag NURB \"@BC\"")) << last;
    // "Closed U" shows from the third curve on.
    EXPECT_TRUE(Has(out, "\"Closed U\" = (off)")) << out;
    EXPECT_TRUE(Has(out, "\"Closed U\" = 0")) << out;
    EXPECT_TRUE(std::filesystem::exists(dir + "/smartedges.obj"));
}

TEST(SmartEdgesScript, ActivationTakesVersionFourOnly) {
    std::string lines = "object A\nlayer 1\n";
    const char* const servers[] = {"Offset TR",   "Offset Edge TR", "Round Corner TR", "Round Edge TR",
                                   "Topology TR", "Patch",          "Flat Patch"};
    for (const char* s : servers)
        lines += std::string("activate \"") + s + "\" version 3\nactivate \"" + s + "\"\ntool end\n";
    const std::string out = headless_test::RunFresh(KEMDO_MODULE, "smartedges", "activate", lines);
    EXPECT_EQ(CountOf(out, "activate result 1"), 7) << out;
    EXPECT_EQ(CountOf(out, "activate result 0"), 7) << out;
}

// Choices wrap (-1 the last item), shown controls follow their switches,
// negative angles are held at 0 and the ended tool's options come back.
TEST(SmartEdgesScript, PanelsHoldTheirRulesAndKeepTheirValues) {
    const std::string out = headless_test::RunFresh(KEMDO_MODULE, "smartedges", "panels",
                                                    "object P\nlayer 1\n"
                                                    "activate \"Round Corner TR\"\ntool build\n"
                                                    "panel set Mode -1\npanel show\n"
                                                    "panel set Mode Fillet\npanel set \"Show Handles\" 0\n"
                                                    "panel set \"Angle Threshold\" -5\ntool end\n"
                                                    "activate \"Round Corner TR\"\ntool build\npanel show\n"
                                                    "tool end\n"
                                                    "activate \"Offset TR\"\ntool build\n"
                                                    "panel set \"Auto Refine\" 0\npanel show\ntool end\n"
                                                    "activate \"Topology TR\"\ntool build\n"
                                                    "panel set Show -1\npanel show\ntool end\n");
    const std::string blend = OutputAfter(out, "panel show", 0);
    EXPECT_TRUE(Has(blend, "\"Mode\" = 2 \"Blend\"")) << blend;
    EXPECT_TRUE(Has(blend, "\"Blend Scale\" = 70 %")) << blend;
    const std::string kept = OutputAfter(out, "panel show", 1);
    for (const char* want : {"\"Mode\" = 0 \"Fillet\"", "\"Blend Scale\" = (off)", "\"Show Handles\" = 0",
                             "\"Show Dimension\" = (off)", "\"Angle Threshold\" = 0 deg"})
        EXPECT_TRUE(Has(kept, want)) << want << "\n" << kept;
    EXPECT_TRUE(Has(OutputAfter(out, "panel show", 2), "\"Refine Type\" = (off)")) << out;
    EXPECT_TRUE(Has(OutputAfter(out, "panel show", 3), "\"Show\" = 5 \"Connected Curve Ends\"")) << out;
}

// In a 400 x 300 front view the one viewport button is drawn centred on
// pixel 200, 347.
const char* const kFrontView = "object P\nlayer 1\nviewport f front window 400 300\n";
const char* const kPressButton = "tool down at 200 347 in f\ntool up\ntool draw in f\n";

// The axis button of Offset TR and Flat Patch stores the view it is pressed
// in as the ground viewport, before any build does.
TEST(SmartEdgesScript, AxisButtonSetsTheGroundViewport) {
    for (const char* server : {"Offset TR", "Flat Patch"}) {
        SCOPED_TRACE(server);
        const std::string out = headless_test::RunFresh(
            KEMDO_MODULE, "smartedges", std::string("axis_") + (server[0] == 'O' ? "offset" : "flat"),
            std::string(kFrontView) + "activate \"" + server +
                "\"\ntool build\ntool draw in f\npanel show\n" + kPressButton + "panel show\ntool end\n");
        EXPECT_TRUE(Has(OutputAfter(out, "tool draw in f", 0), "draw textPix 200 347 \"Top\"")) << out;
        EXPECT_TRUE(Has(OutputAfter(out, "panel show", 0), "\"Ground Viewport\" = 1 \"Top\"")) << out;
        EXPECT_TRUE(Has(OutputAfter(out, "tool draw in f", 1), "draw textPix 200 347 \"Front\"")) << out;
        EXPECT_TRUE(Has(OutputAfter(out, "panel show", 1), "\"Ground Viewport\" = 2 \"Front\"")) << out;
    }
}

// Patch's direction popup shows only in manual mode and steps the tool's
// "Dir" from U to V.
TEST(SmartEdgesScript, PatchDirectionButtonFollowsTheMode) {
    const std::string out = headless_test::RunFresh(
        KEMDO_MODULE, "smartedges", "patch_dir",
        std::string(kFrontView) +
            "activate Patch\ntool build\ntool draw in f\npanel set \"UV Selection\" Manual\ntool draw in "
            "f\n" +
            kPressButton + "panel set \"UV Selection\" Automatic\ntool draw in f\ntool end\n");
    EXPECT_FALSE(Has(OutputAfter(out, "tool draw in f", 0), "draw textPix")) << out;
    EXPECT_TRUE(Has(OutputAfter(out, "tool draw in f", 1), "draw textPix 200 347 \"U\"")) << out;
    EXPECT_TRUE(Has(OutputAfter(out, "tool draw in f", 2), "draw textPix 200 347 \"V\"")) << out;
    EXPECT_FALSE(Has(OutputAfter(out, "tool draw in f", 3), "draw textPix")) << out;
}

}  // namespace SmartEdgesScriptTest
