// Wire drawing of grid surfaces, built once for double.

#include "geometry/surface/grid/GridSurfaceDraw.h"

#include <algorithm>

#include "geometry/curve/segments/SegDraw.h"
#include "view/Vpt.h"

namespace griddraw_detail {

// The origin and the unit direction of the mark across edge e at knot t of
// its curve: normal x tangent, taken to world when cs is given. False when
// the surface has no normal there.
template <class T>
bool EdgKnotRay(BRay3<T>& out, const GridSurface<T>& s, const BaseSeg<T>& seg, int e, T t,
                const CSys<T>* cs) {
    // Both start at zero because CalcEdgTtUV leaves them unwritten when the edge number or a knot
    // vector is invalid.
    T u = 0, v = 0;
    s.CalcEdgTtUV(u, v, e, t);
    BRay3<T> nr;
    if (!s.CalcRayNorm(nr, u, v))
        return false;
    // The tangent is taken on the edge curve at the same t that gave u and v. This relies on the
    // curve running the way CalcEdgTtUV maps it, against the surface parameter on edges 2 and 3.
    BRay3<T> tan;
    seg.CalcTan(tan, t);
    // The mark starts on the curve's own point, not on the origin that came with the normal.
    out.o = tan.o;
    out.d.CrossLegNorm(nr.d, tan.d);
    RayToWorldCs(out, cs);
    return true;
}

// The edge's cached curve when it is a spline whose knots fit it.
template <class T>
const BaseSeg<T>* EdgKnotSeg(const GridSurface<T>& s, const EdgTopo& e) {
    const BaseSeg<T>* seg = s.EdgSeg(e);
    if (!seg)
        return nullptr;
    // A curve passes only when its knots number its control points plus p + 1: a cubic with 4
    // points needs 8. The callers index from k[p] to k[Count - 1 - p], which this test keeps
    // inside the knot vector.
    const BKnot<T>& k = seg->Knot();
    if (k.p < 0 || k.Count() != seg->Count() + k.p + 1)
        return nullptr;
    return seg;
}

}  // namespace griddraw_detail

template <class T>
void DrawGridFnc(const GridSurface<T>& s, Vpt<T>& vpt, e_Col col, const CSys<T>* cs) {
    const Container<BaseSeg<T>>& segs = s.EdgDefer();
    // The list may hold empty entries, so each one is tested before it draws.
    for (int i = 0; i < segs.Count(); ++i)
        if (const BaseSeg<T>* seg = segs[i])
            seg->Draw(vpt, col, nullptr, cs);
}

template <class T>
void DrawGridEdgFnc(const GridSurface<T>& s, Vpt<T>& vpt, const EdgTopo& e, e_Col col, const char* label,
                    const CSys<T>* cs) {
    // An edge without a cached curve draws nothing, and its label is left out too.
    if (const BaseSeg<T>* seg = s.EdgSeg(e))
        seg->Draw(vpt, col, label, cs);
}

template <class T>
void DrawGridEdgCpFnc(const GridSurface<T>& s, Vpt<T>& vpt, const EdgTopo& e, e_BrushSize brush, e_Col col) {
    if (const BaseSeg<T>* seg = s.EdgSeg(e))
        seg->DrawCp(vpt, brush, col, nullptr);
}

template <class T>
void DrawGridIsoFnc(const GridSurface<T>& s, Vpt<T>& vpt, e_BrushSize brush, e_Col col, const CSys<T>* cs) {
    // Iso lists not made yet (or made for other knots) hold fewer entries.
    const int nu = std::min(s.TpCountU(), s.isoU.Count()), nv = std::min(s.TpCountV(), s.isoV.Count());
    // With 5 distinct points in U but only 3 iso entries, u stops at 2. Empty lists draw nothing.
    for (int u = 0; u < nu; ++u)
        for (int v = 0; v < nv; ++v) {
            Vec3<T> p;
            // A point that cannot be evaluated is passed over without ending the loops, so the
            // remaining dots still appear.
            if (!s.CalcPnt(p, s.isoU[u], s.isoV[v]))
                continue;
            vpt.DRAW_PNT(PntToWorldCs(p, cs), brush, col);
        }
}

template <class T>
void DrawGridCpFnc(const GridSurface<T>& s, Vpt<T>& vpt, e_BrushSize brush, e_Col col,
                   const CSys<T>* /*cs*/) {
    const int nu = s.TpCountU(), nv = s.TpCountV();
    auto cp = [&s](int u, int v) {
        Vec3<T> p;
        s.Cp(p, GPU{u, v});
        return p;
    };
    // This pass draws the dots and the lines along v; the next one adds only the lines along u, so
    // no dot or line is drawn twice. A 3 x 4 net gives 12 dots and 9 lines here, then 8 lines
    // below.
    for (int u = 0; u < nu; ++u)
        for (int v = 0; v < nv; ++v) {
            const Vec3<T> p = cp(u, v);
            vpt.DRAW_PNT(p, brush, col);
            if (v >= 1)
                vpt.DRAW_LINE(cp(u, v - 1), p, col);
        }
    for (int v = 0; v < nv; ++v)
        for (int u = 1; u < nu; ++u)
            vpt.DRAW_LINE(cp(u - 1, v), cp(u, v), col);
}

