// Definitions of the BaseSeg members declared in BaseSegEval.inc: the
// evaluation queries, written once over the virtual slots so that every kind
// answers them alike.
#pragma once

#include <cmath>
#include <numbers>

#include "foundation/Sort.h"
#include "geometry/curve/segments/BSplineSegment.h"
#include "geometry/curve/segments/BaseSeg.h"
#include "geometry/base/EdgSpot.h"
#include "geometry/curve/KnotEdit.h"
#include "geometry/curve/segments/LineSegment.h"
#include "geometry/curve/segments/NurbsSegment.h"
#include "geometry/base/IterPnt.h"
#include "foundation/SurfNorm.h"
#include "view/GeomPick.h"

namespace segeval_detail {

// Keeps a cosine inside the domain of acos: rounding can turn the dot product of two unit vectors
// into slightly more than 1, for which acos gives NaN.
template <class T>
inline T Clamp1(T c) {
    return c > T(1) ? T(1) : (c < T(-1) ? T(-1) : c);
}

}  // namespace segeval_detail

// Positions 0 to 2 use the start, 3 the middle and 4 to 6 the end; 2 and 5 give the reversed
// direction. Any other value leaves r untouched.
template <class T>
void BaseSeg<T>::CalcTan(BRay3<T>& r, e_TanPos pos) const {
    switch (int(pos)) {
        case 0:
        case 1:
        case 2:
            CalcTan(r, StartT());
            break;
        case 3:
            CalcTan(r, MidT());
            break;
        case 4:
        case 5:
        case 6:
            CalcTan(r, EndT());
            break;
        default:
            return;
    }
    if (pos == 2 || pos == 5)
        r.d = -r.d;
}

template <class T>
void BaseSeg<T>::CalcPntCS(V3& p, T t, const CSys<T>* cs) const {
    V3 q;
    CalcPnt(q, t);
    if (cs)
        cs->CalcPntWorldToIjk(p, q);
    else
        p = q;
}

// Returns the curve point in r.o, the tangent in tan and, in r.d, the tangent turned by 90 degrees
// in the xy plane. With cs all three are in its coordinates, and the turn happens after the
// conversion, so it is in the plane of cs. Tangent (1, 0, 0) gives (0, -1, 0) for side 0 and (0,
// 1, 0) for side 1; other sides leave r.d as the caller had it, apart from the scaling below.
template <class T>
void BaseSeg<T>::CalcPerpTanCS(BRay3<T>& r, V3& tan, T t, e_CwAcw side, const CSys<T>* cs) const {
    BRay3<T> q;
    CalcTan(q, t);
    if (cs) {
        cs->CalcPntWorldToIjk(r.o, q.o);
        cs->CalcVectorWorldToIjk(tan, q.d);
    } else {
        r.o = q.o;
        tan = q.d;
    }
    if (side == 0)
        r.d = V3(tan.y, -tan.x, T(0));
    else if (side == 1)
        r.d = V3(-tan.y, tan.x, T(0));
    // Dropping the z part shortens a tangent that leans out of the plane, so the direction is
    // brought back to unit length.
    if (cs)
        r.d.Normalize();
}

template <class T>
void BaseSeg<T>::CalcPerpOffsetCS(V3& p, T t, T d, e_CwAcw side, const CSys<T>* cs) const {
    BRay3<T> r;
    V3 tan;
    CalcPerpTanCS(r, tan, t, side, cs);
    p = r.o + r.d * d;
}

// Works in space with a given normal instead of a coordinate system. Tangent (1, 0, 0) and normal
// (0, 0, 1) give (0, -1, 0) for side 0, as in CalcPerpTanCS; every other side value takes the
// opposite direction.
template <class T>
void BaseSeg<T>::CalcPerp(BRay3<T>& r, T t, const V3& normal, e_CwAcw side) const {
    BRay3<T> q;
    CalcTan(q, t);
    r.o = q.o;
    r.d = side == 0 ? q.d.Cross(normal) : normal.Cross(q.d);
    r.d.Normalize();
}

// Replaces a pick along the edge by an end control point: the last from the middle parameter
// onwards, otherwise the first. A pick without an edge parameter also gets the first. A segment
// without control points leaves the pick alone and returns false.
template <class T>
bool BaseSeg<T>::CalcPickAlignToEnd(GeomPick<T>& pick) const {
    if (Count() < 1)
        return false;
    pick.SetEdgPntI(pick.IsEdgT() && pick.EdgT() >= MidT() ? Count() - 1 : 0);
    return true;
}

