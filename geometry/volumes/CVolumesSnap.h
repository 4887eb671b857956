#pragma once
// The first phase of the volume set booleans: the new object's points that
// lie about a tolerance from an object's corner, edge or face moved onto it.
// Faces, edges and corners of the two sides that close are then one place
// for every later test, whatever each test's own rounding, and those further
// apart lie well beyond the cut tolerance. Bodies in CVolumesSnap.cpp.

class CVolumes;
class Polys;

// A face of w whose corners all lie within reach of the plane of an object
// face near it goes into that plane; then every point of w within
// reach of an object goes onto the nearest corner there, else onto the
// nearest edge, else (where no plane took it) onto the nearest face it lies
// over. The faces of w that moved get their boxes again and lose their
// projections. The count of points moved.
int CvbSnapOnto(Polys& w, CVolumes& vols, double reach);
