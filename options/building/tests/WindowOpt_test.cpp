/*
 * Checks the option sets for windows, window objects and NURBS windows against tables of expected
 * tags, then exercises their resets, byte round trips, quarter turns and geometry queries.
 * WindowRows feeds WindowCases, and the first test walks that table while the reset test reuses
 * one of its entries by position. Each test builds its own sets, so no option values pass from one
 * test to the next. Inside a test the order of steps matters, because later expectations build on
 * values written earlier.
 */
#include "options/building/WindowOpt.h"

#include "architecture/walls/WindowsNurbsOpt.h"

#include "options/tests/OptTestUtil.h"

namespace WindowOptTest {

namespace {

// Keys that recur in the rows below get short names. A row gives the tag name, the key of its cell
// and the expected number; rows for nested sets, materials and strings pass 0 there, followed by
// two flags.
constexpr uint64_t kInt = IntCell::kCellKey;
constexpr uint64_t kDbl = DblCell::kCellKey;
constexpr uint64_t kDist = DistCell::kCellKey;
constexpr uint64_t kBool = BoolCell::kCellKey;
constexpr uint64_t kProfile = ec_FrameProfile::kCellKey;
constexpr uint64_t kOffMode = ec_FrameOffsetMode::kCellKey;

// The window set and its popup variant share this one table, so a default changed in only one of
// them makes the other's case fail. Lengths sit in distance cells, switches in integer cells.
const std::vector<OptExpect>& WindowRows() {
    static const std::vector<OptExpect> rows = {
        {"GeomType", ec_WinGeom::kCellKey, 2},
        {"Sides", kInt, 8},
        {"Materials", kInt, 0},
        {"FrameMat", BMaterial::kCellKey, 0, false, true},
        {"GlassMat", BMaterial::kCellKey, 0, false, true},
        {"WindowShape", WindowShapeOpt::kCellKey, 0, false, true},
        {"InFrame", kInt, 1},
        {"InFrameSize", kDist, 0.08},
        {"InFrameDepth", kDist, 0.08},
        {"OutFrame", kInt, 0},
        {"OutFrameLeft", kInt, 1},
        {"OutFrameRight", kInt, 1},
        {"OutFrameDown", kInt, 1},
        {"OutFrameUp", kInt, 1},
        {"OutFrameSize", kDist, 0.1},
        {"OutFrameDepth", kDist, 0.02},
        {"OutFrameDepthFrom", ec_WinAlign::kCellKey, 1},
        {"Sill", kInt, 0},
        {"SillWall", kInt, 0},
        {"SillHeight", kDist, 0.02},
        {"SillDepth", kDist, 0.05},
        {"SillExtend", kDist, 0.0},
        {"SillDepthFrom", ec_WinAlign::kCellKey, 1},
        {"Glass", kInt, 1},
        {"GlassThick", kDist, 0.004},
    };
    return rows;
}

// Positions in this table matter: other code here takes entry 4, counted from 0, as the
// WinDoorObjOpt case. A new case therefore belongs after that entry, or the index has to move with
// it. Angles are in radians, so the "TopSlope" value 0.7853981633974483 is 45 degrees.
const std::vector<OptCase>& WindowCases() {
    static const std::vector<OptCase> cases = {
        {WindowOpt::kCellKey, WindowRows()},
        {PopupWindowOpt::kCellKey, WindowRows()},
        {WindowShapeOpt::kCellKey,
         {{"HCount", kInt, 1},
          {"VCount", kInt, 1},
          {"TopType", ec_WindowTopType::kCellKey, 0},
          {"TopSlope", AngleCell::kCellKey, 0.7853981633974483}}},
        {WindowObjOpt::kCellKey,
         {{"Name", StringCell::kCellKey, 0, false, true},
          {"DrillMode", ec_DrillMode::kCellKey, 1},
          {"DrillDepth", kDist, 0.0},
          {"Offset", kDbl, 0.0},
          {"Size", PopupRectToolSize::kCellKey, 0, false, true},
          {"ShowDim", kInt, 0},
          {"Preset", PopupWindowOpt::kCellKey, 0, false, true}}},
        {WinDoorObjOpt::kCellKey,
         {{"DrillMode", ec_DrillMode::kCellKey, 1},
          {"DrillDepth", kDist, 0.0},
          {"Size", PopupRectToolSize::kCellKey, 0, false, true},
          {"ShowDim", kInt, 0},
          {"Enabled0", kBool, 1},
          {"View0", WinDoorView::kCellKey, 0, false, true},
          {"Offset0", kDist, 0.0},
          {"Rot0", kInt, 0},
          {"Enabled1", kBool, 0},
          {"View1", WinDoorView::kCellKey, 0, false, true},
          {"Offset1", kDist, 0.0},
          {"Rot1", kInt, 0},
          {"Enabled2", kBool, 0},
          {"View2", WinDoorView::kCellKey, 0, false, true},
          {"Offset2", kDist, 0.0},
          {"Rot2", kInt, 0}}},
        {WindowsNurbsOpt::kCellKey,
         {{"FramesMode", e_WinFramesMode::kCellKey, 0},
          {"GenFrames", FrameLinesOpt::kCellKey, 0, false, true},
          {"ParamWin", ParamWinOpt::kCellKey, 0, false, true}}},
        {FrameLinesOpt::kCellKey,
         {{"Width", kDbl, 1.0},
          {"WidthMin", kDbl, 0.3},
          {"WallGap", kDbl, 0.5},
          {"WinGap", kDbl, 0.2},
          {"Bottom", kDbl, 0.2},
          {"Height", kDbl, 1.8}}},
        {ParamWinOpt::kCellKey,
         {{"Materials", kInt, 0},
          {"FrameLoftDiv", kInt, 4},
          {"OutFrame", kInt, 0},
          {"OutFrameMode", kProfile, 0},
          {"OutFrameSizeOut", kDbl, 0.1},
          {"OutFrameSizeIn", kDbl, 0.0},
          {"OutFrameExtrude", kDbl, 0.02},
          {"InFrame", kInt, 1},
          {"InFrameMode", kProfile, 0},
          {"InFrameOffsetMode", kOffMode, 2},
          {"InFrameOffset", kDbl, 0.0},
          {"InFrameSizeMode", ec_InFrameSizeMode::kCellKey, 0},
          {"InFrameSize", kDbl, 0.05},
          {"InFrameDepth", kDbl, 0.05},
          {"GlassFrame", kInt, 0},
          {"GlassFrameMode", kProfile, 0},
          {"GlassFrameOffMode", kOffMode, 2},
          {"GlassFrameOffset", kDbl, 0.0},
          {"GlassFrameSize", kDbl, 0.02},
          {"GlassFrameDepth", kDbl, 0.02},
          {"Glass", kInt, 1},
          {"GlassMode", ec_GlassType::kCellKey, 0},
          {"GlassOffsetMode", kOffMode, 2},
          {"GlassOffset", kDbl, 0.0},
          {"GlassThick", kDbl, 0.004},
          {"Sill", kInt, 0},
          {"SillMode", kProfile, 0},
          {"SillHeightUp", kDbl, 0.02},
          {"SillHeightDown", kDbl, 0.0},
          {"SillExtrudeType", ec_SillExtrudeType::kCellKey, 1},
          {"SillExtrude", kDbl, 0.2},
          {"SillSideExtend", kDbl, 0.0}}},
        {PopupRectToolSize::kCellKey,
         {{"X", kDist, 1.0}, {"Y", kDist, 1.0}, {"SignX", kDbl, 1.0}, {"SignY", kDbl, 1.0}}},
        {PopupWindowSizeOpt::kCellKey,
         {{"X", kDist, 1.0}, {"Y", kDist, 1.0}, {"SignX", kDbl, 1.0}, {"SignY", kDbl, 1.0}}},
    };
    return cases;
}

using WindowOptTest = OptTest;

TEST_F(WindowOptTest, EverySetHasItsTagsAndStoredForm) {
    // WinDoorObjOpt is left out of the general check and gets only the tag check on a fresh object
    // below.
    for (const OptCase& c : WindowCases())
        if (c.key != WinDoorView::kCellKey && c.key != WinDoorObjOpt::kCellKey)
            CheckOptCase(c);
    // The views give their library choices their own kinds, so a fresh
    // library choice is not what a reset leaves there.
    WinDoorObjOpt w;
    // Entry 4 is the WinDoorObjOpt case; the entries before it are WindowOpt, PopupWindowOpt,
    // WindowShapeOpt and WindowObjOpt.
    ExpectTags(w, WindowCases()[4].rows);
    // The view's tags after the library view's four (its "Pointer" is a
    // forwarding tag, which ExpectTags does not take).
    WinDoorView v;
    // "OptI" occurs twice, at positions 0 and 4, so the names are compared by position and not
    // looked up. The array needs an entry for each of the kTagCount tags, since the loop indexes
    // it up to that count.
    const char* names[] = {"OptI", "SubType", "SubType2", "Pointer", "OptI", "WindowOpt", "DoorOpt"};
    // A wrong count ends the test here, before the loop asks for tags by index.
    ASSERT_EQ(v.TagCount(), WinDoorView::kTagCount);
    for (int i = 0; i < WinDoorView::kTagCount; ++i)
        EXPECT_TRUE(v.GetTag(i)->IsName(names[i])) << i;
    EXPECT_TRUE(v.GetTag(WinDoorView::kPointer)->IsExTag());
    // A fresh view starts with item 0 selected and a subtype of -1, not 0.
    EXPECT_EQ(v.At<IntCell>(WinDoorView::kWinDoor)->m_val, 0);
    EXPECT_EQ(v.At<IntCell>(WinDoorView::kSubType)->m_val, -1);
}

TEST_F(WindowOptTest, ViewsKeepTheirLibraryKindsThroughAReset) {
    WinDoorObjOpt w;
    for (int p = 0; p < 3; ++p) {
        // A placement takes four tags in a row (Enabled, View, Offset, Rot), so stepping by 4
        // lands on the next view: p = 2 is eight tags past View0 and gives View2. A tag added to
        // the placements changes this stride.
        WinDoorView* v = w.At<WinDoorView>(WinDoorObjOpt::kView0 + 4 * p);
        ASSERT_NE(v, nullptr);
        // Within each view the window choice holds library kind 3 and the door choice kind 4. The
        // same pair is expected again after the reset.
        EXPECT_EQ(v->At<LibOpt>(WinDoorView::kWindowOpt)->At<EnumICell>(LibOpt::kLType)->m_val, 3);
        EXPECT_EQ(v->At<LibOpt>(WinDoorView::kDoorOpt)->At<EnumICell>(LibOpt::kLType)->m_val, 4);
    }
    Scramble(w);
    // The file name is written after Scramble and before the reset, so the string compared at the
    // end is one that went through DefaultTags.
    w.At<WinDoorView>(WinDoorObjOpt::kView1)
        ->At<LibOpt>(WinDoorView::kDoorOpt)
        ->At<PathCell>(LibOpt::kFile)
        ->m_val.SetString("d.s3d");
    w.DefaultTags();
    ExpectTags(w, WindowCases()[4].rows, true);
    for (int p = 0; p < 3; ++p) {
        WinDoorView* v = w.At<WinDoorView>(WinDoorObjOpt::kView0 + 4 * p);
        EXPECT_EQ(v->At<IntCell>(WinDoorView::kWinDoor)->m_val, 0);
        EXPECT_EQ(v->At<LibOpt>(WinDoorView::kWindowOpt)->At<EnumICell>(LibOpt::kLType)->m_val, 3);
        EXPECT_EQ(v->At<LibOpt>(WinDoorView::kDoorOpt)->At<EnumICell>(LibOpt::kLType)->m_val, 4);
    }
    EXPECT_STREQ(w.At<WinDoorView>(WinDoorObjOpt::kView1)
                     ->At<LibOpt>(WinDoorView::kDoorOpt)
                     ->At<PathCell>(LibOpt::kFile)
                     ->m_val.GetString(),
                 "d.s3d")
        << "the chosen file is kept";
    // Scrambling again gives the round trip values other than those of a new set; with plain
    // defaults, "back" could compare equal even if the import had read nothing.
    Scramble(w);
    WinDoorObjOpt back;
    ASSERT_TRUE(ImportBytes(back, OptBytes(w)));
    EXPECT_TRUE(back.IsEqual(w));
}

TEST_F(WindowOptTest, QuarterTurnsWrapAndOnlyThreePlacementsTurn) {
    WinDoorObjOpt w;
    // Placement 1 goes 0, 1, 2, 3 and back to 0. The single turn of placement 2 below shows that
    // one call does step the value.
    for (int i = 0; i < 4; ++i)
        w.Rotate90(1);
    EXPECT_EQ(w.At<IntCell>(WinDoorObjOpt::kRot1)->m_val, 0);
    w.Rotate90(2);
    EXPECT_EQ(w.At<IntCell>(WinDoorObjOpt::kRot2)->m_val, 1);
    // Comparing the whole stored form catches a change to any stored tag, not just the three
    // rotations. The indices 3 and -1 lie just outside the valid range 0 to 2 on either side.
    const std::vector<unsigned char> before = OptBytes(w);
    w.Rotate90(3);
    w.Rotate90(-1);
    EXPECT_EQ(OptBytes(w), before);
}

// One set is used throughout, and each block starts from the switches the previous one left
// behind. Moving a block means setting its switches again.
TEST_F(WindowOptTest, WindowQueries) {
    WindowOpt w;
    // Both helpers use the cell pointer unchecked, so "set" is for integer tags and "dist" for
    // distance tags. Reading sizes back through "dist" keeps the expectations valid if a default
    // size changes.
    auto set = [&](int tag, int v) { w.At<IntCell>(tag)->m_val = v; };
    auto dist = [&](int tag) { return w.At<DistCell>(tag)->m_val; };

    double d[4];
    set(WindowOpt::kSill, 1);
    // The outer frame is still off by default, so the sill alone counts: its height, 0.02, appears
    // in entry 1 and the other three entries are 0.
    w.CalcDrifts(d);
    EXPECT_DOUBLE_EQ(d[0], 0.0);
    EXPECT_DOUBLE_EQ(d[1], dist(WindowOpt::kSillHeight));
    EXPECT_DOUBLE_EQ(d[2], 0.0);
    EXPECT_DOUBLE_EQ(d[3], 0.0);
    set(WindowOpt::kOutFrame, 1);
    set(WindowOpt::kOutFrameLeft, 0);
    set(WindowOpt::kOutFrameRight, 0);
    set(WindowOpt::kOutFrameUp, 0);
    // With only the lower side of the outer frame on, entry 1 is frame size plus sill height, 0.1
    // + 0.02 = 0.12.
    w.CalcDrifts(d);
    EXPECT_DOUBLE_EQ(d[1], dist(WindowOpt::kOutFrameSize) + dist(WindowOpt::kSillHeight));
    EXPECT_TRUE(w.IsOutFrame());
    set(WindowOpt::kOutFrameDown, 0);
    // The main outer frame switch is still 1 here; with all four sides off the answer is false all
    // the same.
    EXPECT_FALSE(w.IsOutFrame());

    // Segment kinds: bit 4 is ignored for the sides; 4 and 8 ask the top.
    struct Kind {
        int kind;
        bool left_on;
        bool expected;
    };
    // Kind 5 is 4 + 1 and so answers like kind 1, following the left side. Kind 0 is never framed,
    // and 9, which is 8 + 1, is false even with the left side and the top on.
    const Kind kinds[] = {{1, true, true}, {5, true, true}, {5, false, false}, {0, true, false},
                          {4, true, true}, {8, true, true}, {9, true, false}};
    set(WindowOpt::kOutFrameUp, 1);
    // The top was turned off for the drift check, so it has to be on again before kinds 4 and 8
    // can answer true.
    for (const Kind& k : kinds) {
        set(WindowOpt::kOutFrameLeft, k.left_on);
        EXPECT_EQ(w.IsOutSegFrame(k.kind), k.expected) << k.kind;
    }
    set(WindowOpt::kOutFrameLeft, 1);
    DynamicArray<int> in, out;
    // The comma makes the array grow by one first; only then does the last index exist to be
    // written.
    for (int k : {1, 0, 8})
        in.ReAlloc(in.Count() + 1), in[in.Count() - 1] = k;
    // A framed segment yields its own input index and an unframed one -1. Kinds 1, 0 and 8 give 0,
    // -1 and 2; the last is 2 and not 1, so skipped segments still count.
    w.CalcOutFrameSegI(out, in);
    ASSERT_EQ(out.Count(), 3);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], -1);
    EXPECT_EQ(out[2], 2);
    // An empty input must also clear the three entries left in "out" by the call above.
    w.CalcOutFrameSegI(out, DynamicArray<int>());
    EXPECT_EQ(out.Count(), 0);

