/*
 * Hands CheckOptCase the tag layout expected of VaultOpt under its class key: the text tag "Path"
 * first, then four integer tags in the order listed.
 */
#include "options/drawing/VaultOpt.h"

#include "options/tests/OptTestUtil.h"

namespace VaultOptTest {

namespace {

using VaultOptTest = OptTest;

TEST_F(VaultOptTest, TagsDefaultsAndStoredForm) {
    constexpr uint64_t kInt = IntCell::kCellKey;
    CheckOptCase({VaultOpt::kCellKey,
                  {{"Path", StringCell::kCellKey, 0, false, true},
                   {"SceneIn", kInt, 0},
                   {"SceneOut", kInt, 0},
                   {"WriteTestObj", kInt, 0},
                   {"DrawTestObj", kInt, 0}}});
}

}  // namespace

}  // namespace VaultOptTest
