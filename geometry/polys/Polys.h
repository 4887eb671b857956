#pragma once
// The polygon set: the mesh geometry that tools and objects build, edit and
// hand back to the host for one build. One point table, the faces, surface
// elements and placed shape instances over it, the UV maps with one UV list
// per face slot, and two incidence tables derived from them. Items address
// points by index, and a face's index is its slot in pols, which the UV
// maps and topology follow. A slot may be empty after SetPolNull until the
// set is compacted. The element set is borrowed; everything else is owned.
//
// Bodies: Polys.cpp (contents, copies, attributes), PolysTransf.cpp (frames
// and moves), PolysFlip.cpp (flips and compaction with the UV lists);
// the UV-carrying operations are one file each (see their section).

#include "foundation/CSys.h"
#include "foundation/Container.h"
#include "foundation/DynamicArray.h"
#include "foundation/ObjectArray.h"
#include "geometry/base/Points.h"
#include "geometry/mesh/Elements.h"
#include "geometry/mesh/pol/Pol.h"
#include "geometry/mesh/pol/PolTopo.h"
#include "geometry/polys/ShpInst.h"
#include "geometry/polys/UVMaps.h"
#include "geometry/surface/Surf.h"
#include "geometry/surface/SurfTopo.h"

class BMaterial;
template <class T>
class QuadPolygon;
template <class T>
class Vpt;
template <class T>
class Event;
template <class T>
class Wrap;
template <class T>
class NurbsCurve;
enum e_Col : int32_t;

// How ExtrudeNurbs closes its result with copies of the sources: only when
// every surface extruded, always, or never.
enum e_ThicknessMode : int32_t {
    e_ThicknessMode_IfClosed = 0,
    e_ThicknessMode_Always = 1,
    e_ThicknessMode_Never = 2,
};

// Counters of Polys::FixPolysUV, in this order.
struct st_FIXPOLYS {
    int32_t noCorner = 0;    // faces left with no corner
    int32_t oneCorner = 0;   // with one
    int32_t twoCorners = 0;  // with two
    int32_t merged = 0;      // coincident corners merged
    int32_t cracks = 0;      // cracks removed
    int32_t rotated = 0;     // start rotated to a corner with a normal
    int32_t degenerate = 0;  // degenerate at every start
};

class Polys {
public:
    using Map = UVMap<Polys, Pol, double>;
    using Maps = UVMaps<Map, Polys, Pol>;
    using Pos3 = Vec3<double>;

    Elements* elements;                        // read from and registering materials; not owned
    Container<Pol> pols;                       // owned faces
    Container<Surf> surfs;                     // owned surface elements on pnts
    Container<ShpInst> shpInsts;               // owned placed shape instances
    Maps uvMaps;                               // owned UV maps, one list slot per face slot
    Points<double> pnts;                       // the point table
    PolTopo<double, Pol> polTopo{pols, pnts};  // point-to-face incidence, derived
    SurfTopo surfTopo{surfs, pnts};            // point-to-surface incidence, derived

    explicit Polys(Elements& elems) : elements(&elems) {}
    // With any flag set, AddFromElem (no UVs, all elements) of those kinds.
    Polys(Elements& elems, bool faces, bool surfaces, bool instances);
    // Copy of source's points and faces (Copy), taken from frame to world
    // when one is given.
    Polys(const Polys& source, bool newPnts, const CSys<double>* frame);
    Polys(const Polys&) = delete;
    Polys& operator=(const Polys&) = delete;
    virtual ~Polys();

    // ---- contents

    // Points, faces, surfaces, instances, topology and UV maps dropped.
    void Reset();
    // Both incidence tables emptied.
    void ResetTopo();
    // source's points (as new points with newPnts, then without host
    // elements) and its non-null faces in order, and clones of its UV maps.
    // Surfaces, instances and topology are not copied; the tables are
    // emptied.
    void Copy(const Polys& source, bool newPnts);
    // Every face and surface forgets its host element.
    void ClearElemPol();
    // Faces, NURBS surfaces and shape instances of the element set (only the
    // selected ones on request), sharing points they share there.
    void AddFromElem(bool readUv, bool faces, bool surfaces, bool instances, bool onlySelected);

    // A face (no UV lists added); false, nothing added, for fewer than two
    // corners. reserve is a growth hint.
    bool AddPol(const Pol& pol, int reserve);
    // Copies of the listed records of table (one per entry) and a face over them.
    bool AddPol(const Points<double>& table, const DynamicArray<int>& idx, int reserve);
    bool AddPol(const DynamicArray<int>& idx, int reserve);
    bool AddPol(const int* idx, int count, int reserve);