// A closed segment is evaluated, because the control points of a periodic curve need not lie on
// it. An open one is taken to start at its first control point, which is read without evaluation.
// No control points give the origin.
template <class T>
void BaseSeg<T>::CalcStartPos(V3& p) const {
    if (closed)
        CalcPnt(p, StartT());
    else if (Count() > 0)
        CalcCp(p, 0);
    else
        p = V3();
}

template <class T>
void BaseSeg<T>::CalcEndPos(V3& p) const {
    if (closed)
        CalcPnt(p, EndT());
    else if (Count() > 0)
        CalcCp(p, Count() - 1);
    else
        p = V3();
}

// This is the direction of the chord from start to end, not a tangent of the curve.
template <class T>
Vec3<T> BaseSeg<T>::CalcStartEndTan() const {
    V3 a, b;
    CalcStartPos(a);
    CalcEndPos(b);
    return (b - a).Normalized();
}

// The ends come from CalcStartPos and CalcEndPos, so on an open segment they equal the end control
// points exactly, without evaluation rounding. The comparison is exact: a parameter just beside an
// end is evaluated normally.
template <class T>
Vec3<T> BaseSeg<T>::CalcPntCp(T t) const {
    V3 p;
    if (t == StartT())
        CalcStartPos(p);
    else if (t == EndT())
        CalcEndPos(p);
    else
        CalcPnt(p, t);
    return p;
}

template <class T>
void BaseSeg<T>::Calc5Pnt(StaticArray<V3, 5>& out, T t0, T t1, T t2, T t3, T t4) const {
    const T t[5] = {t0, t1, t2, t3, t4};
    for (int i = 0; i < 5; ++i)
        CalcPnt(out[i], t[i]);
}

template <class T>
void BaseSeg<T>::Calc5Pnt(V3 (&out)[5], const T (&t)[5]) const {
    for (int i = 0; i < 5; ++i)
        CalcPnt(out[i], t[i]);
}

template <class T>
bool BaseSeg<T>::CalcCosAngle(V3& r, e_Der order, T t1, T t2) const {
    if (order < 0)
        return true;
    if (order == 0) {
        V3 a, b;
        CalcTan(a, t1);
        CalcTan(b, t2);
        r.x = a.Dot(b);
        return true;
    }
    V3 T1, D1, D2, D3;
    if (order == 1) {
        StaticArray<V3, 3> d1, d2;
        CalcDer3(d1, t1);
        CalcDer3(d2, t2);
        T1 = d1[1].Normalized();
        D1 = d2[1];
        D2 = d2[2];
    } else {
        StaticArray<V3, 4> d1, d2;
        CalcDer4(d1, t1);
        CalcDer4(d2, t2);
        T1 = d1[1].Normalized();
        D1 = d2[1];
        D2 = d2[2];
        D3 = d2[3];
    }
    const T s = D1.Length();
    r.x = s > 0 ? T1.Dot(D1 / s) : T(0);
    // Where the speed vanishes the direction has no derivative: 0, not a
    // division by zero.
    if (!(s > 0)) {
        r.y = T(0);
        if (order >= 2)
            r.z = T(0);
        return true;
    }
    // The unit tangent D1 / s has the derivative (D2 * s - D1 * sd) / s^2, where sd is the
    // derivative of the speed s; N is that numerator. D1 = (2, 0, 0) and D2 = (0, 2, 0) give s =
    // 2, sd = 0 and N / s^2 = (0, 1, 0).
    const T sd = D1.Dot(D2) / s;
    const V3 N = D2 * s - D1 * sd;
    r.y = T1.Dot(N) / (s * s);
    if (order >= 2) {
        // The quotient rule again, with sdd the second derivative of the speed. The D2 * sd terms
        // cancel when N is differentiated, which leaves D3 * s - D1 * sdd.
        const T sdd = (D2.Dot(D2) + D1.Dot(D3)) / s - D1.Dot(D2) * D1.Dot(D2) / (s * s * s);
        const V3 M = (D3 * s - D1 * sdd) * (s * s) - N * (2 * s * sd);
        r.z = T1.Dot(M) / (s * s * s * s);
    }
    return true;
}

