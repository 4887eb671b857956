// Polygon cut sets: the surviving faces of the other side of a boolean
// moved onto this set's points, joined at the cut points both sides share.

#include <algorithm>

#include "geometry/volumes/CutEdgLeg.h"

void CutEdgLeg::UnifyPointsAobj_withBobj(const CutEdgLeg& a, Polys& o) {
    const int n = o.pnts.Count();
    DynamicArray<int> map;
    map.ReAlloc(n);
    for (int i = 0; i < n; ++i)
        map[i] = -1;
    const int own = pnts.Count();
    const int m = std::min(EdgCount(), a.EdgCount());
    const auto join = [&](int from, int to) {
        if (from >= 0 && from < n && to >= 0 && to < own)
            map[from] = to;
    };
    for (int k = 0; k < m; ++k) {
        join(a.edgPnt0[k], edgPnt0[k]);
        join(a.edgPnt1[k], edgPnt1[k]);
    }
    int fresh = 0;
    for (int i = 0; i < n; ++i)
        fresh += map[i] == -1;
    pnts.ReAllocMem(own + fresh);
    for (int i = 0; i < n; ++i)
        if (map[i] == -1) {
            Pnt<double> p = o.pnts[i];
            p.topo = Interval();
            p.uv = Interval();
            map[i] = pnts.AddPoint(p, fresh);
        }
    // A corner naming no point of o is left as it is; the faces are only
    // renumbered, their positions stay readable through o's table.
    for (int f = 0; f < o.pols.Count(); ++f) {
        Pol* pol = o.pols[f];
        if (!pol)
            continue;
        for (int c = 0; c < pol->corners.Count(); ++c) {
            const int q = pol->corners[c];
            if (q >= 0 && q < n)
                pol->corners[c] = map[q];
        }
    }
    o.ResetTopo();
}

int CutEdgLeg::copySharedPntID(const CutEdgLeg& a, DynamicArray<int>& dst, const CutEdgLeg& b,
                               const DynamicArray<int>& src) {
    const int m = a.EdgCount();
    if (m == 0 || m != b.EdgCount())
        return m;
    const auto copy = [&](int to, int from) {
        if (to >= 0 && to < dst.Count() && from >= 0 && from < src.Count())
            dst[to] = src[from];
    };
    for (int k = 0; k < m; ++k) {
        copy(a.edgPnt0[k], b.edgPnt0[k]);
        copy(a.edgPnt1[k], b.edgPnt1[k]);
    }
    return m;
}