    // Deletes the listed faces and their UV lists in every map, leaving the
    // slots empty: every other face keeps its index. Indices outside a
    // container are skipped there.
    void SetPolNull(const DynamicArray<int>& indices);
    // Drops empty face slots, and the same slots of every map; true when
    // any was dropped (the point-to-face table is emptied then).
    bool ShrinkPolNull();
    // ShrinkPolNull, then empty surface slots (emptying the surface table
    // when any goes); the surface count before.
    int ShrinkNull();
    // Empty surface slots dropped keeping order, the surface table emptied
    // when any went; true then.
    bool ShrinkSurfNull();

    void SetMaterial(int m);
    void SetSketchColor(int c);
    // Faces and surfaces over source's points moved onto this table (points
    // appended as needed).
    void RemapPnt(const Points<double>& source);
    // Materials registered with the element set; faces of the range with a
    // material take its host index.
    void RemapMat(const Interval& range, const Container<BMaterial>& materials);
    void AllocMissing2D();
    // The element index of each listed face, appended in list order.
    void ExportElemPolys(DynamicArray<int>& out, const DynamicArray<int>& list) const;
    void Log(const char* text) const;
    void Draw(Vpt<double>& vpt, e_Col col, const CSys<double>* frame) const;

    // ---- quad grids (PolysQuadGrids.cpp)

    // The regular grids of four-corner faces joined edge to edge with one
    // orientation: quads gets every such face, polGrids a grid of face
    // indices (columns by rows) per region piece, pntGrids the matching
    // grid of point indices, one larger each way. Builds the point-to-face
    // table when it is missing.
    void CalculateQuadGrids(DynamicArray<int>& quads, Container<DynamicGrid<int>>& polGrids,
                            Container<DynamicGrid<int>>& pntGrids);

    // ---- quad polygons (PolysQuadPol.cpp)

    // Face p as a four-sided patch outline: four corners on its outline
    // (mode 0 nearest to the corners of its box in frame, mode 1 its
    // sharpest corners; a triangle repeats one corner), rotated so that the
    // point pair (two point indices, optional) lies on side (side + 2) mod 4,
    // else so that corner 0 is nearest to the box's minimum. frame is
    // rebuilt along the first side. False for a missing face, an outline of
    // two points or fewer, another mode, or a pair not on the outline.
    bool CalcQPol(QuadPolygon<double>& q, CSys<double>& frame, int p, int mode, const int* pair = nullptr,
                  int side = 0);
    // The quad polygon of the face across side (0 to 3) of from: the one
    // face on the side's first edge other than from's and the placed ones
    // (cells with a face index); false when none or several.
    bool CalculateAdjacentQPol(QuadPolygon<double>& q, const QuadPolygon<double>& from,
                               const ObjectGrid<QuadPolygon<double>>& placed, int side, int mode);

    // ---- flips

    // Every face's projection dropped.
    void Reset2D();
    // Every face reversed with its UV lists; a built incidence table emptied.
    void FlipPolysUV();
    // The listed faces reversed with their lists, their incidence renewed.
    void FlipPolysUV(const DynamicArray<int>& list);
    void FlipPolygonUV(int face);
    // Every face with its UVs, then every surface.
    void Flip();

    // ---- UV-carrying operations: every map keeps one list per face slot
    // (PolysAppendUV.cpp, PolysAlignUV.cpp, PolysExtrude.cpp,
    // PolysReduce.cpp, PolysUnify.cpp)

