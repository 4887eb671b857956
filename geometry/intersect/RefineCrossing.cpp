// Alternating-foot refinement of a crossing; see RefineCrossing.h.

#include "geometry/intersect/RefineCrossing.h"

#include <cmath>
#include <limits>

#include "foundation/ObjectArray.h"
#include "geometry/base/Cut.h"
#include "geometry/base/IterPnt.h"
#include "geometry/curve/segments/IterSeg.h"

namespace {

// The derivatives the feet last took on one segment: each pass's Newton
// iteration starts where the one before ended, and near its end Newton's
// steps swing between neighbouring parameters, taking some again. Kept in a
// ring of four, the newest at last.
template <class T>
struct DerMemo {
    static constexpr int kKept = 4;
    T t[kKept] = {std::numeric_limits<T>::quiet_NaN(), std::numeric_limits<T>::quiet_NaN(),
                  std::numeric_limits<T>::quiet_NaN(), std::numeric_limits<T>::quiet_NaN()};  // none kept
    StaticArray<Vec3<T>, 3> d[kKept];
    int last = 0;

    // The derivatives at t_, taken unless kept; the same parameter to its
    // sign, as a zero's sign can reach the span search.
    const StaticArray<Vec3<T>, 3>& At(const BaseSeg<T>& seg, T t_) {
        for (int i = 0; i < kKept; ++i)
            if (t[i] == t_ && std::signbit(t[i]) == std::signbit(t_))
                return d[i];
        last = (last + 1) % kKept;
        seg.CalcDer3(d[last], t_);
        t[last] = t_;
        return d[last];
    }
};

// Component D of v set to zero, D known at compile time.
template <int D, class T>
inline void ZeroComp(Vec3<T>& v) {
    if constexpr (D == 0)
        v.x = 0;
    else if constexpr (D == 1)
        v.y = 0;
    else
        v.z = 0;
}

// Half the squared distance from a target point, differentiated once: its
// value (C - P) . C' and derivative C' . C' + (C - P) . C''. In an axis view
// the depth (component Depth, none when negative) is left out, so the foot
// is the one the view sees. A plain functor for IterNewton::CalcIterF: its
// refreshes inline and the derivatives are read from the memo.
template <class T, int Depth>
struct SegFootDerF {
    SegFootDerF(const BaseSeg<T>& s, const Vec3<T>& p, DerMemo<T>& m) : seg(&s), target(p), memo(&m) {}
    void Refresh(T t_) {
        t = t_;
        const StaticArray<Vec3<T>, 3>& d = memo->At(*seg, t_);
        pnt = d[0];
        Vec3<T> w = d[0] - target, d1 = d[1], d2 = d[2];
        if constexpr (Depth >= 0) {
            ZeroComp<Depth>(w);
            ZeroComp<Depth>(d1);
            ZeroComp<Depth>(d2);
        }
        val = w.Dot(d1);
        der = d1.Dot(d1) + w.Dot(d2);
        valid = derValid = std::isfinite(val) && std::isfinite(der);
    }
    const BaseSeg<T>* seg;
    Vec3<T> target;
    DerMemo<T>* memo;
    T t = IterMax<T>(), val = T(0), der = T(0);
    bool valid = false, derValid = false;
    Vec3<T> pnt;
};

// Newton's foot with the depth known at compile time: true with t and pnt
// at a stationary point inside the bracket.
template <int Depth, class T>
bool NewtonFoot(T& t, Vec3<T>& pnt, const BaseSeg<T>& seg, const Vec3<T>& p, T lo, T hi, T from,
                DerMemo<T>& memo) {
    SegFootDerF<T, Depth> f(seg, p, memo);
    if (!(IterNewton<T>::CalcIterF(f, from, Range<T>(lo, hi), IterMax<T>()) == 0 && f.valid && f.der > 0 &&
          f.t >= lo && f.t <= hi))
        return false;
    // A stationary point only: the step Newton would still take is at the
    // level of rounding.
    const T step = std::abs(f.val) / f.der;
    const T mag = std::abs(f.t) > 1 ? std::abs(f.t) : T(1);
    if (!(step <= T(1e-9) * (hi - lo) + 64 * std::numeric_limits<T>::epsilon() * mag))
        return false;
    t = f.t;
    pnt = f.pnt;
    return true;
}

template <class T>
bool FootInBracketMemo(T& t, Vec3<T>& pnt, const BaseSeg<T>& seg, const Vec3<T>& p, T lo, T hi, T from,
                       e_PAxis axis, DerMemo<T>& memo) {
    const int depth = IsPAxisView(axis) ? s_zpaxis[axis] : -1;
    // An empty bracket is left to the bracket search, which refuses it.
    if (lo < hi && from >= lo && from <= hi) {
        bool ok;
        if (depth == 0)
            ok = NewtonFoot<0>(t, pnt, seg, p, lo, hi, from, memo);
        else if (depth == 1)
            ok = NewtonFoot<1>(t, pnt, seg, p, lo, hi, from, memo);
        else if (depth == 2)
            ok = NewtonFoot<2>(t, pnt, seg, p, lo, hi, from, memo);
        else
            ok = NewtonFoot<-1>(t, pnt, seg, p, lo, hi, from, memo);
        if (ok)
            return true;
    }
    Cut<T, Vec3<T>> c;
    const bool ok = IsPAxisView(axis) ? IterateSegPntAxisFnc(c, p, seg, axis, lo, hi, IterMax<T>())
                                      : IterateSegPntFnc(c, p, seg, lo, hi, IterMax<T>());
    if (!ok)
        return false;
    t = c.t;
    pnt = c.pnt;
    return true;
}

}  // namespace

template <class T>
bool FootInBracket(T& t, Vec3<T>& pnt, const BaseSeg<T>& seg, const Vec3<T>& p, T lo, T hi, T from,
                   e_PAxis axis) {
    DerMemo<T> memo;
    return FootInBracketMemo(t, pnt, seg, p, lo, hi, from, axis, memo);
}

template <class T>
void RefineCrossing(T& tA, Vec3<T>& pA, T& tB, Vec3<T>& pB, const BaseSeg<T>& sa, Range<T> ra,
                    const BaseSeg<T>& sb, Range<T> rb, e_PAxis axis) {
    DerMemo<T> memoA, memoB;
    AlternateFeet(
        tA, pA, tB, pB, sa, ra, sb, rb,
        [&](T& t, Vec3<T>& p, const Vec3<T>& other, T from) {
            return FootInBracketMemo(t, p, sa, other, ra.low, ra.high, from, axis, memoA);
        },
        [&](T& t, Vec3<T>& p, const Vec3<T>& other, T from) {
            return FootInBracketMemo(t, p, sb, other, rb.low, rb.high, from, axis, memoB);
        });
}

template bool FootInBracket(double&, Vec3<double>&, const BaseSeg<double>&, const Vec3<double>&, double,
                            double, double, e_PAxis);
template bool FootInBracket(float&, Vec3<float>&, const BaseSeg<float>&, const Vec3<float>&, float, float,
                            float, e_PAxis);
template void RefineCrossing(double&, Vec3<double>&, double&, Vec3<double>&, const BaseSeg<double>&,
                             Range<double>, const BaseSeg<double>&, Range<double>, e_PAxis);
template void RefineCrossing(float&, Vec3<float>&, float&, Vec3<float>&, const BaseSeg<float>&, Range<float>,
                             const BaseSeg<float>&, Range<float>, e_PAxis);
