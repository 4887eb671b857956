#pragma once
// Rounded loop: the picked corners of one loop of an element (a curve, or
// the outline or a hole of a surface), linked in pick order as a chain for
// an open loop and a ring for a closed one. Alloc makes the corners with
// their segments, cuts and limits; CalcRoundCur rebuilds the loop as one new
// curve from the untouched edges, the trimmed pieces and the rounds. The
// loop owns nothing: its corners live in the operation's corner container.
//
// Bodies in RoundLoopAlloc.h and RoundLoopCur.h; built once for double in
// RCorn.cpp.

#include <cstdint>

#include "foundation/Container.h"
#include "foundation/DynamicArray.h"
#include "foundation/IntrArr.h"
#include "geometry/offset/curves/PtParam.h"
#include "geometry/offset/round/RCorn.h"

template <class T>
class Element;
template <class T>
class NurbsCurve;

template <class T>
class RoundLoop {
public:
    using Seg = BaseSeg<T>;
    using Corn = RCorn<T>;

    int32_t elemI = -1;
    int32_t ihI = -1;  // 0 the outline, 1 and up the holes
    bool closed = false;
    int32_t firstCornI = -1;

    // One corner per pick (PtParam entries of one element loop, in loop
    // order), appended to corns, with segments in segs, setback cuts for
    // the pick's value (none below minVal) and limits between neighbours.
    // A pick that names no joint of the loop, repeats the last one taken, or
    // lies on a closed loop of one edge gets no corner: false then.
    template <class L>
    bool Alloc(Container<Corn>& corns, Container<Seg>& segs, const Nurbs<T>& model, const L& picks,
               const RoundOpt& opt, T minVal);

    // The loop rebuilt with its rounds: a new curve owned by the caller, or
    // null when nothing was appended. roundI gets the index of every round
    // segment in the new curve.
    NurbsCurve<T>* CalcRoundCur(DynamicArray<unsigned>& roundI, const RoundOpt& opt, Points<T>& pnts,
                                const Element<T>& elem, const Container<Corn>& corns) const;

    // The part of seg between a's end cut and b's start cut (its own ends
    // where a corner or its cut is missing); null when they meet or cross.
    Seg* CalcTrimSeg(const Corn* a, const Corn* b, const Seg* seg) const;
};

extern template class RoundLoop<double>;
extern template bool RoundLoop<double>::Alloc<IntrArr<PtParam<double>>>(Container<RCorn<double>>&,
                                                                        Container<BaseSeg<double>>&,
                                                                        const Nurbs<double>&,
                                                                        const IntrArr<PtParam<double>>&,
                                                                        const RoundOpt&, double);
