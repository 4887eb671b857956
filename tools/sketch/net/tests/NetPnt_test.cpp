// Chain points: the tool's radius at creation and in both directions, the
// position kept in the work UCS on oblique frames at tiny and huge scales,
// the handle and its value binding, and messages between points.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "data_structures/cell/ValueCells.h"
#include "options/PresetOpt.h"
#include "options/drawing/SnapOpt.h"
#include "tools/framework/CsHnd.h"
#include "tools/framework/tests/FrameworkTestUtil.h"
#include "tools/sketch/net/NetTool.h"
#include "tools/sketch/cs/tests/SketchTestUtil.h"

namespace NetPntTest {

namespace {

using V3 = Vec3<double>;
using fwtest::ExpectV3;

struct PntFixture : ::testing::Test {
    fwtest::ScopedOptTree tree;
    NetTool t;

    void SetUp() override {
        tree.SetSnapInt(SnapOpt::kMode, 0);
        Frame(fwtest::kWorld);
    }
    void Frame(const CSys<double>& cs) {
        BUcs* u = t.WorkUcsM();
        u->SetPAxis(e_PAxis_Persp);
        u->RCSysM() = cs;
    }
    void SetValType(int type) {
        auto* vt = static_cast<ValType*>(t.GetTagM(NetTool::kToolValType)->GetDirt());
        *vt->GetTagM(ValType::kType)->IntM() = type;
    }
    static double Radius(const NetPnt& p) { return p.GetVal(1); }
    static void SetRadiusDirt(NetPnt& p, double r) {
        static_cast<DblCell*>(p.GetTagTM(NetPnt::kRadius)->GetDirt())->m_val = r;
    }
};

}  // namespace

// A new point takes the tool's radius unless it is 0 (not-a-number counts
// as a radius).
TEST_F(PntFixture, RadiusAtCreation) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const double r : {0.0, 0.5, -2.0, 1e-300, nan}) {
        SCOPED_TRACE(r);
        t.SetDblDirt(NetTool::kRadius, r);
        NetPnt p(t, V3(1, 2, 3));
        if (std::isnan(r)) {
            EXPECT_TRUE(std::isnan(Radius(p)));
        } else {
            EXPECT_EQ(Radius(p), r);
        }
        EXPECT_EQ(p.GetVal(0), 1.0);
    }
}

// "Pos" holds the point in the work UCS: it keeps its value when the UCS
// moves or turns, the world position follows and a refresh of "Pos" puts
// the handle there.
TEST_F(PntFixture, FollowsAMovedWorkUcs) {
    std::mt19937 rng(207);
    std::uniform_real_distribution<double> d(-4, 4);
    for (int round = 0; round < 12; ++round) {
        const double scale = round % 3 == 0 ? 1e-6 : (round % 3 == 1 ? 1.0 : 1e6);
        SCOPED_TRACE(testing::Message() << "round " << round);
        const CSys<double> a = sketchtest::ObliqueFrame(rng, V3(d(rng), d(rng), d(rng)) * scale);
        const CSys<double> b = sketchtest::ObliqueFrame(rng, V3(d(rng), d(rng), d(rng)) * scale);
        Frame(a);
        const V3 world = a.O + (a.I * d(rng) + a.J * d(rng) + a.K * d(rng)) * scale;
        NetPnt p(t, world);
        const double tol = 1e-9 * scale;
        V3 w;
        p.CalcPosWorld(w);
        ExpectV3(w, world, tol);
        ASSERT_NE(p.Hnd(), nullptr);
        ExpectV3(p.Hnd()->Pos(), world, tol);
        const V3 local = p.PosCs();
        ExpectV3(local, V3((world - a.O).Dot(a.I), (world - a.O).Dot(a.J), (world - a.O).Dot(a.K)), tol);
        Frame(b);
        EXPECT_EQ(p.PosCs().x, local.x);
        EXPECT_EQ(p.PosCs().z, local.z);
        const V3 moved = b.O + b.I * local.x + b.J * local.y + b.K * local.z;
        p.CalcPosWorld(w);
        ExpectV3(w, moved, tol);
        p.SetPosCsDirt(local);
        p.Refresh();
        ExpectV3(p.Hnd()->Pos(), moved, tol);
    }
    // Without a work UCS (type -1) positions stand as they are.
    t.WorkUcsM()->SetPAxis(-1);
    NetPnt p(t, V3(3, -1, 2));
    ExpectV3(p.PosCs(), V3(3, -1, 2), 0);
}

