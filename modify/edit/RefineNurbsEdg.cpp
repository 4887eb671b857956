// One refine record applied to one edge: a curve segment, a flat surface's
// boundary segment, or a grid surface in the edge's direction (once per
// surface and direction).

#include <algorithm>
#include <memory>

#include "geometry/curve/NurbsCurve.h"
#include "geometry/surface/flat/FlatSurface.h"
#include "geometry/surface/grid/GridSurface.h"
#include "modify/edit/RefineNurbs.h"

namespace {

// A new segment for seg with the record's knots inserted (a straight one
// raised to degree 3 first) and its removal indices removed; null when
// nothing changes or an edit could not be made.
template <class T>
BaseSeg<T>* RefinedSeg(const BaseSeg<T>& seg, const RefineDataCell<T>& data, const RefineEdg& rec,
                       bool reversed) {
    std::unique_ptr<BaseSeg<T>> cur;
    if (rec.knots.count > 0) {
        std::unique_ptr<BaseSeg<T>> up;
        // A straight segment would stay straight whatever knots it got; at degree 3 the inserted
        // knots bring control points that can bend it.
        if (seg.IsLSEG())
            up.reset(seg.CloneDegElevate(e_p(3)));
        const BaseSeg<T>& from = up ? *up : seg;
        DynamicArray<T> ins;
        from.CalcKnotInsert(ins, data.knots, rec.knots, reversed);
        cur.reset(from.CloneInsertKnot(ins));
        // When the insertion gives nothing, the raised segment still counts as a change and
        // becomes the base for the removals.
        if (!cur && up)
            cur = std::move(up);
    }
    if (rec.rems.count > 0) {
        const BaseSeg<T>& from = cur ? *cur : seg;
        DynamicArray<int> idx;
        // The removal indices count in the knot vector of the unrefined seg, but from may have
        // gained knots, so they are translated first.
        RefineNurbs<T>::ReAllocKnotIBuff(idx, IntrArr<int>(data.rems, rec.rems), from.Knot(), seg.Knot(),
                                         reversed);
        // cur is reset only once the clone exists, because from may refer to *cur. If the removal
        // fails, the inserted knots are kept.
        if (idx.Count() > 0)
            if (BaseSeg<T>* removed = from.CloneRemoveKnots(idx))
                cur.reset(removed);
    }
    return cur.release();
}

}  // namespace

template <class T>
void RefineNurbs<T>::ReAllocKnotIBuff(DynamicArray<int>& out, const IntrArr<int>& idx, const BKnot<T>& newK,
                                      const BKnot<T>& oldK, bool reversed) {
    out.Reset();
    const int n = oldK.Count();
    for (int i = 0; i < idx.Count(); ++i) {
        // With 9 old knots, a reversed index 3 reads as 9 - 1 - 3 = 5. Indices outside the old
        // vector are dropped.
        const int k = reversed ? n - 1 - idx[i] : idx[i];
        if (k < 0 || k >= n)
            continue;
        // Example: old knots 0 0 0 0 0.5 1 1 1 1 with 0.25 inserted become 0 0 0 0 0.25 0.5 1 1 1
        // 1, so old index 4 (value 0.5) turns into 5. The comparison is exact, so it relies on
        // insertion leaving the old values unchanged.
        int found = -1;
        for (int j = 0; j < newK.Count() && found < 0; ++j)
            if (newK[j] == oldK[k])
                found = j;
        // A knot the refined vector lost cannot be removed again.
        if (found >= 0)
            out.Add(found, idx.Count());
    }
    // Needed because reversed input comes out in descending order.
    std::sort(out.data, out.data + out.Count());
}

template <class T>
void RefineNurbs<T>::RefineCurSeg(int elem, const SurfEtp& e, const RefineEdg& rec) {
    auto* c = dynamic_cast<BaseCurve<T>*>(this->elems[elem]);
    const BaseSeg<T>* seg = c ? c->SegAt(e.edge) : nullptr;
    if (!seg)
        return;
    // A curve's record runs in the segment's own direction, so nothing is reversed. A null result
    // leaves the old segment in place.
    if (BaseSeg<T>* r = RefinedSeg(*seg, data, rec, false)) {
        c->SegM().Replace(r, e.edge);
        c->RefreshBox();
    }
}

