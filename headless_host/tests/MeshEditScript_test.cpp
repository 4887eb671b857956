// The mesh edit session (headless_host/scripts/meshedit.txt) over the
// plug-in module: the pieces of Make Triple, Make Quad and Make Convex, the
// flip and its undoing flip, the closed curve of Surf To Curvs, the
// knife's strips, the trimmed and the extended curve, the extruded box,
// the Engraver's refusals, Convert Curvs' ring, Extrude's open shell, the
// Engraver's groove and the Profile tool's sweep over the session's 1-D
// library, the one-layer refusal and the OBJ file.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "headless_host/tests/HostScriptRun.h"

namespace MeshEditScriptTest {

using headless_test::CountOf;
using headless_test::Has;
using headless_test::LastDump;
using headless_test::RunScript;
using headless_test::TmpDir;

TEST(MeshEditScript, CommandsRebuildFlipAndConvert) {
    const std::string dir = TmpDir() + "/meshedit_session";
    std::filesystem::remove_all(dir);
    // The library folder as the checkout holds it, not relative to the run.
    std::string script = headless_test::SessionScript("meshedit", dir);
    const std::string rel = "headless_host/scripts/meshedit_library";
    const std::string lib =
        (std::filesystem::path(HEADLESS_SAMPLE).parent_path() / "meshedit_library").string();
    for (size_t at = script.find(rel); at != std::string::npos; at = script.find(rel, at + lib.size()))
        script.replace(at, rel.size(), lib);
    bool ok = false;
    const std::string out = RunScript(KEMDO_MODULE, script, &ok);
    ASSERT_TRUE(ok) << out;
    const std::string dump = LastDump(out);
    for (const char* want : {
             // Make Triple: three triangles of the pentagon.
             "polygon 0: FACE layer 1 surface \"Default\" points 4 0 1",
             "polygon 2: FACE layer 1 surface \"Default\" points 2 3 1",
             // Make Quad: a quad and a triangle.
             "polygon 3: FACE layer 2 surface \"Default\" points 8 9 5 6",
             "polygon 4: FACE layer 2 surface \"Default\" points 7 8 6",
             // Make Convex: the L as two quads.
             "polygon 5: FACE layer 3 surface \"Default\" points 10 11 12 13",
             "polygon 6: FACE layer 3 surface \"Default\" points 10 13 14 15",
             // Flipped twice: as drawn.
             "polygon 7: FACE layer 4 surface \"Default\" points 16 17 18 19",
             // One closed curve of four lines over the quad's corners.
             "polygon 8: CUR2 layer 5 surface \"Nurbs Curve\" points 20 21 21 22 22 23 23 20",
             // The knife's five cuts 0.1 apart: six strips.
             "point 28: layer 6 (40.3 0 0)",
             "point 37: layer 6 (40.7 0 1)",
             "polygon 9: FACE layer 6 surface \"Default\" points 24 28 29 27",
             "polygon 14: FACE layer 6 surface \"Default\" points 36 25 26 37",
             // Trim: the pieces outside the two crossings.
             "polygon 17: CUR2 layer 7 surface \"Nurbs Curve\" points 38 44",
             "polygon 18: CUR2 layer 7 surface \"Nurbs Curve\" points 45 39",
             // Extend with "Reduce": the line runs on to x = 63 in its place.
             "point 47: layer 8 (63 0 0)",
             "polygon 20: CUR2 layer 8 surface \"Nurbs Curve\" points 46 47",
         })
        EXPECT_TRUE(Has(dump, want)) << want << "\n" << dump;
    // The first flip turned the quad over.
    EXPECT_TRUE(Has(out, "polygon 7: FACE layer 4 surface \"Default\" points 16 19 18 17")) << out;
    EXPECT_EQ(CountOf(out, "message error: \"Select only one foreground layer!\""), 1) << out;
    EXPECT_EQ(CountOf(out, "edit begin 1"), 7) << out;
    EXPECT_EQ(CountOf(dump, "layer 7 surface \"Nurbs Curve\""), 4) << dump;
    EXPECT_EQ(CountOf(dump, "layer 8 surface \"Nurbs Curve\""), 2) << dump;
    // Extend asks the host to accept after its build.
    EXPECT_TRUE(Has(out, "tool test 2")) << out;
    // Extrude Tool: a closed box, every edge run once each way.
    std::map<std::pair<std::string, std::string>, int> edges;
    int faces = 0;
    for (size_t at = dump.find("FACE layer 9"); at != std::string::npos;
         at = dump.find("FACE layer 9", at + 1)) {
        std::istringstream in(dump.substr(at + dump.substr(at).find("points") + 6,
                                          dump.find('\n', at) - at - dump.substr(at).find("points") - 6));
        std::vector<std::string> c;
        for (std::string w; in >> w && w != "selected";)
            c.push_back(w);
        for (size_t k = 0; k < c.size(); ++k)
            ++edges[{c[k], c[(k + 1) % c.size()]}];
        ++faces;
    }
    EXPECT_EQ(faces, 6) << dump;
    for (const auto& [e, n] : edges) {
        const auto back = edges.find(std::make_pair(e.second, e.first));
        EXPECT_EQ(back == edges.end() ? 0 : back->second, n) << e.first << " " << e.second;
    }
    // The Engraver's refusals.
    EXPECT_TRUE(Has(out, "message error: \"Only polygons with four points!\"")) << out;
    EXPECT_TRUE(Has(out, "message error: \"No polygons in primary layer!\"")) << out;
    EXPECT_TRUE(Has(dump, "polygon 27: FACE layer 10 surface \"Default\" points 58 59 60")) << dump;
    // Convert Curvs: the closed curve as a closed ring of two-point polygons.
    for (const char* ring : {"points 61 62", "points 62 63", "points 63 64", "points 64 61"})
        EXPECT_TRUE(Has(dump, std::string("FACE layer 11 surface \"Default\" ") + ring)) << ring << "\n"
                                                                                         << dump;
    EXPECT_FALSE(Has(dump, "CUR2 layer 11")) << dump;
    // Extrude with "Thickness" -1 ("no"): the top and four sides replace the
    // selected face, with no copy of it; the other face stays.
    EXPECT_EQ(CountOf(dump, "FACE layer 12"), 6) << dump;
    EXPECT_TRUE(Has(dump, "polygon 32: FACE layer 12 surface \"Default\" points 69 72 71 70")) << dump;
    EXPECT_FALSE(Has(dump, "points 65 68 67 66")) << dump;
    // Engraver: "set original ratio" gives the groove (twice as wide as deep)
    // half the plate's 1 m span as depth; its ridge runs along the plate's
    // middle, and the two quads gave way to its faces and closed ends.
    EXPECT_TRUE(Has(out, "\"Offset\" = 0.5")) << out;
    for (const char* want : {"point 83: layer 13 (112 0.5 0.5)", "point 85: layer 13 (110 0.5 0.5)",
                             "polygon 38: FACE layer 13 surface \"Default\" points 83 84 78 79",
                             "polygon 43: FACE layer 13 surface \"Default\" points 85 82 77"})
        EXPECT_TRUE(Has(dump, want)) << want << "\n" << dump;
    EXPECT_EQ(CountOf(dump, "FACE layer 13"), 6) << dump;
    EXPECT_FALSE(Has(dump, "points 77 78 81 82")) << dump;
    // Profile: the rail divisions held with a message; the "tall" shape
    // (twice as high as wide) with the shape's width 0.5 as diameter gets
    // sections 0.5 across (z) and 1 high (y) at both rail ends: (d, 2d).
    EXPECT_TRUE(Has(out, "message warning: \"Rail Divisions 100000 is held to 256.\"")) << out;
    EXPECT_TRUE(Has(out, "\"Diameter <shift>\" = 0.5")) << out;
    for (const char* want : {"(120 -0.5 0.25)", "(120 -0.5 -0.25)", "(120 0.5 -0.25)", "(124 -0.5 -0.25)",
                             "(124 -0.5 0.25)", "(124 0.5 -0.25)"})
        EXPECT_TRUE(Has(dump, std::string("layer 14 ") + want)) << want << "\n" << dump;
    EXPECT_EQ(CountOf(dump, "FACE layer 14"), 2) << dump;
    // The picked rail went after the sweep was written; the other curve stays.
    EXPECT_EQ(CountOf(dump, "CUR2 layer 14"), 1) << dump;
    EXPECT_TRUE(Has(dump, "point 86: layer 14 (120 3 0)")) << dump;
    // No current vertex map: the sweep's UVs went into a new map "1".
    EXPECT_TRUE(Has(dump, "vmap TXUV \"1\" dim 2")) << dump;
    EXPECT_TRUE(Has(out, "obj: 95 vertices, 35 faces, 15 lines, 163 corners")) << out;
    EXPECT_TRUE(std::filesystem::exists(dir + "/meshedit.obj"));
}

// The Profile tool's panel keeps its values by their rules, other interface
// versions are refused, and the NURBS geometry type lofts the shape: a
// straight rail gives flat strips, written as faces of the polygons' size.
TEST(MeshEditScript, ProfilePanelRulesAndNurbsLoft) {
    const std::string lib =
        (std::filesystem::path(HEADLESS_SAMPLE).parent_path() / "meshedit_library").string();
    const std::string out = headless_test::RunFresh(KEMDO_MODULE, "meshedit", "profile_rules",
                                                    "panel set \"preset path\" " + lib +
                                                        "\npanel ok\nactivate KemdoOptions\n"
                                                        "object Profile\nlayer 1\n"
                                                        "point 0 0 0\npoint 4 0 0\npoint 0 3 0\npoint 1 3 0\n"
                                                        "polygon CUR2 \"Nurbs Curve\" 0 1\n"
                                                        "tag 0 NURB AB\ntag 0 NKNT \"A  !!\"\ntag 0 NWGT !!\n"
                                                        "polygon CUR2 \"Nurbs Curve\" 2 3\n"
                                                        "tag 1 NURB AB\ntag 1 NKNT \"A  !!\"\ntag 1 NWGT !!\n"
                                                        "select poly 0\n"
                                                        "activate ProfileTool version 3\n"
                                                        "activate ProfileTool\n"
                                                        "panel set \"Rail Divisions\" 0\n"
                                                        "panel show\n"
                                                        "panel set \"Rail Divisions\" 300\n"
                                                        "panel set Placement 5\n"
                                                        "panel set \"Lib Type\" 3\n"
                                                        "panel set \"Lib Type\" 0\n"
                                                        "panel set Shape 1\n"
                                                        "panel set \"Geometry Type\" nurbs\n"
                                                        "tool build\n"
                                                        "panel press \"Set Default\"\n"
                                                        "panel show\n"
                                                        "tool build\n"
                                                        "tool end keep\n"
                                                        "dump\n");
    EXPECT_TRUE(
        Has(headless_test::OutputAfter(out, "activate ProfileTool version 3", 0), "activate result 1"))
        << out;
    const std::string first = headless_test::OutputAfter(out, "panel show", 0);
    EXPECT_TRUE(Has(first, "\"Rail Divisions\" = 1")) << first;
    EXPECT_TRUE(Has(first, "\"End Mode\" = (off)")) << first;
    EXPECT_TRUE(Has(first, "\"Diameter <shift>\" = (off)")) << first;
    EXPECT_TRUE(Has(out, "message warning: \"Rail Divisions 300 is held to 256.\"")) << out;
    const std::string second = headless_test::OutputAfter(out, "panel show", 1);
    for (const char* want :
         {"\"Rail Divisions\" = 256", "\"Placement\" = 2 \"Rail Ends\"", "\"End Mode\" = 2 \"Both\"",
          "\"Geometry Type\" = 1 \"nurbs\"", "\"Lib Type\" = 0 \"LIB1D\"", "\"Diameter <shift>\" = 0.5",
          "\"shape freeze error\" = (off)", "\"Make UV Map\" = (off)"})
        EXPECT_TRUE(Has(second, want)) << want << "\n" << second;
    // The L lofted along the line: its two legs as flat faces; the rail is
    // kept ("Keep Curves" on by default) beside the other curve.
    const std::string dump = LastDump(out);
    EXPECT_EQ(CountOf(dump, ": FACE layer 1"), 2) << dump;
    // Sized as the polygons are: 0.5 across and 1 high.
    for (const char* want : {"(0 -0.5 0.25)", "(0 0.5 -0.25)", "(4 -0.5 0.25)", "(4 0.5 -0.25)"})
        EXPECT_TRUE(Has(dump, std::string("layer 1 ") + want)) << want << "\n" << dump;
    EXPECT_EQ(CountOf(dump, ": CUR2 layer 1"), 2) << dump;
}

}  // namespace MeshEditScriptTest
