#pragma once
// The NURBS surface element of a polygon set: one owned NurbsSurface with
// the element attributes. Its one loop (loop 0) is the surface's four edges
// in anticlockwise order (e_AcwEdg4); its point table is the surface's.
// Bodies by operation: NSurf.cpp (life, copies, refreshing, loops, box),
// NSurfQuery.cpp (picks, evaluation, edges, comparisons), NSurfEdit.cpp
// (welding, edge refinement, extrusion, tessellation).

#include "foundation/SRef.h"
#include "geometry/mesh/ItemObj.h"
#include "geometry/surface/Surf.h"

struct BEdge;

class NSurf : public Surf {
public:
    using Sur = NurbsSurface<double>;

    SObject<Sur> surf;  // owned; empty only after taking over an empty grid cell

    // A new, empty surface on table; attributes -1.
    explicit NSurf(Pnts& table);
    // other's attributes and its surface cloned onto table, without point
    // references when noPnt.
    NSurf(Pnts& table, const NSurf& other, bool noPnt);
    NSurf(const NSurf&) = delete;
    NSurf& operator=(const NSurf&) = delete;
    ~NSurf() override;

    // Each cell's surface, row by row, taken over by a new element appended
    // to out (attributes -1); the cells are left empty.
    static void MoveNSurfGrid(Container<Surf>& out, ObjectGrid<SObject<Sur>>& grid);

    // ---- life, copies, refreshing (NSurf.cpp). Operations that change the
    // control points drop the surface's cached edge curves.
    void Copy(const Surf& other, bool noPnt) override;
    NSurf* Clone(Pnts& table) const override;
    NSurf* CloneNoPnt(Pnts& table) const override;
    void RefreshNoPnt(Pnts& table) override;
    void RefreshP_leg() override;
    void RefreshBoxRecur() override;
    void RemapPntLegacy(Remap<double>& remap) override;
    // The remap slot of a point is its srcIndex; a slot of -1 leaves the
    // control point without a point.
    void RemapElmPntToPnt(const Pnts& table) override;
    void DirtyPnt() override;

    // ---- edits and new geometry
    void ChangeWeight(const Pick& pick, double w) override;    // NSurfEdit.cpp
    void MergeEdg(const Seg& seg, const SIEO& edge) override;  // NSurf.cpp
    void PntAddLegacy(int n) override;                         // NSurf.cpp
    bool MergeSurfPoints(double tol) override;                 // NSurfEdit.cpp, and below
    bool MergeSurfPointsBB(const Surf& other, double tol) override;
    bool MergeSurfPointsBB(const Box3<double>& box, const DynamicArray<int>& pnts, double tol) override;
    bool MergeSurfPointsBB(const Seg& seg, double tol) override;
    bool MergeSurfPointsBB(const Sur& sur, double tol) override;
    void FlipSurf() override;  // NSurf.cpp
    void AlignSurf(const Vec3<double>& dir) override;
    int RefineEdge(Pnts& table, const Seg& seg, const IhPntI& edge) override;
    bool FixSingular(bool& remove) override;
    bool FixDegeneratedNorm(bool& bad) override;
    bool Extrude(Container<Surf>& out, Remap<double>& remap, Segs& shared, const SurfTopo& topo,
                 const DynamicArray<bool>& flags, const DynamicArray<BRay3<double>>& rays, double dist,
                 int growth) override;
    // No patches: false, nothing added (NSurf.cpp).
    bool SubDivide(Container<Surf>& out, Pnts& table, Container<Segs>& shared, const SurfTopo& topo,
                   int count, double tol, int hint) override;
    void Freeze(Container<Pol>& out, Pnts& table, Container<DynamicArray<int>>& edgPnts, const SurfTopo& topo,
                int density) const override;
    // Does nothing: the surface moves with its points.
    void Move(const Vec3<double>& delta) override;
    // Not a slot (NSurfPicks.cpp): the surface split at the picks that carry
    // an edge parameter (item i: the picked point) into a grid of pieces on
    // table, appended to out row by row; the picked points become the
    // pieces' corners on the edges and neighbours share their common edges.
    // This element is not changed.
    void IncludePicks(Pnts& table, Container<Sur>& out,
                      const Container<ItemObj<int, ESurPick<double>>>& picks, double tol) const;
    // Not a slot (NSurfPatch.cpp): the surface becomes the patch over two,
    // three or four boundary edges chained end to end on the remap's target
    // table (missing sides collapse to a point); each edge receives the
    // patch's edge on its side. False, the element unchanged, for another
    // count, edges that do not chain or a patch that cannot be built.
    bool Patch(Remap<double>& remap, Container<BEdge>& edges);

