// The stairs' rail: frames of a curve per segment (origins on the segment
// starts, K bisecting, mitres 1 / cos of half the turn, upright frames in a
// view plane, carried frames in space), sizes and turns from handles, and
// the sweep whose quads and caps are turned by the profile.

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "architecture/stairs/CRail.h"
#include "geometry/curve/Arcs.h"
#include "geometry/curve/segments/BSplineSegment.h"
#include "geometry/loops/Cur.h"
#include "geometry/mesh/tests/MeshTestUtil.h"
#include "geometry/polys/Polys.h"
#include "objects/primitives/tests/PrimSolidCheck.h"

namespace CRailTest {

using V3 = Vec3<double>;
using V2 = Vec2<double>;

struct Curve {
    Points<double> pts;
    Cur cur{pts, -1, -1};

    explicit Curve(std::initializer_list<V3> l, bool closed = false) {
        VectorArray<V3, double> a;
        for (const V3& p : l)
            a.Add(p, 8);
        PolyLine(cur.SegM(), a, closed);
        cur.closed = closed ? 1 : 0;
    }
};

VectorArray<V2, double> Square(bool acw) {
    VectorArray<V2, double> p;
    for (const V2& q : {V2(0, 0), V2(1, 0), V2(1, 1), V2(0, 1)})
        p.Add(q, 4);
    if (!acw)
        std::swap(p[1], p[3]);
    return p;
}

// A sweep of the square profile (either way round) into faces of its own.
struct Sweep {
    meshtest::NoElems es;
    Polys m{es};
    DynamicGrid<int> grid;
    DynamicArray<PlanarUVCS<double>> caps;

