#pragma once
// One-parameter functors on an iso curve of a surface, for the five-point
// search of IterPnt: the distance of the curve point at t to a ray's line,
// or to a target point seen in an axis view. The U forms run along v at a
// fixed u (the surface point at (iso, t)), the V forms along u at a fixed v.
// Generic over the surface class, which offers a const
// CalcPnt (Vec3<T>& out, T u, T v).

#include <cstdint>
#include <utility>

#include "foundation/Box.h"
#include "foundation/PAxis.h"
#include "foundation/Vec.h"
#include "geometry/base/IterPnt.h"

namespace surfiso_detail {

template <class T, class S>
inline void IsoPnt(Vec3<T>& p, const S& s, bool isoU, T iso, T t) {
    if (isoU)
        s.CalcPnt(p, iso, t);
    else
        s.CalcPnt(p, t, iso);
}

}  // namespace surfiso_detail

template <class T, class S, bool IsoU>
class NSurfIsoRayDistF : public IterPos<T> {
public:
    NSurfIsoRayDistF(const S& surface_, const BRay3<T>& ray_, T iso_, T maxDist_)
        : surface(&surface_), ray(&ray_), iso(iso_), maxDist(maxDist_) {}

    std::pair<bool, T> CalcVal(T t) override {
        surfiso_detail::IsoPnt(this->pnt, *surface, IsoU, iso, t);
        return {true, ray->Dist(this->pnt)};
    }
    // The sphere through both samples' points can come within maxDist of
    // the ray's line.
    bool IsInRange(const IterVal<T>& v) const override {
        const Vec3<T>& o = static_cast<const IterPos<T>&>(v).pnt;
        const Vec3<T> c = (this->pnt + o) * T(0.5);
        return ray->Dist(c) - this->pnt.Dist(o) * T(0.5) <= maxDist;
    }

    const S* surface;
    const BRay3<T>* ray;
    T iso;
    T maxDist;
};

template <class T, class S>
using NSurfIsoURayDistF = NSurfIsoRayDistF<T, S, true>;
template <class T, class S>
using NSurfIsoVRayDistF = NSurfIsoRayDistF<T, S, false>;

// In an axis view (0 to 5) only; for any other axis every sample is
// invalid and no window is in range.
template <class T, class S, bool IsoU>
class NSurfIsoPntDistAxisF : public IterPos<T> {
public:
    NSurfIsoPntDistAxisF(const S& surface_, const Vec3<T>& target_, e_PAxis axis_, T iso_, T maxDist_)
        : surface(&surface_),
          target(&target_),
          axis(axis_),
          xi(IsPAxisView(axis_) ? s_xpaxis[axis_] : 0),
          yi(IsPAxisView(axis_) ? s_ypaxis[axis_] : 1),
          iso(iso_),
          maxDist(maxDist_) {}

    std::pair<bool, T> CalcVal(T t) override {
        surfiso_detail::IsoPnt(this->pnt, *surface, IsoU, iso, t);
        return {IsPAxisView(axis), ViewDist(this->pnt)};
    }
    bool IsInRange(const IterVal<T>& v) const override {
        if (!IsPAxisView(axis))
            return false;
        Bubble3<T> b;
        b.Set2PntAxis(this->pnt, static_cast<const IterPos<T>&>(v).pnt, axis);
        return ViewDist(b.cent) - b.rad <= maxDist;
    }

    const S* surface;
    const Vec3<T>* target;
    e_PAxis axis;
    int32_t xi;  // the view's screen coordinates
    int32_t yi;
    T iso;
    T maxDist;

private:
    T ViewDist(const Vec3<T>& p) const {
        return Vec2<T>(p[xi] - (*target)[xi], p[yi] - (*target)[yi]).Length();
    }
};

template <class T, class S>
using NSurfIsoUPntDistAxisF = NSurfIsoPntDistAxisF<T, S, true>;
template <class T, class S>
using NSurfIsoVPntDistAxisF = NSurfIsoPntDistAxisF<T, S, false>;