    // other's points appended, then (on request) its faces with their UV
    // lists, its surfaces and its instances, indices raised past this
    // set's old points. Maps are aligned to other's first.
    void AddPolysNurbsUV(const Polys& other, bool faces, bool surfaces, bool instances);
    // Copies of other's faces (all, or the listed ones in list order) with
    // unchanged indices: other must index this set's points. UV lists by map
    // position (align the maps first).
    void AddPolysEqualPntsUV(const Polys& other);
    // With projections false the copies have none (made again on demand);
    // the copies are made in the thread's face blocks when a caller set them
    // (ObjBlockScope over Pol::ThreadReadBlocks).
    void AddPolysEqualPntsUV(const Polys& other, const DynamicArray<int>& list, bool projections = true);
    // The same, other's faces themselves moved over (their projections with
    // them) instead of copied: other keeps empty slots, its UV lists and no
    // point-to-face table.
    void MovePolysEqualPntsUV(Polys& other);
    // Copies of other's listed faces (all when list is null) over new copies
    // of only the points they use, with their attributes and UV lists (maps
    // aligned to other's first); no surfaces or instances.
    void AddPolysUsedPntsUV(const Polys& other, const DynamicArray<int>* list);
    // The listed faces copied into dest, which must hold no points: dest
    // gets all of this set's points, so indices keep their meaning, and
    // copies of the faces' UV entries.
    void ExportPolysUVslow(Polys& dest, const DynamicArray<int>& list) const;
    // Rotated until its first corner has a normal, flipped when its
    // winding's normal is more than 90 degrees from normal; UV lists and a
    // built incidence table follow. False, nothing changed, when no corner
    // has a normal.
    bool AlignPolygonUV(int face, const Pos3& normal);
    // Every face turned to face normal (AlignPolygonUV), then every surface
    // (AlignSurf); a flat primitive is so made to face its frame's K
    // (PolysAlign.cpp).
    void Align(const Pos3& normal);
    // The listed faces' orientation spread to the faces joined to them by
    // edges, breadth first; flipped faces get new projections, UV lists and
    // incidence entries. Builds the incidence table when missing.
    void AlignPolysUV(const DynamicArray<int>& list);
    // Per point j a new point n + j moved by distance along directions[j]
    // (n the old count; one direction per point), and per listed face (all
    // when list is null) a copy over the moved points sharing its UV
    // entries; the copies are appended to outNew.
    void OffsetPolysUV(DynamicArray<int>& outNew, const DynamicArray<int>* list, double distance,
                       const VectorArray<Pos3, double>& directions);
    // OffsetPolysUV (point normals when directions is null) and a side quad
    // on every open edge of the selection; options (when given and Active)
    // map the sides along the outline, uvAcross choosing u from source to
    // top. Then removeSource nulls the sources and flips the sides, else a
    // positive distance flips sources and sides, else the tops flip.
    void ExtrudePolysUV(DynamicArray<int>& outTop, DynamicArray<int>& outSides, double distance,
                        const DynamicArray<int>* list, const VectorArray<Pos3, double>* directions,
                        bool removeSource, st_UV_OPTIONS* options, bool uvAcross);
    // Coplanar neighbours (normals within angle radians, same host
    // selection) merged and, with removeInline, corners on straight runs
    // dropped; the changed faces move to the end of the set.
    void ReducePolysUV(bool removeInline, bool mergeCoplanar, double angle);
    // The worker: the new faces go to result (which must share the element
    // set), the faces they replace to removed; faces without a normal are
    // nulled at once when merging.
    void ReducePolysUV(Polys& result, DynamicArray<int>& removed, bool removeInline, bool mergeCoplanar,
                       double angle);
    // One face of result over the outline of the group's union, with the
    // group's first face's attributes, aligned to its normal (normals by
    // face slot). With uvValues, UVs by point from the group's own faces.
    // merged (optional) gets the faces the outline took in; false when no
    // face was made.
    bool UnifyPolys(Polys& result, const DynamicArray<int>& group, const DynamicArray<int>* groupIds,
                    Maps::Values* uvValues, const VectorArray<Pos3, double>& normals,
                    DynamicArray<int>* merged = nullptr) const;

    // ---- repair and splitting (PolysRepair.cpp, PolysSplit.cpp): removed
    // corners leave every map's list in the same order, a built incidence
    // table is emptied when corners change, the projection dropped

    // Corners within tol (each coordinate) of an earlier one: a next
    // neighbour goes, another takes its point index; a last corner naming
    // the first's point goes. The corners removed (0 for a null slot).
    int MergePolyPointsUV(int face, double tol);
    // FixPolygonCrack on the face; the fixes (0 for a null slot).
    int FixPolygonCracksUV(int face);
    // FixPolygonCrack_angle on the face; the corners removed.
    int FixPolygonCracksUV_angle(int face, double tol);
    // Rotated (with its lists) until its first corner has a normal; true
    // when it turned. outDegenerate is set when no start has one.
    bool FixDegeneratePolyUV(int face, bool& outDegenerate);
    // Merge (tol), cracks and start on every face: changed faces to
    // outFixed, faces left with fewer than three corners or degenerate at
    // every start to outBad; the lists are reset, stats counted afresh.
    void FixPolysUV(DynamicArray<int>& outFixed, DynamicArray<int>& outBad, st_FIXPOLYS& stats, double tol);
    // Faces of fewer than three corners removed with their lists, the set
    // compacted when any went; the count removed.
    int FixPOlygons();
    // The face replaced by triangles with its attributes and UVs, aligned
    // to its normal; the triangles made. A face ear clipping cannot cut
    // whole stays as it is.
    int TriplePolygonUV(int face);
    // The face replaced by convex pieces of at most maxSides corners
    // (_ConvertPolygon2's modes), new indices appended to outNew; the pieces
    // made. A face no piece replaces stays.
    int _ConvertPolygonUV(DynamicArray<int>& outNew, int face, int maxSides, int mode);

