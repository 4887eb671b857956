// The line, arc, spiral and edge stair tools driven by scripts: the stair
// tools session builds one of each into closed bodies; each tool's own
// panel values, the shapes that build nothing, the directions and heights,
// and the limits past which nothing is written and the user is told.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "headless_host/tests/DumpFaces.h"
#include "headless_host/tests/HostScriptRun.h"

namespace StairToolsScriptTest {

using headless_test::CountOf;
using headless_test::DumpMesh;
using headless_test::Extent;
using headless_test::Has;
using headless_test::IsClosed;
using headless_test::LastDump;
using headless_test::ReadFaces;

// The run's folder is named after the case, spaces and commas as '_'.
std::string RunTools(std::string name, const std::string& lines) {
    for (char& c : name)
        if (c == ' ' || c == ',')
            c = '_';
    bool ok = false;
    const std::string out = headless_test::RunFresh(KEMDO_MODULE, "stairtools_" + name, lines, &ok);
    EXPECT_TRUE(ok) << out;
    return out;
}

bool Empty(const std::string& out) {
    return Has(LastDump(out), "dump: 0 points, 0 polygons");
}

// The text between the last "panel values:" and the next command.
std::string LastPanel(const std::string& out) {
    const size_t at = out.rfind("panel values:");
    return at == std::string::npos ? std::string() : out.substr(at, out.find("\n>", at) - at);
}

TEST(StairToolsScript, SessionBuildsFourClosedStairs) {
    const std::string out = RunTools(
        "session",
        headless_test::SessionScript("stairtools", headless_test::TmpDir() + "/stairtools_session/b"));
    EXPECT_EQ(
        CountOf(out,
                "tool callbacks: done draw help dirty count handle adjust down event panel test build end"),
        3)
        << "line, arc and spiral: no start, move or up";
    EXPECT_TRUE(Has(
        out, "tool callbacks: done draw help dirty count handle adjust down up event panel test build end"))
        << "the edge tool releases its picks";
    // The line stair: 17 steps of 0.15 m and the landing; the width typed
    // negative kept by its length.
    EXPECT_TRUE(Has(out, "  \"Width\" = 1.2\n"));
    EXPECT_TRUE(Has(out, "  \"Height\" = 2.55\n")) << out;
    // The arc stair: 10 concentric steps of the default 0.15 m, "Sides per
    // Seg" 1 stored as 2.
    EXPECT_TRUE(Has(out, "  \"Sides per Seg\" = 2\n"));
    EXPECT_TRUE(Has(out, "  \"Height\" = 1.5\n"));
    // The edge stair: the boxes' difference.
    EXPECT_TRUE(Has(out, "  \"Total Height\" = 1.2\n"));
    const std::string dump = LastDump(out);
    for (const char* s : {"LineStair", "ArcStair", "SpiralStair", "EdgeStair"}) {
        const DumpMesh body = ReadFaces(dump, s);
        EXPECT_GT(body.faces.size(), 20u) << s;
        EXPECT_TRUE(IsClosed(body)) << s;
    }
    // Each from its base to its height.
    const auto line = Extent(ReadFaces(dump, "LineStair"), 1), arc = Extent(ReadFaces(dump, "ArcStair"), 1),
               edge = Extent(ReadFaces(dump, "EdgeStair"), 1);
    EXPECT_NEAR(line.first, 0, 1e-9);
    EXPECT_NEAR(line.second, 2.55, 1e-9);
    EXPECT_NEAR(arc.second, 1.5, 1e-9);
    EXPECT_NEAR(edge.first, 0.3, 1e-9) << "on the low box's top";
    EXPECT_NEAR(edge.second, 1.5, 1e-9) << "up to the high box's top";
    EXPECT_TRUE(std::filesystem::exists(headless_test::TmpDir() + "/stairtools_session/b/stairtools.obj"));
}

const char* const kArc = R"S(object Stairs
layer 1
surface S 0.7 0.7 0.7
activate ArcStairTool
tool down 0 0 0 axis 1
tool down 3 0 0 axis 1
tool down 0 0 3 axis 1
panel set Mode angle
panel set Radius 3
)S";

struct SweepCase {
    const char* name;
    const char* angle;  // degrees
    bool builds;
};

// A full turn and a sweep of 0.0005 rad build nothing; a negative sweep
// turns the other way and still closes.
TEST(StairToolsScript, ArcSweepsThatBuild) {
    for (const SweepCase& c : {SweepCase{"quarter", "90", true}, SweepCase{"clockwise", "-90", true},
                               SweepCase{"full turn", "360", false}, SweepCase{"tiny", "0.0286", false}}) {
        SCOPED_TRACE(c.name);
        const std::string out =
            RunTools(std::string("arc_") + c.name, std::string(kArc) + "panel set Angle " + c.angle +
                                                       "\ntool build\ntool end keep\ndump\n");
        EXPECT_EQ(!Empty(out), c.builds) << LastDump(out);
        if (c.builds) {
            EXPECT_TRUE(IsClosed(ReadFaces(LastDump(out), "S")));
        }
    }
}

