#pragma once
// A polygon island read from one host polygon: the host's single chain of
// points, which enters each hole along a bridge and leaves along the same
// edge, split back into an outline and holes.

#include "foundation/DynamicArray.h"
#include "geometry/mesh/PolygonIsland.h"

template <class T>
class LwPolygon : public PolygonIsland<T> {
public:
    using PolygonIsland<T>::PolygonIsland;

    // Fills this empty island, bound to its table and host polygon, from
    // table point indices in host order: the outline is every loop of the
    // chain running the chain's way (loops touching at a point become one),
    // the holes the loops running the other way; the bridges are no
    // corners. False, the island left as it was, when the list has no
    // normal or leaves no loop of three points. Scratch is per thread.
    bool AllocLwFace(const DynamicArray<int>& list);
};

extern template class LwPolygon<double>;
