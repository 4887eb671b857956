// NURBS surface frames: point frames against the derivatives and the normal,
// collapsed edges, edge frames turned anticlockwise, edge end tangents, edge
// spots and control-point topology ids.

#include <gtest/gtest.h>

#include <random>

#include "foundation/Container.h"
#include "geometry/base/EdgSpot.h"
#include "geometry/base/Points.h"
#include "geometry/surface/nurbs/NurbsSurface.h"
#include "geometry/surface/tests/SurfTestNets.h"

namespace NurbsSurfaceFrameTest {

namespace {

using V = Vec3<double>;
using Sur = NurbsSurface<double>;

void ExpectVec(const V& a, const V& b, double tol, const char* what) {
    EXPECT_NEAR((a - b).Length(), 0.0, tol) << what << ": (" << a.x << ", " << a.y << ", " << a.z
                                            << ") against (" << b.x << ", " << b.y << ", " << b.z << ")";
}

// A flat nu x nv net at (u, v, 0) with point indices, clamped knots of
// degree 2 over [0, 1].
void MakeFlat(Sur& s, int nu, int nv) {
    s.NetM().Alloc(nu, nv);
    for (int u = 0; u < nu; ++u)
        for (int v = 0; v < nv; ++v) {
            s.NetM()[u][v].pw = Vec4<double>(u, v, 0, 1);
            s.NetM()[u][v].pnt = u * nv + v;
        }
    s.KnotUM() = BKnot<double>(2, false, nu);
    s.KnotVM() = BKnot<double>(2, false, nv);
}

class NurbsSurfaceFrameTest : public ::testing::Test {
protected:
    Points<double> pts;
    std::mt19937 gen{5};
};

TEST_F(NurbsSurfaceFrameTest, PointFrameFollowsTheDerivativesAndTheNormal) {
    for (int n = 0; n < 12; ++n) {
        Sur s(&pts);
        const surftest::Net net =
            surftest::RandomNet(gen, 1 + n % 3, 1 + (n / 3) % 3, false, n % 4 == 1, n % 2);
        s.NetM() = net.rat;
        s.KnotUM() = net.ku;
        s.KnotVM() = net.kv;
        const double u = 0.3 * s.knotU[s.knotU.p] + 0.7 * s.knotU[s.knotU.Count() - s.knotU.p - 1];
        const double v = 0.55 * s.knotV[s.knotV.p] + 0.45 * s.knotV[s.knotV.Count() - s.knotV.p - 1];
        CSys<double> cs;
        ASSERT_TRUE(s.CalcPntCSys(cs, u, v));
        V p;
        ASSERT_TRUE(s.CalcPnt(p, u, v));
        ExpectVec(cs.O, p, 1e-12, "origin");
        // Central differences give the derivative directions.
        const double h = 1e-6;
        V a, b, c, d;
        s.CalcPnt(a, u + h, v);
        s.CalcPnt(b, u - h, v);
        s.CalcPnt(c, u, v + h);
        s.CalcPnt(d, u, v - h);
        ExpectVec(cs.I, (a - b).Normalized(), 1e-6, "I");
        ExpectVec(cs.J, (c - d).Normalized(), 1e-6, "J");
        BRay3<double> ray;
        ASSERT_TRUE(s.CalcRayNorm(ray, u, v));
        ExpectVec(cs.K, ray.d, 1e-9, "K");
        EXPECT_NEAR(cs.K.Length(), 1.0, 1e-12);
    }
}

// Column v = 0 collapses to one point: dS/du vanishes there, the normal
// gives K and I = K x J.
TEST_F(NurbsSurfaceFrameTest, CollapsedEdgeTakesTheNormal) {
    Sur s(&pts);
    MakeFlat(s, 4, 4);
    for (int u = 0; u < 4; ++u) {
        s.NetM()[u][0] = s.net[0][0];
        for (int v = 1; v < 4; ++v)
            s.NetM()[u][v].pw = Vec4<double>(v * std::cos(u * 0.5), v * std::sin(u * 0.5), 0.2 * u, 1);
    }
    StaticGrid<V, 2> d;
    ASSERT_TRUE(s.CalcVel(d, 0.4, 0.0));
    ASSERT_LT(d[1][0].Length(), 1e-12);
    CSys<double> cs;
    ASSERT_TRUE(s.CalcPntCSys(cs, 0.4, 0.0));
    BRay3<double> ray;
    ASSERT_TRUE(s.CalcRayNorm(ray, 0.4, 0.0));
    ExpectVec(cs.K, ray.d, 1e-12, "K");
    ExpectVec(cs.I, cs.K.Cross(cs.J), 1e-12, "I");
    EXPECT_FALSE(cs.J.IsZero());
    // Everything at one point: no frame.
    Sur dot(&pts);
    MakeFlat(dot, 3, 3);
    for (int u = 0; u < 3; ++u)
        for (int v = 0; v < 3; ++v)
            dot.NetM()[u][v] = dot.net[0][0];
    EXPECT_FALSE(dot.CalcPntCSys(cs, 0.5, 0.5));
    EXPECT_TRUE(cs.K.IsZero());
}

TEST_F(NurbsSurfaceFrameTest, EdgeFramesRunAnticlockwiseAndPointInwards) {
    Sur s(&pts);
    MakeFlat(s, 4, 5);
    // The flat net: I = +x, J = +y everywhere; K = J x I = -z.
    struct Case {
        int edge;
        V i, j, o;
    };
    const Case cases[] = {
        {0, V(1, 0, 0), V(0, 1, 0), V(1.5, 0, 0)},
        {1, V(0, 1, 0), V(-1, 0, 0), V(3, 2, 0)},
        {2, V(-1, 0, 0), V(0, -1, 0), V(1.5, 4, 0)},
        {3, V(0, -1, 0), V(1, 0, 0), V(0, 2, 0)},
    };
    for (const Case& c : cases) {
        CSys<double> cs;
        s.CalcEdgCSys(cs, c.edge, 0.5);
        ExpectVec(cs.I, c.i, 1e-12, "I");
        ExpectVec(cs.J, c.j, 1e-12, "J");
        ExpectVec(cs.K, V(0, 0, -1), 1e-12, "K");
        ExpectVec(cs.O, c.o, 1e-12, "O");
    }
}

TEST_F(NurbsSurfaceFrameTest, EdgeEndTangentsComeFromTheNet) {
    Sur s(&pts);
    MakeFlat(s, 4, 5);
    const V dirs[] = {V(1, 0, 0), V(0, 1, 0), V(-1, 0, 0), V(0, -1, 0)};
    for (int e = 0; e < 4; ++e) {
        V a, b;
        s.CalcEdgStartTan(a, e);
        s.CalcEdgEndTan(b, e);
        ExpectVec(a, dirs[e], 1e-12, "start");
        ExpectVec(b, dirs[e], 1e-12, "end");
    }
    // Weighted: positions are Pw / w.
    s.NetM()[1][0].pw = Vec4<double>(2, 0, 2, 2);
    V a;
    s.CalcEdgStartTan(a, 0);
    ExpectVec(a, V(1, 0, 1).Normalized(), 1e-12, "weighted");
    // Coincident control points and other edges give zero.
    s.NetM()[1][0] = s.net[0][0];
    s.CalcEdgStartTan(a, 0);
    EXPECT_TRUE(a.IsZero());
    s.CalcEdgEndTan(a, 4);
    EXPECT_TRUE(a.IsZero());
}

TEST_F(NurbsSurfaceFrameTest, EdgeSpotsSitAtTheControlPointsWithEndTangents) {
    Sur s(&pts);
    MakeFlat(s, 4, 5);
    Container<EdgSpot<double>> spots;
    s.CalcEdgSpots(spots, 0, nullptr);
    ASSERT_EQ(spots.Count(), 4);
    DynamicArray<double> ts;
    s.CalcEdgIsoT_leg(ts, 0);
    for (int i = 0; i < spots.Count(); ++i) {
        EXPECT_EQ(spots[i]->t, ts[i]);
        EXPECT_FALSE(spots[i]->hasTan);
        ExpectVec(spots[i]->i, V(1, 0, 0), 1e-12, "along");
    }
    // With a neighbour: the first spot takes edge 3's end tangent, the last
    // edge 1's start tangent; spots already in the container stay.
    Sur nb(&pts);
    MakeFlat(nb, 4, 5);
    for (int u = 0; u < 4; ++u)
        for (int v = 0; v < 5; ++v)
            nb.NetM()[u][v].pw = Vec4<double>(0, 0, u + v, 1);
    s.CalcEdgSpots(spots, 0, &nb);
    ASSERT_EQ(spots.Count(), 8);
    EXPECT_FALSE(spots[0]->hasTan);
    ASSERT_TRUE(spots[4]->hasTan);
    ASSERT_TRUE(spots[7]->hasTan);
    ExpectVec(spots[4]->tan, V(0, -1, 0), 1e-12, "previous edge");
    ExpectVec(spots[7]->tan, V(0, 1, 0), 1e-12, "next edge");
    // Edge 3 collapsed to one stored point: its tangent is the neighbour's.
    for (int v = 0; v < 5; ++v)
        s.NetM()[0][v] = s.net[0][0];
    Container<EdgSpot<double>> more;
    s.CalcEdgSpots(more, 0, &nb);
    ASSERT_EQ(more.Count(), 4);
    V want;
    nb.CalcEdgEndTan(want, 3);
    ExpectVec(more[0]->tan, want, 1e-12, "neighbour");
    // Another edge number appends nothing.
    s.CalcEdgSpots(more, 6, &nb);
    EXPECT_EQ(more.Count(), 4);
}

TEST_F(NurbsSurfaceFrameTest, ControlPointIdsNumberAlongTheEdges) {
    Sur s(&pts);
    MakeFlat(s, 3, 3);
    struct Case {
        int i, j, edge, index;
    };
    const Case cases[] = {
        {0, 0, 0, 0}, {0, 1, 3, 1}, {0, 2, 3, 0}, {1, 0, 0, 1}, {1, 1, -1, -1},
        {1, 2, 2, 1}, {2, 0, 1, 0}, {2, 1, 1, 1}, {2, 2, 2, 0},
    };
    for (const Case& c : cases) {
        PntTopo id;
        s.CalcPnt_SurfPntI(id, c.i, c.j, 7);
        EXPECT_EQ(id.elem, 7);
        EXPECT_EQ(id.loop, 0);
        EXPECT_EQ(id.edge, c.edge) << c.i << ", " << c.j;
        EXPECT_EQ(id.pnt, c.index) << c.i << ", " << c.j;
    }
}

}  // namespace

}  // namespace NurbsSurfaceFrameTest
