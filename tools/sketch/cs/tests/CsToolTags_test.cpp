// The sketch tool base: its tags at construction and after a reset to
// defaults, the panel conversions through the work UCS and the clone key.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "data_structures/cell/EnumCells.h"
#include "data_structures/cell/GeomCells.h"
#include "data_structures/cell/ValueCells.h"
#include "tools/sketch/cs/CsTool.h"
#include "tools/sketch/cs/tests/SketchTestUtil.h"

namespace CsToolTagsTest {

namespace {

using V3 = Vec3<double>;

// A concrete tool without a pivot handle, so the tests meet the base class behaviour alone. The
// using lines make the tag indices and ToolRay reachable as public names of PlainTool.
class PlainTool : public CsTool {
public:
    bool IsPivotHnd() const override { return false; }
    const HndLeg* PivotHnd() const override { return nullptr; }
    using CsTool::kArea;
    using CsTool::kClone;
    using CsTool::kDef;
    using CsTool::kDepth;
    using CsTool::kDepthButt;
    using CsTool::kDepthType;
    using CsTool::kOrientHV;
    using CsTool::kPhase;
    using CsTool::kToolRayBuff;
    using CsTool::kToolRayCs;
    using CsTool::kWorkUcs;
    using CsTool::ToolRay;
};

// The cast is unchecked, so i must be the index of a tag whose cell is a DblCell; the same holds
// for Bool below with BoolCell.
double Dbl(const CsTool& t, int i) {
    return static_cast<const DblCell*>(t.GetTag(i)->Get())->m_val;
}
bool Bool(const CsTool& t, int i) {
    return static_cast<const BoolCell*>(t.GetTag(i)->Get())->IsOn();
}

// gtest builds a new fixture for every test, so the view, its event and its scene start afresh
// each time.
struct CsTagsFixture : ::testing::Test {
    sketchtest::SketchView view;
};

}  // namespace

TEST_F(CsTagsFixture, ConstructionValuesAndKinds) {
    PlainTool t;
    // The count matters beyond this class: NetTool numbers its own 15 tags from CsTool::kTagCount
    // and asserts a total of 30, so a tag added to the base shifts those indices.
    ASSERT_EQ(t.TagCount(), 15);
    EXPECT_TRUE(t.IsUcsTool());
    EXPECT_EQ(t.GetTag(PlainTool::kPhase)->Int(), 0);
    EXPECT_EQ(t.GetTag(PlainTool::kDepthType)->Int(), -1);
    EXPECT_EQ(t.GetTag(PlainTool::kOrientHV)->Int(), -1);
    EXPECT_EQ(Dbl(t, PlainTool::kDepth), 0.0);
    EXPECT_TRUE(Bool(t, PlainTool::kDepthButt));
    EXPECT_EQ(t.GetTag(PlainTool::kToolRayBuff)->Get()->CellSKey(), Cell::kCellKey);
    EXPECT_EQ(t.GetTag(PlainTool::kArea)->Get()->CellSKey(), CsArea::kCellKey);
    EXPECT_EQ(t.GetTag(PlainTool::kClone)->Get()->CellSKey(), CsCloned::kCellKey);
    ASSERT_NE(t.ToolRay(), nullptr);
    fwtest::ExpectV3(t.ToolRay()->d, V3(1, 0, 0));
    // The sub-cells find their tool through their parent tag.
    EXPECT_EQ(t.AreaM()->OwnerToolM(), &t);
    EXPECT_EQ(t.CloneM()->OwnerToolM(), &t);

    // A full list is left alone.
    t.AllocTags();
    EXPECT_EQ(t.TagCount(), 15);
}

// The values are first moved away from their defaults, so the checks after the reset cannot pass
// just because nothing was touched.
TEST_F(CsTagsFixture, DefaultTagsRestoresEveryBaseTag) {
    PlainTool t;
    *t.GetTagM(PlainTool::kPhase)->IntM() = 3;
    *t.GetTagM(PlainTool::kDef)->IntM() = 1;
    *t.GetTagM(PlainTool::kDepthType)->IntM() = 1;
    *t.GetTagM(PlainTool::kOrientHV)->IntM() = 1;
    *t.GetTagM(0)->IntM() = 1;
    static_cast<DblCell*>(t.GetTagM(PlainTool::kDepth)->GetM())->m_val = 4.0;
    static_cast<BoolCell*>(t.GetTagM(PlainTool::kDepthButt)->GetM())->m_val = 0;
    static_cast<RayDCell*>(t.GetTagM(PlainTool::kToolRayCs)->GetM())->m_val =
        BRay3<double>(V3(1, 2, 0), V3(0, 1, 0));
    // The reference is read again after the reset, so DefaultTags has to restore the existing
    // clone cell in place rather than put a new one into the tag.
    CsCloned& c = *t.CloneM();
    *c.GetTagM(CsCloned::kEnabled)->IntM() = 1;
    *c.GetTagM(CsCloned::kCount)->IntM() = 7;
    *t.AreaM()->GetTagM(CsArea::kEnabled)->IntM() = 1;
    // Refreshing before the reset lets the dirty marks checked below be put down to DefaultTags
    // and not to the writes above.
    t.Refresh();

    t.DefaultTags();
    EXPECT_TRUE(t.IsDirty());
    EXPECT_EQ(t.GetTag(0)->Int(), 0);
    EXPECT_EQ(t.GetTag(PlainTool::kPhase)->Int(), 0);
    EXPECT_EQ(t.GetTag(PlainTool::kDef)->Int(), 0);
    EXPECT_EQ(t.GetTag(PlainTool::kDepthType)->Int(), -1);
    EXPECT_EQ(t.GetTag(PlainTool::kOrientHV)->Int(), -1);
    EXPECT_EQ(Dbl(t, PlainTool::kDepth), 0.0);
    EXPECT_TRUE(Bool(t, PlainTool::kDepthButt));
    fwtest::ExpectV3(t.ToolRay()->o, V3());
    fwtest::ExpectV3(t.ToolRay()->d, V3(1, 0, 0));
    EXPECT_EQ(c.GetTag(CsCloned::kEnabled)->Int(), 0);
    EXPECT_EQ(c.GetTag(CsCloned::kCount)->Int(), 1);
    EXPECT_EQ(t.AreaM()->GetTag(CsArea::kEnabled)->Int(), 0);
    EXPECT_TRUE(t.GetTagT(PlainTool::kPhase)->IsDirty());
}

// World to work-UCS coordinates and back on oblique systems: the round trip
// gives the input, the UCS point lies at o + x I + y J + z K.
TEST_F(CsTagsFixture, PanelConversionsOnObliqueSystems) {
    PlainTool t;
    // The fixed seed repeats the same engine sequence on every run, though the doubles drawn from
    // it may differ between standard libraries.
    std::mt19937 rng(50);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    const double scales[] = {1e-6, 1.0, 1e6};
    for (int k = 0; k < 60; ++k) {
        const double s = scales[k % 3];
        V3 i(u(rng), u(rng), u(rng)), h(u(rng), u(rng), u(rng));
        // Short or nearly parallel vectors are skipped, because normalizing them or their cross
        // product would magnify rounding errors and blur the axes.
        if (i.Length() < 0.1 || i.Cross(h).Length() < 0.1)
            continue;
        CSys<double> cs;
        cs.SetIK(i.Normalized(), i.Cross(h).Normalized());
        // The origin is scaled like the points, so the tolerance of 1e-9 * s stays relative to the
        // size of the numbers: 1e-15 at scale 1e-6 and 1e-3 at scale 1e6.
        cs.O = V3(u(rng), u(rng), u(rng)) * s;
        t.WorkUcsM()->RCSysM() = cs;
        const double p[3] = {u(rng) * s, u(rng) * s, u(rng) * s};
        const double* l = t.ConvHndPosLWtoUCS(p);
        ASSERT_NE(l, nullptr);
        // Rebuilding the point from the axes by hand catches an error shared by both conversions,
        // which would cancel out in a round trip.
        const V3 back = cs.O + cs.I * l[0] + cs.J * l[1] + cs.K * l[2];
        fwtest::ExpectV3(back, V3(p[0], p[1], p[2]), 1e-9 * s);
        // The result points into a buffer of the tool, so it is copied before the next conversion
        // is asked for.
        const double local[3] = {l[0], l[1], l[2]};
        const double* w = t.ConvHndPosUCStoLW(local);
        ASSERT_NE(w, nullptr);
        fwtest::ExpectV3(V3(w[0], w[1], w[2]), V3(p[0], p[1], p[2]), 1e-9 * s);
    }
}

TEST_F(CsTagsFixture, PanelConversionsShareOneBufferAndRefuseBadPoints) {
    PlainTool t;
    t.WorkUcsM()->RCSysM() = fwtest::kWorld;
    EXPECT_EQ(t.ConvHndPosLWtoUCS(nullptr), nullptr);
    EXPECT_EQ(t.ConvHndPosUCStoLW(nullptr), nullptr);
    const double a[3] = {1, 2, 3}, b[3] = {4, 5, 6};
    const double* ra = t.ConvHndPosLWtoUCS(a);
    const double* rb = t.ConvHndPosLWtoUCS(b);
    // The second call overwrites what the first handed out: ra now reads 4, 5, 6 as well. A caller
    // that needs both results must copy the first one.
    EXPECT_EQ(ra, rb);
    EXPECT_EQ(rb[0], 4.0);
    EXPECT_NE(t.ConvHndPosUCStoLW(a), rb);  // each direction has its own
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Each row spoils a different coordinate, so a check that looks at x alone would fail here.
    const double bad[][3] = {{nan, 0, 0}, {0, inf, 0}, {0, 0, -inf}};
    for (const auto& p : bad) {
        EXPECT_EQ(t.ConvHndPosLWtoUCS(p), nullptr);
        EXPECT_EQ(t.ConvHndPosUCStoLW(p), nullptr);
    }
}

// Values that are not finite leave the tool's ray and system as they were.
TEST_F(CsTagsFixture, NonFiniteValuesChangeNothing) {
    PlainTool t;
    t.WorkUcsM()->RCSysM() = fwtest::kWorld;
    t.WorkUcsM()->SetPAxis(6);
    // The direction is the normalized step from the first point to the second: (1, 5, 0) - (1, 2,
    // 0) = (0, 3, 0), which gives (0, 1, 0).
    t.ToolCSysOriginIPntModif(V3(1, 2, 0), V3(1, 5, 0));
    // Held by value, since a reference would follow the tool's ray and compare it with itself.
    const BRay3<double> before = *t.ToolRay();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (const V3& bad : {V3(nan, 0, 0), V3(0, inf, 0), V3(0, 0, -inf)}) {
        t.ToolCSysOriginModif(bad);
        t.ToolCSysOriginIPntModif(bad, V3(1, 1, 1));
        // The origin is valid here and only the second point is bad; the call must be refused as a
        // whole, or the ray's origin would jump to zero.
        t.ToolCSysOriginIPntModif(V3(), bad);
        t.ToolCSysINormModif(bad);
        // Only x and y are passed on, so the third vector arrives as the finite offset (0, 0),
        // which must leave the ray in place too.
        t.WorkUcsOriginModif(Vec2<double>(bad.x, bad.y));
        fwtest::ExpectV3(t.ToolRay()->o, before.o);
        fwtest::ExpectV3(t.ToolRay()->d, before.d);
    }
    fwtest::ExpectV3(before.o, V3(1, 2, 0));
    fwtest::ExpectV3(before.d, V3(0, 1, 0));
    CSys<double> cs;
    ASSERT_TRUE(t.CalcToolRCSys(cs));
    fwtest::ExpectV3(cs.O, V3(1, 2, 0));
}

// A first click with the clone key asks an enabled "Clone" for copies; a
// plain click or a disabled cell leaves it.
TEST_F(CsTagsFixture, CloneKeyAtTheFirstClick) {
    view.View(e_PAxis_Top);
    // The last row sets a key bit other than the clone key: with the cell enabled and keys 2
    // nothing is cloned, so the tool has to test that one bit and not just for a nonzero value.
    struct Case {
        int enabled;
        uint32_t keys;
        int cloned;
    } cases[] = {{1, 1, 1}, {1, 0, 0}, {0, 1, 0}, {1, 2, 0}};
    for (const Case& c : cases) {
        // A new tool for every row, because only the first click of a tool is under test.
        PlainTool t;
        *t.CloneM()->GetTagM(CsCloned::kEnabled)->IntM() = c.enabled;
        EXPECT_EQ(t.MouseDown(view.At(V3(1, 0, 2), c.keys), view.scene), 6);
        EXPECT_EQ(t.CloneM()->GetTag(CsCloned::kCloned)->Int(), c.cloned) << c.enabled << " " << c.keys;
    }
}

TEST_F(CsTagsFixture, DepthHandleBecomesCurrent) {
    PlainTool t;
    t.SetDepthHndActive();  // no handle yet: nothing
    EXPECT_EQ(t.CurHnd(), nullptr);
    t.WorkUcsM()->RCSysM() = fwtest::kWorld;
    t.WorkUcsM()->SetPAxis(6);
    t.AllocDepthHnd();
    t.SetDepthHndActive();
    // Compared by address: the current handle is the tool's depth handle itself, not a copy.
    EXPECT_EQ(t.CurHnd(), t.DepthHndM());
}

}  // namespace CsToolTagsTest
