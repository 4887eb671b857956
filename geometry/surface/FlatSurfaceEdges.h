#pragma once
// Edges, iteration, picks, snapping and drawing of the flat surface. These
// bodies are placeholders (nothing answered, nothing drawn) until the edge
// and iteration work replaces them; included once by FlatSurface.cpp.

#include "geometry/surface/FlatSurface.h"

template <class T>
int FlatSurface<T>::CalcPRefCount() const {
    return 0;
}
template <class T>
void FlatSurface<T>::CalcIsoPnt(Vec3<T>& /*pos*/, const PntTopo& /*topo*/) const {}
template <class T>
T FlatSurface<T>::CalcEdgIsoT(const PntTopo& /*topo*/) const {
    return T(0);
}
template <class T>
Range<T> FlatSurface<T>::CalcEdgRangeT(const EdgTopo& /*edge*/) const {
    return Range<T>();
}
template <class T>
typename FlatSurface<T>::Seg* FlatSurface<T>::CalcEtpSeg(const EdgTopo& /*edge*/) const {
    return nullptr;
}
template <class T>
typename FlatSurface<T>::Seg* FlatSurface<T>::CalcEtpSeg(const GeomPick<T>& /*pick*/) const {
    return nullptr;
}
template <class T>
typename FlatSurface<T>::Seg* FlatSurface<T>::CalcSEtpSeg(const SurfEtp& /*etp*/) const {
    return nullptr;
}
template <class T>
bool FlatSurface<T>::CalcEdgTan(BRay3<T>& /*ray*/, const EdgTopo& /*edge*/, e_TanPos /*where*/) const {
    return false;
}
template <class T>
bool FlatSurface<T>::CalcEdgTan(BRay3<T>& /*ray*/, const SurfEtp& /*etp*/, T /*t*/) const {
    return false;
}
template <class T>
bool FlatSurface<T>::CalcEdgIsoTan(BRay3<T>& /*ray*/, const PntTopo& /*topo*/) const {
    return false;
}
template <class T>
bool FlatSurface<T>::IsEdgClosed(const EdgTopo& /*edge*/) const {
    return false;
}
template <class T>
bool FlatSurface<T>::IsEdgClosedLocked(const EdgTopo& /*edge*/) const {
    return false;
}
template <class T>
bool FlatSurface<T>::IsEdgKnot(const EdgTopo& /*edge*/) const {
    return false;
}
template <class T>
bool FlatSurface<T>::IsPtOverlap(const PntTopo& /*topo*/) const {
    return false;
}
template <class T>
bool FlatSurface<T>::IsValidShaP() const {
    return true;
}
template <class T>
bool FlatSurface<T>::CalcElemEdgErr(DynamicArray<bool>& flags) const {
    return Base::CalcElemEdgErr(flags);
}

template <class T>
bool FlatSurface<T>::IterElemP(PntTopo& /*topo*/) const {
    return false;
}
template <class T>
bool FlatSurface<T>::IterElemShaP(PntTopo& /*topo*/) const {
    return false;
}
template <class T>
bool FlatSurface<T>::IterTpEdgPnt(PntTopo& /*topo*/) const {
    return false;
}
template <class T>
bool FlatSurface<T>::IterEdgPnt(PntTopo& /*topo*/) const {
    return false;
}
template <class T>
bool FlatSurface<T>::IterEdgPntRev(PntTopo& /*topo*/) const {
    return false;
}
template <class T>
bool FlatSurface<T>::IterElemEdgPnt(PntTopo& /*topo*/) const {
    return false;
}
template <class T>
bool FlatSurface<T>::IterElemEdgPntRev(PntTopo& /*topo*/) const {
    return false;
}
template <class T>
bool FlatSurface<T>::IterElemTpEdgPnt(PntTopo& /*topo*/) const {
    return false;
}
template <class T>
bool FlatSurface<T>::IterElemLpEdgPnt(PntTopo& /*topo*/) const {
    return false;
}
template <class T>
bool FlatSurface<T>::IterElemUV(PntTopo& /*topo*/) const {
    return false;
}
template <class T>
bool FlatSurface<T>::IterElemEdgFwd(EdgTopo& /*edge*/) const {
    return false;
}
template <class T>
bool FlatSurface<T>::IterElemEdgRev(EdgTopo& /*edge*/) const {
    return false;
}
template <class T>
bool FlatSurface<T>::IterIhEdgFwd(EdgTopo& /*edge*/) const {
    return false;
}
template <class T>
bool FlatSurface<T>::IterIhEdgRev(EdgTopo& /*edge*/) const {
    return false;
}

template <class T>
GeomPick<T>* FlatSurface<T>::CalcElemPick(int /*elemIndex*/) const {
    return nullptr;
}
template <class T>
GeomPick<T>* FlatSurface<T>::CalcElemEdgPick(const EdgTopo& /*edge*/) const {
    return nullptr;
}
template <class T>
Interval FlatSurface<T>::CalcSnap(Container<GeomEventPick<T>>& picks, const Event<T>& /*event*/,
                                  f_SnapMask /*mask*/, int /*elemIndex*/, double /*thresh*/) const {
    return Interval(picks.Count(), 0);
}
template <class T>
bool FlatSurface<T>::IsPntInSurface(const Polygon2D<T>& /*poly2d*/, const Vec2<T>& /*p*/, T /*tol*/) const {
    return false;
}

template <class T>
void FlatSurface<T>::Draw(Vpt<T>& /*vpt*/, e_Col /*col*/, const CSys<T>* /*cs*/) const {}
template <class T>
void FlatSurface<T>::DrawIso(Vpt<T>& /*vpt*/, e_BrushSize /*brush*/, e_Col /*col*/,
                             const CSys<T>* /*cs*/) const {}
template <class T>
void FlatSurface<T>::DrawCp(Vpt<T>& /*vpt*/, e_BrushSize /*brush*/, e_Col /*col*/,
                            const CSys<T>* /*cs*/) const {}
template <class T>
void FlatSurface<T>::DrawEdg(Vpt<T>& /*vpt*/, const EdgTopo& /*edge*/, e_Col /*col*/, const char* /*label*/,
                             const CSys<T>* /*cs*/) const {}
template <class T>
void FlatSurface<T>::DrawEdgCp(Vpt<T>& /*vpt*/, const EdgTopo& /*edge*/, e_BrushSize /*brush*/,
                               e_Col /*col*/) const {}
template <class T>
void FlatSurface<T>::DrawKnot(Vpt<T>& /*vpt*/, const KnotTopo& /*knot*/, e_KnotDraw /*mode*/, int /*mult*/,
                              int /*size*/, e_Col /*col*/, const CSys<T>* /*cs*/) const {}
template <class T>
void FlatSurface<T>::DrawEdgKnots(Vpt<T>& /*vpt*/, const EdgTopo& /*edge*/, int /*size*/, e_Col /*col*/,
                                  const CSys<T>* /*cs*/) const {}
template <class T>
void FlatSurface<T>::DrawEdgKnotsVal(Vpt<T>& /*vpt*/, const EdgTopo& /*edge*/, int /*offset*/, e_Col /*col*/,
                                     const CSys<T>* /*cs*/) const {}
