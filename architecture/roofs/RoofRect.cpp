// The roof over a rectangle centred on its frame's origin: two slopes
// meeting at a ridge, two ends (gables or hips) and the base; insets that
// reach the middle meet in one apex.

#include <cmath>
#include <span>

#include "architecture/roofs/Roof.h"
#include "geometry/polys/Polys.h"
#include "objects/gobj/GObjGeom.h"
#include "objects/primitives/PrimUvSteps.h"
#include "options/building/RoofOpt.h"

namespace {

using V3 = Vec3<double>;

constexpr double kMinSize = 1e-10;

// A half length less an inset; 0 once the inset reaches it.
double Held(double half, double inset) {
    const double d = half - inset;
    return d > 0 ? d : 0;
}

}  // namespace

bool Roof::AllocRectRoofUV(RoofOpt& opt, int mode, int orient, double sizeX, double sizeY, int sketchColor,
                           const char* uvName, st_UV_OPTIONS& uv) {
    opt.FollowSideSlope();
    Polys& p = BeginRoof();
    const bool alongY = orient != 0 || mode == 2;
    const double L = alongY ? sizeY : sizeX, W = alongY ? sizeX : sizeY;
    const double a = std::fabs(L) / 2, b = std::fabs(W) / 2;
    Slopes s;
    if (!(a >= kMinSize / 2 && b >= kMinSize / 2) || !std::isfinite(a) || !std::isfinite(b) ||
        !CalcSlopes(s, opt, 2 * b))
        return false;
    const double h = s.rise, front = Held(a, s.frontInset), back = Held(a, s.backInset);
    const double y = opt.Type() == 2 ? (W > 0 ? b : -b) : 0;
    V3 P[10] = {V3(-a, -b, 0),  V3(a, -b, 0), V3(a, b, 0), V3(-a, b, 0),    V3(-front, y, h),
                V3(back, y, h), V3(-a, 0, h), V3(a, 0, h), V3(back, -b, h), V3(-front, b, h)};
    if (alongY)
        for (V3& q : P)
            q = V3(-q.y, q.x, q.z);

    // A flat roof is its base and the top over it: ends and slopes would
    // lie in the base, the gables as faces of no area.
    const bool flat = h == 0;
    const int count = flat ? 4 : 6;
    // Coincident points are one (ridge ends whose insets reach the middle
    // are the pyramid's apex): the table holds each place once.
    int at[6];
    for (int k = 0; k < count; ++k) {
        at[k] = -1;
        for (int j = 0; j < k && at[k] < 0; ++j)
            if (P[j].Dist(P[k]) <= kMinSize)
                at[k] = at[j];
        if (at[k] < 0)
            at[k] = p.pnts.AddPoint(P[k], count);
    }
    static constexpr int kFaces[5][4] = {
        {0, 4, 5, 1}, {1, 5, 2, -1}, {2, 5, 4, 3}, {3, 4, 0, -1}, {0, 1, 2, 3}};
    static constexpr int kFlat[2][4] = {{0, 3, 2, 1}, {0, 1, 2, 3}};
    for (const auto& f : flat ? std::span<const int[4]>(kFlat) : std::span<const int[4]>(kFaces)) {
        int corners[4], n = 0;
        for (int k = 0; k < 4 && f[k] >= 0; ++k)
            if (n == 0 || corners[n - 1] != at[f[k]])
                corners[n++] = at[f[k]];
        if (n > 1 && corners[n - 1] == corners[0])
            --n;
        p.AddPol(corners, n, 5);
    }
    p.polTopo.Reset();
    p.polTopo.AllocPntPolI();

    if (Polys::Map* map = PrimUvBegin(p, uvName, uv, 1)) {
        if (flat) {
            PrimUvPlanar(*map, p, P[0], P[1], P[3], 0, uv);
        } else {
            PrimUvPlanar(*map, p, P[0], P[1], P[6], 0, uv);
            PrimUvPlanar(*map, p, P[2], P[3], P[7], 2, uv);
        }
        if (!flat && (opt.Type() == 1 || (opt.Type() == 2 && opt.IsCustFrontBack()))) {
            PrimUvPlanar(*map, p, P[1], P[2], P[8], 1, uv);
            PrimUvPlanar(*map, p, P[3], P[0], P[9], 3, uv);
        }
    }
    p.Join(kMinSize);
    p.SetSketchColor(sketchColor);
    return true;
}
