// The object model's identities and links: one self link serves an object
// and its kinds, and an object's children are found through its wrap.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "geometry/mesh/tests/MeshTestUtil.h"
#include "servers/table/CellClasses.h"
#include "objects/gobj/GObj.h"
#include "objects/NObj.h"
#include "objects/tests/TreeWrap.h"
#include "options/OptLeg.h"
#include "tools/snap/CSnap.h"

namespace ObjModelTest {

namespace {

// A scene object kind below NObj: answers only inherited questions.
class StairLikeObj : public NObj {
    CELL_DECLARE_KEYS(NObj, "StairLikeObj")
};

using objtest::TreeWrap;

}  // namespace

TEST(ObjModel, ObjectsAreChosenCellsOfTheRegistry) {
    ASSERT_TRUE(RegisterCellClasses());
    struct Row {
        uint64_t key;
        const char* name;
        uint64_t base;
    };
    const Row rows[] = {
        {Obj::kCellKey, "Obj", Choice::kCellKey},
        {GObj::kCellKey, "GObj", Obj::kCellKey},
        {NObj::kCellKey, "NObj", Obj::kCellKey},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const s_CellDesc* d = Cell::FindDesc(r.key);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->base_key, r.base);
        EXPECT_TRUE(Cell::IsKeyInherited(r.key, CellKeyOf("Choice")));
        // Built only by their owners.
        EXPECT_EQ(Cell::CreateByKey(r.key), nullptr);
    }
    GObj g;
    EXPECT_STREQ(g.ChoiceName(), "GObj");
    EXPECT_TRUE(g.IsInherited(HCell::kCellKey));
    // The panel slots' neutral answers: nothing described, read or written.
    Controls c;
    g.GetDescription(c);
    EXPECT_EQ(g.GetParameter(c, 3), 0);
    EXPECT_EQ(g.SetParameter(c, 3), 0);
    EXPECT_TRUE(g.EnablingParameter(3));
    EXPECT_EQ(g.ButtonCallback(3), 0);
    EXPECT_EQ(g.KeyCallback(3), 0);
}

// Links made through the cell, the object and a kind share one block, and
// all read null once the object goes: a kind of two bases below the cell
// (the snap engine) keeps no link of its own.
TEST(ObjModel, OneSelfLinkServesEveryKind) {
    meshtest::NoElems elems;
    OptLeg leg;
    auto snap = std::make_unique<CSnap>(elems, leg.Snap());
    SSlave<CSnap> asSnap(*snap);
    SSlave<GObj> asObj(static_cast<const GObj&>(*snap));
    SSlave<Cell> asCell(static_cast<const Cell&>(*snap));
    ASSERT_EQ(asSnap.Get(), snap.get());
    EXPECT_EQ(asObj.Get(), static_cast<GObj*>(snap.get()));
    EXPECT_TRUE(asSnap == asObj);
    EXPECT_TRUE(asObj == asCell);
    EXPECT_EQ(SlaveCast<CSnap>(asCell).Get(), snap.get());
    snap.reset();
    EXPECT_TRUE(asSnap.IsNull());
    EXPECT_TRUE(asObj.IsNull());
    EXPECT_TRUE(asCell.IsNull());
}

TEST(ObjModel, GObjTagsAppendOnlyWhatIsMissing) {
    GObj g;
    g.AllocTags();
    g.AllocTags();
    ASSERT_EQ(g.TagCount(), 1);
    EXPECT_EQ(g.FindTag("UV"), 0);
}

// Children by key: exact answers the class itself, inherited its kinds too;
// children without an object, and dead children, are skipped; the buffer is
// refilled by every call.
TEST(ObjModel, ChildrenNObjBuffAnswersByKey) {
    ASSERT_TRUE(RegisterCellClasses());
    Cell::Register<StairLikeObj>();
    NObj top, plain;
    StairLikeObj stair;
    TreeWrap topW, plainW, stairW, emptyW;
    auto goneW = std::make_unique<TreeWrap>();
    NObj gone;
    topW.obj = &top;
    plainW.obj = &plain;
    stairW.obj = &stair;
    goneW->obj = &gone;
    topW.kids = {&plainW, &emptyW, &stairW, goneW.get()};
    top.SetWrapSL(SSlave<BWrap>(static_cast<const BWrap&>(topW)));

    struct Case {
        uint64_t key;
        bool inherited;
        std::vector<const NObj*> want;
    };
    const Case cases[] = {
        {NObj::kCellKey, false, {&plain, &gone}},
        {NObj::kCellKey, true, {&plain, &stair, &gone}},
        {StairLikeObj::kCellKey, false, {&stair}},
        {GObj::kCellKey, true, {}},
    };
    for (const Case& c : cases) {
        const Container<SSlave<NObj>>& got = top.ChildrenNObjBuff(c.key, c.inherited);
        ASSERT_EQ(got.Count(), int(c.want.size()));
        for (int i = 0; i < got.Count(); ++i)
            EXPECT_EQ(got[i]->Get(), c.want[i]);
    }
    // A wrap that went is no child any more; its object's link reads null.
    const Container<SSlave<NObj>>& before = top.ChildrenNObjBuff(NObj::kCellKey, false);
    SSlave<NObj> kept = *before[1];
    topW.kids.pop_back();
    goneW.reset();
    EXPECT_EQ(top.ChildrenNObjBuff(NObj::kCellKey, false).Count(), 1);
    EXPECT_EQ(kept.Get(), &gone);

    NObj lone;
    EXPECT_EQ(lone.ChildrenNObjBuff(NObj::kCellKey, true).Count(), 0);
    top.SetWrapSL(SSlave<BWrap>());
    EXPECT_EQ(top.ChildrenNObjBuff(NObj::kCellKey, true).Count(), 0);
}

}  // namespace ObjModelTest
