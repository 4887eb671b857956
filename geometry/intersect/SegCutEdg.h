#pragma once
// The edge cut record of one curve segment, and the intersection of two such
// records: lines in closed form (EdgeCutLines.h), curved segments by bubble
// subdivision (EdgeCutBubbles.h), the secant solver over the chord trees
// (SegSecant.h); the orientation and welding of loop cuts (EdgeCutLoops.h).
// Built once, for double and float, in SegCutEdg.cpp and SegCutEdgFloat.cpp.

#include <cstdint>

#include "foundation/Box.h"
#include "foundation/Container.h"
#include "foundation/DynamicArray.h"
#include "foundation/PAxis.h"
#include "foundation/SPointer.h"
#include "foundation/Vec.h"
#include "geometry/curve/segments/BaseSeg.h"
#include "geometry/intersect/CutEdg.h"

template <class T>
class SegCutEdg : public CutEdg<T> {
public:
    using Base = CutEdg<T>;
    using typename Base::CutT;
    using typename Base::DebugT;
    using typename Base::SegTreeT;
    using typename Base::V3;
    using Seg = BaseSeg<T>;
    using Bubbles = DynamicArray<T01Bubble<T>>;
    using PairList = DynamicArray<Vec2<int>>;

    const Seg* seg = nullptr;   // not owned
    SegCutEdg* prev = nullptr;  // previous segment's record; null at the start of an open chain
    SegCutEdg* next = nullptr;  // next segment's record; null at the end of an open chain

    explicit SegCutEdg(const Seg* s, SegCutEdg* p = nullptr, SegCutEdg* n = nullptr)
        : seg(s), prev(p), next(n) {}

    // The calling thread's list of index pairs (pieces of two chord trees).
    SMBUFF_SCOPE_SL(PairI_GetScopeSL, PairList)
    // The calling thread's two bubble arrays of a span-pair search.
    SMBUFF_SCOPE_SL(BubblesA_GetScopeSL, Bubbles)
    SMBUFF_SCOPE_SL(BubblesB_GetScopeSL, Bubbles)

    int32_t IntersectSegSecant(NewPntCnt& cnt, Base& other, T thresh, DebugT* debug) override;
    int32_t IntersectSeg_leg(NewPntCnt& cnt, Base& other, bool same, e_PAxis axis, T thresh) override;
    bool IsClosed() const override { return seg->closed != 0; }
    T StartT() const override { return seg->StartT(); }
    T EndT() const override { return seg->EndT(); }
    void FirstCp(V3& p) const override { seg->CalcCp(p, 0); }
    void LastCp(V3& p) const override { seg->CalcCp(p, seg->Count() - 1); }
    Box3<T> Box() const override;
    const SegTreeT& BBTree() const override { return seg->TreeDefer(); }
    Base* PrevMP() const override { return prev; }
    Base* NextMP() const override { return next; }

    // ==== intersection of two records
    //
    // cnt numbers the points the crossings make; same: a and b are pieces of
    // one chain, so the joints they share are no crossings; thresh: distance
    // at which two places meet; mergeThresh: distance within which a cut
    // joins one already there. The number of crossings found.

    // Lines (two control points each) in closed form, else curved segments.
    static int32_t IntersectSeg_leg(NewPntCnt& cnt, SegCutEdg& a, SegCutEdg& b, bool same, e_PAxis axis,
                                    T thresh, T mergeThresh);
    static int32_t IntersectLineSeg_leg(NewPntCnt& cnt, SegCutEdg& a, SegCutEdg& b, bool same, e_PAxis axis,
                                        T thresh, T mergeThresh);
    // Whether IntersectLineSeg_leg would cut either of two lines' records
    // (same, axis and thresh as there); nothing is cut.
    static bool IsLineSegCut(const Seg& a, const Seg& b, bool same, e_PAxis axis, T thresh);
    // Every pair of iso spans (a segment met with itself: spans two apart).
    static int32_t IntersectCurSeg_leg(NewPntCnt& cnt, SegCutEdg& a, SegCutEdg& b, bool same, e_PAxis axis,
                                       T thresh, T mergeThresh);
    // Span ia of a against span ib of b.
    static int32_t IntersectCurSeg_leg(NewPntCnt& cnt, SegCutEdg& a, int ia, SegCutEdg& b, int ib, bool same,
                                       e_PAxis axis, T thresh, T mergeThresh);

    // ==== bubbles of one iso span

    // Fills arr for span i of seg (two bubbles for a closed segment's span
    // across its seam); rad gets the radius of the last bubble.
    static void InitializeBubles_leg(Bubbles& arr, T& rad, const Seg& seg, int i, e_PAxis axis);
    // Halves every bubble at its mid parameter; minRadius falls to the
    // smallest radius made. A bubble too short to halve stays whole.
    static void DivideBubbles_leg(Bubbles& arr, T& minRadius, const Seg& seg);
    // Drops the bubbles of each array that overlap no bubble of the other.
    static void ReduceBubbles_leg(Bubbles& a, Bubbles& b, e_PAxis axis);
    // Sorts by t0 and merges bubbles that touch in parameter.
    static void SortBubbles_leg(Bubbles& arr);

    // ==== loop cuts

    // Orients the two cuts of one crossing of a loop: pair holds (record
    // index, cut index) of each. An entry outside the lists does nothing.
    // closed is the loop's closed flag and has no effect.
    static void SetCutsOrientLoop(const Container<SegCutEdg>& recs, const PairList& pair, bool closed);
    // Cuts of one record at exactly one point with different shared points
    // end with the first one's, in every record of both lists.
    static void WeldCutsShaPnt(Container<SegCutEdg>& listA, Container<SegCutEdg>& listB);
};

extern template class SegCutEdg<double>;
extern template class SegCutEdg<float>;
