// The face of a host polygon of four corners: a quad, or a triangle where
// one pair of neighbouring corners repeats a point.

#include "geometry/curve/Element.h"
#include "geometry/mesh/faces/Quad.h"
#include "geometry/mesh/faces/Triangle.h"

template <class T>
Element<T>* Element<T>::CreateQuadTri(Points<T>& table, st_GCorePolygon* host, const Ref& a, const Ref& b,
                                      const Ref& c, const Ref& d) {
    auto co = [](const Ref& x, const Ref& y) { return x.pnt >= 0 && x.pnt == y.pnt && x.state == y.state; };
    const bool ab = co(a, b), bc = co(b, c), cd = co(c, d), da = co(d, a);
    if (!ab && !bc && !cd && !da)
        return new Quad<T>(table, host, a, b, c, d);
    if (ab)
        return bc || cd || da ? nullptr : new Triangle<T>(table, host, b, c, d);
    if (da && !bc && !cd)
        return new Triangle<T>(table, host, a, b, c);
    if (cd && !bc && !da && !co(a, c))
        return new Triangle<T>(table, host, a, b, d);
    if (bc && !cd && !da && !co(b, d))
        return new Triangle<T>(table, host, a, c, d);
    return nullptr;
}

template Element<double>* Element<double>::CreateQuadTri(Points<double>&, st_GCorePolygon*,
                                                         const PRef<double>&, const PRef<double>&,
                                                         const PRef<double>&, const PRef<double>&);
