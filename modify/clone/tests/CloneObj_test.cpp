// The clone object's tags and its instance and collision predicates.

#include <gtest/gtest.h>

#include "data_structures/cell/ValueCells.h"
#include "geometry/mesh/tests/MeshTestUtil.h"
#include "servers/table/CellClasses.h"
#include "modify/clone/CloneObj.h"
#include "options/drawing/CloneOpt.h"

namespace CloneObjTest {

namespace {

// The library side answered directly: shape files are not readable yet.
struct LibCloneObj : CloneObj {
    using CloneObj::CloneObj;
    bool lib3d = false;
    bool IsLib3D() override { return lib3d; }
};

void SetTagInt(HCell& set, int i, int v) {
    int* p = set.GetTagTM(i)->IntMP();
    ASSERT_NE(p, nullptr);
    *p = v;
}

HCell& SetAt(CloneObj& obj, int i) {
    return *static_cast<HCell*>(obj.GetTagTM(i)->GetM());
}

}  // namespace

TEST(CloneObj, TagsInStoredOrderOnceEach) {
    ASSERT_TRUE(RegisterCellClasses());
    meshtest::NoElems elems;
    CloneObj obj(elems);
    obj.AllocTags();
    const uint64_t keys[] = {CellKeyOf("UVOpt"),     CloneSrcOpt::kCellKey,  CloneRailOpt::kCellKey,
                             CloneRandOpt::kCellKey, CloneCollOpt::kCellKey, IntCell::kCellKey};
    ASSERT_EQ(obj.TagCount(), CloneObj::kTagCount);
    for (int i = 0; i < CloneObj::kTagCount; ++i) {
        EXPECT_EQ(obj.FindTag(CloneObj::kTagNames[i]), i);
        EXPECT_EQ(obj.GetTagT(i)->Get()->CellSKey(), keys[i]) << CloneObj::kTagNames[i];
    }
    EXPECT_EQ(obj.GetTagT(CloneObj::kBoolean)->Int(), 1);
    EXPECT_EQ(obj.GeomSet(), &elems);
    const s_CellDesc* d = Cell::FindDesc(CloneObj::kCellKey);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->base_key, GObj::kCellKey);
    EXPECT_EQ(Cell::CreateByKey(CloneObj::kCellKey), nullptr);
}

// Collision applies only to instances of a 3D library shape with a
// collision type; each condition alone turns it off.
TEST(CloneObj, IsCollNeedsInstancesAndACollisionType) {
    struct Case {
        bool lib3d;
        int instance;
        int collType;
        bool inst;
        bool coll;
    };
    const Case cases[] = {
        {true, 1, 1, true, true},   {true, 1, 2, true, true},    {true, 1, 0, true, false},
        {true, 0, 1, false, false}, {false, 1, 1, false, false}, {false, 0, 0, false, false},
    };
    meshtest::NoElems elems;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lib3d << c.instance << c.collType);
        LibCloneObj obj(elems);
        obj.lib3d = c.lib3d;
        SetTagInt(SetAt(obj, CloneObj::kSrc), CloneSrcOpt::kInstance, c.instance);
        SetTagInt(SetAt(obj, CloneObj::kColl), CloneCollOpt::kType, c.collType);
        EXPECT_EQ(obj.IsInst(), c.inst);
        EXPECT_EQ(obj.IsColl(), c.coll);
    }
}

// Without a library, or with a scene source, the source is no 3D library
// shape whatever the flags say.
TEST(CloneObj, NoLibraryIsNoLibraryShape) {
    meshtest::NoElems elems;
    CloneObj obj(elems);
    SetTagInt(SetAt(obj, CloneObj::kSrc), CloneSrcOpt::kInstance, 1);
    SetTagInt(SetAt(obj, CloneObj::kColl), CloneCollOpt::kType, 1);
    for (int type : {0, 1}) {
        SetTagInt(SetAt(obj, CloneObj::kSrc), CloneSrcOpt::kType, type);
        EXPECT_FALSE(obj.IsLib3D());
        EXPECT_FALSE(obj.IsColl());
    }
    EXPECT_EQ(obj.LibraryM(), nullptr);
}

}  // namespace CloneObjTest
