/*
 * Builds cylinders, cones and tubes as polygons on a round or elliptic section, and holds the
 * entry that picks between them and the NURBS body. The section check yields two semi-axes, rings
 * of points are laid in a fixed order, and walls, caps and UV grids find them by start index.
 * Faces are laid, then mapped, then turned, because the turn carries the UVs with it. The object's
 * entry checks beforehand, so a refusal leaves its flat flag unchanged.
 */
#include <algorithm>
#include <cmath>
#include <numbers>

#include "objects/gobj/GObjGeom.h"
#include "objects/primitives/PrimCyl.h"
#include "objects/primitives/PrimFace.h"
#include "objects/primitives/PrimObj.h"
#include "objects/primitives/PrimUvSteps.h"
#include "options/OptLeg.h"

namespace PrimCyl {

namespace {

using V3 = Vec3<double>;

// The ring list a0 .. a(n-1), then with a second ring the bridge a0, b0,
// b(n-1) .. b0: one face for the region between the two rings.
void CapList(DynamicArray<int>& out, int a, int b, int n, bool ring) {
    // With n = 4, a = 0 and b = 4 a ring gives 0 1 2 3 0 4 7 6 5 4. The second ring runs
    // backwards, and the bridge is walked from 0 to 4 and, by the closing edge, back again.
    out.Reset();
    for (int k = 0; k < n; ++k)
        out.Add(a + k, 64);
    if (!ring)
        return;
    out.Add(a, 64);
    out.Add(b, 64);
    for (int k = n - 1; k >= 0; --k)
        out.Add(b + k, 64);
}

}  // namespace

bool SectionRadii(double& rx, double& ry, int kind, int mode, double r, const double* r2, double top,
                  double t) {
    if (!std::isfinite(r) || !std::isfinite(top) || !std::isfinite(t) || r < kTiny)
        return false;
    if (kind < kCylinder || kind > kTube || mode < kModeRadius || mode > kModeElliptic)
        return false;
    // The outputs may already be written when the elliptic check refuses, so callers must go by
    // the result.
    rx = r;
    ry = r;
    if (mode == kModeElliptic) {
        // A second radius that is missing, tiny, negative or not finite makes
        // no section (a negative one would turn every face inside out).
        if (!r2 || !std::isfinite(*r2) || *r2 < kTiny)
            return false;
        ry = *r2;
    }
    return true;
}

bool BuildPolys(Polys& m, int kind, int mode, double r, const double* r2, double top, double t, int sides,
                const char* uvName, st_UV_OPTIONS& uv) {
    double rx = 0;
    double ry = 0;
    if (sides < 1 || sides > kMaxSides || !SectionRadii(rx, ry, kind, mode, r, r2, top, t))
        return false;
    const int n = 4 * sides;
    const bool cone = kind == kCone;
    // A tube whose second ring would meet the first or reach the centre is built as a plain
    // cylinder, not refused: for r = 5, t = -5 gives a cylinder and t = -2 a ring down to 3.
    const bool ring = kind == kTube && std::fabs(t) > kTiny && std::min(rx, ry) + t > kTiny;
    const bool solid = std::fabs(top) > kTiny;
    const double h = top;

    // B, then I (ring), then U or the apex A (solid), then V (ring).
    const int b0 = m.pnts.Count();
    // With sides = 2 a tube at base 0 has its rings at 0, 8, 16 and 24; without a second ring u0
    // is 8, for a cone the single apex. Points added in another order would put the faces on wrong
    // corners.
    const int i0 = b0 + n;
    const int u0 = ring ? i0 + n : i0;
    const int v0 = u0 + n;
    const double step = std::numbers::pi / (2.0 * sides);
    const int grow = ring ? 4 * n : 2 * n + 1;
    auto addRing = [&](double ax, double ay, double z) {
        for (int k = 0; k < n; ++k) {
            const double th = k * step;
            m.pnts.AddPoint(V3(ax * std::cos(th), ay * std::sin(th), z), grow);
        }
    };
    addRing(rx, ry, 0);
    if (ring)
        addRing(rx + t, ry + t, 0);
    if (solid) {
        if (cone) {
            m.pnts.AddPoint(V3(0, 0, h), grow);
        } else {
            addRing(rx, ry, h);
            if (ring)
                addRing(rx + t, ry + t, h);
        }
    }

    const int firstFace = m.pols.Count();
    DynamicArray<int> idx;
    int baseCap = -1;
    int topCap = -1;
    if (solid) {
        // A tube whose second ring lies outside has its first wall inside.
        const bool outerIn = ring && t > 0;
        for (int i = 0; i < n; ++i) {
            const int j = (i + 1) % n;
            idx.Reset();
            if (cone) {
                idx.Add(b0 + i, 64);
                idx.Add(u0, 64);
                idx.Add(b0 + j, 64);
            } else {
                idx.Add(b0 + i, 64);
                idx.Add(u0 + i, 64);
                idx.Add(u0 + j, 64);
                idx.Add(b0 + j, 64);
            }
            // For h > 0 the corners as listed face the axis, which the final turn makes outward
            // for a plain wall. A negative h and an enclosing second ring each ask for one more
            // turn, and together they cancel.
            PrimAddFace(m, idx, (h < 0) != outerIn, kMarkWall);
        }
        if (ring)
            for (int i = 0; i < n; ++i) {
                const int j = (i + 1) % n;
                idx.Reset();
                idx.Add(i0 + i, 64);
                idx.Add(v0 + i, 64);
                idx.Add(v0 + j, 64);
                idx.Add(i0 + j, 64);
                PrimAddFace(m, idx, (h > 0) != (t > 0), kMarkWall);
            }
        CapList(idx, b0, i0, n, ring);
        // CapList runs clockwise seen from +z when the second ring is the outer one and
        // counter-clockwise otherwise, so the sign of t enters. Base and top take opposite turns.
        baseCap = PrimAddFace(m, idx, (ring ? t < 0 : true) != (h > 0), kMarkCap);
        if (!cone) {
            CapList(idx, u0, v0, n, ring);
            topCap = PrimAddFace(m, idx, (ring ? t < 0 : true) != (h < 0), kMarkCap);
        }
    } else {
        CapList(idx, b0, i0, n, ring);
        baseCap = PrimAddFace(m, idx, ring ? t < 0 : true, kMarkCap);
    }

    m.polTopo.Reset();
    m.polTopo.AllocPntPolI();
    if (Polys::Map* map = PrimUvBegin(m, uvName, uv, 2)) {
        // The frame is the rectangle round the first ring, even for a tube that reaches beyond it.
        // topCap is still -1 for a cone or a flat section.
        const V3 o(-rx, -ry, 0);
        const V3 pu(rx, -ry, 0);
        const V3 pv(-rx, ry, 0);
        PrimUvPlanar(*map, m, o, pu, pv, baseCap, uv);
        PrimUvPlanar(*map, m, o, pu, pv, topCap, uv);
        if (solid) {
            DynamicGrid<int> grid;
            auto wallGrid = [&](int low, int high, bool apex) {
                grid.Alloc(n + 1, 2);
                for (int c = 0; c <= n; ++c) {
                    // For n = 8 the columns visit points 1 to 7, then 0 and 1 again, so the strip
                    // begins and ends at point 1. The extra column closes the last segment.
                    const int k = (c + 1) % n;
                    grid[c][0] = low + k;
                    grid[c][1] = apex ? high : high + k;
                }
                PrimUvGrid(*map, m, grid, uv);
            };
            wallGrid(b0, u0, cone);
            if (ring)
                wallGrid(i0, v0, false);
        }
    }
    // The faces above were laid the other way round; every one is turned
    // with its UVs.
    DynamicArray<int> made;
    for (int f = firstFace; f < m.pols.Count(); ++f)
        made.Add(f, 64);
    m.FlipPolysUV(made);
    return true;
}

}  // namespace PrimCyl

bool _PrimObj::AllocCylinderPolys(int kind, int mode, double r, const double* r2, double h, double t,
                                  int sides, const char* uvName, st_UV_OPTIONS& uv) {
    GObjGeom* g = GeomM();
    return g && PrimCyl::BuildPolys(g->polys, kind, mode, r, r2, h, t, sides, uvName, uv);
}

bool _PrimObj::AllocCylinder(int type, int kind, int mode, double r, const double* r2, double h, double t,
                             int sides, int colour, const char* uvName, st_UV_OPTIONS& uv) {
    double rx = 0;
    double ry = 0;
    if (!PrimCyl::SectionRadii(rx, ry, kind, mode, r, r2, h, t) || (type != 0 && type != 1))
        return false;
    // The NURBS body is not given sides, so only polygons are refused for them.
    if (type == 0 && (sides < 1 || sides > PrimCyl::kMaxSides))
        return false;
    m_is2d = std::fabs(h) < PrimCyl::kTiny;
    const bool built = type == 1 ? AllocCylinderNurbs(kind, mode, r, r2, h, t)
                                 : AllocCylinderPolys(kind, mode, r, r2, h, t, sides, uvName, uv);
    if (built)
        GeomM()->polys.SetSketchColor(colour);
    return built;
}
