#pragma once
// The surface element of a polygon set: a surface the set keeps beside its
// faces (Container<Surf>), with the three attributes it hands to the host
// mesh (the host element it came from, its sketch colour, its material).
// The set, the snapping and the edit tools copy, refresh, weld, edit,
// evaluate, pick and tessellate surfaces through the operations below
// without knowing their kind: NSurf owns one NURBS surface, the flat kind a
// planar face bounded by closed loops. The operations are declared in their
// slot order; every one is pure here.
//
// Elements live on a point table: their control points name its points by
// index, so that neighbours share the points of a common edge. Loops and
// edges are addressed by index; an index the element does not have is
// refused (false, -1, an untouched output), never read.

#include <cstdint>

#include "foundation/Box.h"
#include "foundation/CSys.h"
#include "foundation/Container.h"
#include "foundation/DynamicArray.h"
#include "foundation/ObjectArray.h"
#include "foundation/PAxis.h"
#include "foundation/PairObj.h"
#include "foundation/Vec.h"
#include "geometry/base/GeomFwd.h"
#include "geometry/mesh/SurfElemIds.h"

class Pol;
template <class T>
struct Edg4;
// The surface topology of a polygon set: per point the incident surface
// edges, one entry per shared edge.
class SurfTopo;

class Surf {
public:
    using Seg = BaseSeg<double>;
    using Segs = Container<Seg>;
    using Pnts = Points<double>;
    using Pick = GeomPick<double>;
    // Per point index, the surface points lying on it with their normals.
    using IsoPntNorms = Container<Container<PairObj<SIEP, BRay3<double>>>>;

    int32_t elemIndex = -1;  // host element read from or belonging to, -1 none
    int32_t sketch = -1;     // sketch colour, -1 none
    int32_t mat = -1;        // material, -1 none

    Surf() = default;
    Surf(const Surf&) = default;
    Surf& operator=(const Surf&) = default;

    // ---- attributes, handed to every polygon a tessellation makes

    void SetElemSketchMat(int elem, int sketchCol, int material) {
        elemIndex = elem;
        sketch = sketchCol;
        mat = material;
    }
    void CopyAttributes(const Surf& other) { SetElemSketchMat(other.elemIndex, other.sketch, other.mat); }

    // ---- slots 0 to 10: life, copies, refreshing

    virtual ~Surf() = default;
    // This element becomes a copy of other, which must be of the same kind
    // (another kind is refused and nothing changes), with its attributes;
    // noPnt leaves the control points without points.
    virtual void Copy(const Surf& other, bool noPnt) = 0;
    // New elements on table, owned by the caller.
    virtual Surf* Clone(Pnts& table) const = 0;
    virtual Surf* CloneNoPnt(Pnts& table) const = 0;
    // Control points without a point get new points of table.
    virtual void RefreshNoPnt(Pnts& table) = 0;
    // Control points re-read their positions from the element's table.
    virtual void RefreshP_leg() = 0;
    virtual void RefreshBoxRecur() = 0;
    virtual void RemapPntLegacy(Remap<double>& remap) = 0;
    // Every control point's index i becomes the remap slot of point i of
    // table; an index outside table stays.
    virtual void RemapElmPntToPnt(const Pnts& table) = 0;
    virtual void DirtyPnt() = 0;

    // ---- slots 11 to 27: edits, welding, orientation, new geometry

