#pragma once
// Knot insertion on a control grid: one knot into the U knot vector (a new
// row) or the V knot vector (a new column). Every line across the new knot
// goes through the curve kernel's insertion phases, periodic bookkeeping
// included, with blend factors computed once; the shared knot vector changes
// once, after the last line.

#include <algorithm>
#include <type_traits>

#include "foundation/ObjectArray.h"
#include "geometry/curve/BKnot.h"
#include "geometry/curve/KnotEdit.h"

namespace surfknot_detail {

// A column (GPU) or row (GPV) of a grid seen as a control-point array of
// `count` items. The grid already holds one more line; the curve insertion
// "grows" the array into it.
template <class I, class D>
class GrowLine {
public:
    GrowLine(ObjectGrid<I>& grid, int at, int n) : g(grid), line(at), count(n) {}
    int Count() const { return count; }
    int Capacity() const { return count + 1; }
    void ReAllocMem(int) {}
    void ReAlloc(int n) { count = n; }
    I& operator[](int i) {
        if constexpr (std::is_same_v<D, GPU>)
            return g.rows[i][line];
        else
            return g.rows[line][i];
    }
    const I& operator[](int i) const { return const_cast<GrowLine&>(*this)[i]; }

private:
    ObjectGrid<I>& g;
    int line;
    int count;
};

// The rows k - p + 1 .. k of an insertion along U after the row shift (the
// old row k now at k + 1), row by row: the curve's blend of the old rows j - 1
// and j in every column, from row k down so that each old row is read before
// its slot is written.
template <class I, class T>
void BlendRows(ObjectGrid<I>& g, int p, const T* alpha, int k, int across) {
    using Ops = knotedit_detail::CpOps<I>;
    for (int j = k; j >= k - p + 1; --j) {
        const T a = alpha[j - (k - p + 1)], b = T(1) - a;
        I* dst = g.rows[j];
        const I* lo = g.rows[j - 1];
        const I* hi = g.rows[j == k ? k + 1 : j];
        for (int c = 0; c < across; ++c)
            Ops::SetNew(dst[c], Ops::Get(lo[c]) * b + Ops::Get(hi[c]) * a);
    }
}

// A closed grid's repeated rows after BlendRows, as the curve pairs its
// repeated points: each pair takes its newly computed member.
template <class I>
void PairClosedRows(ObjectGrid<I>& g, int p, int k, int across) {
    const int lo = k - p + 1, tp = g.nu - p;
    for (int j = 0; j < p; ++j) {
        const bool na = j >= lo && j <= k, nb = tp + j >= lo && tp + j <= k;
        if (nb && !na)
            for (int c = 0; c < across; ++c)
                g.rows[j][c] = g.rows[tp + j][c];
        else if (na && !nb)
            for (int c = 0; c < across; ++c)
                g.rows[tp + j][c] = g.rows[j][c];
    }
}

}  // namespace surfknot_detail

// Inserts u once into the U (D = GPU: one new row) or V (D = GPV: one new
// column) knot vector K of grid g. growth: how many insertions the caller
// plans, so that inserting them one by one grows the grid about once.
// False, nothing changed, for u outside the valid range, for u at a clamped
// end (no new shape there), or when the grid does not fit K.
template <class D, class I, class T>
bool InsertSurKnotFnc(ObjectGrid<I>& g, BKnot<T>& K, bool closed, T u, int growth) {
    constexpr bool alongU = std::is_same_v<D, GPU>;
    const int p = K.p, m = K.Count(), n = m - p - 1;
    const int lines = alongU ? g.nu : g.nv, across = alongU ? g.nv : g.nu;
    if (p < 0 || p > 3 || n < p + 1 || lines != n || across <= 0)
        return false;
    if (!(u >= K[p] && u <= K[n]))
        return false;
    if ((u == K[p] && K[0] == K[p]) || (u == K[n] && K[m - 1] == K[n]))
        return false;
    const int k = K.FindSpan(u);
    if (growth < 1)
        growth = 1;
    if (alongU) {
        if (g.nu >= g.ucap)
            ReAllocGridMemU(g.rows, g.nu, g.nv, g.ucap, g.vcap, g.nu + growth);
        g.ReAllocU(n + 1);
    } else {
        if (g.nv >= g.vcap)
            ReAllocGridMemV(g.rows, g.nu, g.nv, g.ucap, g.vcap, g.nv + growth);
        g.ReAllocV(n + 1);
    }
    // Every line blends with the same factors; the knot goes in once.
    T alpha[3];
    knotedit_detail::InsertAlphas(alpha, K, u, k);
    if constexpr (alongU) {
        // Rows k .. n - 1 move up one as whole rows (their pointers) instead
        // of item by item in every column; the row made above takes slot k.
        std::rotate(g.rows + k, g.rows + n, g.rows + n + 1);
        if (p == 0) {
            for (int c = 0; c < across; ++c)
                g.rows[k][c] = g.rows[k + 1][c];
        } else {
            surfknot_detail::BlendRows(g, p, alpha, k, across);
            if (closed)
                surfknot_detail::PairClosedRows(g, p, k, across);
        }
    } else {
        for (int c = 0; c < across; ++c) {
            surfknot_detail::GrowLine<I, D> line(g, c, n);
            knotedit_detail::InsertCurPnts(line, p, alpha, k, closed, growth);
        }
    }
    knotedit_detail::InsertKnotValue(K, u, k, closed, growth);
    return true;
}

// Built once in SurfKnotInsert.cpp.
#define STAVORA_SURFKNOTINSERT_INSTANCE(EXT, D, I, T) \
    EXT template bool InsertSurKnotFnc<D, I, T>(ObjectGrid<I>&, BKnot<T>&, bool, T, int);
#define STAVORA_SURFKNOTINSERT_ITEMS(EXT, D)                        \
    STAVORA_SURFKNOTINSERT_INSTANCE(EXT, D, PntPw4<double>, double) \
    STAVORA_SURFKNOTINSERT_INSTANCE(EXT, D, PntPos<double>, double) \
    STAVORA_SURFKNOTINSERT_INSTANCE(EXT, D, Vec4<double>, double)   \
    STAVORA_SURFKNOTINSERT_INSTANCE(EXT, D, Vec3<double>, double)
STAVORA_SURFKNOTINSERT_ITEMS(extern, GPU)
STAVORA_SURFKNOTINSERT_ITEMS(extern, GPV)
