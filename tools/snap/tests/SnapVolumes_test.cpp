// Object picks on the volumes of the snap geometry: faces hit through the
// cursor ray in 3D views, face edges in axis views, checked against the boxes
// the volumes were made of (ray entry by slabs, distance to the outline).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "geometry/volumes/CVolumes.h"
#include "geometry/volumes/tests/CutEdgLegTestUtil.h"
#include "tools/snap/tests/SnapTestFix.h"
#include "view/PolObjPick.h"

namespace SnapVolumesTest {

using snaptest::SnapFix;
using snaptest::V3;

struct Box {
    V3 lo, hi;
};

// Each box one volume; skip leaves out that face (an open volume).
void AddVolume(SnapFix& f, const Box& b, int skip = -1) {
    meshtest::NoElems e;
    Polys s(e);
    celtest::AddBox(s, b.lo, b.hi);
    if (skip >= 0) {
        s.SetPolNull(meshtest::Ints({skip}));
        s.ShrinkNull();
    }
    f.snap->VolsM()->AddObject(s, false, 8);
}

const PolObjPick<double>* ObjPick(const SnapPnt* p) {
    return p ? dynamic_cast<const PolObjPick<double>*>(p->Pick()) : nullptr;
}

// A perspective camera at eye looking down -z, pixels of pix.
void Persp(SnapFix& f, const V3& eye, double pix = 0.01) {
    const BRay3<double> cam(eye, V3(0, 0, -1));
    f.vpt.SetView(e_PAxis_Persp, pix, CSys<double>(V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 1), V3()), &cam);
    f.ev.axis = e_PAxis_Persp;
    f.ev.ChangeViewport(f.vpt);
}

// Where the ray from o along unit d enters the box grown by g; infinity
// when it misses.
double Entry(const Box& b, double g, const V3& o, const V3& d) {
    double lo = 0, hi = std::numeric_limits<double>::infinity();
    for (int k = 0; k < 3; ++k) {
        const double a = b.lo[k] - g, z = b.hi[k] + g;
        if (d[k] == 0) {
            if (o[k] < a || o[k] > z)
                return hi;
            continue;
        }
        double t0 = (a - o[k]) / d[k], t1 = (z - o[k]) / d[k];
        if (t0 > t1)
            std::swap(t0, t1);
        lo = std::max(lo, t0);
        hi = std::min(hi, t1);
    }
    return lo <= hi ? lo : std::numeric_limits<double>::infinity();
}

// Distance in the view plane (x, y) from e to the outline of the box.
double OutlineDist(const Box& b, const V3& e) {
    const double dx = std::max({b.lo.x - e.x, e.x - b.hi.x, 0.0});
    const double dy = std::max({b.lo.y - e.y, e.y - b.hi.y, 0.0});
    if (dx > 0 || dy > 0)
        return std::hypot(dx, dy);
    return std::min({e.x - b.lo.x, b.hi.x - e.x, e.y - b.lo.y, b.hi.y - e.y});
}

