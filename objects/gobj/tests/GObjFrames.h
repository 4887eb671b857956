#pragma once
// The frames the cutting tests draw in (the x-y plane and an oblique one
// off the origin), points moved in and out of them, and a face's area.

#include <vector>

#include "foundation/CSys.h"
#include "foundation/Vec.h"

namespace gobjtest {

inline CSys<double> Flat() {
    using V = Vec3<double>;
    return CSys<double>(V(1, 0, 0), V(0, 1, 0), V(0, 0, 1), V());
}
inline CSys<double> Oblique() {
    using V = Vec3<double>;
    const V i = V(1, 0.2, 0.3).Normalized();
    const V k = i.Cross(V(0.1, 1, -0.4)).Normalized();
    return CSys<double>(i, k.Cross(i), k, V(3, -2, 5));
}
// (x, y, z) of cs in world.
inline Vec3<double> W(const CSys<double>& cs, double x, double y, double z = 0) {
    Vec3<double> out;
    cs.CalcPntIjkToWorld(out, Vec3<double>(x, y, z));
    return out;
}
// The world point p in cs.
inline Vec3<double> L(const CSys<double>& cs, const Vec3<double>& p) {
    Vec3<double> out;
    cs.CalcPntWorldToIjk(out, p);
    return out;
}
// The area of the planar polygon f.
inline double Area(const std::vector<Vec3<double>>& f) {
    Vec3<double> sum;
    for (size_t k = 0; k < f.size(); ++k)
        sum = sum + f[k].Cross(f[(k + 1) % f.size()]);
    return sum.Length() / 2;
}

}  // namespace gobjtest
