#pragma once
// Offset surface records: the shared-edge entries of an element, its
// source, and the record's kind (FOSur for flat surfaces, GOSur for grid
// surfaces). The choice of records for a selection is OSurCreate.cpp, the
// output phases OSurOutput.cpp.

#include <cstdint>

#include "foundation/Container.h"
#include "foundation/DynamicArray.h"
#include "geometry/base/RemEdgTopo.h"
#include "geometry/curve/Element.h"
#include "geometry/offset/ShaEdg.h"
enum e_OSegExtend : int32_t;
struct EdgRail;
class RoundOpt;
template <class T>
class Nurbs;
template <class T>
class Loops;
class GrpNewPntCnt;
template <class T>
class FlatSurface;
template <class T>
class GridSurface;

// The shared edges of one element: one entry per edge, numbered flat over
// its loops (outline first, then each hole).
template <class T>
class ShaElem {
public:
    Container<ShaEdg<T>>* shaEdgs = nullptr;  // the operation's; not owned
    DynamicArray<FwdEdgI> shaEdgI;

    // n entries of (-1, -1) when n is not 0.
    ShaElem(Container<ShaEdg<T>>* edgs, int n) : shaEdgs(edgs) {
        if (n > 0)
            AllocShaEdgNull(n);
    }
    ShaElem(const ShaElem&) = delete;
    ShaElem& operator=(const ShaElem&) = delete;
    virtual ~ShaElem() = default;

    virtual bool IsFlatSur() const { return false; }
    virtual bool IsGridSur() const { return false; }
    virtual void Draw(Vpt<T>& /*vpt*/, const CSys<T>* /*cs*/) const {}

    // Entry i, or null outside the table.
    const FwdEdgI* EntryAt(int i) const { return i >= 0 && i < shaEdgI.Count() ? &shaEdgI[i] : nullptr; }

    void AllocShaEdgNull(int n) {
        shaEdgI.ReAlloc(n);
        for (int i = 0; i < n; ++i)
            shaEdgI[i] = FwdEdgI{};
    }
};

// A record made for one element of the model.
template <class T>
class SrcShaElem : public ShaElem<T> {
public:
    const Element<T>* srcElem = nullptr;  // the model's; not owned

    SrcShaElem(Container<ShaEdg<T>>* edgs, const Element<T>* src, int n)
        : ShaElem<T>(edgs, n), srcElem(src) {}

    // The flat entry of a side's edge: the edges of the loops before its
    // loop, plus its edge number; -1 when the element has no such edge.
    int FlatEdgI(const SurfEtp& side) const {
        if (!srcElem || !srcElem->IsEtpValid(EdgTopo{side.elem, side.loop, side.edge}))
            return -1;
        int k = side.edge;
        for (int l = 0; l < side.loop; ++l)
            k += srcElem->EdgCount(l);
        return k < this->shaEdgI.Count() ? k : -1;
    }
    // The side's entry becomes {index, reversed}: reversed 1 when the side
    // has an orientation, the element has one, and they differ.
    void AllocSurShaEdgI(const SurfEtp& side, int index) {
        const int k = FlatEdgI(side);
        if (k < 0)
            return;
        const bool rev = side.orient != -1 && srcElem->IsOrient() && side.orient != srcElem->Orient();
        this->shaEdgI[k] = FwdEdgI{index, rev ? 1 : 0};
    }
    // The shared edge of the edge at pt, and in side the entry's reversed
    // value at the edge's first position, its negation further on; -1 when
    // the edge has no entry.
    int CalcShaEdgI(const PntTopo& pt, int& side) const {
        const int k = FlatEdgI(SurfEtp{pt.elem, pt.loop, pt.edge, -1});
        side = 0;
        if (k < 0)
            return -1;
        const FwdEdgI& e = this->shaEdgI[k];
        side = pt.pnt == 0 ? e.reversed : -e.reversed;
        return e.index;
    }
};

// The offset record of a surface.
template <class T>
class OSur : public SrcShaElem<T> {
public:
    OSur(Container<ShaEdg<T>>* edgs, const Element<T>* src, int n) : SrcShaElem<T>(edgs, src, n) {}

    // ---- the rounding's queries

