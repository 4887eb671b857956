/*
 * Captures a grid surface's map list at construction, then forwards each point query to that
 * surface.
 */
#include "geometry/surface/SurfRemapUv.h"

#include "geometry/surface/grid/GridSurface.h"

// ---- GSurRemapUv

template <class T>
GSurRemapUv<T>::GSurRemapUv(const GridSurface<T>& s) : elem(&s) {
    s.CalcElemUvMapI(this->uvMapI);
}

template <class T>
PntUv<T> GSurRemapUv<T>::CalcPntUv(const Vec3<T>& pos, int map) const {
    // A null elem yields a default-constructed PntUv.
    return elem ? elem->CalcInterpPntUv(pos, map) : PntUv<T>();
}

template class GSurRemapUv<double>;
template class GSurRemapUv<float>;
