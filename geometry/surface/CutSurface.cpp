/*
 * Collects cuts from the four edges into one list per knot direction and hands them back per edge.
 * Edges 2 and 3 run against the knots, so their parameters are mirrored within the domain both
 * when a cut is stored and when it is exported. Both paths take the domain from KnotRange, which
 * keeps the two mirrorings inverse to each other.
 */
#include "geometry/surface/CutSurface.h"

#include <memory>

#include "foundation/Vec.h"

namespace {

// Cuts this close to a domain end would leave a sliver piece.
constexpr double kEndGap = 1e-10;

template <class T>
bool KnotRange(const BKnot<T>& k, T& lo, T& hi) {
    // The domain lies between the knots at p from either end: degree 3 with 8 knots gives k[3] to
    // k[4].
    const int n = k.Count();
    if (k.p < 0 || n < 2 * k.p + 2)
        return false;
    lo = k[k.p];
    hi = k[n - 1 - k.p];
    return true;
}

}  // namespace

template <class T>
bool CutSurface<T>::MoveEdgSegUCutUnique(UniCut<T>* cut, int edge, T thresh) {
    // Ownership is taken first, so every refusal below deletes the cut.
    std::unique_ptr<UniCut<T>> own(cut);
    if (!own || edge < 0 || edge > 3)
        return false;
    const bool inU = edge % 2 == 0;
    const BKnot<T>& k = inU ? surf.knotU : surf.knotV;
    T lo, hi;
    if (!KnotRange(k, lo, hi))
        return false;
    const T t = own->t;
    // Written so that a NaN parameter is refused too.
    if (!(t >= lo + T(kEndGap) && t <= hi - T(kEndGap)))
        return false;
    Vec3<T> p;
    if (!surf.CalcPnt(p, surf.CalcEdgT_tU(edge, t), surf.CalcEdgT_tV(edge, t)))
        return false;
    Container<UniCut<T>>& list = inU ? uCuts : vCuts;
    // The edge's fixed parameter; the stored cuts are read along the same line.
    const T fixed = inU ? surf.CalcEdgT_tV(edge, t) : surf.CalcEdgT_tU(edge, t);
    // Duplicates are judged by distance in space, not by parameter; a cut stored from the opposite
    // edge counts too.
    for (int i = 0; i < list.Count(); ++i) {
        const UniCut<T>* c = list[i];
        if (c == nullptr)
            continue;
        Vec3<T> q;
        const bool ok = inU ? surf.CalcPnt(q, c->t, fixed) : surf.CalcPnt(q, fixed, c->t);
        if (ok && q.Dist(p) < thresh)
            return false;
    }
    // On a domain 2 to 10, t = 3 is stored as 9, and export turns 9 back into 3.
    if (edge >= 2)
        own->t = hi - (t - lo);
    list.Add(own.release(), 4);
    return true;
}

template <class T>
UniCut<T>* CutSurface<T>::ExportEdgUCut(int edge, int i) const {
    const bool inU = (edge & 1) == 0;
    const Container<UniCut<T>>& list = inU ? uCuts : vCuts;
    if (i < 0 || i >= list.Count() || list[i] == nullptr)
        return nullptr;
    const UniCut<T>& c = *list[i];
    T t = 0;
    if (edge == 0 || edge == 1) {
        t = c.t;
    } else if (edge == 2 || edge == 3) {
        T lo, hi;
        if (KnotRange(inU ? surf.knotU : surf.knotV, lo, hi))
            t = hi - (c.t - lo);
    }
    return new UniCut<T>(t, c.srcs);
}

template class CutSurface<double>;
