#pragma once
// The curve set: the working set of sketch curves that tools and objects
// build, edit and hand on. A point table of its own (or an outside one a
// derived set drags), the table in use, and an owning ordered list of
// curves whose control points name points of that table; a curve's place in
// the list is its curve index.
//
// Consecutive segments of a curve share their joint point: every appended
// segment starts at the last point of the curve's last segment. Points are
// only appended (AllocCurs alone empties the table); a deleted curve leaves
// its points behind. Growth arguments are capacity hints only; they change
// no result and are held to 1 to kMaxGrowHint.
//
// Bodies by operation: Curs.cpp (construction, state, identifiers, whole
// curves), CursAdd.cpp (primitives and segments), CursShape.cpp (plane
// axis, normalised profiles, handles), CursPick.cpp (picks on curves).

#include <cstdint>

#include "foundation/Box.h"
#include "foundation/CSys.h"
#include "foundation/Container.h"
#include "foundation/DynamicArray.h"
#include "foundation/ObjectArray.h"
#include "foundation/PairObj.h"
#include "foundation/PAxis.h"
#include "foundation/Vec.h"
#include "geometry/loops/Cur.h"
#include "geometry/mesh/Elements.h"
#include "geometry/base/Points.h"
#include "geometry/base/Remap.h"

enum OffsetMode : int32_t;
class ec_RoundMode;

class Curs {
public:
    using V3 = Vec3<double>;
    using V3Arr = VectorArray<V3, double>;

    // Largest capacity step a growth hint may ask for.
    static constexpr int kMaxGrowHint = 1024;
    // Arcs and spirals of more turns are refused: the spiral's fit solves a
    // dense system over its control points.
    static constexpr double kMaxTurns = 32;

    Curs();
    // A copy of every point and curve of src.
    Curs(const Curs& src);
    // Copies of src's curves that lie in the plane of cs within tol, in src
    // order; each referenced point copied once, shared points kept shared.
    Curs(const Curs& src, const CSys<double>& cs, double tol);
    Curs& operator=(const Curs&) = delete;
    virtual ~Curs();

    int CurCount() const { return CurList.Count(); }
    // Counts the edits made through the set's own operations; with the
    // curve count it tells caches over the set (the snap filter's bounds)
    // in constant time whether they still fit. Whoever edits a curve or the
    // table directly calls Touch.
    uint32_t Rev() const { return m_rev; }
    void Touch() { ++m_rev; }
    // Curve i, or null outside the list or for an empty slot.
    Cur* CurAt(int i) const { return i >= 0 && i < CurList.Count() ? CurList[i] : nullptr; }

    // ---- state (Curs.cpp)

    // Rebuilds the set from the curve elements of elems: every curve and
    // point is dropped first; host points shared by curves become one point.
    // With refreshBoxes, each curve's boxes are refreshed (RefreshBoxRecur)
    // as it is read, while its segments are still in cache.
    void AllocCurs(const Elements& elems, bool refreshBoxes = false);
    // An empty own table takes the storage the thread kept from the tables
    // of sets freed before (a set read or made drag after drag then does not
    // take fresh pages from the system each time); nothing otherwise.
    void TakeKeptPnts();
    // The union of the curves' boxes; empty (inverted) without curves.
    void CalcBox(Box3<double>& box) const;
    // Cached positions reloaded from the table, boxes rebuilt.
    void RefreshP();
    // Every curve's closed flag set to closed; references without a point
    // get new points, joints (and, when closed, the ends) shared.
    void RefreshNoPnt(bool closed);
    // The table's points taken from cs's local coordinates to world; then RefreshP.
    void TransfPointsCsToWorld(const CSys<double>& cs);
    // v added to every point of the table; then RefreshP. An empty table,
    // or a v that is not finite, changes nothing.
    void TranfsAddCursPoints(const V3& v);
    void Log(const char* label) const;

    // ---- identifiers (Curs.cpp)

