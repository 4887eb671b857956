#pragma once
// Flat surfaces from the region loops of a plane: the anticlockwise loops
// are outer loops, and each takes as holes the clockwise loops that lie
// directly inside it (not inside another of its holes). An anticlockwise
// loop inside a hole becomes a surface of its own. One flat surface is built
// per outer loop.
//
// Built from a loop source, the loops are found in the frame's plane and
// grouped at once; callers that fill the Loops part themselves call
// AllocSurf.

#include <cstdint>

#include "foundation/CSys.h"
#include "foundation/Container.h"
#include "foundation/DynamicArray.h"
#include "geometry/loops/Loops.h"

template <class T>
class FSurLoops : public Loops<T> {
public:
    const CSys<T>* PlaneCSys = nullptr;  // frame the loops were found in; not owned
    // Per surface: (first loop in SurfLoops, loop count), outer loop first.
    DynamicArray<Interval> SurfLoopIntr;
    Container<Loop<T>> SurfLoops;  // copies of the loops of every surface, surface after surface

    explicit FSurLoops(const CSys<T>* plane = nullptr) : PlaneCSys(plane) {}
    // The loops of src (owned from here on) in plane's I-J plane (x-y
    // without one, plane not owned) with the mode, then AllocSurf.
    FSurLoops(LoopsSrcObj<T>* src, const CSys<T>* plane, bool oddNesting, e_LoopsMode mode, T tol)
        : Loops<T>(src, mode, plane), PlaneCSys(plane) {
        AllocSurf(tol, oddNesting);
    }

    // Groups the loops into surfaces; with oddNesting, an outer loop that
    // lies inside an odd number of clockwise loops is skipped. tol is the
    // overlap and inside tolerance.
    void AllocSurf(T tol, bool oddNesting);

    int SurfCount() const { return SurfLoopIntr.Count(); }

    // A new flat surface S (caller owns) of surface i, its loops made of the
    // edges of elems as curves C; null for i out of range. A surface whose
    // loops give no curves has no loops. Built in FSurLoops.cpp for
    // NurbsCurve loops and FlatSurface results.
    template <class C, class S>
    S* CalcFlatSur(Points<T>& table, const Container<Element<T>>& elems, int i) const;

private:
    const Loop<T>* LoopOf(int i) const { return this->LoopAt(i); }
};

template <class T>
class NurbsCurve;
template <class T>
class FlatSurface;

extern template class FSurLoops<double>;
extern template FlatSurface<double>* FSurLoops<double>::CalcFlatSur<NurbsCurve<double>, FlatSurface<double>>(
    Points<double>&, const Container<Element<double>>&, int) const;
