#pragma once
// The UV remap record of grid surfaces; one body for every grid kind.

#include "geometry/surface/grid/GridSurface.h"
#include "geometry/surface/SurfRemapUv.h"

template <class T>
ElemRemapUv<T>* GridSurface<T>::CalcElemRemapUv(int /*mapCnt*/) const {
    return new GSurRemapUv<T>(*this);
}
