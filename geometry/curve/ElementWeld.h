#pragma once
// Welding two elements along an edge, so that the points along both edges
// become shared (new points numbered by the operation's counter).

#include "geometry/curve/Element.h"

// Makes the points along edge ea of a and edge eb of b shared, pair by pair
// (ShaPRef::WeldNew); b's edge is walked backwards when exactly one of the
// two directions is its element's orientation. The welds made; 0 when the
// edges differ in point counts or do not exist.
template <class T>
int WeldEdg(NewPntCnt& cnt, Element<T>& a, Element<T>& b, const SurfEtp& ea, const SurfEtp& eb) {
    using Ref = PRef<T>;
    const EdgTopo ta{ea.elem, ea.loop, ea.edge}, tb{eb.elem, eb.loop, eb.edge};
    if (!a.IsEtpValid(ta) || !b.IsEtpValid(tb))
        return 0;
    const int n = a.EdgPntCount(ta), tp = a.EdgPntTpCount(ta);
    if (n < 1 || n != b.EdgPntCount(tb) || tp != b.EdgPntTpCount(tb) || tp > n)
        return 0;
    const bool rev = (ea.orient == a.Orient()) != (eb.orient == b.Orient());
    PntTopo pa = a.EdgPT(ta, 0), pb = b.EdgPT(tb, rev ? n - 1 : 0);
    int welded = 0;
    for (int k = 0; k < tp; ++k) {
        ShaPRef<T, Ref> ra = a.ShaPM(pa), rb = b.ShaPM(pb);
        if (ShaPRef<T, Ref>::WeldNew(cnt, ra, rb))
            ++welded;
        a.IterEdgPnt(pa);
        if (rev)
            b.IterEdgPntRev(pb);
        else
            b.IterEdgPnt(pb);
    }
    return welded;
}
