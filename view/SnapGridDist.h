#pragma once
// The grid step of the snap options (SnapOpt::CalcGridDist), built where
// the viewports are.

#include <cmath>

#include "foundation/CSys.h"
#include "options/drawing/SnapOpt.h"
#include "view/Vpt.h"

// Mode 1: the fixed value as it is. Otherwise d is the world length of
// pixels where the camera ray meets the plane: pixels / UnitSizePix there
// when the viewport gives a scale, else pixels times its pixel size (the
// viewports here give no scale, and a division by their 0 has no step).
// Then 1, 2 or 5 times the power of ten below d (below 1.5, 3.5 and beyond
// times it); 0 when d, or the step, is not positive or not finite.
template <class T>
T SnapOpt::CalcGridDist(const Vpt<T>& vpt, const CSys<T>& plane, int mode, int pixels, T fixed) {
    if (mode == 1)
        return fixed;
    Vec3<T> at;
    plane.IntersectEventCSys(at, vpt.CamRay());
    const T scale = vpt.UnitSizePix(at);
    const T d = scale > T(0) && std::isfinite(scale) ? T(pixels) / scale : T(pixels) * vpt.ScrPixSizeUnits();
    if (!(d > T(0)) || !std::isfinite(d))
        return T(0);
    const T p = std::pow(T(10), std::floor(std::log10(d)));
    const T r = d / p;
    const T step = r < T(1.5) ? p : (r < T(3.5) ? T(2) * p : T(5) * p);
    return step > T(0) && std::isfinite(step) ? step : T(0);
}
