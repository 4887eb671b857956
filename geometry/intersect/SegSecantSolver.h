#pragma once
// The secant solver that meets one chord piece of a segment with one chord
// piece of another: from two start pairs of parameters, steps along the
// secants towards the window ends of both segments narrow the distance of
// the two points. Built once, for double and float, with the edge cut
// records (SegCutEdg.cpp, SegCutEdgFloat.cpp).

#include <cstdint>
#include <limits>

#include "foundation/ArrayHelpers.h"
#include "foundation/Box.h"
#include "foundation/ObjectArray.h"
#include "foundation/Vec.h"
#include "geometry/base/Cut.h"
#include "geometry/base/IterPntDebug.h"
#include "geometry/curve/segments/BaseSeg.h"
#include "geometry/curve/segments/SegTree.h"

// The fixed input of one solve.
template <class T>
struct IterSegSeg_Data {
    using Seg = BaseSeg<T>;
    using Line = IterLine<T, Seg>;

    const Seg* segA = nullptr;  // not owned
    const Seg* segB = nullptr;
    const Line* lineA = nullptr;  // one piece of each; not owned
    const Line* lineB = nullptr;
    T thresh = 0;  // the points meet closer than this
    int32_t maxIter = kIterMaxSteps;

    // The two start pairs: the smaller piece clipped to the larger one's
    // sphere from each end, against the larger piece's middle.
    void CalculateStart_tAtB(T& tA0, T& tB0, T& tA1, T& tB1) const;
};

// The state of one solve.
template <class T>
class IterSegSeg_Iterator {
public:
    using V3 = Vec3<T>;
    using Data = IterSegSeg_Data<T>;
    static constexpr T kBig = std::numeric_limits<T>::max();

    const Data* data = nullptr;
    T tA = 0, tB = 0;
    V3 pntA, pntB;
    T dist = kBig;
    T saMin = kBig, saMax = -kBig;  // parameter window on segA
    T sbMin = kBig, sbMax = -kBig;  // and on segB
    // Displacements of the points when a parameter moves to a window end.
    BRay3<T> rayAMax, rayBMax, rayAMin, rayBMin;
    int32_t level = -1;  // accepted steps; -1: no better than its source

    // A start state: the pieces' ranges are the windows.
    IterSegSeg_Iterator(const Data& d, T tA_, T tB_);
    // other moved by (da, db) within the pieces; a state nearer than other
    // gets narrow windows about its parameters and one level more.
    IterSegSeg_Iterator(T da, T db, const IterSegSeg_Iterator& other);

    void AllocSaSbMinMax();
    bool IsInsiteIterRange(T da, T db) const;
    // The secant directions of a and b agree within tol on both segments.
    static bool IsParallel(const IterSegSeg_Iterator& a, const IterSegSeg_Iterator& b, T tol);
    // Every field but data.
    void Copy(const IterSegSeg_Iterator& o);

private:
    void Eval();
};

// The cut on segA and the cut on segB of one meeting.
template <class T>
using SegSegCutPair = Pair<Cut<T, Vec3<T>>, Cut<T, Vec3<T>>>;
template <class T>
using SegSegCutPairs = StaticArray<SegSegCutPair<T>, 2>;

// Narrows it until the points meet, stop improving or the level cap is
// reached; true when they end closer than thresh.
template <class T>
bool IterateSecantSegSeg(IterSegSeg_Iterator<T>& it, IterPntDebug<T, Vec3<T>>* debug);
// Meets piece lineA of segA with piece lineB of segB: at most two pairs of
// cuts, one when both runs reach one place.
template <class T>
void IterateSecantSegSeg(SegSegCutPairs<T>& results, const BaseSeg<T>& segA, const BaseSeg<T>& segB,
                         const IterLine<T, BaseSeg<T>>& lineA, const IterLine<T, BaseSeg<T>>& lineB, T thresh,
                         IterPntDebug<T, Vec3<T>>* debug);

extern template struct IterSegSeg_Data<double>;
extern template struct IterSegSeg_Data<float>;
extern template class IterSegSeg_Iterator<double>;
extern template class IterSegSeg_Iterator<float>;
#define STAVORA_SEGSECANT_INSTANCE(EXT, T)                                                                   \
    EXT template bool IterateSecantSegSeg<T>(IterSegSeg_Iterator<T>&, IterPntDebug<T, Vec3<T>>*);            \
    EXT template void IterateSecantSegSeg<T>(SegSegCutPairs<T>&, const BaseSeg<T>&, const BaseSeg<T>&,       \
                                             const IterLine<T, BaseSeg<T>>&, const IterLine<T, BaseSeg<T>>&, \
                                             T, IterPntDebug<T, Vec3<T>>*);
STAVORA_SEGSECANT_INSTANCE(extern, double)
STAVORA_SEGSECANT_INSTANCE(extern, float)
