#pragma once
// Free geometry functions of the plane and of axis views: point in polygon,
// segment and outline crossings, loop orientation, nearest points,
// projections, the offset corner direction and value quantisation; a dense
// LU solver with per-thread work matrices; random points for spraying; the
// planar UV frame.
//
// A polygon is a closed loop of Vec2: a container with Count() and [] (a
// VectorArray, a DynamicArray, a slice) or four points held in a Vec4 of
// Vec2; or a point array plus an index array of n entries.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numbers>
#include <utility>

#include "foundation/GridRound.h"
#include "foundation/Box.h"
#include "foundation/DynamicArray.h"
#include "foundation/ObjectArray.h"
#include "foundation/PAxis.h"
#include "foundation/Vec.h"

// Result of the tolerant point-in-polygon test.
enum e_InOutEdge : int32_t {
    e_InOutEdge_In = 0,
    e_InOutEdge_Out = 1,
    e_InOutEdge_Edge = 2,
};

namespace plane_detail {

template <class C>
inline int LoopCount(const C& c) {
    return c.Count();
}
template <class T>
inline int LoopCount(const Vec4<Vec2<T>>&) {
    return 4;
}

// Parameters of the crossing of the lines through ab (s, 0 at a and 1 at b)
// and cd (t), always written: non-finite for parallel lines, and huge for
// nearly parallel ones. False when the directions are parallel within 1e-10.
template <class T>
inline bool SegParams(T& s, T& t, const Vec2<T>& a, const Vec2<T>& b, const Vec2<T>& c, const Vec2<T>& d) {
    const Vec2<T> D = b - a, E = d - c, w = c - a;
    const T det = D.Cross(E);
    s = w.Cross(E) / det;
    t = w.Cross(D) / det;
    return !(std::abs(det) < kVecParallelTol);
}

inline double SnapEnds(double v) {
    if (std::abs(v) < 1e-4)
        return 0;
    if (v > 0.9999 && v < 1.0001)
        return 1;
    return v;
}

}  // namespace plane_detail

// e_InOutEdge of p against the closed loop poly: on the boundary within tol
// (squared distance <= tol), else inside by a non-zero winding number.
// A crossing through a shared vertex counts half on each of its two edges,
// so the running sum is twice the winding number.
template <class T, class C>
inline e_InOutEdge IsPntInPolygonFnc(const Vec2<T>& p, const C& poly, double tol) {
    const int n = plane_detail::LoopCount(poly);
    if (n <= 0)
        return e_InOutEdge_Out;
    const double tol2 = tol * tol;
    int S = 0;
    for (int i = 0; i < n; ++i) {
        const Vec2<T> a = poly[i], b = poly[i + 1 < n ? i + 1 : 0];
        const bool above = a.y > p.y + tol && b.y > p.y + tol;
        const bool below = a.y < p.y - tol && b.y < p.y - tol;
        if (above || below || (a.x < p.x - tol && b.x < p.x - tol))
            continue;
        Vec2<T> f;
        p.ProjEdge(f, a, b);
        if (p.DistSq(f) <= tol)
            return e_InOutEdge_Edge;
        // Horizontal edges carry no crossing (also with tol 0, where the test
        // below would divide by zero).
        if (std::abs(a.y - b.y) < tol || a.y == b.y)
            continue;
        const T x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
        if (p.x > x)
            continue;
        const Vec2<T> q(x, p.y);
        const int w = (q.DistSq(a) <= tol2 || q.DistSq(b) <= tol2) ? 1 : 2;
        S += a.y < b.y ? w : -w;
    }
    return S == 0 ? e_InOutEdge_Out : e_InOutEdge_In;
}

