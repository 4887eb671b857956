#pragma once
// One face of a polygon set: corner point indices into the set's shared
// point table (closed: the last corner connects to the first), the host
// attributes it carries, its box and bounding sphere, and a lazily built 2-D
// projection in its own plane. A face with holes is one list entering and
// leaving each hole through a bridge edge walked twice; SeparateIh splits it
// back into outline and holes.
//
// Every change of the corner list drops the projection; callers build it
// again (Alloc2d) before the operations that read it. Bodies: Pol.cpp
// (construction, holes, projection), PolQuery.cpp, PolEdit.cpp,
// PolSeparate.cpp (loops, edges, triangles).

#include <cstdint>
#include <memory>

#include "foundation/Box.h"
#include "foundation/CSys.h"
#include "foundation/Container.h"
#include "foundation/DynamicArray.h"
#include "foundation/ObjBlock.h"
#include "foundation/ObjectArray.h"
#include "foundation/SRef.h"
#include "foundation/Vec.h"
#include "geometry/base/PNTEDGPARAMPARAM.h"
#include "geometry/mesh/ItemObj.h"
#include "geometry/mesh/pol/PolIds.h"
#include "geometry/base/Points.h"
#include "geometry/mesh/faces/Polygon2D.h"

template <class T>
class BaseSeg;
template <class T>
class PolPick;
template <class T>
class Event;
template <class T>
class Wrap;
template <class T>
class Vpt;
enum e_Col : int32_t;
enum f_SnapMask : uint32_t;

class Pol {
public:
    using Pos3 = Vec3<double>;
    using Pol2d = Polygon2D<double>;
    using Picks = Container<ItemObj<int, ItemObj<int, PolPick<double>>>>;
    // The projection's owner: SObject's calls in a pointer's room, without a
    // table pointer (a read makes faces by the million).
    struct Cache : std::unique_ptr<Pol2d> {
        const Pol2d* Get() const { return get(); }
        Pol2d* GetM() const { return get(); }
        bool IsNull() const { return get() == nullptr; }
        void MoveObj(Pol2d* p) {
            if (p != get())
                reset(p);
        }
        void ResetObj() { reset(); }
    };

    // What a delete and the walks over every face's corners read comes
    // first, in the face's first 64 bytes.
    ObjBlockLink blockLink;  // the block a polygon-set read made it in; empty for a plain new
    Cache cache;             // projection of the current corners, or null

private:
    // A face of up to this many corners keeps them in its own slots (most
    // faces read are quads): no heap block, no heap call a face.
    static constexpr int kOwnCorners = 4;
    int ownCorners[kOwnCorners];

public:
    DynamicArray<int> corners{ownCorners, kOwnCorners};
    Points<double>* points = nullptr;  // not owned; must outlive the face
    int32_t elem = -1;                 // host element read from, -1 for a new face
    int32_t sketch = -1;               // sketch colour, -1 none
    int32_t mat = -1;                  // material, -1 none
    int32_t fourth = -1;               // carried along, never read here
    Box3<double> box;
    // The sphere round the box (centre and radius, all that faces are asked
    // of it), set with the box; none, at the origin, before a box was set.
    struct Sphere {
        Pos3 cent;
        double rad = 0;
    };
    Sphere bubble;

    // The face over the listed points; fewer than two give an empty face.
    Pol(Points<double>& table, const DynamicArray<int>& idx) : points(&table) {
        AllocPol(idx.data, idx.Count());
    }
    Pol(Points<double>& table, const int* first, int count) : points(&table) { AllocPol(first, count); }
    // other's attributes, corners, projection (unless left out), box and
    // sphere over table (same indices).
    Pol(Points<double>& table, const Pol& other, bool projection = true);
    // Outline loops[0] with the holes loops[1..] joined in (AllocPol).
    Pol(Points<double>& table, const Container<DynamicArray<int>>& loops, double tol);
    Pol(const Pol&) = delete;
    Pol& operator=(const Pol&) = delete;
    // Sets own faces of derived kinds (the drag copies) through Container<Pol>.
    virtual ~Pol() = default;
    // Through the virtual destructor, then back to its block or the heap.
    static void operator delete(Pol* p, std::destroying_delete_t) { ObjBlockDelete(p); }
    // The blocks a polygon-set read makes faces in, and the calling thread's
    // current ones (null outside a read: plain new); set by an ObjBlockScope.
    using ReadBlocks = ObjBlockMaker<1>;
    static ReadBlocks*& ThreadReadBlocks() {
        thread_local ReadBlocks* s_blocks = nullptr;
        return s_blocks;
    }

    int Count() const { return corners.Count(); }
    // Point index at corner position k (cyclic).
    int At(long long k) const { return corners[WrapIndex(k, corners.Count())]; }
    // Position of corner k; the origin for an index outside the table.
    Pos3 CornerPos(int k) const;

    // ---- construction

