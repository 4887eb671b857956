#pragma once
// The narrowing grid search for the foot of a point or ray on a surface
// window: 25 functors on a 5 x 5 grid; each pass moves the window about the
// nearer node of the nearest grid edge and shrinks it to a half (a quarter
// at the border), for at most 64 passes. The drivers run it over one window
// of a surface, generic over the surface class.

#include <array>
#include <cstddef>
#include <utility>

#include "geometry/base/IterPnt.h"
#include "geometry/base/SurFoot.h"
#include "geometry/surface/SurfDistFunctors.h"

namespace gridsearch_detail {

// Five samples from lo to hi in equal steps, each added to the one before;
// the last is hi itself.
template <class T>
inline void Samples(T* s, T lo, T hi) {
    const T d = (hi - lo) * T(0.25);
    s[0] = lo;
    for (int k = 1; k < 4; ++k)
        s[k] = s[k - 1] + d;
    s[4] = hi;
}

template <class F, class T>
inline void CalcAll(F* f, const T* u, const T* v) {
    for (int j = 0; j < 25; ++j)
        f[j].Calculate(u[j % 5], v[j / 5]);
}

template <class F, std::size_t... I, class... A>
inline std::array<F, 25> Make25(std::index_sequence<I...>, const A&... a) {
    return {{((void)I, F(a...))...}};
}

}  // namespace gridsearch_detail

template <class T>
template <class F>
bool IterPnt<T>::IterateGrid25PntMin(F* f, const Vec2<T>& lower, const Vec2<T>& upper) {
    using gridsearch_detail::CalcAll;
    using gridsearch_detail::Samples;
    T u[5], v[5];
    Samples(u, lower.x, upper.x);
    Samples(v, lower.y, upper.y);
    CalcAll(f, u, v);
    for (int pass = 1;; ++pass) {
        // The nearest edge: u-edges column by column, then v-edges row by
        // row; ties keep the first, NaN is never taken.
        T best = IterMax<T>();
        int a = -1, b = -1;
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 5; ++r) {
                const T d = f[r * 5 + c].CalculateEdgDist(f[r * 5 + c + 1]);
                if (d < best) {
                    best = d;
                    a = r * 5 + c;
                    b = a + 1;
                }
            }
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 5; ++c) {
                const T d = f[r * 5 + c].CalculateEdgDist(f[(r + 1) * 5 + c]);
                if (d < best) {
                    best = d;
                    a = r * 5 + c;
                    b = a + 5;
                }
            }
        if (a < 0)
            return false;
        const int node = f[a].dist < f[b].dist ? a : b;
        const int c = node % 5, r = node / 5;
        const T u0 = u[c > 0 ? c - 1 : 0], u1 = u[c < 4 ? c + 1 : 4];
        const T v0 = v[r > 0 ? r - 1 : 0], v1 = v[r < 4 ? r + 1 : 4];
        Samples(u, u0, u1);
        Samples(v, v0, v1);
        CalcAll(f, u, v);
        if (!f[0].IsInRange(f[0], f[4], f[20], f[24]))
            return false;
        if (u[3] <= u[1] && v[3] <= v[1])
            return true;
        if (pass >= kIterMaxSteps)
            return true;
    }
}

// Foot of target on the window lower..upper of surface; the foot is the
// centre node of the last window whatever the answer.
template <class T, class S>
bool IterateSurfPntFnc(SurFoot<T>& foot, const Vec3<T>& target, const S& surface, const Vec2<T>& lower,
                       const Vec2<T>& upper, const Range<T>& range) {
    auto f = gridsearch_detail::Make25<NSurfPntDistF<T, S>>(std::make_index_sequence<25>(), surface, target,
                                                            range);
    const bool ok = IterPnt<T>::IterateGrid25PntMin(f.data(), lower, upper);
    foot.uv = f[12].uv;
    foot.dist = f[12].dist;
    foot.pnt = f[12].pnt;
    return ok;
}

// Foot of a ray's line on the window lower..upper of surface, within maxDist.
template <class T, class S>
bool IterateSurfRayFnc(SurFoot<T>& foot, const BRay3<T>& ray, const S& surface, const Vec2<T>& lower,
                       const Vec2<T>& upper, T maxDist) {
    auto f =
        gridsearch_detail::Make25<NSurfRayDistF<T, S>>(std::make_index_sequence<25>(), surface, ray, maxDist);
    const bool ok = IterPnt<T>::IterateGrid25PntMin(f.data(), lower, upper);
    foot.uv = f[12].uv;
    foot.dist = f[12].dist;
    foot.pnt = f[12].pnt;
    return ok;
}
