// Solid extrusion of an object's faces and surfaces: bottoms, moved tops,
// side walls and the walls' UVs, phase by phase.

#include <cmath>

#include "geometry/polys/Polys.h"
#include "geometry/surface/SurfUtil.h"
#include "objects/gobj/GObj.h"
#include "objects/gobj/GObjExtrude.h"
#include "objects/gobj/GObjGeom.h"
#include "options/OptLeg.h"

namespace {

using V3 = Vec3<double>;

// Every face without crack points (and coincident corners, which would
// leave zero walls) turned to face down, every surface likewise; empty
// slots dropped so that face i's top is face P + i.
void PrepareBottoms(Polys& m, const V3& down) {
    m.ShrinkPolNull();
    m.ShrinkSurfNull();
    for (int i = 0; i < m.pols.Count(); ++i) {
        m.MergePolyPointsUV(i, 1e-10);
        m.FixPolygonCracksUV(i);
        m.AlignPolygonUV(i, down);
    }
    for (int j = 0; j < m.surfs.Count(); ++j)
        m.surfs[j]->AlignSurf(down);
}

// Point n + i is point i moved by v; the incidence rebuilt over the bottoms
// alone, so the open-edge tests see no top.
void AddMovedPoints(Polys& m, const V3& v) {
    const int n = m.pnts.Count();
    m.pnts.ReAllocMem(2 * n);
    for (int i = 0; i < n; ++i)
        m.pnts.AddPoint(m.pnts.Pos(i) + v, n);
    m.ResetTopo();
    m.polTopo.AllocPntPolI();
    m.surfTopo.AllocPntSurfI();
}

// Face P + i over the moved corners of face i with its colour, material
// and UVs; surface S + j a copy of surface j on the moved points.
void AddTops(Polys& m, int faces, int surfaces, int n) {
    m.pols.ReAllocMem(2 * faces);
    for (int i = 0; i < faces; ++i) {
        const Pol& b = *m.pols[i];
        Pol* t = new Pol(m.pnts, b);
        for (int k = 0; k < t->Count(); ++k)
            t->corners[k] += n;
        t->SetElemSketchMat(-1, b.sketch, b.mat, -1);
        t->Reset2D();
        t->SetBox();
        m.pols.Add(t, faces);
        m.uvMaps.AddUvPol(i, faces);
    }
    m.surfs.ReAllocMem(2 * surfaces);
    for (int j = 0; j < surfaces; ++j) {
        Surf* t = m.surfs[j]->Clone(m.pnts);
        t->PntAddLegacy(n);
        t->RefreshP_leg();
        t->RefreshBoxRecur();
        t->elemIndex = -1;
        m.surfs.Add(t, surfaces);
    }
}

// Per bottom face a grid of its corners (rows, closed by the first again)
// beside their moved copies: the walls' UV grid.
void CollectWallGrids(Container<DynamicGrid<int>>& grids, const Polys& m, int faces, int n) {
    for (int i = 0; i < faces; ++i) {
        const Pol* b = m.pols[i];
        if (!b || b->Count() == 0)
            continue;
        auto* g = new DynamicGrid<int>();
        g->Alloc(b->Count() + 1, 2);
        for (int r = 0; r <= b->Count(); ++r) {
            const int c = b->At(r);
            (*g)[r][0] = c;
            (*g)[r][1] = c + n;
        }
        grids.Add(g, faces);
    }
}

void MapWallUVs(Polys& m, const Container<DynamicGrid<int>>& grids, st_UV_OPTIONS& uv) {
    m.polTopo.Reset();
    m.polTopo.AllocPntPolI();
    DynamicGrid<Vec2<double>> lengths;
    for (int j = 0; j < m.uvMaps.Count(); ++j) {
        Polys::Map* map = m.uvMaps[j];
        if (!map)
            continue;
        uv.StretchMode = 1;
        for (int g = 0; g < grids.Count(); ++g) {
            CalculateDistancesFromPntGrid(lengths, m.pnts, *grids[g]);
            map->MapQuadGrid(*grids[g], lengths, nullptr, m, uv);
        }
    }
}

// Whether face f, moved along v, sweeps a solid: it has an area and v
// leaves its plane by more than the threshold (and 1e-10 of v's length).
// A face of no area, or one moved along its own plane, would give a solid
// of no volume whose walls run each edge twice the same way.
bool SweepsVolume(const Pol& f, const V3& v, double threshold) {
    V3 n;
    const V3 o = f.CornerPos(0);
    for (int k = 1; k + 1 < f.Count(); ++k)
        n += (f.CornerPos(k) - o).Cross(f.CornerPos(k + 1) - o);
    const double twice = n.Length();
    if (!(twice > 0) || !std::isfinite(twice))
        return false;
    const double off = std::fabs(v.Dot(n)) / twice, len = v.Length();
    return off > 1e-10 * len && !(threshold > 0 && off <= threshold);
}

}  // namespace

bool GObj::ExtrudeUV(Polys* extra, const Vec3<double>& v, int base, double threshold, st_UV_OPTIONS* uv) {
    if (!gobjextrude::IsExtrudeVector(v, threshold) || !GeomM())
        return false;
    Polys& m = m_geom->polys;
    for (const Polys* from : {static_cast<const Polys*>(&m), static_cast<const Polys*>(extra)})
        for (int i = 0; from && i < from->pols.Count(); ++i)
            if (const Pol* f = from->pols[i]; f && f->Count() >= 3 && !SweepsVolume(*f, v, threshold))
                return false;
    if (extra)
        m.AddPolysNurbsUV(*extra, true, true, false);
    const V3 u = v / v.Length();
    PrepareBottoms(m, -u);
    const int n = m.pnts.Count(), P = m.pols.Count(), S = m.surfs.Count();
    if (!gobjextrude::FitsDoubled(n) || !gobjextrude::FitsDoubled(P) || !gobjextrude::FitsDoubled(S))
        return false;
    AddMovedPoints(m, v);
    AddTops(m, P, S, n);
    gobjextrude::AddFaceWalls(m, P);
    gobjextrude::AddSurfWalls(m, S);
    // The grids only name corners: taken before a dropped base goes, so
    // open-based walls get their UVs too.
    const bool mapUv = uv && uv->Active && m.uvMaps.Count() > 0;
    Container<DynamicGrid<int>> grids;
    if (mapUv)
        CollectWallGrids(grids, m, P, n);
    if (base != 0) {
        DynamicArray<int> faces, surfaces;
        for (int i = 0; i < P; ++i)
            faces.Add(i, P);
        for (int j = 0; j < S; ++j)
            surfaces.Add(j, S);
        m.SetPolNull(faces);
        m.surfs.SetNull(surfaces);
    }
    // The bottoms were merged, freed of cracks and started at a corner with
    // a normal before the walls, and the tops are their copies: no clean-up
    // is left for after.
    for (int i = P; i < 2 * P; ++i)
        m.AlignPolygonUV(i, u);
    for (int j = S; j < 2 * S; ++j)
        m.surfs[j]->AlignSurf(u);
    if (mapUv)
        MapWallUVs(m, grids, *uv);
    if (base != 0)
        m.ShrinkSurfNull();
    m.ResetTopo();
    return true;
}
