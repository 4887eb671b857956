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

// A face edge of r without a partner running back along it (in r or in
// the host faces that stay, kept) takes in the corners of r and of kept
// lying on it between its ends (within tol): faces of different objects
// meeting along one line share its points. A corner put in takes the UVs
// of the edge's first corner. r is as CvbWeld left it with the same tol:
// its faces' points at one place are one point.
void CvbSplitEdges(Polys& r, const std::vector<const Pol*>& kept, double tol);

// Shells of r that only touch at a point, along an edge four faces or more
// run or at one of the welded points, get a point of their own there. Round
// such a point the faces are grouped by the edges at it (along an edge of
// four faces or more each face pairs with the next one round it that closes
// a wedge of solid with it); every group whose faces close round the point
// but one takes a new point at its place. A group open there (its faces go
// on in host faces) keeps the point.
void CvbPartShells(Polys& r, const DynamicArray<int>& welded);