    // Every segment's ID becomes id.
    void SetId(int id);
    // Running segment IDs from 0, curve after curve; segCur[id] gets the
    // curve index of segment id. Returns the curve count.
    int SetUniqueSegID(DynamicArray<int>& segCur);

    // ---- whole curves (Curs.cpp); each returns the new curve's index

    int AddEmptyCur(int colour, int elemIndex, int grow);
    // An empty curve without colour or element, for filling.
    Cur* AddEmptyCurM(int grow);
    // A clone of cur (points marked changed) remapped into this table.
    int AddCurEx(Remap<double>& remap, const Cur& cur, int grow);
    // A clone of cur with new points in store (callers pass this set's table).
    int AddCurEx(Points<double>& store, const Cur& cur, int grow);
    // src's points appended to store (callers pass this set's table), then a
    // clone of each of src's curves, its point indices shifted past the
    // points store held before.
    void AddCurs(Points<double>& store, const Curs& src);

    // ---- primitives (CursAdd.cpp): the new curve's index, or -1 when the
    // input is refused (nothing added then). Lines, polylines and arcs
    // through points are built where given; circles, ellipses, arcs of a
    // radius and spirals about the origin in the x-y plane.

    // Refused for ends less than 1e-10 apart in every coordinate, or not finite.
    int AddLine(const V3& a, const V3& b, int colour, int grow);
    // Lines through the positions, closed by a line back to the first when
    // asked (one two-point line stays open).
    int AddPolyLine(const V3Arr& pts, bool closed, int colour, int grow);
    // Lines through pts[idx[i]] (new points in list order) and back to the
    // first; closed locks the last point onto the first. Refused for fewer
    // than two entries or an entry outside pts.
    int AddPolygon(const V3Arr& pts, const DynamicArray<int>& idx, bool closed, int colour, int grow);
    // One rational segment with the positions as control points (weights
    // 1 without w). Refused below two positions or for a short w.
    int AddNCur2(const V3Arr& pts, const DynamicArray<double>* w, e_p degree, bool closed, int colour,
                 int grow);
    // One B-spline interpolating the positions; refused below two.
    int AddGICur2(const V3Arr& pts, int degree, bool closed, int colour, int grow);
    // The rational quadratic arc from a to b whose end tangents meet at corner.
    int AddArc(const V3& a, const V3& corner, const V3& b, int colour, int grow);
    // Radius r from angle 0 by angle (anticlockwise when positive), in
    // pieces of at most half a turn; a full turn is a circle. Refused for r
    // or |angle| below 1e-10, more than kMaxTurns turns, or values not finite.
    int AddArc(double r, double angle, int colour, int grow);
    // Four quarter arcs from (0, -r, 0), anticlockwise, closed.
    int AddCircle(double r, int colour, int grow);
    // Semi-axes a (x) and b (y), four rational quarters from (0, -b, 0),
    // closed. Refused only for values not finite.
    int AddEllipse(double a, double b, int colour, int grow);
    // The whole ellipse; start and end are not used.
    int AddEllipseSection(double a, double b, double start, double end, int colour, int grow);
    // A cubic fit of 8 samples per begun quarter turn, radius r0 to r1,
    // rising by height. Refused for r0 or |angle| below 1e-10, more than
    // kMaxTurns turns, or values not finite.
    int AddSpiral(double r0, double r1, double angle, double height, int colour, int grow);

    // ---- segments appended to curve cur (CursAdd.cpp); each starts at the
    // curve's last point when it has one. -1 (false) for an index naming no
    // curve or segment, or input refused as above.

