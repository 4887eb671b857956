// The sphere (or ellipsoid) of the primitive generators: a latitude and
// longitude mesh closed by triangles at the poles, or eight rational
// patches, one per octant.

#include <cmath>
#include <numbers>

#include "geometry/polys/Polys.h"
#include "objects/gobj/GObjGeom.h"
#include "objects/primitives/PrimKinds.h"
#include "objects/primitives/PrimObj.h"
#include "objects/primitives/PrimPatch.h"
#include "objects/primitives/PrimUvSteps.h"
#include "options/OptLeg.h"

namespace {

using V3 = Vec3<double>;

// Radii below the single-precision 1e-5 are degenerate.
constexpr double kSphereMinAxis = double(1e-5f);

}  // namespace

// With 1 side this is 2 + 4 = 6 points, an octahedron.
bool _PrimObj::IsSphereSidesFit(int sides) {
    // 2 + 4s(2s - 1) points: 4s by division first, so nothing overflows.
    constexpr int kRing = kSpherePntBudget - 2;
    // The tests run in this order for a reason: the first keeps the divisor above zero, and the
    // second keeps 4 * sides within int. Because integer division rounds down, the last test is
    // exactly 4s(2s - 1) <= kRing.
    return sides >= 1 && sides <= kRing / 4 && kRing / (4 * sides) >= 2 * sides - 1;
}

// Works out the three semi-axes and writes out only on success. R must be positive, while R2 and C
// may be negative and count by their size. Elliptic mode without an R2 is treated as circular.
bool _PrimObj::CalcSphereAxes(Vec3<double>& out, int mode, double R, const double* R2, double C) {
    if (!std::isfinite(R) || !std::isfinite(C) || !(R >= kSphereMinAxis))
        return false;
    const bool elliptic = mode == e_TCirMode_Elliptic && R2 != nullptr;
    if (elliptic && !std::isfinite(*R2))
        return false;
    const double b = elliptic ? std::fabs(*R2) : R;
    // A C of 0 means the third axis follows the others: elliptic R = 5, R2 = 3 gives (5, 3, 3),
    // and a circular R = 5 gives (5, 5, 5).
    const double c = C != 0 ? std::fabs(C) : elliptic ? std::fabs(*R2) : std::fabs(R);
    // A flat semi-axis would fold the faces onto each other.
    if (!(b >= kSphereMinAxis) || !(c >= kSphereMinAxis))
        return false;
    out = V3(R, b, c);
    return true;
}

bool _PrimObj::SpherePolysInto(Polys& p, const Vec3<double>& axes, int sides, bool reverse,
                               const char* uvName, st_UV_OPTIONS& uv) {
    if (!IsSphereSidesFit(sides))
        return false;
    // There are n columns around and m bands from pole to pole: 2 sides give 8 columns, 4 bands, 2
    // + 8 * 3 = 26 points and 32 faces.
    const int n = 4 * sides, m = 2 * sides;
    // The mesh is appended, so every index below is shifted by the points already present.
    const int b = p.pnts.Count();
    const int count = 2 + n * (m - 1);
    p.pnts.ReAllocMem(b + count);
    p.pnts.AddPoint(V3(0, 0, -axes.z), count);
    p.pnts.AddPoint(V3(0, 0, axes.z), count);
    const double pi = std::numbers::pi;
    for (int i = 0; i < n; ++i) {
        const double phi = 2 * pi * i / n;
        // Rows 0 and m are left out, since each column would otherwise add its own copy of the
        // poles. A column therefore holds m - 1 points, from south to north, which the index
        // formula below depends on.
        for (int j = 1; j < m; ++j) {
            const double theta = pi * j / m - pi / 2;
            p.pnts.AddPoint(V3(axes.x * std::cos(theta) * std::cos(phi),
                               axes.y * std::cos(theta) * std::sin(phi), axes.z * std::sin(theta)),
                            count);
        }
    }
    // Column n is column 0 again; rows 0 and m are the poles.
    const auto G = [&](int i, int j) {
        // With 2 sides and b = 0, G(1, 2) is 2 + 3 + 1 = 6, and G(8, 2) wraps to G(0, 2) = 3.
        return j == 0 ? b : j == m ? b + 1 : b + 2 + (i % n) * (m - 1) + (j - 1);
    };
    const int firstFace = p.pols.Count();
    const int faces = n * m;
    p.pols.ReAllocMem(firstFace + faces);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < m; ++j) {
            // The triangles are the quad below with the two corners that meet at the pole merged
            // into one, so all three cases keep the same winding. As m is at least 2, the first
            // and last bands are never the same one.
            if (j == 0) {
                const int t[3] = {G(i, 0), G(i, 1), G(i + 1, 1)};
                p.AddPol(t, 3, faces);
            } else if (j == m - 1) {
                const int t[3] = {G(i, j), G(i, j + 1), G(i + 1, j)};
                p.AddPol(t, 3, faces);
            } else {
                const int q[4] = {G(i, j), G(i, j + 1), G(i + 1, j + 1), G(i + 1, j)};
                p.AddPol(q, 4, faces);
            }
            p.pols[p.pols.Count() - 1]->fourth = 1;
        }
    p.polTopo.Reset();
    p.polTopo.AllocPntPolI();
    if (Polys::Map* map = PrimUvBegin(p, uvName, uv, 2)) {
        DynamicGrid<int> grid;
        // One column more than the mesh has: the last repeats the first column's point indices, so
        // the map can give the seam a separate end. The pole rows hold a single index throughout.
        grid.Alloc(n + 1, m + 1);
        for (int i = 0; i <= n; ++i)
            for (int j = 0; j <= m; ++j)
                grid[i][j] = G(i, j);
        PrimUvGrid(*map, p, grid, uv);
    }
    // Turned after the mapping so that FlipPolysUV can carry the texture faces along, and only for
    // faces added by this call.
    if (reverse) {
        DynamicArray<int> made;
        made.ReAlloc(0);
        for (int f = firstFace; f < p.pols.Count(); ++f)
            made.Add(f, faces);
        p.FlipPolysUV(made);
    }
    return true;
}

