/*
 * Keeps, for each point index, the list of segment ends on it, and derives from that list a flag
 * for what meets there. A full build counts the ends, reserves the lists, records the curves and
 * only then sets the flags. Later changes go through AddCur and RemoveCur, which alter the lists;
 * flags follow only where a refresh is asked for. CalculatePaths reads the flags, so they must be
 * up to date before it runs.
 */
#include "geometry/loops/CurTopo.h"

#include <algorithm>

// The container is held by reference and the entries name curves by index, so it must outlive this
// object, and a curve that changes place has to be removed and added again.
template <class C, class S>
CurTopo<C, S>::CurTopo(Container<C>& curves_, int pointCount) : curves(curves_) {
    Alloc(pointCount);
}

template <class C, class S>
void CurTopo<C, S>::Alloc(int pointCount) {
    const int n = pointCount > 0 ? pointCount : 0;
    ends.Reset();
    ends.ReAlloc(n);
    // Room for every end counted first: the lists fill without moving.
    DynamicArray<int> room;
    room.ReAlloc(n);
    std::fill(room.begin(), room.end(), 0);
    for (int i = 0; i < curves.Count(); ++i)
        ForEachSeg(i, [&](int, const S& s) {
            // These must be the same two ends that AddCur records, or the reserved room would not
            // match. A segment of one point counts twice on that point.
            for (const int p : {s.Pnt(0), s.Pnt(s.Count() - 1)})
                if (p >= 0 && p < n)
                    ++room[p];
        });
    if (n > 0)
        ends.Reserve(room.Data());
    flags.ReAlloc(n);
    for (int p = 0; p < n; ++p)
        flags[p] = e_PntCurTopo_None;
    for (int i = 0; i < curves.Count(); ++i)
        if (curves[i])
            AddCur(i);
    // A point's kind depends on the ends of all curves, so flags wait until every curve is
    // recorded.
    for (int p = 0; p < n; ++p)
        RefreshPntFlag(p);
}

template <class C, class S>
const S* CurTopo<C, S>::SegOf(int cur, int seg) const {
    const C* c = cur >= 0 && cur < curves.Count() ? curves[cur] : nullptr;
    if (!c || seg < 0 || seg >= c->SegCount())
        return nullptr;
    const S* s = c->Seg()[seg];
    return s && s->Count() > 0 ? s : nullptr;
}

template <class C, class S>
void CurTopo<C, S>::AddEnd(int p, const CSP& e) {
    // A point beyond the table it was built for has no list to go into.
    if (p >= 0 && p < ends.Count())
        ends.Add(p, e);
}

template <class C, class S>
void CurTopo<C, S>::AddCur(int i) {
    ForEachSeg(i, [&](int j, const S& s) {
        const int last = s.Count() - 1;
        AddEnd(s.Pnt(0), CSP{i, j, 0});
        AddEnd(s.Pnt(last), CSP{i, j, last});
    });
}

// The lists to clean are found through the curve's present segments, so call this while the curve
// is still in its slot with the point indices it was recorded with.
template <class C, class S>
void CurTopo<C, S>::RemoveCur(int i, bool refresh) {
    ForEachSeg(i, [&](int, const S& s) {
        const int pts[2] = {s.Pnt(0), s.Pnt(s.Count() - 1)};
        for (int p : pts) {
            if (p < 0 || p >= ends.Count())
                continue;
            RunSpan<CSP> l = ends.At(p);
            int m = l.Count();
            // From the end, so that the entry moved into a freed place has
            // been looked at already.
            for (int k = m - 1; k >= 0; --k)
                if (l[k].cur == i)
                    l[k] = l[--m];
            // The order of the remaining ends may change: removing A from A, B, A, C first moves C
            // into the third place, then into the first, and leaves C, B.
            ends.Truncate(p, m);
        }
        if (refresh) {
            RefreshPntFlag(pts[0]);
            RefreshPntFlag(pts[1]);
        }
    });
}

template <class C, class S>
void CurTopo<C, S>::RefreshCurPntsFlag(int i) {
    ForEachSeg(i, [&](int, const S& s) {
        for (int k = 0; k < s.Count(); ++k)
            RefreshPntFlag(s.Pnt(k));
    });
}

// Two ends of one curve are told apart by their far points. Segments 5-7 and 7-5 both lead from
// point 7 back to 5, so 7 is a Loop; with 5-7 and 7-9 the far points 5 and 9 differ, and 7 is a
// Joint.
template <class C, class S>
void CurTopo<C, S>::RefreshPntFlag(int p) {
    if (p < 0 || p >= flags.Count() || p >= ends.Count())
        return;
    const RunSpan<const CSP> l = ends[p];
    const int n = l.Count();
    if (n == 0)
        flags[p] = e_PntCurTopo_None;
    else if (n == 1)
        flags[p] = e_PntCurTopo_Free;
    else if (n >= 3)
        flags[p] = e_PntCurTopo_Branch;
    else if (l[0].cur != l[1].cur)
        flags[p] = e_PntCurTopo_Join;
    else
        flags[p] = CalculateOppositeSegPnt(l[0]) == CalculateOppositeSegPnt(l[1]) ? e_PntCurTopo_Loop
                                                                                  : e_PntCurTopo_Joint;
}

template <class C, class S>
int CurTopo<C, S>::CalculateOppositeSegPnt(const CSP& e) const {
    const S* s = SegOf(e.cur, e.seg);
    if (!s)
        return -1;
    return e.pnt != 0 ? s->Pnt(0) : s->Pnt(s->Count() - 1);
}

// Only joints between consecutive segments are tested, not the one from the last segment back to
// the first. Five segments with breaks before segments 2 and 4 give the intervals (0, 2), (2, 2)
// and (4, 1).
template <class C, class S>
bool CurTopo<C, S>::CalculatePaths(DynamicArray<Interval>& paths, int i) {
    const C* c = i >= 0 && i < curves.Count() ? curves[i] : nullptr;
    if (!c)
        return false;
    const int m = c->SegCount();
    DynamicArray<int> breaks;
    for (int j = 0; j + 1 < m; ++j) {
        const S* s0 = SegOf(i, j);
        const S* s1 = SegOf(i, j + 1);
        const int a = s0 ? s0->Pnt(s0->Count() - 1) : -1;
        const int b = s1 ? s1->Pnt(0) : -1;
        // A joint is shared only by a stored point both ends name.
        const bool shared = a >= 0 && a == b;
        if (!shared || Flag(a) == e_PntCurTopo_Loop || Flag(a) == e_PntCurTopo_Branch)
            breaks.Add(j + 1, 8);
    }
    if (breaks.Count() == 0)
        return false;
    int start = 0;
    for (int k = 0; k <= breaks.Count(); ++k) {
        // The extra last round has no break left and closes the final path at the segment count.
        const int next = k < breaks.Count() ? breaks[k] : m;
        paths.Add(Interval(start, next - start), breaks.Count() + 1);
        start = next;
    }
    return true;
}

// The member bodies are in this source file, so other sources can link only against the pair
// instantiated here.
template class CurTopo<Cur, BaseSeg<double>>;
