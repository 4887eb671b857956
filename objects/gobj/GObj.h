#pragma once
// The geometric object every parametric object, generator and the snap
// engine stand on: a cell of the object model whose one self link (the
// hierarchical cell's) serves every link to it and to its kinds. It works on
// one element set (not owned): reads its curves, polygon model, curve groups
// and volumes from it (GObjGeom, made on the first read), answers pick
// queries on them, and writes its polygon model back, plainly or as a
// boolean against a background object. Its one tag is "UV" (a UVOpt).
//
// Bodies: GObjGeom.cpp (the reads and the reset), GObjWrite.cpp (the
// writer), GObjFrame.cpp (frames and boxes), GObjLog.cpp, GObjTags.cpp, one
// file per group of pick helpers, and the geometric operations one file per
// operation (GObjConvert*.cpp, GObjCutPolys.cpp, ...).

#include <cstdint>
#include <limits>

#include "foundation/Box.h"
#include "foundation/CSys.h"
#include "foundation/Container.h"
#include "foundation/DynamicArray.h"
#include "foundation/ObjectArray.h"
#include "foundation/PAxis.h"
#include "foundation/SRef.h"
#include "objects/Obj.h"
#include "view/Event.h"
#include "view/GeomPick.h"
#include "view/SnapMask.h"

class BWrap;
class CGroups;
class Curs;
class CutEdgLeg;
class Elements;
class Polys;
struct GObjGeom;
struct st_UV_OPTIONS;
enum e_RTBOOL : int32_t;
template <class T>
class BaseSeg;
template <class T>
struct Pnt;

template <class T>
class GeomPick;
template <class T>
class PolPick;
template <class T, class V, class R, class B, class S>
class BBtree;

// What Alloc reads, by bit.
enum ObjAllocFlag : uint32_t {
    f_ObjAlloc_Curs = 0x01,    // the curves
    f_ObjAlloc_Groups = 0x02,  // with the curves, their groups
    f_ObjAlloc_Polys = 0x04,   // the polygon model
    f_ObjAlloc_Vols = 0x08,    // the volumes
    f_ObjAlloc_Uv = 0x10,      // the polygons and volumes with their UV maps
    f_ObjAlloc_Topo = 0x20,    // with the polygons, the point-to-face and point-to-surface tables
    f_ObjAlloc_Sel = 0x40,     // only the selected elements when the set has a selection
};

class GObj : public Obj {
    CELL_DECLARE_KEYS(Obj, "GObj")
    // Built by its owners with an element set, never by name.
    static Cell* Create() { return nullptr; }

    GObj() = default;
    // Reads its geometry from elems (not owned); the tags are made here.
    explicit GObj(Elements& elems) : m_geomSet(&elems) { AllocTags(); }
    // On src's element set, with a copy of src's polygon model (with asNew
    // its points are new points and its faces name no host element); no
    // curves, groups, volumes or tags.
    GObj(const GObj& src, bool asNew);
    GObj& operator=(const GObj&) = delete;
    ~GObj() override {
        // Links read null before the geometry goes.
        ThisSL()->ReleaseFromRef();
        ResetGeom();
    }

    const char* ChoiceName() const override { return CellName(); }

    // The frame the object sits in: the ground frame (CSys::Ground) without
    // a live owner wrap, the parent wrap's CalcWrapRCSysLeg when the owner
    // wrap has a parent, else the owner wrap's host frame (ObjWrap.cpp).
    CSys<double> ParentRCSys() const;

    // The object-model tags: "UV" (a UVOpt), appended when missing, so kinds
    // call it first and then append their own.
    void AllocTags() override;
    // The "UV" set's defaults.
    void DefaultTags() override;

    // ---- geometry read from the element set (GObjGeom.cpp). Each read
    // replaces what it reads; all are false without an element set.

