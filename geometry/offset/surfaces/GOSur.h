#pragma once
// The offset record of a grid surface: cuts on the surface's own iso curves,
// joined across the surface into cut segments, which split the surface into
// a grid of new surfaces. Cuts come from edge offsets or, for the cloning of
// divided surfaces, from equal divisions of the edges.
//
// u iso curves stand at constant v and run from edge 3 to edge 1, the first
// on edge 0; v iso curves stand at constant u and run from edge 0 to edge 2,
// the first on edge 3. cutSegU joins the cuts of the u iso curves (so it
// runs in v), cutSegV those of the v iso curves.
//
// Built once for double: GOSurCuts.cpp (cut placement), GOSurCutsOffset.cpp
// (cuts from the offset edges), GOSurCutSeg.cpp (cut segments and their
// crossings), GOSurOut.cpp (the output grid), GOSurRows.cpp (outer edges
// and knot rows for the shared edges' row pass), GOSurRound.cpp (what the
// rounding reads) and GOSur.cpp (life and preview).

#include <cstdint>

#include "foundation/Container.h"
#include "foundation/DynamicArray.h"
#include "foundation/ObjectArray.h"
#include "foundation/Vec.h"
#include "geometry/base/Cut.h"
#include "geometry/base/Points.h"
#include "geometry/curve/segments/BaseSeg.h"
#include "geometry/offset/surfaces/OSur.h"

// Both ends of a grid surface direction clamped (no closed direction).
template <class T>
bool IsKnotClampedBoth(const BKnot<T>& k) {
    return k.p >= 0 && k.count > 2 * k.p + 1 && k.IsClampedStart() && k.IsClampedEnd();
}
#include "geometry/surface/grid/GridSurface.h"

template <class T>
class GOSur : public OSur<T> {
public:
    using Seg = BaseSeg<T>;
    using CutT = Cut<T, Vec3<T>>;
    using CutList = ObjectArray<CutT>;
    using Pieces = Container<Container<Seg>>;

    Container<Seg> isoSegU;
    Container<Seg> isoSegV;
    ObjectArray<CutList> isoCutsU;  // one list per u iso curve
    ObjectArray<CutList> isoCutsV;
    Pieces divIsoU;  // per u iso curve, its pieces between its cuts
    Pieces divIsoV;
    DynamicArray<Range<T>> cutRangeV;  // per cut segment, the span of its cuts' parameters
    DynamicArray<Range<T>> cutRangeU;
    Container<Seg> cutSegV;
    Container<Seg> cutSegU;
    Pieces divCutSegV;  // per cut segment, its pieces between its crossings
    Pieces divCutSegU;
    DynamicGrid<int> surOutGrid;     // output index per cell (u interval, v interval); -1 none
    DynamicGrid<int> surOutGridFit;  // without empty rows and columns; empty when a gap remains
    int32_t sideFlags = 0;
    Container<Element<T>>* surOut = nullptr;  // the list AllocSurOut filled; not owned

    // Over src (not owned): both iso curve lists, their points made dirty so
    // that what is made on them gets new points.
    GOSur(Container<ShaEdg<T>>* edgs, const GridSurface<T>& src);

    bool IsGridSur() const override { return true; }
    // The preview: every iso curve dotted outside its cuts, in each
    // direction up to the first curve without cuts.
    void Draw(Vpt<T>& vpt, const CSys<T>* cs) const override;
    const GridSurface<T>& Src() const { return static_cast<const GridSurface<T>&>(*this->srcElem); }

    // ---- cuts (GOSurCuts.cpp)

    // Edges divided into equal pieces: counts holds one division count per
    // edge (0 to 3). A clamped direction gets cut lines through the larger
    // count of its two edges. Always true.
    bool AllocISoCutsFromDivEdg(NewPntCnt& cnt, const DynamicArray<unsigned>& counts);
    // Cut pairs a (on the first iso curve) and b (on the last), spread over
    // the iso curves between; a direction 1 reads a side from its end.
    void CalcIsoSegUCuts(NewPntCnt& cnt, ObjectArray<CutList>& cuts, const Container<Seg>& isos,
                         const DynamicArray<CutT>& a, const DynamicArray<CutT>& b, e_FwdRev dirA,
                         e_FwdRev dirB);
    // The same on the v side; works on isoSegV whatever list it is given.
    void CalcIsoSegVCuts(NewPntCnt& cnt, ObjectArray<CutList>& cuts, const Container<Seg>& isos,
                         const DynamicArray<CutT>& a, const DynamicArray<CutT>& b, e_FwdRev dirA,
                         e_FwdRev dirB);
    // Every iso curve divided at its cuts into divIsoU and divIsoV.
    void DivideIsoCuts();

    // ---- cuts from edge offsets (GOSurCutsOffset.cpp)

    // Every iso curve leaving an edge with an offset edge gets a cut at the
    // edge's offset value, measured along it from the edge (limited to its
    // length; within tol of the edge, at the edge), on a new point.
    void AllocIsoCutsFromOffset(GrpNewPntCnt& cnt, T tol);
    // The cuts of the boundary iso curves go to the offset edges they lie
    // on, so that the neighbours continue the same cut lines.
    void AddSharedCuts(NewPntCnt& cnt, T tol);
    // The offset edges' unified cuts spread over the clamped directions
    // (opposite edges with equal cut counts), every list then sorted by
    // parameter. Always true.
    bool AllocISoCutsFromOEdg(NewPntCnt& cnt);
    // A side whose offset edge holds cuts while the opposite side's holds
    // none: the opposite edge takes a cut (new point) where the iso curve
    // through each cut meets it, and is divided again, so the surface is
    // split along that iso curve and the neighbour across takes the cut
    // too. Nothing for cuts at a corner. True when something was carried.
    bool CarryOneSidedCuts(NewPntCnt& cnt, T tol);

