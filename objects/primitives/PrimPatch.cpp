/*
 * Makes index grids and turns them into NURBS patches over a polygon set's own points, adding a
 * patch only once its net has been accepted.
 */
#include "objects/primitives/PrimPatch.h"

#include "geometry/polys/Polys.h"
#include "geometry/surface/nurbs/NSurf.h"
#include "geometry/surface/nurbs/NurbsSurface.h"

DynamicGrid<int> PrimIdxGrid(std::initializer_list<std::initializer_list<int>> rows) {
    DynamicGrid<int> g;
    const int nu = int(rows.size());
    const int nv = nu > 0 ? int(rows.begin()->size()) : 0;
    // All rows are measured before the grid is allocated, so the fill below can't run past a line.
    for (const auto& r : rows)
        if (int(r.size()) != nv)
            return g;
    if (nu == 0 || nv == 0)
        return g;
    g.Alloc(nu, nv);
    int u = 0;
    for (const auto& r : rows) {
        int v = 0;
        for (const int i : r)
            g[u][v++] = i;
        ++u;
    }
    return g;
}

int AddPrimPatch(Polys& p, const DynamicGrid<int>& idx, const DynamicGrid<double>* weights, int growth) {
    auto* s = new NSurf(p.pnts);
    NurbsSurface<double>* net = s->surf.GetM();
    // Until it is added to the surfaces the patch belongs to this function, which must delete it
    // on refusal.
    if (!net || !net->AllocGrid(idx, weights)) {
        delete s;
        return -1;
    }
    s->RefreshBoxRecur();
    p.surfs.Add(s, growth);
    return p.surfs.Count() - 1;
}
