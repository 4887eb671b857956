#pragma once
// Bounded reads of the model reader's tag texts: a read counts only when it
// ends within the polygon's own text, so that a short or missing tag never
// takes values from the next polygon's text.

#include <cmath>

#include "geometry/curve/BKnot.h"
#include "host/adapters/LwChunkString.h"

namespace lwnurbs_detail {

// A read position in one text and the end of the polygon's run there.
struct TagRun {
    const LWChunkString& text;
    int& pos;
    int end;

    bool Int(int& v) const { return pos < end && text.ChunkReadInt(v, pos) && pos <= end; }
    bool Double(double& v) const { return pos < end && text.ChunkReadDouble(v, pos) && pos <= end; }
};

// The stored degree d for n points: (d + 4) mod 4, remainder toward zero,
// and (n + 3) mod 4 when that is not below n; -1 for a degree no writer
// stores (below -4).
inline int ReadDegree(int d, int n) {
    int p = KnotDegreeOf(d);
    if (p < 0)
        return -1;
    if (p >= n)
        p = (n + 3) % 4;
    return p;
}

// n + p + 1 knots of degree p into k; false on a failed read, or a value
// that is not finite or smaller than the one before (evaluation needs them
// in order, and the knot readers of stored models refuse them).
inline bool ReadKnots(BKnot<double>& k, const TagRun& run, int n, int p) {
    const int m = n + p + 1;
    k.ReAlloc(m);
    k.p = p;
    for (int j = 0; j < m; ++j) {
        if (!run.Double(k[j]) || !std::isfinite(k[j]))
            return false;
        if (j > 0 && k[j] < k[j - 1])
            return false;
    }
    return true;
}

// The valid range k[p] to k[n] of knots read for n points is not empty:
// evaluation needs a span, and rescaling the range divides by its length.
inline bool HasKnotRange(const BKnot<double>& k, int n) {
    return k.p < n && k[k.p] < k[n];
}

// A weight the segment readers of stored models take: a positive number.
inline bool IsWeightSound(double w) {
    return std::isfinite(w) && w > 0;
}

}  // namespace lwnurbs_detail