// "nurbs" keeps the curved step faces as surfaces; "polygons" divides them.
TEST(StairToolsScript, ArcGeometryTypes) {
    const std::string nurbs = RunTools("arc_nurbs", std::string(kArc) + R"S(panel set Angle 90
panel set "Geometry Type" nurbs
tool build
panel show
tool end keep
dump
)S");
    EXPECT_TRUE(Has(nurbs, "  \"Sides per Seg\" = (off)\n")) << "only for polygons";
    EXPECT_GT(CountOf(LastDump(nurbs), "surface \"S\""), 0);
    const int nurbsSurfaces = CountOf(LastDump(nurbs), ": QSUR layer 1 surface \"S\"");
    EXPECT_GT(nurbsSurfaces, 0) << LastDump(nurbs);
    const std::string polys = RunTools("arc_polys", std::string(kArc) + R"S(panel set Angle 90
panel set "Sides per Seg" 1000
tool build
panel show
tool end keep
dump
)S");
    EXPECT_TRUE(Has(polys, "  \"Sides per Seg\" = 512\n"));
    EXPECT_EQ(CountOf(LastDump(polys), ": QSUR layer 1"), 0);
    EXPECT_TRUE(IsClosed(ReadFaces(LastDump(polys), "S")));
}

const char* const kSpiral = R"S(object Stairs
layer 1
surface S 0.7 0.7 0.7
activate SpiralStairTool
tool down 0 0 0 axis 1
tool down 2 0 0 axis 1
tool down 0 0 2 axis 1
panel set "Sides per Seg" 3
)S";

struct SpiralCase {
    const char* name;
    const char* lines;
    bool builds;
};

// Inner radii of 25 % and 0 % build closed wedges (0 % down a column of no
// width), 100 % nothing; no angle nothing, a negative one the mirror image.
TEST(StairToolsScript, SpiralRadiiAndAngles) {
    for (const SpiralCase& c :
         {SpiralCase{"quarter", "panel set \"Inner Radius\" 25\n", true},
          SpiralCase{"no inner width", "panel set \"Inner Radius\" 0\n", true},
          SpiralCase{"slab, no inner width", "panel set \"Inner Radius\" 0\npanel set Type slab\n", true},
          SpiralCase{"mirrored", "panel set Angle -200\n", true},
          SpiralCase{"equal radii", "panel set \"Inner Radius\" 100\n", false},
          SpiralCase{"no angle", "panel set Angle 0\n", false}}) {
        SCOPED_TRACE(c.name);
        const std::string out =
            RunTools(std::string("spiral_") + c.name,
                     std::string(kSpiral) + c.lines + "tool build\ntool end keep\ndump\n");
        EXPECT_EQ(!Empty(out), c.builds) << LastDump(out);
        if (c.builds) {
            EXPECT_TRUE(IsClosed(ReadFaces(LastDump(out), "S")));
        }
    }
}

// A typed step height lets the total follow the steps, and the panel shows
// the new total straight after the build; past the turns the spiral allows
// nothing is written and the user is told.
TEST(StairToolsScript, SpiralHeightsAndTurns) {
    const std::string out = RunTools("spiral_height", std::string(kSpiral) + R"S(panel set Height 3
tool build
panel show
panel set "Step Height" 0.2
tool build
panel show
tool end keep
)S");
    const std::string first = out.substr(0, out.rfind("panel values:"));
    EXPECT_TRUE(Has(first, "  \"Height\" = 3\n"));
    // 90 degrees at the mean radius of 1.5 m (the inner radius starts at
    // half the outer): 8 steps.
    EXPECT_TRUE(Has(LastPanel(out), "  \"Height\" = 1.6\n")) << LastPanel(out);
    const std::string turns = RunTools("spiral_turns", std::string(kSpiral) + R"S(panel set Angle 11880
tool build
tool end keep
dump
)S");
    EXPECT_TRUE(Has(turns, "message info: \"")) << turns;
    EXPECT_EQ(CountOf(turns, "message info: "), 1);
    EXPECT_TRUE(Empty(turns)) << LastDump(turns);
}

const char* const kLine = R"S(object Stairs
layer 1
surface S 0.7 0.7 0.7
activate LineStairTool
)S";

std::string Clicks(std::initializer_list<const char*> points) {
    std::string s;
    for (const char* p : points)
        s += std::string("tool down ") + p + " axis 1\ntool drag " + p + "\n";
    return s;
}

