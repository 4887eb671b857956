// The sight test the snap tree walk drops nodes by: on random perspective
// and parallel views (near and far from the origin, tiny and huge pixel
// sizes, views straight along an axis, cursor rays off the camera), no box
// it drops holds a sphere that the bounding test keeps, down to spheres that
// touch the edge of what the pick sees; and it drops most boxes well away.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

#include "geometry/mesh/nurbs/SnapSight.h"
#include "tools/framework/BEvent.h"
#include "tools/framework/RecordVpt.h"

namespace SnapSightTest {

namespace {

using V2 = Vec2<double>;
using V3 = Vec3<double>;

struct Sight {
    RecordVpt vpt;
    BEvent ev;
    V3 at;  // the cursor's point on the view plane
};

// An orthonormal frame with normal k.
CSys<double> FrameOf(const V3& k, const V3& o) {
    const V3 kn = k.Normalized();
    const V3 side = std::abs(kn.x) < 0.9 ? V3(1, 0, 0) : V3(0, 1, 0);
    const V3 i = side.Cross(kn).Normalized();
    return CSys<double>(i, kn.Cross(i).Normalized(), kn, o);
}

// The spheres sample: centre anywhere in the box, radius up to the
// nearest face.
Bubble3<double> SphereIn(std::mt19937& rng, const V3& lo, const V3& hi) {
    std::uniform_real_distribution<double> u(0, 1);
    V3 c;
    double room = HUGE_VAL;
    for (int k = 0; k < 3; ++k) {
        const double f = u(rng);
        c[k] = lo[k] + (hi[k] - lo[k]) * f;
        room = std::min(room, std::min(c[k] - lo[k], hi[k] - c[k]));
    }
    Bubble3<double> b;
    b.cent = c;
    const double f = u(rng);
    b.SetRad(std::max(0.0, room) * f);
    return b;
}

// A sphere whose point nearest the ray is q, radius r: its centre lies r
// further from the ray.
Bubble3<double> SphereAt(const BRay3<double>& ray, const V3& q, double r) {
    V3 foot;
    ray.ProjPntToRay(foot, q);
    V3 away = q - foot;
    const double len = away.Length();
    away = len > 0 ? away * (1 / len) : V3(0, 0, 1);
    Bubble3<double> b;
    b.cent = q + away * r;
    b.SetRad(r);
    return b;
}

TEST(SnapSight, DropsNoBoxOverAKeptSphere) {
    std::mt19937 rng(7307);
    std::uniform_real_distribution<double> u(0, 1), s(-1, 1);
    const double scales[] = {1e-3, 1, 1e4};
    const V3 origins[] = {V3(), V3(1e7, -3e6, 2e5), V3(-4e5, 2e5, 1e7)};
    const V3 axes[] = {V3(0, 0, 1), V3(1, 0, 0), V3(0, -1, 0)};
    int kept = 0, dropped = 0, farBoxes = 0, farDropped = 0;
    for (int round = 0; round < 180; ++round) {
        const double scale = scales[round % 3];
        const V3 far = origins[(round / 3) % 3];
        const int view = round % 4 == 3 ? e_PAxis_3D : e_PAxis_Persp;
        Sight v;
        // One view in three looks straight along a world axis.
        const V3 k = round % 3 == 0 ? axes[(round / 9) % 3] : V3(s(rng), s(rng), s(rng));
        const double dist = scale * (0.5 + 20 * u(rng));
        const CSys<double> frame = FrameOf(k, far + V3(s(rng), s(rng), s(rng)) * scale);
        const V3 lateral = round % 3 == 0 ? V3() : (frame.I * s(rng) + frame.J * s(rng)) * scale;
        const BRay3<double> cam(frame.O + frame.K * dist + lateral, frame.K * -1.0);
        // Pixel sizes from a billionth of the scene to a tenth of it.
        const double pixExp = -9 + 8 * u(rng);
        const double pix = scale * std::pow(10.0, pixExp);
        v.vpt.SetView(view, pix, frame, &cam);
        v.ev.ChangeViewport(v.vpt);
        v.ev.axis = view;
        const double cx = s(rng), cy = s(rng);
        v.at = frame.O + (frame.I * cx + frame.J * cy) * scale;
        v.ev.eventRay = v.vpt.CursorRay(v.at);
        if (view == e_PAxis_3D)
            v.ev.eventRay = BRay3<double>(v.at, frame.K * -1.0);
        // One ray in four not through the camera: the line and the picture
        // part ways.
        if (round % 4 == 1) {
            const V3 d(s(rng), s(rng), s(rng));
            v.ev.eventRay = BRay3<double>(v.at + V3(s(rng), s(rng), s(rng)) * scale, d.Normalized());
        }
        v.ev.CalcPntVpt(v.ev.eventVpt, v.at);
        const double thresh = round % 17 == 0 ? 0.0 : pix * (1 + 9 * u(rng));
        const SnapSight<double> sight(v.ev, thresh);
        const V3 camPnt = v.ev.CamPnt();
        for (int b = 0; b < 200; ++b) {
            // A point of the sight at a depth before, on or behind the
            // camera, or of the cursor's line, moved off by up to a few
            // sight widths.
            const double along = -2 + 6 * u(rng);
            const V3 base = view == e_PAxis_3D || b % 3 == 0
                                ? v.ev.eventRay.o + v.ev.eventRay.d * (along * scale)
                                : camPnt + (v.at - camPnt) * along;
            const double reach = thresh * std::max(1.0, std::abs(along)) + scale * 1e-12;
            const double off = 3 * u(rng) * u(rng);
            const V3 dir = V3(s(rng), s(rng), s(rng)).Normalized();
            V3 half;
            for (int c = 0; c < 3; ++c) {
                const double f = u(rng);
                half[c] = b % 7 == 0 && c == b % 3 ? 0.0 : reach * 2 * f * f * f;
            }
            const V3 centre = base + dir * (reach * off + half.Length());
            const V3 lo = centre - half, hi = centre + half;
            bool any = false;
            for (int n = 0; n < 8 && !any; ++n)
                any = v.ev.IsIntersectInPersp(SphereIn(rng, lo, hi), nullptr, thresh);
            // The sphere at the box's corner nearest the base: at the edge.
            V3 corner;
            for (int c = 0; c < 3; ++c)
                corner[c] = base[c] < centre[c] ? lo[c] : hi[c];
            if (!any)
                any = v.ev.IsIntersectInPersp(SphereAt(v.ev.eventRay, corner, 0.0), nullptr, thresh);
            const double lohi[2][3] = {{lo.x, lo.y, lo.z}, {hi.x, hi.y, hi.z}};
            const bool drops = sight.Prunes(lohi[0], lohi[1]);
            if (any) {
                ASSERT_FALSE(drops) << "round " << round << " box " << b;
            }
            kept += any;
            dropped += drops;
            // Well away: by more than the rounding of the coordinates.
            const double gap = reach * off,
                         size = std::abs(far.x) + std::abs(far.y) + std::abs(far.z) + scale;
            if (off > 2.5 && along > 0.2 && gap > 1e-6 * size) {
                ++farBoxes;
                farDropped += drops;
            }
        }
    }
    EXPECT_GT(kept, 1000);
    EXPECT_GT(dropped, 5000);
    EXPECT_GT(farDropped, farBoxes * 9 / 10);
}

// Spheres touching the sight's edge: their nearest point has its picture a
// hair inside or outside the snap radius, at depths from just before the
// camera to far behind the view plane. The tight box round each is never
// dropped when the sphere is kept.
TEST(SnapSight, KeepsSpheresAtTheEdge) {
    std::mt19937 rng(911);
    std::uniform_real_distribution<double> u(0, 1), s(-1, 1);
    int edgeKept = 0;
    for (int round = 0; round < 120; ++round) {
        const double scale = std::pow(10.0, -3 + 7 * u(rng));
        const V3 far = round % 2 ? V3(2e7, 1e6, -5e6) : V3();
        const V3 k = round % 5 == 0 ? V3(0, 0, 1) : V3(s(rng), s(rng), s(rng));
        const CSys<double> frame = FrameOf(k, far);
        Sight v;
        const BRay3<double> cam(frame.O + frame.K * (scale * (1 + 10 * u(rng))), frame.K * -1.0);
        const double pix = scale * std::pow(10.0, -9 + 8 * u(rng));
        v.vpt.SetView(e_PAxis_Persp, pix, frame, &cam);
        v.ev.ChangeViewport(v.vpt);
        v.ev.axis = e_PAxis_Persp;
        v.at = frame.O + (frame.I * s(rng) + frame.J * s(rng)) * scale;
        v.ev.eventRay = v.vpt.CursorRay(v.at);
        v.ev.CalcPntVpt(v.ev.eventVpt, v.at);
        const double thresh = pix * 8;
        const SnapSight<double> sight(v.ev, thresh);
        const V3 c = v.ev.CamPnt();
        for (int b = 0; b < 100; ++b) {
            // The picture point on the radius' circle, then the point of
            // the world at that picture and a random depth.
            const double a = 2 * std::numbers::pi * u(rng);
            const double hair = 1 + 1e-12 * s(rng);
            const V2 pic = v.ev.eventVpt + V2(std::cos(a), std::sin(a)) * (thresh * hair);
            const V3 onPlane = frame.O + frame.I * pic.x + frame.J * pic.y;
            const double depth = b % 4 == 0 ? 1e-3 + u(rng) : 0.05 + 20 * u(rng);
            const V3 q = c + (onPlane - c) * depth;
            // Half of them nearly points: their boxes touch the edge too.
            const double size = b % 2 ? u(rng) : 1e-9 * u(rng);
            const Bubble3<double> sph = SphereAt(v.ev.eventRay, q, thresh * depth * size);
            if (!v.ev.IsIntersectInPersp(sph, nullptr, thresh))
                continue;
            ++edgeKept;
            const double r = sph.rad;
            const double lo[3] = {sph.cent.x - r, sph.cent.y - r, sph.cent.z - r};
            const double hi[3] = {sph.cent.x + r, sph.cent.y + r, sph.cent.z + r};
            ASSERT_FALSE(sight.Prunes(lo, hi)) << "round " << round << " sphere " << b;
        }
    }
    EXPECT_GT(edgeKept, 2000);
}

// What the test cannot judge drops nothing: a frame that is not
// orthonormal, a ray without direction, a threshold that is not finite, a
// camera on the view plane, boxes across the camera's plane.
TEST(SnapSight, DropsNothingItCannotJudge) {
    const CSys<double> world(V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 1), V3());
    const double farLo[3] = {50, 50, -1}, farHi[3] = {51, 51, 1};
    const double acrossLo[3] = {50, 50, 999}, acrossHi[3] = {51, 51, 1001};
    struct Case {
        CSys<double> frame;
        V3 rayD;
        double thresh;
        double camZ;
        bool dropsFar;
    } cases[] = {
        {world, V3(0, 0, -1), 0.1, 1000, true},
        {CSys<double>(V3(1, 0, 0), V3(0, 2, 0), V3(0, 0, 1), V3()), V3(0, 0, -1), 0.1, 1000, false},
        {world, V3(), 0.1, 1000, false},
        {world, V3(0, 0, -1), HUGE_VAL, 1000, false},
        {world, V3(0, 0, -1), NAN, 1000, false},
        {world, V3(0, 0, -1), 0.1, 0, false},
    };
    for (const Case& c : cases) {
        RecordVpt vpt;
        const BRay3<double> cam(V3(0, 0, c.camZ), V3(0, 0, -1));
        vpt.SetView(e_PAxis_Persp, 0.01, c.frame, &cam);
        BEvent ev;
        ev.ChangeViewport(vpt);
        ev.axis = e_PAxis_Persp;
        ev.eventRay = BRay3<double>(V3(), c.rayD);
        ev.eventVpt = V2();
        const SnapSight<double> sight(ev, c.thresh);
        EXPECT_EQ(sight.Prunes(farLo, farHi), c.dropsFar) << c.thresh << " " << c.camZ;
        EXPECT_FALSE(sight.Prunes(acrossLo, acrossHi));
    }
    // Corners that are not numbers, or infinite, are kept.
    RecordVpt vpt;
    BEvent ev;
    ev.ChangeViewport(vpt);
    ev.axis = e_PAxis_Persp;
    ev.eventRay = BRay3<double>(V3(), V3(0, 0, -1));
    const SnapSight<double> sight(ev, 0.1);
    const double nanLo[3] = {NAN, 50, 0}, infLo[3] = {50, -HUGE_VAL, 0}, hi[3] = {51, 51, 1};
    EXPECT_FALSE(sight.Prunes(nanLo, hi));
    EXPECT_FALSE(sight.Prunes(infLo, hi));
}

}  // namespace

}  // namespace SnapSightTest
