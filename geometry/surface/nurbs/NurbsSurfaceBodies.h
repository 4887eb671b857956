/*
 * Both builders check each grid index against the store before they change anything, then fill
 * knots and net and finish with the box. AllocGrid places control points directly on the grid's
 * points, while AddInterp solves for a net passing through them, so there only corners can take
 * over grid indices.
 */
#pragma once
// Bodies of the NURBS surface's own construction: nets on a grid of store
// points and interpolating nets. Included only by NurbsSurface.cpp.

#include "geometry/base/Points.h"
#include "geometry/surface/nurbs/NurbsSurface.h"
#include "geometry/surface/create/SurfInterp.h"

// ---- construction

template <class T>
bool NurbsSurface<T>::AllocGrid(const DynamicGrid<int>& idx, const DynamicGrid<T>* weights) {
    const int R = idx.CountU(), C = idx.CountV();
    if (!this->points || R < 1 || C < 1)
        return false;
    if (weights && (weights->CountU() != R || weights->CountV() != C))
        return false;
    for (int j = 0; j < R; ++j)
        for (int k = 0; k < C; ++k)
            if (!this->points->IsPnt(idx[j][k]))
                return false;
    this->AllocKnots(idx);
    const int nu = this->knotU.CpCount(), nv = this->knotV.CpCount();
    if (nu < 1 || nv < 1)
        return false;
    const bool cu = this->IsClosedU(), cv = this->IsClosedV();
    NetM().Alloc(nu, nv);
    for (int j = 0; j < nu; ++j)
        for (int k = 0; k < nv; ++k) {
            // A closed direction wraps over R - 1 rows, as the last grid row repeats the first:
            // with R = 5 and nu = 7 the rows read are 0, 1, 2, 3, 0, 1, 2. An open one holds at
            // the last row.
            const int sj = cu && R > 1 ? j % (R - 1) : (j < R ? j : R - 1);
            const int sk = cv && C > 1 ? k % (C - 1) : (k < C ? k : C - 1);
            const int p = idx[sj][sk];
            const T w = weights ? (*weights)[sj][sk] : T(1);
            Pw4& r = NetM()[j][k];
            r.ResetId();
            r.pnt = p;
            // Homogeneous form: position (1, 2, 3) with weight 2 is stored as (2, 4, 6, 2).
            r.pw = Vec4<T>(this->points->Pos(p) * w, w);
        }
    RefreshBox();
    return true;
}

template <class T>
bool NurbsSurface<T>::AddInterp(Points<T>& table, const DynamicGrid<int>& idx) {
    const int R = idx.CountU(), C = idx.CountV();
    if (R < 2 || C < 2)
        return false;
    for (int j = 0; j < R; ++j)
        for (int k = 0; k < C; ++k)
            if (!table.IsPnt(idx[j][k]))
                return false;
    // Closure is judged by store index, so distinct points at equal positions leave the direction
    // open.
    bool cu = true, cv = true;
    for (int k = 0; k < C; ++k)
        cu = cu && idx[0][k] == idx[R - 1][k];
    for (int j = 0; j < R; ++j)
        cv = cv && idx[j][0] == idx[j][C - 1];
    if (cu && cv)
        return false;
    // Two lines give degree 1, three give 2, more give 3; a closed direction's repeated line
    // counts here.
    const auto degree = [](int n) { return n == 2 ? 1 : n == 3 ? 2 : 3; };
    const int p = degree(R), q = degree(C);
    // The solver gets a closed direction without its repeated line.
    const int nr = cu ? R - 1 : R, nc = cv ? C - 1 : C;
    DynamicGrid<Vec3<T>> pos;
    pos.Alloc(nr, nc);
    for (int j = 0; j < nr; ++j)
        for (int k = 0; k < nc; ++k)
            pos[j][k] = table.Pos(idx[j][k]);
    // Solved into copies: a failed solve leaves the surface as it was.
    BKnot<T> ku, kv;
    ObjectGrid<Pw4> solved;
    if (!GlobalSurfInterp(pos, p, q, cu, cv, ku, kv, solved))
        return false;
    this->KnotUM() = ku;
    this->KnotVM() = kv;
    NetM() = solved;
    this->ClearPnt();
    if (!cu && !cv && net.CountU() > 0 && net.CountV() > 0) {
        const int lu = net.CountU() - 1, lv = net.CountV() - 1;
        // Both lists run through the corners in the same order, so entry i pairs a net corner with
        // its grid corner.
        const GPU corn[4] = {{0, 0}, {lu, 0}, {lu, lv}, {0, lv}};
        const GPU src[4] = {{0, 0}, {R - 1, 0}, {R - 1, C - 1}, {0, C - 1}};
        for (int i = 0; i < 4; ++i) {
            Pw4& r = NetM()[corn[i].u][corn[i].v];
            r.ResetId();
            r.pnt = idx[src[i].u][src[i].v];
        }
    }
    RefreshNoPnt(table);
    RefreshBox();
    return true;
}