    // Appends the iso segments leaving edge into the surface, for a rail on
    // the edge's left or right; (start, count) of what was appended, (-1, 0)
    // for an edge the record does not know.
    virtual Interval CalcREdgIsoSegLeft(Container<BaseSeg<T>>& /*out*/, const SurfEtp& /*edge*/,
                                        const BaseSeg<T>& /*seg*/) const {
        return Interval(-1, 0);
    }
    virtual Interval CalcREdgIsoSegRight(Container<BaseSeg<T>>& /*out*/, const SurfEtp& /*edge*/,
                                         const BaseSeg<T>& /*seg*/) const {
        return Interval(-1, 0);
    }
    // Appends the output segments along the offset of edge, one rail record
    // each; false when the record cannot answer for the edge.
    virtual bool CalcRailSeg(Container<BaseSeg<T>>& /*out*/, DynamicArray<EdgRail>& /*rails*/,
                             const Container<Element<T>>& /*outElems*/, const SurfEtp& /*edge*/) const {
        return false;
    }
    // The round segments across a rounded edge between its right and left
    // rail, one per topology point of their output edges, appended to out;
    // (first, count). Only rails on flat output surfaces are rounded so far
    // (REdgRound.cpp).
    static Interval CalcREdgRoundSegRefFSurEdg(Container<BaseSeg<T>>& out, Container<Element<T>>& outElems,
                                               const Container<BaseSeg<T>>& rails, const EdgRail& right,
                                               const EdgRail& left, const BaseSeg<T>& edge,
                                               const RoundOpt& opt);
    // ---- corner fills round the end of one rounded edge (OSurCornRound.cpp)

    // With S and R one record: the first of its output faces whose two
    // edges at model point p end on the round's ends takes the round in
    // their place (flat records, a removal appended), else the first grid
    // cell with a corner at p gives way to a flat face; without either, a
    // flat triangle of the round and p is appended.
    static void CalcCornRoundElemOut(DynamicArray<RemEdgTopo>& rem, Container<Element<T>>& out,
                                     Points<T>& table, const OSur* S, const OSur* R, const BaseSeg<T>& round,
                                     int p);
    // The segment of F ending at p whose far ends are the round's becomes
    // the round; rem removes the next one. False when no joint matches.
    static bool CalcCornRoundFSUR(RemEdgTopo& rem, FlatSurface<T>& F, int e, const BaseSeg<T>& round, int p);
    // A flat face in place of the grid cell with a corner at p: the round
    // and the cell's two far edges; null when the round does not span them.
    // The caller owns it.
    static FlatSurface<T>* CalcCornRoundGSUR(const GridSurface<T>& S, int e, const BaseSeg<T>& round, int p);

    // Turns the output surfaces to agree with the source; grid records have
    // nothing to do.
    virtual void AlignSurfOut(Container<Element<T>>& /*out*/) {}

    // ---- records of a selection (OSurCreate.cpp)

    // A flat record for a triangle, quad, polygon island or flat surface, a
    // grid record for a Bezier or NURBS surface; null otherwise. The caller
    // owns it.
    static OSur* CreateOSur(const Element<T>* elem, Container<ShaEdg<T>>* edgs);
    // Records for the surfaces along every source branch of loops, the
    // whole rows of grid surfaces through grid records, then one ring of
    // direct neighbours; touched lists the element indices in creation
    // order. records gets one slot per element of the model.
    static void CreateOSurFromLoops(Container<SrcShaElem<T>>& records, Container<ShaEdg<T>>* edgs,
                                    DynamicArray<int>& touched, const Nurbs<T>& model, const Loops<T>& loops);
    // The output phases in their fixed order: cuts placed and shared, edges
    // divided, grid surfaces split, rows refined, flat surfaces built
    // (OSurOutput.cpp). strips: flat records build strips and rings too.
    static void CreateSurfOutFromOSurOEdg(GrpNewPntCnt& cnt, Points<T>& table, Container<Element<T>>& out,
                                          Container<Element<T>>& elems, Container<SrcShaElem<T>>& records,
                                          Container<ShaEdg<T>>& oedges, e_OSegExtend extend, bool strips,
                                          T angle, T tol);
    // The calling thread's segment list, emptied.
    static Container<BaseSeg<T>>& SegBuffM_Reset() {
        thread_local Container<BaseSeg<T>> s_buff;
        s_buff.Reset();
        return s_buff;
    }

    // ---- the output surfaces along one of the source's edges, for the
    // shared edges' row pass; grid records answer them, the base has none.

    // The knot vector of output row r along edge (edge number of loop 0).
    virtual bool ExportSurOutRowKnot(BKnot<T>& /*out*/, int /*edge*/, int /*row*/) const { return false; }
    // Output row r along edge refined to knot.
    virtual void RefineSurOutRowKnot(int /*edge*/, int /*row*/, const BKnot<T>& /*knot*/) {}
    // The output surfaces' outer edges along edge and along the other
    // record's otherEdge become one set of points; false when they did not
    // match (nothing welded).
    virtual bool WeldSurOutOuterEdg(NewPntCnt& /*cnt*/, Container<Element<T>>& /*out*/, int /*edge*/,
                                    OSur& /*other*/, int /*otherEdge*/) {
        return false;
    }
    // The outer edge points along edge get new indices.
    virtual void RefreshNoPntSurOutOuterEdg(NewPntCnt& /*cnt*/, Container<Element<T>>& /*out*/,
                                            int /*edge*/) {}
    // Appends copies of the outer edge's segments along edge.
    virtual void ExportSurfOutOuterEdg(Container<BaseSeg<T>>& /*segs*/, const Container<Element<T>>& /*out*/,
                                       int /*edge*/) const {}
};

extern template class OSur<double>;
