#pragma once
// Whether two segments name the same control points (state, point and UV run
// of each reference), read in the same order or one of them backwards; the
// counts must agree. Edges of neighbouring elements are matched this way,
// never by positions.

#include "geometry/curve/segments/BaseSeg.h"

template <class T>
bool IsEqualOpArraySeg(const BaseSeg<T>& a, const BaseSeg<T>& b, bool reversed) {
    const int n = a.Count();
    if (n != b.Count())
        return false;
    for (int i = 0; i < n; ++i)
        if (!a.PC(i).IsEqualId(b.PC(reversed ? n - 1 - i : i)))
            return false;
    return true;
}

template <class T>
bool IsEqualOpArrayFwd(const BaseSeg<T>& a, const BaseSeg<T>& b) {
    return IsEqualOpArraySeg(a, b, false);
}

template <class T>
bool IsEqualOpArrayRev(const BaseSeg<T>& a, const BaseSeg<T>& b) {
    return IsEqualOpArraySeg(a, b, true);
}

// 0 when a and b run over the same table points in order, 1 in reverse, -1
// otherwise or when either has no control points: an edge two elements
// share, whichever way each walks it.
template <class T>
int SegPntOrder(const BaseSeg<T>& a, const BaseSeg<T>& b) {
    const int n = a.Count();
    if (n < 1 || n != b.Count())
        return -1;
    bool fwd = true, rev = true;
    for (int i = 0; i < n && (fwd || rev); ++i) {
        fwd = fwd && a.Pnt(i) == b.Pnt(i);
        rev = rev && a.Pnt(i) == b.Pnt(n - 1 - i);
    }
    return fwd ? 0 : (rev ? 1 : -1);
}
