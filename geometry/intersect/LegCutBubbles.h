#pragma once
// The bubbles of one iso range of an older segment cut record: the chord
// spheres (circles in an axis view) that the crossing search halves and
// thins out. Included only by CutSegLeg.cpp.

#include "foundation/Sort.h"
#include "geometry/intersect/CutSegLeg.h"
#include "geometry/intersect/ViewDist.h"

namespace legcutbubbles_detail {

// A bubble pointer ordered by its t0.
template <class T>
struct ByT0 {
    T t0;
    T01Bubble<T>* b;
    bool operator<(const ByT0& o) const { return t0 < o.t0; }
    bool operator>(const ByT0& o) const { return t0 > o.t0; }
};

// Removes the bubbles of a that meet none of b's; the last takes a removed
// one's slot.
template <class T>
void KeepOverlapping(Container<T01Bubble<T>>& a, const Container<T01Bubble<T>>& b, e_PAxis axis) {
    for (int k = 0; k < a.Count();) {
        bool keep = false;
        for (int m = 0; m < b.Count() && !keep; ++m)
            keep = BubblesOverlap(*a[k], *b[m], axis);
        if (keep)
            ++k;
        else
            DeleteItemInContFast(a.items, a.count, k);
    }
}

}  // namespace legcutbubbles_detail

template <class T>
T CutSegLeg<T>::InitializeBubles(int i, e_PAxis axis) {
    if (!IsRange(i))
        return T(0);
    Container<Bubble>& l = *bubbles[i];
    l.Reset();
    auto add = [&](T t0, T t1) {
        V3 p0, p1;
        seg->CalcPnt(p0, t0);
        seg->CalcPnt(p1, t1);
        l.Add(new Bubble(p0, p1, t0, t1, axis), 4);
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
    radii[i] = l.Last()->rad;
    return radii[i];
}

template <class T>
int CutSegLeg<T>::DivideBubbles(int i) {
    if (!IsRange(i))
        return 0;
    Container<Bubble>& l = *bubbles[i];
    const int n = l.Count();
    int split = 0;
    for (int k = 0; k < n; ++k) {
        Bubble& b = *l[k];
        const T m = (b.t0 + b.t1) / 2;
        // A piece too short to halve in the scalar stays whole.
        if (!(m > b.t0 && m < b.t1))
            continue;
        V3 p;
        seg->CalcPnt(p, m);
        l.Add(b.Divide(p, m, radii[i]), 2 * n);
        ++split;
    }
    return split;
}

template <class T>
void CutSegLeg<T>::ReduceBubbles(CutSegLeg& other, int i, int j, e_PAxis axis) {
    if (!IsRange(i) || !other.IsRange(j))
        return;
    Container<Bubble>& a = *bubbles[i];
    Container<Bubble>& b = *other.bubbles[j];
    if (&a == &b)
        return;
    legcutbubbles_detail::KeepOverlapping(a, b, axis);
    legcutbubbles_detail::KeepOverlapping(b, a, axis);
}

template <class T>
void CutSegLeg<T>::SortBubbles(int i, e_PAxis axis) {
    if (!IsRange(i))
        return;
    Container<Bubble>& l = *bubbles[i];
    const int n = l.Count();
    if (n < 2)
        return;
    using Key = legcutbubbles_detail::ByT0<T>;
    DynamicArray<Key> keys;
    keys.ReAllocMem(n);
    for (int k = 0; k < n; ++k)
        keys.Add(Key{l[k]->t0, l[k]}, n);
    SortArray(keys.data, 0, n - 1);
    for (int k = 0; k < n; ++k)
        l.items[k] = keys[k].b;
    Bubble* c = l[0];
    for (int k = 1; k < n; ++k) {
        Bubble* b = l[k];
        if (b->t0 <= c->t1 + kMergeT) {
            if (b->t1 > c->t1) {
                c->t1 = b->t1;
                c->p1 = b->p1;
            }
            c->Set2Pnt(c->p0, c->p1, axis);
            SetNullInCont(l.items, l.count, k);
        } else {
            c = b;
        }
    }
    int m = 0;
    for (int k = 0; k < n; ++k)
        if (l.items[k] != nullptr)
            l.items[m++] = l.items[k];
    l.count = m;
}
