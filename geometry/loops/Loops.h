#pragma once
// The region loops of a set of edges: the source branches (one per edge,
// geometry/loops/RegionLoops.h), the branch ends at each branch point, and
// the loops walked over them with their 2-D samples, boxes and orientations,
// sorted into open, anticlockwise and clockwise loops. Bodies by step:
// LoopsBranch.cpp (branches and branch points), LoopsWalk.cpp (walking and
// scratches), LoopsIh.cpp (samples, orientations, groups), LoopsWall.cpp
// (the wall steps), LoopsQuery.cpp (loop tests); built for double.

#include <cstdint>

#include "foundation/Box.h"
#include "foundation/CSys.h"
#include "foundation/Container.h"
#include "foundation/DynamicArray.h"
#include "foundation/IntrArr.h"
#include "foundation/ObjectArray.h"
#include "foundation/PlaneGeom.h"
#include "foundation/SPointer.h"
#include "foundation/Vec.h"
#include "geometry/loops/RegionLoops.h"
#include "geometry/mesh/faces/BranchP.h"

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

    // The loop branch of a source branch, walked backwards when back is set
    // (start and end swapped, reversed turned over).
    static LoopBranch<T> FromSrc(const SrcBranch<T>& s, bool back);

    // ---- walking (LoopsWalk.cpp)

    // Walks the region on the left of branch point bp's branch, turning at
    // each branch point to the next end clockwise, and marks the ends it
    // leaves by as used. pntBp is the branch-point run of every model point.
    void AllocFromOpenBranches(int bp, DynamicArray<BranchP<T>>& bps, const DynamicArray<SrcBranch<T>>& srcs,
                               const DynamicArray<Interval>& pntBp);
    // The loop of one closed branch, walked backwards for direction 1.
    void AllocFromClosedBranch(const SrcBranch<T>& b, e_FwdRev dir);
    // Removes every pair of consecutive branches (cyclically) that are the
    // same branch, nested pairs too; returns the branches left.
    int RemScratchedBranches();
    // Flags such pairs as scratches, and outwards from them the neighbours
    // that again are one branch.
    void AllocScratches();
    // An open chain walked out and back becomes the chain walked once, open.
    // False, leaving the loop, when the loop is not such a walk.
    bool ConvertToOpenLoop();
    // Branch order reversed, each branch walked the other way, orientation
    // turned over unless unset.
    void Reverse();
    // Sum of the branches' lengths.
    void RefreshLength();

    // ---- tests (LoopsQuery.cpp)

    // The chain runs along this loop's samples: its first point matches a
    // vertex within tol (per coordinate), and the rest the following
    // vertices, or the preceding ones, cyclically.
    template <class C>
    bool IsChainBoundary(const DynamicArray<Vec2<T>>& positions, const C& chain, T tol) const;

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

template <class T>
class BaseSeg;

// The element corners around point p (one record per corner of the table's
// corner table, appended to out), linked anticlockwise around p: corners of
// one element that follow each other, and corners of neighbours across a
// shared edge. LoopsQuery.cpp.
template <class T>
void CalcPntPtConnectedAcw(DynamicArray<PtIPntTopo>& out, const Points<T>& table,
                           const Container<Element<T>>& elems, int p);

// The abstract source of branches. The base has none: its steps add
// nothing and its edges have no segment.
template <class T>
class LoopsSrcObj {
public:
    virtual ~LoopsSrcObj() = default;

