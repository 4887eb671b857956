// Round corners and rounded loops, built once for double.

#include "geometry/offset/round/RCornSeg.h"
#include "geometry/offset/round/RCornSetback.h"
#include "geometry/offset/loops/RoundLoopAlloc.h"
#include "geometry/offset/loops/RoundLoopCur.h"

// The stored number is cast without a range check. A value that names no mode, such as the -1 of a
// missing cell, makes RCorn::CalcRoundSeg return null.
e_RoundMode RoundModeOf(const RoundOpt& opt) {
    const EnumICell* c = opt.At<EnumICell>(RoundOpt::kMode);
    return e_RoundMode(c ? c->Int() : -1);
}

e_RoundLimit RoundLimitOf(const RoundOpt& opt) {
    const EnumICell* c = opt.At<EnumICell>(RoundOpt::kLimits);
    return e_RoundLimit(c ? c->Int() : -1);
}

// At scale 0 the handles of a blend fall on the origins of their tangent rays.
double RoundBlendScaleOf(const RoundOpt& opt) {
    const DblCell* c = opt.At<DblCell>(RoundOpt::kBlendScale);
    return c ? c->m_val : 0.0;
}

// These definitions match the extern template declarations in RCorn.h, so the bodies must be
// included above.
template class RCorn<double>;
template class IterChamValF<double>;
template class RoundLoop<double>;
// Instantiating the class does not instantiate its member templates, so Alloc is named separately
// for its pick type.
template bool RoundLoop<double>::Alloc<IntrArr<PtParam<double>>>(Container<RCorn<double>>&,
                                                                 Container<BaseSeg<double>>&,
                                                                 const Nurbs<double>&,
                                                                 const IntrArr<PtParam<double>>&,
                                                                 const RoundOpt&, double);
template BaseSeg<double>* RoundOpt::CalcRoundSeg<double>(const BRay3<double>&, const BRay3<double>&,
                                                         e_SegType) const;
