// The railing tools driven by scripts: the railings session (a drawn
// railing with posts, sub-posts and slabs, a spline rail, a railing along
// two picked box edges), and the tools' own cases: a chain of one point, the
// ground viewports "Front" and "Bottom", the alternate button, two picked
// chains, the panel's offered controls and stored counts, and a build past
// the sub-post limit.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "headless_host/tests/HostScriptRun.h"

namespace RailingsScriptTest {

using headless_test::CountOf;
using headless_test::Has;
using headless_test::LastDump;
using headless_test::SessionScript;
using headless_test::TmpDir;

using P = headless_test::P3;
using headless_test::Clicks;

// Each run starts from the default options (the tools save theirs).
std::string RunRailings(const std::string& name, const std::string& lines, bool* okOut = nullptr) {
    return headless_test::RunFresh(KEMDO_MODULE, "railings", name, lines, okOut);
}

// The dump's points from index first on.
std::vector<P> Points(const std::string& dump, int first = 0) {
    std::vector<P> pts;
    std::istringstream in(dump);
    std::string line;
    while (std::getline(in, line)) {
        int i = 0;
        P p{};
        if (std::sscanf(line.c_str(), "point %d: layer 1 (%lf %lf %lf)", &i, &p.x, &p.y, &p.z) == 4 &&
            i >= first)
            pts.push_back(p);
    }
    return pts;
}

// The range of a coordinate over points.
struct Range {
    double lo = 1e300, hi = -1e300;
};
Range Of(const std::vector<P>& pts, double P::*c) {
    Range r;
    for (const P& p : pts) {
        r.lo = std::fmin(r.lo, p.*c);
        r.hi = std::fmax(r.hi, p.*c);
    }
    return r;
}

TEST(RailingsScript, SessionBuildsTheDrawnTheSplineAndTheEdgeRailings) {
    const std::string dir = TmpDir() + "/railings_session";
    const std::string out = RunRailings("session", SessionScript("railings", dir));
    EXPECT_EQ(CountOf(out, "tool build ok"), 4) << out;
    // The sub-post count typed as 0 is stored as 1.
    EXPECT_TRUE(Has(out, "  \"Count\" = 1\n  ----\n  \"Filling\" = 1")) << out;
    const std::string dump = LastDump(out);
    EXPECT_TRUE(Has(dump, "surface \"Rail\" (0.27734375 0.27734375 0.25390625)")) << dump;
    EXPECT_TRUE(Has(dump, "surface \"Fill\" (0.784313725 0.882352941 1)")) << dump;
    // Two closed slabs between the three posts, six faces each; the box.
    EXPECT_EQ(CountOf(dump, "FACE layer 1 surface \"Fill\""), 12) << dump;
    EXPECT_EQ(CountOf(dump, "FACE layer 1 surface \"Box\""), 6) << dump;
    EXPECT_GT(CountOf(dump, "QSUR layer 1 surface \"Rail\""), 20) << dump;
    // The drawn railing (x 0..3 at z 0..2) and the spline's rail (z 4..5)
    // stand from the line up to the top rail's 0.9 + 0.02; the edge railing
    // stands on the box's top (y 1) along x 5..7 at z 2 and z 0..2 at x 7,
    // its rail lengthened by 0.1.
    const std::vector<P> pts = Points(dump, 8);
    std::vector<P> drawn, spline, edges;
    for (const P& p : pts)
        (p.x > 4.5 ? edges : p.z > 3 ? spline : drawn).push_back(p);
    ASSERT_FALSE(drawn.empty() || spline.empty() || edges.empty()) << dump;
    EXPECT_NEAR(Of(drawn, &P::y).lo, 0, 1e-9);
    EXPECT_NEAR(Of(drawn, &P::y).hi, 0.92, 1e-9);
    EXPECT_NEAR(Of(drawn, &P::x).lo, -0.1, 1e-9);
    EXPECT_NEAR(Of(drawn, &P::z).hi, 2.1, 1e-9);
    EXPECT_NEAR(Of(spline, &P::y).lo, 0.88, 1e-6);
    EXPECT_NEAR(Of(spline, &P::y).hi, 0.92, 1e-6);
    EXPECT_NEAR(Of(edges, &P::y).lo, 1, 1e-9);
    EXPECT_NEAR(Of(edges, &P::y).hi, 1.92, 1e-9);
    EXPECT_NEAR(Of(edges, &P::x).lo, 4.9, 1e-9);
    EXPECT_NEAR(Of(edges, &P::z).lo, -0.1, 1e-9);
    EXPECT_TRUE(Has(out, "obj: ")) << out;
}

TEST(RailingsScript, OnePointBuildsNothing) {
    const std::string out =
        RunRailings("onepoint", "object R\nlayer 1\nactivate Railing\n" + Clicks({{0, 0, 0}}) +
                                    "tool build\ntool end keep\ndump\n");
    EXPECT_TRUE(Has(out, "tool build ok")) << out;
    EXPECT_TRUE(Has(LastDump(out), "dump: 0 points, 0 polygons")) << out;
}

TEST(RailingsScript, GroundViewportsRaiseTheRailingAlongTheirDepth) {
    // A bottom edge of a wall in the XY plane, picked in the front view.
    const std::string wall =
        "object R\nlayer 1\npoint 0 0 0\npoint 2 0 0\npoint 2 1 0\npoint 0 1 0\npolygon FACE Wall 0 1 2 3\n";
    struct Case {
        const char* view;
        P top;
    };
    for (const Case& c :
         {Case{"Front", {0, 0, 0.9}}, Case{"Bottom", {0, -0.9, 0}}, Case{"Top", {0, 0.9, 0}}}) {
        SCOPED_TRACE(c.view);
        const std::string out =
            RunRailings(std::string("view_") + c.view,
                        wall + "activate EdgToRailing\npanel set \"Ground Viewport\" " + c.view +
                            "\npanel set Extend 0\ntool build\ntool down 1 0 0 axis 2\ntool up\ntool build\n"
                            "tool end keep\ndump\n");
        const std::vector<P> rail = Points(LastDump(out), 4);
        ASSERT_FALSE(rail.empty()) << out;
        // The rail's axis: every control point of the round rail within the
        // corner of its profile's square (radius times sqrt 2) of (x, top).
        for (const P& p : rail) {
            EXPECT_LE(std::hypot(p.y - c.top.y, p.z - c.top.z), 0.02 * std::sqrt(2.0) + 1e-9)
                << p.x << " " << p.y << " " << p.z;
            EXPECT_GE(p.x, -1e-9);
            EXPECT_LE(p.x, 2 + 1e-9);
        }
    }
}

TEST(RailingsScript, AlternateButtonAsksForACloneAndKeepsThePick) {
    const std::string box =
        "object R\nlayer 1\npoint 0 0 0\npoint 2 0 0\npoint 2 1 0\npoint 0 1 0\npolygon FACE Wall 0 1 2 3\n";
    const std::string out =
        RunRailings("alt", box +
                               "activate EdgToRailing\npanel set \"Ground Viewport\" Front\ntool build\n"
                               "tool down 1 0 0 axis 2\ntool up\ntool down 1 1 0 axis 2 flags 8\n"
                               "tool test\ntool build\ntool end keep\ndump\n");
    EXPECT_TRUE(Has(out, "tool test 4")) << out;
    // One rail, along the edge picked first (y 0), none along the top edge.
    const std::vector<P> rail = Points(LastDump(out), 4);
    ASSERT_FALSE(rail.empty());
    EXPECT_LE(Of(rail, &P::y).hi, 0.02 + 1e-9);
}

TEST(RailingsScript, TwoPickedChainsGiveTwoRailingsWithTheirOwnPosts) {
    // Two separate walls' bottom edges: each chain its own railing with a
    // post at each end.
    const std::string walls =
        "object R\nlayer 1\npoint 0 0 0\npoint 2 0 0\npoint 2 1 0\npoint 0 1 0\npolygon FACE Wall 0 1 2 3\n"
        "point 4 0 0\npoint 6 0 0\npoint 6 1 0\npoint 4 1 0\npolygon FACE Wall 4 5 6 7\n";
    const std::string out =
        RunRailings("two", walls +
                               "activate EdgToRailing\npanel set \"Ground Viewport\" Front\n"
                               "panel set Railing None\npanel set Posts Rect\ntool build\n"
                               "tool down 1 0 0 axis 2\ntool up\ntool down 5 0 0 axis 2\ntool up\n"
                               "tool build\ntool end keep\ndump\n");
    const std::string dump = LastDump(out);
    // Four posts of a square profile: their two caps are faces.
    EXPECT_EQ(CountOf(dump, "FACE layer 1 surface \"Rail\""), 8) << dump;
    const std::vector<P> posts = Points(dump, 8);
    int at[4] = {};
    for (const P& p : posts)
        for (int k = 0; k < 4; ++k)
            at[k] += std::fabs(p.x - 2.0 * k) <= 0.025 + 1e-9 ? 1 : 0;
    for (int k = 0; k < 4; ++k)
        EXPECT_GT(at[k], 0) << k;
}

TEST(RailingsScript, PanelOffersWhatApplies) {
    bool ok = true;
    const std::string out = RunRailings(
        "panel",
        "object R\nlayer 1\nactivate Railing\npanel set Posts Rect\npanel set Sub-Posts Circ\n"
        "panel show\npanel set Offset 0.1\npanel set Mode Curve\npanel set 0x814a -3\n"
        "panel set Sub-Rail Rect\npanel set 0x8125 0\npanel set \"Railing Preset\" 0\npanel show\n"
        "panel set Sub-Rail None\npanel set 0x8125 2\n",
        &ok);
    const size_t second = out.rfind("panel values:");
    ASSERT_NE(second, std::string::npos);
    const std::string first = out.substr(0, second), last = out.substr(second);
    // Offset 0: both foot arms greyed; "Show Weight" only in "Curve".
    EXPECT_EQ(CountOf(first, "\"L-Shape\" = (off)"), 2) << first;
    EXPECT_TRUE(Has(first, "\"Show Weight\" = (off)")) << first;
    EXPECT_EQ(CountOf(last, "\"L-Shape\" = 0"), 2) << last;
    EXPECT_TRUE(Has(last, "\"Show Weight\" = 0")) << last;
    // Counts below 1 stored as 1; the preset popup, after a pick, still
    // shows no choice; a greyed count takes nothing.
    EXPECT_TRUE(Has(last, "\"Count\" = 1\n  ----\n  \"Posts\"")) << last;
    EXPECT_TRUE(Has(last, "\"Count\" = 1\n  ----\n  \"Filling\"")) << last;
    EXPECT_TRUE(Has(last, "\"Railing Preset\" = -1")) << last;
    EXPECT_FALSE(ok);
    EXPECT_TRUE(Has(out, "error: panel: \"Count\" is off")) << out;
}

TEST(RailingsScript, PastTheSubPostLimitNothingIsWrittenAndTheUserIsTold) {
    const std::string out =
        RunRailings("limit",
                    "object R\nlayer 1\nactivate Railing\npanel set Sub-Posts Circ\n"
                    "panel set Divide Absolute\npanel set \"Distance (aprox)\" 0.0000001\n" +
                        Clicks({{0, 0, 0}, {5, 0, 0}}) + "tool build\ntool end keep\ndump\n");
    EXPECT_TRUE(Has(out, "message error: \"Too many sub-posts (at most 10000): nothing was built!\"")) << out;
    EXPECT_TRUE(Has(LastDump(out), "dump: 0 points, 0 polygons")) << out;
}

}  // namespace RailingsScriptTest
