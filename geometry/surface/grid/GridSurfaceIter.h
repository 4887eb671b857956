#pragma once
// Walks along the edges of grid surfaces; included only by GridSurface.cpp.
// Each advances its record in place and answers false when it wraps.

#include "geometry/surface/grid/GridSurface.h"

template <class T>
bool GridSurface<T>::StepEdgPnt(PntTopo& p, int count) const {
    const bool on = ++p.pnt < count;
    if (!on)
        p.pnt = 0;
    GridEdgPntToUV(p.u, p.v, *this, e_AcwEdg4(WrapIndex(p.edge, 4)), p.pnt);
    return on;
}

template <class T>
bool GridSurface<T>::IterEdgPnt(PntTopo& p) const {
    return StepEdgPnt(p, EdgPntCount(EdgTopo{p.elem, p.loop, p.edge}));
}

template <class T>
bool GridSurface<T>::IterTpEdgPnt(PntTopo& p) const {
    return StepEdgPnt(p, EdgPntTpCount(EdgTopo{p.elem, p.loop, p.edge}));
}

template <class T>
bool GridSurface<T>::IterEdgPntRev(PntTopo& p) const {
    const int old = p.pnt;
    p.pnt = old < 1 ? EdgPntCount(EdgTopo{p.elem, p.loop, p.edge}) - 1 : old - 1;
    GridEdgPntToUV(p.u, p.v, *this, e_AcwEdg4(WrapIndex(p.edge, 4)), p.pnt);
    return old > 0;
}

// Edges one after another, each with count(edge) points; an edge without
// any (inner, or of an empty net, whose point 0 is no control point) is
// passed over. The walk ends after edge 3, so it never runs longer than the
// net.
template <class T>
template <class F>
bool GridSurface<T>::StepElemEdgPnt(PntTopo& p, F count) const {
    for (;;) {
        if (++p.pnt < count(p.edge)) {
            GridEdgPntToUV(p.u, p.v, *this, e_AcwEdg4(WrapIndex(p.edge, 4)), p.pnt);
        } else {
            const int old = p.edge;
            p.pnt = 0;
            p.edge = old >= 3 ? 0 : old + 1;
            GridEdgPntToUV(p.u, p.v, *this, e_AcwEdg4(WrapIndex(p.edge, 4)), 0);
            if (old >= 3)
                return false;
        }
        if (count(p.edge) > 0)
            return true;
    }
}

template <class T>
bool GridSurface<T>::IterNonInnerEdgPnt(PntTopo& p, bool distinct) const {
    return StepElemEdgPnt(p, [&](int edge) {
        const EdgTopo e{p.elem, p.loop, edge};
        return IsEdgInner(edge) ? 0 : distinct ? EdgPntTpCount(e) : EdgPntCount(e);
    });
}

template <class T>
bool GridSurface<T>::IterElemEdgPntRev(PntTopo& p) const {
    for (;;) {
        const int old = p.pnt--;
        bool wrapped = false;
        if (old <= 0) {
            wrapped = p.edge <= 0;
            p.edge = wrapped ? 3 : p.edge - 1;
            p.pnt = EdgPntCount(EdgTopo{p.elem, p.loop, p.edge}) - 1;
        }
        GridEdgPntToUV(p.u, p.v, *this, e_AcwEdg4(WrapIndex(p.edge, 4)), p.pnt);
        if (wrapped)
            return false;
        if (!IsEdgInner(p.edge) && p.pnt >= 0)
            return true;
    }
}

// The count of an edge is its cached curve's loop count (a closed curve
// leaves out its repeated points, an open one its last point), none for an
// inner edge or one without a curve: every corner is reported once, as
// point 0 of its edge.
template <class T>
bool GridSurface<T>::IterElemLpEdgPnt(PntTopo& p) const {
    return StepElemEdgPnt(p, [&](int edge) {
        if (IsEdgInner(edge))
            return 0;
        const Seg* s = this->EdgSeg(EdgTopo{p.elem, p.loop, WrapIndex(edge, 4)});
        return s ? s->LoopCount(false) : 0;
    });
}

template <class T>
bool GridSurface<T>::IterElemEdgFwd(EdgTopo& e) const {
    const int old = e.edge;
    e.edge = old >= 3 ? 0 : old + 1;
    return old < 3;
}

template <class T>
bool GridSurface<T>::IterElemEdgRev(EdgTopo& e) const {
    const int old = e.edge;
    e.edge = old <= 0 ? 3 : old - 1;
    return old > 0;
}

template <class T>
bool GridSurface<T>::IterEdgAcw(EdgTopo& e) const {
    e.edge = WrapIndex((long long)e.edge + 1, 4);
    return e.edge != 0;
}
