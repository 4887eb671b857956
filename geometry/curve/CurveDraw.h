#pragma once
// Curves: drawing into a viewport and the line export for the display.
// (placeholder bodies, being filled in)

#include "geometry/curve/NurbsCurve.h"
#include "tools/framework/Vpt.h"

template <class T> void BaseCurve<T>::Draw(Vpt<T>&, e_Col, const CSys<T>*) const {}
template <class T> void BaseCurve<T>::DrawDots(Vpt<T>&, int, e_DashDot, e_Col) const {}
template <class T> void BaseCurve<T>::DrawIso(Vpt<T>&, e_BrushSize, e_Col, const CSys<T>*) const {}
template <class T> void BaseCurve<T>::DrawCp(Vpt<T>&, e_BrushSize, e_Col, const CSys<T>*) const {}
template <class T> void BaseCurve<T>::DrawCpDots(Vpt<T>&, e_BrushSize, int, e_Col, const CSys<T>*) const {}
template <class T> void BaseCurve<T>::DrawEdg(Vpt<T>&, const EdgTopo&, e_Col, const char*, const CSys<T>*) const {}
template <class T> void BaseCurve<T>::DrawEdgDots(Vpt<T>&, const EdgTopo&, int, e_DashDot, e_Col, const CSys<T>*) const {}
template <class T> void BaseCurve<T>::DrawEdgCp(Vpt<T>&, const EdgTopo&, e_BrushSize, e_Col) const {}
template <class T> void BaseCurve<T>::DrawKnot(Vpt<T>&, const KnotTopo&, e_KnotDraw, int, int, e_Col, const CSys<T>*) const {}
template <class T> void BaseCurve<T>::DrawEdgKnots(Vpt<T>&, const EdgTopo&, int, e_Col, const CSys<T>*) const {}
template <class T> void BaseCurve<T>::DrawEdgKnotsVal(Vpt<T>&, const EdgTopo&, int, e_Col, const CSys<T>*) const {}
template <class T> void BaseCurve<T>::OpenGL_ExportLinesAdjacFast(DynamicArray<Vec3<float>>&, DynamicArray<uint32_t>&, int) const {}
template <class T> void BaseCurve<T>::OpenGL_CalcPosIncidSumCnt(int&, int&, int) const {}
