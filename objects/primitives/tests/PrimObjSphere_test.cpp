// The sphere generator against its input: points on the sphere or
// ellipsoid, the face count from the sides, faces that close and face
// outwards in the host, patches that lie on the surface with their
// rational weights, the parametric form's reversed faces, the sides at 1
// and at the point budget, and input that builds nothing.

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <numbers>
#include <set>
#include <vector>

#include "geometry/mesh/tests/MeshTestUtil.h"
#include "objects/gobj/GObjGeom.h"
#include "objects/primitives/PrimKinds.h"
#include "objects/primitives/PrimObj.h"
#include "objects/primitives/tests/PrimGenCheck.h"
#include "options/OptLeg.h"

namespace PrimObjSphereTest {

using namespace primtest;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kPi = std::numbers::pi;

// o is constructed from es, so es must come first. P() goes through GeomM() unchecked; the tests
// call it after a refusal too, to see the counts at zero.
struct Obj {
    meshtest::NoElems es;
    _PrimObj o{es};
    Polys& P() { return o.GeomM()->polys; }
};

// (x/a)^2 + (y/b)^2 + (z/c)^2 - 1.
double Off(const V& p, const V& ax) {
    // Each coordinate is divided by its semi-axis before squaring, so the result has no unit: 0 on
    // the surface, below 0 inside. That lets one tolerance serve semi-axes of 3e-5 and 1e9.
    const double x = p.x / ax.x, y = p.y / ax.y, z = p.z / ax.z;
    return x * x + y * y + z * z - 1;
}

// want follows one rule: x is R, y is |R2| for an ellipse and R otherwise, z is |C|, or y's value
// when C is 0. So (elliptic, 2, -0.5, 4) gives (2, 0.5, 4), and (radius, 2, 9, -3) gives (2, 2, 3)
// with the 9 unread. R is a radius even in the diameter mode: 2.5 stays 2.5.
struct AxesCase {
    int mode;
    double R, R2, C;
    V want;  // the semi-axes
};

// Spheres, depths, ellipses, signs, tiny and huge radii.
const AxesCase kAxes[] = {
    {e_TCirMode_Radius, 1, 0, 0, V(1, 1, 1)},           {e_TCirMode_Diameter, 2.5, 9, 0, V(2.5, 2.5, 2.5)},
    {e_TCirMode_Radius, 2, 9, -3, V(2, 2, 3)},          {e_TCirMode_Elliptic, 2, 0.5, 0, V(2, 0.5, 0.5)},
    {e_TCirMode_Elliptic, 2, -0.5, 4, V(2, 0.5, 4)},    {e_TCirMode_3Point, 3e-5, 0, 0, V(3e-5, 3e-5, 3e-5)},
    {e_TCirMode_Radius, 4e8, 0, 1e9, V(4e8, 4e8, 1e9)},
};

TEST(PrimObjSphere, PointsOnTheSurfaceAndCountsFromTheSides) {
    for (const AxesCase& c : kAxes)
        for (const int s : {1, 2, 4, 7}) {
            SCOPED_TRACE(testing::Message()
                         << c.mode << " " << c.R << " " << c.R2 << " " << c.C << " s " << s);
            Obj b;
            // Set beforehand so that false after the call can only come from the build.
            b.o.m_is2d = true;
            st_UV_OPTIONS uv;
            ASSERT_TRUE(b.o.AllocSphere(e_PolysType_Polygons, c.mode, c.R, &c.R2, c.C, s, 6, nullptr, uv));
            EXPECT_FALSE(b.o.m_is2d);
            const Polys& p = b.P();
            // n columns go round and m bands run from pole to pole. The two poles are single
            // points and the m - 1 rings between have n each: s = 4 gives 16 * 7 + 2 = 114 points
            // and 16 * 8 = 128 faces.
            const int n = 4 * s, m = 2 * s;
            ASSERT_EQ(p.pnts.Count(), 2 + n * (m - 1));
            ASSERT_EQ(p.pols.Count(), n * m);
            EXPECT_EQ(p.pnts.Pos(0).z, -c.want.z);
            EXPECT_EQ(p.pnts.Pos(1).z, c.want.z);
            for (int i = 0; i < p.pnts.Count(); ++i)
                EXPECT_NEAR(Off(p.pnts.Pos(i), c.want), 0, 1e-13) << i;
            int triangles = 0;
            for (const Pol* f : p.pols) {
                triangles += f->Count() == 3;
                EXPECT_EQ(f->fourth, 1);
                EXPECT_EQ(f->sketch, 6);
            }
            EXPECT_EQ(triangles, 2 * n);
            EXPECT_EQ(OpenEdges(p), 0);
            // Inscribed in the ellipsoid and outward in the host.
            const double full = 4.0 / 3 * kPi * c.want.x * c.want.y * c.want.z;
            const double v = HostVolume(p);
            // The lowest ratio comes at s = 1, an octahedron of volume 4/3 abc against 4/3 pi abc:
            // 1/pi = 0.318, just above 0.3. A positive volume also shows that the faces turn
            // outward.
            EXPECT_GT(v, 0.3 * full);
            EXPECT_LT(v, full);
            // The first ring point on the +x side at pi/(2s) - pi/2.
            const double t = kPi / (2 * s) - kPi / 2;
            // Point 2 is the first of column 0, in the ring next to the south pole: t is 0 for s =
            // 1, the equator, and -pi/4 for s = 2.
            EXPECT_NEAR(p.pnts.Pos(2).x, c.want.x * std::cos(t), 1e-15 * c.want.x);
            EXPECT_EQ(p.pnts.Pos(2).y, 0);
            EXPECT_NEAR(p.pnts.Pos(2).z, c.want.z * std::sin(t), 1e-15 * c.want.z);
        }
}

TEST(PrimObjSphere, FourSidesGiveTheListedMesh) {
    Obj b;
    st_UV_OPTIONS uv;
    ASSERT_TRUE(b.o.AllocSphere(e_PolysType_Polygons, e_TCirMode_Radius, 1, nullptr, 0, 4, -1, nullptr, uv));
    const Polys& p = b.P();
    EXPECT_EQ(p.pnts.Count(), 114);
    EXPECT_EQ(p.pols.Count(), 128);
    // Column 0: the south triangle, six quads, the north triangle; the
    // last column closes on column 0.
    const auto C = [](const Pol& f) { return std::vector<int>(f.corners.data, f.corners.data + f.Count()); };
    // After the poles 0 and 1 each column stores its 7 ring points from south to north, so column
    // c starts at 2 + 7c: 2, 9 and, for the last, 107. Each column has 8 faces, hence face 120
    // opens column 15, whose other side is column 0 again.
    EXPECT_EQ(C(*p.pols[0]), (std::vector<int>{0, 2, 9}));
    EXPECT_EQ(C(*p.pols[1]), (std::vector<int>{2, 3, 10, 9}));
    EXPECT_EQ(C(*p.pols[7]), (std::vector<int>{8, 1, 15}));
    EXPECT_EQ(C(*p.pols[120]), (std::vector<int>{0, 107, 2}));
    EXPECT_EQ(C(*p.pols[127]), (std::vector<int>{113, 1, 8}));
}

TEST(PrimObjSphere, OneSideIsAnOctahedron) {
    Obj b;
    st_UV_OPTIONS uv;
    ASSERT_TRUE(b.o.AllocSphere(e_PolysType_Polygons, e_TCirMode_Radius, 2, nullptr, 0, 1, -1, nullptr, uv));
    const Polys& p = b.P();
    EXPECT_EQ(p.pnts.Count(), 6);
    EXPECT_EQ(p.pols.Count(), 8);
    for (const Pol* f : p.pols)
        EXPECT_EQ(f->Count(), 3);
    EXPECT_EQ(OpenEdges(p), 0);
    // An octahedron of radius r holds 4/3 r^3; with r = 2 that is 10.67.
    EXPECT_NEAR(HostVolume(p), 4.0 / 3 * 8, 1e-12);
}

TEST(PrimObjSphere, SidesUpToThePointBudget) {
    // The largest s whose 2 + 4s(2s - 1) points fit, found in 64 bits.
    int most = 1;
    // Tests the next value, so the loop stops with most still within the budget and most + 1 the
    // first beyond it.
    while (2 + int64_t(4) * (most + 1) * (2 * (most + 1) - 1) <= _PrimObj::kSpherePntBudget)
        ++most;
    // At INT_MAX / 4 the factor 4s still fits an int but the whole product does not; one more and
    // 4s itself overflows. Both must be refused and not wrap into a small count.
    for (const int s : {0, -1, INT_MIN, most + 1, INT_MAX / 4, INT_MAX / 4 + 1, INT_MAX})
        EXPECT_FALSE(_PrimObj::IsSphereSidesFit(s)) << s;
    EXPECT_TRUE(_PrimObj::IsSphereSidesFit(1));
    EXPECT_TRUE(_PrimObj::IsSphereSidesFit(most));
    // AllocSphere has to agree with IsSphereSidesFit about the limit and leave the object empty
    // when it refuses.
    for (const int s : {0, -3, most + 1, INT_MAX}) {
        Obj b;
        st_UV_OPTIONS uv;
        EXPECT_FALSE(
            b.o.AllocSphere(e_PolysType_Polygons, e_TCirMode_Radius, 1, nullptr, 0, s, -1, nullptr, uv))
            << s;
        EXPECT_EQ(b.P().pnts.Count(), 0);
        EXPECT_EQ(b.P().pols.Count(), 0);
    }
    Obj b;
    st_UV_OPTIONS uv;
    ASSERT_TRUE(
        b.o.AllocSphere(e_PolysType_Polygons, e_TCirMode_Radius, 5, nullptr, 0, most, -1, nullptr, uv));
    const Polys& p = b.P();
    EXPECT_LE(p.pnts.Count(), _PrimObj::kSpherePntBudget);
    EXPECT_EQ(p.pnts.Count(), 2 + 4 * most * (2 * most - 1));
    EXPECT_EQ(p.pols.Count(), 8 * most * most);
    double worst = 0;
    for (int i = 0; i < p.pnts.Count(); ++i)
        worst = std::max(worst, std::fabs(p.pnts.Pos(i).Length() - 5));
    EXPECT_LT(worst, 1e-13);
    EXPECT_EQ(OpenEdges(p), 0);
    // The NURBS form ignores the sides.
    Obj n;
    EXPECT_TRUE(n.o.AllocSphere(e_PolysType_Nurbs, e_TCirMode_Radius, 5, nullptr, 0, 0, -1, nullptr, uv));
    EXPECT_EQ(n.P().surfs.Count(), 8);
}

TEST(PrimObjSphere, RefusedInputBuildsNothing) {
    const double half = 0.5, nan = kNaN, tiny = 1e-6;
    // The first row is the largest double below the limit, which is 1e-5 as a float widened to
    // double. A C of 0 stands for none given, but 1e-7 counts as given and is too small. R2 is
    // held by pointer, and may be null where the mode does not read it.
    struct Case {
        int type, mode;
        double R;
        const double* R2;
        double C;
    } cases[] = {
        {0, 0, std::nextafter(double(1e-5f), 0.0), nullptr, 0},
        {0, 0, -1, nullptr, 0},
        {1, 0, 0, nullptr, 0},
        {0, 0, kNaN, nullptr, 0},
        {1, 0, kInf, nullptr, 0},
        {0, 0, 1, nullptr, kNaN},
        {1, 0, 1, nullptr, -kInf},
        {0, e_TCirMode_Elliptic, 1, &nan, 1},
        {0, e_TCirMode_Elliptic, 1, &tiny, 1},
        {1, e_TCirMode_Elliptic, 1, &tiny, 0},
        {0, 0, 1, nullptr, 1e-7},
        {2, 0, 1, &half, 0},
        {-1, 0, 1, &half, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.mode << " " << c.R << " " << c.C);
        Obj b;
        b.o.m_is2d = true;
        st_UV_OPTIONS uv;
        uv.Active = 1;
        // The map is asked for and named, so a refusal that came only after the map was made would
        // show in uvMaps.
        EXPECT_FALSE(b.o.AllocSphere(c.type, c.mode, c.R, c.R2, c.C, 4, -1, "m", uv));
        EXPECT_EQ(b.P().pnts.Count(), 0);
        EXPECT_EQ(b.P().pols.Count(), 0);
        EXPECT_EQ(b.P().surfs.Count(), 0);
        EXPECT_EQ(b.P().uvMaps.Count(), 0);
    }
    // The second radius is read only for an ellipse: not finite elsewhere
    // it is not looked at.
    Obj b;
    st_UV_OPTIONS uv;
    EXPECT_TRUE(b.o.AllocSphere(0, e_TCirMode_Radius, 1, &nan, 0, 2, -1, nullptr, uv));
}

TEST(PrimObjSphere, UvMapOverEveryCorner) {
    Obj b;
    st_UV_OPTIONS uv;
    uv.Active = 1;
    uv.StretchMode = 0;
    ASSERT_TRUE(b.o.AllocSphere(e_PolysType_Polygons, e_TCirMode_Radius, 1, nullptr, 0, 3, -1, nullptr, uv));
    const Polys& p = b.P();
    EXPECT_EQ(uv.StretchMode, 2);
    ASSERT_EQ(p.uvMaps.Count(), 1);
    EXPECT_STREQ(p.uvMaps[0]->Name(), "1");
    for (int f = 0; f < p.pols.Count(); ++f)
        for (int k = 0; k < p.pols[f]->Count(); ++k) {
            const int e = (*p.uvMaps[0]->List(f))[k];
            // An assertion and not an expectation, since e indexes uvs on the next line.
            ASSERT_GE(e, 0) << f << " " << k;
            const Vec2<double> t = p.uvMaps[0]->uvs[e];
            EXPECT_TRUE(std::isfinite(t.x) && std::isfinite(t.y));
        }
}

TEST(PrimObjSphere, ParametricFormReversesEveryFace) {
    meshtest::NoElems es;
    Polys gen(es), obj(es);
    st_UV_OPTIONS uv;
    uv.Active = 1;
    ASSERT_TRUE(_PrimObj::SpherePolysInto(gen, V(1, 2, 3), 3, false, nullptr, uv));
    ASSERT_TRUE(_PrimObj::SpherePolysInto(obj, V(1, 2, 3), 3, true, nullptr, uv));
    ASSERT_EQ(obj.pols.Count(), gen.pols.Count());
    for (int f = 0; f < gen.pols.Count(); ++f) {
        const Pol &g = *gen.pols[f], &o = *obj.pols[f];
        ASSERT_EQ(o.Count(), g.Count());
        const DynamicArray<int>&gl = *gen.uvMaps[0]->List(f), &ol = *obj.uvMaps[0]->List(f);
        for (int k = 0; k < g.Count(); ++k) {
            // Corner 0 stays and the others run backwards: a quad (a, b, c, d) becomes (a, d, c,
            // b). The map's entries take the same order, so each corner keeps its own coordinates.
            const int from = k == 0 ? 0 : g.Count() - k;
            EXPECT_EQ(o.corners[k], g.corners[from]) << f << " " << k;
            EXPECT_EQ(ol[k], gl[from]) << f << " " << k;
        }
    }
    // Reversed faces turn inward, which makes the signed volume negative; no edge opens, as every
    // face was turned.
    EXPECT_LT(HostVolume(obj), 0);
    EXPECT_EQ(OpenEdges(obj), 0);
}

TEST(PrimObjSphere, PatchesLieOnTheEllipsoidWithRationalWeights) {
    for (const AxesCase& c : kAxes) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.R << " " << c.R2 << " " << c.C);
        Obj b;
        st_UV_OPTIONS uv;
        ASSERT_TRUE(b.o.AllocSphere(e_PolysType_Nurbs, c.mode, c.R, &c.R2, c.C, 4, 3, nullptr, uv));
        const Polys& p = b.P();
        ASSERT_EQ(p.pnts.Count(), 27);
        ASSERT_EQ(p.surfs.Count(), 8);
        EXPECT_EQ(p.pols.Count(), 0);
        // The poles are points 12 and 14 here, not 0 and 1 as in the polygon body.
        EXPECT_EQ(p.pnts.Pos(12).z, -c.want.z);
        EXPECT_EQ(p.pnts.Pos(14).z, c.want.z);
        for (int s = 0; s < 8; ++s) {
            EXPECT_EQ(p.surfs[s]->sketch, 3);
            const NurbsSurface<double>& net = Net(p, s);
            std::set<double> weights;
            for (int u = 0; u < net.net.CountU(); ++u)
                for (int v = 0; v < net.net.CountV(); ++v)
                    weights.insert(net.net[u][v].pw.w);
            // A quarter circle has the weight cos 45 deg = 0.7071 in its middle; the patch crosses
            // two of them, so its centre gets the product, 0.5. The set compares doubles exactly:
            // a weight off by one bit would be an extra element.
            EXPECT_EQ(weights, (std::set<double>{0.5, 0.7071067811865476, 1}));
            // The octant of the patch: south first, (-x, -y) (+x, -y)
            // (+x, +y) (-x, +y) in each half.
            const double sx = (s % 4 == 0 || s % 4 == 3) ? -1 : 1, sy = s % 4 < 2 ? -1 : 1,
                         sz = s < 4 ? -1 : 1;
            for (const double fu : {0.0, 0.13, 0.5, 0.71, 1.0})
                for (const double fv : {0.0, 0.29, 0.5, 0.88, 1.0}) {
                    V at;
                    CSys<double> cs;
                    ASSERT_TRUE(SurfAt(net, fu, fv, at)) << s;
                    EXPECT_NEAR(Off(at, c.want), 0, 1e-13) << s << " " << fu << " " << fv;
                    EXPECT_GE(at.x * sx, -1e-15 * c.want.x) << s;
                    EXPECT_GE(at.y * sy, -1e-15 * c.want.y) << s;
                    EXPECT_GE(at.z * sz, -1e-15 * c.want.z) << s;
                    // Inside the patch the normal faces the polygon body's
                    // way: towards the centre.
                    if (fu > 0 && fu < 1 && fv > 0 && fv < 1) {
                        // Edges are left out because an octant has three sides: one edge of the
                        // patch collapses to the pole, where the derivative along it vanishes and
                        // gives no normal.
                        ASSERT_TRUE(SurfAt(net, fu, fv, at, &cs)) << s;
                        // Half the gradient of Off's expression, which points outward at right
                        // angles to the surface; a product near -1 is therefore a normal pointing
                        // inward.
                        const V grad(at.x / (c.want.x * c.want.x), at.y / (c.want.y * c.want.y),
                                     at.z / (c.want.z * c.want.z));
                        EXPECT_LT(cs.K.Dot(grad / grad.Length()), -0.999) << s << " " << fu << " " << fv;
                    }
                }
        }
    }
}

