#pragma once
// A polygon set that can be cut: by the faces of another such set or by a
// polyline. Cutting never changes a face or the point table; it records
// where the cuts run, as cut points and cut edges, in tables kept beside
// the faces. Cut point ids 0 .. n-1 are the table's own points, n and up
// the new cut points in order of creation; cut edges are numbered in order
// of creation and, when two sets are cut against each other, edge k of one
// is edge k of the other.
//
// Bodies: CutEdgLeg.cpp (construction, reset, registering, merging, adding
// edges), CutEdgLegQuery.cpp (lookups), CutEdgLegCut.cpp and
// CutEdgLegCutFind.cpp (cutting), CutEdgLegSplit.cpp (splitting),
// CutEdgLegExplode.cpp (pieces), CutEdgLegClassify.cpp and
// CutEdgLegUnify.cpp (booleans).

#include <cstdint>

#include "foundation/Box.h"
#include "foundation/CSys.h"
#include "foundation/Container.h"
#include "foundation/DynamicArray.h"
#include "foundation/ObjectArray.h"
#include "foundation/Vec.h"
#include "geometry/base/PNTEDGPARAMPARAM.h"
#include "geometry/polys/Polys.h"

template <class T, class V, class R, class B, class S>
class BBtree;

// Where a cut point lies on one face.
struct st_POLEDGPARAM {
    int32_t pol;  // face index
    int32_t edg;  // face edge (corner edg to the next), -1 inside the face
    double edgT;  // parameter along that edge from its first corner, -1 inside
};
static_assert(sizeof(st_POLEDGPARAM) == 16);

// One cut edge ending at a point.
struct EDGPNTI {
    int32_t edge;  // cut edge index
    int32_t end;   // 0: the point is the edge's first (edgPnt0), 1: its second (edgPnt1)
};
static_assert(sizeof(EDGPNTI) == 8);

class CutEdgLeg : public Polys {
public:
    using CutPnts = VectorArray<Vec3<double>, double>;

    CutPnts cutPnts;                            // position of every point id
    DynamicArray2D<st_POLEDGPARAM> pntpoledgt;  // per point id: the faces it lies on
    DynamicArray2D<EDGPNTI> pntEdges;           // per point id: the cut edges ending there
    DynamicArray<int> edgPnt0;                  // first point id of each cut edge
    DynamicArray<int> edgPnt1;                  // second point id of each cut edge
    DynamicArray2D<int> polEdgPnts;             // per face: cut points on its boundary
    DynamicArray2D<int> polInPnts;              // per face: cut points strictly inside it
    DynamicArray<bool> polCut;                  // per face: some cut touches it

    // Growth of the rows: records per point, ids per face.
    static constexpr int kPntRowStep = 4;
    static constexpr int kPolRowStep = 16;

    // Empty, bound to the element set; the owner adds faces and then resets
    // the tables (ReAllocEdgesMem).
    explicit CutEdgLeg(Elements& elems) : Polys(elems) {}
    // A copy of source's faces (Polys copy with newPnts and frame), with
    // clean tables, the point-to-face table and, with projections, every
    // face's projection (the cutting and splitting make those they use). The
    // copy has no surfaces, and no surface tables.
    CutEdgLeg(const Polys& source, bool newPnts, const CSys<double>* frame = nullptr,
              bool projections = true);
    CutEdgLeg(const CutEdgLeg&) = delete;
    CutEdgLeg& operator=(const CutEdgLeg&) = delete;
    ~CutEdgLeg() override = default;

    // The clean state: cutPnts equals the point table, one empty row and a
    // false flag per face, no cut edge. Row memory stays allocated.
    void ReAllocEdgesMem();

    int EdgCount() const { return edgPnt0.Count(); }
    // Point ids: the table's points and the cut points.
    int PntIdCount() const { return cutPnts.Count(); }
    bool IsNewPnt(int id) const { return id >= pnts.Count() && id < cutPnts.Count(); }

    // ---- registering (CutEdgLeg.cpp)

    // Adds the cut edge a -> b across face pol and returns its index. An end
    // without a point id becomes a new cut point registered on pol at its
    // edge and parameter (its id written back). -1, nothing changed, for a
    // face outside the set or an end naming an id that does not exist.
    int addEdge(int pol, PNTEDGPARAMPARAM& a, PNTEDGPARAMPARAM& b, double tol);
    // Registers point pnt on face pol: inside it for edg -1, else on its edge
    // edg at t, and then on every face running that edge (t or 1 - t by the
    // face's direction along it). Nothing for a face or point outside.
    void add_pntpoledgt(int pol, int pnt, int edg, double t);
    // Takes pnt off every face it was registered on.
    void remove_pntpoledgt(int pnt);
    // Merges the new cut point pnt into target (its edges move there), or,
    // with target -1, registers it afresh from rec. The table's own points,
    // ids outside and a merge into itself change nothing.
    void modifyExistingEdgPnt(int pnt, int target, const st_POLEDGPARAM* rec = nullptr);

    // ---- lookups (CutEdgLegQuery.cpp); -1 or false when nothing is found

    // A cut edge joins a and b (either way round).
    bool edgeAlreadyExist(int unused, int a, int b) const;
    // This set's point at the same end of the first cut edge at other's
    // point q that this set also has.
    int findEquivalentEdgePnt(const CutEdgLeg& other, int q) const;
    // The first cut point inside / on the boundary of face pol within tol of
    // pos in each coordinate.
    int findPntInsidePol_threshold(int pol, const Vec3<double>& pos, double tol) const;
    int findConnectionPntOnPolygonEdges(int pol, int unusedEdge, const Vec3<double>& pos, double tol) const;