template <class T>
void DrawGridNormFnc(const GridSurface<T>& s, Vpt<T>& vpt, T size, e_Col col) {
    // The Greville parameters read knots beyond the net otherwise.
    if (!s.IsKnotCountValid())
        return;
    // The normals returned by the surface are scaled by this one length, so size counts pixels
    // whatever the zoom.
    const T len = vpt.ScrPixSizeUnits() * size;
    // Row 0 of a closed direction takes its parameter one period on.
    auto iso = [](const BKnot<T>& k, bool closed, int i) {
        // With p = 3 and 12 knots, row 0 of a closed direction uses index 12 - 6 - 1 = 5, the
        // first one after the distinct rows 0 to 4. Other rows, and row 0 of an open direction,
        // keep their own index.
        return k.CalcFastIsoOpenT(closed && i == 0 ? k.Count() - 2 * k.p - 1 : i);
    };
    const bool cu = s.IsClosedU(), cv = s.IsClosedV();
    for (int u = 0; u < s.TpCountU(); ++u)
        for (int v = 0; v < s.TpCountV(); ++v) {
            BRay3<T> r;
            if (!s.CalcRayNorm(r, iso(s.knotU, cu, u), iso(s.knotV, cv, v)))
                continue;
            vpt.DRAW_LINE(r.o, r.o + r.d * len, col);
        }
}

template <class T>
void DrawGridKnotFnc(const GridSurface<T>& s, Vpt<T>& vpt, const KnotTopo& knot, e_KnotDraw mode, int mult,
                     int size, e_Col col, const CSys<T>* /*cs*/) {
    const T px = vpt.ScrPixSizeUnits();
    // The tick follows size, while the label distance is fixed, so a size above 20 reaches past
    // the label.
    const T tick = T(size) * px, gap = T(20) * px;
    // An edge mark takes its place from knot.t alone; the knot index is not looked at on this
    // path.
    if (knot.axis == -1) {
        if (knot.etp.edge < 0)
            return;
        BRay3<T> r;
        if (!s.CalcEdgTPerpIn(r, knot.etp, T(knot.t)))
            return;
        // CalcEdgTPerpIn returns a unit direction, so this tick really is size pixels long. The
        // knot line marks further down use the raw derivative, and their length grows with it: a
        // derivative of length 3 gives a mark three times as long.
        vpt.DRAW_LINE(r.o, r.o + r.d * tick, col);
        if (mode != e_KnotDraw_None)
            vpt.DrawKnotVal(r.o + r.d * gap, T(knot.t), mode, mult, col);
        return;
    }
    if (knot.axis != 0 && knot.axis != 1)
        return;
    // Axis 1: a knot line of V (v fixed), marked at u = U0 and U1 along
    // dS/du; axis 0: a knot line of U, marked at V0 and V1 along dS/dv.
    const bool lineV = knot.axis == 1;
    // The first vector supplies the fixed parameter t, the second the two ends where the marks go.
    // Both must be valid before either is read.
    const BKnot<T>& own = lineV ? s.knotV : s.knotU;
    const BKnot<T>& across = lineV ? s.knotU : s.knotV;
    if (!own.IsValidKnot() || !across.IsValidKnot())
        return;
    T t = T(knot.t);
    // A knot index of zero or more overrides knot.t with the stored knot value, and one past the
    // end draws nothing. A negative index keeps knot.t.
    if (knot.knot >= 0) {
        if (knot.knot >= own.Count())
            return;
        t = own[knot.knot];
    }
    const T ends[2] = {across.StartT(), across.EndT()};
    for (int k = 0; k < 2; ++k) {
        StaticGrid<Vec3<T>, 2> d;
        // The order of the arguments follows the axis, since CalcVel takes u before v. If one end
        // cannot be evaluated, the other is still marked.
        if (!(lineV ? s.CalcVel(d, ends[k], t) : s.CalcVel(d, t, ends[k])))
            continue;
        const Vec3<T>& o = d[0][0];
        // At the far end the mark points back into the surface.
        const Vec3<T> dir = (lineV ? d[1][0] : d[0][1]) * (k == 0 ? T(1) : T(-1));
        vpt.DRAW_LINE(o, o + dir * tick, col);
        if (mode != e_KnotDraw_None)
            vpt.DrawKnotVal(o + dir * gap, t, mode, mult, col);
    }
}

