// The intersection mode on curves that cross at shallow angles: two circles
// through one point, or two weighted quadratic Beziers through it, their
// tangents there an angle apart. The snapped point must be that point
// within a twentieth of a pixel, in an axis view and in a perspective one
// on the work plane of the curves.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <string>

#include "tools/snap/tests/SnapTestFix.h"

namespace SnapIntShallowTest {

using snaptest::SnapFix;
using snaptest::V3;

V3 Dir(double a) {
    return V3(std::cos(a), std::sin(a), 0);
}

// A circle of radius r through x whose tangent there points along angle a:
// four exact quarters, x in the middle of the first.
void AddCircleThrough(Curs& c, const V3& x, double a, double r) {
    const V3 n = Dir(a + std::numbers::pi / 2), centre = x + n * r;
    int cur = -1;
    for (int q = 0; q < 4; ++q) {
        const double s = a - 3 * std::numbers::pi / 4 + q * std::numbers::pi / 2,
                     e = s + std::numbers::pi / 2;
        VectorArray<V3, double> pts;
        pts.Add(centre - Dir(s + std::numbers::pi) * r, 3);
        pts.Add(centre + (Dir(s) + Dir(e)) * r, 3);
        pts.Add(centre + Dir(e) * r, 3);
        DynamicArray<double> w;
        for (double v : {1.0, std::cos(std::numbers::pi / 4), 1.0})
            w.Add(v, 3);
        if (cur < 0)
            cur = c.AddNCur2(pts, &w, 2, false, -1, 4);
        else
            c.AddNCur2Seg(cur, pts, &w, 2, false, 4);
    }
}

// A rational quadratic Bezier through x at its middle, along angle a there,
// bent by h and of middle weight w.
void AddBezierThrough(Curs& c, const V3& x, double a, double len, double h, double w) {
    const V3 u = Dir(a), n = Dir(a + std::numbers::pi / 2);
    VectorArray<V3, double> pts;
    pts.Add(x - u * len + n * h, 3);
    pts.Add(x - n * (h / w), 3);
    pts.Add(x + u * len + n * h, 3);
    DynamicArray<double> wt;
    for (double v : {1.0, w, 1.0})
        wt.Add(v, 3);
    c.AddNCur2(pts, &wt, 2, false, -1, 4);
}

struct IntCase {
    const char* name;
    bool circles;
    int view;
    double gamma;
};

TEST(SnapInt, ShallowCrossingsLandOnTheCrossing) {
    const IntCase cases[] = {
        {"circles axis 0.001", true, e_PAxis_Back, 0.001},
        {"circles persp 0.001", true, e_PAxis_Persp, 0.001},
        {"beziers axis 0.001", false, e_PAxis_Back, 0.001},
        {"beziers persp 0.001", false, e_PAxis_Persp, 0.001},
        {"circles axis 0.003", true, e_PAxis_Back, 0.003},
        {"beziers axis 0.01", false, e_PAxis_Back, 0.01},
        {"circles persp 0.3", true, e_PAxis_Persp, 0.3},
        {"beziers axis 1.2", false, e_PAxis_Back, 1.2},
    };
    const CSys<double> plane(V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 1), V3());
    for (const IntCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::mt19937 rng(11);
        std::uniform_real_distribution<double> pos(-3, 3), ang(0, 2 * std::numbers::pi), off(-0.7, 0.7);
        for (int k = 0; k < 4; ++k) {
            SnapFix f;
            const double pix = k % 2 ? 1e-3 : 1e-2;
            f.View(c.view, pix);
            f.O().END = 0;
            f.O().NEAR = 0;
            f.O().INT = 1;
            const double x0 = pos(rng), y0 = pos(rng), a = ang(rng);
            const V3 x(x0, y0, 0);
            if (c.circles) {
                AddCircleThrough(f.C(), x, a, 4);
                AddCircleThrough(f.C(), x, a + c.gamma, 4);
            } else {
                AddBezierThrough(f.C(), x, a, 3, 0.8, 1.7);
                AddBezierThrough(f.C(), x, a + c.gamma, 2.5, -0.6, 0.6);
            }
            const double ox = off(rng), oy = off(rng);
            const V3 cursor = x + V3(ox, oy, 0) * pix;
            f.At(cursor);
            f.ev.CalcPntVpt(f.ev.eventVpt, cursor);
            const bool hit = f.snap->SnapPoint(f.ev, c.view == e_PAxis_Persp ? &plane : nullptr);
            EXPECT_TRUE(hit) << k;
            if (!hit)
                continue;
            EXPECT_EQ(std::string(f.R().Comment()), "int");
            const V3 d = f.ev.snapOutLeg - x;
            EXPECT_LT(std::hypot(d.x, d.y) / pix, 0.05) << k;
        }
    }
}

}  // namespace SnapIntShallowTest
