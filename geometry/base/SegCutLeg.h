#pragma once
// The older cut record: a parameter, a distance, an owned position and a weak
// link to the Index that stands for the crossing's shared point.

#include <limits>

#include "foundation/SRef.h"
#include "foundation/Vec.h"

class Index;

// L is the shared-point record the link reads (Index of the cell model).
template <class T, class L = Index>
class SegCutLeg {
public:
    T t = std::numeric_limits<T>::max();     // parameter on the segment
    T dist = std::numeric_limits<T>::max();  // distance found by a search
    SObject<Vec3<T>> pnt;                    // position; may be absent
    SSlave<L> link;                          // shared point; empty for none

    SegCutLeg() = default;
    // A cut made from a point has no search distance.
    SegCutLeg(const Vec3<T>& p, T t_) : t(t_) { pnt.MoveObj(new Vec3<T>(p)); }
    // Own copy of the point; the link joins the source's (one more holder).
    SegCutLeg(const SegCutLeg& src) = default;
    SegCutLeg& operator=(const SegCutLeg& src) = default;
    virtual ~SegCutLeg() = default;

    // Replaces the point (the old one is freed) and the parameter.
    void Set(const Vec3<T>& p, T t_) {
        pnt.MoveObj(new Vec3<T>(p));
        t = t_;
    }
    void Set(const Vec3<T>& p, T t_, T d) {
        Set(p, t_);
        dist = d;
    }

    bool HasPnt() const { return !pnt.IsNull(); }
};