    // ---- evaluation (NSurfQuery.cpp). Grid picks evaluate at their
    // surface parameters; edge picks on the edge of loop 0 they name.
    bool CalcPnt(Vec3<double>& pos, const Pick& pick) const override;
    bool CalcPntNorm(BRay3<double>& ray, const Pick& pick) const override;
    bool CalcNorm(Vec3<double>& n) const override;
    // At the start corner of the domain.
    bool CalcCSys(CSys<double>& cs) const override;
    bool CalcEdgPnt(Vec3<double>& pos, const IhEdgT& at) const override;
    bool CalcEdgTan(BRay3<double>& ray, const IhEdgT& at) const override;
    bool CalcEdgNorm(Vec3<double>& n, const IhEdgT& at) const override;
    // The loop always runs anticlockwise: orient is not read.
    bool CalcEdgPerpOut(BRay3<double>& ray, e_CwAcw orient, const IhEdgT& at) const override;
    // Every distinct control point at its basis peak; records of point
    // indices outside recs are not made.
    void CalcIsoPntNorm(IsoPntNorms& recs, int elem) const override;
    bool CalculateOppositeEdgPick(ESurPick<double>& out, const ESurPick<double>& in) const override;
    int CalcOrient(int /*loop*/) const override { return 1; }
    void _CalcCenter(Vec3<double>& pos) const override;
    // Edges that are neither seams nor collapsed, each without its last point.
    void ExportPnt(DynamicArray<int>& out, int loop) const override;
    bool ExportCP(VectorArray<Vec3<double>, double>& out) const override;

    // ---- predicates (NSurf.cpp; IsFlat, IsEqual, picks in NSurfQuery.cpp)
    bool IsValid() const override { return !surf.IsNull(); }
    bool IsNaN() const override;
    bool IsEdgSingular(int loop, int edge) const override;
    bool IsEdgOuterNotSing(int loop, int edge) const override;
    bool IsFSurf() const override { return false; }
    bool IsNSurf() const override { return true; }
    bool IsLinear() const override;
    // Every control point's stored position within tol of the plane of the
    // start-corner frame.
    bool IsFlat(double tol) const override;
    // Another NURBS element whose grid names the same points, turned by any
    // number of quarter turns; weights and positions are not compared.
    bool IsEqual(const Surf& other) const override;
    void Log(const char* text, int n) const override;
    Pnts* PointsC() const override;
    int PickPnt(const Pick& pick) const override;
    double PickPntWght(const Pick& pick) const override;

    // ---- loops, edges, box and bubbles (NSurf.cpp)
    int IhCount() const override { return 1; }
    int EdgCount(int loop) const override { return loop == 0 ? 4 : 0; }
    const Segs& operator[](int loop) const override;
    Segs& operator[](int loop) override;
    const Box3<double>& Box() const override;
    Bubble3<double> Bubble(e_PAxis axis) const override;
    Bubble3<double> BubbleDEFER(e_PAxis axis) override;
    Bubble3<double> BubbleDEFER(int loop, int edge, e_PAxis axis) override;

private:
    NSurf() = default;
    // The cached edge curve of loop 0, or null for another loop or edge.
    const Seg* EdgSegC(int loop, int edge) const;
    // The cached curves hold copies of the control points.
    void DropEdgCache();
};
