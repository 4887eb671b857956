#pragma once
// Branches of region loops read from a NURBS model: every listed edge, or
// without a list every edge of every element. The model's corner table
// (Nurbs::AllocPntTopo) must be current. Built in LoopsBranch.cpp.

#include "foundation/DynamicArray.h"
#include "geometry/loops/Loops.h"
#include "geometry/mesh/nurbs/Nurbs.h"

template <class T, class E>
class NurbsSrcObj : public LoopsSrcObj<T> {
public:
    const Nurbs<T>* model = nullptr;         // not owned
    const DynamicArray<E>* edges = nullptr;  // not owned; null: every edge

    NurbsSrcObj(const Nurbs<T>& m, const DynamicArray<E>* list) : model(&m), edges(list) {}

    void CalcBranchBP_STEP1(DynamicArray<SrcBranch<T>>& branches, DynamicArray<BranchP<T>>& bps,
                            DynamicArray<int>& ptBranch, DynamicArray<Interval>& pntBp) const override;
    void CalcBranchBPFlat_STEP1(DynamicArray<SrcBranch<T>>& branches, DynamicArray<BranchP<T>>& bps,
                                DynamicArray<int>& ptBranch, DynamicArray<Interval>& pntBp,
                                const CSys<T>* cs) const override;
    void CalcBranchPosBB(DynamicArray<Vec2<T>>& positions, Box2<T>& box, Range<T>& depth,
                         const LoopBranch<T>& b, const CSys<T>* cs) const override;
    int EdgPntTpCount(const EdgTopo& edge) const override;
    const Points<T>* PointsC() const override { return &model->pnts; }
    const BaseSeg<T>* SrcSeg(const EdgTopo& edge) const override;

    // The element of an edge when the edge is valid on it, else null.
    const Element<T>* EdgElem(const EdgTopo& edge) const {
        const Element<T>* e = model->ElemAt(edge.elem);
        return e && e->IsEtpValid(edge) ? e : nullptr;
    }
    // The branch of one edge: its fields, and for an open edge the corners
    // of both end points cleared in ptBranch and their runs emptied.
    void AllocSrcBranch(SrcBranch<T>& b, int index, const EdgTopo& edge, DynamicArray<int>& ptBranch,
                        DynamicArray<Interval>& pntBp) const;
    // Appends the ends of the point's branches, sorted by angle; the run.
    Interval CalcBranchBPFlat_pnt(DynamicArray<BranchP<T>>& bps, const DynamicArray<SrcBranch<T>>& branches,
                                  const DynamicArray<int>& ptBranch, int point, const CSys<T>* cs) const;

private:
    // The branches of the listed (or all) edges, with the corner-to-branch
    // array filled; surfaces only take listed edges.
    void AllocBranches(DynamicArray<SrcBranch<T>>& branches, DynamicArray<int>& ptBranch,
                       DynamicArray<Interval>& pntBp, bool listOnly) const;
};

extern template class NurbsSrcObj<double, EdgTopo>;
