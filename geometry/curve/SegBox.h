#pragma once
// The box of a segment's control points, also when its cache is not set.

#include "foundation/Box.h"
#include "geometry/curve/BaseSeg.h"

template <class T>
Box3<T> SegBox(const BaseSeg<T>& s) {
    if (s.box.set)
        return s.box;
    Box3<T> b;
    for (int i = 0; i < s.Count(); ++i) {
        Vec3<T> c;
        s.CalcCp(c, i);
        b += c;
    }
    return b;
}
