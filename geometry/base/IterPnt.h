#pragma once
// The one-parameter searches: sample values with a position or a derivative,
// the five-point bracketed minimum (one bracket, or many brackets narrowed in
// step with pruning), the validity boundary, the target value and a
// safeguarded Newton iteration.
//
// The searches only refresh and copy the value objects they are given; they
// allocate nothing and keep no state between calls. Every loop but Newton's
// stops after 64 narrowing steps; Newton stops when its residual stops
// falling.

#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <utility>

#include "foundation/Container.h"
#include "foundation/Vec.h"

// Guard of zero lengths, divisions and parameter ends in the searches.
inline constexpr double kIterTol = 1e-10;
// Narrowing steps or passes of one search.
inline constexpr int kIterMaxSteps = 64;

template <class T>
inline constexpr T IterMax() {
    return std::numeric_limits<T>::max();
}

// A sample with the position at which it was computed. A new sample has no
// parameter yet (the largest finite value).
template <class T>
class IterPos : public IterVal<T> {
public:
    IterPos() { this->t = IterMax<T>(); }

    // The other sample is of the same kind: the searches copy only between
    // the functors of one search.
    void Copy(const IterVal<T>& v) override {
        IterVal<T>::Copy(v);
        pnt = static_cast<const IterPos&>(v).pnt;
    }
    // Whether this sample is preferred to o: the smaller value.
    virtual bool IsThisBetter(const IterPos& o) const { return this->val < o.val; }

    Vec3<T> pnt;
};

// A sample with the derivative of its value, for Newton's iteration.
// Subclasses set both flags in their Refresh.
template <class T>
class IterValDer : public IterVal<T> {
public:
    IterValDer() { this->t = IterMax<T>(); }

    void Copy(const IterVal<T>& v) override {
        IterVal<T>::Copy(v);
        const auto& d = static_cast<const IterValDer&>(v);
        derValid = d.derValid;
        der = d.der;
    }

    bool derValid = false;
    T der = T(0);
};

namespace iter_detail {

// The five samples of one bracket, wherever they are stored.
template <class F>
struct Five {
    F* f[5];
    F& operator[](int k) const { return *f[k]; }
};

// Whether F keeps IterVal's Refresh (it may override CalcVal alone).
template <class F, class T>
concept KeepsValRefresh = requires {
    requires std::is_same_v<decltype(&F::Refresh), void (IterVal<T>::*)(T)>;
};

// f.Refresh(t) with F's own CalcVal called directly where F is final and
// keeps IterVal's Refresh: through the table the inliner left some samples
// as calls.
template <class F, class T>
inline void Sample(F& f, T t) {
    if constexpr (std::is_final_v<F> && KeepsValRefresh<F, T>) {
        f.t = t;
        const std::pair<bool, T> r = f.F::CalcVal(t);
        f.valid = r.first;
        f.val = r.second;
    } else {
        f.Refresh(t);
    }
}

// Index of the smallest value; on equal values the lower index wins. The
// valid flags are not consulted.
template <class F>
inline int Best(const Five<F>& s) {
    int b = 0;
    for (int k = 1; k < 5; ++k)
        if (s[k].val < s[b].val)
            b = k;
    return b;
}

// Narrows the bracket around sample b: the listed copies keep the known
// samples, then the new quarter points r1, r3 are sampled (and r2 where the
// middle is new). Returns r1 and r3.
template <class F, class T>
inline std::pair<T, T> Narrow(const Five<F>& s, int b) {
    switch (b) {
        case 0:
            s[4].Copy(s[1]);
            break;
        case 1:
            s[4].Copy(s[2]);
            s[2].Copy(s[1]);
            break;
        case 2:
            s[0].Copy(s[1]);
            s[4].Copy(s[3]);
            break;
        case 3:
            s[0].Copy(s[2]);
            s[2].Copy(s[3]);
            break;
        default:
            s[0].Copy(s[3]);
            break;
    }
    const T lo = s[0].t, hi = s[4].t;
    const T q = (hi - lo) / 4;
    const T r1 = lo + q, r2 = r1 + q, r3 = r2 + q;
    Sample(s[1], r1);
    if (b == 0 || b == 4)
        Sample(s[2], r2);
    Sample(s[3], r3);
    return {r1, r3};
}

// Groups of five functors in a container of containers (owned there).
template <class F>
struct ContGroups {
    using Fn = F;
    Container<Container<F>>& c;
    int Count() const { return c.count; }
    Five<F> Get(int g) const {
        Container<F>& grp = *c.items[g];
        return {{grp.items[0], grp.items[1], grp.items[2], grp.items[3], grp.items[4]}};
    }
    // Deletes group g with its functors; the last group takes its slot.
    void Remove(int g) { DeleteItemInContFast(c.items, c.count, g); }
};

// Groups stored flat, five functors each, side by side. Removing a group
// moves the last group's samples into its slot; the functors of one search
// share their problem fields, so that is the same as moving the group.
template <class F>
struct FlatGroups {
    using Fn = F;
    F* f;
    int count;
    int Count() const { return count; }
    Five<F> Get(int g) const {
        F* p = f + 5 * g;
        return {{p, p + 1, p + 2, p + 3, p + 4}};
    }
    void Remove(int g) {
        const int last = count - 1;
        if (g != last)
            for (int k = 0; k < 5; ++k)
                f[5 * g + k].Copy(f[5 * last + k]);
        --count;
    }
};

}  // namespace iter_detail

