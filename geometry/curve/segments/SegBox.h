#pragma once
// The box of a segment's control points, also when its cache is not set.

#include "foundation/Box.h"
#include "geometry/curve/segments/BaseSeg.h"

// Always from the control points, for segments edited since their box was cached.
template <class T>
Box3<T> SegCpBox(const BaseSeg<T>& s) {
    Box3<T> b;
    for (int i = 0; i < s.Count(); ++i) {
        Vec3<T> c;
        s.CalcCp(c, i);
        b += c;
    }
    return b;
}

template <class T>
Box3<T> SegBox(const BaseSeg<T>& s) {
    return s.box.set ? s.box : SegCpBox(s);
}
