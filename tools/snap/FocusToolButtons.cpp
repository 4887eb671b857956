/*
 * Builds the buttons that depend on the tool kind: Boolean modes and primitive choices for
 * creation, clipboard and editing commands for selection. Creation buttons write to option tags,
 * and the focus is registered as a dependant of the mode and primitive tags so that a change
 * reaches the object in focus. Selection buttons hold no state and just send messages to the
 * scene. Both builders look up their tags before allocating a group, so a missing option leaves no
 * half-filled group behind.
 */
#include <vector>

#include "data_structures/cell/CellMsg.h"
#include "data_structures/cell/EnumCells.h"
#include "data_structures/cell/MsgCells.h"
#include "data_structures/cell/Tag.h"
#include "objects/NTool.h"
#include "options/Opt.h"
#include "tools/framework/ButKinds.h"
#include "tools/snap/Focus.h"
#include "view/BScene.h"

namespace {

using V2 = Vec2<int>;

Tag* RootTag(int tag) {
    Opt* o = g_opt.GetM();
    // Only the upper bound is checked, so callers must pass a tag that is not negative.
    return o && tag < o->TagCount() ? o->GetTagTM(tag) : nullptr;
}

// A change of the tag dirties the focus and with it the focused object.
void AddDependant(Tag& tag, Focus& focus) {
    tag.SynDeferM().AddAndShrinkUnique(SSlave<Cell>(static_cast<const Cell*>(&focus)));
}

// The primitive kinds in their order: kind, option, first label, short names.
struct PrimRow {
    uint64_t kind;
    int tag;
    const char* label;
    // Must return a vector that outlives the buttons, because the menu keeps its address and not a
    // copy.
    const std::vector<const char*>& (*names)();
};

const PrimRow kPrimRows[] = {
    {RectNTool::kCellKey, Opt::kRectPrim, "Rect", &ec_RectToolPrim::StdNamesShort},
    {LineNTool::kCellKey, Opt::kLinePrim, "Line", &ec_LineToolPrim::StdNamesShort},
    {CircleNTool::kCellKey, Opt::kCircPrim, "Circle", &ec_CircleToolPrim::StdNamesShort},
    {ArcNTool::kCellKey, Opt::kArcPrim, "Arc", &ec_ArcToolPrim::StdNamesShort},
};

}  // namespace