    // ---- cutting (CutEdgLegCut.cpp, CutEdgLegCutFind.cpp); only the cut
    // tables change, edge k of one set being edge k of the other

    using Cuts = DynamicArray<PNTEDGPARAMPARAM>;
    using FaceTree = BBtree<double, Vec3<double>, BRay3<double>, Box3<double>, Bubble3<double>>;

    // Every face of this set against the faces of b whose boxes in tree
    // (built over b's faces) meet its box grown by tol. With near, the
    // faces of b that tree gave face j for a wider tolerance, in its order
    // (near[first[j]] .. near[first[j + 1]]), are read instead of the tree:
    // the same faces, in the same order.
    void CUT_A_B(CutEdgLeg& b, const FaceTree& tree, double tol, const int* first = nullptr,
                 const int* near = nullptr);
    // Face polOther of other against each listed face of this set. Pairs in
    // one plane are cut only along the open border edges of either face.
    void cutPolysWithPolygon(const DynamicArray<int>& list, CutEdgLeg& other, int polOther, double tol);
    // Face pol of this set, in the plane of other's face polOther, cut along
    // that face's border edges that no other face of other runs (other's
    // incidence table built; nothing without it).
    void cutAlongOpenEdges(int pol, CutEdgLeg& other, int polOther, double tol);
    // Face polA of a cut by the line where face polB of b meets its plane.
    static void cutBwithAPolygon3D(int polB, int polA, CutEdgLeg& b, CutEdgLeg& a, double tol);
    // The cut edges that segment p -> q makes across face pol: a piece of
    // face polOther of other, or with polOther -1 a polyline segment (other
    // is then this set).
    void cutPolygonWithEdge(int pol, CutEdgLeg& other, int polOther, const PNTEDGPARAMPARAM& p,
                            const PNTEDGPARAMPARAM& q, double tol);
    // rec (on face pol) and oRec (the same place on other's face polOther)
    // replaced by points an earlier cut made there, where found.
    void solveCutEdgBasePol_FindExisting(int pol, CutEdgLeg& other, int polOther, PNTEDGPARAMPARAM& rec,
                                         PNTEDGPARAMPARAM& oRec);
    // Coincident crossings of a sorted list swapped where their order would
    // leave the face.
    static void fixEdgeCuts(const Pol& face, Cuts& cuts, double tol);

    // ---- splitting and pieces (CutEdgLegSplit.cpp, CutEdgLegExplode.cpp)

    // Every cut face of three or more corners replaced, in out, by the faces
    // its cut edges divide it into (inner loops as holes, UVs carried);
    // out, which must hold no points (nothing is done otherwise), gets
    // every point id as a point. The faces split go to split.
    void splitPolysUV(DynamicArray<int>& split, Polys& out, bool fix, double tol);
    // The faces of split (made from this set, its point-to-face table
    // built) grouped into pieces joined across edges that are no cut edge;
    // per piece the cut edges bounding it and its points on no cut edge.
    // Each piece copies split's point table, unless borrow: then its faces
    // and its point-to-face table name split's table (its own stays empty),
    // and the pieces must not outlive split's points.
    void explodeSplitPolys(Container<Polys>& pieces, DynamicArray2D<int>& piecePnts,
                           Container<DynamicArray<int>>& pieceEdges, Polys& split, bool borrow = false) const;
    // Faces not flagged in polCut reached from the seeds through shared
    // points, appended to list and flagged.
    void ExportConnectedPolys_cumulative(DynamicArray<int>& list, const int* seeds, int count);
    // No later piece uses both ends of an earlier piece's edge (edges: one
    // cut edge or -1 per piece; the pieces' tables built).
    bool isExplodedPolys_SinglePiece(const Container<Polys>& pieces, const int* edges) const;

    // ---- booleans (CutEdgLegClassify.cpp, CutEdgLegUnify.cpp)

    // Where piece (a piece of this set, its point-to-face table built) lies
    // against other, whose split set otherSplit (point ids as points, its
    // point-to-face table built) holds the faces on the cut edges: 2 inside,
    // 4 outside, 3 on a face of other facing the same way, 5 facing the
    // other way. Decided at the first listed cut edge that both sides have
    // and where other has two faces or more (an edge where other is open
    // bounds no wedge); undecided when none has.
    int booleanAB(const Polys& piece, const Polys& otherSplit, const DynamicArray<int>& edges,
                  const CutEdgLeg& other, int undecided = 4) const;
    // o's faces, numbered in a's point ids, renumbered into this set's point
    // table: the ends of the cut edges to this set's ends of the same edges,
    // the rest appended as new points.
    void UnifyPointsAobj_withBobj(const CutEdgLeg& a, Polys& o);
    // dst[a's end of cut edge k] = src[b's end of edge k] for every edge,
    // when both sets have the same number of edges; entries outside either
    // array are skipped. a's edge count.
    static int copySharedPntID(const CutEdgLeg& a, DynamicArray<int>& dst, const CutEdgLeg& b,
                               const DynamicArray<int>& src);

    // Rows of the tables by id; empty (count 0, null) for a row never
    // written or an id outside. Readers use these, never a row past its end.
    template <class T>
    static int RowLen(const DynamicArray2D<T>& t, int row) {
        return row >= 0 && row < t.RowCount() ? t.Count(row) : 0;
    }
    template <class T>
    static const T* RowAt(const DynamicArray2D<T>& t, int row) {
        return RowLen(t, row) > 0 ? t.Row(row) : nullptr;
    }

private:
    void SetPolCut(int pol) {
        if (pol >= 0 && pol < polCut.Count())
            polCut[pol] = true;
    }
    bool IsPolI(int pol) const { return pol >= 0 && pol < pols.Count() && pols[pol] != nullptr; }
};
