// The net body both surface kinds share: the log text of a named log, one
// body for weighted and plain items (title of the kind, weights only where
// they differ from 1, intervals where set, last column first).

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/system/Log.h"
#include "foundation/tests/SystemTestTmp.h"
#include "geometry/surface/nurbs/BezierSurface.h"
#include "geometry/surface/nurbs/NurbsSurface.h"
#include "geometry/surface/tests/SurfTestNets.h"

namespace NetSurfaceTest {

namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);)
        out.push_back(l);
    return out;
}

// The text a surface logs under a named log. The log keeps its name for the
// rest of the run (it cannot be unnamed), so the file sits in the run's
// temporary folder, not in one removed after the test.
std::string LogText(const Element<double>& s, const std::string& stem) {
    const char* base = getenv("STAVORA_TEST_TMP");
    const std::string name = std::string(base && *base ? base : "/tmp") + "/" + stem;
    const std::string path = name + ".log";
    std::remove(path.c_str());
    LogSetName(name.c_str());
    s.Log("net", 3);
    return SystemTestTmp::Read(path);
}

// Whether the log line of control column v shows each control point of the
// column, first to last, as the log writes it.
void ExpectColumn(const std::string& line, const ObjectGrid<PntPw4<double>>& net, int v, bool weights) {
    std::string want;
    for (int u = 0; u < net.CountU(); ++u) {
        const PntPw4<double>& r = net[u][v];
        char item[64];
        std::snprintf(item, sizeof(item), "  %d", r.pnt);
        want += item;
        if (weights && r.Weight() != 1.0) {
            std::snprintf(item, sizeof(item), "<%.2f>", r.Weight());
            want += item;
        }
        if (r.uv.start >= 0 && r.uv.count > 0) {
            std::snprintf(item, sizeof(item), "-%d(%d) ", r.uv.start, r.uv.count);
            want += item;
        }
    }
    EXPECT_NE(line.find(want), std::string::npos) << "column " << v << ": " << line << " / " << want;
}

TEST(NetSurfaceTest, BothKindsLogTheirNetLastColumnFirst) {
    std::mt19937 g(24);
    for (int trial = 0; trial < 6; ++trial) {
        const bool cu = trial % 3 == 1, cv = trial % 3 == 2;
        surftest::Net n = surftest::RandomNet(g, 1 + trial % 3, 2, cu, cv, true);
        // One interval in both nets, shown by both kinds.
        n.rat[1][0].uv = Interval(2, 3);
        n.plain[1][0].uv = Interval(2, 3);
        Points<double> pts;
        NurbsSurface<double> rat(&pts);
        BezierSurface<double> plain(&pts);
        rat.KnotUM() = plain.KnotUM() = n.ku;
        rat.KnotVM() = plain.KnotVM() = n.kv;
        rat.NetM() = n.rat;
        plain.NetM() = n.plain;
        const int nu = rat.CountU(), nv = rat.CountV();

        const struct {
            const Element<double>* s;
            const char* title;
            bool weights;
        } kinds[] = {{&rat, "NURBS surface", true}, {&plain, "Bezier surface", false}};
        for (const auto& k : kinds) {
            const std::vector<std::string> lines = Lines(LogText(*k.s, "NetSurface_test"));
            ASSERT_GE(lines.size(), size_t(1 + nv)) << k.title;
            const std::string title =
                "net 3: " + std::string(k.title) + " " + std::to_string(nu) + " x " + std::to_string(nv);
            EXPECT_NE(lines[0].find(title), std::string::npos) << lines[0];
            for (int v = nv - 1, line = 1; v >= 0; --v, ++line)
                ExpectColumn(lines[size_t(line)], n.rat, v, k.weights);
            // Plain items never show a weight; the weighted net has some other than 1.
            bool anyWeight = false;
            for (int i = 1; i <= nv; ++i)
                anyWeight = anyWeight || lines[size_t(i)].find('<') != std::string::npos;
            EXPECT_EQ(anyWeight, k.weights) << k.title;
        }
    }
}

}  // namespace

}  // namespace NetSurfaceTest
