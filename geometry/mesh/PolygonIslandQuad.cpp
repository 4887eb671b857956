// Splitting a one-loop island into quads and triangles.

#include "geometry/mesh/PolygonIsland.h"

// Refuses until the convex split of outlines is in the library.
template <class T>
bool PolygonIsland<T>::CalcQuad(Points<T>& /*table*/, Container<Elem>& /*out*/, T /*tol*/) const {
    return false;
}

template bool PolygonIsland<double>::CalcQuad(Points<double>&, Container<Element<double>>&, double) const;