// Number of loop edges that segment pq crosses; a crossing at a vertex
// shared by two consecutive edges counts once, the loop's first vertex
// (start of the first edge, end of the last) included.
template <class T, class P, class I>
inline int intersectEdgePoly2D(const Vec2<T>& p, const Vec2<T>& q, const P& pts, const I& idx, int n) {
    int f = -2, c = 0;
    bool firstAtStart = false;
    for (int i = 0; i < n; ++i) {
        const Vec2<T> A = pts[idx[i]], B = pts[idx[i + 1 < n ? i + 1 : 0]];
        T t, s;  // on pq and on the edge
        if (!plane_detail::SegParams(t, s, p, q, A, B))
            continue;
        if (!(t >= 0 && t <= 1 && s >= 0 && s <= 1))
            continue;
        if (s < 1e-4) {
            if (i != f + 1) {
                ++c;
                if (i == 0)
                    firstAtStart = true;
            }
        } else {
            ++c;
            // Crossed at its end: the next edge must not count the same vertex.
            if (s > 0.9999)
                f = i;
        }
    }
    if (firstAtStart && f == n - 1 && n > 1)
        --c;
    return c;
}

// True when p lies strictly inside the loop pts[idx[0..n-1]] (n >= 1): the
// parity of the crossings of a segment to the right of the loop, slightly
// rising so that it rarely meets a vertex. A loop vertex itself is outside.
template <class T, class P, class I>
inline bool isPntInsidePoly2D(const Vec2<T>& p, const P& pts, const I& idx, int n) {
    if (n < 1)
        return false;
    T M = pts[idx[0]].x;
    for (int i = 1; i < n; ++i)
        if (pts[idx[i]].x > M)
            M = pts[idx[i]].x;
    const T aM = std::abs(M);
    const Vec2<T> q(M + aM, p.y + aM / T(std::numbers::pi));
    if (intersectEdgePoly2D(p, q, pts, idx, n) % 2 == 0)
        return false;
    for (int i = 0; i < n; ++i)
        if (pts[idx[i]] == p)
            return false;
    return true;
}

// 0 when every vertex of loop A is inside loop B, 1 when every vertex of B
// is inside A, 2 otherwise (vertices only, edges are not crossed).
template <class P, class IA, class IB>
inline int whichPolyInsidePoly2D(const P& pts, const IA& a, const IB& b, int na, int nb) {
    if (na < 1 || nb < 1)
        return 2;
    if (isPntInsidePoly2D(pts[a[0]], pts, b, nb)) {
        for (int i = 1; i < na; ++i)
            if (!isPntInsidePoly2D(pts[a[i]], pts, b, nb))
                return 2;
        return 0;
    }
    for (int i = 0; i < nb; ++i)
        if (!isPntInsidePoly2D(pts[b[i]], pts, a, na))
            return 2;
    return 1;
}

// True when segment pq crosses some loop edge away from its own ends.
template <class T, class P, class I>
inline bool isConectionEdgePoly2D(const Vec2<T>& p, const Vec2<T>& q, const P& pts, const I& idx, int n) {
    for (int i = 0; i < n; ++i) {
        const Vec2<T> A = pts[idx[i]], B = pts[idx[i + 1 < n ? i + 1 : 0]];
        T t, s;  // on pq and on the edge
        if (!plane_detail::SegParams(t, s, p, q, A, B))
            continue;
        if (t > 1e-4 && t < 0.9999 && s > -1e-4 && s < 1.0001)
            return true;
    }
    return false;
}

// Segments ab and cd cross, ends included (parameters near 0 or 1 snap).
template <class T>
inline bool intersectClosedEdges(const Vec2<T>& a, const Vec2<T>& b, const Vec2<T>& c, const Vec2<T>& d) {
    T s, t;
    if (!plane_detail::SegParams(s, t, a, b, c, d))
        return false;
    const double S = plane_detail::SnapEnds(s), U = plane_detail::SnapEnds(t);
    return S >= 0 && S <= 1 && U >= 0 && U <= 1;
}

