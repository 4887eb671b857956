// The rectangle sketcher's handle editing on oblique work planes at tiny,
// unit and huge scales: typed sizes keeping each anchor corner, the rotated
// mode's base corners turning the frame about the other corner, its height
// flipping below the base, its side handles with step snapping, and the
// centre mode's edges with and without steps.

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "tools/sketch/tests/RectTestUtil.h"

namespace RectToolEditTest {

namespace {

using V3 = Vec3<double>;
using fwtest::ExpectV3;

struct EditFixture : sketchtest::RectFixture {
    // The rotated mode's handles: e0 mid-base, e2 the far side's middle, e3
    // and e1 the sides' middles, the centre between, the base X long.
    void ExpectRotPlaced(RectTool& t) {
        const CSys<double> cs = Frame(t);
        const V3 c0 = Pos(t, RectTool::kC0), c1 = Pos(t, RectTool::kC1);
        const V3 h = cs.J.Normalized() * t.SizeOrientY();
        EXPECT_NEAR((c1 - c0).Length(), t.SizeX(), Tol());
        // c1 lies SignX·X along I from c0.
        ExpectV3(c1, c0 + cs.I.Normalized() * t.SizeOrientX(), Tol());
        ExpectV3(Pos(t, RectTool::kE0), (c0 + c1) * 0.5, Tol());
        ExpectV3(Pos(t, RectTool::kE2), (c0 + c1) * 0.5 + h, Tol());
        ExpectV3(Pos(t, RectTool::kE3), c0 + h * 0.5, Tol());
        ExpectV3(Pos(t, RectTool::kE1), c1 + h * 0.5, Tol());
        ExpectV3(Pos(t, RectTool::kPivot), (c0 + c1) * 0.5 + h * 0.5, Tol());
        ExpectV3(cs.O, Pos(t, RectTool::kPivot), Tol());
    }
    // A rotated rectangle: the base from the plane point (1, 1), about len
    // long at angle a (the base corner's constraint may snap the angle), then
    // the height h along the frame's J (negative: the other side).
    void RotRect(RectTool& t, double a, double len, double h) {
        Bind(t);
        SetMode(t, RectTool::kModeRot);
        const V3 c0 = At(1, 1);
        Click(t, c0);
        Drag(t, c0 + (u.I * std::cos(a) + u.J * std::sin(a)) * (len * scale));
        const V3 c1 = Pos(t, RectTool::kC1);
        Click(t, c1);
        ASSERT_EQ(t.CurHnd(), t.HndAt(RectTool::kE2));
        Drag(t, (c0 + c1) * 0.5 + Frame(t).J.Normalized() * (h * scale));
    }
};

}  // namespace

// "Corn": a typed X and Y keep the anchor corner where it is and the centre
// on its side of it, for each corner as anchor (a corner drag anchors the
// opposite one).
TEST_F(EditFixture, TypedSizeKeepsEachAnchorCorner) {
    std::mt19937 rng(2031);
    static constexpr int kOpposite[4] = {2, 3, 0, 1};
    for (int r = 0; r < 6; ++r) {
        Oblique(rng, r);
        for (int k = RectTool::kC0; k <= RectTool::kC3; ++k) {
            SCOPED_TRACE(testing::Message() << "round " << r << " corner " << k);
            RectTool t;
            Draw(t, 0, 0, 3, -2);
            const CSys<double> cs = Frame(t);
            const V3 ui = cs.I.Normalized(), uj = cs.J.Normalized();
            // Outward by a little along both axes, so no side flips.
            const V3 out = Pos(t, k) - Pos(t, RectTool::kPivot);
            DragHnd(t, k, Pos(t, k) + out * 0.1);
            const int anchor = kOpposite[k];
            ASSERT_EQ(t.AnchorCorner(), anchor);
            const V3 c = Pos(t, anchor);
            const V3 side = Pos(t, RectTool::kPivot) - c;
            SetSize(RectToolSize::kX, 5 * scale);
            SetSize(RectToolSize::kY, 0.5 * scale);
            t.Refresh();
            ExpectV3(Pos(t, anchor), c, Tol());
            const V3 now = Pos(t, RectTool::kPivot) - c;
            EXPECT_NEAR(now.Dot(ui), std::copysign(2.5 * scale, side.Dot(ui)), Tol());
            EXPECT_NEAR(now.Dot(uj), std::copysign(0.25 * scale, side.Dot(uj)), Tol());
            EXPECT_EQ(t.AnchorCorner(), anchor);
            ExpectPlaced(t);
        }
    }
}

// "Rot": a typed X keeps the base corner the last drag anchored and moves
// the other one along the base.
TEST_F(EditFixture, RotatedTypedSizeKeepsTheBaseAnchor) {
    std::mt19937 rng(77);
    for (int r = 0; r < 6; ++r) {
        SCOPED_TRACE(testing::Message() << "round " << r);
        Oblique(rng, r, 1e-3);
        RectTool t;
        RotRect(t, 0.7, 3, 2);
        ASSERT_EQ(t.AnchorCorner(), 0);
        const V3 c0 = Pos(t, RectTool::kC0), dir = (Pos(t, RectTool::kC1) - c0).Normalized();
        SetSize(RectToolSize::kX, 4 * scale);
        t.Refresh();
        ExpectV3(Pos(t, RectTool::kC0), c0, Tol());
        ExpectV3(Pos(t, RectTool::kC1), c0 + dir * (4 * scale), Tol());
        EXPECT_NEAR(t.SizeY(), 2 * scale, Tol());
        ExpectRotPlaced(t);
    }
}

// "Rot": e2 dragged below the base makes Y negative during the drag; the
// drag ends with SignY negated, Y positive and the rectangle on the other
// side of the base, the base where it was.
TEST_F(EditFixture, RotatedHeightBelowTheBaseFlipsSignY) {
    std::mt19937 rng(401);
    std::uniform_real_distribution<double> ang(-3, 3), len(0.5, 4);
    for (int r = 0; r < 9; ++r) {
        SCOPED_TRACE(testing::Message() << "round " << r);
        Oblique(rng, r, 1e-3);
        if (r % 2 == 1)
            SetSize(RectToolSize::kSignX, -1);
        RectTool t;
        const double a = ang(rng), l = len(rng);
        RotRect(t, a, l, 1.5);
        ASSERT_EQ(t.SignY(), 1);
        ASSERT_NEAR(t.SizeY(), 1.5 * scale, Tol());
        const V3 c0 = Pos(t, RectTool::kC0), c1 = Pos(t, RectTool::kC1);
        const V3 uj = Frame(t).J.Normalized();
        const V3 e0 = Pos(t, RectTool::kE0);
        DragHnd(t, RectTool::kE2, e0 - uj * (0.75 * scale) + (c1 - c0) * 0.2);
        EXPECT_EQ(t.SignY(), -1);
        EXPECT_NEAR(t.SizeY(), 0.75 * scale, Tol());
        ExpectV3(Pos(t, RectTool::kC0), c0, Tol());
        ExpectV3(Pos(t, RectTool::kC1), c1, Tol());
        ExpectV3(Frame(t).J.Normalized(), uj, 1e-9);
        ExpectRotPlaced(t);
        VectorArray<V3, double> corners;
        ASSERT_TRUE(t.CalcRectangle(corners));
        ExpectV3(corners[2], c1 - uj * (0.75 * scale), Tol());
        ExpectV3(corners[3], c0 - uj * (0.75 * scale), Tol());
        // Back above the base: the sign returns.
        DragHnd(t, RectTool::kE2, e0 + uj * (0.5 * scale));
        EXPECT_EQ(t.SignY(), 1);
        EXPECT_NEAR(t.SizeY(), 0.5 * scale, Tol());
        ExpectRotPlaced(t);
    }
}

// "Rot": c1 dragged about c0 makes X the base length and anchors c0; the
// frame's I follows the base, from c0 to c1, or from c1 to c0 with SignX -1.
// c0 dragged about c1 likewise anchors c1. The height stays.
TEST_F(EditFixture, RotatedBaseCornersTurnAboutTheOther) {
    std::mt19937 rng(88);
    std::uniform_real_distribution<double> ang(-3, 3), len(0.5, 4);
    for (int r = 0; r < 12; ++r) {
        const double signX = r % 2 == 0 ? 1 : -1;
        SCOPED_TRACE(testing::Message() << "round " << r << " signX " << signX);
        Oblique(rng, r, 1e-3);
        SetSize(RectToolSize::kSignX, signX);
        RectTool t;
        RotRect(t, ang(rng), len(rng), 1);
        const V3 c0 = Pos(t, RectTool::kC0);
        const double a = ang(rng), l = len(rng);
        DragHnd(t, RectTool::kC1, c0 + (u.I * std::cos(a) + u.J * std::sin(a)) * (l * scale));
        // Where the constraint put it.
        const V3 c1 = Pos(t, RectTool::kC1);
        EXPECT_NEAR((c1 - c0).Length(), l * scale, 0.1 * l * scale);
        EXPECT_EQ(t.AnchorCorner(), 0);
        EXPECT_EQ(t.SignX(), signX);
        EXPECT_NEAR(t.SizeX(), (c1 - c0).Length(), Tol());
        EXPECT_NEAR(t.SizeY(), 1 * scale, Tol());
        ExpectV3(Pos(t, RectTool::kC0), c0, Tol());
        ExpectV3(Frame(t).I.Normalized(), (c1 - c0).Normalized() * signX, 1e-9);
        ExpectRotPlaced(t);

        const double b = ang(rng), m = len(rng);
        DragHnd(t, RectTool::kC0, c1 + (u.I * std::cos(b) + u.J * std::sin(b)) * (m * scale));
        const V3 to0 = Pos(t, RectTool::kC0);
        EXPECT_EQ(t.AnchorCorner(), 1);
        EXPECT_NEAR(t.SizeX(), (c1 - to0).Length(), Tol());
        ExpectV3(Pos(t, RectTool::kC1), c1, Tol());
        ExpectV3(Frame(t).I.Normalized(), (c1 - to0).Normalized() * signX, 1e-9);
        ExpectRotPlaced(t);
    }
}

// "Rot" with steps on X ("OrientHV" 0): a side handle stays on the side it
// was dragged to, at a whole number of steps from the other side, even
// dragged past it; with "OrientHV" 1 the sides take no steps.
TEST_F(EditFixture, RotatedSidesSnapToSteps) {
    std::mt19937 rng(123);
    for (int r = 0; r < 6; ++r) {
        SCOPED_TRACE(testing::Message() << "round " << r);
        Oblique(rng, r, 1e-3);
        RectTool t;
        RotRect(t, 0.3 * r, 3, 2);
        StepSnap(t, 1 * scale, 0);
        const V3 ui = Frame(t).I.Normalized(), uj = Frame(t).J.Normalized();
        const V3 c1 = Pos(t, RectTool::kC1), e1 = Pos(t, RectTool::kE1);
        const struct {
            double at;  // along I from e1
            double x;   // the snapped side
            double signX;
        } drags[] = {{-4.3, 4, 1}, {-1.6, 2, 1}, {1.3, 1, -1}, {2.6, 3, -1}};
        double signX = 1;
        for (const auto& d : drags) {
            SCOPED_TRACE(testing::Message() << "at " << d.at);
            // Along I of the first frame; the flips leave the base line.
            DragHnd(t, RectTool::kE3, e1 + ui * (d.at * scale) + uj * (0.4 * scale));
            EXPECT_EQ(t.AnchorCorner(), 1);
            EXPECT_NEAR(t.SizeX(), d.x * scale, Tol());
            signX = d.signX;
            EXPECT_EQ(t.SignX(), signX);
            ExpectV3(Pos(t, RectTool::kC1), c1, Tol());
            // At whole steps from e1, on the side dragged to.
            EXPECT_NEAR((Pos(t, RectTool::kE3) - e1).Dot(ui), std::copysign(d.x * scale, d.at), Tol());
            ExpectRotPlaced(t);
        }
        // Steps on Y leave the sides unsnapped.
        StepSnap(t, 1 * scale, 1);
        DragHnd(t, RectTool::kE3, e1 - ui * (2.3 * scale));
        EXPECT_NEAR(t.SizeX(), 2.3 * scale, Tol());
        EXPECT_EQ(t.SignX(), 1);
        ExpectRotPlaced(t);
        // e1 takes steps too and anchors c0.
        StepSnap(t, 1 * scale, 0);
        const V3 c0 = Pos(t, RectTool::kC0);
        DragHnd(t, RectTool::kE1, c0 + ui * (3.2 * scale));
        EXPECT_EQ(t.AnchorCorner(), 0);
        EXPECT_NEAR(t.SizeX(), 3 * scale, Tol());
        ExpectV3(Pos(t, RectTool::kC0), c0, Tol());
        ExpectRotPlaced(t);
    }
}

// "Cent": an edge dragged by d grows its side by 2d and moves the opposite
// edge by -d, the centre fixed; with a step of 0.25 the side is a whole
// number of steps and the dragged edge stands exactly at P ± side/2 along its
// axis. Steps apply on X with "OrientHV" 0 and on Y with 1; either sign.
TEST_F(EditFixture, CentreEdgesWithAndWithoutSteps) {
    std::mt19937 rng(1907);
    struct Edge {
        int slot, opposite;
        bool alongX;
        double out;  // +1 when the edge lies on the + side of its axis
    };
    const Edge edges[] = {{RectTool::kE1, RectTool::kE3, true, 1},
                          {RectTool::kE3, RectTool::kE1, true, -1},
                          {RectTool::kE2, RectTool::kE0, false, 1},
                          {RectTool::kE0, RectTool::kE2, false, -1}};
    for (int r = 0; r < 6; ++r) {
        Oblique(rng, r);
        for (const Edge& e : edges) {
            SCOPED_TRACE(testing::Message() << "round " << r << " slot " << e.slot);
            RectTool t;
            SetMode(t, RectTool::kModeCent);
            Bind(t);
            Click(t, At(1, 1));
            // r odd: the corner dragged to the - side, so the signs are -1.
            const double s = r % 2 == 0 ? 1 : -1;
            Drag(t, At(1 + 2 * s, 1 + 1.5 * s));
            ASSERT_EQ(t.SignX(), s);
            const CSys<double> cs = Frame(t);
            const V3 axis = (e.alongX ? cs.I : cs.J).Normalized();
            const V3 p = Pos(t, RectTool::kPivot);
            const double before = e.alongX ? t.SizeX() : t.SizeY();
            const double sign = e.alongX ? t.SignX() : t.SignY();
            // Outward from the centre by d.
            const V3 outward = axis * (e.out * sign);
            const V3 opp = Pos(t, e.opposite);
            DragHnd(t, e.slot, Pos(t, e.slot) + outward * (0.3 * scale));
            EXPECT_NEAR(e.alongX ? t.SizeX() : t.SizeY(), before + 0.6 * scale, Tol());
            ExpectV3(Pos(t, e.opposite), opp - outward * (0.3 * scale), Tol());
            ExpectV3(Pos(t, RectTool::kPivot), p, Tol());
            ExpectPlaced(t);

            StepSnap(t, 0.25 * scale, e.alongX ? 0 : 1);
            DragHnd(t, e.slot, Pos(t, e.slot) + outward * (0.07 * scale));
            const double side = e.alongX ? t.SizeX() : t.SizeY();
            EXPECT_NEAR(side, before + 0.75 * scale, Tol());
            const double n = side / (0.25 * scale);
            EXPECT_NEAR(n, std::round(n), 1e-9);
            const double signed_ = e.alongX ? t.SizeOrientX() : t.SizeOrientY();
            ExpectV3(Pos(t, e.slot), p + axis * (e.out * signed_ / 2), Tol());
            ExpectPlaced(t);

            // Steps on the other axis leave this side unsnapped.
            StepSnap(t, 0.25 * scale, e.alongX ? 1 : 0);
            DragHnd(t, e.slot, Pos(t, e.slot) + outward * (0.07 * scale));
            EXPECT_NEAR(e.alongX ? t.SizeX() : t.SizeY(), before + 0.89 * scale, Tol());
            ExpectPlaced(t);
        }
    }
}

}  // namespace RectToolEditTest