    // Thickness: glass of 0 with nothing else on gives 0.
    set(WindowOpt::kInFrame, 0);
    set(WindowOpt::kOutFrame, 0);
    w.At<DistCell>(WindowOpt::kGlassThick)->m_val = 0.0;
    EXPECT_DOUBLE_EQ(w.CalcMaxThick(), 0.0);
    set(WindowOpt::kInFrame, 1);
    // The glass is still 0 thick, so the result is the inner frame's depth, 0.08.
    EXPECT_DOUBLE_EQ(w.CalcMaxThick(), dist(WindowOpt::kInFrameDepth));
    // "OutFrameDepthFrom" still has its default item 1, where the argument plays no part: passing
    // 5.0 gives -0.02.
    EXPECT_DOUBLE_EQ(w.CalcOutFrameDrift(5.0), -dist(WindowOpt::kOutFrameDepth)) << "aligned to the wall";
    // Item 0 does add the argument: 0.5 * 0.08 - 0.5 * 0.02 + 1.0 = 1.03.
    w.At<EnumICell>(WindowOpt::kOutFrameDepthFrom)->m_val = 0;
    EXPECT_DOUBLE_EQ(w.CalcOutFrameDrift(1.0),
                     0.5 * dist(WindowOpt::kInFrameDepth) - 0.5 * dist(WindowOpt::kOutFrameDepth) + 1.0);

