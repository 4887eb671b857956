/*
 * Picks the three corner points at one end of a rounded edge from its two rails and the edge.
 */
#include "geometry/offset/EdgRail.h"

void EdgRail::CalcCorn(V3& a, V3& b, V3& c, const EdgRail& r, const EdgRail& l, const BaseSeg<double>& seg,
                       int e) {
    e = e != 0 ? 1 : 0;
    a = r.useCross[e] == 1 ? r.cross[e] : r.pnt[e];
    c = l.useCross[e] == 1 ? l.cross[e] : l.pnt[e];
    // Only 0 declines: an unset -1 also enters this branch, though it took pnt above.
    if (r.useCross[e] != 0 && l.useCross[e] != 0) {
        if (r.rel[e] == kRelLevel)
            b = (r.foot[e] + l.foot[e]) * 0.5;
        else if (r.rel[e] == kRelBehind)
            b = r.useCross[e] == 1 ? l.foot[e] : r.foot[e];
        else
            b = l.useCross[e] == 1 ? r.foot[e] : l.foot[e];
        return;
    }
    b = V3();
    if (seg.Count() > 0)
        seg.CalcCp(b, e == 0 ? 0 : seg.Count() - 1);
}
