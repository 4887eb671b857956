#include "geometry/surface/flat/FlatSurfaceElemType.h"

#include "geometry/curve/ElemSkip.h"
#include "geometry/mesh/nurbs/Nurbs.h"
#include "geometry/surface/flat/FlatSurface.h"

namespace {

Element<double>* MakeFlatSurface(Points<double>& table) {
    return Element<double>::MakeRead<FlatSurface<double>>(e_ElemType_FlatSurface, &table);
}

// The stored block as FlatSurface::Import takes it: header, the loop
// orientation (from kFSurOrientVersion), the loop count, then each loop's
// kind word and curve block.
bool SkipFlatSurface(MemBlockR& r, double version) {
    int32_t n = 0;
    if (!SkipStoredElemHeader(r, version) ||
        (version >= kFSurOrientVersion && !SkipStoredBytes(r, sizeof(int32_t))) || !r.ReadNext(n))
        return false;
    for (int32_t i = 0; i < n; ++i) {
        int32_t type = 0;
        if (!r.ReadNext(type) || type != e_ElemType_Curve || !SkipStoredCurve(r, version))
            return false;
    }
    return true;
}

}  // namespace

bool RegisterFlatSurfaceElemType() {
    return Nurbs<double>::RegisterElemType(e_ElemType_FlatSurface, &MakeFlatSurface, &SkipFlatSurface);
}
