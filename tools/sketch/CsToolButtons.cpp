// The buttons of the sketch tool base ("FIX", "DEF", "step") and the step
// snapping they switch.

#include <cmath>

#include "tools/sketch/CsTool.h"
#include "tools/sketch/TagValues.h"

void CsTool::IniFix(Tag& opt) {
    GetTagTM(kFix)->ConnectOptRecur(opt);
    m_butFix = AddBToolButton(4, 2, 0, 0, 0, "FIX", *GetTagM(kFix));
}

void CsTool::IniDefBut() {
    m_butDef = AddBToolButton(5, 2, 0, 0, 0, "DEF", *GetTagM(kDef));
}

void CsTool::SetStepSnap(Tag& step, Tag& dist, Vec2<int> place) {
    SetStep(step);
    SetStepDist(dist);
    AddBToolButton(place.x, place.y, 0, 0, 0, "step", *GetTagM(kStep));
}

bool CsTool::IsStepOn() const {
    // The tag count is tested first because a tool may hold fewer tags than the full base list,
    // and the step tag would then not exist.
    const Cell* c = TagCount() > kStep ? GetTag(kStep)->Get() : nullptr;
    if (!c)
        return false;
    if (c->CellSKey() == BoolCell::kCellKey)
        return static_cast<const BoolCell*>(c)->IsOn();
    return GetTag(kStep)->Int() != 0;
}

bool CsTool::CalcStepDist(double& step) const {
    if (!IsStepOn())
        return false;
    const double s = DblOf(this, kStepDist);
    // The negated comparison also turns away NaN, since NaN > 0 is false; zero, negative and
    // infinite distances are refused too. On false the caller's step keeps its old value.
    if (!(s > 0) || !std::isfinite(s))
        return false;
    step = s;
    return true;
}
