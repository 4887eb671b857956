#pragma once
// Flat surfaces for the edge, snap and draw tests: loops of lines through
// store points, closed cubics and clamped splines, and a surface made of
// given loops with a given orientation.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "foundation/Container.h"
#include "geometry/curve/segments/BSplineSegment.h"
#include "geometry/curve/segments/LineSegment.h"
#include "geometry/curve/NurbsCurve.h"
#include "geometry/curve/segments/tests/SegTestUtil.h"
#include "geometry/surface/flat/FlatSurface.h"

namespace fsuretest {

using V3 = Vec3<double>;
using FSur = FlatSurface<double>;
using Seg = BaseSeg<double>;
using Cur = NurbsCurve<double>;

// The names the flat surface element tests give the kinds, for `using
// namespace fsuretest::names`.
namespace names {
using V = Vec3<double>;
using FSur = FlatSurface<double>;
using Seg = BaseSeg<double>;
using Chain = Container<Seg>;
using Line = LineSegment<double>;
}  // namespace names

// Store points at the positions; returns the index of the first.
inline int AddPnts(Points<double>& pts, const std::vector<V3>& pos) {
    const int first = pts.Count();
    for (const V3& p : pos)
        pts.AddPoint(p, 16);
    return first;
}

// A closed curve of lines through the store points, back to the first.
inline Cur* LineLoop(Points<double>& pts, const std::vector<int>& idx) {
    Container<Seg> chain;
    for (size_t i = 0; i < idx.size(); ++i) {
        auto* l = new LineSegment<double>(pts, idx[i], idx[(i + 1) % idx.size()]);
        l->RefreshBox();
        chain.Add(l, int(idx.size()));
    }
    return new Cur(pts, chain, true);
}

// A spline of kind BSplineSegment over the store points (one reference
// each, in order) and the knots; closed marks a periodic segment.
inline BSplineSegment<double>* Spline(const Points<double>& pts, const std::vector<int>& idx, int p,
                                      const std::vector<double>& knots, bool closed) {
    std::vector<V3> pos;
    for (int i : idx)
        pos.push_back(pts.Pos(i));
    auto* s = segtest::MakeSeg<BSplineSegment<double>>(pos, segtest::MakeKnot(p, knots), {}, -1);
    for (int i = 0; i < int(idx.size()); ++i)
        s->PM(i).pnt = idx[i];
    s->closed = closed ? 1 : 0;
    s->RefreshBox();
    return s;
}

// A closed cubic through five store points from first: eight references,
// the last three repeating the first three.
inline Cur* ClosedCubicLoop(Points<double>& pts, int first) {
    std::vector<int> idx;
    for (int i = 0; i < 8; ++i)
        idx.push_back(first + i % 5);
    auto* s = Spline(pts, idx, 3, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, true);
    return new Cur(pts, s, true);
}

// A closed cubic through eight points of the circle of radius r about
// (cx, cy, 0), on new store points.
inline BaseSeg<double>* CircleCubic(Points<double>& pts, double cx, double cy, double r) {
    DynamicArray<V3> p;
    for (int i = 0; i < 8; ++i)
        p.Add(V3(cx + r * std::cos(i * M_PI / 4), cy + r * std::sin(i * M_PI / 4), 0), 8);
    auto* s = new BSplineSegment<double>(p, e_p(3), true);
    s->RefreshNoPnt(pts);
    s->LockClosed();
    s->RefreshBox();
    return s;
}

// A surface of the loops (ownership passes), outer loop first, with the
// given orientation; the box is current.
inline std::unique_ptr<FSur> LoopSurf(Points<double>& pts, const std::vector<Cur*>& loops, int orient,
                                      int elem = 0) {
    auto s = std::make_unique<FSur>(&pts);
    for (Cur* c : loops)
        s->loopCurs.Add(c, 4);
    s->loopOrient = orient;
    s->elemIndex = elem;
    s->RefreshBox();
    return s;
}

// The square (0,0)-(4,0)-(4,4)-(0,4) in z = 0, anticlockwise seen from +z.
inline std::vector<V3> Square(double lo, double hi) {
    return {V3(lo, lo, 0), V3(hi, lo, 0), V3(hi, hi, 0), V3(lo, hi, 0)};
}

// The orientation the surface's own geometry gives its loops.
inline int GeomOrient(FSur& s) {
    const int keep = s.loopOrient;
    s.loopOrient = -1;
    s.AllocFSurOrient();
    const int o = s.loopOrient;
    s.loopOrient = keep;
    return o;
}

}  // namespace fsuretest
