// The flat surface's UV remap record. Built here rather than with the other
// member bodies: only this member needs the record kinds.
#include "geometry/surface/flat/FlatSurface.h"
#include "geometry/surface/SurfRemapUv.h"

template <class T>
ElemRemapUv<T>* FlatSurface<T>::CalcElemRemapUv(int mapCnt) const {
    return new FlatRemapUv<T>(*this, mapCnt);
}

template ElemRemapUv<double>* FlatSurface<double>::CalcElemRemapUv(int) const;
