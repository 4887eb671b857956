/*
 * Opens a UV map on a polygon set and fills it by quad grids or single faces; PrimUvBegin runs
 * first, once the faces exist, and its map, when not null, goes to the other two.
 */
#include "objects/primitives/PrimUvSteps.h"

#include "geometry/surface/SurfUtil.h"
#include "options/OptLeg.h"

Polys::Map* PrimUvBegin(Polys& m, const char* name, st_UV_OPTIONS& uv, int stretch) {
    if (uv.Active == 0)
        return nullptr;
    const int j = m.uvMaps.AddEmptyMap(name ? name : "1", 0);
    Polys::Map* map = j >= 0 && j < m.uvMaps.Count() ? m.uvMaps[j] : nullptr;
    if (!map)
        return nullptr;
    // Set only once the map exists, so a failed add leaves uv as it was.
    uv.StretchMode = stretch;
    map->AddEmptyUVPolys(m);
    return map;
}

void PrimUvGrid(Polys::Map& map, const Polys& m, const DynamicGrid<int>& grid, const st_UV_OPTIONS& uv) {
    if (grid.nu < 1 || grid.nv < 1)
        return;
    DynamicGrid<Vec2<double>> lengths;
    CalculateDistancesFromPntGrid(lengths, m.pnts, grid);
    map.MapQuadGrid(grid, lengths, nullptr, m, uv);
}

void PrimUvPlanar(Polys::Map& map, const Polys& m, const Vec3<double>& o, const Vec3<double>& u,
                  const Vec3<double>& v, int face, const st_UV_OPTIONS& uv) {
    if (face < 0 || face >= m.pols.Count() || !m.pols[face])
        return;
    PlanarUVCS<double> cs;
    cs.o = o;
    cs.u = u;
    cs.v = v;
    cs.index = face;
    map.MapPlanar(cs, m, uv);
}
