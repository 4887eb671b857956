#pragma once
// Ear-clipping triangulation of one closed planar polygon given as a ring of
// items with 2-D positions. The polygon may be a face whose holes were joined
// by bridges (HoleJoin.h): the ring then visits a point twice, and a node at
// the tip's point (the far side of a bridge) blocks an ear when a neighbour
// of it lies inside the ear's angle. Built in EarClip.cpp for point-index
// items and for PntIhPntI items.

#include "foundation/Box.h"
#include "foundation/DynamicArray.h"
#include "foundation/HashContainer.h"
#include "foundation/Vec.h"
#include "geometry/mesh/PntIhPntI.h"

// Appends the triangles (previous, tip, next) of the polygon items[i] at
// pos[i], running as orient says (1 anticlockwise, 0 clockwise), and, when
// posTris is given, the same triangles as list positions. True when the
// polygon was cut whole; false for fewer than three items, an orientation
// that is neither, or a pass that found no ear (a polygon that does not
// run as orient says, or one that crosses itself): the triangles made
// until then stand.
template <class T, class I>
bool TripleLwPolygon(DynamicArray<Vec3<I>>& tris, DynamicArray<Vec3<int>>* posTris,
                     const DynamicArray<Vec2<T>>& pos, const DynamicArray<I>& items, e_CwAcw orient);

// Whether the ear at tip (with its ring neighbours) is blocked by another
// node of the ring. Without hits, true at the first blocking node; with
// hits, every node inside the ear is listed once by its point value, and
// the answer is whether any was.
template <class T, class I>
bool TriangleIntersectWithRestPolygon(const BStack<I>* tip, const DynamicArray<Vec2<T>>& pos,
                                      DynamicArray<int>* hits, bool acw);

#define STAVORA_EARCLIP_INSTANCE(EXT, T, I)                                                                  \
    EXT template bool TripleLwPolygon<T, I>(DynamicArray<Vec3<I>>&, DynamicArray<Vec3<int>>*,                \
                                            const DynamicArray<Vec2<T>>&, const DynamicArray<I>&, e_CwAcw);  \
    EXT template bool TriangleIntersectWithRestPolygon<T, I>(const BStack<I>*, const DynamicArray<Vec2<T>>&, \
                                                             DynamicArray<int>*, bool);
STAVORA_EARCLIP_INSTANCE(extern, double, int)
STAVORA_EARCLIP_INSTANCE(extern, double, PntIhPntI)
STAVORA_EARCLIP_INSTANCE(extern, float, int)
