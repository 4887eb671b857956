#pragma once
// Knot removal on a control grid: one knot of the U or V knot vector goes,
// with one row or column. Every line across the knot goes through the
// curve kernel's removal without a tolerance; the shared knot vector
// changes with the last line only.

#include "foundation/ObjectArray.h"
#include "geometry/curve/BKnot.h"
#include "geometry/curve/KnotEdit.h"

// Removes knot `index` of K once from grid g, along U for dir 0, else V.
// A knot that cannot go exactly goes all the same (the shape changes).
// False, nothing changed, for an outer knot (at or before index p, at or
// after count - p - 1), a grid that does not fit K, or knots the removal
// cannot divide by.
template <class I, class T>
bool RemoveSurKnotFnc(ObjectGrid<I>& g, BKnot<T>& K, int dir, int index) {
    const bool alongU = dir == 0;
    const int p = K.p, m = K.Count(), n = m - p - 1;
    const int lines = alongU ? g.nu : g.nv, across = alongU ? g.nv : g.nu;
    if (p < 0 || p > 3 || n < p + 1 || lines != n || across <= 0)
        return false;
    if (index < p + 1 || index > m - p - 2)
        return false;
    const Interval iv(index, 1);
    const T* noTol = nullptr;
    const bool* fromKnots = nullptr;
    int gone = 0;
    for (int c = 0; c < across; ++c) {
        const f_RemKnotFlag f = c == across - 1 ? f_RemKnot_All : f_RemKnot_Cp;
        int t;
        if (alongU) {
            GridMArrayU<I, ObjectGrid<I>> line(g, c);
            t = RemoveCurvKnotFnc(line, K, iv, f, noTol, fromKnots);
        } else {
            GridMArrayV<I, ObjectGrid<I>> line(g, c);
            t = RemoveCurvKnotFnc(line, K, iv, f, noTol, fromKnots);
        }
        // Every line sees the same knots, so all answer alike.
        if (c == 0)
            gone = t;
        if (t == 0)
            return false;
    }
    if (alongU)
        g.ReAllocU(g.nu - gone);
    else
        g.ReAllocV(g.nv - gone);
    return true;
}

// Built once in SurfKnotRemove.cpp.
#define STAVORA_SURFKNOTREMOVE_INSTANCE(EXT, I, T) \
    EXT template bool RemoveSurKnotFnc<I, T>(ObjectGrid<I>&, BKnot<T>&, int, int);
STAVORA_SURFKNOTREMOVE_INSTANCE(extern, PntPw4<double>, double)
STAVORA_SURFKNOTREMOVE_INSTANCE(extern, PntPos<double>, double)
