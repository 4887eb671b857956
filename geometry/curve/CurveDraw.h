/*
 * Drawing a curve means walking its segments by index and handing the viewport to each one; the
 * per-edge variants look up a single segment through edge.edge instead and draw nothing when there
 * is none. Knot values are placed beside the curve, from the tangent ray at the knot's parameter.
 * The line export works in two passes: one counts vertices and indices to reserve memory, the
 * other appends them to the caller's arrays. Both passes take their numbers from the same two
 * helpers, so a change to what is written per segment has to be made in the count as well.
 */
#pragma once
// Curves: drawing into a viewport and the line export for the display.

#include "geometry/curve/BKnot.h"
#include "geometry/curve/NurbsCurve.h"
#include "geometry/curve/segments/SegDraw.h"
#include "view/Vpt.h"

namespace curvedraw_detail {

// Vertices the line export writes for one segment: one for a two-point
// segment, div per iso span otherwise.
template <class T>
int ExportPosCount(const BaseSeg<T>& s, int div) {
    // Only the start vertex counts, since the end is supplied by the next segment, by the closing
    // index, or by the final point of an open curve.
    if (s.Count() == 2)
        return 1;
    if (s.Count() < 2 || s.Degree() < 0)
        return 0;
    const int n = s.IsoSpanCount();
    return n > 0 ? n * div : 0;
}

// Iso spans of the export are drawn at least one line each.
inline int ExportDiv(int div) {
    // Also keeps the division by div in the export valid. Clamping twice changes nothing, so the
    // export can pass its clamped value on to the count.
    return div < 1 ? 1 : div;
}

}  // namespace curvedraw_detail

template <class T>
void BaseCurve<T>::Draw(Vpt<T>& vpt, e_Col col, const CSys<T>* cs) const {
    for (int i = 0; i < SegCount(); ++i)
        if (const SegT* s = SegAt(i))
            s->Draw(vpt, col, nullptr, cs);
}

template <class T>
void BaseCurve<T>::DrawEdg(Vpt<T>& vpt, const EdgTopo& edge, e_Col col, const char* label,
                           const CSys<T>* cs) const {
    if (const SegT* s = SegAt(edge.edge))
        s->Draw(vpt, col, label, cs);
}

template <class T>
void BaseCurve<T>::DrawDots(Vpt<T>& vpt, int spacing, e_DashDot dash, e_Col col) const {
    // No coordinate system is taken here, so each segment gets null for it; DrawEdgDots does pass
    // one.
    for (int i = 0; i < SegCount(); ++i)
        if (const SegT* s = SegAt(i))
            s->DrawDots(vpt, spacing, dash, col, nullptr, nullptr);
}

template <class T>
void BaseCurve<T>::DrawEdgDots(Vpt<T>& vpt, const EdgTopo& edge, int spacing, e_DashDot dash, e_Col col,
                               const CSys<T>* cs) const {
    if (const SegT* s = SegAt(edge.edge))
        s->DrawDots(vpt, spacing, dash, col, nullptr, cs);
}

template <class T>
void BaseCurve<T>::DrawIso(Vpt<T>& vpt, e_BrushSize brush, e_Col col, const CSys<T>* cs) const {
    for (int i = 0; i < SegCount(); ++i)
        if (const SegT* s = SegAt(i))
            s->DrawIso(vpt, brush, col, cs);
}

template <class T>
void BaseCurve<T>::DrawCp(Vpt<T>& vpt, e_BrushSize brush, e_Col col, const CSys<T>* cs) const {
    for (int i = 0; i < SegCount(); ++i)
        if (const SegT* s = SegAt(i))
            s->DrawCp(vpt, brush, col, cs);
}

template <class T>
void BaseCurve<T>::DrawEdgCp(Vpt<T>& vpt, const EdgTopo& edge, e_BrushSize brush, e_Col col) const {
    if (const SegT* s = SegAt(edge.edge))
        s->DrawCp(vpt, brush, col, nullptr);
}

