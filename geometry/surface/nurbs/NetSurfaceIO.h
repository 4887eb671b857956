#pragma once
// The stored block of the surface kinds' net: element header, counts, the
// control points U-major (point index, the weight of a weighted item,
// interval) and both knot vectors. Positions are not stored; they come from
// the point store. The plain block is the weighted one without the weights.

#include <algorithm>
#include <cmath>
#include <cstring>

#include "foundation/MemBlock.h"
#include "foundation/ReadAhead.h"
#include "geometry/base/Points.h"
#include "geometry/surface/nurbs/NetSurface.h"

// Bytes of one stored control point.
template <bool rational>
inline constexpr uint64_t kNetSurfCpBytes = kStoredCpBytes<rational>;

template <class T, class Item, class Kind>
template <bool withKind>
bool NetSurface<T, Item, Kind>::ExportNet(MemBlockW& w) const {
    // The fixed part as one record (ExportElemFixed: the counts), then a
    // row's records at a time.
    const int32_t nu = net.CountU(), nv = net.CountV();
    if (!ExportElemFixed<withKind>(*this, w, {nu, nv}))
        return false;
    for (int u = 0; u < nu; ++u) {
        const Item* row = net[u];
        if (!w.WriteRecords<kStoredCpBytes<kRational>>(
                uint64_t(nv > 0 ? nv : 0), [row](uint64_t v, unsigned char* o) { PackStoredCp(o, row[v]); }))
            return false;
    }
    return this->knotU.Export(w) && this->knotV.Export(w);
}

template <class T, class Item, class Kind>
bool NetSurface<T, Item, Kind>::Export(MemBlockW& w) const {
    return ExportNet<false>(w);
}

template <class T, class Item, class Kind>
bool NetSurface<T, Item, Kind>::ExportWithKind(MemBlockW& w) const {
    return ExportNet<true>(w);
}

template <class T, class Item, class Kind>
void NetSurface<T, Item, Kind>::PrefetchExport(int stage) const {
    if (stage == 0) {
        ReadAhead(net.rows,
                  std::min(size_t(net.CountU() > 0 ? net.CountU() : 0) * sizeof(Item*), kReadAheadCap));
        this->knotU.PrefetchExport();
        this->knotV.PrefetchExport();
    } else if (stage == 1 && net.CountV() > 0) {
        const size_t row = size_t(net.CountV()) * sizeof(Item);
        size_t left = kReadAheadCap;
        for (int u = 0; u < net.CountU() && left > 0; ++u) {
            const size_t k = std::min(row, left);
            ReadAhead(net[u], k);
            left -= k;
        }
    }
}

template <class T, class Item, class Kind>
bool NetSurface<T, Item, Kind>::Import(MemBlockR& r, double version) {
    // Everything is read aside and taken over only when the whole block is
    // sound: a refused block leaves the surface as it was.
    const int32_t oldMat = this->mat, oldSketch = this->sketch;
    const auto refuse = [&] {
        this->mat = oldMat;
        this->sketch = oldSketch;
        return false;
    };
    if (!Elem::Import(r, version))
        return refuse();
    int32_t nu = 0, nv = 0;
    if (!r.ReadNext(nu) || !r.ReadNext(nv))
        return refuse();
    // Counts first, by division so that no product can wrap: a net without
    // a row or a column, or one the bytes left cannot hold, is refused
    // before any memory is taken for it.
    if (nu <= 0 || nv <= 0 || uint64_t(nu) > r.GetRestSize() / kNetSurfCpBytes<kRational> / uint64_t(nv))
        return refuse();
    const int nPnt = this->points ? this->points->Count() : 0;
    const int nUv = this->points ? this->points->uvs.Count() : 0;
    ObjectGrid<Item> g;
    g.Alloc(nu, nv);
    for (int u = 0; u < nu; ++u)
        for (int v = 0; v < nv; ++v) {
            int32_t pnt = -1, start = -1, count = 0;
            double wt = 1;
            unsigned char b[kNetSurfCpBytes<kRational>];
            if (!r.ReadNextRaw(b, sizeof(b)))
                return refuse();
            const unsigned char* o = b;
            std::memcpy(&pnt, o, sizeof(pnt));
            o += sizeof(pnt);
            if constexpr (kRational) {
                std::memcpy(&wt, o, sizeof(wt));
                o += sizeof(wt);
            }
            std::memcpy(&start, o, sizeof(start));
            std::memcpy(&count, o + sizeof(start), sizeof(count));
            const Interval uv(start, count);
            // A UV run outside the store's entries would be clamped by every
            // later lookup: it is refused here.
            if (pnt < 0 || pnt >= nPnt || !std::isfinite(wt) || !points_detail::RunInside(uv, nUv))
                return refuse();
            Item& c = g[u][v];
            c.ResetId();
            c.pnt = pnt;
            c.uv = uv;
            if constexpr (kRational) {
                const T w = T(wt);
                c.pw = Vec4<T>(this->points->Pos(pnt) * w, w);
            } else {
                c.pos = this->points->Pos(pnt);
            }
        }
    BKnot<T> ku, kv;
    if (!ku.Import(r, version) || !kv.Import(r, version))
        return refuse();
    // The read net and knots change places with the old ones, which wait in
    // g, ku and kv.
    NetM().Swap(g);
    this->KnotUM().Swap(ku);
    this->KnotVM().Swap(kv);
    // Knot counts other than count + degree + 1, intervals outside the
    // store, a net closed both ways or three collapsed edges would send
    // evaluation and the walks past the net (the grid's validity checks the
    // knot counts before the references).
    if (!this->IsValid()) {
        NetM().Swap(g);
        this->KnotUM().Swap(ku);
        this->KnotVM().Swap(kv);
        return refuse();
    }
    RefreshBox();
    this->bubble.SetBox(this->box, e_PAxis_Persp);
    this->AllocIso(1);
    return true;
}
