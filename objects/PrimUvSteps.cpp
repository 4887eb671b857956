/*
 * Creates one UV map on the polygon model and fills it in two passes, quad grids first and planar
 * frames second, with a single st_UV_OPTIONS record steering both.
 */
#include "objects/PrimUvSteps.h"

#include "geometry/polys/Polys.h"
#include "geometry/surface/SurfUtil.h"
#include "options/OptLeg.h"

int PrimMapUV(Polys& p, const char* name, st_UV_OPTIONS& uv, int stretch,
              const DynamicGrid<int>* const* grids, int gridCount, const PlanarUVCS<double>* frames,
              int frameCount) {
    if (uv.Active == 0)
        return -1;
    const int m = p.uvMaps.AddEmptyMap(name ? name : "1", 0);
    Polys::Map* map = m >= 0 && m < p.uvMaps.Count() ? p.uvMaps[m] : nullptr;
    if (!map)
        return -1;
    // Set only once the map exists, so both early returns leave the caller's record unchanged.
    uv.StretchMode = stretch;
    map->AddEmptyUVPolys(p);
    DynamicGrid<Vec2<double>> lengths;
    for (int g = 0; g < gridCount; ++g) {
        const DynamicGrid<int>* grid = grids[g];
        if (!grid || grid->CountU() == 0 || grid->CountV() == 0)
            continue;
        // One table serves as scratch for the grids, refilled before each mapping.
        CalculateDistancesFromPntGrid(lengths, p.pnts, *grid);
        map->MapQuadGrid(*grid, lengths, nullptr, p, uv);
    }
    for (int f = 0; f < frameCount; ++f)
        map->MapPlanar(frames[f], p, uv);
    return m;
}