template <class T>
void BaseCurve<T>::DrawCpDots(Vpt<T>& vpt, e_BrushSize brush, int spacing, e_Col col,
                              const CSys<T>* cs) const {
    for (int i = 0; i < SegCount(); ++i) {
        const SegT* s = SegAt(i);
        if (!s || s->Count() <= 2)
            continue;
        const int tp = s->TpCount();
        if (tp <= 1)
            continue;
        // A closed segment's polygon also runs back to its first point (the
        // overlapping reference tp names it).
        const int legs = s->closed && tp < s->Count() ? tp : tp - 1;
        // With 4 true points out of 7, a closed segment gets 4 legs, the last from point 3 to
        // point 4; an open one gets 3. If tp equals Count(), k + 1 still stays below Count().
        for (int k = 0; k < legs; ++k) {
            Vec3<T> a, b;
            s->CalcCp(a, k);
            s->CalcCp(b, k + 1);
            vpt.DRAW_LINE_DOT_PIX(vpt.CalcPntWorldToPix(PntToWorldCs(a, cs)),
                                  vpt.CalcPntWorldToPix(PntToWorldCs(b, cs)), spacing, brush, col);
        }
    }
}

template <class T>
void BaseCurve<T>::DrawKnot(Vpt<T>& vpt, const KnotTopo& knot, e_KnotDraw mode, int mult, int size, e_Col col,
                            const CSys<T>* cs) const {
    const SegT* s = SegAt(knot.etp.edge);
    if (!s || s->IsLSEG())
        return;
    // The stored parameter serves only when knot.knot is negative; otherwise the segment's current
    // knot at that index replaces it.
    T t = T(knot.t);
    if (knot.knot >= 0) {
        const BKnot<T>& k = s->Knot();
        if (knot.knot >= k.Count())
            return;
        t = k[knot.knot];
    }
    // Drawn before the mode is tested, so e_KnotDraw_None still leaves the marker and drops only
    // the value.
    s->DrawKnotT(vpt, t, size, col, cs);
    if (mode == e_KnotDraw_None)
        return;
    BRay3<T> r;
    s->CalcTan(r, t);
    RayToWorldCs(r, cs);
    Vec3<T> at;
    vpt.CalcEdgSidePos(at, r, 20);
    vpt.DrawKnotVal(at, t, mode, mult, col);
}

template <class T>
void BaseCurve<T>::DrawEdgKnots(Vpt<T>& vpt, const EdgTopo& edge, int size, e_Col col,
                                const CSys<T>* cs) const {
    const SegT* s = SegAt(edge.edge);
    if (!s || s->IsLSEG())
        return;
    const BKnot<T>& k = s->Knot();
    const int p = s->Degree(), m = k.Count();
    if (p < 0)
        return;
    // Leaves out p knots at each end: degree 3 with 10 knots marks indices 3 to 6. Repeated knots
    // are each drawn, at the same point.
    for (int i = p; i <= m - p - 1; ++i) {
        Vec3<T> pt;
        s->CalcPnt(pt, k[i]);
        vpt.DRAW_CROSS(PntToWorldCs(pt, cs), unsigned(size), col, nullptr);
    }
}

template <class T>
void BaseCurve<T>::DrawEdgKnotsVal(Vpt<T>& vpt, const EdgTopo& edge, int offset, e_Col col,
                                   const CSys<T>* cs) const {
    const SegT* s = SegAt(edge.edge);
    if (!s || s->IsLSEG())
        return;
    const BKnot<T>& k = s->Knot();
    const int p = s->Degree(), last = k.Count() - p - 1;
    if (p < 0)
        return;
    // On a closed segment the knot at last closes the loop onto the first.
    for (int i = p; i < last || (i == last && !s->closed);) {
        BRay3<T> r;
        s->CalcTan(r, k[i]);
        RayToWorldCs(r, cs);
        Vec3<T> at;
        vpt.CalcEdgSidePos(at, r, offset);
        const Interval run = ArrayFindNeighbourRedundantIntr(k, i);
        vpt.DrawKnotVal(at, k[i], e_KnotDraw_Val, run.count, col);
        // Jumps past the whole run, so a repeated knot is labelled once with its multiplicity: a
        // run starting at 4 with count 2 continues at 6. This is the loop's only step, so the run
        // must reach beyond i.
        i = run.start + run.count;
    }
}

