// Sides of a quad polygon as runs of outline points.

#include "geometry/mesh/faces/QuadPolygon.h"

#include "foundation/ArrayHelpers.h"

template <class T>
int QuadPolygon<T>::CornerPnt(int k) const {
    if (k < 0 || k > 3)
        return -1;
    const int c = corners[k];
    return c >= 0 && c < pnts.Count() ? pnts[c] : -1;
}

template <class T>
void QuadPolygon<T>::CalcEdgPnts(DynamicArray<int>& out, int side, bool reverse) const {
    const int n = pnts.Count();
    if (side < 0 || side > 3 || n == 0)
        return;
    const int a = corners[side], b = corners[(side + 1) & 3];
    if (a < 0 || a >= n || b < 0 || b >= n)
        return;
    const int first = out.Count();
    // At most one lap: a side from a corner back to itself is that point.
    for (int i = a, s = 0; s < n; ++s) {
        out.Add(pnts[i], n + 1);
        if (i == b)
            break;
        i = WrapIndex(i + 1LL, n);
    }
    if (reverse && side >= 2)
        for (int i = first, j = out.Count() - 1; i < j; ++i, --j) {
            const int t = out[i];
            out[i] = out[j];
            out[j] = t;
        }
}

template class QuadPolygon<double>;
