// The Floor and Auto Roof tools driven by scripts: the floor-and-roof
// session lays a slab under an L-shaped building's walls and a roof over
// them (the roof closed by its underside); the Floor tool's storeys, panel
// bounds and drags; the Auto Roof tool's ground view, slope and cycle
// limit from its panel, and its reset.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "headless_host/tests/DumpFaces.h"
#include "headless_host/tests/HostScriptRun.h"

namespace FloorRoofScriptTest {

using headless_test::DumpMesh;
using headless_test::Has;
using headless_test::IsClosed;
using headless_test::LastDump;
using headless_test::ReadFaces;
using headless_test::RunScript;
using headless_test::SessionScript;
using headless_test::TmpDir;

std::string RunFloorRoof(const std::string& name, const std::string& lines) {
    std::filesystem::remove_all(TmpDir() + "/floorroof_" + name);
    bool ok = false;
    const std::string out =
        RunScript(KEMDO_MODULE, "settings " + TmpDir() + "/floorroof_" + name + "/s\n" + lines, &ok);
    EXPECT_TRUE(ok) << out;
    return out;
}

// A box from (x0, y0, z0) to (x1, y1, z1) as points and six faces, the
// points numbered from first.
std::string Box(int first, double x0, double y0, double z0, double x1, double y1, double z1) {
    std::ostringstream s;
    for (int i = 0; i < 8; ++i)
        s << "point " << (i & 1 ? x1 : x0) << " " << (i & 2 ? y1 : y0) << " " << (i & 4 ? z1 : z0) << "\n";
    const int q[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    for (const auto& f : q)
        s << "polygon FACE Block " << first + f[0] << " " << first + f[1] << " " << first + f[2] << " "
          << first + f[3] << "\n";
    return s.str();
}

TEST(FloorRoofScript, SessionLaysTheSlabAndRoofsTheWalls) {
    const std::string out =
        RunFloorRoof("session", SessionScript("floorroof", TmpDir() + "/floorroof_session"));
    const std::string dump = LastDump(out);
    // The roof's eaves run straight over the blocks' joints: one eave a side.
    EXPECT_TRUE(Has(dump, "dump: 69 points, 51 polygons")) << dump;
    // The slab: the building's L, 0.2 below the walls' foot, closed.
    const DumpMesh slab = ReadFaces(dump, "Floor");
    EXPECT_EQ(slab.faces.size(), 8u);
    EXPECT_TRUE(IsClosed(slab));
    for (const char* p : {"(0 -0.2 0)", "(8 -0.2 4)", "(4 -0.2 8)"})
        EXPECT_TRUE(Has(dump, p)) << p;
    // The roof over the walls' top at 3: the arms 4 wide rise 2 at 45
    // degrees to ridges meeting over the valley from the inner corner; six
    // faces and the underside, closed.
    const DumpMesh roof = ReadFaces(dump, "Roof");
    EXPECT_EQ(roof.faces.size(), 7u);
    EXPECT_TRUE(IsClosed(roof));
    for (const char* p : {"(2 5 6)", "(2 5 2)", "(6 5 2)"})
        EXPECT_TRUE(Has(dump, p)) << p;
    EXPECT_TRUE(Has(out, "obj: 69 vertices, 51 faces, 0 lines, 208 corners\n")) << out;
    EXPECT_TRUE(std::filesystem::exists(TmpDir() + "/floorroof_session/floorroof.obj"));
}

TEST(FloorRoofScript, FloorStoreysAndPanelBounds) {
    // "Count" 3 over a box 9 high: slabs at 0, 3 and 6, each 0.2 below.
    const std::string out = RunFloorRoof("storeys", "layer 1\n" + Box(0, 0, 0, 0, 4, 9, 5) +
                                                        "select poly all\nactivate FloorTool\n"
                                                        "panel set \"Floor Mode\" Floor\npanel set Count 3\n"
                                                        "tool draw\ntool down 1 0 1 axis 1\ntool build\n"
                                                        "tool draw\ntool end keep\n"
                                                        "select poly none\ndump\n");
    const std::string dump = LastDump(out);
    EXPECT_TRUE(Has(dump, "dump: 32 points, 24 polygons")) << dump;
    for (const char* p : {"(4 -0.2 5)", "(4 0 5)", "(4 2.8 5)", "(4 3 5)", "(4 5.8 5)", "(4 6 5)"})
        EXPECT_TRUE(Has(dump, p)) << p << "\n" << dump;
    // Before the press nothing is drawn; after the build the outline found.
    const size_t before = out.find("> tool draw\n"), after = out.find("> tool draw\n", before + 1);
    ASSERT_NE(after, std::string::npos) << out;
    EXPECT_EQ(out.substr(before, after - before).find("draw lineTo"), std::string::npos) << out;
    EXPECT_TRUE(Has(out.substr(after), "draw lineTo 4 0 5 coord 0\n")) << out;
    // Counts below 1 are stored as 1, above the limit cut back with a word.
    const std::string panel =
        RunFloorRoof("count",
                     "activate FloorTool\npanel set Count 0\npanel show\npanel set Count -3\npanel show\n"
                     "panel set Count 5000\npanel show\ntool end keep\n");
    EXPECT_EQ(panel.find("\"Count\" = 0"), std::string::npos) << panel;
    EXPECT_TRUE(Has(panel, "  \"Count\" = 1\n")) << panel;
    EXPECT_TRUE(Has(panel, "message info: \"Count cut back to 1000!\"")) << panel;
    EXPECT_TRUE(Has(panel, "  \"Count\" = 1000\n")) << panel;
}

TEST(FloorRoofScript, FloorDragsSetOffsetAndThickness) {
    // From offset 0.1, a drag 0.5 to the right makes it 0.6; held to the
    // horizontal the thickness stays, held to the vertical the offset.
    const std::string out = RunFloorRoof(
        "drag",
        "layer 1\n" + Box(0, 0, 0, 0, 4, 3, 4) +
            "select poly all\nactivate FloorTool\npanel set \"Floor Mode\" Floor\npanel set Offset 0.1\n"
            "panel set Thickness 0.2\n"
            "tool down 1 0 1 axis 1\ntool drag 1.5 0 0.5 axis 1 flags 2\npanel show\n"
            "tool down 1 0 1 axis 1\ntool drag 1 0 2 axis 1 flags 4\npanel show\n"
            "tool down 1 0 1 axis 1\ntool drag 1 0 1.5 axis 1\ntool build\npanel show\n"
            "tool end keep\nselect poly none\ndump\n");
    const size_t first = out.find("panel values:");
    const size_t second = out.find("panel values:", first + 1);
    const size_t third = out.find("panel values:", second + 1);
    ASSERT_NE(third, std::string::npos) << out;
    const std::string a = out.substr(first, second - first), b = out.substr(second, third - second),
                      c = out.substr(third);
    EXPECT_TRUE(Has(a, "\"Offset\" = 0.6\n")) << a;
    EXPECT_TRUE(Has(a, "\"Thickness\" = 0.2\n")) << a;
    // Up the screen by 1 (z is up in the top view): thinner by -1 means
    // thicker; the offset as it was at the press.
    EXPECT_TRUE(Has(b, "\"Offset\" = 0.6\n")) << b;
    EXPECT_TRUE(Has(b, "\"Thickness\" = 1.2\n")) << b;
    EXPECT_TRUE(Has(c, "\"Thickness\" = 1.7\n")) << c;
    // The slab built with them: 0.6 out all round, 1.7 thick.
    const std::string dump = LastDump(out);
    EXPECT_TRUE(Has(dump, "(-0.6 -1.7 -0.6)")) << dump;
    EXPECT_TRUE(Has(dump, "(4.6 0 4.6)")) << dump;
}

TEST(FloorRoofScript, AutoRoofGroundViewSlopeAndCycles) {
    const std::string block = "layer 1\n" + Box(0, 0, 0, 0, 4, 3, 2) + "select poly all\n";
    // A choice before the first press does not last: the press in the Top
    // view takes it; the hip roof over 4 x 2 rises 1 at 45 degrees.
    const std::string top =
        RunFloorRoof("top", block +
                                "activate AutoRoof\npanel set \"Ground Viewport\" Front\n"
                                "tool down 1 0 1 axis 1\ntool build\npanel show\ntool end keep\n"
                                "select poly none\ndump\n");
    EXPECT_TRUE(Has(top, "\"Ground Viewport\" = 1 \"Top\"")) << top;
    const std::string dump = LastDump(top);
    EXPECT_TRUE(Has(dump, "dump: 14 points, 11 polygons")) << dump;
    EXPECT_TRUE(Has(dump, "(1 4 1)")) << dump;
    EXPECT_TRUE(Has(dump, "(3 4 1)")) << dump;
    // After the press a choice takes effect at the next build: seen from the
    // front the top is the face at z 2, 4 by 3, its ridge 1.5 above.
    const std::string front =
        RunFloorRoof("front", block +
                                  "activate AutoRoof\ntool down 1 0 1 axis 1\ntool build\n"
                                  "panel set \"Ground Viewport\" Front\ntool build\n"
                                  "tool end keep\nselect poly none\ndump\n");
    EXPECT_TRUE(Has(LastDump(front), "(1.5 1.5 3.5)")) << front;
    EXPECT_TRUE(Has(LastDump(front), "(2.5 1.5 3.5)")) << front;
    EXPECT_FALSE(Has(LastDump(front), "(1 4 1)")) << front;
    // Slopes clamped to flat..vertical (a vertical one builds nothing);
    // cycle limits below 1 stored as 1, which closes only the first event's
    // faces.
    const std::string panel =
        RunFloorRoof("panel", block +
                                  "activate AutoRoof\npanel set Slope 200\npanel set \"Max. Cycles\" "
                                  "0\npanel show\ntool down 1 0 1 axis 1\ntool build\ntool end keep\n"
                                  "select poly none\ndump\n");
    EXPECT_TRUE(Has(panel, "\"Slope\" = 90 deg")) << panel;
    EXPECT_TRUE(Has(panel, "\"Max. Cycles\" = 1\n")) << panel;
    EXPECT_TRUE(Has(LastDump(panel), "dump: 8 points, 6 polygons")) << panel;
    // A reset (host event 1) stops it: the next build writes nothing until a
    // press.
    const std::string reset =
        RunFloorRoof("reset", block +
                                  "activate AutoRoof\ntool down 1 0 1 axis 1\ntool event 1\n"
                                  "tool build\ntool end keep\nselect poly none\ndump\n");
    EXPECT_TRUE(Has(LastDump(reset), "dump: 8 points, 6 polygons")) << reset;
}

TEST(FloorRoofScript, AutoRoofTellsOfAnOpenSkeleton) {
    // One cycle over an outline whose events come one by one: the faces
    // that closed and the underside are written, the user told.
    const std::string out = RunFloorRoof(
        "open",
        "layer 1\npoint 0 3 0\npoint 6 3 0\npoint 7 3 2\npoint 4 3 5\npoint 0 3 3\n"
        "polygon FACE Top 0 1 2 3 4\nselect poly all\nactivate AutoRoof\npanel set \"Max. Cycles\" 1\n"
        "tool down 1 0 1 axis 1\ntool build\ntool end keep\nselect poly none\ndump\n");
    EXPECT_TRUE(Has(out, "message info: \"The roof did not close within 1 cycles: 1 of 5 faces written.\""))
        << out;
    // The five corners, the underside's five and the point where the first
    // face closed; the face read, the underside and that face.
    EXPECT_TRUE(Has(LastDump(out), "dump: 11 points, 3 polygons")) << out;
}

}  // namespace FloorRoofScriptTest