    virtual void ChangeWeight(const Pick& pick, double w) = 0;
    // The named edge takes the segment's control points.
    virtual void MergeEdg(const Seg& seg, const SIEO& edge) = 0;
    // n added to every point index (an index of none stays none).
    virtual void PntAddLegacy(int n) = 0;
    // Welding of control points lying within tol of each other: within the
    // element, with another element, with listed points in a box, with a
    // segment's and with a NURBS surface's control points. True when any
    // control point was rebound.
    virtual bool MergeSurfPoints(double tol) = 0;
    virtual bool MergeSurfPointsBB(const Surf& other, double tol) = 0;
    virtual bool MergeSurfPointsBB(const Box3<double>& box, const DynamicArray<int>& pnts, double tol) = 0;
    virtual bool MergeSurfPointsBB(const Seg& seg, double tol) = 0;
    virtual bool MergeSurfPointsBB(const NurbsSurface<double>& sur, double tol) = 0;
    virtual void FlipSurf() = 0;
    // Turned over when the normal points away from dir.
    virtual void AlignSurf(const Vec3<double>& dir) = 0;
    // Edge {loop, index} replaced by a refined segment; the opposite edge, at
    // which refining continues into the next surface, or -1.
    virtual int RefineEdge(Pnts& table, const Seg& seg, const IhPntI& edge) = 0;
    // remove tells the caller to delete the element.
    virtual bool FixSingular(bool& remove) = 0;
    // bad when no normal can be made.
    virtual bool FixDegeneratedNorm(bool& bad) = 0;
    // The offset copy along the per-point rays and its side walls, appended
    // to out on the remap's target table; shared holds one slot per topology
    // edge for the offset edges neighbours share, flags one per element.
    virtual bool Extrude(Container<Surf>& out, Remap<double>& remap, Segs& shared, const SurfTopo& topo,
                         const DynamicArray<bool>& flags, const DynamicArray<BRay3<double>>& rays,
                         double dist, int growth) = 0;
    // Patches appended to out; shared holds segment lists per topology edge.
    virtual bool SubDivide(Container<Surf>& out, Pnts& table, Container<Segs>& shared, const SurfTopo& topo,
                           int count, double tol, int hint) = 0;
    // Polygons appended to out on table; edgPnts holds per topology edge the
    // points of the first surface that tessellated it.
    virtual void Freeze(Container<Pol>& out, Pnts& table, Container<DynamicArray<int>>& edgPnts,
                        const SurfTopo& topo, int density) const = 0;
    virtual void Move(const Vec3<double>& delta) = 0;

    // ---- slots 28 to 41: evaluation at picks, edges and control points

    virtual bool CalcPnt(Vec3<double>& pos, const Pick& pick) const = 0;
    // Point and unit normal.
    virtual bool CalcPntNorm(BRay3<double>& ray, const Pick& pick) const = 0;
    // One normal of the whole element.
    virtual bool CalcNorm(Vec3<double>& n) const = 0;
    virtual bool CalcCSys(CSys<double>& cs) const = 0;
    virtual bool CalcEdgPnt(Vec3<double>& pos, const IhEdgT& at) const = 0;
    virtual bool CalcEdgTan(BRay3<double>& ray, const IhEdgT& at) const = 0;
    // The surface normal at an edge point.
    virtual bool CalcEdgNorm(Vec3<double>& n, const IhEdgT& at) const = 0;
    // At an edge point, pointing out of the surface in its tangent plane.
    virtual bool CalcEdgPerpOut(BRay3<double>& ray, e_CwAcw orient, const IhEdgT& at) const = 0;
    // Per control point, where it sits on the element and the normal there,
    // appended to the list of its point index (elem the element's index).
    virtual void CalcIsoPntNorm(IsoPntNorms& recs, int elem) const = 0;
    // The pick on the opposite edge; false when there is none.
    virtual bool CalculateOppositeEdgPick(ESurPick<double>& out, const ESurPick<double>& in) const = 0;
    // 1 anticlockwise, 0 clockwise, -1 undetermined.
    virtual int CalcOrient(int loop) const = 0;
    virtual void _CalcCenter(Vec3<double>& pos) const = 0;
    // The loop's boundary point indices, appended.
    virtual void ExportPnt(DynamicArray<int>& out, int loop) const = 0;
    // Control-point positions, appended; false when some control point has
    // no position to give.
    virtual bool ExportCP(VectorArray<Vec3<double>, double>& out) const = 0;

