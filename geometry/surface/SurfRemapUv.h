#pragma once
// The UV remap record of grid surfaces: the surface is asked at every call,
// so the record holds the surface (not owned; it must outlive the record).
// Planar elements have theirs in geometry/mesh/FlatRemapUv.h.

#include "foundation/Vec.h"
#include "geometry/base/ElemRemapUv.h"
#include "geometry/mesh/FlatRemapUv.h"

template <class T>
class GridSurface;

// The record of grid surfaces: the surface interpolates from the control
// points around the point's foot.
template <class T>
class GSurRemapUv : public ElemRemapUv<T> {
public:
    const GridSurface<T>* elem = nullptr;

    // uvMapI = the maps the surface uses.
    explicit GSurRemapUv(const GridSurface<T>& s);
    ~GSurRemapUv() override = default;

    PntUv<T> CalcPntUv(const Vec3<T>& pos, int map) const override;
};

extern template class GSurRemapUv<double>;
extern template class GSurRemapUv<float>;
