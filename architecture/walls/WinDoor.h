#pragma once
// Library windows and doors fitted into a rectangle drawn on a wall. Up to
// three shapes (placements) share the rectangle, each with its own offset
// into the wall and its own quarter turns. The first placement's outline
// finds the wall behind it (front and back face, depth) and outer wall
// corners at the rectangle's left and right sides; the drill solid that the
// tool subtracts from the wall follows that outline and those corners; then
// every shape is placed with the depth, its offset, its turns and the corner
// angles. Made anew for each build.
//
// Frames: the placement frame is the rectangle's (origin a corner, I and J
// its full width and height, K out of the wall towards the user). An offset
// counts into the wall, so that a shape set deeper at an outer corner
// narrows with the corner's mitre. Shapes are placed in a frame whose K
// points into the wall: a shape's front (unit z -1) lies on its offset's
// plane and its back (unit z 0) one depth further in.
//
// Bodies: WinDoor.cpp (the object, the depth and the corners),
// WinDoorDrill.cpp (the drill solid), WinDoorPlace.cpp (the placements).

#include <cstdint>

#include "foundation/CSys.h"
#include "foundation/DynamicArray.h"
#include "foundation/SRef.h"
#include "foundation/Vec.h"
#include "objects/primitives/PrimObj.h"

class CVolumes;
class Polys;
class RectCorn;
class Shape3D;

class WinDoor : public _PrimObj {
public:
    using V3 = Vec3<double>;

    static constexpr int kPlacements = 3;
    // Drill modes: no opening, the measured wall depth, the user's depth.
    enum : int32_t { kDrillOff = 0, kDrillAuto = 1, kDrillUser = 2 };
    // Hit normals within this angle of K (of -K) are front (back) faces.
    static constexpr double kFaceAngle = 0.001;

    // Over elems, the walls the volumes of background (may be null), the
    // rectangle's corner cell (may be null), and the placements' shapes
    // (null for an empty placement), offsets and quarter turns, three of
    // each, borrowed: polygons, drill off, depths 0, no faces.
    WinDoor(Elements& elems, GObj* background, RectCorn* corn, Shape3D* const* shapes, const double* offsets,
            const int32_t* rotations);
    WinDoor(const WinDoor&) = delete;
    WinDoor& operator=(const WinDoor&) = delete;
    ~WinDoor() override;

    // The first placement with a shape measures the wall, makes the drill
    // solid (into drill: made over the object's set when missing, else
    // emptied) and every placement is placed, in the placement frame (its
    // K made unit, or zero). False, nothing done, when no placement has a
    // shape.
    bool CreateWinDoor(SObject<Polys>& drill, const CSys<double>& frame, double tol);

    // The outline of shape turned by turns, in unit and world coordinates,
    // one ray from each outline point and from the centre along -K into
    // the walls: the front and back faces most rays meet, and the depth
    // (the nearest back face in the modes but "user", there the user's
    // depth; 0 when none). Nothing without walls.
    void CalculateWallDepth(const CSys<double>& frame, Shape3D& shape, int turns, double tol);
    // The corner cell's shown corners cleared, then set where an outer
    // corner of the front face lies on the rectangle's left or right side;
    // the drill solid through the outline, along K (the corner's mitre at
    // a switched-on corner) to the depth, in two steps when the shape sits
    // inside the wall (its reveal in front of the shape takes the front
    // face's surface, behind it the back face's). No solid with the drill
    // off, no depth, no walls or fewer than three outline points.
    void CalculateWallDrillCorners(SObject<Polys>& drill, const CSys<double>& frame, const Shape3D& shape,
                                   double offset, double tol);
    // Every placement with a shape into the object's polygons (or as
    // shape instances).
    void CalculateWindDoors(const CSys<double>& frame, double tol);

    // The face of the front face's volume across an edge of the front face
    // lying on the line a-b (within tol) that makes the smallest angle
    // with it: that angle (0 and neighbour -1 when none).
    double FindCornerAngle(int& neighbour, const V3& a, const V3& b, double tol);
    // The mitre normal of the front face and the neighbour; false, out
    // untouched, without either.
    bool FindCornerEdgNorm(V3& out, int neighbour) const;
    // How far a shape set offset deep moves in from a side at a corner of
    // angle: tan(pi/2 - angle/2) offset, 0 without a neighbour or a front
    // face.
    double FindCornerOffset(int neighbour, double offset, double angle) const;

    // Shapes whose variant is "front" (or none) keep their own depth and
    // take their offset; "front-back" shapes fill the drilled depth.
    static bool KeepsOwnDepth(const Shape3D& s);
    // The placement's turns read in 0 to 3.
    int Turns(int placement) const;
    bool IsLeftCorn() const;
    bool IsRightCorn() const;
    // The walls: the background's volumes; null without them.
    CVolumes* Walls() const;

    int32_t polInst = 0;  // 0 the shapes as polygons, 1 as shape instances
    int32_t drillMode = kDrillOff;
    double userDepth = 0;

    // ---- results
    double wallDepth = 0;
    // The wall faces met: their host elements, and where they lie in the
    // walls (volume, face); -1 when none.
    int32_t frontPol = -1, backPol = -1;
    int32_t frontVol = -1, frontFace = -1, backVol = -1, backFace = -1;
    // The first placement's outline (closing point left out).
    VectorArray<V3, double> outlineWorld, outlineUnit;
    double leftAngle = 0, rightAngle = 0;
    int32_t leftNeighbour = -1, rightNeighbour = -1;  // faces of the front face's volume

private:
    GObj* m_background;
    SSlave<RectCorn> m_corn;
    Shape3D* const* m_shapes;
    const double* m_offsets;
    const int32_t* m_rotations;
};