template <class T>
void DrawGridEdgKnotsFnc(const GridSurface<T>& s, Vpt<T>& vpt, const EdgTopo& e, int size, e_Col col,
                         const CSys<T>* cs) {
    const BaseSeg<T>* seg = griddraw_detail::EdgKnotSeg(s, e);
    if (!seg)
        return;
    const BKnot<T>& k = seg->Knot();
    // The valid range runs from knot p to knot Count - 1 - p, both included. A cubic with 8 knots
    // has indices 3 and 4, hence two ticks.
    const int p = k.p, last = k.Count() - 1 - p;
    const T len = vpt.ScrPixSizeUnits() * T(size);
    // The loop steps through single knots, so a repeated inner knot draws its tick again at the
    // same place. The value labels below step through whole runs instead.
    for (int i = p; i <= last; ++i) {
        BRay3<T> r;
        if (!griddraw_detail::EdgKnotRay(r, s, *seg, e.edge, k[i], cs))
            return;
        vpt.DRAW_LINE(r.o, r.o + r.d * len, col);
    }
}

template <class T>
void DrawGridEdgKnotsValFnc(const GridSurface<T>& s, Vpt<T>& vpt, const EdgTopo& e, int offset, e_Col col,
                            const CSys<T>* cs) {
    const BaseSeg<T>* seg = griddraw_detail::EdgKnotSeg(s, e);
    if (!seg)
        return;
    const BKnot<T>& k = seg->Knot();
    const int p = k.p, last = k.Count() - 1 - p;
    const bool closed = seg->closed != 0;
    // A closed curve drops its last knot, so when that is also the first one there is nothing left
    // to label.
    if (last < p || (closed && last == p))
        return;
    const T len = vpt.ScrPixSizeUnits() * T(offset);
    // An open curve includes index last; a closed one stops before it, because that knot is the
    // start point again.
    for (int i = p; i < last || (i == last && !closed);) {
        const Interval run = ArrayFindNeighbourRedundantIntr(k, i);
        BRay3<T> r;
        if (!griddraw_detail::EdgKnotRay(r, s, *seg, e.edge, k[i], cs))
            return;
        vpt.DrawKnotVal(r.o + r.d * len, k[i], e_KnotDraw_Val, run.count, col);
        // The step goes to the end of the run, so each distinct value gets one label. For p = 3
        // and knots 0 0 0 0 1 1 1 1, the run of 4 from index 0 takes i from 3 to 4, and the run
        // from index 4 takes it to 8, past last.
        i = run.start + run.count;
    }
}

// The template bodies are visible only in this source file, so every scalar type a caller uses
// needs its instantiation here. A changed signature must be changed in these lists and in the
// header's extern declarations together.
template void DrawGridFnc(const GridSurface<double>&, Vpt<double>&, e_Col, const CSys<double>*);
template void DrawGridEdgFnc(const GridSurface<double>&, Vpt<double>&, const EdgTopo&, e_Col, const char*,
                             const CSys<double>*);
template void DrawGridEdgCpFnc(const GridSurface<double>&, Vpt<double>&, const EdgTopo&, e_BrushSize, e_Col);
template void DrawGridIsoFnc(const GridSurface<double>&, Vpt<double>&, e_BrushSize, e_Col,
                             const CSys<double>*);
template void DrawGridCpFnc(const GridSurface<double>&, Vpt<double>&, e_BrushSize, e_Col,
                            const CSys<double>*);
template void DrawGridNormFnc(const GridSurface<double>&, Vpt<double>&, double, e_Col);
template void DrawGridKnotFnc(const GridSurface<double>&, Vpt<double>&, const KnotTopo&, e_KnotDraw, int, int,
                              e_Col, const CSys<double>*);
template void DrawGridEdgKnotsFnc(const GridSurface<double>&, Vpt<double>&, const EdgTopo&, int, e_Col,
                                  const CSys<double>*);
template void DrawGridEdgKnotsValFnc(const GridSurface<double>&, Vpt<double>&, const EdgTopo&, int, e_Col,
                                     const CSys<double>*);
// The float set mirrors the double one; a drawing function added to one list needs its line in the
// other to serve both viewports.
template void DrawGridFnc(const GridSurface<float>&, Vpt<float>&, e_Col, const CSys<float>*);
template void DrawGridEdgFnc(const GridSurface<float>&, Vpt<float>&, const EdgTopo&, e_Col, const char*,
                             const CSys<float>*);
template void DrawGridEdgCpFnc(const GridSurface<float>&, Vpt<float>&, const EdgTopo&, e_BrushSize, e_Col);
template void DrawGridIsoFnc(const GridSurface<float>&, Vpt<float>&, e_BrushSize, e_Col, const CSys<float>*);
template void DrawGridCpFnc(const GridSurface<float>&, Vpt<float>&, e_BrushSize, e_Col, const CSys<float>*);
template void DrawGridNormFnc(const GridSurface<float>&, Vpt<float>&, float, e_Col);
template void DrawGridKnotFnc(const GridSurface<float>&, Vpt<float>&, const KnotTopo&, e_KnotDraw, int, int,
                              e_Col, const CSys<float>*);
template void DrawGridEdgKnotsFnc(const GridSurface<float>&, Vpt<float>&, const EdgTopo&, int, e_Col,
                                  const CSys<float>*);
template void DrawGridEdgKnotsValFnc(const GridSurface<float>&, Vpt<float>&, const EdgTopo&, int, e_Col,
                                     const CSys<float>*);