// Searches t0 to t1, from the middle, for the parameter where the tangent has turned by the angle
// a from its direction at t0. On failure t keeps its value, so the result must be checked before t
// is used.
template <class T>
bool BaseSeg<T>::IterAngleT(T& t, T a, T t0, T t1) const {
    IterValSegCosAngle<T, const Seg> rec(this, T(std::cos(a)), t0);
    if (IterNewton<T>::CalcIter(rec, (t0 + t1) / 2, Range<T>(t0, t1), T(1e-10)) != 0)
        return false;
    t = rec.t;
    return true;
}

// Appends to out without clearing it. Cubics are searched numerically for inflexions inside their
// spans; quadratics report the knots where the plane of curvature turns. Other degrees, and
// segments with fewer than three control points, add no inflexions.
template <class T>
void BaseSeg<T>::CalcInflex(DynamicArray<T>& out, bool withEnds) const {
    if (Count() < 3)
        return;
    if (withEnds)
        out.Add(StartT(), 4);
    const BKnot<T>& U = Knot();
    const int p = Degree(), m = U.Count();
    if (p == 3) {
        const int spans = m - 2 * p - 1;
        const bool even = IsLocked() || closed;
        for (int c = 0; c < spans; ++c) {
            // Each part gets its own Newton search, so one span can yield several results. The end
            // spans of an open, unlocked cubic are cut twice as finely. Four parts of span [0, 1]
            // are 0.25 wide, and the first search starts at 0.125.
            const int parts = even ? 4 : ((c == 0 || c == spans - 1) ? 8 : 4);
            const T a0 = U[p + c], a1 = U[p + c + 1];
            // A repeated knot spans nothing.
            if (!(a1 > a0))
                continue;
            const T h = (a1 - a0) / T(parts);
            for (int i = 0; i < parts; ++i) {
                // The last part ends on the knot itself, since a0 + h * parts could miss it by
                // rounding.
                const T a = a0 + h * T(i), b = i + 1 == parts ? a1 : a0 + h * T(i + 1);
                IterValSegCosAngleDer<T, const Seg> rec(this);
                if (IterNewton<T>::CalcIter(rec, (a + b) / 2, Range<T>(a, b), T(1e-8)) == 0)
                    out.Add(rec.t, 8);
            }
        }
    } else if (p == 2) {
        // The unit normal of the plane spanned by the first two derivatives. It flips when a
        // planar curve starts to bend the other way.
        auto binormal = [this](T t) {
            StaticArray<V3, 3> d;
            CalcDer3Norm(d, t);
            return d[1].Cross(d[2]).Normalized();
        };
        // A closed curve starts from the last span, so that the first pass compares across the
        // seam. With p = 2 and m = 10 that is U[6], and the loop then visits U[2] to U[6].
        V3 B0 = binormal(closed ? U[m - p - 2] : StartT());
        const T oneDeg = T(std::numbers::pi / 180);
        for (int j = closed ? 0 : 1; j < m - 2 * p - 1; ++j) {
            const V3 B = binormal(U[j + p]);
            if (B0.Angle(B) > oneDeg) {
                out.Add(U[j + p], 4);
                // The reference moves only when a knot is reported, so small turns below one
                // degree add up until they count.
                B0 = B;
            }
        }
    }
    if (withEnds)
        out.Add(EndT(), 4);
}

// Finds the control point where the control polygon turns most, as its index and the angle in
// radians: 0 for a straight run, pi / 2 for a square corner. Equal angles keep the lowest index.
// Fewer than three control points give index -1.
template <class T>
Pair<int, T> BaseSeg<T>::CalcCpMaxAngle() const {
    const int n = Count();
    Pair<int, T> best(-1, T(0));
    if (n < 3)
        return best;
    const int last = closed ? n - 1 : n - 2;
    for (int j = 1; j <= last; ++j) {
        V3 a, b, c;
        CalcCp(a, j - 1);
        CalcCp(b, j);
        CalcCp(c, (j + 1) % n);
        const T ang = std::acos(V3::AngleCos(b - a, c - b));
        if (best.first < 0 || ang > best.second)
            best = Pair<int, T>(j, ang);
    }
    return best;
}