// Segments ab and cd cross away from their ends.
template <class T>
inline bool intersectOpenEdges(const Vec2<T>& a, const Vec2<T>& b, const Vec2<T>& c, const Vec2<T>& d) {
    T s, t;
    if (!plane_detail::SegParams(s, t, a, b, c, d))
        return false;
    auto nearEnd = [](double v) { return std::abs(v) < 1e-4 || (v > 0.9999 && v < 1.0001); };
    if (nearEnd(s) || nearEnd(t))
        return false;
    return s >= 0 && s <= 1 && t >= 0 && t <= 1;
}

// Parameters s on ab and t on cd of the crossing of the two lines, always
// written (non-finite for parallel lines); true when both lie on their
// segments within the tolerances.
template <class T>
inline bool intersectLines2D_inside(T& s, T& t, const Vec2<T>& a, const Vec2<T>& b, const Vec2<T>& c,
                                    const Vec2<T>& d, double tolA, double tolB) {
    // Nearly parallel lines still answer by their (huge) parameters.
    plane_detail::SegParams(s, t, a, b, c, d);
    return s >= -tolA && s <= 1 + tolA && t >= -tolB && t <= 1 + tolB;
}

namespace plane_detail {

template <class T>
inline Vec2<T> UnitOrZero(Vec2<T> v) {
    if (v.Length() > kVecParallelTol)
        v.Normalize();
    else
        v = Vec2<T>();
    return v;
}

// Signed sum of the turning angles of a closed loop of n points given by
// at(i); a straight or degenerate vertex adds nothing.
template <class F>
inline double AcwSum(int n, F at) {
    double sum = 0;
    for (int i = 0; i < n; ++i) {
        const auto prev = at(WrapIndex(i - 1LL, n)), cur = at(i), next = at(WrapIndex(i + 1LL, n));
        const auto e1 = UnitOrZero(cur - prev), e2 = UnitOrZero(next - cur);
        const double c = e1.Cross(e2);
        if (c == 0)
            continue;
        const double l = e1.Length() * e2.Length();
        const double a = l == 0 ? -1.0 : std::acos(vec_detail::Clamp1(e1.Dot(e2) / l));
        sum += c > 0 ? a : -a;
    }
    return sum;
}

}  // namespace plane_detail

// True when the closed loop runs anticlockwise; true for fewer than three
// points.
template <class C>
inline bool CalcAcwOrient2dFnc(const C& pts) {
    const int n = plane_detail::LoopCount(pts);
    if (n < 3)
        return true;
    return plane_detail::AcwSum(n, [&](int i) { return pts[i]; }) > 0;
}
// The same over pts[idx[0..]]; false for fewer than three indices.
template <class P, class I>
inline bool CalcAcwOrient2dFnc(const P& pts, const I& idx) {
    const int n = idx.Count();
    if (n < 3)
        return false;
    return plane_detail::AcwSum(n, [&](int i) { return pts[idx[i]]; }) > 0;
}

// Angle at b between a - b and c - b, in [0, pi]; -1 when a leg is zero.
template <class T>
inline T Angle3pnt2D(const Vec2<T>& a, const Vec2<T>& b, const Vec2<T>& c) {
    const Vec2<T> u = a - b, v = c - b;
    const T l = u.Length() * v.Length();
    if (l == 0)
        return T(-1);
    return std::acos(vec_detail::Clamp1<T>(u.Dot(v) / l));
}

// Anticlockwise turn at b in the screen plane of an axis view, in [0, 2 pi);
// -1 when a leg is zero there or the axis is not an axis view.
template <class T>
inline T angle3pntACWportAxis(const Vec3<T>& a, const Vec3<T>& b, const Vec3<T>& c, e_PAxis axis) {
    if (!IsPAxisView(axis))
        return T(-1);
    const int X = s_xpaxis[axis], Y = s_ypaxis[axis];
    const Vec2<T> u1 = plane_detail::UnitOrZero(Vec2<T>(b[X] - a[X], b[Y] - a[Y]));
    const Vec2<T> u2 = plane_detail::UnitOrZero(Vec2<T>(c[X] - b[X], c[Y] - b[Y]));
    const T l = u1.Length() * u2.Length();
    if (l == 0)
        return T(-1);
    const T al = std::acos(vec_detail::Clamp1<T>(u1.Dot(u2) / l));
    return u1.Cross(u2) < 0 ? T(2 * std::numbers::pi) - al : al;
}

