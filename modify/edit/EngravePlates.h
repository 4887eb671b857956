#pragma once
// The engraver's plates: the four-corner faces of a polygon set grouped into
// rectangular grids of quads joined edge to edge (plates), each node of a
// grid with a mitred offset normal, and the sweep of a profile across a
// plate that replaces its surface by the profile pushed along the normals.
// Plain records and free functions; the records own their arrays.
//
// Bodies: EngravePlates.cpp (the orientation walk and the grids),
// EngraveSweep.cpp (normals, spans and the sweep).

#include <cstdint>

#include "foundation/DynamicArray.h"
#include "foundation/Vec.h"

class Polys;

// One source face while plates are formed: its neighbours across the left
// edge A-C, the right edge B-D, the top edge C-D and the bottom edge A-B
// (-1 for none) and its oriented corners (A bottom-left, B bottom-right, C
// top-left, D top-right).
struct st_PLATEPOLY {
    int32_t left = -1, right = -1, up = -1, down = -1;
    int32_t A = -1, B = -1, C = -1, D = -1;
    int32_t oriented = 0;
    int32_t visited = 0;
};

// One rectangular grid of quads. Grids are stored column by column: the
// face of quad (i, k) is polys[i * rows + k], node (i, k) is at
// i * pntRows + k.
struct st_PLATE {
    int32_t closed = 0;       // either direction closes on itself
    int32_t closedRight = 0;  // the columns form a ring
    int32_t closedUp = 0;     // the rows form a ring
    DynamicArray<int> polys;
    DynamicArray<int> pnts;
    DynamicArray<Vec3<double>> normals;
    DynamicArray<Vec3<double>> positions;
    int32_t pntColumns = 0;  // columns + 1, or columns when closed right
    int32_t pntRows = 0;     // rows + 1, or rows when closed up
    int32_t columns = 0;
    int32_t rows = 0;

    int Pol(int i, int k) const { return polys[i * rows + k]; }
    int NodeAt(int i, int k) const { return i * pntRows + k; }
    int Pnt(int i, int k) const { return pnts[NodeAt(i, k)]; }
    const Vec3<double>& Pos(int i, int k) const { return positions[NodeAt(i, k)]; }
    const Vec3<double>& Norm(int i, int k) const { return normals[NodeAt(i, k)]; }
};

// True when every face of the set has exactly four corners (empty slots
// aside); an empty set gives true.
bool isFourPointPolygonONLY(const Polys& polys);

// The plates of the set's four-corner faces (faces of another corner count
// and empty slots join none): every face joins exactly one plate, a face
// that joins no grid being a plate of 1 x 1. The walks are iterative, so a
// large grid cannot overflow the stack; every walk is bounded by the face
// count. Builds the set's point-to-face table when it is missing.
st_PLATE* allocPLATES(int32_t& outCount, Polys& polys);
void freePLATES(st_PLATE*& plates, int32_t& count);

// The position of point index pnt in face pol's corner list; -1 when absent.
int polpntTopolpntI(const Polys& polys, int pol, int pnt);

// The offset direction of a node: the unit normals (at the first corner,
// through the last, first and second points) of the faces around the point
// that belong to the plate (inPlate per face slot) averaged, normalised and
// scaled by 1 / cos of the smallest angle between the average and those
// normals. False, out zero, when no face of the plate around the point has
// a normal.
bool pntNormOnPoly(const Polys& polys, int pnt, const DynamicArray<uint8_t>& inPlate, Vec3<double>& out);

// The height a profile of the given height-to-width ratio gets when its
// width is the plate's shorter end span divided by count (side 1: the first
// and last node columns across the rows; side 0: the first and last node
// rows across the columns); count below 1 counts as 1.
double countFixedShapeHeightOnPlate(const st_PLATE& plate, int side, double ratio, int count);

// The most points one sweep may add: a plate and profile past it sweep
// nothing.
inline constexpr int kMaxSweepPoints = 4000000;

// The profile (points in order, x across the span from 0 to 1, y the height)
// swept over the plate: out takes a copy of source's points, one slice per
// node column (side 1) or node row (side 0), each profile point but the
// first and last (which take the strip's end nodes) pushed by y * depth
// along the interpolated normal; quads between consecutive slices, and with
// closedEnds a cap on each end slice of a sweep that does not close. False,
// out unchanged, for a depth that is not finite, fewer than two profile
// points, a profile point that is not finite, an empty plate or more than
// kMaxSweepPoints new points.
bool extrudePat1DwithPLATE(Polys& out, const Polys& source, const st_PLATE& plate,
                           const DynamicArray<Vec2<double>>& profile, double depth, int side,
                           bool closedEnds);
