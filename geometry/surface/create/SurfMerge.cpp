/*
 * Rebinds control points to nearby stored points by comparing every source with every target. The
 * grid loops all end in PntIToPw, which asks IsNear and then changes the target. The point table
 * is only read; just the references move. Rebinding takes effect at once, so later comparisons see
 * the new point and loop order affects the result.
 */
#include "geometry/surface/create/SurfMerge.h"

#include <cmath>

#include "geometry/curve/segments/BaseSeg.h"

bool Merge::IsNear(const Pnts& table, int a, int b, double tol) {
    if (!table.IsPnt(a) || !table.IsPnt(b))
        return false;
    const Vec3<double>& p = table.Pos(a);
    const Vec3<double>& q = table.Pos(b);
    return std::fabs(p.x - q.x) < tol && std::fabs(p.y - q.y) < tol && std::fabs(p.z - q.z) < tol;
}

// The weight is read first because placing the point resets it.
int Merge::PntIToPw(const Pnts& table, int src, PRef<double>& tgt, double tol) {
    if (src == tgt.PntI() || !IsNear(table, src, tgt.PntI(), tol))
        return 0;
    const double w = tgt.Weight();
    tgt.AllocCpPnt(table.Pos(src), src);
    if (w != 1.0)
        tgt.ChangeWeight(w);
    return 1;
}

int Merge::PwToPw(const Pnts& table, const PRef<double>& src, PRef<double>& tgt, double tol) {
    return PntIToPw(table, src.PntI(), tgt, tol);
}

// With points at x = 0, 0.8, 1.6 and tol 1, the second joins the first; the third then stays, as
// no source remains at 0.8.
int Merge::GPwSelf(const Pnts& table, Grid& grid, double tol) {
    int n = 0;
    for (int j = 0; j < grid.nu; ++j)
        for (int k = 0; k < grid.nv; ++k)
            for (int l = 0; l < grid.nu; ++l)
                for (int m = 0; m < grid.nv; ++m)
                    n += PwToPw(table, grid[j][k], grid[l][m], tol);
    return n;
}

// A control point can be rebound repeatedly, and each time counts: from 0, listed points 0.8 and
// 1.6 with tol 1 move it twice.
int Merge::DAiToGPw(const Pnts& table, const DynamicArray<int>& pnts, Grid& grid, double tol) {
    int n = 0;
    for (int i = 0; i < pnts.Count(); ++i)
        for (int l = 0; l < grid.nu; ++l)
            for (int m = 0; m < grid.nv; ++m)
                n += PntIToPw(table, pnts[i], grid[l][m], tol);
    return n;
}

int Merge::SegToGPw(const Pnts& table, const BaseSeg<double>& seg, Grid& grid, double tol) {
    int n = 0;
    for (int i = 0; i < seg.Count(); ++i)
        for (int l = 0; l < grid.nu; ++l)
            for (int m = 0; m < grid.nv; ++m)
                n += PntIToPw(table, seg.PC(i).PntI(), grid[l][m], tol);
    return n;
}

int Merge::GPwToGPw(const Pnts& table, const Grid& src, Grid& tgt, double tol) {
    int n = 0;
    for (int j = 0; j < src.nu; ++j)
        for (int k = 0; k < src.nv; ++k)
            for (int l = 0; l < tgt.nu; ++l)
                for (int m = 0; m < tgt.nv; ++m)
                    n += PwToPw(table, src[j][k], tgt[l][m], tol);
    return n;
}
