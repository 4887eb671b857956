#pragma once
// The first phase of the volume set booleans: the new object's points that
// lie about a tolerance from an object's corner, edge or face moved onto it.
// Faces, edges and corners of the two sides that close are then one place
// for every later test, whatever each test's own rounding, and those further
// apart lie well beyond the cut tolerance. Bodies in CVolumesSnap.cpp.

#include <vector>

#include "foundation/Vec.h"

class CVolumes;
class Polys;
class Pol;

// The faces of one object near each face of the new object, as its tree gave
// them: face j's are faces[first[j]] .. faces[first[j + 1]].
struct CvbNearFaces {
    int object = -1;
    std::vector<int> first;
    std::vector<int> faces;
};

// A face of w whose corners all lie within reach of the plane of an object
// face near it goes into that plane; then every point of w within
// reach of an object goes onto the nearest corner there, else onto the
// nearest edge, else (where no plane took it) onto the nearest face it lies
// over. The faces of w that moved get their boxes again and lose their
// projections. The count of points moved.
// near (when given) gets, per object near w, the faces its tree gave each
// face of w for a tolerance of twice the reach: what a cut of the moved w
// within reach / 2 of them looks at. With screen, few points against
// objects of few faces are first read pair by pair: where no face can offer
// any point anything, nothing moves and near is left empty (the same moves
// as without).
int CvbSnapOnto(Polys& w, CVolumes& vols, double reach, std::vector<CvbNearFaces>* near = nullptr,
                bool screen = true);

// The nearest place offered so far: corners before edges before faces.
struct CvbSnapBest {
    int rank = 3;  // 0 corner, 1 edge, 2 face, 3 none
    double dist = 0;
    Vec3<double> at;
    void Offer(int r, double d, const Vec3<double>& p);
};

// The places of face f within reach of p offered to best: its corners, the
// feet on its edges when no corner is, its plane (when withFace) where p
// lies over the face.
void CvbSnapOffer(CvbSnapBest& best, Pol& f, const Vec3<double>& p, double reach, bool withFace);
