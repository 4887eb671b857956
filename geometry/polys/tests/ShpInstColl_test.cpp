// The collision bodies of shape instances: exact boundaries, the scaled
// box, no body, and on random frames the symmetry of the test and the
// overlaps a sampled common point proves.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "geometry/polys/ShpInst.h"

namespace ShpInstCollTest {

namespace {

using V3 = Vec3<double>;

const CSys<double> kWorld(V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 1), V3());

ShpInst Body(int coll, const V3& o, const V3& size, double scale = 1.0, const CSys<double>& axes = kWorld) {
    CSys<double> cs = axes;
    cs.O = o;
    ShpInst s(cs, size, nullptr, nullptr, 9, "f", "p.s3d");
    s.coll = coll;
    s.collScale = scale;
    return s;
}

// A unit frame turned by the angles about X, then Y, then Z.
CSys<double> Turned(double ax, double ay, double az, const V3& o) {
    auto rot = [](V3 v, int axis, double a) {
        const double c = std::cos(a), s = std::sin(a);
        const int p = (axis + 1) % 3, q = (axis + 2) % 3;
        const double vp = v[p], vq = v[q];
        v[p] = c * vp - s * vq;
        v[q] = s * vp + c * vq;
        return v;
    };
    V3 axes[3] = {V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 1)};
    for (V3& a : axes)
        a = rot(rot(rot(a, 0, ax), 1, ay), 2, az);
    return CSys<double>(axes[0], axes[1], axes[2], o);
}

// Whether world point p lies in the instance's body.
bool Inside(const ShpInst& s, const V3& p) {
    V3 l;
    s.cs.CalcPntWorldToIjk(l, p);
    switch (s.coll) {
        case ShpInst::kCollBubble: {
            V3 c;
            s.CalcBubCent(c);
            return (p - c).Length() <= s.size.Length() * 0.5 * s.collScale;
        }
        case ShpInst::kCollBox:
            for (int k = 0; k < 3; ++k)
                if (l[k] < s.size[k] * (0.5 - 0.5 * s.collScale) ||
                    l[k] > s.size[k] * (0.5 + 0.5 * s.collScale))
                    return false;
            return true;
        case ShpInst::kCollCylinder: {
            // Without height it has no body against a sphere (the sphere
            // test refuses it); its disc is left out here.
            if (!(s.size.z > 0))
                return false;
            const double r = std::sqrt(s.size.x * s.size.x + s.size.y * s.size.y) * 0.5 * s.collScale;
            const double dx = l.x - s.size.x * 0.5, dy = l.y - s.size.y * 0.5;
            return l.z >= 0 && l.z <= s.size.z && dx * dx + dy * dy <= r * r;
        }
        default:
            return false;
    }
}

}  // namespace

