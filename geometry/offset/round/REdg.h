#pragma once
// The rounded edge: a shared edge between two surfaces whose neighbourhood is
// cut back by the setback of a round, one corner per iso point across the
// edge. The left (first) surface's iso segments start at the edge, the right
// (second) surface's end at it. The rails are the cut-back boundaries of
// both sides; their ends are measured against the edge and against each
// other so that corner patches can meet them. Bodies in REdgRails.cpp
// (corners, offsets, rails), REdgRound.cpp (rounds across the edge) and
// REdgPatch.cpp (strip patches between the rails, drawing).

#include <cstdint>

#include "foundation/ArrayHelpers.h"
#include "foundation/Container.h"
#include "foundation/DynamicArray.h"
#include "foundation/IntrArr.h"
#include "geometry/curve/segments/BaseSeg.h"
#include "geometry/offset/EdgRail.h"
#include "geometry/offset/round/RCorn.h"
#include "geometry/offset/ShaEdg.h"

template <class T>
class Points;
class NewPntCnt;
class ElemEdgRef;

template <class T>
class REdg : public OEdge<T> {
public:
    using Seg = BaseSeg<T>;
    using typename ShaEdg<T>::Records;

    Container<Seg> isoSegs;                  // across the edge on both sides
    Interval isoRight{-1, 0};                // right side's, each ending at the edge
    Interval isoLeft{-1, 0};                 // left side's, each starting at the edge
    Container<RCorn<T>>* corners = nullptr;  // the operation's; not owned
    Interval cornIntr{-1, 0};                // this edge's corners in corners
    Container<Seg> railSegs;                 // the rail segments of both sides
    DynamicArray<EdgRail> railsRight;
    DynamicArray<EdgRail> railsLeft;
    Interval railRightIntr{-1, 0};
    Interval railLeftIntr{-1, 0};
    Container<Container<Seg>> roundSegs;  // per rail pair
    Interval patchIntr{-1, 0};            // patches in the output elements

    REdg(DynamicArray<T>* offs, Container<RCorn<T>>* corn) : OEdge<T>(offs), corners(corn) {}

    static bool IsUsed(const Interval& i) { return i.start >= 0 && i.count >= 1; }
    // At least two control points, all finite: a degenerate edge may leave
    // rails or rounds no strip may be built from (REdgPatch.cpp).
    static bool IsFiniteSeg(const Seg& s);
    bool IsRounded() const { return IsUsed(cornIntr); }
    bool HasRails() const { return IsUsed(railRightIntr) && IsUsed(railLeftIntr); }
    bool HasPatches() const { return IsUsed(patchIntr); }

    // The base's link, then the iso segments of both sides when both
    // surfaces have offset records; the iso segments keep no point
    // references.
    bool AllocOSur(const Records& records, const Container<Element<T>>& elems, const EdgTopo& edge,
                   int idx) override;
    // Every edge of the list takes its interval of values in turn; the
    // corner count reserved is the sum of the right iso counts.
    static void AllocIsoRounds(Container<ShaEdg<T>>& edges, const ArrIntrArr<T>& values, e_RoundMode mode,
                               T minVal);
    // One corner per iso point (right iso in, left iso out) placed by its
    // value, and the two offset slices they give: the left iso lengths to
    // the setbacks, then the right ones as negatives. Nothing for a value
    // count other than the iso count or a first value 0.
    void AllocREdgRCornFast(const IntrArr<T>& values, e_RoundMode mode, T minVal, int total);
    // The rails of both sides from the records' output; nothing for an edge
    // that is not rounded.
    void AllocRails(const Container<Element<T>>& out);
    // The rail at end d (0 start) on side c (1 anticlockwise); null for none.
    EdgRail* FindAcwEdgRailMP(int d, int c);
    // Drops the rail nearest a surface corner from each of two edges
    // meeting there when their rails meet only one rail in.
    static void ConnectRailEndsCorn(Container<ShaEdg<T>>& edges, const Container<SrcShaElem<T>>& records);
    // Ends, feet on the edge, cross projections and relations of the four
    // end rails; tol is the relation tolerance of a straight edge.
    void AllocRailsProjections(T tol);
    // Both rail intervals when both sides have equally many rails.
    bool CalcPatchRailsIntr(Interval& right, Interval& left) const;
    // One list of round segments per rail pair; a pair whose rail segments
    // differ in control point count keeps an empty list (REdgRound.cpp).
    void AllocEdgRoundsRefFSurEdg(Container<Element<T>>& out, const RoundOpt& opt);

    // The patches of every rounded edge of the list, then the welds between
    // neighbouring patches of one edge (REdgPatch.cpp).
    static void AllocEdgPatch(NewPntCnt& cnt, Container<Element<T>>& out, Points<T>& table,
                              Container<ShaEdg<T>>& edges);
    // One patch per rail pair with round segments, appended to out; points
    // without an id get new ones from cnt; grow is the capacity step of out.
    void AllocEdgPatch(NewPntCnt& cnt, Container<Element<T>>& out, Points<T>& table, int grow);
    // The patch edge at end d (0 start: edge 3, else edge 1) taken
    // anticlockwise; the caller owns it. Null without patches.
    ElemEdgRef* CalcAcwRoundSeg(const Container<Element<T>>& out, int d) const;
    // The same patch edge's segment; null without patches.
    const BaseSeg<T>* FindRoundSeg(const Container<Element<T>>& out, int d) const;
    // The round segments, dotted.
    void Draw(Vpt<T>& vpt, const CSys<T>* cs) const override;
};

extern template class REdg<double>;
