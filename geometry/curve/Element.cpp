/*
 * Instantiates the element base for double and forwards its static WeldEdg to the free function.
 */
#include "geometry/curve/Element.h"

#include "geometry/curve/ElementWeld.h"

template <class T>
int Element<T>::WeldEdg(NewPntCnt& counter, Element& a, Element& b, const SurfEtp& etpA,
                        const SurfEtp& etpB) {
    return ::WeldEdg<T>(counter, a, b, etpA, etpB);
}

template class Element<double>;
