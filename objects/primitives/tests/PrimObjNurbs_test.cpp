// The NURBS forms of the cylinder and arc-section generators: surfaces that
// lie on the input's shapes (rational quarters), closed solids whose
// tessellation holds the analytic volume, flat faces facing +z.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "geometry/loops/Cur.h"
#include "geometry/surface/flat/FSurf.h"
#include "geometry/surface/nurbs/NSurf.h"
#include "geometry/surface/nurbs/NurbsSurface.h"
#include "geometry/volumes/tests/CVolumesTestUtil.h"
#include "objects/gobj/GObjGeom.h"
#include "objects/primitives/PrimArcsec.h"
#include "objects/primitives/PrimCyl.h"
#include "objects/primitives/PrimObj.h"
#include "objects/gobj/tests/GObjCoreScene.h"
#include "objects/primitives/tests/PrimGenFixture.h"
#include "options/OptLeg.h"

namespace PrimObjNurbsTest {

using cvoltest::Face;
using gobjtest::CoreScene;
using V = Vec3<double>;

constexpr double kPi = std::numbers::pi;

using Gen = primtest::PrimGen;

// The faces a tessellation of every surface adds.
std::vector<Face> SurfFaces(Polys& m, int resolution) {
    // The count is taken first because SurfToPolys appends to pols; only the entries from that
    // index on come from the surfaces, and null slots among them are skipped.
    const int before = m.pols.Count();
    m.SurfToPolys(resolution);
    std::vector<Face> out;
    for (int i = before; i < m.pols.Count(); ++i)
        if (m.pols[i])
            out.push_back(cvoltest::FaceOf(*m.pols[i]));
    return out;
}

// Samples of every NURBS surface over its knot domain.
std::vector<V> WallSamples(const Polys& m) {
    std::vector<V> out;
    for (int j = 0; j < m.surfs.Count(); ++j) {
        // Flat surfaces are passed over, not just null ones: the static_cast below is only valid
        // once IsNSurf has answered yes.
        if (!m.surfs[j] || !m.surfs[j]->IsNSurf())
            continue;
        const auto& s = *static_cast<const NSurf*>(m.surfs[j])->surf;
        for (int a = 0; a <= 6; ++a)
            for (int b = 0; b <= 4; ++b) {
                // Seven steps in u and five in v give 35 points per surface. Both ends of each
                // knot domain are included (a = 0 and a = 6), so the edges shared with
                // neighbouring walls and caps are checked too.
                const double u = s.knotU.StartT() + (s.knotU.EndT() - s.knotU.StartT()) * a / 6;
                const double v = s.knotV.StartT() + (s.knotV.EndT() - s.knotV.StartT()) * b / 4;
                V p;
                EXPECT_TRUE(s.CalcPnt(p, u, v));
                out.push_back(p);
            }
    }
    return out;
}

TEST(PrimObjNurbs, CylinderWallsLieOnTheSection) {
    const double r2 = 0.6;
    const struct {
        int kind, mode;
        // Both are signed: h may run below the XY plane, and t is the offset of a tube's second
        // wall from radius 1, so -0.25 puts it at 0.75 and 0.5 puts it at 1.5.
        double h, t;
    } cases[] = {
        {PrimCyl::kCylinder, PrimCyl::kModeRadius, 2.0, 0},
        {PrimCyl::kCylinder, PrimCyl::kModeElliptic, -1.5, 0},
        {PrimCyl::kTube, PrimCyl::kModeRadius, 1.0, -0.25},
        {PrimCyl::kTube, PrimCyl::kModeRadius, 1.0, 0.5},
        {PrimCyl::kCone, PrimCyl::kModeRadius, 2.0, 0},
    };
    for (const auto& c : cases) {
        Gen g;
        ASSERT_TRUE(g.o.AllocCylinder(1, c.kind, c.mode, 1.0, &r2, c.h, c.t, 4, 2, nullptr, g.uv)) << c.kind;
        EXPECT_FALSE(g.o.m_is2d);
        Polys& m = g.M();
        // r2 is passed in every case, but only the elliptic mode may use it; the other modes must
        // come out round with radius 1 although the pointer is set.
        const double ry = c.mode == PrimCyl::kModeElliptic ? r2 : 1.0;
        int walls = 0;
        for (int j = 0; j < m.surfs.Count(); ++j) {
            walls += m.surfs[j]->IsNSurf();
            // The 2 handed over right after the sides count must reach every surface, flat caps as
            // well as walls.
            EXPECT_EQ(m.surfs[j]->sketch, 2);
        }
        // Each circle or ellipse is built from four quarters with one wall apiece, so a tube,
        // having two outlines, gets eight.
        EXPECT_EQ(walls, c.kind == PrimCyl::kTube ? 8 : 4) << c.kind;
        for (const V& p : WallSamples(m)) {
            if (c.kind == PrimCyl::kCone) {
                // On the cone: the radius shrinks linearly to the apex.
                EXPECT_NEAR(std::hypot(p.x, p.y), 1.0 - p.z / c.h, 1e-9);
                continue;
            }
            // Each value is 1 on its own wall, and the nearer wall decides. With t = -0.25 a point
            // at radius 0.75 gives e0 = 0.75 and e1 = 1, so the minimum is 0. Without a tube t is
            // 0 and both values agree.
            const double e0 = std::hypot(p.x, p.y / ry);
            const double e1 = std::hypot(p.x / (1.0 + c.t), p.y / (ry + c.t));
            EXPECT_NEAR(std::min(std::fabs(e0 - 1), std::fabs(e1 - 1)), 0, 1e-9) << c.kind;
            // The product tests the side without branching on the sign of h: for h = -1.5 it
            // demands z at or below 0, and the next check keeps z from going past -1.5.
            EXPECT_GE(p.z * c.h, -1e-12);
            EXPECT_LE(std::fabs(p.z), std::fabs(c.h) + 1e-12);
        }
        // Tessellated: a closed solid holding the analytic volume.
        const std::vector<Face> f = SurfFaces(m, 16);
        // Closedness is checked along with the volume, since a volume summed over faces means
        // little if the shell has gaps.
        cvoltest::ExpectClosed(f, std::to_string(c.kind));
        double want = kPi * ry * std::fabs(c.h);
        // The absolute value covers a second wall on either side: t = -0.25 gives pi * 0.4375 and
        // t = 0.5 gives pi * 1.25, each times the height.
        if (c.kind == PrimCyl::kTube)
            want = kPi * std::fabs(1 - (1 + c.t) * (1 + c.t)) * std::fabs(c.h);
        if (c.kind == PrimCyl::kCone)
            want /= 3;
        // Flat facets only approximate the curved walls, hence the 2 percent margin, while the
        // surface samples above are held to 1e-9.
        EXPECT_NEAR(cvoltest::Volume(f), want, want * 0.02) << c.kind;
    }
}

TEST(PrimObjNurbs, EllipseQuartersAreRational) {
    const double r2 = 0.5;
    Gen g;
    ASSERT_TRUE(g.o.AllocCylinder(1, PrimCyl::kCylinder, PrimCyl::kModeElliptic, 2.0, &r2, 1, 0, 1, -1,
                                  nullptr, g.uv));
    const Cur* c = g.o.GeomM()->curs.CurAt(0);
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->SegCount(), 4);
    for (int j = 0; j < 4; ++j) {
        const BaseSeg<double>* s = c->SegAt(j);
        ASSERT_EQ(s->Count(), 3);
        EXPECT_DOUBLE_EQ(s->Weight(0), 1.0);
        // A quarter circle as a rational quadratic has the middle weight cos(45 degrees), about
        // 0.7071. Scaling one axis moves the control points but not the weights, so the ellipse
        // must show the same value.
        EXPECT_NEAR(s->Weight(1), std::sqrt(0.5), 1e-15);
        EXPECT_DOUBLE_EQ(s->Weight(2), 1.0);
    }
}