template <class T>
class IterPnt {
public:
    // Five-point bracketed minimum over [a, b]: f points to five functors of
    // one type side by side. False when the range test of the bracket ends
    // fails; the answer is f[2] (the middle of the last bracket).
    template <class F>
    static bool Iterate5PntMin(F* f, T a, T b) {
        const iter_detail::Five<F> s{{f, f + 1, f + 2, f + 3, f + 4}};
        return Run5(s, a, b);
    }

    // The same over five functors stored anywhere.
    template <class F>
    static bool Iterate5PntMin(F& f0, F& f1, F& f2, F& f3, F& f4, T a, T b) {
        const iter_detail::Five<F> s{{&f0, &f1, &f2, &f3, &f4}};
        return Run5(s, a, b);
    }

    // Many brackets at once: group g (five functors) searches [bounds[g],
    // bounds[g + 1]]. Groups that cannot hold the answer are deleted. True
    // when exactly one group is left: it is the first, and its item 2 is the
    // answer. bounds must hold one value more than there are groups.
    template <class F, class B>
    static bool Iterate5PntMin(Container<Container<F>>& groups, const B& bounds, T tol) {
        if (groups.count > bounds.Count() - 1)
            return false;
        for (int g = 0; g < groups.count; ++g)
            if (groups.items[g] == nullptr || groups.items[g]->count < 5)
                return false;
        iter_detail::ContGroups<F> acc{groups};
        return RunGroups(acc, bounds, tol);
    }

    // The group search over count groups stored flat, five functors each;
    // the groups left are the first ones, count tells how many.
    template <class F, class B>
    static bool Iterate5PntMinFlat(F* f, int& count, const B& bounds, T tol) {
        if (count > bounds.Count() - 1)
            count = bounds.Count() - 1;
        if (count < 0)
            count = 0;
        iter_detail::FlatGroups<F> acc{f, count};
        const bool ok = RunGroups(acc, bounds, tol);
        count = acc.count;
        return ok;
    }

    // The same search with each bound sampled once: proto's copies sample
    // the bounds from the last down, the sample of an end two brackets share
    // serving both, and a group is written into f only once its first range
    // test keeps it (f's 5 * count functors may be left from any search of
    // this kind). The groups, samples and answer are those of
    // Iterate5PntMinFlat over 5 * count copies of proto, for functors whose
    // samples depend on the parameter alone.
    template <class F, class B>
    [[gnu::flatten]] static bool Iterate5PntMinShared(F* f, int& count, const B& bounds, T tol,
                                                      const F& proto) {
        if (count > bounds.Count() - 1)
            count = bounds.Count() - 1;
        if (count < 0)
            count = 0;
        iter_detail::FlatGroups<F> acc{f, count};
        const bool ok = SeedShared(acc, bounds, proto) && NarrowGroups(acc, tol);
        count = acc.count;
        return ok;
    }

