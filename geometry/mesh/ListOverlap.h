#pragma once
// The listed elements whose boxes come near one element's box, found through
// a box tree built once over the list, so that scanning a list for near pairs
// costs about n log n instead of every pair. Answers are list places in list
// order, as a scan of the later places would meet them.

#include "foundation/Box.h"
#include "foundation/Container.h"
#include "foundation/DynamicArray.h"
#include "foundation/spatial/NearBoxes.h"
#include "geometry/curve/Element.h"

template <class T>
class ListOverlap {
public:
    // The boxes of the listed elements; places naming no element take no
    // part.
    ListOverlap(const Container<Element<T>>& elems, const DynamicArray<int>& list);

    // Replaces out by the places after li whose element's box overlaps box
    // within tol (Box3::IsBoxOverlap), in ascending order.
    void FindLater(DynamicArray<int>& out, int li, const Box3<T>& box, double tol) const;

private:
    NearBoxes m_tree;
};

extern template class ListOverlap<double>;
