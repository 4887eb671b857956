/*
 * Builds the UCS and snap button groups of the focus. Each builder first gathers the snap option
 * tags and gives up if one is missing, then fills a group whose buttons edit those tags directly.
 * Buttons that depend on the current state carry a link to the focus or scene and a message key,
 * which the focus answers in ProcessCheck. Secondary buttons are attached to a root button as its
 * menu, sometimes two levels deep.
 */
#include <limits>

#include "data_structures/cell/CellMsg.h"
#include "data_structures/cell/EnumCells.h"
#include "data_structures/cell/MsgCells.h"
#include "data_structures/cell/Tag.h"
#include "objects/NTool.h"
#include "options/Opt.h"
#include "options/drawing/SnapOpt.h"
#include "tools/framework/ButKinds.h"
#include "tools/snap/Focus.h"
#include "view/BScene.h"

namespace {

using V2 = Vec2<int>;

// Every snap option tag the focus buttons bind, or false when the tree has
// none (no buttons are made then).
struct FocusTags {
    Tag* t[SnapOpt::kTagCount] = {};
    bool ok = true;
    // The loop runs on after a missing tag, leaving a null in the array. Callers must therefore
    // test ok before using operator[], which dereferences without a check.
    FocusTags() {
        for (int i = 0; i < SnapOpt::kTagCount; ++i) {
            t[i] = FocusSnapTag(i);
            ok = ok && t[i];
        }
    }
    Tag& operator[](int i) const { return *t[i]; }
    SSlave<Tag> Link(int i) const { return SSlave<Tag>(t[i]); }
};

SSlave<Cell> CellLink(const Cell& c) {
    return SSlave<Cell>(&c);
}

// Returns the button under its concrete type, so callers can set links and menus after the group
// has received it.
template <class B>
B& AddBut(ButGroup<double>& grp, B* but, int step) {
    grp.Add(but, step);
    return *but;
}

// A distance field covers its cell and the one beside it.
template <class V>
DistBut<V>& AddDistBut(ButGroup<double>& grp, Tag& tag, V2 pos, const SSlave<Tag>& mode,
                       const SSlave<Tag>& pix, const SSlave<Tag>& fix, V lo, V hi, const Cell& focus,
                       uint64_t enableKey) {
    auto& b = AddBut(grp, new DistBut<V>(nullptr, tag, pos, mode, pix, fix, lo, hi), 16);
    // For pos (1,1) the maximum becomes (3,2), which spans columns 1 and 2 of row 1.
    b.layout.max = V2(pos.x + 2, pos.y + 1);
    b.enableCell = CellLink(focus);
    b.enableKey = enableKey;
    return b;
}

BoolBut& AddSnapBool(ButGroup<double>& grp, const char* label, Tag& tag, V2 pos, const Cell& focus,
                     uint64_t useKey) {
    // The count is read before the button is added, so the first button of an empty group gets
    // step 64 and later ones 16. A useKey of 0 leaves the button without a use question.
    auto& b = AddBut(grp, new BoolBut(label, tag, pos, V2(1, 1)), grp.Count() == 0 ? 64 : 16);
    if (useKey) {
        b.useCell = CellLink(focus);
        b.useKey = useKey;
    }
    return b;
}

ChoiceBut& AddMenuChoice(ButGroup<double>& grp, const char* label, Tag& tag, int choice, V2 pos,
                         But<double>& root) {
    auto& b = AddBut(grp, new ChoiceBut(label, tag, choice, pos), 16);
    b.AllocMenuRoot(root);
    return b;
}

}  // namespace

// Off, Auto and Fix write 0, 1 and 2 to the mode tag and sit in columns 0 to 2. Pressing one also
// sends the scene a message to rebuild the UCS, so the new mode takes effect at once.
void Focus::AllocUcsButtons(BScene& scene) {
    const FocusTags tags;
    if (!tags.ok)
        return;
    ButGroup<double>& grp = m_buttons.AllocButGrpLD(tags.Link(SnapOpt::kUcsButtons));
    const SSlave<Cell> target = CellLink(scene);
    const SSlave<Cell> msg = CellLink(Scene_ReAllocUcs::MsgCellC());
    const char* labels[] = {"Off", "Auto", "Fix"};
    ChoiceBut* autoBut = nullptr;
    for (int v = 0; v < 3; ++v) {
        auto& b = AddBut(grp, new ChoiceBut(labels[v], tags[SnapOpt::kMode], v, V2(v, 0)), 3);
        b.AllocDownCallback(target, msg);
        // The loop always passes 1, so this pointer is set by the time ObjW takes the Auto button
        // as its menu root.
        if (v == 1)
            autoBut = &b;
    }
    auto& objW = AddBut(grp, new BoolBut("ObjW", tags[SnapOpt::kAuto2D], V2(1, 1), V2(1, 1)), 3);
    objW.AllocDownCallback(target, msg);
    objW.AllocMenuRoot(*autoBut);
    autoBut->menuKind = 1;
    objW.enableCell = target;
    objW.enableKey = Scene_IsShowUcsAuto2dBut::kCellKey;
}