    // ---- transforms

    void TransfCStoWORLD(const CSys<double>& cs);
    void TransfWORLDtoCS(const CSys<double>& cs);
    void TransfPolysXY(const CSys<double>& cs);
    // Points and instance frames from cs to world.
    void TransfAuto(const CSys<double>& cs);
    // Points and instances from cs to world; faces reversed when cs is
    // right-handed, so they face the host's way.
    void TransfRightCStoPlatfCS(const CSys<double>& cs);
    // Points within tol of the frame's I-J plane put onto it.
    void FreezeToCS(const CSys<double>& cs, double tol);
    void MoveVex(const Pos3& v);
    void MoveLast(const Pos3& v, int polCount, int pntCount);
    void RotateAcwLast(const CSys<double>& cs, double angle, int polCount, int pntCount);
    // type is the ec_ScaleType value: 0 along the frame's I, 1 in its I-J
    // plane, 2 in all three directions (z by the factor's size); any other
    // leaves the points.
    void ScaleLast(const CSys<double>& cs, double factor, int type, int polCount, int pntCount);
    void MirrorMove(const CSys<double>& cs, const Pos3& a, const Pos3& b);

    // ---- analysis (PolysAnalysis.cpp, PolysNormals.cpp); the point-to-face
    // table built

    // Normal at a face pick (corner, edge or face); true for a pick on an
    // existing face, n untouched when the pick gives none.
    bool objectNormal(Pos3& n, const PolPick<double>& pick) const;
    // Offset direction at a point from the faces using it; zero when none.
    void pointNormal(Pos3& n, int pnt) const;
    // One pointNormal per point of the table, appended.
    void CalculatePointsNormals(VectorArray<Pos3, double>& out) const;
    // Normal for scaling across edge e of p: p's own on an open edge, the
    // mitre with a neighbour other than other, else the direction in
    // other's plane away from the edge on p's side. Returns true.
    bool CalcEdgeScaleNormal(Pos3& n, int p, int e, int other) const;
    // Per group: its faces meet faces outside it only along open edges.
    void CalculateGroupsOpenLoops(DynamicArray<bool>& flags,
                                  const Container<DynamicArray<int>>& groups) const;
    // The first record of every other face at j's corners; the count.
    int CalculateConnectedPol(DynamicArray<PPI>& out, int j) const;
    // Box of every point of the table and of the shape instances.
    void CalcBoxPrecise(Box3<double>& out) const;
    // Union of the faces' cached boxes, the surfaces' and the instances';
    // the empty (inverted) box when there is nothing.
    void CalcBox(Box3<double>& out) const;
    // Box in cs's coordinates of every face corner and of the two box
    // corners of every instance; the empty box when there is none.
    void CalcBoxCS(Box3<double>& out, const CSys<double>& cs) const;
    // The whole point table appended to target (expected empty), then the
    // faces with every corner, and the surfaces with every control point,
    // within tol of cs's I-J plane copied into it.
    void ExportSurfOnCS(Polys& target, const CSys<double>& cs, double tol) const;

