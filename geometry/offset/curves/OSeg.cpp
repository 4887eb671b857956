// Offset segments, built once for double.

#include "geometry/intersect/SegCutEdg.h"
#include "geometry/offset/curves/OSegBuild.h"
#include "geometry/offset/curves/OSegDivide.h"

// The cut record is complete here, so the owner can delete it.
template <class T>
OSeg<T>::OSeg() = default;

template <class T>
OSeg<T>::~OSeg() = default;

template class OSeg<double>;
