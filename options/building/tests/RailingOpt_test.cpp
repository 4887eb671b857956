/*
 * Checks the railing options against one table of expected tags, which serves both the plain set
 * and its popup variant. The table fixes tag order, cell types and defaults, and the shared helper
 * compares it with each class under two host scales. Separate checks cover the popup's base class
 * and its preset name.
 */
#include "options/building/RailingOpt.h"

#include "options/tests/OptTestUtil.h"

namespace RailingOptTest {

namespace {

constexpr uint64_t kInt = IntCell::kCellKey;
constexpr uint64_t kDist = DistCell::kCellKey;
constexpr uint64_t kProf = ec_RailProfile::kCellKey;
constexpr uint64_t kMat = BMaterial::kCellKey;

const std::vector<OptExpect>& RailingRows() {
    // Built once and handed out by reference, as the same rows are compared four times: two
    // classes at two scales. A tag added to or moved in the railing set needs the same change
    // here.
    static const std::vector<OptExpect> rows = {
        {"CustMat", kInt, 0},
        {"RailMat", kMat, 0, false, true},
        {"FillMat", kMat, 0, false, true},
        {"SidesPerSeg", kInt, 2},
        {"High", kDist, 0.9},
        {"Low", kDist, 0.0},
        {"Offset", kDist, 0.0},
        {"RailProfile", kProf, 3},
        {"RailSize", kDist, 0.04},
        {"RailExtend", kDist, 0.1},
        {"SubRailProfile", kProf, 0},
        {"SubRailSize", kDist, 0.03},
        {"SubRailExtend", kDist, 0.0},
        {"SubRailHighDrift", kDist, 0.0},
        {"SubRailLowDrift", kDist, 0.3},
        {"SubRailCount", kInt, 1},
        {"Post", kProf, 0},
        {"PostLShape", kInt, 0},
        {"PostStep", kInt, 0},
        {"PostSize", kDist, 0.05},
        {"PostPlace", ec_RailPostPlace::kCellKey, 0},
        {"SubPost", kProf, 0},
        {"SubPostLShape", kInt, 0},
        {"SubPostStep", kInt, 0},
        {"SubPostSize", kDist, 0.03},
        {"SubPostPlace", ec_RailSubPostPlace::kCellKey, 0},
        {"SubPostHighDrift", kDist, 0.0},
        {"SubPostLowDrift", kDist, 0.0},
        {"SubPostStartEndDrift", kDist, 0.0},
        {"SubPostDivide", ec_RailSubPostDiv::kCellKey, 1},
        {"SubPostDistance", kDist, 0.1},
        {"SubPostCount", kInt, 3},
        {"Fill", kInt, 0},
        {"FillThickness", kDist, 0.01},
        {"FillH", ec_RailFillingH::kCellKey, 2},
        {"FillV", ec_RailFillingV::kCellKey, 0},
        {"FillHighDrift", kDist, -0.02},
        {"FillLowDrift", kDist, 0.02},
        {"FillStartEndDrift", kDist, 0.02},
    };
    return rows;
}

using RailingOptTest = OptTest;

TEST_F(RailingOptTest, BothClassesHaveTheTagsDefaultsAndStoredForm) {
    // At scale 1.0 a distance that skipped the unit conversion would look right; 3.0 brings it to
    // light.
    for (double scale : {1.0, 3.0}) {
        UseScale(scale);
        CheckOptCase({RailingOpt::kCellKey, RailingRows()});
        // The same rows again: the popup class may add no tags and change no defaults of its own.
        CheckOptCase({PopupRailingObjOpt::kCellKey, RailingRows()});
    }
    const s_CellDesc* d = Cell::FindDesc(PopupRailingObjOpt::kCellKey);
    // Stops the test here, since the next line reads through the descriptor.
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->base_key, RailingOpt::kCellKey);
    EXPECT_TRUE(PopupRailingObjOpt().IsPopupCell());
}

TEST_F(RailingOptTest, PresetNameIsRailing) {
    RailingOpt r;
    DynamicString<char> name;
    EXPECT_TRUE(r.PopupIniName(name));
    EXPECT_STREQ(name.GetString(), "Railing");
}

}  // namespace

}  // namespace RailingOptTest