// A square closed by "Close" gives four flights back to the start (the last
// one ends on the first one's front: the body touches itself there);
// "Locked" written as 1 opens it again; one point builds nothing; a hairpin
// of 3 degrees keeps only the chain's ends (one flight of 0.21 m: a step).
TEST(StairToolsScript, LineChains) {
    const std::string square =
        RunTools("line_square", std::string(kLine) + Clicks({"0 0 0", "4 0 0", "4 0 4", "0 0 4"}) +
                                    R"S(panel press Close
tool build
panel show
tool end keep
dump
)S");
    EXPECT_TRUE(Has(LastPanel(square), "  \"Locked\" = 1\n")) << LastPanel(square);
    const DumpMesh body = ReadFaces(LastDump(square), "S");
    // Four flights of 10 steps of 0.15 m each (4 m on the chain, 2 m inside
    // with the stair on the left).
    EXPECT_NEAR(Extent(body, 1).second, 4 * 10 * 0.15, 1e-9);
    for (int axis : {0, 2}) {
        EXPECT_NEAR(Extent(body, axis).first, 0, 1e-9) << axis;
        EXPECT_NEAR(Extent(body, axis).second, 4, 1e-9) << axis;
    }
    const std::string reopened = RunTools(
        "line_reopen", std::string(kLine) + Clicks({"0 0 0", "4 0 0", "4 0 4"}) + R"S(panel press Close
panel set Locked 1
panel show
tool end keep
)S");
    EXPECT_TRUE(Has(LastPanel(reopened), "  \"Locked\" = 0\n")) << LastPanel(reopened);

    const std::string one =
        RunTools("line_one", std::string(kLine) + Clicks({"0 0 0"}) + "tool build\ntool end keep\ndump\n");
    EXPECT_TRUE(Empty(one));
    // 4 cos 3 degrees back along the first segment, 4 sin 3 degrees aside.
    const std::string hairpin =
        RunTools("line_hairpin", std::string(kLine) + Clicks({"0 0 0", "4 0 0", "0.00548 0 0.20934"}) +
                                     "tool build\npanel show\ntool end keep\ndump\n");
    EXPECT_TRUE(Has(LastPanel(hairpin), "  \"Height\" = 0.15\n")) << LastPanel(hairpin);
    EXPECT_TRUE(IsClosed(ReadFaces(LastDump(hairpin), "S")));
}

// "Side" "center" with "Width" 1.2 puts 0.6 m on each side of the chain;
// "Platforms" "even" over three segments makes the middle one a landing:
// its 3 m add no step.
TEST(StairToolsScript, LineSidesAndLandings) {
    const std::string out = RunTools("line_side", std::string(kLine) + R"S(panel set Side center
panel set Width 1.2
panel set Platforms even
)S" + Clicks({"0 0 0", "3 0 0", "3 0 3", "6 0 3"}) + "tool build\npanel show\ntool end keep\ndump\n");
    EXPECT_TRUE(Has(LastPanel(out), "  \"Platforms\" = 2 \"even\"\n"));
    const DumpMesh body = ReadFaces(LastDump(out), "S");
    EXPECT_TRUE(IsClosed(body));
    EXPECT_NEAR(Extent(body, 2).first, -0.6, 1e-9) << "0.6 m right of the first segment";
    EXPECT_NEAR(Extent(body, 0).second, 6.0, 1e-9);
    EXPECT_TRUE(Has(LastPanel(out), "  \"Height\" = 2.55\n")) << LastPanel(out);
}

// The viewport button "right" (row 1, place 1: at pixel 269, 202 of this
// view) sets the chain's side as the panel does, and the side stays with
// the stair options for the next activation.
TEST(StairToolsScript, LineSideButtons) {
    const std::string out = RunTools("line_buttons", R"S(object Stairs
layer 1
viewport top top window 400 300
activate LineStairTool
tool down 0 0 0 in top
tool drag 0 0 0
tool draw in top
tool down at 269 202 in top
tool drag at 269 202
panel show
tool end keep
activate LineStairTool
panel show
tool end keep
)S");
    for (const char* label : {"\"left\"", "\"right\"", "\"cent\"", "\"step\""})
        EXPECT_TRUE(Has(out, label)) << label;
    EXPECT_EQ(CountOf(out, "  \"Side\" = 1 \"right\"\n"), 2) << out;
    EXPECT_TRUE(Has(LastPanel(out), "  \"Point\" = (off)\n")) << "the press placed no point";
}

struct LimitCase {
    const char* name;
    const char* lines;
    const char* message;
    bool built;  // the value refused at the panel: the stair builds as it was
};

