#pragma once
// The last phase of the volume set booleans: the result's points welded
// across objects, face edges split where corners of other faces lie on
// them, and shells that only touch parted again. Bodies in CVolumesWeld.cpp
// and CVolumesShells.cpp.

#include <vector>

#include "geometry/polys/Polys.h"

// Points of r's faces within tol of each other (each coordinate) take the
// earliest one's index, across objects too; corners that then repeat go,
// and faces left with fewer than three corners. welded (when given) gets
// each point that took another's place.
void CvbWeld(Polys& r, double tol, DynamicArray<int>* welded = nullptr);

// The weld's first and last steps, which its reference in the tests takes
// as they are: map[i] = i for each point a face of r uses, -1 for the
// others; then every corner moved onto map's point, the faces' UV corners
// merged within tol, faces left with fewer than three corners dropped and
// r's topology reset.
void CvbWeldUsed(const Polys& r, DynamicArray<int>& map);
void CvbWeldApply(Polys& r, const DynamicArray<int>& map, double tol);

// A face edge of r without a partner running back along it (in r or in
// the host faces that stay, kept) takes in the corners of r and of kept
// lying on it between its ends (within tol): faces of different objects
// meeting along one line share its points. A corner put in takes the UVs
// of the edge's first corner. r is as CvbWeld left it with the same tol:
// its faces' points at one place are one point. crowded (when given) gets
// the points some edge of r leaves twice, as r was before the split.
void CvbSplitEdges(Polys& r, const std::vector<const Pol*>& kept, double tol,
                   DynamicArray<int>* crowded = nullptr);

// Shells of r that only touch at one of the listed points (welded there,
// or where an edge runs twice one way) get a point of their own there.
// Faces are joined across an edge they run one each way, and around an edge
// of four faces or more each face with the next one round it that closes a
// wedge of solid with it (all of them where two lie at one angle); faces at
// a listed point that fall into several groups so are parted: the first
// shell met keeps the point, each other takes a new one at its place.
void CvbPartShells(Polys& r, const DynamicArray<int>& at);
