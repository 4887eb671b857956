#pragma once
// The stored block of the NURBS surface: element header, counts, the
// control points U-major (point index, weight, interval) and both knot
// vectors. Positions are not stored; they come from the point store.
// Included only by NurbsSurface.cpp.

#include <cmath>

#include "foundation/MemBlock.h"
#include "geometry/mesh/Points.h"
#include "geometry/surface/NurbsSurface.h"

// Bytes of one stored control point.
inline constexpr uint64_t kNurbsSurfCpBytes = 2 * sizeof(int32_t) + sizeof(double) + sizeof(int32_t);

template <class T>
bool NurbsSurface<T>::Export(MemBlockW& w) const {
    if (!Elem::Export(w))
        return false;
    const int32_t nu = net.CountU(), nv = net.CountV();
    if (!w.WriteNextRaw(&nu, sizeof(nu)) || !w.WriteNextRaw(&nv, sizeof(nv)))
        return false;
    for (int u = 0; u < nu; ++u)
        for (int v = 0; v < nv; ++v) {
            const Pw4& r = net[u][v];
            const int32_t pnt = r.pnt, start = r.uv.start, count = r.uv.count;
            const double wt = double(r.Weight());
            if (!w.WriteNextRaw(&pnt, sizeof(pnt)) || !w.WriteNextRaw(&wt, sizeof(wt)) ||
                !w.WriteNextRaw(&start, sizeof(start)) || !w.WriteNextRaw(&count, sizeof(count)))
                return false;
        }
    return this->knotU.Export(w) && this->knotV.Export(w);
}

template <class T>
bool NurbsSurface<T>::Import(MemBlockR& r, double version) {
    if (!Elem::Import(r, version))
        return false;
    int32_t nu = 0, nv = 0;
    if (!r.ReadNext(nu) || !r.ReadNext(nv))
        return false;
    // Counts first: a net the bytes left cannot hold is refused before any
    // memory is taken for it.
    if (nu < 0 || nv < 0 || uint64_t(nu) * uint64_t(nv) * kNurbsSurfCpBytes > r.GetRestSize())
        return false;
    const int nPnt = this->points ? this->points->Count() : 0;
    net.Alloc(nu, nv);
    for (int u = 0; u < nu; ++u)
        for (int v = 0; v < nv; ++v) {
            int32_t pnt = -1, start = -1, count = 0;
            double wt = 0;
            if (!r.ReadNext(pnt) || !r.ReadNext(wt) || !r.ReadNext(start) || !r.ReadNext(count))
                return false;
            if (pnt < 0 || pnt >= nPnt || !std::isfinite(wt))
                return false;
            Pw4& c = net[u][v];
            c.ResetId();
            c.pnt = pnt;
            c.uv = Interval(start, count);
            const T w = T(wt);
            c.pw = Vec4<T>(this->points->Pos(pnt) * w, w);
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
