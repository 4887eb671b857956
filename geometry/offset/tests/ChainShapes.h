#pragma once
// Long chains whose far parts come near each other, for the offsets' tests
// of near pairs of pieces far apart in the chain.

#include <cmath>
#include <numbers>
#include <vector>

#include "foundation/Vec.h"

namespace chainshapes {

using V3 = Vec3<double>;

// m points round twice, the two turns up to 2 a apart (crossing twice).
inline std::vector<V3> RoundTwice(int m, double a) {
    std::vector<V3> p;
    for (int i = 0; i < m; ++i) {
        const double t = 4 * std::numbers::pi * i / m;
        const double r = 10 + a * std::cos(t / 2);
        p.push_back(V3(r * std::cos(t), r * std::sin(t), 0));
    }
    return p;
}

// m + 1 points of an open spiral of some turns, its arms gap apart.
inline std::vector<V3> Spiral(int m, double gap, double turns) {
    std::vector<V3> p;
    for (int i = 0; i <= m; ++i) {
        const double t = 2 * std::numbers::pi * turns * i / m;
        const double r = 5 + gap * t / (2 * std::numbers::pi);
        p.push_back(V3(r * std::cos(t), r * std::sin(t), 0));
    }
    return p;
}

// m points of a ring of radius 10 wobbling by wob (up to 0.02 it stays
// convex) seven times round.
inline std::vector<V3> WobblyRing(int m, double wob) {
    std::vector<V3> p;
    for (int i = 0; i < m; ++i) {
        const double t = 2 * std::numbers::pi * i / m;
        const double r = 10 * (1 + wob * std::sin(7 * t));
        p.push_back(V3(r * std::cos(t), r * std::sin(t), 0));
    }
    return p;
}

}  // namespace chainshapes