    bool Run(CRail& r, bool acw, bool closedProfile, const V2& pivot, bool flagged) {
        VectorArray<V2, double> prof = Square(acw);
        return r.ExtrudeShapePnts(m, grid, caps, prof, closedProfile, pivot, true, flagged);
    }
};

void ExpectOrthonormal(const CSys<double>& f) {
    EXPECT_NEAR(f.I.Length(), 1, 1e-12);
    EXPECT_NEAR(f.J.Length(), 1, 1e-12);
    EXPECT_NEAR(f.K.Length(), 1, 1e-12);
    EXPECT_NEAR(f.I.Dot(f.J), 0, 1e-12);
    EXPECT_NEAR(f.I.Dot(f.K), 0, 1e-12);
    EXPECT_NEAR(f.J.Dot(f.K), 0, 1e-12);
}

TEST(CRail, FramesOfLinesBisectAndMitreTheCorners) {
    // One line: two frames with equal K and no mitre.
    Curve one({V3(0, 0, 0), V3(2, 0, 0)});
    CRail a;
    ASSERT_TRUE(a.AllocCoordSys(one.cur, e_PAxis_Top, false));
    ASSERT_EQ(a.frames.Count(), 2);
    EXPECT_EQ(a.frames[0].cs.K, a.frames[1].cs.K);
    EXPECT_LT((a.frames[0].cs.K - V3(1, 0, 0)).Length(), 1e-12);
    EXPECT_TRUE(a.frames[0].mitre.IsZero());
    EXPECT_TRUE(a.frames[1].mitre.IsZero());
    EXPECT_EQ(a.frames[1].cs.O, V3(2, 0, 0));

    // A closed square, in plan and in space: four frames on the corners,
    // mitres of 1 / cos 45 degrees across them, K bisecting.
    for (bool flat : {false, true}) {
        SCOPED_TRACE(flat);
        Curve sq({V3(0, 0, 0), V3(1, 0, 0), V3(1, 0, 1), V3(0, 0, 1)}, true);
        CRail r;
        ASSERT_TRUE(r.AllocCoordSys(sq.cur, e_PAxis_Top, flat));
        ASSERT_EQ(r.frames.Count(), 4);
        EXPECT_TRUE(r.closed);
        for (int k = 0; k < 4; ++k) {
            const RailFrame& f = r.frames[k];
            EXPECT_NEAR(f.mitre.Length(), 1.41421356, 1e-8);
            EXPECT_NEAR(f.mitre.Dot(f.cs.K), 0, 1e-12);
            ExpectOrthonormal(f.cs);
            // In the view's plane: J the up (+y) on every frame.
            EXPECT_LT((f.cs.J - V3(0, 1, 0)).Length(), 1e-12) << k;
        }
        EXPECT_EQ(r.frames[2].cs.O, V3(1, 0, 1));
    }
    // A turn below 1 degree runs straight on.
    const double t = 0.9 * 0.017453292519943295;
    Curve bend({V3(0, 0, 0), V3(1, 0, 0), V3(1 + std::cos(t), 0, std::sin(t))});
    CRail b;
    ASSERT_TRUE(b.AllocCoordSys(bend.cur, e_PAxis_Top, false));
    EXPECT_TRUE(b.frames[1].mitre.IsZero());
}

TEST(CRail, FramesInSpaceFollowTheBendAndStayOrthonormal) {
    // A helix-like polyline climbing in y: no frame flips its side.
    Points<double> pts;
    Cur cur(pts, -1, -1);
    VectorArray<V3, double> a;
    for (int i = 0; i <= 12; ++i)
        a.Add(V3(std::cos(i * 0.5), 0.1 * i, std::sin(i * 0.5)), 16);
    PolyLine(cur.SegM(), a, false);
    CRail r;
    ASSERT_TRUE(r.AllocCoordSys(cur, e_PAxis_Top, false));
    ASSERT_EQ(r.frames.Count(), 13);
    for (int k = 0; k < 13; ++k) {
        ExpectOrthonormal(r.frames[k].cs);
        if (k > 0) {
            EXPECT_LT(r.frames[k].cs.I.Angle(r.frames[k - 1].cs.I), M_PI / 2) << k;
        }
    }
    // Repeated points count once; a fold back gets no mitre and stays finite.
    Curve rep({V3(0, 0, 0), V3(1, 0, 0), V3(1, 0, 0), V3(1, 0, 1), V3(0, 0, 1.0000001)});
    CRail q;
    ASSERT_TRUE(q.AllocCoordSys(rep.cur, e_PAxis_Front, false));
    EXPECT_EQ(q.frames.Count(), 4);
    Curve fold({V3(0, 0, 0), V3(1, 0, 0), V3(0, 0, 0)});
    CRail f;
    ASSERT_TRUE(f.AllocCoordSys(fold.cur, e_PAxis_Top, false));
    EXPECT_TRUE(f.frames[1].mitre.IsZero());
    for (int k = 0; k < f.frames.Count(); ++k)
        EXPECT_TRUE(f.frames[k].cs.I.IsFinite() && f.frames[k].cs.K.IsFinite());
    // A curved segment gives one frame at its start and one at its end.
    Points<double> p2;
    Cur spline(p2, -1, -1);
    DynamicArray<V3> sp;
    for (const V3& v : {V3(0, 0, 0), V3(1, 0, 1), V3(2, 0, 0), V3(3, 0, 1)})
        sp.Add(v, 4);
    spline.SegM().Add(new BSplineSegment<double>(sp, false, e_p(3), nullptr), 1);
    CRail s;
    ASSERT_TRUE(s.AllocCoordSys(spline, e_PAxis_Top, true));
    ASSERT_EQ(s.frames.Count(), 2);
    EXPECT_EQ(s.frames[1].cs.O, V3(3, 0, 1));
    // Nothing of length: no frames.
    Curve dot({V3(1, 1, 1), V3(1, 1, 1)});
    CRail d;
    EXPECT_FALSE(d.AllocCoordSys(dot.cur, e_PAxis_Top, false));
    EXPECT_EQ(d.frames.Count(), 0);
}

TEST(CRail, SizesAndTurnsFromHandles) {
    Curve line({V3(0, 0, 0), V3(1, 0, 0), V3(2, 0, 0), V3(3, 0, 0), V3(4, 0, 0)});
    DynamicArray<V3> pos;
    DynamicArray<V2> size;
    DynamicArray<double> turn;
    for (int i = 0; i < 3; ++i) {
        pos.Add(V3(2.0 * i, 0, 0), 3);
        size.Add(V2(1 + i, 2 + 2 * i), 3);
        turn.Add(0.5 * i, 3);
    }
    struct Case {
        const char* name;
        int mode;
        std::vector<int> idx;
        std::vector<double> sx;  // per frame; -1 for a frame left as it was
    };
    const Case cases[] = {
        {"all handles, interpolated between", 0, {0, 1, 2}, {1, 1.5, 2, 2.5, 3}},
        {"mode 1 takes first and last", 1, {0, 1, 2}, {1, 1.5, 2, 2.5, 3}},
        {"one handle sets all", 0, {1}, {2, 2, 2, 2, 2}},
        {"two handles leave the frames outside them", 0, {0, 1}, {1, 1.5, 2, -1, -1}},
        {"indices outside the lists are skipped", 0, {0, 7, -1, 2}, {1, 1.5, 2, 2.5, 3}},
        {"a handle matching no frame stops the matching", 0, {1, 0, 2}, {-1, -1, 2, -1, -1}},
        {"other modes take none", 2, {0, 1, 2}, {-1, -1, -1, -1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRail r;
        ASSERT_TRUE(r.AllocCoordSys(line.cur, e_PAxis_Top, false));
        r.SetDimAll(V2(1, 1));
        r.SetDimAngleFromHnd(c.mode, pos, size, turn, c.idx.data(), int(c.idx.size()));
        ASSERT_EQ(r.frames.Count(), 5);
        for (int f = 0; f < 5; ++f) {
            // Handle i has size (1 + i, 2 + 2 i) and turn i / 2.
            const double x = c.sx[f];
            const V2 want = x < 0 ? V2(1, 1) : V2(x, 2 * x);
            EXPECT_NEAR(r.frames[f].size.x, want.x, 1e-12) << f;
            EXPECT_NEAR(r.frames[f].size.y, want.y, 1e-12) << f;
            EXPECT_NEAR(r.frames[f].rot, x < 0 ? 0 : (x - 1) / 2, 1e-12) << f;
        }
    }
    // A closed rail: mode 1 uses only the first handle; mode 0 closes the
    // last interval towards the first handle.
    Curve sq({V3(0, 0, 0), V3(2, 0, 0), V3(2, 0, 2), V3(0, 0, 2)}, true);
    DynamicArray<V3> cp;
    cp.Add(V3(0, 0, 0), 2);
    cp.Add(V3(2, 0, 0), 2);
    CRail m1;
    ASSERT_TRUE(m1.AllocCoordSys(sq.cur, e_PAxis_Top, false));
    const int two[2] = {0, 1};
    m1.SetDimAngleFromHnd(1, cp, size, turn, two, 2);
    for (int f = 0; f < 4; ++f)
        EXPECT_EQ(m1.frames[f].size, V2(1, 2));
    CRail m0;
    ASSERT_TRUE(m0.AllocCoordSys(sq.cur, e_PAxis_Top, false));
    m0.SetDimAngleFromHnd(0, cp, size, turn, two, 2);
    EXPECT_EQ(m0.frames[1].size, V2(2, 4));
    EXPECT_NEAR(m0.frames[2].size.x, 2 - 1.0 / 3, 1e-12);
    EXPECT_NEAR(m0.frames[3].size.x, 2 - 2.0 / 3, 1e-12);
    EXPECT_NEAR(m0.frames[3].rot, 0.5 - 1.0 / 3, 1e-12);
}

TEST(CRail, SweepTurnsItsFacesByTheProfileAndCapsBothEnds) {
    // Either orientation of the profile gives a closed solid facing out,
    // caps facing back and on along the rail with their UV frames centred.
    for (bool acw : {true, false}) {
        SCOPED_TRACE(acw);
        Curve c({V3(0, 0, 0), V3(1, 0, 0), V3(1, 0, 1)});
        CRail r;
        ASSERT_TRUE(r.AllocCoordSys(c.cur, e_PAxis_Top, true));
        r.SetDimAll(V2(0.1, 0.2));
        Sweep sw;
        ASSERT_TRUE(sw.Run(r, acw, true, V2(0.5, 0.5), true));
        const Polys& m = sw.m;
        const DynamicArray<PlanarUVCS<double>>& caps = sw.caps;
        EXPECT_EQ(m.pnts.Count(), 12);
        ASSERT_EQ(m.pols.Count(), 2 * 4 + 2);
        for (int f = 0; f < 8; ++f)
            EXPECT_EQ(m.pols[f]->fourth, 8);
        EXPECT_TRUE(primtest::IsClosedOriented(m));
        const double v = primtest::SignedVolume(m);
        // The same sense whichever way the profile runs.
        static double first = 0;
        if (acw)
            first = v;
        else
            EXPECT_NEAR(v, first, 1e-12);
        EXPECT_GT(std::fabs(v), 0.01 * 0.9);
        ASSERT_EQ(caps.Count(), 2);
        for (int k = 0; k < 2; ++k) {
            const RailFrame& f = r.frames[k == 0 ? 0 : 2];
            EXPECT_EQ(caps[k].index, 8 + k);
            EXPECT_NEAR((caps[k].u - caps[k].o).Length(), 0.1, 1e-12);
            EXPECT_NEAR((caps[k].v - caps[k].o).Length(), 0.2, 1e-12);
            // The frame's corner is half the size off the rail point.
            EXPECT_LT(
                (caps[k].o + (caps[k].u - caps[k].o) * 0.5 + (caps[k].v - caps[k].o) * 0.5 - f.cs.O).Length(),
                1e-12);
        }
    }
    // An open profile makes no caps even when asked.
    Curve c({V3(0, 0, 0), V3(1, 0, 0)});
    CRail r;
    ASSERT_TRUE(r.AllocCoordSys(c.cur, e_PAxis_Top, false));
    r.SetDimAll(V2(1, 1));
    Sweep sw;
    ASSERT_TRUE(sw.Run(r, true, false, V2(0, 0), false));
    EXPECT_EQ(sw.caps.Count(), 0);
    EXPECT_EQ(sw.m.pols.Count(), 3);
}

TEST(CRail, RandomRailsSweepClosedSolids) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(-1, 1);
    for (int it = 0; it < 200; ++it) {
        SCOPED_TRACE(it);
        Points<double> pts;
        Cur cur(pts, -1, -1);
        VectorArray<V3, double> a;
        V3 p;
        a.Add(p, 16);
        for (int i = 0; i < 2 + it % 5; ++i) {
            const int kind = int(rng() % 4);
            V3 q = kind == 0 ? p : p + V3(u(rng), kind == 1 ? 0 : u(rng), u(rng));
            if (kind == 3 && a.Count() > 1)
                q = p + (p - a[a.Count() - 2]) * 0.5;
            a.Add(q, 16);
            p = q;
        }
        const bool closed = it % 3 == 0;
        PolyLine(cur.SegM(), a, closed);
        cur.closed = closed;
        CRail r;
        if (!r.AllocCoordSys(cur, e_PAxis(it % 6), it % 2 == 0))
            continue;
        r.SetDimAll(V2(0.05, 0.05));
        Sweep sw;
        if (!sw.Run(r, it % 4 < 2, true, V2(0.5, 0.5), false))
            continue;
        EXPECT_TRUE(primtest::AllFinite(sw.m));
        EXPECT_TRUE(primtest::IsClosedOriented(sw.m));
    }
}

}  // namespace CRailTest
