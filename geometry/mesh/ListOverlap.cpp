/*
 * Keeps the listed elements' boxes in one tree keyed by list place, so a hit tells its order in
 * the list; a query drops the places up to li and sorts the rest.
 */
#include "geometry/mesh/ListOverlap.h"

#include <algorithm>

namespace {

template <class T>
Box3<double> ToDouble(const Box3<T>& b) {
    Box3<double> d;
    d.min = Vec3<double>(b.min.x, b.min.y, b.min.z);
    d.max = Vec3<double>(b.max.x, b.max.y, b.max.z);
    d.set = b.set;
    return d;
}

}  // namespace

template <class T>
ListOverlap<T>::ListOverlap(const Container<Element<T>>& elems, const DynamicArray<int>& list) {
    for (int li = 0; li < list.Count(); ++li) {
        const int i = list[li];
        if (i >= 0 && i < elems.Count() && elems[i])
            m_tree.Add(ToDouble(elems[i]->box), li);
    }
    m_tree.Build();
}

template <class T>
void ListOverlap<T>::FindLater(DynamicArray<int>& out, int li, const Box3<T>& box, double tol) const {
    out.Reset();
    m_tree.FindOverlap(out, ToDouble(box), tol);
    // Compacts in place: kept never passes k, so entries are read before being overwritten. With
    // li = 2, hits 5, 1, 3 become 5, 3 and sort to 3, 5.
    int kept = 0;
    for (int k = 0; k < out.Count(); ++k)
        if (out[k] > li)
            out[kept++] = out[k];
    out.ReAlloc(kept);
    std::sort(out.data, out.data + kept);
}

template class ListOverlap<double>;