    // Corner-triple normal of each listed face (zero without one); out
    // replaced.
    void CalculatePolysNormals(VectorArray<Pos3, double>& out, const DynamicArray<int>& list) const;
    // Mitre of two face normals; with third, restricted to the plane
    // perpendicular to it.
    void EdgeNormal(Pos3& n, const Pos3& a, const Pos3& b, const Pos3* third = nullptr) const;
    // Angle between faces p and q across their edges ep and eq, 0 .. 2 pi,
    // on the side their normals face away from: for outward faces the angle
    // inside the solid (a convex edge below pi, coplanar faces pi).
    double CalculateTwoPolygonsAngle(int p, int q, int ep, int eq);
    // Area of the face; bridged holes excluded. 0 for a slot without a face.
    double CalculatePolygonArea(int p) const;
    // Exactly one face has the edge (a bridge walked both ways by one face
    // counts once) and, with surfaces, no surface edge joins its points.
    bool IsPolEdgOpen(int pol, int edge, bool surfaces) const;
    // No face edge is open; true for an empty set.
    bool IsPolVolumeObj() const;
    // What IsPolVolumeObj answers with the point-to-face table built from
    // the faces as they stand, found from the faces' edges bucketed by
    // their lower point (the table is not read).
    bool IsPolVolumeByEdges() const;
    // Start and end corner of every open face edge (surfaces included).
    void ExportOpenEdges(VectorArray<Pos3, double>& starts, VectorArray<Pos3, double>& ends) const;
    // The area and the enclosed volume of the faces as triangles: faces of
    // more than three corners are first replaced by triangles (the set
    // changes), then every face of three corners adds |(P0 - P1) x (P2 -
    // P1)| / 2 and (x0 y1 - x1 y0 + x1 y2 - x2 y1 + x2 y0 - x0 y2) (z0 + z1 +
    // z2) / 6, positive for outward faces of a closed set (whether it is
    // closed is IsPolVolumeByEdges' to say; PolysAnalysis.cpp).
    void CalcAreaVolume(double& area, double& volume);
    // Faces reachable from start through shared points, breadth first; the
    // slots not reached go to rest when given.
    void CalculateConnected_slow(DynamicArray<int>& out, DynamicArray<int>* rest, int start) const;
    // The listed faces split into groups connected through shared points.
    void CalculateConnectedGroups(Container<DynamicArray<int>>& groups, const DynamicArray<int>& list) const;
    // Faces whose cached box meets b grown by tol, appended.
    void CalculateOverlapPolI(DynamicArray<int>& out, const Box3<double>& b, double tol) const;
    // Faces of three or more corners whose normal makes an angle a with dir,
    // lower < a < upper, appended.
    void ExportOrientedPoly(DynamicArray<int>& out, const Pos3& dir, double upper, double lower) const;
    // Edge (loop, edge) of surface s is a real edge that exactly one surface
    // edge runs over and, with polygons and a two-point segment, no face has
    // an edge between its ends. Needs the surface tables (PolysSurfOpen.cpp).
    bool IsSurfEdgOpen(int s, int loop, int edge, bool polygons) const;
    // The first record of every other surface at the first control point of
    // j's real edges; the count.
    int CalculateConnectedSurf(DynamicArray<SIEP>& out, int j) const;

    // ---- surface reduction, subdivision, explode; results go to target and
    // the source stays as it was. Missing incidence tables are built.

    // Groups of adjacent flat (within flatTol) surfaces of list, grown across
    // shared edges to selected neighbours within angleTol when grow is set,
    // become one flat surface each over a copy of the point table; with
    // reduceLines straight runs lose their inner points. out gets the
    // source surfaces replaced. flags is not read (PolysReduceNurbs.cpp).
    void ReduceNurbs(Polys& target, DynamicArray<int>& out, const DynamicArray<int>& list,
                     const DynamicArray<bool>& flags, bool grow, bool reduceLines, double angleTol,
                     double flatTol);
    // Every surface subdivided into target, selected ones into divisions
    // pieces, neighbours splitting a shared edge alike; out gets the surfaces
    // that subdivided (PolysSubDivide.cpp).
    void SubDivideNurbs(Polys& target, DynamicArray<int>& out, int divisions, double tol);
    // Copies of the faces and surfaces that share points with others, each
    // on points of its own; their indices listed; the count of both
    // (PolysExplode.cpp).
    int Explode(Polys& target, DynamicArray<int>& polIdx, DynamicArray<int>& surfIdx);
    // Not offered: false, nothing changes.
    bool Blend(Polys& target, const GeomPick<double>& a, const GeomPick<double>& b, const Pos3& da,
               const Pos3& db) const;

    // ---- picking (PolysPick.cpp); edge sharing read from the incidence
    // tables, which must be built

