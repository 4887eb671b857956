// The secant foot of a point on a grid surface, built once for double
// surfaces.

#include "geometry/surface/SurfSecantFoot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "geometry/intersect/SegSecantFootBodies.h"
#include "geometry/surface/grid/GridSurface.h"

template <class T>
T SecantSurfPos<T>::ProjectToSuvWithDir(const BRay3<T>& ray, const Vec3<T>& dir) const {
    if (dir == Vec3<T>()) {
        const T dd = ray.d.Dot(ray.d);
        return dd == 0 ? T(0) : (target - ray.o).Dot(ray.d) / dd;
    }
    T s;
    if (!CalcSlopeIntersect(s, ray.o, ray.d, target, dir))
        return IterMax<T>();
    return s;
}

namespace {

using segsecant_detail::Accepted;
using segsecant_detail::Clamp;

// The coefficient of one probe pair; a zero probe is never asked.
template <class T>
T Coef(const SecantSurfP<T>& target, const Vec3<T>& P, const Vec3<T>& D, const Vec3<T>& dir) {
    if (D == Vec3<T>())
        return IterMax<T>();
    return target.ProjectToSuvWithDir(BRay3<T>(P, D), dir);
}

// The largest accepted positive coefficient of one direction, as a step
// towards its bound; 0 when there is none.
template <class T>
T SingleStep(const T (&a)[4], const T (&bound)[4], T c) {
    T best = 0, step = 0;
    for (int i = 0; i < 4; ++i)
        if (a[i] != IterMax<T>() && a[i] > best) {
            best = a[i];
            step = a[i] * (bound[i] - c);
        }
    return step;
}

template <class T>
bool Eval(const GridSurface<T>& sur, Vec3<T>& p, T u, T v) {
    return sur.CalcPnt(p, u, v);
}

// The probe rays of one pass as arrows (u in colour 5, v in colour 8) and
// the model points of the accepted coefficients with their values. a, b:
// the pairs (u+, v+), (u-, v+), (u-, v-), (u+, v-); unasked ones are IterMax.
template <class T>
void DrawProbes(Vpt<T>& vpt, const Vec3<T>& P, const Vec3<T>& Dup, const Vec3<T>& Dum, const Vec3<T>& Dvp,
                const Vec3<T>& Dvm, const T (&a)[4], const T (&b)[4]) {
    const Vec3<T>* du[4] = {&Dup, &Dum, &Dum, &Dup};
    const Vec3<T>* dv[4] = {&Dvp, &Dvp, &Dvm, &Dvm};
    for (int i = 0; i < 4; ++i) {
        if (a[i] == IterMax<T>() && b[i] == IterMax<T>())
            continue;
        vpt.DRAW_ARROW3D(BRay3<T>(P, *du[i]), 10, 8, e_Col(5));
        vpt.DRAW_ARROW3D(BRay3<T>(P, *dv[i]), 10, 8, e_Col(8));
        if (Accepted(a[i]))
            vpt.DrawWghtRight(P + *du[i] * a[i], a[i], e_Col(5));
        if (Accepted(b[i]))
            vpt.DrawWghtRight(P + *dv[i] * b[i], b[i], e_Col(8));
    }
}

// One walk from the centre of cell q; foot takes strictly nearer points.
template <class T, class V>
T WalkQuad(SurFoot<T>& foot, const GridSurface<T>& sur, const SecantSurfP<T>& target, const Box2<T>& q,
           T alpha, int cap, IterPntDebug<T, V>* debug) {
    using V3 = Vec3<T>;
    T umin = q.min.x, umax = q.max.x, vmin = q.min.y, vmax = q.max.y;
    T uc = (umin + umax) / 2, vc = (vmin + vmax) / 2;
    V3 P;
    Eval(sur, P, uc, vc);
    if (debug) {
        debug->pathA.Reset();
        debug->pathB.Reset();
        debug->pathA.Add(P, 16);
    }
    const bool watch = debug && debug->vpt && debug->IsSingle();
    T prev = IterMax<T>(), d = IterMax<T>();
    for (int j = 0; j < cap; ++j) {
        const bool draw = watch && j == cap - 1;
        V3 Pup, Pvp, Pum, Pvm;
        Eval(sur, Pup, umax, vc);
        Eval(sur, Pvp, uc, vmax);
        const V3 Dup = Pup - P, Dvp = Pvp - P;
        V3 Dum, Dvm;
        T a[4] = {IterMax<T>(), IterMax<T>(), IterMax<T>(), IterMax<T>()};
        T b[4] = {IterMax<T>(), IterMax<T>(), IterMax<T>(), IterMax<T>()};
        a[0] = Coef(target, P, Dup, Dvp);
        b[0] = Coef(target, P, Dvp, Dup);
        T du = 0, dv = 0;
        if (Accepted(a[0]) && Accepted(b[0])) {
            du = a[0] * (umax - uc);
            dv = b[0] * (vmax - vc);
        } else {
            Eval(sur, Pum, umin, vc);
            Dum = Pum - P;
            a[1] = Coef(target, P, Dum, Dvp);
            b[1] = Coef(target, P, Dvp, Dum);
            if (Accepted(a[1]) && Accepted(b[1])) {
                du = a[1] * (umin - uc);
                dv = b[1] * (vmax - vc);
            } else {
                Eval(sur, Pvm, uc, vmin);
                Dvm = Pvm - P;
                a[2] = Coef(target, P, Dum, Dvm);
                b[2] = Coef(target, P, Dvm, Dum);
                if (Accepted(a[2]) && Accepted(b[2])) {
                    du = a[2] * (umin - uc);
                    dv = b[2] * (vmin - vc);
                } else {
                    a[3] = Coef(target, P, Dup, Dvm);
                    b[3] = Coef(target, P, Dvm, Dup);
                    if (Accepted(a[3]) && Accepted(b[3])) {
                        du = a[3] * (umax - uc);
                        dv = b[3] * (vmin - vc);
                    } else {
                        // Each direction alone: a1, a4 towards umax, a2, a3
                        // towards umin; b1, b2 towards vmax, b4, b3 towards vmin.
                        const T au[4] = {a[0], a[3], a[1], a[2]};
                        const T bu[4] = {umax, umax, umin, umin};
                        const T av[4] = {b[0], b[1], b[3], b[2]};
                        const T bv[4] = {vmax, vmax, vmin, vmin};
                        du = SingleStep(au, bu, uc);
                        dv = SingleStep(av, bv, vc);
                    }
                }
            }
        }
        if (draw)
            DrawProbes(*debug->vpt, P, Dup, Dum, Dvp, Dvm, a, b);
        uc = Clamp(uc + du, q.min.x, q.max.x);
        vc = Clamp(vc + dv, q.min.y, q.max.y);
        Eval(sur, P, uc, vc);
        if (debug)
            debug->pathA.Add(P, 16);
        const T h = alpha * std::sqrt(du * du + dv * dv);
        umin = Clamp(uc - h, q.min.x, q.max.x);
        umax = Clamp(uc + h, q.min.x, q.max.x);
        vmin = Clamp(vc - h, q.min.y, q.max.y);
        vmax = Clamp(vc + h, q.min.y, q.max.y);
        if (draw)
            for (int c = 0; c < 4; ++c) {
                V3 w;
                if (Eval(sur, w, c % 2 ? umax : umin, c / 2 ? vmax : vmin))
                    debug->vpt->DRAW_CROSS(w, 4, e_Col(5), nullptr);
            }
        d = target.Dist(P);
        if (foot.IsEmpty() ? !std::isnan(d) && d != IterMax<T>() : d < foot.dist) {
            foot.uv = Vec2<T>(uc, vc);
            foot.dist = d;
            foot.pnt = P;
        }
        if (!(d < prev))
            break;
        prev = d;
    }
    return d;
}

// Seeds by (distance, cell number), the tree listing's order.
template <class T>
void SortSeeds(DynamicArray<IdT<T>>& ids) {
    std::sort(ids.begin(), ids.end(),
              [](const IdT<T>& a, const IdT<T>& b) { return a.t < b.t || (a.t == b.t && a.id < b.id); });
}

// Cell i's seed distance as the tree's listing measures it (from p to the
// centre of the cell's sphere), and whether the listing holds the cell.
template <class T>
bool SeedAt(T& t, const GSurTree<T>& tree, const Vec3<T>& p, double maxDist, int i) {
    const double d = double(p.Dist(Vec3<T>(tree.seedX[i], tree.seedY[i], tree.seedZ[i])));
    t = static_cast<T>(d);
    return d - double(tree.seedRad[i]) <= maxDist;
}

// Squared distances from p to every cell's sphere centre, into the
// thread's scratch; the least (infinite when none is a number) in least.
template <class T>
const T* ScanSquares(T& least, const GSurTree<T>& tree, const Vec3<T>& p) {
    static thread_local DynamicArray<T> room;
    const int n = tree.Count();
    room.ReAlloc(n);
    T* sq = room.begin();
    const T *x = tree.seedX.begin(), *y = tree.seedY.begin(), *z = tree.seedZ.begin();
    T m = std::numeric_limits<T>::infinity();
    for (int i = 0; i < n; ++i) {
        const T dx = p.x - x[i], dy = p.y - y[i], dz = p.z - z[i];
        const T s = dx * dx + dy * dy + dz * dz;
        sq[i] = s;
        m = s < m ? s : m;
    }
    least = m;
    return sq;
}

// The first seed of the sorted listing by a scan, from the squares sq and
// their least m: the root is monotone, so the nearest distance belongs to
// the least square, and every cell at that distance has a square within a
// few ulps of it. Id -1 when that nearest distance has no listed cell (a
// farther one may still be listed) or m is not finite.
template <class T>
IdT<T> ScanNearest(const T* sq, T m, const GSurTree<T>& tree, const Vec3<T>& p, double maxDist) {
    IdT<T> best{-1, T(0)};
    if (!std::isfinite(m))
        return best;
    const T band = m + m * (T(8) * std::numeric_limits<T>::epsilon());
    T nearest = std::numeric_limits<T>::infinity();
    bool listed = false;
    for (int i = 0; i < tree.Count(); ++i) {
        if (!(sq[i] <= band))
            continue;
        T t;
        const bool in = SeedAt(t, tree, p, maxDist, i);
        nearest = std::min(nearest, t);
        if (in && (!listed || t < best.t)) {
            best = IdT<T>{i, t};
            listed = true;
        }
    }
    if (listed && best.t != nearest)
        best.id = -1;
    return best;
}

// Appends the listed cells but first whose walk the foot distance dist does
// not skip (their squares passed by a bound a little above the reach, the
// exact test on the distance).
template <class T>
void ScanInReach(DynamicArray<IdT<T>>& ids, const T* sq, const GSurTree<T>& tree, const Vec3<T>& p,
                 double maxDist, int first, T dist) {
    const T grow = T(1) + T(16) * std::numeric_limits<T>::epsilon();
    const T floor = T(4) * std::numeric_limits<T>::min();
    const T* half = tree.seedHalf.begin();
    for (int i = 0; i < tree.Count(); ++i) {
        const T r = dist + half[i];
        if (sq[i] > r * r * grow + floor || i == first)
            continue;
        T t;
        if (SeedAt(t, tree, p, maxDist, i) && !(t - half[i] > dist))
            ids.Add(IdT<T>{i, t}, 16);
    }
}

// Surfaces of at most this many cells are seeded by a plain scan of the
// cells; larger ones by the tree.
constexpr int kScanCells = 4096;

// How the seed cells are taken: by a plain scan or the tree (the former for
// few cells), from the tree nearest first, or all listed and sorted (the
// plain form).
enum class SeedOrder { kAuto, kTree, kSorted };

// The walks over the seed cells, nearest first (equal distances by cell
// number). A walk is skipped when the cell's sphere lies beyond the best
// foot by the cell's half diagonal. The tree order takes the cells one by
// one as the walks need them and stops once the next one lies beyond the
// best foot by the largest cell radius (every later one would be skipped);
// the scan walks the nearest cell, then sorts only the cells the first foot
// leaves in reach: the best foot only comes nearer, so a cell skipped then
// is skipped at its turn too, and the walks are those of the sorted listing
// in its order. Where the scan cannot tell the nearest cell or the first
// walk finds nothing, the sorted listing is walked.
template <class T, class V>
bool WalkSeeds(SurFoot<T>& foot, const GridSurface<T>& sur, const SecantSurfP<T>& target,
               const Range<T>& range, IterPntDebug<T, V>* debug, SeedOrder order) {
    foot.Empty();
    T alpha;
    int32_t cap;
    IterSecantParams(debug, alpha, cap);
    const GSurTree<T>& tree = sur.TreeDefer();
    const int nq = tree.Count();
    if (nq < 1)
        return false;
    const int nu = tree.quads.CountU();
    // One seed; true when the foot is near enough to stop.
    const auto walk = [&](int i, T t) {
        if (i < 0 || i >= nq)  // a tree that does not match its cells
            return false;
        const IterQuad<T>& q = tree.quads[i % nu][i / nu];
        // The seed's distance is to its sphere's centre: a cell whose sphere
        // lies beyond the best foot so far cannot improve it, as a cell
        // beyond the range is never seeded.
        if (!foot.IsEmpty() && t - q.box.min.Dist(q.box.max) / 2 > foot.dist)
            return false;
        const T last = WalkQuad(foot, sur, target, q.uvBox, alpha, cap, debug);
        if (debug && debug->vpt && debug->IsSingle())
            segsecant_detail::DrawPath(*debug, last <= range.high ? 10 : 7);
        return foot.dist <= range.low;
    };
    if (order == SeedOrder::kTree || (order == SeedOrder::kAuto && nq > kScanCells)) {
        typename GSurBBtree<T>::template NearFirst<T> seeds(tree.tree, target.SeedPnt(), double(range.high));
        int32_t i;
        T t;
        if (!seeds.Next(i, t))
            return false;
        do {
            if (!foot.IsEmpty() && t - tree.cellReach > foot.dist)
                break;
            if (walk(i, t))
                return true;
        } while (seeds.Next(i, t));
        return foot.dist <= range.high;
    }
    auto sl = GridSurface<T>::IdTBuff_GetScopeSL();
    DynamicArray<IdT<T>>& ids = sl->Buff();
    ids.Reset();
    if (order == SeedOrder::kAuto && tree.seedX.Count() == nq) {
        const Vec3<T>& p = target.SeedPnt();
        T m;
        const T* sq = ScanSquares(m, tree, p);
        const IdT<T> first = ScanNearest(sq, m, tree, p, double(range.high));
        if (first.id >= 0) {
            if (walk(first.id, first.t))
                return true;
            if (!foot.IsEmpty()) {
                ScanInReach(ids, sq, tree, p, double(range.high), first.id, foot.dist);
                SortSeeds(ids);
                for (const IdT<T>& seed : ids)
                    if (walk(seed.id, seed.t))
                        return true;
                return foot.dist <= range.high;
            }
        }
    }
    target.CalcIsoQuadI(ids, tree, range.high);
    if (ids.Count() < 1)
        return false;
    SortSeeds(ids);
    for (const IdT<T>& seed : ids)
        if (walk(seed.id, seed.t))
            return true;
    return foot.dist <= range.high;
}

}  // namespace

