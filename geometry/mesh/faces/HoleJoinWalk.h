/*
 * Joins an outline and its holes into one chain of corners by walking along the loops and crossing
 * the bridges between them. IhToLwPolFnc first fills the bridge list, then repeats three moves:
 * FindNext picks a bridge of the current loop, the corners up to its near end are copied, and the
 * walk goes on from its far end. Each bridge has to be crossed twice, and its flags carry that
 * state from step to step.
 */
#pragma once
// Bodies of the walk of the hole joining: the next bridge from a corner, the
// chain along the loops and across the bridges, and IhToLwPolFnc itself.
// Included by the .cpp files that build it.

#include "geometry/mesh/faces/HoleJoinBridges.h"
#include "geometry/mesh/pol/PolPredicates.h"

template <class T>
template <class S>
int HConnect<T>::FindNext(const DynamicArray<HConnect>& list, const IhPntI& at, const S& shape) {
    const int n = IhShape<S>::CornerCount(shape, at.loop);
    int best = -1, bestStep = 0;
    for (int j = 0; j < list.Count(); ++j) {
        const HConnect& r = list[j];
        if (!r.IsSet() || (r.flags & f_Done) || r.CurEnd().loop != at.loop)
            continue;
        // Bridge ends strictly after the corner first; one at it comes last.
        const int step = WrapIndex((long long)r.CurEnd().index - at.index - 1, n);
        // With n = 4 and the walk at corner 1, ends at corners 2, 0 and 1 give steps 0, 2 and 3.
        // On equal steps the earlier entry wins.
        if (best < 0 || step < bestStep) {
            best = j;
            bestStep = step;
        }
    }
    return best;
}

namespace holejoin_detail {

// The last parameter is a null pointer used only for its type, which picks the overload.
template <class O>
inline O MakeItem(int pnt, int /*loop*/, int /*corner*/, const int*) {
    return pnt;
}
template <class O>
inline O MakeItem(int pnt, int loop, int corner, const PntIhPntI*) {
    return PntIhPntI{pnt, loop, corner};
}

template <class O, class S>
inline void AddCorner(DynamicArray<O>& out, const S& shape, int loop, int corner) {
    const int pnt = IhShape<S>::PntIndex(shape, loop, corner);
    out.Add(MakeItem<O>(pnt, loop, corner, static_cast<const O*>(nullptr)), 16);
}

}  // namespace holejoin_detail

template <class T, class O, class S>
bool IhToLwPolFnc(DynamicArray<O>& out, const S& shape, bool align, T tol) {
    using Sh = IhShape<S>;
    using R = HConnect<T>;
    out.ReAlloc(0);
    const int holes = Sh::HoleCount(shape), N = Sh::CornerCount(shape, 0);
    if (holes == 0) {
        out.ReAllocMem(N);
        for (int k = 0; k < N; ++k)
            holejoin_detail::AddCorner(out, shape, 0, k);
        return true;
    }
    DynamicArray<R>& list = R::BuffM();
    holejoin_detail::InitBridges(list, shape);
    holejoin_detail::FindBridges(list, shape, tol);

    // Two extra items per hole for the corners repeated at its bridge: an outline of 4 and a hole
    // of 3 need 4 + 3 + 2 = 9.
    int total = 2 * holes + N;
    for (int h = 1; h <= holes; ++h)
        total += Sh::CornerCount(shape, h);
    out.ReAllocMem(total);
    IhPntI pos{0, 0};
    bool outlineRound = false;  // the whole outline was copied once
    for (int step = 0; step < 2 * holes; ++step) {
        const int r = R::FindNext(list, pos, shape);
        if (r < 0)
            return false;
        R& rec = list[r];
        const IhPntI g = rec.CurEnd();
        const int n = Sh::CornerCount(shape, pos.loop);
        if (pos.index == g.index) {
            // Keeps the outline from being copied whole a second time when another bridge leaves
            // from the corner the walk stands on.
            if (!(pos.loop == 0 && outlineRound)) {
                for (int k = 0; k < n; ++k)
                    holejoin_detail::AddCorner(out, shape, pos.loop, WrapIndex((long long)pos.index + k, n));
                if (!rec.IsSingular(shape))
                    holejoin_detail::AddCorner(out, shape, g.loop, g.index);
                outlineRound = outlineRound || pos.loop == 0;
            }
        } else {
            for (int k = pos.index; k != g.index; k = WrapIndex(k + 1LL, n))
                holejoin_detail::AddCorner(out, shape, pos.loop, k);
            if (!rec.IsSingular(shape))
                holejoin_detail::AddCorner(out, shape, g.loop, g.index);
        }
        pos = rec.OtherEnd();
        rec.flags |= (rec.flags & R::f_Crossed) ? int32_t(R::f_Done) : int32_t(R::f_Crossed);
    }
    if (out.Count() > 0) {
        // The rest of the outline closes the chain. It stops at the point the chain began with, so
        // a walk back at corner 0 after the whole round adds nothing.
        const int first = PntIdxOf(out[0]);
        for (int k = pos.index; k < N; ++k) {
            if (Sh::PntIndex(shape, 0, k) == first)
                break;
            holejoin_detail::AddCorner(out, shape, 0, k);
        }
    }
    if (align) {
        Vec3<typename Sh::Real> n;
        if (Sh::RefNorm(shape, n))
            AlignPolNormFnc(Sh::Table(shape), out, n);
    }
    return true;
}