    // False, nothing changed, for fewer than two indices. A face that had
    // corners loses them, its projection and its attributes first. An index
    // equal to the one just stored is skipped; the box holds the corners in
    // the table.
    bool AllocPol(const int* first, int count);
    bool AllocPol(const DynamicArray<int>& idx) { return AllocPol(idx.data, idx.Count()); }
    // The positions appended to the table as new points, the face over them.
    bool AllocPol(const VectorArray<Pos3, double>& positions);
    // loops[0] the outline, the rest holes: holes run against the outline
    // in its plane and are joined in by bridges. False, face empty, when the
    // outline is refused; holes of fewer than two corners are dropped.
    bool AllocPol(const Container<DynamicArray<int>>& loops, double tol);
    // Joins the holes (2-D projections in the outline's frame, linked to
    // their lists) into the corner list; false when some hole got no bridge
    // (the face keeps its corners then).
    bool AddPolHoles(const Container<Pol2d>& holes, double tol);
    // The same through the older joining, which reads the outline from the
    // projection (it must exist).
    bool AddPolHolesLegacy(const Container<Pol2d>& holes, double tol);
    // Box from the corners' positions, sphere from the box.
    void SetBox();

    void SetElemSketchMat(int e, int s, int m, int f) {
        elem = e;
        sketch = s;
        mat = m;
        fourth = f;
    }
    void SetElemSketchMat(const Pol& other) {
        SetElemSketchMat(other.elem, other.sketch, other.mat, other.fourth);
    }

    // ---- projection

    // The projection in the frame of corners 0, 1 and last, with the
    // outline's orientation; false when no frame was found (no projection).
    bool Alloc2d();
    // The same in cs; the corner list is first turned and rotated so that
    // its normal agrees with cs's K.
    bool Alloc2d(const CSys<double>& cs);
    void Reset2D() { cache.ResetObj(); }
    bool Is2D() const { return !cache.IsNull(); }

    // ---- queries

    // Normal of the corner at the first point (corners 0, 1 and last);
    // false when that triple gives none.
    bool CalcNorm(Pos3& n) const;
    // The mean of the corner positions; an empty face leaves out as it was.
    void CalculatePolCenter(Pos3& out) const;
    // Edge e runs from corner e to corner (e + 1) mod count. Its unit
    // direction (zero when its ends coincide) and its middle; false, out
    // unchanged, for an edge the face lacks.
    bool CalcEdgTan(Pos3& tan, int e) const;
    bool CalcEdgCent(int e, Pos3& out) const;
    // The unit direction out of the face across edge e, in its plane, from
    // the point at parameter t on the edge (PolEdgPerp.cpp). The side comes
    // from the loop's own turn, so holes (running against the outline) open
    // into the hole. False for an edge the face lacks, a zero edge or a face
    // without area.
    bool CalcEdgPerpOut(BRay3<double>& ray, int e, double t) const;
    // The corner least along cs's I + J from its origin (first on ties).
    bool CalculatePolCorner(Pos3& out, const CSys<double>& cs) const;
    // Corner position nearest to p (first on ties); -1 for an empty face.
    int CalcNearestPntI(const Pos3& p) const;
    // Edge nearest to p; -1 for fewer than two corners.
    int calculateNearestEdgIndex(const Pos3& p) const;
    // Parameter of p's foot on edge e, clamped to [0, 1]; 0 for a zero edge.
    double CalculateEdg_t(int e, const Pos3& p) const;
    // Largest distance of corners 2 .. n-2 from the plane of the first
    // corner; 0 for fewer than four corners or without a normal.
    double CalcPlanarDist() const;
    bool IsPolOnCS(const CSys<double>& cs, double tol) const;
    // Distances of a and b from the face's plane (through its first corner,
    // normal from the first corner triple that gives one). False, both
    // left, when no triple gives a normal.
    bool CalculatePnt2PolDist(double& da, double& db, const Pos3& a, const Pos3& b) const;
    bool IsPolEdgOnLine(int e, const Pos3& a, const Pos3& b, double tol) const;
    // The same loop read forwards or backwards from the two starts, with
    // normals within 45 degrees.
    bool IsEqual(const Pol& other, const PPI& start, const PPI& startOther) const;
    // Another edge joins the same two points (a bridge).
    bool IsJumperEdg(int e) const;
    bool IsJumperEdg(int e1, int e2) const;
    // Every edge (e included) joining the same two points as e.
    void GetEdgMultiEdg(DynamicArray<int>& out, int e) const;
    // The corner at pos is a and the next one b.
    bool checkEdgeDirection(int a, int b, int pos) const;
    // The corner after pos1 carries the point of the corner at pos2.
    bool checkEdgeDirection(int pos1, int pos2) const;
    // Corner positions; false, nothing copied, for fewer than three corners.
    bool ExportPolPntChain(VectorArray<Pos3, double>& out) const;
    // These need the projection.
    void ConvertPntToPolygon2D(Vec2<double>& out, const Pos3& p) const;
    bool IsPntInsidePolygon(const Pos3& p, double tol) const;
    bool IsPntOnPolygonCS(const Pos3& p, double tol) const;
    bool IsPntOnEdgePolygon(const Pos3& p, double tol) const;
    // The first edge within tol: outT exactly 0 or 1 at its end corners.
    // False with outEdge and outT -1 when none.
    bool IsPntOnEdgePolygon(const Pos3& p, int& outEdge, double& outT, double tol) const;
    // p on the corner at pos, else on the next one: that corner's point and
    // position.
    bool roundPntToEdgePoints(int& outPnt, int& outPos, const Pos3& p, int pos, double tol) const;
    // Appends the outline, then the holes, split at the repeated points of
    // the list; point indices, or corner positions with positions. With
    // close each loop repeats its first item at its end.
    void SeparateIh(Container<DynamicArray<int>>& out, bool close, bool positions) const;
    // One line per edge of every loop of SeparateIh, outline first: free
    // copies of the positions, or references to the table.
    void ExportEdges(Container<BaseSeg<double>>& out, bool free) const;
    // Triangles as point triples and as position triples (projection built
    // when missing); false when the face could not be cut whole.
    bool CalcTriple(DynamicArray<Vec3<int>>& outPnts, DynamicArray<Vec3<int>>& outPos);
    void Draw(Vpt<double>& /*vpt*/, e_Col /*col*/, const CSys<double>* /*cs*/) const {}
    // Snap candidates of the face near the cursor, offered to the event:
    // corners within radius (a squared pixel distance) nearest first, once
    // per point (bit 0x10000); points on edges under the event ray whose
    // corners gave none (0x800); else, with the cursor inside the face's
    // picture, where the ray meets its plane (0x40). Corners are given in
    // cs (world when null) and seen by the view kind: 6 perspective, 7
    // parallel, 0 to 5 the axis views. The picks name slot, the face's index
    // in its set (not the host element: a new face has none). Returns the
    // candidates kept.
    int CalcNearSnap(Event<double>& ev, const SSlave<Wrap<double>>& wrap, const CSys<double>* cs,
                     int viewKind, f_SnapMask mask, double radius, int slot) const;
    // Formats the corners and projected points; writes nothing.
    void Log(const char* title, int level) const;

