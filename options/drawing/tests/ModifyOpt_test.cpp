/*
 * Checks ModifyOpt in one pass, handing a table of its ten tags, with cell types and defaults, to
 * the shared CheckOptCase.
 */
#include "options/drawing/ModifyOpt.h"

#include "options/tests/OptTestUtil.h"

namespace ModifyOptTest {

namespace {

constexpr uint64_t kInt = IntCell::kCellKey;

using ModifyOptTest = OptTest;

TEST_F(ModifyOptTest, HasItsTagsDefaultsAndStoredForm) {
    // For an enum tag the number is the stored item value: DragRefine starts at 1, DragMode at 0.
    const std::vector<OptExpect> rows = {
        {"DragMode", ec_SelMode::kCellKey, 0},
        {"DragRefine", ec_DragRefine::kCellKey, 1},
        {"DragCtrl", ec_DragCtrl::kCellKey, 0},
        {"DragShowDim", kInt, 0},
        {"DragTouch", kInt, 1},
        {"MoveShowDist", kInt, 1},
        {"RotShowAng", kInt, 1},
        {"ScaleType", ec_ScaleType::kCellKey, 0},
        {"ScaleShowDist", kInt, 1},
        {"MirrorClone", kInt, 1},
    };
    CheckOptCase({ModifyOpt::kCellKey, rows});
}

}  // namespace

}  // namespace ModifyOptTest
