#pragma once
// Wire drawing of grid surfaces through the viewport's primitives: edges,
// the control net, iso dots, normals, knot marks and knot values. Free
// functions over GridSurface, built once in GridSurfaceDraw.cpp; the surface
// kinds answer the element's drawing slots through them. Lengths given in
// pixels become scene lengths through the viewport's pixel size.

#include "geometry/surface/grid/GridSurface.h"

// Every cached edge curve, no label, taken from cs to world when given.
template <class T>
void DrawGridFnc(const GridSurface<T>& s, Vpt<T>& vpt, e_Col col, const CSys<T>* cs);
// The cached curve of one edge, with its label.
template <class T>
void DrawGridEdgFnc(const GridSurface<T>& s, Vpt<T>& vpt, const EdgTopo& e, e_Col col, const char* label,
                    const CSys<T>* cs);
// The control points of the cached curve of one edge.
template <class T>
void DrawGridEdgCpFnc(const GridSurface<T>& s, Vpt<T>& vpt, const EdgTopo& e, e_BrushSize brush, e_Col col);
// A dot at the iso parameters of every distinct control point.
template <class T>
void DrawGridIsoFnc(const GridSurface<T>& s, Vpt<T>& vpt, e_BrushSize brush, e_Col col, const CSys<T>* cs);
// The control net of the distinct control points: dots, the lines along
// each row, then along each column; a closed direction's repeats and
// closing lines are left out. cs is not used.
template <class T>
void DrawGridCpFnc(const GridSurface<T>& s, Vpt<T>& vpt, e_BrushSize brush, e_Col col, const CSys<T>* cs);
// A normal of size pixels at the Greville parameters of every distinct
// control point; points without a normal are passed over.
template <class T>
void DrawGridNormFnc(const GridSurface<T>& s, Vpt<T>& vpt, T size, e_Col col);
// One knot mark of size pixels and, unless mode is none, its value label
// (with mult) 20 pixels out: on an edge (axis -1) along the inward
// derivative, on a knot line of V (axis 1) or U (axis 0) at both of its ends
// along the derivative across, unscaled. cs is not used.
template <class T>
void DrawGridKnotFnc(const GridSurface<T>& s, Vpt<T>& vpt, const KnotTopo& knot, e_KnotDraw mode, int mult,
                     int size, e_Col col, const CSys<T>* cs);
// A tick of size pixels at every knot of the edge's curve in its valid
// range, across the edge in the surface (normal x tangent); stops at the
// first knot without a normal.
template <class T>
void DrawGridEdgKnotsFnc(const GridSurface<T>& s, Vpt<T>& vpt, const EdgTopo& e, int size, e_Col col,
                         const CSys<T>* cs);
// The value and multiplicity of every distinct knot of the edge's curve,
// offset pixels across the edge; a closed curve's last knot (the first
// again) is not labelled twice. Stops at the first knot without a normal.
template <class T>
void DrawGridEdgKnotsValFnc(const GridSurface<T>& s, Vpt<T>& vpt, const EdgTopo& e, int offset, e_Col col,
                            const CSys<T>* cs);

extern template void DrawGridFnc(const GridSurface<double>&, Vpt<double>&, e_Col, const CSys<double>*);
extern template void DrawGridEdgFnc(const GridSurface<double>&, Vpt<double>&, const EdgTopo&, e_Col,
                                    const char*, const CSys<double>*);
extern template void DrawGridEdgCpFnc(const GridSurface<double>&, Vpt<double>&, const EdgTopo&, e_BrushSize,
                                      e_Col);
extern template void DrawGridIsoFnc(const GridSurface<double>&, Vpt<double>&, e_BrushSize, e_Col,
                                    const CSys<double>*);
extern template void DrawGridCpFnc(const GridSurface<double>&, Vpt<double>&, e_BrushSize, e_Col,
                                   const CSys<double>*);
extern template void DrawGridNormFnc(const GridSurface<double>&, Vpt<double>&, double, e_Col);
extern template void DrawGridKnotFnc(const GridSurface<double>&, Vpt<double>&, const KnotTopo&, e_KnotDraw,
                                     int, int, e_Col, const CSys<double>*);
extern template void DrawGridEdgKnotsFnc(const GridSurface<double>&, Vpt<double>&, const EdgTopo&, int, e_Col,
                                         const CSys<double>*);
extern template void DrawGridEdgKnotsValFnc(const GridSurface<double>&, Vpt<double>&, const EdgTopo&, int,
                                            e_Col, const CSys<double>*);
