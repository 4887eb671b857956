#pragma once
// The bubbles of one iso range of an older segment cut record: the chord
// spheres (circles in an axis view) that the crossing search halves and
// thins out. Included only by CutSegLeg.cpp.

#include "foundation/Sort.h"
#include "geometry/intersect/CutSegLeg.h"
#include "geometry/intersect/ViewDist.h"

template <class T>
T CutSegLeg<T>::InitializeBubles(int i, e_PAxis axis) {
    if (!IsRange(i))
        return T(0);
    DynamicArray<Bubble>& l = *bubbles[i];
    l.Reset();
    auto add = [&](T t0, T t1) {
        V3 p0, p1;
        seg->CalcPnt2(p0, t0, p1, t1);  // CalcPnt's bits, in one call
        l.Add(Bubble(p0, p1, t0, t1, axis), 4);
    };
    const T a = isoRanges[i].low, b = isoRanges[i].high;
    if (b > a) {
        add(a, b);
    } else if (IsClosed()) {
        // The range of a closed segment that runs across its seam.
        add(a, EndT());
        add(StartT(), b);
    } else {
        add(b, a);
    }
    radii[i] = l.Last().rad;
    return radii[i];
}

template <class T>
int CutSegLeg<T>::DivideBubbles(int i) {
    if (!IsRange(i))
        return 0;
    return HalveBubbles(*bubbles[i], radii[i], *seg);
}

template <class T>
void CutSegLeg<T>::ReduceBubbles(CutSegLeg& other, int i, int j, e_PAxis axis) {
    if (!IsRange(i) || !other.IsRange(j))
        return;
    DynamicArray<Bubble>& a = *bubbles[i];
    DynamicArray<Bubble>& b = *other.bubbles[j];
    if (&a == &b)
        return;
    ReduceBubbleLists(a, b, axis);
}

template <class T>
void CutSegLeg<T>::SortBubbles(int i, e_PAxis axis) {
    if (!IsRange(i))
        return;
    DynamicArray<Bubble>& l = *bubbles[i];
    const int n = l.Count();
    if (n < 2)
        return;
    // By t0 (the bubbles compare by it).
    SortArray(l.data, 0, n - 1);
    int c = 0, m = 1;
    for (int k = 1; k < n; ++k) {
        Bubble& b = l[k];
        Bubble& cur = l[c];
        if (b.t0 <= cur.t1 + kMergeT) {
            if (b.t1 > cur.t1) {
                cur.t1 = b.t1;
                cur.p1 = b.p1;
            }
            cur.Set2Pnt(cur.p0, cur.p1, axis);
        } else {
            // The next kept bubble closes up behind the merged ones.
            c = m++;
            if (c != k)
                l[c] = b;
        }
    }
    l.count = m;
}