void Focus::AllocSnapButtons() {
    const FocusTags tags;
    if (!tags.ok)
        return;
    using S = SnapOpt;
    const Cell& me = *this;
    ButGroup<double>& grp = m_buttons.AllocButGrpD(tags.Link(S::kSnapButtons));
    const SSlave<Tag> none;

    auto& grid = AddSnapBool(grp, "Grid", tags[S::kGrid], V2(0, 0), me, Focus_IsGridSnap::kCellKey);
    // Fixed is a menu entry of Grid and at the same time the root of its own distance field. Its
    // value 1 is the one Focus_IsGridFixMode tests, so the field is enabled only while Fixed is
    // chosen.
    auto& fixed = AddMenuChoice(grp, "Fixed", tags[S::kGridMode], 1, V2(0, 1), grid);
    AddDistBut<double>(grp, tags[S::kGridFixDist], V2(1, 1), none, tags.Link(S::kGridAutoPix), none, 0.0,
                       std::numeric_limits<double>::max(), me, Focus_IsGridFixMode::kCellKey)
        .AllocMenuRoot(fixed);
    AddMenuChoice(grp, "Auto", tags[S::kGridMode], 0, V2(0, 2), grid);

    // The ruler and angle fields below share these links to the grid mode, pixel and fixed
    // distance options.
    const SSlave<Tag> mode = tags.Link(S::kGridMode), pix = tags.Link(S::kGridAutoPix),
                      fix = tags.Link(S::kGridFixDist);
    auto& rul = AddSnapBool(grp, "Rul", tags[S::kRul], V2(1, 0), me, Focus_IsRulSnap::kCellKey);
    // Div writes 0, the value Focus_IsRulDivMode looks for, and its field accepts whole numbers
    // from 2 up. Dist writes 1, which the heads-up text in DrawHudText treats as a ruler step.
    auto& div = AddMenuChoice(grp, "Div", tags[S::kRulMode], 0, V2(1, 1), rul);
    AddDistBut<int>(grp, tags[S::kRulDiv], V2(2, 1), mode, pix, fix, 2, std::numeric_limits<int>::max(), me,
                    Focus_IsRulDivMode::kCellKey)
        .AllocMenuRoot(div);
    AddMenuChoice(grp, "Dist", tags[S::kRulMode], 1, V2(1, 2), rul);

    // This button takes the focus's event as well, so it cannot go through AddSnapBool and its use
    // link is set by hand.
    auto& ang =
        AddBut(grp, new ConstrBoolBut("Ang", tags[S::kAngleCtrl], V2(2, 0), V2(1, 1), m_event.Get()), 16);
    ang.useCell = CellLink(me);
    ang.useKey = Focus_IsAngleSnap::kCellKey;
    AddSnapBool(grp, "Surf", tags[S::kSurf], V2(3, 0), me, Focus_IsSurfSnap::kCellKey);
    AddMenuChoice(grp, "90", tags[S::kAngleMode], 0, V2(2, 3), ang);
    AddMenuChoice(grp, "45", tags[S::kAngleMode], 1, V2(2, 2), ang);
    // User takes row 1 so that its field, limited to 1 to 180, fits beside it at (3,1); 45 and 90
    // take rows 2 and 3.
    auto& user = AddMenuChoice(grp, "User", tags[S::kAngleMode], 2, V2(2, 1), ang);
    AddDistBut<int>(grp, tags[S::kAngleIntVal], V2(3, 1), mode, pix, fix, 1, 180, me,
                    Focus_IsAnglUserMode::kCellKey)
        .AllocMenuRoot(user);

    AddSnapBool(grp, "Edg", tags[S::kEdg], V2(4, 0), me, Focus_IsEdgSnap::kCellKey);
    AddSnapBool(grp, "Pnt", tags[S::kPnt], V2(5, 0), me, Focus_IsPntSnap::kCellKey);
    AddSnapBool(grp, "Perp", tags[S::kPerp], V2(6, 0), me, Focus_IsPerpSnap::kCellKey);
    AddSnapBool(grp, "Tan", tags[S::kTan], V2(7, 0), me, Focus_IsTanSnap::kCellKey);
    AddSnapBool(grp, "Int", tags[S::kInt], V2(8, 0), me, Focus_IsIntSnap::kCellKey);
    AddSnapBool(grp, "Piv", tags[S::kPivot], V2(9, 0), me, Focus_IsPivSnap::kCellKey);
    auto& proj = AddSnapBool(grp, "Proj", tags[S::kProj], V2(10, 0), me, Focus_IsProjSnap::kCellKey);
    proj.hint = "Alt-A";
    // These three only refine the projection and pass 0, so they ask no use question.
    AddSnapBool(grp, "Ortho", tags[S::kProjOrtho], V2(10, 3), me, 0).AllocMenuRoot(proj);
    AddSnapBool(grp, "Perp", tags[S::kProjPerp], V2(10, 2), me, 0).AllocMenuRoot(proj);
    AddSnapBool(grp, "Tan", tags[S::kProjTan], V2(10, 1), me, 0).AllocMenuRoot(proj);
    // The message goes to the focus itself, where ProcessObj empties the projection points and
    // sets the projection option to 0. With no points left, Focus_IsProjPntCnt turns false and
    // this button is disabled.
    auto& clr = AddBut(
        grp, new MsgBut("Clr", CellLink(me), CellLink(Focus_ClrProjPnts::MsgCellC()), V2(10, 4), V2(1, 1)),
        16);
    clr.enableCell = CellLink(me);
    clr.enableKey = Focus_IsProjPntCnt::kCellKey;
    clr.AllocMenuRoot(proj);

    // Their menus open only while the root is selected.
    for (But<double>* root :
         {static_cast<But<double>*>(&grid), static_cast<But<double>*>(&fixed),
          static_cast<But<double>*>(&rul), static_cast<But<double>*>(&div), static_cast<But<double>*>(&ang),
          static_cast<But<double>*>(&user), static_cast<But<double>*>(&proj)})
        root->menuKind = 1;
}
