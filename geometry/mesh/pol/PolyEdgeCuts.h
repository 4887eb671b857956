#pragma once
// Small planar helpers of the polygon code: counting one crossing of a
// segment with a polygon edge (snapped to a corner near one), the crossings
// of a segment with a 2-D outline (the core of the inside test), two open
// segments crossing, points by distance, and point-to-segment distance.
// Built once, for double, in PolyEdgeCuts.cpp.

#include <cstdint>

#include "foundation/Box.h"
#include "foundation/DynamicArray.h"
#include "foundation/ObjectArray.h"
#include "foundation/Vec.h"
#include "geometry/base/PNTEDGPARAMPARAM.h"
#include "geometry/mesh/PntT.h"

template <class T>
class Points;

// Adds the crossing of a segment (parameter s) with edge i of the polygon
// idx[0..n-1] over pts (parameter t along the edge) to cuts, when both lie
// on their pieces within sTol and tTol. A crossing within tTol of an edge
// end is that corner, added once per corner. The segment's ends a and b
// take no part. False when nothing was added, also for an edge or corner
// outside the polygon or the point table.
template <class T>
bool intersectPolygonEdge_template_addCut(const Points<T>& pts, const int32_t* idx, int n,
                                          DynamicArray<PNTEDGPARAMPARAM>& cuts, int i, const Vec3<T>& a,
                                          const Vec3<T>& b, T s, T t, T sTol, T tTol);

// Number of edges of the closed outline that segment AB crosses, crossings
// within tol of A or B left out. Box j bounds edge j; edges without a box
// are measured directly. A crossing through a corner counts once.
template <class T>
int32_t IntersectPolygonOpenEdge2D(const VectorArray<Vec2<T>, T>& outline, const DynamicArray<Box2<T>>& boxes,
                                   const Vec2<T>& A, const Vec2<T>& B, T tol);

// Segments AB and CD cross away from their ends (parameters within 1e-4 of
// 0 or 1 are ends).
template <class T>
bool IntersectOpenEdges(const Vec2<T>& A, const Vec2<T>& B, const Vec2<T>& C, const Vec2<T>& D);

// out becomes {i, |P - pts[i]|} for every point, nearest first.
template <class T>
void SortNearestPnt2D(DynamicArray<PntT<T>>& out, const VectorArray<Vec2<T>, T>& pts, const Vec2<T>& P);

// Distance from P to the segment AB; to A when AB has no length.
template <class T>
T CalcDistPntEdg(const Vec3<T>& P, const Vec3<T>& A, const Vec3<T>& B);

#define STAVORA_POLYEDGECUTS_INSTANCE(EXT, T)                                                                \
    EXT template bool intersectPolygonEdge_template_addCut<T>(const Points<T>&, const int32_t*, int,         \
                                                              DynamicArray<PNTEDGPARAMPARAM>&, int,          \
                                                              const Vec3<T>&, const Vec3<T>&, T, T, T, T);   \
    EXT template int32_t IntersectPolygonOpenEdge2D<T>(                                                      \
        const VectorArray<Vec2<T>, T>&, const DynamicArray<Box2<T>>&, const Vec2<T>&, const Vec2<T>&, T);    \
    EXT template bool IntersectOpenEdges<T>(const Vec2<T>&, const Vec2<T>&, const Vec2<T>&, const Vec2<T>&); \
    EXT template void SortNearestPnt2D<T>(DynamicArray<PntT<T>>&, const VectorArray<Vec2<T>, T>&,            \
                                          const Vec2<T>&);                                                   \
    EXT template T CalcDistPntEdg<T>(const Vec3<T>&, const Vec3<T>&, const Vec3<T>&);
STAVORA_POLYEDGECUTS_INSTANCE(extern, double)