template <class T>
void BaseCurve<T>::OpenGL_CalcPosIncidSumCnt(int& pos, int& incid, int div) const {
    div = curvedraw_detail::ExportDiv(div);
    int sum = 0;
    for (int i = 0; i < SegCount(); ++i)
        if (const SegT* s = SegAt(i))
            sum += curvedraw_detail::ExportPosCount(*s, div);
    // Without this exit an empty open curve would still count one final vertex.
    if (SegCount() == 0)
        return;
    // Adds to the caller's totals, so several curves can be summed; the caller sets the starting
    // values. An open curve with a two-point segment and one of 3 iso spans at div 4 adds 1 + 12 +
    // 1 = 14 positions and 26 indices.
    pos += sum + (closed ? 0 : 1);
    incid += 2 * sum;
}

template <class T>
void BaseCurve<T>::OpenGL_ExportLinesAdjacFast(DynamicArray<Vec3<float>>& points,
                                               DynamicArray<uint32_t>& indices, int div) const {
    if (SegCount() == 0)
        return;
    div = curvedraw_detail::ExportDiv(div);
    {
        int np = 0, ni = 0;
        OpenGL_CalcPosIncidSumCnt(np, ni, div);
        points.ReAllocMem(points.Count() + np);
        indices.ReAllocMem(indices.Count() + ni);
    }
    // The arrays may already hold other curves, so the closing index must refer to this curve's
    // own first entry.
    const int s0 = indices.Count();
    // Writes a vertex and the line from it to the next one, which does not exist yet. Each call
    // therefore relies on a later vertex, or on the ending after the loop.
    auto put = [&](const Vec3<T>& p) {
        const uint32_t k = uint32_t(points.Count());
        points.Add(Vec3<float>(float(p.x), float(p.y), float(p.z)), points.Count() + 1);
        indices.Add(k, indices.Count() + 1);
        indices.Add(k + 1, indices.Count() + 1);
    };
    for (int i = 0; i < SegCount(); ++i) {
        const SegT* s = SegAt(i);
        if (!s)
            continue;
        if (s->Count() == 2) {
            Vec3<T> p;
            s->CalcCp(p, 0);
            put(p);
            continue;
        }
        const int n = curvedraw_detail::ExportPosCount(*s, 1);
        // A closed segment's first iso span wraps from its last true point's
        // parameter over the seam; it is walked one period on, so that the
        // span does not run backwards across the whole segment.
        const T period = s->EndT() - s->StartT();
        for (int j = 0; j < n; ++j) {
            const T t0 = s->CalcFastIsoT(j);
            T t1 = s->CalcFastIsoT(j + 1);
            // With a domain of 0 to 10, t0 = 9 and t1 = 1, t1 becomes 11; div 4 then gives 9, 9.5,
            // 10 and 10.5, which pass through CalcValidT before evaluation.
            if (s->closed && j == 0 && t1 < t0)
                t1 += period;
            for (int d = 0; d < div; ++d) {
                Vec3<T> p;
                s->CalcPnt(p, s->CalcValidT(t0 + T(d) * (t1 - t0) / T(div)));
                put(p);
            }
        }
    }
    if (closed) {
        // The last index points one past the final vertex; it is redirected to the first. Five
        // vertices in empty arrays end with the pair 4, 0 instead of 4, 5.
        if (indices.Count() > s0)
            indices.Last() = indices[s0];
    } else {
        // Supplies the vertex that the last index pair already names, so no indices are added.
        Vec3<T> p;
        LastP().CalcCp(p);
        points.Add(Vec3<float>(float(p.x), float(p.y), float(p.z)), points.Count() + 1);
    }
}
