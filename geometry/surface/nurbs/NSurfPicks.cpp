// Splitting the NURBS surface element at points picked on its boundary
// edges into a grid of smaller surfaces that share the picked points and
// their common edges.

#include <algorithm>
#include <memory>
#include <vector>

#include "geometry/mesh/ItemObj.h"
#include "geometry/surface/CutSurface.h"
#include "geometry/surface/nurbs/NSurf.h"
#include "geometry/surface/nurbs/NurbsSurface.h"
#include "view/ESurPick.h"

namespace {

using Sur = NurbsSurface<double>;

// The control point takes stored point p, keeping its weight.
void PutPnt(PntPw4<double>& cp, const Points<double>& table, int p) {
    if (!table.IsPnt(p))
        return;
    const double w = cp.Weight();
    cp.AllocCpPnt(table.Pos(p), p);
    if (w != 1.0)
        cp.ChangeWeight(w);
}

}  // namespace

void NSurf::IncludePicks(Pnts& table, Container<Sur>& out,
                         const Container<ItemObj<int, ESurPick<double>>>& picks, double tol) const {
    const Sur* s = surf.Get();
    if (!s)
        return;
    CutSurface<double> cutter(*s);
    // Per edge, (edge parameter, point index) in increasing edge parameter,
    // so that picks handed in any order pair with the pieces along the edge.
    std::vector<std::pair<double, int>> at[4];
    for (int i = 0; i < picks.Count(); ++i) {
        const ItemObj<int, ESurPick<double>>* p = picks[i];
        if (!p || !p->obj.IsSurfEdgT())
            continue;
        const int e = p->obj.EdgI();
        if (e < 0 || e > 3)
            continue;
        at[e].emplace_back(p->obj.EdgT(), p->i);
        // A cut near one already there is dropped; its point still counts.
        cutter.MoveEdgSegUCutUnique(new UniCut<double>(p->obj.EdgT()), e, tol);
    }
    DynamicArray<int> lists[4];
    for (int e = 0; e < 4; ++e) {
        std::stable_sort(at[e].begin(), at[e].end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [t, p] : at[e])
            lists[e].Add(p, int(at[e].size()));
    }

    ObjectGrid<SObject<Sur>> grid;
    cutter.Divide(table, grid);
    const int R = grid.nu, C = grid.nv;
    if (R < 1 || C < 1)
        return;
    for (int j = 0; j < R; ++j)
        for (int k = 0; k < C; ++k)
            if (grid[j][k].IsNull())
                return;
    // Edges 2 and 3 run against the surface: their lists now run with it.
    lists[2].Reverse();
    lists[3].Reverse();

    for (int j = 1; j < R; ++j) {
        if (j - 1 < lists[0].Count())
            PutPnt(grid[j][0].GetM()->NetM()[0][0], table, lists[0][j - 1]);
        if (j - 1 < lists[2].Count()) {
            Sur& g = *grid[j][C - 1].GetM();
            PutPnt(g.NetM()[0][g.CountV() - 1], table, lists[2][j - 1]);
        }
    }
    for (int k = 1; k < C; ++k) {
        if (k - 1 < lists[3].Count())
            PutPnt(grid[0][k].GetM()->NetM()[0][0], table, lists[3][k - 1]);
        if (k - 1 < lists[1].Count()) {
            Sur& g = *grid[R - 1][k].GetM();
            PutPnt(g.NetM()[g.CountU() - 1][0], table, lists[1][k - 1]);
        }
    }

    for (int j = 0; j < R; ++j)
        for (int k = 0; k + 1 < C; ++k)
            Sur::ConnectSurfToSurfLegacy(table, *grid[j][k + 1].GetM(), e_AcwEdg4(0), *grid[j][k].GetM(),
                                         e_AcwEdg4(2), true);
    for (int k = 0; k < C; ++k)
        for (int l = 0; l + 1 < R; ++l)
            Sur::ConnectSurfToSurfLegacy(table, *grid[l + 1][k].GetM(), e_AcwEdg4(3), *grid[l][k].GetM(),
                                         e_AcwEdg4(1), true);

    for (int j = 0; j < R; ++j)
        for (int k = 0; k < C; ++k)
            out.Add(grid[j][k].ExcludeObj(), R * C);
    for (int i = 0; i < out.Count(); ++i)
        if (out[i]) {
            out[i]->RefreshNoPnt(table);
            out[i]->edgSegs.Reset();
            out[i]->RefreshBox();
        }
}
