// Library windows and doors fitted into a wall: the depth and faces the
// outline's rays find, the drill solid (straight, mitred at an outer corner,
// in two steps behind a shape set into the wall, the user's depth), the
// placements (offsets, corner shifts, quarter turns, instances) and the
// opening cut with the drill; random rectangles on walls that touch the
// rectangle's sides, at tiny and huge scales.

#include "architecture/walls/WinDoor.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <memory>
#include <numbers>
#include <random>
#include <string>

#include "architecture/walls/WindowObj.h"
#include "architecture/walls/tests/WindowTestUtil.h"
#include "geometry/mesh/tests/MeshTestUtil.h"
#include "servers/table/CellClasses.h"
#include "library/Shape3D.h"
#include "tools/sketch/RectCorn.h"

namespace WinDoorTest {

using namespace wintest;
using cvoltest::Face;
constexpr double kTol = 1e-6;
constexpr double kPi = std::numbers::pi;

// A library shape of kind 3 (window) or 4 (door): one box filling its unit
// box (z from -1, its front, to 0), its outline the unit square, real size
// dim, with the variant (0 "front", 1 "front-back"). Unit geometry is read
// in the host's left-handed sense: its faces run clockwise seen from
// outside.
std::unique_ptr<Shape3D> BoxShape(int kind, const V& dim, int variant = 0) {
    auto s = std::make_unique<Shape3D>(nullptr, kind);
    s->dim = dim;
    s->variant = variant;
    for (int k = 0; k < 8; ++k)
        s->polys.pnts.AddPoint(V(k & 1, (k & 2) >> 1, -((k & 4) >> 2)), 8);
    const int q[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    for (const auto& f : q)
        s->polys.AddPol(meshtest::Ints({f[0], f[1], f[2], f[3]}), 6);
    for (const V& p : {V(0, 0, 0), V(1, 0, 0), V(1, 1, 0), V(0, 1, 0), V(0, 0, 0)})
        s->outline.Add(p, 5);
    s->RefreshGeometry();
    return s;
}

// The placement frame of a rectangle w by h with its lower left corner at
// (x, y) on the face z = 0 of a wall behind it (z > 0): K towards the user.
CSys<double> RectFrame(double x, double y, double w, double h) {
    return CSys<double>(V(w, 0, 0), V(0, h, 0), V(0, 0, -1), V(x, y, 0));
}

// A fitting over a wall scene with its placements.
struct Fit {
    WallScene s;
    RectCorn corn;
    Shape3D* shapes[3] = {nullptr, nullptr, nullptr};
    double offsets[3] = {0, 0, 0};
    int32_t turns[3] = {0, 0, 0};
    SObject<Polys> drill;
    std::unique_ptr<WinDoor> wd;

    WinDoor& Make(int drillMode = WinDoor::kDrillAuto, bool instances = false, bool background = true) {
        s.Read();
        wd = std::make_unique<WinDoor>(s.elems, background ? s.obj : nullptr, &corn, shapes, offsets, turns);
        wd->drillMode = drillMode;
        wd->polInst = instances ? 1 : 0;
        return *wd;
    }
    void Corner(bool left, bool right) {
        *corn.GetTagTM(RectCorn::kEnabled)->IntM() = 1;
        *corn.GetTagTM(RectCorn::kLeftCorn)->IntM() = left ? 1 : 0;
        *corn.GetTagTM(RectCorn::kRightCorn)->IntM() = right ? 1 : 0;
    }
    const Polys& Placed() const { return wd->Geom()->polys; }
};

// The box of a set's points (all of them).
Box3<double> BoxOf(const Polys& p) {
    Box3<double> b;
    p.CalcBoxPrecise(b);
    return b;
}

void ExpectNear(const V& a, const V& b, double tol, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

TEST(WinDoor, AWindowInAStraightWall) {
    ASSERT_TRUE(RegisterCellClasses());
    Fit f;
    f.s.elems.Box(V(0, 0, 0), V(4, 2.6, 0.3));
    auto win = BoxShape(3, V(1.2, 1.5, 0.08));
    f.shapes[0] = win.get();
    WinDoor& wd = f.Make();
    ASSERT_TRUE(wd.CreateWinDoor(f.drill, RectFrame(1, 0.8, 1.2, 1.5), kTol));
    EXPECT_NEAR(wd.wallDepth, 0.3, 1e-12);
    EXPECT_EQ(wd.frontPol, 0) << "the face at z = 0";
    EXPECT_EQ(wd.backPol, 1) << "the face at z = 0.3";
    EXPECT_FALSE(f.corn.IsLeftShown());
    EXPECT_FALSE(f.corn.IsRightShown());
    EXPECT_EQ(wd.leftAngle, 0);
    // The drill: the rectangle through the wall, closed and facing out.
    ASSERT_FALSE(f.drill.IsNull());
    const std::vector<Face> drill = cvoltest::Faces(*f.drill);
    cvoltest::ExpectClosed(drill, "drill");
    EXPECT_NEAR(cvoltest::Volume(drill), 1.2 * 1.5 * 0.3, 1e-12);
    const Box3<double> db = BoxOf(*f.drill);
    ExpectNear(db.min, V(1, 0.8, 0), 1e-12, "drill min");
    ExpectNear(db.max, V(2.2, 2.3, 0.3), 1e-12, "drill max");
    // The window fills the rectangle, its own depth into the wall.
    const Polys& w = f.Placed();
    ASSERT_EQ(w.pols.Count(), 6);
    const Box3<double> wb = BoxOf(w);
    ExpectNear(wb.min, V(1, 0.8, 0), 1e-12, "window min");
    ExpectNear(wb.max, V(2.2, 2.3, 0.08), 1e-12, "window max");
    EXPECT_NEAR(cvoltest::Volume(cvoltest::Faces(w)), 1.2 * 1.5 * 0.08, 1e-12) << "faces out";
}

// The volume of the wall scene after a cut: the faces left and written.
double WallAfter(const Fit& f) {
    return cvoltest::Volume(FacesAfter(f.s.elems));
}

TEST(WinDoor, TheOpeningIsCutAndTheWallStaysClosed) {
    ASSERT_TRUE(RegisterCellClasses());
    struct Case {
        const char* what;
        int mode;
        double user, offset;
        double depth;  // of the drill
    };
    const Case cases[] = {
        {"auto", WinDoor::kDrillAuto, 0, 0, 0.3},
        {"auto, the shape set in", WinDoor::kDrillAuto, 0, 0.1, 0.3},
        {"user 0.25", WinDoor::kDrillUser, 0.25, 0, 0.25},
        {"user deeper than the wall", WinDoor::kDrillUser, 0.5, 0, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fit f;
        f.s.elems.Box(V(0, 0, 0), V(4, 2.6, 0.3));
        auto win = BoxShape(3, V(1, 1, 0.08));
        f.shapes[0] = win.get();
        f.offsets[0] = c.offset;
        WinDoor& wd = f.Make(c.mode);
        wd.userDepth = c.user;
        ASSERT_TRUE(wd.CreateWinDoor(f.drill, RectFrame(1.5, 0.5, 1.2, 1.4), kTol));
        EXPECT_NEAR(wd.wallDepth, c.depth, 1e-12);
        ASSERT_FALSE(f.drill.IsNull());
        cvoltest::ExpectClosed(cvoltest::Faces(*f.drill), c.what);
        EXPECT_NEAR(cvoltest::Volume(cvoltest::Faces(*f.drill)), 1.2 * 1.4 * c.depth, 1e-12);
        EXPECT_NEAR(BoxOf(*f.drill).max.z, c.depth, 1e-12);
        CVolumes& vols = *wd.Walls();
        ASSERT_EQ(WindowObj::CutDrill(f.s.elems, vols, wd.frontVol, *f.drill, kTol), WindowObj::kCutDone);
        const std::vector<Face> after = FacesAfter(f.s.elems);
        cvoltest::ExpectClosed(after, c.what);
        EXPECT_NEAR(WallAfter(f), 4 * 2.6 * 0.3 - 1.2 * 1.4 * std::min(c.depth, 0.3), 1e-9);
    }
}

TEST(WinDoor, AShapeSetIntoTheWallSplitsTheDrillsReveal) {
    ASSERT_TRUE(RegisterCellClasses());
    Fit f;
    f.s.elems.Box(V(0, 0, 0), V(4, 2.6, 0.3));
    auto win = BoxShape(3, V(1, 1, 0.06));
    f.shapes[0] = win.get();
    f.offsets[0] = 0.1;
    WinDoor& wd = f.Make();
    ASSERT_TRUE(wd.CreateWinDoor(f.drill, RectFrame(1, 1, 1, 1), kTol));
    const Polys& d = *f.drill;
    // Front cap, four reveal faces in front of the shape, four behind it,
    // the far cap: each stands for the wall face it cuts through.
    int front = 0, back = 0, caps = 0;
    for (int i = 0; i < d.pols.Count(); ++i) {
        ASSERT_NE(d.pols[i], nullptr);
        Box3<double> b;
        for (int k = 0; k < d.pols[i]->Count(); ++k)
            b += d.pols[i]->CornerPos(k);
        if (b.max.z - b.min.z < 1e-12) {
            ++caps;
            EXPECT_EQ(d.pols[i]->elem, b.min.z < 0.05 ? wd.frontPol : wd.backPol) << b.min.z;
        } else if (b.max.z < 0.1 + 1e-12) {
            ++front;
            EXPECT_EQ(d.pols[i]->elem, wd.frontPol);
            EXPECT_NEAR(b.min.z, 0, 1e-12);
        } else {
            ++back;
            EXPECT_EQ(d.pols[i]->elem, wd.backPol);
            EXPECT_NEAR(b.min.z, 0.1, 1e-12);
            EXPECT_NEAR(b.max.z, 0.3, 1e-12);
        }
    }
    EXPECT_EQ(caps, 2);
    EXPECT_EQ(front, 4);
    EXPECT_EQ(back, 4);
    cvoltest::ExpectClosed(cvoltest::Faces(d), "two steps");
    EXPECT_NEAR(cvoltest::Volume(cvoltest::Faces(d)), 0.3, 1e-12);
    // The window sits 0.1 deep, its own 0.06 thick.
    const Box3<double> wb = BoxOf(f.Placed());
    EXPECT_NEAR(wb.min.z, 0.1, 1e-12);
    EXPECT_NEAR(wb.max.z, 0.16, 1e-12);
}

TEST(WinDoor, NothingWithoutAShapeAndNoDrillWithoutAWallOrDepth) {
    ASSERT_TRUE(RegisterCellClasses());
    {
        Fit f;
        f.s.elems.Box(V(0, 0, 0), V(4, 2.6, 0.3));
        WinDoor& wd = f.Make();
        EXPECT_FALSE(wd.CreateWinDoor(f.drill, RectFrame(1, 1, 1, 1), kTol));
        EXPECT_TRUE(f.drill.IsNull());
        EXPECT_TRUE(wd.Geom() == nullptr || wd.Geom()->polys.pols.Count() == 0);
    }
    auto win = BoxShape(3, V(1, 1, 0.1));
    struct Case {
        const char* what;
        bool wall;
        int mode;
        double x;  // the rectangle's left side
    };
    const Case cases[] = {
        {"drill off", true, WinDoor::kDrillOff, 1},
        {"no background", false, WinDoor::kDrillAuto, 1},
        {"off the wall", true, WinDoor::kDrillAuto, 6},
        {"user depth 0", true, WinDoor::kDrillUser, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fit f;
        if (c.wall)
            f.s.elems.Box(V(0, 0, 0), V(4, 2.6, 0.3));
        f.shapes[1] = win.get();  // the first placement may be empty
        WinDoor& wd = f.Make(c.mode, false, c.wall);
        ASSERT_TRUE(wd.CreateWinDoor(f.drill, RectFrame(c.x, 1, 1, 1), kTol));
        EXPECT_TRUE(f.drill.IsNull() || f.drill->pols.Count() == 0);
        // The shape is placed all the same.
        const Box3<double> wb = BoxOf(f.Placed());
        ExpectNear(wb.min, V(c.x, 1, 0), 1e-12, "min");
        ExpectNear(wb.max, V(c.x + 1, 2, 0.1), 1e-12, "max");
    }
}

TEST(WinDoor, AnOuterCornerAtTheLeftMitresTheDrillAndNarrowsAShapeSetIn) {
    ASSERT_TRUE(RegisterCellClasses());
    // The wall's left end at x = 0 is the rectangle's left side.
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on ? "LeftCorn on" : "LeftCorn off");
        Fit f;
        f.s.elems.Box(V(0, 0, 0), V(4, 2.6, 0.3));
        auto win = BoxShape(3, V(1, 1, 0.05));
        f.shapes[0] = win.get();
        f.offsets[0] = 0.1;
        f.Corner(on, false);
        WinDoor& wd = f.Make(WinDoor::kDrillAuto, true);
        ASSERT_TRUE(wd.CreateWinDoor(f.drill, RectFrame(0, 0.5, 1.2, 1.5), kTol));
        EXPECT_NEAR(wd.leftAngle, kPi / 2, 1e-12);
        EXPECT_GE(wd.leftNeighbour, 0);
        EXPECT_EQ(wd.rightNeighbour, -1);
        EXPECT_TRUE(f.corn.IsLeftShown()) << "the corner is offered either way";
        EXPECT_FALSE(f.corn.IsRightShown());
        // The drill's left side runs along the corner's mitre: 0.3 in at
        // the back, so its section loses half of 0.3 by 0.3.
        ASSERT_FALSE(f.drill.IsNull());
        cvoltest::ExpectClosed(cvoltest::Faces(*f.drill), "mitred drill");
        const double full = 1.2 * 1.5 * 0.3;
        EXPECT_NEAR(cvoltest::Volume(cvoltest::Faces(*f.drill)), on ? full - 0.5 * 0.3 * 0.3 * 1.5 : full,
                    1e-12);
        // The window 0.1 in is shifted right and narrowed by tan(pi/4) 0.1.
        ASSERT_EQ(f.Placed().shpInsts.Count(), 1);
        const ShpInst& inst = *f.Placed().shpInsts[0];
        ExpectNear(inst.cs.O, V(on ? 0.1 : 0, 0.5, 0.1), 1e-12, "origin");
        EXPECT_NEAR(inst.size.x, on ? 1.1 : 1.2, 1e-12);
        EXPECT_NEAR(inst.size.y, 1.5, 1e-12);
        EXPECT_NEAR(inst.size.z, 0.05, 1e-12);
        EXPECT_NEAR(inst.cornAngles[3], on ? kPi / 2 : 0, 1e-12) << "the shape's left side";
        EXPECT_EQ(inst.cornAngles[1], 0);
        // The cut wall closes round the mitred opening.
        ASSERT_EQ(WindowObj::CutDrill(f.s.elems, *wd.Walls(), wd.frontVol, *f.drill, kTol),
                  WindowObj::kCutDone);
        cvoltest::ExpectClosed(FacesAfter(f.s.elems), "cut");
        EXPECT_NEAR(WallAfter(f), 4 * 2.6 * 0.3 - cvoltest::Volume(cvoltest::Faces(*f.drill)), 1e-9);
    }
}

TEST(WinDoor, CornersAtBothSidesOfAShapeTurnedAQuarter) {
    ASSERT_TRUE(RegisterCellClasses());
    Fit f;
    f.s.elems.Box(V(0, 0, 0), V(1.2, 2.6, 0.3));
    auto door = BoxShape(4, V(1, 1, 0.04));
    f.shapes[0] = door.get();
    f.turns[0] = 1;
    f.Corner(true, true);
    WinDoor& wd = f.Make(WinDoor::kDrillAuto, true);
    ASSERT_TRUE(wd.CreateWinDoor(f.drill, RectFrame(0, 0, 1.2, 2.1), kTol));
    EXPECT_TRUE(f.corn.IsLeftShown());
    EXPECT_TRUE(f.corn.IsRightShown());
    // One quarter turn: the unit point (0, 0) becomes (1, 0) and the frame's
    // origin moves to O + I; the shape's sides follow.
    EXPECT_NEAR(wd.outlineUnit[0].x, 1, 1e-15);
    EXPECT_NEAR(wd.outlineUnit[0].y, 0, 1e-15);
    ExpectNear(wd.outlineWorld[0], V(1.2, 0, 0), 1e-12, "first outline point");
    const ShpInst& inst = *f.Placed().shpInsts[0];
    ExpectNear(inst.cs.O, V(1.2, 0, 0), 1e-12, "origin");
    ExpectNear(inst.cs.I, V(0, 1, 0), 1e-12, "I");
    ExpectNear(inst.cs.J, V(-1, 0, 0), 1e-12, "J");
    EXPECT_NEAR(inst.size.x, 2.1, 1e-12);
    EXPECT_NEAR(inst.size.y, 1.2, 1e-12);
    EXPECT_NEAR(inst.cornAngles[0], kPi / 2, 1e-12) << "the rectangle's right is the shape's bottom";
    EXPECT_NEAR(inst.cornAngles[2], kPi / 2, 1e-12) << "its left the shape's top";
    EXPECT_EQ(inst.cornAngles[1], 0);
    EXPECT_EQ(inst.cornAngles[3], 0);
    cvoltest::ExpectClosed(cvoltest::Faces(*f.drill), "both corners");
    EXPECT_NEAR(cvoltest::Volume(cvoltest::Faces(*f.drill)), (1.2 * 0.3 - 0.3 * 0.3) * 2.1, 1e-12);
}

TEST(WinDoor, PlacementsShareTheRectangle) {
    ASSERT_TRUE(RegisterCellClasses());
    Fit f;
    f.s.elems.Box(V(0, 0, 0), V(4, 2.6, 0.3));
    auto frame = BoxShape(3, V(1, 1, 0.3), 1);    // fills the wall from face to face
    auto pane = BoxShape(3, V(1, 1, 0.02), 0);    // its own depth, set in
    auto other = BoxShape(3, V(1, 1, 0.02), -1);  // no variant: as "front"
    f.shapes[0] = frame.get();
    f.shapes[1] = pane.get();
    f.shapes[2] = other.get();
    f.offsets[0] = 0.2;  // a front-back shape takes no offset
    f.offsets[1] = 0.14;
    f.offsets[2] = -0.05;  // out of the wall
    f.turns[2] = 6;        // read as 2
    WinDoor& wd = f.Make(WinDoor::kDrillAuto, true);
    ASSERT_TRUE(wd.CreateWinDoor(f.drill, RectFrame(1, 1, 1.2, 1.4), kTol));
    const Polys& p = f.Placed();
    ASSERT_EQ(p.shpInsts.Count(), 3);
    ExpectNear(p.shpInsts[0]->cs.O, V(1, 1, 0), 1e-12, "frame");
    EXPECT_NEAR(p.shpInsts[0]->size.z, 0.3, 1e-12) << "the wall's depth";
    ExpectNear(p.shpInsts[1]->cs.O, V(1, 1, 0.14), 1e-12, "pane");
    EXPECT_NEAR(p.shpInsts[1]->size.z, 0.02, 1e-12);
    ExpectNear(p.shpInsts[2]->cs.O, V(2.2, 2.4, -0.05), 1e-12, "turned twice");
    ExpectNear(p.shpInsts[2]->cs.I, V(-1, 0, 0), 1e-12, "turned twice");
    EXPECT_EQ(p.pols.Count(), 0) << "instances only";
    // The first placement fills the wall: its offset splits no reveal.
    ASSERT_FALSE(f.drill.IsNull());
    EXPECT_EQ(f.drill->pols.Count(), 6);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(p.shpInsts[i]->kind, 3);
}

TEST(WinDoor, TheDrillFollowsTheOutline) {
    ASSERT_TRUE(RegisterCellClasses());
    // An arched outline: a pentagon with its tip at the top.
    Fit f;
    f.s.elems.Box(V(0, 0, 0), V(4, 2.6, 0.3));
    auto arch = BoxShape(3, V(1, 1, 0.05));
    arch->outline.Reset();
    for (const V& p : {V(0, 0, 0), V(1, 0, 0), V(1, 0.7, 0), V(0.5, 1, 0), V(0, 0.7, 0), V(0, 0, 0)})
        arch->outline.Add(p, 6);
    arch->RefreshGeometry();
    f.shapes[0] = arch.get();
    WinDoor& wd = f.Make();
    ASSERT_TRUE(wd.CreateWinDoor(f.drill, RectFrame(1, 0.5, 1, 2), kTol));
    ASSERT_EQ(wd.outlineWorld.Count(), 5);
    ExpectNear(wd.outlineWorld[3], V(1.5, 2.5, 0), 1e-12, "the tip");
    const double area = 1 * 2 * (0.7 + 0.3 / 2);
    EXPECT_NEAR(cvoltest::Volume(cvoltest::Faces(*f.drill)), area * 0.3, 1e-12);
    cvoltest::ExpectClosed(cvoltest::Faces(*f.drill), "arch");
}

// Random walls and rectangles on their front face, drawn from the hard
// cases: rectangles touching the wall's ends (corners on or off) and its
// foot, shapes set into the wall, front-back shapes, turns beyond a full
// turn either way, at a millimetre, metre and kilometre scale. The drill
// has the hand volume, lies in the wall, and the cut wall closes with
// exactly that volume less; the shapes stay inside the rectangle.
TEST(WinDoor, RandomRectanglesOnWalls) {
    ASSERT_TRUE(RegisterCellClasses());
    std::mt19937 g(5115);
    std::uniform_real_distribution<double> u(0, 1);
    const double scales[] = {1e-3, 1, 1e3};
    for (int trial = 0; trial < 48; ++trial) {
        SCOPED_TRACE(trial);
        const double sc = scales[trial % 3];
        const double L = (2 + 4 * u(g)) * sc, H = (2 + u(g)) * sc, d = (0.1 + 0.4 * u(g)) * sc;
        const double w = (2 * d / sc + 0.2 + u(g)) * sc, h = (0.3 + 1.5 * u(g)) * sc;
        const int where = int(u(g) * 4);  // 0 left end, 1 right end, 2 both, 3 inside
        const double x = where == 0 || where == 2 ? 0 : where == 1 ? L - w : (L - w) * (0.1 + 0.8 * u(g));
        const double y = u(g) < 0.5 ? 0 : (H - h) * u(g);
        const double fullW = where == 2 ? L : w;
        const bool left = where == 0 || where == 2, right = where == 1 || where == 2;
        const bool cornersOn = u(g) < 0.7;
        const int variant = int(u(g) * 3) - 1;
        const double offset = variant != 1 && u(g) < 0.5 ? 0.8 * d * u(g) : 0;
        const double D = (0.02 + 0.05 * u(g)) * sc;

        Fit f;
        f.s.elems.Box(V(0, 0, 0), V(where == 2 ? fullW : L, H, d));
        auto shape = BoxShape(3 + trial % 2, V(1, 1, D), variant);
        f.shapes[0] = shape.get();
        f.offsets[0] = offset;
        f.turns[0] = int(u(g) * 16) - 8;
        f.Corner(cornersOn, cornersOn);
        WinDoor& wd = f.Make();
        const double tol = kTol * sc;
        ASSERT_TRUE(wd.CreateWinDoor(f.drill, RectFrame(x, y, fullW, h), tol));
        EXPECT_NEAR(wd.wallDepth, d, 1e-9 * sc);
        EXPECT_EQ(f.corn.IsLeftShown(), left);
        EXPECT_EQ(f.corn.IsRightShown(), right);

        ASSERT_FALSE(f.drill.IsNull());
        const std::vector<Face> drill = cvoltest::Faces(*f.drill);
        cvoltest::ExpectClosed(drill, "drill");
        const int mitres = cornersOn ? int(left) + int(right) : 0;
        const double vol = h * (fullW * d - mitres * d * d / 2);
        EXPECT_NEAR(cvoltest::Volume(drill), vol, 1e-9 * vol);
        const Box3<double> db = BoxOf(*f.drill);
        EXPECT_GE(db.min.z, -1e-12 * sc);
        EXPECT_LE(db.max.z, d * (1 + 1e-12));

        ASSERT_EQ(WindowObj::CutDrill(f.s.elems, *wd.Walls(), wd.frontVol, *f.drill, tol),
                  WindowObj::kCutDone);
        cvoltest::ExpectClosed(FacesAfter(f.s.elems), "cut");
        const double wall = (where == 2 ? fullW : L) * H * d;
        EXPECT_NEAR(WallAfter(f), wall - vol, 1e-9 * wall);

        const Polys& p = f.Placed();
        ASSERT_EQ(p.pols.Count(), 6);
        const Box3<double> b = BoxOf(p);
        const double eps = 1e-9 * sc;
        EXPECT_GE(b.min.x, x - eps);
        EXPECT_LE(b.max.x, x + fullW + eps);
        EXPECT_GE(b.min.y, y - eps);
        EXPECT_LE(b.max.y, y + h + eps);
        const double front = variant == 1 ? 0 : offset, depth = variant == 1 ? d : D;
        EXPECT_NEAR(b.min.z, front, eps);
        EXPECT_NEAR(b.max.z, front + depth, eps);
        const double pv = cvoltest::Volume(cvoltest::Faces(p));
        EXPECT_GT(pv, 0) << "faces out";
        EXPECT_LE(pv, fullW * h * depth * (1 + 1e-9));
    }
}
}  // namespace WinDoorTest
