#pragma once
// The foot of a point that lies on or near a grid surface, by secant steps:
// seed cells nearest first (a scan of the cells of a small surface, the
// projection tree of a large one), and from each cell's centre a bounded
// walk on a linear model of the surface made of three surface points. Built once, for double surfaces, in
// SurfSecantFoot.cpp.

#include "foundation/Box.h"
#include "foundation/DynamicArray.h"
#include "foundation/Vec.h"
#include "geometry/base/IdT.h"
#include "geometry/base/IterPntDebug.h"
#include "geometry/base/SurFoot.h"
#include "geometry/surface/grid/GSurTree.h"

template <class T>
class GridSurface;

// What the walk looks for. No fields; made on the caller's stack.
template <class T>
class SecantSurfP {
public:
    // Fills ids with the cells of tree that may hold the foot.
    virtual void CalcIsoQuadI(DynamicArray<IdT<T>>& ids, const GSurTree<T>& tree, T maxDist) const = 0;
    // The point whose nearest cells (those CalcIsoQuadI lists) seed the walks.
    virtual const Vec3<T>& SeedPnt() const = 0;
    // Coordinate of the target along ray in the oblique frame (ray.d, dir).
    virtual T ProjectToSuvWithDir(const BRay3<T>& ray, const Vec3<T>& dir) const = 0;
    // Distance of a surface point from the target.
    virtual T Dist(const Vec3<T>& p) const = 0;

protected:
    ~SecantSurfP() = default;
};

// The foot of one point.
template <class T>
class SecantSurfPos final : public SecantSurfP<T> {
public:
    explicit SecantSurfPos(const Vec3<T>& p) : target(p) {}

    void CalcIsoQuadI(DynamicArray<IdT<T>>& ids, const GSurTree<T>& tree, T maxDist) const override {
        tree.tree.CalcPntInsideBubble(ids, target, tree.Count(), double(maxDist));
    }
    T ProjectToSuvWithDir(const BRay3<T>& ray, const Vec3<T>& dir) const override;
    T Dist(const Vec3<T>& p) const override { return p.Dist(target); }
    const Vec3<T>& SeedPnt() const override { return target; }

    Vec3<T> target;
};

// Fills foot with the best point found over the seed cells. range: the
// distance at which the search may stop (low) and the largest accepted one
// (high), also the reach of the seed query. True when the foot is within
// range.high; with no seed cell the foot stays empty. debug may be null.
template <class T, class V>
bool IterateSecantSurfPnt(SurFoot<T>& foot, const GridSurface<T>& sur, const SecantSurfP<T>& target,
                          const Range<T>& range, IterPntDebug<T, V>* debug);

// The same with every seed cell sorted before the walks: the plain form
// the search is held to.
template <class T>
bool IterateSecantSurfPntSorted(SurFoot<T>& foot, const GridSurface<T>& sur, const SecantSurfP<T>& target,
                                const Range<T>& range);

// The same with the seeds taken from the tree nearest first, as on surfaces
// of many cells (few are scanned): held to the plain form too.
template <class T>
bool IterateSecantSurfPntTree(SurFoot<T>& foot, const GridSurface<T>& sur, const SecantSurfP<T>& target,
                              const Range<T>& range);

extern template class SecantSurfPos<double>;
extern template bool IterateSecantSurfPnt<double, Vec3<double>>(SurFoot<double>&, const GridSurface<double>&,
                                                                const SecantSurfP<double>&,
                                                                const Range<double>&,
                                                                IterPntDebug<double, Vec3<double>>*);
extern template bool IterateSecantSurfPntSorted<double>(SurFoot<double>&, const GridSurface<double>&,
                                                        const SecantSurfP<double>&, const Range<double>&);
extern template bool IterateSecantSurfPntTree<double>(SurFoot<double>&, const GridSurface<double>&,
                                                      const SecantSurfP<double>&, const Range<double>&);
