#pragma once
// The 2-D box of a curve in a frame, from points sampled along every knot
// span; built with the curve class (NurbsCurve.cpp, NurbsCurveFloat.cpp).

#include "geometry/curve/NurbsCurve.h"

template <class T>
void NurbsCurve<T>::Box2DFit(Box2<T>& box, const CSys<T>& cs) const {
    DynamicArray<Vec3<T>> pts;
    for (int i = 0; i < this->SegCount(); ++i)
        if (const BaseSeg<T>* s = this->SegAt(i))
            s->CalcSpanDivPoints(pts, 4, false);
    DynamicArray<Vec2<T>> flat;
    flat.ReAlloc(pts.Count());
    for (int i = 0; i < pts.Count(); ++i) {
        Vec3<T> q;
        cs.CalcPntWorldToIjk(q, pts[i]);
        flat[i] = Vec2<T>(q.x, q.y);
    }
    if (flat.Count() > 0)
        box.SetPntArray(&flat[0], flat.Count());
}