    // A line to a new point at b (from a new point at a on an empty curve).
    int AddLineSeg(int cur, const V3& a, const V3& b, int grow);
    // A line to a new point at p; on an empty curve the first call leaves a
    // one-point line that the second replaces.
    int AddLineSeg(int cur, const V3& p, int grow);
    bool AddArcSeg(int cur, const V3& a, const V3& corner, const V3& b, int grow);
    // One rational segment; pts[0] is not stored when the curve has a last point.
    int AddNCur2Seg(int cur, const V3Arr& pts, const DynamicArray<double>* w, e_p degree, bool closed,
                    int grow);
    // A copy of segment seg of curve srcCur of this set, sharing its points.
    int AddCurSeg(int cur, int srcCur, int seg, int grow);
    // A copy of segment seg of curve srcCur of src (reversed when asked) on
    // new points of this table.
    int AddCurSeg(int cur, const Curs& src, int srcCur, int seg, bool reverse, int grow);
    // The same from curve sc on table srcPnts (the table sc's references name).
    int AddCurSeg(int cur, const Cur& sc, const Points<double>& srcPnts, int seg, bool reverse, int grow);

    // ---- plane axis and shape normalisation (CursShape.cpp)

    // The plane the curves lie in: -1 without curves, else the thinnest
    // axis of their box (2 z only when strictly thinner than x and y, then
    // 1 y when x is wider, else 0 x).
    int CheckAxis() const;
    // One open curve brought into the plane of axis (6 and 7: chosen as
    // CheckAxis does, from the curve's box) and scaled: mode 0 from (0, 0, 0)
    // to (1, 0, 0) with its height in a unit range, mode 1 its box the unit
    // square from the origin, other modes scaled about the origin. size gets
    // the extents before scaling. False for anything but one open curve with
    // segments, a self-crossing curve, or, in mode 0, ends that meet; the
    // points are then untouched.
    bool NormalizeShape1d(Vec3<double>& size, int mode, e_PAxis axis);
    // Closed outlines projected into the plane of axis (6 and 7 as above)
    // and scaled so that their box is the unit square from the origin; size
    // gets the box's extents before scaling (z 0). False for a set without
    // curves or a self-crossing closed curve; the points stay projected then.
    bool NormalizeShape2d(Vec3<double>& size, int ignored, e_PAxis axis);
    // Handle positions: every segment's first control point and an open
    // curve's last point; curHnd row k lists curve k's handles, hndCur the
    // curve of each handle, joints the handles at inner joints.
    void CalculateCursHndPos(V3Arr& pos, DynamicArray2D<int>& curHnd, DynamicArray<int>& hndCur,
                             DynamicArray<int>& joints) const;

    // ---- picks on curves (CursPick.cpp). A pick naming no curve or segment
    // answers false (-1, nothing).

    // -1 without a parameter; 0 before the segment's middle, else its last
    // control point.
    int CalcNearestEndSegPntI(const CurPick<double>& pick) const;
    // At the segment's last (first) control point, or with a parameter past
    // (before) its middle.
    bool IsSegEndPick(const CurPick<double>& pick) const;
    bool IsSegStartPick(const CurPick<double>& pick) const;
    // At the curve's first (last) control point.
    bool IsOpenSegStartPick(const CurPick<double>& pick) const;
    bool IsOpenSegEndPick(const CurPick<double>& pick) const;
    // At an end of an open curve.
    bool IsOpenCurPick(const CurPick<double>& pick) const;
    // At an open curve's end: the ray from that end pointing out of the
    // curve (the reversed start tangent, or the end tangent); false
    // elsewhere, a closed curve's seam included (CursEndRay.cpp).
    bool CalcOpenEndRay(BRay3<double>& ray, const CurPick<double>& pick) const;
    // Not at an open end; on a closed curve always, except on one closed
    // segment.
    bool IsCornPick(const CurPick<double>& pick) const;
    // The picks arriving at (in) and leaving (out) the corner at pick; the
    // one made here has no parameter. Both become pick when it names no
    // segment.
    void CalcCornPicks(CurPick<double>& in, CurPick<double>& out, const CurPick<double>& pick) const;
    // The picked segment's unit tangent at its start (end).
    bool PickSegTanStart(Vec3<double>& dir, const CurPick<double>& pick) const;
    bool PickSegTanEnd(Vec3<double>& dir, const CurPick<double>& pick) const;
    // Every segment not picked of each picked curve becomes a one-segment
    // curve in out (points copied into out's table); the picked curves'
    // indices go to used.
    void RemoveUsedPicks(Curs& out, DynamicArray<int>& used, const Container<GeomPick<double>>& picks) const;

