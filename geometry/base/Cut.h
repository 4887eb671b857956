#pragma once
// The cut record: one place where a curve segment is met.

#include <cstdint>
#include <limits>
#include <type_traits>
#include <utility>

// Reference to the model point at which a cut lies; cuts standing for one
// point of the model carry equal references. index -1: no shared point.
struct ShaPnt {
    int32_t kind = -1;
    int32_t index = -1;
};
static_assert(sizeof(ShaPnt) == 8);

// Takes the next number of an operation's new-point counter (a NewPntCnt,
// or a bare integer) and advances the counter.
template <class C>
inline int32_t CutNewPntNext(C& cnt) {
    if constexpr (std::is_integral_v<C>)
        return static_cast<int32_t>(cnt++);
    else
        return static_cast<int32_t>(cnt.Take());
}

// A cut over scalar T and point type V (a 3-D or planar vector). Plain value
// record; cut lists are kept ascending by t, and the sorts compare t alone.
template <class T, class V>
struct Cut {
    T t = std::numeric_limits<T>::max();     // parameter on the segment
    V pnt{};                                 // position
    int32_t orient = -1;                     // -1 unset, 0 kept piece runs to the end, 1 kept piece ends here
    T dist = std::numeric_limits<T>::max();  // search distance or offset arc length
    ShaPnt shaPnt;
    int32_t hits = 1;  // times this place was found

    bool operator<(const Cut& o) const { return t < o.t; }
    bool operator>(const Cut& o) const { return t > o.t; }

    // The state of a failed search: no parameter, distance, orientation or
    // shared point. The position and the hit count stay.
    void SetEmpty() {
        t = std::numeric_limits<T>::max();
        dist = std::numeric_limits<T>::max();
        orient = -1;
        shaPnt = ShaPnt{};
    }

    // Gives a and b one shared point: a new one (kind 3, the counter's next
    // number) when neither has one, else the one that is there. False, with
    // nothing changed, when both are already bound to different points.
    template <class C>
    static bool UnifyShaPnt(C& cnt, Cut& a, Cut& b) {
        const bool noA = a.shaPnt.index == -1, noB = b.shaPnt.index == -1;
        if (noA && noB) {
            a.shaPnt.kind = 3;
            a.shaPnt.index = CutNewPntNext(cnt);
            if (&b != &a)
                b.shaPnt = a.shaPnt;
            return true;
        }
        if (noA) {
            a.shaPnt = b.shaPnt;
            return true;
        }
        if (noB) {
            b.shaPnt = a.shaPnt;
            return true;
        }
        return a.shaPnt.index == b.shaPnt.index && a.shaPnt.kind == b.shaPnt.kind;
    }

    // Moves an offset cut to the arc length len from the end it keeps (the
    // start for orient 0, the end otherwise). The cut takes sha when sha
    // names a point; "no point" leaves the cut's own. S answers CalcLength, CalcLengthT (arc
    // length) and CalcPnt (point, t).
    template <class S>
    bool ResizeOffset(S& seg, T len, const ShaPnt& sha) {
        const T s = orient != 0 ? T(seg.CalcLength()) - len : len;
        t = seg.CalcLengthT(s);
        seg.CalcPnt(pnt, t);
        dist = len;
        if (sha.index >= 0)
            shaPnt = sha;
        return true;
    }

    // Puts the start offset cut (orient 0) and the end offset cut (orient 1)
    // of a segment in that order. When their offsets do not fit on the
    // segment with thresh to spare, both move to one point that splits the
    // segment in the ratio of the offsets. Any list but one start and one
    // end cut is emptied; a list of fewer than two cuts stays.
    template <class L, class S>
    static void SortLimitOffsetCuts(L& list, S& seg, T thresh) {
        if (list.Count() > 2) {
            list.ReAlloc(0);
            return;
        }
        if (list.Count() < 2)
            return;
        Cut& a = list[0];
        Cut& b = list[1];
        if (a.orient == 1 && b.orient == 0)
            std::swap(a, b);
        else if (!(a.orient == 0 && b.orient == 1)) {
            list.ReAlloc(0);
            return;
        }
        const T len = seg.CalcLength();
        const T sum = a.dist + b.dist;
        if (len > thresh + sum)
            return;
        const T r = sum > 0 ? a.dist / sum : T(0);
        const T d0 = r * len, d1 = len - d0;
        const T t0 = seg.CalcLengthT(d0);
        V p{};
        seg.CalcPnt(p, t0);
        const int32_t g = a.shaPnt.index;
        a.t = t0;
        a.pnt = p;
        a.dist = d0;
        a.orient = 0;
        a.shaPnt = ShaPnt{3, g};
        b.t = t0;
        b.pnt = p;
        b.dist = d1;
        b.orient = 1;
        b.shaPnt = ShaPnt{3, g};
    }
};
