#pragma once
// The box the solid benchmarks build from: corner k at x of bit 1, y of
// bit 2 and z of bit 4 (lo for a clear bit, hi for a set one) and six quads
// of corners, each anticlockwise seen from outside.

#include "geometry/polys/Polys.h"

namespace benchbox {

inline constexpr int kQuads[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                     {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};

inline Vec3<double> Corner(const Vec3<double>& lo, const Vec3<double>& hi, int k) {
    return Vec3<double>(k & 1 ? hi.x : lo.x, k & 2 ? hi.y : lo.y, k & 4 ? hi.z : lo.z);
}

// The box from lo to hi as eight new points and six quads of s.
inline void AddBox(Polys& s, const Vec3<double>& lo, const Vec3<double>& hi) {
    const int base = s.pnts.Count();
    for (int k = 0; k < 8; ++k)
        s.pnts.AddPoint(Corner(lo, hi, k), 8);
    for (const auto& f : kQuads) {
        const int idx[4] = {base + f[0], base + f[1], base + f[2], base + f[3]};
        s.AddPol(idx, 4, 8);
    }
}

}  // namespace benchbox
