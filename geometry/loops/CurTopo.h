#pragma once
// Curve-end topology: for every point of a curve set's point table, the
// segment ends standing on it, and what meets there. Ends are matched by
// point index, never by position, so only points shared by index meet.
// Joining curves builds one over a set, keeps it current while it replaces
// curves, and reads the point kinds to find where curves may be joined and
// where a curve must be broken into paths.

#include <cstdint>

#include "foundation/ArrayHelpers.h"
#include "foundation/Container.h"
#include "foundation/DynamicArray.h"
#include "foundation/RunLists.h"
#include "geometry/curve/segments/BaseSeg.h"
#include "geometry/loops/Cur.h"
#include "geometry/loops/CurPnt.h"

// Segment ends are named by CSP (geometry/loops/Cur.h): curve index, segment
// index, control-point index (0 the segment's start, its last index its end).

// What meets at a point.
enum e_PntCurTopo : int32_t {
    e_PntCurTopo_None = 0,    // no segment end
    e_PntCurTopo_Free = 1,    // one end: a free end
    e_PntCurTopo_Join = 2,    // two ends of two curves: they can be joined there
    e_PntCurTopo_Joint = 3,   // two ends of one curve whose other ends differ
    e_PntCurTopo_Loop = 4,    // two ends of one curve whose other ends are one point too
    e_PntCurTopo_Branch = 5,  // three or more ends: a junction
};

template <class C, class S>
class CurTopo {
public:
    // Records the curves (not owned; empty slots allowed) over pointCount points.
    CurTopo(Container<C>& curves, int pointCount);
    CurTopo(const CurTopo&) = delete;
    CurTopo& operator=(const CurTopo&) = delete;
    virtual ~CurTopo() = default;

    // Starts afresh: pointCount empty lists, every curve's ends, every flag.
    void Alloc(int pointCount);
    // Records the ends of every segment of curve i (inner joints included);
    // flags are not refreshed. Ends on points outside the table are not
    // recorded.
    void AddCur(int i);
    // Drops every end of curve i from the lists of its segments' end points;
    // with refresh, those points' flags are recomputed.
    void RemoveCur(int i, bool refresh);
    // Recomputes the flag of every control point's point of curve i.
    void RefreshCurPntsFlag(int i);
    void RefreshPntFlag(int p);
    // The point at the other end of e's segment; -1 when e names no segment.
    int CalculateOppositeSegPnt(const CSP& e) const;
    // Where curve i must be broken into paths: one interval of segments per
    // path appended to paths. False, paths untouched, when nowhere.
    bool CalculatePaths(DynamicArray<Interval>& paths, int i);

    int PntCount() const { return flags.Count(); }
    // The kind of point p; none outside the table.
    e_PntCurTopo Flag(int p) const { return p >= 0 && p < flags.Count() ? flags[p] : e_PntCurTopo_None; }
    // The ends on point p, in the order recorded; empty outside the table.
    // Valid until the topology changes.
    RunSpan<const CSP> Ends(int p) const { return ends[p]; }

private:
    const S* SegOf(int cur, int seg) const;
    void AddEnd(int p, const CSP& e);
    // f(j, s) for every segment s (index j) of curve i that has points;
    // nothing for a curve the list does not hold.
    template <class F>
    void ForEachSeg(int i, F&& f) const {
        const C* c = i >= 0 && i < curves.Count() ? curves[i] : nullptr;
        if (!c)
            return;
        for (int j = 0; j < c->SegCount(); ++j)
            if (const S* s = SegOf(i, j))
                f(j, *s);
    }

    Container<C>& curves;
    RunLists<CSP> ends;  // per point, in one block
    DynamicArray<e_PntCurTopo> flags;
};

extern template class CurTopo<Cur, BaseSeg<double>>;
