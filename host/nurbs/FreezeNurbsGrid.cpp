// Freezing a Bezier or NURBS surface: a grid of surface points at the iso
// parameters, cut into quads (triangles where a cell touches a pole).

#include "geometry/surface/grid/GridSurface.h"
#include "geometry/surface/grid/GridSurfaceTess.h"
#include "host/nurbs/FreezeNurbs.h"

template <class T>
FrezeGridESur<T>::FrezeGridESur(const Element<T>& surf, Container<ShaEdg<T>>* edgs, int d)
    : FrezeESur<T>(edgs, &surf, 4, d) {
    if (const auto* g = dynamic_cast<const GridSurface<T>*>(&surf))
        CalcFreezeGrid(*g, grid, d);
}

template <class T>
bool FrezeGridESur<T>::IsSampled() const {
    if (grid.nu < 1 || grid.nv < 1)
        return false;
    for (int u = 0; u < grid.nu; ++u)
        for (int v = 0; v < grid.nv; ++v)
            if (!grid[u][v].pos.IsFinite())
                return false;
    return true;
}

template <class T>
void FrezeGridESur<T>::Merge(NewPntCnt& cnt) {
    for (int u = 0; u < grid.nu; ++u)
        for (int v = 0; v < grid.nv; ++v) {
            PntPos<T>& p = grid[u][v];
            if (p.pnt != -1)
                continue;
            p.pnt = cnt.Take();
            p.state = e_PRefState_NewPnt;
        }
}

template <class T>
void FrezeGridESur<T>::CalcFreezeSurfOut(Container<Element<T>>& out, Points<T>& table, int reserve) const {
    const auto* g = dynamic_cast<const GridSurface<T>*>(this->srcElem);
    if (!g || grid.nu < 1 || grid.nv < 1)
        return;
    // A closed direction joins its last row back to row 0.
    const int ru = g->IsClosedU() ? grid.nu : grid.nu - 1;
    const int rv = g->IsClosedV() ? grid.nv : grid.nv - 1;
    for (int i = 0; i < ru; ++i)
        for (int j = 0; j < rv; ++j) {
            const int i1 = (i + 1) % grid.nu, j1 = (j + 1) % grid.nv;
            Element<T>* e = Element<T>::CreateQuadTri(table, g->hostPol, grid[i][j], grid[i][j1],
                                                      grid[i1][j1], grid[i1][j]);
            if (!e)
                continue;
            e->elemIndex = g->elemIndex;
            if (g->mat != -1)
                e->mat = g->mat;
            e->RefreshBox();
            out.Add(e, reserve);
        }
}

template <class T>
int FrezeGridESur<T>::ElemEdgFPntCount(int e) const {
    if (e < 0 || e > 3)
        return 0;
    return (e & 1) ? grid.nv : grid.nu;
}

template <class T>
PntPos<T>* FrezeGridESur<T>::ElemEdgFPntPM(int /*loop*/, int a, int i, bool reversed) {
    const auto* g = dynamic_cast<const GridSurface<T>*>(this->srcElem);
    const int e = ((a % 4) + 4) % 4;
    const int m = ElemEdgFPntCount(e);
    if (!g || m < 1 || i < 0 || i >= m)
        return nullptr;
    if (g->IsEdgClosed(e_AcwEdg4(e))) {
        // The seam sample is the one the closed knot vector starts at: a
        // reversed walk of a closed edge starts there too.
        const int p = (e & 1) ? g->knotV.p : g->knotU.p;
        const long long k = ((long long)m + (long long)(p - 1) * this->div - i) % m;
        const int r = int(k < 0 ? k + m : k);
        if (reversed && e < 2)
            i = r;
        else if (!reversed && e >= 2)
            i = m - 1 - r;
    } else if (reversed) {
        i = m - 1 - i;
    }
    const Vec2<int> at = GridAcwEdgPntI(grid, e_AcwEdg4(e), i);
    return &grid[at.x][at.y];
}

template class FrezeGridESur<double>;
