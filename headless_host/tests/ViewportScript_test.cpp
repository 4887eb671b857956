// Named viewports in scripts: tool events sent in a top, a front and a
// perspective viewport with Shift held, as the test module's view tool saw
// them (view axis, keys, viewport point, pixel); its viewport buttons drawn
// in pixels and pressed at a pixel; and the script errors of viewports.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "headless_host/tests/HostScriptRun.h"

namespace ViewportScriptTest {

using headless_test::RunScript;

namespace {

// What one "event ..." message of the view tool told.
struct Seen {
    int axis = -9;
    unsigned keys = 99;
    double vx = 0, vy = 0, px = 0, py = 0;
};

// The n-th (from 0) message named what.
bool FindSeen(const std::string& out, const std::string& what, int n, Seen& s) {
    const std::string key = "message info: \"" + what + "\" \"";
    size_t at = 0;
    for (int i = 0; i <= n; ++i) {
        at = out.find(key, at);
        if (at == std::string::npos)
            return false;
        at += key.size();
    }
    return std::sscanf(out.c_str() + at, "axis %d keys %u vpt %lf %lf pix %lf %lf", &s.axis, &s.keys, &s.vx,
                       &s.vy, &s.px, &s.py) == 6;
}

// The drawing printed after the n-th (from 0) "> tool draw" line.
std::string DrawAfter(const std::string& out, int n) {
    size_t at = 0;
    for (int i = 0; i <= n; ++i) {
        at = out.find("> tool draw", at);
        if (at == std::string::npos)
            return "";
        at += 11;
    }
    const size_t end = out.find("\n> ", at);
    return out.substr(at, end == std::string::npos ? std::string::npos : end + 1 - at);
}

void ExpectSeen(const Seen& s, int axis, unsigned keys, double vx, double vy, double px, double py) {
    EXPECT_EQ(s.axis, axis);
    EXPECT_EQ(s.keys, keys);
    EXPECT_NEAR(s.vx, vx, 1e-4);
    EXPECT_NEAR(s.vy, vy, 1e-4);
    EXPECT_NEAR(s.px, px, 1e-3);
    EXPECT_NEAR(s.py, py, 1e-3);
}

}  // namespace

// With Shift held the events in the top (axis 1), front (2) and perspective
// (6) viewports carry key bit 0 and the viewport point of the position as the
// view shows it; the window gives the pixel, where the tool's own picture of
// the position agrees. A drag keeps the down's view and keys.
TEST(ViewportScript, EventsInTopFrontAndPerspectiveViews) {
    const std::string script =
        "activate TestViewTool\n"
        "viewport t top window 400 300\n"
        "viewport f front pixel 0.02 window 400 300 center 1 1 0\n"
        "viewport p persp 0 5 10 window 400 300\n"
        "key down 0\n"
        "tool down 0.5 0 0.25 in t\n"
        "tool drag 1 0 0.25\n"
        "tool up\n"
        "tool down 1.1 1.2 0 in f\n"
        "tool down 0.5 0.5 0 in p\n"
        "tool draw\n"
        "key up 0\n"
        "tool down 0.5 0 0.25 in t\n";
    bool ok = false;
    const std::string out = RunScript(KEMDO_TEST_MODULE, script, &ok);
    ASSERT_TRUE(ok) << out;
    Seen s;
    ASSERT_TRUE(FindSeen(out, "event down", 0, s)) << out;
    ExpectSeen(s, 1, 1, 0.5, 0.25, 250, 125);
    ASSERT_TRUE(FindSeen(out, "event drag", 0, s)) << out;
    ExpectSeen(s, 1, 1, 1, 0.25, 300, 125);
    ASSERT_TRUE(FindSeen(out, "event up", 0, s)) << out;
    ExpectSeen(s, 1, 1, 1, 0.25, 300, 125);
    // Front: -X to the right, Y up, 0.02 a pixel, centred on (1, 1).
    ASSERT_TRUE(FindSeen(out, "event down", 1, s)) << out;
    ExpectSeen(s, 2, 1, -0.1, 0.2, 195, 140);
    // Perspective from (0, 5, 10) at the origin: the position seen through
    // the plane across the view at the origin.
    ASSERT_TRUE(FindSeen(out, "event down", 2, s)) << out;
    const double look[3] = {0, -1 / std::sqrt(5.0), -2 / std::sqrt(5.0)};
    const double toP[3] = {0.5, -4.5, -10}, toC[3] = {0, -5, -10};
    const double k = (toC[1] * look[1] + toC[2] * look[2]) / (toP[1] * look[1] + toP[2] * look[2]);
    const double on[3] = {toP[0] * k, 5 + toP[1] * k, 10 + toP[2] * k};
    const double up[3] = {0, 2 / std::sqrt(5.0), -1 / std::sqrt(5.0)};
    const double vx = on[0], vy = on[1] * up[1] + on[2] * up[2];
    ExpectSeen(s, 6, 1, vx, vy, 200 + vx / 0.01, 150 - vy / 0.01);
    // Its drawing: the buttons at the bottom middle and the position's
    // picture at the event's pixel.
    const std::string draw = DrawAfter(out, 0);
    EXPECT_NE(draw.find("draw linePix 168 248 198 248 color 8\n"), std::string::npos) << draw;
    EXPECT_NE(draw.find("draw textPix 183 263 \"A\" anchor 8 color 8\n"), std::string::npos) << draw;
    EXPECT_NE(draw.find("draw textPix 217 263 \"B\" anchor 8 color 8\n"), std::string::npos) << draw;
    double dx = 0, dy = 0;
    const size_t pnt = draw.find("draw pntPix ");
    ASSERT_NE(pnt, std::string::npos) << draw;
    ASSERT_EQ(std::sscanf(draw.c_str() + pnt, "draw pntPix %lf %lf brush 2 color 1", &dx, &dy), 2);
    EXPECT_NEAR(dx, s.px, 1e-3);
    EXPECT_NEAR(dy, s.py, 1e-3);
    // Shift released.
    ASSERT_TRUE(FindSeen(out, "event down", 3, s)) << out;
    ExpectSeen(s, 1, 0, 0.5, 0.25, 250, 125);
}

// A down at a pixel of a button presses it; the press shows in its colour
// until the release; a pixel beside the buttons is an event at the point the
// pixel shows on the view's centre plane.
TEST(ViewportScript, ButtonsPressedAtAPixel) {
    const std::string script =
        "activate TestViewTool\n"
        "viewport t top window 400 300\n"
        "tool down at 200 280 in t\n"
        "tool draw\n"
        "tool up\n"
        "tool draw\n"
        "tool down at 250 125 in t\n";
    bool ok = false;
    const std::string out = RunScript(KEMDO_TEST_MODULE, script, &ok);
    ASSERT_TRUE(ok) << out;
    // The corner pixel the two buttons share belongs to the first.
    EXPECT_NE(out.find("message info: \"button pressed\" \"A\"\n"), std::string::npos) << out;
    EXPECT_NE(DrawAfter(out, 0).find("draw textPix 183 263 \"A\" anchor 8 color 7\n"), std::string::npos)
        << out;
    EXPECT_NE(DrawAfter(out, 1).find("draw textPix 183 263 \"A\" anchor 8 color 8\n"), std::string::npos)
        << out;
    Seen s;
    ASSERT_TRUE(FindSeen(out, "event down", 0, s)) << out;
    ExpectSeen(s, 1, 0, 0.5, 0.25, 250, 125);
}

// Without a window an event carries no pixel and the drawing no pixel
// primitives; the world drawing still reaches the host.
TEST(ViewportScript, ViewportsWithoutAWindow) {
    const std::string script =
        "activate TestViewTool\n"
        "viewport b bottom pixel 0.5\n"
        "tool down 2 0 3 in b\n"
        "tool draw\n";
    bool ok = false;
    const std::string out = RunScript(KEMDO_TEST_MODULE, script, &ok);
    ASSERT_TRUE(ok) << out;
    Seen s;
    ASSERT_TRUE(FindSeen(out, "event down", 0, s)) << out;
    // Bottom: the view looks along -Y; the event's axis is 4, its pixel none.
    EXPECT_EQ(s.axis, 4);
    EXPECT_EQ(s.px, 0);
    EXPECT_EQ(s.py, 0);
    EXPECT_EQ(DrawAfter(out, 0).find("Pix"), std::string::npos) << out;
}

TEST(ViewportScript, BadViewportLines) {
    struct Case {
        std::string script;
        const char* error;
    };
    const std::string act = "activate TestViewTool\n";
    const Case cases[] = {
        {"viewport v sideways\n", "script:1: error: viewport: <name>"},
        {"viewport v\n", "script:1: error: viewport: <name>"},
        {"viewport v persp 1 2\n", "script:1: error: viewport: <name>"},
        {"viewport v top window 0 5\n", "script:1: error: viewport: window of 1 to 100000"},
        {"viewport v top window 5 100001\n", "script:1: error: viewport: window of 1 to 100000"},
        {"viewport v top pixel 0\n", "script:1: error: viewport: <name>"},
        {"viewport v top pixel -1\n", "script:1: error: viewport: <name>"},
        {"viewport v persp 1 2 3 center 1 2 3\n", "script:1: error: viewport: the eye is the centre"},
        {act + "tool down 1 2 3 in nowhere\n", "script:2: error: tool down: no viewport nowhere"},
        {act + "tool down at 1 2\n", "script:2: error: tool down: at needs a viewport with a window"},
        {act + "viewport v top\ntool down at 1 2 in v\n",
         "script:3: error: tool down: at needs a viewport with a window"},
        {act + "viewport v top\ntool down 1 2 3 in v axis 1\n",
         "script:3: error: tool down: a named viewport gives the whole view"},
        {act + "viewport v top\nviewport w front\ntool down 1 2 3 in v\ntool drag 1 2 3 in w\n",
         "script:5: error: tool drag: a drag stays in the down's viewport"},
        {act + "viewport p persp 0 0 10 window 10 10\ntool down 0 0 20 in p\n",
         "script:3: error: tool down: the position lies behind the eye of p"},
        {act + "tool draw in nowhere\n", "script:2: error: tool draw: no viewport nowhere"},
    };
    for (const Case& c : cases) {
        bool ok = true;
        const std::string out = RunScript(KEMDO_TEST_MODULE, c.script, &ok);
        EXPECT_FALSE(ok) << c.script;
        EXPECT_NE(out.find(c.error), std::string::npos) << c.script << out;
    }
}

}  // namespace ViewportScriptTest