    // ---- joining and dividing (CursJoin.cpp, CursConnect.cpp,
    // CursReduce.cpp); deleting operations renumber the curves

    // Merges points within dist, drops degenerate segments, splits curves
    // at branches and unshared joints, drops duplicated single segments and
    // chains curves meeting end to end. Returns how many of the curves
    // present on entry were changed, split, merged or deleted.
    int Join(double dist);
    // Every further segment of a curve into a curve of its own (on new
    // points); with unsharePoints one-segment curves get points of their
    // own too. Returns the number of curves split.
    int ExplodeCurs(bool unsharePoints);
    // One curve per segment of curve cur appended to out, on out's points;
    // returns their number, 0 for an index naming no curve.
    int ExplodeCurve(Curs& out, int cur) const;
    // Two open curves: lines end to end and start to start. Otherwise each
    // open one is closed at the crossing of its end tangents in the plane of
    // axis. Nothing for indices naming no curve.
    void Connect2Curs(int c1, int c2, int colour, e_PAxis axis);
    // Closes gaps between the unconnected ends: ends nearer than dist share
    // a point, others are bridged by lines whose indices go to newLines.
    void ConnectCurs(DynamicArray<int>& newLines, int colour, double dist);
    // Per open curve, each end within dist of no segment end of any other
    // curve: its ray pointing along the curve, and its pick.
    void CalculateUnconnectedEnds(Container<PairObj<BRay3<double>, CurPick<double>>>& ends,
                                  double dist) const;
    // Reduced copies (runs of lines within angle of straight made one line)
    // of the curves that have such runs, appended to out, their indices to
    // reduced.
    void ReduceLines(Curs& out, DynamicArray<int>& reduced, double angle);
    // The same in place, 0.001 rad; the reduced copies replace their sources
    // at the end of the list. The argument is not used.
    void ReduceLines(double unused);
    // Deletes one-segment curves shorter than dist between their end points
    // (or their first or last two points), and those of fewer than two points.
    void DeleteShortCurs(double dist);
    // Kept for callers; does nothing.
    bool FixNumErrCurs(double, double) { return false; }
    // Curves of this set equal within tol to curves of other: those of other
    // deleted, these moved into out.
    void ExludeEqualCurs(Curs& out, Curs& other, double tol);

    // ---- corner rounding (CursRound.cpp, CursRoundCorn.cpp, CursFillet.cpp)

    // Every corner of every curve (the joint after segment j; a closed
    // curve's last joint too) replaced by a fillet arc, a chamfer line or a
    // blend of size values[curve][j]; mode 0 fillet, 1 chamfer, 2 blend. The
    // rounded curves go to out, their indices to rounded when given; a curve
    // without corners is copied to out only when rounded is null. A corner
    // stays sharp for a value not above 0, a side of no length, sides
    // folded onto each other or in line, or an unknown mode. False, with
    // nothing done, when values lack an array for a curve with corners or
    // an array is shorter than its curve's segment count, for out being
    // this set, or for tol below 0 or not a number. This set is left as it
    // was (its curves' cut lists end empty).
    bool RoundCorn(Curs& out, DynamicArray<int>* rounded, Container<DynamicArray<double>>& values,
                   const ec_RoundMode& mode, double tol);
    // The corner piece (mode 0 an arc, else a line) of size value where the
    // outward rays of the picked ends of two curves meet, with lines from
    // the piece back to the ends it does not reach. corner gets the rays'
    // meeting point, tA and tB the piece's ends along each ray. False,
    // nothing added, for picks naming no curve or segment, rays that are
    // parallel or meet behind an end.
    bool Fillet(Curs& out, Vec3<double>& corner, double& tA, double& tB, CurPick<double>& pickA,
                CurPick<double>& pickB, double value, const ec_RoundMode& mode) const;
    // A cubic from the picked end of curve A to that of curve B with inner
    // control points c1 and c2, in out. False for picks naming no curve or
    // segment, or points not finite.
    bool Blend(Curs& out, CurPick<double>& pickA, CurPick<double>& pickB, const Vec3<double>& c1,
               const Vec3<double>& c2) const;

