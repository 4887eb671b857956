// Offset samples, built once: every operation for double, the refit and the
// transfer for float (cached display geometry).

#include "geometry/offset/surfaces/OIsoBodies.h"

template struct OIso<double>;
template void ApplyOIsoRule<double>(double*, int, e_OIso);

template bool OIso<float>::OffsetSegIso(BaseSeg<float>&, const DynamicArray<OIso<float>>&, bool);
template BaseSeg<float>* OIso<float>::TransferSegIso(const BaseSeg<float>&, const DynamicArray<Vec3<float>>&,
                                                     const DynamicArray<float>*);
template BaseSeg<float>* OIso<float>::TransferSegIso(const BaseSeg<float>&, const DynamicGrid<Vec3<float>>&,
                                                     int, const DynamicArray<float>*);
template DynamicArray<OIso<float>>& OIso<float>::TransferBuffM();