bool _PrimObj::SphereNurbsInto(Polys& p, const Vec3<double>& axes, bool reverse) {
    // The lattice {-1, 0, 1}^3, x outer and z inner, scaled to the axes
    // before the nets take their weighted copies.
    const int b = p.pnts.Count();
    // A lattice point has index 9(x + 1) + 3(y + 1) + (z + 1), so (0, 0, -1) is 9 + 3 + 0 = 12.
    // This loop order is what the octant table relies on; the centre, 13, is not used by any
    // patch.
    for (int x = -1; x <= 1; ++x)
        for (int y = -1; y <= 1; ++y)
            for (int z = -1; z <= 1; ++z)
                p.pnts.AddPoint(V3(axes.x * x, axes.y * y, axes.z * z), 64);
    // The cosine of 45 degrees, the middle weight that makes a quadratic with three control points
    // an exact quarter circle. The grid multiplies two such rows, hence h * h = 0.5 in the centre.
    constexpr double h = 0.7071067811865476;
    DynamicGrid<double> w;
    w.Alloc(3, 3);
    const double rows[3][3] = {{1, h, 1}, {h, 0.5, h}, {1, h, 1}};
    for (int u = 0; u < 3; ++u)
        for (int v = 0; v < 3; ++v)
            w[u][v] = rows[u][v];
    // Octants south then north, each in the order (-x, -y), (+x, -y),
    // (+x, +y), (-x, +y): lattice indices 12 and 14 are the poles.
    static constexpr int kOctants[8][3][3] = {
        {{12, 3, 4}, {12, 0, 1}, {12, 9, 10}},      {{12, 9, 10}, {12, 18, 19}, {12, 21, 22}},
        {{12, 21, 22}, {12, 24, 25}, {12, 15, 16}}, {{12, 15, 16}, {12, 6, 7}, {12, 3, 4}},
        {{4, 5, 14}, {1, 2, 14}, {10, 11, 14}},     {{10, 11, 14}, {19, 20, 14}, {22, 23, 14}},
        {{22, 23, 14}, {25, 26, 14}, {16, 17, 14}}, {{16, 17, 14}, {7, 8, 14}, {4, 5, 14}},
    };
    DynamicGrid<int> idx;
    idx.Alloc(3, 3);
    for (const auto& oct : kOctants) {
        // A pole fills a whole edge of its net, three times the same point, which closes the patch
        // to a tip there. Neighbours name the same lattice points along their common edge, so they
        // meet without a gap.
        for (int u = 0; u < 3; ++u)
            for (int v = 0; v < 3; ++v)
                idx[u][v] = b + oct[u][v];
        // A refused net comes back as -1, so the index is tested before it is used.
        const int s = AddPrimPatch(p, idx, &w, 8);
        if (s >= 0 && reverse)
            p.surfs[s]->FlipSurf();
    }
    return true;
}

bool _PrimObj::AllocSpherePolys(int mode, double R, const double* R2, double C, int sides, const char* uvName,
                                st_UV_OPTIONS& uv) {
    V3 axes;
    // The geometry is requested only once the axes are valid, so bad radii return before GeomM is
    // called.
    GObjGeom* g = CalcSphereAxes(axes, mode, R, R2, C) ? GeomM() : nullptr;
    return g && SpherePolysInto(g->polys, axes, sides, false, uvName, uv);
}

// The patches are exact, so sides has no effect.
bool _PrimObj::AllocSphereNurbs(int mode, double R, const double* R2, double C, int /*sides*/) {
    V3 axes;
    GObjGeom* g = CalcSphereAxes(axes, mode, R, R2, C) ? GeomM() : nullptr;
    return g && SphereNurbsInto(g->polys, axes, false);
}

bool _PrimObj::AllocSphere(int type, int mode, double R, const double* R2, double C, int sides,
                           int sketchColor, const char* uvName, st_UV_OPTIONS& uv) {
    V3 axes;
    // Checked here although both builders check again, so that bad radii leave m_is2d as it was.
    // Draw later passes that flag to WriteBoolean.
    if (!CalcSphereAxes(axes, mode, R, R2, C))
        return false;
    m_is2d = false;
    bool built = false;
    // Any other type builds nothing and returns false.
    if (type == e_PolysType_Nurbs)
        built = AllocSphereNurbs(mode, R, R2, C, sides);
    else if (type == e_PolysType_Polygons)
        built = AllocSpherePolys(mode, R, R2, C, sides, uvName, uv);
    if (built)
        Geom()->polys.SetSketchColor(sketchColor);
    return built;
}
