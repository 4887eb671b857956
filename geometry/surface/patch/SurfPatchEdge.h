#pragma once
// What the three patch builders (Coons, iso, network) share: the checks on
// the curves they are given, the curves' control points read into working
// grids, the blended net written out and the boundary curves' point
// references lent to its edges.
//
// U curves run along U (the first at v = 0, the last at v = max), V curves
// along V (the first at u = 0, the last at u = max). Rows of every grid are
// U, columns V.

#include "foundation/Container.h"
#include "foundation/ObjectArray.h"
#include "foundation/Vec.h"
#include "geometry/base/PRef.h"
#include "geometry/curve/BKnot.h"
#include "geometry/curve/segments/BaseSeg.h"
#include "geometry/curve/KnotEdit.h"

namespace patch_detail {

// Clamped at both ends (exact comparison), as the interpolations test it.
template <class T>
bool IsClampedKnot(const BKnot<T>& k) {
    return k.IsClampedStart() && k.IsClampedEnd();
}

// A curve whose knot vector the builders can trust: degree 1 to 3, as many
// knots as its control points need, non-decreasing values.
template <class T>
bool IsFitCurve(const BaseSeg<T>* s) {
    if (!s)
        return false;
    const BKnot<T>& k = s->Knot();
    const int p = k.p, n = s->Count();
    if (p < 1 || p > 3 || n < p + 1 || k.Count() != n + p + 1)
        return false;
    for (int i = 0; i + 1 < k.Count(); ++i)
        if (!(k[i] <= k[i + 1]))
            return false;
    return true;
}

// Distinct control points of a curve with knot vector k and n control
// points: all of them when clamped, the first n - p when periodic.
template <class T>
int DistinctCount(const BKnot<T>& k, int n) {
    return IsClampedKnot(k) ? n : n - k.p;
}

// Every curve of the container is sound and shares the first one's knot
// vector (values and degree) and control-point count.
template <class T>
bool IsLikeFirst(const Container<BaseSeg<T>>& segs) {
    if (segs.Count() < 1 || !IsFitCurve(segs[0]))
        return false;
    const BaseSeg<T>& a = *segs[0];
    for (int s = 1; s < segs.Count(); ++s)
        if (!segs[s] || segs[s]->Count() != a.Count() || !segs[s]->Knot().IsEqualKnot(a.Knot()))
            return false;
    return true;
}

// U curves as columns: rows the distinct control points of the first curve,
// one column per curve. The curves are checked alike (IsLikeFirst).
template <class G, class T>
void ReadCurvesAsColumns(G& g, const Container<BaseSeg<T>>& segs) {
    const BaseSeg<T>& a = *segs[0];
    const int rows = DistinctCount(a.Knot(), a.Count()), cols = segs.Count();
    g.Alloc(rows, cols);
    for (int k = 0; k < cols; ++k)
        for (int j = 0; j < rows; ++j)
            ReadNetValue(g[j][k], segs[k]->PC(j));
}

// V curves as rows: one row per curve, columns its distinct control points.
template <class G, class T>
void ReadCurvesAsRows(G& g, const Container<BaseSeg<T>>& segs) {
    const BaseSeg<T>& a = *segs[0];
    const int rows = segs.Count(), cols = DistinctCount(a.Knot(), a.Count());
    g.Alloc(rows, cols);
    for (int j = 0; j < rows; ++j)
        for (int k = 0; k < cols; ++k)
            ReadNetValue(g[j][k], segs[j]->PC(k));
}

// Control points of seg lent to line `at` of the net (a column when
// alongU: the curve runs along U). The whole line when its length equals
// the curve's count, else only the two ends; control points without a point
// lend nothing.
template <class C, class T>
void LendLine(ObjectGrid<C>& out, const BaseSeg<T>& seg, int at, bool alongU) {
    const int len = alongU ? out.CountU() : out.CountV(), n = seg.Count();
    if (len < 1 || n < 1)
        return;
    auto lend = [&](int i, int c) {
        const PRef<T>& r = seg.PC(c);
        if (r.PntI() < 0)
            return;
        (alongU ? out[i][at] : out[at][i]).Copy(r);
    };
    if (len == n) {
        for (int i = 0; i < len; ++i)
            lend(i, i);
        return;
    }
    lend(0, 0);
    lend(len - 1, n - 1);
}

// The boundary curves' references on the net's edges: the first and last U
// curves into the first and last columns when V is clamped, then the first
// and last V curves into the first and last rows when U is clamped, so that
// the V curves win at the corners.
template <class C, class T>
void LendEdges(ObjectGrid<C>& out, const BKnot<T>& ku, const BKnot<T>& kv, const Container<BaseSeg<T>>& u,
               const Container<BaseSeg<T>>& v) {
    if (out.CountU() < 1 || out.CountV() < 1)
        return;
    if (IsClampedKnot(kv)) {
        LendLine(out, *u[0], 0, true);
        LendLine(out, *u[u.Count() - 1], out.CountV() - 1, true);
    }
    if (IsClampedKnot(ku)) {
        LendLine(out, *v[0], 0, false);
        LendLine(out, *v[v.Count() - 1], out.CountU() - 1, false);
    }
}

// out = a + b - c item by item (c may be null), times s, no point references.
template <class C, class G>
void WriteBlend(ObjectGrid<C>& out, const G& a, const G& b, const G* c, double s) {
    using Ops = knotedit_detail::CpOps<C>;
    out.Alloc(a.CountU(), a.CountV());
    for (int i = 0; i < a.CountU(); ++i)
        for (int j = 0; j < a.CountV(); ++j) {
            auto x = a[i][j] + b[i][j];
            if (c)
                x = x - (*c)[i][j];
            Ops::SetNew(out[i][j], x * s);
        }
}

// Grids of the same size.
template <class G, class H>
bool IsSameSize(const G& a, const H& b) {
    return a.CountU() == b.CountU() && a.CountV() == b.CountV();
}

}  // namespace patch_detail
