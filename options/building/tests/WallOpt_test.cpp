/*
 * Checks the option sets for walls and floors together with the small length and value types they
 * use. WallCases feeds the shared helpers with the expected tags of each set. The other tests deal
 * with what a plain table cannot show: the wall's width, which has a default different from that
 * of its own class, and the mark that keeps a tag's changes from spreading to linked tags.
 */
#include "options/building/WallOpt.h"

#include "options/tests/OptTestUtil.h"

namespace WallOptTest {

namespace {

constexpr uint64_t kInt = IntCell::kCellKey;
constexpr uint64_t kDbl = DblCell::kCellKey;
constexpr uint64_t kDist = DistCell::kCellKey;

// WallObjOpt has to stay first, since the width test takes its rows by index 0. The width's row
// shows 0 because its real default sits one level down and is checked by WidthDist.
const std::vector<OptCase>& WallCases() {
    static const std::vector<OptCase> cases = {
        {WallObjOpt::kCellKey,
         {{"CustSurf", kInt, 0},
          {"RightSurf", StringCell::kCellKey, 0, false, true},
          {"LeftSurf", StringCell::kCellKey, 0, false, true},
          {"WallMat", BMaterial::kCellKey, 0, false, true},
          {"Side", ec_LRC::kCellKey, 2, true},
          {"Width", PopupDistSize1D::kCellKey, 0, true},
          {"HeightType", ec_2D3D::kCellKey, 1, true},
          {"Height", kDist, 2.5, true},
          {"ShowId", kInt, 0},
          {"ShowDist", kInt, 0},
          {"ShowAng", kInt, 0}}},
        {WallsOpt::kCellKey,
         {{"ParentFloor", ec_WallParentType::kCellKey, 1},
          {"Axis", kInt, 1},
          {"Type", ec_WallsType::kCellKey, 2},
          {"OutVal", kDbl, 0.2},
          {"InVal", kDbl, 0.1},
          {"Height", kDbl, 2.6}}},
        {FloorObjOpt::kCellKey,
         {{"CustMat", kInt, 0},
          {"FloorMat", BMaterial::kCellKey, 0, false, true},
          {"Mode", ec_FloorMode::kCellKey, 1},
          {"Reduce", kInt, 1},
          {"Offset", kDist, 0.0},
          {"Count", kInt, 1},
          {"Mode2D3D", kInt, 1},
          {"Thickness", kDist, 0.2},
          {"ShowDim", kInt, 1}}},
        {FloorNurbsOpt::kCellKey,
         {{"ParentFloor", ec_WallParentType::kCellKey, 1},
          {"Axis", kInt, 1},
          {"Level", ec_FloorType::kCellKey, 1},
          {"OutIn", ec_FloorLoops::kCellKey, 0},
          {"Offset", kDbl, 0.0},
          {"Depth", kDbl, 0.2}}},
        {DistSize1D::kCellKey, {{"Dist", kDist, 0.0}}},
        {PopupDistSize1D::kCellKey, {{"Dist", kDist, 0.0}}},
        {ValType::kCellKey,
         {{"Type", ec_ValType::kCellKey, -1, false, true},
          {"Adjust", ec_ValAdjust::kCellKey, -1, false, true},
          {"Range", ec_ValRange::kCellKey, 0}}},
    };
    return cases;
}

class WallOptTest : public OptTest {
protected:
    // Goes two levels down, from the width tag to the nested length set and from there to its Dist
    // cell.
    static double WidthDist(WallObjOpt& w) {
        return w.At<PopupDistSize1D>(WallObjOpt::kWidth)->At<DistCell>(DistSize1D::kDist)->m_val;
    }
};

TEST_F(WallOptTest, EverySetHasItsTagsAndStoredForm) {
    for (const OptCase& c : WallCases())
        CheckOptCase(c);
}

TEST_F(WallOptTest, WallWidthIsCreatedAndResetAtItsOwnLength) {
    // Set before the wall is made, because the default is divided by the scale when it is written:
    // 0.2 / 2.0 = 0.1.
    UseScale(2.0);
    WallObjOpt w;
    EXPECT_DOUBLE_EQ(WidthDist(w), 0.1) << "0.2 m over the host scale";
    Scramble(w);
    // A known length other than the default, so the 0.1 read after DefaultTags must have been
    // written by the reset.
    w.At<PopupDistSize1D>(WallObjOpt::kWidth)->At<DistCell>(DistSize1D::kDist)->Ini(0.35);
    // Cleans the tags first, so that a dirty width below is the work of DefaultTags alone.
    w.Refresh();
    w.DefaultTags();
    EXPECT_DOUBLE_EQ(WidthDist(w), 0.1);
    ExpectTags(w, WallCases()[0].rows, true);
    ExpectKeptScrambled(w, WallCases()[0].rows);
    EXPECT_TRUE(w.GetTagT(WallObjOpt::kWidth)->IsDirty());

    // The nested class on its own keeps its own default.
    PopupDistSize1D d;
    // The 0.2 m belongs to the wall and not to the class: a PopupDistSize1D made alone starts at
    // 0.
    EXPECT_DOUBLE_EQ(d.At<DistCell>(DistSize1D::kDist)->m_val, 0.0);

    Scramble(w);
    WallObjOpt back;
    ASSERT_TRUE(ImportBytes(back, OptBytes(w)));
    EXPECT_TRUE(back.IsEqual(w));
}

// A change of a marked tag is not passed on to linked tags; one of an
// unmarked tag is.
TEST_F(WallOptTest, MarkedTagsKeepTheirChangesToThemselves) {
    WallObjOpt w;
    HCell other;
    // Two listeners in a separate cell, one for a marked tag and one for an unmarked tag, so both
    // outcomes are seen under the same conditions.
    Tag* linkedH = other.AddTag("H", new IntCell);
    Tag* linkedS = other.AddTag("S", new IntCell);
    w.GetTagTM(WallObjOpt::kHeight)
        ->SynDeferM()
        .AddAndShrinkUnique(SSlave<Cell>(static_cast<const Cell&>(*linkedH)));
    w.GetTagTM(WallObjOpt::kShowId)
        ->SynDeferM()
        .AddAndShrinkUnique(SSlave<Cell>(static_cast<const Cell&>(*linkedS)));
    // Both cells are cleaned after the links are made. Otherwise the listeners could be dirty from
    // being added and not from the calls below.
    other.Refresh();
    w.Refresh();
    w.GetTagTM(WallObjOpt::kHeight)->GetDirt();
    w.GetTagTM(WallObjOpt::kShowId)->GetDirt();
    EXPECT_FALSE(linkedH->IsDirty());
    EXPECT_TRUE(linkedS->IsDirty());
    // The length lies inside the width's own set, so the mark has to reach past the wall's direct
    // tags.
    EXPECT_TRUE(w.At<PopupDistSize1D>(WallObjOpt::kWidth)->GetTagT(0)->IsOptFlag())
        << "the mark covers nested tags";
}

TEST_F(WallOptTest, DataVersions) {
    EXPECT_EQ(WallsOpt().DataVer(), 2023.0);
    EXPECT_EQ(FloorNurbsOpt().DataVer(), 2023.0);
    EXPECT_EQ(WallObjOpt().DataVer(), 0.0);
    EXPECT_EQ(FloorObjOpt().DataVer(), 0.0);
}

TEST_F(WallOptTest, OneLengthNamesItsPreset) {
    DistSize1D d;
    d.At<DistCell>(DistSize1D::kDist)->Ini(0.2);
    DynamicString<char> name;
    EXPECT_TRUE(d.PopupIniName(name));
    // The preset is named after the length itself: 0.2 m written in millimetres with two decimals.
    EXPECT_STREQ(name.GetString(), "200.00[mm]");
}

}  // namespace

}  // namespace WallOptTest
