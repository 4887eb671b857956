#pragma once
// Projection tree of a grid surface: a bounding-volume tree over the seed
// cells of the surface, built by the first point projection that needs it.
// The surface owns it and builds it again for the first projection after an
// edit of its net or knots (GridSurface::Touch). Every knot span
// of the valid range, empty ones included, is cut into 4 equal parameter
// columns (U) and rows (V); cell iu, iv has the number iu + iv * nu. Built
// once, for double surfaces, in GSurTree.cpp.

#include <mutex>

#include "foundation/spatial/BBtree.h"
#include "foundation/Box.h"
#include "foundation/ObjectArray.h"
#include "foundation/Vec.h"

template <class T>
class GridSurface;

// Surfaces may be projected from several threads; one lock for all of them
// keeps each tree build single.
std::mutex& GSurTreeLock();

// One seed cell: its parameter window, its corner points and their box.
template <class T>
struct IterQuad {
    Box2<T> uvBox;
    // Anticlockwise: (u0, v0), (u1, v0), (u1, v1), (u0, v1).
    Vec3<T> cornPnt[4];
    Box3<T> box;

    // Fills quads with the cells of sur, [iu][iv]: 4 x 4 per knot span, an
    // empty span giving cells of zero width. Held in an ObjectGrid since the
    // boxes need constructing.
    static void Alloc(ObjectGrid<IterQuad>& quads, const GridSurface<T>& sur);
};

template <class T>
using GSurBBtree = BBtree<T, Vec3<T>, BRay3<T>, Box3<T>, Bubble3<T>>;

template <class T>
class GSurTree {
public:
    // Cells per knot span in each direction.
    static constexpr int kDiv = 4;

    GSurTree() = default;
    explicit GSurTree(const GridSurface<T>& sur) { Alloc(sur); }
    GSurTree(const GSurTree&) = delete;
    GSurTree& operator=(const GSurTree&) = delete;
    virtual ~GSurTree() = default;

    // Builds the cells and the tree; a tree built before is kept.
    void Alloc(const GridSurface<T>& sur);
    int Count() const { return quads.CountU() * quads.CountV(); }
    // Fills the seed arrays from the cells and the tree.
    void AllocSeeds();

    ObjectGrid<IterQuad<T>> quads;
    GSurBBtree<T> tree;
    // The largest half diagonal of a cell's box (infinite when one is not a
    // number): a seed farther than the best foot by this much, and every
    // farther one, cannot improve it.
    T cellReach = 0;
    // The leaves by cell number, one array a field, for a plain scan of few
    // cells: their spheres' centres and radii as the tree holds them, and
    // the half diagonals of the cells' boxes (what a walk is skipped by).
    // Not a number for a cell the tree lacks, which no scan then lists.
    DynamicArray<T> seedX, seedY, seedZ, seedRad, seedHalf;
};

extern template struct IterQuad<double>;
extern template class GSurTree<double>;
extern template struct IterQuad<float>;
extern template class GSurTree<float>;
