/*
 * Gives triangles their edge deletion, UV remapping and edge division, the last handed to the
 * division code shared with quads.
 */
#include "geometry/mesh/faces/Triangle.h"

#include "geometry/mesh/faces/FaceDiv.h"
#include "geometry/mesh/FaceRemapUv.h"

template <class T>
Element<T>* Triangle<T>::CloneDelEdg(Points<T>& table, const DynamicArray<bool>& delFlags,
                                     MergePnts<T>* /*merge*/) const {
    // An empty flag array passes the loop and yields a clone, as does one with no flag set.
    for (int k = 0; k < delFlags.Count(); ++k)
        if (delFlags[k])
            return nullptr;
    return Clone(table);
}

template <class T>
ElemRemapUv<T>* Triangle<T>::CalcElemRemapUv(int /*map*/) const {
    return new TriRemapUv<T>(*this);
}

template <class T>
Container<Element<T>>* Triangle<T>::CloneDivDirtyPnt(Points<T>& table, NewPntCnt& counter,
                                                     Container<Container<BaseSeg<T>>>& cuts,
                                                     const DynamicArray<ShaEtpI>& shaEtp,
                                                     const DynamicArray<int>& divCounts) const {
    // The leading :: is needed because the member's own name hides the free function.
    return ::CloneDivDirtyPnt(*this, table, counter, cuts, shaEtp, divCounts);
}

template class Triangle<double>;
