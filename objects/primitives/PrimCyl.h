#pragma once
// The cylinder, cone and tube bodies that the generator object and the
// cylinder object share: the section is centred on the origin in the plane
// z = 0 and the solid reaches z = top, so each form passes its own top.

#include <cstdint>

class GObj;
class Polys;
struct st_UV_OPTIONS;

namespace PrimCyl {

// ec_CylPrim items and the elliptic ec_TCirMode item.
enum : int { kCylinder = 0, kCone = 1, kTube = 2 };
enum : int { kModeRadius = 0, kMode3Pnt = 2, kModeElliptic = 3 };
// Sides per quarter: at most four rings of 4 * kMaxSides points.
constexpr int kMaxSides = 1 << 16;
// Kind marks of the faces.
constexpr int kMarkCap = 1;
constexpr int kMarkWall = 8;
// Flat heights, degenerate radii and tiny offsets: the single-precision 1e-5.
constexpr double kTiny = double(1e-5f);

// The section's semi-axes when the input makes a section: r at least kTiny,
// a known kind and mode, the second radius present, at least kTiny, in the
// elliptic mode; every value finite.
bool SectionRadii(double& rx, double& ry, int kind, int mode, double r, const double* r2, double top,
                  double t);

// The polygon solid (or the flat cap when |top| <= kTiny) appended to m,
// every face pointing out of it, with the UV map when uv is active. False,
// nothing added, for a section refused above or sides outside 1 to
// kMaxSides.
bool BuildPolys(Polys& m, int kind, int mode, double r, const double* r2, double top, double t, int sides,
                const char* uvName, st_UV_OPTIONS& uv);

// The NURBS solid on o's curves and polygon model: the section's trimmed
// flat faces (and a tube's offset loop), aligned to +z and turned again
// with flipFlat when flat; else a cone of ruled surfaces from the base's
// outline to the apex at z = top (the base turned first with flipCone), or
// o's faces extruded to z = top. sides is not used. False when nothing was
// made.
bool BuildNurbs(GObj& o, int kind, int mode, double r, const double* r2, double top, double t, bool flat,
                bool flipFlat, bool flipCone);

}  // namespace PrimCyl
