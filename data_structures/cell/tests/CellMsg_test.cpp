// Messages between cells: forwarding through tags, query keys and the action
// cells that adopt clones.

#include "data_structures/cell/tests/CellTestUtil.h"

namespace CellMsgTest {

namespace {

// Answers the item queries as an enumeration cell with item 1 does.
class ItemOneCell : public Cell {
public:
    bool ProcessCheck(uint64_t key) const override { return key == IS_ENUMCELL_ITEM_1::kCellKey; }
};

}  // namespace

TEST_F(CellTest, QueryKeys) {
    EXPECT_EQ(IS_ENUMCELL_ITEM_0::kCellKey, 0xDA536B1B00D8BC42ull);
    EXPECT_EQ(IS_ENUMCELL_ITEM_1::kCellKey, 0x98A38AF0A9328AD1ull);
    EXPECT_EQ(IS_ENUMCELL_ITEM_2::kCellKey, 0x5FB2A8CC530CD164ull);
    EXPECT_EQ(HCell_Replace_Act::kCellKey, 0xDFEC713C82DA2B15ull);
    EXPECT_EQ(HCell_AddChild_Act::kCellKey, 0x11C7B8F10EE5783Full);
    // The query cells carry their own link.
    Cell* q = Cell::CreateByKey(IS_ENUMCELL_ITEM_2::kCellKey);
    ASSERT_NE(q, nullptr);
    SSlave<Cell> link(*q);
    EXPECT_EQ(link.Get(), q);
    delete q;
    EXPECT_EQ(link.Get(), nullptr);
}

TEST_F(CellTest, TagsForwardMessagesAndQuestions) {
    HCell h;
    Tag* e = h.AddTag("E", new ItemOneCell);
    Tag* i = h.AddTag("I", new IntCell(1));
    const uint64_t keys[3] = {IS_ENUMCELL_ITEM_0::kCellKey, IS_ENUMCELL_ITEM_1::kCellKey,
                              IS_ENUMCELL_ITEM_2::kCellKey};
    EXPECT_FALSE(e->ProcessCheck(keys[0]));
    EXPECT_TRUE(e->ProcessCheck(keys[1]));
    EXPECT_FALSE(e->ProcessCheck(keys[2]));
    for (uint64_t k : keys)
        EXPECT_FALSE(i->ProcessCheck(k));

    // A tag is addressed as its value, and does not mark itself.
    h.Refresh();
    EXPECT_TRUE(i->ProcessObj(IntCell(6)).IsEmpty());
    EXPECT_EQ(i->Int(), 6);
    EXPECT_FALSE(i->IsDirty());

    // A holder asks through a weak link for as long as the tag lives.
    SSlave<Cell> holder(static_cast<const Cell&>(*e));
    EXPECT_TRUE(holder.Get()->ProcessCheck(keys[1]));
}

TEST_F(CellTest, PlainHierarchicalCellsIgnoreMessages) {
    HCell h;
    GCell g;
    HCell msg;
    msg.ConnectAdd(new HCell);
    EXPECT_TRUE(h.ProcessObj(msg).IsEmpty());
    EXPECT_TRUE(g.ProcessObj(msg).IsEmpty());
    EXPECT_EQ(h.ChildCount(), 0);
    EXPECT_EQ(g.ChildCount(), 0);
    EXPECT_FALSE(h.ProcessCheck(IS_ENUMCELL_ITEM_0::kCellKey));
}

TEST_F(CellTest, ActionCellsAdoptDeepClones) {
    for (uint64_t key : {HCell_AddChild_Act::kCellKey, HCell_Replace_Act::kCellKey}) {
        Cell* made = Cell::CreateByKey(key);
        ASSERT_NE(made, nullptr);
        HCell* act = static_cast<HCell*>(made);
        EXPECT_EQ(act->TagCount(), 0);

        HCell msg;
        msg.ConnectAdd(new HCell);
        msg.ConnectAdd(new HCell);
        act->Refresh();
        EXPECT_TRUE(act->ProcessObj(msg).IsEmpty());
        ASSERT_EQ(act->ChildCount(), 1);
        EXPECT_EQ(act->GetChild(0)->ChildCount(), 2);
        EXPECT_EQ(act->GetChild(0)->Parent(), act);
        EXPECT_TRUE(act->IsDirty());
        act->ProcessObj(msg);
        EXPECT_EQ(act->ChildCount(), 2);
        EXPECT_NE(act->GetChild(0), act->GetChild(1));
        act->ProcessObj(IntCell(1));
        EXPECT_EQ(act->ChildCount(), 2);
        EXPECT_EQ(msg.ChildCount(), 2);  // the sender keeps its message
        delete act;
    }
}

}  // namespace CellMsgTest
