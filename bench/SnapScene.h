#pragma once
// What the snap benchmarks share: the gently rolling floor of unit cells
// split into triangles, the cursor's walk over it, scenes made once per
// size, and the comparison's AABB trees.

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "foundation/Vec.h"

#if STAVORA_HAVE_CGAL
#include <CGAL/AABB_segment_primitive.h>
#include <CGAL/AABB_traits.h>
#include <CGAL/AABB_tree.h>
#include <CGAL/AABB_triangle_primitive.h>
#include <CGAL/Simple_cartesian.h>
#endif

namespace snapscene {

#if STAVORA_HAVE_CGAL
inline constexpr bool kHaveCgal = true;
#else
inline constexpr bool kHaveCgal = false;
#endif

using V3 = Vec3<double>;

// faces triangles, pairs over a square grid of cells of 1: the points row
// by row, three point indices a face.
struct RollingFloor {
    int side = 0;
    std::vector<V3> pnts;
    std::vector<int> tris;

    explicit RollingFloor(int faces) {
        side = int(std::ceil(std::sqrt(faces / 2.0)));
        for (int j = 0; j <= side; ++j)
            for (int i = 0; i <= side; ++i)
                pnts.push_back(V3(i, j, 0.05 * std::sin(0.3 * i) * std::cos(0.2 * j)));
        for (int j = 0; j < side && int(tris.size()) < 3 * faces; ++j)
            for (int i = 0; i < side && int(tris.size()) < 3 * faces; ++i) {
                const int a = j * (side + 1) + i, b = a + 1, c = a + side + 2, d = a + side + 1;
                tris.insert(tris.end(), {a, b, c});
                if (int(tris.size()) < 3 * faces)
                    tris.insert(tris.end(), {a, c, d});
            }
    }
};

// The cursor of move i: a walk over a floor of the side.
inline V3 CursorWalk(int i, int side) {
    const double t = i * 0.618034;
    return V3(std::fmod(t * 7.3, side), std::fmod(t * 3.1, side), 0);
}

// The scene of size n, made on first use and kept.
template <class S>
const S& SceneOfSize(int n) {
    static std::vector<std::unique_ptr<S>> made;
    for (const auto& s : made)
        if (s->n == n)
            return *s;
    made.push_back(std::make_unique<S>(n));
    return *made.back();
}

#if STAVORA_HAVE_CGAL
using K = CGAL::Simple_cartesian<double>;
using Tri = K::Triangle_3;
using Seg = K::Segment_3;
using TriTree =
    CGAL::AABB_tree<CGAL::AABB_traits<K, CGAL::AABB_triangle_primitive<K, std::vector<Tri>::const_iterator>>>;
using SegTree =
    CGAL::AABB_tree<CGAL::AABB_traits<K, CGAL::AABB_segment_primitive<K, std::vector<Seg>::const_iterator>>>;

inline K::Point_3 P(const V3& v) {
    return K::Point_3(v.x, v.y, v.z);
}

// The triangles and segments in trees built, with their distance structures,
// before the moves.
struct CgalTrees {
    std::vector<Tri> tris;
    std::vector<Seg> segs;
    TriTree tt;
    SegTree sg;

    CgalTrees(std::vector<Tri> t, std::vector<Seg> s) : tris(std::move(t)), segs(std::move(s)) {
        tt.insert(tris.begin(), tris.end());
        sg.insert(segs.begin(), segs.end());
        tt.build();
        sg.build();
        tt.accelerate_distance_queries();
        sg.accelerate_distance_queries();
    }
};
#endif

}  // namespace snapscene