// Area of the triangle of the table points named by tri.
template <class P>
inline double AreaTriangle(const P& pts, const Vec3<int>& tri) {
    const Vec3<double> a = PntRecPos(pts[tri.x]), b = PntRecPos(pts[tri.y]), c = PntRecPos(pts[tri.z]);
    return (a - c).Cross(b - c).Length() / 2;
}

// Foot of p on the line ab (not clamped); parameter 0 when a = b.
template <class T>
inline T projectionPntToLine(Vec3<T>& out, const Vec3<T>& p, const Vec3<T>& a, const Vec3<T>& b) {
    const Vec3<T> e = b - a;
    const T ee = e.Dot(e);
    const T t = ee == 0 ? T(0) : (p - a).Dot(e) / ee;
    out = a + e * t;
    return t;
}

// Foot of p on the plane through q with normal n: out = p - t n.
template <class T>
inline T ProjectionPntToPlane(Vec3<T>& out, const Vec3<T>& p, const Vec3<T>& q, const Vec3<T>& n) {
    const T nn = n.Dot(n);
    const T t = nn == 0 ? T(0) : (p - q).Dot(n) / nn;
    out = p - n * t;
    return t;
}

// Centre of the circle through p1, p2, p3 about the normal k, on the plane
// through q with normal k: where the in-plane bisector of p2p3 meets the
// bisecting plane of p1p2. False, out untouched, for points on one line or
// a centre that is not finite.
template <class T>
inline bool CircleCentre3Pnt(Vec3<T>& out, const Vec3<T>& p1, const Vec3<T>& p2, const Vec3<T>& p3,
                             const Vec3<T>& q, const Vec3<T>& k) {
    const Vec3<T> a = p1 - p2, b = p2 - p3, d = b.Cross(k);
    const Vec3<T> m12 = (p1 + p2) * T(0.5), m23 = (p2 + p3) * T(0.5);
    const T s = a.Dot(d);
    if (s == 0)
        return false;
    Vec3<T> c;
    ProjectionPntToPlane(c, m23 + d * (a.Dot(m12 - m23) / s), q, k);
    if (!c.IsFinite())
        return false;
    out = c;
    return true;
}

// Foot of p on segment ab as seen in an axis view (3D for other views),
// parameter clamped to [0, 1]; out lies on ab in 3D.
template <class T>
inline T ProjectionPntToEdgAxis(Vec3<T>& out, const Vec3<T>& p, const Vec3<T>& a, const Vec3<T>& b,
                                e_PAxis axis) {
    const Vec3<T> e = b - a, w = p - a;
    T num, den;
    if (IsPAxisView(axis)) {
        const int X = s_xpaxis[axis], Y = s_ypaxis[axis];
        num = w[X] * e[X] + w[Y] * e[Y];
        den = e[X] * e[X] + e[Y] * e[Y];
    } else {
        num = w.Dot(e);
        den = e.Dot(e);
    }
    T t = den == 0 ? T(0) : num / den;
    if (t < 0)
        t = 0;
    if (t > 1)
        t = 1;
    out = a + e * t;
    return t;
}

// Crossing of the lines p1 + t d1 and p2 + s d2 in the screen plane of an
// axis view; the point lies on the first line. False, out untouched, when
// parallel there (or for a 3D view).
template <class T>
inline bool intersectStraightLinesNormAxis(Vec3<T>& out, const Vec3<T>& p1, const Vec3<T>& d1,
                                           const Vec3<T>& p2, const Vec3<T>& d2, e_PAxis axis) {
    if (!IsPAxisView(axis))
        return false;
    const int X = s_xpaxis[axis], Y = s_ypaxis[axis];
    const T det = d1[Y] * d2[X] - d1[X] * d2[Y];
    if (std::abs(det) < double(1e-5f))
        return false;
    const T t = -(d2[X] * (p1[Y] - p2[Y]) - d2[Y] * (p1[X] - p2[X])) / det;
    out = p1 + d1 * t;
    return true;
}

