#pragma once
// UV remapping record of one element for one UV map, made while elements are
// copied between models. Only the owning slot of the element exists so far;
// the record's contents come with the UV maps.

#include "foundation/DynamicArray.h"
#include "foundation/SPointer.h"
#include "foundation/Vec.h"
#include "geometry/base/Points.h"

template <class T>
class ElemRemapUv {
public:
    ElemRemapUv() = default;
    ElemRemapUv(const ElemRemapUv&) = default;
    ElemRemapUv& operator=(const ElemRemapUv&) = default;
    virtual ~ElemRemapUv() = default;

    // ---- what the fast remap asks of a record: the UV maps the element uses,
    // and the UV of a point on the element in one of them (map -1 when none;
    // the kinds answer it, the owning slot copies records through this base).
    virtual PntUv<T> CalcPntUv(const Vec3<T>& /*pnt*/, int /*map*/) const { return PntUv<T>(); }

    // Per-thread scratch array of the records; each user empties it first.
    SMBUFF_SCOPE_SL(U32Buff_GetScopeSL, DynamicArray<unsigned int>)

    DynamicArray<int> uvMapI;
};
