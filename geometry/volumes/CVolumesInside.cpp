// Volume sets: whether a point lies inside an object, by the parity of the
// crossings of a segment from the point to beyond the object's box.

#include <cmath>

#include "foundation/VecNear.h"
#include "geometry/volumes/CVolumes.h"

namespace {

using VolPos = Vec3<double>;

// Directions the segment is aimed along when the first one grazes: spread
// round the sphere and off every axis, face diagonal and box diagonal, so
// that a regular mesh is not grazed again.
constexpr double kVolAimDirs[][3] = {
    {0.5377, 0.8621, 0.3188},   {-0.4336, 0.3426, 0.8339},  {0.7254, -0.2050, 0.6573},
    {-0.1241, -0.8966, 0.4252}, {0.3714, -0.2356, -0.8980}, {-0.7832, -0.5463, -0.2962},
    {0.1884, 0.6449, -0.7407},  {-0.6026, 0.7141, -0.3565}, {0.9063, 0.1022, -0.4100},
    {-0.2549, -0.3372, 0.9063}, {0.0731, -0.6208, -0.7806}, {-0.8513, 0.2697, 0.4502},
};
// Faces met at less than this angle (the crossing test's) count as along
// the segment.
constexpr double kVolParallelSin = 0.001;

// Counts the crossings of segment ab with the listed faces of o, a crossing
// within tol of one counted before not again. True when the segment
// passes within tol of a face edge or corner away from a, or runs along a
// face within tol of its plane: the count cannot be trusted then.
bool VolCountCrossings(int& count, CutEdgLeg& o, const BBtree3d& tree, const VolPos& a, const VolPos& b,
                       double tol) {
    DynamicArray<int> list;
    tree.CalcOverlapedAbscissa(list, a, b, tol);
    VectorArray<VolPos, double> hits;
    const VolPos d = b - a;
    const double len = d.Length();
    bool graze = false;
    for (int k = 0; k < list.Count(); ++k) {
        const int i = list[k];
        Pol* f = i >= 0 && i < o.pols.Count() ? o.pols[i] : nullptr;
        if (!f || (!f->Is2D() && !f->Alloc2d()))
            continue;
        const VolPos& K = f->cache->cs.K;
        const double kl = K.Length();
        if (!(kl > 0) || !(len > 0))
            continue;
        const double da = (a - f->cache->cs.O).Dot(K) / kl;  // a's height over the plane
        const double dk = d.Dot(K) / kl;                     // the segment's rise
        if (std::fabs(dk) <= len * kVolParallelSin) {
            // Along the plane: a crossing would be missed if it comes near.
            if (std::fabs(da) < tol || std::fabs(da + dk) < tol || (da < 0) != (da + dk < 0))
                graze = true;
            continue;
        }
        const double t = -da / dk;
        const VolPos x = a + d * t;
        if (t * len > -tol && (t - 1) * len < tol && !(x.Dist(a) < tol) && f->IsPntOnEdgePolygon(x, tol))
            graze = true;
        VolPos h;
        if (!f->intersectPolygonAbscissa(h, a, b, tol))
            continue;
        bool seen = false;
        for (int j = 0; j < hits.Count() && !seen; ++j)
            seen = IsNearEach(hits[j], h, tol);
        if (!seen)
            hits.Add(h, 16);
    }
    count = hits.Count();
    return graze;
}

}  // namespace

bool CVolumes::CalcPointInside(int obj, const Pos3& p, double tol) {
    if (obj < 0 || obj >= objects.Count() || obj >= trees.Count() || !objects[obj] || !trees[obj])
        return false;
    // An open sheet or a loose set of faces encloses nothing.
    if (!IsObjVolume(obj))
        return false;
    const BBtree3d& tree = *trees[obj];
    if (!tree.box.set || !(tree.box.min.x <= tree.box.max.x))
        return false;
    const Pos3 m = tree.box.min, M = tree.box.max;
    const double reach = 3 * (M - m).Length() + p.Dist(tree.box.Center());
    if (!(reach > 0) || !std::isfinite(reach))
        return false;
    CutEdgLeg& o = *objects[obj];
    int first = 0;
    const int tries = int(sizeof(kVolAimDirs) / sizeof(kVolAimDirs[0]));
    for (int k = 0; k <= tries; ++k) {
        Pos3 e = M + (M - m) * 2.0;
        if (k > 0) {
            const double* u = kVolAimDirs[k - 1];
            e = p + Pos3(u[0], u[1], u[2]).Normalized() * reach;
        }
        int count = 0;
        const bool graze = VolCountCrossings(count, o, tree, p, e, tol);
        if (k == 0)
            first = count;
        if (!graze)
            return count % 2 == 1;
    }
    // Grazing every way: the first segment's count, each place once.
    return first % 2 == 1;
}