    // Step 1 on surfaces (walls): branches and their ends ordered by the
    // surfaces around each point. ptBranch is the branch of every corner,
    // pntBp the branch-point run of every point.
    virtual void CalcBranchBP_STEP1(DynamicArray<SrcBranch<T>>& /*branches*/,
                                    DynamicArray<BranchP<T>>& /*bps*/, DynamicArray<int>& /*ptBranch*/,
                                    DynamicArray<Interval>& /*pntBp*/) const {}
    // Step 1 in a plane: the ends ordered by their angle in cs's I-J plane
    // (x-y without one).
    virtual void CalcBranchBPFlat_STEP1(DynamicArray<SrcBranch<T>>& /*branches*/,
                                        DynamicArray<BranchP<T>>& /*bps*/, DynamicArray<int>& /*ptBranch*/,
                                        DynamicArray<Interval>& /*pntBp*/, const CSys<T>* /*cs*/) const {}
    // Appends the 2-D samples of a loop branch (in cs when given), growing
    // box and depth range.
    virtual void CalcBranchPosBB(DynamicArray<Vec2<T>>& /*positions*/, Box2<T>& /*box*/, Range<T>& /*depth*/,
                                 const LoopBranch<T>& /*b*/, const CSys<T>* /*cs*/) const {}
    virtual int EdgPntTpCount(const EdgTopo& /*edge*/) const { return 0; }
    virtual const Points<T>* PointsC() const { return nullptr; }
    // The edge's segment, or null.
    virtual const BaseSeg<T>* SrcSeg(const EdgTopo& /*edge*/) const { return nullptr; }
};

template <class T>
class Loops {
public:
    Loops() = default;
    // Takes src (owned from here on), then the flat steps 1 to 3 in cs's
    // plane (x-y without one) with the mode.
    Loops(LoopsSrcObj<T>* src, e_LoopsMode mode, const CSys<T>* cs = nullptr);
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
    // The source branch that a loop branch walks (by its index in the edge
    // list; branches keep the list's order), or null.
    const SrcBranch<T>* SrcBranchOf(const LoopBranch<T>& b) const { return SrcBranchAt(SrcBranchI(b.index)); }
    // Position in the branches of the branch of edge-list index idx; -1 none.
    int SrcBranchI(int idx) const {
        if (idx < 0)
            return -1;
        if (idx < branches.Count() && branches[idx].index == idx)
            return idx;
        int lo = 0, hi = branches.Count() - 1;
        while (lo <= hi) {
            const int mid = lo + (hi - lo) / 2;
            if (branches[mid].index == idx)
                return mid;
            if (branches[mid].index < idx)
                lo = mid + 1;
            else
                hi = mid - 1;
        }
        return -1;
    }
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

    // ---- building steps

    // Step 1: branches and branch points in a plane, or on surfaces.
    void AllocBranchBPFlat_STEP1(const CSys<T>* cs);
    void AllocBranchBP_STEP1();
    // Step 2: every branch end starts one walk; closed branches give a loop
    // each way. LoopsWalk.cpp.
    void AllocLoops_STEP2(e_LoopsMode mode);
    // Step 3: samples, boxes, depth ranges and orientations, and the three
    // lists; in a plane by the turning sum, on surfaces by groups of loops
    // that share branches (the longest closed loop of a group its outline).
    // LoopsIh.cpp.
    void AllocIhFlat_STEP3(const CSys<T>* cs);
    void AllocIh_STEP3();
    // Step 4 (walls): a 0 removes the scratches of the clockwise loops; b 0
    // replaces the anticlockwise loops by reversed copies of the clockwise
    // ones. LoopsWall.cpp.
    void AllocWallLoopsFix_STEP4(T a, T b);
    // Step 5 (walls): flags parallel neighbours and the parallel runs that
    // loops of both orientations share.
    void AllocSrcFlagLoopParalel_STEP5();
    // Loop branch a ends in the direction b starts in, within one degree.
    bool CalcParallel(const LoopBranch<T>& a, const LoopBranch<T>& b) const;

    // 1 when the element's loop lies outside every clockwise loop whose box
    // meets its own, 0 inside one (its first edge's midpoint inside; count
    // then counts such loops), 2 on the boundary of one (taking precedence).
    // After step 3. LoopsQuery.cpp.
    int IsCurInsideHoles(int& count, const Element<T>& elem, const CSys<T>* cs, T tol) const;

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
