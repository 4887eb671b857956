#pragma once
// Welding the control points of one curve onto each other, as the wall and
// floor outlines need before their curves are joined.

#include <cmath>

#include "foundation/spatial/NearBoxes.h"
#include "foundation/Sort.h"
#include "geometry/curve/NurbsCurve.h"

namespace curve_merge_self {

// Below this many segments every pair is tried: a box tree costs more.
constexpr int kTreeSegs = 32;

template <class T>
Box3<double> WideBox(const Box3<T>& b, double m) {
    Box3<double> w;
    for (int c = 0; c < 3; ++c) {
        w.min[c] = double(b.min[c]) - m;
        w.max[c] = double(b.max[c]) + m;
    }
    return w;
}

// b lies inside w (false for a coordinate that is not a number).
template <class T>
bool IsInside(const Box3<T>& b, const Box3<double>& w) {
    for (int c = 0; c < 3; ++c)
        if (!(w.min[c] <= double(b.min[c]) && double(b.max[c]) <= w.max[c]))
            return false;
    return true;
}

}  // namespace curve_merge_self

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
    // Segment k welds onto the earlier segments in index order, its box
    // refreshed after each weld; earlier boxes are final by then.
    auto weld = [&](int k, int j) {
        SegT* later = m_chain[k];
        const SegT* earlier = m_chain[j];
        if (!earlier || !later->box.IsBoxOverlap(earlier->box, double(dist)))
            return;
        if (SegT::Merge(store, *later, *earlier, dist) > 0) {
            merged = true;
            // The moved points may leave the box the next tests read.
            later->RefreshBox();
        }
    };
    const double m = std::abs(double(dist));
    if (n < curve_merge_self::kTreeSegs || !std::isfinite(m)) {
        for (int k = 1; k < n; ++k)
            if (m_chain[k])
                for (int j = 0; j < k; ++j)
                    weld(k, j);
    } else {
        // Only pairs whose boxes can overlap: the tree holds every box grown
        // by dist; a segment whose weld carried its box out of that goes on a
        // list tried by every later segment, and a segment whose box leaves
        // the region it was looked up with looks again for those after.
        NearBoxes near;
        for (int j = 0; j < n; ++j)
            if (m_chain[j])
                near.Add(curve_merge_self::WideBox(m_chain[j]->box, m), j);
        near.Build();
        DynamicArray<int> moved, cand, found;
        DynamicArray<int> seen;  // the last k that listed segment j
        seen.ReAlloc(n);
        for (int j = 0; j < n; ++j)
            seen[j] = -1;
        for (int k = 1; k < n; ++k) {
            SegT* later = m_chain[k];
            if (!later)
                continue;
            // The box k was entered with: unchanged until its own welds.
            const Box3<double> entry = curve_merge_self::WideBox(later->box, m);
            Box3<double> region = entry;
            cand.Reset();
            // Appends the segments after `from` and before k, not listed yet,
            // that may meet k's box.
            auto look = [&](int from) {
                region = curve_merge_self::WideBox(later->box, m);
                found.Reset();
                near.FindOverlap(found, region, double(dist));
                for (int j : moved)
                    if (curve_merge_self::WideBox(m_chain[j]->box, 0).IsBoxOverlap(region, double(dist)))
                        found.Add(j, 8);
                for (int j : found)
                    if (j > from && j < k && seen[j] != k) {
                        seen[j] = k;
                        cand.Add(j, 16);
                    }
            };
            look(-1);
            if (cand.Count() > 1)
                SortArray(cand.Data(), 0, cand.Count() - 1);
            for (int c = 0; c < cand.Count(); ++c) {
                weld(k, cand[c]);
                if (curve_merge_self::IsInside(later->box, region))
                    continue;
                // Those found now fall in among the ones still to come.
                look(cand[c]);
                if (cand.Count() - c > 2)
                    SortArray(cand.Data(), c + 1, cand.Count() - 1);
            }
            if (!curve_merge_self::IsInside(later->box, entry))
                moved.Add(k, 16);
        }
    }
    if (merged) {
        if (this->box.set)
            this->RefreshBoxRecur();
        this->RefreshClosed();
    }
    return merged;
}
