// The rectangle, circle, arc and array sketchers: their tags, option
// bindings and the panel queries.

#include <gtest/gtest.h>

#include "data_structures/cell/EnumCells.h"
#include "data_structures/cell/ValueCells.h"
#include "foundation/ArrayHelpers.h"
#include "options/Opt.h"
#include "options/drawing/SketchOpt.h"
#include "tools/sketch/ShapeTools.h"
#include "tools/sketch/cs/tests/SketchTestUtil.h"

namespace ShapeToolsTest {

namespace {

// The cast is unchecked, so i must be the index of a tag that holds a DblCell.
void SetDbl(HCell* set, int i, double v) {
    static_cast<DblCell*>(set->GetTagM(i)->GetM())->m_val = v;
}

// Writes tag 1 in place. The arc and circle queries below read it as the phase and refuse to
// answer while it is 0.
void Phase(CsTool& t, int v) {
    *t.GetTagM(1)->IntM() = v;
}

// The names must be the last tags of the cell: with from = 15 and three names the cell must have
// exactly 18 tags, so an extra tag at the end fails as well. The ASSERT leaves only this helper,
// and the calling test goes on.
void ExpectNames(const HCell& c, int from, std::initializer_list<const char*> names) {
    ASSERT_EQ(c.TagCount(), from + int(names.size()));
    int i = from;
    for (const char* n : names)
        EXPECT_TRUE(c.GetTag(i++)->IsName(n)) << n;
}

// The view is built before a test body runs and destroyed after it, so it outlives the tools that
// the body creates on its stack.
struct ShapeFixture : ::testing::Test {
    sketchtest::SketchView view;
};

}  // namespace

TEST_F(ShapeFixture, TagsBehindTheBaseTags) {
    RectTool rect;
    ExpectNames(rect, 15, {"Mode", "Corn", "Size"});
    EXPECT_EQ(rect.GetTag(RectTool::kMode)->Int(), 1);
    EXPECT_TRUE(rect.GetTag(RectTool::kSize)->IsExTag());
    const auto* corn = static_cast<const RectCorn*>(rect.GetTag(RectTool::kCorn)->Get());
    // The corner set has no base tags in front, hence the start at 0.
    ExpectNames(*corn, 0,
                {"Enabled", "LeftCorn", "RightCorn", "Edg", "LeftEdg", "RightEdg", "DownEdg", "UpEdg"});
    CircTool circ;
    ExpectNames(circ, 15, {"Opt", "Geom", "Size"});
    ArcTool arc;
    ExpectNames(arc, 15, {"Opt", "Size"});
    ArrayTool array;
    ExpectNames(array, 15, {"SizeX", "SizeY", "SizeHnd"});
    EXPECT_FALSE(array.IsPivotHnd());
    EXPECT_EQ(array.PivotHnd(), nullptr);
    // Creating the tags again adds nothing.
    array.AllocTags();
    rect.AllocTags();
    EXPECT_EQ(array.TagCount(), 18);
    EXPECT_EQ(rect.TagCount(), 18);

    // Registry entries give the cell names.
    const std::pair<uint64_t, const char*> reg[] = {
        {RectTool::kCellKey, "RectTool"},   {CircTool::kCellKey, "CircTool"}, {ArcTool::kCellKey, "ArcTool"},
        {ArrayTool::kCellKey, "ArrayTool"}, {RectCorn::kCellKey, "RectCorn"}, {CsArea::kCellKey, "CsArea"},
        {CsCloned::kCellKey, "CsCloned"},
    };
    for (const auto& [key, name] : reg) {
        // The caller owns the new cell and deletes it at the end of each round.
        Cell* c = Cell::CreateByKey(key);
        ASSERT_NE(c, nullptr) << name;
        EXPECT_STREQ(c->CellName(), name);
        delete c;
    }
    // The base tool's key creates no cell, yet it still counts as an ancestor in the inheritance
    // query.
    EXPECT_EQ(Cell::CreateByKey(CsTool::kCellKey), nullptr);
    EXPECT_TRUE(Cell::IsKeyInherited(ArrayTool::kCellKey, CsTool::kCellKey));
}

TEST_F(ShapeFixture, ArrayDefaults) {
    ArrayTool t;
    // Each value is first moved off its default, otherwise a reset that did nothing would pass
    // too.
    SetDbl(&t, ArrayTool::kSizeX, 3.0);
    SetDbl(&t, ArrayTool::kSizeY, -2.0);
    static_cast<BoolCell*>(t.GetTagM(ArrayTool::kSizeHnd)->GetM())->m_val = 0;
    Phase(t, 2);
    t.DefaultTags();
    EXPECT_EQ(static_cast<const DblCell*>(t.GetTag(ArrayTool::kSizeX)->Get())->m_val, 0.0);
    EXPECT_EQ(static_cast<const DblCell*>(t.GetTag(ArrayTool::kSizeY)->Get())->m_val, 0.0);
    EXPECT_TRUE(static_cast<const BoolCell*>(t.GetTag(ArrayTool::kSizeHnd)->Get())->IsOn());
    // The reset reaches the inherited phase tag, not just the tool's own tags.
    EXPECT_EQ(t.GetTag(1)->Int(), 0);
}

TEST_F(ShapeFixture, ValidArcBounds) {
    ArcTool t;
    ASSERT_NE(t.SizeM(), nullptr);
    // Valid needs a non-zero phase, a radius above kMinArc and an angle whose size, whatever its
    // sign, is large enough. The radius limit is strict: kMinArc itself fails and the next double
    // above it passes. An angle of -0.1 is valid while -1e-6 is not.
    struct Case {
        int phase;
        double radius, angle;
        bool valid;
    } cases[] = {
        {1, 0.000005, 0.1, false}, {1, 0.00002, 0.1, true},
        {0, 0.00002, 0.1, false},  {1, 1.0, -0.1, true},
        {1, 1.0, 0.000005, false}, {1, ArcTool::kMinArc, 1.0, false},
        {1, 1.0, -1e-6, false},    {1, std::nextafter(ArcTool::kMinArc, 1.0), 1.0, true},
    };
    for (const Case& c : cases) {
        // One tool serves all the cases, so each must write phase, radius and angle anew.
        Phase(t, c.phase);
        SetDbl(t.SizeM(), ArcToolSize::kRadius, c.radius);
        SetDbl(t.SizeM(), ArcToolSize::kAngle, c.angle);
        EXPECT_EQ(t.IsValidArc(), c.valid) << c.radius << " " << c.angle;
    }
}

TEST_F(ShapeFixture, ArcModeWrapsByTheItemCount) {
    ArcTool t;
    ArcToolOpt* opt = t.OptM();
    ASSERT_NE(opt, nullptr);
    // The expected results below hold for three items only, so another count ends the test here.
    const int n = static_cast<const EnumICell*>(opt->GetTag(ArcToolOpt::kMode)->Get())->Cnt();
    ASSERT_EQ(n, 3);
    // The smallest int is written as a subtraction because 2147483648 does not fit an int. Adding
    // 3 in 64 bits keeps the remainder by 3, which is 1.
    const struct {
        int in, out;
    } cases[] = {{-1, 2}, {0, 0}, {1, 1}, {3, 0}, {4, 1}, {-2147483647 - 1, WrapIndex(-2147483648LL + 3, 3)}};
    for (const auto& c : cases) {
        t.ChangeMode(c.in);
        EXPECT_EQ(opt->GetTag(ArcToolOpt::kMode)->Int(), c.out) << c.in;
        EXPECT_FALSE(t.IsDirty());  // refreshed either way
    }
}

// The tools take the global sets' values and stay linked to them.
TEST_F(ShapeFixture, CircleAndArcBindTheGlobalSets) {
    auto* circSize = g_opt->At<CircToolSize>(Opt::kCircSize);
    ASSERT_NE(circSize, nullptr);
    // Written before the tool is built and with no refresh after, so the 2.5 read below arrives
    // during construction.
    SetDbl(circSize, CircToolSize::kRadiusA, 2.5);
    CircTool t;
    ASSERT_NE(t.SizeM(), nullptr);
    EXPECT_DOUBLE_EQ(static_cast<const DblCell*>(t.SizeM()->GetTag(CircToolSize::kRadiusA)->Get())->m_val,
                     2.5);
    const Tag* mine = t.GetTagT(CircTool::kSize);
    ASSERT_NE(mine->Syn(), nullptr);
    // Compares addresses: the link must lead to the global tag itself, not to an equal copy.
    EXPECT_EQ(mine->Syn()->Link(0)->Get(), g_opt->GetTag(Opt::kCircSize));
}

TEST_F(ShapeFixture, CircleRadiusPointersFollowPhaseModeAndDepth) {
    CircTool t;
    EXPECT_EQ(t.RadiusA_MP(), nullptr);  // not phased
    Phase(t, 1);
    // The pointer leads into the tool's size set, so the 4.0 written through it shows up in the
    // radius tag.
    double* a = t.RadiusA_MP();
    ASSERT_NE(a, nullptr);
    *a = 4.0;
    EXPECT_EQ(static_cast<const DblCell*>(t.SizeM()->GetTag(CircToolSize::kRadiusA)->Get())->m_val, 4.0);

    int* mode = t.OptM()->GetTagM(CircToolOpt::kMode)->IntM();
    // Only mode 3 has a second radius. The loop ends with that mode set, which the phase check at
    // the end relies on.
    for (int m = 0; m < 4; ++m) {
        *mode = m;
        EXPECT_EQ(t.RadiusB_MP() != nullptr, m == 3) << m;
    }
    EXPECT_EQ(t.RadiusC_MP(), nullptr);
    *t.GetTagM(6)->IntM() = 1;           // "DepthType"
    EXPECT_EQ(t.RadiusC_MP(), nullptr);  // depth 0
    // Tag 7 is the depth. The third radius needs both a depth type and a non-zero depth, and its
    // pointer then reads that depth.
    SetDbl(&t, 7, 0.5);
    ASSERT_NE(t.RadiusC_MP(), nullptr);
    EXPECT_EQ(*t.RadiusC_MP(), 0.5);
    // Mode 3, the depth type and the depth of 0.5 all still stand, so the phase alone turns both
    // pointers null.
    Phase(t, 0);
    EXPECT_EQ(t.RadiusB_MP(), nullptr);
    EXPECT_EQ(t.RadiusC_MP(), nullptr);
}

TEST_F(ShapeFixture, RectangleSizeThroughItsBinding) {
    RectTool t;
    EXPECT_EQ(t.SizeDirtSynap(), nullptr);
    EXPECT_EQ(t.SizeOrientX(), 0.0);
    // Declared after t, so destroyed before it: t has released its binding by then, and the other
    // tool, declared later still, is already gone.
    HCell owner;
    RectToolSize* size = RectToolSize::Create();
    Tag* target = owner.AddTag("RectSize", size);
    SetDbl(size, RectToolSize::kX, 3.0);
    SetDbl(size, RectToolSize::kSignX, -1.0);
    t.SetSize(*target);
    // The size times its sign: 3.0 * -1.0.
    EXPECT_EQ(t.SizeOrientX(), -3.0);

    // A second tool bound to the same set is told of the write too.
    RectTool other;
    other.SetSize(*target);
    // All three are refreshed first, so the dirty flags checked below come from the SizeDirtSynap
    // call.
    t.Refresh();
    other.Refresh();
    owner.Refresh();
    EXPECT_EQ(t.SizeDirtSynap(), size);
    EXPECT_TRUE(t.IsDirty());
    EXPECT_TRUE(other.IsDirty());

    t.ModeDefault();
    EXPECT_EQ(t.GetTag(RectTool::kMode)->Int(), 1);
    t.ReleaseSize();
    EXPECT_EQ(t.SizeDirtSynap(), nullptr);
}

}  // namespace ShapeToolsTest