    // Where the value stops being computable between a (lower parameter) and
    // b. Ends of equal validity: their common flag, nothing changes. Else the
    // invalid one becomes the valid sample nearest the boundary; w is work
    // space of at least three functors (a and b may be its items).
    template <class F>
    static bool IterateValidBounday(F& a, F& b, Container<F>& w, T tol) {
        if (a.valid == b.valid)
            return a.valid;
        if (w.count < 3)
            return false;
        F& w0 = *w.items[0];
        F& w1 = *w.items[1];
        F& w2 = *w.items[2];
        w0.Copy(a);
        w2.Copy(b);
        for (int i = 0; i < kIterMaxSteps && w2.t - w0.t > tol; ++i) {
            w1.Refresh((w0.t + w2.t) / 2);
            if (w1.valid == w0.valid)
                w0.Copy(w1);
            else
                w2.Copy(w1);
        }
        if (a.valid)
            b.Copy(w0);
        else
            a.Copy(w2);
        return true;
    }

    // The parameter in [t0, t1] where the functor's value meets target, by
    // bisection that keeps to the valid part. Returns item 0, 1 or 2 of w
    // (at least three functors); the caller checks its valid flag.
    template <class F>
    static F& Iterate3Value(Container<F>& w, T t0, T t1, T target, T vtol, T ttol) {
        F& A = *w.items[0];
        F& M = *w.items[1];
        F& C = *w.items[2];
        A.Refresh(t0);
        C.Refresh(t1);
        IterateValidBounday(A, C, w, ttol);
        auto hit = [&](const F& s) { return s.valid && std::abs(s.val - target) < vtol; };
        if (hit(A))
            return A;
        if (hit(C))
            return C;
        M.Refresh((A.t + C.t) / 2);
        for (int step = 0;; ++step) {
            if (hit(M))
                return M;
            if (std::abs(M.t - A.t) < ttol || std::abs(M.t - C.t) < ttol)
                return M;
            if (step == kIterMaxSteps)
                return M;
            if (A.valid) {
                if (!M.valid)
                    return M;
                if (!C.valid) {
                    C.Copy(M);
                } else {
                    const T a = A.val, c = C.val, m = M.val;
                    if (a < target && target <= c) {
                        if (target <= m)
                            C.Copy(M);
                        else
                            A.Copy(M);
                    } else if (c < target && target <= a) {
                        if (target <= m)
                            A.Copy(M);
                        else
                            C.Copy(M);
                    } else if (target > a && target > c) {
                        return target > m ? C : M;
                    } else if (target <= a && target <= c) {
                        return target <= m ? A : M;
                    } else {
                        return M;  // not a number
                    }
                }
            } else {
                if (!M.valid || !C.valid)
                    return M;
                A.Copy(M);
            }
            M.Refresh((A.t + C.t) / 2);
        }
    }

    // Narrowing minimum over a 5 x 5 grid of two-parameter functors on the
    // window lower..upper; the answer is functor 12. Defined in
    // geometry/surface/SurfGridSearch.h.
    template <class F>
    static bool IterateGrid25PntMin(F* f, const Vec2<T>& lower, const Vec2<T>& upper);

private:
    template <class F>
    static bool Run5(const iter_detail::Five<F>& s, T a, T b) {
        const T q = (b - a) / 4;
        const T p1 = a + q, p2 = p1 + q, p3 = p2 + q;
        iter_detail::Sample(s[0], a);
        iter_detail::Sample(s[1], p1);
        iter_detail::Sample(s[2], p2);
        iter_detail::Sample(s[3], p3);
        iter_detail::Sample(s[4], b);
        if (!s[0].IsInRange(s[4]))
            return false;
        for (int i = 0; i < kIterMaxSteps; ++i) {
            const auto r = iter_detail::Narrow<F, T>(s, iter_detail::Best(s));
            if (!s[0].IsInRange(s[4]))
                return false;
            if (!(r.second > r.first))
                return true;
        }
        return true;
    }