// Anything that is not an arc within tol gives the centre of its bounding box. For an arc the
// centre is built from the first three control points, whose legs are tangent to the circle at
// P[0] and P[2].
template <class T>
void BaseSeg<T>::CalcCenter(V3& c, const Points<T>& store, T tol) const {
    if (!IsArc(tol)) {
        c = box.Center();
        return;
    }
    // A reference without a point of this store gives its cached position.
    V3 P[3];
    for (int i = 0; i < 3; ++i) {
        const int k = Pnt(i);
        if (k >= 0 && k < store.Count())
            P[i] = store.Pos(k);
        else
            CalcCp(P[i], i);
    }
    const V3 e = P[1] - P[2];
    const T ee = e.Dot(e);
    // foot is P[0] dropped square onto the line through P[1] and P[2], so foot - P[0] runs along
    // the radius at P[2]. The plane through P[0] across its leg holds the other radius, and the
    // two meet at the centre. For (1, 0), (1, 1), (0, 1) the foot is (1, 1), and the line x = 0
    // meets y = 0 at the origin. Without a hit c keeps its old value.
    const V3 foot = ee > 0 ? P[2] + e * ((P[0] - P[2]).Dot(e) / ee) : P[2];
    V3 x;
    if (BRay3<T>(P[2], foot - P[0]).IntersectRayPlane(x, P[0], P[1] - P[0]))
        c = x;
}

// The angle by which direction changes going from the end of a to the start of b: 0 for a smooth
// joint, pi for a full reversal.
template <class T>
T BaseSeg<T>::CalcConnectAngle(const Seg& a, const Seg& b) {
    V3 u, v;
    a.CalcTan(u, a.EndT());
    b.CalcTan(v, b.StartT());
    return std::acos(segeval_detail::Clamp1(u.Dot(v)));
}

// A single closed segment averages the normals of triangles along its control polygon. Any other
// chain is judged at the corner where it starts: P is its first control point, Q runs forward from
// there and R backward from the chain's end. The chain is therefore expected to end at P.
template <class T>
bool BaseSeg<T>::CalcSurfNorm(V3& n, const Container<Seg>& chain) {
    const int k = chain.Count();
    if (k < 1)
        return false;
    const Seg& first = *chain[0];
    if (k == 1 && first.closed) {
        V3 sum;
        const int tp = first.TpCount(), cnt = first.Count();
        for (int j = 0; j + 1 < tp && j + 2 < cnt; ++j) {
            V3 a, b, c, tn;
            first.CalcCp(a, j);
            first.CalcCp(b, j + 1);
            first.CalcCp(c, j + 2);
            if (CalcSurfNormFnc(tn, a, b, c, 0.001))
                sum += tn;
        }
        n = sum.Normalized();
        return true;
    }
    const Seg& last = *chain[k - 1];
    const int lc = last.Count(), fc = first.Count();
    if (lc <= 1 || fc < 1)
        return false;
    V3 P;
    first.CalcCp(P, 0);
    // The last control point is skipped because in a closed chain it coincides with P. With lc =
    // 4, R takes the points 2, 1 and 0. The first pair that opens an angle of at least 0.001 at P
    // decides.
    for (int c = 1; c < lc; ++c) {
        V3 R;
        last.CalcCp(R, lc - 1 - c);
        for (int j = 1; j < fc; ++j) {
            V3 Q;
            first.CalcCp(Q, j);
            if (V3::AngleFwd(R, P, Q) >= T(0.001))
                return CalcSurfNormFnc(n, P, Q, R, 0.001);
        }
    }
    return false;
}

// ---------------------------------------------------------------------------
// Knot insertion lists, refinement and removal measures.

template <class T>
DynamicArray<T>& BaseSeg<T>::CalcKnotInsert(DynamicArray<T>& out, const DynamicArray<T>& vals,
                                            const Interval& iv, bool reversed) const {
    // A negative start is cut off, not shifted: start -1 with count 4 gives the values 0 to 2. A
    // window past the end is shortened, possibly to nothing.
    const int a = iv.start < 0 ? 0 : iv.start;
    const int b = std::min(iv.start + iv.count, vals.Count());
    const int n = b > a ? b - a : 0;
    out.ReAlloc(n);
    const T s = StartT(), e = EndT();
    for (int k = 0; k < n; ++k) {
        const T v = vals[a + k];
        // Mirrors the value inside the parameter range: with s = 2 and e = 5, 3 becomes 4.
        // Mirroring also reverses the order, which the sort below restores.
        out[k] = reversed ? e - (v - s) : v;
    }
    if (n >= 2)
        SortArray(out.Data(), 0, n - 1);
    return out;
}