// The sides count has no effect on the NURBS form.
TEST(PrimObjNurbs, SidesNotRead) {
    Gen a;
    Gen b;
    ASSERT_TRUE(a.o.AllocCylinder(1, PrimCyl::kCylinder, 0, 1.0, nullptr, 1, 0, 1, -1, nullptr, a.uv));
    // Only the sides count differs from the call above, 0 instead of 1; it must still be accepted
    // and lead to equally many surfaces and points.
    ASSERT_TRUE(b.o.AllocCylinder(1, PrimCyl::kCylinder, 0, 1.0, nullptr, 1, 0, 0, -1, nullptr, b.uv));
    EXPECT_EQ(a.M().surfs.Count(), b.M().surfs.Count());
    EXPECT_EQ(a.M().pnts.Count(), b.M().pnts.Count());
}

TEST(PrimObjNurbs, FlatFacesFaceUp) {
    for (const int kind : {PrimCyl::kCylinder, PrimCyl::kCone, PrimCyl::kTube}) {
        Gen g;
        // A height of 5e-6 counts as none, so even the cone and the tube collapse to a single flat
        // face, and m_is2d is set.
        ASSERT_TRUE(g.o.AllocCylinder(1, kind, 0, 1.0, nullptr, 5e-6, -0.3, 1, -1, nullptr, g.uv));
        EXPECT_TRUE(g.o.m_is2d);
        Polys& m = g.M();
        ASSERT_EQ(m.surfs.Count(), 1);
        V n;
        ASSERT_TRUE(m.surfs[0]->CalcNorm(n));
        EXPECT_GT(n.z, 0.999);
    }
    // The signs of the sweep and the width can each reverse the direction in which the outline is
    // traced, yet the normal must point to +z in every combination.
    for (const double w : {0.0, 0.5, -0.5})
        for (const double a : {1.0, -2.0, 2 * kPi}) {
            Gen g;
            ASSERT_TRUE(g.o.AllocArcSection(1, 1.0, a, w, 0, 4, -1, nullptr, g.uv));
            EXPECT_TRUE(g.o.m_is2d);
            Polys& m = g.M();
            ASSERT_EQ(m.surfs.Count(), 1) << w << " " << a;
            V n;
            ASSERT_TRUE(m.surfs[0]->CalcNorm(n));
            EXPECT_GT(n.z, 0.999) << w << " " << a;
        }
}

