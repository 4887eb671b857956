/*
 * Gives the ray leaving a curve at a picked open end, and fails for a pick that is not one.
 */
#include "geometry/curve/segments/BaseSeg.h"
#include "geometry/curve/CurPick.h"
#include "geometry/loops/Cur.h"
#include "geometry/loops/Curs.h"

bool Curs::CalcOpenEndRay(BRay3<double>& ray, const CurPick<double>& pick) const {
    if (!IsOpenCurPick(pick))
        return false;
    const BaseSeg<double>* s = CurAt(pick.elem)->SegAt(pick.edge);
    if (IsOpenSegStartPick(pick)) {
        s->CalcTan(ray, s->StartT());
        // The start tangent runs into the curve, so it is turned outward.
        ray.d = -ray.d;
    } else {
        s->CalcTan(ray, s->EndT());
    }
    return true;
}
