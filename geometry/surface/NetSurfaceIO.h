#pragma once
// The stored block of the surface kinds' net: element header, counts, the
// control points U-major (point index, the weight of a weighted item,
// interval) and both knot vectors. Positions are not stored; they come from
// the point store. The plain block is the weighted one without the weights.

#include <cmath>

#include "foundation/MemBlock.h"
#include "geometry/base/Points.h"
#include "geometry/surface/NetSurface.h"

// Bytes of one stored control point.
template <bool rational>
inline constexpr uint64_t kNetSurfCpBytes = 3 * sizeof(int32_t) + (rational ? sizeof(double) : 0);

template <class T, class Item, class Kind>
bool NetSurface<T, Item, Kind>::Export(MemBlockW& w) const {
    if (!Elem::Export(w))
        return false;
    const int32_t nu = net.CountU(), nv = net.CountV();
    if (!w.WriteNextRaw(&nu, sizeof(nu)) || !w.WriteNextRaw(&nv, sizeof(nv)))
        return false;
    for (int u = 0; u < nu; ++u)
        for (int v = 0; v < nv; ++v) {
            const Item& r = net[u][v];
            const int32_t pnt = r.pnt, start = r.uv.start, count = r.uv.count;
            if (!w.WriteNextRaw(&pnt, sizeof(pnt)))
                return false;
            if constexpr (kRational) {
                const double wt = double(r.Weight());
                if (!w.WriteNextRaw(&wt, sizeof(wt)))
                    return false;
            }
            if (!w.WriteNextRaw(&start, sizeof(start)) || !w.WriteNextRaw(&count, sizeof(count)))
                return false;
        }
    return this->knotU.Export(w) && this->knotV.Export(w);
}

template <class T, class Item, class Kind>
bool NetSurface<T, Item, Kind>::Import(MemBlockR& r, double version) {
    if (!Elem::Import(r, version))
        return false;
    int32_t nu = 0, nv = 0;
    if (!r.ReadNext(nu) || !r.ReadNext(nv))
        return false;
    // Counts first: a net the bytes left cannot hold is refused before any
    // memory is taken for it.
    if (nu < 0 || nv < 0 || uint64_t(nu) * uint64_t(nv) * kNetSurfCpBytes < kRational >> r.GetRestSize())
        return false;
    const int nPnt = this->points ? this->points->Count() : 0;
    net.Alloc(nu, nv);
    for (int u = 0; u < nu; ++u)
        for (int v = 0; v < nv; ++v) {
            int32_t pnt = -1, start = -1, count = 0;
            double wt = 1;
            if (!r.ReadNext(pnt))
                return false;
            if constexpr (kRational)
                if (!r.ReadNext(wt))
                    return false;
            if (!r.ReadNext(start) || !r.ReadNext(count))
                return false;
            if (pnt < 0 || pnt >= nPnt || !std::isfinite(wt))
                return false;
            Item& c = net[u][v];
            c.ResetId();
            c.pnt = pnt;
            c.uv = Interval(start, count);
            if constexpr (kRational) {
                const T w = T(wt);
                c.pw = Vec4<T>(this->points->Pos(pnt) * w, w);
            } else {
                c.pos = this->points->Pos(pnt);
            }
        }
    if (!this->knotU.Import(r, version) || !this->knotV.Import(r, version))
        return false;
    // Knot counts other than count + degree + 1, intervals outside the
    // store, a net closed both ways or three collapsed edges would send
    // evaluation and the walks past the net (the grid's validity checks the
    // knot counts before the references).
    if (!this->IsValid())
        return false;
    RefreshBox();
    this->bubble.SetBox(this->box, e_PAxis_Persp);
    this->AllocIso(1);
    return true;
}
