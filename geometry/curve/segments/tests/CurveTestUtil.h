#pragma once
// Curves for the curve-element tests: a curve taking over a chain,
// polylines through positions, clamped cubics on table points.

#include <cmath>
#include <vector>

#include "foundation/Container.h"
#include "foundation/DynamicArray.h"
#include "geometry/curve/segments/BSplineSegment.h"
#include "geometry/curve/NurbsCurve.h"
#include "geometry/curve/segments/tests/SegTestUtil.h"

namespace curvetest {

// A curve taking over the segments of chain (its slots emptied); each
// segment's box is refreshed first so the curve's box is their union.
inline NurbsCurve<double>* Adopt(Points<double>& table, Container<BaseSeg<double>>& chain, bool closed) {
    for (int j = 0; j < chain.Count(); ++j)
        if (chain[j])
            chain[j]->RefreshBox();
    return new NurbsCurve<double>(table, chain, closed);
}

// Lines through the positions, back to the first when closed; no points.
inline NurbsCurve<double>* Poly(Points<double>& table, const std::vector<Vec3<double>>& pos, bool closed) {
    DynamicArray<Vec3<double>> arr;
    for (const Vec3<double>& p : pos)
        arr.Add(p, 8);
    return NurbsCurve<double>::CreateLine(table, arr, closed);
}

// A clamped cubic of one span over table points idx, referring to them.
inline BSplineSegment<double>* Cubic(const Points<double>& table, const std::vector<int>& idx) {
    std::vector<Vec3<double>> p;
    for (int i : idx)
        p.push_back(table.Pos(i));
    auto* s =
        segtest::MakeSeg<BSplineSegment<double>>(p, segtest::MakeKnot(3, {0, 0, 0, 0, 1, 1, 1, 1}), {}, -1);
    for (int i = 0; i < int(idx.size()); ++i)
        s->PM(i).pnt = idx[i];
    return s;
}

// The uniform closed cubic over the hexagon of radius 2 about the origin in
// the plane z = 0 (no table points): radius 5/3 at its knots (angles 0, 60,
// ...), about 1.66 between them.
inline BSplineSegment<double>* HexagonCubic() {
    auto* s = new BSplineSegment<double>;
    s->AllocP(9);
    for (int i = 0; i < 9; ++i) {
        const double a = (i % 6) * M_PI / 3;
        s->PM(i).AllocCp(Vec3<double>(2 * std::cos(a), 2 * std::sin(a), 0));
    }
    s->knot.ReAlloc(0);
    for (int i = 0; i < 13; ++i)
        s->knot.Add(double(i - 3), 16);
    s->knot.p = 3;
    s->RefreshClosed();
    return s;
}

}  // namespace curvetest