    // ---- editing

    // Flipped when its winding's normal points away from dir, then rotated to
    // the start whose normal lies nearest to the winding's (a convex corner:
    // a reflex one's normal points the other way); a face of no area is
    // rotated to the start nearest to dir (folded to 90 degrees) and flipped
    // by it. False for fewer than three corners.
    bool AlignPol(const Pos3& dir);
    // Flipped unless its orientation agrees with other's across the shared
    // edge; both projections must exist. True when it flipped.
    bool AlignPolToPol(const Pol& other, int edge, int otherEdge);
    // The first corner stays, the rest run backwards; projection dropped.
    void FlipPol();
    // Every corner point moved onto the projection's plane.
    void FlattenPolygon();
    // Corners within tol of a listed point take its index, when the face's
    // box meets box; true when a corner changed.
    bool MergePolPointsBB(const Box3<double>& b, const DynamicArray<int>& list, double tol);
    bool MergePolPointsBB(const Box3<double>& b, const DynamicGrid<int>& grid, double tol);
    // Picked points, ordered by edge, inserted into their edges by parameter.
    void IncludePicks(const Picks& picks);
    bool GetEdgPnt0_PolPnt_next_previous(const DynamicArray<int>& positions, int point, int& outNext,
                                         int& outPrev) const;

    // ---- cuts (PolCut.cpp; they need the projection)

    using Cuts = DynamicArray<PNTEDGPARAMPARAM>;
    // The edge both cuts lie on, or -1.
    int checkPointsEdge(const PNTEDGPARAMPARAM& c1, const PNTEDGPARAMPARAM& c2) const;
    // Cuts of segment ab with the boundary, one per corner; out reset first.
    bool intersectPolygonEdge(Cuts& out, const Pos3& a, const Pos3& b, double tol) const;
    // Cuts of cs's plane (normal K) with the boundary, lineT along the cut
    // line from the first cut; out reset first.
    bool intersectPolygonPlanePrecise(Cuts& out, const CSys<double>& cs, double tol) const;
    // The chord c1-c2 leaves c1 (or c2 when c1 is off the boundary) into
    // the face.
    bool IsCutEdgInsidePolygon(const PNTEDGPARAMPARAM& c1, const PNTEDGPARAMPARAM& c2, double tol) const;
    // Boundary crossings of segment ab, those within relTol of its ends left
    // out, a crossing through a corner counted once.
    int intersectPolygonOpenEdge(const Pos3& a, const Pos3& b, double tol) const;
    int intersectPolygonOpenEdge2D(const Vec2<double>& a2, const Vec2<double>& b2, double relTol,
                                   double tol) const;
    // Where the line (origin, dir) or segment ab meets the face's plane, and
    // whether that point lies inside the face.
    bool IntersectPolygonAxis(Pos3& out, const Pos3& origin, const Pos3& dir, double tol) const;
    bool intersectPolygonAbscissa(Pos3& out, const Pos3& a, const Pos3& b, double tol) const;
};