    // Curves, then faces, surfaces and instances (with the UV maps when
    // readUv), the point-to-face and point-to-surface tables and the
    // surface edges; and for the snap engine the volumes and the points no
    // element of two or more corners uses.
    bool AllocObjectTopo(bool readUv);
    // By part: curves (with groups their groups), the polygon model (with
    // topo its tables rebuilt, surface edges too), the volumes; readUv reads
    // the UV maps of polygons and volumes. Every element is read.
    bool Alloc(bool curs, bool groups, bool polys, bool readUv, bool topo, bool volumes);
    // By the bits of an ObjAllocFlag word; f_ObjAlloc_Topo builds the two
    // point tables only.
    bool Alloc(uint32_t flags);
    // The curves first when curs, then the volumes.
    bool AllocVolumesUV(bool readUv, bool curs);
    // The geometry dropped, tags kept; an empty object reads as no geometry.
    void ResetGeom();
    Elements* GeomSet() const { return m_geomSet; }
    // Null before a read and after ResetGeom.
    GObjGeom* Geom() const { return m_geom; }
    // The geometry, made empty when there is none yet; null without an
    // element set.
    GObjGeom* GeomM();
    // Counts the reads and drops of the geometry: caches over it compare it.
    unsigned GeomStamp() const { return m_geomStamp; }
    // Picks of the geometry under the cursor by snap mask, appended to picks
    // (owned by it); the object kinds that pick answer, the rest find nothing.
    virtual bool PickGeom(Container<GeomPick<double>>& /*picks*/, f_SnapMask /*mask*/,
                          const Event<double>& /*ev*/) {
        return false;
    }
    virtual bool PickGeomAll(Container<GeomPick<double>>& /*picks*/, f_SnapMask /*mask*/,
                             const Event<double>& /*ev*/) {
        return false;
    }

    // Picks of the geometry in the event's box or lasso: the object kinds
    // that pick areas answer. Here every edge of the mask's kinds (curve
    // segments, polygon and surface edges) whose box meets the area (a
    // lasso by its box). False when none is added.
    virtual bool PickGeomArea(Container<GeomPick<double>>& picks, f_SnapMask mask, const Event<double>& ev);

    // ---- pick helpers (GObjPickEdg.cpp, GObjPickArea.cpp)

    // Every edge of the mask's kinds, appended as edge picks without a
    // parameter; false when none is added.
    bool PickGeomEvery(Container<GeomPick<double>>& picks, f_SnapMask mask) const;
    // The box of the edge a pick names (its segment's control points, or a
    // polygon edge's corners); false for an edge the object lacks.
    bool CalcPickEdgBox(Box3<double>& box, const GeomPick<double>& pick) const;

    // ---- geometry conversions (GObjConvert.cpp, GObjConvertGroups.cpp,
    // GObjCutPolys.cpp). They work on their arguments only, never on the
    // object's own geometry; empty inputs change nothing.

    // Every real surface edge (surfaces first) and every face edge, holes
    // included, as a one-segment curve on new points of out; then out is
    // joined at 1e-10, so an edge two faces share gives two curves.
    static void CONVERT_Polys_Curs(Curs& out, const Polys& polys);
    // Each group's inner loops, frozen at freezeTol, become faces of out
    // (flags: see CONVERT_PolyLines_Polys); outlines and lone open curves
    // (closed by their chord) become hole candidates in the plane of the
    // first group. With removeInner a face inside an odd number of other
    // groups' outlines goes; the rest take the candidates inside them as
    // holes, then face normal. The faces out held before take part.
    static void CONVERT_Groups_Polys(Polys& out, const CGroups& groups, double freezeTol, bool removeInner,
                                     const Vec3<double>& normal, double mergeTol, DynamicArray<int>* flags);
    // Each curve with segments as one face through its segments' start
    // points (an open curve's end too), on new points, with the curve's
    // sketch colour; corners within mergeTol merged and cracks removed, and
    // a face of two corners or fewer dropped. flags gets one value per
    // vertex (before the clean-up): the IDs of the segments at it OR-ed.
    static void CONVERT_PolyLines_Polys(Polys& out, const Curs& curs, double mergeTol,
                                        DynamicArray<int>* flags);
    // Each group's inner loops as flat surfaces of out, the groups'
    // outlines (reversed) their hole candidates; lone open curves are
    // skipped. Then every surface of out faces normal.
    static void CONVERT_Groups_Nurbs(Polys& out, const CGroups& groups, bool removeInner,
                                     const Vec3<double>& normal, double tol);
    // Each closed curve with segments as one flat surface without holes on
    // new points of out, with the curve's sketch colour; open curves skipped.
    static void CONVERT_Curs_Nurbs(Polys& out, const Curs& curs, double tol);
    // Every face of set whose box (in tree, built over set's faces) meets a
    // curve's box cut along each of the curve's segment chords lying in its
    // plane: both chord ends within tol of it.
    static void CUT_Polys_PolyLines(
        CutEdgLeg& set,
        const BBtree<double, Vec3<double>, BRay3<double>, Box3<double>, Bubble3<double>>& tree,
        const Curs& curs, double tol);

