// Curve sets: the plane axis of a set and of a frame, normalised one- and
// two-dimensional profiles (tables, refusals, random shapes keeping their
// size and form), handle positions, and the answers to picks on curves:
// segment and curve ends, corners, corner pick pairs, tangents and the
// split of picked curves.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

#include "geometry/base/PntPick.h"
#include "geometry/loops/Curs.h"

namespace CursShapeTest {

namespace {

using V3 = Vec3<double>;
using V3Arr = VectorArray<V3, double>;
using Pick = CurPick<double>;
constexpr double kPi = std::numbers::pi;
constexpr double kNoT = std::numeric_limits<double>::max();

V3Arr Pts(std::initializer_list<V3> l) {
    V3Arr a;
    for (const V3& p : l)
        a.Add(p, 8);
    return a;
}

V3Arr Pts(const std::vector<V3>& l) {
    V3Arr a;
    for (const V3& p : l)
        a.Add(p, 8);
    return a;
}

// Position of control point i of segment j of curve c.
V3 Cp(const Curs& s, int c, int j, int i) {
    V3 p;
    s.CurAt(c)->SegAt(j)->CalcCp(p, i);
    return p;
}

void ExpectNear(const V3& a, const V3& b, double tol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

std::vector<V3> StorePositions(const Curs& s) {
    std::vector<V3> out;
    for (int i = 0; i < s.PntStore->Count(); ++i)
        out.push_back(s.PntStore->Pos(i));
    return out;
}

// A world point whose two plane coordinates in the view axis are (u, v)
// and whose depth is d.
V3 InPlane(int axis, double u, double v, double d) {
    V3 p(d, d, d);
    p[s_xpaxis[axis]] = u;
    p[s_ypaxis[axis]] = v;
    return p;
}

// ---- plane axis

TEST(CursShape, CheckAxisThinnestExtentWins) {
    struct Case {
        const char* what;
        V3 a, b;
        int axis;
    };
    const Case cases[] = {
        {"plane z = 5", {0, 0, 5}, {3, 2, 5}, 2},
        {"plane x = 0", {0, 0, 0}, {0, 2, 3}, 0},
        {"plane y = 0", {0, 0, 0}, {3, 0, 2}, 1},
        {"cube", {0, 0, 0}, {2, 2, 2}, 0},
        {"z strictly thinnest", {0, 0, 0}, {2, 2, 1}, 2},
        {"z ties x: x", {0, 0, 0}, {1, 2, 1}, 0},
        {"z ties y: y", {0, 0, 0}, {2, 1, 1}, 1},
        {"x and y tie below z: x", {0, 0, 0}, {2, 2, 3}, 0},
        {"z thinnest of three", {0, 0, 0}, {3, 2, 1}, 2},
        {"negative coordinates", {-4, -1, -3}, {-1, -1.5, 0}, 1},
    };
    for (const Case& c : cases) {
        Curs s;
        ASSERT_GE(s.AddLine(c.a, c.b, 0, 1), 0) << c.what;
        EXPECT_EQ(s.CheckAxis(), c.axis) << c.what;
    }
}

TEST(CursShape, CheckAxisOfEmptySets) {
    Curs none;
    EXPECT_EQ(none.CheckAxis(), -1);
    Curs emptyCurve;
    emptyCurve.AddEmptyCur(0, -1, 1);
    EXPECT_EQ(emptyCurve.CheckAxis(), -1);
}

TEST(CursShape, CheckAxisOverSeveralCurves) {
    // Each line is flat in a different axis; together the set is thin in y.
    Curs s;
    s.AddLine(V3(0, 0, 0), V3(4, 0, 0), 0, 1);
    s.AddLine(V3(0, 1, 0), V3(0, 1, 5), 0, 1);
    EXPECT_EQ(s.CheckAxis(), 1);
}

TEST(CursShape, FramePlaneAxisLargestNormalComponentLaterOnTies) {
    struct Case {
        V3 k;
        int axis;
    };
    const Case cases[] = {
        {{0, 0, 1}, 2},        {{0, 0, -1}, 2}, {{1, 0, 0}, 0},         {{-1, 0, 0}, 0}, {{0, -1, 0}, 1},
        {{1, 1, 0}, 1},        {{1, 0, 1}, 2},  {{0, 1, -1}, 2},        {{1, 1, 1}, 2},  {{-2, 1, 1}, 0},
        {{0.5, -0.6, 0.1}, 1}, {{0, 0, 0}, 2},  {{0.3, 0.2, -0.29}, 0},
    };
    for (const Case& c : cases) {
        CSys<double> cs;
        cs.K = c.k;
        EXPECT_EQ(CalcCSysPlaneAxis(cs), c.axis) << c.k.x << " " << c.k.y << " " << c.k.z;
    }
}

// ---- two-dimensional profiles

TEST(CursShape, NormalizeShape2dRectangleBecomesUnitSquare) {
    Curs s;
    ASSERT_GE(s.AddPolyLine(Pts({{1, 1, 0}, {5, 1, 0}, {5, 3, 0}, {1, 3, 0}}), true, 0, 1), 0);
    V3 size;
    ASSERT_TRUE(s.NormalizeShape2d(size, 0, e_PAxis_Persp));
    ExpectNear(size, V3(4, 2, 0), 1e-12);
    const V3 want[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    for (int j = 0; j < 4; ++j)
        ExpectNear(Cp(s, 0, j, 0), want[j], 1e-12);
    Box3<double> box;
    s.CalcBox(box);
    ExpectNear(box.min, V3(0, 0, 0), 1e-12);
    ExpectNear(box.max, V3(1, 1, 0), 1e-12);
}

TEST(CursShape, NormalizeShape2dPlanesAndAxes) {
    // The rectangle of side 4 by 2 drawn in each axis plane, normalised
    // with its own axis, the automatic choice and an axis view of the same
    // plane coordinates.
    struct Case {
        int plane;  // view axis the rectangle is drawn in
        e_PAxis asked;
    };
    const Case cases[] = {
        {2, e_PAxis_Front}, {2, e_PAxis_Persp}, {2, e_PAxis_3D},    {2, e_PAxis_Back},
        {1, e_PAxis_Top},   {1, e_PAxis_Persp}, {0, e_PAxis_Right}, {0, e_PAxis_3D},
    };
    for (const Case& c : cases) {
        Curs s;
        const int p = c.plane;
        s.AddPolyLine(
            Pts({InPlane(p, 1, 1, 7), InPlane(p, 5, 1, 7), InPlane(p, 5, 3, 7), InPlane(p, 1, 3, 7)}), true,
            0, 1);
        V3 size;
        ASSERT_TRUE(s.NormalizeShape2d(size, 0, c.asked)) << p << " " << c.asked;
        ExpectNear(size, V3(4, 2, 0), 1e-12);
        ExpectNear(Cp(s, 0, 2, 0), V3(1, 1, 0), 1e-12);
    }
}

TEST(CursShape, NormalizeShape2dOutlinesTogetherAndZeroExtent) {
    // Two outlines share one box: the hole keeps its place inside.
    Curs s;
    s.AddPolyLine(Pts({{0, 0, 0}, {10, 0, 0}, {10, 5, 0}, {0, 5, 0}}), true, 0, 1);
    s.AddPolyLine(Pts({{4, 1, 0}, {6, 1, 0}, {6, 4, 0}, {4, 4, 0}}), true, 0, 1);
    V3 size;
    ASSERT_TRUE(s.NormalizeShape2d(size, 0, e_PAxis_Front));
    ExpectNear(size, V3(10, 5, 0), 1e-12);
    ExpectNear(Cp(s, 1, 0, 0), V3(0.4, 0.2, 0), 1e-12);
    ExpectNear(Cp(s, 1, 2, 0), V3(0.6, 0.8, 0), 1e-12);

    // An extent of exactly zero scales by 1.
    Curs flat;
    flat.AddLine(V3(1, 2, 0), V3(5, 2, 0), 0, 1);
    ASSERT_TRUE(flat.NormalizeShape2d(size, 0, e_PAxis_Front));
    ExpectNear(size, V3(4, 0, 0), 1e-12);
    ExpectNear(Cp(flat, 0, 0, 1), V3(1, 0, 0), 1e-12);
}

TEST(CursShape, NormalizeShape2dOpenCurveBoxIsFresh) {
    // An open curve drawn off the plane: its box is read after projection,
    // so the outline's extents are not widened by its old depth.
    Curs s;
    s.AddPolyLine(Pts({{0, 0, 0}, {4, 0, 0}, {4, 2, 0}, {0, 2, 0}}), true, 0, 1);
    s.AddLine(V3(1, 1, 50), V3(3, 1, 90), 0, 1);
    V3 size;
    ASSERT_TRUE(s.NormalizeShape2d(size, 0, e_PAxis_Front));
    ExpectNear(size, V3(4, 2, 0), 1e-12);
    Box3<double> box;
    s.CalcBox(box);
    EXPECT_EQ(box.max.z, 0);
}

TEST(CursShape, NormalizeShape2dRefusals) {
    V3 size(-1, -1, -1);
    Curs none;
    EXPECT_FALSE(none.NormalizeShape2d(size, 0, e_PAxis_Persp));
    ExpectNear(size, V3(-1, -1, -1), 0);

    // A bow tie crosses itself: refused after the points were projected.
    Curs bow;
    bow.AddPolyLine(Pts({{0, 0, 3}, {2, 2, 3}, {2, 0, 3}, {0, 2, 3}}), true, 0, 1);
    EXPECT_FALSE(bow.NormalizeShape2d(size, 0, e_PAxis_Front));
    ExpectNear(size, V3(-1, -1, -1), 0);
    for (const V3& p : StorePositions(bow))
        EXPECT_EQ(p.z, 0);
    EXPECT_EQ(bow.PntStore->Pos(1).x, 2);
    // The refusal leaves no cuts behind.
    const Cur* c = bow.CurAt(0);
    if (const Cur::CutList* cl = c->cutCur.Get()) {
        for (int i = 0; i < cl->records.Count(); ++i)
            EXPECT_TRUE(cl->records[i] == nullptr || cl->records[i]->cuts.Count() == 0);
    }
}

TEST(CursShape, NormalizeShape2dRandomShapesKeepSizeAndForm) {
    std::mt19937 rng(2025);
    std::uniform_real_distribution<double> U(-50, 50), R(0.5, 20), J(0, 1);
    for (int run = 0; run < 60; ++run) {
        // A polygon star-shaped about its centre (one corner in each of n
        // equal sectors, so no gap reaches half a turn past a triangle and
        // it never crosses itself) in a random axis plane at a random depth.
        const int n = 3 + run % 9;
        std::vector<double> ang;
        for (int i = 0; i < n; ++i)
            ang.push_back(2 * kPi * (i + 0.9 * J(rng)) / n);
        const int plane = run % 3;
        const double cu = U(rng), cv = U(rng), d = U(rng);
        std::vector<V3> pts;
        std::vector<Vec2<double>> uv;
        double lo[2] = {1e300, 1e300}, hi[2] = {-1e300, -1e300};
        for (int i = 0; i < n; ++i) {
            const double r = R(rng), u = cu + r * std::cos(ang[i]), v = cv + r * std::sin(ang[i]);
            pts.push_back(InPlane(plane, u, v, d));
            uv.emplace_back(u, v);
            lo[0] = std::min(lo[0], u), hi[0] = std::max(hi[0], u);
            lo[1] = std::min(lo[1], v), hi[1] = std::max(hi[1], v);
        }
        Curs s;
        ASSERT_GE(s.AddPolyLine(Pts(pts), true, 0, 1), 0);
        const e_PAxis asked = run % 2 ? e_PAxis_Persp : e_PAxis(plane);
        V3 size;
        ASSERT_TRUE(s.NormalizeShape2d(size, 0, asked)) << run;
        EXPECT_NEAR(size.x, hi[0] - lo[0], 1e-9) << run;
        EXPECT_NEAR(size.y, hi[1] - lo[1], 1e-9) << run;
        EXPECT_EQ(size.z, 0);
        Box3<double> box;
        s.CalcBox(box);
        ExpectNear(box.min, V3(0, 0, 0), 1e-12);
        ExpectNear(box.max, V3(1, 1, 0), 1e-12);
        for (int i = 0; i < n; ++i) {
            const V3 want((uv[i].x - lo[0]) / (hi[0] - lo[0]), (uv[i].y - lo[1]) / (hi[1] - lo[1]), 0);
            ExpectNear(Cp(s, 0, i, 0), want, 1e-9);
        }
    }
}

// ---- one-dimensional profiles

// The half circle from (2, 2) to (2, 6) bulging to x = 4, as two quarter arcs.
int AddHalfCircle(Curs& s) {
    const int c = s.AddArc(V3(2, 2, 0), V3(4, 2, 0), V3(4, 4, 0), 0, 1);
    if (c >= 0 && !s.AddArcSeg(c, V3(4, 4, 0), V3(4, 6, 0), V3(2, 6, 0), 1))
        return -1;
    return c;
}

TEST(CursShape, NormalizeShape1dArcEndsAligned) {
    Curs s;
    ASSERT_EQ(AddHalfCircle(s), 0);
    ASSERT_EQ(s.CurAt(0)->SegCount(), 2);
    V3 size;
    ASSERT_TRUE(s.NormalizeShape1d(size, 0, e_PAxis_Persp));
    ExpectNear(size, V3(4, 2, 0), 1e-12);
    const Cur* c = s.CurAt(0);
    EXPECT_EQ(Cp(s, 0, 0, 0), V3(0, 0, 0));
    EXPECT_EQ(Cp(s, 0, 1, c->SegAt(1)->Count() - 1), V3(1, 0, 0));
    // The bulge lies to one side, its height scaled into a unit range.
    const BaseSeg<double>* s0 = c->SegAt(0);
    V3 top;
    s0->CalcPnt(top, s0->EndT());
    ExpectNear(top, V3(0.5, -1, 0), 1e-12);
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i <= 10; ++i) {
            V3 p;
            const BaseSeg<double>* g = c->SegAt(j);
            g->CalcPnt(p, g->StartT() + (g->EndT() - g->StartT()) * i / 10);
            EXPECT_LE(p.y, 1e-12);
            EXPECT_GE(p.x, -1e-12);
            EXPECT_LE(p.x, 1 + 1e-12);
        }
    EXPECT_NEAR(c->box.max.y - c->box.min.y, 1, 1e-12);
}

TEST(CursShape, NormalizeShape1dModes) {
    // A polyline in the plane z = 3 with its box from (1, 1) to (5, 2).
    const V3Arr line = Pts({{1, 1, 3}, {3, 2, 3}, {5, 1, 3}});
    struct Case {
        int mode;
        V3 size;
        V3 want[3];
    };
    const Case cases[] = {
        // Ends aligned: the chord of length 4 onto the x axis.
        {0, {4, 1, 0}, {{0, 0, 0}, {0.5, 1, 0}, {1, 0, 0}}},
        // Box aligned: the unit square from the origin.
        {1, {4, 1, 0}, {{0, 0, 0}, {0.5, 1, 0}, {1, 0, 0}}},
        // Any other mode scales about the origin.
        {2, {4, 1, 0}, {{0.25, 1, 0}, {0.75, 2, 0}, {1.25, 1, 0}}},
    };
    for (const Case& c : cases) {
        Curs s;
        s.AddPolyLine(line, false, 0, 1);
        V3 size;
        ASSERT_TRUE(s.NormalizeShape1d(size, c.mode, e_PAxis_Front)) << c.mode;
        ExpectNear(size, c.size, 1e-12);
        for (int i = 0; i < 3; ++i)
            ExpectNear(Cp(s, 0, i < 2 ? i : 1, i < 2 ? 0 : 1), c.want[i], 1e-12);
    }
}

TEST(CursShape, NormalizeShape1dAxisViewReadsItsPlaneCoordinates) {
    // Drawn in the plane x = 3: the right view reads z then y.
    Curs s;
    s.AddPolyLine(Pts({{3, 1, 2}, {3, 4, 4}, {3, 1, 6}}), false, 0, 1);
    V3 size;
    ASSERT_TRUE(s.NormalizeShape1d(size, 1, e_PAxis_Right));
    ExpectNear(size, V3(4, 3, 0), 1e-12);
    ExpectNear(Cp(s, 0, 0, 0), V3(0, 0, 0), 1e-12);
    ExpectNear(Cp(s, 0, 0, 1), V3(0.5, 1, 0), 1e-12);
    ExpectNear(Cp(s, 0, 1, 1), V3(1, 0, 0), 1e-12);
    // The automatic choice finds the same plane.
    Curs a;
    a.AddPolyLine(Pts({{3, 1, 2}, {3, 4, 4}, {3, 1, 6}}), false, 0, 1);
    ASSERT_TRUE(a.NormalizeShape1d(size, 1, e_PAxis_3D));
    ExpectNear(Cp(a, 0, 0, 1), V3(0.5, 1, 0), 1e-12);
}

TEST(CursShape, NormalizeShape1dRefusalsLeaveThePoints) {
    struct Case {
        const char* what;
        std::function<void(Curs&)> build;
        int mode;
    };
    const Case cases[] = {
        {"no curve", [](Curs&) {}, 0},
        {"a curve without segments", [](Curs& s) { s.AddEmptyCur(0, -1, 1); }, 1},
        {"two curves",
         [](Curs& s) {
             s.AddLine(V3(0, 0, 0), V3(1, 0, 0), 0, 1);
             s.AddLine(V3(0, 1, 0), V3(1, 2, 0), 0, 1);
         },
         1},
        {"a closed curve",
         [](Curs& s) {
             s.AddPolyLine(Pts({{0, 0, 0}, {2, 0, 0}, {1, 1, 0}}), true, 0, 1);
         },
         1},
        {"a self-crossing curve",
         [](Curs& s) {
             s.AddPolyLine(Pts({{0, 0, 0}, {2, 2, 0}, {2, 0, 0}, {0, 2, 0}}), false, 0, 1);
         },
         1},
        {"ends that meet (mode 0)",
         [](Curs& s) {
             s.AddPolyLine(Pts({{0, 0, 5}, {2, 0, 5}, {2, 2, 5}, {0, 2, 5}, {0, 0, 5}}), false, 0, 1);
         },
         0},
    };
    for (const Case& c : cases) {
        Curs s;
        c.build(s);
        const std::vector<V3> before = StorePositions(s);
        V3 size(-1, -1, -1);
        EXPECT_FALSE(s.NormalizeShape1d(size, c.mode, e_PAxis_Persp)) << c.what;
        EXPECT_EQ(StorePositions(s), before) << c.what;
        ExpectNear(size, V3(-1, -1, -1), 0);
    }
}

TEST(CursShape, NormalizeShape1dEndsThatMeetOnlyRefuseAligningThem) {
    // A profile returning to its start has no chord to align (mode 0); the
    // box-aligned mode takes it.
    const V3Arr loop = Pts({{0, 0, 5}, {2, 0, 5}, {2, 2, 5}, {0, 2, 5}, {0, 1e-11, 5}});
    Curs s;
    s.AddPolyLine(loop, false, 0, 1);
    V3 size;
    EXPECT_FALSE(s.NormalizeShape1d(size, 0, e_PAxis_Front));
    ASSERT_TRUE(s.NormalizeShape1d(size, 1, e_PAxis_Front));
    ExpectNear(size, V3(2, 2, 0), 1e-12);
    ExpectNear(Cp(s, 0, 2, 0), V3(1, 1, 0), 1e-12);
}

TEST(CursShape, NormalizeShape1dRandomProfilesKeepTheirForm) {
    std::mt19937 rng(77);
    std::uniform_real_distribution<double> U(-30, 30), H(-3, 3), L(1, 40), A(0, 2 * kPi);
    for (int run = 0; run < 60; ++run) {
        // A profile running forward along its chord (so it never crosses
        // itself), turned and moved at random in a random axis plane.
        const int n = 2 + run % 7;
        const double len = L(rng);
        std::vector<Vec2<double>> local;
        for (int i = 0; i < n; ++i)
            local.emplace_back(len * i / (n - 1), i == 0 || i == n - 1 ? 0 : H(rng));
        double ylo = 0, yhi = 0;
        for (const auto& q : local)
            ylo = std::min(ylo, q.y), yhi = std::max(yhi, q.y);
        const double turn = A(rng), ou = U(rng), ov = U(rng), d = U(rng);
        const int plane = run % 3;
        std::vector<V3> pts;
        for (const auto& q : local)
            pts.push_back(InPlane(plane, ou + q.x * std::cos(turn) - q.y * std::sin(turn),
                                  ov + q.x * std::sin(turn) + q.y * std::cos(turn), d));
        Curs s;
        ASSERT_GE(s.AddPolyLine(Pts(pts), false, 0, 1), 0);
        V3 size;
        ASSERT_TRUE(s.NormalizeShape1d(size, 0, run % 2 ? e_PAxis_Persp : e_PAxis(plane))) << run;
        EXPECT_NEAR(size.x, len, 1e-9) << run;
        EXPECT_NEAR(size.y, yhi - ylo, 1e-9) << run;
        const double fy = yhi - ylo == 0 ? 1 : 1 / (yhi - ylo);
        for (int i = 0; i < n; ++i) {
            const V3 got = i < n - 1 ? Cp(s, 0, i, 0) : Cp(s, 0, n - 2, 1);
            ExpectNear(got, V3(local[i].x / len, local[i].y * fy, 0), 1e-9);
        }

        // Box aligned: the box becomes the unit square (a straight profile
        // keeps its zero height).
        Curs b;
        b.AddPolyLine(Pts(pts), false, 0, 1);
        ASSERT_TRUE(b.NormalizeShape1d(size, 1, e_PAxis_Persp)) << run;
        const Box3<double>& box = b.CurAt(0)->box;
        ExpectNear(box.min, V3(0, 0, 0), 1e-9);
        EXPECT_NEAR(box.max.x, 1, 1e-9);
        EXPECT_NEAR(box.max.y, size.y == 0 ? 0 : 1, 1e-9);
    }
}

// ---- handles

TEST(CursShape, HandlePositions) {
    Curs s;
    s.AddPolyLine(Pts({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {2, 1, 0}}), false, 0, 1);  // open, 3 segments
    s.AddEmptyCur(0, -1, 1);
    s.AddPolyLine(Pts({{5, 0, 0}, {6, 0, 0}, {6, 1, 0}, {5, 1, 0}}), true, 0, 1);  // closed, 4 segments
    s.AddCircle(2, 0, 1);                                                          // closed, 4 arcs
    V3Arr pos;
    pos.Add(V3(9, 9, 9), 1);
    DynamicArray2D<int> curHnd;
    curHnd.Add(6, 42, 1, 0);
    DynamicArray<int> hndCur, joints;
    hndCur.Add(42, 1);
    joints.Add(42, 1);
    s.CalculateCursHndPos(pos, curHnd, hndCur, joints);

    ASSERT_EQ(pos.Count(), 4 + 4 + 4);
    ASSERT_EQ(curHnd.RowCount(), 4);
    const std::vector<std::vector<int>> rows = {{0, 1, 2, 3}, {}, {4, 5, 6, 7}, {8, 9, 10, 11}};
    for (int k = 0; k < 4; ++k) {
        ASSERT_EQ(curHnd.Count(k), int(rows[k].size())) << k;
        for (int i = 0; i < curHnd.Count(k); ++i)
            EXPECT_EQ(curHnd.Item(k, i), rows[k][i]);
    }
    const int cur[] = {0, 0, 0, 0, 2, 2, 2, 2, 3, 3, 3, 3};
    ASSERT_EQ(hndCur.Count(), 12);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(hndCur[i], cur[i]);
    const int joint[] = {1, 2, 5, 6, 7, 9, 10, 11};
    ASSERT_EQ(joints.Count(), 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(joints[i], joint[i]);
    ExpectNear(pos[3], V3(2, 1, 0), 0);
    ExpectNear(pos[6], V3(6, 1, 0), 0);
    ExpectNear(pos[8], V3(0, -2, 0), 1e-12);
}

// ---- picks

// Curve 0: open polyline of three segments; 1: closed square of four; 2: a
// closed B-spline loop of one closed segment.
struct PickSet {
    Curs s;
    PickSet() {
        s.AddPolyLine(Pts({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}), false, 0, 1);
        s.AddPolyLine(Pts({{5, 0, 0}, {7, 0, 0}, {7, 2, 0}, {5, 2, 0}}), true, 0, 1);
        s.AddGICur2(Pts({{10, 0, 0}, {12, 0, 0}, {12, 2, 0}, {10, 2, 0}, {9, 1, 0}}), 3, true, 0, 1);
    }
};

TEST(CursPick, PickQueriesTable) {
    PickSet f;
    ASSERT_EQ(f.s.CurAt(2)->SegCount(), 1);
    ASSERT_TRUE(f.s.CurAt(2)->closed && f.s.CurAt(2)->SegAt(0)->closed);
    struct Case {
        Pick pick;
        bool end, start, openStart, openEnd, openCur, corn;
        int nearest;
    };
    const Case cases[] = {
        // open curve: its start, inner joints, its end
        {{0, 0, 0, 0.0}, false, true, true, false, true, false, 0},
        {{0, 0, 1, 1.0}, true, false, false, false, false, true, 1},
        {{0, 1, 0, 0.0}, false, true, false, false, false, true, 0},
        {{0, 2, 1, 1.0}, true, false, false, true, true, false, 1},
        // parameters alone: past, before and at the middle
        {{0, 1, -1, 0.7}, true, false, false, false, false, true, 1},
        {{0, 1, -1, 0.3}, false, true, false, false, false, true, 0},
        {{0, 1, -1, 0.5}, false, false, false, false, false, true, 1},
        // control points alone: no parameter to compare
        {{0, 1, 0, kNoT}, false, true, false, false, false, true, -1},
        {{0, 1, 1, kNoT}, true, false, false, false, false, true, -1},
        {{0, 0, 0, kNoT}, false, true, true, false, true, false, -1},
        // closed square: every pick a corner, no open ends
        {{1, 0, 0, 0.0}, false, true, true, false, false, true, 0},
        {{1, 3, 1, 1.0}, true, false, false, true, false, true, 1},
        {{1, 2, -1, 0.9}, true, false, false, false, false, true, 1},
        // one closed segment has no corner
        {{2, 0, 0, kNoT}, false, true, true, false, false, false, -1},
        // picks naming no curve or segment
        {{0, -1, -1, kNoT}, false, false, false, false, false, false, -1},
        {{0, 3, 0, 0.0}, false, false, false, false, false, false, -1},
        {{9, 0, 0, 0.0}, false, false, false, false, false, false, -1},
        {{-1, 0, 0, 0.0}, false, false, false, false, false, false, -1},
    };
    for (const Case& c : cases) {
        const Pick& p = c.pick;
        SCOPED_TRACE(::testing::Message() << p.elem << " " << p.edge << " " << p.pnt << " " << p.t);
        EXPECT_EQ(f.s.IsSegEndPick(p), c.end);
        EXPECT_EQ(f.s.IsSegStartPick(p), c.start);
        EXPECT_EQ(f.s.IsOpenSegStartPick(p), c.openStart);
        EXPECT_EQ(f.s.IsOpenSegEndPick(p), c.openEnd);
        EXPECT_EQ(f.s.IsOpenCurPick(p), c.openCur);
        EXPECT_EQ(f.s.IsCornPick(p), c.corn);
        EXPECT_EQ(f.s.CalcNearestEndSegPntI(p), c.nearest);
    }
}

TEST(CursPick, NearestEndOfACubic) {
    // The nearest end of a curved segment is its last control point, not 1.
    Curs s;
    s.AddGICur2(Pts({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}, {4, 0, 0}}), 3, false, 0, 1);
    const BaseSeg<double>* g = s.CurAt(0)->SegAt(0);
    ASSERT_GT(g->Count(), 2);
    EXPECT_EQ(s.CalcNearestEndSegPntI(Pick(0, 0, -1, g->EndT())), g->Count() - 1);
    EXPECT_EQ(s.CalcNearestEndSegPntI(Pick(0, 0, -1, g->StartT())), 0);
    EXPECT_TRUE(s.IsSegEndPick(Pick(0, 0, g->Count() - 1, kNoT)));
}

TEST(CursPick, CornerPicks) {
    PickSet f;
    struct Case {
        Pick pick;
        Pick in, out;
    };
    const Case cases[] = {
        // the end of the square's last segment: the corner at its start
        {{1, 3, 1, 1.0}, {1, 3, 1, 1.0}, {1, 0, 0, kNoT}},
        {{1, 0, 0, 0.0}, {1, 3, 1, kNoT}, {1, 0, 0, 0.0}},
        {{1, 1, -1, 0.8}, {1, 1, -1, 0.8}, {1, 2, 0, kNoT}},
        {{0, 1, 0, 0.1}, {0, 0, 1, kNoT}, {0, 1, 0, 0.1}},
        {{0, 1, 1, 0.9}, {0, 1, 1, 0.9}, {0, 2, 0, kNoT}},
        // the open curve's indices wrap as well
        {{0, 0, 0, 0.0}, {0, 2, 1, kNoT}, {0, 0, 0, 0.0}},
        // a pick naming no segment comes back on both sides
        {{4, 1, 0, 0.5}, {4, 1, 0, 0.5}, {4, 1, 0, 0.5}},
    };
    for (const Case& c : cases) {
        Pick in(7, 7, 7, 7), out(7, 7, 7, 7);
        f.s.CalcCornPicks(in, out, c.pick);
        SCOPED_TRACE(::testing::Message() << c.pick.elem << " " << c.pick.edge << " " << c.pick.t);
        EXPECT_EQ(in.elem, c.in.elem);
        EXPECT_EQ(in.edge, c.in.edge);
        EXPECT_EQ(in.pnt, c.in.pnt);
        EXPECT_EQ(in.t, c.in.t);
        EXPECT_EQ(out.elem, c.out.elem);
        EXPECT_EQ(out.edge, c.out.edge);
        EXPECT_EQ(out.pnt, c.out.pnt);
        EXPECT_EQ(out.t, c.out.t);
    }
}

TEST(CursPick, SegmentTangents) {
    Curs s;
    s.AddPolyLine(Pts({{0, 0, 0}, {2, 0, 0}, {2, 3, 0}}), false, 0, 1);
    s.AddArc(1, kPi / 2, 0, 1);  // (1, 0) to (0, 1), anticlockwise
    struct Case {
        Pick pick;
        bool named;
        V3 start, end;
    };
    const Case cases[] = {
        {{0, 0, -1, kNoT}, true, {1, 0, 0}, {1, 0, 0}},
        {{0, 1, 0, 0.5}, true, {0, 1, 0}, {0, 1, 0}},
        {{1, 0, -1, kNoT}, true, {0, 1, 0}, {-1, 0, 0}},
        {{0, -1, -1, kNoT}, false, {}, {}},
        {{0, 2, 0, 0.0}, false, {}, {}},
        {{5, 0, 0, 0.0}, false, {}, {}},
    };
    for (const Case& c : cases) {
        V3 a(9, 9, 9), b(9, 9, 9);
        EXPECT_EQ(s.PickSegTanStart(a, c.pick), c.named);
        EXPECT_EQ(s.PickSegTanEnd(b, c.pick), c.named);
        ExpectNear(a, c.named ? c.start : V3(9, 9, 9), 1e-12);
        ExpectNear(b, c.named ? c.end : V3(9, 9, 9), 1e-12);
    }
}

TEST(CursPick, RemoveUsedPicksCopiesTheSegmentsNotPicked) {
    Curs s;
    s.AddPolyLine(Pts({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}), false, 0, 1);
    s.AddPolyLine(Pts({{5, 0, 0}, {7, 0, 0}, {7, 2, 0}, {5, 2, 0}}), true, 0, 1);
    s.AddLine(V3(0, 5, 0), V3(1, 5, 0), 0, 1);
    s.CurList[0]->sketch = 4;
    s.CurList[0]->hostElem = 11;
    s.CurList[1]->sketch = 6;

    Container<GeomPick<double>> picks;
    picks.Add(new Pick(0, 1, -1, 0.5), 4);
    picks.Add(new Pick(0, 1, 0, kNoT), 4);  // the same segment again
    picks.Add(new Pick(1, 0, -1, 0.2), 4);
    picks.Add(new Pick(1, 2, 1, 1.0), 4);
    picks.Add(new Pick(2, -1, -1, kNoT), 4);  // the whole curve: no segment
    picks.Add(new Pick(7, 0, 0, 0.0), 4);     // no such curve
    picks.Add(new Pick(0, 9, 0, 0.0), 4);     // no such segment
    picks.Add(new PntPick<double>(), 4);      // not a curve pick
    picks.Add(nullptr, 4);

    Curs out;
    out.AddLine(V3(50, 50, 0), V3(51, 50, 0), 0, 1);  // already there, kept
    DynamicArray<int> used;
    s.RemoveUsedPicks(out, used, picks);

    ASSERT_EQ(used.Count(), 2);
    EXPECT_EQ(used[0], 0);
    EXPECT_EQ(used[1], 1);
    ASSERT_EQ(out.CurCount(), 1 + 2 + 2);
    struct Want {
        V3 a, b;
        int colour, elem;
    };
    const Want want[] = {
        {{0, 0, 0}, {2, 0, 0}, 4, 11},
        {{2, 2, 0}, {0, 2, 0}, 4, 11},
        {{7, 0, 0}, {7, 2, 0}, 6, -1},
        {{5, 2, 0}, {5, 0, 0}, 6, -1},
    };
    for (int k = 0; k < 4; ++k) {
        const Cur* c = out.CurAt(1 + k);
        ASSERT_EQ(c->SegCount(), 1) << k;
        EXPECT_FALSE(c->closed);
        EXPECT_EQ(c->sketchCol, want[k].colour);
        EXPECT_EQ(c->hostElem, want[k].elem);
        const BaseSeg<double>* g = c->SegAt(0);
        for (int i = 0; i < 2; ++i) {
            const int p = g->Pnt(i);
            ASSERT_TRUE(out.PntStore->IsPnt(p)) << k;
            ExpectNear(out.PntStore->Pos(p), i ? want[k].b : want[k].a, 0);
        }
    }
    // Each source point once: two open pieces and two square sides that
    // share no joint need eight points beside the two already there.
    EXPECT_EQ(out.PntStore->Count(), 2 + 8);
    // The source is untouched.
    EXPECT_EQ(s.CurCount(), 3);
    EXPECT_EQ(s.CurAt(0)->SegCount(), 3);
}

TEST(CursPick, RemoveUsedPicksSharedJointsAndNothingPicked) {
    // One side of a closed square picked: the three others are copied, and
    // two copies meeting at a joint share its copied point.
    Curs s;
    s.AddPolyLine(Pts({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}), true, 0, 1);
    Container<GeomPick<double>> picks;
    picks.Add(new Pick(0, 0, -1, 0.5), 1);
    Curs out;
    DynamicArray<int> used;
    s.RemoveUsedPicks(out, used, picks);
    ASSERT_EQ(out.CurCount(), 3);
    EXPECT_EQ(out.PntStore->Count(), 4);
    EXPECT_EQ(out.CurAt(0)->SegAt(0)->Pnt(1), out.CurAt(1)->SegAt(0)->Pnt(0));

    Curs none, out2;
    DynamicArray<int> used2;
    Container<GeomPick<double>> empty;
    s.RemoveUsedPicks(out2, used2, empty);
    none.RemoveUsedPicks(out2, used2, picks);
    EXPECT_EQ(out2.CurCount(), 0);
    EXPECT_EQ(used2.Count(), 0);
    // Splitting a set into itself is refused.
    s.RemoveUsedPicks(s, used2, picks);
    EXPECT_EQ(s.CurCount(), 1);
    EXPECT_EQ(used2.Count(), 0);
}

}  // namespace

}  // namespace CursShapeTest
