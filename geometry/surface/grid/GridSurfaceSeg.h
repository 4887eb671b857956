#pragma once
// Segments cut from the net of grid surfaces: boundary edges and control
// rows, on the surface's own point references; included only by
// GridSurface.cpp.

#include "geometry/surface/grid/GridSurface.h"

// Ids and flags the segments of a grid surface carry.
inline constexpr f_SegFlag kGridSegEdg = 2;
inline constexpr f_SegFlag kGridSegRowU = 4;
inline constexpr f_SegFlag kGridSegColV = 8;

// The points of a line of n control points through place(i) with knot
// vector k; none when k does not fit n points.
template <class T, class F>
static BaseSeg<T>* CreateGridLineSeg(const GridSurface<T>& s, int n, const BKnot<T>& k, int id,
                                     f_SegFlag flag, F place) {
    if (n < 2 || k.p < 0 || k.count != n + k.p + 1)
        return nullptr;
    ObjectArray<PntPw4<T>> cps;
    cps.Alloc(n);
    for (int i = 0; i < n; ++i)
        s.Pw(cps[i], place(i));
    return CreateSegFnc(cps, k, id, flag);
}

template <class T>
BaseSeg<T>* GridSurface<T>::CalcGridEdg(e_AcwEdg4 e) const {
    const int k = int(e);
    if (k < 0 || k > 3)
        return nullptr;
    const bool alongV = (k & 1) != 0;
    Seg* seg = CreateGridLineSeg(*this, alongV ? CountV() : CountU(), alongV ? knotV : knotU, k, kGridSegEdg,
                                 [&](int i) {
                                     GPU uv{0, 0};
                                     GridEdgPntToUV(uv.u, uv.v, *this, e, i);
                                     return uv;
                                 });
    // Edges 2 and 3 run against the surface: same range, mirrored knots.
    if (seg && k >= 2 && seg->SegType() != e_SegType_Line)
        if (BKnot<T>* kn = seg->KnotM())
            kn->Reverse();
    return seg;
}

template <class T>
BaseSeg<T>* GridSurface<T>::CalcSEtpSeg(const SurfEtp& e) const {
    Seg* seg = CalcGridEdg(e_AcwEdg4(WrapIndex(e.edge, 4)));
    if (seg && e.orient != 1)
        seg->Reverse();
    return seg;
}

template <class T>
BaseSeg<T>* GridSurface<T>::CalcEtpSeg(const GeomPick<T>& pick) const {
    const Seg* s = this->EdgSeg(EdgTopo{pick.ItemI(), pick.Ih(), pick.EdgI()});
    return s ? s->Clone() : nullptr;
}

template <class T>
BaseSeg<T>* GridSurface<T>::CalcCpSegU(int v) const {
    if (v < 0 || v >= CountV())
        return nullptr;
    return CreateGridLineSeg(*this, CountU(), knotU, v, kGridSegRowU, [v](int i) { return GPU{i, v}; });
}

template <class T>
BaseSeg<T>* GridSurface<T>::CalcCpSegV(int u) const {
    if (u < 0 || u >= CountU())
        return nullptr;
    return CreateGridLineSeg(*this, CountV(), knotV, u, kGridSegColV, [u](int i) { return GPU{u, i}; });
}

template <class T>
T GridSurface<T>::CalcEdgIsoT(const PntTopo& p) const {
    const Seg* s = this->EdgSeg(EdgTopo{p.elem, p.loop, WrapIndex(p.edge, 4)});
    if (!s || p.pnt < 0 || p.pnt >= s->Count())
        return T(0);
    return s->Calc5IsoT(p.pnt);
}