TEST(ShpInstColl, BoundariesOfTheBodies) {
    // Size (6, 0, 8): a sphere of radius 5 about (3, 0, 4) from the origin.
    const V3 size(6, 0, 8);
    const ShpInst a = Body(ShpInst::kCollBubble, V3(0, 0, 0), size);
    const struct {
        const char* what;
        ShpInst b;
        bool hit;
    } cases[] = {
        {"bubbles exactly rA + rB apart", Body(ShpInst::kCollBubble, V3(10, 0, 0), size), true},
        {"bubbles a little further", Body(ShpInst::kCollBubble, V3(10.000001, 0, 0), size), false},
        {"a half bubble touching", Body(ShpInst::kCollBubble, V3(7.5, 0, 0), size, 0.5), true},
        {"no body on the other", Body(ShpInst::kCollNone, V3(0, 0, 0), size), false},
        {"an unknown body", Body(7, V3(0, 0, 0), size), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(a.CalcCollision(c.b), c.hit) << c.what;
        EXPECT_EQ(c.b.CalcCollision(a), c.hit) << c.what;
    }
    // No body never collides, even with itself.
    const ShpInst none = Body(ShpInst::kCollNone, V3(0, 0, 0), size);
    EXPECT_FALSE(none.CalcCollision(none));
    EXPECT_TRUE(a.CalcCollision(a));

    // A box of collScale 0.5 covers [0.25, 0.75] of the size on each axis:
    // probed by spheres of radius 0 (size 0) placed at points.
    const ShpInst box = Body(ShpInst::kCollBox, V3(0, 0, 0), V3(4, 2, 2), 0.5);
    const struct {
        V3 at;
        bool hit;
    } probes[] = {
        {V3(1, 1, 1), true},     {V3(0.99, 1, 1), false}, {V3(3, 1, 1), true},        {V3(3.01, 1, 1), false},
        {V3(2, 0.5, 1), true},   {V3(2, 0.49, 1), false}, {V3(2, 1, 1.5), true},      {V3(2, 1, 1.51), false},
        {V3(1, 0.5, 0.5), true}, {V3(3, 1.5, 1.5), true}, {V3(0.5, 0.5, 0.5), false},
    };
    for (const auto& p : probes) {
        const ShpInst dot = Body(ShpInst::kCollBubble, p.at, V3());
        EXPECT_EQ(box.CalcCollision(dot), p.hit) << p.at.x << " " << p.at.y << " " << p.at.z;
    }
    // The cylinder stands on the centre of the bottom face, radius half the
    // base diagonal: (3, 4) gives 2.5 about (1.5, 2).
    const ShpInst cyl = Body(ShpInst::kCollCylinder, V3(0, 0, 0), V3(3, 4, 2));
    EXPECT_TRUE(cyl.CalcCollision(Body(ShpInst::kCollBubble, V3(4, 2, 1), V3())));
    EXPECT_FALSE(cyl.CalcCollision(Body(ShpInst::kCollBubble, V3(4.01, 2, 1), V3())));
    // Against a sphere its ends are rounded by the radius.
    EXPECT_TRUE(cyl.CalcCollision(Body(ShpInst::kCollBubble, V3(1.5, 2, 4.5), V3())));
    EXPECT_FALSE(cyl.CalcCollision(Body(ShpInst::kCollBubble, V3(1.5, 2, 4.51), V3())));
    // A box beside the cylinder, its face at the cylinder's side.
    EXPECT_TRUE(cyl.CalcCollision(Body(ShpInst::kCollBox, V3(4, 0, 0), V3(1, 4, 2))));
    EXPECT_FALSE(cyl.CalcCollision(Body(ShpInst::kCollBox, V3(4.01, 0, 0), V3(1, 4, 2))));
    // Two cylinders side by side, touching.
    EXPECT_TRUE(cyl.CalcCollision(Body(ShpInst::kCollCylinder, V3(5, 0, 0), V3(3, 4, 2))));
    EXPECT_FALSE(cyl.CalcCollision(Body(ShpInst::kCollCylinder, V3(5.01, 0, 0), V3(3, 4, 2))));
    // Boxes: touching faces collide, a gap does not.
    const ShpInst b1 = Body(ShpInst::kCollBox, V3(0, 0, 0), V3(1, 1, 1));
    EXPECT_TRUE(b1.CalcCollision(Body(ShpInst::kCollBox, V3(1, 0, 0), V3(1, 1, 1))));
    EXPECT_FALSE(b1.CalcCollision(Body(ShpInst::kCollBox, V3(1.001, 0, 0), V3(1, 1, 1))));
}

// Random frames, sizes and scales (zero sizes and tiny and large values
// among them): the test does not depend on the order, and a point found in
// both bodies proves a collision.
TEST(ShpInstColl, SymmetricAndNeverMissesASampledOverlap) {
    std::mt19937 rng(82);
    std::uniform_real_distribution<double> ang(-3.2, 3.2), pos(-1, 1), unit(0, 1);
    const double sizes[] = {0, 1e-6, 0.5, 1, 2, 3, 1e3};
    int hits = 0;
    for (int trial = 0; trial < 600; ++trial) {
        std::vector<ShpInst> s;
        for (int side = 0; side < 2; ++side) {
            const double ax = ang(rng), ay = ang(rng), az = ang(rng);
            const double ox = pos(rng), oy = pos(rng), oz = pos(rng);
            V3 size;
            for (int k = 0; k < 3; ++k) {
                const int pick = int(rng() % 7);
                size[k] = sizes[pick] == 1e3 && trial % 5 != 0 ? 1 : sizes[pick];
            }
            const int coll = 1 + int(rng() % 3);
            const double scale = trial % 3 == 0 ? 1.0 : 0.25 + unit(rng);
            s.push_back(Body(coll, V3(ox, oy, oz), size, scale, Turned(ax, ay, az, V3())));
        }
        const bool ab = s[0].CalcCollision(s[1]);
        const bool ba = s[1].CalcCollision(s[0]);
        EXPECT_EQ(ab, ba) << trial;
        // Sample the first body: any point inside the second too is a hit.
        bool common = false;
        for (int k = 0; k < 200 && !common; ++k) {
            const double u = unit(rng), v = unit(rng), w = unit(rng);
            V3 p;
            s[0].cs.CalcPntIjkToWorld(p, s[0].size.x * u, s[0].size.y * v, s[0].size.z * w);
            common = Inside(s[0], p) && Inside(s[1], p);
        }
        if (common) {
            ++hits;
            EXPECT_TRUE(ab) << trial << ": bodies " << s[0].coll << " " << s[1].coll << " sizes "
                            << s[0].size.x << " " << s[0].size.y << " " << s[0].size.z << " / " << s[1].size.x
                            << " " << s[1].size.y << " " << s[1].size.z << " K " << s[0].cs.K.x << " "
                            << s[0].cs.K.y << " " << s[0].cs.K.z << " / " << s[1].cs.K.x << " " << s[1].cs.K.y
                            << " " << s[1].cs.K.z;
        }
    }
    EXPECT_GT(hits, 60);
}

}  // namespace ShpInstCollTest
