#pragma once
// The flat surface element of a polygon set: a planar face bounded by closed
// curve loops on the element's point table, loop 0 the outline and every
// further loop a hole. Edge j of loop i is segment j of that loop. The
// polygon set makes one from a host polygon whose edges may be shared with
// NURBS surfaces; roofs, windows, stairs, fillets and curve groups build
// flat faces with it.
// Bodies by operation: FSurf.cpp (construction, copies, refreshing, queries,
// loops and boxes), FSurfEdit.cpp (weights, welding, orientation, repair,
// edge refinement, picked points), FSurfTess.cpp (extrusion, tessellation).
// A loop or edge index the element does not have is refused, never read.

#include "foundation/Container.h"
#include "foundation/DynamicArray.h"
#include "geometry/curve/NurbsCurve.h"
#include "geometry/mesh/ItemObj.h"
#include "geometry/surface/Surf.h"
#include "view/ESurPick.h"

class FSurf : public Surf {
public:
    using Cur = NurbsCurve<double>;
    using Loops = Container<Cur>;
    // Per loop, the picks keyed by segment index (ascending), each with the
    // point index the split takes.
    using PickAt = ItemObj<int, PairObj<int, ESurPick<double>>>;
    using LoopPicks = Container<ObjectArray<PickAt>>;

    Pnts* pnts = nullptr;  // the table the element and its loops live on; not owned
    Loops loops;           // owned; 0 the outline, 1.. the holes

    // ---- construction (FSurf.cpp); new elements have attributes -1

    explicit FSurf(Pnts& table) : pnts(&table) {}
    // other's attributes and its loops cloned onto table in order, without
    // point references when noPnt.
    FSurf(Pnts& table, const FSurf& other, bool noPnt);
    // One loop, the outline: clones of segs (same points), closed, boxed.
    FSurf(Pnts& table, const Segs& segs);
    FSurf(const FSurf&) = delete;
    FSurf& operator=(const FSurf&) = delete;
    ~FSurf() override = default;

    // A new empty loop on the table (not closed, no box), appended.
    Cur* AddEmptyCurM(int growth);
    // A loop of clones of segs; closing and boxing are left to the next
    // refresh (RefreshNoPnt).
    void AddHole(const Segs& segs, int growth);
    // A closed polyline through the given points of the table, appended.
    void AllocPolygon(const DynamicArray<int>& idx);
    // The loops of a host polygon with holes (outline first, then one per
    // hole, each a closed point list: the first point repeated at the end;
    // the host polygon's own list is split so by the polygon set's
    // SeparateIh): an edge the topology knows takes the shared
    // NURBS edge segment, oriented, so the face follows a curved neighbour
    // exactly; any other edge is a line.
    void AllocPolygon(const Container<DynamicArray<int>>& lists, const SurfTopo& topo);
    // The same from a host polygon, its holes joined by bridges split off
    // (Pol::SeparateIh); false, nothing added, for fewer than three corners,
    // a loop of fewer than three, or a corner repeated other than by a bridge.
    bool AllocPolygon(const Pol& pol, const SurfTopo& topo);
    // One loop of segs remapped into the remap's target table, closed by a
    // line when its ends do not meet; false, nothing added, for no segments
    // or a single straight one.
    bool AllocPatchRemap(Remap<double>& remap, const Segs& segs);
    // A chain of one or more segments closes: the last one's end locked to
    // the first one's start (one segment: closed, or locked to itself). An
    // empty chain does not.
    static bool IsClosedLocked(const Segs& segs, double tol);

    // Inside the loops seen along the axis.
    bool IsPntInsideFSurf(const Vec3<double>& p, e_PAxis axis, double tol) const;

    // The loop, or null for an index the element does not have.
    const Cur* LoopAt(int loop) const { return loop >= 0 && loop < loops.Count() ? loops[loop] : nullptr; }
    Cur* LoopAtM(int loop) { return loop >= 0 && loop < loops.Count() ? loops[loop] : nullptr; }
    const Seg* SegAt(int loop, int edge) const {
        const Cur* c = LoopAt(loop);
        return c ? c->SegAt(edge) : nullptr;
    }
    Seg* SegAtM(int loop, int edge) {
        Cur* c = LoopAtM(loop);
        return c ? c->SegAtM(edge) : nullptr;
    }

    // ---- slots: life, copies, refreshing (FSurf.cpp)

    void Copy(const Surf& other, bool noPnt) override;
    FSurf* Clone(Pnts& table) const override;
    FSurf* CloneNoPnt(Pnts& table) const override;
    void RefreshNoPnt(Pnts& table) override;
    void RefreshP_leg() override;
    void RefreshBoxRecur() override;
    void RemapPntLegacy(Remap<double>& remap) override;
    void RemapElmPntToPnt(const Pnts& table) override;
    void DirtyPnt() override;