    // ---- slicing and volume booleans (GObjSlice.cpp, GObjSliceTrim.cpp,
    // GObjBoolVolumes.cpp): on the object's volumes, written through its
    // element set; the faces a result replaces are removed only once every
    // write was accepted. False, nothing removed, when a write is refused or
    // there is no element set.

    // The curves, frozen at freezeTol, cut the volumes' faces they lie on
    // (within tol); each cut face is replaced by its pieces, written as one
    // model in mode 1, piece by piece in any other mode but 0, which does
    // nothing.
    bool SlicePolyLine(const Curs& curs, int mode, double freezeTol, double tol);
    // The volumes' faces split where the cutter's faces meet them; a volume
    // the cutter misses is written again only when it holds faces not yet
    // in the host mesh.
    bool SliceWithPolygons(const Polys& cutter, double tol);
    // The island of the picked face (pick.ItemI() in the polygon model) cut
    // against the other faces; the piece that holds the picked face's
    // element and has the pick position inside one of its faces of that
    // element (on its plane within tol) is dropped, the others written.
    bool TrimPolygon(BWrap* wrap, const PolPick<double>& pick, double tol);
    // Volume vol combined by mode with the other volumes: its faces and the
    // faces the result replaces removed, the result written; in mode 2 with
    // keep the subtracted volume is written again on new points. Index -1,
    // an index naming no volume or a mode outside 0 to 4 does nothing.
    bool BoolVolumes(int vol, e_RTBOOL mode, bool keep, double tol);

    // ---- the UCS magnet (GObjMagnet.cpp)

    // moved (emptied first) gets the new position of every point of the
    // element set lying strictly closer than threshold to the plane of cs
    // (I-J, normal K), each projected onto the plane and moved there through
    // the set. A threshold that is not finite or not above 0, or a zero K,
    // moves nothing. Returns the count moved.
    int Magnet(DynamicArray<Vec3<double>>& moved, const CSys<double>& cs, double threshold);
    // The line magnet: every point lying strictly closer than threshold to
    // the plane through a and b that holds cs's K is moved onto it, along
    // the plane's normal; moved (emptied first) gets each such point's
    // position before the move. A threshold that is not finite or not above
    // 0, a line of no length or one along K moves nothing. Returns the count
    // moved.
    int Magnet(DynamicArray<Vec3<double>>& moved, const Vec3<double>& a, const Vec3<double>& b,
               double threshold, const CSys<double>& cs);

    // ---- point transforms (GObjJitter.cpp, GObjScale.cpp, GObjStretch.cpp)

    // Random (or with fixed the max) offsets in ucs coordinates: mode 0
    // moves every point of the element set by its own offset; mode 1 moves
    // each volume as one island, turned by angles about X, Y, Z (radians),
    // scaled (on axis 0 to 2 alone with singleAxis) about its pivot (the
    // centre of its box in ucs, at its bottom, middle or top for
    // pivotHeight 0 to 2, else the ucs origin) and shifted; pivots (emptied
    // first) gets each island's new pivot. Ranged draws of Rand seeded with
    // seed. Points are moved through the set, whose read positions stay.
    // False, nothing moved, for a mode other than 0 or 1, a value that is
    // not finite, or no element set.
    bool Jitter(int mode, bool fixed, const Vec3<double>& posMax, const Vec3<double>& posMin,
                const Vec3<double>& rotMax, const Vec3<double>& rotMin, double scaleMax, double scaleMin,
                int pivotHeight, bool singleAxis, int axis, uint64_t seed, const CSys<double>& ucs,
                DynamicArray<Vec3<double>>& pivots);
    // Every point of the element set scaled by f about p: type 0 along the
    // axis p -> q only (nothing when q is p), type 1 across ucs's K (the
    // part along K kept), type 2 in space with the part along K scaled by
    // |f|, so a negative factor mirrors across K, never along it. False,
    // nothing moved, for another type, a value that is not finite, a zero K
    // or no element set.
    bool Scale(const Vec3<double>& p, const Vec3<double>& q, int type, double f, const CSys<double>& ucs);
    // The object's polygon and curve points (its read geometry) stretched
    // into frame axis by axis: box's extent on each axis is split into
    // fixed spans (the parts of that axis's ascending ranges inside it),
    // scaled by fixedScale's component, and stretch spans between them,
    // which take up the rest of the new length (the extent times the
    // frame axis's length); then carried into frame with unit axes. False,
    // nothing changed, for an unset box or a value that is not finite.
    bool TransfShape3D_DimIntervals(const CSys<double>& frame, const Vec3<double>& fixedScale,
                                    const DynamicArray<Vec2<double>>& xs,
                                    const DynamicArray<Vec2<double>>& ys,
                                    const DynamicArray<Vec2<double>>& zs, const Box3<double>& box);