// Collects parameters at which to insert knots so that the tangent turns by no more than about a
// (radians) between neighbours. Values are appended, and the result tells whether out holds
// anything, including what the caller had put there.
template <class T>
bool BaseSeg<T>::CalcRefineInsert(DynamicArray<T>& out, T a) const {
    const int n = Count();
    if (n > 0) {
        // Every control point on one stored point: nothing to refine.
        bool singular = Pnt(0) >= 0;
        for (int i = 1; singular && i < n; ++i)
            singular = Pnt(i) == Pnt(0);
        if (singular)
            return false;
    }
    if (n <= 2 || !(a > 0))
        return out.Count() > 0;
    auto infSl = RefineInflexBuff_GetScopeSL();
    auto spanSl = RefineSpanBuff_GetScopeSL();
    auto angSl = RefineAngleBuff_GetScopeSL();
    DynamicArray<T>& inflex = infSl->Buff();
    DynamicArray<T>& spanT = spanSl->Buff();
    DynamicArray<T>& angle = angSl->Buff();
    inflex.Reset();
    CalcInflex(inflex, false);
    const BKnot<T>& U = Knot();
    const int p = Degree(), spans = U.Count() - 2 * p - 1;
    auto tanAngle = [this](T t0, T t1) {
        V3 u, v;
        CalcTan(u, t0);
        CalcTan(v, t1);
        return T(std::acos(V3::AngleCos(u, v)));
    };
    int ci = 0;
    for (int j = 0; j < spans; ++j) {
        const T t0 = U[p + j], t1 = U[p + j + 1];
        spanT.Reset();
        spanT.Add(t0, 4);
        while (ci < inflex.Count() && inflex[ci] > t0 && inflex[ci] < t1) {
            const T c = inflex[ci];
            // An inflexion splits the span only if the tangent turns by more than a tenth of a on
            // both sides of it; otherwise it would create a sliver with hardly any bend.
            if (tanAngle(c, t0) > a * T(0.1) && tanAngle(c, t1) > a * T(0.1))
                spanT.Add(c, 4);
            ++ci;
        }
        spanT.Add(t1, 4);
        angle.Reset();
        angle.Add(T(0), spanT.Count());
        // The turns are summed piece by piece, because bends on opposite sides of an inflexion
        // partly cancel in the angle between the span's end tangents.
        for (int k = 1; k < spanT.Count(); ++k)
            angle.Add(angle[k - 1] + tanAngle(spanT[k - 1], spanT[k]), spanT.Count());
        if (!(angle.Last() > a))
            continue;
        for (int k = 1; k + 1 < spanT.Count(); ++k)
            out.Add(spanT[k], spans);
        for (int k = 1; k < spanT.Count(); ++k) {
            const T d = angle[k] - angle[k - 1];
            // A piece is divided into equal turns, not equal parameter steps. With a = 0.5 and d =
            // 1.2, q is 3 and the cuts lie where the tangent has turned by 0.4 and 0.8.
            const int q = int(std::ceil(d / a));
            if (q <= 1)
                continue;
            EnlargeItemArrayMem(out, j, q - 1, 2, spans);
            for (int v = 1; v < q; ++v) {
                T t = spanT[k - 1];
                if (IterAngleT(t, T(v) * d / T(q), spanT[k - 1], spanT[k]))
                    out.Add(t, spans);
            }
        }
    }
    return out.Count() > 0;
}

// The largest distance between the two curves at knot i and its two neighbours. Both are evaluated
// at this segment's knot values, so they must share one parameter range. Segments with two or
// fewer control points count as error 0.
template <class T>
T BaseSeg<T>::CalcKnotErr(const Seg& other, int i) const {
    if (Count() <= 2 || other.Count() <= 2)
        return T(0);
    const BKnot<T>& U = Knot();
    const int p = Degree(), m = U.Count(), w = m - 2 * p - 1;
    if (m < 1)
        return T(0);
    i = i < -1 ? -1 : (i > m ? m : i);
    T err = T(0);
    for (int j = i - 1; j <= i + 1; ++j) {
        int k = j;
        // On a closed curve the neighbours wrap around the seam. With p = 3 and m = 12 there are 5
        // spans, and index 2 becomes 7, the start of the last span.
        if (closed && w > 0)
            k = p + ((j - p) % w + w) % w;
        k = k < 0 ? 0 : (k > m - 1 ? m - 1 : k);
        V3 a, b;
        CalcPnt(a, U[k]);
        other.CalcPnt(b, U[k]);
        const T d = a.Dist(b);
        if (d > err)
            err = d;
    }
    return err;
}

