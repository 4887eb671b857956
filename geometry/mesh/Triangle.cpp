/*
 * Supplies the triangle's copy under edge deletion and its UV remapper, and instantiates the class
 * for double.
 */
#include "geometry/mesh/Triangle.h"

#include "geometry/mesh/FaceRemapUv.h"

// One flagged edge is enough to give nullptr; empty flags give a plain clone.
template <class T>
Element<T>* Triangle<T>::CloneDelEdg(Points<T>& table, const DynamicArray<bool>& delFlags,
                                     MergePnts<T>* /*merge*/) const {
    for (int k = 0; k < delFlags.Count(); ++k)
        if (delFlags[k])
            return nullptr;
    return Clone(table);
}

template <class T>
ElemRemapUv<T>* Triangle<T>::CalcElemRemapUv(int /*map*/) const {
    return new TriRemapUv<T>(*this);
}

template class Triangle<double>;
