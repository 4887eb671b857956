// The buttons of the sketch tool base ("FIX", "DEF", "step") and the step
// snapping they switch.

#include <cmath>

#include "data_structures/cell/CellMsg.h"
#include "tools/framework/ButKinds.h"
#include "tools/sketch/cs/CsTool.h"
#include "tools/sketch/TagValues.h"

void CsTool::IniFix(Tag& opt) {
    GetTagTM(kFix)->ConnectOptRecur(opt);
    m_butFix = AddBToolButton(4, 2, 0, 0, 0, "FIX", *GetTagM(kFix));
}

void CsTool::IniDefBut() {
    m_butDef = AddBToolButton(5, 2, 0, 0, 0, "DEF", *GetTagM(kDef));
}

ButGroup<double>& CsTool::ToolButGrpRD() {
    // An existing group is returned as it is, so the option below matters only when the group is
    // first made.
    if (ButGroup<double>* grp = ButtonsM().grpRD.Get())
        return *grp;
    SSlave<Tag> show;
    if (Tag* t = RootOptTag(Opt::kToolButtons))
        show = *t;
    return ButtonsM().AllocButGrpRD(show);
}

void CsTool::IniShapeButs(BTag& mode, std::initializer_list<const char*> labels, int firstX, BTag& width,
                          BTag& dim, int prim) {
    ButGroup<double>& grp = ToolButGrpRD();
    int value = 0;
    for (const char* label : labels) {
        // A label's position gives both its value and its column: with firstX 4 the third label
        // stands for value 2 in cell (6, 1).
        grp.Add(new ChoiceBut(label, mode, value, Vec2<int>(firstX + value, 1)), 16);
        ++value;
    }
    auto* pop = new PopChoiceBut(*GetTagTM(kOrientHV), Vec2<int>(firstX - 1, 1));
    auto* wide = new BoolBut("Width", width, Vec2<int>(1, 0), Vec2<int>(1, 1));
    grp.Add(pop, 16);
    grp.Add(wide, 16);
    grp.Add(new BoolBut("Dim", dim, Vec2<int>(3, 0), Vec2<int>(1, 1)), 16);
    // The orientation and width apply to the stairs the primitive becomes.
    if (const Tag* t = RootOptTag(prim))
        for (But<double>* b : {static_cast<But<double>*>(pop), static_cast<But<double>*>(wide)}) {
            // Without the option tag this loop is skipped and neither button gets an enabling cell
            // here.
            b->enableCell = SSlave<Cell>(static_cast<const Cell*>(t));
            b->enableKey = IS_ENUMCELL_ITEM_1::kCellKey;
        }
}

void CsTool::SetStepSnap(Tag& step, Tag& dist, Vec2<int> place) {
    SetStep(step);
    SetStepDist(dist);
    AddBToolButton(place.x, place.y, 0, 0, 0, "step", *GetTagM(kStep));
}

bool CsTool::IsStepOn() const {
    // The count is checked first because the tag list may still be shorter than kStep; an unbound
    // tag has no cell and reads as off.
    const Cell* c = TagCount() > kStep ? GetTag(kStep)->Get() : nullptr;
    if (!c)
        return false;
    if (c->CellSKey() == BoolCell::kCellKey)
        return static_cast<const BoolCell*>(c)->IsOn();
    // A cell of another kind counts as on for any nonzero integer, so 2 is on as well as 1.
    return GetTag(kStep)->Int() != 0;
}

bool CsTool::CalcStepDist(double& step) const {
    if (!IsStepOn())
        return false;
    const double s = DblOf(this, kStepDist);
    // Written as a negated comparison so that NaN fails too; infinity passes it and is caught by
    // isfinite. On failure step keeps the caller's value.
    if (!(s > 0) || !std::isfinite(s))
        return false;
    step = s;
    return true;
}
