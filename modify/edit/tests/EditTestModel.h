#pragma once
// Small NURBS models for the edit operations' tests: table points, polyline
// and single-line curves, faces, and what a result holds.

#include <initializer_list>
#include <vector>

#include "geometry/curve/NurbsCurve.h"
#include "geometry/curve/segments/LineSegment.h"
#include "geometry/mesh/faces/Quad.h"
#include "geometry/mesh/faces/Triangle.h"
#include "geometry/mesh/nurbs/Nurbs.h"

namespace edittest {

using V = Vec3<double>;

inline void Add(Nurbs<double>& m, Element<double>* e) {
    e->elemIndex = m.elems.Count();
    e->RefreshBox();
    m.elems.Add(e, 8);
}
inline int AddPnt(Nurbs<double>& m, const V& p) {
    return m.pnts.AddPoint(p, 16);
}
// A polyline curve through the listed table points.
inline NurbsCurve<double>* AddCur(Nurbs<double>& m, std::initializer_list<int> pts, bool closed = false) {
    DynamicArray<int> idx;
    for (int p : pts)
        idx.Add(p, 8);
    auto* c = new NurbsCurve<double>(m.pnts, idx, closed);
    Add(m, c);
    return c;
}
inline void AddQuad(Nurbs<double>& m, int a, int b, int c, int d) {
    const int idx[4] = {a, b, c, d};
    Add(m, new Quad<double>(m.pnts, nullptr, idx));
}
inline void AddTri(Nurbs<double>& m, int a, int b, int c) {
    const int idx[3] = {a, b, c};
    Add(m, new Triangle<double>(m.pnts, nullptr, idx));
}
// The elements of a model that are curves, in order.
inline std::vector<const BaseCurve<double>*> Curves(const Nurbs<double>& m) {
    std::vector<const BaseCurve<double>*> v;
    for (const Element<double>* e : m.elems)
        if (const auto* c = dynamic_cast<const BaseCurve<double>*>(e))
            v.push_back(c);
    return v;
}
// A curve's first and last positions.
inline V First(const BaseCurve<double>& c) {
    return c.points->Pos(c.SegAt(0)->Pnt(0));
}
inline V Last(const BaseCurve<double>& c) {
    return c.points->Pos(c.LastP().pnt);
}

}  // namespace edittest
