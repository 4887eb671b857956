// Sample offsets of region-loop segments, built once for double.

#include "geometry/offset/loops/OffsetLoopParam.h"

// Both overrides end in one allocation on the segment, passing either the branch's run of edge
// values with the rule, or a single width picked from flag bits.
template <class T>
void EdgOffsetLoopParam<T>::CalcAllocOsegOIso(OSeg<T>& seg, const LoopBranch<T>& lb,
                                              const SrcBranch<T>& /*sb*/) const {
    IntrArr<T> run;
    // An index outside the array skips the lookup and leaves run as constructed.
    if (lb.index >= 0 && lb.index < vals.IntrCount())
        run = IntrArr<T>(vals.arr, vals.Intr(lb.index));
    seg.AllocOIsoEdgParam(run, rule);
}

template <class T>
T DualOffsetLoopParam<T>::CalcWidth(const LoopBranch<T>& lb, const SrcBranch<T>& sb) const {
    const int32_t sides = sb.flags & (f_SrcBranch_OnAcw | f_SrcBranch_OnCw);
    const bool loopPar = (lb.loopFlags & f_LoopBranch_Parallel) != 0;
    const bool srcPar = (sb.flags & f_SrcBranch_Parallel) != 0;
    // With both side bits set, selector alone decides and the parallel bits don't matter.
    if (sides == (f_SrcBranch_OnAcw | f_SrcBranch_OnCw))
        return selector == 1 ? w1 : w2;
    // No side bit also gives w2.
    const T w = sides == f_SrcBranch_OnCw ? w1 : w2;
    if (loopPar)
        return w;
    // For w = 6 this yields 0 or 3.
    return srcPar ? T(0) : w / 2;
}

template <class T>
void DualOffsetLoopParam<T>::CalcAllocOsegOIso(OSeg<T>& seg, const LoopBranch<T>& lb,
                                               const SrcBranch<T>& sb) const {
    seg.AllocOIsoVal(CalcWidth(lb, sb));
}

// Bodies live here, so another T needs its own instantiations.
template class OffsetLoopParam<double>;
template class EdgOffsetLoopParam<double>;
template class DualOffsetLoopParam<double>;
