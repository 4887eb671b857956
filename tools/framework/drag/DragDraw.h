#pragma once
// What the drag sets' drawings share: their colours and sizes, and the knot
// spans a segment's moved control points act on.

#include "foundation/DynamicArray.h"
#include "foundation/ObjectArray.h"
#include "geometry/curve/segments/BaseSeg.h"
#include "tools/framework/Viewport.h"

namespace dragdraw {

inline constexpr e_Col kColSrc = e_Col(2);
inline constexpr e_Col kColNew = e_Col(3);
inline constexpr int kCrossSize = 4;
inline constexpr e_BrushSize kPntSize = e_BrushSize(2);

inline void Cross(Viewport& vpt, const Vec3<double>& p) {
    vpt.DRAW_CROSS(p, kCrossSize, vpt.RCSysC(), kColNew);
}

// The spans of seg that control points cps act on, each span once, in the
// source colour; nothing unless seg is a NURBS segment of more than two
// control points.
inline void CpSpans(Viewport& vpt, const BaseSeg<double>& seg, const DynamicArray<int>& cps) {
    if (!seg.IsNSEG() || seg.Count() <= 2)
        return;
    const BKnot<double>& knot = seg.Knot();
    DynamicArray<int> drawn;
    for (int m = 0; m < cps.Count(); ++m) {
        StaticArray<int, 4, 4> spans;
        const int n = knot.CalcCpSpans(spans, cps[m]);
        for (int j = 0; j < n; ++j) {
            const int f = spans.items[j];
            bool seen = f < 0 || f + 1 >= knot.Count();
            for (int q = 0; !seen && q < drawn.Count(); ++q)
                seen = drawn[q] == f;
            if (seen)
                continue;
            drawn.Add(f, 4);
            vpt.DRAW_NSEG(seg, knot[f], knot[f + 1], kColSrc);
        }
    }
}

}  // namespace dragdraw