    // ---- the knife (GObjKnife.cpp)

    // The object's curves and volumes cut along the line a -> b and count
    // parallel blades spacing apart on each side (none when spacing is
    // below tol): curves where a blade crosses them seen along ucs's
    // principal axis (loops: the layer's region loops), faces by walls
    // through each blade along ucs's K through the whole depth of every
    // volume. Pieces are written first, and the curves and faces they
    // replace removed only once every write was accepted. False, nothing
    // removed, for a refused write, a tolerance below 0 or not finite, a
    // point that is not finite, more than kMaxKnifeBlades side blades, or
    // no element set.
    static constexpr int kMaxKnifeBlades = 1000;
    bool Knife(const Vec3<double>& a, const Vec3<double>& b, int count, double spacing, Curs& loops,
               double tol, const CSys<double>& ucs);

    // ---- point insertion (GObjAddPoint.cpp)

    // The point at pos put into the element set: each picked curve split
    // there (one copy per curve, cut at every parameter its picks give, cuts
    // within tol merged) and the picked face and surface edges given the
    // point as a corner, the new pieces written and their sources removed;
    // with no picks the point is written alone. Picks naming what the
    // object lacks are passed over. False when the set refused a write:
    // then nothing is removed and the caller drops the edit.
    bool AddPoint(const Vec3<double>& pos, const Container<GeomPick<double>>& picks, double tol);

    // The faces or surfaces two picks name share a point (a polygon corner
    // or a surface loop's segment end); false for other picks or items the
    // object lacks.
    bool IsSurfPicksConnected(const GeomPick<double>& a, const GeomPick<double>& b) const;

    // ---- curve booleans, splitting and trimming (GObjCurBool*.cpp, GObjTrimCurve.cpp).
    // All cutting is seen along the principal axis of the UCS (the largest
    // component of its K); tol is the cutting and matching tolerance, and
    // one below 0 or not finite (IsCurBoolTol) combines and trims nothing.

    // The object's curves combined with cutter into out (its own curves are
    // cut, never removed). mode (an e_RTBOOL): 1 add and 2 subtract keep the
    // outline of the regions loops bound (the inner loops of the layer's
    // groups) joined with or less the cutter's; 3 intersect splits both at
    // every crossing, 4 cut splits only the object's curves (the cutter is
    // not kept); any other mode gives nothing. affected (emptied first) gets
    // the indices of the object's curves that the result replaces; cutPnts
    // (emptied first) the cutter's cut positions in modes 3 and 4. Touching
    // pieces of the result share their end points. Nothing for out being
    // loops or cutter.
    void RT_CURS_bool(Curs& out, DynamicArray<int>* affected, Curs& loops, Curs& cutter, e_RTBOOL mode,
                      double tol, const CSys<double>& ucs, VectorArray<Vec3<double>, double>* cutPnts);
    // The new curves written into the element set: unchanged in mode 0,
    // else combined with the object's curves (RT_CURS_bool) and the object's
    // curves the result replaces removed once everything is written. dist is
    // not used. False, nothing removed, for a refused write or a mode
    // outside 0 to 4.
    bool AddCurs(Curs& loops, Curs& curs, e_RTBOOL mode, const CSys<double>& ucs, double dist, double tol,
                 VectorArray<Vec3<double>, double>* cutPnts);
    // The picked curve combined (mode) with the object's other curves lying
    // in the UCS plane within tol, the regions being their groups' inner
    // loops seen along axis (6 and 7: the UCS's principal axis); the result
    // written and the picked and replaced curves removed. False for a pick
    // naming no curve or a refused write (nothing removed).
    bool BoolCurs(const GeomPick<double>& pick, e_RTBOOL mode, double tol, const CSys<double>& ucs,
                  e_PAxis axis);
    // The picked part of a curve (between its crossings with the object's
    // curves, or to its open ends) trimmed away: the rest written, the
    // picked curve removed. False for any pick but a curve pick naming a
    // curve, or a refused write (nothing removed).
    bool TrimCurve(const GeomPick<double>& pick, const CSys<double>& ucs, double tol);
    static bool IsCurBoolTol(double tol) { return tol >= 0 && tol < std::numeric_limits<double>::infinity(); }

