#pragma once
// Curves: point and edge access, walks over points and edges, picks.
// (placeholder bodies, being filled in)

#include "geometry/curve/CurPick.h"
#include "geometry/curve/NurbsCurve.h"

template <class T> PRef<T>& BaseCurve<T>::ChangePM(const PntTopo& t) { return PM(t); }
template <class T> bool BaseCurve<T>::IterElemP(PntTopo&) const { return false; }
template <class T> bool BaseCurve<T>::IterElemShaP(PntTopo&) const { return false; }
template <class T> bool BaseCurve<T>::IterTpEdgPnt(PntTopo&) const { return false; }
template <class T> bool BaseCurve<T>::IterEdgPnt(PntTopo&) const { return false; }
template <class T> bool BaseCurve<T>::IterEdgPntRev(PntTopo&) const { return false; }
template <class T> bool BaseCurve<T>::IterElemEdgPnt(PntTopo&) const { return false; }
template <class T> bool BaseCurve<T>::IterElemEdgPntRev(PntTopo&) const { return false; }
template <class T> bool BaseCurve<T>::IterElemTpEdgPnt(PntTopo&) const { return false; }
template <class T> bool BaseCurve<T>::IterElemLpEdgPnt(PntTopo&) const { return false; }
template <class T> bool BaseCurve<T>::IterElemUV(PntTopo&) const { return false; }
template <class T> bool BaseCurve<T>::IterElemEdgFwd(EdgTopo&) const { return false; }
template <class T> bool BaseCurve<T>::IterElemEdgRev(EdgTopo&) const { return false; }
template <class T> BaseSeg<T>* BaseCurve<T>::CalcEtpSeg(const EdgTopo&) const { return nullptr; }
template <class T> BaseSeg<T>* BaseCurve<T>::CalcEtpSeg(const GeomPick<T>&) const { return nullptr; }
template <class T> GeomPick<T>* BaseCurve<T>::CalcElemPick(int e) const { return new CurPick<T>(e, -1, -1, CurPick<T>::kUnsetT); }
template <class T> GeomPick<T>* BaseCurve<T>::CalcElemEdgPick(const EdgTopo& e) const { return new CurPick<T>(e.elem, e.edge, -1, CurPick<T>::kUnsetT); }
template <class T> bool BaseCurve<T>::IsPtOverlap(const PntTopo&) const { return false; }
template <class T> int BaseCurve<T>::Pnt(const PntTopo& t) const { return Seg()[t.edge]->Pnt(t.pnt); }
template <class T> const PRef<T>& BaseCurve<T>::PC(const PntTopo& t) const { return Seg()[t.edge]->PC(t.pnt); }
template <class T> PRef<T>& BaseCurve<T>::PM(const PntTopo& t) { return SegM()[t.edge]->PM(t.pnt); }
template <class T> ShaPRef<T, const PRef<T>> BaseCurve<T>::ShaPC(const PntTopo& t) const { return {&PC(t), nullptr}; }
template <class T> ShaPRef<T, PRef<T>> BaseCurve<T>::ShaPM(const PntTopo& t) { return {&PM(t), nullptr}; }
template <class T> int BaseCurve<T>::EdgCount(int) const { return SegCount(); }
template <class T> int BaseCurve<T>::EdgPntTpCount(const EdgTopo&) const { return 0; }
template <class T> const BaseSeg<T>* BaseCurve<T>::EdgSeg(const PntTopo& t) const { return SegAt(t.edge); }
template <class T> const BaseSeg<T>* BaseCurve<T>::EdgSeg(const EdgTopo& e) const { return SegAt(e.edge); }
template <class T> BaseSeg<T>* BaseCurve<T>::EdgSegM(const EdgTopo& e) { return SegAtM(e.edge); }