// Corner direction of a path a, b, c: the unit mean of the incoming and
// outgoing directions; returns how much further than its edges an offset
// corner moves (1 / cos of half the turn).
template <class T>
inline T NormalizeVector3PntFwd(Vec3<T>& out, const Vec3<T>& a, const Vec3<T>& b, const Vec3<T>& c) {
    const Vec3<T> u1 = (b - a).Normalized(), u2 = (c - b).Normalized();
    out = (u1 + u2).Normalized();
    return T(1) / std::cos(u1.Angle(u2) / 2);
}

// Index of the point nearest to p (the first on ties); -1 for none.
template <class A, class T>
inline int CalculateNearestPnt2D(const A& pts, const Vec2<T>& p) {
    int best = -1;
    T bd = 0;
    for (int i = 0; i < pts.Count(); ++i) {
        const T d = p.DistSq(pts[i]);
        if (best < 0 || d < bd) {
            best = i;
            bd = d;
        }
    }
    return best;
}
// Position within idx of the indexed point nearest to p; -1 for none.
template <class A, class I, class T>
inline int CalculateNearestPnt3D(const A& pts, const I& idx, const Vec3<T>& p) {
    int best = -1;
    T bd = 0;
    for (int i = 0; i < idx.Count(); ++i) {
        const T d = p.DistSq(PntRecPos(pts[idx[i]]));
        if (best < 0 || d < bd) {
            best = i;
            bd = d;
        }
    }
    return best;
}

// Rounds v in place to the nearest multiple of step (RoundToGridStep; the
// sign of step does not matter), halves away from zero; returns the
// multiple's count, 0 when nothing was rounded (a step of 0 or not finite, a
// count beyond the int range leaves v rounded but counts 0).
inline int quantizeDouble(double& v, double step) {
    int64_t n = 0;
    if (!RoundToGridStep(v, std::fabs(step), &n))
        return 0;
    return n > -2147483647 && n < 2147483647 ? int(n) : 0;
}

// ---------------------------------------------------------------------------
// Dense linear systems. Matrices are DynamicGrid<T> of n rows and n columns,
// vectors DynamicArray<T>.

// Factorises A in place with partial pivoting: A becomes U, L the unit lower
// factor, and the row exchanges are applied to B's rows (when given) or to
// b's entries. False when a pivot is zero (the matrix is singular): the
// factorisation still completes, leaving the zero on U's diagonal.
template <class T>
inline bool CalculateLUDecomposition(DynamicGrid<T>& A, DynamicGrid<T>& L, DynamicGrid<T>* B,
                                     DynamicArray<T>* b) {
    const int n = L.CountU();
    if (L.CountV() < n || A.CountU() < n || A.CountV() < n)
        return false;
    if (B ? B->CountU() < n : (b && b->Count() < n))
        return false;
    for (int i = 0; i < n; ++i)
        for (int c = 0; c < n; ++c)
            L[i][c] = T(0);
    bool ok = true;
    for (int j = 0; j < n; ++j) {
        int piv = j;
        T best = std::abs(A[j][j]);
        for (int k = j + 1; k < n; ++k) {
            const T v = std::abs(A[k][j]);
            if (v > best) {
                best = v;
                piv = k;
            }
        }
        if (piv != j) {
            std::swap(A.rows[j], A.rows[piv]);
            std::swap(L.rows[j], L.rows[piv]);
            if (B)
                std::swap(B->rows[j], B->rows[piv]);
            else if (b)
                std::swap((*b)[j], (*b)[piv]);
        }
        const T* __restrict rj = A[j];
        const T pv = rj[j];
        if (pv == 0) {
            ok = false;
            continue;
        }
        for (int k = j + 1; k < n; ++k) {
            T* __restrict rk = A[k];
            if (rk[j] == 0)
                continue;
            const T m = rk[j] / pv;
            // Entries left of j are (near) zero in row j and no later step reads
            // them, so the update starts at column j. Rows never overlap.
            for (int c = j; c < n; ++c)
                rk[c] -= m * rj[c];
            L[k][j] = m;
        }
    }
    for (int i = 0; i < n; ++i) {
        L[i][i] = T(1);
        for (int c = i + 1; c < n; ++c)
            L[i][c] = T(0);
    }
    return ok;
}

