/*
 * Groups clockwise loops as holes under the anticlockwise loops around them, then turns a chosen
 * group into a flat surface. AllocSurf reads the lists, samples and boxes of the base class, so
 * these must be filled first; it stores copies of the chosen loops in SurfLoops and one run per
 * surface in SurfLoopIntr. CalcFlatSur follows such a run and makes a curve from each loop.
 * Another AllocSurf call discards the earlier grouping, and with it the surface numbers.
 */
#include "geometry/loops/FSurLoops.h"

#include <memory>
#include <utility>

#include "foundation/PlaneGeom.h"
#include "geometry/curve/NurbsCurve.h"
#include "geometry/loops/LoopsCur.h"
#include "geometry/surface/flat/FlatSurface.h"

template <class T>
void FSurLoops<T>::AllocSurf(T tol, bool oddNesting) {
    SurfLoopIntr.Reset();
    SurfLoops.Reset();
    const DynamicArray<Vec2<T>>& pos = this->positions;

    // Candidates that name no loop take no part.
    DynamicArray<int> A, C;
    for (int i = 0; i < this->acwLoops.Count(); ++i)
        if (LoopOf(this->acwLoops[i]))
            A.Add(this->acwLoops[i], this->acwLoops.Count());
    for (int i = 0; i < this->otherLoops.Count(); ++i)
        if (LoopOf(this->otherLoops[i]))
            C.Add(this->otherLoops[i], this->otherLoops.Count());
    SurfLoopIntr.ReAllocMem(this->LoopCount());
    SurfLoops.ReAllocMem(2 * this->LoopCount());

    // Every clockwise loop before the loops it contains: a contained loop
    // joins the block just after its container.
    const int m = C.Count();
    // After pass j no later loop contains C[j], and the hole search below needs that order. Slots
    // j + 1 to j + a - 1 hold loops found inside C[j]; a grows by at most one per k, so j + a
    // never passes k.
    for (int j = 0; j + 1 < m; ++j) {
        int a = 1;
        for (int k = j + 1; k < m; ++k) {
            const Loop<T>& lj = *LoopOf(C[j]);
            const Loop<T>& lk = *LoopOf(C[k]);
            if (!lj.IsLoopBoxOverlap(lk, tol))
                continue;
            if (lj.IsChainInside(pos, lk.pos, true, tol)) {
                std::swap(C[j + a], C[k]);
                ++a;
            } else if (lk.IsChainInside(pos, lj.pos, true, tol)) {
                // If P at j lies inside Q at k, Q takes slot j and P moves to j + a, behind the
                // loops already found inside P.
                std::swap(C[j], C[k]);
                std::swap(C[j + a], C[k]);
                ++a;
            }
        }
    }

    // An outer loop inside an odd number of clockwise loops lies in a hole.
    DynamicArray<bool> skip;
    skip.ReAlloc(A.Count());
    for (int j = 0; j < A.Count(); ++j) {
        skip[j] = false;
        if (!oddNesting)
            continue;
        const Loop<T>& o = *LoopOf(A[j]);
        int n = 0;
        for (int k = 0; k < m; ++k) {
            const Loop<T>& c = *LoopOf(C[k]);
            if (c.IsLoopBoxOverlap(o, tol) && c.IsChainInside(pos, o.pos, false, tol))
                ++n;
        }
        // An outer loop in one hole has n = 1 and is skipped; one inside two nested clockwise
        // loops has n = 2 and stays.
        skip[j] = (n % 2) == 1;
    }

    DynamicArray<bool> used;
    used.ReAlloc(m);
    for (int k = 0; k < m; ++k)
        used[k] = false;
    DynamicArray<int> holes;
    for (int j = 0; j < A.Count(); ++j) {
        if (skip[j])
            continue;
        const Loop<T>& o = *LoopOf(A[j]);
        holes.Reset();
        for (int k = 0; k < m; ++k) {
            // The first outer loop in A's order that accepts a clockwise loop keeps it.
            if (used[k])
                continue;
            const Loop<T>& h = *LoopOf(C[k]);
            // A loop with the outer loop's very box is its other side.
            if (h.box.IsBoxEqual(o.box) || !o.IsLoopBoxOverlap(h, tol) ||
                !o.IsChainInside(pos, h.pos, false, tol))
                continue;
            bool nested = false;
            for (int g = 0; g < holes.Count() && !nested; ++g) {
                const Loop<T>& lg = *LoopOf(C[holes[g]]);
                // Containers come first in C, so a loop's container is already among the holes
                // when the loop itself is tested.
                nested = lg.IsLoopBoxOverlap(h, tol) && lg.IsChainInside(pos, h.pos, true, tol);
            }
            if (nested)
                continue;
            holes.Add(k, m);
            used[k] = true;
        }
        // With 3 loops stored, an outer loop with two holes gets the run (3, 3): itself at 3, its
        // holes at 4 and 5.
        Interval face(SurfLoops.Count(), 1);
        SurfLoops.Add(new Loop<T>(o), this->LoopCount());
        for (int g = 0; g < holes.Count(); ++g) {
            SurfLoops.Add(new Loop<T>(*LoopOf(C[holes[g]])), this->LoopCount());
            ++face.count;
        }
        SurfLoopIntr.Add(face, this->LoopCount());
    }
}

template <class T>
template <class C, class S>
S* FSurLoops<T>::CalcFlatSur(Points<T>& table, const Container<Element<T>>& elems, int i) const {
    if (i < 0 || i >= SurfLoopIntr.Count())
        return nullptr;
    std::unique_ptr<S> sur(new S(&table));
    const Interval face = SurfLoopIntr[i];
    for (int k = face.start; k < face.start + face.count; ++k) {
        if (k < 0 || k >= SurfLoops.Count() || !SurfLoops[k])
            continue;
        if (C* cur = Loops<T>::template CalcLoopCur<C>(table, elems, *SurfLoops[k]))
            sur->loopCurs.Add(cur, face.count);
    }
    sur->AlignNorm(PlaneCSys ? PlaneCSys->K : Vec3<T>(0, 0, -1), false);
    if (sur->IhCount() > 0) {
        SSlave<SMBuff<DynamicArray<Vec2<T>>>> buff = Element<T>::Vec2Buff_GetScopeSL();
        DynamicArray<Vec2<T>>& cp = buff.Get()->buff;
        cp.Reset();
        // The orientation is measured on the finished first curve, not copied from the loop.
        sur->LoopCur(0).CalcLoopCp2dBuff(cp, PlaneCSys);
        sur->loopOrient = CalcAcwOrient2dFnc(cp) ? 1 : 0;
    }
    sur->RefreshBox();
    return sur.release();
}

template class FSurLoops<double>;
// Instantiating the class does not instantiate its member templates, so this one is named
// separately.
template FlatSurface<double>* FSurLoops<double>::CalcFlatSur<NurbsCurve<double>, FlatSurface<double>>(
    Points<double>&, const Container<Element<double>>&, int) const;
