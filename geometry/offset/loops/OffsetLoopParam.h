#pragma once
// Sources of the sample offsets for the segments of region loops: per-edge
// values, or the two widths of a wall chosen by the branch's side bits.

#include <cstdint>

#include "geometry/base/Remap.h"
#include "geometry/loops/RegionLoops.h"
#include "geometry/offset/curves/OSeg.h"

template <class T>
class OffsetLoopParam {
public:
    virtual ~OffsetLoopParam() = default;
    // Fills seg's samples (seg has its base) for a segment of loop branch lb,
    // whose source edge is sb.
    virtual void CalcAllocOsegOIso(OSeg<T>& seg, const LoopBranch<T>& lb, const SrcBranch<T>& sb) const = 0;
};

// Per-edge values: the run of the source branch in a shared value array,
// turned into sample values by a rule. Owns nothing.
template <class T>
class EdgOffsetLoopParam : public OffsetLoopParam<T> {
public:
    EdgOffsetLoopParam(const ArrIntrArr<T>& v, e_OIso r) : vals(v), rule(r) {}
    // A branch without a run of its own gets no values (every sample 0).
    void CalcAllocOsegOIso(OSeg<T>& seg, const LoopBranch<T>& lb, const SrcBranch<T>& sb) const override;

    const ArrIntrArr<T>& vals;
    e_OIso rule;
};

// Wall widths: w1 and w2 for the two sides; the selector is 0 for loops of
// anticlockwise orientation, 1 for clockwise ones.
template <class T>
class DualOffsetLoopParam : public OffsetLoopParam<T> {
public:
    DualOffsetLoopParam(int32_t sel, T a, T b) : selector(sel), w1(a), w2(b) {}
    void CalcAllocOsegOIso(OSeg<T>& seg, const LoopBranch<T>& lb, const SrcBranch<T>& sb) const override;
    // The width for a branch by its side and parallel bits.
    T CalcWidth(const LoopBranch<T>& lb, const SrcBranch<T>& sb) const;

    int32_t selector = 0;
    T w1 = T(0);
    T w2 = T(0);
};

extern template class OffsetLoopParam<double>;
extern template class EdgOffsetLoopParam<double>;
extern template class DualOffsetLoopParam<double>;
