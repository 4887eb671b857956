#pragma once
// Knot refinement of a control grid: a whole sorted list of new knots goes
// into the U (more rows) or V (more columns) knot vector at once, every
// line across it refined on its own against the one merged knot vector.
// Copied control points keep their point; computed ones have none.

#include <type_traits>

#include "foundation/DynamicArray.h"
#include "foundation/ObjectArray.h"
#include "geometry/curve/BKnot.h"
#include "geometry/curve/KnotEdit.h"

namespace surfknot_detail {

// Line `at` of a grid: a column for GPU, a row for GPV.
template <class D, class G>
auto& LineItem(G& g, int at, int i) {
    if constexpr (std::is_same_v<D, GPU>)
        return g.rows[i][at];
    else
        return g.rows[at][i];
}

// The knots of U and X merged in order (X after equal knots of U).
template <class T>
void MergeKnots(BKnot<T>& out, const BKnot<T>& U, const DynamicArray<T>& X) {
    const int m = U.Count(), r = X.Count();
    out.ReAlloc(m + r);
    out.p = U.p;
    int i = 0, j = 0;
    for (int k = 0; k < m + r; ++k)
        out[k] = (j >= r || (i < m && U[i] <= X[j])) ? U[i++] : X[j++];
}

// One line of the refinement: the control points Q over Ubar from P over
// U and the new knots X (the knot insertion matrix filled from the right).
template <class D, class GO, class GI, class T>
void RefineLine(GO& qg, const GI& pg, int at, const BKnot<T>& U, const BKnot<T>& Ubar,
                const DynamicArray<T>& X) {
    using I = std::remove_cvref_t<decltype(qg.rows[0][0])>;
    using Ops = knotedit_detail::CpOps<I>;
    const int p = U.p, n = U.Count() - p - 2, r = X.Count() - 1;  // n: last point
    auto Q = [&](int i) -> I& { return LineItem<D>(qg, at, i); };
    auto P = [&](int i) -> const I& { return LineItem<D>(pg, at, i); };
    const int a = U.FindSpan(X[0]), b = U.FindSpan(X[r]) + 1;
    for (int j = 0; j <= a - p; ++j)
        Q(j) = P(j);
    for (int j = b - 1; j <= n; ++j)
        Q(j + r + 1) = P(j);
    int i = b + p - 1, k = b + p + r;
    for (int j = r; j >= 0; --j) {
        while (X[j] <= U[i] && i > a) {
            Q(k - p - 1) = P(i - p - 1);
            --k;
            --i;
        }
        Q(k - p - 1) = Q(k - p);
        for (int l = 1; l <= p; ++l) {
            const int ind = k - p + l;
            T alfa = Ubar[k + l] - X[j];
            if (alfa == T(0)) {
                Q(ind - 1) = Q(ind);
            } else {
                alfa /= Ubar[k + l] - U[i - p + l];
                Ops::SetNew(Q(ind - 1), Ops::Get(Q(ind - 1)) * alfa + Ops::Get(Q(ind)) * (T(1) - alfa));
            }
        }
        --k;
    }
}

// The shared body of both directions.
template <class D, class G, class T>
bool RefineSurKnot(G& out, BKnot<T>& outK, const G& in, const BKnot<T>& inK, const DynamicArray<T>& X) {
    constexpr bool alongU = std::is_same_v<D, GPU>;
    const int p = inK.p, m = inK.Count(), n = m - p - 1, r = X.Count();
    const int lines = alongU ? in.nu : in.nv, across = alongU ? in.nv : in.nu;
    bool ok = r > 0 && &out != &in && p >= 0 && p <= 3 && n >= p + 1 && lines == n && across > 0;
    // Sorted and inside the valid range, else the spans run off the vector;
    // a clamped end takes no further copy (its knot would outnumber p + 1).
    const bool clampS = ok && inK[0] == inK[p], clampE = ok && inK[m - 1] == inK[n];
    for (int j = 0; ok && j < r; ++j)
        ok = X[j] >= inK[p] && X[j] <= inK[n] && (j == 0 || X[j - 1] <= X[j]) &&
             !(clampS && X[j] == inK[p]) && !(clampE && X[j] == inK[n]);
    if (!ok) {
        outK = inK;
        out = in;
        return false;
    }
    MergeKnots(outK, inK, X);
    if (alongU)
        out.Alloc(in.nu + r, in.nv);
    else
        out.Alloc(in.nu, in.nv + r);
    for (int c = 0; c < across; ++c)
        RefineLine<D>(out, in, c, inK, outK, X);
    return true;
}

}  // namespace surfknot_detail

// Refines the U knot vector by the sorted knots X: out gets r more rows,
// outK the merged vector. False for an empty list (out and outK then copy
// the input), and likewise for a list unsorted, outside the valid range or
// at a clamped end, or a grid that does not fit the knots. No periodic
// bookkeeping.
template <class T, class G>
bool RefineSurKnotU_Legacy(G& out, BKnot<T>& outK, const G& in, const BKnot<T>& inK,
                           const DynamicArray<T>& X) {
    return surfknot_detail::RefineSurKnot<GPU>(out, outK, in, inK, X);
}

// The same along V: r more columns.
template <class T, class G>
bool RefineSurKnotV_Legacy(G& out, BKnot<T>& outK, const G& in, const BKnot<T>& inK,
                           const DynamicArray<T>& X) {
    return surfknot_detail::RefineSurKnot<GPV>(out, outK, in, inK, X);
}

// Built once in SurfKnotRefine.cpp.
#define STAVORA_SURFKNOTREFINE_INSTANCE(EXT, G)                                                            \
    EXT template bool RefineSurKnotU_Legacy<double, G>(G&, BKnot<double>&, const G&, const BKnot<double>&, \
                                                       const DynamicArray<double>&);                       \
    EXT template bool RefineSurKnotV_Legacy<double, G>(G&, BKnot<double>&, const G&, const BKnot<double>&, \
                                                       const DynamicArray<double>&);
#define STAVORA_SURFKNOTREFINE_GRIDS(EXT)                            \
    STAVORA_SURFKNOTREFINE_INSTANCE(EXT, ObjectGrid<PntPw4<double>>) \
    STAVORA_SURFKNOTREFINE_INSTANCE(EXT, ObjectGrid<PntPos<double>>) \
    STAVORA_SURFKNOTREFINE_INSTANCE(EXT, DynamicGrid<Vec4<double>>)  \
    STAVORA_SURFKNOTREFINE_INSTANCE(EXT, DynamicGrid<Vec3<double>>)
STAVORA_SURFKNOTREFINE_GRIDS(extern)
