/*
 * Puts handles into the shape sketchers' slots and ties them to the work UCS; the constraint is
 * stored on the handle, so it must be set again after NewSlotHnd replaces one.
 */
#include "tools/framework/CsHnd.h"
#include "tools/framework/UcsConstr.h"
#include "tools/sketch/cs/CsTool.h"

HndLeg* CsTool::NewSlotHnd(SObject<HndLeg>& slot, const Vec3<double>& p, int32_t number, int flags) {
    slot.MoveObj(new CsHnd(p, number, this, flags));
    return slot.GetM();
}

void CsTool::UcsConstrainSlot(SObject<HndLeg>& slot) {
    const BUcs* ucs = WorkUcsC();
    if (HndLeg* h = slot.GetM(); h && ucs)
        h->constr.MoveObj(new UcsConstr(*ucs));
}

void CsTool::PivotConstrainSlot(SObject<HndLeg>& slot, const SObject<HndLeg>& pivot,
                                const CSys<double>* frame) {
    const BUcs* ucs = WorkUcsC();
    // The pivot slot is read now; a handle put there later is not followed.
    if (HndLeg* h = slot.GetM(); h && ucs)
        h->constr.MoveObj(new PivUcsConstr(*ucs, frame, SSlave<HndLeg>(pivot.Get())));
}