TEST(SnapVolumes, PicksTheFaceHitFirstThroughNestedTouchingAndOpenVolumes) {
    // Volume and face (box faces: 0 bottom, 1 top) the pick must name, and
    // the hit height.
    struct Case {
        const char* name;
        std::vector<Box> boxes;
        int skipFirst;  // face left out of the first box
        V3 cursor;
        int vol, face;
        double z;
    };
    const Box unit{V3(0, 0, 0), V3(1, 1, 1)};
    const Box outer{V3(-1, -1, -1), V3(2, 2, 2)};
    const Box right{V3(1, 0, 0), V3(2, 1, 1)};
    const Case cases[] = {
        {"one box, its top", {unit}, -1, V3(0.5, 0.5, 0), 0, 1, 1},
        {"nested, inner first: the outer's top", {unit, outer}, -1, V3(0.5, 0.5, 0), 1, 1, 2},
        {"nested, outer first", {outer, unit}, -1, V3(0.5, 0.5, 0), 0, 1, 2},
        {"touching, cursor over the second", {unit, right}, -1, V3(1.5, 0.5, 0), 1, 1, 1},
        {"touching, cursor over the first", {unit, right}, -1, V3(0.7, 0.5, 0), 0, 1, 1},
        {"open top: the bottom through the hole", {unit}, 1, V3(0.5, 0.5, 0), 0, 0, 0},
    };
    for (const Case& c : cases) {
        SnapFix f;
        for (size_t k = 0; k < c.boxes.size(); ++k)
            AddVolume(f, c.boxes[k], k == 0 ? c.skipFirst : -1);
        Persp(f, V3(0.5, 0.5, 50));
        f.At(c.cursor);
        ASSERT_TRUE(f.snap->PickObject(f.ev)) << c.name;
        const SnapPnt* b = f.R().Best();
        const PolObjPick<double>* p = ObjPick(b);
        ASSERT_NE(p, nullptr) << c.name;
        EXPECT_EQ(p->obj, c.vol) << c.name;
        const Pol& face = *f.snap->VolsM()->objects[c.vol]->pols[p->ItemI()];
        EXPECT_NEAR(face.CornerPos(0).z, c.z, 1e-12) << c.name;
        EXPECT_NEAR(face.CornerPos(2).z, c.z, 1e-12) << c.name;
        EXPECT_NEAR(b->pos.z, c.z, 1e-9) << c.name;
        EXPECT_LT(f.ev.EventRay().Dist(b->pos), 1e-9) << c.name;
        EXPECT_EQ(p->EdgI(), -1) << c.name;
    }
}

TEST(SnapVolumes, AxisViewsPickEdgesAndOtherViewsNothing) {
    SnapFix f;
    AddVolume(f, Box{V3(0, 0, 0), V3(1, 1, 1)});
    AddVolume(f, Box{V3(3, 0, 0), V3(4, 1, 1)}, 1);
    f.View(e_PAxis_Back);
    // Near the right side of the second (open) box, inside its outline.
    f.At(V3(3.96, 0.3, 0));
    ASSERT_TRUE(f.snap->PickObject(f.ev));
    const SnapPnt* b = f.R().Best();
    const PolObjPick<double>* p = ObjPick(b);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->obj, 1);
    EXPECT_NEAR(b->pos.x, 4, 1e-12);
    EXPECT_NEAR(b->pos.y, 0.3, 1e-12);
    // The pick names the edge and its parameter: the point at t on it.
    const Pol& face = *f.snap->VolsM()->objects[1]->pols[p->ItemI()];
    ASSERT_GE(p->EdgI(), 0);
    const V3 a = face.CornerPos(p->EdgI()), e = face.CornerPos((p->EdgI() + 1) % face.Count());
    EXPECT_LT((a + (e - a) * p->EdgParam - b->pos).Length(), 1e-12);
    // Deep inside an outline or far off: nothing within the radius.
    for (const V3& at : {V3(0.5, 0.5, 0), V3(2, 0.5, 0), V3(9, 9, 0)}) {
        f.At(at);
        EXPECT_FALSE(f.snap->PickObject(f.ev)) << at.x;
        EXPECT_EQ(f.R().Count(), 0) << at.x;
    }
    // A view kind that is neither an axis view nor a 3D view.
    f.At(V3(1.02, 0.5, 0));
    EXPECT_TRUE(f.snap->PickObject(f.ev));
    f.ev.axis = 8;
    EXPECT_FALSE(f.snap->PickObject(f.ev));
    EXPECT_EQ(f.R().Count(), 0);
    // Without geometry.
    f.snap->ResetGeom();
    f.View(e_PAxis_Back);
    EXPECT_FALSE(f.snap->PickObject(f.ev));
}

