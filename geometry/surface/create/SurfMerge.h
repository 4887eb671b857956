#pragma once
// Welding of control points onto nearby stored points: a control point
// whose point lies within tol of a source point (per coordinate, strictly)
// is rebound to the source's point and keeps its own weight. Used by the
// NURBS and flat surface elements. Every function answers how many control
// points it rebound; indices outside the table are never read.

#include "foundation/DynamicArray.h"
#include "foundation/ObjectArray.h"
#include "geometry/base/PRef.h"
#include "geometry/base/Points.h"

template <class T>
class BaseSeg;

struct Merge {
    using Pnts = Points<double>;
    using Grid = ObjectGrid<PntPw4<double>>;

    // tgt takes src's point (position of that point times tgt's weight, its
    // other reference fields as on a freshly placed point) when the two
    // points differ and lie within tol; 1 then, else 0.
    static int PwToPw(const Pnts& table, const PRef<double>& src, PRef<double>& tgt, double tol);
    // The same with a bare point index as the source.
    static int PntIToPw(const Pnts& table, int src, PRef<double>& tgt, double tol);
    // Every ordered pair of the grid, sources and targets in row-major
    // order: the earlier control point wins.
    static int GPwSelf(const Pnts& table, Grid& grid, double tol);
    // Each listed point, in list order, onto every control point.
    static int DAiToGPw(const Pnts& table, const DynamicArray<int>& pnts, Grid& grid, double tol);
    // Each of the segment's control points, in order, onto every control point.
    static int SegToGPw(const Pnts& table, const BaseSeg<double>& seg, Grid& grid, double tol);
    // Every source control point onto every target control point.
    static int GPwToGPw(const Pnts& table, const Grid& src, Grid& tgt, double tol);

    // Both points exist and lie within tol of each other on every axis.
    static bool IsNear(const Pnts& table, int a, int b, double tol);
};
