// The pieces of a segment between its kinks (runs of p + 1 equal knots):
// shared by the cropping and the older division at cuts.
#pragma once

#include <memory>

#include "foundation/Container.h"
#include "foundation/DynamicArray.h"
#include "geometry/curve/BKnot.h"
#include "geometry/curve/segments/BaseSeg.h"

namespace segkinks_detail {

// Start indices of the runs of p + 1 equal knots, scanned in order; a run
// that reaches p + 1 members is closed and the next knot starts a new one.
template <class T>
void KinkRuns(const BKnot<T>& k, DynamicArray<int>& out) {
    out.Reset();
    const int m = k.Count(), p = k.p;
    if (p < 0)
        return;
    int rs = 0;
    for (int i = 0; i < m; ++i) {
        if (i > rs && !(k[i] == k[rs]))
            rs = i;
        if (i - rs + 1 == p + 1) {
            out.Add(rs, 4);
            rs = i + 1;
        }
    }
}

// The piece of src over the knots f .. e + p and the control points
// f .. e - 1, with src's flags and tag; null when the range does not fit.
template <class T>
BaseSeg<T>* CutPiece(const BaseSeg<T>& src, int f, int e) {
    const BKnot<T>& k = src.Knot();
    const int p = k.p;
    if (f < 0 || e <= f || e + p >= k.Count() || e > src.Count())
        return nullptr;
    std::unique_ptr<BaseSeg<T>> r(src.CloneEmpty());
    BKnot<T>* rk = r ? r->KnotM() : nullptr;
    if (!rk)
        return nullptr;
    r->flags = src.flags;
    r->id = src.id;
    rk->p = p;
    rk->ReAlloc(e - f + p + 1);
    for (int i = f; i <= e + p; ++i)
        (*rk)[i - f] = k[i];
    r->AllocPIntr(src, Interval(f, e - f));
    if (r->Count() != e - f)
        return nullptr;
    return r.release();
}

// The pieces between consecutive kinks, when there are at least minRuns of
// them; returns how many were appended.
template <class T>
int ExplodeRuns(const BaseSeg<T>& s, Container<BaseSeg<T>>& out, int minRuns) {
    DynamicArray<int> runs;
    KinkRuns(s.Knot(), runs);
    if (runs.Count() < minRuns || runs.Count() < 2)
        return 0;
    int added = 0;
    for (int j = 0; j + 1 < runs.Count(); ++j) {
        BaseSeg<T>* piece = CutPiece(s, runs[j], runs[j + 1]);
        if (!piece)
            continue;
        piece->RefreshBox();
        out.Add(piece, runs.Count() - 1);
        ++added;
    }
    return added;
}

}  // namespace segkinks_detail
