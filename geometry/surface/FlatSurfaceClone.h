/*
 * Answers the clone and edit calls of a flat surface mostly with fixed results: null, false, true
 * or untouched arguments. Two bodies do work: one forwards to Clone, the other deletes the segment
 * it was handed. No body writes a member of the surface, so the edits need no particular order.
 */
#pragma once
// Cloning, edge edits, the per-loop forwarding edits and freezing of the
// flat surface; included once by FlatSurface.cpp.

#include "geometry/surface/FlatSurface.h"

template <class T>
Element<T>* FlatSurface<T>::CloneDelEdg(Points<T>& table, const DynamicArray<bool>& /*delFlags*/,
                                        MergePnts<T>* /*merge*/) const {
    // Flags and merge are ignored, so flagged edges do not alter what Clone makes.
    return Clone(table);
}

template <class T>
Container<Element<T>>* FlatSurface<T>::CloneDivDirtyPnt(Points<T>& /*table*/, NewPntCnt& /*counter*/,
                                                        Container<Chain>& /*shared*/,
                                                        const DynamicArray<SurfEtp>& /*shaEtp*/,
                                                        const DynamicArray<int>& /*divCounts*/) const {
    // Counter and shared stay unchanged, and the caller has to handle the null result.
    return nullptr;
}

template <class T>
FlatSurface<T>* FlatSurface<T>::CloneMinimizeDirtyPnt(Points<T>& /*table*/, DynamicArray<f_RemPnt>& /*flags*/,
                                                      DynamicArray<KnotTopo>& /*removed*/, double /*cornTol*/,
                                                      double /*knotTol*/) const {
    return nullptr;
}

template <class T>
Element<T>* FlatSurface<T>::CloneToLSur() const {
    return nullptr;
}

template <class T>
void FlatSurface<T>::CloneReplaceToLSur(Container<Elem>& /*elems*/) {}

template <class T>
bool FlatSurface<T>::ReplaceEdg(Seg* g, const SurfEtp& /*r*/) {
    // Takes ownership of g even though the answer is false: the caller must not use or delete it
    // afterwards.
    delete g;
    return false;
}

template <class T>
bool FlatSurface<T>::ShiftEdg(int /*n*/) {
    // True for any n, zero or negative included, with nothing moved.
    return true;
}

// The output arrays are not cleared, so earlier entries remain.
template <class T>
void FlatSurface<T>::CalcFreezeLoop(DynamicArray<Interval>& /*loopIntr*/, DynamicArray<Interval>& /*edgIntr*/,
                                    ObjectArray<PntPos<T>>& /*pnts*/, int /*n*/) const {}

template <class T>
bool FlatSurface<T>::EditEdg(const RemEdgTopo& /*remEdg*/) {
    return false;
}
template <class T>
void FlatSurface<T>::ShrinkNullEdg() {}
template <class T>
void FlatSurface<T>::FixShaP_leg() {}
template <class T>
void FlatSurface<T>::AllocNewPntNoPnt(NewPntCnt& /*counter*/) {}
template <class T>
void FlatSurface<T>::NormalizeKnot() {}
template <class T>
void FlatSurface<T>::NormalizeKnot(const EdgTopo& /*edge*/) {}
template <class T>
void FlatSurface<T>::RemapPntLegacy(Remap<T>& /*remap*/) {}
template <class T>
void FlatSurface<T>::RefreshNoPnt(Points<T>& /*table*/) {}
