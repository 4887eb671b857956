// The shape builders for both scalars.

#include "geometry/curve/Arcs.h"

// PolyLine is instantiated only for VectorArray points; any other point container is instantiated
// implicitly from the header's template body. The last line carries its own semicolon, so uses
// need none.
#define STAVORA_ARCS_INSTANCE(T)                                                                  \
    template struct ArcBezier<T>;                                                                 \
    template void AllocArcBezier<T>(BaseSeg<T>&, const Vec3<T>&, const Vec3<T>&, const Vec3<T>&); \
    template void CreateArc<T>(Container<BaseSeg<T>>&, e_SegType, T, T);                          \
    template void RectCS<T>(Container<BaseSeg<T>>&, T);                                           \
    template void PolyLine<T, VectorArray<Vec3<T>, T>>(Container<BaseSeg<T>>&,                    \
                                                       const VectorArray<Vec3<T>, T>&, bool);

// Use the macro once per scalar: repeating an explicit instantiation definition breaks the
// one-definition rule.
STAVORA_ARCS_INSTANCE(double)
STAVORA_ARCS_INSTANCE(float)
