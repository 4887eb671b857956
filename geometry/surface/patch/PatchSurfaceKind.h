#pragma once
// The surface kind a patch builder fills: rational when a rational segment
// takes part, else plain. Included only by PatchSurface*.cpp.

#include <memory>

#include "geometry/surface/nurbs/BezierSurface.h"
#include "geometry/surface/nurbs/NurbsSurface.h"

namespace patchsurf_detail {

// A new surface of the kind on the store, handed to fill (which answers
// whether it filled it); kept when filled, else deleted and null.
template <class T, class F>
GridSurface<T>* FillNew(Points<T>& table, bool rational, F&& fill) {
    auto run = [&](auto made) -> GridSurface<T>* {
        if (!fill(*made))
            return nullptr;
        return made.release();
    };
    if (rational)
        return run(std::make_unique<NurbsSurface<T>>(&table));
    return run(std::make_unique<BezierSurface<T>>(&table));
}

// The highest kind among the segments (null ones left out), at least low.
template <class T>
e_SegType HighestKind(const Container<BaseSeg<T>>& segs, e_SegType low) {
    int k = low;
    for (int i = 0; i < segs.Count(); ++i)
        if (segs[i] && segs[i]->SegType() > k)
            k = segs[i]->SegType();
    return e_SegType(k);
}

// Some segment of the buffer is rational.
template <class T>
bool AnyRational(const Container<BaseSeg<T>>& segs) {
    for (int i = 0; i < segs.Count(); ++i)
        if (segs[i] && segs[i]->IsNSEG())
            return true;
    return false;
}

}  // namespace patchsurf_detail