// A full turn with no width is a plain disc: no lines to the centre.
TEST(PrimObjNurbs, FullTurnPieIsADisc) {
    Gen g;
    ASSERT_TRUE(g.o.AllocArcSection(1, 1.5, 2 * kPi, 0, 0, 4, -1, nullptr, g.uv));
    const Curs& curs = g.o.GeomM()->curs;
    ASSERT_EQ(curs.CurCount(), 1);
    const Cur& c = *curs.CurAt(0);
    EXPECT_TRUE(c.closed);
    // An arc quarter has three control points, so a straight segment to the centre would show up
    // here by its count.
    for (int j = 0; j < c.SegCount(); ++j)
        EXPECT_EQ(c.SegAt(j)->Count(), 3);
    const auto* s = static_cast<const FSurf*>(g.M().surfs[0]);
    ASSERT_TRUE(s->IsFSurf());
    // One loop means an outer boundary without a hole.
    EXPECT_EQ(s->loops.Count(), 1);
}

// Sweeps near 0, of a full turn and past it (the whole disc or ring: an
// outline overlapping itself makes no face).
TEST(PrimObjNurbs, ArcSectionSolids) {
    for (const double w : {0.0, 0.5, -0.5})
        for (const double a : {1.0, -2.0, 4.0, 1.1e-5, 2 * kPi, 2 * kPi + 1, -2 * kPi - 0.5, 4 * kPi})
            for (const double h : {1.5, -1.0}) {
                Gen g;
                ASSERT_TRUE(g.o.AllocArcSection(1, 1.0, a, w, h, 4, -1, nullptr, g.uv));
                EXPECT_FALSE(g.o.m_is2d);
                Polys& m = g.M();
                const std::string what =
                    std::to_string(w) + " " + std::to_string(a) + " " + std::to_string(h);
                for (const V& p : WallSamples(m)) {
                    // Curved walls on one of the arcs, straight ones on the rays.
                    const double rho = std::hypot(p.x, p.y);
                    // The second arc has radius 1 + w: 1.5 for w = 0.5 and 0.5 for w = -0.5. With
                    // w = 0 both tests name the same circle.
                    const bool onArc = std::fabs(rho - 1) < 1e-9 || std::fabs(rho - 1 - w) < 1e-9;
                    const double ang = std::atan2(p.y, p.x);
                    // The sine makes wrapping irrelevant: for a = 4, atan2 returns about -2.283 on
                    // the end ray, which differs from a by a full turn and still gives 0. The
                    // centre is let through by its radius, as it has no meaningful angle.
                    const bool onRay =
                        rho < 1e-9 || std::fabs(std::sin(ang)) < 1e-9 || std::fabs(std::sin(ang - a)) < 1e-9;
                    EXPECT_TRUE(onArc || onRay) << what << " at " << p.x << " " << p.y << " " << p.z;
                }
                const std::vector<Face> f = SurfFaces(m, 24);
                cvoltest::ExpectClosed(f, what);
                // Sweeps past a full turn are capped, so 2 * kPi + 1 and 4 * kPi both expect the
                // whole disc or ring.
                const double swept = std::min(std::fabs(a), 2 * kPi);
                // Zero width is a pie reaching the centre and needs its own formula, as the ring
                // formula would give 0. For a = 1 the areas are 0.5 for the pie, 0.625 for w = 0.5
                // and 0.375 for w = -0.5.
                const double area = w == 0 ? swept / 2 : swept / 2 * std::fabs((1 + w) * (1 + w) - 1);
                // The margin is relative so that the sliver of sweep 1.1e-5 is still tested; a
                // fixed one would accept almost any result there.
                EXPECT_NEAR(cvoltest::Volume(f), area * std::fabs(h), area * std::fabs(h) * 0.02) << what;
            }
}

}  // namespace PrimObjNurbsTest
