// The NURBS file commands of the plug-in module driven by scripts: a layer
// of faces, a curve and surfaces saved and loaded into another layer, the
// version check, and the messages and unchanged layers of failed saves and
// loads.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "headless_host/tests/HostScriptRun.h"
#include "headless_host/tests/NurbsScript.h"

namespace NurbsFileScriptTest {

using headless_test::RunScript;
using headless_test::TmpDir;
using nurbs_script::LastDump;
using nurbs_script::Layer;
using nurbs_script::Layers;
using nurbs_script::LineLoop;
using nurbs_script::Script;
using nurbs_script::Seg;

namespace {

// Faces over shared points, a grid surface resting on two of them, a cubic
// curve and a flat surface of four lines, all in layer 1.
const char kLayer[] =
    "object Pavilion\n"
    "layer 1\n"
    "surface Floor 0.6 0.6 0.6\n"
    "point 0 0 0\npoint 4 0 0\npoint 4 3 0\npoint 0 3 0\n"
    "point 0 0 2.5\npoint 4 0 2.5\npoint 0 3 2.5\n"
    "polygon FACE Floor 0 1 2 3\n"
    "polygon FACE Floor 0 4 5 1\n"
    "polygon FACE Floor 0 3 6 4\n"
    "surface Roof\n"
    "point 0 1.5 3.5\npoint 2 0 3\npoint 2 1.5 4\npoint 2 3 3\npoint 4 1.5 3.5\npoint 4 3 2.5\n"
    "polygon QSUR Roof 4 7 6 8 9 10 5 11 12\n"
    "tag 3 NURB @CC\n"
    "tag 3 NKNT \"B   !!!B   !!!\"\n"
    "tag 3 NWGT !!!!!!!!!\n"
    "tag 3 CHCK I\n"
    "point 0 -1 0\npoint 1.5 -2 0\npoint 2.5 -2 0\npoint 4 -1 0\n"
    "polygon CUR2 \"Nurbs Curve\" 13 14 15 16\n"
    "tag 4 NURB AD\n"
    "tag 4 NKNT \"C    !!!!\"\n"
    "tag 4 NWGT !!!!\n"
    "surface Terrace\n"
    "point 5 0 0\npoint 8 0 0\npoint 8 3 0\npoint 5 3 0\n"
    "polygon QSUR Terrace 17 18 18 19 19 20 20 17\n"
    "tag 5 NURB AADBBBB\n"
    "tag 5 NKNT \"A  !!A  !!A  !!A  !!\"\n"
    "tag 5 NWGT !!!!!!!!\n"
    "tag 5 CHCK H\n"
    "select all\n";

// The layer saved to dir/r<k> and loaded into layer k + 2, rounds times,
// then a dump.
std::string SaveLoadScript(const Script& layer, const std::string& dir, int rounds) {
    std::string s = "object Yard\nlayer 1\n" + layer.text;
    for (int k = 0; k < rounds; ++k) {
        const std::string file = dir + "/r" + std::to_string(k);
        s += "answer file " + file + "\nactivate \"Save Nurbs Sel\"\nlayer " + std::to_string(k + 2) +
             "\nanswer file " + file + ".nurbs\nactivate \"Load Nurbs To Lyr\"\n";
    }
    return s + "dump\n";
}

const std::vector<double> kCubic = {0, 0, 0, 0, 1, 1, 1, 1};

size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// The layer and a script that loads the file into layer 2 and dumps.
std::string LoadScript(const Script& layer, const std::string& file) {
    return "object Yard\nlayer 1\n" + layer.text + "dump\nlayer 2\nanswer file " + file +
           "\nactivate \"Load Nurbs To Lyr\"\ndump\n";
}

// The dump before the load.
std::string FirstDump(const std::string& out) {
    const size_t at = out.find("> dump\n");
    return at == std::string::npos ? "" : LastDump(out.substr(0, out.find("\n> ", at + 7) + 1));
}

// A dump without its first line (the current layer).
std::string Mesh(const std::string& dump) {
    return dump.substr(dump.find('\n') + 1);
}

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

template <class V>
V Get(const std::string& b, size_t at) {
    V v{};
    std::memcpy(&v, b.data() + at, sizeof v);
    return v;
}

template <class V>
void Put(std::string& b, size_t at, V v) {
    std::memcpy(b.data() + at, &v, sizeof v);
}

// A NURBS file of one chunk: u32 count, u64 key, u32 marker, u64 and u32
// reserved, u64 data size at 28, u64 data check at 36 (0 checks nothing),
// u64 version size at 44, the version, then the data: the model's int32
// point count, 32 bytes a point, int32 UV count, 20 bytes a UV, int32
// element count, the elements.
constexpr size_t kSizeAt = 28, kCheckAt = 36, kVerSizeAt = 44, kVerAt = 52;

size_t DataAt(const std::string& b) {
    return kVerAt + Get<uint64_t>(b, kVerSizeAt);
}

size_t ElemCountAt(const std::string& b) {
    const size_t d = DataAt(b);
    const size_t uvs = d + 4 + 32 * size_t(Get<int32_t>(b, d));
    return uvs + 4 + 20 * size_t(Get<int32_t>(b, uvs));
}

// Data edited in place of the chunk's: its size set, its check dropped.
void SetData(std::string& b, const std::string& data) {
    b = b.substr(0, DataAt(b)) + data;
    Put<uint64_t>(b, kSizeAt, data.size());
    Put<uint64_t>(b, kCheckAt, 0);
}

// Each file of dir loaded into layer 2 beside s's layer is refused: the
// edit ends in error, the message names the reason and the file, and the
// layers stay as they were.
void ExpectLoadsRefused(const Script& s, const std::string& dir,
                        std::initializer_list<std::pair<const char*, const char*>> cases) {
    for (const auto& [name, why] : cases) {
        SCOPED_TRACE(name);
        const std::string file = dir + "/" + name;
        bool ok = false;
        const std::string out = RunScript(KEMDO_MODULE, LoadScript(s, file), &ok);
        ASSERT_TRUE(ok) << out;
        EXPECT_NE(out.find("edit begin 1\nedit done 1\nmessage error: \"" + std::string(why) + "\" \"" +
                           file + "\"\nactivate result 0\n"),
                  std::string::npos)
            << out;
        EXPECT_EQ(Mesh(LastDump(out)), Mesh(FirstDump(out)));
    }
}

}  // namespace

TEST(NurbsFileScript, SavedLayerLoadsIntoAnotherLayer) {
    const std::string dir = TmpDir() + "/nurbs_file";
    std::filesystem::remove_all(dir);
    const std::string script = std::string(kLayer) + "answer file " + dir +
                               "/b.c/pavilion\n"
                               "activate \"Save Nurbs Sel\"\n"
                               "layer 2\n"
                               "answer file " +
                               dir +
                               "/b.c/pavilion.nurbs\n"
                               "activate \"Load Nurbs To Lyr\"\n"
                               "dump\n";
    bool ok = false;
    const std::string out = RunScript(KEMDO_MODULE, script, &ok);
    ASSERT_TRUE(ok) << out;
    EXPECT_TRUE(std::filesystem::is_regular_file(dir + "/b.c/pavilion.nurbs"));
    EXPECT_NE(out.find("file request save \"Save\" base \"nurbs\" -> \"" + dir +
                       "/b.c/pavilion\"\n"
                       "edit begin 0\nedit done 0\nactivate result 0\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("edit begin 1\nedit done 0\nactivate result 0\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("message"), std::string::npos) << out;
    std::map<int, Layer> layers = Layers(LastDump(out));
    ASSERT_EQ(layers.size(), 2u) << out;
    ASSERT_EQ(layers[1].polys.size(), 6u);
    EXPECT_EQ(layers[2].polys, layers[1].polys);
    // Points shared by faces and the surface stay shared.
    EXPECT_EQ(layers[1].used, 21u);
    EXPECT_EQ(layers[2].used, 21u);
}

TEST(NurbsFileScript, OtherVersionsAndFailures) {
    const std::string dir = TmpDir() + "/nurbs_file_fail";
    std::filesystem::remove_all(dir);
    // A folder where the file should go: the save cannot put its file there.
    std::filesystem::create_directories(dir + "/taken.nurbs");
    const std::string script = std::string(kLayer) +
                               "activate \"Save Nurbs Sel\" version 4\n"
                               "activate \"Load Nurbs To Lyr\" version 4\n"
                               "answer file " +
                               dir +
                               "/taken\n"
                               "activate \"Save Nurbs Sel\"\n"
                               "dump\n"
                               "answer file " +
                               dir +
                               "/missing.nurbs\n"
                               "activate \"Load Nurbs To Lyr\"\n"
                               "dump\n";
    bool ok = false;
    const std::string out = RunScript(KEMDO_MODULE, script, &ok);
    ASSERT_TRUE(ok) << out;
    // Version 4 is refused before any requester.
    EXPECT_NE(out.find("> activate \"Save Nurbs Sel\" version 4\n"
                       "activate MENU_Kemdo2025_Save Nurbs Sel version 4\nactivate result 1\n"
                       "> activate \"Load Nurbs To Lyr\" version 4\n"
                       "activate MENU_Kemdo2025_Load Nurbs To Lyr version 4\nactivate result 1\n"),
              std::string::npos)
        << out;
    // The failed save tells the user; the edit still ends without error.
    EXPECT_NE(
        out.find("edit begin 0\nedit done 0\nmessage error: \"The NURBS file could not be written:\" \"" +
                 dir + "/taken.nurbs\"\nactivate result 0\n"),
        std::string::npos)
        << out;
    EXPECT_TRUE(std::filesystem::is_directory(dir + "/taken.nurbs"));
    // A file that cannot be read leaves the layer as it was.
    const size_t first = out.find("> dump\n");
    ASSERT_NE(first, std::string::npos);
    const std::string before = LastDump(out.substr(0, out.find("\n> answer", first) + 1));
    EXPECT_EQ(LastDump(out), before);
    EXPECT_EQ(Layers(LastDump(out)).size(), 1u);
}

// A layer of every kind of element: faces (a triangle, a quad, a pentagon,
// a face with two holes and one of two loops touching at a corner), curves
// (a rational cubic of two segments, a closed chain of lines), Bezier and
// NURBS grid surfaces, flat surfaces (with a hole; with a cubic edge), a UV
// map with point and polygon values and sketch colours. Saved and loaded it
// is the same layer, polygon by polygon, and holds no other point.
TEST(NurbsFileScript, EveryKindOfElementRoundTrips) {
    Script s;
    auto pts = [&s](const std::vector<std::vector<double>>& xyz) {
        std::vector<int> r;
        for (const auto& p : xyz)
            r.push_back(s.Point(p[0], p[1], p[2]));
        return r;
    };
    const std::vector<int> tri = pts({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    const int triPol = s.Polygon("FACE", "Floor", tri);
    s.Tag(triPol, "COLR", "Green");
    std::vector<int> quad = pts({{2, 0, 0}, {2, 1, 0.5}, {1, 1, 0}});
    quad.insert(quad.begin(), tri[1]);
    s.Polygon("FACE", "Floor", quad);
    const std::vector<int> pent = pts({{3, 0, 0}, {4, 0, 0}, {4.5, 1, 0}, {3.5, 2, 0}, {2.5, 1, 0}});
    s.Polygon("FACE", "Wall", pent);
    const std::vector<int> o = pts({{10, 0, 0}, {20, 0, 0}, {20, 10, 0}, {10, 10, 0}});
    const std::vector<int> h = pts({{12, 2, 0}, {14, 2, 0}, {14, 4, 0}, {12, 4, 0}});
    const std::vector<int> g = pts({{16, 6, 0}, {18, 6, 0}, {18, 8, 0}, {16, 8, 0}});
    // The chain as the writer makes it: along the outline from its first
    // corner, into each hole from its nearest outline corner.
    const int court = s.Polygon(
        "FACE", "Court",
        {o[0], o[1], o[2], g[2], g[1], g[0], g[3], g[2], o[2], o[3], o[0], h[0], h[3], h[2], h[1], h[0]});
    s.Tag(court, "COLR", "Red");
    const std::vector<int> t =
        pts({{30, 0, 0}, {32, 0, 0}, {32, 2, 0}, {30, 2, 0}, {34, 2, 0}, {34, 4, 0}, {32, 4, 0}});
    s.Polygon("FACE", "Court", {t[0], t[1], t[2], t[4], t[5], t[6], t[2], t[3]});

    Seg a, b;
    a.pnts = pts({{0, 5, 0}, {1, 6, 0}, {2, 6, 0}, {3, 5, 0}});
    a.knots = b.knots = kCubic;
    b.pnts = {a.pnts[3]};
    for (int p : pts({{4, 4, 1}, {5, 4, 1}, {6, 5, 1}}))
        b.pnts.push_back(p);
    b.weights = {1, 0.5, 2, 1};
    s.Tag(s.Curve({a, b}), "COLR", "White");
    s.Curve(LineLoop(pts({{0, 8, 0}, {2, 8, 0}, {1, 9, 0}})));

    std::vector<int> roof, dome;
    for (int u = 0; u < 3; ++u)
        for (int v = 0; v < 3; ++v) {
            roof.push_back(s.Point(u, 20 + v, u == 1 && v == 1 ? 1 : 0));
            dome.push_back(s.Point(10 + u, 20 + v, u == 1 && v == 1 ? 2 : 0));
        }
    s.Grid(3, 3, roof, 2, {0, 0, 0, 1, 1, 1}, 2, {0, 0, 0, 1, 1, 1}, {}, "Roof");
    s.Tag(
        s.Grid(3, 3, dome, 2, {0, 0, 0, 1, 1, 1}, 2, {0, 0, 0, 1, 1, 1}, {1, 1, 1, 1, 3, 1, 1, 1, 1}, "Dome"),
        "COLR", "Blue");
    const std::vector<int> to = pts({{20, 20, 0}, {30, 20, 0}, {30, 30, 0}, {20, 30, 0}});
    const std::vector<int> th = pts({{22, 22, 0}, {22, 24, 0}, {24, 24, 0}});
    s.Flat({LineLoop(to), LineLoop(th)}, "Terrace");
    const std::vector<int> po = pts({{40, 20, 0}, {41, 21, 0}, {43, 21, 0}, {44, 20, 0}});
    Seg edge{po, 3, kCubic, {}};
    s.Tag(s.Flat({{edge, nurbs_script::Line(po[3], po[0])}}, "Path"), "COLR", "Orang");

    for (size_t k = 0; k < quad.size(); ++k)
        s.Line("uv Grass point " + std::to_string(quad[k]) + " " + std::to_string(k % 2) + " " +
               std::to_string(k / 2));
    for (int k = 0; k < 3; ++k)
        s.Line("uv Grass poly " + std::to_string(triPol) + " " + std::to_string(tri[size_t(k)]) + " 0.25 " +
               std::to_string(k) + ".5");

    const std::string dir = TmpDir() + "/nurbs_every_kind";
    std::filesystem::remove_all(dir);
    bool ok = false;
    const std::string out = RunScript(KEMDO_MODULE, SaveLoadScript(s, dir, 1), &ok);
    ASSERT_TRUE(ok) << out;
    EXPECT_EQ(out.find("message"), std::string::npos) << out;
    std::map<int, Layer> layers = Layers(LastDump(out));
    ASSERT_EQ(layers[1].polys.size(), 11u) << out;
    ASSERT_EQ(layers[2].polys.size(), layers[1].polys.size()) << LastDump(out);
    for (size_t i = 0; i < layers[1].polys.size(); ++i)
        EXPECT_EQ(layers[2].polys[i], layers[1].polys[i]) << i;
    EXPECT_EQ(layers[2].pointValues, layers[1].pointValues);
    EXPECT_EQ(Count(LastDump(out), "tag COLR"), 10u);
    EXPECT_EQ(layers[2].points, layers[1].points);
    EXPECT_EQ(layers[2].used, layers[2].points);
}

// Polygons the host reader refuses (weights and knots the stored-model
// readers refuse, a line, faces whose hole is not inside) are not saved,
// and neither are their points: the file loads whole, the good elements and
// their points only, and the save says how many polygons it left out.
// Before, one such curve made the whole file unloadable, silently.
TEST(NurbsFileScript, SavedFilesAlwaysLoad) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    Script s;
    s.Polygon("FACE", "Floor", {s.Point(0, 0, 0), s.Point(1, 0, 0), s.Point(1, 1, 0), s.Point(0, 1, 0)});
    auto cubic = [&s](double y, const std::vector<double>& knots, const std::vector<double>& weights) {
        Seg c;
        for (int k = 0; k < 4; ++k)
            c.pnts.push_back(s.Point(k, y + k % 2, 0));
        c.knots = knots;
        c.weights = weights;
        return s.Curve({c});
    };
    cubic(2, kCubic, {1, 2, 2, 1});
    cubic(4, kCubic, {0, 0, 0, 0});
    cubic(6, kCubic, {1, -1, 1, 1});
    cubic(8, kCubic, {1, nan, 1, 1});
    cubic(10, {0, 0, 0, 0, 1, 1, 1, inf}, {});
    cubic(12, {0, 0, 0, 1, 1, 1, 1, 1}, {});
    std::vector<int> g;
    for (int k = 0; k < 4; ++k)
        g.push_back(s.Point(20 + k / 2, k % 2, 0));
    s.Grid(2, 2, g, 1, {0, 0, 1, 1}, 1, {0, 0, 1, 1}, {1, inf, 1, 1}, "Roof");
    s.Polygon("FACE", "Floor", {s.Point(30, 0, 0), s.Point(31, 0, 0)});
    // A square and a triangle beside it running the other way: a hole out
    // of its outline. A square whose hole shares a corner with it and is
    // entered again from the far corner: it does not read back the same.
    std::vector<int> o, b;
    for (double xy : {0.0, 1.0})
        (void)xy;
    for (const auto& p : std::vector<std::vector<double>>{{40, 0}, {50, 0}, {50, 10}, {40, 10}})
        o.push_back(s.Point(p[0], p[1], 0));
    for (const auto& p : std::vector<std::vector<double>>{{30, 0}, {30, -10}, {40, -10}})
        b.push_back(s.Point(p[0], p[1], 0));
    s.Polygon("FACE", "Court", {o[0], o[1], o[2], o[3], o[0], b[2], b[1], b[0]});
    std::vector<int> p, h;
    for (const auto& q : std::vector<std::vector<double>>{{60, 0}, {70, 0}, {70, 10}, {60, 10}})
        p.push_back(s.Point(q[0], q[1], 0));
    for (const auto& q : std::vector<std::vector<double>>{{63, 3}, {66, 3}, {66, 6}, {63, 6}})
        h.push_back(s.Point(q[0], q[1], 0));
    s.Polygon("FACE", "Court", {p[0], p[1], p[2], p[3], p[0], h[0], h[3], h[2], h[1], h[0], p[2], h[2]});

    const std::string dir = TmpDir() + "/nurbs_always_load";
    std::filesystem::remove_all(dir);
    bool ok = false;
    const std::string out = RunScript(KEMDO_MODULE, SaveLoadScript(s, dir, 1), &ok);
    ASSERT_TRUE(ok) << out;
    EXPECT_NE(
        out.find("message warning: \"9 polygons of the layer could not be read and were not saved:\" \"" +
                 dir + "/r0.nurbs\""),
        std::string::npos)
        << out;
    EXPECT_EQ(Count(out, "message"), 1u) << out;
    std::map<int, Layer> layers = Layers(LastDump(out));
    ASSERT_EQ(layers[2].polys.size(), 2u) << LastDump(out);
    EXPECT_EQ(layers[2].polys[0], layers[1].polys[0]);
    EXPECT_EQ(layers[2].polys[1], layers[1].polys[1]);
    EXPECT_EQ(layers[2].points, 8u);
}

// Faces whose chain visits a point twice are read as what the writer makes
// and reads back: saved and loaded twice they come back the same, or the
// save tells that it could not read them. Before, two triangles on one edge
// and a hole entered twice changed at every round.
TEST(NurbsFileScript, FacesThroughAPointTwiceReadBackTheSame) {
    struct Case {
        const char* name;
        std::vector<std::vector<double>> pnts;
        std::vector<int> chain;
        bool read;
    } cases[] = {
        {"two triangles on one edge of a square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {0, 2, 3, 0, 1, 2}, true},
        {"two triangles on one edge, one around the other",
         {{0, 0}, {-0.5, 1.5}, {1, 1}, {0, 1}},
         {0, 2, 3, 0, 1, 2},
         true},
        {"the same square twice", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {0, 1, 2, 3, 0, 1, 2, 3}, true},
        {"a repeated corner", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {0, 1, 2, 2, 3}, true},
        {"two squares touching at a corner",
         {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {2, 1}, {2, 2}, {1, 2}},
         {0, 1, 2, 4, 5, 6, 2, 3},
         true},
        {"a hole twice",
         {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {3, 3}, {6, 3}, {6, 6}, {3, 6}},
         {0, 1, 2, 3, 0, 4, 7, 6, 5, 4, 7, 6, 5, 4},
         true},
        {"a hole entered again from another corner",
         {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {3, 3}, {6, 3}, {6, 6}, {3, 6}},
         {0, 1, 2, 3, 0, 4, 7, 6, 5, 4, 2, 6},
         false},
        {"a hole out of its outline",
         {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {-10, 0}, {-10, -10}, {0, -10}},
         {0, 1, 2, 3, 0, 6, 5, 4},
         false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Script s;
        std::vector<int> p;
        for (const auto& q : k.pnts)
            p.push_back(s.Point(q[0], q[1], 0));
        std::vector<int> chain;
        for (int i : k.chain)
            chain.push_back(p[size_t(i)]);
        s.Polygon("FACE", "Floor", chain);
        const std::string dir = TmpDir() + "/nurbs_faces_twice";
        std::filesystem::remove_all(dir);
        bool ok = false;
        const std::string out = RunScript(KEMDO_MODULE, SaveLoadScript(s, dir, 2), &ok);
        ASSERT_TRUE(ok) << out;
        std::map<int, Layer> layers = Layers(LastDump(out));
        EXPECT_EQ(layers[2].polys.size(), k.read ? 1u : 0u) << LastDump(out);
        EXPECT_EQ(layers[3].polys, layers[2].polys) << LastDump(out);
        EXPECT_EQ(
            Count(out, "message warning: \"1 polygon of the layer could not be read and was not saved:\""),
            k.read ? 0u : 1u)
            << out;
    }
}

// Loads that give no model leave the layer as it was, end the edit in
// error and tell which file and why.
TEST(NurbsFileScript, FailedLoadsTellWhy) {
    const std::string dir = TmpDir() + "/nurbs_failed_loads";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir + "/folder.nurbs");
    Script s;
    s.Polygon("FACE", "Floor", {s.Point(0, 0, 0), s.Point(1, 0, 0), s.Point(1, 1, 0), s.Point(0, 1, 0)});
    bool ok = false;
    const std::string saved = RunScript(KEMDO_MODULE, SaveLoadScript(s, dir, 1), &ok);
    ASSERT_TRUE(ok) << saved;
    const std::string good = ReadBytes(dir + "/r0.nurbs");
    ASSERT_GT(good.size(), DataAt(good));
    WriteBytes(dir + "/cut.nurbs", good.substr(0, good.size() / 2));
    WriteBytes(dir + "/junk.nurbs", "not a chunk file");
    std::string damaged = good;
    std::string data = good.substr(DataAt(good));
    Put<int32_t>(data, ElemCountAt(good) - DataAt(good), 1000);
    SetData(damaged, data);
    WriteBytes(dir + "/damaged.nurbs", damaged);
    std::string newer = good;
    const size_t v = newer.find(std::string("2\0"
                                            "0\0"
                                            "2\0"
                                            "0\0",
                                            8),
                                kVerAt);
    ASSERT_NE(v, std::string::npos);
    newer[v + 4] = '9';
    newer[v + 6] = '9';
    WriteBytes(dir + "/newer.nurbs", newer);
    ExpectLoadsRefused(s, dir,
                       {
                           {"missing.nurbs", "The NURBS file could not be opened:"},
                           {"folder.nurbs", "The NURBS file could not be opened:"},
                           {"cut.nurbs", "The NURBS file is damaged or cut short:"},
                           {"junk.nurbs", "The NURBS file is damaged or cut short:"},
                           {"damaged.nurbs", "The NURBS model in the file is damaged:"},
                           {"newer.nurbs", "The NURBS file was written by a newer version:"},
                       });
}

// A file that cannot load whole loads nothing, and the load says why: one
// holding a cubic over an empty knot range (no layer holds it) beside a good
// curve, or one holding a curve of no segment, which the model reader
// refuses. Before, the good elements loaded and the rest was left out.
TEST(NurbsFileScript, LoadOfWhatNoLayerHoldsLoadsNothing) {
    const std::string dir = TmpDir() + "/nurbs_left_out";
    std::filesystem::remove_all(dir);
    Script s;
    s.Polygon("FACE", "Floor", {s.Point(0, 0, 0), s.Point(1, 0, 0), s.Point(1, 1, 0), s.Point(0, 1, 0)});
    for (double y : {2.0, 4.0}) {
        Seg c;
        for (int k = 0; k < 4; ++k)
            c.pnts.push_back(s.Point(k, y + k % 2, 0));
        c.knots = kCubic;
        s.Curve({c});
    }
    bool ok = false;
    const std::string saved = RunScript(KEMDO_MODULE, SaveLoadScript(s, dir, 1), &ok);
    ASSERT_TRUE(ok) << saved;
    const std::string good = ReadBytes(dir + "/r0.nurbs");

    // The second curve's knots 0 0 0 0 1 1 1 1 become 0 0 0 1 1 1 1 1.
    std::string emptyRange = good;
    std::string data = good.substr(DataAt(good));
    std::string knots;
    for (double k : kCubic)
        knots.append(reinterpret_cast<const char*>(&k), sizeof k);
    const size_t first = data.find(knots);
    const size_t second = data.find(knots, first + 1);
    ASSERT_NE(second, std::string::npos);
    Put<double>(data, second + 3 * sizeof(double), 1.0);
    SetData(emptyRange, data);
    WriteBytes(dir + "/range.nurbs", emptyRange);

    // A curve of no segment first: kind 1, material -1, sketch -1, 0 segments.
    std::string noSegment = good;
    data = good.substr(DataAt(good));
    const size_t count = ElemCountAt(good) - DataAt(good);
    Put<int32_t>(data, count, Get<int32_t>(data, count) + 1);
    std::string curve;
    for (int32_t w : {1, -1, -1, 0})
        curve.append(reinterpret_cast<const char*>(&w), sizeof w);
    data.insert(count + 4, curve);
    SetData(noSegment, data);
    WriteBytes(dir + "/nosegment.nurbs", noSegment);

    ExpectLoadsRefused(
        s, dir,
        {
            {"range.nurbs", "1 element of the NURBS file cannot be held by a layer, nothing was loaded:"},
            {"nosegment.nurbs", "The NURBS model in the file is damaged:"},
        });
}

}  // namespace NurbsFileScriptTest
