#pragma once
// The edge cut record: the cuts of one segment of a curve or loop, gathered
// while the segment is intersected with others. Two records are met pairwise;
// each crossing becomes one cut on each record and the two cuts share one
// point. The record kinds (SegCutEdg.h) say what the segment is; the rule by
// which a cut enters the list is the base's.

#include <cmath>
#include <cstdint>
#include <limits>

#include "foundation/Box.h"
#include "foundation/Container.h"
#include "foundation/DynamicArray.h"
#include "foundation/PAxis.h"
#include "foundation/Vec.h"
#include "geometry/base/Cut.h"
#include "geometry/curve/segments/BaseSeg.h"

// Optional observer of the secant solvers (debug drawing and paths).
template <class T, class V>
struct IterPntDebug;

template <class T>
class CutEdg {
public:
    using V3 = Vec3<T>;
    using CutT = Cut<T, V3>;
    using SegTreeT = typename BaseSeg<T>::SegTreeT;
    using DebugT = IterPntDebug<T, V3>;

    int32_t recIndex = -1;  // position in the owner's list, when the owner keeps one
    int32_t flags = 0;      // owner's bits; bit 0: never met with another record carrying it
    int32_t side = -1;      // loop side of the segment's normal: 1 left, else right; -1 unset
    Container<CutT> cuts;   // ascending by t

    CutEdg() = default;
    CutEdg(const CutEdg&) = delete;
    CutEdg& operator=(const CutEdg&) = delete;
    virtual ~CutEdg() = default;

    // Crossings with other by the secant solver over the chord trees; the
    // number of shared points made.
    virtual int32_t IntersectSegSecant(NewPntCnt& cnt, CutEdg& other, T thresh, DebugT* debug) = 0;
    // Crossings with other; thresh serves both as distance and merge threshold.
    virtual int32_t IntersectSeg_leg(NewPntCnt& cnt, CutEdg& other, bool same, e_PAxis axis, T thresh) = 0;
    virtual bool IsClosed() const = 0;
    virtual T StartT() const = 0;
    virtual T EndT() const = 0;
    virtual void FirstCp(V3& p) const = 0;
    virtual void LastCp(V3& p) const = 0;
    virtual Box3<T> Box() const = 0;
    virtual const SegTreeT& BBTree() const = 0;
    // Records of the neighbouring segments of the same curve or loop.
    virtual CutEdg* PrevMP() const { return nullptr; }
    virtual CutEdg* NextMP() const { return nullptr; }

    // Enters c into the list and returns the cut that now stands for it:
    // raw adds a copy as it is. Otherwise a cut near an end of an open
    // segment (every coordinate closer than thresh) becomes the cut at that
    // end, the record's own or its neighbour's when one is there; a cut near
    // an existing one raises that one's hits; else a copy is added.
    CutT* AddFootCutThresh(const CutT& c, bool raw, T thresh);
    // Inserts an owned cut before the cuts of equal or greater t.
    CutT* InsertFootCutSort(CutT* c, unsigned step);
    // The first cut whose point lies within thresh of p in every coordinate,
    // or -1. The parameter does not decide: a point on a closed segment's
    // seam has two.
    int FindDuplicatedCutI(const V3& p, T t, T thresh) const;

    // Cut i, or null for an index outside the list.
    CutT* CutAt(int i) const { return i >= 0 && i < cuts.Count() ? cuts[i] : nullptr; }
    CutT* FirstCut() const { return CutAt(0); }
    CutT* LastCut() const { return CutAt(cuts.Count() - 1); }

private:
    // The cut at the start (or end) of the segment, whose control point is e:
    // the record's own, the neighbour's at the joint, or a new one.
    CutT* EndCut(bool atStart, const V3& e);
    CutT* AddEndCut(T t, const V3& p, bool atStart);
};

// Index of the value nearest x (the earliest on ties); -1 for no values.
template <class A, class T>
int ArrayFindNearest(const A& values, T x) {
    const int n = values.Count();
    if (n < 1)
        return -1;
    int best = 0;
    T bestD = std::abs(values[0] - x);
    for (int i = 1; i < n; ++i) {
        const T d = std::abs(values[i] - x);
        if (d < bestD) {
            bestD = d;
            best = i;
        }
    }
    return best;
}

extern template class CutEdg<double>;
extern template class CutEdg<float>;