    // ---- road markings (GObjRoadLines.cpp, GObjCrosswalk.cpp): outlines
    // written through the element set. False, nothing written or removed,
    // for a value refused below, more pieces than the budget allows, no
    // element set, or a refused write.

    // Pieces one call may make (dashes, dots, dash-dots, crossing bars and
    // side dashes): a small period over a long span is refused, not built.
    static constexpr int kMaxMarkingPieces = 20000;
    // Why a marking build made fewer pieces than its values ask for: a
    // pattern whose period (piece and space together) is no step, more
    // pieces than kMaxMarkingPieces (then nothing is written), or a write
    // the element set refused (nothing removed). The tools tell the user.
    enum class MarkingCut { kNone, kNoStep, kTooMany, kRefused };

    // Each curve of curs (lying in the plane of axis; 3D views take the
    // set's thinnest axis) marked by line 1, or in double mode (1) by line 1
    // and line 2 offset to either side by |lineSpace + width| / 2 (nothing
    // when that is not above tol). Line types: 0 solid (the curve), 1 dashes
    // of length with dashSpace after each, 2 dots of width with dotSpace, 3 a
    // dot and a curved dash each followed by dashDotSpace; every pattern
    // starts with its space, dashes and dots are chords, and a pattern whose
    // period is not above tol gives nothing. Every piece becomes one closed
    // outline of the width (offsetErr, when above 0, the offsets' shape
    // tolerance) with its source's sketch colour. The sources that got an
    // outline are removed once all is written; the others stay. Refused:
    // mode or a used line type outside its list, a width not above 1e-10,
    // a used length or space below 0, values or tol not finite. cut, when
    // given, tells a pattern without a step or the budget passed.
    bool buildRoadLines(const Curs& curs, int mode, double offsetErr, double lineSpace, int line1, int line2,
                        double width, double length, double dashSpace, double dotSpace, double dashDotSpace,
                        e_PAxis axis, double tol, MarkingCut* cut = nullptr);
    // The markings of a crossing from start to end (the kerbs) in style
    // mode: 0 solid, 1 standard (side lines), 2 continental (bars across),
    // 3 dashed side lines, 4 zebra (bars slanted by zebraOffset between the
    // side lines, cut at the end edges), 5 ladder; another mode adds
    // nothing. startDir and endDir (the sidewalk edges; replaced by ucs.K x
    // the crossing direction when zero, with align off or in zebra) come
    // back unit and agreeing. Bars of barWidth with barSpace between, a half
    // space first; with fit their count is the whole periods in the length,
    // stretched to fill it (no bars when none fits). Every outline is a
    // closed polyline with colour; geomType 0 writes them as curves, 1 as
    // faces facing ucs.K with the material "CrossWalk" (white), corners
    // merged within tol. True with nothing written for a crossing of no
    // length. Refused besides: geomType outside 0 and 1, sizes below 0,
    // values not finite, ucs.K zero, a side direction along the crossing.
    // cut, when given, tells bars or side dashes without a step (none made)
    // or the budget passed.
    bool buildCrossWalk(int geomType, const Vec3<double>& start, const Vec3<double>& end,
                        Vec3<double>& startDir, Vec3<double>& endDir, int mode, bool fit,
                        bool alignToSidewalk, double width, double barWidth, double barSpace,
                        double zebraOffset, double sideLength, double sideWidth, double sideSpace,
                        const CSys<double>& ucs, int colour, double tol, MarkingCut* cut = nullptr);

