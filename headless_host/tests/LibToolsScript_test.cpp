// The library tools driven by scripts over the shape library of
// headless_host/scripts/libtools/ (a post of one and a span of two
// reference points, a shingle and a ridge cap with two presets, a 2 m picket
// shape repeated through [0.1, 0.9], a 0.2 m column): the session, checked
// against the shapes and the clicks, then each tool's own cases.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "headless_host/tests/HostScriptRun.h"

namespace LibToolsScriptTest {

using namespace headless_test;

// The fixture library beside the session, as an absolute path.
std::string Library() {
    return (std::filesystem::path(HEADLESS_SAMPLE).parent_path() / "libtools").string();
}

// A run from the default options with the fixture library as preset folder.
std::string RunLib(const std::string& name, const std::string& lines, bool* ok = nullptr) {
    return RunFresh(KEMDO_MODULE, "libtools", name,
                    "panel set \"preset path\" \"" + Library() +
                        "\"\npanel ok\nactivate KemdoOptions\nobject T\nlayer 1\n" + lines,
                    ok);
}

void ExpectBox(const Box& b, P3 lo, P3 hi, const std::string& what) {
    SCOPED_TRACE(what);
    EXPECT_NEAR(b.lo.x, lo.x, 1e-6);
    EXPECT_NEAR(b.lo.y, lo.y, 1e-6);
    EXPECT_NEAR(b.lo.z, lo.z, 1e-6);
    EXPECT_NEAR(b.hi.x, hi.x, 1e-6);
    EXPECT_NEAR(b.hi.y, hi.y, 1e-6);
    EXPECT_NEAR(b.hi.z, hi.z, 1e-6);
}

// The picket shape along a panel of length L: its top rail over the whole
// length (0.1 high, 0.05 deep) and n pickets a quarter of a module wide,
// the modules stretched so that n of 1.6 m and the 0.4 m ends fill L.
double FenceVolume(double L, int n, double height = 1.0) {
    const double module = L * 1.6 / (n * 1.6 + 0.4);
    return L * 0.1 * height * 0.05 + n * 0.25 * module * height * 0.05;
}

// Columns are 0.2 x 1.2 x 0.2. Volumes summed from a dump's printed
// positions hold about 1e-7.
constexpr double kColumn = 0.2 * 1.2 * 0.2;

TEST(LibToolsScript, SessionShinglesTheRoofAndPlacesElementsAndAFence) {
    std::string script = SessionScript("libtools", TmpDir() + "/libtools_session");
    const std::string rel = "headless_host/scripts/libtools";
    const std::string lib = Library();
    for (size_t at = script.find(rel); at != std::string::npos; at = script.find(rel, at + lib.size()))
        script.replace(at, rel.size(), lib);
    std::filesystem::remove_all(TmpDir() + "/libtools_session");
    bool ok = false;
    const std::string out = RunScript(KEMDO_MODULE, script, &ok);
    ASSERT_TRUE(ok) << out;
    EXPECT_TRUE(std::filesystem::exists(TmpDir() + "/libtools_session/libtools.obj"));
    const std::string dump = LastDump(out);

    // The roof stays; shingles lie over it, with the overhangs.
    const auto roof = Faces(dump, "Default");
    ASSERT_EQ(roof.size(), 5u) << dump;
    const auto shingles = Faces(dump, "Shingle");
    EXPECT_GT(shingles.size(), 100u);
    const Box sb = BoxOf(shingles);
    EXPECT_LT(sb.lo.x, 0.0);
    EXPECT_GT(sb.hi.x, 4.0);
    EXPECT_GT(Volume(shingles), 0.0);
    // One ridge and four hips capped, each cap a closed box facing out.
    const auto caps = Faces(dump, "Cap");
    EXPECT_EQ(caps.size(), 5u * 6u);
    EXPECT_EQ(OpenEdges(caps), 0);
    EXPECT_NEAR(Volume(caps), 0.075, 1e-6);

    // The post stands on its foot at the click, 0.2 x 0.2 and 1 high.
    const auto post = Faces(dump, "Post");
    EXPECT_EQ(OpenEdges(post), 0);
    EXPECT_NEAR(Volume(post), 0.04, 1e-9);
    ExpectBox(BoxOf(post), {5.9, 0, -0.1}, {6.1, 1, 0.1}, "post");
    // The span runs from click to click, its section kept.
    const auto span = Faces(dump, "Span");
    EXPECT_EQ(OpenEdges(span), 0);
    EXPECT_NEAR(Volume(span), 3 * 0.1 * 0.1, 1e-9);
    ExpectBox(BoxOf(span), {6, -0.05, 1.95}, {9, 0.05, 2.05}, "span");

    // Three columns centred on the chain's points, turned along their
    // segments; pickets in the 4.8 m and 3.3 m between them.
    const auto columns = Faces(dump, "Column");
    EXPECT_EQ(OpenEdges(columns), 0);
    EXPECT_NEAR(Volume(columns), 3 * kColumn, 1e-9);
    // Each column's depth lies on one side of its segment (the shape's unit
    // box from 0), centred along it.
    ExpectBox(BoxOf(columns), {-0.1, 0, 5.8}, {5.2, 1.2, 9.6}, "columns");
    const auto fence = Faces(dump, "Fence");
    EXPECT_EQ(OpenEdges(fence), 0);
    EXPECT_NEAR(Volume(fence), FenceVolume(4.8, 3) + FenceVolume(3.3, 2), 1e-7);
}

// A hip roof of five faces over (0, 0) - (4, 2), facing out, then flat
// quads far off up to count polygons in all; all selected.
std::string Roof(int count) {
    std::string s =
        "point 0 0 0\npoint 4 0 0\npoint 4 0 2\npoint 0 0 2\npoint 1 1 1\npoint 3 1 1\n"
        "polygon FACE Default 0 1 2 3\npolygon FACE Default 3 2 5 4\n"
        "polygon FACE Default 2 1 5\npolygon FACE Default 0 3 4\npolygon FACE Default 1 0 4 5\n";
    for (int i = 5; i < count; ++i) {
        char q[300];
        const double x = 100 + 2 * (i % 40), z = 2 * (i / 40);
        std::snprintf(q, sizeof q, "point %g 0 %g\npoint %g 0 %g\npoint %g 0 %g\npoint %g 0 %g\n", x, z, x,
                      z + 1, x + 1, z + 1, x + 1, z);
        s += q;
        std::snprintf(q, sizeof q, "polygon FACE Flat %d %d %d %d\n", 6 + 4 * (i - 5), 7 + 4 * (i - 5),
                      8 + 4 * (i - 5), 9 + 4 * (i - 5));
        s += q;
    }
    return s + "select poly all\nactivate ShinglesTool\npanel set Preset plain.psr\n";
}

TEST(LibToolsScript, ShinglesNeedAClickAndAtMost1024RoofPolygons) {
    // Nothing before the first click, whatever the panel shows.
    std::string out = RunLib("click", Roof(5) + "tool build\ndump\n");
    EXPECT_FALSE(Has(LastDump(out), "surface \"Shingle\"")) << out;
    out = RunLib("clicked", Roof(5) + "tool down 1 0 1 axis 1\ntool build\ndump\n");
    EXPECT_TRUE(Has(LastDump(out), "surface \"Shingle\"")) << out;
    // 1024 polygons are covered; 1025 are refused with the message.
    out = RunLib("1024", Roof(1024) + "tool down 1 0 1 axis 1\ntool build\ndump\n");
    EXPECT_FALSE(Has(out, "Too many roof polygons!")) << out;
    EXPECT_TRUE(Has(LastDump(out), "surface \"Shingle\""));
    out = RunLib("1025", Roof(1025) + "tool down 1 0 1 axis 1\ntool build\ndump\n");
    EXPECT_TRUE(Has(out, "message error: \"Roof Error!\" \"Too many roof polygons!\"")) << out;
    EXPECT_FALSE(Has(LastDump(out), "surface \"Shingle\""));
}

// The tool list edits the working preset: a cap added to a preset without
// one caps the ridge and the hips at the next build; removed, it goes.
TEST(LibToolsScript, ShinglesToolListAddsAndRemovesShapes) {
    const std::string head = Roof(5) + "panel set Preset wide.psr\ntool down 1 0 1 axis 1\n";
    std::string out = RunLib("list", head + "tool build\ndump\n");
    EXPECT_FALSE(Has(LastDump(out), "surface \"Cap\"")) << out;
    out = RunLib("list", head + "panel set Shape cap.s3d\npanel press add\npanel show\ntool build\ndump\n");
    EXPECT_TRUE(Has(out, "\"Shape List\" = 1 \"cap.s3d\"")) << out;
    const auto caps = Faces(LastDump(out), "Cap");
    EXPECT_GE(caps.size(), 4u * 6u) << out;
    EXPECT_EQ(OpenEdges(caps), 0);
    // The same file again is refused; removing the cap leaves the shingle.
    out = RunLib("list", head +
                             "panel set Shape cap.s3d\npanel press add\npanel press add\npanel items \"Shape "
                             "List\"\npanel press Remove\npanel show\ntool build\ndump\n");
    EXPECT_TRUE(Has(out, "panel items \"Shape List\" 2: \"shingle.s3d\" \"cap.s3d\"")) << out;
    EXPECT_TRUE(Has(out, "\"Shape List\" = 0 \"shingle.s3d\"")) << out;
    EXPECT_FALSE(Has(LastDump(out), "surface \"Cap\""));
    EXPECT_TRUE(Has(LastDump(out), "surface \"Shingle\""));
}

// A preset file that does not read (a later version) covers nothing, and
// the build says why.
TEST(LibToolsScript, ShinglesBuildNothingFromAPresetThatDoesNotRead) {
    const std::string lib = TmpDir() + "/libtools_broken_lib";
    std::filesystem::remove_all(lib);
    std::filesystem::copy(Library(), lib, std::filesystem::copy_options::recursive);
    std::ofstream(lib + "/ShingleRoof/Basic/later.psr") << "version 3\n0\n-1\n0\n";
    const std::string out = RunFresh(
        KEMDO_MODULE, "libtools", "broken",
        "panel set \"preset path\" \"" + lib + "\"\npanel ok\nactivate KemdoOptions\nobject T\nlayer 1\n" +
            Roof(5) + "panel set Preset later.psr\ntool down 1 0 1 axis 1\ntool build\ndump\n");
    EXPECT_FALSE(Has(LastDump(out), "surface \"Shingle\"")) << out;
    EXPECT_TRUE(Has(out, "tool build error \"The shingle preset could not be read: nothing is built.\""))
        << out;
}

TEST(LibToolsScript, ShinglesPanelEditsTheWorkingPreset) {
    struct Case {
        const char* name;
        std::string lines;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {"drift held to 0..1",
         "panel set \"Drift X\" 150\npanel show\npanel set \"Drift X\" -10\npanel show\n",
         {"\"Drift X\" = 100 %", "\"Drift X\" = 0 %"}},
        {"preview rows",
         "panel set \"preview rows\" 0\npanel show\npanel set \"preview rows\" 1\npanel show\n",
         {"\"preview rows\" = 1"}},
        {"overlay fix while scaling",
         "panel set \"Allow Shingle Scaling\" 1\npanel show\n",
         {"\"Fix Overlay Y\" = (off)"}},
        // Removing the first entry keeps entry 0 selected, the last leaves none.
        {"remove entries",
         "panel press Remove\npanel show\npanel items \"Shape List\"\npanel press Remove\npanel show\n",
         {"\"Shape List\" = 0 \"cap.s3d\"", "panel items \"Shape List\" 1: \"cap.s3d\"",
          "\"Shape List\" = (off)"}},
        // Another preset replaces the working values; edits are lost.
        {"preset replaces edits",
         "panel set \"Overlay Y\" 0.3\npanel set Preset wide.psr\npanel show\npanel set Preset "
         "plain.psr\npanel "
         "show\n",
         {"\"Overlay Y\" = 0.15", "\"Overlay Y\" = 0.1\n", "\"Shape List\" = 0 \"shingle.s3d\""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string out = RunLib("panel", Roof(5) + c.lines);
        for (const std::string& s : c.shown)
            EXPECT_TRUE(Has(out, s)) << s << "\n" << out;
    }
}

TEST(LibToolsScript, ElementInstancesPointsAndChoices) {
    // As an instance: one "SHP3" polygon at the pivot naming its file.
    std::string out = RunLib("inst",
                             "activate ElementTool\npanel set \"Shape Instances\" instances\npanel set Shape "
                             "post.s3d\n" +
                                 Clicks({{6, 0, 0}}) + "tool build\ntool end keep\ndump\n");
    std::string dump = LastDump(out);
    EXPECT_EQ(CountOf(dump, ": SHP3 layer 1"), 1) << dump;
    EXPECT_EQ(CountOf(dump, ": FACE "), 0);
    EXPECT_TRUE(Has(dump, "tag PART \"post.s3d\"\n  tag SDIR \"Basic\"\n  tag SLIB \"8\"")) << dump;
    EXPECT_TRUE(Has(dump, "point 4: layer 1 (6 0 0)")) << dump;

    // A two-point shape with both points at one place writes nothing.
    out = RunLib("same", "activate ElementTool\npanel set Shape span.s3d\n" + Clicks({{1, 0, 1}, {1, 0, 1}}) +
                             "tool build\ntool end keep\ndump\n");
    EXPECT_TRUE(Has(LastDump(out), "dump: 0 points, 0 polygons")) << out;

    // A typed start point moves the placed post; a shape index beyond the
    // folder is not taken; preview rows 0 are stored as 1.
    out = RunLib("panel",
                 "activate ElementTool\npanel set Shape post.s3d\n" + Clicks({{6, 0, 0}}) +
                     "panel set \"Start Point\" 1 2 0\npanel set Shape 7\npanel set \"preview rows\" 0\n"
                     "tool build\npanel show\ntool end keep\ndump\n");
    EXPECT_TRUE(Has(out, "\"Shape\" = 0 \"post.s3d\"")) << out;
    EXPECT_TRUE(Has(out, "\"preview rows\" = 1")) << out;
    EXPECT_TRUE(Has(out, "\"Start Point\" = 1 2 0")) << out;
    ExpectBox(BoxOf(Faces(LastDump(out), "Post")), {0.9, 0, 1.9}, {1.1, 1, 2.1}, "typed pivot");
}

// The browsers keep their choice in the legacy record, saved with the
// options: a later run shows it.
TEST(LibToolsScript, BrowsersKeepTheirChoiceAcrossRuns) {
    struct Case {
        const char* tool;
        const char* control;
        const char* first;
        const char* second;
    };
    const Case cases[] = {
        {"ElementTool", "Shape", "post.s3d", "span.s3d"},
        {"ShinglesTool", "Preset", "wide.psr", "plain.psr"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        for (const char* name : {c.first, c.second}) {
            const std::string tool = c.tool, control = c.control;
            RunLib("keep", "activate " + tool + "\npanel set " + control + " " + name + "\ntool end keep\n");
            bool ok = false;
            const std::string out = RunScript(KEMDO_MODULE,
                                              "settings " + TmpDir() + "/libtools_keep/s\nactivate " + tool +
                                                  "\npanel show\ntool end keep\n",
                                              &ok);
            ASSERT_TRUE(ok) << out;
            EXPECT_TRUE(Has(out, "\"" + control + "\" = ")) << out;
            EXPECT_TRUE(Has(out, std::string(" \"") + name + "\"\n")) << out;
        }
    }
}

// A legacy record holding choices out of range (a folder and a shape past
// the lists, no preview rows, an unknown "Shape Instances"): the browser
// takes the first folder and wraps the shape, and the post is placed as
// faces.
TEST(LibToolsScript, ElementTakesLegacyChoicesOutOfRange) {
    RunLib("legacy", "activate ElementTool\ntool end keep\n");
    std::string record;
    for (const auto& e : std::filesystem::recursive_directory_iterator(TmpDir() + "/libtools_legacy/s"))
        if (e.path().filename() == "options_hw0.cfg")
            record = e.path().string();
    ASSERT_FALSE(record.empty());
    {
        std::fstream f(record, std::ios::in | std::ios::out | std::ios::binary);
        const auto put = [&](int at, int32_t v) {
            f.seekp(at);
            f.write(reinterpret_cast<const char*>(&v), 4);
        };
        put(1140 + 16, 99);  // folder
        put(1140 + 20, -5);  // shape
        put(1140 + 24, 0);   // preview rows
        put(2040, 7);        // "Shape Instances"
        ASSERT_TRUE(bool(f));
    }
    bool ok = false;
    const std::string out = RunScript(
        KEMDO_MODULE,
        "settings " + TmpDir() + "/libtools_legacy/s\nobject T\nlayer 1\nactivate ElementTool\npanel show\n" +
            Clicks({{0, 0, 0}}) + Clicks({{3, 0, 0}}) + "tool build\ntool end keep\ndump\n",
        &ok);
    ASSERT_TRUE(ok) << out;
    EXPECT_TRUE(Has(out, "\"Library\" = 0 \"Basic\"")) << out;
    EXPECT_TRUE(Has(out, "\"preview rows\" = 1")) << out;
    EXPECT_TRUE(Has(out, "\"Shape Instances\" = 0 \"polygons\"")) << out;
    // -5 wraps to file 1 of 2, whichever the folder lists first.
    const std::string dump = LastDump(out);
    EXPECT_EQ(CountOf(dump, ": SHP3 "), 0);
    EXPECT_EQ(Faces(dump, "Post").size() + Faces(dump, "Span").size(), 6u) << dump;
}

TEST(LibToolsScript, FenceCases) {
    // Segments of 4 and 3.5: panels of 3.8 and 3.3 between the columns.
    const std::string chain3 = Clicks({{0, 0, 0}, {4, 0, 0}, {4, 0, 3.5}});
    const double closing = std::hypot(4.0, 3.5) - 0.2;
    struct Case {
        const char* name;
        std::string lines;
        int columns;
        double fence;  // expected fence volume
        Box fenceBox;  // checked when its lo.x is finite
    };
    const Box none;
    const Case cases[] = {
        // Columns at the three points, two modules in each panel.
        {"open chain",
         chain3,
         3,
         FenceVolume(3.8, 2) + FenceVolume(3.3, 2),
         {{0.1, 0, -0.05}, {4.05, 1, 3.4}}},
        // Without columns the panels run the full segments from the points.
        {"no columns",
         "panel set Column 0\n" + chain3,
         0,
         FenceVolume(4, 2) + FenceVolume(3.5, 2),
         {{0, 0, -0.05}, {4.05, 1, 3.5}}},
        // Closed: no end column, the closing segment gets a panel.
        {"closed", chain3 + "panel press Close\n", 3,
         FenceVolume(3.8, 2) + FenceVolume(3.3, 2) + FenceVolume(closing, 3), none},
        // The last segment alone: its start column, its panel, the end column.
        {"last segment",
         "panel set \"Last segment only\" 1\n" + chain3,
         2,
         FenceVolume(3.3, 2),
         {{4, 0, 0.1}, {4.05, 1, 3.4}}},
        // "Depth" sizes the pickets along the height; 0 keeps their own 1 m.
        {"depth 2.5",
         "panel set 0x8003 2.5\n" + chain3,
         3,
         FenceVolume(3.8, 2, 2.5) + FenceVolume(3.3, 2, 2.5),
         {{0.1, 0, -0.05}, {4.05, 2.5, 3.4}}},
        {"depth 0", "panel set 0x8003 0\n" + chain3, 3, FenceVolume(3.8, 2) + FenceVolume(3.3, 2), none},
        // A chain of one point builds nothing.
        {"one point", Clicks({{0, 0, 0}}), 0, 0, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string out =
            RunLib("fence", "activate FenceTool\n" + c.lines + "tool build\ntool end keep\ndump\n");
        const std::string dump = LastDump(out);
        const auto columns = Faces(dump, "Column"), fence = Faces(dump, "Fence");
        EXPECT_EQ(OpenEdges(columns), 0);
        EXPECT_EQ(OpenEdges(fence), 0);
        EXPECT_NEAR(Volume(columns), c.columns * kColumn, 1e-7) << dump;
        EXPECT_NEAR(Volume(fence), c.fence, 1e-7) << dump;
        if (c.fenceBox.lo.x < 1e300)
            ExpectBox(BoxOf(fence), c.fenceBox.lo, c.fenceBox.hi, c.name);
    }
}

TEST(LibToolsScript, FenceInstancesTerrainAndTheRepeatBound) {
    // Instances: one per column and panel, no faces.
    std::string out =
        RunLib("inst", "activate FenceTool\npanel set \"Shape Instances\" instances\n" +
                           Clicks({{0, 0, 0}, {4, 0, 0}}) + "tool build\ntool end keep\ndump\n");
    std::string dump = LastDump(out);
    EXPECT_EQ(CountOf(dump, ": SHP3 layer 1"), 3) << dump;
    EXPECT_EQ(CountOf(dump, "tag SLIB \"5\""), 1);
    EXPECT_EQ(CountOf(dump, "tag SLIB \"6\""), 2);

    // Projected to terrain: the chain drawn at height 0 stands on a slab's
    // top face 0.5 up.
    out =
        RunLib("terrain",
               "point -1 0.5 -1\npoint -1 0.5 1\npoint 5 0.5 1\npoint 5 0.5 -1\npolygon FACE Ground 0 1 2 3\n"
               "activate FenceTool\npanel set \"Project to terrain\" 1\n" +
                   Clicks({{0, 0, 0}, {4, 0, 0}}) + "tool build\ntool end keep\ndump\n");
    dump = LastDump(out);
    ExpectBox(BoxOf(Faces(dump, "Column")), {-0.1, 0.5, -0.2}, {4.1, 1.7, 0}, "on the terrain");

    // A segment longer than 4096 modules: the pattern is held there and the
    // user told.
    out = RunLib("bound", "activate FenceTool\npanel set Column 0\n" + Clicks({{0, 0, 0}, {7000, 0, 0}}) +
                              "tool build\ntool end keep\n");
    EXPECT_TRUE(Has(out,
                    "message info: \"Fence pattern cut back!\" \"A fence segment repeats its pattern at "
                    "most 4096 times.\""))
        << out.substr(0, 3000);
}

}  // namespace LibToolsScriptTest
