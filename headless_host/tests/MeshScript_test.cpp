// The headless host's mesh commands on scripts over the test module: the
// dump's form, a command's edit kept or dropped, the OBJ file with faces
// and lines from a polygon type, and hostile scripts.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "headless_host/tests/HostScriptRun.h"
#include "headless_host/tests/NurbsScript.h"

namespace MeshScriptTest {

using headless_test::RunScript;
using headless_test::TmpDir;
using nurbs_script::LastDump;

namespace {

// Builds command scripts as strings, runs them through RunScript and matches the printed text, so
// the host's output format is itself what is under test. RunScript gets either a null module,
// which leaves just the host's own commands and no polygon types, or the test module, which adds
// the TestMesh command and two polygon types. Points and polygons are numbered from 0 in the order
// the script makes them, and later lines refer to those numbers, so inserting a line shifts the
// indices and the error line numbers expected further down. The OBJ test also reads back the file
// that the script wrote.
std::string ReadFile(const std::string& path) {
    // Binary mode keeps line ends untranslated, so the OBJ text is compared byte for byte.
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    // A file that did not open adds nothing here, and the result is an empty string: a missing OBJ
    // shows up as a failed comparison.
    ss << in.rdbuf();
    return ss.str();
}

const char kSquare[] =
    "point 0 0 0\n"
    "point 1 0 0\n"
    "point 1 1 0\n"
    "point 0 1 0\n";

}  // namespace

// One script sets up state whose order matters: a point or polygon goes into the layer that is
// current when its line runs. The square and polygon 0 therefore land in layer 2, and what follows
// "layer 1" in layer 1.
TEST(MeshScript, CommandsAndTheDumpForm) {
    // Some lines undo or test earlier ones. "tag 0 COLR" without text removes the Green tag, while
    // "tag 0 TEST" with empty quotes keeps a tag of no text. Codes 34 64 65 127 are a quote, @, A
    // and the delete character. "layer 1" also takes layer 1 out of the background, so the dump's
    // head reads fg 1 bg 3.
    const std::string script = std::string("object Box\nlayers fg 2 bg 1 3\n") + kSquare +
                               "surface Wood 0.5 0.25 0\n"
                               "polygon FACE Wood 0 1 2 3\n"
                               "layer 1\n"
                               "point -0.5 2 1e-3\n"
                               "polygon CUR2 \"Nurbs Curve\" 3 4 0\n"
                               "tag 1 NURB \"a b\\x7F\\\\\"\n"
                               "tag-bytes 1 NKNT 34 64 65 127\n"
                               "tag 0 COLR Green\n"
                               "tag 0 COLR\n"
                               "tag 0 TEST \"\"\n"
                               "uv map point 4 0.5 1\n"
                               "uv map poly 0 2 0.25 0.75\n"
                               "select poly 1\n"
                               "vmap WGHT \"NURBS Weight\" point 1 0.5\n"
                               "vmap WGHT \"NURBS Weight\" poly 1 4 2\n"
                               "select point 4 0\n"
                               "dump\n";
    bool ok = false;
    const std::string out = RunScript(nullptr, script, &ok);
    ASSERT_TRUE(ok) << out;
    // Commands that make items print their index.
    EXPECT_NE(out.find("> point 0 1 0\npoint 3\n"), std::string::npos) << out;
    // Polygons are counted apart from points: this is polygon 1 although five points came before
    // it. The surface name needs its quotes because it holds a space.
    EXPECT_NE(out.find("> polygon CUR2 \"Nurbs Curve\" 3 4 0\npolygon 1\n"), std::string::npos) << out;
    // The whole dump is compared, so order counts too. NKNT is listed before NURB, and "Nurbs
    // Curve" before "Wood", though the script made them the other way round. "Nurbs Curve" was
    // made by its polygon line, with the default grey, and did not replace Wood as the current
    // surface. Quotes, backslashes and the delete character come out as \x codes.
    EXPECT_EQ(LastDump(out),
              "dump: layer 1 fg 1 bg 3\n"
              "dump: 5 points, 2 polygons, 3 surfaces, 2 vertex maps\n"
              "point 0: layer 2 (0 0 0) selected\n"
              "point 1: layer 2 (1 0 0)\n"
              "point 2: layer 2 (1 1 0)\n"
              "point 3: layer 2 (0 1 0)\n"
              "point 4: layer 1 (-0.5 2 0.001) selected\n"
              "polygon 0: FACE layer 2 surface \"Wood\" points 0 1 2 3\n"
              "  tag TEST \"\"\n"
              "polygon 1: CUR2 layer 1 surface \"Nurbs Curve\" points 3 4 0 selected\n"
              "  tag NKNT \"\\x22@A\\x7F\"\n"
              "  tag NURB \"a b\\x7F\\x5C\"\n"
              "surface \"Default\" (0.78 0.78 0.78)\n"
              "surface \"Nurbs Curve\" (0.78 0.78 0.78)\n"
              "surface \"Wood\" (0.5 0.25 0) current\n"
              "vmap TXUV \"map\" dim 2\n"
              "  point 4: 0.5 1\n"
              "  polygon 0 point 2: 0.25 0.75\n"
              "vmap WGHT \"NURBS Weight\" dim 1\n"
              "  point 1: 0.5\n"
              "  polygon 1 point 4: 2\n");
    // Selection forms.
    const std::string sel = RunScript(nullptr, std::string(kSquare) +
                                                   "polygon FACE a 0 1 2\npolygon FACE a 0 2 3\n"
                                                   "select all\ndump\nselect poly none\ndump\n"
                                                   "select poly 1 1\ndump\nselect none\ndump\n");
    // After "select all" both triangles carry the mark.
    EXPECT_NE(
        sel.find("points 0 1 2 selected\npolygon 1: FACE layer 1 surface \"a\" points 0 2 3 selected\n"),
        std::string::npos)
        << sel;
    // Index 1 given twice selects polygon 1 once and is no error. Polygon 0 has no mark here, so
    // this text can match just the third dump.
    EXPECT_NE(sel.find("points 0 1 2\npolygon 1: FACE layer 1 surface \"a\" points 0 2 3 selected\n"),
              std::string::npos)
        << sel;
    // After "select none" no point or polygon line may keep the mark.
    EXPECT_EQ(LastDump(sel).find("selected"), std::string::npos) << sel;
}

TEST(MeshScript, CommandEditKeptAtDoneDroppedOnError) {
    // The tag holds a delete character between s and q, to see how a command's message and the
    // dump show a byte that does not print.
    const std::string base =
        std::string(kSquare) + "polygon FACE Red 0 1 2 3\ntag 0 TEST s\\x7Fq\nselect all\n";
    bool ok = false;
    const std::string kept = RunScript(KEMDO_TEST_MODULE, base + "activate TestMesh\ndump\n", &ok);
    ASSERT_TRUE(ok) << kept;
    // The command read the layer, then its own new polygon, tag and UV.
    EXPECT_NE(kept.find("message info: \"counts\" \"4 1 1 1 scanned 4 1\"\n"
                        "message info: \"polygon\" \"4 points, surface Red, selected, tag s?q\"\n"
                        "message info: \"own\" \"read made Red uv refused 1\"\n"
                        "edit done 0\n"),
              std::string::npos)
        << kept;
    // The message shows the byte as "?" and the dump as the four characters \x7F, so the byte
    // itself has no place in the output.
    EXPECT_EQ(kept.find('\x7F'), std::string::npos) << "raw control byte shown";
    const std::string dump = LastDump(kept);
    // Point 0 was made at (0 0 0): the command's move of an existing point has reached the mesh,
    // not just its additions.
    EXPECT_NE(dump.find("point 0: layer 1 (1 0 0)\n"), std::string::npos) << dump;
    // The command's new points follow the square's 0 to 3, which makes them 4, 5 and 6.
    EXPECT_NE(dump.find("polygon 1: FACE layer 1 surface \"Red\" points 4 5 6\n  tag TEST \"made\"\n"),
              std::string::npos)
        << dump;
    EXPECT_NE(dump.find("vmap TXUV \"uv\" dim 2\n  point 4: 0.25 0.75\n  polygon 1 point 5: 0.25 0.75\n"),
              std::string::npos)
        << dump;
    // Ended with an error: the mesh is as before the command.
    const std::string dropped =
        RunScript(KEMDO_TEST_MODULE, base + "dump\nargument fail\nactivate TestMesh\ndump\n", &ok);
    // An edit that ends in error does not fail the script. It is seen in "edit done 1", where a
    // kept edit prints "edit done 0".
    ASSERT_TRUE(ok) << dropped;
    EXPECT_NE(dropped.find("edit done 1\n"), std::string::npos) << dropped;
    const size_t first = dropped.find("> dump\n");
    // Cuts out the first dump, with its last newline. "> dump" and its newline are 7 characters,
    // so the text starts at first + 7. With first at 100 and the next prompt's newline at 300, it
    // takes 194 characters, 107 to 300. Without that newline the comparison with LastDump would
    // fail.
    const std::string before = dropped.substr(first + 7, dropped.find("\n> ", first + 7) - first - 6);
    EXPECT_EQ(LastDump(dropped), before);
    // Equal dumps alone would not show that the command's "made" tag is absent from both.
    EXPECT_EQ(before.find("made"), std::string::npos);
}

TEST(MeshScript, ObjFileFromFacesAndPolygonTypes) {
    const std::string dir = TmpDir() + "/mesh_obj";
    // Clears an earlier run's output, so the file read below comes from this run. It also means
    // that "obj" has to make the folders of its path itself.
    std::filesystem::remove_all(dir);
    const std::string path = dir + "/sub/out.obj";
    // The polygons are numbered 0 to 7 in this order, so the tags on 4 and 7 go to the TSTP
    // polygons just above them. ZZZZ is polygon 5, of a type the module does not have.
    const std::string script = std::string(kSquare) +
                               "point 5 5 5\n"
                               "polygon FACE a 0 1 2 3\n"
                               "polygon FACE a 3 4\n"
                               "polygon TSTP a 1 2 3 4\n"
                               "polygon TSTP a 0 4\n"
                               "polygon TSTP a 0 1 4\n"
                               "tag 4 TSTF lines\n"
                               "polygon ZZZZ a 0 1 2\n"
                               "polygon FACE a 4\n"
                               "polygon TSTP a 2 3 4\n"
                               "tag 7 TSTF bad\n"
                               "draw 4\n"
                               "mesh 2\n"
                               "mesh 4\n"
                               "mesh 7\n"
                               "obj " +
                               path + "\nobj " + path + "\n";
    bool ok = false;
    const std::string out = RunScript(KEMDO_TEST_MODULE, script, &ok);
    ASSERT_TRUE(ok) << out;
    // Vertices: 5 mesh points, then 4 + 2 + 3 + 3 for the four TSTP polygons, which do not share
    // them, make 17. Faces: the square, two triangles and the one-point face make 4. Corners: 4
    // for the square, 6 for the triangles, 12 for six lines and 1 for the point make 23.
    EXPECT_NE(
        out.find("obj: 17 vertices, 4 faces, 6 lines, 23 corners, 1 polygons of no known type left out\n"),
        std::string::npos)
        << out;
    // The type splits its four-point polygon into two triangles. Where it gives no faces, as for 4
    // and 7, the OBJ file gets the polygon's polylines instead.
    EXPECT_NE(out.find("> draw 4\ndraw 4: 1 polylines\n 3: (0 0 0) (1 0 0) (5 5 5)\n"
                       "> mesh 2\nmesh 2: 2 faces of 3, 4 points, 0 weights per point, normals\n"
                       "> mesh 4\nmesh 4: 0 faces of 0, 0 points, 0 weights per point\n"
                       // A face past the type's points is refused.
                       "> mesh 7\nmesh 7: 0 faces of 0, 0 points, 0 weights per point\n"),
              std::string::npos)
        << out;
    // Mesh points once, in first use; a type's mesh points and wire points
    // in their own order; a one-point face as a point.
    EXPECT_EQ(ReadFile(path),
              "# Stavora headless host\n"
              "usemtl a\n"
              "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n"
              "f 1 2 3 4\n"
              "v 5 5 5\n"
              "l 4 5\n"
              "v 1 0 0\nv 1 1 0\nv 0 1 0\nv 5 5 5\n"
              "f 6 7 8\nf 6 8 9\n"
              "v 0 0 0\nv 5 5 5\n"
              "l 10 11\n"
              "v 0 0 0\nv 1 0 0\nv 5 5 5\n"
              "l 12 13\nl 13 14\n"
              "p 5\n"
              "v 1 1 0\nv 0 1 0\nv 5 5 5\n"
              "l 15 16\nl 16 17\n");
    // Neither write may leave its ".tmp" file beside the finished one.
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    // Written twice, the second time over the first file; an unsafe path is
    // refused.
    const std::string bad = RunScript(KEMDO_TEST_MODULE, "obj " + dir + "/../x.obj\n", &ok);
    // The path is refused for its ".." although it would still end inside the test's folder.
    EXPECT_FALSE(ok);
    EXPECT_NE(bad.find("script:1: error: obj: one safe path expected\n"), std::string::npos) << bad;
    const std::string types = RunScript(KEMDO_TEST_MODULE, "types\n", &ok);
    // The module brings CUR2 as well as TSTP. In the runs without a module a CUR2 polygon has no
    // type, which the draw and mesh error cases rely on.
    EXPECT_NE(types.find("polygon type TSTP version 4 \"Test polygon type\" \"MENU_Kemdo2025_TestType\"\n"
                         "polygon type CUR2 version 4 \"Nurbs curve definition Plugin\" "
                         "\"MENU_Kemdo2025_NurbCurveType2\"\n"
                         "polygon types: 2\n"),
              std::string::npos)
        << types;
}

TEST(MeshScript, BadAndHostileLinesNameTheirLine) {
    // The error text is searched for in the output, so an entry without a newline at its end
    // matches just the start of the message.
    struct Case {
        std::string script;
        const char* error;
    };
    const std::string sq = kSquare;
    // Several values sit just past a limit. 4294967296 is 2 to the power 32 and would become the
    // valid point 0 if cut to 32 bits. 1e999 is too large for a double, while 1e39 fits a double
    // but not a float, which is why a map value refuses it. Layers stop at 1000 and tag bytes run
    // from 1 to 255.
    const Case cases[] = {
        {"point 1 2\n", "script:1: error: point: x y z expected\n"},
        {"point 1 2 nan\n", "script:1: error: point: x y z expected\n"},
        {"point 1e999 0 0\n", "script:1: error: point: x y z expected\n"},
        {"point 1 2 3x\n", "script:1: error: point: x y z expected\n"},
        {sq + "polygon FACE a 0 1 4\n", "script:5: error: polygon: no point 4\n"},
        {sq + "polygon FACE a 0 1 4294967296\n", "script:5: error: polygon: no point 4294967296\n"},
        {sq + "polygon FACE a 0 -1 2\n", "script:5: error: polygon: no point -1\n"},
        {sq + "polygon FAC a 0 1 2\n", "script:5: error: polygon: <type> <surface> <points> expected\n"},
        {sq + "polygon FACE a\n", "script:5: error: polygon: <type> <surface> <points> expected\n"},
        {sq + "polygon FACE \"\" 0 1\n", "script:5: error: polygon: <type> <surface> <points> expected\n"},
        {"tag 0 NURB x\n", "script:1: error: tag: no polygon 0\n"},
        {sq + "polygon FACE a 0 1 2\ntag 0 NURBS x\n",
         "script:6: error: tag: <polygon> <ID> [<text>] expected\n"},
        {sq + "polygon FACE a 0 1 2\ntag 0 NURB a\\x00\n", "script:6: error: tag: bad escape"},
        {sq + "polygon FACE a 0 1 2\ntag 0 NURB a\\x4\n", "script:6: error: tag: bad escape"},
        {sq + "polygon FACE a 0 1 2\ntag 0 NURB a\\n\n", "script:6: error: tag: bad escape"},
        {sq + "polygon FACE a 0 1 2\ntag-bytes 0 NURB 65 0\n",
         "script:6: error: tag-bytes: byte codes 1 to 255 expected\n"},
        {sq + "polygon FACE a 0 1 2\ntag-bytes 0 NURB 256\n",
         "script:6: error: tag-bytes: byte codes 1 to 255 expected\n"},
        {"layer 0\n", "script:1: error: layer: one layer number (1 to 1000) expected\n"},
        {"layer 1001\n", "script:1: error: layer: one layer number (1 to 1000) expected\n"},
        {"layers fg\n", "script:1: error: layers: fg <layers> [bg <layers>] expected"},
        {"layers bg 1\n", "script:1: error: layers: fg <layers> [bg <layers>] expected"},
        {"layers fg 1 bg 1\n", "script:1: error: layers: fg <layers> [bg <layers>] expected"},
        {"layers fg 1 bg 2 bg 3\n", "script:1: error: layers: fg <layers> [bg <layers>] expected"},
        {"surface\n", "script:1: error: surface: <name> [r g b] expected\n"},
        {"surface a 1 2 0\n", "script:1: error: surface: colour values 0 to 1 expected\n"},
        {sq + "uv m point 4 0 0\n", "script:5: error: uv: no point 4\n"},
        {sq + "uv m poly 0 1 0 0\n", "script:5: error: uv: no polygon 0\n"},
        {sq + "polygon FACE a 0 1 2\nuv m poly 0 3 0 0\n",
         "script:6: error: uv: point 3 is not a corner of polygon 0\n"},
        {sq + "uv m point 1 0\n", "script:5: error: uv: <map> point <i> <u> <v>"},
        {"select poly 0\n", "script:1: error: select: no polygon 0\n"},
        {"select some\n", "script:1: error: select: no polygon some\n"},
        {"select\n", "script:1: error: select: poly|point <indices>, none or all expected\n"},
        {"select point 0\n", "script:1: error: select: no point 0\n"},
        {sq + "vmap WGHT w point 0 1\nvmap WGHT w point 1 1 2\n",
         "script:6: error: vmap: map \"w\" holds 1 values per point\n"},
        {sq + "uv m point 0 1 2\nvmap TXUV m point 1 1\n", "script:6: error: vmap: map \"m\" holds 2 values"},
        {sq + "vmap MORF m point 0 1 2 3 4 5\n", "script:5: error: vmap: <type> <name> point"},
        {sq + "vmap MORF m point 0 1e39\n", "script:5: error: vmap: <type> <name> point"},
        {sq + "vmap MORF m point 0\n", "script:5: error: vmap: <type> <name> point"},
        {sq + "vmap MOR m point 0 1\n", "script:5: error: vmap: <type> <name> point"},
        {"dump x\n", "script:1: error: dump: no arguments expected\n"},
        {sq + "polygon FACE a 0 1 2\ndraw 0\n", "script:6: error: draw: polygon 0 has no polygon type\n"},
        {sq + "polygon CUR2 a 0 1 2\nmesh 0\n", "script:6: error: mesh: polygon 0 has no polygon type\n"},
        {"draw 0\n", "script:1: error: draw: one polygon index expected\n"},
        {"mesh\n", "script:1: error: mesh: one polygon index expected\n"},
        {"obj\n", "script:1: error: obj: one safe path expected\n"},
        {"obj /tmp/../a.obj\n", "script:1: error: obj: one safe path expected\n"},
        {"object\n", "script:1: error: object: one name expected\n"},
    };
    for (const Case& c : cases) {
        // Starts as true, so a run that never sets it fails the check.
        bool ok = true;
        // The echo line is added to show that the script stops at its first error: its text must
        // not appear in the output.
        const std::string out = RunScript(nullptr, c.script + "echo ran past\n", &ok);
        EXPECT_FALSE(ok) << c.script;
        EXPECT_NE(out.find(c.error), std::string::npos) << c.script << "\n" << out;
        EXPECT_EQ(out.find("ran past"), std::string::npos) << out;
    }
}

TEST(MeshScript, LargeScriptsStayFast) {
    // 20,000 points and polygons, one polygon of 20,000 corners: indices
    // are looked up without a walk per line.
    std::string script;
    const int n = 20000;
    for (int i = 0; i < n; ++i)
        script += "point " + std::to_string(i) + " 0 0\n";
    // i takes the even values 0 to 19996, which gives 9999 triangles, each sharing a corner with
    // the next. The long polygon after them is therefore number 9999, and the total is 10000.
    for (int i = 0; i + 2 < n; i += 2)
        script += "polygon FACE a " + std::to_string(i) + " " + std::to_string(i + 1) + " " +
                  std::to_string(i + 2) + "\n";
    script += "polygon QSUR a";
    // Corners run from 19999 down to 0, so the dump must keep the order given and not sort the
    // indices.
    for (int i = 0; i < n; ++i) {
        script += ' ';
        script += std::to_string(n - 1 - i);
    }
    script += "\nselect all\ndump\n";
    bool ok = false;
    const std::string out = RunScript(nullptr, script, &ok);
    ASSERT_TRUE(ok);
    // The second surface is "Default", which is there besides "a".
    EXPECT_NE(out.find("dump: 20000 points, 10000 polygons, 2 surfaces, 0 vertex maps\n"), std::string::npos);
    EXPECT_NE(out.find("polygon 9999: QSUR layer 1 surface \"a\" points 19999 19998 "), std::string::npos);
}

}  // namespace MeshScriptTest
