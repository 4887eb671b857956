#pragma once
// Distance functors of two parameters for the grid search on a surface:
// the distance of the surface point at (u, v) to a target point or to a ray.
// Generic over the surface class, which offers a const
// CalcPnt (Vec3<T>& out, T u, T v); the functors own nothing.

#include <algorithm>

#include "foundation/Box.h"
#include "foundation/Vec.h"
#include "geometry/base/IterPnt.h"

template <class T>
class IterPosDistFunctor2 {
public:
    IterPosDistFunctor2() = default;
    IterPosDistFunctor2(const IterPosDistFunctor2&) = default;
    virtual ~IterPosDistFunctor2() = default;

    // Evaluates at (u, v): the surface point, the parameters and the
    // distance measure.
    virtual void Calculate(T u, T v) = 0;
    // Distance measure of the grid edge from this node to the other.
    virtual T CalculateEdgDist(const IterPosDistFunctor2& other) const = 0;
    // Whether the window with these four corner nodes can still hold an
    // acceptable foot.
    virtual bool IsInRange(const IterPosDistFunctor2& c00, const IterPosDistFunctor2& c40,
                           const IterPosDistFunctor2& c04, const IterPosDistFunctor2& c44) const = 0;
    // Copies the evaluation only, not what the functor refers to.
    virtual IterPosDistFunctor2& operator=(const IterPosDistFunctor2& o) {
        pnt = o.pnt;
        uv = o.uv;
        dist = o.dist;
        return *this;
    }

    Vec3<T> pnt;
    Vec2<T> uv;
    T dist = IterMax<T>();
};

namespace surfdist_detail {

// Centre and half diagonal of the box of four corner points.
template <class T>
inline void CornerSphere(Vec3<T>& c, T& r, const Vec3<T>& a, const Vec3<T>& b, const Vec3<T>& d,
                         const Vec3<T>& e) {
    Vec3<T> mn = a, mx = a;
    for (const Vec3<T>* p : {&b, &d, &e})
        for (int k = 0; k < 3; ++k) {
            mn[k] = std::min(mn[k], (*p)[k]);
            mx[k] = std::max(mx[k], (*p)[k]);
        }
    c = (mn + mx) * T(0.5);
    r = c.Dist(mn);
}

}  // namespace surfdist_detail

// Distance of the surface point to a target point, within a range of
// accepted distances that the caller may lower between searches.
template <class T, class S>
class NSurfPntDistF : public IterPosDistFunctor2<T> {
public:
    using Base = IterPosDistFunctor2<T>;
    using Base::operator=;

    NSurfPntDistF(const S& surface_, const Vec3<T>& target_, const Range<T>& range_)
        : surface(&surface_), target(&target_), range(&range_) {}
    NSurfPntDistF(const NSurfPntDistF&) = default;

    void Calculate(T u, T v) override {
        surface->CalcPnt(this->pnt, u, v);
        this->uv = Vec2<T>(u, v);
        this->dist = target->Dist(this->pnt);
    }
    T CalculateEdgDist(const Base& other) const override { return target->DistEdg(this->pnt, other.pnt); }
    // Nothing compared with a NaN passes.
    bool IsInRange(const Base& c00, const Base& c40, const Base& c04, const Base& c44) const override {
        Vec3<T> c;
        T r;
        surfdist_detail::CornerSphere(c, r, c00.pnt, c40.pnt, c04.pnt, c44.pnt);
        const T d = target->Dist(c);
        return d + r >= range->low && d - r <= range->high;
    }

    const S* surface;
    const Vec3<T>* target;
    const Range<T>* range;
};

// Distance of the surface point to a ray's infinite line, up to maxDist.
template <class T, class S>
class NSurfRayDistF : public IterPosDistFunctor2<T> {
public:
    using Base = IterPosDistFunctor2<T>;
    using Base::operator=;

    NSurfRayDistF(const S& surface_, const BRay3<T>& ray_, T maxDist_)
        : surface(&surface_), ray(&ray_), maxDist(maxDist_) {}
    NSurfRayDistF(const NSurfRayDistF&) = default;

    void Calculate(T u, T v) override {
        surface->CalcPnt(this->pnt, u, v);
        this->uv = Vec2<T>(u, v);
        this->dist = ray->Dist(this->pnt);
    }
    T CalculateEdgDist(const Base& other) const override { return ray->DistEdge(this->pnt, other.pnt); }
    bool IsInRange(const Base& c00, const Base& c40, const Base& c04, const Base& c44) const override {
        Vec3<T> c;
        T r;
        surfdist_detail::CornerSphere(c, r, c00.pnt, c40.pnt, c04.pnt, c44.pnt);
        return ray->Dist(c) - r <= maxDist;
    }

    const S* surface;
    const BRay3<T>* ray;
    T maxDist;
};
