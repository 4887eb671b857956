// The roof tools driven by scripts: the roofs session's line, rectangle,
// n-gon and extended roofs where they were drawn; the panels' stored values
// (wrapped types, held slopes, bounded edge counts with their message); the
// viewport buttons; slopes that build a flat roof or none; the extend
// roof's ground view and the versions the tools refuse.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "headless_host/tests/HostScriptRun.h"

namespace RoofsScriptTest {

using headless_test::Has;
using headless_test::LastDump;
using headless_test::RunScript;
using headless_test::SessionScript;
using headless_test::TmpDir;

// Each run starts from the default options (the tools save theirs).
std::string RunRoofs(const std::string& name, const std::string& lines) {
    // The name picks the folder, so two tests that pass the same one would wipe each other's saved
    // options. The removal has to come before the run, because the script's first line points the
    // settings into this folder.
    std::filesystem::remove_all(TmpDir() + "/roofs_" + name);
    bool ok = false;
    // The settings line goes first so that it is in force before any tool is activated, and "layer
    // 1" is why the expected dump lines name that layer.
    const std::string out =
        RunScript(KEMDO_MODULE, "settings " + TmpDir() + "/roofs_" + name + "/s\nlayer 1\n" + lines, &ok);
    // EXPECT rather than ASSERT: a fatal assertion needs a void function, and the output is still
    // wanted by the caller's own checks after a failed run.
    EXPECT_TRUE(ok) << out;
    return out;
}

TEST(RoofsScript, SessionBuildsEveryRoof) {
    // The run name "session" and the folder handed to the session text have to agree, so that the
    // folder cleared is the one the session uses.
    const std::string out = RunRoofs("session", SessionScript("roofs", TmpDir() + "/roofs_session"));
    const std::string dump = LastDump(out);
    // All the roofs share one numbering, so a roof that gains or loses a point shifts the indices
    // expected for the roofs after it.
    EXPECT_TRUE(Has(dump, "dump: 40 points, 30 polygons")) << dump;
    struct Want {
        const char* what;
        const char* line;
    };
    // The numbers follow from 45 degree slopes. The line roof reaches 1 to each side, so its
    // corner at (4, 0) mitres to (5, -1). The n-gon's sides lie 1 from the centre, which puts its
    // corners at 1 / cos 30 = 1.1547. The extended eave moves 0.5 down the slope from z 10: 0.5 *
    // sin 45 = 0.35355, giving y -0.35355 and z 9.64645. The slab is 0.1 thick across the slope,
    // so at the ridge it stands 0.1 / cos 45 = 0.14142 above height 1.
    const Want wants[] = {
        {"line roof: the ridge 1 over the chain", "point 1: layer 1 (0 1 0)"},
        {"line roof: the ridge at the corner", "point 2: layer 1 (4 1 0)"},
        {"line roof: the outer eave's mitre", "point 3: layer 1 (5 0 -1)"},
        {"line roof: seven faces, the base of six corners",
         "polygon 6: FACE layer 1 surface \"Default\" points 0 3 7 8 4 5"},
        {"rect roof: the ridge from 11", "point 10: layer 1 (11 1 1)"},
        {"rect roof: to 13", "point 11: layer 1 (13 1 1)"},
        {"n-gon roof: a corner at 1 / cos 30", "point 17: layer 1 (20 0 1.15470054)"},
        {"n-gon roof: the apex", "point 16: layer 1 (20 1 0)"},
        {"extend roof: the gables and the base stay",
         "polygon 21: FACE layer 1 surface \"Default\" points 22 25 26 27"},
        {"extend roof: the eave pushed out down the slope",
         "point 31: layer 1 (-0.5 -0.353553391 9.64644661)"},
        {"extend roof: the slab's top at the ridge", "point 36: layer 1 (-0.5 1.14142136 11)"},
    };
    for (const Want& w : wants)
        EXPECT_TRUE(Has(dump, w.line)) << w.what << "\n" << dump;
    // The file has to agree with the dump's 40 points and 30 polygons; the corners are the
    // polygons' point counts added up.
    EXPECT_TRUE(Has(out, "obj: 40 vertices, 30 faces, 0 lines, 120 corners\n")) << out;
}

TEST(RoofsScript, PanelsStoreWrappedAndHeldValues) {
    // Each value is shown before the next one replaces it, since a later "panel set" on the same
    // control would hide the earlier result.
    const std::string out = RunRoofs("panels",
                                     "activate RoofRectangleTool\n"
                                     "panel set \"Roof Type\" 5\n"
                                     "panel set \"Side Slope\" 114.59155902616465\n"
                                     "panel show\n"
                                     "panel set \"Side Slope\" -5\n"
                                     "panel show\n"
                                     "tool end keep\n"
                                     "activate RoofCircleTool\n"
                                     "panel set \"Edge Count\" 2\n"
                                     "panel show\n"
                                     "panel set \"Edge Count\" 5000\n"
                                     "panel show\n"
                                     "tool end keep\n"
                                     "activate RoofLineTool\n"
                                     "panel set Width -3\n"
                                     "panel show\n"
                                     "tool end keep\n");
    // Three roof types wrap 5 to 5 - 3 = 2. The slope typed is 2 radians in degrees, past the
    // upper bound, so it is held at 90.
    EXPECT_TRUE(Has(out, "  \"Roof Type\" = 2 \"side\"\n  \"Side Slope\" = 90 deg\n")) << out;
    // A negative slope is held at 0, unlike the negative width below, which loses its sign.
    EXPECT_TRUE(Has(out, "  \"Side Slope\" = 0 deg\n")) << out;
    // Two edges enclose no area, so 2 is raised to 3.
    EXPECT_TRUE(Has(out, "  \"Edge Count\" = 3\n")) << out;
    EXPECT_TRUE(Has(out, "message info: \"Edge Count cut back to 1024!\" (null)\n")) << out;
    EXPECT_TRUE(Has(out, "  \"Edge Count\" = 1024\n")) << out;
    EXPECT_TRUE(Has(out, "  \"Width\" = 3\n")) << out;
    // A side roof shows its custom switch; the end slopes only once it is on.
    EXPECT_TRUE(Has(out, "  \"Custom Front-Back\" = 0\n  \"Front Slope\" = (off)\n")) << out;
}

// The first build shows the buttons beside the rectangle; "hip" (at its
// label) makes the next build hipped, "add" unites it with the selection.
TEST(RoofsScript, ViewportButtonsChooseTheRoof) {
    const std::string out = RunRoofs("buttons",
                                     "activate RoofRectangleTool\n"
                                     "panel set \"Roof Type\" gabled\n"
                                     "tool down 0 0 0 axis 1\n"
                                     "tool down 4 0 2 axis 1\n"
                                     "tool build\n"
                                     "tool draw\n"
                                     "tool down 4.675 0 -0.815 axis 1\n"
                                     "tool build\n"
                                     "panel show\n"
                                     "tool end keep\n"
                                     "dump\n");
    // The script presses at 4.675, -0.815, this label's own position; if the button moves, the
    // press has to move with it. The digits are those of single precision values.
    EXPECT_TRUE(Has(out, "draw text 4.67500019 0.00999999978 -0.814999998 \"hip\" justify 1\n")) << out;
    EXPECT_TRUE(Has(out, "draw text 4.67500019 0.00999999978 -1.41499996 \"add\" justify 1\n")) << out;
    EXPECT_TRUE(Has(out, "  \"Roof Type\" = 1 \"hipped\"\n")) << out;
    const std::string dump = LastDump(out);
    // One roof's worth of points: the second build replaces the first roof instead of adding to
    // it.
    EXPECT_TRUE(Has(dump, "dump: 6 points, 5 polygons")) << dump;
    // A gabled roof has 6 points and 5 polygons too, so the ridge tells them apart. Over a 4 by 2
    // rectangle the hipped ridge starts half the width in, at x = 1, where a gabled one would
    // start at x = 0.
    EXPECT_TRUE(Has(dump, "(1 1 1)")) << "the hipped ridge\n" << dump;
}

// A slope of 90 degrees builds nothing, one of 0 a flat roof: its top and
// its base.
TEST(RoofsScript, VerticalAndFlatSlopes) {
    // The second activation sets its slope again because the first tool's 90 would otherwise be
    // carried over with the saved options.
    const std::string out = RunRoofs("slopes",
                                     "activate RoofLineTool\n"
                                     "panel set \"Side Slope\" 90\n"
                                     "tool down 0 0 0 axis 1\n"
                                     "tool down 4 0 0 axis 1\n"
                                     "tool build\n"
                                     "tool end keep\n"
                                     "dump\n"
                                     "activate RoofLineTool\n"
                                     "panel set \"Side Slope\" 0\n"
                                     "tool down 0 0 0 axis 1\n"
                                     "tool down 4 0 0 axis 1\n"
                                     "tool build\n"
                                     "tool end keep\n"
                                     "dump\n");
    // Searched in the whole output, as the last dump belongs to the flat roof.
    EXPECT_TRUE(Has(out, "dump: 0 points, 0 polygons")) << out;
    const std::string dump = LastDump(out);
    // With no height the ridge adds no points, so the top and the base share four corners.
    EXPECT_TRUE(Has(dump, "dump: 4 points, 2 polygons")) << dump;
}

TEST(RoofsScript, ExtendRoofGroundViewAndRefusedVersions) {
    // "Front" is set first so that a later "Top" can only come from the press.
    const std::string out = RunRoofs("extend",
                                     "viewport eye persp 10 10 10\n"
                                     "activate RoofLineTool version 3\n"
                                     "activate RoofRectangleTool version 5\n"
                                     "activate RoofCircleTool version 3\n"
                                     "activate ExtendRoof version 3\n"
                                     "activate ExtendRoof\n"
                                     "panel set \"Ground Viewport\" Front\n"
                                     "tool down 0 0 0 in eye\n"
                                     "tool build\n"
                                     "panel show\n"
                                     "tool event 1\n"
                                     "tool down 0 0 0 axis 0\n"
                                     "panel show\n"
                                     "tool end keep\n");
    size_t refused = 0;
    for (size_t at = out.find("activate result 1\n"); at != std::string::npos;
         at = out.find("activate result 1\n", at + 1))
        ++refused;
    // One refusal for each activation that names a version; the plain one after them has to
    // succeed.
    EXPECT_EQ(refused, 4u) << out;
    // ExtendRoof is the one tool accepted in this run, so this list is its own. The match is
    // exact, in names and order, and a callback added to the tool has to be added here.
    EXPECT_TRUE(Has(out, "tool callbacks: done draw help dirty down move event panel test build end\n"))
        << out;
    // A perspective press takes "Top"; after a reset a press in the right
    // view takes "Right".
    EXPECT_TRUE(Has(out, "  \"Ground Viewport\" = 1 \"Top\"\n")) << out;
    EXPECT_TRUE(Has(out, "  \"Ground Viewport\" = 0 \"Right\"\n")) << out;
}

}  // namespace RoofsScriptTest