    // ---- slots 42 to 54: predicates and point queries

    // The element has geometry.
    virtual bool IsValid() const = 0;
    virtual bool IsNaN() const = 0;
    // The edge has collapsed to one point.
    virtual bool IsEdgSingular(int loop, int edge) const = 0;
    // A real boundary edge: not a seam, not collapsed.
    virtual bool IsEdgOuterNotSing(int loop, int edge) const = 0;
    virtual bool IsFSurf() const = 0;
    virtual bool IsNSurf() const = 0;
    // Every boundary straight.
    virtual bool IsLinear() const = 0;
    virtual bool IsFlat(double tol) const = 0;
    // The same element built on the same points.
    virtual bool IsEqual(const Surf& other) const = 0;
    virtual void Log(const char* text, int n) const = 0;
    // The table the element lives on (null when it has none).
    virtual Pnts* PointsC() const = 0;
    // Point index (-1) and weight (-1.0) at a pick, when it names a control point.
    virtual int PickPnt(const Pick& pick) const = 0;
    virtual double PickPntWght(const Pick& pick) const = 0;

    // ---- slots 55 to 62: loops, edges, box and bubbles

    virtual int IhCount() const = 0;
    virtual int EdgCount(int loop) const = 0;
    // The loop's edge segments (empty for a loop the element does not have).
    virtual const Segs& operator[](int loop) const = 0;
    virtual Segs& operator[](int loop) = 0;
    virtual const Box3<double>& Box() const = 0;
    virtual Bubble3<double> Bubble(e_PAxis axis) const = 0;
    // Refreshed for the axis first.
    virtual Bubble3<double> BubbleDEFER(e_PAxis axis) = 0;
    virtual Bubble3<double> BubbleDEFER(int loop, int edge, e_PAxis axis) = 0;

    // ---- shared queries written over the slots (SurfUtil.cpp)

    // The pick's edge parameter becomes the middle parameter of edge EdgI of
    // loop Ih; false, the pick unchanged, for an edge the surface lacks.
    bool SnapPickToCenter(ESurPick<double>& pick) const;

    // Edges over all loops.
    int CalcEdgCount() const;
    // Appends a copy of every real boundary edge (IsEdgOuterNotSing), loop
    // by loop; without point references when noPnt.
    void ExportEdges(Segs& out, bool noPnt) const;
    // The candidate whose element's normal makes the smallest angle with dir
    // (the first of equal angles); all fields -1 without candidates. A
    // candidate naming no element of elems never wins over one that does.
    static SIEO FindMostAlignedSurfI(const Vec3<double>& dir, const Container<Surf>& elems,
                                     DynamicArray<SIEO> cands);

    // ---- creators: new elements on table appended to out (SurfCreate.h)

    // Flat and NURBS elements filling the region of four edge chains; each
    // new element's index is appended to idx.
    static void CreatePatch(Container<Surf>& out, Pnts& table, DynamicArray<int>& idx,
                            const Edg4<Segs>& chains, double tol);
    // A planar profile swept along rail frames with scale and twist keys;
    // an open rail with a closed profile gets end caps.
    static void CreateRailLoft(Container<Surf>& out, Pnts& table,
                               const Container<DynamicArray<CSys<double>>>& frames,
                               const VectorArray<Vec2<double>, double>& keys, bool closedRail,
                               const Segs& profile, bool closedProfile, double aspect,
                               const Vec2<double>& origin);
    // The side element between two matching segments; its index, or -1.
    static int CreateExtrude2Seg(Container<Surf>& out, Pnts& table, const Seg& a, const Seg& b);
    // The side elements between a surface element and its displaced copy;
    // with wall given, only on the edges of a it answers true for (loop,
    // edge).
    static void CreateBridge2Surf(Container<Surf>& out, Pnts& table, const Surf& a, const Surf& b,
                                  bool (*wall)(int loop, const Seg& edge) = nullptr);
};
