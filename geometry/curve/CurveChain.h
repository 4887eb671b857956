/*
 * Runs checks and edits over a curve's whole segment chain, reading through Seg() and changing
 * through SegM(). A null slot fails the validity and equality checks, while numbering, lookup and
 * the box pass skip it. DelSingularSegLeg only nulls slots during its walk and leaves the
 * compacting to ShrinkNullEdg afterwards.
 */
#pragma once
// Curves: chain utilities (validity, locking, degenerate segments, segment
// ids, equality, tight boxes).

#include <limits>

#include "geometry/curve/NurbsCurve.h"
#include "geometry/curve/segments/SegSingular.h"

template <class T>
bool BaseCurve<T>::IsValidCount_leg() const {
    const int n = SegCount();
    for (int i = 0; i < n; ++i)
        if (!Seg()[i] || Seg()[i]->Count() < 2)
            return false;
    return n > 0;
}

template <class T>
bool BaseCurve<T>::LockCurve() {
    const int n = SegCount();
    if (n == 0 || !Seg()[0] || !Seg()[n - 1])
        return false;
    if (!SegT::Lock(*SegM()[n - 1], *SegM()[0]))
        return false;
    closed = 1;
    return true;
}

template <class T>
bool BaseCurve<T>::DelSingularSegLeg() {
    Chain& c = SegM();
    bool any = false;
    for (int i = 0; i < c.Count(); ++i)
        if (c[i] && IsSingularPntFnc(*c[i])) {
            c.Replace(nullptr, i);
            any = true;
        }
    if (any)
        ShrinkNullEdg();
    return any;
}

template <class T>
void BaseCurve<T>::SetSegId123(int first) {
    // A null slot still uses up its number: with first 10 and slot 1 null, slots 0 and 2 get 10
    // and 12.
    for (int j = 0; j < SegCount(); ++j)
        if (SegT* s = SegM()[j])
            s->id = first + j;
}

template <class T>
int BaseCurve<T>::FindSegI(int id) const {
    for (int j = 0; j < SegCount(); ++j)
        if (const SegT* s = Seg()[j]; s && s->id == id)
            return j;
    return -1;
}

template <class T>
bool BaseCurve<T>::IsCurveEqual(const BaseCurve& other, T tol) const {
    const int n = SegCount();
    if (n != other.SegCount())
        return false;
    auto fwd = [&](int k) {
        const SegT *a = Seg()[k], *b = other.Seg()[k];
        return a && b && IsSegEqualPwFwd(*a, *b, tol);
    };
    // Segment k pairs with n - 1 - k, so three segments compare as 0-2, 1-1 and 2-0. Tried only
    // after the forward pass fails; two empty chains already match there.
    auto rev = [&](int k) {
        const SegT *a = Seg()[k], *b = other.Seg()[n - 1 - k];
        return a && b && IsSegEqualPwRev(*a, *b, tol);
    };
    int k = 0;
    while (k < n && fwd(k))
        ++k;
    if (k == n)
        return true;
    for (k = 0; k < n; ++k)
        if (!rev(k))
            return false;
    return true;
}

template <class T>
void BaseCurve<T>::RefreshBoxFit_leg() {
    const int n = SegCount();
    bool first = true;
    for (int i = 0; i < n; ++i) {
        SegT* s = SegM()[i];
        if (!s)
            continue;
        s->RefreshBoxFit_leg();
        if (first) {
            this->box = s->box;
            first = false;
        } else {
            this->box.AddBoxFast(s->box);
        }
    }
    if (first) {
        // No segment gave a box: inverted limits let a later min/max growth take over the first
        // box added.
        constexpr T big = std::numeric_limits<T>::max();
        this->box.min = Vec3<T>(big, big, big);
        this->box.max = Vec3<T>(-big, -big, -big);
    }
    this->box.set = true;
}
