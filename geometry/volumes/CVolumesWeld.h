#pragma once
// The last phase of the volume set booleans: the result's points welded
// across objects, and face edges split where corners of other faces lie on
// them. Bodies in CVolumesWeld.cpp.

#include <vector>

#include "geometry/polys/Polys.h"

// Points of r's faces within tol of each other (each coordinate) take the
// earliest one's index, across objects too; corners that then repeat go,
// and faces left with fewer than three corners.
void CvbWeld(Polys& r, double tol);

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
// its faces' points at one place are one point.
void CvbSplitEdges(Polys& r, const std::vector<const Pol*>& kept, double tol);