template <class T, class V>
bool IterateSecantSurfPnt(SurFoot<T>& foot, const GridSurface<T>& sur, const SecantSurfP<T>& target,
                          const Range<T>& range, IterPntDebug<T, V>* debug) {
    return WalkSeeds(foot, sur, target, range, debug, SeedOrder::kAuto);
}

template <class T>
bool IterateSecantSurfPntSorted(SurFoot<T>& foot, const GridSurface<T>& sur, const SecantSurfP<T>& target,
                                const Range<T>& range) {
    return WalkSeeds<T, Vec3<T>>(foot, sur, target, range, nullptr, SeedOrder::kSorted);
}

template <class T>
bool IterateSecantSurfPntTree(SurFoot<T>& foot, const GridSurface<T>& sur, const SecantSurfP<T>& target,
                              const Range<T>& range) {
    return WalkSeeds<T, Vec3<T>>(foot, sur, target, range, nullptr, SeedOrder::kTree);
}

template class SecantSurfPos<double>;
template bool IterateSecantSurfPnt<double, Vec3<double>>(SurFoot<double>&, const GridSurface<double>&,
                                                         const SecantSurfP<double>&, const Range<double>&,
                                                         IterPntDebug<double, Vec3<double>>*);
template bool IterateSecantSurfPntSorted<double>(SurFoot<double>&, const GridSurface<double>&,
                                                 const SecantSurfP<double>&, const Range<double>&);
template bool IterateSecantSurfPntTree<double>(SurFoot<double>&, const GridSurface<double>&,
                                               const SecantSurfP<double>&, const Range<double>&);
template class SecantSurfPos<float>;
template bool IterateSecantSurfPnt<float, Vec3<float>>(SurFoot<float>&, const GridSurface<float>&,
                                                       const SecantSurfP<float>&, const Range<float>&,
                                                       IterPntDebug<float, Vec3<float>>*);
