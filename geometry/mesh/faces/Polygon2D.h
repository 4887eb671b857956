#pragma once
// The 2-D projection of a polygon in its own plane: the corners in a plane
// frame, the orientation, the box and one box per edge, and a link to the
// caller's index list (not owned). Built once, for double and float, in
// Polygon2D.cpp; the constructor takes a Points<double> table or a float or
// double VectorArray of positions.

#include "foundation/Box.h"
#include "foundation/CSys.h"
#include "foundation/DynamicArray.h"
#include "foundation/ObjectArray.h"
#include "foundation/Vec.h"

template <class T>
class Polygon2D {
public:
    VectorArray<Vec2<T>, T> pnts;  // one per listed point
    CSys<T> cs;
    bool orientSet = false;
    bool acw = false;  // anticlockwise in the frame
    Box2<T> box;
    DynamicArray<Box2<T>> edgBoxes;  // edge i runs from point i to i + 1 (cyclic)
    DynamicArray<int>* idx = nullptr;

    Polygon2D() = default;
    // The projection of points[list[...]]. A list of 0 or 1 points, or of 2
    // without a frame, gives an empty projection, and so does an index
    // outside the points. The frame is the given one, else the corner frame
    // of the first, second and last points; when those lie in a line, that
    // of the first corner (with its neighbours) that has a normal, and an
    // empty projection when none has. With
    // outline and align (and a frame) the list is first turned against the
    // frame's K. With orient: an outline takes its orientation; any other
    // loop is reversed, list and points, when it runs as avoidAcw says, so
    // holes built with the outline's orientation run against it.
    template <class P>
    Polygon2D(const P& points, DynamicArray<int>& list, bool outline, bool orient, bool align,
              const CSys<T>* frame, bool avoidAcw);
    // A copy does not keep the link to the index list.
    Polygon2D(const Polygon2D& o);
    Polygon2D& operator=(const Polygon2D&) = delete;
    virtual ~Polygon2D() = default;
    Polygon2D* Clone() const { return new Polygon2D(*this); }

    int Count() const { return pnts.Count(); }

    // Interior angle at point i (0 .. 2 pi); reflex, when given, is set when
    // the corner turns against the orientation.
    T CalculateInnerAngle(int i, bool* reflex = nullptr) const;
    void CalculateInnerAngles(DynamicArray<T>& out) const;
    // p strictly inside by the parity of the crossings of a ray to the far
    // side of the box; the polygon's own points are not inside.
    bool IsPntInsidePolygon2D(const Vec2<T>& p, T t) const;

private:
    void BuildBoxes();
    // The frame of corner i with its next and previous corners.
    template <class P>
    bool CornerFrame(const P& points, const DynamicArray<int>& list, int i);
};

extern template class Polygon2D<double>;
extern template class Polygon2D<float>;

template <class T>
class Points;
// The point tables a projection is built over.
using Pol2dPntsD = Points<double>;
using Pol2dVecD = VectorArray<Vec3<double>, double>;
using Pol2dVecF = VectorArray<Vec3<float>, float>;
extern template Polygon2D<double>::Polygon2D(const Pol2dPntsD&, DynamicArray<int>&, bool, bool, bool,
                                             const CSys<double>*, bool);
extern template Polygon2D<double>::Polygon2D(const Pol2dVecD&, DynamicArray<int>&, bool, bool, bool,
                                             const CSys<double>*, bool);
extern template Polygon2D<float>::Polygon2D(const Pol2dVecF&, DynamicArray<int>&, bool, bool, bool,
                                            const CSys<float>*, bool);
