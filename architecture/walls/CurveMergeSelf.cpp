// Welding the control points of one curve onto each other, as the wall and
// floor outlines need before their curves are joined.

#include "geometry/curve/NurbsCurve.h"

template <class T>
bool NurbsCurve<T>::MergeCurPnts(T dist) {
    if (!this->points)
        return false;
    const Points<T>& store = *this->points;
    const int n = SegCount();
    bool merged = false;
    for (int j = 0; j < n; ++j)
        if (SegT* s = m_chain[j]; s && s->MergeSelfP(store, dist) > 0)
            merged = true;
    for (int k = 1; k < n; ++k) {
        SegT* later = m_chain[k];
        if (!later)
            continue;
        for (int j = 0; j < k; ++j) {
            const SegT* earlier = m_chain[j];
            if (!earlier || !later->box.IsBoxOverlap(earlier->box, double(dist)))
                continue;
            if (SegT::Merge(store, *later, *earlier, dist) > 0) {
                merged = true;
                // The moved points may leave the box the next tests read.
                later->RefreshBox();
            }
        }
    }
    if (merged) {
        if (this->box.set)
            this->RefreshBoxRecur();
        this->RefreshClosed();
    }
    return merged;
}

template bool NurbsCurve<double>::MergeCurPnts(double);
template bool NurbsCurve<float>::MergeCurPnts(float);
