#pragma once
// The scene's polygon objects as a volume set, and rays that collect their
// hits on polygons. Each object is a cut set with its own bounding tree over
// its faces' boxes and a flag telling whether its faces close a volume. The
// set answers whether a point lies inside an object and where rays meet the
// objects; the booleans run on it.
//
// Bodies: CVolumes.cpp (building, adding, freeing, lookups),
// CVolumesInside.cpp (the inside test), CRay.cpp (ray and line hits),
// CVolumesBoolean.cpp (booleans), CVolumesWeld.cpp (their last phase).

#include <cstdint>

#include "foundation/ArrayHelpers.h"
#include "foundation/spatial/BBtree.h"
#include "foundation/CSys.h"
#include "foundation/Container.h"
#include "foundation/DynamicArray.h"
#include "foundation/Vec.h"
#include "geometry/intersect/RayObjCut.h"
#include "geometry/volumes/CutEdgLeg.h"

// The boolean mode of a new object against the volumes.
enum e_RTBOOL : int32_t {
    e_RTBOOL_Off = 0,  // added unchanged
    e_RTBOOL_Add = 1,  // union
    e_RTBOOL_Sub = 2,  // subtract the new object from the volumes
    e_RTBOOL_Int = 3,  // intersection
    e_RTBOOL_Cut = 4,  // the objects cut, the new object never added
};
static constexpr int32_t kRtBoolCount = 5;
static_assert(e_RTBOOL_Cut + 1 == kRtBoolCount);

// The mode a stored option value stands for: its true remainder by the mode
// count (-1 is a cut, -7 an intersection), so any stored value gives a mode.
inline e_RTBOOL RtBoolMode(int32_t stored) {
    return e_RTBOOL(WrapIndex(stored, kRtBoolCount));
}

class CVolumes {
public:
    using Pos3 = Vec3<double>;

    DynamicArray<bool> isVolume;   // per object: no open face edge; valid while its count is the object count
    Container<CutEdgLeg> objects;  // owned
    Container<BBtree3d> trees;     // owned; tree j over the faces of object j

    CVolumes() = default;
    // With either flag, the objects of the element set (AllocVolumesUV with
    // every flag false).
    CVolumes(Elements& elems, bool build, bool buildToo);
    CVolumes(const CVolumes&) = delete;
    CVolumes& operator=(const CVolumes&) = delete;
    virtual ~CVolumes() = default;

    int Count() const { return objects.Count(); }

    // One object per group of face elements joined through shared points;
    // elements that are not faces or have two corners or fewer stay out, and
    // with selOnly the unselected ones too. Nothing for an empty set.
    void AllocVolumesUV(Elements& elems, bool readUv, bool unused1, bool unused2, bool selOnly);
    // Collects the group of start into elemList (marking done) and its
    // points, first met first, into pntList; map gives each collected
    // element-set point its place in pntList.
    static void AddVolPolRecursion(DynamicArray<bool>& done, DynamicArray<int>& elemList,
                                   DynamicArray<int>& map, DynamicArray<int>& pntList, const Elements& elems,
                                   int start);

    // A copy of the set as one more object, with its tree.
    void AddObject(const Polys& set, bool newPnts, int step, const CSys<double>* cs = nullptr);
    // Takes the cut set over as one more object and builds its tree; null
    // adds nothing.
    void MoveObject(CutEdgLeg* obj, int step);
    // Every object, tree and flag deleted.
    void FreeVolumes();
    // Deletes each object that holds cut edges with its tree and flag, the
    // last object taking its place.
    void FreeVolumesWithCuts();
    // Empties this set and adds a copy of each of other's objects.
    void Copy(const CVolumes& other, bool newPnts);

    // Recomputes every flag when their count is not the object count.
    void CalculateVolumes_bool();
    // The object's flag (computed when stale); false for an index outside.
    bool IsObjVolume(int obj);
    // The first face, objects then faces in order, of that element; -1 and
    // -1 with false when none.
    bool LocateElemPol(int& obj, int& pol, int elem) const;

    // Whether p lies inside object obj by the parity of crossings of a
    // segment from p to beyond the object's box. An object that is not a
    // closed volume contains no point. A segment passing within tol of a
    // face edge or corner, or along a face, is aimed elsewhere, so that a
    // crossing is counted once and a graze not at all.
    bool CalcPointInside(int obj, const Pos3& p, double tol);

    // ---- booleans (CVolumesBoolean.cpp)

    // b (taken through cs when given) combined by mode with every object:
    // result (empty on entry) gets the faces to write, numbered in its own
    // point table, and removed (when given) the element indices of the
    // objects' faces they replace (-1 for faces not read from the host).
    // Mode 0, and a cut with no objects, pass b's faces and surfaces
    // through. Only the objects' cut tables and flags change.
    void BooleanRT_UV(Polys& result, DynamicArray<int>* removed, const Polys& b, const CSys<double>* cs,
                      e_RTBOOL mode, double tol);
};

// An edge hit of a ray: the face edge and the parameter along it.
struct TEdgI {
    int32_t edge = -1;
    double t = -1;
};

class CRay {
public:
    using Pos3 = Vec3<double>;

    Pos3 origin;
    Pos3 dir;  // any length, never normalised
    DynamicArray<RayObjCut> cuts;

    CRay(const Pos3& o, const Pos3& d) : origin(o), dir(d) {}

    // Appends the hits at or ahead of the origin (dist > -tol) on the faces
    // of set, as object obj; the total hit count.
    int CutRay(int obj, Polys& set, double tol);
    // CutRay with every object of vols in turn, as its index; the total.
    int CutRay(CVolumes& vols, double tol);
    // Appends the hits of the whole line on the faces of set (object -1),
    // behind the origin too, skipping faces parallel to the line; the total.
    int CutAxis(Polys& set, double tol);
    // The first hit on face pol of object obj that lies on an edge.
    bool FindPolEdge(TEdgI& out, int obj, int pol) const;
    // The scaled normal across the object edge that ray b hit on face pol
    // (Polys::CalcEdgeScaleNormal), with the face across that edge passed
    // when it shares a point with face other. False without an edge hit or
    // a face across it. Rays a and c are not read.
    static bool CalcEdgeNorm(Pos3& out, const CVolumes& vols, int obj, int pol, int other, const CRay& a,
                             const CRay& b, const CRay& c);

private:
    int CutFaces(int obj, Polys& set, double tol, bool line);
};
