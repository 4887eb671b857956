#pragma once
// Drawing of the flat surface: its loop curves, one edge, and the knots of
// an edge as ticks pointing into the surface with their values. Included
// once by FlatSurface.cpp.

#include "geometry/base/CsToWorld.h"
#include "geometry/curve/BKnot.h"
#include "geometry/surface/flat/FlatSurface.h"
#include "view/Vpt.h"

namespace fsur_detail {

// The direction into the surface at tangent t: n x t about an anticlockwise
// loop, t x n about a clockwise one.
template <class T>
Vec3<T> InwardDir(const Vec3<T>& n, const Vec3<T>& t, int orient) {
    Vec3<T> d;
    if (orient == e_CwAcw_Acw)
        d.CrossRightInPlatfNorm(n, t);
    else
        d.CrossRightInPlatfNorm(t, n);
    return d;
}

// The tangent ray at t on s with its direction turned into the surface of
// normal n.
template <class T>
BRay3<T> InwardRay(const BaseSeg<T>& s, T t, const Vec3<T>& n, int orient) {
    BRay3<T> r;
    s.CalcTan(r, t);
    r.d = InwardDir(n, r.d, orient);
    return r;
}

// The segment of an edge whose knots are marked, and the normal n of the
// surface: an oriented surface with a normal and a curved edge of a degree;
// null for any other.
template <class T>
const BaseSeg<T>* KnotMarkSeg(const FlatSurface<T>& f, const EdgTopo& edge, Vec3<T>& n) {
    const BaseSeg<T>* s = f.SegAt(edge.loop, edge.edge);
    if (!f.IsOrient() || s->IsLSEG() || !f.CalcSurfNorm(n) || s->Degree() < 0)
        return nullptr;
    return s;
}

}  // namespace fsur_detail

template <class T>
void FlatSurface<T>::Draw(Vpt<T>& vpt, e_Col col, const CSys<T>* cs) const {
    for (int l = 0; l < IhCount(); ++l)
        LoopCur(l).Draw(vpt, col, cs);
}

template <class T>
void FlatSurface<T>::DrawIso(Vpt<T>& vpt, e_BrushSize brush, e_Col col, const CSys<T>* cs) const {
    for (int l = 0; l < IhCount(); ++l)
        LoopCur(l).DrawIso(vpt, brush, col, cs);
}

template <class T>
void FlatSurface<T>::DrawCp(Vpt<T>& vpt, e_BrushSize brush, e_Col col, const CSys<T>* cs) const {
    for (int l = 0; l < IhCount(); ++l)
        LoopCur(l).DrawCp(vpt, brush, col, cs);
}

template <class T>
void FlatSurface<T>::DrawEdg(Vpt<T>& vpt, const EdgTopo& edge, e_Col col, const char* label,
                             const CSys<T>* cs) const {
    SegAt(edge.loop, edge.edge)->Draw(vpt, col, label, cs);
}

template <class T>
void FlatSurface<T>::DrawEdgCp(Vpt<T>& vpt, const EdgTopo& edge, e_BrushSize brush, e_Col col) const {
    SegAt(edge.loop, edge.edge)->DrawCp(vpt, brush, col, nullptr);
}

template <class T>
void FlatSurface<T>::DrawEdgKnots(Vpt<T>& vpt, const EdgTopo& edge, int size, e_Col col,
                                  const CSys<T>* cs) const {
    Vec3<T> n;
    const Seg* s = fsur_detail::KnotMarkSeg(*this, edge, n);
    if (!s)
        return;
    const BKnot<T>& k = s->Knot();
    const int p = s->Degree();
    const T len = vpt.ScrPixSizeUnits() * T(size);
    for (int i = p; i <= k.Count() - p - 1; ++i) {
        const BRay3<T> r = fsur_detail::InwardRay(*s, k[i], n, Orient());
        vpt.DRAW_LINE(PntToWorldCs(r.o, cs), PntToWorldCs(r.o + r.d * len, cs), col);
    }
}

// The frame is not used: the tick and label stand where the segment is.
template <class T>
void FlatSurface<T>::DrawKnot(Vpt<T>& vpt, const KnotTopo& knot, e_KnotDraw mode, int mult, int size,
                              e_Col col, const CSys<T>* /*cs*/) const {
    const EdgTopo e{knot.etp.elem, knot.etp.loop, knot.etp.edge};
    Vec3<T> n;
    if (!this->IsEtpValid(e) || !CalcSurfNorm(n) || (Orient() != e_CwAcw_Acw && Orient() != e_CwAcw_Cw))
        return;
    const Seg* s = SegAt(e.loop, e.edge);
    T t = T(knot.t);
    if (knot.knot >= 0) {
        // A knot address from outside the surface: one past the vector draws nothing.
        if (knot.knot >= s->Knot().Count())
            return;
        t = s->Knot()[knot.knot];
    }
    const BRay3<T> r = fsur_detail::InwardRay(*s, t, n, Orient());
    const T pix = vpt.ScrPixSizeUnits();
    vpt.DRAW_LINE(r.o, r.o + r.d * (pix * T(size)), col);
    vpt.DrawKnotVal(r.o + r.d * (pix * T(20)), t, mode, mult, col);
}

template <class T>
void FlatSurface<T>::DrawEdgKnotsVal(Vpt<T>& vpt, const EdgTopo& edge, int offset, e_Col col,
                                     const CSys<T>* cs) const {
    Vec3<T> n;
    const Seg* s = fsur_detail::KnotMarkSeg(*this, edge, n);
    if (!s)
        return;
    const BKnot<T>& k = s->Knot();
    const int p = s->Degree(), last = k.Count() - p - 1;
    const T len = vpt.ScrPixSizeUnits() * T(offset);
    // On a closed segment the knot at last closes the loop onto the first.
    for (int i = p; i <= last && !(s->closed && i == last);) {
        const BRay3<T> r = fsur_detail::InwardRay(*s, k[i], n, Orient());
        const Interval run = ArrayFindNeighbourRedundantIntr(k, i);
        vpt.DrawKnotVal(PntToWorldCs(r.o + r.d * len, cs), k[i], e_KnotDraw_Val, run.count, col);
        i = run.start + run.count;
    }
}
