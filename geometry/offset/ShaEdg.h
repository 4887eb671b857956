#pragma once
// Shared edges of the surfaces an operation rebuilds one by one: one record
// per pair of coinciding element edges, which the two elements' tables
// (ShaElem, geometry/offset/surfaces/OSur.h) point back at, so that neighbouring
// results stay attached. FEdge is the freeze operation's kind, OEdge the
// offset and round operations'. Linking and the grid rows are built in
// ShaEdg.cpp, the offset edge's operations in OEdge.cpp, for double.

#include <cstdint>

#include "foundation/ArrayHelpers.h"
#include "foundation/Container.h"
#include "foundation/DynamicArray.h"
#include "foundation/IntrArr.h"
#include "foundation/ObjectArray.h"
#include "foundation/SPointer.h"
#include "foundation/SRef.h"
#include "foundation/Topo.h"
#include "geometry/base/Cut.h"
#include "geometry/curve/segments/BaseSeg.h"

template <class T>
class SrcShaElem;
template <class T>
class Element;
template <class T>
class Loops;
template <class T>
class Vpt;
template <class T>
class ArrIntrArr;
class GrpNewPntCnt;

// A shared edge as one element uses it: its index in the operation's list,
// and 1 when the element runs against the edge's stored direction. Both -1
// for an edge that is not shared. In a grid row the second word is the
// side flag: which side the walk leaves by.
struct FwdEdgI {
    int32_t index = -1;
    int32_t reversed = -1;
};
static_assert(sizeof(FwdEdgI) == 8);

template <class T>
class ShaEdg {
public:
    using Records = Container<SrcShaElem<T>>;

    ShaEdg() = default;
    ShaEdg(const ShaEdg&) = delete;
    ShaEdg& operator=(const ShaEdg&) = delete;
    virtual ~ShaEdg() = default;
    virtual void Draw(Vpt<T>& /*vpt*/, const CSys<T>* /*cs*/) const {}

    // Stores the index, both sides and both records (either may be null) and
    // writes the index into the records' tables.
    void AllocSrcShaSur(const SurfEtp& a, const SurfEtp& b, SrcShaElem<T>* ra, SrcShaElem<T>* rb, int idx);
    // From one element's edge: on side A when the element's orientation is
    // 1, else on side B, the other side the incident edge of another
    // surface. records is indexed by element (null for none).
    void AllocSrcShaSur(const Records& records, const Container<Element<T>>& elems, const EdgTopo& edge,
                        int idx);

    // One step along a row of grid surfaces through opposite edges, to the
    // left (leaving by side B for side flag 1, else A) or to the right; id is
    // this edge's and becomes the next one. False at a missing or non-grid
    // record or an opposite edge that is not shared.
    bool CalcOpositeEdgLeft(FwdEdgI& id) const;
    bool CalcOpositeEdgRight(FwdEdgI& id) const;
    // The row of shared edges through start: walked left as far as it goes
    // (closed when it comes back to start), then listed rightwards from
    // there. Each walk takes at most as many steps as there are edges, so a
    // ring that does not pass through start still ends.
    static void CalcShaEdgGridRow(bool& closed, DynamicArray<FwdEdgI>& row, const Container<ShaEdg>& edges,
                                  FwdEdgI start);
    // The row through this edge over its records' edge list; nothing
    // without records.
    void CalcShaEdgGridRow(bool& closed, DynamicArray<FwdEdgI>& row) const;

    // The calling thread's row.
    SMBUFF_SCOPE_SL(RowBuff_GetScopeSL, DynamicArray<FwdEdgI>)

    int32_t index = -1;  // position in the operation's list; -1 until linked
    SurfEtp sideA{-1, 0, 0, -1};
    SurfEtp sideB{-1, 0, 0, -1};
    SrcShaElem<T>* srcA = nullptr;  // not owned
    SrcShaElem<T>* srcB = nullptr;

private:
    // The record and edge of a side (flag 1: B); null when missing or not a
    // grid record.
    const SrcShaElem<T>* GridSide(int side, int& edge) const;
};

// The freeze operation's shared edge.
template <class T>
class FEdge : public ShaEdg<T> {
public:
    void Draw(Vpt<T>& /*vpt*/, const CSys<T>* /*cs*/) const override {}
};

// A cut of a grid offset surface near an edge end, and the segment it lies
// on; neither owned.
template <class T>
struct SegCutRef {
    Cut<T, Vec3<T>>* cut = nullptr;
    BaseSeg<T>* seg = nullptr;
};

// The offset edge: the edge's own segment and where its offset values sit
// in the operation's one value array (one value per true control point),
// the cuts of the offset surfaces along it, and its pieces in the output.
template <class T>
class OEdge : public ShaEdg<T> {
public:
    using Seg = BaseSeg<T>;
    using CutT = Cut<T, Vec3<T>>;
    using typename ShaEdg<T>::Records;

