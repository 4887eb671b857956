#pragma once
// How a grid surface answers the cursor: snap candidates (control points on
// the boundary loop, else boundary edges, else, in 3-D views, the surface
// itself) and the pick records naming the element or one of its edges.
// Free functions over GridSurface, built once in GridSurfaceSnap.cpp; the
// surface kinds answer the element slots through them.

#include "geometry/surface/grid/GridSurface.h"

// Appends the candidates of element elem under the cursor of ev within
// thresh (viewport units) for the kinds in mask: 0x8000 control points of
// the boundary loop; only when none was offered, 0x400 boundary edges; only
// when neither was offered, 0x10 or 0x20 the surface, in 3-D views. Every
// candidate carries the whole mask. Returns (count before, number added).
//
// It only reads the surface: edge curves not cached yet are made for the
// call, never stored, so that several threads may snap one surface at once.
template <class T>
Interval CalcGridSnapFnc(const GridSurface<T>& s, Container<GeomEventPick<T>>& picks, const Event<T>& ev,
                         f_SnapMask mask, int elem, double thresh);

// New picks owned by the caller: the element, or one edge of it.
template <class T>
GeomPick<T>* CalcGridElemPickFnc(int elem);
template <class T>
GeomPick<T>* CalcGridElemEdgPickFnc(const EdgTopo& e);

extern template Interval CalcGridSnapFnc(const GridSurface<double>&, Container<GeomEventPick<double>>&,
                                         const Event<double>&, f_SnapMask, int, double);
extern template GeomPick<double>* CalcGridElemPickFnc<double>(int);
extern template GeomPick<double>* CalcGridElemEdgPickFnc<double>(const EdgTopo&);