// The tool's radius reaches a point at its refresh; a point's own radius
// goes back into the tool and settles.
TEST_F(PntFixture, RadiusFlowsBothWays) {
    t.SetDblDirt(NetTool::kRadius, 0.5);
    NetPnt p(t, V3(1, 0, 0));
    EXPECT_EQ(Radius(p), 0.5);
    t.SetDblDirt(NetTool::kRadius, 2.0);
    p.Refresh();
    EXPECT_EQ(Radius(p), 2.0);
    t.Refresh();
    SetRadiusDirt(p, 0.25);
    EXPECT_TRUE(p.IsValDirty(1));
    EXPECT_FALSE(p.IsValDirty(2));
    p.Refresh();
    EXPECT_EQ(t.Dbl(NetTool::kRadius), 0.25);
    EXPECT_EQ(Radius(p), 0.25);
    EXPECT_FALSE(p.IsValDirty(1));
}

// The handle's value follows "ToolValType": 0 the weight, 1 the radius,
// another type keeps the binding; GetVal answers 0 for it.
TEST_F(PntFixture, HandleValueAndGetVal) {
    NetPnt p(t, V3(0, 1, 0));
    // New tags start dirty: a tool radius still dirty would overwrite the
    // point's at its refresh.
    t.Refresh();
    static_cast<DblCell*>(p.GetTagTM(NetPnt::kWeight)->GetDirt())->m_val = 2.5;
    SetRadiusDirt(p, 0.75);
    ASSERT_NE(p.Hnd(), nullptr);
    EXPECT_EQ(p.Hnd()->val.optTag.Get(), t.GetTagTM(NetTool::kToolValType));
    SetValType(0);
    p.Refresh();
    EXPECT_EQ(p.Hnd()->val.valTag.Get(), p.GetTagTM(NetPnt::kWeight));
    SetValType(1);
    p.Refresh();
    EXPECT_EQ(p.Hnd()->val.valTag.Get(), p.GetTagTM(NetPnt::kRadius));
    SetValType(2);
    p.Refresh();
    EXPECT_EQ(p.Hnd()->val.valTag.Get(), p.GetTagTM(NetPnt::kRadius));
    EXPECT_EQ(p.GetVal(0), 2.5);
    EXPECT_EQ(p.GetVal(1), 0.75);
    EXPECT_EQ(p.GetVal(2), 0.0);
    EXPECT_EQ(p.GetVal(-1), 0.0);
}

// A point tied to the UCS (by the chain or the snap options) gets a
// grip-only UCS handle of number 1; otherwise a plain one of number 0.
TEST_F(PntFixture, HandleKind) {
    struct Case {
        int ucsChain, snapMode;
        bool ucs;
    } const cases[] = {{0, 0, false}, {1, 0, true}, {0, 2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ucsChain << " " << c.snapMode);
        t.SetIntDirt(NetTool::kUcsChain, c.ucsChain);
        tree.SetSnapInt(SnapOpt::kMode, c.snapMode);
        NetPnt p(t, V3(1, 1, 1));
        ASSERT_NE(p.Hnd(), nullptr);
        EXPECT_EQ(p.Hnd()->IsUcsHnd(), c.ucs);
        EXPECT_EQ(p.Hnd()->number, c.ucs ? 1 : 0);
        if (c.ucs) {
            EXPECT_TRUE(p.Hnd()->IsGripONLY(2));
        }
    }
}

// A live point hands over its world position; a detached one's vector is
// taken only by a point whose tool has a work UCS; other cells are ignored.
TEST_F(PntFixture, Messages) {
    Frame(CSys<double>(V3(0, 1, 0), V3(-1, 0, 0), V3(0, 0, 1), V3(5, 0, 0)));
    NetPnt live(t, V3(6, 1, 0));
    NetPnt detached;
    detached.ProcessObj(live);
    ExpectV3(detached.m_val, V3(6, 1, 0), 1e-12);
    NetPnt other(t, V3(0, 0, 0));
    other.ProcessObj(detached);
    ExpectV3(other.PosCs(), live.PosCs(), 1e-12);
    // The tool loses its UCS: a detached message changes nothing.
    t.WorkUcsM()->SetPAxis(-1);
    detached.m_val = V3(9, 9, 9);
    const V3 before = other.PosCs();
    other.ProcessObj(detached);
    ExpectV3(other.PosCs(), before, 0);
    other.ProcessObj(DblCell(1.0));
    ExpectV3(other.PosCs(), before, 0);
}

// Defaults; a point without a tool makes no handle and only settles its
// marks.
TEST_F(PntFixture, DefaultsAndDetached) {
    NetPnt p(t, V3(1, 2, 3));
    SetRadiusDirt(p, 3);
    p.DefaultTags();
    EXPECT_EQ(p.GetVal(0), 1.0);
    EXPECT_EQ(p.GetVal(1), 0.0);
    ExpectV3(p.PosCs(), V3(), 0);
    NetPnt lone;
    lone.Dirty();
    lone.Refresh();
    EXPECT_EQ(lone.Hnd(), nullptr);
    EXPECT_FALSE(lone.IsDirty());
    EXPECT_EQ(lone.TagCount(), NetPnt::kTagCount);
}

}  // namespace NetPntTest
