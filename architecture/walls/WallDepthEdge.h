#pragma once
// The wall behind a window: nine rays cast from the drawn rectangle into the
// background volumes find the face the rectangle lies on, the nearest face
// looking back at it from inside the wall (the depth of the opening), and
// whether the rectangle's left or right side lies on an outer edge of the
// wall. BuildCorners then mitres window geometry at such an edge.
//
// The probe takes the tool's frame (K out of the wall towards the user);
// normals and BuildCorners work in the window's frame, the same with K
// reversed: X right, Y up, Z into the wall.

#include <cstdint>

#include "foundation/CSys.h"
#include "foundation/Vec.h"

class CVolumes;
class CRay;
class Polys;
class RectToolSize;
class WindowObjOpt;

class WallDepthEdge {
public:
    // Faces within this angle of the tool's K (or of -K) look at the user
    // (or back at the front face).
    static constexpr double kFaceAngle = 0.001;
    // How far inward from the side plane a point still counts as lying on it
    // when mitring.
    static constexpr double kSideTol = double(1e-5f);
    // Edges turned more than this from X keep their direction when a point
    // on them is mitred.
    static constexpr double kEdgeAngle = 0.017453292519943295;

    double depth = 0;  // of the opening; 0 when none
    int32_t frontVol = -1, backVol = -1;
    int32_t frontPol = -1, backPol = -1;
    bool leftEnd = false, rightEnd = false;
    Vec3<double> leftNorm, rightNorm;  // the wall edge's mean normal, window frame

    WallDepthEdge() = default;
    // Probes vols from the rectangle of size centred on the origin of the
    // tool frame cs; tol is the view tolerance (a front face lies closer).
    WallDepthEdge(CVolumes& vols, const CSys<double>& cs, const WindowObjOpt& opt, const RectToolSize& size,
                  double tol);

    bool IsFront() const { return frontVol >= 0; }

    // The points of set (window frame) near the side (0 left, 1 right) of
    // a rectangle width wide shifted along X onto the mitre through that
    // side's wall edge; nothing unless that side's end flag is set.
    void BuildCorners(Polys& set, double width, int side) const;

    // The cuts of ray through vols, nearest first; their count.
    static int CutSorted(CRay& ray, CVolumes& vols, double tol);

private:
    // Front face, back face and the wall depth from the nine rays.
    void Probe(CVolumes& vols, const CSys<double>& cs, double tol, CRay* rays[9]);
};
