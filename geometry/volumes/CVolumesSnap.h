#pragma once
// The first phase of the volume set booleans: the new object's points that
// lie about a tolerance from an object's corner, edge or face moved onto it.
// Faces, edges and corners of the two sides that close are then one place
// for every later test, whatever each test's own rounding, and those further
// apart lie well beyond the cut tolerance. Bodies in CVolumesSnap.cpp.

class CVolumes;
class Polys;

// Every point of w within reach of an object of vols goes onto the nearest
// corner there, else onto the nearest edge, else onto the nearest face (its
// plane, where the point lies over the face); the faces of w that moved get
// their boxes again and lose their projections. The count of points moved.
int CvbSnapOnto(Polys& w, CVolumes& vols, double reach);
