#pragma once
// A model holding one element of each stored kind the reader builds (a
// cubic curve, a flat square with a hole, a Bezier and a NURBS surface over
// 3 x 3 nets), with a UV entry, two UV maps and two materials.

#include <memory>
#include <vector>

#include "geometry/curve/segments/LineSegment.h"
#include "geometry/curve/NurbsCurve.h"
#include "geometry/curve/segments/tests/CurveTestUtil.h"
#include "geometry/mesh/CurveElemType.h"
#include "geometry/mesh/nurbs/Nurbs.h"
#include "geometry/mesh/nurbs/tests/ModelReadBack.h"
#include "geometry/surface/nurbs/BezierSurface.h"
#include "geometry/surface/nurbs/BezierSurfaceElemType.h"
#include "geometry/surface/flat/FlatSurface.h"
#include "geometry/surface/flat/FlatSurfaceElemType.h"
#include "geometry/surface/nurbs/NurbsSurface.h"
#include "geometry/surface/nurbs/NurbsSurfaceElemType.h"

namespace nurbsmodeltest {

inline bool RegisterKinds() {
    return RegisterCurveElemType() && RegisterFlatSurfaceElemType() && RegisterBezierSurfaceElemType() &&
           RegisterNurbsSurfaceElemType();
}

// Closed chain of lines through the table points.
inline Container<BaseSeg<double>>* Ring(Points<double>& pts, const std::vector<int>& idx) {
    auto* c = new Container<BaseSeg<double>>;
    for (size_t i = 0; i < idx.size(); ++i) {
        auto* l = new LineSegment<double>(pts, idx[i], idx[(i + 1) % idx.size()]);
        l->RefreshBox();
        c->Add(l, int(idx.size()));
    }
    return c;
}

// A 3 x 3 NURBS surface over table points idx, row by row, with its iso
// lists (normals and edge walks at the grid's parameters need them).
inline NurbsSurface<double>* Grid3(Points<double>& t, const std::vector<int>& idx) {
    auto* s = new NurbsSurface<double>(&t);
    DynamicGrid<int> g;
    g.Alloc(3, 3);
    for (int u = 0; u < 3; ++u)
        for (int v = 0; v < 3; ++v)
            g[u][v] = idx[size_t(3 * u + v)];
    s->AllocGrid(g, nullptr);
    s->AllocIso(1);
    return s;
}

// Points 0-8 a 3 x 3 grid at z = 0 (Bezier net), 9-17 the same at z = 1
// (NURBS net), 18-21 a square at z = 2 with 22-25 a hole in it, 26 unused.
// Elements: curve (kind 1), flat surface (5), Bezier (6), NURBS (7).
inline void FillFourKinds(Nurbs<double>& m) {
    using V = Vec3<double>;
    for (int k = 0; k < 2; ++k)
        for (int u = 0; u < 3; ++u)
            for (int v = 0; v < 3; ++v)
                m.pnts.AddPoint(V(u, v + 0.25 * u * v, k), 32);
    for (V p : {V(0, 0, 2), V(4, 0, 2), V(4, 4, 2), V(0, 4, 2), V(1, 1, 2), V(3, 1, 2), V(3, 3, 2),
                V(1, 3, 2), V(9, 9, 9)})
        m.pnts.AddPoint(p, 32);
    m.pnts.uvs.Add(PntUv<double>{0, 0.5, 0.25}, 2);
    m.pnts.uvs.Add(PntUv<double>{1, 0.75, 1.0}, 2);
    m.pnts[0].uv = Interval(0, 2);

    auto* cur = new NurbsCurve<double>(m.pnts, curvetest::Cubic(m.pnts, {0, 1, 4, 8}), false);
    cur->sketch = 2;
    AddElem(m, cur, -1);

    Container<Container<BaseSeg<double>>> loops;
    loops.Add(Ring(m.pnts, {18, 19, 20, 21}), 2);
    loops.Add(Ring(m.pnts, {22, 23, 24, 25}), 2);
    AddElem(m, new FlatSurface<double>(m.pnts, nullptr, loops, e_CwAcw_Acw, V(0, 0, 1)), 0);

    auto* bez = new BezierSurface<double>(&m.pnts);
    bez->KnotUM() = BKnot<double>(2, false, 3);
    bez->KnotVM() = BKnot<double>(2, false, 3);
    bez->NetM().Alloc(3, 3);
    for (int u = 0; u < 3; ++u)
        for (int v = 0; v < 3; ++v)
            bez->NetM()[u][v].AllocCpPnt(m.pnts.Pos(3 * u + v), 3 * u + v);
    bez->RefreshBox();
    AddElem(m, bez, 1);

    auto* nurbs = new NurbsSurface<double>(&m.pnts);
    DynamicGrid<int> idx;
    idx.Alloc(3, 3);
    for (int u = 0; u < 3; ++u)
        for (int v = 0; v < 3; ++v)
            idx[u][v] = 9 + 3 * u + v;
    nurbs->AllocGrid(idx, nullptr);
    nurbs->sketch = 4;
    AddElem(m, nurbs, 1);

    m.uvNames.Add(new DynamicString<char>("uv0"), 2);
    m.uvNames.Add(new DynamicString<char>("uv1"), 2);
    m.matNames.Add(new DynamicString<char>("wood"), 2);
    m.matNames.Add(new DynamicString<char>("glass"), 2);
}

}  // namespace nurbsmodeltest
