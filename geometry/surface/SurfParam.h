#pragma once
// Parameters of a data grid for surface interpolation: the chord-length
// parameters of every line in one direction, averaged into one list that all
// lines share. Rows are U, columns V; homogeneous grids measure all four
// components.

#include "foundation/DynamicArray.h"
#include "foundation/ObjectArray.h"
#include "foundation/Vec.h"

// One U parameter per row of g, averaged over the columns (closed: one more,
// the closing chord). Columns too short or of zero length are left out; when
// none is left, u stays empty.
template <class T, class V>
void CalcParamAverageUkEq95(DynamicArray<T>& u, const DynamicGrid<V>& g, bool closed);

// One V parameter per column of g, averaged over the rows.
template <class T, class V>
void CalcParamAverageVkEq95(DynamicArray<T>& v, const DynamicGrid<V>& g, bool closed);

// Built once in SurfParam.cpp.
#define STAVORA_SURFPARAM_INSTANCE(EXT, T, V)                                                      \
    EXT template void CalcParamAverageUkEq95<T, V>(DynamicArray<T>&, const DynamicGrid<V>&, bool); \
    EXT template void CalcParamAverageVkEq95<T, V>(DynamicArray<T>&, const DynamicGrid<V>&, bool);
STAVORA_SURFPARAM_INSTANCE(extern, double, Vec3<double>)
STAVORA_SURFPARAM_INSTANCE(extern, double, Vec4<double>)
