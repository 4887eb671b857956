// The Freeze Nurbs tool driven by scripts over layers it cannot freeze
// whole: a build whose result cannot be written changes nothing and says so,
// sources without finite samples stay as they are, and a build past the
// polygon bound is refused with the count.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "headless_host/tests/HostScriptRun.h"
#include "headless_host/tests/NurbsScript.h"

namespace NurbsFreezeScriptTest {

using headless_test::RunScript;
using headless_test::TmpDir;
using nurbs_script::LastDump;
using nurbs_script::Layer;
using nurbs_script::Layers;
using nurbs_script::Script;
using nurbs_script::Seg;

namespace {

const std::vector<double> kCubic = {0, 0, 0, 0, 1, 1, 1, 1};

// A clamped cubic through four new points from (x, y).
Seg Cubic(Script& s, double x, double y) {
    Seg c;
    for (int k = 0; k < 4; ++k)
        c.pnts.push_back(s.Point(x + k, y + (k == 1 || k == 2 ? 1 : 0), 0));
    c.knots = kCubic;
    return c;
}

// The dump just before the tool is activated (the script's first dump).
std::string FirstDump(const std::string& out) {
    const size_t at = out.find("> dump\n");
    return at == std::string::npos ? "" : LastDump(out.substr(0, out.find("\n> ", at + 7) + 1));
}

// The script's layer, then a dump, the tool (fixed mode, 8 divisions per
// iso interval), its builds and its end keeping what the last build made,
// then a dump.
std::string FreezeScript(const Script& layer, const std::string& builds) {
    return "settings " + TmpDir() + "/freeze_settings\nobject Yard\nlayer 1\n" + layer.text +
           "select all\ndump\nactivate FreezeNurbs\npanel set \"Freeze Mode\" 0\n"
           "panel set \"Divisions per Iso\" 8\n" +
           builds + "tool end\ndump\n";
}

size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

}  // namespace

// A good curve and a flat surface whose outline runs along one line around
// a hole: the surface's frozen face cannot be written, so the build is an
// error, nothing of it stays (no second curve beside the first) and the
// user is told.
TEST(NurbsFreezeScript, AWriteThatFailsLeavesTheLayerAsItWas) {
    Script s;
    s.Curve({Cubic(s, 0, 0)});
    const int a = s.Point(10, 0, 0), b = s.Point(11, 0, 0), c = s.Point(12, 0, 0);
    const int h0 = s.Point(10.5, 0.2, 0), h1 = s.Point(11, 0.4, 0), h2 = s.Point(11.5, 0.2, 0);
    s.Flat({nurbs_script::LineLoop({a, b, c}), nurbs_script::LineLoop({h0, h1, h2})}, "Terrace");
    bool ok = false;
    const std::string out = RunScript(KEMDO_MODULE, FreezeScript(s, "tool build\n"), &ok);
    ASSERT_TRUE(ok) << out;
    const std::string text = "Freeze Nurbs could not write the frozen mesh: nothing was changed.";
    EXPECT_NE(out.find("message error: \"" + text + "\""), std::string::npos) << out;
    EXPECT_NE(out.find("tool build error \"" + text + "\": edit dropped"), std::string::npos) << out;
    EXPECT_EQ(LastDump(out), FirstDump(out));
    std::map<int, Layer> layers = Layers(LastDump(out));
    EXPECT_EQ(layers[1].polys.size(), 2u);
    EXPECT_EQ(layers[1].points, 10u);
}

// Curves the tool cannot sample beside a good one: the good one becomes a
// chain of lines in its place; each other stays once, as it was, and the
// user hears of it once. Before, the write failed unnoticed (the good curve
// then stood twice) or the curve was replaced by a chain of one point.
TEST(NurbsFreezeScript, SourcesWithoutFiniteSamplesStayAsTheyAre) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        std::vector<double> knots, weights;
        double scale;
    } cases[] = {
        {"weights 0 0 0 0", kCubic, {0, 0, 0, 0}, 10},
        {"one infinite weight", kCubic, {1, inf, 1, 1}, 10},
        {"an infinite last knot", {0, 0, 0, 0, 1, 1, 1, inf}, {}, 10},
        {"an empty knot range", {0, 0, 0, 1, 1, 1, 1, 1}, {}, 10},
        // Points up to 0.9e308 weighted 2: their weighted form overflows.
        {"weighted points past the largest number", kCubic, {1, 2, 2, 1}, 1e308},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Script s;
        s.Curve({Cubic(s, 0, 0)});
        Seg bad;
        for (int i = 0; i < 4; ++i)
            bad.pnts.push_back(s.Point(i * 0.3 * k.scale, (0.5 + i % 2 * 0.4) * k.scale, 0));
        bad.knots = k.knots;
        bad.weights = k.weights;
        s.Curve({bad});
        bool ok = false;
        const std::string out = RunScript(KEMDO_MODULE, FreezeScript(s, "tool build\n"), &ok);
        ASSERT_TRUE(ok) << out;
        EXPECT_NE(out.find("tool build ok"), std::string::npos) << out;
        EXPECT_EQ(Count(out,
                        "message warning: \"1 NURBS curve or surface could not be frozen and was left as "
                        "it is.\""),
                  1u)
            << out;
        const std::vector<std::string> before = Layers(FirstDump(out))[1].polys;
        const std::vector<std::string> after = Layers(LastDump(out))[1].polys;
        ASSERT_EQ(before.size(), 2u);
        // The bad curve once, as it was; the good one gone, its chain there.
        ASSERT_EQ(after.size(), 2u) << LastDump(out);
        EXPECT_EQ(std::count(after.begin(), after.end(), before[1]), 1) << LastDump(out);
        EXPECT_EQ(std::count(after.begin(), after.end(), before[0]), 0) << LastDump(out);
        const std::string& chain = after[0] == before[1] ? after[1] : after[0];
        EXPECT_EQ(chain.rfind("CUR2", 0), 0u) << chain;
        EXPECT_NE(chain.find("tag NKNT \"A  !!A  !!"), std::string::npos) << chain;
    }
}

