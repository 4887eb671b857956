#pragma once
// A polygon island read from one host polygon: the host's single chain of
// points, which enters each hole along a bridge and leaves along the same
// edge, split back into an outline and holes.

#include "foundation/DynamicArray.h"
#include "geometry/mesh/PntIhPntI.h"
#include "geometry/mesh/faces/PolygonIsland.h"

template <class T>
class LwPolygon : public PolygonIsland<T> {
public:
    using PolygonIsland<T>::PolygonIsland;

    // Fills this empty island, bound to its table and host polygon, from
    // table point indices in host order: the outline is every loop of the
    // chain running the chain's way (loops touching at a point become one),
    // the holes the loops running the other way; the bridges are no
    // corners. A chain that visits a point twice is turned (TurnCanonical)
    // and kept only when no hole corner lies outside the outline and the
    // island writes and reads back as the same loops (any other chain is no
    // face the writer makes). False, the island left as it was, when the
    // list has no normal, leaves no loop of three points, or fails those.
    // Scratch is per thread.
    bool AllocLwFace(const DynamicArray<int>& list);

private:
    // The split itself, into this island; repeated tells whether the list
    // names a point twice.
    bool SplitLwFace(const DynamicArray<int>& list, bool& repeated);
    // Turns every loop to start at the least rotation of its corners'
    // positions (x, then y, then z) and orders the holes by the same
    // reading, so that the island does not depend on where the host's chain
    // started (the writer's chain and its split do).
    void TurnCanonical();
    // Every hole corner lies inside the outline or on it.
    bool AreHolesInside() const;
    // Written as the "FACE" writer joins it, split again and turned, the
    // island has the same loops, corner for corner.
    bool IsSameWhenWritten() const;
};

// The island's outline with its holes bridged in, as the "FACE" writer
// stores it (LwNurbsWriteFace.cpp). False when the island has no plane to
// join in and has holes, or a hole found no bridge.
bool CalcLwIslandChain(DynamicArray<PntIhPntI>& chain, const PolygonIsland<double>& isl);

extern template class LwPolygon<double>;