    // ---- cuts, division, trimming and extending (CursCut.cpp, CursTrim.cpp)

    // Every curve cut with every curve (itself included) seen along axis;
    // the cuts stay on the curves' cut lists.
    void CutCurs(Container<Index>& scratch, double tol, e_PAxis axis);
    // cur cut with every curve of the set lying in the plane of cs, seen
    // along the plane's axis; false, nothing cut, when cur is off the plane.
    bool CutCurveCursUCS(Container<Index>& scratch, Cur& cur, const CSys<double>& cs, double tol);
    // Cuts dividing every segment into n pieces of equal length; nothing
    // for n below 2.
    void CutSubdivide(int n);
    // Every curve (with onlyCut those that have cuts) divided at its cuts
    // into out (another set: nothing is divided into the set itself); then
    // the cuts are dropped.
    void DivideCutCurs(Curs& out, bool onlyCut, f_CutCurFlag flags, double tol);
    // Drops the cuts of every curve.
    void ResetCuts();
    // idx becomes the indices of the curves without (with) cuts, in order.
    void ExportUnCutsCurI(DynamicArray<int>& idx) const;
    void ExportCutsCurI(DynamicArray<int>& idx) const;
    // Copies of the curves lying in the plane of cs within tol, into out.
    void ExportCursOnCS(Curs& out, const CSys<double>& cs, double tol) const;
    // Every curve of other cut with every curve of this set seen along axis
    // (pairs whose boxes are apart in the view are passed over); the cuts
    // stay on both sets' cut lists. Nothing for other being this set.
    void CutCursCurs(Container<Index>& scratch, Curs& other, double tol, e_PAxis axis);
    // The position of every cut, curve by curve (Cur::ExportCutPoints); with
    // picks, a pick per cut naming its curve by index.
    void ExportCutPoints(V3Arr& positions, Container<CurPick<double>>* picks);
    // The open ends of the curves from first on that lie within tol of each
    // other (every coordinate) share one point: an end on a new point takes
    // the point of the first end near it that is not new, else of the first
    // near end. Returns the ends moved.
    int WeldEnds(int first, double tol);
    // count[j]: the closed curves of other that enclose curve j seen along
    // axis; with sel only the listed curves are counted (entries naming no
    // curve are passed over), the others stay 0.
    void CalculateInsideLoopCurs(DynamicArray<int>& count, Curs& other, double tol, e_PAxis axis);
    void CalculateInsideLoopCurs(DynamicArray<int>& count, const DynamicArray<int>& sel, Curs& other,
                                 double tol, e_PAxis axis);
    // The picked curve cut by every curve of the set, less the piece through
    // the picked point, rejoined into out (another set). Nothing for a pick
    // naming no curve.
    void Trim(Curs& out, const CurPick<double>& pick, e_PAxis axis, double tol);
    // The picked end of a curve extended along its tangent to the first
    // curve ahead, in the plane of cs: with extendCurve a copy of the curve
    // whose end reaches it, else the extension line, into out (another
    // set). False for a pick naming no segment end, or nothing ahead.
    bool Extend(Curs& out, bool extendCurve, const CurPick<double>& pick, const CSys<double>& cs, double tol);

    // ---- offsets, freezing and transforms (CursOffset.cpp, CursFreeze.cpp,
    // CursTransf.cpp)

