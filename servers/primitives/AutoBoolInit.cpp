/*
 * Adds the boolean mode buttons to a tool and binds them all to one mode tag, so pressing one
 * replaces the choice of another. This runs once per tool; which buttons are visible is decided
 * later, by the refresh methods.
 */
#include "servers/primitives/AutoBool.h"

#include "data_structures/cell/Tag.h"
#include "options/Opt.h"
#include "options/drawing/PrimOpt.h"
#include "tools/framework/BTool.h"
#include "tools/framework/UcsBut.h"
#include "tools/sketch/cs/CsArea.h"
#include "tools/sketch/cs/CsTool.h"

namespace {

// Every button sets its mode (type 3), size 0, row 1.
constexpr int kAutoBoolRow = 1;
constexpr e_ButSize kAutoBoolSize = 0;
constexpr e_ButType kAutoBoolSet = 3;

}  // namespace

void AutoBool_pol::_Initialize(BTool* tool, Tag& mode, const SSlave<Tag>& watch) {
    // Linked before the tool is checked, so even without buttons a later refresh can still reset
    // the mode.
    modeTag = mode;
    watchTag = watch;
    if (!tool)
        return;
    offBut = tool->AddBToolButton(1, kAutoBoolRow, kAutoBoolSize, kAutoBoolSet, 0, "OFF", mode);
    addBut = tool->AddBToolButton(2, kAutoBoolRow, kAutoBoolSize, kAutoBoolSet, 1, "ADD", mode);
    // Shares place 2 and value 1 with "ADD": both select the same mode, and a refresh shows at
    // most one of them.
    slcBut = tool->AddBToolButton(2, kAutoBoolRow, kAutoBoolSize, kAutoBoolSet, 1, "SLC", mode);
    subBut = tool->AddBToolButton(3, kAutoBoolRow, kAutoBoolSize, kAutoBoolSet, 2, "SUB", mode);
    intBut = tool->AddBToolButton(4, kAutoBoolRow, kAutoBoolSize, kAutoBoolSet, 3, "INT", mode);
}

bool AutoBool_cur::InitializeAutoBool_cur(CsTool* sub, GObj* /*obj*/, Tag& ucsPol) {
    Opt* tree = g_opt.GetM();
    PrimOpt* prim = tree ? tree->At<PrimOpt>(Opt::kPrim) : nullptr;
    Tag* mode = prim ? prim->GetTagTM(PrimOpt::kCurBoolean) : nullptr;
    // Checked before anything is linked or added, so a false return leaves the object as it was.
    if (!sub || !mode)
        return false;
    tool = sub;
    offBut = sub->AddBToolButton(1, kAutoBoolRow, kAutoBoolSize, kAutoBoolSet, 0, "OFF", *mode);
    addBut = sub->AddBToolButton(2, kAutoBoolRow, kAutoBoolSize, kAutoBoolSet, 1, "ADD", *mode);
    slcBut = sub->AddBToolButton(2, kAutoBoolRow, kAutoBoolSize, kAutoBoolSet, 1, "SLC", *mode);
    subBut = sub->AddBToolButton(3, kAutoBoolRow, kAutoBoolSize, kAutoBoolSet, 2, "SUB", *mode);
    intBut = sub->AddBToolButton(4, kAutoBoolRow, kAutoBoolSize, kAutoBoolSet, 3, "INT", *mode);
    cutBut = sub->AddBToolButton(5, kAutoBoolRow, kAutoBoolSize, kAutoBoolSet, 4, "CUT", *mode);
    if (CsArea* area = sub->AreaM()) {
        // Written through IntDirt so that the change is marked.
        if (int* on = area->GetTagM(CsArea::kEnabled)->IntDirt())
            *on = 1;
        area->SetPol(ucsPol);
    }
    return true;
}