    // The phases are inlined into one search, as they were written: apart,
    // the inliner left the functors' values as calls.
    template <class G, class B>
    static bool RunGroups(G& acc, const B& bounds, T tol) {
        return Seed(acc, bounds) && NarrowGroups(acc, tol);
    }

    // Every group sampled at its bracket's ends and, where its range test
    // keeps it, at its quarter points; the others removed. False when none
    // is left.
    template <class G, class B>
    [[gnu::always_inline]] static bool Seed(G& acc, const B& bounds) {
        for (int g = acc.Count() - 1; g >= 0; --g) {
            const auto s = acc.Get(g);
            const T a = bounds[g], b = bounds[g + 1];
            s[0].Refresh(a);
            s[4].Refresh(b);
            if (s[0].IsInRange(s[4])) {
                const T q = (b - a) / 4;
                const T p1 = a + q, p2 = p1 + q, p3 = p2 + q;
                s[1].Refresh(p1);
                s[2].Refresh(p2);
                s[3].Refresh(p3);
            } else {
                acc.Remove(g);
            }
        }
        return acc.Count() > 0;
    }

    // Seed's groups and removals over flat groups, each bound sampled once
    // (the sample of bounds[g] is group g's first and group g - 1's last).
    // A removed group's slot takes the last group whole (its own functors
    // may never have been written).
    template <class F, class B>
    [[gnu::always_inline]] static bool SeedShared(iter_detail::FlatGroups<F>& acc, const B& bounds,
                                                  const F& proto) {
        if (acc.count == 0)
            return false;
        F ends[2] = {proto, proto};
        int h = 0;
        iter_detail::Sample(ends[h], bounds[acc.count]);
        for (int g = acc.count - 1; g >= 0; --g, h ^= 1) {
            const F& hi = ends[h];
            F& lo = ends[h ^ 1];
            const T a = bounds[g], b = bounds[g + 1];
            iter_detail::Sample(lo, a);
            F* s = acc.f + 5 * g;
            if (lo.IsInRange(hi)) {
                const T q = (b - a) / 4;
                const T p1 = a + q, p2 = p1 + q, p3 = p2 + q;
                s[0] = lo;
                s[4] = hi;
                s[1] = proto;
                s[2] = proto;
                s[3] = proto;
                iter_detail::Sample(s[1], p1);
                iter_detail::Sample(s[2], p2);
                iter_detail::Sample(s[3], p3);
            } else {
                const int last = acc.count - 1;
                if (g != last)
                    for (int k = 0; k < 5; ++k)
                        s[k] = acc.f[5 * last + k];
                --acc.count;
            }
        }
        return acc.count > 0;
    }

    // The narrowing passes over the seeded groups, then the choice between
    // the groups left.
    template <class G>
    [[gnu::always_inline]] static bool NarrowGroups(G& acc, T tol) {
        for (int pass = 0; pass < kIterMaxSteps; ++pass) {
            for (int g = acc.Count() - 1; g >= 0; --g) {
                const auto s = acc.Get(g);
                const auto r = iter_detail::Narrow<typename G::Fn, T>(s, iter_detail::Best(s));
                if (r.first == r.second)
                    break;
                if (!s[0].IsInRange(s[4])) {
                    acc.Remove(g);
                    if (acc.Count() == 0)
                        return false;
                }
            }
            if (acc.Count() == 1) {
                const auto s = acc.Get(0);
                if (std::abs(s[3].val - s[1].val) <= tol)
                    return true;
            }
        }
        while (acc.Count() > 1) {
            const auto first = acc.Get(0);
            const auto last = acc.Get(acc.Count() - 1);
            if (first[2].IsThisBetter(last[2]))
                acc.Remove(acc.Count() - 1);
            else
                acc.Remove(0);
        }
        return acc.Count() == 1;
    }
};

