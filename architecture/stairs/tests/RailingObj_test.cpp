// The railing object: its identity and its tags after the object model's.

#include <gtest/gtest.h>

#include "architecture/stairs/RailingObj.h"
#include "geometry/mesh/tests/MeshTestUtil.h"
#include "servers/table/CellClasses.h"
#include "options/building/RailingOpt.h"

namespace RailingObjTest {

TEST(RailingObj, BuiltOverTheSetWithUvThenRailing) {
    ASSERT_TRUE(RegisterCellClasses());
    meshtest::NoElems elems;
    RailingObj obj(elems);
    EXPECT_EQ(obj.GeomSet(), &elems);
    EXPECT_STREQ(obj.ChoiceName(), "RailingObj");
    ASSERT_EQ(obj.TagCount(), 2);
    EXPECT_EQ(obj.FindTag("UV"), 0);
    EXPECT_EQ(obj.FindTag("Railing"), 1);
    ASSERT_NE(obj.RailingOptM(), nullptr);
    EXPECT_EQ(obj.RailingOptM()->CellSKey(), PopupRailingObjOpt::kCellKey);
    // Again: nothing is missing, so nothing is appended.
    obj.AllocTags();
    EXPECT_EQ(obj.TagCount(), 2);
    EXPECT_TRUE(Cell::IsKeyInherited(RailingObj::kCellKey, GObj::kCellKey));
    EXPECT_EQ(Cell::CreateByKey(RailingObj::kCellKey), nullptr);
}

}  // namespace RailingObjTest