// Lists the indices strictly between the two ends of the parameter range: for a cubic with 10
// knots, 4 and 5.
template <class T>
void BaseSeg<T>::CalcMaxRemoveKnotI(DynamicArray<int>& out) const {
    if (Count() < 3)
        return;
    const int p = Degree(), m = Knot().Count();
    for (int i = p + 1; i <= m - p - 2; ++i)
        out.Add(i, m);
}

// Rounds nearly coincident knots of a set of segments to common values
// (knots normalised to [0, 1]); knots moved onto an end of the range are
// removed when asked.
template <class T, class S>
class KnotsRound {
public:
    SMBUFF_SCOPE_SL(TBuff_GetScopeSL, DynamicArray<T>)
    SMBUFF_SCOPE_SL(IntBuff_GetScopeSL, DynamicArray<int>)
    SMBUFF_SCOPE_SL(RangeBuff_GetScopeSL, DynamicArray<Range<T>>)

    static void RoundSegments(Container<S>& segs, bool remove, T d) {
        auto tSl = TBuff_GetScopeSL();
        auto iSl = IntBuff_GetScopeSL();
        auto rSl = RangeBuff_GetScopeSL();
        DynamicArray<T>& vals = tSl->Buff();
        DynamicArray<int>& noted = iSl->Buff();
        DynamicArray<Range<T>>& groups = rSl->Buff();
        vals.Reset();
        groups.Reset();
        const int count = segs.Count();
        for (int s = 0; s < count; ++s) {
            const S& g = *segs[s];
            if (g.IsLSEG())
                continue;
            const BKnot<T>& U = g.Knot();
            const int p = g.Degree(), n = U.Count() - p - 1;
            for (int i = p; i <= n && i >= 0; ++i) {
                const T v = U[i];
                int at = 0;
                while (at < vals.Count() && vals[at] < v)
                    ++at;
                // The list stays sorted and free of exact duplicates. Values that merely lie close
                // together are kept apart here and grouped further down.
                if (at < vals.Count() && vals[at] == v)
                    continue;
                vals.Insert(at, v, g.Count());
            }
        }
        if (count == 0)
            return;
        // Closeness is judged by distance in space, measured along the segment with the greatest
        // CalcIsoLength.
        int ref = 0;
        T best = segs[0]->CalcIsoLength();
        for (int s = 1; s < count; ++s) {
            const T l = segs[s]->CalcIsoLength();
            if (l > best) {
                best = l;
                ref = s;
            }
        }
        const S& rs = *segs[ref];
        Vec3<T> prev;
        for (int i = 0; i < vals.Count(); ++i) {
            Vec3<T> q;
            rs.CalcPnt(q, vals[i]);
            // Each value is compared with the one before it, not with the start of its group, so a
            // chain of close knots can form a group wider than d. The i > 0 test also keeps Last()
            // off an empty list.
            if (i > 0 && std::abs(q.x - prev.x) < d && std::abs(q.y - prev.y) < d &&
                std::abs(q.z - prev.z) < d)
                groups.Last().high = vals[i];
            else
                groups.Add(Range<T>(vals[i], vals[i]), 8);
            prev = q;
        }
        for (int s = 0; s < count; ++s) {
            S& g = *segs[s];
            BKnot<T>* U = g.KnotM();
            if (!U)
                continue;
            noted.Reset();
            const int p = g.Degree(), m = U->Count();
            bool moved = false;
            for (int i = p + 1; i <= m - p - 2; ++i) {
                const T v = (*U)[i];
                for (int k = 0; k < groups.Count(); ++k) {
                    const Range<T>& r = groups[k];
                    if (!(r.low <= v && v <= r.high))
                        continue;
                    // An inner group moves to its midpoint, and a group touching 0 or 1 moves onto
                    // that end, so that the range itself never shifts. Group [0.4, 0.6] gives 0.5.
                    // A group reaching from 0 to 1 moves nothing.
                    if (r.low > 0 && r.high < 1) {
                        (*U)[i] = (r.low + r.high) / 2;
                    } else if (r.low == 0 && r.high < 1) {
                        (*U)[i] = T(0);
                        noted.Add(i, 4);
                    } else if (r.low > 0 && r.high == 1) {
                        (*U)[i] = T(1);
                        noted.Add(i, 4);
                    }
                    moved = moved || !((*U)[i] == v);
                    break;
                }
            }
            if (remove && noted.Count() > 0)
                g.RemoveKnots(noted);
            else if (moved)
                g.RefreshBox();  // knots changed: cached query shapes go
        }
    }
};

