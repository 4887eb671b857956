#pragma once
// Making curves from points: chord-length parameters, the collocation
// systems of global interpolation (a curve through every point, also the
// row and column passes of surface interpolation) and least-squares
// approximation (a curve near many points), and segments whose control
// points are the given points.
//
// Systems are dense and solved by LU with partial pivoting. A system that
// is singular, or that yields values that are not finite, is reported as a
// failure and leaves every output as it was.

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

#include "foundation/ArrayHelpers.h"
#include "foundation/Container.h"
#include "foundation/DynamicArray.h"
#include "foundation/ObjectArray.h"
#include "foundation/PlaneGeom.h"
#include "foundation/Vec.h"
#include "geometry/base/PRef.h"
#include "geometry/curve/BKnot.h"
#include "geometry/curve/segments/BaseSeg.h"
#include "geometry/curve/Basis.h"
#include "geometry/curve/segments/NurbsSegment.h"

namespace fit_detail {

template <class T>
inline T Dist(const Vec3<T>& a, const Vec3<T>& b) {
    return a.Dist(b);
}
template <class T>
inline T Dist(const Vec4<T>& a, const Vec4<T>& b) {
    const Vec4<T> d = a - b;
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z + d.w * d.w);
}

template <class T>
inline bool Finite(const Vec3<T>& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Parameters from point accessor at(i), i = 0 .. n - 1 (closed: the
// closing chord included, n + 1 values).
template <class T, class F>
bool ChordParams(DynamicArray<T>& u, int n, bool closed, F&& at) {
    const int c = closed ? n + 1 : n;
    u.ReAlloc(c < 0 ? 0 : c);
    for (int k = 0; k < u.Count(); ++k)
        u[k] = T(0);
    if (c < 2)
        return false;
    T S = T(0);
    for (int k = 1; k < c; ++k)
        S += Dist(at(k % n), at(k - 1));
    if (!(S > 0) || !std::isfinite(S))
        return false;
    for (int k = 1; k < c - 1; ++k)
        u[k] = u[k - 1] + Dist(at(k), at(k - 1)) / S;
    u[c - 1] = T(1);
    return true;
}

// One row of a collocation matrix at u: the p + 1 non-zero basis functions
// at columns span - p .. span; columns from wrap on fold back by wrap
// (periodic). Width is the row's length.
template <class T>
void BasisRow(T* row, int width, const BKnot<T>& U, T u, int wrap) {
    for (int c = 0; c < width; ++c)
        row[c] = T(0);
    const int p = U.p;
    const int k = U.FindSpan(u);
    StaticArray<T, 4> N;
    BasisFuns(N, k, u, U);
    for (int j = 0; j <= p && j < 4; ++j) {
        int c = k - p + j;
        if (wrap > 0 && c >= wrap)
            c -= wrap;
        if (c >= 0 && c < width)
            row[c] += N[j];
    }
}

// The knot vector can be evaluated: degree 0 to 3 and at least 2p + 2
// non-decreasing knots.
template <class T>
bool IsUsableKnot(const BKnot<T>& U) {
    if (U.p < 0 || U.p > 3 || U.Count() < 2 * U.p + 2)
        return false;
    for (int i = 1; i < U.Count(); ++i)
        if (!(U[i - 1] <= U[i]))
            return false;
    return true;
}

// Largest absolute entry of the n x n matrix A: the scale its pivots are
// measured against.
template <class T>
T MatrixScale(const DynamicGrid<T>& A, int n) {
    T s = T(0);
    for (int i = 0; i < n; ++i)
        for (int c = 0; c < n; ++c)
            s = std::max(s, std::abs(A[i][c]));
    return s;
}

// After factorising (A now U): false when a pivot is lost in the rounding
// of a matrix of that scale. A singular system (a closed quadratic through
// an even number of points is one) keeps pivots of a few rounding errors
// instead of zeros, and would answer control points near 1e16.
template <class T>
bool PivotsHold(const DynamicGrid<T>& U, int n, T scale) {
    const T tol = scale * T(n) * T(64) * std::numeric_limits<T>::epsilon();
    for (int j = 0; j < n; ++j)
        if (!(std::abs(U[j][j]) > tol))
            return false;
    return true;
}

// Solves the factorised system column by column of B (n rows); X gets one
// row of values per unknown. False for a singular or nearly singular matrix
// or values that are not finite.
template <class T>
bool SolveColumns(DynamicGrid<T>& A, DynamicGrid<T>& B, DynamicGrid<T>& X) {
    const int n = A.CountU(), cols = B.CountV();
    DynamicGrid<T> L;
    L.ReAlloc(n, n);
    const T scale = MatrixScale(A, n);
    if (!CalculateLUDecomposition(A, L, &B, static_cast<DynamicArray<T>*>(nullptr)) ||
        !PivotsHold(A, n, scale))
        return false;
    X.ReAlloc(n, cols);
    DynamicArray<T> col, y, x;
    col.ReAlloc(n);
    for (int c = 0; c < cols; ++c) {
        for (int i = 0; i < n; ++i)
            col[i] = B[i][c];
        if (!ForwardSolver(L, y, col) || !BackwardSolver(A, x, y))
            return false;
        for (int i = 0; i < n; ++i) {
            if (!std::isfinite(x[i]))
                return false;
            X[i][c] = x[i];
        }
    }
    return true;
}

}  // namespace fit_detail

// ---------------------------------------------------------------------------
// Parameters.

// Chord-length parameters of points Q (n values from 0 to 1; closed: n + 1,
// with the closing chord). False for fewer than two values or points that
// all coincide; u is then sized but its values mean nothing.
template <class T, class A>
bool CalcParamUkEq95(DynamicArray<T>& u, const A& Q, bool closed) {
    const int n = Q.Count();
    return fit_detail::ChordParams<T>(u, n, closed, [&Q](int i) { return Q[i]; });
}

// The same over column col of a grid of points (3-D or homogeneous 4-D; the
// 4-D chords measure all four components).
template <class T, class V>
bool CalcParamUkEq95(DynamicArray<T>& u, const DynamicGrid<V>& g, int col, bool closed) {
    if (col < 0 || col >= g.CountV()) {
        u.ReAlloc(0);
        return false;
    }
    return fit_detail::ChordParams<T>(u, g.CountU(), closed, [&g, col](int i) { return g[i][col]; });
}

// Approximation form: d gets c chords (c = n + extra closed, n open), the
// first 0, chord j from point j - 1 to point j mod n; u gets n values (n + 1
// closed), running sums over their total, the last not forced to 1.
// Coincident points give uniform parameters.
template <class T, class A>
void CalcParamUkEq95(DynamicArray<T>& u, DynamicArray<T>& d, const A& Q, int extra, bool closed) {
    const int n = Q.Count();
    if (n < 1) {
        u.ReAlloc(0);
        d.ReAlloc(0);
        return;
    }
    const int c = closed ? n + (extra > 0 ? extra : 0) : n;
    auto chord = [&Q, n](int j) { return j == 0 ? T(0) : fit_detail::Dist(Q[j % n], Q[(j - 1) % n]); };
    d.ReAlloc(c);
    for (int j = 0; j < c; ++j)
        d[j] = chord(j);
    const int nu = closed ? n + 1 : n;
    u.ReAlloc(nu);
    T S = T(0);
    for (int k = 0; k < nu; ++k)
        S += chord(k);
    u[0] = T(0);
    const int den = c > 1 ? c - 1 : 1;
    for (int k = 1; k < nu; ++k)
        u[k] = S > 0 ? u[k - 1] + chord(k) / S : T(k) / T(den);
}

// ---------------------------------------------------------------------------
// Interpolation.

// Seg becomes the B-spline through the m points Q at parameters u (m values
// open, m + 1 closed), its control points free positions (closed: the first
// p repeated at the end). The degree is at most m - 1 and follows the knot
// rule; the matrix is sized from the degree the knot vector took. False,
// seg unchanged, for a line, too few parameters or a singular system.
template <class T, class A>
bool InterpolateBSpline(BaseSeg<T>& seg, const A& Q, const DynamicArray<T>& u, e_p deg, bool closed) {
    const int m = Q.Count();
    BKnot<T>* segKnot = seg.KnotM();
    if (!segKnot || m < 2)
        return false;
    const int want = deg > m - 1 ? m - 1 : deg;
    BKnot<T> U;
    if (!U.AllocKnotEq98(u, m, want, closed, false, false))
        return false;
    const int p = U.p;
    DynamicGrid<T> M, B, X;
    M.ReAlloc(m, m);
    B.ReAlloc(m, 3);
    for (int k = 0; k < m; ++k) {
        fit_detail::BasisRow(M[k], m, U, u[k], closed ? m : 0);
        B[k][0] = Q[k].x;
        B[k][1] = Q[k].y;
        B[k][2] = Q[k].z;
    }
    if (!fit_detail::SolveColumns(M, B, X))
        return false;
    const int n = closed ? m + p : m;
    seg.AllocP(n);
    for (int i = 0; i < n; ++i) {
        const int r = i % m;
        seg.PM(i).AllocCp(Vec3<T>(X[r][0], X[r][1], X[r][2]));
    }
    *segKnot = U;
    return true;
}

// Inserts one guide point near each end so that a spline through the list
// leaves each end along the neighbouring leg, bent towards the leg before.
// Lists of fewer than 3 points are left alone.
template <class A>
void InterpolateEndTangents(A& Q) {
    using V = std::remove_cvref_t<decltype(Q[0])>;
    using T = decltype(V().x);
    if (Q.Count() < 3)
        return;
    {
        const int n = Q.Count();
        const V a = Q[n - 3], b = Q[n - 2], c = Q[n - 1];
        const V t = (b - a).Normalized();
        const T h = b.Dist(c);
        const V g = c + (b + t * (T(0.3) * h) - c).Normalized() * (T(0.1) * h);
        Q.Insert(n - 1, g, 2);
    }
    {
        const V q0 = Q[0], q1 = Q[1], q2 = Q[2];
        const V t = (q1 - q2).Normalized();
        const T h = q0.Dist(q1);
        const V g = q0 + (q1 + t * (T(0.3) * h) - q0).Normalized() * (T(0.1) * h);
        Q.Insert(1, g, 2);
    }
}

// Interpolates every column of a grid of points (rows = data points of a
// column) at parameters u on knot vector U (folded when closed): out gets
// the grid's shape, each column its control points. False, out unchanged,
// when the sizes disagree or the system is singular.
template <class T>
bool InterpolateRu(DynamicGrid<Vec3<T>>& out, const DynamicArray<T>& u, const BKnot<T>& U, bool closed,
                   const DynamicGrid<Vec3<T>>& data) {
    const int m = data.CountU(), cols = data.CountV();
    if (m < 1 || cols < 1 || u.Count() < m || !fit_detail::IsUsableKnot(U))
        return false;
    if (U.Count() - U.p - 1 != (closed ? m + U.p : m))
        return false;
    // One matrix serves every column: it is factorised once.
    DynamicGrid<T> M, B, X;
    M.ReAlloc(m, m);
    B.ReAlloc(m, 3 * cols);
    for (int k = 0; k < m; ++k) {
        fit_detail::BasisRow(M[k], m, U, u[k], closed ? m : 0);
        for (int c = 0; c < cols; ++c) {
            B[k][3 * c] = data[k][c].x;
            B[k][3 * c + 1] = data[k][c].y;
            B[k][3 * c + 2] = data[k][c].z;
        }
    }
    if (!fit_detail::SolveColumns(M, B, X))
        return false;
    out.ReAlloc(m, cols);
    for (int k = 0; k < m; ++k)
        for (int c = 0; c < cols; ++c)
            out[k][c] = Vec3<T>(X[k][3 * c], X[k][3 * c + 1], X[k][3 * c + 2]);
    return true;
}

// Interpolates every row of a grid of homogeneous points along U at
// parameters u, with optional tangent rows per data row (start tangents
// give P1 - P0, end tangents P(n-1) - P(n-2); already scaled). The other
// direction's vector V sizes the rows of out and tells whether its first
// rows wrap. False, nothing made, when there are more unknowns than
// conditions, the sizes disagree or a system is singular.
template <class T>
bool InterpolatePwFromRu(DynamicGrid<Vec4<T>>& out, const DynamicArray<T>& u, const BKnot<T>& V,
                         const BKnot<T>& U, const DynamicGrid<Vec4<T>>& data,
                         std::type_identity_t<const DynamicArray<Vec3<T>>*> sTan,
                         std::type_identity_t<const DynamicArray<Vec3<T>>*> eTan) {
    if (!fit_detail::IsUsableKnot(U) || !fit_detail::IsUsableKnot(V))
        return false;
    const int rows = data.CountU(), cols = data.CountV(), p = U.p;
    const bool otherClosed = !(V.IsClampedStart() && V.IsClampedEnd());
    const bool clamped = U.IsClampedStart() && U.IsClampedEnd();
    const int n = clamped ? U.Count() - p - 1 : cols;
    const int s = sTan ? 1 : 0, e = eTan ? 1 : 0;
    if (n > u.Count() + s + e)
        return false;
    const int outRows = V.Count() - V.p - 1, outCols = U.Count() - p - 1;
    // Every write below must land inside out and every read inside data.
    if (n < 1 || n - s - e > cols || n - s - e > u.Count() || rows < 1 || rows > outRows || n > outCols)
        return false;
    if (!clamped && (n < p || cols + p > outCols))
        return false;
    if (otherClosed && rows + V.p > outRows)
        return false;
    if ((sTan && sTan->Count() < rows) || (eTan && eTan->Count() < rows))
        return false;
    if ((s && n < 2) || (e && n < 2) || (s && e && n < 4))
        return false;
    DynamicGrid<Vec4<T>> res;
    res.ReAlloc(outRows, outCols);
    DynamicGrid<T> M, B, X;
    for (int r = 0; r < rows; ++r) {
        M.ReAlloc(n, n);
        B.ReAlloc(n, 4);
        int next = 0;
        for (int q = 0; q < n; ++q) {
            T* row = M[q];
            if (s && q == 1) {
                for (int c = 0; c < n; ++c)
                    row[c] = T(0);
                row[0] = T(-1);
                row[1] = T(1);
                const Vec3<T>& t = (*sTan)[r];
                B[q][0] = t.x, B[q][1] = t.y, B[q][2] = t.z, B[q][3] = T(0);
            } else if (e && q == n - 2) {
                for (int c = 0; c < n; ++c)
                    row[c] = T(0);
                row[n - 2] = T(-1);
                row[n - 1] = T(1);
                const Vec3<T>& t = (*eTan)[r];
                B[q][0] = t.x, B[q][1] = t.y, B[q][2] = t.z, B[q][3] = T(0);
            } else {
                fit_detail::BasisRow(row, n, U, u[next], clamped ? 0 : n);
                const Vec4<T>& P = data[r][next];
                B[q][0] = P.x, B[q][1] = P.y, B[q][2] = P.z, B[q][3] = P.w;
                ++next;
            }
        }
        if (!fit_detail::SolveColumns(M, B, X))
            return false;
        for (int c = 0; c < n; ++c)
            res[r][c] = Vec4<T>(X[c][0], X[c][1], X[c][2], X[c][3]);
        if (!clamped)
            for (int c = 0; c < p; ++c)
                res[r][cols + c] = res[r][c];
    }
    if (otherClosed)
        for (int r = 0; r < V.p; ++r)
            for (int c = 0; c < outCols; ++c)
                res[rows + r][c] = res[r][c];
    out = res;
    return true;
}

// ---------------------------------------------------------------------------
// Approximation.

// Least-squares fit of degree min(deg, n) with n + 1 control points to the
// m + 1 points Q: the ends are kept exactly, the inner control points
// minimise the squared distances at the chord-length parameters. U, P and u
// receive the knots, control points (weight 1, no point) and parameters.
// False, outputs unchanged, for fewer than two points, n < 1 or a system
// without a unique solution (more control points than the data can fix).
template <class T, class A>
bool GlobalCurveAprox(const A& Q, e_p deg, int n, BKnot<T>& U, ObjectArray<PntPw4<T>>& P,
                      DynamicArray<T>& u) {
    const int m = Q.Count() - 1;
    if (m < 1 || n < 1)
        return false;
    const int p = KnotDegreeOf(deg) > n ? n : KnotDegreeOf(deg);
    DynamicArray<T> uk, chords;
    CalcParamUkEq95(uk, chords, Q, 0, false);
    BKnot<T> K;
    if (!K.AllocKnotEq969(uk, n, p))
        return false;
    // Basis rows at every parameter, n + 1 wide.
    DynamicGrid<T> N;
    N.ReAlloc(m + 1, n + 1);
    for (int k = 0; k <= m; ++k)
        fit_detail::BasisRow(N[k], n + 1, K, uk[k], 0);
    const int inner = n - 1;
    VectorArray<Vec3<T>, T> X;
    if (inner > 0) {
        DynamicGrid<T> M, B, S;
        M.ReAlloc(inner, inner);
        B.ReAlloc(inner, 3);
        M.Set(T(0));
        B.Set(T(0));
        for (int k = 1; k < m; ++k) {
            const Vec3<T> R = Q[k] - Q[0] * N[k][0] - Q[m] * N[k][n];
            for (int i = 1; i < n; ++i) {
                const T a = N[k][i];
                if (a == 0)
                    continue;
                B[i - 1][0] += a * R.x;
                B[i - 1][1] += a * R.y;
                B[i - 1][2] += a * R.z;
                for (int j = 1; j < n; ++j)
                    M[i - 1][j - 1] += a * N[k][j];
            }
        }
        if (!fit_detail::SolveColumns(M, B, S))
            return false;
        X.ReAlloc(inner);
        for (int i = 0; i < inner; ++i)
            X[i] = Vec3<T>(S[i][0], S[i][1], S[i][2]);
    }
    P.ReAlloc(0);
    P.ReAlloc(n + 1);
    P[0].AllocCp(Q[0]);
    for (int i = 0; i < inner; ++i)
        P[i + 1].AllocCp(X[i]);
    P[n].AllocCp(Q[m]);
    U = K;
    u = uk;
    return true;
}

// Moves control points along their normals so that the curve's samples
// move by the given distances: normals has one entry per control point,
// samples carry their parameters, Pw the weighted control points on U.
// With b samples and L control points, b = L (open) or b = L - p
// (periodic, the wrapped columns folded). Out gets L control points with
// Pw's weights; the result is true exactly in the periodic case. On input
// that does not fit, or a singular system, out is emptied.
template <class T, class NA>
bool GlobalCurveAproxVn(const NA& normals, const DynamicArray<IdxItem<T>>& samples, const BKnot<T>& U,
                        const DynamicArray<T>& dist, const ObjectArray<PntPw4<T>>& Pw,
                        ObjectArray<PntPw4<T>>& out) {
    const int b = samples.Count(), L = Pw.Count();
    const int p = U.p;
    const bool periodic = fit_detail::IsUsableKnot(U) && b == L - p && p > 0;
    if (!fit_detail::IsUsableKnot(U) || b < 1 || (b != L && !periodic) || normals.Count() < L ||
        dist.Count() < b || U.Count() - p - 1 != L) {
        out.ReAlloc(0);
        return false;
    }
    DynamicGrid<T> A, Lw;
    A.ReAlloc(b, b);
    A.Set(T(0));
    for (int k = 0; k < b; ++k) {
        const T t = samples[k].t;
        const int span = U.FindSpan(t);
        StaticArray<T, 4> N;
        BasisFuns(N, span, t, U);
        T W = T(0);
        for (int j = 0; j <= p; ++j)
            W += N[j] * Pw[span - p + j].Weight();
        for (int j = 0; j <= p; ++j) {
            const int l = span - p + j;
            const T R = W != 0 ? N[j] * Pw[l].Weight() / W : T(0);
            const int col = l >= b ? l - b : l;
            A[k][col] += R * std::cos(normals[l].Angle(normals[k]));
        }
    }
    DynamicArray<T> rhs, x;
    rhs.ReAlloc(b);
    for (int k = 0; k < b; ++k)
        rhs[k] = dist[k];
    const T scale = fit_detail::MatrixScale(A, b);
    if (!LinearEquationsSolver(A, rhs, x, Lw) || !fit_detail::PivotsHold(A, b, scale)) {
        out.ReAlloc(0);
        return false;
    }
    for (int l = 0; l < b; ++l)
        if (!std::isfinite(x[l])) {
            out.ReAlloc(0);
            return false;
        }
    out.ReAlloc(0);
    out.ReAlloc(L);
    for (int l = 0; l < L; ++l)
        out[l] = Pw[l];
    for (int l = 0; l < b; ++l) {
        const T w = Pw[l].Weight();
        const Vec3<T> c = Pw[l].Pos() + normals[l] * x[l];
        out[l].pw = Vec4<T>(c * w, w);
    }
    if (periodic)
        for (int l = 0; l < p; ++l)
            out[b + l] = out[l];
    return periodic;
}

// ---------------------------------------------------------------------------
// Control points given directly.

// Seg's control points become the m points (closed only when m >= deg;
// a degree of at least m - 1 becomes (m + 3) mod 4; closed: the first p
// repeated at the end) with the given weights where positive (rational
// kind), on the default knot vector. Fewer than two points or a line:
// nothing, false.
template <class T, class A>
bool AllocCpSeg(BaseSeg<T>& seg, const A& Q, const DynamicArray<T>* w, e_p deg, bool closed) {
    const int m = Q.Count();
    BKnot<T>* K = seg.KnotM();
    if (!K || m < 2)
        return false;
    int p = deg < 0 ? 0 : (deg > 3 ? 3 : deg);
    const bool c = closed && m >= p;
    if (p >= m - 1)
        p = (m + 3) % 4;
    const int n = c ? m + p : m;
    seg.AllocP(n);
    for (int i = 0; i < n; ++i) {
        const int j = i % m;
        PRef<T>& r = seg.PM(i);
        r.AllocCp(Q[j]);
        if (w && j < w->Count() && (*w)[j] > 0)
            r.ChangeWeight((*w)[j]);
    }
    K->AllocDefKnot(p, c, n);
    seg.closed = c ? 1 : 0;
    seg.RefreshBox();
    return true;
}

// ---------------------------------------------------------------------------
// Members of the spline kinds that fit or take points (declared in their
// classes).

template <class T>
BSplineSegment<T>::BSplineSegment(const DynamicArray<Vec3<T>>& pts, bool closedFit, e_p deg,
                                  const DynamicArray<T>* u) {
    this->AllocInterp(pts, closedFit, deg, u);
}

template <class T>
BSplineSegment<T>::BSplineSegment(const DynamicArray<Vec3<T>>& pts, e_p deg, bool closedCp) {
    AllocCpSeg<T>(*this, pts, nullptr, deg, closedCp);
}

template <class T>
NurbsSegment<T>::NurbsSegment(const DynamicArray<Vec3<T>>& pts, const DynamicArray<T>* w, e_p deg,
                              bool closedCp) {
    AllocSeg(pts, w, deg, closedCp);
}

template <class T>
bool NurbsSegment<T>::AllocSeg(const DynamicArray<Vec3<T>>& pts, const DynamicArray<T>* w, e_p deg,
                               bool closedCp) {
    return AllocCpSeg<T>(*this, pts, w, deg, closedCp);
}

template <class T>
NurbsSegment<T>* NurbsSegment<T>::Curve(Container<BaseSeg<T>>& chain, const DynamicArray<Vec3<T>>& pts,
                                        const DynamicArray<T>* w, e_p deg, bool closedCp) {
    auto* s = new NurbsSegment<T>;
    chain += s;
    s->AllocSeg(pts, w, deg, closedCp);
    return s;
}

template <class T>
bool NurbsSegment<T>::AllocAprox(DynamicArray<T>& u, const DynamicArray<Vec3<T>>& pts, e_p deg, int cpCount) {
    if (pts.Count() < 2)
        return false;
    if (!GlobalCurveAprox(pts, deg, cpCount - 1, knot, cp, u))
        return false;
    this->closed = 0;
    this->ClearPnt();
    this->RefreshBox();
    return true;
}

template <class T>
void NurbsSegment<T>::AllocOffsetIsoSegCsLeg(DynamicArray<T>& /*iso*/, T d, e_CwAcw side, const Seg& src,
                                             const CSys<T>* cs) {
    this->closed = src.closed;
    src.CalcKnot(knot);
    const int L = src.Count();
    DynamicArray<IdxItem<T>> items;
    knot.LegacyIsoIdxT(items, src.closed != 0, true);
    const int b = items.Count();
    ObjectArray<PntPw4<T>> Pw;
    Pw.ReAlloc(L);
    for (int i = 0; i < L; ++i) {
        Vec4<T> w;
        src.CalcPw(w, i);
        if (cs) {
            V3 q;
            cs->CalcPntWorldToIjk(q, V3(w.x / w.w, w.y / w.w, w.z / w.w));
            w = Vec4<T>(q * w.w, w.w);
        }
        Pw[i].pw = w;
    }
    if (b < 1 || b > L) {
        cp = Pw;
        this->RefreshBox();
        return;
    }
    // One normal per control point; the repeated points of a closed source
    // take their first's.
    DynamicArray<V3> normals;
    DynamicArray<T> dist;
    normals.ReAlloc(L);
    dist.ReAlloc(b);
    for (int k = 0; k < b; ++k) {
        BRay3<T> r;
        V3 tan;
        src.CalcPerpTanCS(r, tan, items[k].t, side, cs);
        normals[k] = r.d;
        dist[k] = d;
    }
    for (int l = b; l < L; ++l)
        normals[l] = normals[l - b];
    ObjectArray<PntPw4<T>> out;
    GlobalCurveAproxVn(normals, items, knot, dist, Pw, out);
    // A system the fit cannot solve moves every control point by d along its
    // own normal instead of leaving the segment without points.
    if (out.Count() != L) {
        out = Pw;
        for (int l = 0; l < L; ++l)
            out[l].MoveCpNoPnt(normals[l] * d);
    }
    cp = out;
    this->DropQueryCache();
    if (L >= 3 && !this->IsLocked() && !this->closed) {
        BRay3<T> r0, r1;
        src.CalcTan(r0, items[0].t);
        src.CalcTan(r1, items[b - 1].t);
        if (cs) {
            V3 a, e;
            cs->CalcVectorWorldToIjk(a, r0.d);
            cs->CalcVectorWorldToIjk(e, r1.d);
            r0.d = a;
            r1.d = e;
        }
        r0.o = this->Pos(0);
        r1.o = this->Pos(L - 1);
        this->FixEndTangents(r0, r1);
    }
    this->RefreshBox();
}