// Solves L y = b top down into y (resized to b's count). False, y untouched,
// when a diagonal entry is zero.
template <class T>
inline bool ForwardSolver(const DynamicGrid<T>& L, DynamicArray<T>& y, const DynamicArray<T>& b) {
    const int n = b.Count();
    if (L.CountU() < n || L.CountV() < n)
        return false;
    for (int j = 0; j < n; ++j)
        if (L[j][j] == 0)
            return false;
    y.ReAlloc(n);
    for (int j = 0; j < n; ++j) {
        const T* r = L[j];
        T s = b[j];
        for (int k = 0; k < j; ++k)
            s -= r[k] * y[k];
        y[j] = s / r[j];
    }
    return true;
}

// Solves U x = y bottom up into x (resized to y's count). False, x
// untouched, when a diagonal entry is zero.
template <class T>
inline bool BackwardSolver(const DynamicGrid<T>& U, DynamicArray<T>& x, const DynamicArray<T>& y) {
    const int n = y.Count();
    if (U.CountU() < n || U.CountV() < n)
        return false;
    for (int j = 0; j < n; ++j)
        if (U[j][j] == 0)
            return false;
    x.ReAlloc(n);
    for (int j = n - 1; j >= 0; --j) {
        const T* r = U[j];
        T s = y[j];
        for (int k = j + 1; k < n; ++k)
            s -= r[k] * x[k];
        x[j] = s / r[j];
    }
    return true;
}

// A x = b by LU decomposition; A, L (sized to A) and b are changed. False,
// x untouched, for a singular matrix or sizes that do not agree.
template <class T>
inline bool LinearEquationsSolver(DynamicGrid<T>& A, DynamicArray<T>& b, DynamicArray<T>& x,
                                  DynamicGrid<T>& L) {
    const int n = A.CountU();
    if (A.CountV() != n || b.Count() != n)
        return false;
    L.ReAlloc(n, n);
    if (!CalculateLUDecomposition(A, L, static_cast<DynamicGrid<T>*>(nullptr), &b))
        return false;
    DynamicArray<T> y;
    return ForwardSolver(L, y, b) && BackwardSolver(A, x, y);
}

// A X = B for three right-hand sides at once: B is n x 3 (the x, y and z
// columns), X receives n points. A and B are changed. False, X untouched, for
// a singular matrix.
template <class T, class VA>
inline bool LinearEquationsSolverVec3(DynamicGrid<T>& A, DynamicGrid<T>& B, VA& X) {
    const int n = A.CountU();
    if (A.CountV() != n || B.CountU() != n || B.CountV() < 3)
        return false;
    DynamicGrid<T> L;
    L.ReAlloc(n, n);
    if (!CalculateLUDecomposition(A, L, &B, static_cast<DynamicArray<T>*>(nullptr)))
        return false;
    DynamicArray<T> col, y, x[3];
    col.ReAlloc(n);
    for (int c = 0; c < 3; ++c) {
        for (int i = 0; i < n; ++i)
            col[i] = B[i][c];
        if (!ForwardSolver(L, y, col) || !BackwardSolver(A, x[c], y))
            return false;
    }
    X.ReAlloc(n);
    for (int i = 0; i < n; ++i) {
        X[i].x = x[0][i];
        X[i].y = x[1][i];
        X[i].z = x[2][i];
    }
    return true;
}

