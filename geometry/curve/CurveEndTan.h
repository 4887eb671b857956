#pragma once
// The outward tangent at a curve's end, where stair and railing paths are
// continued.

#include "geometry/curve/NurbsCurve.h"

template <class T>
void NurbsCurve<T>::CalcEndTan(BRay3<T>& ray) const {
    const SegT* s = this->SegAt(SegCount() - 1);
    if (!s)
        return;
    s->CalcTan(ray, s->EndT());
}
