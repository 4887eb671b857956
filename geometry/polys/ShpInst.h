#pragma once
// A placed shape instance: which library shape (kind, folder, part) stands
// where (placement frame with unit axes and a size along each), with its
// extra points, corner values of window and door placements and its
// collision body: what the element set reads from and writes into "SHP3"
// polygons, how a polygon set moves it, its snap points, pivots and the
// collision test of two instances (ShpInstColl.cpp).

#include <cstdint>

#include "foundation/Box.h"
#include "foundation/CSys.h"
#include "foundation/DynamicArray.h"
#include "foundation/DynamicString.h"
#include "foundation/RunLists.h"
#include "foundation/ObjectArray.h"
#include "foundation/Vec.h"

class ShpInst {
public:
    using V3 = Vec3<double>;

    int32_t id = -1;                      // "SHP3" element read from, -1 none
    CSys<double> cs;                      // placement: unit axes and origin
    V3 size;                              // lengths along I, J, K
    VectorArray<V3, double> points;       // extra points, world coordinates
    double cornAngles[4] = {0, 0, 0, 0};  // window and door kinds (3, 4) only
    int32_t kind = -1;                    // library kind
    DynamicString<char> folder;           // "SDIR"
    DynamicString<char> part;             // "PART"
    Box3<double> box;                     // world box of the placement
    int32_t coll = 0;                     // collision body (kColl...)
    double collScale = 1.0;               // size factor of the body

    // Collision bodies (ec_CollType).
    enum : int32_t { kCollNone = 0, kCollBubble = 1, kCollBox = 2, kCollCylinder = 3 };

    ShpInst() = default;
    explicit ShpInst(const CSys<double>& frame) : cs(frame) {}
    // From a placement; corner values only for kinds 3 and 4.
    ShpInst(const CSys<double>& frame, const V3& sz, const VectorArray<V3, double>* extra,
            const double* angles, int libKind, const char* dir, const char* partName);
    // From the corners of an "SHP3" polygon: origin, origin + I, + J, + K
    // (scaled by the size), then the extra points, all indices into pts.
    // Fewer than four corners (or one outside pts) give kind -1 and id -1.
    ShpInst(const VectorArray<V3, double>& pts, RunSpan<const int> corners, int elem, const double* angles,
            int libKind, const char* dir, const char* partName);
    ShpInst(const ShpInst&) = default;
    ShpInst& operator=(const ShpInst&) = delete;
    virtual ~ShpInst() = default;
    virtual ShpInst* Clone() const { return new ShpInst(*this); }

    // The box of the placement's eight corners.
    void AllocBox();
    // The centre of the shape box, O + (I sx + J sy + K sz) / 2: the centre
    // of the collision sphere.
    void CalcBubCent(V3& out) const { out = cs.O + (cs.I * size.x + cs.J * size.y + cs.K * size.z) * 0.5; }
    // The centre of the bottom face, O + (I sx + J sy) / 2: the foot of the
    // collision cylinder.
    void CalcCylCentDown(V3& out) const { out = cs.O + (cs.I * size.x + cs.J * size.y) * 0.5; }
    // Appends the extra points, or the origin when there are none.
    void CalcPivots(VectorArray<V3, double>& out) const;
    // Appends the snap points of kinds 3 to 9 (fences their two ends, columns
    // their middle, elements their pivots, windows, doors, shingles and
    // furniture the four corners of their front); other kinds none.
    void CalcSnapPnt(VectorArray<V3, double>& out) const;
    // The placement, extra points and box, given in frame's local
    // coordinates, taken to world.
    void TransfCStoWorld(const CSys<double>& frame);
    // Whether the two instances show one library shape: equal kind, folder
    // and part texts (whole and case-sensitive).
    bool IsEqual(const ShpInst& other) const;
    // Whether the collision bodies of the two overlap (touching counts):
    // never when either has none. A sphere about the shape box's centre
    // (radius half the box diagonal), the shape box about its centre, or an
    // upright cylinder on the bottom face's centre (radius half the base
    // diagonal, the box's height), each scaled by its collScale.
    bool CalcCollision(const ShpInst& other) const;

private:
    void SetAngles(const double* angles);
};
