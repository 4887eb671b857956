#pragma once
// A random spline segment from the hard cases: repeated, uneven, tiny and
// huge knots (periodic when closed), weights far from 1 for the rational
// kind, coordinates tiny, plain or huge.

#include <memory>
#include <random>
#include <vector>

#include "geometry/curve/segments/tests/SegTestUtil.h"
#include "geometry/curve/tests/BasisDefinition.h"

namespace segtest {

template <class S>
std::unique_ptr<S> HardSeg(std::mt19937& g, int p, int n, bool closed) {
    std::uniform_real_distribution<double> f(-1, 1), wt(0.05, 20);
    const double sizes[] = {1e-9, 1.0, 1e9};
    const BKnot<double> k = basisdef::HardKnot(g, p, n, closed);
    const double size = sizes[g() % 3];
    std::vector<Vec3<double>> pts;
    std::vector<double> w;
    for (int i = 0; i < n; ++i) {
        const Vec3<double> q(f(g), f(g), f(g));
        pts.push_back(q * size);
        const double wi = wt(g);
        if (S::kRational)
            w.push_back(wi);
    }
    return std::unique_ptr<S>(MakeSeg<S>(pts, k, w));
}

}  // namespace segtest