    // ---- pick queries (GObjPickSel.cpp, GObjPickEdg.cpp, GObjPickPnt.cpp).
    // A pick naming an item, loop, edge or point the object lacks answers
    // false, -1 or null and is left as it was.

    // One curve-segment pick (no point, no parameter) per segment of every
    // curve whose element is selected in the element set; nothing when no
    // curve or every curve is selected.
    void CalcSelCurSegPics(Container<GeomPick<double>>& picks) const;
    // One surface-edge pick per shared edge (the surface topology's) of the
    // real outer edges of the selected surfaces, so an edge between two
    // selected surfaces is picked once; nothing when every surface is
    // selected. Builds the surface topology when it is missing.
    void CalcSelSurfEdgPics(Container<GeomPick<double>>& picks) const;
    // The segment a curve or surface-edge pick lies on: segment EdgI of
    // curve ItemI, or edge EdgI of loop Ih of surface ItemI.
    const BaseSeg<double>* PickSeg(const GeomPick<double>& pick) const;
    // The table index of the point a pick names: a curve segment's control
    // point (the curves' table); a polygon corner or a surface control
    // point (the polygon model's). -1 for anything else.
    int PickPnt(const GeomPick<double>& pick) const;
    // The point record a pick names: a curve segment's control point or a
    // curve point pick's point (the curves' table); a point pick's point, a
    // polygon corner or a surface control point (the polygon model's table,
    // at the point's own index, never the item's).
    const Pnt<double>* PickPntPos(const GeomPick<double>& pick) const;
    // out (emptied first) gets the position of the pick's point: a control
    // point, else the point at the edge parameter, else the pick's own
    // position; a pick naming a whole face gives the face's outline corners
    // in order. False when out stays empty.
    bool PickPntPos(DynamicArray<Vec3<double>>& out, const GeomPick<double>& pick) const;
    // A curve-segment point pick moves between the segment's first and last
    // control point (to the last from 0, else to 0); false for other picks.
    bool FlipEndSegPntI(GeomPick<double>& pick) const;
    // A curve-segment or surface-edge pick takes the control point at the
    // end nearer its parameter (the first without one); false otherwise.
    bool AlignToEndSegPntI(GeomPick<double>& pick) const;
    // Same curve with the same segment and point, same surface with the
    // same loop, edge and point, or same polygon with the same edge; and two
    // surface-edge picks of any surfaces whose edges run over the same
    // points, either way round. Other picks are never equal.
    bool IsEqualPick(const GeomPick<double>& a, const GeomPick<double>& b) const;
    // Both picks name one edge: a curve's or a polygon's by item and edge,
    // a surface edge by its points, either way round (so from either
    // surface on it). False for picks without an edge.
    bool IsEqualPickEdg(const GeomPick<double>& a, const GeomPick<double>& b) const;

    // ---- extrusion (GObjExtrudeSolid.cpp, GObjExtrudeWalls.cpp, GObjExtrudeCurs.cpp,
    // GObjExtrudeFit.cpp, GObjExtrudeCmd.cpp). A vector that is not finite
    // or of no length, or shorter than the threshold, extrudes nothing.

    // The polygon model's faces and surfaces (with extra's added first,
    // when given) become solids along v: the bottoms facing -v, copies
    // moved by v facing v, and side walls on every open edge (faces on
    // faces' edges, ruled NURBS surfaces on surfaces' edges). A base flag
    // other than 0 drops the bottoms. With uv making a map, the walls of
    // every face are mapped along its outline (uv's stretch mode becomes
    // 1). A face of no area, or one v would move along its own plane (by no
    // more than the threshold across it), is refused with everything else:
    // false when nothing was extruded.
    bool ExtrudeUV(Polys* extra, const Vec3<double>& v, int base, double threshold, st_UV_OPTIONS* uv);
    // Walls along v over copies of the curves frozen to polylines at
    // freezeTol (the curves stay), each quad over a segment; closed curves
    // get a bottom cap facing -v and a top cap facing v. New points.
    void extrudeCurs_Polys(const Curs& curs, double freezeTol, const Vec3<double>& v);
    // One ruled NURBS surface along v per curve segment (weights kept),
    // over each curve's control chain and its moved copy, the segments'
    // neighbours sharing their joints. New points.
    void ExtrudeOpenCurs_Nurbs(const Curs& curs, const Vec3<double>& v);
    // The profile (a polygon model or curves, or both; the caller's are
    // moved) placed at the lowest reach of target's volumes along cs's K
    // and extruded through their whole depth into this object. Nothing
    // when target has no volumes.
    void extrudeCursPolysOnUCStoFitVolumes(Polys* polys, Curs* curs, double freezeTol, const CSys<double>& cs,
                                           const GObj& target, double threshold, st_UV_OPTIONS* uv);
    // The object read from its set (curves, groups, faces, surfaces)
    // replaced there by its extrusion: open curves as walls (type 1 NURBS
    // surfaces, else faces), closed regions and the faces and surfaces as
    // solids. Everything is written before the sources are removed: false,
    // nothing removed, when the set refused a write or nothing extrudes.
    // sides and uvMap are not read.
    bool Extrude(int type, const Vec3<double>& v, double freezeTol, int sides, double threshold, int base,
                 const char* uvMap, st_UV_OPTIONS* uv);