// Random scenes of boxes, each after the first nested in, touching or apart
// from the one before; some open (no bottom). 3D: oblique rays from a near camera, the
// pick's distance between the entries into the boxes grown by the radius and
// the exact boxes. Axis views: the pick's distance equals the least
// distance to a box outline. Scenes and pixels are scaled from a
// thousandth to ten thousand.
TEST(SnapVolumes, RandomScenesAgainstTheBoxes) {
    std::mt19937 rng(4803);
    std::uniform_real_distribution<double> u(0, 1);
    int hits = 0;
    for (int scene = 0; scene < 42; ++scene) {
        const double sc = scene % 3 == 0 ? 1e-3 : (scene % 3 == 1 ? 1 : 1e4);
        const double m = 0.1 * sc;  // 10 pixels of 0.01 sc
        SnapFix f;
        std::vector<Box> raw, boxes;  // unscaled, scaled
        for (int k = 0; k < 4; ++k) {
            Box b;
            const double kind = u(rng);
            if (k > 0 && kind < 0.3) {
                const Box& o = raw.back();
                const V3 s = o.hi - o.lo;
                b.lo = o.lo + V3(s.x * 0.2 * u(rng), s.y * 0.2 * u(rng), s.z * 0.2 * u(rng));
                b.hi = o.hi - V3(s.x * 0.2 * u(rng), s.y * 0.2 * u(rng), s.z * 0.2 * u(rng));
            } else if (k > 0 && kind < 0.6) {
                const Box& o = raw.back();
                b.lo = V3(o.hi.x, o.lo.y + u(rng), o.lo.z);
                b.hi = b.lo + V3(0.5 + 2 * u(rng), 0.5 + 2 * u(rng), 0.5 + 2 * u(rng));
            } else {
                b.lo = V3(8 * u(rng), 8 * u(rng), 6 * u(rng));
                b.hi = b.lo + V3(0.3 + 3 * u(rng), 0.3 + 3 * u(rng), 0.3 + 3 * u(rng));
            }
            raw.push_back(b);
            b.lo = b.lo * sc;
            b.hi = b.hi * sc;
            boxes.push_back(b);
            // Open boxes lose their bottom, which a ray from above only leaves.
            AddVolume(f, b, u(rng) < 0.3 ? 0 : -1);
        }
        const V3 eye = V3(5, 5, 25) * sc;
        for (int q = 0; q < 15; ++q) {
            // Aimed at a point in or beside a random box.
            const Box& aim = boxes[size_t(4 * u(rng)) % boxes.size()];
            const V3 s = aim.hi - aim.lo;
            const V3 t = aim.lo + V3(s.x * (1.4 * u(rng) - 0.2), s.y * (1.4 * u(rng) - 0.2), s.z * u(rng));
            const V3 at = eye + (t - eye) * (eye.z / (eye.z - t.z));
            Persp(f, eye, 0.01 * sc);
            f.At(at);
            V3 d = at - eye;
            d.Normalize();
            double exact = std::numeric_limits<double>::infinity(), grown = exact;
            for (const Box& b : boxes) {
                exact = std::min(exact, Entry(b, 0, eye, d));
                grown = std::min(grown, Entry(b, m, eye, d));
            }
            const bool found = f.snap->PickObject(f.ev);
            if (std::isfinite(exact)) {
                ASSERT_TRUE(found) << "scene " << scene << " ray " << q;
            }
            if (!found)
                continue;
            const SnapPnt* b = f.R().Best();
            ASSERT_NE(ObjPick(b), nullptr);
            const double dist = (b->pos - eye).Length();
            EXPECT_GE(dist, grown - 1e-9 * sc) << "scene " << scene << " ray " << q;
            EXPECT_LE(dist, exact + 1e-9 * sc) << "scene " << scene << " ray " << q;
            EXPECT_LT(f.ev.EventRay().Dist(b->pos), 1e-9 * sc);
            ++hits;

            // The same cursor in the top view (looking down -z).
            f.View(e_PAxis_Back, 0.01 * sc);
            f.At(at);
            double least = std::numeric_limits<double>::infinity();
            for (const Box& bx : boxes)
                least = std::min(least, OutlineDist(bx, at));
            const bool edge = f.snap->PickObject(f.ev);
            if (least > m * 1.01 || least < m * 0.99) {
                EXPECT_EQ(edge, least < m) << "scene " << scene << " cursor " << q;
            }
            if (!edge)
                continue;
            const SnapPnt* e = f.R().Best();
            ASSERT_NE(ObjPick(e), nullptr);
            EXPECT_NEAR(std::hypot(e->pos.x - at.x, e->pos.y - at.y), least, 1e-9 * sc);
        }
    }
    EXPECT_GT(hits, 300);
}

}  // namespace SnapVolumesTest