void CreateNTool::CalcCreateButtons(Focus& focus, Buttons<double, Tool<double>>& buts) {
    if (focus.ChoiceSKey() == 0)
        return;
    Tag* create = RootTag(Opt::kCreateButtons);
    Tag* pntBool = RootTag(Opt::kPntBoolMode);
    Tag* boolMode = RootTag(Opt::kBoolMode);
    Tag* reco = RootTag(Opt::kRecognize);
    if (!create || !pntBool || !boolMode || !reco)
        return;
    ButGroup<double>& grp = buts.AllocButGrpR(SSlave<Tag>(create));
    // Point tools have their own Boolean option with just two values, 1 for Add and 2 for Cut, and
    // get none of the buttons further down.
    if (focus.IsChoiceSKeyInherited(PointNTool::kCellKey)) {
        grp.Add(new ChoiceOffBut("Add", *pntBool, 1, V2(0, 1), 0), 4);
        grp.Add(new ChoiceOffBut("Cut", *pntBool, 2, V2(0, 0), 0), 4);
        AddDependant(*pntBool, focus);
        return;
    }
    grp.Add(new BoolBut("Reco", *reco, V2(0, 2), V2(1, 1)), 16);
    auto* boolBut = new BoolBut("Bool", *boolMode, V2(0, 0), V2(1, 1));
    grp.Add(boolBut, 16);
    But<double>* ops[4] = {};
    const char* labels[4] = {"Add", "Sub", "Int", "Cut"};
    for (int k = 0; k < 4; ++k) {
        // The values start at 1, so Add, Sub, Int and Cut write 1 to 4 and none of them stands for
        // 0. Columns run from -4 to -1, which puts Cut right beside Bool at column 0.
        ops[k] = new ChoiceOffBut(labels[k], *boolMode, k + 1, V2(k - 4, 0), 0);
        grp.Add(ops[k], 16);
    }
    ops[0]->AllocMenuRoot(*boolBut);
    boolBut->AllocMenu(e_ButMenu_Hover, *ops[1], *ops[2], *ops[3]);
    AddDependant(*boolMode, focus);

    for (const PrimRow& row : kPrimRows) {
        // A row is passed over if the current kind does not descend from it or its option tag is
        // missing; a kind outside the table keeps just the common buttons.
        Tag* prim = focus.IsChoiceSKeyInherited(row.kind) ? RootTag(row.tag) : nullptr;
        if (!prim)
            continue;
        auto* menu = new MenuBut(V2(0, 1));
        menu->items = &row.names();
        menu->tag = prim;
        grp.Add(menu, 16);
        // These two are shortcuts for items 0 and 1 of the tag the menu edits, so menu and buttons
        // stay in step.
        auto* first = new ChoiceBut(row.label, *prim, 0, V2(-2, 1));
        auto* stairs = new ChoiceBut("Stairs", *prim, 1, V2(-1, 1));
        grp.Add(first, 16);
        grp.Add(stairs, 16);
        first->AllocMenuRoot(*menu);
        stairs->AllocMenuRoot(*menu);
        menu->menuKind = e_ButMenu_Hover;
        // The Boolean set applies only to the plain primitive.
        But<double>* boolSet[5] = {boolBut, ops[0], ops[1], ops[2], ops[3]};
        for (But<double>* b : boolSet) {
            // The primitive tag itself answers the enable question. With Rect chosen it holds 0
            // and the five buttons are enabled; with Stairs it holds 1 and they are not.
            b->enableCell = SSlave<Cell>(static_cast<const Cell*>(prim));
            b->enableKey = IS_ENUMCELL_ITEM_0::kCellKey;
        }
        AddDependant(*prim, focus);
    }
}

void Focus::AllocSelNToolButtons(BScene& scene) {
    Tag* cp = RootTag(Opt::kCpButtons);
    Tag* edit = RootTag(Opt::kEditButtons);
    if (!cp || !edit)
        return;
    // The scene, not the focus, receives these commands.
    const SSlave<Cell> target(static_cast<const Cell*>(&scene));
    auto add = [&](ButGroup<double>& grp, const char* label, const Cell& msg, V2 pos) {
        grp.Add(new MsgBut(label, target, SSlave<Cell>(&msg), pos, V2(1, 1)), 16);
    };
    ButGroup<double>& rd = m_buttons.AllocButGrpRD(SSlave<Tag>(cp));
    add(rd, "Copy", Scene_Copy_msg::MsgCellC(), V2(0, 0));
    add(rd, "Cut", Scene_Cut_msg::MsgCellC(), V2(1, 0));
    add(rd, "Paste", Scene_Paste_msg::MsgCellC(), V2(2, 0));
    add(rd, "Del", Scene_Del_msg::MsgCellC(), V2(3, 0));
    // The editing commands form one column, filled from row 5 down to row 0, in a group with its
    // own option tag, apart from the clipboard row.
    ButGroup<double>& r = m_buttons.AllocButGrpR(SSlave<Tag>(edit));
    add(r, "Con", Scene_SetJoinNTool::MsgCellC(), V2(0, 5));
    add(r, "Sep", Scene_SetExplodeNTool::MsgCellC(), V2(0, 4));
    add(r, "Div", Scene_SetDivideNTool::MsgCellC(), V2(0, 3));
    add(r, "Min", Scene_SetMinimizeNTool::MsgCellC(), V2(0, 2));
    add(r, "Off", Scene_SetOffsetNTool::MsgCellC(), V2(0, 1));
    add(r, "Fill", Scene_SetFilletNTool::MsgCellC(), V2(0, 0));
}