// Brings all segments to one degree and one set of knots. The order matters: degrees first, then
// normalising, since rounding tests against 0 and 1, then rounding, so that nearly equal knots are
// not inserted side by side.
template <class T>
void BaseSeg<T>::UnifyKnots(Container<Seg>& segs) {
    const int count = segs.Count();
    int hi = 0, lo = 3;
    for (int j = 0; j < count; ++j) {
        const int d = segs[j]->Degree();
        hi = d > hi ? d : hi;
        lo = d < lo ? d : lo;
    }
    if (hi != lo) {
        for (int j = 0; j < count; ++j) {
            Seg* s = segs[j];
            if (s->Degree() < hi) {
                if (Seg* e = s->CloneDegElevate(e_p(hi)))
                    ReplaceInCont(segs.items, segs.count, e, j);
            } else if (s->closed) {
                // Segments already at the highest degree are not elevated, so closed ones are
                // clamped separately.
                s->ClampEnds();
            }
        }
    }
    for (int j = 0; j < count; ++j)
        segs[j]->NormalizeKnot();
    KnotsRound<T, Seg>::RoundSegments(segs, true, T(1e-10));
    KnotInsert<T> ins;
    // Each segment receives the knots of all the others. Segments replaced in earlier passes
    // already carry their new knots when later ones are compared with them.
    for (int j = 0; j < count; ++j) {
        ins.Reset();
        for (int k = 0; k < count; ++k)
            if (k != j)
                ins.AddKnot(segs[j]->Knot(), segs[k]->Knot());
        if (Seg* e = segs[j]->CloneInsertKnot(ins))
            ReplaceInCont(segs.items, segs.count, e, j);
    }
}

// Converts the segments to a common kind before unifying. For e_SegType_Nurbs, lines and B-spline
// segments become NURBS; for any other kind only lines are replaced, by B-splines.
template <class T>
void BaseSeg<T>::UnifySegKnots(Container<Seg>& segs, e_SegType kind) {
    for (int j = 0; j < segs.Count(); ++j) {
        const Seg& s = *segs[j];
        Seg* e = nullptr;
        if (kind == e_SegType_Nurbs) {
            if (s.IsLSEG())
                e = new NurbsSegment<T>(s.PC(0), s.PC(s.Count() - 1));
            else if (s.IsBSEG())
                e = NurbsSegment<T>::CloneNSeg(s);
        } else if (s.IsLSEG()) {
            e = new BSplineSegment<T>(s.PC(0), s.PC(s.Count() - 1));
        }
        if (!e)
            continue;
        // A line's replacement is built from two end points alone, so its flags and id are carried
        // over by hand.
        if (s.IsLSEG()) {
            e->flags = s.flags;
            e->id = s.id;
        }
        ReplaceInCont(segs.items, segs.count, e, j);
    }
    UnifyKnots(segs);
}

// Adds one spot with a local frame for each parameter from CalcNewtonIsoDivT. i follows the curve
// and k is ref as given, neither scaled nor made square to i.
template <class T>
void BaseSeg<T>::CalcEdgSpots(Container<EdgSpot<T>>& out, const V3& ref) const {
    DynamicArray<T> ts;
    CalcNewtonIsoDivT(ts, 1, true);
    for (int n = 0; n < ts.Count(); ++n) {
        auto* s = new EdgSpot<T>;
        s->t = ts[n];
        CalcPnt(s->pnt, ts[n]);
        CalcTan(s->i, ts[n]);
        s->i.Normalize();
        s->k = ref;
        // The same order of factors as side 0 of CalcPerp: i = (1, 0, 0) and ref = (0, 0, 1) give
        // j = (0, -1, 0).
        s->j = s->i.Cross(ref);
        s->j.Normalize();
        out.Add(s, ts.Count());
    }
}
