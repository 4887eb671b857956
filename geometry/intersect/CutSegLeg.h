#pragma once
// The older cut record of one segment: its cuts (whose crossings share an
// Index through weak links instead of a point reference), the segment's iso
// ranges and, per range, the bubbles of the crossing search under way.
//
// Bodies: CutSegLegAdd.h (cuts), LegCutBubbles.h (bubbles), LegSegIntersect.h
// (crossings); built once in CutSegLeg.cpp.

#include "data_structures/cell/ValueCells.h"
#include "foundation/Box.h"
#include "foundation/Container.h"
#include "foundation/DynamicArray.h"
#include "foundation/PAxis.h"
#include "foundation/Vec.h"
#include "geometry/base/SegCutLeg.h"
#include "geometry/curve/segments/BaseSeg.h"
#include "geometry/intersect/CutPtrList.h"

template <class T>
class CutSegLeg {
public:
    using V3 = Vec3<T>;
    using Seg = BaseSeg<T>;
    using CutT = SegCutLeg<T>;
    using Bubble = T01Bubble<T>;
    // The crossings' shared points; the caller of a search owns the list.
    using IndexList = Container<Index>;

    // Bubble search limits: bubbles per range list, halving passes.
    static constexpr int kMaxBubbles = 1024;
    static constexpr int kMaxHalvings = 64;
    // Cuts closer than this in parameter (and near in space) are one cut.
    static constexpr T kMergeT = T(1e-4);

    const Seg* seg;                           // not owned
    CutSegLeg* prev = nullptr;                // record of the previous segment, if known
    CutSegLeg* next = nullptr;                // record of the next segment, if known
    DynamicArray<Range<T>> isoRanges;         // the segment's iso ranges
    DynamicArray<T> radii;                    // per range, smallest bubble radius of the search
    Container<CutT> cuts;                     // ascending in t
    Container<DynamicArray<Bubble>> bubbles;  // per range, the search's bubbles
    Bubble3<T> bound;                         // the segment's bubble for the ray test

    // A record of a curve's segment and its neighbours' records (either may
    // be null).
    CutSegLeg(const Seg& s, CutSegLeg* prevRec, CutSegLeg* nextRec);
    // A record without neighbours whose bubble is seen along axis.
    CutSegLeg(const Seg& s, e_PAxis axis);
    CutSegLeg(const CutSegLeg&) = delete;
    CutSegLeg& operator=(const CutSegLeg&) = delete;
    ~CutSegLeg() = default;

    T StartT() const { return seg->StartT(); }
    T EndT() const { return seg->EndT(); }
    bool IsClosed() const { return seg->closed != 0; }
    int CutCount() const { return cuts.Count(); }
    // Cut i, or null outside the list.
    CutT* CutAt(int i) const { return i >= 0 && i < cuts.Count() ? cuts[i] : nullptr; }

    // The cuts read as values by index (what the legacy division takes).
    CutPtrList<CutT> Cuts() const { return CutPtrList<CutT>{&cuts}; }

    // ---- cuts (CutSegLegAdd.h)

    // Index of the cut that now stands for c: the start or end cut when c
    // lies near an end (per coordinate within thresh), a cut near it and
    // within kMergeT in t, else a copy inserted in order. A thresh of 0 or
    // less merges nothing. flag has no effect on this record.
    int AddFootCutThresh(const CutT& c, bool flag, T thresh);
    // The same for the point at parameter t.
    int AddCutThresh(T t, T thresh);
    // A copy of c appended as it is: no sorting, no merging with nearby
    // cuts (callers that add their cuts in order).
    void AddCutRaw(const CutT& c, int growth) { cuts.Add(new CutT(c), growth < 1 ? 1 : growth); }
    // Re-reads the ranges after the segment was reversed: the cuts run the
    // other way, their points and links stay.
    void Reverse();
    // out becomes the cuts' parameters in order.
    void CalcUk(DynamicArray<T>& out) const;
    // Gives two cuts one shared point: the live one they have, else a new
    // Index (-1) appended to list.
    static void UnifyLink(IndexList& list, CutT& a, CutT& b);

    // ---- crossings (LegSegIntersect.h); each returns the crossings found

    // Lines in closed form, anything else by bubbles. same: both records are
    // of one chain, whose joints are no crossings.
    int IntersectSeg_leg(IndexList& list, CutSegLeg& other, bool same, e_PAxis axis, T thresh);
    int IntersectLineSeg(IndexList& list, CutSegLeg& other, bool same, e_PAxis axis, T thresh);
    // The closed form of two lines (segments of two control points) on
    // their own: 0 when they cannot meet (a line of no length, or crossing
    // lines whose crossing lies off either), 1 a crossing at fractions sA and
    // sB, 2 parallel. IntersectLineSeg of two distinct records finds nothing
    // where this answers 0, so callers may skip making records.
    static int LineCrossing(T& sA, T& sB, const Seg& a, const Seg& b, e_PAxis axis, T thresh);
    // The same from the lines' ends.
    static int LineCrossing(T& sA, T& sB, const V3& a0, const V3& a1, const V3& b0, const V3& b1,
                            e_PAxis axis, T thresh);
    // The same with the lines' lengths known: lenA = (a1 - a0).Length(),
    // lenB = (b1 - b0).Length().
    static int LineCrossing(T& sA, T& sB, const V3& a0, const V3& a1, T lenA, const V3& b0, const V3& b1,
                            T lenB, e_PAxis axis, T thresh);
    int IntersectCurSeg(IndexList& list, CutSegLeg& other, bool same, e_PAxis axis, T thresh);
    // Range i of this record against range j of the other.
    int IntersectCurSegRange(IndexList& list, CutSegLeg& other, bool same, int i, int j, e_PAxis axis,
                             T thresh);
    // Where the ray first meets the segment (out): true when that hit is at
    // one of the record's cuts and, for side 0 (1), the segment crosses the
    // ray from its left (right) seen along the view; side -1 takes any cut.
    bool IntersectRay2D(V3& out, const BRay3<T>& ray, e_CwAcw side, e_PAxis axis, T thresh);

    // ---- bubbles of one range (LegCutBubbles.h)

    // Refills range i's list with its chord bubble (two across a closed
    // segment's seam); returns and stores the radius of the last.
    T InitializeBubles(int i, e_PAxis axis);
    // Halves every bubble of range i; returns how many really split.
    int DivideBubbles(int i);
    // Drops the bubbles of range i here and range j there that meet none of
    // the other side's.
    void ReduceBubbles(CutSegLeg& other, int i, int j, e_PAxis axis);
    // Orders range i's bubbles by t0 and merges those that touch.
    void SortBubbles(int i, e_PAxis axis);

    // Refills the iso ranges from the segment, one empty bubble list and one
    // radius slot per range (the constructors and Reverse call it).
    void Alloc();

private:
    bool IsRange(int i) const { return i >= 0 && i < isoRanges.Count() && i < bubbles.Count(); }
};

// Built once in CutSegLeg.cpp and CutSegLegFloat.cpp.
extern template class CutSegLeg<double>;
extern template class CutSegLeg<float>;
