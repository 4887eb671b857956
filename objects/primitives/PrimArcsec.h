#pragma once
// The arc-section bodies that the generator object and the arc-section
// object share: the sector of radius r from +x through the signed angle a,
// a pie (w = 0) or a ring to radius r + w, in the plane z = 0, rising to
// z = h.

class GObj;
class Polys;
struct st_UV_OPTIONS;

namespace PrimArcsec {

// Kind marks of the faces.
constexpr int kMarkCap = 1;
constexpr int kMarkWall = 8;
constexpr int kMarkStart = 16;
constexpr int kMarkEnd = 32;
// Flat heights and degenerate radii and angles: the single-precision 1e-5.
constexpr double kTiny = double(1e-5f);
// Sweeps up to the curve set's turn limit, and at most this many points.
constexpr double kMaxTurns = 32;
constexpr int kMaxPnts = 1 << 22;

// The input makes a sector: every value finite, r and |a| at least kTiny,
// |a| at most kMaxTurns turns, and a ring's second radius r + w above kTiny.
bool IsSector(double r, double a, double w, double h);
// Segments of the arc for sides per quarter: sides for every begun quarter
// turn; 0 when sides is below 1 or the points would pass kMaxPnts.
int SegCount(double a, int sides);

// The polygon solid (flat face when |h| <= kTiny) appended to m, every face
// pointing out of it (a flat face to +z), whatever the signs of a, w and h;
// the UV map when uv is active. A sweep past a full turn is held to one
// turn (the whole disc or ring). False, nothing added, when the input is
// refused above.
bool BuildPolys(Polys& m, double r, double a, double w, double h, int sides, const char* uvName,
                st_UV_OPTIONS& uv);

// The NURBS sector on o's curves and polygon model: flat trimmed faces
// facing +z, aligned again when align is set, then extruded to z = h unless
// extrude is false. A sweep past a full turn builds the whole disc or ring.
// False when nothing was made.
bool BuildNurbs(GObj& o, double r, double a, double w, double h, bool align, bool extrude);

}  // namespace PrimArcsec
