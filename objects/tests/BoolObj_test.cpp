// The boolean object's tags, the stored mode a build acts on, and the copy
// of a curve into a generator object's own table.

#include <gtest/gtest.h>

#include "data_structures/cell/EnumCells.h"
#include "data_structures/cell/ValueCells.h"
#include "geometry/loops/Cur.h"
#include "geometry/volumes/CVolumes.h"
#include "servers/table/CellClasses.h"
#include "objects/BoolObj.h"
#include "objects/gobj/GObjGeom.h"
#include "objects/primitives/PrimObj.h"
#include "objects/gobj/tests/GObjCoreScene.h"
#include "options/drawing/PrimOpt.h"
#include "options/drawing/UvOpt.h"

namespace BoolObjTest {

using gobjtest::CoreScene;
using V = Vec3<double>;

// Checks how the boolean object keeps its settings and how a generator object takes over curves. A
// stored integer is reduced to a mode, the tags come in a fixed order that a derived kind extends,
// and DefaultTags resets the option sets nested below them. The last test copies curves by index
// from a source table into the object's own and then changes the source, to show that no points
// are shared.
TEST(BoolObj, StoredModeIsTrueRemainder) {
    const struct {
        int stored;
        e_RTBOOL mode;
    } cases[] = {
        {0, e_RTBOOL_Off},          {1, e_RTBOOL_Add},
        {4, e_RTBOOL_Cut},          {5, e_RTBOOL_Off},
        {-1, e_RTBOOL_Cut},         {-2, e_RTBOOL_Int},
        {-7, e_RTBOOL_Int},         {-5, e_RTBOOL_Off},
        {2147483647, e_RTBOOL_Sub}, {-2147483647 - 1, e_RTBOOL_Sub},
    };
    // The remainder by 5 must not be negative: -7 % 5 is -2 in C++, and adding 5 gives 3,
    // e_RTBOOL_Int. The smallest int leaves -3, hence 2, e_RTBOOL_Sub.
    for (const auto& c : cases)
        EXPECT_EQ(RtBoolMode(c.stored), c.mode) << c.stored;
}

// A kind that appends a tag of its own after the boolean ones.
class KindObj : public BoolObj {
public:
    // The base constructor has run by now, so this tag lands at index 2 and the boolean tags keep
    // theirs.
    explicit KindObj(Elements& e) : BoolObj(e) { AddTag("Kind", new IntCell); }
};

TEST(BoolObj, TagsInOrderAndAllocatedOnce) {
    ASSERT_TRUE(RegisterCellClasses());
    const s_CellDesc* d = Cell::FindDesc(BoolObj::kCellKey);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->base_key, GObj::kCellKey);
    EXPECT_EQ(Cell::CreateByKey(BoolObj::kCellKey), nullptr);
    CoreScene s;
    BoolObj o(s);
    ASSERT_EQ(o.TagCount(), 2);
    EXPECT_TRUE(o.GetTag(0)->IsName("UV"));
    EXPECT_TRUE(o.GetTag(1)->IsName("BoolOpt"));
    BoolObjOpt* opt = o.BoolOptM();
    ASSERT_NE(opt, nullptr);
    EXPECT_EQ(opt->Parent(), o.GetTag(1));
    EXPECT_EQ(opt->GetTag(BoolObjOpt::kBoolMode)->Int(), 0);
    EXPECT_EQ(opt->GetTag(BoolObjOpt::kReduce)->Int(), 1);
    EXPECT_STREQ(o.CellName(), "BoolObj");
    EXPECT_EQ(o.BaseCellSKey(), GObj::kCellKey);

    // Two or more tags: nothing is added, whatever they are.
    o.AllocTags();
    EXPECT_EQ(o.TagCount(), 2);
    KindObj k(s);
    // Three tags are present, so the call must leave the derived kind's own tag alone and add no
    // second boolean pair.
    k.AllocTags();
    ASSERT_EQ(k.TagCount(), 3);
    EXPECT_TRUE(k.GetTag(2)->IsName("Kind"));
}

TEST(BoolObj, DefaultTagsResetBothSets) {
    CoreScene s;
    BoolObj o(s);
    *o.BoolOptM()->GetTagM(BoolObjOpt::kBoolMode)->IntM() = 3;
    *o.BoolOptM()->GetTagM(BoolObjOpt::kReduce)->IntM() = 0;
    // Mode, reduce and this flag are all set to non-default values before the reset. The pointer
    // is read again afterwards, so DefaultTags has to keep the set and change only its values.
    auto* uv = static_cast<UVOpt*>(o.GetTagTM(BoolObj::kTagUv)->GetM());
    int* active = uv->GetTagM(UVOpt::kActive)->IntM();
    ASSERT_NE(active, nullptr);
    *active = 1;
    o.DefaultTags();
    EXPECT_EQ(o.BoolOptM()->GetTag(BoolObjOpt::kBoolMode)->Int(), 0);
    EXPECT_EQ(o.BoolOptM()->GetTag(BoolObjOpt::kReduce)->Int(), 1);
    EXPECT_EQ(uv->GetTag(UVOpt::kActive)->Int(), 0);
}

TEST(PrimObj, SliceCurveIsAnIndependentCopy) {
    Curs src;
    Curs::V3Arr arr;
    for (const V& p : {V(0, 0, 0), V(2, 0, 0), V(2, 1, 0)})
        arr.Add(p, 4);
    ASSERT_EQ(src.AddPolyLine(arr, false, 0, 4), 0);
    ASSERT_EQ(src.AddLine(V(5, 5, 0), V(6, 5, 0), 0, 4), 1);

    CoreScene s;
    _PrimObj o(s);
    EXPECT_TRUE(o.m_is2d);
    EXPECT_EQ(o.Mouse(), 0);
    CSys<double> cs;
    EXPECT_FALSE(o.CalcObjRCSys(cs));
    // The source holds curves 0 and 1, so both 2 and -1 are out of range. A refused index must add
    // nothing: the first valid copy still gets index 0.
    EXPECT_EQ(o.AllocSliceCurve(src, 2), -1);
    EXPECT_EQ(o.AllocSliceCurve(src, -1), -1);
    ASSERT_EQ(o.AllocSliceCurve(src, 0), 0);
    ASSERT_EQ(o.AllocSliceCurve(src, 1), 1);
    const Curs& own = o.Geom()->curs;
    ASSERT_EQ(own.CurCount(), 2);
    // Each curve's own points, in the object's table, not the source's.
    EXPECT_EQ(own.OwnPnts.Count(), 5);
    const Cur& c = *own.CurAt(0);
    ASSERT_EQ(c.SegCount(), 2);
    EXPECT_EQ(c.closed, src.CurAt(0)->closed);
    // Segment point numbers index the object's own table, so the position is looked up there; this
    // is the polyline's last point.
    EXPECT_EQ(own.OwnPnts[c.SegAt(1)->Pnt(1)].pos, V(2, 1, 0));
    // Moving the source leaves the copy.
    src.OwnPnts[0].pos = V(9, 9, 9);
    EXPECT_EQ(own.OwnPnts[c.SegAt(0)->Pnt(0)].pos, V(0, 0, 0));
}

}  // namespace BoolObjTest