// Newton's iteration kept inside a parameter range.
template <class T>
class IterNewton {
public:
    // 0 when the value reached (-tol, tol), -1 when it cannot be computed or
    // does not get there. The answer is f's parameter (the last refreshed).
    static int CalcIter(IterValDer<T>& f, T t0, Range<T> range, T tol) {
        return CalcIterF(f, t0, range, tol);
    }
    // The same over any F with Refresh (t) and the fields t, val, der, valid
    // and derValid: a final functor's refreshes inline, its values stay in
    // registers.
    template <class F>
    static int CalcIterF(F& f, T t0, Range<T> range, T tol) {
        T lo = range.low, hi = range.high;
        T recR = IterMax<T>(), recL = IterMax<T>();
        f.Refresh(t0);
        for (;;) {
            if (!f.valid || !f.derValid)
                return -1;
            if (f.val == 0)
                return 0;
            const T t = f.t, v = f.val, av = std::abs(v);
            T tn = t - v / f.der;
            // A step that is not a number would never let the residuals fall.
            if (std::isnan(tn))
                break;
            if (tn > t) {
                if (!(av < recR))
                    break;
                recR = av;
                if (tn > hi)
                    tn = (hi + t) / 2;
                lo = t;
            }
            if (tn < t) {
                if (!(av < recL))
                    break;
                recL = av;
                if (tn < lo)
                    tn = (t + lo) / 2;
                hi = t;
            }
            if (tn == t || !std::isfinite(tn))
                break;
            f.Refresh(tn);
        }
        const T v = f.val;
        return (-tol < v && v < tol) ? 0 : -1;
    }
};

namespace iter_detail {

// The derivative-order argument type of a segment's CalcCosAngle.
template <class C, class V, class E, class A, class B>
E CosAngleOrderArg(bool (C::*)(V&, E, A, B) const);
template <class C, class V, class E, class A, class B>
E CosAngleOrderArg(bool (C::*)(V&, E, A, B));

template <class S>
using CosAngleOrder = decltype(CosAngleOrderArg(&std::remove_cv_t<S>::CalcCosAngle));

}  // namespace iter_detail

// Cosine of the turn between the segment's directions at a reference
// parameter and at t, minus a target cosine; with its derivative in t.
// S answers CalcCosAngle (out, order, t1, t2): x the cosine between the unit
// tangents at t1 and t2, y and z its derivatives in t2.
template <class T, class S>
class IterValSegCosAngle : public IterValDer<T> {
public:
    IterValSegCosAngle(S* s, T targetCos, T refT) : seg(s), cosTarget(targetCos), tRef(refT) {}

    void Refresh(T t_) override {
        this->t = t_;
        Vec3<T> r;
        if (seg->CalcCosAngle(r, iter_detail::CosAngleOrder<S>(1), tRef, t_)) {
            this->valid = this->derValid = true;
            this->val = r.x - cosTarget;
            this->der = r.y;
        } else {
            this->valid = this->derValid = false;
            this->val = this->der = T(0);
        }
    }

    S* seg;
    T cosTarget;
    T tRef;
};

// First derivative of that cosine measured from the segment's start, with
// the second derivative: its roots are the inflexions of the turn.
template <class T, class S>
class IterValSegCosAngleDer : public IterValDer<T> {
public:
    explicit IterValSegCosAngleDer(S* s) : seg(s) {}

    void Refresh(T t_) override {
        this->t = t_;
        Vec3<T> r;
        seg->CalcCosAngle(r, iter_detail::CosAngleOrder<S>(2), seg->StartT(), t_);
        this->valid = this->derValid = true;
        this->val = r.y;
        this->der = r.z;
    }

    S* seg;
};