    explicit OEdge(DynamicArray<T>* offs = nullptr) : offsets(offs) {}

    // Links the edge and takes a dirty copy of the element's edge segment;
    // false, unlinked, for an element without orientation.
    virtual bool AllocOSur(const Records& records, const Container<Element<T>>& elems, const EdgTopo& edge,
                           int idx);

    // Appends a run of offset values (one per true control point of the
    // base segment) to the operation's array, reserving reserve values the
    // first time. With side 0 the loop's orientation keeps one side: 0
    // zeroes negative values, 1 negates the others and makes positive ones
    // -0.0. dir 1 then reverses and negates the run. The slice is positive
    // or negative by its first value (none for a zero). Nothing without
    // values or base, for a run of another length, or a first value 0.
    void AllocOEdgOffsetsFast(const IntrArr<T>& run, int dir, int orient, int side, int reserve);
    // Every edge entry of every loop gives the shared edge of its element
    // edge (through the records the edges name) its run of values (the run
    // of the entry's edge index), in the entry's direction.
    static void AllocOffsets(Container<ShaEdg<T>>& edges, const Loops<T>& loops, const ArrIntrArr<T>& values,
                             int side);

    // For each edge whose row is not done: its row of grid offset surfaces
    // brings every output row to common knots when all the row's edges have
    // as many output pieces, welds (or renumbers) the output surfaces' outer
    // edges along the row and exports the pieces; then every piece's points
    // without index get new ones.
    static void RefineSurfOutRows(NewPntCnt& cnt, Container<Element<T>>& out, Container<ShaEdg<T>>& edges,
                                  const Container<SrcShaElem<T>>& records, T tol);

    // A flat offset surface's point reference on the edge: it takes the
    // point of a cut within tol on every axis (the new-point groups of
    // both merged), or a new cut is made at its foot on the edge. False
    // when the reference's point is a cut's already or has no foot.
    bool AddCuts_FOSUR(GrpNewPntCnt& cnt, PRef<T>& ref, T tol);
    // A grid offset surface's cut near the edge's start (side flag equal to
    // dir) or end.
    void AddCuts_GOSUR(NewPntCnt& cnt, CutT& cut, Seg& seg, int dir, T tol);
    // Makes the end cuts agree with each other and with the flat cuts.
    void UnifyGSurCuts(T tol);
    // Appends clones of the output pieces (the base segment without any),
    // last first and each reversed for dir 1; changed references with a UV
    // run take the element's own run at their point. (first, count).
    Interval CalcSegOut(Container<Seg>& out, const Element<T>& elem, int dir) const;

    // The calling thread's knot vectors, emptied.
    static ObjectArray<BKnot<T>>& KnotBuffM_Reset() {
        thread_local ObjectArray<BKnot<T>> s_buff;
        s_buff.ReAlloc(0);
        return s_buff;
    }

    SObject<Seg> base;
    DynamicArray<T>* offsets = nullptr;  // the operation's; not owned
    int32_t spare0 = -1;
    int32_t spare1 = -1;
    Interval posOffsets{-1, 0};  // slice whose first value is positive
    Interval negOffsets{-1, 0};  // slice whose first value is negative
    uint8_t rowDone = 0;         // the grid row was refined and welded
    ObjectArray<CutT> cuts;      // from flat offset surfaces, by parameter
    DynamicArray<SegCutRef<T>> startCuts;
    DynamicArray<SegCutRef<T>> endCuts;
    Container<Seg> outSegs;  // the edge's pieces in the output

    // The first (positive) or second (negative) slice as a run of the value
    // array; an empty run without values or slice.
    IntrArr<T> OffsetsIntr(bool second) const {
        if (offsets == nullptr)
            return IntrArr<T>();
        return IntrArr<T>(*offsets, second ? negOffsets : posOffsets);
    }
};

// Exchanges every field of two cuts.
template <class T, class V>
inline void SwapVal(Cut<T, V>& a, Cut<T, V>& b) {
    const Cut<T, V> t = a;
    a = b;
    b = t;
}

// The offset edges of an operation: one per edge the loops walk on an
// element with a record, then one per free edge of every record not yet
// covered (inner edges aside). Op::CreateEdg makes the operation's kind.
// (body: surfaces/OEdgeLoops.h, built with the operation kinds in
// modify/smart/OffsetEdgNurbs.cpp).
template <class Op, class T>
void CreateOEdgFromLoops(Op& op, Container<ShaEdg<T>>& edges, const Container<SrcShaElem<T>>& records,
                         const Container<Element<T>>& elems, const Loops<T>& loops);

extern template class ShaEdg<double>;
extern template class OEdge<double>;