// Solver over the calling thread's own work buffers: ReAlloc (n), fill
// A_BuffM () and B_BuffM (), Solve (), read X_BuffM (). A and B are
// overwritten by the solve. The buffers keep their size between solves.
template <class T>
class LinearEqSolver {
public:
    static DynamicGrid<T>& A_BuffM() {
        static thread_local DynamicGrid<T> g;
        return g;
    }
    static DynamicGrid<T>& L_BuffM() {
        static thread_local DynamicGrid<T> g;
        return g;
    }
    static DynamicArray<T>& B_BuffM() {
        static thread_local DynamicArray<T> a;
        return a;
    }
    static DynamicArray<T>& Y_BuffM() {
        static thread_local DynamicArray<T> a;
        return a;
    }
    static DynamicArray<T>& X_BuffM() {
        static thread_local DynamicArray<T> a;
        return a;
    }

    static void ReAlloc(int n) {
        A_BuffM().ReAlloc(n, n);
        L_BuffM().ReAlloc(n, n);
        B_BuffM().ReAlloc(n);
        X_BuffM().ReAlloc(n);
        Y_BuffM().ReAlloc(n);
    }
    // False, X left as it was, for a singular matrix.
    static bool Solve() {
        DynamicGrid<T>& A = A_BuffM();
        if (!CalculateLUDecomposition(A, L_BuffM(), static_cast<DynamicGrid<T>*>(nullptr), &B_BuffM()))
            return false;
        return ForwardSolver(L_BuffM(), Y_BuffM(), B_BuffM()) && BackwardSolver(A, X_BuffM(), Y_BuffM());
    }
};

// ---------------------------------------------------------------------------
// Random points from the runtime's rand(); nothing here seeds it.

template <class T>
class BRand {
public:
    // Uniform point in the triangle of the table points named by tri.
    template <class P>
    static void RandTrianglePnt(Vec3<T>& out, const P& pts, const Vec3<int>& tri) {
        double u, v;
        do {
            u = std::rand() / 2147483647.0;
            v = std::rand() / 2147483647.0;
        } while (u + v > 1);
        const Vec3<T>&p0 = PntRecPos(pts[tri.x]), &p1 = PntRecPos(pts[tri.y]), &p2 = PntRecPos(pts[tri.z]);
        out = p0 * T(u) + p1 * T(v) + p2 * T(1 - u - v);
    }
    // Uniform point of the disc of radius R in the local XY plane.
    static void RandCirclePnt(Vec3<T>& out, T R) {
        const double r1 = std::rand(), r2 = std::rand();
        const double th = -2 * std::numbers::pi * r1 / 2147483648.0;
        const double rho = std::sqrt(double(R) * R * r2 / 2147483648.0);
        out = Vec3<T>(T(rho * std::cos(th)), T(rho * std::sin(th)), T(0));
    }
    // Index of a triangle drawn by area from the running sums of the areas;
    // -1 for none.
    static int RandTriIndex(const DynamicArray<T>& cumulative) {
        const int n = cumulative.Count();
        if (n == 0)
            return -1;
        const T u = T(std::rand() / 2147483647.0 * cumulative[n - 1]);
        return cumulative.FindBinTreeFloatHigh_legacy(u);
    }
};

// A planar UV frame: origin, U point, V point, and the index of the polygon
// it belongs to (-1 none, skipped by the UV mapping).
template <class T>
struct PlanarUVCS {
    Vec3<T> o, u, v;
    int32_t index = -1;

    // Makes the V axis perpendicular to the U axis; U and the origin stay.
    void FixVpnt() {
        const Vec3<T> U = u - o;
        const T uu = U.Dot(U);
        const T r = uu == 0 ? T(0) : (v - o).Dot(U) / uu;
        v -= U * r;
    }
};