    // ---- cut segments (GOSurCutSeg.cpp)

    // One cut segment per cut index of each direction.
    void AllocCutSeg();
    // Crosses every cutSegV with every cutSegU and divides both at the
    // crossings. Always true.
    bool AllocDivCutSeg(NewPntCnt& cnt, double tol);

    // ---- output (GOSurOut.cpp)

    // Splits the source along the divided cut segments into new surfaces on
    // table, appended to out; the source's dirty copy when it is not split.
    void AllocSurOut(NewPntCnt& cnt, Points<T>& table, Container<Element<T>>& out, int grow);
    // Welds the shared edges of neighbouring cells. True.
    bool WeldSurOutInnerEdg(NewPntCnt& cnt, Container<Element<T>>& out);

    // ---- outer edges and knot rows of the split (GOSurRows.cpp)

    // Cells along edge e (rows for even e, columns for odd e); 0 when any of
    // them is missing.
    int CalcSurfOut_EdgSegCount(int e) const;
    // The edge point count on edge e of the surface at position k of the n
    // cells along e, counted from the edge's start when dir is not 0, else
    // from its end; 0 without such a surface in out.
    int CalcSurfOut_EdgSegPntCount(const Container<Element<T>>& out, int e, int k, int n, e_CwAcw dir) const;
    // Point m on edge e of that surface, counted along the edge when dir is
    // 1, else from its end; null outside.
    PRef<T>* CalcSurfOut_EdgSegPM(Container<Element<T>>& out, int e, int k, int n, int m, e_CwAcw dir) const;
    bool ExportSurOutRowKnot(BKnot<T>& out, int edge, int row) const override;
    void RefineSurOutRowKnot(int edge, int row, const BKnot<T>& knot) override;
    // False, welding nothing, when the two edges have different cell counts
    // or none (other not a grid record).
    bool WeldSurOutOuterEdg(NewPntCnt& cnt, Container<Element<T>>& out, int edge, OSur<T>& other,
                            int otherEdge) override;
    void RefreshNoPntSurOutOuterEdg(NewPntCnt& cnt, Container<Element<T>>& out, int edge) override;
    void ExportSurfOutOuterEdg(Container<Seg>& segs, const Container<Element<T>>& out,
                               int edge) const override;

    // ---- rounding (GOSurRound.cpp)

    // Clones of the iso curves leaving edge (an edge number 0 to 3), in the
    // order and direction the rail on its left or right reads them; (-1, 0)
    // for another edge.
    Interval CalcREdgIsoSegLeft(Container<Seg>& out, const SurfEtp& edge, const Seg& seg) const override;
    Interval CalcREdgIsoSegRight(Container<Seg>& out, const SurfEtp& edge, const Seg& seg) const override;
    // The far edges of the first cells along edge, one rail each; false
    // (nothing appended) when the split has fewer than two cells across it.
    bool CalcRailSeg(Container<Seg>& out, DynamicArray<EdgRail>& rails, const Container<Element<T>>& outElems,
                     const SurfEtp& edge) const override;
    // Bit e set for every edge whose offset slice holds a value other than
    // 0 (a NaN counts): the edges whose side strip the round replaces.
    int32_t CalcSideSurfFlag() const;
    // The cells along the flagged edges deleted, their slots in out null.
    void RemoveSideSurf(Container<Element<T>>& out);
    // The same on every grid record.
    static void RemoveSideSurf(Container<Element<T>>& out, Container<SrcShaElem<T>>& records);

private:
    Interval CalcREdgIsoSeg(Container<Seg>& out, const SurfEtp& edge, const Seg& seg, bool left) const;
    void CalcIsoSegCuts(NewPntCnt& cnt, ObjectArray<CutList>& cuts, const Container<Seg>& isos,
                        const DynamicArray<CutT>& a, const DynamicArray<CutT>& b, e_FwdRev dirA,
                        e_FwdRev dirB);
    // One side of AllocCutSeg: the cuts of isos (standing at posIso)
    // reshaping the cross iso curve nearest their middle parameter (cross
    // curves standing at posCross).
    void AllocCutSegSide(Container<Seg>& out, DynamicArray<Range<T>>& ranges,
                         const ObjectArray<CutList>& cuts, const Container<Seg>& isos,
                         const Container<Seg>& cross, const KnotIso<T>& posIso, const KnotIso<T>& posCross);
    // One cell of the split; false when it makes nothing.
    bool AllocSurOutCell(Points<T>& table, Container<Element<T>>& out, int grow, int r, int N);
    // The surface of cell (r, c) of surOutGrid in surOut, or null.
    GridSurface<T>* CellSur(int r, int c) const;
    // Cell (r, c) at position k along edge e and depth d; false outside.
    bool EdgCell(int e, int k, int d, int& r, int& c) const;
    // The line of cells across edge e at position a counts from the grid's
    // far end (its knot vectors read reversed).
    bool RowRev(int e) const;
};

extern template class GOSur<double>;
