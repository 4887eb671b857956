// Tessellation of the NURBS surface element: the surface sampled at its
// control parameters with density steps per interval, sampled points put on
// the target table and quads (triangles at collapsed edges) made over them.
// Neighbours share their common edges' points through the caller's per-edge
// lists, filled by the first surface that reaches an edge.

#include <cmath>

#include "foundation/ArrayHelpers.h"
#include "foundation/ObjectArray.h"
#include "geometry/curve/segments/SegSingular.h"
#include "geometry/mesh/pol/Pol.h"
#include "geometry/surface/grid/GridSurfaceTess.h"
#include "geometry/surface/nurbs/NSurf.h"
#include "geometry/surface/nurbs/NurbsSurface.h"
#include "geometry/surface/SurfTopo.h"

namespace {

using Grid = ObjectGrid<PntPos<double>>;

bool IsFinite(const Vec3<double>& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// The quads the polygon loop makes: all rows (columns) of a closed direction,
// one fewer of an open one.
int QuadCount(int n, bool closed) {
    return closed ? n : n - 1;
}

// Sum of the quads' areas (half the cross product of the diagonals) against
// the samples' box: a surface with no area to show makes no polygons.
bool HasArea(const Grid& g, bool cu, bool cv) {
    Box3<double> box;
    for (int j = 0; j < g.nu; ++j)
        for (int k = 0; k < g.nv; ++k)
            box += g[j][k].CalcCp();
    const double diag2 = box.set ? (box.max - box.min).Dot(box.max - box.min) : 0.0;
    double area = 0;
    for (int j = 0; j < QuadCount(g.nu, cu); ++j)
        for (int k = 0; k < QuadCount(g.nv, cv); ++k) {
            const int j1 = (j + 1) % g.nu, k1 = (k + 1) % g.nv;
            const Vec3<double> d0 = g[j1][k1].CalcCp() - g[j][k].CalcCp();
            const Vec3<double> d1 = g[j1][k].CalcCp() - g[j][k1].CalcCp();
            area += 0.5 * d0.Cross(d1).Length();
        }
    return diag2 > 0 && area > 1e-10 * diag2;
}

// Items along anticlockwise edge e of a grid of nu x nv.
int EdgItemCount(int nu, int nv, int e) {
    return (e & 1) ? nv : nu;
}

// Edge e of idx from the list, in the list's direction d. A list of another
// length (the neighbour sampled the edge otherwise) gives its two ends only,
// so that the corners still meet. Entries outside the table are not taken.
void SetEdgFromList(DynamicGrid<int>& idx, const DynamicArray<int>& list, e_AcwEdg4 e, e_FwdRev d,
                    const Points<double>& table) {
    const int n = EdgItemCount(idx.nu, idx.nv, int(e));
    const int m = list.Count();
    auto put = [&](int along, int value) {
        if (!table.IsPnt(value))
            return;
        const Vec2<int> p = GridAcwEdgPntI(idx, e, int(d) != 0 ? n - 1 - along : along);
        idx.rows[p.x][p.y] = value;
    };
    if (m == n) {
        for (int j = 0; j < n; ++j)
            put(j, list[j]);
    } else if (m >= 2 && n >= 2) {
        put(0, list[0]);
        put(n - 1, list[m - 1]);
    }
}

}  // namespace

void NSurf::Freeze(Container<Pol>& out, Pnts& table, Container<DynamicArray<int>>& edgPnts,
                   const SurfTopo& topo, int density) const {
    const Sur* s = surf.Get();
    if (!s || s->CountU() < 2 || s->CountV() < 2)
        return;
    const bool cu = s->IsClosedU(), cv = s->IsClosedV();
    if (edgPnts.Count() == 0 && topo.EdgCount() > 0)
        edgPnts.AllocNew(topo.EdgCount());

    Grid g;
    if (!CalcFreezeGrid(*s, g, density) || g.nu < 1 || g.nv < 1)
        return;
    // Samples that cannot be placed (zero weights, a surface without area)
    // make nothing rather than points no polygon can use.
    for (int j = 0; j < g.nu; ++j)
        for (int k = 0; k < g.nv; ++k)
            if (!IsFinite(g[j][k].CalcCp()))
                return;
    if (!HasArea(g, cu, cv))
        return;

    DynamicGrid<int> idx;
    idx.Alloc(g.nu, g.nv);
    for (int j = 0; j < g.nu; ++j)
        for (int k = 0; k < g.nv; ++k)
            idx.rows[j][k] = -1;

    // Edges a neighbour reached first give their points; the others are
    // remembered to hand this surface's points on.
    int topoEdg[4] = {-1, -1, -1, -1};
    e_FwdRev topoDir[4] = {};
    for (int e = 0; e < 4; ++e) {
        const Seg* seg = IsEdgOuterNotSing(0, e) ? EdgSegC(0, e) : nullptr;
        if (!seg || IsSingularPntFnc(*seg))
            continue;
        const IdxItem<e_FwdRev> f = topo.FindEdg(*seg);
        if (f.i < 0 || f.i >= edgPnts.Count() || !edgPnts[f.i])
            continue;
        topoEdg[e] = f.i;
        topoDir[e] = f.t;
        const DynamicArray<int>& list = *edgPnts[f.i];
        if (list.Count() > 0)
            SetEdgFromList(idx, list, e_AcwEdg4(e), f.t, table);
    }

    // On its own table an open surface passes through its corner points.
    const bool own = s->points == &table;
    if (own && !cu && !cv)
        for (int c = 0; c < 4; ++c) {
            const Vec2<int> cp = GridAcwEdgPntI(idx, e_AcwEdg4(c), 0);
            int& at = idx.rows[cp.x][cp.y];
            const int p = s->CornPC(e_AcwCorn4(c)).PntI();
            if (at < 0 && table.IsPnt(p))
                at = p;
        }
    // A collapsed edge is one point: a point a neighbour gave along it, else
    // the pole's own point on its own table, else one new point for all.
    for (int e = 0; e < 4; ++e) {
        if (!IsPGridEdgSingularFnc(*s, e_AcwEdg4(e)))
            continue;
        const int n = EdgItemCount(g.nu, g.nv, e);
        int pole = -1;
        for (int i = 0; i < n && pole < 0; ++i) {
            const Vec2<int> p = GridAcwEdgPntI(idx, e_AcwEdg4(e), i);
            pole = idx.rows[p.x][p.y];
        }
        if (pole < 0 && own && table.IsPnt(s->EdgUvPC(e_AcwEdg4(e), 0, 0).PntI()))
            pole = s->EdgUvPC(e_AcwEdg4(e), 0, 0).PntI();
        if (pole < 0) {
            const Vec2<int> p = GridAcwEdgPntI(g, e_AcwEdg4(e), 0);
            pole = table.AddPoint(g[p.x][p.y].CalcCp(), g.nu * g.nv);
        }
        for (int i = 0; i < n; ++i) {
            const Vec2<int> p = GridAcwEdgPntI(idx, e_AcwEdg4(e), i);
            if (idx.rows[p.x][p.y] < 0)
                idx.rows[p.x][p.y] = pole;
        }
    }

    for (int j = 0; j < g.nu; ++j)
        for (int k = 0; k < g.nv; ++k)
            if (idx.rows[j][k] < 0)
                idx.rows[j][k] = table.AddPoint(g[j][k].CalcCp(), g.nu * g.nv);

    for (int e = 0; e < 4; ++e) {
        if (topoEdg[e] < 0 || edgPnts[topoEdg[e]]->Count() > 0)
            continue;
        DynamicArray<int>& list = *edgPnts[topoEdg[e]];
        idx.CalculateEdgPnt(list, e_AcwEdg4(e));
        if (int(topoDir[e]) != 0)
            list.Reverse();
    }

    // Quads reduced to their distinct corners; fewer than three make no face.
    const int rows = QuadCount(g.nu, cu), cols = QuadCount(g.nv, cv);
    for (int j = 0; j < rows; ++j)
        for (int k = 0; k < cols; ++k) {
            const int j1 = (j + 1) % g.nu, k1 = (k + 1) % g.nv;
            int q[4] = {idx.rows[j][k], idx.rows[j][k1], idx.rows[j1][k1], idx.rows[j1][k]};
            int n = 4;
            ShrinkArray(q, n);
            if (n < 3)
                continue;
            Pol* pol = new Pol(table, q, n);
            pol->SetElemSketchMat(elemIndex, sketch, mat, 0);
            out.Add(pol, rows * cols);
        }
}
