#pragma once
// Curves of lines on a point table for the curve tests, built directly from
// segments so that each test states its chain exactly, and per-segment
// flag lists.

#include <memory>
#include <vector>

#include "foundation/DynamicArray.h"
#include "geometry/base/Points.h"
#include "geometry/curve/NurbsCurve.h"
#include "geometry/curve/segments/LineSegment.h"

namespace curvefx {

using V3 = Vec3<double>;
using Curve = NurbsCurve<double>;
using CurveP = std::unique_ptr<Curve>;

struct CurveStore {
    Points<double> store;

    std::vector<int> AddPnts(const std::vector<V3>& pos) {
        std::vector<int> idx;
        for (const V3& p : pos)
            idx.push_back(store.AddPoint(p, 16));
        return idx;
    }
    // Lines between consecutive table points, and back to the first when closed.
    CurveP Poly(const std::vector<int>& idx, bool closed) {
        CurveP c(new Curve(&store));
        const int n = int(idx.size()), k = closed ? n : n - 1;
        for (int j = 0; j < k; ++j)
            c->MoveSegBB(new LineSegment<double>(store, idx[j], idx[(j + 1) % n]), k);
        c->closed = closed;
        return c;
    }
};

// n flags, those listed set.
inline DynamicArray<bool> Flags(int n, const std::vector<int>& set) {
    DynamicArray<bool> f;
    f.ReAlloc(n);
    for (int i = 0; i < n; ++i)
        f[i] = false;
    for (int i : set)
        f[i] = true;
    return f;
}

}  // namespace curvefx
