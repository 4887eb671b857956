// Setbacks of the strip between two flat polygons, in closed form from the
// angle between their normals.

#include <cmath>

#include "geometry/offset/round/RCorn.h"
#include "geometry/offset/round/RoundSurface.h"

template <class T>
T RoundSurface<T>::CalculateSetbackAngle(int mode, T a, T v) {
    if (!std::isfinite(a) || !std::isfinite(v) || a < T(0) || a > T(M_PI))
        return T(0);
    // Coplanar faces need no strip, and faces folded onto each other would
    // need an unbounded one: neither gets a fillet or chamfer.
    const bool parallel = a < T(0.001) || a > T(M_PI - 0.001);
    const T half = T(M_PI / 2) - a / 2;
    T d = 0;
    switch (mode) {
        case e_RoundMode_Fillet:
            d = parallel ? T(0) : v / std::tan(half);
            break;
        case e_RoundMode_Chamfer:
            d = parallel ? T(0) : (v / 2) / std::sin(half);
            break;
        case e_RoundMode_Blend:
            d = v;
            break;
        default:
            break;
    }
    return std::isfinite(d) ? d : T(0);
}

template <class T>
T RoundSurface<T>::CalculateSetbackFlat(int mode, const Vec3<T>& nA, const Vec3<T>& nB, T v) {
    // A face without a normal has no edge to round.
    if (!(nA.LengthSq() > 0) || !(nB.LengthSq() > 0))
        return T(0);
    return CalculateSetbackAngle(mode, nA.Angle(nB), v);
}

template double RoundSurface<double>::CalculateSetbackAngle(int, double, double);
template double RoundSurface<double>::CalculateSetbackFlat(int, const Vec3<double>&, const Vec3<double>&,
                                                           double);
