#pragma once
// Small readers the stair files share: segment ends and step option values.

#include <memory>

#include "geometry/curve/segments/BaseSeg.h"
#include "options/building/StepOpt.h"

namespace stairgeom {

using Seg = BaseSeg<double>;
using V3 = Vec3<double>;
using SegPtr = std::unique_ptr<Seg>;

inline V3 FirstCp(const Seg& s) {
    V3 p;
    s.CalcCp(p, 0);
    return p;
}

inline V3 LastCp(const Seg& s) {
    V3 p;
    s.CalcCp(p, s.Count() - 1);
    return p;
}

// An enumeration or integer tag's value, 0 when the tag holds neither.
inline int IntOf(const StepsOpt& opt, int tag) {
    if (const EnumICell* e = opt.At<EnumICell>(tag))
        return e->m_val;
    const IntCell* v = opt.At<IntCell>(tag);
    return v ? v->m_val : 0;
}

// A distance tag's value, 0 when the tag holds none.
inline double DistOf(const StepsOpt& opt, int tag) {
    const DistCell* d = opt.At<DistCell>(tag);
    return d ? d->m_val : 0.0;
}

}  // namespace stairgeom
