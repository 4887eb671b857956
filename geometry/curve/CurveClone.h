#pragma once
// Curves: clones and whole-curve edits.
// (placeholder bodies, being filled in)

#include "geometry/curve/NurbsCurve.h"

template <class T> Element<T>* NurbsCurve<T>::Clone(Points<T>&) const { return nullptr; }
template <class T> Element<T>* NurbsCurve<T>::CloneDelPnt(Points<T>&, const DynamicArray<bool>&) const { return nullptr; }
template <class T> Container<NurbsCurve<T>>* NurbsCurve<T>::CloneExplPntCur(Points<T>&, DynamicArray<int>&, const DynamicArray<bool>&) const { return nullptr; }
template <class T> Element<T>* NurbsCurve<T>::CloneExplPnt(Points<T>&, DynamicArray<int>&, const DynamicArray<bool>&) const { return nullptr; }
template <class T> Element<T>* NurbsCurve<T>::CloneCsToWorld(Points<T>&, const CSys<T>&, e_CloneP) const { return nullptr; }
template <class T> NurbsCurve<T>* NurbsCurve<T>::CloneNoPnt(Points<T>&) const { return nullptr; }
template <class T> NurbsCurve<T>* NurbsCurve<T>::CloneDivDirtyPnt(Points<T>&, NewPntCnt&, const DynamicArray<unsigned>&, double) const { return nullptr; }
template <class T> NurbsCurve<T>* NurbsCurve<T>::CloneOffsetDirtyPnt(Points<T>&, NewPntCnt&, const DynamicArray<int>&, double, f_FwdRev, bool) const { return nullptr; }
template <class T> void NurbsCurve<T>::AllocNewPntNoPnt(NewPntCnt&) {}
template <class T> void NurbsCurve<T>::AllocNewPntNoPnt(NewPntCnt&, Container<BaseCurve<T>>&, bool) {}
template <class T> bool NurbsCurve<T>::MultiplyLeg(int) { return false; }
template <class T> void NurbsCurve<T>::MirrorX(T) {}
template <class T> void NurbsCurve<T>::MirrorY(T) {}
template <class T> void NurbsCurve<T>::Flatten(e_PAxis, T) {}
template <class T> void NurbsCurve<T>::TransfTo2Pnt(const V3&, const V3&, const V3&, const V3&) {}
template <class T> bool NurbsCurve<T>::MergeCurPnts(const NurbsCurve&, T) { return false; }
template <class T> void NurbsCurve<T>::PntAddLegacy(int) {}
template <class T> void NurbsCurve<T>::ExportPnt(DynamicArray<int>&) const {}
template <class T> int NurbsCurve<T>::CalculateMaxPntCount() const { return 0; }