    // ---- slots: edits and new geometry
    void ChangeWeight(const Pick& pick, double w) override;    // FSurfEdit.cpp
    void MergeEdg(const Seg& seg, const SIEO& edge) override;  // FSurf.cpp
    void PntAddLegacy(int n) override;                         // FSurf.cpp
    bool MergeSurfPoints(double tol) override;                 // FSurfEdit.cpp, to FixDegeneratedNorm
    bool MergeSurfPointsBB(const Surf& other, double tol) override;
    bool MergeSurfPointsBB(const Box3<double>& box, const DynamicArray<int>& pnts, double tol) override;
    bool MergeSurfPointsBB(const Seg& seg, double tol) override;
    bool MergeSurfPointsBB(const NurbsSurface<double>& sur, double tol) override;
    void FlipSurf() override;  // FSurf.cpp
    void AlignSurf(const Vec3<double>& dir) override;
    // Always -1: a flat element has no opposite edge to carry refining on.
    int RefineEdge(Pnts& table, const Seg& seg, const IhPntI& edge) override;
    bool FixSingular(bool& remove) override;
    bool FixDegeneratedNorm(bool& bad) override;
    // Loop segments split at picked points (picks per loop, one list per
    // loop; a missing or empty list keeps the loop), so the loops pass
    // through them. A pick at a segment's end, or naming no segment of its
    // loop or no point of the table, is skipped.
    void IncludePicks(Pnts& table, const LoopPicks& picks);
    // FSurfTess.cpp. The offset copy along the rays, taking offset edges
    // neighbours made before from shared; walls on edges only this element
    // reaches among the flagged ones; false when such a wall stands on an
    // edge that is not open.
    bool Extrude(Container<Surf>& out, Remap<double>& remap, Segs& shared, const SurfTopo& topo,
                 const DynamicArray<bool>& flags, const DynamicArray<BRay3<double>>& rays, double dist,
                 int growth) override;
    // A slab (or with height 0 one face) from segment loops, outline first:
    // the base at offset along dir, the top at height + offset, side walls
    // between, both faces turned out of the slab.
    static void Extrude(Container<Surf>& out, Pnts& table, const Container<Segs>& loops,
                        const Vec3<double>& dir, double height, double offset, int material);
    // No patches: false (FSurfEdit.cpp).
    bool SubDivide(Container<Surf>& out, Pnts& table, Container<Segs>& shared, const SurfTopo& topo,
                   int count, double tol, int hint) override;
    // One polygon, its holes joined in by bridges, turned to the element's
    // normal. An edge outside the topology is sampled for this element
    // alone; a collapsed edge adds no corner. No polygon when the element
    // has no normal or a sample is not finite.
    void Freeze(Container<Pol>& out, Pnts& table, Container<DynamicArray<int>>& edgPnts, const SurfTopo& topo,
                int density) const override;
    void Move(const Vec3<double>& delta) override;  // FSurf.cpp

    // ---- slots: evaluation and queries (FSurf.cpp)

    bool CalcPnt(Vec3<double>& pos, const Pick& pick) const override;
    bool CalcPntNorm(BRay3<double>& ray, const Pick& pick) const override;
    bool CalcNorm(Vec3<double>& n) const override;
    bool CalcCSys(CSys<double>& cs) const override;
    bool CalcEdgPnt(Vec3<double>& pos, const IhEdgT& at) const override;
    bool CalcEdgTan(BRay3<double>& ray, const IhEdgT& at) const override;
    bool CalcEdgNorm(Vec3<double>& n, const IhEdgT& at) const override;
    bool CalcEdgPerpOut(BRay3<double>& ray, e_CwAcw orient, const IhEdgT& at) const override;
    void CalcIsoPntNorm(IsoPntNorms& recs, int elem) const override;
    bool CalculateOppositeEdgPick(ESurPick<double>& out, const ESurPick<double>& in) const override;
    int CalcOrient(int loop) const override;
    void _CalcCenter(Vec3<double>& pos) const override;
    void ExportPnt(DynamicArray<int>& out, int loop) const override;
    bool ExportCP(VectorArray<Vec3<double>, double>& out) const override;

    bool IsValid() const override;
    bool IsNaN() const override;
    bool IsEdgSingular(int loop, int edge) const override;
    bool IsEdgOuterNotSing(int loop, int edge) const override;
    bool IsFSurf() const override { return true; }
    bool IsNSurf() const override { return false; }
    bool IsLinear() const override;
    bool IsFlat(double /*tol*/) const override { return false; }
    bool IsEqual(const Surf& other) const override;
    void Log(const char* text, int n) const override;
    Pnts* PointsC() const override { return pnts; }
    int PickPnt(const Pick& pick) const override;
    double PickPntWght(const Pick& pick) const override;

    int IhCount() const override { return loops.Count(); }
    int EdgCount(int loop) const override {
        const Cur* c = LoopAt(loop);
        return c ? c->SegCount() : 0;
    }
    const Segs& operator[](int loop) const override;
    Segs& operator[](int loop) override;
    const Box3<double>& Box() const override;
    Bubble3<double> Bubble(e_PAxis axis) const override;
    Bubble3<double> BubbleDEFER(e_PAxis axis) override;
    Bubble3<double> BubbleDEFER(int loop, int edge, e_PAxis axis) override;

private:
    // The control point a pick names, or null.
    const PRef<double>* PickRef(const Pick& pick) const;
    // The outline's segments turned by one place (the first becomes the last).
    void RotateOutline();
};
