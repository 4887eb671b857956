#pragma once
// Points near a point within one distance, fixed when the index is built:
// the points are hashed by cells several times that distance wide, so a
// query reads the one to eight cells its reach touches and n queries among
// n points cost about n instead of the box tree's n log n (NearBoxes, which
// takes boxes and any distance). A query answers exactly what
// IsNearEach(p, q, dist) applied to every point would (each coordinate
// strictly within dist), in no defined order: callers that need an order
// sort. A point with a coordinate that is not finite is near nothing and is
// not indexed.

#include <cstdint>

#include "foundation/DynamicArray.h"
#include "foundation/Vec.h"
#include "foundation/VecNear.h"

class NearPoints {
public:
    // Room for n points.
    void Reserve(int n) { pnts.ReAllocMem(n); }
    // Adding after Build drops the index: queries scan every point until the
    // next Build.
    void Add(const Vec3<double>& p, int tag);
    // Indexes the points for queries of distance dist. Nothing is near
    // anything for a dist that is not above 0.
    void Build(double dist);

    // Calls f(tag) for every point near p.
    template <class F>
    void ForEach(const Vec3<double>& p, F&& f) const {
        if (!(dist_ > 0))
            return;
        if (!built_) {
            for (const Pnt& q : pnts)
                if (IsNearEach(q.pos, p, dist_))
                    f(q.tag);
            return;
        }
        uint32_t slots[8];
        const int n = QuerySlots(p, slots);
        for (int s = 0; s < n; ++s)
            for (int i = starts[slots[s]]; i < starts[slots[s] + 1]; ++i)
                if (IsNearEach(pnts[i].pos, p, dist_))
                    f(pnts[i].tag);
    }
    // Appends the tags ForEach gives.
    void Find(DynamicArray<int>& out, const Vec3<double>& p) const;

    int Count() const { return pnts.Count(); }
    double Dist() const { return dist_; }

    struct Pnt {
        Vec3<double> pos;
        int32_t tag;
        uint32_t slot;
    };

private:
    // The distinct table slots of the cells p's reach touches; 0 when p is
    // not finite.
    int QuerySlots(const Vec3<double>& p, uint32_t* out) const;
    int64_t CellKey(double v) const;
    uint32_t SlotOf(int64_t x, int64_t y, int64_t z) const;

    DynamicArray<Pnt> pnts;        // by slot once built
    DynamicArray<int32_t> starts;  // points of slot s: [starts[s], starts[s + 1])
    double dist_ = 0;
    double inv_ = 0;  // 1 / cell width; 0: one cell holds everything
    uint32_t mask_ = 0;
    bool built_ = false;
};
