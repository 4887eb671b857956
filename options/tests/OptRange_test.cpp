// The one range check of the values the architecture builds take: rows with
// and without ranges, distances in host units, nested value rows, the items
// of enumerations, imports that take only values in range, the legacy
// record's fields and UV blocks, and the messages.

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>

#include "data_structures/cell/CellFormat.h"
#include "foundation/MemBlock.h"
#include "options/OptLeg.h"
#include "options/OptSet.h"
#include "options/PresetOpt.h"
#include "options/building/RailingOpt.h"
#include "options/building/RoofOpt.h"
#include "options/building/StairOpt.h"
#include "options/building/StepOpt.h"
#include "options/building/WallOpt.h"
#include "options/building/WindowOpt.h"
#include "options/tests/OptTestUtil.h"

namespace OptRangeTest {

namespace {

// NaN compares false with every number, so a check written only as "below the low or above the
// high limit" would let it through. Infinity is caught by such limits, but needs a test of its own
// where a row has none.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Copies the text into a std::string, since the DynamicString that holds it ends with this
// function.
std::string Text(const OptRangeFault& f) {
    DynamicString<char> s;
    f.Message(s);
    return s.GetString();
}

}  // namespace

// Adds nothing of its own. TEST_F needs a class with the suite's name, and deriving it puts
// OptTest's set-up around each test.
class OptRangeTest : public OptTest {};

TEST_F(OptRangeTest, RowsTakeTheirRangeAndEveryFiniteNumberWithoutOne) {
    WindowOpt w;
    struct Case {
        int tag;
        double v;
        bool ok;
    };
    // Both limits count as inside: kSides takes 2 and kMaxSides, but not 1. kInFrame has no range
    // and so takes INT_MAX, yet not infinity.
    const Case cases[] = {
        {WindowOpt::kGlassThick, 0.0, true},
        {WindowOpt::kGlassThick, 0.004, true},
        {WindowOpt::kGlassThick, -5.0, false},
        {WindowOpt::kGlassThick, kNaN, false},
        {WindowOpt::kGlassThick, 1e300, false},
        {WindowOpt::kGlassThick, kOptMaxLength, true},
        {WindowOpt::kSides, 2, true},
        {WindowOpt::kSides, 1, false},
        {WindowOpt::kSides, WindowOpt::kMaxSides, true},
        {WindowOpt::kSides, INT_MAX, false},
        // No range: finite numbers only.
        {WindowOpt::kInFrame, INT_MAX, true},
        {WindowOpt::kInFrame, -kInf, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << WindowOpt::kTagNames[c.tag] << " " << c.v);
        // A new fault for each case, so a name left from an earlier refusal cannot satisfy the
        // checks below.
        OptRangeFault f;
        EXPECT_EQ(w.CheckValue(c.tag, c.v, &f), c.ok);
        EXPECT_EQ(f.IsSet(), !c.ok);
        if (!c.ok) {
            EXPECT_STREQ(f.name, WindowOpt::kTagNames[c.tag]);
            EXPECT_STREQ(f.set, "WindowOpt");
        }
    }
}

TEST_F(OptRangeTest, MessagesNameTheTagTheValueAndTheRange) {
    WindowOpt w;
    OptRangeFault f;
    ASSERT_FALSE(w.CheckValue(WindowOpt::kGlassThick, -5, &f));
    EXPECT_EQ(Text(f), "\"GlassThick\" -5 is out of range (0 to 100000).");
    // The fault is reused, so the second refusal must replace what the first one left. A value
    // that is not a number gets its own wording, without a range.
    ASSERT_FALSE(w.CheckValue(WindowOpt::kGlassThick, kNaN, &f));
    EXPECT_EQ(Text(f), "\"GlassThick\" is not a number.");
    DynamicString<char> why;
    OptRefusal(f, why);
    EXPECT_STREQ(why.GetString(), "\"GlassThick\" is not a number. Nothing is built.");
}

TEST_F(OptRangeTest, DistancesAreBoundInHostUnits) {
    UseScale(1000.0);
    WindowOpt w;
    // 1e5 m are 100 host units of a kilometre.
    EXPECT_TRUE(w.CheckValue(WindowOpt::kGlassThick, 100.0));
    // 100.5 units of 1000 m are 100500 m, above the limit of 100000 m.
    EXPECT_FALSE(w.CheckValue(WindowOpt::kGlassThick, 100.5));
    // Integer rows keep their bounds.
    FloorObjOpt f;
    // The scale must not touch a count: divided by 1000 as a distance is, the limit of 1000 would
    // drop to 1.
    EXPECT_TRUE(f.CheckValue(FloorObjOpt::kCount, 1000));
    EXPECT_FALSE(f.CheckValue(FloorObjOpt::kCount, 1001));
}

TEST_F(OptRangeTest, WholeSetsCheckNestedSetsAndEnumerationItems) {
    WindowObjOpt o;
    // An unspoilt set passes, so the refusals below come from the one value each case changes.
    EXPECT_TRUE(o.CheckRanges());
    PopupWindowOpt* w = o.At<PopupWindowOpt>(WindowObjOpt::kPreset);
    // The lambdas below dereference the nested sets unchecked, so their presence is asserted
    // first.
    ASSERT_NE(w, nullptr);
    WindowShapeOpt* shape = w->At<WindowShapeOpt>(WindowOpt::kWindowShape);
    ASSERT_NE(shape, nullptr);
    struct Case {
        const char* name;
        void (*spoil)(WindowObjOpt&);
        const char* tag;
    };
    // Each case writes one bad value straight into a cell, in the set itself or one or two sets
    // deeper. The fault has to name the tag of that value, "HCount" for instance, and not the
    // preset row that leads to it.
    const Case cases[] = {
        {"nested preset",
         [](WindowObjOpt& s) {
             s.At<PopupWindowOpt>(WindowObjOpt::kPreset)->At<DblCell>(WindowOpt::kInFrameSize)->m_val = kNaN;
         },
         "InFrameSize"},
        {"twice nested",
         [](WindowObjOpt& s) {
             s.At<PopupWindowOpt>(WindowObjOpt::kPreset)
                 ->At<WindowShapeOpt>(WindowOpt::kWindowShape)
                 ->At<IntCell>(WindowShapeOpt::kHCount)
                 ->m_val = 0;
         },
         "HCount"},
        {"item past the count", [](WindowObjOpt& s) { s.At<EnumICell>(WindowObjOpt::kDrillMode)->m_val = 3; },
         "DrillMode"},
        {"item below 0",
         [](WindowObjOpt& s) {
             s.At<PopupWindowOpt>(WindowObjOpt::kPreset)->At<EnumICell>(WindowOpt::kGeomType)->m_val = -1;
         },
         "GeomType"},
        {"own number", [](WindowObjOpt& s) { s.At<DblCell>(WindowObjOpt::kOffset)->m_val = kInf; }, "Offset"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WindowObjOpt s;
        c.spoil(s);
        OptRangeFault f;
        EXPECT_FALSE(s.CheckRanges(&f));
        EXPECT_STREQ(f.name, c.tag);
    }
}

TEST_F(OptRangeTest, ANestedValueRowBoundsItsTagWhereverItIsWritten) {
    WallObjOpt wall;
    // The width row holds a set of its own, and the row's range applies to the length inside it.
    // The fault therefore names the row and the outer set, "Width" in WallObjOpt, though the tag
    // checked belongs to the inner set.
    DistSize1D* width = wall.At<DistSize1D>(WallObjOpt::kWidth);
    ASSERT_NE(width, nullptr);
    const Tag* dist = width->GetTagT(DistSize1D::kDist);
    EXPECT_TRUE(OptTagCheck(*dist, 0.35));
    OptRangeFault f;
    EXPECT_FALSE(OptTagCheck(*dist, 2e5, &f));
    EXPECT_STREQ(f.name, "Width");
    EXPECT_STREQ(f.set, "WallObjOpt");
    width->At<DblCell>(DistSize1D::kDist)->m_val = -3e5;
    EXPECT_FALSE(wall.CheckRanges(&f));
    EXPECT_STREQ(f.name, "Width");
    // The same set class alone has no range on its length.
    DistSize1D alone;
    // The length refused through the wall passes here, so the range comes from the wall's row and
    // not from DistSize1D.
    EXPECT_TRUE(OptTagCheck(*alone.GetTagT(DistSize1D::kDist), 2e5));
    // Tags of other cells take every finite number.
    HCell plain;
    Tag* t = plain.AddTag("X", new DblCell);
    EXPECT_TRUE(OptTagCheck(*t, 1e300));
    EXPECT_FALSE(OptTagCheck(*t, kNaN));
}

TEST_F(OptRangeTest, ACheckedImportTakesOnlyValuesInRange) {
    StepsOpt good;
    good.At<DblCell>(StepsOpt::kStepHeight)->m_val = 0.2;
    StepsOpt bad;
    bad.At<IntCell>(StepsOpt::kBeamCount)->m_val = -5;
    for (const StepsOpt* src : {&good, &bad}) {
        MemBlock block;
        MemBlockW w(block);
        // Export succeeds for the bad count as well; the range is checked on the way in.
        ASSERT_TRUE(src->Export(w));
        StepsOpt dst;
        // Gives the target a value of its own, which before then copies, so a refused import can
        // be shown to leave the target as it was and not half filled.
        dst.At<DblCell>(StepsOpt::kStepDepth)->m_val = 0.25;
        StepsOpt before;
        before.CopyData(dst);
        MemBlockR r(block);
        OptRangeFault f;
        const bool ok = dst.ImportChecked(r, kCellDataVersion, &f);
        EXPECT_EQ(ok, src == &good);
        if (ok) {
            EXPECT_TRUE(dst.IsEqual(good));
        } else {
            EXPECT_TRUE(dst.IsEqual(before));
            EXPECT_STREQ(f.name, "BeamCount");
        }
    }
    // A plain import still takes whatever reads.
    MemBlock block;
    MemBlockW w(block);
    ASSERT_TRUE(bad.Export(w));
    StepsOpt dst;
    MemBlockR r(block);
    EXPECT_TRUE(dst.Import(r, kCellDataVersion));
    EXPECT_EQ(dst.At<IntCell>(StepsOpt::kBeamCount)->m_val, -5);
}

TEST_F(OptRangeTest, LegacyFieldsAndUvBlocks) {
    OptLeg leg;
    leg.DefaultOptions();
    for (int i = 0; i < kLegRangeCount; ++i)
        EXPECT_TRUE(CheckLegField(leg, kLegRanges[i].at, nullptr)) << kLegRanges[i].name;
    OptRangeFault f;
    // The bad values stay in the record as the test goes on. Each check looks only at the field it
    // is given, which is why kSeed still passes further down.
    leg.SetDouble(OptLeg::kFenceDepth, -1.0);
    EXPECT_FALSE(CheckLegField(leg, OptLeg::kFenceDepth, &f));
    EXPECT_STREQ(f.name, "Fence Depth");
    leg.SetInt(OptLeg::kSidesPerSeg, 1000);
    EXPECT_FALSE(CheckLegField(leg, OptLeg::kSidesPerSeg, &f));
    leg.SetDouble(OptLeg::kWinOffset + 16, kNaN);
    EXPECT_FALSE(CheckLegField(leg, OptLeg::kWinOffset + 16, &f));
    // A field without a row passes.
    EXPECT_TRUE(CheckLegField(leg, OptLeg::kSeed, &f));

    // A view into the record, so what is written here is what CheckLegUvBlock() reads.
    st_UV_OPTIONS& uv = leg.UvBlock(OptLeg::kStairUV);
    uv.SizeU = kNaN;
    uv.Active = 0;
    EXPECT_TRUE(CheckLegUvBlock(leg, OptLeg::kStairUV, &f)) << "an inactive map reads no size";
    uv.Active = 1;
    EXPECT_FALSE(CheckLegUvBlock(leg, OptLeg::kStairUV, &f));
    EXPECT_STREQ(f.name, "U Size");
    // U goes back to a valid size first, so that the next refusal can only come from V.
    uv.SizeU = 1.0;
    uv.SizeV = -2.0;
    EXPECT_FALSE(CheckLegUvBlock(leg, OptLeg::kStairUV, &f));
    EXPECT_STREQ(f.name, "V Size");
}

// Every ranged row's default lies in its range, so a fresh set always builds.
TEST_F(OptRangeTest, EveryDefaultIsInRange) {
    // The test owns these sets and deletes them through OptSet pointers, which requires a virtual
    // destructor in OptSet.
    const OptSet* sets[] = {new WallObjOpt,       new WallsOpt,          new FloorObjOpt,
                            new WindowOpt,        new WindowObjOpt,      new WinDoorObjOpt,
                            new StepsOpt,         new StairsOpt,         new FenceObjOpt,
                            new RailingOpt,       new StairsNurbsOpt,    new RoofOpt,
                            new LineRoofObjOpt,   new NGonRoofObjOpt,    new AutoRoofObjOpt,
                            new ExtendRoofObjOpt, new ShinglesPresetCell};
    for (const OptSet* s : sets) {
        OptRangeFault f;
        // EXPECT rather than ASSERT, so one set out of range does not end the loop, and the rest
        // are still checked and deleted.
        EXPECT_TRUE(s->CheckRanges(&f)) << s->CellName() << " " << (f.name ? f.name : "");
        delete s;
    }
}

}  // namespace OptRangeTest
