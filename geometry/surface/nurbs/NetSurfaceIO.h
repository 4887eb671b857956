#pragma once
// The stored block of the surface kinds' net: element header, counts, the
// control points U-major (point index, the weight of a weighted item,
// interval) and both knot vectors. Positions are not stored; they come from
// the point store. The plain block is the weighted one without the weights.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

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

// IsValid of a net just read, from the net itself instead of through the
// grid's virtual access: the read refused every item without a table point
// or with a UV run outside the entries, so the references are walked again
// only for their UV maps, when an item has UV entries. Each direction's
// closedness is found once.
template <class T, class Item, class Kind>
bool NetSurface<T, Item, Kind>::IsReadValid(bool anyUv) const {
    const int nu = net.CountU(), nv = net.CountV();
    const bool closedU = this->IsClosedU(), closedV = this->IsClosedV();
    if (!Base::IsKnotFit(this->knotU, nu, closedU) || !Base::IsKnotFit(this->knotV, nv, closedV) ||
        (anyUv && !this->IsNetRefValid()))
        return false;
    if (this->IhCount() != 1 || this->EdgCount(0) != 4)
        return false;
    if (closedU && closedV)
        return false;
    // An edge is collapsed when all its items name one point in one state
    // (every read item has a point and state -1), or it has fewer than two.
    const auto same = [&](int u0, int v0, int du, int dv, int n) {
        const Item& f = net[u0][v0];
        for (int i = 1; i < n; ++i) {
            const Item& c = net[u0 + i * du][v0 + i * dv];
            if (c.pnt != f.pnt || c.state != f.state)
                return false;
        }
        return n < 2 || f.pnt >= 0;
    };
    const int singular = int(same(0, 0, 1, 0, nu)) + int(same(nu - 1, 0, 0, 1, nv)) +
                         int(same(0, nv - 1, 1, 0, nu)) + int(same(0, 0, 0, 1, nv));
    return singular < 3;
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
    // The header and both counts as one record where the block holds them.
    int32_t counts[2] = {0, 0};
    if (!ImportElemFixed(*this, r, version, counts))
        return refuse();
    const int32_t nu = counts[0], nv = counts[1];
    constexpr uint64_t kCp = kNetSurfCpBytes<kRational>;
    // Counts first, by division so that no product can wrap: a net without
    // a row or a column, or one the bytes left cannot hold, is refused
    // before any memory is taken for it.
    if (nu <= 0 || nv <= 0 || !r.HasRecords<kCp>(uint64_t(nu) * uint64_t(nv)))
        return refuse();
    const uint64_t n = uint64_t(nu) * uint64_t(nv);
    const int nPnt = this->points ? this->points->Count() : 0;
    const int nUv = this->points ? this->points->uvs.Count() : 0;
    // The whole net in place when the block holds it (one bounds check),
    // else in runs of the items each block holds. The table rows the items
    // name lie apart from the stream: they are asked for first, so that
    // their misses overlap each other and the allocation below.
    const unsigned char* all = r.ReadInPlace(n * kCp);
    if (all) {
        for (uint64_t i = 0; i < n; ++i) {
            int32_t pnt = -1;
            std::memcpy(&pnt, all + i * kCp, sizeof(pnt));
            if (pnt >= 0 && pnt < nPnt)
                ReadAheadShort(&this->points->Pos(pnt), sizeof(Vec3<T>));
        }
    }
    // A fresh surface (no net, no knot or iso storage) reads straight into
    // its own net and room, and a refused read empties them again; any
    // other reads aside and swaps the read in once it is sound.
    const bool fresh = this->IsReadRoomFree() && net.rows == nullptr && net.ucap == 0;
    std::optional<ObjectGrid<Item>> aside;
    if (!fresh)
        aside.emplace();
    ObjectGrid<Item>& g = fresh ? NetM() : *aside;
    // The box is summed as the items come, in the order RefreshBox takes
    // them; whether any item has UV entries says whether the validity test
    // below must walk the net again.
    Vec3<T> lo, hi;
    bool anyUv = false;
    // One stored item (the i-th) made in slot; false, the slot left raw,
    // when it names no table point, a UV run outside the entries or a
    // weight that is not finite. Inlined, so that the box and the table
    // stay in registers across the items' stores.
    const auto take = [&](void* slot, const unsigned char* o, long long i) __attribute__((always_inline)) {
        int32_t pnt = -1, start = -1, count = 0;
        double wt = 1;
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
            return false;
        anyUv |= count > 0;
        Vec3<T> q;
        if constexpr (kRational) {
            const T w = T(wt);
            const Vec3<T> h = this->points->Pos(pnt) * w;
            Item* c = ::new (slot) Item(Vec4<T>(h, w));
            c->pnt = pnt;
            c->uv = uv;
            // CalcCp divides by the weight; by 1 that gives h back bit for
            // bit (h is a product, so no signalling NaN), without the
            // division's wait.
            q = w == T(1) ? h : c->Item::CalcCp();
        } else {
            q = this->points->Pos(pnt);
            Item* c = ::new (slot) Item(q, pnt);
            c->uv = uv;
        }
        // Box3's += inline (the box class is built once in the library,
        // and its call was a tenth of a net's read): std::max(a, q) keeps a
        // unless q > a, as AddPntFast does, so a NaN never replaces a corner.
        // The items come in order, so the first one taken is item 0.
        if (i > 0) {
            hi = Vec3<T>(std::max(hi.x, q.x), std::max(hi.y, q.y), std::max(hi.z, q.z));
            lo = Vec3<T>(std::min(lo.x, q.x), std::min(lo.y, q.y), std::min(lo.z, q.z));
        } else {
            lo = hi = q;
        }
        return true;
    };
    // The items come in order: from the net in place, else from the runs
    // each block holds in place, the one across two blocks through a
    // buffer (InPlaceRest is the block's rest as last seen, so a run never
    // passes the block's end).
    const unsigned char* run = all;
    uint64_t runLeft = all ? n : 0;
    unsigned char buf[kCp];
    const auto next = [&](void* slot, long long i) __attribute__((always_inline)) {
        if (runLeft == 0) {
            const uint64_t k = std::min(n - uint64_t(i), r.InPlaceRest() / kCp);
            run = k > 0 ? r.ReadInPlace(k * kCp) : nullptr;
            runLeft = k;
            if (!run) {
                if (!r.ReadNextRaw(buf, sizeof(buf)))
                    return false;
                run = buf;
                runLeft = 1;
            }
        }
        const unsigned char* o = run;
        run += kCp;
        --runLeft;
        return take(slot, o, i);
    };
    // The net in one heap block (its rows grow apart when an edit needs
    // it), made on the empty grid without freeing it first, each item
    // written once; a refused item leaves the grid empty. A net in place
    // is walked by a loop of its own without a call on any path, so that
    // the box stays in registers (a call would send it to the stack).
    const bool made = all ? AllocObjGridOnePieceMade(
                                g.rows, g.nu, g.nv, g.ucap, g.vcap, nu, nv,
                                [&](void* slot, long long i) __attribute__((always_inline)) {
                                    return take(slot, all + uint64_t(i) * kCp, i);
                                })
                          : AllocObjGridOnePieceMade(g.rows, g.nu, g.nv, g.ucap, g.vcap, nu, nv, next);
    if (!made)
        return refuse();
    // Knot counts other than count + degree + 1, intervals outside the
    // store, a net closed both ways or three collapsed edges would send
    // evaluation and the walks past the net (the grid's validity checks the
    // knot counts before the references).
    T* room = this->ReadRoom();
    int left = this->ReadRoomCount();
    if (fresh) {
        // The knot vectors are read in place, into the read room where they
        // fit; refused (or a heap call failing), net and knots are empty
        // without storage again, the degrees as before.
        const int pu = this->knotU.p, pv = this->knotV.p;
        BKnot<T>& ku = this->KnotUM();
        BKnot<T>& kv = this->KnotVM();
        const auto drop = [&] {
            ku.Borrow(nullptr, 0);
            kv.Borrow(nullptr, 0);
            ku.p = pu;
            kv.p = pv;
            g.Free();
        };
        try {
            if (!ku.ImportInRoom(r, version, room, left) || !kv.ImportInRoom(r, version, room, left) ||
                !IsReadValid(anyUv)) {
                drop();
                return refuse();
            }
        } catch (...) {
            drop();
            refuse();
            throw;
        }
    } else {
        BKnot<T> ku, kv;
        if (!ku.Import(r, version) || !kv.Import(r, version))
            return refuse();
        // The read net and knots change places with the old ones, which
        // wait in g, ku and kv.
        NetM().Swap(g);
        this->KnotUM().Swap(ku);
        this->KnotVM().Swap(kv);
        if (!IsReadValid(anyUv)) {
            NetM().Swap(g);
            this->KnotUM().Swap(ku);
            this->KnotVM().Swap(kv);
            return refuse();
        }
    }
    // Field by field: the whole record went through a string move.
    this->box.min = lo;
    this->box.max = hi;
    this->box.set = true;
    this->bubble.SetBox(this->box, e_PAxis_Persp);
    if (fresh) {
        this->isoU.AllocInRoom(this->knotU, room, left);
        this->isoV.AllocInRoom(this->knotV, room, left);
    } else {
        this->AllocIso(1);
    }
    return true;
}