// A grid surface whose weighted points overflow, beside a good one: the good
// one becomes quads, the other stays.
TEST(NurbsFreezeScript, ASurfaceWithoutFiniteSamplesStaysAsItIs) {
    Script s;
    auto grid = [&s](double x, double scale, const std::vector<double>& w) {
        std::vector<int> p;
        for (int u = 0; u < 3; ++u)
            for (int v = 0; v < 3; ++v)
                p.push_back(
                    s.Point((x + u * 0.4) * scale, v * 0.4 * scale, (u == 1 && v == 1) * 0.9 * scale));
        return s.Grid(3, 3, p, 2, {0, 0, 0, 1, 1, 1}, 2, {0, 0, 0, 1, 1, 1}, w, "Roof");
    };
    grid(2, 10, {});
    // The middle point at 0.9e308, weighted 2: its weighted form overflows.
    grid(0, 1e308, {1, 1, 1, 1, 2, 1, 1, 1, 1});
    bool ok = false;
    const std::string out = RunScript(KEMDO_MODULE, FreezeScript(s, "tool build\n"), &ok);
    ASSERT_TRUE(ok) << out;
    EXPECT_NE(
        out.find("message warning: \"1 NURBS curve or surface could not be frozen and was left as it is.\""),
        std::string::npos)
        << out;
    const std::vector<std::string> before = Layers(FirstDump(out))[1].polys;
    const std::vector<std::string> after = Layers(LastDump(out))[1].polys;
    ASSERT_EQ(before.size(), 2u);
    EXPECT_EQ(std::count(after.begin(), after.end(), before[1]), 1) << LastDump(out);
    EXPECT_EQ(std::count(after.begin(), after.end(), before[0]), 0) << LastDump(out);
    // Two spans of 8 divisions each way: 16 x 16 quads.
    EXPECT_EQ(after.size(), 1u + 256u) << LastDump(out);
}

// 512 divisions of one bicubic patch would make 1536 x 1536 quads, past the
// bound of one build: refused with the count, nothing written; 8 divisions
// then build.
TEST(NurbsFreezeScript, ABuildPastThePolygonBoundIsRefused) {
    Script s;
    std::vector<int> p;
    for (int u = 0; u < 4; ++u)
        for (int v = 0; v < 4; ++v)
            p.push_back(s.Point(u, v, (u * v) % 3 * 0.3));
    s.Grid(4, 4, p, 3, kCubic, 3, kCubic, {}, "Canopy");
    bool ok = false;
    const std::string out =
        RunScript(KEMDO_MODULE,
                  FreezeScript(s,
                               "panel set \"Divisions per Iso\" 512\ntool build\n"
                               "dump\n"
                               "panel set \"Divisions per Iso\" 8\ntool test\ntool build\n"),
                  &ok);
    ASSERT_TRUE(ok) << out;
    const std::string text =
        "Freeze Nurbs would make 2359296 polygons, more than the 1048576 one build may write: lower the "
        "divisions.";
    EXPECT_NE(out.find("message error: \"" + text + "\""), std::string::npos) << out;
    EXPECT_NE(out.find("tool build error \"" + text + "\": edit dropped"), std::string::npos) << out;
    // The dump after the refused build: the layer as it was.
    const size_t second = out.find("> dump\n", out.find("> dump\n") + 1);
    ASSERT_NE(second, std::string::npos);
    EXPECT_EQ(LastDump(out.substr(0, out.find("\n> ", second + 7) + 1)), FirstDump(out));
    EXPECT_EQ(Layers(LastDump(out))[1].polys.size(), 24u * 24u);
}

}  // namespace NurbsFreezeScriptTest