    // ---- writing, frames and boxes (GObjWrite.cpp, GObjWriteFlat.cpp, GObjFrame.cpp, GObjLog.cpp)

    // The polygon model into the element set: mode 0 plainly (WritePlainTo
    // on the object's set), else (an e_RTBOOL) WriteBoolean through
    // background's set. False, nothing removed, when a write is refused,
    // the mode is not 0 to 4, or there is no element set or background.
    bool WriteLegacy(e_RTBOOL mode, bool flat, double freezeErr, int reduce, GObj* background,
                     const CSys<double>& cs, bool slicePolyLine, double tol, st_UV_OPTIONS* uv);
    // Every point made a new point, then the faces with their UV maps and
    // the surfaces written through es. False when es refused a write.
    bool WritePlainTo(Elements& es);
    // The object combined by mode (1 to 4) with background's volumes and
    // written through es; the background faces the result replaces are
    // removed only once everything is written. A solid (not flat) is the
    // tool itself; one of surfaces alone is written plainly instead. A flat
    // shape takes part as a prism of its faces and curves (open ones closed
    // in place by a line; one of a single rational segment left out)
    // extruded along cs's K through background's volumes, or in mode 1
    // slices them: along its curves with slicePolyLine, else by its prism.
    // reduce merges the result's coplanar neighbours and writes faces only.
    // False for another mode.
    bool WriteBoolean(Elements& es, e_RTBOOL mode, bool flat, double freezeErr, int reduce, GObj& background,
                      const CSys<double>& cs, bool slicePolyLine, double tol, st_UV_OPTIONS* uv);
    // The flat treatment's phases (GObjWriteFlat.cpp): the prism built in
    // prism (empty when background has no volumes), and the mode-1 slice.
    void BuildFlatPrism(GObj& prism, double freezeErr, const GObj& background, const CSys<double>& cs,
                        double tol, st_UV_OPTIONS* uv);
    bool WriteFlatSlice(Elements& es, double freezeErr, GObj& background, const CSys<double>& cs,
                        bool slicePolyLine, double tol, st_UV_OPTIONS* uv);
    // Who places the object's frame: 0 its tool, which CalcObjRCSys asks.
    virtual int CSysOwner() const { return 2; }
    // The tool's frame when CSysOwner is 0 and the tool gives one; else
    // false, out left.
    virtual bool CalcObjRCSys(CSys<double>& out);
    // A copy of the element set's output box when it has a valid one; else
    // set and all zero. Returns the validity.
    bool CalcOutBoxLocal(Box3<double>& out) const;
    // The world box of the output box's eight corners read in cs; without
    // a valid box, both corners at cs's origin. Returns the validity.
    bool CalcOutBoxWorld(Box3<double>& out, const CSys<double>& cs) const;
    // The tool is a sketch tool drawing flat ("DepthType" 0).
    virtual bool Is2d() const;
    virtual void Write() {}
    virtual void WriteModifier(BWrap& /*wrap*/, double /*value*/) {}
    // Every curve, face and surface with its index.
    void Log(const char* text) const;

private:
    Elements* m_geomSet = nullptr;  // not owned
    GObjGeom* m_geom = nullptr;     // owned
    unsigned m_geomStamp = 0;
};