    DynamicString<char> name;
    EXPECT_TRUE(PopupWindowOpt().PopupIniName(name));
    EXPECT_STREQ(name.GetString(), "Window1");
}

TEST_F(WindowOptTest, PaneRowsApplyForFlatTopsOrSeveralPanes) {
    WindowShapeOpt s;
    EXPECT_TRUE(s.IsVCount());
    // With a single column, any top other than item 0 turns the row count off; a second column
    // below turns it on again without changing the top.
    s.At<EnumICell>(WindowShapeOpt::kTopType)->m_val = 1;
    EXPECT_FALSE(s.IsVCount());
    s.At<IntCell>(WindowShapeOpt::kHCount)->m_val = 2;
    EXPECT_TRUE(s.IsVCount());
}

// The versions are whole numbers, which a double holds exactly, so plain equality is enough.
// WindowOpt is the contrast: it reports 0.
TEST_F(WindowOptTest, NurbsKindSetsReportTheirDataVersion) {
    EXPECT_EQ(WindowsNurbsOpt().DataVer(), 2023.0);
    EXPECT_EQ(FrameLinesOpt().DataVer(), 2023.0);
    EXPECT_EQ(ParamWinOpt().DataVer(), 2023.0);
    EXPECT_EQ(WindowOpt().DataVer(), 0.0);
}

}  // namespace

}  // namespace WindowOptTest