    // The outlines, inner loops and open curves of this set's groups seen
    // along axis (ends meeting within tol) offset by d into out, as
    // CGroups::MassOffset does with every segment at d and shape tolerance
    // d2. Nothing for |d| not above 1e-10.
    void OffsetCurs(Curs& out, double d, double d2, OffsetMode mode, bool caps, e_PAxis axis, double tol);
    // Lines approximating segment seg of curve srcCur over [t0, t1], appended
    // to curve outCur (chained from its last point): a stretch whose
    // triangle of ends and middle has an area below area is one line, else
    // it is tried as two and three lines, then halved. Steps below 1e-5 add
    // nothing. False for indices naming no curve or segment, or a point that
    // is not finite (the walk stops there; lines before it stay).
    bool FreezeCurSeg(int outCur, int srcCur, int seg, double t0, double t1, double area);
    // Every curve replaced in place by a chain of lines: two-point segments
    // copied, others flattened span half by span half with the area tol^2;
    // closed curves stay closed. A curve that gives no line, or meets a
    // point that is not finite, stays as it was; nothing for tol not finite.
    void FreezeCurs(double tol);
    // Every curve replaced by its Cur::Freeze through level divisions; the
    // curves Freeze refuses stay.
    void FreezeCurs(int level);
    // The frozen copies of the curves into out, the indices of the curves
    // frozen into frozen; this set is left as it was.
    void FreezeCurs(Curs& out, DynamicArray<int>& frozen, int level);
    // Every point of curve cur taken from cs's local coordinates to world,
    // each point once.
    void TransfCurve(const CSys<double>& cs, int cur);
    // Curve cur moved, turned in cs's plane and scaled so that its start
    // lands on a and its end on b (flattened onto that plane). False, the
    // curve untouched, for an index naming no curve, a curve without
    // segments, or one whose ends meet.
    bool FitCurveToLine(const CSys<double>& cs, int cur, const V3& a, const V3& b);

    Points<double>* PntStore;  // the table every curve refers to
    Points<double> OwnPnts;
    Container<Cur> CurList;
    // Where set (for one operation, not owned), the curves AddEmptyCur,
    // AddCurEx (through a remap: of a plain Cur), AddCurs and AddCurSeg from
    // another set make, and their lines, are made in these blocks.
    CurBlocks* blocks = nullptr;

protected:
    // A growth hint held to 1 .. kMaxGrowHint.
    static int Grow(int grow) { return grow < 1 ? 1 : (grow > kMaxGrowHint ? kMaxGrowHint : grow); }
    // The last point of the curve's last segment, -1 when it has none in the table.
    int LastPnt(const Cur& c) const;
    // Appends the arc piece of radius r from angle t0 (at P0) to t1 (at P1)
    // through the tangents' crossing; a piece whose tangents are reported
    // parallel is split or takes its corner on the bisector.
    void AddRadiusArcPiece(int c, double r, double t0, double t1, const V3& P0, const V3& P1);

private:
    uint32_t m_rev = 0;
};

// Where the line through a1, a2 meets the line through b1, b2, solved in
// the plane of view axis (0 to 5): out = a1 + s (a2 - a1), so the depth
// follows line a. False, out unchanged, for parallel lines (the plane cross
// product of the directions below 1e-5 taken at single precision) or a 3D axis.
bool intersectStraightLinesAxis(Vec3<double>& out, const Vec3<double>& a1, const Vec3<double>& a2,
                                const Vec3<double>& b1, const Vec3<double>& b2, int axis);
// The same with each line given by origin and direction.
bool intersectStraightLinesNormAxis(Vec3<double>& out, const Vec3<double>& o1, const Vec3<double>& d1,
                                    const Vec3<double>& o2, const Vec3<double>& d2, e_PAxis axis);
// The plane axis of a frame: the coordinate axis (0 x, 1 y, 2 z) of the
// largest absolute component of its K axis, the later axis on equal ones.
e_PAxis CalcCSysPlaneAxis(const CSys<double>& cs);
