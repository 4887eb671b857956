/*
 * Projects a listed polygon into a plane frame and answers angle and inside questions on the
 * projection. The constructor settles the frame first, turns the list if asked, projects the
 * points, then fixes the orientation and builds the boxes. Points and list are kept in the same
 * order, so pnts[i] stays the projection of list[i]. The angle methods rely on the orientation
 * having been set, and the inside test on the boxes.
 */
#include "geometry/mesh/faces/Polygon2D.h"

#include <algorithm>
#include <new>
#include <numbers>
#include <type_traits>

#include "foundation/PlaneGeom.h"
#include "geometry/base/Points.h"
#include "geometry/mesh/pol/PolPredicates.h"
#include "geometry/mesh/pol/PolyEdgeCuts.h"

template <class T>
template <class P>
Polygon2D<T>::Polygon2D(const P& points, DynamicArray<int>& list, bool outline, bool orient, bool align,
                        const CSys<T>* frame, bool avoidAcw) {
    const int n = list.Count();
    // Two points span no plane, so they pass only with a given frame.
    if (n < 2 || (n == 2 && !frame))
        return;
    for (int i = 0; i < n; ++i)
        if (list[i] < 0 || list[i] >= points.Count())
            return;
    if (frame) {
        cs = *frame;
    } else if (!CornerFrame(points, list, 0)) {
        // A straight first corner would leave the top-view fallback frame,
        // which projects most planes wrongly: take the first corner that has
        // a normal, and nothing when none has.
        int i = 1;
        while (i < n && !CornerFrame(points, list, i))
            ++i;
        if (i == n)
            return;
    }
    // The list is turned before the projection, so the points below come out in the new order.
    if (outline && align && frame) {
        int shift;
        _AlignPolWind(shift, points, list, frame->K);
    }
    pnts.ReAlloc(n);
    for (int i = 0; i < n; ++i)
        pnts[i] = cs.CalcPntWorldToIj(PntRecPos(points[list[i]]));
    if (orient) {
        const bool a = CalcAcwOrient2dFnc(pnts);
        if (outline) {
            acw = a;
        } else if (a == avoidAcw) {
            // Both branches end with acw == !avoidAcw. With avoidAcw true, an anticlockwise loop
            // is reversed and a clockwise one kept, and either ends clockwise.
            list.Reverse();
            pnts.Reverse();
            acw = !a;
        } else {
            acw = a;
        }
        orientSet = true;
    }
    BuildBoxes();
    // Set last: every early return above leaves idx null and pnts empty.
    idx = &list;
}

template <class T>
template <class P>
bool Polygon2D<T>::CornerFrame(const P& points, const DynamicArray<int>& list, int i) {
    const int n = list.Count();
    const Vec3<T> a = PntRecPos(points[list[i]]), b = PntRecPos(points[list[WrapIndex(i + 1LL, n)]]),
                  c = PntRecPos(points[list[WrapIndex(i - 1LL, n)]]);
    return cs.AllocPol(a, b, c);
}

template <class T>
Polygon2D<T>::Polygon2D(const Polygon2D& o)
    : pnts(o.pnts), cs(o.cs), orientSet(o.orientSet), acw(o.acw), box(o.box), edgBoxes(o.edgBoxes) {}

template <class T>
void Polygon2D<T>::BuildBoxes() {
    const int n = pnts.Count();
    box = Box2<T>();
    edgBoxes.ReAlloc(n);
    for (int i = 0; i < n; ++i) {
        box += pnts[i];
        // The array's slots are raw storage: construct each box in place.
        new (&edgBoxes[i]) Box2<T>(pnts[i], pnts[i + 1 < n ? i + 1 : 0]);
    }
}

template <class T>
T Polygon2D<T>::CalculateInnerAngle(int i, bool* reflex) const {
    const int n = pnts.Count();
    const Vec2<T>&prev = pnts[WrapIndex(i - 1LL, n)], &p = pnts[i], &next = pnts[WrapIndex(i + 1LL, n)];
    const T a = Angle3pnt2D(prev, p, next);
    // In an anticlockwise polygon a left turn of 90 degrees stays pi / 2 and a right turn becomes
    // 2 pi - pi / 2 = 3 pi / 2. A straight corner has cross 0 and counts as a right turn.
    const bool left = (p - prev).Cross(next - p) > 0;
    const bool against = left != acw;
    if (reflex)
        *reflex = against;
    return against ? T(2 * std::numbers::pi) - a : a;
}

template <class T>
void Polygon2D<T>::CalculateInnerAngles(DynamicArray<T>& out) const {
    out.ReAlloc(pnts.Count());
    for (int i = 0; i < pnts.Count(); ++i)
        out[i] = CalculateInnerAngle(i);
}

template <class T>
bool Polygon2D<T>::IsPntInsidePolygon2D(const Vec2<T>& p, T t) const {
    if (pnts.Count() < 1)
        return false;
    // Beyond the box by its own size at least: with a small tolerance the
    // far point would sit on the box's corner, often a corner of the
    // polygon, and a segment ending there is counted by chance.
    const T reach = std::max(t, (box.max - box.min).Length() / T(1000));
    // With a box diagonal of 10 and t = 0.001, reach is 0.01 and far lies 10 and 12.34 beyond the
    // box's upper corner.
    const Vec2<T> far = box.max + Vec2<T>(T(1000), T(1234)) * reach;
    int count;
    if constexpr (std::is_same_v<T, double>) {
        count = IntersectPolygonOpenEdge2D<double>(pnts, edgBoxes, p, far, t);
    } else {
        // The crossing count is built for double only.
        VectorArray<Vec2<double>, double> d;
        d.ReAlloc(pnts.Count());
        for (int i = 0; i < pnts.Count(); ++i)
            d[i] = Vec2<double>(pnts[i].x, pnts[i].y);
        const DynamicArray<Box2<double>> none;
        count = IntersectPolygonOpenEdge2D<double>(d, none, Vec2<double>(p.x, p.y),
                                                   Vec2<double>(far.x, far.y), double(t));
    }
    if (count % 2 == 0)
        return false;
    // The crossing count at a corner itself can come out odd, so exact corner hits are ruled out
    // by comparison.
    for (int i = 0; i < pnts.Count(); ++i)
        if (pnts[i] == p)
            return false;
    return true;
}

template class Polygon2D<double>;
template class Polygon2D<float>;
// Instantiating the class does not instantiate its constructor template, so each point table needs
// a line of its own.
template Polygon2D<double>::Polygon2D(const Pol2dPntsD&, DynamicArray<int>&, bool, bool, bool,
                                      const CSys<double>*, bool);
template Polygon2D<double>::Polygon2D(const Pol2dVecD&, DynamicArray<int>&, bool, bool, bool,
                                      const CSys<double>*, bool);
template Polygon2D<float>::Polygon2D(const Pol2dVecF&, DynamicArray<int>&, bool, bool, bool,
                                     const CSys<float>*, bool);