TEST(PrimObjSphere, ParametricFormFlipsEveryPatch) {
    meshtest::NoElems es;
    Polys gen(es), obj(es);
    ASSERT_TRUE(_PrimObj::SphereNurbsInto(gen, V(1, 1, 1), false));
    ASSERT_TRUE(_PrimObj::SphereNurbsInto(obj, V(1, 1, 1), true));
    for (int s = 0; s < 8; ++s) {
        V a, b;
        CSys<double> ca, cb;
        // (0.5, 0.5) stays put whether a flip reverses a direction or swaps the two, so both
        // patches evaluate to the same point.
        ASSERT_TRUE(SurfAt(Net(gen, s), 0.5, 0.5, a, &ca));
        // A flip may turn the domain: compare normals at the same point.
        ASSERT_TRUE(SurfAt(Net(obj, s), 0.5, 0.5, b, &cb));
        EXPECT_NEAR((a - b).Length(), 0, 1e-12) << s;
        EXPECT_NEAR(ca.K.Dot(cb.K), -1, 1e-12) << s;
    }
}

}  // namespace PrimObjSphereTest

namespace PrimObjSphereTest {

// Random ellipsoids, semi-axes from 1e-4 to 1e6 in every mode and sign:
// points and patches on the surface, faces closed and outward.
TEST(PrimObjSphere, RandomAxesKeepTheInvariants) {
    // A fixed seed gives the same cases on each run with one standard library.
    std::mt19937 rng(112);
    std::uniform_real_distribution<double> expo(-4, 6);
    std::bernoulli_distribution neg(0.5);
    // Draws the exponent evenly, so each power of ten from 1e-4 to 1e6 is as likely; a uniform
    // draw of the value itself would hardly ever give a small axis.
    const auto draw = [&]() { return std::pow(10.0, expo(rng)); };
    for (int n = 0; n < 60; ++n) {
        const int mode = n % 4, sides = 1 + n % 9;
        const double R = draw(), R2 = (neg(rng) ? -1 : 1) * draw(),
                     C = n % 3 == 0 ? 0 : (neg(rng) ? -1 : 1) * draw();
        const bool ell = mode == e_TCirMode_Elliptic;
        // The expected semi-axes, worked out apart from the generator by the rule of the kAxes
        // table: C = 0 takes the second radius for an ellipse and R otherwise.
        const V axes(R, ell ? std::fabs(R2) : R, C != 0 ? std::fabs(C) : ell ? std::fabs(R2) : R);
        SCOPED_TRACE(testing::Message() << mode << " " << R << " " << R2 << " " << C << " s " << sides);
        Obj b, s;
        st_UV_OPTIONS uv;
        uv.Active = n % 2;
        ASSERT_TRUE(b.o.AllocSphere(e_PolysType_Polygons, mode, R, &R2, C, sides, -1, nullptr, uv));
        ASSERT_TRUE(s.o.AllocSphere(e_PolysType_Nurbs, mode, R, &R2, C, sides, -1, nullptr, uv));
        const Polys& p = b.P();
        for (int i = 0; i < p.pnts.Count(); ++i)
            ASSERT_NEAR(Off(p.pnts.Pos(i), axes), 0, 1e-13) << i;
        EXPECT_EQ(OpenEdges(p), 0);
        EXPECT_GT(HostVolume(p), 0);
        for (int k = 0; k < 8; ++k)
            for (const double f : {0.2, 0.5, 0.9}) {
                V at;
                // f and 1 - f walk the patch's diagonal, so the three samples stay clear of its
                // edges.
                ASSERT_TRUE(SurfAt(Net(s.P(), k), f, 1 - f, at)) << k;
                EXPECT_NEAR(Off(at, axes), 0, 1e-13) << k;
            }
    }
}

}  // namespace PrimObjSphereTest
