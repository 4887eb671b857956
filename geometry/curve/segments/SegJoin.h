// Definitions of the BaseSeg members declared in BaseSegJoin.inc, and the
// point-welding helpers of Merge.
#pragma once

#include <cmath>
#include <type_traits>
#include <typeinfo>

#include "foundation/PntList.h"
#include "foundation/VecNear.h"
#include "geometry/base/EdgDrag.h"
#include "geometry/curve/segments/BaseSeg.h"
#include "geometry/curve/Basis.h"
#include "geometry/curve/segments/LineSegment.h"
#include "geometry/curve/segments/SegFit.h"

namespace segjoin_detail {

// Returned by value, so a caller may overwrite the same control point afterwards and still hold
// the position it had before.
template <class T>
inline Vec3<T> Cp(const BaseSeg<T>& s, int i) {
    Vec3<T> p;
    s.CalcCp(p, i);
    return p;
}

// Point index of the first or last control point; -1 for none.
template <class T>
inline int FirstPnt(const BaseSeg<T>& s) {
    // Every negative index is folded into -1, which lets Align rule out an end without a point by
    // one comparison.
    return s.Count() > 0 && s.PC(0).pnt >= 0 ? s.PC(0).pnt : -1;
}
template <class T>
inline int LastPnt(const BaseSeg<T>& s) {
    const int n = s.Count();
    return n > 0 && s.PC(n - 1).pnt >= 0 ? s.PC(n - 1).pnt : -1;
}

// Foot of p on the line through o along d; o itself for a zero d.
template <class T>
inline Vec3<T> Foot(const Vec3<T>& p, const Vec3<T>& o, const Vec3<T>& d) {
    // d need not be a unit vector, because the quotient by d.d takes its length out. With o at the
    // origin, d = (2,0,0) and p = (3,4,0), the factor is 6 / 4 = 1.5 and the foot is (3,0,0).
    const T dd = d.Dot(d);
    return dd > 0 ? o + d * ((p - o).Dot(d) / dd) : o;
}

template <class T>
inline bool Finite(const Vec3<T>& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Points in a line within 0.001 rad, measured from the first point; the
// foundation's test works in double.
template <class T>
inline bool IsCollinear(const DynamicArray<Vec3<T>>& pts) {
    if constexpr (std::is_same_v<T, double>) {
        return IsArrayCollinear(pts, 0.001);
    } else {
        // Other scalar types are widened into a temporary double array first; the angle limit is
        // the same 0.001 on both paths.
        DynamicArray<Vec3<double>> d;
        d.ReAlloc(pts.Count());
        for (int i = 0; i < pts.Count(); ++i)
            d[i] = Vec3<double>(pts[i].x, pts[i].y, pts[i].z);
        return IsArrayCollinear(d, 0.001);
    }
}

// Same state, index and UV interval.
template <class T>
inline bool SameRef(const PRef<T>& a, const PRef<T>& b) {
    return a.IsEqualId(b);
}

// How Merge reads two segments: through the interface, or, for two lines,
// through the line's own members (calls the compiler can inline).
template <class T>
struct AnySegs {
    using S = BaseSeg<T>;
    static int Count(const S& s) { return s.Count(); }
    static int Pnt(const S& s, int i) { return s.Pnt(i); }
    static const PRef<T>& PC(const S& s, int i) { return s.PC(i); }
    static PRef<T>& PM(S& s, int i) { return s.PM(i); }
};
// The casts are unchecked and the qualified calls L:: switch virtual dispatch off. Both hold only
// when the segment's dynamic type is exactly LineSegment<T>, which BaseSeg::Merge establishes with
// typeid before it picks this reader.
template <class T>
struct LineSegs {
    using S = BaseSeg<T>;
    using L = LineSegment<T>;
    static int Count(const S& s) { return static_cast<const L&>(s).L::Count(); }
    static int Pnt(const S& s, int i) { return static_cast<const L&>(s).L::Pnt(i); }
    static const PRef<T>& PC(const S& s, int i) { return static_cast<const L&>(s).L::PC(i); }
    static PRef<T>& PM(S& s, int i) { return static_cast<L&>(s).L::PM(i); }
};

// The body of BaseSeg::Merge(store, seg, other, tol), read through A.
template <class A, class T>
int MergeSegs(const Points<T>& store, BaseSeg<T>& seg, const BaseSeg<T>& other, T tol) {
    // Counts welds, not distinct control points: the inner loop has no early exit and seg's index
    // is read again for each a, so one control point close to two points of other may be welded
    // twice, the later one last.
    int changed = 0;
    for (int a = 0; a < A::Count(other); ++a) {
        const int pa = A::Pnt(other, a);
        if (!store.IsPnt(pa))
            continue;
        for (int j = 0; j < A::Count(seg); ++j) {
            const int pj = A::Pnt(seg, j);
            // Equal indices are skipped before any position is compared, so a control point that
            // already shares the point adds nothing to the count. The IsPnt tests must come before
            // store.Pos, which needs an index the store knows.
            if (pj == pa || !store.IsPnt(pj) || !IsNearEach(store.Pos(pj), store.Pos(pa), tol))
                continue;
            A::PM(seg, j).Weld(A::PC(other, a));
            ++changed;
        }
    }
    // The query cache is dropped once after the loops, and not at all when nothing was welded, so
    // a fruitless merge keeps it.
    if (changed)
        seg.DropQueryCache();
    return changed;
}

// a's end brought onto b's start by reversing a, b or both, meets(i, j)
// telling whether end i of a (0 the start, 1 the end) meets end j of b;
// false, nothing reversed, when no two ends meet.
template <class Seg, class Meets>
bool AlignEnds(Seg& a, Seg& b, Meets meets) {
    // The order of the tests decides which solution wins when several ends meet: no reversal
    // first, then b alone, then a alone, then both. If a runs from point 5 to 7 and b from 9 to 7,
    // ends 1 and 1 meet and b is reversed to run from 7 to 9.
    if (meets(1, 0))
        return true;
    // The callers' meets reads ends that were captured before the call, so it describes the
    // segments as they were. It must not be asked again once something has been reversed.
    if (meets(1, 1)) {
        b.Reverse();
    } else if (meets(0, 0)) {
        a.Reverse();
    } else if (meets(0, 1)) {
        a.Reverse();
        b.Reverse();
    } else {
        return false;
    }
    a.DropQueryCache();
    b.DropQueryCache();
    return true;
}

}  // namespace segjoin_detail

// ---------------------------------------------------------------------------
// Fitting.

template <class T>
bool BaseSeg<T>::AllocInterp(const DynamicArray<V3>& pts, bool closedFit, e_p deg, const DynamicArray<T>* u) {
    const int m = pts.Count();
    if (m <= 1)
        return false;
    // Two points, or points in one line, become a straight line from the first to the last. The
    // points between them, deg, closedFit and u then play no part, and the result is marked open
    // with no stored parameters.
    if (m == 2 || segjoin_detail::IsCollinear(pts)) {
        AllocLine(pts[0], pts[m - 1]);
        closed = 0;
        interpT.reset();
        this->DropQueryCache();
        return true;
    }
    // Owned by this function until interpT takes it over below, so the failure path has to delete
    // it by hand.
    auto* par = new DynamicArray<T>;
    bool ok;
    if (u) {
        // A closed fit needs one parameter more than it has points: five points take five
        // parameters when open and six when closed. A wrong count makes the call fail before any
        // fitting starts.
        ok = u->Count() == (closedFit ? m + 1 : m);
        if (ok)
            *par = *u;
    } else {
        ok = CalcParamUkEq95(*par, pts, closedFit);
    }
    // The test of ok comes first, so the fit is not run on parameters that could not be made. On
    // failure interpT and closed keep their former values.
    if (!ok || !InterpolateBSpline(*this, pts, *par, deg, closedFit)) {
        delete par;
        return false;
    }
    interpT.reset(par);
    closed = closedFit ? 1 : 0;
    this->DropQueryCache();
    RefreshBox();
    return true;
}

// ---------------------------------------------------------------------------
// Transforms.

template <class T>
bool BaseSeg<T>::TransfScale(const CSys<T>& D, const CSys<T>& S, T s) {
    // The scale is a divisor below, so zero is refused together with infinities and NaN, before
    // the box or any control point has been touched.
    if (s == 0 || !std::isfinite(s))
        return false;
    const int n = Count();
    // The box is rebuilt along with the move: it starts inverted, so that the first point added
    // defines it, and it is marked as set after the loop.
    box.SetInverted();
    for (int j = 0; j < n; ++j) {
        V3 q, w;
        S.CalcPntWorldToIjk(q, segjoin_detail::Cp(*this, j));
        // Coordinates taken in S are divided by s and laid out in D, so s is the size of the
        // source and not a magnification. With s = 2, local (4,0,0) is placed at local (2,0,0) of
        // D.
        D.CalcPntIjkToWorld(w, q / s);
        ChangeCp(j, w);
        box.AddPntFast(w);
    }
    box.set = true;
    this->DropQueryCache();
    return true;
}

// Carries the segment so that its end control points land on t0 and t1, with kS and kT fixing the
// turn about the source and target chords. Returns this, not a copy; nullptr means that nothing
// was changed.
template <class T>
BaseSeg<T>* BaseSeg<T>::TransfTo2Pnt(const V3& t0, const V3& t1, const V3& kT, const V3& kS) {
    const int n = Count();
    if (n < 2)
        return nullptr;
    const V3 P0 = segjoin_detail::Cp(*this, 0), P1 = segjoin_detail::Cp(*this, n - 1);
    const T Ls = P0.Dist(P1), Lt = t0.Dist(t1);
    // Without a chord on either side there is no frame to carry the shape.
    if (!(Ls > T(1e-10)) || !(Lt > T(1e-10)))
        return nullptr;
    CSys<T> src, dst;
    src.Alloc2PntIKleg(P0, P1, kS);
    dst.Alloc2PntIKleg(t0, t1, kT);
    // The axes take the target chord's length while TransfScale divides by the source chord's, so
    // the shape grows by Lt / Ls. For chords 2 and 6, the source end at local 2 becomes 1 and
    // lands 6 along I.
    dst.I *= Lt;
    dst.J *= Lt;
    dst.K *= Lt;
    TransfScale(dst, src, Ls);
    // The transform puts the ends there only up to rounding; writing them again makes them exactly
    // t0 and t1.
    ChangeCp(0, t0);
    ChangeCp(n - 1, t1);
    this->DropQueryCache();
    return this;
}

// The result replaces a's control points; b is only read. The weights are used as given, without
// dividing by their sum, so a true average needs wa + wb = 1, such as 0.5 and 0.5. Differing
// counts return false with a unchanged.
template <class T>
bool BaseSeg<T>::AverageCP(Seg& a, const Seg& b, T wa, T wb) {
    const int n = a.Count();
    if (n != b.Count())
        return false;
    // Comes before the loop, which still reads a's positions through Cp: the loop relies on them
    // outliving the cleared point references.
    a.ClearPnt();
    for (int j = 0; j < n; ++j)
        a.PM(j).ChangeCpNoPnt(segjoin_detail::Cp(a, j) * wa + segjoin_detail::Cp(b, j) * wb);
    a.DropQueryCache();
    a.RefreshBox();
    return true;
}

// Shifts the control points along v by an amount that runs linearly along the chord, from k0 at
// the first to k1 at the last. The ends are read up front, so the chord stays the old one
// throughout.
template <class T>
void BaseSeg<T>::MoveK_leg(const V3& v, T k0, T k1) {
    const int n = Count();
    if (n < 2)
        return;
    const V3 P0 = segjoin_detail::Cp(*this, 0), Pn = segjoin_detail::Cp(*this, n - 1);
    const V3 c = Pn - P0;
    const T cc = c.Dot(c);
    for (int j = 1; j + 1 < n; ++j) {
        const V3 P = segjoin_detail::Cp(*this, j);
        // Position of P along the chord, 0 at P0 and 1 at Pn. It is not clamped, so a control
        // point that projects beyond an end gets a shift beyond k0 or k1. With k0 = 1, k1 = 3 and
        // s = 0.25 the shift is 1.5 v. For a zero chord the inner points move by k0.
        const T s = cc > 0 ? (P - P0).Dot(c) / cc : T(0);
        PM(j).ChangeCpNoPnt(P + v * (k0 + s * (k1 - k0)));
    }
    PM(0).ChangeCpNoPnt(P0 + v * k0);
    PM(n - 1).ChangeCpNoPnt(Pn + v * k1);
    this->DropQueryCache();
    RefreshBox();
}

// Gives a new segment and leaves this one as it is. Whenever the projection cannot be made, the
// answer is a plain clone in the old place, so a caller cannot take a non-null result as proof of
// a move.
template <class T>
BaseSeg<T>* BaseSeg<T>::CloneMove_leg(const V3& v, T a, T b) const {
    using segjoin_detail::Finite;
    const int n = Count();
    if (n < 1 || std::abs(a) < T(1e-10) || std::abs(b) < T(1e-10))
        return Clone();
    // The target chord: the ends are moved by their own multiples of v, and the frame built on
    // this chord and v is the plane the clone is projected onto along v.
    const V3 Q0 = segjoin_detail::Cp(*this, 0) + v * a;
    const V3 Qn = segjoin_detail::Cp(*this, n - 1) + v * b;
    const V3 D = Qn - Q0;
    const T ang = D.Angle(v);
    // A chord along v either way leaves no plane to slide onto.
    if (ang > T(1e-10) && ang < T(3.141592653589793) - T(1e-10)) {
        CSys<T> cs;
        cs.AllocI(Q0, D, v);
        // A nearly degenerate chord can pass the angle test and still give a frame with NaN or
        // zero axes, so the axes themselves are checked before projecting.
        const bool valid = Finite(cs.I) && Finite(cs.J) && Finite(cs.K) && !cs.I.IsZero() && !cs.J.IsZero();
        if (valid)
            if (Seg* s = CloneProjectNoPnt_leg(v, cs))
                return s;
    }
    return Clone();
}

// Returns 0 when the ends match a and b in that order, 1 when they match in reverse, and -1 for no
// match, an empty segment or an axis outside 0 to 7.
template <class T>
int BaseSeg<T>::IsEqualEndCP(const V3& a, const V3& b, e_PAxis axis, T tol) const {
    const int n = Count();
    if (n < 1 || axis < 0 || axis > 7)
        return -1;
    const V3 P0 = segjoin_detail::Cp(*this, 0), Pn = segjoin_detail::Cp(*this, n - 1);
    // Axes 0 to 5 compare just the two coordinates named by the tables, so points that differ
    // along the remaining one still match; 6 and 7 compare the whole position. The table branch is
    // strict: a tolerance of 0 matches nothing there.
    auto match = [axis, tol](const V3& p, const V3& q) {
        if (axis >= 6)
            return IsNearEach(p, q, tol);
        const int x = s_xpaxis[axis], y = s_ypaxis[axis];
        return std::abs(p[x] - q[x]) < tol && std::abs(p[y] - q[y]) < tol;
    };
    // The forward order is tried first, so when both orders fit, as with ends that coincide, the
    // answer is 0.
    if (match(P0, a) && match(Pn, b))
        return 0;
    if (match(P0, b) && match(Pn, a))
        return 1;
    return -1;
}

// ---------------------------------------------------------------------------
// Welding. Control points whose reference names no point of the store are
// passed over: there is no stored position to compare.

template <class T>
int BaseSeg<T>::Merge(const Points<T>& store, Seg& seg, const DynamicArray<int>& cand, T tol) {
    int changed = 0;
    for (int ci = 0; ci < cand.Count(); ++ci) {
        const int c = cand[ci];
        if (!store.IsPnt(c))
            continue;
        const V3 pc = store.Pos(c);
        for (int k = 0; k < seg.Count(); ++k) {
            // Read anew for each candidate: a control point already moved to one candidate is
            // tested again against the next ones, so the order of cand can decide where it ends
            // up.
            const int pk = seg.Pnt(k);
            if (pk == c || !store.IsPnt(pk) || !IsNearEach(store.Pos(pk), pc, tol))
                continue;
            seg.PM(k).ChangeCpPnt(pc, c);
            ++changed;
        }
    }
    if (changed)
        seg.DropQueryCache();
    return changed;
}

// The types are compared exactly, not by dynamic_cast: a class derived from LineSegment takes the
// virtual path, since the qualified calls of LineSegs would pass over its overrides.
template <class T>
int BaseSeg<T>::Merge(const Points<T>& store, Seg& seg, const Seg& other, T tol) {
    // Two lines (most pairs of a sketch) are read without virtual calls:
    // the same reads in the same order.
    if (typeid(seg) == typeid(LineSegment<T>) && typeid(other) == typeid(LineSegment<T>))
        return segjoin_detail::MergeSegs<segjoin_detail::LineSegs<T>>(store, seg, other, tol);
    return segjoin_detail::MergeSegs<segjoin_detail::AnySegs<T>>(store, seg, other, tol);
}

// Compares every pair of control points, and the one with the lower index keeps its reference
// while the later one is welded to it. The ends are a pair like the others, so a segment shorter
// than tol may have them welded together.
template <class T>
int BaseSeg<T>::MergeSelfP(const Points<T>& store, T tol) {
    const int n = Count();
    if (n < 2)
        return 0;
    int changed = 0;
    for (int j = 0; j < n; ++j)
        for (int l = j + 1; l < n; ++l) {
            // Both indices are read inside the inner loop because an earlier weld may have changed
            // them; values kept from before would compare outdated points.
            const int pj = Pnt(j), pl = Pnt(l);
            if (pj == pl || !store.IsPnt(pj) || !store.IsPnt(pl) ||
                !IsNearEach(store.Pos(pj), store.Pos(pl), tol))
                continue;
            PM(l).Weld(PC(j));
            ++changed;
        }
    if (changed) {
        this->DropQueryCache();
        // A box that had not been computed stays that way; one in use must follow the welded
        // positions.
        if (box.set)
            RefreshBox();
    }
    return changed;
}

// Pairs control points by index alone, with no tolerance and no look at the positions, so both
// segments must already run the same way. Differing counts change nothing.
template <class T>
bool BaseSeg<T>::MergeP(const Points<T>& /*store*/, const Seg& other) {
    const int n = Count();
    if (n != other.Count())
        return false;
    for (int j = 0; j < n; ++j)
        PM(j).ChangeP(other.PC(j));
    this->DropQueryCache();
    return true;
}

// Welding single control points to stored points.
template <class T>
class Merge {
public:
    // 1 when control point j was re-pointed to stored point i (their stored
    // positions agree within tol; state kept, position reread), else 0.
    static int PntIToSegPntI(const Points<T>& store, int i, BaseSeg<T>& seg, int j, T tol) {
        if (j < 0 || j >= seg.Count() || !store.IsPnt(i))
            return 0;
        const int pj = seg.Pnt(j);
        if (pj == i || !store.IsPnt(pj) || !IsNearEach(store.Pos(i), store.Pos(pj), tol))
            return 0;
        // The index has to be set first: RefreshP then reads the position of control point j from
        // the store by it.
        seg.PM(j).pnt = i;
        seg.RefreshP(store, j);
        seg.DropQueryCache();
        return 1;
    }
    // Every grid control point of a surface (CountU by CountV, sur[u][v]
    // its point index or reference) against every control point of seg;
    // returns the number re-pointed.
    template <class S>
    static int NSurToSeg(const Points<T>& store, const S& sur, BaseSeg<T>& seg, T tol) {
        // A sum of changes, not of distinct control points: one that lies within tol of several
        // grid points can be re-pointed, and counted, more than once.
        int sum = 0;
        for (int u = 0; u < sur.CountU(); ++u)
            for (int v = 0; v < sur.CountV(); ++v)
                for (int j = 0; j < seg.Count(); ++j)
                    sum += PntIToSegPntI(store, PntIndexOf(sur[u][v]), seg, j, tol);
        return sum;
    }
};

// ---------------------------------------------------------------------------
// Orienting, locking and chain checks.

template <class T>
bool BaseSeg<T>::Align(Seg& a, Seg& b) {
    using namespace segjoin_detail;
    // Ends are matched by point index, without regard to position. The test against -1 below keeps
    // two ends that both lack a point from passing as a match.
    const int pa[2] = {FirstPnt(a), LastPnt(a)}, pb[2] = {FirstPnt(b), LastPnt(b)};
    return AlignEnds(a, b, [&](int i, int j) { return pa[i] != -1 && pa[i] == pb[j]; });
}

template <class T>
bool BaseSeg<T>::Align(Seg& a, Seg& b, T tol) {
    using namespace segjoin_detail;
    if (a.Count() < 1 || b.Count() < 1)
        return false;
    // All four ends are read before AlignEnds may reverse anything, so each comparison works on
    // the original directions.
    V3 pa[2], pb[2];
    a.CalcStartPos(pa[0]);
    a.CalcEndPos(pa[1]);
    b.CalcStartPos(pb[0]);
    b.CalcEndPos(pb[1]);
    return AlignEnds(a, b, [&](int i, int j) { return IsNearEach(pa[i], pb[j], tol); });
}

// Returns the number of joints for which the two-segment Lock reported true. The closing joint,
// last to first, is handled before the inner ones, which then follow in chain order. In a closed
// chain of one, the segment is handed over as both partners.
template <class T>
int BaseSeg<T>::Lock(Container<Seg>& chain, bool closedChain) {
    const int n = chain.Count();
    int changed = 0;
    if (n < 1)
        return 0;
    if (closedChain && Lock(*chain[n - 1], *chain[0]))
        ++changed;
    for (int j = 1; j < n; ++j)
        if (Lock(*chain[j - 1], *chain[j]))
            ++changed;
    return changed;
}

// Directed and by position: a's last control point against b's first. Segments that touch by other
// ends, or merely share a point index, do not count.
template <class T>
bool BaseSeg<T>::IsLock(const Seg& a, const Seg& b, T tol) {
    if (a.Count() < 1 || b.Count() < 1)
        return false;
    return IsNearEach(segjoin_detail::Cp(a, a.Count() - 1), segjoin_detail::Cp(b, 0), tol);
}

// For two or more segments this looks at the closing joint alone; the joints inside the chain are
// not checked. A single segment answers for itself by its lock or its closed mark.
template <class T>
bool BaseSeg<T>::IsClosedLocked(const Container<Seg>& chain) {
    const int n = chain.Count();
    if (n < 1)
        return false;
    if (n == 1)
        return chain[0]->IsLocked() || chain[0]->closed;
    return IsLock(*chain[n - 1], *chain[0]);
}

template <class T>
bool BaseSeg<T>::IsConnectedPntCpLeg(const Container<Seg>& chain, bool open) {
    const int n = chain.Count();
    if (n < 2)
        return true;
    // A closed chain has one joint more, and the modulo below pairs the last segment with the
    // first: three segments give joints 0-1, 1-2 and 2-0.
    const int joints = open ? n - 1 : n;
    for (int j = 0; j < joints; ++j) {
        const Seg& a = *chain[j];
        const Seg& b = *chain[(j + 1) % n];
        if (a.Count() < 1 || b.Count() < 1)
            return false;
        const PRef<T>& P = a.PC(a.Count() - 1);
        const PRef<T>& Q = b.PC(0);
        // Sharing the index is not enough: the states must agree too, and the positions are
        // compared below because two references to one point can still yield different control
        // points.
        if (P.pnt < 0 || P.pnt != Q.pnt || P.state != Q.state)
            return false;
        if (!IsNearEach(P.CalcCp(), Q.CalcCp(), T(1e-10)))
            return false;
    }
    return true;
}

// Passes references forward: each segment's start takes over the reference at the end of the one
// before. The closing weld comes last and changes the first segment's start. Null or empty
// segments are stepped over, which leaves their joints as they were.
template <class T>
void BaseSeg<T>::FixShaP_leg(Container<Seg>& chain, bool closedChain) {
    const int n = chain.Count();
    if (n == 0)
        return;
    if (n == 1) {
        if (closedChain && chain[0])
            chain[0]->RefreshOverlapP();
        return;
    }
    for (int j = 1; j < n; ++j) {
        Seg* a = chain[j - 1];
        Seg* b = chain[j];
        if (a && b && a->Count() > 0 && b->Count() > 0)
            b->PM(0).Weld(a->PC(a->Count() - 1));
    }
    Seg* first = chain[0];
    Seg* last = chain[n - 1];
    if (closedChain && first && last && first->Count() > 0 && last->Count() > 0)
        first->PM(0).Weld(last->PC(last->Count() - 1));
}

template <class T>
bool BaseSeg<T>::IsConnectedValidShaP(const Container<Seg>& chain, bool closedChain) {
    const int n = chain.Count();
    if (n == 0)
        return true;
    if (n == 1) {
        const Seg& s = *chain[0];
        if (s.closed != 1)
            return true;
        // A closed segment repeats its first p control points from index tp on. With degree 3, tp
        // = 5 and 8 control points, 0, 1 and 2 must equal 5, 6 and 7. The bounds are tested first,
        // so a count that does not fit gives false, not a bad read.
        const int p = s.Degree(), tp = s.TpCount();
        for (int j = 0; j < p; ++j) {
            if (j >= s.Count() || tp + j < 0 || tp + j >= s.Count())
                return false;
            if (!segjoin_detail::SameRef(s.PC(j), s.PC(tp + j)))
                return false;
        }
        return true;
    }
    const int joints = closedChain ? n : n - 1;
    for (int j = 0; j < joints; ++j) {
        const Seg& a = *chain[j];
        const Seg& b = *chain[(j + 1) % n];
        if (a.Count() < 1 || b.Count() < 1)
            return false;
        if (!segjoin_detail::SameRef(a.PC(a.Count() - 1), b.PC(0)))
            return false;
    }
    return true;
}

// Finds the run of segments within range that begins at reference S and ends at E, as an interval
// of chain indices, or (-1, 0) for none. One null, empty or out-of-range segment anywhere in range
// makes the whole search fail.
template <class T>
Interval BaseSeg<T>::_FindChunk(const Container<Seg>& chain, const Interval& range, const PRef<T>& S,
                                const PRef<T>& E) {
    const Interval none(-1, 0);
    if (range.count < 1)
        return none;
    int b = -1, e = -1;
    for (int j = 0; j < range.count; ++j) {
        const int i = range.start + j;
        if (i < 0 || i >= chain.Count() || !chain[i] || chain[i]->Count() < 1)
            return none;
        const Seg& s = *chain[i];
        const PRef<T>& F = s.PC(0);
        const PRef<T>& L = s.PC(s.Count() - 1);
        // The index must match, and the two states must agree on being 3 or not; other differences
        // of state are ignored. There is no early exit, so the last match in range wins, for the
        // end likewise.
        if (S.pnt >= 0 && S.pnt == F.pnt && (S.state == 3) == (F.state == 3))
            b = j;
        if (E.pnt >= 0 && E.pnt == L.pnt && (E.state == 3) == (L.state == 3))
            e = j;
    }
    if (b < 0 || e < 0 || e < b)
        return none;
    // b and e are offsets in range, hence the shift by its start: start 2, b = 1 and e = 3 give
    // the interval from 3 with 3 segments.
    return Interval(range.start + b, e - b + 1);
}

// Closes small gaps between references that share a point but yield different positions, by moving
// both to the middle. The last segment is always paired with the first, so there is no way to ask
// for an open chain; the shared index decides whether that joint is touched.
template <class T>
void BaseSeg<T>::FixConnectedPnt(Container<Seg>& chain) {
    const int n = chain.Count();
    for (int j = 0; j < n; ++j) {
        Seg& a = *chain[j];
        Seg& b = *chain[(j + 1) % n];
        if (a.Count() < 1 || b.Count() < 1)
            continue;
        PRef<T>& P = a.PM(a.Count() - 1);
        PRef<T>& Q = b.PM(0);
        if (P.state != 3 || Q.state != 3 || P.pnt < 0 || P.pnt != Q.pnt)
            continue;
        // Copies, taken before P and Q are changed, so both sides receive the same midpoint.
        const V3 p = P.CalcCp(), q = Q.CalcCp();
        if (p == q)
            continue;
        const V3 mid = (p + q) * T(0.5);
        P.ChangeCpNewPnt(mid);
        Q.ChangeCpNewPnt(mid);
        a.DropQueryCache();
        b.DropQueryCache();
        if (a.box.set)
            a.RefreshBox();
        if (b.box.set)
            b.RefreshBox();
    }
}

// ---------------------------------------------------------------------------
// Tangents at joints.

template <class T>
bool BaseSeg<T>::ConnectPosTan(Seg& other) {
    using namespace segjoin_detail;
    const int na = Count(), nb = other.Count();
    // With four control points each, the end pair that is moved here is separate from the pair
    // that shapes the far end, whose position and tangent control points stay.
    if (na < 4 || nb < 4)
        return false;
    BRay3<T> ra, rb;
    CalcTan(ra, EndT());
    other.CalcTan(rb, other.StartT());
    const V3 M = (ra.o + rb.o) * T(0.5);
    V3 D = ra.d + rb.d;
    D.Normalize();
    // Both feet are taken from the old control points before any is written. Afterwards the joint
    // and its two neighbours lie on one line through M along D, which gives both segments a common
    // tangent line there.
    const V3 fa = Foot(Cp(*this, na - 2), M, D), fb = Foot(Cp(other, 1), M, D);
    PM(na - 1).ChangeCpNoPnt(M);
    PM(na - 2).ChangeCpNoPnt(fa);
    other.PM(0).ChangeCpNoPnt(M);
    other.PM(1).ChangeCpNoPnt(fb);
    this->DropQueryCache();
    other.DropQueryCache();
    RefreshBox();
    other.RefreshBox();
    return true;
}

template <class T>
void BaseSeg<T>::FixEndTangents(const BRay3<T>& r0, const BRay3<T>& r1) {
    const int n = Count();
    if (n < 3)
        return;
    // With three control points the middle one sets both end tangents, so it must lie on both
    // rays: it goes to their intersection, c being the distance along r0 in units of r0.d.
    if (n == 3) {
        T c;
        // Parallel rays meet nowhere: the middle control point stays.
        if (!CalcSlopeIntersect(c, r0.o, r0.d, r1.o, r1.d) || !std::isfinite(c))
            return;
        PM(1).ChangeCpNoPnt(r0.o + r0.d * c);
    } else {
        // From four control points on, each end has a neighbour of its own, which is projected
        // onto its ray. The end control points themselves are not moved.
        V3 f0, f1;
        r0.ProjPntToRay(f0, segjoin_detail::Cp(*this, 1));
        r1.ProjPntToRay(f1, segjoin_detail::Cp(*this, n - 2));
        PM(1).ChangeCpNoPnt(f0);
        PM(n - 2).ChangeCpNoPnt(f1);
    }
    this->DropQueryCache();
    RefreshBox();
}

// Does nothing on a locked or closed segment or one with fewer than three control points. With
// exactly three, the control point moved here also neighbours the end, so the end tangent turns as
// well.
template <class T>
void BaseSeg<T>::FixStartTan(const BRay3<T>& r) {
    if (IsLocked() || closed || Count() < 3)
        return;
    V3 f;
    r.ProjPntToRay(f, segjoin_detail::Cp(*this, 1));
    PM(1).ChangeCpNoPnt(f);
    this->DropQueryCache();
    RefreshBox();
}

template <class T>
void BaseSeg<T>::FixEndTan(const BRay3<T>& r) {
    // The mirror of FixStartTan, on control point n - 2. When n is 3 both functions move the same
    // control point, and the later call decides.
    const int n = Count();
    if (IsLocked() || closed || n < 3)
        return;
    V3 f;
    r.ProjPntToRay(f, segjoin_detail::Cp(*this, n - 2));
    PM(n - 2).ChangeCpNoPnt(f);
    this->DropQueryCache();
    RefreshBox();
}

template <class T>
bool BaseSeg<T>::AllocIsoBezier(const BRay3<T>& r0, const V3& p1, const V3& p2, const BRay3<T>& r1) {
    DynamicArray<V3> pts;
    pts.ReAlloc(4);
    pts[0] = r0.o;
    pts[1] = p1;
    pts[2] = p2;
    pts[3] = r1.o;
    if (!AllocInterp(pts, false, 3, nullptr))
        return false;
    // Runs after the fit and moves inner control points, so the curve still ends at r0.o and r1.o
    // but may no longer pass through p1 and p2.
    FixEndTangents(r0, r1);
    return true;
}

// ---------------------------------------------------------------------------
// Dragging.

template <class T>
Pair<int32_t, int32_t> BaseSeg<T>::DragFootPnt(const V3& target, T t, e_PAxis axis, bool dual) {
    using namespace segjoin_detail;
    const Pair<int32_t, int32_t> none(0, -1);
    const int n = Count();
    if (n < 2)
        return none;
    if (n == 2) {
        V3 A = Cp(*this, 0), B = Cp(*this, 1);
        Pair<int32_t, int32_t> r;
        if (dual) {
            DragEdgDualPnt(A, B, t, target, axis);
            PM(0).ChangeCpRaw(A);
            PM(1).ChangeCpRaw(B);
            r = Pair<int32_t, int32_t>(2, 0);
        } else {
            const int k = DragEdgSinglePnt(A, B, t, target, axis);
            PM(k).ChangeCpRaw(k ? B : A);
            r = Pair<int32_t, int32_t>(1, k);
        }
        this->DropQueryCache();
        RefreshBox();
        return r;
    }
    const BKnot<T>& U = Knot();
    const int p = Degree();
    // The basis values are held in a Vec4, which is enough for degree 3, and the knots must fit
    // the control points before they are evaluated.
    if (p < 1 || p > 3 || U.Count() != n + p + 1)
        return none;
    V3 C;
    CalcPnt(C, t);
    V3 goal = target;
    if (axis >= 0 && axis <= 5) {
        // Axes 3 to 5 fold onto 0 to 2, and that coordinate of the goal is taken from the curve
        // point, so the drag has no part along it: axis 4 keeps y.
        const int g = axis < 3 ? axis : axis - 3;
        goal[g] = C[g];
    }
    const V3 D = goal - C;
    const T L = D.Length();
    const V3 u = L > 0 ? D / L : V3();
    SegN<T> sn;
    sn.Alloc(U, t, closed != 0);
    Vec4<T> R;
    sn.CalcRk(R, *this);
    const int k = sn.k;
    // Moves reference i and, on a closed segment, its wrapped twin.
    auto move = [this](int i, const V3& v) {
        Pair<PRef<T>*, PRef<T>*> pr = TpSPM(i);
        pr.first->MoveCpLegacy(v);
        if (pr.second)
            pr.second->MoveCpLegacy(v);
    };
    Pair<int32_t, int32_t> r;
    if (!dual || p < 3) {
        // One control point does the work. For a single drag at degree 3 it is the inner one with
        // the larger weight at t, which needs the shorter move; a dual drag below degree 3 also
        // ends up here.
        int w = 1;
        if (!dual && p == 3 && !(R[1] > R[2]))
            w = 2;
        const T Rw = R[w];
        // A control point without pull at t cannot carry the point there.
        if (!(Rw > 0) || !std::isfinite(Rw))
            return none;
        // Moving a control point by x moves the curve point by Rw x, hence the division: for L = 2
        // and Rw = 0.5 it travels 4.
        move(k - p + w, u * (L / Rw));
        r = Pair<int32_t, int32_t>(1, k - p + w);
    } else {
        const T du = U[k + 1] - U[k];
        if (!(du > 0))
            return none;
        // Place of t within its span, 0 to 1. It shares the move between the two inner control
        // points, so the one nearer in parameter travels farther.
        const T a = (t - U[k]) / du;
        const T den = R[1] * (T(1) - a) + R[2] * a;
        if (!(den > 0) || !std::isfinite(den))
            return none;
        // Makes the two moves add up to L at t. With a = 0.5, both weights 0.4 and L = 2, den is
        // 0.4 and f is 5; each point moves 2.5, and 2.5 * 0.4 twice gives 2.
        const T f = L / den;
        move(k - p + 1, u * ((T(1) - a) * f));
        move(k - p + 2, u * (a * f));
        r = Pair<int32_t, int32_t>(2, k - p + 1);
    }
    this->DropQueryCache();
    RefreshBox();
    return r;
}

template <class T>
int BaseSeg<T>::DragEdgSinglePnt(V3& A, V3& B, T t, const V3& target, e_PAxis axis) {
    // The end nearer to t moves and the other stays; t = 0.5 exactly moves A. The result is 1 for
    // B and 0 for A, which DragFootPnt uses as the control point index.
    const bool moveB = t > T(0.5);
    V3& mov = moveB ? B : A;
    const V3 stay = moveB ? A : B;
    // Measured before mov, a reference to A or B, is overwritten.
    const T L = A.Dist(B);
    V3 h = target - stay;
    if (axis >= 0 && axis <= 5) {
        const int g = axis < 3 ? axis : axis - 3;
        h[g] = L > 0 ? (mov[g] - stay[g]) / L : T(0);
    }
    const T lh = h.Length();
    mov = lh > 0 ? stay + h * (L / lh) : stay;
    return moveB ? 1 : 0;
}