template <class T>
void RefineNurbs<T>::RefineFSurEdg(int elem, const SurfEtp& e, const RefineEdg& rec) {
    auto* f = dynamic_cast<FlatSurface<T>*>(this->elems[elem]);
    if (!f || e.loop < 0 || e.loop >= f->IhCount())
        return;
    BaseCurve<T>& loop = f->LoopCurM(e.loop);
    const BaseSeg<T>* seg = loop.SegAt(e.edge);
    if (!seg)
        return;
    // An orient of -1 marks an edge picked without a row, whose knots already follow the segment.
    // Otherwise the knots follow the row and are mirrored when the face's orientation differs from
    // the record's.
    const bool reversed = e.orient != -1 && e.orient != f->Orient();
    if (BaseSeg<T>* r = RefinedSeg(*seg, data, rec, reversed)) {
        loop.SegM().Replace(r, e.edge);
        loop.RefreshBox();
        // Emptied so that edge segments kept from before the replacement are not used again.
        f->edgSegs.Reset();
        f->RefreshBox();
    }
}

template <class T>
void RefineNurbs<T>::RefineGSurEdg(int elem, const SurfEtp& e, const RefineEdg& rec) {
    auto* g = dynamic_cast<GridSurface<T>*>(this->elems[elem]);
    // Opposite edges share a direction: on element 3, edges 0 and 2 give flag 6, edges 1 and 3
    // give flag 7. Knots go through the whole surface, so a second record for the same direction
    // is skipped instead of inserting them again.
    const int flag = 2 * elem + (e.edge & 1);
    if (!g || flag >= m_dirDone.Count() || m_dirDone[flag])
        return;
    std::unique_ptr<GridSurface<T>> cur;
    e_UV dir = e_UV((e.edge & 1) ? e_UV_V : e_UV_U);
    if (rec.knots.count > 0) {
        DynamicArray<T> ts;
        dir = g->ConvertEtpToSurT(ts, e, IntrArr<T>(data.knots, rec.knots));
        std::unique_ptr<GridSurface<T>> up;
        // Only the direction being refined is raised, for the same reason as a straight segment.
        if ((dir == e_UV_U ? g->knotU.p : g->knotV.p) == 1)
            up.reset(dir == e_UV_U ? g->CloneDegElevateU(3) : g->CloneDegElevateV(3));
        const GridSurface<T>& from = up ? *up : *g;
        cur.reset(from.CloneInsertKnot(dir == e_UV_U ? &ts : nullptr, dir == e_UV_U ? nullptr : &ts));
        if (!cur && up)
            cur = std::move(up);
    }
    if (rec.rems.count > 0) {
        const GridSurface<T>& from = cur ? *cur : *g;
        DynamicArray<int> old, idx;
        // Indices are taken on the unrefined g and then looked up by value in from. The conversion
        // already receives the edge, so the lookup itself runs unreversed.
        dir = g->ConvertEtpToSurKnotI(old, e, IntrArr<int>(data.rems, rec.rems));
        const BKnot<T>& oldK = dir == e_UV_U ? g->knotU : g->knotV;
        const BKnot<T>& newK = dir == e_UV_U ? from.knotU : from.knotV;
        ReAllocKnotIBuff(idx, IntrArr<int>(old, Interval(0, old.Count())), newK, oldK, false);
        if (idx.Count() > 0)
            if (GridSurface<T>* removed = from.CloneRemoveKnots(dir, idx))
                cur.reset(removed);
    }
    // Set even when nothing changed, so the first valid record for a direction decides it.
    m_dirDone[flag] = true;
    if (!cur)
        return;
    // Read from g before Replace gives its slot to the new surface; g must not be used after that.
    cur->elemIndex = g->elemIndex;
    cur->hostPol = g->hostPol;
    cur->mat = g->mat;
    cur->sketch = g->sketch;
    cur->points = &this->pnts;
    this->elems.Replace(cur.release(), elem);
}

// These bodies sit apart from the class instantiation in RefineNurbs.cpp, so each needs its own
// here or the double version would not link.
template void RefineNurbs<double>::ReAllocKnotIBuff(DynamicArray<int>&, const IntrArr<int>&,
                                                    const BKnot<double>&, const BKnot<double>&, bool);
template void RefineNurbs<double>::RefineCurSeg(int, const SurfEtp&, const RefineEdg&);
template void RefineNurbs<double>::RefineFSurEdg(int, const SurfEtp&, const RefineEdg&);
template void RefineNurbs<double>::RefineGSurEdg(int, const SurfEtp&, const RefineEdg&);
