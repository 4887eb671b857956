/*
 * Moves a reader past stored elements by reading only kind words and counts and computing the size
 * of the rest. Curves and nets are skipped as a header followed by smaller skips, in stored order.
 * A false answer can leave the reader part-way through a block.
 */
#include "geometry/curve/ElemSkip.h"

#include "geometry/base/PRef.h"
#include "geometry/curve/Element.h"
#include "geometry/curve/segments/BaseSeg.h"

bool SkipStoredElemHeader(MemBlockR& r, double version) {
    return SkipStoredBytes(r,
                           version >= kElemSketchVersion ? Element<double>::kHeaderBytes : sizeof(int32_t));
}

bool SkipStoredKnot(MemBlockR& r) {
    int32_t deg = 0, m = 0;
    return r.ReadNext(deg) && r.ReadNext(m) && m >= 0 && SkipStoredBytes(r, uint64_t(m) * sizeof(double));
}

bool SkipStoredSeg(MemBlockR& r) {
    int32_t kind = -1;
    if (!r.ReadNext(kind))
        return false;
    if (kind == e_SegType_Line)
        return SkipStoredBytes(r, 6 * sizeof(int32_t));
    if (kind != e_SegType_BSpline && kind != e_SegType_Nurbs)
        return false;
    int32_t n = 0;
    // The sign is tested before the cast below, where a negative count would become a huge
    // unsigned one.
    if (!r.ReadNext(n) || n < 0)
        return false;
    const uint64_t rec = kind == e_SegType_Nurbs ? kStoredCpBytes<true> : kStoredCpBytes<false>;
    return SkipStoredBytes(r, uint64_t(n) * rec) && SkipStoredKnot(r);
}

bool SkipStoredCurve(MemBlockR& r, double version) {
    int32_t n = 0;
    if (!SkipStoredElemHeader(r, version) || !r.ReadNext(n) || n < 0)
        return false;
    // Each segment takes at least its kind word, so a hostile count stops
    // at the stream's end.
    for (int32_t i = 0; i < n; ++i)
        if (!SkipStoredSeg(r))
            return false;
    return true;
}

bool SkipStoredNet(MemBlockR& r, double version, uint64_t cpBytes) {
    int32_t nu = 0, nv = 0;
    if (!SkipStoredElemHeader(r, version) || !r.ReadNext(nu) || !r.ReadNext(nv) || nu <= 0 || nv <= 0)
        return false;
    // By division: the product of the counts and the item size could wrap.
    const uint64_t n = uint64_t(nu) * uint64_t(nv);
    // With 100 bytes left and items of 40, 100 / 40 = 2, so 3 items are refused. cpBytes must not
    // be 0.
    if (n > r.GetRestSize() / cpBytes)
        return false;
    return SkipStoredBytes(r, n * cpBytes) && SkipStoredKnot(r) && SkipStoredKnot(r);
}
