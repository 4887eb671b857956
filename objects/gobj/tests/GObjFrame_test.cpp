// The object's frames and output boxes: the world box of a box read in a
// turned frame takes all eight corners, an object without a valid box
// answers its frame's origin, and only an object whose tool places its
// frame asks the tool.

#include <gtest/gtest.h>

#include <cmath>

#include "data_structures/cell/EnumCells.h"
#include "data_structures/cell/ValueCells.h"
#include "objects/gobj/GObj.h"
#include "objects/gobj/tests/GObjCoreScene.h"

namespace GObjFrameTest {

using gobjtest::CoreScene;
using V = Vec3<double>;

void ExpectBox(const Box3<double>& b, const V& lo, const V& hi) {
    EXPECT_TRUE(b.set);
    for (int a = 0; a < 3; ++a) {
        EXPECT_NEAR(b.min[a], lo[a], 1e-12) << "axis " << a;
        EXPECT_NEAR(b.max[a], hi[a], 1e-12) << "axis " << a;
    }
}

TEST(GObjFrame, WorldBoxTakesTheEightCornersInTheFrame) {
    CoreScene s;
    s.outBox = Box3<double>(V(0, 0, 0), V(2, 1, 3));
    s.outValid = true;
    GObj o(s);
    Box3<double> local;
    ASSERT_TRUE(o.CalcOutBoxLocal(local));
    ExpectBox(local, V(0, 0, 0), V(2, 1, 3));

    // Turned 45 degrees about z and moved to (10, 0, 0): corner (0, 1, z)
    // reaches furthest down x, (2, 1, z) furthest up y; the turned min and
    // max corners alone would give x from 10 to 10 + c.
    const double c = std::sqrt(0.5);
    const CSys<double> turned(V(c, c, 0), V(-c, c, 0), V(0, 0, 1), V(10, 0, 0));
    Box3<double> world;
    ASSERT_TRUE(o.CalcOutBoxWorld(world, turned));
    ExpectBox(world, V(10 - c, 0, 0), V(10 + 2 * c, 3 * c, 3));

    // The ground frame (K up y): local z runs along world y, local y along z.
    const CSys<double> ground(V(1, 0, 0), V(0, 0, 1), V(0, 1, 0), V(1, 2, 3));
    ASSERT_TRUE(o.CalcOutBoxWorld(world, ground));
    ExpectBox(world, V(1, 2, 3), V(3, 5, 4));
}

TEST(GObjFrame, WithoutAValidBoxTheFrameOrigin) {
    CoreScene s;
    s.outBox = Box3<double>(V(0, 0, 0), V(2, 1, 3));
    GObj o(s);
    Box3<double> local(V(5, 5, 5), V(6, 6, 6));
    EXPECT_FALSE(o.CalcOutBoxLocal(local));
    ExpectBox(local, V(0, 0, 0), V(0, 0, 0));
    Box3<double> world;
    EXPECT_FALSE(o.CalcOutBoxWorld(world, CSys<double>(V(1, 0, 0), V(0, 1, 0), V(0, 0, 1), V(7, -8, 9))));
    ExpectBox(world, V(7, -8, 9), V(7, -8, 9));
    GObj none;
    EXPECT_FALSE(none.CalcOutBoxLocal(local));
    ExpectBox(local, V(0, 0, 0), V(0, 0, 0));
}

// A driver whose every tool has one frame.
class FrameDriver : public ChoiceToolDriver {
public:
    CSys<double> frame{V(0, 1, 0), V(-1, 0, 0), V(0, 0, 1), V(4, 5, 6)};
    int asked = 0;
    int Mouse(Cell&, Event<double>&, BScene&) override { return 0; }
    void Draw(Cell&, Vpt<double>&, bool) override {}
    bool CalcToolRCSys(Cell& /*tool*/, CSys<double>& out) override {
        ++asked;
        out = frame;
        return true;
    }
};

// An object with a tool, placed by it when owner is 0.
class ToolObj : public GObj {
public:
    int owner = 0;
    IntCell tool;
    int CSysOwner() const override { return owner; }
    Cell* ToolM() override { return &tool; }
};

TEST(GObjFrame, OnlyAToolPlacedObjectAsksItsTool) {
    FrameDriver driver;
    ChoiceToolDriver* before = ChoiceToolDriverM();
    SetChoiceToolDriver(&driver);
    const CSys<double> mark(V(1, 0, 0), V(0, 1, 0), V(0, 0, 1), V(-3, -3, -3));

    GObj plain;
    EXPECT_EQ(plain.CSysOwner(), 2);
    CSys<double> cs = mark;
    EXPECT_FALSE(plain.CalcObjRCSys(cs));
    EXPECT_EQ(cs.O, mark.O);

    ToolObj placed;
    placed.owner = 1;
    EXPECT_FALSE(placed.CalcObjRCSys(cs));
    EXPECT_EQ(driver.asked, 0);
    placed.owner = 0;
    EXPECT_TRUE(placed.CalcObjRCSys(cs));
    EXPECT_EQ(driver.asked, 1);
    EXPECT_EQ(cs.O, driver.frame.O);
    EXPECT_EQ(cs.I, driver.frame.I);

    // No driver: nothing to ask.
    SetChoiceToolDriver(nullptr);
    cs = mark;
    EXPECT_FALSE(placed.CalcObjRCSys(cs));
    EXPECT_EQ(cs.O, mark.O);
    SetChoiceToolDriver(before);
    // A plain object's tool is no sketch tool.
    EXPECT_FALSE(placed.Is2d());
}

// A stand-in of the sketch tools' family (it takes their key) and one of
// them with a "DepthType" tag.
class ProbeCsBase : public HCell {
    CELL_DECLARE_KEYS(HCell, "CsTool")
    static Cell* Create() { return nullptr; }
};

class ProbeSketchTool : public ProbeCsBase {
    CELL_DECLARE_KEYS(ProbeCsBase, "ProbeSketchTool")
    static Cell* Create() { return nullptr; }
    ProbeSketchTool() { AddTag("DepthType", new ec_2D3D); }
};

class ProbeOtherTool : public HCell {
    CELL_DECLARE_KEYS(HCell, "ProbeOtherTool")
    static Cell* Create() { return nullptr; }
    ProbeOtherTool() { AddTag("DepthType", new ec_2D3D); }
};

template <class T>
class SketchedObj : public GObj {
public:
    T tool;
    bool IsTool() const override { return true; }
    const Cell* ToolC() const override { return &tool; }
    Cell* ToolM() override { return &tool; }
};

// Flat only for a sketch tool drawing in 2D ("DepthType" 0); no depth (-1),
// 3D (1) and another tool's tag are not.
TEST(GObjFrame, FlatWhenTheSketchToolDrawsIn2D) {
    Cell::Register<ProbeSketchTool>();
    Cell::Register<ProbeOtherTool>();
    Cell::Register<ec_2D3D>();
    for (int depth : {-1, 0, 1}) {
        SCOPED_TRACE(depth);
        SketchedObj<ProbeSketchTool> sketched;
        *sketched.tool.GetTagM(0)->IntM() = depth;
        EXPECT_EQ(sketched.Is2d(), depth == 0);
        SketchedObj<ProbeOtherTool> other;
        *other.tool.GetTagM(0)->IntM() = depth;
        EXPECT_FALSE(other.Is2d());
    }
}

}  // namespace GObjFrameTest