// A tiny step depth on a long chain passes the steps one stair may have,
// and the panel refuses too many stringers: nothing is written and the host
// shows why.
TEST(StairToolsScript, LinePastItsLimits) {
    for (const LimitCase& c :
         {LimitCase{"steps", "panel set \"Step Depth (aprox)\" 0.001\n",
                    "The stair would have more than 4096 steps: nothing is built", false},
          LimitCase{"stringers", "panel set Type steps\npanel set Beams Curve\npanel set Count 65\n",
                    "\"BeamCount\" 65 is out of range (1 to 64).", true}}) {
        SCOPED_TRACE(c.name);
        const std::string out = RunTools(
            std::string("line_limit_") + c.name,
            std::string(kLine) + c.lines + Clicks({"0 0 0", "10 0 0"}) + "tool build\ntool end keep\ndump\n");
        EXPECT_TRUE(Has(out, std::string("message info: \"") + c.message + "\"")) << out;
        EXPECT_EQ(Empty(out), !c.built);
    }
}

const char* const kBoxes = R"S(object Stairs
layer 1
surface Box 0.5 0.5 0.5
point 0 0 0
point 1 0 0
point 1 0 1
point 0 0 1
point 0 0.3 0
point 1 0.3 0
point 1 0.3 1
point 0 0.3 1
polygon FACE Box 0 1 2 3
polygon FACE Box 7 6 5 4
polygon FACE Box 0 4 5 1
polygon FACE Box 1 5 6 2
polygon FACE Box 2 6 7 3
polygon FACE Box 3 7 4 0
point 0 0 4
point 1 0 4
point 1 0 5
point 0 0 5
point 0 1.5 4
point 1 1.5 4
point 1 1.5 5
point 0 1.5 5
polygon FACE Box 8 9 10 11
polygon FACE Box 15 14 13 12
polygon FACE Box 8 12 13 9
polygon FACE Box 9 13 14 10
polygon FACE Box 10 14 15 11
polygon FACE Box 11 15 12 8
surface S 0.7 0.7 0.7
viewport eye persp 8 6 -4 center 0.5 0.5 2.5 window 400 300
activate EdgToStair
panel set "Ground Viewport" Top
tool build
tool down 0.5 0.3 1 in eye
tool up
)S";

// One picked edge builds nothing but shows its height; the second gives
// the automatic height and a closed stair between the boxes' tops; a typed
// step height then switches the automatic height off.
TEST(StairToolsScript, EdgeStairBetweenTwoBoxes) {
    const std::string out = RunTools("edge", std::string(kBoxes) + R"S(panel set "Total Height" 0.5
tool build
panel show
dump
panel set "Auto Edge Height" 1
tool down 0.5 1.5 4 in eye
tool up
tool build
panel show
panel set "Step Height" 0.1
panel show
tool end keep
dump
)S");
    const size_t second = out.find("> panel set \"Auto Edge Height\"");
    ASSERT_NE(second, std::string::npos);
    const std::string one = out.substr(0, second);
    EXPECT_TRUE(Has(one, "  \"Total Height\" = 0.5\n")) << one;
    EXPECT_EQ(ReadFaces(LastDump(one), "S").faces.size(), 0u) << "one edge builds nothing";
    const std::string two = out.substr(second);
    const size_t typed = two.find("> panel set \"Step Height\"");
    EXPECT_TRUE(Has(two.substr(0, typed), "  \"Total Height\" = 1.2\n")) << two;
    EXPECT_TRUE(Has(two.substr(typed), "  \"Auto Edge Height\" = 0\n")) << two;
    const DumpMesh body = ReadFaces(LastDump(out), "S");
    EXPECT_TRUE(IsClosed(body));
    EXPECT_NEAR(Extent(body, 1).first, 0.3, 1e-9);
    EXPECT_NEAR(Extent(body, 1).second, 1.5, 1e-9);
}

// What the edge panel stores: "Beams" "Preset" as 0, "Sides per Seg" 1 as
// 2, a negative "Step Depth (aprox)" as 0.
TEST(StairToolsScript, EdgePanelStoresValuesAsTheToolReadsThem) {
    const std::string out = RunTools("edge_panel", std::string(kBoxes) + R"S(panel set Type steps
panel set Beams Preset
panel set "Sides per Seg" 1
panel set "Step Depth (aprox)" -0.1
panel show
tool end keep
)S");
    EXPECT_TRUE(Has(out, "  \"Beams\" = 0 \"None\"\n")) << out;
    EXPECT_TRUE(Has(out, "  \"Sides per Seg\" = 2\n"));
    EXPECT_TRUE(Has(out, "  \"Step Depth (aprox)\" = 0\n"));
    EXPECT_TRUE(Has(out, "  \"Ground Viewport\" = 1 \"Top\"\n"));
}

}  // namespace StairToolsScriptTest
