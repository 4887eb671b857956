#include <gtest/gtest.h>

#include <random>

#include "geometry/mesh/tests/MeshTestUtil.h"
#include "geometry/polys/Polys.h"

namespace Polygon2DInsideTest {
using meshtest::Ints;
using meshtest::NoElems;
using V = Vec3<double>;

// The inside test aims from the point to beyond the outline's box. With a
// small tolerance that far point once sat on the box's corner, often a
// corner of the face, so a point outside whose segment ran to that corner
// was counted inside by chance.
TEST(Polygon2DInside, FarPointIsNotTheBoxCornerUnderASmallTolerance) {
    // A face of a turned box whose second corner is its 2-D box's top
    // corner; the point lies in its plane, well off the face, on a line that
    // passes that corner from outside.
    NoElems elems;
    Polys s(elems);
    for (const V& p : {V(-3.5902073672181909, -4.5075812504935628, 0.86265825376244543),
                       V(-3.28830246293127, -5.0707621591347589, 0.50845533314546099),
                       V(-3.2060778605290254, -4.5926873783278692, 0.88672121549379268)})
        s.pnts.AddPoint(p, 4);
    ASSERT_TRUE(s.AddPol(Ints({0, 1, 2}), 4));
    Pol& f = *s.pols[0];
    ASSERT_TRUE(f.Alloc2d());
    EXPECT_FALSE(f.IsPntInsidePolygon(V(-1.60722642876003, -2.4715698253553886, 2.8478611208356104), 1e-9));
    V mid;
    f.CalculatePolCenter(mid);
    EXPECT_TRUE(f.IsPntInsidePolygon(mid, 1e-9));
}

TEST(Polygon2DInside, RandomTrianglesAgreeWithTheirBarycentricTest) {
    std::mt19937 g(2026);
    std::uniform_real_distribution<double> u(-4, 4);
    NoElems elems;
    int checked = 0;
    for (int k = 0; k < 300; ++k) {
        Polys s(elems);
        V c[3];
        for (V& p : c) {
            p = V(u(g), u(g), 0);
            if (k % 2 == 0)  // corners on a grid, so boxes end at corners
                p = V(std::round(p.x), std::round(p.y), 0);
            s.pnts.AddPoint(p, 4);
        }
        const double area = (c[1] - c[0]).Cross(c[2] - c[0]).z;
        if (std::abs(area) < 0.5)
            continue;
        ASSERT_TRUE(s.AddPol(Ints({0, 1, 2}), 4));
        Pol& f = *s.pols[0];
        ASSERT_TRUE(f.Alloc2d());
        for (int q = 0; q < 40; ++q) {
            V p(u(g) * 2, u(g) * 2, 0);
            if (q % 4 == 0)  // on the line through a corner from far away
                p = c[q % 3] + (c[q % 3] - c[(q + 1) % 3]) * (1 + std::abs(u(g)));
            double w[3];
            bool near = false;
            for (int i = 0; i < 3; ++i) {
                const V& a = c[(i + 1) % 3];
                const V& b = c[(i + 2) % 3];
                w[i] = (b - a).Cross(p - a).z / area;
                near = near || p.DistEdg(a, b) < 1e-6;
            }
            if (near)
                continue;
            ++checked;
            const bool want = w[0] > 0 && w[1] > 0 && w[2] > 0;
            EXPECT_EQ(f.IsPntInsidePolygon(p, 1e-9), want)
                << "triangle " << k << " point " << p.x << " " << p.y;
        }
    }
    EXPECT_GT(checked, 3000);
}

}  // namespace Polygon2DInsideTest
