#pragma once
// The region loops of a set of edges: the source branches (one per edge,
// geometry/loops/RegionLoops.h), the branch ends at each branch point, and
// the loops walked over them with their 2-D samples, boxes and orientations,
// sorted into open, anticlockwise and clockwise loops. Only the records and
// the reads of their users are here; the building steps come with the loop
// builder.

#include <cstdint>

#include "foundation/Box.h"
#include "foundation/Container.h"
#include "foundation/DynamicArray.h"
#include "foundation/IntrArr.h"
#include "foundation/ObjectArray.h"
#include "foundation/PlaneGeom.h"
#include "foundation/SPointer.h"
#include "foundation/Vec.h"
#include "geometry/loops/RegionLoops.h"
#include "geometry/mesh/BranchP.h"

// What to do with out-and-back chains.
enum e_LoopsMode : int32_t {
    e_LoopsMode_RemoveScratch = 0,
    e_LoopsMode_OpenScratch = 1,
    e_LoopsMode_FlagScratch = 2,
};

template <class T>
class Loop {
public:
    Loop() = default;
    // Index and links are the set's, not the loop's: a copy is unlinked.
    Loop(const Loop& o)
        : branches(o.branches),
          open(o.open),
          length(o.length),
          group(o.group),
          pos(o.pos),
          depth(o.depth),
          box(o.box),
          orient(o.orient) {}
    Loop& operator=(const Loop&) = delete;

    int Count() const { return branches.Count(); }
    // Branch i in walking order, or null outside the loop.
    const LoopBranch<T>* Branch(int i) const {
        return i >= 0 && i < branches.Count() ? &branches[i] : nullptr;
    }
    bool IsOpen() const { return open != 0; }
    // 0 clockwise, 1 anticlockwise; -1 when not set or open.
    int32_t Orientation() const { return orient; }

    // The calling thread's list of the branches being walked.
    SMBUFF_SCOPE_SL(LoopBranchBuff_GetScopeSL, DynamicArray<LoopBranch<T>>)

    // The 2-D boxes overlap within tol and so do the extents along the
    // plane normal.
    bool IsLoopBoxOverlap(const Loop& o, T tol) const {
        if (!box.IsBoxOverlap(o.box, tol))
            return false;
        return o.depth.low <= depth.high + tol && o.depth.high >= depth.low - tol;
    }
    // Every point of chain lies in this loop's box widened by tol and inside
    // its polygon (its run of positions); a point on the boundary within tol
    // counts only when boundary is set. An empty chain is inside.
    template <class C>
    bool IsChainInside(const DynamicArray<Vec2<T>>& positions, const C& chain, bool boundary, T tol) const {
        const int n = chain.Count();
        for (int i = 0; i < n; ++i)
            if (!box.IsPntInsideB(chain[i], tol))
                return false;
        const IntrArr<Vec2<T>> poly(positions, pos);
        for (int i = 0; i < n; ++i) {
            const e_InOutEdge r = IsPntInPolygonFnc(chain[i], poly, tol);
            if (r == e_InOutEdge_Out || (r == e_InOutEdge_Edge && !boundary))
                return false;
        }
        return true;
    }
    // The same with the chain a run of the shared positions.
    bool IsChainInside(const DynamicArray<Vec2<T>>& positions, const Interval& chain, bool boundary,
                       T tol) const {
        return IsChainInside(positions, IntrArr<Vec2<T>>(positions, chain), boundary, tol);
    }

    int32_t index = -1;  // position in the set's loop list
    int32_t prev = -1;   // links of the group chain (surface loops)
    int32_t next = -1;
    DynamicArray<LoopBranch<T>> branches;
    int32_t open = 0;
    T length = T(0);
    int32_t group = -1;
    Interval pos;  // run in the set's 2-D positions
    Range<T> depth;
    Box2<T> box;
    int32_t orient = -1;
};

template <class T>
class Element;
template <class T>
class Points;

// The abstract source of branches; its operations come with the loop
// builder.
template <class T>
class LoopsSrcObj {
public:
    virtual ~LoopsSrcObj() = default;
};

template <class T>
class Loops {
public:
    Loops() = default;
    Loops(const Loops&) = delete;
    Loops& operator=(const Loops&) = delete;
    virtual ~Loops() { delete source; }

    int LoopCount() const { return loops.Count(); }
    // Loop i, or null when there is none.
    const Loop<T>* LoopAt(int i) const { return i >= 0 && i < loops.Count() ? loops[i] : nullptr; }
    int BranchCount() const { return branches.Count(); }
    // Source branch i, or null outside the list.
    const SrcBranch<T>* SrcBranchAt(int i) const {
        return i >= 0 && i < branches.Count() ? &branches[i] : nullptr;
    }
    // The source branch that a loop branch walks, or null.
    const SrcBranch<T>* SrcBranchOf(const LoopBranch<T>& b) const { return SrcBranchAt(b.index); }
    // Loop i's 2-D samples as a run of positions; an empty run when the loop
    // or its run does not fit.
    Interval PosRun(int i) const {
        const Loop<T>* l = LoopAt(i);
        if (!l || l->pos.start < 0 || l->pos.count < 0 ||
            int64_t(l->pos.start) + l->pos.count > positions.Count())
            return Interval(-1, 0);
        return l->pos;
    }

    // A new curve C on table of the loop's edges (copies, reversed where the
    // loop walks them backwards, joined end to end, each joint's reference
    // taking the UV run of the next edge's first one); null for a loop
    // without edges. Body in LoopsCur.h.
    template <class C>
    static C* CalcLoopCur(Points<T>& table, const Container<Element<T>>& elems, const Loop<T>& loop);

    // The calling thread's branch of every corner, and branch-point run of
    // every model point.
    SMBUFF_SCOPE_SL(PtBranchIBuff_GetScopeSL, DynamicArray<int>)
    SMBUFF_SCOPE_SL(PntBpIntrBuff_GetScopeSL, DynamicArray<Interval>)

    LoopsSrcObj<T>* source = nullptr;  // owned
    DynamicArray<SrcBranch<T>> branches;
    DynamicArray<BranchP<T>> branchPs;
    Container<Loop<T>> loops;
    DynamicArray<Vec2<T>> positions;
    Box2<T> box;
    Range<T> depth;
    DynamicArray<int> openLoops;
    DynamicArray<int> acwLoops;    // orientation 1
    DynamicArray<int> otherLoops;  // orientation 0, clockwise
};