    // A face pick: the point at its parameter along the picked edge; a
    // surface pick: the surface's point there. False for any other pick.
    bool CalculatePickPos(Pos3& out, const GeomPick<double>& pick) const;
    // One pick per face edge (unless surfacesOnly) or surface edge running
    // over the picked edge, its parameter carried over (1 - t against the
    // pick's direction); the picked item is among them. Appended.
    void CalculateEdgIncidPicks(Container<GeomPick<double>>& out, const GeomPick<double>& pick,
                                bool surfacesOnly) const;
    // The point a pick at an edge end designates; -1 for none.
    int PickPnt(const GeomPick<double>& pick) const;
    // The pick moved to the other end of its edge.
    void FlipEndSegPntI(GeomPick<double>& pick) const;
    // A surface pick set to the edge end nearer its parameter.
    void AlignToEndSegPntI(GeomPick<double>& pick) const;
    // Surface b uses a control point of a real edge of surface a (edge
    // starts excepted).
    bool IsSurfPicksConnected(const GeomPick<double>& a, const GeomPick<double>& b) const;
    // The cut a-b runs inside face pol (its projection built when missing);
    // a cut at a point tries every corner of the face at that point.
    bool IsCutEdgInsidePolygon(int pol, const PNTEDGPARAMPARAM& a, const PNTEDGPARAMPARAM& b, double tol);
    // A new segment along the picked edge, owned by the caller, or null.
    BaseSeg<double>* ClonePickEdgSeg(const GeomPick<double>& pick) const;
    // Every face whose sphere comes near the cursor searched for snap
    // candidates (corners, edge points, faces as the mask asks).
    void CalcNearSnap(Event<double>& ev, const SSlave<Wrap<double>>& wrap, const CSys<double>* frame,
                      f_SnapMask mask) const;

    // ---- editing (PolysJoin.cpp, PolysHoles.cpp, PolysToFSurf.cpp,
    // PolysExtrude.cpp, PolysIncludePicks.cpp)

    // Welds points that coincide within tol (each coordinate strictly) in
    // faces and surfaces, the earlier index winning; repairs or removes
    // faces and surfaces the weld breaks, removes duplicates and compacts.
    // The number of faces and surfaces changed or removed; 0, the set as it
    // was, when nothing changed. The tables must be rebuilt after a change.
    int Join(double tol);
    // The faces (surfaces) that duplicate item j, appended.
    void CalculateRedundantPol(DynamicArray<int>& out, int j) const;
    void CalculateRedundantSurf(DynamicArray<int>& out, int j) const;
    // Each hole loop (point indices) joined by bridges into the listed face
    // containing it, holes containing others first; with drop, an outline
    // inside an odd number of holes is removed.
    void AddPolysHoles(const DynamicArray<int>& outlines, const Container<DynamicArray<int>>& holes,
                       bool drop, const CSys<double>& cs, double tol);
    // The same for flat surfaces and closed curves seen along axis; curves
    // taken become loops (their slots in curves nulled), the rest stay.
    void AddFSurfsHoles(const DynamicArray<int>& outlines, Container<NurbsCurve<double>>& curves, bool drop,
                        e_PAxis axis, double tol);
    // One flat surface per face of three or more corners, appended with its
    // topology; new indices to out when given. The faces stay.
    void PolysToFSurf(DynamicArray<int>* out);
    // Flat, clamped NURBS surfaces replaced by flat surfaces.
    void NSurfToFSurf(double tol);
    // T-junctions closed (PolysStitch.cpp): a face edge a -> b that no face
    // walks back, while other faces walk b -> v1 -> .. -> a along it (a
    // neighbour sampled more finely), takes v1 .. vk in. A run qualifies
    // with at most maxRun edges, none of the face's own, its points in order
    // along the edge and within rel times its length of it (runs that
    // interleave with corners of the face's own are left). The number of
    // face edges changed; the topology must be rebuilt after a change, and
    // an inserted corner has no UV.
    int StitchOpenEdges(double rel = 0.1, int maxRun = 64);
    // Flat surfaces bounded by lines replaced by faces; what ShrinkNull
    // returns.
    int FSurfToPolys();
    // Faces tessellating every surface appended (the surface edge list
    // built); the surfaces stay.
    void SurfToPolys(int resolution);
    // Side walls, offset copies and (by mode) base copies of the listed
    // surfaces (all when the list is empty) written into target.
    void ExtrudeNurbs(Polys& target, Remap<double>& remap, DynamicArray<int>& list, e_ThicknessMode mode,
                      double thickness) const;
    // Copies of the picked faces and surfaces with the picked edge points
    // inserted, written into target; the source indices listed.
    void IncludePicks(Polys& target, DynamicArray<int>& polIdx, DynamicArray<int>& surfIdx,
                      const Container<GeomPick<double>>& picks, double tol);

private:
    // Boxes of all faces (nulls skipped), or of the last count.
    void RefreshBoxes();
    void RefreshBoxesLast(int count);
    void RefreshSurfs();
};

extern template class UVMap<Polys, Pol, double>;
extern template class UVMaps<Polys::Map, Polys, Pol>;
