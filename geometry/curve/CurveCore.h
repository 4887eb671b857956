#pragma once
// Curves: construction, closing, boxes, simple queries and the stored form.
// (placeholder bodies, being filled in)

#include "geometry/curve/NurbsCurve.h"

template <class T> void BaseCurve<T>::ResetBBRecur() {}
template <class T> void BaseCurve<T>::RefreshClosed() {}
template <class T> void BaseCurve<T>::RefreshOverlapP() {}
template <class T> void BaseCurve<T>::RefreshBox() {}
template <class T> void BaseCurve<T>::RefreshBoxRecur() {}
template <class T> void BaseCurve<T>::RefreshBubble(e_PAxis) {}
template <class T> void BaseCurve<T>::RemapPntLegacy(Remap<T>&) {}
template <class T> void BaseCurve<T>::FixShaP_leg() {}
template <class T> bool BaseCurve<T>::EditEdg(const RemEdgTopo&) { return false; }
template <class T> void BaseCurve<T>::ShrinkNullEdg() {}
template <class T> void BaseCurve<T>::TransfWorldToIjk(const CSys<T>&) {}
template <class T> void BaseCurve<T>::TransfIjkToWorld(const CSys<T>&) {}
template <class T> void BaseCurve<T>::NormalizeKnot() {}
template <class T> void BaseCurve<T>::NormalizeKnot(const EdgTopo&) {}
template <class T> int BaseCurve<T>::CalcPRefCount() const { return 0; }
template <class T> void BaseCurve<T>::CalcIsoPnt(Vec3<T>&, const PntTopo&) const {}
template <class T> BaseSeg<T>* BaseCurve<T>::CalcSEtpSeg(const SurfEtp&) const { return nullptr; }
template <class T> T BaseCurve<T>::CalcEdgIsoT(const PntTopo&) const { return T(0); }
template <class T> Range<T> BaseCurve<T>::CalcEdgRangeT(const EdgTopo&) const { return Range<T>(); }
template <class T> bool BaseCurve<T>::CalcEdgTan(BRay3<T>&, const SurfEtp&, T) const { return false; }
template <class T> bool BaseCurve<T>::CalcEdgTan(BRay3<T>&, const EdgTopo&, e_TanPos) const { return false; }
template <class T> bool BaseCurve<T>::CalcEdgIsoTan(BRay3<T>&, const PntTopo&) const { return false; }
template <class T> bool BaseCurve<T>::CalcEdgMidPerpIn(BRay3<T>&, const EdgTopo&) const { return false; }
template <class T> void BaseCurve<T>::CalcCenter(Vec3<T>&) const {}
template <class T> bool BaseCurve<T>::IsEdgClosed(const EdgTopo&) const { return false; }
template <class T> bool BaseCurve<T>::IsEdgClosedLocked(const EdgTopo&) const { return false; }
template <class T> bool BaseCurve<T>::IsEdgKnot(const EdgTopo&) const { return false; }
template <class T> bool BaseCurve<T>::IsEqual(const Element<T>&) const { return false; }
template <class T> bool BaseCurve<T>::IsValid() const { return false; }
template <class T> bool BaseCurve<T>::IsValidShaP() const { return false; }
template <class T> bool BaseCurve<T>::Import(MemBlockR&, double) { return false; }
template <class T> bool BaseCurve<T>::Export(MemBlockW&) const { return false; }
template <class T> void BaseCurve<T>::Log(const char*, int) const {}
template <class T> int BaseCurve<T>::EdgPntCount(const EdgTopo&) const { return 0; }
template <class T> int BaseCurve<T>::EdgDegree(const EdgTopo&) const { return 0; }
template <class T> void BaseCurve<T>::CalcEnd_InnerRay(BRay3<T>&) const {}
template <class T> void BaseCurve<T>::CalcLoopCp2dBuff(DynamicArray<Vec2<T>>&, const CSys<T>*) const {}
template <class T> uint8_t BaseCurve<T>::CalcLoopCp2dOrient(const CSys<T>*) const { return 0; }
template <class T> bool BaseCurve<T>::IsSingleLine() const { return false; }
template <class T> bool BaseCurve<T>::IsSingleCurve() const { return false; }
template <class T> bool BaseCurve<T>::IsNaN() const { return false; }
template <class T> const PRef<T>& BaseCurve<T>::LastP() const { return Seg()[SegCount() - 1]->PC(0); }
template <class T> PRef<T>& BaseCurve<T>::LastPM() { return SegM()[SegCount() - 1]->PM(0); }
template <class T> void BaseCurve<T>::WangSumF32_Pw(uint32_t&) const {}
template <class T> bool BaseCurve<T>::CalcPrevShaPnt(PntEdgI&, int, int, bool) const { return false; }
template <class T> bool BaseCurve<T>::CalcClosedLocked() const { return false; }
template <class T> void BaseCurve<T>::CalcPnt(Vec3<T>&, int, T) const {}
template <class T> bool BaseCurve<T>::CalcSurfNorm(Vec3<T>&) const { return false; }
template <class T> bool BaseCurve<T>::CalcCSys(CSys<T>&) const { return false; }

template <class T> NurbsCurve<T>::NurbsCurve(Points<T>& table, SegT* seg, bool c) : Base(&table) { m_chain.Add(seg, 1); closed = c; }
template <class T> NurbsCurve<T>::NurbsCurve(Points<T>& table, Chain&) : Base(&table) {}
template <class T> NurbsCurve<T>::NurbsCurve(Points<T>& table, Chain&, bool) : Base(&table) {}
template <class T> NurbsCurve<T>::NurbsCurve(Points<T>& table, const DynamicArray<int>&, bool) : Base(&table) {}
template <class T> void NurbsCurve<T>::AllocPolyLine(const DynamicArray<int>&, bool) {}
template <class T> void NurbsCurve<T>::AllocPolyLine(const DynamicArray<V3>&, bool) {}
template <class T> void NurbsCurve<T>::AllocInterp(const DynamicArray<V3>&, bool, bool) {}
template <class T> NurbsCurve<T>* NurbsCurve<T>::CreateLine(Points<T>&, const DynamicArray<V3>&, bool) { return nullptr; }
template <class T> NurbsCurve<T>* NurbsCurve<T>::CreateSpl(Points<T>&, const DynamicArray<V3>&, bool, bool) { return nullptr; }
template <class T> NurbsCurve<T>* NurbsCurve<T>::CreateCurve(Points<T>&, const DynamicArray<V3>&, const DynamicArray<T>*, e_p, bool) { return nullptr; }
template <class T> NurbsCurve<T>* NurbsCurve<T>::CreateFreezeCur(Points<T>&, NewPntCnt*, const BaseCurve<T>&, int) { return nullptr; }
template <class T> bool NurbsCurve<T>::CloseCurve() { return false; }
template <class T> int NurbsCurve<T>::AddLineSeg(int, int, int) { return -1; }
template <class T> void NurbsCurve<T>::MoveSegsBB(Chain&, bool) {}
template <class T> void NurbsCurve<T>::CopyNCur(const BaseCurve<T>&) {}
template <class T> int NurbsCurve<T>::MoveSegBB(SegT* seg, int growth) { m_chain.Add(seg, growth); return m_chain.Count() - 1; }
template <class T> NurbsCurve<T>* NurbsCurve<T>::Reverse() { return this; }
template <class T> void NurbsCurve<T>::Copy(const Element<T>&) {}
